/*
 * Draws and runs a strip whose first field stands for the active window set and whose tabs stand
 * for single windows, each kept in its own panel laid over the main dock panel. fClients,
 * fPngImages and fPanels are parallel, so one index names the same tab in them; fGroups and
 * fGroupItems are paired likewise. Selecting a tab goes through SetTabIndex to ShowDockClient.
 * Switching sets goes through SetGroupIndex, which stores the old set, closes its windows and then
 * loads the new one. Naming, deleting and errors are referred to the callbacks.
 */
#include "shell/docking/vhDockTabSet.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "shell/desktop/VclUtils.h"
#include "shell/docking/uDWMStyles.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockTree.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/docking/vhDragObjects.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int ImageSize = 24;

// An item without a caption is a separator.
struct TMenuItem {
    const char* Name;
    const char* Caption;
};

// The names become object names, by which MenuItem finds the actions; a name changed here must
// also change in the constructor, CloseCommand and PreparePopup. The order is the menu's order,
// and the entries for the sets are later inserted in front of vhSep_Group.
const TMenuItem MenuItems[] = {
    {"MI_Close", "Zamknij okno"},
    {"MI_CloseOther", "Zamknij pozostałe okna"},
    {"MI_CloseLeft", "Zamknij okna na lewo"},
    {"MI_CloseRight", "Zamknij okna na prawo"},
    {"vhSep_Window", nullptr},
    {"vhSep_Group", nullptr},
    {"MI_New", "Nowy zestaw"},
    {"MI_Save", "Zapisz aktywny zestaw"},
    {"MI_SaveNew", "Zapisz jako nowy zestaw"},
    {"MI_Edit", "Zmień nazwę aktywnego zestawu"},
    {"MI_Delete", "Usuń aktywny zestaw"},
    {"vhSep_Edit", nullptr},
    {"MI_EditGroups", "Edycja zestawów"},
};

QWidget* MainWindowOrNull()
{
    return vhDockingUtils::MainWindow();
}

// Locks the main window's updates for the scope.
auto UpdatesLock()
{
    // Updates that are already off are left to whoever turned them off: the pointer is cleared and
    // the end of this scope does nothing, so nested locks do not switch painting on too early. The
    // caller must keep the returned object in a variable, since its destruction ends the lock. The
    // QPointer covers a main window destroyed meanwhile.
    QPointer<QWidget> main = MainWindowOrNull();
    if (main != nullptr && main->updatesEnabled())
        main->setUpdatesEnabled(false);
    else
        main = nullptr;
    return TFinally([main] {
        if (main != nullptr)
            main->setUpdatesEnabled(true);
    });
}

} // namespace

// Takes the window over as a child, below its caption, and stays hidden until ShowDockClient
// selects it.
TvhTabDockPanel::TvhTabDockPanel(QWidget* aForm, QWidget* aParent) : QWidget(aParent), fForm(aForm)
{
    setObjectName(QStringLiteral("TvhTabDockPanel"));
    // It lies over the dock panel's set: parts of the window that leave their background unpainted must not let
    // the set's windows show through.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's caption above it, its pin up: pinning moves the window into the dock panel's set.
    TVhCaptionPanel* caption = TvhDockManager::vhCaptionPanel(aForm);
    // A caption the window already has is reused, so it does not end up with two.
    if (caption == nullptr)
        caption = new TVhCaptionPanel(aForm);
    caption->setParent(this);
    caption->setFixedHeight(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) - 1);
    caption->PineButton()->SetDockCaptionPinButton(TDockCaptionPinButton::dcpbUp);
    caption->PineButton()->setVisible(TDockingUtils::FormDockable(aForm));
    layout->addWidget(caption);
    // Reparenting a widget hides it, so the caption, and below it the window, must be shown again.
    // They appear on screen only once this panel is shown.
    caption->show();
    // The plain widget flag removes the window's own frame, so that it sits inside the layout
    // instead of floating as a top-level window.
    aForm->setParent(this, Qt::Widget);
    layout->addWidget(aForm);
    setMinimumSize(aForm->minimumSize());
    setMaximumSize(aForm->maximumSize());
    aForm->show();
    hide();
    // The dock panel's moves and resizes are watched so that Cover can follow them.
    if (QWidget* panel = vhDockingUtils::GetMainDockPanel())
        panel->installEventFilter(this);
}

void TvhTabDockPanel::Cover()
{
    // A geometry is relative to the parent, so it can be copied only when both panels have the
    // same parent; otherwise the panel just comes to the front where it is.
    if (QWidget* panel = vhDockingUtils::GetMainDockPanel(); panel != nullptr && panel->parentWidget() == parentWidget())
        setGeometry(panel->geometry());
    raise();
}

bool TvhTabDockPanel::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A hidden panel is not kept in step, which is why ShowDockClient calls Cover before showing
    // one. The event is passed on, so the dock panel still handles it itself.
    if ((aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::Move) && !isHidden()
        && aWatched == vhDockingUtils::GetMainDockPanel())
        Cover();
    return QWidget::eventFilter(aWatched, aEvent);
}

