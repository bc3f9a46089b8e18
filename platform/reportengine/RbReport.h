/*
 * Keeps together what a program sets on a report and asks back from it: a parsed definition,
 * handlers, dialog and output settings, data sources and replacement texts. The inline setters
 * just store their value and start no work; loading, rendering and output are separate calls.
 * Questions about protection, name, printer and variables are answered from the definition held at
 * that moment, so the answers change when another definition takes its place. Texts given for tags
 * and variables are kept beside the definition under upper-case keys and are not written into it.
 */
#pragma once

#include "platform/reportengine/RbAutoSearch.h"
#include "platform/reportengine/RbCounted.h"
#include "platform/reportengine/RbDefinition.h"
#include "platform/reportengine/RbLayout.h"
#include "platform/reportengine/RbPipeline.h"
#include "platform/reportengine/RbPrinterSetup.h"

#include <QHash>
#include <QPointer>

// The engine's report: one loaded definition, the values the program gives it and its outputs.
class TRbReport final : public TRbCounted<iTvhReport> {
public:
    explicit TRbReport(QObject* owner);

    // The page model of the loaded definition (or of another one, for the designer's preview) over the data.
    RbLayout::TDocument Render();
    RbLayout::TDocument Render(const Rb::TDefinition& definition);
    // The loaded definition laid out page by page into the sink; answers the number of pages.
    int32_t Render(RbLayout::TSink& sink);
    // Answers a reference to the report's own member: it shows later changes such as SetProtected
    // and must not be used after the report is gone.
    const Rb::TDefinition& Definition() const { return FDefinition; }
    bool Loaded() const { return FLoaded; }
    // Applies an editable-field text (RunAutoMemoDlg); answers every editable field afterwards.
    QString ApplyEditableFields(const QString& text, bool keepOthers);

