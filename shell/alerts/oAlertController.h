#pragma once

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class TvhPngImageList;
class TvhSpeedButton;

// The invisible form that holds the actions, menus and glyphs of the alert interface.
class TfAlertController : public QWidget {
    Q_OBJECT
public:
    explicit TfAlertController(QWidget* parent = nullptr);

    QAction* A_Show;
    QAction* A_Goto;
    QAction* A_SetUnread;
    QAction* A_Archive;
    QAction* A_CheckAll;
    QAction* A_UncheckAll;
    QAction* A_CheckedSetRead;
    QAction* A_CheckedSetUnread;
    QAction* A_CheckedArchive;
    QAction* A_ArchiveAll;
    QAction* A_AlertCheck;
    // The menu of one alert and the menu of all alerts.
    QMenu* PM_Alert;
    QMenu* PM_Alerts;
    TvhSpeedButton* SB_Elipsis;
    QPixmap GlyphNonAlert;
    QPixmap GlyphAlert;
    // The alert icons in 24 and 16 pixels, the action strip's images and the images named like the toolbar
    // images of the alerts action; item names in ItemNames.
    TvhPngImageList* IL_Alert;
    TvhPngImageList* IL_Alert16;
    TvhPngImageList* IL_AlertsButtons;
    TvhPngImageList* IL_FakeImagesToRepos;
    // The action strip's image of each action button.
    static constexpr int WindowImageIndex = 2;

    // The PNG of one item, null outside the list.
    static QPixmap GetPng(const TvhPngImageList* aImageList, int aIndex);
    // The item names of one of the controller's image lists, in item order.
    QStringList ItemNames(const TvhPngImageList* aImageList) const;

    // The actions of the controller in their order.
    QList<QAction*> Actions() const;
    // The names of the 21 alert icons, addressed by the definition's icon number.
    static const QStringList& AlertIconNames();
    // The toolbar image of the alerts action for a number of unread alerts.
    static QString ToolbarImageName(int aUnreadCount);
    // Forgets the popped-up alert before a shortcut is matched; true when a shortcut ran an action.
    bool IsShortCut(const QKeySequence& aKey);
};

// The program's controller, made on first use.
TfAlertController& AlertController();
