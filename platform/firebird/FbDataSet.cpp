/*
 * Feeds a data set with the rows of a Firebird SELECT and writes edited rows back through separate
 * insert, update, delete and refresh statements. Opening prepares the SELECT, describes its
 * columns as field definitions, binds the parameters and executes. The first fetch then builds a
 * plan that pairs message columns with fields, and rows are copied by that plan. Posting and
 * deleting bind parameters from the record by field name, check that an update or delete touched a
 * row, and commit when auto-commit is on; with cached updates they send nothing. The data set
 * registers with its transactions and closes when the one it reads in ends.
 */
#include "platform/firebird/FbDataSet.h"

#include "platform/data/DbError.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbCharSetIds.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbGenerator.h"
#include "platform/firebird/FbMessageBuffer.h"
#include "platform/firebird/FbText.h"

#include <ibase.h>

#include <cstring>

namespace {

// ISC_DATE counts days from 1858-11-17; TDateTime from 1899-12-30.
constexpr int DateEpochShift = 15018;
// ISC_TIME counts ten-thousandths of a second.
constexpr unsigned TimeUnitsPerMs = 10;
using FbMessageBuffer::Get;
using FbMessageBuffer::MaxSegment;

// The set a column's bytes are in: the column's own, or the connection's for sets the client passes
// through untranslated.
unsigned EffectiveCharSet(unsigned charSetId, TFbCharSet connection)
{
    // The id carries the collation above its low byte, so 0x0104 and 4 both mean UTF-8.
    const unsigned id = charSetId & 0xFFu;
    if (id == FbText::CsNone || id == FbText::CsOctets)
        return connection == TFbCharSet::Utf8 ? FbText::CsUtf8 : FbText::CsWin1250;
    return id;
}

// Gives the widest character of the set: a UTF-8 VARCHAR(10) is described as 40 bytes, and
// DescribeFields divides by 4 to get back to 10.
int BytesPerChar(unsigned charSetId)
{
    switch (charSetId & 0xFFu) {
    case FbText::CsUtf8: return 4;
    case FbText::CsUnicodeFss: return 3;
    default: return 1;
    }
}

// ISC_DATE 15018 is 1899-12-30 and becomes 0.0; earlier days become negative.
TDateTime DateOf(ISC_DATE date) { return TDateTime(double(date - DateEpochShift)); }

// The integer division drops what is finer than a millisecond before the value becomes a fraction
// of a day: noon is 432000000 units, 43200000 ms, 0.5.
TDateTime TimeOf(ISC_TIME time) { return TDateTime(double(time / TimeUnitsPerMs) / double(TDateTime::MsPerDay)); }

// Noon on 1899-12-29 has the date -1 and the time 0.5 and becomes -1.5; simply adding the parts
// would give -0.5, which reads as noon on 1899-12-30.
TDateTime TimeStampOf(const ISC_TIMESTAMP& stamp)
{
    const double date = DateOf(stamp.timestamp_date).Value();
    const double time = TimeOf(stamp.timestamp_time).Value();
    // Before the epoch the whole part counts back while the time still counts forward.
    return TDateTime(date < 0 ? date - time : date + time);
}

// How a value reaches the record when its field holds it natively: written straight to its slot rather
// than through the data set's conversions.
struct TDirectStore {
    // None keeps a column on StoreRow's general path; PlanDirect picks another kind only when the
    // field's storage has a matching form.
    enum class TKind : uint8_t { None, Integer, Scaled, Float, Double, Date, Time, TimeStamp, Boolean };
    TKind Kind = TKind::None;
    uint8_t Size = 0;   // bytes of an integer or decimal in the message
    uint32_t ValueOffset = 0;
    // The record byte, and below it the bit in that byte, that mark the field as null; StoreDirect
    // clears the bit once the value is in its slot.
    uint32_t NullIndex = 0;
    std::byte NullBit{1};
    // The power of ten that lifts the column's decimals to the field's: two decimals going into a
    // currency value of four take 100, so 12.34 goes from 1234 to 123400.
    int64_t Factor = 1;
};

// False when the value takes the general path: no native slot, or a decimal too large for its field.
bool StoreDirect(const TDirectStore& direct, const unsigned char* value, std::byte* record)
{
    using D = TDirectStore::TKind;
    std::byte* slot = record + direct.ValueOffset;
    switch (direct.Kind) {
    case D::None:
        return false;
    case D::Integer:
        // Copying by memcpy makes no demand on the alignment of either address. The widths agree
        // because PlanDirect chooses this kind only for a field of the same integer size.
        if (direct.Size == 2)
            std::memcpy(slot, value, 2);
        else if (direct.Size == 4)
            std::memcpy(slot, value, 4);
        else
            std::memcpy(slot, value, 8);
        break;
    case D::Scaled: {
        int64_t raw = direct.Size == 2 ? Get<int16_t>(value) : (direct.Size == 4 ? Get<int32_t>(value) : Get<int64_t>(value));
        // A product that does not fit in 64 bits leaves the record untouched, so StoreRow can hand
        // the same value to StoreScaled.
        if (direct.Factor != 1 && __builtin_mul_overflow(raw, direct.Factor, &raw))
            return false;
        std::memcpy(slot, &raw, sizeof raw);
        break;
    }
    case D::Float:
    case D::Double: {
        const double v = direct.Kind == D::Float ? double(Get<float>(value)) : Get<double>(value);
        std::memcpy(slot, &v, sizeof v);
        break;
    }
    case D::Date:
    case D::Time:
    case D::TimeStamp: {
        const double v = direct.Kind == D::Date ? DateOf(Get<ISC_DATE>(value)).Value()
            : direct.Kind == D::Time            ? TimeOf(Get<ISC_TIME>(value)).Value()
                                                : TimeStampOf(Get<ISC_TIMESTAMP>(value)).Value();
        std::memcpy(slot, &v, sizeof v);
        break;
    }
    case D::Boolean:
        *slot = std::byte(*value != 0 ? 1 : 0);
        break;
    }
    // A refresh writes over an existing record whose field may have been null, so the null mark
    // has to go with each stored value.
    record[direct.NullIndex] &= ~direct.NullBit;
    return true;
}

bool IsIntegerType(unsigned type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

// A list without lines counts as empty, and so do lines of nothing but white space.
bool IsEmptyText(const QStringList& lines)
{
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            return false;
    return true;
}

// What each modification text is called and what it does to a row, for messages.
struct TModifyText {
    const char* Name;
    const char* Done;
};
// Indexed by TModify, like the two arrays in RunModify; all three must keep the same order.
constexpr TModifyText ModifyTexts[] = {
    {"InsertSQL", "inserted"},
    {"UpdateSQL", "updated"},
    {"DeleteSQL", "deleted"},
    {"RefreshSQL", "refreshed"},
};

} // namespace

// One column of a message as the fetch loop reads it: where its value lies and into which field it goes.
struct TFbDataSet::TColumn {
    enum class TKind : uint8_t {
        Int16,
        Int32,
        Int64,
        Scaled16,
        Scaled32,
        Scaled64,
        Float,
        Double,
        Date,
        Time,
        TimeStamp,
        Char,
        VarChar,
        FixedBytes,
        VarBytes,
        Memo,
        Blob,
        Boolean,
    };
    // Latin-1 bytes are their characters; a code page's bytes are kept as they came (ASCII as Latin-1);
    // UTF-8 and the other sets are decoded.
    enum class TDecoding : uint8_t { Latin1, CodePage, Utf8, Other };

