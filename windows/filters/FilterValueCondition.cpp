/*
 * Builds one bracketed SQL comparison from a column, a comparison symbol and a value.
 * ValueCondition picks the literal form by filter type; text goes through TextCondition, which
 * changes the operator or the literal when wildcards are present. An empty result means that no
 * condition could be written.
 */
#include "windows/filters/FilterValueCondition.h"

#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/data/Variants.h"

namespace UserFilter {

namespace {

constexpr QChar HighLetter = QChar(0x02D9);

// Does not look at escapes: for "a**b" it returns 1, although LikePattern reads that pair as a
// literal "*".
int FirstWildcard(const QString& text)
{
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == u'*' || text[i] == u'!')
            return i;
    return -1;
}

// The text O'Neil becomes 'O''Neil', so the quote does not end the literal.
QString TextLiteral(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString Bracketed(const QString& column, const QString& symbol, const QString& literal)
{
    return u'(' + column + symbol + literal + u')';
}

QString TextCondition(const QString& column, const QString& symbol, const QString& text)
{
    if (!HasWildcard(text))
        return Bracketed(column, symbol, TextLiteral(text));
    // Equality turns into pattern matching; the ordering symbols cannot take a pattern and compare
    // with the part before the first wildcard.
    if (symbol == u"=")
        return Bracketed(column, QStringLiteral(" like "), TextLiteral(LikePattern(text)));
    if (symbol == u"<>")
        return Bracketed(column, QStringLiteral(" not like "), TextLiteral(LikePattern(text)));
    // The high letter puts texts that start with the prefix below the bound: "ab*" compares with
    // 'ab˙'.
    if (symbol == u"<" || symbol == u"<=")
        return Bracketed(column, symbol, TextLiteral(WildcardPrefixHigh(text)));
    // For the remaining symbols, such as ">=", the bare prefix is the bound: "ab*" compares with
    // 'ab'.
    return Bracketed(column, symbol, TextLiteral(WildcardPrefix(text)));
}

// 1 or 0 for the yes and no words, else the value as an integer; empty when it is neither.
QString YesNoLiteral(const QVariant& value)
{
    const QString text = VarToStr(value);
    // The first letter decides, so "Tak", "true" and "yes" all give 1.
    if (text.startsWith(u'T', Qt::CaseInsensitive) || text.startsWith(u'Y', Qt::CaseInsensitive) || text == u"1")
        return QStringLiteral("1");
    if (text.startsWith(u'N', Qt::CaseInsensitive) || text == u"0")
        return QStringLiteral("0");
    bool ok = false;
    // Other whole numbers pass through, so " 5 " gives 5; "abc" fails and gives an empty text.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : QString();
}

QString DateLiteral(const QVariant& value, bool featureHeader, bool withTime)
{
    const TDateTime date = VarToDateTime(value);
    // The header form wins over withTime and writes the date part as a quoted literal.
    if (featureHeader)
        return u'\'' + Global::DateToStrISO(date) + u'\'';
    if (withTime)
        return Global::DateTimeToSQL(date);
    return Global::DateToSQL(date, QString());
}

} // namespace

// The second test rejects values that are present but have an empty text.
bool HasValue(const QVariant& value) { return biblStr::VarHasValue(value) && !VarToStr(value).isEmpty(); }

bool HasWildcard(const QString& text) { return FirstWildcard(text) >= 0; }

QString LikePattern(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'*') {
            // The escape takes two characters, read from the left: "a**b*" gives "a*b%", and "***"
            // gives "*%". A "*" at the end has no partner and is a wildcard.
            const bool escaped = i + 1 < text.size() && (text[i + 1] == u'*' || text[i + 1] == u'!');
            result += escaped ? text[++i] : QChar(u'%');
        } else {
            result += c == u'!' ? QChar(u'_') : c;
        }
    }
    return result;
}

QString WildcardPrefix(const QString& text)
{
    const int at = FirstWildcard(text);
    return at < 0 ? text : text.left(at);
}

QString WildcardPrefixHigh(const QString& text)
{
    const int at = FirstWildcard(text);
    return at < 0 ? text : text.left(at) + HighLetter;
}

QString ValueCondition(const QString& column, int filterType, const QString& symbol, const QVariant& value,
                       bool upperFlag, bool featureHeader, bool withTime)
{
    switch (filterType) {
    case 1:
        // The value is put in upper case either way; upperFlag just leaves the column without
        // UPPER().
        return TextCondition(upperFlag ? column : QStringLiteral("UPPER(") + column + u')', symbol,
                             VarToStr(value).toUpper());
    case 15:
    // Blob and memo texts are compared in the case they were typed.
    case 16: return TextCondition(column, symbol, VarToStr(value));
    case 2: {
        const QString literal = YesNoLiteral(value);
        // An unreadable yes/no value drops the whole condition instead of comparing with a guess.
        return literal.isEmpty() ? QString() : Bracketed(column, symbol, literal);
    }
    case 3: return Bracketed(column, symbol, QString::number(VarToInt64(value)));
    case 6:
    case 7:
    case 8: return Bracketed(column, symbol, biblStr::CurrToStrDot(VarToCurrency(value)));
    case 11: return Bracketed(column, symbol, DateLiteral(value, featureHeader, withTime));
    default: return {};
    }
}

} // namespace UserFilter
