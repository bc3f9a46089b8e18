/*
 * Checks the canvases that print in characters: how millimetres become columns and lines, how
 * fonts become printer codes, and which bytes reach a file, a port, a CUPS queue or a caller's
 * function. A sink takes its settings through SetParams and then goes through BeginDoc, NewPage,
 * PoczatekBloku, the drawing, KoniecBloku, EndPage and EndDoc; tests that look only at the
 * character grid just open a block. File sinks leave their path in Params.GeneratedFile(), where
 * the tests read it. PrintFileCounter, the stored messages and the port variables of the
 * environment are shared by the whole process, so tests set, save or clear them around their
 * calls.
 */
#include "foundation/messages/uKomunikatyQOR.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintPodgladTekstCanvasOld.h"
#include "print/devices/text/PrintTekstOld.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/devices/text/PrintTekstUrzadzenia.h"
#include "print/devices/text/TekstGeometria.h"
#include "print/devices/tests/OdbiorGniazda.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTcpServer>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

namespace tekstcanvastest {

TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

QByteArray CzytajPlik(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing golden file gives an empty array, which a caller has to rule out itself before it
// compares.
QByteArray Wzorzec(const QString& nazwa) { return CzytajPlik(QStringLiteral(PRINT_DEVICES_TESTS_DIR "/golden/") + nazwa); }

// Keeps the framework's messages instead of showing them.
class TZapisaneKomunikaty : public ITKomunikatyForm {
public:
    // The framework creates the form through the registered maker, so a test has no object to ask.
    // The list is therefore static, outlives the single test and is cleared by the fixture.
    static QStringList& Teksty()
    {
        static QStringList teksty;
        return teksty;
    }
    // Both overloads store the text and answer at once with the default button, so a question in
    // the tested code does not wait for a user.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny,
                          TKomRodzajOkna, const QString&, const QString&, int, const TArrayKDodIkony&, int,
                          const QString&) override
    {
        Teksty() << aKomunikat;
        return aDomyslny;
    }
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslny,
                          const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int,
                          int) override
    {
        Teksty() << aKomunikat;
        return aDomyslny;
    }
};

// Settings of a printout writing into a folder of the test.
class TekstCanvasTest : public ::testing::Test {
protected:
    TekstCanvasTest() : Params(&Global)
    {
        TZapisaneKomunikaty::Teksty().clear();
        // Registered for the length of one test; the destructor removes it under the same name, so
        // the maker does not stay behind for later tests.
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [] { return std::make_unique<TZapisaneKomunikaty>(); });
        Params.SetDirectoryName(Katalog.Path());
        Params.SetFileName(QStringLiteral("Raport"));
        Params.SetTitle(QStringLiteral("Raport testowy"));
    }
    ~TekstCanvasTest() override { UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat")); }

    // A code set of plain numbers that are easy to read in the output.
    TTxtCodePrinter* ZestawKodow()
    {
        // The set in use is found by the number kept in Params, so changes made through this
        // pointer are what a canvas sees at its next SetParams. The cast relies on the list
        // holding objects of this type.
        return static_cast<TTxtCodePrinter*>(Params.TxtListCodePrinter()->GetParam(Params.TxtCodePrinter()));
    }
    void UstawProsteKody()
    {
        // The numbers are decimal bytes: #27#64 is ESC "@", #27#48 is ESC "0" and #12 is a form
        // feed. The codes for 10 and 12 characters per inch are the ones that font sizes 12 and 10
        // lead to.
        TTxtCodePrinter* kody = ZestawKodow();
        kody->SetInit(QStringLiteral("#27#64"));
        kody->SetLPI(8, QStringLiteral("#27#48"));
        kody->SetCPI(10, QStringLiteral("#18"));
        kody->SetCPI(12, QStringLiteral("#27#77"));
        kody->SetBoldOn(QStringLiteral("#27#69"));
        kody->SetBoldOff(QStringLiteral("#27#70"));
        kody->SetNextPage(QStringLiteral("#12"));
    }

    // Two pages of one block each: a bold heading, a line with Polish letters, a framed text.
    void MalyWydruk(IPrintCanvas& c)
    {
        c.SetParams(&Params);
        c.BeginDoc();
        for (int strona = 1; strona <= 2; ++strona) {
            c.NewPage();
            c.PoczatekBloku(TPrintLength());
            c.ZmienFont(QStringLiteral("Courier New"), 10, 0, fsBold);
            c.TextOut(TPrintLength(), TPrintLength(), TPrintLength(), QStringLiteral("Strona %1").arg(strona));
            c.ZmienFont(QStringLiteral("Courier New"), 10, 0, 0);
            // With font size 10 a character is 2.1167 mm wide, so 25.4 mm is cut down to column
            // 11.
            c.TextOut(Mm(25.4), TPrintLength(), TPrintLength(), QStringLiteral("Zażółć gęślą jaźń"));
            c.Rectangle(TPrintLength(), Mm(3.175), Mm(25.4), Mm(15.875));
            c.ZmienFont(QStringLiteral("Courier New"), 10, 0, fsBold);
            c.TextOut(Mm(2.1167), Mm(6.35), TPrintLength(), QStringLiteral("Suma"));
            c.KoniecBloku();
            c.EndPage();
        }
        c.EndDoc();
    }

    vhtest::TempDir Katalog;
    // Params is built on the address of Global, so Global must be declared first: members are
    // created in this order and destroyed in reverse.
    TGlobalParams Global;
    TPrintParamList Params;
};

