/*
 * Checks the helpers that search a tree of components, add up control sizes, widen grid columns,
 * measure text and decide whether a control can take the focus. The search tests share one small
 * form, whose creation order fixes the order of the expected results. Most searches come in two
 * forms, returning either a TComponentList or, with an A at the end of the name, a
 * TComponentsArray. The grid, text and focus tests build their own widgets and do not use the
 * fixture.
 */
#include "shell/desktop/VclUtils.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives the panel its own class name at run time. Without it the panel would report
// itself as QFrame and the search for ttestpanel would not find it.
class TTestPanel : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;
};

// A form with a component of its own, a panel and, inside the panel, a label and a button.
class VclUtilsTest : public ::testing::Test {
protected:
    // Qt keeps children in creation order, so moving these lines changes the expected lists.
    // Action is an object but not a widget and shows how the helpers treat components that are not
    // controls.
    VclUtilsTest()
    {
        Action = new QAction(&Form);
        Panel = new TTestPanel(&Form);
        Label = new QLabel(QStringLiteral("tekst"), Panel);
        Button = new QPushButton(QStringLiteral("OK"), Panel);
        Panel->setGeometry(0, 0, 200, 40);
        Label->setGeometry(0, 0, 50, 17);
        Button->setGeometry(60, 0, 80, 23);
    }

    // Owns the objects below directly or through Panel, so the raw pointers are never deleted by
    // hand.
    QWidget Form;
    QAction* Action;
    TTestPanel* Panel;
    QLabel* Label;
    QPushButton* Button;
};

TEST_F(VclUtilsTest, WalksOwnedComponentsDepthFirstListingEachOnce)
{
    const auto all = [](QObject*, QObject*, bool&) { return true; };
    EXPECT_EQ(TVclUtils::FindComponents(&Form, true, all), (TComponentList{Action, Panel, Label, Button}));
    // With false only the form's direct children are visited, so the contents of Panel are
    // missing.
    EXPECT_EQ(TVclUtils::FindComponents(&Form, false, all), (TComponentList{Action, Panel}));
    const TComponentsArray array = TVclUtils::FindComponentsA(&Form, true, all);
    EXPECT_EQ(array, (TComponentsArray{Action, Panel, Label, Button}));
}

TEST_F(VclUtilsTest, TheTestSeesTheSearchedParentAndCanEndTheSearch)
{
    QList<QObject*> parents;
    const TComponentList found = TVclUtils::FindComponents(&Form, true, [&](QObject* aParent, QObject* aChild,
                                                                            bool& aExitSearch) {
        // Action is accepted; Panel is refused but its children are still visited; Label is
        // accepted and ends the search, so Button is never seen. The component that ends the
        // search is still part of the result.
        parents.append(aParent);
        aExitSearch = aChild == Label;
        return aChild != Panel;
    });
    EXPECT_EQ(found, (TComponentList{Action, Label}));
    // Three calls, each with the form: the first argument is the root of the search, not the
    // direct parent, which for Label would be Panel.
    EXPECT_EQ(parents, (QList<QObject*>{&Form, &Form, &Form}));
}

TEST_F(VclUtilsTest, ClassNamesIgnoreCaseAndAncestorsCount)
{
    EXPECT_EQ(TVclUtils::FindComponentByClassName(&Form, true, QStringLiteral("qpushBUTTON")), Button);
    // The button lies inside Panel, so a search limited to direct children returns null.
    EXPECT_EQ(TVclUtils::FindComponentByClassName(&Form, false, QStringLiteral("QPushButton")), nullptr);
    // Results follow the tree, not the order of the names: Panel precedes Label although its class
    // is listed second.
    EXPECT_EQ(TVclUtils::FindComponentsByClassNames(&Form, true, {QStringLiteral("QLabel"), QStringLiteral("ttestpanel")}),
              (TComponentList{Panel, Label}));
    // QLabel derives from QFrame like the panel does.
    EXPECT_EQ(TVclUtils::FindComponentsByAncestorClassName(&Form, true, QStringLiteral("qframe")),
              (TComponentList{Panel, Label}));
    // Here too the tree decides: Panel comes before Button, although Button's ancestor is listed
    // first.
    EXPECT_EQ(TVclUtils::FindComponentByAncestorClassNames(&Form, true, {QStringLiteral("QAbstractButton"),
                                                                          QStringLiteral("QFrame")}),
              Panel);
    // A class counts as its own ancestor, so a plain QAction matches.
    EXPECT_EQ(TVclUtils::FindComponentsByAncestorClassNameA(&Form, true, QStringLiteral("QAction")),
              (TComponentsArray{Action}));
}

