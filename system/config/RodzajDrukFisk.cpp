#include "system/config/RodzajDrukFisk.h"

#include <iterator>

namespace {

struct TTypDrukarki {
    int32_t Numer;
    TrodzajDrukFisk Typ;
};

// The selectable printers; the numbering skips 9.
constexpr TTypDrukarki ListaDrukarek[] = {
    {0, drfNone},          {1, drfPosnet},       {2, drfElzab},         {3, drfSpark},     {4, drfSpark108},
    {5, drfElzabDLL},      {6, drfPosnetDLL},    {7, drfSterowPOSNET},  {8, drfSterowEPZAP},
    {10, drfPosnet2001},   {11, drfInnova},      {12, drfGiga},         {13, drfNewPosnet},
};

} // namespace

namespace TRodzajeDrukarekFiskalnych {

TrodzajDrukFisk KonfNumerNaTypLMKQOR(int32_t numer)
{
    for (const TTypDrukarki& d : ListaDrukarek)
        if (d.Numer == numer)
            return d.Typ;
    return drfNone;
}

int32_t TypNaKonfNumerLMKQOR(TrodzajDrukFisk typ)
{
    for (const TTypDrukarki& d : ListaDrukarek)
        if (d.Typ == typ)
            return d.Numer;
    return 0;
}

} // namespace TRodzajeDrukarekFiskalnych