TvhDockTabSet::TvhDockTabSet(QWidget* aOwner) : QWidget(aOwner), fPopUp(new QMenu(this))
{
    setObjectName(QStringLiteral("vhDockTabSet"));
    DockSite::SetDockSite(this, true);
    setMouseTracking(true);
    fDragTimer.setInterval(250);
    connect(&fDragTimer, &QTimer::timeout, this, &TvhDockTabSet::DragTimerTimer);
    // The actions must exist before the connections below, because MenuItem looks them up among
    // the menu's children.
    for (const TMenuItem& item : MenuItems) {
        // A separator keeps no text: the style would draw it beside the line.
        auto* action = new QAction(QString::fromUtf8(item.Caption), fPopUp);
        action->setObjectName(QLatin1String(item.Name));
        // The fixed commands carry -1, while the entries of the sets carry their index in fGroups.
        action->setData(-1);
        action->setSeparator(item.Caption == nullptr);
        fPopUp->addAction(action);
    }
    for (const char* name : {"MI_Close", "MI_CloseOther", "MI_CloseLeft", "MI_CloseRight"}) {
        connect(MenuItem(QLatin1String(name)), &QAction::triggered, this,
                [this, name] { CloseCommand(QLatin1String(name)); });
    }
    connect(MenuItem(QStringLiteral("MI_New")), &QAction::triggered, this, &TvhDockTabSet::NewGroup);
    connect(MenuItem(QStringLiteral("MI_Save")), &QAction::triggered, this, &TvhDockTabSet::SaveActiveGroup);
    connect(MenuItem(QStringLiteral("MI_SaveNew")), &QAction::triggered, this, &TvhDockTabSet::SaveNewGroup);
    connect(MenuItem(QStringLiteral("MI_Edit")), &QAction::triggered, this, &TvhDockTabSet::EditGroupName);
    connect(MenuItem(QStringLiteral("MI_Delete")), &QAction::triggered, this, &TvhDockTabSet::DeleteGroup);
    connect(MenuItem(QStringLiteral("MI_EditGroups")), &QAction::triggered, this, &TvhDockTabSet::EditGroups);
    // This separator has a purpose only under a list of sets, so it stays hidden until AddGroup
    // adds the first one.
    MenuItem(QStringLiteral("vhSep_Group"))->setVisible(false);
    ControlAlign::SetAlign(this, TAlign::alTop);
    Realign();
}

TvhDockTabSet::~TvhDockTabSet() = default;

QAction* TvhDockTabSet::MenuItem(const QString& aName) const
{
    return fPopUp->findChild<QAction*>(aName, Qt::FindDirectChildrenOnly);
}

bool TvhDockTabSet::Vertical() const
{
    const TAlign align = ControlAlign::GetAlign(this);
    return align == TAlign::alLeft || align == TAlign::alRight;
}

// Fixes the strip's thickness at fSize and frees its length. The length must be freed explicitly:
// a strip moved from the left to the top would otherwise keep the fixed width it had at the side.
// Alignments other than the four sides leave the limits as they are.
void TvhDockTabSet::Realign()
{
    const TAlign align = ControlAlign::GetAlign(this);
    if (align == TAlign::alTop || align == TAlign::alBottom)
        setFixedHeight(fSize), setMinimumWidth(0), setMaximumWidth(QWIDGETSIZE_MAX);
    else if (align == TAlign::alLeft || align == TAlign::alRight)
        setFixedWidth(fSize), setMinimumHeight(0), setMaximumHeight(QWIDGETSIZE_MAX);
    update();
}

void TvhDockTabSet::SetSize(int aSize)
{
    fSize = aSize;
    Realign();
}

void TvhDockTabSet::SetTabWidth(int aWidth)
{
    fTabWidth = aWidth;
    update();
}

void TvhDockTabSet::SetLinePosition(TLinePosition aPosition)
{
    FLinePosition = aPosition;
    update();
}

void TvhDockTabSet::SetHotTabIndex(int aIndex)
{
    if (fHotTabIndex == aIndex)
        return;
    fHotTabIndex = aIndex;
    update();
}

void TvhDockTabSet::SetHotColor(const QColor& aColor)
{
    fHotColor = aColor;
    update();
}

// Entries may be null for windows that are already destroyed. The result is a copy, so a caller
// can close windows while going through it.
QList<QWidget*> TvhDockTabSet::Clients() const
{
    QList<QWidget*> clients;
    for (const QPointer<QWidget>& client : fClients)
        clients.append(client.data());
    return clients;
}

// Moves a window into the strip as a new last tab without selecting it. If it came from a site
// with a dock manager, it is taken out there first, while its parent still is that site; creating
// the panel below changes the parent.
void TvhDockTabSet::DockClient(QWidget* aControl)
{
    if (aControl == nullptr)
        throw Exception(QStringLiteral("Tylko kontrolki okienkowe mogą być dokowane"));
    QWidget* previousSite = aControl->parentWidget();
    TvhDockManager* previous = previousSite != nullptr ? TvhDockManager::GetInstance(previousSite) : nullptr;
    if (previous != nullptr) {
        TvhDockManager::DelControlCaption(aControl);
        previous->RemoveControl(aControl);
    }
    const QIcon image = TvhDockManager::GetFormImage(aControl);
    fPngImages.append(image);
    fClients.append(aControl);
    QWidget* host = vhDockingUtils::GetMainDockPanel();
    // The panel becomes a sibling of the main dock panel, as Cover needs a common parent to copy
    // the geometry. Without a dock panel it goes beside the strip.
    fPanels.append(new TvhTabDockPanel(aControl, host != nullptr && host->parentWidget() != nullptr ? host->parentWidget() : parentWidget()));
    // When this signal arrives, the QPointer to the window is already null. The tab is therefore
    // found by its empty entry, and UndockClient(nullptr) removes the first such entry. Counting
    // down keeps the index valid while the list shrinks.
    connect(aControl, &QObject::destroyed, this, [this] {
        for (int index = static_cast<int>(fClients.size()) - 1; index >= 0; --index) {
            if (!fClients[index])
                UndockClient(nullptr);
        }
    });
    // The old site is rearranged only now, when the window has left it.
    if (previous != nullptr)
        previous->ReUpdateALL();
    update();
}

