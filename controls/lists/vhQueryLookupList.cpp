/*
 * Builds a SELECT from checked names and delivers its rows one by one as text and key. SetParams
 * stores the description, Open chooses between the installed cache and a private query, one of the
 * Next methods is called until it returns false, and Close ends the reading. Both sources share
 * fQuery, and fIsCached tells whether it is borrowed from the cache or owned here. The row readers
 * find columns by position, so they depend on the column order written by BuildSelect.
 */
#include "controls/lists/vhQueryLookupList.h"

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDataLink.h"
#include "platform/data/StdFields.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"


using Global::TFieldsInt;

namespace {

// Blank parts are skipped, so "NAME; ;CITY" gives NAME and CITY, and an empty text gives an empty
// list.
QStringList SplitNames(const QString& list)
{
    QStringList names;
    for (const QString& part : list.split(u';')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        CheckLookupName(name);
        names << name;
    }
    return names;
}

// The table: a name with an optional alias.
QString CheckedTable(const QString& table)
{
    // Runs of spaces collapse first, so "CLIENT   C" is a name and an alias. An empty text still
    // yields one empty part, which leaves its checking to CheckLookupName.
    const QStringList parts = table.simplified().split(u' ');
    if (parts.isEmpty() || parts.size() > 2)
        throw EDatabaseError(QStringLiteral("Niepoprawna nazwa tabeli: \"%1\"").arg(table));
    for (const QString& part : parts)
        CheckLookupName(part);
    return parts.join(u' ');
}

// The order: names or column numbers, each optionally ASC or DESC, separated by commas.
QString CheckedOrder(const QString& order)
{
    QStringList items;
    for (const QString& item : order.split(u',')) {
        const QStringList words = item.simplified().split(u' ', Qt::SkipEmptyParts);
        const bool direction = words.size() == 2
                               && (words[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0
                                   || words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0);
        // An empty item throws as well, so "NAME," is refused. Callers must test for an empty
        // order before calling.
        if (words.isEmpty() || words.size() > 2 || (words.size() == 2 && !direction))
            throw EDatabaseError(QStringLiteral("Niepoprawny porządek listy: \"%1\"").arg(order));
        bool number = false;
        words[0].toInt(&number);
        if (!number)
            CheckLookupName(words[0]);
        items << words.join(u' ');
    }
    return items.join(QStringLiteral(", "));
}

// Result columns are looked up without table alias or quotes: C.NAME becomes NAME, and C."Name"
// becomes Name.
QString ShortName(const QString& column)
{
    const int dot = column.lastIndexOf(u'.');
    QString name = dot >= 0 ? column.mid(dot + 1) : column;
    if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Decides whether a key may be read with AsLargeInt; BCD fields count as integers here.
bool IsIntegerKey(const TField* field)
{
    return dynamic_cast<const TIntegerField*>(field) || dynamic_cast<const TBCDField*>(field)
           || dynamic_cast<const TFMTBCDField*>(field);
}

} // namespace

// Not owned by the lists. While it is null, Open() always runs a private query.
TAbsCacheQueryLookup* CacheQueryLookup = nullptr;

namespace {

// Tells the combo's listener when a shared dictionary query is read again.
class TReopenForwarder : public IQueryListener {
public:
    // Holds a reference to the list's listener pointer, not a copy, so a listener set or cleared
    // later takes effect without registering again. The list owns both, which keeps the reference
    // valid.
    explicit TReopenForwarder(TAbsQueryListener*& listener) : FListener(listener) {}
    void QueryReopened() override
    {
        if (FListener)
            FListener->AfterOpen();
    }

private:
    TAbsQueryListener*& FListener;
};

QString WithCommas(const QString& names) { return SplitNames(names).join(QStringLiteral(", ")); }

} // namespace

TvhQueryLookupList::TvhQueryLookupList(TFbDatabase* database, TFbTransaction* transaction)
    : fDatabase(database), fLinkTransaction(transaction)
{
}

// The forwarder dies with this list, so the cache's query must forget it first. If that query is
// already gone, the QPointer is null and there is nothing to unregister.
TvhQueryLookupList::~TvhQueryLookupList()
{
    if (fQueryForListener)
        fQueryForListener->UnRegisterAbs(fReopenForwarder.get());
}

// All checks run before the first assignment, so an exception leaves the previous parameters
// intact. An already open query is not touched; the new values count from the next Open().
void TvhQueryLookupList::SetParams(const QString& tableName, const QString& idFieldName, const QString& displayFields,
                                   const QString& tableWhere, const QString& orderBy, const QString& valueSeparator,
                                   const QString& memoryFields, bool oneValue, const QVariant& idValue,
                                   const QString& activeField, int32_t activeValue)
{
    CheckedTable(tableName);
    CheckLookupName(idFieldName.trimmed());
    SplitNames(displayFields);
    SplitNames(memoryFields);
    if (!orderBy.trimmed().isEmpty())
        CheckedOrder(orderBy);
    if (!activeField.trimmed().isEmpty())
        CheckLookupName(activeField.trimmed());
    fListTableName = tableName.simplified();
    fListID_FieldName = idFieldName.trimmed();
    fListDisplayFields = displayFields;
    fListTableWhere = tableWhere;
    fListOrderBy = orderBy.trimmed();
    fValueSeparator = valueSeparator;
    fListMemoryFields = memoryFields;
    fOneValue = oneValue;
    fID_Value = idValue;
    fActiveField = activeField.trimmed();
    fActiveValue = activeValue != 0;
}

// Returns true only when the text differs and ParamsChanged() asks for a new reading. Empty text
// on a fresh list equals the initial value and returns false.
bool TvhQueryLookupList::SetDynamicParams(const QString& params)
{
    if (params == fParams)
        return false;
    fParams = params;
    return ParamsChanged();
}

// By default a new parameter text is stored but has no effect on the rows; fDynamicWhere stays
// empty unless a subclass fills it.
bool TvhQueryLookupList::ParamsChanged() { return false; }

void TvhQueryLookupList::GetDictionaryInfo(QString& idField, QString& dictionaryName) const
{
    idField = fDictionaryID_Field;
    dictionaryName = fDictionaryName;
}

QString TvhQueryLookupList::BuildWhere() const
{
    QString where = fListTableWhere;
    if (!fActiveField.isEmpty()) {
        const QString active = QStringLiteral("(%1 = %2) ").arg(fActiveField).arg(fActiveValue ? 1 : 0);
        where = where.isEmpty() ? active : where + QStringLiteral(" and ") + active;
    }
    if (!fDynamicWhere.isEmpty()) {
        // Both sides are bracketed so that an OR in either stays inside it: "A = 1" with the
        // dynamic "B = 2 or C = 3" becomes "(A = 1) and (B = 2 or C = 3)".
        if (!where.isEmpty())
            where = u'(' + where + QStringLiteral(") and ");
        where += u'(' + fDynamicWhere + u')';
    }
    return where;
}

// The column order is a contract with the row readers: the key at index 0, then the display
// columns, then the memory columns. Inserting a column in between would shift what RowText and
// NextFields read.
QString TvhQueryLookupList::BuildSelect() const
{
    const QString display = WithCommas(fListDisplayFields);
    QString sql = QStringLiteral("SELECT ") + fListID_FieldName + QStringLiteral(", ") + display;
    if (!fListMemoryFields.trimmed().isEmpty())
        sql += QStringLiteral(", ") + WithCommas(fListMemoryFields);
    sql += QStringLiteral(" FROM ") + fListTableName + u' ';
    const QString where = BuildWhere();
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where + u' ';
    sql += QStringLiteral("ORDER BY ") + (fListOrderBy.isEmpty() ? DefaultOrder() : CheckedOrder(fListOrderBy));
    return sql;
}

QString TvhQueryLookupList::DefaultOrder() const
{
    // A display column named again among the memory columns is ambiguous by name, so it goes by position.
    const QStringList display = SplitNames(fListDisplayFields);
    QStringList memory;
    for (const QString& name : SplitNames(fListMemoryFields))
        memory << ShortName(name).toUpper();
    QStringList order;
    // SQL counts columns from 1 and the key takes position 1, hence i + 2. Display "NAME;CODE"
    // with memory "C.code" gives "NAME, 3", as the names are compared without prefix or case.
    for (int i = 0; i < display.size(); ++i)
        order << (memory.contains(ShortName(display[i]).toUpper()) ? QString::number(i + 2) : display[i]);
    return order.join(QStringLiteral(", "));
}

// The cache supplies only keys, so a list with memory columns always runs its own query. On the
// cached path the listener is not called here, only when the shared query is reopened.
void TvhQueryLookupList::Open()
{
    std::unique_ptr<Global::TIntList> cached;
    if (CacheQueryLookup && fListMemoryFields.trimmed().isEmpty())
        cached = CacheQueryLookup->GetList(this);
    if (!cached) {
        OpenOwnQuery();
        return;
    }
    fIsCached = true;
    fCachedList = std::move(cached);
    fCachedID = 0;
    TvhQuery* shared = CacheQueryLookup->GetQuery();
    fQuery = shared;
    if (!fReopenForwarder)
        fReopenForwarder = std::make_unique<TReopenForwarder>(fAbsListener);
    // Registers only when the cache hands out a different query, so repeated opening does not add
    // the forwarder twice. A destroyed former query reads as null and is simply replaced.
    if (fQueryForListener != shared) {
        if (fQueryForListener)
            fQueryForListener->UnRegisterAbs(fReopenForwarder.get());
        shared->RegisterAbs(fReopenForwarder.get());
        fQueryForListener = shared;
    }
}

void TvhQueryLookupList::OpenOwnQuery()
{
    fIsCached = false;
    if (!fOwnQuery)
        fOwnQuery = std::make_unique<TFbDataSet>();
    fQuery = fOwnQuery.get();
    // The data set is closed while its previous transaction still exists; only then may that
    // transaction be destroyed.
    fQuery->Close();
    fTransaction.reset();
    TFbDatabase* database = fDatabase ? fDatabase : static_cast<TFbDatabase*>(GlobalFirmaDatabase);
    // With a transaction from the data link, the list also sees that transaction's uncommitted
    // changes. Otherwise it gets a fresh read-only one.
    TFbTransaction* transaction = fLinkTransaction;
    if (!transaction) {
        fTransaction = std::make_unique<TvhTransaction>();
        fTransaction->SetDefaultDatabase(database);
        fTransaction->SetAsReadOnly(true);
        transaction = fTransaction.get();
    }
    fQuery->SetDatabase(database);
    fQuery->SetTransaction(transaction);
    fQuery->SetSelectSQL(BuildSelect());
    // BuildSelect adds no such parameter itself, so the key is bound only when a condition text
    // contains :LOOKUP_KEY.
    if (TParam* key = fQuery->FindParam(QStringLiteral("LOOKUP_KEY")))
        key->SetValue(fID_Value);
    // A private transaction is new and must be started. A borrowed one may already be running, so
    // it is started only when idle.
    if (fTransaction)
        fTransaction->StartTransaction();
    else if (!transaction->InTransaction())
        transaction->StartTransaction();
    fQuery->Open();
    fQuery->First();
    if (fAbsListener)
        fAbsListener->AfterOpen();
}

bool TvhQueryLookupList::RowReady() const
{
    return fQuery && fQuery->Active() && !fQuery->Eof();
}

TField* TvhQueryLookupList::KeyField() const
{
    return fQuery->Fields().Fields(0);
}

QString TvhQueryLookupList::FieldText(const TField& field) const
{
    return field.AsString();
}

QString TvhQueryLookupList::RowText() const
{
    QStringList parts;
    const qsizetype count = SplitNames(fListDisplayFields).size();
    for (int i = 1; i <= count; ++i)
        parts << FieldText(*fQuery->Fields().Fields(i));
    return parts.join(fValueSeparator);
}

// Moves the cursor of the shared query. Columns are found by name because the cache's query need
// not follow BuildSelect's order. An unknown key gives an empty text, and Next still delivers that
// row.
QString TvhQueryLookupList::TextOfId(int64_t id) const
{
    if (!fQuery->Locate(ShortName(fListID_FieldName), QVariant::fromValue(id)))
        return {};
    QStringList parts;
    for (const QString& name : SplitNames(fListDisplayFields))
        parts << FieldText(*fQuery->FieldByName(ShortName(name)));
    return parts.join(fValueSeparator);
}

// Serves cached lists and integer keys without memory columns. False means the end or a list of
// another kind: text keys belong to NextString, memory columns to NextFields.
bool TvhQueryLookupList::Next(QString& text, int64_t& key)
{
    if (fIsCached) {
        if (!fCachedList || fCachedID >= fCachedList->Count())
            return false;
        key = fCachedList->GetValue(fCachedID);
        text = TextOfId(key);
        ++fCachedID;
        return true;
    }
    if (!RowReady() || !fListMemoryFields.trimmed().isEmpty() || !IsIntegerKey(KeyField()))
        return false;
    text = RowText();
    key = KeyField()->AsLargeInt();
    fQuery->Next();
    return true;
}

bool TvhQueryLookupList::NextActive(QString& text, int64_t& key, bool& active)
{
    const bool read = Next(text, key);
    // No active column is read from the row: key 17 is reported as active and key 0 as inactive.
    // At the end the flag is left unchanged.
    if (read)
        active = key != 0;
    return read;
}

// Cached lists are refused because their keys are integers.
bool TvhQueryLookupList::NextString(QString& text, QString& key)
{
    if (fIsCached || !RowReady() || !fListMemoryFields.trimmed().isEmpty()
        || !dynamic_cast<const TStringField*>(KeyField()))
        return false;
    text = RowText();
    key = KeyField()->AsString();
    fQuery->Next();
    return true;
}

bool TvhQueryLookupList::NextFields(QString& text, std::unique_ptr<TFieldsInt>& record)
{
    if (fIsCached || !RowReady() || fListMemoryFields.trimmed().isEmpty())
        return false;
    const QStringList memory = SplitNames(fListMemoryFields);
    const int displayCount = int(SplitNames(fListDisplayFields).size());
    text = RowText();
    record = std::make_unique<TFieldsInt>(IsIntegerKey(KeyField()) ? KeyField()->AsLargeInt() : 0);
    // Memory columns follow the key and the display columns: with two display columns the first
    // memory column is at index 3. A key that is not an integer is recorded as 0.
    for (int i = 0; i < memory.size(); ++i)
        record->Add(ShortName(memory[i]), fQuery->Fields().Fields(1 + displayCount + i)->AsString());
    fQuery->Next();
    return true;
}

// A cached query is only let go, never closed, because others may be using it; the registration
// stays, so reopenings are still reported. Of the transactions only the private one is ended, and
// being read-only it loses nothing by a rollback.
void TvhQueryLookupList::Close()
{
    if (fIsCached) {
        fQuery = nullptr;
        fCachedList.reset();
        return;
    }
    if (fQuery)
        fQuery->Close();
    if (fTransaction && fTransaction->InTransaction())
        fTransaction->Rollback();
}

// Database and transaction are taken together or not at all, so they always match. A null link or
// an incomplete data set keeps the earlier pair, and a change counts from the next Open().
void TvhQueryLookupList::SetDataLink(TFieldDataLink* link)
{
    const auto* rows = link ? dynamic_cast<const TFbDataSet*>(link->DataSet()) : nullptr;
    if (rows && rows->Database() && rows->Transaction()) {
        fDatabase = rows->Database();
        fLinkTransaction = rows->Transaction();
    }
}

void TvhQueryLookupList::SetListener(TAbsQueryListener* listener)
{
    fAbsListener = listener;
}

// Every call creates a separate list and ignores the name. Without a database argument it reads
// the company database until SetDataLink supplies another.
void TvhLookupComboBox::GetLookupList(const QString&, IGetLookupListRef& list)
{
    list = std::make_shared<TvhQueryLookupList>();
}
