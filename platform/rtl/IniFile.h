#pragma once

#include "platform/rtl/Object.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TIniDocument;
class TStringList;

// An INI file read and written as Windows' profile functions do: section and key names without
// regard to case; a value is the text after the first "=" with surrounding blanks removed, taken
// as it stands; blank lines, lines beginning with ";" and lines without "=" are skipped. Every read
// goes to the file, so changes made by others are seen at once, and a missing or unreadable file
// reads as empty. Every write rewrites the file at once, keeping everything else as it was (comments,
// order, the case of existing names); from its reading of the file to the replacement it holds a lock
// (a file "<name>.inilock" beside it, there only while held) that other writers, in this process or
// another, wait for (at most DefaultLockTimeoutMs), so that none of them loses what another wrote. A
// write that leaves the file as it was does not rewrite it. Files are read as UTF-8 when they are valid UTF-8, otherwise as Windows-1250,
// and written as UTF-8. A write that cannot be done raises EInOutError naming the file and, in Polish,
// the cause.
// Changes of many keys are kept in memory from BeginUpdate on and written together by UpdateFile: one
// reading and one replacement of the file, whole or not at all, in place of one for each key.
class TIniFile : public TObject {
public:
    explicit TIniFile(const QString& fileName);
    // newFilePermissions: the permissions of the file when a write creates it.
    TIniFile(const QString& fileName, QFileDevice::Permissions newFilePermissions);

    const QString& FileName() const { return FFileName; }
    // Whether the file is there: only a name not found is missing, a file that cannot be read is there.
    bool FileExists() const;
    void SetNewFilePermissions(QFileDevice::Permissions permissions) { FNewFilePermissions = permissions; }
    // While on, reads come from one reading of the file, made by the first of them (again after a write through this
    // object): many reads of a large file read it once, and see one state of it.
    void SetReadOnce(bool on);
    // How long a write waits for the lock that another writer holds before it fails.
    static constexpr int DefaultLockTimeoutMs = 30000;
    void SetLockTimeoutMs(int timeoutMs) { FLockTimeoutMs = timeoutMs; }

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
    // Every line of the file goes: what is written after it is the whole content.
    void Clear();

    // From here on writes, deletions and erasures change nothing on disk: they are kept, in their order, and reads
    // see the file as it is now with them made on it. Changes not written when the object goes are dropped.
    // removeWhenEmpty: a file the changes leave without any section is removed rather than written.
    void BeginUpdate(bool removeWhenEmpty = false);
    bool Updating() const { return FChanges.has_value(); }
    // Makes the kept changes, in their order, on the file as it is at this moment under its lock, so that what other
    // writers stored meanwhile in other keys stays, and writes it once; the update ends, written or not.
    void UpdateFile();
    // The kept changes of several files, written as one: each file is locked and read and its new content written
    // whole beside it; only when all of them are written do they take the places of the earlier files, so that a
    // failure (a full disk) leaves every one of them as it was. Every file's update ends, written or not. Files not
    // updating are passed over.
    static void UpdateFiles(const QList<TIniFile*>& files);

    // One change of the file, as kept.
    struct TChange {
        enum TKind { Write, Delete, Erase, Clear };
        TKind Kind;
        QString Section;
        QString Ident;
        QString Value;
    };
    using TChanges = std::vector<TChange>;

private:
    // The file as reads see it.
    std::shared_ptr<const TIniDocument> Document() const;
    // Kept while updating, else written at once.
    void Change(TChange change);

    QString FFileName;
    std::optional<QFileDevice::Permissions> FNewFilePermissions;
    std::optional<TChanges> FChanges;
    bool FRemoveWhenEmpty = false;
    bool FReadOnce = false;
    int FLockTimeoutMs = DefaultLockTimeoutMs;
    mutable std::shared_ptr<const TIniDocument> FRead;
};
