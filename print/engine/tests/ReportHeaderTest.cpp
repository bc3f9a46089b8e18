/*
 * Checks how a report header is laid out from a stored definition. The fixture fills an embedded
 * company database with definition and logo rows and gives the header three callbacks that supply
 * the company, place and contractor texts while logging what was asked. Setting a definition id
 * reads the row, calls the callbacks and builds the grid, so the callbacks have to be in place
 * before the id is set. The tests then compare column widths, texts, visibility and the call log.
 * The last one prints a header to a PDF queue and checks the order of the texts read back.
 */
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintNaglowekZestawienia.h"
#include "print/engine/objects/PrintValueObjects.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/ToolRun.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Writes bytes as an SQL blob literal, so the two bytes 0x42 0x4D become x'424d' and can be pasted
// straight into an INSERT.
QString Hex(const QByteArray& bytes) { return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex())); }

// Encodes the picture in memory and returns the file bytes. Its 40 x 20 pixels differ on purpose
// from the 30 x 12 stored in the logo row, which lets a test tell the bitmap's own size from the
// printed size.
QByteArray BmpLogo()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

// Header definitions and logos in an embedded company database. Definitions, by id:
// 1 company left + place/date; 2 company left + contractor; 3 company right; 4 company placed "top";
// 5 stamp form; 6 letterhead with 3 blank lines asking for everything; 7 only the id (all else null);
// 8 logo left that is a bitmap; 9 logo id without a row; 10 logo that is no picture; 11 logo on top,
// line under the header.
class ReportHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns left out of an INSERT are the ones the null tests depend on, so giving row 7
        // more values would change what they prove. The logo bytes are spliced between the two raw
        // strings as a hex literal.
        Db.FirmaFile.Execute(systest::GeneratedTables({QStringLiteral("NAGLOWEKWYDRUKU"), QStringLiteral("LOGOFIRMY")})
                             + QStringLiteral(R"(
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, DANEFIRMYRODZAJ,
  DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY, ID_TYPDODADRESKONTRAH) VALUES
  (1, 'Lewa', 0, 1, 0, 1, 1, 0, 0, 0, 3);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, DANEFIRMYRODZAJ,
  DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY, ID_TYPDODADRESKONTRAH) VALUES
  (2, 'Kontrahent', 0, 1, 0, 0, 1, 1, 1, 0, 4);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, DANEFIRMYRODZAJ,
  DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES (3, 'Prawa', 0, 1, 1, 0, 1, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, DANEFIRMYRODZAJ,
  DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES (4, 'Gora', 0, 1, 2, 0, 1, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, DANEFIRMYRODZAJ,
  DANEFIRMAPIECZATKA, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (5, 'Pieczatka', 0, 1, 0, 2, '  PIECZATKA  ', 0, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, ID_LOGOFIRMY, DRUKUJDANEFIRMY, GDZIEDANEFIRMY,
  DANEFIRMYRODZAJ, DANEFIRMYILPUSTEWIERSZE, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (6, 'Papier firmowy', 1, 1, 1, 0, 0, 3, 1, 1, 0, 1);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA) VALUES (7, 'Puste');
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY,
  GDZIEDANEFIRMY, DANEFIRMYRODZAJ, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (8, 'Logo', 1, 0, 1, 1, 0, 0, 1, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY,
  GDZIEDANEFIRMY, DANEFIRMYRODZAJ, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (9, 'Bez logo', 1, 0, 99, 1, 0, 0, 1, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY,
  GDZIEDANEFIRMY, DANEFIRMYRODZAJ, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (10, 'Zle logo', 1, 0, 2, 1, 0, 0, 1, 0, 0, 0);
INSERT INTO NAGLOWEKWYDRUKU (ID_NAGLOWEKWYDRUKU, NAZWA, DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY,
  GDZIEDANEFIRMY, DANEFIRMYRODZAJ, DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY) VALUES
  (11, 'Logo nad', 1, 2, 1, 1, 0, 1, 1, 1, 1, 0);
INSERT INTO LOGOFIRMY (ID_LOGOFIRMY, NAZWALOGO, WYSOKOSC, SZEROKOSC, LOGO) VALUES (1, 'Logo', 12, 30, )")
                             + Hex(BmpLogo()) + QStringLiteral(R"();
INSERT INTO LOGOFIRMY (ID_LOGOFIRMY, NAZWALOGO, WYSOKOSC, SZEROKOSC, LOGO) VALUES (2, 'Tekst', 12, 30, x'6e6965206f6272617a656b');
)"));
        // Logs each request as one line, for example "firma 0 2 0 1 [PIECZATKA]": the flags as 0
        // or 1, the kind as its number, and the stamp text in brackets so that an empty one still
        // shows as []. The stamp is the last argument filled in, so a percent sign in it could not
        // be taken for a placeholder.
        Header.onGetDaneFirmy = [this](bool aZMscWyst, TNaglowekWydrukRodzDaneFirmy aRodzaj, bool aNeedKonta,
                                       bool aOnlyFirst, const QString& aPieczatka) {
            Calls << QStringLiteral("firma %1 %2 %3 %4 [%5]")
                         .arg(aZMscWyst)
                         .arg(int(aRodzaj))
                         .arg(aNeedKonta)
                         .arg(aOnlyFirst)
                         .arg(aPieczatka);
            // The stamp kind gets its own answer, blank by default, which drives the header into
            // its second request for the full form.
            if (aRodzaj == nwrdPieczona)
                return StampAnswer;
            return aRodzaj == nwrdPelne ? QStringLiteral("Firma Pelna Sp. z o.o.") : QStringLiteral("Firma");
        };
        // Counted apart from Calls, so the log comparisons hold company and contractor requests
        // only and are not disturbed by the place and date.
        Header.onGetDaneMscWyst = [this](bool) {
            ++PlaceCalls;
            return QStringLiteral("Opole, 2026-12-14");
        };
        Header.onGetDaneKontrah = [this](int32_t aTyp) {
            Calls << QStringLiteral("kontrah %1").arg(aTyp);
            return QStringLiteral("Odbiorca S.A.");
        };
    }

    // Column widths of the fixture's header from left to right, with -1 for a column that is not
    // measured in percent. Only meaningful after an id has been set, because that builds the grid.
    QList<int32_t> Percents() const
    {
        QList<int32_t> percents;
        TPrintGridColumnList* columns = Header.Grid()->ColumnList();
        for (int i = 0; i < columns->Count(); ++i)
            percents << (columns->Column(i)->fPrintGridType == pgtPercent ? columns->Column(i)->fPercent : -1);
        return percents;
    }

    // Declared before the header, so it is constructed first and destroyed last. The header is
    // never handed this database; it gets only an id.
    systest::TSystemAndCompany Db;
    TPrintNaglowekZestawieniaAdvance Header;
    QStringList Calls;
    // Blanks rather than an empty string, so the fallback to the full form is also shown to ignore
    // white space.
    QString StampAnswer = QStringLiteral("   ");
    int PlaceCalls = 0;
};

// What one definition must produce. PlaceAbove tells whether the place and date stand above the
// grid instead of in one of its cells, and Company is the marked-up text, including a <RIGHT> tag
// where the block is right-aligned.
struct TLayoutCase {
    int32_t Id;
    QList<int32_t> Percents;  // -1: a column of an object's own width
    bool PlaceAbove;
    QString Company;
};

// In row 1 the company takes the left half and the place the right half. In row 2 company and
// contractor take both sides, so the place moves above the grid. In row 3 a company on the right
// also pushes the place up and leaves a single column of 100. Row 8 adds a logo column of its own
// width before the two halves.
TEST_F(ReportHeader, DefinitionsLayTheGridOut)
{
    const TLayoutCase cases[] = {
        {1, {50, 50}, false, QStringLiteral("Firma Pelna Sp. z o.o.")},
        {2, {45, 5, 45}, true, QStringLiteral("Firma")},
        {3, {100}, true, QStringLiteral("<RIGHT>Firma")},
        // A position that is neither left nor right places the block nowhere but still halves the place.
        {4, {50}, false, QStringLiteral("Firma")},
        {8, {-1, 50, 50}, false, QStringLiteral("Firma")},
    };
    for (const TLayoutCase& c : cases) {
        // A new header for each case keeps values of the previous definition from leaking in,
        // which matters because null columns leave earlier fields as they were.
        TPrintNaglowekZestawieniaAdvance header;
        header.onGetDaneFirmy = Header.onGetDaneFirmy;
        header.onGetDaneMscWyst = Header.onGetDaneMscWyst;
        header.onGetDaneKontrah = Header.onGetDaneKontrah;
        header.SetId_Naglowek(c.Id);
        SCOPED_TRACE(c.Id);
        TPrintGridColumnList* columns = header.Grid()->ColumnList();
        QList<int32_t> percents;
        // Repeats the loop of Percents(), which reads the fixture's header and not this local one.
        for (int i = 0; i < columns->Count(); ++i)
            percents << (columns->Column(i)->fPrintGridType == pgtPercent ? columns->Column(i)->fPercent : -1);
        EXPECT_EQ(percents, c.Percents);
        EXPECT_EQ(header.MscDataNadSiatka(), c.PlaceAbove);
        EXPECT_EQ(header.DaneFirmy()->GetHtmlText(), c.Company);
        EXPECT_TRUE(header.DaneFirmy()->Visible());
        // The place text is right-aligned in every case, whether it stands in a cell or above the
        // grid.
        EXPECT_EQ(header.DaneMscWyst()->GetHtmlText(), QStringLiteral("<RIGHT>Opole, 2026-12-14"));
    }
}

TEST_F(ReportHeader, CompanyAndContractorStandInRoundedFramesWithAGap)
{
    Header.SetId_Naglowek(2);
    // The 5 in the middle is the empty gap between the two frames. The widths add up to 95, so a
    // layout need not fill 100 percent.
    EXPECT_EQ(Percents(), (QList<int32_t>{45, 5, 45}));
    EXPECT_TRUE(Header.DaneKontrah()->Visible());
    EXPECT_EQ(Header.DaneKontrah()->GetHtmlText(), QStringLiteral("Odbiorca S.A."));
    // The company is asked for first, with kind 0 from the row, then the contractor with address
    // kind 4, the row's ID_TYPDODADRESKONTRAH. The comparison fixes this order as well as the
    // arguments.
    EXPECT_EQ(Calls, (QStringList{QStringLiteral("firma 0 0 0 1 []"), QStringLiteral("kontrah 4")}));
}

TEST_F(ReportHeader, ABlankStampAnswerPrintsTheFullForm)
{
    Header.SetId_Naglowek(5);
    // The stored stamp has blanks on both sides but reaches the callback trimmed. The three blanks
    // that come back count as no answer, so a second request follows with kind 1 and an empty
    // stamp.
    EXPECT_EQ(Calls, (QStringList{QStringLiteral("firma 0 2 0 1 [PIECZATKA]"), QStringLiteral("firma 0 1 0 1 []")}));
    EXPECT_EQ(Header.DaneFirmy()->GetHtmlText(), QStringLiteral("Firma Pelna Sp. z o.o."));
    EXPECT_FALSE(Header.DaneMscWyst()->Visible());
    // The definition switches the place and date off, and then the callback is not even called,
    // rather than called and its text hidden.
    EXPECT_EQ(PlaceCalls, 0);

    // The opposite case: a stamp answer with text in it is used, and the blanks around it are
    // trimmed, so "  PIECZATKA " prints as PIECZATKA.
    TPrintNaglowekZestawieniaAdvance stamped;
    stamped.onGetDaneFirmy = [](bool, TNaglowekWydrukRodzDaneFirmy, bool, bool, const QString& aPieczatka) {
        return QStringLiteral("  ") + aPieczatka + QStringLiteral(" ");
    };
    stamped.SetId_Naglowek(5);
    EXPECT_EQ(stamped.DaneFirmy()->GetHtmlText(), QStringLiteral("PIECZATKA"));
}

// Row 6 switches on logo, company, contractor and place together, yet the letterhead flag wins
// over all of them except the place. The paper is taken to carry the rest already, so blank lines
// are printed in its stead.
TEST_F(ReportHeader, LetterheadPrintsBlankLinesAndThePlaceOnly)
{
    Header.SetId_Naglowek(6);
    EXPECT_EQ(Percents(), (QList<int32_t>{50, 50}));
    EXPECT_FALSE(Header.DaneFirmy()->Visible());
    EXPECT_FALSE(Header.DaneKontrah()->Visible());
    EXPECT_EQ(Header.Logo(), nullptr);
    EXPECT_FALSE(Header.MscDataNadSiatka());
    // An assertion and not an expectation, because the loop below dereferences the pointer.
    ASSERT_NE(Header.PusteWiersze(), nullptr);
    QStringList pieces;
    for (int i = 0; i < Header.PusteWiersze()->Lista()->Count(); ++i)
        pieces << QStringLiteral("%1:%2").arg(Header.PusteWiersze()->Lista()->Piece(i)->Size())
                      .arg(Header.PusteWiersze()->Lista()->Piece(i)->Text());
    // The three blank lines are one piece of size 8: three single blanks joined by two carriage
    // returns. A count of 3 therefore gives two separators.
    EXPECT_EQ(pieces.join(u'|'), QStringLiteral("8: \r \r ")) << pieces.join(u'|').toStdString();
    // Neither the company nor the contractor callback may run for a letterhead. The place request
    // does not appear here, since it is only counted.
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(ReportHeader, TheSameIdTwiceDoesNotRebuild)
{
    Header.SetId_Naglowek(1);
    // Changes the row behind the header's back. If the second call with the same id read it again,
    // PlaceCalls would reach 2 and the log would hold two entries.
    Db.FirmaFile.Execute(QStringLiteral("UPDATE NAGLOWEKWYDRUKU SET GDZIEDANEFIRMY = 1 WHERE ID_NAGLOWEKWYDRUKU = 1;"));
    Header.SetId_Naglowek(1);
    EXPECT_EQ(PlaceCalls, 1);
    EXPECT_EQ(Calls.size(), 1);
    EXPECT_EQ(Header.DaneFirmy()->GetHtmlText(), QStringLiteral("Firma Pelna Sp. z o.o."));
}

TEST_F(ReportHeader, NullColumnsKeepTheFieldsButTheAddressKindBecomesZero)
{
    // Starts from a fully filled row so that kept values can be told from defaults: full company
    // kind, place switched on, address kind 3.
    Header.SetId_Naglowek(1);
    EXPECT_EQ(Header.Id_TypAdresKontrah(), 3);
    // Row 7 holds only its id; there is no row 1234.
    for (int32_t id : {7, 1234}) {
        SCOPED_TRACE(id);
        Calls.clear();
        Header.SetId_Naglowek(id);
        EXPECT_EQ(Header.Id_TypAdresKontrah(), 0);
        EXPECT_EQ(Header.Id_NaglowekWydruku(), 7);
        EXPECT_EQ(Percents(), (QList<int32_t>{50, 50}));
        // Kind 1 is still the one row 1 set, which shows that a null column does not reset the
        // field. The log is cleared on each pass, so this also proves that each id caused one new
        // build.
        EXPECT_EQ(Calls, QStringList{QStringLiteral("firma 0 1 0 1 []")});
    }
}

TEST_F(ReportHeader, ALogoIsABitmapOfItsRowOrLeftOut)
{
    Header.SetId_Naglowek(8);
    ASSERT_NE(Header.Logo(), nullptr);
    // The bitmap keeps its pixel size, while the printed width and height come from the row's
    // SZEROKOSC 30 and WYSOKOSC 12, taken as millimetres.
    EXPECT_EQ(Header.Logo()->Bitmap().size(), QSize(40, 20));
    EXPECT_EQ(Header.Logo()->Width(), Mm(30));
    EXPECT_EQ(Header.Logo()->Height(), Mm(12));
    // Runs on the header that has just shown a logo, so it also proves the old one is dropped. The
    // logo column goes with it: -1, 50, 50 becomes 50, 50, and the company block stays.
    for (int32_t id : {9, 10}) {
        SCOPED_TRACE(id);
        Header.SetId_Naglowek(id);
        EXPECT_EQ(Header.Logo(), nullptr);
        EXPECT_EQ(Percents(), (QList<int32_t>{50, 50}));
        EXPECT_TRUE(Header.DaneFirmy()->Visible());
    }
}

// Follows the id in both directions: between the parameter and its saved text, and between the
// parameter and the header it is attached to.
TEST_F(ReportHeader, TheParameterCarriesTheDefinitionId)
{
    TPrintNaglowekZestawieniaAdvanceParam param(13, QStringLiteral("Nagłówek"));
    EXPECT_EQ(param.PrintParamOnWindow(), ppwOptions);
    EXPECT_TRUE(param.DrawtLineOnTop());
    param.SetId_Naglowek(4);
    EXPECT_EQ(param.GetString(), QStringLiteral("VISIBLE:1^Id_Naglowek:4"));
    // A zero id, an id that is not a number and a missing id all leave the earlier 4 in place,
    // while the visibility in the same text is still applied.
    for (const QString& text : {QStringLiteral("VISIBLE:0^Id_Naglowek:0"), QStringLiteral("VISIBLE:0^Id_Naglowek:x"),
                                QStringLiteral("VISIBLE:0")}) {
        // Set back to true on each pass, so that the false expected below can only come from the
        // text just read.
        param.SetVisible(true);
        param.SetString(text);
        EXPECT_FALSE(param.Visible()) << text.toStdString();
        EXPECT_EQ(param.Id_Naglowek(), 4) << text.toStdString();
    }
    param.SetString(QStringLiteral("VISIBLE:1^Id_Naglowek:2"));
    EXPECT_EQ(param.Id_Naglowek(), 2);

    // Attaching the parameter hands its id to the header at once, which rebuilds it from
    // definition 2. A later change of the header does not travel back until GetParamFromObject is
    // called.
    Header.AddPrintParam(&param);
    EXPECT_EQ(Header.Id_Naglowek(), 2);
    EXPECT_TRUE(Header.DaneKontrah()->Visible());
    Header.SetId_Naglowek(3);
    param.GetParamFromObject();
    EXPECT_EQ(param.Id_Naglowek(), 3);
}

// The tool's standard output, trimmed.
QString RunTool(const QString& program, const QStringList& arguments)
{
    return vhtest::RunTool(program, arguments).Out.trimmed();
}

// Polls the queue's output every 300 ms for at most 90 seconds. A file counts when it was not in
// the earlier list, has the title in its name and passes the qpdf check, as a file may be visible
// before it is completely written. Returns an empty string on timeout, which the caller's first
// assertion then reports.
QString WaitForPdfText(const QStringList& before, const QString& title)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 90000) {
        for (const QString& file : vhtest::CupsPdfPrinter::Outputs())
            if (!before.contains(file) && QFileInfo(file).fileName().contains(title)
                && RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file})
                       .contains(QStringLiteral("No syntax or stream encoding errors")))
                return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QThread::msleep(300);
    }
    return QString();
}

