/*
 * Draws the caption strip of a docked window and runs its close, maximise, minimise and pin
 * buttons. The panel filters its form's events and listens to the application's focus changes, so
 * its look, visibility and lifetime follow the form. A button finds the form through its parent
 * panel, and the pin moves that form between the main tab strip and the main dock panel. Showing,
 * hiding or enabling the form ends in a new layout of the main dock site. Painting takes colours,
 * fonts and images from TDWMStyles and hides a panel whose form is no longer docked.
 */
#include "shell/docking/vhCaptionPanel.h"

#include "shell/desktop/VclUtils.h"
#include "shell/docking/uDWMStyles.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockProtocol.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int IconSize = 16;

// One value shared by all caption buttons. The QPointer turns null when the button is destroyed,
// so LastClicked cannot return a dangling pointer.
QPointer<TSystemCaptionButton>& LastClickedButton()
{
    static QPointer<TSystemCaptionButton> button;
    return button;
}

// Kind picks the case in Click and also the style images in paintEvent. The row order must match
// the fields array in the TVhCaptionPanel constructor.
struct TButtonDef {
    int Kind;
    const char* Name;
    const char* Hint;
    bool Visible;
};

// From the right edge inward: close, maximise, minimise, pin.
constexpr TButtonDef ButtonDefs[] = {
    {12, "vhBClose", "Zamykanie okna", true},
    {20, "vhBMax", "Maksymalizacja/przywróci w dół", false},
    {24, "vhBMin", "Minimalizacja", false},
    {-1, "vhBPine", "", true},
};

// In a dock site, or shown by the tab strip.
bool IsDocked(const QWidget* aForm)
{
    return aForm != nullptr
        && (DockSite::IsDockSite(aForm->parentWidget()) || qobject_cast<TvhTabDockPanel*>(aForm->parentWidget()) != nullptr);
}

} // namespace

TSystemCaptionButton::TSystemCaptionButton(TVhCaptionPanel* AOwner, int aBtnKind)
    : TvhSpeedButton(AOwner), FButtonKind(aBtnKind)
{
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int size = QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
    // Without a button size from the style the button is as wide as the caption is high: size 0
    // and caption 24 give 24 by 22, size 18 gives 18 by 22.
    setFixedSize(size > 0 ? size : caption, std::max(size, caption - 2));
    SetFlat(true);
    // A click must not take the keyboard focus out of the window, since the caption's focused look
    // depends on it.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &TSystemCaptionButton::Click);
}

void TSystemCaptionButton::SetDockCaptionPinButton(TDockCaptionPinButton aState)
{
    FDockCaptionPinButton = aState;
    setVisible(aState != TDockCaptionPinButton::dcpbNone);
}

TVhCaptionPanel* TSystemCaptionButton::GetCaptionPanel() const
{
    return qobject_cast<TVhCaptionPanel*>(parentWidget());
}

// Answers 4 for disabled, 3 for pressed, 2 for hovered and 1 otherwise. Disabled wins over the
// rest, and a held button counts as pressed only while the mouse is over it.
int TSystemCaptionButton::CaptionState() const
{
    if (!isEnabled())
        return 4;
    if (MouseInControl())
        return isDown() ? 3 : 2;
    return 1;
}

TSystemCaptionButton* TSystemCaptionButton::LastClicked()
{
    return LastClickedButton();
}

void TSystemCaptionButton::ForgetLastClicked()
{
    LastClickedButton() = nullptr;
}

void TSystemCaptionButton::Click()
{
    LastClickedButton() = this;
    TVhCaptionPanel* panel = GetCaptionPanel();
    QWidget* form = panel != nullptr ? panel->Form() : nullptr;
    if (form == nullptr)
        return;
    switch (FButtonKind) {
    case 12:
        // The close waits for the event loop because destroying the form also deletes the panel
        // and this button, whose click handler is still running here.
        QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
        break;
    case 20:
        form->setWindowState(Qt::WindowMaximized);
        break;
    case 24:
        form->setWindowState(Qt::WindowMinimized);
        break;
    case 28:
        form->setWindowState(Qt::WindowNoState);
        break;
    case -1:
        PinClick(form);
        break;
    default:
        break;
    }
}

void TSystemCaptionButton::PinClick(QWidget* aForm)
{
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    if (strip == nullptr)
        return;
    // The strip's client list decides the direction: a window in it goes to the dock panel, any
    // other goes to the strip and its last tab is selected, index 2 with three clients.
    if (strip->Clients().contains(aForm)) {
        // From the strip into the window set of the dock panel, which then shows: another tab's window must not
        // cover the window just pinned.
        ForgetLastClicked();
        strip->UndockClient(aForm);
        if (TDockingUtils::Dock(aForm, vhDockingUtils::GetMainDockPanel()))
            strip->ShowSet();
    } else {
        strip->DockClient(aForm);
        strip->SetTabIndex(static_cast<int>(strip->Clients().size()) - 1);
    }
    aForm->show();
}

