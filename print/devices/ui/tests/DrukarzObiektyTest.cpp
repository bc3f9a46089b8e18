/*
 * These tests place print objects between the text lines of a report and check what comes out in a
 * text file, a PDF, the preview, an e-mail and a raw print queue. A test fills `Drukarz.Poz`
 * first, then runs `Drukuj()` or `Podglad()`, and reads the outcome from the fixture's folder, the
 * open window, the mail server or a socket. `Podglad()` returns once its window is closed, so work
 * inside the preview is queued on a zero timer beforehand. The timer callbacks close the window
 * themselves and hand their findings back through captured locals, which are checked after the
 * call returns.
 */
#include "platform/rtl/CodePage.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/CanvasyWydruku.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/tests/OdbiorGniazda.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/devices/tests/SmtpHookWydrukow.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/PrintRows.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace KodyOpisu;

// Marks in the stored report lines begin with this character, so the expected lines are built by
// joining it with the readable parts.
const QString S(1, SOH);

// Print objects on the lines of a line report, on a text file of 80 cells and on PDF.
// The window tests' installation (its lock keeps "baza.set" beside the executable its own), with printer types
// that send no control codes.
class DrukarzObiekty : public uitest::Instalacja {
protected:
    // `false` goes to the base fixture, whose printer types then add no control bytes that could
    // get between the words the tests search for.
    DrukarzObiekty()
        : uitest::Instalacja(false)
    {
        // The device and the report settings each have a folder of their own, and both must point
        // at the temporary one because `Plik()` looks nowhere else.
        Urzadzenie.KatalogPlikow = Katalog.Path();
        Drukarz.Ustaw.KatalogPlikow = Katalog.Path();
        // Six lines per inch is the starting pitch, so page capacity in the tests does not depend
        // on a default.
        Drukarz.Ustaw.lpi8 = false;
        Urzadzenie.SetNiePokazujInfoPowstalePliki(true);
    }

    // Rows "Wiersz 1" .. "Wiersz n", one text object each.
    static TPrintRows* Wiersze(int n)
    {
        // The caller gets a raw pointer and passes it straight to `AddPrintObject()`. The run then
        // frees the objects, so a test must not delete them or print the same ones twice.
        auto* wiersze = new TPrintRows();
        for (int i = 1; i <= n; ++i)
            wiersze->AddRow(new TPrintTextObject(QStringLiteral("Wiersz %1").arg(i), 10, false, paLeft));
        return wiersze;
    }

    // Returns the text of the one file matching the pattern. No match, or more than one, gives an
    // empty string, so a stray second file shows up as a failed text search rather than as a check
    // of the wrong file.
    QString Plik(const QString& wzor)
    {
        const QStringList pliki = QDir(Katalog.Path()).entryList({wzor}, QDir::Files);
        if (pliki.size() != 1)
            return QString();
        // A PDF is turned into text by `pdftotext`, where `-layout` keeps the arrangement of the
        // page and the final `-` sends the result to standard output. Other files are decoded from
        // code page 852, so that Polish letters compare as Unicode.
        if (wzor.endsWith(u"pdf"_qs))
            return pdftest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Katalog.File(pliki.first()), QStringLiteral("-")}).Out;
        QFile f(Katalog.File(pliki.first()));
        return f.open(QIODevice::ReadOnly) ? CodePage::Decode(f.readAll(), TCodePage::Cp852) : QString();
    }

    // Declaration order matters here: `Drukarz` is given a pointer to `Urzadzenie`, so the device
    // is built first and destroyed after it, and the folder outlives both.
    vhtest::TempDir Katalog;
    TAllPrinter Urzadzenie;
    TDrukarz Drukarz{&Urzadzenie};
};

TEST_F(DrukarzObiekty, AnObjectTakesALineOfItsOwn)
{
    TopisDruk& l = Drukarz.Poz;
    l.AddTekst(QStringLiteral("przed"), QString());
    auto* obiekt = new TPrintTextObject(QStringLiteral("x"), 10, false, paLeft);
    l.AddPrintObject(obiekt);
    ASSERT_EQ(l.Linie.size(), 2);
    // The line holds a reference and not the object: the mark `GetPrintObject()` builds for number
    // 1, followed by another SOH and a slash. Numbers start at 1, which is why `ObiektWydruku(1)`
    // finds the first object added.
    EXPECT_EQ(l.Linie[1], S + u'|' + u'1' + S + u'0' + S + u'/');
    EXPECT_TRUE(l.LiniaTekst.isEmpty());
    EXPECT_EQ(Drukarz.ObiektWydruku(1), obiekt);
    EXPECT_EQ(TopisDruk::GetPrintObject(12), S + u"|12"_qs + S + u'0');
}

