/*
 * Drives the form editors the way a user does, with keys, clicks and focus changes on a QWidget
 * page, and checks that the value, its field and the printout agree. A value from a TPitList is
 * given to a field, the field hands out its editor, and the editor is put on a page with
 * SetParentEdit and sized with SetScale. The first tests build that chain by hand. The
 * PitEditorKeys fixture keeps a row of fields on one page, catches the messages shown, and prints
 * the same row to a PDF to read its text back, so a refused entry can be looked for on paper too.
 */
#include "declarations/forms/PitCheckFields.h"
#include "declarations/forms/PitCurrFields.h"
#include "declarations/forms/PitSquareFields.h"
#include "declarations/forms/tests/FormSupport.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/preview/PrintEditList.h"
#include "print/devices/tests/PdfTestTools.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace formtest;

// PitPx scales millimetres by 96 dpi times the zoom and rounds to a whole pixel; a result exactly
// halfway goes to the even neighbour.
TEST(PitEditors, MillimetresBecomePixelsByTheZoomWithTiesToEven)
{
    // 20 × 96 / 25.4 is 75.59, so 76.
    EXPECT_EQ(PitPx(Mm(20), 100), 76);
    // At 150 % the same length is 113.39 pixels, so 113.
    EXPECT_EQ(PitPx(Mm(20), 150), 113);
    // 0.79375 mm is 3 × 25.4 / 96: exactly 3 px at 100 %, and 1.5 px at 50 % rounds to 2.
    EXPECT_EQ(PitPx(Currency::FromRaw(7938), 100), 3);
    // 2.6458 × 48 / 25.4 is 4.9999, just short of 5: ordinary rounding, where the rule for ties
    // plays no part.
    EXPECT_EQ(PitPx(Mm(2.6458), 50), 5);
    QWidget page;
    TPrintEdit edit;
    edit.SetBoundsMM(Mm(20), Mm(10), Mm(20), Mm(5));
    edit.SetParentEdit(&page);
    edit.SetScale(150);
    // Position and size are each converted on their own: 10 mm is 56.69, so 57, and 5 mm is 28.35,
    // so 28. A width taken from the rounded right edge would differ: 40 mm is 227 pixels, and 227
    // less 113 is 114, not 113.
    EXPECT_EQ(edit.Control()->geometry(), QRect(113, 57, 113, 28));
    // The font follows the zoom's density: 10 points at 144 dpi are 20 pixels.
    EXPECT_EQ(edit.Control()->font().pixelSize(), 20);
    // Back at 100 % the font is 10 × 96 / 72 = 13.33, so 13 pixels. FontSize stays in points and
    // must not drift with the zoom.
    edit.SetScale(100);
    EXPECT_EQ(edit.Control()->font().pixelSize(), 13);
    EXPECT_EQ(edit.FontSize(), 10);
}

