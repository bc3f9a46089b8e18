/*
 * Holds a pay component as public settings around a few guarded values. The settings Stan, MinW,
 * MaxW, IloscMiejscPoPrzec and jestWWalucie steer what SetWartosc does with an amount, so they
 * must be in place before it is called; changing them later does not recompute anything. Switching
 * the split on or off creates or destroys the list of cost items, which the component owns, while
 * the components named in the items belong to someone else.
 */
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "tables/shared/zgStr.h"

#include <QString>
#include <QList>
#include <cstdint>
#include <memory>

// One component of a pay calculation: an amount with limits, decimals, a foreign-currency form and an
// optional split into cost items.
class Tskladnik {
public:
    Tskladnik() = default;
    ~Tskladnik() = default;
    // Components refer to each other by plain pointers and own their item list, so they are passed
    // by reference and PrzepiszZ copies the definition where that is wanted.
    Tskladnik(const Tskladnik&) = delete;
    Tskladnik& operator=(const Tskladnik&) = delete;

    bool RozdzielacNaKoszty() const { return FRozdzielacNaKoszty; }
    void SetRozdzielacNaKoszty(bool value);
    Currency Wartosc() const { return FWartosc; }
    void SetWartosc(Currency value);
    Currency WartoscWWalucie() const { return FWartoscWWalucie; }
    // Stores the foreign amount directly; the next SetWartosc overwrites it when the component is
    // calculated and jestWWalucie is set.
    void SetWartoscWWalucie(Currency value) { FWartoscWWalucie = value; }
    Currency Kurs() const { return FKurs; }
    // Does not convert the present amount again; that takes another call of SetWartosc.
    void SetKurs(Currency value) { FKurs = value; }
    Currency Krotnosc() const { return FKrotnosc; }
    void SetKrotnosc(Currency value) { FKrotnosc = value; }

    bool JestWartosc() const;
    bool JestWartoscKorekta() const;
    bool JestCheckBoxLiczyc() const { return !LiczWszyst && !FRozdzielacNaKoszty; }
    bool Wpisywany() const;
    bool WpisywanyWRozdzielniku() const;
    void PodsumujKoszty();
    void PrzepiszZ(const Tskladnik& aSkl);
    void DodajKoszty(const QString& Nr) { Q_UNUSED(Nr); }

    // A cost item: its text and its component (not owned).
    struct TPozycjaKosztow {
        QString Tekst;
        // Must be set before the item is used: summing and the value checks follow it without
        // testing for null.
        Tskladnik* Skladnik = nullptr;
    };
    // The cost items of a split component; null when not split.
    QList<TPozycjaKosztow>* ListaKosztow() const { return FListaKosztow.get(); }

    QString Kod, wzor, wzorP, WzorPlik;
    bool KierunekPlus = false;
    QString Nazwa;
    // Only Liczony makes SetWartosc apply limits, rounding and conversion.
    TStan Stan = Nieliczony;
    bool Staly = false, Pomocniczy = false;
    int32_t IdSkladnik = 0;
    bool LiczWszyst = false, Przepisywac = false;
    int32_t SposobPrzepisywania = 0;
    // Zero is a real limit here, not a sign for "no limit": with both left at zero, every
    // calculated amount becomes zero.
    Currency MinW, MaxW;
    bool DoBrutto = false, DoPotracen = false, DoSpol = false, DoZdrow = false, DOUrlop = false, DOWypla = false,
         DoChor = false;
    int32_t KodZasilku = 0;
    bool Wymuszony = false, Liczyc = false;
    // The default of 0 rounds calculated amounts to whole units; a negative number switches this
    // rounding off.
    int8_t IloscMiejscPoPrzec = 0;
    bool DoPodstNocn = false, DoPremiiProc = false, DoPodstNadgo = false, NiePokazujWRozdzielniku = false;
    int32_t RodzajPotracenia = 0;
    bool MaksimumDoPotracenia = false, DoPodstDoplaNadgo = false;
    int32_t KodMacierz = 0;
    bool DoKomornika = false, NieWplywaNaDopla = false, NieLicz = false, BylaWartosc = false;
    // The state to compare with in JestWartoscKorekta, filled from outside the class.
    Currency WartoscPrzedKorekta, WartoscPrzedKorektaZInnegoMiesWyp, WartoscWalutowaPrzedKorekta;
    bool LiczycPrzedKorekta = false, WymuszonyPrzedKorekta = false, BylaWartoscPrzedKorekta = false;
    bool jestWWalucie = false;
    QString nrKosztow, BylyNrKosztow;
    int32_t idKosztow = 0, BylyIdKosztow = 0;
    Tskladnik* SkladnikNadrz = nullptr;
    TDateTime czasobliczania;

private:
    bool FRozdzielacNaKoszty = false;
    Currency FWartosc, FWartoscWWalucie, FKurs, FKrotnosc;
    // Exists exactly while FRozdzielacNaKoszty is true, as SetRozdzielacNaKoszty changes both
    // together.
    std::unique_ptr<QList<TPozycjaKosztow>> FListaKosztow;
};
