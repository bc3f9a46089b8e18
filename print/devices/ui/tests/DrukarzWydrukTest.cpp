/*
 * Google Test cases that describe reports on a TDrukarz, run them on each sort of output and check
 * the result. A test fills the description lists, often through OpiszRaport, then calls Drukuj,
 * Email or Podglad, which consume the description, so a second run needs a new one. The paging
 * tests instead call DokonczOpisy and PodzielNaStrony themselves and read the page numbers left on
 * the lines. Results come back as files in a temporary folder, as messages collected in
 * Komunikaty, through replaced global hooks, or from timer callbacks that run while the preview is
 * open.
 */
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <fcntl.h>
#include <pty.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace KodyOpisu;

// The lead-in of each control sequence in a description: S followed by a letter or sign, such as S
// + u']' for right alignment. Sequences are simply concatenated when a field needs several.
const QString S(1, SOH);

// For lengths with a fraction of a millimetre, such as 203.2; whole millimetres go straight into
// the TPrintLength constructor.
TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

// A line printer on a text file of 80 cells by 280 mm, six lines to the inch, no margins.
// The window tests' installation (its lock keeps "baza.set" beside the executable its own), with printer types
// that send no control codes.
class DrukarzWydruk : public uitest::Instalacja {
protected:
    // The width of 203.2 mm is 80 cells of 2.54 mm, the cell width the frame test counts with. The
    // result folder is set on both the device and the report object, because each has its own
    // setting and a test may clear just one of them.
    DrukarzWydruk()
        : uitest::Instalacja(false)
    {
        Urzadzenie.KatalogPlikow = Katalog.Path();
        Drukarz.Ustaw.KatalogPlikow = Katalog.Path();
        Drukarz.Ustaw.lpi8 = false;
        Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
        Urzadzenie.SzerTekst = Mm(203.2);
        Urzadzenie.WysTekst = TPrintLength(280);
        Urzadzenie.UstawPapier();
        Urzadzenie.ZagStandart = true;
        Urzadzenie.Z1On();
        Urzadzenie.SetNiePokazujInfoPowstalePliki(true);
    }

    // The field or frame item as the text line receives it.
    QString Linia(const QString& pozycja)
    {
        // Both the collected text and the horizontal position are reset, so that calls do not add
        // up and StronaX afterwards tells the width of this one item.
        Drukarz.LiniaTekstowa.clear();
        Drukarz.StronaX = TPrintLength();
        // The item's last two characters are cut off before it is passed on. The character at
        // index 1 tells the two sorts apart: "[" is a frame, anything else is printed as a field.
        const QString bez = pozycja.left(pozycja.size() - 2);
        if (pozycja[1] == u'[')
            Drukarz.Poz.DrukujRamke(bez);
        else
            Drukarz.Poz.DrukujPole(bez, false);
        return Drukarz.LiniaTekstowa;
    }

