#pragma once

#include "testing/TempDir.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <memory>

namespace vhtest {

// Runs an openssl command in a folder; empty when it succeeded, else what it said.
QString RunOpenssl(const QString& folder, const QStringList& args);

// The three e-declaration services on loopback HTTPS (testing/edeklaracje_stub.py under the Debian
// python), with a server certificate for 127.0.0.1 made by openssl for this stub alone.
class EDeklaracjeStub {
public:
    enum class TMode { Good, Partial, Fault, Http500, Stalled };
    // aPassword: the customs channel's password the stub checks the digest against.
    explicit EDeklaracjeStub(TMode mode, const QString& aPassword = QString());
    ~EDeklaracjeStub();
    EDeklaracjeStub(const EDeklaracjeStub&) = delete;
    EDeklaracjeStub& operator=(const EDeklaracjeStub&) = delete;

    bool Running() const { return FPort != 0; }
    QString WhyNot() const { return FWhyNot; }
    QString Address(const QString& path) const;
    // The authority that issued the stub's certificate (PEM).
    QString CaFile() const { return FDir.File(QStringLiteral("ca.pem")); }
    // Every request so far: path, service, action, document (Base64), or "rejected" with the reason.
    QList<QJsonObject> Requests() const;

private:
    TempDir FDir;
    std::unique_ptr<QProcess> FProcess;
    int FPort = 0;
    QString FWhyNot;
};

} // namespace vhtest
