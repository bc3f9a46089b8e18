#pragma once

// The contract between the programs and the report engine library libvhRBcore.so: the counted
// interfaces with their method positions, the identifiers, the twelve exports and the types they share.
// Both sides are built with the same compiler and Qt, so Qt types cross the boundary as they are.
// Method order is the contract: never insert, remove or reorder a method of an interface.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <iterator>
#include <functional>
#include <utility>

class TDataSet;
class TFbDatabase;
class TFbTransaction;

// The counted base: positions 0 to 2. Objects are freed by their last Release, never deleted
// through an interface, hence no virtual destructor (it would take vtable positions).
class IVhUnknown {
public:
    // Answers true and hands out a counted reference when the object implements the interface.
    virtual bool QueryInterface(const QUuid& iid, void** result) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IVhUnknown() = default;
};

// A counted reference to an engine object; releasing the last reference frees the object.
template <class T>
class TvhIntf {
public:
    TvhIntf() = default;
    TvhIntf(std::nullptr_t) {}
    // Takes a further reference.
    explicit TvhIntf(T* object) : FObject(object)
    {
        if (FObject)
            FObject->AddRef();
    }
    TvhIntf(const TvhIntf& other) : TvhIntf(other.FObject) {}
    TvhIntf(TvhIntf&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
    ~TvhIntf() { Reset(); }
    TvhIntf& operator=(const TvhIntf& other)
    {
        TvhIntf copy(other);
        std::swap(FObject, copy.FObject);
        return *this;
    }
    TvhIntf& operator=(TvhIntf&& other) noexcept
    {
        TvhIntf moved(std::move(other));
        std::swap(FObject, moved.FObject);
        return *this;
    }
    // Adopts a reference the caller already holds (what the exports and the out arguments hand over).
    static TvhIntf Attach(T* object)
    {
        TvhIntf result;
        result.FObject = object;
        return result;
    }
    void Reset()
    {
        if (FObject)
            std::exchange(FObject, nullptr)->Release();
    }
    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    bool operator==(const TvhIntf& other) const { return FObject == other.FObject; }

private:
    T* FObject = nullptr;
};

// Identifiers of the interfaces.
inline constexpr QUuid IID_IVhUnknown{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr QUuid IID_iTvhReport{0x3A822944, 0xE439, 0x4CCC, 0x80, 0x61, 0xDB, 0xE9, 0x54, 0xEE, 0x39, 0x13};
inline constexpr QUuid IID_iTppDesigner{0x6BCB01C2, 0x73C6, 0x4806, 0xBB, 0x50, 0x25, 0x47, 0x38, 0xCF, 0x7D, 0x51};
inline constexpr QUuid IID_iTppDBPipeline{0x595720A2, 0x029A, 0x460C, 0x9B, 0x3E, 0x69, 0x26, 0xB2, 0x69, 0x00, 0x1A};
inline constexpr QUuid IID_iTppPrinterSetup{0x0FD977B9, 0x2CCF, 0x4F1B, 0x9E, 0x48, 0xBB, 0xEC, 0x31, 0xD4, 0x5C, 0x54};
inline constexpr QUuid IID_iTvhAutosearchGroups{0x3A6313D2, 0x532C, 0x406F, 0xB2, 0x57, 0xFE, 0x2E, 0x0B, 0x6D, 0xCD, 0x92};
inline constexpr QUuid IID_iTvhAutoSearchGroup{0xF6817284, 0xDEF2, 0x4D33, 0x82, 0x07, 0xE9, 0x6B, 0xFE, 0xC1, 0x78, 0xB1};
inline constexpr QUuid IID_iTvhAutoSearchField{0x6D35A26E, 0x94F1, 0x458C, 0x81, 0x2B, 0x4B, 0x69, 0x04, 0x2D, 0x9B, 0x52};

// Of a fixed width: a code from a stored definition or another module may be one this list does not name.
enum TppSearchOperatorType : int32_t {
    soEqual,
    soNotEqual,
    soLessThan,
    soLessThanOrEqualTo,
    soGreaterThan,
    soGreaterThanOrEqualTo,
    soLike,
    soNotLike,
    soBetween,
    soNotBetween,
    soInList,
    soNotInList,
    soBlank,
    soNotBlank,
};

// The kind of data an auto-search field filters; date fields get date frames and date-typed values.
enum TvhAutoSearchDataKind : int32_t { dkText = 0, dkInteger = 1, dkNumber = 2, dkDate = 3 };


enum TppDataType {
    dtBoolean,
    dtDate,
    dtTime,
    dtDateTime,
    dtInteger,
    dtSingle,
    dtDouble,
    dtExtended,
    dtCurrency,
    dtChar,
    dtString,
    dtLargeInt,
    dtVariant,
    dtLongint,
    dtBLOB,
    dtMemo,
    dtGraphic,
    dtNotKnown,
    dtGUID,
};

enum TppDatabaseType {
    dtAdvantage,
    dtInterBase,
    dtMSAccess,
    dtMSSQLServer,
    dtSybaseASE,
    dtSybaseASA,
    dtOracle,
    dtParadox,
    dtElevateDB,
    dtDBISAM,
    dtFlashFiler,
    dtMySQL,
    dtApollo,
    dtPostgreSQL,
    dtNexusDB,
    dtFirebird,
    dtInformix,
    dtOther,
};

enum TppSQLType { sqBDELocal, sqSQL1, sqSQL2 };

enum TppCollationType { ctANSI, ctASCII, ctBinary, ctVariant };

// The kinds of output; TExportTypeDeviceName gives the device name the report takes at position 12.
enum TExportType {
    etPrint,
    etPDF,
    etHTML,
    etXHTML,
    etRTF,
    etExcel,
    etGIF,
    etJPEG,
    etBMP,
    etEMF,
    etWMF,
    etTXT,
    etLOTUS,
    etQuatroPro,
    etPDF_RB,
    etXLSReport,
    etPNG,
    etTIFF,
    etDOC,
    etTXTFormat,
};

// Which exporter an export request names; only seRB is carried out.
enum TSupportExport { seGnostice, sePragnaam, seRB };

// Writes the device name of a kind into deviceName; a kind without a device name leaves it unchanged.
inline void TExportTypeDeviceName(TExportType kind, QString& deviceName)
{
    static const char* const names[] = {
        "Printer", "PDF", nullptr, "XHTML", "RTF", "XLSData", "GIF", "JPEG", "BMP", nullptr,
        "MetaFile", "TextFile", nullptr, nullptr, nullptr, "XLSReport", "PNG", "dtTIFF", "DOC", "ReportTextFile",
    };
    const auto index = static_cast<size_t>(kind);
    if (index < std::size(names) && names[index])
        deviceName = QString::fromLatin1(names[index]);
}

// Events ("a method of an object").
using TvhNotifyEvent = std::function<void()>;
// The text-page callback: asked by the engine before it writes a text form.
using TvhTextPageCallback = std::function<QVariant()>;
using TvhWarningHandler = std::function<void(const QString& text)>;
using TonFilter = std::function<void(const QString& TableName, const QString& FiledName, const QString& DisplayLabel,
                                     bool Mandatory, const QString& Value)>;
// Hands the engine the database and transaction its own SQL data sets and the stored definitions use;
// asked anew at every use, so that a changed default transaction is followed. Null when there is none.
using TvhDatabaseProvider = std::function<void(TFbDatabase*& database, TFbTransaction*& transaction)>;

// The program's functions offered to report expressions. The resolver takes a function's name (a
// zero-terminated UTF-16 text, matched without regard to the case of A to Z) and answers a QVariant
// holding the routine's address as qulonglong, 0 for a name it does not know. Every routine has the
// one signature below, so that the engine calls any routine it is given the same way: the arguments in
// order; the value, a text included, in result; false with an error text when the routine failed.
using TvhScriptFunction = bool (*)(const QVariantList& args, QVariant& result, QString& error);
using TvhResolverProc = QVariant (*)(const char16_t* name);

class iTppPrinterSetup;
class iTppDBPipeline;
class iTvhAutoSearchField;

// A report: one loaded definition, its data and its outputs. Position in the comment.
class iTvhReport : public IVhUnknown {
public:
    virtual void GetTextPageCallback(TvhTextPageCallback& callback) = 0;               // 3
    virtual void SetTextPageCallback(const TvhTextPageCallback& callback) = 0;         // 4
    virtual void GetOnStart(TvhNotifyEvent& handler) = 0;                              // 5
    virtual void SetOnStart(const TvhNotifyEvent& handler) = 0;                        // 6
    virtual void GetOnStop(TvhNotifyEvent& handler) = 0;                               // 7
    virtual void SetOnStop(const TvhNotifyEvent& handler) = 0;                         // 8
    virtual void GetTitle(QString& title) = 0;                                         // 9
    virtual void SetTitle(const QString& title) = 0;                                   // 10
    virtual void GetDeviceType(QString& deviceName) = 0;                               // 11
    virtual void SetDeviceType(const QString& deviceName) = 0;                         // 12
    virtual bool GetShowPrintDialog() = 0;                                             // 13
    virtual void SetShowPrintDialog(bool value) = 0;                                   // 14
    virtual bool GetShowCancelDialog() = 0;                                            // 15
    virtual void SetShowCancelDialog(bool value) = 0;                                  // 16
    virtual void GetTextFileName(QString& fileName) = 0;                               // 17
    virtual void SetTextFileName(const QString& fileName) = 0;                         // 18
    virtual bool GetAllowPrint() = 0;                                                  // 19
    virtual void SetAllowPrint(bool value) = 0;                                        // 20
    virtual bool GetAllowPrintPreview() = 0;                                           // 21
    virtual void SetAllowPrintPreview(bool value) = 0;                                 // 22
    virtual bool GetShowPagePanel() = 0;                                               // 23
    virtual void SetShowPagePanel(bool value) = 0;                                     // 24
    virtual int32_t GetVersion() = 0;                                                  // 25
    virtual void SetVersion(int32_t version) = 0;                                      // 26
    virtual bool WasPrint() = 0;                                                       // 27
    virtual void GetOutputFiles(QStringList& files) = 0;                               // 28
    virtual bool GetShowAutoMemoDlg() = 0;                                             // 29
    virtual void SetShowAutoMemoDlg(bool value) = 0;                                   // 30
    virtual int32_t PageCount() = 0;                                                   // 31
    virtual bool GetShowAutoSearchDialog() = 0;                                        // 32
    virtual void SetShowAutoSearchDialog(bool value) = 0;                              // 33
    virtual void GetDefaultFileName(QString& fileName) = 0;                            // 34
    virtual void SetDefaultFileName(const QString& fileName) = 0;                      // 35
    virtual bool GetAutoFilterStr() = 0;                                               // 36
    virtual void SetAutoFilterStr(bool value) = 0;                                     // 37
    virtual bool IsProtected() = 0;                                                    // 38
    virtual void SetProtected(bool value) = 0;                                         // 39
    virtual void GetFilterStr(QString& filter) = 0;                                    // 40
    virtual void SetFilterStr(const QString& filter) = 0;                              // 41
    virtual void* PipelineHandle() = 0;                                                // 42
    virtual void GetDataPipeline(iTppDBPipeline*& pipeline) = 0;                       // 43
    virtual void DetachDataPipeline() = 0;                                             // 44
    virtual void AttachDataPipeline(iTppDBPipeline* pipeline) = 0;                     // 45
    virtual void GetOnFilter(TonFilter& handler) = 0;                                  // 46
    virtual void SetOnFilter(const TonFilter& handler) = 0;                            // 47
    virtual TDataSet* GetDataSetDane() = 0;                                            // 48
    virtual void SetDataSetDane(TDataSet* dataSet) = 0;                                // 49
    virtual TDataSet* GetDataSetRaport() = 0;                                          // 50
    virtual void SetDataSetRaport(TDataSet* dataSet) = 0;                              // 51
    virtual void GetAutoSearchField(int32_t index, iTvhAutoSearchField*& field) = 0;   // 52
    virtual void GetAutoAskValues(QString& names) = 0;                                 // 53
    virtual void SetAutoAskValues(const QString& names) = 0;                           // 54
    virtual void GetPrinterSetup(iTppPrinterSetup*& setup) = 0;                        // 55
    virtual bool TextOutputRunning() = 0;                                              // 56
    virtual int32_t AutoSearchFieldCount() = 0;                                        // 57
    virtual bool PrintOneRec() = 0;                                                    // 58
    virtual bool New() = 0;                                                            // 59
    virtual bool LoadFromDataBase(const QString& name) = 0;                            // 60
    virtual bool LoadFromFile(const QString& fileName) = 0;                            // 61
    virtual bool SaveToDataBase(const QString& name) = 0;                              // 62
    virtual bool SaveToFile(const QString& fileName) = 0;                              // 63
    virtual bool Preview() = 0;                                                        // 64
    virtual bool PrintToDevice(const QString& deviceName, bool showPrintDialog) = 0;   // 65
    virtual void SetComponentValue(const QString& tag, const QString& value) = 0;      // 66
    virtual void ClearComponentValue() = 0;                                            // 67
    virtual void GetVariableText(const QString& name, QString& text) = 0;              // 68
    virtual bool IsVarOnReport(const QString& name) = 0;                               // 69
    virtual bool LoadFromText(const QString& definition) = 0;                          // 70
    virtual void SetVariableText(const QString& name, const QString& text) = 0;        // 71
    virtual bool IsUTF8ConnectionComponentOnReport() = 0;                              // 72
    virtual void SetDatabaseProvider(const TvhDatabaseProvider& provider) = 0;         // 73
    virtual void SetUTF8DatabaseProvider(const TvhDatabaseProvider& provider) = 0;     // 74
    virtual void SaveToText(QString& definition) = 0;                                  // 75
    virtual void Print() = 0;                                                          // 76
    virtual void GetReportName(QString& name) = 0;                                     // 77
    virtual QVariant TextPageAnswer(int32_t& width, int32_t& height) = 0;              // 78
    virtual bool GetTextPageSize(int32_t& width, int32_t& height) = 0;                 // 79
    virtual bool SendCondition() = 0;                                                  // 80
    virtual void GetPrinterName(QString& printerName) = 0;                             // 81

protected:
    ~iTvhReport() = default;
};

// The designer window over one report.
class iTppDesigner : public IVhUnknown {
public:
    virtual bool GetAllowSaveToDatabase() = 0;                                         // 3
    virtual void SetAllowSaveToDatabase(bool value) = 0;                               // 4
    virtual void GetReport(iTvhReport*& report) = 0;                                   // 5
    virtual void SetReport(iTvhReport* report) = 0;                                    // 6
    virtual void GetCaption(QString& caption) = 0;                                     // 7
    virtual void SetCaption(const QString& caption) = 0;                               // 8
    virtual void GetOnClose(TvhNotifyEvent& handler) = 0;                              // 9
    virtual void SetOnClose(const TvhNotifyEvent& handler) = 0;                        // 10
    virtual void GetIniFileName(QString& fileName) = 0;                                // 11
    virtual void SetIniFileName(const QString& fileName) = 0;                          // 12
    virtual void SetAllowSaveToFile(bool value) = 0;                                   // 13
    virtual void SetAllowLoadFromFile(bool value) = 0;                                 // 14
    virtual void SetPreviewZoomMode(int32_t mode) = 0;                                 // 15
    virtual void SetDataSessionName(const QString& name) = 0;                          // 16
    virtual void SetDataDictionary(IVhUnknown* dictionary) = 0;                        // 17
    virtual void GetDataBaseName(QString& name) = 0;                                   // 18
    virtual void SetDataBaseName(const QString& name) = 0;                             // 19
    virtual bool ShowDesigner() = 0;                                                   // 20

protected:
    ~iTppDesigner() = default;
};

// The data pipeline "Dane" through which the program's data set feeds a report.
class iTppDBPipeline : public IVhUnknown {
public:
    virtual void SetUserName(const QString& userName) = 0;                             // 3
    virtual void SetName(const QString& name) = 0;                                     // 4
    virtual void SetVisible(bool value) = 0;                                           // 5
    virtual void SetReportHandle(void* handle) = 0;                                    // 6

protected:
    ~iTppDBPipeline() = default;
};

// The printer and paper of a report. Sizes and margins in millimetres.
class iTppPrinterSetup : public IVhUnknown {
public:
    virtual void GetPrinterNames(QStringList& names) = 0;                              // 3
    virtual void SetPrinterName(const QString& name) = 0;                              // 4
    virtual void GetPrinterName(QString& name) = 0;                                    // 5
    virtual int32_t GetCopies() = 0;                                                   // 6
    virtual void SetCopies(int32_t copies) = 0;                                        // 7
    virtual bool GetCollation() = 0;                                                   // 8
    virtual void SetCollation(bool value) = 0;                                         // 9
    virtual int32_t GetDuplex() = 0;                                                   // 10
    virtual void SetDuplex(int32_t duplex) = 0;                                        // 11
    virtual int32_t GetOrientation() = 0;                                              // 12
    virtual void SetOrientation(int32_t orientation) = 0;                              // 13
    virtual void GetPaperName(QString& name) = 0;                                      // 14
    virtual void SetPaperName(const QString& name) = 0;                                // 15
    virtual double GetPaperWidth() = 0;                                                // 16
    virtual void SetPaperWidth(double width) = 0;                                      // 17
    virtual double GetPaperHeight() = 0;                                               // 18
    virtual void SetPaperHeight(double height) = 0;                                    // 19
    virtual void GetMargins(double& left, double& top, double& right, double& bottom) = 0; // 20
    virtual void SetMargins(double left, double top, double right, double bottom) = 0; // 21
    virtual void GetDocumentName(QString& name) = 0;                                   // 22
    virtual void SetDocumentName(const QString& name) = 0;                             // 23
    virtual void GetBinName(QString& name) = 0;                                        // 24
    virtual void SetBinName(const QString& name) = 0;                                  // 25

protected:
    ~iTppPrinterSetup() = default;
};

// One auto-search field: a condition the user (or the filter text) gives a report.
class iTvhAutoSearchField : public IVhUnknown {
public:
    virtual void SetFieldName(const QString& name) = 0;                                // 3
    virtual void SetTableName(const QString& name) = 0;                                // 4
    virtual void SetTag(int32_t tag) = 0;                                              // 5
    virtual void SetSearchOperator(TppSearchOperatorType op) = 0;                      // 6
    virtual void SetDisplayLabel(const QString& label) = 0;                            // 7
    virtual void SetSearchExpression(const QString& text) = 0;                         // 8
    virtual void SetMandatory(bool value) = 0;                                         // 9
    virtual void SetShowAllValues(bool value) = 0;                                     // 10
    virtual void SetHidden(bool value) = 0;                                            // 11
    virtual TvhAutoSearchDataKind GetDataKind() = 0;                                   // 12
    virtual void GetDescription(QString& description) = 0;                             // 13
    virtual int32_t GetTag() = 0;                                                      // 14
    virtual void GetFieldName(QString& name) = 0;                                      // 15
    virtual bool GetHidden() = 0;                                                      // 16
    virtual void GetSearchExpression(QString& text) = 0;                               // 17
    virtual TppSearchOperatorType GetSearchOperator() = 0;                             // 18
    virtual bool GetShowAllValues() = 0;                                               // 19
    virtual void GetTableName(QString& name) = 0;                                      // 20
    virtual int32_t ValueCount() = 0;                                                  // 21
    virtual void GetValue(int32_t index, QVariant& value) = 0;                         // 22
    virtual void* EngineObject() = 0;                                                  // 23

protected:
    ~iTvhAutoSearchField() = default;
};

// A named group of auto-search fields.
class iTvhAutoSearchGroup : public IVhUnknown {
public:
    virtual void GetName(QString& name) = 0;                                           // 3
    virtual void SetName(const QString& name) = 0;                                     // 4
    virtual void GetField(int32_t index, iTvhAutoSearchField*& field) = 0;             // 5
    virtual void AddField(iTvhAutoSearchField* field) = 0;                             // 6
    virtual int32_t FieldCount() = 0;                                                  // 7

protected:
    ~iTvhAutoSearchGroup() = default;
};

// Auto-search fields grouped by their table.
class iTvhAutosearchGroups : public IVhUnknown {
public:
    virtual void GetGroup(int32_t index, iTvhAutoSearchGroup*& group) = 0;             // 3
    virtual void Assign(iTvhAutosearchGroups* source) = 0;                             // 4
    // Takes fields by their engine objects (auto-search field position 23).
    virtual void SetFields(const QList<void*>& fields) = 0;                            // 5
    virtual int32_t GroupCount() = 0;                                                  // 6

protected:
    ~iTvhAutosearchGroups() = default;
};

// The twelve exports. An interface handed out by a Create... export or an out argument carries one
// reference for the caller (take it with TvhIntf<T>::Attach).
extern "C" {
using TvhDefineProc = void (*)(TvhResolverProc resolver);
using TCreateVhReport = iTvhReport* (*)(QObject* owner);
using TCreateDBPipeline = iTppDBPipeline* (*)(QObject* owner);
using TCreateDesigner = iTppDesigner* (*)(QObject* owner);
using TCreateAutosearchGroups = iTvhAutosearchGroups* (*)(QObject* owner);
// The search expression of a report: its auto-search values in the filter-text format.
using TSetSearchExpressionRF = void (*)(iTvhReport* report, const QString& expression);
using TGetSearchExpressionRF = void (*)(iTvhReport* report, QString& expression);
using TRB_FIX_Redirect = void (*)();
using TRB_FIX_UndoRedirect = void (*)();
using TRB_GoServerMode = void (*)(const TvhWarningHandler& handler);
using TRB_GoSerwerRaportowMode = void (*)();
// Applies an editable-field text to the report's memo fields; with keepOthers false the memo fields the
// text does not name return to the texts of the definition. outText: every editable field afterwards.
using TRunAutoMemoDlg = bool (*)(QObject* owner, iTvhReport* report, const QString& text, bool keepOthers,
                                 QString& outText);
}

// The export names, in the order the programs bind them.
inline constexpr const char* vhRBExportNames[12] = {
    "vhDefineProc",          "CreateVhReport",        "CreateDBPipeline",    "CreateDesigner",
    "CreateAutosearchGroups", "SetSearchExpressionRF", "GetSearchExpressionRF", "RB_FIX_Redirect",
    "RB_FIX_UndoRedirect",   "RB_GoServerMode",       "RB_GoSerwerRaportowMode", "RunAutoMemoDlg",
};
