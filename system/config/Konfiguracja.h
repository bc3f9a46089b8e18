/*
 * Gives the running program its settings and session identity: workstation, user, company, and
 * typed parameters stored in six scopes. TKonfig holds one TObsTabelaKonf per scope, and most of
 * its accessors are one-line calls that fix the scope, the parameter number and the default. The
 * database globals must be set before TKonfig is built, and the workstation, user and company are
 * then set through their own setters, the last two ending in virtual hooks for descendants.
 * Company master data and the fiscal printer are prepared as records first and then read by column
 * name. A separate flock-based lock guards against a second start on the same workstation.
 */
#pragma once

#include "foundation/system/uGlobalInterface.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/config/ButtonsKonfigJSON.h"
#include "system/config/KonfigTypesReg.h"
#include "system/config/PrintType.h"
#include "system/config/RodzajDrukFisk.h"
#include "system/register/RejestrOper.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>

namespace systemdb {
// Declared only by name, because TKonfig holds both through unique_ptr. Code that destroys a
// TKonfig's members needs the full types, which is why its destructor is declared here without a
// body.
class TQDANEFIRMY;
class TQDRUKARKAFISK;
} // namespace systemdb
// The name is enough for the unique_ptr in TObsTabelaKonf; the destructor's body has to stand
// where the full type is known.
class TKonfTabela;
class TvhDatabase;
class TvhTransaction;

// The table reader of one configuration scope: typed reads with defaults (a failed read raises), writes
// through the scope's type and store, and service unlocks that hold a company option's rows.
class TObsTabelaKonf {
public:
    // The initials come by reference and are kept by reference, so the string passed here must
    // outlive the reader. A temporary would leave FAktUserInicjalySerwis dangling once the call
    // ends.
    TObsTabelaKonf(const QString& TabeleKonfName, const QString& OwnerIdName, bool InSystemDatabase,
                   TKonfigType* aKonfigType, const QString& AktUserInicjalySerwis);
    // Has no inline body because the table and the transactions are incomplete types at this
    // point, and unique_ptr cannot delete an incomplete type.
    ~TObsTabelaKonf();
    // The reader owns its table and open transactions through unique_ptr, and two readers must not
    // share them.
    TObsTabelaKonf(const TObsTabelaKonf&) = delete;
    TObsTabelaKonf& operator=(const TObsTabelaKonf&) = delete;

    // The connection is passed as a raw pointer and is not owned through a smart pointer here, so
    // the caller keeps it alive while the reader uses it. Until this call Database() returns null.
    void SetDatabase(TvhDatabase* Value);
    TvhDatabase* Database() const { return FDatabase; }
    int32_t OwnerIdValue() const { return FOwnerIdValue; }
    // Only stores the number. Nothing is read again at this moment, so values the caller fetched
    // earlier still belong to the previous owner.
    void SetOwnerIdValue(int32_t value) { FOwnerIdValue = value; }

    // The default also comes back when nothing is stored, so a result equal to DefValue does not
    // prove that a row exists. Use GetParamIntExist where that difference matters.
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
    // Goes with the decimal comma rule above: text written to such a parameter in another way must
    // use "," too, or the amount will not read back the same.
    void SetParamCurrency(int32_t paramId, Currency Value);
    // The Exist variants report through the result whether a value is stored and hand the value
    // back in the reference. With them a stored 0 or false differs from no value, which the
    // getters with a default cannot show.
    bool GetParamStrExist(int32_t paramId, QString& Value);
    bool GetParamIntExist(int32_t paramId, int32_t& Value);
    bool GetParamBoolExist(int32_t paramId, bool& Value);

    // Writes the value and holds the parameter's rows in an open transaction until ZdejmijBlokady.
    void SetParamBlokada(int32_t paramId, int32_t Value, int32_t Rejestr_Opreacji);
    // The counterpart of SetParamBlokada: until it runs, the transaction stays open and the
    // parameter's rows stay held.
    void ZdejmijBlokady();

    // The flag lives in the TKonfigType, not in this reader. Every reader built on the same type
    // object therefore sees a change made through any one of them, and the type pointer must be
    // valid before the first call.
    bool EnableChangeParamAlert() const { return FKonfigType->EnableChangeParamAlert; }
    void SetEnableChangeParamAlert(bool value) { FKonfigType->EnableChangeParamAlert = value; }

private:
    // Values travel as text between the typed methods and the store. The found flag is separate
    // from the text, so a stored value that equals the default can still be told from a missing
    // one.
    void CzytajWartosc(int32_t paramId, bool& found, QString& text, const QString& defText);
    void ZapiszWartosc(int32_t paramId, const QString& text);
    void AddOperInEdit(int32_t code, const QString& text, int64_t recordId);

    // Members are destroyed in reverse order of declaration: the register goes first, then the
    // transactions, and this table last. Keep that order in mind when adding a member that refers
    // to another.
    std::unique_ptr<TKonfTabela> FTabela;
    // The register entries of the service unlocks; values are written by the scope's store.
    std::unique_ptr<TvhTransaction> FTransactionEd;
    std::unique_ptr<TvhTransaction> FTransactionBr;
    std::unique_ptr<TvhTransaction> FTransactionBl;
    QString FOwnerIdName;
    int32_t FOwnerIdValue = 0;
    // Borrowed, not owned, and null until SetDatabase is called.
    TvhDatabase* FDatabase = nullptr;
    // Has no initial value here, so the constructor must set it; the alert flag accessors
    // dereference it without a test.
    TKonfigType* FKonfigType;
    // A reference, not a copy: when the owner assigns new initials to its string, the reader sees
    // them at the next use without being told.
    const QString& FAktUserInicjalySerwis;
    TRejestrOper FRejestr;
};

// A named lock held while this process runs: the workstation single-start lock. It is an flock'ed file in
// the user's runtime folder, so the system releases it when the process ends, also abnormally.
class TPSSharedMem {
public:
    // A new object holds no lock: FFd is -1, so Created() is false until CreateShareMem succeeds.
    TPSSharedMem() = default;
    ~TPSSharedMem();
    // A copy would carry the same descriptor number, and closing it in one object would drop the
    // flock that the other still counts on.
    TPSSharedMem(const TPSSharedMem&) = delete;
    TPSSharedMem& operator=(const TPSSharedMem&) = delete;

    QString Name;
    // Valid descriptors start at 0, so the test is "not negative"; a test against zero would miss
    // a lock held on descriptor 0.
    bool Created() const { return FFd >= 0; }
    // Takes the lock, a file of Size bytes; false when another process holds it or it cannot be made.
    bool CreateShareMem(const QString& aName, int32_t Size);
    // Whether another process holds the lock of that name; only looks.
    bool ExistShareMem(const QString& aName);
    // Static, so the path can be worked out without an object and without taking the lock.
    static QString LockPath(const QString& aName);

private:
    bool Refused() const;
    // -1 stands for "no file". It cannot be 0, because 0 is a valid descriptor.
    int FFd = -1;
};

