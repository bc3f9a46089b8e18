/*
 * Builds the editor panels that each show one print parameter as Qt controls and carry its value
 * both ways. SetToPanel copies the parameter into the controls and GetFromPanel copies the
 * controls back, with the overrides here running their base version first. Constructors create the
 * controls and settle the starting heights, and SetPositions later fits the controls between a
 * left and a right edge. The static Create functions share one signature, so a caller can build a
 * panel without naming its class. The panels cast the parameter with static_cast, which checks
 * nothing, so the parameter handed in must be of the matching kind.
 */
#include "print/engine/ui/PanelPrintParamPredef.h"

#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The height of a check-box panel, and the height a print-object panel starts with before a
// descendant enlarges it.
constexpr int PanelBoolHeight = 21;
constexpr int PanelTop = 2;

// Bottom and Right give the first pixel past the widget, whereas QRect::bottom() and
// QRect::right() stop one pixel earlier. A neighbour placed at Right(w) therefore touches w
// without overlapping it.
int Bottom(const QWidget* widget) { return widget->y() + widget->height(); }
int Right(const QWidget* widget) { return widget->x() + widget->width(); }

// Vertically centres a label on a control (the half difference truncated).
void CentreOn(QLabel* label, const QWidget* control)
{
    // Only y changes, and both heights must be final before the call. A label 16 high beside a
    // control 22 high at y 5 lands at 5 + (22 - 16) / 2 = 8.
    label->move(label->x(), control->y() + (control->height() - label->height()) / 2);
}

} // namespace

TPanelPrintBool::TPanelPrintBool(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintParam(aOwner, aEditForKit, aPrintParam),
      fCheckBox(new QCheckBox(static_cast<TPrintParamBool*>(aPrintParam)->Caption(), this))
{
    fCheckBox->move(0, PanelTop);
    fCheckBox->resize(fCheckBox->sizeHint());
    resize(width(), PanelBoolHeight);
}

TPanelPrintParam* TPanelPrintBool::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintBool(aOwner, aEditForKit, aPrintParam);
}

void TPanelPrintBool::SetPositions(int aLeft, int, int aRight)
{
    // The box takes the whole span less 20 pixels, whatever its caption needs: edges 10 and 310
    // give a width of 280.
    fCheckBox->setGeometry(aLeft, fCheckBox->y(), aRight - aLeft - 20, fCheckBox->height());
}

void TPanelPrintBool::GetFromPanel()
{
    TPanelPrintParam::GetFromPanel();
    static_cast<TPrintParamBool*>(PrintParam())->SetValue(fCheckBox->isChecked());
}

void TPanelPrintBool::SetToPanel()
{
    TPanelPrintParam::SetToPanel();
    fCheckBox->setChecked(static_cast<TPrintParamBool*>(PrintParam())->Value());
}

TPanelPrintRadio::TPanelPrintRadio(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintParam(aOwner, aEditForKit, aPrintParam),
      fRadioGroup(new QGroupBox(static_cast<TPrintParamRadio*>(aPrintParam)->Caption(), this)),
      fButtons(new QButtonGroup(this))
{
    const TPrintParamRadio* param = Param();
    // The list index becomes the button's id, and PlaceButtons, GetFromPanel and SetToPanel all
    // rely on that. The group box is the buttons' parent on screen, while the button group only
    // tracks ids and keeps the choice exclusive.
    for (int i = 0; i < param->ParamCount(); ++i)
        fButtons->addButton(new QRadioButton(param->List().at(i), fRadioGroup), i);
    // At least one column, so that a parameter holding 0 cannot cause a division by zero below.
    const int columns = std::max(1, param->Columns());
    // Division rounded up: 5 buttons in 2 columns need (5 + 2 - 1) / 2 = 3 rows, which makes the
    // group 30 + 20 * 3 = 90 high and the panel 100.
    const int rows = (param->ParamCount() + columns - 1) / columns;
    const int groupHeight = 30 + 20 * rows;
    fRadioGroup->setGeometry(0, PanelTop, width(), groupHeight);
    resize(width(), groupHeight + 10);
    PlaceButtons();
}

TPanelPrintParam* TPanelPrintRadio::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintRadio(aOwner, aEditForKit, aPrintParam);
}

