/*
 * Spells an amount in Polish or English words. PartsOf splits it into sign, whole part and
 * hundredths; WholeWords then spells the whole part in groups of three digits and reports the
 * grammatical form for the currency name. The language comes in as a table, so both public
 * functions share these steps. Number words carry their own trailing blank, which WithUnit takes
 * off before a unit or punctuation follows.
 */
#include "foundation/toolbox/GlobalWords.h"

#include "platform/rtl/Exception.h"

#include <array>
#include <cstdint>
#include <limits>

namespace Global {

namespace {

// Grammatical forms of a number: one, two to four, many.
enum TForm { fOne, fFew, fMany };

using TWords = std::array<const char16_t*, 10>;
using TFormWords = std::array<const char16_t*, 3>;

// Hundreds, Units and Tens are indexed by the digit itself, Teens by the number less ten, and the
// scale words by TForm. The tables below are filled by position, so the member order matters.
struct TLanguage {
    TWords Hundreds;
    TWords Teens;
    TWords Units;
    TWords Tens;
    // English joins a tens word to its units with a hyphen; Polish tens words end with their own blank.
    bool HyphenatedTens;
    TFormWords Milliards;
    TFormWords Millions;
    TFormWords Thousands;
    const char16_t* Zero;
};

const TLanguage Polish = {
    {u"", u"sto ", u"dwieście ", u"trzysta ", u"czterysta ", u"pięćset ", u"sześćset ", u"siedemset ", u"osiemset ",
     u"dziewięćset "},
    {u"dziesięć ", u"jedenaście ", u"dwanaście ", u"trzynaście ", u"czternaście ", u"piętnaście ", u"szesnaście ",
     u"siedemnaście ", u"osiemnaście ", u"dziewiętnaście "},
    {u"", u"jeden ", u"dwa ", u"trzy ", u"cztery ", u"pięć ", u"sześć ", u"siedem ", u"osiem ", u"dziewięć "},
    {u"", u"", u"dwadzieścia ", u"trzydzieści ", u"czterdzieści ", u"pięćdziesiąt ", u"sześćdziesiąt ",
     u"siedemdziesiąt ", u"osiemdziesiąt ", u"dziewięćdziesiąt "},
    false,
    {u"miliard ", u"miliardy ", u"miliardów "},
    {u"milion ", u"miliony ", u"milionów "},
    {u"tysiąc ", u"tysiące ", u"tysięcy "},
    u"zero ",
};

const TLanguage English = {
    {u"", u"one hundred ", u"two hundred ", u"three hundred ", u"four hundred ", u"five hundred ", u"six hundred ",
     u"seven hundred ", u"eight hundred ", u"nine hundred "},
    {u"ten ", u"eleven ", u"twelve ", u"thirteen ", u"fourteen ", u"fifteen ", u"sixteen ", u"seventeen ",
     u"eighteen ", u"nineteen "},
    {u"", u"one ", u"two ", u"three ", u"four ", u"five ", u"six ", u"seven ", u"eight ", u"nine "},
    {u"", u"", u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"},
    true,
    {u"billion ", u"billion ", u"billion "},
    {u"million ", u"million ", u"million "},
    {u"thousand ", u"thousand ", u"thousand "},
    u"zero ",
};

// Indexed by TForm and, unlike the scale words, without a trailing blank, because these names end
// a phrase.
const TFormWords Zloty = {u"złoty", u"złote", u"złotych"};
const TFormWords Grosz = {u"grosz", u"grosze", u"groszy"};

// Only the last two digits decide, so 101 takes the form of 1.
TForm FormOf(int group)
{
    const int r = group % 100;
    if (r == 1)
        return fOne;
    if (r >= 2 && r <= 4)
        return fFew;
    // Takes 0 and 5 to 21, so 12 to 14 never reach the last-digit test below, which makes 22 fFew.
    if (r < 22)
        return fMany;
    const int last = r % 10;
    return last >= 2 && last <= 4 ? fFew : fMany;
}

// Expects 0 to 999, since the hundreds digit is an array index. Zero gives no words, so the
// callers decide whether to say it.
QString GroupWords(int group, const TLanguage& language)
{
    QString words;
    if (group >= 100)
        words += QString::fromUtf16(language.Hundreds[size_t(group / 100)]);
    const int r = group % 100;
    if (r >= 10 && r <= 19) {
        words += QString::fromUtf16(language.Teens[size_t(r - 10)]);
    } else if (r >= 1 && r <= 9) {
        words += QString::fromUtf16(language.Units[size_t(r)]);
    } else if (r >= 20) {
        words += QString::fromUtf16(language.Tens[size_t(r / 10)]);
        // 42 becomes "forty-two "; a round ten takes a blank instead, because callers count on a
        // blank after the last word.
        if (language.HyphenatedTens)
            words += r % 10 != 0 ? u'-' : u' ';
        words += QString::fromUtf16(language.Units[size_t(r % 10)]);
    }
    return words;
}

QString NumberWords(int value, const TLanguage& language)
{
    return value == 0 ? QString::fromUtf16(language.Zero) : GroupWords(value, language);
}

// The amount taken apart: its sign, whole part and hundredths.
struct TAmountParts {
    bool Negative;
    int32_t Whole;
    int Hundredths;
};

TAmountParts PartsOf(Currency amount)
{
    const int64_t raw = amount.Raw();
    // Raw counts ten-thousandths. It is negated as unsigned, since the lowest int64_t has no
    // positive counterpart.
    const uint64_t magnitude = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);
    const uint64_t whole = magnitude / 10000;
    // Checked on the magnitude before the narrowing cast, so -2147483648 is refused as well.
    if (whole > uint64_t(std::numeric_limits<int32_t>::max()))
        throw ERangeError(
            QStringLiteral("Range check error: the whole part of %1 exceeds the 32-bit range").arg(amount.ToDecimalText()));
    // (f + 1) / 100 to the nearest integer, ties to even; exact for amounts of at most two decimals.
    const int f = int(magnitude % 10000) + 1;
    // 0.125 gives f = 1251, and 12 with rest 51 goes up to 13; 0.1249 gives f = 1250, a tie that
    // stays at the even 12.
    int hundredths = f / 100;
    const int rest = f % 100;
    if (rest > 50 || (rest == 50 && hundredths % 2 != 0))
        ++hundredths;
    return {raw < 0, int32_t(whole), hundredths};
}

// The words of the sign and the whole part, each word ending with a blank, and the form of the last group.
QString WholeWords(const TAmountParts& parts, const TLanguage& language, TForm& lastGroupForm)
{
    QString text = parts.Negative ? QStringLiteral("minus ") : QString();
    const int w = parts.Whole;
    const struct {
        int Group;
        const TFormWords& Scale;
    } scaled[] = {{w / 1000000000, language.Milliards},
                  {w / 1000000 % 1000, language.Millions},
                  {w / 1000 % 1000, language.Thousands}};
    // A group of zero is left out with its scale word: 1000005 gives "jeden milion pięć ".
    for (const auto& s : scaled) {
        if (s.Group > 0)
            text += GroupWords(s.Group, language) + QString::fromUtf16(s.Scale[FormOf(s.Group)]);
    }
    const int last = w % 1000;
    // GroupWords rather than NumberWords, which would add a zero after "jeden tysiąc ".
    text += w == 0 ? QString::fromUtf16(language.Zero) : GroupWords(last, language);
    // For 1000 the last group is 0, hence fMany: "jeden tysiąc złotych".
    lastGroupForm = FormOf(last);
    return text;
}

// The text must end with a blank, as WholeWords leaves it; otherwise a letter would be cut.
QString WithUnit(QString text, const QString& unit)
{
    text.chop(1);
    if (!unit.isEmpty())
        text += u' ' + unit;
    return text;
}

} // namespace

QString Slownie(Currency amount, bool unitWords, bool ownUnits, const QString& ownWholeUnit,
                const QString& ownHundredthsUnit)
{
    const TAmountParts parts = PartsOf(amount);
    TForm form = fMany;
    const QString whole = WholeWords(parts, Polish, form);
    QString wholeUnit;
    QString hundredthsUnit;
    if (ownUnits) {
        wholeUnit = ownWholeUnit;
        hundredthsUnit = ownHundredthsUnit;
    } else if (unitWords) {
        // 1234.56 ends in the group 234, so fFew gives "złote", while 56 gives "groszy".
        wholeUnit = QString::fromUtf16(Zloty[form]);
        hundredthsUnit = QString::fromUtf16(Grosz[FormOf(parts.Hundredths)]);
    }
    return WithUnit(whole, wholeUnit) + QStringLiteral(", ") + NumberWords(parts.Hundredths, Polish) + hundredthsUnit;
}

QString SlownieAng(Currency amount, bool unitWords, bool ownUnits, const QString& ownWholeUnit,
                   const QString& ownHundredthsUnit, bool hundredthsInWords)
{
    // 1234.56 with unitWords gives "one thousand two hundred thirty-four zloty and 56/100", or
    // "and fifty-six groszy" in words.
    const TAmountParts parts = PartsOf(amount);
    TForm form = fMany;
    const QString whole = WholeWords(parts, English, form);
    QString wholeUnit;
    QString hundredthsUnit;
    if (ownUnits) {
        wholeUnit = ownWholeUnit;
        hundredthsUnit = ownHundredthsUnit;
    } else if (unitWords) {
        wholeUnit = QStringLiteral("zloty");
        hundredthsUnit = QStringLiteral("groszy");
    }
    const QString hundredths = hundredthsInWords ? NumberWords(parts.Hundredths, English) + hundredthsUnit
                                                 : QString::number(parts.Hundredths) + QStringLiteral("/100");
    return WithUnit(whole, wholeUnit) + QStringLiteral(" and ") + hundredths;
}

} // namespace Global