// The background tells the user what kind of value a field holds, and PitKolor works it out from
// the value's state alone.
TEST(PitEditors, ColoursFollowTheStateOfTheValue)
{
    TPitList list;
    TPitValueCurr* plain = list.AddCurr(1);
    auto* total = new TPVCurrTotal(2, &list);
    list.Add(total);
    struct TCase {
        const char* Name;
        TPitValueABS* Value;
        std::function<void()> Set;
        QColor Colour;
    };
    TPitValueCurr* formula = list.AddCurr(3);
    // The cases build on each other and must keep their order. The formula value is still
    // read-only when it is forced, so red shows that forcing outranks read-only grey. The total is
    // forced as well and stays white, so being computed outranks both.
    const std::vector<TCase> cases{
        {"plain", plain, [] {}, QColor(255, 255, 183)},
        {"formula", formula, [formula] { formula->Id_Wzor = 5; }, QColor(255, 255, 0)},
        {"read-only", formula, [formula] { formula->SetIsReadOnly(true); }, QColor(248, 248, 248)},
        {"forced", formula, [formula] { formula->SetWymuszenie(true); }, QColor(255, 0, 0)},
        {"computed", total, [total] { total->SetWymuszenie(true); }, QColor(255, 255, 255)},
    };
    // Set has to run before the colour is read, because the change it makes stays on the shared
    // value for the cases after it.
    for (const TCase& c : cases) {
        c.Set();
        EXPECT_EQ(PitKolor(c.Value), c.Colour) << c.Name;
    }
    TPrintQEdit edit;
    // Attaching the editor colours it at once, without a separate refresh.
    total->SetPrintEdit(&edit);
    EXPECT_EQ(edit.Control()->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Asking for a writable editor is not enough for a computed total: the value decides, and the
    // edit stays closed to typing.
    edit.SetReadOnly(false);
    EXPECT_TRUE(edit.QEdit()->isReadOnly());
    // Making a value read-only greys its editor at once.
    TPitValueText* text = list.AddText(4);
    TPrintEdit textEdit;
    text->SetPrintEdit(&textEdit);
    text->SetIsReadOnly(true);
    EXPECT_TRUE(textEdit.Edit()->isReadOnly());
    EXPECT_EQ(textEdit.Control()->palette().color(QPalette::Base), QColor(248, 248, 248));
}

// The path tested is: closed formula field, forced by the menu, typed into, then released by the
// same menu command, which brings the formula's figure back and closes the edit again.
TEST(PitEditors, AFormulaAmountIsTypedOnlyAfterForcingAndCancellingRecalculates)
{
    TPitList list;
    TPitValueCurr* value = list.AddCurr(1);
    value->SetAvaibleFormula(true);
    value->Id_Wzor = 7;
    int recalculated = 0;
    // Stands in for the formula. It gives 50, which differs from the 123 typed below, so the last
    // checks can tell a recalculated amount from a kept one; the counter shows that it ran just
    // once.
    value->OnRecalculateFormula = [&](TPitValueCurr* v) {
        ++recalculated;
        v->SetValue(Currency(50));
    };
    TPitFieldCurr field(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(40), Mm(10));
    TPrintEditPopupMenu menu(nullptr);
    TPrintEditPopupMenu menuSB(nullptr);
    TPrintQEdit* edit = field.QEdit();
    edit->AddPopupMenu(&menu, &menuSB);
    // Checked with ASSERT because the next lines dereference the button.
    ASSERT_NE(edit->WzorButton(), nullptr);
    EXPECT_EQ(edit->WzorButton()->toolTip(), QStringLiteral("Wybierz opcję"));
    // One 32 by 16 picture holds two glyphs side by side, each 16 by 16, hence the count of 2
    // below.
    EXPECT_EQ(edit->WzorButton()->Glyph().size(), QSize(32, 16));
    EXPECT_EQ(edit->WzorButton()->NumGlyphs(), 2);
    QWidget page;
    page.resize(400, 300);
    edit->SetBoundsMM(Mm(10), Mm(10), Mm(40), Mm(4.5));
    edit->SetParentEdit(&page);
    edit->SetScale(100);
    page.show();
    // The value has a formula and is not forced yet, so it overrules this request.
    edit->SetReadOnly(false);
    EXPECT_TRUE(edit->QEdit()->isReadOnly());
    // Of the 40 mm given to the editor the line edit takes 35; the other 5 mm are kept free for
    // the formula button.
    EXPECT_EQ(edit->QEdit()->width(), PitPx(Mm(35), 100));
    edit->DostosujPopup(&menu);
    EXPECT_EQ(menu.WymusAction()->text(), QStringLiteral("Wymuś"));
    // Forcing opens the edit and turns it red. The value still holds no typed amount at this
    // point.
    edit->OnPopupMenuClick(pepcWymus);
    EXPECT_FALSE(edit->QEdit()->isReadOnly());
    EXPECT_EQ(edit->Control()->palette().color(QPalette::Base), QColor(255, 0, 0));
    edit->QEdit()->setFocus();
    // A plain setFocus does not select the text, so it is selected here to make the typed digits
    // replace it instead of joining it.
    edit->QEdit()->selectAll();
    QTest::keyClicks(edit->QEdit(), QStringLiteral("123"));
    // The value follows the keys while the edit still has the focus; no commit on leaving is
    // needed for an amount that is accepted.
    EXPECT_EQ(value->Value(), Currency(123));
    EXPECT_EQ(field.Curr(), Currency(123));
    // The same command a second time cancels the forcing. The typed 123 is thrown away in favour
    // of the formula's 50.
    edit->OnPopupMenuClick(pepcWymus);
    EXPECT_EQ(recalculated, 1);
    EXPECT_EQ(value->Value(), Currency(50));
    EXPECT_TRUE(edit->QEdit()->isReadOnly());
    EXPECT_EQ(edit->Control()->palette().color(QPalette::Base), QColor(255, 255, 0));
}

// A memo has two limits, on lines and on characters. Each is reached first and then exceeded by
// one key, so the test shows both that the limit itself is allowed and that the next step is not.
TEST(PitEditors, TheMemoUndoesASixteenthLineAndTakesAtMost3500Characters)
{
    TPitList list;
    TPitValueMultilineText* value = list.AddMultilineText(1);
    TPitFieldTextArea field(value, QStringLiteral("1."), QStringLiteral("Uwagi"), Mm(60), Mm(40));
    TPrintArea* area = field.Area();
    QWidget page;
    area->SetParentEdit(&page);
    area->SetScale(100);
    page.show();
    area->Edit()->setFocus();
    // Fourteen turns, each one letter and one Return, leave the cursor on an empty fifteenth line.
    for (int i = 1; i < 15; ++i) {
        QTest::keyClicks(area->Edit(), QStringLiteral("a"));
        QTest::keyClick(area->Edit(), Qt::Key_Return);
    }
    QTest::keyClicks(area->Edit(), QStringLiteral("b"));
    EXPECT_EQ(area->Edit()->blockCount(), 15);
    // This Return would open line sixteen. The memo takes it back, so there are still 15 blocks,
    // 14 line feeds between them, and the text ends with the letter just typed.
    QTest::keyClick(area->Edit(), Qt::Key_Return);
    EXPECT_EQ(area->Edit()->blockCount(), 15);
    EXPECT_EQ(value->Text().count(u'\n'), 14);
    EXPECT_TRUE(value->Text().endsWith(u'b'));
    // Setting the text from code fills the memo exactly to its limit, so one more key is enough to
    // go beyond it.
    value->SetText(QString(3500, u'x'));
    QTest::keyClicks(area->Edit(), QStringLiteral("y"));
    EXPECT_EQ(value->Text().size(), 3500);

    // The last argument lowers the line limit to 2. The second Return below would open a third
    // line and is undone, which leaves "a" and "b" with one line feed between them.
    TPitFieldTextArea two(list.AddMultilineText(2), QStringLiteral("2."), QStringLiteral("Adres"), Mm(60), Mm(10), 2);
    two.Area()->SetParentEdit(&page);
    two.Area()->Edit()->setFocus();
    QTest::keyClicks(two.Area()->Edit(), QStringLiteral("a"));
    QTest::keyClick(two.Area()->Edit(), Qt::Key_Return);
    QTest::keyClicks(two.Area()->Edit(), QStringLiteral("b"));
    QTest::keyClick(two.Area()->Edit(), Qt::Key_Return);
    EXPECT_EQ(two.Text(), QStringLiteral("a\nb"));
}

// Several boxes over one value behave like radio buttons, while a box with a value of its own can
// be switched on and off.
TEST(PitEditors, ACheckListMovesItsCheckAndASingleBoxToggles)
{
    TPitList list;
    TPitValueCheck* value = list.AddCheck(1);
    TPitFieldCheck field(value, QStringLiteral("1."), QStringLiteral("Stan"), QStringLiteral("2;20"),
                         QStringLiteral("tak;nie"), Mm(40), Mm(10), false);
    // Boxes count from 0 but the value's Index counts from 1: clicking Box(1) gives Index 2.
    TEditCheckBoxList* editors = field.CheckList();
    QWidget page;
    editors->SetBoundsMM(Mm(5), Mm(5), Mm(0), Mm(4.5));
    editors->SetParentEdit(&page);
    editors->SetScale(100);
    page.show();
    QTest::mouseClick(editors->Box(1)->Control(), Qt::LeftButton);
    EXPECT_EQ(value->Index(), 2);
    EXPECT_EQ(field.Index(), 2);
    // Clicking the box that is already checked changes nothing; a choice among several can be
    // moved by a click, not cleared by one.
    QTest::mouseClick(editors->Box(1)->Control(), Qt::LeftButton);
    EXPECT_EQ(value->Index(), 2);
    QTest::mouseClick(editors->Box(0)->Control(), Qt::LeftButton);
    EXPECT_EQ(value->Index(), 1);
    EXPECT_FALSE(editors->Box(1)->Checked());
    // The panel paints its colour, then the box draws its square over it.
    const QImage box = editors->Box(0)->Panel()->grab().toImage();
    // The square's left edge starts 2 pixels inside the panel, so the pixel at x = 2, halfway down
    // the side, must be black, while the corner at (0, 0) keeps the panel's colour.
    const int32_t bok = editors->Box(0)->Bok();
    EXPECT_EQ(box.pixelColor(0, 0), PitKolorZwykly);
    EXPECT_EQ(box.pixelColor(2, 2 + bok / 2), QColor(Qt::black));
    // In a multiple check each value has its own list with a single box, so the second click on it
    // clears the check.
    QList<TPitValueCheck*> single{list.AddCheck(2)};
    TPitFieldMultiCheck multi(single, QStringLiteral("2"), QStringLiteral("Rodzaj"), QStringLiteral("10"),
                              QStringLiteral("a"), Mm(40), Mm(10));
    TEditCheckBoxList* one = multi.CheckList(0);
    one->SetParentEdit(&page);
    one->SetScale(100);
    QTest::mouseClick(one->Box(0)->Control(), Qt::LeftButton);
    EXPECT_TRUE(multi.Checked(0));
    QTest::mouseClick(one->Box(0)->Control(), Qt::LeftButton);
    EXPECT_FALSE(multi.Checked(0));
}

// Before it has a page the editor keeps just the chosen index; the widget is filled when
// SetParentEdit is called, and the index kept until then is applied to it.
TEST(PitEditors, AListEditorLoadsItsChoicesOnlyWhenItGetsAPage)
{
    TPitList list;
    TPitValueComboText* value = list.AddCombo(1, {QStringLiteral("Polska"), QStringLiteral("Niemcy")});
    TPitFieldComboText field(value, QStringLiteral("1."), QStringLiteral("Kraj"), Mm(40), Mm(10));
    TPrintComboBox* combo = field.Combo();
    value->SetItemIndex(1);
    // The choice is already known to the editor although its widget has no items yet.
    EXPECT_EQ(combo->SelectedIndex(), 1);
    EXPECT_EQ(combo->Edit()->count(), 0);
    QWidget page;
    combo->SetParentEdit(&page);
    EXPECT_EQ(combo->Edit()->count(), 2);
    EXPECT_EQ(combo->Edit()->currentText(), QStringLiteral("Niemcy"));
    combo->Edit()->setCurrentIndex(0);
    EXPECT_EQ(value->ItemIndex(), 0);
    // A long choice wraps into a taller item.
    QStyleOptionViewItem option;
    option.initFrom(combo->Edit());
    // A width of 60 pixels is too narrow for the long text set below, which makes the delegate
    // wrap it.
    option.rect = QRect(0, 0, 60, 10);
    QAbstractItemModel* model = combo->Edit()->model();
    // This changes the widget's model alone; the choices held by the value stay as they were.
    model->setData(model->index(1, 0), QStringLiteral("Niemcy Austria Szwajcaria Liechtenstein"));
    QAbstractItemDelegate* delegate = combo->Edit()->itemDelegate();
    EXPECT_GT(delegate->sizeHint(option, model->index(1, 0)).height(),
              delegate->sizeHint(option, model->index(0, 0)).height());
    // The field's line is the box height less 5 pixels, at every zoom; a choice without text is that high.
    combo->SetBoundsMM(Mm(10), Mm(10), Mm(40), Mm(10));
    model->setData(model->index(0, 0), QString());
    // 10 mm is 37.8 pixels at 100 %, so 38, less 5 is 33; at 150 % it is 56.69, so 57, less 5 is
    // 52. The empty item must keep that height, or a blank choice would collapse in the list.
    for (const auto& [zoom, line] : {std::pair{100, 33}, std::pair{150, 52}}) {
        combo->SetScale(zoom);
        EXPECT_EQ(combo->Edit()->ItemHeight(), line) << zoom;
        EXPECT_EQ(delegate->sizeHint(option, model->index(0, 0)).height(), line) << zoom;
    }
    // Row 0 of the widget was blanked above, yet the field still prints "Polska": the printout
    // takes its text from the value, not from the widget.
    EXPECT_EQ(field.PrintText()->GetText(), QStringLiteral("Polska"));
}

// A date typed halfway is not a date, so the value must stay empty until the last character is in.
TEST(PitEditors, ADateCommitsOnceItsTextIsAWholeDate)
{
    TPitList list;
    TPitValueDate* value = list.AddDate(1);
    TPitFieldDate field(value, QStringLiteral("1."), QStringLiteral("Data"), Mm(40), Mm(10), dfDate);
    TDateEdit* edit = field.EditDate()->DateEdit();
    QWidget page;
    field.EditDate()->SetParentEdit(&page);
    page.show();
    edit->setFocus();
    const TDateTime date = TDateTime(45000);
    // The expected text comes from the formatter the printout uses, so the test does not depend on
    // the order of day, month and year.
    const QString text = TPrintDateObject::DateText(date, dfDate, QString());
    edit->setCursorPosition(0);
    // Four characters are no whole date in this form, and the value still equals a default
    // TDateTime.
    QTest::keyClicks(edit, text.left(4));
    EXPECT_EQ(value->Date(), TDateTime());
    QTest::keyClicks(edit, text.mid(4));
    EXPECT_EQ(value->Date(), date) << text.toStdString() << " " << edit->text().toStdString();
    EXPECT_EQ(field.Date(), date);
}

// A two-page form in the edit state: the canvas collects the editors, each page shows only its own.
TEST(PitEditors, ShowingAPageMovesExactlyItsEditorsOntoThePageAndThePageSavesAsPng)
{
    TFormSettings settings;
    // Must be set before rendering: it makes the fields offer their editors to the canvas and
    // leave the amount itself off the page.
    settings.Params.SetEditState(true);
    TPitList list;
    TPitArea page1(asNone, Mm(0), Mm(180), -1);
    page1.AddLine(Mm(10));
    TPitValueText* name = list.AddText(1);
    name->SetText(QStringLiteral("Kowalski"));
    page1.LastLine()->Add(new TPitFieldText(name, QStringLiteral("1."), QStringLiteral("Nazwisko"), Mm(60), Mm(10)));
    TPitValueCurr* amount = list.AddCurr(2);
    amount->SetValue(Currency(125));
    page1.LastLine()->Add(new TPitFieldCurr(amount, QStringLiteral("2."), QStringLiteral("Kwota"), Mm(40), Mm(10)));
    TPitArea page2(asNone, Mm(0), Mm(180), -1);
    page2.AddLine(Mm(10));
    page2.LastLine()->Add(
        new TPitFieldText(list.AddText(3), QStringLiteral("3."), QStringLiteral("Uwagi"), Mm(60), Mm(10)));

    // Adds the one thing the recording canvas lacks here, a list of the editors offered to it.
    // AddIfNotExists matters because a page may be rendered again with the same fields.
    struct TCollectingCanvas : printtest::TRecordingPrintCanvas {
        void AddPrintEdit(IPrintEdit* aEdit) override { Edits.AddIfNotExists(aEdit); }
        TPrintEditList Edits;
    } canvas;
    printtest::TFixedBuforCanvas bufor;
    Render(page1, settings, canvas, bufor, 1, 0, 0);
    Render(page2, settings, canvas, bufor, 2, 0, 0);
    // Page 1 is rendered twice on purpose. Its two editors plus the one of page 2 make 3; without
    // the check for duplicates there would be 5.
    Render(page1, settings, canvas, bufor, 1, 0, 0);
    ASSERT_EQ(canvas.Edits.Count(), 3);
    // In the edit state the editor shows the amount, the page does not print it.
    EXPECT_FALSE(canvas.TextList().contains(QStringLiteral("125,00")));

    QWidget page;
    page.resize(PitPx(Mm(200), 100), PitPx(Mm(40), 100));
    page.setAutoFillBackground(true);
    canvas.Edits.SetScale(100);
    // Page 1 takes its two editors as children, and the editor of page 2 is left without a parent.
    canvas.Edits.SetParentPage(&page, 1, 1);
    EXPECT_EQ(canvas.Edits.Items(0)->GetParentEdit(), &page);
    EXPECT_EQ(canvas.Edits.Items(1)->GetParentEdit(), &page);
    EXPECT_EQ(canvas.Edits.Items(2)->GetParentEdit(), nullptr);
    // The text editor lies under the caption line: 7.5 mm in, 1 mm right, hA (3.5 mm at size 7) + 0.5 mm down.
    EXPECT_EQ(canvas.Edits.Items(0)->GetParentEdit()->findChildren<QLineEdit*>().size(), 2);
    // The cast holds because editors are collected in printing order and the first field on page 1
    // is the text field.
    auto* text = static_cast<TPrintEdit*>(canvas.Edits.Items(0));
    EXPECT_EQ(text->Control()->geometry().topLeft(), QPoint(PitPx(Mm(8.5), 100), PitPx(Mm(4), 100)));
    EXPECT_EQ(text->Edit()->text(), QStringLiteral("Kowalski"));

    page.show();
    vhtest::TempDir dir;
    const QString png = dir.File(QStringLiteral("strona1.png"));
    ASSERT_TRUE(page.grab().save(png));
    QImage image(png);
    EXPECT_EQ(image.size(), page.size());
    // One pixel in from the editor's corner lies its background, the pale yellow of a plain value,
    // which shows that the editor itself was saved with the page.
    EXPECT_EQ(image.pixelColor(text->Control()->geometry().topLeft() + QPoint(1, 1)), QColor(255, 255, 183));

    // Turning to page 2 has to take the editors of page 1 off the widget as well as put the new
    // one on, or both sets would lie on top of each other.
    canvas.Edits.SetParentPage(&page, 2, 1);
    EXPECT_EQ(canvas.Edits.Items(0)->GetParentEdit(), nullptr);
    EXPECT_EQ(canvas.Edits.Items(1)->GetParentEdit(), nullptr);
    EXPECT_EQ(canvas.Edits.Items(2)->GetParentEdit(), &page);
}

// A row of form fields whose editors lie on a shown page, with an edit of its own to take the focus from them.
class PitEditorKeys : public ::testing::Test {
protected:
    PitEditorKeys() : Area(asNone, Mm(0), Mm(180), -1)
    {
        // The expected texts have decimal commas and grouped thousands, so the locale is fixed
        // before any field is made.
        PinLocale(printtest::PolishLocale);
        // Add below puts fields on the last line, so there has to be one from the start.
        Area.AddLine(Mm(10));
        Page.resize(800, 200);
        // Other is a child of Page, which deletes it.
        Other = new QLineEdit(&Page);
        Other->setGeometry(700, 150, 80, 20);
    }

    // Puts the field into the printed row and returns it with its own type, so a test can reach
    // its editor. Tests pass fields made with new and do not delete them.
    template <class F> F* Add(F* aField)
    {
        Area.LastLine()->Add(aField);
        return aField;
    }
    // Lays the editors side by side, each 40 mm wide with a 5 mm gap, and waits until the window
    // is active, since a widget in an inactive window does not get the keyboard focus. The ASSERT
    // macros return from the function they stand in, so this one returns void.
    void Show(std::initializer_list<TPitEdit*> aEdits)
    {
        int32_t left = 0;
        for (TPitEdit* edit : aEdits) {
            edit->SetBoundsMM(Mm(left), Mm(5), Mm(40), Mm(4.5));
            edit->SetParentEdit(&Page);
            edit->SetScale(100);
            left += 45;
        }
        Page.show();
        Page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Page));
    }
    // Focus arriving by Tab makes a QLineEdit select its whole text. The keys typed next therefore
    // replace the shown value, which the tests rely on. This happens when the focus arrives, not
    // when the control already has it.
    static void Enter(QWidget* aControl)
    {
        aControl->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(aControl->hasFocus());
    }
    // Tab: the focus goes to the next control unless the editor keeps it. A memo takes Tab as a character: the
    // focus is moved away from it.
    void Leave(QWidget* aControl)
    {
        if (qobject_cast<QPlainTextEdit*>(aControl))
            Other->setFocus(Qt::TabFocusReason);
        else
            QTest::keyClick(aControl, Qt::Key_Tab);
    }

    // The row printed on blank paper, read back from the PDF.
    QString Print()
    {
        // Print is called several times in one test, so a counter gives each PDF its own name. The
        // file is read only after EndDoc has finished it, and pdftotext writes to standard output
        // because of the "-" argument.
        Settings.Params.SetDirectoryName(Dir.Path());
        Settings.Params.SetFileName(QStringLiteral("Formularz%1").arg(++Printed));
        Settings.Params.SetTitle(QStringLiteral("Formularz"));
        Settings.Params.SetPageCount(1);
        TPrintPDFCanvas pdf(nullptr);
        TGraphicsBuforCanvas bufor(nullptr);
        TGraphicsBuforCanvas::SetDefaultPageGeometry(&Settings.Params);
        pdf.SetParams(&Settings.Params);
        pdf.BeginDoc();
        pdf.NewPage();
        Render(Area, Settings, pdf, bufor, 1, 10, 10);
        pdf.EndPage();
        pdf.EndDoc();
        return pdftest::RunTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), Settings.Params.GeneratedFile(), QStringLiteral("-")})
            .Out;
    }

    // Members are destroyed from the last to the first: Page goes with the controls lying on it,
    // then Area with its fields, then the Values they point to, then Settings, to which Area was
    // given a pointer. Keep this order when adding members.
    vhtest::TempDir Dir;
    TFormSettings Settings;
    TPitList Values;
    TPitArea Area;
    QWidget Page;
    QLineEdit* Other;
    int Printed = 0;
    printtest::TScriptedMessages Messages;
};