// Lays the buttons out column by column, from top to bottom, using the current width of the group.
// It has to run again whenever that width changes, which is why both the constructor and
// SetPositions end with it.
void TPanelPrintRadio::PlaceButtons()
{
    const int columns = std::max(1, Param()->Columns());
    const int count = int(fButtons->buttons().size());
    const int rows = std::max(1, (count + columns - 1) / columns);
    // The 16 pixels are a margin of 8 on either side of the group.
    const int columnWidth = (fRadioGroup->width() - 16) / columns;
    for (int i = 0; i < count; ++i) {
        QAbstractButton* button = fButtons->button(i);
        // i / rows picks the column and i % rows the place in it. With 5 buttons in 3 rows, button
        // 3 opens the second column at y 18 and button 4 sits below it at y 38.
        button->setGeometry(8 + (i / rows) * columnWidth, 18 + (i % rows) * 20, columnWidth, 20);
    }
}

void TPanelPrintRadio::SetPositions(int aLeft, int, int aRight)
{
    fRadioGroup->setGeometry(aLeft, fRadioGroup->y(), aRight - aLeft, fRadioGroup->height());
    PlaceButtons();
}

void TPanelPrintRadio::GetFromPanel()
{
    TPanelPrintParam::GetFromPanel();
    // checkedId() is -1 while no button is checked, so "no choice" reaches the parameter as -1.
    Param()->SetValue(fButtons->checkedId());
}

void TPanelPrintRadio::SetToPanel()
{
    TPanelPrintParam::SetToPanel();
    // A value without a button, such as -1, leaves the current choice untouched, because an
    // exclusive group cannot simply be unchecked through one of its buttons.
    if (QAbstractButton* button = fButtons->button(Param()->Value()))
        button->setChecked(true);
}

TPanelCheckList::TPanelCheckList(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintParam(aOwner, aEditForKit, aPrintParam),
      fGroupBox(new QGroupBox(static_cast<TPrintParamCheckList*>(aPrintParam)->Caption(), this))
{
    const TPrintParamCheckList* param = Param();
    // Boxes are stacked from y 18 with 3 pixels between them. Two boxes 20 high occupy 18 to 38
    // and 41 to 61, so the group is 61 + 9 = 70 high and the panel 74.
    int top = 18;
    for (int i = 0; i < param->List().size(); ++i) {
        auto* box = new QCheckBox(param->List().at(i), fGroupBox);
        box->setGeometry(8, top, box->sizeHint().width(), box->sizeHint().height());
        top = Bottom(box) + 3;
        // fList and fTags grow together, so one index addresses a box and its id in both; anything
        // that adds a box must add its tag too.
        fList.append(box);
        fTags.append(param->ItemId(i));
    }
    const int groupHeight = (fList.isEmpty() ? 18 : Bottom(fList.last())) + 9;
    fGroupBox->setGeometry(0, PanelTop, width(), groupHeight);
    resize(width(), PanelTop + groupHeight + PanelTop);
}

TPanelPrintParam* TPanelCheckList::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelCheckList(aOwner, aEditForKit, aPrintParam);
}

void TPanelCheckList::SetPositions(int aLeft, int, int aRight)
{
    fGroupBox->setGeometry(aLeft, fGroupBox->y(), aRight - aLeft, fGroupBox->height());
}

// Writes one field per box, in box order and joined by semicolons. A box with a positive id gives
// "id=1" or "id=0", and a box without one gives a bare "1" or "0". Boxes with ids 7 and 0, the
// first checked, produce "7=1;0".
void TPanelCheckList::GetFromPanel()
{
    TPanelPrintParam::GetFromPanel();
    QStringList fields;
    for (int i = 0; i < fList.size(); ++i) {
        const QString checked = fList.at(i)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        fields << (fTags.at(i) > 0 ? QString::number(fTags.at(i)) + u'=' + checked : checked);
    }
    Param()->SetValues(fields.join(u';'));
}

