#include "archive/backup/vhBackup.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSerwerInfo.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbServices.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <ibase.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace VhBackupServices {

void Configure(TFbServices& services, const TLokalizacjaBazyFile& location)
{
    if (location.RemoteSerwer() && location.ProtocolName() != npTCP)
        throw Exception(QStringLiteral("Kopia i odtwarzanie bazy danych działają tylko przez TCP; protokół %1 "
                                       "(named pipe / SPX) nie jest obsługiwany w tym systemie.")
                            .arg(int(location.ProtocolName())));
    services.SetServerName(ServiceServerName(location.RemoteSerwer(), location.SerwerName()));
    services.SetUserName(GetDbUserName());
    services.SetPassword(GetDbPassword());
}

void Attach(TFbServices& services, const TLokalizacjaBazyFile& location)
{
    Configure(services, location);
    services.Attach();
}

QString DatabasePath(const QString& folder, const QString& nazwaBazy, const QString& ext)
{
    return Global::JoinPath(folder, nazwaBazy + ext);
}

QString Przyczyna(const std::exception& error, const QString& folder)
{
    const QString message = ExceptionMessage(error);
    for (const char* full : {"No space left on device", "free disk space exhausted", "Disk quota exceeded"})
        if (message.contains(QLatin1String(full), Qt::CaseInsensitive))
            return BrakMiejsca(folder) + u'^';
    return QString();
}

QString BrakMiejsca(const QString& folder)
{
    return QStringLiteral("Brak miejsca na dysku w katalogu \"") + folder + QStringLiteral("\".");
}

} // namespace VhBackupServices

namespace {

// Connects a database of the location with errors raised, for the checks and settings around the services.
void Locate(TvhDatabase& database, const TLokalizacjaBazyFile& location, const QString& folder, const QString& file)
{
    database.SetInfoError(Global::ieException);
    database.SetRemoteSerwer(location.RemoteSerwer());
    database.SetSerwerName(location.SerwerName());
    database.SetProtocolName(location.ProtocolName());
    database.SetDatabaseDir(folder);
    database.SetDatabaseFileExt(location.DatabaseFileExt());
    database.SetDatabaseFileName(file);
    database.PrepareParams();
}

// Whether the client sees the files in the folder.
bool Widoczny(const QString& folder)
{
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), X_OK) == 0;
}

// The backup's files as the server sends the backup: each is cut at its length, the last takes the rest. Each is
// made whole for the user alone, and all are put in place only once every one is written and on disk, so that a
// failed backup leaves the earlier one as it was.
class TPlikiKopii {
public:
    TPlikiKopii(const QStringList& files, const QList<int64_t>& lengths) : FLengths(lengths)
    {
        for (const QString& file : files)
            FFiles.push_back(std::make_unique<TWholeFile>(file, TWholeFile::TAccess::Private));
    }

    void Write(const char* data, qsizetype size)
    {
        while (size > 0) {
            qsizetype part = size;
            if (FIndex + 1 < FFiles.size())
                part = qsizetype(std::min<int64_t>(part, FLengths.value(qsizetype(FIndex)) - FWritten));
            if (part <= 0) {
                ++FIndex;
                FWritten = 0;
                continue;
            }
            TWholeFile& file = *FFiles[FIndex];
            file.Device().write(data, part);
            file.Check();
            data += part;
            size -= part;
            FWritten += part;
        }
    }

    void Commit()
    {
        for (const auto& file : FFiles)
            file->Finish();
        for (const auto& file : FFiles)
            file->Commit();
    }

private:
    std::vector<std::unique_ptr<TWholeFile>> FFiles;
    QList<int64_t> FLengths;
    size_t FIndex = 0;
    int64_t FWritten = 0;
};

