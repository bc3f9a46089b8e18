#include "foundation/toolbox/GlobalCollation.h"

#include <QCollator>
#include <QLocale>

#include <array>

namespace Global {

namespace {

// Windows-1250 codes from weight 65 up; codes 0..64 weigh their own code. Read as letters:
// a A á Á â Â ă Ă ą Ą ä Ä b B c C ć Ć ç Ç č Č d D đ Đ ď Ď e E ... z Z ź Ź ż Ż ž Ž, then the symbols.
constexpr std::array<unsigned char, 191> kOrderFrom65 = {
    0x61, 0x41, 0xE1, 0xC1, 0xE2, 0xC2, 0xE3, 0xC3, 0xB9, 0xA5, 0xE4, 0xC4, 0x62, 0x42, 0x63, 0x43, 0xE6, 0xC6,
    0xE7, 0xC7, 0xE8, 0xC8, 0x64, 0x44, 0xF0, 0xD0, 0xEF, 0xCF, 0x65, 0x45, 0xE9, 0xC9, 0xEC, 0xCC, 0xEA, 0xCA,
    0xEB, 0xCB, 0x66, 0x46, 0x67, 0x47, 0x68, 0x48, 0x69, 0x49, 0xED, 0xCD, 0xEE, 0xCE, 0x6A, 0x4A, 0x6B, 0x4B,
    0x6C, 0x4C, 0xB3, 0xA3, 0xE5, 0xC5, 0xBE, 0xBC, 0x6D, 0x4D, 0x6E, 0x4E, 0xF1, 0xD1, 0xF2, 0xD2, 0x6F, 0x4F,
    0xF3, 0xD3, 0xF4, 0xD4, 0xF6, 0xD6, 0xF5, 0xD5, 0x70, 0x50, 0x71, 0x51, 0x72, 0x52, 0xE0, 0xC0, 0xF8, 0xD8,
    0x73, 0x53, 0x9C, 0x8C, 0xBA, 0xAA, 0x9A, 0x8A, 0xDF, 0x74, 0x54, 0x9D, 0x8D, 0xFE, 0xDE, 0x75, 0x55, 0xFA,
    0xDA, 0xF9, 0xD9, 0xFC, 0xDC, 0xFB, 0xDB, 0x76, 0x56, 0x77, 0x57, 0x78, 0x58, 0x79, 0x59, 0xFD, 0xDD, 0x7A,
    0x5A, 0x9F, 0x8F, 0xBF, 0xAF, 0x9E, 0x8E, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0xD7, 0xA0, 0xAB, 0xBB, 0xB4, 0xB5, 0xB6, 0xB7, 0x91, 0xA6, 0xAE, 0xA9, 0xB1, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x80, 0x81, 0xA4, 0x83, 0x84, 0x85, 0x86, 0x99, 0x87, 0x88, 0x89, 0xAC, 0x8B, 0x82, 0xAD, 0xBD,
    0xB2, 0xA1, 0xA2, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xFF, 0x90, 0x9B,
};

constexpr std::array<unsigned char, 256> kWeights = [] {
    std::array<unsigned char, 256> weights{};
    for (unsigned code = 0; code < 65; ++code)
        weights[code] = static_cast<unsigned char>(code);
    for (size_t i = 0; i < kOrderFrom65.size(); ++i)
        weights[kOrderFrom65[i]] = static_cast<unsigned char>(65 + i);
    return weights;
}();

bool AllCodesBelow256(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 255)
            return false;
    return true;
}

// Texts the table cannot weigh go by the locale; texts it finds equal but that differ still get an order.
int32_t LocaleCompare(const QString& first, const QString& second)
{
    static const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    const int result = collator.compare(first, second);
    if (result != 0)
        return result < 0 ? -1 : 1;
    const int ordinal = QString::compare(first, second, Qt::CaseSensitive);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

// Weighs the UTF-16 codes as they are; codes 128-255 are thus the Latin-1 characters of those codes.
int32_t TableCompare(const QString& first, const QString& second)
{
    const qsizetype length1 = first.size();
    const qsizetype length2 = second.size();
    const qsizetype common = std::min(length1, length2);
    for (qsizetype i = 0; i < common; ++i) {
        const unsigned char weight1 = kWeights[first[i].unicode()];
        const unsigned char weight2 = kWeights[second[i].unicode()];
        if (weight1 != weight2)
            return static_cast<int32_t>(weight1 < weight2 ? -(i + 1) : i + 1);
    }
    if (length1 < length2)
        return static_cast<int32_t>(-(length1 + 1));
    if (length1 > length2)
        return static_cast<int32_t>(length2 + 1);
    return 0;
}

} // namespace

int32_t vhAnsiCompareStr(const QString& first, const QString& second, bool signOnly)
{
    const int32_t result = AllCodesBelow256(first) && AllCodesBelow256(second) ? TableCompare(first, second)
                                                                               : LocaleCompare(first, second);
    if (signOnly)
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    return result;
}

int32_t vhAnsiCompareTxt(const QString& first, const QString& second, bool signOnly)
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return vhAnsiCompareStr(locale.toUpper(first), locale.toUpper(second), signOnly);
}

} // namespace Global
