/*
 * Describes the fields of one Firebird message and converts between their raw bytes and Qt or RTL
 * values. Describe takes the layout from the metadata, allocates one buffer for the whole message
 * and links fields that share a name. The readers of TFbSQLVar look at the null flag and then
 * decode the bytes at the field's offset by SQL type; the writers convert, check the range and
 * then set the bytes and the flag. Blob contents do not fit in the message: Store keeps them in
 * FBlobData, and WriteBlobs must run before the message is sent, to create the blobs and put their
 * ids in the buffer.
 */
#include "platform/firebird/FbSQLDA.h"

#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbMessageBuffer.h"
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <ibase.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Powers of ten up to 10^18, the largest that fits in an int64_t. The index is the number of
// decimals.
constexpr std::array<int64_t, 19> Pow10 = {1LL,
                                           10LL,
                                           100LL,
                                           1000LL,
                                           10000LL,
                                           100000LL,
                                           1000000LL,
                                           10000000LL,
                                           100000000LL,
                                           1000000000LL,
                                           10000000000LL,
                                           100000000000LL,
                                           1000000000000LL,
                                           10000000000000LL,
                                           100000000000000LL,
                                           1000000000000000LL,
                                           10000000000000000LL,
                                           100000000000000000LL,
                                           1000000000000000000LL};

using FbMessageBuffer::Get;
using FbMessageBuffer::MaxSegment;
using FbMessageBuffer::Put;

// Raises for a negative count too, so callers pick multiplication or division first and pass the
// distance as a positive number.
int64_t Power(int digits)
{
    if (digits < 0 || digits >= int(Pow10.size()))
        throw EOverflow(QStringLiteral("A scale of %1 decimals is out of range").arg(digits));
    return Pow10[size_t(digits)];
}

// value / divisor rounded half away from zero.
int64_t DivRound(int64_t value, int64_t divisor)
{
    // Division truncates toward zero and the remainder keeps the sign of the value, so the
    // rounding step goes by the value's sign: -250 / 100 gives -2 with remainder -50, and the
    // result is -3. The divisor must be positive; for 10^18 the doubled remainder still fits.
    const int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        return quotient + (value < 0 ? -1 : 1);
    return quotient;
}

int64_t MulChecked(int64_t value, int64_t factor)
{
    // The product is tested for overflow, since a wrapped value would otherwise be stored as if it
    // were valid.
    int64_t result = 0;
    if (__builtin_mul_overflow(value, factor, &result))
        throw EOverflow(QStringLiteral("The value %1 is out of range").arg(value));
    return result;
}

int64_t DoubleToInt64(double value)
{
    // Rounds half away from zero, as DivRound does. The limits are 2^63 as a double: 2^63 itself
    // is rejected because the largest int64_t is one less, while -2^63 is accepted. NaN and
    // infinity fail the isfinite test.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded >= 9.2233720368547758e18 || rounded < -9.2233720368547758e18)
        throw EOverflow(QStringLiteral("The value %1 is out of range").arg(value));
    return int64_t(rounded);
}

// Decimal text with "." from an unscaled integer and a count of decimals, without trailing zeros.
QString DecimalText(int64_t unscaled, int decimals, QChar separator)
{
    if (decimals <= 0)
        return QString::number(unscaled);
    const bool negative = unscaled < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, which has no positive
    // counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(unscaled) : uint64_t(unscaled);
    // Padding to one digit more than the decimals guarantees a whole part: -5 with 2 decimals
    // becomes "005", then "0" and "05", and the result is "-0.05". With 1200 the fraction "00" is
    // cut away completely and the text is "12".
    QString digits = QString::number(magnitude).rightJustified(decimals + 1, u'0');
    QString whole = digits.left(digits.size() - decimals);
    QString fraction = digits.right(decimals);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += separator + fraction;
    return text;
}

