/*
 * Defines the hook; calling it while empty throws std::bad_function_call.
 */
#include "fiscal/drivers/RaportDrukFisk.h"

std::function<void(const QString& tytul, const QStringList& linie)> PokazRaportDrukFisk;
