/*
 * Drives the print options window as a user would and then reads the settings list it edits. A
 * test prepares the list, hands it to a window, calls SetDefinedParams to load it and, where the
 * result matters, runs the window modally with a queued step that clicks and types. OK writes the
 * fields back and Cancel leaves them unwritten, but the paper buttons change the list at once.
 */
#include "ScriptedMessages.h"
#include "controls/lists/vhComboBox.h"
#include "foundation/forms/ModalResult.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/windows/PrintParamPredef.h"
#include "print/engine/windows/PrintWindowExt.h"
#include "windows/dialogs/oPytajTekstAsk.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>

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

// The window keeps a plain pointer to params, and params one to global. The members are declared
// in that order so that they are destroyed in reverse and neither pointer outlives its target.
class PrintWindowExtTest : public ::testing::Test {
protected:
    PrintWindowExtTest() { window.fPrintParamList = &params; }
    int Show(const std::function<void()>& aStep)
    {
        // ShowModal blocks, so the step must be queued before it; the zero timer fires inside the
        // modal event loop. The step waits until the window is exposed, because focus and key
        // events need a window on the screen.
        QTimer::singleShot(0, &window, [this, aStep] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            aStep();
            // A step that fails to close the window would leave ShowModal blocked for good, so the
            // window is ended here with a result of its own.
            if (window.isVisible())
                window.done(99);
        });
        return window.ShowModal();
    }
    QStringList VisiblePages() const
    {
        // Hidden pages stay in the tab widget and still count, so visibility is asked for each
        // index. The texts come back in tab order.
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

    // The list is extended before the second window loads it. Between them the option parameter
    // and the two switches bring three more pages and raise the e-mail formats from 6 to 8; a page
    // with options also becomes the one shown first.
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
    // VisiblePages reads the fixture's window, so the loop is repeated for this one.
    for (int i = 0; i < full.PGMain->count(); ++i)
        if (full.PGMain->isTabVisible(i))
            pages << full.PGMain->tabText(i);
    // The active kit is the predefined one: the object parameters are not offered.
    ASSERT_TRUE(params.GetActKitOfParams()->Predefined());
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Ustawienia"), QStringLiteral("Ogólne"),
                                  QStringLiteral("Graficzne"), QStringLiteral("Tekstowe"), QStringLiteral("Tabelaryczne"),
                                  QStringLiteral("Definiowanie wzorców")}));
    EXPECT_EQ(full.PGMain->currentWidget(), full.TSParams);
    EXPECT_EQ(full.CBPlikEmail->Items().Count(), 8);
}

TEST_F(PrintWindowExtTest, KitEditingWidensForTheKitStrip)
{
    // The window has no parent to delete it, so the unique_ptr owns it.
    std::unique_ptr<TfPrintWindowExt> kit(TfPrintWindowExt::CreateKitEdit(nullptr));
    kit->fPrintParamList = &params;
    kit->SetDefinedParams();
    EXPECT_EQ(kit->windowTitle(), QStringLiteral("Definiowanie wzorców wydruku"));
    // The OK button moves by the same 115 pixels as the window grows, which keeps its distance
    // from the right edge.
    EXPECT_EQ(kit->width(), 554 + 115);
    EXPECT_EQ(kit->BtnOk->x(), 386 + 115);
    EXPECT_EQ(kit->PGMain->currentWidget(), kit->TSZestaw);
}