// The backup's files read one after another, as one backup. All are opened first: a missing one stops the
// restore before the server begins. A backup the server wrote into several files itself (the copies made before
// it sent them) opens each file with a volume header of its own (tag, time, "file No. n of m", name): the
// rest of the files is the one backup, read without the headers.
class TCzytanieKopii {
public:
    explicit TCzytanieKopii(const QStringList& files)
    {
        bool volumes = false;
        for (const QString& file : files) {
            auto device = std::make_unique<QFile>(file);
            if (const int error = TWholeFile::OpenToRead(*device); error != 0)
                throw EInOutError(QStringLiteral("Nie można odczytać pliku kopii bazy \"") + file + QStringLiteral("\": ")
                                  + TWholeFile::ErrorText(error, TWholeFile::TUse::Read) + u'.');
            const QByteArray head = device->peek(VolumeHeader);
            const bool volume = head.size() == VolumeHeader
                                && (head.startsWith("InterBase/gbak,   ") || head.startsWith("InterBase/gsplit, "));
            if (FFiles.empty())
                volumes = volume;
            if (volumes) {
                const int number = int(FFiles.size()) + 1;
                if (!volume || head.mid(59, 4).trimmed().toInt() != number
                    || head.mid(67, 4).trimmed().toInt() != files.size())
                    throw EInOutError(QStringLiteral("Plik \"%1\" nie jest częścią %2 z %3 kopii bazy.")
                                          .arg(file)
                                          .arg(number)
                                          .arg(files.size()));
                device->seek(VolumeHeader);
            }
            FFiles.push_back(std::move(device));
        }
    }

    qsizetype Read(char* data, qsizetype size)
    {
        while (FIndex < FFiles.size()) {
            QFile& file = *FFiles[FIndex];
            errno = 0;
            const qint64 got = file.read(data, size);
            if (got < 0) {
                const int error = errno;
                throw EInOutError(QStringLiteral("Nie można odczytać pliku kopii bazy \"") + file.fileName() + QStringLiteral("\": ")
                                  + (error != 0 ? TWholeFile::ErrorText(error, TWholeFile::TUse::Read) : file.errorString()) + u'.');
            }
            if (got > 0)
                return qsizetype(got);
            ++FIndex;
        }
        return 0;
    }

private:
    static constexpr qsizetype VolumeHeader = 100;
    std::vector<std::unique_ptr<QFile>> FFiles;
    size_t FIndex = 0;
};

// What tells this database from one restored in its place (its creation time); empty when it does not open.
QString Tozsamosc(const TLokalizacjaBazyFile& location, const QString& folder, const QString& file)
{
    try {
        TvhDatabase database;
        Locate(database, location, folder, file);
        database.SetConnected(true);
        const TFinally disconnect([&database] { database.SetConnected(false); });
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        const QString created =
            transaction.PodajzQuery(QStringLiteral("MON$CREATION_DATE"), QStringLiteral("MON$DATABASE"), QString()).AsString();
        transaction.Commit();
        return created;
    } catch (const std::exception&) {
        return QString();
    }
}

bool OtwartaPrzezInnySilnik(const std::exception& e)
{
    const auto* error = dynamic_cast<const EFbError*>(&e);
    return error != nullptr && error->GDSCodes().contains(int32_t(isc_already_opened));
}

} // namespace

TvhBackup::TvhBackup(const QString& ALocationFile) : FLocationFile(ALocationFile) {}

QStringList TvhBackup::BackupFiles() const
{
    QStringList files;
    for (int i = 1; i <= FIloscPlikow; ++i)
        files << Global::JoinPath(FKatalogArch, FNazwaBazy + BackupFileExt(i, FIloscPlikow));
    return files;
}

QList<int64_t> TvhBackup::BackupLengths() const
{
    QList<int64_t> lengths;
    for (int i = 1; i < FIloscPlikow; ++i)
        lengths << int64_t(FRozmiarPliku) * 1024;
    return lengths;
}