    // Returns the content only if exactly one file matches. No file, several files or a file that
    // cannot be opened all give an empty array, so a comparison with expected content also fails
    // when a run leaves an extra file.
    QByteArray Plik(const QString& wzor)
    {
        const QStringList pliki = QDir(Katalog.Path()).entryList({wzor}, QDir::Files);
        if (pliki.size() != 1)
            return QByteArray();
        QFile f(Katalog.File(pliki.first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The order of the members matters: Drukarz is built with a pointer to Urzadzenie, so the
    // device must be declared first and thereby outlive it. The folder comes before both and is
    // removed last.
    vhtest::TempDir Katalog;
    TAllPrinter Urzadzenie;
    TDrukarz Drukarz{&Urzadzenie};
    // The record counter that OpiszRaport's handlers hold by reference. It lives in the fixture
    // because the norm handler stays bound after a run and must not refer to a local variable.
    int Rekord = 0;
};

TEST_F(DrukarzWydruk, FieldsAreAlignedAndCut)
{
    // Every field is 10 cells wide. Centring "abc" leaves 7 spare cells, 3 before and 4 after. A
    // text of 12 characters loses its end, or its beginning when aligned to the right; with "u"
    // one more character gives way to an arrow on the side of the cut, so "123456789012" becomes
    // "123456789>" or "<456789012".
    const struct {
        const char* tekst;
        QString typ;
        const char* wynik;
    } przypadki[] = {
        {"abc", QString(), "abc       "},
        {"abc", S + u'^', "   abc    "},
        {"abc", S + u']', "       abc"},
        {"abc", S + u'{', "       abc"},
        {"123456789012", S + u']', "3456789012"},
        {"123456789012", QString(), "1234567890"},
        {"123456789012", S + u'u', "123456789>"},
        {"123456789012", S + u']' + S + u'u', "<456789012"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Linia(TopisDruk::GetPoz(QString::fromUtf8(p.tekst), 10, p.typ)), QString::fromUtf8(p.wynik)) << p.tekst;
    // No handler is bound yet at this point, which is why the event stays unresolved; the 5
    // letters are padded to the width of 6.
    EXPECT_EQ(Linia(TopisDruk::GetZdarzeniePoz(QStringLiteral("nazwa"), 6, QString())), QStringLiteral("nazwa "))
        << "an unresolved item event prints its name";
    Drukarz.FonZdarzeniePoz = [](const QString&, QString& tekst, TParamDruk& typ) {
        tekst = QStringLiteral("0");
        typ = QStringLiteral("+o");
    };
    // Width 1 is the edge case, because the width is stored as the character with that code, here
    // code 1, and not as a digit.
    QString jedno = TopisDruk::GetZdarzeniePoz(QStringLiteral("ilosc"), 1, QString());
    EXPECT_EQ(jedno[2], QChar(1)) << "an event width is written as it is";
    // The handler is asked for the value here, before the item is printed; the item is passed as a
    // variable because Linia prints it afterwards.
    Drukarz.ObsluzZdarzenia(jedno);
    EXPECT_EQ(Linia(jedno), QStringLiteral("0")) << "a one-cell event field whose value begins with 0";
    EXPECT_TRUE(Komunikaty.Shown.isEmpty());
}

TEST_F(DrukarzWydruk, AsterisksReplaceAFieldTooWideAndTheUserIsToldOnce)
{
    // Both fields overflow, 12 characters into 10 cells and 12 into 4, and each is filled with
    // asterisks over its whole width. Only the first one raises the message, so the value quoted
    // at its end is "123456789012".
    EXPECT_EQ(Linia(TopisDruk::GetPoz(QStringLiteral("123456789012"), 10, S + u'y')), QString(10, u'*'));
    EXPECT_EQ(Linia(TopisDruk::GetPoz(QStringLiteral("abcdefghijkl"), 4, S + u'y')), QString(4, u'*'));
    ASSERT_EQ(Komunikaty.Shown.size(), 1);
    EXPECT_TRUE(Komunikaty.Shown[0].startsWith(
        u"Co najmniej jedna pozycja na wydruku nie mieści się w ramce. Zostanie ona zastąpiona znakami \"*******\"."_qs));
    EXPECT_TRUE(Komunikaty.Shown[0].endsWith(u" wartość: \"123456789012\""_qs));
}

TEST_F(DrukarzWydruk, FramesBecomeBoxCharactersOfCodePage852UnderEveryLetterSet)
{
    // The same letter gives another character for each table kind: "A" becomes DA under kind 1 and
    // C9 under kind 2. The letter set passed to Kody differs between the two checks, yet the frame
    // bytes stay those of code page 852.
    Drukarz.FRodzajTabelki = 1;
    EXPECT_EQ(KodyDruk::Kody(Linia(TopisDruk::GetPozTab(QStringLiteral("AJJB"), QString())), TPolskieZnaki::Latin),
              QByteArray("\xDA\xC4\xC4\xC2"));
    Drukarz.FRodzajTabelki = 2;
    EXPECT_EQ(KodyDruk::Kody(Linia(TopisDruk::GetPozTab(QStringLiteral("AJIH"), QString())), TPolskieZnaki::Mazovia),
              QByteArray("\xC9\xCD\xBA\xBC"));
    // Kind 0 draws with plain characters: corners and horizontal lines become "-", vertical lines
    // "|".
    Drukarz.FRodzajTabelki = 0;
    EXPECT_EQ(Linia(TopisDruk::GetPozTab(QStringLiteral("AJJB"), QString())), QStringLiteral("----"));
    // "I" gives the bar and "P" the space, while "Q" leaves no character. The position still moves
    // by three cells, 3 * 2.54 = 7.62 mm, so a position cannot be derived from the length of the
    // text.
    EXPECT_EQ(Linia(TopisDruk::GetPozTab(QStringLiteral("IQP"), QString())), QStringLiteral("| "));
    EXPECT_EQ(Drukarz.StronaX, Mm(3 * 2.54)) << "\"Q\" is not written but counts";
}

// The same report on every kind: a header with a page label, a framed table of twelve records and the
// closing line.
void OpiszRaport(TDrukarz& drukarz, int& rekord)
{
    // Starting again from zero lets a test describe the report several times with one counter.
    // This function only fills the lists; the handlers bound below are called later, during the
    // run.
    rekord = 0;
    drukarz.SetTytul(QStringLiteral("Próba"));
    drukarz.NagStr.AddTekst(QStringLiteral("Zestawienie łąk"), QString());
    // The page label, right-aligned in 20 cells. The PDF test reads it back as "Str. 1 z 1", so
    // its text depends on the total number of pages and can be settled only after paging.
    drukarz.NagStr.AddPoz(S + u'r' + u' ', 20, S + u'`' + S + u']');
    drukarz.NagStr.NastepnaLinia();
    // The heading's widths of 20 and 10 must agree with the column widths given to S_SrodekTekst
    // below, or the heading and the rows would not line up.
    drukarz.NagStr.MakeNagl(QStringLiteral("Nazwa:20;Kwota|p:10"), 1);
    drukarz.NagStr.NastepnaLinia();
    // Supplies the cell values of the current record: "n" gives its name and any other event the
    // amount, so record 12 reads "Pozycja 12" and 12 * 125 = 1500.
    drukarz.FonZdarzeniePoz = [&rekord](const QString& nazwa, QString& tekst, TParamDruk& typ) {
        tekst = nazwa == u"n" ? QStringLiteral("Pozycja %1").arg(rekord) : QString::number(rekord * 125);
        typ = QStringLiteral("+o");
    };
    // Moves on to the next record before the row's values are asked for, so the first row shows 1.
    // At 12 it returns the end mark; that row is still printed, which makes twelve rows.
    drukarz.FonZdarzenieNorm = [&rekord](const QString&, QString& tekst, TParamDruk&) {
        tekst = ++rekord == 12 ? S + u'.' : QString();
    };
    drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
    // Two cells of 20 and 10. The letter between "o" and the closing "q" sequence is the event
    // name that the value handler receives, "n" for the first cell and "k" for the second.
    drukarz.Poz.S_SrodekTekst(0, {u"20"_qs, u"10"_qs}, QString(), QString(), {S + u'o' + u'n' + S + u'q', S + u'o' + u'k' + S + u'q'});
    drukarz.Poz.NastepnaLinia();
    // The closing line goes to the list StoDok, not to Poz, so it appears once after the last
    // record and is not repeated with the rows.
    drukarz.StoDok.Zag3();
    drukarz.StoDok.AddTekst(QStringLiteral("Koniec wydruku"), S + u'a');
    drukarz.StoDok.NastepnaLinia();
}

TEST_F(DrukarzWydruk, ATextFileMatchesItsGoldenCopy)
{
    // These settings shape the expected file, so changing one of them means that the golden copy
    // has to change too.
    Drukarz.Ustaw.NrUstawienStrTxt = 2;
    Drukarz.Ustaw.WysokoscTekst1 = 60;
    Drukarz.Ustaw.SzerokoscTekst1 = 203;
    Drukarz.Ustaw.RodzTabTekst = 1;
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Drukuj();
    const QByteArray wynik = Plik(QStringLiteral("*.txt"));
    // The comparison is byte for byte and so covers spacing, line ends and the encoding of Polish
    // letters. The path comes from a macro set by the build, joined to the literal at compile
    // time.
    QFile wzor(QStringLiteral(PRINT_DEVICES_TESTS_DIR "/golden/drukarz.txt"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik, wzor.readAll());
    EXPECT_TRUE(Drukarz.Poz.Kolumny.empty()) << "the run clears the description";
}

TEST_F(DrukarzWydruk, APdfFileHoldsTheSameReport)
{
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Drukuj();
    const QStringList pliki = QDir(Katalog.Path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    // With "-layout" the tool keeps the cells of a row on one line of text. The number of spaces
    // between them is not fixed, hence the pattern with " +" below.
    const QString tekst =
        pdftest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Katalog.File(pliki.first()), QStringLiteral("-")}).Out;
    EXPECT_TRUE(tekst.contains(u"Zestawienie łąk"_qs)) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Str. 1 z 1"_qs)) << tekst.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pozycja 12 +1500")).match(tekst).hasMatch()) << tekst.toStdString();
    // Checks the order of the lists on the page. A missing closing line gives index -1 and fails
    // here as well.
    EXPECT_TRUE(tekst.indexOf(u"Koniec wydruku"_qs) > tekst.indexOf(u"Pozycja 12"_qs)) << tekst.toStdString();
}

TEST_F(DrukarzWydruk, GifPagesHoldTheSameReport)
{
    Urzadzenie.SetRodzajDrukowania(rdGIF);
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Drukuj();
    const QStringList pliki = QDir(Katalog.Path()).entryList({QStringLiteral("*.GIF")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    // The converted page is written beside the executable and not into the temporary folder, so it
    // can still be looked at after the test.
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DrukarzRaport.png"));
    // The script turns the page to grey, counts the pixels darker than 128 and saves a PNG. It
    // prints a word and then the count, so the check below reads the last part after a space.
    const auto run = pdftest::RunTool(vhtest::SystemPython(),
                                      {QStringLiteral("-c"),
                                       QStringLiteral("import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('L')\n"
                                                      "print(im.format if hasattr(im,'format') else '', sum(1 for p in im.getdata() if p < 128))\n"
                                                      "im.save(sys.argv[2])"),
                                       Katalog.File(pliki.first()), png});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_GT(run.Out.trimmed().section(u' ', -1).toInt(), 1000) << "text and frames are drawn";
    EXPECT_TRUE(QFile::exists(png));
}

TEST_F(DrukarzWydruk, RunsWithoutAFolderOrAProducerStopAfterTheirMessage)
{
    // Only the report's own folder setting is emptied; the device still has its folder, and the
    // run stops all the same.
    Drukarz.Ustaw.KatalogPlikow.clear();
    Drukarz.Poz.AddTekst(QStringLiteral("x"), QString());
    EXPECT_THROW(Drukarz.Drukuj(), EAbort);
    EXPECT_TRUE(Drukarz.Poz.JestPusty()) << "the end steps ran";
    Drukarz.Ustaw.KatalogPlikow = Katalog.Path();
    // No OnArkusz handler is bound, and no Dbf handler for the kind after it, so there is nothing
    // to produce the data. Both runs stop for that reason although the description is already
    // empty.
    Urzadzenie.SetRodzajDrukowania(rdArkusz);
    EXPECT_THROW(Drukarz.Drukuj(), EAbort);
    Urzadzenie.SetRodzajDrukowania(rdDoDbf);
    EXPECT_THROW(Drukarz.Drukuj(), EAbort);
    // Each stopped run adds exactly one message, in the order of the runs.
    EXPECT_EQ(Komunikaty.Shown, QStringList({u"Nie podałeś katalogu do którego zapisać plik wynikowy."_qs,
                                             u"Nie przewidziano tego wydruku do arkusza kalkulacyjnego"_qs,
                                             u"Nie przewidziano tego wydruku do pliku Dbf"_qs}));
    EXPECT_TRUE(QDir(Katalog.Path()).entryList(QDir::Files).isEmpty()) << "a run that stops leaves no file";
}

TEST_F(DrukarzWydruk, WindowsFoldersOfResults)
{
    // "C:\\Temp" is the user's own folder of the temporary folder, named for the user.
    const QString wydruki = QDir(QDir::tempPath()).filePath(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name) + u"/Wydruki"_qs);
    // The drive path is recognised in either letter case and with or without a closing backslash,
    // and both spellings give the same folder. Absolute Unix paths and plain names pass unchanged.
    EXPECT_EQ(TDrukarz::KatalogWynikowy(u"C:\\Temp\\Wydruki"_qs), wydruki);
    EXPECT_EQ(TDrukarz::KatalogWynikowy(u"c:\\temp\\wydruki\\"_qs), wydruki);
    EXPECT_EQ(TDrukarz::KatalogWynikowy(u"/srv/wydruki"_qs), u"/srv/wydruki"_qs);
    EXPECT_EQ(TDrukarz::KatalogWynikowy(u"job"_qs), u"job"_qs);
    // A relative path only has its backslashes turned into slashes, and the closing one stays. A
    // folder on another drive has no counterpart here and is refused with an exception.
    EXPECT_EQ(TDrukarz::KatalogWynikowy(u"wydruki\\pdf\\"_qs), u"wydruki/pdf/"_qs);
    EXPECT_THROW(TDrukarz::KatalogWynikowy(u"D:\\Dane"_qs), Exception);
}

// The text file goes to the port named by the system command setting, byte for byte, with no batch file.
TEST_F(DrukarzWydruk, ATextFileIsSentToItsPortWithoutAShell)
{
    // A pseudo-terminal plays the port: the run writes to the slave by its name and the test reads
    // the master. Passing nullptr leaves the default terminal settings, whose output processing
    // can turn a line feed into carriage return and line feed; the comparison below would show
    // that.
    int master = -1;
    int slave = -1;
    char nazwa[256] = {};
    ASSERT_EQ(openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    Drukarz.Ustaw.DrukowacPoleceniemSystemowym = true;
    Drukarz.Ustaw.PolecenieSystemowe = QString::fromLocal8Bit(nazwa);
    // One short line is enough, and it should stay short: nobody reads the master while Drukuj
    // writes, so a report larger than the terminal's buffer could block the run.
    Drukarz.Poz.AddTekst(QStringLiteral("Port"), QString());
    Drukarz.Drukuj();
    const QByteArray plik = Plik(QStringLiteral("*.txt"));
    QByteArray odebrane;
    // Without O_NONBLOCK the last read would wait for ever, since the slave is still open here.
    // Now it returns -1 once the buffer is empty, which ends the loop.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char bufor[4096];
    for (ssize_t n; (n = read(master, bufor, sizeof bufor)) > 0;)
        odebrane.append(bufor, n);
    close(master);
    close(slave);
    EXPECT_FALSE(plik.isEmpty());
    EXPECT_EQ(odebrane, plik);

    // A shell would take the part after the ampersand as a second command. The run takes the
    // setting as the name of a port, finds none and throws.
    Drukarz.Ustaw.PolecenieSystemowe = QStringLiteral("\\\\serwer\\drukarka & del *");
    Drukarz.Poz.AddTekst(QStringLiteral("Port"), QString());
    EXPECT_THROW(Drukarz.Drukuj(), Exception);
}

// The mail step receives the report's file when the run made it, and nothing when the run failed.
TEST_F(DrukarzWydruk, AFailedEmailRunMailsNothing)
{
    QList<TMailWydrukow> wyslane;
    // The hook is global and the replacement writes to a local list, so the earlier hook has to be
    // put back before this test ends.
    const TWyslijMailWydrukow poprzedni = WyslijMailWydrukowHook;
    WyslijMailWydrukowHook = [&wyslane](const TMailWydrukow& mail) { wyslane << mail; };
    Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    OpiszRaport(Drukarz, Rekord);
    // The attachment is a GIF although the text kind is chosen: the e-mail run uses the kind from
    // RodzajPlikuEmail, rdGIF by default, and then restores the chosen one. The subject is the
    // title set by OpiszRaport.
    Drukarz.Email(QStringLiteral("biuro@example.com"), QStringLiteral("Biuro"), false);
    ASSERT_EQ(wyslane.size(), 1);
    EXPECT_EQ(wyslane[0].Zalaczniki.size(), 1);
    EXPECT_TRUE(wyslane[0].Zalaczniki[0].endsWith(u".GIF"_qs, Qt::CaseInsensitive)) << wyslane[0].Zalaczniki.join(u' ').toStdString();
    EXPECT_EQ(wyslane[0].Temat, u"Próba"_qs);
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdDoPlikuTxt) << "the kind comes back";

    // An item 300 mm high does not fit on a page, so this run stops during paging, after a
    // description that begins with an ordinary line.
    const int nr = Drukarz.RejestrujBMP(QImage(), TPrintLength(10), TPrintLength(300));
    Drukarz.Poz.AddTekst(QStringLiteral("przed"), QString());
    Drukarz.Poz.NastepnaLinia();
    Drukarz.Poz.AddBMP(nr, QString());
    Drukarz.Poz.NastepnaLinia();
    EXPECT_THROW(Drukarz.Email(QStringLiteral("biuro@example.com"), QString(), false), EAbort);
    EXPECT_EQ(wyslane.size(), 1) << "nothing of the failed run is mailed";
    // The list of files waiting for mail must be empty too, or a later mail could carry files of
    // the failed run.
    EXPECT_TRUE(Urzadzenie.ListMailFile().isEmpty());
    WyslijMailWydrukowHook = poprzedni;
}

TEST_F(DrukarzWydruk, SigningAFileThatFailsKeepsTheKind)
{
    Urzadzenie.SetRodzajDrukowania(rdGIF);
    Drukarz.Ustaw.PodpiszDokPDF = true;
    Drukarz.Ustaw.PodpisCertZPlik = true;
    // Neither the certificate nor the document exists in the temporary folder, so signing has to
    // fail.
    Drukarz.Ustaw.PodpisCertZPlikPath = Katalog.File(QStringLiteral("brak.p12"));
    EXPECT_THROW(Drukarz.PodpiszDokPDFZew(Katalog.File(QStringLiteral("dok.pdf"))), Exception);
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdGIF);
    // The certificate is examined only for the PDF kind: with GIF the check passes despite the
    // missing file, with PDF it returns false and does not throw.
    EXPECT_TRUE(Drukarz.SprawdzCertyfikatPodpis()) << "not the PDF kind";
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    EXPECT_FALSE(Drukarz.SprawdzCertyfikatPodpis());
}

// Rows of the first line of text on a page: the first band of rows holding dark pixels.
int WysokoscPierwszejLinii(const QImage& strona)
{
    const QImage szary = strona.convertToFormat(QImage::Format_Grayscale8);
    // -1 means that no dark row has been met yet; later it holds the first row of the band.
    int od = -1;
    for (int y = 0; y < szary.height(); ++y) {
        bool ciemny = false;
        for (int x = 0; x < szary.width() && !ciemny; ++x)
            ciemny = qGray(szary.pixel(x, y)) < 128;
        if (ciemny && od < 0)
            od = y;
        // The first light row after the band ends the search. With dark rows 10 to 21 it is row
        // 22, and the result is 22 - 10 = 12.
        if (!ciemny && od >= 0)
            return y - od;
    }
    // A band that reaches the last row is closed by the image's edge. A blank image gives 0, and
    // so does a null one, such as a file that failed to load.
    return od < 0 ? 0 : szary.height() - od;
}

// The same report in the preview window: the page is drawn with the text of the GIF page at the same
// resolution, the zoom the user leaves is kept, the kind comes back; the data-file kinds have no preview.
TEST_F(DrukarzWydruk, ThePreviewShowsTheSameReport)
{
    Urzadzenie.SetRodzajDrukowania(rdGIF);
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Drukuj();
    const QStringList gify = QDir(Katalog.Path()).entryList({QStringLiteral("*.GIF")}, QDir::Files);
    ASSERT_EQ(gify.size(), 1);
    const QString png = Katalog.File(QStringLiteral("gif.png"));
    const auto run = pdftest::RunTool(vhtest::SystemPython(),
                                      {QStringLiteral("-c"), QStringLiteral("import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2])"),
                                       Katalog.File(gify.first()), png});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const int wysokoscGif = WysokoscPierwszejLinii(QImage(png));
    // Guards the reference value: a page that was not loaded or is blank would give 0, and the
    // later comparison would mean nothing.
    ASSERT_GT(wysokoscGif, 5);

    Urzadzenie.SetRodzajDrukowania(rdPDF);
    // The GIF run has cleared the description, so the same report is described again for the
    // preview.
    OpiszRaport(Drukarz, Rekord);
    int ciemne = 0;
    int wysokosc = 0;
    // Podglad does not return while its window is open, so the timer is set beforehand and fires
    // inside the window's event loop. The callback has to close the window, or the test would
    // hang; it may use local variables by reference because Podglad is still on the stack.
    QTimer::singleShot(0, [&] {
        TEkranForm* okno = Urzadzenie.FormaPodglad;
        ASSERT_NE(okno, nullptr);
        okno->resize(900, 1100);
        // Lets the window handle its new size before it is grabbed.
        QCoreApplication::processEvents();
        const QImage obraz = okno->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (qGray(obraz.pixel(x, y)) < 100)
                    ++ciemne;
        obraz.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DrukarzPodglad.png")));
        // Only the paint box of the page is measured, as the whole window would bring in its
        // toolbar. It is done before the scale changes, because at 150 the text would be larger.
        wysokosc = WysokoscPierwszejLinii(okno->GetStr(1, 1)->PaintBox()->grab().toImage());
        okno->UstawSkale(150, false);
        okno->close();
    });
    Drukarz.Podglad();
    EXPECT_GT(ciemne, 1000);
    EXPECT_NEAR(wysokosc, wysokoscGif, 2) << "the preview's text has the size of the printed text";
    EXPECT_EQ(Drukarz.Ustaw.SkalaPodgladu, 150);
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdPDF);

