#pragma once

#include "database/vhDatabaseEventAlerter.h"
#include "testing/FirebirdFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>

namespace vhdbtest {

// An event of the test's own on an alerter, counted here instead of reaching the alerter's handler. The server's
// first answer to a registration only sets the counts later events are measured from, so an event posted before
// that answer came goes unseen: Await posts the probe until one arrives, which shows that the answer came. Made
// after the alerter's handler is set and before it registers; the handler is given back with the object.
class TEventProbe {
public:
    explicit TEventProbe(TFbEventAlerter& alerter) : FAlerter(alerter), FHandler(alerter.OnEventAlert)
    {
        FAlerter.Events().append(Name());
        FAlerter.OnEventAlert = [this](TFbEventAlerter& sender, const QString& name, int count) {
            if (name == Name())
                ++FSeen;
            else if (FHandler)
                FHandler(sender, name, count);
        };
    }
    ~TEventProbe() { FAlerter.OnEventAlert = FHandler; }
    TEventProbe(const TEventProbe&) = delete;
    TEventProbe& operator=(const TEventProbe&) = delete;

    static QString Name() { return QStringLiteral("PROBA"); }

    // Posts the probe from a connection of its own until one arrives, letting the server's callbacks reach this
    // thread meanwhile; false when none came within timeoutMs.
    bool Await(const vhtest::TempFirebirdDatabase& database, int timeoutMs = 30000)
    {
        const int before = FSeen;
        for (QDeadlineTimer deadline(timeoutMs); FSeen == before && !deadline.hasExpired();) {
            database.Execute(
                QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END^\nSET TERM ; ^\n").arg(Name()));
            for (QDeadlineTimer answer(200); FSeen == before && !answer.hasExpired();) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
        }
        return FSeen > before;
    }

private:
    TFbEventAlerter& FAlerter;
    TFbEventAlerter::TEventAlert FHandler;
    int FSeen = 0;
};

} // namespace vhdbtest