void TSystemCaptionButton::paintEvent(QPaintEvent*)
{
    if (parentWidget() == nullptr)
        return;
    const TVhCaptionPanel* panel = GetCaptionPanel();
    const bool focused = panel != nullptr && panel->DrawFocused();
    const int state = CaptionState();
    QPainter painter(this);
    // The pin is drawn as lines, not from a glyph image, and it borrows the background of kind 20.
    if (FButtonKind == -1) {
        DrawPin(painter, focused);
        if (const QImage* background = TDWMStyles::CaptionButtonBackground(20, state, focused))
            painter.drawImage(rect(), *background);
        return;
    }
    if (const QImage* background = TDWMStyles::CaptionButtonBackground(FButtonKind, state, focused))
        painter.drawImage(rect(), *background);
    // The background is stretched over the button, while the glyph keeps its own size and is
    // centred.
    if (const QImage* glyph = TDWMStyles::CaptionButton(FButtonKind, state, focused))
        painter.drawImage(width() / 2 - glyph->width() / 2, height() / 2 - glyph->height() / 2, *glyph);
}

void TSystemCaptionButton::DrawPin(QPainter& aPainter, bool aFocused)
{
    const TCaptionFont* font = TDWMStyles::CaptionFont(aFocused);
    aPainter.setPen(QPen(font != nullptr ? font->Color : QColor(Qt::black), 1, Qt::SolidLine));
    const bool down = FDockCaptionPinButton == TDockCaptionPinButton::dcpbDown;
    // The down figure reaches from y 2 to 12, the other from -1 to 6, so it starts 5 pixels higher
    // to stay centred. In a button 22 high its origin is y 4 and its points fall at 6 to 16.
    const QPoint origin(width() / 2 - 2, height() / 2 - 2 - (down ? 5 : 0));
    using TPolyline = std::initializer_list<QPoint>;
    // Each line runs towards its end point without drawing it, as a pen moved from point to point does.
    const auto draw = [&aPainter, origin](TPolyline aPoints) {
        QPolygon line;
        for (const QPoint& point : aPoints)
            line << origin + point;
        const QPoint step = line[line.size() - 1] - line[line.size() - 2];
        // Pulls the end back one pixel against the last step: the line from (0, 7) to (7, 7) ends
        // at (6, 7). Each figure therefore needs at least two points.
        line[line.size() - 1] -= QPoint((step.x() > 0) - (step.x() < 0), (step.y() > 0) - (step.y() < 0));
        aPainter.drawPolyline(line);
    };
    if (down) {
        // Set while painting, so the hint follows the pin state; the button table leaves it empty.
        setToolTip(QStringLiteral("Odepnij z zestawu okien"));
        draw({{1, 6}, {1, 2}, {5, 2}, {5, 7}});
        draw({{0, 7}, {7, 7}});
        draw({{3, 8}, {3, 12}});
    } else {
        setToolTip(QStringLiteral("Przypnij do zestawu okien"));
        draw({{4, 0}, {9, 0}, {9, 4}, {3, 4}});
        draw({{3, -1}, {3, 6}});
        draw({{0, 2}, {3, 2}});
    }
}

// The panel starts as a child of its own form, and paintEvent draws nothing until it has another
// parent.
TVhCaptionPanel::TVhCaptionPanel(QWidget* aForm) : QFrame(aForm), FForm(aForm)
{
    setObjectName(QStringLiteral("VHCaptionPanel"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    TSystemCaptionButton** fields[] = {&FCloseButton, &FMaxButton, &FMinButton, &FPineButton};
    for (size_t index = 0; index < std::size(ButtonDefs); ++index) {
        auto* button = new TSystemCaptionButton(this, ButtonDefs[index].Kind);
        button->setObjectName(QLatin1String(ButtonDefs[index].Name));
        button->setToolTip(QString::fromUtf8(ButtonDefs[index].Hint));
        button->setVisible(ButtonDefs[index].Visible);
        *fields[index] = button;
    }
    aForm->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* aNow) { FocusChanged(aNow); });
    // Once the panel has another parent, Qt no longer deletes it with the form, so it deletes
    // itself here.
    connect(aForm, &QObject::destroyed, this, [this] { delete this; });
    PlaceButtons();
}

TVhCaptionPanel::~TVhCaptionPanel() = default;

void TVhCaptionPanel::PlaceButtons()
{
    int right = width();
    for (TSystemCaptionButton* button : {FCloseButton, FMaxButton, FMinButton, FPineButton}) {
        // Hidden buttons leave no gap: in a panel 200 wide with buttons of 22, close stands at 178
        // and the pin at 156. The test is isHidden because isVisible is also false while the panel
        // itself is not shown, as in the constructor.
        if (button->isHidden())
            continue;
        right -= button->width();
        button->move(right, (height() - button->height()) / 2);
    }
}

void TVhCaptionPanel::SetDrawFocused(bool aValue)
{
    FDrawFocused = aValue;
}

QString TVhCaptionPanel::Caption() const
{
    return FForm != nullptr ? FForm->windowTitle() : QString();
}

void TVhCaptionPanel::SetCaption(const QString& aValue)
{
    if (FForm != nullptr)
        FForm->setWindowTitle(aValue);
    update();
}