// Reads the format GetFromPanel writes, but accepts fields with ids in another order. Boxes that
// no field addresses keep their present state.
void TPanelCheckList::SetToPanel()
{
    TPanelPrintParam::SetToPanel();
    const QStringList fields = Param()->Values().split(u';');
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        const qsizetype equals = field.indexOf(u'=');
        // A field without an equals sign belongs to the box at the field's own position, counted
        // over all the fields, including those with ids. Positions beyond the last box are
        // ignored.
        if (equals < 0) {
            if (i < fList.size())
                fList.at(i)->setChecked(field == u"1");
            continue;
        }
        const int32_t id = TPrintParam::StrToIntDef(field.left(equals), 0);
        // An id that is 0 or does not parse is dropped here. Otherwise it would match the first
        // box whose tag is 0, which is meant to be addressed by position.
        const qsizetype index = id == 0 ? -1 : fTags.indexOf(id);
        if (index >= 0)
            fList.at(index)->setChecked(field.mid(equals + 1) == u"1");
    }
}

TPanelPrintCaption::TPanelPrintCaption(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintParam(aOwner, aEditForKit, aPrintParam),
      fLabel(new QLabel(static_cast<TPrintParamCaption*>(aPrintParam)->Caption(), this))
{
    fLabel->resize(fLabel->sizeHint());
}

// Derived constructors call this once their control has its final size, since FitHeight reads that
// size. SetPositions uses fControl without a null check, so this must have run before it.
void TPanelPrintCaption::SetControl(QWidget* aControl)
{
    fControl = aControl;
    fControl->move(fControl->x(), 5);
    FitHeight();
}

// Makes the panel 10 pixels higher than the taller of label and control, then centres both. A
// control 22 high beside a label 16 high gives a panel of 32, with the control at y 5 and the
// label at y 8. The control has to move first, because the label is centred on it.
void TPanelPrintCaption::FitHeight()
{
    resize(width(), std::max(fControl->height(), fLabel->height()) + 10);
    fControl->move(fControl->x(), (height() - fControl->height()) / 2);
    CentreOn(fLabel, fControl);
}

void TPanelPrintCaption::SetPositions(int aLeft, int, int aRight)
{
    // Wrapping is switched off before measuring, so that a label wrapped by an earlier, narrower
    // layout can return to its one-line size.
    fLabel->setWordWrap(false);
    fLabel->setGeometry(aLeft, fLabel->y(), fLabel->sizeHint().width(), fLabel->sizeHint().height());
    if (Right(fLabel) + fControl->width() > aRight) {
        const int labelWidth = std::max(1, aRight - fControl->width() - 5);
        fLabel->setWordWrap(true);
        // With wrapping on, the height follows from the width, so the label may now be taller than
        // the control; FitHeight then enlarges the panel and centres both again.
        fLabel->setGeometry(aLeft, fLabel->y(), labelWidth, fLabel->heightForWidth(labelWidth));
        FitHeight();
    }
    fControl->move(Right(fLabel) + 5, fControl->y());
}

TPanelPrintEditAbstract::TPanelPrintEditAbstract(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintCaption(aOwner, aEditForKit, aPrintParam), fQEdit(new TQEdit(this))
{
    fQEdit->resize(static_cast<TPrintParamEdit*>(aPrintParam)->EditWidth(), fQEdit->sizeHint().height());
}

// Called from the constructors of the concrete classes, not from this class's own. While the base
// constructor runs, a virtual call would not yet reach the derived SetEditType, which is pure
// here.
void TPanelPrintEditAbstract::Build()
{
    SetEditType();
    SetControl(fQEdit);
}

void TPanelPrintEditAbstract::GetFromPanel()
{
    TPanelPrintCaption::GetFromPanel();
    Param()->SetValue(fQEdit->GetValue());
}

void TPanelPrintEditAbstract::SetToPanel()
{
    TPanelPrintCaption::SetToPanel();
    fQEdit->SetValue(Param()->Value());
}

TPanelPrintEditStr::TPanelPrintEditStr(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintEditAbstract(aOwner, aEditForKit, aPrintParam)
{
    Build();
}

TPanelPrintParam* TPanelPrintEditStr::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintEditStr(aOwner, aEditForKit, aPrintParam);
}

void TPanelPrintEditStr::SetEditType() { QEdit()->Settypdanych(TSTRING); }

TPanelPrintEditInt::TPanelPrintEditInt(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintEditAbstract(aOwner, aEditForKit, aPrintParam)
{
    Build();
}

TPanelPrintParam* TPanelPrintEditInt::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintEditInt(aOwner, aEditForKit, aPrintParam);
}

void TPanelPrintEditInt::SetEditType() { QEdit()->Settypdanych(TINTEGER); }

TPanelPrintCombo::TPanelPrintCombo(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintCaption(aOwner, aEditForKit, aPrintParam), fCombo(new TvhComboBox(this))
{
    const TPrintParamCombo* param = Param();
    fCombo->resize(param->ComboWidth(), fCombo->sizeHint().height());
    for (int i = 0; i < param->ListStrings().size(); ++i) {
        // Without attached numbers the parameter's value is the item's position; with them it is
        // the number attached to the chosen item. GetFromPanel and SetToPanel make the same test,
        // and the three must agree or values would be read in the wrong sense.
        if (param->ListObjects().isEmpty())
            fCombo->AddItem(param->ListStrings().at(i), nullptr);
        else
            fCombo->AddInt(param->ListStrings().at(i), param->ListObjects().value(i));
    }
    SetControl(fCombo);
}

TPanelPrintParam* TPanelPrintCombo::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintCombo(aOwner, aEditForKit, aPrintParam);
}

void TPanelPrintCombo::GetFromPanel()
{
    TPanelPrintCaption::GetFromPanel();
    Param()->SetValue(Param()->ListObjects().isEmpty() ? fCombo->ItemIndex() : int32_t(fCombo->IntIndex()));
}

void TPanelPrintCombo::SetToPanel()
{
    TPanelPrintCaption::SetToPanel();
    if (Param()->ListObjects().isEmpty())
        fCombo->SetItemIndex(Param()->Value());
    else
        fCombo->SetIntIndex(Param()->Value());
}

TPanelPrintObject::TPanelPrintObject(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintParam(aOwner, aEditForKit, aPrintParam)
{
    CreateControls();
}

TPanelPrintParam* TPanelPrintObject::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintObject(aOwner, aEditForKit, aPrintParam);
}

TPrintObjectParam* TPanelPrintObject::GetPrintObjectParam() const
{
    return static_cast<TPrintObjectParam*>(PrintParam());
}

// Builds the optional first row: a separator line, and either a visibility check box or a plain
// caption. The check box wins when the parameter asks for both, as it already carries the caption.
// The measured caption width tells SetPositions where the line begins, and fFirstLineHeight tells
// descendants where their own controls may start.
void TPanelPrintObject::CreateControls()
{
    const TPrintObjectParam* param = GetPrintObjectParam();
    resize(width(), PanelBoolHeight);
    if (param->DrawtLineOnTop()) {
        fBevRight = new QFrame(this);
        fBevRight->setFrameShape(QFrame::HLine);
        fBevRight->setFrameShadow(QFrame::Sunken);
        fBevRight->setGeometry(0, 9, 10, 2);
    }
    const QColor captionColour = palette().color(QPalette::Active, QPalette::Highlight);
    if (param->CanChangeVisible()) {
        fCBVisible = new QCheckBox(QStringLiteral("Drukuj - \"") + param->Caption() + u'"', this);
        QPalette colours = fCBVisible->palette();
        colours.setColor(QPalette::WindowText, captionColour);
        fCBVisible->setPalette(colours);
        // The caption's width and 18 pixels for the box, or what the platform's box needs when it is wider.
        fWidthCaption = std::max(fCBVisible->fontMetrics().horizontalAdvance(fCBVisible->text()) + 18,
                                 fCBVisible->sizeHint().width());
        fCBVisible->setGeometry(0, PanelTop, fWidthCaption, fCBVisible->sizeHint().height());
        if (fBevRight)
            fBevRight->move(fBevRight->x(), 10);
        fFirstLineHeight = fCBVisible->height();
        connect(fCBVisible, &QCheckBox::toggled, this, [this] { EnableByVisible(); });
    } else if (param->DrawtCaptionOnTop()) {
        fLabCaption = new QLabel(param->Caption(), this);
        QPalette colours = fLabCaption->palette();
        colours.setColor(QPalette::WindowText, captionColour);
        fLabCaption->setPalette(colours);
        fLabCaption->resize(fLabCaption->sizeHint());
        fLabCaption->move(0, PanelTop);
        fWidthCaption = fLabCaption->width();
        fFirstLineHeight = fLabCaption->height();
    }
    // Added even when there is neither check box nor caption, so a descendant's controls then
    // start at y 6.
    fFirstLineHeight += 6;
}

// Looks the children up on each call, so controls that descendants add after the base constructor
// are covered as well. Only direct children are visited, because Qt disables nested widgets along
// with their parent. It needs fCBVisible, and both callers make sure that it exists.
void TPanelPrintObject::EnableByVisible()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != fCBVisible && child != fBevRight && child != fLabCaption && child != PanelForEditKitCtrls())
            child->setEnabled(fCBVisible->isChecked());
}

