#pragma once

#include "platform/rtl/Currency.h"

#include <QString>

// The change a customer gets back, broken down into banknotes and coins from the largest banknote down.
class TvhReszta {
public:
    void MCreate(const QString& AWalutaSkr, const QString& AWalutaSkrBilon, Currency AMaxBanknot);

    // The change (paid - due); the breakdown goes to JakieWartosci ("1*50zł;1*20zł;1*50gr").
    Currency DajReszte(Currency AKwDoZaplaty, Currency AKwWplacona);
    void PodajReszte(Currency& AWynik, QString& JakieWartosci, Currency AKwDoZaplaty, Currency AKwWplacona);

    Currency MaxBanknot() const { return FMaxBanknot; }
    void SetMaxBanknot(Currency value) { FMaxBanknot = value; }
    QString WalutaSkrBilon() const { return FWalutaSkrBilon; }
    void SetWalutaSkrBilon(const QString& value) { FWalutaSkrBilon = value; }
    QString WalutaSkr() const { return FWalutaSkr; }
    void SetWalutaSkr(const QString& value) { FWalutaSkr = value; }
    QString JakieWartosci() const { return FJakieWartosci; }

private:
    // The denomination after D: two fifths of it when its text holds a 5, else its half.
    static Currency NastepnyNominal(Currency D);
    QString Pozycja(int64_t AIlosc, Currency ANominal) const;

    Currency FMaxBanknot;
    QString FWalutaSkrBilon;
    QString FWalutaSkr;
    QString FJakieWartosci;
};
