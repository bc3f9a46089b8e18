#include "archive/backup/vhBackup.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSerwerInfo.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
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
#include <ibase.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace VhBackupServices {

void Attach(TFbServices& services, const TLokalizacjaBazyFile& location)
{
    if (location.RemoteSerwer() && location.ProtocolName() != npTCP)
        throw Exception(QStringLiteral("Kopia i odtwarzanie bazy danych działają tylko przez TCP; protokół %1 "
                                       "(named pipe / SPX) nie jest obsługiwany w tym systemie.")
                            .arg(int(location.ProtocolName())));
    services.SetServerName(ServiceServerName(location.RemoteSerwer(), location.SerwerName()));
    services.SetUserName(GetDbUserName());
    services.SetPassword(GetDbPassword());
    services.Attach();
}

QString DatabasePath(const QString& folder, const QString& nazwaBazy, const QString& ext)
{
    return Global::JoinPath(folder, nazwaBazy + ext);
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
    TFbServices services;
    VhBackupServices::Attach(services, location);
    services.SetOnOutputLine([this](const QString& line) {
        if (OnProgress)
            OnProgress(line);
    });
    // Detached also after a failed backup; the backup's error is then the one reported, not the detach's.
    const TFinally detach([&services] { services.Detach(); });
    services.Backup(VhBackupServices::DatabasePath(location.DatabaseDir(), FNazwaBazy, location.DatabaseFileExt()),
                    BackupFiles(), BackupLengths(), FPodajPrzebiegOperacji);
}

void TvhBackup::SprawdzKatalogArch()
{
    TLokalizacjaBazyFile location(FLocationFile);
    location.Load();
    const QString probe = Global::JoinPath(FKatalogArch, FNazwaBazy + QStringLiteral(".proba_zapisu.gbk"));
    const QString advice =
        location.RemoteSerwer()
            ? QStringLiteral(" Pliki kopii zapisuje serwer bazy danych jako swój użytkownik systemowy: katalog musi "
                             "istnieć na komputerze serwera i być dla tego użytkownika dostępny do zapisu.")
            : QString();
    if (!QFileInfo(FKatalogArch).isDir())
        throw Exception(QStringLiteral("Katalog kopii bazy danych \"") + FKatalogArch + QStringLiteral("\" nie istnieje.")
                        + advice);
    TFbServices services;
    VhBackupServices::Attach(services, location);
    // Detached and the probe removed also after a failed write; its error is then the one reported.
    const TFinally detach([&services, &probe] {
        services.Detach();
        QFile::remove(probe);
    });
    try {
        services.Backup(VhBackupServices::DatabasePath(location.DatabaseDir(), FNazwaBazy, location.DatabaseFileExt()),
                        {probe}, {}, false, true);
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Nie można zapisać kopii bazy danych w katalogu \"") + FKatalogArch
                        + QStringLiteral("\".") + advice + QStringLiteral(" Błąd: ") + ExceptionMessage(e));
    }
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
    // The backup is restored into a new file beside the database first: only a complete restore takes the
    // database's place, a refused or incomplete one leaves it as it was.
    const QString temporary = Global::JoinPath(folder, QStringLiteral(".") + QFileInfo(target).fileName()
                                                           + QStringLiteral(".odtwarzanie_")
                                                           + QString::number(QRandomGenerator::system()->generate(), 36));
    const auto refused = [&target](const std::exception& e) {
        return Exception(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"") + target
                         + QStringLiteral("\" pozostała bez zmian.^Błąd: ") + ExceptionMessage(e));
    };
    try {
        RestoreInto(location, {temporary}, {});
    } catch (const std::exception& e) {
        UsunTymczasowa(location, folder, temporary);
        throw refused(e);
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
            throw refused(Exception(QStringLiteral("Nie można zastąpić bazy nową: ") + TWholeFile::ErrorText(error)
                                    + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error))
                                    + QStringLiteral(")")));
        }
    }
    if (!renamed) {
        // The names of the further files are written inside the first one: a database of several files cannot
        // be renamed into place, nor can a file the client may not rename. The backup has been proved complete
        // above; the files are restored now.
        try {
            UsunPrzezSerwer(location, folder, temporary);
        } catch (const std::exception& e) {
            if (!QFile::remove(temporary))
                throw refused(Exception(QStringLiteral("Nie można usunąć bazy tymczasowej \"") + temporary
                                        + QStringLiteral("\" odtworzonej dla sprawdzenia kopii.^") + ExceptionMessage(e)));
        }
        try {
            RestoreInto(location, files, files.size() == 1 ? QList<int32_t>{} : DatabasePageCounts());
        } catch (const std::exception& e) {
            throw Exception(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się.^Błąd: ") + ExceptionMessage(e));
        }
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
    services.Restore(BackupFiles(), files, pages, FRozmiarStrony, options, FPodajPrzebiegOperacji);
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
