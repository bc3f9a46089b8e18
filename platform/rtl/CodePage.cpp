/*
 * Converts between UTF-16 text and three 8-bit code pages. Bytes below 128 map to themselves; the
 * upper half comes from 128-entry tables. Decoding indexes those tables, while encoding looks
 * characters up in hash maps built from them. The maps and the full 256-entry tables are built
 * once, on first use, and only read afterwards.
 */
#include "platform/rtl/CodePage.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

#include "platform/rtl/CodePageTables.inc"

const char16_t* HighHalf(TCodePage cp)
{
    switch (cp) {
    case TCodePage::Windows1250:
        return kWindows1250High;
    case TCodePage::Cp852:
        return kCp852High;
    case TCodePage::Mazovia:
        return kMazoviaHigh;
    }
    return kWindows1250High;
}

class ReverseTable {
public:
    explicit ReverseTable(TCodePage cp)
    {
        const char16_t* high = HighHalf(cp);
        // emplace keeps the first entry, so a character listed twice in a table encodes to its
        // lowest byte.
        for (int i = 0; i < 128; ++i)
            FMap.emplace(high[i], static_cast<unsigned char>(128 + i));
    }
    bool Find(char16_t ch, unsigned char& byte) const
    {
        const auto it = FMap.find(ch);
        if (it == FMap.end())
            return false;
        byte = it->second;
        return true;
    }

private:
    std::unordered_map<char16_t, unsigned char> FMap;
};

const ReverseTable& Reverse(TCodePage cp)
{
    // Indexed by the enum's numeric value, so the order here, and in CharTable, must follow the
    // declaration of TCodePage.
    static const std::array<ReverseTable, 3> tables = {
        ReverseTable(TCodePage::Windows1250), ReverseTable(TCodePage::Cp852), ReverseTable(TCodePage::Mazovia)};
    return tables[static_cast<size_t>(cp)];
}

using TFullTable = std::array<char16_t, 256>;

TFullTable FullTable(TCodePage cp)
{
    TFullTable table{};
    for (unsigned i = 0; i < 128; ++i)
        table[i] = char16_t(i);
    std::copy_n(HighHalf(cp), 128, table.begin() + 128);
    return table;
}

} // namespace

namespace CodePage {

char16_t CharOf(unsigned char byte, TCodePage codePage)
{
    return byte < 128 ? char16_t(byte) : HighHalf(codePage)[byte - 128];
}

const char16_t* CharTable(TCodePage codePage)
{
    static const std::array<TFullTable, 3> tables = {
        FullTable(TCodePage::Windows1250), FullTable(TCodePage::Cp852), FullTable(TCodePage::Mazovia)};
    return tables[static_cast<size_t>(codePage)].data();
}

bool ByteOf(char16_t ch, TCodePage codePage, unsigned char& byte)
{
    // Needed for correctness, not just speed: the reverse maps hold only the upper 128 bytes.
    if (ch < 128) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    return Reverse(codePage).Find(ch, byte);
}

// The result can be shorter than the text: "a" followed by an emoji is three UTF-16 units but
// gives two bytes, "a?".
QByteArray Encode(const QString& text, TCodePage codePage)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        unsigned char byte = '?';
        if (!ByteOf(ch, codePage, byte))
            byte = '?';
        // A surrogate pair is one character the code page cannot hold.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(static_cast<char>(byte));
    }
    return out;
}

QString Decode(const QByteArray& bytes, TCodePage codePage)
{
    QString out;
    out.resize(bytes.size());
    // Each byte gives exactly one UTF-16 unit, so the size is known in advance. The cast to
    // unsigned char below keeps bytes from 128 up from becoming negative.
    QChar* dst = out.data();
    for (int i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(CharOf(static_cast<unsigned char>(bytes[i]), codePage));
    return out;
}

} // namespace CodePage
