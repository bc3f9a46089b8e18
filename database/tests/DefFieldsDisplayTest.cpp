/*
 * Pins down which edit format, display format and decimal count belong to a display kind, and what
 * the GetField functions answer for framework fields, plain platform fields and null. Definition
 * makes a field definition, FrameworkIntegerField copies its values and keeps a pointer to it, and
 * the GetField functions read the result. The formats behind FormatyWysw() are shared by the tests
 * of the process, so a test that changes them first makes a FormatsGuard to put them back.
 */
#include "database/DefFields.h"

#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"

#include <gtest/gtest.h>

namespace {

// A framework field as the field classes build it: a platform field carrying definition and information.
class FrameworkIntegerField : public TIntegerField, public TmyFieldExt {
public:
    // The values are copied here once, so a test must finish changing the definition before it
    // makes the field. The pointer is dereferenced unchecked and must not be null.
    FrameworkIntegerField(TdefPola* definition, const QString& alias)
    {
        SetFieldName(definition->FieldName);
        // The field does not own the definition. The tests declare the definition before the
        // field, so it is destroyed after it.
        defPola = definition;
        PoleExtInfo.OpisPola = definition->OpisPola;
        PoleExtInfo.rodzajPola = definition->rodzajPola;
        PoleExtInfo.rodzajWysw = definition->rodzajWysw;
        PoleExtInfo.wartosci = definition->wartosci;
        PoleExtInfo.opisy = definition->opisy;
        PoleExtInfo.UpperCase = definition->UpperCase;
        PoleExtInfo.PseudoMemoField = definition->PseudoMemoField;
        // The alias comes from the caller, not from the definition. An empty one leaves the SQL
        // name without a prefix.
        PoleExtInfo.AliasTab = alias;
    }
};

// Restores a display kind's formats when a test has replaced them.
class FormatsGuard {
public:
    // The formats are read at construction, so the guard has to exist before the first Set call;
    // made later, it would save and restore the replaced values.
    explicit FormatsGuard(TrodzajWysw kind)
        : FKind(kind)
        , FEdit(FormatyWysw().EditFormat(kind))
        , FDisplay(FormatyWysw().DisplayFormat(kind))
    {
    }
    // Runs also when an ASSERT leaves the test early. Only the one kind is put back, so a test
    // that changes two independent kinds needs two guards.
    ~FormatsGuard()
    {
        FormatyWysw().SetEditFormat(FKind, FEdit);
        FormatyWysw().SetDisplayFormat(FKind, FDisplay);
    }

private:
    TrodzajWysw FKind;
    QString FEdit;
    QString FDisplay;
};

// Returns a definition that the caller owns and that is in no TdefPol list. The value lists and
// flags keep their initial state until the test sets them. The description is built from the name:
// "KWOTA" gives "Opis KWOTA".
std::unique_ptr<TdefPola> Definition(const QString& name, TrodzajWysw kind, TrodzajPola rodzaj = rpData)
{
    auto definition = std::make_unique<TdefPola>();
    definition->FieldName = name;
    definition->FieldType = ftInteger;
    definition->OpisPola = "Opis " + name;
    definition->rodzajWysw = kind;
    definition->rodzajPola = rodzaj;
    return definition;
}

TEST(DefFieldsFormatsTest, DefaultFormatsPerDisplayKind)
{
    struct Case {
        TrodzajWysw kind;
        QString edit;
        QString display;
    };
    // The comma usually stands in the display format only, as does a unit such as "%" or " m-c".
    // rwCzas and rwWaga have the comma in both formats, and rwWartoscTrzy in the edit format only.
    // Read without a guard, so the rows hold only while other tests restore what they change.
    const Case cases[] = {
        {rwInne, "", ""},
        {rwIlosc, "##0.00", ",##0.00"},
        {rwWartosc, "##0.00", ",##0.00"},
        {rwProcent, "##0.00", ",##0.00%"},
        {rwTak, "", ""},
        {rwCzas, ",##0.00", ",##0.00 dni"},
        {rwWaga, ",##0.00", ",##0.00 kg"},
        {rwCztery, "##0.0000", ",##0.0000"},
        {rwCenaZakupuKart, "##0.00", ",##0.00"},
        {rwIloscZeroGM, "##0.00", ",##0.00"},
        {rwBezPrecinka, "##0", ",##0"},
        {rwCzasGodzMin, "", "hh:nn"},
        {rwCzasGodzMinSek, "", "hh:nn:ss"},
        {rwMiesiac, "##0", ",##0 m-c"},
        {rwCenaSprzUmProm, "##0.00", ",##0.00"},
        {rwIloscKPCzynnosci, "##0", ",##0"},
        {rwIloscZZerem, "##0.00", ",##0.00"},
        {rwCenaEwid, "", ""},
        {rwWartoscTrzy, ",##0.000", "##0.000"},
        {rwData, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatyWysw().EditFormat(c.kind), c.edit) << int(c.kind);
        EXPECT_EQ(FormatyWysw().DisplayFormat(c.kind), c.display) << int(c.kind);
    }
}

TEST(DefFieldsFormatsTest, IloscZeroGMAndIloscZZeremShareOnePair)
{
    // Guarding rwIloscZeroGM is enough although the writes go to rwIloscZZerem: both kinds read
    // and write the same pair, so restoring one restores the other.
    FormatsGuard guard(rwIloscZeroGM);
    FormatyWysw().SetEditFormat(rwIloscZZerem, "##0.000");
    FormatyWysw().SetDisplayFormat(rwIloscZZerem, ",##0.000");
    EXPECT_EQ(FormatyWysw().EditFormat(rwIloscZeroGM), "##0.000");
    EXPECT_EQ(FormatyWysw().DisplayFormat(rwIloscZeroGM), ",##0.000");
    EXPECT_EQ(GetDecimalsForRodzajWysw(rwIloscZeroGM), 3);
    // rwIloscGM has a similar name but keeps its own format and must not follow the change.
    EXPECT_EQ(FormatyWysw().EditFormat(rwIloscGM), "##0.00");
}

TEST(DefFieldsFormatsTest, CountDecimalsInFormat)
{
    struct Case {
        QString format;
        int decimals;
    };
    // The rows fit a count of the unbroken zeros right after the first dot, or from the start of
    // the text when there is no dot. So "0.0#" gives 1, "#.00.000" stops at the second dot with 2,
    // "00" gives 2, and ",##0" gives 0 because it starts with a comma.
    const Case cases[] = {
        {",##0.00 kg", 2},
        {",##0", 0},
        {"##0.0000", 4},
        {"0.0#", 1},
        {"00", 2},
        {"", 0},
        {"##0.", 0},
        {"#.00.000", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountDecimalsInFormat(c.format), c.decimals) << c.format.toStdString();
}

TEST(DefFieldsFormatsTest, DecimalsPerDisplayKind)
{
    struct Case {
        TrodzajWysw kind;
        int decimals;
    };
    // The count does not simply follow the format. rwMiesiac is edited as "##0" yet has 2
    // decimals, and rwInne has 2 with an empty format, while the equally empty format of
    // rwCenaEwid gives 0.
    const Case cases[] = {
        {rwInne, 2},
        {rwIlosc, 2},
        {rwCztery, 4},
        {rwBezPrecinka, 0},
        {rwWartoscTrzy, 3},
        {rwIloscKPCzynnosci, 0},
        {rwMiesiac, 2},
        {rwCzasGodzMin, 2},
        {rwData, 2},
        {rwCenaEwid, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDecimalsForRodzajWysw(c.kind), c.decimals) << int(c.kind);
}

TEST(DefFieldsFormatsTest, ConfiguredFormatsReachTheDecimalsAndFixedKindsIgnoreThem)
{
    FormatsGuard cenaEwid(rwCenaEwid);
    FormatsGuard cztery(rwCztery);
    FormatyWysw().SetEditFormat(rwCenaEwid, "##0.000");
    FormatyWysw().SetDisplayFormat(rwCenaEwid, ",##0.000");
    // By default the empty format of this kind gives 0, so the 3 can only come from the formats
    // set above. Both have three decimals, so this does not show which of them is read.
    EXPECT_EQ(GetDecimalsForRodzajWysw(rwCenaEwid), 3);
    FormatyWysw().SetEditFormat(rwCztery, "##0.00");
    // The edit format now has two decimals, but the kind's own fixed 4 stays.
    EXPECT_EQ(GetDecimalsForRodzajWysw(rwCztery), 4);
}

TEST(DefFieldsInfoTest, FrameworkFieldAnswersFromItsInformation)
{
    auto definition = Definition("KWOTA", rwWartoscTrzy, rpDataSet);
    definition->wartosci = QVariantList{1, 2};
    definition->opisy = QVariantList{"Jeden", "Dwa"};
    definition->UpperCase = true;
    FrameworkIntegerField field(definition.get(), "P");
    // Makes the field's own kind differ from the definition's rpDataSet, so that the check of
    // GetFieldRodzajPola can tell which of them is answered.
    field.SetFieldKind(fkCalculated);

    EXPECT_EQ(GetFieldDefPola(&field), definition.get());
    TPoleExtInfo info;
    ASSERT_TRUE(GetFieldPoleExtInfo(&field, info));
    EXPECT_EQ(info.AliasTab, "P");
    // The constructor never sets this member, so its initial value shows here.
    EXPECT_FALSE(info.PoleTypuCecha);
    EXPECT_EQ(GetFieldOpisPola(&field), "Opis KWOTA");
    EXPECT_EQ(GetFieldRodzajPola(&field), rpDataSet);  // the definition's kind, though the field is calculated
    EXPECT_EQ(GetFieldRodzajWysw(&field), rwWartoscTrzy);
    EXPECT_EQ(GetFieldWartosci(&field).toList(), (QVariantList{1, 2}));
    EXPECT_EQ(GetFieldOpisy(&field).toList(), (QVariantList{"Jeden", "Dwa"}));
    EXPECT_EQ(GetFieldAliasTab(&field), "P");
    EXPECT_TRUE(GetFieldUpperCase(&field));
    EXPECT_FALSE(GetFieldPseudoMemoField(&field));
    EXPECT_EQ(GetFieldSqlName(&field), "P.KWOTA");
    EXPECT_EQ(GetFieldDecimals(&field), 3);

    EXPECT_FALSE(GetFieldIgnoreOnFilters(&field));
    // The result tells whether the field could take the flag: true for a framework field, false
    // for a plain field or null.
    EXPECT_TRUE(SetFieldIgnoreOnFilters(&field, true));
    EXPECT_TRUE(GetFieldIgnoreOnFilters(&field));
}

TEST(DefFieldsInfoTest, SqlNameOfFrameworkFields)
{
    auto definition = Definition("KWOTA", rwWartosc);
    FrameworkIntegerField withoutAlias(definition.get(), QString());
    // The origin must not matter while the field has a definition: the answer is "KWOTA", not
    // "DOKUMENT.KWOTA".
    withoutAlias.SetOrigin("DOKUMENT.KWOTA");
    EXPECT_EQ(GetFieldSqlName(&withoutAlias), "KWOTA");

    FrameworkIntegerField withoutDefinition(definition.get(), "D");
    // Only the pointer is cleared; the copied information and its alias stay. The name then comes
    // from the field itself, and from the origin once that is set, still behind the alias: "D" and
    // "DOKUMENT.KWOTA" give "D.DOKUMENT.KWOTA".
    withoutDefinition.defPola = nullptr;
    EXPECT_EQ(GetFieldSqlName(&withoutDefinition), "D.KWOTA");
    withoutDefinition.SetOrigin("DOKUMENT.KWOTA");
    EXPECT_EQ(GetFieldSqlName(&withoutDefinition), "D.DOKUMENT.KWOTA");
}

TEST(DefFieldsInfoTest, DecimalsOfFrameworkFieldsFollowTheirDisplayKind)
{
    struct Case {
        TrodzajWysw kind;
        int decimals;
    };
    const Case cases[] = {{rwCztery, 4}, {rwBezPrecinka, 0}, {rwWartoscTrzy, 3}, {rwData, 2}, {rwCenaEwid, 0}};
    for (const Case& c : cases) {
        auto definition = Definition("ILOSC", c.kind);
        FrameworkIntegerField field(definition.get(), QString());
        EXPECT_EQ(GetFieldDecimals(&field), c.decimals) << int(c.kind);
    }
}

TEST(DefFieldsInfoTest, PlatformFieldsAnswerAsPlainFields)
{
    TIntegerField plain;
    plain.SetFieldName("ILOSC");
    plain.SetDisplayLabel("Ilość");

    EXPECT_EQ(GetFieldDefPola(&plain), nullptr);
    TPoleExtInfo info;
    // Filled beforehand to show that a refused call leaves the caller's structure untouched.
    info.OpisPola = "kept";
    EXPECT_FALSE(GetFieldPoleExtInfo(&plain, info));
    EXPECT_EQ(info.OpisPola, "kept");
    EXPECT_EQ(GetFieldOpisPola(&plain), "Ilość");
    EXPECT_EQ(GetFieldRodzajPola(&plain), rpData);
    EXPECT_EQ(GetFieldRodzajWysw(&plain), rwInne);
    EXPECT_TRUE(VarIsNull(GetFieldWartosci(&plain)));
    EXPECT_TRUE(VarIsNull(GetFieldOpisy(&plain)));
    EXPECT_EQ(GetFieldAliasTab(&plain), QString());
    EXPECT_FALSE(GetFieldUpperCase(&plain));
    EXPECT_FALSE(GetFieldPseudoMemoField(&plain));
    EXPECT_FALSE(SetFieldIgnoreOnFilters(&plain, true));
    EXPECT_FALSE(GetFieldIgnoreOnFilters(&plain));
    // A plain field reports rwInne, which alone would give 2 decimals, so the 0 shows that its
    // count is not taken from the display kind.
    EXPECT_EQ(GetFieldDecimals(&plain), 0);
    EXPECT_EQ(GetFieldSqlName(&plain), "ILOSC");
    // Without a definition the origin takes precedence over the field name.
    plain.SetOrigin("TOWAR.ILOSC");
    EXPECT_EQ(GetFieldSqlName(&plain), "TOWAR.ILOSC");

    TIntegerField calculated;
    calculated.SetFieldKind(fkCalculated);
    EXPECT_EQ(GetFieldRodzajPola(&calculated), rpCalc);
}

// Null is a valid argument for the functions called here, and they answer it with the same
// defaults as a plain field that has no label or name.
TEST(DefFieldsInfoTest, NullFieldGivesEmptyAnswers)
{
    TPoleExtInfo info;
    EXPECT_EQ(GetFieldDefPola(nullptr), nullptr);
    EXPECT_FALSE(GetFieldPoleExtInfo(nullptr, info));
    EXPECT_EQ(GetFieldOpisPola(nullptr), QString());
    EXPECT_EQ(GetFieldRodzajPola(nullptr), rpData);
    EXPECT_EQ(GetFieldRodzajWysw(nullptr), rwInne);
    EXPECT_TRUE(VarIsNull(GetFieldWartosci(nullptr)));
    EXPECT_EQ(GetFieldSqlName(nullptr), QString());
    EXPECT_FALSE(SetFieldIgnoreOnFilters(nullptr, true));
    EXPECT_EQ(GetFieldDecimals(nullptr), 0);
    EXPECT_EQ(GetFieldDefFieldName(nullptr), QString());
    EXPECT_EQ(GetFieldDefTableName(nullptr), QString());
}

TEST(DefFieldsInfoTest, DefinitionNamesInUpperCase)
{
    auto pol = std::make_shared<TdefPol>();
    pol->DodajPoleDef("Nazwa", ftString, 40, false, true, "Nazwa", QString(), QString(), rpData, rwInne, false, false);
    // The list owns the definition, so this pointer is good only as long as something holds the
    // list or the definition.
    TdefPola* definition = pol->LastPoleDef();
    FrameworkIntegerField field(definition, QString());
    EXPECT_EQ(GetFieldDefFieldName(&field), "NAZWA");
    EXPECT_EQ(GetFieldDefTableName(&field), QString());

    // Registered after the field was made, yet the field reports the table: the name is read
    // through the definition at the time of the call, not copied. The test does not take the
    // registration back, so the table name should stay unlike those of other tests.
    RegisterDefTabeli("Kontrahent_Info", QString(), pol);
    EXPECT_EQ(GetFieldDefTableName(&field), "KONTRAHENT_INFO");

    // There is no fallback to the field's own name here, unlike in GetFieldSqlName.
    field.defPola = nullptr;
    EXPECT_EQ(GetFieldDefFieldName(&field), QString());
    TIntegerField plain;
    plain.SetFieldName("NAZWA");
    EXPECT_EQ(GetFieldDefFieldName(&plain), QString());
    EXPECT_EQ(GetFieldDefTableName(&plain), QString());
}

} // namespace
