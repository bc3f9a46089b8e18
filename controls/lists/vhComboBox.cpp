/*
 * Builds a combo from two widgets: a line edit showing the chosen text and a QComboBox laid over
 * it while the user chooses. The edit's side owns the items and the selected index; the list is
 * filled from them and reports changes back through ListChanged and SyncFromList. CloseUp takes
 * over the last choice, hides the list and removes its parent, so a list counts as shown while it
 * is visible and has a parent. The data-aware combo adds a field link: a field change selects an
 * item by key, and a choice requests edit mode before its key is written.
 */
#include "controls/lists/vhComboBox.h"

#include "controls/buttons/xptheme.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <limits>

using Global::TInt64;
using Global::TStr;

TvhStringList::~TvhStringList()
{
    // With the pointer gone, Clear frees the keys without calling SetItemIndex on a combo that is
    // itself being destroyed.
    fComboBox = nullptr;
    Clear();
}

void TvhStringList::AddInt(const QString& text, int64_t key)
{
    AddObject(text, new TInt64(key));
    // The flag stands for the whole list, not for one item: once it is set, Clear and Delete free
    // the objects of the items they remove.
    WypelnionoObjects = true;
}

void TvhStringList::AddStr(const QString& text, const QString& key)
{
    AddObject(text, new TStr(key));
    WypelnionoObjects = true;
}

int TvhStringList::GetPozFromInt(int64_t key) const
{
    // The search runs from the end, so keys 5, 7, 5 give position 2 for key 5. Items with a text
    // key or no object fail the cast and are passed over.
    for (int i = Count() - 1; i >= 0; --i)
        if (const auto* box = dynamic_cast<const TInt64*>(Objects(i)); box && box->i == key)
            return i;
    return -1;
}

int TvhStringList::GetPozFromStr(const QString& key) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (const auto* box = dynamic_cast<const TStr*>(Objects(i)); box && box->s == key)
            return i;
    return -1;
}

void TvhStringList::Clear()
{
    if (WypelnionoObjects) {
        // An object held by several items is freed once.
        for (int i = 0; i < Count(); ++i) {
            TObject* object = Objects(i);
            // Starting at i blanks this item and the later ones sharing its object before the
            // delete. When the outer loop reaches those later items it meets null, and deleting
            // null does nothing.
            for (int j = i; j < Count(); ++j)
                if (Objects(j) == object)
                    SetObjects(j, nullptr);
            delete object;
        }
        WypelnionoObjects = false;
    }
    // The selection is dropped while the texts still exist, so the combo does not keep an index
    // into an emptied list.
    if (fComboBox)
        fComboBox->SetItemIndex(-1);
    TStringList::Clear();
}

void TvhStringList::Delete(int index)
{
    // Objects given through AddItem stay their giver's; one another item still holds is kept.
    if (WypelnionoObjects && index >= 0 && index < Count()) {
        TObject* object = Objects(index);
        // The item lets go of its object first, so that IndexOfObject can find just the other
        // holders.
        SetObjects(index, nullptr);
        if (IndexOfObject(object) < 0)
            delete object;
    }
    TStringList::Delete(index);
    if (!fComboBox)
        return;
    // The selection follows its item: with item 3 selected, deleting item 1 moves the index to 2,
    // deleting item 3 clears it, and deleting item 4 changes nothing.
    const int selected = fComboBox->ItemIndex();
    if (Count() == 0 || selected == index)
        fComboBox->SetItemIndex(-1);
    else if (index < selected)
        fComboBox->SetItemIndex(selected - 1);
}

