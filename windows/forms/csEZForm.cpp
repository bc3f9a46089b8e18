/*
 * Moves the focus between a form's controls by keyboard and shows by colour which editing control
 * has it. The first polish runs Setup, which records the default button and key preview that the
 * program-wide switch later gives back. A key press reaches eventFilter and passes through
 * EZKeyDown, PressFocusedButton and EZKeyPress until one of them uses it, with CanIntercept
 * deciding whether navigation may take the key. The edit form on top marks its editing controls at
 * each activation, and focus events then swap their Base palette colour between the two edit
 * colours of zg_InterfaceProp.
 */
#include "windows/forms/csEZForm.h"

#include "controls/edits/DBCheckBox.h"
#include "controls/edits/DBComboBox.h"
#include "controls/edits/DBEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/vhDBCheckBoxColor.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGridHooks.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "windows/forms/FormActivation.h"
#include "windows/forms/OknaHooks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

void TcsEZFormOptions::Init()
{
    FEnabled = true;
    FDefaultNavigationKeys = NavigationKeysAll;
}

void TcsEZFormOptions::SetEnabled(bool Value)
{
    FEnabled = Value;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* form = qobject_cast<TcsEZForm*>(widget);
        if (form == nullptr)
            continue;
        // Switching on forces key preview; switching off returns the value Setup recorded. The
        // recorded button loses its default state only while the switch is on and the form
        // navigates with Enter, so a form limited to nkCtrlTab keeps its default button either
        // way.
        form->FKeyPreview = Value || form->FOldKeyPreview;
        if (form->FOldDefaultBtn != nullptr)
            form->FOldDefaultBtn->setDefault(!(Value && HasNavigationKey(form->FNavigationKeys, nkEnter)));
    }
}

TcsEZFormOptions& GetcsEZFormOptions()
{
    static TcsEZFormOptions options = [] {
        TcsEZFormOptions made;
        made.Init();
        return made;
    }();
    // The grids' attribute editor switches the navigation off while it edits.
    if (!KrDBGridHooks.FormNavigationEnabled) {
        // The hooks ask for the options when they run instead of capturing them, and they are
        // installed only while the first one is still empty, so repeated calls do not replace
        // them.
        KrDBGridHooks.FormNavigationEnabled = [] { return GetcsEZFormOptions().Enabled(); };
        KrDBGridHooks.SetFormNavigationEnabled = [](bool AEnabled) { GetcsEZFormOptions().SetEnabled(AEnabled); };
    }
    return options;
}

TcsEZForm::TcsEZForm(QWidget* AOwner) : TMWform(AOwner) {}

void TcsEZForm::ShowCreateError(const QString& AMessage)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"),
                    QStringLiteral("Błąd tworzenia okna o treści: ") + AMessage, QMessageBox::Ok);
    box.exec();
}

void TcsEZForm::Setup()
{
    FSetUp = true;
    // Must be read before the preview is forced on below, or switching navigation off could not
    // restore it.
    FOldKeyPreview = FKeyPreview;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            FOldDefaultBtn = button;
            break;
        }
    }
    // A TcsEZKeys child overrides keys set earlier in code. Without one, the program-wide default
    // is used just for a form whose key set is 0.
    if (auto* keys = findChild<TcsEZKeys*>())
        SetNavigationKeys(keys->NavigationKeys());
    else if (FNavigationKeys == 0)
        SetNavigationKeys(GetcsEZFormOptions().DefaultNavigationKeys());
    // SetNavigationKeys touches the button only when the Enter bit changes. A form that already
    // had Enter in its keys sees no change there, so the default state is cleared here.
    if (GetcsEZFormOptions().Enabled()) {
        FKeyPreview = true;
        if (FOldDefaultBtn != nullptr && HasNavigationKey(FNavigationKeys, nkEnter))
            FOldDefaultBtn->setDefault(false);
    }
}

