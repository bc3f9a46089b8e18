#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>

class TLokalizacjaBazyFile;
class TFbServices;

// One output line of the server's backup or restore.
using TOnProgresVhBackupRestEv = std::function<void(const QString& AMessage)>;

// The server's services for one database of the system, reached through the location file: the server
// and protocol, the login, the database folder and extension. Named pipes and SPX have no meaning here.
namespace VhBackupServices {
// The server and the login set, without attaching to the services manager.
void Configure(TFbServices& services, const TLokalizacjaBazyFile& location);
void Attach(TFbServices& services, const TLokalizacjaBazyFile& location);
QString DatabasePath(const QString& folder, const QString& nazwaBazy, const QString& ext);
// "Brak miejsca na dysku w katalogu ..." for a failure the engine tells in its words as a full disk, with the
// separator of the next line; empty for any other.
QString Przyczyna(const std::exception& error, const QString& folder);
QString BrakMiejsca(const QString& folder);
} // namespace VhBackupServices

// A backup of one database of the system into FIloscPlikow files in a folder (.gbk, .gbk1 ... .gbkK), made for
// the user alone. The server sends the backup through the service's connection and this process writes the
// files, cut at their lengths: together they are one backup (a restore reads them one after another).
class TvhBackup {
public:
    // An empty location file is the default one beside the program.
    explicit TvhBackup(const QString& ALocationFile = QString());

    // Waits until the server has sent its last line; failures raise.
    void Run();
    // Whether this process can write the backup files into KatalogArch; raises a clear error when it cannot.
    void SprawdzKatalogArch();

    const QString& NazwaBazy() const { return FNazwaBazy; }
    void SetNazwaBazy(const QString& value) { FNazwaBazy = value; }
    const QString& KatalogArch() const { return FKatalogArch; }
    void SetKatalogArch(const QString& value) { FKatalogArch = value; }
    int32_t RozmiarPliku() const { return FRozmiarPliku; }
    void SetRozmiarPliku(int32_t value) { FRozmiarPliku = value; }
    int32_t IloscPlikow() const { return FIloscPlikow; }
    void SetIloscPlikow(int32_t value) { FIloscPlikow = value; }
    bool PodajPrzebiegOperacji() const { return FPodajPrzebiegOperacji; }
    void SetPodajPrzebiegOperacji(bool value) { FPodajPrzebiegOperacji = value; }
    TOnProgresVhBackupRestEv OnProgress;
    // Asked while the server sends the backup, also from a thread of the services' own: true ends the backup at
    // once, its files not kept.
    std::function<bool()> StopRequested;
    // Runs the backup's transfer from the server (the service's connection and the writing of the files) and returns
    // when it has ended, raising its error; empty: on the calling thread. A caller whose window takes the user's stop
    // meanwhile runs it on a thread of its own.
    std::function<void(const std::function<void()>& transfer)> Transfer;

    // The backup files with the lengths in bytes of all but the last.
    QStringList BackupFiles() const;
    QList<int64_t> BackupLengths() const;

private:
    QString FLocationFile;
    QString FNazwaBazy;
    QString FKatalogArch;
    int32_t FRozmiarPliku = 0;
    int32_t FIloscPlikow = 1;
    bool FPodajPrzebiegOperacji = false;
};

// A restore of a backup into one or more database files, with the settings made afterwards.
class TvhRestore {
public:
    explicit TvhRestore(const QString& ALocationFile = QString());

    void Run();

    const QString& NazwaBazy() const { return FNazwaBazy; }
    void SetNazwaBazy(const QString& value) { FNazwaBazy = value; }
    const QString& KatalogArch() const { return FKatalogArch; }
    void SetKatalogArch(const QString& value) { FKatalogArch = value; }
    const QString& DestinationDirectory() const { return FDestinationDirectory; }
    void SetDestinationDirectory(const QString& value) { FDestinationDirectory = value; }
    int32_t RozmiarStrony() const { return FRozmiarStrony; }
    void SetRozmiarStrony(int32_t value) { FRozmiarStrony = value; }
    int32_t IloscPlikowArch() const { return FIloscPlikowArch; }
    void SetIloscPlikowArch(int32_t value) { FIloscPlikowArch = value; }
    int32_t IloscPlikowBazy() const { return FIloscPlikowBazy; }
    void SetIloscPlikowBazy(int32_t value) { FIloscPlikowBazy = value; }
    int32_t IloscStronWPliku() const { return FIloscStronWPliku; }
    void SetIloscStronWPliku(int32_t value) { FIloscStronWPliku = value; }
    bool TempRestore() const { return FTempRestore; }
    void SetTempRestore(bool value) { FTempRestore = value; }
    const QString& NazwaArchiwum() const { return FNazwaArchiwum; }
    void SetNazwaArchiwum(const QString& value) { FNazwaArchiwum = value; }
    bool ReplaceOldDatabase() const { return FReplaceOldDatabase; }
    void SetReplaceOldDatabase(bool value) { FReplaceOldDatabase = value; }
    bool ShadowFiles() const { return FShadowFiles; }
    void SetShadowFiles(bool value) { FShadowFiles = value; }
    bool ForcedWrites() const { return FForcedWrites; }
    void SetForcedWrites(bool value) { FForcedWrites = value; }
    bool PodajPrzebiegOperacji() const { return FPodajPrzebiegOperacji; }
    void SetPodajPrzebiegOperacji(bool value) { FPodajPrzebiegOperacji = value; }
    bool DeleteBlokady() const { return FDeleteBlokady; }
    void SetDeleteBlokady(bool value) { FDeleteBlokady = value; }
    bool BezIndeksow() const { return FBezIndeksow; }
    void SetBezIndeksow(bool value) { FBezIndeksow = value; }
    bool BringOnLine() const { return FBringOnLine; }
    void SetBringOnLine(bool value) { FBringOnLine = value; }
    TOnProgresVhBackupRestEv OnProgress;

    // The database files of the restore in the given folder and extension, and the page count of each (none
    // for a temporary restore); the backup files.
    QStringList DatabaseFiles(const QString& folder, const QString& ext) const;
    QList<int32_t> DatabasePageCounts() const;
    QStringList BackupFiles() const;

private:
    void SettingsAfterwards(const TLokalizacjaBazyFile& location, const QString& folder);
    // Denies new attachments to the database at once (raising while it is in use) or lets them in again.
    void SetDenyAttachments(const TLokalizacjaBazyFile& location, const QString& database, bool deny);
    void RestoreInto(const TLokalizacjaBazyFile& location, const QStringList& files, const QList<int32_t>& pages);
    // Removes the temporary database of the proof: by the client where it may, else through the server.
    void UsunTymczasowa(const TLokalizacjaBazyFile& location, const QString& folder, const QString& temporary);
    // Drops the database through the server, as the restore's user.
    void UsunPrzezSerwer(const TLokalizacjaBazyFile& location, const QString& folder, const QString& temporary);

    QString FLocationFile;
    QString FNazwaBazy;
    QString FKatalogArch;
    QString FDestinationDirectory;
    int32_t FRozmiarStrony = 16384;
    int32_t FIloscPlikowArch = 1;
    int32_t FIloscPlikowBazy = 1;
    int32_t FIloscStronWPliku = 200000;
    bool FTempRestore = false;
    QString FNazwaArchiwum;
    bool FReplaceOldDatabase = false;
    bool FShadowFiles = false;
    bool FForcedWrites = false;
    bool FPodajPrzebiegOperacji = false;
    bool FDeleteBlokady = false;
    bool FBezIndeksow = false;
    bool FBringOnLine = false;
};
