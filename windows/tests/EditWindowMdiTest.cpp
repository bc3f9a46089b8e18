/*
 * Opens edit windows through RunWindow with an MDI area on offer and checks where they appear,
 * whether the call waits and who hears of the closing. The fixture publishes its QMdiArea through
 * a global hook, and a module attached to the window supplies the key that sets the mode. Where
 * RunWindow waits, a timer started beforehand has to act on the window; an F2 window returns at
 * once and is driven afterwards. The help button test stands apart and uses its own hook.
 */
#include "windows/edit/HelpHooks.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/forms/OknaHooks.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A module that runs its edit windows in the MDI area and notes the closings it is told of.
class TMdiModule : public TREDmEdycja {
public:
    explicit TMdiModule(Global::Tklawisz key)
    {
        IsMdi = true;
        int32_t id = 7;
        ObsKl(key, id);
    }
    bool IsOnCloseMDIImplemended() const override { return true; }
    // Writes the result and the id as text and leaves AResult as it was; false with id -1 becomes
    // "0:-1".
    void CloseWhenIfMDI(bool& AResult, int32_t AID) override { Closings << QStringLiteral("%1:%2").arg(AResult).arg(AID); }

    QStringList Closings;
};

class EditWindowMdiTest : public ::testing::Test {
protected:
    EditWindowMdiTest()
    {
        OknaHooks.ObszarMDI = [this] { return &FArea; };
        FArea.show();
    }
    ~EditWindowMdiTest() override
    {
        // The hook's lambda holds this, so it is cleared before FArea is destroyed, and a count of
        // 2 left by the table test would make a later F5 window modal.
        OknaHooks.ObszarMDI = nullptr;
        LicznikEdycji = 0;
    }

    QMdiArea FArea;
};

TEST_F(EditWindowMdiTest, AnF2WindowStaysOpenInTheAreaAndReportsItsClosing)
{
    TMdiModule module(Global::F2);
    QStringList list;
    module.OnCloseWhenIfMDI_ReFormaBazyProsta = [&list](bool& AResult, int32_t AID) {
        list << QStringLiteral("%1:%2").arg(AResult).arg(AID);
    };
    TformaEDYCJA window;
    window.DM_Edycja = &module;
    QStringList own;
    window.OnCloseWhenIfMDI_BiblIb = [&own](bool& AResult) { own << QString::number(AResult); };
    EXPECT_FALSE(window.RunWindow());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(FArea.subWindowList().size(), 1);
    EXPECT_EQ(FArea.subWindowList().front()->widget(), &window);

    window.close();
    EXPECT_FALSE(window.isVisible());
    // Two results are kept apart: WewModalResult tells that the window was closed from outside,
    // while the dialog's own result is mrCancel.
    EXPECT_EQ(window.WewModalResult, mrAbort);
    EXPECT_EQ(window.result(), mrCancel);
    EXPECT_EQ(own, QStringList{QStringLiteral("0")});
    EXPECT_EQ(module.Closings, QStringList{QStringLiteral("0:-1")});
    EXPECT_EQ(list, QStringList{QStringLiteral("0:-1")});
    // processEvents alone does not carry out deletions postponed with deleteLater, so they are
    // sent by hand before the area is expected to be empty.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FArea.subWindowList().isEmpty());
}

TEST_F(EditWindowMdiTest, AnEditWindowWaitsInItsOwnLoopUntilSaved)
{
    TMdiModule module(Global::F5);
    TformaEDYCJA window;
    window.DM_Edycja = &module;
    window.BBzapiszModalResult = mrOk;
    bool shownInArea = false;
    QTimer::singleShot(20, &window, [&] {
        shownInArea = FArea.subWindowList().size() == 1 && window.isVisible();
        window.BBzapisz->click();
    });
    EXPECT_TRUE(window.RunWindow());
    EXPECT_TRUE(shownInArea);
    EXPECT_EQ(window.WewModalResult, mrOk);
    EXPECT_TRUE(module.Closings.isEmpty()) << "only F2 windows report their closing";
}

TEST_F(EditWindowMdiTest, ClosingTheTitleBarAbortsWithoutTheCancelQuestion)
{
    TMdiModule module(Global::F5);
    TformaEDYCJA window;
    window.DM_Edycja = &module;
    window.SetClosingWindowOptions(1u << cwoAskBeforeCancel);
    QTimer::singleShot(20, &window, [&window] { window.close(); });
    EXPECT_FALSE(window.RunWindow());
    EXPECT_EQ(window.WewModalResult, mrAbort);
}

TEST_F(EditWindowMdiTest, WindowsOpenModallyWithoutAnMdiModuleOrWithTwoEditsInProgress)
{
    struct TCase {
        bool Mdi;
        int Licznik;
        Global::Tklawisz Key;
        bool Modal;
    };
    // Two edits in progress make an F5 window modal but not an F2 one, and with a count of 1 an F3
    // window is not modal either.
    for (const TCase c : {TCase{false, 0, Global::F5, true}, TCase{true, 2, Global::F5, true},
                          TCase{true, 2, Global::F2, false}, TCase{true, 1, Global::F3, false}}) {
        TMdiModule module(c.Key);
        module.IsMdi = c.Mdi;
        LicznikEdycji = c.Licznik;
        TformaEDYCJA window;
        window.DM_Edycja = &module;
        window.BBzapiszModalResult = mrOk;
        bool modal = false;
        QTimer::singleShot(20, &window, [&] {
            modal = window.isModal() || QApplication::activeModalWidget() == &window;
            window.BBzapisz->click();
        });
        window.RunWindow();
        // An F2 window does not wait in RunWindow, so the timer may not have fired; modal then
        // keeps its initial false, the value this row expects, and the save click comes from here.
        if (c.Key == Global::F2)
            window.BBzapisz->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(modal, c.Modal) << c.Mdi << ' ' << c.Licznik;
    }
}

TEST(EditWindowHelpTest, TheHelpButtonShowsTheWindowsContextOrTheProgramTopic)
{
    std::vector<std::pair<int32_t, QString>> shown;
    EditHelp::PokazPomoc = [&shown](int32_t AHelpContext, const QString& ATopic) { shown.emplace_back(AHelpContext, ATopic); };
    TformaEDYCJA window;
    window.BBpomoc->click();
    window.setProperty("HelpContext", 4120);
    window.BBpomoc->click();
    // With another caption the button asks for no help, and a click without a hook must pass
    // quietly, so four clicks leave two entries.
    window.BBpomoc->setText(QStringLiteral("Opis"));
    window.BBpomoc->click();
    EditHelp::PokazPomoc = nullptr;
    window.BBpomoc->setText(QStringLiteral("Pomoc"));
    window.BBpomoc->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(int32_t(0), QStringLiteral("1_oProgramie")));
    EXPECT_EQ(shown[1], std::make_pair(int32_t(4120), QString()));
}

} // namespace
