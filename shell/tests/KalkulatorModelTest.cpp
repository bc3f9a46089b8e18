/*
 * Exercises the formula evaluator, the breakdown of change into notes and coins, and the interest
 * note, with no window involved. Tables of cases go through two helpers that build a fresh
 * evaluator per formula, while the longer tests keep one object to show what survives from call to
 * call. The note is driven through a subclass that feeds it a table from memory: the table has to
 * be chosen first, and the computation then evaluates one formula per period. The decimal
 * separator and the message redirect are global state, so a test that depends on them sets them
 * itself.
 */
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "shell/calculators/Kkalk.h"
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/vhReszta.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pins the decimal separator the formulas are read with.
class TSeparator {
public:
    // FGuard is a member, so it is constructed before this body runs and meets the settings before
    // the separator is replaced. Moving the assignment ahead of it would lose that order.
    explicit TSeparator(QChar ASeparator) { FormatSettings().DecimalSeparator = ASeparator; }

private:
    TFormatSettingsGuard FGuard;
};

// A formula in UTF-8 and the value it has to give.
struct TWzor {
    const char* Wzor;
    long double Wynik;
};

struct TBladWzoru {
    const char* Wzor;
    const char* Blad;
    // Counted from 1. Zero means that the case does not check the position.
    int Pozycja;
};

// A new evaluator for each formula keeps error texts and memory from leaking between cases.
void SprawdzWyniki(const std::vector<TWzor>& APrzypadki)
{
    for (const TWzor& p : APrzypadki) {
        TKalkulator k;
        // Starts at a value no case expects, so a success that never writes the result fails even
        // where 0 is expected.
        long double wynik = -1;
        EXPECT_TRUE(k.Oblicz(QString::fromUtf8(p.Wzor), wynik)) << p.Wzor << ": " << k.getBlad().toStdString();
        // The tolerance is absolute and leaves room for the rounding of functions such as SIN(30).
        EXPECT_NEAR(double(wynik), double(p.Wynik), 1e-12) << p.Wzor;
        EXPECT_TRUE(k.getBlad().isEmpty()) << p.Wzor;
    }
}

void SprawdzBledy(const std::vector<TBladWzoru>& APrzypadki)
{
    for (const TBladWzoru& p : APrzypadki) {
        TKalkulator k;
        // Starts nonzero so that the check for 0 proves a failed evaluation overwrites the result.
        long double wynik = -1;
        EXPECT_FALSE(k.Oblicz(QString::fromUtf8(p.Wzor), wynik)) << p.Wzor;
        EXPECT_EQ(wynik, 0) << p.Wzor;
        EXPECT_EQ(k.getBlad(), QString::fromUtf8(p.Blad)) << p.Wzor;
        if (p.Pozycja > 0) {
            EXPECT_EQ(k.getPozBlad(), p.Pozycja) << p.Wzor;
        }
    }
}

// A note whose table is given by the test.
class TNotaTestowa : public TobNotaOdsetkowa {
public:
    // Clears first, so choosing the table again replaces the rows instead of adding to them. The
    // rows go in even when Wczytaj is false; only the returned value reports the failed load.
    bool DoLoadTableOdsetek() override
    {
        TabelaOdsetekClear();
        for (const auto& [wzor, od] : Tabela)
            TabelaOdsetekAddEl(wzor, od);
        return Wczytaj;
    }
    // Sets the name before answering, so a refused choice still leaves it set.
    bool DoWyborTabeliOdsetek() override
    {
        NazwaSposobuOdsetek = QStringLiteral("Ustawowe");
        return Wybierz;
    }

    std::vector<std::pair<QString, TDateTime>> Tabela;
    // The answers of the two overrides. WyborTabeliOdsetek fails when either is false.
    bool Wczytaj = true;
    bool Wybierz = true;
};

// The day comes first: Dzien(2, 2) is 2 February and Dzien(31) is 31 January. The year is fixed at
// 2024.
TDateTime Dzien(int ADzien, int AMiesiac = 1) { return TDateTime::EncodeDate(2024, AMiesiac, ADzien); }

} // namespace