// The login name of the process's user.
QString SystemUserName();

// The folder of the program's own data files (backups, transfer files): the platform's application
// data folder.
QString ProgramDataFolder();

// utZwykly comes first and is also the starting value of FAktUserType, so a session counts as an
// ordinary user until SetAktUserType says otherwise.
enum TUserType : uint8_t { utZwykly, utSerwis, utWlamywacz };
// Stored as an ordinal in workstation parameter 137 (raVhp is 0, raInny is 1). Reordering would
// change the meaning of values already stored; a new value goes at the end, and the upper bound
// passed to Ordinal must move with it.
enum TRodzajArchiwizacja : uint8_t { raVhp, raInny };
enum TFunkcjaDblClick : uint8_t { fdcPokaz, fdcPopraw };
// Kept as an ordinal, 0 to 2, in program parameter 29. The order is part of the stored data.
enum TTransTooLongDatabase : uint8_t { ttldFirma, ttldSystem, ttldFirmaSystem };
enum TDostepRejestrOper : uint8_t { droGrupaAdmin, droGrupaAdminIPrawa };
// The workstation's kind of access to a module: present, or for registering only.
enum TRodzajPrzydzialModul : uint8_t { rpmJest, rpmModulEwidencji };
// Company parameter 2114 holds the ordinal: 0 for mzpPoprzedniaPP, 1 for mzpObiePP, 2 for
// mzpNowaPP.
enum TModulZarzadzaniaProdukcja : uint8_t { mzpPoprzedniaPP, mzpObiePP, mzpNowaPP };
// Has no parameter number of its own: the value is saved with the workstation's fiscal printer by
// zapiszDrukarkeFisk.
enum TSpAutoWysylDokFisk : uint8_t { adwfZawsze, adwfRozliczony, adwfNie };
// The enumerators have no prefix and the enumeration is unscoped, so Latin, Mazovia and WithOutPl
// become names of the global namespace for every file that includes this header. The ordinals 0 to
// 2 are stored in workstation parameter 174.
enum TPolishLetters : uint8_t { Latin, Mazovia, WithOutPl };
enum TCalcFileExtention : uint8_t { cfeCSV, cfeTXT, cfeARK };
// The ordinals 0 to 3 are stored in workstation parameter 178, with cfsComma as the upper bound in
// its getter. A separator added after cfsComma would be read as "not stored" until that bound is
// raised.
enum TCalcFileSeparator : uint8_t { cfsSemiColon, cfsTab, cfsLine, cfsComma };
enum TDBFVersion : uint8_t { dvBDE, dvFoxPro };

// The configuration module: who and where the program runs, and its parameters in six scopes.
class TKonfig : public IKonfig {
public:
    // Needs the database globals set; becomes the global Konfig and GlobalKonfig.
    TKonfig();
    // Declared without a body because the company and printer datasets are only forward-declared
    // here.
    ~TKonfig() override;
    // The globals point at one object, and the readers and datasets are held by unique_ptr, so a
    // second copy has no meaning.
    TKonfig(const TKonfig&) = delete;
    TKonfig& operator=(const TKonfig&) = delete;

    // Returns a reference to the field, so a caller that keeps it sees the new name after the next
    // SetAktStanowisko. Copy it where the old name is still needed.
    const QString& AktStanowisko() const { return FAktStanowisko; }
    // Creates or updates the workstation's STANOW row and binds the station readers to it.
    void SetAktStanowisko(const QString& name);
    int32_t AktStanowiskoId() const { return FAktStanowiskoId; }
    int32_t AktUser() const { return FAktUser; }
    // Takes only the id, unlike SetAktFirma, which receives the company's descriptive data from
    // the caller. The PoZmianieUzytkownika hook runs last, so a descendant loads its settings for
    // the new user.
    void SetAktUser(int32_t id);
    // The caller supplies the identifier, the description and the flag along with the id, so they
    // must belong to the same company. PoZmianieFirmy runs at the end.
    void SetAktFirma(int32_t Id, const QString& ident, const QString& opis, bool MaBazeDokZew);
    int32_t AktGrupa() const { return FAktGrupa; }
    const QString& AktGrupaNazwa() const { return FAktGrupaNazwa; }
    const QString& AktLogin() const { return FAktLogin; }
    const QString& AktUserName() const { return FAktUserName; }
    int32_t AktFirma() const { return FAktFirma; }
    const QString& AktFirmaIdent() const { return FAktFirmaIdent; }
    const QString& AktFirmaOpis() const { return FAktFirmaOpis; }
    bool AktFirmaMaBazeDokZew() const { return FMaBazeDokZew; }
    int32_t Oddzial() const { return FOddzial; }
    TUserType AktUserType() const { return FAktUserType; }
    void SetAktUserType(TUserType value) { FAktUserType = value; }
    const QString& AktUserInicjalySerwis() const { return FAktUserInicjalySerwis; }
    // Assigns into the existing string, so a reader holding a reference to it picks up the new
    // initials at once.
    void SetAktUserInicjalySerwis(const QString& value) { FAktUserInicjalySerwis = value; }
    // Depends on the group alone, not on AktUserType: group 1 gives true, and group 2 or the
    // initial 0 gives false, so nobody is an administrator before a user is set.
    bool AktUserAdmin() const { return FAktGrupa == 1; }
    QString AktUserTypeName() const;
    QString AktUserOpisDoOkna() const;
    QString PrinterName;

    // Called at the end of SetAktFirma and SetAktUser; descendants load their own settings there.
    virtual void PoZmianieFirmy() {}
    // The bodies of both hooks are empty, so a descendant overrides only what it needs. A call
    // made while the TKonfig constructor runs would reach these bodies and not the descendant's,
    // as virtual calls do in C++.
    virtual void PoZmianieUzytkownika() {}
    // Answers true unless a descendant overrides it with a check of its own.
    virtual bool JestPrawoUserDoJakiegosModulu() { return true; }

    // With program parameter 5 on, refuses a second start of this program on the same workstation
    // by the same system user (message and silent abort).
    void UstawBlokadeStanowiska();
    // The lock is kept in the global BlokadaStanowiska and not in a field of this class, so
    // releasing it affects the whole process.
    void ZwolnijBlokadeStanowiska();
    // The lock's name: the program, the workstation and the system user.
    QString NazwaBlokadyStanowiska() const;

