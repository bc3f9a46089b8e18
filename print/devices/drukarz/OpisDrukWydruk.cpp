/*
 * Prints a description whose lines have already been laid out over page columns. For looped
 * descriptions, WypelnijStrone first writes page numbers into the line records that the columns
 * share, and DrukujOpis later picks the current page's lines by them. DrukujOpis fills in page
 * numbers and events, splits each line into items and passes them to the text, field, frame,
 * bitmap and object methods. These share the cursors kept in TDrukarz: StronaX grows from the left
 * and stronaXPr shrinks from the right. Graphic devices draw at once, while text devices collect a
 * left and a right string and send them when the line ends.
 */
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/OpisDruk.h"
#include "print/devices/drukarz/PozycjeOpisu.h"
#include "print/devices/drukarz/StanDrukarki.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/CanvasyWydruku.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/objects/PrintObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

using namespace KodyOpisu;

namespace {

// The width of a field travels in the single character after its opening code, so a width worked
// out from a percentage must stay within this limit.
constexpr int MaxSzerokoscPola = 254;

// The leading codes of an item's body and the text after them.
std::pair<QString, QString> KodyITekst(const QString& tresc)
{
    // A code is SOH and one more character, so the scan moves in pairs: two codes before "Ala"
    // give i = 4. A lone SOH at the very end counts as text.
    qsizetype i = 0;
    while (i + 1 < tresc.size() && tresc[i] == SOH)
        i += 2;
    return {tresc.left(i), tresc.mid(i)};
}

// The part of the line an item belongs to: 0 left, 1 centre, 2 right; the part codes are removed.
int WezCzesc(QString& tresc)
{
    // Both codes are taken out before the choice is made, so a body carrying both loses both and
    // counts as centred.
    const bool srodek = UsunKod(tresc, QChar(CzescSrodek));
    const bool prawa = UsunKod(tresc, QChar(CzescPrawa));
    UsunKod(tresc, QChar(CzescLewa));
    return srodek ? 1 : prawa ? 2 : 0;
}

// The character a text device prints for a frame letter. P is a blank in every kind of frame; kind
// 0 has only the bar and the dash, so its corners and crossings are dashes too. A null character
// means the letter has no sign, and the caller adds nothing.
QChar ZnakRamki(QChar litera, uint8_t rodzaj)
{
    struct TZnak {
        char16_t Litera;
        uint8_t Pojedyncza, Podwojna;
    };
    static constexpr TZnak znaki[] = {{u'A', 0xDA, 0xC9}, {u'B', 0xC2, 0xCB}, {u'C', 0xBF, 0xBB}, {u'D', 0xC3, 0xCC},
                                      {u'E', 0xB4, 0xB9}, {u'F', 0xC0, 0xC8}, {u'G', 0xC1, 0xCA}, {u'H', 0xD9, 0xBC},
                                      {u'I', 0xB3, 0xBA}, {u'L', 0xB3, 0xBA}, {u'J', 0xC4, 0xCD}, {u'K', 0xC5, 0xCE},
                                      {u'M', 0xC2, 0xCB}, {u'N', 0xC1, 0xCA}, {u'O', 0xC5, 0xCE}};
    if (litera == u'P')
        return u' ';
    if (rodzaj == 0)
        return litera == u'I' || litera == u'L' ? u'|' : u'-';
    for (const TZnak& z : znaki)
        if (z.Litera == litera.unicode())
            // The code page 852 byte carried as a code character: the printer's encoding of Polish letters
            // would turn it into a letter.
            return KodyDruk::ZnakKodu(rodzaj == 1 ? z.Pojedyncza : z.Podwojna);
    return QChar();
}

// The height of a blank in the font of the text preview's canvas, in millimetres.
TPrintLength WysokoscSpacjiPodgladu(TAllPrinter& d)
{
    // The page being painted; the device's own canvas outside a page.
    QPainter* p = d.CanvasDoDrukowania() ? d.CanvasDoDrukowania() : d.Canvas();
    const double naMm = d.PktNaMMWys().ToDouble();
    if (!p || naMm <= 0)
        return TPrintLength();
    return TPrintLength::FromDouble(QFontMetricsF(p->font(), p->device()).size(0, QStringLiteral(" ")).height() / naMm);
}

} // namespace