namespace {

// Draws the list's items through the combo, so that it can show some in italics.
class TComboWewDelegate : public QStyledItemDelegate {
public:
    TComboWewDelegate(TvhComboWew* list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FList->ComboBox()->DrawListItem(FList, index.row(), option.rect, option.state, *painter);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        TvhCustomComboBox* combo = FList->ComboBox();
        // The taller of the style's own height and the combo's item height wins, so 13 against 16
        // gives 16. OnMeasureItem gets that result by reference and may replace it in the variable
        // style.
        int height = std::max(size.height(), combo->ItemHeight());
        if (combo->OnMeasureItem && (combo->Style() == csOwnerDrawVariable))
            combo->OnMeasureItem(FList, index.row(), height);
        size.setHeight(height);
        return size;
    }

private:
    TvhComboWew* FList;
};

} // namespace

TvhComboWew::TvhComboWew(TvhCustomComboBox* comboBox) : QComboBox(nullptr), fComboBox(comboBox)
{
    setItemDelegate(new TComboWewDelegate(this));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The flag tells CloseUp that the list is still inside its own signal, as when an OnChange
        // handler moves the focus away. RunGuarded stops the errors it handles here, so the flag
        // is reset after them too.
        FInChange = true;
        TvhCustomComboBox::RunGuarded([&] { fComboBox->ListChanged(index); });
        FInChange = false;
    });
    // Qt sends this signal for a user's choice even when the same item is picked again, so
    // OnSelect can fire without OnChange.
    connect(this, &QComboBox::activated, this, [this] {
        if (fComboBox->OnSelect)
            fComboBox->OnSelect(fComboBox);
    });
}

bool TvhComboWew::CanFocus() const
{
    for (const QWidget* w = fComboBox; w; w = w->parentWidget())
        if (!w->isVisible() || !w->isEnabled())
            return false;
    return true;
}

void TvhComboWew::SetFocus()
{
    if (!parentWidget()) {
        fComboBox->setFocus();
        return;
    }
    if (CanFocus())
        setFocus();
}

void TvhComboWew::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A popup or a switch to another window takes the focus for a while without the user leaving
    // the control, so the list stays.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // The edit under the list stands for the list while it is shown; the opened list takes the focus too.
    const QWidget* now = QApplication::focusWidget();
    if (now == fComboBox || (now && now->window() == view()->window()))
        return;
    fComboBox->CloseUp();
}

