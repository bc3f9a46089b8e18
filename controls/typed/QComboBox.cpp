/*
 * Provides a combo box with tickable entries and a typed combo box that can hand over to it for
 * multiple choice. TQComboBox keeps the item list and, in multiselect mode, shows its check combo
 * in its own place. When the check combo gets the focus, it is filled with the current items and
 * ticked from FTmpText; ticking rewrites its line, which flows back into FTmpText. The helper
 * functions at the end let callers treat both kinds alike.
 */
#include "controls/typed/QComboBox.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/CodePoints.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegion>
#include <QStandardItemModel>

// ---- check combo

TQCheckComboBox::TQCheckComboBox(QWidget* parent) : QComboBox(parent), FItems(new QStandardItemModel(this))
{
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setModel(FItems);
    connect(FItems, &QStandardItemModel::itemChanged, this, [this] { TextFromTicks(); });
}

void TQCheckComboBox::SetItems(const QStringList& items)
{
    const QSignalBlocker blocker(FItems);
    FItems->clear();
    for (const QString& text : items) {
        auto* item = new QStandardItem(text);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The state is set explicitly because views draw a check box only for items that have a
        // value for this role.
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        FItems->appendRow(item);
    }
}

QString TQCheckComboBox::Text() const { return lineEdit()->text(); }

void TQCheckComboBox::SetText(const QString& value)
{
    // Parts are compared exactly and untrimmed, so "A; B" ticks A but not B.
    const QStringList parts = value.split(u';');
    {
        // Otherwise each changed tick would call TextFromTicks and rewrite the line halfway
        // through.
        const QSignalBlocker blocker(FItems);
        for (int i = 0; i < FItems->rowCount(); ++i)
            FItems->item(i)->setCheckState(parts.contains(FItems->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
    // The text is kept as given, even parts that match no item: "C;X" ticks C and still reads
    // "C;X". The next tick rebuilds the line from the ticks alone, which drops X.
    lineEdit()->setText(value);
}

bool TQCheckComboBox::Checked(int index) const { return FItems->item(index)->checkState() == Qt::Checked; }

void TQCheckComboBox::SetChecked(int index, bool value)
{
    // Signals are not blocked here, so a changed tick also updates the line. The index must be an
    // existing row.
    FItems->item(index)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
}

void TQCheckComboBox::TextFromTicks()
{
    QStringList ticked;
    for (int i = 0; i < FItems->rowCount(); ++i)
        if (FItems->item(i)->checkState() == Qt::Checked)
            ticked << FItems->item(i)->text();
    // The order is that of the list, not that of ticking.
    lineEdit()->setText(ticked.join(u';'));
}

// ---- typed combo

void TQCheckComboBox::focusInEvent(QFocusEvent* event)
{
    // Its own drop-down closing is no entry.
    if (event->reason() != Qt::PopupFocusReason && OnEnter)
        OnEnter();
    QComboBox::focusInEvent(event);
}

// The check combo is a child of parent, not of this combo, so it can be shown while this one is
// hidden. That is also why the destructor deletes it.
TQComboBox::TQComboBox(QWidget* parent) : QComboBox(parent), fCheckCombo(new TQCheckComboBox(parent))
{
    setFrame(false);
    setEditable(true);
    fCheckCombo->hide();
    fCheckCombo->OnEnter = [this] { FillCheckCombo(); };
    // The ticks are the value: the next entry fills the check combo from them.
    connect(fCheckCombo->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FMultiselect)
            FTmpText = text;
    });
}

TQComboBox::~TQComboBox() { delete fCheckCombo.data(); }

void TQComboBox::SetStyle(TComboBoxStyle value)
{
    FStyle = value;
    // This style stays editable; Text() holds the typed value to the list instead.
    fOnlyFromList = value == csOwnerDrawFixed;
    setEditable(value != csDropDownList);
}

void TQComboBox::SetMultiselect(bool value)
{
    FMultiselect = value;
    fCheckCombo->setContextMenuPolicy(contextMenuPolicy());
    // Applies the remembered wish again, so the right one of the two boxes is shown for the new
    // mode.
    setVisible(FVisible);
}

void TQComboBox::setVisible(bool visible)
{
    // Kept apart from isVisible(), which is false for this box in multiselect mode even when the
    // control is meant to be shown.
    FVisible = visible;
    QComboBox::setVisible(visible && !FMultiselect);
    if (fCheckCombo != nullptr)
        fCheckCombo->setVisible(visible && FMultiselect);
}

void TQComboBox::SetMaxLength(int value) { FMaxLength = value; }

QString TQComboBox::RawText() const
{
    if (FMultiselect)
        return fCheckCombo->Text();
    return isEditable() ? lineEdit()->text() : currentText();
}

QString TQComboBox::Text()
{
    QString text = RawText();
    if (fOnlyFromList && !FMultiselect && !text.isEmpty()) {
        // The match ignores case: typing "abc" with "Abc" in the list gives "Abc". Text that is
        // not found goes back to what the box held when it got the focus. Reading the value can
        // therefore change the control.
        const int found = findText(text, Qt::MatchFixedString);
        text = found >= 0 ? itemText(found) : fLastText;
        SetText(text);
    }
    if (FMaxLength > 0 && CodePointCount(text) > FMaxLength) {
        QString message = QStringLiteral("Łączna długość wybranych wartości przekracza długość pola wartości (") +
                          QString::number(FMaxLength) + QStringLiteral(" znaków).") + QStringLiteral("\n\r");
        if (!FMultiselect)
            message += QStringLiteral("Zapisana wartosć zostanie obcięta do ") + QString::number(FMaxLength) +
                       QStringLiteral(" znaków. Proszę skrócić nazwy wartości.");
        // The shortened text is written back before the message appears, so the control already
        // holds the final value by then.
        text = Global::LeftCodePoints(text, FMaxLength);
        SetText(text);
        Inf(message, 100);
    }
    return text;
}

void TQComboBox::SetText(const QString& value)
{
    if (isEditable())
        lineEdit()->setText(value);
    else
        setCurrentIndex(findText(value));
    if (FMultiselect) {
        fCheckCombo->SetText(value);
        // Set directly as well, because textChanged is not emitted when the line already holds
        // this value.
        FTmpText = value;
    }
}

bool TQComboBox::DroppedDown() const
{
    const QComboBox* box = FMultiselect ? static_cast<const QComboBox*>(fCheckCombo) : this;
    return box->view() != nullptr && box->view()->isVisible();
}

void TQComboBox::SetDroppedDown(bool value)
{
    QComboBox* box = FMultiselect ? static_cast<QComboBox*>(fCheckCombo) : this;
    if (value)
        box->showPopup();
    else
        box->hidePopup();
}

bool TQComboBox::Focused() const { return FMultiselect ? fCheckCombo->hasFocus() : hasFocus(); }

void TQComboBox::SetFocus()
{
    if (FMultiselect) {
        fCheckCombo->setFocus();
    } else {
        setFocus();
    }
}

void TQComboBox::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left - 1, top - 2, width + 1, height);
    // The mask hides two pixels on each side. SetBounds(10, 20, 100, 24) asks for a box at 9, 18
    // sized 101 by 24, of which 97 by 20 pixels show, starting at 11, 20. The real size is read
    // back because size limits may have altered it.
    if (parentWidget() != nullptr)
        setMask(QRegion(2, 2, this->width() - 4, this->height() - 4));
    fCheckCombo->setGeometry(geometry());
}

