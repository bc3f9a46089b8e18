/*
 * Checks how edit and list forms behave as children of one MDI area: key navigation, the
 * calculator shortcut, wheel stepping through records, field colours and activation. The fixture
 * builds the area with two edit forms on separate data sets and one list form, and swaps in its
 * own interface properties and calculator hook while a test runs. Tests activate a child, send it
 * input, then compare focus, record numbers, colours and the counters kept by the forms and the
 * fixture.
 */
#include "windows/forms/csEZForm.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include "controls/grids/DataSetTableModel.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "windows/tests/IdRows.h"
#include "windows/forms/OknaHooks.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Expected field colours. The numbers must match those the fixture puts into KolorEditActiv and
// KolorEditInActiv, or the colour checks compare against the wrong values.
const QColor Active = Global::ColorToQColor(0x80FFFF);
const QColor Inactive = Global::ColorToQColor(0xE0E0E0);

// An edit form with a DB grid, two fields and a button, as an MDI child shows it.
class TMdiEdit : public TformEdycjaPodstawa {
public:
    explicit TMdiEdit(TDataSet* data)
    {
        auto* layout = new QVBoxLayout(this);
        // The widgets are created in the order Grid, Pierwsze, Drugie, Ok, which is also Qt's
        // default tab order. The key test relies on Drugie following Pierwsze.
        Grid = new QTableView(this);
        // The grid is the model's parent and deletes it, while the data set stays with the caller
        // and must outlive the form.
        Grid->setModel(new TDataSetTableModel(data, Grid));
        Pierwsze = new QLineEdit(this);
        Drugie = new QLineEdit(this);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        connect(Ok, &QPushButton::clicked, this, [this] { ++OkClicks; });
        for (QWidget* control : std::initializer_list<QWidget*>{Grid, Pierwsze, Drugie, Ok})
            layout->addWidget(control);
    }
    void FormActivate() override
    {
        // The base handler runs first, so the real activation work still happens and the counter
        // only observes it.
        TformEdycjaPodstawa::FormActivate();
        ++Activations;
    }
    QTableView* Grid = nullptr;
    QLineEdit* Pierwsze = nullptr;
    QLineEdit* Drugie = nullptr;
    QPushButton* Ok = nullptr;
    int OkClicks = 0;
    int Activations = 0;
};

// A list window's base as an MDI child.
class TMdiList : public TfRE_formaPODSTAWA {
public:
    TMdiList()
    {
        auto* layout = new QVBoxLayout(this);
        Pole = new QLineEdit(this);
        layout->addWidget(Pole);
    }
    void FormActivate() override { ++Activations; }
    QLineEdit* Pole = nullptr;
    int Activations = 0;
};

using wintest::Rows;

class MdiFormsTest : public ::testing::Test {
protected:
    MdiFormsTest() : Data(Rows(5)), OtherData(Rows(5))
    {
        // The previous properties are kept for the destructor, and the test ones are in place
        // before any form is created.
        FPrevious = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
        zg_InterfaceProp->KolorEditActiv = 0x80FFFF;
        zg_InterfaceProp->KolorEditInActiv = 0xE0E0E0;
        // The hook captures this fixture, so the destructor has to clear it.
        OknaHooks.PokazKalkulator = [this] { ++Calculators; };
        Area.resize(900, 700);
        Area.show();
        Area.activateWindow();
        // Qt gives keyboard focus only within the active window, so the focus checks depend on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Area));
        First = new TMdiEdit(Data.get());
        // The three rectangles fit in the 900 by 700 area without overlapping, so no child covers
        // another.
        FirstSub = Add(First, QRect(0, 0, 400, 300));
        Second = new TMdiEdit(OtherData.get());
        SecondSub = Add(Second, QRect(420, 0, 400, 300));
        List = new TMdiList;
        ListSub = Add(List, QRect(0, 320, 400, 200));
    }
    ~MdiFormsTest() override
    {
        OknaHooks = {};
        zg_InterfaceProp = std::move(FPrevious);
    }
    QMdiSubWindow* Add(QWidget* form, const QRect& place)
    {
        // The area takes ownership of the subwindow, and the subwindow of the form, so the
        // fixture's pointers to them own nothing.
        QMdiSubWindow* sub = Area.addSubWindow(form);
        sub->setGeometry(place);
        sub->show();
        return sub;
    }
    // A failed check here is recorded but does not stop the calling test.
    void Activate(QMdiSubWindow* sub)
    {
        Area.setActiveSubWindow(sub);
        EXPECT_EQ(Area.activeSubWindow(), sub);
    }

