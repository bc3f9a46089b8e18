/*
 * Exercises the behaviour shared by the base windows: wheel steps, Enter as navigation, the
 * calculator shortcut, the colour of the focused field, failed construction and the look of grids.
 * The fixture owns a five-row data set and a dialog bound to it, and swaps the global interface
 * properties for the length of one test. Tests put colours, fonts and hooks into the globals
 * first, then show a window and send it Qt events. The tests of list, edit and data-bound windows
 * build their own form but still read the fixture's globals.
 */
#include "windows/forms/csEZForm.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include "controls/edits/DBCheckBox.h"
#include "controls/edits/DBComboBox.h"
#include "controls/edits/DBEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/vhDBCheckBoxColor.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "windows/tests/IdRows.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "windows/forms/OknaHooks.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using wintest::Rows;

// Sends a wheel event straight to the centre of the target. The delta is vertical and counted in
// eighths of a degree, so 120 is one notch of an ordinary wheel and -120 a notch towards the user.
// sendEvent delivers at once, so the caller may check the new position on the next line.
void Wheel(QWidget* target, int delta)
{
    const QPoint at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A dialog with a DB grid, a string grid, a number field, a text field and a default button.
class TDialog : public TformEdycjaPodstawa {
public:
    explicit TDialog(TDataSet* data)
    {
        auto* layout = new QVBoxLayout(this);
        Grid = new QTableView(this);
        Grid->setModel(new TDataSetTableModel(data, Grid));
        StringGrid = new QTableWidget(4, 2, this);
        StringGrid->setCurrentCell(0, 0);
        Liczba = new TQEdit(this);
        Liczba->Settypdanych(TDOUBLE);
        Liczba->SetPrecision(2);
        // Qt's default tab order follows the order of construction. Building Tekst right before
        // Wlasny is what makes Wlasny the next stop when Enter is pressed in Tekst.
        Tekst = new QLineEdit(this);
        Wlasny = new QLineEdit(this);
        // The tag lets the control keep its own base colour. The colour test shows the limit of
        // this: if that colour equals the inactive one, the control follows the focus like the
        // others.
        Wlasny->setProperty("Tag", TagOwnColor);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        // Made the default here so that the navigation test can watch the form take this role away
        // and give it back.
        Ok->setDefault(true);
        connect(Ok, &QPushButton::clicked, this, [this] { ++OkClicks; });
        for (QWidget* control : std::initializer_list<QWidget*>{Grid, StringGrid, Liczba, Tekst, Wlasny, Ok})
            layout->addWidget(control);
    }
    QTableView* Grid = nullptr;
    QTableWidget* StringGrid = nullptr;
    TQEdit* Liczba = nullptr;
    QLineEdit* Tekst = nullptr;
    QLineEdit* Wlasny = nullptr;
    QPushButton* Ok = nullptr;
    int OkClicks = 0;
};

class BaseFormsTest : public ::testing::Test {
protected:
    BaseFormsTest() : Data(Rows(5)), Dialog(Data.get())
    {
        // Data and Dialog are already built when this body runs, so the dialog is constructed
        // under the previous properties. It meets the new ones when a test shows it.
        FPrevious = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
        // Colours are written as blue, green, red from the high byte down, so 0x80FFFF is a light
        // yellow with red FF, green FF and blue 80.
        zg_InterfaceProp->KolorEditActiv = 0x80FFFF;
        zg_InterfaceProp->KolorEditInActiv = 0xE0E0E0;
    }
    ~BaseFormsTest() override
    {
        // Tests install hooks that capture their local variables by reference, so the hooks must
        // be gone before another test can reach them. The old properties return while Dialog still
        // exists, because members are destroyed after this body.
        OknaHooks = {};
        zg_InterfaceProp = std::move(FPrevious);
    }
    void ShowDialog()
    {
        // Focus changes and key clicks need an active window, so showing it is not enough and the
        // helper waits for activation. It returns void because ASSERT_TRUE leaves the function
        // with a bare return.
        Dialog.show();
        Dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    }

    // Declared before Dialog, whose model holds the raw pointer: the data set exists before the
    // dialog is built and is destroyed after it.
    std::unique_ptr<TMemDataSet> Data;
    TDialog Dialog;
    std::unique_ptr<TInterfaceProperties> FPrevious;
};

TEST_F(BaseFormsTest, OneWheelNotchStepsTheFocusedGridAndTwoDoNothing)
{
    ShowDialog();
    Dialog.Grid->setFocus();
    // From record 1 the single notches lead to 2, 3 and back to 2. The deltas -240 and 240 leave
    // record 2 in place, so two notches in one event are dropped and not counted as two steps.
    const struct {
        int Delta;
        int RecNo;
    } grid[] = {{-120, 2}, {-120, 3}, {120, 2}, {-240, 2}, {240, 2}};
    for (const auto& step : grid) {
        Wheel(Dialog.Grid->viewport(), step.Delta);
        EXPECT_EQ(Data->RecNo(), step.RecNo) << step.Delta;
    }
    Dialog.StringGrid->setFocus();
    // The grid has rows 0 to 3 and stops at both ends: 120 on row 0 stays there, and the fourth
    // -120 stays on row 3. The 240 is ignored again, and the last 120 goes from 3 to 2.
    const struct {
        int Delta;
        int Row;
    } rows[] = {{120, 0}, {-120, 1}, {-120, 2}, {-120, 3}, {-120, 3}, {240, 3}, {120, 2}};
    for (const auto& step : rows) {
        Wheel(Dialog.StringGrid->viewport(), step.Delta);
        EXPECT_EQ(Dialog.StringGrid->currentRow(), step.Row) << step.Delta;
    }
    // A closed data set does not move.
    Data->Close();
    Dialog.Grid->setFocus();
    // Turning the wheel over a closed data set must not open it again either.
    Wheel(Dialog.Grid->viewport(), -120);
    EXPECT_FALSE(Data->Active());
}

TEST_F(BaseFormsTest, TheDefaultButtonComesBackWhenNavigationIsSwitchedOff)
{
    ShowDialog();
    // The constructor made Ok the default, and showing the form with navigation on has withdrawn
    // that, which leaves Enter free to move the focus.
    EXPECT_FALSE(Dialog.Ok->isDefault());
    EXPECT_TRUE(Dialog.KeyPreview());
    Dialog.Tekst->setFocus();
    // Return has to go to the next control and must not press the button, hence the zero clicks.
    QTest::keyClick(Dialog.Tekst, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Dialog.Wlasny);
    EXPECT_EQ(Dialog.OkClicks, 0);

    // The option lives outside the form, yet the open form follows each switch at once. Off brings
    // back the default button and stops the key preview, and on reverses both. The test ends with
    // the option on, as it found it.
    GetcsEZFormOptions().SetEnabled(false);
    EXPECT_TRUE(Dialog.Ok->isDefault());
    EXPECT_FALSE(Dialog.KeyPreview());
    GetcsEZFormOptions().SetEnabled(true);
    EXPECT_FALSE(Dialog.Ok->isDefault());
    EXPECT_TRUE(Dialog.KeyPreview());
    // The form still knows its default button while isDefault() is false, so this call clicks Ok
    // once.
    Dialog.SelectDefaultBtn();
    EXPECT_EQ(Dialog.OkClicks, 1);
}

TEST_F(BaseFormsTest, TheCalculatorWritesOnlyIntoAnEditableNumberField)
{
    // Counts calls of the hook that just shows the calculator. The second hook hands a result
    // back, and the test tells the two paths apart by this count.
    int plain = 0;
    OknaHooks.PokazKalkulator = [&] { ++plain; };
    // Fills the result and returns true, after which the field is expected to hold 12.5. The form
    // must pass page 0 and an empty list of start values.
    OknaHooks.PokazKalkulatorPrzepisz = [](Currency& result, uint8_t page, const QList<Currency>& start) {
        EXPECT_EQ(page, 0);
        EXPECT_TRUE(start.isEmpty());
        result = Currency::FromDecimalText(QStringLiteral("12.5"));
        return true;
    };
    ShowDialog();
    Dialog.Liczba->setFocus();
    QTest::keyClick(Dialog.Liczba, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dialog.Liczba->Value().toDouble(), 12.5);
    EXPECT_EQ(plain, 0);

    // The field starts from 1.0, so an unwanted write would show up as 12.5. The read-only number
    // field and the text field both get the plain calculator, which takes the count to 1 and then
    // to 2.
    Dialog.Liczba->SetValue(QVariant(1.0));
    Dialog.Liczba->setReadOnly(true);
    QTest::keyClick(Dialog.Liczba, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dialog.Liczba->Value().toDouble(), 1.0);
    EXPECT_EQ(plain, 1);
    Dialog.Tekst->setFocus();
    QTest::keyClick(Dialog.Tekst, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dialog.Tekst->text(), QString());
    EXPECT_EQ(plain, 2);
}

TEST_F(BaseFormsTest, FocusedFieldsTakeTheActiveColourAndATaggedOneKeepsItsOwn)
{
    const QColor active = Global::ColorToQColor(0x80FFFF);
    const QColor inactive = Global::ColorToQColor(0xE0E0E0);
    const QColor own(Qt::yellow);
    QPalette palette = Dialog.Wlasny->palette();
    // Set before the window is shown, so the form already finds a colour other than the inactive
    // one on the tagged control and has to leave it alone.
    palette.setColor(QPalette::Base, own);
    Dialog.Wlasny->setPalette(palette);
    ShowDialog();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Tekst), inactive);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Wlasny), own);
    Dialog.Tekst->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Tekst), active);
    Dialog.Wlasny->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Tekst), inactive);
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Wlasny), own);
    // A tagged control with the inactive colour still follows the focus.
    palette.setColor(QPalette::Base, inactive);
    Dialog.Wlasny->setPalette(palette);
    // Wlasny has had the focus since the step above, and setting it again would send no focus
    // event. Going through Tekst first produces a real change.
    Dialog.Tekst->setFocus();
    Dialog.Wlasny->setFocus();
    EXPECT_EQ(TformEdycjaPodstawa::ControlColor(Dialog.Wlasny), active);
}