    // Borrowed from the data set: a plan is good only as long as the fields and their record slots
    // stay as they were.
    const TField* Field = nullptr;
    TKind Kind = TKind::Int32;
    TDecoding Decoding = TDecoding::Latin1;
    // As the server gives it, negative for decimals: -2 means two digits after the point.
    int Scale = 0;
    unsigned Offset = 0;
    // Place of the 16-bit null indicator in the message; any value but zero means null.
    unsigned NullOffset = 0;
    unsigned Length = 0;
    // The result of EffectiveCharSet, so NONE and OCTETS no longer occur here.
    unsigned CharSetId = 0;
    // Read only when Decoding is CodePage.
    TTextForm CodePageForm = TTextForm::Windows1250;
    TDirectStore Direct;
};

// The decoder is stateless so that a character cut off at the end of one value cannot spill into
// the next one.
TFbDataSet::TFbDataSet(QObject* owner) : TDataSet(owner), FUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless) {}

TFbDataSet::~TFbDataSet()
{
    // The transactions hold this data set as a client and would otherwise call back into a
    // destroyed object.
    for (TFbTransaction* transaction : std::as_const(FAttached))
        transaction->RemoveClient(this);
}

QString TFbDataSet::DataSetName() const
{
    return objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
}

// The argument is put in after the word "cannot", so it has to be a verb phrase such as "post" or
// "number a new row".
void TFbDataSet::CheckReady(const QString& what) const
{
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("%1: cannot %2 without a database").arg(DataSetName(), what));
    if (!FTransaction)
        throw EDatabaseError(QStringLiteral("%1: cannot %2 without a transaction").arg(DataSetName(), what));
}

// ---- connections

void TFbDataSet::SetDatabase(TFbDatabase* database)
{
    if (database == FDatabase)
        return;
    // The open cursor belongs to the old connection, so it is closed before the statements change
    // over.
    Close();
    FDatabase = database;
    for (TFbStatement* statement : {&FSelect, &FInsert, &FUpdate, &FDelete, &FRefresh})
        statement->SetDatabase(database);
}

void TFbDataSet::SetTransaction(TFbTransaction* transaction)
{
    if (transaction == FTransaction)
        return;
    Close();
    FTransaction = transaction;
    // Only the SELECT is tied to the transaction here; RunModify gives the writing statements
    // theirs at each run.
    FSelect.SetTransaction(transaction);
    AttachTransactions(transaction, FUpdateTransaction);
}

void TFbDataSet::SetUpdateTransaction(TFbTransaction* transaction)
{
    // There is no Close here, because the cursor reads in FTransaction, which does not change.
    FUpdateTransaction = transaction;
    AttachTransactions(FTransaction, transaction);
}

// Brings the registrations in line with the two roles. A transaction that serves both is listed
// once, and one that loses one role but keeps the other stays registered.
void TFbDataSet::AttachTransactions(TFbTransaction* read, TFbTransaction* update)
{
    QList<TFbTransaction*> wanted;
    for (TFbTransaction* transaction : {read, update})
        if (transaction && !wanted.contains(transaction))
            wanted.append(transaction);
    for (TFbTransaction* transaction : std::as_const(FAttached))
        if (!wanted.contains(transaction))
            transaction->RemoveClient(this);
    for (TFbTransaction* transaction : std::as_const(wanted))
        transaction->AddClient(this);
    FAttached = wanted;
}

