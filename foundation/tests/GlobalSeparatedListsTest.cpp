/*
 * Checks functions that treat a string as a list of fields divided by a separator character:
 * counting, reading, changing, searching, sorting and rebuilding. Field numbers start at 1, and
 * the editing functions mostly change the string passed to them, so the tables pair a list with
 * the text expected afterwards. The last tests turn a list into command-line arguments and pull
 * field names out of a filter text.
 */
#include "foundation/toolbox/GlobalSeparatedLists.h"

#include <gtest/gtest.h>

using namespace Global;
using namespace Qt::StringLiterals;

namespace {

// Turns UTF-16 text into a std::string, which the failure messages can print.
std::string ShowList(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

} // namespace

TEST(GlobalSeparatedLists, CountingAndReadingFields)
{
    EXPECT_EQ(GetIloscPol(QString(), u';'), 0);
    EXPECT_EQ(GetIloscPol(u"a"_s, u';'), 1);
    // The count is the number of separators plus one, except that an empty string has no fields at
    // all.
    EXPECT_EQ(GetIloscPol(u";"_s, u';'), 2);
    EXPECT_EQ(GetIloscPol(u"a|b|c"_s, u'|'), 3);

    // Number 0 reads the first field, while negative numbers and numbers past the end give an
    // empty string, the same answer as for a field that is empty.
    const std::pair<int32_t, const char16_t*> fields[] = {
        {2, u"b"}, {0, u"a"}, {1, u"a"}, {3, u"c"}, {4, u""}, {-1, u""},
    };
    for (const auto& [number, field] : fields)
        EXPECT_EQ(GetNazwaPola(u"a;b;c"_s, number, u';'), QString::fromUtf16(field)) << number;
    EXPECT_EQ(GetNazwaPola(u"a;"_s, 2, u';'), QString());
    EXPECT_EQ(GetNazwaPola(u"a;;c"_s, 3, u';'), u"c"_s);
    EXPECT_EQ(GetNazwaPola(QString(), 1, u';'), QString());
    EXPECT_EQ(GetNazwaPola(u"x,y"_s, 2, u','), u"y"_s);
}

TEST(GlobalSeparatedLists, SetNazwaPolaReplacesOnlyAnExistingField)
{
    // Here 0 is not taken as the first field, unlike in GetNazwaPola. An empty list has no field
    // 1, so nothing is written to it either.
    const std::tuple<const char16_t*, int32_t, const char16_t*> cases[] = {
        {u"a;b", 3, u"a;b"}, {u"a;b", 2, u"a;x"}, {u"a;b", 1, u"x;b"}, {u"a;b", 0, u"a;b"},
        {u"", 1, u""},       {u"a;", 2, u"a;x"},  {u";;", 2, u";x;"},
    };
    for (const auto& [list, number, result] : cases) {
        QString text = QString::fromUtf16(list);
        SetNazwaPola(u"x"_s, text, number, u';');
        EXPECT_EQ(text, QString::fromUtf16(result)) << ShowList(list) << " " << number;
    }
}

TEST(GlobalSeparatedLists, FindingFields)
{
    EXPECT_EQ(GetNrPola(u"B"_s, u"a;b;c"_s, u';'), 2);
    EXPECT_EQ(GetNrPola(u"ÓW"_s, u"ów;a"_s, u';'), 1);
    EXPECT_EQ(GetNrPola(u"d"_s, u"a;b;c"_s, u';'), 0);
    // The inner test upper-cases only a-z, so an inner Polish field is not found.
    EXPECT_FALSE(JestPoleNaLiscie(u"ÓW"_s, u"a;ów;c"_s, u';'));
    EXPECT_EQ(GetNrPola(u"ÓW"_s, u"a;ów;c"_s, u';'), 0);
    EXPECT_TRUE(JestPoleNaLiscie(u"ÓW"_s, u"ów;a"_s, u';'));
    EXPECT_TRUE(JestPoleNaLiscie(u"ÓW"_s, u"a;ów"_s, u';'));
    // A text equal to the whole list counts as found, even when it contains the separator.
    EXPECT_TRUE(JestPoleNaLiscie(u"A;B"_s, u"a;b"_s, u';'));
    EXPECT_TRUE(JestPoleNaLiscie(u"b"_s, u"a;B;c"_s, u';'));
    // The match must cover a complete field; being part of "ab" is not enough.
    EXPECT_FALSE(JestPoleNaLiscie(u"b"_s, u"ab;c"_s, u';'));
}

TEST(GlobalSeparatedLists, UsunPoleZListy)
{
    // The flag limits the removal to one match, and an inner match goes before those at the ends:
    // "x;a;x;b;x" becomes "x;a;b;x". Without it all matches go, even neighbours that share a
    // separator, as in "x;x;x;x". Case folding of Polish letters works at the front but not inside
    // the list.
    const std::tuple<const char16_t*, const char16_t*, bool, const char16_t*> cases[] = {
        {u"x", u"x;a;x;b;x", false, u"a;b"},
        {u"x", u"x;a;x;b;x", true, u"x;a;b;x"},
        {u"x", u"x;a;b", true, u"a;b"},
        {u"x", u"a;b;x", true, u"a;b"},
        {u"X", u"x", false, u""},
        {u"x", u"x;x;x;x", false, u""},
        {u"Ą", u"ą;a;b", false, u"a;b"},
        {u"Ą", u"a;ą;b", false, u"a;ą;b"},
        {u"ABC", u"x;abc;y", true, u"x;y"},
        {u"", u"a;;b;", false, u"a;b"},
        {u"q", u"a;b", false, u"a;b"},
    };
    for (const auto& [text, list, onlyOne, result] : cases) {
        QString value = QString::fromUtf16(list);
        UsunPoleZListy(QString::fromUtf16(text), value, u';', onlyOne);
        EXPECT_EQ(value, QString::fromUtf16(result)) << ShowList(text) << " from " << ShowList(list) << " " << onlyOne;
    }
}

TEST(GlobalSeparatedLists, TakingAndAddingFields)
{
    QString list = u"abc"_s;
    EXPECT_EQ(PobierzPierwszePole(list, u';'), u"abc"_s);
    EXPECT_EQ(list, QString());
    list = u"a;b;c"_s;
    EXPECT_EQ(PobierzPierwszePole(list, u';'), u"a"_s);
    EXPECT_EQ(list, u"b;c"_s);
    list = u";b"_s;
    EXPECT_EQ(PobierzPierwszePole(list, u';'), QString());
    EXPECT_EQ(list, u"b"_s);

    list.clear();
    // Adding to an empty list writes no separator, so an empty field leaves no trace here. Added
    // after "a" it does: the list becomes "a;", and the next field makes it "a;;b".
    DodajPole(QString(), list, u';');
    EXPECT_EQ(list, QString());
    DodajPole(u"a"_s, list, u';');
    DodajPole(QString(), list, u';');
    DodajPole(u"b"_s, list, u';');
    EXPECT_EQ(list, u"a;;b"_s);
}

TEST(GlobalSeparatedLists, InsertingRemovingAndSwappingFields)
{
    // A position past the end is filled up with empty fields, so inserting at 4 into "a;b" gives
    // "a;b;;x". Position 0 acts like 1.
    const std::tuple<const char16_t*, int32_t, const char16_t*> inserts[] = {
        {u"a;b;c", 2, u"a;x;b;c"}, {u"a;b;c", 1, u"x;a;b;c"}, {u"a;b;c", 4, u"a;b;c;x"},
        {u"a;b", 4, u"a;b;;x"},    {u"", 1, u"x"},            {u"a;b", 0, u"x;a;b"},
    };
    for (const auto& [list, position, result] : inserts) {
        QString value = QString::fromUtf16(list);
        WstawPole(u"x"_s, value, position, u';');
        EXPECT_EQ(value, QString::fromUtf16(result)) << ShowList(list) << " " << position;
    }
    // Empty fields at the front disappear when a list is rebuilt.
    QString list = u";;a"_s;
    WstawPole(u"x"_s, list, 3, u';');
    EXPECT_EQ(list, u"x;a"_s);

    // Numbers without a field leave the list alone. In ";b;c" the removal of field 3 also loses
    // the empty first field, so the remaining field moves from number 2 to 1.
    const std::tuple<const char16_t*, int32_t, const char16_t*> removals[] = {
        {u"a;b;c", 2, u"a;c"}, {u"a;b;c", 1, u"b;c"}, {u"a;b;c", 3, u"a;b"},
        {u"a;b;c", 0, u"a;b;c"}, {u"a;b;c", 4, u"a;b;c"}, {u";b;c", 3, u"b"},
    };
    for (const auto& [list, number, result] : removals) {
        QString value = QString::fromUtf16(list);
        UsunPoleNr(value, number, u';');
        EXPECT_EQ(value, QString::fromUtf16(result)) << ShowList(list) << " " << number;
    }

    EXPECT_EQ(ZamienPola(u"a;b;c;d"_s, 1, 3, u';'), u"c;b;a;d"_s);
    EXPECT_EQ(ZamienPola(u"a;b;c;d"_s, 4, 2, u';'), u"a;d;c;b"_s);
    EXPECT_EQ(ZamienPola(u"a;b"_s, 1, 1, u';'), u"a;b"_s);
}

TEST(GlobalSeparatedLists, SortujPolaSortsByThePolishLocaleAndDropsDuplicates)
{
    // Fields that differ only in case are duplicates, and the spelling that came first in the list
    // stays: "A" stands before "a".
    EXPECT_EQ(SortujPola(u"b;A;a;c"_s, u';'), u"A;b;c"_s);
    // Sorting by character code would put "ą" after "z"; the Polish order has it right after "a".
    EXPECT_EQ(SortujPola(u"z;ą;b;a;Ą"_s, u';'), u"a;ą;b;z"_s);
    EXPECT_EQ(SortujPola(u"b,a"_s, u','), u"a,b"_s);
    EXPECT_EQ(SortujPola(u"b"_s, u';'), u"b"_s);
    EXPECT_EQ(SortujPola(QString(), u';'), QString());
}

TEST(GlobalSeparatedLists, QuoteListFieldsMakesCommandLineArguments)
{
    // Each argument gets a leading blank, so the result can be appended directly to a program
    // name. The trailing separator produces an empty argument.
    EXPECT_EQ(QuoteListFields(u"a;b c;"_s), u" \"a\" \"b c\" \"\""_s);
    EXPECT_EQ(QuoteListFields(QString()), QString());
}

TEST(GlobalSeparatedLists, FilterFieldNamesListsFieldsAndComparedFields)
{
    // A condition is name;operator;value;value and ends with a closing brace. Operators that
    // compare with fields add their operands to the result, but not the plain 5. A simple "=" adds
    // none, even for R.A and R.B. The condition without a name contributes nothing, and text from
    // an opening brace on is cut off, so "B.DO{x" gives B.DO.
    const QString filter = u"NAZWA;zawiera;abc;{1;2}"
                           u"KWOTA;= polu;T.KWOTA2;5}"
                           u"DATA;w zakresie pól;A.OD;B.DO{x}"
                           u";=;1;2}"
                           u"ILOSC;<> od  pola;T.X;}"
                           u"CENA;< pola;5;C.Y}"
                           u"KOD;> pola;K.A;K.B}"
                           u"OPIS;poza zakresem pól;O.A;O.B}"
                           u"UWAGI;=;R.A;R.B}"_s;
    EXPECT_EQ(FilterFieldNames(filter),
              u"NAZWA;KWOTA;T.KWOTA2;DATA;A.OD;B.DO;ILOSC;T.X;CENA;C.Y;KOD;K.A;K.B;OPIS;O.A;O.B;UWAGI"_s);
    EXPECT_EQ(FilterFieldNames(QString()), QString());
}
