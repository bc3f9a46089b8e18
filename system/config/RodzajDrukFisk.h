#pragma once

#include <cstdint>

// The fiscal-printer kinds the drivers report.
enum TrodzajDrukFisk : uint8_t {
    drfNone, drfPosnet, drfElzab, drfSpark, drfSpark108, drfElzabDLL, drfPosnetDLL, drfSterowPOSNET,
    drfSterowEPZAP, drfSterowSPARK, drfPosnet2001, drfInnova, drfGiga, drfProgZew, drfNewPosnet,
};

// The ERP's configuration keeps a printer number of its own, not the kind.
namespace TRodzajeDrukarekFiskalnych {

// drfNone for an unknown number.
TrodzajDrukFisk KonfNumerNaTypLMKQOR(int32_t numer);
// 0 for a kind without a number.
int32_t TypNaKonfNumerLMKQOR(TrodzajDrukFisk typ);

} // namespace TRodzajeDrukarekFiskalnych