void TvhBackup::Run()
{
    TLokalizacjaBazyFile location(FLocationFile);
    location.Load();
    {
        TvhDatabase database;
        Locate(database, location, location.DatabaseDir(), FNazwaBazy + location.DatabaseFileExt());
        database.SetConnected(true);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        // A mismatch raises its own message: the backup of a database moved between platforms is not made.
        database.CheckSerwerToDatabasePlatform();
        transaction.Commit();
        database.SetConnected(false);
    }
    DropTempObjects();
    // The server sends the backup through the service's connection and this process writes the files: the server
    // needs no folder of the client, nor the client one of the server.
    const QStringList files = BackupFiles();
    TPlikiKopii pliki(files, BackupLengths());
    {
        TFbServices services;
        VhBackupServices::Configure(services, location);
        services.SetStopRequested(StopRequested);
        const QString database = VhBackupServices::DatabasePath(location.DatabaseDir(), FNazwaBazy, location.DatabaseFileExt());
        const auto transfer = [&services, &pliki, &database] {
            services.Attach();
            // Detached also after a failed backup; the backup's error is then the one reported, not the detach's.
            const TFinally detach([&services] { services.Detach(); });
            services.BackupToClient(database, [&pliki](const char* data, qsizetype size) { pliki.Write(data, size); });
        };
        if (Transfer)
            Transfer(transfer);
        else
            transfer();
    }
    pliki.Commit();
    // The server writes no lines of a backup it sends: each file written is told instead.
    if (FPodajPrzebiegOperacji && OnProgress)
        for (const QString& file : files)
            OnProgress(QStringLiteral("Zapisano plik kopii %1 (%2 B)").arg(file).arg(QFileInfo(file).size()));
}

void TvhBackup::SprawdzKatalogArch()
{
    if (!QFileInfo(FKatalogArch).isDir())
        throw Exception(QStringLiteral("Katalog kopii bazy danych \"") + FKatalogArch + QStringLiteral("\" nie istnieje."));
    if (::access(QFile::encodeName(FKatalogArch).constData(), W_OK | X_OK) != 0)
        throw Exception(QStringLiteral("Nie można zapisać kopii bazy danych w katalogu \"") + FKatalogArch
                        + QStringLiteral("\": ") + TWholeFile::ErrorText(errno) + u'.');
}

TvhRestore::TvhRestore(const QString& ALocationFile) : FLocationFile(ALocationFile) {}

QStringList TvhRestore::DatabaseFiles(const QString& folder, const QString& ext) const
{
    if (FTempRestore)
        return {Global::JoinPath(folder, FNazwaBazy + ext + QStringLiteral("_$"))};
    QStringList files;
    for (int i = 1; i <= FIloscPlikowBazy; ++i)
        files << Global::JoinPath(folder, FNazwaBazy + BackupFileName(i, FIloscPlikowBazy, ext));
    return files;
}

QList<int32_t> TvhRestore::DatabasePageCounts() const
{
    QList<int32_t> pages;
    if (FTempRestore)
        return pages;
    for (int i = 1; i <= FIloscPlikowBazy; ++i)
        pages << FIloscStronWPliku;
    return pages;
}

QStringList TvhRestore::BackupFiles() const
{
    QStringList files;
    for (int i = 1; i <= FIloscPlikowArch; ++i)
        files << Global::JoinPath(FKatalogArch, FNazwaArchiwum + BackupFileExt(i, FIloscPlikowArch));
    return files;
}

