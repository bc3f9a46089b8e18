/*
 * Checks logins and passwords, makes an accepted user the session's current one, and handles the
 * service account, the first administrator account, password expiry and two VAT notices. Windows
 * and prompts come from HakiSesji; names and passwords then go through TestPoswiadczen and
 * UzytkownikAktywny, and UstawUzytkownika sets the global ids and hands the new id to Konfig, the
 * rights, registers, lock lists and program state. The administration program checks accounts with
 * its own statements on UZYTKOWNIK, while other programs use the Quzytkownik dataset. That
 * dataset's current row is shared state: one method positions it and the next reads it, so the
 * order of calls matters.
 */
#include "system/session/DM_system.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "system/config/Konfiguracja.h"
#include "system/locks/vhDbLocks.h"
#include "system/register/RejestrOper.h"
#include "system/session/StanProgUzyt.h"
#include "system/session/vhUserPaswd.h"
#include "system/tables/obiektyTabelSystem.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QDebug>
#include <QLocale>

#include <optional>

namespace {

// The value of biblStr::IdentyfikatorProgramu that makes the credential checks read UZYTKOWNIK
// directly instead of through Quzytkownik.
constexpr int32_t ProgramAdministracyjny = -1;
// ID_UZYTKOWNIK of the account that both service logins take. The statement in
// LimitWejscSerwisowych spells the same id out as text, so a change here has to be made there too.
constexpr int32_t KontoSerwisowe = 11;
constexpr int32_t MaksWejscSerwisowych = 4;
// The system database keeps password rules from this version on.
constexpr int32_t WersjaRegulHasel = 133;
// The place code under which SetUserSerwis enters a service login in the system register.
constexpr int32_t MiejsceLogowaniaSerwisu = 16;

// A statement on a transaction of its own, started here and rolled back when left uncommitted.
class TZapytanieWlasne {
public:
    // The transaction gets its database and the statement its transaction before FZakres is made,
    // because making FZakres is what starts the transaction.
    explicit TZapytanieWlasne(TvhDatabase* ADatabase)
    {
        FTransaction.SetDefaultDatabase(ADatabase);
        FSql.SetDatabase(ADatabase);
        FSql.SetTransaction(&FTransaction);
        FZakres.emplace(FTransaction);
    }
    ~TZapytanieWlasne() { FSql.vhClose(QStringLiteral("-a-e")); }
    TZapytanieWlasne(const TZapytanieWlasne&) = delete;
    TZapytanieWlasne& operator=(const TZapytanieWlasne&) = delete;
    // Each call hands out the same statement object after closing it, so a result has to be read
    // out before the next call. A reference kept from an earlier call then refers to the new text.
    TvhSQL& Sql(const QString& AText)
    {
        FSql.vhClose(QStringLiteral("-a-e"));
        FSql.SetSQL(AText);
        return FSql;
    }
    // Makes the work so far permanent but keeps the transaction open for further statements;
    // Commit ends it.
    void CommitRetaining() { FTransaction.vhCommitRetaining(QString()); }
    void Commit() { FZakres->Commit(); }

private:
    TvhTransaction FTransaction;
    TvhSQL FSql;
    // Last, so that its rollback comes after the statement is closed and before the transaction goes.
    std::optional<TvhZakresTransakcji> FZakres;
};

bool ProgramAdministracji() { return biblStr::IdentyfikatorProgramu == ProgramAdministracyjny; }

// A statement on the session's read transaction.
TvhSQL& ZapytanieSystemu(TvhSQL& ASql, const QString& AText)
{
    ASql.SetDatabase(GlobalSystemDatabase);
    ASql.SetTransaction(GlobalSystemTransaction);
    // The read transaction is shared by the session, so it is started when idle and left running
    // afterwards. Callers close their statement but do not end the transaction.
    if (!GlobalSystemTransaction->Active())
        GlobalSystemTransaction->vhBeginTrans(QStringLiteral("-c"));
    ASql.SetSQL(AText);
    return ASql;
}

int DzienMiesiaca(TDateTime AData) { return AData.ToQDate().day(); }

} // namespace