void TvhComboWew::keyPressEvent(QKeyEvent* event)
{
    // Starting from false means that a key whose handler fails is treated as swallowed, since
    // RunGuarded returns normally after showing the error.
    bool goOn = false;
    TvhCustomComboBox::RunGuarded([&] { goOn = fComboBox->KeyDown(event); });
    if (!goOn) {
        event->accept();
        return;
    }
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (typed && fComboBox->AutoDropDown() && !view()->isVisible()) {
        showPopup();
        // The character that opened the popup is handed to its view, so it also counts for finding
        // an item by typing instead of being used up by the opening.
        QCoreApplication::sendEvent(view(), event);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TvhComboWew::keyReleaseEvent(QKeyEvent* event)
{
    fComboBox->KeyUp(event);
    QComboBox::keyReleaseEvent(event);
}

void TvhComboWew::mousePressEvent(QMouseEvent* event)
{
    QComboBox::mousePressEvent(event);
    if (fComboBox->OnClick)
        fComboBox->OnClick(fComboBox);
}

void TvhComboWew::mouseDoubleClickEvent(QMouseEvent* event)
{
    QComboBox::mouseDoubleClickEvent(event);
    if (fComboBox->OnDblClick)
        fComboBox->OnDblClick(fComboBox);
}

void TvhComboWew::showPopup()
{
    // Both hooks run before the popup appears: a data-aware combo first tries to put its data set
    // into edit mode, then OnDropDown can still change the items.
    fComboBox->ListOpening();
    fComboBox->DoDropDown();
    QComboBox::showPopup();
}

void TvhComboWew::hidePopup()
{
    // Hiding can be requested while no popup is open, so the earlier state is kept to fire
    // OnCloseUp for a real closing.
    const bool wasShown = view()->isVisible();
    QComboBox::hidePopup();
    if (wasShown && fComboBox->OnCloseUp)
        fComboBox->OnCloseUp(fComboBox);
}

bool TvhComboWew::event(QEvent* event)
{
    // The exit posted while the change notification ran: detach now.
    if (event->type() == QEvent::User) {
        fComboBox->Detach();
        return true;
    }
    return QComboBox::event(event);
}

TvhCustomComboBox::TvhCustomComboBox(QWidget* parent)
    : QLineEdit(parent), FItems(std::make_unique<TvhStringList>(this))
{
    // This matches the initial style, csDropDownList, in which the text comes from the items and
    // is not typed.
    setReadOnly(true);
    fHeight = sizeHint().height();
    FWinXpThemed = Txptheme::ThemesEnabled();
    if (FWinXpThemed) {
        const TJakieKoloryXP scheme = Txptheme::JakieKoloryXP();
        FWinXpPanel = scheme == jkxpOther || scheme == jkxpSilver;
    }
    setCursor(Qt::ArrowCursor);
    if (FWinXpPanel) {
        // The panel is the edit's sibling, not its child, so Qt does not move, hide or reparent it
        // along with the edit. moveEvent, setVisible and changeEvent do that by hand.
        FPanel = new QFrame(parent);
        FPanel->setFrameShape(QFrame::NoFrame);
        FPanel->hide();
        FContent = new TSpecCBBtn(FPanel);
    } else {
        FContent = new TSpecCBBtn(this);
    }
    FContent->SetBtnType(sbScrollCombo);
    FContent->setAutoRaise(FWinXpThemed);
    // A click on the button leaves the focus where it is; ButtonClick decides whether the edit
    // takes it.
    FContent->setFocusPolicy(Qt::NoFocus);
    FContent->setCursor(Qt::ArrowCursor);
    connect(FContent, &QToolButton::clicked, this, [this] { RunGuarded([this] { ButtonClick(); }); });
    UpdateButtonPanel();
}

TvhCustomComboBox::~TvhCustomComboBox()
{
    // Neither widget is a child of the edit, so Qt would not delete them with it. If their parent
    // has already done so, the guarded pointers are null and the deletes do nothing.
    delete fCBGlobal.data();
    delete FPanel.data();
}

void TvhCustomComboBox::AddInt(const QString& text, int64_t key)
{
    FItems->AddInt(text, key);
    FintType = true;
}

void TvhCustomComboBox::AddStr(const QString& text, const QString& key)
{
    FItems->AddStr(text, key);
    // Clear leaves this flag set. It makes RememberKey and RestoreKey work with text keys instead
    // of integer keys.
    FstrType = true;
}

void TvhCustomComboBox::AddObj(const QString& text, TObject* object)
{
    FItems->AddObject(text, object);
    FItems->WypelnionoObjects = true;
    FintType = true;
}

void TvhCustomComboBox::AddItem(const QString& text, TObject* object)
{
    // Leaves the ownership flag alone, so a list filled through this method alone does not free
    // the objects.
    FItems->AddObject(text, object);
}

void TvhCustomComboBox::Clear()
{
    FItems->Clear();
    // The sync made while the selection was dropped still saw the old texts; this one empties a
    // shown list.
    SyncShownList();
}

void TvhCustomComboBox::Sort()
{
    FItems->Sort();
}

bool TvhCustomComboBox::Focused() const
{
    return ListShown() ? fCBGlobal->hasFocus() : hasFocus();
}

bool TvhCustomComboBox::ListShown() const
{
    return fCBGlobal && fCBGlobal->parentWidget() && fCBGlobal->isVisible();
}

void TvhCustomComboBox::SetItemIndex(int index)
{
    // With three items, -1 to 2 are accepted, while 3 leaves the index and text as they were.
    // Clearing the selection keeps the text in the csDropDown style, where it may have been typed
    // by the user.
    if (index >= -1 && index < FItems->Count()) {
        FItemIndex = index;
        if (index >= 0)
            setText(FItems->Strings(index));
        else if (FStyle != csDropDown)
            setText(QString());
    }
    SyncShownList();
}

int64_t TvhCustomComboBox::IntIndex() const
{
    // The result -1 means that nothing is selected or that the item has no integer key, so a real
    // key of -1 cannot be told apart from these.
    if (FItemIndex < 0)
        return -1;
    const auto* box = dynamic_cast<const TInt64*>(FItems->Objects(FItemIndex));
    return box ? box->i : -1;
}

void TvhCustomComboBox::SetIntIndex(int64_t value)
{
    // When items share a key, the present one stays selected; a new search would move to the last
    // of them.
    if (value != IntIndex())
        SelectIntIndex(value);
}

void TvhCustomComboBox::SelectIntIndex(int64_t value)
{
    // Deselecting first means that an unknown key leaves nothing selected. The loop does not stop
    // at a match, so the last duplicate wins, as in GetPozFromInt.
    SetItemIndex(-1);
    for (int i = 0; i < FItems->Count(); ++i)
        if (const auto* box = dynamic_cast<const TInt64*>(FItems->Objects(i)); box && box->i == value)
            SetItemIndex(i);
    SyncShownList();
}

QString TvhCustomComboBox::StrIndex() const
{
    if (FItemIndex < 0)
        return {};
    const auto* box = dynamic_cast<const TStr*>(FItems->Objects(FItemIndex));
    return box ? box->s : QString();
}

void TvhCustomComboBox::SetStrIndex(const QString& value)
{
    SetItemIndex(-1);
    for (int i = 0; i < FItems->Count(); ++i)
        if (const auto* box = dynamic_cast<const TStr*>(FItems->Objects(i)); box && box->s == value)
            SetItemIndex(i);
}

TObject* TvhCustomComboBox::ObjIndex() const
{
    return FItemIndex < 0 ? nullptr : FItems->Objects(FItemIndex);
}

void TvhCustomComboBox::SetObjIndex(TObject* value)
{
    SetItemIndex(-1);
    // Null just clears the selection and is not looked up, since items without an object hold null
    // too.
    const int index = value ? FItems->IndexOfObject(value) : -1;
    if (index >= 0)
        SetItemIndex(index);
}

void TvhCustomComboBox::SetReadOnly(bool value)
{
    // This flag blocks the button and the opening of the list. Whether text can be typed is
    // QLineEdit's own read-only state, which SetStyle controls.
    fReadOnly = value;
    UpdateButtonEnabled();
}

void TvhCustomComboBox::UpdateButtonEnabled()
{
    FContent->setEnabled(isEnabled() && !fReadOnly);
}

void TvhCustomComboBox::SetShowComboBtn(bool value)
{
    // DropDownList tests this flag as well, so a combo without its button does not lay out its
    // list.
    FShowComboBtn = value;
    FContent->setVisible(value);
    if (FPanel)
        FPanel->setVisible(value && isVisible());
    UpdateButtonPanel();
}

void TvhCustomComboBox::SetStyle(TComboBoxStyle value)
{
    FStyle = value;
    setReadOnly(value != csDropDown && value != csSimple);
}

void TvhCustomComboBox::Loaded()
{
    if (!objectName().isEmpty() && text() == objectName())
        setText(QString());
    if (FStyle == csOwnerDrawVariable)
        ++FItemHeight;
}

void TvhCustomComboBox::SetHeight(int value)
{
    fHeight = value;
    UpdateButtonPanel();
}

void TvhCustomComboBox::setVisible(bool visible)
{
    QLineEdit::setVisible(visible);
    if (FPanel)
        FPanel->setVisible(visible && FShowComboBtn);
    // The list is a sibling of the edit, so hiding the edit would otherwise leave it on the form.
    if (!visible && ListShown())
        fCBGlobal->hide();
}

void TvhCustomComboBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateButtonEnabled();
        if (ListShown() && !isEnabled()) {
            fCBGlobal->setEnabled(true);
            fCBGlobal->setEnabled(false);
        }
    } else if (event->type() == QEvent::ParentChange) {
        if (FPanel)
            FPanel->setParent(parentWidget());
        UpdateButtonPanel();
    }
}