void TvhRestore::Run()
{
    TLokalizacjaBazyFile location(FLocationFile);
    location.Load();
    const QString folder = FDestinationDirectory.isEmpty() ? location.DatabaseDir() : FDestinationDirectory;
    const QStringList files = DatabaseFiles(folder, location.DatabaseFileExt());
    const QString target = files.first();
    // The server sees the folder; the client may not (another machine, a folder of the server's user).
    const bool visible = Widoczny(folder);
    if (!visible && !location.RemoteSerwer())
        throw Exception(QStringLiteral("Katalog bazy danych \"") + folder
                        + QStringLiteral("\" nie jest dostępny na tym komputerze; odtwarzanie bazy nie zostało rozpoczęte."));
    if (!FReplaceOldDatabase && visible)
        for (const QString& file : files)
            if (QFileInfo::exists(file))
                throw Exception(QStringLiteral("Baza danych \"") + file
                                + QStringLiteral("\" już istnieje; odtwarzanie bez zastąpienia bazy nie zostało rozpoczęte."));
    const auto refused = [&target, &folder](const std::exception& e) {
        return Exception(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"") + target
                         + QStringLiteral("\" pozostała bez zmian.^") + VhBackupServices::Przyczyna(e, folder)
                         + QStringLiteral("Błąd: ") + ExceptionMessage(e));
    };
    // The backup is restored into a new file beside the database first: only a complete restore takes the
    // database's place, a refused or incomplete one leaves it as it was.
    QString temporary;
    for (int attempt = 1;; ++attempt) {
        temporary = Global::JoinPath(folder, QStringLiteral(".") + QFileInfo(target).fileName()
                                                 + QStringLiteral(".odtwarzanie_")
                                                 + QString::number(QRandomGenerator::system()->generate(), 36));
        try {
            RestoreInto(location, {temporary}, {});
            break;
        } catch (const std::exception& e) {
            UsunTymczasowa(location, folder, temporary);
            // No one else knows the new file: its lock refused as held by another engine is the server's
            // own passing state between the restore's attachments, so the restore is made once more.
            if (attempt == 1 && OtwartaPrzezInnySilnik(e)) {
                if (OnProgress)
                    OnProgress(QStringLiteral("Serwer nie mógł otworzyć nowego pliku bazy; odtwarzanie zaczyna się od nowa."));
                continue;
            }
            throw refused(e);
        }
    }
    // Renamed into place by the client where it may; otherwise the server, which has just read the whole
    // backup, restores it over the database.
    bool renamed = false;
    if (files.size() == 1 && visible) {
        // The users of a database in use would go on writing into the file the rename unlinks: new attachments
        // are denied at once, which fails while any is open and keeps new ones out until the rename.
        const bool live = QFileInfo::exists(target);
        if (live) {
            try {
                SetDenyAttachments(location, target, true);
            } catch (const std::exception& e) {
                UsunTymczasowa(location, folder, temporary);
                throw refused(Exception(QStringLiteral("Baza danych jest używana przez innych użytkowników lub nie "
                                                       "można jej zamknąć.^")
                                        + ExceptionMessage(e)));
            }
        }
        renamed = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
        const int error = errno;
        if (!renamed && live)
            SetDenyAttachments(location, target, false);
        if (!renamed && error != EACCES && error != EPERM && error != EROFS) {
            UsunTymczasowa(location, folder, temporary);
            throw refused(Exception(QStringLiteral("Nie można zastąpić bazy nową: ") + TWholeFile::ErrorText(error)));
        }
    }
    if (!renamed) {
        // The names of the further files are written inside the first one: a database of several files cannot
        // be renamed into place, nor can a file the client may not rename. The backup has been proved complete
        // above; the files are restored now, and the proven database stays until the database is whole.
        const QString before = FReplaceOldDatabase ? Tozsamosc(location, folder, QFileInfo(target).fileName()) : QString();
        try {
            RestoreInto(location, files, files.size() == 1 ? QList<int32_t>{} : DatabasePageCounts());
        } catch (const std::exception& e) {
            if (!FReplaceOldDatabase) {
                UsunTymczasowa(location, folder, temporary);
                throw Exception(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się.^")
                                + VhBackupServices::Przyczyna(e, folder) + QStringLiteral("Błąd: ") + ExceptionMessage(e));
            }
            // A server that refused before it dropped the database (one in use) leaves it as it was.
            if (!before.isEmpty() && Tozsamosc(location, folder, QFileInfo(target).fileName()) == before) {
                UsunTymczasowa(location, folder, temporary);
                throw refused(e);
            }
            throw Exception(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się: baza \"") + target
                            + QStringLiteral("\" nie została odtworzona. Sprawdzona, zdatna do użycia kopia bazy jest w "
                                             "pliku \"")
                            + temporary + QStringLiteral("\".^") + VhBackupServices::Przyczyna(e, folder)
                            + QStringLiteral("Błąd: ") + ExceptionMessage(e));
        }
        UsunTymczasowa(location, folder, temporary);
    }
    // A temporary restore wrote another file than the database these settings are about.
    if (!FTempRestore)
        SettingsAfterwards(location, folder);
}

