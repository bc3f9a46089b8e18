#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// A failed SMTP conversation; the text names the server and never holds the password.
class ESmtpError : public Exception {
    using Exception::Exception;
};
// The server did not accept the connection, or did not answer a command, within the time-outs.
class ESmtpTimeout : public ESmtpError {
    using ESmtpError::ESmtpError;
};
// Nothing took the connection: no server listens at the address and port, or the name names no computer.
class ESmtpUnreachable : public ESmtpError {
    using ESmtpError::ESmtpError;
};
// The caller's stop (TSmtpSettings::Stop) ended the conversation before the server took the message, at whatever
// moment and however libcurl saw the dropped connection.
class ESmtpStopped : public ESmtpError {
    using ESmtpError::ESmtpError;
};
// The server refused the login.
class ESmtpAuthenticationError : public ESmtpError {
    using ESmtpError::ESmtpError;
};

// A recipient the server refused at RCPT, with the server's reply.
struct TSmtpRefusal {
    QString Recipient;
    QString Reply;

    bool operator==(const TSmtpRefusal&) const = default;
};

// Every recipient was refused; nothing was sent.
class ESmtpRecipientsRefused : public ESmtpError {
public:
    ESmtpRecipientsRefused(const QString& message, QList<TSmtpRefusal> refusals)
        : ESmtpError(message), FRefusals(std::move(refusals)) {}
    const QList<TSmtpRefusal>& Refusals() const { return FRefusals; }

private:
    QList<TSmtpRefusal> FRefusals;
};

struct TSmtpSettings {
    QString Host;
    // 0: the SMTP default (25).
    int Port = 25;
    // Authenticate with these after EHLO (the best mechanism the server offers).
    bool Authenticate = false;
    QString UserName;
    QString Password;
    // False: STARTTLS whenever the server offers it, without checking its certificate (the mail would
    // otherwise go in clear text anyway). True: STARTTLS is required and the certificate is verified
    // against CaCertificates (a PEM file or a hashed folder; empty: the file or folder that the
    // OpenSSL variables SSL_CERT_FILE / SSL_CERT_DIR name, else the system's store).
    bool RequireTls = false;
    QString CaCertificates;
    // Milliseconds; negative: the library's default.
    int ConnectTimeoutMs = -1;
    // Longest wait for a server answer, in milliseconds (rounded up to whole seconds); negative: the
    // library's default.
    int ReadTimeoutMs = -1;
    // True: a recipient refused at RCPT (4xx or 5xx) is left out and the message goes to the others;
    // only when every one is refused does the send fail (ESmtpRecipientsRefused). False: any refusal
    // fails the send.
    bool SkipRefusedRecipients = false;
    // Once this holds true the connection is dropped at once (none is made when it holds from the start) and the
    // call raises ESmtpStopped, unless the server has taken the message already; so a caller may stop a send it
    // no longer waits for.
    std::shared_ptr<const std::atomic<bool>> Stop;
};

// The SMTP client (libcurl): each call is one connection with greeting, EHLO, STARTTLS and AUTH as the
// settings ask, and QUIT at its end. A call that fails (a time-out, a stop, any error) drops the connection at
// once instead: a server that went silent is not waited for a second time.
class TSmtpTransport {
public:
    explicit TSmtpTransport(TSmtpSettings settings);

    // Connects, greets and switches to TLS as the settings ask; no login, nothing sent.
    void TestConnection() const;
    // Sends one message; beforeSend runs after connecting and logging in, before the envelope goes out
    // (an exception from it ends the conversation and is raised again here). Returns the recipients
    // left out (see SkipRefusedRecipients). A sender or recipient that is not one mailbox
    // (Mime::MailboxFault) raises ESmtpError before anything is sent.
    QList<TSmtpRefusal> Send(const QString& from, const QStringList& recipients, const QByteArray& data,
              const std::function<void()>& beforeSend = {}) const;

private:
    TSmtpSettings FSettings;
};
