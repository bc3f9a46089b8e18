/*
 * Tests table classes for sales, production and staff on a company test database: flags packed
 * into one integer column, decimals that depend on a component's type, columns that exist only in
 * extended databases, and names, origins and keys set up by constructors. Rows are written by
 * plain SQL through File or by editable queries in the transaction Tr; where storage matters, the
 * test posts, commits and then reads the table with a separate select. Classes are created by
 * catalogue name or directly by type. The extended columns depend on a global hook, which must be
 * set before an object is constructed and cleared afterwards.
 */
#include "platform/rtl/Finally.h"
#include "tables/CatalogueIndex.h"
#include "tables/KonfigHooks.h"
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/planning-cash-register-packing-staff.h"
#include "tables/generated/production-planning-orders.h"
#include "tables/generated/production.h"
#include "tables/generated/sales-order-service-goods.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class SalesProductionStaffTablesTest : public tablestest::TCompanyDatabaseTest {};

using tablestest::ClassInfo;
using tablestest::Flag;

// Stores a start value, compares the class's catalogued flags with it, then applies the steps in
// one edit, each step working on the result of the one before. Only the last value is posted and
// looked up in the table.
TEST_F(SalesProductionStaffTablesTest, SwitchFlagsChangeTheirBitOnStoredRows)
{
    struct TStep {
        const char* Property;
        bool Value;
        // The whole column after the step, not just the flag's bit, so a setter that disturbs a
        // neighbouring bit fails the comparison.
        int32_t Stored;
    };
    struct TCase {
        const char* ClassName;
        const char* Column;
        // An empty optional stores NULL, from which the flags must read false and the first setter
        // must count as from zero.
        std::optional<int32_t> Start;
        // Flags of the class missing from this list must read false.
        std::vector<const char*> TrueAtStart;
        std::vector<TStep> Steps;
    };
    // For TQNAGLKPRZP, 0x10A plus bit 0x200 gives 0x30A, clearing 0x2 leaves 0x308 and adding
    // 0x800 gives 0xB08. Bit 0x100 is set there from the start although no flag is expected to be
    // true for it, so the setters must carry such bits along. Setting a flag that is already set,
    // as with 0x8, or clearing one twice, as with 0x5, must change nothing, which a setter that
    // merely toggles the bit would fail.
    const TCase cases[] = {
        {"TQOPERTECH", "PRZELACZNIK1", 0x1FFF,
         {"WylZKosztTpzJr", "WylZKosztTjJr", "WylZKosztTpzGn", "WylZKosztTjGn", "NieWliczaDocenyKMO", "NieWliczaDocenyKRO",
          "NieWliczaDocenyKGO", "NieWliczaDocenyKMPO", "NieWliczaDocenyKKO", "NieWliczaDocenyKOO",
          "KosztRobociznyRownyRzeczywistemu"},
         {{"NieWliczaDocenyKMO", false, 0x1FEF}, {"NieWliczaDocenyKMO", true, 0x1FFF}}},
        {"TQOPERTECH", "PRZELACZNIK1", 0x100, {}, {{"KosztRobociznyRownyRzeczywistemu", true, 0x1100}}},
        {"TQOPERTECH", "PRZELACZNIK1", std::nullopt, {}, {{"NieWliczaDocenyKOO", true, 0x400}}},
        {"TQOPERTECH", "PRZELACZNIK1", 0x8, {"WylZKosztTjGn"}, {{"WylZKosztTjGn", true, 0x8}}},
        {"TQNAGLKPRZP", "PRZELACZNIK1", 0x10A, {"WylZKosztTjJr", "WylZKosztTjGn"},
         {{"NieWliczaDocenyKKO", true, 0x30A}, {"WylZKosztTjJr", false, 0x308}, {"NieWliczaDocenyKM_RW", true, 0xB08}}},
        {"TQNAGLKPRZP", "PRZELACZNIK1", std::nullopt, {}, {{"WylZKosztTpzJr", true, 0x1}}},
        {"TQJEDNORGPR", "PRZELACZNIK1", std::nullopt, {},
         {{"MeldunekZerowyPoprawny", true, 0x4}, {"RozpPozRezZZamDoDost", true, 0x6}, {"MeldunekZerowyPoprawny", false, 0x2}}},
        {"TQJEDNORGPR", "PRZELACZNIK1", 0x1, {"AddDoRWMatZMM"}, {{"AddDoRWMatZMM", false, 0x0}}},
        {"TQURZZEWPOZZP", "PRZELACZNIKMELD", 0x7, {"RecznyRobgodzJR", "RecznyRobgodzGN", "RecznyCzasPracyJR"},
         {{"RecznyRobgodzGN", false, 0x5}, {"RecznyRobgodzGN", false, 0x5}}},
    };
    int id = 100;
    for (const TCase& c : cases) {
        // Several cases use the same table, so each gets a key of its own, starting at 101.
        ++id;
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        const QString table = QString::fromLatin1(info.Table);
        const QString key = QString::fromLatin1(info.Key);
        SCOPED_TRACE(std::string(c.ClassName) + " row " + std::to_string(id));
        // Plain SQL writes the start value, so the getters are checked against a number that did
        // not pass through the setters.
        File->Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5);\n")
                          .arg(table, key, QString::fromLatin1(c.Column), QString::number(id),
                               c.Start ? QString::number(*c.Start) : QStringLiteral("NULL")));
        std::unique_ptr<TvhQuery> rows(info.Create(nullptr));
        rows->SqlSet(QStringLiteral("*"), table, key + QStringLiteral(" = ") + QString::number(id));
        rows->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(rows->vhOpen(QString()));
        for (const auto& flag : tables::CatalogueFlags()) {
            // The catalogue lists flags of many classes together; wrapping one side in QByteArray
            // compares the text, where two bare char pointers would compare addresses.
            if (QByteArray(flag.ClassName) != c.ClassName)
                continue;
            bool expected = false;
            for (const char* name : c.TrueAtStart)
                expected = expected || QByteArray(name) == flag.Property;
            EXPECT_EQ(flag.Get(*rows), expected) << flag.Property;
        }
        // The setters change a field of the current row, so the query has to be in edit mode
        // before the first step.
        ASSERT_TRUE(rows->vhEdit(QString()));
        TField* column = rows->FieldByName(QString::fromLatin1(c.Column));
        for (const TStep& step : c.Steps) {
            const tables::TCatalogueFlag& flag = Flag(c.ClassName, step.Property);
            flag.Set(*rows, step.Value);
            EXPECT_EQ(column->AsInteger(), step.Stored) << step.Property;
            EXPECT_EQ(flag.Get(*rows), step.Value) << step.Property;
        }
        ASSERT_TRUE(rows->vhPost(QString()));
        ASSERT_TRUE(Tr->vhCommit(QString()));
        // Reads the table after the commit, so the check covers the stored value and not the
        // query's own buffer.
        EXPECT_EQ(Tr->PodajzQuery(QString::fromLatin1(c.Column), table, key + QStringLiteral(" = ") + QString::number(id))
                      .AsInteger(),
                  c.Steps.back().Stored);
    }
}

