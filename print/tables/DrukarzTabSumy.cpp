/*
 * Lays out sum lines for a text table and works out their amounts page by page. While the table is
 * being described, LiniaSumy writes cells that hold event names and sets FJestPodsumowanie. Once
 * lines carry page numbers, PoPodzialeNaStronyTab replays them against the dataset, DodajDoSum
 * adds amounts to the entry FStronaSum points at, and ZamknijStrone carries the totals into a new
 * entry. ZdarzenieSumy and GetSumaRazemPola read the entry for page NrStr, so useful amounts
 * depend on that pass.
 */
#include "print/tables/DrukarzTab.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"

using namespace KodyOpisu;

namespace {

// Prefixes must stay three characters long, because ZdarzenieSumy cuts the event name after the
// third one: SS_CENA asks for column CENA.
const QString SS = QStringLiteral("SS_");
const QString SP = QStringLiteral("SP_");
const QString SR = QStringLiteral("SR_");
const QString SL = QStringLiteral("SL_");

// The three sums are not copied and start at zero; Field still points to the original's dataset
// field, so a copy reads the current record.
std::unique_ptr<TPole> Kopia(const TPole& p)
{
    auto k = std::make_unique<TPole>();
    k->Field = p.Field;
    k->NazwaPola = p.NazwaPola;
    k->typ = p.typ;
    k->typPola = p.typPola;
    return k;
}

// The counterpart of a debit or credit column: "WN" and "MA" exchanged at either end of the name.
QString NazwaPrzeciwna(const QString& nazwa)
{
    // The end of the name is tried before its start: KWOTAWN gives KWOTAMA, WNKWOTA gives MAKWOTA.
    // A name with neither leaves the result empty.
    const auto zamien = [&nazwa](const QString& z, const QString& na, QString& wynik) {
        if (nazwa.endsWith(z, Qt::CaseInsensitive))
            wynik = nazwa.left(nazwa.size() - 2) + na;
        else if (nazwa.startsWith(z, Qt::CaseInsensitive))
            wynik = na + nazwa.mid(2);
        return !wynik.isEmpty();
    };
    QString wynik;
    if (!zamien(QStringLiteral("WN"), QStringLiteral("MA"), wynik))
        zamien(QStringLiteral("MA"), QStringLiteral("WN"), wynik);
    return wynik;
}

// A page sum of the field as an amount; EOverflow naming the field beyond the range of amounts.
Currency Suma(__int128 suma, const TPole& p)
{
    const std::optional<Currency> kwota = Currency::FromWide(suma);
    if (!kwota)
        throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot").arg(p.NazwaPola.trimmed()));
    return *kwota;
}

QString Kwota(Currency c, int dziesietne)
{
    return Global::CurrToStrRounded(c, uint8_t(dziesietne), QString());
}

} // namespace

bool TDrukarzTab::JestSumowanaKolumna() const
{
    for (const auto& p : Linia(1))
        if (p->SumowacPole())
            return true;
    return false;
}

void TDrukarzTab::LiniaSumy(const QString& tytul, const QString& prefiks, TopisDruk& opis)
{
    if (!JestSumowanaKolumna())
        return;
    FJestPodsumowanie = true;
    const TListaPol& l1 = Linia(1);
    // The caption takes over the Lp cell and leading columns until it is wider than 16, counting
    // one extra character per column. With DLLP 4 and columns of 8, the width goes 5, 14, 23 and
    // two columns are covered; their sums are not printed.
    int szer = JakieLp != 0 ? DLLP + 1 : 0;
    size_t pokryte = 0;
    while (pokryte < l1.size() && szer <= 16)
        szer += l1[pokryte++]->dl + 1;
    // Columns ran out too early, as with a single column of 9 giving 10, so the caption gets the
    // minimum width of 17.
    if (pokryte == l1.size() && szer <= 16)
        szer = 17;
    // One wide column can overshoot the limit: from 16, a column of 238 gives 255 and is refused.
    if (szer > 254)
        throw ERangeError(QStringLiteral("Opis sumy \"%1\" ma szerokość %2, większą niż 254 znaki.").arg(tytul).arg(szer));
    opis.OdstepWtab(1);
    opis.AddPozWTab(tytul, szer, QString());
    for (int i = 1; i <= IloscLiniiPoz; ++i) {
        if (i > 1)
            opis.OdstepWtab(1);
        const TListaPol& lista = Linia(i);
        for (size_t k = i == 1 ? pokryte : 0; k < lista.size(); ++k) {
            const TPole& p = *lista[k];
            const QString tekst = p.SumowacPole() ? Kod(KodyOpisu::ZdarzeniePoz) + prefiks + p.NazwaPola + Kod(KoniecNazwy) : QString();
            if (p.grupa == 0) {
                opis.AddPOZZTab(tekst, QStringLiteral("P"), p.typ, p.dl);
                continue;
            }
            if (OtwieraGrupe(lista, k))
                opis.NieLamacNaKolOn();
            opis.AddPozWTab(tekst, p.dl, p.typ);
            opis.AddPozTab(QStringLiteral("P"), QString());
            if (p.grupa == 3)
                opis.NieLamacNaKolOff();
        }
    }
    opis.NastepnaLinia();
}

