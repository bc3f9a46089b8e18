/*
 * Tests the report module on its own, without a database: once with the engine library bound and
 * once with an empty folder in its place. Small definitions are written to a temporary folder,
 * loaded by the module and then exported, printed or saved, and the results are read back from the
 * module, from the engine's own interface and from disk. Shown messages are collected and emptied
 * by each Take, so a check covers just the messages since the previous one. Some tests change
 * process-wide variables such as UserProfileFolder and zg_UserId.
 */
#include "report-server/engine/DM_FormularzCustom.h"

#include "foundation/mail/VersionInfo.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/MemDataSet.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "report-server/tests/ReportServerTestSupport.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two texts belong to different moments: MissingLibrary appears once when the module is
// created, NoLibrary for each operation called afterwards. They are compared whole, so the closing
// "!." is part of the expected text.
const QString NoLibrary =
    QStringLiteral("Brak zewnętrznej biblioteki do obsługi raportów i formularzy (libvhRBcore.so)!.");
const QString MissingLibrary =
    QStringLiteral("Błąd ładowania zewnętrznej biblioteki do obsługi raportów i formularzy (libvhRBcore.so)!");

// The title expression calls a function of the program and prints "tak" or "nie", which makes the
// program's state visible in the exported text. The joining operator & has to be written as &amp;
// because the expression stands inside XML.
QString Definition(bool isProtected)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Karta" protected="%1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <variables><variable name="DRUK_DO_PLIK_TEKSTOWY" value="1"/></variables>
  <bands>
    <band kind="title" height="12"><expression left="0" top="0" width="190" height="10">'Plik tekstowy: ' &amp; IIf(G_DrukDoPlikTekstowy(), 'tak', 'nie')</expression></band>
  </bands>
</report>
)")
        .arg(isProtected ? QStringLiteral("true") : QStringLiteral("false"));
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns void because ASSERT_TRUE needs that. A failed assertion ends just this helper and not
// the test that called it. The text is written as UTF-8 to agree with the XML declaration of the
// definitions.
void WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The engine library bound as in the program, in server mode so that it opens no window.
class DMFormularzCustomTest : public ::testing::Test {
protected:
    DMFormularzCustomTest() : FEngine(rbtest::EngineFolder())
    {
        RBMgr::RB_GoServerMode([this](const QString& text) { FWarnings << text; });
    }

    // Uses one fixed name, so a second call overwrites the first definition; load the file before
    // asking for another variant.
    QString DefinitionFile(bool isProtected = false)
    {
        const QString path = FDir.File(QStringLiteral("karta.xml"));
        WriteFile(path, Definition(isProtected));
        return path;
    }

    // The tests create the module as a local variable, so it is destroyed before these members and
    // the library is still bound at that moment.
    rbtest::TShownMessages FShown;
    RBMgr::TLibraryScope FEngine;
    vhtest::TempDir FDir;
    QStringList FWarnings;
};

TEST_F(DMFormularzCustomTest, CreationWiresReportPipelineAndDesigner)
{
    TDMFormularzCustom dm;
    EXPECT_FALSE(dm.NoDLL());
    ASSERT_TRUE(dm.Report());
    ASSERT_TRUE(dm.ppDBPDane);
    EXPECT_TRUE(dm.CanShowWindows());
    EXPECT_FALSE(dm.PrintToPDFOnly());
    EXPECT_FALSE(dm.DesignerIsReadOnly);
    EXPECT_TRUE(dm.Report()->GetShowPagePanel());
    // The engine is told the program's own version number, taken from the VerBF entry of the
    // version information.
    EXPECT_EQ(dm.Report()->GetVersion(), Global::StrToInt0(Global::GetFileVersionInfoParam(QStringLiteral("VerBF"))));
    // The engine hands the pipeline out through a raw pointer; wrapping it gives the same holder
    // type as ppDBPDane, so that the two can be compared for identity.
    iTppDBPipeline* attached = nullptr;
    dm.Report()->GetDataPipeline(attached);
    const auto pipeline = TvhIntf<iTppDBPipeline>::Attach(attached);
    EXPECT_EQ(pipeline, dm.ppDBPDane);
    EXPECT_TRUE(FShown.Take().isEmpty());
}

