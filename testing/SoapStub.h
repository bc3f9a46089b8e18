#pragma once

#include "testing/ScriptStub.h"

#include <QString>
#include <QStringList>

namespace vhtest {

// A loopback stand-in for the lock server's services (testing/soap_stub.py under the Debian python) on a free
// port, for one test. It checks every request and logs it; a rejected request gets a SOAP fault.
class SoapStub : public ScriptStub {
public:
    enum class TMode { Serve, Refuse, Silent };
    // A session left without a ping for sessionTimeoutMs ends, with its locks (0: sessions never end on their own).
    // An operation named by Slow is answered slowMs late, each call.
    explicit SoapStub(const QString& namespaceUri, TMode mode = TMode::Serve, int sessionTimeoutMs = 0, int slowMs = 0);
    // The lock server's base address; each service lies at <base>/<bean>.
    QString BaseAddress() const;
    // From now on the lock server fails these operations with HTTP 503 (none: it answers every one again).
    void Fail(const QStringList& operations);
    // From now on the lock server leaves these operations unanswered until they are no longer named (none: it
    // answers every one again); each is logged with "hanging" when it arrives.
    void Hang(const QStringList& operations);
    // From now on the lock server answers these operations late, as the constructor's slowMs says (none: in time).
    void Slow(const QStringList& operations);
    // Requests() holds, for each request: path, operation, args, result, "failed", or "rejected" with the reason; a
    // request kept hanging is there twice, "hanging" when it began to wait and "hung" once answered.
};

} // namespace vhtest