// The width of a text in the font or density set on the device at this moment, so the item's codes
// must be applied before the call. Codes inside the text have no width. A text device multiplies
// the number of characters by the width of one.
TPrintLength TopisDruk::Szerokosc(const QString& tekst) const
{
    TAllPrinter& d = Urzadzenie();
    if (StanDrukarki::Tekstowy(d))
        return TPrintLength(int(BezKodow(tekst).size())) * d.GetDlZnaku(d.AktKody.zag);
    TPrintLength s, w, b;
    d.ParamTekstu(BezKodow(tekst), s, w, b);
    return s;
}

// Reserves W millimetres in the item's part of the line and returns the left edge. A centred item
// with W = 50, a left margin of 10 and a usable width of 190 starts at 80, or at StronaX when
// earlier items already reach further. Right items are stacked leftwards: with the right edge at
// 200, widths 30 and then 20 start at 170 and 150.
TPrintLength TopisDruk::Umiesc(const QString& tresc, TPrintLength W)
{
    TDrukarz& p = *Fdrukarz;
    const TAllPrinter& d = Urzadzenie();
    if (MaKod(tresc, QChar(CzescSrodek))) {
        const TPrintLength start =
            std::max(TPrintLength(d.Papier.MarginesLewyMM) + (d.Papier.SzerokoscMargMM - W) / TPrintLength(2), p.StronaX);
        p.StronaX = start + W;
        return start;
    }
    if (MaKod(tresc, QChar(CzescPrawa))) {
        p.stronaXPr -= W;
        return p.stronaXPr;
    }
    const TPrintLength start = p.StronaX;
    p.StronaX += W;
    return start;
}

// Adds an item to the text line being built. The part is read from pozycja, because tresc may
// already have lost its part code or, for a frame, never had one. Right items are put in front of
// the earlier ones, which matches the leftward stacking in Umiesc.
void TopisDruk::DoliniiTekstowej(const QString& tresc, const QString& pozycja, TPrintLength start)
{
    TDrukarz& p = *Fdrukarz;
    QString t = tresc;
    QString czesc = pozycja;
    const int gdzie = WezCzesc(czesc);
    WezCzesc(t);
    if (gdzie == 2) {
        p.LiniaTekstowaPrawo = t + p.LiniaTekstowaPrawo;
        return;
    }
    if (gdzie == 1) {
        const TAllPrinter& d = Urzadzenie();
        const TPrintLength dl = d.GetDlZnaku(d.AktKody.zag);
        if (dl > TPrintLength()) {
            const int64_t puste = ((start - Szerokosc(p.LiniaTekstowa)) / dl).Trunc();
            if (puste > 0)
                p.LiniaTekstowa += QString(qsizetype(puste), u' ');
        }
    }
    p.LiniaTekstowa += t;
}

// Draws the text piece by piece as its codes change the font, each piece starting where the
// previous one ended. The height and base are measured for each piece, so fonts of different sizes
// can share a line.
void TopisDruk::RysujTekst(const QString& tresc, TPrintLength x, bool doPrawej)
{
    TDrukarz& p = *Fdrukarz;
    TAllPrinter& d = Urzadzenie();
    p.StronaXLit = x;
    StanDrukarki::PoKodach(d, tresc, [&](const QString& tekst) {
        TPrintLength s, h, b;
        d.ParamTekstu(tekst, s, h, b);
        // The text preview sets every text on the bottom of its text line.
        if (d.Wyjscie().PodgladTekstu()) {
            p.StronaYLit = p.StronaY + d.Papier.WysLiniiTxtMM - WysokoscSpacjiPodgladu(d);
        } else {
            // Top, middle and bottom are taken within the line's height. The default puts all
            // bases at one level: with a line base of 5 and a piece base of 3, the piece goes 2
            // lower.
            switch (d.AktKody.AlignWLinii) {
            case 1: p.StronaYLit = p.StronaY; break;
            case 2: p.StronaYLit = p.StronaY + (FWysLinii - h) / TPrintLength(2); break;
            case 3: p.StronaYLit = p.StronaY + FWysLinii - h; break;
            default: p.StronaYLit = p.StronaY + (FWysBazyLinii - b); break;
            }
        }
        // An output that draws to the right gets the right edge of the piece, so the end of the
        // text stays exact even if its drawn width differs from the measured one.
        if (doPrawej && d.Wyjscie().RysujeDoPrawej())
            d.TextOutMmRight(p.StronaXLit + s, p.StronaYLit, tekst);
        else
            d.TextOutMm(p.StronaXLit, p.StronaYLit, tekst);
        p.StronaXLit += s;
    });
}

