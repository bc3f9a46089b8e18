/*
 * Wraps the report engine's interfaces in one module that loads, shows, prints and exports a
 * report. Creation builds the pipeline, report, designer and text printout in that order and
 * connects them with callbacks; destruction cuts the callbacks before it frees what they use. Most
 * operations first pass CheckDLL, which shows a message when the engine is absent, while the
 * property accessors go through Engine and quietly give an empty, false or null answer. A load
 * also refreshes the read-only flag that later decides whether the designer may open. Database and
 * transaction are looked up at each engine request, so they can change between runs.
 */
#include "report-server/engine/DM_FormularzCustom.h"

#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/uWydrukTekstowyRB.h"
#include "report-server/procedures/uProcDefRB.h"


// One flag for the whole process, shared by every module object. Preview and Eksport set it from
// the loaded report, so it describes the latest run rather than a particular module.
bool DrukDoPlikTekstowy = false;

namespace {

const QString PrinterDevice = QStringLiteral("Printer");
const QString PdfDevice = QStringLiteral("PDF");
// For these two names only the presence of the variable on the report counts; its value is not
// read here.
const QString VarDrukDoPlikTekstowy = QStringLiteral("DRUK_DO_PLIK_TEKSTOWY");
const QString VarDrukarkaZRaportu = QStringLiteral("DRUKARKA_Z_RAPORTU");

QString NoLibraryMessage()
{
    return QStringLiteral("Brak zewnętrznej biblioteki do obsługi raportów i formularzy (%1)!.")
        .arg(QLatin1String(RBMgr::LibraryFileName));
}

} // namespace

TDMFormularzCustom::TDMFormularzCustom(QObject* AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("DMFormularzCustom"));
    DataModuleCreate();
}

TDMFormularzCustom::~TDMFormularzCustom() { DataModuleDestroy(); }

// If the pipeline or the report cannot be created, the function stops at once and the members
// after it stay null. A missing designer also sets FNoDLL, but the rest is still built because the
// report exists by then.
void TDMFormularzCustom::DataModuleCreate()
{
    ppDBPDane = TvhIntf<iTppDBPipeline>::Attach(RBMgr::CreateDBPipeline(this));
    if (!ppDBPDane) {
        FNoDLL = true;
        return;
    }
    ppDBPDane->SetUserName(QStringLiteral("Dane"));
    ppDBPDane->SetName(QStringLiteral("ppDBPDane"));
    ppDBPDane->SetVisible(false);

    // Created before the report, whose start and stop callbacks hold a plain pointer to it.
    FProcDefRB = std::make_unique<TProcDefRB>();

    FvhReport = TvhIntf<iTvhReport>::Attach(RBMgr::CreateVhReport(this));
    if (!FvhReport) {
        FNoDLL = true;
        return;
    }
    // Paired with RB_FIX_UndoRedirect at the end of DataModuleDestroy.
    RBMgr::RB_FIX_Redirect();
    FvhReport->SetShowPagePanel(KonfigShowPanelStron());
    FvhReport->AttachDataPipeline(ppDBPDane.Get());
    ppDBPDane->SetVisible(false);
    // The callbacks copy this raw pointer, so they must be removed before FProcDefRB is reset.
    TProcDefRB* procDefRB = FProcDefRB.get();
    FvhReport->SetOnStart([procDefRB] { procDefRB->StartProcDefRB(); });
    FvhReport->SetOnStop([procDefRB] { procDefRB->StopProcDefRB(); });
    FvhReport->SetVersion(Global::StrToInt0(Global::GetFileVersionInfoParam(QStringLiteral("VerBF"))));
    // The engine never reaches the program's databases itself: it asks at every use.
    FvhReport->SetDatabaseProvider([this](TFbDatabase*& database, TFbTransaction*& transaction) {
        // A transaction given to SetTransactionReport wins over the global one. Both are read when
        // the engine asks, so a later change takes effect at the next request.
        database = GlobalFirmaDatabase;
        transaction = FDefaultTransaction ? FDefaultTransaction : GlobalFirmaTransaction;
    });
    FvhReport->SetUTF8DatabaseProvider([](TFbDatabase*& database, TFbTransaction*& transaction) {
        // Both outputs start as null and stay so when there is no connection manager or it cannot
        // connect, so the engine never gets half a pair.
        database = nullptr;
        transaction = nullptr;
        if (zg_UTF8ConnectionManager && zg_UTF8ConnectionManager->Connect()) {
            database = zg_UTF8ConnectionManager->Database();
            transaction = zg_UTF8ConnectionManager->Transaction();
        }
    });

    FppDesigner = TvhIntf<iTppDesigner>::Attach(RBMgr::CreateDesigner(this));
    if (!FppDesigner) {
        FNoDLL = true;
    } else {
        FppDesigner->SetAllowSaveToDatabase(true);
        FppDesigner->SetReport(FvhReport.Get());
        FppDesigner->SetAllowSaveToFile(true);
        FppDesigner->SetAllowLoadFromFile(true);
        FppDesigner->SetPreviewZoomMode(2);
        FppDesigner->SetDataSessionName(QStringLiteral("FIBSession"));
        FppDesigner->SetDataDictionary(nullptr);
        FppDesigner->SetCaption(QStringLiteral("Formularz definiowany"));
        FppDesigner->SetOnClose([this] { DesignerClosed(); });
        // On the report server the profile folder is empty. The test also keeps
        // DesignerIniFileName from creating a user folder there.
        if (!UserProfileFolder.isEmpty())
            FppDesigner->SetIniFileName(DesignerIniFileName());
    }

    // Possible only now, because the handle comes from the finished report.
    ppDBPDane->SetReportHandle(FvhReport->PipelineHandle());
    ppDBPDane->SetVisible(false);

    // The text printout works on the same report object, which is why it is the first to be
    // released.
    FWydrukTekstowyRB = std::make_unique<TWydrukTekstowyRB>(FvhReport);
    DesignerIsReadOnly = false;
    FCanShowWindows = true;
    FPrintToPDFOnly = false;
}

