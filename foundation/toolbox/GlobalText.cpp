/*
 * Text helpers for replacing, comparing, padding, trimming and cleaning text, converting Polish
 * letters for printers and composing address lines. Zastap and TrimSpacesVar change the caller's
 * text in place, while the other text routines return a new one. Polish letter conversion rests on
 * one table, read from letter to printer byte by ConvertPolishChars and back by
 * ConvertPolishCharsByMode, which takes its mode from FiscalCodePageMode. Case-insensitive work
 * shares one Polish locale, built on first use. TxtFormat counts width in code points, whereas Txt
 * counts UTF-16 units.
 */
#include "foundation/toolbox/GlobalText.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/CodePoints.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/WholeFile.h"

#include <QCollator>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>

namespace Global {

namespace {

constexpr qsizetype kShortStringMax = 255;

// One Polish letter with its plain Latin base and its byte in each of the two printer code pages.
// Upper and lower case are separate entries, so a lookup needs no case folding.
struct TPolishLetter {
    char16_t Letter;
    char16_t Base;
    unsigned char Mazovia;
    unsigned char Cp852;
};

constexpr std::array<TPolishLetter, 18> kPolishLetters = {{
    {u'Ą', u'A', 0x8F, 0xA4}, {u'ą', u'a', 0x86, 0xA5}, {u'Ć', u'C', 0x95, 0x8F}, {u'ć', u'c', 0x8D, 0x86},
    {u'Ę', u'E', 0x90, 0xA8}, {u'ę', u'e', 0x91, 0xA9}, {u'Ł', u'L', 0x9C, 0x9D}, {u'ł', u'l', 0x92, 0x88},
    {u'Ń', u'N', 0xA5, 0xE3}, {u'ń', u'n', 0xA4, 0xE4}, {u'Ó', u'O', 0xA3, 0xE0}, {u'ó', u'o', 0xA2, 0xA2},
    {u'Ś', u'S', 0x98, 0x97}, {u'ś', u's', 0x9E, 0x98}, {u'Ź', u'Z', 0xA0, 0x8D}, {u'ź', u'z', 0xA6, 0xAB},
    {u'Ż', u'Z', 0xA1, 0xBD}, {u'ż', u'z', 0xA7, 0xBE},
}};

// The result points into the constant table, so it stays valid and nobody frees it; null means the
// character is not in the table.
const TPolishLetter* FindPolishLetter(char16_t ch)
{
    const auto it = std::find_if(kPolishLetters.begin(), kPolishLetters.end(),
                                 [ch](const TPolishLetter& letter) { return letter.Letter == ch; });
    return it == kPolishLetters.end() ? nullptr : &*it;
}

// The printer byte of a letter, as the character Windows-1250 decodes it to: the text travels to the
// printer as a Windows-1250 string.
char16_t PrinterChar(const TPolishLetter& letter, int32_t mode)
{
    // Any mode other than 1 takes the Cp852 byte, so callers must let only 1 and 2 through. In
    // mode 1, Ą has byte 0x8F, which Windows-1250 reads as Ź.
    return CodePage::CharOf(mode == 1 ? letter.Mazovia : letter.Cp852, CodePage::Ansi);
}

QString RemoveChars(const QString& text, QStringView chars)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text)
        if (!chars.contains(ch))
            result.append(ch);
    return result;
}

const QLocale& PolishTextLocale()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

