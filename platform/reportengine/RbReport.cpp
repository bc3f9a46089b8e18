/*
 * Loads, saves, filters and outputs a report. Every load ends in Install, which replaces the
 * definition and resets what belonged to the former one. An output takes the page from the printer
 * setup, reads the tables in LoadTables and hands both to the layout. PDF, spreadsheet and picture
 * devices receive the pages through a sink, while preview, text files and printer work on a
 * complete document. FPageCount, FOutputFiles and FWasPrint keep the result of the last output.
 */
#include "platform/reportengine/RbReport.h"

#include "platform/data/DataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbDevices.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbPreviewDialog.h"
#include "platform/reportengine/RbTexts.h"
#include "platform/reportengine/RbXml.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>

namespace {

// Resolution of the GIF, PNG, JPEG and BMP outputs.
constexpr double ImageDpi = 96.0;
// The text page size used when neither the program's callback nor the definition gives one.
constexpr int DefaultTextWidth = 120;
constexpr int DefaultTextHeight = 66;

// Calls the start handler, and the stop handler however the output ends.
auto RunGuard(const TvhNotifyEvent& start, const TvhNotifyEvent& stop)
{
    // If the start handler throws, the guard does not exist yet and the stop handler is not
    // called.
    if (start)
        start();
    // The guard refers to the caller's handler without copying it, so that handler must outlive
    // the guard; the callers pass members of the report.
    return TFinally([&stop] {
        if (stop)
            stop();
    });
}

// The two blank tests work without a value; with the other operators a search field without values
// is left out of the query.
bool NeedsValues(TppSearchOperatorType op) { return op != soBlank && op != soNotBlank; }

// On a date field "not between" is the dialog's "the last N days up to a date": the range itself.
TppSearchOperatorType AppliedOperator(const Rb::TAutoSearchDef& search)
{
    return search.Kind == dkDate && search.Operator == soNotBetween ? soBetween : search.Operator;
}

} // namespace

TRbReport::TRbReport(QObject* owner)
    : TRbCounted(IID_iTvhReport), FOwner(owner), FPrinterSetup(new TRbPrinterSetup)
{
}

// Replaces the report as a whole: search fields are rebuilt from the definition, page and printer
// go to the printer setup, and filter text, memo texts, variable texts and the last output's
// results are dropped. Tag values, data sets and handlers set by the program are not touched here.
void TRbReport::Install(Rb::TDefinition definition)
{
    FDefinition = std::move(definition);
    FLoaded = true;
    FAutoSearch.clear();
    for (const auto& field : FDefinition.AutoSearch)
        FAutoSearch.emplace_back(new TRbAutoSearchField(field));
    FPrinterSetup->Page() = FDefinition.Page;
    FPrinterSetup->SetPrinterName(FDefinition.PrinterName);
    FFilterStr.clear();
    FMemoTexts.clear();
    FVariableTexts.clear();
    FPageCount = 0;
    FOutputFiles.clear();
    FWasPrint = false;
}

void TRbReport::Unload()
{
    Install(Rb::TDefinition());
    // Install has just set the flag, so it is cleared afterwards; rendering then refuses to run.
    FLoaded = false;
}

bool TRbReport::New()
{
    // An empty definition still counts as loaded, unlike after Unload, so it can be rendered.
    Install(Rb::TDefinition());
    return true;
}

bool TRbReport::LoadFromText(const QString& definition)
{
    // The text is parsed before Install runs, so an exception from the parser leaves the previous
    // report in place.
    Install(RbXml::Read(definition.toUtf8()));
    return true;
}

void TRbReport::SaveToText(QString& definition)
{
    // Works on a copy, so page changes made through the printer setup get into the text without
    // altering the definition.
    Rb::TDefinition copy = FDefinition;
    copy.Page = FPrinterSetup->Page();
    definition = QString::fromUtf8(RbXml::Write(copy));
}

bool TRbReport::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened leaves no report loaded and gives false; the former report is
    // not kept.
    if (!file.open(QIODevice::ReadOnly)) {
        Unload();
        return false;
    }
    Install(RbXml::Read(file.readAll()));
    return true;
}

bool TRbReport::SaveToFile(const QString& fileName)
{
    QString text;
    SaveToText(text);
    // Not committed, the temporary file is dropped and an earlier file stays as it was.
    TWholeFile file(fileName, TWholeFile::TAccess::Usual);
    file.Write(text.toUtf8());
    file.Commit();
    return true;
}

