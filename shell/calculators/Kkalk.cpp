/*
 * Computes a formula given as text by recursive descent. Nastepny supplies one character at a time
 * in FZnak, and Wyrazenie, Skladnik, Potega and Czynnik call one another from the weakest binding
 * to the strongest. Operands go onto the stack FStos, where Dzialanie and Funkcja replace them
 * with results, so a correct formula ends with one value there. Blad keeps the first error and
 * moves the position past the end, which lets the loops run out without further checks. All of
 * this state belongs to the object, so a symbol callback must not compute another formula on the
 * same object.
 */
#include "shell/calculators/Kkalk.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <numbers>

namespace {

// Stands in FZnak after the end and after an error. No grammar rule accepts it, so the loops that
// test FZnak stop on it.
const QChar KoniecWzoru = u'|';
const QString BladArgumentu = QStringLiteral("Niwlasciwy argument lub przekroczony zakres liczb");
constexpr int MaxRzad = 37;

bool Cyfra(QChar c) { return c >= u'0' && c <= u'9'; }
// Capitals are enough, because Nastepny has already raised a to z.
bool Litera(QChar c) { return c >= u'A' && c <= u'Z'; }
// The sign of an exponent is not included; Liczba fetches it separately.
bool ZnakLiczby(QChar c) { return Cyfra(c) || c == u'E' || c == FormatSettings().DecimalSeparator; }
bool ZnakIdentyfikatora(QChar c) { return Cyfra(c) || Litera(c) || c == u'_'; }
// The closing bracket is included so that Pamiec reads past it together with the digits.
bool ZnakPamieci(QChar c) { return Cyfra(c) || c == u']'; }

bool ZnanaFunkcja(const QString& ANazwa)
{
    static const QStringList funkcje = {QStringLiteral("ABS"), QStringLiteral("SQRT"), QStringLiteral("SIN"),
                                        QStringLiteral("COS"), QStringLiteral("TAN"),  QStringLiteral("ARCTAN"),
                                        QStringLiteral("LN"),  QStringLiteral("EXP"),  QStringLiteral("-")};
    return funkcje.contains(ANazwa);
}

// The decimal order of a value: 1 for 0, else log10 of its magnitude rounded to the nearest, ties to even.
long double Rzad(long double v) { return v == 0 ? 1.0L : std::nearbyint(std::log10(std::fabs(v))); }

} // namespace

TKalkulator::TKalkulator(QObject* AOwner) : QObject(AOwner) {}

// Memories are numbered from 1 to IlePam. A number outside that range is ignored here and reads as
// 0 in GetPam.
void TKalkulator::SetPam(int32_t ANr, long double AWartosc)
{
    if (ANr >= 1 && ANr <= IlePam)
        FPam[size_t(ANr)] = AWartosc;
}

long double TKalkulator::GetPam(int32_t ANr) const
{
    return ANr >= 1 && ANr <= IlePam ? FPam[size_t(ANr)] : 0.0L;
}

