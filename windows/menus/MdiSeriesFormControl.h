#pragma once

#include "windows/browse/BrowseHooks.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
class TfRE_formaBazyProsta;

// A menu item standing for one window of a series: choosing it shows that window.
class TWndMenuItem : public QAction {
    Q_OBJECT
public:
    TWndMenuItem(QObject* AOwner, TfRE_formaBazyProsta* AForma);
    TfRE_formaBazyProsta* FForma;
};

// One menu command opening several list windows of one kind, up to a limit, listing them in the command's
// menu item and in a popup menu. A descendant makes the windows of its kind.
class TMdiSeriesFormControl : public IWndControlObject {
public:
    static constexpr int DefaultMaxWindow = 6;

    // AMenuItem is the command's item in the main menu, AAction its action; AMaxWindow of 0 or less means 6.
    TMdiSeriesFormControl(QAction* AMenuItem, QAction* AAction, int AMaxWindow);
    ~TMdiSeriesFormControl() override;
    TMdiSeriesFormControl(const TMdiSeriesFormControl&) = delete;
    TMdiSeriesFormControl& operator=(const TMdiSeriesFormControl&) = delete;

    // The command: the first window, or the popup of the open ones at the mouse cursor.
    void Run();
    void WndNotifyDestroy(QWidget* AWindow);
    void WndNotifyCaptionChanged(QWidget* AWindow);
    void WndNotifyActivate(QWidget* AWindow);

    int WndCount() const { return int(FWindowList.size()); }
    int MaxWindow() const { return FMaxWindow; }
    QMenu* PopupMenu() const { return FPopupMenu.get(); }
    // The sub-items of the command's item while the series has windows.
    QMenu* MenuItemMenu() const { return FItemMenu.get(); }

    // Whether the main window's dock manager is loading its layout; filled by the shell.
    static std::function<bool()> DockLayoutLoading;

    void ZmianaTytulu(QWidget* AWindow, const QString& ATytul) override;
    void Zniszczenie(QWidget* AWindow) override;
    void Aktywacja(QWidget* AWindow) override;

protected:
    // Makes a new window of the series, set up and not yet shown.
    virtual TfRE_formaBazyProsta* UtworzOkno() = 0;

private:
    void OpenWindow();
    void ClearMenus();
    qsizetype IndexOf(const QWidget* AWindow) const;
    void ConnectMenuItem();

    QAction* FMenuItem;
    QAction* FAction;
    std::unique_ptr<QMenu> FPopupMenu;
    std::unique_ptr<QMenu> FItemMenu;
    int FMaxWindow;
    QList<TfRE_formaBazyProsta*> FWindowList;
    QMetaObject::Connection FMenuItemClick;
};
