#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/CanvasyWydruku.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/OpisDruk.h"
#include "print/devices/drukarz/PozycjeOpisu.h"
#include "print/devices/drukarz/StanDrukarki.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/objects/PrintObject.h"

#include <QRegularExpression>

using namespace KodyOpisu;

void TopisDruk::RozwinPetle()
{
    if (Linie.isEmpty())
        return;
    const QString koniecLinii = KodyOpisu::Kod(KoniecLinii);
    for (;;) {
        const qsizetype przed = Bufor.size();
        const int wywolania = Fdrukarz->IloscWywolan();
        bool koniec = false;
        bool pusty = false;
        for (const QString& opis : Linie) {
            QString linia = opis;
            Fdrukarz->ObsluzZdarzenia(linia);
            QStringList wyjscie = linia.split(koniecLinii);
            wyjscie.removeLast();
            for (QString l : wyjscie) {
                if (UsunKod(l, QChar(KoniecPetli)))
                    koniec = true;
                if (MaKod(l, QChar(PustyPrzebieg)))
                    pusty = true;
                if (l.isEmpty() || MaKod(l, QChar(PominLinie)))
                    continue;
                Bufor << l;
            }
        }
        if (pusty)
            Bufor.erase(Bufor.begin() + przed, Bufor.end());
        // A pass that asked no handler would repeat forever.
        if (!jestPetla || koniec || Fdrukarz->IloscWywolan() == wywolania)
            break;
    }
    Linie.clear();
}

TPrintObject* TopisDruk::ObiektLinii(const QString& linia) const
{
    if (!MaKod(linia, QChar(ObiektWydruku)))
        return nullptr;
    for (const TPozycjaOpisu& p : RozbijNaPozycje(linia))
        if (p.Otwarcie.unicode() == ObiektWydruku)
            return Fdrukarz->ObiektWydruku(p.Tresc().toInt());
    return nullptr;
}

void TopisDruk::ZmierzPozycje(const QString& pozycja, TPrintLength& szer, TPrintLength& wys, TPrintLength& wysBazy) const
{
    szer = wys = wysBazy = TPrintLength();
    const QList<TPozycjaOpisu> p = RozbijNaPozycje(pozycja);
    if (p.isEmpty())
        return;
    const TPozycjaOpisu& poz = p.first();
    const char16_t k = poz.Otwarcie.unicode();
    if (k == ZdarzenieInfo || k == 0)
        return;
    if (k == ObiektWydruku) {
        TPrintObject* obiekt = Fdrukarz->ObiektWydruku(poz.Tresc().toInt());
        IBuforCanvas* blok = Fdrukarz->Canvasy() && Fdrukarz->Canvasy()->Tekstowe() ? Fdrukarz->Canvasy()->Miara() : nullptr;
        if (blok)
            blok->PoczatekBloku();
        try {
            wys = obiekt->Height();
            szer = obiekt->Width();
        } catch (...) {
            if (blok)
                blok->KoniecBloku();
            throw;
        }
        if (blok)
            blok->KoniecBloku();
        return;
    }
    if (k == Bitmapa) {
        const int nr = poz.Tekst.size() > 2 ? poz.Tekst[2].unicode() - 2 : 0;
        if (nr >= 1 && nr <= Fdrukarz->ListaBitmap().size()) {
            szer = Fdrukarz->SzerokoscBmp(nr);
            wys = Fdrukarz->WysokoscBmp(nr);
        }
        return;
    }
    TAllPrinter& d = Urzadzenie();
    {
        StanDrukarki::TZapisStanu zapis(d);
        StanDrukarki::PoKodach(d, poz.Tresc(), [&](const QString& tekst) {
            TPrintLength s, w, b;
            d.ParamTekstu(tekst, s, w, b);
            szer += s;
            if (w > wys)
                wys = w;
            if (w > TPrintLength() && b > wysBazy)
                wysBazy = b;
        });
    }
    if (StanDrukarki::Graficzny(d) && !StanDrukarki::Tekstowy(d)) {
        const TParamPoz kody = d.AktKody;
        const TCzcionka czcionka = d.Czcionka;
        d.ZmienFont(kody.Czcionka.nazwa, kody.Czcionka.size, kody.Czcionka.kolor);
        d.AktKody = kody;
        d.Czcionka = czcionka;
    }
}