void TvhCustomComboBox::UpdateButtonPanel()
{
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QMargins frame = contentsMargins();
    const int clientWidth = width() - frame.left() - frame.right();
    const int clientHeight = height() - frame.top() - frame.bottom();
    if (FPanel) {
        QRect place;
        // The panel is placed in the parent's coordinates, hence x() and y(). An edit at x 10, 100
        // wide, with a button 16 wide puts it at 93 to 108, leaving the edit's last pixel column
        // free as a border.
        if (FWinXpThemed)
            place = QRect(x() + width() - buttonWidth - 1, y() + 1, buttonWidth, fHeight - 2);
        else
            place = QRect(x() + width() - buttonWidth - 2, y() + 2, buttonWidth, clientHeight);
        FPanel->setGeometry(place);
        FContent->setGeometry(0, 0, place.width(), place.height());
        FPanel->setVisible(isVisible() && FShowComboBtn);
        FPanel->raise();
    } else if (FWinXpThemed) {
        FContent->setGeometry(clientWidth - buttonWidth + 1, -1, buttonWidth, fHeight - 2);
    } else {
        FContent->setGeometry(clientWidth - buttonWidth, 0, buttonWidth, clientHeight);
    }
    // The right margin keeps the text from running beneath a button that lies inside the edit.
    setTextMargins(0, 0, FShowComboBtn && !FPanel ? buttonWidth : 0, 0);
    update();
}

