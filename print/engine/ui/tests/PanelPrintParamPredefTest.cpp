/*
 * Exercises the ready-made editor panels, one parameter type after another, inside a real shown
 * window. Most cases run the same round: a parameter is filled, Show builds and lays out its
 * panel, the test changes the controls, and GetFromPanel carries the result back. Until that call
 * the parameter keeps its old value, while SetToPanel goes the other way and reloads the controls.
 * Exact pixel sizes are part of what is checked, so a change of layout in a panel shows up here.
 */
#include "controls/edits/QEdit.h"
#include "controls/lists/vhComboBox.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/engine/ui/PanelPrintParamPredef.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes a picture of the panel into the build folder for a person to look at.
void Picture(QWidget& widget, const QString& name)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(pictures.filePath(name)));
}

// A print window's scroll box holding one panel laid out between 0 and 400 pixels.
class PanelTest : public ::testing::Test {
protected:
    PanelTest() { window.resize(420, 240); }
    // The parameter must not have a panel in the list yet, as the result of AddPanel is used at
    // once. The panel keeps the height it gave itself and gets only its width from here, before
    // SetPositions lays out the controls.
    TPanelPrintParam* Show(TPrintParam* param, bool forKit = false)
    {
        TPanelPrintParam* panel = panels.AddPanel(param, &window, forKit);
        panel->resize(400, panel->height());
        panel->SetPositions(0, 120, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return panel;
    }
    // Declared before the list, so the list is destroyed first, while the window that parents the
    // panels still exists.
    QWidget window;
    TPanelPrintParamList panels;
};

// Aims six pixels from the left, on the mark of a check box or radio button, since a click beyond
// its text would do nothing.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

TEST_F(PanelTest, AYesNoPanelIsOneCheckBoxHigh)
{
    TPrintParamBool param(12, QStringLiteral("Drukuj ramkę"), true);
    auto* panel = static_cast<TPanelPrintBool*>(Show(&param));
    EXPECT_EQ(panel->height(), 21);
    EXPECT_EQ(panel->CheckBox()->geometry(), QRect(0, 2, 380, panel->CheckBox()->height()));
    EXPECT_TRUE(panel->CheckBox()->isChecked());
    Click(panel->CheckBox());
    EXPECT_TRUE(param.Value()) << "nothing reaches the parameter before GetFromPanel";
    panels.GetFromPanel();
    EXPECT_FALSE(param.Value());
    Picture(window, QStringLiteral("PanelPrintBool.png"));

    // SetToPanel carries CanChange as well as the value. The check box is disabled too, as a Qt
    // child is when its parent is.
    param.SetCanChange(false);
    panels.SetToPanel();
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(panel->CheckBox()->isEnabled());
}

TEST_F(PanelTest, FiveOptionsInTwoColumnsMakeANinetyPixelGroup)
{
    // The value 2 is a zero-based index, so "Bieżący" starts checked. Five options in two columns
    // need three rows: 0 to 2 fill the first column, 3 and 4 the second.
    TPrintParamRadio param(3, QStringLiteral("Drukuj wiersze"), 2);
    for (const char* option : {"Zaznaczone", "Wszystkie", "Bieżący", "Pierwszy", "Ostatni"})
        param.Add(QString::fromUtf8(option));
    param.SetColumns(2);
    auto* panel = static_cast<TPanelPrintRadio*>(Show(&param));
    EXPECT_EQ(panel->RadioGroup()->height(), 90);
    // The panel is ten pixels higher than its group.
    EXPECT_EQ(panel->height(), 100);
    EXPECT_EQ(panel->RadioGroup()->width(), 400);
    EXPECT_TRUE(panel->Buttons()->button(2)->isChecked());
    EXPECT_GT(panel->Buttons()->button(3)->x(), panel->Buttons()->button(2)->x()) << "the fourth opens column two";
    Click(panel->Buttons()->button(4));
    panels.GetFromPanel();
    EXPECT_EQ(param.Value(), 4);
    Picture(window, QStringLiteral("PanelPrintRadio.png"));
}

TEST_F(PanelTest, TheCheckListReadsBothFormsAndWritesIdsWhereItemsHaveThem)
{
    // Ids 3, 5 and 0 are matched against the entries in order: 3 is first set and later cleared, 5
    // is cleared, 9 belongs to no item, and an entry with id 0 is not applied.
    TPrintParamCheckList param(6, QStringLiteral("Kolumny"), QStringLiteral("3=1;5=0;3=0;9=1;0=1"));
    param.Add(QStringLiteral("Ilość"), 3);
    param.Add(QStringLiteral("Cena"), 5);
    param.Add(QStringLiteral("Uwagi"), 0);
    auto* panel = static_cast<TPanelCheckList*>(Show(&param));
    ASSERT_EQ(panel->Boxes().size(), 3);
    const QCheckBox* first = panel->Boxes().at(0);
    EXPECT_EQ(first->geometry().topLeft(), QPoint(8, 18));
    EXPECT_EQ(panel->Boxes().at(1)->y(), first->y() + first->height() + 3);
    // bottom() + 1 is the first row below the last box, which leaves a margin of nine pixels
    // inside the group.
    EXPECT_EQ(panel->GroupBox()->height(), panel->Boxes().at(2)->geometry().bottom() + 1 + 9);
    EXPECT_EQ(panel->height(), 2 + panel->GroupBox()->height() + 2);
    EXPECT_FALSE(panel->Boxes().at(0)->isChecked()) << "the last entry for id 3 decides";
    EXPECT_FALSE(panel->Boxes().at(2)->isChecked()) << "id 0 sets nothing";
    panels.GetFromPanel();
    // Items with an id are written as id=flag, while the one with id 0 is written as a bare flag
    // in its position.
    EXPECT_EQ(param.Values(), QStringLiteral("3=0;5=0;0"));

    // Bare flags go by position, so the first and third boxes are ticked. This is also how the
    // item without an id gets its value.
    param.SetValues(QStringLiteral("1;0;1"));
    panels.SetToPanel();
    EXPECT_TRUE(panel->Boxes().at(0)->isChecked());
    EXPECT_TRUE(panel->Boxes().at(2)->isChecked());
    Picture(window, QStringLiteral("PanelCheckList.png"));
}

TEST_F(PanelTest, ACaptionTooLongForTheRoomWraps)
{
    TPrintParamEditInt param(4, QStringLiteral("Liczba pustych wierszy dodawanych pod każdą pozycją dokumentu"), 3);
    auto* panel = static_cast<TPanelPrintEditInt*>(Show(&param));
    EXPECT_EQ(panel->QEdit()->width(), 100);
    // Lays the same panel out again in less room: 260 less the 100 of the edit and a gap of 5
    // leaves 155 for the caption, and the edit starts at 160.
    panel->SetPositions(0, 120, 260);
    EXPECT_EQ(panel->Label()->width(), 260 - 100 - 5);
    EXPECT_TRUE(panel->Label()->wordWrap());
    EXPECT_EQ(panel->QEdit()->x(), panel->Label()->width() + 5);
    // The higher of the two controls sets the height, so a caption wrapped over several lines
    // makes the panel grow.
    EXPECT_EQ(panel->height(), std::max(panel->Label()->height(), panel->QEdit()->height()) + 10);
    EXPECT_EQ(panel->QEdit()->GetValue().toInt(), 3);
    panel->QEdit()->SetValue(17);
    panels.GetFromPanel();
    EXPECT_EQ(param.GetString(), QStringLiteral("17"));
    Picture(window, QStringLiteral("PanelPrintEditInt.png"));
}

TEST_F(PanelTest, AComboStoresTheKeyOrTheIndex)
{
    // In the keyed combo 20 is the key of the second item, so index 1 is shown; in the plain one
    // the value 1 is the index itself. Choosing the first item in both then gives 10 and 0.
    TPrintParamCombo keyed(8, QStringLiteral("Magazyn"), 20);
    keyed.AddStrInt(QStringLiteral("Główny"), 10);
    keyed.AddStrInt(QStringLiteral("Zewnętrzny"), 20);
    TPrintParamCombo plain(9, QStringLiteral("Kolejność"), 1);
    plain.AddStr(QStringLiteral("Rosnąco"));
    plain.AddStr(QStringLiteral("Malejąco"));
    auto* keyedPanel = static_cast<TPanelPrintCombo*>(Show(&keyed));
    auto* plainPanel = static_cast<TPanelPrintCombo*>(panels.AddPanel(&plain, &window, false));
    EXPECT_EQ(keyedPanel->Combo()->width(), 150);
    EXPECT_EQ(keyedPanel->Combo()->ItemIndex(), 1);
    EXPECT_EQ(plainPanel->Combo()->ItemIndex(), 1);
    keyedPanel->Combo()->SetItemIndex(0);
    plainPanel->Combo()->SetItemIndex(0);
    panels.GetFromPanel();
    EXPECT_EQ(keyed.Value(), 10);
    EXPECT_EQ(plain.Value(), 0);
}

TEST_F(PanelTest, TheMarkupMenuInsertsAtTheCaret)
{
    TPrintParamTextHTML param(30, QStringLiteral("Nagłówek"));
    param.SetText(QStringLiteral("Firma\nul. Długa\nWarszawa\nPolska"));
    auto* panel = static_cast<TPanelPrintTextHTML*>(Show(&param));
    ASSERT_NE(panel->CBVisible(), nullptr);
    EXPECT_EQ(panel->CBVisible()->text(), QStringLiteral("Drukuj - \"Nagłówek\""));
    EXPECT_EQ(panel->height(), 80);
    EXPECT_EQ(panel->Memo()->y(), panel->FirstLineHeight());
    EXPECT_EQ(panel->Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << "four lines in three rows";
    // The bevel fills the first row from four pixels after the check box.
    EXPECT_EQ(panel->BevRight()->x(), panel->CBVisible()->x() + panel->CBVisible()->width() + 4);

    QStringList captions;
    for (QAction* action : panel->Popup()->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Both wording and order count: the steps below reach the menu's actions by index, and the
    // size submenu as the last one.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Włącz pogrubienie"), QStringLiteral("Wyłącz pogrubienie"),
                                     QStringLiteral("Włącz kursywę"), QStringLiteral("Wyłacz kursywę"),
                                     QStringLiteral("-"), QStringLiteral("Równaj do lewej"), QStringLiteral("Centruj"),
                                     QStringLiteral("Równaj do prawej"), QStringLiteral("Równaj do lewej i prawej"),
                                     QStringLiteral("-"), QStringLiteral("Rozmiar czcionki")}));
    QMenu* sizes = panel->Popup()->actions().last()->menu();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->actions().size(), 12);

    panel->Memo()->setPlainText(QStringLiteral("abcdef"));
    // Selects "cd" backwards, with the anchor at 4 and the caret at 2. The tag must go in at the
    // caret and leave the selected text in place.
    QTextCursor cursor = panel->Memo()->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    panel->Memo()->setTextCursor(cursor);
    panel->Popup()->actions().at(0)->trigger();
    EXPECT_EQ(panel->Memo()->toPlainText(), QStringLiteral("ab<B>cdef"));
    // The caret moves past the inserted three characters, from 2 to 5, so the next tag lands
    // behind the first and not before it.
    EXPECT_EQ(panel->Memo()->textCursor().position(), 5);
    sizes->actions().at(6)->trigger();
    EXPECT_EQ(panel->Memo()->toPlainText(), QStringLiteral("ab<B><S12>cdef"));

    // Unticking the box disables the memo but does not discard its text: GetFromPanel stores both
    // the cleared flag and the edited text.
    Click(panel->CBVisible());
    EXPECT_FALSE(panel->Memo()->isEnabled());
    panels.GetFromPanel();
    EXPECT_FALSE(param.Visible());
    EXPECT_EQ(param.Text(), QStringLiteral("ab<B><S12>cdef"));
    Picture(window, QStringLiteral("PanelPrintTextHTML.png"));
}

