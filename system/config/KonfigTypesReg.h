#pragma once

#include "system/config/KonfigType.h"

#include <array>
#include <memory>

// The six configuration scopes "00".."05" and their stores.
class TKonfigTypesRegister {
public:
    // Every read goes to the store again instead of using the value already held.
    bool ReadParamsFromDatabase = false;

    // Builds the six scopes; the database globals must be set.
    void RejestrujTypyKonfiguracji();
    // Adds a manager to the scopes in the order firm, user, station, station in company, program, user in company.
    void AddKonfigManager(TKonfigManager* aManager);
    // Binds the scopes to the user and workstation of the configuration module and marks held values for re-reading.
    void UstawKontekstDlaTypowKonfiguracji();

    TKonfigType* ktFirma = nullptr;
    TKonfigType* ktUzytkownika = nullptr;
    TKonfigType* ktProgramu = nullptr;
    TKonfigType* ktStanowiska = nullptr;
    TKonfigType* ktStanowiskoFirma = nullptr;
    TKonfigType* ktUzytkownikFirma = nullptr;

private:
    std::array<std::unique_ptr<TKonfigType>, 6> FTypes;
};
