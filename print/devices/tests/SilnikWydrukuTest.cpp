/*
 * Runs a whole print job for the text, PDF, HTML and RTF types and checks the files it makes. The
 * fixture puts its own factory into the global PrintCanvasFactoryHook, so the job's canvases are
 * chosen there by print type. Drukuj sets up a job, executes it and returns the name of its file,
 * which the job picks up from its parameters after printing. Text files are compared byte by byte
 * with golden files; the others are read by outside programs or searched for known texts.
 */
#include "print/devices/canvas/PrintHtmlFile.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/SaveParam.h"
#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace silnikwydrukutest {

using pdftest::RunTool;

// The canvases of this folder for the file types, as the canvas factory pairs them.
class TFabrykaPlikow : public IPrintCanvasFactory {
public:
    // The three text types share one buffer canvas. A type not listed, ptHtmlFile among them, gets
    // the graphics buffer, so this method does not return null.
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
    // Unlike the buffer method, this one names ptHtmlFile and gives null for a type that has no
    // file canvas here.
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

QByteArray CzytajPlik(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An invoice heading, a line, a frame grid of a plain and a bold cell and a bold total, written to a
// folder of the test.
class TJob : public TPrintManager {
public:
    TJob() : TPrintManager(nullptr, 7, QStringLiteral("Faktura"), QString()) { SetNoProgress(true); }
    // The columns and the row are added before the cells placed in them: the first number of
    // AddRamka is 1 for the column of 50 mm and 2 for the one of 30 mm. The texts carry Polish
    // letters, which the checks look for again in each file's encoding.
    void DefinePrint() override
    {
        AddObjectTop(new TPrintTextObject(QStringLiteral("Faktura VAT 12/2026"), 14, true, paCenter), false);
        AddObjectTop(new TPrintTextObject(QStringLiteral("Nabywca: Zakład Usług Różnych"), 10, false, paLeft), false);
        auto* ramki = new TPrintGridRectangle(10);
        ramki->ListaKolumn()->AddMM(TPrintLength(50));
        ramki->ListaKolumn()->AddMM(TPrintLength(30));
        ramki->ListaWierszy()->AddHeightMaxInRow();
        ramki->AddRamka(1, 1, 1, 1, new TPrintTextObject(QStringLiteral("Usługa"), 10, false, paLeft), pavUp);
        ramki->AddRamka(2, 1, 1, 1, new TPrintTextObject(QStringLiteral("100,00"), 10, true, paRight), pavUp);
        AddObjectTop(ramki, false);
        AddObjectTop(new TPrintTextObject(QStringLiteral("Razem do zapłaty: 123,45 zł"), 10, true, paRight), false);
    }
    // Files keeps the names as copies, so Drukuj can return one after the job and its parameters
    // are destroyed.
    void AfterPrintAction(TPrAction) override
    {
        for (int i = 0; i < Params()->FileParamList()->Count(); ++i)
            Files << Params()->FileParamList()->GetParam(i)->fFileName;
    }
    QStringList Files;
};

class SilnikWydrukuTest : public ::testing::Test {
protected:
    // The hook is a global pointer to a member of this fixture. The constructor's body sets it
    // once Fabryka exists, and the destructor's body clears it before Fabryka is destroyed, so it
    // does not dangle between tests.
    SilnikWydrukuTest() { PrintCanvasFactoryHook = &Fabryka; }
    ~SilnikWydrukuTest() override { PrintCanvasFactoryHook = nullptr; }

    QString Drukuj(TPrintType aTyp)
    {
        TJob job;
        TTxtCodePrinter* kody = job.Params()->GetActTxtCodePrinter();
        // Codes are written as decimal byte numbers, each after a "#": #27#64 is ESC and "@".
        // Setting them here ties the golden files to these values and not to the defaults of a
        // code set.
        kody->SetInit(QStringLiteral("#27#64"));
        kody->SetLPI(8, QStringLiteral("#27#48"));
        kody->SetCPI(10, QStringLiteral("#18"));
        kody->SetCPI(12, QStringLiteral("#27#77"));
        kody->SetBoldOn(QStringLiteral("#27#69"));
        kody->SetBoldOff(QStringLiteral("#27#70"));
        kody->SetNextPage(QStringLiteral("#12"));
        job.Params()->SetPolishLetters(Latin);
        job.Params()->SetPrintType(aTyp);
        job.Params()->SetDirectoryName(Katalog.Path());
        job.ExecutePrint();
        // An ASSERT cannot be used in a function that returns a value. value(0) gives an empty
        // string when no file was made, and the caller's checks then fail on it.
        EXPECT_EQ(job.Files.size(), 1);
        return job.Files.value(0);
    }

    TFabrykaPlikow Fabryka;
    vhtest::TempDir Katalog;
};

TEST_F(SilnikWydrukuTest, AJobReachesEveryTextFileAsItsGoldenFile)
{
    const struct {
        TPrintType typ;
        const char* golden;
    } cases[] = {{ptTxtFile, "faktura.txt"}, {ptTxtPrnFile, "faktura.prn.txt"}, {ptTxtCPIFile, "faktura.code.txt"}};
    for (const auto& c : cases) {
        const QByteArray wynik = CzytajPlik(Drukuj(c.typ));
        // The folder macro is a string literal and joins with "/golden/" at compile time.
        const QByteArray golden = CzytajPlik(QStringLiteral(PRINT_DEVICES_TESTS_DIR "/golden/") + QLatin1String(c.golden));
        if (wynik != golden) {
            // Kept in the build folder, to be compared with the golden file by eye.
            QFile rzeczywisty(QDir::current().filePath(QLatin1String(c.golden)));
            if (rzeczywisty.open(QIODevice::WriteOnly | QIODevice::Truncate))
                rzeczywisty.write(wynik);
        }
        // A missing golden file reads as empty and would equal an empty result, so it is checked
        // on its own.
        EXPECT_FALSE(golden.isEmpty()) << c.golden;
        // The failure text decodes the bytes as Ansi to make them readable; the comparison itself
        // is on the raw bytes.
        EXPECT_EQ(wynik, golden) << c.golden << "\n" << CodePage::Decode(wynik, CodePage::Ansi).toStdString();
    }
}

TEST_F(SilnikWydrukuTest, AJobReachesThePdfHtmlAndRtfFiles)
{
    const QString pdf = Drukuj(ptPDFFile);
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).ExitCode, 0);
    // -layout keeps the texts in their places on the page, and "-" sends them to standard output.
    const QString tekst = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).Out;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Faktura VAT 12/2026"))) << tekst.toStdString();
    // The Polish letters come back as Unicode only if the PDF maps its glyphs to the right
    // characters.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zakład Usług Różnych"))) << tekst.toStdString();

    const QString html = Drukuj(ptHtmlFile);
    // --noout suppresses the parsed page, so what remains is the exit code and the parser's
    // complaints on the error stream.
    const auto lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), html});
    EXPECT_EQ(lint.ExitCode, 0) << lint.Err.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page is written in the Ansi code page, so it is decoded before it is searched for
    // Unicode texts.
    const QString strona = CodePage::Decode(f.readAll(), CodePage::Ansi);
    // Spaces of the printout are written as &nbsp; and the heading has to be searched for in that
    // form.
    EXPECT_TRUE(strona.contains(QStringLiteral("Faktura&nbsp;VAT&nbsp;12/2026")));
    // The bold cell and its frame.
    EXPECT_TRUE(strona.contains(QStringLiteral("margin: 0px;font-weight: bold; \">100,00</div>")))
        << strona.toStdString();
    // These are lower bounds: the check still holds when the frame's edges are split into more
    // pieces.
    EXPECT_GE(strona.count(QStringLiteral("border-top: 1px #000000 solid;")), 2);
    EXPECT_GE(strona.count(QStringLiteral("border-left: 1px #000000 solid;")), 3);

    const QString rtf = Drukuj(ptRTFFile);
    // unrtf turns the file back into plain text, so the heading is looked for without the RTF
    // control words.
    const QString unrtf = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}).Out;
    EXPECT_TRUE(unrtf.contains(QStringLiteral("Faktura VAT 12/2026"))) << unrtf.toStdString();
}

} // namespace silnikwydrukutest
