/*
 * Carries out the editing half of a query: the vh operations pass to the data set tool, while
 * TvhQueryEdit holds the update objects and the change tracking around them. An edit records the
 * tracked values first; a post then goes through StartPost, the tool, the change notice and
 * PostDone, in that order, because old values and the editing state must be read before the post
 * ends them. The modification statements live in the query and are copied to the update object
 * when it is asked for. Tracked values are kept in lists parallel to the tracked fields and are
 * finally joined into one descriptive string.
 */
#include "database/vhQueryEdit.h"

#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhGetGenerator.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "database/vhUpdateSQL.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// The query's edits: the vh operations that change rows, copies of values and the error of a failed
// field assignment; and its edit side (TvhQueryEdit): update objects, the start of a post and change
// tracking.

namespace {

bool IsDataState(TDataSetState state) { return state == dsEdit || state == dsInsert; }

// A decimal of more than four places, exactly: its scaled digits where both keep as many places, else its text.
void CopyDecimal(TField& target, const TField& source)
{
    auto* to = dynamic_cast<TFMTBCDField*>(&target);
    const auto* from = dynamic_cast<const TFMTBCDField*>(&source);
    // Scaled digits mean the same number only at the same scale: 1234567 is 1.234567 with six
    // places but 0.01234567 with eight. Otherwise the text carries the value across.
    if (to != nullptr && from != nullptr && to->Size() == from->Size())
        to->SetAsScaled(from->AsScaled());
    else
        target.SetAsString(source.AsString());
}

// A non-null value of a data field copied by its type, amounts and decimals exactly; other types are left.
void CopyValue(TField& target, const TField& source)
{
    // The target's type decides, and the source converts itself through the matching accessor.
    // Callers deal with null beforehand, since these accessors would not carry it over as null.
    switch (target.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftWideMemo:
        target.SetAsString(source.AsString());
        break;
    case ftSmallint: case ftInteger:
        target.SetAsInteger(source.AsInteger());
        break;
    case ftFloat:
        target.SetAsFloat(source.AsFloat());
        break;
    case ftBCD: case ftCurrency:
        target.SetAsCurrency(source.AsCurrency());
        break;
    case ftDateTime: case ftTimeStamp:
        target.SetAsDateTime(source.AsDateTime());
        break;
    case ftLargeint:
        target.SetAsLargeInt(source.AsLargeInt());
        break;
    case ftFMTBcd:
        CopyDecimal(target, source);
        break;
    default:
        break;
    }
}

// What change tracking records of a field: empty for null, else the display text with ":" made ".".
QString TrackedValue(const TField& field)
{
    // The colon separates label, old value and new value in GetCiagLastZmian, so a time such as
    // 12:30 is recorded as 12.30.
    return field.IsNull() ? QString() : field.DisplayText().replace(u':', u'.');
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Null equals only null, so clearing a field that held 0 or an empty text counts as a change.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString DemangledName(const std::exception& e)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete. If it fails, the raw type name is used. typeid sees the thrown object's real class
    // through the reference.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(e).name());
}

} // namespace

// Modification statements.

void TvhQuery::CreateUpdateSql() { CreateUpdateSql(FPrimaryTableName, FIdColumns, GetDataFields(true)); }

void TvhQuery::CreateUpdateSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns)
{
    // The guard must stay a named local: as a temporary it would be gone before the statements
    // below are replaced.
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    FEdit.CreateUpdateSql(APrimaryTableName, AIdColumns, ADataColumns);
}

void TvhQuery::CreateRefreshSql() { CreateRefreshSql(FPrimaryTableName, FIdColumns, QStringLiteral("*")); }

void TvhQuery::CreateRefreshSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns)
{
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    FEdit.CreateRefreshSql(APrimaryTableName, AIdColumns, ADataColumns);
}

// Turns the query into a select of one row by its key. The columns are those of the fields it has
// now, so the field set stays the same; with no fields yet it takes all columns.
void TvhQuery::SetSelectRowSql()
{
    QStringList names;
    for (const auto& field : Fields())
        names << field->FieldName();
    SqlSet(names.isEmpty() ? QStringLiteral("*") : names.join(u','), FPrimaryTableName,
           vhUpdateSQL::KeyCondition(FIdColumns, QString()));
}

// The refresh statement is left as it is.
void TvhQuery::ClearModifySql()
{
    SetInsertSQL(QStringList());
    SetUpdateSQL(QStringList());
    SetDeleteSQL(QStringList());
}

