/*
 * Stores a block as strings, each with its own list of style markers. Lines are added to and
 * cleared from both containers together, because one index serves both. New text replaces
 * characters but leaves markers already on the line.
 */
#include "print/devices/text/SiatkaTekstowa.h"

#include <algorithm>

void TSiatkaTekstowa::WstawTekst(int32_t X, int32_t Y, const QString& aTekst, const QString&, int32_t aSize, int32_t,
                                 TFontStyles aStyle)
{
    if (X < 0 || Y < 0)
        return;
    WstawPusteLinie(Y);
    QString linia = fLinie[Y];
    if (linia.size() < X + 1)
        linia = linia.leftJustified(X, u' ');
    // Writing "XY" at column 2 turns "abcdef" into "abXYef"; at column 4, "ab" is first padded to
    // "ab  ".
    fLinie[Y] = linia.left(X) + aTekst + linia.mid(X + aTekst.size());
    if (aStyle == 0)
        return;
    TTextProperties poczatek;
    poczatek.X = X;
    poczatek.Style = aStyle;
    poczatek.Size = aSize;
    TTextProperties koniec;
    koniec.X = X + int32_t(aTekst.size());
    koniec.Wylaczeniowy = true;
    WstawZnacznik(fZnaczniki[size_t(Y)], poczatek);
    WstawZnacznik(fZnaczniki[size_t(Y)], koniec);
}

void TSiatkaTekstowa::WstawZnacznik(TTextPropertiesList& aLista, const TTextProperties& aZnacznik)
{
    // Keeps the list in column order, which PodajLinie needs to copy the text between markers.
    const auto miejsce = std::find_if(aLista.begin(), aLista.end(),
                                      [&](const TTextProperties& znacznik) { return znacznik.X >= aZnacznik.X; });
    aLista.insert(miejsce, aZnacznik);
}

void TSiatkaTekstowa::WstawPusteLinie(int32_t Y)
{
    // A negative Y adds nothing.
    while (Count() <= Y) {
        fLinie.append(QString());
        fZnaczniki.emplace_back();
    }
}

QChar TSiatkaTekstowa::PodajZnak(int32_t X, int32_t Y) const
{
    if (Y < 0 || Y >= Count() || X < 0 || X >= fLinie[Y].size())
        return u' ';
    return fLinie[Y][X];
}

void TSiatkaTekstowa::Clear()
{
    fLinie.clear();
    fZnaczniki.clear();
}
