/*
 * Drives the print settings window with simulated mouse and keyboard input and checks what reaches
 * the TPrintParamList behind it. A typical test fills the list, attaches it to a window, calls
 * SetDefinedParams to load the controls, and runs its steps inside the modal loop from a
 * zero-delay timer queued before ShowModal. Nested dialogs are answered the same way, so the
 * answering helper is called before the click that opens the dialog. The tests separate ordinary
 * fields, which reach the list on OK and are dropped on Cancel, from the buttons for papers, code
 * sets, fonts and kits, whose effect stays after Cancel.
 */
#include "controls/lists/vhComboBox.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/PrintCodeTxt.h"
#include "print/engine/ui/PrintWindowExt.h"
#include "testing/TempDir.h"
#include "windows/dialogs/oPytajTekstAsk.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Binds one window to one parameter list. The member order matters: params is built from a pointer
// to global and the window points at params, so the window is declared last and destroyed first.
class PrintWindowExtTest : public ::testing::Test {
protected:
    PrintWindowExtTest() { window.fPrintParamList = &params; }
    // Runs aStep inside the window's modal loop and returns the modal result. The timer must be
    // queued before ShowModal, which blocks until the window closes. If the step leaves the window
    // open, done(99) ends the loop, so a click that failed to close it shows up as a wrong result
    // instead of a hang. An ASSERT inside aStep returns only from aStep, so this fallback still
    // runs.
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
    // Hidden tabs still count in PGMain->count(), so each index is tested for visibility; the
    // captions come back in tab order.
    QStringList VisiblePages() const
    {
        QStringList pages;
        for (int i = 0; i < window.PGMain->count(); ++i)
            if (window.PGMain->isTabVisible(i))
                pages << window.PGMain->tabText(i);
        return pages;
    }

    TGlobalParams global;
    TPrintParamList params{&global};
    TfPrintWindowExt window;
};

TEST_F(PrintWindowExtTest, PagesShowByTheirRules)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ustawienia drukowania"));
    EXPECT_EQ(window.size(), QSize(554, 503));
    window.SetDefinedParams();
    EXPECT_EQ(VisiblePages(), (QStringList{QStringLiteral("Ogólne"), QStringLiteral("Graficzne"), QStringLiteral("Tekstowe")}));
    EXPECT_EQ(window.PGMain->currentWidget(), window.TSOgolne);
    EXPECT_EQ(window.CBPlikEmail->Items().Count(), 6) << "no table output: no DBF and no spreadsheet";

    // The list now gets an option placed on ppwOptions, an object parameter, supervisor rights and
    // permission for the table page. All of this is in place before SetDefinedParams, because the
    // pages are checked straight after it. The visible tabs grow from three to six, and the start
    // page moves from TSOgolne to TSParams.
    TfPrintWindowExt full;
    auto* options = new TPrintParamBool(21, QStringLiteral("Drukuj ramkę"), true);
    options->SetPrintParamOnWindow(ppwOptions);
    params.AddParam(new TPrintObjectParam(20, QStringLiteral("Stopka")));
    params.AddParam(options);
    params.SetSuperVisor(true);
    params.SetCanWriteToTabWymuszono(true);
    full.fPrintParamList = &params;
    full.SetDefinedParams();
    QStringList pages;
    for (int i = 0; i < full.PGMain->count(); ++i)
        if (full.PGMain->isTabVisible(i))
            pages << full.PGMain->tabText(i);
    // The active kit is the predefined one: the object parameters are not offered.
    ASSERT_TRUE(params.GetActKitOfParams()->Predefined());
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Ustawienia"), QStringLiteral("Ogólne"),
                                  QStringLiteral("Graficzne"), QStringLiteral("Tekstowe"), QStringLiteral("Tabelaryczne"),
                                  QStringLiteral("Definiowanie wzorców")}));
    EXPECT_EQ(full.PGMain->currentWidget(), full.TSParams);
    // With table output allowed, the DBF and spreadsheet entries missing from the first window
    // join the list: 6 + 2 = 8.
    EXPECT_EQ(full.CBPlikEmail->Items().Count(), 8);
}

TEST_F(PrintWindowExtTest, KitEditingWidensForTheKitStrip)
{
    // The caller owns the window returned by CreateKitEdit. In this mode it is 115 wider, 554 +
    // 115 = 669, and the OK button moves right by the same amount, from 386 to 501. Equal minimum
    // and maximum sizes mean that the user cannot resize it.
    std::unique_ptr<TfPrintWindowExt> kit(TfPrintWindowExt::CreateKitEdit(nullptr));
    kit->fPrintParamList = &params;
    kit->SetDefinedParams();
    EXPECT_EQ(kit->windowTitle(), QStringLiteral("Definiowanie wzorców wydruku"));
    EXPECT_EQ(kit->width(), 554 + 115);
    EXPECT_EQ(kit->minimumSize(), kit->maximumSize()) << "a dialog border";
    EXPECT_EQ(kit->BtnOk->x(), 386 + 115);
    EXPECT_EQ(kit->PGMain->currentWidget(), kit->TSZestaw);
}