// Removes a tab from the three parallel lists and lets the window go as a parentless one. A null
// argument stands for a destroyed window, for which there is nothing left to detach. A window that
// has meanwhile moved to another parent is not touched.
void TvhDockTabSet::UndockClient(QWidget* aControl)
{
    const int index = static_cast<int>(fClients.indexOf(aControl));
    if (index < 0)
        return;
    fPngImages.removeAt(index);
    fClients.removeAt(index);
    if (TvhTabDockPanel* panel = fPanels.takeAt(index)) {
        if (aControl != nullptr && aControl->parentWidget() == panel) {
            TvhDockManager::DelControlCaption(aControl);
            aControl->setParent(nullptr, aControl->windowFlags());
        }
        // Until it is freed it would still cover the dock panel.
        panel->hide();
        panel->deleteLater();
    }
    // The current index is adjusted before a neighbour is selected. If tab 0 was current and is
    // removed, the -1 makes SetTabIndex(0) see a change and show the tab that moved up; with 0
    // left in place it would show nothing.
    if (fTabIndex >= fClients.size() || fTabIndex == index)
        fTabIndex = -1;
    else if (fTabIndex > index)
        --fTabIndex;
    // The tab left of the removed one becomes current, or the new first one: removing tab 2
    // selects 1, removing tab 0 selects 0. This holds also when another tab was current.
    if (!fClients.isEmpty())
        SetTabIndex(index > 0 ? index - 1 : 0);
    update();
}

void TvhDockTabSet::SetTabIndex(int aIndex)
{
    // An unchanged index does not show the panel again, so code that hides the panels must also
    // reset fTabIndex, as HideCurrentWindow does. Selecting a real tab releases the set field; -1
    // leaves it as it is.
    if (aIndex != fTabIndex) {
        fTabIndex = aIndex;
        ShowDockClient(aIndex);
        if (aIndex != -1)
            fGroupControlDown = false;
    }
    // With no window to take the focus, the strip takes it itself, provided its top-level window
    // can receive it.
    if (!ValidClient(aIndex) && window()->isVisible() && window()->isEnabled())
        setFocus(Qt::OtherFocusReason);
    update();
}

// Shows the panel of one tab and hides the others. An index without a window only hides, which
// uncovers the dock panel's set.
void TvhDockTabSet::ShowDockClient(int aIndex)
{
    if (QCoreApplication::closingDown())
        return;
    for (int index = 0; index < fPanels.size(); ++index) {
        if (index != aIndex && fPanels[index])
            fPanels[index]->hide();
    }
    if (!ValidClient(aIndex) || !fPanels[aIndex])
        return;
    // The lock lasts until the end of the method, so moving, raising and showing the panel are
    // painted together.
    const auto lock = UpdatesLock();
    fPanels[aIndex]->Cover();
    fPanels[aIndex]->show();
    if (QWidget* client = fClients[aIndex])
        client->setFocus(Qt::OtherFocusReason);
}

void TvhDockTabSet::HideCurrentWindow()
{
    for (const QPointer<TvhTabDockPanel>& panel : fPanels) {
        if (panel)
            panel->hide();
    }
    // The index is set directly, because SetTabIndex would also move the focus to the strip.
    fTabIndex = -1;
}

void TvhDockTabSet::ShowSet()
{
    fGroupControlDown = true;
    HideCurrentWindow();
    update();
}

QString TvhDockTabSet::GroupLabel() const
{
    return fGroupIndex >= 0 && fGroupIndex < static_cast<int>(fGroups.size()) ? fGroups[fGroupIndex]->Name
                                                                              : QStringLiteral("Brak zestawu");
}

// The length of the set field, and so the start of the first tab. The font is bold here under the
// same condition as in DrawTab, otherwise a bold name could outgrow the space measured for it. A
// label 80 pixels wide gives 130.
int TvhDockTabSet::Margin() const
{
    QFont labelFont = font();
    labelFont.setBold(fGroupIndex >= 0);
    return QFontMetrics(labelFont).horizontalAdvance(GroupLabel()) + 50;
}

// A fixed tab width takes precedence over the caption: 100 gives 120. Otherwise a caption of 70
// pixels gives 70 + 8 + 24 + 30 = 132, the extra being room for the icon, the close button and
// gaps.
int TvhDockTabSet::MeasureTab(int aIndex) const
{
    if (fTabWidth > 0)
        return fTabWidth + 20;
    const QString caption = fClients[aIndex] ? fClients[aIndex]->windowTitle() : QString();
    return fontMetrics().horizontalAdvance(caption) + 8 + ImageSize + 30;
}

// Recomputes the rectangles from the current captions, fonts and size, so mouse handlers call it
// before testing a point. With a margin of 130 and tabs of 132 and 110, the tabs start at 130 and
// 262. At a side the same lengths run downwards.
void TvhDockTabSet::LayoutTabs()
{
    const int margin = Margin();
    // Built from two corner points, which Qt counts as inside: a margin of 130 makes the field of
    // a horizontal strip end at 127, just short of the first tab at 130.
    fGroupControlRect = Vertical() ? QRect(QPoint(2, 2), QPoint(width() - 3, margin - 3))
                                   : QRect(QPoint(4, 2), QPoint(margin - 3, height() - 3));
    fTabsRect.clear();
    int position = margin;
    for (int index = 0; index < fClients.size(); ++index) {
        const int extent = MeasureTab(index);
        fTabsRect.append(Vertical() ? QRect(0, position, width(), extent) : QRect(position, 0, extent, height()));
        position += extent;
    }
}

// Shortens a caption until it fits beside the icon and the button. The dots are added once, then
// the character before them is removed step by step: "Orders" becomes "Orders...", "Order..." and
// so on. When only the dots would remain, the result is empty, which also ends the loop for a very
// narrow tab. A width measured from the caption leaves 8 pixels to spare, so only a fixed tab
// width leads to cutting.
QString TvhDockTabSet::FitCaption(const QString& aCaption, int aTabWidth) const
{
    QString caption = aCaption;
    const QFontMetrics metrics = fontMetrics();
    bool cut = false;
    while (metrics.horizontalAdvance(caption) + ImageSize + 30 > aTabWidth) {
        if (!cut) {
            caption += QStringLiteral("...");
            cut = true;
        } else if (caption.size() > 3) {
            caption.remove(caption.size() - 4, 1);
        }
        if (cut && caption == QLatin1String("..."))
            return {};
    }
    return caption;
}

