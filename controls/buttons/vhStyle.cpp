/*
 * Keeps the program's single style object and copies its look into the static defaults of the
 * control classes. Switching the look on runs the two prepare hooks before the defaults are
 * written.
 */
#include "controls/buttons/vhStyle.h"

#include "controls/buttons/PngSpeedButtonRD.h"
#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhTreeView.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/pages/vhXPageControl.h"

#include <QFontDatabase>
#include <memory>

namespace {

// The one style of the program; the last one lives until the program ends.
std::unique_ptr<TvhStyle>& StyleSingleton()
{
    static std::unique_ptr<TvhStyle> style;
    return style;
}

} // namespace

TvhStyle::TvhStyle(QWidget* AMnu) : fMnu(AMnu) {}

// Takes ownership and deletes the style held before, so pointers to that one become invalid.
void TvhStyle::Install(TvhStyle* AStyle) { StyleSingleton().reset(AStyle); }

TvhStyle* TvhStyle::Instance() { return StyleSingleton().get(); }

void TvhStyle::SetWin10Look(bool Value)
{
    // A new style starts with false, so a configured look of false ends here: no hook runs and no
    // default is written.
    if (Value == fWin10Look)
        return;
    fWin10Look = Value;
    if (Value) {
        PrepareWin10Main();
        PrepareWin10Panel();
    }
    SpreadWin10Look();
}

// An empty hook for derived styles; it runs before PrepareWin10Panel.
void TvhStyle::PrepareWin10Main() {}

void TvhStyle::PrepareWin10Panel() {}

void TvhStyle::SpreadWin10Look()
{
    TvhSpeedButton::DefaultWin10Look = fWin10Look;
    TPngSpeedButtonRD::DefaultWin10Look = fWin10Look;
    TvhSpaceBar::DefaultWin10Look = fWin10Look;
    TvhMenuFlatButton::DefaultWin10Look = fWin10Look;
    TvhMenuPanel::DefaultWin10Look = fWin10Look;
    TvhTreeView::DefaultWin10Look = fWin10Look;
    TvhXPageControl::DefaultWin10Look = fWin10Look;
    TKrDBGrid::DefaultWin10Look = fWin10Look;
}

bool TvhStyle::ConfiguredWin10Look() const { return false; }

// Callable before a style is made.
bool StyleIsWin10Look() { return TvhStyle::Instance() != nullptr && TvhStyle::Instance()->Win10Look(); }

QString DefaultFontName()
{
    const QString segoe = QStringLiteral("Segoe UI");
    return QFontDatabase::hasFamily(segoe) ? segoe : QStringLiteral("MS Sans Serif");
}