// Each value here has something an edit could lose by writing its own text back: size beyond 32
// bits, extra decimals, text longer than its cells, a fraction of a day, or a carriage return.
// Passing through with Tab must leave all of them alone.
TEST_F(PitEditorKeys, EnteringAndLeavingAnEditorWithoutTypingNeverChangesTheValue)
{
    // Above 2147483647, the largest signed 32-bit number.
    const Currency trzyMiliardy = Currency(int64_t(3000000000));
    TPitValueCurr* whole = Values.AddCurr(1);
    whole->SetValue(trzyMiliardy);
    auto* wholeField =
        Add(TPitFieldCurr::CreateInt(whole, QStringLiteral("1."), QStringLiteral("Liczba"), Mm(40), Mm(10)));
    TPitValueCurr* square = Values.AddCurr(2);
    square->SetValue(Currency(123456));
    auto* squareField =
        Add(new TPitFieldCurrSquare(square, QStringLiteral("2."), QStringLiteral("Skladka"), Mm(40), Mm(10), 6, {}));
    TPitValueCurr* limited = Values.AddCurr(3);
    limited->SetValue(Currency(500));
    auto* limitedField = Add(new TPitFieldCurr(limited, QStringLiteral("3."), QStringLiteral("Kwota"), Mm(40), Mm(10)));
    limitedField->SetMin(1);
    TPitValueCurr* fine = Values.AddCurr(4);
    fine->SetValue(Currency::FromDecimalText(QStringLiteral("12.3456")));
    auto* fineField = Add(new TPitFieldCurr(fine, QStringLiteral("4."), QStringLiteral("Kwota"), Mm(40), Mm(10)));
    TPitValueText* text = Values.AddText(5);
    // Seven characters for five cells: the two that do not fit must survive in the value.
    text->SetText(QStringLiteral("1234567"));
    auto* textField = Add(new TPitFieldTextSquare(text, QStringLiteral("5."), Mm(40), Mm(10), 5, Mm(5), Mm(6)));
    TPitValueDate* date = Values.AddDate(6);
    // The half after 45000 is a time of day, which a field showing a date alone has no place for.
    date->SetDate(TDateTime(45000.5));
    auto* dateField =
        Add(new TPitFieldDate(date, QStringLiteral("6."), QStringLiteral("Data"), Mm(40), Mm(10), dfDate));
    TPitValueMultilineText* memo = Values.AddMultilineText(7);
    // A QPlainTextEdit gives its lines back with a bare line feed, so writing its text back would
    // drop the carriage return.
    memo->SetText(QStringLiteral("Pierwsza\r\nDruga"));
    auto* memoField = Add(new TPitFieldTextArea(memo, QStringLiteral("7."), QStringLiteral("Uwagi"), Mm(40), Mm(10)));
    Show({wholeField->QEdit(), squareField->QEdit(), limitedField->QEdit(), fineField->QEdit(), textField->Edit(),
          dateField->EditDate(), memoField->Area()});

    // What the edits show before they are entered: the value, whole.
    EXPECT_EQ(wholeField->QEdit()->QEdit()->text(), QStringLiteral("3000000000"));
    // The thousands are separated by a no-break space.
    EXPECT_EQ(squareField->QEdit()->QEdit()->text(), QStringLiteral("123\u00A0456"));
    EXPECT_EQ(limitedField->QEdit()->QEdit()->text(), QStringLiteral("500,00"));
    for (TPitEdit* edit : std::initializer_list<TPitEdit*>{wholeField->QEdit(), squareField->QEdit(),
                                                           limitedField->QEdit(), fineField->QEdit(), textField->Edit(),
                                                           dateField->EditDate(), memoField->Area()}) {
        Enter(edit->Control());
        Leave(edit->Control());
        EXPECT_FALSE(edit->Control()->hasFocus()) << edit->metaObject()->className();
    }
    EXPECT_EQ(whole->Value(), trzyMiliardy);
    EXPECT_EQ(square->Value(), Currency(123456));
    EXPECT_EQ(limited->Value(), Currency(500));
    EXPECT_EQ(fine->Value(), Currency::FromDecimalText(QStringLiteral("12.3456")));
    EXPECT_EQ(text->Text(), QStringLiteral("1234567"));
    EXPECT_EQ(date->Date(), TDateTime(45000.5));
    EXPECT_EQ(memo->Text(), QStringLiteral("Pierwsza\r\nDruga"));
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(u'|').toStdString();

    // Typed in, a whole number beyond 32 bits is taken whole, and a square amount takes six digits.
    Enter(wholeField->QEdit()->QEdit());
    QTest::keyClicks(wholeField->QEdit()->QEdit(), QStringLiteral("5000000000"));
    Leave(wholeField->QEdit()->QEdit());
    EXPECT_EQ(whole->Value(), Currency(int64_t(5000000000)));
    Enter(squareField->QEdit()->QEdit());
    // Seven digits are typed for six cells; the 7 at the end is dropped and 654321 remains.
    QTest::keyClicks(squareField->QEdit()->QEdit(), QStringLiteral("6543217"));
    Leave(squareField->QEdit()->QEdit());
    EXPECT_EQ(square->Value(), Currency(654321));
}