void TFbDataSet::TransactionEnded(TFbTransaction& transaction, TFbTransactionAction action)
{
    // The hook runs before Close, while a descendant can still see the rows. The end of a separate
    // update transaction leaves the data set open.
    DoTransactionEnded(transaction, action);
    // The server closed the cursor with the transaction: the rows read so far are no longer current.
    if (&transaction == FTransaction)
        Close();
}

void TFbDataSet::TransactionDestroyed(TFbTransaction& transaction)
{
    if (&transaction == FTransaction) {
        Close();
        FTransaction = nullptr;
    }
    if (&transaction == FUpdateTransaction)
        FUpdateTransaction = nullptr;
    // Taken off the list so that neither the destructor nor AttachTransactions calls RemoveClient
    // on a transaction that is gone.
    FAttached.removeOne(&transaction);
}

void TFbDataSet::DoTransactionEnded(TFbTransaction&, TFbTransactionAction) {}

// ---- statement texts and parameters

void TFbDataSet::SetSelectSQL(const QStringList& lines)
{
    Close();
    FSelect.FreeHandle();
    FSelectSQL = lines;
    // The list is built anew for each text, so parameter values have to be set after the text, not
    // before it.
    FParams.Clear();
    QStringList names;
    TFbStatement::TranslateParams(lines.join(u'\n'), names);
    // A name used twice gets one parameter, and BindSelectParams puts its value in both places.
    // Nameless "?" markers are passed over here and refused in Prepare.
    for (const QString& name : std::as_const(names))
        if (!name.isEmpty() && !FParams.FindParam(name))
            FParams.CreateParam(ftUnknown, name);
    DoSelectSQLChanged();
}

void TFbDataSet::Prepare()
{
    CheckReady(QStringLiteral("prepare"));
    if (IsEmptyText(FSelectSQL))
        throw EDatabaseError(QStringLiteral("%1: the SelectSQL text is empty").arg(DataSetName()));
    // An unchanged text stays prepared, so reopening with other parameter values needs neither a
    // new prepare nor new field definitions.
    if (FSelect.Prepared() && FSelect.SQL() == FSelectSQL)
        return;
    FSelect.SQL() = FSelectSQL;
    FSelect.Prepare();
    const TFbStatementType type = FSelect.StatementType();
    if (type != TFbStatementType::Select && type != TFbStatementType::SelectForUpdate) {
        // The handle is freed before the error is raised: left prepared, the same text would pass
        // the early return above on the next call and then be executed.
        FSelect.FreeHandle();
        throw EDatabaseError(QStringLiteral("%1: the SelectSQL text is not a SELECT statement").arg(DataSetName()));
    }
    TFbSQLDA& params = FSelect.Params();
    for (int i = 0; i < params.Count(); ++i) {
        const TFbSQLVar& var = params[i];
        if (var.Name().isEmpty()) {
            FSelect.FreeHandle();
            throw EDatabaseError(
                QStringLiteral("%1: the SelectSQL text has a \"?\" parameter; parameters are written :NAME").arg(DataSetName()));
        }
        TParam& param = FParams.FindParam(var.Name()) ? *FParams.FindParam(var.Name()) : FParams.CreateParam(ftUnknown, var.Name());
        // Firebird marks a nullable type with the low bit: SQL_LONG, 496, becomes 497.
        param.SetSqlType(int(var.SQLType() | (var.IsNullable() ? 1u : 0u)));
        param.SetSize(int(var.SQLLen()));
    }
    DescribeFields();
}

void TFbDataSet::UnPrepare()
{
    // The cursor lives on the statement handle, so it is closed before the handle is freed.
    Close();
    FSelect.FreeHandle();
}

// Rebuilds the definitions from the prepared statement, one for each column in select order. The
// plan for the SELECT matches fields to columns by number, so this order must not change.
void TFbDataSet::DescribeFields()
{
    TFbSQLDA& fields = FSelect.Fields();
    FieldDefs().Clear();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFbSQLVar& var = fields[i];
        TFieldType type = ftUnknown;
        int size = 0;
        int precision = 0;
        const unsigned sqlType = var.SQLType();
        if (IsIntegerType(sqlType) && var.SQLScale() < 0) {
            size = -var.SQLScale();
            // The number of digits each storage size can hold in full, whatever the declaration
            // says. A NUMERIC(12,2) kept in 64 bits gets size 2, precision 18 and ftBCD; more than
            // four decimals lead to ftFMTBcd.
            precision = sqlType == SQL_SHORT ? 4 : (sqlType == SQL_LONG ? 9 : 18);
            type = size <= 4 ? ftBCD : ftFMTBcd;
        } else {
            switch (sqlType) {
            case SQL_SHORT: type = ftSmallint; break;
            case SQL_LONG: type = ftInteger; break;
            case SQL_INT64: type = ftLargeint; break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT: type = ftFloat; break;
            case SQL_TYPE_DATE: type = ftDate; break;
            case SQL_TYPE_TIME: type = ftTime; break;
            case SQL_TIMESTAMP: type = ftDateTime; break;
            case SQL_BOOLEAN: type = ftBoolean; break;
            case SQL_BLOB: type = var.SQLSubtype() == isc_blob_text ? ftMemo : ftBlob; break;
            case SQL_TEXT:
            case SQL_VARYING:
                // OCTETS text is raw data, so its size stays in bytes and is not divided by a
                // character width.
                if ((var.CharSetId() & 0xFFu) == FbText::CsOctets) {
                    type = sqlType == SQL_TEXT ? ftBytes : ftVarBytes;
                    size = int(var.SQLLen());
                } else {
                    // The width in characters by the column's own set: a NONE column is as many bytes wide as
                    // declared, also when its bytes are read as the connection's UTF-8.
                    type = ftString;
                    size = int(var.SQLLen()) / BytesPerChar(var.CharSetId());
                }
                break;
            default:
                throw EDatabaseError(QStringLiteral("%1: the column %2 has the SQL type %3, which the data set cannot hold")
                                         .arg(DataSetName(), var.Name())
                                         .arg(sqlType));
            }
        }
        // Columns of the same name (a join) get a field each, told apart by a number: ID, ID_1, ID_2 ...
        QString name = var.Name();
        // The number is appended to the original name each time, so a third ID becomes ID_2 and
        // not ID_1_2.
        for (int n = 1; FieldDefs().Find(name); ++n)
            name = var.Name() + u'_' + QString::number(n);
        TFieldDef& def = FieldDefs().Add(name, type, size);
        def.SetPrecision(precision);
    }
}