void TvhCustomComboBox::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    UpdateButtonPanel();
}

void TvhCustomComboBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    UpdateButtonPanel();
}

void TvhCustomComboBox::ButtonClick()
{
    if (!ListShown())
        setFocus();
    if (!fReadOnly)
        OpenList();
}

void TvhCustomComboBox::OpenList()
{
    DropDownList();
    // DropDownList can decline, for example when the combo is disabled, so the popup is opened
    // after checking that the list is really there.
    if (ListShown() && !fCBGlobal->view()->isVisible())
        fCBGlobal->showPopup();
}

void TvhCustomComboBox::DropDownList()
{
    if (fReadOnly || !FShowComboBtn || !isEnabled() || FOpening)
        return;
    // The focus changes below can reach focusInEvent, which calls this method again; the flag
    // turns that inner call away.
    FOpening = true;
    if (!fCBGlobal)
        fCBGlobal = new TvhComboWew(this);
    TvhComboWew* list = fCBGlobal;
    if (!ListShown()) {
        list->hide();
        // Sharing the edit's parent lets the list use the edit's geometry unchanged.
        list->setParent(parentWidget());
    }
    if (FSorted)
        FItems->Sort();
    {
        // Clearing and filling move the list's current index, and Qt selects the first item added
        // to an empty list. Unblocked, those moves would reach ListChanged as if the user had
        // chosen, and could be written to a field.
        const QSignalBlocker quiet(list);
        list->clear();
        for (int i = 0; i < FItems->Count(); ++i)
            list->addItem(FItems->Strings(i));
        list->setCurrentIndex(FItemIndex);
        list->setEditable(FStyle == csDropDown || FStyle == csSimple);
        // Making the list editable gives it an edit with a default completer, so switching
        // completion off has to follow. Text that matches no selected item is carried over so that
        // it is not lost.
        if (list->isEditable()) {
            if (!FAutoComplete)
                list->setCompleter(nullptr);
            if (FItemIndex < 0)
                list->setEditText(text());
        }
    }
    list->setMaxVisibleItems(FDropDownCount);
    list->setEnabled(isEnabled());
    QFont plain = font();
    // Italics on the edit are not passed on, because DrawListItem decides them item by item.
    plain.setItalic(false);
    list->setFont(plain);
    list->setPalette(palette());
    list->setToolTip(toolTip());
    list->setGeometry(geometry().x(), geometry().y(), width(), fHeight);
    list->setCursor(cursor());
    QWidget::setTabOrder(this, list);
    list->show();
    list->raise();
    list->SetFocus();
    // While the list covers the edit, Tab must not stop at the edit beneath it; CloseUp restores
    // the full focus policy.
    setFocusPolicy(Qt::ClickFocus);
    FOpening = false;
}

