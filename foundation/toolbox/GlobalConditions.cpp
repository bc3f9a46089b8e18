/*
 * Decides whether a value meets a condition made of single items and ranges such as "1;5..9", and
 * whether a range can hold anything at all. ValueMatchesPattern walks the condition item by item
 * and stops at the first match. Values, items and bounds become keys of one type per kind, so the
 * comparison itself does not depend on the kind. Positions in the condition and its items count
 * from 1.
 */
#include "foundation/toolbox/GlobalConditions.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <optional>
#include <variant>

namespace Global {

namespace {

enum class TValueKind { Text, Logical, Integer, Number, Date };

// Numbers not listed here have no kind; ValueMatchesPattern then answers false, while
// RangeCanBeMet answers true.
std::optional<TValueKind> ValueKindOf(uint8_t kind)
{
    switch (kind) {
    case 1:
        return TValueKind::Text;
    case 2:
        return TValueKind::Logical;
    case 3:
        return TValueKind::Integer;
    case 6:
    case 7:
    case 8:
        return TValueKind::Number;
    case 11:
        return TValueKind::Date;
    default:
        return std::nullopt;
    }
}

// A value or bound as it is compared: text ordinally, integers and currency units exactly, dates as
// day numbers.
using TKey = std::variant<QString, int64_t, double>;

const QString OpenBound = QStringLiteral("*");
constexpr QChar LowestMarker = QChar(0x0001);
constexpr QChar HighestMarker = QChar(0x02D9);
constexpr int HighBoundExtension = 50;

// Only the letters a to z are raised before the comparison. A word outside the list, the empty one
// included, counts as 0.
int64_t LogicalWordValue(const QString& word)
{
    QString upper = word;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    static const QString yes[] = {QStringLiteral("T"), QStringLiteral("TAK"), QStringLiteral("1"),
                                  QStringLiteral("YES"), QStringLiteral("Y")};
    for (const QString& w : yes) {
        if (upper == w)
            return 1;
    }
    return 0;
}

// Scaled whole units make equality exact, which comparing doubles would not.
int64_t CurrencyUnits(const QString& text) { return Currency::FromDouble(StrToFloat(text)).Raw(); }

// The value under test, read by its kind.
TKey ValueKey(TValueKind kind, const QString& value)
{
    switch (kind) {
    case TValueKind::Text:
        return value;
    case TValueKind::Logical:
    case TValueKind::Integer:
        return int64_t(StrToInt(value));
    case TValueKind::Number:
        return CurrencyUnits(value);
    case TValueKind::Date:
        return StrToDate(value).Value();
    }
    return value;
}

// A single item or a non-text bound, read by the kind of the value.
TKey ItemKey(TValueKind kind, const QString& item)
{
    // The tested value of this kind is a number but the item is a word, so value "1" matches the
    // item "TAK".
    if (kind == TValueKind::Logical)
        return LogicalWordValue(item);
    return ValueKey(kind, item);
}

// A text bound: "!" stands for the lowest or highest character; "*" ends the bound, and a high bound
// cut there is raised above every text that begins with what stands before it.
QString TextBound(const QString& bound, bool high)
{
    QString result = bound;
    result.replace(u'!', high ? HighestMarker : LowestMarker);
    // Text after the asterisk is dropped: a low "AB*C" becomes "AB", a high one "AB" followed by
    // 50 of the highest marker.
    const qsizetype star = result.indexOf(u'*');
    if (star >= 0) {
        result.truncate(star);
        if (high)
            result += QString(HighBoundExtension, HighestMarker);
    }
    return result;
}

TKey BoundKey(TValueKind kind, const QString& bound, bool high)
{
    if (kind == TValueKind::Text)
        return TextBound(bound, high);
    // An asterisk cannot be read as a number or date, so it gets a fixed key before ItemKey would
    // try.
    if (bound == OpenBound)
        return TKey(int64_t(0));
    return ItemKey(kind, bound);
}

bool InRange(TValueKind kind, const TKey& value, const QString& item, int dots)
{
    // The position is that of the first dot: in "10..20" it is 3, so the low bound is the first 2
    // characters and the high one starts after 4.
    const QString low = item.left(dots - 1);
    const QString high = item.mid(dots + 1);
    const TKey lowKey = BoundKey(kind, low, false);
    if (high == OpenBound)
        return lowKey <= value;
    const TKey highKey = BoundKey(kind, high, true);
    if (low == OpenBound)
        return value <= highKey;
    // Both ends belong to the range, and one written backwards, such as 20..10, matches nothing.
    // Keys of one kind hold the same variant alternative, so their values are what is compared.
    return lowKey <= value && value <= highKey;
}

bool IsMaskChar(QChar mask, QChar c) { return mask == u'?' || mask.toCaseFolded() == c.toCaseFolded(); }

// File-name style mask: "*" any run of characters, "?" one character, letters in any case.
bool MatchesMask(const QString& text, const QString& mask)
{
    qsizetype t = 0;
    qsizetype m = 0;
    // These remember the last asterisk and where its run of text ends, so a mismatch can return
    // there. With "abcbd" and "a*bd", the first b fits but c is not d; the run then grows to "bc"
    // and the final "bd" matches.
    qsizetype starMask = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        // The asterisk is tested before ordinary characters, as it would otherwise match only
        // itself.
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() && IsMaskChar(mask[m], text[t])) {
            ++m;
            ++t;
        } else if (starMask >= 0) {
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Asterisks left over match an empty run; other mask characters left over mean no match.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool ItemMatches(TValueKind kind, const QString& value, const TKey& valueKey, const QString& item)
{
    if (kind == TValueKind::Text)
        return MatchesMask(value, item);
    return ItemKey(kind, item) == valueKey;
}

} // namespace

bool ValueMatchesPattern(const QString& value, const QString& condition, uint8_t kind)
{
    // This comes before the kind and value are looked at, so an empty condition accepts even an
    // unknown kind or an empty value.
    if (condition.isEmpty() || condition == QStringLiteral("*..*"))
        return true;
    const std::optional<TValueKind> valueKind = ValueKindOf(kind);
    if (!valueKind)
        return false;
    // An empty value has no number or date to compare, while an empty text can still match a mask
    // such as "*".
    if (value.isEmpty() && *valueKind != TValueKind::Text)
        return false;
    const TKey valueKey = ValueKey(*valueKind, value);
    // "," is the decimal separator of numbers, so their items are divided by ";" only.
    zbZnakow separators;
    separators.set(';');
    if (*valueKind != TValueKind::Number)
        separators.set(',');

    int position = 1;
    while (position <= condition.size()) {
        int length = 0;
        CountCharsInSet(condition, separators, position, length);
        const QString item = condition.mid(position - 1, length);
        int dots = 0;
        if (FindRangeDots(item, dots)) {
            if (InRange(*valueKind, valueKey, item, dots))
                return true;
        } else if (ItemMatches(*valueKind, value, valueKey, item)) {
            return true;
        }
        // Skips the item and its separator: in "1;5..9" the position goes from 1 to 3 and then to
        // 8, past the end. A trailing separator therefore adds no empty item.
        position += length + 1;
    }
    return false;
}

bool RangeCanBeMet(const QString& low, const QString& high, uint8_t kind)
{
    const std::optional<TValueKind> valueKind = ValueKindOf(kind);
    const auto open = [](const QString& bound) { return bound.isEmpty() || bound == OpenBound; };
    if (!valueKind || open(low) || open(high))
        return true;
    // False only when both bounds are given and the low one is greater. For text, "AB" to "A*" can
    // be met, because the raised high bound sorts after "AB".
    return BoundKey(*valueKind, low, false) <= BoundKey(*valueKind, high, true);
}

bool FindRangeDots(const QString& text, int& position)
{
    // A failed search gives -1, so the position becomes 0 when there are no dots.
    position = int(text.indexOf(QStringLiteral(".."))) + 1;
    return position > 0;
}

// Counts the characters before the first one in the set, or up to the end of the text. A start
// below 1 is taken as 1, and one past the end gives 0.
void CountCharsInSet(const QString& text, const zbZnakow& charSet, int start, int& count)
{
    const int first = std::max(start, 1);
    int i = first;
    while (i <= text.size()) {
        const char16_t c = text[i - 1].unicode();
        // Codes from 256 up are ruled out before the set is asked, so they count as ordinary
        // characters.
        if (c < 256 && charSet.test(c))
            break;
        ++i;
    }
    count = i - first;
}

} // namespace Global
