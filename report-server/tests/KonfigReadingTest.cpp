#include "platform/rtl/Finally.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(KonfigReadingTest, WithoutAConfigurationModuleTheServersValues)
{
    ASSERT_FALSE(KonfigRaportyHooks.AktUserName);
    EXPECT_EQ(KonfigAktUserName(), QStringLiteral(" "));
    EXPECT_TRUE(KonfigShowPanelStron());
    EXPECT_EQ(KonfigGmWydrDefTxtSeparator(), QStringLiteral(":"));
    EXPECT_FALSE(KonfigUseDatabaseForRB());
    EXPECT_FALSE(KonfigNieWykonujProcDef());
    QString printer = QStringLiteral("bez zmian");
    EXPECT_FALSE(KonfigPrinterName(printer));
    EXPECT_EQ(printer, QStringLiteral("bez zmian"));
    SetKonfigPrinterName(QStringLiteral("Biuro"));
}

// A report that names no printer of its own prints on the one the configuration module keeps, and the
// printer it printed on is kept there; the module's part is played by its hooks.
TEST(KonfigReadingTest, PrintTakesAndKeepsTheConfigurationsPrinter)
{
    VH_CUPS_PDF_PRINTER();
    const RBMgr::TLibraryScope engine(rbtest::EngineFolder());
    RBMgr::RB_GoServerMode([](const QString&) {});
    const vhtest::TempDir dir;
    const QString definition = dir.File(QStringLiteral("drukarka.xml"));
    QFile file(definition);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Drukarka">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <bands><band kind="title" height="12"><label left="0" top="0" width="190" height="10">Drukarka konfiguracji</label></band></bands>
</report>
)");
    file.close();

    QString kept = vhtest::CupsPdfPrinter::Name();
    KonfigRaportyHooks.PrinterName = [&kept] { return kept; };
    KonfigRaportyHooks.SetPrinterName = [&kept](const QString& name) { kept = name; };
    const TFinally restore([] {
        KonfigRaportyHooks.PrinterName = nullptr;
        KonfigRaportyHooks.SetPrinterName = nullptr;
    });
    TDMFormularzCustom dm;
    ASSERT_TRUE(dm.LoadFromFile(definition));
    dm.SetPrinterName(QStringLiteral("Nieznana"));
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    ASSERT_TRUE(dm.Print(false));
    EXPECT_EQ(dm.PrinterName(), vhtest::CupsPdfPrinter::Name());
    EXPECT_EQ(kept, vhtest::CupsPdfPrinter::Name());
    // The job is named after the report; its text is drawn, not extractable.
    EXPECT_FALSE(vhtest::CupsPdfPrinter::WaitForNewOutput(before, QStringLiteral("Drukarka")).isEmpty());
}

} // namespace