// The width of a character is 25.4 mm divided by the characters per inch, rounded to four places:
// 25.4 / 12 = 2.1167. The sizes lie on both sides of a step, as 11 and 12, or 18 and 19, where the
// density changes.
TEST_F(TekstCanvasTest, CharactersPerInchFollowTheFontSize)
{
    const struct {
        int32_t size;
        int32_t cpi;
        double width;
    } cases[] = {{6, 20, 1.27}, {8, 17, 1.4941}, {9, 15, 1.6933}, {10, 12, 2.1167}, {11, 12, 2.1167},
                 {12, 10, 2.54}, {18, 10, 2.54}, {19, 5, 5.08}};
    for (const auto& c : cases) {
        TBuforTekstCanvas bufor;
        bufor.ZmienSize(c.size);
        EXPECT_EQ(bufor.CPI(), c.cpi) << c.size;
        EXPECT_EQ(bufor.TextWidth(QStringLiteral("x")), Mm(c.width)) << c.size;
        EXPECT_EQ(bufor.PodajParametr(cpZiarnoZnak), Mm(c.width)) << c.size;
    }
    TBuforTekstCanvas bufor;
    bufor.SetLPI(8);
    // The height comes from the line density alone, whatever the text: 25.4 / 8 = 3.175 mm, and
    // 25.4 / 6 = 4.2333 mm below.
    EXPECT_EQ(bufor.TextHeight(QStringLiteral("cokolwiek")), Mm(3.175));
    bufor.SetLPI(6);
    EXPECT_EQ(bufor.PodajParametr(cpZiarnoLinia), Mm(4.2333));
    EXPECT_EQ(bufor.PodajParametr(cpPrzesuniecieTabSzerokosc), TPrintLength());
    bufor.ZmienSize(10);
    // ToZiarno cuts down to whole cells. Because the width is rounded up to 2.1167, twelve cells
    // would be 25.4004 mm, a little more than 25.4, so eleven remain.
    EXPECT_EQ(bufor.ToZiarno(Mm(25.4)), Mm(2.1167 * 11));
}

// Before a size is set both canvases must use cells of 2.54 mm, 10 characters per inch; with
// different cells, a place worked out on one would be another column on the other.
TEST_F(TekstCanvasTest, BothCanvasesStartOnTheSameGrid)
{
    TBuforTekstCanvas bufor;
    TPrintTekst tekst;
    EXPECT_EQ(bufor.CPI(), tekst.CPI());
    EXPECT_EQ(bufor.TextWidth(QStringLiteral("x")), tekst.SredniaSzerokoscZnaku());
    EXPECT_EQ(bufor.TextWidth(QStringLiteral("x")), Mm(2.54));
}

// The first size in a block fixes its density, because a block has a single character grid. Size
// 12 gives 10 characters per inch and the following 6 changes nothing; after KoniecBloku and a new
// PoczatekBloku the 6 counts and gives 20.
TEST_F(TekstCanvasTest, OnlyTheFirstSizeOfABlockCounts)
{
    TBuforTekstCanvas bufor;
    bufor.PoczatekBloku();
    bufor.ZmienSize(12);
    bufor.ZmienSize(6);
    EXPECT_EQ(bufor.CPI(), 10);
    bufor.KoniecBloku();
    bufor.PoczatekBloku();
    bufor.ZmienSize(6);
    EXPECT_EQ(bufor.CPI(), 20);

    // The printing canvas keeps the same rule: size 10 comes first and gives 12, and the later
    // size 12 does not turn it into 10.
    TPrintTekst tekst;
    tekst.PoczatekBloku(TPrintLength());
    tekst.ZmienSize(10);
    tekst.ZmienSize(12);
    EXPECT_EQ(tekst.CPI(), 12);
}