void TvhQuery::SetModifySql(const QStringList& insertSql, const QStringList& updateSql, const QStringList& deleteSql)
{
    SetInsertSQL(insertSql);
    SetUpdateSQL(updateSql);
    SetDeleteSQL(deleteSql);
}

// Operations that change rows.

QString TvhQuery::DeleteStr() const { return FvhDataSetTool->deleteStr(); }

void TvhQuery::SetDeleteStr(const QString& value) { FvhDataSetTool->SetdeleteStr(value); }

bool TvhQuery::EditInsertState() const { return IsDataState(State()); }

bool TvhQuery::vhAppend(const QString& param)
{
    RefreshToolParams();
    return FvhDataSetTool->vhAppend(param);
}

bool TvhQuery::vhAppendNextRow(const QString& param)
{
    RefreshToolParams();
    return FvhDataSetTool->vhAppendNextRow(param);
}

bool TvhQuery::vhInsert(const QString& param) { return FvhDataSetTool->vhInsert(param); }

bool TvhQuery::vhCancel(const QString& param) { return FvhDataSetTool->vhCancel(param); }

bool TvhQuery::vhCancelIfNeed(const QString& param) { return FvhDataSetTool->vhCancelIfNeed(param); }

bool TvhQuery::vhCancelUpdates(const QString& param) { return FvhDataSetTool->vhCancelUpdates(param); }

bool TvhQuery::vhApplyUpdates(const QString& param) { return FvhDataSetTool->vhApplyUpdates(param); }

bool TvhQuery::vhLockRow(const QString& param, bool pentla, const QString& komunikat)
{
    RefreshToolParams();
    return FvhDataSetTool->vhLockRow(param, pentla, komunikat);
}

bool TvhQuery::vhEdit(const QString& param)
{
    RefreshToolParams();
    // Recorded before the tool starts the edit, so the tracked "before" values are those of the
    // untouched row.
    FEdit.ZapamietajWartosciPrzedEdit();
    return FvhDataSetTool->vhEdit(param);
}

// When the row is already being edited vhEdit is not called again, which would overwrite the
// recorded "before" values with half-edited ones.
bool TvhQuery::vhEditIfNeed(const QString& param) { return EditInsertState() || vhEdit(param); }

// With no edit under way there is nothing to post, and that counts as success.
bool TvhQuery::vhPostIfNeed(const QString& param) { return !EditInsertState() || vhPost(param); }

bool TvhQuery::vhPost(const QString& param)
{
    // StartPost refuses when only changed rows are to be posted and nothing differs. The edit is
    // then cancelled, no change is announced, and the caller gets the result of the cancel.
    if (!FEdit.StartPost(param))
        return vhCancel(param);
    const bool result = FvhDataSetTool->vhPost(param);
    NotifyDataChanged();
    FEdit.PostDone();
    return result;
}

bool TvhQuery::vhDelete(const QString& param)
{
    // The values must be recorded while the row is still there, since after the delete the fields
    // no longer show it.
    FEdit.ZapamietajWartosciPrzedEdit();
    RefreshToolParams();
    const bool result = FvhDataSetTool->vhDelete(param);
    NotifyDataChanged();
    FEdit.RowDeleted();
    return result;
}

int32_t TvhQuery::GetNextIdValue(const QString& param) { return FvhDataSetTool->GetNextIdValue(FPrimaryTableName, param); }

void TvhQuery::DoOnNewRecord()
{
    FvhDataSetTool->DoOnNewRecord();
    TFbDataSet::DoOnNewRecord();
}

void TvhQuery::DoTransactionEnded(TFbTransaction& transaction, TFbTransactionAction action)
{
    TFbDataSet::DoTransactionEnded(transaction, action);
    // The row lock is released whatever the action was, commit and rollback alike, and only after
    // the base class has dealt with the end of the transaction.
    FvhDataSetTool->vhUnLockRow(QStringLiteral("-a -e"));
}

void TvhQuery::SetFieldData(TField* field, const void* buffer)
{
    try {
        // The actual store is handed to the tool as a callback, so the tool can act around it.
        FvhDataSetTool->StoreField(*field, [&] { TFbDataSet::SetFieldData(field, buffer); });
    } catch (const EAbort&) {
        // Caught ahead of the general handler, so an abort passes on silently instead of being
        // shown as an error.
        throw;
    } catch (const Exception& e) {
        // The caller must not go on as if the value had been stored: the row refuses to post and the
        // caller's action ends (with the error itself where no window can be shown).
        if (TopDbErrorHandlingType() == htBezOkna)
            throw;
        ShowFieldDataError(*field, e);
        Abort();
    }
}