void TopisDruk::DrukujTekst(const QString& pozycja)
{
    TAllPrinter& d = Urzadzenie();
    TPrintLength W, h, b;
    // The caller has cut off the end code, and it is put back here so that the item is measured
    // whole. Measuring restores the device's state, so the item's codes still have to be applied
    // afterwards.
    ZmierzPozycje(pozycja + Kod(KoniecPozycji), W, h, b);
    const QString tresc = pozycja.mid(2);
    const TPrintLength start = Umiesc(tresc, W);
    if (StanDrukarki::Tekstowy(d)) {
        StanDrukarki::ZastosujKody(d, tresc);
        DoliniiTekstowej(tresc, tresc, start);
        return;
    }
    QString t = tresc;
    const int czesc = WezCzesc(t);
    RysujTekst(t, start, czesc == 2);
}

// Shortens a field's text to the limit. Right-aligned text (2) loses characters from the start,
// other text from the end. With room for five equal characters, "1234567" becomes "34567" or
// "12345"; with the marker on it becomes "<4567" or "1234>". A text that fits is returned
// untouched, without marker or asterisks.
QString TopisDruk::PrzytnijPole(const QString& tekst, int wyrownanie, TPrintLength limit)
{
    TDrukarz& p = *Fdrukarz;
    const bool odPoczatku = wyrownanie == 2;
    QString t = tekst;
    bool obciety = false;
    while (!t.isEmpty() && Szerokosc(t) > limit) {
        if (odPoczatku)
            t.remove(0, 1);
        else
            t.chop(1);
        obciety = true;
    }
    if (!obciety)
        return t;
    // The marker takes room too, so the characters next to it are removed until the whole fits.
    // The marker itself stays even when the limit is narrower than it.
    if (DodawajMW) {
        if (odPoczatku) {
            t.prepend(u'<');
            while (t.size() > 1 && Szerokosc(t) > limit)
                t.remove(1, 1);
        } else {
            t.append(u'>');
            while (t.size() > 1 && Szerokosc(t) > limit)
                t.remove(t.size() - 2, 1);
        }
    }
    // Asterisks replace the whole text, including a marker added above, so a cut number can't be
    // read as a smaller one. The message quotes the uncut value, and the flag in TDrukarz keeps it
    // from appearing for every such field.
    if (Hashuj) {
        if (!p.InfOHash) {
            Inf(QStringLiteral("Co najmniej jedna pozycja na wydruku nie mieści się w ramce. Zostanie ona zastąpiona znakami ")
                    + u'"' + QStringLiteral("*******") + u'"'
                    + QStringLiteral(".^Aby zlikwidować problem, zwiększ szerokośc kolumn, lub zmień rozmiar czcionki (Opcje).^Strona ")
                    + QString::number(p.NrStr) + QStringLiteral(" Kolumna ") + QString::number(p.NrKol)
                    + QStringLiteral(" wartość: ") + u'"' + tekst + u'"',
                100);
            p.InfOHash = true;
        }
        t = QString(33, u'*');
        while (!t.isEmpty() && Szerokosc(t) > limit)
            t.remove(0, 1);
    }
    return t;
}

