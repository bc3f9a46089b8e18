/*
 * Keeps the amount of a pay component within its rules and answers questions about its state.
 * Amounts enter through SetWartosc, which for a calculated component applies the limits, then the
 * rounding, then the currency conversion. A split component holds a list of cost items whose
 * components are again Tskladnik objects, so the sum and the value checks reach down into them.
 */
#include "system/shared/Skladnik.h"

#include "foundation/toolbox/GlobalNumbers.h"

#include <algorithm>

void Tskladnik::SetRozdzielacNaKoszty(bool value)
{
    // Setting the same value again must change nothing; otherwise a second true would replace the
    // list and lose its items.
    if (value == FRozdzielacNaKoszty)
        return;
    FRozdzielacNaKoszty = value;
    if (value) {
        FListaKosztow = std::make_unique<QList<TPozycjaKosztow>>();
    } else {
        // Frees the list but not the components its items point to. Pointers obtained from
        // ListaKosztow() are invalid from here on.
        FListaKosztow.reset();
    }
}

void Tskladnik::SetWartosc(Currency value)
{
    FWartosc = value;
    // In any other state the amount is stored as given, without limits or rounding, and the
    // foreign amount stays as it was.
    if (Stan != Liczony)
        return;
    // With limits 10 and 100, an amount of 5 becomes 10 and 250 becomes 100. The upper limit is
    // applied last, so it wins if the two contradict each other.
    if (MinW > FWartosc)
        FWartosc = MinW;
    if (MaxW < FWartosc)
        FWartosc = MaxW;
    // A negative decimal count leaves the amount at the currency's own four decimals.
    if (IloscMiejscPoPrzec >= 0)
        FWartosc = Global::ZaokCurr(FWartosc, static_cast<uint8_t>(IloscMiejscPoPrzec));
    // Uses the rate and multiplier held at this moment, so both must be set before the amount. A
    // zero rate gives a zero foreign amount.
    if (jestWWalucie)
        FWartoscWWalucie = FKurs == Currency() ? Currency() : Global::MulDivRounded2(FWartosc, FKurs, FKrotnosc, 2);
}

bool Tskladnik::JestWartosc() const
{
    // A zero amount still counts as a value when either flag is set.
    if (FWartosc != Currency() || Liczyc || Wymuszony)
        return true;
    return FRozdzielacNaKoszty && FListaKosztow
        && std::any_of(FListaKosztow->begin(), FListaKosztow->end(), [](const TPozycjaKosztow& k) { return k.Skladnik->JestWartosc(); });
}

bool Tskladnik::JestWartoscKorekta() const
{
    // Compares with the PrzedKorekta fields, which must be filled before the correction starts;
    // left at their defaults, any non-zero amount reads as changed.
    if (FWartosc != WartoscPrzedKorekta || Liczyc != LiczycPrzedKorekta || Wymuszony != WymuszonyPrzedKorekta
        || FWartoscWWalucie != WartoscWalutowaPrzedKorekta)
        return true;
    return FRozdzielacNaKoszty && FListaKosztow
        && std::any_of(FListaKosztow->begin(), FListaKosztow->end(),
                       [](const TPozycjaKosztow& k) { return k.Skladnik->JestWartoscKorekta(); });
}

bool Tskladnik::Wpisywany() const
{
    // A constant component can be typed in only when WzorPlik is filled, and one with a formula in
    // wzor cannot be at all.
    return !FRozdzielacNaKoszty && wzor.isEmpty() && (!Staly || !WzorPlik.isEmpty());
}

bool Tskladnik::WpisywanyWRozdzielniku() const
{
    return FRozdzielacNaKoszty && wzor.isEmpty() && (!Staly || !WzorPlik.isEmpty());
}

void Tskladnik::PodsumujKoszty()
{
    if (!FRozdzielacNaKoszty || !FListaKosztow)
        return;
    Currency suma;
    for (const TPozycjaKosztow& k : *FListaKosztow)
        suma += k.Skladnik->Wartosc();
    // The sum passes through the limits too: in a calculated component with a maximum of 100,
    // items of 40 and 70 give 100. Nested split items must have been summed beforehand, as only
    // their current amounts are read.
    SetWartosc(suma);
}

// Copies the definition only. Amount, state, rate, split and the Liczyc and Wymuszony flags stay,
// and the present amount is not fitted to the new limits until the next SetWartosc.
void Tskladnik::PrzepiszZ(const Tskladnik& aSkl)
{
    Kod = aSkl.Kod;
    wzor = aSkl.wzor;
    wzorP = aSkl.wzorP;
    WzorPlik = aSkl.WzorPlik;
    KierunekPlus = aSkl.KierunekPlus;
    Nazwa = aSkl.Nazwa;
    Staly = aSkl.Staly;
    Pomocniczy = aSkl.Pomocniczy;
    IdSkladnik = aSkl.IdSkladnik;
    LiczWszyst = aSkl.LiczWszyst;
    Przepisywac = aSkl.Przepisywac;
    SposobPrzepisywania = aSkl.SposobPrzepisywania;
    MinW = aSkl.MinW;
    MaxW = aSkl.MaxW;
    DoBrutto = aSkl.DoBrutto;
    DoPotracen = aSkl.DoPotracen;
    DoSpol = aSkl.DoSpol;
    DoZdrow = aSkl.DoZdrow;
    DOUrlop = aSkl.DOUrlop;
    DOWypla = aSkl.DOWypla;
    DoChor = aSkl.DoChor;
    KodZasilku = aSkl.KodZasilku;
    IloscMiejscPoPrzec = aSkl.IloscMiejscPoPrzec;
    NieLicz = aSkl.NieLicz;
    KodMacierz = aSkl.KodMacierz;
    DoKomornika = aSkl.DoKomornika;
}
