#include "database/vhDbError.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbSQLDA.h"

#include <QLoggingCategory>
#include <QObject>
#include <cstdlib>

QString LastDbErrorMessage;
int32_t LastDbErrorCode = 0;
QString LastDbErrorPolMessage;
std::function<bool()> IsServerHostRunning;

namespace {

Q_LOGGING_CATEGORY(lcDbError, "vh.dberror")

constexpr int32_t CodeConnectionLost = 335544648;
constexpr int32_t CodeConnectionShutdown = 335544741;
constexpr int32_t CodeNetworkError = 335544721;

bool NetworkErrorFlag = false;
TDbDisconnectCallback DbDisconnectCallback;

TvhDbErrorHandlingTypeStack& ErrorHandlingStack()
{
    static TvhDbErrorHandlingTypeStack stack;
    return stack;
}

QString MessageOf(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

// The error's Polish text over its details, the statement and its parameters, through the message API.
void ShowFibErrorWnd(const QString& text, const EFbError& EIB, const QString& ADatabaseName, const QString& AObjectName,
                     TFbSQLDA* AParams, const QString& AddInfo, TvhDatabase* ADatabase)
{
    QStringList details;
    EVhDbError::MCreateIB(ADatabaseName, AObjectName, EIB, ADatabase).FillErrorList(details);
    QStringList lines{text, QString()};
    lines += details;
    if (!AddInfo.isEmpty())
        lines << QString() << QStringLiteral("Skrypt:") << AddInfo;
    if (AParams && AParams->Count() > 0) {
        lines << QString() << QStringLiteral("Parametry:");
        for (int i = 0; i < AParams->Count(); ++i) {
            const TFbSQLVar& param = (*AParams)[i];
            lines << param.Name() + QStringLiteral(" = ") + (param.IsNull() ? QStringLiteral("NULL") : VarToStr(param.Value()));
        }
    }
    BladOk(lines.join(u'\r'), 100);
}

// Closes a connection that may already be broken; its handle goes in any case.
void ForceClose(TvhDatabase* database)
{
    if (!database)
        return;
    try {
        database->Close();
    } catch (const Exception& e) {
        qCWarning(lcDbError).noquote() << "Closing the database" << database->objectName() << "failed:" << e.Message();
    }
}

} // namespace

void TvhDbErrorHandlingTypeStack::AddTop(TvhDbErrorHandlingType AType) { FList.append(AType); }

void TvhDbErrorHandlingTypeStack::DeleteTop()
{
    if (FList.isEmpty())
        throw EListError(QStringLiteral("List index out of bounds (-1)"));
    FList.removeLast();
}

TvhDbErrorHandlingType TvhDbErrorHandlingTypeStack::GetTop() const { return FList.isEmpty() ? htOknoIAbort : FList.last(); }

void PushDbErrorHandlingType(TvhDbErrorHandlingType AType) { ErrorHandlingStack().AddTop(AType); }

void PopDbErrorHandlingType() { ErrorHandlingStack().DeleteTop(); }

TvhDbErrorHandlingType TopDbErrorHandlingType() { return ErrorHandlingStack().GetTop(); }

EVhDbError::EVhDbError(const QString& message) : Exception(message) {}

EVhDbError EVhDbError::MCreateIB(const QString& ADatabaseName, const QString& AObjectClassName, const EFbError& EIB,
                                 TvhDatabase* ADatabase)
{
    EVhDbError error(EIB.Message());
    error.FDatabaseName = ADatabaseName;
    error.FObjectClassName = AObjectClassName;
    error.FSQLCode = EIB.SQLCode();
    error.FIBErrorCode = EIB.IBErrorCode();
    error.FPolMessage = TranslateFibError(EIB, ADatabase);
    return error;
}

void EVhDbError::FillErrorList(QStringList& LinesList) const
{
    LinesList.clear();
    LinesList << QStringLiteral("Kod wyjątku : ") + QString::number(FIBErrorCode)
              << QStringLiteral("Kod SQL : ") + QString::number(FSQLCode)
              << QStringLiteral("Baza danych : ") + FDatabaseName;
    if (!FObjectClassName.isEmpty())
        LinesList << QStringLiteral("Obiekt : ") + FObjectClassName;
    LinesList << QString() << QStringLiteral("Treść : ") + Message();
}

bool IsNetworkErrorShutdown() { return NetworkErrorFlag; }

void SetDbDisconnectCallback(const TDbDisconnectCallback& ACallback) { DbDisconnectCallback = ACallback; }

TDbDisconnectCallback GetDbDisconnectCallback() { return DbDisconnectCallback; }

QString TranslateFibError(const EFbError& E, TvhDatabase*) { return E.Message(); }

void HandleDbException(QObject* AObject, const QString& AObjectName, const std::exception* E, const QString& AddInfo,
                       const QString& Options, std::exception_ptr& LastError, std::optional<EFbError>& LastIbError,
                       QString& LastErrorStr, TFbSQLDA* AParams)
{
    if (!E || NetworkErrorFlag)
        return;
    const QString message = MessageOf(*E);
    LastError = std::current_exception();
    LastErrorStr = message;
    LastDbErrorMessage = message;
    LastDbErrorCode = 0;

    const bool noAbort = Options.contains(QLatin1String("-a"));
    const bool noMessage = Options.contains(QLatin1String("-e"));
    const auto* fbError = dynamic_cast<const EFbError*>(E);
    auto* database = qobject_cast<TvhDatabase*>(AObject);
    const QString databaseName = AObject ? AObject->objectName() : QString();

    if (TopDbErrorHandlingType() == htBezOkna) {
        if (!fbError) {
            LastIbError.reset();
            throw Exception(message);
        }
        LastIbError = *fbError;
        LastDbErrorCode = fbError->IBErrorCode();
        if (!noAbort)
            throw EVhDbError::MCreateIB(databaseName, AObjectName, *fbError, database);
        return;
    }

    if (!fbError) {
        LastIbError.reset();
        if (!noMessage && !dynamic_cast<const EAbort*>(E))
            BladOk(QStringLiteral("błąd: \r") + message, 100);
    } else {
        LastIbError = *fbError;
        LastDbErrorCode = fbError->IBErrorCode();
        LastDbErrorPolMessage = TranslateFibError(*fbError, database);
        if (fbError->IsServerError() && (LastDbErrorCode == CodeConnectionLost || LastDbErrorCode == CodeConnectionShutdown)) {
            if (DbDisconnectCallback)
                DbDisconnectCallback(*E);
            return;
        }
        if (LastDbErrorCode == CodeNetworkError) {
            NetworkErrorFlag = true;
            if (IsServerHostRunning && IsServerHostRunning()) {
                if (DbDisconnectCallback)
                    DbDisconnectCallback(*E);
                return;
            }
            ShowFibErrorWnd(QStringLiteral("Połączenie z bazą danych zostało zerwane!\r\rNastąpi awaryjne wyjście z programu."),
                            *fbError, databaseName, AObjectName, nullptr, AddInfo, database);
            ForceClose(GlobalFirmaDatabase);
            ForceClose(GlobalSystemDatabase);
            std::exit(0);
        }
        if (!noMessage)
            ShowFibErrorWnd(LastDbErrorPolMessage, *fbError, databaseName, AObjectName, AParams, AddInfo, database);
    }
    if (!noAbort)
        Abort();
}
