#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the line-report printer reads of the program's configuration, in plain values: the configuration
// and the print engine each declare the print enumerations, so they meet only in this unit's source.
// Without a configuration (the report server) there is nothing to read.
namespace KonfigDrukarza {

struct TFirma {
    QString NazwaSkrocona;
    QString Adres;
    bool DaneWlasciciela = false;
};

// The company's header data; none without a configuration or when it cannot be read.
std::optional<TFirma> Firma();
// The logged-in user's name; empty without a configuration.
QString Uzytkownik();
// The current workstation's id; 0 without a configuration.
int32_t StanowiskoId();
// Whether print settings are kept per workstation; false without a configuration.
bool WydrukiStanowiskowe();
// Switches print settings per workstation on; nothing without a configuration.
void UstawWydrukiStanowiskowe();

} // namespace KonfigDrukarza
