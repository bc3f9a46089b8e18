/*
 * Sets printout parameters from stored text and checks what they then hold and write back. The
 * first tests build single parameters and go through SetString, the typed getters and GetString,
 * including text that does not parse or names pages and ids the parameter lacks. The last test
 * joins a parameter list to a text object and follows the text both ways, from object to parameter
 * and back.
 */
#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PrintParamPredefTest, ValueTextsReadBack)
{
    TPrintParamBool yesNo(1, QStringLiteral("Tak"), true);
    TPrintParamRadio radio(2, QStringLiteral("Wiersze"), 1);
    TPrintParamEditInt number(3, QStringLiteral("Ile"), 7);
    TPrintParamCombo combo(4, QStringLiteral("Lista"), 2);
    TPrintParamEditStr text(5, QStringLiteral("Tekst"), QString());
    // Text that does not parse is replaced, not rejected: "abc" becomes 0 for the radio and the
    // combo but 1 for the integer field, and the yes/no parameter takes "true" and "2" as 0.
    // Numbers are not limited to a choice range, so the combo keeps 9.
    const struct {
        TPrintParam* param;
        const char* text;
        const char* readBack;
    } cases[] = {
        {&yesNo, "1", "1"},   {&yesNo, "true", "0"},  {&yesNo, "2", "0"},     {&radio, "3", "3"},
        {&radio, "abc", "0"}, {&number, "42", "42"},  {&number, "abc", "1"},  {&combo, "abc", "0"},
        {&combo, "9", "9"},   {&text, "a:b^c", "a:b^c"},
    };
    for (const auto& c : cases) {
        c.param->SetString(QString::fromUtf8(c.text));
        EXPECT_EQ(c.param->GetString(), QString::fromUtf8(c.readBack)) << c.text;
    }
}

TEST(PrintParamPredefTest, TheLastCheckListEntryOfAnIdDecides)
{
    // Id 3 occurs twice, and the later 3=0 overrides the earlier 3=1. Id 4 has no entry and counts
    // as unchecked.
    TPrintParamCheckList list(6, QStringLiteral("Kolumny"), QStringLiteral("3=1;5=0;3=0"));
    EXPECT_FALSE(list.CheckedForId(3));
    EXPECT_FALSE(list.CheckedForId(4));
    list.SetString(QStringLiteral("3=0;3=1"));
    EXPECT_TRUE(list.CheckedForId(3));
    // Entries without an id are read by position: index 0 is checked, index 1 is not, and index 5,
    // past the end, answers false.
    list.SetString(QStringLiteral("1;0"));
    EXPECT_TRUE(list.CheckedForIndex(0));
    EXPECT_FALSE(list.CheckedForIndex(1));
    EXPECT_FALSE(list.CheckedForIndex(5));
}

TEST(PrintParamPredefTest, TheMarkedUpTextKeepsEverythingAfterTheFirstMark)
{
    TPrintParamTextHTML param(7, QStringLiteral("Nagłówek"));
    EXPECT_TRUE(param.DrawtLineOnTop());
    EXPECT_EQ(param.PrintParamOnWindow(), ppwKit);
    // The caret separates the visibility part from the text just once; later carets and a second
    // "Text:" belong to the content.
    param.SetString(QStringLiteral("VISIBLE:0^Text:<B>a^b^Text:c"));
    EXPECT_FALSE(param.Visible());
    EXPECT_EQ(param.Text(), QStringLiteral("<B>a^b^Text:c"));
    EXPECT_EQ(param.GetString(), QStringLiteral("VISIBLE:0^Text:<B>a^b^Text:c"));
}

TEST(PrintParamPredefTest, ShiftPagesReadOnlyTheFormsPages)
{
    TPrintParamPityPrzesun shift(11, QStringLiteral("Drukuj dane na oryginalnym formularzu"), 2, false);
    // The leading 1 is the value, followed by page=shift=shift groups. The form has two pages, so
    // the group for page 3 is dropped. The comma in 2,5 is accepted, giving raw 25000, and is
    // written back as 2.5000.
    shift.SetString(QStringLiteral("1;1=2,5=0|3=7=7"));
    EXPECT_TRUE(shift.Value());
    EXPECT_EQ(shift.Przesuniecie[0][0], Currency::FromRaw(25000));
    EXPECT_EQ(shift.Przesuniecie[2][0], Currency());
    EXPECT_EQ(shift.GetString(), QStringLiteral("1;1=2.5000=0.0000|2=0.0000=0.0000"));
    shift.SetString(QStringLiteral("0"));
    EXPECT_FALSE(shift.Value());
    EXPECT_EQ(shift.Przesuniecie[0][0], Currency::FromRaw(25000)) << "pages missing from the text keep their shifts";
}

TEST(PrintParamPredefTest, AFormOfElevenPagesShiftsItsFirstTenAndLeavesTheRest)
{
    TPrintParamPityPrzesun shift(11, QStringLiteral("Formularz"), 11, true);
    EXPECT_EQ(shift.IloscStron(), 11);
    EXPECT_EQ(shift.StronyZPrzesunieciem(), 10);
    // Page numbers start at 1 and array rows at 0, so page 10 lands in row 9. Page 11 exists in
    // the form but has no shift, so its group is neither kept nor written.
    shift.SetString(QStringLiteral("1;1=1=2|10=3=4|11=5=6"));
    EXPECT_EQ(shift.Przesuniecie[9][0], Currency(3));
    EXPECT_EQ(shift.Przesuniecie[9][1], Currency(4));
    const QString text = shift.GetString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("|10=3.0000=4.0000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("11="))) << text.toStdString();
    EXPECT_NO_THROW(TPrintParamPityPrzesun(11, QStringLiteral("Formularz"), 40, false));
    try {
        TPrintParamPityPrzesun(11, QStringLiteral("Formularz"), -1, false);
        FAIL() << "a negative page count accepted";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Formularz"))) << error.Message().toStdString();
    }
}

TEST(PrintParamPredefTest, AMarkedUpTextObjectGetsATextParameter)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    std::unique_ptr<TPrintMultiTextObject> object(
        TPrintMultiTextObject::CreateHtml(QStringLiteral("<B>Tytuł</B>"), 10, paLeft));
    object->DefaultPrintParam(30, QStringLiteral("Tytuł"), &params);
    auto* param = dynamic_cast<TPrintParamTextHTML*>(params.GetParam(30));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(object->PrintParam(), param);
    // Copies from the object to its parameter; SetParamToObject below goes the other way and
    // carries visibility along with the text.
    params.WriteProgramerDefinition();
    EXPECT_EQ(param->Text(), object->GetHtmlText());
    param->SetText(QStringLiteral("Inny"));
    param->SetVisible(false);
    params.SetParamToObject();
    EXPECT_EQ(object->GetHtmlText(), QStringLiteral("Inny"));
    EXPECT_FALSE(object->GetVisible());
}

} // namespace
