/*
 * Drives TfPrintWindow through simulated keys and clicks and checks its layout, the settings it
 * stores in the TPrintParamList, the actions it asks for and the result it closes with. Most tests
 * go through the fixture's Show, which runs a step inside the modal loop and returns the window's
 * result, while the callback set in the constructor records the actions. Parameters, kits and
 * global flags are set before Show, because the window is filled from them when it opens. The last
 * test goes without the fixture and opens the window from a print job through the installed hook.
 */
#include "controls/lists/vhComboBox.h"
#include "foundation/forms/vhBitBtn.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/Instalacja.h"
#include "print/engine/ui/PrintWindow.h"
#include "print/engine/ui/PrintWindowExt.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The pictures go into a folder beside the test program, made on demand. A failed ASSERT here
// leaves just this function, so the calling test goes on with its other checks.
void SavePicture(QWidget& widget, const QString& name)
{
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(pictures.filePath(name)));
}

void TypeInto(QSpinBox* aEdit, int aValue)
{
    // Selecting the old content makes the digits replace it: with 1 in the edit, typing 3 gives 3
    // and not 13 or 31. Real key events also let the window react as it does to a user, which a
    // plain setValue would not fully show.
    aEdit->setFocus();
    aEdit->selectAll();
    QTest::keyClicks(aEdit, QString::number(aValue));
}

// Leaves the edit as the user does: the focus moves on.
void Leave(QSpinBox* aEdit, QWidget* aNext)
{
    // Return commits the typed text, and the move of the focus then gives the window its chance to
    // correct the value.
    QTest::keyClick(aEdit, Qt::Key_Return);
    aNext->setFocus();
}

// The window works directly on params, so a test can look at the stored settings both while the
// window is open and after it has closed.
class PrintWindowTest : public ::testing::Test {
protected:
    PrintWindowTest()
    {
        params.SetTitle(QStringLiteral("Zestawienie faktur"));
        window.fPrintParamList = &params;
        // The copy count is noted at the moment of the action, since later typing and the final
        // close change it again. This shows that the window was collected before the action ran.
        window.fonPrintAction = [this](TPrAction aAction) {
            actions << aAction;
            copiesAtAction << params.CopyCount();
        };
    }
    // Runs aStep in the open window and returns the modal result. The timer has to be set before
    // ShowModal, which blocks until the window closes. A step that leaves the window open is ended
    // with 99, so that the test cannot hang; tests that care about closing compare the result with
    // a named one.
    int Show(const std::function<void()>& aStep)
    {
        QTimer::singleShot(0, &window, [this, aStep] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            aStep();
            if (window.isVisible())
                window.done(99);
        });
        return window.ShowModal();
    }

    // The order matters: params keeps to the address of global, and window is given the address of
    // params, so each is built before and destroyed after the one that uses it.
    TGlobalParams global;
    TPrintParamList params{&global};
    TfPrintWindow window;
    printtest::TScriptedMessages messages;
    QList<TPrAction> actions;
    QList<int32_t> copiesAtAction;
};

TEST_F(PrintWindowTest, WithoutParametersTheWindowEndsBelowThePageGroup)
{
    Show([this] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Zestawienie faktur"));
        // The height follows from the page group. With the group at y 200 and 100 high, the base
        // panel is 316 high, the window 354, and the preview button sits at 322.
        const int base = window.GBStrony->y() + window.GBStrony->height() + 16;
        EXPECT_EQ(window.PBase->height(), base);
        EXPECT_EQ(window.height(), base + 38);
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a dialog border";
        EXPECT_EQ(window.BBPreview->y(), base + 6);
        EXPECT_TRUE(window.BBPrint->isVisible());
        EXPECT_FALSE(window.BBSave->isVisible());
        EXPECT_FALSE(window.CBZestaw->isEnabled()) << "one kit";
        SavePicture(window, QStringLiteral("PrintWindow.png"));
    });
}