    // The refusal is a message only: Podglad returns without an exception and opens no window, so
    // no timer is needed to close one.
    Urzadzenie.SetRodzajDrukowania(rdArkusz);
    Drukarz.Podglad();
    EXPECT_EQ(Komunikaty.Shown.last(), u"Dla wydruków \"Do pliku DBF (DBASE)\" lub \"Do arkusza kalkulacyjnego\" opcja \"Podgląd\" jest niedostępna."_qs);
}

// On the text preview a text stands on the bottom of its text line in every font size: its descent ends there.
TEST_F(DrukarzWydruk, TheTextPreviewSetsTextsOnTheBottomOfTheirLine)
{
    Urzadzenie.SetRodzajDrukowania(rdNaEkranTxt);
    // The first round uses the ordinary font, the second the small one set by Zag5. Each round
    // describes its line anew, since closing the preview ends the run and clears the lists.
    for (const bool najgestszy : {false, true}) {
        if (najgestszy)
            Drukarz.Poz.Zag5();
        Drukarz.Poz.AddTekst(QStringLiteral("HHHH"), QString());
        Drukarz.Poz.NastepnaLinia();
        QImage strona;
        QFont font;
        double spodLinii = 0;
        QTimer::singleShot(0, [&] {
            TEkranForm* okno = Urzadzenie.FormaPodglad;
            ASSERT_NE(okno, nullptr);
            // The page as the window paints it, on a canvas of the window's resolution.
            const double naMm = okno->PikseleNaMM();
            strona = QImage(800, 300, QImage::Format_RGB32);
            strona.fill(Qt::white);
            // Qt derives font sizes in pixels from the image's resolution, so it has to match the
            // window's. It is given in dots per metre, that is pixels per millimetre times 1000:
            // 3.78 becomes 3780.
            strona.setDotsPerMeterX(int(std::lround(naMm * 1000)));
            strona.setDotsPerMeterY(int(std::lround(naMm * 1000)));
            QPainter malarz(&strona);
            Drukarz.DrukujStrone(1, 1, &malarz);
            // The font is read after the page is drawn, when the painter still holds the one used
            // for the text, and before the painter ends.
            font = malarz.font();
            // Detaches the painter from the device, because it is a local object that is gone when
            // this callback returns, while the device goes on being used.
            Urzadzenie.SetCanvasDoDrukowania(nullptr);
            malarz.end();
            // The line must be read while the preview is open, since the end of the run clears
            // Kolumny.
            const TDanLin& linia = *Drukarz.Poz.Kolumny.at(0).at(0).Lin;
            // The bottom of the line in pixels: top margin, line height and the device's vertical
            // offset are added in millimetres and then multiplied by the pixels per millimetre.
            spodLinii = (TPrintLength(Urzadzenie.Papier.MarginesGornyMM) + linia.WysLin + Urzadzenie.OffsetY).ToDouble() * naMm;
            okno->close();
        });
        Drukarz.Podglad();
        // The lowest row with ink; the small font's strokes are light grey.
        int dolTuszu = -1;
        // Rows are visited from top to bottom, so the last assignment wins and leaves the lowest
        // row with ink.
        for (int y = 0; y < strona.height(); ++y)
            for (int x = 0; x < strona.width(); ++x)
                if (qGray(strona.pixel(x, y)) < 200)
                    dolTuszu = y;
        ASSERT_GE(dolTuszu, 0);
        // "H" ends on its base line, one descent above the line's bottom.
        EXPECT_NEAR(dolTuszu + 1, spodLinii - QFontMetricsF(font, &strona).descent(), 1.0) << "font size " << font.pointSizeF();
    }
}

