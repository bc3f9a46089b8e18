/*
 * Drives the Python mail script, as a running server for SmtpServer and as a one-off parser for
 * ParseMail. The server and the tests meet in the folder "mail": the script leaves messages and
 * marker files there, and the methods here poll for them by suffix. The constructor turns the
 * options into arguments and starts the script last, once the folder and any certificate exist.
 * Waiting is done by sleeping, without an event loop, so a client under test must not depend on
 * the calling thread's loop meanwhile.
 */
#include "testing/SmtpServer.h"
#include "testing/ScriptServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QThread>

namespace vhtest {

namespace {

QString ScriptPath()
{
    return QDir(QStringLiteral(VH_TESTING_DIR)).filePath(QStringLiteral("smtp_server.py"));
}

// A file that cannot be opened reads as empty; StallSeconds relies on this for files that are not
// there yet.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool MakeCertificate(const QString& folder, QString& whyNot)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), QDir(folder).filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   QDir(folder).filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // The wait also fails when openssl could not be started, so that needs no check of its own.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        whyNot = QStringLiteral("openssl req failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

QString SystemPython() { return QStringLiteral("/usr/bin/python3"); }

SmtpServer::SmtpServer(const SmtpServerOptions& options)
{
    const QString out = FDir.File(QStringLiteral("mail"));
    QDir().mkpath(out);
    QStringList args{ScriptPath(), QStringLiteral("serve"), QStringLiteral("--out"), out};
    if (options.StartTls) {
        // Leaving here keeps FPort at 0 and FProcess null: Running() is false, WhyNot() has the
        // reason, and the destructor has nothing to stop.
        if (!MakeCertificate(FDir.Path(), FWhyNot))
            return;
        args << QStringLiteral("--tls") << FDir.File(QStringLiteral("cert.pem")) << FDir.File(QStringLiteral("key.pem"));
    }
    if (!options.User.isEmpty())
        args << QStringLiteral("--auth") << options.User << options.Password;
    if (options.StallAfterData)
        args << QStringLiteral("--stall");
    if (options.SilentQuit)
        args << QStringLiteral("--silent-quit");
    if (options.HoldAfterData)
        args << QStringLiteral("--hold");
    // Each refused recipient gets a --refuse of its own, followed by the address and the reply
    // code.
    for (auto it = options.RefuseRecipients.cbegin(); it != options.RefuseRecipients.cend(); ++it)
        args << QStringLiteral("--refuse") << it.key() << QString::number(it.value());
    FProcess = std::make_unique<QProcess>();
    FPort = StartScriptServer(*FProcess, args, FWhyNot);
}

SmtpServer::~SmtpServer()
{
    if (FProcess)
        StopScriptServer(*FProcess, 5000);
}

QString SmtpServer::CertificateFile() const { return FDir.File(QStringLiteral("cert.pem")); }

QList<ReceivedMail> SmtpServer::Messages() const
{
    QList<ReceivedMail> result;
    const QDir out(FDir.File(QStringLiteral("mail")));
    // Messages come in the order of their file names. Each .eml holds the raw bytes and the .json
    // of the same base name the envelope; without a readable .json the envelope fields stay empty
    // or false.
    for (const QString& name : out.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        const QJsonObject meta =
            QJsonDocument::fromJson(ReadFile(out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".json"))))
                .object();
        ReceivedMail mail;
        mail.MailFrom = meta.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& rcpt : meta.value(QStringLiteral("rcpt_tos")).toArray())
            mail.Recipients << rcpt.toString();
        mail.Tls = meta.value(QStringLiteral("tls")).toBool();
        mail.Authenticated = meta.value(QStringLiteral("authenticated")).toBool();
        mail.Data = ReadFile(out.filePath(name));
        result << mail;
    }
    return result;
}

int SmtpServer::Stalled() const
{
    return static_cast<int>(QDir(FDir.File(QStringLiteral("mail"))).entryList({QStringLiteral("*.stalled")}, QDir::Files).size());
}

// Pairs each .stalled marker with the .left file of the same base name, which holds the seconds.
// Every pass rebuilds the list, so an entry turns from -1 into its time once the client has gone.
// With one .left reading 1.5 and another absent, the list is 1.5, -1 and the polling goes on.
QList<double> SmtpServer::StallSeconds(int timeoutMs) const
{
    const QDir out(FDir.File(QStringLiteral("mail")));
    QElapsedTimer timer;
    timer.start();
    QList<double> result;
    for (;;) {
        result.clear();
        bool connected = false;
        for (const QString& name : out.entryList({QStringLiteral("*.stalled")}, QDir::Files, QDir::Name)) {
            const QString left = out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".left"));
            bool number = false;
            const double seconds = ReadFile(left).trimmed().toDouble(&number);
            connected = connected || !number;
            result << (number ? seconds : -1.0);
        }
        // With no .stalled marker at all this returns an empty list at once: it waits for clients
        // to leave, not for a stall to begin.
        if (!connected || timer.elapsed() >= timeoutMs)
            return result;
        QThread::msleep(20);
    }
}

bool SmtpServer::WaitForHeld(int timeoutMs) const
{
    const QDir out(FDir.File(QStringLiteral("mail")));
    QElapsedTimer timer;
    timer.start();
    // One .held file is enough, whichever message it belongs to; while one is there, the call
    // returns at once.
    while (out.entryList({QStringLiteral("*.held")}, QDir::Files).isEmpty()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The signal is the presence of the file "release"; it has no content.
void SmtpServer::Release() const { FDir.Write(QStringLiteral("mail/release"), QByteArray()); }

QList<ReceivedMail> SmtpServer::WaitForMessages(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QList<ReceivedMail> result = Messages();
    // The folder is read before the first sleep, so messages already in cost no wait. The result
    // may hold more than count, or fewer when the time is up.
    while (result.size() < count && timer.elapsed() < timeoutMs) {
        QThread::msleep(20);
        result = Messages();
    }
    return result;
}

QJsonObject ParseMail(const QByteArray& raw)
{
    TempDir dir;
    const QString file = dir.Write(QStringLiteral("message.eml"), raw);
    QProcess python;
    python.start(SystemPython(), {ScriptPath(), QStringLiteral("parse"), file});
    python.waitForFinished(30000);
    const QByteArray out = python.readAllStandardOutput();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    // Empty output is a parse error too, so a script that failed or never started ends up here,
    // with its error output as the only key of the answer.
    if (error.error != QJsonParseError::NoError)
        return QJsonObject{{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return doc.object();
}

QByteArray PartData(const QJsonObject& part)
{
    return QByteArray::fromBase64(part.value(QStringLiteral("data")).toString().toLatin1());
}

int ClosedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Nothing reserves it after the close, so it is best
    // used soon.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace vhtest