TEST_F(DMFormularzCustomTest, PropertiesGoToTheEngine)
{
    TDMFormularzCustom dm;
    // Pairs each setter with its getter so that one loop can drive all the switches; the lambdas
    // work on the same module.
    const struct {
        const char* Name;
        std::function<void(bool)> Write;
        std::function<bool()> Read;
    } switches[] = {
        {"AllowPrint", [&](bool v) { dm.SetAllowPrint(v); }, [&] { return dm.AllowPrint(); }},
        {"AllowPrintPreview", [&](bool v) { dm.SetAllowPrintPreview(v); }, [&] { return dm.AllowPrintPreview(); }},
        {"ShowAutoSearchDialog", [&](bool v) { dm.SetShowAutoSearchDialog(v); }, [&] { return dm.ShowAutoSearchDialog(); }},
        {"ShowAutoMemoDlg", [&](bool v) { dm.SetShowAutoMemoDlg(v); }, [&] { return dm.ShowAutoMemoDlg(); }},
        {"AutoFilterStr", [&](bool v) { dm.SetAutoFilterStr(v); }, [&] { return dm.AutoFilterStr(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.Name);
        // Three values cover both directions of change whatever the switch started with: true to
        // false, then false to true.
        for (const bool value : {true, false, true}) {
            s.Write(value);
            EXPECT_EQ(s.Read(), value);
        }
    }
    dm.SetAutoAskValues(QStringLiteral("KLIENT;MIASTO"));
    EXPECT_EQ(dm.AutoAskValues(), QStringLiteral("KLIENT;MIASTO"));
    dm.SetPrinterName(QStringLiteral("Biuro"));
    EXPECT_EQ(dm.PrinterName(), QStringLiteral("Biuro"));
    dm.SetDataBaseName(QStringLiteral("FirmaDatabase"));
    EXPECT_EQ(dm.DataBaseName(), QStringLiteral("FirmaDatabase"));

    const QString fileName = FDir.File(QStringLiteral("wynik.pdf"));
    dm.SetTextFileName(fileName);
    EXPECT_EQ(dm.TextFileName(), fileName);
    // The file name set on the module must also turn up as the default file name on the engine's
    // side.
    QString defaultName;
    dm.Report()->GetDefaultFileName(defaultName);
    EXPECT_EQ(defaultName, fileName);

    TMemDataSet data;
    dm.SetDataSetDane(&data);
    EXPECT_EQ(dm.DataSetDane(), &data);
    EXPECT_EQ(dm.Report()->GetDataSetDane(), &data);
    dm.SetDataSetDane(nullptr);
    EXPECT_EQ(dm.DataSetDane(), nullptr);
    dm.SetDataSetRaport(&data);
    EXPECT_EQ(dm.DataSetRaport(), &data);
    // The data set is declared after the module and so is destroyed first; taking it out here
    // keeps the module from holding a pointer to a dead object.
    dm.SetDataSetRaport(nullptr);
}

TEST_F(DMFormularzCustomTest, TextExportReachesTheProgramsFunctionsAndListsTheFile)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    EXPECT_TRUE(dm.IsVarOnReport(QStringLiteral("DRUK_DO_PLIK_TEKSTOWY")));
    EXPECT_FALSE(dm.IsVarOnReport(QStringLiteral("DRUKARKA_Z_RAPORTU")));
    // This flag is process-wide and may be left set by something that ran earlier. Starting from
    // false, the "tak" in the file shows that it was switched on before the title was evaluated,
    // not after the export.
    DrukDoPlikTekstowy = false;

    const QString fileName = FDir.File(QStringLiteral("karta.txt"));
    QStringList files;
    ASSERT_TRUE(dm.Eksport(etTXT, fileName, false, &files, seRB));
    EXPECT_TRUE(DrukDoPlikTekstowy);
    EXPECT_TRUE(ReadText(fileName).contains(QStringLiteral("Plik tekstowy: tak"))) << ReadText(fileName).toStdString();
    EXPECT_EQ(files, QStringList{fileName});
    EXPECT_TRUE(dm.WasPrint());
    EXPECT_TRUE(FShown.Take().isEmpty());
}

TEST_F(DMFormularzCustomTest, EksportSwitchesTheDialogsByCanShowWindows)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    const QString fileName = FDir.File(QStringLiteral("karta.pdf"));
    iTvhReport& report = *dm.Report().Get();

    // Windows are allowed by default, so after this export both automatic dialogs and the cancel
    // dialog are on. The print dialog is off in both halves of the test, since the target file is
    // already known.
    ASSERT_TRUE(dm.Eksport(etPDF, fileName, false, nullptr, seRB));
    EXPECT_TRUE(dm.ShowAutoMemoDlg());
    EXPECT_TRUE(dm.ShowAutoSearchDialog());
    EXPECT_TRUE(report.GetShowCancelDialog());
    EXPECT_FALSE(report.GetShowPrintDialog());
    QString device;
    report.GetDeviceType(device);
    EXPECT_EQ(device, QStringLiteral("PDF"));

    // With windows forbidden the next export must leave all four dialogs off, even though the
    // first one left three of them on.
    dm.SetCanShowWindows(false);
    ASSERT_TRUE(dm.Eksport(etPDF, fileName, true, nullptr, seRB));
    EXPECT_FALSE(dm.ShowAutoMemoDlg());
    EXPECT_FALSE(dm.ShowAutoSearchDialog());
    EXPECT_FALSE(report.GetShowCancelDialog());
    EXPECT_FALSE(report.GetShowPrintDialog());
    EXPECT_TRUE(QFileInfo(fileName).size() > 0);
}

