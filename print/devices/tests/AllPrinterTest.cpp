/*
 * Runs TAllPrinter through print jobs on its kinds of output, from text, sheet, DBF, PDF, RTF and
 * GIF files to the screen, a port and CUPS queues, and judges them by what comes out, often with
 * an outside reader. The usual path is to choose the kind, prepare the printer data, call
 * BeginDoc, write or draw, and call EndDoc, which finishes the file and announces it. The fixture
 * swaps the message window for TOdpowiedzi, so questions get queued answers and texts can be
 * compared. Environment variables, hooks and the CUPS server belong to the process and must not
 * leak into the next test.
 */
#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Finally.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/PodgladDrukarki.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/printer/PrinterPort.h"
#include "print/devices/printer/TekstOSzerokosci.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "platform/desktop/DesktopLauncher.h"
#include "print/devices/tests/OdbiorGniazda.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/devices/tests/SmtpHookWydrukow.h"
#include "print/devices/tests/TestCertificates.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTcpServer>
#include <QTextDocumentFragment>

#include <cmath>
#include <cups/cups.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using pdftest::RunTool;

TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

// A printer writing its files into a folder of the test, announcing nothing unless asked.
struct TPlikowa {
    // Declared before the printer, so it is destroyed after it: the folder still exists while the
    // printer shuts down.
    vhtest::TempDir Katalog;
    TAllPrinter Drukarka;
    explicit TPlikowa(TRodzajDrukowania rodzaj)
    {
        Drukarka.KatalogPlikow = Katalog.Path();
        Drukarka.SetRodzajDrukowania(rodzaj);
    }
};

// Answers the framework's questions one after another and keeps their texts.
class TOdpowiedzi : public ITKomunikatyForm {
public:
    // The queue and the texts are static because the registered factory makes a new TOdpowiedzi
    // for a question; state kept in the object would be gone by the next one.
    static QList<TKomButtonType>& Kolejka()
    {
        static QList<TKomButtonType> kolejka;
        return kolejka;
    }
    static QStringList& Teksty()
    {
        static QStringList teksty;
        return teksty;
    }
    // The button comes from the front of the queue, and an empty queue answers with the default
    // the caller offered. A test that queues nothing therefore behaves like a user who accepts the
    // default.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny, TKomRodzajOkna,
                          const QString&, const QString&, int, const TArrayKDodIkony&, int, const QString&) override
    {
        Teksty() << aKomunikat;
        return Kolejka().isEmpty() ? aDomyslny : Kolejka().takeFirst();
    }
    // The framework's second form of question feeds the same text list and takes from the same
    // queue, so a test need not know which form the printer uses.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny, const QString&,
                          const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int, int) override
    {
        Teksty() << aKomunikat;
        return Kolejka().isEmpty() ? aDomyslny : Kolejka().takeFirst();
    }
};

class AllPrinterTest : public ::testing::Test {
protected:
    // The lists outlive a test, so they are emptied before the replacement is registered;
    // otherwise a leftover answer would be given to the wrong question.
    AllPrinterTest()
    {
        TOdpowiedzi::Kolejka().clear();
        TOdpowiedzi::Teksty().clear();
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [] { return std::make_unique<TOdpowiedzi>(); });
    }
    ~AllPrinterTest() override { UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat")); }

    static QStringList& Komunikaty() { return TOdpowiedzi::Teksty(); }
};

// A file that is missing or cannot be opened gives an empty array, just as an empty file does. A
// test that must tell them apart has to check that the file exists.
QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(AllPrinterTest, DeviceUnitsRoundHalvesToEven)
{
    // Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5 gives
    // -2. The values 1.4999 and 1.5001 show that just exact halves are treated so.
    const struct {
        const char* Dlugosc;
        int Wynik;
    } przypadki[] = {{"2.5", 2}, {"3.5", 4}, {"0.5", 0}, {"-2.5", -2}, {"-3.5", -4}, {"1.4999", 1}, {"1.5001", 2}};
    for (const auto& p : przypadki)
        EXPECT_EQ(TAllPrinter::Zaokraglij(TPrintLength::FromDecimalText(QString::fromLatin1(p.Dlugosc))), p.Wynik) << p.Dlugosc;
}

TEST_F(AllPrinterTest, PolishLettersAreTranslatedForTheTextPrinter)
{
    const QString litery = QStringLiteral("ąĄćĆęĘśŚżŻźŹńŃłŁóÓ");
    const QByteArray ansi = CodePage::Encode(litery + QStringLiteral("xY1"), CodePage::Ansi);
    EXPECT_EQ(KodyDruk::TlumaczAnsi(ansi, TPolskieZnaki::Latin), CodePage::Encode(litery + QStringLiteral("xY1"), TCodePage::Cp852));
    // Mazovia's bytes are spelled out here, which checks the translation independently of
    // CodePage's own table. The last three, 78 59 31, are "xY1" passing unchanged.
    EXPECT_EQ(KodyDruk::TlumaczAnsi(ansi, TPolskieZnaki::Mazovia).toHex(' '),
              QByteArray("86 8f 8d 95 91 90 9e 98 a7 a1 a6 a0 a4 a5 92 9c a2 a3 78 59 31"));
    EXPECT_EQ(KodyDruk::TlumaczAnsi(ansi, TPolskieZnaki::BezPl), QByteArray("aAcCeEsSzZzZnNlLoOxY1"));
    // Code bytes keep their values, also those a code page would read as letters; the text around them,
    // every letter included, is translated.
    const QString kod = KodyDruk::ZnakiKodu(QByteArray("\x80\x9F\xB9\xF3\xD3"));
    // The code bytes are chosen to clash with letters: in Windows-1250 the bytes 9F, B9, F3 and D3
    // are ź, ą, ó and Ó. Placing them on both sides of the letters shows that neither neighbour
    // changes how the other is read.
    const struct {
        TPolskieZnaki Znaki;
        QByteArray Litery;
    } przypadki[] = {
        {TPolskieZnaki::Latin, CodePage::Encode(litery, TCodePage::Cp852)},
        {TPolskieZnaki::Mazovia, QByteArray::fromHex("868f8d9591909e98a7a1a6a0a4a5929ca2a3")},
        {TPolskieZnaki::BezPl, "aAcCeEsSzZzZnNlLoO"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(KodyDruk::Kody(kod + litery + kod, p.Znaki).toHex(' '),
                  (QByteArray("\x80\x9F\xB9\xF3\xD3") + p.Litery + "\x80\x9F\xB9\xF3\xD3").toHex(' '))
            << int(p.Znaki);
        // With false as the last argument the letters stay in Windows-1250 whatever the chosen
        // letter set, while the code bytes still come out as they are.
        EXPECT_EQ(KodyDruk::Kody(kod + litery, p.Znaki, false), QByteArray("\x80\x9F\xB9\xF3\xD3") + CodePage::Encode(litery, CodePage::Ansi))
            << int(p.Znaki);
    }
    // A character the code page lacks is one "?", a surrogate pair as well, also beside a code.
    const QString obce = QStringLiteral("€→") + QString::fromUcs4(U"\U0001F600") + kod.left(1) + QString::fromUcs4(U"\U0001F600") + u'x';
    // Traced in order: € is byte 80 in Windows-1250, the arrow and the first pair give one "?"
    // each, the code character gives its own 80, the second pair one "?", and x stays.
    EXPECT_EQ(KodyDruk::Kody(obce, TPolskieZnaki::Latin, false).toHex(' '), QByteArray("\x80??\x80?x").toHex(' '));
}

TEST_F(AllPrinterTest, PageGeometryFollowsTheKind)
{
    TAllPrinter drukarka;
    // 279.4 mm is 11 inches, hence 66 lines at six to the inch and 88 at eight; the line heights
    // are 25.4 / 6 = 4.2333 mm and 25.4 / 8 = 3.175 mm.
    drukarka.WysTekst = Mm(279.4);
    drukarka.SzerTekst = Mm(203.2);
    drukarka.Papier.MarginesLewyMM = 10;
    drukarka.Papier.MarginesPrawyMM = 5;
    for (const bool lpi8 : {false, true}) {
        drukarka.DrukLpi8 = lpi8;
        drukarka.SetRodzajDrukowania(rdDoPlikuTxt);
        drukarka.UstawPapier();
        EXPECT_EQ(drukarka.Papier.iloscLiniiTxt, lpi8 ? 88 : 66);
        EXPECT_EQ(drukarka.Papier.WysLiniiTxtMM, lpi8 ? Mm(3.175) : Mm(4.2333));
        EXPECT_EQ(drukarka.Papier.CalWysMM, Mm(289.4));
        EXPECT_EQ(drukarka.Papier.CalSzerMM, Mm(213.2));
        EXPECT_EQ(drukarka.Papier.MarLewyFiz, TPrintLength(5));
        // The width between the margins: 203.2 - 10 - 5 = 188.2. The whole sheet above is 10 mm
        // larger than the text area both ways, with a left offset of 5.
        EXPECT_EQ(drukarka.Papier.SzerokoscMargMM, Mm(188.2));
    }
    drukarka.SetRodzajDrukowania(rdGIF);
    drukarka.UstawPapier();
    // 96 pixels to the inch, 96 / 25.4 = 3.7795 to the millimetre. The height in pixels is cut
    // off, not rounded, so the expected value uses Trunc.
    EXPECT_EQ(drukarka.Papier.pktNaMmSzer, Mm(3.7795));
    EXPECT_EQ(drukarka.Papier.WysokoscPKT, int((drukarka.Papier.WysokoscMM * TPrintLength(96) / Mm(25.4)).Trunc()));
    EXPECT_EQ(drukarka.GifBitmap().width(), drukarka.Papier.SzerokoscPKT);

    drukarka.SetRodzajDrukowania(rdPDF);
    drukarka.UstawPapier();
    // A PDF counts 72 points to the inch, so a millimetre is 72 / 25.4 = 2.8346 points.
    EXPECT_EQ(drukarka.Papier.pktNaMmSzer, Mm(2.8346));
    EXPECT_EQ(drukarka.Papier.pktNaMmWys, Mm(2.8346));
    EXPECT_EQ(drukarka.Papier.CalWysPkt, TAllPrinter::Zaokraglij(drukarka.Papier.CalWysMM * Mm(2.8346)));
    drukarka.SetPodpisPDFSzerokosc(50);
    // 50 mm * 2.8346 = 141.73, rounded to 142. The setter takes millimetres and the getter answers
    // in points.
    EXPECT_EQ(drukarka.PodpisPDFSzerokosc(), 142);

    drukarka.SetRodzajDrukowania(rdRTF);
    drukarka.UstawPapier();
    EXPECT_EQ(drukarka.Papier.SzerokoscMM, TPrintLength(210));
    EXPECT_EQ(drukarka.Papier.WysokoscMM, TPrintLength(297));
    EXPECT_EQ(drukarka.Papier.SzerokoscPKT, 900);
    EXPECT_EQ(drukarka.Papier.WysokoscPKT, 1400);
}

TEST_F(AllPrinterTest, TheKindCannotChangeDuringAJob)
{
    TPlikowa t(rdDoPlikuTxt);
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    t.Drukarka.WysTekst = TPrintLength(100);
    t.Drukarka.BeginDoc();
    ASSERT_TRUE(t.Drukarka.Printing());
    // Choosing the kind already in use is no change and is accepted even while the job runs.
    EXPECT_NO_THROW(t.Drukarka.SetRodzajDrukowania(rdDoPlikuTxt));
    try {
        t.Drukarka.SetRodzajDrukowania(rdPDF);
        FAIL() << "the kind changed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie wolno zmieniać rodzaju drukowania podczas druku."));
    }
    EXPECT_EQ(t.Drukarka.RodzajDrukowania(), rdDoPlikuTxt);
    // A pass changes the output as well, so it is refused like SetRodzajDrukowania; the check
    // after it shows that the refusal left the job's output in place.
    EXPECT_THROW(TAllPrinter::TPrzebieg(t.Drukarka, rdPDF), Exception) << "no pass on another output during a job";
    EXPECT_EQ(t.Drukarka.Wyjscie().Rodzaj(), rdDoPlikuTxt);
    // This switch turns the check off, and the kind then changes in mid-job without an error.
    t.Drukarka.PominSprawdzanieIsPrinting = true;
    EXPECT_NO_THROW(t.Drukarka.SetRodzajDrukowania(rdArkusz));
    // The job began on the text file, so that kind is chosen again before EndDoc closes the job.
    t.Drukarka.SetRodzajDrukowania(rdDoPlikuTxt);
    t.Drukarka.EndDoc();
    EXPECT_FALSE(t.Drukarka.Printing());
}

