/*
 * Builds one widget that holds the actions, menus, button and painted images of the alert
 * interface. NewAction ties each action to a method of the global AlertEngine, so a menu click and
 * a key matched by IsShortCut end in the same call. The constructor paints the images and adds
 * them to lists in an order that the name functions repeat, so a position in a list and a position
 * in its names have to stay in step. AlertController makes the shared instance on first call and
 * registers its removal for the application's shutdown.
 */
#include "shell/alerts/oAlertController.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/images/vhPngImageList.h"
#include "shell/alerts/uAlerts.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QCoreApplication>
#include <QToolButton>
#include <algorithm>

namespace {

// Takes a pointer to a TAlerts method and calls it on AlertEngine at each trigger, so the action
// itself keeps no alert. With forgetPopUped set, the popped-up alert is cleared after the method
// has run, which leaves it in place while the method works.
QAction* NewAction(QWidget* owner, const char* name, const QString& caption, const QKeySequence& key,
                   void (TAlerts::*run)(), bool forgetPopUped)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // Qt fires such a shortcut while the focus is in the owner or its children. IsShortCut
    // compares keys itself and does not depend on the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, owner, [run, forgetPopUped] {
        (AlertEngine.*run)();
        if (forgetPopUped)
            AlertEngine.ClearPopUpedAlert();
    });
    return action;
}

// A bell drawn in one colour: the glyphs of the button.
QPixmap Bell(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse,
    // from y 2 to 9. The rectangle carries the body down to 12 and the small circle below it is
    // the clapper.
    painter.drawChord(QRectF(3, 2, 10, 14), 0, 180 * 16);
    painter.drawRect(QRectF(3, 8, 10, 4));
    painter.drawEllipse(QRectF(6.5, 12, 3, 3));
    return pixmap;
}

// An alert icon: a disc in a colour of its own with the name's first letter.
QPixmap AlertIcon(int index, const QString& name, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Spreads the hues evenly over the 21 names: index 7 gives 120 and the last, 20, gives 342. A
    // longer name list needs a larger divisor, since index 21 would give 360, outside Qt's hue
    // range of 0 to 359.
    painter.setBrush(QColor::fromHsv(index * 360 / 21, 170, 200));
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font(QStringLiteral("Arial"));
    // Two thirds in whole pixels: 16 for the 24-pixel icon and 10 for the 16-pixel one.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name.left(1).toUpper());
    return pixmap;
}

QPixmap Blank24()
{
    QPixmap pixmap(24, 24);
    // A new pixmap has undefined content, so it must be cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Ticks for checking all ("check") or unchecking all (a crossed tick).
QPixmap Ticks(bool check)
{
    QPixmap pixmap = Blank24();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 110, 200), 2.5));
    painter.drawPolyline(QPolygonF({QPointF(3, 10), QPointF(7, 14), QPointF(14, 5)}));
    painter.drawPolyline(QPolygonF({QPointF(9, 17), QPointF(13, 21), QPointF(21, 10)}));
    // The red stroke is painted after both ticks so that it lies across them.
    if (!check) {
        painter.setPen(QPen(QColor(200, 40, 40), 2.5));
        painter.drawLine(QPointF(4, 20), QPointF(20, 4));
    }
    return pixmap;
}

QPixmap Window24()
{
    QPixmap pixmap = Blank24();
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(88, 88, 88), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3, 4, 18, 16));
    // Painted over the top of the white frame, as the window's title bar.
    painter.fillRect(QRectF(3, 4, 18, 4), QColor(30, 110, 200));
    return pixmap;
}

// The toolbar's bell with the number of unread alerts, or "!" for ten or more.
QPixmap Reminder(const QString& mark)
{
    QPixmap pixmap = Blank24();
    QPainter painter(&pixmap);
    // The 16-pixel bell is stretched to 20 and set low on the left; the badge painted afterwards
    // covers its upper right part.
    painter.drawPixmap(QRect(0, 2, 20, 20), Bell(QColor(88, 88, 88)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 40, 40));
    // The badge starts at x 11 and is 13 wide, so it ends exactly at the right edge of the
    // 24-pixel image.
    painter.drawEllipse(QRectF(11, 0, 13, 13));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(11, 0, 13, 13), Qt::AlignCenter, mark);
    return pixmap;
}

// The "..." button is square: 24 pixels, or its text's line and width with a 2-pixel edge on each side where
// the font draws them larger.
int EllipsisSide(const QToolButton& button)
{
    const QFontMetrics metrics(button.font());
    return std::max({24, metrics.horizontalAdvance(button.text()) + 4, metrics.height() + 4});
}

const QStringList& AlertsButtonsNames()
{
    // Same order as the constructor fills IL_AlertsButtons; WindowImageIndex, 2, has to keep
    // pointing at "window_24".
    static const QStringList names = {QStringLiteral("check_blue_all_24"), QStringLiteral("uncheck_blue_all_24"),
                                      QStringLiteral("window_24")};
    return names;
}

