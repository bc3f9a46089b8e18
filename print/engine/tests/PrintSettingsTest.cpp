/*
 * Checks the print settings list: its defaults, its predefined papers and printer code sets, its
 * output kind predicates and its derived values. The tests build a new list on the fixture's
 * global parameters, so what one test changes in either does not reach the next. Some setters
 * write through to those globals or to the current printer, and the tests read the effect there.
 * The suite runs under two locales with the same expected values, so nothing asserted here may
 * depend on the pinned locale.
 */
#include "foundation/toolbox/GlobalFiles.h"
#include "platform/printers/Printers.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/tests/FakeCanvas.h"

#include <QDir>
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using namespace printtest;

// The locale is pinned in SetUp, after the guard member has been built and before the test body
// creates its settings. The lists in the tests hold a pointer to global, which outlives them
// because they are locals of the test body.
class PrintSettingsTest : public ::testing::TestWithParam<TLocaleCase> {
protected:
    void SetUp() override { PinLocale(GetParam()); }
    TFormatSettingsGuard guard;
    TGlobalParams global;
};

TEST_P(PrintSettingsTest, FreshSettingsHoldTheDefaults)
{
    TPrintParamList p(&global);
    EXPECT_EQ(p.MarginesLewyUzyt(), Mm(5));
    EXPECT_EQ(p.MarginesPrawyUzyt(), Mm(5));
    EXPECT_EQ(p.MarginesGornyUzyt(), Mm(5));
    EXPECT_EQ(p.MarginesDolnyUzyt(), Mm(5));
    // The same text is expected in both locales, so ToFixedText must not follow the locale's
    // decimal separator.
    EXPECT_EQ(p.MarginesLewyUzyt().ToFixedText(4), QStringLiteral("5.0000"));
    EXPECT_EQ(p.LPI(), 8);
    EXPECT_EQ(p.PreviewScale(), 125);
    EXPECT_EQ(p.PrintScale(), 100);
    EXPECT_EQ(p.FontScale(), 100);
    EXPECT_EQ(p.CopyCount(), 1);
    EXPECT_EQ(p.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.FontSize(), 10);
    EXPECT_TRUE(p.PrintAllPage());
    EXPECT_EQ(p.PrintType(), ptGraphics);
    EXPECT_EQ(p.PrintTypeToEmail(), ptPDFFile);
    EXPECT_EQ(p.CalcFileSeparator(), cfsComma);
    EXPECT_EQ(p.GreyColor(), 0xEBEBEB);
    // The user's own folder of the temporary folder, named for the user.
    EXPECT_EQ(p.DirectoryName(), QDir(QDir::tempPath()).filePath(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)
                                                                  + QStringLiteral("/Wydruki")));
    EXPECT_EQ(p.PortToPrint(), Printer().PrinterName());
    EXPECT_EQ(p.TxtPaperSize(), 1);
    EXPECT_EQ(p.TxtCodePrinter(), 1);
    EXPECT_EQ(p.KitOfParams(), 1);
    // The ASSERT checks stop the test here, because the lines below dereference the active kit.
    ASSERT_EQ(p.ListKitOfParams()->Count(), 1);
    TKitOfParams* basic = p.GetActKitOfParams();
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->Name(), QStringLiteral("Podstawowy"));
    EXPECT_TRUE(basic->Predefined());
    EXPECT_EQ(basic->ParentParams(), &p);
    // A kit carries a settings list of its own. That inner list has no kit list and no programmer
    // object list, so the nesting ends after one level, yet it points to the same global
    // parameters as the outer list.
    EXPECT_TRUE(basic->Params()->ItIsKitParams());
    EXPECT_EQ(basic->Params()->ListKitOfParams(), nullptr);
    EXPECT_EQ(basic->Params()->ProgramerDefinitionObjectList(), nullptr);
    EXPECT_EQ(basic->Params()->GlobalParam(), &global);
    ASSERT_NE(p.ProgramerDefinitionObjectList(), nullptr);
    EXPECT_EQ(p.ProgramerDefinitionObjectList()->Count(), 0);
}