void TFbDataSet::BindSelectParams()
{
    TFbSQLDA& vars = FSelect.Params();
    for (int i = 0; i < vars.Count(); ++i) {
        TFbSQLVar& var = vars[i];
        const TParam* param = FParams.FindParam(var.Name());
        // Binding happens at each open, so changed values take effect without a new prepare. A
        // name without a parameter is given an empty QVariant.
        var.SetValue(param ? param->Value() : QVariant());
    }
}

// ---- reading

void TFbDataSet::InternalOpen()
{
    Prepare();
    BindSelectParams();
    FSelect.ExecQuery();
    // ExecQuery has already read the first row if there is one; InternalFetch has to store it
    // before it asks for the next.
    FRowPending = !FSelect.Eof();
    // A cursor without rows must not be fetched from again.
    if (!FRowPending)
        FSelect.Close();
    // The plan holds field pointers and record offsets, so it is not carried over from an earlier
    // open but made at the first fetch from the fields as they are then.
    FPlanned = false;
}

void TFbDataSet::InternalClose()
{
    FSelect.Close();
    FRowPending = false;
    FPlanned = false;
    FColumns.clear();
}

// Pairs the columns of a message with the data fields and settles, once for all rows, how each
// value is read. The SELECT matches by field number, so a field renamed to ID_1 still finds its
// column; a refresh matches by name, since its columns may come in another order. Columns without
// a field are left out.
std::vector<TFbDataSet::TColumn> TFbDataSet::Plan(TFbSQLDA& message, bool byFieldNo)
{
    std::vector<const TField*> byColumn(size_t(message.Count()), nullptr);
    for (const auto& field : Fields()) {
        if (field->FieldKind() != fkData)
            continue;
        if (byFieldNo) {
            // FieldNo counts from 1 and the column index from 0. When two fields claim the same
            // column, the first one gets it.
            if (field->FieldNo() > 0 && field->FieldNo() <= message.Count() && !byColumn[size_t(field->FieldNo() - 1)])
                byColumn[size_t(field->FieldNo() - 1)] = field.get();
        }
    }
    if (!byFieldNo)
        for (int i = 0; i < message.Count(); ++i)
            if (TField* field = FindField(message[i].Name()); field && field->FieldKind() == fkData)
                byColumn[size_t(i)] = field;

    const TFbCharSet connection = FDatabase->CharSet();
    Firebird::IMessageMetadata* metadata = message.Metadata();
    Fb::TFbStatus status(connection);
    std::vector<TColumn> columns;
    unsigned longestText = 0;
    for (int i = 0; i < message.Count(); ++i) {
        if (!byColumn[size_t(i)])
            continue;
        const TFbSQLVar& var = message[i];
        TColumn column;
        column.Field = byColumn[size_t(i)];
        // Positions are asked of the metadata because the message can have alignment gaps that the
        // lengths alone would not show.
        column.Offset = metadata->getOffset(&status, unsigned(i));
        column.NullOffset = metadata->getNullOffset(&status, unsigned(i));
        column.Length = var.SQLLen();
        column.Scale = var.SQLScale();
        // Text blobs keep their column's set whatever the connection talks; the server converts the rest.
        column.CharSetId = EffectiveCharSet(var.CharSetId(), connection);
        using K = TColumn::TKind;
        const bool scaled = var.SQLScale() < 0;
        switch (var.SQLType()) {
        case SQL_SHORT: column.Kind = scaled ? K::Scaled16 : K::Int16; break;
        case SQL_LONG: column.Kind = scaled ? K::Scaled32 : K::Int32; break;
        case SQL_INT64: column.Kind = scaled ? K::Scaled64 : K::Int64; break;
        case SQL_FLOAT: column.Kind = K::Float; break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: column.Kind = K::Double; break;
        case SQL_TYPE_DATE: column.Kind = K::Date; break;
        case SQL_TYPE_TIME: column.Kind = K::Time; break;
        case SQL_TIMESTAMP: column.Kind = K::TimeStamp; break;
        case SQL_BOOLEAN: column.Kind = K::Boolean; break;
        case SQL_BLOB:
            column.Kind = var.SQLSubtype() == isc_blob_text ? K::Memo : K::Blob;
            break;
        case SQL_TEXT:
        case SQL_VARYING: {
            // The test uses the column's own id, because in column.CharSetId the OCTETS set has
            // already been replaced by the connection's.
            const bool octets = (var.CharSetId() & 0xFFu) == FbText::CsOctets;
            if (octets)
                column.Kind = var.SQLType() == SQL_TEXT ? K::FixedBytes : K::VarBytes;
            else
                column.Kind = var.SQLType() == SQL_TEXT ? K::Char : K::VarChar;
            longestText = std::max(longestText, var.SQLLen());
            break;
        }
        default:
            throw EDatabaseError(QStringLiteral("%1: the column %2 has the SQL type %3, which the data set cannot hold")
                                     .arg(DataSetName(), var.Name())
                                     .arg(var.SQLType()));
        }
        // ISO 8859-2 has no case of its own: it falls to the default and is decoded value by value
        // through FbText.
        switch (column.CharSetId) {
        case FbText::CsWin1250:
            column.Decoding = TColumn::TDecoding::CodePage;
            column.CodePageForm = TTextForm::Windows1250;
            break;
        case FbText::CsDos852:
            column.Decoding = TColumn::TDecoding::CodePage;
            column.CodePageForm = TTextForm::Cp852;
            break;
        case FbText::CsAscii:
        case FbText::CsIso8859_1: column.Decoding = TColumn::TDecoding::Latin1; break;
        case FbText::CsUtf8:
        case FbText::CsUnicodeFss: column.Decoding = TColumn::TDecoding::Utf8; break;
        default: column.Decoding = TColumn::TDecoding::Other; break;
        }
        PlanDirect(column);
        columns.push_back(column);
    }
    // Makes room for the widest text column in advance. The byte length is enough for UTF-8, which
    // never gives more UTF-16 units than it has bytes. Memos have no length known here and enlarge
    // the buffer in DecodeText.
    if (FTextBuffer.size() < size_t(longestText) + 2)
        FTextBuffer.resize(size_t(longestText) + 2);
    return columns;
}

