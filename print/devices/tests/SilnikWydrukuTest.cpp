#include "print/devices/canvas/PrintHtmlFile.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintTextObject.h"
#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace silnikwydrukutest {

using pdftest::RunTool;

// The canvases of this folder for the file types, as the canvas factory pairs them.
class TFabrykaPlikow : public IPrintCanvasFactory {
public:
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType) override
    {
        switch (aPrintType) {
        case ptTxtFile:
        case ptTxtPrnFile:
        case ptTxtCPIFile: return std::make_unique<TBuforTekstCanvas>();
        case ptPDFFile: return std::make_unique<TPrintPDFCanvas>(&aOwner);
        case ptRTFFile: return std::make_unique<TPrintRTFCanvas>(&aOwner);
        default: return std::make_unique<TGraphicsBuforCanvas>(&aOwner);
        }
    }
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool) override
    {
        switch (aPrintType) {
        case ptTxtFile: return std::make_unique<TPrintTxtFile>();
        case ptTxtPrnFile: return std::make_unique<TPrintPrnFile>();
        case ptTxtCPIFile: return std::make_unique<TPrintTxtCodeFile>();
        case ptPDFFile: return std::make_unique<TPrintPDFCanvas>(&aOwner);
        case ptRTFFile: return std::make_unique<TPrintRTFCanvas>(&aOwner);
        case ptHtmlFile: return std::make_unique<TPrintHtmlFile>();
        default: return nullptr;
        }
    }
};

// An invoice heading, a bold line and a paragraph, written to a folder of the test.
class TJob : public TPrintManager {
public:
    TJob() : TPrintManager(nullptr, 7, QStringLiteral("Faktura"), QString()) { SetNoProgress(true); }
    void DefinePrint() override
    {
        AddObjectTop(new TPrintTextObject(QStringLiteral("Faktura VAT 12/2026"), 14, true, paCenter), false);
        AddObjectTop(new TPrintTextObject(QStringLiteral("Nabywca: Zakład Usług Różnych"), 10, false, paLeft), false);
        AddObjectTop(new TPrintTextObject(QStringLiteral("Razem do zapłaty: 123,45 zł"), 10, true, paRight), false);
    }
    void AfterPrintAction(TPrAction) override
    {
        for (int i = 0; i < Params()->FileParamList()->Count(); ++i)
            Files << Params()->FileParamList()->GetParam(i)->fFileName;
    }
    QStringList Files;
};

class SilnikWydrukuTest : public ::testing::Test {
protected:
    SilnikWydrukuTest() { PrintCanvasFactoryHook = &Fabryka; }
    ~SilnikWydrukuTest() override { PrintCanvasFactoryHook = nullptr; }

    QString Drukuj(TPrintType aTyp)
    {
        TJob job;
        job.Params()->SetPrintType(aTyp);
        job.Params()->SetDirectoryName(Katalog.Path());
        job.ExecutePrint();
        EXPECT_EQ(job.Files.size(), 1);
        return job.Files.value(0);
    }

    TFabrykaPlikow Fabryka;
    vhtest::TempDir Katalog;
};

TEST_F(SilnikWydrukuTest, AJobReachesEveryTextFile)
{
    for (TPrintType typ : {ptTxtFile, ptTxtPrnFile, ptTxtCPIFile}) {
        const QString plik = Drukuj(typ);
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        const QString tekst = CodePage::Decode(f.readAll(), CodePage::Ansi);
        for (const QString& fragment : {QStringLiteral("Faktura VAT 12/2026"), QStringLiteral("Nabywca:"),
                                        QStringLiteral("123,45")})
            EXPECT_TRUE(tekst.contains(fragment)) << int(typ) << "\n" << tekst.toStdString();
    }
}

TEST_F(SilnikWydrukuTest, AJobReachesThePdfHtmlAndRtfFiles)
{
    const QString pdf = Drukuj(ptPDFFile);
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).ExitCode, 0);
    const QString tekst = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).Out;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Faktura VAT 12/2026"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zakład Usług Różnych"))) << tekst.toStdString();

    const QString html = Drukuj(ptHtmlFile);
    const auto lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), html});
    EXPECT_EQ(lint.ExitCode, 0) << lint.Err.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CodePage::Decode(f.readAll(), CodePage::Ansi).contains(QStringLiteral("Faktura&nbsp;VAT&nbsp;12/2026")));

    const QString rtf = Drukuj(ptRTFFile);
    const QString unrtf = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}).Out;
    EXPECT_TRUE(unrtf.contains(QStringLiteral("Faktura VAT 12/2026"))) << unrtf.toStdString();
}

} // namespace silnikwydrukutest