void TcsEZForm::SetNavigationKeys(TNavigationKeys Value)
{
    // Compared before the field is overwritten. Going from all three keys (7) to nkCtrlTab alone
    // (4) drops the Enter bit and makes the button default again; going from 7 to nkEnter alone
    // (1) leaves the button as it is.
    const bool enterChanged = HasNavigationKey(Value, nkEnter) != HasNavigationKey(FNavigationKeys, nkEnter);
    FNavigationKeys = Value;
    if (GetcsEZFormOptions().Enabled() && FOldDefaultBtn != nullptr && enterChanged)
        FOldDefaultBtn->setDefault(!HasNavigationKey(Value, nkEnter));
}

void TcsEZForm::SelectDefaultBtn()
{
    // The pointer outlives the default state, so this works while Enter navigates and the button
    // is not default.
    if (FOldDefaultBtn != nullptr)
        FOldDefaultBtn->click();
}

// Tells whether Enter belongs to the memo as a new line. False means that navigation may have it,
// which is also the answer for a control that is no memo and for a read-only one.
bool TcsEZForm::MemoKeepsEnter(QWidget* Ctrl) const
{
    QString text;
    int caret = 0;
    int selected = 0;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Ctrl)) {
        if (memo->isReadOnly())
            return false;
        text = memo->toPlainText();
        caret = memo->textCursor().position();
        selected = static_cast<int>(memo->textCursor().selectedText().size());
    } else if (auto* rich = qobject_cast<QTextEdit*>(Ctrl)) {
        if (rich->isReadOnly())
            return false;
        text = rich->toPlainText();
        caret = rich->textCursor().position();
        selected = static_cast<int>(rich->textCursor().selectedText().size());
    } else {
        return false;
    }
    // Comes after the read-only checks, so the flag holds Enter in editable memos, even empty
    // ones, but not in read-only ones.
    if (FNotSelectNextFromMemo)
        return true;
    if (text.isEmpty())
        return false;
    // Trailing white space does not count as text. For "ab" plus a line break the size is 3 and
    // end is 2: a caret at 3 follows the break and lies past end, so Enter moves on, while a caret
    // at 2 follows the "b" and Enter starts a new line.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // A selection as long as the trimmed text (a blank text, or all of it selected) lets Enter move on.
    if (selected == end)
        return false;
    // Enter on an empty last line leaves the memo; anywhere else it starts a new line.
    const bool afterBreak = caret >= 1 && text.at(caret - 1) == u'\n';
    return !(afterBreak && caret >= end);
}

bool TcsEZForm::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    // NotEnabledNextFocus blocks all three navigation keys, whatever the key set says.
    if (!GetcsEZFormOptions().Enabled() || !HasNavigationKey(FNavigationKeys, KeyType) || NotEnabledNextFocus)
        return false;
    switch (KeyType) {
    case nkCtrlTab:
        return true;
    case nkUpDnArrows:
        // Restricted to line edits because lists, memos and spin boxes use the arrows themselves.
        return qobject_cast<QLineEdit*>(Ctrl) != nullptr;
    case nkEnter:
        // Lists and string grids let Enter move on; a grid's own editor keeps it to finish the edit.
        if (MemoKeepsEnter(Ctrl) || IsGridEditor(Ctrl))
            return false;
        // Applies to data set grids only; a view over another kind of model lets Enter through
        // without EnterStepOnGrid.
        return EnterStepOnGrid || !IsDBGrid(Ctrl);
    }
    return false;
}

bool TcsEZForm::IsDBGrid(const QWidget* Ctrl)
{
    // The test looks at the view's direct model, so a data set model wrapped in a proxy is not
    // recognised.
    const auto* view = qobject_cast<const QAbstractItemView*>(Ctrl);
    return view != nullptr && qobject_cast<const TDataSetTableModel*>(view->model()) != nullptr;
}

bool TcsEZForm::IsGridEditor(const QWidget* Ctrl) const
{
    if (Ctrl == nullptr || qobject_cast<const QAbstractItemView*>(Ctrl) != nullptr)
        return false;
    // An item view's editor is a child of its viewport, not of the view, so the whole parent chain
    // up to the form is searched.
    for (const QWidget* parent = Ctrl->parentWidget(); parent != nullptr && parent != this;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(parent) != nullptr)
            return true;
    }
    return false;
}