// Numbers typed by people use the process decimal separator; "." is always accepted too.
QString NormalizedNumber(const QString& text)
{
    // With a comma as separator "1,5" becomes "1.5". Grouping marks are not removed, so "1.234,5"
    // turns into "1.234.5", which does not parse.
    QString normalized = text.trimmed();
    normalized.replace(FormatSettings().DecimalSeparator, u'.');
    return normalized;
}

TDateTime DateTimeOfVariant(const QVariant& value)
{
    // Tested ahead of the switch because the type id of a custom type is not a compile-time
    // constant and cannot be a case label.
    if (value.metaType() == QMetaType::fromType<TDateTime>())
        return value.value<TDateTime>();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return TDateTime::FromQDateTime(value.toDateTime());
    case QMetaType::QDate:
        return TDateTime::FromQDate(value.toDate());
    case QMetaType::QTime:
        return TDateTime::FromQTime(value.toTime());
    // A double is taken as the numeric value of a TDateTime, the counterpart of its Value().
    // Integer variants are not accepted and raise below.
    case QMetaType::Double:
        return TDateTime(value.toDouble());
    case QMetaType::QString: {
        // Text must be in ISO form. It is tried as date and time, then as a date, then as a time;
        // the first form that parses decides.
        const QString text = value.toString().trimmed();
        const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dateTime.isValid())
            return TDateTime::FromQDateTime(dateTime);
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return TDateTime::FromQDate(date);
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (time.isValid())
            return TDateTime::FromQTime(time);
        throw EConvertError(QStringLiteral("\"%1\" is not a valid date and time").arg(text));
    }
    default:
        throw EConvertError(QStringLiteral("A %1 value is not a date and time").arg(QLatin1String(value.typeName())));
    }
}

} // namespace

// ---- TFbSQLVar: reading

const unsigned char* TFbSQLVar::Data() const { return FOwner->FBuffer.data() + FOffset; }

// The pointer goes into the owner's message buffer, so it is valid until the next Describe or
// Clear.
unsigned char* TFbSQLVar::Data() { return FOwner->FBuffer.data() + FOffset; }

// A field without a name is reported by its position counted from 1, for example "#3" for index 2.
QString TFbSQLVar::BadType(const char* what) const
{
    return QStringLiteral("The value of %1 (SQL type %2) cannot be read as %3")
        .arg(FName.isEmpty() ? QStringLiteral("#%1").arg(FIndex + 1) : FName)
        .arg(FType)
        .arg(QLatin1String(what));
}

bool TFbSQLVar::IsNull() const { return Get<int16_t>(FOwner->FBuffer.data() + FNullOffset) != 0; }

// The stored integer without its scale applied: 123.45 in a field of scale -2 gives 12345. Callers
// must have checked that the type is one of the integer types, since any other type would be read
// as eight raw bytes.
int64_t TFbSQLVar::ScaledInt() const
{
    switch (FType) {
    case SQL_SHORT:
        return Get<int16_t>(Data());
    case SQL_LONG:
        return Get<int32_t>(Data());
    default:
        return Get<int64_t>(Data());
    }
}

// NULL reads as 0, so a caller that must tell them apart asks IsNull first. Fractions are rounded:
// at scale -2, 12345 gives 123 and 12350 gives 124. Text has to be a whole number, and "12.5"
// raises.
int64_t TFbSQLVar::AsInt64() const
{
    if (IsNull())
        return 0;
    switch (FType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return FScale >= 0 ? MulChecked(ScaledInt(), Power(FScale)) : DivRound(ScaledInt(), Power(-FScale));
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return DoubleToInt64(AsDouble());
    case SQL_BOOLEAN:
        return Get<unsigned char>(Data()) ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const QString text = AsString().trimmed();
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid integer").arg(text));
        return value;
    }
    default:
        throw EConvertError(BadType("an integer"));
    }
}

// Goes through AsInt64, so its rounding and its 0 for NULL apply; a value outside 32 bits raises
// instead of being cut.
int32_t TFbSQLVar::AsInteger() const
{
    const int64_t value = AsInt64();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("The value %1 of %2 does not fit in a 32-bit integer").arg(value).arg(FName));
    return int32_t(value);
}