namespace {

// The letters a frame cut at a page column leaves: the new column's first, the closed column's last.
std::pair<QChar, QChar> NaprawaRamki(QChar litera)
{
    switch (litera.unicode()) {
    case u'B': case u'M': return {u'A', u'C'};
    case u'D': return {u'D', u'I'};
    case u'E': return {u'I', u'E'};
    case u'G': case u'N': return {u'F', u'H'};
    case u'I': case u'L': case u'Q': return {u'I', u'I'};
    case u'J': return {u'J', u'J'};
    case u'K': case u'O': return {u'D', u'E'};
    case u'P': return {u'P', u'P'};
    default: return {QChar(), QChar()};
    }
}

bool JestRamka(const TPozycjaOpisu& p) { return p.Otwarcie.unicode() == Ramka; }

TPozycjaOpisu PozycjaTekstowa(const QString& tresc) { return {QChar(Tekst), Kod(Tekst) + tresc + Kod(KoniecPozycji)}; }

// The pieces a text wider than a page is cut into: words with the blanks before them, or single
// characters (a code is one piece).
QStringList Kawalki(const QString& tresc, bool znaki)
{
    QStringList wynik;
    if (znaki) {
        for (qsizetype i = 0; i < tresc.size(); ++i) {
            if (tresc[i] == SOH && i + 1 < tresc.size()) {
                wynik << tresc.mid(i, 2);
                ++i;
            } else {
                wynik << QString(tresc[i]);
            }
        }
        return wynik;
    }
    static const QRegularExpression slowo(QStringLiteral("\\s*\\S+|\\s+$"));
    for (auto it = slowo.globalMatch(tresc); it.hasNext();)
        wynik << it.next().captured();
    return wynik;
}

} // namespace

