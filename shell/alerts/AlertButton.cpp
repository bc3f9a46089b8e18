/*
 * Shows alerts as a scrolling list of rows in a popup opened from a tool button, with tooltip
 * hints for new ones. The button owns the popup and the popup's widgets own the rows; the button's
 * list and hint queue hold plain pointers, which removal has to clear. A row turns its title, text
 * and date into HTML for its browser. A transparent layer over that page lets the row's event
 * filter pass the mouse to the button, which expands, collapses and marks rows as read. Heights
 * are measured when the popup opens, because wrapping depends on the real width.
 */
#include "shell/alerts/AlertButton.h"

#include "shell/alerts/AlertHtml.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QColor DarkGrey(88, 88, 88);
// Used by the popup's title and bottom strips, which together add 60 to the height from
// CalcFormHeight.
constexpr int StripHeight = 30;
// The strip an expanded row shows under its page; MeasurePanels adds its height to the collapsed
// height.
constexpr int BottomStripHeight = 22;
constexpr int HoverStep = 15;

// Moves the three channels by delta and stops at the ends of the range: 250 shifted by 15 gives
// 255. The result is opaque, as alpha is not carried over.
QColor Shifted(const QColor& color, int delta)
{
    const auto channel = [delta](int value) { return std::clamp(value + delta, 0, 255); };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

// Sets two palette roles because plain widgets paint Window while text views and scroll areas may
// paint Base. Without the auto-fill flag a plain child widget would let its parent's background
// show through.
void Colour(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Qt reports no active window while another program has the focus.
bool ForegroundWindowOfProgram() { return QApplication::activeWindow() != nullptr; }

} // namespace

TAlertBrowser::TAlertBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Clicking a link neither navigates this browser nor starts an external program.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

QVariant TAlertBrowser::loadResource(int, const QUrl&)
{
    // The alert's markup stays, but nothing it names is fetched.
    return QVariant();
}

// The stretch put in here divides the strip into a start and an end group; AddControl looks for it
// to find where a new control belongs.
TNavigationPanel::TNavigationPanel(QWidget* parent, Qt::Orientation orientation) : QFrame(parent)
{
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
}

int TNavigationPanel::AddControl(QWidget* aControl, Qt::Alignment aAlign)
{
    auto* box = static_cast<QBoxLayout*>(layout());
    // Controls stack from their edge in the order added: start-aligned ones before the stretch, each after
    // the previous; end-aligned ones after it, each nearer the middle than the previous.
    const bool atEnd = aAlign & (Qt::AlignRight | Qt::AlignBottom);
    // With A and B at the start and C at the end the items are A, B, stretch, C, so stretch
    // becomes 2: a new start control goes in at 2, a new end control at 3, just before C.
    int stretch = 0;
    while (stretch < box->count() && !box->itemAt(stretch)->spacerItem())
        ++stretch;
    box->insertWidget(atEnd ? stretch + 1 : stretch, aControl);
    fControlList << aControl;
    // The index counts controls in the order they were added, which can differ from their order on
    // the strip.
    return int(fControlList.size()) - 1;
}

// The button takes its icon, tool tip and enabled state from the action and triggers it when
// clicked, so later changes to the action show up here without further calls.
int TNavigationPanel::AddButton(QAction* aAction)
{
    auto* button = new TvhPngSpeedButton(this);
    button->setDefaultAction(aAction);
    button->SetFlat(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setContentsMargins(1, 0, 0, 0);
    return AddControl(button, Qt::AlignRight);
}

// Reparenting hands the button over to the strip, which deletes it along with its other children.
int TNavigationPanel::AddButton(TvhSpeedButton* aButton)
{
    aButton->setParent(this);
    return AddControl(aButton, Qt::AlignRight);
}

int TNavigationPanel::AddLabel(const QString& aText)
{
    auto* label = new QLabel(aText, this);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DarkGrey);
    label->setPalette(palette);
    label->setContentsMargins(6, 0, 0, 0);
    return AddControl(label);
}

int TNavigationPanel::AddImage(const QPixmap& aPng)
{
    auto* image = new QLabel(this);
    image->setPixmap(aPng);
    image->setContentsMargins(5, 5, 5, 0);
    // An image on a strip inside an alert row reports the mouse to that row like the strip itself.
    // On the popup's own strips no row is found among the parents and the image stays passive.
    if (auto* panel = TAlertButton::TryToFindAlertPanel(this))
        image->installEventFilter(panel);
    return AddControl(image, Qt::AlignTop | Qt::AlignLeft);
}

// Paints nothing but still receives the mouse. Laid over the browser, it keeps the page from
// handling clicks itself, so that they arrive at the row's event filter.
TPanelTransparent::TPanelTransparent(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

TAlertScrollBox::TAlertScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The content follows the width of the box, so rows wrap their text to the window instead of
    // widening it.
    setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch keeps a short list packed at the top. AddAlert counts on it being the last item
    // and inserts just before it.
    layout->addStretch();
    setWidget(content);
}

void TAlertScrollBox::wheelEvent(QWheelEvent* event)
{
    // Every turn comes over a panel: with IgnoreChildWheel only the focused box takes it.
    if ((fIgnoreChildWheel && window()->focusWidget() != this) || event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // The hidden scroll bars still hold the position, and setValue keeps it within their range. A
    // usual notch towards the user gives a delta of -120 and so moves the view 120 units down.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    event->accept();
}

void TAlertScrollBox::mousePressEvent(QMouseEvent* event)
{
    // Gives the box the focus that wheelEvent asks for when fIgnoreChildWheel is set.
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QScrollArea::mousePressEvent(event);
}

// Builds the row from a checkbox strip on the left and, beside it, the page above a bottom strip.
// With a null button the row still shows its alert but does not react to clicks or hovering. The
// page is loaded last, when the widgets that RefreshHtml uses exist.
TAlertPanel::TAlertPanel(QWidget* AOwner, TAlertButton* aAlertButton) : QFrame(AOwner), fAlertButton(aAlertButton)
{
    // These margins and those of the row layout both take space, 5 at the top each; FrameHeight
    // has to add up both.
    setContentsMargins(5, 5, 5, 0);
    Colour(this, fBackgroundColor);
    setFixedHeight(fHeightExpanded);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 0);
    row->setSpacing(0);

    fNavigationPanel = new TNavigationPanel(this, Qt::Vertical);
    fNavigationPanel->setObjectName(QStringLiteral("P_NavigationPanel"));
    fNavigationPanel->setFixedWidth(36);
    Colour(fNavigationPanel, QPalette().color(QPalette::Inactive, QPalette::Highlight));
    fNavPanelCheckBox = new QCheckBox(fNavigationPanel);
    fNavPanelCheckBox->setFixedWidth(16);
    fNavPanelCheckBox->setToolTip(QStringLiteral("Zaznacz"));
    fNavigationPanel->AddControl(fNavPanelCheckBox, Qt::AlignTop);
    // The callback is tested when the click comes, so it may be assigned after the row is built.
    connect(fNavPanelCheckBox, &QCheckBox::clicked, this, [this] {
        if (OnAlertCheckBoxClick)
            OnAlertCheckBoxClick(this);
    });
    row->addWidget(fNavigationPanel);

    fMessagePanel = new QWidget(this);
    fMessagePanel->setObjectName(QStringLiteral("P_MessagePanel"));
    auto* column = new QVBoxLayout(fMessagePanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addWidget(fMessagePanel, 1);

    fWebBrowser = new TAlertBrowser(fMessagePanel);
    fWebBrowser->setObjectName(QStringLiteral("WB_Message"));
    column->addWidget(fWebBrowser, 1);
    fWebBrowserSuccessfullyCreated = true;

    // The layer lies on the browser as its child: it covers the page whatever size the page's row takes.
    fTransparentPanel = new TPanelTransparent(fWebBrowser);
    fTransparentPanel->setObjectName(QStringLiteral("P_Transparent"));
    // Installed after the layer is created, because the filter resizes the layer at each resize of
    // the browser.
    fWebBrowser->installEventFilter(this);

    fNavigationPanelBrowser = new TNavigationPanel(fMessagePanel);
    fNavigationPanelBrowser->setObjectName(QStringLiteral("P_NavigationPanelBrowser"));
    fNavigationPanelBrowser->setFixedHeight(BottomStripHeight);
    fNavigationPanelBrowser->hide();
    fNavBrowserPanelButton = new TvhSpeedButton(fNavigationPanelBrowser);
    fNavBrowserPanelButton->setText(QStringLiteral("..."));
    fNavBrowserPanelButton->SetFlat(true);
    fNavBrowserPanelButton->setFixedWidth(16);
    fNavigationPanelBrowser->AddButton(fNavBrowserPanelButton);
    column->addWidget(fNavigationPanelBrowser);
    if (fAlertButton) {
        // The checkbox and the "..." button are left out, so using them does not count as a click
        // on the alert.
        for (QWidget* part : {static_cast<QWidget*>(fNavigationPanel), static_cast<QWidget*>(fTransparentPanel),
                              static_cast<QWidget*>(fNavigationPanelBrowser)})
            part->installEventFilter(this);
        connect(fNavBrowserPanelButton, &QToolButton::clicked, this,
                [this] { fAlertButton->AlertPopUpButtonClick(fNavBrowserPanelButton); });
    }
    fTransparentPanel->raise();
    RefreshHtml(true);
}

// Handles two sources: the browser, watched only for its size, and the row's surfaces, whose mouse
// events go on to the button. Returning true stops an event from reaching the widget it was meant
// for.
bool TAlertPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fWebBrowser) {
        if (event->type() == QEvent::Resize) {
            fTransparentPanel->setGeometry(fWebBrowser->rect());
            fTransparentPanel->raise();
        }
        return false;
    }
    if (!fAlertButton)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // A release on the bottom strip is not a click on the alert, so a near miss beside the
        // "..." button does not collapse the row.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && watched != fNavigationPanelBrowser) {
            fAlertButton->AlertClick(this);
            return true;
        }
        break;
    // Qt sends the first release before the double click, so AlertClick has already run once by
    // now.
    case QEvent::MouseButtonDblClick:
        fAlertButton->AlertDblClick(this);
        return true;
    case QEvent::Enter:
        fAlertButton->AlertMouseEnter(this);
        break;
    case QEvent::Leave:
        fAlertButton->AlertMouseLeave(this);
        break;
    default:
        break;
    }
    return false;
}

