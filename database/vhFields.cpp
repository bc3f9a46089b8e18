/*
 * Converts database field values to the text shown or edited and back again, and builds such
 * fields from column definitions. CreateFieldFromDefPola picks the class for a column type, copies
 * the definition's settings into PoleExtInfo and sets the formats; from then on GetText and the
 * SetAs methods read PoleExtInfo to choose a representation. The helpers of the first unnamed
 * namespace hold the rules that several classes share: lookup in the parallel arrays wartosci and
 * opisy, trimming of long text, and cutting typed decimals. SetFormatW reads rodzajWysw, so it has
 * to run after PoleExtInfo is filled.
 */
#include "database/vhFields.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/CzasTekst.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// As the runtime counted it: a row being inserted makes the data set not empty.
bool DataSetEmpty(const TField& field)
{
    const TDataSet* dataSet = field.DataSet();
    // The qualified call asks TDataSet itself and skips an override in a derived data set. A field
    // with no data set counts as empty, so callers need no null check of their own.
    return !dataSet || (dataSet->TDataSet::IsEmpty() && dataSet->State() != dsInsert);
}

// The value list of an rpDataSet definition; false when either array is missing.
bool ValueLists(const TPoleExtInfo& info, QVariantList& wartosci, QVariantList& opisy)
{
    // The type is tested before the conversion, so a definition without lists leaves both output
    // lists untouched.
    if (info.wartosci.typeId() != QMetaType::QVariantList || info.opisy.typeId() != QMetaType::QVariantList)
        return false;
    wartosci = info.wartosci.toList();
    opisy = info.opisy.toList();
    return true;
}

// The description at the last position whose stored value the predicate accepts; empty when none does.
template <class TMatch>
QString LastDescription(const TPoleExtInfo& info, TMatch matches)
{
    QVariantList wartosci;
    QVariantList opisy;
    if (!ValueLists(info, wartosci, opisy))
        return QString();
    QString result;
    // The shorter list sets the bound, so surplus entries are ignored. The loop runs to the end on
    // purpose of the last match: values 1, 2, 1 with descriptions A, B, C give "C" for 1.
    for (int i = 0; i < wartosci.size() && i < opisy.size(); ++i) {
        if (matches(wartosci[i]))
            result = VarToStr(opisy[i]);
    }
    return result;
}

// The stored values whose description is the text, in list order.
QVariantList ValuesDescribedAs(const TPoleExtInfo& info, const QString& text)
{
    QVariantList wartosci;
    QVariantList opisy;
    QVariantList result;
    if (!ValueLists(info, wartosci, opisy))
        return result;
    for (int i = 0; i < wartosci.size() && i < opisy.size(); ++i) {
        if (VarToStr(opisy[i]) == text)
            result << wartosci[i];
    }
    return result;
}

// The comparison is exact, with no tolerance. 32-bit integers fit a double without loss, so the
// integer fields can use it as well.
bool NumberEquals(const QVariant& stored, double value)
{
    try {
        return VarToDouble(stored) == value;
    } catch (const Exception&) {
        // A stored value that is no number describes no number.
        return false;
    }
}

// Trailing blanks go; a text of more than two characters ending in a line break loses all trailing
// white space and keeps one line break.
QString TrimMemoText(const QString& value)
{
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == u' ')
        --end;
    QString text = value.left(end);
    // Only texts longer than one bare line break come here. "abc \r\n\r\n" becomes "abc\r\n", and
    // "\r\n\r\n" shrinks to a single "\r\n".
    if (text.size() > 2 && text.endsWith(CrLf)) {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        text += CrLf;
    }
    return text;
}

// The typed text cut after the decimal separator plus as many characters as the edit format has after
// its first "." (its whole length when it has none).
QString CutToFormat(const QString& format, const QString& value)
{
    if (format.isEmpty())
        return value;
    const qsizetype dot = format.indexOf(u'.');
    // With format "0.00" there are 4 - 1 - 1 = 2 decimals, so "12,3456" with a comma as separator
    // is cut to "12,34": digits are dropped, not rounded. Everything after the first dot counts,
    // further format sections included, so a format with sections allows more digits.
    const qsizetype decimals = dot < 0 ? format.size() : format.size() - dot - 1;
    const qsizetype separator = value.indexOf(FormatSettings().DecimalSeparator);
    return separator < 0 ? value : value.left(separator + 1 + decimals);
}

