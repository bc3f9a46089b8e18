/*
 * Tests the three layers under a record, from the bottom up. The ImpExp functions convert single
 * values to and from the text of the file, and most of them throw EConvertError on text they
 * cannot read. TImpExpPole is one field: a value set through one view can be read through another,
 * by way of its text and the separators given at construction, and the view and the required flag
 * decide whether bad text throws or falls back. TImpExpListaPol finds fields by name, index or
 * position.
 */
#include "exchange/impexp/ImpExpPole.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Varies just the separators that amounts depend on; the line break mark "^", the tab between
// columns and the empty Baza stay the same in all tests.
TImpExpRekUstawPola Ustawienia(const QString& dziesietny, const QString& tysieczny)
{
    return TImpExpRekUstawPola{dziesietny, tysieczny, QStringLiteral("^"), QStringLiteral("\t"), QString()};
}

TDateTime Chwila(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return TDateTime(TDateTime::EncodeDate(year, month, day).Value() +
                     TDateTime::EncodeTime(hour, minute, second, 0).Value());
}

struct TAmountCase {
    const char* text;
    const char* decimal;
    const char* thousand;
    double expected;
};

TEST(ImpExpConversionsTest, AmountsReadWithTheFileSeparatorsWhateverTheProcessSettings)
{
    TFormatSettingsGuard guard;
    // Most cases below use other separators than this one, so a conversion that looked at the
    // process settings would fail on "1234.5".
    FormatSettings().DecimalSeparator = u',';
    // The thousand separator is taken out first and the decimal one is then read: "1.234,5"
    // becomes 1234.5. Blanks around the number do no harm.
    const TAmountCase cases[] = {
        {"1.234,5", ",", ".", 1234.5}, {"1 234,50", ",", " ", 1234.5}, {"1234.5", ".", "", 1234.5},
        {"-12,7", ",", "", -12.7},     {"0", ".", "", 0.0},             {" 7.25 ", ".", ",", 7.25},
    };
    for (const TAmountCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImpExp::StrToCurrImpExp(QString::fromUtf8(c.text), QString::fromUtf8(c.decimal),
                                          QString::fromUtf8(c.thousand)),
                  Currency::FromDouble(c.expected));
    }
    // A point is not accepted when the file's decimal separator is a comma, and an empty text is
    // an error here, not zero.
    const char* bad[][3] = {{"abc", ".", ""}, {"1.5", ",", ""}, {"", ".", ""}, {"1,2,3", ",", ""}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b[0]);
        EXPECT_THROW(ImpExp::StrToCurrImpExp(QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])),
                     EConvertError);
    }
    try {
        ImpExp::StrToCurrImpExp(QStringLiteral("x,1"), QStringLiteral(","), QString());
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message shows "x.1" for the input "x,1": it quotes the text after the decimal
        // separator was replaced.
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd przetworzenia ciągu:\r\nx.1\r\nna kwote!"));
    }
}

TEST(ImpExpConversionsTest, AmountsWriteWithoutThousandSeparators)
{
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u'.';
    // The thousand separator is passed in but not written, so 1234.5 becomes "1234,5" and not
    // "1.234,5".
    EXPECT_EQ(ImpExp::CurrToStrImpExp(QStringLiteral(","), QStringLiteral("."), Currency::FromDouble(1234.5)),
              QStringLiteral("1234,5"));
    // The smallest step an amount can hold must keep all its decimals and its sign.
    EXPECT_EQ(ImpExp::CurrToStrImpExp(QStringLiteral("."), QString(), Currency::FromDouble(-0.0001)),
              QStringLiteral("-0.0001"));
    EXPECT_EQ(ImpExp::CurrToStrImpExp(QStringLiteral(","), QString(), Currency(3)), QStringLiteral("3"));
}