// The limits are 10 and 100 and the value starts at 50. A refused figure must not reach the value,
// the total that depends on it, or the paper, and the focus stays in the edit until the entry is
// put right.
TEST_F(PitEditorKeys, AnAmountTheEditRefusesIsNeitherHeldNorPrintedAndTheEarlierOneStays)
{
    TPitValueCurr* value = Values.AddCurr(1);
    value->SetValue(Currency(50));
    auto* field = Add(new TPitFieldCurr(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(40), Mm(10)));
    field->SetMin(10);
    field->SetMax(100);
    TPitValueCurr* other = Values.AddCurr(2);
    auto* total = new TPVCurrTotal(3, &Values);
    Values.Add(total);
    // The total is 50 + 1 = 51 as long as the refused figures are kept out, and 81 once 80 is
    // accepted.
    total->DependOn(1);
    total->DependOn(2);
    other->SetValue(Currency(1));
    Show({field->QEdit()});
    TPitQEdit* edit = field->QEdit()->QEdit();
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"150", "Podaj wartość mniejszą lub równą: 100"}, {"5", "Podaj wartość większą lub równą : 10"}};
    for (const auto& c : cases) {
        Messages.Shown.clear();
        Enter(edit);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        Leave(edit);
        EXPECT_EQ(Messages.Shown, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(value->Value(), Currency(50)) << c.typed;
        EXPECT_EQ(total->Value(), Currency(51)) << c.typed;
        const QString printed = Print();
        EXPECT_TRUE(printed.contains(QStringLiteral("50,00"))) << printed.toStdString();
        // Needed beside the check above, because "150,00" also contains "50,00".
        EXPECT_FALSE(printed.contains(QString::fromLatin1(c.typed) + QStringLiteral(",00"))) << printed.toStdString();
        // The edit still has the focus, so the next Enter selects nothing. Without emptying it
        // here the next digits would be added to the refused ones.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QTest::keyClicks(edit, QStringLiteral("80"));
    Leave(edit);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(value->Value(), Currency(80));
    EXPECT_EQ(total->Value(), Currency(81));
    EXPECT_TRUE(Print().contains(QStringLiteral("80,00")));
}

// Leaving takes two tries: the first shows the message, puts the earlier figure back and keeps the
// focus, the second goes through because the restored figure is valid.
TEST_F(PitEditorKeys, ANumberBeyondTheRangeRefusedOnLeavingLeavesTheEarlierFigureShownHeldAndPrinted)
{
    TPitValueCurr* whole = Values.AddCurr(1);
    whole->SetValue(Currency(int64_t(3000000000)));
    auto* wholeField =
        Add(TPitFieldCurr::CreateInt(whole, QStringLiteral("1."), QStringLiteral("Liczba"), Mm(40), Mm(10)));
    TPitValueCurr* amount = Values.AddCurr(2);
    amount->SetValue(Currency(75));
    auto* amountField = Add(new TPitFieldCurr(amount, QStringLiteral("2."), QStringLiteral("Kwota"), Mm(40), Mm(10)));
    Show({wholeField->QEdit(), amountField->QEdit()});
    const struct {
        TPrintQEdit* editor;
        TPitValueCurr* value;
        const char* typed;
        bool pasted;
        Currency earlier;
        QString shown;
    } cases[] = {
        {wholeField->QEdit(), whole, "99999999999999999999", false, Currency(int64_t(3000000000)),
         QStringLiteral("3000000000")},
        // Typing drops the "e"; pasting keeps it.
        {amountField->QEdit(), amount, "1e400", true, Currency(75), QStringLiteral("75,00")},
    };
    for (const auto& c : cases) {
        TPitQEdit* edit = c.editor->QEdit();
        Messages.Shown.clear();
        Enter(edit);
        // The clipboard is the way to get the exponent into the edit; 1e400 is beyond even the
        // range of a double.
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        }
        // Looked at before leaving as well: the shorter numbers met while typing the twenty nines
        // would have fitted, and none of them may remain in the value.
        EXPECT_EQ(c.value->Value(), c.earlier) << c.typed;
        Leave(edit);
        EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral("Przekroczono zakres")}) << c.typed;
        EXPECT_TRUE(edit->hasFocus()) << c.typed;
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
        Leave(edit);
        EXPECT_FALSE(edit->hasFocus()) << c.typed;
        EXPECT_EQ(c.value->Value(), c.earlier) << c.typed;
        EXPECT_EQ(c.editor->CurrValue(), c.earlier) << c.typed;
    }
    const QString printed = Print();
    // The printout groups the digits by thousands, while the editor shows the same number without
    // groups.
    EXPECT_TRUE(printed.contains(QStringLiteral("3 000 000 000"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("75,00"))) << printed.toStdString();
}