// The item holds its opening code, one character with the width in cells, and then the body.
// Alignment is 0 left, 1 centre, 2 right, and 3 right but cut at the end; when several codes are
// present, the one checked last wins.
void TopisDruk::DrukujPole(QString pozycja, bool wTabeli)
{
    TAllPrinter& d = Urzadzenie();
    const bool tekstowy = StanDrukarki::Tekstowy(d);
    DodawajMW = Hashuj = false;
    const int n = pozycja.size() > 2 ? CzytajLiczbe(pozycja[2]) : 0;
    QString tresc = pozycja.mid(3);
    // An item event nobody resolved prints its name.
    UsunKod(tresc, QChar(ZdarzeniePoz));
    UsunKod(tresc, QChar(KoniecNazwy));
    int wyrownanie = 0;
    UsunKod(tresc, QChar(DoLewej));
    if (UsunKod(tresc, QChar(DoSrodka)))
        wyrownanie = 1;
    if (UsunKod(tresc, QChar(DoPrawej)))
        wyrownanie = 2;
    if ((tekstowy || !wTabeli) && UsunKod(tresc, QChar(DoPrawejObcinajKoniec)))
        wyrownanie = 3;
    auto opcje = [&] {
        DodawajMW = UsunKod(tresc, QChar(Znacznik));
        Hashuj = UsunKod(tresc, QChar(Gwiazdki));
        // The text is repeated until it covers the field, and PrzytnijPole then trims the excess:
        // "-=" in five cells of one character grows to "-=-=-=" and prints as "-=-=-". The
        // overflow is intended here, so marker and asterisks are switched off. An empty text is
        // not repeated, as the loop would never end.
        if (UsunKod(tresc, QChar(Powtarzaj))) {
            const auto [kody, tekst] = KodyITekst(tresc);
            QString pelny = tekst;
            while (!tekst.isEmpty() && Szerokosc(pelny) < TPrintLength(n) * d.Czcionka.SzerZnTab)
                pelny += tekst;
            tresc = kody + pelny;
            DodawajMW = Hashuj = false;
        }
    };
    if (tekstowy || !wTabeli)
        opcje();
    // Umiesc and DoliniiTekstowej still need the part code, so a copy keeps it while the body to
    // be printed loses it.
    QString czesc = tresc;
    WezCzesc(tresc);
    if (tekstowy) {
        const auto [kody, tekst] = KodyITekst(tresc);
        // The codes go first because they can change the character width, on which both the limit
        // and the padding depend.
        StanDrukarki::ZastosujKody(d, kody);
        const TPrintLength dl = d.GetDlZnaku(d.AktKody.zag);
        QString t = PrzytnijPole(tekst, wyrownanie, TPrintLength(n) * dl);
        // Blanks fill the field to n characters, so that what follows stays in its column. With n
        // = 10 and seven characters, centring puts one blank before and two after.
        const int k = n - int(BezKodow(t).size());
        if (k > 0) {
            if (wyrownanie == 0)
                t += QString(k, u' ');
            else if (wyrownanie == 1)
                t = QString(k / 2, u' ') + t + QString(k / 2 + k % 2, u' ');
            else
                t = QString(k, u' ') + t;
        }
        const TPrintLength start = Umiesc(czesc, Szerokosc(t));
        DoliniiTekstowej(kody + t, czesc, start);
        return;
    }
    // The field's width and place are fixed in table cells before the item's own codes are
    // applied, so a different font inside the field does not move the columns.
    const TPrintLength szerPola = TPrintLength(n) * d.Czcionka.SzerZnTab;
    const TPrintLength start = Umiesc(czesc, szerPola);
    if (wTabeli)
        opcje();
    const auto [kody, tekst] = KodyITekst(tresc);
    StanDrukarki::ZastosujKody(d, kody);
    const QString t = PrzytnijPole(tekst, wyrownanie, szerPola);
    const TPrintLength tw = Szerokosc(t);
    // With start at 20, a field of 40 and a text of 30, x is 20, 25 or 30 for left, centre and
    // right. Alignment 3 is placed like right.
    const TPrintLength x = wyrownanie == 0 ? start : wyrownanie == 1 ? start + (szerPola - tw) / TPrintLength(2) : start + szerPola - tw;
    RysujTekst(kody + t, x, wyrownanie == 2);
}

