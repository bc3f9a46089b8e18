/*
 * Checks how kits, named sets of print parameter values, are stored, applied, added by name and
 * renumbered. Values travel from the live parameter list into a kit when it is written, and back
 * when the kit is chosen; the programmer's definition, recorded beforehand, supplies what the kit
 * itself does not hold. The fixture builds one printout with two parameters, and each test changes
 * them directly to see which values return. Tests of adding by name also script the user's answers
 * to the message window.
 */
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/tests/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

using printtest::TScriptedMessages;

// A printout with a main-page yes/no parameter and a kit-page edit.
class KitsTest : public ::testing::Test {
protected:
    // Only note is moved to the kit page; frame stays on the page a parameter has by default. The
    // tests rely on this difference, because the programmer's own list takes just the kit-page
    // parameter.
    KitsTest()
    {
        frame = new TPrintParamBool(12, QStringLiteral("Drukuj ramkę"), true);
        note = new TPrintParamEditStr(20, QStringLiteral("Uwagi"), QStringLiteral("programista"));
        note->SetPrintParamOnWindow(ppwKit);
        params.AddParam(frame);
        params.AddParam(note);
    }
    // The list hands out items of a more general type and the cast is unchecked, so use it only
    // with ids of kits.
    TKitOfParams* Kit(int32_t id) const { return static_cast<TKitOfParams*>(params.ListKitOfParams()->GetParam(id)); }

    // Declared before params, which keeps its address: it has to be built first and destroyed
    // last.
    TGlobalParams global;
    TPrintParamList params{&global};
    TPrintParamBool* frame;
    TPrintParamEditStr* note;
};

TEST_F(KitsTest, AFreshPrintoutHasTheActivePredefinedBasicKit)
{
    ASSERT_EQ(params.ListKitOfParams()->Count(), 1);
    TKitOfParams* basic = params.GetActKitOfParams();
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->ID(), 1);
    EXPECT_EQ(basic->Name(), QStringLiteral("Podstawowy"));
    EXPECT_TRUE(basic->Predefined());
    // Adding under an id already in the list renames that kit and returns the same object; no
    // second one appears.
    EXPECT_EQ(params.AddKitOfParams(1, QStringLiteral("Wzorzec")), basic);
    EXPECT_EQ(basic->Name(), QStringLiteral("Wzorzec"));
    EXPECT_EQ(params.ListKitOfParams()->Count(), 1);
}

TEST_F(KitsTest, TheProgrammersDefinitionComesBackWithTheBasicKit)
{
    // Set before the definition is written, so 2 is the count that comes back later in place of 5.
    params.SetCopyCount(2);
    params.WriteProgramerDefinition();
    ASSERT_EQ(params.ProgramerDefinitionObjectList()->Count(), 1);
    EXPECT_EQ(params.ProgramerDefinitionObjectList()->Strings(0), QStringLiteral("programista"));
    // The basic kit records both parameters, although neither was marked to be kept; the
    // programmer's list above holds note alone.
    EXPECT_EQ(Kit(1)->ParamStringList()->Count(), 2);

    frame->SetValue(false);
    note->SetString(QStringLiteral("użytkownik"));
    params.SetCopyCount(5);
    params.SetBasicKits();
    EXPECT_TRUE(frame->Value());
    EXPECT_EQ(note->GetString(), QStringLiteral("programista"));
    EXPECT_EQ(params.CopyCount(), 2);
    EXPECT_TRUE(frame->IsSaved()) << "values a kit applied are marked";
    EXPECT_TRUE(note->IsSaved());
    EXPECT_EQ(params.KitOfParams(), 1);
}

TEST_F(KitsTest, ChoosingAKitRestoresTheProgrammersKitPageValuesFirst)
{
    params.WriteProgramerDefinition();
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("Mój"));
    EXPECT_EQ(kit->ID(), 10001);
    EXPECT_EQ(kit->State(), spsNew);
    frame->SetValue(false);
    // The mark decides what a user kit records. note stays unmarked, so the kit gets one entry;
    // the left margin travels without any mark.
    frame->SetIsSaved(true);
    params.SetMarginesLewyUzyt(12);
    params.WriteToKitOfParams(kit);
    ASSERT_EQ(kit->ParamStringList()->Count(), 1) << "only the values marked to be kept";
    EXPECT_TRUE(frame->IsSaved()) << "a user kit keeps the marks";

    note->SetString(QStringLiteral("zmienione"));
    frame->SetValue(true);
    params.SetMarginesLewyUzyt(5);
    // Adding the kit did not make it active, so this call really applies it. note is absent from
    // the kit and returns from the programmer's definition, while frame and the margin come from
    // the kit.
    params.SetKitOfParams(kit->ID());
    EXPECT_EQ(note->GetString(), QStringLiteral("programista"));
    EXPECT_FALSE(frame->Value());
    EXPECT_EQ(params.MarginesLewyUzyt(), Currency(12));

    params.SetMarginesLewyUzyt(7);
    params.SetKitOfParams(kit->ID());
    EXPECT_EQ(params.MarginesLewyUzyt(), Currency(7)) << "the active kit is not applied again";
    // An unknown id is ignored and the active kit stays chosen.
    params.SetKitOfParams(4711);
    EXPECT_EQ(params.KitOfParams(), kit->ID());
}

