#pragma once

#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "print/engine/settings/PrintSaver.h"

#include <QHash>
#include <QList>
#include <QLockFile>

#include <memory>
#include <optional>

// Keeps printout settings in INI files: "UstWydr" in the workstation folder; "UstOnlyWydr", "TxtKody",
// "TxtRozmiary" and one kits file per printout (print id + "_zestawy") in the common folder that all
// workstations share. Each bracket holds a lock on the common folder, so that workstations writing at
// the same time lose no keys; "UstWydr" has a lock of its own beside it in the workstation folder.
// A write gathers its keys in memory and writes each file once at its commit, merged with what the file holds
// then: all files take the new settings, or, when one of them cannot be written (a full disk), none.
class TPrintSaverINI : public TPrintSaver {
    Q_OBJECT
public:
    // Creates both folders when they do not exist (an empty folder is left alone).
    TPrintSaverINI(QObject* aOwner, const QString& aKatalogStan, const QString& aKatalogWspolny);
    ~TPrintSaverINI() override;

    const QString& KatalogStan() const { return fKatalogStan; }
    const QString& KatalogWspolny() const { return fKatalogWspolny; }
    // How long a bracket waits for a lock another holder keeps.
    void SetLockTimeoutMs(int aTimeoutMs) { fLockTimeoutMs = aTimeoutMs; }
    // A failure names the printout whose settings were not saved.
    void Write(Global::TlistObject* aPrintParamList) override;

protected:
    virtual bool OpenFiles(bool aForRead, TPrintParamList* aPrintParamList);
    virtual bool IsExportImport() { return false; }
    // The kits file of the open write.
    TIniFile& Kits() const { return *fKits; }
    // The kits file of the current bracket.
    QString KitsFileName() const;
    // Both folders' locks, the common folder's first; a folder left empty has none, nor, for a read, one the user
    // may not write.
    void TakeLocks(bool aForRead);
    void ReleaseLocks();

    TKitOfParams* NewKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const QString& aName) override;
    bool BeginWrite(TPrintParamList* aPrintParamList) override { return OpenFiles(false, aPrintParamList); }
    void WriteGlobalParams(bool DoNazwaPlikDodajNazwaFirma) override;
    void WriteStanParams(const TPrintStanValues& aValues) override;
    void WritePrintParams(const TPrintPrintoutValues& aValues) override;
    void WriteParam(TPrintParam* aPrintParam) override;
    void WriteActKitOfParams(int32_t aID) override;
    void WriteTxtPaperSize(TTxtPaperSize* aPaperSize) override;
    void WriteTxtCodePrinter(TTxtCodePrinter* aCodePrinter) override;
    void WriteSaveToRegisterKind(TPrintSaveToRegisterKind aKind) override;
    int32_t WriteKitOfParams(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit) override;
    void WriteKitParam(int32_t aKitID, const QString& aKitName, const QString& aValue,
                       TPrintParamWindow aPrintParamOnWindow, bool aCanChange, int32_t aParamNo,
                       TSaveParamState aKitState) override;
    void CommitWrite() override;
    void EndWrite() override { CloseFiles(false); }
    bool BeginRead(TPrintParamList* aPrintParamList) override { return OpenFiles(true, aPrintParamList); }
    void ReadGlobalParams(bool& DoNazwaPlikDodajNazwaFirma) override;
    void ReadStanParams(TPrintStanValues& aValues) override;
    void ReadPrintParams(TPrintPrintoutValues& aValues) override;
    void ReadParams(TPrintParamList* aPrintParamList) override;
    void ReadActKitOfParams(int32_t& aID) override;
    void ReadSaveToRegisterKind(int32_t& aKind) override;
    void ReadTxtPaperSizes(TSaveParamList* aList) override;
    void ReadTxtCodePrinters(TSaveParamList* aList) override;
    void ReadKitsOfParams(TPrintParamList* aPrintParamList) override;
    void ReadKitParams(TKitOfParams* aKit) override;
    void EndRead() override { CloseFiles(true); }

private:
    QList<TIniFile*> Files() const;
    void CloseFiles(bool aForRead);
    std::unique_ptr<QLockFile> LockFolder(const QString& aFolder, const QString& aFileName, const QString& aFolderName,
                                          bool aForRead) const;
    void WriteWholeKit(const QString& aSection, const TPrintKitRecord& aKit);
    // The section a kit was read from, when the kit has since been given another name.
    void ForgetFormerSection(int32_t aID, const QString& aName);

    QString fKatalogStan;
    QString fKatalogWspolny;
    std::unique_ptr<TIniFile> fUstawIni;
    std::unique_ptr<TIniFile> fKodyTxt;
    std::unique_ptr<TIniFile> fWydrukIni;
    std::unique_ptr<TIniFile> fRozmiaryTxt;
    std::unique_ptr<TIniFile> fKits;
    TStringList fSections;
    TStringList fSectionValues;
    int32_t fId_Wydruk = 0;
    // The settings of the current bracket.
    TPrintParamList* fPrintParamList = nullptr;
    QString fSectionWydruk;
    // Kit id -> section, for the kits read from the kits file in the current bracket.
    QHash<int32_t, QString> fListPrzejscKitNagl;
    // Kit id -> the section it was read from or last written to.
    QHash<int32_t, QString> fKitSections;
    // Those of a write not yet committed, as they were when it began.
    std::optional<QHash<int32_t, QString>> fKitSectionsAtOpen;
    int fLockTimeoutMs = 30000;
    std::unique_ptr<QLockFile> fLockWspolny;
    std::unique_ptr<QLockFile> fLockStan;
};

// The INI saver on a folder the user chose, for exporting and importing kits: predefined kits are
// neither exported nor imported, and imported kits are stored by the printout's own saver at its next
// write.
class TPrintSaverINIEkspImp : public TPrintSaverINI {
    Q_OBJECT
public:
    using TPrintSaverINI::TPrintSaverINI;

protected:
    bool OpenFiles(bool aForRead, TPrintParamList* aPrintParamList) override;
    bool IsExportImport() override { return true; }
    TKitOfParams* NewKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const QString& aName) override;
    TKitOfParams* ReadKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const TPrintKitRecord& aKit) override;
    bool CanWriteKitOfParams(TKitOfParams* aKit) override;
};
