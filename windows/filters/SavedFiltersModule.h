#pragma once

#include "system/config/KonfigType.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/filters/SavedFilters.h"

#include <cstdint>

class TformaParPol;
class TvhDatabase;
class TvhQuery;

// The edit data module of "Filtry": adds (F3), edits (F5) and deletes (F8) the saved filters of one list
// window and moves them in the current user's order. Each operation runs in a transaction of its own.
class TDMFiltry : public TREDmEdycja {
    Q_OBJECT

public:
    TDMFiltry(QObject* AOwner, TRodzajBazyOkna ARodzajBazy);

    bool ObsKl(Global::Tklawisz AKl, int32_t& Id) override;
    void PrzesunWDol(int32_t aAktId, int32_t aNastId, int32_t aktLP);
    void PrzesunWGore(int32_t aAktId, int32_t aPoprzId, int32_t aktLP);

    // The list window's main query, whose fields a filter offers, and its all-columns query (may be null).
    TvhQuery* QueryW = nullptr;
    TvhQuery* QueryWAll = nullptr;
    // The list window's id rounded down to a multiple of 10.
    int32_t WindowIdW = 0;
    // The filter window while F3 or F5 runs.
    TformaParPol* FormaFiltr() const { return FformaFiltr; }

private:
    TSavedFilters Filtry() const;
    bool Dodaj(int32_t& Id);
    bool Popraw(int32_t Id);
    // The filter window over the list's columns, in save mode without "&Filtruj"; the input of its
    // "Za&pisz filtr" goes to Input.
    TformaParPol* UtworzOkno(bool WszystkieKolumny, TSavedFilterInput& Input);
    // Shows the window; true when it closed through a save with a name.
    bool Pokaz(TformaParPol& Okno, const TSavedFilterInput& Input);
    // Any column of the definition is missing from the list's main query.
    bool PotrzebaWszystkichKolumn(const QString& DefFiltru) const;

    TvhDatabase* FDatabase;
    TformaParPol* FformaFiltr = nullptr;
};
