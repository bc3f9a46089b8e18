/*
 * Reads and writes the database location settings, builds the connection text from them and keeps
 * a backup copy of the settings file. Load fills the fields from the INI file, with defaults for
 * what is absent or empty; Save writes the fields back and then records the same location in the
 * registry. The backup methods work on the file itself and leave the fields alone, so after a
 * restore the caller needs Load to see the restored values.
 */
#include "foundation/mail/LokalizacjaBazyFile.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

const QString Section = QStringLiteral("MAIN");
const QString RegistryKey = QStringLiteral("\\Software\\Kelmar");

// A folder beside the executable, joined by exactly one "/".
QString BesideExecutable(const QString& name)
{
    // An executable in the root folder gives "/", which is cut to nothing, so "BAZA" still becomes
    // "/BAZA" with a single slash.
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + name;
}

// A missing file reads as all defaults; one that is there but cannot be read is an error.
void RequireReadable(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
}

} // namespace

// FFilePath is declared before FIniFile and is therefore initialised first; swapping the two
// members would hand TIniFile an unset path.
TLokalizacjaBazyFile::TLokalizacjaBazyFile(const QString& AIniFile)
    : TDatabaseLocationKeys(true),
      FFilePath(AIniFile.isEmpty() ? DefaultFilePath(QCoreApplication::applicationFilePath()) : AIniFile),
      FIniFile(std::make_unique<TIniFile>(FFilePath))
{
}

// Defined here because the header only forward-declares TIniFile, and unique_ptr needs the
// complete type to delete it.
TLokalizacjaBazyFile::~TLokalizacjaBazyFile() = default;

QString TLokalizacjaBazyFile::DefaultFilePath(const QString& executablePath)
{
    // The base name is the file name without its extension; a Linux program usually has none.
    const QFileInfo executable(executablePath);
    // Only the last extension is cut: "a.b.exe" gives "a.b". A program called "kasa.exe" lacks the
    // special prefix and gets "baza.set".
    const QString baseName = executable.completeBaseName();
    const QString name = baseName.toUpper().startsWith(QStringLiteral("TALVORB")) ? baseName + QStringLiteral(".set")
                                                                                   : QStringLiteral("baza.set");
    return executable.dir().filePath(name);
}

QString TLokalizacjaBazyFile::FileName() const
{
    return QFileInfo(FFilePath).fileName();
}

void TLokalizacjaBazyFile::Load()
{
    try {
        ReadLocation(*FIniFile);
    } catch (const std::exception& e) {
        // The system's exceptions carry their message as UTF-8 in what().
        BladOk(QStringLiteral("Błąd czytania ustawień dostępu do bazy danych.\r") + QString::fromUtf8(e.what()), 100);
        // Fields are assigned one by one while reading, so a value that fails midway leaves the
        // earlier ones already replaced; the abort keeps the caller from going on with such a mix.
        Abort();
    }
}

void TLokalizacjaBazyFile::Save()
{
    WriteLocation(*FIniFile);
    RecordLocationInRegistry();
}

void TDatabaseLocationKeys::ReadLocation(const TIniFile& ini)
{
    // Checked before the first assignment, so an unreadable file leaves the fields as they were.
    RequireReadable(ini.FileName());
    FRemoteSerwer = ini.ReadBool(Section, QStringLiteral("REMOTE"), true);
    FSerwerName = ini.ReadString(Section, QStringLiteral("SERWER_NAME"), QStringLiteral("localhost"));
    // The number is not checked against the known protocols; an unknown one is kept, and
    // DatabaseLocationText answers it with an empty text when the database is remote.
    FProtocolName = static_cast<TIBNetProtocol>(ini.ReadInteger(Section, QStringLiteral("PROTOCOL_NAME"), npTCP));
    FDatabaseDir = ini.ReadString(Section, QStringLiteral("DATABASE_DIR"), QString());
    // The default is applied after reading, not passed to ReadString, so that a key present with
    // an empty value gets it too.
    if (FDatabaseDir.isEmpty())
        FDatabaseDir = BesideExecutable(QStringLiteral("BAZA"));
    FSharedDir = ini.ReadString(Section, QStringLiteral("SHARED_DIR"), QString());
    if (FSharedDir.isEmpty())
        FSharedDir = BesideExecutable(QStringLiteral("SHARED"));
    // Must follow the shared folder's own default: with both keys empty, the profile folder
    // becomes the "SHARED" folder beside the executable.
    if (FKeepsProfileDir) {
        FProfileDir = ini.ReadString(Section, QStringLiteral("PROFIL_DIR"), QString());
        if (FProfileDir.isEmpty())
            FProfileDir = FSharedDir;
    }
    FDatabaseFileExt = ini.ReadString(Section, QStringLiteral("DATABASE_FILE_EXT"), QString());
    if (FDatabaseFileExt.isEmpty())
        FDatabaseFileExt = QStringLiteral(".gdb");
}