void TDaneUzytkownik::SetQuerySQLText()
{
    SetSQL({QStringLiteral("select U.ID_UZYTKOWNIK, U.HASLO from UZYTKOWNIK U"),
            QStringLiteral("where UPPER(U.LOGIN) = :aLogin")});
}

// Leaves the query open on the found row, so the caller must read its field and then call vhClose,
// also when there was no row.
bool TDaneUzytkownik::Otworz(const QString& ALogin)
{
    // The statement compares UPPER(U.LOGIN), so the value must be upper-cased as well: "admin" is
    // sent as "ADMIN" and matches a login stored as "Admin".
    ParamByName(QStringLiteral("aLogin")).SetAsString(ALogin.toUpper());
    vhOpen(QString());
    return !Eof();
}

QString TDaneUzytkownik::GetHaslo(const QString& ALogin)
{
    // The text is copied into a QString before vhClose, since the field belongs to the open row.
    const QString result = Otworz(ALogin) ? FieldByName(QStringLiteral("HASLO"))->AsString() : QString();
    vhClose(QString());
    return result;
}

int32_t TDaneUzytkownik::GetId_Uzytkownik(const QString& ALogin)
{
    const int32_t result = Otworz(ALogin) ? FieldByName(QStringLiteral("ID_UZYTKOWNIK"))->AsInteger() : 0;
    vhClose(QString());
    return result;
}

// Creates the query at its first use and keeps it for the life of the module.
TDaneUzytkownik& TDMsystem::DaneUzytkownik()
{
    if (!FDaneUzytkownik) {
        FDaneUzytkownik = TvhQrLMK::Create<TDaneUzytkownik>(nullptr, FSystemTransaction);
        FDaneUzytkownik->SetDatabase(FSystemDatabase);
    }
    return *FDaneUzytkownik;
}

void TDMsystem::UstawJezykPL()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TFormatSettings& format = FormatSettings();
    // The notice appears when the settings differ, and the correction below makes the following
    // calls silent. This matters because Logowanie calls the method at each login.
    if (format.ShortDateFormat != QStringLiteral("yyyy-mm-dd") || format.DateSeparator != u'-') {
        Inf(QStringLiteral("W systemie Windows ustawiono nieprawidłowy format daty.\r\nPrawidłowy format, to "
                           "\"rrrr-MM-dd\".\r\nDla programu zostanie lokalnie ustawiony poprawny format."),
            100);
        format.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        format.DateSeparator = u'-';
    }
}

// Runs the login window and then the steps that need a known user. The false return is left to a
// nested call; a cancelled window or an unset hook leaves through Abort instead.
bool TDMsystem::Logowanie(bool OnlyAdmin, bool AToJestStart)
{
    // A call made while the login window is up has nobody to log in.
    if (FLogowanieTrwa)
        return false;
    // The flag returns to false on leaving the scope, including when Abort raises its exception.
    // Otherwise one cancelled login would block the later ones.
    const auto flaga = ValueForScope(FLogowanieTrwa, true, false);
    UstawJezykPL();
    // Closed so that the next opening reads the users again rather than using rows from before
    // this login.
    if (Quzytkownik)
        Quzytkownik->vhClose(QString());
    const Global::TKlepsydraScope klepsydra;
    const bool result = HakiSesji.OknoLogowania && HakiSesji.OknoLogowania(*this, OnlyAdmin, AToJestStart);
    if (!result)
        Abort();
    if (Konfig)
        Konfig->UstawBlokadeStanowiska();
    // The result is dropped, because false just tells that a notice was due and must not stop the
    // login. Both VAT checks compare fDataOstLog, which ZnacznikOstatniegoLogowania fills when a
    // user is set, so they have to follow the window.
    Sprawdz_SW_VAT();
    SprawdzNewVATInfo();
    return result;
}

int32_t TDMsystem::UstalUzytkownika(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel, bool AOnlyAdmin)
{
    const Global::TKlepsydraScope klepsydra;
    return HakiSesji.OknoUstaleniaUzytkownika
               ? HakiSesji.OknoUstaleniaUzytkownika(*this, AOnlyConfirmAktUser, ACloseAppIfCancel, AOnlyAdmin)
               : 0;
}