namespace {

// The whole-number or currency field of a data-aware control the user may change; null otherwise.
template <class TControl>
TField* EditableNumberFieldOf(const TControl* control)
{
    if (control == nullptr || control->ReadOnly() || !control->isEnabled())
        return nullptr;
    TField* field = control->Field();
    if (field == nullptr || (field->DataType() != ftInteger && field->DataType() != ftCurrency))
        return nullptr;
    // KalkulatorDoPola calls Edit() on the data set without a null check and relies on this
    // condition.
    return field->DataSet() != nullptr && field->DataSet()->CanModify() ? field : nullptr;
}

// The data-aware field behind the focused control, whose inner line edit may hold the focus.
TField* EditableDataField(QWidget* focused)
{
    if (focused == nullptr)
        return nullptr;
    if (auto* edit = qobject_cast<TDBEdit*>(focused))
        return EditableNumberFieldOf(edit);
    auto* combo = qobject_cast<TDBComboBox*>(focused);
    if (combo == nullptr)
        combo = qobject_cast<TDBComboBox*>(focused->parentWidget());
    return EditableNumberFieldOf(combo);
}

} // namespace

QWidget* TcsEZForm::EditableNumberField() const
{
    // Returns the focused widget, not the data field, so that the caller can both place the
    // calculator and look the field up again.
    QWidget* focused = focusWidget();
    if (EditableDataField(focused) != nullptr)
        return focused;
    auto* edit = qobject_cast<TQEdit*>(focused);
    if (edit == nullptr || edit->isReadOnly() || !edit->isEnabled())
        return nullptr;
    return edit->typdanych() == TINTEGER || edit->typdanych() == TDOUBLE ? edit : nullptr;
}

void TcsEZForm::PokazKalkulator() { Okna::PokazKalkulator(); }

void TcsEZForm::KalkulatorDoPola(const QPoint&)
{
    // The target is picked before the calculator opens, so a focus change in the meantime cannot
    // redirect the result.
    QWidget* field = EditableNumberField();
    Currency result;
    if (!Okna::PokazKalkulatorPrzepisz(result, 0, {}))
        return;
    if (auto* edit = qobject_cast<TQEdit*>(field)) {
        edit->SetValue(QVariant::fromValue(result));
        return;
    }
    // Looked up again after the calculator closes: a field that can no longer be modified by then
    // is left alone. A null target ends here too.
    TField* dataField = EditableDataField(field);
    if (dataField == nullptr)
        return;
    // The data set has to be in edit state before the value is assigned.
    dataField->DataSet()->Edit();
    // An integer field takes the truncated result, so 12.75 is stored as 12.
    if (dataField->DataType() == ftInteger)
        dataField->SetAsLargeInt(result.Trunc());
    else
        dataField->SetAsCurrency(result);
}

