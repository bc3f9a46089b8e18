/*
 * Starts a script that plays the lock server and steers it while it runs through three files in
 * the stub's own folder. The constructor passes the files' paths on the command line; Fail, Hang
 * and Slow then rewrite them. A call replaces the whole list, so operations that should fail
 * together must be named in one call.
 */
#include "testing/SoapStub.h"

namespace vhtest {

namespace {

QString ModeName(SoapStub::TMode mode)
{
    switch (mode) {
    case SoapStub::TMode::Refuse:
        return QStringLiteral("refuse");
    case SoapStub::TMode::Silent:
        return QStringLiteral("silent");
    case SoapStub::TMode::Serve:
        break;
    }
    return QStringLiteral("serve");
}

} // namespace

SoapStub::SoapStub(const QString& namespaceUri, TMode mode, int sessionTimeoutMs, int slowMs)
{
    // The script gets its times in seconds: 1500 ms goes out as "1.5". The file names must stay
    // the same as those written below.
    Start(QStringLiteral("soap_stub.py"),
          {ModeName(mode), QStringLiteral("--namespace"), namespaceUri, QStringLiteral("--fail"),
           FDir.File(QStringLiteral("fail")), QStringLiteral("--hang"), FDir.File(QStringLiteral("hang")),
           QStringLiteral("--session-timeout"), QString::number(sessionTimeoutMs / 1000.0), QStringLiteral("--slow"),
           QString::number(slowMs / 1000.0), QStringLiteral("--slowed"), FDir.File(QStringLiteral("slowed"))});
}

void SoapStub::Fail(const QStringList& operations)
{
    FDir.Write(QStringLiteral("fail"), operations.join(u'\n').toUtf8());
}

void SoapStub::Hang(const QStringList& operations)
{
    FDir.Write(QStringLiteral("hang"), operations.join(u'\n').toUtf8());
}

void SoapStub::Slow(const QStringList& operations)
{
    FDir.Write(QStringLiteral("slowed"), operations.join(u'\n').toUtf8());
}

QString SoapStub::BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1/lock").arg(Port()); }

} // namespace vhtest
