#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "tables/shared/zgStr.h"

#include <QList>
#include <QString>
#include <cstdint>

class Tskladnik;

// One component of a work card: a value typed as text that, by its type, is also held as a number (an
// amount, a day number or a time as decimal hours).
class TKartaPR_skladnik {
public:
    // Value types; any other type keeps the text only.
    static constexpr int32_t typBrak = 0;
    static constexpr int32_t typKwota = 1;
    static constexpr int32_t typData = 2;
    static constexpr int32_t typCzas = 4;

    // A cost item: its text and its component.
    struct TPozycjaKosztow {
        QString Tekst;
        TKartaPR_skladnik* Skladnik = nullptr;
    };

    TKartaPR_skladnik() = default;
    TKartaPR_skladnik(const TKartaPR_skladnik&) = delete;
    TKartaPR_skladnik& operator=(const TKartaPR_skladnik&) = delete;

    const QString& Wartosc() const { return FWartosc; }
    void SetWartosc(const QString& value);
    Currency WartoscCurr() const { return FWartoscCurr; }
    void SetWartoscCurr(Currency value);
    bool RozdzielacNaKoszty() const { return FRozdzielacNaKoszty; }
    void SetRozdzielacNaKoszty(bool value) { FRozdzielacNaKoszty = value; }

    bool JestWartosc() const { return !FWartosc.isEmpty(); }
    bool JestCheckBoxLiczyc() const { return false; }
    bool Wpisywany() const { return false; }
    void DodajKoszty(const QString& Nr) { Q_UNUSED(Nr); }
    // A split component with its cost items supplied takes the sum of their texts read as amounts.
    void PodsumujKoszty();
    void PrzepiszZ(const TKartaPR_skladnik& aSkl);
    // The held time as the hour-count edit shows it ("07:30"); "0:00" when the hours do not fit it.
    QString DajCzas() const;
    // The held date in the short date format; the text becomes its day number.
    QString DajDate();

    QString Kod, wzor, wzorP, WzorPlik;
    bool PrzepiszDzien = false;
    QString Nazwa;
    TStan Stan = Nieliczony;
    int32_t typ = typBrak;
    int32_t IdKartaPR_Skladnik = 0;
    bool Przepisywac = false;
    TDateTime data;
    bool Wymuszony = false, Liczyc = false, NieLicz = false, BylaWartosc = false;
    QString nrKosztow, BylyNrKosztow;
    int32_t idKosztow = 0, BylyIdKosztow = 0;
    Tskladnik* SkladnikNadrz = nullptr;
    // Supplied and owned by the owner of the component.
    QList<TPozycjaKosztow>* ListaKosztow = nullptr;
    int32_t Precyzja = 0;

private:
    void CzytajDate();

    QString FWartosc;
    Currency FWartoscCurr;
    bool FRozdzielacNaKoszty = false;
};
