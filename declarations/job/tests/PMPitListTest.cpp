/*
 * Tests the formula printout from the choice of rows to the text of a finished PDF. A shared
 * fixture builds four amounts whose flags and ids cover the cases of the row filter. The lighter
 * tests inspect the prepared table, the kits and the two-column cell on recording canvases, while
 * the PDF tests write a real file and read it back with qpdf and pdftotext, which must be
 * installed.
 */
#include "declarations/forms/PitEditors.h"
#include "declarations/forms/PitValues.h"
#include "declarations/job/PMPitList.h"
#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/tests/FakeCanvas.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "print/tables/TableRow.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using pdftest::RunTool;
using printtest::TFixedBuforCanvas;
using printtest::TRecordingPrintCanvas;

namespace {

// Three amounts that may have formulas (ids 5, 0 and 7) and one that may not, each with its editor, which
// keeps the formula descriptions.
class TWartosci {
public:
    // Field 12 has formula id 0 and shows what the parameter does; field 14 has an id but may not
    // have a formula, so its text "nigdy" must not be printed.
    TWartosci()
    {
        const struct {
            int32_t nr;
            int32_t wzor;
            bool formula;
            const char* caption;
            const char* opis;
        } pola[] = {{11, 5, true, "Przychód", "Suma przychodów"},
                    {12, 0, true, "Koszty uzyskania", ""},
                    {13, 7, true, "Dochód", "Przychód minus koszty"},
                    {14, 9, false, "Podatek", "nigdy"}};
        for (const auto& p : pola) {
            TPitValueCurr* v = Lista.AddCurr(p.nr);
            // The editors live on the heap, so the plain pointers given to the values stay valid
            // when the vector grows.
            Edytory.push_back(std::make_unique<TPrintQEdit>());
            // Must come before the descriptions are set, since the editor is what keeps them.
            v->SetPrintEdit(Edytory.back().get());
            v->SetAvaibleFormula(p.formula);
            v->Id_Wzor = p.wzor;
            v->Caption = QString::fromUtf8(p.caption);
            // The value follows from the number: field 11 gets 1100 and field 13 gets 1300, the
            // amounts looked for in the PDF.
            v->SetValue(Currency(p.nr * 100));
            v->SetOpisWzoru(QString::fromUtf8(p.opis));
        }
        TPitValueCurr* dochod = Lista.GetCurr(13);
        // Three names against two amounts, split by a bare "\r", so that "Ulga" has no partner and
        // the uneven case is covered.
        dochod->SetOpisWzoruRozbityNaz(QStringLiteral("Przychód\rKoszty\rUlga"));
        dochod->SetOpisWzoruRozbityKw(QStringLiteral("1100,00\r1200,00"));
    }
    TPitList Lista;
    std::vector<std::unique_ptr<TPrintQEdit>> Edytory;
};

// Reads the field numbers back in row order. A cell counts as the number when its text has exactly
// two characters, so the fixture's numbers must keep two digits.
QStringList Wiersze(TPMPitList& aJob)
{
    // The field number is the first text cell of a row; the ordinal column comes before it.
    QStringList numery;
    TPrintTable* tabela = aJob.PrintTable();
    for (int i = 0; i < tabela->RowCount(); ++i) {
        TTableRow* wiersz = tabela->Row(i);
        for (int c = 0; c < wiersz->PositionCount(); ++c)
            if (auto* tekst = dynamic_cast<TPrintTextObject*>(wiersz->Cell(c)); tekst && tekst->GetText().size() == 2) {
                numery << tekst->GetText();
                // Only the first match counts; a later cell with two characters would otherwise
                // add a false number.
                break;
            }
    }
    return numery;
}

} // namespace

TEST(PMPitList, RowsForAmountsWithFormulasAndWithTheParameterAlsoWithout)
{
    TWartosci w;
    TPMPitList job(nullptr, QString(), &w.Lista, QStringLiteral("Wzory PIT-36"), 4090);
    // Keeps the progress window out of the test.
    job.SetNoProgress(true);
    // Creates the table and the parameter; PrepareData and PrintTable would meet null pointers
    // without it.
    job.PrepareDefinition();
    ASSERT_TRUE(job.PrepareData());
    EXPECT_EQ(Wiersze(job), (QStringList{QStringLiteral("11"), QStringLiteral("13")}));
    auto* bezWzorow = static_cast<TPrintParamBool*>(job.Params()->GetParam(TPMPitList::ParamDrukujBezWzorow));
    ASSERT_NE(bezWzorow, nullptr);
    EXPECT_EQ(bezWzorow->Caption(), QStringLiteral("Drukuj pola bez wzorów"));
    bezWzorow->SetValue(true);
    // The second preparation on the same job also proves that the old rows are cleared: without
    // that there would be five rows, not three.
    ASSERT_TRUE(job.PrepareData());
    EXPECT_EQ(Wiersze(job), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}))
        << "values that may not have a formula never appear";
    EXPECT_EQ(job.Params()->Orientation(), poLandscape);
}

