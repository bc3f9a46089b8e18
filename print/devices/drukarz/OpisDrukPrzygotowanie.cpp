#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/OpisDruk.h"
#include "print/devices/drukarz/PozycjeOpisu.h"
#include "print/devices/drukarz/StanDrukarki.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/CanvasyWydruku.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/objects/PrintObject.h"

#include <QRegularExpression>

using namespace KodyOpisu;

void TopisDruk::RozwinPetle()
{
    if (Linie.isEmpty())
        return;
    const QString koniecLinii = KodyOpisu::Kod(KoniecLinii);
    for (int przebieg = 1;; ++przebieg) {
        if (przebieg > MaxPrzebiegowPetli)
            throw Exception(QStringLiteral("Wydruk \"%1\": pętla opisu %2 nie kończy się, przerwano po %3 przebiegach.")
                                .arg(Fdrukarz->Tytul(), Nazwa())
                                .arg(MaxPrzebiegowPetli));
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

QString TopisDruk::Nazwa() const
{
    static const char* const nazwy[] = {"NadStr", "NagDok", "NagStr",  "NagDok2", "NagStr2", "Poz",
                                        "StoStr2", "StoDok2", "StoStr", "StoDok", "PodStr"};
    const std::array<TopisDruk*, 11> listy = Fdrukarz->Listy();
    for (size_t i = 0; i < listy.size(); ++i)
        if (listy[i] == this)
            return QString::fromLatin1(nazwy[i]);
    return QString();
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
        {
            // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
            const TFinally sprzatanie([&] {
                if (blok)
                    blok->KoniecBloku();
            });
            wys = obiekt->Height();
            szer = obiekt->Width();
        }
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

// Page columns up to the needed count; more than the limit is an error.
void DodajKolumny(TopisDruk& aOpis, int aIle)
{
    if (aIle > TopisDruk::MaxKolumn)
        throw Exception(QStringLiteral("Wydruk potrzebuje więcej niż %1 kolumn stron.").arg(TopisDruk::MaxKolumn));
    while (int(aOpis.Kolumny.size()) < aIle)
        aOpis.Kolumny.emplace_back();
}

// The block codes of a line go to its front.
QString BlokiNaPoczatku(QString aLinia)
{
    QString przod;
    if (UsunKod(aLinia, QChar(BlokOn)))
        przod += Kod(BlokOn);
    if (UsunKod(aLinia, QChar(BlokOff)))
        przod += Kod(BlokOff);
    return przod + aLinia;
}

// The items of a line in the order they are laid out: the left part, the middle part, the right part.
QList<TPozycjaOpisu> PozycjeWCzesciach(const QString& aLinia)
{
    QList<TPozycjaOpisu> czesci[3];
    int ostatnia = 0;
    for (const TPozycjaOpisu& p : RozbijNaPozycje(aLinia)) {
        if (!p.Otwarcie.isNull() && p.Otwarcie.unicode() != Czcionka) {
            const QString tresc = p.Tresc();
            ostatnia = MaKod(tresc, QChar(CzescSrodek)) ? 1 : MaKod(tresc, QChar(CzescPrawa)) ? 2 : 0;
        }
        czesci[ostatnia] << p;
    }
    return czesci[0] + czesci[1] + czesci[2];
}

// One line laid out over the page columns: items go into the current column while they fit, a unit that
// does not fit opens the next column (a frame cut there is mended), a text wider than a page is cut into
// pieces. Each column's part starts with the device's state at that point.
class TRozkladLinii {
public:
    TRozkladLinii(TopisDruk& aOpis, TAllPrinter& aUrzadzenie, TPrintLength aPelna, std::shared_ptr<TDanLin> aRec)
        : fOpis(aOpis), d(aUrzadzenie), fPelna(aPelna), fZostalo(aPelna), fRec(std::move(aRec))
    {
        fZCzcionka = d.Wyjscie().CzcionkaWKolumnach();
        fPoczatek = Stan();
    }

    void Rozloz(QList<TPozycjaOpisu> kolejka)
    {
        while (!kolejka.isEmpty()) {
            TPozycjaOpisu p = kolejka.takeFirst();
            if (p.Otwarcie.isNull() || p.Otwarcie.unicode() == Czcionka) {
                if (!p.Otwarcie.isNull())
                    StanDrukarki::ZastosujCzcionke(d, p);
                fWKolumnie << p;
                continue;
            }
            QList<TPozycjaOpisu> jednostka = Jednostka(p, kolejka);
            const TPrintLength szer = ZmierzJednostke(jednostka);
            if (szer > fPelna) {
                if (jednostka.size() > 1) {
                    kolejka = jednostka + kolejka;
                    continue;
                }
                if (const QList<TPozycjaOpisu> nowe = Pocieta(p); !nowe.isEmpty()) {
                    kolejka = nowe + kolejka;
                    continue;
                }
                SamaWKolumnie(p, jednostka, szer);
                continue;
            }
            Dopisz(jednostka, szer);
        }
    }

    // Closes the last column and leaves the font and state that follow the whole line in every page column
    // it reached.
    void Zakoncz()
    {
        const QList<TLiniaKolumny>& ostatnia = fOpis.Kolumny[size_t(fKol)];
        if (!fWKolumnie.isEmpty() || ostatnia.isEmpty() || ostatnia.last().Lin != fRec)
            Zamknij();
        const QString koniec = Stan();
        for (int k = 0; k <= std::max(fNajdalsza, fKol); ++k) {
            QList<TLiniaKolumny>& kolumna = fOpis.Kolumny[size_t(k)];
            if (!kolumna.isEmpty() && kolumna.last().Lin == fRec)
                kolumna.last().Tekst += koniec;
        }
    }

private:
    QString Stan() const
    {
        QString s;
        // The chosen font: the density codes that follow scale it again.
        if (fZCzcionka) {
            const TCzcionka& f = d.AktKody.Czcionka;
            s = Kod(Czcionka) + ZapiszLiczbe(f.size) + QString::number(f.kolor) + f.nazwa + Kod(KoniecPozycji);
        }
        return s + StanDrukarki::KodyStanu(d);
    }

    // An item with the items up to the end of its "keep in one column" group.
    static QList<TPozycjaOpisu> Jednostka(const TPozycjaOpisu& p, QList<TPozycjaOpisu>& kolejka)
    {
        QList<TPozycjaOpisu> jednostka{p};
        if (UsunKod(jednostka.first().Tekst, QChar(KolumnaOn))) {
            while (!MaKod(jednostka.last().Tekst, QChar(KolumnaOff)) && !kolejka.isEmpty())
                jednostka << kolejka.takeFirst();
            UsunKod(jednostka.last().Tekst, QChar(KolumnaOff));
        }
        return jednostka;
    }

    // Width, height and base of an item as the split measures it.
    void Zmierz(const TPozycjaOpisu& p, TPrintLength& s, TPrintLength& w, TPrintLength& b) const
    {
        fOpis.ZmierzPozycje(p.Tekst, s, w, b);
        const char16_t k = p.Otwarcie.unicode();
        if (k == Ramka) {
            s = TPrintLength(int(BezKodow(p.Tresc()).size())) * d.Czcionka.SzerZnTab;
            w = d.Wyjscie().WysokoscRamki(w);
        } else if (k == Pole || k == PoleWTab) {
            s = TPrintLength(p.Parametr()) * d.Czcionka.SzerZnTab;
        }
    }

    // The unit's width; its height and base raise the line's.
    TPrintLength ZmierzJednostke(const QList<TPozycjaOpisu>& jednostka)
    {
        TPrintLength szer, wys, baza;
        for (const TPozycjaOpisu& j : jednostka) {
            TPrintLength s, w, b;
            Zmierz(j, s, w, b);
            szer += s;
            wys = std::max(wys, w);
            baza = std::max(baza, b);
        }
        fRec->WysLin = std::max(fRec->WysLin, wys);
        fRec->WysBazy = std::max(fRec->WysBazy, baza);
        return szer;
    }

    // A text item wider than a page cut into words, or into characters when it is one word; empty when it
    // cannot be cut.
    static QList<TPozycjaOpisu> Pocieta(const TPozycjaOpisu& p)
    {
        const QString tresc = p.Tresc();
        const QStringList kawalki = p.JestTekstem() ? Kawalki(tresc, Kawalki(tresc, false).size() <= 1) : QStringList();
        QList<TPozycjaOpisu> nowe;
        if (kawalki.size() > 1)
            for (const QString& k : kawalki)
                nowe << PozycjaTekstowa(k);
        return nowe;
    }

    // A unit that fits a page goes into the current column, or opens the next one when the rest is too short.
    void Dopisz(QList<TPozycjaOpisu>& jednostka, TPrintLength szer)
    {
        if (szer > fZostalo)
            Przejdz(jednostka, szer);
        for (const TPozycjaOpisu& j : jednostka) {
            fWKolumnie << j;
            if (j.Otwarcie.unicode() != Ramka)
                StanDrukarki::ZastosujKody(d, j.Tresc());
        }
        fZostalo = std::max(TPrintLength(), fZostalo - szer);
    }

    // An item wider than a page that cannot be cut: alone in a page column of its own.
    void SamaWKolumnie(const TPozycjaOpisu& p, QList<TPozycjaOpisu>& jednostka, TPrintLength szer)
    {
        Przejdz(jednostka, szer);
        fWKolumnie << jednostka;
        StanDrukarki::ZastosujKody(d, p.Tresc());
        Zamknij();
        Nastepna();
    }

    void Zamknij()
    {
        QString t = fPoczatek;
        for (const TPozycjaOpisu& p : fWKolumnie)
            t += p.Tekst;
        fOpis.Kolumny[size_t(fKol)].append({t, fRec});
        fWKolumnie.clear();
    }

    void Nastepna()
    {
        ++fKol;
        DodajKolumny(fOpis, fKol + 1);
        fOpis.FiloscKol = std::max(fOpis.FiloscKol, fKol + 1);
        fNajdalsza = std::max(fNajdalsza, fKol);
        fPoczatek = Stan();
        fZostalo = fPelna;
    }

    // Closes the column before a unit that does not fit; a frame cut there is mended: the closed column's
    // last frame letter and the unit's first are the ones that end and start a frame.
    void Przejdz(QList<TPozycjaOpisu>& jednostka, TPrintLength& szer)
    {
        const QChar nowa = NaprawRamkeZamykanej(jednostka);
        // Page column 1 carries every line's record.
        if (!fWKolumnie.isEmpty() || fKol == 0)
            Zamknij();
        Nastepna();
        if (nowa.isNull())
            return;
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

    // Ends the column's last frame where a frame is cut before the unit; the letter the next column's
    // frame starts with, or none when no frame is cut.
    QChar NaprawRamkeZamykanej(const QList<TPozycjaOpisu>& jednostka)
    {
        qsizetype ostatniaRamka = -1;
        for (qsizetype i = fWKolumnie.size() - 1; i >= 0 && ostatniaRamka < 0; --i)
            if (JestRamka(fWKolumnie[i]))
                ostatniaRamka = i;
        const bool przyRamce = !jednostka.isEmpty()
                               && (JestRamka(jednostka.first()) || (!fWKolumnie.isEmpty() && JestRamka(fWKolumnie.last())));
        if (!przyRamce || ostatniaRamka < 0)
            return QChar();
        QString& t = fWKolumnie[ostatniaRamka].Tekst;
        const qsizetype poz = t.size() - 3;
        if (poz < 0)
            return QChar();
        const auto [pierwsza, druga] = NaprawaRamki(t[poz]);
        if (!pierwsza.isNull())
            t[poz] = druga;
        return pierwsza;
    }

    TopisDruk& fOpis;
    TAllPrinter& d;
    const TPrintLength fPelna;
    TPrintLength fZostalo;
    std::shared_ptr<TDanLin> fRec;
    bool fZCzcionka = false;
    int fKol = 0;
    int fNajdalsza = 0;
    QList<TPozycjaOpisu> fWKolumnie;
    QString fPoczatek;
};

} // namespace

void TopisDruk::PodzielNaKolumny()
{
    TAllPrinter& d = Urzadzenie();
    Kolumny.assign(1, {});
    FiloscKol = 1;
    const TPrintLength pelna = d.Papier.SzerokoscMargMM;
    int nr = 0;
    for (const QString& zBufora : Bufor) {
        const QString linia = BlokiNaPoczatku(zBufora);
        auto rec = std::make_shared<TDanLin>();
        rec->nrLin = nr++;
        if (TPrintObject* obiekt = ObiektLinii(linia)) {
            UmiescObiekt(linia, *obiekt, rec);
            continue;
        }
        TRozkladLinii rozklad(*this, d, pelna, rec);
        rozklad.Rozloz(PozycjeWCzesciach(linia));
        rozklad.Zakoncz();
    }
    Fdrukarz->FiloscKolumn = std::max(Fdrukarz->FiloscKolumn, FiloscKol);
}

void TopisDruk::UmiescObiekt(const QString& linia, TPrintObject& obiekt, const std::shared_ptr<TDanLin>& rec)
{
    // A print object's line goes without the state around it; one that divides over pages is in every page
    // column it needs.
    if (obiekt.CanDivideOnPage()) {
        const int ile = std::max(1, int(obiekt.ColumnCount()));
        DodajKolumny(*this, ile);
        FiloscKol = std::max(FiloscKol, ile);
        for (int k = 0; k < ile; ++k)
            Kolumny[size_t(k)].append({linia, rec});
        return;
    }
    for (const TPozycjaOpisu& p : RozbijNaPozycje(linia))
        if (p.Otwarcie.unicode() == ObiektWydruku) {
            TPrintLength s;
            ZmierzPozycje(p.Tekst, s, rec->WysLin, rec->WysBazy);
        }
    Kolumny.front().append({linia, rec});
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
