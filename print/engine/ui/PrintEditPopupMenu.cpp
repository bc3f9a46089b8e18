/*
 * Builds a context menu with three fixed items and routes a chosen item to the edit set by
 * SetCurrIPrintEdit. The owner sets that edit and the read-only state first, then calls the
 * SetVisible methods, which work out whether an item is enabled.
 */
#include "print/engine/ui/PrintEditPopupMenu.h"

#include "print/engine/PrintContracts.h"

#include <QAction>
#include <QKeySequence>

TPrintEditPopupMenu::TPrintEditPopupMenu(QWidget* aOwner) : QMenu(aOwner)
{
    fWymusAction = AddItem(QStringLiteral("Wymuś"), QKeySequence(Qt::CTRL | Qt::Key_W), pepcWymus);
    fEditAction = AddItem(QStringLiteral("Edytuj wzór"), QKeySequence(Qt::CTRL | Qt::Key_E), pepcWzor);
    fCustomAction = AddItem(QStringLiteral("Custom action"), QKeySequence(Qt::CTRL | Qt::Key_1), pepcCustom);
}

QAction* TPrintEditPopupMenu::AddItem(const QString& caption, const QKeySequence& shortcut,
                                      TPrintEditPopupClickType tag)
{
    QAction* action = addAction(caption);
    action->setToolTip(caption);
    action->setShortcut(shortcut);
    action->setData(int(tag));
    // The edit is looked up when the item fires, so one menu can serve many edits in turn; with
    // none set the click does nothing.
    connect(action, &QAction::triggered, this, [this, tag] {
        if (fCurrIPrintEdit)
            fCurrIPrintEdit->OnPopupMenuClick(tag);
    });
    return action;
}

void TPrintEditPopupMenu::SetVisibleWymus(bool aVisible)
{
    fWymusAction->setVisible(aVisible);
    fWymusAction->setEnabled(aVisible && !fReadOnly);
}

void TPrintEditPopupMenu::SetVisibleEditWzor(bool aVisible)
{
    fEditAction->setVisible(aVisible);
    fEditAction->setEnabled(aVisible && !fReadOnly);
}

void TPrintEditPopupMenu::SetVisibleCustom(bool aVisible)
{
    fCustomAction->setVisible(aVisible);
    // A read-only edit still allows this item when fIfReadOnlyCustomActionEnabled is set, unlike
    // the other two, so set that flag before this call.
    fCustomAction->setEnabled(aVisible && (!fReadOnly || fIfReadOnlyCustomActionEnabled));
}

void TPrintEditPopupMenu::SetWymusCaption(bool aWymuszono)
{
    fWymusAction->setText(aWymuszono ? QStringLiteral("Anuluj wymuszenie") : QStringLiteral("Wymuś"));
}

void TPrintEditPopupMenu::SetCustomCaption(const QString& aCaption) { fCustomAction->setText(aCaption); }