TEST(PMPitList, ThreeKitsWithTheirColumnOrders)
{
    TWartosci w;
    TPMPitList job(nullptr, QString(), &w.Lista, QStringLiteral("Wzory"), 4090);
    job.SetNoProgress(true);
    job.PrepareDefinition();
    // The first kit keeps utAuto although the other two are written with utAlways, which shows
    // that DodajZestaw restores what it changed.
    const struct {
        int32_t id;
        const char* name;
        const char* order;
        TUnderlineType underline;
    } kits[] = {{1, "Wzory", "NR;NAZWA;WZOR;WARTOSC", utAuto},
                {2, "Wartości rozbite", "NR;NAZWA;WARTOSC;WARTOSCROZBITA", utAlways},
                {3, "Wzory i wartości rozbite", "NR;NAZWA;WZOR;WARTOSC;WARTOSCROZBITA", utAlways}};
    auto* tabela = static_cast<TPrintParamTable*>(job.PrintTable()->PrintParam());
    for (const auto& k : kits) {
        // Switching the kit has to load its settings into the table's live parameters, and those
        // are what the checks below read.
        job.Params()->SetKitOfParams(k.id);
        TKitOfParams* kit = job.Params()->GetActKitOfParams();
        ASSERT_NE(kit, nullptr) << k.id;
        EXPECT_EQ(kit->Name(), QString::fromUtf8(k.name));
        EXPECT_EQ(tabela->ColumnOrder, QString::fromLatin1(k.order)) << k.id;
        EXPECT_EQ(job.PrintTable()->PrintParamSet()->UnderLineRow, k.underline) << k.id;
        EXPECT_EQ(job.Params()->Orientation(), poLandscape) << k.id;
    }
}

TEST(PMPitList, TwoColumnsSideBySideFollowTheTallerSide)
{
    TFixedBuforCanvas bufor;
    TRecordingPrintCanvas wyjscie;
    TTwoColPrintObject dwie(QStringList{QStringLiteral("Przychód"), QStringLiteral("Koszty"), QStringLiteral("Ulga")},
                            QStringList{QStringLiteral("10,00"), QStringLiteral("2,00")}, 8, paLeft, paRight);
    // The canvases go in before the width, because the width of the right column is measured on
    // them.
    dwie.SetCanvas(&wyjscie, &bufor);
    dwie.AvailableWidth(Currency(100));
    const TPrintLength linia = dwie.PrintObjectList1.Items(0)->Height();
    // The longer left side decides: three lines against two.
    EXPECT_EQ(dwie.Height(), linia * Currency(3));
    EXPECT_EQ(dwie.Width(), Currency(100));
    const TPrintLength prawa = dwie.PrintObjectList2.AbsoluteWidth();
    // The two widths must add up to the full 100, so neither column overlaps the other or leaves
    // space unused.
    EXPECT_EQ(dwie.PrintObjectList1.Items(0)->Width() + dwie.PrintObjectList2.Items(0)->Width(), Currency(100));
    EXPECT_EQ(dwie.PrintObjectList2.Items(0)->Width(), prawa + bufor.TextWidth(QStringLiteral("  ")));
    dwie.Print(Currency(10), Currency(20));
    const QStringList teksty = wyjscie.TextList();
    // Texts come out row by row, left before right, not one column after the other.
    EXPECT_EQ(teksty, (QStringList{QStringLiteral("Przychód"), QStringLiteral("10,00"), QStringLiteral("Koszty"),
                                   QStringLiteral("2,00"), QStringLiteral("Ulga")}));
    ASSERT_EQ(wyjscie.Texts.size(), 5u);
    EXPECT_EQ(wyjscie.Texts[0].Y, Currency(20));
    // Index 2 is "Koszty", the left text of the second row, hence one line lower than the start.
    EXPECT_EQ(wyjscie.Texts[2].Y, Currency(20) + linia);
    EXPECT_EQ(wyjscie.Texts[4].Y, Currency(20) + linia * Currency(2)) << "the last row has no amount";
}