TEST(KalkulatorTest, EvaluatesFormulasInEitherLocale)
{
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and they bind before a leading minus, so
    // -2^2 is -4. Text in braces counts for nothing, an unset memory cell reads 0 and angles are
    // in degrees. The range bounds stand in parentheses because a bare 1,10 would be a single
    // number under the comma separator; 15 falls in 11 to 20, which gives 2.
    const std::vector<TWzor> wspolne = {
        {"2+3*4", 14},     {"(2+3)*4", 20},  {"2^3^2", 64},     {"-2^2", -4},         {"", 0},
        {"   ", 0},        {"{nic}", 0},     {"{note} 2+2", 4}, {"1E3", 1000},        {"2E-3", 0.002},
        {"1 000", 1000},   {"1 000 000", 1000000}, {"2 + 3", 5}, {"0^0", 0},       {"0^(-1)", 0},       {"-(2+3)", -5},       {"10/4", 2.5},
        {"[3]", 0},        {"PI", 3.14159265358979323846L},     {"SIN(30)", 0.5},     {"ARCTAN(1)", 45},
        {"abs(-3)+sqrt(16)", 7}, {"LN(EXP(2))", 2}, {"COS(60)", 0.5}, {"TAN(45)", 1}, {"8/2/2", 2},
        {"2*(3+4)-5", 9},  {"<15; (1),(10)=1; (11),(20)=2>", 2},
    };
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        const TSeparator ustawienie(separator);
        SprawdzWyniki(wspolne);
    }
    {
        const TSeparator polski(u',');
        // The colon rounds to the given number of decimals: 1,23456:2 is 1.23.
        SprawdzWyniki({{"1,5*2", 3}, {"<5; (0),(10)=1>", 1}, {"1,23456:2", 1.23}, {"1 234,5", 1234.5}});
        // With a comma separator the dot is a foreign character, reported at place 2, and 0,10 is
        // read as one number, so the comma between the bounds is missing.
        SprawdzBledy({{"1.5", "Nieznany symbol", 2}, {"<5; 0,10=1>", "Brak  , ", 0}});
    }
    const TSeparator kropka(u'.');
    // A last entry without bounds is the default, so 25 gives 3; with no default the tested value
    // itself comes back, 25. A negative number of decimals leaves the value unrounded.
    SprawdzWyniki({{"1.23456:2", 1.23}, {"<5; 0,10=1; 11,20=2>", 1}, {"<15; 0,10=1; 11,20=2>", 2},
                   {"<25; 0,10=1; 11,20=2; 3>", 3}, {"<25; 0,10=1>", 25}, {"2.5*2", 5}, {"7:0", 7},
                   {"1234.5678:(-2)", 1234.5678L}});
}

TEST(KalkulatorTest, ReportsTheFirstErrorWithItsTextAndPosition)
{
    const TSeparator kropka(u'.');
    // Each case pins the error met first. In 2*-3 the minus, third character, is refused because a
    // sign cannot follow an operator directly. FOO(1 reports the missing parenthesis and not the
    // unknown name, so the parameter text is read before the name is looked up. Division by zero
    // has its own text, while other arithmetic failures share the range message.
    SprawdzBledy({
        {"2*-3", "Nieznany symbol", 3},
        {"1 (2)", "Zle wyrazenie", 0},
        // A blank inside a number only stands before a group of three digits.
        {"1 2", "Zle wyrazenie", 4},
        {"1 0000", "Zle wyrazenie", 0},
        {"1.5 000", "Zle wyrazenie", 0},
        {"(1) 2", "Zle wyrazenie", 0},
        {"1E", "Zly format liczby", 0},
        {"sqrt(-1)", "Niwlasciwy argument lub przekroczony zakres liczb", 0},
        {"LN(0)", "Niwlasciwy argument lub przekroczony zakres liczb", 0},
        {"FOO(1)", "Nieznana funkcja", 0},
        {"x", "Nieznana funkcja", 0},
        {"SIN(1", "brak )", 0},
        {"(-8)^(1/3)", "Niwlasciwy argument lub przekroczony zakres liczb", 0},
        {"1E20*1E20", "Niwlasciwy argument lub przekroczony zakres liczb", 0},
        {"1E20/1E-20", "Niwlasciwy argument lub przekroczony zakres liczb", 0},
        {"5/0", "Dzielenie przez zero", 0},
        {"[0]", "Przekroczony wskaznik pamieci", 0},
        {"[33]", "Przekroczony wskaznik pamieci", 0},
        {"[3", "Brak ]", 0},
        {"[]", "Zly format pamieci", 0},
        {"<5; 0,10>", "Zle wyrazenie", 0},
        {"<5; 0,10=1", "Brak  >  lub  ; ", 0},
        {"<5; 0,10=1; 11,20=2", "Brak  > ", 0},
        {"<5, 0,10=1>", "brak  ; ", 0},
        {"<5; 0,(10) 1>", "Brak  = ", 0},
        {"2+{note", "Brak  } ", 0},
        {".5", "Nieznany symbol", 1},
        {"_x", "Nieznany symbol", 1},
        {"\t1", "Nieznany symbol", 1},
        {"1+2)", "Nieznany symbol", 4},
        {"FOO(1", "Brak  ) ", 0},
    });
}

