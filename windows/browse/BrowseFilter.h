#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class TPrintObject;
class TopisDruk;

// What the saved-filters window "Filtry" is opened with from a list window's filter menu.
struct TFiltryRequest {
    TfRE_formaBazyProsta* Owner = nullptr;
    // The list's all-columns query (may be null) and its main query.
    TvhQuery* QOwnerAll = nullptr;
    TvhQuery* QOwner = nullptr;
    // The list's window id rounded down to a multiple of 10.
    int32_t WIOwner = 0;
    // The saved filter the list has applied, 0 for none.
    int32_t idFiltrAkt = 0;
};

// The services a list window's user filter reaches in the saved-filters window and the printers, filled
// by their subsystems. An empty hook: the menu item does nothing, nothing is printed.
namespace BrowseFilterHooks {
// "Więcej ...": the saved-filters window as a pick list on ID_FILTRDEF; drOk with the chosen id in AId.
extern std::function<TDictionaryResult(const TFiltryRequest& ARequest, int32_t& AId)> WybierzFiltr;
// "Definiowanie filtrów": the saved-filters window shown modally as a plain window.
extern std::function<void(const TFiltryRequest& ARequest)> DefiniujFiltry;
// Writes each line into the line-report description: a blank item of 5 % of the line width, the line's
// text and a line end.
extern std::function<void(TopisDruk* Gdzie, const QStringList& ALinie, bool Srodek)> DrukujLinie;
// A marked-up text object (TPrintHTML) of the text, size and alignment code, owned by the caller.
extern std::function<TPrintObject*(const QString& AText, int32_t ASize, int32_t AAlign)> UtworzTekst;
} // namespace BrowseFilterHooks
