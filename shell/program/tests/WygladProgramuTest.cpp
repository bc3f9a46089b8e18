#include "shell/program/tests/ProgramNaDemo.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

// What a person sees of the started program: Qt's own dialogs in Polish, and a print preview that can be read.
namespace {

class WygladProgramuTest : public programtest::TProgramNaDemo {};

// The share of a picture's pixels that are pure black: what an undrawn part of a window shows offscreen.
double CzesciCzarne(const QImage& AObraz)
{
    const QImage obraz = AObraz.convertToFormat(QImage::Format_RGB32);
    qint64 czarne = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            czarne += (obraz.pixel(x, y) & 0xFFFFFFu) == 0;
    return double(czarne) / double(obraz.width() * obraz.height());
}

} // namespace

// The colour dialog of "Wygląd programu" is Qt's own: its caption and its buttons come in Polish.
TEST_F(WygladProgramuTest, QtsOwnColourDialogSpeaksPolish)
{
    const QString obraz = Dir.File(QStringLiteral("kolory.png"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AS_WygladProgramu; klik=AO_Exit"),
                       QStringLiteral("TfKonfigWygl: klik=SpeedButton2; klik=Ok"),
                       QStringLiteral("QColorDialog: tekst=Wybierz kolor; zrzut=%1; klik=Anuluj").arg(obraz), Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_FALSE(QImage(obraz).isNull());
}

// A list's "Wydruki definiowane" shows its printout in the preview; the picture of it is kept beside the main
// window's in the build folder.
TEST_F(WygladProgramuTest, APrintPreviewShowsTheListsPrintout)
{
    const QString obraz =
        QFileInfo(QStringLiteral(VH_PROGRAM_PNG)).dir().filePath(QStringLiteral("lumerakqor-print-preview.png"));
    QFile::remove(obraz);
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                       QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Graficzny; klik=Podgląd; klik=Zamknij"),
                       QStringLiteral("TEkranForm: klik=A_ZoomDecrease; zrzut=%1; klawisz=Esc").arg(obraz), Wyjscie}),
              0)
        << Log.toStdString();
    const QImage podglad(obraz);
    ASSERT_FALSE(podglad.isNull()) << obraz.toStdString();
    EXPECT_GE(podglad.width(), 600);
    EXPECT_GE(podglad.height(), 400);
    EXPECT_LT(CzesciCzarne(podglad), 0.02);
}