// Rows that do not fit one page continue on the next: every row is printed once, in order, between
// the lines around the object.
TEST_F(DrukarzObiekty, RowsDivideOverPagesOfATextFile)
{
    Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    // Setting 2 takes the page size from `SzerokoscTekst1` and `WysokoscTekst1`. Thirty one-line
    // rows at six lines per inch need 30 × 4.2333, about 127 mm, against a height of 60 mm, so the
    // object has to be divided.
    Drukarz.Ustaw.NrUstawienStrTxt = 2;
    Drukarz.Ustaw.WysokoscTekst1 = 60;
    Drukarz.Ustaw.SzerokoscTekst1 = 203;
    Drukarz.Poz.AddTekst(QStringLiteral("Początek"), QString());
    Drukarz.Poz.NastepnaLinia();
    Drukarz.Poz.AddPrintObject(Wiersze(30));
    Drukarz.Poz.AddTekst(QStringLiteral("Koniec"), QString());
    Drukarz.Poz.NastepnaLinia();
    Drukarz.Drukuj();
    const QString tekst = Plik(QStringLiteral("*.txt"));
    QStringList wiersze;
    // Collecting the matches in file order lets one list comparison catch a row that is lost,
    // repeated at a page break or out of order. The greedy `\d+` takes "Wiersz 12" whole and not
    // as "Wiersz 1".
    for (auto it = QRegularExpression(QStringLiteral("Wiersz \\d+")).globalMatch(tekst); it.hasNext();)
        wiersze << it.next().captured();
    QStringList oczekiwane;
    for (int i = 1; i <= 30; ++i)
        oczekiwane << QStringLiteral("Wiersz %1").arg(i);
    EXPECT_EQ(wiersze, oczekiwane) << tekst.toStdString();
    EXPECT_GT(Drukarz.FiloscStron, 1);
    EXPECT_LT(tekst.indexOf(u"Początek"_qs), tekst.indexOf(u"Wiersz 1"_qs));
    EXPECT_GT(tekst.indexOf(u"Koniec"_qs), tekst.indexOf(u"Wiersz 30"_qs));
    EXPECT_EQ(Drukarz.ListObject(), nullptr) << "the run frees its objects";
}

TEST_F(DrukarzObiekty, ObjectsArePrintedOnPdf)
{
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    Drukarz.Poz.AddTekst(QStringLiteral("Nagłówek"), QString());
    Drukarz.Poz.NastepnaLinia();
    Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("Obiekt tekstowy"), 12, true, paLeft));
    Drukarz.Poz.AddPrintObject(Wiersze(3));
    Drukarz.Drukuj();
    const QString tekst = Plik(QStringLiteral("*.pdf"));
    EXPECT_LT(tekst.indexOf(u"Nagłówek"_qs), tekst.indexOf(u"Obiekt tekstowy"_qs)) << tekst.toStdString();
    EXPECT_LT(tekst.indexOf(u"Obiekt tekstowy"_qs), tekst.indexOf(u"Wiersz 1"_qs)) << tekst.toStdString();
    EXPECT_LT(tekst.indexOf(u"Wiersz 1"_qs), tekst.indexOf(u"Wiersz 3"_qs)) << tekst.toStdString();
    EXPECT_TRUE(Drukarz.FBylWydruk) << "the first PDF run warms up";
}

} // namespace

namespace {

// A bold object on a text file starts and ends its bold print with the printer type's codes.
TEST_F(DrukarzObiekty, TheTextFileTakesThePrinterTypesCodes)
{
    Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    // The literals are split because a hex escape swallows every hex digit after it: written
    // together, the `E` or `F` would become part of the number instead of a separate character.
    Urzadzenie.KodySter.WytluscOn = KodyDruk::ZnakiKodu("\x1b" "E");
    Urzadzenie.KodySter.WytluscOff = KodyDruk::ZnakiKodu("\x1b" "F");
    Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("Gruby"), 10, true, paLeft));
    Drukarz.Drukuj();
    // The file is read as raw bytes here, not through `Plik()`, since the check concerns the exact
    // control bytes. They must touch the word on both sides, with no padding inside the bold run.
    const QStringList pliki = QDir(Katalog.Path()).entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    QFile f(Katalog.File(pliki.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\x1b" "EGruby\x1b" "F"));
}

} // namespace

