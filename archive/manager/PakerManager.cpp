/*
 * Packs database backup files into archives and unpacks them again, either with the built-in
 * packer or with an external program run as a child process. Pakuj chooses the packer by
 * FRodzajArchiwizacja, and ArchiveName gives both branches their target name. The external branch
 * writes to a temporary name and moves the result over the archive once the packer has succeeded.
 * OdPakuj either takes a list of archives or first works out their names from the database name,
 * then unpacks them one after another. Progress and errors go as text lines through Report, while
 * callers get a bool.
 */
#include "archive/manager/PakerManager.h"

#include "archive/paker/PakVolumes.h"
#include "archive/paker/Paker.h"
#include "archive/runner/CommandRunner.h"
#include "foundation/forms/UnzipInterface.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

// While this is unset, OdPakuj neither asks the user to point to archives nor calls it. When
// called, it receives the archive list by reference and is expected to fill it.
TChoiceOfPackFile ChoiceOfPackFileHook;

namespace {

// The file path of a list entry: the part before the first "=" (a backup's file list can be passed as it is).
QString EntryPath(const QString& entry)
{
    // "/kopie/firma.gbk=2000" gives "/kopie/firma.gbk"; an entry without "=" comes back whole,
    // because indexOf then returns -1.
    const qsizetype eq = entry.indexOf(u'=');
    return eq >= 0 ? entry.left(eq) : entry;
}

QString PackExt(Global::TRodzajArchiwizacja kind) { return kind == Global::raInny ? QStringLiteral(".zip") : QStringLiteral(".vhp"); }

// A name beside the archive that no file has, with the archive's extension, which some packers need.
QString TemporaryName(const QString& archive)
{
    // The name lies in the archive's own folder so that the later rename stays within one file
    // system. For "firma_GBK.zip" it looks like ".~firma_GBK_Ab12Cd.zip", where the six X have
    // been replaced by random characters.
    const QFileInfo info(archive);
    QTemporaryFile file(info.dir().filePath(QStringLiteral(".~") + info.completeBaseName() + QStringLiteral("_XXXXXX.")
                                            + info.suffix()));
    // Opening is what creates the file and settles its unique name. The file is deleted again when
    // the object leaves scope, so the packer finds nothing there.
    if (!file.open())
        return info.dir().filePath(QStringLiteral(".~") + info.fileName());
    // Only the name is kept: a packer adds to an archive it finds instead of writing a new one.
    return file.fileName();
}

// Puts the packed archive in place of the archive; empty when done, otherwise why not.
QString ReplaceWith(const QString& packed, const QString& archive)
{
    // A missing or empty result is refused before the rename, so the earlier archive stays
    // untouched.
    if (!QFileInfo(packed).isFile() || QFileInfo(packed).size() == 0)
        return QStringLiteral("Program pakujący nie utworzył archiwum ") + archive;
    // std::rename replaces an existing target, whereas QFile::rename refuses when the target
    // exists.
    if (std::rename(QFile::encodeName(packed).constData(), QFile::encodeName(archive).constData()) != 0)
    {
        // Saved at once, since building the message below may itself change errno.
        const int error = errno;
        return QStringLiteral("Nie można zapisać archiwum ") + archive + QStringLiteral(": ") + TWholeFile::ErrorText(error);
    }
    return QString();
}

} // namespace

// Returns bare names without the folder, sorted by name. The extension matches in any letter case,
// so "FIRMA.VHP" is found too.
QStringList PackFilesInDir(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja)
{
    const QString ext = PackExt(ARodzajArchiwizacja);
    QStringList names;
    for (const QString& name : QDir(APackFilesDir).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(ext, Qt::CaseInsensitive))
            names << name;
    return names;
}

TPakerManager::TPakerManager() = default;

// Without an output list the lines are dropped, so the other methods can report without checking
// for one.
void TPakerManager::Report(const QString& line)
{
    if (FOutputList)
        *FOutputList << line;
}

// A name given by the caller wins and is returned as it stands, without AZipFileDir. Otherwise the
// name comes from the backup: "firma.gbk" gives "firma_GBK" for one common archive and "firma_gbk"
// for an archive of its own. No archive extension is added here.
QString TPakerManager::ArchiveName(const QString& AZipFileDir, const QStringList& AFiles, int i,
                                   const QString& ANazwaPlikArchive) const
{
    if (!ANazwaPlikArchive.isEmpty())
        return ANazwaPlikArchive;
    const QFileInfo file(EntryPath(AFiles[FJedenPlikArchiwum ? 0 : i]));
    const QString name = FJedenPlikArchiwum ? file.completeBaseName() + QStringLiteral("_GBK")
                                            : file.completeBaseName() + u'_' + file.suffix();
    return QDir(AZipFileDir).filePath(name);
}