void TvhCustomComboBox::SyncShownList()
{
    if (!ListShown())
        return;
    TvhComboWew* list = fCBGlobal;
    const QSignalBlocker quiet(list);
    // The list is rebuilt just when count or texts differ. Keys need no copying, since they stay
    // in the combo's own items.
    bool same = list->count() == FItems->Count();
    for (int i = 0; same && i < FItems->Count(); ++i)
        same = list->itemText(i) == FItems->Strings(i);
    if (!same) {
        list->clear();
        for (int i = 0; i < FItems->Count(); ++i)
            list->addItem(FItems->Strings(i));
    }
    if (list->currentIndex() != FItemIndex)
        list->setCurrentIndex(FItemIndex);
}

void TvhCustomComboBox::ListChanged(int index)
{
    // The order matters: permission first, then the combo takes the new index, and OnChange comes
    // last so that its handler sees the new key.
    if (!ListChangeAllowed(index))
        return;
    SyncFromList();
    if (OnChange)
        OnChange(this);
}

void TvhCustomComboBox::SyncFromList()
{
    if (fCBGlobal && fCBGlobal->parentWidget())
        SetItemIndex(fCBGlobal->currentIndex());
}

void TvhCustomComboBox::CloseUp()
{
    if (!fCBGlobal || !fCBGlobal->parentWidget())
        return;
    TvhComboWew* list = fCBGlobal;
    SetItemIndex(list->currentIndex());
    // Text typed in the list that matches no item is brought back to the edit, since
    // SetItemIndex(-1) leaves the edit's old text in this style.
    if (FItemIndex < 0 && FStyle == csDropDown)
        setText(list->currentText());
    list->hide();
    // Reparenting the list inside its own change signal would pull it from under the running code,
    // so the posted event detaches it afterwards.
    if (list->InChange())
        QCoreApplication::postEvent(list, new QEvent(QEvent::User));
    else
        Detach();
    update();
    setFocusPolicy(Qt::StrongFocus);
    // A data-aware combo may put the field's value back here, so OnExit comes later and sees the
    // settled selection.
    ListClosedUp();
    if (OnExit)
        OnExit(this);
}

void TvhCustomComboBox::Detach()
{
    // The list may have been shown again before the posted event arrived; then it keeps its
    // parent.
    if (fCBGlobal && !fCBGlobal->isVisible())
        fCBGlobal->setParent(nullptr);
}

void TvhCustomComboBox::DoDropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TvhCustomComboBox::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TvhCustomComboBox::DrawListItem(QWidget* control, int index, const QRect& rect, QStyle::State state,
                                     QPainter& painter)
{
    if (!qobject_cast<TvhComboWew*>(control))
        return;
    const bool selected = state & QStyle::State_Selected;
    const QPalette& colours = control->palette();
    painter.fillRect(rect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
    // The row comes from the widget's list and the text from the combo's items, so a row without a
    // matching item gets just its background.
    if (index >= 0 && index < FItems->Count()) {
        QFont face = control->font();
        face.setItalic(IsItemItalic(FItems->Objects(index)));
        painter.save();
        painter.setFont(face);
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, FItems->Strings(index));
        painter.restore();
    }
    if (OnDrawItem)
        OnDrawItem(control, index, rect, state);
}

bool TvhCustomComboBox::IsItemItalic(const TObject*) const
{
    return false;
}

void TvhCustomComboBox::RememberKey()
{
    // The key is remembered instead of the index, so the selection survives a refill in another
    // order: key 7 at position 1 is found again at position 4.
    if (FstrType)
        fMemStr = StrIndex();
    else
        fMemInt = IntIndex();
}

