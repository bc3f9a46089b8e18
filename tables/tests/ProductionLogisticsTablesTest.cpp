/*
 * Checks production, quality and logistics table classes against rows stored in the suite's
 * database: which columns a class binds, which it lets be written, and which bits its flags use.
 * Rows go in by SQL through File; classes named by text are created from the catalogue entry that
 * ClassInfo returns, others directly, and OpenRow opens one row of either kind editable on Tr.
 * Edits to be kept are posted and committed. The tests share one database, so each uses ids of its
 * own within a table.
 */
#include "tables/CatalogueIndex.h"
#include "tables/generated/Declared.h"
#include "tables/generated/cash-register-intrastat-kanban.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/feature-views-dispositions.h"
#include "tables/generated/production-quality-logistics.h"
#include "tables/generated/quality-bom-resources.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using tablestest::FailureOf;

class ProductionLogisticsTablesTest : public tablestest::TCompanyDatabaseTest {
protected:
    static QString Where(const QString& key, int id) { return key + QStringLiteral(" = ") + QString::number(id); }

    // Opens one stored row through the class, editable on the suite's transaction.
    template <class T>
    static std::unique_ptr<T> OpenRow(std::unique_ptr<T> rows, const QString& table, const QString& key, int id)
    {
        // The statement is set first, then the object is made editable and opened, and the caller
        // gets it back. An id with no row gives an open, empty object, which the insert check uses
        // with 0.
        rows->SqlSet(QStringLiteral("*"), table, Where(key, id));
        rows->CreateEditable(Tr.get(), true, false, false);
        EXPECT_TRUE(rows->vhOpen(QString()));
        return rows;
    }
    static int StoredInt(const QString& column, const QString& table, const QString& key, int id)
    {
        // Reads through Tr; a NULL column comes back as 0.
        return Tr->PodajzQuery(column, table, Where(key, id)).AsInteger();
    }
};

using tablestest::ClassInfo;
using tablestest::Flag;

TEST_F(ProductionLogisticsTablesTest, RegistersBindOnlyTheSharedColumnsOfTheirTable)
{
    // The values follow from the id: ID_KARTOTEKA is 10 + id, ID_POZ 20 + id, ILOSC id + 0.5. Row
    // 3 has no ID_POZ, as its table is the one expected without that column.
    File->Execute(QStringLiteral(
        "INSERT INTO REJMATPP (ID_REJMATPP, ID_KARTOTEKA, ID_POZ, ILOSC, RODZCENY) VALUES (1, 11, 21, 1.5, 1);\n"
        "INSERT INTO REJPRODPP (ID_REJPRODPP, ID_KARTOTEKA, ID_POZ, ILOSC) VALUES (2, 12, 22, 2.5);\n"
        "INSERT INTO REJMATDODPP (ID_REJMATDODPP, ID_KARTOTEKA, ILOSC) VALUES (3, 13, 3.5);\n"
        "INSERT INTO REJODPPP (ID_REJODPPP, ID_KARTOTEKA, ID_POZ, ILOSC, RODZCENY) VALUES (4, 14, 24, 4.5, 2);\n"));
    // The flags tell which optional pointers of TQREJPP are bound; a column the class does not
    // have leaves its pointer null, so code using the shared type must test these three before
    // use.
    struct TCase {
        const char* ClassName;
        int Id;
        bool HasPoz;
        bool HasZrealiz;
        bool HasRodzCeny;
    };
    const TCase cases[] = {
        {"TQREJMATPP", 1, true, true, true},
        {"TQREJPRODPP", 2, true, true, false},
        {"TQREJMATDODPP", 3, false, false, false},
        {"TQREJODPPP", 4, true, true, true},
    };
    // The shared class alone binds no fields; the derived classes add them.
    TQREJPP nothing;
    EXPECT_EQ(nothing.FieldCount(), 0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        const QString table = QString::fromLatin1(info.Table);
        std::unique_ptr<TvhQuery> created(info.Create(nullptr));
        auto rows = OpenRow(std::move(created), table, QString::fromLatin1(info.Key), c.Id);
        // A reference cast throws std::bad_cast if the catalogue class does not derive from
        // TQREJPP, so the test fails instead of going on with a null pointer.
        auto& shared = dynamic_cast<TQREJPP&>(*rows);
        EXPECT_EQ(shared.ID_POZ != nullptr, c.HasPoz);
        EXPECT_EQ(shared.ILOSCZREALIZ != nullptr, c.HasZrealiz);
        EXPECT_EQ(shared.RODZCENY != nullptr, c.HasRodzCeny);
        // These ten columns are bound in all four classes. Origin names table and column, so the
        // prefix REJMATPP. shows that a pointer leads to the class's own table.
        for (TField* field : {static_cast<TField*>(shared.ID_MELDUNEK), static_cast<TField*>(shared.ID_KARTOTEKA),
                              static_cast<TField*>(shared.ID_INDZPWSP), static_cast<TField*>(shared.ILOSCTPP),
                              static_cast<TField*>(shared.ILOSC), static_cast<TField*>(shared.CENABEZNARZ),
                              static_cast<TField*>(shared.NARZUT), static_cast<TField*>(shared.CENA),
                              static_cast<TField*>(shared.WARTOSC), static_cast<TField*>(shared.PRZELACZNIK)}) {
            // Stops here on null, since the next line dereferences the field.
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->Origin().startsWith(table + QLatin1Char('.'))) << field->Origin().toStdString();
        }
        EXPECT_EQ(shared.ID_KARTOTEKA->AsInteger(), 10 + c.Id);
        EXPECT_DOUBLE_EQ(shared.ILOSC->AsFloat(), c.Id + 0.5);
        if (c.HasPoz) {
            EXPECT_EQ(shared.ID_POZ->AsInteger(), 20 + c.Id);
        }
    }
}