    // The ERP's modules, numbered 1 to 19, and their bits in station masks.
    static constexpr int32_t IloscModulow = 19;
    // Converts a module number into the form used in station masks; BtToNrMod goes the other way.
    // The two must stay in step, and a number and its mask form are both plain int32_t, so the
    // compiler will not notice when they are mixed up.
    static int32_t NrModToBt(int32_t NrMod);
    static int32_t BtToNrMod(int32_t bt);
    QString NazwaModulu();
    // The module of the main program (identifier -2); 0 in every other program.
    int32_t AktywnyModul();
    void SetAktywnyModul(int32_t value);
    // The workstation's kind of access to the active module; a program whose licence knows other kinds
    // answers them.
    virtual TRodzajPrzydzialModul AktywnyModulRodzaj() const { return rpmJest; }
    bool UstawPrawaStanowiskaAndModulyFirm();
    // From here to JestPrawoDoDMS the answer is a constant: no station flag, user or company is
    // consulted. The methods are not virtual, so a descendant cannot change the answer for callers
    // that hold a TKonfig pointer.
    bool JestPrawoDoGM() const { return true; }
    bool JestPrawoDoFK() const { return true; }
    bool JestPrawoDoKKH() const { return true; }
    bool JestPrawoDoRR() const { return true; }
    bool JestPrawoDoST() const { return true; }
    bool JestPrawoDoKDPL() const { return true; }
    bool JestPrawoDoRA() const { return true; }
    bool JestPrawoDoPR() const { return true; }
    bool JestPrawoDoSR() const { return true; }
    bool JestPrawoDoWP() const { return true; }
    bool JestPrawoDoCRM() const { return true; }
    bool JestPrawoDoLIC() const { return true; }
    bool JestPrawoDoPP() const { return true; }
    bool JestPrawoDoKF() const { return true; }
    bool JestPrawoDoKPR() const { return true; }
    bool JestPrawoDoKPiR() const { return true; }
    bool JestPrawoDoBI() const { return true; }
    bool JestPrawoDoDMS() const { return true; }
    bool JestPrawoDoJakiegosModulu() const;
    static bool JestPrawoStanowiskaDlaJakiegosZBitow(uint32_t bity);

    // Kept per workstation, so everyone who logs in there shares the one value. It is empty when
    // nothing has been stored.
    QString LastUser() { return KonfStan->GetParamStr(1, QString()); }
    int32_t LastFirmaID() { return KonfStan->GetParamInt(2, 0); }
    // Also decides the default of ShowPanelStron, so a change of company parameter 2240 can show
    // up there.
    bool CzyNowaBaza() { return KonfFirma->GetParamBool(2240, false); }
    // The report engine's page panel.
    bool ShowPanelStron() { return KonfStan->GetParamBool(117, !CzyNowaBaza()); }
    // Once a value is written, the company's parameter 2240 no longer matters for this
    // workstation. With 2240 true and nothing stored, the getter gives !true, that is false; after
    // this setter stores true, it gives true.
    void SetShowPanelStron(bool value) { KonfStan->SetParamBool(117, value); }
    // The backup folder; the program's data folder when none is stored.
    QString ArchiwKat1();
    void SetArchiwKat1(const QString& value) { KonfStan->SetParamStr(75, value); }