// Components of type 1 and 3 show four decimals; type 2, a NULL type and a component that does not
// exist show two. So 1234.5678 appears in full or rounded to 1234,57, and 0.12 as 0,1200 or 0,12.
TEST_F(SalesProductionStaffTablesTest, ServicePeriodValuesShowDecimalsByComponentType)
{
    File->Execute(QStringLiteral("INSERT INTO SKLADSTAZASZ (ID_SKLADSTAZASZ, TYP) VALUES (1, 1);\n"
                                 "INSERT INTO SKLADSTAZASZ (ID_SKLADSTAZASZ, TYP) VALUES (2, 2);\n"
                                 "INSERT INTO SKLADSTAZASZ (ID_SKLADSTAZASZ, TYP) VALUES (3, 3);\n"
                                 "INSERT INTO SKLADSTAZASZ (ID_SKLADSTAZASZ, TYP) VALUES (4, NULL);\n"));
    struct TCase {
        int Component;
        QString Wartosc;
        QString Pierwotna;
    };
    // The thousands separator is a no-break space, so an ordinary space in these texts would fail
    // the comparison. The cases must stay in ascending order of Component, because the loop below
    // pairs them with sorted rows.
    const TCase cases[] = {
        {1, QStringLiteral("1\u00A0234,5678"), QStringLiteral("0,1200")},
        {2, QStringLiteral("1\u00A0234,57"), QStringLiteral("0,12")},
        {3, QStringLiteral("1\u00A0234,5678"), QStringLiteral("0,1200")},
        {4, QStringLiteral("1\u00A0234,57"), QStringLiteral("0,12")},
        {9, QStringLiteral("1\u00A0234,57"), QStringLiteral("0,12")},  // no such component
    };
    for (const TCase& c : cases)
        File->Execute(QStringLiteral("INSERT INTO OKRESLSKLSTAL (ID_SKLADSTAZASZ, ID_ZASZEREG, WARTOSC, PIERWOTNA_WARTOSC) "
                                     "VALUES (%1, 5, 1234.5678, 0.12);\n")
                          .arg(c.Component));
    TQOKRESLSKLSTAL values;
    // ID_ZASZEREG = 5 picks the rows inserted above, and the sort puts them in the order of the
    // cases.
    values.SqlSet(QStringLiteral("*"), QStringLiteral("OKRESLSKLSTAL"), QStringLiteral("ID_ZASZEREG = 5"), QString(),
                  QString(), QStringLiteral("ID_SKLADSTAZASZ"));
    ASSERT_TRUE(values.vhOpen(QString()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Component);
        // Stops at a missing or unexpected row, since after that each later case would be compared
        // with the wrong one.
        ASSERT_FALSE(values.Eof());
        ASSERT_EQ(values.ID_SKLADSTAZASZ->AsInteger(), c.Component);
        EXPECT_EQ(values.WARTOSC->DisplayText(), c.Wartosc);
        EXPECT_EQ(values.WARTOSC->Text(), c.Wartosc);
        EXPECT_EQ(values.PIERWOTNA_WARTOSC->DisplayText(), c.Pierwotna);
        values.vhNext(QString());
    }
}