TEST_F(DMFormularzCustomTest, EksportWithAnotherExporterRunsNothing)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    // An exporter other than seRB is refused quietly: the result is false, the caller's list stays
    // empty, no file appears and no message is shown.
    for (const TSupportExport exporter : {seGnostice, sePragnaam}) {
        const QString fileName = FDir.File(QStringLiteral("inny.pdf"));
        QStringList files;
        EXPECT_FALSE(dm.Eksport(etPDF, fileName, false, &files, exporter));
        EXPECT_TRUE(files.isEmpty());
        EXPECT_FALSE(QFile::exists(fileName));
    }
    EXPECT_TRUE(FShown.Take().isEmpty());
}

TEST_F(DMFormularzCustomTest, ProtectedDefinitionRefusesTheDesigner)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile(true)));
    // The flag comes from the protected attribute of the definition. It makes OpenReport show a
    // message instead of the designer, and it follows the latest load: the unprotected variant
    // below clears it again.
    EXPECT_TRUE(dm.DesignerIsReadOnly);
    dm.OpenReport();
    EXPECT_EQ(FShown.Take(), QStringList{QStringLiteral("Formularz jest zabezpieczony przed poprawą.")});
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile(false)));
    EXPECT_FALSE(dm.DesignerIsReadOnly);
}

TEST_F(DMFormularzCustomTest, PrintPdfKeepsFileAndPrinterName)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    dm.SetPrinterName(QStringLiteral("Biuro"));
    const QString first = FDir.File(QStringLiteral("pierwszy.pdf"));
    ASSERT_TRUE(dm.PrintPDF(first));
    EXPECT_TRUE(QFileInfo(first).size() > 0);
    EXPECT_EQ(dm.TextFileName(), first);
    // PrintPDF leaves its own target behind: the printer name is now "PDF" and the "Biuro" set
    // before is gone.
    EXPECT_EQ(dm.PrinterName(), QStringLiteral("PDF"));

    // Every print goes to the PDF file instead.
    dm.SetPrintToPDFOnly(true);
    const QString second = FDir.File(QStringLiteral("drugi.pdf"));
    dm.SetTextFileName(second);
    EXPECT_TRUE(dm.Print(true));
    // Even a printer named in the call does not win over the PDF-only switch: the name afterwards
    // is "PDF", not "Magazyn".
    EXPECT_TRUE(dm.Print(QStringLiteral("Magazyn")));
    EXPECT_TRUE(QFileInfo(second).size() > 0);
    EXPECT_EQ(dm.PrinterName(), QStringLiteral("PDF"));
}