void TFbDataSet::PlanDirect(TColumn& column)
{
    using K = TColumn::TKind;
    using D = TDirectStore::TKind;
    const TField& field = *column.Field;
    const TFieldStorage storage = field.Storage();
    TDirectStore& direct = column.Direct;
    direct.ValueOffset = field.Slot().Offset;
    direct.NullIndex = field.Slot().NullIndex;
    direct.NullBit = field.Slot().NullBit;
    direct.Size = uint8_t(column.Kind == K::Int16 || column.Kind == K::Scaled16   ? 2
                          : column.Kind == K::Int32 || column.Kind == K::Scaled32 ? 4
                                                                                  : 8);
    switch (column.Kind) {
    case K::Int16:
        // An integer column whose field holds another width is left to StoreInteger; the same goes
        // for the two cases below.
        direct.Kind = storage == TFieldStorage::Int16 ? D::Integer : D::None;
        break;
    case K::Int32:
        direct.Kind = storage == TFieldStorage::Int32 ? D::Integer : D::None;
        break;
    case K::Int64:
        direct.Kind = storage == TFieldStorage::Int64 ? D::Integer : D::None;
        break;
    case K::Scaled16:
    case K::Scaled32:
    case K::Scaled64: {
        // Decimals reach a scaled or currency value exactly when its scale is not smaller.
        const int target = storage == TFieldStorage::Scaled ? field.Size() : (storage == TFieldStorage::Currency ? 4 : -1);
        // The limit is 18 because 10 to the 18th still fits in 64 bits and 10 to the 19th does
        // not. A field with fewer decimals than the column stays on the general path. The target
        // -1 stands for other storages and fails the first test, since a scaled column has at
        // least one decimal.
        if (target >= -column.Scale && target - -column.Scale <= 18) {
            direct.Kind = D::Scaled;
            direct.Factor = 1;
            for (int i = -column.Scale; i < target; ++i)
                direct.Factor *= 10;
        }
        break;
    }
    case K::Float:
    case K::Double:
        // Only a field that stores a double can take the value directly; single precision is
        // widened in StoreDirect on the way.
        if (storage == TFieldStorage::Double)
            direct.Kind = column.Kind == K::Float ? D::Float : D::Double;
        break;
    case K::Date:
    case K::Time:
    case K::TimeStamp:
        // Both storages hold the day number as a double, so the same eight bytes suit either.
        if (storage == TFieldStorage::DateTime || storage == TFieldStorage::Double)
            direct.Kind = column.Kind == K::Date ? D::Date : (column.Kind == K::Time ? D::Time : D::TimeStamp);
        break;
    case K::Boolean:
        direct.Kind = storage == TFieldStorage::Boolean ? D::Boolean : D::None;
        break;
    default:
        break;
    }
}

// Returns a view into FTextBuffer, which the next call overwrites; the text has to be stored
// before another value is decoded.
QStringView TFbDataSet::DecodeText(const TColumn& column, const char* bytes, int length)
{
    if (FTextBuffer.size() < size_t(length) + 2)
        FTextBuffer.resize(size_t(length) + 2);
    QChar* out = FTextBuffer.data();
    if (column.Decoding == TColumn::TDecoding::Utf8) {
        const QChar* end = FUtf8.appendToBuffer(out, QByteArrayView(bytes, length));
        return QStringView(out, end - out);
    }
    const QString text = FbText::DecodeCharSetId(bytes, length, column.CharSetId, FDatabase->CharSet());
    std::copy(text.cbegin(), text.cend(), out);
    return QStringView(out, text.size());
}

void TFbDataSet::StoreDecodedText(TRecordBuffer record, const TColumn& column, const char* bytes, int length)
{
    // ASCII reads the same in every set but the rare ones, and Latin-1 is its own decoding: such text
    // goes to the record as it came, as does a code page's text (decoded when read).
    using D = TColumn::TDecoding;
    // In a UTF-8 column "Faktura" is stored as its seven bytes, while "treść" has bytes outside
    // ASCII and is decoded first.
    if (column.Decoding == D::CodePage)
        StoreCoded(record, *column.Field, QByteArrayView(bytes, length), column.CodePageForm);
    else if (column.Decoding == D::Latin1 || (column.Decoding == D::Utf8 && IsAscii(bytes, std::size_t(length))))
        StoreLatin1(record, *column.Field, QLatin1StringView(bytes, length));
    else
        StoreText(record, *column.Field, DecodeText(column, bytes, length));
}

