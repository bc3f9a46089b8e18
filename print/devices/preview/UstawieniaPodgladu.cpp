/*
 * Computes where the preview's pages stand and which of them are in view. ObliczGeometrie turns
 * paper and zoom into pixel sizes, RozmiescStrony derives the panels per row from them and the
 * window, and the position and range methods use both results. With one column, pages flow across
 * rows; with more, each page has its own row.
 */
#include "print/devices/preview/UstawieniaPodgladu.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds up: 7 pages at 3 per row need 3 rows. A divisor of 0 gives 0, which covers calls made
// before RozmiescStrony has set the row length.
int Ceil(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

int PikseleZMM(const Currency& aMM, const Currency& aPktPerMM)
{
    return int(std::nearbyint((aMM * aPktPerMM).ToDouble()));
}

void TUstawieniaPodgladu::clone(const TUstawieniaPodgladu& aUst, bool aZmianaOrientacji)
{
    *this = aUst;
    if (aZmianaOrientacji) {
        std::swap(PageWidth, PageHeight);
        std::swap(ClientPageWidth, ClientPageHeight);
    }
}

void TUstawieniaPodgladu::ObliczGeometrie(int aDPI)
{
    PktPerInch = Currency(int64_t(std::nearbyint(double(aDPI) * Skala / 100.0)));
    // Raw values carry four decimals, so 254000 is 25.4 mm per inch. At 96 per inch this gives
    // 3.7795 pixels per mm, and 297 mm become 1123 pixels, or 1125 with the 2 added below.
    PktPerMM = PktPerInch / Currency::FromRaw(254000);
    PageHeight = PikseleZMM(CalWysMM, PktPerMM) + 2;
    PageWidth = PikseleZMM(CalSzerMM, PktPerMM) + 2;
    ClientPageHeight = PikseleZMM(WysokoscMM, PktPerMM);
    ClientPageWidth = PikseleZMM(SzerokoscMM, PktPerMM);
}

void TUstawieniaPodgladu::RozmiescStrony(int aMaxPageWidth, int aMaxPageHeight, bool aWszystkie)
{
    // At least one page counts as fitting, even when it is larger than the window, so a row never
    // has zero places.
    IleKartekMozliwychNaEkranieY = std::max(1, Height / (aMaxPageHeight + Odstep));
    IleKartekMozliwychNaEkranieX = std::max(1, Width / (aMaxPageWidth + Odstep));
    // Two rows more than fit get panels; the total is capped below at the number of pages times
    // columns.
    IleKartekDoObslugiNaEkranieY = IleKartekMozliwychNaEkranieY + 2;
    if (IloscKol <= 1) {
        IleKartekDoObslugiNaEkranieX = IleKartekMozliwychNaEkranieX;
        IleWierszyStron = Ceil(iloscStr, IleKartekDoObslugiNaEkranieX);
    } else {
        IleKartekDoObslugiNaEkranieX = IloscKol;
        IleWierszyStron = iloscStr;
    }
    const int wszystkie = iloscStr * std::max(1, IloscKol);
    IleMaxStron = aWszystkie ? wszystkie : std::min(IleKartekDoObslugiNaEkranieX * IleKartekDoObslugiNaEkranieY, wszystkie);
}

int TUstawieniaPodgladu::WysokoscTresci(int aMaxPageHeight) const
{
    const int wiersze = IloscKol <= 1 ? Ceil(iloscStr, IleKartekDoObslugiNaEkranieX) : iloscStr;
    return wiersze * (aMaxPageHeight + Odstep);
}

int TUstawieniaPodgladu::SzerokoscTresci(int aMaxPageWidth) const
{
    // A printout without pages has nothing to scroll across.
    return iloscStr > 0 ? std::max(1, IloscKol) * (aMaxPageWidth + Odstep) : 0;
}

int TUstawieniaPodgladu::Wiersz(int aNrStr) const
{
    return IloscKol <= 1 ? Ceil(aNrStr, IleKartekDoObslugiNaEkranieX) : aNrStr;
}

int TUstawieniaPodgladu::Miejsce(int aNrStr, int aNrKol) const
{
    if (IloscKol > 1)
        return aNrKol;
    const int miejsce = IleKartekDoObslugiNaEkranieX > 0 ? aNrStr % IleKartekDoObslugiNaEkranieX : 0;
    // A remainder of 0 means the last place: at 3 per row, page 6 stands at place 3 and page 7 at
    // place 1.
    return miejsce == 0 ? IleKartekDoObslugiNaEkranieX : miejsce;
}

int TUstawieniaPodgladu::PozycjaX(int aNrStr, int aNrKol, int aMaxPageWidth) const
{
    return (aMaxPageWidth + Odstep) * (Miejsce(aNrStr, aNrKol) - 1) - PrzesuniecieX + Poczatek;
}

int TUstawieniaPodgladu::PozycjaY(int aNrStr, int aMaxPageHeight) const
{
    return (aMaxPageHeight + Odstep) * (Wiersz(aNrStr) - 1) - PrzesuniecieY + Poczatek;
}

void TUstawieniaPodgladu::UstalWidoczneStrony(bool aWszystkie)
{
    if (aWszystkie) {
        PierwszaWidocznaStrona = 1;
        OstatniaWidocznaStrona = iloscStr;
        return;
    }
    // With a page height of 1125 a row takes 1155 pixels. Offset 1200 and 900 available pixels
    // give row index 1 for both ends, so at 2 pages per row pages 3 to 4 are visible.
    const int wiersz = PrzesuniecieY / (PageHeight + Odstep);
    const int ostatniWiersz = (PrzesuniecieY + DostepnyObszarY) / (PageHeight + Odstep);
    if (IloscKol <= 1) {
        PierwszaWidocznaStrona = wiersz * IleKartekMozliwychNaEkranieX + 1;
        OstatniaWidocznaStrona = (ostatniWiersz + 1) * IleKartekMozliwychNaEkranieX;
    } else {
        PierwszaWidocznaStrona = wiersz + 1;
        OstatniaWidocznaStrona = ostatniWiersz + 1;
    }
    OstatniaWidocznaStrona = std::min(OstatniaWidocznaStrona, iloscStr);
}

// Walks down page by page, because pages scale and gaps do not; aPageSize is the size at the new
// zoom. From 100 to 200 with pages of 1000, offset 615 leaves 600 after the start margin. One page
// takes 500 of it and the gap 30, and the remaining 70 become 140: 15 + 1000 + 30 + 140 = 1185.
int TUstawieniaPodgladu::PrzeliczPrzesuniecie(int aPrzesuniecie, int aPageSize, int aSkala, int aPopSkala)
{
    if (aPopSkala <= 0)
        return aPrzesuniecie;
    const double r = double(aSkala) / aPopSkala;
    int y = aPrzesuniecie;
    int reszta = 0;
    if (y >= Poczatek) {
        reszta = y - Poczatek;
        y = Poczatek;
    }
    while (reszta > 0) {
        if (aPageSize > r * reszta) {
            y += int(std::nearbyint(double(reszta) * aSkala / aPopSkala));
            break;
        }
        y += aPageSize;
        reszta -= int(std::nearbyint(aPageSize / r));
        if (reszta <= 0)
            break;
        if (reszta >= Odstep) {
            y += Odstep;
            reszta -= Odstep;
        } else {
            // The offset ends inside a gap, so the rest is added unscaled.
            y += reszta;
            break;
        }
    }
    return y;
}