void TPanelPrintObject::SetPositions(int aLeft, int, int aRight)
{
    fLeft = aLeft;
    if (fCBVisible)
        fCBVisible->move(aLeft, fCBVisible->y());
    if (fLabCaption)
        fLabCaption->move(aLeft, fLabCaption->y());
    if (fBevRight) {
        // The line starts 4 pixels after the caption and runs to the right edge. If the caption
        // already reaches that far, the width is held at 0 instead of turning negative.
        const int start = aLeft + fWidthCaption + 4;
        fBevRight->setGeometry(start, fBevRight->y(), std::max(0, aRight - start), fBevRight->height());
    }
}

void TPanelPrintObject::GetFromPanel()
{
    TPanelPrintParam::GetFromPanel();
    if (fCBVisible)
        GetPrintObjectParam()->SetVisible(fCBVisible->isChecked());
}

void TPanelPrintObject::SetToPanel()
{
    TPanelPrintParam::SetToPanel();
    if (fCBVisible) {
        fCBVisible->setChecked(GetPrintObjectParam()->Visible());
        // toggled fires only when the state changes. If the box already matched the parameter, the
        // other controls would not be updated without this direct call.
        EnableByVisible();
    }
}

TPanelPrintTextHTML::TPanelPrintTextHTML(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintObject(aOwner, aEditForKit, aPrintParam)
{
    // The base constructor has already filled fFirstLineHeight, so the memo can take the rest of
    // the 80 pixels less a margin of 4. A first row of 23 leaves 80 - 23 - 4 = 53.
    resize(width(), 80);
    fMemo = new QPlainTextEdit(this);
    fMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    fMemo->setGeometry(0, fFirstLineHeight, width(), height() - fFirstLineHeight - 4);
    // The menu has to exist before it is used: the context-menu handler and the button both open
    // fPopup without checking it.
    CreateMarkupMenu();
    fMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { fPopup->popup(fMemo->mapToGlobal(point)); });
    fbutton = new TSlownikBtn(this);
    fbutton->SetFont(QFont(QStringLiteral("Arial"), 9));
    fbutton->move(0, fFirstLineHeight);
    fbutton->resize(fbutton->sizeHint());
    fbutton->OnClick = [this](QObject*) {
        fPopup->popup(fbutton->mapToGlobal(QPoint(0, fbutton->height())));
    };
}

