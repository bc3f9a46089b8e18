#pragma once

#include "platform/net/SoapClient.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

// The envelope versions a post can speak: they differ in the content type and in where the action goes.
enum class TSoapVersion { Soap11, Soap12 };

// The whole answer of a post: the HTTP status and the body as received.
struct TSoapReply {
    long Status = 0;
    QByteArray Body;
};

// A transport that failed. Whether the request had left decides what the caller may tell: before, nothing
// reached the peer; after, the peer may have received the request and acted on it, though no answer came.
class ESoapTransportError : public ESoapError {
public:
    ESoapTransportError(const QString& message, bool requestSent, bool timedOut)
        : ESoapError(message), FRequestSent(requestSent), FTimedOut(timedOut)
    {
    }
    bool RequestSent() const { return FRequestSent; }
    bool TimedOut() const { return FTimedOut; }

private:
    bool FRequestSent;
    bool FTimedOut;
};

// Posts an envelope written elsewhere to one address and returns the whole reply. HTTPS peers are
// verified against the system's trust store, or against the given CA file.
class TSoapPost {
public:
    explicit TSoapPost(QString url);

    void SetVersion(TSoapVersion value) { FVersion = value; }
    void SetAction(const QString& value) { FAction = value; }
    // PEM file of the authorities trusted for the peer; empty means the system's trust store.
    void SetCaFile(const QString& value) { FCaFile = value; }
    void SetConnectTimeoutMs(int value) { FConnectTimeoutMs = value; }
    // The whole exchange once connected: a peer that does not answer in time is an error.
    void SetResponseTimeoutMs(int value) { FResponseTimeoutMs = value; }
    // Set from another thread, ends the post under way as a transport error.
    void SetStop(std::shared_ptr<const std::atomic<bool>> value) { FStop = std::move(value); }
    const QString& Url() const { return FUrl; }

    // A failed transport (no connection, TLS, time-out, a connection dropped) raises ESoapTransportError; any
    // HTTP answer is returned.
    TSoapReply Execute(const QByteArray& envelope) const;
    // The headers the post sends besides the fixed ones of HTTP.
    QList<QByteArray> Headers() const;

private:
    QString FUrl;
    TSoapVersion FVersion = TSoapVersion::Soap11;
    QString FAction;
    QString FCaFile;
    int FConnectTimeoutMs = 10000;
    int FResponseTimeoutMs = 60000;
    std::shared_ptr<const std::atomic<bool>> FStop;
};

// Whether a reply body is a SOAP 1.1 or 1.2 fault; its reason text in faultText.
bool IsSoapFault(const QByteArray& body, QString& faultText);