// Returns the user's id, or 0 for an unknown login or a wrong password. A null AHaslo skips the
// password check. Outside the administration program a successful call leaves Quzytkownik on the
// user's row, which UzytkownikAktywny depends on. AHasloZakodowane has no effect in the
// administration program.
int32_t TDMsystem::TestPoswiadczen(const QString& ALogin, const QString* AHaslo, bool AHasloZakodowane)
{
    if (ProgramAdministracji()) {
        const int32_t id = DaneUzytkownik().GetId_Uzytkownik(ALogin);
        if (id == 0)
            return 0;
        // The condition groups as (no password given, or password right) ? id : 0. The id takes
        // part in the check because ZakodujHaslo encodes a password together with it.
        return !AHaslo || SprawdzHaslo(*AHaslo, id, DaneUzytkownik().GetHaslo(ALogin)) ? id : 0;
    }
    UtworzQuzytkownik();
    if (!Quzytkownik->FindUser(ALogin))
        return 0;
    if (AHaslo && !(AHasloZakodowane ? Quzytkownik->HasloOK(*AHaslo) : Quzytkownik->UserPasswdOK(*AHaslo)))
        return 0;
    return Quzytkownik->ID_UZYTKOWNIK->AsInteger();
}

// Outside the administration program ALogin is not looked at: the answer comes from the current
// row of Quzytkownik. Call it directly after a successful TestPoswiadczen for the same login.
bool TDMsystem::UzytkownikAktywny(const QString& ALogin)
{
    if (ProgramAdministracji()) {
        TvhSQL sql;
        ZapytanieSystemu(sql, QStringLiteral("SELECT AKTYWNY FROM UZYTKOWNIK WHERE UPPER(LOGIN) = ?"));
        sql.Param(0).SetAsString(ALogin.toUpper());
        sql.vhExecQuery(QString());
        // A missing row counts as active, since the unknown login has been dealt with before. In
        // an existing row just the value 1 is active; null and other numbers are not.
        const bool active = sql.Eof() || (!sql.Field(0).IsNull() && sql.Field(0).AsInteger() == 1);
        sql.vhClose(QString());
        return active;
    }
    // When the dataset has no AKTYWNY field object, the user counts as active.
    return !Quzytkownik->AKTYWNY || Quzytkownik->AKTYWNY->AsBoolean();
}

TSetUserResult TDMsystem::SetUser(const QString& ALogin, const QString& AHaslo, bool AHasloZakodowane,
                                  bool AcceptOnlyAdmin, bool AddSystemDatabaseLock, bool TylkoZnajdz)
{
    return UstawUzytkownika(ALogin, &AHaslo, AHasloZakodowane, AcceptOnlyAdmin, AddSystemDatabaseLock, TylkoZnajdz);
}

