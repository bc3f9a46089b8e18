#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QString>
#include <QStringList>
#include <functional>

// Lets the user tick archive files of a folder; filled by the ui part. False when the user cancels.
using TChoiceOfPackFile = std::function<bool(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja,
                                             QStringList& AListFile)>;
extern TChoiceOfPackFile ChoiceOfPackFileHook;

// The files of a folder matching "*" + the archive extension of the kind: ".zip" for another packer,
// ".vhp" for the system's archiver.
QStringList PackFilesInDir(const QString& APackFilesDir, Global::TRodzajArchiwizacja ARodzajArchiwizacja);

// Packs backup files into archives and unpacks them, with the system's archiver or an external packer
// (its archives are unpacked as ZIP files), writing a short report line by line.
class TPakerManager {
public:
    TPakerManager();

    bool Pakuj(const QString& AZipFileDir, const QString& ASourceDir, const QStringList& AFilesToZip,
               const QString& ANazwaPlikArchive);
    bool Pakuj(const QString& AZipFileDir, const QString& ASourceDir, const QString& AFilesToZip,
               const QString& ANazwaPlikArchive);
    bool OdPakuj(const QString& AOutDir, const QStringList& AFilesToUnPack);
    // Finds the archives of a backup of ABaza in AZipFileDir (ABaza_gbk, ABaza_gbk1 ... ABaza_gbkk) and
    // unpacks them there.
    bool OdPakuj(const QString& AZipFileDir, const QString& ABaza, int AIloscPlikow);

    bool JedenPlikArchiwum() const { return FJedenPlikArchiwum; }
    void SetJedenPlikArchiwum(bool value) { FJedenPlikArchiwum = value; }
    Global::TRodzajArchiwizacja RodzajArchiwizacja() const { return FRodzajArchiwizacja; }
    void SetRodzajArchiwizacja(Global::TRodzajArchiwizacja value) { FRodzajArchiwizacja = value; }
    const QString& InnyPakerExePath() const { return FInnyPakerExePath; }
    void SetInnyPakerExePath(const QString& value) { FInnyPakerExePath = value; }
    const QString& InnyPakerExt() const { return FInnyPakerExt; }
    void SetInnyPakerExt(const QString& value) { FInnyPakerExt = value; }
    const QString& InnyPakerParams() const { return FInnyPakerParams; }
    void SetInnyPakerParams(const QString& value) { FInnyPakerParams = value; }
    // Not owned.
    QStringList* OutputList() const { return FOutputList; }
    void SetOutputList(QStringList* value) { FOutputList = value; }

    // The archive of entry i (without extension), in AZipFileDir.
    QString ArchiveName(const QString& AZipFileDir, const QStringList& AFiles, int i, const QString& ANazwaPlikArchive) const;
    // The packer's arguments: the template split first, then "@PLIKARCHIWUM" and "@PLIKZRODLO" replaced in
    // each argument, so that names with blanks or quotes stay one argument.
    static QStringList PackerArguments(const QString& ATemplate, const QString& AArchive, const QString& ASourceName);

private:
    void Report(const QString& line);
    bool PakujVhp(const QString& AZipFileDir, const QStringList& AFiles, const QString& ANazwaPlikArchive);
    bool PakujInny(const QString& AZipFileDir, const QString& ASourceDir, const QStringList& AFiles,
                   const QString& ANazwaPlikArchive);
    bool Unzip(const QString& AOutDir, const QString& AArchive);

    bool FJedenPlikArchiwum = true;
    Global::TRodzajArchiwizacja FRodzajArchiwizacja = Global::raVhp;
    QString FInnyPakerExePath;
    QString FInnyPakerExt;
    QString FInnyPakerParams;
    QStringList* FOutputList = nullptr;
};
