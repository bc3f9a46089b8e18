/*
 * Prints a dataset as a framed table by writing a description of one item with embedded event
 * codes, which the base printer replays for each record. PrzygotujWydruk wires the handlers and
 * puts the record loop around the item: ACCREK accepts or skips the record, NXTRK moves on and CK
 * ends the loop at the end of the data. Between them ZdarzeniePoz supplies the cell texts by
 * column name. DBF and sheet output bypass those events and walk the dataset in DbfPoz and Arkusz,
 * using the same columns and the same acceptance test. Columns and headings must be defined before
 * printing starts, and PoWydruku puts the dataset back as it was.
 */
#include "print/tables/DrukarzTab.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/Field.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"

#include <algorithm>

using namespace KodyOpisu;

namespace {

// The number among accepted records; LPBEZ below counts the rejected ones too.
const QString LPWZG = QStringLiteral("LPWZG");
const QString LPBEZ = QStringLiteral("LPBEZ");

// A placeholder for a cell: ZdarzeniePoz receives the name and supplies the text at printing time.
QString Zdarzenie(const QString& nazwa) { return Kod(KodyOpisu::ZdarzeniePoz) + nazwa + Kod(KoniecNazwy); }

// The framework's own field types are tested before the general platform ones, so a general class
// cannot claim a field first. A field matching nothing gets tpBrak, which means empty text and no
// DBF column.
TTypPolaTab TypPola(const TField* f)
{
    if (dynamic_cast<const TmySF*>(f) || dynamic_cast<const TmyWSF*>(f))
        return tpString;
    if (dynamic_cast<const TmySIF*>(f))
        return tpSmallint;
    if (dynamic_cast<const TmyCF*>(f))
        return tpCurrency;
    if (dynamic_cast<const TmyBCDF*>(f))
        return tpBCD;
    if (dynamic_cast<const TmyIF*>(f))
        return tpInteger;
    if (dynamic_cast<const TmyDTF*>(f))
        return tpDateTime;
    if (dynamic_cast<const TmyMF*>(f))
        return tpMemo;
    if (dynamic_cast<const TLargeintField*>(f))
        return tpLargeint;
    if (dynamic_cast<const TIntegerField*>(f))
        return tpInteger;
    if (dynamic_cast<const TBCDField*>(f))
        return tpBCD;
    if (dynamic_cast<const TDateTimeField*>(f))
        return tpDateTime;
    if (dynamic_cast<const TStringField*>(f))
        return tpString;
    return tpBrak;
}

// The framework's printable text; platform fields give their display text.
QString TekstDruku(const TField* f)
{
    if (auto* p = dynamic_cast<const TmySIF*>(f))
        return p->asdruk();
    if (auto* p = dynamic_cast<const TmyIF*>(f))
        return p->asdruk();
    if (auto* p = dynamic_cast<const TmyCF*>(f))
        return p->asdruk();
    if (auto* p = dynamic_cast<const TmyBCDF*>(f))
        return p->asdruk();
    return f->DisplayText();
}

// Whole-number fields shown as a yes/no word or a dictionary entry; the DBF output stores these as
// text rather than digits.
bool PoleTakNie(const TField* f)
{
    const TrodzajWysw w = GetFieldRodzajWysw(f);
    return GetFieldRodzajPola(f) == rpDataSet || w == rwTak || w == rwNie || w == rwTakNie;
}

// Digits grouped by three with "'" between the groups, the sign in front.
QString Grupuj(int64_t wartosc)
{
    const QString cyfry = QString::number(wartosc < 0 ? -wartosc : wartosc);
    QString wynik;
    for (qsizetype i = 0; i < cyfry.size(); ++i) {
        // A mark goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the digit at index 1 (6 left) and at index 4 (3 left), giving 1'234'567.
        if (i > 0 && (cyfry.size() - i) % 3 == 0)
            wynik += u'\'';
        wynik += cyfry[i];
    }
    return wartosc < 0 ? u'-' + wynik : wynik;
}

} // namespace

bool TPole::SumowacPole() const
{
    // The ban on summing beats the explicit wish to sum. When neither is set, only amount types
    // are summed, and only if the field's definition says so.
    if (fNieSumujPola)
        return false;
    if (fSumujPole)
        return true;
    if (typPola != tpCurrency && typPola != tpBCD)
        return false;
    const TdefPola* def = GetFieldDefPola(Field);
    return def && def->rwSumowac();
}

// A longer field keeps the widest one-byte width instead of wrapping round.
uint8_t TPole::GetStrDl() const { return Field ? uint8_t(std::min(Field->Size(), 255)) : dl; }