template <class TNumeric>
void ApplyFormatW(TNumeric& field, TrodzajWysw kind)
{
    // rwInne leaves the formats alone and only turns the currency style off.
    if (kind == rwInne) {
        field.SetCurrency(false);
        return;
    }
    const QString& edit = FormatyWysw().EditFormat(kind);
    const QString& display = FormatyWysw().DisplayFormat(kind);
    // Formats already set on the field survive only when both new ones are empty. If just one is
    // given, both are assigned and the empty one replaces what was there.
    if (edit.isEmpty() && display.isEmpty())
        return;
    field.SetEditFormat(edit);
    field.SetDisplayFormat(display);
}

// The blank before the unit is part of the match, so "12 zł" becomes "12" with no trailing blank,
// while a unit written without a blank stays.
QString WithoutUnits(QString text)
{
    text.remove(QStringLiteral(" zł"));
    text.remove(QStringLiteral(" %"));
    return text;
}

} // namespace

// ---- text fields

template <class TBase>
void TmyStringFieldT<TBase>::SetAsString(const QString& value)
{
    QString text = value;
    // Apostrophes are stored as double quotes unless FNieZmieniajApostrofu is set, so a text read
    // back can differ from the text assigned.
    if (!FNieZmieniajApostrofu)
        text.replace(u'\'', u'"');
    if (PseudoMemoField())
        text = TrimMemoText(text);
    TBase::SetAsString(text);
}

template <class TBase>
QChar TmyStringFieldT<TBase>::AsChar() const
{
    if (this->Size() != 1)
        throw Exception(QStringLiteral("Nie można używać \"asChar\" dla pola o długości <> 1"));
    const QString text = this->AsString();
    // An empty text has no first character; it is reported as QChar(0) instead of being indexed.
    return text.isEmpty() ? QChar(0) : text.at(0);
}

template <class TBase>
void TmyStringFieldT<TBase>::SetAsChar(QChar value)
{
    if (this->Size() != 1)
        throw Exception(QStringLiteral("Nie można używać \"asChar\" dla pola o długości <> 1"));
    // Goes through SetAsString, so the apostrophe rule holds for a single character too.
    SetAsString(QString(value));
}

template <class TBase>
QString TmyStringFieldT<TBase>::AsCalcString() const
{
    if (DataSetEmpty(*this) || this->IsNull())
        return QString();
    const QString text = this->AsString();
    return LastDescription(PoleExtInfo, [&](const QVariant& stored) { return VarToStr(stored) == text; });
}

template <class TBase>
void TmyStringFieldT<TBase>::SetAsCalcString(const QString& value)
{
    // Emptied first, so a description missing from the list leaves an empty text and not the
    // previous value. When several values share the description, each is assigned in turn and the
    // last one stays.
    SetAsString(QString());
    for (const QVariant& stored : ValuesDescribedAs(PoleExtInfo, value))
        SetAsString(VarToStr(stored));
}

template <class TBase>
void TmyStringFieldT<TBase>::GetText(QString& text, bool displayText) const
{
    if (PoleExtInfo.rodzajPola == rpDataSet)
        text = AsCalcString();
    else
        TBase::GetText(text, displayText);
    // Only the displayed text is flattened to one line; the text handed to an editor keeps its
    // line breaks.
    if (displayText && PseudoMemoField())
        text.replace(CrLf, QStringLiteral(" "));
}

// The member templates are defined in this source file, so each base class in use needs an
// explicit instantiation; a new base without one would fail to link.
template class TmyStringFieldT<TStringField>;
template class TmyStringFieldT<TWideStringField>;

// ---- numbers

template <class TBase>
QString TmyNumericFieldT<TBase>::asdruk() const
{
    // DisplayText goes through the field's own GetText, so blanked zeros and descriptions carry
    // over; only the units are taken off afterwards.
    return WithoutUnits(this->DisplayText());
}

template class TmyNumericFieldT<TIntegerField>;
template class TmyNumericFieldT<TLargeintField>;
template class TmyNumericFieldT<TSmallintField>;
template class TmyNumericFieldT<TCurrencyField>;
template class TmyNumericFieldT<TBCDField>;
template class TmyNumericFieldT<TFloatField>;

// The value is a count of minutes. The sign is taken apart first because division and remainder of
// a negative number would both be negative: -75 gives 75 / 60 = 1 and 75 % 60 = 15, hence "-1:15".
// Zero gives an empty text.
QString TmyIF::CzasIntText(int64_t value)
{
    if (value == 0)
        return QString();
    const int64_t minutes = std::llabs(value);
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(minutes / 60) + u':'
           + Global::TwoDigits(minutes % 60);
}

