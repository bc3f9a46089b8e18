#include "shell/desktop/IkonaProgramu.h"
#include "shell/desktop/TlumaczeniaQt.h"
#include "testing/TempDir.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Ostrzezenia;

void ZapiszOstrzezenie(QtMsgType ATyp, const QMessageLogContext&, const QString& ATekst)
{
    if (ATyp == QtWarningMsg)
        Ostrzezenia << ATekst;
}

// The captions of a window's buttons, without their accelerators.
QStringList Przyciski(const QWidget& AOkno)
{
    QStringList teksty;
    for (const QAbstractButton* przycisk : AOkno.findChildren<QAbstractButton*>())
        teksty << przycisk->text().remove(u'&');
    return teksty;
}

QString TytulOknaKolorow()
{
    QColorDialog kolory;
    kolory.setOption(QColorDialog::DontUseNativeDialog);
    return kolory.windowTitle();
}

} // namespace

// Qt's standard dialogs speak Polish while the translations are installed, and English again once they are gone;
// the program's own wording of the standard buttons stays over Qt's.
TEST(TlumaczeniaQtTest, QtsOwnDialogsSpeakPolishUnderTheProgramsButtonTexts)
{
    {
        const TTlumaczeniaQt tlumaczenia;
        ASSERT_TRUE(tlumaczenia.Zaladowane()) << TTlumaczeniaQt::DomyslnyKatalog().toStdString();
        QColorDialog kolory;
        kolory.setOption(QColorDialog::DontUseNativeDialog);
        EXPECT_EQ(kolory.windowTitle(), QStringLiteral("Wybierz kolor"));
        const QStringList przyciski = Przyciski(kolory);
        EXPECT_TRUE(przyciski.contains(QStringLiteral("OK")) && przyciski.contains(QStringLiteral("Anuluj")))
            << przyciski.join(u',').toStdString();
        const QDialogButtonBox skrzynka(QDialogButtonBox::YesToAll | QDialogButtonBox::Close | QDialogButtonBox::Help);
        EXPECT_EQ(skrzynka.button(QDialogButtonBox::YesToAll)->text(), QStringLiteral("Tak dla &Wszystkich"));
        EXPECT_EQ(skrzynka.button(QDialogButtonBox::Close)->text(), QStringLiteral("&Zamknij"));
        EXPECT_EQ(skrzynka.button(QDialogButtonBox::Help)->text(), QStringLiteral("&Pomoc"));
    }
    EXPECT_EQ(TytulOknaKolorow(), QStringLiteral("Select Color"));
}

// A system without Qt's translations keeps Qt's English texts; one line says so and nothing stops.
TEST(TlumaczeniaQtTest, WithoutTheTranslationsOneLineSaysSo)
{
    const vhtest::TempDir pusty;
    Ostrzezenia.clear();
    const QtMessageHandler poprzedni = qInstallMessageHandler(ZapiszOstrzezenie);
    const TTlumaczeniaQt tlumaczenia(pusty.Path());
    qInstallMessageHandler(poprzedni);
    EXPECT_FALSE(tlumaczenia.Zaladowane());
    ASSERT_EQ(Ostrzezenia.size(), 1);
    EXPECT_TRUE(Ostrzezenia.first().contains(QStringLiteral("qt_pl.qm")) && Ostrzezenia.first().contains(pusty.Path()))
        << Ostrzezenia.first().toStdString();
    EXPECT_EQ(TytulOknaKolorow(), QStringLiteral("Select Color"));
}

// The program's icon draws at every size a window or a task bar asks for: a rounded tile, transparent at its
// corners.
TEST(IkonaProgramuTest, TheIconDrawsAtEverySize)
{
    const QIcon ikona = IkonaProgramu();
    ASSERT_FALSE(ikona.isNull());
    for (const int rozmiar : {16, 24, 32, 48, 64, 256}) {
        const QImage obraz = ikona.pixmap(rozmiar).toImage();
        ASSERT_EQ(obraz.size(), QSize(rozmiar, rozmiar));
        EXPECT_EQ(qAlpha(obraz.pixel(rozmiar / 2, rozmiar / 2)), 255) << rozmiar;
        EXPECT_EQ(qAlpha(obraz.pixel(rozmiar / 4, rozmiar - 1 - rozmiar / 8)), 255) << rozmiar;
        EXPECT_LT(qAlpha(obraz.pixel(0, 0)), 128) << rozmiar;
    }
    ikona.pixmap(256).save(QStringLiteral(QT_TESTCASE_BUILDDIR "/lumerakqor-icon.png"));
}
