#pragma once

#include "foundation/system/NazProg.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// Extracts the one named member of an archive into the folder; true when it did. Filled by the program with the
// archive reader; empty means no archive can be read, so there is no distributor data.
using TRozpakujCzlonek = std::function<bool(const QString& AArchive, const QString& AOutputDir, const QString& AMember)>;
extern TRozpakujCzlonek DysDataRozpakuj;

// Reads the distributor file "dysData.dat" beside the program: an archive whose "dysData.res" holds the
// program-name pictures and the distributor lines. The resource file is extracted once per run into a private
// temporary folder.
class TobslugaDysData {
public:
    explicit TobslugaDysData(const QString& AProgramDir = QCoreApplication::applicationDirPath());

    const QString& FileNameDysDataUnCompresed() const { return FFileNameDysDataUnCompresed; }
    const QString& FileNameDysDataCompresed() const { return FFileNameDysDataCompresed; }

    // The archive exists, extracts, and its picture "NP_LUMERAKQOR" loads.
    bool JestDysData();
    // Any failure leaves the picture as it was.
    void LoadBitmapNazProg(QImage& IM, const QString& ResName);
    // Lines 0 to 8 of string block 1; ASL is untouched without the resource file, and keeps the lines read
    // before a failure.
    void LoadDaneDystrybutora(QStringList& ASL);

private:
    bool RozpakujDysData();
    bool SprawdzObrazNazProg();
    bool WczytajBitmapeDysData(QImage& AImage, const QString& AResName) const;

    QString FFileNameDysDataUnCompresed;
    QString FFileNameDysDataCompresed;
    bool FDysDataExtracted = false;
};

// The program's holder of the distributor lines, kept once read.
class TNazProg : public INazProg {
public:
    explicit TNazProg(const QString& AProgramDir = QCoreApplication::applicationDirPath());

    bool JestDysData() override;
    QString DaneDystrybutora(int32_t ADaneDystrybNr) override;
    // "res" + word and "NP_" + word name the same picture "NP_" + word: from the distributor data when it is
    // valid, else from the program's own pictures (a missing one raises Exception).
    void LoadBitmapNazProg(QImage& IM, const QString& ResName) override;

private:
    QString FProgramDir;
    bool FDaneLoaded = false;
    QStringList FSL;
};