// Takes the module apart in dependency order: the text printout, then the callbacks, then the
// procedure tables they used, and last the designer, report and pipeline. The null tests are
// needed because creation may have stopped early.
void TDMFormularzCustom::DataModuleDestroy()
{
    FDefaultTransaction = nullptr;
    FWydrukTekstowyRB.reset();
    // Whoever still holds the engine's objects must not call back into this module.
    if (FvhReport) {
        FvhReport->SetOnStart(TvhNotifyEvent());
        FvhReport->SetOnStop(TvhNotifyEvent());
        FvhReport->SetDatabaseProvider(TvhDatabaseProvider());
        FvhReport->SetUTF8DatabaseProvider(TvhDatabaseProvider());
    }
    // The close callback captures this module, so it must go as well.
    if (FppDesigner)
        FppDesigner->SetOnClose(TvhNotifyEvent());
    // Only now can no start or stop callback reach the procedure tables.
    FProcDefRB.reset();
    FppDesigner.Reset();
    FvhReport.Reset();
    ppDBPDane.Reset();
    RBMgr::RB_FIX_UndoRedirect();
}

// The user id is padded with zeros to seven digits: 42 gives the folder U0000042. The folder is
// created as a side effect, so the engine can write the file there.
QString TDMFormularzCustom::DesignerIniFileName() const
{
    const QString userFolder = QStringLiteral("U%1").arg(zg_UserId, 7, 10, QChar(u'0'));
    const QString folder = Global::JoinPath(UserProfileFolder, userFolder);
    Global::ForceDirectory(folder);
    return Global::JoinPath(folder, QStringLiteral("RBuilder.ini"));
}

// The designer calls this when it closes, and from then on the UTF-8 connection may be dropped by
// force again. Programs without that connection have no manager, hence the test.
void TDMFormularzCustom::DesignerClosed()
{
    if (zg_UTF8ConnectionManager)
        zg_UTF8ConnectionManager->SetCanForceDisconnect(true);
}

// Even an existing report is hidden while FNoDLL is set, so SetNoDLL(true) switches a working
// module to no-library mode.
iTvhReport* TDMFormularzCustom::Engine() const { return FNoDLL ? nullptr : FvhReport.Get(); }

// Shows the message again on every failed call, so the quiet accessors use Engine instead.
bool TDMFormularzCustom::CheckDLL() const
{
    if (Engine())
        return true;
    Inf(NoLibraryMessage(), 100);
    return false;
}