// Works in three stages: check the account, make it current provisionally, then either refuse
// through odmowa or pass the id on to the session's services. With TylkoZnajdz it stops after the
// first stage and leaves the current user as it was.
TSetUserResult TDMsystem::UstawUzytkownika(const QString& ALogin, const QString* AHaslo, bool AHasloZakodowane,
                                           bool AcceptOnlyAdmin, bool AddSystemDatabaseLock, bool TylkoZnajdz)
{
    const int32_t id = TestPoswiadczen(ALogin, AHaslo, AHasloZakodowane);
    if (id == 0)
        return surBadLoginHaslo;
    if (!UzytkownikAktywny(ALogin))
        return surNieaktywny;
    // Finding a user does not make it the current one.
    if (TylkoZnajdz)
        return surOK;
    const int32_t previousId = GlobalIdUzytkownik;
    const int32_t previousNr = GlobalNrUzytkownika;
    const int32_t previousAktUser = Konfig ? Konfig->AktUser() : 0;
    // The ids are set before the remaining checks because an expired password may lead to
    // ZmienHaslo, which takes the user from Konfig->AktUser() or GlobalIdUzytkownik. The previous
    // values are saved above for a refusal.
    GlobalIdUzytkownik = id;
    // For example, id 120007 gives number 7.
    GlobalNrUzytkownika = id % 10000;
    zg_UstawieniaUserId = GlobalNrUzytkownika;
    if (Konfig)
        Konfig->SetAktUser(id);
    UtworzQuzytkownik();
    if (!Quzytkownik->Active())
        Quzytkownik->vhOpen(QString());
    // The administration program found the id without moving this dataset, so it is placed on the
    // user here. The group, the password date and the last login are read from this row below.
    Quzytkownik->vhLocate(QStringLiteral("ID_UZYTKOWNIK"), id, {}, QString());
    const int32_t grupa = Konfig ? Konfig->AktGrupa() : Quzytkownik->ID_GRUPAUZYT->AsInteger();
    // Puts back the ids and Konfig's user, and nothing else. A new reason for refusal therefore
    // belongs before ZnacznikOstatniegoLogowania, where the login is stamped and the services
    // start to get the new id.
    const auto odmowa = [&](TSetUserResult AResult) {
        // A refused user does not stay the current one.
        GlobalIdUzytkownik = previousId;
        GlobalNrUzytkownika = previousNr;
        zg_UstawieniaUserId = previousNr;
        if (Konfig)
            Konfig->SetAktUser(previousAktUser);
        return AResult;
    };
    // Without an ID_REGULYHASEL field the rule id is 0; if REGULYHASEL has no such row,
    // SprawdzRegHasel finds no period and lets the user in.
    if (FSystemDatabase->NrWersji() > WersjaRegulHasel
        && !SprawdzRegHasel(id, Quzytkownik->DATAZMIANYHASLA->AsDateTime(),
                            Quzytkownik->ID_REGULYHASEL ? Quzytkownik->ID_REGULYHASEL->AsInteger() : 0))
        return odmowa(surNieZmienioneHaslo);
    // Group 1 is the one CheckAdminExists creates as 'Administratorzy'.
    if (AcceptOnlyAdmin && grupa != 1) {
        InfOk2(QStringLiteral("Wymagane jest podanie nazwy konta i hasła użytkownika należącego do grupy "
                              "\"Administratorzy\"."));
        return odmowa(surBrakPraw);
    }
    // This right to the program is checked here just for programs that work on the system database
    // alone; the others pass on to the next step.
    if (!NeedConectToFirma && FPrawa
        && !FPrawa->JestPrawo(biblStr::IdentyfikatorProgramu, 0, true, grupa, false, QString(), true, true))
        return odmowa(surBrakPraw);
    ZnacznikOstatniegoLogowania(id);
    if (FPrawa)
        FPrawa->SetID_GRUPAUZYT(grupa);
    // The registers, lock lists and program state may not exist at this moment, so each is tested
    // before it gets the id.
    if (FRejSystemOp)
        FRejSystemOp->SetId_Uzytkownik(id);
    if (FREjFirmaOp)
        FREjFirmaOp->SetId_Uzytkownik(id);
    if (FListaBlokadFirma)
        FListaBlokadFirma->SetId_Uzytkownik(id);
    if (FListaBlokadSystem)
        FListaBlokadSystem->SetId_Uzytkownik(id);
    if (FStanProgUzyt)
        FStanProgUzyt->SetID_Uzytkownik(id);
    if (AddSystemDatabaseLock)
        TryAddRunAppSystemLock();
    // The history is held as a plain QObject, so the values travel by property name. A misspelt
    // name would give no compile error; Qt would store it as a dynamic property instead.
    if (FLoginHistoria) {
        FLoginHistoria->setProperty("Id_Stanowiska", Konfig ? Konfig->AktStanowiskoId() : 0);
        FLoginHistoria->setProperty("Id_Uzytkownik", id);
    }
    return surOK;
}

void TDMsystem::ZnacznikOstatniegoLogowania(int32_t AId)
{
    // This is the time of the previous login, taken before the update replaces it in the table.
    // The VAT notices need the old value.
    fDataOstLog = Quzytkownik->OSTLOGOWANIE->AsDateTime();
    // A failed stamp is logged and the login continues. The statement has a transaction of its
    // own, so a failure is rolled back without touching the session's read transaction.
    try {
        TZapytanieWlasne zapytanie(FSystemDatabase);
        TvhSQL& sql = zapytanie.Sql(
            QStringLiteral("UPDATE UZYTKOWNIK SET OSTLOGOWANIE = current_timestamp WHERE ID_UZYTKOWNIK = :ID_UZYTKOWNIK"));
        sql.Param(0).SetAsInteger(AId);
        sql.vhExecQuery(QString());
        zapytanie.Commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The last-login stamp was not written:" << ExceptionMessage(e);
    }
    // fDataAkt is the server's time, whereas fDateLogin comes from this computer's clock.
    fDataAkt = GetDataTimeBazy();
    fDateLogin = TDateTime::Now();
}