TEST_F(PrintWindowExtTest, OkWritesGreyMarginsAndLineDensity)
{
    // The grey colour holds the same level in three bytes, 0xC8 = 200, and the slider shows that
    // single level. A density of 7 matches neither radio button, and a QButtonGroup with nothing
    // checked reports -1.
    params.SetGreyColor(0x00C8C8C8);
    params.SetLPI(7);
    window.SetDefinedParams();
    const int result = Show([this] {
        EXPECT_EQ(window.TBNasycenie->value(), 200);
        EXPECT_EQ(window.LNr->text(), QStringLiteral("200"));
        EXPECT_EQ(window.RGIloscLinii->checkedId(), -1) << "a density other than 6 or 8 leaves the group alone";
        window.PGMain->setCurrentWidget(window.TSGraphics);
        window.TBNasycenie->setFocus();
        // End takes the slider to its maximum, 255. OK spreads the level over the three bytes
        // again: 65793 is 0x010101, so 255 * 65793 gives 0xFFFFFF.
        QTest::keyClick(window.TBNasycenie, Qt::Key_End);
        window.PGMain->setCurrentWidget(window.TSText);
        // The button with id 1 stands for 6 lines, so the stored density goes from 7 to 6.
        QTest::mouseClick(window.RGIloscLinii->button(1), Qt::LeftButton);
        window.PGMain->setCurrentWidget(window.TSOgolne);
        window.MarLew->setFocus();
        window.MarLew->selectAll();
        // The first key replaces the selected text with 7. The second would make 75, above the
        // limit of 50, so the spin box rejects that key and keeps 7, which is the margin OK
        // stores.
        QTest::keyClicks(window.MarLew, QStringLiteral("75"));
        EXPECT_TRUE(window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/print-options.png")));
        QTest::mouseClick(window.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultOk);
    EXPECT_EQ(params.GreyColor(), 255 * 65793);
    EXPECT_EQ(params.LPI(), 6);
    EXPECT_EQ(params.MarginesLewyUzyt(), Currency(7)) << "75 does not fit 0 .. 50";
}

TEST_F(PrintWindowExtTest, CancelLeavesTheSettings)
{
    // The stored values differ from what is entered below (10 against 30, 90 against 50), so a
    // field written before Escape would be noticed.
    params.SetMarginesLewyUzyt(Currency(10));
    params.SetPrintScale(90);
    window.SetDefinedParams();
    const int result = Show([this] {
        window.MarLew->setValue(30);
        window.QSkala->setValue(50);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultCancel);
    EXPECT_EQ(params.MarginesLewyUzyt(), Currency(10));
    EXPECT_EQ(params.PrintScale(), 90);
}

// Answers the next text question with a name.
void AnswerName(const QString& aName)
{
    // Has to be queued before the click that opens the question: that click does not return until
    // the dialog is closed, and the timer fires inside the dialog's own event loop. The name is
    // set directly on the edit, without key presses, so a length limit on typing plays no part
    // here.
    QTimer::singleShot(0, [aName] {
        auto* question = qobject_cast<TfPytajTextAsk*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->windowTitle(), QStringLiteral("Nazwa papieru"));
        question->Edit1->setText(aName);
        question->done(mrOk);
    });
}

TEST_F(PrintWindowExtTest, PaperButtonsActAtOnceAndOutliveCancel)
{
    printtest::TScriptedMessages messages;
    const int before = params.TxtListPaperSize()->Count();
    window.SetDefinedParams();
    const int result = Show([this, &messages] {
        window.PGMain->setCurrentWidget(window.TSText);
        EXPECT_FALSE(window.ESzerTekst->isEnabled()) << "a predefined paper keeps its size";
        AnswerName(QStringLiteral("Rolka szeroka na trzydzieści znaków"));
        QTest::mouseClick(window.BDodajPapier, Qt::LeftButton);
        const TTxtPaperSize* paper = params.GetActTxtListPaperSize();
        ASSERT_NE(paper, nullptr);
        // The name given has 35 characters and only the first 25 are kept, so this shortened form
        // is the one later names are compared with.
        EXPECT_EQ(paper->Name(), QStringLiteral("Rolka szeroka na trzydzie")) << "25 characters at most";
        EXPECT_EQ(paper->State(), spsNew);
        // A new paper starts at 203.2 by 280 and, unlike a predefined one, may be resized.
        EXPECT_EQ(window.ESzerTekst->value(), 203.2);
        EXPECT_EQ(window.EWysTekst->value(), 280.0);
        EXPECT_TRUE(window.ESzerTekst->isEnabled());
        window.ESzerTekst->setFocus();
        window.ESzerTekst->selectAll();
        QTest::keyClicks(window.ESzerTekst, QStringLiteral("150"));
        // Return commits the width to the paper while the window is still open, which is why 150
        // survives the Escape at the end.
        QTest::keyClick(window.ESzerTekst, Qt::Key_Return);
        EXPECT_EQ(paper->Width(), Currency(150));

        // This is the shortened name in capitals, so the duplicate check is shown to ignore case.
        // The paper is refused, which leaves the count at before + 1.
        AnswerName(QStringLiteral("ROLKA SZEROKA NA TRZYDZIE"));
        QTest::mouseClick(window.BDodajPapier, Qt::LeftButton);
        EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Papier o takiej nazwie już istnieje.")});
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultCancel);
    ASSERT_EQ(params.TxtListPaperSize()->Count(), before + 1);
    EXPECT_EQ(params.GetActTxtListPaperSize()->Width(), Currency(150));

    // A second window removes the paper again. ShowSettings does not block as ShowModal does, so
    // the click can follow directly in the test body. With the active paper gone, the first one in
    // the list becomes active.
    TfPrintWindowExt again;
    again.fPrintParamList = &params;
    again.SetDefinedParams();
    again.ShowSettings();
    QTest::mouseClick(again.BUsunPapier, Qt::LeftButton);
    EXPECT_EQ(params.TxtListPaperSize()->Count(), before) << "a new paper is dropped at once";
    EXPECT_EQ(params.TxtPaperSize(), params.TxtListPaperSize()->GetParamFromIndex(0)->ID());
}

TEST_F(PrintWindowExtTest, ANewKitNeedsAFreeName)
{
    printtest::TScriptedMessages messages;
    std::unique_ptr<TfPrintWindowExt> kit(TfPrintWindowExt::CreateKitEdit(nullptr));
    kit->fPrintParamList = &params;
    // F3 makes the kit window create a new kit, while F5 makes it edit an existing one. The key is
    // set before SetDefinedParams loads the controls.
    kit->fKlawiszEdycjiZestaw = Global::F3;
    params.SetCantChangeOrientation(true);
    kit->SetDefinedParams();
    // The taken name is read from the list, so the test does not depend on what the first kit is
    // called.
    const QString taken = params.ListKitOfParams()->GetParamFromIndex(0)->Name();
    const int kits = params.ListKitOfParams()->Count();
    // Show() serves only the fixture's own window, so the timer and the closing fallback are
    // repeated for this one. OK is pressed three times: with an empty name, with a taken name in
    // capitals and with a free name. The first two presses each give a message and leave the
    // window open. Capturing by reference works because ShowModal runs the lambda while these
    // locals still exist.
    QTimer::singleShot(0, kit.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(kit.get()));
        EXPECT_TRUE(kit->E_KitName->text().isEmpty());
        EXPECT_FALSE(kit->GBOrientacja->isHidden());
        EXPECT_FALSE(kit->GBOrientacja->isEnabled()) << "the printout fixes the orientation";
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        // Another page is brought to the front first, so that the refusal can be seen to switch
        // back to the page with the name.
        kit->PGMain->setCurrentWidget(kit->TSOgolne);
        QTest::keyClicks(kit->E_KitName, taken.toUpper());
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        EXPECT_TRUE(kit->isVisible());
        EXPECT_EQ(kit->PGMain->currentWidget(), kit->TSZestaw);
        kit->E_KitName->setText(QStringLiteral("Do księgowości"));
        kit->QKopie->setValue(3);
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        if (kit->isVisible())
            kit->done(99);
    });
    EXPECT_EQ(kit->ShowModal(), TfPrintWindowExt::ResultOk);
    EXPECT_EQ(messages.Shown, (QStringList{QStringLiteral("Nazwa wzorca wydruku jest wymagana."),
                                           QStringLiteral("Wzorzec o takiej nazwie już istnieje.")}));
    ASSERT_EQ(params.ListKitOfParams()->Count(), kits + 1);
    // After OK the added kit is the active one, and the three copies entered in its window are the
    // list's current copy count.
    const TKitOfParams* added = params.GetActKitOfParams();
    EXPECT_EQ(added->Name(), QStringLiteral("Do księgowości"));
    EXPECT_EQ(added->State(), spsNew);
    EXPECT_EQ(params.CopyCount(), 3);
}

TEST_F(PrintWindowExtTest, ARefusedRenameOfAKitDoesNotOutliveCancelling)
{
    printtest::TScriptedMessages messages;
    // The kit is marked spsNorm so that a state changed by the refused rename would show, and it
    // is made active before the window loads.
    TKitOfParams* edited = params.AddNewKitOfParams(QStringLiteral("Magazyn"));
    edited->SetState(spsNorm);
    params.SetKitOfParams(edited->ID());
    const QString taken = params.ListKitOfParams()->GetParamFromIndex(0)->Name();
    std::unique_ptr<TfPrintWindowExt> kit(TfPrintWindowExt::CreateKitEdit(nullptr));
    kit->fPrintParamList = &params;
    kit->fKlawiszEdycjiZestaw = Global::F5;
    kit->SetDefinedParams();
    QTimer::singleShot(0, kit.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(kit.get()));
        kit->E_KitName->selectAll();
        QTest::keyClicks(kit->E_KitName, taken);
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        EXPECT_TRUE(kit->isVisible());
        // OK has already been pressed once with the taken name, so Cancel must find the kit's name
        // and state untouched by that attempt.
        QTest::mouseClick(kit->BBanuluj, Qt::LeftButton);
    });
    EXPECT_EQ(kit->ShowModal(), TfPrintWindowExt::ResultCancel);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Wzorzec o takiej nazwie już istnieje.")});
    EXPECT_EQ(edited->Name(), QStringLiteral("Magazyn"));
    EXPECT_EQ(edited->State(), spsNorm);
}