// Fetches the settings object anew on each call. The result is null without the engine, so callers
// must test it.
TvhIntf<iTppPrinterSetup> TDMFormularzCustom::PrinterSetup() const
{
    iTppPrinterSetup* setup = nullptr;
    if (iTvhReport* report = Engine())
        report->GetPrinterSetup(setup);
    return TvhIntf<iTppPrinterSetup>::Attach(setup);
}

void TDMFormularzCustom::OpenReport()
{
    if (!CheckDLL())
        return;
    // The flag follows the protection of the last loaded report, but it is public and a caller may
    // also set it.
    if (DesignerIsReadOnly) {
        Inf(QStringLiteral("Formularz jest zabezpieczony przed poprawą."), 100);
        return;
    }
    if (FppDesigner)
        FppDesigner->ShowDesigner();
}

bool TDMFormularzCustom::Preview()
{
    if (!CheckDLL())
        return false;
    // Set before the preview starts, because report scripts can read the flag while the report
    // runs.
    DrukDoPlikTekstowy = FvhReport->IsVarOnReport(VarDrukDoPlikTekstowy);
    return FvhReport->Preview();
}

bool TDMFormularzCustom::Print(bool aShowPrintDialog)
{
    if (!CheckDLL())
        return false;
    // In PDF-only mode the printer and the dialog argument are ignored, and the output goes to the
    // file name set earlier.
    if (FPrintToPDFOnly)
        return PrintPDF(TextFileName());
    DrukDoPlikTekstowy = false;
    // A report that chooses its own printer leaves the configuration's printer alone.
    const bool drukarkaZRaportu = FvhReport->IsVarOnReport(VarDrukarkaZRaportu);
    QString printer;
    // The engine's current printer is replaced only if the configuration supplies a name.
    if (!drukarkaZRaportu && KonfigPrinterName(printer))
        SetPrinterName(printer);
    const bool result = FvhReport->PrintToDevice(PrinterDevice, aShowPrintDialog);
    // Read after printing, so a printer picked in the dialog is the one stored. A failed print, or
    // a report with its own printer, leaves the configuration as it was.
    if (result && !drukarkaZRaportu)
        SetKonfigPrinterName(PrinterName());
    return result;
}

// Prints without a dialog on the given printer for this one job. The previous printer is put back
// whether or not the print succeeds, and the configuration is not touched.
bool TDMFormularzCustom::Print(const QString& aPrinterName)
{
    if (!CheckDLL())
        return false;
    if (FPrintToPDFOnly)
        return PrintPDF(TextFileName());
    const QString remembered = PrinterName();
    SetPrinterName(aPrinterName);
    const bool result = FvhReport->PrintToDevice(PrinterDevice, false);
    SetPrinterName(remembered);
    return result;
}

// The path is stored first, as both the text and the default file name, because the PDF device
// takes no path argument.
bool TDMFormularzCustom::PrintPDF(const QString& AFilePath)
{
    if (!CheckDLL())
        return false;
    SetTextFileName(AFilePath);
    SetPrinterName(PdfDevice);
    return FvhReport->PrintToDevice(PdfDevice, false);
}

bool TDMFormularzCustom::PrintTXT(bool aShowPrintDialog)
{
    if (!CheckDLL())
        return false;
    const bool drukarkaZRaportu = FvhReport->IsVarOnReport(VarDrukarkaZRaportu);
    // The printout class must know before it starts whether the report chooses its own printer;
    // the same answer decides below whether the configuration is updated.
    FWydrukTekstowyRB->SetDrukNaDrukarkaZRaportu(drukarkaZRaportu);
    const bool result = FWydrukTekstowyRB->DrukujTXT(aShowPrintDialog);
    DrukDoPlikTekstowy = true;
    if (result && !drukarkaZRaportu)
        SetKonfigPrinterName(PrinterName());
    return result;
}

