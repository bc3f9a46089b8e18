#include "print/devices/drukarz/Drukarz.h"

#include "foundation/system/NazProg.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/StanDrukarki.h"
#include "print/devices/printer/AllPrinters.h"

using namespace KodyOpisu;

QString NazwaProducenta()
{
    if (zg_NazProg && zg_NazProg->JestDysData())
        return zg_NazProg->DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU);
    return QStringLiteral("Varnholt");
}

TDrukarz::TDrukarz(TAllPrinter* urzadzenie) : FUrzadzenie(urzadzenie ? urzadzenie : &AllPrinter())
{
    Poz.jestPetla = true;
    WyczyscDefinicje();
}

TDrukarz::~TDrukarz() = default;

std::array<TopisDruk*, 11> TDrukarz::Listy()
{
    return {&NadStr, &NagDok, &NagStr, &NagDok2, &NagStr2, &Poz, &StoStr2, &StoDok2, &StoStr, &StoDok, &PodStr};
}

QString TDrukarz::Tytul() const
{
    return fTytul.isEmpty() ? NazwaProducenta() + QStringLiteral(" - wydruk bez tytułu") : fTytul;
}

int TDrukarz::RejestrujBMP(const QImage& BMP, TPrintLength Szer, TPrintLength Wys)
{
    if (FListaBitmap.size() >= MaxBitmap)
        throw Exception(QStringLiteral("Na jednym wydruku można zarejestrować najwyżej %1 bitmap.").arg(MaxBitmap));
    FListaBitmap << BMP;
    FRozmiaryBmp.append({Szer, Wys});
    return int(FListaBitmap.size());
}

void TDrukarz::ObsluzZdarzenia(QString& linia)
{
    const QString norm = Kod(ZdarzenieNorm);
    const QString poz = Kod(ZdarzeniePoz);
    const QString info = Kod(ZdarzenieInfo);
    const QString koniecNazwy = Kod(KoniecNazwy);
    const QString koniecPozycji = Kod(KoniecPozycji);
    if (!linia.contains(norm) && !linia.contains(poz) && !linia.contains(info))
        return;
    QString wynik;
    QString reszta = linia;
    for (;;) {
        const qsizetype c = reszta.indexOf(norm);
        const qsizetype o = reszta.indexOf(poz);
        const qsizetype p = reszta.indexOf(info);
        qsizetype pierwszy = -1;
        for (const qsizetype i : {c, o, p})
            if (i >= 0 && (pierwszy < 0 || i < pierwszy))
                pierwszy = i;
        if (pierwszy < 0) {
            wynik += reszta;
            break;
        }
        const QString& koniec = pierwszy == p ? koniecPozycji : koniecNazwy;
        qsizetype k = reszta.indexOf(koniec, pierwszy + 2);
        if (k < 0)
            k = reszta.size();
        const QString nazwa = reszta.mid(pierwszy + 2, k - pierwszy - 2);
        if (pierwszy == c) {
            QString tekst;
            TParamDruk typ;
            if (FonZdarzenieNorm) {
                ++FIloscWywolan;
                FonZdarzenieNorm(nazwa, tekst, typ);
            }
            reszta = reszta.left(pierwszy) + tekst + reszta.mid(std::min(k + 2, reszta.size()));
            continue;
        }
        wynik += reszta.left(pierwszy);
        if (pierwszy == o) {
            QString tekst;
            TParamDruk typ;
            if (FonZdarzeniePoz) {
                ++FIloscWywolan;
                FonZdarzeniePoz(nazwa, tekst, typ);
            }
            const qsizetype za = std::min(k + 2, reszta.size());
            wynik += typ.contains(u"+o") ? tekst : reszta.mid(pierwszy, za - pierwszy);
            reszta = reszta.mid(za);
        } else {
            if (FonZdarzenieInfo) {
                ++FIloscWywolan;
                FonZdarzenieInfo(nazwa);
            }
            wynik += reszta.mid(pierwszy, k - pierwszy);
            reszta = reszta.mid(k);
        }
    }
    linia = wynik;
}

void TDrukarz::DokonczOpisy()
{
    for (TopisDruk* l : Listy())
        if (!l->LiniaTekst.isEmpty())
            l->NastepnaLinia();
    for (TopisDruk* l : Listy())
        l->RozwinPetle();
}

QString TDrukarz::EtykietaStrony() const
{
    QString e = StandartStr + u' ' + QString::number(NrStr) + QStringLiteral(" z ") + QString::number(FiloscStron);
    if (FiloscKolumn > 1)
        e += QStringLiteral(" - ") + StandartKol + u' ' + QString::number(NrKol) + QStringLiteral(" z ")
             + QString::number(FiloscKolumn);
    return e;
}