// Measured with the focused font only, so the height does not change with the focus. A title bar
// of 24 and a font height of 23 give 26.
int TVhCaptionPanel::CaptionHeight()
{
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const TCaptionFont* font = TDWMStyles::CaptionFont(true);
    // The line with a pixel above and below it, in the panel one pixel lower than the strip.
    return font != nullptr ? std::max(titleBar, QFontMetrics(font->Font).height() + 3) : titleBar;
}

// Drops characters from the end until the text fits, then puts dots in place of the last three
// left: "Magazyn" cut to "Magaz" becomes "Ma...". With fewer than four left only the dots remain,
// and with no room the result is empty.
QString TVhCaptionPanel::FitCaption(const QString& aText, const QFontMetrics& aMetrics, int aAvailable)
{
    if (aAvailable <= 0)
        return QString();
    QString text = aText;
    while (!text.isEmpty() && aMetrics.horizontalAdvance(text) > aAvailable)
        text.chop(1);
    if (text.size() == aText.size())
        return text;
    return text.size() < 4 ? QStringLiteral("...") : text.left(text.size() - 3) + QStringLiteral("...");
}

int TVhCaptionPanel::ButtonsWidth() const
{
    int taken = FCloseButton->width();
    for (const TSystemCaptionButton* button : {FMaxButton, FMinButton, FPineButton}) {
        if (!button->isHidden())
            taken += button->width();
    }
    return taken;
}

void TVhCaptionPanel::paintEvent(QPaintEvent*)
{
    if (parentWidget() == nullptr || parentWidget() == FForm)
        return;
    const QColor color = TDWMStyles::BarColor(FDrawFocused);
    const TCaptionFont* font = TDWMStyles::CaptionFont(FDrawFocused);
    FLastRead = TvhDockManager::TickCount();
    if (!IsDocked(FForm)) {
        hide();
        return;
    }
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, color);
    const QRect iconBox(area.left() + 2, area.top() + (area.height() - IconSize) / 2, IconSize, IconSize);
    // An icon set on the form itself wins over the image of its run action.
    QIcon icon = FForm->testAttribute(Qt::WA_SetWindowIcon) ? QIcon() : TvhDockManager::GetFormImage(FForm);
    if (icon.isNull() && FForm->testAttribute(Qt::WA_SetWindowIcon))
        icon = FForm->windowIcon();
    if (!icon.isNull())
        icon.paint(&painter, iconBox);
    // 26 is the 2 pixel margin, the 16 pixel icon and a gap of 8.
    const int textLeft = icon.isNull() ? area.left() + 5 : 26;
    const QRect textRect(textLeft, area.top(), area.right() - textLeft + 1, area.height());
    if (font != nullptr) {
        painter.setFont(font->Font);
        painter.setPen(font->Color);
    }
    // In a panel 200 wide with an icon the text area is 174, and two buttons of 22 leave 130 for
    // the caption.
    const QString text = FitCaption(Caption(), painter.fontMetrics(), textRect.width() - ButtonsWidth());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, text);
}

void TVhCaptionPanel::resizeEvent(QResizeEvent*)
{
    PlaceButtons();
}

// Presses outside the buttons belong to the dock site below: the caption's drag starts there.
void TVhCaptionPanel::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void TVhCaptionPanel::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void TVhCaptionPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void TVhCaptionPanel::FocusChanged(QWidget* aNow)
{
    if (FForm == nullptr)
        return;
    // Focus on any control inside the form counts; a null aNow, when no widget has the focus, does
    // not.
    const bool focused = aNow != nullptr && (aNow == FForm || FForm->isAncestorOf(aNow));
    if (focused == FDrawFocused)
        return;
    FDrawFocused = focused && FForm->isVisible();
    update();
}

// Only observes: it returns false throughout, so the form still handles each event itself.
bool TVhCaptionPanel::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != FForm || QCoreApplication::closingDown())
        return false;
    switch (aEvent->type()) {
    case QEvent::Close:
        // A filter runs before the form's own handler, so the zone is taken out of the tree before
        // the form handles its close.
        TvhDockManager::RemoveZoneForControl(FForm, false);
        break;
    case QEvent::Resize:
        update();
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    case QEvent::MouseButtonPress:
        // Focus already on a control inside the form stays there.
        if (TVclUtils::CanFocus(FForm) && !FForm->isAncestorOf(QApplication::focusWidget()))
            FForm->setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        FormVisibilityChanged();
        break;
    default:
        break;
    }
    return false;
}

void TVhCaptionPanel::FormVisibilityChanged()
{
    setVisible(FForm->isVisible() && IsDocked(FForm));
    // isHidden is true only for a form hidden itself, so one that is invisible merely because its
    // site is hidden keeps its caption panel.
    if (FForm->isHidden())
        TvhDockManager::DelControlCaption(FForm);
    if (!QCoreApplication::closingDown()) {
        if (TvhDockManager* manager = TvhDockManager::GetMainInstance())
            manager->ReUpdateALL();
    }
}