const QStringList& FakeImagesNames()
{
    // Built once, on the first call. The names, "Warrning" included, must be spelled as in
    // ToolbarImageName, and their order is that of IL_FakeImagesToRepos: positions 0 to 8 are the
    // numbers 1 to 9, position 9 is the mark for more.
    static const QStringList names = [] {
        QStringList list;
        for (int n = 1; n <= 9; ++n)
            list << QStringLiteral("Appointment Reminders %1").arg(n);
        list << QStringLiteral("Appointment Reminders Warrning");
        return list;
    }();
    return names;
}

QStringList Suffixed(const QStringList& names, const QString& suffix)
{
    QStringList result;
    for (const QString& name : names)
        result << name + suffix;
    return result;
}

} // namespace

// Actions, menus, button and image lists are all children of the controller, so deleting it frees
// them.
TfAlertController::TfAlertController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fAlertController"));
    // The four actions of the single-alert menu pass true and so forget the popped-up alert after
    // running; the others pass false.
    A_Show = NewAction(this, "A_Show", QStringLiteral("Pokaż"), QKeySequence(Qt::Key_F2), &TAlerts::ActionShow, true);
    A_Goto = NewAction(this, "A_Goto", QStringLiteral("Idź do"), QKeySequence(Qt::Key_F12), &TAlerts::ActionGoto, true);
    A_SetUnread = NewAction(this, "A_SetUnread", QStringLiteral("Oznacz jako nieprzeczytaną"), QKeySequence(),
                            &TAlerts::ActionSetUnread, true);
    A_Archive = NewAction(this, "A_Archive", QStringLiteral("Archiwizuj"), QKeySequence(), &TAlerts::ActionArchive, true);
    A_CheckAll = NewAction(this, "A_CheckAll", QStringLiteral("Zaznacz wszystkie"),
                           QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TAlerts::ActionCheckAll, false);
    A_UncheckAll = NewAction(this, "A_UncheckAll", QStringLiteral("Odznacz wszystkie"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), &TAlerts::ActionUncheckAll, false);
    A_CheckedSetRead = NewAction(this, "A_CheckedSetRead", QStringLiteral("Oznacz jako przeczytane"),
                                 QKeySequence(Qt::CTRL | Qt::Key_P), &TAlerts::ActionSetReadChecked, false);
    A_CheckedSetUnread = NewAction(this, "A_CheckedSetUnread", QStringLiteral("Oznacz jako nieprzeczytane"),
                                   QKeySequence(Qt::CTRL | Qt::Key_N), &TAlerts::ActionSetUnreadChecked, false);
    A_CheckedArchive = NewAction(this, "A_CheckedArchive", QStringLiteral("Archiwizuj zaznaczone"),
                                 QKeySequence(Qt::CTRL | Qt::Key_A), &TAlerts::ActionArchiveChecked, false);
    A_ArchiveAll = NewAction(this, "A_ArchiveAll", QStringLiteral("Archiwizuj wszystkie"), QKeySequence(),
                             &TAlerts::ActionArchiveAll, false);
    // Placed in neither menu, so it is reached through Actions and thereby by its key in
    // IsShortCut.
    A_AlertCheck = NewAction(this, "A_AlertCheck", QStringLiteral("A_AlertCheck"), QKeySequence(Qt::Key_Insert),
                             &TAlerts::ActionActiveAlertCheck, false);

    PM_Alert = new QMenu(this);
    PM_Alert->addActions({A_Show, A_Goto, A_SetUnread, A_Archive});
    PM_Alerts = new QMenu(this);
    PM_Alerts->addActions({A_CheckAll, A_UncheckAll});
    PM_Alerts->addSeparator();
    PM_Alerts->addActions({A_CheckedSetRead, A_CheckedSetUnread, A_CheckedArchive});
    PM_Alerts->addSeparator();
    PM_Alerts->addAction(A_ArchiveAll);

    SB_Elipsis = new TvhSpeedButton(this);
    SB_Elipsis->setObjectName(QStringLiteral("SB_Elipsis"));
    SB_Elipsis->SetFlat(true);
    SB_Elipsis->setText(QStringLiteral("..."));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    SB_Elipsis->setFont(font);
    // Text and font have to be set before this line, because EllipsisSide measures the button with
    // both.
    SB_Elipsis->setFixedSize(EllipsisSide(*SB_Elipsis), EllipsisSide(*SB_Elipsis));
    SB_Elipsis->setToolTip(QStringLiteral("Dodatkowe operacje"));
    connect(SB_Elipsis, &QToolButton::clicked, this, [this] { PM_Alerts->popup(QCursor::pos()); });

    GlyphNonAlert = Bell(QColor(88, 88, 88));
    GlyphAlert = Bell(QColor(230, 120, 0));

    // Both lists are filled in one loop, so an index means the same icon in either size.
    IL_Alert = new TvhPngImageList(this);
    IL_Alert16 = new TvhPngImageList(this);
    for (int i = 0; i < AlertIconNames().size(); ++i) {
        IL_Alert->Add(AlertIcon(i, AlertIconNames().at(i), 24));
        IL_Alert16->Add(AlertIcon(i, AlertIconNames().at(i), 16));
    }
    IL_AlertsButtons = new TvhPngImageList(this);
    IL_AlertsButtons->Add(Ticks(true));
    IL_AlertsButtons->Add(Ticks(false));
    IL_AlertsButtons->Add(Window24());
    IL_FakeImagesToRepos = new TvhPngImageList(this);
    for (int n = 1; n <= 9; ++n)
        IL_FakeImagesToRepos->Add(Reminder(QString::number(n)));
    IL_FakeImagesToRepos->Add(Reminder(QStringLiteral("!")));
}

