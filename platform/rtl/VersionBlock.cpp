/*
 * Keeps version information as lines of tab-separated text and reads it back from a named section
 * of an ELF file. Serialize writes a header line followed by the records, and Deserialize accepts
 * just that grammar, giving up at the first line that does not fit. ReadFromFile checks the ELF
 * identification, lets ElfSection fetch the section in the 32-bit or 64-bit layout and passes the
 * bytes to Deserialize. Every failure on the reading side comes back as an empty optional, without
 * a reason.
 */
#include "platform/rtl/VersionBlock.h"

#include <QFile>
#include <QStringList>
#include <cstring>
#include <elf.h>

namespace {

// Both strings are compared exactly with the first line, so changing either makes blocks already
// written unreadable.
const QString kHeader = QStringLiteral("VHVERSIONBLOCK");
const QString kFormatVersion = QStringLiteral("1");

// Version sections are small; anything larger is not ours.
constexpr qint64 kMaxSectionSize = 1 << 20;

// Tabs divide fields and line feeds divide records, so neither may appear raw in a value. The
// backslash is escaped as well, otherwise a value holding a backslash and a "t" would come back as
// a tab.
QString Escape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += ch;
        }
    }
    return result;
}

// Undoes Escape and accepts only its four sequences; a backslash at the end or before another
// character makes the text malformed.
std::optional<QString> Unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            result += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            result += u'\\';
            break;
        case u't':
            result += u'\t';
            break;
        case u'n':
            result += u'\n';
            break;
        case u'r':
            result += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return result;
}

QString VersionText(uint32_t ms, uint32_t ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

// Leaves ms and ls alone unless all four parts are valid.
bool ParseVersion(const QString& text, uint32_t& ms, uint32_t& ls)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    uint32_t words[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok);
        // A part above 0xFFFF would spill into its neighbour when the words are joined. The plus
        // sign is refused separately because toUInt accepts it.
        if (!ok || value > 0xFFFF || parts[i].startsWith(u'+'))
            return false;
        words[i] = value;
    }
    ms = words[0] << 16 | words[1];
    ls = words[2] << 16 | words[3];
    return true;
}

// 1033 becomes "0409"; the fixed width is what ParseHex4 insists on.
QString Hex4(uint16_t value) { return QStringLiteral("%1").arg(value, 4, 16, QChar(u'0')).toUpper(); }

bool ParseHex4(const QString& text, uint16_t& value)
{
    bool ok = false;
    const uint parsed = text.toUInt(&ok, 16);
    // Four hexadecimal digits cannot exceed 0xFFFF, so the cast below loses nothing.
    if (!ok || text.size() != 4)
        return false;
    value = static_cast<uint16_t>(parsed);
    return true;
}

// Reads exactly size bytes at offset; false past the end of the file.
bool ReadAt(QFile& file, quint64 offset, quint64 size, QByteArray& bytes)
{
    const auto fileSize = static_cast<quint64>(file.size());
    // size is compared with what remains after offset instead of adding the two, because a sum of
    // values taken from the file could wrap around.
    if (offset > fileSize || size > fileSize - offset || !file.seek(static_cast<qint64>(offset)))
        return false;
    bytes = file.read(static_cast<qint64>(size));
    return static_cast<quint64>(bytes.size()) == size;
}

// Copies the bytes as they lie in the file, so T must be a plain struct and the file's byte order
// must be the machine's. memcpy is used because the buffer promises no alignment for T.
template <typename T>
bool ReadStruct(QFile& file, quint64 offset, T& value)
{
    QByteArray bytes;
    if (!ReadAt(file, offset, sizeof(T), bytes))
        return false;
    std::memcpy(&value, bytes.constData(), sizeof(T));
    return true;
}

// The contents of the named section, from the section headers of an ELF file of one class.
template <typename Ehdr, typename Shdr>
std::optional<QByteArray> ElfSection(QFile& file, const char* name)
{
    Ehdr header;
    // An offset of 0 means there is no section table. Entries may be larger than Shdr, as the
    // stride comes from e_shentsize, but not smaller; this also rules out the division by zero
    // further down.
    if (!ReadStruct(file, 0, header) || header.e_shoff == 0 || header.e_shentsize < sizeof(Shdr))
        return std::nullopt;
    const auto sectionHeader = [&](quint64 index, Shdr& section) {
        return ReadStruct(file, header.e_shoff + index * header.e_shentsize, section);
    };
    // With many sections the count and the name table's index live in the first section header.
    quint64 count = header.e_shnum;
    quint64 namesIndex = header.e_shstrndx;
    // Count and index are replaced independently, as only one of them may have outgrown its field.
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Shdr first;
        if (!sectionHeader(0, first))
            return std::nullopt;
        if (count == 0)
            count = first.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.sh_link;
    }
    // No more headers can exist than fit in the file, which bounds the loop below whatever count
    // the file claims.
    if (count > static_cast<quint64>(file.size()) / header.e_shentsize)
        return std::nullopt;
    Shdr namesSection;
    QByteArray names;
    if (namesIndex >= count || !sectionHeader(namesIndex, namesSection)
        || !ReadAt(file, namesSection.sh_offset, namesSection.sh_size, names))
        return std::nullopt;
    const auto nameLength = std::strlen(name);
    for (quint64 i = 0; i < count; ++i) {
        Shdr section;
        if (!sectionHeader(i, section))
            return std::nullopt;
        const quint64 at = section.sh_name;
        // The bounds test leaves room for the name and its NUL, and comparing the NUL too keeps a
        // longer name with the same beginning from matching. SHT_NOBITS sections occupy no bytes
        // in the file.
        if (section.sh_type == SHT_NOBITS || at + nameLength >= static_cast<quint64>(names.size())
            || std::memcmp(names.constData() + at, name, nameLength + 1) != 0)
            continue;
        QByteArray contents;
        // The first section of that name decides: if it is too large or cannot be read, the search
        // ends without trying another.
        if (section.sh_size > static_cast<quint64>(kMaxSectionSize)
            || !ReadAt(file, section.sh_offset, section.sh_size, contents))
            return std::nullopt;
        return contents;
    }
    return std::nullopt;
}

} // namespace

