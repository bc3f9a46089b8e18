/*
 * Keeps a set of list windows of one kind and mirrors it in two menus, the submenu of the
 * command's item and a popup. Position i in the window list is position i in both menus, which end
 * with a separator and "[Nowe okno]"; the notification methods rely on that match. With no windows
 * the item is a plain command that triggers its action; the first window turns it into a submenu,
 * and the end of the last one turns it back.
 */
#include "windows/menus/MdiSeriesFormControl.h"

#include "foundation/messages/komunikaty.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/forms/OknaHooks.h"

#include <QCursor>
#include <QMenu>

std::function<bool()> TMdiSeriesFormControl::DockLayoutLoading;

TWndMenuItem::TWndMenuItem(QObject* AOwner, TfRE_formaBazyProsta* AForma) : QAction(AOwner), FForma(AForma)
{
    setText(AForma->windowTitle());
    setCheckable(true);
    // The check marks the active window of the series; a click does not change it, the activation does.
    connect(this, &QAction::triggered, this, [this](bool AChecked) {
        // Qt has already toggled the item when the signal arrives, so the toggle is undone here.
        setChecked(!AChecked);
        FForma->ShowMdiWindow();
    });
}

TMdiSeriesFormControl::TMdiSeriesFormControl(QAction* AMenuItem, QAction* AAction, int AMaxWindow)
    : FMenuItem(AMenuItem), FAction(AAction), FPopupMenu(std::make_unique<QMenu>()),
      FItemMenu(std::make_unique<QMenu>()), FMaxWindow(AMaxWindow <= 0 ? DefaultMaxWindow : AMaxWindow)
{
    ConnectMenuItem();
}

TMdiSeriesFormControl::~TMdiSeriesFormControl()
{
    // A window may outlive the series; without this it would go on reporting to a freed object.
    for (TfRE_formaBazyProsta* window : FWindowList)
        window->FWndControlObject = nullptr;
    if (FMenuItem->menu() == FItemMenu.get())
        FMenuItem->setMenu(nullptr);
    // The click's lambda holds this, and its context FAction is not freed with the series.
    QObject::disconnect(FMenuItemClick);
    ClearMenus();
}

void TMdiSeriesFormControl::ConnectMenuItem()
{
    FMenuItem->setShortcut(FAction->shortcut());
    FMenuItemClick = QObject::connect(FMenuItem, &QAction::triggered, FAction, [this] { FAction->trigger(); });
}

void TMdiSeriesFormControl::Run()
{
    if (FWindowList.isEmpty() || (Okna::DockingOn() && DockLayoutLoading && DockLayoutLoading()))
        OpenWindow();
    else
        FPopupMenu->popup(QCursor::pos());
}

void TMdiSeriesFormControl::OpenWindow()
{
    // With a limit of 6, the seventh request ends here with the message.
    if (FWindowList.size() >= FMaxWindow) {
        Inf(QStringLiteral("Maksymalnie można otworzyć \"%1\" okien.").arg(FMaxWindow), 100);
        return;
    }
    TfRE_formaBazyProsta* window = UtworzOkno();
    QObject* owner = FMenuItem->parent();
    auto* item = new TWndMenuItem(owner, window);
    auto* popupItem = new TWndMenuItem(owner, window);
    if (!FWindowList.isEmpty()) {
        const QList<QAction*> items = FItemMenu->actions();
        // The last two actions are the separator and the new-window command: with two windows the
        // menu has 4 actions, so the item goes in before index 2, the separator.
        FItemMenu->insertAction(items.at(items.size() - 2), item);
        const QList<QAction*> popupItems = FPopupMenu->actions();
        FPopupMenu->insertAction(popupItems.at(popupItems.size() - 2), popupItem);
    } else {
        FItemMenu->addAction(item);
        FPopupMenu->addAction(popupItem);
        // The item now only opens its submenu, so its shortcut and click are withdrawn until
        // ConnectMenuItem restores them.
        FMenuItem->setShortcut(QKeySequence());
        QObject::disconnect(FMenuItemClick);
        FMenuItem->setMenu(FItemMenu.get());
        for (QMenu* menu : {FItemMenu.get(), FPopupMenu.get()}) {
            menu->addSeparator();
            QAction* nowe = menu->addAction(QStringLiteral("[Nowe okno]"));
            nowe->setObjectName(FAction->objectName() + QStringLiteral("_NoweOkno"));
            nowe->setIcon(FAction->icon());
            QObject::connect(nowe, &QAction::triggered, nowe, [this] { OpenWindow(); });
        }
    }
    // The window is listed and given its control object before it is shown, so an activation
    // reported during the showing finds its index.
    FWindowList.append(window);
    window->SetActionFromMenu(FAction);
    window->FWndControlObject = this;
    window->ShowMdiWindow();
}

qsizetype TMdiSeriesFormControl::IndexOf(const QWidget* AWindow) const
{
    for (qsizetype i = 0; i < FWindowList.size(); ++i)
        if (static_cast<const QWidget*>(FWindowList.at(i)) == AWindow)
            return i;
    return -1;
}

void TMdiSeriesFormControl::ClearMenus()
{
    for (QMenu* menu : {FItemMenu.get(), FPopupMenu.get()}) {
        const QList<QAction*> items = menu->actions();
        for (QAction* item : items) {
            // The window items belong to the command item's parent, not to the menu, so removing
            // them alone would not free them.
            menu->removeAction(item);
            delete item;
        }
    }
}

void TMdiSeriesFormControl::WndNotifyDestroy(QWidget* AWindow)
{
    const qsizetype index = IndexOf(AWindow);
    if (index < 0)
        return;
    FWindowList.removeAt(index);
    for (QMenu* menu : {FItemMenu.get(), FPopupMenu.get()}) {
        QAction* item = menu->actions().at(index);
        menu->removeAction(item);
        delete item;
    }
    // Just the separator and the new-window command are left in the menus at this point.
    if (FWindowList.isEmpty()) {
        ClearMenus();
        FMenuItem->setMenu(nullptr);
        ConnectMenuItem();
    }
}

void TMdiSeriesFormControl::WndNotifyCaptionChanged(QWidget* AWindow)
{
    const qsizetype index = IndexOf(AWindow);
    if (index < 0)
        return;
    for (QMenu* menu : {FItemMenu.get(), FPopupMenu.get()})
        menu->actions().at(index)->setText(AWindow->windowTitle());
}

void TMdiSeriesFormControl::WndNotifyActivate(QWidget* AWindow)
{
    const qsizetype index = IndexOf(AWindow);
    const QList<QAction*> items = FItemMenu->actions();
    // A window outside the series has index -1, which clears all the marks.
    for (qsizetype i = 0; i < FWindowList.size(); ++i)
        items.at(i)->setChecked(i == index);
}

void TMdiSeriesFormControl::ZmianaTytulu(QWidget* AWindow, const QString&) { WndNotifyCaptionChanged(AWindow); }

void TMdiSeriesFormControl::Zniszczenie(QWidget* AWindow) { WndNotifyDestroy(AWindow); }

void TMdiSeriesFormControl::Aktywacja(QWidget* AWindow) { WndNotifyActivate(AWindow); }