TEST_F(PrintWindowExtTest, AKitNameLosesItsOuterBlanksAndMayHoldNoClosingBracket)
{
    printtest::TScriptedMessages messages;
    params.SetPrintID(42);
    std::unique_ptr<TfPrintWindowExt> kit(TfPrintWindowExt::CreateKitEdit(nullptr));
    kit->fPrintParamList = &params;
    kit->fKlawiszEdycjiZestaw = Global::F3;
    kit->SetDefinedParams();
    QTimer::singleShot(0, kit.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(kit.get()));
        // The closing bracket is refused with a message and the window stays open, so the same
        // session can go on with another name.
        QTest::keyClicks(kit->E_KitName, QStringLiteral("Druk [A]"));
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        EXPECT_TRUE(kit->isVisible());
        kit->E_KitName->clear();
        // Outer blanks are trimmed, while the semicolon, the equals sign and the opening bracket
        // are kept. These characters have a meaning in INI files, hence the round trip through the
        // saver below.
        QTest::keyClicks(kit->E_KitName, QStringLiteral("  Biuro; kopia = [A  "));
        kit->QKopie->setValue(4);
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        if (kit->isVisible())
            kit->done(99);
    });
    EXPECT_EQ(kit->ShowModal(), TfPrintWindowExt::ResultOk);
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Nazwa wzorca wydruku nie może zawierać znaku \"]\".")});
    const QString name = QStringLiteral("Biuro; kopia = [A");
    EXPECT_EQ(params.GetActKitOfParams()->Name(), name);

    // Writes the list and reads it back through a second saver on the same folders. The receiving
    // list is new, with its own globals and the same print ID, so the name and the 4 copies have
    // to come from the files.
    vhtest::TempDir folder;
    TPrintSaverINI(nullptr, folder.Path(), folder.Path()).Write(&params);
    TGlobalParams readGlobal;
    TPrintParamList read(&readGlobal);
    read.SetPrintID(42);
    TPrintSaverINI(nullptr, folder.Path(), folder.Path()).Read(&read);
    ASSERT_NE(read.GetActKitOfParams(), nullptr);
    EXPECT_EQ(read.GetActKitOfParams()->Name(), name);
    EXPECT_EQ(read.GetActKitOfParams()->Params()->CopyCount(), 4);
}

