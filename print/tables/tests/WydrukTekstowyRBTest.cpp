/*
 * Loads small report definitions and checks the path from report to text file, from text file to
 * control-coded lines, and from there to a line-report printer. The fixture writes an XML
 * definition into its own temporary folder and loads it into a form, and the tests drive a
 * TWydrukTekstowyRB built on that form's report. Two pieces of process-wide state are shared: the
 * TworzRE_WydrukRB hook that supplies the line-report printer, and the selected printer. The
 * fixture installs the hook before a test, and afterwards puts the earlier one back and resets the
 * printer index. Printed output is found again by the report's unique name.
 */
#include "platform/printers/Printers.h"
#include "print/tables/RE_WydrukRB.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/ScriptFunctionsBiblRF.h"
#include "platform/rtl/Exception.h"
#include "report-server/engine/uDrukarz.h"
#include "report-server/engine/uWydrukTekstowyRB.h"
#include "report-server/tests/RBMgrTestSupport.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QChar K(1);

// A control code in a line is two characters, character 1 and then the code itself, so Kod(13) is
// the pair 1, 13.
QString Kod(int code) { return QString(K) + QChar(code); }

TEST(WydrukTekstowyTagsTest, TagsBecomeLineReportCodes)
{
    // A known tag becomes its code, while <20CPI> vanishes without one. The unknown <XYZ> gives
    // code 2 instead of staying as text. An unclosed "<B" and a lone ">" pass through unchanged.
    const struct {
        QString Line;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Suma <B>razem</B> zł"), QStringLiteral("Suma ") + Kod(13) + QStringLiteral("razem") + Kod(14) + QStringLiteral(" zł")},
        {QStringLiteral("<20CPI>drobno"), QStringLiteral("drobno")},
        {QStringLiteral("a<XYZ>b"), QStringLiteral("a") + Kod(2) + QStringLiteral("b")},
        {QStringLiteral("<12CPI><15CPI><17CPI><I>x</I>"), Kod(3) + Kod(5) + Kod(7) + Kod(19) + QStringLiteral("x") + Kod(20)},
        {QStringLiteral("koniec <B"), QStringLiteral("koniec <B")},
        {QStringLiteral("a > b"), QStringLiteral("a > b")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BiblRF::TagiNaKody(c.Line), c.Expected) << c.Line.toStdString();
    EXPECT_EQ(BiblRF::ZnakSterujacyZTagu(QStringLiteral("</I>")), BiblRF::zsItalicOff);
    // Tags match with exact case and with their brackets: "<b>" and "/B" both fall back to
    // zs10CPI.
    EXPECT_EQ(BiblRF::ZnakSterujacyZTagu(QStringLiteral("<b>")), BiblRF::zs10CPI);
    EXPECT_EQ(BiblRF::ZnakSterujacyZTagu(QStringLiteral("/B")), BiblRF::zs10CPI);
}

// The description the print procedure gives a line-report printer, line by line.
class TZapisOpisu : public iDrukarzRB {
public:
    void AddLinia(const QString& text, const QString&) override { Linie << text; }
    // An empty line is recorded as a null string, which compares equal to an empty one, so a test
    // can look it up with QString().
    void NastepnaLinia() override { Linie << QString(); }
    QString Tytul() const override { return QString(); }
    void SetTytul(const QString&) override {}

    QStringList Linie;
};

// The escaped &lt;12CPI&gt; reaches the label as the literal tag <12CPI>, which the later
// conversion to codes acts on. The arguments of arg() follow the placeholder numbers, printer
// first and name second, the reverse of this function's parameters.
QString Definition(const QString& name, const QString& printer)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="%2">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <printer name="%1"/>
  <textPage width="60" height="12"/>
  <variables><variable name="TYP_DRUKU" value="1"/></variables>
  <bands>
    <band kind="title" height="24">
      <label left="0" top="0" width="150" height="8" bold="true">Faktura tekstowa</label>
      <label left="0" top="60" width="150" height="8">&lt;12CPI&gt;Pozycja (1) Żółw&lt;20CPI&gt; 12,50</label>
    </band>
  </bands>
</report>
)")
        .arg(printer, name);
}

// A report of the engine library, as the report server has it, printed as text on the CUPS PDF printer through
// the print dialog of line reports, which the server installs. Tests run in parallel processes: each has its own
// text file and its own job title, by which its PDF is told from the others' on the shared printer.
class WydrukTekstowyRBTest : public ::testing::Test {
protected:
    static QString UniqueName()
    {
        static int counter = 0;
        // The closing "z" keeps one name from being the start of another: Karta500n1z is not
        // contained in Karta500n10z, though Karta500n1 would be.
        return QStringLiteral("Karta%1n%2z").arg(QCoreApplication::applicationPid()).arg(++counter);
    }

