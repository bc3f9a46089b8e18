#pragma once

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/PrintTypes.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/SaveParam.h"

#include <QHash>
#include <QList>
#include <QString>

class TKitOfParams;
class TPrintParamList;

// The ten values of a printout kept per workstation.
struct TPrintStanValues {
    QString PortToPrint;
    TPolishLetters PolishLetters = Latin;
    Global::TColor GreyColor = 0;
    TDBFVersion DBFVersion = dvBDE;
    QString DirectoryName;
    TPrintType PrintTypeToEmail = ptPDFFile;
    TCalcFileSeparator CalcFileSeparator = cfsComma;
    TCalcFileExtention CalcFileExtention = cfeCSV;
    bool JoinFontToPDF = false;
    int32_t TxtCodePrinter = 1;

    static TPrintStanValues From(const TPrintParamList& aParams);
    void To(TPrintParamList& aParams) const;
};

// The twenty-two values of one printout on a workstation.
struct TPrintPrintoutValues {
    bool FooterOnTop = false;
    bool DateAndTimeOnFooter = false;
    bool PrintOriginalCopy = false;
    int32_t PreviewScale = 0;
    int32_t CopyCount = 0;
    TPageOrderType PageOrderType = potNormal;
    TPrinterOrientation Orientation = poPortrait;
    TPrintType PrintType = ptGraphics;
    int32_t TxtPaperSize = 1;
    bool TxtPaperFullHeight = false;
    bool UseFontSize = false;
    int32_t FontSize = 0;
    bool UseFontName = false;
    QString FontName;
    int32_t FontScale = 0;
    int32_t PrintScale = 0;
    QString PrinterName;
    int32_t LPI = 0;
    TPrintLength MarginesDolny;
    TPrintLength MarginesGorny;
    TPrintLength MarginesPrawy;
    TPrintLength MarginesLewy;

    static TPrintPrintoutValues From(const TPrintParamList& aParams);
    // The printer name goes through its setter, which makes that printer current.
    void To(TPrintParamList& aParams) const;
};

// A kit as the stores keep it: its own settings, its name, whether the user sees it and, for a
// predefined kit, its id.
struct TPrintKitRecord {
    bool PrintOriginalCopy = false;
    int32_t CopyCount = 0;
    TPageOrderType PageOrderType = potNormal;
    TPrinterOrientation Orientation = poPortrait;
    TPrintType PrintType = ptGraphics;
    int32_t TxtPaperSize = 1;
    int32_t TxtCodePrinter = 1;
    QString PortToPrint;
    bool TxtPaperFullHeight = false;
    TPolishLetters PolishLetters = Latin;
    int32_t LPI = 0;
    TDBFVersion DBFVersion = dvBDE;
    TCalcFileSeparator CalcFileSeparator = cfsComma;
    TCalcFileExtention CalcFileExtention = cfeCSV;
    TPrintType PrintTypeToEmail = ptPDFFile;
    bool JoinFontToPDF = false;
    bool UseFontSize = false;
    int32_t FontSize = 0;
    bool UseFontName = false;
    QString FontName;
    int32_t FontScale = 0;
    int32_t PrintScale = 0;
    bool DateAndTimeOnFooter = false;
    bool FooterOnTop = false;
    TPrintLength MarginesDolny;
    TPrintLength MarginesGorny;
    TPrintLength MarginesPrawy;
    TPrintLength MarginesLewy;
    QString Name;
    bool UserEnabled = true;
    int32_t NrPredefiniowany = 0;

    // The record of fresh kit settings (the defaults of a new kit).
    static TPrintKitRecord Fresh();
    static TPrintKitRecord From(const TKitOfParams& aKit);
    // The kit's own settings take the record's.
    void ToSettings(TPrintParamList& aParams) const;
};

// A store of settings that cannot be reached: its message is a heading (what could not be done) and the cause, which
// a caller naming the printout tells under its own heading.
class EPrintSettingsError : public Exception {
public:
    EPrintSettingsError(const QString& aHeading, const QString& aCause) : Exception(aHeading + aCause), FCause(aCause) {}
    const QString& Cause() const { return FCause; }

private:
    QString FCause;
};

// What made an operation on the settings fail, told under a heading of the caller's: one sentence after its colon.
QString SettingsFailureCause(const std::exception& aError);
// The message of a save of the printout's settings that failed for the cause (as SettingsFailureCause gives it).
QString SettingsNotSavedText(const TPrintParamList& aSettings, const QString& aCause);

// Keeps printout settings between runs: one storage-neutral sequence of read and write hooks that the
// INI and database savers fill. Every read, write, export and import is one bracket: Begin..., hooks,
// Commit... on success, and End... always.
class TPrintSaver : public IPrintSaver {
    Q_OBJECT
public:
    using IPrintSaver::IPrintSaver;

