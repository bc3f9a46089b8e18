/*
 * Runs one fixed report through a shared device and printer object and compares the bytes that
 * come out with stored digests, one per kind of output. File kinds write into a temporary folder
 * that is read back by name pattern, while the text printers are caught at the far end of a
 * pseudo-terminal or a local socket. The fixture swaps two program globals, the settings folder
 * and the mail hook, for the length of a test. Within a run the device kind and the report must be
 * set before Drukuj or Email is called, and the bytes are collected afterwards.
 */
#include "foundation/toolbox/GlobalStartup.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/tests/OdbiorGniazda.h"
#include "print/devices/tests/WzorceRodzajow.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QTcpServer>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// The fixed report on every kind that makes bytes, with a printer type's control codes and no stored settings.
class DrukarzRodzaje : public ::testing::Test {
protected:
    // The old values of both globals are copied in the initializer list, before the body
    // overwrites them; the destructor can only restore what was saved here.
    DrukarzRodzaje() : FKatalog(KatalogUstawien), FMail(WyslijMailWydrukowHook)
    {
        KatalogUstawien.clear();
        // Email() calls in these tests end in this empty hook, so the file is made but no message
        // goes out.
        WyslijMailWydrukowHook = [](const TMailWydrukow&) {};
        Urzadzenie.SetNiePokazujInfoPowstalePliki(true);
        Urzadzenie.KodySter.Init = KodyDruk::Dekoduj(QStringLiteral("27#64"));
        Urzadzenie.KodySter.close = KodyDruk::Dekoduj(QStringLiteral("12"));
        Urzadzenie.KodySter.Latin = KodyDruk::Dekoduj(QStringLiteral("27#116#2"));
        Urzadzenie.KodySter.Z1On = KodyDruk::Dekoduj(QStringLiteral("18"));
        Urzadzenie.KodySter.Z3On = KodyDruk::Dekoduj(QStringLiteral("15"));
        Urzadzenie.KodySter.WytluscOn = KodyDruk::Dekoduj(QStringLiteral("27#69"));
        Urzadzenie.KodySter.WytluscOff = KodyDruk::Dekoduj(QStringLiteral("27#70"));
        Urzadzenie.KodySter.koniecstr = KodyDruk::Dekoduj(QStringLiteral("12"));
        wzorce::Ustaw(Drukarz, Katalog.Path());
    }
    ~DrukarzRodzaje() override
    {
        KatalogUstawien = FKatalog;
        WyslijMailWydrukowHook = FMail;
    }

    QByteArray Pliki(const char* wzor) { return wzorce::Pliki(Katalog.Path(), QLatin1String(wzor)); }

    // Nazwa serves as both the trace label and the name of the digest, and Wzor picks the kind's
    // file out of the shared folder. Maska is applied to the bytes before the comparison; left
    // null, they are compared as read.
    struct TPrzypadek {
        TRodzajDrukowania Rodzaj;
        const char* Nazwa;
        const char* Wzor;
        std::function<QByteArray(const QByteArray&)> Maska;
    };

    // Each kind's run of the fixed report, its files compared with the kind's digest.
    void PorownajRodzaje(std::initializer_list<TPrzypadek> przypadki, const std::function<void(TRodzajDrukowania)>& przebieg)
    {
        // The cases of one call share the temporary folder, so each pattern has to match its own
        // kind's file and not those left by earlier cases. The report is described anew before
        // each run.
        for (const TPrzypadek& p : przypadki) {
            SCOPED_TRACE(p.Nazwa);
            wzorce::Opisz(Drukarz, Rekord);
            przebieg(p.Rodzaj);
            const QByteArray bajty = Pliki(p.Wzor);
            // A std::function built from nullptr tests false, so the txt case passes its bytes
            // through unchanged while the pdf case goes through wzorce::BezDaty.
            wzorce::Porownaj(p.Nazwa, p.Maska ? p.Maska(bajty) : bajty);
        }
    }

    QString FKatalog;
    TWyslijMailWydrukow FMail;
    printtest::TScriptedMessages Komunikaty;
    vhtest::TempDir Katalog;
    TAllPrinter Urzadzenie;
    // The printer keeps the device's address, so the device is declared above it: it is built
    // first and destroyed last.
    TDrukarz Drukarz{&Urzadzenie};
    int Rekord = 0;
};