TEST(ImpExpConversionsTest, DatesHaveFixedPlacesAndNoSeconds)
{
    struct {
        const char* text;
        // An empty text and "0" both mean no date. Otherwise the parts are taken from fixed
        // places, so the characters between them are free: "2024/03/05" and "2024.03.05 14:30"
        // both read.
        TDateTime expected;
    } const cases[] = {
        {"", TDateTime()},
        {"0", TDateTime()},
        {"2024-03-05", Chwila(2024, 3, 5)},
        {"2024/03/05", Chwila(2024, 3, 5)},
        {"2024-03-05-14-30", Chwila(2024, 3, 5, 14, 30)},
        {"2024.03.05 14:30", Chwila(2024, 3, 5, 14, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ImpExp::StrToDateImpExp(QString::fromUtf8(c.text)).Value(), c.expected.Value());
    }
    // Besides impossible days and hours, these break the fixed places: "2024-3-5" lacks the
    // leading zeros, "2024-03-05-14" has hours without minutes, and "00" is not the single "0"
    // that stands for no date.
    for (const char* bad : {"05-03-2024", "2024-13-05", "2024-02-30", "2024-03-05-25-00", "abcd-ef-gh", "abc",
                            "2024-3-5", "2024-03-05-14", "2024-03-05-1x-30", "00"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ImpExp::StrToDateImpExp(QString::fromUtf8(bad)), EConvertError);
    }
    // The 45 seconds are dropped, not rounded up to the next minute.
    EXPECT_EQ(ImpExp::DateToStrImpExp(Chwila(2024, 3, 5, 14, 30, 45)), QStringLiteral("2024-03-05-14-30"));
    EXPECT_EQ(ImpExp::DateToStrImpExp(Chwila(2024, 3, 5)), QStringLiteral("2024-03-05"));
    // The function gives an empty text for no date; it is the field's setter that may write "0"
    // instead.
    EXPECT_EQ(ImpExp::DateToStrImpExp(TDateTime()), QString());
}

TEST(ImpExpConversionsTest, BooleansMemosAndInt64)
{
    for (const char* yes : {"t", "T", "<tak>", "<TAK>", "1"})
        EXPECT_TRUE(ImpExp::StrToBoolImpExp(QString::fromUtf8(yes))) << yes;
    // Anything but "t", "<tak>" and "1", in either letter case, is false without an error, even
    // "TAK" without its brackets.
    for (const char* no : {"TAK", "Y", "01", "", "N"})
        EXPECT_FALSE(ImpExp::StrToBoolImpExp(QString::fromUtf8(no))) << no;
    EXPECT_EQ(ImpExp::BoolToStrImpExp(true), QStringLiteral("T"));
    EXPECT_EQ(ImpExp::BoolToStrImpExp(false), QStringLiteral("N"));

    EXPECT_EQ(ImpExp::TextToMemoImpExp(QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("^")), QStringLiteral("a^b^c^d"));
    EXPECT_EQ(ImpExp::MemoToTextImpExp(QStringLiteral("a^b"), QStringLiteral("^")), QStringLiteral("a\r\nb"));
    // Without a mark there is nothing to search for, and the text stays as it is.
    EXPECT_EQ(ImpExp::MemoToTextImpExp(QStringLiteral("a^b"), QString()), QStringLiteral("a^b"));

    // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(ImpExp::StrToInt64ImpExp(QStringLiteral("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(ImpExp::Int64ToStrImpExp(9000000000LL), QStringLiteral("9000000000"));
    try {
        ImpExp::StrToInt64ImpExp(QStringLiteral("12a"));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd przetworzenia ciągu \r\n12a\r\n na liczbę!"));
    }
}

TEST(ImpExpPoleTest, IntegerAndAmountViewsNeverFail)
{
    TImpExpPole pole(Ustawienia(QStringLiteral("."), QString()));
    // Fractions are cut toward zero, so "-12.7" gives -12 and not -13. "3000000000" is above the
    // 32-bit limit of 2147483647 and gives 0, as unreadable text does.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"12.7", 12}, {"-12.7", -12}, {"3000000000", 0}, {"abc", 0}, {"42", 42}, {"", 0}};
    for (const auto& c : cases) {
        pole.SetAsString(QString::fromUtf8(c.text));
        EXPECT_EQ(pole.AsInteger(), c.expected) << c.text;
    }
    pole.SetAsString(QStringLiteral("abc"));
    EXPECT_EQ(pole.AsCurrency(), Currency());
    // The 64-bit view is the strict one: the same "abc" that reads as amount 0 throws here.
    EXPECT_THROW(pole.AsInt64(), EConvertError);

    TImpExpPole polski(Ustawienia(QStringLiteral(","), QStringLiteral(".")));
    polski.SetAsString(QStringLiteral("1.234,5"));
    EXPECT_EQ(polski.AsCurrency(), Currency::FromDouble(1234.5));
    // The integer view honours the field's separators as well: "1.234,5" is 1234 and not 1.
    EXPECT_EQ(polski.AsInteger(), 1234);
    polski.SetAsCurrency(Currency::FromDouble(1234.5));
    EXPECT_EQ(polski.AsString(), QStringLiteral("1234,5"));
}

TEST(ImpExpPoleTest, TextViewsTurnLineBreaks)
{
    TImpExpPole pole(Ustawienia(QStringLiteral("."), QString()));
    // A lone CR or LF is a line break too: none reaches the file's line.
    pole.SetAsString(QStringLiteral("a\r\nb\rc\nd"));
    EXPECT_EQ(pole.AsString(), QStringLiteral("a b c d"));
    pole.SetAsMemo(QStringLiteral("one\r\ntwo\rthree\nfour"));
    EXPECT_EQ(pole.AsString(), QStringLiteral("one^two^three^four"));
    // The mark stands for any of the three kinds of break, so they all come back as CR LF.
    EXPECT_EQ(pole.AsMemo(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

TEST(ImpExpPoleTest, DateViewFailsOnlyWhenRequired)
{
    TImpExpPole pole(Ustawienia(QStringLiteral("."), QString()));
    pole.SetAsString(QStringLiteral("05-03-2024"));
    // Not required and without a default, an unreadable date reads as 0. With a default set, as in
    // the next step, the default is read instead. LastError stays empty in both cases.
    EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), 0.0);
    pole.SetwartDomyslna(QStringLiteral("2020-01-02"));
    EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), Chwila(2020, 1, 2).Value());
    EXPECT_TRUE(pole.LastError().isEmpty());

    // From here on the default no longer helps: the same text throws although "2020-01-02" is
    // still set.
    pole.SetPoleWymagane(true);
    const QString message = QStringLiteral("Błąd przetworzenia ciągu: \r\n05-03-2024\r\n na datę!");
    try {
        pole.AsDateTime();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(pole.LastError(), message);

    // Setting an empty date writes the default text; after the default is cleared, it writes "0".
    // A required field can read that "0" back, whereas a text such as "abc" would throw.
    pole.SetAsDateTime(TDateTime());
    EXPECT_EQ(pole.AsString(), QStringLiteral("2020-01-02"));
    pole.SetwartDomyslna(QString());
    pole.SetAsDateTime(TDateTime());
    EXPECT_EQ(pole.AsString(), QStringLiteral("0"));
    pole.SetAsDateTime(Chwila(2024, 3, 5, 14, 30, 45));
    EXPECT_EQ(pole.AsString(), QStringLiteral("2024-03-05-14-30"));
    EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), Chwila(2024, 3, 5, 14, 30).Value());
}

