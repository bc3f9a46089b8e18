/*
 * Follows a user's filter from one comparison up to its stored text. ValueCondition writes the SQL
 * of a single comparison, and WhereSql joins a list of TFilterCondition into a search condition,
 * which the fixture runs on a small Firebird table to see which rows pass. FilterString and
 * ReadFilterString turn the same list into text and back, and TAskedFilter edits such a text
 * through its rows. Column names are resolved against the list from Columns(), whose type numbers
 * decide how a value is written and which operators are offered.
 */
#include "windows/filters/FilterAskedValues.h"
#include "windows/filters/FilterConditions.h"
#include "windows/filters/FilterOperators.h"
#include "windows/filters/FilterString.h"
#include "windows/filters/FilterValueCondition.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "windows/tests/FilterColumnSupport.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbSQLDA.h"

#include <gtest/gtest.h>

using namespace UserFilter;

namespace {

TDateTime Day(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
// A date counts whole days and a time is a part of a day, so the moment is their sum: noon adds
// 0.5.
TDateTime Moment(int y, int m, int d, int h, int n)
{
    return TDateTime(Day(y, m, d).Value() + TDateTime::EncodeTime(h, n, 0, 0).Value());
}
QVariant Dt(TDateTime value) { return QVariant::fromValue(value); }
// The amount is read from decimal text, so it never passes through a binary fraction.
QVariant Money(const char* text) { return QVariant::fromValue(Currency::FromDecimalText(QString::fromLatin1(text))); }

// The caption is the name without its first two characters, "K.NAZWA" giving "NAZWA", so the table
// alias has to be a single letter.
TFilterColumn Column(const QString& name, int type, TrodzajWysw wysw = rwInne)
{
    return wintest::FilterColumn(name, name.mid(2), type, wysw);
}

// The types go with the columns of table K below: 1 for VARCHAR, 16 for the text blob, 2 for
// SMALLINT, 3 for INTEGER, 8 for NUMERIC, 11 for dates. DATA and CZAS share type 11, and only the
// display kind marks the one that has a time.
const QList<TFilterColumn>& Columns()
{
    static const QList<TFilterColumn> columns{
        Column("K.NAZWA", 1),  Column("K.UWAGI", 16), Column("K.AKTYWNY", 2), Column("K.ILOSC", 3),
        Column("K.ILOSC2", 3), Column("K.CENA", 8),   Column("K.DATA", 11),   Column("K.CZAS", 11, rwDataCzasGodzMin)};
    return columns;
}

// The connective joins a condition to the one after it, so it is the first of a pair that carries
// " or ".
TFilterCondition Cond(const QString& column, const QString& op, const QVariant& v1 = VarNull(),
                      const QVariant& v2 = VarNull(), const QString& connective = QString())
{
    TFilterCondition c;
    // The column has to be one of Columns(), because the search result is dereferenced at once.
    c.Column = *FindColumn(Columns(), column);
    c.Operator = op;
    c.Value1 = v1;
    c.Value2 = v2;
    c.Connective = connective;
    return c;
}

// The rows cover edge cases: 5 and 6 tell an empty text from NULL, 7 and 8 a real star from a
// wildcard, 9 and 10 a real "!" from any character, and 3 has a quote in its text. Rows 5 to 11
// have no numbers or dates, so they drop out of those comparisons. A new row may change the
// expected ids of many cases.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40) COLLATE PXW_PLK, UWAGI BLOB SUB_TYPE 1,
  AKTYWNY SMALLINT, ILOSC INTEGER, ILOSC2 INTEGER, CENA NUMERIC(15,2), DATA DATE, CZAS TIMESTAMP);
INSERT INTO K VALUES (1, 'Abecadło', 'Zielony dom', 1, 10, 10, 12.50, '2024-01-15', '2024-01-15 08:30:00');
INSERT INTO K VALUES (2, 'abażur', 'it''s blue', 0, 5, 7, 7.25, '2024-02-01', '2024-02-01 17:45:00');
INSERT INTO K VALUES (3, 'O''Brien', NULL, 1, 100, 50, 100.00, '2024-03-10', '2024-03-10 12:00:00');
INSERT INTO K VALUES (4, 'Łódź', NULL, 0, 1, 1, NULL, NULL, NULL);
INSERT INTO K VALUES (5, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (7, '10*', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (8, '105', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (9, '5!', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (10, '5x', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO K VALUES (11, 'Abc', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
GRANT ALL ON K TO PUBLIC;
)");
}

class UserFilterDbTest : public ::testing::Test {
protected:
    UserFilterDbTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FReader.SetDefaultDatabase(&FDb);
    }
    // The ids of the rows the condition lets through, in order.
    QString Ids(const QString& where)
    {
        // The subquery is named K again because the conditions write their columns as "K.NAZWA".
        // When no row passes, LIST gives NULL, which reads as an empty string.
        return FReader
            .PodajzQuery(QStringLiteral("LIST(K.ID, ',')"), QStringLiteral("(SELECT * FROM K ORDER BY ID) K"), where)
            .AsString();
    }

    // The order matters: the transaction is destroyed first, then the connection, then the file.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FReader;
};

} // namespace

TEST(UserFilterTest, ValueConditionWritesTypedLiteralsAndWildcards)
{
    struct Case {
        QString column;
        int type;
        QString symbol;
        QVariant value;
        bool upper;
        QString expected;
    };
    // For text, "*" becomes "%" and "!" becomes "_", but a star before either one makes it an
    // ordinary character: "10**" looks for '10*'. Comparisons by order cut the text at the first
    // wildcard, so "ab!c" is compared as 'AB', and "<=" adds a high character so that everything
    // starting with AB still passes. Blobs keep their case. With the upper flag the column goes
    // without UPPER, though the value is still put in capitals. A value or type that cannot be
    // written gives an empty condition.
    const QList<Case> cases{
        {"K.NAZWA", 1, "=", "ab*", false, "(UPPER(K.NAZWA) like 'AB%')"},
        {"K.NAZWA", 1, "<=", "ab*", false, QString::fromUtf8("(UPPER(K.NAZWA)<='AB\u02D9')")},
        {"K.NAZWA", 1, ">", "ab!c", false, "(UPPER(K.NAZWA)>'AB')"},
        {"K.NAZWA", 1, ">", "*x", false, "(UPPER(K.NAZWA)>'')"},
        {"K.NAZWA", 1, "<>", "a!", false, "(UPPER(K.NAZWA) not like 'A_')"},
        {"K.NAZWA", 1, "=", "10**", false, "(UPPER(K.NAZWA) like '10*')"},
        {"K.NAZWA", 1, "=", "5*!", false, "(UPPER(K.NAZWA) like '5!')"},
        {"K.NAZWA", 1, "=", "O'Brien", false, "(UPPER(K.NAZWA)='O''BRIEN')"},
        {"K.KOD", 1, "=", "ab", true, "(K.KOD='AB')"},
        {"K.UWAGI", 16, "=", "it's*", false, "(K.UWAGI like 'it''s%')"},
        {"K.AKTYWNY", 2, "=", "Tak", false, "(K.AKTYWNY=1)"},
        {"K.AKTYWNY", 2, "=", "nie", false, "(K.AKTYWNY=0)"},
        {"K.AKTYWNY", 2, "=", 7, false, "(K.AKTYWNY=7)"},
        {"K.AKTYWNY", 2, "=", "x') or ('1", false, ""},
        {"K.ILOSC", 3, "<", 12, false, "(K.ILOSC<12)"},
        {"K.CENA", 8, ">", Money("12.5"), false, "(K.CENA>12.5)"},
        {"K.DATA", 11, "=", Dt(Day(2024, 1, 15)), false, "(K.DATA='01-15-2024')"},
        {"K.X", 12, "=", 1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueCondition(c.column, c.type, c.symbol, c.value, c.upper, false, false), c.expected) << c.expected.toStdString();
    // The last flag adds the time of day to the literal.
    EXPECT_EQ(ValueCondition("K.D", 11, ">=", Dt(Moment(2024, 1, 15, 8, 30)), false, false, true),
              "(K.D>='01-15-2024 08:30:00')");
    // The flag before it changes the date's order from month-day-year to year-month-day.
    EXPECT_EQ(ValueCondition("K.D", 11, "=", Dt(Day(2024, 1, 15)), false, true, false), "(K.D='2024-01-15')");
}

TEST(UserFilterTest, OperatorsFollowTheFieldType)
{
    // With the second argument set, only the two equality operators remain.
    EXPECT_EQ(OfferedOperators(3, true), QStringList({"=", "<>"}));
    // "<> od  pola" has two spaces, and the text has to match to the character, since operators
    // are compared and stored as text.
    const QStringList all{"=",          "<>",          "<",         ">",      "w zakresie",     "poza zakresem",
                          "z wartością", "bez wartości", "= polu", "<> od  pola", "< pola", "> pola",
                          "w zakresie pól", "poza zakresem pól"};
    for (int type : {1, 3, 6, 7, 8, 11})
        EXPECT_EQ(OfferedOperators(type, false), all) << type;
    // Type 2 can be tested only for equality, against a value or a field. The two types below get
    // the first eight operators, which leaves out the comparisons with fields, and type 12 gets
    // none.
    EXPECT_EQ(OfferedOperators(2, false), QStringList({"=", "<>", "= polu", "<> od  pola"}));
    for (int type : {15, 16})
        EXPECT_EQ(OfferedOperators(type, false), all.mid(0, 8)) << type;
    EXPECT_TRUE(OfferedOperators(12, false).isEmpty());
    EXPECT_EQ(OperatorCategory("<> od  pola"), okPole);
    EXPECT_EQ(OperatorKind("poza zakresem pól"), otZakres);
    EXPECT_EQ(ComparisonSymbol("> pola"), ">");
    EXPECT_EQ(OperatorCategory(""), okNic);
}

TEST_F(UserFilterDbTest, EveryConditionFiltersTheRowsOnFirebird)
{
    // Inside looks for the text anywhere in the column, so "bec" finds "Abecadło". The star is no
    // wildcard there, and "bec*" finds nothing.
    TFilterCondition inside = Cond("K.NAZWA", "=", "bec");
    inside.Inside = true;
    TFilterCondition insideWild = Cond("K.NAZWA", "=", "bec*");
    insideWild.Inside = true;
    struct Case {
        QList<TFilterCondition> conditions;
        QString ids;
    };
    // NULL fails every comparison, so row 6 is missing even under "<>". Ranges include their
    // limits, and a missing limit leaves that side open: outside 10 and nothing means below 10. A
    // condition without a value is skipped, and a blank connective means "and". In the last case
    // "and" binds first: amount 5, or amount 1 with the flag set, which leaves row 2 only, as row
    // 4 has the flag at 0.
    const QList<Case> cases{
        {{Cond("K.NAZWA", "=", "ab*")}, "1,2,11"},
        {{Cond("K.NAZWA", "<", "ab*")}, "1,2,5,7,8,9,10,11"},
        {{Cond("K.NAZWA", ">", "ab!c")}, "1,2,3,4,11"},
        {{Cond("K.NAZWA", "<>", "ab*")}, "3,4,5,7,8,9,10"},
        {{Cond("K.NAZWA", "=", "O'Brien")}, "3"},
        {{Cond("K.NAZWA", "=", "łódź")}, "4"},
        {{Cond("K.NAZWA", "=", "abażur")}, "2"},
        {{Cond("K.NAZWA", "=", "10**")}, "7"},
        {{Cond("K.NAZWA", "=", "5*!")}, "9"},
        {{Cond("K.NAZWA", "=", "5!")}, "9,10"},
        {{inside}, "1"},
        {{insideWild}, ""},
        {{Cond("K.NAZWA", "z wartością")}, "1,2,3,4,7,8,9,10,11"},
        {{Cond("K.NAZWA", "bez wartości")}, "5,6"},
        {{Cond("K.UWAGI", "=", "it's*")}, "2"},
        {{Cond("K.UWAGI", "z wartością")}, "1,2"},
        {{Cond("K.AKTYWNY", "=", 1)}, "1,3"},
        {{Cond("K.AKTYWNY", "<>", 1)}, "2,4"},
        {{Cond("K.ILOSC", "w zakresie", 5, 10)}, "1,2"},
        {{Cond("K.ILOSC", "poza zakresem", 5, 10)}, "3,4"},
        {{Cond("K.ILOSC", "w zakresie", VarNull(), 5)}, "2,4"},
        {{Cond("K.ILOSC", "poza zakresem", 10)}, "2,4"},
        {{Cond("K.AKTYWNY", "=", 0), Cond("K.ILOSC", "=", 1)}, "4"},
        {{Cond("K.ILOSC", "= polu", "K.ILOSC2")}, "1,4"},
        {{Cond("K.ILOSC", "w zakresie pól", "K.ILOSC2", "K.ILOSC2")}, "1,4"},
        {{Cond("K.ILOSC", "> pola", "1=1) or (1=1")}, "1,2,3,4,5,6,7,8,9,10,11"},
        {{Cond("K.CENA", ">", Money("12.5"))}, "3"},
        {{Cond("K.CENA", "w zakresie", Money("7.25"), Money("12.50"))}, "1,2"},
        {{Cond("K.DATA", "=", Dt(Day(2024, 2, 1)))}, "2"},
        {{Cond("K.DATA", "w zakresie", Dt(Day(2024, 1, 15)), Dt(Day(2024, 2, 1)))}, "1,2"},
        {{Cond("K.CZAS", ">", Dt(Moment(2024, 2, 1, 17, 0)))}, "2,3"},
        {{Cond("K.CZAS", "<", Dt(Moment(2024, 2, 1, 17, 45)))}, "1"},
        {{Cond("K.AKTYWNY", "=", 1, VarNull(), " or "), Cond("K.ILOSC", "=", 5)}, "1,2,3"},
        {{Cond("K.AKTYWNY", "=", 1, VarNull(), " and "), Cond("K.ILOSC", ">", 50)}, "3"},
        {{Cond("K.AKTYWNY", "=", 0, VarNull(), " and "), Cond("K.NAZWA", "="), Cond("K.ILOSC", "=", 1)}, "4"},
        {{Cond("K.ILOSC", "=", 5, VarNull(), " or "), Cond("K.ILOSC", "=", 1, VarNull(), " and "),
          Cond("K.AKTYWNY", "=", 1)},
         "2"},
    };
    for (const Case& c : cases) {
        QString where = WhereSql(c.conditions, Columns());
        // An empty text means that nothing restricts the rows, and 1=1 says so in SQL.
        if (where.isEmpty())
            where = QStringLiteral("1=1");
        EXPECT_EQ(Ids(where), c.ids) << where.toStdString();
    }
    // For a text column an empty string counts as no value, just like NULL, so both have to be
    // tested.
    EXPECT_EQ(WhereSql({Cond("K.NAZWA", "z wartością")}, Columns()), "((K.NAZWA IS NOT NULL) AND (K.NAZWA <> ''))");
    EXPECT_EQ(WhereSql({Cond("K.NAZWA", "bez wartości")}, Columns()), "((K.NAZWA IS NULL) OR (K.NAZWA = ''))");
    EXPECT_EQ(WhereSql({Cond("K.ILOSC", "=", 5, VarNull(), " or "), Cond("K.ILOSC", "=", 1)}, Columns()),
              "(K.ILOSC=5) or (K.ILOSC=1)");
}

TEST(UserFilterTest, FilterStringsRoundTrip)
{
    // The text holds the characters that divide a stored filter. A semicolon is written as
    // character 127 and turned back on reading, while the braces are dropped, so "a;b{c}" returns
    // as "a;bc".
    TFilterCondition text = Cond("K.NAZWA", "=", "a;b{c}", VarNull(), " and ");
    text.Ask = true;
    text.Inside = true;
    const QList<TFilterCondition> conditions{text,
                                             Cond("K.AKTYWNY", "=", EditTextValue(2, "T"), VarNull(), " or "),
                                             Cond("K.ILOSC", "w zakresie", VarNull(), 5, " and "),
                                             Cond("K.CENA", "poza zakresem", Money("7.25"), Money("12.5"), " or "),
                                             Cond("K.CZAS", "=", Dt(Moment(2024, 1, 15, 8, 30)), VarNull(), " and "),
                                             Cond("K.DATA", "bez wartości"),
                                             Cond("K.ILOSC", "< pola", "K.ILOSC2")};
    const QString written = FilterString(conditions);
    const QString del = QString(QChar(127));
    // An item is the column, operator, two values, ask flag, inside flag and type, divided by
    // semicolons. The connective follows in braces, and the last item ends with an open brace.
    // Dates are stored as day-month-year, unlike in the SQL.
    EXPECT_EQ(written, "K.NAZWA;=;a" + del + "bc;;1;1;1{ and }K.AKTYWNY;=;1;;0;0;2{ or }K.ILOSC;w zakresie;;5;0;0;3{ and }"
                       "K.CENA;poza zakresem;7.25;12.5;0;0;8{ or }K.CZAS;=;15-01-2024 08:30:00;;0;0;11{ and }"
                       "K.DATA;bez wartości;;;0;0;11{}K.ILOSC;< pola;K.ILOSC2;;0;0;3{");

    const QList<TFilterCondition> read = ReadFilterString(written, Columns());
    ASSERT_EQ(read.size(), conditions.size());
    EXPECT_EQ(read[0].Value1.toString(), "a;bc");
    EXPECT_TRUE(read[0].Ask && read[0].Inside);
    EXPECT_EQ(read[1].Value1.toInt(), 1);
    EXPECT_TRUE(VarIsNull(read[2].Value1));
    EXPECT_EQ(VarToInt64(read[2].Value2), 5);
    EXPECT_EQ(VarToCurrency(read[3].Value2), Currency::FromDecimalText("12.5"));
    EXPECT_EQ(VarToDateTime(read[4].Value1).Value(), Moment(2024, 1, 15, 8, 30).Value());
    EXPECT_EQ(FilterString(read), written);
    // The first condition is left out of the comparison, because its text lost the braces on the
    // way.
    EXPECT_EQ(WhereSql(read.mid(1), Columns()), WhereSql(conditions.mid(1), Columns()));
    EXPECT_TRUE(WhereSql(read, Columns()).contains("(K.DATA IS NULL) and (K.ILOSC<K.ILOSC2)"));
}

TEST(UserFilterTest, ReadingDropsUnknownColumnsAndAcceptsOlderForms)
{
    // The connectives are in capitals or without spaces and come out as " or " and " and ". The
    // first item also has an eighth field, the search text.
    const QString stored = "K.NAZWA;=;x;;0;0;1;szukam{OR}K.BRAK;=;1;;0;0;3{ and }K.ILOSC;w zakresie;;;0;0;3{ AND }"
                           "K.ILOSC;< pola;K.BRAK;;0;0;3{";
    // Parsing alone knows no columns, so the item for K.BRAK is still among the four rows and is
    // written back.
    const QList<TFilterRowText> rows = ParseFilterString(stored);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].HasSearch);
    EXPECT_EQ(rows[0].Search, "szukam");
    EXPECT_EQ(rows[0].Connective, " or ");
    EXPECT_EQ(WriteFilterString(rows), "K.NAZWA;=;x;;0;0;1;szukam{ or }K.BRAK;=;1;;0;0;3{ and }"
                                       "K.ILOSC;w zakresie;;;0;0;3{ and }K.ILOSC;< pola;K.BRAK;;0;0;3{");

    // Now the unknown column's item is gone. The last item stays, but its value named that column
    // and becomes null. A range without limits and a comparison without a field add no SQL, so
    // only the first condition is left. The search text is not written again.
    const QList<TFilterCondition> read = ReadFilterString(stored, Columns());
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].Connective, " or ");
    EXPECT_EQ(read[1].Column.SqlName, "K.ILOSC");
    EXPECT_TRUE(VarIsNull(read[2].Value1));
    EXPECT_EQ(WhereSql(read, Columns()), "(UPPER(K.NAZWA)='X')");
    EXPECT_EQ(FilterString(read), "K.NAZWA;=;x;;0;0;1{ or }K.ILOSC;w zakresie;;;0;0;3{ and }K.ILOSC;< pola;;;0;0;3{");
}