// Dates and times give the number of their TDateTime. Text may use the process decimal separator
// or a point.
double TFbSQLVar::AsDouble() const
{
    if (IsNull())
        return 0.0;
    switch (FType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return FScale >= 0 ? double(ScaledInt()) * double(Power(FScale)) : double(ScaledInt()) / double(Power(-FScale));
    case SQL_FLOAT:
        return Get<float>(Data());
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Get<double>(Data());
    case SQL_BOOLEAN:
        return Get<unsigned char>(Data()) ? 1.0 : 0.0;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        return AsDateTime().Value();
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        const QString text = NormalizedNumber(AsString());
        const double value = text.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid number").arg(text));
        return value;
    }
    default:
        throw EConvertError(BadType("a number"));
    }
}

Currency TFbSQLVar::AsCurrency() const
{
    if (IsNull())
        return Currency();
    switch (FType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Currency keeps four decimals, so the stored integer is moved from -FScale decimals to
        // four. Scale -2 gives shift 2, and 12345 becomes raw 1234500, which is 123.45. Scale -6
        // gives shift -2, and 1234567 is rounded to raw 12346, which is 1.2346.
        const int shift = 4 + FScale;
        const int64_t raw = shift >= 0 ? MulChecked(ScaledInt(), Power(shift)) : DivRound(ScaledInt(), Power(-shift));
        return Currency::FromRaw(raw);
    }
    case SQL_TEXT:
    case SQL_VARYING:
        return Currency::FromDecimalText(NormalizedNumber(AsString()));
    default:
        return Currency::FromDouble(AsDouble());
    }
}

QByteArray TFbSQLVar::ReadBlob() const
{
    // The message holds just the blob's id, so the contents are fetched through the attachment and
    // transaction of the context.
    TFbBlobContext& context = FOwner->FContext;
    Fb::TFbStatus status(context.ConnectionCharSet());
    ISC_QUAD id = Get<ISC_QUAD>(Data());
    Fb::TRef<Firebird::IBlob> blob(context.BlobAttachment()->openBlob(&status, context.BlobTransaction(), &id, 0, nullptr));
    QByteArray bytes;
    std::array<char, MaxSegment> segment{};
    // RESULT_SEGMENT means that the segment was longer than the buffer and its rest comes with the
    // next call, so both results append what was read. Any other result ends the loop.
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(&status, unsigned(segment.size()), segment.data(), &length);
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
        bytes.append(segment.data(), qsizetype(length));
    }
    blob->close(&status);
    // A closed blob has released its interface.
    static_cast<void>(blob.release());
    return bytes;
}

// CHAR values keep their padding here, unlike in AsString, because trailing spaces can be part of
// binary data.
QByteArray TFbSQLVar::AsBytes() const
{
    if (IsNull())
        return {};
    switch (FType) {
    case SQL_TEXT:
        return QByteArray(reinterpret_cast<const char*>(Data()), qsizetype(FLength));
    case SQL_VARYING:
        // A VARCHAR field starts with a two-byte length, and the characters follow it.
        return QByteArray(reinterpret_cast<const char*>(Data()) + 2, Get<uint16_t>(Data()));
    case SQL_BLOB:
        return ReadBlob();
    default:
        throw EConvertError(BadType("bytes"));
    }
}

