/*
 * Runs the defined print of a join tree against a small database of clients, cities and countries.
 * Drzewo builds the tree from the table definitions that DefIds registers; the fixture gives one
 * tree to the maker behind an open list query, and Job ties a print job to both. Three tests
 * follow the column choice from the offered list through the built SELECT to a printed PDF. The
 * last two start from an info window, whose print action ends in a replaced print window hook
 * where the job is inspected.
 */
#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhQuery.h"
#include "platform/rtl/Finally.h"
#include "print/dbjobs/PMIBTableDef.h"
#include "print/dbjobs/tests/DbJobsDatabase.h"
#include "print/dbjobs/tests/WydrukPdf.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "testing/CupsPdfPrinter.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/info/fRE_FORMABAZYINFO.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <utility>

namespace {

struct TDefIds {
    int32_t Klient;
    int32_t Miasto;
    int32_t Kraj;
};

// The definitions are registered once: the registry lives as long as the process.
const TDefIds& DefIds()
{
    static const TDefIds ids = [] {
        auto klient = std::make_shared<TdefPol>();
        // The key has a title, but its visibility flag is false, so the column list expected in
        // the first test leaves it out.
        klient->DodajPoleDef("ID_KLIENT", ftInteger, 0, true, false, "Id", "", "", rpData, rwInne, false, false);
        klient->DodajPoleDef("ID_MIASTO", ftInteger, 0, false, false, "", "", "", rpData, rwInne, false, false);
        klient->DodajPoleDef("NAZWA", ftString, 40, false, true, "Klient", "", "", rpData, rwInne, false, false);
        klient->DodajPoleDef("OBROT", ftBCD, 0, false, true, "Obrót", "", "", rpData, rwCena, false, false);
        klient->DodajPoleDef("STATUS", ftSmallint, 0, false, true, "Status", "", "", rpDataSet, rwInne, false, false);
        // Belongs to the field added just before, STATUS, so it must follow that line. Gamma's 1
        // is printed as Zawieszony.
        klient->SetLastPoleDataSet(QVariantList{0, 1}, QVariantList{"Aktywny", "Zawieszony"});
        auto miasto = std::make_shared<TdefPol>();
        miasto->DodajPoleDef("ID_MIASTO", ftInteger, 0, true, false, "", "", "", rpData, rwInne, false, false);
        miasto->DodajPoleDef("ID_KRAJ", ftInteger, 0, false, false, "", "", "", rpData, rwInne, false, false);
        miasto->DodajPoleDef("NAZWA", ftString, 40, false, true, "Nazwa", "", "", rpData, rwInne, false, false);
        // The print has a row number column that is also named LP, so this field is offered as
        // m.LP.
        miasto->DodajPoleDef("LP", ftInteger, 0, false, true, "Numer", "", "", rpData, rwInne, false, false);
        auto kraj = std::make_shared<TdefPol>();
        kraj->DodajPoleDef("ID_KRAJ", ftInteger, 0, true, false, "", "", "", rpData, rwInne, false, false);
        kraj->DodajPoleDef("KOD", ftString, 3, false, true, "Kraj (kod)", "", "", rpData, rwInne, false, false);
        kraj->DodajPoleDef("NAZWA", ftString, 40, false, true, "Nazwa", "", "", rpData, rwInne, false, false);
        return TDefIds{RegisterDefTabeli("ZLKLIENT", "", klient), RegisterDefTabeli("ZLMIASTO", "", miasto),
                       RegisterDefTabeli("ZLKRAJ", "", kraj)};
    }();
    return ids;
}

// The filter on PL keeps clients 1, 3 and 4, as Brno lies in country 2. Sorted by falling OBROT,
// 100.5, 30 and -5, they come as Alfa, Gamma, Delta; the row counts and the PDF lines rest on
// this.
const QString Tables = QStringLiteral(R"(
CREATE TABLE ZLKRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(3), NAZWA VARCHAR(40));
CREATE TABLE ZLMIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, ID_KRAJ INTEGER, NAZWA VARCHAR(40), LP INTEGER);
CREATE TABLE ZLKLIENT (ID_KLIENT INTEGER NOT NULL PRIMARY KEY, ID_MIASTO INTEGER, NAZWA VARCHAR(40),
  OBROT NUMERIC(18,2), STATUS SMALLINT);
