#include "print/engine/TestPrintTxt.h"
#include "print/engine/Wojewodztwa.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/PrintCodeTxt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// An ASSERT here ends the helper alone, not the test that called it.
void SavePicture(QWidget& widget, const QString& name)
{
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(pictures.filePath(name)));
}

// Replaces the old text through key events, as a user would, and not with setText. The edit must
// be enabled for the keys to have an effect.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class PrintCodeTxtTest : public ::testing::Test {
protected:
    // Shows the dialog in the mode; the step runs inside its modal loop.
    int Show(Global::Tklawisz aMode, const std::function<void()>& aStep)
    {
        // Mode and list have to be set before ShowModal, as the dialog works from them.
        dialog.fKlawiszEdycji = aMode;
        dialog.fPrintParamList = &params;
        // The timer cannot fire before ShowModal starts its event loop, so the step finds the
        // dialog open. The step has to close it, or ShowModal does not return.
        QTimer::singleShot(0, &dialog, aStep);
        return dialog.ShowModal();
    }
    // Adds a set that is not predefined and returns the id AddNew gave it, by which the tests
    // activate it and find it again.
    int32_t UserSet(const QString& aName)
    {
        auto* set = new TTxtCodePrinter(0, aName);
        return params.TxtListCodePrinter()->AddNew(set);
    }

    // The order matters: the list is built on the address of global, and the dialog, which points
    // at the list, is destroyed before it.
    TGlobalParams global;
    TPrintParamList params{&global};
    TfPrintCodeTxt dialog;
    printtest::TScriptedMessages messages;
};

