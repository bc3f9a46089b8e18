/*
 * Drives a dictionary button with clicks and keys and checks which action handlers run, in what
 * order, and how the arrow and the menu items look. Record hangs logging handlers on the button,
 * so a test sets the action kinds, sends its input and compares the log or the state of the arrow
 * and the items. Keys go straight to ProcessKeyDown and need no form, while the mouse test puts
 * the button on a TTestForm. TCapabilities serves the last test, where a dictionary service adds
 * kinds to those set on the button.
 */
#include "controls/lists/SlownikBtn.h"
#include "controls/tests/ControlsTestSupport.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

// A dictionary service answering its capabilities from a set of kinds.
class TCapabilities : public IDictionaryService {
public:
    explicit TCapabilities(TSlowBtns can) : FCan(can) {}
    void Init(const QString&, const QString&) override {}
    void SetParams(const QString&) override {}
    void Choose(int32_t&, bool&, biblStr::TDictionaryResult&) override {}
    void GetDefault(int32_t&) override {}
    void Show(int32_t) override {}
    void Edit(int32_t, bool&) override {}
    void Add(int32_t&, bool&) override {}
    void CtrlP(int32_t) override {}
    // Each capability is answered by looking up one kind in the set. The kinds named after keys
    // stand for actions here: btF3 answers CanAdd and btF5 answers CanEdit.
    bool CanSetDefault() override { return FCan.Contains(btSetDefault); }
    bool CanShow() override { return FCan.Contains(btShow); }
    bool CanAdd() override { return FCan.Contains(btF3); }
    bool CanEdit() override { return FCan.Contains(btF5); }
    bool CanChoose() override { return FCan.Contains(btDictionary); }
    bool CanCtrlP() override { return FCan.Contains(btCtrlP); }
    bool HasActiveColumn() override { return false; }
    void GetActiveColumnName(QString& name) override { name.clear(); }

private:
    TSlowBtns FCan;
};

// Records which actions ran, in order.
void Record(TSlownikBtn& button, QStringList& log)
{
    // The handlers hold a reference to the log, so the log must live as long as input can still
    // reach the button.
    button.OnDictionaryBtnClick = [&log](QObject*) { log << QStringLiteral("Wybierz"); };
    button.OnClearBtnClick = [&log](QObject*) { log << QStringLiteral("Wyczyść"); };
    button.OnShowBtnClick = [&log](QObject*) { log << QStringLiteral("Pokaż"); };
    button.OnF5BtnClick = [&log](QObject*) { log << QStringLiteral("F5"); };
    button.OnCtrlPBtnClick = [&log](QObject*) { log << QStringLiteral("CtrlP"); };
    // The general click is logged too, which shows its place after the action's own handler: one
    // choice leaves "Wybierz", then "klik".
    button.OnClick = [&log](QObject*) { log << QStringLiteral("klik"); };
}

TEST(SlownikBtn, WithTheChooseActionAloneTheArrowRunsItAndHintsItsKey)
{
    auto* button = new TSlownikBtn;
    TTestForm form(button);
    QStringList log;
    Record(*button, log);
    // No kinds have been set yet, so a new button holds the choose action alone, and the arrow
    // carries that action's hint and key.
    EXPECT_EQ(button->Arrow()->toolTip(), QStringLiteral("Wybierz  (F6)"));
    EXPECT_EQ(button->Hint(), QString());
    EXPECT_EQ(button->width(), 20);
    EXPECT_EQ(button->height(), button->HeightFromFont());
    EXPECT_EQ(button->font().family(), QStringLiteral("Arial"));
    QTest::mouseClick(button->Arrow(), Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{QStringLiteral("Wybierz"), QStringLiteral("klik")}));
    EXPECT_FALSE(button->Popup()->isVisible());

    // With a second kind the arrow no longer stands for one action: its hint empties and a click
    // opens the menu instead of running a handler.
    button->SetSlowButtons({btDictionary, btClear});
    EXPECT_EQ(button->Arrow()->toolTip(), QString());
    EXPECT_EQ(button->PopItem(btClear)->text(), QStringLiteral("Wyczyść"));
    EXPECT_EQ(button->PopItem(btClear)->shortcut(), QKeySequence(Qt::Key_Delete));
    // Kinds outside the set have an item as well, only hidden, so PopItem can be asked about them.
    EXPECT_FALSE(button->PopItem(btShow)->isVisible());
    QTest::mouseClick(button->Arrow(), Qt::LeftButton);
    EXPECT_TRUE(button->Popup()->isVisible());
    button->Popup()->hide();
}

