#pragma once

#include "testing/TempDir.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <memory>

namespace vhtest {

// A loopback stand-in for the lock server's services (testing/soap_stub.py under the Debian python) on a free
// port, for one test. It checks every request and logs it; a rejected request gets a SOAP fault.
class SoapStub {
public:
    enum class TMode { Serve, Refuse, Silent };
    explicit SoapStub(const QString& namespaceUri, TMode mode = TMode::Serve);
    ~SoapStub();
    SoapStub(const SoapStub&) = delete;
    SoapStub& operator=(const SoapStub&) = delete;

    bool Running() const { return FPort != 0; }
    QString WhyNot() const { return FWhyNot; }
    int Port() const { return FPort; }
    // The lock server's base address; each service lies at <base>/<bean>.
    QString BaseAddress() const;
    // Every request so far: path, operation, args, result, or "rejected" with the reason.
    QList<QJsonObject> Requests() const;

private:
    TempDir FDir;
    std::unique_ptr<QProcess> FProcess;
    int FPort = 0;
    QString FWhyNot;
};

} // namespace vhtest
