/*
 * Reads the look from the ini file and builds the dark status panel of the main window. Switching
 * the look on first hides the window's own status bar, then creates the panel, which is kept at
 * the bottom by the window's box layout or, without one, by an event filter on the window. The
 * buttons find their actions by name when clicked. RefreshStatusPanel has to run again after a
 * caption or image changes, since it fixes the button widths.
 */
#include "controls/buttons/vhStyleQOR.h"

#include "controls/buttons/vhSpeedButton.h"
#include "platform/rtl/IniFile.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

namespace {

const QColor PanelColor(0x33, 0x33, 0x33);
const QColor White(0xFF, 0xFF, 0xFF);
// $30A05E as the system stores colours: blue 30, green A0, red 5E.
const QColor UserFontColor(0x5E, 0xA0, 0x30);
const QColor HotColor(0x22, 0x22, 0x22);
const QColor PushedColor(0x11, 0x11, 0x11);
const QColor ModuleColor(0x5C, 0x5C, 0x5C);
constexpr int PanelHeight = 36;

void SetFont(QWidget* control, const QColor& colour)
{
    control->setFont(QFont(DefaultFontName()));
    QPalette palette = control->palette();
    // Labels draw their text with WindowText and buttons with ButtonText, so setting both lets one
    // helper serve the two kinds.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

} // namespace

TvhStyleQOR::TvhStyleQOR(QWidget* AMnu) : TvhStyle(AMnu) {}

// Null without a style, and also when the installed style is of another class.
TvhStyleQOR* TvhStyleQOR::Instance() { return qobject_cast<TvhStyleQOR*>(TvhStyle::Instance()); }

QString TvhStyleQOR::ProgramIniFile()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // completeBaseName drops only the last suffix: "app.v2.exe" gives "app.v2.ini".
    return executable.absolutePath() + u'/' + executable.completeBaseName() + QStringLiteral(".ini");
}

bool TvhStyleQOR::ConfiguredWin10Look() const
{
    const TIniFile ini(ProgramIniFile());
    return ini.ReadBool(QStringLiteral("Docking"), QStringLiteral("Active"), false);
}

void TvhStyleQOR::PrepareWin10Main()
{
    // fMnu is a QPointer and turns null when the window is destroyed.
    if (!fMnu)
        return;
    // The main window's own status bar and the bevel above it give way to the status panel.
    // A main window of panels names its status bar "P_StatusBar".
    QWidget* bar = fMnu->findChild<QStatusBar*>();
    // The search by type covers all levels of the window, while the one by name takes direct
    // children only.
    if (!bar)
        bar = fMnu->findChild<QWidget*>(QStringLiteral("P_StatusBar"), Qt::FindDirectChildrenOnly);
    if (bar) {
        bar->setEnabled(false);
        bar->hide();
    }
    if (auto* bevel = fMnu->findChild<QFrame*>(QStringLiteral("Bevel"), Qt::FindDirectChildrenOnly))
        bevel->hide();
}

void TvhStyleQOR::PrepareWin10Panel() { CreateStatusPanel(); }

TvhPngSpeedButton* TvhStyleQOR::CreateStatusButton(const QString& AHint, const QColor& AFontColor,
                                                   const QString& AAction)
{
    auto* button = new TvhPngSpeedButton(fStatusPanel);
    SetFont(button, AFontColor);
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->SetFlat(true);
    button->setToolTip(AHint);
    button->SetColorHot(HotColor);
    button->SetColorPushed(PushedColor);
    // The action is looked up at each click, so it may be made after the panel. If it or the
    // window is gone, the click does nothing. With the style as context, the connection ends when
    // the style is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, this, [this, AAction] {
        if (auto* action = fMnu ? fMnu->findChild<QAction*>(AAction) : nullptr)
            action->trigger();
    });
    return button;
}

void TvhStyleQOR::CreateStatusPanel()
{
    // Switching the look off and on again keeps the panel that was built first.
    if (fStatusPanel != nullptr || !fMnu)
        return;
    // The main window owns the panel, and the panel owns its buttons and label.
    fStatusPanel = new QFrame(fMnu);
    fStatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    fStatusPanel->setFrameShape(QFrame::NoFrame);
    fStatusPanel->setAutoFillBackground(true);
    QPalette palette = fStatusPanel->palette();
    palette.setColor(QPalette::Window, PanelColor);
    fStatusPanel->setPalette(palette);
    fStatusPanel->setFixedHeight(PanelHeight);
    auto* row = new QHBoxLayout(fStatusPanel);
    row->setContentsMargins(3, 3, 6, 3);
    fCompanyButton = CreateStatusButton(QStringLiteral("Zmiana firmy"), White, QStringLiteral("AS_ZmianaFirmy"));
    // The layout gives a hidden button no room, so the user button stands first until this one is
    // shown.
    fCompanyButton->hide();
    fUserButton = CreateStatusButton(QStringLiteral("Zmiana użytkownika"), UserFontColor,
                                     QStringLiteral("AS_ZmianaUzyt"));
    fVersionLabel = new QLabel(fStatusPanel);
    SetFont(fVersionLabel, White);
    fVersionLabel->setToolTip(QStringLiteral("Nr wersji"));
    fVersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fVersionLabel->setContentsMargins(6, 0, 6, 0);
    row->addWidget(fCompanyButton);
    row->addWidget(fUserButton);
    // The stretch takes the spare width and pushes the version label to the right edge.
    row->addStretch();
    row->addWidget(fVersionLabel);
    if (auto* column = qobject_cast<QBoxLayout*>(fMnu->layout())) {
        column->addWidget(fStatusPanel);
    } else {
        // Without a box layout nothing else would move the panel, so it is placed once now and
        // again at each resize of the window.
        fMnu->installEventFilter(this);
        PlacePanel();
    }
    // A child added to a window already on screen stays hidden until it is shown explicitly.
    fStatusPanel->show();
}

void TvhStyleQOR::PlacePanel()
{
    // In a window of 800 by 600 the panel starts at y 564 and is 800 wide. Raising it keeps it
    // above sibling widgets that reach down there.
    fStatusPanel->setGeometry(0, fMnu->height() - PanelHeight, fMnu->width(), PanelHeight);
    fStatusPanel->raise();
}

bool TvhStyleQOR::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fMnu && event->type() == QEvent::Resize && fStatusPanel != nullptr)
        PlacePanel();
    // The event is passed on, so the window still handles its own resize.
    return TvhStyle::eventFilter(watched, event);
}

void TvhStyleQOR::RefreshStatusPanel()
{
    if (fStatusPanel == nullptr)
        return;
    const QFontMetrics metrics(fCompanyButton->font());
    // A caption of 80 pixels and an image of 16 give a width of 101; without an image its part is
    // 0.
    for (TvhPngSpeedButton* button : {fCompanyButton, fUserButton})
        button->setFixedWidth(metrics.horizontalAdvance(button->text()) + button->PngImage().width() + 5);
}

QColor TvhStyleQOR::GetColorForModule(const QAction*) const { return ModuleColor; }

QColor TvhStyleQOR::GetColorForModule(int) const { return ModuleColor; }

bool IsWin10Look() { return StyleIsWin10Look(); }