TEST_F(ReportHeader, PrintedOnThePdfQueue)
{
    VH_CUPS_PDF_PRINTER();
    // The process id in the title keeps the output of parallel or earlier runs from being taken
    // for this one.
    const QString title = QStringLiteral("ReportHeader%1").arg(QCoreApplication::applicationPid());
    // Has to be listed before the job is printed, otherwise the new file would count as an old one
    // and the wait would run to its end.
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    TTestJob job(
        [this](TTestJob& j) {
            auto* header = new TPrintNaglowekZestawieniaAdvance;
            header->onGetDaneFirmy = Header.onGetDaneFirmy;
            header->onGetDaneMscWyst = Header.onGetDaneMscWyst;
            header->onGetDaneKontrah = Header.onGetDaneKontrah;
            // Set after the three callbacks, since the texts are fetched during this call.
            // Definition 11 has both company and contractor in the grid, so the place must come
            // out above them.
            header->SetId_Naglowek(11);
            j.AddObjectTop(header, false);
            j.AddObjectTop(new TPrintTextObject(QStringLiteral("Zestawienie sprzedaży"), 12, true, paLeft), false);
        },
        title);
    job.Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job.ExecutePrint();
    const QString text = WaitForPdfText(before, title);
    // A text that is not found gives -1. The place is asserted to be at least 0 and each next
    // position must be greater than the one before, so a missing text fails the chain too.
    const qsizetype place = text.indexOf(QStringLiteral("Opole, 2026-12-14"));
    const qsizetype company = text.indexOf(QStringLiteral("Firma Pelna Sp. z o.o."));
    const qsizetype contractor = text.indexOf(QStringLiteral("Odbiorca S.A."));
    ASSERT_GE(place, 0) << text.toStdString();
    EXPECT_GT(company, place) << "the place and date stand above the grid";
    EXPECT_GT(contractor, company) << "the contractor stands right of the company";
    EXPECT_GT(text.indexOf(QStringLiteral("Zestawienie")), contractor);
}

} // namespace
