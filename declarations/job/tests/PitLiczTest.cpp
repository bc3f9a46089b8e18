/*
 * Covers the calculators that fill a list of amounts from formulas and the basic data that turn a
 * person, a company or a tax office into printed lines. The calculators here answer from a table
 * or from a fixed amount and log what they were asked, so a test sees both the resulting values
 * and which formulas were requested, in what order. The data tests fill the fields directly and
 * compare the finished text.
 */
#include "declarations/forms/PitEditors.h"
#include "declarations/forms/PitValues.h"
#include "declarations/job/PitDanePodstawowe.h"
#include "declarations/job/PitLicz.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>

namespace {

// A calculator whose formulas answer from a table; a formula missing there cannot be computed.
class TTabelaWzorow : public TPitLicz {
public:
    // The question is logged before the lookup, so unanswered formulas are logged too. On false
    // aValue is left untouched.
    bool PodajWartoscWzoru(int32_t aId_Wzor, Currency& aValue) override
    {
        Pytania << aId_Wzor;
        const auto it = Wartosci.find(aId_Wzor);
        if (it == Wartosci.end())
            return false;
        aValue = it->second;
        return true;
    }
    std::map<int32_t, Currency> Wartosci;
    QList<int32_t> Pytania;
};

// The formula hands out fvat22, which gets its 23 only in ObliczKwotyVat. An amount of 23
// therefore proves that the period was computed before the formulas ran.
class TVat : public TPitLiczVat {
public:
    bool PodajWartoscWzoru(int32_t, Currency& aValue) override
    {
        aValue = fvat22;
        Kolejnosc << QStringLiteral("wzor");
        return true;
    }
    QStringList Kolejnosc;

protected:
    void PrzygotujKwotyVat() override { Kolejnosc << QStringLiteral("przygotuj"); }
    void ObliczKwotyVat() override
    {
        Kolejnosc << QStringLiteral("oblicz");
        fvat22 = Currency(23);
    }
};

// Adds an amount that may have a formula. The tests pass 0 as aWzor for an amount without one.
TPitValueCurr* Kwota(TPitList& aList, int32_t aNr, int32_t aWzor, Currency aValue)
{
    TPitValueCurr* v = aList.AddCurr(aNr);
    v->SetAvaibleFormula(true);
    v->Id_Wzor = aWzor;
    v->SetValue(aValue);
    return v;
}

} // namespace

TEST(PitLicz, FormulasSetTheAmountsUnlessForcedOrNotComputable)
{
    TPitList lista;
    TPitValueCurr* wzor = Kwota(lista, 1, 5, Currency(1));
    TPitValueCurr* bezOdpowiedzi = Kwota(lista, 2, 6, Currency(2));
    TPitValueCurr* wymuszona = Kwota(lista, 3, 5, Currency(3));
    wymuszona->SetWymuszenie(true);
    TPitValueCurr* reczna = Kwota(lista, 4, 0, Currency(4));
    // The value is set back to 4 after the hand-computed 150 is stored, so a 150 at the end can
    // come only from WyliczWzory.
    reczna->SetValueSolved(true);
    reczna->SetValueWyliczoneRecznie(Currency(150));
    reczna->SetValue(Currency(4));
    TPitValueCurr* bezWzoru = Kwota(lista, 5, 0, Currency(9));
    // Points at formula 5, which the table could answer, but lacks the permission to have a
    // formula, so it stays at zero.
    TPitValueCurr* niedostepna = lista.AddCurr(6);
    niedostepna->Id_Wzor = 5;

    TTabelaWzorow licz;
    licz.Wartosci = {{5, Currency(100)}};
    licz.WyliczWzory(&lista);

    EXPECT_EQ(wzor->Value(), Currency(100));
    EXPECT_EQ(bezOdpowiedzi->Value(), Currency(2)) << "a formula that cannot be computed leaves the amount";
    EXPECT_EQ(wymuszona->Value(), Currency(3)) << "a forced amount is never recalculated";
    EXPECT_EQ(reczna->Value(), Currency(150)) << "a value computed by hand comes from ValueWyliczoneRecznie";
    EXPECT_EQ(bezWzoru->Value(), Currency(9));
    EXPECT_EQ(niedostepna->Value(), Currency(0)) << "values that may not have a formula are skipped";
    // Amounts 1 and 2 ask for 5 and 6. The forced amount also has formula 5 but asks nothing,
    // otherwise 5 would appear twice.
    EXPECT_EQ(licz.Pytania, (QList<int32_t>{5, 6}));
}

TEST(PitLicz, TheVatCalculatorComputesTheAmountsOfThePeriodBeforeTheFormulas)
{
    TPitList lista;
    TPitValueCurr* v = Kwota(lista, 1, 1, Currency(0));
    TVat licz;
    licz.WyliczWzory(&lista);
    EXPECT_EQ(licz.Kolejnosc.join(u' '), QStringLiteral("przygotuj oblicz wzor"));
    EXPECT_EQ(v->Value(), Currency(23));
    EXPECT_EQ(licz.Vat22(), Currency(23));
}

namespace {

// Describes formula n as "wzór n", split into two names and two amounts.
class TOpisy : public TTabelaWzorow {
public:
    void PodajOpisWzoru(int32_t aId_Wzor, QString& aOpis) override { aOpis = QStringLiteral("wzór %1").arg(aId_Wzor); }
    void PodajOpisWzoruRozbity(int32_t, QString& aNazwy, QString& aKwoty) override
    {
        // A carriage return parts the lines, and line n of the names belongs to line n of the
        // amounts: A with 1,00 and B with 2,00.
        aNazwy = QStringLiteral("A\rB");
        aKwoty = QStringLiteral("1,00\r2,00");
    }
};

} // namespace