TPanelPrintParam* TPanelPrintTextHTML::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintTextHTML(aOwner, aEditForKit, aPrintParam);
}

// Fills one menu that serves both the right click and the button. Each action captures its tag by
// value, since the loop variable is gone by the time the user clicks.
void TPanelPrintTextHTML::CreateMarkupMenu()
{
    fPopup = new QMenu(this);
    const struct {
        const char16_t* caption;
        const char16_t* tag;
    } items[] = {{u"Włącz pogrubienie", u"<B>"}, {u"Wyłącz pogrubienie", u"</B>"}, {u"Włącz kursywę", u"<I>"},
                 {u"Wyłacz kursywę", u"</I>"},   {nullptr, nullptr},           {u"Równaj do lewej", u"<LEFT>"},
                 {u"Centruj", u"<CENTER>"},      {u"Równaj do prawej", u"<RIGHT>"},
                 {u"Równaj do lewej i prawej", u"<JUSTIFY>"}};
    for (const auto& item : items) {
        // The entry with a null caption stands for a separator between the font styles and the
        // alignments.
        if (!item.caption) {
            fPopup->addSeparator();
            continue;
        }
        const QString tag = QString::fromUtf16(item.tag);
        fPopup->addAction(QString::fromUtf16(item.caption), this, [this, tag] { InsertTag(tag); });
    }
    fPopup->addSeparator();
    QMenu* sizes = fPopup->addMenu(QStringLiteral("Rozmiar czcionki"));
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 25}) {
        const QString tag = QStringLiteral("<S%1>").arg(size);
        sizes->addAction(QString::number(size), this, [this, tag] { InsertTag(tag); });
    }
}