// A pass works on an output of its own and drops it, with its devices, at its end; the chosen kind is
// left alone. Passes nest, and a pass on the kind already worked on takes that output.
TEST_F(AllPrinterTest, APassWorksOnItsOwnOutputAndLeavesTheChosenOne)
{
    TPlikowa t(rdPDF);
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    {
        // The chosen kind and the output worked on are two separate things during a pass:
        // RodzajDrukowania still says rdPDF while Wyjscie is the screen.
        const TAllPrinter::TPrzebieg ekran(t.Drukarka, rdNaEkran);
        EXPECT_EQ(t.Drukarka.RodzajDrukowania(), rdPDF);
        EXPECT_EQ(t.Drukarka.Wyjscie().Rodzaj(), rdNaEkran);
        t.Drukarka.BeginDoc();
        ASSERT_NE(t.Drukarka.Podglad(), nullptr);
        EXPECT_EQ(t.Drukarka.StronaPliku(), nullptr);
        {
            // The chosen kind is PDF too, but the output in use here is the screen's, so this pass
            // still gets a new one with its own exporter.
            const TAllPrinter::TPrzebieg plik(t.Drukarka, rdPDF);
            EXPECT_EQ(t.Drukarka.Podglad(), nullptr) << "the preview is the screen output's";
            t.Drukarka.BeginDoc();
            TExportToPdf* const pdf = t.Drukarka.ExportToPDF();
            ASSERT_NE(pdf, nullptr);
            {
                // Here the current output is already a PDF, so the pass borrows it. Its end must
                // leave the exporter alone, which the same pointer after the scope confirms.
                const TAllPrinter::TPrzebieg tenSam(t.Drukarka, rdPDF);
                EXPECT_EQ(t.Drukarka.ExportToPDF(), pdf);
            }
            EXPECT_EQ(t.Drukarka.ExportToPDF(), pdf);
            t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Przebieg"));
            t.Drukarka.EndDoc();
        }
        EXPECT_EQ(t.Drukarka.Wyjscie().Rodzaj(), rdNaEkran);
        EXPECT_NE(t.Drukarka.Podglad(), nullptr) << "the outer pass keeps its preview";
        // Ends the screen's job, which stayed open underneath while the PDF pass ran its own.
        t.Drukarka.EndDoc();
    }
    EXPECT_EQ(t.Drukarka.Wyjscie().Rodzaj(), rdPDF);
    EXPECT_EQ(t.Drukarka.Podglad(), nullptr);
    EXPECT_EQ(t.Drukarka.ExportToPDF(), nullptr);
    // The file was made by a pass whose output is gone, yet its name stays listed, because the
    // list is kept by the printer.
    ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
    EXPECT_GT(QFileInfo(t.Drukarka.PrintListFile().first()).size(), 0);
}

TEST_F(AllPrinterTest, TheTextFileGetsItsClosingCodesOnlyAtTheEnd)
{
    TPlikowa t(rdDoPlikuTxt);
    t.Drukarka.WysTekst = TPrintLength(100);
    t.Drukarka.KodySter.koniecstr = QStringLiteral("\f");
    t.Drukarka.KodySter.close = QStringLiteral("K");
    t.Drukarka.KodySter.Init = QString(QChar(27)) + u'@';
    t.Drukarka.PolskieZnaki = TPolskieZnaki::Mazovia;
    t.Drukarka.BeginDoc();
    // The name is known as soon as the job begins, which lets the test look at it while the job is
    // still open.
    const QString plik = t.Drukarka.UtworzonePliki();
    EXPECT_TRUE(QFileInfo(plik).fileName().startsWith(u"Wydruk_")) << plik.toStdString();
    EXPECT_TRUE(plik.endsWith(u".txt"));
    t.Drukarka.AddLinia(QStringLiteral("ł"));
    t.Drukarka.NewPage();
    // Until the job ends its name holds no part of the printout: the file is put in place whole.
    EXPECT_EQ(Czytaj(plik), QByteArray());
    t.Drukarka.EndDoc();
    // Init (1B 40) comes first and ł is 92 in Mazovia. NewPage and EndDoc together leave a single
    // form feed, and the closing code K follows it with a line end of its own.
    EXPECT_EQ(Czytaj(plik), QByteArray("\x1B@\x92\r\n\fK\r\n"));
    EXPECT_EQ(Komunikaty(), QStringList(QStringLiteral("Utworzono pliki:^") + plik));
    t.Drukarka.EndDoc();
    EXPECT_EQ(Komunikaty().size(), 1) << "a second end does nothing";
}

TEST_F(AllPrinterTest, TheSheetSeparatesColumns)
{
    TPlikowa t(rdArkusz);
    t.Drukarka.ZnakArkusza = QStringLiteral(";");
    // The value 2 selects the .ark extension checked below.
    t.Drukarka.RozszerzenieArkusza = 2;
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    t.Drukarka.BeginDoc();
    t.Drukarka.AddTekst(QStringLiteral("Żółw"));
    t.Drukarka.AddTekst(QStringLiteral("12"));
    // An empty AddLinia ends the row without adding a cell; the last separator comes from the cell
    // "12" before it.
    t.Drukarka.AddLinia(QString());
    t.Drukarka.EndDoc();
    ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
    const QString plik = t.Drukarka.PrintListFile().first();
    EXPECT_TRUE(plik.endsWith(u".ark"));
    // Text kinds translate Polish letters for the printer, the sheet as well.
    EXPECT_EQ(CodePage::Decode(Czytaj(plik), TCodePage::Cp852), QStringLiteral("Żółw;12;\r\n"));
    EXPECT_TRUE(Komunikaty().isEmpty());
}

// Names with separators, amounts with grosze, quotes and line breaks: python's csv reads every cell back whole.
TEST_F(AllPrinterTest, EverySheetCellReadsBackWhole)
{
    QList<QStringList> wiersze{{QStringLiteral("Nazwa"), QStringLiteral("Kwota"), QStringLiteral("Uwagi")}};
    const QStringList uwagi{QString(), QStringLiteral("Termin \"pilny\""), QStringLiteral("Dwa\r\nwiersze"), QStringLiteral("A|B\tC")};
    // Odd rows get amounts such as "1250,5" and even rows "1251,05", and the remarks rotate by i %
    // 4, so quotes, line breaks, empty cells and plain ones meet in varying rows.
    for (int i = 1; i <= 40; ++i)
        wiersze << QStringList{QStringLiteral("Zakład %1; Łódź, ul. Żółta").arg(i),
                               QStringLiteral("%1,%2").arg(1249 + i).arg(i % 2 ? QStringLiteral("5") : QStringLiteral("05")),
                               uwagi[i % uwagi.size()]};
    // The translating text path quotes as well; ASCII reads the same in every code page.
    const QString tlumaczony = QStringLiteral("Firma \"Nowak; syn\", 12,50");
    // Each separator also occurs inside some cell: the semicolon and the comma in the names, the
    // comma in the amounts, the tab and the bar in the last remark. A writer that failed to quote
    // would split that cell.
    for (const QString& znak : {QStringLiteral(";"), QStringLiteral(","), QStringLiteral("\t"), QStringLiteral("|")}) {
        TPlikowa t(rdArkusz);
        t.Drukarka.ZnakArkusza = znak;
        t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
        t.Drukarka.BeginDoc();
        for (const QStringList& wiersz : std::as_const(wiersze)) {
            for (const QString& komorka : wiersz)
                t.Drukarka.AddTekstBezTl(komorka);
            t.Drukarka.AddLinia(QString());
        }
        // Adds one more row through AddTekst, which is why the reader must find wiersze.size() + 1
        // rows.
        t.Drukarka.AddTekst(tlumaczony);
        t.Drukarka.AddLinia(QString());
        t.Drukarka.EndDoc();
        ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
        // newline='' hands the line breaks inside quoted cells to the csv module unchanged. JSON
        // then brings rows and cells back without a second round of separators to parse.
        const auto odczyt = RunTool(vhtest::SystemPython(),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import csv,json,sys\n"
                                                    "with open(sys.argv[1],encoding='cp1250',newline='') as f:\n"
                                                    " print(json.dumps(list(csv.reader(f,delimiter=sys.argv[2]))))"),
                                     t.Drukarka.PrintListFile().first(), znak});
        ASSERT_EQ(odczyt.ExitCode, 0) << odczyt.Err.toStdString();
        const QJsonArray przeczytane = QJsonDocument::fromJson(odczyt.Out.toUtf8()).array();
        ASSERT_EQ(przeczytane.size(), wiersze.size() + 1) << odczyt.Out.toStdString();
        for (qsizetype i = 0; i < przeczytane.size(); ++i) {
            // Every cell is followed by the separator, so a row ends in an empty cell.
            const QStringList oczekiwany = (i < wiersze.size() ? wiersze[i] : QStringList{tlumaczony}) + QStringList{QString()};
            QStringList wiersz;
            for (const QJsonValue& v : przeczytane[i].toArray())
                wiersz << v.toString();
            EXPECT_EQ(wiersz, oczekiwany) << "separator " << int(znak[0].unicode()) << ", row " << i;
        }
    }
}

// The text file and the sheet are open only during their job: text before or after it is dropped without
// an error, and the job's file keeps what the job wrote.
TEST_F(AllPrinterTest, TextOutsideAFileJobIsDropped)
{
    for (const TRodzajDrukowania rodzaj : {rdDoPlikuTxt, rdArkusz}) {
        SCOPED_TRACE(int(rodzaj));
        TPlikowa t(rodzaj);
        t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
        t.Drukarka.WysTekst = TPrintLength(100);
        // Nothing is open yet, so this text has no file to go to and must not turn up in the job's
        // file later.
        EXPECT_NO_THROW(t.Drukarka.AddTekst(QStringLiteral("przed")));
        EXPECT_NO_THROW(t.Drukarka.AddLinia(QStringLiteral("przed")));
        t.Drukarka.BeginDoc();
        t.Drukarka.AddLinia(QStringLiteral("w pracy"));
        t.Drukarka.EndDoc();
        ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
        const QString plik = t.Drukarka.PrintListFile().first();
        const QByteArray zapisane = Czytaj(plik);
        // AddLinia's own text gets no separator even in a sheet, so both kinds begin with the same
        // bytes. The whole content is kept in zapisane and compared again after the late writes.
        EXPECT_TRUE(zapisane.startsWith("w pracy\r\n")) << zapisane.toStdString();
        EXPECT_NO_THROW(t.Drukarka.AddTekst(QStringLiteral("po")));
        EXPECT_NO_THROW(t.Drukarka.AddLiniaBezTl(QStringLiteral("po")));
        EXPECT_EQ(Czytaj(plik), zapisane);
    }
}