TEST(ImpExpPoleTest, DatesOfTheFirstThousandYearsAreWrittenWithFourDigitsAndReadBack)
{
    const struct {
        TDateTime Wartosc;
        // Days before 1899-12-30 have negative numbers, and their time fraction counts away from
        // zero. ComposeDateTime allows for that, while the plain sum in Chwila would give another
        // time.
        const char* Tekst;
    } przypadki[] = {
        {ComposeDateTime(Chwila(999, 12, 31), TDateTime::EncodeTime(23, 59, 0, 0)), "0999-12-31-23-59"},
        {Chwila(1, 1, 1), "0001-01-01"},
        {ComposeDateTime(Chwila(80, 7, 4), TDateTime::EncodeTime(0, 5, 0, 0)), "0080-07-04-00-05"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Tekst);
        // An unreadable text throws in a required field but silently reads as 0 in the other, so
        // both have to return the value that was set.
        for (const bool wymagane : {false, true}) {
            TImpExpPole pole(Ustawienia(QStringLiteral("."), QString()));
            pole.SetPoleWymagane(wymagane);
            pole.SetAsDateTime(p.Wartosc);
            EXPECT_EQ(pole.AsString(), QString::fromUtf8(p.Tekst));
            EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), p.Wartosc.Value());
        }
    }
}

