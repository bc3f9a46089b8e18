/*
 * Moves field values between the record's slot and the types a caller asks for, with one family of
 * classes per kind of storage: text, integer, double, scaled decimal, boolean, date-time and
 * bytes. Getters take the record from ValueBuffer, read a missing one as zero or empty, and decode
 * the slot through RecordAccess. Setters convert, check or trim the value, then give SetData the
 * address of a value in the slot's own type. GetText makes the text for display and editing, while
 * GetAsString ignores any DisplayFormat. CreateDefaultField picks the class for a column type, and
 * AcceptsType tells which column types a field can serve.
 */
#include "platform/data/StdFields.h"

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/FieldText.h"
#include "platform/data/RecordAccess.h"
#include "platform/data/Variants.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/CodePoints.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>

#include <cmath>
#include <limits>

using namespace RecordAccess;

namespace {

bool IsIntegerType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
    case ftLargeint:
    case ftLongWord:
        return true;
    default:
        return false;
    }
}

// Exact decimal column types. The float field and both decimal fields accept them.
bool IsDecimalType(TFieldType type)
{
    return type == ftBCD || type == ftCurrency || type == ftFMTBcd;
}

bool IsFloatType(TFieldType type)
{
    return type == ftFloat || type == ftSingle || type == ftExtended;
}

// Shared by string and memo fields, so a type added here becomes acceptable to both.
bool IsStringType(TFieldType type)
{
    return type == ftString || type == ftWideString || type == ftFixedChar || type == ftFixedWideChar || type == ftGuid;
}

// Narrows only after the check, so 3000000000 raises ERangeError instead of wrapping to a negative
// number.
int32_t CheckedInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return int32_t(value);
}

// Raises ERangeError for NaN, infinities and values outside the 64-bit range, as converting those
// to an integer is undefined in C++.
int64_t RoundToInt64(double value)
{
    // The literal is 2^63. The upper test includes it because the largest int64_t is 2^63 - 1,
    // while the lower test lets -2^63 through because that value does fit.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value < -9.2233720368547758e18)
        throw ERangeError(QStringLiteral("Range check error"));
    // The runtime's Round: halves go to the even neighbour.
    return int64_t(std::nearbyint(value));
}

QString MoneyText(const QString& number)
{
    return number + u' ' + FormatSettings().CurrencyString;
}

}

// ---- TStringField

TStringField::TStringField(int size) : TStringField(ftString, size) {}

// With Text storage the slot is read through RecordAccess::Text and written from a QStringView;
// the wide variant differs only in its type tag.
TStringField::TStringField(TFieldType type, int size) : TField(type, TFieldStorage::Text, size) {}

TWideStringField::TWideStringField(int size) : TStringField(ftWideString, size) {}

QString TStringField::GetAsString() const
{
    const std::byte* record = ValueBuffer();
    return record ? RecordAccess::Text(record, *this).ToString() : QString();
}

// A string never has more characters than UTF-16 units, so the characters are counted only when
// the unit length exceeds Size. A Size of 0 or less means no cut.
void TStringField::SetAsString(const QString& value)
{
    // Size counts characters as the column does, also a UTF-8 column's: a surrogate pair is one character,
    // and a cut keeps it whole.
    const qsizetype units = Size() > 0 && value.size() > Size() ? CodePointUnits(value, Size()) : value.size();
    const QStringView view = QStringView(value).left(units);
    SetData(&view);
}

int32_t TStringField::GetAsInteger() const { return StrToInt(GetAsString()); }

// The whole trimmed text must be a number. A null field reads as empty text, which does not parse,
// so it ends in ConvertError and not in 0 as with the numeric fields.
int64_t TStringField::GetAsLargeInt() const
{
    const QString text = GetAsString();
    bool ok = false;
    const int64_t value = Trim(text).toLongLong(&ok);
    if (!ok)
        ConvertError(text, QStringLiteral("integer value"));
    return value;
}

double TStringField::GetAsFloat() const { return StrToFloat(GetAsString()); }
Currency TStringField::GetAsCurrency() const { return StrToCurr(GetAsString()); }

TDateTime TStringField::GetAsDateTime() const
{
    const QString text = GetAsString();
    TDateTime value;
    if (!FieldText::TryStrToDateTime(text, value))
        ConvertError(text, QStringLiteral("date and time"));
    return value;
}

// Only the first character counts, and it must be T or Y in either case: "Yes" and "true" are
// true, while "1", " T" and empty text are false.
bool TStringField::GetAsBoolean() const
{
    const QString text = GetAsString();
    return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
}