// Draws one field into a horizontal rectangle; a negative index means the set field. For a strip
// at a side paintEvent passes an upright image and turns the result, so nothing here depends on
// the direction.
void TvhDockTabSet::DrawTab(QPainter& aPainter, int aIndex, const QRect& aRect)
{
    const bool groupControl = aIndex < 0;
    QWidget* client = groupControl ? nullptr : fClients[aIndex].data();
    const QColor module = TvhDockManager::GetModuleColor(qobject_cast<QDialog*>(client));
    // The whole tab is filled with the module colour first. The background then leaves two pixels
    // free at the top or bottom, and that remainder is the coloured line.
    aPainter.fillRect(aRect, module);
    const bool selected = groupControl ? fGroupControlDown : aIndex == fTabIndex;
    const QColor background = selected ? SelectedColor : (aIndex == fHotTabIndex ? fHotColor : UnselectedColor);
    QRect inner = aRect;
    if (!groupControl && FLinePosition == TLinePosition::lpTop)
        inner.setTop(inner.top() + 2);
    else if (!groupControl && FLinePosition == TLinePosition::lpBottom)
        inner.setBottom(inner.bottom() - 2);
    aPainter.fillRect(inner, background);
    QFont textFont = font();
    QString text;
    int textLeft = aRect.left() + ImageSize + 6;
    if (groupControl) {
        // The area of the menu arrow is recorded while drawing, and the mouse handlers rely on it.
        // For a strip at a side these are coordinates of the unturned image, which paintEvent
        // replaces afterwards.
        fPopUpClickRect = QRect(aRect.left(), aRect.top(), ImageSize, aRect.height());
        if (fPopUpClickedDown)
            aPainter.fillRect(fPopUpClickRect, QColor(0xA6, 0xCA, 0xF0));
        else if (fMouseInPopUpRect)
            aPainter.fillRect(fPopUpClickRect, palette().color(QPalette::Highlight));
        const QPoint c = fPopUpClickRect.center();
        aPainter.setPen(palette().color(QPalette::WindowText));
        aPainter.setBrush(palette().color(QPalette::WindowText));
        aPainter.drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
        textFont.setBold(fGroupIndex >= 0);
        text = GroupLabel();
    } else {
        fPngImages[aIndex].paint(&aPainter, QRect(aRect.left() + 4, aRect.center().y() - ImageSize / 2, ImageSize, ImageSize));
        const bool hot = aIndex == fMouseInCloseTabIndex;
        const QPoint button(aRect.left() + aRect.width() - 20, aRect.center().y());
        for (const QImage* image : {TDWMStyles::CaptionButtonBackground(-2, hot ? 2 : 1, true),
                                    TDWMStyles::CaptionButton(-2, hot ? 2 : 1, true)}) {
            if (image != nullptr && !image->isNull())
                aPainter.drawImage(button - QPoint(0, image->height() / 2), *image);
        }
        text = FitCaption(client != nullptr ? client->windowTitle() : QString(), aRect.width());
    }
    aPainter.setFont(textFont);
    aPainter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(textFont);
    // drawText expects the baseline: with a height of 26 and an ascent of 12 it lies (26 + 12) / 2
    // - 2 = 17 pixels below the top.
    aPainter.drawText(QPoint(textLeft, aRect.top() + (aRect.height() + metrics.ascent()) / 2 - 2), text);
}

void TvhDockTabSet::paintEvent(QPaintEvent*)
{
    LayoutTabs();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Starts at -1 so that the set field is drawn by the same loop as the tabs.
    for (int index = -1; index < fTabsRect.size(); ++index) {
        const QRect target = index < 0 ? fGroupControlRect : fTabsRect[index];
        if (!Vertical()) {
            DrawTab(painter, index, target);
            continue;
        }
        // A strip at a side draws each tab lying and turns it: three quarters at the left, one at the right.
        QImage lying(target.height(), target.width(), QImage::Format_ARGB32_Premultiplied);
        lying.fill(Qt::transparent);
        {
            QPainter tabPainter(&lying);
            DrawTab(tabPainter, index, lying.rect());
        }
        const int turn = ControlAlign::GetAlign(this) == TAlign::alLeft ? 270 : 90;
        painter.drawImage(target.topLeft(), lying.transformed(QTransform().rotate(turn)));
    }
    if (Vertical()) {
        // Turning by 270 degrees puts the start of the drawn field at the bottom, turning by 90
        // puts it at the top; the arrow's click area has to follow. This runs after the loop
        // because DrawTab has just set the area in image coordinates.
        fPopUpClickRect = ControlAlign::GetAlign(this) == TAlign::alLeft
            ? QRect(fGroupControlRect.left(), fGroupControlRect.bottom() - ImageSize + 1, fGroupControlRect.width(), ImageSize)
            : QRect(fGroupControlRect.left(), fGroupControlRect.top(), fGroupControlRect.width(), ImageSize);
    }
}

int TvhDockTabSet::TabAt(const QPoint& aPoint) const
{
    for (int index = 0; index < fTabsRect.size(); ++index) {
        if (fTabsRect[index].contains(aPoint))
            return index;
    }
    return -1;
}

// The close button is drawn at the end of a tab, and that end moves with the turning: to the top
// in a strip at the left, to the bottom in one at the right. An index outside the list yields an
// empty rectangle instead of an invalid access.
QRect TvhDockTabSet::CloseZoneOf(int aIndex) const
{
    const QRect tab = fTabsRect.value(aIndex);
    switch (ControlAlign::GetAlign(this)) {
    case TAlign::alLeft:
        return QRect(tab.left(), tab.top(), tab.width(), CloseZone);
    case TAlign::alRight:
        return QRect(tab.left(), tab.bottom() - CloseZone + 1, tab.width(), CloseZone);
    default:
        return QRect(tab.right() - CloseZone + 1, tab.top(), CloseZone, tab.height());
    }
}