void TvhCustomComboBox::RestoreKey()
{
    if (FstrType)
        SetStrIndex(fMemStr);
    else
        SetIntIndex(fMemInt);
}

void TvhCustomComboBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (ListShown()) {
        fCBGlobal->SetFocus();
        return;
    }
    // Coming back from a popup or another window is not a new entry, so OnEnter is not repeated.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (OnEnter)
        OnEnter(this);
    // OnEnter may have opened the list itself, hence the second test. Entering lays the list over
    // the edit but leaves its popup closed.
    if (!ListShown() && FShowComboBtn && !fReadOnly)
        RunGuarded([this] { DropDownList(); });
}

void TvhCustomComboBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // With the list shown, the focus has merely passed to it and the user is still in the control;
    // CloseUp fires OnExit later.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason || ListShown())
        return;
    if (OnExit)
        OnExit(this);
}

bool TvhCustomComboBox::KeyDown(QKeyEvent* event)
{
    int key = event->key();
    DoKeyDown(key, event->modifiers());
    // A handler swallows the key by setting it to 0, or the character to null. Other changes to
    // them have no effect, because the original event is what goes on.
    if (key == 0) {
        event->accept();
        return false;
    }
    if (OnKeyPress && !event->text().isEmpty()) {
        QChar typed = event->text().at(0);
        OnKeyPress(this, typed);
        if (typed.isNull()) {
            event->accept();
            return false;
        }
    }
    return true;
}

void TvhCustomComboBox::KeyUp(QKeyEvent* event)
{
    if (!OnKeyUp)
        return;
    int key = event->key();
    OnKeyUp(this, key, event->modifiers());
}

void TvhCustomComboBox::keyPressEvent(QKeyEvent* event)
{
    bool goOn = false;
    RunGuarded([&] { goOn = KeyDown(event); });
    if (goOn)
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void TvhCustomComboBox::RunGuarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const EAbort&) {
        // A silent abort has told the user already.
    } catch (const Exception& error) {
        BladOk(error.Message(), 100);
    }
}

void TvhCustomComboBox::keyReleaseEvent(QKeyEvent* event)
{
    KeyUp(event);
    QLineEdit::keyReleaseEvent(event);
}

void TvhCustomComboBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A left click anywhere on the edit opens the popup, not just one on the button. OnClick
    // follows for whichever mouse button was pressed.
    if (event->button() == Qt::LeftButton && FShowComboBtn && !fReadOnly)
        RunGuarded([this] { OpenList(); });
    if (OnClick)
        OnClick(this);
}

void TvhCustomComboBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

QString TvhComboBox::Text() const
{
    return ListShown() ? ComboWew()->currentText() : text();
}

void TvhComboBox::SetText(const QString& value)
{
    setText(value);
    if (ListShown() && ComboWew()->isEditable())
        ComboWew()->setEditText(value);
}

TvhDBComboBox::TvhDBComboBox(QWidget* parent) : TvhCustomComboBox(parent), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    FDataLink->OnEditingChange = [this] { EditingChange(); };
    FDataLink->OnUpdateData = [this] { UpdateData(); };
    // The call is virtual, so a derived combo can refill its items when the data set's active
    // state changes, before the selection is made.
    FDataLink->OnActiveChange = [this] { ReadFieldToIndex(); };
}

TvhDBComboBox::~TvhDBComboBox()
{
    // The callbacks hold this combo's pointer; clearing them keeps the link from calling into a
    // partly destroyed object.
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnEditingChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
    FDataLink->OnActiveChange = nullptr;
}

void TvhDBComboBox::SetDataSource(TDataSource* source)
{
    if (!FDataLink->DataSourceFixed())
        FDataLink->SetDataSource(source);
}

bool TvhDBComboBox::HasBoundField() const
{
    return FDataLink->DataSet() && FDataLink->Field();
}

