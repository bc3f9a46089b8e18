/*
 * Shares the excess width w - e out one pixel at a time, to the spaces first and to the leading
 * letters for the rest. A piece gives up one pixel, so a very short text can stay wider than e.
 */
#include "print/devices/printer/TekstOSzerokosci.h"

#include <algorithm>

namespace TekstOSzerokosci {

QList<TKawalek> Rozloz(const QString& tekst, int e, const std::function<int(const QString&)>& szerokosc)
{
    const int w = szerokosc(tekst);
    if (e >= w)
        return {{tekst, 0}};
    int n = w - e;
    int h = int(tekst.count(u' '));
    if (h == 0 || szerokosc(QStringLiteral(" ")) < 2)
        h = 0;
    else {
        // With w 50, e 47 and "ab cd", h is 1 and n is 2: a and b close up, then the space.
        h = std::min(h, n);
        n -= h;
    }
    QList<TKawalek> kawalki;
    int x = 0;
    QString reszta = tekst;
    while (!reszta.isEmpty()) {
        QString kawalek;
        if (n >= 1) {
            kawalek = reszta.left(1);
            if (kawalek == u" ")
                --h;
            else
                --n;
        } else if (h >= 1) {
            const qsizetype spacja = reszta.indexOf(u' ');
            kawalek = spacja < 0 ? reszta : reszta.left(spacja + 1);
            --h;
        } else {
            kawalki.append({reszta, x});
            break;
        }
        kawalki.append({kawalek, x});
        x += szerokosc(kawalek) - 1;
        reszta.remove(0, kawalek.size());
    }
    return kawalki;
}

} // namespace TekstOSzerokosci