TEST_P(PrintSettingsTest, PredefinedTextPapersAndCodeSets)
{
    TPrintParamList p(&global);
    auto* narrow = p.GetActTxtListPaperSize();
    EXPECT_EQ(narrow->Name(), QStringLiteral("Wąski (8 cali)"));
    // The name gives the width in inches: 8 × 25.4 = 203.2 mm. The wide paper follows the same
    // rule, 15 × 25.4 = 381 mm.
    EXPECT_EQ(narrow->Width().ToFixedText(4), QStringLiteral("203.2000"));
    EXPECT_EQ(narrow->Height(), Mm(280));
    // GetParam looks a paper up by ID here, not by position. The cast is unchecked, so the list
    // must hold nothing but text papers.
    auto* wide = static_cast<TTxtPaperSize*>(p.TxtListPaperSize()->GetParam(2));
    EXPECT_EQ(wide->Name(), QStringLiteral("Szeroki (15 cali)"));
    EXPECT_EQ(wide->Width(), Mm(381));
    EXPECT_TRUE(narrow->Predefined() && wide->Predefined());

    // Only the codes that differ between the sets have a column. The page feed and both line
    // densities are the same for the three and are checked as constants in the loop.
    struct {
        int id;
        const char* name;
        const char* init;
        const char* cpi10;
        const char* cpi17;
        const char* boldOn;
        const char* italicOn;
        const char* wideOn;
    } const sets[] = {
        {1, "EPSON FX-80", "#27#64", "#27#80#18", "#27#80#15", "#27#71", "#27#52", "#27#87#01"},
        {2, "EPSON 2", "#27#64", "#18", "#15", "#27#71", "#27#52", "#27#87#01"},
        {3, "HP - laser, atrament", "#27#64#27#40#49#55#85", "#27#40#115#49#48#72", "#27#40#115#49#55#72",
         "#27#40#115#51#66", "#27#40#115#49#83", ""},
    };
    ASSERT_EQ(p.TxtListCodePrinter()->Count(), 3);
    for (const auto& s : sets) {
        auto* set = static_cast<TTxtCodePrinter*>(p.TxtListCodePrinter()->GetParam(s.id));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Name(), QString::fromUtf8(s.name));
        EXPECT_EQ(set->Init(), QString::fromUtf8(s.init));
        EXPECT_EQ(set->NextPage(), QStringLiteral("#12"));
        EXPECT_EQ(set->LPI(8), QStringLiteral("#27#48"));
        EXPECT_EQ(set->LPI(6), QStringLiteral("#27#50"));
        EXPECT_EQ(set->CPI(10), QString::fromUtf8(s.cpi10));
        EXPECT_EQ(set->CPI(17), QString::fromUtf8(s.cpi17));
        EXPECT_EQ(set->BoldOn(), QString::fromUtf8(s.boldOn));
        EXPECT_EQ(set->ItalicOn(), QString::fromUtf8(s.italicOn));
        EXPECT_EQ(set->WideOn(), QString::fromUtf8(s.wideOn));
        EXPECT_TRUE(set->Predefined());
        // Predefined sets report the changed state even in a fresh list, so this state does not
        // prove that a user edited them.
        EXPECT_EQ(set->State(), spsChanged);
    }
    // An ID that is not in the list is accepted by the setter; asking for the active set then
    // falls back to the one with ID 1 instead of returning null.
    p.SetTxtCodePrinter(77);
    EXPECT_EQ(p.GetActTxtCodePrinter()->ID(), 1);
}

TEST_P(PrintSettingsTest, OutputKindPredicates)
{
    // Printer, file, graphics, text, table, control codes.
    const char* const table[15] = {
        "PGC",  // ptGraphics
        "P TX", // ptText
        "FG",   // ptPDFFile
        "FT",   // ptTxtFile
        "FG",   // ptHtmlFile
        "FG",   // ptGifFile
        "FG",   // ptRTFFile
        "FTK",  // ptDBFFile
        "FTK",  // ptCalcFile
        "FT",   // ptTxtCPIFile
        "P TX", // ptPort
        "FTX",  // ptTxtPrnFile
        "P TX", // ptCopyToPort
        "FTK",  // ptXMLFile
        "FG",   // ptPDFBase
    };
    TPrintParamList p(&global);
    // The loop index is cast to the enumeration, so the table rows must stay in the order of its
    // values 0 to 14. A new output kind needs both a row and a higher bound.
    for (int type = 0; type < 15; ++type) {
        p.SetPrintType(TPrintType(type));
        // A missing letter is checked as strictly as a present one: "FTK" demands file, text and
        // table, and also demands that printer, graphics and control codes are false.
        const QString flags = QString::fromLatin1(table[type]);
        EXPECT_EQ(p.IsPrinterType(), flags.contains(u'P')) << type;
        EXPECT_EQ(p.IsFilePrintType(), flags.contains(u'F')) << type;
        EXPECT_EQ(p.IsGraphicsPrintType(), flags.contains(u'G')) << type;
        EXPECT_EQ(p.IsTextPrintType(), flags.contains(u'T')) << type;
        EXPECT_EQ(p.IsCalcPrintType(), flags.contains(u'K')) << type;
        EXPECT_EQ(p.TxtCodeAreNeeded(), flags.contains(u'X')) << type;
        // The e-mail output kind is stored apart from the print kind but must answer the table
        // question by the same K column.
        p.SetPrintTypeToEmail(TPrintType(type));
        EXPECT_EQ(p.IsCalcPrintTypeToEmail(), flags.contains(u'K')) << type;
    }
}