// Builds the message from the error and from whatever is known of the query and the field; empty
// names are left out.
void TvhQuery::ShowFieldDataError(const TField& field, const Exception& error)
{
    QString text = QStringLiteral("Klasa ") + DemangledName(error) + QStringLiteral("  zgłosiła wyjątek o treści : ")
                   + error.Message() + QStringLiteral("\r\n\r\n");
    if (!objectName().isEmpty())
        text += QStringLiteral("Nazwa: ") + objectName() + QStringLiteral("\r\n");
    text += QStringLiteral("Nazwa klasy: ") + QString::fromLatin1(metaObject()->className()) + QStringLiteral("\r\n");
    text += QStringLiteral("Nazwa klasy rodzica: ") + QString::fromLatin1(metaObject()->superClass()->className())
            + QStringLiteral("\r\n");
    if (!field.Name().isEmpty())
        text += QStringLiteral("Nazwa pola (TField)= ") + field.Name() + QStringLiteral("\r\n");
    if (!field.Origin().isEmpty())
        text += QStringLiteral("Pole pochodzi z ") + field.Origin() + QStringLiteral("\r\n");
    const QString sql = TextSQL();
    QList<TKomButtonType> buttons{TKomButtonType::kOK};
    // The extra button is offered only when there is a statement to show.
    if (!sql.isEmpty())
        buttons << TKomButtonType::kDod1;
    // After the SQL has been shown the message comes back, so the user can read both and leaves
    // only through another button.
    while (Komunikat(text, buttons, TKomButtonType::kOK, TKomRodzajOkna::kBlad, QStringLiteral("Pokaż SQL"))
           == TKomButtonType::kDod1)
        Inf(sql, 100);
}

// Copies of values.

void TvhQuery::AssignFieldValues(const TvhQuery& QSource)
{
    // Fields are paired by position, not by name, so the source must have at least as many fields
    // as this query, in the same order.
    for (int i = 0; i < FieldCount(); ++i) {
        TField& target = *Fields()[i];
        const TField& source = *QSource.Fields()[i];
        if (source.IsNull()) {
            target.Clear();
            continue;
        }
        // Calculated and lookup fields get their values by themselves and are not written.
        if (target.FieldKind() != fkData)
            continue;
        CopyValue(target, source);
    }
}

QString TvhQuery::GetSqlInsertFromSelect(const QString& APolaDoZmiany, const QString& AWhere) const
{
    return vhQuery::SqlInsertFromSelect(FPrimaryTableName, GetDataFields(false), APolaDoZmiany, AWhere);
}

bool TvhQuery::KopiujPolaObiektuTabeli(const QString& AQueryClassName, int32_t AId_Source, const QString& APominPola,
                                       TvhTransaction* ATransBrowse)
{
    // The source is a separate temporary query, so reading the other row does not move this one.
    // The values go into this query's current row; the method neither starts the edit nor posts
    // it.
    std::unique_ptr<TvhQuery> source(vhQuery::CreateQueryOfClass(AQueryClassName, nullptr));
    // Without a browse transaction the source keeps the transaction and database it was created
    // with.
    if (ATransBrowse) {
        source->SetTransaction(ATransBrowse);
        source->SetDatabase(ATransBrowse->DefaultDatabase());
    }
    // Names are raised to upper case because the field names they are matched with are expected in
    // capitals: "nazwa;Kod" skips NAZWA and KOD.
    const QStringList skipped = APominPola.toUpper().split(u';', Qt::SkipEmptyParts);
    // The id is bound, not written into the statement.
    source->SqlSet(FSql.Select, FPrimaryTableName, FIdColumns + QStringLiteral("=:ID_SOURCE"));
    source->ParamByName(QStringLiteral("ID_SOURCE")).SetAsInteger(AId_Source);
    const bool opened = source->vhOpen(QString());
    // A source row that is not there copies nothing: the caller learns it instead of a success.
    if (opened && source->TDataSet::IsEmpty())
        throw Exception(
            QStringLiteral("Nie ma wiersza o identyfikatorze %1 w tabeli %2").arg(AId_Source).arg(FPrimaryTableName));
    if (opened) {
        // Both queries use the same select list, which is why position is enough to pair the
        // fields; the double bound covers differing counts.
        for (int i = 0; i < FieldCount() && i < source->FieldCount(); ++i) {
            TField& target = *Fields()[i];
            const TField& from = *source->Fields()[i];
            // The key column is skipped so that the row keeps its own id instead of taking over
            // that of the source.
            if (target.FieldName() == FIdColumns || target.FieldKind() != fkData || target.ReadOnly()
                || skipped.contains(target.FieldName()))
                continue;
            if (from.IsNull()) {
                target.Clear();
                continue;
            }
            CopyValue(target, from);
        }
    }
    source->vhClose(QString());
    return FieldCount() > 0;
}