// NULL gives a null string. Numbers are written with the process decimal separator, which
// NormalizedNumber turns back into a point when such a text is stored.
QString TFbSQLVar::AsString() const
{
    if (IsNull())
        return {};
    const TFbCharSet connection = FOwner->FContext.ConnectionCharSet();
    const QChar separator = FormatSettings().DecimalSeparator;
    switch (FType) {
    case SQL_TEXT: {
        // CHAR values come padded to their length; the padding is not part of the value.
        const auto* bytes = reinterpret_cast<const char*>(Data());
        int length = int(FLength);
        while (length > 0 && bytes[length - 1] == ' ')
            --length;
        return FbText::DecodeCharSetId(bytes, length, FCharSetId, connection);
    }
    case SQL_VARYING:
        return FbText::DecodeCharSetId(reinterpret_cast<const char*>(Data()) + 2, Get<uint16_t>(Data()), FCharSetId, connection);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A positive scale has no decimals and multiplies the integer. A negative scale is
        // formatted from the integer itself, so no digit is lost in a double.
        return FScale >= 0 ? QString::number(AsInt64()) : DecimalText(ScaledInt(), -FScale, separator);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // 7 and 15 significant digits are what a float and a double can hold reliably; more would
        // show digits of the binary approximation.
        return QString::number(AsDouble(), 'g', FType == SQL_FLOAT ? 7 : 15).replace(u'.', separator);
    case SQL_TYPE_DATE:
        return AsDateTime().ToQDate().toString(Qt::ISODate);
    case SQL_TYPE_TIME:
        return AsDateTime().ToQTime().toString(QStringLiteral("HH:mm:ss"));
    // Fractions of a second do not appear in the text of a time or timestamp; AsDateTime keeps the
    // milliseconds.
    case SQL_TIMESTAMP:
        return AsDateTime().ToQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case SQL_BOOLEAN:
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB: {
        const QByteArray bytes = ReadBlob();
        // Text blobs are decoded with the character set of the field. Other blobs carry no set for
        // text and are read with the connection's.
        if (FSubType == isc_blob_text)
            return FbText::DecodeCharSetId(bytes.constData(), int(bytes.size()), FCharSetId, connection);
        return FbText::Decode(bytes, connection);
    }
    default:
        throw EConvertError(BadType("text"));
    }
}

TDateTime TFbSQLVar::AsDateTime() const
{
    if (IsNull())
        return TDateTime();
    Firebird::IUtil* util = Fb::Util();
    unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, fractions = 0;
    switch (FType) {
    case SQL_TYPE_DATE:
        util->decodeDate(Get<ISC_DATE>(Data()), &year, &month, &day);
        return TDateTime::EncodeDate(int(year), int(month), int(day));
    case SQL_TYPE_TIME:
        util->decodeTime(Get<ISC_TIME>(Data()), &hours, &minutes, &seconds, &fractions);
        // Firebird counts fractions in ten-thousandths of a second, so 1239 divided by 10 gives
        // 123 milliseconds and the last digit is dropped.
        return TDateTime::EncodeTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
    case SQL_TIMESTAMP: {
        const auto stamp = Get<ISC_TIMESTAMP>(Data());
        util->decodeDate(stamp.timestamp_date, &year, &month, &day);
        util->decodeTime(stamp.timestamp_time, &hours, &minutes, &seconds, &fractions);
        const TDateTime date = TDateTime::EncodeDate(int(year), int(month), int(day));
        // Both parts are encoded separately because they cannot simply be added for negative days:
        // day -1 with time 0.25 is -1.25, whereas adding would give -0.75.
        const TDateTime time = TDateTime::EncodeTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
        // Before the epoch the whole part counts back while the time still counts forward.
        return TDateTime(date.Value() < 0 ? date.Value() - time.Value() : date.Value() + time.Value());
    }
    case SQL_TEXT:
    case SQL_VARYING:
        return DateTimeOfVariant(QVariant(AsString()));
    default:
        throw EConvertError(BadType("a date and time"));
    }
}

// NULL and empty text read as false, but any other unknown word raises. Numeric types go through
// AsInt64, which raises for dates and blobs.
bool TFbSQLVar::AsBoolean() const
{
    if (IsNull())
        return false;
    switch (FType) {
    case SQL_BOOLEAN:
        return Get<unsigned char>(Data()) != 0;
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString text = AsString().trimmed().toUpper();
        if (text == QLatin1String("TRUE") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("FALSE") || text == QLatin1String("0") || text.isEmpty())
            return false;
        throw EConvertError(QStringLiteral("\"%1\" is not a valid Boolean").arg(text));
    }
    default:
        return AsInt64() != 0;
    }
}