TEST_F(TekstCanvasTest, TheTextPageIsCutToWholeLines)
{
    Params.SetLPI(6);
    Params.TxtListPaperSize()->Add(new TTxtPaperSize(7, QStringLiteral("A4"), TPrintLength(210), TPrintLength(297)));
    Params.SetTxtPaperSize(7);
    TBuforTekstCanvas bufor;
    // SetParams writes the page measures back into Params, where the checks read them, so it has
    // to be called again after the settings change.
    bufor.SetParams(&Params);
    // 297 mm hold 70 whole lines of 4.2333 mm, which is 296.331 mm; the rest is cut off. The page
    // sizes below add the margins of 5 mm on both sides: 296.331 + 10 = 306.331.
    EXPECT_EQ(Params.ClientPageHeightFiz(), Mm(296.331));
    EXPECT_EQ(Params.ClientPageWidthFiz(), TPrintLength(210));
    EXPECT_EQ(Params.PageWidth(), TPrintLength(220));
    EXPECT_EQ(Params.PageHeight(), Mm(306.331));
    EXPECT_EQ(Params.MarginesLewyFiz(), TPrintLength(5));
    EXPECT_EQ(Params.MarginesDolnyFiz(), TPrintLength(5));

    Params.SetLPI(8);
    // No paper with this number is in the list, so a fallback of 203.2 by 279.4 mm is expected.
    // Its height is exactly 88 lines of 3.175 mm, so nothing is cut.
    Params.SetTxtPaperSize(99);
    bufor.SetParams(&Params);
    EXPECT_EQ(Params.ClientPageHeightFiz(), Mm(279.4));
    EXPECT_EQ(Params.ClientPageWidthFiz(), Mm(203.2));
    EXPECT_EQ(Params.PageWidth(), Mm(213.2));
    EXPECT_EQ(Params.PageHeight(), Mm(289.4));
}

TEST_F(TekstCanvasTest, TextLandsInWholeColumnsAndLines)
{
    TPrintTekst tekst;
    tekst.PoczatekBloku(Mm(10));
    tekst.ZmienFont(QStringLiteral("Courier New"), 10, 0, 0);
    ASSERT_EQ(tekst.SredniaSzerokoscZnaku(), Mm(2.1167));
    tekst.TextOut(Mm(25.4), Mm(10 + 3.175), TPrintLength(), QStringLiteral("A"));
    EXPECT_EQ(tekst.Siatka().Linia(1), QString(11, u' ') + u'A') << "25.4 mm at CPI 12 is column 11";
    tekst.TextOut(Mm(2.1167 * 3), Mm(10 + 3.175), TPrintLength(), QStringLiteral("xy"));
    EXPECT_EQ(tekst.Siatka().Linia(1), QStringLiteral("   xy      A"));
    // A later text replaces the characters under it: from column 4 on it covers the "y", the
    // blanks and the "A" in column 11, while the "x" in column 3 stays.
    tekst.TextOut(Mm(2.1167 * 4), Mm(10 + 3.175), TPrintLength(), QStringLiteral("ZZZZZZZZZZ"));
    EXPECT_EQ(tekst.Siatka().Linia(1), QStringLiteral("   xZZZZZZZZZZ"));
    // A line that nothing was written to is empty and not filled with spaces.
    EXPECT_EQ(tekst.Siatka().Linia(0), QString());

    TPrintTekst dziesiec;
    dziesiec.PoczatekBloku(TPrintLength());
    dziesiec.ZmienSize(12);
    // At 10 characters per inch the same 25.4 mm divide evenly by 2.54, so the text starts in
    // column 10.
    dziesiec.TextOut(Mm(25.4), TPrintLength(), TPrintLength(), QStringLiteral("A"));
    EXPECT_EQ(dziesiec.Siatka().Linia(0), QString(10, u' ') + u'A');
}

TEST_F(TekstCanvasTest, BoxesAreDashesAndBarsWithDashesAtTheCrossings)
{
    TPrintTekst tekst;
    tekst.PoczatekBloku(TPrintLength());
    tekst.ZmienSize(12);
    tekst.Rectangle(TPrintLength(), TPrintLength(), Mm(2.54 * 6), Mm(3.175 * 4));
    EXPECT_EQ(tekst.Siatka().Linia(0), QStringLiteral("------"));
    EXPECT_EQ(tekst.Siatka().Linia(1), QStringLiteral("|    |"));
    EXPECT_EQ(tekst.Siatka().Linia(2), QStringLiteral("|    |"));
    EXPECT_EQ(tekst.Siatka().Linia(3), QStringLiteral("------"));
    // Whichever comes first, the crossing keeps its dash.
    tekst.Line(Mm(2.54 * 2), TPrintLength(), Mm(2.54 * 2), Mm(3.175 * 4));
    tekst.Line(TPrintLength(), Mm(3.175 * 2), Mm(2.54 * 6), Mm(3.175 * 2));
    EXPECT_EQ(tekst.Siatka().Linia(0), QStringLiteral("------"));
    EXPECT_EQ(tekst.Siatka().Linia(1), QStringLiteral("| |  |"));
    EXPECT_EQ(tekst.Siatka().Linia(2), QStringLiteral("------"));
    tekst.Line(TPrintLength(), TPrintLength(), Mm(2.54 * 3), Mm(3.175 * 4));
    EXPECT_EQ(tekst.Siatka().Linia(0), QStringLiteral("------")) << "a slanted line draws nothing";
}

