/*
 * Exercises TPrintEditPopupMenu without a real edit control: one test walks a single menu through
 * its captions, shortcuts, read-only rules and click routing. The steps share that menu, so each
 * one starts from the state left by the step before. Clicks end in TChoiceEdit, which records the
 * click types it is handed, and the recorded sequence is compared at the end.
 */
#include "print/engine/PrintContracts.h"
#include "print/engine/ui/PrintEditPopupMenu.h"

#include <QAction>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An edit control that only remembers the menu item chosen for it.
class TChoiceEdit : public IPrintEdit {
public:
    void SetScale(int32_t) override {}
    void SetParentEdit(QWidget*) override {}
    void SetBoundsMM(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void SetPageNo(int32_t, int32_t) override {}
    void SetSizes() override {}
    QWidget* GetParentEdit() override { return nullptr; }
    int32_t GetPageNo() override { return 0; }
    int32_t GetColumnNo() override { return 0; }
    void SetPitValue(TPitValueABS*) override {}
    void ChangeState() override {}
    void SetReadOnly(bool) override {}
    void AddPopupMenu(TPrintEditPopupMenu*, TPrintEditPopupMenu*) override {}
    void OnPopupMenuClick(TPrintEditPopupClickType aType) override { Chosen.push_back(aType); }
    std::vector<TPrintEditPopupClickType> Chosen;
};

TEST(PrintEditPopupMenuTest, ItemsAndReadOnly)
{
    TPrintEditPopupMenu menu(nullptr);
    // A wrong count has to stop the test here, because the lines below index actions() directly.
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Wymuś"));
    EXPECT_EQ(menu.actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Edytuj wzór"));
    EXPECT_EQ(menu.actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Custom action"));
    EXPECT_EQ(menu.actions()[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    EXPECT_FALSE(menu.IfReadOnlyCustomActionEnabled());

    // Visibility and enabling are separate: in read-only mode Wymuś is shown yet stays disabled.
    // The custom item is the exception once its own flag is set.
    menu.SetReadOnly(true);
    menu.SetVisibleWymus(true);
    menu.SetVisibleEditWzor(true);
    menu.SetVisibleCustom(true);
    EXPECT_TRUE(menu.WymusAction()->isVisible());
    EXPECT_FALSE(menu.WymusAction()->isEnabled());
    EXPECT_FALSE(menu.EditAction()->isEnabled());
    EXPECT_FALSE(menu.CustomAction()->isEnabled());
    menu.SetIfReadOnlyCustomActionEnabled(true);
    menu.SetVisibleCustom(true);
    EXPECT_TRUE(menu.CustomAction()->isEnabled());
    menu.SetVisibleWymus(false);
    EXPECT_FALSE(menu.WymusAction()->isVisible());

    menu.SetWymusCaption(true);
    EXPECT_EQ(menu.WymusAction()->text(), QStringLiteral("Anuluj wymuszenie"));
    menu.SetWymusCaption(false);
    EXPECT_EQ(menu.WymusAction()->text(), QStringLiteral("Wymuś"));

    TChoiceEdit edit;
    menu.SetCurrIPrintEdit(&edit);
    // A disabled action ignores trigger(), so read-only is lifted and the edit item shown again
    // first; otherwise pepcWzor would never reach Chosen.
    menu.SetReadOnly(false);
    menu.SetVisibleEditWzor(true);
    menu.EditAction()->trigger();
    menu.CustomAction()->trigger();
    EXPECT_EQ(edit.Chosen, (std::vector<TPrintEditPopupClickType>{pepcWzor, pepcCustom}));
}

} // namespace