TEST_F(VclUtilsTest, AlignmentsMatchOnlyControls)
{
    ControlAlign::SetAlign(Panel, TAlign::alTop);
    ControlAlign::SetAlign(Button, TAlign::alClient);
    EXPECT_EQ(TVclUtils::FindComponentsByAligns(&Form, true, {TAlign::alClient, TAlign::alTop}),
              (TComponentList{Panel, Button}));
    // Label was given no alignment and counts as alNone. Action has none either but is left out
    // because it is not a control.
    EXPECT_EQ(TVclUtils::FindComponentsByAlignA(&Form, true, TAlign::alNone), (TComponentsArray{Label}));
}

TEST_F(VclUtilsTest, HeightsAndWidthsAddUpControlsOnly)
{
    EXPECT_EQ(TVclUtils::Height(TComponentList{}), 0);
    // Action is in the list but adds nothing, so the sum is 17 + 23 = 40.
    EXPECT_EQ(TVclUtils::Height(TComponentList{Action, Label, Button}), 17 + 23);
    EXPECT_EQ(TVclUtils::Width(TComponentsArray{Label, Action, Button}), 50 + 80);
}

TEST(VclUtilsGridTest, ColumnsOnlyWidenToAQuarterMoreThanTheirWidestText)
{
    // Cells (0, 1) and (1, 0) stay without an item, so the helper must also cope with empty cells.
    QTableWidget grid(2, 2);
    grid.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Nazwa bardzo długa kolumny")));
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("a")));
    grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("krótki")));
    grid.setColumnWidth(0, 10);
    grid.setColumnWidth(1, 500);
    const QFontMetrics metrics(grid.font(), grid.viewport());
    const int header = metrics.horizontalAdvance(QStringLiteral("Nazwa bardzo długa kolumny"));

    TVclUtils::AutoSizeStringGrid(&grid);
    // The header is wider than the cell's "a" and decides the width. The product is cut to a whole
    // number: a text of 150 gives 187.
    EXPECT_EQ(grid.columnWidth(0), static_cast<int>(header * 1.25));
    // A column already wider than its text needs is not narrowed.
    EXPECT_EQ(grid.columnWidth(1), 500);

    // The second pass must change nothing, since the width is worked out from the text and not
    // from the current column width.
    TVclUtils::AutoSizeStringGrid(&grid);
    EXPECT_EQ(grid.columnWidth(0), static_cast<int>(header * 1.25));
}

TEST(VclUtilsTextTest, TextIsMeasuredInTheGivenFont)
{
    QFont small;
    // Sizes in pixels keep the comparison independent of the screen's resolution.
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(30);
    EXPECT_GT(TVclUtils::TextWidth(QStringLiteral("Zestaw"), large), TVclUtils::TextWidth(QStringLiteral("Zestaw"), small));
    EXPECT_GT(TVclUtils::TextHeight(QStringLiteral("Zestaw"), large), TVclUtils::TextHeight(QStringLiteral("Zestaw"), small));
    EXPECT_EQ(TVclUtils::TextWidth(QString(), large), 0);
}

TEST(VclUtilsFocusTest, AControlCanTakeTheFocusOnlyOnAVisibleEnabledForm)
{
    QWidget main;
    QPushButton* button = new QPushButton(&main);
    EXPECT_FALSE(TVclUtils::CanFocus(nullptr));
    // The button itself is enabled, but its form has not been shown yet.
    EXPECT_FALSE(TVclUtils::CanFocus(button));

    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(TVclUtils::CanFocus(button));
    button->setEnabled(false);
    EXPECT_FALSE(TVclUtils::CanFocus(button));
    // Enabled again so that the next refusal comes from the disabled form alone.
    button->setEnabled(true);
    main.setEnabled(false);
    EXPECT_FALSE(TVclUtils::CanFocus(button));
}

TEST(VclUtilsFocusTest, AnotherModalFormKeepsTheFocusAway)
{
    QWidget main;
    QPushButton* button = new QPushButton(&main);
    main.show();
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    EXPECT_FALSE(TVclUtils::CanFocus(button));
    // The second window stays open and only stops being modal, which shows that modality, not the
    // mere presence of another active window, kept the focus away.
    modal.setWindowModality(Qt::NonModal);
    EXPECT_TRUE(TVclUtils::CanFocus(button));
}

} // namespace

#include "VclUtilsTest.moc"
