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
// file and the report server's settings file keep these keys with the same defaults; only the former keeps the
// profile folder.
struct TDatabaseLocation {
    explicit TDatabaseLocation(bool AKeepsProfileDir) : KeepsProfileDir(AKeepsProfileDir) {}

    // Reads the keys; empty folders and an empty extension take their defaults beside the executable. A file
    // that exists but cannot be read raises: read as all defaults, it would send the program to databases
    // nobody named.
    void Read(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    // Records the location text in the user's "\Software\Kelmar" key as `sciezka_baza`, only when the key
    // exists: the other programs of the system read it there.
    void RecordInRegistry() const;

    bool KeepsProfileDir;
    bool RemoteSerwer = true;
    QString SerwerName;
    TIBNetProtocol ProtocolName = npTCP;
    QString DatabaseDir;
    QString SharedDir;
    QString ProfileDir;
    QString DatabaseFileExt;
};

// The small INI file beside the executable that tells every program of the system where its databases
// are. Saving also records the location for the other programs in the user's "\Software\Kelmar" key,
// when that key exists.
class TLokalizacjaBazyFile : public TObject {
public:
    // An empty name picks the default file beside the executable (DefaultFilePath).
    explicit TLokalizacjaBazyFile(const QString& AIniFile = QString());
    ~TLokalizacjaBazyFile() override;

    // Reads every key, absent or empty ones as their defaults. An unreadable file or value is reported to
    // the user, then the operation ends with the silent abort.
    virtual void Load();
    virtual void Save();

    // The copy is the file's name followed by "~".
    void MakeBackup();
    void RestoreFromBackup();
    void DeleteBackup();

    // "baza.set" in the executable's folder; programs whose name begins with "TALVORB" (any case) use
    // their own name with ".set" instead.
    static QString DefaultFilePath(const QString& executablePath);

    QString FileName() const;
    const QString& FilePath() const { return FFilePath; }

    bool RemoteSerwer() const { return FLocation.RemoteSerwer; }
    void SetRemoteSerwer(bool value) { FLocation.RemoteSerwer = value; }
    const QString& SerwerName() const { return FLocation.SerwerName; }
    void SetSerwerName(const QString& value) { FLocation.SerwerName = value; }
    TIBNetProtocol ProtocolName() const { return FLocation.ProtocolName; }
    void SetProtocolName(TIBNetProtocol value) { FLocation.ProtocolName = value; }
    const QString& DatabaseDir() const { return FLocation.DatabaseDir; }
    void SetDatabaseDir(const QString& value) { FLocation.DatabaseDir = value; }
    const QString& SharedDir() const { return FLocation.SharedDir; }
    void SetSharedDir(const QString& value) { FLocation.SharedDir = value; }
    const QString& ProfileDir() const { return FLocation.ProfileDir; }
    void SetProfileDir(const QString& value) { FLocation.ProfileDir = value; }
    const QString& DatabaseFileExt() const { return FLocation.DatabaseFileExt; }
    void SetDatabaseFileExt(const QString& value) { FLocation.DatabaseFileExt = value; }

private:
    QString BackupPath() const;

    QString FFilePath;
    std::unique_ptr<TIniFile> FIniFile;
    TDatabaseLocation FLocation{true};
};
