#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "shell/calculators/Kkalk.h"

#include <QString>
#include <memory>

// One interest period, or one entry of an interest table (valid from DataOd, DataDo unused).
class TobOdseteka : public TObject {
public:
    void MCreate(const QString& AWzor, TDateTime ADataOd, TDateTime ADataDo);

    QString Wzor() const { return FWzor; }
    void SetWzor(const QString& value) { FWzor = value; }
    TDateTime DataOd() const { return FDataOd; }
    void SetDataOd(TDateTime value) { FDataOd = value; }
    TDateTime DataDo() const { return FDataDo; }
    void SetDataDo(TDateTime value) { FDataDo = value; }

private:
    QString FWzor;
    TDateTime FDataOd;
    TDateTime FDataDo;
};

// Owns its periods.
class TListaObOdsetek : public Global::TlistObject {
public:
    void AddPoz(TDateTime ADataOd, TDateTime ADataDo, const QString& AWzor);
    // Null outside the list.
    TobOdseteka* Pole(int AIndex) const;
};

// The evaluator of interest formulas: KWOTA is the amount, ILDNI the number of days.
class TOblczenieNotyOdset : public TKalkulator {
    Q_OBJECT

public:
    explicit TOblczenieNotyOdset(QObject* AOwner = nullptr);

    Currency KWOTA;
    int32_t IlDni = 0;
    QString PROCENT;

private:
    void kKalkFunkcjaSymboli(const QString& symbol, long double& wynik, bool& dobrze) const;
};

// The statutory interest on a late payment, from a table of formulas that change on given dates. Where the
// table comes from and how its kind is chosen is the program's: a descendant implements the two abstract
// operations.
class TobNotaOdsetkowa {
public:
    TobNotaOdsetkowa();
    virtual ~TobNotaOdsetkowa();
    TobNotaOdsetkowa(const TobNotaOdsetkowa&) = delete;
    TobNotaOdsetkowa& operator=(const TobNotaOdsetkowa&) = delete;

    void MCreate(const QString& ANazwaSposobuOdsetek, const QString& AWalutaSkr);

    // Fills the table for the current kind of interest; true when it was loaded.
    virtual bool DoLoadTableOdsetek() = 0;
    // Lets the user choose the kind of interest (and names it); true when one was chosen.
    virtual bool DoWyborTabeliOdsetek() = 0;
    virtual bool WyborTabeliOdsetek();

    void LoadTableOdsetek();
    void TabelaOdsetekClear();
    void TabelaOdsetekAddEl(const QString& AWzor, TDateTime ADataOd);
    // Interest on the amount from the day after the due date to the payment date.
    void WyliczOdsetki(Currency AKwota, TDateTime ATerminPlatnosci, TDateTime ADataZaplaty);

    bool TableOdsetekLoaded() const { return FTableOdsetekLoaded; }
    bool Wyliczone() const { return FWyliczone; }
    TListaObOdsetek& TabelaOdsetek() { return *FTabelaOdsetek; }
    TListaObOdsetek& ListaObliczen() { return *FListaObliczen; }
    Currency WartoscOdsetek() const { return FWartoscOdsetek; }
    QString WalutaSkr() const { return FWalutaSkr; }
    void SetWalutaSkr(const QString& value) { FWalutaSkr = value; }
    bool DobrzeWyliczone() const { return FDobrzeWyliczone; }

    QString NazwaSposobuOdsetek;

private:
    void Resetuj();
    void ObliczOkres(Currency AKwota, TDateTime AOd, TDateTime ADo, const QString& AWzor);

    bool FTableOdsetekLoaded = false;
    bool FWyliczone = false;
    std::unique_ptr<TListaObOdsetek> FTabelaOdsetek;
    std::unique_ptr<TListaObOdsetek> FListaObliczen;
    Currency FWartoscOdsetek;
    std::unique_ptr<TOblczenieNotyOdset> FOblNotyOdset;
    QString FWalutaSkr;
    bool FDobrzeWyliczone = true;
};
