/*
 * Splits a line of marked-up description text into items and takes their parts back out. In a
 * line, a code is SOH plus one character, and an item runs from an opening code to the first
 * closing code. The splitter keeps the markup of each piece, so joining the Tekst of the results
 * gives the line again. The code helpers below it read SOH and the next character as one unit.
 */
#include "print/devices/drukarz/PozycjeOpisu.h"

#include "print/devices/drukarz/KodyOpisu.h"

using namespace KodyOpisu;

namespace {

qsizetype DlugoscNaglowka(QChar otwarcie) { return MaParametr(otwarcie) ? 3 : 2; }

} // namespace

// Six characters made of an opening without a parameter, "ab" and the closing code give od 2 and
// dl 4, cut to 2, hence "ab". An item left unclosed keeps its whole tail.
QString TPozycjaOpisu::Tresc() const
{
    if (Otwarcie.isNull())
        return Tekst;
    const qsizetype od = DlugoscNaglowka(Otwarcie);
    qsizetype dl = Tekst.size() - od;
    if (Tekst.endsWith(Kod(KoniecPozycji)) && dl >= 2)
        dl -= 2;
    return Tekst.mid(od, std::max<qsizetype>(dl, 0));
}

int TPozycjaOpisu::Parametr() const
{
    return MaParametr(Otwarcie) && Tekst.size() > 2 ? CzytajLiczbe(Tekst[2]) : 0;
}

QList<TPozycjaOpisu> RozbijNaPozycje(const QString& linia)
{
    QList<TPozycjaOpisu> wynik;
    qsizetype i = 0;
    const qsizetype n = linia.size();
    while (i < n) {
        if (linia[i] != SOH || i + 1 >= n) {
            // Text outside an item belongs to the item before it.
            if (wynik.isEmpty() || !wynik.last().Otwarcie.isNull())
                wynik.append({QChar(), QString()});
            wynik.last().Tekst += linia[i++];
            continue;
        }
        const QChar kod = linia[i + 1];
        const char16_t k = kod.unicode();
        const bool otwarcie = k == Tekst || k == Pole || k == PoleWTab || k == Proc || k == ProcTab || k == Ramka
                              || k == Bitmapa || k == ObiektWydruku || k == Czcionka || k == ZdarzenieInfo;
        if (!otwarcie) {
            wynik.append({QChar(), linia.mid(i, 2)});
            i += 2;
            continue;
        }
        // The search starts behind the header so that a parameter character is not mistaken for
        // part of a code.
        qsizetype j = std::min(i + DlugoscNaglowka(kod), n);
        // Other codes inside the item are stepped over as pairs and stay in its text; without a
        // closing code the item takes the rest of the line.
        while (j + 1 < n && !(linia[j] == SOH && linia[j + 1].unicode() == KoniecPozycji))
            j += linia[j] == SOH ? 2 : 1;
        const qsizetype koniec = j + 1 < n ? j + 2 : n;
        wynik.append({kod, linia.mid(i, koniec - i)});
        i = koniec;
    }
    return wynik;
}

bool MaKod(const QString& tekst, QChar c)
{
    for (qsizetype i = 0; i + 1 < tekst.size(); ++i)
        if (tekst[i] == SOH) {
            if (tekst[i + 1] == c)
                return true;
            ++i;
        }
    return false;
}

bool UsunKod(QString& tekst, QChar c)
{
    bool byl = false;
    for (qsizetype i = 0; i + 1 < tekst.size();) {
        if (tekst[i] != SOH) {
            ++i;
            continue;
        }
        if (tekst[i + 1] == c) {
            // The index stays put after a removal because the following characters have moved into
            // its place.
            tekst.remove(i, 2);
            byl = true;
        } else {
            i += 2;
        }
    }
    return byl;
}

QString BezKodow(const QString& tekst)
{
    QString wynik;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == SOH) {
            ++i;
            continue;
        }
        wynik += tekst[i];
    }
    return wynik;
}