bool TvhDockTabSet::CurrentIsForm() const
{
    return ValidClient(fTabIndex) && qobject_cast<QDialog*>(fClients[fTabIndex].data()) != nullptr;
}

void TvhDockTabSet::mousePressEvent(QMouseEvent* aEvent)
{
    LayoutTabs();
    const QPoint pos = aEvent->position().toPoint();
    const int tab = TabAt(pos);
    const bool left = aEvent->button() == Qt::LeftButton;
    // A press on the arrow is only remembered here; the menu opens on release, if the pointer is
    // still there.
    if (left && fPopUpClickRect.contains(pos)) {
        fPopUpClickedDown = true;
        update();
        return;
    }
    if (fGroupControlRect.contains(pos))
        ShowSet();
    // A press on the close button neither selects the tab nor starts the drag timer. The tab is
    // closed on release, so the person can still move away.
    if (tab >= 0 && CloseZoneOf(tab).contains(pos))
        return;
    if (left) {
        // The drag begins only if the button is held until the timer fires after 250 ms. Outside
        // the tabs the index is -1, which DragTimerTimer takes as dragging the strip itself.
        fDragIndex = tab;
        fDragTimer.start();
    }
    if (ValidClient(tab)) {
        // Must be read before SetTabIndex makes this tab current. Otherwise HideOnClick would hide
        // a window on the very click that selects it.
        const bool wasCurrent = tab == fTabIndex;
        TDockingUtils::DockPanelLockPaint(true);
        SetTabIndex(tab);
        TDockingUtils::DockPanelLockPaint(false);
        if (HideOnClick && left && wasCurrent)
            HideCurrentWindow();
    }
}

void TvhDockTabSet::mouseMoveEvent(QMouseEvent* aEvent)
{
    LayoutTabs();
    const QPoint pos = aEvent->position().toPoint();
    if (fDragging && fTabDrag) {
        DragMove(pos);
        return;
    }
    const bool inPopUp = fPopUpClickRect.contains(pos);
    int close = -1;
    if (!inPopUp) {
        for (int index = 0; index < fTabsRect.size() && close < 0; ++index) {
            if (CloseZoneOf(index).contains(pos))
                close = index;
        }
    }
    // Three kinds of place are told apart: a tab's index, -1 for the set field, which matches the
    // index it is drawn with, and -2 for nothing.
    const int hot = TabAt(pos) >= 0 ? TabAt(pos) : (fGroupControlRect.contains(pos) ? -1 : -2);
    const bool changed = inPopUp != fMouseInPopUpRect || close != fMouseInCloseTabIndex;
    fMouseInPopUpRect = inPopUp;
    fMouseInCloseTabIndex = close;
    SetHotTabIndex(hot);
    if (changed)
        update();
}

void TvhDockTabSet::mouseReleaseEvent(QMouseEvent* aEvent)
{
    if (aEvent->button() != Qt::LeftButton)
        return;
    // Stopping the timer first keeps a short click from turning into a drag afterwards.
    fDragTimer.stop();
    const QPoint pos = aEvent->position().toPoint();
    if (fDragging) {
        fDragging = false;
        if (fTabDrag)
            EndDrag(pos);
    } else if (fPopUpClickedDown && fPopUpClickRect.contains(pos)) {
        PreparePopup(false);
        fPopUp->popup(mapToGlobal(pos));
    } else if (fMouseInCloseTabIndex >= 0 && CloseZoneOf(fMouseInCloseTabIndex).contains(pos)) {
        vhRemoveControl(fMouseInCloseTabIndex);
    }
    fMouseInCloseTabIndex = -1;
    fPopUpClickedDown = false;
    update();
}

void TvhDockTabSet::leaveEvent(QEvent* aEvent)
{
    QWidget::leaveEvent(aEvent);
    // -1 would highlight the set field, so leaving the strip uses -2.
    fHotTabIndex = -2;
    fMouseInCloseTabIndex = -1;
    fMouseInPopUpRect = false;
    update();
}

void TvhDockTabSet::contextMenuEvent(QContextMenuEvent* aEvent)
{
    LayoutTabs();
    const int tab = TabAt(aEvent->pos());
    // The close commands act on the current tab, so the tab under the pointer is selected before
    // the menu opens.
    if (tab >= 0)
        SetTabIndex(tab);
    PreparePopup(tab >= 0);
    fPopUp->popup(aEvent->globalPos());
}

// Brings the shared menu into line with the place it is opened from: commands for windows show
// only over a tab, and commands on the active set are enabled only while there is one.
void TvhDockTabSet::PreparePopup(bool aOnTab)
{
    for (const char* name : {"MI_Close", "MI_CloseOther", "MI_CloseRight", "MI_CloseLeft", "vhSep_Window"})
        MenuItem(QLatin1String(name))->setVisible(aOnTab);
    const bool active = fGroupIndex >= 0 && fGroupIndex < static_cast<int>(fGroups.size());
    for (const char* name : {"MI_Edit", "MI_Delete", "MI_Save"})
        MenuItem(QLatin1String(name))->setEnabled(active);
    MenuItem(QStringLiteral("MI_CloseLeft"))
        ->setText(Vertical() ? QStringLiteral("Zamkni okna powyżej") : QStringLiteral("Zamknij okna na lewo"));
    MenuItem(QStringLiteral("MI_CloseRight"))
        ->setText(Vertical() ? QStringLiteral("Zamknij okna poniżej") : QStringLiteral("Zamknij okna na prawo"));
    const bool editable = static_cast<bool>(OnEditGroups);
    QAction* editGroups = MenuItem(QStringLiteral("MI_EditGroups"));
    editGroups->setEnabled(editable);
    editGroups->setVisible(editable);
    // Renaming and deleting appear only together with the editor of sets, that is when
    // OnEditGroups is assigned. Their enabled state was set separately above.
    for (const char* name : {"vhSep_Edit", "MI_Edit", "MI_Delete"})
        MenuItem(QLatin1String(name))->setVisible(editGroups->isVisible());
}

