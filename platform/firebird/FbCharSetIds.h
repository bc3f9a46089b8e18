#pragma once

namespace FbText {

// Character set ids of the Firebird 3 catalogue (RDB$CHARACTER_SETS), the low byte of a column's id.
constexpr unsigned CsNone = 0;
constexpr unsigned CsOctets = 1;
constexpr unsigned CsAscii = 2;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;
constexpr unsigned CsIso8859_1 = 21;
constexpr unsigned CsIso8859_2 = 22;
constexpr unsigned CsDos852 = 45;
constexpr unsigned CsWin1250 = 51;

} // namespace FbText