// Runs a step on the next modal window of the class once it is up.
template <class TWindow>
void OnModal(const std::function<void(TWindow*)>& aStep)
{
    // Must be called before the action that opens the window, since that action blocks until the
    // window closes. aStep has to close the window itself. If a window of another class is on top,
    // the cast yields null and the step is not run.
    QTimer::singleShot(0, [aStep] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        aStep(window);
    });
}

// Chooses a folder of the temporary folder in the next folder picker, which starts there, and checks
// its title.
void PickFolder(const QString& aTitle, const QString& aFolder)
{
    // Only the last part of the path is typed, so aFolder must lie directly in the temporary
    // folder. The edit is looked up by the object name used in Qt's own file dialog; a native
    // dialog has no such child, and the assertion would fail.
    OnModal<QFileDialog>([aTitle, aFolder](QFileDialog* aPicker) {
        EXPECT_EQ(aPicker->windowTitle(), aTitle);
        EXPECT_EQ(aPicker->directory().absolutePath(), QDir::temp().absolutePath());
        auto* edit = aPicker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QFileInfo(aFolder).fileName());
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// A printout whose user may define kits, with one kit of his own beside the predefined one.
class KitPageTest : public PrintWindowExtTest {
protected:
    // Writes the current parameters, with 3 copies, into the new kit and then puts the current
    // copy count back to 1. The two values let a test tell whether a window shows the kit's
    // settings or the current ones.
    KitPageTest()
    {
        params.SetPrintID(42);
        params.SetSuperVisor(true);
        own = params.AddNewKitOfParams(QStringLiteral("Magazyn"));
        params.SetCopyCount(3);
        params.WriteToKitOfParams(own);
        params.SetCopyCount(1);
    }
    // The handler is global, and a test may point it at a lambda that refers to its own locals.
    // Clearing it keeps the next test from calling into variables that no longer exist.
    ~KitPageTest() override { JestPrawoDoAkcjiOknaHandler = nullptr; }
    // Item views take mouse events on their viewport, and visualItemRect gives coordinates
    // relative to it. The page with the list should be the current one, so that the row has a
    // place on screen to click.
    void ClickLine(int aRow, Qt::KeyboardModifiers aKeys = {})
    {
        const QRect line = window.LZestawy->visualItemRect(window.LZestawy->item(aRow));
        QTest::mouseClick(window.LZestawy->viewport(), Qt::LeftButton, aKeys, line.center());
    }
    // The click returns with the menu still open, so it can be driven by keys: Down highlights the
    // first entry and Return triggers it. The entry may open a folder picker, whose answer must
    // then be queued before this call.
    void ExportCurrent()
    {
        QTest::mouseClick(window.BEksportZestawow, Qt::LeftButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, window.PMEksport);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    printtest::TScriptedMessages messages;
    TKitOfParams* own;
};

TEST_F(KitPageTest, EveryButtonAsksTheRightAndPredefinedKitsStay)
{
    QList<QList<int>> asked;
    bool granted = false;
    // Records window, action and show flag for each question and answers with the current value of
    // granted, so the test can switch from refusal to consent without a new handler. The bool is
    // stored as an int, hence the 1 in the expected triple.
    JestPrawoDoAkcjiOknaHandler = [&](int32_t aWindow, int32_t aAction, bool aShow) {
        asked << QList<int>{aWindow, aAction, aShow};
        return granted;
    };
    window.SetDefinedParams();
    Show([&] {
        window.PGMain->setCurrentWidget(window.TSDefiniowanie);
        ASSERT_EQ(window.LZestawy->count(), 2);
        EXPECT_EQ(window.LZestawy->currentRow(), 0);
        EXPECT_EQ(window.BDodajZestaw->toolTip(), QStringLiteral("Dodaj wzorzec kopiując Podstawowy"));
        // While the right is refused, the six buttons raise six questions and nothing else: no
        // message appears and no menu opens.
        for (QPushButton* button : {window.BPoprawZestaw, window.BUsunZestaw, window.BDostepnoscZestawu,
                                    window.BEksportZestawow, window.BImportZestawow, window.BDodajZestaw})
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(asked.size(), 6);
        EXPECT_EQ(asked.first(), (QList<int>{38030, 0, 1}));
        EXPECT_TRUE(messages.Shown.isEmpty()) << "a refusal ends the click";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // From here the kit decides. Row 0 is the predefined one, so editing, deleting and
        // exporting it give one message each, in the order checked after the dialog.
        granted = true;
        QTest::mouseClick(window.BPoprawZestaw, Qt::LeftButton);
        QTest::mouseClick(window.BUsunZestaw, Qt::LeftButton);
        ExportCurrent();
        // Ctrl+click takes the selection off row 0, so the next export reports that no kit is
        // chosen instead of that the kit is predefined.
        ClickLine(0, Qt::ControlModifier);
        ExportCurrent();
        EXPECT_TRUE(window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/print-options-kits.png")));

        ClickLine(1);
        // A scripted answer serves one question. This one is used up by the deactivation, so the
        // first deletion falls back to the default and keeps the kit; the second deletion gets an
        // answer of its own, and the list shrinks from 2 to 1.
        messages.Answers = {TKomButtonType::kTak};
        QTest::mouseClick(window.BDostepnoscZestawu, Qt::LeftButton);
        QTest::mouseClick(window.BUsunZestaw, Qt::LeftButton);
        EXPECT_EQ(window.LZestawy->count(), 2) << "\"Nie\" is the default";
        messages.Answers = {TKomButtonType::kTak};
        QTest::mouseClick(window.BUsunZestaw, Qt::LeftButton);
        EXPECT_EQ(window.LZestawy->count(), 1);
    });
    EXPECT_EQ(messages.Shown, (QStringList{QStringLiteral("Nie można poprawiać predefiniowanych wzorców wydruków."),
                                           QStringLiteral("Nie można usunąć predefiniowanych wzorców wydruku."),
                                           QStringLiteral("Predefiniowane wzorce wydruków nie są eksportowane."),
                                           QStringLiteral("Nie wybrano wzorca wydruku."),
                                           QStringLiteral("Deaktywować wzorzec <B>Magazyn</B>?"),
                                           QStringLiteral("Czy na pewno usunąć wzorzec wydruku?"),
                                           QStringLiteral("Czy na pewno usunąć wzorzec wydruku?")}));
    EXPECT_EQ(params.ListKitOfParams()->Count(), 1) << "a new kit is dropped at once";
}

TEST_F(KitPageTest, AHiddenKitIsGreyedAndCanBeShownAgain)
{
    // The kit starts hidden and marked spsNorm, so its later spsChanged can come only from the
    // button that shows it again.
    own->SetUserEnabled(false);
    own->SetState(spsNorm);
    window.SetDefinedParams();
    EXPECT_EQ(window.LZestawy->item(1)->foreground().color(),
              window.palette().color(QPalette::Disabled, QPalette::WindowText));
    Show([this] {
        window.PGMain->setCurrentWidget(window.TSDefiniowanie);
        ClickLine(1);
        // No answer is scripted, so the default applies. Here it lets the activation through,
        // unlike the deletion question, whose default is "Nie".
        QTest::mouseClick(window.BDostepnoscZestawu, Qt::LeftButton);
    });
    EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Aktywować wzorzec <B>Magazyn</B>?")});
    EXPECT_TRUE(own->UserEnabled());
    EXPECT_EQ(own->State(), spsChanged);
}

TEST_F(KitPageTest, AKitExportedIsImportedAgain)
{
    vhtest::TempDir folder;
    window.SetDefinedParams();
    Show([&] {
        window.PGMain->setCurrentWidget(window.TSDefiniowanie);
        ClickLine(1);
        // The picker's answer is queued first, because ExportCurrent does not return until the
        // picker it opens has closed.
        PickFolder(QStringLiteral("Wybór katalogu do eksportu wzorców wydruku"), folder.Path());
        ExportCurrent();
    });
    ASSERT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("42_zestawy"))));

    // The import goes into a separate list with its own globals, so the name Magazyn and the 3
    // copies must come from the exported file. That file carries the print ID in its name, and the
    // receiving list is given the same ID, 42.
    TGlobalParams otherGlobal;
    TPrintParamList other{&otherGlobal};
    other.SetPrintID(42);
    other.SetSuperVisor(true);
    TfPrintWindowExt importing;
    importing.fPrintParamList = &other;
    importing.SetDefinedParams();
    QTimer::singleShot(0, &importing, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&importing));
        importing.PGMain->setCurrentWidget(importing.TSDefiniowanie);
        PickFolder(QStringLiteral("Wybór katalogu do importu wzroców wydruków"), folder.Path());
        QTest::mouseClick(importing.BImportZestawow, Qt::LeftButton);
        ASSERT_EQ(importing.LZestawy->count(), 2);
        EXPECT_EQ(importing.LZestawy->item(1)->text(), QStringLiteral("Magazyn"));
        EXPECT_EQ(importing.LZestawy->currentRow(), 0) << "the kit selected before stays selected";
        // Closing with Cancel shows that the import has already reached the list and does not wait
        // for OK.
        importing.done(TfPrintWindowExt::ResultCancel);
    });
    importing.ShowModal();
    ASSERT_EQ(other.ListKitOfParams()->Count(), 2);
    const auto* imported = static_cast<TKitOfParams*>(other.ListKitOfParams()->GetParamFromIndex(1));
    EXPECT_EQ(imported->Name(), QStringLiteral("Magazyn"));
    EXPECT_EQ(imported->Params()->CopyCount(), 3);
}