void TvhDockTabSet::vhRemoveControl(int aTabIndex)
{
    if (ValidClient(aTabIndex))
        vhRemoveControl(fClients[aTabIndex].data());
}

void TvhDockTabSet::vhRemoveControl(QWidget* aControl)
{
    if (aControl == nullptr || !fClients.contains(aControl))
        return;
    // A control that is no dialog is only released from the strip; a dialog is asked to close and
    // may refuse.
    if (qobject_cast<QDialog*>(aControl) == nullptr) {
        UndockClient(aControl);
        return;
    }
    // Closing may destroy the window, so the pointer is guarded. In that case the destroyed
    // handler has removed the tab already, or does so when the deletion takes place.
    const QPointer<QWidget> guard(aControl);
    aControl->close();
    // isHidden reports a window that was hidden itself. One in the panel of an unselected tab is
    // invisible without being hidden, so testing for visibility would take a refused close for a
    // successful one.
    if (guard && guard->isHidden())
        UndockClient(guard);
}

void TvhDockTabSet::CloseCommand(const QString& aName)
{
    if (!CurrentIsForm())
        return;
    if (aName == QLatin1String("MI_Close")) {
        vhRemoveControl(fTabIndex);
        return;
    }
    const auto lock = UpdatesLock();
    // The current window is remembered by pointer and the list is a copy, because each removal
    // shifts the indexes and selects another tab.
    QWidget* current = fClients[fTabIndex];
    const QList<QWidget*> clients = Clients();
    bool passed = false;
    // Goes from right to left. With five tabs and tab 2 current, MI_CloseRight removes 4 and 3 and
    // stops, MI_CloseLeft skips those and removes 1 and 0, and MI_CloseOther removes all four.
    for (qsizetype index = clients.size() - 1; index >= 0; --index) {
        QWidget* client = clients[index];
        if (client == current) {
            passed = true;
            if (aName == QLatin1String("MI_CloseRight"))
                break;
            continue;
        }
        if (aName == QLatin1String("MI_CloseOther") || (aName == QLatin1String("MI_CloseLeft") && passed)
            || aName == QLatin1String("MI_CloseRight"))
            vhRemoveControl(client);
    }
    update();
}

void TvhDockTabSet::RaiseError(TErrorType aType)
{
    // Set before the callback, which receives only the strip and can read the kind of error from
    // it.
    fLastErrorType = aType;
    if (OnError)
        OnError(this);
}

bool TvhDockTabSet::GroupNameTaken(const QString& aName) const
{
    return std::any_of(fGroups.cbegin(), fGroups.cend(), [&aName](const auto& aGroup) {
        return aGroup->Name.compare(aName, Qt::CaseInsensitive) == 0;
    });
}

// Adds a set at the end together with its checkable menu entry. Names must be unique regardless of
// case; a duplicate is refused with an error, whose kind depends on whether sets are being loaded.
bool TvhDockTabSet::AddGroup(std::unique_ptr<TvhDockGroup> aGroup)
{
    if (GroupNameTaken(aGroup->Name)) {
        RaiseError(fLoadingGroups ? TErrorType::etWrongPropSaver : TErrorType::etSameName);
        return false;
    }
    auto* item = new QAction(aGroup->Name, fPopUp);
    item->setObjectName(QStringLiteral("MIG_") + QString(aGroup->Name).replace(QLatin1Char(' '), QLatin1Char('_')));
    item->setCheckable(true);
    // The present count is the index the set gets a few lines below, and GroupItemClicked finds
    // the set by this number. The pointer is moved only after its name has been used.
    item->setData(static_cast<int>(fGroups.size()));
    fPopUp->insertAction(MenuItem(QStringLiteral("vhSep_Group")), item);
    connect(item, &QAction::triggered, this, [this, item] { GroupItemClicked(item); });
    fGroupItems.append(item);
    fGroups.push_back(std::move(aGroup));
    MenuItem(QStringLiteral("vhSep_Group"))->setVisible(true);
    return true;
}

void TvhDockTabSet::SetGroups(TvhDockGroups aGroups)
{
    // While this flag is set, AddGroup reports a duplicate name as a fault of the loaded data.
    // Loading stops at the first such set, and the ones after it are left out.
    fLoadingGroups = true;
    for (QAction* item : fGroupItems)
        delete item;
    fGroupItems.clear();
    fGroups.clear();
    for (auto& group : aGroups) {
        if (!AddGroup(std::move(group)))
            break;
    }
    MenuItem(QStringLiteral("vhSep_Group"))->setVisible(!fGroups.empty());
    fLoadingGroups = false;
    update();
}

void TvhDockTabSet::CheckGroupItems()
{
    for (int index = 0; index < fGroupItems.size(); ++index)
        fGroupItems[index]->setChecked(index == fGroupIndex);
}

// A window filling the panel may be a tab, which looks docked but is not part of a set, and a list window that no
// action opened cannot be opened again: a set of such windows would open nothing.
std::unique_ptr<TvhDockGroup> TvhDockTabSet::PanelSet() const
{
    TvhDockManager* manager = TvhDockManager::GetMainInstance();
    if (manager == nullptr)
        return nullptr;
    // An attempt that yields no windows must leave no trace, so the modified flag is read before
    // Save and put back when the result is discarded.
    const bool modified = manager->Modified();
    auto saved = std::make_unique<TvhDockGroup>();
    manager->Save(saved.get());
    if (!saved->ActionList.isEmpty())
        return saved;
    manager->SetModified(modified);
    return nullptr;
}