GRANT ALL ON ZLKRAJ TO PUBLIC;
GRANT ALL ON ZLMIASTO TO PUBLIC;
GRANT ALL ON ZLKLIENT TO PUBLIC;
INSERT INTO ZLKRAJ VALUES (1, 'PL', 'Polska');
INSERT INTO ZLKRAJ VALUES (2, 'CZ', 'Czechy');
INSERT INTO ZLMIASTO VALUES (10, 1, 'Opole', 7);
INSERT INTO ZLMIASTO VALUES (11, 2, 'Brno', 8);
INSERT INTO ZLMIASTO VALUES (12, 1, 'Nysa', 9);
INSERT INTO ZLKLIENT VALUES (1, 10, 'Alfa', 100.5, 0);
INSERT INTO ZLKLIENT VALUES (2, 11, 'Beta', 20, 0);
INSERT INTO ZLKLIENT VALUES (3, 12, 'Gamma', 30, 1);
INSERT INTO ZLKLIENT VALUES (4, 10, 'Delta', -5, 0);
)");

// Clients k with their city m and the city's country r.
std::unique_ptr<TJoinTable> Drzewo()
{
    auto root = std::make_unique<TJoinTable>(DefIds().Klient, "Klient", "k", "ID_KLIENT;ID_MIASTO;NAZWA;OBROT;STATUS",
                                             "", "", jtMaster);
    // Selected even when nobody chooses it: the print's SELECT starts with k.ID_KLIENT.
    root->ReqiredColumns = QStringLiteral("ID_KLIENT");
    // All three tables have a NAZWA, so the part after > gives the result its own name, as in
    // "m.NAZWA as MIASTO". The returned pointer stays usable because the root now owns the node.
    TJoinTable* miasto = root->JoinedTables().AddTable(std::make_unique<TJoinTable>(
        DefIds().Miasto, "Miasto", "m", "ID_KRAJ;NAZWA>MIASTO;LP", "ID_MIASTO", "ID_MIASTO", jtLeftOuter));
    // Hangs under the city and not under the root, since ID_KRAJ is a field of ZLMIASTO and
    // ZLKLIENT has none.
    miasto->JoinedTables().AddTable(std::make_unique<TJoinTable>(DefIds().Kraj, "Kraj", "r", "KOD;NAZWA>KRAJ",
                                                                 "ID_KRAJ", "ID_KRAJ", jtLeftOuter));
    return root;
}

// An info window over ZLKLIENT with the same tree, so that the print can be started from the
// window's own action.
class TKlienciInfo : public TfRE_FORMABAZYINFO {
public:
    explicit TKlienciInfo(const QString& aKatalog)
    {
        // Comes back negated as the print's id, -7790, in the test of the handed tree.
        SetWindowId(7790);
        SetUserId(5);
        SetStoreDirectory(aKatalog);
    }