// A job of one of the file kinds: a page of numbered lines, or as many records.
void ZadaniePlikowe(TAllPrinter& drukarka, TRodzajDrukowania rodzaj, int wiersze)
{
    // A DBF needs its table and columns before BeginDoc, where the other kinds need no such step.
    if (rodzaj == rdDoDbf) {
        drukarka.Dbf_StworzPlik();
        drukarka.Dbf_AddKolumne(QStringLiteral("NAZWA"), 'C', 60);
    }
    drukarka.WysTekst = TPrintLength(100);
    drukarka.BeginDoc();
    for (int i = 0; i < wiersze; ++i) {
        // The longest text, with i = 2999, has 51 characters and so fits the column of 60; a DBF
        // record holds the whole line.
        const QString wiersz = QStringLiteral("Pozycja %1: zażółć gęślą jaźń, długa nazwa towaru").arg(i);
        if (rodzaj == rdDoDbf)
            drukarka.DBF_DodajRekord(wiersz);
        else
            drukarka.AddLinia(wiersz);
    }
    drukarka.EndDoc();
}

// The files of the folder the user chose are his to hand on: each kind is made as any new file, 0666 less the
// umask, for the program or colleague they are made for.
TEST_F(AllPrinterTest, TheFilesOfTheChosenFolderGetTheUsualMode)
{
    // A fixed mask makes the expected mode independent of who runs the test: 0666 less 022 is
    // 0644. The mask belongs to the process, so TFinally puts the old one back even when an
    // assertion leaves early.
    const mode_t maska = ::umask(022);
    const TFinally przywroc([maska] { ::umask(maska); });
    for (const TRodzajDrukowania rodzaj : {rdDoPlikuTxt, rdArkusz, rdDoDbf, rdPDF}) {
        SCOPED_TRACE(int(rodzaj));
        TPlikowa t(rodzaj);
        t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
        ZadaniePlikowe(t.Drukarka, rodzaj, 3);
        const QStringList zrobione = QDir(t.Katalog.Path()).entryList(QDir::Files);
        ASSERT_EQ(zrobione.size(), 1);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(t.Katalog.File(zrobione.first())).constData(), &st), 0);
        // The mask 07777 takes in the set-id and sticky bits as well, so a stray special bit would
        // fail the comparison too.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << zrobione.first().toStdString();
    }
}

// A file kind's job the disk cannot hold, filled in its middle or in its last kilobytes, fails naming its file
// and the full disk; the file is removed and never announced as made.
TEST_F(AllPrinterTest, AFileJobOnAFullDiskFailsAndLeavesNothing)
{
    // Enough lines for the file to outgrow small buffers, so that a write can fail long before the
    // job ends.
    constexpr int Wiersze = 3000;
    for (const TRodzajDrukowania rodzaj : {rdDoPlikuTxt, rdArkusz, rdDoDbf, rdPDF}) {
        TPlikowa miara(rodzaj);
        // A first run on the ordinary disk measures the finished file; the free space of the small
        // disk is then derived from that size for the kind at hand.
        ZadaniePlikowe(miara.Drukarka, rodzaj, Wiersze);
        const QStringList zrobione = QDir(miara.Katalog.Path()).entryList(QDir::Files);
        ASSERT_EQ(zrobione.size(), 1);
        const qint64 rozmiar = QFileInfo(miara.Katalog.File(zrobione.first())).size();
        // Half the size fails while lines are still being written. With 1000 bytes too few, nearly
        // the whole file fits and the failure comes in its last part, which may be written as late
        // as EndDoc.
        for (const qint64 wolne : {rozmiar / 2, rozmiar - 1000}) {
            SCOPED_TRACE(QStringLiteral("kind %1, %2 of %3 bytes free").arg(int(rodzaj)).arg(wolne).arg(rozmiar).toStdString());
            // The measuring run announced its own file, and that message would spoil the check
            // below that nothing was announced.
            Komunikaty().clear();
            vhtest::SmallDisk dysk(512);
            VH_REQUIRE_SMALL_DISK(dysk);
            TPlikowa t(rodzaj);
            t.Drukarka.KatalogPlikow = dysk.Path();
            dysk.Fill(wolne);
            try {
                ZadaniePlikowe(t.Drukarka, rodzaj, Wiersze);
                ADD_FAILURE() << "the job reported success";
            } catch (const EInOutError& e) {
                // The file's name carries a changing number, so just the folder at the front and
                // the cause at the end are compared.
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można zapisać pliku \"%1/").arg(dysk.Path())))
                    << e.Message().toStdString();
                EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\": brak miejsca na dysku."))) << e.Message().toStdString();
            }
            EXPECT_EQ(dysk.Entries(), QStringList());
            EXPECT_FALSE(Komunikaty().join(u'\n').contains(QStringLiteral("Utworzono pliki"))) << Komunikaty().join(u'\n').toStdString();
        }
    }
}

// A file kind's job into a folder on a read-only disk names the file in its folder and the cause, and stops.
TEST_F(AllPrinterTest, AFileThatCannotBeMadeNamesItsFolderAndTheCause)
{
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    dysk.ReadOnly();
    for (const TRodzajDrukowania rodzaj : {rdDoPlikuTxt, rdArkusz, rdDoDbf, rdPDF}) {
        SCOPED_TRACE(int(rodzaj));
        Komunikaty().clear();
        TPlikowa t(rodzaj);
        t.Drukarka.KatalogPlikow = dysk.Path();
        // A file that cannot be made is told to the user first and then ends the job with EAbort.
        // A disk that fills up during the job ends it with EInOutError, which carries the text
        // itself.
        EXPECT_THROW(ZadaniePlikowe(t.Drukarka, rodzaj, 3), EAbort);
        // The last message is the job's own (a DBF job first misses "baza.set" beside the tests).
        ASSERT_FALSE(Komunikaty().isEmpty());
        const QString tekst = Komunikaty().last();
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można utworzyć pliku: ^%1/Wydruk_").arg(dysk.Path())))
            << tekst.toStdString();
        EXPECT_TRUE(tekst.endsWith(QStringLiteral(": dysk jest tylko do odczytu."))) << tekst.toStdString();
    }
    EXPECT_EQ(dysk.Entries(), QStringList());
}

// A printout appended to the user's file that the disk cannot hold is cut back: the file stays byte for byte.
TEST_F(AllPrinterTest, AFailedAppendLeavesTheEarlierFileAsItWas)
{
    vhtest::SmallDisk dysk(256);
    VH_REQUIRE_SMALL_DISK(dysk);
    // 22 bytes in UTF-8 repeated 100 times, 2200 in all. The 3000 lines need some 150 KB against
    // the 16 KB left free, so part of the printout reaches the file before the disk fills.
    const QByteArray wczesniejszy = QByteArray("wcześniejszy wydruk\r\n").repeated(100);
    const QString plik = dysk.Write(QStringLiteral("Wydruk.txt"), wczesniejszy);
    dysk.Fill(16 * 1024);
    TPlikowa t(rdDoPlikuTxt);
    t.Drukarka.KatalogPlikow = dysk.Path();
    // Keeps the plain name "Wydruk.txt" instead of a numbered one; without it the job would not
    // meet the file prepared here.
    t.Drukarka.NazwaPlikuJestUnikalna = true;
    t.Drukarka.DopiszDoIstniejacegoPliku = true;
    try {
        ZadaniePlikowe(t.Drukarka, rdDoPlikuTxt, 3000);
        ADD_FAILURE() << "the job reported success";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(plik));
    }
    // The bytes already appended have to be taken off again. Removing the file, as for a job that
    // made its own, would lose the user's earlier printout.
    EXPECT_EQ(Czytaj(plik), wczesniejszy);
    EXPECT_EQ(dysk.Entries(), QStringList{QStringLiteral("Wydruk.txt")});
    EXPECT_EQ(Komunikaty(), QStringList());
}

TEST_F(AllPrinterTest, APageFilterPrintsOnlyTheChosenPages)
{
    TPlikowa t(rdDoPlikuTxt);
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    t.Drukarka.WysTekst = TPrintLength(100);
    t.Drukarka.stronyWymienione = true;
    // A range with two dots, both ends included: pages 2 and 3 pass.
    t.Drukarka.Wymienione = QStringLiteral("2..3");
    QList<int> wydrukowane;
    for (int strona = 1; strona <= 5; ++strona) {
        t.Drukarka.AktStr = strona;
        // NowaStrona decides whether AktStr is printed and answers through OminacStrone; the
        // caller has to set AktStr before it and look at the flag after it.
        t.Drukarka.NowaStrona(false, false);
        if (!t.Drukarka.OminacStrone)
            wydrukowane << strona;
    }
    t.Drukarka.EndDoc();
    EXPECT_EQ(wydrukowane, QList<int>({2, 3}));
}

TEST_F(AllPrinterTest, ManualPaperAsksForEverySheet)
{
    int master = -1;
    int slave = -1;
    char nazwa[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    qputenv("TALVO_LPT1", nazwa);
    {
        // The inner scope destroys the printer while the terminal it writes to is still open.
        TAllPrinter drukarka;
        drukarka.SetRodzajDrukowania(rdDoPortu);
        drukarka.Port = TPorty::LPT1;
        drukarka.WysTekst = TPrintLength(100);
        drukarka.AktStr = 1;
        drukarka.IloscStron = 3;
        drukarka.AktKol = 1;
        drukarka.IloscKolumn = 2;
        // One answer for each sheet: No leaves the first out, OK prints the second, Cancel at the
        // third breaks off the printout.
        TOdpowiedzi::Kolejka() = {TKomButtonType::kNie, TKomButtonType::kOK, TKomButtonType::kAnuluj};
        drukarka.NowaStrona(false, false);
        EXPECT_TRUE(drukarka.OminacStrone);
        // A sheet left out at the very start does not even begin the job, so the port has not been
        // opened yet.
        EXPECT_FALSE(drukarka.Printing());
        // The column is mentioned because there are two of them. With IloscKolumn at 1 the second
        // question leaves that part out.
        EXPECT_EQ(Komunikaty().value(0), QStringLiteral("Drukuję 1 stronę z 3, 1 kolumnę z 2 . Włóż nową kartkę"));
        drukarka.IloscKolumn = 1;
        drukarka.AktStr = 2;
        drukarka.NowaStrona(false, false);
        EXPECT_FALSE(drukarka.OminacStrone);
        EXPECT_TRUE(drukarka.Printing());
        EXPECT_EQ(Komunikaty().value(1), QStringLiteral("Drukuję 2 stronę z 3 . Włóż nową kartkę"));
        drukarka.AktStr = 3;
        drukarka.NowaStrona(false, false);
        // Cancel sets PrzerwacDruk and also finishes the job that the second sheet began, so
        // Printing is false before the test calls EndDoc.
        EXPECT_TRUE(drukarka.PrzerwacDruk);
        EXPECT_FALSE(drukarka.Printing()) << "the sheet before was finished";
        drukarka.EndDoc();
        // EndDoc after a broken-off printout has nothing to close, but it must still leave the
        // page state at zero.
        EXPECT_EQ(drukarka.StanStrony(), 0);
    }
    qunsetenv("TALVO_LPT1");
    ::close(master);
    ::close(slave);
}

// A port that does not take the printout says why in Polish.
TEST_F(AllPrinterTest, APortThatRefusesThePrintoutSaysWhyInPolish)
{
    // Writing to /dev/full fails with ENOSPC although it opens like a working device, so the error
    // comes from the printout and not from opening the port.
    const vhtest::TEnvGuard port("TALVO_LPT1", "/dev/full");
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdDoPortu);
    drukarka.Port = TPorty::LPT1;
    try {
        ZadaniePlikowe(drukarka, rdDoPortu, 10);
        ADD_FAILURE() << "the job reported success";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd drukowania nr %1 - brak miejsca na dysku.").arg(ENOSPC));
    }
}