TEST(PitLicz, DescriptionsGoToTheEditorsOfAmountsThatMayHaveFormulas)
{
    TPitList lista;
    TPrintQEdit edytorZWzorem;
    TPrintQEdit edytorBez;
    TPitValueCurr* zWzorem = Kwota(lista, 1, 4, Currency(0));
    // The second amount gets an editor too, so its missing description is due to the missing
    // formula permission and not to a missing editor.
    zWzorem->SetPrintEdit(&edytorZWzorem);
    TPitValueCurr* bez = lista.AddCurr(2);
    bez->SetPrintEdit(&edytorBez);
    TOpisy licz;
    licz.UstawOpisyWzorow(&lista);
    EXPECT_EQ(zWzorem->OpisWzoru(), QStringLiteral("wzór 4"));
    EXPECT_EQ(zWzorem->OpisWzoruRozbityNaz(), QStringLiteral("A\rB"));
    EXPECT_EQ(zWzorem->OpisWzoruRozbityKw(), QStringLiteral("1,00\r2,00"));
    EXPECT_TRUE(bez->OpisWzoru().isEmpty());

    TTabelaWzorow bezOpisow;
    // The base calculator gives empty descriptions, so running it over an amount clears what the
    // previous calculator wrote.
    bezOpisow.UstawOpisWzoru(zWzorem);
    EXPECT_TRUE(zWzorem->OpisWzoru().isEmpty()) << "the base describes no formula";
    EXPECT_TRUE(zWzorem->OpisWzoruRozbityNaz().isEmpty());
    int32_t id = 0;
    EXPECT_FALSE(bezOpisow.EditWzor(zWzorem, id));
}

namespace {

class TDaneTestowe : public TPitDanePodstawoweFirma {
public:
    void UstawDane() override {}
    // Fills the fields of a person and of a company alike, so the flag alone decides which of them
    // reach the printed line.
    void Osoba(bool aFizyczna)
    {
        fOsobowoscFizyczna = aFizyczna;
        fNazwisko = QStringLiteral("S");
        fFirstImie = QStringLiteral("F");
        fBirthDate = TDateTime::FromQDate(QDate(1970, 3, 5));
        fPesel = QStringLiteral("P");
        fNazwaPelna = QStringLiteral("Firma");
        fNazwaPelnaBezCiecia = QStringLiteral("Firma pełna");
        fRegon = QStringLiteral("R");
    }
    void UstawNip(const QString& aNip) { fNip = aNip; }
};

} // namespace

// A person's line is surname, first name, birth date as day-month-year and PESEL, which two of the
// variants leave out. A company's line is name and REGON in all four, and the KDPL variants take
// the uncut name.
TEST(PitDanePodstawowe, NameLinesOfAPersonAndOfACompany)
{
    TDaneTestowe dane;
    dane.Osoba(true);
    EXPECT_EQ(dane.NazwaPelnaDoPit(), QStringLiteral("S F, 05-03-1970, P"));
    EXPECT_EQ(dane.NazwaPelnaDoPitKDPL(), QStringLiteral("S F, 05-03-1970, P"));
    EXPECT_EQ(dane.NazwaPelnaDoPitKDPLBezPesel(), QStringLiteral("S F, 05-03-1970"));
    EXPECT_EQ(dane.NazwaPelnaDoPitVAT7(), QStringLiteral("S F, 05-03-1970"));
    dane.Osoba(false);
    EXPECT_EQ(dane.NazwaPelnaDoPit(), QStringLiteral("Firma, R"));
    EXPECT_EQ(dane.NazwaPelnaDoPitKDPL(), QStringLiteral("Firma pełna, R"));
    EXPECT_EQ(dane.NazwaPelnaDoPitKDPLBezPesel(), QStringLiteral("Firma pełna, R"));
    EXPECT_EQ(dane.NazwaPelnaDoPitVAT7(), QStringLiteral("Firma, R"));
}

// PL is cut only at the start, along with the space after it, and the hyphens stay. "PL" alone
// gives an empty number, and "12 PL" is left as it is.
TEST(PitDanePodstawowe, TaxNumberLosesItsCountryPrefixOnly)
{
    TDaneTestowe dane;
    const std::pair<const char*, const char*> przypadki[] = {
        {"PL 123-456-32-18", "123-456-32-18"}, {"1234563218", "1234563218"}, {"PL", ""}, {"12 PL", "12 PL"}};
    for (const auto& [zapisany, odczytany] : przypadki) {
        dane.UstawNip(QString::fromUtf8(zapisany));
        EXPECT_EQ(dane.Nip(), QString::fromUtf8(odczytany)) << zapisany;
    }
}

TEST(PitDanePodstawowe, TaxOfficeLine)
{
    TUrzadSkarbowy us;
    us.Nazwa = QStringLiteral("N");
    us.Ulica = QStringLiteral("U");
    us.NrDomu = QStringLiteral("7");
    us.KodPoczt = QStringLiteral("00-001");
    us.Miejscowosc = QStringLiteral("M");
    EXPECT_EQ(OpisUrzedu(us), QStringLiteral("N, U 7, 00-001 M"));
    // A flat number joins the house number after a slash, 7/2; without it the slash is missing
    // too.
    us.NrLokalu = QStringLiteral("2");
    EXPECT_EQ(OpisUrzedu(us), QStringLiteral("N, U 7/2, 00-001 M"));
    // House and flat numbers mean nothing without a street, so they disappear together with it.
    us.Ulica.clear();
    EXPECT_EQ(OpisUrzedu(us), QStringLiteral("N, 00-001 M"));
}
