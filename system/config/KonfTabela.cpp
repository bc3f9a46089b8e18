#include "system/config/KonfTabela.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "tables/generated/system-database.h"

namespace {

const QString ValueColumn = QStringLiteral("WARTOSC");
const QString ParamColumn = QStringLiteral("NUMERPARAM");
// The error handler has had its say; these operations only need to know that they failed.
const QString KonfQuiet = QStringLiteral("-a-e");
// The tables are keyed by parameter and owner, not by the id column their classes name: edits take no row
// lock of their own, the update holds the row.
const QString WithoutRowLock = QStringLiteral("-l");

void CheckKonf(bool ok, const TvhQuery& query)
{
    if (!ok)
        throw Exception(query.LastErrorStr());
}

// One attempt: a row that another program holds fails at once, as every statement of the configuration
// does, instead of waiting and asking whether to try again. The failure goes the database layer's way
// (message and silent abort) unless options say otherwise; false when it returns.
bool PostOnce(TvhQuery& query, const QString& options)
{
    try {
        query.Post();
        return true;
    } catch (const std::exception& e) {
        query.Cancel();
        std::exception_ptr lastError;
        std::optional<EFbError> lastIbError;
        QString lastErrorStr;
        HandleDbException(query.Database(), query.objectName(), &e, QString(), options, lastError, lastIbError,
                          lastErrorStr, nullptr);
        return false;
    }
}

} // namespace

TKonfTabela::TKonfTabela(const QString& table) : FTable(table.toUpper())
{
    if (FTable == QStringLiteral("KONFUZYT"))
        FOwnerColumn = QStringLiteral("ID_UZYTKOWNIK");
    else if (FTable == QStringLiteral("KONFSTANOW"))
        FOwnerColumn = QStringLiteral("ID_STANOW");
    else if (FTable != QStringLiteral("KONFFIRMY") && FTable != QStringLiteral("KONFPROGR"))
        throw Exception(QStringLiteral("Nieznana tabela konfiguracji: ") + table);
    // Every column the class binds is selected.
    FSelect = NewQuery();
    FSelect->SqlSet(HasOwner() ? QStringLiteral("K.NUMERPARAM, K.%1, K.WARTOSC").arg(FOwnerColumn)
                               : QStringLiteral("K.NUMERPARAM, K.WARTOSC"),
                    FTable + QStringLiteral(" K"),
                    QStringLiteral("K.NUMERPARAM = :NUMERPARAM")
                        + (HasOwner() ? QStringLiteral(" AND K.%1 = :%1").arg(FOwnerColumn) : QString()));
}

TKonfTabela::~TKonfTabela()
{
    for (TvhQuery* query : {FSelect.get(), FEdit.get(), FLock.get(), FHold.get()})
        if (query)
            query->vhClose(KonfQuiet);
}

std::unique_ptr<TvhQuery> TKonfTabela::NewQuery() const
{
    std::unique_ptr<TvhQuery> query;
    if (FTable == QStringLiteral("KONFFIRMY"))
        query = std::make_unique<systemdb::TQKonfFirmy>();
    else if (FTable == QStringLiteral("KONFPROGR"))
        query = std::make_unique<systemdb::TQKonfProgr>();
    else if (FTable == QStringLiteral("KONFUZYT"))
        query = std::make_unique<systemdb::TQKonfUzyt>();
    else
        query = std::make_unique<systemdb::TQKonfStanow>();
    // Values are kept as given: no apostrophe is replaced, and the column's own width decides what fits.
    auto* value = static_cast<TmySF*>(query->FieldByName(ValueColumn));
    value->SetNieZmieniajApostrofu(true);
    value->SetSize(0);
    query->SetDatabase(FDatabase);
    return query;
}

std::unique_ptr<TvhQuery> TKonfTabela::NewEditQuery(TvhTransaction* transaction) const
{
    auto query = NewQuery();
    query->SetTransaction(transaction);
    const QString key = HasOwner() ? ParamColumn + u';' + FOwnerColumn : ParamColumn;
    query->SqlSet(QString(key).replace(u';', QStringLiteral(", ")) + QStringLiteral(", ") + ValueColumn, FTable,
                  HasOwner() ? QStringLiteral("NUMERPARAM = :NUMERPARAM AND %1 = :%1").arg(FOwnerColumn)
                             : QStringLiteral("NUMERPARAM = :NUMERPARAM"));
    query->CreateUpdateSql(FTable, key, key + u';' + ValueColumn);
    return query;
}

