/*
 * Checks the binary contract of the report library from the caller's side. Two tests turn pointers
 * to virtual methods into vtable slots and compare them with fixed numbers, so a method inserted
 * or moved ahead of a checked one fails the comparison. A third test pins the device name strings
 * behind the export kinds. The last one loads the built shared library at run time, resolves its
 * functions by name and drives a report through its interface and its reference count.
 */
#include "platform/reportengine/vhRBInterfaces.h"

#include <QCoreApplication>
#include <QLibrary>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The vtable position of a virtual method, read from the Itanium C++ ABI form of a member pointer
// (1 + byte offset into the vtable).
template <class TMethod>
int Position(TMethod method)
{
    // Mirrors the two words of a member function pointer. Adjust is the shift applied to the
    // object's address on a call; the slot does not depend on it, so it is never read.
    struct TRaw {
        uintptr_t Pointer;
        ptrdiff_t Adjust;
    } raw;
    // The copy below reads the member pointer's bytes as another type, which makes sense only when
    // both have the same size. A compiler with a member pointer of another size stops here instead
    // of producing wrong slots.
    static_assert(sizeof(raw) == sizeof(method));
    std::memcpy(&raw, &method, sizeof(raw));
    // With 8-byte pointers slot 2 lies at byte offset 16 and is stored as 17, so (17 - 1) / 8
    // gives 2. A non-virtual method would hold a code address here and the result would mean
    // nothing.
    return int((raw.Pointer - 1) / sizeof(void*));
}

TEST(InterfacesTest, ReportMethodsSitAtTheirPositions)
{
    // Slots count from 0 in declaration order, and numbers skipped in this list are slots it does
    // not check. A virtual method inserted before SetOnStart would move that one from 6 to 7,
    // along with all that follow, and break callers compiled against the present order.
    EXPECT_EQ(Position(&iTvhReport::QueryInterface), 0);
    EXPECT_EQ(Position(&iTvhReport::Release), 2);
    EXPECT_EQ(Position(&iTvhReport::SetTextPageCallback), 4);
    EXPECT_EQ(Position(&iTvhReport::SetOnStart), 6);
    EXPECT_EQ(Position(&iTvhReport::SetOnStop), 8);
    EXPECT_EQ(Position(&iTvhReport::SetDeviceType), 12);
    EXPECT_EQ(Position(&iTvhReport::SetShowPrintDialog), 14);
    EXPECT_EQ(Position(&iTvhReport::SetShowCancelDialog), 16);
    EXPECT_EQ(Position(&iTvhReport::GetTextFileName), 17);
    EXPECT_EQ(Position(&iTvhReport::SetTextFileName), 18);
    EXPECT_EQ(Position(&iTvhReport::SetAllowPrintPreview), 22);
    EXPECT_EQ(Position(&iTvhReport::SetShowPagePanel), 24);
    EXPECT_EQ(Position(&iTvhReport::SetVersion), 26);
    EXPECT_EQ(Position(&iTvhReport::WasPrint), 27);
    EXPECT_EQ(Position(&iTvhReport::SetShowAutoMemoDlg), 30);
    EXPECT_EQ(Position(&iTvhReport::PageCount), 31);
    EXPECT_EQ(Position(&iTvhReport::SetShowAutoSearchDialog), 33);
    EXPECT_EQ(Position(&iTvhReport::SetDefaultFileName), 35);
    EXPECT_EQ(Position(&iTvhReport::SetAutoFilterStr), 37);
    EXPECT_EQ(Position(&iTvhReport::IsProtected), 38);
    EXPECT_EQ(Position(&iTvhReport::GetFilterStr), 40);
    EXPECT_EQ(Position(&iTvhReport::SetFilterStr), 41);
    EXPECT_EQ(Position(&iTvhReport::PipelineHandle), 42);
    EXPECT_EQ(Position(&iTvhReport::AttachDataPipeline), 45);
    EXPECT_EQ(Position(&iTvhReport::SetOnFilter), 47);
    EXPECT_EQ(Position(&iTvhReport::SetDataSetDane), 49);
    EXPECT_EQ(Position(&iTvhReport::SetDataSetRaport), 51);
    EXPECT_EQ(Position(&iTvhReport::GetAutoSearchField), 52);
    EXPECT_EQ(Position(&iTvhReport::SetAutoAskValues), 54);
    EXPECT_EQ(Position(&iTvhReport::GetPrinterSetup), 55);
    EXPECT_EQ(Position(&iTvhReport::TextOutputRunning), 56);
    EXPECT_EQ(Position(&iTvhReport::AutoSearchFieldCount), 57);
    EXPECT_EQ(Position(&iTvhReport::New), 59);
    EXPECT_EQ(Position(&iTvhReport::LoadFromDataBase), 60);
    EXPECT_EQ(Position(&iTvhReport::SaveToFile), 63);
    EXPECT_EQ(Position(&iTvhReport::Preview), 64);
    EXPECT_EQ(Position(&iTvhReport::PrintToDevice), 65);
    EXPECT_EQ(Position(&iTvhReport::ClearComponentValue), 67);
    EXPECT_EQ(Position(&iTvhReport::IsVarOnReport), 69);
    EXPECT_EQ(Position(&iTvhReport::IsUTF8ConnectionComponentOnReport), 72);
    EXPECT_EQ(Position(&iTvhReport::Print), 76);
    EXPECT_EQ(Position(&iTvhReport::GetReportName), 77);
    EXPECT_EQ(Position(&iTvhReport::TextPageAnswer), 78);
    EXPECT_EQ(Position(&iTvhReport::GetTextPageSize), 79);
    EXPECT_EQ(Position(&iTvhReport::SendCondition), 80);
    EXPECT_EQ(Position(&iTvhReport::GetPrinterName), 81);
}