TEST_P(PrintSettingsTest, MarginsTakeTheLargerAndShiftByTheExcess)
{
    TPrintParamList p(&global);
    p.SetPageWidth(Mm(210));
    p.SetPageHeight(Mm(297));
    // The physical margin of 6 beats the default used margin of 5. The shift is only what the used
    // margin has beyond the physical one, so it stays at 0 and does not become −1.
    p.SetMarginesLewyFiz(Mm(6));
    EXPECT_EQ(p.MarginesLewy(), Mm(6));
    EXPECT_EQ(p.PrzesuniecieMarginesuPoziomego(), Mm(0));
    // Now the used margin is the larger: 8 wins, and the shift is 8 − 6 = 2.
    p.SetMarginesLewyUzyt(Mm(8));
    EXPECT_EQ(p.MarginesLewy(), Mm(8));
    EXPECT_EQ(p.PrzesuniecieMarginesuPoziomego(), Mm(2));
    p.SetMarginesGornyFiz(Mm(4.25));
    // The used top margin is still the default 5, so the shift is 5 − 4.25 = 0.75.
    EXPECT_EQ(p.PrzesuniecieMarginesuPionowego(), Mm(0.75));
    // Width is 210 − 8 − 5 and height is 297 − 5 − 5; the sides without a physical margin count
    // with their default 5.
    EXPECT_EQ(p.ClientPageWidth(), Mm(197));
    EXPECT_EQ(p.ClientPageHeight(), Mm(287));
}

TEST_P(PrintSettingsTest, SharedSwitchesAndDerivedProperties)
{
    TPrintParamList p(&global);
    p.SetPrintOriginalCopy(true);
    // The list's own switch is not enough. The getter also needs the permission, which the next
    // setter stores in the global parameters and so opens for each list that shares them.
    EXPECT_FALSE(p.PrintOriginalCopy());
    p.SetOrginalCopyPossible(true);
    EXPECT_TRUE(p.PrintOriginalCopy());
    EXPECT_TRUE(global.fOrginalCopyPossible);

    EXPECT_FALSE(p.RectangleType());
    // Without parameter 12 there is nowhere to keep the value, so the setter has no effect.
    // AddParamRectangle creates the parameter, and from then on the property reads and writes its
    // text, "1" or "0".
    p.SetRectangleType(true);
    EXPECT_FALSE(p.RectangleType());
    p.AddParamRectangle(true);
    EXPECT_TRUE(p.RectangleType());
    EXPECT_EQ(p.GetParam(12)->GetString(), QStringLiteral("1"));
    p.SetRectangleType(false);
    EXPECT_EQ(p.GetParam(12)->GetString(), QStringLiteral("0"));

    // The address and the ID are set before the file, because the entry made by SetGeneratedFile
    // carries the values in force at that moment. The file list itself comes into being with the
    // first file.
    p.SetEmailAdress(QStringLiteral("a@b.pl"));
    p.SetID_PodmiotWydruku(7);
    EXPECT_FALSE(p.FileParamListCreated());
    p.SetGeneratedFile(QStringLiteral("/tmp/x.pdf"));
    EXPECT_TRUE(p.FileParamListCreated());
    ASSERT_EQ(p.FileParamList()->Count(), 1);
    EXPECT_EQ(p.FileParamList()->GetParam(0)->fEmail, QStringLiteral("a@b.pl"));
    EXPECT_EQ(p.FileParamList()->GetParam(0)->fID_PodmiotWydruku, 7);

    TPrintParamList* sender = nullptr;
    p.SetOnSetEditStateReadOnly([&](TPrintParamList* s) { sender = s; });
    p.SetEditStateReadOnly(true);
    EXPECT_EQ(sender, &p);
    EXPECT_TRUE(p.EditStateReadOnly());
}