QVariant TStringField::GetAsVariant() const { return GetAsString(); }
QMetaType TStringField::VariantType() const { return QMetaType::fromType<QString>(); }
// This and the setters below turn the value into text and go through SetAsString, so the cut to
// Size applies to them as well.
void TStringField::SetAsInteger(int32_t value) { SetAsString(QString::number(value)); }
void TStringField::SetAsLargeInt(int64_t value) { SetAsString(QString::number(value)); }
void TStringField::SetAsFloat(double value) { SetAsString(FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0)); }
void TStringField::SetAsCurrency(Currency value) { SetAsString(FieldText::CurrToStr(value)); }
void TStringField::SetAsDateTime(TDateTime value) { SetAsString(FormatDateTime(QStringLiteral("c"), value)); }
// The single letters match what GetAsBoolean looks for, so a stored boolean reads back unchanged.
void TStringField::SetAsBoolean(bool value) { SetAsString(value ? QStringLiteral("T") : QStringLiteral("F")); }
bool TStringField::AcceptsType(TFieldType type) const { return IsStringType(type); }

// ---- TNumericField

TNumericField::TNumericField(TFieldType type, TFieldStorage storage, int size) : TField(type, storage, size)
{
    SetAlignment(taRightJustify);
}

// Goes through a double, which holds about 15 significant digits. The two decimal classes override
// this to format from their scaled integer, so that long values keep all their digits.
QString TNumericField::FormatText(const QString& format) const
{
    return FieldText::FormatFloat(format, AsFloat());
}

// An empty EditFormat falls back to DisplayFormat, so a field with only a DisplayFormat shows the
// same text while edited. PlainText is used when the chosen format is empty.
void TNumericField::GetText(QString& text, bool displayText) const
{
    if (IsNull()) {
        text.clear();
        return;
    }
    const QString& format = displayText || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
    text = format.isEmpty() ? PlainText() : FormatText(format);
}

// Text of blanks alone also clears the field, which makes it null and not 0. SetNumberText
// therefore never sees blank text.
void TNumericField::SetAsString(const QString& value)
{
    if (Trim(value).isEmpty())
        Clear();
    else
        SetNumberText(value);
}

// Judges one character without its position, so "1-2" passes here; SetNumberText is what refuses
// malformed text.
bool TNumericField::IsValidChar(QChar c) const
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

void TNumericField::NumberError(const QString& text, const QString& kind) const
{
    // The three texts go into one arg call, which fills all places in a single pass; a "%2" inside
    // the user's text is then left as it stands.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value for field '%3'").arg(text, kind, DisplayName()));
}

// ---- integers

TIntegerField::TIntegerField() : TIntegerField(ftInteger, TFieldStorage::Int32, INT32_MIN, INT32_MAX) {}

// Both limits at 0 stand for "no limits set", which leaves the storage range in force.
TIntegerField::TIntegerField(TFieldType type, TFieldStorage storage, int64_t minValue, int64_t maxValue)
    : TNumericField(type, storage), FMinValue(0), FMaxValue(0), FStorageMin(minValue), FStorageMax(maxValue)
{
}

// Each constructor pairs a storage with the range of that same width; StoreInteger relies on the
// pair when it narrows the value.
TSmallintField::TSmallintField() : TIntegerField(ftSmallint, TFieldStorage::Int16, INT16_MIN, INT16_MAX) {}
TAutoIncField::TAutoIncField() : TIntegerField(ftAutoInc, TFieldStorage::Int32, INT32_MIN, INT32_MAX) {}
TLargeintField::TLargeintField() : TIntegerField(ftLargeint, TFieldStorage::Int64, INT64_MIN, INT64_MAX) {}

// Widens whichever width the slot has, so the other getters need not know it. The default branch
// serves the 64-bit storage.
int64_t TIntegerField::RawValue() const
{
    const std::byte* record = ValueBuffer();
    if (!record)
        return 0;
    switch (Storage()) {
    case TFieldStorage::Int16: return Get<int16_t>(record, *this);
    case TFieldStorage::Int32: return Get<int32_t>(record, *this);
    default: return Get<int64_t>(record, *this);
    }
}