TEST(KalkulatorTest, KeepsMemoryLimitsAndComparisons)
{
    const TSeparator kropka(u'.');
    TKalkulator k;
    k.SetPam(3, 7.5L);
    // A cell number out of range is ignored on writing and reads as 0, whereas the same number
    // inside a formula is an error.
    k.SetPam(40, 1);
    EXPECT_EQ(k.GetPam(0), 0);
    EXPECT_EQ(k.GetPam(40), 0);
    long double wynik = 0;
    // 7.5*2 gives 15, and the term with the unset cell 1 adds 0.
    ASSERT_TRUE(k.Oblicz(QStringLiteral("[3]*2+[1]2"), wynik));
    EXPECT_EQ(wynik, 15);

    // Too many decimals raise an exception, unlike a formula error, which returns false and leaves
    // a text.
    EXPECT_THROW(k.Oblicz(QStringLiteral("1:200"), wynik), ERangeError);
    QString gleboki;
    // Every opening leaves a 1 and a plus waiting, so both pending values and nesting grow to 60.
    for (int i = 0; i < 60; ++i)
        gleboki += QStringLiteral("1+(");
    EXPECT_THROW(k.Oblicz(gleboki + u'1' + QString(60, u')'), wynik), ERangeError);
    // Nesting alone, with one value pending, is limited too: the reader recurses per level.
    for (const int glebokosc : {60, 50000})
        EXPECT_THROW(k.Oblicz(QString(glebokosc, u'(') + u'1' + QString(glebokosc, u')'), wynik), ERangeError) << glebokosc;
    EXPECT_THROW(k.Oblicz(QString(50000, u'<'), wynik), ERangeError);
    // One level below the limit still evaluates, which pins the boundary from the accepted side.
    ASSERT_TRUE(k.Oblicz(QString(TKalkulator::MaxZaglebienie - 1, u'(') + u'1' + QString(TKalkulator::MaxZaglebienie - 1, u')'), wynik));
    EXPECT_EQ(wynik, 1);
    // The same object works again after the exceptions, so an aborted evaluation leaves nothing
    // behind that spoils the next.
    ASSERT_TRUE(k.Oblicz(QStringLiteral("2+3"), wynik));
    EXPECT_EQ(wynik, 5);
    // Forty digits give about 1.11e29, the size of a number of thirty ones: the digits after the
    // thirtieth do not count. The tolerance of 1e15 is small beside that value.
    ASSERT_TRUE(k.Oblicz(QString(40, u'1'), wynik));
    EXPECT_NEAR(double(wynik), 1.111111111111111e29, 1e15);

    k.setRadiany(true);
    ASSERT_TRUE(k.Oblicz(QStringLiteral("SIN(PI/2)"), wynik));
    EXPECT_NEAR(double(wynik), 1, 1e-15);

    // With computing off the formula is only checked: 5/0 and LN(0) pass since nothing is
    // calculated, but an unknown name is still refused.
    k.setLicz(false);
    ASSERT_TRUE(k.Oblicz(QStringLiteral("5/0+LN(0)"), wynik));
    EXPECT_FALSE(k.Oblicz(QStringLiteral("FOO(1)"), wynik));
    EXPECT_EQ(k.getBlad(), QStringLiteral("Nieznana funkcja"));
    // Computing has to be back on for the comparisons below, which use the same evaluator.
    k.setLicz(true);

    struct TPorownanie {
        const char* Wzor;
        bool Wynik;
    };
    // Both spellings of the two-character operators are covered, such as =< beside <= and =>
    // beside >=.
    for (const TPorownanie& p : std::vector<TPorownanie>{{"3>2", true}, {"2=<2", true}, {"1<>1", false},
                                                         {"2<=1", false}, {"2=2", true}, {"1>=2", false},
                                                         {"2=>2", true}, {"2<3", true}}) {
        // Starts as the opposite of the expected answer, so an unwritten result shows.
        bool porownanie = !p.Wynik;
        EXPECT_TRUE(k.ObliczBoolean(QString::fromUtf8(p.Wzor), porownanie)) << p.Wzor;
        EXPECT_EQ(porownanie, p.Wynik) << p.Wzor;
    }
    bool porownanie = true;
    // A formula without a comparison fails and sets the answer to false, though 2+2 alone is a
    // valid formula.
    EXPECT_FALSE(k.ObliczBoolean(QStringLiteral("2+2"), porownanie));
    EXPECT_FALSE(porownanie);
    EXPECT_FALSE(k.ObliczBoolean(QStringLiteral("x<1"), porownanie));
    EXPECT_EQ(k.getBlad(), QStringLiteral("Nieznana funkcja"));
}