    // Transfer orders: every setting is kept per workstation or per company, as the company switch says.
    bool OpcjePrzelewDlaStanowiska() { return KonfFirma->GetParamBool(576, false); }
    // Writes only the switch and copies no settings. If frame colour 100 was stored as company
    // parameter 483, then after the change of scope KolorRamek reads workstation parameter 27 and
    // gives 220 until a value is stored there too.
    void SetOpcjePrzelewDlaStanowiska(bool value) { KonfFirma->SetParamBool(576, value); }
    // The pattern for the whole block: Przelew gets the workstation number first and the company
    // number second, and returns the reader together with the number that fits it. The default is
    // the same for both scopes. Since Przelew reads the switch, each access costs one more
    // parameter read.
    bool EksportDoPrzelew() { const TPrzelewParam p = Przelew(23, 480); return p.Reader->GetParamBool(p.Id, false); }
    // The setter asks Przelew again and so writes to the scope valid at this moment. Both numbers
    // must match those of the getter, or a saved value would not be read back.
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
    // The default is an argument, so ProgramDataFolder() is called at each read, even when a
    // folder is stored.
    QString KatalPrzelElAuto() { const TPrzelewParam p = Przelew(126, 477); return p.Reader->GetParamStr(p.Id, ProgramDataFolder()); }
    void SetKatalPrzelElAuto(const QString& value) { const TPrzelewParam p = Przelew(126, 477); p.Reader->SetParamStr(p.Id, value); }
    QString KatalPrzelElPlik() { const TPrzelewParam p = Przelew(127, 478); return p.Reader->GetParamStr(p.Id, ProgramDataFolder()); }
    void SetKatalPrzelElPlik(const QString& value) { const TPrzelewParam p = Przelew(127, 478); p.Reader->SetParamStr(p.Id, value); }
    int32_t PrzelSkala() { const TPrzelewParam p = Przelew(31, 508); return p.Reader->GetParamInt(p.Id, 100); }
    void SetPrzelSkala(int32_t value) { const TPrzelewParam p = Przelew(31, 508); p.Reader->SetParamInt(p.Id, value); }
    // Kept as text, because the default "00" would lose its leading zero as a number.
    QString WersjaPrzelewu() { const TPrzelewParam p = Przelew(32, 509); return p.Reader->GetParamStr(p.Id, QStringLiteral("00")); }
    void SetWersjaPrzelewu(const QString& value) { const TPrzelewParam p = Przelew(32, 509); p.Reader->SetParamStr(p.Id, value); }
    bool DrukujMalyOdcinek() { const TPrzelewParam p = Przelew(33, 510); return p.Reader->GetParamBool(p.Id, false); }
    void SetDrukujMalyOdcinek(bool value) { const TPrzelewParam p = Przelew(33, 510); p.Reader->SetParamBool(p.Id, value); }
    // The vertical distance uses 34 and 511, the horizontal one below uses 55 and 512. The
    // workstation numbers are not neighbours, so one pair cannot be derived from the other.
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
    // "PLN" is given only when nothing is stored in the chosen scope; a different stored symbol
    // replaces it.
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
    // From here to RR_PrzelNazwaSkr the settings go straight to KonfFirma and do not depend on the
    // switch in parameter 576.
    QString WtyczkaPrzelewElektr() { return KonfFirma->GetParamStr(2208, QStringLiteral("EPRZELEW")); }
    void SetWtyczkaPrzelewElektr(const QString& value) { KonfFirma->SetParamStr(2208, value); }
    bool PlikPrzelDzienAktData() { return KonfFirma->GetParamBool(2288, true); }
    void SetPlikPrzelDzienAktData(bool value) { KonfFirma->SetParamBool(2288, value); }
    int32_t DomyslnyBankNaPrzelew() { return KonfFirma->GetParamInt(538, 0); }
    void SetDomyslnyBankNaPrzelew(int32_t value) { KonfFirma->SetParamInt(538, value); }
    bool RR_PrzelNazwaSkr() { return KonfFirma->GetParamBool(600, false); }
    void SetRR_PrzelNazwaSkr(bool value) { KonfFirma->SetParamBool(600, value); }
    QString KatalogPK();
    // Writes to the workstation even when the other transfer settings are kept per company.
    void SetKatalogPK(const QString& value) { KonfStan->SetParamStr(70, value); }
    // Set by the printing code before it asks for file names.
    QString DataPrzelewu;
    // A plain field in memory, not a parameter: it starts as false and is lost with the object.
    bool PytajODokPath = false;
    QString KatalEksportu() const;
    // Kept in memory only, so the chosen folder lasts for the life of this object and is not
    // stored in any scope.
    void SetKatalEksportu(const QString& value) { FKatalEksportu = value; }
    // Today's date in automatic file names; a clock for tests.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // Company master data valid on a day (0: the newest) and the workstation's fiscal printer.
    bool NiePrzygotujDanychFirmy = false;
    // Loads the record that the accessors below read by column name, so call it before them, and
    // again when another day or company is needed.
    void PrzygotujDaneFirmy(TDateTime naDzien);
    // Turns each line break into a space: "A\r\nB" becomes "A B". Only the pair \r\n is replaced,
    // so a lone \n stays. The change is made on the returned copy, not on the loaded record.
    QString NazwaFirmy() { return DaneFirmy(QStringLiteral("NAZWA_FIRMY")).replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }
    // The same text with ";" for each line break: "A\r\nB" becomes "A;B".
    QString NazwaFirmyMemo() { return DaneFirmy(QStringLiteral("NAZWA_FIRMY")).replace(QStringLiteral("\r\n"), QStringLiteral(";")); }
    // Leaves the line breaks in, as does NazwaFirmyDL below; use NazwaFirmy where one line is
    // needed.
    QString NazwaFirmyCRLF() { return DaneFirmy(QStringLiteral("NAZWA_FIRMY")); }
    QString NazwaFirmyDL() { return DaneFirmy(QStringLiteral("NAZWA_FIRMY")); }
    QString NazwaSkrocona() { return DaneFirmy(QStringLiteral("NAZWA_SKROCONA")); }
    QString Ulica() { return DaneFirmy(QStringLiteral("ULICA")); }
    QString NrDomu() { return DaneFirmy(QStringLiteral("NRDOMU")); }
    QString NrLokalu() { return DaneFirmy(QStringLiteral("NRLOKALU")); }
    QString Miejscowosc() { return DaneFirmy(QStringLiteral("MIEJSCOWOSC")); }
    QString KodPocztowy() { return DaneFirmy(QStringLiteral("KODPOCZTOWY")); }
    QString Poczta() { return DaneFirmy(QStringLiteral("POCZTA")); }
    QString Nip() { return DaneFirmy(QStringLiteral("NIP")); }
    QString Regon() { return DaneFirmy(QStringLiteral("REGON")); }
    QString Telefon() { return DaneFirmy(QStringLiteral("TELEFON")); }
    QString Fax() { return DaneFirmy(QStringLiteral("FAX")); }
    QString Email() { return DaneFirmy(QStringLiteral("EMAIL")); }
    QString WWW() { return DaneFirmy(QStringLiteral("WWW")); }
    QString Pieczec() { return DaneFirmy(QStringLiteral("PIECZEC")); }
    QString KodAdmGminy() { return DaneFirmy(QStringLiteral("KODGUSGMINY")); }
    // The flag is compared as text, so only exactly "1" is true; an empty column or any other text
    // is false.
    bool PodatnikUE() { return DaneFirmy(QStringLiteral("PODATNIKUE")) == QStringLiteral("1"); }
    bool VatKwartalnie() { return DaneFirmy(QStringLiteral("VAT7KWARTALNIE")) == QStringLiteral("1"); }
    // A company parameter, not a column of the master data, so the day given to PrzygotujDaneFirmy
    // has no effect on it.
    int32_t PilGL() { return KonfFirma->GetParamInt(160, 2); }
    // The space is added unconditionally: with both columns empty the result is a single space, so
    // isEmpty() on it is false.
    QString AdresPoczta() { return KodPocztowy() + u' ' + Poczta(); }
    QString AdresUlica();

    // Prepares the printer record that DrukarkaInt reads. Without a row, each accessor below gives
    // the second argument of its DrukarkaInt call.
    void PrzygotujDrukarkeFisk();
    // Without a printer row the value is 1, so the answer is true; WysuwSzuflada below uses 0 and
    // answers false.
    bool DrukowacJM() { return DrukarkaInt(QStringLiteral("DRUKOWACJM"), 1) == 1; }
    bool WysuwSzuflada() { return DrukarkaInt(QStringLiteral("WYSUWACSZUFLADE"), 0) == 1; }
    int32_t ilZnIndeksDrFisk() { return DrukarkaInt(QStringLiteral("ILZNAKOWINDEKSU"), 10); }
    int32_t ilZnIdentyfDrFisk() { return DrukarkaInt(QStringLiteral("ILZNAKOWIDENTYF"), 20); }
    int32_t ilZnNazwaDrFisk() { return DrukarkaInt(QStringLiteral("ILZNAKOWNAZWY"), 0); }
    int32_t NrPortuDrukarki() { return DrukarkaInt(QStringLiteral("PORT"), 1); }
    int32_t SpDrukDokFiskBad() { return DrukarkaInt(QStringLiteral("SPDRUKDOKFISKBAD"), 1); }
    TSpAutoWysylDokFisk SpAutoWysylDokFisk();
    // 0 when the workstation has no printer row.
    int32_t IDDrukFisk() { return DrukarkaInt(QStringLiteral("ID_DRUKARKAFISK"), 0); }
    TrodzajDrukFisk RodzajDrukFisk()
    {
        // The row holds a number, which the global list of printer kinds turns into the
        // enumeration; without a row the number looked up is 0. That list must exist before this
        // call.
        return RodzajeDrukarekFiskalnych->KonfNumerNaTypLMKQOR(DrukarkaInt(QStringLiteral("TYPDRUKARKI"), 0));
    }
    // Saves the workstation's fiscal printer (drfNone removes it) and reloads it, also after a failure.
    void zapiszDrukarkeFisk(TrodzajDrukFisk ARodzajDrukFisk, bool ADrukowacJM, bool AWysuwSzuflada, int32_t AilZnakIndeks,
                            int32_t AilZnakIdentyf, int32_t AilZnakNazwy, int32_t ANrPortuDrukarki,
                            int32_t ASpDrukDokFiskBad, TSpAutoWysylDokFisk ASpAutoWysylDokFisk);
    uint8_t PolskieZnaki() const { return 0; }
    // The control settings from here on are workstation parameters, not columns of the printer
    // row. They are not among the arguments of zapiszDrukarkeFisk, so they have to be stored
    // separately.
    int32_t DrukFiskSterowProt() { return KonfStan->GetParamInt(87, 0); }
    void SetDrukFiskSterowProt(int32_t value) { KonfStan->SetParamInt(87, value); }
    QString DrukFiskSterowPrzerwanie() { return KonfStan->GetParamStr(88, QString()); }
    void SetDrukFiskSterowPrzerwanie(const QString& value) { KonfStan->SetParamStr(88, value); }
    QString DrukFiskSterowWeWy() { return KonfStan->GetParamStr(89, QString()); }
    void SetDrukFiskSterowWeWy(const QString& value) { KonfStan->SetParamStr(89, value); }
    QString DrukFiskGigaKasjer() { return KonfStan->GetParamStr(134, QString()); }
    // Cashier numbers 1 to 4; anything else becomes 1.
    void SetDrukFiskGigaKasjer(const QString& value);
    // The printer's password is kept encrypted (KonfigSekret).
    QString DrukFiskGigaHaslo();
    void SetDrukFiskGigaHaslo(const QString& value);
    bool DrukFiskPosnetNowaObsluga() { return KonfStan->GetParamBool(142, false); }
    void SetDrukFiskPosnetNowaObsluga(bool value) { KonfStan->SetParamBool(142, value); }
    bool DrukFiskUSB() { return KonfStan->GetParamBool(143, false); }
    void SetDrukFiskUSB(bool value) { KonfStan->SetParamBool(143, value); }
    bool DrukFiskRodzDrukNrSystem() { return KonfStan->GetParamBool(187, false); }
    void SetDrukFiskRodzDrukNrSystem(bool value) { KonfStan->SetParamBool(187, value); }