    WydrukTekstowyRBTest() : FEngine(rbtest::EngineFolder())
    {
        RBMgr::RB_GoServerMode([](const QString&) {});
        RE_WydrukRB::Zainstaluj();
    }
    ~WydrukTekstowyRBTest() override
    {
        TworzRE_WydrukRB = FPoprzedniDrukarz;
        Printer().SetPrinterIndex(-2);
    }

    // An ASSERT that fails here ends Load but not the test that called it. An empty printer leaves
    // the definition's printer name blank.
    void Load(TDMFormularzCustom& dm, const QString& printer)
    {
        const QString path = FDir.File(QStringLiteral("karta.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Definition(FName, printer).toUtf8());
        // Closing flushes the buffered bytes, so LoadFromFile reads the complete definition.
        file.close();
        ASSERT_TRUE(dm.LoadFromFile(path));
    }

    // Has to be called before the text is written or converted, because the default path lies in
    // the program's folder, which parallel test processes share.
    void OwnTextFile(TWydrukTekstowyRB& wydruk) { wydruk.SetRaportTekstowoDoPlik(FDir.File(QStringLiteral("TmpTxt.txt"))); }

    // Members are initialised before the constructor body runs, so this holds the hook as it was
    // before Zainstaluj() replaced it.
    const TTworzRE_WydrukRB FPoprzedniDrukarz = TworzRE_WydrukRB;
    rbtest::TShownMessages FMessages;
    RBMgr::TLibraryScope FEngine;
    vhtest::TempDir FDir;
    const QString FName = UniqueName();
};

TEST_F(WydrukTekstowyRBTest, TheTextFormIsWrittenConvertedAndPrinted)
{
    VH_CUPS_PDF_PRINTER();
    TDMFormularzCustom dm;
    Load(dm, QString());
    TWydrukTekstowyRB wydruk(dm.Report());
    OwnTextFile(wydruk);
    EXPECT_TRUE(wydruk.OkTypWydruku(true));
    EXPECT_FALSE(wydruk.OkTypWydruku(false));
    // The report names no printer and no dialog is requested, so the printer is selected here.
    Printer().SetPrinterIndex(Printer().Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    // Taken before printing, so that the new PDF can be told from those already there.
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();

    ASSERT_TRUE(wydruk.DrukujTXT(false));
    EXPECT_TRUE(QFileInfo(wydruk.RaportTekstowoDoPlik()).size() > 0);
    ASSERT_TRUE(wydruk.RE_Wydruk());
    EXPECT_EQ(wydruk.RE_Wydruk()->Tytul(), QStringLiteral("Formularz: ") + FName);
    EXPECT_EQ(wydruk.RE_Wydruk()->Drukarz().Tytul(), QStringLiteral("Formularz: ") + FName);
    EXPECT_TRUE(wydruk.RE_Wydruk()->BylWydruk());
    EXPECT_EQ(wydruk.RE_Wydruk()->NrUstawien(), 3600);

    TZapisOpisu drukarz;
    // Conversion reads the text file that DrukujTXT left behind, so it has to follow the printout.
    wydruk.KonwertujLinie(drukarz);
    const QStringList linie = drukarz.Linie;
    EXPECT_TRUE(linie.contains(Kod(13) + QStringLiteral("Faktura tekstowa") + Kod(14))) << linie.join(u'|').toStdString();
    // <12CPI> turns into code 3 and <20CPI> disappears, leaving the single space that stood after
    // it.
    EXPECT_TRUE(linie.contains(Kod(3) + QStringLiteral("Pozycja (1) Żółw 12,50"))) << linie.join(u'|').toStdString();
    EXPECT_TRUE(linie.contains(QString()));
    // The description closes with a line made of character 1 and a full stop.
    EXPECT_EQ(linie.last(), QString(K) + u'.');

    const QString printed = vhtest::CupsPdfPrinter::WaitForNewOutput(before, FName);
    EXPECT_TRUE(printed.contains(QStringLiteral("Faktura tekstowa"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Pozycja (1) Żółw 12,50"))) << printed.toStdString();
    EXPECT_TRUE(FMessages.Take().isEmpty());
}

// The report server has no dialog window: showing one would raise here.
TEST_F(WydrukTekstowyRBTest, TheReportsOwnPrinterIsUsedWithoutTheDialog)
{
    VH_CUPS_PDF_PRINTER();
    TDMFormularzCustom dm;
    Load(dm, vhtest::CupsPdfPrinter::Name());
    TWydrukTekstowyRB wydruk(dm.Report());
    OwnTextFile(wydruk);
    wydruk.SetDrukNaDrukarkaZRaportu(true);
    const int remembered = Printer().PrinterIndex();
    const QStringList before = vhtest::CupsPdfPrinter::Outputs();
    // The dialog is requested, yet the report's own installed printer takes precedence once
    // SetDrukNaDrukarkaZRaportu is on.
    EXPECT_TRUE(wydruk.DrukujTXT(true));
    EXPECT_EQ(Printer().PrinterIndex(), remembered);
    EXPECT_TRUE(vhtest::CupsPdfPrinter::WaitForNewOutput(before, FName).contains(QStringLiteral("Faktura tekstowa")));
}

// Where a program would show the print dialog (the report's printer is not installed, or the caller asks for
// the dialog), the report server, which has no dialog window, refuses the printout with a clear error and
// leaves the printer as it was.
TEST_F(WydrukTekstowyRBTest, WhereTheDialogWouldShowTheServerRefusesThePrintout)
{
    const struct {
        QString Printer;
        bool ShowDialog;
    } cases[] = {{QStringLiteral("Nie ma takiej drukarki"), false}, {QString(), true}};
    for (const auto& c : cases) {
        TDMFormularzCustom dm;
        Load(dm, c.Printer);
        TWydrukTekstowyRB wydruk(dm.Report());
        OwnTextFile(wydruk);
        // The first case reaches the dialog through a printer that is not installed, the second
        // through the argument of DrukujTXT alone.
        wydruk.SetDrukNaDrukarkaZRaportu(!c.Printer.isEmpty());
        const int remembered = Printer().PrinterIndex();
        try {
            wydruk.DrukujTXT(c.ShowDialog);
            ADD_FAILURE() << "the print dialog ran in a program without its window: " << c.Printer.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Okno wydruku jest niedostępne: program nie ma okien wydruków wierszowych."));
        }
        EXPECT_EQ(Printer().PrinterIndex(), remembered);
        // The print object already exists when the dialog is refused; BylWydruk() tells that
        // nothing was printed.
        ASSERT_TRUE(wydruk.RE_Wydruk());
        EXPECT_FALSE(wydruk.RE_Wydruk()->BylWydruk());
    }
}

TEST_F(WydrukTekstowyRBTest, TheTextFileLivesInTheProgramsFolder)
{
    TDMFormularzCustom dm;
    Load(dm, QString());
    // OwnTextFile is left out on purpose, since the default path is what is checked; nothing is
    // written to it.
    const TWydrukTekstowyRB wydruk(dm.Report());
    EXPECT_EQ(wydruk.RaportTekstowoDoPlik(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TmpTxt.txt")));
}

TEST_F(WydrukTekstowyRBTest, AMissingTextFormIsReportedAndNotConverted)
{
    TDMFormularzCustom dm;
    Load(dm, QString());
    TWydrukTekstowyRB wydruk(dm.Report());
    OwnTextFile(wydruk);
    QFile::remove(wydruk.RaportTekstowoDoPlik());
    TZapisOpisu drukarz;
    // A missing file is reported as a shown message, not an exception, and no line reaches the
    // printer.
    wydruk.KonwertujLinie(drukarz);
    EXPECT_TRUE(drukarz.Linie.isEmpty());
    EXPECT_EQ(FMessages.Take(), QStringList{QStringLiteral("Brak definicji tekstowej raportu.")});
}

// A program without a line-report printer refuses a text printout with a clear error and keeps going.
TEST_F(WydrukTekstowyRBTest, WithoutALineReportPrinterATextPrintoutIsRefused)
{
    TDMFormularzCustom dm;
    Load(dm, QString());
    TWydrukTekstowyRB wydruk(dm.Report());
    OwnTextFile(wydruk);
    const TTworzRE_WydrukRB zainstalowany = TworzRE_WydrukRB;
    TworzRE_WydrukRB = nullptr;
    try {
        wydruk.DrukujTXT(false);
        ADD_FAILURE() << "the text printout ran without a line-report printer";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wydruk tekstowy jest niedostępny: program nie ma drukarki wydruków wierszowych."));
    }
    // Put back before the last check, so the hook is missing for the refused printout alone.
    TworzRE_WydrukRB = zainstalowany;
    // Unlike a refused dialog, this refusal comes before a print object is made, so the pointer
    // stays null.
    EXPECT_EQ(wydruk.RE_Wydruk(), nullptr);
}

} // namespace