void TvhRestore::UsunTymczasowa(const TLokalizacjaBazyFile& location, const QString& folder, const QString& temporary)
{
    if (QFile::remove(temporary) || (Widoczny(folder) && !QFileInfo::exists(temporary)))
        return;
    try {
        UsunPrzezSerwer(location, folder, temporary);
    } catch (const std::exception&) {
        // A restore that failed half-way may leave no database the server can open; there is nothing to drop.
    }
}

void TvhRestore::UsunPrzezSerwer(const TLokalizacjaBazyFile& location, const QString& folder, const QString& temporary)
{
    TvhDatabase database;
    Locate(database, location, folder, QFileInfo(temporary).fileName());
    Fb::TFbStatus status;
    Fb::TParamBlock dpb(Firebird::IXpbBuilder::DPB, status);
    dpb.String(isc_dpb_user_name, GetDbUserName().toUtf8());
    dpb.String(isc_dpb_password, GetDbPassword().toUtf8());
    const QByteArray name = QFile::encodeName(database.DatabaseName());
    Firebird::IAttachment* attachment =
        Fb::Master()->getDispatcher()->attachDatabase(&status, name.constData(), dpb.Length(), dpb.Buffer());
    try {
        attachment->dropDatabase(&status);
    } catch (const std::exception&) {
        attachment->release();
        throw;
    }
}

void TvhRestore::RestoreInto(const TLokalizacjaBazyFile& location, const QStringList& files, const QList<int32_t>& pages)
{
    TFbServices services;
    VhBackupServices::Attach(services, location);
    services.SetOnOutputLine([this](const QString& line) {
        if (OnProgress)
            OnProgress(line);
    });
    TFbRestoreOptions options;
    options.Replace = FReplaceOldDatabase;
    options.NoShadow = !FShadowFiles;
    options.DeactivateIndexes = FBezIndeksow;
    // Detached also after a failed restore; the restore's error is then the one reported, not the detach's.
    const TFinally detach([&services] { services.Detach(); });
    // The client sends the backup through the service's connection: the server needs to see no file of the
    // client's.
    TCzytanieKopii kopia(BackupFiles());
    services.RestoreFromClient([&kopia](char* data, qsizetype size) { return kopia.Read(data, size); }, files, pages,
                               FRozmiarStrony, options, FPodajPrzebiegOperacji);
}

void TvhRestore::SetDenyAttachments(const TLokalizacjaBazyFile& location, const QString& database, bool deny)
{
    TFbServices services;
    VhBackupServices::Attach(services, location);
    const TFinally detach([&services] { services.Detach(); });
    if (deny)
        services.ShutdownDenyAttachments(database, 0);
    else
        services.BringOnline(database);
}

void TvhRestore::SettingsAfterwards(const TLokalizacjaBazyFile& location, const QString& folder)
{
    const QString path = VhBackupServices::DatabasePath(folder, FNazwaBazy, location.DatabaseFileExt());
    TFbServices services;
    VhBackupServices::Attach(services, location);
    if (FBringOnLine) {
        try {
            services.BringOnline(path);
        } catch (const std::exception&) {
            // A database that is online already refuses; the connect below tells whether it is usable.
        }
    }
    TvhDatabase database;
    Locate(database, location, folder, FNazwaBazy + location.DatabaseFileExt());
    // Detached also when a setting fails; that error is then the one reported, not the detach's.
    const TFinally detach([&services] { services.Detach(); });
    {
        // Disconnected before the forced writes are set, also when a setting fails; that error is then the one
        // reported.
        const TFinally disconnect([&database] { database.SetConnected(false); });
        database.SetConnected(true);
        database.SetSerwerToDatabasePlatform();
        if (FDeleteBlokady)
            database.DeleteBlokady();
    }
    if (FForcedWrites) {
        try {
            services.SetForcedWrites(path, true);
        } catch (const std::exception& e) {
            BladOk(QStringLiteral("Nie powiodła sie próba ustawiania parametru \"ForcedWrites\". Błąd: ")
                       + ExceptionMessage(e),
                   100);
        }
    }
}
