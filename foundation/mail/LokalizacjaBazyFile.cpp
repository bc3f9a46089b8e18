#include "foundation/mail/LokalizacjaBazyFile.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Registry.h"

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
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + name;
}

} // namespace

TLokalizacjaBazyFile::TLokalizacjaBazyFile(const QString& AIniFile)
    : FFilePath(AIniFile.isEmpty() ? DefaultFilePath(QCoreApplication::applicationFilePath()) : AIniFile),
      FIniFile(std::make_unique<TIniFile>(FFilePath))
{
}

TLokalizacjaBazyFile::~TLokalizacjaBazyFile() = default;

QString TLokalizacjaBazyFile::DefaultFilePath(const QString& executablePath)
{
    // The base name is the file name without its extension; a Linux program usually has none.
    const QFileInfo executable(executablePath);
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
        FRemoteSerwer = FIniFile->ReadBool(Section, QStringLiteral("REMOTE"), true);
        FSerwerName = FIniFile->ReadString(Section, QStringLiteral("SERWER_NAME"), QStringLiteral("localhost"));
        FProtocolName =
            static_cast<TIBNetProtocol>(FIniFile->ReadInteger(Section, QStringLiteral("PROTOCOL_NAME"), npTCP));
        FDatabaseDir = FIniFile->ReadString(Section, QStringLiteral("DATABASE_DIR"), QString());
        if (FDatabaseDir.isEmpty())
            FDatabaseDir = BesideExecutable(QStringLiteral("BAZA"));
        FSharedDir = FIniFile->ReadString(Section, QStringLiteral("SHARED_DIR"), QString());
        if (FSharedDir.isEmpty())
            FSharedDir = BesideExecutable(QStringLiteral("SHARED"));
        FProfileDir = FIniFile->ReadString(Section, QStringLiteral("PROFIL_DIR"), QString());
        if (FProfileDir.isEmpty())
            FProfileDir = FSharedDir;
        FDatabaseFileExt = FIniFile->ReadString(Section, QStringLiteral("DATABASE_FILE_EXT"), QString());
        if (FDatabaseFileExt.isEmpty())
            FDatabaseFileExt = QStringLiteral(".gdb");
    } catch (const std::exception& e) {
        // The system's exceptions carry their message as UTF-8 in what().
        BladOk(QStringLiteral("Błąd czytania ustawień dostępu do bazy danych.\r") + QString::fromUtf8(e.what()), 100);
        Abort();
    }
}

void TLokalizacjaBazyFile::Save()
{
    FIniFile->WriteBool(Section, QStringLiteral("REMOTE"), FRemoteSerwer);
    FIniFile->WriteString(Section, QStringLiteral("SERWER_NAME"), FSerwerName);
    FIniFile->WriteInteger(Section, QStringLiteral("PROTOCOL_NAME"), FProtocolName);
    FIniFile->WriteString(Section, QStringLiteral("DATABASE_DIR"), FDatabaseDir);
    FIniFile->WriteString(Section, QStringLiteral("SHARED_DIR"), FSharedDir);
    FIniFile->WriteString(Section, QStringLiteral("PROFIL_DIR"), FProfileDir);
    FIniFile->WriteString(Section, QStringLiteral("DATABASE_FILE_EXT"), FDatabaseFileExt);

    SaveDatabaseLocation(DatabaseLocationText(FRemoteSerwer, FSerwerName, FProtocolName, FDatabaseDir));
}

QString DatabaseLocationText(bool remote, const QString& serverName, TIBNetProtocol protocol, const QString& path)
{
    if (!remote)
        return path;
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

void SaveDatabaseLocation(const QString& location)
{
    // Only an installation that keeps the key wants the location recorded there.
    TRegistry registry;
    if (registry.OpenKey(RegistryKey, false))
        registry.WriteString(QStringLiteral("sciezka_baza"), location);
}

QString TLokalizacjaBazyFile::BackupPath() const
{
    return FFilePath + u'~';
}

void TLokalizacjaBazyFile::MakeBackup()
{
    QFile::remove(BackupPath());
    QFile::copy(FFilePath, BackupPath());
}

void TLokalizacjaBazyFile::DeleteBackup()
{
    QFile::remove(BackupPath());
}

void TLokalizacjaBazyFile::RestoreFromBackup()
{
    if (!QFile::exists(BackupPath()))
        return;
    FIniFile.reset();
    // One step replaces the file, so a failing rename never leaves the settings without either copy.
    std::error_code ignored;
    std::filesystem::rename(QFile::encodeName(BackupPath()).toStdString(),
                            QFile::encodeName(FFilePath).toStdString(), ignored);
    FIniFile = std::make_unique<TIniFile>(FFilePath);
}