TEST_F(DMFormularzCustomTest, DefinitionsSaveAndLoadThroughFiles)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    const QString copy = FDir.File(QStringLiteral("kopia.xml"));
    ASSERT_TRUE(dm.SaveToFile(copy));
    // New empties the module between saving and loading, so the variable found afterwards can only
    // come from the saved copy.
    ASSERT_TRUE(dm.New());
    EXPECT_FALSE(dm.IsVarOnReport(QStringLiteral("DRUK_DO_PLIK_TEKSTOWY")));
    ASSERT_TRUE(dm.LoadFromFile(copy));
    EXPECT_TRUE(dm.IsVarOnReport(QStringLiteral("DRUK_DO_PLIK_TEKSTOWY")));
    EXPECT_FALSE(dm.LoadFromFile(FDir.File(QStringLiteral("brak.xml"))));
}

TEST_F(DMFormularzCustomTest, DesignerSettingsFolderIsMadeInTheProfileFolder)
{
    const vhtest::TempDir profile;
    UserProfileFolder = profile.Path();
    // The folder name is "U" followed by the user number padded to seven digits, so 42 gives
    // U0000042. Both variables have to be set before the module is created, because its
    // constructor makes the folder.
    zg_UserId = 42;
    {
        TDMFormularzCustom dm;
        EXPECT_TRUE(QFileInfo(QDir(profile.Path()).filePath(QStringLiteral("U0000042"))).isDir());
    }
    // Both variables are process-wide; without the reset, modules in later tests would be pointed
    // at a temporary profile that no longer exists.
    UserProfileFolder.clear();
    zg_UserId = 0;
}

