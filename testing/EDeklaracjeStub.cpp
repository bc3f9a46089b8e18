/*
 * Starts a local HTTPS stub with a certificate chain made on the spot. The constructor makes an
 * authority, a server key with its request, and a certificate signed by that authority, and only
 * then starts the Python script with the chosen mode and password. FWhyNot carries the first
 * openssl failure through these steps; once it is set, the later ones are skipped and no script
 * runs.
 */
#include "testing/EDeklaracjeStub.h"

#include <QProcess>

namespace vhtest {

namespace {

QString ModeName(EDeklaracjeStub::TMode mode)
{
    switch (mode) {
    case EDeklaracjeStub::TMode::Partial:
        return QStringLiteral("partial");
    case EDeklaracjeStub::TMode::Fault:
        return QStringLiteral("fault");
    case EDeklaracjeStub::TMode::Http500:
        return QStringLiteral("http500");
    case EDeklaracjeStub::TMode::Stalled:
        return QStringLiteral("stalled");
    case EDeklaracjeStub::TMode::Cut:
        return QStringLiteral("cut");
    case EDeklaracjeStub::TMode::Rejected:
        return QStringLiteral("rejected");
    case EDeklaracjeStub::TMode::EmptyRef:
        return QStringLiteral("emptyref");
    case EDeklaracjeStub::TMode::BlankRef:
        return QStringLiteral("blankref");
    case EDeklaracjeStub::TMode::Dropped:
        return QStringLiteral("dropped");
    case EDeklaracjeStub::TMode::Good:
        break;
    }
    return QStringLiteral("good");
}

} // namespace

QString RunOpenssl(const QString& folder, const QStringList& args)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), args);
    // The failure text begins with "openssl" and is thus never empty, even if the program could
    // not start and stderr holds nothing; callers take an empty result as success.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(args.join(u' '), QString::fromLocal8Bit(openssl.readAllStandardError()));
    return {};
}

EDeklaracjeStub::EDeklaracjeStub(TMode mode, const QString& aPassword)
{
    const QString dir = FDir.Path();
    FWhyNot = RunOpenssl(dir, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                               "-days", "2", "-subj", "/CN=Stub CA"});
    if (FWhyNot.isEmpty())
        FWhyNot = RunOpenssl(dir, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key", "-out", "server.csr",
                                   "-subj", "/CN=127.0.0.1"});
    if (FWhyNot.isEmpty()) {
        // Clients check an IP address against subjectAltName, so the CN in the request alone would
        // not make the certificate match 127.0.0.1.
        FDir.Write(QStringLiteral("ext.cnf"), "subjectAltName=IP:127.0.0.1\n");
        FWhyNot = RunOpenssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                                   "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
    }
    if (!FWhyNot.isEmpty())
        return;
    Start(QStringLiteral("edeklaracje_stub.py"), {ModeName(mode), "--cert", FDir.File("server.pem"), "--key",
                                                  FDir.File("server.key"), "--password", aPassword});
}

QString EDeklaracjeStub::Address(const QString& path) const
{
    // The path goes in last, so percent escapes in it such as %20 are not taken for arg
    // placeholders.
    return QStringLiteral("https://127.0.0.1:%1%2").arg(Port()).arg(path);
}

} // namespace vhtest
