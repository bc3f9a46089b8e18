/*
 * Checks that the text sizes used for layout are those the finished PDF shows. Text goes out
 * through the printer, the old PDF canvas or the print engine; pdftotext then reports a box for
 * each word, which Slowa parses into pages and Linie groups into lines. The expected figures come
 * from TPdfTextMeasure, and the comparison is made in points. The engine test replaces the
 * canvases through the global PrintCanvasFactoryHook, which the fixture clears again.
 */
#include "foundation/messages/uKomunikatyQOR.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/pdf/PdfTextMeasure.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace pdftextmeasuretest {

using pdftest::RunTool;

// About 2.8346, so 10 mm are 28.35 points.
constexpr double PunktyNaMm = 72 / 25.4;

// One word of a page as pdftotext places it, in points from the page's top left corner.
struct TSlowo {
    double XMin, YMin, XMax, YMax;
    QString Tekst;
};

struct TStrona {
    double Wysokosc = 0;
    QList<TSlowo> Slowa;
};

// Runs pdftotext and reads its output one line at a time, relying on page and word elements
// standing on lines of their own. A word is added to the page opened last. If the tool fails, the
// check here reports it and the list comes back without pages.
QList<TStrona> Slowa(const QString& pdf)
{
    const auto bbox = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(bbox.ExitCode, 0) << bbox.Err.toStdString();
    static const QRegularExpression strona(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">)x"));
    static const QRegularExpression slowo(
        QStringLiteral(R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    QList<TStrona> strony;
    for (const QString& linia : bbox.Out.split(u'\n')) {
        if (const auto s = strona.match(linia); s.hasMatch())
            strony.append(TStrona{s.captured(2).toDouble(), {}});
        else if (const auto w = slowo.match(linia); w.hasMatch() && !strony.isEmpty())
            strony.last().Slowa.append(TSlowo{w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                                        w.captured(4).toDouble(), w.captured(5)});
    }
    return strony;
}

// The words of a page in lines, top to bottom, each line left to right.
QList<QList<TSlowo>> Linie(const TStrona& strona)
{
    // The key is a word's lower edge in tenths of a point, so 100.23 and 100.18 both become 1002
    // and fall into one line. The map keeps its keys sorted, which gives the lines from top to
    // bottom.
    std::map<long, QList<TSlowo>> linie;
    for (const TSlowo& s : strona.Slowa)
        linie[std::lround(s.YMax * 10)].append(s);
    QList<QList<TSlowo>> wynik;
    for (auto& [y, slowa] : linie) {
        // pdftotext need not list words by position, so they are sorted before the first and last
        // are taken as the line's ends.
        std::sort(slowa.begin(), slowa.end(), [](const TSlowo& a, const TSlowo& b) { return a.XMin < b.XMin; });
        wynik.append(slowa);
    }
    return wynik;
}

QString Tekst(const QList<TSlowo>& linia)
{
    QStringList slowa;
    for (const TSlowo& s : linia)
        slowa << s.Tekst;
    return slowa.join(u' ');
}

struct TCzcionka {
    const char* Nazwa;
    int Rozmiar;
};

// Fonts of the kinds the writer meets: TrueType sans and serif faces, whose texts it spreads to the
// measured width, and CFF faces ("Courier" is Nimbus Mono PS, "Helvetica" Nimbus Sans), which it writes
// at the font's own widths.
const TCzcionka Czcionki[] = {{"DejaVu Sans", 10}, {"Liberation Serif", 11}, {"Courier", 9}, {"Helvetica", 10}};

// Many pairs a shaping engine kerns ("Ta", "AV", "Wa", "Yo", "Ty"): the PDF writes no kerning.
const QString Akapit = QStringLiteral(
    "Tarnowskie Wytwórnie AVT, Wawel i Yoga Travel oraz Tytoń Volta dostarczą towar do Wrocławia w terminie, "
    "a Tomasz Vogel z Warszawy odbierze go w Tychach po uregulowaniu należności przelewem na konto.");


// A listing of numbered lines in one font, with a long paragraph in the middle, as the print engine lays
// it out on the PDF file's canvas.
class TListing : public TPrintManager {
public:
    TListing(const TCzcionka& aCzcionka, int aLinie)
        : TPrintManager(nullptr, 7, QStringLiteral("Listing"), QString()), FCzcionka(aCzcionka), FLinie(aLinie)
    {
        SetNoProgress(true);
    }
    // Each item starts with the word "Pozycja", as in "Pozycja 3 towar numer 111", and the
    // paragraph does not contain that word. Counting lines that start with it therefore counts
    // items, however the paragraph wraps.
    void DefinePrint() override
    {
        const QString nazwa = QLatin1String(FCzcionka.Nazwa);
        for (int i = 1; i <= FLinie; ++i) {
            AddObjectTop(new TPrintTextObject(QStringLiteral("Pozycja %1 towar numer %2").arg(i).arg(i * 37), FCzcionka.Rozmiar,
                                              false, paLeft, nazwa),
                         false);
            if (i == 10)
                AddObjectTop(new TPrintTextObject(Akapit + u' ' + Akapit + u' ' + Akapit, FCzcionka.Rozmiar, false, paLeft, nazwa),
                             false);
        }
    }
    // The engine picks the file's name itself, so the names are collected here for the test to
    // open.
    void AfterPrintAction(TPrAction) override
    {
        for (int i = 0; i < Params()->FileParamList()->Count(); ++i)
            Files << Params()->FileParamList()->GetParam(i)->fFileName;
    }
    QStringList Files;

private:
    TCzcionka FCzcionka;
    int FLinie;
};

// Makes the buffer canvas a PDF canvas as well as the final one, so the engine measures text with
// the same metrics it draws with.
class TFabrykaPdf : public IPrintCanvasFactory {
public:
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType) override
    {
        return std::make_unique<TPrintPDFCanvas>(&aOwner);
    }
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType, bool) override
    {
        return std::make_unique<TPrintPDFCanvas>(&aOwner);
    }
};