namespace {

// The preview draws objects on its page, with the drawn and the text preview's canvases.
TEST_F(DrukarzObiekty, ThePreviewDrawsObjects)
{
    for (const TRodzajDrukowania rodzaj : {rdGIF, rdDoPlikuTxt}) {
        SCOPED_TRACE(int(rodzaj));
        Urzadzenie.SetRodzajDrukowania(rodzaj);
        Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("Obiekt w podglądzie"), 20, true, paLeft));
        // The value -1 means the callback never got as far as looking at the page, while 0 would
        // mean the page was blank.
        int ciemne = -1;
        // Queued before `Podglad()`, because the window exists only while that call is running its
        // event loop. An `ASSERT` in the callback leaves just the callback, not the test.
        QTimer::singleShot(0, [&] {
            TEkranForm* okno = Urzadzenie.FormaPodglad;
            ASSERT_NE(okno, nullptr);
            okno->resize(900, 1100);
            // The resize has to be processed before the page is grabbed, or the picture could show
            // the old layout.
            QCoreApplication::processEvents();
            const QImage strona = okno->GetStr(1, 1)->PaintBox()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
            ciemne = 0;
            // Each comparison adds 1 or 0, so the sum is the number of pixels darker than middle
            // grey. The bold 20-point text has to give more than 100 of them.
            for (int y = 0; y < strona.height(); ++y)
                for (int x = 0; x < strona.width(); ++x)
                    ciemne += qGray(strona.pixel(x, y)) < 128;
            okno->close();
        });
        Drukarz.Podglad();
        EXPECT_GT(ciemne, 100);
        EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rodzaj);
    }
}

} // namespace

namespace {

// Text objects are measured at the line pitch of the settings the run applies.
TEST_F(DrukarzObiekty, TextObjectsAreMeasuredAtTheSettingsLinePitch)
{
    Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    // Both pitches are run on the same `Drukarz`, so the second pass also shows that the measure
    // follows the setting and does not stay at the first value.
    for (const bool lpi8 : {true, false}) {
        SCOPED_TRACE(lpi8);
        Drukarz.Ustaw.lpi8 = lpi8;
        Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("x"), 10, false, paLeft));
        TPrintLength linia;
        // The measure is taken inside the run, just before a page, when the settings have already
        // been applied. Expected heights are an inch divided by the lines: 25.4 / 8 = 3.175 mm and
        // 25.4 / 6 = 4.2333 mm.
        Drukarz.fBeforePage = [&] { linia = Drukarz.Canvasy()->Miara()->TextHeight(QStringLiteral("x")); };
        Drukarz.Drukuj();
        EXPECT_EQ(linia, TPrintLength::FromDecimalText(lpi8 ? QStringLiteral("3.175") : QStringLiteral("4.2333")));
    }
}

} // namespace


