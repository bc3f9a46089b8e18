#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The configuration's print values (station parameters 173-181 and 183, program parameter 26) in plain
// numbers: the configuration and the print engine each declare the print enumerations, so they meet
// only in this unit's source. Every call needs the program's configuration.
namespace PrintKonfig {

struct TStan {
    std::optional<QString> PortToPrint;
    std::optional<int32_t> PolishLetters;
    std::optional<int32_t> TxtCodePrinter;
    std::optional<bool> JoinFontToPDF;
    std::optional<int32_t> CalcFileExtention;
    std::optional<int32_t> CalcFileSeparator;
    std::optional<int32_t> PrintTypeToEmail;
    std::optional<QString> DirectoryName;
    std::optional<int32_t> VersionDBF;
    std::optional<int32_t> GreyColor;
};

int32_t AktStanowiskoId();
int32_t AktFirma();
// The parameters that exist.
TStan ReadStan();
// Every parameter of the argument that has a value.
void WriteStan(const TStan& aStan);
std::optional<bool> ReadDoNazwyPlikDodFirma();
void WriteDoNazwyPlikDodFirma(bool aValue);

} // namespace PrintKonfig
