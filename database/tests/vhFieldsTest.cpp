/*
 * Checks the database field classes built from definitions, along with the field and parameter
 * extenders used beside them. Most tests declare definitions, hand their addresses to a table that
 * makes the fields and opens one appended row, then write a value to a field and compare what it
 * stores or displays. The definitions have to outlive the table, because a field refers back to
 * the definition it came from. The creation tests build fields without opening a table, and the
 * parameter test works on a parameter list with an owner object that carries state between calls.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/DefFields.h"
#include "database/FibToFDExtender.h"
#include "database/vhFields.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

// A definition kept alive for the fields made from it.
struct TDef {
    // CreateFieldFromDefPola is given this object and GetFieldDefPola later returns its address,
    // so a TDef must be declared before the table or field that uses it.
    TdefPola Pola;
    // The name doubles as the display label. The defaults suit a plain data field without a
    // length; string fields need an explicit size, and fields described by a value list pass
    // rpDataSet.
    TDef(const QString& name, TFieldType type, TrodzajWysw kind, int size = 0, TrodzajPola source = rpData)
    {
        Pola.FieldName = name;
        Pola.FieldType = type;
        Pola.rodzajWysw = kind;
        Pola.size = size;
        Pola.rodzajPola = source;
        Pola.DisplayLabel = name;
    }
};

// An open in-memory table with one framework field per definition and one row being appended.
class TTable {
public:
    // The order is fixed: fields first, then the data set is created from them, then a row is
    // appended so that the setters have a record to write to. The tests never post that row.
    explicit TTable(std::initializer_list<TdefPola*> definitions)
    {
        for (TdefPola* definition : definitions)
            FData.AddField(CreateFieldFromDefPola(&FData, *definition, QStringLiteral("P")));
        FData.CreateDataSet();
        FData.Append();
    }
    // T has to be the class that the definition's type produces, for example TmySIF for
    // ftSmallint. The reference points into FData, so it is valid only while the table lives.
    template <class T>
    T& Field(const QString& name)
    {
        auto* field = dynamic_cast<T*>(FData.FieldByName(name));
        EXPECT_NE(field, nullptr) << name.toStdString();
        return *field;
    }
    TMemDataSet FData;
};

// One row of the creation table: the definition's inputs followed by what the created field must
// look like.
struct TCreationCase {
    const char* Name;
    TFieldType Type;
    TrodzajWysw Kind;
    TrodzajPola Source;
    // A predicate is stored because a class cannot be kept as a value in a row; Is<T>() supplies
    // it.
    std::function<bool(const TField*)> IsClass;
    TAlignment Alignment;
    QString EditFormat;
    QString DisplayFormat;
    // Whether creating the field must also leave an entry of that name in the owner's FieldDefs.
    // FLAGA is the one row that expects none.
    bool FieldDefAdded;
};

// Wraps a dynamic_cast in a callable, so a class derived from T passes too and a null field fails.
template <class T>
std::function<bool(const TField*)> Is()
{
    return [](const TField* field) { return dynamic_cast<const T*>(field) != nullptr; };
}

// Numeric fields report both formats and date fields just the display one. Everything else yields
// an empty string, so the empty formats in the rows for text, memo and image fields come from this
// fallback.
QString FormatOf(const TField* field, bool display)
{
    if (const auto* number = dynamic_cast<const TNumericField*>(field))
        return display ? number->DisplayFormat() : number->EditFormat();
    if (const auto* date = dynamic_cast<const TDateTimeField*>(field))
        return display ? date->DisplayFormat() : QString();
    return QString();
}

TEST(vhFieldsCreation, ClassAlignmentAndFormatsFollowTheDefinition)
{
    // Type and kind work together: rwTak on a smallint gives centred text with formats, while on
    // an integer (FLAGA) it gives neither. RODZAJ is the row with rpDataSet, and its integer is
    // expected on the left. In formats such as "Tak;;Nie" the sections stand for positive,
    // negative and zero values.
    const QList<TCreationCase> cases{
        {"TAK", ftSmallint, rwTakNie, rpData, Is<TmySIF>(), taCenter, "1;;0", "Tak;;Nie", true},
        {"TYLKO_TAK", ftSmallint, rwTak, rpData, Is<TmySIF>(), taCenter, "1;;0", "Tak;; ", true},
        {"MIESIAC", ftSmallint, rwMiesiac, rpData, Is<TmySIF>(), taRightJustify, "##0", ",##0 m-c", true},
        {"FLAGA", ftInteger, rwTak, rpData, Is<TmyIF>(), taRightJustify, "", "", false},
        {"WAGA", ftCurrency, rwWaga, rpData, Is<TmyCF>(), taRightJustify, ",##0.00", ",##0.00 kg", true},
        {"CENA", ftBCD, rwCztery, rpData, Is<TmyBCDF>(), taRightJustify, "##0.0000", ",##0.0000", true},
        {"ILOSC", ftFloat, rwIlosc, rpData, Is<TmyFF>(), taRightJustify, "##0.00", ",##0.00", true},
        {"GODZ", ftDateTime, rwCzasGodzMin, rpData, Is<TmyDTF>(), taRightJustify, "", "hh:nn", true},
        {"KIEDY", ftDateTime, rwData, rpData, Is<TmyDTF>(), taRightJustify, "", "yyyy-mm-dd", true},
        {"RODZAJ", ftInteger, rwInne, rpDataSet, Is<TmyIF>(), taLeftJustify, "", "", true},
        {"NAZWA", ftString, rwInne, rpData, Is<TmySF>(), taLeftJustify, "", "", true},
        {"NAZWA_W", ftWideString, rwInne, rpData, Is<TmyWSF>(), taLeftJustify, "", "", true},
        {"DUZA", ftLargeint, rwInne, rpData, Is<TmyIF64>(), taRightJustify, "", "", true},
        {"UWAGI", ftMemo, rwInne, rpData, Is<TmyMF>(), taLeftJustify, "", "", true},
        {"OBRAZ", ftGraphic, rwInne, rpData, Is<TmyGF>(), taLeftJustify, "", "", true},
    };
    for (const TCreationCase& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.Name);
        TDef def(c.Name, c.Type, c.Kind, c.Type == ftString || c.Type == ftWideString ? 10 : 0, c.Source);
        // A fresh owner for each row keeps the FieldDefs lookup from finding entries of earlier
        // rows. It is declared before the field, so the field is destroyed first.
        TMemDataSet owner;
        const std::unique_ptr<TField> field = CreateFieldFromDefPola(&owner, def.Pola, QStringLiteral("P"));
        EXPECT_TRUE(c.IsClass(field.get()));
        EXPECT_EQ(field->Alignment(), c.Alignment);
        EXPECT_EQ(FormatOf(field.get(), false), c.EditFormat);
        EXPECT_EQ(FormatOf(field.get(), true), c.DisplayFormat);
        EXPECT_EQ(owner.FieldDefs().Find(QString::fromLatin1(c.Name)) != nullptr, c.FieldDefAdded);
        // Compares addresses: the field must lead back to this very definition, not to an equal
        // copy.
        EXPECT_EQ(GetFieldDefPola(field.get()), &def.Pola);
        EXPECT_EQ(GetFieldSqlName(field.get()), QStringLiteral("P.") + QString::fromLatin1(c.Name));
    }
}

TEST(vhFieldsCreation, AutoIncrementIsReadOnlyAndUnsupportedTypesAreRefused)
{
    TDef autoInc("NR", ftAutoInc, rwInne);
    // A null owner is accepted here, and the definition lookup then gives null, unlike for the
    // fields in the table above.
    const std::unique_ptr<TField> field = CreateFieldFromDefPola(nullptr, autoInc.Pola, QString());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_EQ(GetFieldDefPola(field.get()), nullptr);
    TDef date("DZIEN", ftDate, rwInne);
    // The exception is caught by hand because its text matters too: it must name the refused
    // field.
    try {
        CreateFieldFromDefPola(nullptr, date.Pola, QString());
        FAIL() << "a date definition has no framework field class";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DZIEN")));
    }
}

TEST(vhFieldsDisplay, KindsGiveTheirTexts)
{
    TDef czasInt("MINUTY", ftInteger, rwCzasInt);
    TDef takNie("TAKNIE", ftSmallint, rwTakNie);
    TDef czasSec("GODZ_SEK", ftBCD, rwIloscCzasSec);
    TDef czas("GODZ", ftBCD, rwIloscCzas);
    TDef lp("LP", ftBCD, rwLPTree);
    TDef data("DATA", ftDateTime, rwDataCzasGodzMin);
    TDef dni("DNI", ftDateTime, rwIloscCzas);
    TDef zero("ZERO", ftCurrency, rwWartoscZero);
    TDef zZerem("Z_ZEREM", ftCurrency, rwIloscZZerem);
    TDef zero64("ZERO64", ftLargeint, rwIloscZero);
    TTable t({&czasInt.Pola, &takNie.Pola, &czasSec.Pola, &czas.Pola, &lp.Pola, &data.Pola, &dni.Pola, &zero.Pola,
              &zZerem.Pola, &zero64.Pola});

    auto& minuty = t.Field<TmyIF>("MINUTY");
    // 75 minutes are 1 hour and 15 minutes; the sign goes once in front of the whole text.
    minuty.SetAsInteger(-75);
    EXPECT_EQ(minuty.DisplayText(), QStringLiteral("-1:15"));
    // Zero minutes show as blank, not as "0:00".
    minuty.SetAsInteger(0);
    EXPECT_EQ(minuty.DisplayText(), QString());

    auto& yesNo = t.Field<TmySIF>("TAKNIE");
    yesNo.SetAsInteger(1);
    EXPECT_EQ(yesNo.DisplayText(), QStringLiteral("Tak"));
    yesNo.SetAsInteger(0);
    EXPECT_EQ(yesNo.DisplayText(), QStringLiteral("Nie"));
    // A value other than 0 and 1 still reads as true.
    yesNo.SetAsInteger(5);
    EXPECT_TRUE(yesNo.asBoolean());

    // Raw currency counts ten-thousandths, so 15000 is 1.5 hours, shown as 1:30:00. Below, 12500
    // is 1.25 hours, shown as 1:15.
    t.Field<TmyBCDF>("GODZ_SEK").SetAsCurrency(Currency::FromRaw(15000));
    EXPECT_EQ(t.Field<TmyBCDF>("GODZ_SEK").DisplayText(), QStringLiteral("1:30:00"));
    t.Field<TmyBCDF>("GODZ").SetAsCurrency(Currency::FromRaw(12500));
    EXPECT_EQ(t.Field<TmyBCDF>("GODZ").DisplayText(), QStringLiteral("1:15"));
    // Raw 120005 is 12.0005. The whole part gives 12 and the four decimals, read as a number, give
    // 5, hence "12.5".
    t.Field<TmyBCDF>("LP").SetAsCurrency(Currency::FromRaw(120005));
    EXPECT_EQ(t.Field<TmyBCDF>("LP").DisplayText(), QStringLiteral("12.5"));

    auto& kiedy = t.Field<TmyDTF>("DATA");
    kiedy.SetAsDateTime(TDateTime::EncodeDate(2024, 3, 1) + TDateTime::EncodeTime(8, 30, 0, 0));
    EXPECT_EQ(kiedy.DisplayText(), QStringLiteral("2024-03-01 08:30"));
    // With the time at midnight the same field drops the time part of the text.
    kiedy.SetAsDateTime(TDateTime::EncodeDate(2024, 3, 1));
    EXPECT_EQ(kiedy.DisplayText(), QStringLiteral("2024-03-01"));
    // BrakCzasu is a marker value that displays as blank.
    kiedy.SetAsDateTime(TDateTime(BrakCzasu));
    EXPECT_EQ(kiedy.DisplayText(), QString());
    auto& dniPole = t.Field<TmyDTF>("DNI");
    // 1.25 days are 30 hours; the hours run on past 24 instead of wrapping.
    dniPole.SetAsDateTime(TDateTime(1.25));
    EXPECT_EQ(dniPole.DisplayText(), QStringLiteral("30:00"));

    // Zero is blank for rwWartoscZero but printed for rwIloscZZerem below. The expected "0,00"
    // relies on a comma as the decimal separator.
    t.Field<TmyCF>("ZERO").SetAsCurrency(Currency());
    EXPECT_EQ(t.Field<TmyCF>("ZERO").DisplayText(), QString());
    t.Field<TmyCF>("Z_ZEREM").SetAsCurrency(Currency());
    EXPECT_EQ(t.Field<TmyCF>("Z_ZEREM").DisplayText(), QStringLiteral("0,00"));
    t.Field<TmyIF64>("ZERO64").SetAsLargeInt(0);
    EXPECT_EQ(t.Field<TmyIF64>("ZERO64").DisplayText(), QString());
    t.Field<TmyIF64>("ZERO64").SetAsLargeInt(7);
    EXPECT_EQ(t.Field<TmyIF64>("ZERO64").asString0(), QStringLiteral("7"));
}

TEST(vhFieldsDisplay, ValueListsAndMapsDescribeValues)
{
    // Size 1 is needed for the AsChar call further down, which throws for other lengths.
    TDef kod("KOD", ftString, rwInne, 1, rpDataSet);
    // "A" appears twice on purpose: values pair with descriptions by position, and the later pair
    // wins, so "A" shows as "Archiwum" and not "Aktywny".
    kod.Pola.wartosci = QVariantList{"A", "B", "A"};
    kod.Pola.opisy = QVariantList{"Aktywny", "Blokada", "Archiwum"};
    TDef stan("STAN", ftSmallint, rwInne, 0, rpDataSet);
    stan.Pola.wartosci = QVariantList{1, 2};
    stan.Pola.opisy = QVariantList{"Jeden", "Dwa"};
    TDef bez("BEZ", ftInteger, rwInne, 0, rpDataSet);
    TDef mapa("MAPA", ftInteger, rwInne, 0, rpDataSet);
    // The definition holds just a pointer to this map, so it is declared before the table and
    // outlives its fields.
    Global::TMapList names;
    names.add(7, QStringLiteral("Siedem"));
    mapa.Pola.ListaWartosci = &names;
    TTable t({&kod.Pola, &stan.Pola, &bez.Pola, &mapa.Pola});

    auto& kodPole = t.Field<TmySF>("KOD");
    kodPole.SetAsString(QStringLiteral("A"));
    EXPECT_EQ(kodPole.DisplayText(), QStringLiteral("Archiwum"));
    // SetAsCalcString works backwards: it looks up the description and stores the matching value,
    // here "B".
    kodPole.SetAsCalcString(QStringLiteral("Blokada"));
    EXPECT_EQ(kodPole.AsString(), QStringLiteral("B"));
    EXPECT_EQ(kodPole.AsChar(), QChar(u'B'));

    auto& stanPole = t.Field<TmySIF>("STAN");
    stanPole.SetAsCalcString(QStringLiteral("Dwa"));
    EXPECT_EQ(stanPole.AsInteger(), 2);
    EXPECT_EQ(stanPole.DisplayText(), QStringLiteral("Dwa"));
    // A description that is not in the list stores 0.
    stanPole.SetAsCalcString(QStringLiteral("Nic"));
    EXPECT_EQ(stanPole.AsInteger(), 0);

    // An rpDataSet field with neither list nor map shows blank, even though it holds 3.
    t.Field<TmyIF>("BEZ").SetAsInteger(3);
    EXPECT_EQ(t.Field<TmyIF>("BEZ").DisplayText(), QString());
    t.Field<TmyIF>("MAPA").SetAsInteger(7);
    EXPECT_EQ(t.Field<TmyIF>("MAPA").DisplayText(), QStringLiteral("Siedem"));
}

TEST(vhFieldsInput, TextRules)
{
    TDef nazwa("NAZWA", ftString, rwInne, 40);
    TDef pseudo("OPIS", ftString, rwInne, 40);
    pseudo.Pola.PseudoMemoField = true;
    TDef uwagi("UWAGI", ftMemo, rwInne);
    TTable t({&nazwa.Pola, &pseudo.Pola, &uwagi.Pola});

    auto& text = t.Field<TmySF>("NAZWA");
    // By default an apostrophe is stored as a double quote; SetNieZmieniajApostrofu(true) turns
    // the replacement off for later writes.
    text.SetAsString(QStringLiteral("O'Brien"));
    EXPECT_EQ(text.AsString(), QStringLiteral("O\"Brien"));
    text.SetNieZmieniajApostrofu(true);
    text.SetAsString(QStringLiteral("O'Brien"));
    EXPECT_EQ(text.AsString(), QStringLiteral("O'Brien"));
    try {
        text.AsChar();
        FAIL() << "AsChar needs a field of size 1";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można używać \"asChar\" dla pola o długości <> 1"));
    }

    auto& opis = t.Field<TmySF>("OPIS");
    // The spaces after "cd" and the blank lines at the end are dropped, but one closing line break
    // stays. DisplayText then turns each line break into one space, giving "ab cd ".
    opis.SetAsString(QStringLiteral("ab\r\ncd  \r\n\r\n  "));
    EXPECT_EQ(opis.AsString(), QStringLiteral("ab\r\ncd\r\n"));
    EXPECT_EQ(opis.DisplayText(), QStringLiteral("ab cd "));

    auto& memo = t.Field<TmyMF>("UWAGI");
    // Writing a null string to a memo stores empty text, so the field does not become null.
    memo.SetAsString(QString());
    EXPECT_FALSE(memo.IsNull());
    EXPECT_EQ(memo.AsString(), QString());
    // Of the four lines DisplayText joins the first three with spaces; FirstLine stops at the
    // first break.
    memo.SetAsString(QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(memo.DisplayText(), QStringLiteral("a b c"));
    EXPECT_EQ(memo.FirstLine(), QStringLiteral("a"));
}

TEST(vhFieldsInput, NumbersKeepTheEditFormatsDecimals)
{
    TDef kwota("KWOTA", ftCurrency, rwWartosc);
    TDef cena("CENA", ftBCD, rwWartosc);
    TDef ilosc("ILOSC", ftFloat, rwIlosc);
    TDef id("ID", ftInteger, rwInne);
    TTable t({&kwota.Pola, &cena.Pola, &ilosc.Pola, &id.Pola});

    auto& money = t.Field<TmyCF>("KWOTA");
    // The surplus decimals are cut, not rounded: 12.3456 becomes 12.34, raw 123400, where rounding
    // would give 12.35.
    money.SetAsString(QStringLiteral("12,3456"));
    EXPECT_EQ(money.AsCurrency(), Currency::FromRaw(123400));
    // Empty text means zero, not null, for a money field. The next steps build on that zero: 0 + 5
    // - 0.5 = 4.5, raw 45000.
    money.SetAsString(QString());
    EXPECT_EQ(money.AsCurrency(), Currency());
    EXPECT_FALSE(money.IsNull());
    money.Inc(Currency(5));
    money.Dec(Currency::FromRaw(5000));
    EXPECT_EQ(money.AsCurrency(), Currency::FromRaw(45000));

    auto& bcd = t.Field<TmyBCDF>("CENA");
    // Half-typed numbers are accepted: a trailing comma is ignored and a lone comma counts as
    // zero.
    bcd.SetAsString(QStringLiteral("12,"));
    EXPECT_EQ(bcd.AsCurrency(), Currency(12));
    bcd.SetAsString(QStringLiteral(","));
    EXPECT_EQ(bcd.AsCurrency(), Currency());
    // A known value goes in first, so the loop can show that refused text leaves the field
    // unchanged. The second sample holds a letter O, not a zero.
    bcd.SetAsString(QStringLiteral("7"));
    for (const char* typed : {"abc", "1O", "1,2,3"}) {
        EXPECT_THROW(bcd.SetAsString(QString::fromUtf8(typed)), EConvertError) << typed;
        EXPECT_EQ(bcd.AsCurrency(), Currency(7)) << typed;
    }

    auto& number = t.Field<TmyFF>("ILOSC");
    number.SetAsString(QStringLiteral("1,239"));
    EXPECT_DOUBLE_EQ(number.AsFloat(), 1.23);
    // asdruk leaves out the unit that the display format adds.
    number.SetDisplayFormat(QStringLiteral(",##0.00 zł"));
    EXPECT_EQ(number.asdruk(), QStringLiteral("1,23"));

    auto& idPole = t.Field<TmyIF>("ID");
    // An ID of 0 is stored as null, and asString0 still renders that null as "0".
    idPole.SetasID(0);
    EXPECT_TRUE(idPole.IsNull());
    EXPECT_EQ(idPole.asString0(), QStringLiteral("0"));
    idPole.SetasID(9);
    EXPECT_EQ(idPole.asID(), 9);
    // WymusAsInteger writes although changes are switched off, and leaves the switch off
    // afterwards.
    idPole.SetMozliwaZmiana(false);
    idPole.WymusAsInteger(4);
    EXPECT_EQ(idPole.AsInteger(), 4);
    EXPECT_FALSE(idPole.MozliwaZmiana());
}

TEST(vhFieldsInput, TimeEntry)
{
    TDef godz("GODZ", ftDateTime, rwCzasGodzMin);
    TTable t({&godz.Pola});
    auto& time = t.Field<TmyDTF>("GODZ");
    // Four digits without a colon split into hours and minutes, and a missing minute part, as in
    // "8:", is filled with 00.
    time.SetText(QStringLiteral("0830"));
    EXPECT_EQ(time.DisplayText(), QStringLiteral("08:30"));
    time.SetText(QStringLiteral("8:"));
    EXPECT_EQ(time.DisplayText(), QStringLiteral("08:00"));
    // Must exist before the bad entry, so that it collects the message raised there. Bad text also
    // clears the field, which held 08:00, unlike the BCD field, which keeps its value.
    vhdbtest::TMessageCapture messages;
    EXPECT_THROW(time.SetText(QStringLiteral("xx")), EAbort);
    EXPECT_TRUE(time.IsNull());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("godzina:minuta")));
}

TEST(vhFieldsExtensions, NumericBooleanAndInt64)
{
    TDef liczba("LICZBA", ftInteger, rwInne);
    TDef tekst("TEKST", ftString, rwInne, 5);
    TTable t({&liczba.Pola, &tekst.Pola});
    TField& number = *t.FData.FieldByName("LICZBA");
    // Nothing has been written yet, so the null field reads as 0.
    EXPECT_EQ(FibToFDExtender::AsInt64(number), 0);
    // Negative numbers count as false: -1 is false and 2 is true, both through the extender and,
    // for -1, on the field itself.
    number.SetAsInteger(-1);
    EXPECT_FALSE(FibToFDExtender::AsBoolean(number));
    EXPECT_FALSE(number.AsBoolean());
    number.SetAsInteger(2);
    EXPECT_TRUE(FibToFDExtender::AsBoolean(number));
    FibToFDExtender::SetAsBoolean(number, true);
    EXPECT_EQ(number.AsInteger(), 1);
    FibToFDExtender::SetAsInt64(number, 77);
    EXPECT_EQ(FibToFDExtender::AsInt64(number), 77);
    TField& text = *t.FData.FieldByName("TEKST");
    // In a text field the letter "T" reads as true.
    FibToFDExtender::SetAsString(text, QStringLiteral("T"));
    EXPECT_TRUE(FibToFDExtender::AsBoolean(text));
}

TEST(vhFieldsExtensions, ParameterWrites)
{
    QObject owner;
    TParams params;
    TParam& text = params.CreateParam(ftString, QStringLiteral("T"));
    // The parameter's type decides what is bound: a string parameter gets the text "5", while the
    // untyped one below keeps an integer.
    TFIBToFDParam(text, &owner).SetAsInteger(5);
    EXPECT_EQ(text.Value(), QVariant(QStringLiteral("5")));
    TParam& untyped = params.CreateParam(ftUnknown, QStringLiteral("U"));
    TFIBToFDParam(untyped, &owner).SetAsInteger(5);
    EXPECT_EQ(untyped.Value(), QVariant(5));
    EXPECT_EQ(TFIBToFDParam(untyped, &owner).Data().sqltype, 496);
    TParam& bcd = params.CreateParam(ftBCD, QStringLiteral("B"));
    // Raw 12345 is 1.2345; all four decimals must survive the write.
    TFIBToFDParam(bcd, &owner).SetAsCurrency(Currency::FromRaw(12345));
    EXPECT_EQ(bcd.AsCurrency(), Currency::FromRaw(12345));
    // Whole numbers a typed parameter cannot hold are refused, never bound cut.
    TParam& small = params.CreateParam(ftSmallint, QStringLiteral("S"));
    // The lowest 16-bit value still fits. 70000 exceeds 32767, so it throws and the earlier value
    // stays bound.
    TFIBToFDParam(small, &owner).SetAsInteger(-32768);
    EXPECT_EQ(small.AsInteger(), -32768);
    EXPECT_THROW(TFIBToFDParam(small, &owner).SetAsInteger(70000), EConvertError);
    EXPECT_EQ(small.AsInteger(), -32768);
    TParam& byte = params.CreateParam(ftByte, QStringLiteral("Y"));
    // A byte has no sign, so -1 is out of range.
    EXPECT_THROW(TFIBToFDParam(byte, &owner).SetAsInteger(-1), EConvertError);

    TParam& value = params.CreateParam(ftInteger, QStringLiteral("V"));
    // Every call builds a new wrapper, so the old value cannot live in it. It is kept in a child
    // object of the owner, named "VH_OV_" plus the parameter name, and after 10 and 20 it holds
    // 20.
    TFIBToFDParam(value, &owner).SetAsVariant(10);
    TFIBToFDParam(value, &owner).SetAsVariant(20);
    EXPECT_EQ(TFIBToFDParam(value, &owner).vhOldValue(), QVariant(20));
    EXPECT_NE(owner.findChild<QObject*>(QStringLiteral("VH_OV_V")), nullptr);

    TParam& ids = params.CreateParam(ftUnknown, QStringLiteral("!!IDS"));
    TFIBToFDParam idList(ids, &owner);
    EXPECT_TRUE(idList.IsParam());
    // Writing the list changes the name from "!!IDS" to "!IDS", and with that IsParam turns false.
    // The text itself is read back as it was given.
    idList.SetAsStringIdList(QStringLiteral("1, 2;3"));
    EXPECT_EQ(ids.Name(), QStringLiteral("!IDS"));
    EXPECT_FALSE(idList.IsParam());
    EXPECT_EQ(idList.AsStringIdList(), QStringLiteral("1, 2;3"));
    // For a list parameter no holder object is created under the owner.
    idList.SetvhOldValue(QStringLiteral("9"));
    EXPECT_EQ(owner.findChild<QObject*>(QStringLiteral("VH_OV_!IDS")), nullptr);
    // Text that is not a plain list of ids is refused with an exception.
    EXPECT_THROW(idList.SetAsStringIdList(QStringLiteral("1) OR (1=1")), Exception);
    // The lookup ignores case and returns the same object that was created, not a copy.
    EXPECT_EQ(&FibToFDExtender::GetByName(params, QStringLiteral("t")), &text);
}

// Shows what an image field draws.
class TPicture : public TvhImage {
public:
    // Smaller than the 200 by 100 test bitmap, so fitting it requires scaling.
    QSize ClientSize() const override { return QSize(100, 100); }
    void SetPicture(const QImage& picture, bool stretch) override
    {
        Picture = picture;
        Stretch = stretch;
    }
    QImage Picture;
    bool Stretch = false;
};

TEST(vhFieldsImages, BitmapsAreStoredAsJpegAndDrawnToFit)
{
    TDef obraz("OBRAZ", ftGraphic, rwInne);
    TTable t({&obraz.Pola});
    auto& image = t.Field<TmyGF>("OBRAZ");
    TPicture empty;
    // A field without data must leave the picture null.
    image.DrawJPEGToImage(empty, 0, 0, true);
    EXPECT_TRUE(empty.Picture.isNull());

    QImage bitmap(200, 100, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QByteArray bmp;
    QBuffer out(&bmp);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bitmap.save(&out, "BMP"));
    // A second buffer over the same bytes is used for reading, as the first is open for writing
    // only.
    QBuffer in(&bmp);
    in.open(QIODevice::ReadOnly);
    image.LoadFromStream(in);
    // FF D8 is the marker that begins a JPEG stream, so the BMP input was converted on loading.
    EXPECT_TRUE(image.AsBytes().startsWith("\xFF\xD8"));
    int width = 0;
    int height = 0;
    image.SizeJPEGToImage(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);

    TPicture fitted;
    image.DrawJPEGToImage(fitted, 0, 0, true);
    ASSERT_EQ(fitted.Picture.size(), QSize(100, 100));
    // Landscape: full width, half the height, centred.
    EXPECT_EQ(QColor(fitted.Picture.pixel(50, 10)), QColor(Qt::white));
    // Scaled by half, the picture is 100 by 50 and covers rows 25 to 74, so row 10 is margin and
    // row 50 is image. JPEG is lossy, hence a threshold instead of an exact red.
    EXPECT_GT(qRed(fitted.Picture.pixel(50, 50)), 200);
    TPicture limited;
    image.DrawJPEGToImage(limited, 150, 0, false);
    EXPECT_TRUE(limited.Stretch);

    QImage canvas(300, 300, QImage::Format_ARGB32);
    // Transparent pixels have no red, so a red pixel at (20, 20) can only come from the drawing
    // that starts at (10, 10).
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    image.DrawBMPToCanvas(painter, 10, 10, false);
    // Painting is finished before the canvas pixels are read.
    painter.end();
    EXPECT_GT(qRed(canvas.pixel(20, 20)), 200);
}

} // namespace