void TRbReport::Database(bool utf8, TFbDatabase*& database, TFbTransaction*& transaction) const
{
    // Cleared first, so callers can recognise a missing provider by the null pointers.
    database = nullptr;
    transaction = nullptr;
    const auto& provider = utf8 ? FUtf8DatabaseProvider : FDatabaseProvider;
    if (provider)
        provider(database, transaction);
}

// Looks for the template in the program's own report data set. The name column may be called NAZWA
// or RAPORT, tried in that order. Locate moves the data set to the row found. The found flag is
// separate from the result because a row may exist with an empty template.
QByteArray TRbReport::TemplateFromDataSet(const QString& name, bool& found) const
{
    found = false;
    if (!FDataSetRaport || !FDataSetRaport->Active())
        return {};
    TField* templ = FDataSetRaport->FindField(QStringLiteral("TEMPLATE"));
    TField* nameField = FDataSetRaport->FindField(QStringLiteral("NAZWA"));
    if (!nameField)
        nameField = FDataSetRaport->FindField(QStringLiteral("RAPORT"));
    if (!templ || !nameField)
        return {};
    if (!FDataSetRaport->Locate(nameField->FieldName(), name))
        return {};
    found = true;
    return templ->AsString().toUtf8();
}

bool TRbReport::LoadFromDataBase(const QString& name)
{
    bool found = false;
    QByteArray xml = TemplateFromDataSet(name, found);
    // The database is asked only when the program's data set did not have the report, so a program
    // that supplies the data set needs no database provider for it.
    if (!found) {
        TFbDatabase* database = nullptr;
        TFbTransaction* transaction = nullptr;
        Database(false, database, transaction);
        if (!database || !transaction)
            throw EReportError(QStringLiteral("Odczyt raportu \"%1\": program nie przekazał bazy danych.").arg(name));
        // Remembers whether the transaction was already running: only one started here is
        // committed below, so the program's own unfinished work is not committed by a read.
        const bool started = !transaction->Active();
        if (started)
            transaction->StartTransaction();
        TFbStatement statement;
        statement.SetDatabase(database);
        statement.SetTransaction(transaction);
        statement.SetSQL(QStringLiteral("SELECT TEMPLATE FROM RAPORTRB WHERE NAZWA = :NAZWA"));
        statement.ParamByName(QStringLiteral("NAZWA")).SetAsString(name);
        statement.ExecQuery();
        found = !statement.Eof();
        if (found)
            xml = statement.Field(0).AsString().toUtf8();
        statement.Close();
        if (started)
            transaction->Commit();
    }
    // A name found in neither place unloads the report and gives false, just as an unreadable file
    // does.
    if (!found) {
        Unload();
        return false;
    }
    Rb::TDefinition definition = RbXml::Read(xml);
    // The name asked for replaces whatever name the definition text gave.
    definition.Name = name;
    Install(std::move(definition));
    return true;
}

bool TRbReport::SaveToDataBase(const QString& name)
{
    TFbDatabase* database = nullptr;
    TFbTransaction* defaultTransaction = nullptr;
    Database(false, database, defaultTransaction);
    // Only the database is needed here; the provider's transaction is fetched but not used.
    if (!database)
        throw EReportError(QStringLiteral("Zapis raportu \"%1\": program nie przekazał bazy danych.").arg(name));
    // Set before SaveToText, which writes the definition as it stands at that moment.
    FDefinition.Name = name;
    QString text;
    SaveToText(text);

    // A transaction of its own, so that saving never commits the program's work.
    TFbTransaction transaction;
    transaction.SetDefaultDatabase(database);
    transaction.StartTransaction();
    try {
        TFbStatement statement;
        statement.SetDatabase(database);
        statement.SetTransaction(&transaction);
        statement.SetSQL(QStringLiteral("UPDATE RAPORTRB SET TEMPLATE = :TEMPLATE WHERE NAZWA = :NAZWA"));
        statement.ParamByName(QStringLiteral("TEMPLATE")).SetAsString(text);
        statement.ParamByName(QStringLiteral("NAZWA")).SetAsString(name);
        statement.ExecQuery();
        // No row changed means the name is not in the table yet, so the report is inserted.
        // Assigning the new SQL is followed by setting both parameters again for the new
        // statement.
        if (statement.RowsAffected() == 0) {
            statement.SetSQL(QStringLiteral("INSERT INTO RAPORTRB (NAZWA, TEMPLATE) VALUES (:NAZWA, :TEMPLATE)"));
            statement.ParamByName(QStringLiteral("TEMPLATE")).SetAsString(text);
            statement.ParamByName(QStringLiteral("NAZWA")).SetAsString(name);
            statement.ExecQuery();
        }
        transaction.Commit();
    } catch (...) {
        // The rollback is skipped if the transaction has already ended; the original exception
        // then goes on to the caller.
        if (transaction.Active())
            transaction.Rollback();
        throw;
    }
    return true;
}