TEST_F(DrukarzRodzaje, EveryFileKindKeepsItsBytes)
{
    PorownajRodzaje({{rdDoPlikuTxt, "txt", "*.txt", nullptr},
                     {rdGIF, "gif", "*.GIF", nullptr},
                     {rdPDF, "pdf", "*.pdf", wzorce::BezDaty},
                     {rdRTF, "rtf", "*.rtf", nullptr}},
                    [this](TRodzajDrukowania rodzaj) {
                        Urzadzenie.SetRodzajDrukowania(rodzaj);
                        Drukarz.Drukuj();
                    });

    Urzadzenie.SetRodzajDrukowania(rdDoDbf);
    // The DBF table comes from two handlers: this one declares the columns, the next supplies the
    // records. They have to be in place before Drukuj.
    Drukarz.OnDbfNag = [](TDrukarz& d) {
        d.Urzadzenie().Dbf_AddKolumne(QStringLiteral("NAZWA"), 'C', 20);
        d.Urzadzenie().Dbf_AddKolumne(QStringLiteral("ILOSC"), 'N', 8);
    };
    Drukarz.OnDbfPoz = [](TDrukarz& d) {
        // QChar(0) separates the fields of a record, so this one fills NAZWA with Żółw and ILOSC
        // with 12. The next record has no separator and gives a value for the first column alone.
        d.Urzadzenie().DBF_DodajRekord(QStringLiteral("Żółw") + QChar(0) + QStringLiteral("12"));
        d.Urzadzenie().DBF_DodajRekord(QStringLiteral("Ćma"));
    };
    Drukarz.Drukuj();
    wzorce::Porownaj("dbf", wzorce::BezDatyDbf(Pliki("*.dbf")));

    Urzadzenie.SetRodzajDrukowania(rdArkusz);
    Drukarz.Ustaw.ZnakArkusz = QStringLiteral(";");
    Drukarz.OnArkusz = [](TDrukarz& d) {
        // The first cell contains the separator chosen above, so the digest also pins down how
        // such a cell is written.
        d.Urzadzenie().AddTekst(QStringLiteral("Żółw; duży"));
        d.Urzadzenie().AddTekst(QStringLiteral("12,50"));
        d.Urzadzenie().AddLinia(QString());
    };
    Drukarz.Drukuj();
    wzorce::Porownaj("arkusz", Pliki("*.csv"));
}

// The e-mail run makes the file of the e-mail kind (the text file without codes) and the kind comes back.
TEST_F(DrukarzRodzaje, EveryMailKindKeepsItsBytes)
{
    PorownajRodzaje({{rdDoPlikuTxt, "email-txt", "*.txt", nullptr},
                     {rdGIF, "email-gif", "*.GIF", nullptr},
                     {rdRTF, "email-rtf", "*.rtf", nullptr},
                     {rdPDF, "email-pdf", "*.pdf", wzorce::BezDaty}},
                    [this](TRodzajDrukowania rodzaj) {
                        Drukarz.Ustaw.RodzajPlikuEmail = rodzaj;
                        Drukarz.Email(QStringLiteral("biuro@example.com"), QString(), false);
                        // The mail run switches the device to the file's kind for its own use;
                        // checking after each case shows that the kind does not leak into the next
                        // one.
                        EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdGraficzny);
                    });
}