// Reads a whole blob into FBlobBuffer and returns its size in bytes. The buffer is shared by all
// blob columns, so the caller has to store the contents before the next read.
qsizetype TFbDataSet::ReadBlob(Fb::TFbStatus& status, Firebird::ITransaction* transaction, const unsigned char* blobId)
{
    ISC_QUAD id = Get<ISC_QUAD>(blobId);
    Fb::TRef<Firebird::IBlob> blob(FDatabase->Attachment()->openBlob(&status, transaction, &id, 0, nullptr));
    qsizetype size = 0;
    for (;;) {
        // Each turn needs room for a full segment behind the bytes read so far, and those bytes
        // survive the resize.
        if (FBlobBuffer.size() < size_t(size) + MaxSegment)
            FBlobBuffer.resize(size_t(size) + MaxSegment);
        unsigned length = 0;
        const int result = blob->getSegment(&status, MaxSegment, FBlobBuffer.data() + size, &length);
        // RESULT_SEGMENT means that the segment was longer than the room offered, and the next
        // call continues it. The end of the data leaves the loop; failures raise through the
        // status.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
        size += qsizetype(length);
    }
    blob->close(&status);
    // A closed blob has released its interface.
    static_cast<void>(blob.release());
    return size;
}

// Copies the message's current row into a record by the plan. Fields that the plan does not name
// keep what the record held, which matters when a refresh returns only some of the columns. The
// transaction has to be one in which the row's blob ids can be opened.
void TFbDataSet::StoreRow(const std::vector<TColumn>& columns, TFbSQLDA& message, TRecordBuffer record, Fb::TFbStatus& status,
                          Firebird::ITransaction* transaction)
{
    const unsigned char* buffer = message.Buffer();
    using K = TColumn::TKind;
    for (const TColumn& column : columns) {
        const TField& field = *column.Field;
        // The indicator is tested first because the value bytes of a null column mean nothing.
        if (Get<int16_t>(buffer + column.NullOffset) != 0) {
            StoreNull(record, field);
            continue;
        }
        const unsigned char* value = buffer + column.Offset;
        // An overflowing decimal takes the general path, which reports it.
        if (StoreDirect(column.Direct, value, record))
            continue;
        // Values that StoreDirect declined arrive here and go through the data set's conversions
        // to the form the field holds.
        switch (column.Kind) {
        case K::Int16: StoreInteger(record, field, Get<int16_t>(value)); break;
        case K::Int32: StoreInteger(record, field, Get<int32_t>(value)); break;
        case K::Int64: StoreInteger(record, field, Get<int64_t>(value)); break;
        case K::Scaled16: StoreScaled(record, field, Get<int16_t>(value), -column.Scale); break;
        case K::Scaled32: StoreScaled(record, field, Get<int32_t>(value), -column.Scale); break;
        case K::Scaled64: StoreScaled(record, field, Get<int64_t>(value), -column.Scale); break;
        case K::Float: StoreFloat(record, field, double(Get<float>(value))); break;
        case K::Double: StoreFloat(record, field, Get<double>(value)); break;
        case K::Date: StoreDateTime(record, field, DateOf(Get<ISC_DATE>(value))); break;
        case K::Time: StoreDateTime(record, field, TimeOf(Get<ISC_TIME>(value))); break;
        case K::TimeStamp: StoreDateTime(record, field, TimeStampOf(Get<ISC_TIMESTAMP>(value))); break;
        case K::Boolean: StoreBoolean(record, field, *value != 0); break;
        case K::Char: {
            // CHAR values come padded to their length; the padding is not part of the value.
            const char* bytes = reinterpret_cast<const char*>(value);
            // A CHAR(5) holding "AB" arrives with three blanks behind it and is stored as "AB". A
            // value of blanks only becomes an empty text, not a null.
            int length = int(column.Length);
            while (length > 0 && bytes[length - 1] == ' ')
                --length;
            StoreDecodedText(record, column, bytes, length);
            break;
        }
        case K::VarChar:
            // A VARCHAR begins with its 16-bit length in bytes, so the text itself starts two
            // bytes in.
            StoreDecodedText(record, column, reinterpret_cast<const char*>(value) + 2, Get<uint16_t>(value));
            break;
        case K::FixedBytes:
            // The full declared length is kept: in binary data trailing bytes cannot be told from
            // padding.
            StoreBytes(record, field, QByteArrayView(value, qsizetype(column.Length)));
            break;
        case K::VarBytes:
            StoreBytes(record, field, QByteArrayView(value + 2, qsizetype(Get<uint16_t>(value))));
            break;
        case K::Memo: {
            const qsizetype size = ReadBlob(status, transaction, value);
            StoreDecodedText(record, column, FBlobBuffer.data(), int(size));
            break;
        }
        case K::Blob: {
            const qsizetype size = ReadBlob(status, transaction, value);
            StoreBytes(record, field, QByteArrayView(FBlobBuffer.data(), size));
            break;
        }
        }
    }
}

