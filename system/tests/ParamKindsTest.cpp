/*
 * Checks how configuration parameters of the various kinds are created, turned into display text,
 * drawn and prepared for editing. Most tests build a parameter, put a stored text into a
 * TParamValue and compare the text that comes back; drawing is checked by rendering into a small
 * image and reading its pixels. Formatters, renderers and editors are shared instances, so a
 * parameter has to load its own settings into them with the matching Prepare call before they are
 * used. Kinds that read a dictionary run against test databases, the others need none.
 */
#include "database/DefFields.h"
#include "foundation/coding/StrCoded.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "system/config/KonfigSekret.h"
#include "system/config/Konfiguracja.h"
#include "system/config/ParamEditors.h"
#include "system/config/ParamFormatters.h"
#include "system/config/ParamKinds.h"
#include "system/config/ParamRenderers.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

using systest::TSystemAndCompany;

namespace {

// The text a kind shows for a stored text, its formatter prepared as the configuration window does.
QString Shown(TDefParam& def, const QString& stored)
{
    // Preparing comes first each time, because the shared formatter may still hold the list or
    // settings of another parameter.
    def.PrepareFormater();
    TParamValue value(def.IdValue());
    value.SetAsString(stored);
    return def.Format(value);
}

class ParamKindsTest : public ::testing::Test {
protected:
    // Tests change the decimal separator, which is global; the guard keeps such a change from
    // reaching later tests.
    TFormatSettingsGuard Settings;
    // KeyDir must be declared before KeyFile, whose initializer reads its path. The variable
    // points at a key file in a temporary directory, so encrypting a password in a test does not
    // depend on a key set up on the machine.
    vhtest::TempDir KeyDir;
    vhtest::TEnvGuard KeyFile{"VH_CONFIG_KEY_FILE", (KeyDir.Path() + QStringLiteral("/klucz")).toUtf8()};
    TDefParamList Lists;
};

TEST_F(ParamKindsTest, EveryKindNumberMakesItsKind)
{
    TKonfigManager manager;
    // The position in this list is the kind number passed to RejestrujParametr, so the order
    // matters: TDPColor stands at index 12 and is expected for kind 12. A new kind belongs at the
    // end.
    const std::vector<const std::type_info*> kinds{&typeid(TDPBoolean),
                                                   &typeid(TDPInteger),
                                                   &typeid(TDPTableDictionaryList),
                                                   &typeid(TDPStringListIndex),
                                                   &typeid(TDPString),
                                                   &typeid(TDPCurrency),
                                                   &typeid(TDPCurrencyOnOff),
                                                   &typeid(TDPDataSetField),
                                                   &typeid(TDPDefaultStringValues),
                                                   &typeid(TDPDate),
                                                   &typeid(TDPDirectory),
                                                   &typeid(TDPFile),
                                                   &typeid(TDPColor),
                                                   &typeid(TDPStringValues),
                                                   &typeid(TDPStringListValues),
                                                   &typeid(TDPIntegerList),
                                                   &typeid(TDPIntegerOnOff),
                                                   &typeid(TDPStringPassword),
                                                   &typeid(TDPDefaultStringValuesLong)};
    for (int32_t kind = 0; kind < int32_t(kinds.size()); ++kind) {
        // The parameter number is kind + 1, so each of the registered parameters has a number of
        // its own.
        TDefParam* def = manager.RejestrujParametr(kind + 1, QStringLiteral("p"), nullptr, nullptr, kind, QString());
        // A null result ends the test here, since the checks below dereference the pointer.
        ASSERT_NE(def, nullptr) << kind;
        // typeid of a dereferenced pointer gives the exact class of the object, so a base class
        // made in place of a derived one, such as TDPCurrency for TDPCurrencyOnOff, fails.
        EXPECT_EQ(typeid(*def), *kinds[size_t(kind)]) << kind;
        EXPECT_TRUE(def->Visible()) << kind;
        EXPECT_NE(def->Formatter(), nullptr) << kind;
        EXPECT_NE(def->Renderer(), nullptr) << kind;
        EXPECT_NE(def->Editor(), nullptr) << kind;
    }
    // An unknown kind number yields null and registers nothing, which is why the count below stays
    // at 19, one for each entry of the list.
    EXPECT_EQ(manager.RejestrujParametr(99, QStringLiteral("p"), nullptr, nullptr, -1, QString()), nullptr);
    EXPECT_EQ(manager.ParamsList().Count(), 19);
}

TEST_F(ParamKindsTest, DerivedClassesHaveSharedInstancesOfTheirOwn)
{
    TDPCurrencyOnOff onOff(1, QStringLiteral("a"), nullptr, nullptr, QString());
    TDPCurrency plain(2, QStringLiteral("b"), nullptr, nullptr, QString());
    // Comparing exact classes shows that the on/off kind does not pick up the formatter instance
    // of the plain currency kind, even when both exist side by side.
    EXPECT_EQ(typeid(*plain.Formatter()), typeid(TPFCurrency));
    EXPECT_EQ(typeid(*onOff.Formatter()), typeid(TPFCurrencyOnOff));
    EXPECT_EQ(typeid(*plain.Editor()), typeid(TPECurrency));
    TDPStringListValues values(3, QStringLiteral("c"), nullptr, nullptr, QString());
    TDPStringListIndex index(4, QStringLiteral("d"), nullptr, nullptr, QString());
    EXPECT_EQ(typeid(*values.Formatter()), typeid(TPFNoChange));
    EXPECT_EQ(typeid(*index.Formatter()), typeid(TPFStringList));
    // Here the pointers themselves are compared: two unrelated kinds that draw plain text use one
    // and the same renderer object.
    EXPECT_EQ(plain.Renderer(), index.Renderer());
}

struct FormatCase {
    const char* name;
    // A factory instead of a finished object, so that each parameter is created right before its
    // own check and freed after it.
    std::function<std::unique_ptr<TDefParam>()> make;
    QString stored;
    QString shown;
};

// A password as older programs stored it.
QString OlderPassword(const QString& plain)
{
    QString coded;
    // The coded text comes back through the last argument, not as a return value.
    StrCoded::KodujDekodujTekst(plain, true, coded);
    return coded;
}

std::unique_ptr<TDefParam> Kind(int32_t number)
{
    // Meant for kinds that need no further settings; number, caption and the missing owners are
    // the same as in Made, so cases differ only in kind and stored text.
    return CreateParamKind(number, 7, QStringLiteral("Parametr"), nullptr, nullptr, QString());
}

template <typename T> std::unique_ptr<TDefParam> Made(const std::function<void(T&)>& setUp)
{
    // T has to be named by the caller, because it cannot be deduced from a lambda passed as
    // std::function. The settings are applied before the object is handed on as a TDefParam, where
    // the members of T are out of reach.
    auto def = std::make_unique<T>(7, QStringLiteral("Parametr"), nullptr, nullptr, QString());
    setUp(*def);
    return def;
}

TEST_F(ParamKindsTest, DisplayTextsOfTheKinds)
{
    const auto currency = [](uint8_t precision) {
        return Made<TDPCurrency>([precision](TDPCurrency& def) { def.Precision = precision; });
    };
    const auto currencyOnOff = [] {
        // Amount 0 is the off value. A stored 0 therefore shows the given text, while 7,1 is
        // formatted as an ordinary amount and becomes 7,10, although no precision is set here.
        return Made<TDPCurrencyOnOff>(
            [](TDPCurrencyOnOff& def) { def.SetOffValues(Currency(0), QStringLiteral("wyłączone")); });
    };
    const auto integerOnOff = [] {
        // A text that is no number counts as 0 and so as switched off: abc shows the same text as
        // 0. Negative numbers are ordinary values, and -2 is shown as it is.
        return Made<TDPIntegerOnOff>([](TDPIntegerOnOff& def) { def.SetOffValues(0, QStringLiteral("brak limitu")); });
    };
    // NullString covers both an empty stored text and 1899-12-30, which is day 0 of a TDateTime.
    const auto date = [] { return Made<TDPDate>([](TDPDate& def) { def.NullString = QStringLiteral("bez daty"); }); };
    const auto listIndex = [] {
        return Made<TDPStringListIndex>([](TDPStringListIndex& def) {
            def.AddStrings({QStringLiteral("zero"), QStringLiteral("jeden")});
            // Each element of the variant list becomes an entry of its own, behind the two
            // strings: position 2 holds the text 2 and position 3 holds trzy. With four entries, 4
            // is the first index beyond the end and shows nothing, as does -1.
            def.AddVariant({QVariant(2), QVariant(QStringLiteral("trzy"))});
        });
    };
    // Amounts are expected with a decimal comma, so 12.5 is not readable as an amount and falls
    // back to 0,00. For a boolean the stored 1 means yes, while the display text TAK is no stored
    // form and gives NIE. Passwords show one star for each character of the plain text, whether
    // stored coded, encrypted or in clear; hasło1 gives six stars, so characters are counted, not
    // bytes.
    const std::vector<FormatCase> cases{
        {"boolean true", [] { return Kind(0); }, QStringLiteral("1"), QStringLiteral("TAK")},
        {"boolean false", [] { return Kind(0); }, QStringLiteral("0"), QStringLiteral("NIE")},
        {"boolean empty", [] { return Kind(0); }, QString(), QStringLiteral("NIE")},
        {"boolean other", [] { return Kind(0); }, QStringLiteral("TAK"), QStringLiteral("NIE")},
        {"integer", [] { return Kind(1); }, QStringLiteral("-15"), QStringLiteral("-15")},
        {"string", [] { return Kind(4); }, QStringLiteral(" a b "), QStringLiteral(" a b ")},
        {"currency whole", [&] { return currency(2); }, QStringLiteral("12"), QStringLiteral("12,00")},
        {"currency decimals", [&] { return currency(2); }, QStringLiteral("-3,5"), QStringLiteral("-3,50")},
        {"currency empty", [&] { return currency(2); }, QString(), QStringLiteral("0,00")},
        {"currency four", [&] { return currency(4); }, QStringLiteral("1,2345"), QStringLiteral("1,2345")},
        {"currency six", [&] { return currency(6); }, QStringLiteral("1,5"), QStringLiteral("1,500000")},
        {"currency point is no amount", [&] { return currency(2); }, QStringLiteral("12.5"), QStringLiteral("0,00")},
        {"currency off", currencyOnOff, QStringLiteral("0"), QStringLiteral("wyłączone")},
        {"currency on", currencyOnOff, QStringLiteral("7,1"), QStringLiteral("7,10")},
        {"integer off", integerOnOff, QStringLiteral("0"), QStringLiteral("brak limitu")},
        {"integer off unreadable", integerOnOff, QStringLiteral("abc"), QStringLiteral("brak limitu")},
        {"integer on", integerOnOff, QStringLiteral("25"), QStringLiteral("25")},
        {"integer on negative", integerOnOff, QStringLiteral("-2"), QStringLiteral("-2")},
        {"date empty", date, QString(), QStringLiteral("bez daty")},
        {"date day 0", date, QStringLiteral("1899-12-30"), QStringLiteral("bez daty")},
        {"date", date, QStringLiteral("2026-02-28"), QStringLiteral("2026-02-28")},
        // A stored text that is no date is named so, in the window and the alert, instead of raising.
        {"date impossible", date, QStringLiteral("2024-02-31"), QStringLiteral("Niepoprawna data: 2024-02-31")},
        {"date month 13", date, QStringLiteral("2024-13-01"), QStringLiteral("Niepoprawna data: 2024-13-01")},
        {"list index", listIndex, QStringLiteral("1"), QStringLiteral("jeden")},
        {"list index 0", listIndex, QStringLiteral("0"), QStringLiteral("zero")},
        {"list variant", listIndex, QStringLiteral("2"), QStringLiteral("2")},
        {"list none", listIndex, QStringLiteral("-1"), QString()},
        {"list beyond", listIndex, QStringLiteral("4"), QString()},
        {"list values",
         [] {
             // This kind stores the chosen text itself instead of its position, so the formatter
             // passes it through unchanged.
             return Made<TDPStringListValues>([](TDPStringListValues& def) { def.AddString(QStringLiteral("A4")); });
         },
         QStringLiteral("A4"), QStringLiteral("A4")},
        {"password of older programs", [] { return Kind(17); }, OlderPassword(QStringLiteral("abc")),
         QStringLiteral("***")},
        {"password in clear", [] { return Kind(17); }, QStringLiteral("abcd"), QStringLiteral("****")},
        {"password empty", [] { return Kind(17); }, QString(), QString()},
        {"password encrypted", [] { return Kind(17); }, KonfigSekret::Zaszyfruj(QStringLiteral("hasło1")),
         QStringLiteral("******")},
        {"colour", [] { return Kind(12); }, QStringLiteral("255"), QStringLiteral("255")},
    };
    for (const FormatCase& c : cases) {
        const std::unique_ptr<TDefParam> def = c.make();
        // EXPECT lets the remaining cases run after a mismatch, and the case name tells which row
        // of the table failed.
        EXPECT_EQ(Shown(*def, c.stored), c.shown) << c.name;
    }
}

TEST_F(ParamKindsTest, CurrencyFollowsTheDecimalSeparator)
{
    // The separator is set after the fixture is built and before formatting; the amount has to
    // follow the current setting, not one remembered earlier.
    FormatSettings().DecimalSeparator = u'.';
    TDPCurrency def(1, QStringLiteral("Kwota"), nullptr, nullptr, QString());
    EXPECT_EQ(Shown(def, QStringLiteral("12")), QStringLiteral("12.00"));
}

TEST_F(ParamKindsTest, FormatValueOfTheIndexKindSkipsPositionZero)
{
    TDPStringListIndex def(1, QStringLiteral("Lista"), nullptr, nullptr, QString());
    // GetFormatValue differs from Format at position 0: here brak is passed over and the result is
    // empty, whereas Format shows the first entry for a stored 0. The two cannot replace each
    // other. Valid positions are 1 and 2, so 3 is already past the end, and unreadable text gives
    // an empty result too.
    def.AddStrings({QStringLiteral("brak"), QStringLiteral("jeden"), QStringLiteral("dwa")});
    EXPECT_EQ(def.GetFormatValue(QStringLiteral("0")), QString());
    EXPECT_EQ(def.GetFormatValue(QStringLiteral("2")), QStringLiteral("dwa"));
    EXPECT_EQ(def.GetFormatValue(QStringLiteral("3")), QString());
    EXPECT_EQ(def.GetFormatValue(QStringLiteral("-1")), QString());
    EXPECT_EQ(def.GetFormatValue(QStringLiteral("x")), QString());
}

// The list formatter is shared by every list kind: once the kind that prepared it is gone, it formats as
// without a list instead of reading the freed list.
TEST_F(ParamKindsTest, TheSharedListFormatterOutlivesTheKindThatPreparedIt)
{
    auto def = std::make_unique<TDPStringListIndex>(1, QStringLiteral("Lista"), nullptr, nullptr, QString());
    def->AddStrings({QStringLiteral("zero"), QStringLiteral("jeden")});
    // The formatter is not owned by the parameter, so the pointer stays usable after def has been
    // destroyed.
    TParamFormatter* formatter = def->Formatter();
    EXPECT_EQ(Shown(*def, QStringLiteral("1")), QStringLiteral("jeden"));
    def.reset();
    TParamValue value(1);
    value.SetAsString(QStringLiteral("1"));
    // No new preparation happens in between: the index that gave jeden a moment ago must now give
    // an empty text.
    EXPECT_EQ(formatter->getFormat(value).Value(), QString());
}

TEST_F(ParamKindsTest, PresetsStartWithTheEntryForAnyValue)
{
    TDPDefaultStringValues shortKind(1, QStringLiteral("a"), nullptr, nullptr, QString());
    // There are two captions but a single preset, so Niemcy has no partner in the second list.
    shortKind.AddDefaultStrings({QStringLiteral("Polska"), QStringLiteral("Niemcy")}, {QStringLiteral("PL")},
                                QStringLiteral("dowolna"));
    // The entry for any value comes on top of the two captions, which makes three and moves Polska
    // to position 1.
    ASSERT_EQ(shortKind.List().Count(), 3);
    EXPECT_EQ(shortKind.List().Text(0), QStringLiteral("dowolna"));
    // The first entry has no preset at all, which is different from an empty one; Niemcy at
    // position 2 does have a preset, and it is empty.
    EXPECT_FALSE(shortKind.List().Preset(0).has_value());
    EXPECT_EQ(shortKind.List().Preset(1), QStringLiteral("PL"));
    EXPECT_EQ(shortKind.List().Preset(2), QString());
    TDPDefaultStringValuesLong longKind(2, QStringLiteral("b"), nullptr, nullptr, QString());
    longKind.AddDefaultStrings({QStringLiteral("Polska")}, {QStringLiteral("PL")}, QStringLiteral("dowolna"));
    // In the long kind the entry for any value carries an empty text instead of no preset.
    EXPECT_EQ(longKind.List().Preset(0), QString());
    TDPIntegerList numbers(3, QStringLiteral("c"), nullptr, nullptr, QString());
    numbers.AddIntegers({5, -1});
    numbers.AddInteger(10);
    // Numbers become texts in the order they were added, without sorting, and negative ones are
    // kept.
    EXPECT_EQ(numbers.List(), QStringList({QStringLiteral("5"), QStringLiteral("-1"), QStringLiteral("10")}));
}

TEST_F(ParamKindsTest, DataSetFieldListComesFromTheFieldsValueList)
{
    auto fields = std::make_shared<TdefPol>();
    fields->DodajPoleDef(QStringLiteral("RODZAJ"), ftSmallint, 0, false, true, QStringLiteral("Rodzaj"), QString(),
                         QString(), rpDataSet, rwInne, false, false);
    // The value list goes to the field added last, so this call has to follow its own DodajPoleDef
    // directly and come before the next field is added. Keys and captions are paired by position:
    // 1 with Netto, 2 with Brutto.
    fields->SetLastPoleDataSet(QVariantList{1, 2}, QVariantList{QStringLiteral("Netto"), QStringLiteral("Brutto")});
    fields->DodajPoleDef(QStringLiteral("NAZWA"), ftString, 20, false, true, QStringLiteral("Nazwa"), QString(),
                         QString(), rpDataSet, rwInne, false, false);
    fields->SetLastPoleDataSet(QVariantList{QStringLiteral("a")}, QVariantList{QStringLiteral("A")});
    const int32_t table = RegisterDefTabeli(QStringLiteral("PARAMKINDSTEST"), QString(), fields);

    TDPDataSetField numbers(1, QStringLiteral("Rodzaj"), nullptr, nullptr, QString());
    // The field name is given in lower case although it was defined as RODZAJ, so the lookup must
    // ignore case.
    numbers.SetField(table, QStringLiteral("rodzaj"));
    EXPECT_EQ(Shown(numbers, QStringLiteral("2")), QStringLiteral("Brutto"));
    // Key 3 is not in the value list, and an unknown key shows as an empty text rather than as the
    // number.
    EXPECT_EQ(Shown(numbers, QStringLiteral("3")), QString());
    ASSERT_NE(numbers.List(), nullptr);
    EXPECT_EQ(numbers.List()->Id(0), 1);

    TDPDataSetField texts(2, QStringLiteral("Nazwa"), nullptr, nullptr, QString());
    texts.SetField(table, QStringLiteral("NAZWA"));
    // The keys of this field are texts, which cannot serve as the integer ids of the list; its
    // only pair is left out and the list stays empty.
    EXPECT_EQ(Shown(texts, QStringLiteral("0")), QString());
    EXPECT_EQ(texts.List()->Count(), 0);

    TDPDataSetField missing(3, QStringLiteral("Brak"), nullptr, nullptr, QString());
    // SetField accepts a name that the table does not have. The error is raised later, when the
    // parameter is prepared and the field is looked up.
    missing.SetField(table, QStringLiteral("BRAK"));
    EXPECT_THROW(missing.PrepareFormater(), Exception);
}

TEST_F(ParamKindsTest, IntegerLimitsReachTheEditorOnlyWhenGiven)
{
    TKonfigBranch branch(QStringLiteral("Ogólne"), QImage());
    TDPInteger def(1, QStringLiteral("Liczba"), &branch, nullptr, QString());
    def.SetMinValue(3);
    // Copies the parameter's limits and caption into the shared editor.
    def.PrepareEditor();
    auto* editor = TPEInteger::getInstance();
    EXPECT_TRUE(editor->MinValueSet());
    // A limit that was not given must read as not set, or the shared editor would apply a maximum
    // that this parameter never had.
    EXPECT_FALSE(editor->MaxValueSet());
    EXPECT_EQ(editor->MinValue(), 3);
    EXPECT_EQ(editor->EditParamName, QStringLiteral("Liczba"));
    EXPECT_EQ(editor->HelpContext, 10200);
}

// Pixels of a text cell drawn by a renderer on white.
QImage Drawn(TParamRenderer& renderer, const QString& text, bool enable, int width = 120)
{
    QImage image(width, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and InkColumns takes anything that is not white for ink,
    // so the background must be filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    TParamValue value(1);
    value.SetAsString(text);
    renderer.Render(painter, image.rect(), value, enable);
    return image;
}

// The columns holding any pixel that is not white.
std::pair<int, int> InkColumns(const QImage& image)
{
    // A blank image gives the pair (width, -1). Callers need bounds on both sides to notice that:
    // with width 120 a missing text passes "at least 1" but fails "less than 10".
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(ParamKindsTest, StringRendererAlignsAndGreysOut)
{
    TPRString renderer;
    renderer.FormatFlags = DrawTextFormat::Left;
    const auto left = InkColumns(Drawn(renderer, QStringLiteral("TAK"), true));
    // Two pixels of margin; antialiasing may bleed one of them.
    EXPECT_GE(left.first, 1);
    EXPECT_LT(left.first, 10);
    renderer.FormatFlags = DrawTextFormat::Right;
    const auto right = InkColumns(Drawn(renderer, QStringLiteral("TAK"), true));
    // The last column of the cell is 119. Two pixels of margin put the text's end at 117, and 118
    // leaves room for one antialiased pixel.
    EXPECT_LE(right.second, 118);
    EXPECT_GT(right.second, 105);
    renderer.FormatFlags = DrawTextFormat::Centre;
    const auto centre = InkColumns(Drawn(renderer, QStringLiteral("TAK"), true));
    // The middle of the ink is compared with the middle of the 120 pixel cell; the tolerance of 4
    // allows for uneven glyph edges.
    EXPECT_NEAR((centre.first + centre.second) / 2, 60, 4);

    const QImage disabled = Drawn(renderer, QStringLiteral("TAK"), false);
    int darkest = 255;
    for (int x = 0; x < disabled.width(); ++x)
        for (int y = 0; y < disabled.height(); ++y)
            darkest = std::min(darkest, qGray(disabled.pixel(x, y)));
    // Greyed text may be no darker than light grey 0xC0, which is 192, less 2 for rounding. The
    // check below 255 proves that something was drawn at all, since a blank cell would pass the
    // first one.
    EXPECT_GE(darkest, 0xC0 - 2);
    EXPECT_LT(darkest, 255);
}

TEST_F(ParamKindsTest, ColourRendererFillsTheCellAndWritesItsCaption)
{
    TDPColor def(1, QStringLiteral("Kolor"), nullptr, nullptr, QString());
    def.Text = QStringLiteral("Próbka");
    // Hands the caption of this parameter over to the shared renderer, which is why the text is
    // then read from the instance.
    def.PrepareRenderer();
    auto* renderer = TPRColor::getInstance();
    EXPECT_EQ(renderer->Text, QStringLiteral("Próbka"));
    // 0x0000FF is red in a Windows colour.
    const QImage red = Drawn(*renderer, QStringLiteral("255"), true);
    // Row 1 lies above the caption, so the pixel shows the plain fill; the corner at (0, 0)
    // belongs to the black frame.
    EXPECT_EQ(red.pixel(60, 1), qRgb(255, 0, 0));
    EXPECT_EQ(red.pixel(0, 0), qRgb(0, 0, 0));
    // Without the caption the centre of the cell is free, and its pixel can be compared with the
    // fill colour.
    renderer->Text.clear();
    // 65793 is 0x010101, so the product is 0xC8C8C8 and each channel is 200.
    const QImage grey = Drawn(*renderer, QString::number(200 * 65793), true);
    EXPECT_EQ(grey.pixel(60, 10), qRgb(200, 200, 200));
}

TEST_F(ParamKindsTest, BooleanIconRendererDrawsTickOrCross)
{
    TPRBooleanIcon renderer;
    // The renderer gets the display text TAK or NIE that the formatter produces, not the stored 1
    // or 0.
    const QImage tick = Drawn(renderer, QStringLiteral("TAK"), true, 40);
    const QImage cross = Drawn(renderer, QStringLiteral("NIE"), true, 40);
    const QImage greyTick = Drawn(renderer, QStringLiteral("TAK"), false, 40);
    EXPECT_NE(tick, cross);
    EXPECT_NE(tick, greyTick);
    const auto columns = InkColumns(tick);
    // The tick has to sit in the middle of the cell 40 pixels wide: columns 12 to 28 lie evenly
    // around column 20.
    EXPECT_GE(columns.first, 12);
    EXPECT_LE(columns.second, 28);
}

class ParamKindsDbTest : public ParamKindsTest {
protected:
    void SetUp() override
    {
        // The rows go in as 5, 3, 0, neither in the order of their ids nor in that of their texts,
        // so a test that compares whole lists can tell how the entries were sorted.
        Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (5, 'Pięć');\n"
                                            "INSERT INTO KONFFIRMY VALUES (3, 'Trzy');\n"
                                            "INSERT INTO KONFFIRMY VALUES (0, 'Brak');"));
    }
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
};

TEST_F(ParamKindsDbTest, TableDictionaryListAddsItsBlankItemBeforeRealRows)
{
    TDPTableDictionaryList def(1, QStringLiteral("Słownik"), nullptr, nullptr, QString());
    // The condition keeps out the row with id 0, so that id is free for the blank item: a stored 0
    // shows <brak> and not the row's own text Brak. Id 4 exists nowhere and shows nothing.
    def.SetDictionary(QStringLiteral("KONFFIRMY"), QStringLiteral("NUMERPARAM"), QStringLiteral("WARTOSC"),
                      QStringLiteral("NUMERPARAM > 0"), true, QStringLiteral("<brak>"));
    EXPECT_EQ(Shown(def, QStringLiteral("3")), QStringLiteral("Trzy"));
    EXPECT_EQ(Shown(def, QStringLiteral("0")), QStringLiteral("<brak>"));
    EXPECT_EQ(Shown(def, QStringLiteral("4")), QString());
    ASSERT_NE(def.List(), nullptr);
    EXPECT_EQ(def.List()->Texts(),
              QStringList({QStringLiteral("<brak>"), QStringLiteral("Pięć"), QStringLiteral("Trzy")}));
    // Read again at every preparation.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (9, 'Dziewięć');"));
    EXPECT_EQ(Shown(def, QStringLiteral("9")), QStringLiteral("Dziewięć"));
}

TEST_F(ParamKindsDbTest, TableDictionaryListWhoseFirstRowHasIdZeroGetsNoBlankItem)
{
    TDPTableDictionaryList def(1, QStringLiteral("Słownik"), nullptr, nullptr, QString());
    // Without a condition the row with id 0 is read as well, and its text puts it first. The blank
    // item is asked for but not added, or the list would hold id 0 twice. The expected order Brak,
    // Pięć, Trzy follows the texts, as the ids run 0, 5, 3.
    def.SetDictionary(QStringLiteral("KONFFIRMY"), QStringLiteral("NUMERPARAM"), QStringLiteral("WARTOSC"), QString(),
                      true, QStringLiteral("<brak>"));
    def.PrepareFormater();
    EXPECT_EQ(def.List()->Texts(),
              QStringList({QStringLiteral("Brak"), QStringLiteral("Pięć"), QStringLiteral("Trzy")}));
}

TEST_F(ParamKindsDbTest, FailingDictionaryQueryLeavesTheListEmpty)
{
    TDPTableDictionaryList def(1, QStringLiteral("Słownik"), nullptr, nullptr, QString());
    def.SetDictionary(QStringLiteral("NIEMA"), QStringLiteral("ID"), QStringLiteral("NAZWA"), QString(), false,
                      QString());
    // The error of the query for a table that does not exist reaches the caller; the list must
    // still be there afterwards, empty and not null.
    EXPECT_ANY_THROW(def.PrepareFormater());
    ASSERT_NE(def.List(), nullptr);
    EXPECT_EQ(def.List()->Count(), 0);
}

// Without the subsystem's windows an editor cannot open; it says so and leaves the value alone.
TEST(ParamEditorsWithoutWindowsTest, EditingRaisesAnError)
{
    TDefParamList lists;
    TParamValue value(1);
    value.SetAsString(QStringLiteral("bez zmian"));
    // Held as base pointers, so that the same call is tried on each of these editor classes.
    TParamEditor* editors[] = {TPEBoolean::getInstance(), TPEInteger::getInstance(), TPEString::getInstance(),
                               TPEDate::getInstance(), TPEStringPassword::getInstance()};
    for (TParamEditor* editor : editors) {
        // Adds the editor's class to a failure message, since the checks are the same for all
        // turns of the loop.
        SCOPED_TRACE(typeid(*editor).name());
        EXPECT_THROW(editor->EditParam(value), Exception);
        EXPECT_EQ(value.Value(), QStringLiteral("bez zmian"));
    }
}

} // namespace