TEST_F(TekstCanvasTest, StylesBecomeCodesAndTouchingBoldTextsShareThem)
{
    // Readable marks in place of control bytes make the order of the codes visible in the expected
    // lines.
    TKodyPrnTxt kody;
    kody.BoldOn = QStringLiteral("[B]");
    kody.BoldOff = QStringLiteral("[/B]");
    kody.ItalicOn = QStringLiteral("[I]");
    kody.ItalicOff = QStringLiteral("[/I]");
    TPrintTekst tekst;
    tekst.SetKodyDrukarki(kody);
    tekst.PoczatekBloku(TPrintLength());
    tekst.ZmienFont(QStringLiteral("Courier New"), 12, 0, fsBold);
    tekst.TextOut(TPrintLength(), TPrintLength(), TPrintLength(), QStringLiteral("Ala"));
    // The first text fills columns 0 to 2 and this one begins in column 3 with the same style, so
    // bold is not switched off and on between them.
    tekst.TextOut(Mm(2.54 * 3), TPrintLength(), TPrintLength(), QStringLiteral("Ola"));
    tekst.ZmienStyle(fsItalic);
    // One column stays free before this text, and the blank for it must stand outside the codes of
    // both styles.
    tekst.TextOut(Mm(2.54 * 7), TPrintLength(), TPrintLength(), QStringLiteral("kot"));
    tekst.ZmienStyle(fsBold | fsItalic);
    tekst.TextOut(TPrintLength(), Mm(3.175), TPrintLength(), QStringLiteral("pies"));
    tekst.ZmienStyle(0);
    tekst.TextOut(Mm(2.54 * 5), Mm(3.175), TPrintLength(), QStringLiteral("dom"));
    EXPECT_EQ(tekst.Linia(0), QStringLiteral("[B]AlaOla[/B] [I]kot[/I]"));
    // Bold is closed before italic, in the order in which they were opened. The codes take no
    // columns: the text in column 5 still has just one blank after the four letters before it.
    EXPECT_EQ(tekst.Linia(1), QStringLiteral("[B][I]pies[/B][/I] dom"));
}

TEST_F(TekstCanvasTest, WidePrintFramesTheBlock)
{
    Params.SetPrintType(ptTxtPrnFile);
    UstawProsteKody();
    // Codes 14 and 20 switch wide print on and off. Size 20 needs 5 characters per inch, which
    // wide print reaches from the code for 10.
    ZestawKodow()->SetWideOn(QStringLiteral("#14"));
    ZestawKodow()->SetWideOff(QStringLiteral("#20"));
    TPrintPrnFile plik;
    plik.SetParams(&Params);
    plik.BeginDoc();
    plik.NewPage();
    plik.PoczatekBloku(TPrintLength());
    plik.ZmienSize(20);
    ASSERT_EQ(plik.CPI(), 5);
    plik.TextOut(TPrintLength(), TPrintLength(), TPrintLength(), QStringLiteral("DUZE"));
    plik.TextOut(TPrintLength(), Mm(3.175), TPrintLength(), QStringLiteral("dalej"));
    plik.KoniecBloku();
    plik.EndPage();
    plik.EndDoc();
    // After the start line come the code for 10 characters, wide on, both lines, and wide off once
    // at the end of the block, not on each line. The literals are split because a hexadecimal
    // escape takes in all the hexadecimal digits that follow it: "\x1B0" or "\x0ED" would be read
    // as one longer escape.
    EXPECT_EQ(CzytajPlik(Params.GeneratedFile()).toHex(' '),
              QByteArray("\x1B@\x1B" "0\r\n\x12\x0E" "DUZE\r\ndalej\x14\r\n\x0C\r\n").toHex(' '));

    // With neither a wide code nor a code for 5 characters the printer cannot be told to print so
    // wide, so the density stays at 10.
    ZestawKodow()->SetWideOn(QString());
    ZestawKodow()->SetCPI(5, QString());
    TPrintTekst bezSzerokiego;
    bezSzerokiego.SetParams(&Params);
    bezSzerokiego.ZmienSize(20);
    EXPECT_EQ(bezSzerokiego.CPI(), 10);
}

TEST_F(TekstCanvasTest, StoredCodesDecodeToBytes)
{
    Params.SetPrintType(ptTxtPrnFile);
    // The first "#" may be missing. One part that is not a number drops the whole code. A number
    // above 255 keeps its low byte: 283 - 256 = 27, which is ESC. An empty code leaves no start
    // line at all, not even its CR LF.
    const struct {
        QString stored;
        QByteArray start;
    } cases[] = {{QStringLiteral("#27#64"), "\x1B@\r\n"}, {QStringLiteral("27#64"), "\x1B@\r\n"},
                 {QStringLiteral("27#x4"), ""},               {QStringLiteral("283"), "\x1B\r\n"},
                 {QString(), ""}};
    for (const auto& c : cases) {
        UstawProsteKody();
        ZestawKodow()->SetInit(c.stored);
        // The line density code shares the start line with the init code, so it is emptied to
        // leave only the bytes under test.
        ZestawKodow()->SetLPI(8, QString());
        TPrintPrnFile plik;
        MalyWydruk(plik);
        // The start line, when there is one, comes before the first block line.
        const QByteArray oczekiwany = c.start + "\x1BM\x1B" "EStrona 1";
        EXPECT_EQ(CzytajPlik(Params.GeneratedFile()).left(oczekiwany.size()).toHex(' '), oczekiwany.toHex(' '))
            << c.stored.toStdString();
    }
}

