/*
 * Converts between typed values and the column texts of an exchange file, and keeps the fields of
 * a record in a list that can be searched by name or position. The ImpExp functions do the parsing
 * and formatting and raise EConvertError. A field holds only its text: each typed read or write
 * runs such a conversion on it, amounts and memos using the separators of the field's own
 * settings. Readers treat a bad text differently: AsInteger and AsCurrency give 0, AsInt64 lets
 * the error through, and AsDateTime decides by whether the field is required.
 */
#include "exchange/impexp/ImpExpPole.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <limits>

namespace ImpExp {

namespace {

// The plain texts of amounts use "." whatever the locale.
const QString PlainDecimal = QStringLiteral(".");

EConvertError BladDaty(const QString& AText)
{
    return EConvertError(QStringLiteral("Błąd przetworzenia ciągu: \r\n") + AText + QStringLiteral("\r\n na datę!"));
}

// The number at a fixed place of a date text; a part that is missing or no number fails like a bad date.
int32_t CzescDaty(const QString& AText, int APozycja, int ADlugosc)
{
    int32_t value = 0;
    // APozycja counts from 1 and mid from 0. In "2024-03-05" position 6 with length 2 gives "03".
    if (!TryStrToInt(AText.mid(APozycja - 1, ADlugosc), value))
        throw BladDaty(AText);
    return value;
}

} // namespace

// The plain text has no thousand separators, so there are none to replace.
QString CurrToStrImpExp(const QString& ADecimalSeparator, const QString&, Currency AValue)
{
    return Global::ZastapF(PlainDecimal, ADecimalSeparator, AValue.ToDecimalText());
}

Currency StrToCurrImpExp(const QString& AText, const QString& ADecimalSeparator, const QString& AThousandSeparator)
{
    // Thousand separators must go before the decimal separator is translated. With "." for
    // thousands and "," for decimals, "1.234,56" becomes "1234,56" and then "1234.56"; in the
    // other order the new decimal point would be removed as well.
    QString text = Global::ZastapF(AThousandSeparator, QString(), AText);
    // A "." that is not the file's decimal separator is no part of a number in that file.
    bool valid = ADecimalSeparator == PlainDecimal || !text.contains(PlainDecimal);
    // The check above has to come first, because from here on a "." from the file and a translated
    // separator look the same. In a file with "," for decimals and no "." for thousands, "12.5" is
    // refused.
    text = Global::ZastapF(ADecimalSeparator, PlainDecimal, text);
    Currency value;
    if (!valid || !Currency::TryFromDecimalText(Trim(text), value))
        throw EConvertError(QStringLiteral("Błąd przetworzenia ciągu:\r\n") + text + QStringLiteral("\r\nna kwote!"));
    return value;
}

QString DateToStrImpExp(TDateTime AValue) { return Global::DateTimeToStrSep(u'-', 4, false, AValue); }

TDateTime StrToDateImpExp(const QString& AText)
{
    if (AText.isEmpty() || AText == QStringLiteral("0"))
        return TDateTime();
    TDateTime date;
    if (!TDateTime::TryEncodeDate(CzescDaty(AText, 1, 4), CzescDaty(AText, 6, 2), CzescDaty(AText, 9, 2), date))
        throw BladDaty(AText);
    // Up to ten characters are a date alone. Anything longer must also hold an hour at 12 and a
    // minute at 15, as in "2024-03-05-14-30", so even one extra character after the date makes the
    // text fail.
    if (AText.size() <= 10)
        return date;
    TDateTime time;
    if (!TDateTime::TryEncodeTime(CzescDaty(AText, 12, 2), CzescDaty(AText, 15, 2), 0, 0, time))
        throw BladDaty(AText);
    return ComposeDateTime(date, time);
}

QString BoolToStrImpExp(bool AValue) { return AValue ? QStringLiteral("T") : QStringLiteral("N"); }

bool StrToBoolImpExp(const QString& AText)
{
    return Global::SameTextAnsi(AText, QStringLiteral("T")) || Global::SameTextAnsi(AText, QStringLiteral("<TAK>")) ||
           AText == QStringLiteral("1");
}

QString TextToMemoImpExp(const QString& AText, const QString& AMark)
{
    // The pair goes first so that a CR LF yields one mark; the two replacements below would
    // otherwise make two of it.
    QString text = Global::ZastapF(QStringLiteral("\r\n"), AMark, AText);
    text = Global::ZastapF(QStringLiteral("\r"), AMark, text);
    return Global::ZastapF(QStringLiteral("\n"), AMark, text);
}

QString MemoToTextImpExp(const QString& AText, const QString& AMark)
{
    // Each mark comes back as CR LF, so a lone LF that went through TextToMemoImpExp does not
    // return as it was.
    return Global::ZastapF(AMark, QStringLiteral("\r\n"), AText);
}

QString Int64ToStrImpExp(int64_t AValue) { return QString::number(AValue); }

int64_t StrToInt64ImpExp(const QString& AText)
{
    bool ok = false;
    // Blanks around the number are accepted. A number beyond 64 bits clears ok just as a text that
    // is no number does.
    const int64_t value = Trim(AText).toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("Błąd przetworzenia ciągu \r\n") + AText + QStringLiteral("\r\n na liczbę!"));
    return value;
}

} // namespace ImpExp