// The amount fits by itself; it is the total depending on it that would overflow, so the refusal
// comes from the sum, at the key that goes too far.
TEST_F(PitEditorKeys, ATypedAmountThatWouldPutASumBeyondTheRangeIsRefusedAndTheFieldKeepsItsValue)
{
    const Currency wide = Currency(int64_t(900000000000000));
    TPitValueCurr* big = Values.AddCurr(1);
    big->SetValue(wide);
    TPitValueCurr* value = Values.AddCurr(2);
    value->SetValue(Currency(5));
    auto* field = Add(new TPitFieldCurr(value, QStringLiteral("2."), QStringLiteral("Kwota"), Mm(60), Mm(10)));
    auto* total = new TPVCurrTotal(3, &Values);
    Values.Add(total);
    total->DependOn(1);
    total->DependOn(2);
    Show({field->QEdit()});
    TPitQEdit* edit = field->QEdit()->QEdit();
    Enter(edit);
    // The first fourteen digits make 10 000 000 000 000 and a total of 910 000 000 000 000, which
    // still fits. The last zero would make the total 1 000 000 000 000 000; it is refused with one
    // message, and the amount from the key before stays.
    QTest::keyClicks(edit, QStringLiteral("100000000000000"));
    EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral("Suma w polu 3 przekracza zakres kwot.")});
    EXPECT_EQ(value->Value(), Currency(int64_t(10000000000000)));
    EXPECT_EQ(total->Value(), wide + Currency(int64_t(10000000000000)));
    Leave(edit);
    EXPECT_FALSE(edit->hasFocus());
    // Value, field and editor must agree after leaving, so the refused figure does not live on in
    // one of them.
    EXPECT_EQ(value->Value(), field->Curr());
    EXPECT_EQ(field->QEdit()->CurrValue(), value->Value());
}

