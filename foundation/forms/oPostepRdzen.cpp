/*
 * Holds what progress windows share: rounded corners, running an operation whose error is kept for
 * later, and the estimate of the remaining time. Wykonaj stores an exception and RzucBlad throws
 * it after the modal loop, while PoKroku starts the estimate and then refreshes it on each bar
 * step.
 */
#include "foundation/forms/oPostepRdzen.h"

#include "foundation/forms/vhProgressBar.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QPainterPath>
#include <QRegion>

namespace {

const double JednaSekunda = 1.0 / 86400.0;

} // namespace

void ZaokraglijRogi(QWidget& widget)
{
    // The mask fits only the present size, so callers repeat this after a resize.
    QPainterPath path;
    path.addRoundedRect(QRectF(widget.rect()), 5, 5);
    widget.setMask(QRegion(path.toFillPolygon().toPolygon()));
}

TOperacjaWOknie::~TOperacjaWOknie()
{
    if (FKlepsydraPokazana)
        Global::HideKlepsydra(false);
}

void TOperacjaWOknie::Wykonaj(bool AKlepsydra, const std::function<void()>& AOperacja)
{
    if (AKlepsydra) {
        Global::ShowKlepsydra(true, Global::rklZwykla);
        FKlepsydraPokazana = true;
    }
    FInProgress = true;
    try {
        AOperacja();
    } catch (...) {
        // The operation runs inside the modal loop: its error goes back to whoever opened the window.
        FBlad = std::current_exception();
    }
    FInProgress = false;
}

void TOperacjaWOknie::RzucBlad()
{
    if (FBlad)
        std::rethrow_exception(std::exchange(FBlad, nullptr));
}

TPanelPostepu::TPanelPostepu(QWidget* parent, TZegar AZegar) : QFrame(parent), FZegar(std::move(AZegar)) {}

bool TPanelPostepu::PoKroku()
{
    if (FProgressBar->Position() < 2) {
        FPoczatek = FZegar();
        return false;
    }
    PokazCzas();
    return true;
}

void TPanelPostepu::PokazCzas()
{
    const int32_t pozycja = FProgressBar->Position();
    const int32_t max = FProgressBar->Max();
    const bool dosc = pozycja > 50 || (pozycja > 3 && pozycja > max / 50.0);
    if (!FWyswietlajCzas || !dosc) {
        FLabelCzas->hide();
        return;
    }
    // The clock starts at position 1, so position - 1 steps have been timed. At 21 of 100 after 10
    // seconds this gives 10 / 20 * 79 = 39.5 seconds.
    const double pozostalo = (double(FZegar()) - double(FPoczatek)) / (pozycja - 1) * (max - pozycja);
    FLabelCzas->setText(Global::IloscCzasToStr(TDateTime(pozostalo), true, false));
    FLabelCzas->setVisible(pozostalo >= JednaSekunda);
}