void TIntegerField::StoreInteger(int64_t value)
{
    // The two limits work as a pair: once either is non-zero, both replace the storage range.
    // Setting only MaxValue to 100 allows 0 to 100, since MinValue is still 0.
    const bool limited = FMinValue != 0 || FMaxValue != 0;
    const int64_t low = limited ? FMinValue : FStorageMin;
    const int64_t high = limited ? FMaxValue : FStorageMax;
    if (value < low || value > high)
        DatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                          .arg(value)
                          .arg(DisplayName())
                          .arg(low)
                          .arg(high));
    // The value is passed by address, so it must first be put in a variable of exactly the slot's
    // type.
    switch (Storage()) {
    case TFieldStorage::Int16: {
        const int16_t v = int16_t(value);
        SetData(&v);
        break;
    }
    case TFieldStorage::Int32: {
        const int32_t v = int32_t(value);
        SetData(&v);
        break;
    }
    default:
        SetData(&value);
        break;
    }
}

// Null gives empty text here, whereas PlainText would give "0"; GetText handles null before it
// calls PlainText.
QString TIntegerField::GetAsString() const { return IsNull() ? QString() : QString::number(RawValue()); }
QString TIntegerField::PlainText() const { return QString::number(RawValue()); }

int32_t TIntegerField::GetAsInteger() const
{
    // Read in one step: only a 64-bit value can fall outside the result's range.
    const std::byte* record = ValueBuffer();
    if (!record)
        return 0;
    switch (Storage()) {
    case TFieldStorage::Int16: return Get<int16_t>(record, *this);
    case TFieldStorage::Int32: return Get<int32_t>(record, *this);
    default: return CheckedInt32(Get<int64_t>(record, *this));
    }
}

int64_t TIntegerField::GetAsLargeInt() const { return RawValue(); }
double TIntegerField::GetAsFloat() const { return double(RawValue()); }
Currency TIntegerField::GetAsCurrency() const { return Currency(RawValue()); }

QVariant TIntegerField::GetAsVariant() const
{
    if (Storage() == TFieldStorage::Int64)
        return QVariant(qlonglong(RawValue()));
    return QVariant(int(RawValue()));
}

// Has to name the type that GetAsVariant builds: qlonglong for 64-bit storage and int for the
// narrower ones. Change the two together.
QMetaType TIntegerField::VariantType() const
{
    return Storage() == TFieldStorage::Int64 ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<int>();
}

void TIntegerField::SetAsInteger(int32_t value) { StoreInteger(value); }
void TIntegerField::SetAsLargeInt(int64_t value) { StoreInteger(value); }
// Rounds first and checks the limits afterwards: 2.5 is stored as 2 and 3.5 as 4.
void TIntegerField::SetAsFloat(double value) { StoreInteger(RoundToInt64(value)); }
void TIntegerField::SetAsCurrency(Currency value) { StoreInteger(RoundToInt64(value.ToDouble())); }

// Works on a trimmed copy without its leading plus, so the error still quotes the text as it was
// typed. Text with a fraction, such as "1.5", is refused and not rounded, unlike a value given to
// SetAsFloat.
void TIntegerField::SetNumberText(const QString& text)
{
    bool ok = false;
    QString t = Trim(text);
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    const int64_t value = t.toLongLong(&ok);
    if (!ok)
        NumberError(text, QStringLiteral("integer"));
    StoreInteger(value);
}

// Takes the types whose values fit 32 bits; ftLargeint and ftLongWord need TLargeintField.
// TAutoIncField inherits this list.
bool TIntegerField::AcceptsType(TFieldType type) const
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc || type == ftShortint
        || type == ftByte;
}

// ftWord is left out because its values reach 65535, beyond the 32767 of a 16-bit signed slot.
bool TSmallintField::AcceptsType(TFieldType type) const
{
    return type == ftSmallint || type == ftShortint || type == ftByte;
}

bool TLargeintField::AcceptsType(TFieldType type) const
{
    return IsIntegerType(type);
}

// ---- TFloatField

TFloatField::TFloatField() : TNumericField(ftFloat, TFieldStorage::Double) {}

bool TFloatField::IsValidChar(QChar c) const
{
    return TNumericField::IsValidChar(c) || c == FormatSettings().DecimalSeparator || c == u'E' || c == u'e';
}

double TFloatField::GetAsFloat() const
{
    const std::byte* record = ValueBuffer();
    return record ? Get<double>(record, *this) : 0.0;
}

// Gives the bare number even when FCurrency is set; the money form appears only through PlainText,
// which GetText uses.
QString TFloatField::GetAsString() const
{
    return IsNull() ? QString() : FloatToStrF(GetAsFloat(), TFloatFormat::ffGeneral, FPrecision, 0);
}