TEST_F(TekstCanvasTest, PolishLettersReachThePrinterInTheChosenEncoding)
{
    Params.SetPrintType(ptTxtPrnFile);
    const struct {
        // The table gives the byte for "ł": 0x88 in Latin 852, 0x92 in Mazovia, and a plain "l"
        // without Polish letters.
        TPolishLetters letters;
        QByteArray l;
    } cases[] = {{Latin, "\x88"}, {Mazovia, "\x92"}, {WithOutPl, "l"}};
    for (const auto& c : cases) {
        Params.SetPolishLetters(c.letters);
        TPrintPrnFile plik;
        MalyWydruk(plik);
        // The conversion by cast relies on both enumerations numbering the encodings alike. Each
        // letter becomes one byte, so "ł", the fifth letter of the word, is at index 4.
        const QByteArray slowo = KodyDruk::Tekst(QStringLiteral("Zażółć"), TPolskieZnaki(c.letters));
        EXPECT_EQ(slowo.mid(4, 1), c.l) << int(c.letters);
        EXPECT_TRUE(CzytajPlik(Params.GeneratedFile()).contains(slowo)) << int(c.letters);
    }
}

TEST_F(TekstCanvasTest, FileNamesAreCleanedNumberedAndMadeUnique)
{
    // From this title the colon is expected to become a space and the slash to vanish, which gives
    // "Raport", two spaces and "AB".
    Params.SetFileName(QStringLiteral("Raport: A/B"));
    Params.SetPrintType(ptTxtPrnFile);
    // The number in the name is a global counter; it is set here to make the name predictable, and
    // taking a name raises it to 4.
    PrintFileCounter = 3;
    TPrintPrnFile pierwszy;
    MalyWydruk(pierwszy);
    EXPECT_EQ(pierwszy.FileCount(), 3);
    EXPECT_EQ(Params.GeneratedFile(), QDir(Katalog.Path()).filePath(QStringLiteral("Raport  AB.3.prn.txt")));
    EXPECT_EQ(PrintFileCounter, 4);

    // The same name held by another program.
    QFile trzymany(QDir(Katalog.Path()).filePath(QStringLiteral("Raport  AB.3.prn.txt")));
    ASSERT_TRUE(trzymany.open(QIODevice::ReadWrite));
    // flock belongs to the opened file and not to the process, so a second opening within this
    // test meets the lock just as another program would.
    ASSERT_EQ(::flock(trzymany.handle(), LOCK_EX | LOCK_NB), 0);
    // Set back so that the second printout asks for the very name that is locked. The way out is a
    // suffix before the last extension: "prn_1.txt".
    PrintFileCounter = 3;
    TPrintPrnFile drugi;
    MalyWydruk(drugi);
    EXPECT_EQ(Params.GeneratedFile(), QDir(Katalog.Path()).filePath(QStringLiteral("Raport  AB.3.prn_1.txt")));
}

TEST_F(TekstCanvasTest, NoFreeNameStopsAfterTheMessage)
{
    // 300 characters exceed the 255 bytes a file name may have on common Linux file systems. A
    // suffix only makes the name longer, so trying further names cannot help.
    Params.SetFileName(QString(300, u'x'));
    Params.SetPrintType(ptTxtFile);
    // Read before BeginDoc, because taking a name can raise the counter and the message must carry
    // the number that was tried.
    const int32_t numer = PrintFileCounter;
    TPrintTxtFile plik;
    plik.SetParams(&Params);
    // The user has been told by the message already, so the printout ends with the silent EAbort
    // and not with a second error text.
    EXPECT_THROW(plik.BeginDoc(), EAbort);
    ASSERT_EQ(TZapisaneKomunikaty::Teksty().size(), 1);
    // The file in its folder and why none of its names could be made.
    EXPECT_EQ(TZapisaneKomunikaty::Teksty()[0],
              QStringLiteral("Nie można utworzyć pliku: ^%1/%2.%3.txt: %4.")
                  .arg(Katalog.Path(), Params.FileNameForPrintToFile())
                  .arg(numer)
                  .arg(TWholeFile::ErrorText(ENAMETOOLONG)));
}