// The callbacks run only when the height is really about to change, and before it does: a handler
// sees the new Collapsed state with the old height. The bottom strip is switched in either case.
void TAlertPanel::SetCollapsed(bool value)
{
    fCollapsed = value;
    if (value && height() != fHeightCollapsed) {
        if (OnCollapse)
            OnCollapse(this);
        setFixedHeight(fHeightCollapsed);
    } else if (!value && height() != fHeightExpanded) {
        if (OnExpand)
            OnExpand(this);
        setFixedHeight(fHeightExpanded);
    }
    fNavigationPanelBrowser->setVisible(!value);
}

// Returns whether the state changed, which CollapseAll gathers into its own result.
bool TAlertPanel::Collapse()
{
    if (fCollapsed)
        return false;
    SetCollapsed(true);
    return true;
}

bool TAlertPanel::Expand()
{
    if (!fCollapsed)
        return false;
    SetCollapsed(false);
    return true;
}

// The hint gets the same text, so a balloon still waiting in the queue shows the latest one.
void TAlertPanel::SetAlertText(const QString& value)
{
    fAlertText = value;
    fBalloonHint.Description = value;
    RefreshHtml(true);
}

void TAlertPanel::SetAlertTitle(const QString& value)
{
    fAlertTitle = value;
    fBalloonHint.Title = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTitleFontColor(const QColor& value)
{
    // An unchanged value returns early and saves building and laying out the page again.
    if (value == fTitleFontColor)
        return;
    fTitleFontColor = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTitleFontSize(int value)
{
    if (value == fTitleFontSize)
        return;
    fTitleFontSize = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTitleFontFamily(const QString& value)
{
    if (value == fTitleFontFamily)
        return;
    fTitleFontFamily = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTextFontColor(const QColor& value)
{
    fTextFontColor = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTextFontSize(int value)
{
    if (value == fTextFontSize)
        return;
    fTextFontSize = value;
    RefreshHtml(true);
}

void TAlertPanel::SetTextFontFamily(const QString& value)
{
    if (value == fTextFontFamily)
        return;
    fTextFontFamily = value;
    RefreshHtml(true);
}

// The page needs rebuilding as well, because the colour is written into its HTML. The checkbox
// strip keeps its highlight colour.
void TAlertPanel::SetBackgroundColor(const QColor& value)
{
    fBackgroundColor = value;
    Colour(this, value);
    Colour(fNavigationPanelBrowser, value);
    RefreshHtml(true);
}

// The value ends up as the display time of QToolTip::showText, in milliseconds.
void TAlertPanel::SetBalloonHintHideAfter(int value)
{
    fBalloonHintHideAfter = value;
    fBalloonHint.HideAfter = value;
}

void TAlertPanel::SetDateTableWidth(int value)
{
    fDateTableWidth = value;
    RefreshHtml(true);
}

void TAlertPanel::SetDateTime(TDateTime value)
{
    if (value.Value() == fDateTime.Value())
        return;
    fDateTime = value;
    RefreshHtml(true);
}

// Does nothing for a row without a button. The field is set before the button recounts, since the
// count includes this row; reading the last unread alert this way also switches the button's glyph
// back.
void TAlertPanel::SetWasRead(bool value)
{
    if (!fAlertButton || value == fWasRead)
        return;
    fWasRead = value;
    fAlertButton->SetUnreadAlertExists(fAlertButton->UnreadAlertsCount() > 0);
    RefreshHtml(true);
}

// Replaces the built page with the caller's own. Nothing is redrawn here: the text appears at the
// next forced refresh, and from then on title, text and colour changes no longer alter the page.
void TAlertPanel::SetRawHTML(const QString& value)
{
    fRawHTML = value;
    fRawHTMLChanged = true;
}

void TAlertPanel::SetBalloonHintBitmap(const QPixmap& value) { fBalloonHint.Picture = value; }

QString TAlertPanel::GetBalloonDescription() const
{
    // The length is taken after the markup call, and a text exactly at the limit stays whole. With
    // a limit of 10, "abcdefghijkl" becomes "abcdefghij...".
    const QString text = AlertHtml::CutHTMLMakers(fBalloonHint.Description);
    return text.size() > fBallonHintDescriptionCutting ? text.left(fBallonHintDescriptionCutting) + QStringLiteral("...")
                                                       : text;
}

void TAlertPanel::BuildHtml()
{
    TAlertHtmlLook look;
    look.Background = fBackgroundColor;
    look.TitleFontFamily = fTitleFontFamily;
    look.TitleFontSize = fTitleFontSize;
    look.TitleFontColor = fTitleFontColor;
    look.TextFontFamily = fTextFontFamily;
    look.TextFontSize = fTextFontSize;
    look.TextFontColor = fTextFontColor;
    look.WasRead = fWasRead;
    look.DateTableWidth = fDateTableWidth;
    // The offset is 10 for a row without a button.
    look.Offset = fAlertButton && fAlertButton->OldIE() ? 15 : 10;
    fRawHTML = AlertHtml::Build(look, fDateTime, fAlertTitle, fAlertText);
}

// Without force a page set through SetRawHTML is left as it is; with force it is loaded again but
// not rebuilt. In the other case the page is built anew from the fields and force makes no
// difference.
void TAlertPanel::RefreshHtml(bool aForce)
{
    if (fRawHTMLChanged && !aForce)
        return;
    if (!fRawHTMLChanged)
        BuildHtml();
    LoadHtmlIntoBrowser(fWebBrowser, fRawHTML);
    if (fAlertButton)
        fAlertButton->vhOnComplete(fWebBrowser);
    // Keeps an expanded row at least 50 high.
    fHeightExpanded = std::max(fHeightExpanded, 50);
}

void TAlertPanel::LoadHtmlIntoBrowser(QTextBrowser* aBrowser, const QString& aHtml)
{
    if (aBrowser)
        aBrowser->setHtml(aHtml);
}

namespace {

// The page laid out as the browser lays it out.
std::unique_ptr<QTextDocument> Laid(const QString& html, const QTextBrowser& browser)
{
    // A separate document is laid out, so measuring does not disturb the one on screen.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(browser.font());
    document->setHtml(html);
    // A viewport that has not been laid out yet can be very narrow, and wrapping to it would give
    // an absurdly tall page; 100 is the least width used.
    document->setTextWidth(std::max(browser.viewport()->width(), 100));
    return document;
}

int DocumentHeight(const QString& html, const QTextBrowser& browser)
{
    // Rounded up, since a height of 40.2 cut to 40 would clip the last line.
    return int(std::ceil(Laid(html, browser)->size().height()));
}

} // namespace

int TAlertPanel::PageHeight() const
{
    return DocumentHeight(fRawHTML, *fWebBrowser);
}

// What a row needs besides its page. With the margins set in the constructor and a frameless
// browser this is 5 + 0 + 5 + 0 + 0 = 10.
int TAlertPanel::FrameHeight() const
{
    const QMargins own = contentsMargins();
    const QMargins row = layout()->contentsMargins();
    return own.top() + own.bottom() + row.top() + row.bottom() + 2 * fWebBrowser->frameWidth();
}

TAlertButton::TAlertButton(QWidget* AOwner) : TvhSpeedButton(AOwner)
{
    connect(this, &QToolButton::clicked, this, [this] { ShowAlertForm(); });
    setToolTip(QStringLiteral("Alerty"));

    // The popup has no parent widget, so the unique_ptr is its sole owner. As a Qt::Popup it
    // closes when the user clicks outside it.
    fAlertForm = std::make_unique<QFrame>(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    fAlertForm->setObjectName(QStringLiteral("fAlertWindow"));
    fAlertForm->setWindowTitle(toolTip());
    Colour(fAlertForm.get(), Qt::white);
    auto* formLayout = new QVBoxLayout(fAlertForm.get());
    formLayout->setContentsMargins(0, 0, 0, 0);
    fMainPanel = new QFrame(fAlertForm.get());
    formLayout->addWidget(fMainPanel);
    auto* mainLayout = new QVBoxLayout(fMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    fTitlePanel = new TNavigationPanel(fMainPanel);
    fTitlePanel->setFixedHeight(StripHeight);
    Colour(fTitlePanel, Qt::white);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(14);
    fTitlePanel->setFont(titleFont);
    fTitlePanel->AddLabel(toolTip());
    mainLayout->addWidget(fTitlePanel);

    fMessagesBox = new TAlertScrollBox(fMainPanel);
    Colour(fMessagesBox, Qt::white);
    fErrorLabel = new QLabel(fMessagesBox->Content());
    fErrorLabel->setAlignment(Qt::AlignCenter);
    fErrorLabel->hide();
    mainLayout->addWidget(fMessagesBox, 1);

    fNavigationPanel = new TNavigationPanel(fMainPanel);
    fNavigationPanel->setFixedHeight(StripHeight);
    Colour(fNavigationPanel, Qt::white);
    mainLayout->addWidget(fNavigationPanel);

    fGlyphFlashingTimer = new QTimer(this);
    fGlyphFlashingTimer->setInterval(500);
    connect(fGlyphFlashingTimer, &QTimer::timeout, this, [this] {
        // Flashing needs both glyphs and an unread alert; otherwise the tick leaves the glyph
        // alone.
        if (fGlyphFlashing && !fGlyphAlert.isNull() && !fGlyphNonAlert.isNull() && fUnreadAlertExists) {
            SetGlyph(fCurrentGlyphAlert ? fGlyphNonAlert : fGlyphAlert);
            fCurrentGlyphAlert = !fCurrentGlyphAlert;
        }
    });
    LoadGlyph();
}

TAlertButton::~TAlertButton()
{
    // Only the pointers go here. The rows are children of the popup and are deleted with
    // fAlertForm after this body.
    fAlertPanels.clear();
    fBalloonHintToShow.clear();
}

// Takes the lowest free number: with rows 1 and 3 present the next is 2. A number is free again
// once its row is deleted.
QString TAlertButton::NextPanelName() const
{
    for (int number = 1;; ++number) {
        const QString name = QStringLiteral("P_AlertPanel%1").arg(number);
        if (!fMessagesBox->Content()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            return name;
    }
}

// Returns null when the list is full. The row belongs to the popup's content and the returned
// pointer is valid until RemoveAlert, Clear or a lower SetMaxCount deletes it.
TAlertPanel* TAlertButton::AddAlert(const QString& aTitle, const QString& aText, TDateTime aDateTime, bool aShowBalloon)
{
    if (fAlertPanels.size() >= fMaxCount)
        return nullptr;
    auto* panel = new TAlertPanel(fMessagesBox->Content(), this);
    if (!panel->WebBrowserSuccessfullyCreated()) {
        panel->hide();
        return panel;
    }
    auto* list = static_cast<QVBoxLayout*>(fMessagesBox->Content()->layout());
    // Goes in before the closing stretch, so the oldest alert stays on top.
    list->insertWidget(list->count() - 1, panel);
    panel->setObjectName(NextPanelName());
    panel->SetAlertTitle(aTitle);
    panel->SetAlertText(aText);
    panel->SetDateTime(aDateTime);
    panel->RefreshHtml(true);
    fAlertPanels << panel;
    if (aShowBalloon)
        ShowBalloonHint(panel);
    SetUnreadAlertExists(true);
    fAlertForm->resize(fAlertForm->width(), CalcFormHeight());
    return panel;
}

// Returns the index the row had, or -1 for a row not in the list, which is then not deleted.
int TAlertButton::RemoveAlert(TAlertPanel* wAlertPanel)
{
    const int index = int(fAlertPanels.indexOf(wAlertPanel));
    if (index < 0)
        return -1;
    fAlertPanels.removeAt(index);
    // A hint still waiting would otherwise leave the timer with a pointer to a deleted row.
    fBalloonHintToShow.removeAll(wAlertPanel);
    delete wAlertPanel;
    // Removing the last unread alert turns the glyph back.
    SetUnreadAlertExists(UnreadAlertsCount() > 0);
    return index;
}

void TAlertButton::Clear()
{
    while (!fAlertPanels.isEmpty())
        RemoveAlert(fAlertPanels.last());
}

bool TAlertButton::CollapseAll()
{
    bool any = false;
    for (TAlertPanel* panel : fAlertPanels)
        any = panel->Collapse() || any;
    return any;
}

TAlertPanel* TAlertButton::ExpandedAlert() const
{
    for (TAlertPanel* panel : fAlertPanels)
        if (!panel->Collapsed())
            return panel;
    return nullptr;
}

int TAlertButton::UnreadAlertsCount() const
{
    return int(std::count_if(fAlertPanels.begin(), fAlertPanels.end(), [](TAlertPanel* p) { return !p->WasRead(); }));
}

// Climbs the parents from the object itself, so a handler can pass a widget inside a row, such as
// its "..." button, and get the row.
TAlertPanel* TAlertButton::TryToFindAlertPanel(QObject* aSender)
{
    for (QObject* object = aSender; object; object = object->parent())
        if (auto* panel = qobject_cast<TAlertPanel*>(object))
            return panel;
    return nullptr;
}

void TAlertButton::HideAllBalloonHints()
{
    for (TAlertPanel* panel : fAlertPanels)
        panel->BalloonHint().Showing = false;
    QToolTip::hideText();
}

// Also records which glyph is showing, so that the next flash switches to the other one.
void TAlertButton::LoadGlyph()
{
    SetGlyph(fUnreadAlertExists ? fGlyphAlert : fGlyphNonAlert);
    fCurrentGlyphAlert = fUnreadAlertExists;
}

void TAlertButton::SetUnreadAlertExists(bool value)
{
    // Only a change passes, so the taskbar is alerted at the first unread alert and not again for
    // others that follow while it is unread.
    if (value == fUnreadAlertExists)
        return;
    fUnreadAlertExists = value;
    if (!value)
        for (TAlertPanel* panel : fAlertPanels) {
            // Writes the field directly: SetWasRead would recount and call back into this method
            // for each row.
            panel->SetWasReadField(true);
            panel->RefreshHtml(true);
        }
    LoadGlyph();
    if (!ForegroundWindowOfProgram() && value)
        QApplication::alert(window());
}

void TAlertButton::SetGlyphAlert(const QPixmap& value)
{
    fGlyphAlert = value;
    LoadGlyph();
}

void TAlertButton::SetGlyphNonAlert(const QPixmap& value)
{
    fGlyphNonAlert = value;
    LoadGlyph();
}

void TAlertButton::SetGlyphFlashing(bool value)
{
    fGlyphFlashing = value;
    if (value)
        fGlyphFlashingTimer->start();
    else
        fGlyphFlashingTimer->stop();
}

void TAlertButton::SetMaxCount(int value)
{
    fMaxCount = value;
    // Surplus rows are taken from the end, so the newest alerts go first.
    while (fAlertPanels.size() > fMaxCount)
        RemoveAlert(fAlertPanels.last());
}

void TAlertButton::vhOnComplete(QTextBrowser* ASender)
{
    // A row is made as tall as its whole page, so bars are not needed, and they would take width
    // from the text that MeasurePanels wraps.
    ASender->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ASender->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Reserves room for all rows collapsed plus the largest growth of a single one, as ExpandOnly
// keeps one open at a time. Rows of 60 and 80 that grow by 22 give 45 + 140 + 22 + 60 = 267. An
// empty list gives 105, raised to 150; the screen height less 200 caps the result.
int TAlertButton::CalcFormHeight() const
{
    int collapsed = 0;
    int extra = 0;
    for (TAlertPanel* panel : fAlertPanels) {
        collapsed += panel->HeightCollapsed();
        extra = std::max(extra, panel->HeightExpanded() - panel->HeightCollapsed());
    }
    int height = 45 + collapsed + (collapsed != 0 ? extra : 0) + fTitlePanel->height() + fNavigationPanel->height();
    const QScreen* screen = QApplication::primaryScreen();
    const int limit = screen ? screen->geometry().height() - 200 : height;
    return std::min(std::max(height, 150), limit);
}

// Must run with the popup laid out at its final width, since PageHeight wraps to the browser's
// viewport. Rows already marked as measured are skipped.
void TAlertButton::MeasurePanels()
{
    for (TAlertPanel* panel : fAlertPanels) {
        if (panel->HeightWasSet())
            continue;
        // Every row shows its title and its whole text, wrapped; an expanded one adds the sender's strip.
        const int collapsed = panel->FrameHeight() + panel->PageHeight();
        panel->SetHeightCollapsed(collapsed);
        panel->SetHeightExpanded(collapsed + panel->NavigationPanelBrowser()->height());
        panel->SetHeightWasSet(true);
        panel->RefreshHtml(true);
        panel->setFixedHeight(panel->Collapsed() ? panel->HeightCollapsed() : panel->HeightExpanded());
    }
}

void TAlertButton::PlaceForm()
{
    const QPoint mouse = QCursor::pos();
    // The right edge lies at the mouse: at x 900 a window 370 wide starts at 530, while at x 200
    // it starts at 0.
    const int left = std::max(mouse.x() - fAlertForm->width(), 0);
    // Opened from a button, the window keeps clear of it, so that the button and its caption stay in sight.
    QRect from(mouse, QSize(0, 0));
    auto* button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(mouse));
    // On the second call from ShowAlertForm the popup is already visible, and a button of its own
    // under the mouse must not serve as the anchor.
    if (button && button->window() != fAlertForm.get())
        from = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QScreen* screen = QGuiApplication::screenAt(mouse);
    if (!screen)
        screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), fAlertForm->size());
    // For a button at y 700, 24 high, and a window 300 high, above is 400 and below is 724. On a
    // screen 768 high only the upper place fits, so it is used for either fPopKind.
    const int above = from.top() - fAlertForm->height();
    const int below = from.bottom() + 1;
    const bool roomAbove = above >= area.top();
    const bool roomBelow = below + fAlertForm->height() <= area.bottom() + 1;
    int top = 0;
    // The preferred side wins if it has room, then the other; with room on neither side the window
    // starts at the top of the screen.
    if (fPopKind == pkUp)
        top = roomAbove || !roomBelow ? std::max(above, area.top()) : below;
    else
        top = roomBelow ? below : roomAbove ? above : area.top();
    fAlertForm->move(left, top);
    fAlertForm->show();
    fMessagesBox->verticalScrollBar()->setValue(0);
}

// The order matters: the first PlaceForm shows the window so that the rows get their width,
// MeasurePanels then finds their heights, and the second places the window again because its top
// depends on the new height.
void TAlertButton::ShowAlertForm()
{
    HideAllBalloonHints();
    CollapseAll();
    fAlertForm->resize(370, fAlertForm->height());
    PlaceForm();
    MeasurePanels();
    fAlertForm->resize(370, CalcFormHeight());
    PlaceForm();
}

void TAlertButton::ShowBalloonHint(TAlertPanel* aBasedAlert)
{
    // With the list open the alert is already in view, so no hint is queued.
    if (fAlertForm->isVisible())
        return;
    if (!fBalloonHintTimer) {
        fBalloonHintTimer = new QTimer(this);
        fBalloonHintTimer->setInterval(1000);
        connect(fBalloonHintTimer, &QTimer::timeout, this, [this] { BalloonHintTimerTick(); });
        fBalloonHintTimer->start();
    }
    fBalloonHintToShow << aBasedAlert;
}

void TAlertButton::BalloonHintTimerTick()
{
    // Hints stay queued while another program is in front and appear at the first tick after the
    // user returns.
    if (!ForegroundWindowOfProgram())
        return;
    while (!fBalloonHintToShow.isEmpty()) {
        TAlertPanel* panel = fBalloonHintToShow.takeFirst();
        QPoint point = fBallonHintStartPoint.x() >= 0 && fBallonHintStartPoint.y() >= 0
            ? fBallonHintStartPoint
            : mapToGlobal(rect().center());
        // Each hint of another row still marked as showing moves the point by 50, down for pkDown
        // and otherwise up: two of them put it 100 away.
        for (TAlertPanel* other : fAlertPanels)
            if (other != panel && other->BalloonHint().Showing)
                point.ry() += fPopKind == pkDown ? 50 : -50;
        TAlertBalloonHint& hint = panel->BalloonHint();
        hint.Showing = true;
        QString picture;
        if (!hint.Picture.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            hint.Picture.save(&buffer, "PNG");
            // The tool tip takes only text, so the picture is embedded in its HTML as PNG data.
            picture = QStringLiteral("<img src=\"data:image/png;base64,%1\"> ").arg(QString::fromLatin1(png.toBase64()));
        }
        // Escaping comes after the description is shortened, so the cut cannot split an entity.
        // Both values go into one arg call, so a "%2" inside a title is not taken for a
        // placeholder.
        QToolTip::showText(point,
                           picture
                               + QStringLiteral("<b>%1</b><br>%2").arg(hint.Title.toHtmlEscaped(),
                                                                      panel->GetBalloonDescription().toHtmlEscaped()),
                           this, QRect(), hint.HideAfter);
    }
}

// The others are collapsed first, which keeps the list within the height CalcFormHeight reserved.
// Opening a row is what marks it as read.
void TAlertButton::ExpandOnly(TAlertPanel* aPanel)
{
    for (TAlertPanel* panel : fAlertPanels)
        if (panel != aPanel)
            panel->Collapse();
    aPanel->Expand();
    aPanel->SetWasRead(true);
}

// The handler runs before the toggle and sees the row as it was when clicked.
void TAlertButton::AlertClick(TAlertPanel* aPanel)
{
    if (OnAlertClick)
        OnAlertClick(aPanel);
    if (aPanel->Collapsed())
        ExpandOnly(aPanel);
    else
        aPanel->Collapse();
}

void TAlertButton::AlertDblClick(TAlertPanel* aPanel)
{
    if (OnAlertDblClick)
        OnAlertDblClick(aPanel);
}

// Darkens the row by the step that AlertMouseLeave adds back: a channel of 240 goes to 225 and
// returns to 240.
void TAlertButton::AlertMouseEnter(TAlertPanel* aPanel)
{
    fActiveAlert = aPanel;
    aPanel->SetBackgroundColor(Shifted(aPanel->BackgroundColor(), -HoverStep));
}

void TAlertButton::AlertMouseLeave(TAlertPanel* aPanel)
{
    aPanel->SetBackgroundColor(Shifted(aPanel->BackgroundColor(), HoverStep));
    fActiveAlert = nullptr;
}

void TAlertButton::AlertPopUpButtonClick(TvhSpeedButton* aButton)
{
    // The handler runs before the menu is read, so it can give the button its menu at this moment.
    if (OnAlertPopUpButtonClick)
        OnAlertPopUpButtonClick(aButton);
    if (QMenu* menu = aButton->menu())
        menu->popup(QCursor::pos());
}
