#pragma once

#include "database/vhDatabase.h"

#include <QString>
#include <cstdint>

class QTimer;

// A connection that closes itself after a time without use, so that a second connection kept for
// occasional work does not hold a server attachment for hours. Use restarts the idle time through
// CheckConnected; open transactions keep the connection unless CanForceDisconnect allows closing them.
class TvhTimeDisconectDatabase : public TvhDatabase {
    Q_OBJECT

public:
    explicit TvhTimeDisconectDatabase(QObject* AOwner = nullptr);
    ~TvhTimeDisconectDatabase() override;

    // Restarts the idle time and reconnects when the connection was closed; whether it is connected.
    bool CheckConnected();

    int32_t TimeToAutoDsiconnect() const { return FTimeToAutoDsiconnect; }
    // Seconds; stops the timer without starting it again.
    void SetTimeToAutoDsiconnect(int32_t value);
    bool CanForceDisconnect() const { return FCanForceDisconnect; }
    void SetCanForceDisconnect(bool value) { FCanForceDisconnect = value; }
    // Whether the idle timer runs (it runs while the database is connected).
    bool IdleTimerActive() const;

protected:
    void DoAfterConnect() override;
    void DoAfterDisconnect() override;

private:
    void TimerTimer();

    int32_t FTimeToAutoDsiconnect = 0;
    QTimer* FTimer = nullptr;
    bool FCanForceDisconnect = false;
};

// The idle-disconnecting connection that talks UTF-8.
class TvhTimeDisconnectDatabaseUTF8 : public TvhTimeDisconectDatabase {
    Q_OBJECT

public:
    using TvhTimeDisconectDatabase::TvhTimeDisconectDatabase;

protected:
    QString GetConnectCharset() const override;
};