TEST_F(KitPageTest, KitsAreAddedAndEditedInTheKitWindowAndTheActiveKitStays)
{
    // The list holds a margin of 10 while the window's field is set to 20. The kit window then
    // shows 20, so a new kit is filled from fields not yet confirmed, not from the stored list.
    params.SetMarginesLewyUzyt(Currency(10));
    window.SetDefinedParams();
    Show([this] {
        window.PGMain->setCurrentWidget(window.TSOgolne);
        window.MarLew->setValue(20);
        OnModal<TfPrintWindowExt>([](TfPrintWindowExt* aKit) {
            EXPECT_EQ(aKit->windowTitle(), QStringLiteral("Definiowanie wzorców wydruku"));
            EXPECT_TRUE(aKit->E_KitName->text().isEmpty());
            EXPECT_EQ(aKit->MarLew->value(), 20) << "the new kit starts from the window";
            QTest::keyClicks(aKit->E_KitName, QStringLiteral("Hurtownia"));
            QTest::mouseClick(aKit->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(window.BDodajZestaw, Qt::LeftButton);
        ASSERT_EQ(window.LZestawy->count(), 3);
        EXPECT_EQ(window.LZestawy->item(2)->text(), QStringLiteral("Hurtownia"));

        ClickLine(1);
        OnModal<TfPrintWindowExt>([](TfPrintWindowExt* aKit) {
            EXPECT_EQ(aKit->E_KitName->text(), QStringLiteral("Magazyn"));
            // The 3 copies belong to this kit; the current copy count is 1, so the edit window is
            // seen to load the kit chosen in the list and not the active settings.
            EXPECT_EQ(aKit->QKopie->value(), 3);
            aKit->E_KitName->selectAll();
            QTest::keyClicks(aKit->E_KitName, QStringLiteral("Magazyn 2"));
            QTest::mouseClick(aKit->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(window.BPoprawZestaw, Qt::LeftButton);
        EXPECT_EQ(window.LZestawy->item(1)->text(), QStringLiteral("Magazyn 2"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // Adding and editing kits from the list does not switch the active one, which is still kit 1,
    // although the list has grown from 2 to 3.
    EXPECT_EQ(params.KitOfParams(), 1);
    EXPECT_EQ(own->Name(), QStringLiteral("Magazyn 2"));
    EXPECT_EQ(params.ListKitOfParams()->Count(), 3) << "kits made by the buttons outlive \"&Anuluj\"";
}

TEST_F(PrintWindowExtTest, CodeSetAndFontButtonsActAtOnceAndOutliveCancel)
{
    printtest::TScriptedMessages messages;
    params.SetFontName(QStringLiteral("Lato"));
    params.SetFontSize(10);
    params.SetMarginesLewyUzyt(Currency(10));
    const int sets = params.TxtListCodePrinter()->Count();
    window.SetDefinedParams();
    const int result = Show([this] {
        window.PGMain->setCurrentWidget(window.TSText);
        EXPECT_EQ(window.CBNameDruk->IntIndex(), params.TxtCodePrinter());
        QStringList popup;
        // The popup entries are attached as actions to the button's parent widget, so they can be
        // read without opening a menu.
        for (const QAction* action : window.BDodajKody->parentWidget()->actions())
            popup << action->text();
        EXPECT_EQ(popup, (QStringList{QStringLiteral("Dodaj"), QStringLiteral("Popraw"), QStringLiteral("Usuń")}));
        OnModal<TfPrintCodeTxt>([](TfPrintCodeTxt* aCodes) {
            // A new code set uses the same F3 mode as a new kit, and the set just added becomes
            // the one selected in CBNameDruk.
            EXPECT_EQ(aCodes->fKlawiszEdycji, Global::F3);
            QTest::keyClicks(aCodes->ETypDrukarki, QStringLiteral("Iglowa 24"));
            QTest::mouseClick(aCodes->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(window.BDodajKody, Qt::LeftButton);
        EXPECT_EQ(window.CBNameDruk->Text(), QStringLiteral("Iglowa 24"));
        EXPECT_TRUE(window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/print-options-text.png")));

        window.PGMain->setCurrentWidget(window.TSGraphics);
        OnModal<QFontDialog>([](QFontDialog* aFonts) {
            // Size 28 lies above the upper limit, so 20 is what reaches both the label and the
            // list. Accepting the dialog also ticks the name and size boxes, which is why
            // UseFontName and UseFontSize are true afterwards.
            aFonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 28));
            auto* buttons = aFonts->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(window.BFontChange, Qt::LeftButton);
        EXPECT_TRUE(window.CBNazwa->isChecked());
        EXPECT_TRUE(window.CBRozmiar->isChecked());
        EXPECT_EQ(window.LNazwa->text(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(window.LRozmiar->text(), QStringLiteral("20")) << "sizes run from 5 to 20";
        // The margin is an ordinary field changed in the same session: Escape drops the 30 and the
        // list keeps 10, while the font and the code set stay.
        window.MarLew->setValue(30);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultCancel);
    EXPECT_EQ(params.MarginesLewyUzyt(), Currency(10));
    EXPECT_EQ(params.FontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(params.FontSize(), 20);
    EXPECT_TRUE(params.UseFontName());
    EXPECT_TRUE(params.UseFontSize());
    ASSERT_EQ(params.TxtListCodePrinter()->Count(), sets + 1);
    EXPECT_EQ(params.GetActTxtCodePrinter()->Name(), QStringLiteral("Iglowa 24"));

    // The first click removes the set added above and the selection moves to the list's active
    // set. The second click then meets a predefined set and leaves the count alone.
    TfPrintWindowExt again;
    again.fPrintParamList = &params;
    again.SetDefinedParams();
    again.ShowSettings();
    QTest::mouseClick(again.BUsunKody, Qt::LeftButton);
    EXPECT_EQ(params.TxtListCodePrinter()->Count(), sets) << "a new set is dropped at once";
    EXPECT_EQ(again.CBNameDruk->IntIndex(), params.TxtCodePrinter());
    QTest::mouseClick(again.BUsunKody, Qt::LeftButton);
    EXPECT_EQ(params.TxtListCodePrinter()->Count(), sets) << "a predefined set stays";
}

TEST_F(PrintWindowExtTest, ScaleUpDownsKeepTheirLimits)
{
    // One case is a start value, a single arrow key and the value expected after it. Starts of 40
    // and 30 with Down, and 100 and 200 with Up, must not move; 99 to 100 and 150 to 151 show that
    // a step of one still works next to and away from a limit.
    struct TCase {
        QSpinBox* edit;
        int start;
        Qt::Key key;
        int expected;
    };
    window.SetDefinedParams();
    window.ShowSettings();
    window.PGMain->setCurrentWidget(window.TSGraphics);
    for (const TCase& c : {TCase{window.QSkala, 40, Qt::Key_Down, 40}, TCase{window.QSkala, 99, Qt::Key_Up, 100},
                           TCase{window.QSkala, 100, Qt::Key_Up, 100}, TCase{window.QFontSkala, 30, Qt::Key_Down, 30},
                           TCase{window.QFontSkala, 200, Qt::Key_Up, 200}, TCase{window.QFontSkala, 150, Qt::Key_Up, 151}}) {
        c.edit->setValue(c.start);
        QTest::keyClick(c.edit, c.key);
        EXPECT_EQ(c.edit->value(), c.expected) << c.start;
    }
}

// The register of stored printouts: what the window asks of it.
class TRegister : public TPrintBaseSaverProvider {
public:
    int32_t SaveToBase(TPrintParamList*, TPrintType, const QString&, const QString&) override { return 0; }
    bool CanSave(TPrintParamList*) override { return true; }
    // Keeps both arguments, so the test can tell that the button asked for the right printout.
    // BrowseHasRows answers false below, and the browse click is still expected to arrive here.
    void ShowBrowse(int32_t aPrintID, int32_t aPrintType) override { Browsed << QList<int>{aPrintID, aPrintType}; }
    bool BrowseHasRows(int32_t, int32_t) override { return false; }
    QList<QList<int>> Browsed;
};

TEST_F(PrintWindowExtTest, RegisterSavingOffersTheAllowedKinds)
{
    TRegister store;
    store.PrintSaveToRegisterKindSet = {psYes, psNo};
    params.SetPrintID(42);
    // The stored kind, psConfiguration, is not among the two allowed ones. The box therefore
    // starts on the first allowed kind, "Tak", and OK writes psYes in its place.
    params.SetSaveToRegisterKind(psConfiguration);
    window.fPrintBaseSaverProvider = &store;
    window.SetDefinedParams();
    Show([&] {
        EXPECT_FALSE(window.GBZapisDoRejestru->isVisible()) << "only for users who define kits";
        window.done(0);
    });
    // The same window is shown again without another SetDefinedParams, so the supervisor right has
    // to be picked up when the window is shown.
    params.SetSuperVisor(true);
    const int result = Show([&] {
        window.PGMain->setCurrentWidget(window.TSOgolne);
        EXPECT_TRUE(window.GBZapisDoRejestru->isVisible());
        EXPECT_EQ(window.CBZapisWydrDoRejestr->Items().Count(), 2);
        EXPECT_EQ(window.CBZapisWydrDoRejestr->Text(), QStringLiteral("Tak")) << "the first allowed kind";
        QTest::mouseClick(window.BBBrowsePZW, Qt::LeftButton);
        QTest::mouseClick(window.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultOk);
    EXPECT_EQ(params.SaveToRegisterKind(), psYes);
    EXPECT_EQ(store.Browsed, QList<QList<int>>{(QList<int>{42, -1})});
}

TEST_F(PrintWindowExtTest, LinkedPrintoutsOpenTheirOwnSettings)
{
    printtest::TTestJob invoice({}, QStringLiteral("Faktura"));
    printtest::TTestJob receipt({}, QStringLiteral("Paragon"));
    // The parameter list receives only a pointer to this local list, so both it and the two jobs
    // must exist while the window is in use. The job names become the row captions.
    QList<IPrintManager*> linked{&invoice, &receipt};
    params.SetPrintManagerList(&linked);
    // The hook is global, so the old one is kept and put back after the dialog. The replacement
    // only notes its arguments, and no second settings window opens.
    const TShowPrintWindowHook saved = ShowPrintWindowHook;
    QList<QPair<TPrintManager*, bool>> shown;
    ShowPrintWindowHook = [&shown](TPrintManager& aJob, bool aSlave) {
        shown << qMakePair(&aJob, aSlave);
        return 0;
    };
    window.SetDefinedParams();
    Show([this] {
        window.PGMain->setCurrentWidget(window.TSAddedManager);
        ASSERT_EQ(window.LManagerList->count(), 2);
        EXPECT_EQ(window.LManagerList->item(0)->text(), QStringLiteral("Faktura"));
        EXPECT_EQ(window.LManagerList->currentRow(), 0);
        const QRect second = window.LManagerList->visualItemRect(window.LManagerList->item(1));
        // Row 0 is selected at the start, so the second row is clicked to prove that the button
        // follows the selection.
        QTest::mouseClick(window.LManagerList->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(window.BtnAddManOpcje, Qt::LeftButton);
    });
    ShowPrintWindowHook = saved;
    // One call is expected, for the receipt, with aSlave set. The cast gives the pair the same
    // pointer type as the recorded ones.
    EXPECT_EQ(shown, (QList<QPair<TPrintManager*, bool>>{qMakePair(static_cast<TPrintManager*>(&receipt), true)}));
}

} // namespace