void TDrukarzTab::PodsumujStr() { LiniaSumy(QStringLiteral("Suma strony"), SS, StoStr2); }

void TDrukarzTab::Zprzeniesienia() { LiniaSumy(QStringLiteral("Z przeniesienia"), SP, StoStr2); }

void TDrukarzTab::SumaRazem(const TParamDruk& typ)
{
    LiniaSumy(QStringLiteral("Razem"), SR, typ.contains(QStringLiteral("-k")) ? StoDok2 : StoStr2);
}

void TDrukarzTab::SumaSaldo(const TParamDruk& typ)
{
    LiniaSumy(QStringLiteral("Saldo"), SL, typ.contains(QStringLiteral("-k")) ? StoDok2 : StoStr2);
}

void TDrukarzTab::StandardSum()
{
    PodsumujStr();
    Zprzeniesienia();
    SumaRazem(QString());
}

void TDrukarzTab::StandardSumKH()
{
    StandardSum();
    SumaSaldo(QString());
}

// Gives the running total up to the current page, not the whole document; zero before the summing
// pass has finished or for a column that is not summed.
Currency TDrukarzTab::GetSumaRazemPola(const QString& aNazwaPola) const
{
    if (!PoPodsumowaniu || NrStr < 1)
        return Currency();
    const TPole* p = PoleStrony(size_t(NrStr - 1), aNazwaPola);
    return p ? Suma(p->SumRazem, *p) : Currency();
}