// The screen kind prints on the graphic printer and stays there.
TEST_F(DrukarzWydruk, PrintingTheScreenKindPrintsOnTheGraphicPrinter)
{
    VH_CUPS_PDF_PRINTER();
    Urzadzenie.SetPrinterIndex(Urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    Urzadzenie.SetRodzajDrukowania(rdNaEkran);
    OpiszRaport(Drukarz, Rekord);
    // The process id makes the title unique, so the output of another test run is not mistaken for
    // this one.
    const QString tytul = QStringLiteral("Ekran%1").arg(QCoreApplication::applicationPid());
    // Set after OpiszRaport, which would otherwise overwrite it with its own title.
    Drukarz.SetTytul(tytul);
    // The outputs present before the run are noted first, so that the wait below can tell the new
    // one from them.
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    Drukarz.Drukuj();
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdGraficzny);
    const QString tekst = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, tytul);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pozycja 12 +1500")).match(tekst).hasMatch()) << tekst.toStdString();
}

// All pages printed from the open preview go to the device of its kind; the preview keeps its screen kind.
TEST_F(DrukarzWydruk, ThePreviewPrintsItsPagesOnTheDeviceOfItsKind)
{
    VH_CUPS_PDF_PRINTER();
    Urzadzenie.SetPrinterIndex(Urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    Urzadzenie.SetRodzajDrukowania(rdGraficzny);
    OpiszRaport(Drukarz, Rekord);
    const QString tytul = QStringLiteral("ZPodgladu%1").arg(QCoreApplication::applicationPid());
    Drukarz.SetTytul(tytul);
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    // Both variables start with the value opposite to the expected one, so the checks also fail if
    // the callback never reaches the assignments.
    TRodzajDrukowania wPodgladzie = rdGraficzny;
    TRodzajDrukowania wybrany = rdNaEkran;
    QTimer::singleShot(0, [&] {
        TEkranForm* okno = Urzadzenie.FormaPodglad;
        ASSERT_NE(okno, nullptr);
        QAction* drukuj = okno->findChild<QAction*>(QStringLiteral("A_PrintAll"));
        ASSERT_NE(drukuj, nullptr);
        drukuj->trigger();
        // Two different things are read here: the kind of the output in use, which is the screen
        // while the preview is open, and the kind the user has chosen.
        wPodgladzie = Urzadzenie.Wyjscie().Rodzaj();
        wybrany = Urzadzenie.RodzajDrukowania();
        okno->close();
    });
    Drukarz.Podglad();
    EXPECT_EQ(wPodgladzie, rdNaEkran);
    EXPECT_EQ(wybrany, rdGraficzny) << "the preview leaves the chosen kind as it is";
    EXPECT_TRUE(Drukarz.WasPrintedOnPodglad());
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdGraficzny);
    const QString tekst = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, tytul);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pozycja 12 +1500")).match(tekst).hasMatch()) << tekst.toStdString();
}

