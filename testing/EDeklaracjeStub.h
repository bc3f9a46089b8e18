#pragma once

#include "testing/ScriptStub.h"

#include <QString>
#include <QStringList>

namespace vhtest {

// Runs an openssl command in a folder; empty when it succeeded, else what it said.
QString RunOpenssl(const QString& folder, const QStringList& args);

// The three e-declaration services on loopback HTTPS (testing/edeklaracje_stub.py under the Debian
// python), with a server certificate for 127.0.0.1 made by openssl for this stub alone.
class EDeklaracjeStub : public ScriptStub {
public:
    // Cut: the gateway's reply without a length, the connection closed inside its status. Rejected: status 403
    // with its description. EmptyRef: status 300 with an empty reference id. BlankRef: status 300 with a
    // reference id of blanks alone. Dropped: the request read whole and the connection closed without an answer.
    enum class TMode { Good, Partial, Fault, Http500, Stalled, Cut, Rejected, EmptyRef, BlankRef, Dropped };
    // aPassword: the customs channel's password the stub checks the digest against.
    explicit EDeklaracjeStub(TMode mode, const QString& aPassword = QString());

    QString Address(const QString& path) const;
    // The authority that issued the stub's certificate (PEM).
    QString CaFile() const { return FDir.File(QStringLiteral("ca.pem")); }
    // Requests() holds, for each request: path, service, action, document (Base64), or "rejected" with the reason.
};

} // namespace vhtest
