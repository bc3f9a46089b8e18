#pragma once

#include <QString>
#include <cstdint>

// Which of the product line's programs runs, and under what name and version it announces itself.
namespace ProgramInfo {

// The executable's "PGID" as an integer; 0 when absent or not a number.
int32_t CzytajIdentyfikatorProgramu();
// Sets the identifier for the services and for the database layer, which keeps a copy of its own.
void UstawIdentyfikatorProgramu(int32_t value);
// The executable's "FileVersion".
QString WersjaProgramuTekst();
// NazwaProgramu + " [" + the version + "]" with the Polish letters replaced by their base letters.
QString NazwaWersjiProgramu();

} // namespace ProgramInfo