TEST_F(AllPrinterTest, TheScreenTextKindAlwaysUsesCourierNew9)
{
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdNaEkranTxt);
    drukarka.WysTekst = TPrintLength(100);
    drukarka.SzerTekst = TPrintLength(100);
    drukarka.BeginDoc();
    // Name and size are overruled for this kind, while the colour 255 is kept.
    drukarka.ZmienFont(QStringLiteral("Arial"), 14, 255);
    EXPECT_EQ(drukarka.AktKody.Czcionka.nazwa, QStringLiteral("Courier New"));
    EXPECT_EQ(drukarka.AktKody.Czcionka.size, 9);
    EXPECT_EQ(drukarka.AktKody.Czcionka.kolor, 255);
    drukarka.EndDoc();
}

TEST_F(AllPrinterTest, TheSameFontTwiceChangesNothing)
{
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdGIF);
    drukarka.PrzygotujDaneDrukarki();
    drukarka.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
    EXPECT_GT(drukarka.Czcionka.wysokosc, 0);
    // An impossible height serves as a marker. It survives the second call with an equal font,
    // which shows that nothing was measured again, and disappears once the size changes to 14.
    drukarka.Czcionka.wysokosc = 999;
    drukarka.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
    EXPECT_EQ(drukarka.Czcionka.wysokosc, 999);
    drukarka.ZmienFont(QStringLiteral("DejaVu Sans"), 14, 0);
    EXPECT_NE(drukarka.Czcionka.wysokosc, 999);
}

TEST_F(AllPrinterTest, SheetCoordinatesStartAtThePrintableArea)
{
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdGIF);
    drukarka.UstawPapier();
    // Set after UstawPapier, which works out the margins itself and would overwrite this value.
    drukarka.Papier.MarLewyFiz = TPrintLength(6);
    drukarka.BierzZmienneWkontekscieKartki = true;
    TPrintLength x = TPrintLength(6);
    TPrintLength y = drukarka.Papier.MarGornyFiz + TPrintLength(10);
    // Converts both values in place. x equals the left offset and becomes 0; y lies 10 mm below
    // the upper offset, so it becomes 10 * 3.7795 = 37.795, rounded to 38 pixels.
    drukarka.ZamienMMtoPKT(x, y);
    EXPECT_EQ(x, TPrintLength());
    EXPECT_EQ(y, TPrintLength(TAllPrinter::Zaokraglij(TPrintLength(10) * Mm(3.7795))));
}

TEST_F(AllPrinterTest, PdfPrintoutsAreNumberedAndReadable)
{
    TPlikowa t(rdPDF);
    const QString numer = t.Drukarka.GetNrWydr();
    // Drops the leading character and keeps the counter. Asking for the number does not use it up:
    // the first file below carries this very number and the second the next one.
    const int licznik = numer.mid(1).toInt();
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Faktura Zazolc 2026"));
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(25), QStringLiteral("Spółka ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    t.Drukarka.LineMM(TPrintLength(20), TPrintLength(30), TPrintLength(120), TPrintLength(30));
    t.Drukarka.EllipseMM(TPrintLength(20), TPrintLength(30), TPrintLength(60), TPrintLength(50));
    // The caret stands for a line break in printed text, and the two halves are looked for on
    // separate lines of the extracted text.
    t.Drukarka.TextRectMM(TPrintLength(20), TPrintLength(40), TPrintLength(150), TPrintLength(40),
                          QStringLiteral("Pierwsza linia^Druga linia"), QString(), QStringLiteral("PC"));
    t.Drukarka.NewPage();
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Strona druga"));
    t.Drukarka.EndDoc();
    const QString pierwszy = QDir(t.Katalog.Path()).filePath(QStringLiteral("Wydruk_%1.pdf").arg(licznik));
    EXPECT_EQ(Komunikaty(), QStringList(QStringLiteral("Utworzono pliki:^") + pierwszy));
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pierwszy}).ExitCode, 0);
    const QString tekst = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pierwszy, QStringLiteral("-")}).Out;
    EXPECT_TRUE(tekst.contains(u"Faktura Zazolc 2026")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Strona druga")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Spółka ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ")) << tekst.toStdString();
    const qsizetype pierwsza = tekst.indexOf(u"Pierwsza linia");
    const qsizetype druga = tekst.indexOf(u"Druga linia");
    ASSERT_GE(pierwsza, 0) << tekst.toStdString();
    ASSERT_GT(druga, pierwsza);
    EXPECT_TRUE(tekst.mid(pierwsza, druga - pierwsza).contains(u'\n')) << "the caret breaks the line";

    // A job with nothing drawn still makes a file and moves the counter on by one.
    t.Drukarka.BeginDoc();
    t.Drukarka.EndDoc();
    EXPECT_TRUE(QFile::exists(QDir(t.Katalog.Path()).filePath(QStringLiteral("Wydruk_%1.pdf").arg(licznik + 1))));
}

TEST_F(AllPrinterTest, AUniqueNameThatIsTakenGetsANumber)
{
    TPlikowa t(rdPDF);
    // Asks for the plain name without the counter; the number in "Wydruk_1.pdf" appears just
    // because that name is taken.
    t.Drukarka.NazwaPlikuJestUnikalna = true;
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    // A folder of that name: no file can be made there, whoever runs the test.
    ASSERT_TRUE(QDir(t.Katalog.Path()).mkdir(QStringLiteral("Wydruk.pdf")));
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    t.Drukarka.EndDoc();
    EXPECT_EQ(t.Drukarka.PrintListFile(), QStringList(QDir(t.Katalog.Path()).filePath(QStringLiteral("Wydruk_1.pdf"))));
}

// A GIF page the disk cannot hold fails naming its file and the full disk; neither the page nor its reserved
// name is left.
TEST_F(AllPrinterTest, AGifPageOnAFullDiskFailsAndLeavesNothing)
{
    vhtest::SmallDisk dysk(256);
    VH_REQUIRE_SMALL_DISK(dysk);
    TPlikowa t(rdGIF);
    t.Drukarka.KatalogPlikow = dysk.Path();
    // The page is written when the job ends, so BeginDoc and the drawing have to succeed with this
    // little room and the error is expected from EndDoc alone.
    dysk.Fill(4096);
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    // The lines run from 10 to 205 mm down the page, enough detail that the packed picture does
    // not fit into 4096 bytes.
    for (int i = 0; i < 40; ++i)
        t.Drukarka.TextOutMm(TPrintLength(10), TPrintLength(10 + 5 * i), QStringLiteral("Pozycja %1: zażółć gęślą jaźń").arg(i));
    try {
        t.Drukarka.EndDoc();
        ADD_FAILURE() << "the page reported success";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można zapisać pliku \"%1/").arg(dysk.Path()))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(".GIF\": brak miejsca na dysku."))) << e.Message().toStdString();
    }
    EXPECT_EQ(dysk.Entries(), QStringList());
    EXPECT_FALSE(Komunikaty().join(u'\n').contains(QStringLiteral("Utworzono pliki"))) << Komunikaty().join(u'\n').toStdString();
}

TEST_F(AllPrinterTest, GifPagesAreAnnouncedAndReadable)
{
    TPlikowa t(rdGIF);
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    for (int strona = 1; strona <= 3; ++strona) {
        if (strona > 1)
            t.Drukarka.NewPage();
        t.Drukarka.TextOutMm(TPrintLength(10), TPrintLength(10), QStringLiteral("Strona %1").arg(strona));
        t.Drukarka.RectangleMM(TPrintLength(10), TPrintLength(30), TPrintLength(100), TPrintLength(60));
    }
    t.Drukarka.EndDoc();
    ASSERT_EQ(Komunikaty().size(), 1);
    // The message lists the files after its heading, separated by carets: one GIF for each of the
    // three pages.
    const QStringList pliki = Komunikaty().first().mid(QStringLiteral("Utworzono pliki:^").size()).split(u'^');
    ASSERT_EQ(pliki.size(), 3) << Komunikaty().first().toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pliki[i].endsWith(QStringLiteral("_Str%1.GIF").arg(i + 1))) << pliki[i].toStdString();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("AllPrinterGifPage.png"));
    // Converting to RGB makes the library decode the whole picture, so a file cut short would fail
    // here even with a good header. The printed size must equal the sheet's pixels.
    const auto run = RunTool(vhtest::SystemPython(),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1])\nprint(im.format, im.size[0], "
                                             "im.size[1])\nim.convert('RGB').save(sys.argv[2])"),
                              pliki[0], png});
    EXPECT_EQ(run.Out.trimmed(), QStringLiteral("GIF %1 %2").arg(t.Drukarka.Papier.SzerokoscPKT).arg(t.Drukarka.Papier.WysokoscPKT))
        << run.Err.toStdString();
    EXPECT_TRUE(QFile::exists(png));
}

TEST_F(AllPrinterTest, DbfRecordsAreSplitAtCharacterZero)
{
    TPlikowa t(rdDoDbf);
    t.Drukarka.Dbf_StworzPlik();
    t.Drukarka.Dbf_AddKolumne(QStringLiteral("NAZWA"), 'C', 20);
    t.Drukarka.Dbf_AddKolumne(QStringLiteral("ILOSC"), 'N', 8);
    t.Drukarka.BeginDoc();
    // Character zero divides the fields of a record, in the order in which the columns were added.
    t.Drukarka.DBF_DodajRekord(QStringLiteral("Żółw") + QChar(0) + QStringLiteral("12"));
    // This record stops after its first field; the number column stays blank, which the reader
    // reports as null rather than 0.
    t.Drukarka.DBF_DodajRekord(QStringLiteral("Ćma"));
    t.Drukarka.EndDoc();
    const QStringList pliki = QDir(t.Katalog.Path()).entryList({QStringLiteral("*.dbf")});
    ASSERT_EQ(pliki.size(), 1);
    const auto run = RunTool(vhtest::SystemPython(),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sys,json\nfrom dbfread import DBF\nprint(json.dumps([dict(r) for r in "
                                             "DBF(sys.argv[1])], ensure_ascii=False))"),
                              QDir(t.Katalog.Path()).filePath(pliki.first())});
    EXPECT_EQ(run.Out.trimmed(), QStringLiteral("[{\"NAZWA\": \"Żółw\", \"ILOSC\": 12}, {\"NAZWA\": \"Ćma\", \"ILOSC\": null}]"))
        << run.Err.toStdString();
}

TEST_F(AllPrinterTest, RtfPagesAreReadable)
{
    TPlikowa t(rdRTF);
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Zestawienie roczne"));
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(60), QStringLiteral("Żółte pole"));
    t.Drukarka.LineMM(TPrintLength(20), TPrintLength(30), TPrintLength(120), TPrintLength(30));
    QImage obraz(8, 8, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    t.Drukarka.BmpMM(obraz, TPrintLength(20), TPrintLength(40), TPrintLength(10), TPrintLength(10));
    t.Drukarka.NewPage();
    t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Strona druga"));
    t.Drukarka.EndDoc();
    ASSERT_EQ(Komunikaty().size(), 1);
    const QString plik = Komunikaty().first().mid(QStringLiteral("Utworzono pliki:^").size());
    EXPECT_TRUE(plik.endsWith(u".rtf"));
    // unrtf turns the document into HTML, and the fragment class strips the tags and resolves
    // entities, so Polish letters can be compared as plain text.
    const QString tekst = QTextDocumentFragment::fromHtml(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), plik}).Out).toPlainText();
    EXPECT_TRUE(tekst.contains(u"Zestawienie roczne")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Żółte pole")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Strona druga")) << tekst.toStdString();
    // The RTF control word for an embedded PNG picture: the image travels inside the document
    // itself.
    EXPECT_TRUE(Czytaj(plik).contains("\\pngblip"));
}