// Puts one frame letter into its cell. A text device only appends a character to Flinia, which
// DrukujRamke clears beforehand and places afterwards. Elsewhere the strokes run between the
// cell's centre and its edges over the full line height, so they meet those of the neighbouring
// cells and lines.
void TopisDruk::RysujZnakRamki(QChar litera, TPrintLength XL)
{
    TDrukarz& p = *Fdrukarz;
    TAllPrinter& d = Urzadzenie();
    if (StanDrukarki::Tekstowy(d)) {
        if (p.FRodzajTabelki <= 2) {
            const QChar z = ZnakRamki(litera, p.FRodzajTabelki);
            if (!z.isNull())
                p.Flinia += z;
        }
        return;
    }
    const TPrintLength SW = d.Czcionka.SzerZnTab;
    const TPrintLength Y = p.StronaY;
    const TPrintLength H = FWysLinii;
    const TPrintLength dwa(2);
    const TPrintLength mx = XL + SW / dwa;
    const TPrintLength my = Y + H / dwa;
    // Frame kind 0 in the preview imitates the bar and the dash: each stroke covers 15 to 85
    // percent of the cell, leaving gaps between cells.
    if (d.Wyjscie().PodgladTekstu() && p.FRodzajTabelki == 0) {
        const TPrintLength a = TPrintLength::FromDecimalText(QStringLiteral("0.15"));
        const TPrintLength b = TPrintLength::FromDecimalText(QStringLiteral("0.85"));
        if (litera == u'P')
            return;
        if (litera == u'I' || litera == u'L')
            d.LineMM(mx, Y + a * H, mx, Y + b * H);
        else
            d.LineMM(XL + a * SW, my, XL + b * SW, my);
        return;
    }
    switch (litera.unicode()) {
    case u'A': d.LineMM(mx, my, XL + SW, my); d.LineMM(mx, my, mx, Y + H); break;
    case u'B': d.LineMM(XL, my, XL + SW, my); d.LineMM(mx, my, mx, Y + H); break;
    case u'C': d.LineMM(XL, my, mx, my); d.LineMM(mx, my, mx, Y + H); break;
    case u'D': d.LineMM(mx, Y, mx, Y + H); d.LineMM(mx, my, XL + SW, my); break;
    case u'E': d.LineMM(mx, Y, mx, Y + H); d.LineMM(XL, my, mx, my); break;
    case u'F': d.LineMM(mx, my, XL + SW, my); d.LineMM(mx, Y, mx, my); break;
    case u'G': d.LineMM(XL, my, XL + SW, my); d.LineMM(mx, Y, mx, my); break;
    case u'H': d.LineMM(XL, my, mx, my); d.LineMM(mx, Y, mx, my); break;
    case u'I': case u'L': d.LineMM(mx, Y, mx, Y + H); break;
    case u'J': case u'M': case u'N': case u'O': d.LineMM(XL, my, XL + SW, my); break;
    case u'K': d.LineMM(XL, my, XL + SW, my); d.LineMM(mx, Y, mx, Y + H); break;
    default: break;
    }
}

void TopisDruk::DrukujRamke(const QString& pozycja)
{
    TDrukarz& p = *Fdrukarz;
    TAllPrinter& d = Urzadzenie();
    const QString tresc = pozycja.mid(2);
    const QString litery = BezKodow(tresc);
    const TPrintLength SW = d.Czcionka.SzerZnTab;
    const TPrintLength start = Umiesc(tresc, TPrintLength(int(litery.size())) * SW);
    p.Flinia.clear();
    TPrintLength x = start;
    for (const QChar l : litery) {
        if (l < u'A' || l > u'P')
            continue;
        RysujZnakRamki(l, x);
        x += SW;
    }
    if (StanDrukarki::Tekstowy(d))
        DoliniiTekstowej(p.Flinia, tresc, start);
}