TEST_F(PrintCodeTxtTest, NewSetTakesTheNameAndTheCodesAndBecomesActive)
{
    // Taken before the dialog runs, because the new set becomes the active one and the copied
    // codes are compared with the old one.
    const TTxtCodePrinter* predefined = params.GetActTxtCodePrinter();
    const int before = params.TxtListCodePrinter()->Count();
    const int result = Show(Global::F3, [this] {
        EXPECT_TRUE(dialog.ETypDrukarki->text().isEmpty());
        // A widget has the focus only in an active window, so the check has to wait for that.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(dialog.ETypDrukarki->hasFocus());
        Type(dialog.ETypDrukarki, QStringLiteral("Moja drukarka"));
        Type(dialog.Ecpi12, QStringLiteral("#27#77"));
        Type(dialog.EwytlOn, QStringLiteral("#27#69"));
        SavePicture(dialog, QStringLiteral("PrintCodeTxt.png"));
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(result, TfPrintCodeTxt::ResultOk);
    ASSERT_EQ(params.TxtListCodePrinter()->Count(), before + 1);
    const TTxtCodePrinter* added = params.GetActTxtCodePrinter();
    // The first set a user adds gets id 10001, well apart from the predefined one with id 1.
    EXPECT_EQ(added->ID(), 10001);
    EXPECT_EQ(added->Name(), QStringLiteral("Moja drukarka"));
    EXPECT_EQ(added->State(), spsNew);
    EXPECT_EQ(added->CPI(12), QStringLiteral("#27#77"));
    EXPECT_EQ(added->BoldOn(), QStringLiteral("#27#69"));
    EXPECT_EQ(added->CPI(10), predefined->CPI(10)) << "the other codes are copied from the active set";
    EXPECT_EQ(added->Init(), predefined->Init());
}

TEST_F(PrintCodeTxtTest, NewSetWithoutNameOrWithATakenNameAddsNothing)
{
    const int before = params.TxtListCodePrinter()->Count();
    // An empty name closes the dialog without adding a set and without a message; only a taken
    // name is reported.
    EXPECT_EQ(Show(Global::F3, [this] { QTest::mouseClick(dialog.BtnOk, Qt::LeftButton); }), 1);
    EXPECT_EQ(params.TxtListCodePrinter()->Count(), before);
    EXPECT_TRUE(messages.Shown.isEmpty());

    // Upper case shows that names are compared without regard to case.
    const QString taken = params.GetActTxtCodePrinter()->Name().toUpper();
    EXPECT_EQ(Show(Global::F3,
                   [this, taken] {
                       Type(dialog.ETypDrukarki, taken);
                       // Space presses the button from the keyboard. The dialog closes with 1 in
                       // this case too, so the result alone does not tell whether a set was added.
                       QTest::keyClick(dialog.BtnOk, Qt::Key_Space);
                   }),
              1);
    EXPECT_EQ(params.TxtListCodePrinter()->Count(), before);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Zestaw kodów o takiej nazwie już istnieje.")});
    EXPECT_EQ(params.TxtCodePrinter(), 1);
}

TEST_F(PrintCodeTxtTest, APredefinedSetIsLockedInChangeMode)
{
    const TTxtCodePrinter* set = params.GetActTxtCodePrinter();
    ASSERT_TRUE(set->Predefined());
    const QString name = set->Name();
    const QString init = set->Init();
    Show(Global::F5, [this] {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        // setText works on a disabled edit as well, so this tests that OK writes nothing into a
        // predefined set, beyond the edits being locked.
        dialog.Einit->setText(QStringLiteral("#1"));
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(set->Name(), name);
    EXPECT_EQ(set->Init(), init);
}

TEST_F(PrintCodeTxtTest, ChangeModeRenamesAUserSetUnlessAnotherHasTheName)
{
    const int32_t first = UserSet(QStringLiteral("Pierwsza"));
    const int32_t second = UserSet(QStringLiteral("Druga"));
    // Change mode edits the active set, so the second one is activated first.
    params.SetTxtCodePrinter(second);
    Show(Global::F5, [this] {
        EXPECT_TRUE(dialog.ETypDrukarki->isEnabled());
        EXPECT_EQ(dialog.ETypDrukarki->text(), QStringLiteral("Druga"));
        // Differs from the first set's name only in case, which counts as taken: the rename is
        // refused with one message and the set stays "Druga".
        Type(dialog.ETypDrukarki, QStringLiteral("pierwsza"));
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(params.TxtListCodePrinter()->GetParam(second)->Name(), QStringLiteral("Druga"));
    EXPECT_EQ(messages.Shown.size(), 1);

    // The same mode with a free name stores both the name and a changed code in the set, under its
    // old id.
    Show(Global::F5, [this] {
        Type(dialog.ETypDrukarki, QStringLiteral("Trzecia"));
        Type(dialog.Enaststr, QStringLiteral("#12#13"));
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    });
    const auto* renamed = static_cast<TTxtCodePrinter*>(params.TxtListCodePrinter()->GetParam(second));
    EXPECT_EQ(renamed->Name(), QStringLiteral("Trzecia"));
    EXPECT_EQ(renamed->NextPage(), QStringLiteral("#12#13"));
    EXPECT_EQ(params.TxtListCodePrinter()->GetParam(first)->Name(), QStringLiteral("Pierwsza"));
}

TEST_F(PrintCodeTxtTest, CancelLeavesTheSetAlone)
{
    const int32_t id = UserSet(QStringLiteral("Moja"));
    params.SetTxtCodePrinter(id);
    EXPECT_EQ(Show(Global::F5,
                   [this] {
                       Type(dialog.ETypDrukarki, QStringLiteral("Inna"));
                       // Escape is sent to the edit that has just been changed, and the typed name
                       // must be dropped with the dialog.
                       QTest::keyClick(dialog.ETypDrukarki, Qt::Key_Escape);
                   }),
              TfPrintCodeTxt::ResultAnuluj);
    EXPECT_EQ(params.GetActTxtCodePrinter()->Name(), QStringLiteral("Moja"));
}

TEST(TestPrintTxtTest, TheTestPrintoutIsATextPrintoutOfTheCodeLines)
{
    TTestPrintTxt job;
    job.SetNoProgress(true);
    // Builds the objects of the printout without printing, so they can be inspected.
    job.PrepareDefinition();
    EXPECT_EQ(job.GetTitle(), QStringLiteral("Test kodów tekstowych drukarki"));
    EXPECT_EQ(job.Params()->PrintType(), ptText);
    QStringList objects;
    QList<int32_t> sizes;
    for (int i = 0; i < job.AllObjects()->Count(); ++i) {
        TPrintObject* object = job.AllObjects()->Items(i);
        objects << object->ToString();
        // Only text objects have a size. Fifteen objects give nine sizes, as separators and other
        // kinds are passed over.
        if (auto* text = dynamic_cast<TPrintTextObject*>(object))
            sizes << text->GetSize();
    }
    ASSERT_EQ(objects.size(), 15);
    EXPECT_EQ(objects[0], QStringLiteral("TPrintTextObject, text: Wydruk testowy kodów drukarki"));
    EXPECT_EQ(objects[2], QStringLiteral("TPrintObjectSepare"));
    // The label takes six characters, so the line is 60 long at CPI10 and, with 114 dashes, 120 at
    // CPI20: in both cases six inches of print.
    EXPECT_EQ(objects[4], QStringLiteral("TPrintTextObject, text: CPI10 ") + QString(54, u'-'));
    EXPECT_EQ(objects[8], QStringLiteral("TPrintTextObject, text: CPI20 ") + QString(114, u'-'));
    EXPECT_TRUE(objects[10].contains(QStringLiteral("<B>To powinno być wytłuszczone</B>"))) << objects[10].toStdString();
    EXPECT_TRUE(objects[11].contains(QStringLiteral("<I>To powinno być pochylone</I>"))) << objects[11].toStdString();
    EXPECT_EQ(objects[13], QStringLiteral("TPrintTextObject, text: Polskie litery: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(objects[14], QStringLiteral("TPrintObjectSepare"));
    EXPECT_EQ(sizes, (QList<int32_t>{12, 12, 12, 12, 11, 9, 8, 6, 12}));
}

TEST(WojewodztwaTest, CodesAndNamesRunOverTheSixteenVoivodeships)
{
    const QVariantList codes = KodyWojewodztw().toList();
    const QVariantList names = NazwyWojewodztw().toList();
    ASSERT_EQ(codes.size(), 16);
    ASSERT_EQ(names.size(), 16);
    for (int i = 0; i < 16; ++i) {
        // The type is checked apart from the value, because toInt would also accept a number held
        // as text.
        EXPECT_EQ(codes[i].typeId(), QMetaType::Int);
        EXPECT_EQ(codes[i].toInt(), i + 1);
    }
    // Names follow the order of the codes, so the name at index 4 belongs to code 5. Samples from
    // the start, middle and end would show a shifted list.
    EXPECT_EQ(names[0].toString(), QStringLiteral("Dolnośląskie"));
    EXPECT_EQ(names[4].toString(), QStringLiteral("Łódzkie"));
    EXPECT_EQ(names[13].toString(), QStringLiteral("Warmińsko-Mazurskie"));
    EXPECT_EQ(names[15].toString(), QStringLiteral("Zachodniopomorskie"));
    // The second pair of functions must return the same lists as the first.
    EXPECT_EQ(WojewodztwaKody(), KodyWojewodztw());
    EXPECT_EQ(WojewodztwaNazwy(), NazwyWojewodztw());
}

} // namespace
