#pragma once

#include "system/config/Konfiguracja.h"
#include "system/rights/prawaDoCenSprz.h"
#include "system/rights/prawaDoMagazynow.h"

#include <memory>

class TDefDokIParametryNaDate;
class TvhQuery;

// Numbers of decimal places of prices and quantities, read at every company change.
extern int32_t PrecyzjaCenyZakupu;
extern int32_t PrecyzjaCenyEwid;
extern int32_t PrecyzjaIlosci;
extern int32_t PrecyzjaCenySprzUmProm;
extern int32_t PrecyzjaIlosciKPCzynnosci;

// The configuration module of the programs with the trade and invoicing module.
class TkonfOxu : public TKonfig {
public:
    // Becomes KonfOxu and serves the account length to the account tree.
    TkonfOxu();
    ~TkonfOxu() override;
    TkonfOxu(const TkonfOxu&) = delete;
    TkonfOxu& operator=(const TkonfOxu&) = delete;

    void PoZmianieFirmy() override;
    void PoZmianieUzytkownika() override;
    // Whether the user may open the main window of any module.
    bool JestPrawoUserDoJakiegosModulu() override;

    // The characters of an account number before the hyphen: 2 or 3.
    int32_t GetDlugoscSyntetykiKonta();
    bool GetPokazSposZaliczeniaDoKosztow() { return KonfFirma->GetParamBool(2226, false); }
    int32_t GetParam1027() { return KonfFirma->GetParamInt(1027, 0); }
    // The dated parameter 1027 on the date, read anew; the undated value when none is in force.
    int32_t GetParam1027NaDzien(TDateTime AData);
    int32_t GetPanelKlawiszFunkcyjny() { return KonfFirma->GetParamInt(2116, 0); }
    bool GetEdycjaGenNrDostawyPartii() { return KonfFirma->GetParamBool(381, false); }
    bool GetTlumaczeniaAktywne() { return KonfFirma->GetParamBool(2216, false); }
    bool GetObslugaKolumnyKs() { return KonfFirma->GetParamBool(164, false); }
    bool GetAkceptacjaDokumentow() { return KonfFirma->GetParamBool(193, false); }
    static bool OdwrotneObciazenieTylkoDoOdczytu() { return true; }
    bool GetNieWykonujProcDef() { return KonfFirma->GetParamBool(2263, false); }
    int32_t GetGenNrDostawyPartii() { return KonfFirma->GetParamInt(999, 1); }
    bool GetMiesVAT() { return KonfFirma->GetParamBool(814, true); }
    // The folder for opened external documents; where none is set or it does not exist, the user's own folder of
    // the temporary folder, made ready for the user alone.
    QString GetKatalogDokZew();
    int32_t GetLimitRozmiaruDokZew() { return KonfFirma->GetParamInt(2371, 100); }
    bool GetRzutujCechy() { return KonfFirma->GetParamBool(2252, false); }
    bool GetWydrukUproszczony() { return KonfFirma->GetParamBool(2165, false); }
    bool GetDokPrzesylElektron() { return KonfFirma->GetParamBool(2046, false); }
    bool GetAutoAkceptPoz() { return KonfFirma->GetParamBool(1091, false); }
    int32_t GetDomyslnieJakoAnalitykaFK() { return KonfFirma->GetParamInt(922, 0); }
    int32_t GetTransTestowac() { return KonfFirma->GetParamInt(551, 0); }
    QString GetTransLogDir() { return KonfFirma->GetParamStr(552, QString()); }
    int32_t GetTransInterwal() { return KonfFirma->GetParamInt(553, 5); }
    int32_t GetTransTimeActive() { return KonfFirma->GetParamInt(554, 5); }
    TModulZarzadzaniaProdukcja GetModulZarzadzaniaProdukcja() { return ModulZarzadzaniaProdukcja(); }
    bool GetUseDatabaseForRB() { return KonfFirma->GetParamBool(2146, false); }
    bool GetRodzajGrupKartDoZakresuPoz() { return KonfFirma->GetParamBool(2008, false); }
    QString GetGmWydrDefTxtSeparator() { return KonfFirma->GetParamStr(1005, QStringLiteral(":")); }
    int32_t GetMMAutoRealizacja() { return KonfFirma->GetParamInt(726, 0); }
    Currency GetProgWydrukUproszczonyWaluta() { return KonfFirma->GetParamCurrency(2168, Currency(100)); }
    Currency GetProgWydrukUproszczony() { return KonfFirma->GetParamCurrency(2167, Currency(450)); }

    // The window that opens each module, by module number; 0 for modules without one.
    int32_t OknoModulu(int32_t NrMod);

    std::unique_ptr<TvhQuery> qBank;
    // The user's rights to sale prices (for use, not modification) and to warehouses.
    std::unique_ptr<TPrawaDoCenSprz> FPrawaDoCenSprz = std::make_unique<TPrawaDoCenSprz>(false);
    std::unique_ptr<TPrawaDoMagazynow> FPrawaDoMagazynow = std::make_unique<TPrawaDoMagazynow>();
    int32_t FPPRodzProd = 0;
    int32_t FPPID_DodFiltrDlaWydz = 0;
    int32_t fKONTRAH_UZYWAJ_GLOWNI = -1;
    bool fWywolaneDlaRozliczKBI = false;
    bool FSaveWebPanelConf = true;
    bool fKH_SaNiepoprawneKonta = false;
    std::unique_ptr<TDefDokIParametryNaDate> FDefDokIParametryNaDate;

private:
    int32_t fDlugoscSyntetykiKonta = 0;
};

// The number-format masks of a precision: display with thousand separators, and edit.
QString MaskaWyswietlania(int32_t precyzja);
QString MaskaEdycji(int32_t precyzja);

// The government web services of electronic declarations and Intrastat, in their production or, when the
// program's settings file says "TEST" (or 1, T) under this key, in their test environment.
inline const QString KluczSrodowiskaEDeklaracji = QStringLiteral("EDEKLARACJE_SRODOWISKO");
bool SrodowiskoTestoweEDeklaracji();
QString GetAdresIntrastatWsChannel();
QString GetAdresEDeklaracje(bool flag);
// The customs channel's document-handling port of its test environment: the addressee its envelopes name,
// whichever endpoint they are posted to.
QString GetAdresIntrastatWsChannelTestowy();

// The program's invoicing configuration; null where the program has none (the report server).
extern TkonfOxu* KonfOxu;
