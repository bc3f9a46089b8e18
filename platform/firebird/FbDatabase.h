#pragma once

#include "platform/firebird/FbText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
}

class TFbTransaction;
class TFbStatement;

// A connection to one Firebird database over the client library. DatabaseName is the connection
// string: a plain file path opens the file with the embedded engine; "host:path" and "host/port:path"
// go through a server over TCP. DBParams are "name=value" lines of the connection parameter block.
// A connection without a password line takes it from ISC_PASSWORD, as the client library does for
// remote connections; passwords never appear in messages.
class TFbDatabase : public QObject {
    Q_OBJECT

public:
    using TEvent = std::function<void(TFbDatabase&)>;

    explicit TFbDatabase(QObject* owner = nullptr);
    ~TFbDatabase() override;

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& name);
    QStringList& DBParams() { return FDBParams; }
    const QStringList& DBParams() const { return FDBParams; }
    void SetDBParams(const QStringList& params) { FDBParams = params; }
    int SQLDialect() const { return FSQLDialect; }
    void SetSQLDialect(int dialect);

    bool Connected() const { return FAttachment != nullptr; }
    void SetConnected(bool value);
    void Open();
    void Close();

    // The set named by the "lc_ctype" line (WIN1250 when there is none); text is converted with it.
    TFbCharSet CharSet() const;
    QByteArray EncodeText(const QString& text) const { return FbText::Encode(text, CharSet()); }
    QString DecodeText(const char* bytes, int length) const { return FbText::Decode(bytes, length, CharSet()); }

    // Read from the open connection.
    int ODSMajorVersion();
    int ODSMinorVersion();
    // The server's version text, e.g. "LI-V3.0.11.33703 Firebird 3.0".
    QString ServerVersion();

    const QList<TFbTransaction*>& Transactions() const { return FTransactions; }
    const QList<TFbStatement*>& Statements() const { return FStatements; }

    // The open attachment (null while disconnected), for the other components.
    Firebird::IAttachment* Attachment() const { return FAttachment; }
    // Raises EFbError when the database is not connected.
    Firebird::IAttachment* CheckedAttachment() const;

    TEvent BeforeConnect;
    TEvent AfterConnect;
    TEvent BeforeDisconnect;
    TEvent AfterDisconnect;

protected:
    // Hooks around connecting and disconnecting; the defaults call the events of the same names.
    virtual void BeforeConnectHook();
    virtual void AfterConnectHook();
    virtual void BeforeDisconnectHook();
    virtual void AfterDisconnectHook();

private:
    friend class TFbTransaction;
    friend class TFbStatement;

    void AddTransaction(TFbTransaction* transaction);
    void RemoveTransaction(TFbTransaction* transaction);
    void AddStatement(TFbStatement* statement);
    void RemoveStatement(TFbStatement* statement);
    void CheckInactive(const char* what) const;
    int InfoInt(unsigned char item);

    QString FDatabaseName;
    QStringList FDBParams;
    int FSQLDialect = 3;
    Firebird::IAttachment* FAttachment = nullptr;
    TFbCharSet FConnectedCharSet = TFbCharSet::Win1250;
    QList<TFbTransaction*> FTransactions;
    QList<TFbStatement*> FStatements;
};