TEST_F(AllPrinterTest, TheRtfCanvasDrawsIntoTheDocument)
{
    TPlikowa t(rdRTF);
    t.Drukarka.PrzygotujDaneDrukarki();
    // The RTF canvas belongs to the document, which exists from BeginDoc on, so a caller has to
    // fetch it after that call.
    EXPECT_EQ(t.Drukarka.Canvas(), nullptr) << "no document before the job";
    t.Drukarka.BeginDoc();
    QPainter* p = t.Drukarka.Canvas();
    ASSERT_NE(p, nullptr);
    // Device pixels of the RTF page: 900 across 210 mm, 1400 down 297 mm.
    EXPECT_EQ(p->device()->width(), 900);
    EXPECT_EQ(p->device()->height(), 1400);
    // The x of 100 pixels is found again at the end as posx1323. RTF measures in twips, 1440 to
    // the inch, and 23.33 / 25.4 * 1440 = 1323.
    p->drawText(QPointF(100, 200), QStringLiteral("Tekst z kanwy"));
    p->drawLine(QPointF(100, 300), QPointF(500, 300));
    p->drawRect(QRectF(100, 400, 200, 100));
    QImage obraz(4, 4, QImage::Format_RGB32);
    obraz.fill(Qt::blue);
    // 43 by 47 pixels is close to 10 by 10 mm, because the page has about 4.29 pixels to the
    // millimetre across and 4.71 down.
    p->drawImage(QRectF(100, 600, 43, 47), obraz);
    t.Drukarka.WriteKat(QStringLiteral("Napis pod katem"), TPrintLength(90), TPrintLength(150), TPrintLength(20),
                        QStringLiteral("Arial"), 20);
    t.Drukarka.EndDoc();
    const QString plik = Komunikaty().first().mid(QStringLiteral("Utworzono pliki:^").size());
    const QString tekst = QTextDocumentFragment::fromHtml(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), plik}).Out).toPlainText();
    EXPECT_TRUE(tekst.contains(u"Tekst z kanwy")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Napis pod katem")) << tekst.toStdString();
    const QByteArray rtf = Czytaj(plik);
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_GE(rtf.count("\\shp"), 2) << "the line and the rectangle are shapes";
    // 100 pixels across are 100 / (900 / 210) = 23.33 mm from the printable area's edge.
    EXPECT_TRUE(rtf.contains("\\posx1323")) << rtf.toStdString();
}

TEST_F(AllPrinterTest, ThePdfKindsCanvasIsAPageOfItsOwnAt72Dpi)
{
    TPlikowa t(rdPDF);
    // Colours are stored with red in the lowest byte, so 0x0000FF is red, as the QColor check
    // below expects.
    t.Drukarka.AktKody.Czcionka.kolor = 0x0000FF;
    t.Drukarka.PrzygotujDaneDrukarki();
    EXPECT_EQ(t.Drukarka.FormaPodglad, nullptr) << "a file needs no preview window";
    // The page's font follows the printout's font at the page's resolution.
    ASSERT_NE(t.Drukarka.StronaPliku(), nullptr);
    // The page is there right after the printer data is prepared, before BeginDoc; code that only
    // measures text can use it without a job.
    TStronaPodgladu& strona = *t.Drukarka.StronaPliku();
    EXPECT_EQ(strona.PaintBoxFont().family(), t.Drukarka.Czcionka.nazwa);
    EXPECT_EQ(strona.PaintBoxFont().pointSize(), t.Drukarka.Czcionka.size);
    EXPECT_EQ(strona.PaintBoxFontColor(), QColor(Qt::red));
    EXPECT_EQ(strona.FontPixelsPerInch(), strona.PixelsPerInch());
    QPainter* p = t.Drukarka.Canvas();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->device(), &strona.PaintBox());
    EXPECT_EQ(strona.PixelsPerInch(), 72);
    EXPECT_EQ(t.Drukarka.CanvasPDF(), p);
    EXPECT_EQ(t.Drukarka.FormaPodglad, nullptr);
}

// Puts the preview's hook aside for one test: a program without the devices' windows.
class TBezPodgladu {
public:
    // Moves the hook out and leaves null in its place, which is the state of a program that never
    // registered a preview window. The destructor moves it back.
    TBezPodgladu() : FHak(std::exchange(TworzPodgladDrukarkiHook, nullptr)) {}
    ~TBezPodgladu() { TworzPodgladDrukarkiHook = std::move(FHak); }
    TBezPodgladu(const TBezPodgladu&) = delete;
    TBezPodgladu& operator=(const TBezPodgladu&) = delete;

private:
    TTworzPodgladDrukarki FHak;
};

TEST_F(AllPrinterTest, WithoutThePreviewWindowTheScreenKindsDrawOnAPageAndRefuseToShowIt)
{
    const TBezPodgladu bezPodgladu;
    for (const TRodzajDrukowania rodzaj : {rdNaEkran, rdNaEkranTxt}) {
        TAllPrinter drukarka;
        drukarka.SzerTekst = TPrintLength(200);
        drukarka.WysTekst = TPrintLength(280);
        drukarka.SetRodzajDrukowania(rodzaj);
        drukarka.BeginDoc();
        // Even without the window the screen output has a Podglad object holding the page;
        // FormaPodglad, the window, is what stays null.
        ASSERT_NE(drukarka.Podglad(), nullptr);
        EXPECT_EQ(drukarka.FormaPodglad, nullptr);
        drukarka.LineMM(TPrintLength(10), TPrintLength(10), TPrintLength(50), TPrintLength(10));
        drukarka.TextOutMm(TPrintLength(10), TPrintLength(20), QStringLiteral("Bez okna"));
        // A reference to the page's own image, not a copy, so the pixels read after EndDoc are
        // those the job left there.
        const QImage& strona = drukarka.Podglad()->Strona().PaintBox();
        EXPECT_NEAR(strona.width(), drukarka.Papier.SzerokoscMM.ToDouble() * 96 / 25.4, 1);
        drukarka.EndDoc();
        int ciemne = 0;
        // Counts dark pixels along the row 10 mm down. The line is 40 mm long, about 151 pixels at
        // 96 to the inch, so more than 100 leaves room for rounding at its ends.
        for (int x = 0; x < strona.width(); ++x)
            ciemne += qGray(strona.pixel(x, int(std::lround(10 * drukarka.Podglad()->PikseleNaMM())))) < 128;
        EXPECT_GT(ciemne, 100) << "the line is on the page of kind " << int(rodzaj);
        try {
            drukarka.PokazEkran();
            ADD_FAILURE() << "a preview was shown without a window";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Podgląd wydruku nie jest dostępny w tym programie."));
        }
    }
    // The PDF and RTF kinds draw without the window too, and their jobs must finish with a file
    // that is not empty.
    for (const TRodzajDrukowania rodzaj : {rdPDF, rdRTF}) {
        TPlikowa t(rodzaj);
        t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
        t.Drukarka.PrzygotujDaneDrukarki();
        t.Drukarka.BeginDoc();
        t.Drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Bez okna"));
        ASSERT_NE(t.Drukarka.Canvas(), nullptr);
        t.Drukarka.EndDoc();
        ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
        EXPECT_GT(QFileInfo(t.Drukarka.PrintListFile().first()).size(), 0);
        EXPECT_EQ(t.Drukarka.FormaPodglad, nullptr);
    }
}

TEST_F(AllPrinterTest, TheScreenDrawsOnTheCanvasToPrintOnWhenOneIsSet)
{
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdNaEkran);
    drukarka.BeginDoc();
    QImage cel(800, 800, QImage::Format_RGB32);
    cel.fill(Qt::white);
    QPainter malarz(&cel);
    // From here on the drawing goes to the caller's painter instead of the preview page, while the
    // scale stays that of the page: 96 pixels to the inch.
    drukarka.SetCanvasDoDrukowania(&malarz);
    EXPECT_EQ(drukarka.Canvas(), &malarz);
    EXPECT_EQ(drukarka.Podglad()->Strona().PixelsPerInch(), 96);
    drukarka.LineMM(TPrintLength(10), TPrintLength(10), TPrintLength(50), TPrintLength(10));
    // The painter is ended before the image is read, so that the drawing is complete in it.
    malarz.end();
    int ciemne = 0;
    for (int x = 0; x < cel.width(); ++x)
        ciemne += qGray(cel.pixel(x, int(std::lround(10 * drukarka.Podglad()->PikseleNaMM())))) < 128;
    EXPECT_GT(ciemne, 100) << "the line is on the canvas to print on";
    // Measuring on the printer keeps the printer's canvas.
    drukarka.ZastosujCanvasDrukarkiDoObliczen = true;
    // Both switches are set: the wish to measure with the printer's canvas, and the mark that a
    // measurement is under way.
    drukarka.fCanvasDoObliczen = true;
    EXPECT_NE(drukarka.Canvas(), &malarz);
    // The printer holds a bare pointer to a painter that has already been ended and is destroyed
    // before the printer, so it has to be cleared before EndDoc.
    drukarka.SetCanvasDoDrukowania(nullptr);
    drukarka.EndDoc();
}

TEST_F(AllPrinterTest, DensityFontSizesRoundHalvesToEven)
{
    // Density 5 halves the size: 9 gives 4.5 and then 4, 11 gives 5.5 and then 6. The rows for
    // density 2 fit five sixths: 2.5 becomes 2 and 7.5 becomes 8. Density 1 changes nothing.
    const struct {
        uint8_t Rozmiar;
        uint8_t Zag;
        uint8_t Wynik;
    } przypadki[] = {{9, 5, 4}, {11, 5, 6}, {3, 2, 2}, {9, 2, 8}, {10, 4, 6}, {12, 1, 12}};
    for (const auto& p : przypadki) {
        TPlikowa t(rdGIF);
        t.Drukarka.PrzygotujDaneDrukarki();
        t.Drukarka.FUstawionoFont = false;
        t.Drukarka.AktKody.Czcionka.size = p.Rozmiar;
        t.Drukarka.WykonajZageszczenie(p.Zag);
        EXPECT_EQ(t.Drukarka.Czcionka.size, p.Wynik) << int(p.Rozmiar) << " pt at density " << int(p.Zag);
    }
}