TEST(UserFilterTest, ConditionsReadAsLines)
{
    const QList<TFilterCondition> conditions{Cond("K.NAZWA", "=", "ab", VarNull(), " or "),
                                             Cond("K.ILOSC", "w zakresie", 1, 5, " and "), Cond("K.DATA", "z wartością")};
    // The connectives are translated, " or " to "lub" and " and " to "i", and stand at the end of
    // the line they follow. An empty one still leaves its space.
    EXPECT_EQ(DescribeConditions(conditions),
              QStringList({"NAZWA = ab lub ", "ILOSC w zakresie od 1 do 5 i ", "DATA z wartością "}));
}

TEST(UserFilterTest, AskedValuesKeepTheOtherItemsAndTheSearchText)
{
    const QString del = QString(QChar(127));
    const QString stored = "K.NAZWA;=;a" + del + "b;;0;1;1{ and }K.BRAK;=;1;;1;0;3{ or }K.ILOSC;=;5;;1;0;3{ and }"
                           "K.CZAS;=;15-01-2024 08:30:00;;1;0;11{";
    TAskedFilter asked;
    asked.Read(stored, Columns());
    // The item with the unknown column is dropped. Two of the remaining three have the ask flag,
    // and those are the ones counted as visible.
    ASSERT_EQ(asked.Rows().size(), 3);
    EXPECT_EQ(asked.VisibleCount(), 2);
    EXPECT_FALSE(asked.SpelniaSzukaj());
    EXPECT_EQ(VarToDateTime(asked.Rows()[2].Condition.Value1).Value(), Moment(2024, 1, 15, 8, 30).Value());
    // The search text goes into an eighth field of the first item, and the field is added even
    // when the text is empty.
    EXPECT_EQ(asked.Write(""), "K.NAZWA;=;a" + del + "b;;0;1;1;{ and }K.ILOSC;=;5;;1;0;3{ and }"
                               "K.CZAS;=;15-01-2024 08:30:00;;1;0;11{");

    // Rows() gives access to the rows themselves, so values set here go into the next Write, each
    // in the form its column's type needs.
    asked.Rows()[1].Condition.Value1 = 7;
    asked.Rows()[2].Condition.Value1 = Dt(Moment(2024, 2, 1, 17, 45));
    EXPECT_EQ(asked.Write("x"), "K.NAZWA;=;a" + del + "b;;0;1;1;x{ and }K.ILOSC;=;7;;1;0;3{ and }"
                                "K.CZAS;=;01-02-2024 17:45:00;;1;0;11{");
}

