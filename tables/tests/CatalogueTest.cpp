/*
 * Compares the catalogue of generated table classes with fixed counts and names. Group figures are
 * matched position by position against a table kept here, class names are checked for duplicates,
 * and flag masks for having a single bit. A class or column added to the catalogue therefore needs
 * its new numbers here too.
 */
#include "tables/CatalogueIndex.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QString>

namespace {

struct TExpectedGroup {
    const char* Name;
    int Classes;
    int Columns;
    int ReadOnlyColumns;
};

// The catalogue as its source lists it: classes, columns and read-only columns of each group.
const TExpectedGroup kExpected[] = {
    {"trade_stock_bookkeeping", 87, 1218, 168},
    {"document_lines_forms_payroll", 72, 931, 47},
    {"import_feature_asset_device", 57, 750, 35},
    {"asset_equipment_accounting_personnel", 52, 393, 3},
    {"sales_order_service_goods", 51, 451, 32},
    {"contact_user_crm", 53, 392, 12},
    {"production", 37, 423, 41},
    {"report_server_jobs", 5, 35, 1},
    {"production_planning_orders", 48, 393, 27},
    {"sales_goods_warehouse", 44, 256, 17},
    {"crm_loyalty_complaint_survey", 70, 394, 24},
    {"personnel_payroll_finance", 35, 364, 0},
    {"planning_cash_register_packing_staff", 82, 528, 10},
    {"shared", 65, 831, 18},
    {"cash_register_intrastat_kanban", 92, 628, 43},
    {"quality_bom_resources", 87, 726, 43},
    {"registers_attachments_repairs_calendars", 69, 388, 4},
    {"feature_views_dispositions", 73, 441, 10},
    {"production_quality_logistics", 88, 543, 44},
    {"circulation_crm_service_settings", 84, 547, 6},
    {"finance_tax_hr", 49, 347, 1},
    {"logistics_alert_competence", 86, 439, 14},
    {"system_database", 44, 393, 12},
};

TEST(Catalogue, EveryGroupHoldsAllItsClassesAndColumns)
{
    const auto groups = tables::CatalogueGroups();
    // Stops the test on a different number of groups, because the loop indexes kExpected with the
    // catalogue's positions.
    ASSERT_EQ(groups.size(), std::size(kExpected));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(kExpected[i].Name);
        // Position matters: the same groups in another order fail here.
        EXPECT_STREQ(groups[i].Name, kExpected[i].Name);
        EXPECT_EQ(groups[i].Classes, kExpected[i].Classes);
        EXPECT_EQ(groups[i].Columns, kExpected[i].Columns);
        EXPECT_EQ(groups[i].ReadOnlyColumns, kExpected[i].ReadOnlyColumns);
    }
    EXPECT_EQ(tables::CatalogueClasses().size(), 1429u);
}

TEST(Catalogue, ClassNamesAreUnique)
{
    QSet<QString> names;
    // A repeated name is stored once, so a duplicate makes the set smaller than the count
    // expected.
    for (const auto& info : tables::CatalogueClasses())
        names.insert(QString::fromLatin1(info.ClassName));
    EXPECT_EQ(names.size(), 1429);
}

TEST(Catalogue, FlagPropertiesAreAllThereWithSingleBitMasks)
{
    const auto flags = tables::CatalogueFlags();
    EXPECT_EQ(flags.size(), 185u);
    QMap<QString, int> perClass;
    for (const auto& flag : flags) {
        ++perClass[QString::fromLatin1(flag.ClassName)];
        // Zero needs its own check, since it would pass the next one: 0 & -1 is 0.
        EXPECT_NE(flag.Mask, 0) << flag.Property;
        // Clearing the lowest set bit must leave nothing: 8 & 7 is 0, while 12 & 11 is 8.
        EXPECT_EQ(flag.Mask & (flag.Mask - 1), 0) << flag.Property;
    }
    const QMap<QString, int> expected{
        {"TQNAGL", 68},        {"TQFRMSNAGL", 1},     {"TQPOZ", 18},           {"TQOPERTECH", 11},
        {"TQPANELDOTYKOWY", 31}, {"TQNAGLKPRZP", 11}, {"TQBOMITEM", 8},        {"TQDYSP", 6},
        {"TQJEDNORGPR", 3},    {"TQURZZEWPOZZP", 3},  {"TQTECHNOL", 3},        {"TQKARTOTEKA", 3},
        {"TQNAGLZP", 3},       {"TQZASOBCRP", 2},     {"TQNAGLZMMSCSKL", 2},   {"TQPOZDYSP", 2},
        {"TQPOZDYSPPRZYG", 2}, {"TQINDTECHODP", 1},   {"TQPOZZR", 1},          {"TQBOM", 1},
        {"TQTECHNOLOGIA", 1},  {"TQWYDZIAL", 1},      {"TQMELDUNEK", 1},       {"TQNAGLZAMWSP", 1},
        {"TQPOZDYSPPLAN", 1}};
    // Maps are equal when keys and counts both match, so a class missing here or one too many
    // fails as well.
    EXPECT_EQ(perClass, expected);
}

} // namespace