TEST_F(PitEditorKeys, AnImpossibleDateTypedOverADateLeavesTheEarlierOne)
{
    TPitValueDate* value = Values.AddDate(1);
    const TDateTime luty = TDateTime::EncodeDate(2024, 2, 15);
    value->SetDate(luty);
    auto* field = Add(new TPitFieldDate(value, QStringLiteral("1."), QStringLiteral("Data"), Mm(40), Mm(10), dfDate));
    Show({field->EditDate()});
    TDateEdit* edit = field->EditDate()->DateEdit();
    const QString shown = TPrintDateObject::DateText(luty, dfDate, QString());
    Enter(edit);
    edit->setCursorPosition(0);
    // "15" occurs once in this date, as the day, so the replacement gives 31 February. The keys go
    // in from the first position, over the date already there.
    QTest::keyClicks(edit, QString(shown).replace(QStringLiteral("15"), QStringLiteral("31")));
    Leave(edit);
    EXPECT_TRUE(edit->hasFocus()) << "the date edit refuses a day that does not exist";
    EXPECT_EQ(value->Date(), luty);
    EXPECT_EQ(field->Date(), luty);
    EXPECT_TRUE(Print().contains(shown));
    edit->setCursorPosition(0);
    // 2024 is a leap year, so 29 February exists and is accepted. The focus was never lost, so no
    // new Enter is needed.
    QTest::keyClicks(edit, QString(shown).replace(QStringLiteral("15"), QStringLiteral("29")));
    Leave(edit);
    EXPECT_EQ(value->Date(), TDateTime::EncodeDate(2024, 2, 29));
}

} // namespace