// Prepares the device, dialogs and file name, then lets the engine print. True means that the
// export was run, not that a file was written; the file list tells that.
bool TDMFormularzCustom::Eksport(TExportType aDeviceType, const QString& aFileExportName, bool aShowSetupDialog,
                                 QStringList* aListExportFiles, TSupportExport aSupportExport)
{
    if (!CheckDLL())
        return false;
    if (aSupportExport != seRB)
        return false;
    DrukDoPlikTekstowy = FvhReport->IsVarOnReport(VarDrukDoPlikTekstowy);
    QString deviceName;
    TExportTypeDeviceName(aDeviceType, deviceName);
    FvhReport->SetDeviceType(deviceName);
    // The report keeps these switches between runs, so each export sets them anew; otherwise one
    // silent export would also silence the next.
    SetShowAutoMemoDlg(true);
    SetShowAutoSearchDialog(true);
    FvhReport->SetShowCancelDialog(true);
    FvhReport->SetShowPrintDialog(true);
    FvhReport->SetShowPrintDialog(aShowSetupDialog);
    FvhReport->SetTextFileName(aFileExportName);
    // Must come after the settings above: a module that may not show windows overrides even
    // aShowSetupDialog = true. Unattended runs depend on this, as a dialog would wait for an
    // answer.
    if (!FCanShowWindows) {
        SetShowAutoMemoDlg(false);
        SetShowAutoSearchDialog(false);
        FvhReport->SetShowCancelDialog(false);
        FvhReport->SetShowPrintDialog(false);
    }
    FvhReport->Print();
    if (aListExportFiles) {
        // The engine fills a separate list, so the names the caller has already collected are
        // kept.
        QStringList written;
        FvhReport->GetOutputFiles(written);
        aListExportFiles->append(written);
    }
    return true;
}

bool TDMFormularzCustom::LoadFromDataBase(const QString& aName)
{
    if (!CheckDLL())
        return false;
    const bool result = FvhReport->LoadFromDataBase(aName);
    // Read after the load, because protection belongs to the definition now in the report.
    DesignerIsReadOnly = FvhReport->IsProtected();
    return result;
}

bool TDMFormularzCustom::LoadFromFile(const QString& aFileName)
{
    if (!CheckDLL())
        return false;
    const bool result = FvhReport->LoadFromFile(aFileName);
    DesignerIsReadOnly = FvhReport->IsProtected();
    return result;
}

bool TDMFormularzCustom::SaveToDataBase(const QString& aName)
{
    return CheckDLL() && FvhReport->SaveToDataBase(aName);
}

bool TDMFormularzCustom::SaveToFile(const QString& aFileName) { return CheckDLL() && FvhReport->SaveToFile(aFileName); }

// Uses Engine, so without the library it answers false and shows no message.
bool TDMFormularzCustom::New()
{
    iTvhReport* report = Engine();
    return report && report->New();
}

void TDMFormularzCustom::ClearComponentValue()
{
    if (CheckDLL())
        FvhReport->ClearComponentValue();
}

void TDMFormularzCustom::SetComponentValue(const QString& aTypComponent, const QString& aValue)
{
    if (CheckDLL())
        FvhReport->SetComponentValue(aTypComponent, aValue);
}

bool TDMFormularzCustom::IsVarOnReport(const QString& aValue) { return CheckDLL() && FvhReport->IsVarOnReport(aValue); }

bool TDMFormularzCustom::IsUTF8ConnectionComponentOnReport()
{
    return CheckDLL() && FvhReport->IsUTF8ConnectionComponentOnReport();
}

QString TDMFormularzCustom::DataBaseName() const
{
    QString name;
    // The designer is tested too, because SetNoDLL(false) can clear the flag although the designer
    // was never created.
    if (Engine() && FppDesigner)
        FppDesigner->GetDataBaseName(name);
    return name;
}

void TDMFormularzCustom::SetDataBaseName(const QString& value)
{
    if (Engine() && FppDesigner)
        FppDesigner->SetDataBaseName(value);
}

TDataSet* TDMFormularzCustom::DataSetRaport() const
{
    iTvhReport* report = Engine();
    return report ? report->GetDataSetRaport() : nullptr;
}

void TDMFormularzCustom::SetDataSetRaport(TDataSet* value)
{
    if (iTvhReport* report = Engine())
        report->SetDataSetRaport(value);
}

TDataSet* TDMFormularzCustom::DataSetDane() const
{
    iTvhReport* report = Engine();
    return report ? report->GetDataSetDane() : nullptr;
}

// The Dane pipeline is hidden at creation; giving it a data set shows it, and null hides it again.
// It needs no test of its own, since the report is created only after the pipeline.
void TDMFormularzCustom::SetDataSetDane(TDataSet* value)
{
    if (iTvhReport* report = Engine()) {
        report->SetDataSetDane(value);
        ppDBPDane->SetVisible(value != nullptr);
    }
}

QString TDMFormularzCustom::FilterStr() const
{
    QString filter;
    if (iTvhReport* report = Engine())
        report->GetFilterStr(filter);
    return filter;
}