// The edit side.

TvhQueryEdit::TvhQueryEdit(TvhQuery& query) : FQuery(query) {}

TvhQueryEdit::~TvhQueryEdit()
{
    // The update objects are unhooked from the query before they are destroyed with this object.
    // One given through SetUpdateObject is not owned and is left alone.
    for (auto& updateSql : FOwnedUpdateSql)
        updateSql->SetDataSetForUpdateSQL(nullptr);
}

// The list owns the object and the caller gets a plain pointer. Since each object is held by its
// own unique_ptr, the pointer stays valid when the list grows.
TvhUpdateSQL* TvhQueryEdit::AddUpdateObject()
{
    auto updateSql = std::make_unique<TvhUpdateSQL>();
    updateSql->SetDataSetForUpdateSQL(&FQuery);
    FOwnedUpdateSql.push_back(std::move(updateSql));
    return FOwnedUpdateSql.back().get();
}

void TvhQueryEdit::CreateUpdateSql(const QString& APrimaryTableName, const QString& AIdColumns,
                                   const QString& ADataColumns)
{
    // A new update object is made on each call, and the earlier ones stay in the list. The
    // statements go to the query only; UpdateObject() brings them over later.
    FupdateSql = AddUpdateObject();
    FQuery.SetInsertSQL(vhUpdateSQL::InsertLines(APrimaryTableName, ADataColumns));
    FQuery.SetUpdateSQL(vhUpdateSQL::UpdateLines(APrimaryTableName, AIdColumns, ADataColumns));
    FQuery.SetDeleteSQL(vhUpdateSQL::DeleteLines(APrimaryTableName, AIdColumns));
    TFbAutoUpdateOptions& options = FQuery.AutoUpdateOptions();
    options.UpdateTableName = APrimaryTableName;
    options.KeyFields = FQuery.IdColumns();
    options.GeneratorName = vhGetGenerator::GeneratorName(APrimaryTableName);
    // The id is drawn from the table's generator just before the post, so a new row has its key by
    // the time it is written.
    options.WhenGetGenID = wgBeforePost;
}

void TvhQueryEdit::CreateRefreshSql(const QString& APrimaryTableName, const QString& AIdColumns,
                                    const QString& ADataColumns)
{
    FQuery.SetRefreshSQL(QStringList{vhUpdateSQL::RefreshLine(APrimaryTableName, AIdColumns, ADataColumns)});
    // An existing update object is reused here, so a refresh statement can be added after
    // CreateUpdateSql without losing its object.
    if (!FupdateSql)
        FupdateSql = AddUpdateObject();
    FupdateSql->RefreshSQL = FQuery.RefreshSQL();
}

TvhUpdateSQL* TvhQueryEdit::UpdateObject()
{
    // The query's statements are the leading ones, and the object is brought up to date each time
    // it is asked for. Statements changed on the object alone are therefore overwritten.
    if (FupdateSql) {
        FupdateSql->InsertSQL = FQuery.InsertSQL();
        FupdateSql->UpdateSQL = FQuery.UpdateSQL();
        FupdateSql->DeleteSQL = FQuery.DeleteSQL();
        FupdateSql->RefreshSQL = FQuery.RefreshSQL();
    }
    return FupdateSql;
}

void TvhQueryEdit::SetUpdateObject(TvhUpdateSQL* value)
{
    // Here the copying goes the other way, from the object to the query. A null value leaves the
    // query with no update object and no modification or refresh statements.
    FQuery.SetInsertSQL(QStringList());
    FQuery.SetUpdateSQL(QStringList());
    FQuery.SetDeleteSQL(QStringList());
    FQuery.SetRefreshSQL(QStringList());
    // UpdateObject() must not be called from here until the last statement is copied: it would
    // overwrite those of the new object with the emptied ones of the query.
    FupdateSql = value;
    if (!value)
        return;
    value->SetDataSetForUpdateSQL(&FQuery);
    FQuery.SetInsertSQL(value->InsertSQL);
    FQuery.SetUpdateSQL(value->UpdateSQL);
    FQuery.SetDeleteSQL(value->DeleteSQL);
    FQuery.SetRefreshSQL(value->RefreshSQL);
}