// Called for a field without a format. As money, 1234.5 is grouped, gets two decimals and is
// followed by a space and the currency string.
QString TFloatField::PlainText() const
{
    if (FCurrency)
        return MoneyText(FieldText::FormatFloat(QStringLiteral(",0.00"), GetAsFloat()));
    return FloatToStrF(GetAsFloat(), TFloatFormat::ffGeneral, FPrecision, 0);
}

// The range is checked after rounding: 2147483647.4 becomes 2147483647 and fits, while
// 2147483647.5 rounds to 2147483648 and raises ERangeError.
int32_t TFloatField::GetAsInteger() const { return CheckedInt32(RoundToInt64(GetAsFloat())); }
int64_t TFloatField::GetAsLargeInt() const { return RoundToInt64(GetAsFloat()); }
Currency TFloatField::GetAsCurrency() const { return Currency::FromDouble(GetAsFloat()); }
QVariant TFloatField::GetAsVariant() const { return GetAsFloat(); }
QMetaType TFloatField::VariantType() const { return QMetaType::fromType<double>(); }
void TFloatField::SetAsFloat(double value) { SetData(&value); }
void TFloatField::SetAsInteger(int32_t value) { SetAsFloat(value); }
void TFloatField::SetAsLargeInt(int64_t value) { SetAsFloat(double(value)); }
void TFloatField::SetAsCurrency(Currency value) { SetAsFloat(value.ToDouble()); }

void TFloatField::SetNumberText(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        NumberError(text, QStringLiteral("floating point"));
    SetAsFloat(value);
}

// The widest of the numeric lists: integer, float and decimal columns can all be held as a double.
// The decimal fields do not take float columns.
bool TFloatField::AcceptsType(TFieldType type) const
{
    return IsIntegerType(type) || IsFloatType(type) || IsDecimalType(type);
}

// ---- TBCDField

TBCDField::TBCDField() : TBCDField(ftBCD) {}

// Storage keeps four decimals whatever Size says; a smaller Size only limits the decimals that
// SetAsCurrency lets through.
TBCDField::TBCDField(TFieldType type) : TNumericField(type, TFieldStorage::Currency, 4) {}

bool TBCDField::IsValidChar(QChar c) const
{
    return TNumericField::IsValidChar(c) || c == FormatSettings().DecimalSeparator;
}

TCurrencyField::TCurrencyField() : TBCDField(ftCurrency)
{
    SetCurrency(true);
}

// The slot holds the raw integer in ten-thousandths, so 12345 reads as 1.2345. SetAsCurrency
// writes a Currency into the same slot, which ties this read to Currency's layout.
Currency TBCDField::GetAsCurrency() const
{
    const std::byte* record = ValueBuffer();
    return record ? Currency::FromRaw(Get<int64_t>(record, *this)) : Currency();
}

QString TBCDField::GetAsString() const { return IsNull() ? QString() : FieldText::CurrToStr(GetAsCurrency()); }

// Formats from the raw integer with its scale of 4 and not from a double, so no digits are lost on
// the way to the text.
QString TBCDField::PlainText() const
{
    if (FCurrency)
        return MoneyText(FieldText::FormatScaled(QStringLiteral(",0.00"), GetAsCurrency().Raw(), 4));
    return FieldText::CurrToStr(GetAsCurrency());
}

QString TBCDField::FormatText(const QString& format) const
{
    return FieldText::FormatScaled(format, GetAsCurrency().Raw(), 4);
}

int32_t TBCDField::GetAsInteger() const { return CheckedInt32(GetAsLargeInt()); }
// Rescaling from four decimals to none turns raw 70000 into 7; GetAsInteger then checks that
// result against the 32-bit range.
int64_t TBCDField::GetAsLargeInt() const { return Rescale(GetAsCurrency().Raw(), 4, 0); }
double TBCDField::GetAsFloat() const { return GetAsCurrency().ToDouble(); }
QVariant TBCDField::GetAsVariant() const { return QVariant::fromValue(GetAsCurrency()); }
QMetaType TBCDField::VariantType() const { return QMetaType::fromType<Currency>(); }

// All other setters of this class end here, so the limit on decimals holds however a value
// arrives.
void TBCDField::SetAsCurrency(Currency value)
{
    // Kept with the field's decimals, as the column stores it.
    const int decimals = Size() >= 0 && Size() < 4 ? Size() : 4;
    // Going down to the field's decimals and back drops the extra digits while keeping the scale
    // of 4. With Size 2, 1.2345 has raw 12345, becomes 123 and then 12300, which is 1.23. With
    // Size 4 both steps change nothing.
    const Currency stored = Currency::FromRaw(Rescale(Rescale(value.Raw(), 4, decimals), decimals, 4));
    SetData(&stored);
}

