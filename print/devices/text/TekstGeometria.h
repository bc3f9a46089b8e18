#pragma once

#include "print/engine/PrintTypes.h"

class TPrintParamList;

// Character cells of text mode: 25.4 mm / CPI wide and 25.4 mm / LPI high.
namespace TekstGeometria {

constexpr int32_t PoczatkoweLPI = 8;
constexpr int32_t CpiZwykly = 10;
// Wide print: set with the code of CPI 10 and the wide-print code.
constexpr int32_t CpiSzerokiegoDruku = 5;

// The characters per inch of a font size: the printout's code set decides where the print type needs
// control codes (the nearest CPI the set has a code for); without settings the size alone decides.
int32_t CpiDlaRozmiaru(TPrintParamList* aParamList, int32_t aSize);
// 25.4 / aNaCal rounded to a print length.
TPrintLength Krok(int32_t aNaCal);
// trunc(a / b) and round(a / b) (halves to even), exactly.
int32_t Obciete(TPrintLength a, TPrintLength b);
int32_t Zaokraglone(TPrintLength a, TPrintLength b);
// The text page of the settings' text paper (or the fallback page) written into the settings.
void UstawStrone(TPrintParamList* aParamList, TPrintLength aWysokoscLinii);

} // namespace TekstGeometria