// The template is split before the placeholders are filled in. A path with spaces therefore
// remains a single argument and needs no quotes in the template.
QStringList TPakerManager::PackerArguments(const QString& ATemplate, const QString& AArchive, const QString& ASourceName)
{
    QStringList arguments = QProcess::splitCommand(ATemplate);
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("@PLIKARCHIWUM"), AArchive);
        argument.replace(QStringLiteral("@PLIKZRODLO"), ASourceName);
    }
    return arguments;
}

// The list is separated by semicolons and empty parts are skipped, so "a.gbk;;b.gbk" means two
// files.
bool TPakerManager::Pakuj(const QString& AZipFileDir, const QString& ASourceDir, const QString& AFilesToZip,
                          const QString& ANazwaPlikArchive)
{
    return Pakuj(AZipFileDir, ASourceDir, AFilesToZip.split(u';', Qt::SkipEmptyParts), ANazwaPlikArchive);
}

bool TPakerManager::Pakuj(const QString& AZipFileDir, const QString& ASourceDir, const QStringList& AFilesToZip,
                          const QString& ANazwaPlikArchive)
{
    if (AFilesToZip.isEmpty())
        return false;
    Report(QStringLiteral("Archiwizacja plików GBK"));
    const bool result = FRodzajArchiwizacja == Global::raVhp ? PakujVhp(AZipFileDir, AFilesToZip, ANazwaPlikArchive)
                                                     : PakujInny(AZipFileDir, ASourceDir, AFilesToZip, ANazwaPlikArchive);
    Report(QString());
    return result;
}

bool TPakerManager::PakujVhp(const QString& AZipFileDir, const QStringList& AFiles, const QString& ANazwaPlikArchive)
{
    Tpaker paker;
    const auto pack = [&](const QString& fileList, const QString& archive) {
        const bool ok = paker.PakExecuteEx(QStringLiteral("+o+y"), AZipFileDir, fileList, archive);
        Report(fileList + QStringLiteral(" -> ") + paker.PakFile() + (ok ? QStringLiteral(" - OK") : QStringLiteral(" - BŁĄD")));
        return ok;
    };
    // For one common archive the bare file names are joined again with semicolons and packed in a
    // single call; otherwise the packer is called once per file.
    if (FJedenPlikArchiwum) {
        QStringList names;
        for (const QString& entry : AFiles)
            names << QFileInfo(EntryPath(entry)).fileName();
        return pack(names.join(u';'), ArchiveName(AZipFileDir, AFiles, 0, ANazwaPlikArchive));
    }
    bool result = false;
    for (int i = 0; i < AFiles.size(); ++i)
        result = pack(QFileInfo(EntryPath(AFiles[i])).fileName(), ArchiveName(AZipFileDir, AFiles, i, ANazwaPlikArchive));
    return result;
}

bool TPakerManager::PakujInny(const QString& AZipFileDir, const QString& ASourceDir, const QStringList& AFiles,
                              const QString& ANazwaPlikArchive)
{
    if (!QFileInfo(FInnyPakerExePath).isFile()) {
        Report(QStringLiteral("Nie znaleziono pliku :^") + FInnyPakerExePath);
        return false;
    }
    TCommandRunner runner;
    runner.SetBinary(FInnyPakerExePath);
    runner.SetWorkDir(ASourceDir);
    runner.SetStdInOutProcess(true);
    runner.SetOutputcontrol(FOutputList);
    bool result = false;
    QString archive;
    QString temporary;
    for (int i = 0; i < AFiles.size(); ++i) {
        // With one common archive the names are set only for the first file. Later files reuse the
        // same temporary name, so the packer adds them to the archive it has begun.
        const bool first = i == 0 || !FJedenPlikArchiwum;
        if (first) {
            const QString base = ArchiveName(AZipFileDir, AFiles, FJedenPlikArchiwum ? 0 : i, ANazwaPlikArchive);
            // A suffix already present is exchanged for the packer's: with "zip", "kopia.vhp"
            // becomes "kopia.zip", and "firma_GBK" becomes "firma_GBK.zip". FInnyPakerExt must
            // come without its dot.
            const QString suffix = QFileInfo(base).suffix();
            archive = (suffix.isEmpty() ? base : base.left(base.size() - suffix.size() - 1)) + u'.' + FInnyPakerExt;
            temporary = TemporaryName(archive);
        }
        // The bare name is enough because the runner works in ASourceDir.
        const QString source = QFileInfo(EntryPath(AFiles[i])).fileName();
        // A packer that could not be run names its reason instead of an exit code it never gave.
        QString failure;
        try {
            result = runner.Run(PackerArguments(FInnyPakerParams, temporary, source));
        } catch (const std::exception& e) {
            failure = QStringLiteral("Nie można uruchomić programu pakującego ") + FInnyPakerExePath + QStringLiteral(" (")
                      + ExceptionMessage(e) + u')';
            result = false;
        }
        Report(source + QStringLiteral(" -> \"") + archive + u'"' + (result ? QStringLiteral(" - OK") : QStringLiteral(" - BŁĄD")));
        // The first failure ends the loop and removes the unfinished temporary file. Archives
        // already completed for earlier files stay.
        if (!result) {
            QFile::remove(temporary);
            Report(QStringLiteral("     Error Code: ") + QString::number(runner.ExitCode()));
            Report(QStringLiteral("     Error Msg: ") + (failure.isEmpty() ? QStringLiteral("Program pakujący: ") + runner.ExitStatusText() + u'.' : failure));
            break;
        }
        // A common archive is put in place only after its last file; until then the earlier
        // archive remains.
        if (i + 1 < AFiles.size() && FJedenPlikArchiwum)
            continue;
        // A packer may end well and write nothing; an earlier archive is replaced only by a whole new one.
        failure = ReplaceWith(temporary, archive);
        if (!failure.isEmpty()) {
            QFile::remove(temporary);
            Report(QStringLiteral("     Error Msg: ") + failure);
            result = false;
            break;
        }
    }
    return result;
}