void TBCDField::SetAsFloat(double value) { SetAsCurrency(Currency::FromDouble(value)); }
void TBCDField::SetAsInteger(int32_t value) { SetAsCurrency(Currency(value)); }

void TBCDField::SetAsLargeInt(int64_t value)
{
    // Works on integers alone: 7 becomes raw 70000 without passing through a double.
    SetAsCurrency(Currency::FromRaw(Rescale(value, 0, 4)));
}

void TBCDField::SetNumberText(const QString& text)
{
    Currency value;
    if (!TryStrToCurr(text, value))
        NumberError(text, QStringLiteral("floating point"));
    SetAsCurrency(value);
}

bool TBCDField::AcceptsType(TFieldType type) const
{
    return IsIntegerType(type) || IsDecimalType(type);
}

// ---- TFMTBCDField

TFMTBCDField::TFMTBCDField() : TNumericField(ftFMTBcd, TFieldStorage::Scaled, 4) {}

bool TFMTBCDField::IsValidChar(QChar c) const
{
    return TNumericField::IsValidChar(c) || c == FormatSettings().DecimalSeparator;
}

// Size is the exponent in Pow10 and in every Rescale of this class. 18 is the highest allowed
// because 10^18 still fits a signed 64-bit integer and 10^19 does not.
void TFMTBCDField::SetSize(int size)
{
    if (size < 0 || size > 18)
        DatabaseError(QStringLiteral("Invalid field size"));
    TNumericField::SetSize(size);
}

// The result means nothing without Size: 12345 is 123.45 with Size 2 and 12.345 with Size 3.
int64_t TFMTBCDField::AsScaled() const
{
    const std::byte* record = ValueBuffer();
    return record ? Get<int64_t>(record, *this) : 0;
}

// Expects a value already scaled by 10^Size. The other setters do that scaling before they call
// it.
void TFMTBCDField::SetAsScaled(int64_t value) { SetData(&value); }
QString TFMTBCDField::GetAsString() const { return IsNull() ? QString() : FieldText::ScaledToStr(AsScaled(), Size()); }
QString TFMTBCDField::PlainText() const { return FieldText::ScaledToStr(AsScaled(), Size()); }

QString TFMTBCDField::FormatText(const QString& format) const
{
    return FieldText::FormatScaled(format, AsScaled(), Size());
}

int32_t TFMTBCDField::GetAsInteger() const { return CheckedInt32(GetAsLargeInt()); }
int64_t TFMTBCDField::GetAsLargeInt() const { return Rescale(AsScaled(), Size(), 0); }
// A double cannot hold all 18 digits, so long values lose their last ones here and in
// GetAsVariant. AsScaled and GetAsString work from the integer and stay exact.
double TFMTBCDField::GetAsFloat() const { return double(AsScaled()) / double(Pow10(Size())); }
// Currency has four decimals, so a Size above 4 loses the rest: with Size 6, 1234567 (1.234567)
// does not keep its last two digits.
Currency TFMTBCDField::GetAsCurrency() const { return Currency::FromRaw(Rescale(AsScaled(), Size(), 4)); }
QVariant TFMTBCDField::GetAsVariant() const { return GetAsFloat(); }
QMetaType TFMTBCDField::VariantType() const { return QMetaType::fromType<double>(); }

void TFMTBCDField::SetAsFloat(double value)
{
    // Rounding the product also removes binary noise: with Size 2, 1.15 * 100 gives
    // 114.99999999999999 and is stored as 115. A product outside the 64-bit range raises
    // ERangeError.
    SetAsScaled(RoundToInt64(value * double(Pow10(Size()))));
}

void TFMTBCDField::SetAsCurrency(Currency value) { SetAsScaled(Rescale(value.Raw(), 4, Size())); }
void TFMTBCDField::SetAsInteger(int32_t value) { SetAsScaled(Rescale(value, 0, Size())); }
void TFMTBCDField::SetAsLargeInt(int64_t value) { SetAsScaled(Rescale(value, 0, Size())); }