TEST_F(SalesProductionStaffTablesTest, ExtendedColumnsAreBoundAndStoredOnRealRows)
{
    // Without the extended columns the first two classes lack the fields used below and ILZAM is
    // read-only, so there would be nothing to write.
    ASSERT_TRUE(tables::SaKolumnyRozszerzone());
    struct TCase {
        const char* ClassName;
        std::vector<const char*> Extended;
    };
    const TCase cases[] = {
        {"TQINDZPWSP", {"ID_POZZR", "ID_POZZP", "ID_MAGAZYN"}},
        {"TQPLANPRZYGZAM", {"ID_POZZR", "ID_PLANZRZP", "ILODDOMAG_DEP"}},
        {"TQPOZZAMWSP", {"ILZAM"}},
    };
    int id = 300;
    for (const TCase& c : cases) {
        ++id;
        SCOPED_TRACE(c.ClassName);
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        const QString table = QString::fromLatin1(info.Table);
        const QString key = QString::fromLatin1(info.Key);
        std::unique_ptr<TvhQuery> rows(info.Create(nullptr));
        rows->SqlSet(QStringLiteral("*"), table, QStringLiteral("1 = 0"));
        rows->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(rows->vhOpen(QString()));
        ASSERT_TRUE(rows->vhAppend(QString()));
        rows->FieldByName(key)->SetAsInteger(id);
        int value = 0;
        // The columns get 1, 2, 3 in order, so two fields bound to each other's columns would read
        // back swapped.
        for (const char* column : c.Extended) {
            TField* field = rows->FieldByName(QString::fromLatin1(column));
            ASSERT_NE(field, nullptr) << column;
            EXPECT_FALSE(field->ReadOnly()) << column;
            field->SetAsInteger(++value);
        }
        ASSERT_TRUE(rows->vhPost(QString()));
        ASSERT_TRUE(Tr->vhCommit(QString()));
        // Restarted so that the reading loop counts through the same numbers as the writing loop.
        value = 0;
        for (const char* column : c.Extended)
            EXPECT_EQ(Tr->PodajzQuery(QString::fromLatin1(column), table, key + QStringLiteral(" = ") + QString::number(id))
                          .AsInteger(),
                      ++value)
                << column;
    }
}