    void Mcreate(bool Dictionary) override
    {
        TfRE_FORMABAZYINFO::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("ZLKLIENT"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KLIENT"));
        SetJoinTable(Drzewo());
        // Opened last, once the table, the key and the tree are set.
        QueryMain()->vhOpen(QString());
    }
};

// The tree as a list window shows it: the client's name and turnover and the city, filtered on the
// country's code and sorted by the turnover.
class JoinMakerPrint : public ::testing::Test {
protected:
    JoinMakerPrint() : Db(Tables)
    {
        // Drzewo builds a new tree at each call, so the maker owns this one alone.
        Maker.SetMasterJoinTable(Drzewo());
        Maker.UzywajNazwytabeli = true;
        // The filter column r.KOD is passed apart from the three shown columns, as the list does
        // not show it.
        Maker.PrepareQuery(QStringLiteral("k.NAZWA;k.OBROT;m.NAZWA"), List, true, false, QStringLiteral("r.KOD"));
        List.SetSqlWhereFilter(QStringLiteral("r.KOD = 'PL'"));
        List.SetColumnToFiltr(QStringLiteral("r.KOD"));
        List.SetSqlOrderBy(QStringLiteral("k.OBROT"));
        List.SetSqlOrderType(QStringLiteral("DESC"));
        // The filter and the order are set before this, so the opened rows already follow them.
        List.vhOpen(QString());
    }

    std::unique_ptr<TPMJoinMakerDef> Job(const QString& aTitle)
    {
        // The job gets the addresses of List and Maker and must not outlive the fixture. The tests
        // keep it in a local pointer, which goes before the fixture does.
        auto job = std::make_unique<TPMJoinMakerDef>(
            nullptr, -77, aTitle, &List, &Maker,
            new TPrintTextObject(QStringLiteral("Filtr: Kraj (kod) = PL"), 10, false, paLeft), QString());
        job->SetNoProgress(true);
        return job;
    }

    // The user's choice of columns in the print window.
    static void ChooseColumns(TPMJoinMakerDef& aJob, const QString& aOrder)
    {
        // Takes result names such as MIASTO, separated by semicolons. The new order reaches the
        // query at the next PrepareData.
        static_cast<TPrintParamTable*>(aJob.PrintTable()->PrintParam())->ColumnOrder = aOrder;
    }