// A slot tells how many virtual methods come before it: EngineObject at 23 means 23 precede it.
// Methods declared after the last one checked for an interface go unnoticed here.
TEST(InterfacesTest, OtherInterfacesHaveTheirMethodCounts)
{
    EXPECT_EQ(Position(&iTppDesigner::SetAllowSaveToDatabase), 4);
    EXPECT_EQ(Position(&iTppDesigner::SetReport), 6);
    EXPECT_EQ(Position(&iTppDesigner::SetCaption), 8);
    EXPECT_EQ(Position(&iTppDesigner::SetOnClose), 10);
    EXPECT_EQ(Position(&iTppDesigner::SetIniFileName), 12);
    EXPECT_EQ(Position(&iTppDesigner::SetPreviewZoomMode), 15);
    EXPECT_EQ(Position(&iTppDesigner::SetDataSessionName), 16);
    EXPECT_EQ(Position(&iTppDesigner::GetDataBaseName), 18);
    EXPECT_EQ(Position(&iTppDesigner::ShowDesigner), 20);
    EXPECT_EQ(Position(&iTppDBPipeline::SetUserName), 3);
    EXPECT_EQ(Position(&iTppDBPipeline::SetReportHandle), 6);
    EXPECT_EQ(Position(&iTppPrinterSetup::SetPrinterName), 4);
    EXPECT_EQ(Position(&iTppPrinterSetup::GetPrinterName), 5);
    EXPECT_EQ(Position(&iTppPrinterSetup::SetBinName), 25);
    EXPECT_EQ(Position(&iTvhAutosearchGroups::GetGroup), 3);
    EXPECT_EQ(Position(&iTvhAutosearchGroups::SetFields), 5);
    EXPECT_EQ(Position(&iTvhAutosearchGroups::GroupCount), 6);
    EXPECT_EQ(Position(&iTvhAutoSearchGroup::GetName), 3);
    EXPECT_EQ(Position(&iTvhAutoSearchGroup::GetField), 5);
    EXPECT_EQ(Position(&iTvhAutoSearchGroup::FieldCount), 7);
    EXPECT_EQ(Position(&iTvhAutoSearchField::SetTag), 5);
    EXPECT_EQ(Position(&iTvhAutoSearchField::SetSearchExpression), 8);
    EXPECT_EQ(Position(&iTvhAutoSearchField::SetShowAllValues), 10);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetDescription), 13);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetTag), 14);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetFieldName), 15);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetHidden), 16);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetSearchExpression), 17);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetSearchOperator), 18);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetShowAllValues), 19);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetTableName), 20);
    EXPECT_EQ(Position(&iTvhAutoSearchField::ValueCount), 21);
    EXPECT_EQ(Position(&iTvhAutoSearchField::GetValue), 22);
    EXPECT_EQ(Position(&iTvhAutoSearchField::EngineObject), 23);
}

TEST(InterfacesTest, ExportKindsGiveTheirDeviceNames)
{
    // The names are compared exactly, uneven forms included: etExcel gives XLSData while
    // etXLSReport gives XLSReport, and only the TIFF name carries a dt prefix.
    const std::pair<TExportType, const char*> named[] = {
        {etPrint, "Printer"}, {etPDF, "PDF"},      {etXHTML, "XHTML"},     {etRTF, "RTF"},
        {etExcel, "XLSData"}, {etGIF, "GIF"},      {etJPEG, "JPEG"},       {etBMP, "BMP"},
        {etWMF, "MetaFile"},  {etTXT, "TextFile"}, {etXLSReport, "XLSReport"}, {etPNG, "PNG"},
        {etTIFF, "dtTIFF"},   {etDOC, "DOC"},      {etTXTFormat, "ReportTextFile"},
    };
    for (const auto& [kind, name] : named) {
        // The starting text equals none of the expected names, so a call that left it untouched
        // would fail.
        QString text = QStringLiteral("x");
        TExportTypeDeviceName(kind, text);
        EXPECT_EQ(text, QLatin1String(name));
    }
    // These kinds have no device name. The function then leaves the caller's string as it was
    // instead of clearing it, so a caller cannot take an empty string as the sign of an unnamed
    // kind.
    for (TExportType kind : {etHTML, etEMF, etLOTUS, etQuatroPro, etPDF_RB}) {
        QString text = QStringLiteral("unchanged");
        TExportTypeDeviceName(kind, text);
        EXPECT_EQ(text, QStringLiteral("unchanged"));
    }
}

TEST(InterfacesTest, LibraryBesideTheExecutableExportsAllTwelve)
{
    // The build has to place the library in the test program's own directory, and a
    // QCoreApplication must already exist for that path to be known.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libvhRBcore.so"));
    // A failed load must end the test, because the creation function resolved further down would
    // be null and is called without a check.
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    for (const char* name : vhRBExportNames)
        EXPECT_NE(library.resolve(name), nullptr) << name;

    const auto create = reinterpret_cast<TCreateVhReport>(library.resolve("CreateVhReport"));
    auto report = TvhIntf<iTvhReport>::Attach(create(nullptr));
    ASSERT_TRUE(report);
    void* same = nullptr;
    // A successful query returns the same address and brings a reference of its own. The Release
    // below gives back that one only; the handle still holds its reference, so the report can be
    // used again afterwards.
    EXPECT_TRUE(report->QueryInterface(IID_iTvhReport, &same));
    EXPECT_EQ(same, report.Get());
    report->Release();
    void* other = nullptr;
    // An interface the object does not support gives false and a null pointer, so there is nothing
    // to release.
    EXPECT_FALSE(report->QueryInterface(IID_iTppDesigner, &other));
    EXPECT_EQ(other, nullptr);
}

} // namespace