// Inserts at the caret and leaves selected text in place. insertText would replace a selection, so
// the cursor is collapsed first: with characters 2 to 5 selected and the caret at 5, the tag goes
// in at 5.
void TPanelPrintTextHTML::InsertTag(const QString& aTag)
{
    QTextCursor cursor = fMemo->textCursor();
    const int caret = cursor.position();
    cursor.clearSelection();
    cursor.setPosition(caret);
    cursor.insertText(aTag);
    // textCursor() returned a copy, so the memo's own caret moves behind the new tag only when the
    // copy is set back.
    fMemo->setTextCursor(cursor);
}

void TPanelPrintTextHTML::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintObject::SetPositions(aLeft, aLine2, aRight);
    // Leaves room for the button and a gap of one pixel. With edges 10 and 310 and a button 20
    // wide, the memo is 279 wide and ends at 289, and the button covers 290 to 310.
    fMemo->setGeometry(aLeft, fMemo->y(), aRight - aLeft - fbutton->width() - 1, fMemo->height());
    fbutton->move(Right(fMemo) + 1, fbutton->y());
}

void TPanelPrintTextHTML::GetFromPanel()
{
    TPanelPrintObject::GetFromPanel();
    static_cast<TPrintParamTextHTML*>(PrintParam())->SetText(fMemo->toPlainText());
}

void TPanelPrintTextHTML::SetToPanel()
{
    TPanelPrintObject::SetToPanel();
    fMemo->setPlainText(static_cast<TPrintParamTextHTML*>(PrintParam())->Text());
    // Lines do not wrap in this memo, so the number of text blocks equals the number of lines. The
    // choice is made when the text is loaded: four lines show the scroll bar with the default of 3
    // rows.
    fMemo->setVerticalScrollBarPolicy(fMemo->document()->blockCount() > fRowsCount ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAlwaysOff);
}

// Switches off all three first-row options, so CreateControls makes neither line, check box nor
// caption. It is static because it runs as an argument of the base constructor, before this object
// is built.
TPrintParamTextHTML* TPanelPrintTextHTMLAdv::NewParam()
{
    auto* param = new TPrintParamTextHTML(1, QString());
    param->SetCanChangeVisible(false);
    param->SetDrawtLineOnTop(false);
    param->SetDrawtCaptionOnTop(false);
    return param;
}

TPanelPrintTextHTMLAdv::TPanelPrintTextHTMLAdv(QWidget* aOwner) : TPanelPrintTextHTML(aOwner, false, NewParam()) {}

// The panel created this parameter itself, so it also deletes it. This happens before the base
// destructors run, and they must not use PrintParam() any more.
TPanelPrintTextHTMLAdv::~TPanelPrintTextHTMLAdv() { delete PrintParam(); }

void TPanelPrintTextHTMLAdv::SetEnabled(bool aEnabled)
{
    setEnabled(aEnabled);
    fMemo->setEnabled(aEnabled);
    fbutton->SetEnabled(aEnabled);
}

void TPanelPrintTextHTMLAdv::SetPositions(int aLeft, int, int aRight)
{
    // With no first row to leave space for, the memo starts at y 1 and takes the panel's full
    // height; the base layout is deliberately not called.
    fMemo->setGeometry(aLeft, 1, aRight - aLeft - fbutton->width() - 1, height() - 1);
    fbutton->move(Right(fMemo) + 1, fMemo->y());
}