    // Both data sets are declared before Area. Members are destroyed in reverse order, so the
    // forms and their grid models go before the data they point to.
    std::unique_ptr<TMemDataSet> Data;
    std::unique_ptr<TMemDataSet> OtherData;
    std::unique_ptr<TInterfaceProperties> FPrevious;
    int Calculators = 0;
    QMdiArea Area;
    TMdiEdit* First = nullptr;
    TMdiEdit* Second = nullptr;
    TMdiList* List = nullptr;
    QMdiSubWindow* FirstSub = nullptr;
    QMdiSubWindow* SecondSub = nullptr;
    QMdiSubWindow* ListSub = nullptr;
};

TEST_F(MdiFormsTest, KeysNavigateInsideTheChildAndTheCalculatorOpens)
{
    Activate(FirstSub);
    First->Pierwsze->setFocus();
    // The key steps below form a chain starting from this field, so the test stops if focus is not
    // there.
    ASSERT_EQ(QApplication::focusWidget(), First->Pierwsze);
    QTest::keyClick(First->Pierwsze, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), First->Drugie);
    QTest::keyClick(First->Drugie, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), First->Pierwsze);
    QTest::keyClick(First->Pierwsze, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), First->Drugie);
    QTest::keyClick(First->Drugie, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), First->Pierwsze);
    // Ctrl+Tab moves to the next field and does not switch to another child.
    QTest::keyClick(First->Pierwsze, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), First->Drugie);
    EXPECT_EQ(Area.activeSubWindow(), FirstSub);
    QTest::keyClick(First->Drugie, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Calculators, 1);
    // Enter on the focused button presses it.
    First->Ok->setFocus();
    QTest::keyClick(First->Ok, Qt::Key_Return);
    EXPECT_EQ(First->OkClicks, 1);
    // The other edit form has an identical button, which must not react.
    EXPECT_EQ(Second->OkClicks, 0);

    Activate(ListSub);
    List->Pole->setFocus();
    QTest::keyClick(List->Pole, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // The counter carries over from the edit form: 1 before, 2 after the list form handles the
    // same shortcut.
    EXPECT_EQ(Calculators, 2);
}

TEST_F(MdiFormsTest, TheWheelStepsTheGridOfTheChild)
{
    Activate(FirstSub);
    First->Grid->setFocus();
    const QPoint at = First->Grid->viewport()->rect().center();
    for (int delta : {-120, -120, 120, 240}) {
        // The step travels in the angle delta and the pixel delta stays empty. A negative value
        // scrolls down.
        QWheelEvent wheel(at, First->Grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(First->Grid->viewport(), &wheel);
    }
    // With one record per 120 event, the position runs 1, 2, 3, 2. The expected 2 therefore means
    // the single 240 event moves nothing.
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(OtherData->RecNo(), 1);
}

TEST_F(MdiFormsTest, SwitchingChildrenActivatesTheChildAndColoursItsFields)
{
    Activate(FirstSub);
    First->Pierwsze->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Pierwsze), Active);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Drugie), Inactive);
    // Showing the children in the fixture may already have activated them, so later checks compare
    // with these baselines instead of fixed counts.
    const int firstActivations = First->Activations;
    const int secondActivations = Second->Activations;

    Activate(SecondSub);
    EXPECT_EQ(Second->Activations, secondActivations + 1);
    Second->Drugie->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Second->Drugie), Active);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Second->Pierwsze), Inactive);
    // This field was the coloured one before the switch, so leaving the child must also reset its
    // colour.
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Pierwsze), Inactive);

    // A click into a field of the other child: the field has the focus before the child is activated.
    QTest::mouseClick(First->Drugie, Qt::LeftButton);
    EXPECT_EQ(Area.activeSubWindow(), FirstSub);
    // The baseline dates from before the switch to Second, so exactly one activation may come from
    // the whole trip there and back.
    EXPECT_EQ(First->Activations, firstActivations + 1);
    EXPECT_EQ(QApplication::focusWidget(), First->Drugie);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Drugie), Active);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Pierwsze), Inactive);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Second->Drugie), Inactive);

    const int listActivations = List->Activations;
    Activate(ListSub);
    EXPECT_EQ(List->Activations, listActivations + 1);
}

TEST_F(MdiFormsTest, TheActiveChildIsActivatedAgainWhenTheMainWindowIs)
{
    Activate(FirstSub);
    First->Pierwsze->setFocus();
    // A second top-level window takes activation away from the area without changing which child
    // is current inside it.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Read only after the area has lost activation, so the difference below covers just its
    // return.
    const int first = First->Activations;
    const int second = Second->Activations;
    Area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Area));
    EXPECT_EQ(First->Activations, first + 1);
    EXPECT_EQ(Second->Activations, second);
    // Focus must come back to the field that had it, not to the first widget of the form.
    EXPECT_EQ(QApplication::focusWidget(), First->Pierwsze);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(First->Pierwsze), Active);
}

} // namespace