bool TPakerManager::Unzip(const QString& AOutDir, const QString& AArchive)
{
    TUnzipInt unzip;
    unzip.SetFileName(AArchive);
    unzip.SetDirectoryName(AOutDir);
    int64_t count = 0;
    Report(QString());
    unzip.SetReportProc([this, &count](int32_t aKod, const TUnzipReport& aRaport) {
        if (aKod != 0)
            return;
        count += aRaport.Size;
        const int64_t percent = aRaport.Size > 0 ? count * 100 / aRaport.Size : 100;
        Report(QStringLiteral("Wypakowuje ") + aRaport.FileName + QStringLiteral("  ") + QString::number(count)
               + QStringLiteral(" z ") + QString::number(aRaport.Size) + QStringLiteral(" bajtów") + QStringLiteral("  (")
               + QString::number(percent) + QStringLiteral("%)"));
    });
    // Negative codes mean failure and are turned into text below; zero and above count as success.
    const int32_t code = unzip.Unzip();
    const bool ok = code >= 0;
    Report(AArchive + (ok ? QStringLiteral(" - OK") : QStringLiteral(" - BŁĄD")));
    if (!ok) {
        QString text;
        TUnzipInt::UnzipErrorText(code, text);
        Report(QStringLiteral("     Error Msg: ") + text);
    }
    return ok;
}

bool TPakerManager::OdPakuj(const QString& AOutDir, const QStringList& AFilesToUnPack)
{
    if (AFilesToUnPack.isEmpty())
        return false;
    Report(QString());
    Report(QStringLiteral("Dearchiwizacja plików archiwum"));
    bool result = false;
    for (const QString& archive : AFilesToUnPack) {
        if (FRodzajArchiwizacja == Global::raVhp) {
            Tpaker paker;
            result = paker.UnPakExecuteEx(QStringLiteral("+o+y-p"), archive, AOutDir, QString());
            Report(archive + (result ? QStringLiteral(" - OK") : QStringLiteral(" - BŁĄD")));
        } else {
            result = Unzip(AOutDir, archive);
        }
    }
    Report(QString());
    return result;
}

// Looks for the archives by the names of the pieces and unpacks them into the folder where they
// lie. For AIloscPlikow of 4 and the base "firma" these are "firma_gbk", "firma_gbk1",
// "firma_gbk2" and "firma_gbkk", each with the extension.
bool TPakerManager::OdPakuj(const QString& AZipFileDir, const QString& ABaza, int AIloscPlikow)
{
    const QString ext = PackExt(FRodzajArchiwizacja);
    QStringList archives;
    for (int i = 0; i < AIloscPlikow; ++i) {
        QString name = ABaza + QStringLiteral("_gbk");
        // The last piece ends in "k" instead of a number. The test i > 0 keeps a single piece as
        // plain "_gbk".
        if (i > 0 && i == AIloscPlikow - 1)
            name += u'k';
        else if (i > 0)
            name += QString::number(i);
        const QString found = PakVolumes::FindFileNoCase(QDir(AZipFileDir).filePath(name + ext));
        if (!found.isEmpty())
            archives << found;
    }
    // The question is asked only when nothing was found and a hook is set. The list is checked
    // again afterwards, because the user may decline or choose nothing.
    if (archives.isEmpty() && ChoiceOfPackFileHook
        && PytanieDomTak(QStringLiteral("Nie znaleziono plików archiwum bazy. Czy chcesz wskazać pliki archiwum?"), 100))
        ChoiceOfPackFileHook(AZipFileDir, FRodzajArchiwizacja, archives);
    if (archives.isEmpty()) {
        InfOk(QStringLiteral("W podanym katalogu nie znaleziono plików archiwum. Dearchiwizacja niemożliwa."));
        return false;
    }
    return OdPakuj(AZipFileDir, archives);
}