void TopisDruk::PodzielNaKolumny()
{
    TAllPrinter& d = Urzadzenie();
    Kolumny.assign(1, {});
    FiloscKol = 1;
    const TPrintLength pelna = d.Papier.SzerokoscMargMM;
    const bool zCzcionka = d.RodzajDrukowania() == rdGraficzny || d.RodzajDrukowania() == rdNaEkran || d.RodzajDrukowania() == rdRTF;
    auto stan = [&] {
        QString s;
        // The chosen font: the density codes that follow scale it again.
        if (zCzcionka) {
            const TCzcionka& f = d.AktKody.Czcionka;
            s = Kod(Czcionka) + ZapiszLiczbe(f.size) + QString::number(f.kolor) + f.nazwa + Kod(KoniecPozycji);
        }
        return s + StanDrukarki::KodyStanu(d);
    };
    // Width, height and base of an item as the split measures it.
    auto zmierz = [&](const TPozycjaOpisu& p, TPrintLength& s, TPrintLength& w, TPrintLength& b) {
        ZmierzPozycje(p.Tekst, s, w, b);
        const char16_t k = p.Otwarcie.unicode();
        if (k == Ramka) {
            s = TPrintLength(int(BezKodow(p.Tresc()).size())) * d.Czcionka.SzerZnTab;
            if (d.RodzajDrukowania() == rdPDF)
                w = TPrintLength::FromDecimalText(QStringLiteral("2.5"));
        } else if (k == Pole || k == PoleWTab) {
            s = TPrintLength(p.Parametr()) * d.Czcionka.SzerZnTab;
        }
    };
    int nr = 0;
    for (const QString& zBufora : Bufor) {
        QString linia = zBufora;
        QString przod;
        if (UsunKod(linia, QChar(BlokOn)))
            przod += Kod(BlokOn);
        if (UsunKod(linia, QChar(BlokOff)))
            przod += Kod(BlokOff);
        linia = przod + linia;
        auto rec = std::make_shared<TDanLin>();
        rec->nrLin = nr++;
        // A print object's line goes without the state around it; one that divides over pages is in
        // every page column it needs.
        if (TPrintObject* obiekt = ObiektLinii(linia)) {
            if (obiekt->CanDivideOnPage()) {
                const int ile = std::max(1, int(obiekt->ColumnCount()));
                if (ile > MaxKolumn)
                    throw Exception(QStringLiteral("Wydruk potrzebuje więcej niż %1 kolumn stron.").arg(MaxKolumn));
                while (int(Kolumny.size()) < ile)
                    Kolumny.emplace_back();
                FiloscKol = std::max(FiloscKol, ile);
                for (int k = 0; k < ile; ++k)
                    Kolumny[size_t(k)].append({linia, rec});
            } else {
                for (const TPozycjaOpisu& p : RozbijNaPozycje(linia))
                    if (p.Otwarcie.unicode() == ObiektWydruku) {
                        TPrintLength s;
                        ZmierzPozycje(p.Tekst, s, rec->WysLin, rec->WysBazy);
                    }
                Kolumny.front().append({linia, rec});
            }
            continue;
        }

        QList<TPozycjaOpisu> czesci[3];
        int ostatnia = 0;
        for (const TPozycjaOpisu& p : RozbijNaPozycje(linia)) {
            if (!p.Otwarcie.isNull() && p.Otwarcie.unicode() != Czcionka) {
                const QString tresc = p.Tresc();
                ostatnia = MaKod(tresc, QChar(CzescSrodek)) ? 1 : MaKod(tresc, QChar(CzescPrawa)) ? 2 : 0;
            }
            czesci[ostatnia] << p;
        }
        QList<TPozycjaOpisu> kolejka = czesci[0] + czesci[1] + czesci[2];

        int kol = 0;
        int najdalsza = 0;
        QList<TPozycjaOpisu> wKolumnie;
        QString poczatek = stan();
        TPrintLength zostalo = pelna;
        auto zamknij = [&] {
            QString t = poczatek;
            for (const TPozycjaOpisu& p : wKolumnie)
                t += p.Tekst;
            Kolumny[size_t(kol)].append({t, rec});
            wKolumnie.clear();
        };
        auto nastepna = [&] {
            ++kol;
            if (kol >= int(Kolumny.size())) {
                if (int(Kolumny.size()) >= MaxKolumn)
                    throw Exception(QStringLiteral("Wydruk potrzebuje więcej niż %1 kolumn stron.").arg(MaxKolumn));
                Kolumny.emplace_back();
            }
            FiloscKol = std::max(FiloscKol, kol + 1);
            najdalsza = std::max(najdalsza, kol);
            poczatek = stan();
            zostalo = pelna;
        };
        // Closes the column before an item that does not fit; a frame cut there is mended.
        auto przejdz = [&](QList<TPozycjaOpisu>& jednostka, TPrintLength& szer) {
            qsizetype ostatniaRamka = -1;
            for (qsizetype i = wKolumnie.size() - 1; i >= 0 && ostatniaRamka < 0; --i)
                if (JestRamka(wKolumnie[i]))
                    ostatniaRamka = i;
            const bool przyRamce = !jednostka.isEmpty() && (JestRamka(jednostka.first())
                                                              || (!wKolumnie.isEmpty() && JestRamka(wKolumnie.last())));
            QChar nowa;
            if (przyRamce && ostatniaRamka >= 0) {
                QString& t = wKolumnie[ostatniaRamka].Tekst;
                const qsizetype poz = t.size() - 3;
                if (poz >= 0) {
                    const auto [pierwsza, druga] = NaprawaRamki(t[poz]);
                    if (!pierwsza.isNull()) {
                        t[poz] = druga;
                        nowa = pierwsza;
                    }
                }
            }
            // Page column 1 carries every line's record.
            if (!wKolumnie.isEmpty() || kol == 0)
                zamknij();
            nastepna();
            if (!nowa.isNull()) {
                if (JestRamka(jednostka.first())) {
                    QString& t = jednostka.first().Tekst;
                    qsizetype i = 2;
                    while (i + 1 < t.size() && t[i] == SOH && t[i + 1].unicode() != KoniecPozycji)
                        i += 2;
                    t.insert(i, nowa);
                } else {
                    jednostka.prepend({QChar(Ramka), Kod(Ramka) + nowa + Kod(KoniecPozycji)});
                }
                szer += d.Czcionka.SzerZnTab;
            }
        };
        while (!kolejka.isEmpty()) {
            TPozycjaOpisu p = kolejka.takeFirst();
            if (p.Otwarcie.isNull() || p.Otwarcie.unicode() == Czcionka) {
                if (!p.Otwarcie.isNull())
                    StanDrukarki::ZastosujCzcionke(d, p);
                wKolumnie << p;
                continue;
            }
            QList<TPozycjaOpisu> jednostka{p};
            if (UsunKod(jednostka.first().Tekst, QChar(KolumnaOn))) {
                while (!MaKod(jednostka.last().Tekst, QChar(KolumnaOff)) && !kolejka.isEmpty())
                    jednostka << kolejka.takeFirst();
                UsunKod(jednostka.last().Tekst, QChar(KolumnaOff));
            }
            TPrintLength szer, wys, baza;
            for (const TPozycjaOpisu& j : jednostka) {
                TPrintLength s, w, b;
                zmierz(j, s, w, b);
                szer += s;
                wys = std::max(wys, w);
                baza = std::max(baza, b);
            }
            rec->WysLin = std::max(rec->WysLin, wys);
            rec->WysBazy = std::max(rec->WysBazy, baza);
            if (szer > zostalo && szer <= pelna) {
                przejdz(jednostka, szer);
            } else if (szer > pelna) {
                if (jednostka.size() > 1) {
                    kolejka = jednostka + kolejka;
                    continue;
                }
                const QString tresc = p.Tresc();
                const QStringList kawalki = p.JestTekstem() ? Kawalki(tresc, Kawalki(tresc, false).size() <= 1) : QStringList();
                if (kawalki.size() > 1) {
                    QList<TPozycjaOpisu> nowe;
                    for (const QString& k : kawalki)
                        nowe << PozycjaTekstowa(k);
                    kolejka = nowe + kolejka;
                    continue;
                }
                // Alone in a page column of its own.
                przejdz(jednostka, szer);
                wKolumnie << jednostka;
                StanDrukarki::ZastosujKody(d, p.Tresc());
                zamknij();
                nastepna();
                continue;
            }
            for (const TPozycjaOpisu& j : jednostka) {
                wKolumnie << j;
                if (j.Otwarcie.unicode() != Ramka)
                    StanDrukarki::ZastosujKody(d, j.Tresc());
            }
            zostalo = std::max(TPrintLength(), zostalo - szer);
        }
        if (!wKolumnie.isEmpty() || Kolumny[size_t(kol)].isEmpty() || Kolumny[size_t(kol)].last().Lin != rec)
            zamknij();
        // Every page column leaves the font and state that follow the whole line.
        const QString koniec = stan();
        for (int k = 0; k <= std::max(najdalsza, kol); ++k) {
            QList<TLiniaKolumny>& kolumna = Kolumny[size_t(k)];
            if (!kolumna.isEmpty() && kolumna.last().Lin == rec)
                kolumna.last().Tekst += koniec;
        }
    }
    Fdrukarz->FiloscKolumn = std::max(Fdrukarz->FiloscKolumn, FiloscKol);
}

void TopisDruk::PoliczWysokosc()
{
    Wysokosc = TPrintLength();
    if (!Kolumny.empty())
        for (const TLiniaKolumny& l : Kolumny.front())
            Wysokosc += l.Lin->WysLin;
}

void TopisDruk::Wyczysc()
{
    Linie.clear();
    Bufor.clear();
    Kolumny.clear();
    FiloscKol = 0;
    LiniaTekst.clear();
    nrPliku = 0;
}
