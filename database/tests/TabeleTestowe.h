#pragma once

#include "database/DefFields.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vhdbtest {

// A field of a test table's definition: what the tests vary; the rest keeps the usual values.
struct TPoleTestowe {
    const char* Nazwa;
    TFieldType Typ;
    int32_t Rozmiar;
    bool Wymagane;
    bool Widoczne;
    const char* Opis;
    TrodzajWysw Wyswietlanie = rwInne;
};

// Registers the definition of a test table and gives its id. The registry lives as long as the process:
// register each table once.
inline int32_t ZarejestrujTabele(const QString& tabela, const std::vector<TPoleTestowe>& pola)
{
    auto definicja = std::make_shared<TdefPol>();
    for (const TPoleTestowe& pole : pola)
        definicja->DodajPoleDef(pole.Nazwa, pole.Typ, pole.Rozmiar, pole.Wymagane, pole.Widoczne, pole.Opis, "", "",
                                rpData, pole.Wyswietlanie, false, false);
    return RegisterDefTabeli(tabela, "", definicja);
}

} // namespace vhdbtest