bool TvhQueryEdit::StartPost(const QString& param)
{
    // Both are taken before the post, because afterwards the row is no longer in its editing state
    // and its old values are gone.
    FJestZmiana = CzyJestZmiana();
    FBeforePostState = FQuery.State();
    // An inserted row is posted even when nothing was typed into it. For other states all fields
    // are compared, not only the tracked ones.
    if (vhDataSetTool::PostOnlyChanged(param) && FQuery.State() != dsInsert) {
        bool changed = false;
        for (const auto& field : FQuery.Fields())
            changed = changed || !SameValue(field->Value(), field->OldValue());
        if (!changed)
            return false;
    }
    // Listed fields that are null get 0; names the query does not have are passed over. This comes
    // after the comparison above, so a filled-in 0 does not by itself cause a post.
    for (const QString& name : FMemoFieldsStr.split(u';', Qt::SkipEmptyParts)) {
        TField* field = FQuery.FindField(name);
        if (field && field->IsNull())
            field->SetAsInteger(0);
    }
    return true;
}

void TvhQueryEdit::PostDone()
{
    // The state saved by StartPost is tested, since the current one has normally left editing by
    // now.
    if (IsDataState(FBeforePostState))
        ZapamietajWartosciPoEdit();
}

// Turns tracking on and forgets values recorded earlier. The fields are held by pointer, so they
// must live as long as they are tracked. The first AIdentyfyFieldCount of them identify the row in
// the change string.
void TvhQueryEdit::SledzZmiany(int32_t AIdZmian, const QList<TField*>& FieldToSledz, int32_t AIdentyfyFieldCount,
                               bool aDodZawszePoF5, const QString& AWymuszoneId_Gdzie)
{
    FSledzenieZmian = true;
    FIdZmian = AIdZmian;
    FIdentyfyFieldCount = AIdentyfyFieldCount;
    FWymuszoneId_Gdzie = AWymuszoneId_Gdzie;
    FZawszeJestZmianaPoF5 = aDodZawszePoF5;
    FFieldToSledz = FieldToSledz;
    // One empty entry per field keeps both lists in step with FFieldToSledz until the first values
    // are recorded.
    FSledzBeforeValues = QStringList(FieldToSledz.size(), QString());
    FSledzAfterValues = QStringList(FieldToSledz.size(), QString());
}

QStringList TvhQueryEdit::TrackedValues() const
{
    QStringList values;
    for (const TField* field : FFieldToSledz)
        values << TrackedValue(*field);
    return values;
}

void TvhQueryEdit::ZapamietajWartosciPrzedEdit()
{
    if (FSledzenieZmian)
        FSledzBeforeValues = TrackedValues();
}

void TvhQueryEdit::ZapamietajWartosciPoEdit()
{
    if (FSledzenieZmian)
        FSledzAfterValues = TrackedValues();
}

// With tracking on, an insert is a change, an edit is one only if a tracked field differs from its
// old value, and any other state is none. An edit of untracked fields alone gives false.
bool TvhQueryEdit::CzyJestZmiana() const
{
    if (!FSledzenieZmian)
        return JestZmiana();
    if (FQuery.State() == dsInsert)
        return true;
    if (FQuery.State() != dsEdit)
        return false;
    for (const TField* field : FFieldToSledz) {
        if (!SameValue(field->Value(), field->OldValue()))
            return true;
    }
    return false;
}

// F3 lists the new values, F8 the old ones, and F5 the differences. Any other key gives just the
// two surrounding texts.
QString TvhQueryEdit::GetCiagLastZmian(Global::Tklawisz kl, bool AZczytajZmianyTeraz)
{
    // Reads the "after" values from the current row at once, for a caller that cannot wait for
    // PostDone to record them.
    if (AZczytajZmianyTeraz)
        ZapamietajWartosciPoEdit();
    QStringList items;
    for (int i = 0; i < FFieldToSledz.size(); ++i) {
        const QString label = FFieldToSledz[i]->DisplayLabel();
        // value(i) gives an empty text when nothing is recorded at that position, so the lists
        // cannot be overrun.
        const QString before = FSledzBeforeValues.value(i);
        const QString after = FSledzAfterValues.value(i);
        switch (kl) {
        case Global::F3:
            items << label + u':' + after;
            break;
        case Global::F5:
            // With one identifying field, Kod unchanged at 7 and Nazwa going from A to B give
            // "Kod:7;  Nazwa:A:B". Other unchanged fields are left out. Display texts are
            // compared, so a difference the display format hides is not listed.
            if (before != after)
                items << label + u':' + before + u':' + after;
            else if (i < FIdentyfyFieldCount)
                items << label + u':' + before;
            break;
        case Global::F8:
            items << label + u':' + before;
            break;
        default:
            break;
        }
    }
    return FCiagPrzedCiagLastZmian + items.join(QStringLiteral(";  ")) + FCiagPoCiagLastZmian;
}