TEST_F(BaseFormsTest, DataAwareCheckBoxesTakeTheButtonFaceAndTheColourBoxKeepsItsOwn)
{
    auto* zwykly = new TDBCheckBox(&Dialog);
    auto* kolorowy = new TvhDBCheckBoxColor(&Dialog);
    auto* oznaczony = new TDBCheckBox(&Dialog);
    oznaczony->setProperty("Tag", TformEdycjaPodstawa::TagOwnColor);
    const QColor wlasny(Qt::yellow);
    // Every box starts yellow, so one that ends with the button face was recoloured by the form.
    // That happens to zwykly alone: kolorowy is spared for its class and oznaczony for its tag.
    for (TDBCheckBox* box : std::initializer_list<TDBCheckBox*>{zwykly, kolorowy, oznaczony}) {
        box->SetColor(wlasny);
        box->setFocusPolicy(Qt::StrongFocus);
        Dialog.layout()->addWidget(box);
    }
    ShowDialog();
    const QColor twarz = QApplication::palette().color(QPalette::Button);
    // With a yellow button face the checks below could not tell a recoloured box from an untouched
    // one.
    ASSERT_NE(twarz, wlasny);
    EXPECT_EQ(zwykly->Color(), twarz);
    EXPECT_EQ(kolorowy->Color(), wlasny);
    EXPECT_EQ(oznaczony->Color(), wlasny);
    // The focus changes no check box's colour.
    for (TDBCheckBox* box : std::initializer_list<TDBCheckBox*>{zwykly, kolorowy}) {
        const QColor przed = box->Color();
        // The focus goes in and out again, so neither entering nor leaving may change the colour.
        box->setFocus();
        Dialog.Tekst->setFocus();
        EXPECT_EQ(box->Color(), przed);
    }
}