// The parser is given Size and yields the scaled integer itself: twelve and a half with Size 3 is
// stored as 12500.
void TFMTBCDField::SetNumberText(const QString& text)
{
    int64_t value = 0;
    if (!FieldText::TryStrToScaled(text, Size(), value))
        NumberError(text, QStringLiteral("BCD"));
    SetAsScaled(value);
}

bool TFMTBCDField::AcceptsType(TFieldType type) const
{
    return IsIntegerType(type) || IsDecimalType(type);
}

// ---- TBooleanField

TBooleanField::TBooleanField() : TField(ftBoolean, TFieldStorage::Boolean)
{
    // Empty values fill in the default texts, so FTrueText and FFalseText are ready before the
    // first read or assignment.
    SetDisplayValues(QString());
}

// Splits at the first semicolon: "Yes;No" gives "Yes" and "No". Without a semicolon the whole text
// stands for true, and false shows as empty text.
void TBooleanField::SetDisplayValues(const QString& values)
{
    FDisplayValues = values;
    if (values.isEmpty()) {
        FTrueText = QStringLiteral("True");
        FFalseText = QStringLiteral("False");
        return;
    }
    const qsizetype sep = values.indexOf(u';');
    FTrueText = sep < 0 ? values : values.left(sep);
    FFalseText = sep < 0 ? QString() : values.mid(sep + 1);
}

bool TBooleanField::GetAsBoolean() const
{
    const std::byte* record = ValueBuffer();
    return record && Get<bool>(record, *this);
}

// The text follows DisplayValues, so changing those also changes what AsString returns; null stays
// distinct from false as empty text.
QString TBooleanField::GetAsString() const
{
    if (IsNull())
        return QString();
    return GetAsBoolean() ? FTrueText : FFalseText;
}

int32_t TBooleanField::GetAsInteger() const { return GetAsBoolean() ? 1 : 0; }
QVariant TBooleanField::GetAsVariant() const { return GetAsBoolean(); }
QMetaType TBooleanField::VariantType() const { return QMetaType::fromType<bool>(); }
void TBooleanField::SetAsBoolean(bool value) { SetData(&value); }
void TBooleanField::SetAsInteger(int32_t value) { SetAsBoolean(value != 0); }

// Empty text clears the field, but blanks are not trimmed and raise the error. The false text is
// tried first, so with "On;Off" the entry "o" means false and "on" means true. Text longer than
// both display texts matches neither.
void TBooleanField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    // A leading part of either text will do, as the runtime allowed.
    if (FFalseText.left(value.size()).compare(value, Qt::CaseInsensitive) == 0)
        SetAsBoolean(false);
    else if (FTrueText.left(value.size()).compare(value, Qt::CaseInsensitive) == 0)
        SetAsBoolean(true);
    else
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(value, DisplayName()));
}

bool TBooleanField::AcceptsType(TFieldType type) const { return type == ftBoolean; }

// ---- date and time

TDateTimeField::TDateTimeField() : TDateTimeField(ftDateTime) {}
// Dates, times and date-times share one storage, a double. The subclasses differ only in the
// virtual methods for default text, parsing, normalizing and variants.
TDateTimeField::TDateTimeField(TFieldType type) : TField(type, TFieldStorage::DateTime) {}
TDateField::TDateField() : TDateTimeField(ftDate) {}
TTimeField::TTimeField() : TDateTimeField(ftTime) {}

TDateTime TDateTimeField::GetAsDateTime() const
{
    const std::byte* record = ValueBuffer();
    return record ? TDateTime(Get<double>(record, *this)) : TDateTime();
}

double TDateTimeField::GetAsFloat() const { return GetAsDateTime().Value(); }
QString TDateTimeField::GetAsString() const { return IsNull() ? QString() : DefaultText(GetAsDateTime()); }
QString TDateTimeField::DefaultText(TDateTime value) const { return FormatDateTime(QStringLiteral("c"), value); }
QString TDateField::DefaultText(TDateTime value) const { return DateToStr(value); }
QString TTimeField::DefaultText(TDateTime value) const { return TimeToStr(value); }

// DisplayFormat serves display only. Text for editing takes the default form, which is the kind
// ParseText has to read back.
void TDateTimeField::GetText(QString& text, bool displayText) const
{
    if (IsNull())
        text.clear();
    else if (displayText && !FDisplayFormat.isEmpty())
        text = FormatDateTime(FDisplayFormat, GetAsDateTime());
    else
        text = DefaultText(GetAsDateTime());
}