// Picks the variant type from the SQL type, and NULL gives an invalid variant. A caller that
// depends on the variant's type must know this mapping.
QVariant TFbSQLVar::Value() const
{
    if (IsNull())
        return {};
    switch (FType) {
    case SQL_SHORT:
    case SQL_LONG:
        if (FScale == 0)
            return QVariant(int(ScaledInt()));
        // Up to four decimals fit exactly in Currency. Finer scales go to double, since Currency
        // would round them.
        return FScale >= -4 ? QVariant::fromValue(AsCurrency()) : QVariant(AsDouble());
    case SQL_INT64:
        if (FScale == 0)
            return QVariant(qlonglong(ScaledInt()));
        return FScale >= -4 ? QVariant::fromValue(AsCurrency()) : QVariant(AsDouble());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(AsDouble());
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        return QVariant::fromValue(AsDateTime());
    case SQL_BOOLEAN:
        return QVariant(AsBoolean());
    case SQL_BLOB:
        return FSubType == isc_blob_text ? QVariant(AsString()) : QVariant(AsBytes());
    case SQL_TEXT:
    case SQL_VARYING:
        // Just the low byte of the character set id is compared. Fields with the value 1 there are
        // returned as bytes without decoding, so a CHAR field of that kind keeps its padding.
        return (FCharSetId & 0xFFu) == 1 ? QVariant(AsBytes()) : QVariant(AsString());
    default:
        throw EConvertError(BadType("a value"));
    }
}

// ---- TFbSQLVar: writing

void TFbSQLVar::SetNull() { SetValue(QVariant()); }

// A named parameter used several times in a statement has one field per use, and the value goes to
// each of them. Siblings are written with Store, not SetValue, which would call back and forth
// without end. Each one converts for its own type and length.
void TFbSQLVar::SetValue(const QVariant& value)
{
    Store(value);
    for (int sibling : FSiblings)
        FOwner->FVars.at(size_t(sibling)).Store(value);
}

void TFbSQLVar::StoreInteger(int64_t unscaled)
{
    // The range is checked before the buffer is touched, so a value that is too large raises and
    // leaves the old bytes in place.
    const QString overflow = QStringLiteral("The value for %1 is out of range for its type").arg(FName);
    switch (FType) {
    case SQL_SHORT:
        if (unscaled < std::numeric_limits<int16_t>::min() || unscaled > std::numeric_limits<int16_t>::max())
            throw EOverflow(overflow);
        Put<int16_t>(Data(), int16_t(unscaled));
        break;
    case SQL_LONG:
        if (unscaled < std::numeric_limits<int32_t>::min() || unscaled > std::numeric_limits<int32_t>::max())
            throw EOverflow(overflow);
        Put<int32_t>(Data(), int32_t(unscaled));
        break;
    default:
        Put<int64_t>(Data(), unscaled);
        break;
    }
}

// The value is an integer with an implied number of decimals: 12345 with scale 2 means 123.45.
// Integer fields take it without passing through a double, so large values keep all their digits;
// for other types the number is first divided out.
void TFbSQLVar::SetAsScaled(int64_t value, int scale)
{
    if (FType != SQL_SHORT && FType != SQL_LONG && FType != SQL_INT64) {
        SetValue(QVariant(double(value) / double(Power(scale))));
        return;
    }
    StoreScaled(value, scale);
    for (int sibling : FSiblings)
        FOwner->FVars.at(size_t(sibling)).StoreScaled(value, scale);
}

void TFbSQLVar::StoreScaled(int64_t value, int scale)
{
    // The difference between the decimals of the field and those of the value. For 12345 with
    // scale 2, a field of scale -4 gives shift 2 and stores 1234500; a field of scale -1 gives
    // shift -1 and stores 1235, rounded from 1234.5.
    const int shift = -FScale - scale;
    StoreInteger(shift >= 0 ? MulChecked(value, Power(shift)) : DivRound(value, Power(-shift)));
    FBlobData.clear();
    // The flag is cleared last, so a value that overflows does not turn a NULL field into a
    // non-null one.
    Put<int16_t>(FOwner->FBuffer.data() + FNullOffset, 0);
}