TUpDownBar::TUpDownBar(QWidget* aParent) : QScrollBar(Qt::Vertical, aParent)
{
    // setValue clamps to this range, so the bar holds shifts from -200 to 200.
    setRange(-200, 200);
    setSingleStep(1);
    setPageStep(1);
}

void TUpDownBar::wheelEvent(QWheelEvent* event)
{
    // Wheels and touchpads may report parts of a notch, so the angle is summed until it reaches a
    // full step of 120. Two events of 60 give 0 and then 1 notch; one of -150 gives -1 and carries
    // -30 over.
    fAngle += event->angleDelta().y();
    const int notches = fAngle / QWheelEvent::DefaultDeltasPerStep;
    fAngle -= notches * QWheelEvent::DefaultDeltasPerStep;
    SetMillimetres(Millimetres() + notches);
    event->accept();
}

TPanelPrintPityPrzesun::TPanelPrintPityPrzesun(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : TPanelPrintBool(aOwner, aEditForKit, aPrintParam), fL_Opis(new QLabel(QStringLiteral("Przesunięcie w mm"), this)),
      fL_Lewo(new QLabel(QStringLiteral("Od lewej"), this)), fL_Gora(new QLabel(QStringLiteral("Od góry"), this)),
      fCB_Strony(new TvhComboBox(this)), fQE_Lewo(new TQEdit(this)), fQE_Gora(new TQEdit(this)),
      fUpDown_Lewo(new TUpDownBar(this)), fUpDown_Gora(new TUpDownBar(this))
{
    const int top = Bottom(CheckBox()) + 2;
    for (int32_t page = 1; page <= Param()->StronyZPrzesunieciem(); ++page)
        fCB_Strony->AddInt(QStringLiteral("Strona ") + QString::number(page), page);
    fCB_Strony->setGeometry(0, top, 100, fCB_Strony->sizeHint().height());
    // Chosen before fCB_Strony->OnChange is assigned, so no ShowPage runs during construction.
    fCB_Strony->SetIntIndex(1);
    int tag = 1;
    for (TQEdit* edit : {fQE_Lewo, fQE_Gora}) {
        edit->Settypdanych(TINTEGER);
        edit->setGeometry(0, top, 50, fCB_Strony->height());
        // The tag is 1 for the left shift and 2 for the top one; StoreEdit subtracts 1 to get the
        // index of the side.
        edit->setProperty("tag", tag++);
        edit->OnChange = [this, edit](QObject*) { StoreEdit(edit); };
    }
    for (QLabel* label : {fL_Opis, fL_Lewo, fL_Gora})
        label->resize(label->sizeHint());
    CentreOn(fL_Lewo, fQE_Lewo);
    CentreOn(fL_Gora, fQE_Gora);
    CentreOn(fL_Opis, fQE_Gora);
    const std::pair<TUpDownBar*, TQEdit*> pairs[] = {{fUpDown_Lewo, fQE_Lewo}, {fUpDown_Gora, fQE_Gora}};
    for (const auto& [upDown, edit] : pairs) {
        upDown->setGeometry(0, top, 17, fCB_Strony->height());
        connect(upDown, &QScrollBar::valueChanged, this, [this, edit = edit, upDown = upDown] {
            // ShowPage and StoreEdit move the bars themselves; only a move made by the user may be
            // written to the edit and the working copy.
            if (fShowing)
                return;
            edit->SetValue(upDown->Millimetres());
            StoreEdit(edit);
        });
    }
    fCB_Strony->OnChange = [this](QObject*) { ShowPage(); };
    connect(CheckBox(), &QCheckBox::toggled, this, [this] { EnableShifts(); });
    resize(width(), Bottom(fCB_Strony) + 2);
}

TPanelPrintParam* TPanelPrintPityPrzesun::Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
{
    return new TPanelPrintPityPrzesun(aOwner, aEditForKit, aPrintParam);
}

// Places the second row from left to right, each control measured from the one before it, so the
// order of the moves matters. The right edge limits only the check box.
void TPanelPrintPityPrzesun::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintBool::SetPositions(aLeft, aLine2, aRight);
    fL_Opis->move(CheckBox()->x(), fL_Opis->y());
    fCB_Strony->move(Right(fL_Opis) + 4, fCB_Strony->y());
    fL_Lewo->move(Right(fCB_Strony) + 10, fL_Lewo->y());
    fQE_Lewo->move(Right(fL_Lewo) + 4, fQE_Lewo->y());
    fUpDown_Lewo->move(Right(fQE_Lewo), fQE_Lewo->y());
    // The arrows take 17 of these 40 pixels, which leaves 23 before the next label.
    fL_Gora->move(Right(fQE_Lewo) + 40, fL_Gora->y());
    fQE_Gora->move(Right(fL_Gora) + 4, fQE_Gora->y());
    fUpDown_Gora->move(Right(fQE_Gora), fQE_Gora->y());
}