// A plain test without the fixture, because the fixture would bind the real library. Here the
// library scope gets an empty folder, and the module must still be created and stay usable, with
// an empty Report().
TEST(DMFormularzCustomNoLibraryTest, EveryOperationReportsTheMissingLibrary)
{
    rbtest::TShownMessages shown;
    const vhtest::TempDir empty;
    const RBMgr::TLibraryScope engine(empty.Path());
    TDMFormularzCustom dm;
    EXPECT_TRUE(dm.NoDLL());
    EXPECT_FALSE(dm.Report());
    // One message at creation, from the substitute of the pipeline's export.
    EXPECT_EQ(shown.Take(), QStringList{MissingLibrary});

    const QString file = empty.File(QStringLiteral("x.pdf"));
    QStringList files;
    // Operations without a result return false from their lambda, so one loop can treat them all
    // alike. Eksport with seGnostice shows nothing when the library is bound but reports here, so
    // the missing library is noticed before the choice of exporter counts.
    const struct {
        const char* Name;
        std::function<bool()> Call;
    } operations[] = {
        {"OpenReport", [&] { dm.OpenReport(); return false; }},
        {"Preview", [&] { return dm.Preview(); }},
        {"Print(bool)", [&] { return dm.Print(false); }},
        {"Print(name)", [&] { return dm.Print(QStringLiteral("Biuro")); }},
        {"PrintPDF", [&] { return dm.PrintPDF(file); }},
        {"PrintTXT", [&] { return dm.PrintTXT(false); }},
        {"Eksport", [&] { return dm.Eksport(etPDF, file, false, &files, seRB); }},
        {"Eksport seGnostice", [&] { return dm.Eksport(etPDF, file, false, &files, seGnostice); }},
        {"LoadFromDataBase", [&] { return dm.LoadFromDataBase(QStringLiteral("Sprzedaż")); }},
        {"LoadFromFile", [&] { return dm.LoadFromFile(file); }},
        {"SaveToDataBase", [&] { return dm.SaveToDataBase(QStringLiteral("Sprzedaż")); }},
        {"SaveToFile", [&] { return dm.SaveToFile(file); }},
        {"ClearComponentValue", [&] { dm.ClearComponentValue(); return false; }},
        {"SetComponentValue", [&] { dm.SetComponentValue(QStringLiteral("NR"), QStringLiteral("1")); return false; }},
        {"IsVarOnReport", [&] { return dm.IsVarOnReport(QStringLiteral("DRUK_DO_PLIK_TEKSTOWY")); }},
        {"IsUTF8ConnectionComponentOnReport", [&] { return dm.IsUTF8ConnectionComponentOnReport(); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.Name);
        EXPECT_FALSE(operation.Call());
        // Exactly one message per operation: two would mean that a call reported the same failure
        // again on its way out.
        EXPECT_EQ(shown.Take(), QStringList{NoLibrary});
    }
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    // New and the properties stay silent.
    EXPECT_FALSE(dm.New());
    TMemDataSet data;
    dm.SetDataSetDane(&data);
    dm.SetFilterStr(QStringLiteral("X = 1"));
    dm.SetAllowPrint(true);
    dm.SetTextFileName(file);
    dm.SetPrinterName(QStringLiteral("Biuro"));
    dm.SetDataBaseName(QStringLiteral("Baza"));
    dm.SetonFilter([](const QString&, const QString&, const QString&, bool, const QString&) {});
    // The values written just above do not come back, as there is no engine to keep them: the
    // printer name "Biuro" reads as empty and the data set as null.
    EXPECT_EQ(dm.DataSetDane(), nullptr);
    EXPECT_EQ(dm.DataSetRaport(), nullptr);
    EXPECT_TRUE(dm.FilterStr().isEmpty());
    EXPECT_FALSE(dm.AllowPrint());
    EXPECT_FALSE(dm.WasPrint());
    EXPECT_FALSE(dm.PrintOneRec());
    EXPECT_TRUE(dm.TextFileName().isEmpty());
    EXPECT_TRUE(dm.PrinterName().isEmpty());
    EXPECT_TRUE(dm.DataBaseName().isEmpty());
    EXPECT_TRUE(dm.AutoAskValues().isEmpty());
    EXPECT_FALSE(dm.onFilter());
    EXPECT_TRUE(shown.Take().isEmpty());
}

// The list holds what the engine reports having written, after what the caller's list held already;
// files of an earlier export under the same name are left out.
TEST_F(DMFormularzCustomTest, EksportListsTheFilesTheEngineWrote)
{
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(DefinitionFile()));
    // Leftovers are put into the folder before the export, Written is what must be listed after
    // it. Picture kinds number their files even for a single page, so karta.gif becomes
    // karta_1.gif, while PDF, XLS and TXT keep the plain name.
    const struct {
        TExportType Kind;
        const char* FileName;
        QStringList Leftovers;
        QStringList Written;
    } cases[] = {
        {etPDF, "karta.pdf", {"karta_1.pdf"}, {"karta.pdf"}},
        {etExcel, "karta.xls", {"karta_1.xls"}, {"karta.xls"}},
        {etGIF, "karta.gif", {"karta.gif", "karta_2.gif"}, {"karta_1.gif"}},
        {etPNG, "karta.png", {"karta.png"}, {"karta_1.png"}},
        {etJPEG, "karta.jpg", {"karta_2.jpg"}, {"karta_1.jpg"}},
        {etBMP, "karta.bmp", {}, {"karta_1.bmp"}},
        {etTXT, "karta.txt", {"karta_1.txt"}, {"karta.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        // A new folder for each kind, so that neither leftovers nor results of one case can turn
        // up in another.
        const vhtest::TempDir folder;
        for (const QString& leftover : c.Leftovers)
            WriteFile(folder.File(leftover), QStringLiteral("x"));
        const QString earlier = QStringLiteral("wcześniejszy.pdf");
        // The list starts with an entry of the caller's. The export has to append to it, so this
        // name must still come first.
        QStringList files{earlier};
        ASSERT_TRUE(dm.Eksport(c.Kind, folder.File(QString::fromLatin1(c.FileName)), false, &files, seRB));
        QStringList expected{earlier};
        for (const QString& name : c.Written)
            expected << folder.File(name);
        EXPECT_EQ(files, expected);
        // Skips the caller's entry, which names no real file. Leftovers are a single byte long, so
        // a size above 1 shows that the engine wrote the listed file.
        for (const QString& file : files.mid(1))
            EXPECT_GT(QFileInfo(file).size(), 1) << file.toStdString();
    }
    EXPECT_TRUE(FShown.Take().isEmpty());
}

} // namespace
