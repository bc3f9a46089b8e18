#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <cstdint>
#include <memory>

class TIniFile;

// The network protocol by which a program reaches the database server; stored by ordinal.
enum TIBNetProtocol : int32_t { npTCP = 0, npNamedPipes = 1, npSPX = 2 };

// Where a database or folder is, as the server and protocol reach it: the path itself when local,
// else "server:path", "\\server\path" or "server@path"; empty for a protocol that does not exist.
QString DatabaseLocationText(bool remote, const QString& serverName, TIBNetProtocol protocol, const QString& path);

// Where the databases are, as section "MAIN" of a settings file says it. The installation's database-location
// file and the report server's settings file derive from it: they keep these keys with the same defaults; only
// the former keeps the profile folder.
class TDatabaseLocationKeys {
public:
    bool RemoteSerwer() const { return FRemoteSerwer; }
    void SetRemoteSerwer(bool value) { FRemoteSerwer = value; }
    const QString& SerwerName() const { return FSerwerName; }
    void SetSerwerName(const QString& value) { FSerwerName = value; }
    TIBNetProtocol ProtocolName() const { return FProtocolName; }
    void SetProtocolName(TIBNetProtocol value) { FProtocolName = value; }
    const QString& DatabaseDir() const { return FDatabaseDir; }
    void SetDatabaseDir(const QString& value) { FDatabaseDir = value; }
    const QString& SharedDir() const { return FSharedDir; }
    void SetSharedDir(const QString& value) { FSharedDir = value; }
    const QString& DatabaseFileExt() const { return FDatabaseFileExt; }
    void SetDatabaseFileExt(const QString& value) { FDatabaseFileExt = value; }

protected:
    explicit TDatabaseLocationKeys(bool AKeepsProfileDir) : FKeepsProfileDir(AKeepsProfileDir) {}
    ~TDatabaseLocationKeys() = default;

    // Reads the keys; empty folders and an empty extension take their defaults beside the executable. A file
    // that exists but cannot be read raises: read as all defaults, it would send the program to databases
    // nobody named.
    void ReadLocation(const TIniFile& ini);
    void WriteLocation(TIniFile& ini) const;
    // Records the location text in the user's "\Software\Kelmar" key as `sciezka_baza`, only when the key
    // exists: the other programs of the system read it there.
    void RecordLocationInRegistry() const;

    QString FProfileDir;

private:
    bool FKeepsProfileDir;
    bool FRemoteSerwer = true;
    QString FSerwerName;
    TIBNetProtocol FProtocolName = npTCP;
    QString FDatabaseDir;
    QString FSharedDir;
    QString FDatabaseFileExt;
};

// The small INI file beside the executable that tells every program of the system where its databases
// are. Saving also records the location for the other programs in the user's "\Software\Kelmar" key,
// when that key exists.
class TLokalizacjaBazyFile : public TObject, public TDatabaseLocationKeys {
public:
    // An empty name picks the default file beside the executable (DefaultFilePath).
    explicit TLokalizacjaBazyFile(const QString& AIniFile = QString());
    ~TLokalizacjaBazyFile() override;

    // Reads every key, absent or empty ones as their defaults. An unreadable file or value is reported to
    // the user, then the operation ends with the silent abort.
    virtual void Load();
    virtual void Save();

    // The copy is the file's name followed by "~"; an earlier copy is replaced only by a whole one, and a
    // failure raises EInOutError.
    void MakeBackup();
    void RestoreFromBackup();
    void DeleteBackup();

    // "baza.set" in the executable's folder; programs whose name begins with "TALVORB" (any case) use
    // their own name with ".set" instead.
    static QString DefaultFilePath(const QString& executablePath);

    QString FileName() const;
    const QString& FilePath() const { return FFilePath; }

    const QString& ProfileDir() const { return FProfileDir; }
    void SetProfileDir(const QString& value) { FProfileDir = value; }

private:
    QString BackupPath() const;

    QString FFilePath;
    std::unique_ptr<TIniFile> FIniFile;
};