// A form whose making fails.
class TBrokenForm : public TcsEZForm {
public:
    TBrokenForm() { throw Exception(QStringLiteral("brak danych")); }
};

TEST_F(BaseFormsTest, AFailedMakingIsShownOnceAndEndsInASilentAbort)
{
    QString shown;
    // Registered before PCreate, because the message box holds up that call until somebody closes
    // it.
    wintest::WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Title and text are joined by a bar so that one comparison checks both.
        shown = box->windowTitle() + u'|' + box->text();
        box->accept();
    });
    // The text of the first exception goes into the message box, and the caller then gets EAbort
    // in its place, so it has nothing left to report.
    EXPECT_THROW(TcsEZForm::PCreate<TBrokenForm>(), EAbort);
    EXPECT_EQ(shown, QStringLiteral("Błąd|Błąd tworzenia okna o treści: brak danych"));
}

// A form whose making ends in a silent abort, after it told the user why.
class TAbortedForm : public TcsEZForm {
public:
    TAbortedForm() { Abort(); }
};

TEST_F(BaseFormsTest, ASilentAbortOfTheMakingPassesWithoutASecondMessage)
{
    bool shown = false;
    // Looks for a modal window every 10 ms and closes one if it appears. An unwanted message then
    // makes the test fail instead of blocking it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    watch.start(10);
    EXPECT_THROW(TcsEZForm::PCreate<TAbortedForm>(), EAbort);
    // The exception may arrive before the timer has fired even once. Waiting 30 ms leaves room for
    // about three looks.
    QTest::qWait(30);
    EXPECT_FALSE(shown);
}