    // Print settings that override the print engine's own: each getter tells whether a value is stored.
    bool GetPrintParam_PortToPrint(QString& value) { return KonfStan->GetParamStrExist(173, value); }
    void SetPrintParam_PortToPrint(const QString& value) { KonfStan->SetParamStr(173, value); }
    // Passes WithOutPl as the last valid ordinal. A stored 3 is out of range, so the result is
    // false and value keeps what the caller put there.
    bool GetPrintParam_PolishLetters(TPolishLetters& value) { return OrdinalExist(*KonfStan, 174, WithOutPl, value); }
    void SetPrintParam_PolishLetters(TPolishLetters value) { KonfStan->SetParamInt(174, value); }
    bool GetPrintParam_TxtCodePrinter(int32_t& value) { return KonfStan->GetParamIntExist(175, value); }
    void SetPrintParam_TxtCodePrinter(int32_t value) { KonfStan->SetParamInt(175, value); }
    bool GetPrintParam_JoinFontToPDF(bool& value) { return KonfStan->GetParamBoolExist(176, value); }
    void SetPrintParam_JoinFontToPDF(bool value) { KonfStan->SetParamBool(176, value); }
    bool GetPrintParam_CalcFileExtention(TCalcFileExtention& value) { return OrdinalExist(*KonfStan, 177, cfeARK, value); }
    void SetPrintParam_CalcFileExtention(TCalcFileExtention value) { KonfStan->SetParamInt(177, value); }
    bool GetPrintParam_CalcFileSeparator(TCalcFileSeparator& value) { return OrdinalExist(*KonfStan, 178, cfsComma, value); }
    void SetPrintParam_CalcFileSeparator(TCalcFileSeparator value) { KonfStan->SetParamInt(178, value); }
    // ptPDFBase is the upper bound, so a kind added after it in TPrintType would count as not
    // stored until the bound here is changed.
    bool GetPrintParam_PrintTypeToEmail(TPrintType& value) { return OrdinalExist(*KonfStan, 179, ptPDFBase, value); }
    void SetPrintParam_PrintTypeToEmail(TPrintType value) { KonfStan->SetParamInt(179, value); }
    bool GetPrintParam_DirectoryName(QString& value) { return KonfStan->GetParamStrExist(180, value); }
    void SetPrintParam_DirectoryName(const QString& value) { KonfStan->SetParamStr(180, value); }
    bool GetPrintParam_VersionDBF(TDBFVersion& value) { return OrdinalExist(*KonfStan, 181, dvFoxPro, value); }
    void SetPrintParam_VersionDBF(TDBFVersion value) { KonfStan->SetParamInt(181, value); }
    bool GetPrintParam_Id_MiejsceSprz(int32_t& value) { return KonfStan->GetParamIntExist(182, value); }
    void SetPrintParam_Id_MiejsceSprz(int32_t value) { KonfStan->SetParamInt(182, value); }
    bool GetPrintParam_GreyColor(int32_t& value) { return KonfStan->GetParamIntExist(183, value); }
    void SetPrintParam_GreyColor(int32_t value) { KonfStan->SetParamInt(183, value); }
    // Unlike the print settings above, this one and its setter use the program scope, so it does
    // not differ between workstations.
    bool GetPrintParam_DoNazwyPlikDodFirma(bool& value) { return KonfProgram->GetParamBoolExist(26, value); }
    void SetPrintParam_DoNazwyPlikDodFirma(bool value) { KonfProgram->SetParamBool(26, value); }
    // The defined printouts; by default the "Formularze" folder of the installation's shared folder.
    QString KatWydDef();
    void SetKatWydDef(const QString& value) { KonfStan->SetParamStr(82, value); }
    // The quick-action bar's look; the defaults hold until one of the three is written.
    bool ButtonsDisableFrame() { return Buttons(&TButtonsKonfigJSON::ButtonsDisableFrame, false); }
    void SetButtonsDisableFrame(bool value) { SetButtons(&TButtonsKonfigJSON::ButtonsDisableFrame, value); }
    // The theme is disabled by default, while the frame and hot defaults are false.
    bool ButtonsDisableThema() { return Buttons(&TButtonsKonfigJSON::ButtonsDisableThema, true); }
    void SetButtonsDisableThema(bool value) { SetButtons(&TButtonsKonfigJSON::ButtonsDisableThema, value); }
    bool ButtonsDisableHot() { return Buttons(&TButtonsKonfigJSON::ButtonsDisableHot, false); }
    void SetButtonsDisableHot(bool value) { SetButtons(&TButtonsKonfigJSON::ButtonsDisableHot, value); }
    // Switches the screen resolution to the forced one, when there is one.
    void PrzygotujRozdzielczoscEkranu();
    // Installed by the desktop shell: selects and applies a resolution by its key.
    std::function<void(const QString& key, bool apply)> SetApplicationResolutionByKey;