void TFbSQLVar::StoreText(const QByteArray& bytes)
{
    // The limit counts encoded bytes, not characters: a letter that takes two bytes in UTF-8
    // counts twice. Longer values raise instead of being cut.
    if (unsigned(bytes.size()) > FLength)
        throw EFbError(QStringLiteral("The value for %1 is longer than %2 bytes (string truncation)").arg(FName).arg(FLength));
    if (FType == SQL_TEXT) {
        // The whole field is filled with spaces first, so a shorter value leaves no bytes of an
        // earlier one behind it.
        std::memset(Data(), ' ', FLength);
        std::memcpy(Data(), bytes.constData(), size_t(bytes.size()));
    } else {
        Put<uint16_t>(Data(), uint16_t(bytes.size()));
        std::memcpy(Data() + 2, bytes.constData(), size_t(bytes.size()));
    }
}

// Converts the value for this one field, without its siblings. Conversions and checks come before
// the write in each branch and the null flag is cleared at the end, so a value that raises leaves
// the field as it was.
void TFbSQLVar::Store(const QVariant& value)
{
    unsigned char* nullFlag = FOwner->FBuffer.data() + FNullOffset;
    if (!value.isValid() || value.isNull()) {
        // The null flag alone marks the field as NULL; the data bytes keep their old content.
        // Pending blob data is dropped.
        Put<int16_t>(nullFlag, -1);
        FBlobData.clear();
        return;
    }
    const TFbCharSet connection = FOwner->FContext.ConnectionCharSet();
    const bool isCurrency = value.metaType() == QMetaType::fromType<Currency>();
    const bool isDateTime = value.metaType() == QMetaType::fromType<TDateTime>();
    const int typeId = value.metaType().id();
    switch (FType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const int decimals = -FScale;
        int64_t unscaled = 0;
        Currency amount;
        // Text that fits in Currency is taken this way to avoid binary fractions. Text for a field
        // with more than four decimals, or text that Currency rejects, falls through to the double
        // branch.
        if (isCurrency || (typeId == QMetaType::QString && decimals <= 4
                              && Currency::TryFromDecimalText(NormalizedNumber(value.toString()), amount))) {
            const Currency c = isCurrency ? value.value<Currency>() : amount;
            // Raw amounts have four decimals. For a field with 2 decimals, 1.2350 is raw 12350,
            // which divided by 100 rounds to 124 and is stored as 1.24. With 6 decimals it is
            // multiplied by 100 instead.
            unscaled = decimals >= 4 ? MulChecked(c.Raw(), Power(decimals - 4)) : DivRound(c.Raw(), Power(4 - decimals));
        } else if (typeId == QMetaType::Double || typeId == QMetaType::Float || typeId == QMetaType::QString) {
            bool ok = true;
            const double number = typeId == QMetaType::QString ? NormalizedNumber(value.toString()).toDouble(&ok) : value.toDouble();
            if (!ok)
                throw EConvertError(QStringLiteral("\"%1\" is not a valid number").arg(value.toString()));
            // Scaling comes before rounding, so 1.25 for a field with 2 decimals becomes 125.
            unscaled = DoubleToInt64(number * std::pow(10.0, decimals));
        } else if (typeId == QMetaType::Bool) {
            unscaled = MulChecked(value.toBool() ? 1 : 0, Power(decimals));
        } else if (VarIsInteger(value)) {
            unscaled = MulChecked(VarIntegerToInt64(value), Power(decimals));
        } else {
            throw EConvertError(QStringLiteral("A %1 value cannot be stored in %2").arg(QLatin1String(value.typeName()), FName));
        }
        StoreInteger(unscaled);
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        bool ok = true;
        double number = 0;
        if (isCurrency)
            number = value.value<Currency>().ToDouble();
        else if (isDateTime)
            number = value.value<TDateTime>().Value();
        else if (typeId == QMetaType::QString)
            number = NormalizedNumber(value.toString()).toDouble(&ok);
        else
            number = value.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("\"%1\" is not a valid number").arg(value.toString()));
        if (FType == SQL_FLOAT)
            Put<float>(Data(), float(number));
        else
            Put<double>(Data(), number);
        break;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: {
        int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, msec = 0;
        // The value is always split into date and time, and the field's type decides which part is
        // stored: a DATE drops the time and a TIME drops the day.
        const TDateTime moment = DateTimeOfVariant(value);
        moment.DecodeDate(year, month, day);
        moment.DecodeTime(hours, minutes, seconds, msec);
        Firebird::IUtil* util = Fb::Util();
        const ISC_DATE date = util->encodeDate(unsigned(year), unsigned(month), unsigned(day));
        // Milliseconds times 10 give the ten-thousandths that Firebird expects, the reverse of the
        // division in AsDateTime.
        const ISC_TIME time = util->encodeTime(unsigned(hours), unsigned(minutes), unsigned(seconds), unsigned(msec) * 10);
        if (FType == SQL_TYPE_DATE)
            Put<ISC_DATE>(Data(), date);
        else if (FType == SQL_TYPE_TIME)
            Put<ISC_TIME>(Data(), time);
        else
            Put<ISC_TIMESTAMP>(Data(), ISC_TIMESTAMP{date, time});
        break;
    }
    case SQL_TEXT:
    case SQL_VARYING:
        // Bytes are stored as they are, without conversion. Currency and date texts consist of
        // ASCII characters, so Latin-1 is enough for them; other values are encoded for the
        // field's character set.
        if (typeId == QMetaType::QByteArray)
            StoreText(value.toByteArray());
        else if (isCurrency)
            StoreText(value.value<Currency>().ToDecimalText().toLatin1());
        else if (isDateTime)
            StoreText(value.value<TDateTime>().ToQDateTime().toString(Qt::ISODateWithMs).toLatin1());
        else
            StoreText(FbText::EncodeCharSetId(value.toString(), FCharSetId, connection));
        break;
    // The contents wait in FBlobData because the buffer needs a blob id, which exists once
    // WriteBlobs has created the blob. Until then the id in the buffer does not belong to this
    // value.
    case SQL_BLOB:
        if (typeId == QMetaType::QByteArray)
            FBlobData = value.toByteArray();
        else
            FBlobData = FbText::EncodeCharSetId(value.toString(), FSubType == isc_blob_text ? FCharSetId : 0u, connection);
        break;
    case SQL_BOOLEAN:
        Put<unsigned char>(Data(), value.toBool() ? 1 : 0);
        break;
    default:
        throw EConvertError(QStringLiteral("Parameters of SQL type %1 are not supported (%2)").arg(FType).arg(FName));
    }
    Put<int16_t>(nullFlag, 0);
}

