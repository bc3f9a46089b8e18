#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class TPrintObject;
class TopisDruk;

// The printers a list window's user filter is printed with, filled by the print subsystem. An empty hook:
// nothing is printed.
namespace BrowseFilterHooks {
// Writes each line into the line-report description: a blank item of 5 % of the line width, the line's
// text and a line end.
extern std::function<void(TopisDruk* Gdzie, const QStringList& ALinie, bool Srodek)> DrukujLinie;
// A marked-up text object (TPrintHTML) of the text, font size and alignment code (0 left), owned by the caller.
extern std::function<TPrintObject*(const QString& AText, int32_t ASize, int32_t AAlign)> UtworzTekst;
} // namespace BrowseFilterHooks