QString TPole::TekstKomorki() const
{
    if (!Field)
        return QString();
    switch (typPola) {
    case tpString: return Field->DisplayText();
    case tpSmallint:
    case tpCurrency:
    case tpBCD:
    case tpDateTime:
    case tpMemo: return TekstDruku(Field);
    case tpInteger:
        // The v code asks for grouped digits, as in 1'234'567. Nulls, and zeros in a field
        // displayed as rwIloscZero, go through the normal printable text instead, which has its
        // own way of showing them.
        if (typ.contains(Kod(u'v')) && !Field->IsNull()
            && !(Field->AsInteger() == 0 && GetFieldRodzajWysw(Field) == rwIloscZero))
            return Grupuj(Field->AsInteger());
        return TekstDruku(Field);
    case tpLargeint: return Field->AsString();
    default: return QString();
    }
}

QString TPole::Naglowek() const
{
    // An explicit heading comes first, then the label of the field's definition, then the label of
    // the field itself.
    if (!NazwaNagl.isEmpty())
        return NazwaNagl;
    if (!Field)
        return QString();
    const TdefPola* def = GetFieldDefPola(Field);
    return def && !def->DisplayLabel.isEmpty() ? def->DisplayLabel : Field->DisplayLabel();
}

TDrukarzTab::TDrukarzTab(TAllPrinter* urzadzenie, int aNrUstawien) : TDrukarzTab(urzadzenie, aNrUstawien, TTworzenie()) {}

TDrukarzTab::TDrukarzTab(TAllPrinter* urzadzenie, int aNrUstawien, const TTworzenie& tworzenie)
    : TDrukarz(urzadzenie, aNrUstawien, tworzenie)
{
    FMoznaDbf = true;
    FMoznaArkusz = true;
}

TDrukarzTab::~TDrukarzTab() = default;

void TDrukarzTab::DodajLp(uint8_t dl, int jakie)
{
    // JakieLp is 1 for the number among accepted records, 2 for the number among all of them, and
    // 0 for no ordinal column.
    DLLP = dl;
    JakieLp = jakie;
}

void TDrukarzTab::AddLpWzgledne(uint8_t dl) { DodajLp(dl, 1); }
void TDrukarzTab::AddLpBezWzgledne(uint8_t dl) { DodajLp(dl, 2); }

void TDrukarzTab::AddLpWzglednePoz(uint8_t Dl, const TParamDruk& typ)
{
    DodajLp(Dl, 1);
    // Writes the cell into the item at once, right-aligned unless a type is given. standardPoz
    // writes an ordinal cell of its own whenever JakieLp is set, so an item needs one way or the
    // other.
    Poz.AddPOZZTab(Zdarzenie(LPWZG), QStringLiteral("I"), typ.isEmpty() ? Kod(DoPrawej) : typ, Dl);
}

void TDrukarzTab::AddLpBezWzglednePoz(uint8_t Dl, const TParamDruk& typ)
{
    DodajLp(Dl, 2);
    Poz.AddPOZZTab(Zdarzenie(LPBEZ), QStringLiteral("I"), typ.isEmpty() ? Kod(DoPrawej) : typ, Dl);
}

TPole& TDrukarzTab::NowaKolumna(TField* Pole, uint8_t Dl, const TParamDruk& typ, bool opcjaD)
{
    auto p = std::make_unique<TPole>();
    p->Field = Pole;
    p->dl = Dl;
    // The type is held to 20 characters, and the star code below respects the same limit.
    p->typ = typ.left(20);
    p->NazwaPola = Pole ? Pole->FieldName() : QStringLiteral("NIL");
    if (opcjaD)
        p->NieDrukuj = typ.contains(QStringLiteral("-d"), Qt::CaseInsensitive);
    p->typPola = Pole ? TypPola(Pole) : tpBrak;
    const bool calkowite = p->typPola == tpSmallint || p->typPola == tpInteger || p->typPola == tpLargeint;
    const bool slownik = Pole && GetFieldRodzajPola(Pole) == rpDataSet;
    // A whole number that stands for a dictionary entry prints as words, so it is not treated as a
    // number for alignment.
    const bool liczba = p->typPola == tpCurrency || p->typPola == tpBCD || (calkowite && !slownik);
    // Comes before "-H" is removed: a number with the type "-H" alone is not empty here and gets
    // no right alignment.
    if (liczba && p->typ.isEmpty())
        p->typ = Kod(DoPrawej);
    // "-H" switches the star code off for this column and is then removed, because it is an option
    // and not markup to print.
    if (p->typ.contains(QStringLiteral("-H"), Qt::CaseInsensitive)) {
        p->typ.remove(QStringLiteral("-H"), Qt::CaseInsensitive);
    } else {
        const bool bezGwiazdek = p->typPola == tpString || p->typPola == tpMemo
                                 || ((p->typPola == tpSmallint || p->typPola == tpInteger) && slownik);
        // A code cut off at the 20 characters would break the item's markup.
        if (!bezGwiazdek && p->typ.size() + 2 <= 20)
            p->typ += Kod(Gwiazdki);
    }
    // The column joins the item line being defined. The returned reference stays valid as the list
    // grows, because each column is a separate heap object, but not after the definitions are
    // cleared.
    TListaPol& lista = Linia(IloscLiniiPoz);
    lista.push_back(std::move(p));
    return *lista.back();
}