bool TcsEZForm::EZKeyDown(QKeyEvent* event)
{
    // A copy, because OnKeyDown may change it. A replaced key affects the decisions in this method
    // only, as PressFocusedButton and EZKeyPress read the event afresh; setting it to 0 ends the
    // handling altogether.
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    // Also when the form's own handler takes the key or navigation is off.
    FJestShift = shift.testFlag(Qt::ShiftModifier);
    if (OnKeyDown) {
        OnKeyDown(key, shift);
        if (key == 0)
            return true;
    }
    QWidget* active = focusWidget();
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    // Tested ahead of the switch, so the calculator opens even while navigation is off.
    if (key == Qt::Key_K && ctrl && FJestShift) {
        if (QWidget* field = EditableNumberField())
            KalkulatorDoPola(field->mapToGlobal(QPoint(0, 0)));
        else
            PokazKalkulator();
        return true;
    }
    if (!GetcsEZFormOptions().Enabled())
        return false;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Whatever the modifiers; the key itself goes on to the control.
        if (CanIntercept(nkUpDnArrows, active))
            focusNextPrevChild(key == Qt::Key_Down);
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl && CanIntercept(nkCtrlTab, active)) {
            // Qt reports Shift+Tab as Key_Backtab, so either the Shift state or that key code
            // means backwards.
            focusNextPrevChild(!FJestShift && key == Qt::Key_Tab);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TcsEZForm::PressFocusedButton(QKeyEvent* event)
{
    // The keypad modifier is not in the mask, so Enter on the numeric keypad presses the button as
    // well.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || (event->modifiers() & held) != 0)
        return false;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool TcsEZForm::EZKeyPress(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keys that produce no text, such as function keys, do not reach OnKeyPress.
    if (!enter && event->text().isEmpty())
        return false;
    QChar key = enter ? QChar(u'\r') : event->text().at(0);
    // Ctrl+Enter types a line feed, which does not navigate.
    if (enter && event->modifiers().testFlag(Qt::ControlModifier))
        key = u'\n';
    // The character is passed by reference and the result decides what follows: a handler that
    // turns a character into a carriage return makes it navigate, and one that replaces the
    // carriage return keeps Enter from moving the focus.
    if (OnKeyPress) {
        OnKeyPress(key);
        if (key.isNull())
            return true;
    }
    if (key != u'\r' || !GetcsEZFormOptions().Enabled() || !CanIntercept(nkEnter, focusWidget()))
        return false;
    // FJestShift is current here because EZKeyDown stored it for this same key press.
    if (isVisible() && isEnabled())
        focusNextPrevChild(!FJestShift);
    // The focus is queried anew, since it has just moved. A memo entered this way gets its caret
    // at the end of the text, unless it holds a selection, which moving the caret would drop.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(focusWidget()); memo && !memo->textCursor().hasSelection())
        memo->moveCursor(QTextCursor::End);
    else if (auto* rich = qobject_cast<QTextEdit*>(focusWidget()); rich && !rich->textCursor().hasSelection())
        rich->moveCursor(QTextCursor::End);
    return true;
}

bool TcsEZForm::event(QEvent* event)
{
    // A second run would record the forced key preview as the form's own, hence the FSetUp guard.
    if (event->type() == QEvent::Polish && !FSetUp)
        Setup();
    return TMWform::event(event);
}

bool TcsEZForm::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases are followed even without key preview, so JestShift() does not stay true once
    // Shift is let go.
    if (event->type() == QEvent::KeyRelease && IsOwnControl(watched))
        FJestShift = static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
    // Qt passes an ignored key on to the parent widgets, and a filter may see it again there.
    // Comparing with the focus widget handles each press once.
    if (event->type() == QEvent::KeyPress && FKeyPreview && watched == QApplication::focusWidget()
        && IsOwnControl(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The order matters: OnKeyDown can stop Enter before it presses a button, and a focused
        // button takes Enter before EZKeyPress would move the focus away from it.
        if (EZKeyDown(key) || PressFocusedButton(key) || EZKeyPress(key))
            return true;
    }
    return TMWform::eventFilter(watched, event);
}

namespace {

// Marks a control whose focus the form follows.
const char* const WatchedProperty = "vhFocusColour";

// The editing controls whose colour follows the focus.
bool IsColouredControl(const QWidget* control)
{
    // UstawEnterExit does not descend into a control accepted here, so the line edit inside a
    // combo box or spin box is not marked separately.
    return qobject_cast<const QLineEdit*>(control) != nullptr || qobject_cast<const QComboBox*>(control) != nullptr
        || qobject_cast<const QPlainTextEdit*>(control) != nullptr || qobject_cast<const QTextEdit*>(control) != nullptr
        || qobject_cast<const QListView*>(control) != nullptr
        || qobject_cast<const QAbstractSpinBox*>(control) != nullptr;
}

} // namespace

TformEdycjaPodstawa::TformEdycjaPodstawa(QWidget* AOwner) : TcsEZForm(AOwner)
{
    resize(445, 159);
    // The callback calls the virtual method, so a descendant's override runs on activation.
    new TFormActivation(this, [this] { FormActivate(); });
}

QColor TformEdycjaPodstawa::ControlColor(const QWidget* Control) { return Control->palette().color(QPalette::Base); }

void TformEdycjaPodstawa::FormActivate()
{
    // Repeated at each activation, which also picks up controls added since the last one. It
    // resets the focused control to the inactive colour as well, so the active colour has to be
    // applied after it.
    UstawWszystkieEnterExit(this);
    // A click into an MDI child gives the control the focus before the child is activated.
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->property(WatchedProperty).toBool() && IsOwnControl(focused))
        OnEnterControl(focused);
}

void TformEdycjaPodstawa::UstawWszystkieEnterExit(QWidget* Owner)
{
    for (QObject* child : Owner->children()) {
        if (child->isWidgetType())
            UstawEnterExit(static_cast<QWidget*>(child), false);
    }
}

void TformEdycjaPodstawa::UstawEnterExit(QWidget* Control, bool KeepColor)
{
    // The result is handed down the recursion, so a container tagged 999 protects the colours of
    // everything inside it.
    const bool keep = KeepColor || Control->property("Tag").toInt() == TagOwnColor;
    // A data-aware check box never follows the focus; a plain one takes the button face, the colour box keeps its own.
    if (auto* check = qobject_cast<TDBCheckBox*>(Control)) {
        if (!keep && !qobject_cast<TvhDBCheckBoxColor*>(check))
            check->SetColor(QApplication::palette().color(QPalette::Button));
        return;
    }
    if (!IsColouredControl(Control)) {
        // Frames, panels and composite controls: their editing controls take part.
        for (QObject* child : Control->children()) {
            if (child->isWidgetType())
                UstawEnterExit(static_cast<QWidget*>(child), keep);
        }
        return;
    }
    // The mark keeps later activations from installing the filter again. Controls that keep their
    // colour are watched too; only the recolouring below is skipped for them.
    if (!Control->property(WatchedProperty).toBool()) {
        Control->setProperty(WatchedProperty, true);
        Control->installEventFilter(this);
    }
    if (!keep && zg_InterfaceProp) {
        QPalette palette = Control->palette();
        palette.setColor(QPalette::Base, Global::ColorToQColor(zg_InterfaceProp->KolorEditInActiv));
        Control->setPalette(palette);
    }
}

void TformEdycjaPodstawa::ZmienKolorKontrolki(QWidget* Control, const QColor& OldColor, const QColor& NewColor)
{
    // Recolours only from the expected colour. A control painted red by other code matches neither
    // edit colour and stays red through focus changes.
    if (Control == nullptr || !IsColouredControl(Control) || ControlColor(Control) != OldColor)
        return;
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Base, NewColor);
    Control->setPalette(palette);
}