// False means that the cursor is exhausted, not that nothing was read: with two rows and a count
// of 3, both rows are appended before the third step returns false.
bool TFbDataSet::InternalFetch(int count)
{
    if (!FPlanned) {
        FColumns = Plan(FSelect.Fields(), true);
        FPlanned = true;
    }
    // Once the last row has been read the cursor is closed, and further calls end here instead of
    // fetching from it.
    if (!FRowPending && !FSelect.IsOpen())
        return false;
    Fb::TFbStatus status(FDatabase->CharSet());
    Firebird::ITransaction* transaction = FTransaction->Handle();
    TFbSQLDA& message = FSelect.Fields();
    for (int n = 0; n < count; ++n) {
        // Next is not called while the row read by ExecQuery is still waiting; calling it then
        // would lose the first row.
        if (!FRowPending && !FSelect.Next(status)) {
            // All rows are read: the cursor's resources on the server go now.
            FSelect.Close();
            return false;
        }
        FRowPending = false;
        StoreRow(FColumns, message, AppendFetchedRecord(), status, transaction);
    }
    return true;
}

// ---- writing

TFbStatement& TFbDataSet::RunModify(TModify kind, const std::byte* record, const std::byte* oldRecord)
{
    const QStringList* texts[] = {&FInsertSQL, &FUpdateSQL, &FDeleteSQL, &FRefreshSQL};
    TFbStatement* statements[] = {&FInsert, &FUpdate, &FDelete, &FRefresh};
    const QStringList& text = *texts[int(kind)];
    if (IsEmptyText(text)) {
        const TModifyText& names = ModifyTexts[int(kind)];
        throw EDatabaseError(QStringLiteral("%1: the %2 text is empty, so the row cannot be %3")
                                 .arg(DataSetName(), QLatin1String(names.Name), QLatin1String(names.Done)));
    }
    CheckReady(QStringLiteral("write"));
    TFbStatement& statement = *statements[int(kind)];
    TFbTransaction* transaction = UpdateTransaction();
    // A refresh reads in the update transaction when it runs, so that it sees what was just posted.
    if (kind == TModify::Refresh && !transaction->Active())
        transaction = FTransaction;
    // Set at each run because the transaction can differ from one run to the next, as the choice
    // for a refresh above shows.
    statement.SetTransaction(transaction);
    statement.SQL() = text;
    statement.Prepare();
    BindRowParams(statement, record, oldRecord);
    statement.ExecQuery();
    return statement;
}

void TFbDataSet::BindRowParams(TFbStatement& statement, const std::byte* record, const std::byte* oldRecord)
{
    TFbSQLDA& vars = statement.Params();
    for (int i = 0; i < vars.Count(); ++i) {
        TFbSQLVar& var = vars[i];
        const QString& name = var.Name();
        const TField* field = nullptr;
        const std::byte* source = record;
        // OLD_ID takes the field ID from the row as it was before the edit, so an update can find
        // its row even when the key itself was changed.
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            field = FindField(name.mid(4));
            source = oldRecord;
        }
        // A field whose real name is OLD_PRICE is found here by its full name when there is no
        // data field PRICE, and is then read from the current row.
        if (!field || field->FieldKind() != fkData) {
            field = FindField(name);
            source = record;
        }
        if (!field || field->FieldKind() != fkData) {
            // A name that matches no data field falls back on the parameters of the SELECT, so a
            // value the query was opened with can be used in a write as well.
            if (const TParam* param = FParams.FindParam(name)) {
                var.SetValue(param->Value());
                continue;
            }
            throw EDatabaseError(QStringLiteral("%1: the parameter %2 matches no field").arg(DataSetName(), name));
        }
        // An insert has no old row, so its OLD_ parameters that name a field become null.
        if (!source || field->IsNullIn(source)) {
            var.SetNull();
            continue;
        }
        switch (field->Storage()) {
        case TFieldStorage::Int16: {
            int16_t v = 0;
            field->GetData(source, &v);
            var.SetAsInteger(v);
            break;
        }
        case TFieldStorage::Int32: {
            int32_t v = 0;
            field->GetData(source, &v);
            var.SetAsInteger(v);
            break;
        }
        case TFieldStorage::Int64: {
            int64_t v = 0;
            field->GetData(source, &v);
            var.SetAsInt64(v);
            break;
        }
        case TFieldStorage::Double: {
            double v = 0;
            field->GetData(source, &v);
            var.SetAsDouble(v);
            break;
        }
        case TFieldStorage::Currency: {
            int64_t raw = 0;
            field->GetData(source, &raw);
            // Currency is an integer with four fixed decimals: 12.34 is 123400 at scale 4. A
            // scaled field brings its own number of decimals instead.
            var.SetAsScaled(raw, 4);
            break;
        }
        case TFieldStorage::Scaled: {
            int64_t v = 0;
            field->GetData(source, &v);
            var.SetAsScaled(v, field->Size());
            break;
        }
        case TFieldStorage::DateTime: {
            double v = 0;
            field->GetData(source, &v);
            var.SetAsDateTime(TDateTime(v));
            break;
        }
        case TFieldStorage::Boolean: {
            bool v = false;
            field->GetData(source, &v);
            var.SetAsBoolean(v);
            break;
        }
        case TFieldStorage::Text: {
            QStringView v;
            field->GetData(source, &v);
            var.SetAsString(v.toString());
            break;
        }
        case TFieldStorage::Bytes: {
            QByteArrayView v;
            field->GetData(source, &v);
            var.SetAsBytes(v.toByteArray());
            break;
        }
        case TFieldStorage::None:
            var.SetNull();
            break;
        }
    }
}