TEST_F(AllPrinterTest, AWordCarriedBelowTheRectangleIsStillWritten)
{
    TPlikowa t(rdRTF);
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    // The rectangle is 25 mm wide and 1 mm high. "Ab Cd" fills the first line, the long word is
    // carried below the lower edge and still written, and the text after it is dropped.
    t.Drukarka.TextRectMM(TPrintLength(20), TPrintLength(20), TPrintLength(25), TPrintLength(1),
                          QStringLiteral("Ab Cd Przeniesionewyrazenie Ostatnie"), QString(), QString());
    t.Drukarka.EndDoc();
    const QString plik = Komunikaty().first().mid(QStringLiteral("Utworzono pliki:^").size());
    const QString tekst = QTextDocumentFragment::fromHtml(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), plik}).Out).toPlainText();
    EXPECT_TRUE(tekst.contains(u"Ab Cd")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Przeniesionewyrazenie")) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(u"Ostatnie")) << tekst.toStdString();
}

TEST_F(AllPrinterTest, UnderlineOnPdfReachesTheWriterOnlyWithTheNextStyleChange)
{
    TPlikowa t(rdPDF);
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    t.Drukarka.PrzygotujDaneDrukarki();
    t.Drukarka.BeginDoc();
    ASSERT_NE(t.Drukarka.ExportToPDF(), nullptr);
    // The state and the canvas font change at once, but the exporter's font keeps its old
    // underline until another style call hands the whole style over.
    t.Drukarka.PodkreslOn();
    EXPECT_TRUE(t.Drukarka.AktKody.podkr);
    EXPECT_TRUE(t.Drukarka.Canvas()->font().underline());
    EXPECT_FALSE(t.Drukarka.ExportToPDF()->Font().Underline);
    t.Drukarka.WytluscOn();
    EXPECT_TRUE(t.Drukarka.ExportToPDF()->Font().Bold);
    EXPECT_TRUE(t.Drukarka.ExportToPDF()->Font().Underline);
    // Switching off follows the same rule: with no style call after it the exporter still has the
    // underline set.
    t.Drukarka.PodkreslOff();
    EXPECT_TRUE(t.Drukarka.ExportToPDF()->Font().Underline);
    t.Drukarka.EndDoc();
}

// An environment variable set, or removed when the value is null, for the test's duration.
class TSrodowisko {
public:
    // The old state is read in the initialisers, before the body changes the variable. FBylo is
    // needed besides the value, because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    TSrodowisko(const char* nazwa, const char* wartosc) : FNazwa(nazwa), FBylo(qEnvironmentVariableIsSet(nazwa)), FPoprzednia(qgetenv(nazwa))
    {
        if (wartosc)
            qputenv(nazwa, wartosc);
        else
            qunsetenv(nazwa);
    }
    ~TSrodowisko()
    {
        if (FBylo)
            qputenv(FNazwa, FPoprzednia);
        else
            qunsetenv(FNazwa);
    }
    TSrodowisko(const TSrodowisko&) = delete;
    TSrodowisko& operator=(const TSrodowisko&) = delete;

private:
    // A bare pointer used again by the destructor, so the name has to outlive the object; a string
    // literal does.
    const char* FNazwa;
    bool FBylo;
    QByteArray FPoprzednia;
};

using printtest::TSmtpHook;

// One complete PDF job with a single line of text. Where its file ends up, in the print list or
// the mail list, depends on the mail state the caller set before.
void JedenPdf(TAllPrinter& drukarka, const QString& tekst)
{
    drukarka.PrzygotujDaneDrukarki();
    drukarka.BeginDoc();
    drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), tekst);
    drukarka.EndDoc();
}

TEST_F(AllPrinterTest, NestedPacketsSendOneMailWithEveryPrintout)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    const TSmtpHook hook(serwer);
    TPlikowa t(rdPDF);
    t.Drukarka.UsunZalacznikiZDysku = true;
    t.Drukarka.onEmail = [](QString& adres, QString&, QString& temat) {
        // The doubled semicolon leaves an empty address between the two, which must not become a
        // third recipient.
        adres = QStringLiteral("anna@example.com;;jan@example.com");
        temat = QStringLiteral("Wydruki");
    };
    t.Drukarka.WlaczPaczkeEmail();
    // Packets are counted: two openings need two closings. The first WyslijPaczkeEmail closes the
    // inner one, returns false and sends nothing.
    t.Drukarka.WlaczPaczkeEmail();
    EXPECT_TRUE(t.Drukarka.WieleWydrukowEmail());
    JedenPdf(t.Drukarka, QStringLiteral("Pierwszy wydruk"));
    EXPECT_FALSE(t.Drukarka.WyslijPaczkeEmail());
    JedenPdf(t.Drukarka, QStringLiteral("Drugi wydruk"));
    // The names are taken before the mail goes, since the files are deleted afterwards and the
    // test needs them to compare and to look for.
    const QStringList zalaczniki = t.Drukarka.ListMailFile();
    ASSERT_EQ(zalaczniki.size(), 2);
    EXPECT_TRUE(QFileInfo(zalaczniki[0]).fileName().startsWith(u"Wydruk_1_")) << zalaczniki[0].toStdString();
    EXPECT_TRUE(QFileInfo(zalaczniki[1]).fileName().startsWith(u"Wydruk_2_")) << zalaczniki[1].toStdString();
    EXPECT_TRUE(Komunikaty().isEmpty()) << "files for the mail are not announced";
    EXPECT_TRUE(serwer.Messages().isEmpty());

    EXPECT_TRUE(t.Drukarka.WyslijPaczkeEmail());
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, QStringList({QStringLiteral("anna@example.com"), QStringLiteral("jan@example.com")}));
    const QJsonObject mail = vhtest::ParseMail(listy[0].Data);
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("Wydruki"));
    QStringList nazwy;
    // The text part of the mail has a null file name and is left out; the attachments must follow
    // in the order of printing.
    for (const QJsonValue& czesc : mail.value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).isNull())
            nazwy << czesc.toObject().value(QStringLiteral("filename")).toString();
    EXPECT_EQ(nazwy, QStringList({QFileInfo(zalaczniki[0]).fileName(), QFileInfo(zalaczniki[1]).fileName()}));
    EXPECT_FALSE(QFile::exists(zalaczniki[0])) << "attachments are deleted after the mail went";
    // Sending the outer packet also switches the printer back from mail to ordinary printouts.
    EXPECT_FALSE(t.Drukarka.WieleWydrukowEmail());
    EXPECT_FALSE(t.Drukarka.TerazWydrukDoEmail());
}

// The files made for a mail are of no use once its attempt ends, however it ends.
TEST_F(AllPrinterTest, AttachmentsOfAFailedMailAreRemovedAsWell)
{
    // The hook takes the place of the real sending, so the failure comes at a known moment, with
    // the attachment already on disk.
    const TWyslijMailWydrukow poprzedni = WyslijMailWydrukowHook;
    WyslijMailWydrukowHook = [](const TMailWydrukow&) { throw Exception(QStringLiteral("serwer poczty nie odpowiada")); };
    TPlikowa t(rdPDF);
    t.Drukarka.UsunZalacznikiZDysku = true;
    t.Drukarka.WlaczPaczkeEmail();
    JedenPdf(t.Drukarka, QStringLiteral("Wydruk"));
    const QStringList zalaczniki = t.Drukarka.ListMailFile();
    ASSERT_EQ(zalaczniki.size(), 1);
    // The error still reaches the caller; removing the files must not swallow it.
    EXPECT_THROW(t.Drukarka.WyslijPaczkeEmail(), Exception);
    EXPECT_FALSE(QFile::exists(zalaczniki[0]));
    WyslijMailWydrukowHook = poprzedni;
}

TEST_F(AllPrinterTest, ARefusedMailRightLeavesNoPacketOpen)
{
    TAllPrinter drukarka;
    // The handler answers through its reference argument. The refusal comes as EAbort and must
    // leave both mail flags as if the packet had not been asked for.
    drukarka.OnSprPrawDoMail = [](QObject*, bool& wolno) { wolno = false; };
    EXPECT_THROW(drukarka.WlaczPaczkeEmail(), EAbort);
    EXPECT_FALSE(drukarka.WieleWydrukowEmail());
    EXPECT_FALSE(drukarka.TerazWydrukDoEmail());
}

// The printer list and the jobs of the CUPS queues made by scripts/start-cups.sh.
class AllPrinterCupsTest : public AllPrinterTest {
protected:
    // Gives -1 when the queue is not in the list, so callers check it before choosing the printer.
    static int Indeks(TAllPrinter& drukarka, const QString& nazwa) { return int(drukarka.Printers().indexOf(nazwa)); }
};

TEST_F(AllPrinterCupsTest, TheDefaultPrinterIsFoundWhateverItsCase)
{
    VH_CUPS_PDF_PRINTER();
    const QByteArray poprzedni = qgetenv("PRINTER");
    // The PRINTER variable names the default. It is written in lower case here, while the index
    // must still lead to the queue under its proper name.
    qputenv("PRINTER", vhtest::CupsPdfPrinter::Name().toLower().toUtf8());
    {
        TAllPrinter drukarka;
        const int oczekiwany = Indeks(drukarka, vhtest::CupsPdfPrinter::Name());
        ASSERT_GE(oczekiwany, 0);
        // An index of -1 means the default printer, and the getter then answers with the real
        // position in the list.
        drukarka.SetPrinterIndex(-1);
        EXPECT_EQ(drukarka.PrinterIndex(), oczekiwany);
        QString urzadzenie, sterownik, port;
        drukarka.GetPrinter(urzadzenie, sterownik, port);
        EXPECT_EQ(urzadzenie, vhtest::CupsPdfPrinter::Name());
        EXPECT_EQ(port, QStringLiteral("cups-pdf:/"));
        EXPECT_GT(drukarka.GetDPIDrukarki(), 0);
    }
    qputenv("PRINTER", "Nie_Ma_Takiej_Drukarki");
    {
        TAllPrinter drukarka;
        // WybranaDrukarka answers -1 in silence, while PrinterIndex shows a message and throws.
        // The quiet one goes first, so that the empty message list proves something.
        EXPECT_EQ(drukarka.WybranaDrukarka(), -1);
        EXPECT_TRUE(Komunikaty().isEmpty()) << "only a printout says that there is no printer";
        EXPECT_THROW(drukarka.PrinterIndex(), EAbort);
        EXPECT_EQ(Komunikaty(),
                  QStringList(QStringLiteral("Nie wybrano drukarki, a nie ma ustawionej drukarki domyślnej.")));
    }
    if (poprzedni.isEmpty())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", poprzedni);
}

