#include "print/devices/drukarz/Drukarz.h"

#include "foundation/system/NazProg.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"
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
