/*
 * Opens, holds and closes one Firebird attachment, and tells the transactions and statements
 * registered on it when the connection or the object goes away. Open turns the "name=value" lines
 * into a parameter block, attaches, and remembers the character set it connected with; until the
 * next Open, CharSet then answers with that set even if the lines are edited. Close deals with the
 * transactions first, then the statement handles, then the attachment itself. A non-null
 * FAttachment is the connected state which the other methods test. The information readers query
 * the open attachment and decode its raw reply bytes.
 */
#include "platform/firebird/FbDatabase.h"

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/Finally.h"

#include <QFile>
#include <QtDebug>
#include <ibase.h>

#include <array>

namespace {

struct TParamLine {
    QString Name;
    QString Value;
};

// "name=value" with the name trimmed, lower-cased and without the "isc_dpb_" prefix.
TParamLine SplitParamLine(const QString& line)
{
    // The split is at the first '=', so "user_name=a=b" gives the value "a=b". A line without '='
    // is all name and has an empty value. Blanks around the value are lost.
    const qsizetype eq = line.indexOf(u'=');
    TParamLine result;
    result.Name = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
    if (result.Name.startsWith(QLatin1String("isc_dpb_")))
        result.Name = result.Name.mid(8);
    result.Value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    return result;
}

// An empty value raises as well, because toInt reports failure for it.
int IntParam(const TParamLine& line)
{
    bool ok = false;
    const int value = line.Value.toInt(&ok);
    if (!ok)
        throw EFbError(QStringLiteral("The database parameter \"%1\" needs a whole number").arg(line.Name));
    return value;
}

TFbCharSet CharSetOf(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("UTF8") || upper == QLatin1String("UTF-8"))
        return TFbCharSet::Utf8;
    if (upper == QLatin1String("WIN1250"))
        return TFbCharSet::Win1250;
    throw EFbError(QStringLiteral("Unsupported connection character set \"%1\"; WIN1250 or UTF8 expected").arg(name));
}

} // namespace

TFbDatabase::TFbDatabase(QObject* owner) : QObject(owner) {}

TFbDatabase::~TFbDatabase()
{
    // A failing Close is logged and not passed on, since an exception that leaves a destructor
    // ends the program. The hooks that run here are this class's own: overrides in a derived class
    // are already out of reach during destruction.
    if (Connected()) {
        try {
            Close();
        } catch (const Exception& e) {
            qWarning().noquote() << "Closing the database" << FDatabaseName << "failed:" << e.Message();
        }
    }
    // Objects still registered may outlive the database, so they are notified while it still
    // exists.
    for (TFbTransaction* transaction : FTransactions)
        transaction->DatabaseDestroyed();
    for (TFbStatement* statement : FStatements)
        statement->DatabaseDestroyed();
}

void TFbDatabase::SetDatabaseName(const QString& name)
{
    CheckInactive("change the database name");
    FDatabaseName = name;
}

void TFbDatabase::SetSQLDialect(int dialect)
{
    CheckInactive("change the SQL dialect");
    FSQLDialect = dialect;
}

void TFbDatabase::CheckInactive(const char* what) const
{
    if (Connected())
        throw EFbError(QStringLiteral("Cannot %1 of the open database %2").arg(QLatin1String(what), FDatabaseName));
}

void TFbDatabase::SetConnected(bool value)
{
    if (value && !Connected())
        Open();
    else if (!value && Connected())
        Close();
}

TFbCharSet TFbDatabase::CharSet() const
{
    // While connected, the set used by the attachment counts and not the lines, which may have
    // been edited since Open.
    if (Connected())
        return FConnectedCharSet;
    for (const QString& line : FDBParams) {
        const TParamLine param = SplitParamLine(line);
        if (param.Name == QLatin1String("lc_ctype"))
            return CharSetOf(param.Value);
    }
    return TFbCharSet::Win1250;
}

void TFbDatabase::Open()
{
    if (Connected())
        return;
    if (FDatabaseName.isEmpty())
        throw EFbError(QStringLiteral("The database name is empty"));
    // The hook runs before the lines are read, so a handler can still change them or the name. The
    // test for an empty name is already behind it, so a handler cannot supply a missing name.
    BeforeConnectHook();

    // EncodeText below asks CharSet again for each text. The database is still disconnected then,
    // so it gets the same answer from the same lines.
    const TFbCharSet charSet = CharSet();
    Fb::TFbStatus status(charSet);
    Fb::TParamBlock dpb(Firebird::IXpbBuilder::DPB, status);
    bool hasCharSet = false;
    bool hasDialect = false;
    // Blank lines are skipped, but an unknown name raises before any attach is tried. The
    // "no_garbage_collect" line is a bare tag whose value is not read.
    for (const QString& text : FDBParams) {
        if (text.trimmed().isEmpty())
            continue;
        const TParamLine line = SplitParamLine(text);
        if (line.Name == QLatin1String("user_name"))
            dpb.String(isc_dpb_user_name, EncodeText(line.Value));
        else if (line.Name == QLatin1String("password"))
            dpb.String(isc_dpb_password, EncodeText(line.Value));
        else if (line.Name == QLatin1String("lc_ctype")) {
            // The name is rebuilt from the parsed set, so a spelling such as "utf-8" is not passed
            // on as typed.
            dpb.String(isc_dpb_lc_ctype, FbText::CharSetName(charSet).toLatin1());
            hasCharSet = true;
        } else if (line.Name == QLatin1String("sql_role_name"))
            dpb.String(isc_dpb_sql_role_name, EncodeText(line.Value));
        else if (line.Name == QLatin1String("num_buffers"))
            dpb.Int(isc_dpb_num_buffers, IntParam(line));
        else if (line.Name == QLatin1String("sql_dialect")) {
            dpb.Int(isc_dpb_sql_dialect, IntParam(line));
            hasDialect = true;
        } else if (line.Name == QLatin1String("connect_timeout"))
            dpb.Int(isc_dpb_connect_timeout, IntParam(line));
        else if (line.Name == QLatin1String("force_write"))
            dpb.Int(isc_dpb_force_write, IntParam(line));
        else if (line.Name == QLatin1String("no_garbage_collect"))
            dpb.Tag(isc_dpb_no_garbage_collect);
        else
            throw EFbError(QStringLiteral("Unknown database parameter \"%1\"").arg(line.Name));
    }
    // The server must be told the set even without a line, because texts are converted with the
    // default of CharSet in that case too.
    if (!hasCharSet)
        dpb.String(isc_dpb_lc_ctype, FbText::CharSetName(charSet).toLatin1());
    // An "sql_dialect" line takes precedence; FSQLDialect itself keeps its value.
    if (!hasDialect)
        dpb.Int(isc_dpb_sql_dialect, FSQLDialect);

    // The name goes out in the encoding of the file system, unlike the user name and role, which
    // use the connection character set.
    const QByteArray name = QFile::encodeName(FDatabaseName);
    FAttachment = Fb::Master()->getDispatcher()->attachDatabase(&status, name.constData(), dpb.Length(), dpb.Buffer());
    // Stored after the attach has succeeded. An exception from the hook that follows leaves the
    // database connected.
    FConnectedCharSet = charSet;
    AfterConnectHook();
}