TEST_F(TekstCanvasTest, FileSinksMatchTheirGoldenFiles)
{
    UstawProsteKody();
    Params.SetPolishLetters(Latin);
    const struct {
        TPrintType type;
        std::function<std::unique_ptr<IPrintCanvas>()> make;
        const char* golden;
        const char* ending;
    } cases[] = {
        {ptTxtFile, [] { return std::make_unique<TPrintTxtFile>(); }, "wydruk.txt", ".txt"},
        {ptTxtPrnFile, [] { return std::make_unique<TPrintPrnFile>(); }, "wydruk.prn.txt", ".prn.txt"},
        {ptTxtCPIFile, [] { return std::make_unique<TPrintTxtCodeFile>(); }, "wydruk.code.txt", ".code.txt"},
    };
    for (const auto& c : cases) {
        Params.SetPrintType(c.type);
        // Saved before printing, since the printout itself moves the counter on.
        const int32_t numer = PrintFileCounter;
        auto canvas = c.make();
        MalyWydruk(*canvas);
        EXPECT_EQ(Params.GeneratedFile(),
                  QDir(Katalog.Path()).filePath(QStringLiteral("Raport.%1%2").arg(numer).arg(QLatin1String(c.ending))));
        const QByteArray golden = Wzorzec(QLatin1String(c.golden));
        // Without this check a missing golden file would show up only as a long difference between
        // bytes.
        ASSERT_FALSE(golden.isEmpty()) << c.golden;
        EXPECT_EQ(CzytajPlik(Params.GeneratedFile()), golden) << c.golden;
    }
}

// A printout file the disk cannot hold fails naming the file and the full disk, and leaves nothing behind.
TEST_F(TekstCanvasTest, AFileOnAFullDiskFailsAndLeavesNothing)
{
    UstawProsteKody();
    const std::pair<TPrintType, std::function<std::unique_ptr<IPrintCanvas>()>> cases[] = {
        {ptTxtFile, [] { return std::make_unique<TPrintTxtFile>(); }},
        {ptTxtPrnFile, [] { return std::make_unique<TPrintPrnFile>(); }},
        {ptTxtCPIFile, [] { return std::make_unique<TPrintTxtCodeFile>(); }},
    };
    for (const auto& [type, make] : cases) {
        SCOPED_TRACE(int(type));
        // Every type gets a disk of its own, so what one sink leaves behind cannot affect the
        // next. The disk is filled before the canvas exists and tries to make its file.
        vhtest::SmallDisk dysk(64);
        VH_REQUIRE_SMALL_DISK(dysk);
        Params.SetDirectoryName(dysk.Path());
        Params.SetPrintType(type);
        dysk.Fill();
        const auto canvas = make();
        try {
            MalyWydruk(*canvas);
            ADD_FAILURE() << "the printout reported success";
        } catch (const EInOutError& e) {
            // GeneratedFile() is already set when the write fails, so the message can name the
            // full path. An exception of another type would leave this block and fail the test.
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(Params.GeneratedFile()));
        }
        EXPECT_EQ(dysk.Entries(), QStringList());
    }
}

TEST_F(TekstCanvasTest, CopyToPortSendsTheFinishedFileToTheNamedPort)
{
    int master = -1;
    int slave = -1;
    char nazwa[256] = {};
    // A pseudo-terminal stands in for the parallel port: the sink opens the slave by its name and
    // the test reads from the master what was sent. The variable TALVO_LPT1 leads the port name to
    // that device.
    ASSERT_EQ(::openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    qputenv("TALVO_LPT1", nazwa);
    UstawProsteKody();
    Params.SetPrintType(ptCopyToPort);
    Params.SetPortToPrint(QStringLiteral("LPT1"));
    const int32_t numer = PrintFileCounter;
    TPrintPrnFileCopyLPT kopia;
    MalyWydruk(kopia);
    // The file is called "Wydruk" although the fixture set "Raport": the copy to a port uses a
    // name of its own.
    const QString plik = QDir(Katalog.Path()).filePath(QStringLiteral("Wydruk.%1.prn.txt").arg(numer));
    EXPECT_EQ(Params.GeneratedFile(), plik);
    QByteArray odebrane;
    char bufor[4096];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The master does not block, so read ends the loop with an error once the bytes run out
    // instead of waiting for more. The slave stays open in the test until then.
    for (ssize_t n; (n = ::read(master, bufor, sizeof bufor)) > 0;)
        odebrane.append(bufor, n);
    // By default a terminal turns LF into CR LF on its way out, so equal bytes also require the
    // sink to switch that off.
    EXPECT_EQ(odebrane.toHex(' '), CzytajPlik(plik).toHex(' '));
    EXPECT_FALSE(QFile::exists(QDir(Katalog.Path()).filePath(QStringLiteral("Wydruk.BAT"))));
    qunsetenv("TALVO_LPT1");
    ::close(master);
    ::close(slave);

    // A port that does not answer.
    qputenv("TALVO_LPT1", "/nonexistent/lpt1");
    try {
        TPrintPrnFileCopyLPT gluchy;
        MalyWydruk(gluchy);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się połączyć z portem drukarki"));
    }
    qunsetenv("TALVO_LPT1");

    // A port text is never a command or a path.
    for (const QString& port : {QStringLiteral("LPT1 & rm -rf ~"), QStringLiteral("/tmp/plik"), QStringLiteral("COM1")}) {
        Params.SetPortToPrint(port);
        TPrintPrnFileCopyLPT zly;
        try {
            MalyWydruk(zly);
            ADD_FAILURE() << port.toStdString();
        } catch (const Exception& e) {
            // The message must repeat the refused text. "COM1" shows that a port name of another
            // kind is turned down like a command line or a path.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nieznany port drukarki: \"") + port)) << e.Message().toStdString();
        }
    }
}

TEST_F(TekstCanvasTest, ThePortSinkWritesTheBytesOfAFileSink)
{
    int master = -1;
    int slave = -1;
    char nazwa[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, nazwa, nullptr, nullptr), 0);
    qputenv("TALVO_LPT2", nazwa);
    UstawProsteKody();
    Params.SetPolishLetters(Latin);
    Params.SetPrintType(ptPort);
    // The name is in lower case while the variable is TALVO_LPT2, so the lookup must not depend on
    // the case.
    Params.SetPortToPrint(QStringLiteral("lpt2"));
    TPrintLpt port;
    MalyWydruk(port);
    QByteArray odebrane;
    char bufor[4096];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(master, bufor, sizeof bufor)) > 0;)
        odebrane.append(bufor, n);
    qunsetenv("TALVO_LPT2");
    ::close(master);
    ::close(slave);
    // The file sink ends every page's feed with CR LF; the port does not.
    QByteArray plik = Wzorzec(QStringLiteral("wydruk.prn.txt"));
    plik.replace("\f\r\n", "\f");
    // The start codes differ in the same way: in the file they form a line of their own, while on
    // the port the first block line follows them directly.
    plik.replace(QByteArray("\x1B@\x1B" "0\r\n"), QByteArray("\x1B@\x1B" "0"));
    EXPECT_EQ(odebrane.toHex(' '), plik.toHex(' '));
    EXPECT_TRUE(odebrane.contains(char(0x88))) << "ł as Latin 852";

    Params.SetPortToPrint(QStringLiteral("/dev/null"));
    TPrintLpt zly;
    zly.SetParams(&Params);
    try {
        // The port is opened in BeginDoc, so a bad name is reported before any page is drawn.
        zly.BeginDoc();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się połączyć z portem drukarki"));
    }
}

