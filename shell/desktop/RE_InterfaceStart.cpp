/*
 * Shows the program's picture, version, current step and progress while the program starts. The
 * base class ignores what it is told, and TfStart puts the same calls into its labels and bars.
 * Texts that change during the work are repainted at once, without waiting for the event loop. The
 * window on screen is remembered in one pointer, which follows its show and hide events and is
 * what Pokazany returns.
 */
#include "shell/desktop/RE_InterfaceStart.h"

#include "foundation/system/NazProg.h"
#include "platform/rtl/Exception.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Cleared only by the window it points to, so hiding or freeing an older window does not lose a
// newer one.
TfStart* PokazanyStart = nullptr;

// The picture of the name into the label; nothing without the program's holder of distributor data.
void WczytajObraz(QLabel* label, const QString& name)
{
    if (!zg_NazProg)
        return;
    QImage image;
    try {
        zg_NazProg->LoadBitmapNazProg(image, name);
    } catch (const Exception&) {
        // A picture that cannot be read leaves the label as it is: the start goes on.
        return;
    }
    label->setPixmap(QPixmap::fromImage(image));
}
} // namespace

TfRE_InterfaceStart::TfRE_InterfaceStart(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("RE_InterfaceStart"));
}

void TfRE_InterfaceStart::SetNazwaProgramu(const QString&) {}
void TfRE_InterfaceStart::SetPostepUruchomienia(int32_t) {}
void TfRE_InterfaceStart::SetWersjaProgramu(const QString&) {}
void TfRE_InterfaceStart::Czynnosc(const QString&) {}

TfStart::TfStart(QWidget* AOwner) : TfRE_InterfaceStart(AOwner)
{
    setWindowTitle(QStringLiteral("Uruchamianie programu ..."));
    auto* layout = new QVBoxLayout(this);
    IM_Prog = new QLabel(this);
    IM_Prog->setAlignment(Qt::AlignCenter);
    L_InnaNazwaProgramu = new QLabel(this);
    L_InnaNazwaProgramu->setAlignment(Qt::AlignCenter);
    L_InnaNazwaProgramu->hide();
    LE_wersja = new QLabel(this);
    L_co = new QLabel(this);
    PB_progress = new QProgressBar(this);
    PB_progress->setRange(0, 100);
    PlgPanel = new QWidget(this);
    auto* plg = new QHBoxLayout(PlgPanel);
    plg->addWidget(new QLabel(QStringLiteral("Ładowanie wtyczki:"), PlgPanel));
    l_plg = new QLabel(PlgPanel);
    plg->addWidget(l_plg, 1);
    PB_PlgProgress = new QProgressBar(PlgPanel);
    plg->addWidget(PB_PlgProgress);
    PlgPanel->hide();
    // The casts give the braced list a single element type; its order is the order of the rows
    // from top to bottom.
    for (QWidget* w : {static_cast<QWidget*>(IM_Prog), static_cast<QWidget*>(L_InnaNazwaProgramu),
                       static_cast<QWidget*>(LE_wersja), static_cast<QWidget*>(L_co),
                       static_cast<QWidget*>(PB_progress), PlgPanel})
        layout->addWidget(w);
    resize(420, 260);
}

TfStart::~TfStart()
{
    // Needed besides hideEvent: when the base destructor hides a visible dialog, the override in
    // this class is no longer reached.
    if (PokazanyStart == this)
        PokazanyStart = nullptr;
}

TfStart* TfStart::Pokazany() { return PokazanyStart; }

void TfStart::SetNazwaProgramu(const QString& AName)
{
    if (AName.startsWith(QStringLiteral("res")))
        WczytajObraz(IM_Prog, AName);
    // True when the name has another beginning or its picture could not be loaded. A picture from
    // an earlier call counts as present, and the fallback is then skipped.
    if (IM_Prog->pixmap().isNull()) {
        WczytajObraz(IM_Prog, QStringLiteral("NP_LUMERAK"));
        L_InnaNazwaProgramu->setText(QApplication::applicationDisplayName());
        L_InnaNazwaProgramu->show();
    }
}

// The bar runs from 0 to 100 and ignores values outside that range.
void TfStart::SetPostepUruchomienia(int32_t AValue) { PB_progress->setValue(AValue); }

void TfStart::SetWersjaProgramu(const QString& AText) { LE_wersja->setText(AText); }

void TfStart::Czynnosc(const QString& ATekst)
{
    L_co->setText(ATekst);
    L_co->repaint();
}

void TfStart::PlgProgress(int32_t aProg, int32_t aTotal, bool aOk, const QString& aPlik)
{
    // The maximum goes first, because the bar ignores a value above its current maximum: with the
    // initial 100, step 120 of 150 would be lost.
    PB_PlgProgress->setMaximum(aTotal);
    PB_PlgProgress->setValue(aProg);
    PB_PlgProgress->repaint();
    l_plg->setText(aPlik + (aOk ? QStringLiteral(".... Załadowana") : QStringLiteral(".... Pominięta")));
    l_plg->repaint();
}

void TfStart::showEvent(QShowEvent* event)
{
    TfRE_InterfaceStart::showEvent(event);
    PokazanyStart = this;
    // Size and position are set at the first show only; repeating this would shrink the window by
    // the panel's height each time.
    if (FAktywowany)
        return;
    FAktywowany = true;
    resize(width(), height() - PlgPanel->sizeHint().height());
    SetPostepUruchomienia(0);
    // Vertically 45 pixels above the centre: a window 230 high on a screen 1080 high gets y = 425
    // - 45 = 380. The horizontal position stays.
    if (const QScreen* screen = this->screen())
        move(x(), (screen->geometry().height() - height()) / 2 - 45);
    repaint();
}

void TfStart::hideEvent(QHideEvent* event)
{
    // The bar stays full if the window is shown again, since only the first show sets it to 0.
    SetPostepUruchomienia(100);
    if (PokazanyStart == this)
        PokazanyStart = nullptr;
    TfRE_InterfaceStart::hideEvent(event);
}