bool TvhDockTabSet::StorePanelSet()
{
    const std::unique_ptr<TvhDockGroup> saved = PanelSet();
    if (saved == nullptr)
        return false;
    // The caller must have checked fGroupIndex. The contents are replaced field by field so that
    // the set keeps its name, and with nothing to store the earlier layout stays untouched.
    TvhDockGroup& group = *fGroups[fGroupIndex];
    group.HexStream = saved->HexStream;
    group.ActionList = saved->ActionList;
    group.IdList = saved->IdList;
    return true;
}

bool TvhDockTabSet::SaveCurrentGroup(bool)
{
    if (fGroupIndex < 0 || fGroupIndex >= static_cast<int>(fGroups.size()))
        return false;
    // The result is deliberately not passed on: true means that a set is active, not that its
    // layout was replaced.
    StorePanelSet();
    return true;
}

// The order matters: the old set must be stored before its windows are closed, because the layout
// is read from the open windows. -1 leaves no set active.
void TvhDockTabSet::SetGroupIndex(int aIndex)
{
    TvhDockManager* manager = TvhDockManager::GetMainInstance();
    if (fGroupIndex >= 0 && fGroupIndex < static_cast<int>(fGroups.size()) && fAutoSave) {
        // The callback is asked only about a modified layout and can refuse by clearing the flag;
        // otherwise the set is stored without asking.
        bool save = true;
        if (manager != nullptr && manager->Modified() && OnAutoSaveGroup)
            OnAutoSaveGroup(this, save);
        if (save)
            SaveCurrentGroup();
    }
    if (manager != nullptr)
        manager->CloseAllForms();
    // An index past the end becomes the last set: 5 with three sets gives 2. Without sets the
    // result is -1.
    fGroupIndex = std::min(aIndex, static_cast<int>(fGroups.size()) - 1);
    CheckGroupItems();
    if (manager != nullptr && fGroupIndex >= 0)
        manager->Load(fGroups[fGroupIndex].get());
    update();
}

void TvhDockTabSet::GroupItemClicked(QAction* aItem)
{
    // The item was checked before the click toggled it.
    if (!aItem->isChecked()) {
        // Clicking the active set again switches it off and closes its windows.
        SetGroupIndex(-1);
    } else {
        const int index = aItem->data().toInt();
        if (index >= 0 && index < static_cast<int>(fGroups.size()))
            SetGroupIndex(index);
        else
            aItem->setChecked(false);
    }
    if (QWidget* strip = vhDockingUtils::GetMainDockTabSet(); strip != nullptr && strip->isVisible())
        strip->update();
}

void TvhDockTabSet::NewGroup()
{
    // The suggested name is the next number, "3" when there are two sets. The callback may replace
    // it, and an empty name cancels.
    QString name = QString::number(fGroups.size() + 1);
    if (OnNewGroupName)
        OnNewGroupName(this, name);
    if (!name.isEmpty()) {
        auto group = std::make_unique<TvhDockGroup>();
        group->Name = name;
        // Making the new set current stores the previous one under the usual rules and closes its
        // windows, so the new set starts empty.
        if (AddGroup(std::move(group)))
            SetGroupIndex(static_cast<int>(fGroups.size()) - 1);
    }
    update();
}

// A save the person asked for that stores nothing says why.
void TvhDockTabSet::SaveActiveGroup()
{
    if (fGroupIndex >= 0 && fGroupIndex < static_cast<int>(fGroups.size()) && !StorePanelSet())
        RaiseError(TErrorType::etNoWindows);
    update();
}

void TvhDockTabSet::SaveNewGroup()
{
    QString name;
    if (OnNewGroupName)
        OnNewGroupName(this, name);
    // Checked before anything is added, so a panel with nothing to store leaves no empty set
    // behind. A name already in use goes on to AddGroup, which reports that error instead.
    if (!name.isEmpty() && !GroupNameTaken(name) && PanelSet() == nullptr) {
        RaiseError(TErrorType::etNoWindows);
    } else if (!name.isEmpty()) {
        auto group = std::make_unique<TvhDockGroup>();
        group->Name = name;
        if (AddGroup(std::move(group))) {
            // Set directly, because SetGroupIndex would store the open windows into the previous
            // set and close them. Only when the new set holds the layout does SetGroupIndex run,
            // which checks its menu entry and opens the windows again from it.
            fGroupIndex = static_cast<int>(fGroups.size()) - 1;
            SaveCurrentGroup();
            SetGroupIndex(fGroupIndex);
        }
    }
    update();
}

void TvhDockTabSet::EditGroupName()
{
    if (fGroupIndex < 0 || fGroupIndex >= static_cast<int>(fGroups.size()))
        return;
    QString name = fGroups[fGroupIndex]->Name;
    if (OnEditGroupName)
        OnEditGroupName(this, name);
    // An empty name leaves the set unchanged.
    if (!name.isEmpty()) {
        if (GroupNameTaken(name)) {
            RaiseError(TErrorType::etSameName);
        } else {
            fGroups[fGroupIndex]->Name = name;
            fGroupItems[fGroupIndex]->setText(name);
        }
    }
    update();
}

void TvhDockTabSet::DeleteGroup()
{
    if (fGroupIndex < 0 || fGroupIndex >= static_cast<int>(fGroups.size()))
        return;
    bool remove = true;
    if (OnDeleteGroup)
        OnDeleteGroup(this, remove);
    if (remove) {
        const int index = fGroupIndex;
        // Deleting the action also takes it out of the menu. The entry and the set are removed at
        // the same index to keep the two lists paired.
        delete fGroupItems.takeAt(index);
        fGroups.erase(fGroups.begin() + index);
        // The entries behind the gap get their new indexes: after deleting set 1 of four, the
        // former 2 and 3 carry 1 and 2.
        for (int later = index; later < fGroupItems.size(); ++later)
            fGroupItems[later]->setData(later);
        // Nothing may be stored for the deleted set, so saving is off and the index cleared while
        // SetGroupIndex closes the windows and unchecks the menu.
        fAutoSave = false;
        fGroupIndex = -1;
        SetGroupIndex(-1);
        fAutoSave = true;
        MenuItem(QStringLiteral("vhSep_Group"))->setVisible(!fGroups.empty());
    }
    update();
}