// Makes the same account checks as SetUser but leaves the current user, the password period and
// the last-login stamp alone. AID_Uzytkownik is cleared first, so it is non-zero just when the
// result is surOK. Outside the administration program Quzytkownik still moves to the checked user.
TSetUserResult TDMsystem::SetUserTylkoUstal(const QString& ALogin, const QString& AHaslo, bool AHasloZakodowane,
                                            int32_t& AID_Uzytkownik)
{
    AID_Uzytkownik = 0;
    const int32_t id = TestPoswiadczen(ALogin, &AHaslo, AHasloZakodowane);
    if (id == 0)
        return surBadLoginHaslo;
    if (!UzytkownikAktywny(ALogin))
        return surNieaktywny;
    AID_Uzytkownik = id;
    return surOK;
}

// Finds the account by login and encoded password and returns 0 when either does not match.
// AKTYWNY is not consulted, so a caller that needs an active user must check that itself.
int32_t TDMsystem::ZnajdzUser(const QString& ALogin, const QString& AZakodowaneHaslo)
{
    UtworzQuzytkownik();
    return Quzytkownik->FindUser(ALogin) && Quzytkownik->HasloOK(AZakodowaneHaslo)
               ? Quzytkownik->ID_UZYTKOWNIK->AsInteger()
               : 0;
}

// On success Quzytkownik stands on the service account, and both callers read LOGIN from that row
// straight away.
bool TDMsystem::ZnajdzKontoSerwisowe()
{
    UtworzQuzytkownik();
    if (!Quzytkownik->Active())
        Quzytkownik->vhOpen(QString());
    return Quzytkownik->vhLocate(QStringLiteral("ID_UZYTKOWNIK"), KontoSerwisowe, {}, QString());
}

// The limit comes first and may leave through Abort, so false means that the account was missing
// or was refused.
bool TDMsystem::SetUserSerwis(const QString& Inicjaly)
{
    LimitWejscSerwisowych();
    if (!ZnajdzKontoSerwisowe())
        return false;
    // The service window has checked the technician; the account is taken without a password.
    if (UstawUzytkownika(Quzytkownik->LOGIN->AsString(), nullptr, true, true, true, false) != surOK)
        return false;
    // Set before the register entry, whose text contains AktUserTypeName().
    if (Konfig)
        Konfig->SetAktUserType(utSerwis);
    // UstawUzytkownika has already given the register the service user's id, so the entry is
    // written under that account.
    if (FRejSystemOp)
        FRejSystemOp->AddOper(nullptr, MiejsceLogowaniaSerwisu, 0,
                              QStringLiteral("Rodzaj: ") + (Konfig ? Konfig->AktUserTypeName() : QString())
                                  + QStringLiteral("\r\n") + QStringLiteral("Moduł: ")
                                  + QCoreApplication::applicationFilePath() + QStringLiteral("\r\n")
                                  + QStringLiteral("Inicjały: ") + Inicjaly,
                              QString());
    if (Konfig)
        Konfig->SetAktUserInicjalySerwis(Inicjaly);
    return true;
}

bool TDMsystem::SetUserSerwisTylkoUstal(const QString& Inicjaly, int32_t& AID_Uzytkownik)
{
    Q_UNUSED(Inicjaly);
    AID_Uzytkownik = 0;
    LimitWejscSerwisowych();
    if (!ZnajdzKontoSerwisowe())
        return false;
    // Copied out of the row because TestPoswiadczen searches the dataset again, and the login is
    // needed once more after it.
    const QString login = Quzytkownik->LOGIN->AsString();
    const int32_t id = TestPoswiadczen(login, nullptr, true);
    if (id == 0 || !UzytkownikAktywny(login))
        return false;
    AID_Uzytkownik = id;
    return true;
}

