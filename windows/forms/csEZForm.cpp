#include "windows/forms/csEZForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TcsEZFormOptions& GetcsEZFormOptions()
{
    static TcsEZFormOptions options;
    return options;
}

TcsEZForm::TcsEZForm(QWidget* AOwner) : TXPForm(AOwner)
{
    // The form previews every key pressed in its controls.
    qApp->installEventFilter(this);
}

TcsEZForm::~TcsEZForm() { qApp->removeEventFilter(this); }

bool TcsEZForm::MemoKeepsEnter(QWidget* Ctrl) const
{
    QString text;
    int caret = 0;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Ctrl)) {
        if (memo->isReadOnly())
            return false;
        text = memo->toPlainText();
        caret = memo->textCursor().position();
    } else if (auto* rich = qobject_cast<QTextEdit*>(Ctrl)) {
        if (rich->isReadOnly())
            return false;
        text = rich->toPlainText();
        caret = rich->textCursor().position();
    } else {
        return false;
    }
    if (FNotSelectNextFromMemo)
        return true;
    // Enter on an empty last line (or in a blank text) leaves the memo; anywhere else it starts a new line.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return false;
    const bool afterBreak = caret >= 1 && text.at(caret - 1) == u'\n';
    return !(afterBreak && caret >= end);
}

bool TcsEZForm::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    if (!GetcsEZFormOptions().Enabled() || (FNavigationKeys & (1u << KeyType)) == 0 || NotEnabledNextFocus)
        return false;
    switch (KeyType) {
    case nkCtrlTab:
        return true;
    case nkUpDnArrows:
        return qobject_cast<QLineEdit*>(Ctrl) != nullptr;
    case nkEnter:
        if (MemoKeepsEnter(Ctrl))
            return false;
        return EnterStepOnGrid || qobject_cast<QAbstractItemView*>(Ctrl) == nullptr;
    }
    return false;
}

bool TcsEZForm::EZKeyDown(QKeyEvent* event)
{
    QWidget* active = focusWidget();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // The key itself goes on to the control.
        if (!ctrl && CanIntercept(nkUpDnArrows, active))
            focusNextPrevChild(event->key() == Qt::Key_Down);
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl && CanIntercept(nkCtrlTab, active)) {
            focusNextPrevChild(!shift && event->key() == Qt::Key_Tab);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl && CanIntercept(nkEnter, active)) {
            if (isVisible() && isEnabled())
                focusNextPrevChild(!shift);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(focusWidget()); memo && !memo->textCursor().hasSelection())
                memo->moveCursor(QTextCursor::End);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TcsEZForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watched == QApplication::focusWidget() && static_cast<QWidget*>(watched)->window() == this)
        return EZKeyDown(static_cast<QKeyEvent*>(event));
    return TXPForm::eventFilter(watched, event);
}

TformEdycjaPodstawa::TformEdycjaPodstawa(QWidget* AOwner) : TcsEZForm(AOwner) {}

void TformEdycjaPodstawa::FormActivate() {}

bool TformEdycjaPodstawa::event(QEvent* event)
{
    const bool result = TcsEZForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}