// Assigns lines to the given page, starting at IndeksLinii, until the space runs out or a page
// break is met. It returns true while lines remain, and the next call continues from there. The
// page number goes into the shared record, so it holds for the line in every page column.
bool TopisDruk::WypelnijStrone(int strona)
{
    QList<TLiniaKolumny>& k1 = Kolumny.front();
    TPrintLength zostalo = DostepnaWysokosc;
    const TPrintLength calaStrona = std::max(DostepnaWysokosc, PelnaWysokosc);
    bool pelna = false;
    while (!pelna && IndeksLinii < k1.size()) {
        const int i = IndeksLinii;
        if (TPrintObject* obiekt = ObiektLinii(k1[i].Tekst); obiekt && obiekt->CanDivideOnPage()) {
            TPrintLength uzyta;
            const bool caly = obiekt->ShareRowsOnPages(strona, uzyta, zostalo);
            // The rest keeps the same text and line number, which lets DrukujOpis find the line's
            // parts in other columns. Its height is provisional: the next call measures the object
            // again and overwrites it.
            if (!caly) {
                // The rest goes on the next page under a record of its own.
                auto reszta = std::make_shared<TDanLin>(*k1[i].Lin);
                reszta->WysLin = uzyta;
                reszta->NrStrony = strona + 1;
                k1.insert(i + 1, {k1[i].Tekst, reszta});
                pelna = true;
            }
            k1[i].Lin->WysLin = uzyta;
            k1[i].Lin->NrStrony = strona;
            zostalo -= uzyta;
            IndeksLinii = i + 1;
            continue;
        }
        const TPrintLength wys = k1[i].Lin->WysLin;
        // Such a line would fit on no page, and IndeksLinii would never move past it.
        if (wys > calaStrona) {
            Inf(QStringLiteral("Jedna linia jest wyższa od całej strony"), 100);
            Abort();
        }
        int koniec = i;
        TPrintLength doUmieszczenia = wys;
        // A block runs to the line with the closing code, or to the last line if there is none.
        // With 60 left, four lines of 20 go to the next page together. The codes are removed
        // during the search, so the lines of a postponed block are then placed one by one.
        if (UsunKod(k1[i].Tekst, QChar(BlokOn))) {
            koniec = int(k1.size()) - 1;
            for (int j = i; j < k1.size(); ++j)
                if (UsunKod(k1[j].Tekst, QChar(BlokOff))) {
                    koniec = j;
                    break;
                }
            OstatniNiedzielNaStronyOn = i;
            OstatniNiedzielNaStronyOff = koniec;
            TPrintLength suma;
            for (int j = i; j <= koniec; ++j)
                suma += k1[j].Lin->WysLin;
            // A block taller than a whole page can't be kept together, so only its first line is
            // placed now and the others follow as ordinary lines.
            if (suma > calaStrona)
                koniec = i;
            else
                doUmieszczenia = suma;
        }
        if (doUmieszczenia > zostalo)
            break;
        for (int j = i; j <= koniec; ++j) {
            k1[j].Lin->NrStrony = strona;
            // The page break takes effect after the line, or after the whole block that contains
            // it.
            if (UsunKod(k1[j].Tekst, QChar(NowaStrona)))
                pelna = true;
        }
        IndeksLinii = koniec + 1;
        zostalo -= doUmieszczenia;
    }
    WydrukowanaWysokosc = DostepnaWysokosc - zostalo;
    return IndeksLinii < k1.size();
}

// On a text canvas the object prints inside a block that starts at the current height. The block
// is closed even when printing throws, so it can't stay open for what is printed next.
void TopisDruk::DrukujObiekt(TPrintObject* obiekt)
{
    TDrukarz& p = *Fdrukarz;
    IPrintCanvas* blok = p.Canvasy() && p.Canvasy()->Tekstowe() ? p.Canvasy()->Wyjscie() : nullptr;
    if (blok)
        blok->PoczatekBloku(p.StronaY);
    // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
    const TFinally sprzatanie([&] {
        if (blok)
            blok->KoniecBloku();
    });
    obiekt->SetPageNo(p.NrStr, p.NrKol);
    obiekt->Print(p.StronaX, p.StronaY);
}