// The preview offers the mail of a line report as far as it offers printing.
TEST_F(DrukarzWydruk, ThePreviewOffersItsMailAsFarAsPrinting)
{
    for (const bool drukowanie : {true, false}) {
        SCOPED_TRACE(drukowanie);
        Drukarz.EnablePrintOnFormaPodglad = drukowanie;
        OpiszRaport(Drukarz, Rekord);
        // Starting from the opposite value makes both checks fail if the callback did not run.
        bool drukuj = !drukowanie;
        bool wyslij = !drukowanie;
        QTimer::singleShot(0, [&] {
            TEkranForm* okno = Urzadzenie.FormaPodglad;
            drukuj = okno->Akcja(QStringLiteral("A_PrintAll"))->isEnabled();
            wyslij = okno->Akcja(QStringLiteral("A_PrintPdfSendEmail"))->isEnabled();
            okno->close();
        });
        Drukarz.Podglad();
        EXPECT_EQ(drukuj, drukowanie);
        EXPECT_EQ(wyslij, drukowanie);
    }
}

// The end of a run clears the per-run bindings and flags; the norm handler and the sheet producer stay.
TEST_F(DrukarzWydruk, TheEndOfARunClearsItsBindings)
{
    OpiszRaport(Drukarz, Rekord);
    // The empty handlers only have to make the bindings non-empty, so that the checks below can
    // see which of them the run removed.
    Drukarz.OnDbfNag = [](TDrukarz&) {};
    Drukarz.OnDbfPoz = [](TDrukarz&) {};
    Drukarz.OnArkusz = [](TDrukarz&) {};
    Drukarz.Ustaw.NieUstawZag = Drukarz.Ustaw.NieUstawsizeTabelki = Drukarz.Ustaw.NieZmieniajOrient = true;
    Drukarz.NazwaPlikuJestUnikalna = true;
    Drukarz.Drukuj();
    EXPECT_FALSE(Drukarz.OnDbfNag || Drukarz.OnDbfPoz || Drukarz.FonZdarzeniePoz);
    EXPECT_TRUE(Drukarz.OnArkusz && Drukarz.FonZdarzenieNorm);
    EXPECT_FALSE(Drukarz.Ustaw.NieUstawZag || Drukarz.Ustaw.NieUstawsizeTabelki || Drukarz.Ustaw.NieZmieniajOrient);
    EXPECT_FALSE(Drukarz.NazwaPlikuJestUnikalna);
    // For the lists NadStr and PodStr the end state of this flag is true, and for Poz it is false.
    EXPECT_TRUE(Drukarz.NadStr.DrukowacWKazdejKolumnie && Drukarz.PodStr.DrukowacWKazdejKolumnie);
    EXPECT_FALSE(Drukarz.Poz.DrukowacWKazdejKolumnie);
}