TEST_F(KitsTest, AddingByNameAsksWhatToDoAndNumbersTheNewName)
{
    TScriptedMessages messages;
    TKitOfParams* first = params.AddKitOfParamsImp(QStringLiteral("Faktury"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(messages.Shown.isEmpty());

    const struct {
        TKomButtonType answer;
        const char* added;
    } cases[] = {{TKomButtonType::kDod2, "faktury1"}, {TKomButtonType::kDod2, "faktury2"}};
    for (const auto& c : cases) {
        messages.Answers.push_back(c.answer);
        TKitOfParams* kit = params.AddKitOfParamsImp(QStringLiteral("faktury"), false);
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->Name(), QString::fromUtf8(c.added));
        EXPECT_EQ(kit->State(), spsNew);
    }
    EXPECT_EQ(messages.Shown.last(), QStringLiteral("Istnieje już zestaw o nazwie <B>faktury</B>.^Jaką operację wykonać?"));

    messages.Answers.push_back(TKomButtonType::kAnuluj);
    EXPECT_EQ(params.AddKitOfParamsImp(QStringLiteral("FAKTURY"), false), nullptr);
    EXPECT_EQ(params.AddKitOfParamsImp(QStringLiteral("FAKTURY"), false), nullptr) << "Cancel is the default";

    // Prepares a stored kit with one entry, so that both effects of the next answer can be seen:
    // the existing kit is returned, emptied and marked as changed.
    first->SetState(spsNorm);
    first->ParamStringList()->AddPrintParamInfo(frame);
    messages.Answers.push_back(TKomButtonType::kDod1);
    EXPECT_EQ(params.AddKitOfParamsImp(QStringLiteral("Faktury"), true), first);
    EXPECT_EQ(first->State(), spsChanged);
    EXPECT_EQ(first->ParamStringList()->Count(), 0);

    // A predefined kit offers no choice: the message only refuses, nothing is returned and the
    // list keeps its length.
    const int before = params.ListKitOfParams()->Count();
    EXPECT_EQ(params.AddKitOfParamsImp(QStringLiteral("podstawowy"), false), nullptr);
    EXPECT_EQ(messages.Shown.last(), QStringLiteral("Istnieje już zestaw o nazwie <B>podstawowy</B> i jest on "
                                                    "predefiniowany.^Nie można zmienić jego parametrów."));
    EXPECT_EQ(params.ListKitOfParams()->Count(), before);

    TKitOfParams* fresh = params.AddKitOfParamsImp(QStringLiteral("Nowy"), true);
    EXPECT_EQ(fresh->State(), spsNorm) << "a new kit read from a store counts as stored";
    // first must not be used after this call; only its name matters from here on.
    params.ListKitOfParams()->Delete(first->ID());
    const qsizetype shown = messages.Shown.size();
    ASSERT_NE(params.AddKitOfParamsImp(QStringLiteral("Faktury"), false), nullptr);
    EXPECT_EQ(messages.Shown.size(), shown) << "a deleted kit's name is free again";
}

TEST_F(KitsTest, OriginalAndCopyTravelOnlyWhileTheyArePossible)
{
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("Kopie"));
    params.SetPrintOriginalCopy(true);
    params.WriteToKitOfParams(kit);
    EXPECT_FALSE(kit->Params()->PrintOriginalCopy());
    // The printout holds a pointer to global, so the switch takes effect without passing it again.
    // The same kit is then written a second time, and only now does the setting reach it.
    global.fOrginalCopyPossible = true;
    params.WriteToKitOfParams(kit);
    EXPECT_TRUE(kit->Params()->PrintOriginalCopy());
}

TEST_F(KitsTest, NewIdsReachEveryReference)
{
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("A"));
    TKitOfParams* other = params.AddNewKitOfParams(QStringLiteral("B"));
    params.SetKitOfParams(kit->ID());
    // Created with id 0; the id used below is read from the object after AddNew, not assumed.
    auto* paper = new TTxtPaperSize(0, QStringLiteral("Rolka"), 80, 100);
    params.TxtListPaperSize()->AddNew(paper);
    params.SetTxtPaperSize(paper->ID());
    other->Params()->SetTxtPaperSize(paper->ID());
    // The pairs overlap: the new id of kit is the old id of other. Each item must be looked up
    // once by its former id, for applying the pairs one after another would carry kit on from
    // 10002 to 10003 as well.
    params.ChangeSaveParamIDs(params.ListKitOfParams(), {{kit->ID(), 10002}, {other->ID(), 10003}});
    EXPECT_EQ(kit->ID(), 10002);
    EXPECT_EQ(other->ID(), 10003) << "a new id that was another item's former one";
    EXPECT_EQ(params.KitOfParams(), 10002);
    // The paper size is referred to from two places, the printout's own settings and those stored
    // inside the kit other, and both must follow the new id.
    params.ChangeSaveParamIDs(params.TxtListPaperSize(), {{paper->ID(), 10050}});
    EXPECT_EQ(params.TxtPaperSize(), 10050);
    EXPECT_EQ(other->Params()->TxtPaperSize(), 10050);
}

} // namespace