void TQComboBox::FillCheckCombo()
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    // Filling clears all ticks, so the text must be applied after the items. Copying on each entry
    // picks up items changed since the last one.
    fCheckCombo->SetItems(items);
    fCheckCombo->SetText(FTmpText);
    fCheckCombo->SetMaxLength(FMaxLength);
}

void TQComboBox::focusInEvent(QFocusEvent* event)
{
    // Remembered for Text(), which returns to it when the typed text is not in the list.
    fLastText = RawText();
    QComboBox::focusInEvent(event);
}

namespace QComboHelper {

bool IsQCombo(const QWidget* AControl)
{
    // A null pointer or a plain QComboBox gives false.
    return qobject_cast<const TQComboBox*>(AControl) != nullptr ||
           qobject_cast<const TQCheckComboBox*>(AControl) != nullptr;
}

bool QComboDroppedDown(const QWidget* AControl)
{
    if (const auto* box = qobject_cast<const TQComboBox*>(AControl))
        return box->DroppedDown();
    if (const auto* check = qobject_cast<const TQCheckComboBox*>(AControl))
        return check->view()->isVisible();
    return false;
}

void SetQComboDroppedDown(QWidget* AControl, bool AValue)
{
    // Goes through SetDroppedDown, which opens the check combo's list in multiselect mode. Other
    // widgets and null are ignored.
    if (auto* box = qobject_cast<TQComboBox*>(AControl))
        box->SetDroppedDown(AValue);
    else if (auto* check = qobject_cast<TQCheckComboBox*>(AControl)) {
        if (AValue)
            check->showPopup();
        else
            check->hidePopup();
    }
}

} // namespace QComboHelper