void TDMFormularzCustom::SetFilterStr(const QString& value)
{
    if (iTvhReport* report = Engine())
        report->SetFilterStr(value);
}

// Without the engine the returned handler is empty, so test it before calling.
TonFilter TDMFormularzCustom::onFilter() const
{
    TonFilter handler;
    if (iTvhReport* report = Engine())
        report->GetOnFilter(handler);
    return handler;
}

void TDMFormularzCustom::SetonFilter(const TonFilter& value)
{
    if (iTvhReport* report = Engine())
        report->SetOnFilter(value);
}

bool TDMFormularzCustom::PrintOneRec() const
{
    iTvhReport* report = Engine();
    return report && report->PrintOneRec();
}

// False can mean either that nothing was printed or that there is no engine; NoDLL tells the two
// apart.
bool TDMFormularzCustom::WasPrint() const
{
    iTvhReport* report = Engine();
    return report && report->WasPrint();
}

bool TDMFormularzCustom::AllowPrint() const
{
    iTvhReport* report = Engine();
    return report && report->GetAllowPrint();
}

void TDMFormularzCustom::SetAllowPrint(bool value)
{
    if (iTvhReport* report = Engine())
        report->SetAllowPrint(value);
}

bool TDMFormularzCustom::AllowPrintPreview() const
{
    iTvhReport* report = Engine();
    return report && report->GetAllowPrintPreview();
}

void TDMFormularzCustom::SetAllowPrintPreview(bool value)
{
    if (iTvhReport* report = Engine())
        report->SetAllowPrintPreview(value);
}

QString TDMFormularzCustom::PrinterName() const
{
    QString name;
    if (const TvhIntf<iTppPrinterSetup> setup = PrinterSetup())
        setup->GetPrinterName(name);
    return name;
}

// Changes the engine's printer settings only; Print(bool) and PrintTXT are what store a printer in
// the configuration.
void TDMFormularzCustom::SetPrinterName(const QString& value)
{
    if (const TvhIntf<iTppPrinterSetup> setup = PrinterSetup())
        setup->SetPrinterName(value);
}

bool TDMFormularzCustom::ShowAutoSearchDialog() const
{
    iTvhReport* report = Engine();
    return report && report->GetShowAutoSearchDialog();
}

void TDMFormularzCustom::SetShowAutoSearchDialog(bool value)
{
    if (iTvhReport* report = Engine())
        report->SetShowAutoSearchDialog(value);
}

bool TDMFormularzCustom::ShowAutoMemoDlg() const
{
    iTvhReport* report = Engine();
    return report && report->GetShowAutoMemoDlg();
}

void TDMFormularzCustom::SetShowAutoMemoDlg(bool value)
{
    if (iTvhReport* report = Engine())
        report->SetShowAutoMemoDlg(value);
}

// The module does not own the transaction, so it must stay alive while the report can still ask
// for data. Null or the global transaction changes FTransactionReport alone and leaves
// FDefaultTransaction as it was.
void TDMFormularzCustom::SetTransactionReport(TvhTransaction* value)
{
    FTransactionReport = value;
    if (value && value != GlobalFirmaTransaction)
        FDefaultTransaction = value;
}

bool TDMFormularzCustom::AutoFilterStr() const
{
    iTvhReport* report = Engine();
    return report && report->GetAutoFilterStr();
}

void TDMFormularzCustom::SetAutoFilterStr(bool value)
{
    if (iTvhReport* report = Engine())
        report->SetAutoFilterStr(value);
}

QString TDMFormularzCustom::TextFileName() const
{
    QString name;
    if (iTvhReport* report = Engine())
        report->GetTextFileName(name);
    return name;
}

// Keeps the two names equal. Eksport bypasses this method and sets the text file name alone.
void TDMFormularzCustom::SetTextFileName(const QString& value)
{
    if (iTvhReport* report = Engine()) {
        report->SetTextFileName(value);
        report->SetDefaultFileName(value);
    }
}

QString TDMFormularzCustom::AutoAskValues() const
{
    QString names;
    if (iTvhReport* report = Engine())
        report->GetAutoAskValues(names);
    return names;
}

void TDMFormularzCustom::SetAutoAskValues(const QString& value)
{
    if (iTvhReport* report = Engine())
        report->SetAutoAskValues(value);
}
