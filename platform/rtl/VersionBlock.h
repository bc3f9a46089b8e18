#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The version block of an executable: a fixed part with the file and product version numbers, the
// translation list and string tables, as a Windows version resource has them. The build places it,
// serialised, in the ELF section below of every executable (cmake/VhVersion.cmake writes the same
// serialised form).
inline constexpr char kVersionBlockSection[] = ".vhversion";

// Each version is four 16-bit numbers: the high and low word of the most significant double word,
// then those of the least significant one.
struct TFixedFileInfo {
    uint32_t FileVersionMS = 0;
    uint32_t FileVersionLS = 0;
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;

    // The four numbers in decimal joined by ".".
    QString FileVersionText() const;
    QString ProductVersionText() const;
};

struct TVersionTranslation {
    uint16_t Language = 0;
    uint16_t CodePage = 0;
};

struct TVersionStringTable {
    // Language and code page as eight hexadecimal digits, for example "041504E2".
    QString LanguageCodePage;
    std::vector<std::pair<QString, QString>> Values;
};

class TVersionBlock {
public:
    std::optional<TFixedFileInfo> Fixed;
    std::vector<TVersionTranslation> Translations;
    std::vector<TVersionStringTable> StringTables;

    // The value of a key in the string table of a language and code page; table and key are found
    // without regard to case. Nothing when either is absent.
    std::optional<QString> StringValue(const QString& languageCodePage, const QString& key) const;

    // A UTF-8 text of tab-separated records, one a line: the header "VHVERSIONBLOCK" 1, "FIXED" with
    // the file and product versions as dotted numbers, "TRANSLATION" with language and code page as
    // four hexadecimal digits each, "STRINGFILEINFO" opening a string table, "VALUE" with a key and
    // its value in that table. Keys and values escape "\", tab, LF and CR as \\, \t, \n and \r.
    QByteArray Serialize() const;
    // Nothing when the bytes are not a well-formed block. Trailing NUL bytes are ignored.
    static std::optional<TVersionBlock> Deserialize(const QByteArray& bytes);
    // The block in the version section of an ELF file; nothing when the file cannot be read, is not
    // a little-endian ELF file, or has no well-formed block.
    static std::optional<TVersionBlock> ReadFromFile(const QString& fileName);
};
