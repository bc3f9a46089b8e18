/*
 * Previews a fixed report in the drawn and the text kind and compares the painted pages, the
 * mailed files and the bytes sent to a raw queue with named samples through wzorce::Porownaj. The
 * fixture keeps one device and one printer for the whole test, so each step sets what it needs and
 * describes the report again before Podglad(). That call blocks until the window closes, so the
 * work on the window is queued on a zero timer first.
 */
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/tests/OdbiorGniazda.h"
#include "print/devices/tests/WzorceRodzajow.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "print/engine/MailWydrukow.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The fixed report in the preview window, with the installation's printer type "EPSON" and its codes.
class PodgladRodzajow : public uitest::Instalacja {
protected:
    // FMail takes the hook before the body replaces it and the destructor puts it back. The hook
    // is global, so the empty one would otherwise stay in place for later tests.
    PodgladRodzajow() : FMail(WyslijMailWydrukowHook)
    {
        WyslijMailWydrukowHook = [](const TMailWydrukow&) {};
        Urzadzenie.SetNiePokazujInfoPowstalePliki(true);
        wzorce::Ustaw(Drukarz, Katalog.Path());
    }
    ~PodgladRodzajow() override { WyslijMailWydrukowHook = FMail; }

    // Page s as the open preview paints it, at the window's resolution.
    QByteArray StronaPodgladu(int s)
    {
        QByteArray bajty;
        QTimer::singleShot(0, [&] {
            TEkranForm* okno = Urzadzenie.FormaPodglad;
            ASSERT_NE(okno, nullptr);
            const double naMm = okno->PikseleNaMM();
            // The size is cut to whole pixels: at 4 pixels per mm a 210 mm page is 840 wide. The
            // dots per metre set below carry the same scale, 4000 in that case.
            QImage strona(int(Urzadzenie.Papier.SzerokoscMM.ToDouble() * naMm), int(Urzadzenie.Papier.WysokoscMM.ToDouble() * naMm),
                          QImage::Format_RGB32);
            strona.fill(Qt::white);
            strona.setDotsPerMeterX(int(std::lround(naMm * 1000)));
            strona.setDotsPerMeterY(int(std::lround(naMm * 1000)));
            {
                QPainter malarz(&strona);
                Drukarz.DrukujStrone(s, 1, &malarz);
                // The device lets go of the painter while it still exists, since malarz ends with
                // this block.
                Urzadzenie.SetCanvasDoDrukowania(nullptr);
            }
            bajty = QByteArray(reinterpret_cast<const char*>(strona.constBits()), strona.sizeInBytes());
            okno->close();
        });
        Drukarz.Podglad();
        return bajty;
    }

    TWyslijMailWydrukow FMail;
    vhtest::TempDir Katalog;
    TAllPrinter Urzadzenie;
    // Built from the device's address, so it stands after Urzadzenie and is destroyed before it.
    TDrukarz Drukarz{&Urzadzenie};
    int Rekord = 0;
};

// The pages of the drawn and the text preview, and what the text preview mails and prints.
TEST_F(PodgladRodzajow, ThePreviewsKeepTheirPixelsAndBytes)
{
    const struct {
        TRodzajDrukowania Rodzaj;
        const char* Nazwa;
    } przypadki[] = {{rdPDF, "podglad"}, {rdDoPlikuTxt, "podglad-txt"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        Urzadzenie.SetRodzajDrukowania(p.Rodzaj);
        wzorce::Opisz(Drukarz, Rekord);
        wzorce::Porownaj(p.Nazwa, StronaPodgladu(1));
        EXPECT_EQ(Urzadzenie.RodzajDrukowania(), p.Rodzaj);
    }

    Urzadzenie.SetRodzajDrukowania(rdTekstowy);
    wzorce::Opisz(Drukarz, Rekord);
    QTimer::singleShot(0, [&] {
        // The mail hook does nothing here, so the comparison rests on the text files left in the
        // folder.
        Urzadzenie.FormaPodglad->Akcja(QStringLiteral("A_PrintPdfSendEmail"))->trigger();
        Urzadzenie.FormaPodglad->close();
    });
    Drukarz.Podglad();
    wzorce::Porownaj("podglad-email-txt", wzorce::Pliki(Katalog.Path(), QStringLiteral("*.txt")));

    VH_CUPS_PDF_PRINTER();
    const int indeks = Urzadzenie.Printers().indexOf(QStringLiteral("TalvoRB_Raw"));
    ASSERT_GE(indeks, 0) << "scripts/start-cups.sh adds the raw queue";
    const auto kolejka = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer gniazdo;
    // The socket must listen before the job is sent; it is read after the preview closes.
    ASSERT_TRUE(gniazdo.listen(QHostAddress::LocalHost, 9101)) << gniazdo.errorString().toStdString();
    Urzadzenie.SetPrinterIndex(indeks);
    wzorce::Opisz(Drukarz, Rekord);
    QTimer::singleShot(0, [&] {
        Urzadzenie.FormaPodglad->Akcja(QStringLiteral("A_PrintAll"))->trigger();
        Urzadzenie.FormaPodglad->close();
    });
    Drukarz.Podglad();
    wzorce::Porownaj("podglad-surowa", drukarkatest::OdbierzDoZamkniecia(gniazdo));
}

} // namespace