TEST_F(TekstCanvasTest, TheDriverSinkSendsOneRawJobFeedingEveryPageButNoneBeforeTheFirst)
{
    VH_CUPS_PDF_PRINTER();
    bool jest = false;
    for (const TPrinterDevice& kolejka : CupsPrinters::Lista())
        jest = jest || kolejka.Device == u"TalvoRB_Raw";
    ASSERT_TRUE(jest) << "scripts/start-cups.sh adds the raw queue";
    // The result is kept until the end of the test, because the queue and the fixed port 9101 can
    // serve just one receiver at a time.
    const auto kolejka = vhtest::CupsPdfPrinter::LockRawQueue();
    QTcpServer gniazdo;
    // Listening has to start before the job is sent, since the raw queue delivers to this port.
    ASSERT_TRUE(gniazdo.listen(QHostAddress::LocalHost, 9101)) << gniazdo.errorString().toStdString();
    UstawProsteKody();
    ZestawKodow()->SetNextPage(QStringLiteral("#13#12"));
    Params.SetPolishLetters(Mazovia);
    Params.SetPrintType(ptText);
    Params.SetPrinterName(QStringLiteral("TalvoRB_Raw"));
    // A block far above the former 65,535-character limit of one pass-through call.
    TPrintTxtDriver sterownik;
    sterownik.SetParams(&Params);
    sterownik.BeginDoc();
    sterownik.NewPage();
    sterownik.PoczatekBloku(TPrintLength());
    sterownik.ZmienSize(12);
    // 2000 lines of 40 characters with their CR LF make 84,000 bytes in one block.
    for (int i = 0; i < 2000; ++i)
        sterownik.TextOut(TPrintLength(), Mm(3.175 * i), TPrintLength(), QString(40, u'x'));
    sterownik.TextOut(TPrintLength(), Mm(3.175 * 2000), TPrintLength(), QStringLiteral("ł"));
    sterownik.KoniecBloku();
    sterownik.EndPage();
    sterownik.NewPage();
    sterownik.PoczatekBloku(TPrintLength());
    sterownik.TextOut(TPrintLength(), TPrintLength(), TPrintLength(), QStringLiteral("koniec"));
    sterownik.KoniecBloku();
    sterownik.EndPage();
    sterownik.EndDoc();

    const QByteArray odebrane = drukarkatest::OdbierzDoZamkniecia(gniazdo);
    // The start codes go out without a line end, as on the port, and no feed precedes the first
    // page. 0x12 is the code for 10 characters per inch and is repeated at the start of the second
    // page's block.
    QByteArray oczekiwane = "\x1B@\x1B" "0\x12";
    for (int i = 0; i < 2000; ++i)
        oczekiwane += QByteArray(40, 'x') + "\r\n";
    // Every page, the last one too, ends with the code set's feed.
    oczekiwane += "\x92\r\n\r\f\x12koniec\r\n\r\f";
    EXPECT_EQ(odebrane.size(), oczekiwane.size());
    // Compared with == inside EXPECT_TRUE so that a failure prints only the first 64 and the last
    // 32 bytes and not both blocks in full.
    EXPECT_TRUE(odebrane == oczekiwane) << odebrane.left(64).toHex(' ').toStdString() << " ... "
                                        << odebrane.right(32).toHex(' ').toStdString();
}