// Fnrzn counts from 1, so the current character is Fwzor[Fnrzn - 1]. Blanks and comments in braces
// are skipped, and FPoOdstepie records that a blank was passed, which a comment alone does not do.
// From the 2 in "2 {x} a" one call arrives at A with the flag set.
void TKalkulator::Nastepny()
{
    const int32_t dlugosc = int32_t(Fwzor.size());
    FPoOdstepie = false;
    do {
        ++Fnrzn;
        // Done before the test for a blank, so that a blank right after the closing brace is
        // noticed and skipped as well.
        if (Fnrzn <= dlugosc && Fwzor[Fnrzn - 1] == u'{') {
            while (Fnrzn <= dlugosc && Fwzor[Fnrzn - 1] != u'}')
                ++Fnrzn;
            if (Fnrzn <= dlugosc)
                ++Fnrzn;
            else
                Blad(QStringLiteral("Brak  } "));
        }
        if (Fnrzn <= dlugosc && Fwzor[Fnrzn - 1] == u' ')
            FPoOdstepie = true;
    } while (Fnrzn <= dlugosc && Fwzor[Fnrzn - 1] == u' ');
    if (JestBlad() || Fnrzn > dlugosc) {
        FZnak = KoniecWzoru;
        return;
    }
    const QChar c = Fwzor[Fnrzn - 1];
    // Raises a to z alone; other letters stay as they are, and Litera does not accept them.
    FZnak = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// The first error wins, since those that follow are usually its consequences. The position must be
// saved before Fnrzn is moved past the end.
void TKalkulator::Blad(const QString& ATekst)
{
    if (JestBlad())
        return;
    Fblad = ATekst;
    FPozBledu = Fnrzn;
    FZnak = KoniecWzoru;
    Fnrzn = int32_t(Fwzor.size()) + 1;
}

void TKalkulator::Poloz(long double AWartosc)
{
    // Too many values throw an exception instead of setting an error through Blad, so it passes
    // out of Oblicz to its caller.
    if (FSzczyt >= MaxStos)
        throw ERangeError(QStringLiteral("Wzór \"%1\" ma więcej niż %2 wartości naraz").arg(Fwzor).arg(MaxStos));
    // The first value goes into slot 1; slot 0 is not used, and FSzczyt 0 means an empty stack.
    FStos[++FSzczyt] = AWartosc;
}

long double TKalkulator::Zdejmij() { return FSzczyt > 0 ? FStos[FSzczyt--] : 0.0L; }

// Clears what the previous formula left, so one object can compute many in turn. An empty formula
// counts as "0", and one made of blanks gives 0 from the cleared stack.
bool TKalkulator::Oblicz(const QString& Wzor, long double& wynik)
{
    Fwzor = Wzor.isEmpty() ? QStringLiteral("0") : Wzor;
    Fblad.clear();
    FStos.fill(0);
    FSzczyt = 0;
    FPozBledu = 0;
    FZaglebienie = 0;
    Fnrzn = 0;
    Nastepny();
    // Runs again when an expression ends before the text does. "2 3" leaves two values this way
    // and is rejected below.
    while (Fnrzn <= Fwzor.size())
        Wyrazenie();
    if (FSzczyt > 1)
        Blad(QStringLiteral("Zle wyrazenie"));
    // After the call Fnrzn holds the place of the error, or 0 when there was none, so this must
    // follow the last possible Blad.
    Fnrzn = FPozBledu;
    if (JestBlad()) {
        wynik = 0;
        return false;
    }
    wynik = FStos[1];
    return true;
}

// The return value tells whether the comparison could be computed, and wynik holds its outcome.
// Both sides are computed separately and compared exactly, without a tolerance.
bool TKalkulator::ObliczBoolean(const QString& Wzor, bool& wynik)
{
    wynik = false;
    QString operatorPorownania;
    // The last operator found wins, so those of two characters must follow those of one. "2<=3"
    // contains "=", "<" and "<=", and is split at "<=" into 2 and 3.
    for (const char* op : {"=", "<", ">", "<>", "<=", "=<", ">=", "=>"}) {
        if (Wzor.contains(QLatin1String(op)))
            operatorPorownania = QLatin1String(op);
    }
    if (operatorPorownania.isEmpty())
        return false;
    const qsizetype gdzie = Wzor.indexOf(operatorPorownania);
    long double lewa = 0;
    long double prawa = 0;
    if (!Oblicz(Wzor.left(gdzie), lewa) || !Oblicz(Wzor.mid(gdzie + operatorPorownania.size()), prawa))
        return false;
    if (operatorPorownania == u"=")
        wynik = lewa == prawa;
    else if (operatorPorownania == u"<")
        wynik = lewa < prawa;
    else if (operatorPorownania == u">")
        wynik = lewa > prawa;
    else if (operatorPorownania == u"<>")
        wynik = lewa != prawa;
    else if (operatorPorownania == u"<=" || operatorPorownania == u"=<")
        wynik = lewa <= prawa;
    else
        wynik = lewa >= prawa;
    return true;
}

void TKalkulator::Wyrazenie()
{
    // Parentheses and choices come back here recursively, so the limit protects the program's own
    // call stack. TFinally lowers the depth on each way out, exceptions included.
    if (FZaglebienie >= MaxZaglebienie)
        throw ERangeError(QStringLiteral("Wzór ma więcej niż %1 zagnieżdżonych wyrażeń").arg(MaxZaglebienie));
    ++FZaglebienie;
    const TFinally wyjscie([this] { --FZaglebienie; });
    // Saved because Nastepny overwrites FZnak, while the sign is applied only after the term is
    // computed.
    const QChar znak = FZnak;
    const bool zeZnakiem = znak == u'+' || znak == u'-';
    if (zeZnakiem)
        Nastepny();
    Skladnik();
    // The sign covers the whole first term: "-2^2" computes 4 and then gives -4, while "-2+3"
    // gives 1.
    if (znak == u'-' && zeZnakiem)
        Funkcja(QStringLiteral("-"));
    if (JestBlad())
        return;
    // Operators of equal rank are taken from the left, so "10-4-3" gives 3.
    while (FZnak == u'+' || FZnak == u'-') {
        const QChar op = FZnak;
        Nastepny();
        Skladnik();
        Dzialanie(op);
    }
}

void TKalkulator::Skladnik()
{
    Potega();
    while (FZnak == u'*' || FZnak == u'/') {
        const QChar op = FZnak;
        Nastepny();
        Potega();
        Dzialanie(op);
    }
}

// Power and rounding to a number of places share one rank above multiplication and are taken from
// the left: "2^3^2" is 8^2 = 64, and "10/3:2" rounds the 3 and not the quotient.
void TKalkulator::Potega()
{
    Czynnik();
    while (FZnak == u'^' || FZnak == u':') {
        const QChar op = FZnak;
        Nastepny();
        Czynnik();
        Dzialanie(op);
    }
}

// The first character decides the kind of operand. A sign is not accepted here, so "2*-3" is an
// error and has to be written "2*(-3)".
void TKalkulator::Czynnik()
{
    if (FZnak == u'(')
        Nawias();
    else if (Cyfra(FZnak))
        Liczba();
    else if (FZnak == u'<')
        Wybor();
    else if (Litera(FZnak))
        Identyfikator();
    else if (FZnak == u'[')
        Pamiec();
    else
        Blad(QStringLiteral("Nieznany symbol"));
}

void TKalkulator::Nawias()
{
    Nastepny();
    Wyrazenie();
    // After an error inside the parentheses FZnak is the end mark, so this branch is taken, but
    // Blad keeps the earlier message.
    if (FZnak != u')') {
        Blad(QStringLiteral("brak )"));
        return;
    }
    Nastepny();
}

// Tells whether the digit after a blank continues the number as a group of exactly three. In "1
// 000" it does, in "1 00" and "1 0000" it does not. After a decimal separator or an exponent there
// is no grouping.
bool TKalkulator::GrupaTysiecy(const QString& ATekst) const
{
    if (ATekst.contains(u'E') || ATekst.contains(FormatSettings().DecimalSeparator))
        return false;
    const qsizetype poczatek = Fnrzn - 1;
    for (qsizetype i = poczatek; i < poczatek + 3; ++i) {
        if (i >= Fwzor.size() || !Cyfra(Fwzor[i]))
            return false;
    }
    return poczatek + 3 >= Fwzor.size() || !Cyfra(Fwzor[poczatek + 3]);
}

void TKalkulator::Liczba()
{
    QString tekst;
    const auto zbieraj = [this, &tekst] {
        while (ZnakLiczby(FZnak) && (!FPoOdstepie || GrupaTysiecy(tekst))) {
            if (tekst.size() < MaxZnakow)
                tekst += FZnak;
            Nastepny();
        }
    };
    // The blank before the number's first digit separates nothing.
    FPoOdstepie = false;
    zbieraj();
    // Reached when collecting stopped right after E. In "2E-3" it stopped at the minus, which is
    // taken here unchecked before the digits are collected again; "2E3" is read whole and skips
    // this loop.
    while (!JestBlad() && tekst.endsWith(u'E')) {
        if (Fnrzn > Fwzor.size()) {
            Blad(QStringLiteral("Zly format liczby"));
            return;
        }
        if (tekst.size() < MaxZnakow)
            tekst += Fwzor[Fnrzn - 1];
        Nastepny();
        zbieraj();
    }
    if (JestBlad())
        return;
    long double wartosc = 0;
    // Rejects what the collecting lets through, such as a second decimal separator.
    if (!TryStrToFloat(tekst, wartosc)) {
        Blad(QStringLiteral("Zly format liczby"));
        return;
    }
    Poloz(wartosc);
}

// Names are tried in a fixed order: PI, Onsymbol, the built-in functions when a parenthesis
// follows, and last OnsymbolZParam. Onsymbol can therefore take over the name of a built-in
// function, but not PI.
void TKalkulator::Identyfikator()
{
    QString nazwa;
    while (ZnakIdentyfikatora(FZnak)) {
        if (nazwa.size() < MaxZnakow)
            nazwa += FZnak;
        Nastepny();
    }
    if (nazwa == u"PI") {
        Poloz(std::numbers::pi_v<long double>);
        return;
    }
    long double wynik = 0;
    bool dobrze = false;
    if (Onsymbol) {
        Onsymbol(nazwa, wynik, dobrze);
        if (dobrze) {
            Poloz(wynik);
            return;
        }
    }
    if (FZnak == u'(') {
        if (nazwa != u"-" && ZnanaFunkcja(nazwa)) {
            Nawias();
            Funkcja(nazwa);
            return;
        }
        // Fnrzn counts from 1, so as an index from 0 it already points behind the parenthesis. In
        // "F(12)" it is 2, the closing one is found at 4, and the parameter is "12". The text goes
        // to the callback uncomputed, and the first closing parenthesis ends it.
        const qsizetype otwarcie = Fnrzn;
        const qsizetype zamkniecie = Fwzor.indexOf(u')', otwarcie);
        if (zamkniecie < 0) {
            Fnrzn = int32_t(Fwzor.size()) + 1;
            Blad(QStringLiteral("Brak  ) "));
            return;
        }
        Fnrzn = int32_t(zamkniecie) + 1;
        // The position jumped without Nastepny, so FZnak has to be brought into step by hand.
        FZnak = u')';
        const QString param = Fwzor.mid(otwarcie, zamkniecie - otwarcie);
        dobrze = false;
        if (OnsymbolZParam)
            OnsymbolZParam(nazwa, true, param, wynik, dobrze);
        if (!dobrze) {
            Blad(QStringLiteral("Nieznana funkcja"));
            return;
        }
        Poloz(wynik);
        Nastepny();
        return;
    }
    dobrze = false;
    // A name without parentheses is offered with an empty parameter.
    if (OnsymbolZParam)
        OnsymbolZParam(nazwa, true, QString(), wynik, dobrze);
    if (!dobrze) {
        Blad(QStringLiteral("Nieznana funkcja"));
        return;
    }
    Poloz(wynik);
}

void TKalkulator::Pamiec()
{
    Nastepny();
    QString tekst;
    while (ZnakPamieci(FZnak)) {
        if (tekst.size() < MaxZnakow)
            tekst += FZnak;
        Nastepny();
    }
    // For "[12]" the text read is "12]", so the number is what stands before the bracket. "[]"
    // leaves nothing to convert and is a format error.
    const qsizetype koniec = tekst.indexOf(u']');
    if (koniec < 0) {
        Blad(QStringLiteral("Brak ]"));
        return;
    }
    bool liczba = false;
    const int numer = tekst.left(koniec).toInt(&liczba, 10);
    if (!liczba) {
        Blad(QStringLiteral("Zly format pamieci"));
        return;
    }
    if (numer < 1 || numer > IlePam) {
        Blad(QStringLiteral("Przekroczony wskaznik pamieci"));
        return;
    }
    Poloz(FPam[size_t(numer)]);
}

// Computes one part of a choice and takes its value off again, so the value being tested returns
// to the top of the stack.
bool TKalkulator::CzescWyboru(long double& AWartosc)
{
    const uint8_t przed = FSzczyt;
    Wyrazenie();
    if (JestBlad())
        return false;
    if (FSzczyt != przed + 1) {
        Blad(QStringLiteral("Zle wyrazenie"));
        return false;
    }
    AWartosc = Zdejmij();
    return true;
}

void TKalkulator::PominDoKonca()
{
    // The remaining parts are passed over without computing, so a division by zero in them raises
    // no error.
    while (FZnak != u'>' && Fnrzn <= Fwzor.size())
        Nastepny();
    if (JestBlad())
        return;
    if (FZnak != u'>') {
        Blad(QStringLiteral("Brak  > "));
        return;
    }
    Nastepny();
}

// The form is a value, then ranges with their results, then an optional default.
// "<5;1,3=10;4,6=20;30>" gives 20, and with 9 in place of 5 it gives the default 30. The tested
// value keeps its place on the stack and the result overwrites it, so the whole choice leaves one
// value.
void TKalkulator::Wybor()
{
    Nastepny();
    const uint8_t przed = FSzczyt;
    Wyrazenie();
    if (JestBlad())
        return;
    if (FSzczyt != przed + 1) {
        Blad(QStringLiteral("Zle wyrazenie"));
        return;
    }
    const long double x = FStos[FSzczyt];
    for (;;) {
        if (FZnak != u';') {
            Blad(QStringLiteral("brak  ; "));
            return;
        }
        Nastepny();
        long double dolna = 0;
        if (!CzescWyboru(dolna))
            return;
        if (FZnak == u'>') {
            // A single value after the last ";" is the default.
            FStos[FSzczyt] = dolna;
            Nastepny();
            return;
        }
        if (FZnak != u',') {
            Blad(QStringLiteral("Brak  , "));
            return;
        }
        Nastepny();
        long double gorna = 0;
        if (!CzescWyboru(gorna))
            return;
        if (FZnak == u'>') {
            Blad(QStringLiteral("Zle wyrazenie"));
            return;
        }
        if (FZnak != u'=') {
            Blad(QStringLiteral("Brak  = "));
            return;
        }
        Nastepny();
        long double wartosc = 0;
        if (!CzescWyboru(wartosc))
            return;
        if (FZnak != u';' && FZnak != u'>') {
            Blad(QStringLiteral("Brak  >  lub  ; "));
            return;
        }
        // Both bounds belong to the range and the first match wins. The ranges before it were
        // computed in full, so an error in them fails the formula.
        if (dolna <= x && x <= gorna) {
            FStos[FSzczyt] = wartosc;
            PominDoKonca();
            return;
        }
        // No range matched and there is no default, so the tested value itself remains:
        // "<9;1,3=10>" gives 9.
        if (FZnak == u'>') {
            Nastepny();
            return;
        }
    }
}

void TKalkulator::Funkcja(const QString& ANazwa)
{
    if (JestBlad())
        return;
    if (!ZnanaFunkcja(ANazwa)) {
        Blad(QStringLiteral("Nieznana funkcja"));
        return;
    }
    // With Flicz off the formula is parsed but the value stays unchanged.
    if (!Flicz || FSzczyt == 0)
        return;
    long double& x = FStos[FSzczyt];
    // Converts degrees to radians unless Fradiany is set. SIN(30) is then 0.5, and ARCTAN divides
    // by the same factor, so ARCTAN(1) is 45.
    const long double k = Fradiany ? 1.0L : std::numbers::pi_v<long double> / 180.0L;
    if (ANazwa == u"-")
        x = -x;
    else if (ANazwa == u"ABS")
        x = std::fabs(x);
    else if (ANazwa == u"SQRT") {
        if (x < 0)
            return Blad(BladArgumentu);
        x = std::sqrt(x);
    } else if (ANazwa == u"SIN")
        x = std::sin(x * k);
    else if (ANazwa == u"COS")
        x = std::cos(x * k);
    else if (ANazwa == u"TAN") {
        const long double c = std::cos(x * k);
        if (c == 0)
            return Blad(BladArgumentu);
        x = std::sin(x * k) / c;
    } else if (ANazwa == u"ARCTAN")
        x = std::atan(x) / k;
    else if (ANazwa == u"LN") {
        if (x <= 0)
            return Blad(BladArgumentu);
        x = std::log(x);
    } else
        x = std::exp(x);
}

void TKalkulator::Dzialanie(QChar AOperator)
{
    if (JestBlad() || FSzczyt < 2)
        return;
    // The right operand is taken off before Flicz is tested, so the stack shrinks the same way
    // when nothing is computed. The result replaces the left operand.
    const long double b = Zdejmij();
    long double& a = FStos[FSzczyt];
    if (!Flicz)
        return;
    switch (AOperator.unicode()) {
    case u'+':
        a = a + b;
        break;
    case u'-':
        a = a - b;
        break;
    case u'*':
        // The orders are tested before multiplying: 1E20*1E20 has order 20 + 20 = 40, above 37,
        // and is refused. The absolute value refuses results that are too small in the same way.
        // Division subtracts the orders.
        if (std::fabs(Rzad(a) + Rzad(b)) > MaxRzad)
            return Blad(BladArgumentu);
        a = a * b;
        break;
    case u'/':
        if (b == 0)
            return Blad(QStringLiteral("Dzielenie przez zero"));
        if (std::fabs(Rzad(a) - Rzad(b)) > MaxRzad)
            return Blad(BladArgumentu);
        a = a / b;
        break;
    case u'^':
        // A zero base stays 0 whatever the exponent, as its logarithm below would be infinite.
        if (a == 0)
            break;
        // The power is computed through a logarithm, so a negative base is refused even with a
        // whole exponent, as in "(-2)^2".
        if (a < 0 || std::fabs(Rzad(a) * b) > MaxRzad)
            return Blad(BladArgumentu);
        a = std::exp(b * std::log(a));
        break;
    // The rounding operator, the one Potega passes besides the power. Its right side is the number
    // of places, cut to a whole number, so 2.9 means 2.
    default: {
        const long double cyfry = std::trunc(b);
        // Tested before the conversion to int, since the number of places has to fit in one signed
        // byte.
        if (cyfry < -128 || cyfry > 127)
            throw ERangeError(QStringLiteral("Liczba miejsc zaokrąglenia %1 poza zakresem -128..127")
                                  .arg(double(cyfry)));
        // A negative number of places is passed as its two's complement byte: -2 becomes 254.
        const int d = int(cyfry);
        // Raw counts ten-thousandths, so 31400 turns back into 3.14.
        a = static_cast<long double>(Global::ZAOK(a, uint8_t(d < 0 ? 256 + d : d)).Raw()) / 10000.0L;
        break;
    }
    }
}