TEST_F(PrintWindowExtTest, OkWritesGreyMarginsAndLineDensity)
{
    // The three colour bytes are equal, 0xC8 = 200, and the slider shows that one byte.
    params.SetGreyColor(0x00C8C8C8);
    params.SetLPI(7);
    window.SetDefinedParams();
    const int result = Show([this] {
        EXPECT_EQ(window.TBNasycenie->value(), 200);
        EXPECT_EQ(window.LNr->text(), QStringLiteral("200"));
        EXPECT_EQ(window.RGIloscLinii->checkedId(), -1) << "a density other than 6 or 8 leaves the group alone";
        // A widget on a hidden page cannot take the focus, so each page is made current before its
        // fields are used.
        window.PGMain->setCurrentWidget(window.TSGraphics);
        window.TBNasycenie->setFocus();
        // End takes the slider to its maximum, 255. On OK it is spread over the three bytes again:
        // 65793 is 0x010101, so the result is 0xFFFFFF.
        QTest::keyClick(window.TBNasycenie, Qt::Key_End);
        window.PGMain->setCurrentWidget(window.TSText);
        QTest::mouseClick(window.RGIloscLinii->button(1), Qt::LeftButton);
        window.PGMain->setCurrentWidget(window.TSOgolne);
        window.MarLew->setFocus();
        window.MarLew->selectAll();
        // The keys arrive one by one: 7 is accepted, then 5 is refused because 75 is above the
        // maximum, and 7 remains.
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
    params.SetMarginesLewyUzyt(Currency(10));
    params.SetPrintScale(90);
    window.SetDefinedParams();
    const int result = Show([this] {
        // These calls change only the widgets. Escape must drop them, so the list keeps the 10 and
        // 90 it had before loading.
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
    // Call this before the click that opens the question. The click does not return until the
    // question closes, and the timer fires in the question's own event loop; done then lets the
    // click return.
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
        // The pointer refers to the entry in the list, so it follows the later width change and is
        // valid only while the paper stays listed.
        const TTxtPaperSize* paper = params.GetActTxtListPaperSize();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->Name(), QStringLiteral("Rolka szeroka na trzydzie")) << "25 characters at most";
        EXPECT_EQ(paper->State(), spsNew);
        // The new paper starts with the measures of the narrow predefined one, but its size can be
        // edited.
        EXPECT_EQ(window.ESzerTekst->value(), 203.2);
        EXPECT_EQ(window.EWysTekst->value(), 280.0);
        EXPECT_TRUE(window.ESzerTekst->isEnabled());
        window.ESzerTekst->setFocus();
        window.ESzerTekst->selectAll();
        QTest::keyClicks(window.ESzerTekst, QStringLiteral("150"));
        // Return stores the typed width in the paper straight away, while the window is still
        // open.
        QTest::keyClick(window.ESzerTekst, Qt::Key_Return);
        EXPECT_EQ(paper->Width(), Currency(150));

        // The same 25 characters in capitals must count as taken, so names are compared without
        // regard to case. The list does not grow, as the count after Cancel shows.
        AnswerName(QStringLiteral("ROLKA SZEROKA NA TRZYDZIE"));
        QTest::mouseClick(window.BDodajPapier, Qt::LeftButton);
        EXPECT_EQ(messages.Shown, QStringList{QStringLiteral("Papier o takiej nazwie już istnieje.")});
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(result, TfPrintWindowExt::ResultCancel);
    ASSERT_EQ(params.TxtListPaperSize()->Count(), before + 1);
    EXPECT_EQ(params.GetActTxtListPaperSize()->Width(), Currency(150));

    TfPrintWindowExt again;
    again.fPrintParamList = &params;
    again.SetDefinedParams();
    // This window is not run modally, so the test calls ShowSettings itself before it clicks. The
    // paper added above is still the active one and is therefore the one removed; the first paper
    // of the list then becomes active.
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
    // With this key the window edits a new kit: the name field starts empty, and OK adds to the
    // list instead of changing the active kit.
    kit->fKlawiszEdycjiZestaw = Global::F3;
    params.SetCantChangeOrientation(true);
    kit->SetDefinedParams();
    const QString taken = params.ListKitOfParams()->GetParamFromIndex(0)->Name();
    const int kits = params.ListKitOfParams()->Count();
    // The step captures the locals by reference, which holds because ShowModal runs it before this
    // scope ends.
    QTimer::singleShot(0, kit.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(kit.get()));
        EXPECT_TRUE(kit->E_KitName->text().isEmpty());
        EXPECT_FALSE(kit->GBOrientacja->isHidden());
        EXPECT_FALSE(kit->GBOrientacja->isEnabled()) << "the printout fixes the orientation";
        QTest::mouseClick(kit->BtnOk, Qt::LeftButton);
        // Another page is opened first so that the check below proves something: a refused name
        // must bring the kit page back.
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
    // One message for each refused OK, in order; the third OK is accepted and adds none.
    EXPECT_EQ(messages.Shown, (QStringList{QStringLiteral("Nazwa wzorca wydruku jest wymagana."),
                                           QStringLiteral("Wzorzec o takiej nazwie już istnieje.")}));
    ASSERT_EQ(params.ListKitOfParams()->Count(), kits + 1);
    // The added kit also becomes the active one, and the list then answers with its copy count.
    const TKitOfParams* added = params.GetActKitOfParams();
    EXPECT_EQ(added->Name(), QStringLiteral("Do księgowości"));
    EXPECT_EQ(added->State(), spsNew);
    EXPECT_EQ(params.CopyCount(), 3);
}

} // namespace