void TFbDatabase::Close()
{
    if (!Connected())
        return;
    // The hook and the notifications run while the attachment is still valid, so they can still
    // work with it.
    BeforeDisconnectHook();
    for (TFbTransaction* transaction : FTransactions)
        transaction->DatabaseClosing();
    for (TFbStatement* statement : FStatements) {
        try {
            statement->FreeHandle();
        } catch (const EFbError&) {
            // A broken connection cannot free its statements (they drop their handles): it must close
            // all the same.
        }
    }

    // Cleared before the detach, so Connected() is already false in the disconnect hook and stays
    // false if the detach fails.
    Firebird::IAttachment* attachment = FAttachment;
    FAttachment = nullptr;
    Fb::TFbStatus status(FConnectedCharSet);
    // The connection is gone also when the detach fails; the detach's error is then the one reported.
    const TFinally disconnected([this] { AfterDisconnectHook(); });
    // A successful detach also frees the interface, so release is needed just on the failing path.
    try {
        attachment->detach(&status);
    } catch (const EFbError&) {
        // A connection that is already broken cannot detach; its handle is dropped all the same.
        attachment->release();
        throw;
    }
}

Firebird::IAttachment* TFbDatabase::CheckedAttachment() const
{
    if (!FAttachment)
        throw EFbError(QStringLiteral("The database %1 is not connected").arg(FDatabaseName));
    return FAttachment;
}

int TFbDatabase::InfoInt(unsigned char item)
{
    Fb::TFbStatus status(FConnectedCharSet);
    const std::array<unsigned char, 1> items{item};
    std::array<unsigned char, 64> buffer{};
    CheckedAttachment()->getInfo(&status, unsigned(items.size()), items.data(), unsigned(buffer.size()), buffer.data());
    const auto* p = reinterpret_cast<const ISC_SCHAR*>(buffer.data());
    if (buffer[0] != item)
        throw EFbError(QStringLiteral("The server did not report the database information item %1").arg(item));
    // The reply is the item byte, a two-byte length with the low byte first, then the value in the
    // same byte order. The bytes item, 4, 0, 12, 0, 0, 0 give length 4 and value 12.
    const int length = int(isc_vax_integer(p + 1, 2));
    return int(isc_vax_integer(p + 3, short(length)));
}

int TFbDatabase::ODSMajorVersion() { return InfoInt(isc_info_ods_version); }

int TFbDatabase::ODSMinorVersion() { return InfoInt(isc_info_ods_minor_version); }

QString TFbDatabase::ServerVersion()
{
    Fb::TFbStatus status(FConnectedCharSet);
    const std::array<unsigned char, 1> items{isc_info_firebird_version};
    std::array<unsigned char, 256> buffer{};
    CheckedAttachment()->getInfo(&status, unsigned(items.size()), items.data(), unsigned(buffer.size()), buffer.data());
    // item, length (2 bytes), count of texts, then each text as a length byte and the characters
    if (buffer[0] != isc_info_firebird_version || buffer[3] == 0)
        throw EFbError(QStringLiteral("The server did not report its version"));
    // The first text is the one returned; any further texts in the reply are ignored.
    const int length = buffer[4];
    return QString::fromLatin1(reinterpret_cast<const char*>(buffer.data() + 5), length);
}

void TFbDatabase::BeforeConnectHook()
{
    if (BeforeConnect)
        BeforeConnect(*this);
}

void TFbDatabase::AfterConnectHook()
{
    if (AfterConnect)
        AfterConnect(*this);
}

void TFbDatabase::BeforeDisconnectHook()
{
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
}

void TFbDatabase::AfterDisconnectHook()
{
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

void TFbDatabase::AddTransaction(TFbTransaction* transaction)
{
    // A repeated registration is ignored, so one removeOne is enough to take the transaction off
    // the list.
    if (!FTransactions.contains(transaction))
        FTransactions.append(transaction);
}

void TFbDatabase::RemoveTransaction(TFbTransaction* transaction) { FTransactions.removeOne(transaction); }

void TFbDatabase::AddStatement(TFbStatement* statement)
{
    if (!FStatements.contains(statement))
        FStatements.append(statement);
}

void TFbDatabase::RemoveStatement(TFbStatement* statement) { FStatements.removeOne(statement); }
