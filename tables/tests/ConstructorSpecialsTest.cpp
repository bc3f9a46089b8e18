/*
 * Builds table query objects and looks at what their constructors leave behind: which fields are
 * bound and to which columns, which stay null, what is read-only, and what SQL is set. The first
 * three tests need no open query; the last two reach the database, one to open a fixed statement
 * and one to write rows and read them back through a new object. A declared field that a class
 * does not bind is a null pointer, so it has to be tested before use.
 */
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/cash-register-intrastat-kanban.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/planning-cash-register-packing-staff.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using tablestest::FailureOf;
using tablestest::FieldNames;
using tablestest::SelectFields;

class ConstructorSpecialsTest : public tablestest::TCompanyDatabaseTest {};

TEST_F(ConstructorSpecialsTest, ReuseForAnotherTableReplacesFieldsAndLeavesDroppedOnesNull)
{
    TQPOZPRZELEW_WZORCE lines;
    EXPECT_EQ(lines.PrimaryTableName(), QStringLiteral("POZPRZELEW_WZORCE"));
    EXPECT_EQ(lines.IdColumns(), QStringLiteral("ID_POZPRZELEW_WZORCE"));
    // The order is part of the check: the two renamed key columns come last.
    EXPECT_EQ(FieldNames(lines), QStringList({"ID_ROZLICZENIE", "KWOTA", "TYTULEM", "RODZAJ", "ID_POZPRZELEW_WZORCE",
                                              "ID_PRZELEWY_WZORCE"}));
    // The member is still called ID_POZPRZELEW although its column is ID_POZPRZELEW_WZORCE, so
    // member and column names must not be taken for one another.
    EXPECT_EQ(lines.ID_POZPRZELEW->FieldName(), QStringLiteral("ID_POZPRZELEW_WZORCE"));
    EXPECT_EQ(lines.ID_PRZELEWY->FieldName(), QStringLiteral("ID_PRZELEWY_WZORCE"));
    EXPECT_EQ(lines.ID_WSTEPNY_REJ_DOK, nullptr);
    EXPECT_EQ(lines.ID_SEKDOK, nullptr);

    TQPRZELEWY_WZORCE transfers;
    EXPECT_EQ(transfers.ID_PRZELEWY->FieldName(), QStringLiteral("ID_PRZELEWY_WZORCE"));
    // The additional column is appended last, and it accounts for the one field more than in
    // TQPRZELEWY that is counted below.
    EXPECT_EQ(transfers.Fields()[transfers.FieldCount() - 1]->FieldName(), QStringLiteral("ID_WZORCEPRZELEWU"));
    TQPRZELEWY parent;
    EXPECT_EQ(transfers.FieldCount(), parent.FieldCount() + 1);
}

TEST_F(ConstructorSpecialsTest, DeclaredFieldsThatAClassDoesNotBindStayNull)
{
    TQREJPRODPP register_;
    EXPECT_EQ(register_.RODZCENY, nullptr);
    // ASSERT rather than EXPECT, because the next line follows the pointer.
    ASSERT_NE(register_.ILOSC, nullptr);
    EXPECT_EQ(register_.ILOSC->FieldName(), QStringLiteral("ILOSC"));
    TQREJPP shared;
    EXPECT_EQ(shared.FieldCount(), 0);
    EXPECT_EQ(shared.ID_MELDUNEK, nullptr);

    TQSUMSTANMAG sums;
    EXPECT_EQ(sums.FieldCount(), 16);
    EXPECT_EQ(sums.CENADETAL, nullptr);
    TQKPIR book;
    EXPECT_EQ(book.KLU_ID_NUMERACJA, nullptr);
}

TEST_F(ConstructorSpecialsTest, ExtendRenamesAndRestrict)
{
    TQPOZ lines;
    TQPOZK withCards;
    // The 15 card columns come on top of those of TQPOZ; CENANETTO and KGO_CENANETTO remain two
    // separate fields.
    EXPECT_EQ(withCards.FieldCount(), lines.FieldCount() + 15);
    EXPECT_EQ(withCards.KODMAG->FieldName(), QStringLiteral("KODMAG"));
    EXPECT_EQ(withCards.KGO_CENANETTO->FieldName(), QStringLiteral("KGO_CENANETTO"));
    EXPECT_EQ(withCards.CENANETTO->FieldName(), QStringLiteral("CENANETTO"));
    EXPECT_EQ(withCards.INDEKS->Origin(), QStringLiteral("KARTOTEKA.INDEKS"));
    EXPECT_TRUE(lines.WARTKART->ReadOnly());

    TQROZLICZENIE settlements;
    TQROZLICZENIE_BOREORG reorganised;
    EXPECT_TRUE(settlements.OPIS->ReadOnly());
    // This class lifts the read-only mark of OPIS and, as the next check shows, changes nothing in
    // the list of fields.
    EXPECT_FALSE(reorganised.OPIS->ReadOnly());
    EXPECT_EQ(FieldNames(reorganised), FieldNames(settlements));

    TQPOZYCJAKKHPlanKont entries;
    EXPECT_EQ(entries.KONTOWN->FieldName(), QStringLiteral("KONTOWN"));
    EXPECT_EQ(entries.KONTOWN->DisplayLabel(), QStringLiteral("Konto WN"));
    EXPECT_EQ(entries.KONTOMA->Origin(), QStringLiteral("PLANKONT.KONTO"));
    EXPECT_EQ(entries.KURS->DisplayFormat(), QStringLiteral("##0.0000"));
    EXPECT_EQ(entries.KURS->EditFormat(), QStringLiteral("##0.0000"));
}