    // General settings.
    TRodzajArchiwizacja RodzajArchiwizacja() { return TRodzajArchiwizacja(Ordinal(*KonfStan, 137, raVhp, raInny)); }
    void SetRodzajArchiwizacja(TRodzajArchiwizacja value) { KonfStan->SetParamInt(137, value); }
    // A value that cannot be read shows the row.
    TFunkcjaDblClick ObsFunkcjaDblClick();
    // Writes the ordinal as it is; the range matters only when it is read.
    void SetObsFunkcjaDblClick(TFunkcjaDblClick value) { KonfProgram->SetParamInt(19, value); }
    // Ordinal gives the default outside 0 to ttldFirmaSystem: a stored 7 is read as ttldFirma,
    // while a stored 2 is read as ttldFirmaSystem.
    TTransTooLongDatabase TransTooLongDatabase() { return TTransTooLongDatabase(Ordinal(*KonfProgram, 29, ttldFirma, ttldFirmaSystem)); }
    void SetTransTooLongDatabase(TTransTooLongDatabase value) { KonfProgram->SetParamInt(29, value); }
    TDostepRejestrOper DostepRejestrOper() { return TDostepRejestrOper(Ordinal(*KonfFirma, 2043, droGrupaAdmin, droGrupaAdminIPrawa)); }
    void SetDostepRejestrOper(TDostepRejestrOper value) { KonfFirma->SetParamInt(2043, value); }
    TModulZarzadzaniaProdukcja ModulZarzadzaniaProdukcja() { return TModulZarzadzaniaProdukcja(Ordinal(*KonfFirma, 2114, mzpPoprzedniaPP, mzpNowaPP)); }
    bool AktywnaNowaProdukcja();
    // Writes only the user's own parameter 232; the company's choice in parameter 2114 stays as it
    // was.
    void SetAktywnaNowaProdukcja(bool value) { KonfUser->SetParamBool(232, value); }
    bool Druk_dane_wlasc() { return KonfStan->GetParamBool(35, false); }
    void SetDruk_dane_wlasc(bool value) { KonfStan->SetParamBool(35, value); }
    bool Druk_PytajOReadOnly() { return KonfStan->GetParamBool(113, false); }
    void SetDruk_PytajOReadOnly(bool value) { KonfStan->SetParamBool(113, value); }
    // Tests the connection first, so KonfFirma is not touched while no company database is
    // connected; a failed read there would raise.
    bool DrukWydrukAutomatRBFormularzF3F5F8() { return FirmaPolaczona() ? KonfFirma->GetParamBool(912, false) : false; }
    // Without a company the value is dropped and the caller gets no sign of it: the getter goes on
    // giving its fixed answer.
    void SetDrukWydrukAutomatRBFormularzF3F5F8(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(912, value); }
    bool Wydruki_Zapis_Do_Bazy() { return KonfFirma->GetParamBool(844, false); }
    void SetWydruki_Zapis_Do_Bazy(bool value) { KonfFirma->SetParamBool(844, value); }
    bool WydrukiStanowiskowe() { return KonfProgram->GetParamBool(13, false); }
    void SetWydrukiStanowiskowe(bool value) { KonfProgram->SetParamBool(13, value); }
    int32_t KodowanieEksportuWydrDef() { return KonfUser->GetParamInt(162, 0); }
    void SetKodowanieEksportuWydrDef(int32_t value) { KonfUser->SetParamInt(162, value); }
    bool S_StareWydruki() { return KonfUser->GetParamBool(143, false); }
    bool StarePity() { return KonfUser->GetParamBool(1024, false); }
    bool RaportRTFSendMailType() override { return KonfUser->GetParamBool(254, true); }
    void SetRaportRTFSendMailType(bool value) override { KonfUser->SetParamBool(254, value); }
    bool NatywnyFormatDlaEksportuZTabZaawansowanej() { return KonfFirma->GetParamBool(2268, true); }
    void SetNatywnyFormatDlaEksportuZTabZaawansowanej(bool value) { KonfFirma->SetParamBool(2268, value); }
    bool Archiwizowac() { return KonfStan->GetParamBool(74, true); }
    void SetArchiwizowac(bool value) { KonfStan->SetParamBool(74, value); }
    bool Archiwizowac_A() { return KonfStan->GetParamBool(79, false); }
    void SetArchiwizowac_A(bool value) { KonfStan->SetParamBool(79, value); }
    // Folders 2 to 5 are empty when not set, unlike ArchiwKat1, which falls back to the program's
    // data folder. Their numbers are 76, 114, 115 and 116, so they cannot be computed from the
    // folder's position.
    QString ArchiwKat2() { return KonfStan->GetParamStr(76, QString()); }
    void SetArchiwKat2(const QString& value) { KonfStan->SetParamStr(76, value); }
    QString ArchiwKat3() { return KonfStan->GetParamStr(114, QString()); }
    void SetArchiwKat3(const QString& value) { KonfStan->SetParamStr(114, value); }
    QString ArchiwKat4() { return KonfStan->GetParamStr(115, QString()); }
    void SetArchiwKat4(const QString& value) { KonfStan->SetParamStr(115, value); }
    QString ArchiwKat5() { return KonfStan->GetParamStr(116, QString()); }
    void SetArchiwKat5(const QString& value) { KonfStan->SetParamStr(116, value); }
    int32_t ArchiwCzestotliwosc() { return KonfStan->GetParamInt(77, 0); }
    void SetArchiwCzestotliwosc(int32_t value) { KonfStan->SetParamInt(77, value); }
    int32_t ArchiwIloscKopii() { return KonfStan->GetParamInt(78, 2); }
    void SetArchiwIloscKopii(int32_t value) { KonfStan->SetParamInt(78, value); }
    QString InnyPakerExePath() { return KonfStan->GetParamStr(138, QString()); }
    void SetInnyPakerExePath(const QString& value) { KonfStan->SetParamStr(138, value); }
    QString InnyPakerExt() { return KonfStan->GetParamStr(139, QString()); }
    void SetInnyPakerExt(const QString& value) { KonfStan->SetParamStr(139, value); }
    QString InnyPakerParams() { return KonfStan->GetParamStr(140, QString()); }
    void SetInnyPakerParams(const QString& value) { KonfStan->SetParamStr(140, value); }
    bool JednoLogowanieStanowiska() { return KonfProgram->GetParamBool(5, false); }
    // Only stores the switch that UstawBlokadeStanowiska consults. It neither takes the lock nor
    // gives up one already held.
    void SetJednoLogowanieStanowiska(bool value) { KonfProgram->SetParamBool(5, value); }
    QString WymusCiagPolaczenia() { return KonfProgram->GetParamStr(12, QString()); }
    void SetWymusCiagPolaczenia(const QString& value) { KonfProgram->SetParamStr(12, value); }
    int32_t AutomatyczneWylogowanie() { return KonfProgram->GetParamInt(17, 0); }
    void SetAutomatyczneWylogowanie(int32_t value) { KonfProgram->SetParamInt(17, value); }
    bool BlokadySOAP() { return KonfProgram->GetParamBool(22, false); }
    void SetBlokadySOAP(bool value) { KonfProgram->SetParamBool(22, value); }
    QString BlokadySoapAdres() { return KonfProgram->GetParamStr(23, QString()); }
    void SetBlokadySoapAdres(const QString& value) { KonfProgram->SetParamStr(23, value); }
    bool TworzRejestrLogowania() { return KonfProgram->GetParamBool(24, true); }
    void SetTworzRejestrLogowania(bool value) { KonfProgram->SetParamBool(24, value); }
    int32_t AutomatyczneZamkniecie() { return KonfProgram->GetParamInt(28, 0); }
    void SetAutomatyczneZamkniecie(int32_t value) { KonfProgram->SetParamInt(28, value); }
    int32_t AlertTimerInterval() { return KonfProgram->GetParamInt(30, 60); }
    void SetAlertTimerInterval(int32_t value) { KonfProgram->SetParamInt(30, value); }
    QString WymusRozdzielczosc() { return KonfStan->GetParamStr(224, QString()); }
    // Stores the key only; the screen changes when PrzygotujRozdzielczoscEkranu is called.
    void SetWymusRozdzielczosc(const QString& value) { KonfStan->SetParamStr(224, value); }
    int32_t StronaKodowaDlaParametrow() { return KonfStan->GetParamInt(190, 0); }
    void SetStronaKodowaDlaParametrow(int32_t value) { KonfStan->SetParamInt(190, value); }
    QString Skins() override { return KonfUser->GetParamStr(222, QString()); }
    void SetSkins(const QString& value) override { KonfUser->SetParamStr(222, value); }
    bool SkinsAnim() override { return KonfUser->GetParamBool(223, true); }
    void SetSkinsAnim(bool value) override { KonfUser->SetParamBool(223, value); }
    // Held in memory and false at each start, unlike Skins and SkinsAnim, which are stored for the
    // user.
    bool SkinActive() override { return fSkinActive; }
    void SetSkinActive(bool value) override { fSkinActive = value; }
    bool EDI_XML_wJednejLini() override { return FEDI_XML_wJednejLini; }
    void SetEDI_XML_wJednejLini(bool value) override { FEDI_XML_wJednejLini = value; }
    bool KopiowacNaglowekGrida() { return KonfUser->GetParamBool(110, false); }
    void SetKopiowacNaglowekGrida(bool value) { KonfUser->SetParamBool(110, value); }
    bool PokazIkoneSearchTree() { return KonfUser->GetParamBool(262, true); }
    void SetPokazIkoneSearchTree(bool value) { KonfUser->SetParamBool(262, value); }
    bool PokazSQL() { return KonfUser->GetParamBool(282, false); }
    void SetPokazSQL(bool value) { KonfUser->SetParamBool(282, value); }
    int32_t OstatniMiesiacKH() { return KonfUser->GetParamInt(32, 0); }
    void SetOstatniMiesiacKH(int32_t value) { KonfUser->SetParamInt(32, value); }
    // Without a company the answer equals the stored default, true, so only a company that stored
    // false makes a difference.
    bool OknaEdModalne() { return FirmaPolaczona() ? KonfFirma->GetParamBool(2105, true) : true; }
    void SetOknaEdModalne(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(2105, value); }
    bool OdswiezajPrzyPrzalaczaniuOkienka() { return FirmaPolaczona() ? KonfFirma->GetParamBool(688, true) : true; }
    void SetOdswiezajPrzyPrzalaczaniuOkienka(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(688, value); }
    // Has no connection test, unlike its neighbours, so call it only when a company database is
    // connected.
    bool PokazujFiltrPrzedKontrahentem() { return KonfFirma->GetParamBool(689, false); }
    void SetPokazujFiltrPrzedKontrahentem(bool value) { KonfFirma->SetParamBool(689, value); }
    // The answer without a company is the opposite of the default with one: true while none is
    // connected, false for a company that has stored nothing.
    bool BrakPrzyciskuWyjscieNaOknie() { return FirmaPolaczona() ? KonfFirma->GetParamBool(2108, false) : true; }
    void SetBrakPrzyciskuWyjscieNaOknie(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(2108, value); }
    bool PopupMenuInOldStyle() { return KonfFirma->GetParamBool(2137, false); }
    void SetPopupMenuInOldStyle(bool value) { KonfFirma->SetParamBool(2137, value); }
    bool EdytorCechInOldStyle() { return KonfFirma->GetParamBool(2186, false); }
    void SetEdytorCechInOldStyle(bool value) { KonfFirma->SetParamBool(2186, value); }
    // Here too the two defaults differ: true for a connected company with nothing stored, false
    // without a company.
    bool PytacPrzedF5() { return FirmaPolaczona() ? KonfFirma->GetParamBool(866, true) : false; }
    void SetPytacPrzedF5(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(866, value); }
    bool CzytParamKonfigZBazy() { return KonfFirma->GetParamBool(755, false); }
    bool TEMPORARYTABLE() { return KonfFirma->GetParamBool(867, false); }
    bool SlownikiDefZezwalajDefiniowac() { return KonfFirma->GetParamBool(602, false); }
    void SetSlownikiDefZezwalajDefiniowac(bool value) { KonfFirma->SetParamBool(602, value); }
    bool BazaFkWgMiejsc() { return KonfFirma->GetParamBool(1037, false); }
    void SetBazaFkWgMiejsc(bool value) { KonfFirma->SetParamBool(1037, value); }
    bool JestNewProcedureNAGL_FA_ZAL_ROZDZIEL() { return KonfFirma->GetParamBool(2035, false); }
    void SetJestNewProcedureNAGL_FA_ZAL_ROZDZIEL(bool value) { KonfFirma->SetParamBool(2035, value); }
    bool PoprawionoFaVatUeOdWalutyBrakCenyDostawy() { return KonfFirma->GetParamBool(2135, false); }
    void SetPoprawionoFaVatUeOdWalutyBrakCenyDostawy(bool value) { KonfFirma->SetParamBool(2135, value); }
    bool PotrzebnaRekompSkrypt() { return KonfFirma->GetParamBool(2241, false); }
    void SetPotrzebnaRekompSkrypt(bool value) { KonfFirma->SetParamBool(2241, value); }
    // Without a company it answers true, so a caller that asks whether the work still has to be
    // done finds nothing to do. A connected company with nothing stored gives false.
    // DodanoParamKpir_PND and DodanoParamRyczalt_PND work the same way.
    bool PrzetworzonoDokSprz2014() { return FirmaPolaczona() ? KonfFirma->GetParamBool(2239, false) : true; }
    void SetPrzetworzonoDokSprz2014(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(2239, value); }
    bool DodanoParamKpir_PND() { return FirmaPolaczona() ? KonfFirma->GetParamBool(2272, false) : true; }
    void SetDodanoParamKpir_PND(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(2272, value); }
    bool DodanoParamRyczalt_PND() { return FirmaPolaczona() ? KonfFirma->GetParamBool(2282, false) : true; }
    void SetDodanoParamRyczalt_PND(bool value) { if (FirmaPolaczona()) KonfFirma->SetParamBool(2282, value); }
    int32_t VAT_ROK_SW() { return KonfUser->GetParamInt(201, 0); }
    void SetVAT_ROK_SW(int32_t value) { KonfUser->SetParamInt(201, value); }
    // The VAT-rate notice counter; from 2011 on it becomes the year 2011 (stored back).
    int32_t VAT_ROK_SW_INFO();
    void SetVAT_ROK_SW_INFO(int32_t value) { KonfUser->SetParamInt(202, value); }
    int32_t NewVATInfo() { return KonfUser->GetParamInt(203, 0); }
    void SetNewVATInfo(int32_t value) { KonfUser->SetParamInt(203, value); }
    int32_t NewKSTInfo() { return KonfUser->GetParamInt(204, 0); }
    void SetNewKSTInfo(int32_t value) { KonfUser->SetParamInt(204, value); }
    bool EnableChangeParamAlert() const;
    void SetEnableChangeParamAlert(bool value);
    // Ends the service unlocks of company options and unregisters the lock-server session.
    void ZdejmijBlokady();

