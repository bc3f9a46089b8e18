/*
 * Codes text as hexadecimal digits under a fresh DES key, decodes it again, and applies both to
 * the lines of a string list's file. The key's 16 digits go first, then each slice of eight
 * characters becomes one more block of 16 digits. Decoding reads the key back from the front and
 * runs the remaining blocks through the same DES routine in the other direction. The list decodes
 * itself in place after loading, but saves through a separate coded list.
 */
#include "foundation/coding/StrCoded.h"

#include "foundation/coding/Coded.h"
#include "platform/rtl/Exception.h"

#include <QRandomGenerator>

namespace StrCoded {

namespace {

constexpr qsizetype SliceLength = 8;
constexpr qsizetype BlockDigits = 16;

QString DecodingImpossible() { return QStringLiteral("Dekodowanie nie jest możliwe."); }

QString BlockToHex(const Coded::TBlock64& block)
{
    QString hex;
    hex.reserve(BlockDigits);
    // Two digits per byte, zero-padded: 10 becomes "0A". A block therefore fills exactly 16
    // digits, the step Decode counts on.
    for (const uint8_t byte : block)
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    // BlockToHex writes capitals only; small letters are accepted on reading as well.
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    throw EConvertError(DecodingImpossible());
}

// Needs 16 characters from the given position, which Decode ensures by its length check. "4F"
// gives 4 * 16 + 15 = 79.
Coded::TBlock64 HexToBlock(const QString& text, qsizetype from)
{
    Coded::TBlock64 block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        const qsizetype at = from + 2 * static_cast<qsizetype>(i);
        block[i] = static_cast<uint8_t>(HexDigit(text.at(at)) * 16 + HexDigit(text.at(at + 1)));
    }
    return block;
}

QString Code(const QString& text)
{
    if (text.isEmpty())
        return {};
    Coded::TBlock64 key{};
    for (uint8_t& byte : key)
        byte = static_cast<uint8_t>(QRandomGenerator::global()->bounded(255));
    QString result = BlockToHex(key);
    for (qsizetype from = 0; from < text.size(); from += SliceLength) {
        // Starts zeroed for each slice, so a short last slice is padded: ten characters give two
        // blocks, the second with six zero bytes, and 48 digits with the key.
        Coded::TBlock64 plain{};
        for (qsizetype i = 0; i < SliceLength && from + i < text.size(); ++i) {
            const char16_t code = text.at(from + i).unicode();
            if (code > 255)
                throw ERangeError(QStringLiteral("Range check error: character code %1 is above 255.").arg(code));
            plain[static_cast<std::size_t>(i)] = static_cast<uint8_t>(code);
        }
        result += BlockToHex(Coded::DesBlock(plain, key, true));
    }
    return result;
}

QString Decode(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (text.size() % BlockDigits != 0)
        throw EConvertError(DecodingImpossible());
    const Coded::TBlock64 key = HexToBlock(text, 0);
    QString result;
    for (qsizetype from = BlockDigits; from < text.size(); from += BlockDigits) {
        for (const uint8_t byte : Coded::DesBlock(HexToBlock(text, from), key, false)) {
            // Zero bytes count as padding of the last slice and are dropped.
            if (byte != 0)
                result += QChar(byte);
        }
    }
    return result;
}

} // namespace

void KodujDekodujTekst(const QString& text, bool code, QString& result)
{
    result = code ? Code(text) : Decode(text);
}

} // namespace StrCoded

void TCodedStringList::LoadFromFile(const QString& fileName, TTextEncoding encoding)
{
    TStringList::LoadFromFile(fileName, encoding);
    // All lines are decoded aside first, so a line that raises leaves none of the others replaced.
    TStringList decoded;
    for (int i = 0; i < Count(); ++i) {
        QString plain;
        StrCoded::KodujDekodujTekst(Strings(i), false, plain);
        decoded.Add(plain);
    }
    BeginUpdate();
    for (int i = 0; i < Count(); ++i)
        SetStrings(i, decoded.Strings(i));
    EndUpdate();
}

void TCodedStringList::SaveToFile(const QString& fileName, TTextEncoding encoding) const
{
    // Coding finishes before the file is touched: a character out of range raises with the file
    // unchanged.
    TStringList coded;
    for (int i = 0; i < Count(); ++i) {
        QString line;
        StrCoded::KodujDekodujTekst(Strings(i), true, line);
        coded.Add(line);
    }
    coded.SaveToFile(fileName, encoding);
}
