#include "controls/lists/vhQueryLookupList.h"

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDataLink.h"
#include "platform/data/StdFields.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTransaction.h"


using Global::TFieldsInt;

namespace {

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

QString ShortName(const QString& column)
{
    const int dot = column.lastIndexOf(u'.');
    QString name = dot >= 0 ? column.mid(dot + 1) : column;
    if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

bool IsIntegerKey(const TField* field)
{
    return dynamic_cast<const TIntegerField*>(field) || dynamic_cast<const TBCDField*>(field)
           || dynamic_cast<const TFMTBCDField*>(field);
}

} // namespace

TvhQueryLookupList::TvhQueryLookupList(TFbDatabase* database, TFbTransaction* transaction)
    : FDatabase(database), FTransaction(transaction), FQuery(std::make_unique<TFbDataSet>())
{
}

TvhQueryLookupList::~TvhQueryLookupList() = default;

void TvhQueryLookupList::Prepare(const QString& tableName, const QString& idFieldName, const QString& displayFields,
                                 const QString& tableWhere, const QString& orderBy, const QString& valueSeparator,
                                 const QString& memoryFields, bool oneValue, const QVariant& keyValue,
                                 const QString& activeColumnName, int32_t activeValue)
{
    FQuery->Close();
    const QString table = CheckedTable(tableName);
    CheckLookupName(idFieldName.trimmed());
    const QStringList display = SplitNames(displayFields);
    const QStringList memory = SplitNames(memoryFields);
    FActiveColumn = !activeColumnName.trimmed().isEmpty();
    QStringList columns{idFieldName.trimmed()};
    columns << display << memory;
    if (FActiveColumn) {
        CheckLookupName(activeColumnName.trimmed());
        columns << activeColumnName.trimmed();
    }
    QStringList conditions;
    if (!tableWhere.trimmed().isEmpty())
        conditions << u'(' + tableWhere + u')';
    if (FActiveColumn)
        conditions << QStringLiteral("(%1 = %2) ").arg(activeColumnName.trimmed()).arg(activeValue);
    QString sql = QStringLiteral("SELECT ") + (oneValue ? QStringLiteral("FIRST 1 ") : QString())
                  + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // By default the display columns, by position: a column may also be among the memory columns.
    QStringList positions;
    for (int i = 0; i < display.size(); ++i)
        positions << QString::number(i + 2);
    const QString order = orderBy.trimmed().isEmpty() ? positions.join(QStringLiteral(", ")) : CheckedOrder(orderBy);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    FSelect = sql;
    FKeyValue = keyValue;
    FSeparator = valueSeparator;
    FDisplayCount = int(display.size());
    FMemoryNames.clear();
    for (const QString& column : memory)
        FMemoryNames << ShortName(column);
}

bool TvhQueryLookupList::SetParams(const QString& params)
{
    if (params == FParams)
        return false;
    FParams = params;
    return false;
}

void TvhQueryLookupList::Open()
{
    if (!FDatabase || !FTransaction)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych słownika."));
    FQuery->Close();
    FQuery->SetDatabase(FDatabase);
    FQuery->SetTransaction(FTransaction);
    FQuery->SetSelectSQL(FSelect);
    if (TParam* key = FQuery->FindParam(QStringLiteral("LOOKUP_KEY")))
        key->SetValue(FKeyValue);
    if (!FTransaction->InTransaction())
        FTransaction->StartTransaction();
    FQuery->Open();
    if (FListener)
        FListener->AfterOpen();
}

bool TvhQueryLookupList::RowReady() const
{
    return FQuery->Active() && !FQuery->Eof();
}

TField* TvhQueryLookupList::KeyField() const
{
    return FQuery->Fields().Fields(0);
}

QString TvhQueryLookupList::RowText() const
{
    QStringList parts;
    for (int i = 1; i <= FDisplayCount; ++i)
        parts << FQuery->Fields().Fields(i)->AsString();
    return parts.join(FSeparator);
}

bool TvhQueryLookupList::NextInt(QString& text, int64_t& key)
{
    if (!RowReady() || !FMemoryNames.isEmpty() || !IsIntegerKey(KeyField()))
        return false;
    text = RowText();
    key = KeyField()->AsLargeInt();
    FQuery->Next();
    return true;
}

bool TvhQueryLookupList::NextIntActive(QString& text, int64_t& key, bool& active)
{
    if (!RowReady() || !FMemoryNames.isEmpty() || !IsIntegerKey(KeyField()))
        return false;
    const TField* flag = FActiveColumn ? FQuery->Fields().Fields(FQuery->FieldCount() - 1) : KeyField();
    active = !flag->IsNull() && flag->AsLargeInt() != 0;
    return NextInt(text, key);
}

bool TvhQueryLookupList::NextStr(QString& text, QString& key)
{
    if (!RowReady() || !FMemoryNames.isEmpty() || !dynamic_cast<const TStringField*>(KeyField()))
        return false;
    text = RowText();
    key = KeyField()->AsString();
    FQuery->Next();
    return true;
}

bool TvhQueryLookupList::NextObj(QString& text, std::unique_ptr<TFieldsInt>& record)
{
    if (!RowReady() || FMemoryNames.isEmpty())
        return false;
    text = RowText();
    record = std::make_unique<TFieldsInt>(IsIntegerKey(KeyField()) ? KeyField()->AsLargeInt() : 0);
    for (int i = 0; i < FMemoryNames.size(); ++i)
        record->Add(FMemoryNames[i], FQuery->Fields().Fields(1 + FDisplayCount + i)->AsString());
    FQuery->Next();
    return true;
}

void TvhQueryLookupList::Close()
{
    FQuery->Close();
}

void TvhQueryLookupList::SetDataLink(TFieldDataLink* link)
{
    const auto* rows = link ? dynamic_cast<const TFbDataSet*>(link->DataSet()) : nullptr;
    if (rows && rows->Database() && rows->Transaction()) {
        FDatabase = rows->Database();
        FTransaction = rows->Transaction();
    }
}

void TvhQueryLookupList::SetQueryListener(TAbsQueryListener* listener)
{
    FListener = listener;
}

void TvhLookupComboBox::GetLookupList(const QString&, IGetLookupListRef& list)
{
    list = std::make_shared<TvhQueryLookupList>();
}
