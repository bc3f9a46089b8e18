/*
 * Checks how a component of the card turns the text it is given into a Currency amount, and how it
 * shows that amount as a time or a date. The typ field picks the reading at the moment SetWartosc
 * is called: 1 is a number, 2 a date and 4 a time, so typ has to be set first. The text is kept as
 * typed, except that a written date is replaced by its day number. DajCzas and DajDate go the
 * other way, and DajDate may also rewrite the text and the amount. The last tests cover summing
 * cost items and copying a definition.
 */
#include "system/shared/KartaPRSkladnik.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Expected amounts are built from decimal text, so a value such as 0.3333 is exact and has not
// passed through a binary floating-point number.
Currency C(const char* text)
{
    return Currency::FromDecimalText(QString::fromLatin1(text));
}

// The day number counts whole days from 1899-12-30, so 2024-05-31 is 45443.
const int32_t Dzien20240531 = static_cast<int32_t>(TDateTime::EncodeDate(2024, 5, 31).Value());

TEST(KartaPRSkladnikTest, ATimeIsHeldAsDecimalHoursOfTheHourCountEdit)
{
    struct TPrzypadek {
        const char* tekst;
        const char* liczba;
        const char* czas;
    };
    // Minutes become a fraction of an hour with four decimals: 0:20 is 0.3333, and 0.3333 * 60
    // rounds back to 20. A single minute digit counts as tens, so 7:3 is 7:30. Minutes stop at 59,
    // so 25:70 is 25:59 and 7,99999 is 7:59. A missing hour counts as 0. Unreadable text gives 0,
    // and so do hours above 2147483647, the largest 32-bit value.
    for (const TPrzypadek& c : {TPrzypadek{"7:30", "7.5", "07:30"}, TPrzypadek{"0:20", "0.3333", "00:20"},
                                TPrzypadek{"0:40", "0.6667", "00:40"}, TPrzypadek{"-1:30", "-1.5", "-01:30"},
                                TPrzypadek{"1,5", "1.5", "01:30"}, TPrzypadek{"1.25", "1.25", "01:15"},
                                TPrzypadek{"0,1", "0.1", "00:06"}, TPrzypadek{"30", "30", "30:00"},
                                TPrzypadek{"123:45", "123.75", "123:45"}, TPrzypadek{"25:70", "25.9833", "25:59"},
                                TPrzypadek{"7:3", "7.5", "07:30"}, TPrzypadek{"ab", "0", "00:00"},
                                TPrzypadek{"7:x", "0", "00:00"}, TPrzypadek{"", "0", "00:00"},
                                TPrzypadek{"-2:30", "-2.5", "-02:30"}, TPrzypadek{"125", "125", "125:00"},
                                TPrzypadek{"7.25", "7.25", "07:15"}, TPrzypadek{"abc", "0", "00:00"},
                                TPrzypadek{" 7:30", "7.5", "07:30"}, TPrzypadek{":45", "0.75", "00:45"},
                                TPrzypadek{"7,99999", "7.9833", "07:59"}, TPrzypadek{"1:2:3", "0", "00:00"},
                                TPrzypadek{"-", "0", "00:00"}, TPrzypadek{"2147483647", "2147483647", "2147483647:00"},
                                TPrzypadek{"2147483648:00", "0", "00:00"}}) {
        TKartaPR_skladnik s;
        s.typ = 4;
        // The amount starts at 5 so that the cases expecting 0 show that unreadable text clears
        // the earlier amount and does not leave it standing.
        s.SetWartoscCurr(5);
        s.SetWartosc(QString::fromLatin1(c.tekst));
        EXPECT_EQ(s.Wartosc(), QString::fromLatin1(c.tekst));
        EXPECT_EQ(s.WartoscCurr(), C(c.liczba)) << c.tekst;
        EXPECT_EQ(s.DajCzas(), QString::fromLatin1(c.czas)) << c.tekst;
    }
}

// Only what the hour-count edit reads is a time: a sign or a hex prefix inside is no number, and a sign
// before the minutes no longer takes them off the hours.
TEST(KartaPRSkladnikTest, ATimeWithASignInsideOrAHexNumberIsNoTime)
{
    // A leading plus is refused as well, although a leading minus is accepted, as -1:30 shows in
    // the test above.
    for (const char* tekst : {"2:-5", "2,-5", "+7:30", "7:+30", "$A", "0x1A:00"}) {
        TKartaPR_skladnik s;
        s.typ = 4;
        s.SetWartoscCurr(5);
        s.SetWartosc(QString::fromLatin1(tekst));
        EXPECT_EQ(s.WartoscCurr(), Currency()) << tekst;
        EXPECT_EQ(s.DajCzas(), QStringLiteral("00:00")) << tekst;
    }
}