class PdfTextMeasureTest : public ::testing::Test {
protected:
    // The hook points at Fabryka, a member. This body runs before the members are destroyed, so
    // the global does not keep a dangling pointer, even after a failed ASSERT.
    ~PdfTextMeasureTest() override { PrintCanvasFactoryHook = nullptr; }

    pdftest::TMessages Komunikaty;
    vhtest::TempDir Katalog;
    TFabrykaPdf Fabryka;
};

// Makes a column exactly as wide as seven words and checks that the printer breaks the paragraph
// right after them and that no line runs past the column.
TEST_F(PdfTextMeasureTest, APrinterColumnFilledToThePdfsWidthKeepsEveryWordInside)
{
    for (const TCzcionka& c : Czcionki) {
        SCOPED_TRACE(c.Nazwa);
        TAllPrinter drukarka;
        drukarka.KatalogPlikow = Katalog.Path();
        drukarka.SetNiePokazujInfoPowstalePliki(true);
        drukarka.SetRodzajDrukowania(rdPDF);
        drukarka.PrzygotujDaneDrukarki();
        drukarka.BeginDoc();
        drukarka.ZmienFont(QLatin1String(c.Nazwa), uint8_t(c.Rozmiar), 0);
        // Makes sure the font was taken over at the requested size; otherwise the measured column
        // would belong to another font.
        ASSERT_EQ(drukarka.Czcionka.size, c.Rozmiar);

        // The column is as wide as the first seven words with their spaces are in the PDF's own metrics, in
        // the printer's millimetres of its PDF points.
        TPdfTextMeasure miara;
        miara.SetFont(QLatin1String(c.Nazwa), c.Rozmiar, false, false);
        const QStringList slowa = Akapit.split(u' ');
        const QString pierwsza = slowa.mid(0, 7).join(u' ') + u' ';
        const double punktyNaMm = drukarka.PktNaMMSzer().ToDouble();
        // Rounded up to a thousandth of a millimetre, so 70.1234 becomes 70.124. Rounded down, the
        // column could be a hair too narrow for the seventh word.
        const double kolumna = std::ceil(miara.Width(pierwsza) / punktyNaMm * 1000) / 1000;
        drukarka.TextRectMM(TPrintLength(20), TPrintLength(20), TPrintLength::FromDouble(kolumna), TPrintLength(200),
                            Akapit, QString(), QString());
        drukarka.EndDoc();

        // Sorted by time, newest first, so the first entry is the file just printed.
        const QStringList pliki = QDir(Katalog.Path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        ASSERT_FALSE(pliki.isEmpty());
        const QList<TStrona> strony = Slowa(QDir(Katalog.Path()).filePath(pliki.first()));
        ASSERT_EQ(strony.size(), 1);
        const QList<QList<TSlowo>> linie = Linie(strony.first());
        ASSERT_GE(linie.size(), 4);
        EXPECT_EQ(Tekst(linie.first()).toStdString(), pierwsza.trimmed().toStdString())
            << "the first line is the seven words that fill the column";
        const double lewa = linie.first().first().XMin;
        // Counted from where the first line really starts, so a shift of the whole text by the
        // printer does not matter here. The half point allowed below covers rounding of positions.
        const double prawa = lewa + kolumna * punktyNaMm;
        for (const QList<TSlowo>& linia : linie) {
            EXPECT_NEAR(linia.first().XMin, lewa, 0.5) << Tekst(linia).toStdString();
            EXPECT_LE(linia.last().XMax, prawa + 0.5) << Tekst(linia).toStdString();
        }
        // Filled up to its trailing space.
        EXPECT_GE(linie.first().last().XMax, prawa - miara.Width(QStringLiteral(" ")) - 0.5);
        // The next font prints into the same folder, and two files made within one time step could
        // be listed in either order.
        QFile::remove(QDir(Katalog.Path()).filePath(pliki.first()));
    }
}

// Compares the canvas's measurements with the font's metrics at the scaled size, then writes the
// same text and compares its real width.
TEST_F(PdfTextMeasureTest, AForcedFontSizeIsMeasuredAtTheSizeTheWriterDraws)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    params.SetUseFontSize(true);
    params.SetFontSize(12);
    const QString plik = Katalog.File(QStringLiteral("rozmiar.pdf"));
    TExportToPdf writer(nullptr, plik, 595, 842);
    TPrintPDFCanvasOld pdf(nullptr);
    pdf.SetExportPDF(&writer);
    pdf.SetParams(&params);
    pdf.ZmienFont(QStringLiteral("DejaVu Sans"), 20, 0, 0);
    // 20 scaled by 12 / 10.
    ASSERT_EQ(writer.Font().Size, 24);
    TPdfTextMeasure miara;
    miara.SetFont(QStringLiteral("DejaVu Sans"), 24, false, false);
    const QString tekst = QStringLiteral("Razem do zapłaty");
    // The canvas answers in millimetres and the measure in points, hence the division.
    EXPECT_NEAR(pdf.TextWidth(tekst).ToDouble(), miara.Width(tekst) / PunktyNaMm, 0.001);
    EXPECT_NEAR(pdf.TextHeight(tekst).ToDouble(), miara.Height() / PunktyNaMm, 0.001);

    // The writer was made by the test, so the test also runs its job. The file is read back after
    // EndJob has finished it.
    writer.StartJob();
    writer.StartPage();
    pdf.TextOut(TPrintLength(10), TPrintLength(10), TPrintLength(), tekst);
    writer.EndPage();
    writer.EndJob();
    const QList<TStrona> strony = Slowa(plik);
    ASSERT_EQ(strony.size(), 1);
    const QList<QList<TSlowo>> linie = Linie(strony.first());
    ASSERT_EQ(linie.size(), 1);
    EXPECT_EQ(Tekst(linie.first()).toStdString(), tekst.toStdString());
    EXPECT_NEAR(linie.first().last().XMax - linie.first().first().XMin, pdf.TextWidth(tekst).ToDouble() * PunktyNaMm, 0.6);
}

