#pragma once

#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace vhtest {

struct SmtpServerOptions {
    // Offer STARTTLS with a certificate made for 127.0.0.1 and localhost (see CertificateFile).
    bool StartTls = false;
    // Require AUTH (LOGIN or PLAIN) with this user; empty: no authentication.
    QString User;
    QString Password;
    // Take each message but never answer its end, like a mail server that hangs after DATA.
    bool StallAfterData = false;
    // Take and answer each message but never answer QUIT, like a mail server that hangs at the goodbye.
    bool SilentQuit = false;
    // Take each message and answer its end only after Release: the sender waits in the send until the test
    // lets it go on.
    bool HoldAfterData = false;
    // Recipients refused at RCPT, with the reply code (450 or 550).
    QMap<QString, int> RefuseRecipients;
};

// One message as the server received it.
struct ReceivedMail {
    QString MailFrom;
    QStringList Recipients;
    bool Tls = false;
    bool Authenticated = false;
    QByteArray Data;
};

// A real SMTP server on 127.0.0.1 (Python's aiosmtpd, run by the Debian python) on a free port, for
// one test. Every message it receives is kept in a temporary folder and read back with Messages.
class SmtpServer {
public:
    explicit SmtpServer(const SmtpServerOptions& options = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool Running() const { return FPort != 0; }
    QString WhyNot() const { return FWhyNot; }
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return FPort; }
    // The server's self-signed certificate (PEM), to be trusted by clients that verify it.
    QString CertificateFile() const;
    QList<ReceivedMail> Messages() const;
    // How many messages (or, with SilentQuit, QUIT commands) a stalling server took without answering.
    int Stalled() const;
    // For each of them, the seconds from the end of the data (or from QUIT) until the client closed the
    // connection; waits up to timeoutMs for the clients still connected, whose entries are then negative.
    QList<double> StallSeconds(int timeoutMs = 5000) const;
    // Waits until a held sender waits for the answer to its message; false when none came within timeoutMs.
    bool WaitForHeld(int timeoutMs = 60000) const;
    // Answers the held messages and every later one at once.
    void Release() const;
    // Waits until at least count messages are in (or the time is up) and returns them.
    QList<ReceivedMail> WaitForMessages(int count, int timeoutMs = 5000) const;

private:
    TempDir FDir;
    std::unique_ptr<QProcess> FProcess;
    int FPort = 0;
    QString FWhyNot;
};

// The Debian python that has aiosmtpd, whatever python3 comes first on PATH.
QString SystemPython();
// Reads a message with Python's email package (policy.default): subject, from, to, cc, bcc,
// reply_to, date, mime_version (decoded header texts, null when absent), defects (names) and parts
// (every part of the walk with content_type, charset, transfer_encoding, disposition, filename,
// content_id, multipart, data (base64 of the decoded payload) and text (text parts, decoded)).
QJsonObject ParseMail(const QByteArray& raw);
// The decoded payload of a part of ParseMail's answer.
QByteArray PartData(const QJsonObject& part);
// A loopback port on which nothing listens.
int ClosedPort();

} // namespace vhtest

// Gives `var` a running SmtpServer with the options, or ends the test: it fails under CI and is
// skipped with the reason elsewhere.
#define VH_SMTP_SERVER(var, options)                                                                 \
    vhtest::SmtpServer var{options};                                                                 \
    if (!var.Running()) {                                                                            \
        if (vhtest::InCI())                                                                          \
            FAIL() << "SMTP server needed: " << var.WhyNot().toStdString();                          \
        GTEST_SKIP() << "SMTP server not available: " << var.WhyNot().toStdString();                 \
    }