// Writes the fields as they stand, including defaults filled in by ReadLocation, so loading and
// saving turns an omitted folder into an explicit path that no longer follows the executable.
void TDatabaseLocationKeys::WriteLocation(TIniFile& ini) const
{
    ini.WriteBool(Section, QStringLiteral("REMOTE"), FRemoteSerwer);
    ini.WriteString(Section, QStringLiteral("SERWER_NAME"), FSerwerName);
    ini.WriteInteger(Section, QStringLiteral("PROTOCOL_NAME"), FProtocolName);
    ini.WriteString(Section, QStringLiteral("DATABASE_DIR"), FDatabaseDir);
    ini.WriteString(Section, QStringLiteral("SHARED_DIR"), FSharedDir);
    if (FKeepsProfileDir)
        ini.WriteString(Section, QStringLiteral("PROFIL_DIR"), FProfileDir);
    ini.WriteString(Section, QStringLiteral("DATABASE_FILE_EXT"), FDatabaseFileExt);
}

void TDatabaseLocationKeys::RecordLocationInRegistry() const
{
    // Only an installation that keeps the key wants the location recorded there.
    TRegistry registry;
    if (registry.OpenKey(RegistryKey, false))
        registry.WriteString(QStringLiteral("sciezka_baza"),
                             DatabaseLocationText(FRemoteSerwer, FSerwerName, FProtocolName, FDatabaseDir));
}

QString DatabaseLocationText(bool remote, const QString& serverName, TIBNetProtocol protocol, const QString& path)
{
    if (!remote)
        return path;
    // For server "srv" and path "/db", the three protocols give "srv:/db", "\\srv\/db" and
    // "srv@/db"; the path is not converted.
    switch (protocol) {
    case npTCP:
        return serverName + u':' + path;
    case npNamedPipes:
        return QStringLiteral("\\\\") + serverName + u'\\' + path;
    case npSPX:
        return serverName + u'@' + path;
    }
    return QString();
}

QString TLokalizacjaBazyFile::BackupPath() const
{
    // The copy sits in the same folder as the settings, which lets the restore be a plain rename
    // within one file system.
    return FFilePath + u'~';
}

void TLokalizacjaBazyFile::MakeBackup()
{
    QFile source(FFilePath);
    if (!source.exists()) {
        // Without a settings file there is nothing to copy, and an older backup must go, or a
        // later restore would bring back settings that did not exist at this point.
        QFile::remove(BackupPath());
        return;
    }
    if (const int error = TWholeFile::OpenToRead(source); error != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać pliku \"%1\": %2")
                              .arg(FFilePath, TWholeFile::ErrorText(error, TWholeFile::TUse::Read)));
    // The earlier copy stays until the new one is whole. The copy is as readable as the settings it copies.
    TWholeFile backup(BackupPath(), TWholeFile::TAccess::Usual);
    // Permissions are set before any content is written, so the settings never lie in the new copy
    // under different access rights.
    if (!QFile::setPermissions(QFile::decodeName(backup.WritePath()), source.permissions()))
        backup.Fail(QStringLiteral("nie można nadać mu uprawnień"));
    backup.WriteFrom(source);
    backup.Commit();
}

void TLokalizacjaBazyFile::DeleteBackup()
{
    QFile::remove(BackupPath());
}

// The rename uses up the backup: after a successful restore the "~" file is gone, and a second
// call returns at once. If the rename fails, the current settings stay in use and no error is
// raised.
void TLokalizacjaBazyFile::RestoreFromBackup()
{
    if (!QFile::exists(BackupPath()))
        return;
    // The INI object is released before its file is replaced and created anew afterwards, so the
    // old object cannot carry its state over to the restored file.
    FIniFile.reset();
    // One step replaces the file, so a failing rename never leaves the settings without either copy.
    std::error_code ignored;
    std::filesystem::rename(QFile::encodeName(BackupPath()).toStdString(),
                            QFile::encodeName(FFilePath).toStdString(), ignored);
    FIniFile = std::make_unique<TIniFile>(FFilePath);
}