// Main thread only, as every toolbox routine; the collator is costly to build, so it is built once.
const QCollator& CaseInsensitiveCollator()
{
    static const QCollator collator = [] {
        QCollator c(PolishTextLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// The first count code points of the text.
QString LeftCodePoints(const QString& text, qsizetype count)
{
    return text.left(CodePointUnits(text, count));
}

// Returns the number of replacements; with 0 the text is left untouched. The search runs over the
// original text and the result is built apart, so inserted text is never searched again: replacing
// "a" with "aa" in "aba" gives "aabaa" and returns 2.
int32_t Zastap(const QString& oldText, const QString& newText, QString& text)
{
    // An empty sought text would match without moving the search forward, and the loop below would
    // not end.
    if (oldText.isEmpty() || oldText == newText)
        return 0;
    qsizetype found = text.indexOf(oldText);
    if (found < 0)
        return 0;
    QString result;
    qsizetype from = 0;
    int32_t count = 0;
    while (found >= 0) {
        result.append(QStringView(text).mid(from, found - from));
        result.append(newText);
        from = found + oldText.size();
        ++count;
        found = text.indexOf(oldText, from);
    }
    result.append(QStringView(text).mid(from));
    text = result;
    return count;
}

QString ZastapF(const QString& oldText, const QString& newText, const QString& text)
{
    QString result = text;
    Zastap(oldText, newText, result);
    return result;
}

// The search is done on decoded text, and the result is encoded back to the same code page.
QByteArray ZastapFAnsi(const QByteArray& oldText, const QByteArray& newText, const QByteArray& text)
{
    return convertToAnsiString(ZastapF(convertToString(oldText), convertToString(newText), convertToString(text)));
}

bool SameTextAnsi(const QString& first, const QString& second)
{
    // Identical texts are settled without the costlier collation.
    return first == second || CaseInsensitiveCollator().compare(first, second) == 0;
}

// The position counts from 1. A failed search gives -1, which the added 1 turns into 0, the same
// answer as for an empty sought text.
int32_t PosNoCase(const QString& sought, const QString& text)
{
    if (sought.isEmpty())
        return 0;
    const QLocale& locale = PolishTextLocale();
    return static_cast<int32_t>(locale.toUpper(text).indexOf(locale.toUpper(sought)) + 1);
}

QChar CharAtPos(const QString& text, int32_t position)
{
    return position >= 1 && position <= text.size() ? text[position - 1] : QChar(0);
}

QString TextForPrint(const QString& text)
{
    return text;
}

// The separator appears only between two non-empty parts, so a text built up in a loop neither
// starts nor ends with a stray one.
QString AppendWithSep(const QString& text, const QString& addition, const QString& separator)
{
    if (addition.isEmpty())
        return text;
    return text.isEmpty() ? addition : text + separator + addition;
}

// Side L keeps the text on the left and fills after it, P fills before it: "7" in width 3 with
// side P and fill "0" gives "007". Any other side returns a short text unpadded, but a long one is
// cut to the width whatever the side.
QString Txt(const QString& text, int32_t width, QChar side, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    const QString pad(width - text.size(), fill);
    if (side == u'L')
        return text + pad;
    if (side == u'P')
        return pad + text;
    return text;
}

// The format holds an alignment letter (L, P or S), X followed by the fill character, and O to
// cut, in either case. "42" in width 5 with "PX0" gives "00042". Each part is searched for over
// the whole format, so a fill character that is one of these letters counts as that letter too.
QString TxtFormat(const QString& text, int32_t width, const QString& format)
{
    if (width < 0 || width > kShortStringMax)
        throw ERangeError(QStringLiteral("TxtFormat: szerokość %1 poza zakresem 0..255").arg(width));
    if (format.size() > kShortStringMax)
        throw ERangeError(QStringLiteral("TxtFormat: format dłuższy niż 255 znaków"));
    const qsizetype length = CodePointCount(text);
    if (length > kShortStringMax)
        throw ERangeError(QStringLiteral("TxtFormat: tekst dłuższy niż 255 znaków"));

    QChar alignment = u'L';
    const auto alignmentAt = std::find_if(format.begin(), format.end(), [](QChar ch) {
        return QStringView(u"LPSlps").contains(ch);
    });
    if (alignmentAt != format.end())
        alignment = alignmentAt->toUpper();

    QString fill = QStringLiteral(" ");
    const qsizetype x = format.indexOf(u'X', 0, Qt::CaseInsensitive);
    // An X at the very end names no character, so the fill stays a space.
    if (x >= 0 && x + 1 < format.size())
        fill = LeftCodePoints(format.mid(x + 1), 1);
    const bool cut = format.contains(u'O', Qt::CaseInsensitive);

    QString result = text;
    if (length < width) {
        const QString pad = fill.repeated(width - length);
        if (alignment == u'P') {
            result = pad + text;
        } else if (alignment == u'S') {
            // The half is counted in fill characters and then scaled to UTF-16 units, since one
            // fill code point may take two. An odd remainder goes to the right: "ab" in width 5
            // gets one fill before and two after.
            const qsizetype half = (width - length) / 2 * fill.size();
            result = pad.left(half) + text + pad.mid(half);
        } else {
            result = text + pad;
        }
    }
    // Without O, a text longer than the width comes back whole.
    return cut ? LeftCodePoints(result, width) : result;
}

QString TxtFormatInt(int32_t value, int32_t width, const QString& format)
{
    return TxtFormat(QString::number(value), width, format);
}

void TrimSpacesVar(QString& text)
{
    // The loop always leaves one character, so a text of spaces alone shrinks to a single space,
    // which is cleared separately below. Only the space character is trimmed; tabs and line breaks
    // stay.
    qsizetype start = 0;
    while (text.size() - start > 1 && text[start] == u' ')
        ++start;
    text.remove(0, start);
    if (text == QStringLiteral(" "))
        text.clear();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
}

QString RepeatChar(QChar ch, int32_t count)
{
    return count <= 0 ? QString() : QString(count, ch);
}

QString RepeatText(const QString& text, int32_t count)
{
    return count <= 0 ? QString() : text.repeated(count);
}

QString TakNie(bool value)
{
    return value ? QStringLiteral("Tak") : QStringLiteral("Nie");
}

QString RemovePolishLetters(const QString& text)
{
    QString result = text;
    for (QChar& ch : result)
        if (const TPolishLetter* letter = FindPolishLetter(ch.unicode()))
            ch = QChar(letter->Base);
    return result;
}

QString ReplaceSpecialChars(const QString& text, bool alsoBlanks)
{
    static constexpr QStringView special = u"~`!@#$%^&*()-+={}[];:|\\/\"'<>,.?";
    QString result = text;
    for (QChar& ch : result)
        if (special.contains(ch) || (alsoBlanks && ch == u' '))
            ch = u'_';
    return result;
}

QString RemoveFileNameChars(const QString& text)
{
    return RemoveChars(text, u"*|/\"<>?");
}

// Signs and grouping characters are dropped too: with a comma as the decimal separator, "-1
// 234,50" becomes "1234,50".
QString KeepDigitsAndDecimalSep(const QString& text)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    QString result;
    for (const QChar ch : text)
        if ((ch >= u'0' && ch <= u'9') || ch == decimal)
            result.append(ch);
    return result;
}

QString RemoveDashes(const QString& text)
{
    return RemoveChars(text, u"-");
}

// Mode 1 gives Mazovia bytes, 2 gives Cp852 bytes and 3 gives plain Latin letters; any other mode
// returns the text unchanged.
QString ConvertPolishChars(const QString& text, int32_t mode)
{
    if (mode == 3)
        return RemovePolishLetters(text);
    if (mode != 1 && mode != 2)
        return text;
    // One pass, letter by letter: several printer bytes decode to other Polish letters, so
    // chained replacements would convert some letters twice.
    QString result = text;
    for (QChar& ch : result)
        if (const TPolishLetter* letter = FindPolishLetter(ch.unicode()))
            ch = QChar(PrinterChar(*letter, mode));
    return result;
}

// The reverse of ConvertPolishChars for modes 1 and 2: in mode 1, Ź turns back into Ą. The text
// must be in printer form throughout, because a real Ź would be changed as well. Mode 3 cannot be
// reversed, as the base letter no longer tells which letter it came from.
QString ConvertPolishCharsByMode(const QString& text)
{
    const int32_t mode = FiscalCodePageMode;
    if (mode != 1 && mode != 2)
        return text;
    QString result = text;
    for (QChar& ch : result) {
        const auto it = std::find_if(kPolishLetters.begin(), kPolishLetters.end(),
                                     [&](const TPolishLetter& letter) { return PrinterChar(letter, mode) == ch; });
        if (it != kPolishLetters.end())
            ch = QChar(it->Letter);
    }
    return result;
}

QString convertToString(const QByteArray& ansi)
{
    return CodePage::Decode(ansi, CodePage::Ansi);
}

QByteArray convertToAnsiString(const QString& text)
{
    return CodePage::Encode(text, CodePage::Ansi);
}

void StrToCharArray(const QString& text, int32_t size, std::span<char> buffer)
{
    // The buffer needs one byte beyond size for the terminating zero. The sign is tested first
    // because a size of -1 would wrap to a required length of 0, which every buffer meets.
    if (size < 0 || buffer.size() < static_cast<size_t>(size) + 1)
        throw ERangeError(QStringLiteral("StrToCharArray: bufor %1 bajtów za mały na %2 znaków")
                              .arg(buffer.size())
                              .arg(size));
    // Clearing size + 1 bytes both ends the text and leaves no old content after a short one; a
    // longer text is cut to size.
    std::fill_n(buffer.begin(), size + 1, '\0');
    const qsizetype count = std::min<qsizetype>(text.size(), size);
    for (qsizetype i = 0; i < count; ++i)
        buffer[static_cast<size_t>(i)] = static_cast<char>(text[i].unicode() & 0xFF);
}

void WriteTextUtf8(const QString& text, QIODevice& stream)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return;
    // Cleared so that an error left by an earlier call is not reported for this write; if it is
    // still 0 after a failure, the stream's own message is used.
    errno = 0;
    if (stream.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Błąd zapisu tekstu UTF-8: %1")
                              .arg(errno != 0 ? TWholeFile::ErrorText(errno) : stream.errorString()));
}

// Without a street, the town takes its place before the house number. With one, the town is added
// at the end only if it differs from the post office town: "Polna", "5", "2" in Lipowo with post
// in Brzeg gives "Polna 5/2 Lipowo".
QString AdresUlica(const QString& poczta, const QString& miejscowosc, const QString& ulica, const QString& nrDomu,
                   const QString& nrLokalu)
{
    QString result = (ulica.isEmpty() ? miejscowosc : ulica) + u' ' + nrDomu;
    if (!nrLokalu.isEmpty())
        result += u'/' + nrLokalu;
    if (!ulica.isEmpty() && !SameTextAnsi(miejscowosc, poczta))
        result += u' ' + miejscowosc;
    // A lone space is what remains when street, town and both numbers are empty.
    return result == QStringLiteral(" ") ? QString() : result;
}

QString AdresPoczta(const QString& kodPocztowy, const QString& poczta)
{
    return kodPocztowy + u' ' + poczta;
}

// An empty street line makes the whole address empty, even when the postal code and post office
// are given.
QString AdresPelny(const QString& kodPocztowy, const QString& poczta, const QString& miejscowosc,
                   const QString& ulica, const QString& nrDomu, const QString& nrLokalu)
{
    const QString ulicaLine = AdresUlica(poczta, miejscowosc, ulica, nrDomu, nrLokalu);
    return ulicaLine.isEmpty() ? QString() : ulicaLine + QStringLiteral(", ") + AdresPoczta(kodPocztowy, poczta);
}

} // namespace Global