void TopisDruk::DrukujOpis()
{
    if (Kolumny.empty() || Kolumny.front().isEmpty())
        return;
    TDrukarz& p = *Fdrukarz;
    TAllPrinter& d = Urzadzenie();
    const bool tekstowy = StanDrukarki::Tekstowy(d);
    // A description printed in every page column repeats the contents of column 1.
    const int kol = DrukowacWKazdejKolumnie ? 1 : p.NrKol;
    const QList<TLiniaKolumny>& k1 = Kolumny.front();
    int od = 0;
    int doLinii = int(k1.size());
    // A looped description prints only the run of lines marked with the current page. When none is
    // marked, od equals doLinii and nothing is printed.
    if (jestPetla) {
        od = doLinii;
        for (int i = 0; i < k1.size(); ++i)
            if (k1[i].Lin->NrStrony == p.NrStr) {
                od = i;
                break;
            }
        for (int i = od; i < k1.size(); ++i)
            if (k1[i].Lin->NrStrony != p.NrStr) {
                doLinii = i;
                break;
            }
    }
    // A further column holds only the lines that reached it, in line-number order, so one forward
    // pass finds the matches. Column 1 sets the sequence and heights; a line absent from this
    // column gets the substitute text but still takes its height.
    qsizetype kursor = 0;
    for (int i = od; i < doLinii; ++i) {
        const std::shared_ptr<TDanLin>& lin = k1[i].Lin;
        QString tekst;
        if (kol <= 1) {
            tekst = k1[i].Tekst;
        } else if (kol <= int(Kolumny.size())) {
            const QList<TLiniaKolumny>& kk = Kolumny[size_t(kol - 1)];
            while (kursor < kk.size() && kk[kursor].Lin->nrLin < lin->nrLin)
                ++kursor;
            // A print object's rest on a later page has a record of its own with the same line number.
            tekst = kursor < kk.size() && kk[kursor].Lin->nrLin == lin->nrLin ? kk[kursor].Tekst : GetTekst(QString(), QString());
        }
        // A separator stands between lines, so the last one on the page is dropped. Leaving the
        // loop early also means that it takes no height.
        if (jestPetla && MaKod(tekst, QChar(Separator))) {
            bool dalej = false;
            for (int j = i + 1; j < doLinii && !dalej; ++j)
                dalej = MaKod(k1[j].Tekst, QChar(Separator));
            if (!dalej)
                continue;
            UsunKod(tekst, QChar(Separator));
        }
        p.LiniaTekstowa.clear();
        p.LiniaTekstowaPrawo.clear();
        p.StronaX = TPrintLength(d.Papier.MarginesLewyMM);
        const TPrintLength dl = d.GetDlZnaku(d.AktKody.zag);
        if (tekstowy && dl > TPrintLength())
            p.LiniaTekstowa = QString(qsizetype((p.StronaX / dl).Trunc()), u' ');
        p.stronaXPr = d.Papier.SzerokoscMM - TPrintLength(d.Papier.MarginesPrawyMM);
        // The changes go into a copy, so the stored line keeps its codes and gets fresh numbers
        // and event results on the next page.
        tekst.replace(Kod(KodyOpisu::NrStrony), QString::number(p.NrStr));
        tekst.replace(Kod(KodyOpisu::IloscStron), QString::number(p.FiloscStron));
        tekst.replace(Kod(NrKolumny), QString::number(p.NrKol));
        tekst.replace(Kod(KodyOpisu::IloscKolumn), QString::number(p.FiloscKolumn));
        tekst.replace(Kod(EtykietaStrony), p.EtykietaStrony());
        p.ObsluzZdarzenia(tekst);
        FWysLinii = lin->WysLin;
        FWysBazyLinii = lin->WysBazy;
        for (const TPozycjaOpisu& poz : RozbijNaPozycje(tekst)) {
            if (poz.Otwarcie.isNull())
                continue;
            if (poz.Otwarcie.unicode() == Czcionka) {
                StanDrukarki::ZastosujCzcionke(d, poz);
                continue;
            }
            QString t = poz.Tekst;
            if (t.endsWith(Kod(KoniecPozycji)))
                t.chop(2);
            for (const char16_t a : {AlignGora, AlignSrodek, AlignDol, AlignBaza})
                if (UsunKod(t, QChar(a)))
                    StanDrukarki::ZastosujKod(d, QChar(a));
            const TPrintLength uzytkowa = d.Papier.SzerokoscMargMM;
            const TPrintLength SW = d.Czcionka.SzerZnTab;
            auto komorki = [&](int minimum) {
                // Converts a percentage of the usable width into whole cells: 50 percent of 190
                // with cells of 2.5 gives 38. A result below the minimum, or a cell without width,
                // gives one cell.
                int64_t n = SW > TPrintLength() ? (TPrintLength(poz.Parametr()) * uzytkowa / TPrintLength(100) / SW).Trunc() : 0;
                if (n < minimum)
                    n = 1;
                if (n > MaxSzerokoscPola)
                    throw Exception(QStringLiteral("Pole o szerokości %1 znaków nie mieści się w opisie wydruku (najwyżej %2).")
                                        .arg(n)
                                        .arg(MaxSzerokoscPola));
                return int(n);
            };
            switch (poz.Otwarcie.unicode()) {
            case Tekst: DrukujTekst(t); break;
            case Pole: DrukujPole(t, false); break;
            case PoleWTab: DrukujPole(t, true); break;
            case Ramka: DrukujRamke(t); break;
            case Proc: DrukujPole(Kod(Pole) + ZapiszLiczbe(komorki(2)) + t.mid(3), false); break;
            case ProcTab: {
                const int n = komorki(1);
                auto [kody, litery] = KodyITekst(t.mid(3));
                // The last letter is repeated up to the width, so "AJ" over four cells becomes
                // "AJJJ". A longer frame is left as it is.
                if (!litery.isEmpty() && litery.size() < n)
                    litery += QString(n - litery.size(), litery.back());
                DrukujRamke(Kod(Ramka) + kody + litery);
                break;
            }
            case Bitmapa: {
                // The bitmap's number is stored as a character code raised by 2, so code 3 means
                // bitmap 1, the list's element 0. Numbers outside the list are skipped.
                const int nr = t.size() > 2 ? t[2].unicode() - 2 : 0;
                if (nr >= 1 && nr <= p.ListaBitmap().size() && !tekstowy)
                    d.BmpMM(p.ListaBitmap().at(nr - 1), p.StronaX, p.StronaY, p.SzerokoscBmp(nr), p.WysokoscBmp(nr));
                break;
            }
            case ObiektWydruku: DrukujObiekt(p.ObiektWydruku(t.mid(2).toInt())); break;
            default: break;
            }
        }
        p.StronaY += lin->WysLin;
        if (tekstowy) {
            if (!p.LiniaTekstowaPrawo.isEmpty()) {
                if (dl > TPrintLength()) {
                    // Blanks push the right part out to stronaXPr, the left edge that its items
                    // reserved. If the left part already reaches there, the right part follows it
                    // directly.
                    const int64_t puste = ((p.stronaXPr - Szerokosc(p.LiniaTekstowa)) / dl).Trunc();
                    if (puste > 0)
                        p.LiniaTekstowa += QString(qsizetype(puste), u' ');
                }
                p.LiniaTekstowa += p.LiniaTekstowaPrawo;
            }
            // A line without height is sent only to a text file.
            if (lin->WysLin > TPrintLength() || d.Wyjscie().PlikTekstowy())
                p.WyslijLinieTekstowa();
        }
    }
}
