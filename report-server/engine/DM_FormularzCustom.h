#pragma once

#include "platform/reportengine/vhRBInterfaces.h"
#include "report-server/engine/BiblRF.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TDataSet;
class TProcDefRB;
class TWydrukTekstowyRB;
class TvhTransaction;

// Mail settings a caller keeps with the report module.
struct ReMailSaver {
    QString Host;
    QString UserID;
    QString Password;
    QString FromAddress;
    QString Subject;
    QString ToAddress;
    QString CC;
    QString BCC;
    QString Port;
    QString Autoryzacja;
};

// The text-file printout flag, offered to report scripts as "G_DrukDoPlikTekstowy".
extern bool DrukDoPlikTekstowy;

// The object through which the program runs a report: the engine's report, designer and data pipeline
// wired to each other, to the defined-procedure tables and to the text printout. Without the engine
// library it works in no-library mode: every operation reports the missing library and answers false.
class TDMFormularzCustom : public QObject {
    Q_OBJECT

public:
    explicit TDMFormularzCustom(QObject* AOwner = nullptr);
    ~TDMFormularzCustom() override;

    // Opens the designer on the report.
    virtual void OpenReport();
    virtual bool Preview();
    // Writes the report to aFileExportName with the device of aDeviceType; only seRB does anything.
    // aListExportFiles (may be null) receives the files the engine reports having written, appended.
    virtual bool Eksport(TExportType aDeviceType, const QString& aFileExportName, bool aShowSetupDialog,
                         QStringList* aListExportFiles, TSupportExport aSupportExport);

    bool Print(bool aShowPrintDialog);
    bool Print(const QString& aPrinterName);
    bool PrintPDF(const QString& AFilePath);
    bool PrintTXT(bool aShowPrintDialog);
    bool LoadFromDataBase(const QString& aName);
    bool LoadFromFile(const QString& aFileName);
    bool SaveToDataBase(const QString& aName);
    bool SaveToFile(const QString& aFileName);
    bool New();
    void ClearComponentValue();
    void SetComponentValue(const QString& aTypComponent, const QString& aValue);
    bool IsVarOnReport(const QString& aValue);
    bool IsUTF8ConnectionComponentOnReport();

    const TvhIntf<iTvhReport>& Report() const { return FvhReport; }
    QString DataBaseName() const;
    void SetDataBaseName(const QString& value);
    TDataSet* DataSetRaport() const;
    void SetDataSetRaport(TDataSet* value);
    TDataSet* DataSetDane() const;
    void SetDataSetDane(TDataSet* value);
    QString FilterStr() const;
    void SetFilterStr(const QString& value);
    TonFilter onFilter() const;
    void SetonFilter(const TonFilter& value);
    bool PrintOneRec() const;
    bool WasPrint() const;
    bool AllowPrint() const;
    void SetAllowPrint(bool value);
    bool AllowPrintPreview() const;
    void SetAllowPrintPreview(bool value);
    QString PrinterName() const;
    void SetPrinterName(const QString& value);
    bool ShowAutoSearchDialog() const;
    void SetShowAutoSearchDialog(bool value);
    bool ShowAutoMemoDlg() const;
    void SetShowAutoMemoDlg(bool value);
    TvhTransaction* TransactionReport() const { return FTransactionReport; }
    // A transaction other than the global default becomes the one the report's data use on the default
    // database.
    void SetTransactionReport(TvhTransaction* value);
    bool AutoFilterStr() const;
    void SetAutoFilterStr(bool value);
    QString TextFileName() const;
    void SetTextFileName(const QString& value);
    bool PrintToPDFOnly() const { return FPrintToPDFOnly; }
    void SetPrintToPDFOnly(bool value) { FPrintToPDFOnly = value; }
    bool CanShowWindows() const { return FCanShowWindows; }
    void SetCanShowWindows(bool value) { FCanShowWindows = value; }
    QString AutoAskValues() const;
    void SetAutoAskValues(const QString& value);
    bool NoDLL() const { return FNoDLL; }
    void SetNoDLL(bool value) { FNoDLL = value; }

    ReMailSaver eMailSaver;
    bool DesignerIsReadOnly = false;
    TvhIntf<iTppDBPipeline> ppDBPDane;

public Q_SLOTS:
    // Report events the module leaves to the engine.
    void ppReport1BeforeAutoSearchDialogCreate() {}
    void ppReport1BeforePrint() {}
    void ppReport1Cancel() {}
    void ppReport1GetAutoSearchValues() {}

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    // The engine's report, or null in no-library mode (where the accessors stay silent).
    iTvhReport* Engine() const;
    // False after showing the missing-library message.
    bool CheckDLL() const;
    TvhIntf<iTppPrinterSetup> PrinterSetup() const;
    QString DesignerIniFileName() const;
    void DesignerClosed();

    TvhIntf<iTppDesigner> FppDesigner;
    std::unique_ptr<TProcDefRB> FProcDefRB;
    TvhIntf<iTvhReport> FvhReport;
    TvhTransaction* FTransactionReport = nullptr;
    // The transaction the report's data use on the default database; null: the global default.
    TvhTransaction* FDefaultTransaction = nullptr;
    bool FCanShowWindows = true;
    bool FNoDLL = false;
    bool FPrintToPDFOnly = false;
    std::unique_ptr<TWydrukTekstowyRB> FWydrukTekstowyRB;
};
