#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

// A SOAP call that did not give an answer: the service is down, slow, answered with an HTTP error, a
// fault or something that is not a SOAP response.
class ESoapError : public Exception { using Exception::Exception; };

// One argument of a call: an element of the operation's wrapper, in order.
struct TSoapArg {
    QString Name;
    QString Value;
};

// A SOAP 1.1 client for document/literal services with wrapped operations: the request body is the
// operation element in the service's namespace holding one unqualified element per argument, the
// answer is the operation's "...Response" element holding an optional "return" element.
class TSoapClient {
public:
    TSoapClient(QString endpoint, QString namespaceUri);

    int ConnectTimeoutMs() const { return FConnectTimeoutMs; }
    void SetConnectTimeoutMs(int value) { FConnectTimeoutMs = value; }
    // The whole exchange once connected: a service that does not answer in time is an error.
    int ResponseTimeoutMs() const { return FResponseTimeoutMs; }
    void SetResponseTimeoutMs(int value) { FResponseTimeoutMs = value; }
    const QString& Endpoint() const { return FEndpoint; }
    // Set from another thread, ends the call under way.
    void SetStop(std::shared_ptr<const std::atomic<bool>> value) { FStop = std::move(value); }

    // Sends one call and returns the text of its "return" element (nothing when the answer has none).
    std::optional<QString> Call(const QString& operation, const QList<TSoapArg>& args) const;

    QByteArray Envelope(const QString& operation, const QList<TSoapArg>& args) const;
    // The "return" of an answer to operation; a fault or a malformed answer raises ESoapError.
    static std::optional<QString> ParseResponse(const QByteArray& response, const QString& operation);

private:
    QString FEndpoint;
    QString FNamespace;
    int FConnectTimeoutMs = 5000;
    int FResponseTimeoutMs = 15000;
    std::shared_ptr<const std::atomic<bool>> FStop;
};