// True means that text is final; false leaves text untouched and sends the caller on to the
// inherited formatting.
bool TmyIF::GetTextRodzajWysw(QString& text) const
{
    const int64_t value = AsLargeInt();
    switch (PoleExtInfo.rodzajWysw) {
    case rwIloscZero:
    case rwIloscZeroGM:
        if (value != 0)
            return false;
        text.clear();
        return true;
    case rwCzasInt:
        text = CzasIntText(value);
        return true;
    case rwIloscZZerem:
        if (value != 0)
            return false;
        text = QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

// The order matters: a description wins over any display kind, and the empty check stands before
// GetTextRodzajWysw so that the value is not read when there is no row.
void TmyIF::GetText(QString& text, bool displayText) const
{
    if (PoleExtInfo.rodzajPola == rpDataSet)
        text = AsCalcString();
    else if (DataSetEmpty(*this) || !GetTextRodzajWysw(text))
        TmyNumericFieldT::GetText(text, displayText);
}

QString TmyIF::AsCalcString() const
{
    if (DataSetEmpty(*this) || IsNull())
        return QString();
    const int32_t value = AsInteger();
    // A value list attached to the definition takes precedence over the arrays in PoleExtInfo,
    // which are then not searched.
    if (defPola && defPola->ListaWartosci)
        return defPola->ListaWartosci->GetName(value);
    return LastDescription(PoleExtInfo, [&](const QVariant& stored) { return NumberEquals(stored, value); });
}

void TmyIF::SetAsCalcString(const QString& value)
{
    // An unknown description leaves 0. If several values share the description, the first is taken
    // here, unlike in the text, small integer and float fields, where the last one stays.
    SetAsInteger(0);
    const QVariantList values = ValuesDescribedAs(PoleExtInfo, value);
    if (!values.isEmpty())
        SetAsVariant(values.first());
}

void TmyIF::WymusAsInteger(int32_t value)
{
    const bool saved = fMozliwaZmiana;
    // fMozliwaZmiana is raised for this one assignment and returns to its earlier value when the
    // scope ends, also when SetAsInteger throws.
    const auto forced = ValueForScope(fMozliwaZmiana, true, saved);
    SetAsInteger(value);
}

QString TmyIF::asString0() const { return QString::number(IsNull() ? 0 : AsLargeInt()); }

// Zero stands for "no record" and is stored as null; other values, negative ones included, are
// stored as they are.
void TmyIF::SetasID(int32_t value)
{
    if (value == 0)
        Clear();
    else
        SetAsInteger(value);
}

void TmyIF64::GetText(QString& text, bool displayText) const
{
    if (DataSetEmpty(*this)) {
        TmyNumericFieldT::GetText(text, displayText);
        return;
    }
    // Only these two kinds are special for 64-bit values; any other kind takes the inherited
    // formatting. The minutes text is shared with TmyIF so that both widths read alike.
    const TrodzajWysw kind = PoleExtInfo.rodzajWysw;
    if (kind == rwIloscZero && asInt64() == 0)
        text.clear();
    else if (kind == rwCzasInt)
        text = TmyIF::CzasIntText(asInt64());
    else
        TmyNumericFieldT::GetText(text, displayText);
}

void TmySIF::GetText(QString& text, bool displayText) const
{
    const TrodzajWysw kind = PoleExtInfo.rodzajWysw;
    if (PoleExtInfo.rodzajPola == rpDataSet)
        text = AsCalcString();
    else if ((kind == rwIloscZero || kind == rwIloscZeroGM) && AsLargeInt() == 0)
        text.clear();
    else
        TmyNumericFieldT::GetText(text, displayText);
}

QString TmySIF::AsCalcString() const
{
    if (DataSetEmpty(*this) || IsNull())
        return QString();
    const int32_t value = AsInteger();
    return LastDescription(PoleExtInfo, [&](const QVariant& stored) { return NumberEquals(stored, value); });
}

void TmySIF::SetAsCalcString(const QString& value)
{
    // Zero is the result for an unknown description; among several matching values the last
    // assignment stays.
    SetAsInteger(0);
    for (const QVariant& stored : ValuesDescribedAs(PoleExtInfo, value))
        SetAsVariant(stored);
}

// ---- date and time

TmyDTF::TmyDTF() { SetDisplayFormat(QStringLiteral("yyyy-mm-dd")); }

// Writes a length of time, given in days, as hours that may go beyond 24: 1.5 is one whole day
// plus 12 hours, so the text is "36:00".
QString TmyDTF::IloscCzasText(double value, bool withSeconds)
{
    double whole = 0;
    const double fraction = std::fabs(std::modf(value, &whole));
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    TDateTime(fraction).DecodeTime(hour, minute, second, msec);
    if (value >= 0) {
        QString text = QString::number(int64_t(whole) * 24 + hour) + u':' + Global::TwoDigits(minute);
        if (withSeconds)
            text += u':' + Global::TwoDigits(second);
        return text;
    }
    // A negative date-time counts its fraction forward from the whole day, so -2.25 means -2 +
    // 0.25 = -1.75 days. Without seconds: days = trunc(1.25) = 1, hours = 24 + (23 - 6) = 41, and
    // minutes = 60 carries one more hour, giving "-42:00".
    const int64_t days = int64_t(std::trunc(std::fabs(value + 1)));
    int64_t hours = days * 24 + (23 - hour);
    int seconds = 60 - second;
    if (withSeconds && seconds == 60) {
        seconds = 0;
        ++minute;
    }
    int minutes = 60 - minute;
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    QString text = u'-' + QString::number(hours) + u':' + Global::TwoDigits(minutes);
    if (withSeconds)
        text += u':' + Global::TwoDigits(seconds);
    return text;
}

void TmyDTF::GetText(QString& text, bool displayText) const
{
    const double value = IsNull() ? 0.0 : AsDateTime().Value();
    switch (PoleExtInfo.rodzajWysw) {
    case rwCzasGodzMin:
    case rwCzasGodzMinSek:
        // For clock times BrakCzasu alone is blanked. Zero is midnight, a real time, and must not
        // fall into the zero check further down.
        if (value == BrakCzasu)
            text.clear();
        else
            TDateTimeField::GetText(text, true);
        return;
    case rwIloscCzas:
        // Null is empty here but a stored zero reads "0:00"; rwIloscCzasZero blanks both, since
        // null was read as 0 above.
        text = IsNull() ? QString() : IloscCzasText(value, false);
        return;
    case rwIloscCzasZero:
        text = value == 0 ? QString() : IloscCzasText(value, false);
        return;
    case rwIloscCzasSec:
        text = IsNull() ? QString() : IloscCzasText(value, true);
        return;
    default:
        break;
    }
    if (value == 0 || value == BrakCzasu) {
        text.clear();
        return;
    }
    double whole = 0;
    // A fraction means that a time of day is stored, and it is shown regardless of the display
    // format. Whole days go on to the inherited text, which uses the date format set in the
    // constructor or later.
    if (std::modf(value, &whole) != 0) {
        text = FormatDateTime(PoleExtInfo.rodzajWysw == rwDataCzasGodzMinSek ? QStringLiteral("yyyy-mm-dd hh:nn:ss")
                                                                              : QStringLiteral("yyyy-mm-dd hh:nn"),
                              TDateTime(value));
        return;
    }
    TDateTimeField::GetText(text, displayText);
}

void TmyDTF::SetText(const QString& text)
{
    const TrodzajWysw kind = PoleExtInfo.rodzajWysw;
    if (kind != rwCzasGodzMin && kind != rwCzasGodzMinSek) {
        TDateTimeField::SetText(text);
        return;
    }
    QString time = text;
    // Digits typed without a colon are split after the second: "0830" becomes "08:30". A lone "08"
    // becomes "08:", and the next step completes it to "08:0". An empty text stays empty.
    if (!time.isEmpty() && !time.contains(u':'))
        time = time.left(2) + u':' + time.mid(2, 2);
    if (time.endsWith(u':'))
        time += u'0';
    time = time.left(5);
    try {
        TDateTimeField::SetText(time);
    } catch (const EConvertError&) {
        // After the message the field is cleared, and Abort raises the silent exception: the
        // caller's work stops without a second error message.
        Inf(QStringLiteral("Podany czas nie jest prawidłowy. \rNależy podać czas w formacie \"godzina:minuta\"."), 100);
        Clear();
        Abort();
    }
}

// ---- money and decimals

template <class TBase>
QString TmyDecimalFieldT<TBase>::CutToEditFormat(const QString& value) const
{
    return CutToFormat(this->EditFormat(), value);
}

template <class TBase>
void TmyDecimalFieldT<TBase>::SetAsString(const QString& value)
{
    const QString text = CutToEditFormat(value);
    // Nothing typed is stored as zero, not as null; a caller who wants null has to use Clear.
    TBase::SetAsString(text.isEmpty() ? QStringLiteral("0") : text);
}

template <class TBase>
void TmyDecimalFieldT<TBase>::SetFormatW()
{
    ApplyFormatW(*this, this->PoleExtInfo.rodzajWysw);
}

// True tells the caller that text has been blanked and no further formatting may follow.
template <class TBase>
bool TmyDecimalFieldT<TBase>::ZeroShownEmpty(QString& text) const
{
    const TrodzajWysw kind = this->PoleExtInfo.rodzajWysw;
    if ((kind == rwIloscZero || kind == rwWartoscZero || kind == rwIloscZeroGM) && this->AsCurrency() == Currency()) {
        text.clear();
        return true;
    }
    return false;
}

template class TmyDecimalFieldT<TCurrencyField>;
template class TmyDecimalFieldT<TBCDField>;

void TmyCF::GetText(QString& text, bool displayText) const
{
    TmyDecimalFieldT::GetText(text, displayText);
    // The inherited text is made first and then corrected, so these exits keep it, or the blank
    // that ZeroShownEmpty put in its place.
    if (DataSetEmpty(*this) || ZeroShownEmpty(text))
        return;
    // GetAsCurrency reads null as zero, so under this kind a null amount is shown as a formatted
    // zero too.
    if (PoleExtInfo.rodzajWysw == rwIloscZZerem && AsCurrency() == Currency())
        text = FieldText::FormatFloat(DisplayFormat(), 0);
}

Currency TmyCF::GetAsCurrency() const
{
    if (IsNull())
        return Currency();
    try {
        return TmyDecimalFieldT::GetAsCurrency();
    } catch (const EAbort&) {
        // EAbort is itself an Exception, so it needs its own handler first; otherwise a silent
        // cancel would be reported as a number out of range.
        throw;
    } catch (const Exception&) {
        BladOk(QStringLiteral("Przekroczony zakres liczb."), 100);
        Abort();
    }
}

void TmyBCDF::SetAsString(const QString& value)
{
    if (EditFormat().isEmpty()) {
        TBCDField::SetAsString(value.isEmpty() ? QStringLiteral("0") : value);
        return;
    }
    const QChar separator = FormatSettings().DecimalSeparator;
    QString text = CutToEditFormat(value);
    // A text ending in the separator gets a digit to become a complete number: "12," turns into
    // "12,0". A lone separator turns into ",0", which the test below takes as zero.
    if (text.endsWith(separator))
        text += u'0';
    // Only nothing typed is zero; text that is no number is refused (the field keeps its value), never
    // stored as 0 behind the user's back.
    if (text.isEmpty() || text == QString(separator) + u'0')
        text = QStringLiteral("0");
    TBCDField::SetAsString(text);
}

QString TmyBCDF::DecimalHoursText(Currency value, bool withSeconds)
{
    // Working on the magnitude keeps the sign for values between -1 and 0, whose whole part is 0:
    // -0.5 gives "0:30", and the minus is put in front at the end.
    const Currency magnitude = Abs(value);
    int64_t hours = magnitude.Trunc();
    const double fraction = double(magnitude.Raw() % Currency::Scale) / double(Currency::Scale);
    QString text;
    if (withSeconds) {
        int64_t seconds = CzasTekst::RoundHalfEven(fraction * 3600);
        if (seconds == 3600) {
            seconds = 0;
            ++hours;
        }
        text = QString::number(hours) + u':' + Global::TwoDigits(seconds / 60) + u':'
               + Global::TwoDigits(seconds % 60);
    } else {
        int64_t minutes = CzasTekst::RoundHalfEven(fraction * 60);
        // Rounding can fill the hour: for 1.9999 the fraction gives 59.994 minutes, rounded to 60,
        // which has to carry and read "2:00", not "1:60". The branch with seconds carries at 3600
        // for the same reason.
        if (minutes == 60) {
            minutes = 0;
            ++hours;
        }
        text = QString::number(hours) + u':' + Global::TwoDigits(minutes);
    }
    return value < Currency() ? u'-' + text : text;
}

QString TmyBCDF::LPTreeText(Currency value)
{
    const int64_t whole = value.Trunc();
    // The part after the dot is the raw remainder written as a number of its own, not as a decimal
    // fraction: 12.0003 leaves 3 and reads "12.3". Leading zeros are lost, so this text must not
    // be parsed back as a decimal.
    const int64_t fraction = value.Raw() % Currency::Scale;
    const QString wholeText = FieldText::FormatFloat(QStringLiteral(",0"), double(whole));
    if (fraction == 0)
        return wholeText;
    return wholeText + u'.' + FieldText::FormatFloat(QStringLiteral(",0"), double(std::llabs(fraction)));
}

void TmyBCDF::GetText(QString& text, bool displayText) const
{
    TmyDecimalFieldT::GetText(text, displayText);
    // Hours and tree texts are for display only. An editor gets the plain decimal, so 1.75 is
    // edited as a number while the display shows "1:45".
    if (DataSetEmpty(*this) || ZeroShownEmpty(text) || !displayText)
        return;
    const Currency value = AsCurrency();
    switch (PoleExtInfo.rodzajWysw) {
    case rwIloscZZerem:
        if (value == Currency())
            text = FieldText::FormatFloat(DisplayFormat(), 0);
        break;
    case rwIloscCzas:
        text = IsNull() ? QString() : DecimalHoursText(value, false);
        break;
    case rwIloscCzasZero:
        text = value == Currency() ? QString() : DecimalHoursText(value, false);
        break;
    case rwIloscCzasSec:
        text = IsNull() ? QString() : DecimalHoursText(value, true);
        break;
    case rwLPTree:
        text = IsNull() ? QString() : LPTreeText(value);
        break;
    default:
        break;
    }
}

// ---- floating point

void TmyFF::SetAsString(const QString& value)
{
    const QString text = CutToFormat(EditFormat(), value);
    TFloatField::SetAsString(text.isEmpty() ? QStringLiteral("0") : text);
}

void TmyFF::SetFormatW() { ApplyFormatW(*this, PoleExtInfo.rodzajWysw); }

QString TmyFF::AsCalcString() const
{
    if (DataSetEmpty(*this) || IsNull())
        return QString();
    const double value = AsFloat();
    // The match is exact to the last bit, so a computed value that differs by rounding error finds
    // no description.
    return LastDescription(PoleExtInfo, [&](const QVariant& stored) { return NumberEquals(stored, value); });
}

void TmyFF::SetAsCalcString(const QString& value)
{
    SetAsFloat(0);
    for (const QVariant& stored : ValuesDescribedAs(PoleExtInfo, value))
        SetAsVariant(stored);
}

void TmyFF::GetText(QString& text, bool displayText) const
{
    if (PoleExtInfo.rodzajPola == rpDataSet)
        text = AsCalcString();
    else
        TmyNumericFieldT::GetText(text, displayText);
}

// ---- memo

void TmyMF::SetAsString(const QString& value)
{
    const QString text = TrimMemoText(value);
    // An empty memo is stored as one blank, and GetAsString turns exactly that blank back into an
    // empty text. The two methods must change together.
    TMemoField::SetAsString(text.isEmpty() ? QStringLiteral(" ") : text);
}

QString TmyMF::GetAsString() const
{
    const QString text = TMemoField::GetAsString();
    return text == QStringLiteral(" ") ? QString() : text;
}

void TmyMF::GetText(QString& text, bool) const
{
    text = GetAsString();
    qsizetype from = 0;
    // Joins the first three lines with blanks and drops the rest: "a\r\nb\r\nc\r\nd" becomes "a b
    // c". The third break found cuts the text; with fewer breaks the loop leaves early and nothing
    // is lost.
    for (int breaks = 0; breaks < 3; ++breaks) {
        const qsizetype at = text.indexOf(CrLf, from);
        if (at < 0)
            return;
        if (breaks == 2) {
            text.truncate(at);
            return;
        }
        text.replace(at, 2, QStringLiteral(" "));
        // The two break characters have become one blank, so the search goes on just past it.
        from = at + 1;
    }
}

QString TmyMF::FirstLine() const
{
    const QString text = AsString();
    const qsizetype at = text.indexOf(CrLf);
    return at < 0 ? text : text.left(at);
}

// ---- images

void TmyGF::LoadFromStream(QIODevice& stream)
{
    // Rewinds first, so the whole stream is read wherever the caller left it; the stream must be
    // seekable. Content is told apart by its first two bytes: a bitmap is converted to JPEG, and
    // everything else, an empty stream included, is stored unchanged.
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    if (!bytes.startsWith("BM")) {
        SetAsBytes(bytes);
        return;
    }
    QImage bitmap;
    if (!bitmap.loadFromData(bytes, "BMP"))
        throw Exception(QStringLiteral("Pole %1: nie można odczytać mapy bitowej").arg(FieldName()));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(false);
    // JPEG has no transparency, so the picture is reduced to plain RGB. The field is assigned only
    // after a successful write; a failed decode or encode throws and leaves its value as it was.
    if (!writer.write(bitmap.convertToFormat(QImage::Format_RGB888)))
        throw Exception(QStringLiteral("Pole %1: nie można zapisać obrazu JPEG: %2").arg(FieldName(), writer.errorString()));
    SetAsBytes(jpeg);
}

void TmyGF::LoadBMPFromStream(QIODevice& stream)
{
    // Stores the bytes unconverted, even for a bitmap. That keeps colours exact, which the colour
    // comparison in DrawBMPToCanvas depends on; JPEG loss would shift pixels away from the key.
    stream.seek(0);
    SetAsBytes(stream.readAll());
}

void TmyGF::DrawJPEGToImage(TvhImage& image, int MaxWidth, int MaxHeight, bool Fit) const
{
    const QByteArray bytes = AsBytes();
    QImage picture;
    // The format is detected from the content, so bitmaps and JPEGs both load. An empty or
    // unreadable value clears the image instead of leaving the previous record's picture.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        image.SetPicture(QImage(), false);
        return;
    }
    if (!Fit) {
        // The flag is true when the picture exceeds a given limit; a limit of zero or less does
        // not count.
        image.SetPicture(picture, (MaxWidth > 0 && MaxWidth < picture.width())
                                      || (MaxHeight > 0 && MaxHeight < picture.height()));
        return;
    }
    const QSize size = image.ClientSize();
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    int width = size.width();
    int height = size.height();
    // The longer side of the picture takes the matching side of the canvas and the other follows
    // in proportion: 400 x 300 on a 200 x 200 canvas gives 300 * 200 / 400 = 150 in height,
    // centred with 25 white rows above and below.
    if (picture.height() < picture.width())
        height = picture.height() * width / picture.width();
    else
        width = picture.width() * height / picture.height();
    QPainter painter(&canvas);
    painter.drawImage(QRect((size.width() - width) / 2, (size.height() - height) / 2, width, height), picture);
    painter.end();
    image.SetPicture(canvas, false);
}

void TmyGF::DrawBMPToImage(TvhImage& image, int MaxWidth, int MaxHeight) const
{
    DrawJPEGToImage(image, MaxWidth, MaxHeight, false);
}

void TmyGF::DrawBMPToCanvas(QPainter& canvas, int X, int Y, bool Transparent) const
{
    QImage picture;
    if (!picture.loadFromData(AsBytes()))
        return;
    // The conversion gives every pixel an alpha channel to clear, and it precedes reading the key
    // so that both sides of the comparison are in the same format.
    if (Transparent) {
        // The bottom-left pixel names the transparent colour: stored pictures drawn transparently mark it so.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = picture.pixel(0, picture.height() - 1);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == key)
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    canvas.drawImage(X, Y, picture);
}

void TmyGF::SizeJPEGToImage(int& width, int& height) const
{
    QByteArray bytes = AsBytes();
    QBuffer buffer(&bytes);
    // The reader opens the buffer itself and takes the size from the image header without decoding
    // the pixels. Unreadable or empty content gives 0 x 0.
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    width = size.isValid() ? size.width() : 0;
    height = size.isValid() ? size.height() : 0;
}

// ---- creation from definitions

namespace {

template <class TClass, class... Args>
std::unique_ptr<TField> MakeField(TdefPola& definition, const QString& alias, Args&&... args)
{
    auto field = std::make_unique<TClass>(std::forward<Args>(args)...);
    // The field keeps a pointer to the definition, which therefore has to outlive it. The settings
    // below are copied, so changing them in the definition later does not reach a field already
    // made.
    field->defPola = &definition;
    TPoleExtInfo& info = field->PoleExtInfo;
    info.OpisPola = definition.OpisPola;
    info.rodzajPola = definition.rodzajPola;
    info.rodzajWysw = definition.rodzajWysw;
    info.wartosci = definition.wartosci;
    info.opisy = definition.opisy;
    info.UpperCase = definition.UpperCase;
    info.PseudoMemoField = definition.PseudoMemoField;
    info.AliasTab = alias;
    return field;
}

} // namespace

// The caller owns the result. The steps build on each other: class, common properties, numeric
// formats, then the yes/no and month formats, which replace what earlier steps set.
std::unique_ptr<TField> CreateFieldFromDefPola(TDataSet* owner, TdefPola& definition, const QString& alias)
{
    std::unique_ptr<TField> field;
    switch (definition.FieldType) {
    case ftString:
        field = MakeField<TmySF>(definition, alias, definition.size);
        break;
    case ftWideString:
        field = MakeField<TmyWSF>(definition, alias, definition.size);
        break;
    case ftSmallint:
        field = MakeField<TmySIF>(definition, alias);
        break;
    case ftInteger:
        field = MakeField<TmyIF>(definition, alias);
        break;
    case ftLargeint:
        field = MakeField<TmyIF64>(definition, alias);
        break;
    case ftFloat:
        field = MakeField<TmyFF>(definition, alias);
        break;
    case ftCurrency:
        field = MakeField<TmyCF>(definition, alias);
        break;
    case ftBCD:
        field = MakeField<TmyBCDF>(definition, alias);
        break;
    case ftDateTime: {
        field = MakeField<TmyDTF>(definition, alias);
        field->SetAlignment(taRightJustify);
        // Replaces the date format from the TmyDTF constructor, which would otherwise show a clock
        // time as a date.
        if (definition.rodzajWysw == rwCzasGodzMin || definition.rodzajWysw == rwCzasGodzMinSek)
            static_cast<TmyDTF&>(*field).SetDisplayFormat(FormatyWysw().DisplayFormat(definition.rodzajWysw));
        break;
    }
    case ftBlob:
    case ftMemo:
        field = MakeField<TmyMF>(definition, alias);
        break;
    case ftGraphic:
        field = MakeField<TmyGF>(definition, alias);
        break;
    case ftAutoInc:
        // Made without MakeField, so it carries no link to the definition and no PoleExtInfo; it
        // is read-only.
        field = std::make_unique<TAutoIncField>();
        field->SetReadOnly(true);
        break;
    default:
        throw Exception(QStringLiteral("Kolumna %1 tabeli %2 ma typ %3, dla którego nie ma klasy pola")
                            .arg(definition.FieldName, definition.NazwaTabeli(), FieldTypeName(definition.FieldType)));
    }
    // A decimal column's definition gives no scale: the field keeps the four decimals of money then.
    const bool decimal = definition.FieldType == ftCurrency || definition.FieldType == ftBCD;
    if (!decimal || definition.size > 0)
        field->SetSize(definition.size);
    field->SetFieldName(definition.FieldName);
    field->SetRequired(definition.required);
    field->SetVisible(definition.visible);
    field->SetDisplayLabel(definition.DisplayLabel);
    field->SetDefaultExpression(definition.DefaultExpression);
    // Such a field shows a description, so it is aligned as text; this also overrides the right
    // alignment given to dates above.
    if (definition.rodzajPola == rpDataSet)
        field->SetAlignment(taLeftJustify);
    else if (definition.rodzajPola == rpCalc)
        field->SetFieldKind(fkCalculated);

    if (auto* currency = dynamic_cast<TmyCF*>(field.get()))
        currency->SetFormatW();
    else if (auto* bcd = dynamic_cast<TmyBCDF*>(field.get()))
        bcd->SetFormatW();
    else if (auto* number = dynamic_cast<TmyFF*>(field.get()))
        number->SetFormatW();

    switch (definition.rodzajWysw) {
    case rwTak:
    case rwNie:
    case rwTakNie:
    case rwMiesiac: {
        auto* smallint = dynamic_cast<TmySIF*>(field.get());
        if (!smallint)
            return field;
        if (definition.rodzajWysw == rwMiesiac) {
            smallint->SetEditFormat(QStringLiteral("##0"));
            smallint->SetDisplayFormat(QStringLiteral(",##0 m-c"));
            break;
        }
        smallint->SetAlignment(taCenter);
        // The sections stand for positive, negative and zero. With "Tak;;Nie" a 1 reads "Tak" and
        // a 0 "Nie"; rwTak leaves zero blank and rwNie leaves a positive value blank.
        smallint->SetEditFormat(QStringLiteral("1;;0"));
        smallint->SetDisplayFormat(definition.rodzajWysw == rwTak   ? QStringLiteral("Tak;; ")
                                   : definition.rodzajWysw == rwNie ? QStringLiteral(" ;;Nie")
                                                                    : QStringLiteral("Tak;;Nie"));
        break;
    }
    default:
        break;
    }

    // The name is looked up first, so creating a field for a column that is already defined adds
    // no duplicate. Without an owner, or with a TFbDataSet, nothing is registered here.
    if (owner && !dynamic_cast<TFbDataSet*>(owner) && !owner->FieldDefs().Find(definition.FieldName))
        owner->FieldDefs().Add(definition.FieldName, definition.FieldType, definition.size, definition.required);
    return field;
}