TEST(KalkulatorTest, ResolvesSymbolsThroughTheHandlers)
{
    const TSeparator kropka(u'.');
    TKalkulator k;
    QStringList parametry;
    // Names arrive in upper case, so cena in the formula matches CENA here. Leaving dobrze
    // untouched means the name is not known.
    k.Onsymbol = [](const QString& symbol, long double& wynik, bool& dobrze) {
        if (symbol == u"CENA") {
            wynik = 12.5L;
            dobrze = true;
        }
    };
    // Parameters arrive as raw text, not evaluated: "a, b" keeps its comma and blank. A bare
    // STAWKA also comes here, with an empty text and jestPar still true. CENA does not, as the
    // first handler has accepted it.
    k.OnsymbolZParam = [&parametry](const QString& symbol, bool jestPar, const QString& param, long double& wynik,
                                    bool& dobrze) {
        EXPECT_TRUE(jestPar);
        parametry << symbol + u'|' + param;
        if (symbol == u"STAWKA") {
            wynik = 23;
            dobrze = true;
        }
    };
    long double wynik = 0;
    ASSERT_TRUE(k.Oblicz(QStringLiteral("cena*2 + stawka(a, b) + STAWKA"), wynik));
    // 12.5*2 + 23 + 23 = 71.
    EXPECT_EQ(wynik, 71);
    EXPECT_EQ(parametry, (QStringList{"STAWKA|a, b", "STAWKA|"}));
    // Neither handler accepts INNA, so it ends as an unknown function.
    EXPECT_FALSE(k.Oblicz(QStringLiteral("INNA(1)"), wynik));
    EXPECT_EQ(k.getBlad(), QStringLiteral("Nieznana funkcja"));
}

TEST(ResztaTest, BreaksTheChangeDown)
{
    const TSeparator polski(u',');
    struct TPrzypadek {
        const char* Zaplata;
        const char* Wplata;
        int64_t MaxBanknot;
        const char* Reszta;
        const char* Wartosci;
    };
    // 100 less 12.30 leaves 87.70, which is 50+20+10+5+2 zł and 50+20 gr. A negative or zero
    // change, or one below a grosz, is returned as it is with an empty breakdown. A largest note
    // of zero or less also empties the breakdown but not the change, and a largest note of 1 pays
    // the whole sum in ones.
    const std::vector<TPrzypadek> przypadki = {
        {"12.30", "100", 200, "87.7", "1*50zł;1*20zł;1*10zł;1*5zł;1*2zł;1*50gr;1*20gr"},
        {"100", "50", 200, "-50", ""},
        {"100", "100", 200, "0", ""},
        {"0", "0.005", 200, "0.005", ""},
        {"0", "1000", 200, "1000", "5*200zł"},
        {"0", "3.88", 200, "3.88", "1*2zł;1*1zł;1*50gr;1*20gr;1*10gr;1*5gr;1*2gr;1*1gr"},
        {"0", "241.5", 150, "241.5", "1*150zł;1*60zł;1*30zł;1*1zł"},
        {"0", "10", 0, "10", ""},
        {"0", "10", -5, "10", ""},
        {"0", "1000000000", 1, "1000000000", "1000000000*1zł"},
    };
    for (const TPrzypadek& p : przypadki) {
        TvhReszta reszta;
        reszta.MCreate(QStringLiteral("zł"), QStringLiteral("gr"), Currency(p.MaxBanknot));
        const Currency zaplata = Currency::FromDecimalText(QString::fromLatin1(p.Zaplata));
        const Currency wplata = Currency::FromDecimalText(QString::fromLatin1(p.Wplata));
        EXPECT_EQ(reszta.DajReszte(zaplata, wplata).ToDecimalText(), QString::fromLatin1(p.Reszta)) << p.Wplata;
        // Takes no amounts, so it describes the change computed by the DajReszte call just before;
        // the order of the two matters.
        EXPECT_EQ(reszta.JakieWartosci(), QString::fromUtf8(p.Wartosci)) << p.Wplata;
        Currency wynik;
        QString wartosci;
        // The combined call has to give the same pair as the two separate ones.
        reszta.PodajReszte(wynik, wartosci, zaplata, wplata);
        EXPECT_EQ(wynik.ToDecimalText(), QString::fromLatin1(p.Reszta));
        EXPECT_EQ(wartosci, QString::fromUtf8(p.Wartosci));
    }
}