void TvhDockTabSet::EditGroups()
{
    if (!OnEditGroups)
        return;
    bool complete = false;
    TvhDockGroups edited = OnEditGroups(this, complete);
    // Without this flag from the callback the edited list is dropped and the present sets remain.
    if (complete) {
        const int active = fGroupIndex;
        for (qsizetype index = fGroupItems.size() - 1; index >= 0; --index)
            delete fGroupItems.takeAt(index);
        fGroups.clear();
        // Cleared before the new sets arrive, so that SetGroupIndex below does not store the open
        // windows into whichever set now has the old index.
        fGroupIndex = -1;
        for (auto& group : edited)
            AddGroup(std::move(group));
        MenuItem(QStringLiteral("vhSep_Group"))->setVisible(!fGroups.empty());
        // The active set is kept by position, not by name; if the new list is too short, none is
        // active.
        SetGroupIndex(active >= 0 && active < static_cast<int>(fGroups.size()) ? active : -1);
    }
    update();
}

void TvhDockTabSet::CloseAllWindow()
{
    // Triggering the checked entry unchecks it, which GroupItemClicked takes as switching the set
    // off, so this follows the same path as a click.
    if (fGroupIndex >= 0 && fGroupIndex < fGroupItems.size())
        fGroupItems[fGroupIndex]->trigger();
}

void TvhDockTabSet::DragTimerTimer()
{
    fDragTimer.stop();
    // The button may have been released without the strip being told, and then no drag may start.
    if (!QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        return;
    fDragging = true;
    fTabDrag = fDragIndex >= 0;
    if (fTabDrag)
        return;
    // Dragging the whole strip is left to the drag object, so the strip's own mouse handling must
    // not treat it as a tab drag.
    fDragging = false;
    auto* drag = new TTransparentDragControlObject(this);
    drag->SetDockSite(vhDockingUtils::GetMainDockPanel());
    // Shared by both callbacks, which run after this method has returned.
    auto oldTabIndex = std::make_shared<int>(-1);
    drag->OnBeforeAlignChange = [this, oldTabIndex](QObject*, TAlign) {
        *oldTabIndex = fTabIndex;
        HideCurrentWindow();
    };
    drag->OnAfterAlignChange = [this, oldTabIndex](QObject*, TAlign) {
        Realign();
        SetTabIndex(*oldTabIndex);
    };
}

void TvhDockTabSet::DragMove(const QPoint& aPoint)
{
    if (!ValidClient(fDragIndex) || fTabsRect.isEmpty())
        return;
    const int along = Vertical() ? aPoint.y() : aPoint.x();
    const auto begin = [this](int aIndex) { return Vertical() ? fTabsRect[aIndex].top() : fTabsRect[aIndex].left(); };
    const auto extent = [this](int aIndex) { return Vertical() ? fTabsRect[aIndex].height() : fTabsRect[aIndex].width(); };
    int target = -1;
    // Over the set field the target is -2 and the order stays as it is, because a drop there means
    // pinning, which EndDrag handles.
    if (along < begin(0))
        target = fGroupControlRect.contains(aPoint) ? -2 : 0;
    else if (along >= begin(fTabsRect.size() - 1) + extent(fTabsRect.size() - 1))
        target = static_cast<int>(fTabsRect.size()) - 1;
    else
        target = TabAt(Vertical() ? QPoint(fTabsRect[0].center().x(), along) : QPoint(along, fTabsRect[0].center().y()));
    if (target < 0)
        return;
    // Moves one place at a time, so the tabs passed over keep their order among themselves.
    while (target != fDragIndex) {
        const int next = fDragIndex + (target > fDragIndex ? 1 : -1);
        const int draggedSize = extent(fDragIndex);
        const int nextSize = extent(next);
        // Swapping with a longer tab waits until the pointer would lie on the dragged tab
        // afterwards; otherwise the next move would swap them back. With 80 pixels at 130 and a
        // neighbour of 120 at 210, the swap needs 210 + 40 = 250, which is where the dragged tab
        // then starts.
        if (draggedSize < nextSize) {
            const bool forward = next > fDragIndex;
            if (forward && along < begin(next) + (nextSize - draggedSize))
                return;
            if (!forward && along > begin(next) + draggedSize)
                return;
        }
        MoveTab(fDragIndex, next);
        // The lengths and starts used above are read from the rectangles, so they must be
        // recomputed after each swap.
        LayoutTabs();
    }
}

// Swaps the three parallel lists together; leaving one out would give a tab another window's icon
// or panel. The dragged tab becomes the current one.
void TvhDockTabSet::MoveTab(int aFrom, int aTo)
{
    fClients.swapItemsAt(aFrom, aTo);
    fPngImages.swapItemsAt(aFrom, aTo);
    fPanels.swapItemsAt(aFrom, aTo);
    fTabIndex = aTo;
    fDragIndex = aTo;
    ShowDockClient(aTo);
    update();
}

void TvhDockTabSet::EndDrag(const QPoint& aPoint)
{
    // The order was already changed during the movement, so only a drop on the set field has
    // something left to do: it acts like a click on the pin in the window's caption.
    if (!fGroupControlRect.contains(aPoint) || !ValidClient(fTabIndex))
        return;
    if (TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(fClients[fTabIndex]))
        panel->PineButton()->click();
}