namespace {

// The open preview mails its pages as a file of their family: the drawn preview in the e-mail kind,
// the text preview as a text file, print objects included; the screen kind comes back.
TEST_F(DrukarzObiekty, TheOpenPreviewMailsItsPages)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    const printtest::TSmtpHook hook(serwer);
    const struct {
        TRodzajDrukowania Rodzaj;
        const char* Rozszerzenie;
    } przypadki[] = {{rdGraficzny, ".gif"}, {rdTekstowy, ".txt"}};
    for (int i = 0; i < int(std::size(przypadki)); ++i) {
        SCOPED_TRACE(przypadki[i].Rozszerzenie);
        Urzadzenie.SetRodzajDrukowania(przypadki[i].Rodzaj);
        Drukarz.SetTytul(u"Wydruk z podglądu"_qs);
        // Only the recipient is filled in; the other two strings stay as they were passed, and the
        // subject is later expected to equal the report title.
        Drukarz.onEmail = [](QString& adres, QString&, QString&) { adres = QStringLiteral("biuro@example.com"); };
        Drukarz.Poz.AddTekst(QStringLiteral("Linia opisu"), QString());
        Drukarz.Poz.NastepnaLinia();
        Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("Obiekt w poczcie"), 10, false, paLeft));
        bool przycisk = false;
        // Starts with a kind neither case expects, so a callback that did not run cannot pass the
        // check below.
        TRodzajDrukowania wPodgladzie = rdDoDbf;
        QTimer::singleShot(0, [&] {
            TEkranForm* okno = Urzadzenie.FormaPodglad;
            ASSERT_NE(okno, nullptr);
            const auto* email = okno->findChild<QToolButton*>(QStringLiteral("SBEmail"));
            przycisk = email && email->isVisible();
            // Whatever the action's name suggests, the attachment expected here is a GIF or a text
            // file, depending on the preview. The output kind is read right after it, while the
            // window is still open, to see that mailing has put the screen output back.
            okno->Akcja(QStringLiteral("A_PrintPdfSendEmail"))->trigger();
            wPodgladzie = Urzadzenie.Wyjscie().Rodzaj();
            okno->close();
        });
        Drukarz.Podglad();
        EXPECT_TRUE(przycisk) << "a line report offers its mail";
        EXPECT_EQ(wPodgladzie, przypadki[i].Rodzaj == rdTekstowy ? rdNaEkranTxt : rdNaEkran);
        EXPECT_EQ(Urzadzenie.RodzajDrukowania(), przypadki[i].Rodzaj);
        // The server keeps the mail of earlier passes, so pass `i` waits for `i + 1` messages and
        // looks at the last: the second pass waits for 2 and reads index 1.
        const auto listy = serwer.WaitForMessages(i + 1);
        ASSERT_EQ(listy.size(), i + 1);
        const QJsonObject mail = vhtest::ParseMail(listy[i].Data);
        EXPECT_EQ(listy[i].Recipients, QStringList{QStringLiteral("biuro@example.com")});
        EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), u"Wydruk z podglądu"_qs);
        // The message text is a part too, but has no file name. The part that has one is the
        // attachment.
        QJsonObject zalacznik;
        for (const QJsonValue& czesc : mail.value(QStringLiteral("parts")).toArray())
            if (!czesc.toObject().value(QStringLiteral("filename")).isNull())
                zalacznik = czesc.toObject();
        ASSERT_FALSE(zalacznik.isEmpty());
        EXPECT_TRUE(zalacznik.value(QStringLiteral("filename")).toString().endsWith(QLatin1String(przypadki[i].Rozszerzenie), Qt::CaseInsensitive))
            << zalacznik.value(QStringLiteral("filename")).toString().toStdString();
        if (przypadki[i].Rodzaj == rdTekstowy) {
            const QString tekst = CodePage::Decode(vhtest::PartData(zalacznik), TCodePage::Cp852);
            EXPECT_LT(tekst.indexOf(u"Linia opisu"_qs), tekst.indexOf(u"Obiekt w poczcie"_qs)) << tekst.toStdString();
            // Needed beside the order check: a missing first line gives index -1, which would
            // still be less than the position of the object.
            EXPECT_GE(tekst.indexOf(u"Linia opisu"_qs), 0) << tekst.toStdString();
        }
    }
    EXPECT_TRUE(Komunikaty.Shown.isEmpty()) << Komunikaty.Shown.join(u'|').toStdString();
}

// Print objects printed from the text preview go to the text printer with the lines around them.
TEST_F(DrukarzObiekty, TheTextPreviewPrintsObjectsOnTheTextPrinter)
{
    VH_CUPS_PDF_PRINTER();
    const int indeks = Urzadzenie.Printers().indexOf(QStringLiteral("TalvoRB_Raw"));
    ASSERT_GE(indeks, 0) << "scripts/start-cups.sh adds the raw queue";
    // The lock object is kept to the end of the test, because the raw queue is shared and its
    // output must not mix with another test's job.
    const auto kolejka = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer gniazdo;
    // The raw queue delivers to this local port, so the listener has to be in place before
    // anything is printed.
    ASSERT_TRUE(gniazdo.listen(QHostAddress::LocalHost, 9101)) << gniazdo.errorString().toStdString();
    Urzadzenie.SetPrinterIndex(indeks);
    Urzadzenie.SetRodzajDrukowania(rdTekstowy);
    Drukarz.Poz.AddTekst(QStringLiteral("Linia przed obiektem"), QString());
    Drukarz.Poz.NastepnaLinia();
    Drukarz.Poz.AddPrintObject(new TPrintTextObject(QStringLiteral("Obiekt na drukarce"), 10, false, paLeft));
    QTimer::singleShot(0, [&] {
        TEkranForm* okno = Urzadzenie.FormaPodglad;
        ASSERT_NE(okno, nullptr);
        okno->Akcja(QStringLiteral("A_PrintAll"))->trigger();
        okno->close();
    });
    Drukarz.Podglad();
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdTekstowy);

    // The bytes come from the socket, so this checks what the queue delivered and not what the
    // program meant to send. The search for the first line also guards the order check after it
    // against a -1.
    const QByteArray odebrane = drukarkatest::OdbierzDoZamkniecia(gniazdo);
    EXPECT_GE(odebrane.indexOf("Linia przed obiektem"), 0) << odebrane.toStdString();
    EXPECT_GT(odebrane.indexOf("Obiekt na drukarce"), odebrane.indexOf("Linia przed obiektem")) << odebrane.toStdString();
}

} // namespace