// Sets the search fields from filter text, one field a line. Fields the text does not name keep
// their settings, and a name that matches no field raises an error with its line number.
void TRbReport::ApplyFilter(const QString& filter)
{
    const auto lines = RbTexts::ParseFilter(filter);
    for (const auto& line : lines) {
        TRbAutoSearchField* target = nullptr;
        for (const auto& field : FAutoSearch) {
            // A name with a dot is compared with the qualified name, one without a dot with the
            // bare field name. If several fields share a bare name, the last of them is taken, as
            // the loop does not stop at the first match.
            const bool qualified = line.Name.contains(u'.');
            const QString name = qualified ? field->QualifiedName() : field->Definition().Field;
            if (name.compare(line.Name, Qt::CaseInsensitive) == 0)
                target = field.Get();
        }
        if (!target)
            throw EReportError(QStringLiteral("Tekst filtra, wiersz %1: nieznane pole wyszukiwania \"%2\".")
                                   .arg(line.Line)
                                   .arg(line.Name));
        auto& definition = target->Definition();
        definition.ShowAll = line.ShowAll;
        // A "show all" line leaves the field's operator and values as they were.
        if (!line.ShowAll) {
            definition.Operator = line.Operator;
            definition.Values = line.Values;
        }
    }
}

void TRbReport::SetFilterStr(const QString& filter)
{
    // Applied before it is stored, so a filter that raises an error does not replace the
    // remembered text.
    ApplyFilter(filter);
    FFilterStr = filter;
}

// Returns either the text last set or, with FAutoFilterStr, a text built from the current state of
// the search fields, which includes changes made to the fields directly.
void TRbReport::GetFilterStr(QString& filter)
{
    if (!FAutoFilterStr) {
        filter = FFilterStr;
        return;
    }
    QStringList lines;
    for (const auto& field : FAutoSearch) {
        const auto& definition = field->Definition();
        // A field that needs a value but has none restricts nothing and is left out.
        if (definition.ShowAll || !definition.Values.isEmpty() || !NeedsValues(definition.Operator))
            lines << RbTexts::FormatFilterLine(field->QualifiedName(), definition.Operator, definition.ShowAll,
                                               definition.Values);
    }
    filter = lines.join(u'\n');
}

void TRbReport::GetDataPipeline(iTppDBPipeline*& pipeline)
{
    pipeline = FPipeline.Get();
    // The caller gets a reference of its own and has to release it.
    if (pipeline)
        pipeline->AddRef();
}

void TRbReport::AttachDataPipeline(iTppDBPipeline* pipeline) { FPipeline = TvhIntf<iTppDBPipeline>(pipeline); }

void TRbReport::GetAutoSearchField(int32_t index, iTvhAutoSearchField*& field)
{
    // An index outside the list gives null instead of an error.
    field = index >= 0 && size_t(index) < FAutoSearch.size() ? FAutoSearch[size_t(index)]->NewReference() : nullptr;
}

// Looks in three places in turn: a text set by the program, the variable's fixed value, and its
// expression. An unknown name gives an empty text.
void TRbReport::GetVariableText(const QString& name, QString& text)
{
    text.clear();
    // The texts are kept under upper-case names, which makes the lookup independent of case.
    const auto set = FVariableTexts.constFind(name.toUpper());
    if (set != FVariableTexts.constEnd()) {
        text = *set;
        return;
    }
    const Rb::TVariable* variable = FDefinition.FindVariable(name);
    if (!variable)
        return;
    if (variable->Expression.isEmpty()) {
        text = variable->Value;
        return;
    }
    // The expression is evaluated without any data tables. The map needs a name of its own because
    // the input keeps only its address.
    const std::map<QString, RbData::TTable> none;
    const RbLayout::TInput input = Input(FDefinition, none);
    RbLayout::TEvalContext context(input);
    text = RbExpr::DisplayText(RbExpr::TExpression(variable->Expression).Evaluate(context));
}