TEST_F(TekstCanvasTest, TheLineReportFamilyHandsLinesOverAsTheyAre)
{
    TKodyPrnTxt kody;
    kody.BoldOn = QString(KodyDruk::ZnakKodu(27)) + u'E';
    kody.BoldOff = QString(KodyDruk::ZnakKodu(27)) + u'F';
    // Index 11 belongs to 12 characters per inch, so the array is numbered from density 1 at index
    // 0.
    kody.CPI[11] = QString(KodyDruk::ZnakKodu(27)) + u'M';
    const auto blok = [](TPrintTekst& c) {
        c.PoczatekBloku(TPrintLength());
        c.ZmienFont(QStringLiteral("Courier New"), 10, 0, fsBold);
        c.TextOut(TPrintLength(), TPrintLength(), TPrintLength(), QStringLiteral("Żółw"));
        c.ZmienFont(QStringLiteral("Courier New"), 10, 0, 0);
        c.TextOut(TPrintLength(), Mm(3.175), TPrintLength(), QStringLiteral("x"));
        c.KoniecBloku();
    };
    TPrintTekstCanvasOld zwrotny;
    QStringList linie;
    // The function receives one finished line at a time, as Unicode text with the bold codes in
    // place, but without a line end and without the density code.
    zwrotny.UstawAddTekst([&](const QString& txt) { linie << txt; });
    zwrotny.SetKodyDrukarki(kody);
    blok(zwrotny);
    EXPECT_EQ(linie, QStringList({kody.BoldOn + QStringLiteral("Żółw") + kody.BoldOff, QStringLiteral("x")}));

    const struct {
        std::function<std::unique_ptr<TPrintPrnFileOld>()> make;
        QByteArray bytes;
    } cases[] = {
        {[] { return std::make_unique<TPrintPrnFileOld>(); }, "\x1BM\x1B" "E" "\xAF\xF3\xB3w\x1B" "F\r\nx\r\n"},
        {[] { return std::make_unique<TPrintTxtFileOld>(); }, "\xAF\xF3\xB3w\r\nx\r\n"},
        {[] { return std::make_unique<TPrintPrnTxtFileOld>(); }, "<CPI_12><B>\xAF\xF3\xB3w</B>\r\nx\r\n"},
    };
    for (const auto& c : cases) {
        QFile plik(Katalog.File(QStringLiteral("old.txt")));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        auto sink = c.make();
        sink->SetFile(&plik);
        sink->SetKodyDrukarki(kody);
        blok(*sink);
        // Closing writes out what QFile still buffers, so the file can then be read through its
        // name.
        plik.close();
        EXPECT_EQ(CzytajPlik(plik.fileName()).toHex(' '), c.bytes.toHex(' '));
    }
}

TEST_F(TekstCanvasTest, TheScreenVariantDrawsEveryCharacterInItsCell)
{
    QImage obraz(600, 200, QImage::Format_RGB32);
    // 3780 dots per metre are 96 dots per inch (3780 * 0.0254 = 96.01), so the expected pixels do
    // not depend on the screen the test runs on.
    obraz.setDotsPerMeterX(3780);
    obraz.setDotsPerMeterY(3780);
    obraz.fill(Qt::white);
    QPainter malarz(&obraz);
    TPrintPodgladTekstCanvasOld podglad;
    podglad.SetCanvas(&malarz);
    podglad.PoczatekBloku(TPrintLength());
    // Arial is proportional, so its characters keep to the grid only if the canvas places every
    // one in its cell by itself.
    podglad.ZmienFont(QStringLiteral("Arial"), 12, 0, 0);
    podglad.TextOut(Mm(2.54 * 4), Mm(3.175), TPrintLength(), QStringLiteral("MMM"));
    malarz.end();
    EXPECT_EQ(podglad.Siatka().Linia(1), QStringLiteral("    MMM"));
    // At 96 dpi a cell of CPI 10 is 9.6 pixels: the ink lies in columns 4 to 6, on line 1.
    int lewa = -1;
    int prawa = -1;
    int gorna = -1;
    for (int x = 0; x < obraz.width(); ++x)
        for (int y = 0; y < obraz.height(); ++y)
            if (qGray(obraz.pixel(x, y)) < 128) {
                // The columns are scanned from left to right, so the first dark pixel gives the
                // left edge and the latest one the right edge. The top needs a minimum, because a
                // later column may reach higher.
                lewa = lewa < 0 ? x : lewa;
                prawa = x;
                gorna = gorna < 0 ? y : std::min(gorna, y);
            }
    EXPECT_GE(lewa, 38);
    EXPECT_LE(prawa, 68);
    EXPECT_GE(gorna, 12);
    EXPECT_LE(gorna, 24);
}

} // namespace tekstcanvastest