TEST_F(SalesProductionStaffTablesTest, ConstructorSpecialsOfSalesProductionAndEquipmentTables)
{
    TQWARDOSTINCOTERMS2000 terms;
    // This field comes from another table than KOD does, so its origin has to carry that table's
    // name.
    EXPECT_EQ(terms.AKTYWNY->Origin(), QStringLiteral("WZORZECNAGL.AKTYWNY"));
    EXPECT_EQ(terms.KOD->Origin(), QStringLiteral("WARDOSTINCOTERMS2000.KOD"));

    TQPOZZAMWSP orderLines;
    EXPECT_FALSE(orderLines.ILZAM->ReadOnly());
    // The casts give the list one element type; pointers to different field classes could not be
    // deduced as one list.
    for (TField* field : {static_cast<TField*>(orderLines.ILZREALIZZAM), static_cast<TField*>(orderLines.ILPOTW),
                          static_cast<TField*>(orderLines.BILANSPOTW), static_cast<TField*>(orderLines.ILZAMDOBIL),
                          static_cast<TField*>(orderLines.ILBRAKPRZYG), static_cast<TField*>(orderLines.ILBRAKPOTW),
                          static_cast<TField*>(orderLines.OPBM_ILZAPLANMAG), static_cast<TField*>(orderLines.ILZADYSP)})
        EXPECT_TRUE(field->ReadOnly()) << field->FieldName().toStdString();

    TQINDZPWSP orderIndices;
    // The positions show that the extended columns sit among the ordinary ones: ID_POZZR at 4 and
    // ID_MAGAZYN at 6 lie between ID_KARTOTEKA at 3 and ID_PLANPRZYGZAM at 7.
    EXPECT_EQ(orderIndices.Fields()[3]->FieldName(), QStringLiteral("ID_KARTOTEKA"));
    EXPECT_EQ(orderIndices.Fields()[4]->FieldName(), QStringLiteral("ID_POZZR"));
    EXPECT_EQ(orderIndices.Fields()[6]->FieldName(), QStringLiteral("ID_MAGAZYN"));
    EXPECT_EQ(orderIndices.Fields()[7]->FieldName(), QStringLiteral("ID_PLANPRZYGZAM"));
    TQPLANPRZYGZAM preparation;
    // This count includes the three extended columns, so it holds only while the system reports
    // them as present.
    EXPECT_EQ(preparation.FieldCount(), 11);
    EXPECT_EQ(preparation.ILODDOMAG_DEP->FieldName(), QStringLiteral("ILODDOMAG_DEP"));

    TQZLSER_USLUGI_RYCZALTOWE lumpSums;
    // Member and field are spelled differently, UMOWY against UMOWA; a lookup by name needs the
    // field's spelling.
    EXPECT_EQ(lumpSums.ID_ZLSER_UMOWYSERWIS->FieldName(), QStringLiteral("ID_ZLSER_UMOWASERWIS"));
    TQZLSER_WYSTCECHAZLEC orderFeatures;
    EXPECT_TRUE(orderFeatures.IdColumns().isEmpty());

    // The transfer template stores its own key through the parent's public field.
    TQPRZELEWY_WZORCE templates;
    templates.SqlSet(QStringLiteral("*"), QStringLiteral("PRZELEWY_WZORCE"), QStringLiteral("1 = 0"));
    templates.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(templates.vhOpen(QString()));
    ASSERT_TRUE(templates.vhAppend(QString()));
    // The value set through ID_PRZELEWY ends up in the column ID_PRZELEWY_WZORCE, by which the
    // select after the commit finds the row.
    templates.ID_PRZELEWY->SetAsInteger(41);
    templates.ID_WZORCEPRZELEWU->SetAsInteger(42);
    templates.NAZWA->SetAsString(QStringLiteral("Czynsz"));
    ASSERT_TRUE(templates.vhPost(QString()));
    TQPOZPRZELEW_WZORCE templateLines;
    templateLines.SqlSet(QStringLiteral("*"), QStringLiteral("POZPRZELEW_WZORCE"), QStringLiteral("1 = 0"));
    templateLines.CreateEditable(Tr.get(), true, false, false);
    ASSERT_TRUE(templateLines.vhOpen(QString()));
    ASSERT_TRUE(templateLines.vhAppend(QString()));
    // The line's members are redirected in the same way: 43 goes to ID_POZPRZELEW_WZORCE and 41,
    // the key of the template posted above, to ID_PRZELEWY_WZORCE.
    templateLines.ID_POZPRZELEW->SetAsInteger(43);
    templateLines.ID_PRZELEWY->SetAsInteger(41);
    templateLines.TYTULEM->SetAsString(QStringLiteral("Za marzec"));
    ASSERT_TRUE(templateLines.vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_EQ(Tr->PodajzQueryVar(QStringLiteral("ID_WZORCEPRZELEWU, NAZWA"), QStringLiteral("PRZELEWY_WZORCE"),
                                 QStringLiteral("ID_PRZELEWY_WZORCE = 41")),
              QVariantList({42, QStringLiteral("Czynsz")}));
    EXPECT_EQ(Tr->PodajzQueryVar(QStringLiteral("ID_PRZELEWY_WZORCE, TYTULEM"), QStringLiteral("POZPRZELEW_WZORCE"),
                                 QStringLiteral("ID_POZPRZELEW_WZORCE = 43")),
              QVariantList({41, QStringLiteral("Za marzec")}));

    File->Execute(QStringLiteral("INSERT INTO ZWOLNIENIELEK_ABSENCJAOKR (ID_ZWOLNIENIELEKARSKIE, ID_ABSENCJAOKRESY) "
                                 "VALUES (51, 52);\n"));
    TQZWOLNIENIELEK_ABSENCJAOKR sickLeavePeriods;
    sickLeavePeriods.SqlSet(QStringLiteral("*"), QStringLiteral("ZWOLNIENIELEK_ABSENCJAOKR"), QString());
    ASSERT_TRUE(sickLeavePeriods.vhOpen(QString()));
    // With a key of two columns IdValue returns a list, in key order. The select has no filter, so
    // the check relies on the inserted row being the first.
    EXPECT_EQ(sickLeavePeriods.IdValue(), QVariant(QVariantList({51, 52})));

    TQWYSTCECHYWP equipmentFeatures;
    // The table's name has an extra A compared with the class name, and SQL written for this class
    // must use the table's spelling.
    EXPECT_EQ(equipmentFeatures.PrimaryTableName(), QStringLiteral("WYSTCECHYAWP"));
    equipmentFeatures.SqlSet(QStringLiteral("*"), QStringLiteral("WYSTCECHYAWP"), QStringLiteral("1 = 0"));
    ASSERT_TRUE(equipmentFeatures.vhOpen(QString()));
    EXPECT_TRUE(equipmentFeatures.vhIsEmpty());
}

// The system answers whether the extended columns exist; without them the classes leave those columns
// out, or keep a column read-only, and with them (or with nobody to ask) they have them all.
TEST_F(SalesProductionStaffTablesTest, ExtendedColumnsFollowTheSystemsAnswer)
{
    struct TColumn {
        const char* Name;
        // The state expected when the column is present; extended columns can be read-only, as
        // both of TQDOSTAWA's are.
        bool ReadOnly;
    };
    struct TCase {
        const char* ClassName;
        std::vector<TColumn> Extended;   // added only with the extended columns
        std::vector<const char*> Gated;  // writable only with the extended columns
    };
    const TCase cases[] = {
        {"TQDOSTAWA", {{"STANZAREZERWOWANY", true}, {"STANDOSTEPNY", true}}, {}},
        {"TQINDZPWSP", {{"ID_POZZR", false}, {"ID_POZZP", false}, {"ID_MAGAZYN", false}}, {}},
        {"TQPLANPRZYGZAM", {{"ID_POZZR", false}, {"ID_PLANZRZP", false}, {"ILODDOMAG_DEP", false}}, {}},
        {"TQPOZZAMWSP", {}, {"ILZAM"}},
    };
    // Runs on every way out of the test, including an exception. The hook is global, so an answer
    // left behind would change the classes built by later tests.
    const TFinally reset([] { tables::KonfigHooks.SaKolumnyRozszerzone = nullptr; });
    // The empty value means no hook at all, which must act like the answer true; value_or(true)
    // below expresses that.
    const std::optional<bool> answers[] = {std::nullopt, true, false};
    for (const std::optional<bool>& answer : answers) {
        if (answer)
            tables::KonfigHooks.SaKolumnyRozszerzone = [answer] { return *answer; };
        else
            tables::KonfigHooks.SaKolumnyRozszerzone = nullptr;
        const bool present = answer.value_or(true);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.ClassName) + (answer ? (*answer ? " true" : " false") : " empty hook"));
            // Created anew for each answer, because the set of fields is fixed when the object is
            // constructed.
            std::unique_ptr<TvhQuery> rows(ClassInfo(c.ClassName).Create(nullptr));
            for (const TColumn& column : c.Extended) {
                // FindField fits here because a missing field is an expected result and comes back
                // as null.
                TField* field = rows->FindField(QString::fromLatin1(column.Name));
                EXPECT_EQ(field != nullptr, present) << column.Name;
                if (field) {
                    EXPECT_EQ(field->ReadOnly(), column.ReadOnly) << column.Name;
                }
            }
            // A gated column exists under each answer; only its read-only state follows the hook.
            for (const char* column : c.Gated)
                EXPECT_EQ(rows->FieldByName(QString::fromLatin1(column))->ReadOnly(), !present) << column;
        }
    }
    // The fields after a left-out run keep their members.
    tables::KonfigHooks.SaKolumnyRozszerzone = [] { return false; };
    TQDOSTAWA dostawa;
    // Members of left-out columns are null, so code using this class directly has to test them
    // before use.
    EXPECT_EQ(dostawa.STANZAREZERWOWANY, nullptr);
    EXPECT_EQ(dostawa.STANDOSTEPNY, nullptr);
    // Compares each member with the field found by name. If members were bound by position without
    // allowing for the two missing columns, they would point at the wrong fields.
    EXPECT_EQ(static_cast<TField*>(dostawa.DATADOSTAWY), dostawa.FieldByName(QStringLiteral("DATADOSTAWY")));
    EXPECT_EQ(static_cast<TField*>(dostawa.StatusW), dostawa.FieldByName(QStringLiteral("StatusW")));
    EXPECT_EQ(static_cast<TField*>(dostawa.Status), dostawa.FieldByName(QStringLiteral("Status")));
}

} // namespace