// ---- TFbSQLDA

TFbSQLDA::~TFbSQLDA() { Clear(); }

// Drops the fields, the buffer and the reference to the metadata taken by Describe. Pointers and
// references to fields obtained earlier are invalid afterwards. Calling it again does nothing
// more.
void TFbSQLDA::Clear()
{
    FVars.clear();
    FByName.clear();
    FBuffer.clear();
    if (FMetadata) {
        FMetadata->release();
        FMetadata = nullptr;
    }
}

// Rebuilds everything for a new layout, discarding old values. Names, when given, replace the
// aliases from the server by position; a position beyond the end of the list gets an empty name.
void TFbSQLDA::Describe(Firebird::IMessageMetadata* metadata, const QStringList& names)
{
    Clear();
    const TFbCharSet connection = FContext.ConnectionCharSet();
    Fb::TFbStatus status(connection);
    // The object takes a reference of its own, which Clear gives back; the caller's reference is
    // not used up.
    metadata->addRef();
    FMetadata = metadata;
    const unsigned count = metadata->getCount(&status);
    FBuffer.assign(metadata->getMessageLength(&status), 0);
    // The fields are created in one step and the list is not resized again before the next Clear,
    // so the pointers handed out by Find stay valid until then.
    FVars.resize(count);
    QHash<QString, QList<int>> positions;
    for (unsigned i = 0; i < count; ++i) {
        TFbSQLVar& var = FVars[i];
        var.FOwner = this;
        var.FIndex = int(i);
        // The lowest bit of a Firebird type code says that the field may be NULL. It is masked out
        // so that the switches can compare with the plain SQL_ constants; FNullable keeps the
        // information.
        var.FType = metadata->getType(&status, i) & ~1u;
        var.FSubType = metadata->getSubType(&status, i);
        var.FScale = metadata->getScale(&status, i);
        var.FLength = metadata->getLength(&status, i);
        var.FOffset = metadata->getOffset(&status, i);
        var.FNullOffset = metadata->getNullOffset(&status, i);
        var.FCharSetId = metadata->getCharSet(&status, i);
        var.FNullable = metadata->isNullable(&status, i);
        const char* alias = metadata->getAlias(&status, i);
        const char* relation = metadata->getRelation(&status, i);
        var.FName = names.isEmpty() ? FbText::Decode(alias, int(qstrlen(alias)), connection) : names.value(int(i));
        var.FRelation = FbText::Decode(relation, int(qstrlen(relation)), connection);
        // Fields start as NULL, so a parameter that is never set is sent as NULL and not as zero
        // bytes.
        Put<int16_t>(FBuffer.data() + var.FNullOffset, -1);
        const QString key = var.FName.toUpper();
        if (key.isEmpty())
            continue;
        // With duplicate names the first field is the one found by name. Later ones are reached by
        // index, or as siblings when the first is written.
        if (!FByName.contains(key))
            FByName.insert(key, int(i));
        positions[key].append(int(i));
    }
    for (const QList<int>& same : std::as_const(positions)) {
        // Each field gets the list of all others with its name. For positions 0, 2 and 3, field 0
        // gets 2 and 3, field 2 gets 0 and 3, and field 3 gets 0 and 2, so a write through any of
        // them reaches the rest.
        for (int index : same) {
            for (int other : same) {
                if (other != index)
                    FVars[size_t(index)].FSiblings.append(other);
            }
        }
    }
}