// A printout on a printer with none chosen and no default says what is missing, as the defined prints do: that
// none is chosen, or that none is installed.
TEST_F(AllPrinterCupsTest, APrintoutWithoutAChoiceAndADefaultSaysWhatIsMissing)
{
    VH_CUPS_PDF_PRINTER();
    const vhtest::TEnvGuard bezDomyslnej("PRINTER", "Nie_Ma_Takiej_Drukarki");
    struct TCase {
        TRodzajDrukowania Rodzaj;
        bool SerwerBezDrukarek;
        const char* Tekst;
    };
    // The first two rows have printers installed but none chosen and no usable default; the last
    // has no printers at all, and its text says so instead.
    const TCase cases[] = {
        {rdGraficzny, false, "Nie wybrano drukarki, a nie ma ustawionej drukarki domyślnej."},
        {rdTekstowy, false, "Nie wybrano drukarki, a nie ma ustawionej drukarki domyślnej."},
        {rdGraficzny, true, "Brak zainstalowanej drukarki."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tekst);
        // A scheduler that does not answer has no printers; CUPS keeps its server per process.
        if (c.SerwerBezDrukarek)
            cupsSetServer((QByteArray("127.0.0.1:") + QByteArray::number(vhtest::ClosedPort())).constData());
        // Runs at the end of each case, so the closed port set for one case does not follow into
        // the next.
        const TFinally serwer([] { cupsSetServer(nullptr); });
        TAllPrinter drukarka;
        drukarka.SetRodzajDrukowania(c.Rodzaj);
        drukarka.Title = QStringLiteral("Bez drukarki");
        try {
            drukarka.BeginDoc();
            ADD_FAILURE() << "printed without a printer";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message().toStdString(), c.Tekst);
        }
        EXPECT_FALSE(drukarka.Printing());
    }
}

TEST_F(AllPrinterCupsTest, WithoutPrintersTheListIsEmptyAnd600DpiAreAssumed)
{
    // A scheduler that does not answer; CUPS keeps its server per process, so it is set through its API.
    cupsSetServer((QByteArray("127.0.0.1:") + QByteArray::number(vhtest::ClosedPort())).constData());
    {
        TAllPrinter drukarka;
        EXPECT_TRUE(drukarka.Printers().isEmpty());
        // With no printer to ask, a fixed density is used, so layout can still be worked out on a
        // machine without printers.
        EXPECT_EQ(drukarka.GetDPIDrukarki(), 600);
        // Even index 0 is out of range in an empty list and is refused.
        EXPECT_THROW(drukarka.SetPrinterIndex(0), EPrinter);
    }
    cupsSetServer(nullptr);
}

TEST_F(AllPrinterCupsTest, TheDriverKindSendsRawBytesThroughTheQueue)
{
    VH_CUPS_PDF_PRINTER();
    TAllPrinter drukarka;
    const int indeks = Indeks(drukarka, QStringLiteral("TalvoRB_Raw"));
    ASSERT_GE(indeks, 0) << "scripts/start-cups.sh adds the raw queue";
    // The raw queue delivers to one fixed local port, so the lock has to be held before listening;
    // otherwise two test processes would compete for the port and its bytes.
    const auto kolejka = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer gniazdo;
    ASSERT_TRUE(gniazdo.listen(QHostAddress::LocalHost, 9101)) << gniazdo.errorString().toStdString();
    drukarka.SetPrinterIndex(indeks);
    drukarka.SetRodzajDrukowania(rdTekstowy);
    drukarka.Title = QStringLiteral("Wydruk surowy");
    drukarka.WysTekst = TPrintLength(100);
    drukarka.KodySter.Init = QString(QChar(27)) + u'@';
    drukarka.KodySter.close = QStringLiteral("\f");
    drukarka.PolskieZnaki = TPolskieZnaki::Latin;
    drukarka.BeginDoc();
    drukarka.AddLinia(QStringLiteral("Zażółć"));
    // The code character keeps its byte 9B, while ó beside it becomes A2 of code page 852,
    // although this call is the one without translation.
    drukarka.AddTekstBezTl(QString(KodyDruk::ZnakKodu(0x9B)) + QStringLiteral("ó"));
    drukarka.EndDoc();
    EXPECT_FALSE(drukarka.Printing());

    // Reads until the sender closes the connection, so the comparison covers the whole job
    // including the closing form feed.
    const QByteArray odebrane = drukarkatest::OdbierzDoZamkniecia(gniazdo);
    const QByteArray oczekiwane = "\x1B@" + CodePage::Encode(QStringLiteral("Zażółć"), TCodePage::Cp852) + "\r\n\x9B\xA2\f";
    EXPECT_EQ(odebrane.toHex(' '), oczekiwane.toHex(' '));
}

TEST_F(AllPrinterCupsTest, GifOffsetsAreMeasuredAtTheGifsResolution)
{
    VH_CUPS_PDF_PRINTER();
    TAllPrinter drukarka;
    const int indeks = Indeks(drukarka, vhtest::CupsPdfPrinter::Name());
    ASSERT_GE(indeks, 0);
    drukarka.SetPrinterIndex(indeks);
    // The graphic kind's geometry is read before the switch to GIF, because the same Papier fields
    // are then filled anew at the GIF's resolution.
    drukarka.UstawPapier();
    // The printer's own offsets in its pixels, from the graphic kind's geometry.
    const double offsetX = drukarka.Papier.MarLewyFiz.ToDouble() * drukarka.Papier.pktNaMmSzer.ToDouble();
    const double offsetY = drukarka.Papier.MarGornyFiz.ToDouble() * drukarka.Papier.pktNaMmWys.ToDouble();
    ASSERT_GT(offsetX, 1) << "the test queue's page has margins";
    drukarka.SetRodzajDrukowania(rdGIF);
    drukarka.UstawPapier();
    // The printer's offset in pixels is kept and divided by the GIF's density: 100 pixels would be
    // 100 / 3.7795 = 26.46 mm, whatever they measure on the printer itself.
    EXPECT_NEAR(drukarka.Papier.MarLewyFiz.ToDouble(), offsetX / 3.7795, 0.01);
    EXPECT_NEAR(drukarka.Papier.MarGornyFiz.ToDouble(), offsetY / 3.7795, 0.01);
}

TEST_F(AllPrinterCupsTest, TheGraphicKindPrintsOnTheQueue)
{
    VH_CUPS_PDF_PRINTER();
    TAllPrinter drukarka;
    const int indeks = Indeks(drukarka, vhtest::CupsPdfPrinter::Name());
    ASSERT_GE(indeks, 0);
    drukarka.SetPrinterIndex(indeks);
    drukarka.SetRodzajDrukowania(rdGraficzny);
    // The process id makes the title unique, and the list of outputs is taken before the job, so
    // the file found afterwards is this job's own.
    const QString tytul = QStringLiteral("Graficzny%1").arg(QCoreApplication::applicationPid());
    drukarka.Title = tytul;
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    drukarka.PrzygotujDaneDrukarki();
    drukarka.BeginDoc();
    EXPECT_TRUE(drukarka.Printing());
    drukarka.ZmienFont(QStringLiteral("DejaVu Sans"), 12, 0);
    drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Wydruk rysowany strona pierwsza"));
    drukarka.LineMM(TPrintLength(20), TPrintLength(30), TPrintLength(120), TPrintLength(30));
    drukarka.NewPage();
    drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), QStringLiteral("Wydruk rysowany strona druga"));
    drukarka.EndDoc();
    EXPECT_FALSE(drukarka.Printing());
    const QString tekst = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, tytul);
    EXPECT_TRUE(tekst.contains(u"Wydruk rysowany strona pierwsza")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Wydruk rysowany strona druga")) << tekst.toStdString();
}

} // namespace

namespace {

TEST_F(AllPrinterTest, TheWatermarkRunsDownTheRightEdge)
{
    vhtest::TempDir katalog;
    TAllPrinter drukarka;
    drukarka.KatalogPlikow = katalog.Path();
    drukarka.SetRodzajDrukowania(rdGIF);
    drukarka.PrzygotujDaneDrukarki();
    drukarka.BeginDoc();
    drukarka.DrukNapisJakoZnakWodny = true;
    drukarka.NapisJakoZnakWodny = QStringLiteral("KOPIA");
    drukarka.OdcienSzarosciZnakuWodnego = 128;
    drukarka.PrintZnakWodny();
    // The painter is ended before the pixels are read, so the drawing is complete in the bitmap.
    drukarka.Canvas()->end();
    const QImage& strona = drukarka.GifBitmap();
    // The right edge of the sheet in pixels, from which the strip for the text is measured to the
    // left.
    const int prawa = TAllPrinter::Zaokraglij(drukarka.Papier.SzerokoscMM * drukarka.Papier.pktNaMmSzer);
    int szare = 0;
    int inne = 0;
    for (int y = 0; y < strona.height(); ++y)
        for (int x = 0; x < strona.width(); ++x) {
            const QRgb p = strona.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            // Grey means equal red, green and blue, which also takes in the softened edges of the
            // letters. Whatever is not white and lies outside the strip or has a tint counts as a
            // fault.
            if (x >= prawa - 40 && x < prawa && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                ++szare;
            else
                ++inne;
        }
    EXPECT_GT(szare, 100) << "grey text in the last 40 pixels before the right edge";
    EXPECT_EQ(inne, 0);
    EXPECT_TRUE(drukarka.DrukNapisJakoZnakWodny) << "only the job's end switches it off";
}

TEST_F(AllPrinterTest, WithoutSmtpTheMailGoesToTheDesktopMailClient)
{
    vhtest::TempDir katalog;
    const QString zapis = katalog.File(QStringLiteral("argumenty.txt"));
    // Stands in for the desktop's mail program and writes its arguments one to a line, so the test
    // can see exactly what would have been opened.
    const QString skrypt = katalog.Write(QStringLiteral("xdg-email"),
                                         "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + zapis.toUtf8() + "'\n");
    QFile::setPermissions(skrypt, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString poprzedni = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(skrypt);
    // A set DISPLAY makes the program believe it runs on a desktop, which sends the mail to the
    // mail client.
    const TSrodowisko pulpit("DISPLAY", ":0");
    TPlikowa t(rdPDF);
    t.Drukarka.SetTerazWydrukDoEmail(true);
    JedenPdf(t.Drukarka, QStringLiteral("Wydruk"));
    const QStringList pliki = t.Drukarka.ListMailFile();
    ASSERT_EQ(pliki.size(), 1);
    EXPECT_TRUE(t.Drukarka.WyslijMailem(QStringLiteral("anna@example.com"), QStringLiteral("Anna"), true));
    DesktopLauncher::SetMailProgram(poprzedni);
    // Cuts the last line break before splitting, or the list would end in an extra empty entry.
    // The empty subject in the middle is a real argument and has to stay.
    const QStringList argumenty = QString::fromUtf8(Czytaj(zapis)).chopped(1).split(u'\n');
    EXPECT_EQ(argumenty, QStringList({QStringLiteral("--utf8"), QStringLiteral("--subject"), QString(), QStringLiteral("--attach"),
                                      QFileInfo(pliki[0]).absoluteFilePath(), QStringLiteral("\"Anna\" <anna@example.com>")}))
        << argumenty.join(u'|').toStdString();
    EXPECT_TRUE(t.Drukarka.ListMailFile().isEmpty());
    // The mail client opens the attachment on its own after the call returns, so the file has to
    // stay on disk although the list has been emptied.
    EXPECT_TRUE(QFile::exists(pliki[0]));
}

TEST_F(AllPrinterTest, WithoutADesktopTheMailGoesThroughTheMailServer)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    // Both variables have to go: either one left in place would still count as a desktop.
    const TSrodowisko x11("DISPLAY", nullptr);
    const TSrodowisko wayland("WAYLAND_DISPLAY", nullptr);
    TPlikowa t(rdPDF);
    t.Drukarka.SetTerazWydrukDoEmail(true);
    JedenPdf(t.Drukarka, QStringLiteral("Wydruk"));
    ASSERT_FALSE(UstawPocztyWydrukowHook);
    try {
        t.Drukarka.WyslijMailem(QStringLiteral("anna@example.com"), QString(), false);
        FAIL() << "a mail went without a mail server";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"Brak ustawień serwera poczty")) << e.Message().toStdString();
    }
    // The failed attempt empties the list as well, so the second attempt needs a new printout to
    // attach.
    EXPECT_TRUE(t.Drukarka.ListMailFile().isEmpty());

    JedenPdf(t.Drukarka, QStringLiteral("Wydruk"));
    const QStringList pliki = t.Drukarka.ListMailFile();
    ASSERT_EQ(pliki.size(), 1);
    // Supplies the server settings whose absence caused the error above. It holds a reference to
    // the local server, so it is reset right after the sending, before the checks.
    UstawPocztyWydrukowHook = [&serwer](TWyslijeMail& wyslij) {
        wyslij.SetHost(serwer.Host());
        wyslij.SetPort(serwer.Port());
        wyslij.SetOdAdres(QStringLiteral("wydruki@example.com"));
    };
    t.Drukarka.onEmail = [](QString&, QString&, QString& temat) { temat = QStringLiteral("Faktura"); };
    const bool wyslano = t.Drukarka.WyslijMailem(QStringLiteral("anna@example.com;jan@example.com"), QStringLiteral("Biuro, Kraków"), false);
    UstawPocztyWydrukowHook = nullptr;
    EXPECT_TRUE(wyslano);
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, QStringList({QStringLiteral("anna@example.com"), QStringLiteral("jan@example.com")}));
    const QJsonObject mail = vhtest::ParseMail(listy[0].Data);
    // One display name is put on both addresses, in quotes, because its comma would otherwise
    // split it into two entries.
    EXPECT_EQ(mail.value(QStringLiteral("to")).toString(),
              QStringLiteral("\"Biuro, Kraków\" <anna@example.com>, \"Biuro, Kraków\" <jan@example.com>"));
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("Faktura"));
    QStringList nazwy;
    for (const QJsonValue& czesc : mail.value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty())
            nazwy << czesc.toObject().value(QStringLiteral("filename")).toString();
    EXPECT_EQ(nazwy, QStringList(QFileInfo(pliki[0]).fileName()));
}