    // Returns the object itself and not a copy: changes act on this configuration, and the
    // reference is valid only while the TKonfig lives.
    TKonfigTypesRegister& TypesRegister() { return FRegister; }
    TKonfigManager& KonfigManager() { return FManager; }
    TKonfigManager& KonfigManager2() { return FManager2; }

    // The accessors above dereference these readers without a null test, so each must exist before
    // its first use. Parameter numbers have meaning only within a scope: 5 in KonfStan is the
    // transfer orientation, while 5 in KonfProgram is the single-login switch.
    std::unique_ptr<TObsTabelaKonf> KonfStan;
    std::unique_ptr<TObsTabelaKonf> KonfStanFirma;
    std::unique_ptr<TObsTabelaKonf> KonfUser;
    std::unique_ptr<TObsTabelaKonf> KonfUserFirma;
    std::unique_ptr<TObsTabelaKonf> KonfProgram;
    std::unique_ptr<TObsTabelaKonf> KonfFirma;

private:
    // An enumeration stored as its ordinal; the default outside the range.
    static int32_t Ordinal(TObsTabelaKonf& reader, int32_t paramId, int32_t def, int32_t last);
    // A stored ordinal inside the enumeration; anything else counts as not stored.
    template <typename E>
    static bool OrdinalExist(TObsTabelaKonf& reader, int32_t paramId, E last, E& value)
    {
        // Read into a separate integer first, so the caller's variable is not touched before the
        // checks pass.
        int32_t stored = 0;
        // The range is tested only after a successful read, and on the full integer. Converting
        // first would let bad data through: 256 cast to an enumeration based on uint8_t becomes 0,
        // which looks like a valid first value.
        if (!reader.GetParamIntExist(paramId, stored) || stored < 0 || stored > int32_t(last))
            return false;
        // The only assignment to value. On a false result the caller keeps its previous setting,
        // which lets the print engine's own value stand.
        value = E(stored);
        return true;
    }
    // The pointer to member names the field wanted, so one routine serves all three bar settings.
    // The default is passed in because it differs between them.
    bool Buttons(bool TButtonsKonfigJSON::*field, bool def);
    void SetButtons(bool TButtonsKonfigJSON::*field, bool value);
    // A const lookup by column name: it gives no way to choose the day, which is settled earlier
    // by PrzygotujDaneFirmy.
    QString DaneFirmy(const QString& column) const;
    // withoutRow is the value for a workstation with no fiscal printer, and each accessor chooses
    // its own.
    int32_t DrukarkaInt(const QString& column, int32_t withoutRow) const;