bool KursorCzekania()
{
    // overrideCursor returns null when no cursor is set, and that counts as no wait cursor.
    const QCursor* kursor = QGuiApplication::overrideCursor();
    return kursor && kursor->shape() == Qt::WaitCursor;
}

// The wait cursor shows while a print, e-mail or preview run prepares and pages the report, and ends
// with the run, also a failed one; the open preview window is the user's and shows none.
TEST_F(DrukarzWydruk, TheWaitCursorShowsWhileARunWorks)
{
    const TWyslijMailWydrukow poprzedni = WyslijMailWydrukowHook;
    WyslijMailWydrukowHook = [](const TMailWydrukow&) {};
    bool wPodziale = false;
    // Called when a run has divided the report into pages, so the cursor is sampled in the middle
    // of the work. Unlike the bindings cleared at the end of a run, it stays for all the runs
    // below.
    Drukarz.FPoPodzialeNaStrony = [&] { wPodziale = KursorCzekania(); };
    // Starts as true, so that the final check proves the cursor was really sampled in the open
    // window.
    bool wOknie = true;
    // The three ways to start a run, put through the same checks. The preview needs its own timer,
    // set each time, to sample the cursor and close the window.
    const std::function<void()> przebiegi[] = {
        [&] { Drukarz.Drukuj(); },
        [&] { Drukarz.Email(QStringLiteral("biuro@example.com"), QString(), false); },
        [&] {
            QTimer::singleShot(0, [&] {
                wOknie = KursorCzekania();
                Urzadzenie.FormaPodglad->close();
            });
            Drukarz.Podglad();
        },
    };
    for (int i = 0; i < int(std::size(przebiegi)); ++i) {
        SCOPED_TRACE(i);
        // Reset for each run, or the result of an earlier one would hide a callback that was not
        // called.
        wPodziale = false;
        OpiszRaport(Drukarz, Rekord);
        przebiegi[i]();
        EXPECT_TRUE(wPodziale);
        EXPECT_FALSE(KursorCzekania());
    }
    EXPECT_FALSE(wOknie);

    // The item 300 mm high makes this run fail during paging, at a time when the cursor is already
    // set.
    Drukarz.Poz.AddBMP(Drukarz.RejestrujBMP(QImage(), TPrintLength(10), TPrintLength(300)), QString());
    Drukarz.Poz.NastepnaLinia();
    EXPECT_THROW(Drukarz.Drukuj(), EAbort);
    EXPECT_FALSE(KursorCzekania());
    WyslijMailWydrukowHook = poprzedni;
}