    vhdbtest::TMessageCapture Messages;
    // Declared before List: members are destroyed in reverse order, so the query goes while the
    // database object still exists.
    dbjobstest::TDbJobsDatabase Db;
    TJoinMaker Maker;
    TvhQuery List;
};

TEST_F(JoinMakerPrint, EveryVisibleColumnOfTheTreeIsOfferedAndTheListsColumnsAreChosen)
{
    auto job = Job(QStringLiteral("Kolumny"));
    job->Execute(true);
    QStringList columns;
    const TPrintColumnList* list = job->PrintTable()->ListaKolumn();
    for (int32_t i = 0; i < list->Count(); ++i)
        columns << list->Items(i)->ConstColumnName() + u'=' + list->Items(i)->GetFullTitle() + u'='
                       + list->Items(i)->GetText();
    // Each entry reads name=full title=text. The table's title is put before the field's unless
    // the field's title already begins with it: Obrót becomes "Klient - Obrót", while "Kraj (kod)"
    // stays.
    EXPECT_EQ(columns, QStringList({"LP=Lp=Lp", "NAZWA=Klient=Klient", "OBROT=Klient - Obrót=Klient - Obrót",
                                    "STATUS=Klient - Status=Klient - Status", "MIASTO=Miasto - Nazwa=Miasto - Nazwa",
                                    "m.LP=Numer z tabeli=Lp", "KOD=Kraj (kod)=Kraj (kod)", "KRAJ=Kraj - Nazwa=Kraj - Nazwa"}));
    EXPECT_EQ(job->JoinedColumns(), "NAZWA;OBROT;STATUS;MIASTO;m.LP;KOD;KRAJ;");
    // Runs parallel to JoinedColumns: the fourth name, MIASTO, stands for the fourth source,
    // m.NAZWA. The row number has no source and is in neither.
    EXPECT_EQ(job->JoinedOrginalColumns(), "k.NAZWA;k.OBROT;k.STATUS;m.NAZWA;m.LP;r.KOD;r.NAZWA;");
    // The row number comes first, then the list's k.NAZWA, k.OBROT and m.NAZWA under their result
    // names.
    EXPECT_EQ(job->PrintTable()->GetColumnOrder(), "LP;NAZWA;OBROT;MIASTO");
}

TEST_F(JoinMakerPrint, ThePrintQueryIsBuiltAgainOnlyWhenTheChosenColumnsChange)
{
    auto job = Job(QStringLiteral("Zapytanie"));
    int opens = 0;
    // Counts every opening of the print query, so a needless second one would show.
    job->PrintQuery()->AfterOpen = [&opens](TDataSet*) { ++opens; };
    job->Execute(true);
    const auto prepare = [&job] {
        job->Params()->SetParamToObject();
        job->PrepareData();
    };
    prepare();
    // Beyond the chosen columns stand the required key and r.KOD for the filter. The sort column
    // k.OBROT is chosen already and is not repeated.
    EXPECT_EQ(job->PrintQuery()->SqlSelect(), "k.ID_KLIENT, k.NAZWA, k.OBROT, m.NAZWA as MIASTO, r.KOD");
    EXPECT_EQ(job->PrintTable()->RowCount(), 3) << "the list's filter holds";
    prepare();
    // The second pass had the same columns and used the query as it was.
    EXPECT_EQ(opens, 1);
    ChooseColumns(*job, QStringLiteral("LP;KRAJ;NAZWA"));
    prepare();
    EXPECT_EQ(opens, 2);
    // KRAJ turns into r.NAZWA and NAZWA into k.NAZWA, while LP is dropped because it has no source
    // column.
    EXPECT_EQ(job->BuildSelectColumns(), "r.NAZWA;k.NAZWA;k.OBROT;r.KOD") << "the sort and filter columns follow";
    // No city column is selected now, yet the city must stay joined, being the only way from a
    // client to its country.
    EXPECT_EQ(job->PrintTable()->RowCount(), 3);
}

TEST_F(JoinMakerPrint, ChosenColumnsOfThreeTablesGoToThePdfQueue)
{
    VH_CUPS_PDF_PRINTER();
    // The process id in the title tells this run's PDF from those of other runs.
    const QString title = QStringLiteral("Zlaczenie%1").arg(QCoreApplication::applicationPid());
    // Taken before printing, so that a new file can be told from the older ones.
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    auto job = Job(title);
    job->Params()->SetPrinterName(vhtest::CupsPdfPrinter::Name());
    job->Execute(true);
    ChooseColumns(*job, QStringLiteral("LP;NAZWA;STATUS;MIASTO;m.LP;KRAJ"));
    job->DoPrintAction(paPrintWrite);
    EXPECT_EQ(job->BuildSelectColumns(), "k.NAZWA;k.STATUS;m.NAZWA;m.LP;r.NAZWA;k.OBROT;r.KOD");
    const QString text = vhtest::CupsPdfPrinter::WaitForNewOutput(before, title, 90000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF arrived";
    // Columns stand side by side: a row is read with its runs of blanks as one.
    const QString rows = QString(text).replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
    // A title such as "Klient - Status" breaks after "Klient", which is why the first heading line
    // has Klient twice. The rows follow OBROT although that column is not printed.
    const QStringList expected = {QStringLiteral("Wydruk definiowany"), QStringLiteral("Filtr: Kraj (kod) = PL"),
                                  // Titles wider than their columns go on in a second line.
                                  QStringLiteral(" Lp Klient Klient Miasto Lp Kraj\n"),
                                  QStringLiteral(" - Status - Nazwa - Nazwa\n"),
                                  QStringLiteral("1 Alfa Aktywny Opole 7 Polska"),
                                  QStringLiteral("2 Gamma Zawieszony Nysa 9 Polska"),
                                  QStringLiteral("3 Delta Aktywny Opole 7 Polska"),
                                  QStringLiteral("* * * * * Koniec wydruku wykonano")};
    // Each line is looked up from the start of the text, so its first occurrence must lie after
    // the lines before it. The unchanged text serves only the failure message.
    dbjobstest::ExpectLinesInOrder(rows, expected, text);
    EXPECT_FALSE(text.contains(QStringLiteral("Beta"))) << "the list's filter holds";
    dbjobstest::ExpectValidPdfs(before, title);
}

// The print window's hook for the scope; afterwards the former one again and no defined-print hooks.
[[nodiscard]] auto PrintWindowForScope(TShowPrintWindowHook hook)
{
    TShowPrintWindowHook former = std::exchange(ShowPrintWindowHook, std::move(hook));
    // The guard must be kept in a local variable: its action runs when it is destroyed, and the
    // hook has to last until the print was triggered.
    return TFinally([former = std::move(former)] {
        ShowPrintWindowHook = former;
        BrowseHooks.DrukDef = nullptr;
        BrowseHooks.DrukDefJoinMaker = nullptr;
    });
}

TEST_F(JoinMakerPrint, TheInfoWindowHandsItsTreeToTheDefinedPrint)
{
    InstallBrowseDefinedPrint();
    InstallJoinMakerDefinedPrint();
    QStringList shown;
    const auto restore = PrintWindowForScope([&shown](TPrintManager& aJob, bool) {
        auto* job = dynamic_cast<TPMJoinMakerDef*>(&aJob);
        // A job of another type leaves a readable text in the comparison instead of a null access.
        shown << (job ? job->JoinedColumns() : QStringLiteral("not a join-tree print"))
              << QString::number(aJob.Params()->PrintID()) << aJob.GetTitle();
        return 0;
    });
    // Declared before the window, so the directory is removed only after the window is gone.
    QTemporaryDir katalog;
    TKlienciInfo okno(katalog.path());
    okno.Mcreate(false);
    okno.AD_DrukDef->trigger();
    EXPECT_EQ(shown, QStringList({"NAZWA;OBROT;STATUS;MIASTO;m.LP;KOD;KRAJ;", "-7790", "Wydruki definiowane"}));
}

// A column the list shows through a delegate of its own, naming the value in words, prints those words.
TEST_F(JoinMakerPrint, AColumnShownInWordsPrintsTheWordsTheListShows)
{
    InstallBrowseDefinedPrint();
    InstallJoinMakerDefinedPrint();
    class TSlownie : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QString displayText(const QVariant& value, const QLocale&) const override
        {
            return QStringLiteral("Klient ") + value.toString();
        }
    };
    QStringList texts;
    const auto restore = PrintWindowForScope([&texts](TPrintManager& aJob, bool) {
        // The cast to a reference throws if the window handed over another kind of job.
        auto& job = dynamic_cast<TPMJoinMakerDef&>(aJob);
        job.Params()->SetParamToObject();
        job.PrepareData();
        // Collects the texts of all text cells; cells of other kinds are passed over.
        for (int32_t r = 0; r < job.PrintTable()->RowCount(); ++r)
            for (int32_t c = 0; c < job.PrintTable()->Row(r)->PositionCount(); ++c)
                if (auto* text = dynamic_cast<TPrintTextObject*>(job.PrintTable()->GetCell(r, c)))
                    texts << text->GetText();
        return 0;
    });
    QTemporaryDir katalog;
    TKlienciInfo okno(katalog.path());
    okno.Mcreate(false);
    const int kolumna = okno.DBGrid()->FindColumnIndex(QStringLiteral("NAZWA"));
    ASSERT_GE(kolumna, 0);
    // The view does not take ownership of a delegate, so the window is made its parent and deletes
    // it.
    okno.DBGrid()->setItemDelegateForColumn(kolumna, new TSlownie(&okno));
    okno.AD_DrukDef->trigger();
    EXPECT_TRUE(texts.contains(QStringLiteral("Klient Alfa"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Klient Gamma"))) << texts.join(u'|').toStdString();
    // The list is searched for whole entries, so "Klient Alfa" does not count as "Alfa"; a cell
    // with the bare value would fail here.
    EXPECT_FALSE(texts.contains(QStringLiteral("Alfa"))) << texts.join(u'|').toStdString();
}

} // namespace
