#include "print/devices/printer/PodgladDrukarki.h"

#include "platform/rtl/Exception.h"

#include <cmath>

TTworzPodgladDrukarki TworzPodgladDrukarkiHook;

void TPodgladBezOkna::UstawStroneMM(double szerMM, double wysMM)
{
    FStrona.NowaStrona(QSize(int(std::nearbyint(szerMM * PikseleNaMM())), int(std::nearbyint(wysMM * PikseleNaMM()))));
}

int TPodgladBezOkna::PokaZEkran()
{
    throw Exception(QStringLiteral("Podgląd wydruku nie jest dostępny w tym programie."));
}