    // Some company settings have their own values while no company database is connected.
    static bool FirmaPolaczona();
    // Keeps the reader and the number together, because the same setting has different numbers in
    // the two scopes. Workstation number 27 used with the company reader would reach another
    // parameter than 483.
    struct TPrzelewParam {
        // Points at a reader owned by the TKonfig, so use it at once and do not keep or delete it.
        TObsTabelaKonf* Reader;
        int32_t Id;
    };
    // The switch is read at every access.
    TPrzelewParam Przelew(int32_t station, int32_t company);
    // Takes the path by value, so it can change its own copy while the caller's text stays as it
    // was.
    QString ZamienKatalogEksportu(QString path) const;

    QString FKatalEksportu;
    // Both datasets are owned here and are null until created, so code that reads them has to
    // allow for a record not yet prepared.
    std::unique_ptr<systemdb::TQDANEFIRMY> qDaneFirmy;
    std::unique_ptr<systemdb::TQDRUKARKAFISK> qDrukarkaFisk;
    QString FAktStanowisko;
    int32_t FAktStanowiskoId = 0;
    // The braces set all 19 flags to false, so no right is assumed before the flags are filled.
    // Valid indexes are 0 to 18 while modules are numbered 1 to 19, so a module number used
    // directly as an index would run past the end for 19.
    std::array<bool, IloscModulow> FPrawaStanowiska{};
    // 0 means no module and lies outside the range 1 to 19.
    int32_t FAktywnyModul = 0;
    int32_t FAktUser = 0;
    // Starts at 0, which is not the administrators' group 1, so AktUserAdmin is false before
    // login.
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
    // Must stay the same string object for the life of the readers that refer to it; assign to it,
    // do not replace it with another object.
    QString FAktUserInicjalySerwis;
    bool fSkinActive = false;
    bool FEDI_XML_wJednejLini = false;
    TKonfigManager FManager;
    TKonfigManager FManager2;
    TKonfigTypesRegister FRegister;
};

// The program's configuration module; null where the program has none.
extern TKonfig* Konfig;
// The workstation single-start lock of the process; null until taken.
extern std::unique_ptr<TPSSharedMem> BlokadaStanowiska;

// Makes the session's company opening ask the program's configuration for the workstation's module
// flags and whether any module is left.
void ZainstalujKonfiguracjeWSesji();