TEST_F(BaseFormsTest, AnEditFormStartsWithItsDesignedClientArea)
{
    TformEdycjaPodstawa form;
    EXPECT_EQ(form.size(), QSize(445, 159));
}

// A list window's base with a DB grid.
class TListWindow : public TfRE_formaPODSTAWA {
public:
    explicit TListWindow(TDataSet* data)
    {
        auto* layout = new QVBoxLayout(this);
        Grid = new QTableView(this);
        Grid->setModel(new TDataSetTableModel(data, Grid));
        layout->addWidget(Grid);
    }
    QTableView* Grid = nullptr;
};

TEST_F(BaseFormsTest, TheGridLookIsAppliedWhenShownAndOnTheMessage)
{
    zg_InterfaceProp->KolorTabel = 0x00FF00;
    zg_InterfaceProp->GridFont = QFont(QStringLiteral("DejaVu Sans"), 11);
    zg_InterfaceProp->GridTitleFont = QFont(QStringLiteral("DejaVu Serif"), 9);
    // The two fonts get unlike colours to show which one lands where: red C0 must reach the cells
    // and blue 60 the titles.
    zg_InterfaceProp->GridFont.Color = 0x0000C0;
    zg_InterfaceProp->GridTitleFont.Color = 0x600000;
    zg_InterfaceProp->MarkBitmapDarkStyle = true;
    TListWindow window(Data.get());
    window.show();
    EXPECT_EQ(window.Grid->palette().color(QPalette::Base), QColor(0, 0xFF, 0));
    // In a list window the header takes the table colour, while the edit window test below expects
    // the fixed colour there.
    EXPECT_EQ(window.Grid->horizontalHeader()->palette().color(QPalette::Button), QColor(0, 0xFF, 0));
    EXPECT_EQ(window.Grid->font().pointSize(), 11);
    EXPECT_EQ(window.Grid->horizontalHeader()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(window.Grid->palette().color(QPalette::Text), QColor(0xC0, 0, 0)) << "the grid font's colour";
    EXPECT_EQ(window.Grid->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 0x60))
        << "the title font's colour";
    EXPECT_TRUE(window.Grid->property("MarkBitmapDarkStyle").toBool());

    // The open window takes the new colour through the posted event. Qt owns an event given to
    // postEvent, hence no delete, and processEvents delivers it, so the colour can be checked only
    // afterwards.
    zg_InterfaceProp->KolorTabel = 0x0000FF;
    QCoreApplication::postEvent(&window, new QEvent(TfRE_formaPODSTAWA::WMRefreshGridLookType));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Grid->palette().color(QPalette::Base), QColor(0xFF, 0, 0));
}

