/*
 * Checks how the text of a register entry is split into a key and display lines, and how the SQL
 * condition for reading entries is built. Opis cuts the text and lays out its columns with
 * Dopelnij. The expected lines here call Dopelnij too, so they can't show a change in its width;
 * the index check in the first test and the literal strings in PaddingRule do that.
 */
#include "platform/rtl/Exception.h"
#include "system/register/RejestrOperOpis.h"

#include <gtest/gtest.h>

using RejestrOperOpis::Dopelnij;

TEST(RejestrOperOpis, EditEntriesShowOneLinePerField)
{
    const TOpisOperacji f5 = RejestrOperOpis::Opis(QStringLiteral("F5: NAZWA:Stara:Nowa ; CENA:1,00:2,50"));
    EXPECT_EQ(f5.Klawisz, QStringLiteral("F5"));
    EXPECT_EQ(f5.Linie, (QStringList{Dopelnij(QStringLiteral("NAZWA*"), true) + QStringLiteral("z: ")
                                         + Dopelnij(QStringLiteral("Stara"), false) + QStringLiteral("\tna: Nowa"),
                                     Dopelnij(QStringLiteral("CENA*"), true) + QStringLiteral("z: ")
                                         + Dopelnij(QStringLiteral("1,00"), false) + QStringLiteral("\tna: 2,50")}));
    // The asterisk is padded together with the name: "NAZWA*" is 6 characters plus 19 spaces, so
    // the label of the old value starts at index 25.
    EXPECT_EQ(f5.Linie[0].indexOf(QStringLiteral("z: ")), 25);

    const TOpisOperacji ctrl = RejestrOperOpis::Opis(QStringLiteral("CtrlF5:A:1:2"));
    EXPECT_EQ(ctrl.Klawisz, QStringLiteral("CtrlF5"));
    EXPECT_TRUE(ctrl.Linie.value(0).startsWith(QStringLiteral("A*")));

    // An added row shows field and value, even for an item of three parts; an item without ":" as it is.
    const TOpisOperacji f3 = RejestrOperOpis::Opis(QStringLiteral("F3:NAZWA:Nowa;A:1:2;uwaga"));
    EXPECT_EQ(f3.Klawisz, QStringLiteral("F3"));
    EXPECT_EQ(f3.Linie, (QStringList{Dopelnij(QStringLiteral("NAZWA"), true) + QStringLiteral(":  Nowa"),
                                     Dopelnij(QStringLiteral("A"), true) + QStringLiteral(":  1:2"),
                                     QStringLiteral("uwaga")}));
}

TEST(RejestrOperOpis, OtherTextsShowTheirParts)
{
    const TOpisOperacji parts = RejestrOperOpis::Opis(QStringLiteral("Zmiana parametru^Stara: 1^Nowa: 2"));
    EXPECT_EQ(parts.Klawisz, QStringLiteral("-"));
    EXPECT_EQ(parts.Linie, (QStringList{"Zmiana parametru", "Stara: 1", "Nowa: 2"}));
    // A colon alone doesn't make a key: the word before it stays in the line and Klawisz is "-".
    const TOpisOperacji plain = RejestrOperOpis::Opis(QStringLiteral("Usunięto: dokument 5"));
    EXPECT_EQ(plain.Klawisz, QStringLiteral("-"));
    EXPECT_EQ(plain.Linie, QStringList{"Usunięto: dokument 5"});
    // A text starting with "F" without a key is shown whole.
    const TOpisOperacji bezKlawisza = RejestrOperOpis::Opis(QStringLiteral("Faktura usunięta^nr 5"));
    EXPECT_EQ(bezKlawisza.Klawisz, QStringLiteral("-"));
    EXPECT_EQ(bezKlawisza.Linie, (QStringList{"Faktura usunięta", "nr 5"}));
}

TEST(RejestrOperOpis, PaddingRule)
{
    const QString l24(24, u'x');
    const QString l30(30, u'y');
    // The flag matters only for text longer than 25 characters: true cuts 30 down to 25, false
    // keeps all 30 and so pushes the next column to the right.
    EXPECT_EQ(Dopelnij(QStringLiteral("ab"), true), QStringLiteral("ab") + QString(23, u' '));
    EXPECT_EQ(Dopelnij(l24, false), l24 + u' ');
    EXPECT_EQ(Dopelnij(l30, true), l30.left(25));
    EXPECT_EQ(Dopelnij(l30, false), l30);
}

TEST(RejestrOperOpis, ProgramCondition)
{
    // Windows 0 and -1 add no window condition. A window list takes the place of the single
    // window: 5 with "5, 6" gives only "in (5,6)", with the space dropped. One source gives an
    // equality, while several, parted by semicolons, give an IN list.
    const struct {
        int32_t window;
        const char* windows;
        const char* zrodla;
        const char* expected;
    } cases[] = {
        {0, "", "", "(R.ID_GDZIE = 42)"},
        {-1, "", "7", "(R.ID_GDZIE = 42) AND (ZR.ID_REJESTROPER_ZRODLO = 7)"},
        {60070, "", "", "(R.ID_GDZIE = 42) AND (ZR.WINDOWID = 60070)"},
        {5, "5, 6", "7;8", "(R.ID_GDZIE = 42) AND (ZR.WINDOWID in (5,6)) AND (ZR.ID_REJESTROPER_ZRODLO IN (7,8))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RejestrOperOpis::Warunek(42, c.window, QString::fromUtf8(c.windows), QString::fromUtf8(c.zrodla)),
                  QString::fromUtf8(c.expected));
    }
    // The lists become part of the SQL text, so anything but numbers has to throw. "7;8" is
    // accepted above, but "7;" with nothing after its separator is not.
    for (const char* bad : {"7) OR (1=1", "7;", "x"})
        EXPECT_THROW(RejestrOperOpis::Warunek(42, 0, QString(), QString::fromUtf8(bad)), Exception);
    EXPECT_THROW(RejestrOperOpis::Warunek(42, 5, QStringLiteral("5) OR (1=1"), QString()), Exception);
}