TEST_F(PrintWindowTest, ActionsCollectTheWindowAndCloseReturnsThirteen)
{
    // Three counts are typed to tell the three collections apart: the preview sees 3, the print
    // sees 2, and Escape stores 4 without adding an action.
    const int result = Show([this] {
        TypeInto(window.QKopie, 3);
        QTest::mouseClick(window.BBPreview, Qt::LeftButton);
        TypeInto(window.QKopie, 2);
        QTest::mouseClick(window.BBPrint, Qt::LeftButton);
        TypeInto(window.QKopie, 4);
        QTest::keyClick(window.QKopie, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindow::ResultClose);
    EXPECT_EQ(actions, (QList<TPrAction>{paPreview, paPrintWrite}));
    EXPECT_EQ(copiesAtAction, (QList<int32_t>{3, 2}));
    EXPECT_EQ(params.CopyCount(), 4) << "the close with 13 collects the window";
}

// A parameter that refuses its value.
class TRefusingParam : public TPrintParamBool {
public:
    // The value itself is harmless; the refusal comes from PoprawneDane, so the check of the
    // settings fails whatever else the window holds.
    TRefusingParam() : TPrintParamBool(30, QStringLiteral("Zgoda"), false) {}
    bool PoprawneDane() override { return false; }
};

TEST_F(PrintWindowTest, PrintAndSendCloseTheWindowWhenTheSettingsAskSo)
{
    params.SetafterPrintSendCloseWindow(true);
    // The same scenario runs for both closing buttons through a pointer to member. The actions of
    // the two rounds add up in one list, hence the four entries expected after the loop.
    for (TvhBitBtn* TfPrintWindow::*button : {&TfPrintWindow::BBPrint, &TfPrintWindow::BBSend}) {
        EXPECT_EQ(Show([this, button] {
                      QTest::mouseClick(window.BBPreview, Qt::LeftButton);
                      EXPECT_TRUE(window.isVisible()) << "a preview keeps the window open";
                      QTest::mouseClick(window.*button, Qt::LeftButton);
                      EXPECT_FALSE(window.isVisible());
                  }),
                  TfPrintWindow::ResultClose);
    }
    EXPECT_EQ(actions, (QList<TPrAction>{paPreview, paPrintWrite, paPreview, paSendEmail}));
    // The closing flag is still set, so a window that stays open now can be put down to the
    // refused parameter alone.
    params.AddParam(new TRefusingParam);
    Show([this] {
        QTest::mouseClick(window.BBPrint, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible()) << "refused settings keep the window open";
    });
}

TEST_F(PrintWindowTest, OptionsOpenOnTheCollectedSettingsAndTheWindowShowsThemAgain)
{
    EXPECT_EQ(window.Image1->size(), QSize(32, 32));
    EXPECT_FALSE(window.Image1->pixmap().isNull());
    // The paper starts at 1 so that the 2 chosen in the options is a real change, visible both in
    // the main window's combo and in the stored settings.
    params.SetTxtPaperSize(1);
    const int result = Show([this] {
        TypeInto(window.QKopie, 4);
        // Queued before the click on BBAdvanced, because that click returns only when the options
        // window has closed. The checks after the click therefore see the main window already
        // refreshed.
        QTimer::singleShot(0, [this] {
            auto* options = qobject_cast<TfPrintWindowExt*>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->windowTitle(), QStringLiteral("Ustawienia drukowania"));
            EXPECT_EQ(options->parent(), &window);
            EXPECT_EQ(window.fPrintWindowExt, options);
            EXPECT_EQ(params.CopyCount(), 4) << "the window was collected first";
            options->PGMain->setCurrentWidget(options->TSText);
            options->CBRodzStrTxt->SetIntIndex(2);
            // The handler is called by hand after the index is set from code, so that the options
            // window takes the value the way it takes a user's choice.
            options->CBRodzStrTxt->OnChange(options->CBRodzStrTxt);
            QTest::mouseClick(options->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(window.BBAdvanced, Qt::LeftButton);
        EXPECT_TRUE(window.fPrintWindowExt.isNull());
        EXPECT_EQ(window.CBSheetSize->IntIndex(), 2) << "the paper chosen in the options";
        EXPECT_EQ(window.CBSheetSize->Items().Count(), 2);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindow::ResultClose);
    EXPECT_EQ(params.TxtPaperSize(), 2);
}

TEST_F(PrintWindowTest, TheFolderEditsKeyOpensTheFolderPicker)
{
    vhtest::TempDir target;
    params.SetPrintType(ptPDFFile);
    params.SetDirectoryName(QDir::tempPath());
    // Capturing by reference is fine in both lambdas, because Show blocks until the window is
    // closed and the test's locals live that long.
    Show([&] {
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Wybór katalogu wysyłanych plików"));
            // This is the object name Qt gives the name field in its own file dialog; a native
            // dialog has no such child, and the test would stop at the assertion.
            auto* edit = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // The bare folder name is enough, since the picker opens in the temporary folder set
            // as the directory above and the target lies in it.
            QTest::keyClicks(edit, QFileInfo(target.Path()).fileName());
            QTest::keyClick(edit, Qt::Key_Return);
        });
        window.QEKatalog->setFocus();
        QTest::keyClick(window.QEKatalog, Qt::Key_F6);
        // Compared as QDir values, so that a trailing separator in the edit makes no difference.
        EXPECT_EQ(QDir(window.QEKatalog->text()), QDir(target.Path()));
    });
}

TEST_F(PrintWindowTest, TheSystemCloseCollectsNothing)
{
    const int result = Show([this] {
        TypeInto(window.QKopie, 5);
        // Unlike Escape or the close button, this goes through the window's system close: the
        // typed 5 is dropped and the count stays at its initial 1.
        window.close();
    });
    EXPECT_NE(result, TfPrintWindow::ResultClose);
    EXPECT_EQ(params.CopyCount(), 1);
}

TEST_F(PrintWindowTest, InvalidSettingsRunNoActionAndKeepTheWindowOpen)
{
    params.AddParam(new TRefusingParam);
    Show([this] {
        // Both buttons are tried in one step; an action run by either would show up in the list
        // checked after the window has closed.
        QTest::mouseClick(window.BBPreview, Qt::LeftButton);
        QTest::mouseClick(window.BBPrint, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(PrintWindowTest, PageRangeAndCopiesAreCorrectedWhenLeft)
{
    global.fOrginalCopyPossible = true;
    Show([this] {
        window.RBWszystkie->setChecked(true);
        // Typing a page number is itself enough to switch from all pages to the range, without a
        // click on the radio button.
        TypeInto(window.QEPageSince, 5);
        EXPECT_TRUE(window.RBWymienione->isChecked());
        // The edge that was just left wins and pulls the other along: leaving "to" at 3 lowers
        // "since" from 5 to 3, and leaving "since" at 5 then raises "to" from 3 to 5.
        TypeInto(window.QEPageTo, 3);
        Leave(window.QEPageTo, window.QEPageSince);
        EXPECT_EQ(window.QEPageSince->value(), 3);
        TypeInto(window.QEPageSince, 5);
        Leave(window.QEPageSince, window.QEPageTo);
        EXPECT_EQ(window.QEPageTo->value(), 5);

        EXPECT_TRUE(window.CBOrginalKopia->isVisible());
        EXPECT_FALSE(window.CBOrginalKopia->isEnabled());
        // The check box is usable from two copies up. Typing 0 and leaving corrects the count to
        // 1, which disables the box again; it was checked meanwhile, and the stored flag must
        // still come out false.
        TypeInto(window.QKopie, 2);
        EXPECT_TRUE(window.CBOrginalKopia->isEnabled());
        window.CBOrginalKopia->setChecked(true);
        TypeInto(window.QKopie, 0);
        Leave(window.QKopie, window.QEPageTo);
        EXPECT_EQ(window.QKopie->value(), 1);
        EXPECT_FALSE(window.CBOrginalKopia->isEnabled());
        QTest::mouseClick(window.BBClose, Qt::LeftButton);
    });
    EXPECT_EQ(params.PageRangeSince(), 5);
    EXPECT_EQ(params.PageRangeTo(), 5);
    EXPECT_FALSE(params.PrintAllPage());
    EXPECT_EQ(params.CopyCount(), 1);
    EXPECT_FALSE(params.PrintOriginalCopy()) << "original and copy need two copies";
}

TEST_F(PrintWindowTest, NoCopiesAreNeverStored)
{
    const int result = Show([this] {
        // Escape is pressed while the focus is still in the edit, so the correction made on
        // leaving it cannot be relied on; the collecting itself has to turn 0 into 1.
        TypeInto(window.QKopie, 0);
        QTest::keyClick(window.QKopie, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindow::ResultClose);
    EXPECT_EQ(params.CopyCount(), 1);
}

TEST_F(PrintWindowTest, TheSpreadsheetKindDisablesThePageGroup)
{
    params.SetPrintType(ptCalcFile);
    params.SetCanWriteToTabWymuszono(true);
    Show([this] {
        EXPECT_EQ(window.CBRodzaj->IntIndex(), ptCalcFile);
        EXPECT_FALSE(window.GBStrony->isEnabled());
        EXPECT_FALSE(window.QKopie->isEnabled());
        EXPECT_TRUE(window.BBSave->isVisible());
        EXPECT_FALSE(window.BBPrint->isVisible());
        // Going back to the graphic kind in the same window shows that the disabling follows the
        // chosen kind and is not fixed when the window opens.
        window.CBRodzaj->SetIntIndex(ptGraphics);
        window.CBRodzaj->OnChange(window.CBRodzaj);
        EXPECT_TRUE(window.GBStrony->isEnabled());
        EXPECT_TRUE(window.BBPrint->isVisible());
    });
}

TEST_F(PrintWindowTest, WithoutTextOutputTheTextKindsAreGone)
{
    // The flag has to be set before Show. The five kinds left are the ones the combo has when
    // text, tabular and database output are all off.
    global.fTxtIsPossible = false;
    Show([this] {
        QStringList kinds;
        for (int i = 0; i < window.CBRodzaj->Items().Count(); ++i)
            kinds << window.CBRodzaj->Items().Strings(i);
        EXPECT_EQ(kinds, (QStringList{QStringLiteral("Graficzny"), QStringLiteral("Do PDF"), QStringLiteral("Do RTF"),
                                      QStringLiteral("Do pliku HTML"), QStringLiteral("Do pliku GIF")}));
    });
}

// A defined printout asks whether to save only when something was changed in it: closed untouched, it closes.
TEST_F(PrintWindowTest, ADefinedPrintoutAsksWhetherToSave)
{
    // The title alone makes this printout a defined one for the window; the rest of the setup is
    // that of the other tests.
    params.SetTitle(QStringLiteral("Wydruki definiowane"));
    const int untouched = Show([this] { QTest::mouseClick(window.BBClose, Qt::LeftButton); });
    EXPECT_EQ(untouched, TfPrintWindow::ResultNotSaved);
    EXPECT_EQ(messages.Shown, QStringList());
    const int typedBack = Show([this] {
        // The count goes from 1 to 6 and back to 1. No question may come, so the window has to
        // compare the values with those it opened with and not just remember that something was
        // typed.
        TypeInto(window.QKopie, 6);
        TypeInto(window.QKopie, 1);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(typedBack, TfPrintWindow::ResultNotSaved);
    EXPECT_EQ(messages.Shown, QStringList());
    // A parameter's own window writes into the parameter: a change as well.
    auto* parametr = new TPrintParamBool(100, QStringLiteral("Parametr"), false);
    params.AddParam(parametr);
    // The answer is scripted before the window opens, because the question appears during the
    // close, inside the modal loop.
    messages.Answers = {TKomButtonType::kNie};
    const int ownWindow = Show([this, parametr] {
        parametr->SetValue(true);
        QTest::mouseClick(window.BBClose, Qt::LeftButton);
    });
    EXPECT_EQ(ownWindow, TfPrintWindow::ResultNotSaved);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Czy zapisać dane?")});
    messages.Shown.clear();
    // A title typed into its memo is a change as well.
    auto* tytul = new TPrintParamTextHTML(101, QStringLiteral("Tytuł"));
    // The parameter has to sit on the main window, or the search for its memo below would find
    // nothing.
    tytul->SetPrintParamOnWindow(ppwMain);
    params.AddParam(tytul);
    messages.Answers = {TKomButtonType::kNie};
    const int titled = Show([this] {
        auto* memo = window.findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral(" XYZ"));
        QTest::mouseClick(window.BBClose, Qt::LeftButton);
    });
    EXPECT_EQ(titled, TfPrintWindow::ResultNotSaved);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Czy zapisać dane?")});
    messages.Shown.clear();

    // A refusal leaves the stored count at 1 although 6 was typed; the window still closes, with
    // the result for unsaved settings.
    messages.Answers = {TKomButtonType::kNie};
    const int declined = Show([this] {
        TypeInto(window.QKopie, 6);
        QTest::mouseClick(window.BBClose, Qt::LeftButton);
    });
    EXPECT_EQ(declined, TfPrintWindow::ResultNotSaved);
    EXPECT_EQ(params.CopyCount(), 1);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Czy zapisać dane?")});

    const int saved = Show([this] {
        TypeInto(window.QKopie, 6);
        // For a defined printout even the system close can store the window: 6 copies are kept
        // here, while the same close in TheSystemCloseCollectsNothing leaves the count as it was.
        window.close();
    });
    EXPECT_EQ(saved, TfPrintWindow::ResultClose);
    EXPECT_EQ(params.CopyCount(), 6);
}

TEST_F(PrintWindowTest, ManyParametersScrollWithinTheScreen)
{
    for (int i = 0; i < 80; ++i)
        params.AddParam(new TPrintParamBool(100 + i, QStringLiteral("Parametr %1").arg(i), false));
    Show([this] {
        EXPECT_EQ(window.Panels().Count(), 80);
        const int screen = window.screen()->availableGeometry().height();
        // Everything in the window outside the scroll area. It cancels out in the limit below: on
        // a screen 1000 high with a rest of 150 the area may take 654, so the window ends at 804
        // at most.
        const int rest = window.height() - window.SBMain->height();
        EXPECT_LE(window.SBMain->height(), screen - rest - 200 + 4);
        EXPECT_EQ(window.PBase->height(), window.SBMain->y() + window.SBMain->height() + 16);
        EXPECT_EQ(window.height(), window.PBase->height() + 38);
        EXPECT_GE(window.SBMain->viewport()->width(), window.GBStrony->x() + window.GBStrony->width())
            << "the window widens so that the scroll bar leaves the panels whole";
        EXPECT_FALSE(window.SBMain->horizontalScrollBar()->isVisible());
        SavePicture(window, QStringLiteral("PrintWindowParams.png"));
    });
}

} // namespace

namespace {

TEST_F(PrintWindowTest, AKitDeletedInTheOptionsIsNoLongerOffered)
{
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("Stary"));
    // Delete has to mark the kit and leave the object in place, which the assertion through the
    // same pointer relies on. The case is a kit that still exists but is marked as deleted, and
    // the combo must skip it.
    kit->SetState(spsChanged);
    params.ListKitOfParams()->Delete(kit->ID());
    ASSERT_TRUE(kit->Deleted());
    Show([this] {
        EXPECT_EQ(window.CBZestaw->Items().Count(), 1);
        EXPECT_FALSE(window.CBZestaw->isEnabled()) << "one kit is left";
    });
}

TEST_F(PrintWindowTest, AKitChangeRestacksTheParameterPanels)
{
    QList<TPrintParam*> bools;
    for (int i = 0; i < 4; ++i) {
        bools << new TPrintParamBool(100 + i, QStringLiteral("Parametr %1").arg(i), false);
        params.AddParam(bools.last());
    }
    // The starting layout has parameters 0, 1 and 2 on the main window and 3 in the options. It is
    // written as the programmer's definition before the kit is made, so the kit can differ from
    // it.
    bools[3]->SetPrintParamOnWindow(ppwOptions);
    params.WriteProgramerDefinition();
    // A kit that moves the second parameter to the options window and the fourth onto the main one.
    bools[1]->SetPrintParamOnWindow(ppwOptions);
    bools[3]->SetPrintParamOnWindow(ppwMain);
    for (TPrintParam* param : {bools[1], bools[3]})
        param->SetIsSaved(true);
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("Inny układ"));
    params.WriteToKitOfParams(kit);
    // The parameters go back to the starting layout after the kit was written, so the window opens
    // with 0, 1 and 2 and the change of kit has something to move.
    bools[1]->SetPrintParamOnWindow(ppwMain);
    bools[3]->SetPrintParamOnWindow(ppwOptions);
    const int32_t id = kit->ID();
    Show([this, id, &bools] {
        ASSERT_EQ(window.Panels().Count(), 3);
        window.CBZestaw->SetIntIndex(id);
        window.CBZestaw->OnChange(window.CBZestaw);
        // The count is 3 before and after the change, as one panel leaves and one comes, so it
        // cannot show a wrong stacking; the positions are checked for that.
        ASSERT_EQ(window.Panels().Count(), 3);
        int below = 0;
        for (TPrintParam* param : {bools[0], bools[2], bools[3]}) {
            const QRect place = window.Panels().GetPanel(param)->geometry();
            EXPECT_GE(place.top(), below) << "parameter " << param->ParamNo() << " overlaps the panel above";
            // QRect::bottom is the last row inside the panel, hence the added 1: a panel at 0 with
            // a height of 20 ends at row 19, and the next may start at 20.
            below = place.bottom() + 1;
        }
    });
}

TEST_F(PrintWindowTest, AKitChosenInTheWindowIsTheActiveOneAtTheNextRead)
{
    vhtest::TempDir folder;
    // Each call makes a new saver on the same folder, so what a later read finds has to come from
    // the files and not from an earlier saver.
    const auto saver = [&folder] { return TPrintSaverINI(nullptr, folder.Path(), folder.Path()); };
    {
        TGlobalParams storedGlobal;
        TPrintParamList stored(&storedGlobal);
        stored.SetPrintID(42);
        // Copy counts 2, 3 and 4 go into the kits K1, K2 and K3, so the count read at the end
        // tells which kit is active.
        for (int32_t copies = 2; copies <= 4; ++copies) {
            stored.SetCopyCount(copies);
            stored.WriteToKitOfParams(stored.AddNewKitOfParams(QStringLiteral("K%1").arg(copies - 1)));
        }
        saver().Write(&stored);
    }
    // The same print ID is set in the list that writes and in both that read; it ties them to one
    // stored printout.
    params.SetPrintID(42);
    saver().Read(&params);
    ASSERT_EQ(params.ListKitOfParams()->Count(), 4);
    // K1 is deleted but keeps its place in the list, so index 2 is still K2. The gap is the point
    // of the test: a kit stored by its position could come back as K3 after the deleted one is
    // left out.
    params.ListKitOfParams()->Delete(params.ListKitOfParams()->GetParamFromIndex(1)->ID());
    const int32_t k2 = params.ListKitOfParams()->GetParamFromIndex(2)->ID();
    const int result = Show([this, k2] {
        window.CBZestaw->SetIntIndex(k2);
        window.CBZestaw->OnChange(window.CBZestaw);
        EXPECT_EQ(params.KitOfParams(), k2);
        QTest::keyClick(window.QKopie, Qt::Key_Escape);
    });
    ASSERT_EQ(result, TfPrintWindow::ResultClose);
    saver().Write(&params);

    // A new list with its own globals reads the files, so neither the window nor params can supply
    // the answer: K2 with its 3 copies.
    TGlobalParams readGlobal;
    TPrintParamList read(&readGlobal);
    read.SetPrintID(42);
    saver().Read(&read);
    ASSERT_NE(read.GetActKitOfParams(), nullptr);
    EXPECT_EQ(read.GetActKitOfParams()->Name(), QStringLiteral("K2"));
    EXPECT_EQ(read.CopyCount(), 3);
}

TEST_F(PrintWindowTest, AFormDefinitionKitLocksTheOutput)
{
    TKitOfParams* kit = params.AddNewKitOfParams(QStringLiteral("Formularz"));
    kit->SetFormDefAsKit(true);
    const int32_t id = kit->ID();
    Show([this, id] {
        // Checked before the change, so that the disabled controls below are known to come from
        // the chosen kit.
        ASSERT_TRUE(window.CBZestaw->isEnabled());
        EXPECT_TRUE(window.QKopie->isEnabled());
        window.CBZestaw->SetIntIndex(id);
        window.CBZestaw->OnChange(window.CBZestaw);
        EXPECT_EQ(params.KitOfParams(), id);
        // The element type is spelled out because the controls have different classes and a bare
        // braced list would not give the loop a common type.
        for (QWidget* control : std::initializer_list<QWidget*>{window.CBRodzaj, window.CBPrinters, window.QKopie,
                                                               window.QEPageSince, window.BBAdvanced})
            EXPECT_FALSE(control->isEnabled());
        EXPECT_TRUE(window.BBPreview->isEnabled());
    });
}

} // namespace

namespace {

// A job that writes down the actions its window asks for.
class TRecordingJob : public TPrintManager {
public:
    // Overriding DoPrintAction means that no printing or mailing takes place; a click in the
    // window just adds to Actions.
    TRecordingJob() : TPrintManager(nullptr, 5, QStringLiteral("Lista płac"), QString()) { SetNoProgress(true); }
    void DefinePrint() override {}
    void DoPrintAction(TPrAction aPrintAction) override { Actions << aPrintAction; }
    QList<TPrAction> Actions;
};

TEST(PrintWindowHookTest, AJobShowsThePrintWindowAndRunsItsActions)
{
    // The hook is shared by the process. It is cleared first, so that the window can only come
    // from what Zainstaluj sets, and the earlier value is put back after the job.
    const TShowPrintWindowHook saved = ShowPrintWindowHook;
    ShowPrintWindowHook = nullptr;
    printengine_ui::Zainstaluj();
    TRecordingJob job;
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfPrintWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Lista płac"));
        // The window stays open after the send, since this job does not ask for it to close, so a
        // second click is needed to let Execute return. The close adds no action of its own, which
        // leaves one entry in the list.
        QTest::mouseClick(window->BBSend, Qt::LeftButton);
        QTest::mouseClick(window->BBClose, Qt::LeftButton);
    });
    job.Execute(false);
    ShowPrintWindowHook = saved;
    EXPECT_EQ(job.Actions, QList<TPrAction>{paSendEmail});
}

} // namespace
