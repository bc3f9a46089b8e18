#include "windows/filters/FilterCalcConditions.h"
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"
#include "windows/filters/FilterWindow.h"

#include "controls/edits/QEdit.h"
#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Currency.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <cstdint>
#include <gtest/gtest.h>

using namespace UserFilter;

namespace {

QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), ILOSC INTEGER, LIMIT_ INTEGER);
INSERT INTO K VALUES (1, 'Abecadło', 10, 15);
INSERT INTO K VALUES (2, 'abażur', 5, 12);
INSERT INTO K VALUES (3, 'Brzoza', 100, 150);
INSERT INTO K VALUES (4, 'Łódź', 1, 1);
INSERT INTO K VALUES (5, NULL, NULL, 3);
GRANT ALL ON K TO PUBLIC;
)");
}

// The list's columns: two stored ones and two the list calculates.
int32_t ListDefinition()
{
    static const int32_t id = [] {
        auto pol = std::make_shared<TdefPol>();
        const QString none;
        pol->DodajPoleDef("ID", ftInteger, 0, false, false, none, none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("NAZWA", ftString, 40, false, true, "Nazwa", none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("ILOSC", ftInteger, 0, false, false, none, none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("LIMIT_", ftInteger, 0, false, true, "Limit", none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("PODWOJNA", ftInteger, 0, false, true, "Podwójna ilość", none, none, rpCalc, rwInne, false,
                          false);
        pol->DodajPoleDef("OPIS", ftString, 60, false, true, "Opis", none, none, rpCalc, rwInne, false, false);
        pol->DodajPoleDef("BRUTTO", ftBCD, 4, false, true, "Brutto", none, none, rpCalc, rwCztery, false, false);
        return RegisterDefTabeli("K_CALC_FILTR", QString(), pol);
    }();
    return id;
}

class FilterCalcConditionsTest : public ::testing::Test {
protected:
    FilterCalcConditionsTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FQuery.SetDatabase(&FDb);
        FQuery.SetTransaction(&FTr);
        FQuery.SqlSet("K.ID, K.NAZWA, K.ILOSC, K.LIMIT_", "K K", QString(), QString(), QString(), "K.ID");
        FQuery.AddFields(ListDefinition(), "*", "K");
        FQuery.OnCalcFields = [](TDataSet* rows) {
            const TField* ilosc = rows->FieldByName("ILOSC");
            rows->FieldByName("PODWOJNA")->SetAsVariant(ilosc->IsNull() ? QVariant() : QVariant(ilosc->AsInteger() * 2));
            const TField* nazwa = rows->FieldByName("NAZWA");
            rows->FieldByName("OPIS")->SetAsVariant(
                nazwa->IsNull() ? QVariant() : QVariant(nazwa->AsString() + " nr " + rows->FieldByName("ID")->AsString()));
            // Amounts at the end of the range, two of them one ten-thousandth apart.
            const int64_t brutto[] = {INT64_MAX, INT64_MAX - 1, -INT64_MAX, 1};
            const int id = rows->FieldByName("ID")->AsInteger();
            if (id >= 1 && id <= 4)
                rows->FieldByName("BRUTTO")->SetAsCurrency(Currency::FromRaw(brutto[id - 1]));
        };
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
    }
    ~FilterCalcConditionsTest() override { JestPrawoDoAkcjiOknaHandler = nullptr; }

    // The ids of the rows the query returns for the WHERE.
    QString Ids(const QString& where)
    {
        FQuery.vhClose(QString());
        FQuery.SetSqlWhereFilter(where);
        FQuery.vhOpen(QString());
        QStringList ids;
        for (FQuery.First(); !FQuery.Eof(); FQuery.Next())
            ids << FQuery.FieldByName("ID")->AsString();
        return ids.join(u',');
    }
    // A condition on a column of the list: a stored one as the filter offers it, a calculated one described
    // from its field, as the conditions on calculated columns take it.
    TFilterCondition Calc(const QString& column, const QString& op, const QVariant& v1 = QVariant(),
                          const QVariant& v2 = QVariant())
    {
        FQuery.vhOpen(QString());
        const QList<TFilterColumn> offered = OfferedColumns(FQuery);
        TFilterCondition c;
        if (const TFilterColumn* found = FindColumn(offered, column)) {
            c.Column = *found;
        } else {
            const TField* field = FQuery.FieldByName(column.section(u'.', 1));
            EXPECT_TRUE(field != nullptr && field->Calculated()) << column.toStdString();
            if (field != nullptr) {
                c.Column.SqlName = GetFieldSqlName(field);
                c.Column.Label = field->DisplayLabel();
                c.Column.Type = FilterTypeOf(field);
                c.Column.Calculated = true;
                c.Column.Decimals = 4;
            }
        }
        c.Operator = op;
        c.Value1 = v1;
        c.Value2 = v2;
        return c;
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    TvhQuery FQuery;
};

} // namespace

// A condition on a calculated column has no SQL and is described for the rows, text values upper-cased; a
// condition on a stored column is not.
TEST_F(FilterCalcConditionsTest, AConditionOnACalculatedColumnIsDescribedForTheRows)
{
    const TFilterCondition onCalculated = Calc("K.PODWOJNA", ">", 15);
    EXPECT_EQ(ConditionSql(onCalculated, OfferedColumns(FQuery)), "");
    const auto calc = WhereCalc({onCalculated, Calc("K.NAZWA", "=", "a")});
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->Count(), 1);
    EXPECT_EQ(calc->GetParPola(0)->warunek, ">");
    EXPECT_EQ(WhereCalc({Calc("K.NAZWA", "=", "a")}), nullptr);
    const auto upper = WarDlaCalc(Calc("K.OPIS", "w zakresie", "ab", "łó"));
    EXPECT_EQ(upper->Fwartosc1.toString(), "AB");
    EXPECT_EQ(upper->Fwartosc2.toString(), "ŁÓ");
}

// The list applies only SQL conditions, so the filter window offers no calculated column: every condition the
// user can set is one the rows he then sees meet.
TEST_F(FilterCalcConditionsTest, TheFilterWindowOffersOnlyColumnsTheListFiltersBy)
{
    FQuery.vhOpen(QString());
    TformaParPol window(nullptr, OfferedColumns(FQuery), OfferedColumns(FQuery), false);
    window.show();
    TparPola* first = window.LPP()->Row(0);
    QStringList labels;
    for (int i = 0; i < first->FieldCombo()->count(); ++i)
        labels << first->FieldCombo()->itemText(i);
    EXPECT_EQ(labels, QStringList({"Nazwa", "Limit"}));
    for (const QString calculated : {"K.PODWOJNA", "K.OPIS", "K.BRUTTO"}) {
        first->SetSelectedField(calculated);
        EXPECT_EQ(first->SelectedField(), "K.NAZWA") << calculated.toStdString();
    }
    window.CB_Pola()->click();
    EXPECT_EQ(first->FieldCombo()->findText(QStringLiteral("Podwójna ilość")), -1);

    first->SetSelectedField("K.LIMIT_");
    first->SetSelectedOperator(">");
    QTest::keyClicks(first->ValueEdit(1), "14");
    QTest::keyClick(first->ValueEdit(1), Qt::Key_Tab);
    EXPECT_EQ(first->WarDlaCalc(), nullptr);
    EXPECT_EQ(window.Sql(), "(K.LIMIT_>14)");
    EXPECT_EQ(Ids(window.Sql()), "1,3");

    // A stored filter naming a calculated column keeps no row of it; the rest filters the list.
    window.SetUstawienia(QStringLiteral("K.PODWOJNA;>;15;;0;0;3{ and }K.LIMIT_;>;12;;0;0;3{"));
    EXPECT_EQ(window.CalcList(), nullptr);
    EXPECT_EQ(window.Sql(), "(K.LIMIT_>12)");
    EXPECT_EQ(Ids(window.Sql()), "1,3");
}