TEST(NotaOdsetkowaTest, SplitsThePeriodsAtTheTableDates)
{
    using TTabela = std::vector<std::pair<QString, TDateTime>>;
    const QString wzor13 = QStringLiteral("KWOTA*ILDNI*13%/365");
    const QString wzor10 = QStringLiteral("KWOTA*ILDNI*10.5%/365");
    const TTabela stala = {{wzor13, Dzien(1)}};
    // Rows run in date order, each valid until the next begins. NIEMA is a name the evaluator
    // cannot resolve, so that row's formula fails.
    const TTabela zmienna = {{wzor13, Dzien(1)},
                             {wzor10, Dzien(2, 2)},
                             {QStringLiteral("KWOTA*ILDNI*NIEMA"), Dzien(3, 2)},
                             {wzor10, Dzien(4, 2)},
                             {wzor13, Dzien(1, 3)}};
    struct TPrzypadek {
        QChar Separator;
        TTabela Tabela;
        TDateTime Termin;
        TDateTime Zaplata;
        const char* Odsetki;
        QStringList Opisy;
        bool Dobrze;
    };
    // From 1 to 31 January is 30 days, the due date not counted: 1000*30*0.13/365 = 10.68. In the
    // changing table the periods have 0, 1, 1 and 7 days, together the 9 from 1 to 10 February,
    // and 0.29 + 2.01 = 2.30. Table rates keep their dot under either separator, while the amount
    // in the description follows the setting. A table starting after the payment gives no periods,
    // yet counts as computed correctly.
    const std::vector<TPrzypadek> przypadki = {
        {u',', stala, Dzien(1), Dzien(31), "10.68", {"1000zł*30dni*13%/365dni=10,68"}, true},
        {u'.', stala, Dzien(1), Dzien(31), "10.68", {"1000zł*30dni*13%/365dni=10.68"}, true},
        {u',', stala, Dzien(10), Dzien(10), "0", {"1000zł*0dni*13%/365dni=0"}, true},
        // Paid before the due date: no days and no interest.
        {u',', stala, Dzien(20), Dzien(10), "0", {"1000zł*0dni*13%/365dni=0"}, true},
        // The rate changes on the day after the due date: a first period of no days; a failing formula
        // counts nothing.
        {u',', zmienna, Dzien(1, 2), Dzien(10, 2), "2.3",
         {"1000zł*0dni*13%/365dni=0", "1000zł*1dni*10.5%/365dni=0,29", "1000zł*1dni*NIEMAdni=0",
          "1000zł*7dni*10.5%/365dni=2,01"},
         false},
        {u',', {{wzor13, Dzien(1, 3)}}, Dzien(1), Dzien(31), "0", {}, true},
    };
    for (const TPrzypadek& p : przypadki) {
        const TSeparator ustawienie(p.Separator);
        TNotaTestowa nota;
        nota.MCreate(QStringLiteral("Ustawowe"), QStringLiteral("zł"));
        nota.Tabela = p.Tabela;
        // Has to come before the computation, which works on the table loaded here.
        ASSERT_TRUE(nota.WyborTabeliOdsetek());
        nota.WyliczOdsetki(Currency(1000), p.Termin, p.Zaplata);
        QStringList opisy;
        for (int i = 0; i < nota.ListaObliczen().Count(); ++i)
            opisy << nota.ListaObliczen().Pole(i)->Wzor();
        EXPECT_EQ(opisy, p.Opisy) << double(p.Termin);
        EXPECT_EQ(nota.DobrzeWyliczone(), p.Dobrze) << double(p.Termin);
        EXPECT_EQ(nota.WartoscOdsetek().ToDecimalText(), QString::fromLatin1(p.Odsetki)) << double(p.Termin);
        // An index just past the end gives null, also for an empty list.
        EXPECT_EQ(nota.ListaObliczen().Pole(nota.ListaObliczen().Count()), nullptr);
    }
}