QPixmap TfAlertController::GetPng(const TvhPngImageList* aImageList, int aIndex)
{
    // A missing list yields a null pixmap; the index goes on to the list unchanged.
    return aImageList ? aImageList->Image(aIndex) : QPixmap();
}

QStringList TfAlertController::ItemNames(const TvhPngImageList* aImageList) const
{
    // Lists are told apart by their address, so one that is not among the controller's four gives
    // no names. The two icon lists share their base names: "info" becomes "info_24" or "info_16".
    if (aImageList == IL_Alert)
        return Suffixed(AlertIconNames(), QStringLiteral("_24"));
    if (aImageList == IL_Alert16)
        return Suffixed(AlertIconNames(), QStringLiteral("_16"));
    if (aImageList == IL_AlertsButtons)
        return AlertsButtonsNames();
    if (aImageList == IL_FakeImagesToRepos)
        return FakeImagesNames();
    return {};
}

QList<QAction*> TfAlertController::Actions() const
{
    // IsShortCut walks this order and stops at the first match, so of two actions with an equal
    // key the earlier one would run.
    return {A_Show,           A_Goto,           A_SetUnread,  A_Archive,   A_CheckAll, A_UncheckAll, A_CheckedSetRead,
            A_CheckedSetUnread, A_CheckedArchive, A_ArchiveAll, A_AlertCheck};
}

const QStringList& TfAlertController::AlertIconNames()
{
    // An icon is addressed by its position here, so inserting or reordering names changes the
    // picture that an existing number shows. The hue step in AlertIcon counts on 21 entries.
    static const QStringList names = {
        QStringLiteral("info"),       QStringLiteral("warehouse_named"), QStringLiteral("crm"),
        QStringLiteral("book_purple"), QStringLiteral("money_bag"),      QStringLiteral("staff"),
        QStringLiteral("assets"),     QStringLiteral("equipment"),       QStringLiteral("worker_document"),
        QStringLiteral("operator2_drill"), QStringLiteral("reports_rb"), QStringLiteral("industry"),
        QStringLiteral("cashier3"),   QStringLiteral("logistic1"),       QStringLiteral("check_mark"),
        QStringLiteral("document_empty_pos_question"), QStringLiteral("hijack"), QStringLiteral("invoice_red"),
        QStringLiteral("offer2"),     QStringLiteral("table"),           QStringLiteral("user")};
    return names;
}

QString TfAlertController::ToolbarImageName(int aUnreadCount)
{
    // Zero and below give the plain image, 1 to 9 the numbered ones, and 10 upwards the single
    // mark.
    if (aUnreadCount <= 0)
        return QStringLiteral("alert_24");
    if (aUnreadCount < 10)
        return QStringLiteral("Appointment Reminders %1").arg(aUnreadCount);
    return QStringLiteral("Appointment Reminders Warrning");
}

bool TfAlertController::IsShortCut(const QKeySequence& aKey)
{
    // Happens even when no action matches the key afterwards.
    AlertEngine.ClearPopUpedAlert();
    // Actions without a shortcut are passed over, so an empty key matches nothing. A disabled
    // action does not use up its key: the loop goes on, and false tells the caller that the key is
    // still free.
    for (QAction* action : Actions())
        if (!action->shortcut().isEmpty() && action->shortcut() == aKey && action->isEnabled()) {
            action->trigger();
            return true;
        }
    return false;
}

namespace {

TfAlertController* TheController = nullptr;

// Widgets must go before the application object does.
void FreeController()
{
    delete TheController;
    // Cleared so that no pointer to the deleted controller remains.
    TheController = nullptr;
}

} // namespace

TfAlertController& AlertController()
{
    if (!TheController) {
        // Made without a parent, so no other widget deletes it and the post routine has to. Being
        // a widget, it needs an application object and the GUI thread; the routine is registered
        // once per instance made.
        TheController = new TfAlertController();
        qAddPostRoutine(FreeController);
    }
    return *TheController;
}