TEST_F(PanelTest, APlainObjectSwitchGetsItsOwnPanel)
{
    TPrintObjectParam param(40, QStringLiteral("Stopka"));
    param.SetVisible(true);
    // Built for kit editing, and the switch must still be there and work as usual.
    TPanelPrintParam* built = Show(&param, true);
    auto* panel = dynamic_cast<TPanelPrintObject*>(built);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->CBVisible(), nullptr);
    EXPECT_EQ(panel->CBVisible()->text(), QStringLiteral("Drukuj - \"Stopka\""));
    EXPECT_TRUE(panel->CBVisible()->isChecked());
    Click(panel->CBVisible());
    panels.GetFromPanel();
    EXPECT_FALSE(param.Visible());
}

TEST_F(PanelTest, TheFreeStandingEditorHasNoFirstRow)
{
    // Used without a parameter or a panel list, so the accessors of the first row return null and
    // callers have to expect that.
    TPanelPrintTextHTMLAdv editor(&window);
    editor.resize(300, 60);
    editor.SetPositions(0, 0, 300);
    EXPECT_EQ(editor.CBVisible(), nullptr);
    EXPECT_EQ(editor.LabCaption(), nullptr);
    EXPECT_EQ(editor.Memo()->y(), 1);
    // The memo takes the rest of the 60 pixels below the one row left free at the top.
    EXPECT_EQ(editor.Memo()->height(), 59);
    editor.SetEnabled(false);
    EXPECT_FALSE(editor.Memo()->isEnabled());
}