bool TRbReport::IsUTF8ConnectionComponentOnReport()
{
    return std::any_of(FDefinition.DataSets.begin(), FDefinition.DataSets.end(),
                       [](const Rb::TDataSetDef& dataSet) { return dataSet.Connection == u"utf8"; });
}

// Gives the name under which the program's data set joins the report's tables. Empty means it
// takes no part: either no data set was given or its pipeline is not visible. Without a pipeline
// the name is "Dane".
QString TRbReport::ProgramDataName() const
{
    if (!FDataSetDane)
        return {};
    if (!FPipeline)
        return QStringLiteral("Dane");
    // The cast is unchecked, so the attached pipeline must be a TRbPipeline.
    auto* pipeline = static_cast<TRbPipeline*>(FPipeline.Get());
    return pipeline->Visible() ? pipeline->UserName() : QString();
}

RbLayout::TInput TRbReport::Input(const Rb::TDefinition& definition,
                                  const std::map<QString, RbData::TTable>& tables) const
{
    // Holds addresses, not copies: the definition, the tables and this report must live until the
    // layout or evaluation is done.
    RbLayout::TInput input;
    input.Definition = &definition;
    input.Tables = &tables;
    input.TagValues = &FTagValues;
    input.MemoTexts = &FMemoTexts;
    input.VariableTexts = &FVariableTexts;
    return input;
}

// Gathers the report's data: checks the mandatory search fields, tells the program the filter in
// use, then reads the program's data set and the definition's own queries. Tables are kept under
// upper-case names.
std::map<QString, RbData::TTable> TRbReport::LoadTables(const Rb::TDefinition& definition)
{
    // Checked for all fields before any handler or query runs, so a missing value stops the report
    // early. "Show all" and the blank tests satisfy a mandatory field without a value.
    for (const auto& field : FAutoSearch) {
        const auto& search = field->Definition();
        if (search.Mandatory && !search.ShowAll && NeedsValues(search.Operator) && search.Values.isEmpty())
            throw EReportError(QStringLiteral("Brak wartości wymaganego pola wyszukiwania \"%1\".").arg(search.Label));
    }
    if (FOnFilter) {
        for (const auto& field : FAutoSearch) {
            const auto& search = field->Definition();
            // Several values are passed as one text, for example 1 and 5 as "1;5".
            if (!search.ShowAll && !search.Values.isEmpty())
                FOnFilter(search.Table, search.Field, search.Label, search.Mandatory, search.Values.join(u';'));
        }
    }

    std::map<QString, RbData::TTable> tables;
    // Read first, so the program's data wins over a query of the same name, which the loop below
    // then skips.
    const QString programData = ProgramDataName();
    if (!programData.isEmpty())
        tables.emplace(programData.toUpper(), RbData::ReadDataSet(*FDataSetDane));
    for (const auto& dataSet : definition.DataSets) {
        if (tables.count(dataSet.Name.toUpper()))
            continue;
        std::vector<RbData::TSearchCondition> conditions;
        for (const auto& field : FAutoSearch) {
            const auto& search = field->Definition();
            // Only fields that belong to this data set and are not on "show all" become conditions
            // of its query.
            if (search.DataSet.compare(dataSet.Name, Qt::CaseInsensitive) != 0 || search.ShowAll)
                continue;
            if (NeedsValues(search.Operator) && search.Values.isEmpty())
                continue;
            conditions.push_back({search.Table, search.Field, AppliedOperator(search), search.Values, search.Kind});
        }
        TFbDatabase* database = nullptr;
        TFbTransaction* transaction = nullptr;
        Database(dataSet.Connection == u"utf8", database, transaction);
        // The context sees the tables read so far, so the order of data sets in the definition
        // matters: a query can use the results of those before it.
        const RbLayout::TInput input = Input(definition, tables);
        RbLayout::TEvalContext context(input);
        tables.emplace(dataSet.Name.toUpper(), RbData::RunSql(dataSet, conditions, context, database, transaction));
    }
    return tables;
}

// Passes the member itself, which the overload recognises by its address.
RbLayout::TDocument TRbReport::Render() { return Render(FDefinition); }

// Renders into a sink and returns the count that Output keeps as the number of pages.
int32_t TRbReport::Render(RbLayout::TSink& sink)
{
    if (!FLoaded)
        throw EReportError(QStringLiteral("Nie wczytano definicji raportu."));
    Rb::TDefinition effective = FDefinition;
    effective.Page = FPrinterSetup->Page();
    const auto tables = LoadTables(effective);
    return int32_t(RbLayout::Run(Input(effective, tables), sink));
}

