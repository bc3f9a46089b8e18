/*
 * Keeps one LOGOWANIE row per login while the configuration has the login register switched on.
 * Setting the user closes the previous row and opens a new one in two transactions: the first
 * inserts and commits the row, the second keeps it locked until logout posts status 2. The station
 * has to be set before the user, because its id is copied into the row at insert. The stored user
 * and row ids are what tell the closing step that there is a row to finish.
 */
#include "system/session/LoginHistoria.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/SystemSessionParams.h"
#include "tables/generated/system-database.h"

#include <QDebug>

namespace {

constexpr int32_t StatusZalogowany = 1;
constexpr int32_t StatusWylogowany = 2;

bool HistoriaWlaczona() { return Konfig && Konfig->TworzRejestrLogowania(); }

void Sprawdz(TvhQuery& AQuery, bool AOk)
{
    if (!AOk)
        throw Exception(AQuery.LastErrorStr());
}

} // namespace

QString PobierzAdresIP()
{
    // The unspecified address counts as no address, so NR_IP gets an empty text instead of it.
    const QString adres = SystemSessionParams::LokalnyAdresIP();
    return adres == QStringLiteral("0.0.0.0") ? QString() : adres;
}

TLoginHistoria::TLoginHistoria(TvhDatabase* ASystemDatabase, QObject* AOwner)
    : QObject(AOwner), FTransactionLogin(std::make_unique<TvhTransaction>())
{
    FTransactionLogin->SetDefaultDatabase(ASystemDatabase);
    FQLogow.reset(TvhQuery::NewEditable<systemdb::TQLOGOWANIE>(nullptr, FTransactionLogin.get(), false, false, false));
    FQLogow->SetDatabase(ASystemDatabase);
    FQLogow->SetSQL({QStringLiteral("SELECT * FROM LOGOWANIE"), QStringLiteral("WHERE ID_LOGOWANIE = :ID_LOGOWANIE")});
    // The start and stop times and the durations are the database's.
    FQLogow->CreateUpdateSql(QStringLiteral("LOGOWANIE"), QStringLiteral("ID_LOGOWANIE"),
                             QStringLiteral("ID_LOGOWANIE;ID_UZYTKOWNIK;ID_STANOW;PROGID;STATUS;NR_IP"));
    // Otworz fills only six columns, so no field may be demanded when the new row is posted.
    for (const auto& field : FQLogow->Fields())
        field->SetRequired(false);
}

TLoginHistoria::~TLoginHistoria()
{
    // A destructor must not throw, so a failed close is only logged and the cleanup below still
    // runs.
    try {
        Zamknij();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The login history row was not closed:" << ExceptionMessage(e);
    }
    FQLogow->vhClose(QStringLiteral("-a-e"));
    // Still active when closing failed before its commit; the rollback ends the row lock, and the
    // committed status 1 stays in the table.
    if (FTransactionLogin->Active())
        FTransactionLogin->vhRollback(QStringLiteral("-a-e"));
}

void TLoginHistoria::SetAktUser(int32_t value)
{
    // The old row goes first, as both rows share one query and one transaction. If closing throws,
    // no row is opened for the new user.
    Zamknij();
    if (value != 0)
        Otworz(value);
}

void TLoginHistoria::Otworz(int32_t AUser)
{
    // With the register off no ids are stored, so the matching Zamknij has nothing to do.
    if (!HistoriaWlaczona())
        return;
    systemdb::TQLOGOWANIE& q = *FQLogow;
    try {
        FTransactionLogin->vhBeginTrans(QString());
        q.ParamByName(QStringLiteral("ID_LOGOWANIE")).SetAsInteger(0);
        Sprawdz(q, q.vhOpen(QString()));
        Sprawdz(q, q.vhAppend(QString()));
        const int32_t id = q.GetNextIdValue(QString());
        q.ID_LOGOWANIE->SetAsInteger(id);
        q.ID_UZYTKOWNIK->SetAsInteger(AUser);
        q.ID_STANOW->SetAsInteger(FAktStanowiskoId);
        q.PROGID->SetAsInteger(biblStr::IdentyfikatorProgramu);
        q.STATUS->SetAsInteger(StatusZalogowany);
        q.NR_IP->SetAsString(PobierzAdresIP());
        Sprawdz(q, q.vhPost(QString()));
        q.vhClose(QString());
        // Committed before it is locked, so that other connections can see the row; the lock needs
        // a transaction of its own that stays open until Zamknij.
        FTransactionLogin->vhCommit(QString());
        // The row stays locked while the user works: other programs see the login alive.
        FTransactionLogin->vhBeginTrans(QString());
        q.ParamByName(QStringLiteral("ID_LOGOWANIE")).SetAsInteger(id);
        Sprawdz(q, q.vhOpen(QString()));
        Sprawdz(q, q.vhLockRow(QStringLiteral("-a"), false, QString()));
        // Set last: a failure in any step above leaves no half-opened row recorded as the current
        // one.
        FAktUser = AUser;
        FID_Logowanie = id;
    } catch (...) {
        q.vhCancelIfNeed(QStringLiteral("-a-e"));
        q.vhClose(QStringLiteral("-a-e"));
        if (FTransactionLogin->Active())
            FTransactionLogin->vhRollback(QStringLiteral("-a-e"));
        throw;
    }
}

void TLoginHistoria::Zamknij()
{
    // Makes a repeated call harmless, such as the destructor's after a logout.
    if (FAktUser == 0 || FID_Logowanie == 0 || !FTransactionLogin->Active())
        return;
    systemdb::TQLOGOWANIE& q = *FQLogow;
    try {
        Sprawdz(q, q.vhEdit(QStringLiteral("-l")));
        q.STATUS->SetAsInteger(StatusWylogowany);
        Sprawdz(q, q.vhPost(QString()));
        q.vhClose(QString());
        FTransactionLogin->vhCommit(QString());
        FAktUser = 0;
        FID_Logowanie = 0;
    } catch (...) {
        // The ids are kept and the transaction is left open, so closing can be tried again;
        // otherwise the destructor rolls it back.
        q.vhCancelIfNeed(QStringLiteral("-a-e"));
        throw;
    }
}

void ZainstalujHistorieLogowan()
{
    HakiSesji.UtworzHistorieLogowan = [](TDMsystem& dm) -> std::unique_ptr<QObject> {
        return std::make_unique<TLoginHistoria>(dm.SystemDatabase());
    };
}