TPole& TDrukarzTab::AddField(TField* Pole, uint8_t Dl, const TParamDruk& typ) { return NowaKolumna(Pole, Dl, typ, true); }

TPole& TDrukarzTab::AddFieldNagl(const QString& NazwaPol, const QString& NazwaNagl, uint8_t Dl, const TParamDruk& typ)
{
    if (!PlikDoDruku)
        throw Exception(QStringLiteral("Brak zbioru danych do wydruku."));
    // Unlike AddField, this way of adding a column does not act on the "-d" option.
    TPole& p = NowaKolumna(PlikDoDruku->FieldByName(NazwaPol), Dl, typ, false);
    p.NazwaNagl = NazwaNagl;
    return p;
}

void TDrukarzTab::AddFieldGroup(const QList<TField*>& Pola, const QList<uint8_t>& Dl, const TParamDruk& typ)
{
    for (qsizetype i = 0; i < Pola.size(); ++i) {
        // A list of widths shorter than the list of fields gives width 0 to the fields left over.
        TPole& p = NowaKolumna(Pola[i], Dl.value(i), typ, false);
        // Marks the first field 1, the last 3 and those between 2, so four fields get 1, 2, 2, 3.
        // A group of one field gets 3 alone, which OtwieraGrupe has to recognise.
        p.grupa = i == Pola.size() - 1 ? 3 : i == 0 ? 1 : 2;
    }
}

TPole& TDrukarzTab::AddFieldPOZ(TField* Pole, uint8_t Dl, const TParamDruk& typ)
{
    TPole& p = AddField(Pole, Dl, typ);
    // Uses the column's adjusted type and width, not the arguments, so the default alignment and
    // the star code apply here too.
    Poz.AddPOZZTab(Zdarzenie(p.NazwaPola), QStringLiteral("I"), p.typ, p.dl);
    return p;
}

void TDrukarzTab::NastepnaLiniaPoz()
{
    // Checked before the counter moves, so a refused line leaves the definition unchanged.
    if (IloscLiniiPoz >= MaxLiniiPoz)
        throw ERangeError(QStringLiteral("Tabela może mieć najwyżej %1 linii pozycji.").arg(MaxLiniiPoz));
    ++IloscLiniiPoz;
    Linia(IloscLiniiPoz).clear();
    Poz.NastepnaLinia();
}

// Looks at the first item line only, whatever line is being defined.
TPole* TDrukarzTab::LastField() const { return Linia(1).empty() ? nullptr : Linia(1).back().get(); }

bool TDrukarzTab::OtwieraGrupe(const TListaPol& lista, size_t k)
{
    const uint8_t g = lista[k]->grupa;
    // Mark 3 opens a group only when no group is running before it: the marks 0, 3 open at the 3,
    // while 1, 3 open at the 1.
    return g == 1 || (g == 3 && (k == 0 || lista[k - 1]->grupa == 0 || lista[k - 1]->grupa == 3));
}

void TDrukarzTab::KomorkaKolumny(TopisDruk& opis, const TListaPol& lista, size_t k, const QString& tekst, const TParamDruk& typ)
{
    const TPole& pole = *lista[k];
    if (pole.grupa == 0) {
        opis.AddPOZZTab(tekst, QStringLiteral("I"), typ, pole.dl);
        return;
    }
    // The fields of a group are kept on one side of a column break: the ban starts at the opening
    // field and is lifted after the closing one.
    if (OtwieraGrupe(lista, k))
        opis.NieLamacNaKolOn();
    opis.AddPozWTab(tekst, pole.dl, typ);
    opis.AddPozTab(QStringLiteral("I"), QString());
    if (pole.grupa == 3)
        opis.NieLamacNaKolOff();
}