TEST(NotaOdsetkowaTest, PassesTheEvaluatorsRangeErrorsOn)
{
    const TSeparator kropka(u'.');
    // The first formula asks for 200 decimals; the second gives 1e19, far above the largest
    // amount, 922337203685477.5807. Unlike an unknown name, which only marks the note as wrongly
    // computed, these leave the computation as exceptions.
    for (const char* wzor : {"KWOTA:200", "KWOTA*1E16"}) {
        TNotaTestowa nota;
        nota.MCreate(QStringLiteral("Ustawowe"), QStringLiteral("zł"));
        nota.Tabela = {{QString::fromLatin1(wzor), Dzien(1)}};
        ASSERT_TRUE(nota.WyborTabeliOdsetek());
        EXPECT_THROW(nota.WyliczOdsetki(Currency(1000), Dzien(1), Dzien(31)), ERangeError) << wzor;
    }
    TNotaTestowa nota;
    nota.MCreate(QStringLiteral("Ustawowe"), QStringLiteral("zł"));
    // Nesting this deep has to end in the evaluator's limit, not in exhausted stack.
    nota.Tabela = {{QString(50000, u'(') + QStringLiteral("KWOTA") + QString(50000, u')'), Dzien(1)}};
    ASSERT_TRUE(nota.WyborTabeliOdsetek());
    EXPECT_THROW(nota.WyliczOdsetki(Currency(1000), Dzien(1), Dzien(31)), ERangeError);
}

TEST(NotaOdsetkowaTest, ATotalOfPeriodsBeyondTheRangeIsARangeErrorInPolish)
{
    const TSeparator kropka(u'.');
    TNotaTestowa nota;
    nota.MCreate(QStringLiteral("Ustawowe"), QStringLiteral("zł"));
    // The formulas ignore the number of days, so each period yields 600000000000000. One such
    // amount fits the range, but the two together, 1200000000000000, do not, so the failure can
    // only come from the total.
    nota.Tabela = {{QStringLiteral("600000000000000"), Dzien(1)}, {QStringLiteral("600000000000000"), Dzien(10)}};
    ASSERT_TRUE(nota.WyborTabeliOdsetek());
    // Caught by hand because the text is checked as well as the type.
    try {
        nota.WyliczOdsetki(Currency(1000), Dzien(1), Dzien(31));
        ADD_FAILURE() << "the total of the periods was not refused";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Odsetki za wszystkie okresy przekraczają zakres kwot"));
    }
}

TEST(NotaOdsetkowaTest, NeedsALoadedTable)
{
    // Clears answers and automatic replies that an earlier test may have left in the global
    // message state.
    PresetAnswers.clear();
    AutoAnswerOn = false;
    QStringList teksty;
    TMessageRedirect przekierowanie{true, [&teksty](const QString& t) { teksty << t; }};
    // Points at a local object that writes into a local list, so it has to be reset before the
    // test returns.
    MessageRedirect = &przekierowanie;
    TNotaTestowa nota;
    nota.MCreate(QStringLiteral("Ustawowe"), QStringLiteral("zł"));
    nota.Wybierz = false;
    EXPECT_FALSE(nota.WyborTabeliOdsetek());
    // Without a table it shows the message and leaves no result: not computed, total zero, list
    // empty.
    nota.WyliczOdsetki(Currency(1000), Dzien(1), Dzien(31));
    EXPECT_EQ(teksty, QStringList{"Nie wczytano tabeli odsetek!"});
    EXPECT_FALSE(nota.Wyliczone());
    EXPECT_EQ(nota.WartoscOdsetek(), Currency());
    EXPECT_EQ(nota.ListaObliczen().Count(), 0);

    // The same note can be used after a refused choice.
    nota.Wybierz = true;
    nota.Tabela = {{QStringLiteral("KWOTA"), Dzien(10)}};
    EXPECT_TRUE(nota.WyborTabeliOdsetek());
    EXPECT_EQ(nota.NazwaSposobuOdsetek, QStringLiteral("Ustawowe"));
    nota.WyliczOdsetki(Currency(1000), Dzien(1), Dzien(5));
    // Computed with no periods, because the table starts on the 10th and payment falls on the 5th.
    // This differs from the earlier state, where nothing was computed.
    EXPECT_TRUE(nota.Wyliczone());
    EXPECT_EQ(nota.ListaObliczen().Count(), 0);
    // The choice is accepted here but loading fails, and that alone makes the whole step fail.
    nota.Wczytaj = false;
    EXPECT_FALSE(nota.WyborTabeliOdsetek());
    MessageRedirect = nullptr;
}