// Refreshes the ISLOCKED marks in the database through a stored procedure, so that
// LimitWejscSerwisowych counts current ones.
void TDMsystem::OznaczBlokadyAktywne()
{
    TZapytanieWlasne zapytanie(GlobalSystemDatabase);
    // The procedure exists in two forms, with and without an input parameter ID_FIRMA. The system
    // tables tell which one this database has; parameter type 0 is an input.
    TvhSQL& parametr = zapytanie.Sql(QStringLiteral(
        "SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = 'LS_MARK_BLOKADA_ISLOCKED' "
        "AND RDB$PARAMETER_NAME = 'ID_FIRMA' AND RDB$PARAMETER_TYPE = 0"));
    parametr.vhExecQuery(QString());
    const bool zParametrem = !parametr.Eof() && parametr.Field(0).AsInteger() > 0;
    // The list starts with -1 and goes on with the companies: with companies 1 and 2 the procedure
    // gets -1, 1 and 2.
    QList<int32_t> firmy{-1};
    TvhSQL& lista = zapytanie.Sql(QStringLiteral("SELECT ID_FIRMA FROM FIRMA"));
    // The ids are collected first because the procedure runs on the same statement object, which
    // closes this result.
    for (lista.vhExecQuery(QString()); !lista.Eof(); lista.Next())
        firmy << lista.Field(0).AsInteger();
    for (const int32_t firma : firmy) {
        TvhSQL& procedura = zapytanie.Sql(zParametrem ? QStringLiteral("EXECUTE PROCEDURE LS_MARK_BLOKADA_ISLOCKED(?)")
                                                      : QStringLiteral("EXECUTE PROCEDURE LS_MARK_BLOKADA_ISLOCKED"));
        if (zParametrem)
            procedura.Param(0).SetAsInteger(firma);
        procedura.vhExecQuery(QString());
    }
    // Without the commit the marks would be rolled back when zapytanie is destroyed.
    zapytanie.Commit();
}

void TDMsystem::LimitWejscSerwisowych()
{
    // Runs before the next line starts its transaction, so that the count sees the committed
    // marks.
    OznaczBlokadyAktywne();
    TZapytanieWlasne zapytanie(GlobalSystemDatabase);
    // Counts the locks of this program held by the listed user ids that belong to a company and
    // are marked as locked. Locks of other programs do not use up the limit.
    TvhSQL& sql = zapytanie.Sql(QStringLiteral("SELECT Count(*) FROM BLOKADA WHERE ID_UZYTKOWNIK in (")
                                + QStringLiteral("11") + QStringLiteral(", ") + QStringLiteral("12")
                                + QStringLiteral(", ") + QStringLiteral("21") + QStringLiteral(", ")
                                + QStringLiteral("22") + QStringLiteral(")")
                                + QStringLiteral(" and (ID_FIRMA is not null) and ISLOCKED = 1 and id_obiektu = ?"));
    sql.Param(0).SetAsInteger(biblStr::IdentyfikatorProgramu);
    sql.vhExecQuery(QString());
    const int32_t count = sql.Eof() ? 0 : sql.Field(0).AsInteger();
    // The limit itself still passes: with 4 locks counted the login goes on, with 5 it ends in the
    // message and Abort.
    if (count > MaksWejscSerwisowych) {
        Inf(QStringLiteral("Przekroczono możliwą liczbę jednoczesnych wejść serwisowych."), 100);
        Abort();
    }
}

// In the administration program this is true when UZYTKOWNIK holds a single account, its login is
// admin and its password is empty. Other programs ask Quzytkownik.
bool TDMsystem::OnlyAdmin()
{
    if (!ProgramAdministracji()) {
        UtworzQuzytkownik();
        return Quzytkownik->OnlyAdmin();
    }
    TvhSQL sql;
    ZapytanieSystemu(sql, QStringLiteral("SELECT Count(ID_UZYTKOWNIK) FROM UZYTKOWNIK"));
    sql.vhExecQuery(QString());
    const int32_t count = sql.Eof() ? 0 : sql.Field(0).AsInteger();
    sql.vhClose(QString());
    if (count != 1)
        return false;
    const QString admin = QStringLiteral("admin");
    const int32_t id = DaneUzytkownik().GetId_Uzytkownik(admin);
    // An id of 0 means that the single account has another login; the comparison stops there
    // before any password is tested.
    return id > 1 && SprawdzHaslo(QString(), id, DaneUzytkownik().GetHaslo(admin));
}