TEST_F(ConstructorSpecialsTest, ColumnsFromAnotherDefinitionSharedDefinitionsAndFixedSql)
{
    TQNAGL headers;
    // This field of the header comes from another table, and its origin names that table rather
    // than NAGL.
    EXPECT_EQ(headers.ID_EWIVATUZYT->Origin(), QStringLiteral("EWIVATUZYT.ID_EWIVATUZYT"));
    EXPECT_EQ(headers.ID_DEFDOK->Origin(), QStringLiteral("NAGL.ID_DEFDOK"));
    EXPECT_TRUE(headers.SUMAOG->ReadOnly());
    EXPECT_TRUE(headers.SUMAOGWAL->ReadOnly());
    TQKARTOTEKA cards;
    EXPECT_TRUE(cards.OBSLODWROTNEOBC->ReadOnly());

    TQJm units;
    TQWojewodztwo provinces;
    // These two carry a bare column name as origin, without a table, unlike MAGAZYN.NAZWAMAG
    // below.
    EXPECT_EQ(units.JM->Origin(), QStringLiteral("JM"));
    EXPECT_EQ(provinces.NAZWAWOJEW->Origin(), QStringLiteral("NAZWAWOJEW"));
    TQMagazyn warehouses;
    EXPECT_EQ(warehouses.NAZWAMAG->Origin(), QStringLiteral("MAGAZYN.NAZWAMAG"));

    TQWaluta currencies;
    EXPECT_EQ(currencies.TextSQL(), QStringLiteral("SELECT * FROM WALUTA"));
    ASSERT_TRUE(currencies.vhOpen(QString()));
    EXPECT_TRUE(currencies.vhIsEmpty());
}

TEST_F(ConstructorSpecialsTest, NamesOfEmployeesAndTheirFamiliesKeepApostrophes)
{
    struct TCase {
        std::function<TvhQuery*()> Create;
        QString Key;
        QStringList Kept;
        QString Changed;
    };
    const TCase cases[] = {
        {[] { return new TQPRACOWNIK; }, QStringLiteral("ID_PRACOWNIK"),
         {"NAZWISKO", "IMIE", "IMIE2", "NAZWISKORODOWE", "IMIEOJCA", "IMIEMATKI", "NAZWISKORODOWEMATKI"},
         QStringLiteral("MIEJSCEURODZENIA")},
        {[] { return new TQCZLRODZINY; }, QStringLiteral("ID_CZLRODZINY"), {"NAZWISKO", "IMIE"}, QStringLiteral("NIP")},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TvhQuery> rows(c.Create());
        SCOPED_TRACE(rows->PrimaryTableName().toStdString());
        // A condition that no row meets opens an empty set, which is enough for appending.
        SelectFields(*rows, QStringLiteral("1 = 0"));
        rows->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(rows->vhOpen(QString()));
        ASSERT_TRUE(rows->vhAppend(QString()));
        rows->FieldByName(c.Key)->SetAsInteger(7);
        // The same text goes into name columns and one ordinary column, so a difference after
        // reading is due to the column: for a family member O'Neill stays in NAZWISKO but becomes
        // O"Neill in NIP.
        for (const QString& name : c.Kept)
            rows->FieldByName(name)->SetAsString(QStringLiteral("O'Neill"));
        rows->FieldByName(c.Changed)->SetAsString(QStringLiteral("O'Neill"));
        ASSERT_TRUE(rows->vhPost(QString()));
        // Committed before a second object reads row 7, so what is compared comes from the
        // database and not from the edited buffer.
        ASSERT_TRUE(Tr->vhCommit(QString()));

        std::unique_ptr<TvhQuery> back(c.Create());
        SelectFields(*back, c.Key + QStringLiteral(" = 7"));
        ASSERT_TRUE(back->vhOpen(QString()));
        for (const QString& name : c.Kept)
            EXPECT_EQ(back->FieldByName(name)->AsString(), QStringLiteral("O'Neill")) << name.toStdString();
        EXPECT_EQ(back->FieldByName(c.Changed)->AsString(), QStringLiteral("O\"Neill"));
    }
}

} // namespace