TEST_F(PanelTest, TheShiftPanelEditsAWorkingCopy)
{
    TPrintParamPityPrzesun param(11, QStringLiteral("Drukuj dane na oryginalnym formularzu"), 2, true);
    // The leading 1 is the switch; after it come the pages, parted by "|", each as page=left=top.
    // Page 1 is shifted by 3 and 4, page 2 by 0 and -6.
    param.SetString(QStringLiteral("1;1=3.0000=4.0000|2=0=-6"));
    auto* panel = static_cast<TPanelPrintPityPrzesun*>(Show(&param));
    EXPECT_EQ(panel->CBStrony()->Items().Count(), 2);
    EXPECT_EQ(panel->CBStrony()->Text(), QStringLiteral("Strona 1"));
    EXPECT_EQ(panel->QELewo()->GetValue().toInt(), 3);
    EXPECT_EQ(panel->QEGora()->GetValue().toInt(), 4);
    EXPECT_EQ(panel->UpDownLewo()->Millimetres(), 3);
    EXPECT_EQ(panel->height(), panel->CBStrony()->geometry().bottom() + 1 + 2);

    // The change handler is called directly here; it loads the shifts of the chosen page into the
    // edits.
    panel->CBStrony()->SetIntIndex(2);
    panel->CBStrony()->OnChange(panel->CBStrony());
    EXPECT_EQ(panel->QEGora()->GetValue().toInt(), -6);
    panel->QELewo()->SetValue(9);
    panel->QELewo()->OnChange(panel->QELewo());
    // Pages count from 0 in the arrays, and index 0 within a page is the left shift, so [1][0] is
    // the left shift of page 2.
    EXPECT_EQ(panel->WorkingCopy()[1][0], Currency(9));
    EXPECT_EQ(param.Przesuniecie[1][0], Currency()) << "the parameter waits for GetFromPanel";
    Picture(window, QStringLiteral("PanelPrintPityPrzesun.png"));

    Click(panel->CheckBox());
    EXPECT_FALSE(panel->QELewo()->isEnabled());
    panels.GetFromPanel();
    EXPECT_FALSE(param.Value());
    // The shifts survive although the switch is off. They are written back with four decimals, so
    // the -6 that was read returns as -6.0000.
    EXPECT_EQ(param.GetString(), QStringLiteral("0;1=3.0000=4.0000|2=9.0000=-6.0000"));
}