// The stored text is encoded, so an empty password is recognised by testing one like a typed
// password. An unknown login gives false.
bool TDMsystem::HasloIsEmpty(const QString& ALogin)
{
    if (ProgramAdministracji()) {
        const int32_t id = DaneUzytkownik().GetId_Uzytkownik(ALogin);
        return id != 0 && SprawdzHaslo(QString(), id, DaneUzytkownik().GetHaslo(ALogin));
    }
    UtworzQuzytkownik();
    return Quzytkownik->FindUser(ALogin) && Quzytkownik->UserPasswdOK(QString());
}

void TDMsystem::CheckAdminExists()
{
    TZapytanieWlasne zapytanie(FSystemDatabase);
    TvhSQL& grupy = zapytanie.Sql(QStringLiteral("select * from GRUPAUZYT"));
    grupy.vhExecQuery(QString());
    // The id is fixed at 1 because UstawUzytkownika recognises administrators by that number.
    if (grupy.Eof())
        zapytanie.Sql(QStringLiteral("INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY)") + QStringLiteral(" ")
                      + QStringLiteral("VALUES(1, 'Administratorzy')"))
            .vhExecQuery(QString());
    // The group is committed by itself, so it remains when the account step below raises an error.
    // The transaction stays open for the next statement.
    zapytanie.CommitRetaining();
    TvhSQL& admin = zapytanie.Sql(QStringLiteral("select * from UZYTKOWNIK WHERE UPPER(Login) = 'ADMIN'"));
    admin.vhExecQuery(QString());
    if (!admin.Eof()) {
        zapytanie.Commit();
        return;
    }
    // There is no built-in password: the account exists only once its first user has chosen one, and that
    // password starts its validity period.
    if (FIdAdministratora <= 0)
        throw Exception(QStringLiteral("Nie ustalono identyfikatora konta administratora."));
    // An unset hook and an empty answer end alike: the exception leaves no account behind, and the
    // next call asks again.
    const QString haslo = HakiSesji.PierwszeHasloAdministratora ? HakiSesji.PierwszeHasloAdministratora(*this) : QString();
    if (haslo.isEmpty())
        throw Exception(QStringLiteral("Brak konta administratora \"ADMIN\". Konto zostanie utworzone po podaniu "
                                       "jego hasła."));
    TvhSQL& insert = zapytanie.Sql(
        QStringLiteral("INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, HASLO, LOGIN, NAZWISKOIMIE, ID_REGULYHASEL, "
                       "DATAZMIANYHASLA)")
        + QStringLiteral(" VALUES(?, 1, ?, 'ADMIN', 'Administrator', 1, CURRENT_TIMESTAMP)"));
    insert.Param(0).SetAsInteger(FIdAdministratora);
    // The encoding includes the id, so this must be the same id as in parameter 0. With another
    // one the password check would fail at login.
    insert.Param(1).SetAsString(ZakodujHaslo(haslo, FIdAdministratora));
    insert.vhExecQuery(QString());
    // After this, the next value taken from the generator with a step of 1 is 2.
    zapytanie.Sql(QStringLiteral("SET GENERATOR GEN_UZYTKOWNIK TO 1")).vhExecSQL(QString());
    zapytanie.Commit();
}

// True means that the login may go on: the password has no expiry, is still valid, or has just
// been changed. False makes UstawUzytkownika refuse with surNieZmienioneHaslo.
bool TDMsystem::SprawdzRegHasel(int32_t aId_User, TDateTime aDastaZmHasla, int32_t aId_RegulyHasel)
{
    Q_UNUSED(aId_User);
    // Rule 1 passes without its period being read; CheckAdminExists gives this rule to the
    // administrator account.
    if (aId_RegulyHasel == 1)
        return true;
    TvhSQL sql;
    ZapytanieSystemu(sql, QStringLiteral("SELECT OKRES_WAZN FROM REGULYHASEL WHERE ID_REGULYHASEL = ?"));
    sql.Param(0).SetAsInteger(aId_RegulyHasel);
    sql.vhExecQuery(QString());
    // A missing rule gives 0, and a period of 0 means that the password does not expire.
    const int32_t okres = sql.Eof() ? 0 : sql.Field(0).AsInteger();
    sql.vhClose(QString());
    if (okres == 0)
        return true;
    // Both values count days, with the time as the fraction. A password changed at 1000.5 with a
    // period of 30 has its limit at 1030.5: day 1030 is still valid, day 1031 is not.
    if (double(TDateTime::Today()) > double(aDastaZmHasla) + okres) {
        if (PytanieDomTak(QStringLiteral("Upłynął okres ważności twojego hasła.\r\nCzy chcesz je teraz zmienić?"), 100))
            return ZmienHaslo();
        return false;
    }
    return true;
}