void TDrukarzTab::LiniaRamki(TopisDruk& opis, QChar lewa, QChar wypelnienie, QChar lacznik, QChar ostatni,
                             const TParamDruk& typLewej)
{
    // Draws one frame row from letters standing for the left edge, the fill, the joints and the
    // right edge. With an ordinal width of 3 and columns of 5 and 4, the letters A, J, B, C give
    // AJJJBJJJJJBJJJJC.
    opis.AddPozTab(QString(lewa), typLewej);
    if (JakieLp != 0)
        opis.AddPozTab(QString(DLLP, wypelnienie) + lacznik, QString());
    // The first item line sets the widths of every frame row, so further lines should fill the
    // same total width to meet the frame.
    const TListaPol& l1 = Linia(1);
    for (size_t i = 0; i < l1.size(); ++i) {
        const TPole& p = *l1[i];
        if (OtwieraGrupe(l1, i))
            opis.NieLamacNaKolOn();
        opis.AddPozTab(QString(p.dl, wypelnienie) + (i + 1 == l1.size() ? ostatni : lacznik), QString());
        if (p.grupa == 3)
            opis.NieLamacNaKolOff();
    }
}

void TDrukarzTab::standardNagTab()
{
    LiniaRamki(NagStr2, u'A', u'J', u'B', u'C', QString());
    NagStr2.NastepnaLinia();
    const QString srodek = Kod(DoSrodka);
    for (int i = 1; i <= IloscLiniiPoz; ++i) {
        NagStr2.AddPozTab(QStringLiteral("I"), QString());
        // Only the first heading line carries the "Lp" text; the others keep an empty cell so the
        // columns stay in place.
        if (JakieLp != 0)
            NagStr2.AddPOZZTab(i == 1 ? QStringLiteral("Lp") : QString(), QStringLiteral("I"), srodek, DLLP);
        const TListaPol& lista = Linia(i);
        for (size_t k = 0; k < lista.size(); ++k)
            KomorkaKolumny(NagStr2, lista, k, lista[k]->Naglowek(), srodek);
        NagStr2.NastepnaLinia();
    }
    LiniaRamki(NagStr2, u'D', u'J', u'K', u'E', QString());
}

void TDrukarzTab::MakeNagl(const QString& ciagNagl, int NoLines)
{
    struct TKolumna {
        QStringList Linie;
        int Szer;
    };
    QList<TKolumna> kolumny;
    // Each part is "text:width", with ^ between the lines of the text. "Nazwa^towaru:20;Cena:10"
    // with NoLines 2 prints Nazwa and Cena, then towaru and an empty cell.
    for (const QString& k : ciagNagl.split(u';')) {
        // Searching from the end lets the text itself contain colons.
        const qsizetype dwukropek = k.lastIndexOf(u':');
        bool ok = false;
        const int szer = dwukropek < 0 ? 0 : k.mid(dwukropek + 1).trimmed().toInt(&ok);
        // A part without a width above zero is left out altogether.
        if (ok && szer > 0)
            kolumny.append({k.left(dwukropek).split(u'^'), szer});
    }
    if (kolumny.isEmpty())
        return;
    const auto ramka = [this, &kolumny](QChar lewa, QChar lacznik, QChar ostatni) {
        // Every row begins by starting a new line, so this heading can follow one already in
        // NagStr2.
        NagStr2.NastepnaLinia();
        NagStr2.AddPozTab(QString(lewa), QString());
        for (qsizetype i = 0; i < kolumny.size(); ++i)
            NagStr2.AddPozTab(QString(kolumny[i].Szer, u'J') + (i + 1 == kolumny.size() ? ostatni : lacznik), QString());
    };
    ramka(u'A', u'B', u'C');
    for (int l = 0; l < NoLines; ++l) {
        NagStr2.NastepnaLinia();
        NagStr2.AddPozTab(QStringLiteral("I"), QString());
        // A column with fewer lines than NoLines gives empty cells, and lines beyond NoLines are
        // not printed.
        for (const TKolumna& k : kolumny)
            NagStr2.AddPOZZTab(k.Linie.value(l), QStringLiteral("I"), QString(), k.Szer);
    }
    ramka(u'D', u'K', u'E');
}

QString TDrukarzTab::Lp() const { return Zdarzenie(JakieLp == 2 ? LPBEZ : LPWZG); }