TEST_F(ProductionLogisticsTablesTest, ReorganisedSettlementsWriteTheirDescription)
{
    File->Execute(QStringLiteral("INSERT INTO ROZLICZENIE (ID_ROZLICZENIE, OPIS) VALUES (1, 'przed');\n"));
    auto plain = OpenRow(std::make_unique<TQROZLICZENIE>(), QStringLiteral("ROZLICZENIE"),
                         QStringLiteral("ID_ROZLICZENIE"), 1);
    ASSERT_TRUE(plain->vhEdit(QString()));
    // The plain class refuses the new text at the assignment, before any post; OPIS is not
    // writable there.
    EXPECT_FALSE(FailureOf([&] { plain->OPIS->SetAsString(QStringLiteral("nie")); }).isEmpty());
    plain->vhCancel(QString());

    // The same row through the other class, where the same assignment is accepted and reaches the
    // table.
    auto reorganised = OpenRow(std::make_unique<TQROZLICZENIE_BOREORG>(), QStringLiteral("ROZLICZENIE"),
                               QStringLiteral("ID_ROZLICZENIE"), 1);
    ASSERT_TRUE(reorganised->vhEdit(QString()));
    reorganised->OPIS->SetAsString(QStringLiteral("po"));
    ASSERT_TRUE(reorganised->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_EQ(Tr->PodajzQuery(QStringLiteral("OPIS"), QStringLiteral("ROZLICZENIE"), QStringLiteral("ID_ROZLICZENIE = 1"))
                  .AsString(),
              QStringLiteral("po"));
}

TEST_F(ProductionLogisticsTablesTest, FeatureViewsReadThroughTheirClasses)
{
    // The schema's views are empty stand-ins; give four of them a row each, keeping their columns.
    const auto view = [](const char* name, const char* columns, const char* text, const char* number) {
        // The first argument names the view and, as ID_%1, its key column. The two id columns get
        // 7 and 1, both dates NULL. RDB$DATABASE holds exactly one row in Firebird, so each view
        // returns one, and the CASTs fix the column types.
        return QStringLiteral("CREATE OR ALTER VIEW %1 (%2, WARTOSC_S, WARTOSC_N, WARTOSC_D, WARTOSC_DC, ID_%1) AS SELECT "
                              "CAST(7 AS INTEGER), CAST(1 AS INTEGER), CAST('%3' AS VARCHAR(120)), "
                              "CAST(%4 AS NUMERIC(18,4)), CAST(NULL AS TIMESTAMP), CAST(NULL AS TIMESTAMP), "
                              "CAST(1 AS INTEGER) FROM RDB$DATABASE;\n")
            .arg(QString::fromLatin1(name), QString::fromLatin1(columns), QString::fromLatin1(text),
                 QString::fromLatin1(number));
    };
    File->Execute(view("WYSTCECHNAGL_VIEW", "ID_CECHADOKK, ID_NAGL", "nagl", "1.25")
                  + view("WYSTCECHDOST_VIEW", "ID_DOSTAWA, ID_CECHADOKK", "dost", "2.25")
                  + view("WYSTCECHBOM_VIEW", "ID_BOM, ID_CECHA", "bom", "3.25")
                  + view("WYSTCECHGNIAZPR_VIEW", "ID_GNIAZPR, ID_CECHA", "gniazdo", "4.25"));
    struct TCase {
        const char* ClassName;
        const char* Text;
        double Number;
    };
    // Text and number differ for every view, so a class reading another's view would be noticed.
    const TCase cases[] = {
        {"TQWYSTCECHNAGL_VIEW", "nagl", 1.25},
        {"TQWYSTCECHDOST_VIEW", "dost", 2.25},
        {"TQWYSTCECHBOM_VIEW", "bom", 3.25},
        {"TQWYSTCECHGNIAZPR_VIEW", "gniazdo", 4.25},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        std::unique_ptr<TvhQuery> view(info.Create(nullptr));
        // An empty condition selects the whole view, here its single row.
        view->SqlSet(QStringLiteral("*"), QString::fromLatin1(info.Table), QString());
        ASSERT_TRUE(view->vhOpen(QString()));
        ASSERT_FALSE(view->Eof());
        EXPECT_EQ(view->FieldByName(QStringLiteral("WARTOSC_S"))->AsString(), QString::fromUtf8(c.Text));
        EXPECT_DOUBLE_EQ(view->FieldByName(QStringLiteral("WARTOSC_N"))->AsFloat(), c.Number);
    }
}

TEST_F(ProductionLogisticsTablesTest, EditablePreparedPositionsWriteOnlyTheRealisedQuantity)
{
    File->Execute(QStringLiteral("INSERT INTO POZDYSPPRZYG (ID_POZDYSPPRZYG, ILOSCPRZYG, ILOSCREALIZ) VALUES (1, 5, 1);\n"));
    auto plain = OpenRow(std::make_unique<TQPOZDYSPPRZYG>(), QStringLiteral("POZDYSPPRZYG"),
                         QStringLiteral("ID_POZDYSPPRZYG"), 1);
    EXPECT_TRUE(plain->ILOSCREALIZ->ReadOnly());
    ASSERT_TRUE(plain->vhEdit(QString()));
    EXPECT_FALSE(FailureOf([&] { plain->ILOSCREALIZ->SetAsFloat(2); }).isEmpty());
    plain->vhCancel(QString());

    // This factory unlocks ILOSCREALIZ and keeps ILOSCZREALIZ and POZOSTALODOREALIZ locked; the
    // states can be checked before the test sets a statement or opens a row.
    std::unique_ptr<TQPOZDYSPPRZYG> editable(TQPOZDYSPPRZYG::CreateEditableDMZ(nullptr, Tr.get()));
    EXPECT_FALSE(editable->ILOSCREALIZ->ReadOnly());
    EXPECT_TRUE(editable->ILOSCZREALIZ->ReadOnly());
    EXPECT_TRUE(editable->POZOSTALODOREALIZ->ReadOnly());
    EXPECT_FALSE(editable->ILOSCPRZYG->ReadOnly());
    // Without a transaction it stays on the default company database.
    std::unique_ptr<TQPOZDYSPPRZYG> onDefault(TQPOZDYSPPRZYG::CreateEditableDMZ(nullptr, nullptr));
    EXPECT_FALSE(onDefault->ILOSCREALIZ->ReadOnly());
    EXPECT_TRUE(onDefault->ILOSCZREALIZ->ReadOnly());
    editable->SqlSet(QStringLiteral("*"), QStringLiteral("POZDYSPPRZYG"), QStringLiteral("ID_POZDYSPPRZYG = 1"));
    ASSERT_TRUE(editable->vhOpen(QString()));
    ASSERT_TRUE(editable->vhEdit(QString()));
    editable->ILOSCREALIZ->SetAsFloat(3);
    ASSERT_TRUE(editable->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_EQ(StoredInt(QStringLiteral("ILOSCREALIZ"), QStringLiteral("POZDYSPPRZYG"), QStringLiteral("ID_POZDYSPPRZYG"), 1),
              3);
    // The row is opened and edited again so that the refusals come from the fields and not from a
    // missing edit state.
    ASSERT_TRUE(editable->vhOpen(QString()));
    ASSERT_TRUE(editable->vhEdit(QString()));
    EXPECT_ANY_THROW(editable->ILOSCZREALIZ->SetAsFloat(9));
    EXPECT_ANY_THROW(editable->POZOSTALODOREALIZ->SetAsFloat(9));
}

TEST_F(ProductionLogisticsTablesTest, SwitchFlagsChangeTheirBitsOnStoredRows)
{
    // Stored is the whole column after the step and TrueAfter lists every flag of the class that
    // is then true; steps run one after another on the same row.
    struct TStep {
        const char* Property;
        bool Value;
        int32_t Stored;
        std::vector<const char*> TrueAfter;
    };
    struct TCase {
        const char* ClassName;
        const char* Column;
        // Empty stands for NULL in the database, which the flags treat as 0: setting Surowce to
        // false turns NULL into a stored 0.
        std::optional<int32_t> Start;
        std::vector<const char*> TrueAtStart;
        std::vector<TStep> Steps;
    };
    // TQNAGLZP couples two bits: SPOSREZGDYREALIZ_OG uses 0x2 and SPOSREZGDYREALIZ_DOST 0x4, and
    // setting one switches the other the opposite way. From 0, OG false gives 4; OG true gives 2;
    // AUTOREZGDYREALIZ adds 1 for 3; DOST true turns 2 into 4 and gives 5. A stored 6 is still
    // read as both true. Bits without a flag survive: INT_MIN keeps its sign bit, and
    // TQNAGLZMMSCSKL goes from 12 to 13.
    const TCase cases[] = {
        {"TQPANELDOTYKOWY", "PRZELACZNIK1", std::nullopt, {}, {{"Czas", true, 0x100, {"Czas"}}}},
        {"TQPANELDOTYKOWY", "PRZELACZNIK1", std::nullopt, {}, {{"Surowce", false, 0, {}}}},
        {"TQPANELDOTYKOWY", "PRZELACZNIK1", 0, {}, {{"VisibleJM", true, 0x40000000, {"VisibleJM"}}}},
        {"TQPANELDOTYKOWY", "PRZELACZNIK1", INT_MIN, {},
         {{"VisibleKursor", true, INT_MIN | 0x1, {"VisibleKursor"}},
          {"ObsNrSeryjnych", true, INT_MIN | 0x20000001, {"VisibleKursor", "ObsNrSeryjnych"}},
          {"VisibleKursor", false, INT_MIN | 0x20000000, {"ObsNrSeryjnych"}}}},
        {"TQNAGLZP", "PRZELACZNIK", 0, {},
         {{"SPOSREZGDYREALIZ_OG", false, 0x4, {"SPOSREZGDYREALIZ_DOST"}},
          {"SPOSREZGDYREALIZ_OG", true, 0x2, {"SPOSREZGDYREALIZ_OG"}},
          {"AUTOREZGDYREALIZ", true, 0x3, {"SPOSREZGDYREALIZ_OG", "AUTOREZGDYREALIZ"}},
          {"SPOSREZGDYREALIZ_DOST", true, 0x5, {"SPOSREZGDYREALIZ_DOST", "AUTOREZGDYREALIZ"}}}},
        {"TQNAGLZP", "PRZELACZNIK", 6, {"SPOSREZGDYREALIZ_OG", "SPOSREZGDYREALIZ_DOST"},
         {{"SPOSREZGDYREALIZ_DOST", false, 0x2, {"SPOSREZGDYREALIZ_OG"}}}},
        {"TQBOMITEM", "PRZELACZNIK", 0x85, {"Wariantowy", "Opcjonalny", "ZaplanDostawy"},
         {{"OpcjaWybrana", true, 0x8D, {"Wariantowy", "Opcjonalny", "OpcjaWybrana", "ZaplanDostawy"}},
          {"ZaplanDostawy", false, 0x0D, {"Wariantowy", "Opcjonalny", "OpcjaWybrana"}}}},
        {"TQDYSP", "PRZELACZNIK1", std::nullopt, {},
         {{"CREATEDBYFWZzWZDOFWZ", true, 0x20, {"CREATEDBYFWZzWZDOFWZ"}},
          {"REALIZDYSP_KOMPLETJL", true, 0x30, {"CREATEDBYFWZzWZDOFWZ", "REALIZDYSP_KOMPLETJL"}}}},
        {"TQDYSP", "PRZELACZNIK1", 0x06, {"CREATEDBYREST", "CREATEDBYDOK"},
         {{"CREATEDBYDOK", false, 0x02, {"CREATEDBYREST"}}}},
        {"TQPOZDYSP", "PRZELACZNIK1", std::nullopt, {}, {{"CREATEDBYZAMODBREZ", true, 2, {"CREATEDBYZAMODBREZ"}}}},
        {"TQPOZDYSP", "PRZELACZNIK1", 3, {"CREATEDBYWYDANIEJL", "CREATEDBYZAMODBREZ"},
         {{"CREATEDBYWYDANIEJL", false, 2, {"CREATEDBYZAMODBREZ"}}}},
        {"TQPOZDYSPPLAN", "PRZELACZNIK1", 1, {"CREATEDBYWYDANIEJL"}, {{"CREATEDBYWYDANIEJL", false, 0, {}}}},
        {"TQPOZDYSPPRZYG", "PRZELACZNIK1", 1, {"POMINOBSSTANLOG"},
         {{"CREATEDBYWYDANIEJL", true, 3, {"POMINOBSSTANLOG", "CREATEDBYWYDANIEJL"}}}},
        {"TQNAGLZMMSCSKL", "PRZELACZNIK", 12, {}, {{"DokZmianaMscSkl", true, 13, {"DokZmianaMscSkl"}}}},
    };
    // Every case inserts a row of its own from 201 up, clear of the ids 1 to 3 used by other
    // tests.
    int id = 200;
    for (const TCase& c : cases) {
        ++id;
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        const QString table = QString::fromLatin1(info.Table);
        const QString key = QString::fromLatin1(info.Key);
        SCOPED_TRACE(std::string(c.ClassName) + " row " + std::to_string(id));
        File->Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5);\n")
                          .arg(table, key, QString::fromLatin1(c.Column), QString::number(id),
                               c.Start ? QString::number(*c.Start) : QStringLiteral("NULL")));
        std::unique_ptr<TvhQuery> created(info.Create(nullptr));
        auto rows = OpenRow(std::move(created), table, key, id);
        // Goes through all catalogue flags of the class, so a flag that turns true unexpectedly
        // fails as well as one that stays false.
        const auto expectTrue = [&](const std::vector<const char*>& names) {
            for (const auto& flag : tables::CatalogueFlags()) {
                // QByteArray compares the characters; two const char pointers would be compared by
                // address.
                if (QByteArray(flag.ClassName) != c.ClassName)
                    continue;
                bool expected = false;
                for (const char* name : names)
                    expected = expected || QByteArray(name) == flag.Property;
                EXPECT_EQ(flag.Get(*rows), expected) << flag.Property;
            }
        };
        expectTrue(c.TrueAtStart);
        ASSERT_TRUE(rows->vhEdit(QString()));
        TField* column = rows->FieldByName(QString::fromLatin1(c.Column));
        for (const TStep& step : c.Steps) {
            SCOPED_TRACE(step.Property);
            // The setter works on the field of the edited row, so the column shows the new value
            // before the post.
            Flag(c.ClassName, step.Property).Set(*rows, step.Value);
            EXPECT_EQ(column->AsInteger(), step.Stored);
            expectTrue(step.TrueAfter);
        }
        ASSERT_TRUE(rows->vhPost(QString()));
        ASSERT_TRUE(Tr->vhCommit(QString()));
        // The table must hold what the last step left; a case therefore needs at least one step,
        // as back() on an empty vector is undefined.
        EXPECT_EQ(StoredInt(QString::fromLatin1(c.Column), table, key, id), c.Steps.back().Stored);
    }
    // This flag has a getter and no setter, so the cases bring it in through the start value
    // alone.
    EXPECT_EQ(Flag("TQPOZDYSPPRZYG", "POMINOBSSTANLOG").Set, nullptr);
}

