/*
 * Sizes the page image of a preview that has no window from the paper's millimetres, the
 * resolution and the zoom, and refuses to show it by throwing an exception.
 */
#include "print/devices/printer/PodgladDrukarki.h"

#include "platform/rtl/Exception.h"

#include <cmath>

TTworzPodgladDrukarki TworzPodgladDrukarkiHook;

void TPodgladBezOkna::UstawStroneMM(const Tpapier& aPapier)
{
    FStrona.NowaStrona(QSize(int(std::nearbyint(aPapier.SzerokoscMM.ToDouble() * PikseleNaMM())),
                             int(std::nearbyint(aPapier.WysokoscMM.ToDouble() * PikseleNaMM()))));
}

int TPodgladBezOkna::PokaZEkran()
{
    throw Exception(QStringLiteral("Podgląd wydruku nie jest dostępny w tym programie."));
}