// The text printer on a port and through the spooler's raw queue.
TEST_F(DrukarzRodzaje, TheTextPrintersKeepTheirBytes)
{
    // A pseudo-terminal plays the printer port: the slave's path is passed in TALVO_LPT1, and what
    // the device writes there is read from the master.
    int master = -1;
    int slave = -1;
    char nazwa[256] = {};
    ASSERT_EQ(openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    qputenv("TALVO_LPT1", nazwa);
    Urzadzenie.SetRodzajDrukowania(rdDoPortu);
    Urzadzenie.Port = TPorty::LPT1;
    wzorce::Opisz(Drukarz, Rekord);
    // Nobody reads the master until this call returns, so the whole report has to fit in the
    // terminal's buffer.
    Drukarz.Drukuj();
    QByteArray odebrane;
    // The slave is still open here, so a blocking read would wait forever once the data ran out.
    // Non-blocking, it returns -1 and the loop below ends.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char bufor[4096];
    for (ssize_t n; (n = read(master, bufor, sizeof bufor)) > 0;)
        odebrane.append(bufor, n);
    close(master);
    close(slave);
    qunsetenv("TALVO_LPT1");
    wzorce::Porownaj("port", odebrane);

    VH_CUPS_PDF_PRINTER();
    // indexOf gives -1 when the queue is not installed, which the assertion turns into a hint on
    // how to add it.
    const int indeks = Urzadzenie.Printers().indexOf(QStringLiteral("TalvoRB_Raw"));
    ASSERT_GE(indeks, 0) << "scripts/start-cups.sh adds the raw queue";
    const auto kolejka = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer gniazdo;
    // The socket must be listening before Drukuj sends the job, or the queue would find nobody at
    // the port. The port number is fixed, so listen fails if something else already holds it.
    ASSERT_TRUE(gniazdo.listen(QHostAddress::LocalHost, 9101)) << gniazdo.errorString().toStdString();
    Urzadzenie.SetPrinterIndex(indeks);
    Urzadzenie.SetRodzajDrukowania(rdTekstowy);
    wzorce::Opisz(Drukarz, Rekord);
    Drukarz.Drukuj();
    wzorce::Porownaj("surowa", drukarkatest::OdbierzDoZamkniecia(gniazdo));
}

// Frames are the code page 852 bytes on a text printer whatever encoding of Polish letters it uses; the letters
// beside them take the encoding's bytes.
TEST_F(DrukarzRodzaje, FramesReachATextPrinterUntranslatedUnderEveryLetterSet)
{
    // Each frame byte answers the letter at the same place in AJCIDKE: with RodzTab 1, A gives DA
    // and J gives C4; with RodzTab 2, C9 and CD. TypLit changes only the byte for ł: 88, 92 or a
    // plain l.
    const struct {
        uint8_t TypLit;
        uint8_t RodzTab;
        QByteArray Ramka, Litera;
    } przypadki[] = {
        {0, 1, "\xDA\xC4\xBF\xB3\xC3\xC5\xB4", "\x88"},
        {1, 1, "\xDA\xC4\xBF\xB3\xC3\xC5\xB4", "\x92"},
        {2, 1, "\xDA\xC4\xBF\xB3\xC3\xC5\xB4", "l"},
        {1, 2, "\xC9\xCD\xBB\xBA\xCC\xCE\xB9", "\x92"},
    };
    for (const auto& p : przypadki) {
        // The trace number joins both settings, so TypLit 1 with RodzTab 2 shows as 12.
        SCOPED_TRACE(int(p.TypLit) * 10 + p.RodzTab);
        int master = -1;
        int slave = -1;
        char nazwa[256] = {};
        ASSERT_EQ(openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
        qputenv("TALVO_LPT1", nazwa);
        Urzadzenie.SetRodzajDrukowania(rdDoPortu);
        Urzadzenie.Port = TPorty::LPT1;
        Drukarz.Ustaw.TypLit = p.TypLit;
        Drukarz.Ustaw.RodzTabTekst = p.RodzTab;
        // The text is added right after the frame on the same line, because the check below looks
        // for the letter's byte immediately behind the seven frame bytes.
        Drukarz.Poz.AddPozTab(QStringLiteral("AJCIDKE"), QString());
        Drukarz.Poz.AddTekst(QStringLiteral("ł"), QString());
        Drukarz.Poz.NastepnaLinia();
        Drukarz.Drukuj();
        QByteArray odebrane;
        fcntl(master, F_SETFL, O_NONBLOCK);
        char bufor[4096];
        for (ssize_t n; (n = read(master, bufor, sizeof bufor)) > 0;)
            odebrane.append(bufor, n);
        close(master);
        close(slave);
        qunsetenv("TALVO_LPT1");
        // Control codes and other output surround the row, so the sequence is searched for instead
        // of comparing the whole stream.
        EXPECT_TRUE(odebrane.contains(p.Ramka + p.Litera)) << odebrane.toHex(' ').toStdString();
    }
}

} // namespace