void TDrukarz::WyczyscDefinicje()
{
    for (TopisDruk* l : Listy()) {
        l->Bufor.clear();
        l->Linie.clear();
        l->DrukowacWKazdejKolumnie = l == &NadStr || l == &PodStr;
    }
    FonZdarzeniePoz = nullptr;
    FonZdarzenieInfo = nullptr;
    fBeforePage = nullptr;
    fAfterPage = nullptr;
    FListaBitmap.clear();
    FRozmiaryBmp.clear();
}

bool TDrukarz::TrybCiagly() const
{
    const TRodzajDrukowania r = FUrzadzenie->RodzajDrukowania();
    return Ustaw.NrUstawienStrTxt == 5
           && (r == rdTekstowy || r == rdDoPortu || r == rdDoPlikuTxt || r == rdDoDbf || r == rdNaEkranTxt || r == rdArkusz);
}

void TDrukarz::PodzielNaStrony()
{
    TAllPrinter& d = *FUrzadzenie;
    FiloscKolumn = 1;
    for (TopisDruk* l : Listy())
        l->PodzielNaKolumny();
    for (TopisDruk* l : Listy())
        l->PoliczWysokosc();
    Poz.OstatniNiedzielNaStronyOn = Poz.OstatniNiedzielNaStronyOff = -1;
    const TPrintLength uzytkowa = d.Papier.WysokoscMargMM;
    Poz.DostepnaWysokosc = uzytkowa - NadStr.Wysokosc - NagDok.Wysokosc - NagStr.Wysokosc - NagDok2.Wysokosc
                           - NagStr2.Wysokosc - StoStr.Wysokosc - StoStr2.Wysokosc - PodStr.Wysokosc;
    Poz.IndeksLinii = 0;
    FiloscStron = 1;
    if (TrybCiagly()) {
        Poz.DostepnaWysokosc = Poz.Wysokosc + TPrintLength(10);
        Poz.WypelnijStrone(1);
        TPrintLength suma;
        for (TopisDruk* l : Listy())
            suma += l->Wysokosc;
        Tpapier& p = d.Papier;
        p.WysokoscMargMM = TPrintLength(TAllPrinter::Zaokraglij(suma)) + TPrintLength(5);
        p.WysokoscMM = TPrintLength(p.MarginesDolnyMM) + p.WysokoscMargMM + TPrintLength(p.MarginesGornyMM);
        const TPrintLength cal = TPrintLength::FromDecimalText(QStringLiteral("25.4"));
        p.iloscLiniiTxt = uint16_t((p.WysokoscMM / cal * TPrintLength(d.DrukLpi8 ? 8 : 6)).Trunc());
        p.WysLiniiTxtMM = TPrintLength::FromDecimalText(d.DrukLpi8 ? QStringLiteral("3.175") : QStringLiteral("4.2333"));
        p.CalWysMM = p.WysokoscMM + TPrintLength(10);
        p.CalWysPkt = uint16_t(TAllPrinter::Zaokraglij(p.pktNaMmWys * p.CalWysMM));
    } else {
        while (Poz.WypelnijStrone(FiloscStron)) {
            Poz.DostepnaWysokosc = uzytkowa - NagStr.Wysokosc - NagStr2.Wysokosc - StoStr.Wysokosc - StoStr2.Wysokosc
                                   - NadStr.Wysokosc - PodStr.Wysokosc;
            ++FiloscStron;
        }
        DopasujStopkeDokumentu();
    }
    if (FPoPodzialeNaStrony)
        FPoPodzialeNaStrony();
}

void TDrukarz::DopasujStopkeDokumentu()
{
    if (Poz.Kolumny.empty() || Poz.Kolumny.front().isEmpty())
        return;
    QList<TLiniaKolumny>& k1 = Poz.Kolumny.front();
    if (Poz.DostepnaWysokosc - Poz.WydrukowanaWysokosc >= StoDok.Wysokosc + StoDok2.Wysokosc)
        return;
    const int ostatnia = int(k1.size()) - 1;
    int od = Poz.OstatniNiedzielNaStronyOff == ostatnia && Poz.OstatniNiedzielNaStronyOn >= 0 ? Poz.OstatniNiedzielNaStronyOn : ostatnia;
    TPrintLength suma;
    for (int i = od; i <= ostatnia; ++i)
        suma += k1[i].Lin->WysLin;
    while (suma <= TPrintLength() && od > 0)
        suma += k1[--od].Lin->WysLin;
    if (suma <= TPrintLength())
        return;
    ++FiloscStron;
    for (int i = od; i <= ostatnia; ++i)
        k1[i].Lin->NrStrony = FiloscStron;
}