QVariant TDateTimeField::GetAsVariant() const { return GetAsDateTime().ToQDateTime(); }
QMetaType TDateTimeField::VariantType() const { return QMetaType::fromType<QDateTime>(); }
QVariant TDateField::GetAsVariant() const { return GetAsDateTime().ToQDate(); }
QMetaType TDateField::VariantType() const { return QMetaType::fromType<QDate>(); }
QVariant TTimeField::GetAsVariant() const { return GetAsDateTime().ToQTime(); }
QMetaType TTimeField::VariantType() const { return QMetaType::fromType<QTime>(); }

TDateTime TDateField::Normalize(TDateTime value) const { return value.DatePart(); }
TDateTime TTimeField::Normalize(TDateTime value) const { return value.TimePart(); }

// Every setter of the three classes passes through here, so Normalize is applied to each assigned
// value: of 45000.75 a date field keeps 45000, a time field 0.75 and a date-time field the whole.
void TDateTimeField::SetAsDateTime(TDateTime value)
{
    const TDateTime stored = Normalize(value);
    SetData(&stored);
}

void TDateTimeField::SetAsFloat(double value) { SetAsDateTime(TDateTime(value)); }

// Virtual, so SetAsString of the base parses by the rules of the actual class; the date and time
// versions differ in the parser and in the wording of the error.
TDateTime TDateTimeField::ParseText(const QString& text) const
{
    TDateTime value;
    if (!FieldText::TryStrToDateTime(text, value))
        ConvertError(text, QStringLiteral("date and time"));
    return value;
}

TDateTime TDateField::ParseText(const QString& text) const
{
    TDateTime value;
    if (!TryStrToDate(text, value))
        ConvertError(text, QStringLiteral("date"));
    return value;
}

TDateTime TTimeField::ParseText(const QString& text) const
{
    TDateTime value;
    if (!FieldText::TryStrToTime(text, value))
        ConvertError(text, QStringLiteral("time"));
    return value;
}

// Blank text clears the field before any parsing, so ParseText is called only with text that holds
// something.
void TDateTimeField::SetAsString(const QString& value)
{
    if (Trim(value).isEmpty())
        Clear();
    else
        SetAsDateTime(ParseText(value));
}

// Date and time fields inherit this list, so either can also serve a full timestamp column.
bool TDateTimeField::AcceptsType(TFieldType type) const
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp || type == ftTimeStampOffset;
}

// ---- blobs and memos

TBlobField::TBlobField() : TBlobField(ftBlob, TFieldStorage::Bytes) {}
// The storage decides how the slot is accessed: Bytes through a QByteArrayView, Text through a
// QStringView. That is why the memo classes override both the text and the byte accessors.
TBlobField::TBlobField(TFieldType type, TFieldStorage storage) : TField(type, storage) {}
TGraphicField::TGraphicField() : TBlobField(ftGraphic, TFieldStorage::Bytes) {}
TMemoField::TMemoField() : TMemoField(ftMemo) {}
TMemoField::TMemoField(TFieldType type) : TBlobField(type, TFieldStorage::Text) {}
TWideMemoField::TWideMemoField() : TMemoField(ftWideMemo) {}

// toByteArray copies, so the result stays valid when the record buffer changes.
QByteArray TBlobField::GetAsBytes() const
{
    const std::byte* record = ValueBuffer();
    return record ? RecordAccess::Bytes(record, *this).toByteArray() : QByteArray();
}

// Binary values read as text are 8-bit text of the installation's code page.
QString TBlobField::GetAsString() const { return CodePage::Decode(GetAsBytes(), CodePage::Ansi); }
void TBlobField::SetAsString(const QString& value) { SetAsBytes(CodePage::Encode(value, CodePage::Ansi)); }

void TBlobField::SetAsBytes(const QByteArray& value)
{
    // The view only borrows the caller's bytes, so SetData must be done with it when it returns.
    const QByteArrayView view(value);
    SetData(&view);
}

qsizetype TBlobField::BlobSize() const
{
    const std::byte* record = ValueBuffer();
    return record ? RecordAccess::Bytes(record, *this).size() : 0;
}

QVariant TBlobField::GetAsVariant() const { return GetAsBytes(); }
QMetaType TBlobField::VariantType() const { return QMetaType::fromType<QByteArray>(); }

// Shows the type's name in brackets and not the content: lower case when null, upper case when
// there is a value. Memos inherit this, so their text has to be read through AsString.
void TBlobField::GetText(QString& text, bool) const
{
    const QString name = FieldTypeName(DataType());
    text = u'(' + (IsNull() ? name.toLower() : name.toUpper()) + u')';
}