TEST_F(BaseFormsTest, EditWindowsGiveTheirGridsTheGridLookToo)
{
    zg_InterfaceProp->KolorTabel = 0x00FF00;
    zg_InterfaceProp->FixedKolorTabel = 0x808080;
    zg_InterfaceProp->GridFont = QFont(QStringLiteral("DejaVu Sans"), 11);
    zg_InterfaceProp->GridTitleFont = QFont(QStringLiteral("DejaVu Serif"), 9);
    zg_InterfaceProp->GridFont.Color = 0x0000C0;
    zg_InterfaceProp->GridTitleFont.Color = 0x600000;
    TformaEDYCJA window;
    // The grids are added after the window was made and before it is shown, so their look cannot
    // come from the window's constructor.
    auto* grid = new QTableView(window.Pedycja);
    grid->setModel(new TDataSetTableModel(Data.get(), grid));
    // Kept from before the show, to prove that a plain QTableView is recoloured but keeps its
    // font, while the TKrDBGrid takes both fonts.
    const QFont plainFont = grid->font();
    auto* strings = new QTableWidget(2, 2, window.Pedycja);
    auto* own = new TKrDBGrid(window.Pedycja);
    window.show();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QTableView* coloured : {grid, static_cast<QTableView*>(strings), static_cast<QTableView*>(own)})
        EXPECT_EQ(coloured->palette().color(QPalette::Base), QColor(0, 0xFF, 0)) << coloured->metaObject()->className();
    EXPECT_EQ(grid->horizontalHeader()->palette().color(QPalette::Button), QColor(0x80, 0x80, 0x80))
        << "the fixed colour, not the table colour";
    EXPECT_EQ(grid->font(), plainFont) << "a plain grid keeps its font";
    EXPECT_EQ(own->font().pointSize(), 11);
    EXPECT_EQ(own->horizontalHeader()->font().family(), QStringLiteral("DejaVu Serif"));
    // The fonts' colours reach every grid's text and the data grids' titles.
    for (QTableView* coloured : {grid, static_cast<QTableView*>(strings), static_cast<QTableView*>(own)})
        EXPECT_EQ(coloured->palette().color(QPalette::Text), QColor(0xC0, 0, 0)) << coloured->metaObject()->className();
    EXPECT_EQ(grid->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(0, 0, 0x60));
    EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(0, 0, 0x60)) << "the maker's grid draws its titles so";

    zg_InterfaceProp->KolorTabel = 0x0000FF;
    QCoreApplication::postEvent(&window, new QEvent(TfRE_formaPODSTAWA::WMRefreshGridLookType));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(0xFF, 0, 0));
    EXPECT_EQ(strings->palette().color(QPalette::Base), QColor(0xFF, 0, 0));
}

// A row of a whole number, an amount and a name behind data-aware edits and a combo box.
class TDataForm : public TcsEZForm {
public:
    TDataForm()
    {
        Row.FieldDefs().Add(QStringLiteral("ILOSC"), ftInteger);
        Row.FieldDefs().Add(QStringLiteral("KWOTA"), ftCurrency, 4);
        Row.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 20);
        Row.CreateDataSet();
        Row.Append();
        Row.FieldByName(QStringLiteral("ILOSC"))->SetAsInteger(1);
        Row.FieldByName(QStringLiteral("KWOTA"))->SetAsCurrency(Currency(1));
        Row.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("x"));
        Row.Post();
        // Connected after the row is posted, so the controls link to an active data set that is
        // not being edited.
        Source.SetDataSet(&Row);
        auto* layout = new QVBoxLayout(this);
        Ilosc = Linked(new TDBEdit(this), QStringLiteral("ILOSC"));
        // The edit and the combo box share KWOTA, so both kinds of control are checked against the
        // same field.
        Kwota = Linked(new TDBEdit(this), QStringLiteral("KWOTA"));
        KwotaCombo = Linked(new TDBComboBox(this), QStringLiteral("KWOTA"));
        Nazwa = Linked(new TDBEdit(this), QStringLiteral("NAZWA"));
        for (QWidget* control : std::initializer_list<QWidget*>{Ilosc, Kwota, KwotaCombo, Nazwa})
            layout->addWidget(control);
    }
    // Sets the source and then the field name, and returns the control with its own type, so that
    // creating and linking fit in one expression.
    template <class TControl>
    TControl* Linked(TControl* control, const QString& field)
    {
        control->SetDataSource(&Source);
        control->SetDataField(field);
        return control;
    }
    TMemDataSet Row;
    TDataSource Source;
    TDBEdit* Ilosc = nullptr;
    TDBEdit* Kwota = nullptr;
    TDBComboBox* KwotaCombo = nullptr;
    TDBEdit* Nazwa = nullptr;
};