TEST(KartaPRSkladnikTest, ANumberOfHoursIsShownRoundedToMinutes)
{
    struct TPrzypadek {
        Currency liczba;
        const char* czas;
    };
    // Minutes are rounded half to even and stay within the hour. 1.9999 has 59.994 minutes, which
    // would round to 60 but is held at 59. 0.025 is 1.5 minutes and gives 2, while 0.075 is 4.5
    // minutes and gives 4. Hours too large for 32 bits, such as five billion or the ends of the
    // Currency range, give 0:00 with a single zero, unlike the 00:00 of a real zero.
    for (const TPrzypadek& c : {TPrzypadek{C("1.9999"), "01:59"}, TPrzypadek{C("0.025"), "00:02"},
                                TPrzypadek{C("0.075"), "00:04"}, TPrzypadek{C("-2.5"), "-02:30"},
                                TPrzypadek{Currency(int64_t(5000000000)), "0:00"},
                                TPrzypadek{Currency::FromRaw(std::numeric_limits<int64_t>::min()), "0:00"},
                                TPrzypadek{Currency::FromRaw(std::numeric_limits<int64_t>::max()), "0:00"}}) {
        TKartaPR_skladnik s;
        // Neither a text nor a typ is set here: DajCzas works from the amount alone.
        s.SetWartoscCurr(c.liczba);
        EXPECT_EQ(s.DajCzas(), QString::fromLatin1(c.czas)) << c.liczba.ToDecimalText().toStdString();
    }
}

TEST(KartaPRSkladnikTest, TheTextIsReadByTheValueType)
{
    // A no-break space is accepted as the thousands separator inside a number.
    const QString nbsp(QChar(0x00A0));
    struct TPrzypadek {
        int32_t typ;
        QString tekst;
        Currency liczba;
    };
    // An expected 7 means that the amount set beforehand was left alone. Types 1 and 2 do this for
    // text they cannot read, and type 3 does it even for 12. Type 0 sets 0 whatever the text is,
    // and an empty text gives 0 under types 1 and 2. Type 2 also takes a plain number as the day
    // number.
    for (const TPrzypadek& c :
         {TPrzypadek{1, "", 0}, TPrzypadek{1, "1" + nbsp + "234,50", C("1234.5")}, TPrzypadek{1, "12.5", C("12.5")},
          TPrzypadek{1, " -3,25 ", C("-3.25")}, TPrzypadek{1, "abc", 7}, TPrzypadek{0, "abc", 0},
          TPrzypadek{0, "12", 0}, TPrzypadek{3, "12", 7}, TPrzypadek{2, "", 0}, TPrzypadek{2, "45443", 45443},
          TPrzypadek{2, "1.5", C("1.5")}, TPrzypadek{2, "-5", -5}, TPrzypadek{2, "x", 7}}) {
        TKartaPR_skladnik s;
        s.SetWartoscCurr(7);
        s.typ = c.typ;
        s.SetWartosc(c.tekst);
        EXPECT_EQ(s.Wartosc(), c.tekst);
        EXPECT_EQ(s.WartoscCurr(), c.liczba) << c.typ << " " << c.tekst.toStdString();
        // This looks at the text and not at the amount, so abc counts as a value although no
        // number came out of it.
        EXPECT_EQ(s.JestWartosc(), !c.tekst.isEmpty());
    }
}

TEST(KartaPRSkladnikTest, AWrittenDateBecomesItsDayNumber)
{
    struct TPrzypadek {
        const char* tekst;
        int32_t dzien;
    };
    // Dots and dashes may be mixed as separators. A text that looks like a date but is not one,
    // such as 2024-13-45, becomes day 0 and its text becomes "0", unlike the plain x of the test
    // above, which leaves the amount alone.
    for (const TPrzypadek& c : {TPrzypadek{"2024-05-31", Dzien20240531}, TPrzypadek{"2024.05.31", Dzien20240531},
                                TPrzypadek{"2024.05-31", Dzien20240531}, TPrzypadek{"2024-13-45", 0},
                                TPrzypadek{"31.05.xx", 0}}) {
        TKartaPR_skladnik s;
        s.typ = 2;
        s.SetWartosc(QString::fromLatin1(c.tekst));
        EXPECT_EQ(s.Wartosc(), QString::number(c.dzien)) << c.tekst;
        EXPECT_EQ(s.WartoscCurr(), c.dzien) << c.tekst;
    }
}

TEST(KartaPRSkladnikTest, TheDateFollowsTheShortDateFormat)
{
    // The format settings are shared by the whole process. The guard has to exist before they are
    // changed, so that it can put the earlier ones back for later tests.
    const TFormatSettingsGuard guard;
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings().DateSeparator = u'-';
    TKartaPR_skladnik s;
    s.typ = 2;
    // Dots are accepted on input although the separator is a dash. On output each slash of the
    // format stands for DateSeparator, which gives 31-05-2024.
    s.SetWartosc(QStringLiteral("31.05.2024"));
    EXPECT_EQ(s.WartoscCurr(), Dzien20240531);
    EXPECT_EQ(s.DajDate(), QStringLiteral("31-05-2024"));
}