void TDrukarzTab::standardPoz(const TParamDruk& typ)
{
    // The last line stays open: the run markers join it.
    if (Ustaw.IloscLiniiWydruku == 1) {
        // With one output line per item, the cells go straight into the description as
        // placeholders, filled in for each record.
        for (int i = 1; i <= IloscLiniiPoz; ++i) {
            if (i > 1)
                Poz.NastepnaLinia();
            Poz.AddPozTab(QStringLiteral("I"), QString());
            if (JakieLp != 0)
                Poz.AddPOZZTab(i == 1 ? Lp() : QString(), QStringLiteral("I"), Kod(DoPrawej), DLLP);
            const TListaPol& lista = Linia(i);
            for (size_t k = 0; k < lista.size(); ++k)
                KomorkaKolumny(Poz, lista, k, Zdarzenie(lista[k]->NazwaPola), lista[k]->typ);
        }
    } else {
        // Otherwise the number of rows depends on the texts, so the whole item is left to the POZ
        // event, which calls WierszeWielolinijkowe.
        Poz.AddZdarzenieNorm(QStringLiteral("POZ"));
    }
    // "-p" leaves out both the line between items and the closing edge of the table.
    if (typ.contains(QStringLiteral("-p")))
        return;
    StdPodkresleniePozycji();
    PodkreslenieTabelki();
}

void TDrukarzTab::StdPodkresleniePozycji()
{
    if (Ustaw.SposobPodkreslenia == spPodkreslenie)
        PodkresleniePozycji();
    else if (Ustaw.SposobPodkreslenia == spPustaLinia)
        OddzieleniePozycji();
}

void TDrukarzTab::PodkresleniePozycji()
{
    Poz.NastepnaLinia();
    LiniaRamki(Poz, u'D', u'J', u'K', u'E', Kod(Separator));
    // Recorded so that PrzygotujWydruk knows the item has an extra row and keeps it together, even
    // when this method is called directly.
    Ustaw.SposobPodkreslenia = spPodkreslenie;
}

void TDrukarzTab::OddzieleniePozycji()
{
    Poz.NastepnaLinia();
    // Same row as an underline, but built with other letters: side edges at every column and a
    // different fill between them.
    LiniaRamki(Poz, u'I', u'P', u'I', u'I', Kod(Separator));
    Ustaw.SposobPodkreslenia = spPustaLinia;
}

void TDrukarzTab::PodkreslenieTabelki()
{
    // The closing edge goes into the footer description, not into the item, so it is not repeated
    // with each record.
    LiniaRamki(StoStr2, u'F', u'J', u'G', u'H', QString());
    StoStr2.NastepnaLinia();
}

QString TDrukarzTab::WierszeWielolinijkowe()
{
    // Composes one record as several rows: the text of every column is taken first, then cut piece
    // by piece until nothing is left or the row limit is reached.
    Urzadzenie().WykonajZageszczenie(ZageszczenieTabeli);
    for (int i = 1; i <= IloscLiniiPoz; ++i)
        for (const auto& p : Linia(i)) {
            if (p->NieDrukuj)
                continue;
            p->Tekst = p->TekstKomorki();
            if (onZdarzeniePoz) {
                QString tekst;
                TParamDruk typ;
                // The handler can replace the text, and an empty answer keeps the field's own. The
                // type it sets is not used here; the column's type applies.
                onZdarzeniePoz(p->NazwaPola, tekst, typ);
                if (!tekst.isEmpty())
                    p->Tekst = tekst;
            }
        }
    // Zero stands for no practical limit. With any other number, the text left after the last
    // allowed row is not printed.
    const int limit = Ustaw.IloscLiniiWydruku == 0 ? 10000 : Ustaw.IloscLiniiWydruku;
    TopisDruk opis(this);
    // The last output line goes on in the rest of the description line, which ends it.
    bool pierwsza = true;
    for (int i = 1; i <= IloscLiniiPoz; ++i) {
        const TListaPol& lista = Linia(i);
        // The artificial column count lets through one column more than its value: 2 prints at
        // most three columns of a line.
        const size_t ile = fSztucznaIloscKolumn > 0 ? std::min(lista.size(), size_t(fSztucznaIloscKolumn) + 1) : lista.size();
        for (int n = 0; n < limit; ++n) {
            // Line ends go before each row except the first, so none is left behind the last row.
            if (!pierwsza)
                opis.AddTekst(Kod(KoniecLinii), QString());
            pierwsza = false;
            opis.AddPozTab(QStringLiteral("I"), QString());
            if (JakieLp != 0)
                opis.AddPOZZTab(i == 1 && n == 0 ? Lp() : QString(), QStringLiteral("I"), QString(), DLLP);
            bool reszta = false;
            for (size_t k = 0; k < ile; ++k) {
                TPole& p = *lista[k];
                QString kawalek;
                if (p.Wypelnij()) {
                    // A filler column prints dots instead of its text, and clearing the text keeps
                    // it from asking for further rows.
                    kawalek = QStringLiteral(". ").repeated(2 * p.dl);
                    p.Tekst.clear();
                } else if (!p.NieDrukuj) {
                    kawalek = p.Tekst;
                    // The printer trims the piece to what fits the column's width; everything past
                    // it is carried to the next row.
                    Poz.WytnijTekstDoDl(kawalek, p.dl);
                    // One separator at the cut is dropped so that the next row does not begin with
                    // it: after the piece "ab" of "ab cd" the rest is "cd". A CR LF pair counts as
                    // one break.
                    QString dalej = p.Tekst.mid(kawalek.size());
                    if (dalej.startsWith(QStringLiteral("\r\n")))
                        dalej.remove(0, 2);
                    else if (!dalej.isEmpty() && (dalej[0] == u' ' || dalej[0] == u'\r' || dalej[0] == u'\n'))
                        dalej.remove(0, 1);
                    p.Tekst = dalej;
                    reszta = reszta || !p.Tekst.isEmpty();
                }
                KomorkaKolumny(opis, lista, k, kawalek, p.typ);
            }
            // Stops once no column has text left, so each item line prints at least one row even
            // when all of it is empty.
            if (!reszta)
                break;
        }
    }
    return Kod(KoniecPozycji) + opis.LiniaTekst + Kod(Tekst);
}

