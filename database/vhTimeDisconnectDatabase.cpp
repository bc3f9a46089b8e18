/*
 * Closes a database connection once a timer has run out without CheckConnected being called.
 * Connecting starts the timer, disconnecting stops it, and CheckConnected sets it back and reopens
 * a closed connection, so callers should go through it before each piece of work.
 */
#include "database/vhTimeDisconnectDatabase.h"

#include "database/vhGlobals.h"
#include "platform/firebird/FbTransaction.h"

#include <QDebug>
#include <QTimer>
#include <algorithm>

TvhTimeDisconectDatabase::TvhTimeDisconectDatabase(QObject* AOwner) : TvhDatabase(AOwner), FTimer(new QTimer(this))
{
    connect(FTimer, &QTimer::timeout, this, &TvhTimeDisconectDatabase::TimerTimer);
    SetTimeToAutoDsiconnect(60);
    if (ProgramGroupId == -2) {
        // This program group must not trust the presets: the second connection may reach an older schema.
        SetIsFieldWersjaPR(Global::nbFalse);
        SetIsTablePlatform(Global::nbFalse);
        SetIsTableBLOKADA_PING(Global::nbFalse);
        SetIsFieldBLOKADA_ID_FIRMA(Global::nbFalse);
        SetIsTableREJESTROPER(Global::nbFalse);
        SetIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE(Global::nbFalse);
        SetIsFieldBLOKADA_SESJA(Global::nbFalse);
        SetIsFieldUzytkownik_Aktywny(Global::nbFalse);
    }
}

TvhTimeDisconectDatabase::~TvhTimeDisconectDatabase() { FTimer->stop(); }

// Seconds become milliseconds, 60 giving 60000; a negative value counts as 0. On an open
// connection the countdown resumes with the next CheckConnected.
void TvhTimeDisconectDatabase::SetTimeToAutoDsiconnect(int32_t value)
{
    FTimeToAutoDsiconnect = value;
    FTimer->stop();
    FTimer->setInterval(std::max(value, 0) * 1000);
}

bool TvhTimeDisconectDatabase::IdleTimerActive() const { return FTimer->isActive(); }

bool TvhTimeDisconectDatabase::CheckConnected()
{
    // The countdown restarts before connecting, so a tick cannot fall between this check and the
    // caller's work.
    FTimer->stop();
    FTimer->start();
    if (!Connected())
        SetConnected(true);
    return Connected();
}

void TvhTimeDisconectDatabase::DoAfterConnect()
{
    TvhDatabase::DoAfterConnect();
    FTimer->start();
}

void TvhTimeDisconectDatabase::DoAfterDisconnect()
{
    FTimer->stop();
    TvhDatabase::DoAfterDisconnect();
}

// The timer repeats, so a connection left open for its active transactions is looked at again
// after the next interval.
void TvhTimeDisconectDatabase::TimerTimer()
{
    if (!Connected())
        return;
    const QList<TFbTransaction*>& transactions = Transactions();
    const bool busy = std::any_of(transactions.cbegin(), transactions.cend(), [](const TFbTransaction* t) { return t->Active(); });
    if (busy && !FCanForceDisconnect)
        return;
    try {
        SetConnected(false);
    } catch (const std::exception& e) {
        // A broken connection is closed all the same; nobody waits for this timer, so the log tells why.
        qWarning().noquote() << QStringLiteral("Zamykanie nieużywanego połączenia %1: %2").arg(DatabaseName(), QString::fromUtf8(e.what()));
    }
    // The permission to force covers one attempt, failed or not, and must be given again.
    FCanForceDisconnect = false;
}

QString TvhTimeDisconnectDatabaseUTF8::GetConnectCharset() const { return QStringLiteral("UTF8"); }