TEST(KartaPRSkladnikTest, DajDateShowsTheDateAndKeepsItsDayNumber)
{
    struct TPrzypadek {
        int32_t typ;
        const char* tekst;
        Currency liczba;
        const char* data;
        const char* tekstPo;
        Currency liczbaPo;
    };
    // The array owns the characters that dzien points to, so it has to live until the loop ends.
    const QByteArray dzienTekst = QByteArray::number(Dzien20240531);
    const char* dzien = dzienTekst.constData();
    // With an empty text the date comes from the amount, and the text becomes its day number; if
    // the amount is 0 too, nothing is shown. A written date is turned into its day number in the
    // text, but the amount keeps its 0 or 5. A text that is already a day number also sets the
    // amount. Text that cannot be read, here also 2024.05.31, becomes day 0, shown as 1899-12-30.
    for (const TPrzypadek& c :
         {TPrzypadek{3, "", 0, "", "", 0}, TPrzypadek{3, "", Dzien20240531, "2024-05-31", dzien, Dzien20240531},
          TPrzypadek{3, "2024.05-31", 0, "2024-05-31", dzien, 0},
          TPrzypadek{3, "2024.05-31", 5, "2024-05-31", dzien, 5},
          TPrzypadek{3, "2024.05.31", 0, "1899-12-30", "0", 0},
          TPrzypadek{3, dzien, 0, "2024-05-31", dzien, Dzien20240531},
          TPrzypadek{3, "abc", 0, "1899-12-30", "0", 0}, TPrzypadek{3, "2024-13.45", 0, "1899-12-30", "0", 0},
          TPrzypadek{2, dzien, Dzien20240531, "2024-05-31", dzien, Dzien20240531}}) {
        TKartaPR_skladnik s;
        // Type 3 keeps SetWartosc from reading the text, so text and amount can be set apart from
        // each other. The type under test is put in afterwards.
        s.typ = 3;
        s.SetWartoscCurr(c.liczba);
        s.SetWartosc(QString::fromLatin1(c.tekst));
        s.typ = c.typ;
        EXPECT_EQ(s.DajDate(), QString::fromLatin1(c.data)) << c.tekst;
        EXPECT_EQ(s.Wartosc(), QString::fromLatin1(c.tekstPo)) << c.tekst;
        EXPECT_EQ(s.WartoscCurr(), c.liczbaPo) << c.tekst;
    }
}

TEST(KartaPRSkladnikTest, ASplitComponentSumsTheTextsOfItsCostItems)
{
    TKartaPR_skladnik s, k1, k2, k3;
    // The items keep type 0, so their own amounts stay 0. The total can therefore come only from
    // their texts: 1000,50 plus nothing for abc plus 2,25 is 1002,75.
    k1.SetWartosc(QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("000,50"));
    k2.SetWartosc(QStringLiteral("abc"));
    k3.SetWartosc(QStringLiteral("2,25"));
    QList<TKartaPR_skladnik::TPozycjaKosztow> lista{{"501", &k1}, {"502", &k2}, {"503", &k3}};
    s.typ = 1;
    s.SetWartosc(QStringLiteral("9"));
    // Nothing is summed until the split flag is set and a list is attached. Until then the typed 9
    // stays, as the first two calls show.
    s.PodsumujKoszty();
    EXPECT_EQ(s.Wartosc(), QStringLiteral("9"));
    s.SetRozdzielacNaKoszty(true);
    s.PodsumujKoszty();
    EXPECT_EQ(s.Wartosc(), QStringLiteral("9"));
    s.ListaKosztow = &lista;
    s.PodsumujKoszty();
    EXPECT_EQ(s.Wartosc(), QStringLiteral("1002,75"));
    EXPECT_EQ(s.WartoscCurr(), C("1002.75"));
    // A split component gets its value from the items, so it is neither typed in nor offered the
    // check box.
    EXPECT_FALSE(s.JestCheckBoxLiczyc());
    EXPECT_FALSE(s.Wpisywany());
}

TEST(KartaPRSkladnikTest, CopyingTakesTheDefinitionButNotTheValue)
{
    TKartaPR_skladnik wzor, s;
    wzor.Kod = "NADG";
    wzor.wzor = "A";
    wzor.wzorP = "B";
    wzor.WzorPlik = "C";
    // PrzepiszDzien is set here as well, so that its false value in the copy shows it was left out
    // on purpose and not merely unset in the source.
    wzor.Liczyc = wzor.Wymuszony = wzor.Przepisywac = wzor.NieLicz = wzor.PrzepiszDzien = true;
    wzor.Nazwa = "Nadgodziny";
    wzor.IdKartaPR_Skladnik = 12;
    wzor.typ = 4;
    wzor.SetWartosc("7:30");
    s.PrzepiszZ(wzor);
    EXPECT_EQ(QStringList({s.Kod, s.wzor, s.wzorP, s.WzorPlik, s.Nazwa}),
              QStringList({"NADG", "A", "B", "C", "Nadgodziny"}));
    EXPECT_TRUE(s.Liczyc && s.Wymuszony && s.Przepisywac && s.NieLicz);
    EXPECT_EQ(s.IdKartaPR_Skladnik, 12);
    EXPECT_FALSE(s.PrzepiszDzien);
    // The type stays at its initial 0, so a copied component needs its own typ before it is given
    // a text.
    EXPECT_EQ(s.typ, 0);
    EXPECT_TRUE(s.Wartosc().isEmpty());
    EXPECT_EQ(s.WartoscCurr(), 0);
}

} // namespace