    // Like the other getters with a reference parameter, this overwrites whatever the caller's
    // variable held.
    void GetTextPageCallback(TvhTextPageCallback& callback) override { callback = FTextPageCallback; }
    void SetTextPageCallback(const TvhTextPageCallback& callback) override { FTextPageCallback = callback; }
    void GetOnStart(TvhNotifyEvent& handler) override { handler = FOnStart; }
    void SetOnStart(const TvhNotifyEvent& handler) override { FOnStart = handler; }
    void GetOnStop(TvhNotifyEvent& handler) override { handler = FOnStop; }
    void SetOnStop(const TvhNotifyEvent& handler) override { FOnStop = handler; }
    void GetTitle(QString& title) override { title = FTitle; }
    void SetTitle(const QString& title) override { FTitle = title; }
    void GetDeviceType(QString& deviceName) override { deviceName = FDeviceType; }
    void SetDeviceType(const QString& deviceName) override { FDeviceType = deviceName; }
    bool GetShowPrintDialog() override { return FShowPrintDialog; }
    void SetShowPrintDialog(bool value) override { FShowPrintDialog = value; }
    bool GetShowCancelDialog() override { return FShowCancelDialog; }
    void SetShowCancelDialog(bool value) override { FShowCancelDialog = value; }
    void GetTextFileName(QString& fileName) override { fileName = FTextFileName; }
    void SetTextFileName(const QString& fileName) override { FTextFileName = fileName; }
    bool GetAllowPrint() override { return FAllowPrint; }
    void SetAllowPrint(bool value) override { FAllowPrint = value; }
    bool GetAllowPrintPreview() override { return FAllowPrintPreview; }
    void SetAllowPrintPreview(bool value) override { FAllowPrintPreview = value; }
    bool GetShowPagePanel() override { return FShowPagePanel; }
    void SetShowPagePanel(bool value) override { FShowPagePanel = value; }
    int32_t GetVersion() override { return FVersion; }
    void SetVersion(int32_t version) override { FVersion = version; }
    // There is no setter for this, for PageCount or for GetOutputFiles: the program can read these
    // results but not set them.
    bool WasPrint() override { return FWasPrint; }
    void GetOutputFiles(QStringList& files) override { files = FOutputFiles; }
    bool GetShowAutoMemoDlg() override { return FShowAutoMemoDlg; }
    void SetShowAutoMemoDlg(bool value) override { FShowAutoMemoDlg = value; }
    int32_t PageCount() override { return FPageCount; }
    bool GetShowAutoSearchDialog() override { return FShowAutoSearchDialog; }
    void SetShowAutoSearchDialog(bool value) override { FShowAutoSearchDialog = value; }
    void GetDefaultFileName(QString& fileName) override { fileName = FDefaultFileName; }
    void SetDefaultFileName(const QString& fileName) override { FDefaultFileName = fileName; }
    bool GetAutoFilterStr() override { return FAutoFilterStr; }
    void SetAutoFilterStr(bool value) override { FAutoFilterStr = value; }
    // Protection is part of the definition, not a setting of the report. RbXml::Write saves it as
    // the protected attribute, and putting in another definition brings that definition's own
    // flag.
    bool IsProtected() override { return FDefinition.Protected; }
    void SetProtected(bool value) override { FDefinition.Protected = value; }
    void GetFilterStr(QString& filter) override;
    void SetFilterStr(const QString& filter) override;
    // The pointer is made from a TRbReport, so code that gets it back from void* must cast it to
    // TRbReport* first; a direct cast to a base class could give a wrong address.
    void* PipelineHandle() override { return this; }
    void GetDataPipeline(iTppDBPipeline*& pipeline) override;
    // Empties just the pipeline handle; the data sets given through SetDataSetDane and
    // SetDataSetRaport stay as they are.
    void DetachDataPipeline() override { FPipeline.Reset(); }
    void AttachDataPipeline(iTppDBPipeline* pipeline) override;
    void GetOnFilter(TonFilter& handler) override { handler = FOnFilter; }
    void SetOnFilter(const TonFilter& handler) override { FOnFilter = handler; }
    TDataSet* GetDataSetDane() override { return FDataSetDane; }
    void SetDataSetDane(TDataSet* dataSet) override { FDataSetDane = dataSet; }
    TDataSet* GetDataSetRaport() override { return FDataSetRaport; }
    void SetDataSetRaport(TDataSet* dataSet) override { FDataSetRaport = dataSet; }
    void GetAutoSearchField(int32_t index, iTvhAutoSearchField*& field) override;
    void GetAutoAskValues(QString& names) override { names = FAutoAskValues; }
    void SetAutoAskValues(const QString& names) override { FAutoAskValues = names; }
    // The setup goes out through NewReference, not as the bare pointer in FPrinterSetup. The
    // handle is dereferenced here, so it has to be filled before the first call.
    void GetPrinterSetup(iTppPrinterSetup*& setup) override { setup = FPrinterSetup->NewReference(); }
    bool TextOutputRunning() override { return FTextRunning; }
    int32_t AutoSearchFieldCount() override { return int32_t(FAutoSearch.size()); }
    bool PrintOneRec() override { return FDefinition.PrintOneRecord; }
    bool New() override;
    bool LoadFromDataBase(const QString& name) override;
    bool LoadFromFile(const QString& fileName) override;
    bool SaveToDataBase(const QString& name) override;
    bool SaveToFile(const QString& fileName) override;
    bool Preview() override;
    bool PrintToDevice(const QString& deviceName, bool showPrintDialog) override;
    // The key is upper-cased, so "Adres" and "ADRES" are one entry and the later value replaces
    // the earlier one. Code that looks a tag up has to upper-case it too.
    void SetComponentValue(const QString& tag, const QString& value) override { FTagValues.insert(tag.toUpper(), value); }
    // Forgets the tag values alone; texts set through SetVariableText remain.
    void ClearComponentValue() override { FTagValues.clear(); }
    void GetVariableText(const QString& name, QString& text) override;
    // Asks the definition, not FVariableTexts: a text set for a name the definition lacks does not
    // make this true.
    bool IsVarOnReport(const QString& name) override { return FDefinition.FindVariable(name) != nullptr; }
    bool LoadFromText(const QString& definition) override;
    // Stores the text without asking whether the definition has such a variable, so it can be
    // called before a definition is loaded. Keys follow the same upper-case rule as the tags.
    void SetVariableText(const QString& name, const QString& text) override { FVariableTexts.insert(name.toUpper(), text); }
    bool IsUTF8ConnectionComponentOnReport() override;
    void SetDatabaseProvider(const TvhDatabaseProvider& provider) override { FDatabaseProvider = provider; }
    void SetUTF8DatabaseProvider(const TvhDatabaseProvider& provider) override { FUtf8DatabaseProvider = provider; }
    void SaveToText(QString& definition) override;
    void Print() override;
    // The name written in the definition; FTitle is a separate text that the program sets and
    // SetTitle does not touch this one.
    void GetReportName(QString& name) override { name = FDefinition.Name; }
    QVariant TextPageAnswer(int32_t& width, int32_t& height) override;
    bool GetTextPageSize(int32_t& width, int32_t& height) override;
    bool SendCondition() override;
    void GetPrinterName(QString& printerName) override { printerName = FDefinition.PrinterName; }

private:
    // Takes the definition by value, so a caller that has just parsed one can move it in without a
    // copy.
    void Install(Rb::TDefinition definition);
    void Unload();
    void ApplyFilter(const QString& filter);
    // Works on the definition it is given, which need not be FDefinition: the designer's preview
    // renders another one.
    std::map<QString, RbData::TTable> LoadTables(const Rb::TDefinition& definition);
    RbLayout::TInput Input(const Rb::TDefinition& definition, const std::map<QString, RbData::TTable>& tables) const;
    QString ProgramDataName() const;
    void Database(bool utf8, TFbDatabase*& database, TFbTransaction*& transaction) const;
    QByteArray TemplateFromDataSet(const QString& name, bool& found) const;
    void Output(const QString& deviceName, bool showPrintDialog);
    // The outputs that take the whole document: the text files and the printer.
    void OutputDocument(const QString& deviceName, const QString& fileName, bool showPrintDialog);