// Changes the password of the current user. During a login this is the user being set, because
// UstawUzytkownika has stored the id beforehand. A cancelled window or an unset hook gives false.
bool TDMsystem::ZmienHaslo()
{
    if (!HakiSesji.OknoZmianyHasla
        || !HakiSesji.OknoZmianyHasla(Konfig ? Konfig->AktUser() : GlobalIdUzytkownik, FRejSystemOp.get()))
        return false;
    Inf(QStringLiteral("Hasło zostało zmienione."), 100);
    return true;
}

// True means that there was nothing to show, false that the notice was due.
bool TDMsystem::Sprawdz_SW_VAT()
{
    if (!Konfig || Konfig->VAT_ROK_SW() != 0 || (!Konfig->JestPrawoDoGM() && !Konfig->JestPrawoDoKKH()))
        return true;
    const int32_t info = Konfig->VAT_ROK_SW_INFO();
    // The stored counter drives the notice: 1 to 10 means it is still to be shown, other values
    // keep it silent. It is also skipped when the previous login and the server time have the same
    // day of the month.
    if (info < 1 || info > 10 || DzienMiesiaca(fDataOstLog) == DzienMiesiaca(GetDataTimeBazy()))
        return true;
    const QString text = QStringLiteral("Pracujesz w roku 2011.\r\nW programie nie ustawiono sposobu wyświetlania "
                                        "stawek VAT dla kartotek na aktualny rok.\r\nOtwórz miesiąc w module "
                                        "Handlowo-Magazynowym lub Finanse i Księgowość aby włączyć poprawne "
                                        "wyświetlanie.\r\n\r\n\r\nTen komunikat zostanie wyświetlony jeszcze ")
                         + QString::number(10 - info) + QStringLiteral(" razy.");
    const bool nieWiecej = HakiSesji.KomunikatZPolem
                               && HakiSesji.KomunikatZPolem(*this, QStringLiteral("Ostrzeżenie"), text, true);
    // 11 lies outside the range, so a ticked box ends the notice at once. Otherwise the counter
    // climbs: at 1 the text promises 9 more, at 10 it promises 0 and 11 is stored. An unset hook
    // counts as not ticked, so the counter moves on then too.
    Konfig->SetVAT_ROK_SW_INFO(nieWiecej ? 11 : info + 1);
    return false;
}

void TDMsystem::SprawdzNewVATInfo()
{
    if (!Konfig)
        return;
    const QString wersja = Global::GetFileVersionInfoParam(QStringLiteral("VerBF"));
    if ((wersja != QStringLiteral("279") && wersja != QStringLiteral("280"))
        || DzienMiesiaca(fDataOstLog) == DzienMiesiaca(GetDataTimeBazy()))
        return;
    // This counter runs from 0 and stops at 10: at 0 the caption promises 9 more showings, at 9 it
    // promises 0 and 10 is stored. A ticked box stores 10 directly.
    const int32_t info = Konfig->NewVATInfo();
    if (info >= 10)
        return;
    const QString caption = QStringLiteral("Informacja (zostanie wyświetlona jeszcze ") + QString::number(9 - info)
                            + QStringLiteral(" razy).");
    const QString text = QStringLiteral("Obecna wersja systemu Varnholt QOR/SOLVANE,\r\nna której pracujesz jest już "
                                        "przygotowana do obsługi\r\nnowych stawek VAT obowiązujących od "
                                        "2011-01-01.\r\n\r\n");
    const bool nieWiecej = HakiSesji.KomunikatZPolem && HakiSesji.KomunikatZPolem(*this, caption, text, false);
    Konfig->SetNewVATInfo(nieWiecej ? 10 : info + 1);
}