const TPole* TDrukarzTab::PoleStrony(size_t strona, const QString& nazwa) const
{
    if (strona >= ListaStronPodsumowan.size())
        return nullptr;
    for (const auto& p : ListaStronPodsumowan[strona])
        if (p->NazwaPola.compare(nazwa, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

void TDrukarzTab::PoPodzialeNaStronyTab()
{
    if (!FJestPodsumowanie || Poz.Kolumny.empty())
        return;
    trwapodsumowanie = true;
    // Summing reads the records again in print order, so the dataset must start from its first
    // record.
    if (PlikDoDruku)
        PlikDoDruku->First();
    ListaStronPodsumowan.clear();
    TListaPol pierwsza;
    for (int i = 1; i <= IloscLiniiPoz; ++i)
        for (const auto& p : Linia(i))
            if (p->SumowacPole())
                pierwsza.push_back(Kopia(*p));
    ListaStronPodsumowan.push_back(std::move(pierwsza));
    FStronaSum = 0;
    int strona = Poz.Kolumny.front().isEmpty() ? 1 : Poz.Kolumny.front().first().Lin->NrStrony;
    // One cursor per further column, moved only when its line belongs to the same Lin as the first
    // column's, so events run row by row across columns.
    std::vector<qsizetype> pozycje(Poz.Kolumny.size(), 0);
    for (const TLiniaKolumny& l : Poz.Kolumny.front()) {
        if (l.Lin->NrStrony != strona) {
            ZamknijStrone(FStronaSum++);
            strona = l.Lin->NrStrony;
        }
        // Events are expanded in a copy; the stored line keeps its codes for the actual printing.
        QString tekst = l.Tekst;
        ObsluzZdarzenia(tekst);
        for (size_t k = 1; k < Poz.Kolumny.size(); ++k) {
            const QList<TLiniaKolumny>& kolumna = Poz.Kolumny[k];
            while (pozycje[k] < kolumna.size() && kolumna[pozycje[k]].Lin == l.Lin) {
                QString dalszy = kolumna[pozycje[k]++].Tekst;
                ObsluzZdarzenia(dalszy);
            }
        }
    }
    ZamknijStrone(FStronaSum);
    trwapodsumowanie = false;
    PoPodsumowaniu = true;
}

void TDrukarzTab::DodajDoSum()
{
    // The rows the expansion left out are passed over, up to the end of the data.
    while (PlikDoDruku && !PlikDoDruku->Eof()) {
        bool accept = true;
        if (BeforeRecord)
            BeforeRecord(accept);
        if (TylkoZaznaczone && !Zaznaczony())
            accept = false;
        if (accept)
            break;
        PlikDoDruku->Next();
    }
    if (!PlikDoDruku || PlikDoDruku->Eof())
        return;
    // Unlike a refusal by BeforeRecord, one by BeforeSum does not skip the record, it only keeps
    // its amounts out of the sums. The dataset stays on this record.
    bool accept = true;
    if (BeforeSum)
        BeforeSum(accept);
    if (!accept || FStronaSum >= ListaStronPodsumowan.size())
        return;
    for (const auto& p : ListaStronPodsumowan[FStronaSum])
        if (p->Field)
            p->SumStr += p->Field->AsCurrency().Raw();
}

// With 100 brought forward and 50 on the page, the total is 150 and the next entry starts with 150
// brought forward. The new entry is appended after the loop, since growing the vector could
// invalidate the list being read.
void TDrukarzTab::ZamknijStrone(size_t strona)
{
    TListaPol nastepna;
    for (const auto& p : ListaStronPodsumowan[strona]) {
        p->SumRazem = p->SumPrze + p->SumStr;
        auto k = Kopia(*p);
        k->SumPrze = p->SumRazem;
        k->SumRazem = p->SumRazem;
        nastepna.push_back(std::move(k));
    }
    ListaStronPodsumowan.push_back(std::move(nastepna));
}

bool TDrukarzTab::ZdarzenieSumy(const QString& nazwa, QString& tekst, TParamDruk& typ) const
{
    if (NrStr < 1 || nazwa.size() < 3)
        return false;
    const QString prefiks = nazwa.left(3);
    const size_t strona = size_t(NrStr - 1);
    const TPole* p = PoleStrony(strona, nazwa.mid(3));
    if (!p)
        return false;
    typ += QStringLiteral("+o");
    const bool suma = prefiks == SS || prefiks == SP || prefiks == SR;
    // Evaluated only when a sum is really shown, so an out-of-range total raises no error for a
    // cell left blank.
    const auto wartosc = [&] {
        return Suma(prefiks == SS ? p->SumStr : prefiks == SP ? p->SumPrze : p->SumRazem, *p);
    };
    if (p->NazwaPola.trimmed().toUpper() == u"ILOSC") {
        tekst = suma ? Kwota(wartosc(), FPrecyzjaDlaIlosci) : QString();
        return true;
    }
    if (suma) {
        tekst = Kwota(wartosc(), 2);
        return true;
    }
    tekst.clear();
    const QString przeciwna = NazwaPrzeciwna(p->NazwaPola);
    const TPole* drugi = przeciwna.isEmpty() ? nullptr : PoleStrony(strona, przeciwna);
    if (drugi) {
        // The subtraction is done in the wide type and only the difference must fit an amount.
        // Totals of 500 in WN and 300 in MA give 200 under WN and zero under MA; without a
        // counterpart column the cell stays empty.
        const Currency roznica = Suma(p->SumRazem - drugi->SumRazem, *p);
        tekst = Kwota(roznica > Currency() ? roznica : Currency(), 2);
    }
    return true;
}