// Letter case is ignored because the keys are stored in upper case. Fields without a name are not
// in the index, so an empty name finds nothing.
TFbSQLVar* TFbSQLDA::Find(const QString& name)
{
    const auto it = FByName.constFind(name.toUpper());
    return it == FByName.constEnd() ? nullptr : &FVars[size_t(*it)];
}

// Like Find, but a missing name raises; kind is the word that opens the message.
TFbSQLVar& TFbSQLDA::ByName(const QString& name, const char* kind)
{
    TFbSQLVar* var = Find(name);
    if (!var)
        throw EFbError(QStringLiteral("%1 \"%2\" not found").arg(QLatin1String(kind), name));
    return *var;
}

// Needs an open attachment and transaction, and must run after the values are set. Each call
// creates new blobs and overwrites the ids from the call before.
void TFbSQLDA::WriteBlobs()
{
    for (TFbSQLVar& var : FVars) {
        if (var.FType != SQL_BLOB || var.IsNull())
            continue;
        Fb::TFbStatus status(FContext.ConnectionCharSet());
        ISC_QUAD id{};
        Fb::TRef<Firebird::IBlob> blob(FContext.BlobAttachment()->createBlob(&status, FContext.BlobTransaction(), &id, 0, nullptr));
        // A segment is limited to 65535 bytes, so 100000 bytes go out as 65535 and 34465. Empty
        // data writes no segment, yet the blob is created, which keeps an empty value distinct
        // from NULL.
        for (qsizetype at = 0; at < var.FBlobData.size(); at += MaxSegment) {
            const qsizetype length = std::min<qsizetype>(MaxSegment, var.FBlobData.size() - at);
            blob->putSegment(&status, unsigned(length), var.FBlobData.constData() + at);
        }
        blob->close(&status);
        static_cast<void>(blob.release());
        // The id enters the message after the blob has been closed, when its contents are
        // complete.
        Put<ISC_QUAD>(var.Data(), id);
    }
}