void TKonfTabela::Bind(TvhDatabase* database, TvhTransaction* browse, TvhTransaction* edit)
{
    FDatabase = database;
    FSelect->SetDatabase(database);
    FSelect->SetTransaction(browse);
    FEdit = edit ? NewEditQuery(edit) : nullptr;
    FLock.reset();
    if (edit) {
        // The row written back unchanged: the edit transaction holds it from then on.
        FLock = NewEditQuery(edit);
        const QString key = HasOwner() ? ParamColumn + u';' + FOwnerColumn : ParamColumn;
        FLock->CreateUpdateSql(FTable, key, key);
    }
    FHold.reset();
}

void TKonfTabela::SetKey(TvhQuery& query, int32_t paramId, int32_t ownerId) const
{
    query.ParamByName(ParamColumn).SetAsInteger(paramId);
    if (HasOwner())
        query.ParamByName(FOwnerColumn).SetAsInteger(ownerId);
}

bool TKonfTabela::Read(int32_t paramId, int32_t ownerId, QString& text, bool& isNull)
{
    TvhQuery& query = *FSelect;
    SetKey(query, paramId, ownerId);
    const TFinally close([&query] { query.vhClose(KonfQuiet); });
    CheckKonf(query.vhOpen(QString()), query);
    const bool found = !query.Eof();
    const TField* value = query.FieldByName(ValueColumn);
    isNull = found && value->IsNull();
    text = found ? value->AsString() : QString();
    return found;
}

TKonfZapis TKonfTabela::Write(int32_t paramId, int32_t ownerId, const QString& text)
{
    if (!FEdit)
        throw Exception(QStringLiteral("Tabela konfiguracji %1 nie ma transakcji do zapisu").arg(FTable));
    const auto refused = [&] {
        return Exception(QStringLiteral("Nie zapisano parametru %1 w tabeli %2").arg(paramId).arg(FTable));
    };
    {
        // Held before it is read, so that the text read is the one this write replaces, whatever another
        // program commits meanwhile. A row already holding the text is no change and is not held: a row that
        // another transaction holds (a service unlock, this program's own included) does not refuse it.
        TvhQuery& lock = *FLock;
        SetKey(lock, paramId, ownerId);
        const TFinally close([&lock] { lock.vhClose(KonfQuiet); });
        CheckKonf(lock.vhOpen(QString()), lock);
        if (!lock.Eof()) {
            const TField* stored = lock.FieldByName(ValueColumn);
            if (!stored->IsNull() && stored->AsString() == text)
                return TKonfZapis{false, text};
            CheckKonf(lock.vhEdit(WithoutRowLock), lock);
            if (!PostOnce(lock, QString()))
                throw refused();
        }
    }
    TvhQuery& query = *FEdit;
    SetKey(query, paramId, ownerId);
    const TFinally close([&query] { query.vhClose(KonfQuiet); });
    CheckKonf(query.vhOpen(QString()), query);
    TKonfZapis result;
    if (!query.Eof()) {
        const TField* stored = query.FieldByName(ValueColumn);
        result.Poprzednia = stored->AsString();
        if (!stored->IsNull() && result.Poprzednia == text)
            return result;
        CheckKonf(query.vhEdit(WithoutRowLock), query);
    } else {
        CheckKonf(query.vhAppend(QString()), query);
        query.FieldByName(ParamColumn)->SetAsInteger(paramId);
        if (HasOwner())
            query.FieldByName(FOwnerColumn)->SetAsInteger(ownerId);
    }
    query.FieldByName(ValueColumn)->SetAsString(text);
    if (!PostOnce(query, QString()))
        throw refused();
    result.Zapisano = true;
    return result;
}

bool TKonfTabela::Hold(TvhTransaction* lockTransaction, int32_t paramId)
{
    if (!FHold) {
        FHold = NewQuery();
        FHold->SetTransaction(lockTransaction);
        FHold->SetDatabase(lockTransaction->DefaultDatabase());
        const QString key = HasOwner() ? ParamColumn + u';' + FOwnerColumn : ParamColumn;
        FHold->SqlSet(QString(key).replace(u';', QStringLiteral(", ")) + QStringLiteral(", ") + ValueColumn, FTable,
                      QStringLiteral("NUMERPARAM = :NUMERPARAM"));
        FHold->CreateUpdateSql(FTable, key, key);
    }
    TvhQuery& query = *FHold;
    query.ParamByName(ParamColumn).SetAsInteger(paramId);
    const TFinally close([&query] { query.vhClose(KonfQuiet); });
    if (!query.vhOpen(KonfQuiet))
        return false;
    for (; !query.Eof(); query.Next()) {
        if (!query.vhEdit(KonfQuiet + WithoutRowLock) || !PostOnce(query, KonfQuiet))
            return false;
    }
    return true;
}