TEST(ImpExpPoleTest, UnreadableDatesFailWhenRequiredAndElseTakeTheDefault)
{
    for (const char* text : {"05-03-2024", "abc", "2024-3-5"}) {
        SCOPED_TRACE(text);
        // A new field for each text, so that LastError cannot come from the round before.
        TImpExpPole pole(Ustawienia(QStringLiteral("."), QString()));
        pole.SetAsString(QString::fromUtf8(text));
        pole.SetwartDomyslna(QStringLiteral("2020-01-02"));
        EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), Chwila(2020, 1, 2).Value());
        pole.SetwartDomyslna(QString());
        EXPECT_DOUBLE_EQ(pole.AsDateTime().Value(), 0.0);

        pole.SetPoleWymagane(true);
        const QString message =
            QStringLiteral("Błąd przetworzenia ciągu: \r\n") + QString::fromUtf8(text) + QStringLiteral("\r\n na datę!");
        try {
            pole.AsDateTime();
            // Unlike FAIL, this does not return, so the LastError check and the remaining texts
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(pole.LastError(), message);
    }
}

TEST(ImpExpListaPolTest, LookupsFindTheFirstFieldIgnoringCase)
{
    const TImpExpRekUstawPola ustawienia = Ustawienia(QStringLiteral("."), QString());
    TImpExpListaPol lista;
    const struct {
        const char* name;
        int32_t position;
        int32_t section;
    } fields[] = {{"Wersja", 1, 3}, {"Kwota", 2, 1}, {"kwota", 5, 1}, {"Opcja", 9, 2}, {"Nazwa", 3, 1}};
    // Two names differ just in letter case, and the header entry and the option have positions
    // that must not be mistaken for columns of the line.
    for (const auto& f : fields) {
        auto* pole = new TImpExpPole(ustawienia);
        pole->SetNazwa(QString::fromUtf8(f.name));
        pole->SetPozycja(f.position);
        pole->SetSekcja(f.section);
        lista.Add(pole);
    }
    EXPECT_TRUE(lista.JestPole(QStringLiteral("KWOTA")));
    EXPECT_EQ(lista.IndexPola(QStringLiteral("KWOTA")), 1);
    EXPECT_EQ(lista.PolePoNazwie(QStringLiteral("kwota"))->Pozycja(), 2);
    EXPECT_EQ(lista.PozycjaPolawPliku(QStringLiteral("Nazwa")), 3);
    // The largest position is 9, but it belongs to an option; among the data fields it is 5.
    EXPECT_EQ(lista.MaxPozycja(), 5);
    // Position 1 is held by the header entry alone, so no data field is found and the result is
    // null instead of an exception.
    EXPECT_EQ(lista.PolePoPozycji(1), nullptr);
    EXPECT_EQ(lista.PolePoPozycji(3)->Nazwa(), QStringLiteral("Nazwa"));
    EXPECT_EQ(lista.PolePoIndex(4)->Nazwa(), QStringLiteral("Nazwa"));
    // Five fields have the indexes 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW(lista.PolePoIndex(5), EListError);
    EXPECT_FALSE(lista.JestPole(QStringLiteral("Brak")));
    try {
        lista.PolePoNazwie(QStringLiteral("Brak"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola: Brak"));
    }
}

} // namespace