TEST(SlownikBtn, F5RunsTheEditActionAndThenTheCtrlPAction)
{
    TSlownikBtn button;
    QStringList log;
    Record(button, log);
    button.SetSlowButtons({btDictionary, btCtrlP, btF5});
    EXPECT_EQ(button.PopItem(btCtrlP)->text(), QStringLiteral("Pokaż pozycje"));
    // Two actions answer this key. One press runs both, the edit action first, and each is
    // followed by the general click, which makes four entries.
    button.ProcessKeyDown(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(log, (QStringList{QStringLiteral("F5"), QStringLiteral("klik"), QStringLiteral("CtrlP"),
                                QStringLiteral("klik")}));
    log.clear();
    // Modifiers count: F5 with Ctrl runs neither action, and Ctrl+P runs nothing either, whatever
    // the name of the kind suggests.
    button.ProcessKeyDown(Qt::Key_F5, Qt::ControlModifier);
    button.ProcessKeyDown(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty());
    button.ProcessKeyDown(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(log.first(), QStringLiteral("Wybierz"));
    log.clear();
    // A disabled kind drops out without blocking the other one on its key, so the first entry is
    // now "CtrlP" instead of "F5".
    button.SetDisabledButtons({btF5});
    button.ProcessKeyDown(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(log.first(), QStringLiteral("CtrlP"));
}

TEST(SlownikBtn, ReadOnlyKeepsOnlyShowAndDisablingLeavesThePanelEnabled)
{
    TSlownikBtn button;
    QStringList log;
    Record(button, log);
    button.SetSlowButtons({btDictionary, btClear, btShow});
    button.SetReadOnly(true);
    EXPECT_FALSE(button.PopItem(btDictionary)->isEnabled());
    EXPECT_FALSE(button.PopItem(btClear)->isEnabled());
    EXPECT_TRUE(button.PopItem(btShow)->isEnabled());
    EXPECT_TRUE(button.Arrow()->isEnabled());
    // Delete must log nothing here. If the clear action ran, "Wyczyść" would stand before "Pokaż"
    // and the check of the first entry would fail.
    button.ProcessKeyDown(Qt::Key_Delete, Qt::NoModifier);
    button.ProcessKeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(log.first(), QStringLiteral("Pokaż"));
    // The kinds change while read-only is still on. Neither of these two may run then, so the
    // arrow is disabled along with them.
    button.SetSlowButtons({btDictionary, btClear});
    EXPECT_FALSE(button.AnyButtonEnabled());
    EXPECT_FALSE(button.Arrow()->isEnabled());

    button.SetReadOnly(false);
    // This switch is the button's own and not QWidget's: the arrow and the keys go dead, but
    // isEnabled of the panel stays true.
    button.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(button.Arrow()->isEnabled());
    EXPECT_TRUE(button.isEnabled());
    log.clear();
    button.ProcessKeyDown(Qt::Key_F6, Qt::NoModifier);
    EXPECT_TRUE(log.isEmpty());
}

TEST(SlownikBtn, TheCustomActionTakesItsCaptionAndShortcut)
{
    TSlownikBtn button;
    int custom = 0;
    button.OnCustomBtnClick = [&custom](QObject*) { ++custom; };
    button.SetSlowButtons({btCustom});
    button.SetCustomItemCaption(QStringLiteral("Historia"));
    button.SetCustomItemShortCut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    EXPECT_EQ(button.GetButtonCaption(btCustom), QStringLiteral("Historia"));
    // The key and its modifier are matched against the shortcut just set, so Shift+F8 raises the
    // counter once.
    button.ProcessKeyDown(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(custom, 1);
    // The caption is changed in place through the returned reference, and UpdateMenu then carries
    // it to the items, even to btClear, which is not among the current kinds.
    button.StandardCaptions().Clear = QStringLiteral("Usuń wartość");
    button.UpdateMenu();
    EXPECT_EQ(button.PopItem(btClear)->text(), QStringLiteral("Usuń wartość"));
}

TEST(SlownikDictionaryBtn, TheServiceAddsItsActionsToTheKindsOfTheForm)
{
    TSlownikDictionaryBtn button;
    button.SetSlowButtons({btDictionary, btClear});
    button.Loaded();
    auto everything = std::make_shared<TCapabilities>(
        TSlowBtns{btDictionary, btShow, btSetDefault, btF3, btF5, btCtrlP});
    button.SetDictionaryService(everything);
    EXPECT_EQ(button.SlowButtons(), (TSlowBtns{btDictionary, btClear, btShow, btSetDefault, btF3, btF5, btCtrlP}));
    // The kinds are narrowed by hand first, so that a second merge of the same service would show
    // up as added kinds.
    button.SetSlowButtons({btClear});
    button.SetDictionaryService(everything);
    EXPECT_EQ(button.SlowButtons(), TSlowBtns{btClear}) << "the same service again changes nothing";
    button.SetDictionaryService(std::make_shared<TCapabilities>(TSlowBtns{btDictionary, btShow}));
    EXPECT_EQ(button.SlowButtons(), (TSlowBtns{btDictionary, btClear, btShow}));
    // Without a service the kinds fall back to those present at Loaded. The later {btClear} did
    // not replace them, or btDictionary would be absent here.
    button.SetDictionaryService(nullptr);
    EXPECT_EQ(button.SlowButtons(), (TSlowBtns{btDictionary, btClear}));
}

} // namespace