// Without the right to mail printouts neither an e-mail run nor the open preview mails anything, and
// nothing is said; a file kept without sending asks for no right.
TEST_F(DrukarzWydruk, WithoutTheRightToMailNothingIsMailed)
{
    // Refuses the right and counts how often it was asked, which shows both that a run asks and
    // that it does not.
    struct TBezPrawa : TDrukJestPrawo {
        int Pytania = 0;
        bool JestPrawoEmail() override
        {
            ++Pytania;
            return false;
        }
    };
    // Saves the two global hooks when created and puts them back in its destructor, on every way
    // out of the test. It must therefore be created before the hooks are replaced below.
    struct TPrzywroc {
        TDrukJestPrawo* Prawo = DrukJestPrawo;
        TWyslijMailWydrukow Hook = WyslijMailWydrukowHook;
        ~TPrzywroc()
        {
            DrukJestPrawo = Prawo;
            WyslijMailWydrukowHook = Hook;
        }
    } przywroc;
    TBezPrawa bezPrawa;
    DrukJestPrawo = &bezPrawa;
    int wyslane = 0;
    WyslijMailWydrukowHook = [&](const TMailWydrukow&) { ++wyslane; };
    // Gives the preview's mail an address, so that the refused right is the only thing left to
    // stop it.
    Drukarz.onEmail = [](QString& adres, QString&, QString&) { adres = QStringLiteral("biuro@example.com"); };

    OpiszRaport(Drukarz, Rekord);
    Drukarz.Email(QStringLiteral("biuro@example.com"), QString(), false);
    QTimer::singleShot(0, [&] {
        Urzadzenie.FormaPodglad->Akcja(QStringLiteral("A_PrintPdfSendEmail"))->trigger();
        Urzadzenie.FormaPodglad->close();
    });
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Podglad();
    // One question comes from the e-mail run and one from the preview's mail action.
    EXPECT_EQ(bezPrawa.Pytania, 2);
    EXPECT_EQ(wyslane, 0);
    EXPECT_TRUE(Urzadzenie.ListMailFile().isEmpty());
    EXPECT_TRUE(Komunikaty.Shown.isEmpty()) << Komunikaty.Shown.join(u'|').toStdString();

    // From here on the file is only kept. The counter stays at 2, so the right was not asked for a
    // third time, and the empty address is accepted.
    Urzadzenie.SetZapiszPlikBezWysylania(true);
    OpiszRaport(Drukarz, Rekord);
    Drukarz.Email(QString(), QString(), false);
    EXPECT_EQ(bezPrawa.Pytania, 2);
    EXPECT_EQ(wyslane, 0);
}

TEST(DrukarzDomyslne, APrinterWithoutStoredSettingsHasTheDefaults)
{
    TAllPrinter urzadzenie;
    // A kind other than the default is set first, to show that constructing TDrukarz puts the
    // device back to rdGraficzny.
    urzadzenie.SetRodzajDrukowania(rdPDF);
    const TDrukarz drukarz(&urzadzenie);
    EXPECT_EQ(urzadzenie.RodzajDrukowania(), rdGraficzny);
    const TUstaw& u = drukarz.Ustaw;
    EXPECT_EQ(u.FontName, u"Times New Roman"_qs);
    EXPECT_EQ(u.FontSize, 12);
    EXPECT_EQ(u.Zag, 0);
    EXPECT_EQ(u.NrUstawienStrTxt, 0);
    EXPECT_TRUE(u.OrientPion);
    // The default is a Windows path; KatalogWynikowy turns it into the user's folder under the
    // temporary folder.
    EXPECT_EQ(u.KatalogPlikow, u"C:\\Temp\\Wydruki"_qs);
    EXPECT_EQ(u.RodzajPlikuEmail, rdGIF);
    EXPECT_EQ(u.SkalaPodgladu, 100);
}

TEST(DrukarzDomyslne, LandscapeOnlyOnTheDrawnKinds)
{
    TAllPrinter urzadzenie;
    TDrukarz drukarz(&urzadzenie);
    EXPECT_FALSE(drukarz.JestPoziomo());
    drukarz.Ustaw.OrientPion = false;
    EXPECT_TRUE(drukarz.JestPoziomo());
    // OrientPion is still false here, so the result follows from the text kind alone: the setting
    // is kept but has no effect.
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    EXPECT_FALSE(drukarz.JestPoziomo());
}

TEST_F(DrukarzWydruk, ALineTallerThanThePageStopsTheRun)
{
    // An empty image is enough, because the layout goes by the size given on registration: 300 mm
    // against a page of 280 mm.
    const int nr = Drukarz.RejestrujBMP(QImage(), TPrintLength(10), TPrintLength(300));
    Drukarz.Poz.AddBMP(nr, QString());
    Drukarz.Poz.NastepnaLinia();
    EXPECT_THROW(Drukarz.Drukuj(), EAbort);
    EXPECT_EQ(Komunikaty.Shown, QStringList(u"Jedna linia jest wyższa od całej strony"_qs));
}

