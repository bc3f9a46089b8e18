#pragma once

#include "platform/rtl/Object.h"

#include <QFileDevice>
#include <QString>
#include <optional>

class TStringList;

// An INI file read and written as Windows' profile functions do: section and key names without
// regard to case; a value is the text after the first "=" with surrounding blanks removed, taken
// as it stands; blank lines, lines beginning with ";" and lines without "=" are skipped. Every read
// goes to the file, so changes made by others are seen at once, and a missing or unreadable file
// reads as empty. Every write rewrites the file at once, keeping everything else as it was (comments,
// order, the case of existing names); from its reading of the file to the replacement it holds a lock
// (a file "<name>.inilock" beside it, there only while held) that other writers, in this process or
// another, wait for, so that none of them loses what another wrote. Files are read as UTF-8 when they
// are valid UTF-8, otherwise as Windows-1250, and written as UTF-8. A write that cannot be done raises
// EInOutError naming the file.
class TIniFile : public TObject {
public:
    explicit TIniFile(const QString& fileName);
    // newFilePermissions: the permissions of the file when a write creates it.
    TIniFile(const QString& fileName, QFileDevice::Permissions newFilePermissions);

    const QString& FileName() const { return FFileName; }
    // Whether the file is there: only a name not found is missing, a file that cannot be read is there.
    bool FileExists() const;
    void SetNewFilePermissions(QFileDevice::Permissions permissions) { FNewFilePermissions = permissions; }

    // A key that is present with an empty value reads as empty, not as the default.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; empty or not a 32-bit number gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // An integer; any value but 0 is true.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // A number with the decimal separator of FormatSettings(); empty or not a number gives the default.
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;

    // The section is added at the end of the file when missing, the key at the end of its section.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    // Written as "1" or "0".
    void WriteBool(const QString& section, const QString& ident, bool value);

    // The key names of the section in file order.
    void ReadSection(const QString& section, TStringList& strings) const;
    void ReadSections(TStringList& strings) const;
    // "key=value" lines of the section.
    void ReadSectionValues(const QString& section, TStringList& strings) const;
    // A section exists when it holds at least one key.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    void DeleteKey(const QString& section, const QString& ident);
    void EraseSection(const QString& section);

private:
    QString FFileName;
    std::optional<QFileDevice::Permissions> FNewFilePermissions;
};