namespace {

// Prints the list in the kit to a PDF file and reads its text back.
QString PdfWZestawie(TWartosci& aWartosci, int32_t aKit)
{
    TCanvasFactory::Zainstaluj();
    // The directory lives until the function returns, so the PDF has to be read before that.
    vhtest::TempDir katalog;
    TPMPitList job(nullptr, QString(), &aWartosci.Lista, QStringLiteral("Wzory PIT-36"), 4090);
    job.SetNoProgress(true);
    job.Execute(true);
    job.Params()->SetKitOfParams(aKit);
    job.Params()->SetPrintType(ptPDFFile);
    job.Params()->SetDirectoryName(katalog.Path());
    job.DoPrintAction(paPrintWrite);
    // The hook is global; clearing it keeps the PDF canvas from reaching tests that run later.
    PrintCanvasFactoryHook = nullptr;
    const QStringList pliki = QDir(katalog.Path()).entryList({QStringLiteral("*.pdf")});
    // ASSERT macros need a function returning void, so the missing file is handled by hand below.
    EXPECT_EQ(pliki.size(), 1);
    if (pliki.isEmpty())
        return QString();
    const QString pdf = QDir(katalog.Path()).filePath(pliki[0]);
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).ExitCode, 0);
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).Out;
}

// A pattern rather than plain text, because pdftotext pads columns with a varying number of
// spaces, matched by " +".
bool Zawiera(const QString& aTekst, const QString& aWzorzec)
{
    return QRegularExpression(aWzorzec).match(aTekst).hasMatch();
}

} // namespace

TEST(PMPitList, ThePdfOfTheFormulasReadsBack)
{
    TWartosci w;
    const QString wzory = PdfWZestawie(w, 1);
    // The value column groups thousands, as in "1 100,00", while the broken-down texts in the
    // other kit print as given, "1100,00".
    for (const char* wiersz : {"Wzory PIT-36", "Nr +Nazwa +Wzór +Wartość\n", "11 +Przychód +Suma przychodów +1 100,00",
                               "13 +Dochód +Przychód minus koszty +1 300,00"})
        EXPECT_TRUE(Zawiera(wzory, QString::fromUtf8(wiersz))) << wiersz << "\n" << wzory.toStdString();
    EXPECT_FALSE(wzory.contains(QStringLiteral("Koszty uzyskania"))) << "the amount without a formula is left out";
    EXPECT_FALSE(wzory.contains(QStringLiteral("nigdy")));
    // The first kit has no WARTOSCROZBITA column, so the names of the breakdown must be absent.
    EXPECT_FALSE(wzory.contains(QStringLiteral("Ulga")));

    // The third kit shows all five columns. "Ulga" must stand alone on its line, as it has no
    // amount.
    const QString rozbite = PdfWZestawie(w, 3);
    for (const char* wiersz : {"Nr +Nazwa +Wzór +Wartość +Wartość rozbita", "Przychód +1100,00", "Koszty +1200,00",
                               "\n *Ulga *\n"})
        EXPECT_TRUE(Zawiera(rozbite, QString::fromUtf8(wiersz))) << wiersz << "\n" << rozbite.toStdString();
}

// The list prints no total, so amounts whose sum passes the range of amounts print as they are.
TEST(PMPitList, AmountsWhoseSumIsBeyondTheRangePrint)
{
    TWartosci w;
    // Each amount fits on its own, but together they make 1 800 000 000 000 000. The int64_t is
    // needed because the literal does not fit in 32 bits.
    for (int32_t nr : {11, 13})
        w.Lista.GetCurr(nr)->SetValue(Currency(int64_t(900'000'000'000'000)));
    const QString wzory = PdfWZestawie(w, 1);
    for (const char* wiersz : {"11 +Przychód +Suma przychodów +900 000 000 000 000,00",
                               "13 +Dochód +Przychód minus koszty +900 000 000 000 000,00"})
        EXPECT_TRUE(Zawiera(wzory, QString::fromUtf8(wiersz))) << wiersz << "\n" << wzory.toStdString();
}