// Prints a listing over several pages in each font and checks that no text crosses the margins,
// that lines keep the font's own height and that no item is lost or repeated at a page break.
TEST_F(PdfTextMeasureTest, AListingBreaksItsPagesWhereThePdfsLineHeightsPutThem)
{
    PrintCanvasFactoryHook = &Fabryka;
    for (const TCzcionka& c : Czcionki) {
        SCOPED_TRACE(c.Nazwa);
        TListing listing(c, 150);
        listing.Params()->SetPrintType(ptPDFFile);
        listing.Params()->SetDirectoryName(Katalog.Path());
        listing.ExecutePrint();
        ASSERT_EQ(listing.Files.size(), 1);
        const TPrintParamList& p = *listing.Params();
        // The lower limit of the text, measured down from the top of the page as pdftotext does.
        const double dol = (p.PageHeight() - p.MarginesDolny()).ToDouble() * PunktyNaMm;
        const double prawa = (p.MarginesLewy() + p.ClientPageWidth()).ToDouble() * PunktyNaMm;
        TPdfTextMeasure miara;
        miara.SetFont(QLatin1String(c.Nazwa), c.Rozmiar, false, false);
        const QList<TStrona> strony = Slowa(listing.Files.first());
        ASSERT_GE(strony.size(), 2);
        int pozycje = 0;
        for (const TStrona& strona : strony) {
            // The writer places texts at whole points: a word may reach half a point further each way.
            for (const TSlowo& s : strona.Slowa) {
                EXPECT_LE(s.YMax, dol + 1) << s.Tekst.toStdString() << " below the bottom margin";
                EXPECT_LE(s.XMax, prawa + 0.5) << s.Tekst.toStdString() << " past the right margin";
            }
            // The lines above the page's number follow one another at the PDF's line height, give or take the
            // whole points of the first and the last.
            QList<QList<TSlowo>> linie = Linie(strona);
            // The page number stands at the bottom, outside the even line spacing, so it is
            // checked and then taken off before the spacing is worked out.
            ASSERT_EQ(linie.last().first().Tekst, QStringLiteral("Strona"));
            linie.removeLast();
            ASSERT_GE(linie.size(), 10);
            // The average over all gaps: 41 lines whose first and last lower edges are 480 points
            // apart give 480 / 40 = 12. The two ends may each be half a point off, one point
            // together, so the tolerance for 40 gaps is 0.025.
            const double odstep = (linie.last().first().YMax - linie.first().first().YMax) / double(linie.size() - 1);
            EXPECT_NEAR(odstep, miara.Height(), 1.0 / double(linie.size() - 1));
            for (const QList<TSlowo>& linia : linie)
                pozycje += linia.first().Tekst == QStringLiteral("Pozycja");
        }
        // The sum over all pages, so an item dropped or printed twice at a page break changes it.
        EXPECT_EQ(pozycje, 150);
    }
}

}  // namespace pdftextmeasuretest
