#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/cash-register-intrastat-kanban.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/planning-cash-register-packing-staff.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "platform/data/StdFields.h"

#include <gtest/gtest.h>

namespace {

QStringList FieldNames(const TvhQuery& query)
{
    QStringList names;
    for (const auto& field : query.Fields())
        names << field->FieldName();
    return names;
}

class ConstructorSpecialsTest : public tablestest::TCompanyDatabaseTest {};

TEST_F(ConstructorSpecialsTest, ReuseForAnotherTableReplacesFieldsAndLeavesDroppedOnesNull)
{
    TQPOZPRZELEW_WZORCE lines;
    EXPECT_EQ(lines.PrimaryTableName(), QStringLiteral("POZPRZELEW_WZORCE"));
    EXPECT_EQ(lines.IdColumns(), QStringLiteral("ID_POZPRZELEW_WZORCE"));
    EXPECT_EQ(FieldNames(lines), QStringList({"ID_ROZLICZENIE", "KWOTA", "TYTULEM", "RODZAJ", "ID_POZPRZELEW_WZORCE",
                                              "ID_PRZELEWY_WZORCE"}));
    EXPECT_EQ(lines.ID_POZPRZELEW->FieldName(), QStringLiteral("ID_POZPRZELEW_WZORCE"));
    EXPECT_EQ(lines.ID_PRZELEWY->FieldName(), QStringLiteral("ID_PRZELEWY_WZORCE"));
    EXPECT_EQ(lines.ID_WSTEPNY_REJ_DOK, nullptr);
    EXPECT_EQ(lines.ID_SEKDOK, nullptr);

    TQPRZELEWY_WZORCE transfers;
    EXPECT_EQ(transfers.ID_PRZELEWY->FieldName(), QStringLiteral("ID_PRZELEWY_WZORCE"));
    EXPECT_EQ(transfers.Fields()[transfers.FieldCount() - 1]->FieldName(), QStringLiteral("ID_WZORCEPRZELEWU"));
    TQPRZELEWY parent;
    EXPECT_EQ(transfers.FieldCount(), parent.FieldCount() + 1);
}

TEST_F(ConstructorSpecialsTest, DeclaredFieldsThatAClassDoesNotBindStayNull)
{
    TQREJPRODPP register_;
    EXPECT_EQ(register_.RODZCENY, nullptr);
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
    EXPECT_EQ(withCards.FieldCount(), lines.FieldCount() + 15);
    EXPECT_EQ(withCards.KODMAG->FieldName(), QStringLiteral("KODMAG"));
    EXPECT_EQ(withCards.KGO_CENANETTO->FieldName(), QStringLiteral("KGO_CENANETTO"));
    EXPECT_EQ(withCards.CENANETTO->FieldName(), QStringLiteral("CENANETTO"));
    EXPECT_EQ(withCards.INDEKS->Origin(), QStringLiteral("KARTOTEKA.INDEKS"));
    EXPECT_TRUE(lines.WARTKART->ReadOnly());

    TQROZLICZENIE settlements;
    TQROZLICZENIE_BOREORG reorganised;
    EXPECT_TRUE(settlements.OPIS->ReadOnly());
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
    EXPECT_EQ(headers.ID_EWIVATUZYT->Origin(), QStringLiteral("EWIVATUZYT.ID_EWIVATUZYT"));
    EXPECT_EQ(headers.ID_DEFDOK->Origin(), QStringLiteral("NAGL.ID_DEFDOK"));
    EXPECT_TRUE(headers.SUMAOG->ReadOnly());
    EXPECT_TRUE(headers.SUMAOGWAL->ReadOnly());
    TQKARTOTEKA cards;
    EXPECT_TRUE(cards.OBSLODWROTNEOBC->ReadOnly());

    TQJm units;
    TQWojewodztwo provinces;
    EXPECT_EQ(units.JM->Origin(), QStringLiteral("JM"));
    EXPECT_EQ(provinces.NAZWAWOJEW->Origin(), QStringLiteral("NAZWAWOJEW"));
    TQMagazyn warehouses;
    EXPECT_EQ(warehouses.NAZWAMAG->Origin(), QStringLiteral("MAGAZYN.NAZWAMAG"));

    TQWaluta currencies;
    EXPECT_EQ(currencies.TextSQL(), QStringLiteral("SELECT * FROM WALUTA"));
    ASSERT_TRUE(currencies.vhOpen(QString()));
    EXPECT_TRUE(currencies.vhIsEmpty());
}

} // namespace