TEST_F(BaseFormsTest, TheCalculatorWritesIntoAWholeNumberOrAmountFieldTheUserMayChange)
{
    int plain = 0;
    OknaHooks.PokazKalkulator = [&] { ++plain; };
    OknaHooks.PokazKalkulatorPrzepisz = [](Currency& result, uint8_t, const QList<Currency>&) {
        // The fraction matters for the whole number field: ILOSC is expected to become 12, so
        // 12.75 is cut off and not rounded to 13.
        result = Currency::FromDecimalText(QStringLiteral("12.75"));
        return true;
    };
    TDataForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TField* ilosc = form.Row.FieldByName(QStringLiteral("ILOSC"));
    TField* kwota = form.Row.FieldByName(QStringLiteral("KWOTA"));
    // Each case gives the control, its read-only flag, the values expected in ILOSC and KWOTA, and
    // whether the plain calculator opens. For example, KwotaCombo takes 12.75 when editable; when
    // read-only, both fields stay at 1 and the plain hook runs. Nazwa is editable but holds text,
    // so it gets the plain calculator too.
    const struct {
        QWidget* Control;
        bool ReadOnly;
        int Ilosc;
        double Kwota;
        bool Plain;
    } cases[] = {
        {form.Ilosc, false, 12, 1, false},     {form.Kwota, false, 1, 12.75, false},
        {form.KwotaCombo, false, 1, 12.75, false}, {form.KwotaCombo, true, 1, 1, true},
        {form.Kwota, true, 1, 1, true},        {form.Nazwa, false, 1, 1, true},
    };
    for (const auto& step : cases) {
        const std::string name = step.Control->metaObject()->className();
        // Puts both numbers back to 1 and posts them, so that each case starts from the same row
        // outside edit mode.
        form.Row.Edit();
        ilosc->SetAsInteger(1);
        kwota->SetAsCurrency(Currency(1));
        form.Row.Post();
        auto* edit = qobject_cast<TDBEdit*>(step.Control);
        auto* combo = qobject_cast<TDBComboBox*>(step.Control);
        // A control in the table is either a TDBEdit or a TDBComboBox, so when the first cast
        // gives null the second pointer is used without a test.
        if (edit != nullptr)
            edit->SetReadOnly(step.ReadOnly);
        else
            combo->SetReadOnly(step.ReadOnly);
        step.Control->setFocus();
        // The counter runs on through all the cases, so each one is judged by the difference.
        const int before = plain;
        // The key goes to the widget that really has the focus, which need not be the control
        // itself if that passes the focus to an inner editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ilosc->AsInteger(), step.Ilosc) << name;
        EXPECT_EQ(kwota->AsCurrency().ToDouble(), step.Kwota) << name;
        EXPECT_EQ(plain - before, step.Plain ? 1 : 0) << name;
        // Drops an edit that the case left pending. It has to come after the checks above, which
        // read the values from the row being edited.
        form.Row.Cancel();
        if (edit != nullptr)
            edit->SetReadOnly(false);
        else
            combo->SetReadOnly(false);
    }
}

} // namespace