TEST_F(AllPrinterTest, APdfIsSignedAtTheEndOfTheJob)
{
    vhtest::TempDir certyfikaty;
    const pdftest::TTestCertificates certs(certyfikaty.Path());
    TPlikowa t(rdPDF);
    t.Drukarka.SetNiePokazujInfoPowstalePliki(true);
    t.Drukarka.PodpiszDokPDF = true;
    t.Drukarka.PodpisPDFAutor = QStringLiteral("Jan Kowalski");
    t.Drukarka.PodpisPDFPowod = QStringLiteral("Zatwierdzam");
    t.Drukarka.PodpisPDFRodzaj = 1;
    t.Drukarka.PodpisPDFZPliku = true;
    t.Drukarka.PodpisPDFZPlikuPath = certs.File(QStringLiteral("signer.pfx"));
    t.Drukarka.PodpisPDFZPlikuHaslo = QStringLiteral("tajne");
    // The signing gets the certificates' folder for its temporary files, so they do not appear
    // beside the PDF.
    t.Drukarka.KatalogTemp = certyfikaty.Path();
    t.Drukarka.SetPodpisPDFSzerokosc(50);
    t.Drukarka.SetPodpisPDFWysokosc(20);
    t.Drukarka.SetPodpisPDFMarginesBoczny(10);
    t.Drukarka.SetPodpisPDFMarginesGorny(15);
    JedenPdf(t.Drukarka, QStringLiteral("Dokument do podpisu"));
    ASSERT_EQ(t.Drukarka.PrintListFile().size(), 1);
    const QString plik = t.Drukarka.PrintListFile().first();
    // -nocert leaves the certificate chain unchecked: the test's certificate has no trusted
    // issuer, and the question here is whether the signature matches the file.
    const auto sig = RunTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), plik});
    EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signature Validation: Signature is Valid."))) << sig.Out.toStdString();
    EXPECT_TRUE(sig.Out.contains(QStringLiteral("Signer Certificate Common Name: Jan Kowalski")));
    const int x = t.Drukarka.PodpisPDFMarginesBoczny();
    const int y = t.Drukarka.PodpisPDFMarginesGorny();
    // The sizes are given in millimetres and come back in points: 10 * 2.8346 = 28.3, so 28, and
    // 20 * 2.8346 = 56.7, so 57.
    EXPECT_EQ(x, 28);
    EXPECT_EQ(t.Drukarka.PodpisPDFWysokosc(), 57);
    // PDF measures upwards from the bottom of the page, so the upper margin becomes the page
    // height less 15 mm and less the signature's own height of 57.
    EXPECT_EQ(y, TAllPrinter::Zaokraglij(TPrintLength(t.Drukarka.Papier.WysokoscPKT) - TPrintLength(15) * Mm(2.8346) - TPrintLength(57)));
    const QByteArray rect = "/Rect [" + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ';
    EXPECT_TRUE(Czytaj(plik).contains(rect)) << rect.toStdString();
}

TEST_F(AllPrinterCupsTest, JoinedPrintoutsMakeOneSpoolerJob)
{
    VH_CUPS_PDF_PRINTER();
    TAllPrinter drukarka;
    drukarka.SetPrinterIndex(Indeks(drukarka, vhtest::CupsPdfPrinter::Name()));
    drukarka.SetRodzajDrukowania(rdGraficzny);
    const QString tytul = QStringLiteral("Razem%1").arg(QCoreApplication::applicationPid());
    drukarka.Title = tytul;
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    // From here EndDoc finishes a document but not the spooler job; WydrukujKilkaDokumentowRazem
    // closes it for both.
    drukarka.WlaczKilkaDokumentowRazem();
    for (const QString& tekst : {QStringLiteral("Pierwszy dokument"), QStringLiteral("Drugi dokument")}) {
        drukarka.PrzygotujDaneDrukarki();
        drukarka.BeginDoc();
        drukarka.TextOutMm(TPrintLength(20), TPrintLength(20), tekst);
        drukarka.EndDoc();
        EXPECT_TRUE(drukarka.Printing()) << "the joined job goes on";
        const TPrinterOrientation orientacja = drukarka.Orientation();
        // The opposite orientation is asked for on purpose: while the job runs the request has no
        // effect, and the old value must come back.
        drukarka.SetOrientation(orientacja == poPortrait ? poLandscape : poPortrait);
        EXPECT_EQ(drukarka.Orientation(), orientacja);
    }
    drukarka.WydrukujKilkaDokumentowRazem();
    EXPECT_FALSE(drukarka.Printing());
    const QString tekst = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, tytul);
    EXPECT_TRUE(tekst.contains(u"Pierwszy dokument")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"Drugi dokument")) << tekst.toStdString();
    // The extracted text has a form feed at the end of each page, so two of them mean that both
    // documents are in this one file.
    EXPECT_EQ(tekst.count(u'\f'), 2) << "two pages in one file";
}

} // namespace

namespace {

TEST(TekstOSzerokosciTest, SpacesGiveWayFirstOnePixelEach)
{
    // Letters 6 pixels wide, spaces 3.
    const auto szerokosc = [](const QString& t) { return int(t.size() * 6 - t.count(u' ') * 3); };
    const QString tekst = QStringLiteral("a b c d e f");
    // Eleven characters, five of them spaces: 11 * 6 - 5 * 3 = 51 pixels. The widths asked for
    // below are counted from this natural width.
    const int w = szerokosc(tekst);
    using K = TekstOSzerokosci::TKawalek;
    // Writes the pieces as text@x. For three pixels less, "a " takes 6 + 2 = 8, so b starts at 8,
    // c at 16 and the untouched rest at 24.
    const auto jakTekst = [](const QList<K>& l) {
        QStringList s;
        for (const K& k : l)
            s << k.Tekst + u'@' + QString::number(k.X);
        return s.join(u'|');
    };
    // At the natural width nothing has to give way, so the text stays in one piece. At seven less,
    // a takes 5 and its space 2, which puts b at 7; the pieces end at 38 + 6 = 44, that is 51 - 7.
    EXPECT_EQ(jakTekst(TekstOSzerokosci::Rozloz(tekst, w, szerokosc)), QStringLiteral("a b c d e f@0"));
    // Three pixels too wide with five spaces: three spaces are one pixel narrower each.
    EXPECT_EQ(jakTekst(TekstOSzerokosci::Rozloz(tekst, w - 3, szerokosc)), QStringLiteral("a @0|b @8|c @16|d e f@24"));
    // Seven pixels too wide: two letters give one pixel each and the five spaces the rest.
    EXPECT_EQ(jakTekst(TekstOSzerokosci::Rozloz(tekst, w - 7, szerokosc)),
              QStringLiteral("a@0| @5|b@7| @12|c @14|d @22|e @30|f@38"));
    // No spaces: letters alone give way.
    EXPECT_EQ(jakTekst(TekstOSzerokosci::Rozloz(QStringLiteral("abc"), 16, szerokosc)), QStringLiteral("a@0|b@5|c@10"));
}

} // namespace

namespace {

TEST_F(AllPrinterTest, WithoutBazaSetTheSharedFolderIsEmptyAndReported)
{
    // The folder is that of the test program, so this program may not share a folder with one that
    // writes a "baza.set"; the assertion stops the test if it does.
    const QString katalog = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
    ASSERT_FALSE(QFile::exists(katalog + QStringLiteral("baza.set"))) << "the test expects no installation beside it";
    EXPECT_EQ(KodyDruk::GetSharedDir(), QString());
    EXPECT_EQ(Komunikaty(), QStringList(QStringLiteral("Nie znaleziono pliku \"Baza.set\" w katalogu: \r") + katalog));
    EXPECT_EQ(KodyDruk::NazwaPliku(), QStringLiteral("KodyDruk.ini"));
}

TEST(PrinterPortTest, PortNamesBecomeDevices)
{
    // An override left in the environment would replace the first row's answer, so it is taken
    // away for the table and put back at the end.
    const QByteArray lpt1 = qgetenv("TALVO_LPT1");
    qunsetenv("TALVO_LPT1");
    // LPT numbers count from 1 and the devices from 0, in either letter case. A prefix such as
    // "serial:" and settings after "?" are cut off, and a plain device path passes unchanged.
    const struct {
        const char* Port;
        const char* Urzadzenie;
    } przypadki[] = {
        {"LPT1", "/dev/lp0"},
        {"lpt2", "/dev/lp1"},
        {"parallel:/dev/lp2", "/dev/lp2"},
        {"serial:/dev/ttyS0?baud=9600", "/dev/ttyS0"},
        {"/dev/usb/lp0", "/dev/usb/lp0"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TPrinterPort::Urzadzenie(QString::fromLatin1(p.Port)), QString::fromLatin1(p.Urzadzenie)) << p.Port;
    // With the variable set it takes precedence over the built-in device, which is how the port
    // tests reach their pseudo-terminals.
    qputenv("TALVO_LPT1", "/dev/pts/99");
    EXPECT_EQ(TPrinterPort::Urzadzenie(QStringLiteral("LPT1")), QStringLiteral("/dev/pts/99"));
    if (lpt1.isEmpty())
        qunsetenv("TALVO_LPT1");
    else
        qputenv("TALVO_LPT1", lpt1);
}

} // namespace