bool TDrukarzTab::Zaznaczony() const
{
    // Marking exists only for TvhQuery; any other dataset counts as having no marked rows.
    const auto* q = dynamic_cast<const TvhQuery*>(PlikDoDruku);
    return q && q->MarkEnabled() && q->RowMarked();
}

bool TDrukarzTab::Zaakceptowany()
{
    // A dataset with no record left has no row to print.
    if (!PlikDoDruku || PlikDoDruku->Eof())
        return false;
    bool accept = true;
    if (BeforeRecord)
        BeforeRecord(accept);
    // Tested after BeforeRecord, so that handler cannot let an unmarked row through when only
    // marked ones are wanted.
    if (TylkoZaznaczone && !Zaznaczony())
        accept = false;
    return accept;
}

void TDrukarzTab::ZdarzenieNorm(const QString& nazwa, QString& tekst, TParamDruk& typ)
{
    if (nazwa == u"ACCREK") {
        // Counts every pass, accepted or not. If the second of three records is rejected, the
        // third prints 2 as its relative number and 3 as its absolute one.
        ++lpbez;
        if (Zaakceptowany())
            ++lpwzg;
        else
            tekst += Kod(PustyPrzebieg);
    } else if (nazwa == u"POZ") {
        tekst += WierszeWielolinijkowe();
    }
    // Called after the built-in text is added, so the handler sees it and may change it.
    if (onZdarzenieNorm)
        onZdarzenieNorm(nazwa, tekst, typ);
    // The NXTRK step stands before CK in the item, so the dataset has already moved and Eof tells
    // whether another pass is needed. The end code is added after the handler, which therefore
    // cannot wipe it out.
    if (nazwa == u"CK" && (!PlikDoDruku || PlikDoDruku->Eof()))
        tekst += Kod(KoniecPetli);
}

void TDrukarzTab::ZdarzeniePoz(const QString& nazwa, QString& tekst, TParamDruk& typ)
{
    // The caller's handler goes first. Text it returns is final, and "+o" in the type marks the
    // cell as settled even when its text is empty.
    if (onZdarzeniePoz) {
        onZdarzeniePoz(nazwa, tekst, typ);
        if (!tekst.isEmpty()) {
            typ += QStringLiteral("+o");
            return;
        }
        if (typ.contains(QStringLiteral("+o")))
            return;
    }
    // The name given to columns without a field: the cell is settled as empty.
    if (nazwa == u"NIL") {
        tekst.clear();
        typ = QStringLiteral("+o");
        return;
    }
    // Once the totals are printed, a cell belongs to the sums if they know its name.
    if (PoPodsumowaniu && ZdarzenieSumy(nazwa, tekst, typ))
        return;
    const bool lp = nazwa == LPWZG || nazwa == LPBEZ;
    if (lp) {
        // With numbering controlled by hand, the number is filled in only while printing is really
        // under way.
        if (!NumeracjaSterowanaRecznie || TrwaWydruk()) {
            tekst = QString::number(nazwa == LPWZG ? lpwzg : lpbez);
            typ += QStringLiteral("+o");
        }
        return;
    }
    // Record fields are not answered after the totals, so those cells do not repeat data from the
    // dataset.
    if (PoPodsumowaniu)
        return;
    // If two columns share a field name, the first one supplies the text for both placeholders.
    for (int i = 1; i <= IloscLiniiPoz; ++i)
        for (const auto& p : Linia(i))
            if (p->NazwaPola == nazwa) {
                tekst = p->TekstKomorki();
                typ += QStringLiteral("+o");
                return;
            }
}