int TPanelPrintPityPrzesun::ChosenPage() const { return int(fCB_Strony->IntIndex()); }

// Loads the chosen page's two shifts into the edits and arrows. A page outside 1 to MaxStron is
// ignored, as page - 1 indexes the working copy.
void TPanelPrintPityPrzesun::ShowPage()
{
    const int page = ChosenPage();
    if (page < 1 || page > TPrintParamPityPrzesun::MaxStron)
        return;
    // While the flag is set, change notices from the edits and bars are ignored, so a half-loaded
    // page cannot be stored back.
    fShowing = true;
    const std::pair<TQEdit*, TUpDownBar*> pairs[] = {{fQE_Lewo, fUpDown_Lewo}, {fQE_Gora, fUpDown_Gora}};
    for (int side = 0; side < 2; ++side) {
        // The fraction is cut towards zero, so 2.7 shows as 2 and -2.7 as -2. The working copy
        // keeps its fraction until the user changes that side.
        const int value = int(std::trunc(fPrzesuniecie[page - 1][side].ToDouble()));
        pairs[side].first->SetValue(value);
        pairs[side].second->SetMillimetres(value);
    }
    fShowing = false;
}

// Stores one side of the chosen page in the working copy, whether the change was typed or came
// from the arrows; the parameter itself is not touched.
void TPanelPrintPityPrzesun::StoreEdit(TQEdit* aEdit)
{
    const int page = ChosenPage();
    if (fShowing || page < 1 || page > TPrintParamPityPrzesun::MaxStron)
        return;
    const int side = aEdit->property("tag").toInt() - 1;
    const int value = aEdit->GetValue().toInt();
    fPrzesuniecie[page - 1][side] = Currency(value);
    // The arrows step on from what was typed, not from their own last position.
    TUpDownBar* upDown = side == 0 ? fUpDown_Lewo : fUpDown_Gora;
    // Without the flag, moving the bar would call its handler, which would write the bar's value
    // back into the edit being typed in.
    fShowing = true;
    upDown->SetMillimetres(value);
    fShowing = false;
}

void TPanelPrintPityPrzesun::EnableShifts()
{
    const bool on = CheckBox()->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{fL_Opis, fCB_Strony, fQE_Lewo, fQE_Gora, fL_Lewo,
                                                            fL_Gora, fUpDown_Lewo, fUpDown_Gora})
        control->setEnabled(on);
}

void TPanelPrintPityPrzesun::SetToPanel()
{
    TPanelPrintBool::SetToPanel();
    // The copy is taken before ShowPage, which reads only the working copy.
    fPrzesuniecie = Param()->Przesuniecie;
    ShowPage();
    // Called directly because toggled stays silent when the check box already had the parameter's
    // state.
    EnableShifts();
}

void TPanelPrintPityPrzesun::GetFromPanel()
{
    TPanelPrintBool::GetFromPanel();
    // Only the pages offered in the list are written back, at most MaxStron; the parameter's
    // entries for further pages keep their values.
    const int pages = std::min(fCB_Strony->Items().Count(), int(TPrintParamPityPrzesun::MaxStron));
    for (int page = 1; page <= pages; ++page)
        Param()->Przesuniecie[page - 1] = fPrzesuniecie[page - 1];
}