    // A QPointer turns null by itself when the object is destroyed, so it has to be tested before
    // use and does not keep the owner alive.
    QPointer<QObject> FOwner;
    Rb::TDefinition FDefinition;
    bool FLoaded = false;
    std::vector<TvhIntf<TRbAutoSearchField>> FAutoSearch;
    TvhIntf<TRbPrinterSetup> FPrinterSetup;
    TvhIntf<iTppDBPipeline> FPipeline;
    QString FFilterStr;
    bool FAutoFilterStr = false;
    QHash<QString, QString> FTagValues;
    QHash<QString, QString> FMemoTexts;
    QHash<QString, QString> FVariableTexts;

    TvhTextPageCallback FTextPageCallback;
    TvhNotifyEvent FOnStart;
    TvhNotifyEvent FOnStop;
    TonFilter FOnFilter;
    TvhDatabaseProvider FDatabaseProvider;
    TvhDatabaseProvider FUtf8DatabaseProvider;
    // Plain pointers without ownership. The class declares no destructor that would free them, so
    // whoever sets a data set keeps it alive for as long as it is set here, or sets null first.
    TDataSet* FDataSetDane = nullptr;
    TDataSet* FDataSetRaport = nullptr;

    QString FTitle;
    QString FDeviceType;
    QString FTextFileName;
    QString FDefaultFileName;
    QString FAutoAskValues;
    bool FShowPrintDialog = false;
    bool FShowCancelDialog = false;
    // Printing, preview and the page panel start allowed, while the dialogs start switched off: a
    // program that sets nothing gets no questions and no limits from these flags.
    bool FAllowPrint = true;
    bool FAllowPrintPreview = true;
    bool FShowPagePanel = true;
    bool FShowAutoMemoDlg = false;
    bool FShowAutoSearchDialog = false;
    bool FWasPrint = false;
    int32_t FVersion = 0;
    int32_t FPageCount = 0;
    QStringList FOutputFiles;
    bool FTextRunning = false;
    int32_t FTextWidth = 0;
    int32_t FTextHeight = 0;
};
