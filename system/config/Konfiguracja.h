#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/config/KonfigTypesReg.h"
#include "system/register/RejestrOper.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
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

// The folder of the program's own data files (backups, transfer files): the platform's application
// data folder.
QString ProgramDataFolder();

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

    // Transfer orders: every setting is kept per workstation or per company, as the company switch says.
    bool OpcjePrzelewDlaStanowiska() { return KonfFirma->GetParamBool(576, false); }
    void SetOpcjePrzelewDlaStanowiska(bool value) { KonfFirma->SetParamBool(576, value); }
    bool EksportDoPrzelew() { const TPrzelewParam p = Przelew(23, 480); return p.Reader->GetParamBool(p.Id, false); }
    void SetEksportDoPrzelew(bool value) { const TPrzelewParam p = Przelew(23, 480); p.Reader->SetParamBool(p.Id, value); }
    bool DrukDataPrzelew() { const TPrzelewParam p = Przelew(25, 481); return p.Reader->GetParamBool(p.Id, true); }
    void SetDrukDataPrzelew(bool value) { const TPrzelewParam p = Przelew(25, 481); p.Reader->SetParamBool(p.Id, value); }
    bool WydrukSzczegolowy() { const TPrzelewParam p = Przelew(26, 482); return p.Reader->GetParamBool(p.Id, false); }
    void SetWydrukSzczegolowy(bool value) { const TPrzelewParam p = Przelew(26, 482); p.Reader->SetParamBool(p.Id, value); }
    int32_t KolorRamek() { const TPrzelewParam p = Przelew(27, 483); return p.Reader->GetParamInt(p.Id, 220); }
    void SetKolorRamek(int32_t value) { const TPrzelewParam p = Przelew(27, 483); p.Reader->SetParamInt(p.Id, value); }
    int32_t KolorCzerwony() { const TPrzelewParam p = Przelew(28, 484); return p.Reader->GetParamInt(p.Id, 220); }
    void SetKolorCzerwony(int32_t value) { const TPrzelewParam p = Przelew(28, 484); p.Reader->SetParamInt(p.Id, value); }
    bool CzyNIPwNazwie() { const TPrzelewParam p = Przelew(45, 485); return p.Reader->GetParamBool(p.Id, false); }
    void SetCzyNIPwNazwie(bool value) { const TPrzelewParam p = Przelew(45, 485); p.Reader->SetParamBool(p.Id, value); }
    int32_t PrzelGrafOrient() { const TPrzelewParam p = Przelew(5, 486); return p.Reader->GetParamInt(p.Id, 0); }
    void SetPrzelGrafOrient(int32_t value) { const TPrzelewParam p = Przelew(5, 486); p.Reader->SetParamInt(p.Id, value); }
    bool PrzelDrukRamek() { const TPrzelewParam p = Przelew(6, 487); return p.Reader->GetParamBool(p.Id, true); }
    void SetPrzelDrukRamek(bool value) { const TPrzelewParam p = Przelew(6, 487); p.Reader->SetParamBool(p.Id, value); }
    bool PrzelCzyKolor() { const TPrzelewParam p = Przelew(7, 488); return p.Reader->GetParamBool(p.Id, false); }
    void SetPrzelCzyKolor(bool value) { const TPrzelewParam p = Przelew(7, 488); p.Reader->SetParamBool(p.Id, value); }
    bool PrzelCzyPrzel() { const TPrzelewParam p = Przelew(8, 489); return p.Reader->GetParamBool(p.Id, true); }
    void SetPrzelCzyPrzel(bool value) { const TPrzelewParam p = Przelew(8, 489); p.Reader->SetParamBool(p.Id, value); }
    int32_t TypDrukPrzel() { const TPrzelewParam p = Przelew(17, 474); return p.Reader->GetParamInt(p.Id, 1); }
    void SetTypDrukPrzel(int32_t value) { const TPrzelewParam p = Przelew(17, 474); p.Reader->SetParamInt(p.Id, value); }
    int32_t FormatPrzelGraf() { const TPrzelewParam p = Przelew(18, 504); return p.Reader->GetParamInt(p.Id, 3); }
    void SetFormatPrzelGraf(int32_t value) { const TPrzelewParam p = Przelew(18, 504); p.Reader->SetParamInt(p.Id, value); }
    int32_t FormatPrzelUS() { const TPrzelewParam p = Przelew(52, 505); return p.Reader->GetParamInt(p.Id, 4); }
    void SetFormatPrzelUS(int32_t value) { const TPrzelewParam p = Przelew(52, 505); p.Reader->SetParamInt(p.Id, value); }
    int32_t FormatPrzelEl() { const TPrzelewParam p = Przelew(19, 475); return p.Reader->GetParamInt(p.Id, 0); }
    void SetFormatPrzelEl(int32_t value) { const TPrzelewParam p = Przelew(19, 475); p.Reader->SetParamInt(p.Id, value); }
    bool DrukPrzelTekstWstrzel() { const TPrzelewParam p = Przelew(20, 506); return p.Reader->GetParamBool(p.Id, false); }
    void SetDrukPrzelTekstWstrzel(bool value) { const TPrzelewParam p = Przelew(20, 506); p.Reader->SetParamBool(p.Id, value); }
    QString KatalPrzelElAuto() { const TPrzelewParam p = Przelew(126, 477); return p.Reader->GetParamStr(p.Id, ProgramDataFolder()); }
    void SetKatalPrzelElAuto(const QString& value) { const TPrzelewParam p = Przelew(126, 477); p.Reader->SetParamStr(p.Id, value); }
    QString KatalPrzelElPlik() { const TPrzelewParam p = Przelew(127, 478); return p.Reader->GetParamStr(p.Id, ProgramDataFolder()); }
    void SetKatalPrzelElPlik(const QString& value) { const TPrzelewParam p = Przelew(127, 478); p.Reader->SetParamStr(p.Id, value); }
    int32_t PrzelSkala() { const TPrzelewParam p = Przelew(31, 508); return p.Reader->GetParamInt(p.Id, 100); }
    void SetPrzelSkala(int32_t value) { const TPrzelewParam p = Przelew(31, 508); p.Reader->SetParamInt(p.Id, value); }
    QString WersjaPrzelewu() { const TPrzelewParam p = Przelew(32, 509); return p.Reader->GetParamStr(p.Id, QStringLiteral("00")); }
    void SetWersjaPrzelewu(const QString& value) { const TPrzelewParam p = Przelew(32, 509); p.Reader->SetParamStr(p.Id, value); }
    bool DrukujMalyOdcinek() { const TPrzelewParam p = Przelew(33, 510); return p.Reader->GetParamBool(p.Id, false); }
    void SetDrukujMalyOdcinek(bool value) { const TPrzelewParam p = Przelew(33, 510); p.Reader->SetParamBool(p.Id, value); }
    int32_t OdlegloscMiedzyPrzelV() { const TPrzelewParam p = Przelew(34, 511); return p.Reader->GetParamInt(p.Id, 0); }
    void SetOdlegloscMiedzyPrzelV(int32_t value) { const TPrzelewParam p = Przelew(34, 511); p.Reader->SetParamInt(p.Id, value); }
    int32_t OdlegloscMiedzyPrzelH() { const TPrzelewParam p = Przelew(55, 512); return p.Reader->GetParamInt(p.Id, 0); }
    void SetOdlegloscMiedzyPrzelH(int32_t value) { const TPrzelewParam p = Przelew(55, 512); p.Reader->SetParamInt(p.Id, value); }
    QString ZnakiKwoty() { const TPrzelewParam p = Przelew(53, 513); return p.Reader->GetParamStr(p.Id, QString()); }
    void SetZnakiKwoty(const QString& value) { const TPrzelewParam p = Przelew(53, 513); p.Reader->SetParamStr(p.Id, value); }
    bool EtykietaABCD() { const TPrzelewParam p = Przelew(54, 514); return p.Reader->GetParamBool(p.Id, false); }
    void SetEtykietaABCD(bool value) { const TPrzelewParam p = Przelew(54, 514); p.Reader->SetParamBool(p.Id, value); }
    bool NazwaPlikuAutomat() { const TPrzelewParam p = Przelew(67, 476); return p.Reader->GetParamBool(p.Id, false); }
    void SetNazwaPlikuAutomat(bool value) { const TPrzelewParam p = Przelew(67, 476); p.Reader->SetParamBool(p.Id, value); }
    bool DrukujNapisZUSPodatki() { const TPrzelewParam p = Przelew(69, 515); return p.Reader->GetParamBool(p.Id, true); }
    void SetDrukujNapisZUSPodatki(bool value) { const TPrzelewParam p = Przelew(69, 515); p.Reader->SetParamBool(p.Id, value); }
    bool NIPZleceniodawcy() { const TPrzelewParam p = Przelew(71, 516); return p.Reader->GetParamBool(p.Id, false); }
    void SetNIPZleceniodawcy(bool value) { const TPrzelewParam p = Przelew(71, 516); p.Reader->SetParamBool(p.Id, value); }
    bool DrukNazwaBank() { const TPrzelewParam p = Przelew(72, 517); return p.Reader->GetParamBool(p.Id, false); }
    void SetDrukNazwaBank(bool value) { const TPrzelewParam p = Przelew(72, 517); p.Reader->SetParamBool(p.Id, value); }
    bool DrukujR_NR() { const TPrzelewParam p = Przelew(80, 518); return p.Reader->GetParamBool(p.Id, false); }
    void SetDrukujR_NR(bool value) { const TPrzelewParam p = Przelew(80, 518); p.Reader->SetParamBool(p.Id, value); }
    bool Rozbij_Konto() { const TPrzelewParam p = Przelew(81, 519); return p.Reader->GetParamBool(p.Id, true); }
    void SetRozbij_Konto(bool value) { const TPrzelewParam p = Przelew(81, 519); p.Reader->SetParamBool(p.Id, value); }
    bool NazwaPoDacieCzyTerminie() { const TPrzelewParam p = Przelew(83, 479); return p.Reader->GetParamBool(p.Id, true); }
    void SetNazwaPoDacieCzyTerminie(bool value) { const TPrzelewParam p = Przelew(83, 479); p.Reader->SetParamBool(p.Id, value); }
    bool DrukujSeparatorKonta() { const TPrzelewParam p = Przelew(84, 520); return p.Reader->GetParamBool(p.Id, true); }
    void SetDrukujSeparatorKonta(bool value) { const TPrzelewParam p = Przelew(84, 520); p.Reader->SetParamBool(p.Id, value); }
    bool LaczBankKonto() { const TPrzelewParam p = Przelew(85, 521); return p.Reader->GetParamBool(p.Id, true); }
    void SetLaczBankKonto(bool value) { const TPrzelewParam p = Przelew(85, 521); p.Reader->SetParamBool(p.Id, value); }
    int32_t TypKodowania() { const TPrzelewParam p = Przelew(86, 522); return p.Reader->GetParamInt(p.Id, 0); }
    void SetTypKodowania(int32_t value) { const TPrzelewParam p = Przelew(86, 522); p.Reader->SetParamInt(p.Id, value); }
    bool AddDateToVideoTel() { const TPrzelewParam p = Przelew(90, 523); return p.Reader->GetParamBool(p.Id, false); }
    void SetAddDateToVideoTel(bool value) { const TPrzelewParam p = Przelew(90, 523); p.Reader->SetParamBool(p.Id, value); }
    bool DeleteSpaceToVideoTel() { const TPrzelewParam p = Przelew(164, 695); return p.Reader->GetParamBool(p.Id, false); }
    void SetDeleteSpaceToVideoTel(bool value) { const TPrzelewParam p = Przelew(164, 695); p.Reader->SetParamBool(p.Id, value); }
    bool NadpisujPlik() { const TPrzelewParam p = Przelew(94, 524); return p.Reader->GetParamBool(p.Id, false); }
    void SetNadpisujPlik(bool value) { const TPrzelewParam p = Przelew(94, 524); p.Reader->SetParamBool(p.Id, value); }
    QString SymbolWalutyPrzelew() { const TPrzelewParam p = Przelew(101, 525); return p.Reader->GetParamStr(p.Id, QStringLiteral("PLN")); }
    void SetSymbolWalutyPrzelew(const QString& value) { const TPrzelewParam p = Przelew(101, 525); p.Reader->SetParamStr(p.Id, value); }
    // The export file; by default in the temporary folder, named after the program.
    QString EksportDoPrzelewFile();
    void SetEksportDoPrzelewFile(const QString& value);
    // The path of the electronic transfer file, with automatic names where they are switched on.
    QString KatalPrzelEl();
    void SetKatalPrzelEl(const QString& value);
    int32_t GetPrzelGrafMarLeft(int32_t Index);
    void SetPrzelGrafMarLeft(int32_t Index, int32_t Value);
    int32_t GetPrzelGrafMarTop(int32_t Index);
    void SetPrzelGrafMarTop(int32_t Index, int32_t Value);
    int32_t GetKoloryPrzelewu(int32_t Index);
    void SetKoloryPrzelewu(int32_t Index, int32_t Value);
    QString GetKoloryOdcinkowPrzelewu(int32_t Index);
    void SetKoloryOdcinkowPrzelewu(int32_t Index, const QString& Value);
    QString WtyczkaPrzelewElektr() { return KonfFirma->GetParamStr(2208, QStringLiteral("EPRZELEW")); }
    void SetWtyczkaPrzelewElektr(const QString& value) { KonfFirma->SetParamStr(2208, value); }
    bool PlikPrzelDzienAktData() { return KonfFirma->GetParamBool(2288, true); }
    void SetPlikPrzelDzienAktData(bool value) { KonfFirma->SetParamBool(2288, value); }
    int32_t DomyslnyBankNaPrzelew() { return KonfFirma->GetParamInt(538, 0); }
    void SetDomyslnyBankNaPrzelew(int32_t value) { KonfFirma->SetParamInt(538, value); }
    bool RR_PrzelNazwaSkr() { return KonfFirma->GetParamBool(600, false); }
    void SetRR_PrzelNazwaSkr(bool value) { KonfFirma->SetParamBool(600, value); }
    QString KatalogPK();
    void SetKatalogPK(const QString& value) { KonfStan->SetParamStr(70, value); }
    // Set by the printing code before it asks for file names.
    QString DataPrzelewu;
    bool PytajODokPath = false;
    QString KatalEksportu() const;
    void SetKatalEksportu(const QString& value) { FKatalEksportu = value; }
    // Today's date in automatic file names; a clock for tests.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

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
    struct TPrzelewParam {
        TObsTabelaKonf* Reader;
        int32_t Id;
    };
    // The switch is read at every access.
    TPrzelewParam Przelew(int32_t station, int32_t company);
    QString ZamienKatalogEksportu(QString path) const;

    QString FKatalEksportu;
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
