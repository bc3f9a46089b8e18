#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

#include <cstdint>

class QAction;
class TDMFiltry;
class TvhQuery;

// The saved-filters window while one is open.
extern TfRE_formaBazyProsta* fFiltry;

// "Filtry": the saved filters of one list window, added (F3), edited (F5), deleted (F8) and moved in
// the current user's order.
class TfFiltry : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    static constexpr int32_t OknoFiltry = 60050;

    // AOwner is the list window whose filters are shown; its database kind and window id are taken over.
    explicit TfFiltry(TfRE_formaBazyProsta* AOwner = nullptr);

    void Mcreate(bool Dictionary) override;
    bool WywolajEdycje(Global::Tklawisz Key) override;

    // Set QOwnerAll before QOwner: QOwner hands both to the edit data module.
    void SetQOwner(TvhQuery* value);
    void SetQOwnerAll(TvhQuery* value);
    // The list window's id (rounded down to a multiple of 10 for the filters' IDOKNA).
    void SetWIOwner(int32_t value);
    TvhQuery* QOwner() const { return fQOwner; }
    TvhQuery* QOwnerAll() const { return fQOwnerAll; }
    int32_t WIOwner() const { return fWIOwner; }
    // The filter applied in the calling window, 0 for none: it cannot be deleted.
    int32_t idFiltrAkt = 0;

    TDMFiltry* DMFiltry();
    void AD_PrzesWDolExecute();
    void AD_PrzesWGoreExecute();
    QAction* AD_PrzesWGore = nullptr;
    QAction* AD_PrzesWDol = nullptr;

    // "Definiowanie filtrów" of a list window: the saved filters of AWindowId shown modally as a plain
    // window, AIdFiltrAkt being the filter the list applies (0 for none).
    static void Definiuj(TfRE_formaBazyProsta* AOwner, TvhQuery* AQueryAll, TvhQuery* AQuery, int32_t AWindowId,
                         int32_t AIdFiltrAkt);
    // "Więcej ...": the saved filters as a dictionary; drOk with the chosen filter's id in AId.
    static TDictionaryResult Wybierz(TfRE_formaBazyProsta* AOwner, TvhQuery* AQueryAll, TvhQuery* AQuery,
                                     int32_t AWindowId, int32_t AIdFiltrAkt, int32_t& AId);

private:
    void UtworzPanelPrzesuwania();
    // Reopens the list and stands on the filter.
    void PokazFiltr(int32_t AId);
    int32_t PoleAkt(const char* AName) const;
    void Przesun(bool ADol);

    TfRE_formaBazyProsta* FOwnerList;
    TvhQuery* fQOwner = nullptr;
    TvhQuery* fQOwnerAll = nullptr;
    int32_t fWIOwner = 0;
};