TEST_F(ProductionLogisticsTablesTest, ClassTestersReadABareSwitchValue)
{
    // Test takes the switch number itself, so a value can be judged without an open object.
    struct TCase {
        const char* Name;
        bool (*Test)(int32_t);
        int32_t Value;
        bool Expected;
    };
    // Two of the false values have the neighbouring bits set: 0x1F is all five bits below 0x20,
    // and 0x3B is 0x3F without 0x04. The JL testers look at value 1 in TQPOZDYSP and TQPOZDYSPPLAN
    // but at value 2 in TQPOZDYSPPRZYG, so a switch must go to the tester of its own class.
    const TCase cases[] = {
        {"TQDYSP::SprPrzelacznikWZDOFWZ", &TQDYSP::SprPrzelacznikWZDOFWZ, 0x20, true},
        {"TQDYSP::SprPrzelacznikWZDOFWZ", &TQDYSP::SprPrzelacznikWZDOFWZ, 0x1F, false},
        {"TQDYSP::SprPrzelacznikCreatedByDok", &TQDYSP::SprPrzelacznikCreatedByDok, 0x04, true},
        {"TQDYSP::SprPrzelacznikCreatedByDok", &TQDYSP::SprPrzelacznikCreatedByDok, 0x3B, false},
        {"TQDYSP::SprPrzelacznikRecznaZmianaStanu", &TQDYSP::SprPrzelacznikRecznaZmianaStanu, 0x01, true},
        {"TQPOZDYSP::SprPozDyspCreatedByJL", &TQPOZDYSP::SprPozDyspCreatedByJL, 1, true},
        {"TQPOZDYSP::SprPozDyspCreatedByZamOdbRez", &TQPOZDYSP::SprPozDyspCreatedByZamOdbRez, 1, false},
        {"TQPOZDYSP::SprPozDyspCreatedByZamOdbRez", &TQPOZDYSP::SprPozDyspCreatedByZamOdbRez, 3, true},
        {"TQPOZDYSPPLAN::SprCreatedByJL", &TQPOZDYSPPLAN::SprCreatedByJL, 2, false},
        {"TQPOZDYSPPLAN::SprCreatedByJL", &TQPOZDYSPPLAN::SprCreatedByJL, 1, true},
        {"TQPOZDYSPPRZYG::SprCreatedByJL", &TQPOZDYSPPRZYG::SprCreatedByJL, 2, true},
        {"TQPOZDYSPPRZYG::SprCreatedByJL", &TQPOZDYSPPRZYG::SprCreatedByJL, 1, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Test(c.Value), c.Expected) << c.Name << " of " << c.Value;
}

TEST_F(ProductionLogisticsTablesTest, ManualStatusChangeIsSeenAgainstTheRowAsRead)
{
    File->Execute(QStringLiteral("INSERT INTO DYSP (ID_DYSP, PRZELACZNIK1) VALUES (1, 6);\n"
                                 "INSERT INTO DYSP (ID_DYSP, PRZELACZNIK1) VALUES (2, NULL);\n"));
    struct TStep {
        const char* Property;
        bool Value;
        bool Modified;
    };
    struct TCase {
        int Id;
        std::vector<TStep> Steps;
    };
    // The flag is compared with its state when the row was read; a call of the setter does not
    // count by itself. Row 1 starts at 6, where the flag is clear, so true and then false again is
    // unchanged, and CREATEDBYPLUGINS alters a different bit.
    const TCase cases[] = {
        {1, {{"RECZNAZMIANASTANU", true, true}, {"RECZNAZMIANASTANU", false, false}, {"CREATEDBYPLUGINS", true, false}}},
        // The empty switch counts as 0 rather than failing to convert.
        {2, {{"CREATEDBYREST", true, false}, {"RECZNAZMIANASTANU", true, true}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        auto disposition = OpenRow(std::make_unique<TQDYSP>(), QStringLiteral("DYSP"), QStringLiteral("ID_DYSP"), c.Id);
        EXPECT_FALSE(disposition->RECZNAZMIANASTANU_Modified());
        ASSERT_TRUE(disposition->vhEdit(QString()));
        for (const TStep& step : c.Steps) {
            Flag("TQDYSP", step.Property).Set(*disposition, step.Value);
            EXPECT_EQ(disposition->RECZNAZMIANASTANU_Modified(), step.Modified) << step.Property;
        }
        disposition->vhCancel(QString());
    }
    // No row has id 0, so the object opens empty; for an appended row the comparison starts from a
    // clear flag.
    auto inserted = OpenRow(std::make_unique<TQDYSP>(), QStringLiteral("DYSP"), QStringLiteral("ID_DYSP"), 0);
    ASSERT_TRUE(inserted->vhAppend(QString()));
    EXPECT_FALSE(inserted->RECZNAZMIANASTANU_Modified());
    inserted->SetRECZNAZMIANASTANU(true);
    EXPECT_TRUE(inserted->RECZNAZMIANASTANU_Modified());
    inserted->vhCancel(QString());
}

TEST_F(ProductionLogisticsTablesTest, BomItemKindFollowsThePhantomId)
{
    File->Execute(QStringLiteral("INSERT INTO BOMITEM (ID_BOMITEM, ID_FANTOM) VALUES (1, 10000);\n"
                                 "INSERT INTO BOMITEM (ID_BOMITEM, ID_FANTOM) VALUES (2, 10001);\n"
                                 "INSERT INTO BOMITEM (ID_BOMITEM, ID_FANTOM) VALUES (3, NULL);\n"));
    // Ids above 10000 mean a phantom: 10000 itself is still a card, 10001 is not, and NULL counts
    // as a card.
    const TQBOMITEM::TBomItemType expected[] = {TQBOMITEM::bitKartoteka, TQBOMITEM::bitFantom, TQBOMITEM::bitKartoteka};
    for (int id = 1; id <= 3; ++id) {
        auto item = OpenRow(std::make_unique<TQBOMITEM>(), QStringLiteral("BOMITEM"), QStringLiteral("ID_BOMITEM"), id);
        EXPECT_EQ(item->BomItemType(), expected[id - 1]) << id;
    }
}

TEST_F(ProductionLogisticsTablesTest, PurchaseGroupsReadTheContractorsPurchaseTerms)
{
    // Contractor 2 is stored without purchase terms, so those columns are not given.
    File->Execute(QStringLiteral("INSERT INTO KONTRAH (ID_KONTRAH, ID_SPOSPLATNOSCI, ID_SPOSPLATNOSCIZAKUP, TERMINDNI, "
                                 "TERMINDNIZAKUP) VALUES (1, 3, 4, 14, 30);\n"
                                 "INSERT INTO KONTRAH (ID_KONTRAH, ID_SPOSPLATNOSCI, TERMINDNI) VALUES (2, 5, 7);\n"));
    struct TCase {
        int Contractor;
        int Group;
        int SposPlatnosci;
        int TerminDni;
    };
    // Groups 20 and 70 read the ZAKUP columns, 10, 0 and -20 the ordinary ones: contractor 1 gives
    // 4 and 30 or 3 and 14. Contractor 2 yields 0 and 0 for group 20, so missing purchase terms
    // are not replaced by 5 and 7.
    const TCase cases[] = {
        {1, 20, 4, 30}, {1, 70, 4, 30}, {1, 10, 3, 14}, {1, 0, 3, 14}, {1, -20, 3, 14},
        {2, 20, 0, 0},  {2, 10, 5, 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Contractor) + " group " + std::to_string(c.Group));
        auto contractor = OpenRow(std::make_unique<TQKontrah>(), QStringLiteral("KONTRAH"), QStringLiteral("ID_KONTRAH"),
                                  c.Contractor);
        EXPECT_EQ(contractor->GetSposPlatnosci(c.Group), c.SposPlatnosci);
        EXPECT_EQ(contractor->GetTerminDni(c.Group), c.TerminDni);
    }
}

} // namespace