void TformEdycjaPodstawa::OnEnterControl(QObject* Sender)
{
    if (zg_InterfaceProp && Sender->isWidgetType())
        ZmienKolorKontrolki(static_cast<QWidget*>(Sender), Global::ColorToQColor(zg_InterfaceProp->KolorEditInActiv),
                            Global::ColorToQColor(zg_InterfaceProp->KolorEditActiv));
}

void TformEdycjaPodstawa::OnExitControl(QObject* Sender)
{
    // Mirrors OnEnterControl. If the active colour setting changes while a control has the focus,
    // the comparison fails on leaving and the control waits for the next activation to be
    // recoloured.
    if (zg_InterfaceProp && Sender->isWidgetType())
        ZmienKolorKontrolki(static_cast<QWidget*>(Sender), Global::ColorToQColor(zg_InterfaceProp->KolorEditActiv),
                            Global::ColorToQColor(zg_InterfaceProp->KolorEditInActiv));
}

bool TformEdycjaPodstawa::eventFilter(QObject* watched, QEvent* event)
{
    const bool focus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focus && watched->property(WatchedProperty).toBool() && IsOwnControl(watched)) {
        if (event->type() == QEvent::FocusIn)
            OnEnterControl(watched);
        else
            OnExitControl(watched);
    }
    // Focus events are observed, not consumed, and key events need the base filter for navigation
    // to work.
    return TcsEZForm::eventFilter(watched, event);
}