namespace {

bool IsTextField(const TField* field)
{
    return dynamic_cast<const TStringField*>(field) != nullptr;
}

bool IsWideKeyField(const TField* field)
{
    return dynamic_cast<const TBCDField*>(field) || dynamic_cast<const TLargeintField*>(field)
           || dynamic_cast<const TFMTBCDField*>(field);
}

bool IsIntegerField(const TField* field)
{
    return dynamic_cast<const TIntegerField*>(field) != nullptr;
}

} // namespace

void TvhDBComboBox::SelectFromField()
{
    TField* field = Field();
    // A field of none of the three kinds leaves the selection as it was, and UpdateData likewise
    // writes no key to it.
    if (IsTextField(field))
        SetStrIndex(field->AsString());
    else if (IsWideKeyField(field))
        SetIntIndex(field->AsLargeInt());
    else if (IsIntegerField(field))
        SetIntIndex(field->AsInteger());
}

void TvhDBComboBox::DataChange()
{
    if (!HasBoundField() || !FDataLink->Active())
        return;
    // Null selects nothing instead of being converted to a key. UpdateData is the counterpart: it
    // clears the field when nothing is selected.
    if (Field()->IsNull())
        SetItemIndex(-1);
    else
        SelectFromField();
}

void TvhDBComboBox::ReadFieldToIndex()
{
    if (HasBoundField())
        SelectFromField();
}

void TvhDBComboBox::UpdateData()
{
    if (!HasBoundField())
        return;
    TField* field = Field();
    if (ItemIndex() < 0) {
        field->Clear();
        return;
    }
    if (IsTextField(field)) {
        if (field->AsString() != StrIndex())
            field->SetAsString(StrIndex());
    } else if (IsWideKeyField(field)) {
        // Null is tested apart from the value, so a key equal to what a null field converts to is
        // still stored. An equal value is not written again.
        if (field->IsNull() || field->AsLargeInt() != IntIndex())
            field->SetAsLargeInt(IntIndex());
    } else if (IsIntegerField(field)) {
        const int64_t key = IntIndex();
        // The check comes before the narrowing: 2147483648 does not fit 32 bits and would
        // otherwise be stored as a different number.
        if (key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max())
            throw ERangeError(QStringLiteral("Range check error"));
        if (field->IsNull() || field->AsInteger() != key)
            field->SetAsInteger(int32_t(key));
    }
}

void TvhDBComboBox::SyncFromList()
{
    // Taken before the base moves the index; if the list still stands on it, nothing was chosen
    // and the field is left alone.
    const int before = ItemIndex();
    TvhCustomComboBox::SyncFromList();
    if (!HasBoundField() || !ComboWew() || ComboWew()->currentIndex() == before || FDataLink->ReadOnly())
        return;
    if (FDataLink->DataSet()->State() == dsBrowse) {
        // Starting the edit can select the field's old value again and move both the combo and the
        // list, so the choice is kept and set once more before UpdateData reads its key.
        const int chosen = ComboWew()->currentIndex();
        FDataLink->Edit();
        SetItemIndex(chosen);
    }
    UpdateData();
    FDataLink->Modified();
}

bool TvhDBComboBox::ListChangeAllowed(int index)
{
    TvhComboWew* list = ComboWew();
    // The index changes below would otherwise come back through ListChanged while it is still
    // running.
    const QSignalBlocker quiet(list);
    if (!HasBoundField())
        return true;
    if (FDataLink->Edit()) {
        // Starting the edit shows the field again, which may have put the list back.
        list->setCurrentIndex(index);
        return true;
    }
    // The edit was refused, so the list returns to the combo's item and its popup closes, except
    // in the simple style.
    list->setCurrentIndex(ItemIndex());
    if (Style() != csSimple)
        list->hidePopup();
    return false;
}

void TvhDBComboBox::ListOpening()
{
    if (HasBoundField())
        FDataLink->Edit();
}

void TvhDBComboBox::ListClosedUp()
{
    // CloseUp has just taken the list's index without writing it; outside edit mode the field's
    // own value is shown again.
    if (HasBoundField() && !FDataLink->Editing())
        DataChange();
}