void TDrukarz::WyslijLinieTekstowa()
{
    TAllPrinter& d = *FUrzadzenie;
    d.FazaWstepna = false;
    const QString linia = LiniaTekstowa;
    LiniaTekstowa.clear();
    QString tekst;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        if (linia[i] == SOH && i + 1 < linia.size()) {
            if (!tekst.isEmpty())
                d.AddTekstBezTl(tekst);
            tekst.clear();
            StanDrukarki::ZastosujKod(d, linia[++i]);
            continue;
        }
        tekst += linia[i];
    }
    if (!tekst.isEmpty())
        d.AddTekstBezTl(tekst);
    d.AddLinia(QString());
    d.FazaWstepna = true;
}

void TDrukarz::DrukujStrone(int s, int k)
{
    TAllPrinter& d = *FUrzadzenie;
    if (fBeforePage)
        fBeforePage();
    d.AktKody.AlignWLinii = 4;
    NrKol = k;
    NrStr = s;
    const Tpapier& p = d.Papier;
    StronaY = TPrintLength(p.MarginesGornyMM);
    const bool tekstowy = StanDrukarki::Tekstowy(d);
    auto puste = [&](TPrintLength wys) {
        if (p.WysLiniiTxtMM <= TPrintLength())
            return;
        for (int64_t i = (wys / p.WysLiniiTxtMM).Trunc(); i > 0; --i)
            d.AddLinia(QString());
    };
    if (tekstowy)
        puste(StronaY);
    const bool ostatnia = s == FiloscStron;
    NadStr.DrukujOpis();
    if (s == 1)
        NagDok.DrukujOpis();
    NagStr.DrukujOpis();
    if (s == 1)
        NagDok2.DrukujOpis();
    NagStr2.DrukujOpis();
    Poz.DrukujOpis();
    StoStr2.DrukujOpis();
    if (ostatnia)
        StoDok2.DrukujOpis();
    const TPrintLength dol = p.WysokoscMM - TPrintLength(p.MarginesDolnyMM);
    const TPrintLength stoDok = ostatnia ? StoDok.Wysokosc : TPrintLength();
    auto pusta = [](const TopisDruk& l) { return l.Kolumny.empty() || l.Kolumny.front().isEmpty(); };
    if (tekstowy && !TrybCiagly() && !(ostatnia && pusta(StoDok) && pusta(PodStr) && pusta(StoStr)))
        puste(dol - StronaY - StoStr.Wysokosc - stoDok - PodStr.Wysokosc);
    StronaY = dol - StoStr.Wysokosc - stoDok - PodStr.Wysokosc;
    StoStr.DrukujOpis();
    StronaY = dol - stoDok - PodStr.Wysokosc;
    if (ostatnia)
        StoDok.DrukujOpis();
    StronaY = dol - PodStr.Wysokosc;
    PodStr.DrukujOpis();
    if (fAfterPage)
        fAfterPage();
}

void TDrukarz::Drukuj()
{
    TAllPrinter& d = *FUrzadzenie;
    d.Title = Tytul();
    d.Skala = TPrintLength(1);
    FiloscKolumn = 1;
    InfOHash = false;
    if (d.RodzajDrukowania() == rdNaEkranTxt)
        d.SetRodzajDrukowania(rdTekstowy);
    else if (d.RodzajDrukowania() == rdNaEkran)
        d.SetRodzajDrukowania(rdGraficzny);
    try {
        d.PrzygotujDaneDrukarki();
        DokonczOpisy();
        PodzielNaStrony();
        d.IloscStron = FiloscStron;
        d.IloscKolumn = FiloscKolumn;
        for (int k = 1; k <= FiloscKolumn; ++k) {
            d.AktKol = k;
            for (int s = 1; s <= FiloscStron; ++s) {
                d.AktStr = s;
                d.NowaStrona(false, false);
                if (d.PrzerwacDruk)
                    break;
                if (!d.OminacStrone)
                    DrukujStrone(s, k);
            }
        }
    } catch (...) {
        d.EndDoc();
        for (TopisDruk* l : Listy())
            l->Wyczysc();
        WyczyscDefinicje();
        throw;
    }
    d.EndDoc();
    for (TopisDruk* l : Listy())
        l->Wyczysc();
    WyczyscDefinicje();
}