void TDrukarzTab::ZdarzenieInfo(const QString& nazwa)
{
    if (onZdarzenieInfo)
        onZdarzenieInfo(nazwa);
    if (nazwa != u"NXTRK")
        return;
    // The sums and AfterRecord both need the current record, so the move to the next one comes
    // last.
    if (trwapodsumowanie)
        DodajDoSum();
    if (AfterRecord)
        AfterRecord();
    if (PlikDoDruku && !PlikDoDruku->Eof())
        PlikDoDruku->Next();
}

void TDrukarzTab::PrzygotujWydruk()
{
    FonZdarzenieNorm = [this](const QString& n, QString& t, TParamDruk& o) { ZdarzenieNorm(n, t, o); };
    FonZdarzeniePoz = [this](const QString& n, QString& t, TParamDruk& o) { ZdarzeniePoz(n, t, o); };
    FonZdarzenieInfo = [this](const QString& n) { ZdarzenieInfo(n); };
    FPoPodzialeNaStrony = [this] { PoPodzialeNaStronyTab(); };
    OnDbfNag = [this](TDrukarz&) { DbfNag(); };
    OnDbfPoz = [this](TDrukarz&) { DbfPoz(); };
    OnArkusz = [this](TDrukarz&) { Arkusz(); };
    // The counters start afresh, so every printing numbers from 1.
    lpwzg = 0;
    lpbez = 0;
    PoPodsumowaniu = false;
    if (PlikDoDruku) {
        // The position is remembered before First moves it, and the controls are switched off so
        // that screens bound to the dataset do not follow the printing.
        zappoz = PlikDoDruku->GetBookmark();
        FMaZappoz = true;
        PlikDoDruku->DisableControls();
        FKontrolkiWylaczone = true;
        PlikDoDruku->First();
    }
    // The loop codes are written into the item description itself, so they are added only once;
    // repeating that for a second printing would put them in twice.
    if (!KolejnyWydruk) {
        const QString start = TopisDruk::GetZdarzenieNorm(QStringLiteral("ACCREK"));
        // The start of the item is its first finished line or, if there is none yet, the line
        // still open.
        if (Poz.Linie.isEmpty())
            Poz.LiniaTekst.prepend(start);
        else
            Poz.Linie.first().prepend(start);
        // This order matters: the record is advanced first, and CK then checks whether the data
        // has run out.
        Poz.AddZdarzenieInfo(QStringLiteral("NXTRK"));
        Poz.AddZdarzenieNorm(QStringLiteral("CK"));
        // An item of several lines, or one with a separating row, is wrapped as a block so that a
        // page break does not cut through it. The block code is put in front of ACCREK.
        if (!Poz.Linie.isEmpty() || Ustaw.SposobPodkreslenia != spBezPodkreslenia) {
            const QString blok = TopisDruk::GetTekst(Kod(BlokOn), QString());
            if (Poz.Linie.isEmpty())
                Poz.LiniaTekst.prepend(blok);
            else
                Poz.Linie.first().prepend(blok);
            Poz.NieLamacNaStrOff();
        }
    }
    KolejnyWydruk = true;
    // Called last, when the handlers and the finished item description are in place.
    TDrukarz::PrzygotujWydruk();
}

void TDrukarzTab::PoWydruku()
{
    TDrukarz::PoWydruku();
    ListaStronPodsumowan.clear();
    PoPodsumowaniu = false;
    trwapodsumowanie = false;
    // The old position is restored while the controls are still off, and only if the bookmark
    // still points to a record.
    if (PlikDoDruku && FMaZappoz && PlikDoDruku->BookmarkValid(zappoz))
        PlikDoDruku->GotoBookmark(zappoz);
    FMaZappoz = false;
    // Controls are switched on only if PrzygotujWydruk switched them off, which keeps the two
    // calls in pairs.
    if (PlikDoDruku && FKontrolkiWylaczone)
        PlikDoDruku->EnableControls();
    FKontrolkiWylaczone = false;
}

