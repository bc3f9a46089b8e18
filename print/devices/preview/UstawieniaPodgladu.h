#pragma once

#include "platform/rtl/Currency.h"

#include <cstdint>

// Geometry and scroll state of the preview: paper in millimetres, the zoomed resolution, the page panels in
// pixels and the visible page range. Pages stand 15 px from the top left corner with 30 px between them.
class TUstawieniaPodgladu {
public:
    static constexpr int Odstep = 30;
    static constexpr int Poczatek = 15;

    virtual ~TUstawieniaPodgladu() = default;
    // Copies every field; a page of the other orientation swaps the pixel sizes.
    virtual void clone(const TUstawieniaPodgladu& aUst, bool aZmianaOrientacji);

    // The zoomed resolution and the pixel sizes of a page from the paper and the zoom, at aDPI.
    void ObliczGeometrie(int aDPI);
    // Panel counts and page rows for the client size; aWszystkie keeps a panel for every page.
    void RozmiescStrony(int aMaxPageWidth, int aMaxPageHeight, bool aWszystkie);
    // Content extent of all pages in pixels.
    int WysokoscTresci(int aMaxPageHeight) const;
    int SzerokoscTresci(int aMaxPageWidth) const;
    // The top left corner of the panel of page n, column k at the current scroll offsets.
    int PozycjaX(int aNrStr, int aNrKol, int aMaxPageWidth) const;
    int PozycjaY(int aNrStr, int aMaxPageHeight) const;
    // The row and the place in the row of a page.
    int Wiersz(int aNrStr) const;
    int Miejsce(int aNrStr, int aNrKol) const;
    // The visible range for the scroll offset; aWszystkie shows every page.
    void UstalWidoczneStrony(bool aWszystkie);
    // An offset at the previous zoom brought to the current one; gaps keep their size.
    static int PrzeliczPrzesuniecie(int aPrzesuniecie, int aPageSize, int aSkala, int aPopSkala);

    int Skala = 100;
    int PopSkala = 100;
    int iloscStr = 0;
    int IloscKol = 1;
    int AktStr = 1;
    int AktKol = 1;
    Currency PktPerInch = Currency(96);
    Currency PktPerMM = Currency::FromRaw(37795);
    bool MarginesWidoczny = false;
    Currency CalWysMM = Currency(297);
    Currency CalSzerMM = Currency(210);
    Currency WysokoscMM = Currency(297);
    Currency SzerokoscMM = Currency(210);
    Currency MarGornyFiz;
    Currency MarLewyFiz;
    int Width = 0;
    int Height = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    int ClientPageHeight = 0;
    int ClientPageWidth = 0;
    int DostepnyObszarY = 0;
    int DostepnyObszarX = 0;
    int IleKartekMozliwychNaEkranieX = 1;
    int IleKartekMozliwychNaEkranieY = 1;
    int IleKartekDoObslugiNaEkranieX = 0;
    int IleKartekDoObslugiNaEkranieY = 0;
    int IleMaxStron = 0;
    int IleWierszyStron = 0;
    int PGoraHeight = 0;
    int PrzesuniecieY = 0;
    int PrzesuniecieX = 0;
    int PierwszaWidocznaStrona = 1;
    int OstatniaWidocznaStrona = 0;
};

// Whole pixels of a length in millimetres, halves to even.
int PikseleZMM(const Currency& aMM, const Currency& aPktPerMM);
