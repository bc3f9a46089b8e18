#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/config/KonfigTypesReg.h"
#include "system/register/RejestrOper.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TvhDatabase;
class TvhSQL;
class TvhTransaction;

// The table reader of one configuration scope: typed reads with defaults, writes through the scope's
// definition when there is one, and service unlocks that hold a company option's rows.
class TObsTabelaKonf {
public:
    TObsTabelaKonf(const QString& TabeleKonfName, const QString& OwnerIdName, bool InSystemDatabase,
                   TKonfigType* aKonfigType, const QString& AktUserInicjalySerwis);
    ~TObsTabelaKonf();
    TObsTabelaKonf(const TObsTabelaKonf&) = delete;
    TObsTabelaKonf& operator=(const TObsTabelaKonf&) = delete;

    void SetDatabase(TvhDatabase* Value);
    TvhDatabase* Database() const { return FDatabase; }
    int32_t OwnerIdValue() const { return FOwnerIdValue; }
    void SetOwnerIdValue(int32_t value) { FOwnerIdValue = value; }

    int32_t GetParamInt(int32_t paramId, int32_t DefValue);
    void SetParamInt(int32_t paramId, int32_t Value);
    QString GetParamStr(int32_t paramId, const QString& DefValue);
    void SetParamStr(int32_t paramId, const QString& Value);
    bool GetParamBool(int32_t paramId, bool DefValue);
    void SetParamBool(int32_t paramId, bool Value);
    TDateTime GetParamDate(int32_t paramId, TDateTime DefValue);
    void SetParamDate(int32_t paramId, TDateTime Value);
    // Amounts are kept with "," as the decimal separator whatever the program's settings.
    Currency GetParamCurrency(int32_t paramId, Currency DefValue);
    void SetParamCurrency(int32_t paramId, Currency Value);
    bool GetParamStrExist(int32_t paramId, QString& Value);
    bool GetParamIntExist(int32_t paramId, int32_t& Value);
    bool GetParamBoolExist(int32_t paramId, bool& Value);

    // Writes the value and holds the parameter's rows in an open transaction until ZdejmijBlokady.
    void SetParamBlokada(int32_t paramId, int32_t Value, int32_t Rejestr_Opreacji);
    void ZdejmijBlokady();

    bool EnableChangeParamAlert() const { return FKonfigType->EnableChangeParamAlert; }
    void SetEnableChangeParamAlert(bool value) { FKonfigType->EnableChangeParamAlert = value; }

private:
    void CzytajWartosc(int32_t paramId, bool& found, QString& text, const QString& defText);
    void ZapiszWartosc(int32_t paramId, const QString& text);
    void AddOperInEdit(int32_t code, const QString& text, int64_t recordId);

    std::unique_ptr<TvhSQL> FsqlGet;
    std::unique_ptr<TvhSQL> FsqlSet;
    std::unique_ptr<TvhSQL> FsqlSetBl;
    std::unique_ptr<TvhSQL> FsqlInsert;
    std::unique_ptr<TvhTransaction> FTransactionEd;
    std::unique_ptr<TvhTransaction> FTransactionBr;
    std::unique_ptr<TvhTransaction> FTransactionBl;
    QString FTabeleKonfName;
    QString FOwnerIdName;
    bool FInSystemDatabase;
    int32_t FOwnerIdValue = 0;
    TvhDatabase* FDatabase = nullptr;
    TKonfigType* FKonfigType;
    const QString& FAktUserInicjalySerwis;
    TRejestrOper FRejestr;
};

enum TUserType : uint8_t { utZwykly, utSerwis };

// The configuration module: who and where the program runs, and its parameters in six scopes.
class TKonfig {
public:
    // Needs the database globals set; becomes the global Konfig.
    TKonfig();
    ~TKonfig();
    TKonfig(const TKonfig&) = delete;
    TKonfig& operator=(const TKonfig&) = delete;

    const QString& AktStanowisko() const { return FAktStanowisko; }
    // Creates or updates the workstation's STANOW row and binds the station readers to it.
    void SetAktStanowisko(const QString& name);
    int32_t AktStanowiskoId() const { return FAktStanowiskoId; }
    int32_t AktUser() const { return FAktUser; }
    void SetAktUser(int32_t id);
    void SetAktFirma(int32_t Id, const QString& ident, const QString& opis, bool MaBazeDokZew);
    int32_t AktGrupa() const { return FAktGrupa; }
    const QString& AktGrupaNazwa() const { return FAktGrupaNazwa; }
    const QString& AktLogin() const { return FAktLogin; }
    const QString& AktUserName() const { return FAktUserName; }
    int32_t AktFirma() const { return FAktFirma; }
    const QString& AktFirmaIdent() const { return FAktFirmaIdent; }
    const QString& AktFirmaOpis() const { return FAktFirmaOpis; }
    bool MaBazeDokZew() const { return FMaBazeDokZew; }
    int32_t Oddzial() const { return FOddzial; }
    TUserType AktUserType() const { return FAktUserType; }
    void SetAktUserType(TUserType value) { FAktUserType = value; }
    const QString& AktUserInicjalySerwis() const { return FAktUserInicjalySerwis; }
    void SetAktUserInicjalySerwis(const QString& value) { FAktUserInicjalySerwis = value; }
    bool AktUserAdmin() const { return FAktGrupa == 1; }
    QString AktUserTypeName() const;
    QString AktUserOpisDoOkna() const;

    QString LastUser() { return KonfStan->GetParamStr(1, QString()); }
    int32_t LastFirmaID() { return KonfStan->GetParamInt(2, 0); }
    bool CzyNowaBaza() { return KonfFirma->GetParamBool(2240, false); }
    // The report engine's page panel.
    bool ShowPanelStron() { return KonfStan->GetParamBool(117, !CzyNowaBaza()); }
    void SetShowPanelStron(bool value) { KonfStan->SetParamBool(117, value); }
    // The backup folder; the program's data folder when none is stored.
    QString ArchiwKat1();
    void SetArchiwKat1(const QString& value) { KonfStan->SetParamStr(75, value); }

    bool EnableChangeParamAlert() const;
    void SetEnableChangeParamAlert(bool value);
    void ZdejmijBlokady();

    TKonfigTypesRegister& TypesRegister() { return FRegister; }
    TKonfigManager& KonfigManager() { return FManager; }
    TKonfigManager& KonfigManager2() { return FManager2; }

    std::unique_ptr<TObsTabelaKonf> KonfStan;
    std::unique_ptr<TObsTabelaKonf> KonfStanFirma;
    std::unique_ptr<TObsTabelaKonf> KonfUser;
    std::unique_ptr<TObsTabelaKonf> KonfUserFirma;
    std::unique_ptr<TObsTabelaKonf> KonfProgram;
    std::unique_ptr<TObsTabelaKonf> KonfFirma;

private:
    QString FAktStanowisko;
    int32_t FAktStanowiskoId = 0;
    int32_t FAktUser = 0;
    int32_t FAktGrupa = 0;
    QString FAktGrupaNazwa;
    QString FAktLogin;
    QString FAktUserName;
    int32_t FAktFirma = 0;
    QString FAktFirmaIdent;
    QString FAktFirmaOpis;
    bool FMaBazeDokZew = false;
    int32_t FOddzial = 0;
    TUserType FAktUserType = utZwykly;
    QString FAktUserInicjalySerwis;
    TKonfigManager FManager;
    TKonfigManager FManager2;
    TKonfigTypesRegister FRegister;
};

// The program's configuration module; null where the program has none.
extern TKonfig* Konfig;