void TDrukarzTab::WyczyscDefinicje()
{
    TDrukarz::WyczyscDefinicje();
    NumeracjaSterowanaRecznie = false;
    FJestPodsumowanie = false;
    BeforeRecord = nullptr;
    AfterRecord = nullptr;
    onZdarzenieNorm = nullptr;
    onZdarzeniePoz = nullptr;
    onZdarzenieInfo = nullptr;
    JakieLp = 0;
    // References handed out when the columns were added are invalid from here on.
    for (TListaPol& l : ListaLiniiPoz)
        l.clear();
    IloscLiniiPoz = 1;
    // The next printing has to add the loop codes again, to the new item description.
    KolejnyWydruk = false;
    TylkoZaznaczone = false;
    fSztucznaIloscKolumn = 0;
}

void TDrukarzTab::DbfNag()
{
    TAllPrinter& d = Urzadzenie();
    for (int i = 1; i <= IloscLiniiPoz; ++i)
        for (const auto& p : Linia(i)) {
            // The order of columns and the skipping of fieldless ones must match DbfPoz, which
            // writes values by position alone.
            switch (p->typPola) {
            case tpString: d.Dbf_AddKolumne(p->NazwaPola, 'C', p->GetStrDl()); break;
            case tpSmallint:
            case tpInteger:
                // Yes/no and dictionary fields are stored as text. Other whole numbers get room
                // for their longest value with the sign: 6 characters for -32768 and 11 for
                // -2147483648.
                if (p->Field && PoleTakNie(p->Field))
                    d.Dbf_AddKolumne(p->NazwaPola, 'C', p->dl);
                else
                    d.Dbf_AddKolumne(p->NazwaPola, 'N', p->typPola == tpSmallint ? 6 : 11);
                break;
            case tpLargeint: d.Dbf_AddKolumne(p->NazwaPola, 'N', 20); break;
            case tpCurrency:
            case tpBCD: d.Dbf_AddKolumne(p->NazwaPola, 'N', 20, 4); break;
            case tpDateTime: d.Dbf_AddKolumne(p->NazwaPola, 'D', 8); break;
            case tpMemo: d.Dbf_AddKolumne(p->NazwaPola, 'C', p->dl); break;
            default: break;
            }
        }
}

void TDrukarzTab::DbfPoz()
{
    if (!PlikDoDruku)
        return;
    TAllPrinter& d = Urzadzenie();
    // Starts at the current record, which PrzygotujWydruk has set to the first.
    for (; !PlikDoDruku->Eof(); PlikDoDruku->Next()) {
        if (!Zaakceptowany())
            continue;
        QStringList wartosci;
        for (int i = 1; i <= IloscLiniiPoz; ++i)
            for (const auto& p : Linia(i)) {
                // DbfNag made no column for these, and a value here would shift all that follow.
                // It also ensures that the field below is not null.
                if (p->typPola == tpBrak)
                    continue;
                const TField* f = p->Field;
                const bool liczba = (p->typPola == tpSmallint || p->typPola == tpInteger || p->typPola == tpLargeint) && !PoleTakNie(f);
                // A null number, amount or date becomes an empty value, not a zero; text and memo
                // fields go on to their usual text.
                if (f->IsNull() && p->typPola != tpString && p->typPola != tpMemo)
                    wartosci << QString();
                else if (liczba)
                    wartosci << QString::number(f->AsLargeInt());
                else if (p->typPola == tpCurrency || p->typPola == tpBCD)
                    wartosci << Global::CurrToStrDot4(f->AsCurrency());
                else if (p->typPola == tpDateTime)
                    wartosci << f->AsDateTime().ToQDate().toString(Qt::ISODate);
                else
                    wartosci << p->TekstKomorki();
            }
        // The values of a record are joined with the zero character, so commas and semicolons
        // inside a text do not split it.
        d.DBF_DodajRekord(wartosci.join(QChar(0)));
    }
}

void TDrukarzTab::Arkusz()
{
    TAllPrinter& d = Urzadzenie();
    for (int i = 1; i <= IloscLiniiPoz; ++i) {
        // Each item line gives one heading row, and the records below repeat the same layout.
        for (const auto& p : Linia(i))
            d.AddTekstBezTl(p->Naglowek());
        d.AddLinia(QString());
    }
    // Without a dataset the sheet consists of the headings alone.
    if (!PlikDoDruku)
        return;
    for (; !PlikDoDruku->Eof(); PlikDoDruku->Next()) {
        if (!Zaakceptowany())
            continue;
        // Currency cells take the field's plain string instead of the printable form, and all
        // other types use the same text as the printed table.
        for (int i = 1; i <= IloscLiniiPoz; ++i)
            for (const auto& p : Linia(i))
                d.AddTekstBezTl(p->typPola == tpCurrency ? p->Field->AsString() : p->TekstKomorki());
        d.AddLinia(QString());
    }
}