TEST_F(DrukarzWydruk, BelowATallDocumentHeaderWhatFitsAPageWaitsForTheNextOne)
{
    // Adds one line of a chosen height, made by an empty image registered with that height, so the
    // paging can be worked out without fonts.
    auto linia = [&](TopisDruk& l, double wys) {
        const int nr = Drukarz.RejestrujBMP(QImage(), TPrintLength(10), Mm(wys));
        l.AddBMP(nr, QString());
        l.NastepnaLinia();
    };
    // The header leaves about 80 mm of the first page.
    linia(Drukarz.NagDok, 200);
    // A line of 100 mm does not fit into the 80 mm left, so it moves to page 2, and the second
    // brings that page to 200 mm. The block of 3 * 30 = 90 mm would make 290 mm of 280, so it goes
    // to page 3 as a whole.
    linia(Drukarz.Poz, 100);
    linia(Drukarz.Poz, 100);
    Drukarz.Poz.NieLamacNaStrOn();
    for (int i = 0; i < 3; ++i)
        linia(Drukarz.Poz, 30);
    Drukarz.Poz.NieLamacNaStrOff();
    // The two steps of a run are called by hand and in this order: the descriptions are completed
    // first, then divided. Without Drukuj nothing is cleared afterwards, and the page numbers can
    // be read from the lines.
    Drukarz.DokonczOpisy();
    Drukarz.PodzielNaStrony();
    QList<int> strony;
    for (const TLiniaKolumny& l : Drukarz.Poz.Kolumny.front())
        strony << l.Lin->NrStrony;
    EXPECT_EQ(strony.mid(0, 5), QList<int>({2, 2, 3, 3, 3})) << "no refusal of a line that fits a page, no split of a block";
    EXPECT_TRUE(Komunikaty.Shown.isEmpty());
}

TEST_F(DrukarzWydruk, BlocksAndPageBreaksStartTheNextPage)
{
    auto linia = [&](TopisDruk& l, double wys) {
        const int nr = Drukarz.RejestrujBMP(QImage(), TPrintLength(10), Mm(wys));
        l.AddBMP(nr, QString());
        l.NastepnaLinia();
    };
    linia(Drukarz.Poz, 268);
    Drukarz.Poz.NieLamacNaStrOn();
    linia(Drukarz.Poz, 5);
    linia(Drukarz.Poz, 5);
    // The mark is placed ahead of the next line, which therefore still belongs to the block. That
    // makes 5 + 5 + 5 = 15 mm, more than the 12 mm left after 268; two lines of 10 mm would have
    // stayed on page 1.
    Drukarz.Poz.NieLamacNaStrOff();
    linia(Drukarz.Poz, 5);
    // The break stands on the line added next and works after it: that line stays on page 2 and
    // the one following starts page 3.
    Drukarz.Poz.AddTekst(S + u'+', QString());
    linia(Drukarz.Poz, 5);
    linia(Drukarz.Poz, 5);
    Drukarz.DokonczOpisy();
    Drukarz.PodzielNaStrony();
    QList<int> strony;
    for (const TLiniaKolumny& l : Drukarz.Poz.Kolumny.front())
        strony << l.Lin->NrStrony;
    EXPECT_EQ(strony, QList<int>({1, 2, 2, 2, 2, 3})) << "a block of 15 mm with 12 mm left, then a page break";
    EXPECT_EQ(Drukarz.FiloscStron, 3);
}

TEST_F(DrukarzWydruk, TheDocumentFooterMayAddAPageAndContinuousPaperFitsTheReport)
{
    auto linia = [&](TopisDruk& l, double wys) {
        const int nr = Drukarz.RejestrujBMP(QImage(), TPrintLength(10), Mm(wys));
        l.AddBMP(nr, QString());
        l.NastepnaLinia();
    };
    // The lines take 278 mm and fit on one page, but with the footer's 5 mm it would be 283 of
    // 280. The last line moves to page 2 with the footer, so the footer does not stand there
    // alone.
    linia(Drukarz.Poz, 270);
    linia(Drukarz.Poz, 8);
    linia(Drukarz.StoDok, 5);
    Drukarz.DokonczOpisy();
    Drukarz.PodzielNaStrony();
    EXPECT_EQ(Drukarz.FiloscStron, 2);
    EXPECT_EQ(Drukarz.Poz.Kolumny.front().last().Lin->NrStrony, 2);

    // A line without height at the end takes the keep block before it along.
    for (TopisDruk* l : Drukarz.Listy())
        l->Wyczysc();
    // Here 270 + 3 + 3 mm and the footer's 5 make 281 mm, one too many. Moving only the last line,
    // which has no height, would bring the footer no text, so the lines of 3 mm before it go
    // along, both of them because the block keeps them together.
    linia(Drukarz.Poz, 270);
    Drukarz.Poz.NieLamacNaStrOn();
    linia(Drukarz.Poz, 3);
    Drukarz.Poz.NieLamacNaStrOff();
    linia(Drukarz.Poz, 3);
    Drukarz.Poz.Zag1();
    Drukarz.Poz.NastepnaLinia();
    linia(Drukarz.StoDok, 5);
    Drukarz.DokonczOpisy();
    Drukarz.PodzielNaStrony();
    QList<int> strony;
    for (const TLiniaKolumny& l : Drukarz.Poz.Kolumny.front())
        strony << l.Lin->NrStrony;
    EXPECT_EQ(strony, QList<int>({1, 2, 2, 2}));

    for (TopisDruk* l : Drukarz.Listy())
        l->Wyczysc();
    // With this setting the page grows with the report: 270.4 + 100 + 5 = 375.4 mm of lines, which
    // would need two pages of 280 mm, give a single page of 380 mm.
    Drukarz.Ustaw.NrUstawienStrTxt = 5;
    linia(Drukarz.Poz, 270.4);
    linia(Drukarz.Poz, 100);
    linia(Drukarz.StoDok, 5);
    Drukarz.DokonczOpisy();
    Drukarz.PodzielNaStrony();
    EXPECT_EQ(Drukarz.FiloscStron, 1);
    EXPECT_EQ(Urzadzenie.Papier.WysokoscMargMM, TPrintLength(380));
}

} // namespace