    void Read(Global::TlistObject* aPrintParamList) override;
    void Write(Global::TlistObject* aPrintParamList) override;
    // Writes the given kits (all of a printout, or one chosen) to the saver's store.
    void EksportKits(TPrintParamList* aPrintParamList, TSaveParamList* aSaveParamList);
    // Reads the kits of the saver's store into the printout.
    void ImportKits(TPrintParamList* aPrintParamList);

protected:
    virtual TKitOfParams* NewKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const QString& aName);
    virtual TKitOfParams* ReadKitOfParams(TPrintParamList* aPrintParamList, int32_t aID, const TPrintKitRecord& aKit);
    virtual bool CanWriteKitOfParams(TKitOfParams* aKit);
    virtual bool BeginWrite(TPrintParamList*) { return true; }
    virtual void WriteGlobalParams(bool DoNazwaPlikDodajNazwaFirma) = 0;
    virtual void WriteStanParams(const TPrintStanValues& aValues) = 0;
    virtual void WritePrintParams(const TPrintPrintoutValues& aValues) = 0;
    virtual void WriteParam(TPrintParam* aPrintParam) = 0;
    virtual void WriteActKitOfParams(int32_t aID) = 0;
    virtual void WriteTxtPaperSize(TTxtPaperSize* aPaperSize) = 0;
    virtual void WriteTxtCodePrinter(TTxtCodePrinter* aCodePrinter) = 0;
    virtual void WriteSaveToRegisterKind(TPrintSaveToRegisterKind aKind) = 0;
    // The id under which the kit's values are stored.
    virtual int32_t WriteKitOfParams(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit) = 0;
    virtual void WriteKitParam(int32_t aKitID, const QString& aKitName, const QString& aValue,
                               TPrintParamWindow aPrintParamOnWindow, bool aCanChange, int32_t aParamNo,
                               TSaveParamState aKitState) = 0;
    virtual void CommitWrite() {}
    virtual void EndWrite() {}
    virtual bool BeginRead(TPrintParamList*) { return true; }
    // Every read hook gets the current values and changes only what the store has.
    virtual void ReadGlobalParams(bool& DoNazwaPlikDodajNazwaFirma) = 0;
    virtual void ReadStanParams(TPrintStanValues& aValues) = 0;
    virtual void ReadPrintParams(TPrintPrintoutValues& aValues) = 0;
    virtual void ReadParams(TPrintParamList* aPrintParamList) = 0;
    virtual void ReadActKitOfParams(int32_t& aID) = 0;
    // Kept only when below 3.
    virtual void ReadSaveToRegisterKind(int32_t& aKind) = 0;
    virtual void ReadTxtPaperSizes(TSaveParamList* aList) = 0;
    virtual void ReadTxtCodePrinters(TSaveParamList* aList) = 0;
    virtual void ReadKitsOfParams(TPrintParamList* aPrintParamList) = 0;
    virtual void ReadKitParams(TKitOfParams* aKit) = 0;
    virtual void CommitRead() {}
    virtual void EndRead() {}

    static void AddReadKitParam(TKitOfParams* aKit, int32_t aParamNo, const QString& aValue,
                                TPrintParamWindow aPrintParamOnWindow, bool aCanChange);
    // Kit-page values stay as they are under a predefined or unknown kit and when they may not change.
    static void ApplyParamValue(TPrintParamList* aPrintParamList, TPrintParam* aPrintParam, const QString& aValue);
    static void ApplyParamValueByNo(TPrintParamList* aPrintParamList, int32_t aParamNo, const QString& aValue);
    static void StoreReadTxtCodePrinter(TSaveParamList* aList, int32_t aID, const QString& aName,
                                        const QString& Init, const QString& NextPage, const QString& ItalicOff,
                                        const QString& ItalicOn, const QString& BoldOff, const QString& BoldOn,
                                        const QString& aLPI, const QString& aCPI);
    static void StoreReadTxtPaperSize(TSaveParamList* aList, int32_t aID, TPrintLength aHeight, TPrintLength aWidth,
                                      const QString& aName);

    // Former id -> the id a new item took in the store during the current write; a store that keeps the
    // ids leaves them empty.
    struct TNewKeys {
        QHash<int32_t, int32_t> Papers;
        QHash<int32_t, int32_t> Codes;
        QHash<int32_t, int32_t> Kits;
    };
    TNewKeys fNewKeys;

private:
    // The items a write handed to the store, settled once it is committed.
    struct TWrittenItems {
        QList<TSaveParam*> Papers;
        QList<TSaveParam*> Codes;
        QList<TSaveParam*> Kits;
    };

    void ReadSequence(TPrintParamList* aPrintParamList);
    TWrittenItems WriteSequence(TPrintParamList* aPrintParamList);
    void ReadKits(TPrintParamList* aPrintParamList);
    QList<TSaveParam*> WriteKits(TSaveParamList* aList);
    // The written items take their new ids and become unchanged; the deleted ones leave the list.
    static void Settle(TPrintParamList* aPrintParamList, TSaveParamList* aList, const QHash<int32_t, int32_t>& aNewKeys,
                       const QList<TSaveParam*>& aWritten);
    static TPrintParamList* Settings(Global::TlistObject* aPrintParamList);
};