RbLayout::TDocument TRbReport::Render(const Rb::TDefinition& definition)
{
    if (!FLoaded)
        throw EReportError(QStringLiteral("Nie wczytano definicji raportu."));
    Rb::TDefinition effective = definition;
    // Only the report's own definition takes its page from the printer setup; a definition passed
    // in from elsewhere keeps its own page.
    if (&definition == &FDefinition)
        effective.Page = FPrinterSetup->Page();
    const auto tables = LoadTables(effective);
    return RbLayout::Run(Input(effective, tables));
}

// Sets the texts of editable memos and returns all of them in text form, with the definition's
// text for those not set. With keepOthers the texts set earlier and not named now stay; without it
// they go back to the definition's.
QString TRbReport::ApplyEditableFields(const QString& text, bool keepOthers)
{
    const auto fields = RbTexts::ParseEditableFields(text);
    const auto memos = FDefinition.EditableMemos();
    for (const auto& field : fields) {
        const QString& name = field.first;
        // All names are checked before anything changes, so an unknown name leaves the earlier
        // texts intact.
        const bool known = std::any_of(memos.begin(), memos.end(), [&name](const Rb::TComponent* memo) {
            return memo->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw EReportError(QStringLiteral("Tekst pól edytowalnych: nieznane pole \"%1\".").arg(name));
    }
    if (!keepOthers)
        FMemoTexts.clear();
    for (const auto& [name, value] : fields)
        FMemoTexts.insert(name.toUpper(), value);
    std::vector<std::pair<QString, QString>> result;
    for (const auto* memo : memos)
        result.emplace_back(memo->Name, FMemoTexts.value(memo->Name.toUpper(), memo->Text));
    return RbTexts::FormatEditableFields(result);
}

bool TRbReport::Preview()
{
    // In server mode no window may open, so the preview is skipped with a warning before any data
    // is read.
    if (RbEngine::ServerMode()) {
        RbEngine::Warn(QStringLiteral("Podgląd raportu \"%1\" pominięty: tryb serwera.").arg(FDefinition.Name));
        return false;
    }
    RbLayout::TDocument document;
    {
        // Lives only in this block: the stop handler runs once rendering is over, before the
        // window opens, and not when the user closes it.
        const auto guard = RunGuard(FOnStart, FOnStop);
        document = Render();
    }
    // Taken before the document is moved into the dialog.
    FPageCount = int32_t(document.Pages.size());
    TRbPreviewDialog dialog(std::move(document), FShowPagePanel, RbEngine::DialogParent(FOwner));
    dialog.setWindowTitle(FTitle.isEmpty() ? FDefinition.Name : FTitle);
    dialog.exec();
    return true;
}

void TRbReport::Print()
{
    Output(FDeviceType, FShowPrintDialog);
}

bool TRbReport::PrintToDevice(const QString& deviceName, bool showPrintDialog)
{
    Output(deviceName, showPrintDialog);
    // False when nothing was printed, as when Print gives false in OutputDocument.
    return FWasPrint;
}

void TRbReport::Output(const QString& deviceName, bool showPrintDialog)
{
    // Cleared first, so an output that fails with an exception does not leave the previous one's
    // results behind.
    FWasPrint = false;
    FPageCount = 0;
    FOutputFiles.clear();
    const bool text = deviceName == u"TextFile" || deviceName == u"ReportTextFile";
    static const QStringList devices = {QStringLiteral("PDF"),      QStringLiteral("XLSData"),
                                        QStringLiteral("GIF"),      QStringLiteral("PNG"),
                                        QStringLiteral("JPEG"),     QStringLiteral("BMP"),
                                        QStringLiteral("TextFile"), QStringLiteral("ReportTextFile"),
                                        QStringLiteral("Printer")};
    // Device and file name are checked before the start handler is called, so a wrong call raises
    // its error without start and stop being signalled.
    if (!devices.contains(deviceName))
        throw EReportError(QStringLiteral("Nieznane urządzenie wydruku \"%1\".").arg(deviceName));
    // The file name set for text output takes precedence for all file devices; the default name is
    // used only if it is empty.
    const QString fileName = FTextFileName.isEmpty() ? FDefaultFileName : FTextFileName;
    if (deviceName != u"Printer" && fileName.isEmpty())
        throw EReportError(QStringLiteral("Brak nazwy pliku dla urządzenia \"%1\".").arg(deviceName));

    const auto guard = RunGuard(FOnStart, FOnStop);
    if (text || deviceName == u"Printer") {
        OutputDocument(deviceName, fileName, showPrintDialog);
        return;
    }
    const Rb::TPageSetup page = FPrinterSetup->Page();
    std::unique_ptr<RbDevices::TDevice> device;
    if (deviceName == u"PDF") {
        device = RbDevices::PdfDevice(page, fileName, FDefinition.Name);
    } else if (deviceName == u"XLSData") {
        device = RbDevices::XlsDevice(fileName);
    } else if (deviceName == u"GIF") {
        device = RbDevices::GifDevice(page, fileName, ImageDpi);
    } else {
        // The device list above leaves only BMP once the other names are ruled out.
        const char* format = deviceName == u"PNG" ? "PNG" : (deviceName == u"JPEG" ? "JPG" : "BMP");
        device = RbDevices::ImageDevice(page, fileName, format, ImageDpi);
    }
    FPageCount = Render(*device);
    // Finish comes after the last page and gives the names of the files written. FWasPrint is set
    // last, so an exception from either step leaves it false.
    FOutputFiles = device->Finish();
    FWasPrint = true;
}

void TRbReport::OutputDocument(const QString& deviceName, const QString& fileName, bool showPrintDialog)
{
    RbLayout::TDocument document = Render();
    FPageCount = int32_t(document.Pages.size());
    // A report without pages counts as done, though no file is written and nothing goes to the
    // printer.
    if (document.Pages.empty()) {
        FWasPrint = true;
        return;
    }
    if (deviceName != u"Printer") {
        FTextRunning = true;
        // Zeroed so that a size from an earlier run cannot pass for an answer; the callback has to
        // deliver its size through TextPageAnswer.
        FTextWidth = 0;
        FTextHeight = 0;
        const QVariant answer = FTextPageCallback ? FTextPageCallback() : QVariant();
        FTextRunning = false;
        int32_t width = FTextWidth, height = FTextHeight;
        // The callback's size counts only if it answered true and both sides are positive.
        // Otherwise the definition's size is used, and failing that 120 x 66.
        if (!RbExpr::IsTrue(answer) || width <= 0 || height <= 0) {
            if (!GetTextPageSize(width, height)) {
                width = DefaultTextWidth;
                height = DefaultTextHeight;
            }
        }
        FOutputFiles = RbDevices::WriteText(document, fileName, width, height, deviceName == u"ReportTextFile");
    } else {
        bool dialog = showPrintDialog;
        // Server mode suppresses only the dialog; the report is still printed.
        if (dialog && RbEngine::ServerMode()) {
            RbEngine::Warn(QStringLiteral("Okno wydruku raportu \"%1\" pominięte: tryb serwera.").arg(FDefinition.Name));
            dialog = false;
        }
        // If Print gives false, FWasPrint stays false, although FPageCount already holds the
        // number of rendered pages.
        if (!RbDevices::Print(document, FPrinterSetup->PrinterName(), dialog, RbEngine::DialogParent(FOwner),
                              FDefinition.Name))
            return;
    }
    FWasPrint = true;
}

// Takes the text page size from the callback. Sides below 1 are raised to 1, also in the caller's
// variables, so OutputDocument accepts the size; the returned true is the answer it tests for.
QVariant TRbReport::TextPageAnswer(int32_t& width, int32_t& height)
{
    width = std::max<int32_t>(width, 1);
    height = std::max<int32_t>(height, 1);
    FTextWidth = width;
    FTextHeight = height;
    return true;
}

bool TRbReport::GetTextPageSize(int32_t& width, int32_t& height)
{
    // Both sides must be set; a definition with only one of them counts as having no size, and the
    // arguments stay unchanged.
    if (FDefinition.TextWidth <= 0 || FDefinition.TextHeight <= 0)
        return false;
    width = FDefinition.TextWidth;
    height = FDefinition.TextHeight;
    return true;
}

bool TRbReport::SendCondition()
{
    // Without a condition the report may be sent, and no data is read to find that out.
    if (FDefinition.SendCondition.trimmed().isEmpty())
        return true;
    // Reads the data as an output does, so the mandatory search fields are checked and the filter
    // handler is called here too.
    const auto tables = LoadTables(FDefinition);
    return RbExpr::IsTrue(RbLayout::EvaluateOverData(Input(FDefinition, tables), FDefinition.SendCondition));
}