// Overwrites in the record the fields that RefreshSQL returns and reports whether the row was
// found; when it was not, the record stays as it is.
bool TFbDataSet::RefreshInto(TRecordBuffer record, const std::byte* oldRecord)
{
    TFbStatement& statement = RunModify(TModify::Refresh, record, oldRecord);
    const bool found = !statement.Eof();
    if (found) {
        Fb::TFbStatus status(FDatabase->CharSet());
        // Blobs are opened in the transaction the statement ran in, which need not be the one the
        // SELECT reads in.
        StoreRow(Plan(statement.Fields(), false), statement.Fields(), record, status, statement.Transaction()->Handle());
    }
    statement.Close();
    return found;
}

void TFbDataSet::NumberNewRow(TRecordBuffer record)
{
    TField* key = FindField(FAutoUpdateOptions.KeyFields);
    // A key that already has a value is kept, so a number set by the program wins over the
    // generator.
    if (!key || FAutoUpdateOptions.GeneratorName.isEmpty() || !key->IsNullIn(record))
        return;
    // Firebird generators stand outside transaction control: a number taken for a row that is
    // later cancelled or rolled back is not given out again.
    StoreInteger(record, *key, FbGenerator::GenId(*UpdateTransaction(), FAutoUpdateOptions.GeneratorName, 1));
}

void TFbDataSet::DoOnNewRecord()
{
    // The key is filled before the inherited step, which therefore already sees it. With cached
    // updates no number is taken.
    if (FAutoUpdateOptions.WhenGetGenID == wgOnNewRecord && !FCachedUpdates) {
        CheckReady(QStringLiteral("number a new row"));
        NumberNewRow(ActiveBuffer());
    }
    TDataSet::DoOnNewRecord();
}

void TFbDataSet::AfterWrite()
{
    // Commit retaining makes the change permanent but keeps the transaction's context, so cursors
    // opened in it remain usable.
    if (FAutoCommit)
        UpdateTransaction()->CommitRetaining();
}

void TFbDataSet::CheckTouched(TFbStatement& statement, TFbStatementType kind)
{
    // A procedure or a view's trigger counts no rows of its own; a plain update or delete that touched none
    // wrote nothing.
    const bool none = statement.StatementType() == kind && statement.RowsAffected() == 0;
    // The count is taken before the close, and the close comes before the error, so the statement
    // is not left open on either outcome.
    statement.Close();
    if (none)
        throw EFbRowNotFound(DataSetName() + QStringLiteral(": the row was not found; another user deleted it or "
                                                            "changed its key, nothing was written"));
}

void TFbDataSet::InternalPost(TRecordBuffer record, const std::byte* oldRecord)
{
    // With cached updates the edited row stays in the record only and nothing is sent to the
    // server.
    if (FCachedUpdates)
        return;
    CheckReady(QStringLiteral("post"));
    // A missing old record is what marks an insert, here and in the choice of the statement below.
    if (!oldRecord && FAutoUpdateOptions.WhenGetGenID == wgBeforePost)
        NumberNewRow(record);
    TFbStatement& statement = RunModify(oldRecord ? TModify::Update : TModify::Insert, record, oldRecord);
    // The expected type is Update even after an insert: an INSERT statement has another type, so
    // its row count is not judged.
    CheckTouched(statement, TFbStatementType::Update);
    // The refresh comes before the commit and brings in what triggers and defaults changed. A row
    // that RefreshSQL does not find leaves the record as posted, without an error.
    if (FRefreshAfterPost && !IsEmptyText(FRefreshSQL))
        RefreshInto(record, oldRecord);
    // Not reached when a step above raises, so a failed post is not committed here.
    AfterWrite();
}

void TFbDataSet::InternalDelete(const std::byte* record)
{
    if (FCachedUpdates)
        return;
    // The same record serves as current and old row, so DeleteSQL may name the key as :ID or
    // :OLD_ID.
    CheckTouched(RunModify(TModify::Delete, record, record), TFbStatementType::Delete);
    AfterWrite();
}

bool TFbDataSet::InternalRefreshRecord(TRecordBuffer record)
{
    // No edit is involved, so the record is its own old row, and its key has to be intact for
    // RefreshSQL to find it.
    return RefreshInto(record, record);
}

void TFbDataSet::CancelUpdates()
{
    // Cached posts never reached the server, so reading the rows again drops them.
    if (Active())
        Refresh();
}

// ---- search

bool TFbDataSet::LocateNext(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    std::vector<TField*> fields;
    for (const QString& name : keyFields.split(u';', Qt::SkipEmptyParts))
        fields.push_back(FieldByName(name.trimmed()));
    // A single field takes a plain value or a list of one; several fields need a list in the order
    // of the names, such as 5 and "A" for "ID;NAME".
    const QVariantList values = fields.size() > 1 || keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList()
                                                                                                   : QVariantList{keyValues};
    // A wrong number of values raises before the data set has moved.
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        throw EDatabaseError(QStringLiteral("%1: LocateNext requires one value for each key field").arg(DataSetName()));
    const TBookmark start = GetBookmark();
    // The scope lasts until the method returns, so a failed search is back on its starting row
    // before the controls are enabled again.
    TControlsDisabledScope quiet(*this);
    // The search begins behind the current row, so repeated calls go from one match to the next.
    for (Next(); !Eof(); Next()) {
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k)
            match = fields[k]->ValueEquals(ActiveBuffer(), values[qsizetype(k)], options.testFlag(loCaseInsensitive),
                                           options.testFlag(loPartialKey));
        if (match)
            return true;
    }
    // A failed search has run to the end, so the position from before the call is restored.
    if (!start.IsNull())
        GotoBookmark(start);
    return false;
}
