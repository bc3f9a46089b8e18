/*
 * Keeps one process-wide hint callback that Ustaw replaces and Pokaz calls.
 */
#include "print/devices/ui/PodpowiedzPodgladu.h"

#include <utility>

namespace PodpowiedzPodgladu {

namespace {

// The local static is built on first use, so Ustaw works even during another file's static
// initialisation.
TPokaz& Hak()
{
    static TPokaz hak;
    return hak;
}

} // namespace

void Ustaw(TPokaz aPokaz) { Hak() = std::move(aPokaz); }

bool Pokaz(QWidget* aStrona, const QPoint& aPos, const QString& aHint)
{
    if (!Hak())
        return false;
    Hak()(aStrona, aPos, aHint);
    return true;
}

} // namespace PodpowiedzPodgladu