TEST(UserFilterTest, SearchTextIsOfferedOnlyForEqualitiesOnSearchableTypes)
{
    struct Case {
        QString filter;
        bool search;
        QString written;
    };
    // The first filter has only equalities on types 1, 3, 8 and 16, and its "or" does no harm. A
    // "<" or a date rules the search out. Write does not depend on that answer: it still puts the
    // text into the first item and replaces an older one.
    const QList<Case> cases{
        {"K.NAZWA;=;a;;1;0;1{ and }K.ILOSC;=;1;;0;0;3{ and }K.CENA;=;2;;0;0;8{ or }K.UWAGI;=;u;;0;0;16{", true,
         "K.NAZWA;=;a;;1;0;1;abc{ and }K.ILOSC;=;1;;0;0;3{ and }K.CENA;=;2;;0;0;8{ or }K.UWAGI;=;u;;0;0;16{"},
        {"K.NAZWA;<;a;;0;0;1;stary{", false, "K.NAZWA;<;a;;0;0;1;abc{"},
        {"K.DATA;=;15-01-2024;;0;0;11{", false, "K.DATA;=;15-01-2024;;0;0;11;abc{"},
    };
    for (const Case& c : cases) {
        TAskedFilter asked;
        asked.Read(c.filter, Columns());
        EXPECT_EQ(asked.SpelniaSzukaj(), c.search) << c.filter.toStdString();
        EXPECT_EQ(asked.Write("abc"), c.written);
    }
    // With no known column there is no item to hold the search text, so the result is empty.
    TAskedFilter none;
    none.Read("K.BRAK;=;1;;0;0;3{", Columns());
    EXPECT_TRUE(none.Rows().isEmpty());
    EXPECT_EQ(none.Write("abc"), "");
}

TEST_F(UserFilterDbTest, TheListOffersItsVisibleFieldsWithTheirFilterTypes)
{
    TvhQuery query;
    query.SetDatabase(&FDb);
    query.SetTransaction(&FReader);
    query.SqlSet("K.ID, K.NAZWA, K.AKTYWNY, K.ILOSC, K.CENA, K.CZAS, K.UWAGI", "K K", QString());
    query.vhOpen(QString());
    // The fields exist once the query is open, so the id is hidden only then. It is missing from
    // the offer below, and the others keep the order of the select list.
    query.FieldByName("ID")->SetVisible(false);
    QStringList offered;
    for (const TFilterColumn& column : OfferedColumns(query))
        offered << column.SqlName + u'=' + QString::number(column.Type);
    // Plain fields answer their column name; framework fields their alias and column.
    EXPECT_EQ(offered, QStringList({"NAZWA=1", "AKTYWNY=2", "ILOSC=3", "CENA=8", "CZAS=11", "UWAGI=16"}));
}