bool TBlobField::AcceptsType(TFieldType type) const
{
    return type == ftBlob || type == ftGraphic || type == ftBytes || type == ftVarBytes || type == ftMemo
        || type == ftWideMemo || type == ftFmtMemo;
}

QString TMemoField::GetAsString() const
{
    const std::byte* record = ValueBuffer();
    return record ? RecordAccess::Text(record, *this).ToString() : QString();
}

// Unlike TStringField, nothing is cut here, as a memo has no length limit.
void TMemoField::SetAsString(const QString& value)
{
    const QStringView view(value);
    SetData(&view);
}

// Bytes of a memo are its text in the Ansi code page. SetAsBytes decodes with the same page, and
// the two must stay matched.
QByteArray TMemoField::GetAsBytes() const { return CodePage::Encode(GetAsString(), CodePage::Ansi); }
void TMemoField::SetAsBytes(const QByteArray& value) { SetAsString(CodePage::Decode(value, CodePage::Ansi)); }
QVariant TMemoField::GetAsVariant() const { return GetAsString(); }
QMetaType TMemoField::VariantType() const { return QMetaType::fromType<QString>(); }

// Also takes the string types, as their text fits a memo; graphic and raw byte columns are
// refused.
bool TMemoField::AcceptsType(TFieldType type) const
{
    return type == ftMemo || type == ftWideMemo || type == ftFmtMemo || type == ftBlob || IsStringType(type);
}

// The field carries its class's own type, not always the column's: an ftGuid column gets an
// ftString field. Each pairing here must therefore be one that the class's AcceptsType allows. A
// new TFieldType needs its own case, since without one the field would still be empty when its
// name is set.
std::unique_ptr<TField> CreateDefaultField(TFieldType type, int size, const QString& fieldName)
{
    std::unique_ptr<TField> field;
    switch (type) {
    case ftString:
    case ftGuid:
        field = std::make_unique<TStringField>(size);
        break;
    case ftFixedChar: {
        // Kept under its own class until the flag is set, because SetFixedChar belongs to
        // TStringField and the result is a TField pointer.
        auto s = std::make_unique<TStringField>(size);
        s->SetFixedChar(true);
        field = std::move(s);
        break;
    }
    case ftWideString:
    case ftFixedWideChar:
        field = std::make_unique<TWideStringField>(size);
        break;
    // Bytes (up to 255) and short integers fit the 16-bit field.
    case ftSmallint:
    case ftShortint:
    case ftByte:
        field = std::make_unique<TSmallintField>();
        break;
    // ftWord reaches 65535, so it takes the 32-bit field.
    case ftInteger:
    case ftWord:
        field = std::make_unique<TIntegerField>();
        break;
    case ftAutoInc:
        field = std::make_unique<TAutoIncField>();
        break;
    // ftLongWord reaches 4294967295, more than a signed 32-bit slot holds, so it shares the 64-bit
    // field.
    case ftLargeint:
    case ftLongWord:
        field = std::make_unique<TLargeintField>();
        break;
    case ftFloat:
    case ftSingle:
    case ftExtended:
        field = std::make_unique<TFloatField>();
        break;
    case ftCurrency:
        field = std::make_unique<TCurrencyField>();
        // The decimal constructors take no size and start with 4 decimals, so the column's own
        // count is set afterwards.
        field->SetSize(size);
        break;
    case ftBCD:
        field = std::make_unique<TBCDField>();
        field->SetSize(size);
        break;
    case ftFMTBcd:
        field = std::make_unique<TFMTBCDField>();
        // Here SetSize also checks the count, so a column with more than 18 decimals raises an
        // error instead of yielding a field.
        field->SetSize(size);
        break;
    case ftBoolean:
        field = std::make_unique<TBooleanField>();
        break;
    case ftDate:
        field = std::make_unique<TDateField>();
        break;
    case ftTime:
        field = std::make_unique<TTimeField>();
        break;
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset:
        field = std::make_unique<TDateTimeField>();
        break;
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
        field = std::make_unique<TBlobField>();
        break;
    case ftGraphic:
        field = std::make_unique<TGraphicField>();
        break;
    case ftMemo:
    case ftFmtMemo:
        field = std::make_unique<TMemoField>();
        break;
    case ftWideMemo:
        field = std::make_unique<TWideMemoField>();
        break;
    case ftUnknown:
        DatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(fieldName));
    }
    field->SetFieldName(fieldName);
    return field;
}