QString TFixedFileInfo::FileVersionText() const { return VersionText(FileVersionMS, FileVersionLS); }

QString TFixedFileInfo::ProductVersionText() const { return VersionText(ProductVersionMS, ProductVersionLS); }

// Only the first table for the language is searched, and the first of several equal names wins;
// both comparisons ignore case.
std::optional<QString> TVersionBlock::StringValue(const QString& languageCodePage, const QString& key) const
{
    for (const TVersionStringTable& table : StringTables) {
        if (table.LanguageCodePage.compare(languageCodePage, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& [name, value] : table.Values) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QByteArray TVersionBlock::Serialize() const
{
    QString text = kHeader + u'\t' + kFormatVersion + u'\n';
    if (Fixed) {
        // Version texts consist of digits and dots, so they need no escaping; the same goes for
        // the hexadecimal codes below.
        text += QStringLiteral("FIXED\t%1\t%2\n").arg(Fixed->FileVersionText(), Fixed->ProductVersionText());
    }
    for (const TVersionTranslation& translation : Translations)
        text += QStringLiteral("TRANSLATION\t%1\t%2\n").arg(Hex4(translation.Language), Hex4(translation.CodePage));
    for (const TVersionStringTable& table : StringTables) {
        // The table's line must come before its values, because Deserialize adds each VALUE to the
        // table opened last.
        text += QStringLiteral("STRINGFILEINFO\t%1\n").arg(Escape(table.LanguageCodePage));
        for (const auto& [name, value] : table.Values)
            text += QStringLiteral("VALUE\t%1\t%2\n").arg(Escape(name), Escape(value));
    }
    return text.toUtf8();
}

std::optional<TVersionBlock> TVersionBlock::Deserialize(const QByteArray& bytes)
{
    QByteArray trimmed = bytes;
    // Zero bytes padding the end would otherwise become part of the last line.
    while (trimmed.endsWith('\0'))
        trimmed.chop(1);
    QStringList lines = QString::fromUtf8(trimmed).split(u'\n');
    if (lines.isEmpty() || lines.takeFirst() != kHeader + u'\t' + kFormatVersion)
        return std::nullopt;
    // The line feed after the last record yields one empty piece. Only that one is removed; any
    // other empty line is refused as an unknown record.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TVersionBlock block;
    for (const QString& line : lines) {
        // Splitting comes before unescaping, so an escaped tab stays inside its field. The result
        // has at least one element, which makes front() valid.
        const QStringList fields = line.split(u'\t');
        const QString& record = fields.front();
        // A second FIXED record fails this condition and ends in the last branch, as does a VALUE
        // before any STRINGFILEINFO.
        if (record == u"FIXED" && fields.size() == 3 && !block.Fixed) {
            TFixedFileInfo fixed;
            if (!ParseVersion(fields[1], fixed.FileVersionMS, fixed.FileVersionLS)
                || !ParseVersion(fields[2], fixed.ProductVersionMS, fixed.ProductVersionLS))
                return std::nullopt;
            block.Fixed = fixed;
        } else if (record == u"TRANSLATION" && fields.size() == 3) {
            TVersionTranslation translation;
            if (!ParseHex4(fields[1], translation.Language) || !ParseHex4(fields[2], translation.CodePage))
                return std::nullopt;
            block.Translations.push_back(translation);
        } else if (record == u"STRINGFILEINFO" && fields.size() == 2) {
            const std::optional<QString> name = Unescape(fields[1]);
            if (!name)
                return std::nullopt;
            block.StringTables.push_back(TVersionStringTable{*name, {}});
        } else if (record == u"VALUE" && fields.size() == 3 && !block.StringTables.empty()) {
            const std::optional<QString> name = Unescape(fields[1]);
            const std::optional<QString> value = Unescape(fields[2]);
            if (!name || !value)
                return std::nullopt;
            block.StringTables.back().Values.emplace_back(*name, *value);
        } else {
            // An unknown record or a wrong number of fields rejects the whole block, so no partly
            // filled one is returned.
            return std::nullopt;
        }
    }
    return block;
}

std::optional<TVersionBlock> TVersionBlock::ReadFromFile(const QString& fileName)
{
    QFile file(fileName);
    QByteArray ident;
    // ReadAt delivers all EI_NIDENT bytes or fails, so the indexing is within bounds. Only
    // little-endian files go on, since ReadStruct does not swap bytes.
    if (!file.open(QIODevice::ReadOnly) || !ReadAt(file, 0, EI_NIDENT, ident)
        || !ident.startsWith(QByteArray(ELFMAG, SELFMAG)) || ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    // Stays empty for a class that is neither 32-bit nor 64-bit, which then counts as no section
    // found.
    std::optional<QByteArray> section;
    if (ident[EI_CLASS] == ELFCLASS64)
        section = ElfSection<Elf64_Ehdr, Elf64_Shdr>(file, kVersionBlockSection);
    else if (ident[EI_CLASS] == ELFCLASS32)
        section = ElfSection<Elf32_Ehdr, Elf32_Shdr>(file, kVersionBlockSection);
    if (!section)
        return std::nullopt;
    return Deserialize(*section);
}