TEST_P(PrintSettingsTest, AnUnknownPrinterNameMakesTheDefaultCurrent)
{
    TPrintParamList p(&global);
    p.SetPrinterName(QStringLiteral("no such queue"));
    // The settings keep the unknown name as given, while the current printer moves to the system
    // default. Without a default printer indexOf gives −1, and the comparison expects that index
    // too.
    EXPECT_EQ(p.PrinterName(), QStringLiteral("no such queue"));
    EXPECT_EQ(Printer().PrinterIndex(), Printer().Printers().indexOf(QPrinterInfo::defaultPrinterName()));
    // The current printer is shared beyond this test, so the selection is put back for the tests
    // that follow.
    Printer().SetPrinterIndex(-1);
}

TEST_P(PrintSettingsTest, FileNameForPrintToFile)
{
    TPrintParamList p(&global);
    p.SetFileName(QStringLiteral("Faktura 1/2024?"));
    // Characters not wanted in a file name are dropped without a substitute, so "1/2024?" closes
    // up to "12024".
    EXPECT_EQ(p.FileNameForPrintToFile(), QStringLiteral("Faktura 12024"));
    p.SetDoNazwaPlikDodajNazwaFirma(true);
    p.SetNazwaFirmaDoPlik(QStringLiteral("F01"));
    EXPECT_EQ(p.FileNameForPrintToFile(), QStringLiteral("F01_Faktura 12024"));
}

TEST_P(PrintSettingsTest, ValueTextRoutines)
{
    // A value runs from the first colon to the first caret, so later colons belong to it:
    // "Adres:ul. X:5^B:2" gives "ul. X:5". A text with neither sign is all value, and a caret
    // before any colon gives an empty value. Deleting cuts through the first caret, or empties a
    // text without one.
    struct {
        const char* text;
        const char* first;
        const char* afterDelete;
    } const cases[] = {
        {"Underline:1^Size:10", "1", "Size:10"},
        {"Adres:ul. X:5^B:2", "ul. X:5", "B:2"},
        {"", "", ""},
        {"VISIBLE:1", "1", ""},
        {"abc", "abc", ""},
        {"a^b:c", "", "b:c"},
        {"Key:", "", ""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TPrintParam::GetFirstValue(text), QString::fromUtf8(c.first)) << c.text;
        TPrintParam::DeleteFirstValue(text);
        EXPECT_EQ(text, QString::fromUtf8(c.afterDelete)) << c.text;
    }
    struct {
        const char* text;
        bool value;
    } const bools[] = {{"1", true}, {"2", false}, {"0", false}, {"x", true}, {"", true}, {"-1", false}};
    // Only the integer 1 is true; other integers are false. The default is used just for text that
    // is not an integer, such as "x" or the empty text.
    for (const auto& c : bools)
        EXPECT_EQ(TPrintParam::StrToBoolDef(QString::fromUtf8(c.text), true), c.value) << c.text;
    EXPECT_EQ(TPrintParam::StrToIntDef(QString(), 42), 42);
    EXPECT_EQ(TPrintParam::StrToIntDef(QStringLiteral("17"), 42), 17);
    EXPECT_EQ(TPrintParam::StrToIntDef(QStringLiteral("1,5"), 42), 42);
    // Only plain decimal integers count.
    for (const char* text : {"1 ", " 1", "+1", "0x1", "$1", "1.0", "-", "2147483648"}) {
        // 2147483648 is one above the 32-bit maximum and must give the default, not a wrapped
        // number. The false default below also catches a lenient reader that takes "1 " or "+1"
        // for 1.
        EXPECT_EQ(TPrintParam::StrToIntDef(QString::fromUtf8(text), 42), 42) << text;
        EXPECT_FALSE(TPrintParam::StrToBoolDef(QString::fromUtf8(text), false)) << text;
    }
    EXPECT_EQ(TPrintParam::StrToIntDef(QStringLiteral("-2147483648"), 42), INT32_MIN);
    EXPECT_EQ(TPrintParam::StrToIntDef(QStringLiteral("007"), 42), 7);
}

// GoogleTest builds the test names from the locale names, so these must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Locales, PrintSettingsTest, ::testing::Values(PolishLocale, DotLocale),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