TImpExpPole::TImpExpPole(const TImpExpRekUstawPola& rekUstaw1) : rekUstaw(rekUstaw1) {}

void TImpExpPole::SetAsString(const QString& Value)
{
    // A line break of any kind becomes one blank: a lone LF or CR would end the file's line.
    FstrTXT = Global::ZastapF(QStringLiteral("\r\n"), QStringLiteral(" "), Value);
    // Only lone characters are left by now, so "a\r\nb" has become "a b" with a single blank.
    FstrTXT.replace(u'\r', u' ').replace(u'\n', u' ');
    FWLinii = true;
}

bool TImpExpPole::JestLiczba() const
{
    int32_t value = 0;
    if (TryStrToInt(FstrTXT, value))
        return true;
    // AsCurrency gives 0 for a bad text, and 0 would pass the range test below, so the text must
    // first be known to be an amount.
    if (!JestKwota())
        return false;
    // Same truncation and limits as in AsInteger; the two must change together. With "," for
    // decimals "12,7" counts as a number, while "3000000000" is an amount but no 32-bit integer.
    const int64_t whole = AsCurrency().Trunc();
    return whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max();
}

// Runs the full conversion and drops the result, since the 0 from AsCurrency cannot tell a bad
// text from a true zero.
bool TImpExpPole::JestKwota() const
{
    try {
        ImpExp::StrToCurrImpExp(FstrTXT, rekUstaw.SeparatorDziesietny, rekUstaw.SeparatorTysieczny);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString TImpExpPole::AsMemo() const { return ImpExp::MemoToTextImpExp(FstrTXT, rekUstaw.ZnakIdzDoNastepnejLini); }

void TImpExpPole::SetAsMemo(const QString& Value)
{
    // Does not go through SetAsString, which would turn the line breaks into blanks before they
    // could become marks.
    FstrTXT = ImpExp::TextToMemoImpExp(Value, rekUstaw.ZnakIdzDoNastepnejLini);
    FWLinii = true;
}

int32_t TImpExpPole::AsInteger() const
{
    int32_t value = 0;
    if (TryStrToInt(FstrTXT, value))
        return value;
    // A text with decimals lands here and loses its fraction: "12,7" reads 12 where "," is the
    // decimal separator.
    const int64_t whole = AsCurrency().Trunc();
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(whole);
}

void TImpExpPole::SetAsInteger(int32_t Value) { FstrTXT = QString::number(Value); }

int64_t TImpExpPole::AsInt64() const { return ImpExp::StrToInt64ImpExp(FstrTXT); }

void TImpExpPole::SetAsInt64(int64_t Value) { FstrTXT = ImpExp::Int64ToStrImpExp(Value); }

Currency TImpExpPole::AsCurrency() const
{
    try {
        return ImpExp::StrToCurrImpExp(FstrTXT, rekUstaw.SeparatorDziesietny, rekUstaw.SeparatorTysieczny);
    } catch (const EConvertError&) {
        return Currency();
    }
}

void TImpExpPole::SetAsCurrency(Currency Value)
{
    FstrTXT = ImpExp::CurrToStrImpExp(rekUstaw.SeparatorDziesietny, rekUstaw.SeparatorTysieczny, Value);
}

bool TImpExpPole::AsBoolean() const { return ImpExp::StrToBoolImpExp(FstrTXT); }

void TImpExpPole::SetAsBoolean(bool Value) { FstrTXT = ImpExp::BoolToStrImpExp(Value); }

TDateTime TImpExpPole::AsDateTime()
{
    try {
        // An empty text and "0" are no failure: they return the zero date here and do not reach
        // the default text.
        return ImpExp::StrToDateImpExp(FstrTXT);
    } catch (const EConvertError&) {
        if (FPoleWymagane) {
            FLastError = QStringLiteral("Błąd przetworzenia ciągu: \r\n") + FstrTXT + QStringLiteral("\r\n na datę!");
            throw EConvertError(FLastError);
        }
    }
    return FwartDomyslna.isEmpty() ? TDateTime() : ImpExp::StrToDateImpExp(FwartDomyslna);
}

void TImpExpPole::SetAsDateTime(TDateTime Value)
{
    FstrTXT = ImpExp::DateToStrImpExp(Value);
    // The zero date is written as an empty text. A required field gets its default instead, or
    // "0", which StrToDateImpExp reads back as the zero date.
    if (FPoleWymagane && FstrTXT.isEmpty())
        FstrTXT = FwartDomyslna.isEmpty() ? QStringLiteral("0") : FwartDomyslna;
}

int32_t TImpExpListaPol::Find(const QString& nazwaPola) const
{
    for (int i = 0; i < Count(); ++i)
        if (Global::SameTextAnsi(PolePoIndex(i)->Nazwa(), nazwaPola))
            return i;
    return -1;
}

bool TImpExpListaPol::JestPole(const QString& nazwaPola) const { return Find(nazwaPola) >= 0; }

int32_t TImpExpListaPol::IndexPola(const QString& nazwaPola) const
{
    const int32_t index = Find(nazwaPola);
    // Turns the -1 of Find into an exception, so PolePoNazwie does not pass a negative index on.
    if (index < 0)
        throw Exception(QStringLiteral("Nie znaleziono pola: ") + nazwaPola);
    return index;
}

TImpExpPole* TImpExpListaPol::PolePoNazwie(const QString& nazwaPola) const { return PolePoIndex(IndexPola(nazwaPola)); }

// The cast is unchecked, so the list may hold nothing but TImpExpPole objects.
TImpExpPole* TImpExpListaPol::PolePoIndex(int32_t AIndex) const { return static_cast<TImpExpPole*>(Items(AIndex)); }

TImpExpPole* TImpExpListaPol::PolePoPozycji(int32_t pozycjaPola) const
{
    for (int i = 0; i < Count(); ++i) {
        TImpExpPole* pole = PolePoIndex(i);
        // Options and header entries are passed over even when their position number matches.
        if (pole->Sekcja() == ImpExp::SekcjaDane && pole->Pozycja() == pozycjaPola)
            return pole;
    }
    return nullptr;
}

int32_t TImpExpListaPol::MaxPozycja() const
{
    // Starting at 0 leaves out fields that are not in the line: positions -1, 0 and 3 give 3. Gaps
    // are not closed, so the result can exceed the number of data fields.
    int32_t highest = 0;
    for (int i = 0; i < Count(); ++i) {
        const TImpExpPole* pole = PolePoIndex(i);
        if (pole->Sekcja() == ImpExp::SekcjaDane && pole->Pozycja() > highest)
            highest = pole->Pozycja();
    }
    return highest;
}

int32_t TImpExpListaPol::PozycjaPolawPliku(const QString& nazwaPola) const
{
    return PolePoNazwie(nazwaPola)->Pozycja();
}