TEST_F(PanelTest, AnElevenPageFormOffersTheTenShiftedPages)
{
    // Only ten pages can be shifted, so the eleventh is not offered, and the last choice, page 10,
    // is stored at index 9.
    TPrintParamPityPrzesun param(11, QStringLiteral("Drukuj dane na oryginalnym formularzu"), 11, true);
    auto* panel = static_cast<TPanelPrintPityPrzesun*>(Show(&param));
    EXPECT_EQ(panel->CBStrony()->Items().Count(), 10);
    panel->CBStrony()->SetIntIndex(10);
    panel->CBStrony()->OnChange(panel->CBStrony());
    panel->QELewo()->SetValue(7);
    panel->QELewo()->OnChange(panel->QELewo());
    panels.GetFromPanel();
    EXPECT_EQ(param.Przesuniecie[9][0], Currency(7));
}

TEST_F(PanelTest, TheShiftArrowsStepOnFromTheTypedValue)
{
    TPrintParamPityPrzesun param(11, QStringLiteral("Drukuj dane na oryginalnym formularzu"), 1, true);
    auto* panel = static_cast<TPanelPrintPityPrzesun*>(Show(&param));
    TUpDownBar* upDown = panel->UpDownLewo();
    EXPECT_EQ(upDown->singleStep(), 1);
    EXPECT_EQ(upDown->pageStep(), 1);

    // The handler passes the typed number on to the arrows. Without that step they would count on
    // from their old position and not reach 51.
    panel->QELewo()->SetValue(50);
    panel->QELewo()->OnChange(panel->QELewo());
    EXPECT_EQ(upDown->Millimetres(), 50);
    // Two pixels from the top is inside the upper arrow; the last click uses three from the bottom
    // for the lower one.
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 2));
    EXPECT_EQ(panel->QELewo()->GetValue().toInt(), 51) << "the upper arrow adds";
    EXPECT_EQ(panel->WorkingCopy()[0][0], Currency(51));

    const QPointF centre(upDown->width() / 2.0, upDown->height() / 2.0);
    // An angle delta of 120 is one standard wheel notch. sendEvent delivers it before returning,
    // so the result can be checked at once.
    QWheelEvent wheel(centre, upDown->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(upDown, &wheel);
    EXPECT_EQ(upDown->Millimetres(), 52) << "one wheel notch up is one millimetre more";
    EXPECT_EQ(panel->QELewo()->GetValue().toInt(), 52);
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, upDown->height() - 3));
    EXPECT_EQ(panel->QELewo()->GetValue().toInt(), 51) << "the lower arrow takes one away";
}

} // namespace
