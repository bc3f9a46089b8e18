/*
 * Draws and measures text and shapes given in millimetres, handing the work to the current
 * Wyjscie(). Positions are shifted by the offsets and physical margins, then scaled to device
 * points. Czcionka holds the font in use and AktKody.Czcionka the one it is derived from;
 * FFontKanwy and FKolorKanwy are what the painters receive. The shared flag fCanvasDoObliczen
 * tells measuring from drawing, so a method that measures or draws sets it first and must leave it
 * in a known state.
 */
#include "print/devices/printer/AllPrinters.h"

#include "platform/rtl/Finally.h"
#include "print/devices/printer/TekstOSzerokosci.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

TPrintLength Dl(double v) { return TPrintLength::FromDouble(v); }

} // namespace

// The lowest byte is red, so 0x0000FF gives red and 0xFF0000 blue.
QColor TAllPrinter::KolorWin(int32_t kolor) { return QColor(kolor & 0xFF, (kolor >> 8) & 0xFF, (kolor >> 16) & 0xFF); }

// Name and size come from Czcionka, already reduced for the density, while the styles come from
// AktKody. A size of 0 becomes 10 points.
QFont TAllPrinter::FontKanwy() const
{
    QFont font(Czcionka.nazwa);
    double rozmiar = Czcionka.size > 0 ? Czcionka.size : 10;
    // The printer's font scale enlarges or shrinks its fonts at the same point size.
    if (Wyjscie().SkalujeFont() && Skala >= TPrintLength::FromDouble(0.1) && Skala != TPrintLength(1))
        rozmiar *= Skala.ToDouble();
    font.setPointSizeF(rozmiar);
    font.setBold(AktKody.wytl);
    font.setItalic(AktKody.Pochyl);
    font.setUnderline(AktKody.podkr);
    return font;
}

// Null and inactive painters are left out, because Qt refuses font and pen changes on a painter
// that is not active.
QList<QPainter*> TAllPrinter::AktywneKanwy() const
{
    QList<QPainter*> kanwy;
    for (QPainter* p : {Wyjscie().OtwartyRysownik(), Wyjscie().KanwaDodatkowa()})
        if (p && p->isActive())
            kanwy << p;
    return kanwy;
}

// Rebuilds the remembered font and colour from the current fields and gives them to the open
// painters and the output, so that they agree. Call it after changing Czcionka.
void TAllPrinter::UstawFontKanwy()
{
    FFontKanwy = FontKanwy();
    FKolorKanwy = KolorWin(Czcionka.kolor);
    for (QPainter* p : AktywneKanwy()) {
        p->setFont(FFontKanwy);
        p->setPen(QPen(FKolorKanwy));
    }
    Wyjscie().UstawFont(FKolorKanwy);
}

QPaintDevice* TAllPrinter::UrzadzenieMiary() { return Wyjscie().UrzadzenieMiary(); }

QPainter* TAllPrinter::Canvas() { return Wyjscie().Kanwa(); }

// A page takes one painter at a time: the kinds drawing elsewhere have no measuring canvas.
QPainter* TAllPrinter::CanvasPDF() { return Wyjscie().KanwaMiary(); }

void TAllPrinter::ZamknijRysownik() { Wyjscie().ZamknijRysownik(); }

double TAllPrinter::WspolczynnikX() const { return Wyjscie().WspolczynnikX(); }

double TAllPrinter::WspolczynnikY() const { return Wyjscie().WspolczynnikY(); }

TPrintLength TAllPrinter::PktNaMMSzer() const { return Dl(WspolczynnikX()); }

TPrintLength TAllPrinter::PktNaMMWys() const { return Dl(WspolczynnikY()); }

// The offset is added in both cases, the physical margin is taken off only in the sheet's context.
// For x 20, offset 2 and margin 5 the result is 17, or 22 without that context.
TPrintLength TAllPrinter::PrzesunX(TPrintLength x) const
{
    x += OffsetX;
    return BierzZmienneWkontekscieKartki ? x - Papier.MarLewyFiz : x;
}

TPrintLength TAllPrinter::PrzesunY(TPrintLength y) const
{
    y += OffsetY;
    return BierzZmienneWkontekscieKartki ? y - Papier.MarGornyFiz : y;
}

// The shift is made in millimetres before scaling, and rounding comes last: 17 mm at 8 points per
// mm is 136.
double TAllPrinter::NaPunktyX(TPrintLength x) const { return Zaokraglij(PrzesunX(x) * PktNaMMSzer()); }

double TAllPrinter::NaPunktyY(TPrintLength y) const { return Zaokraglij(PrzesunY(y) * PktNaMMWys()); }

// Changes its arguments in place, and an output not working in points gets shifted millimetres.
// Converting the same pair twice would apply the offset twice.
void TAllPrinter::ZamienMMtoPKT(TPrintLength& X, TPrintLength& Y) const
{
    X = PrzesunX(X);
    Y = PrzesunY(Y);
    if (Wyjscie().WPunktach()) {
        X = TPrintLength(Zaokraglij(X * PktNaMMSzer()));
        Y = TPrintLength(Zaokraglij(Y * PktNaMMWys()));
    }
}

// A part whose Standart flag is off ignores the value passed and keeps what AktKody.Czcionka has.
// ZmienFontNiestandartowy is the counterpart that sets just those parts.
void TAllPrinter::ZmienFont(const QString& nazwa, uint8_t size, int32_t Kolor)
{
    if (FUstawionoFont && nazwa == AktKody.Czcionka.nazwa && size == AktKody.Czcionka.size && Kolor == AktKody.Czcionka.kolor)
        return;
    if (FontStandart)
        AktKody.Czcionka.nazwa = nazwa;
    if (RozmiarStandart)
        AktKody.Czcionka.size = size;
    if (KolorStandart)
        AktKody.Czcionka.kolor = Kolor;
    // WykonajZageszczenie returns early when the density is unchanged. Clearing zag first makes a
    // saved density of 3 look new, so the size and widths are worked out again for the new font.
    const uint8_t zag = AktKody.zag;
    AktKody.zag = 0;
    WykonajZageszczenie(zag);
    FUstawionoFont = true;
}

void TAllPrinter::ZmienFontNiestandartowy(const QString& nazwa, uint8_t size, int32_t Kolor)
{
    if (!FontStandart)
        Czcionka.nazwa = nazwa;
    if (!RozmiarStandart)
        Czcionka.size = size;
    if (!KolorStandart)
        Czcionka.kolor = Kolor;
    AktKody.Czcionka = Czcionka;
}

void TAllPrinter::ZmienFontPodstawowy(const QString& nazwa, uint8_t size, int32_t Kolor)
{
    PodstawowaCzcionka.nazwa = nazwa;
    PodstawowaCzcionka.size = size;
    PodstawowaCzcionka.kolor = Kolor;
    AktKody.Czcionka = Czcionka;
}

void TAllPrinter::ObliczFont()
{
    if (Wyjscie().SiatkaZnakow()) {
        // On a character grid the widths follow from the pitch alone: at density 3 Czcionka gets
        // 1.6933 mm while the base font keeps the 2.54 mm of density 1, both doubled in wide
        // print.
        Czcionka.SredniaSzerZn = Czcionka.SzerZnTab = Czcionka.SzerTekstu = GetDlZnaku(AktKody.zag);
        Czcionka.wysokosc = Czcionka.Baza = 0;
        AktKody.Czcionka.SredniaSzerZn = AktKody.Czcionka.SzerZnTab = AktKody.Czcionka.SzerTekstu = GetDlZnaku(1);
        AktKody.Czcionka.wysokosc = AktKody.Czcionka.Baza = 0;
        return;
    }
    if (!Wyjscie().MaFontKanwy())
        return;
    // The flag is true for the measurement, and the output decides from the old value what it
    // becomes afterwards.
    const auto flaga = ValueForScope(fCanvasDoObliczen, true, Wyjscie().KanwaDoObliczenPoPomiarze(fCanvasDoObliczen));
    const double czynnik = Wyjscie().CzynnikFontu();
    // The metrics below are read from the font set here, so this must come first. It also runs
    // when the factor is not positive; then just the measuring, which divides by it, is skipped.
    UstawFontKanwy();
    if (czynnik <= 0)
        return;
    const TWyjscie::TMetryka m = Wyjscie().MetrykaFontu();
    Czcionka.SredniaSzerZn = Dl(m.SredniaSzer / czynnik);
    // Baza and wysokosc stay in device units, unlike the widths, which are divided by the factor.
    // ParamTekstu therefore divides Baza by its own factor later.
    Czcionka.Baza = int(std::lround(m.Ascent));
    Czcionka.wysokosc = int(std::lround(m.Wysokosc));
    // Averages over the five letters of the sample: a width of 60 with a factor of 4 gives 60 / 4
    // / 5 = 3.
    Czcionka.SzerTekstu = Dl(Wyjscie().SzerokoscTekstu(QStringLiteral("Nazwa")) / czynnik / 5);
    if (Wyjscie().MetrykaWiersza()) {
        Czcionka.tmInternalLeading = int(std::lround(m.Wysokosc - m.Ascent - m.Descent));
        Czcionka.tmDescent = int(std::lround(m.Descent));
        Czcionka.tmExternalLeading = int(std::lround(m.Leading));
    }
}

// Szer is zeroed at once, but wys and wysBazy keep the caller's values when there is no canvas
// font or a factor is not positive. Callers should initialise them.
void TAllPrinter::ParamTekstu(const QString& poz, TPrintLength& Szer, TPrintLength& wys, TPrintLength& wysBazy)
{
    Szer = TPrintLength();
    if (Wyjscie().SiatkaZnakow()) {
        wys = poz.isEmpty() ? TPrintLength() : Papier.WysLiniiTxtMM;
        // Only the number of characters counts here: ten at density 1 take 25.4 mm in normal
        // width.
        Szer = TPrintLength(int(poz.size())) * GetDlZnaku(AktKody.zag);
        wysBazy = Wyjscie().BazaZnakow();
        return;
    }
    if (!Wyjscie().MaFontKanwy())
        return;
    const bool poprzednia = fCanvasDoObliczen;
    fCanvasDoObliczen = true;
    const double fx = Wyjscie().CzynnikMiaryX();
    const double fy = Wyjscie().CzynnikMiaryY();
    double w = 0;
    double h = 0;
    if (fx > 0 && fy > 0) {
        w = Wyjscie().SzerokoscTekstu(poz) / fx;
        h = Wyjscie().MetrykaFontu().Wysokosc / fy;
    }
    fCanvasDoObliczen = Wyjscie().KanwaDoObliczenPoPomiarze(poprzednia);
    if (fx <= 0 || fy <= 0)
        return;
    Wyjscie().PoprawMiare(w, h, fy);
    Szer = Dl(w);
    wys = Dl(h);
    wysBazy = Dl(Czcionka.Baza / fy);
}

// The flag is left true after drawing, whatever it was before, so measuring can follow directly.
// The shape methods below do the same.
void TAllPrinter::TextOutMm(TPrintLength x, TPrintLength y, const QString& Text)
{
    if (Text.isEmpty())
        return;
    const auto flaga = ValueForScope(fCanvasDoObliczen, false, true);
    Wyjscie().TekstWPunkcie(x, y, Text);
}

void TAllPrinter::TextOutMmRight(TPrintLength x, TPrintLength y, const QString& Text)
{
    if (!Text.isEmpty())
        Wyjscie().TekstDoPrawej(x, y, Text);
}

void TAllPrinter::WyswietlTekstOSzerokosci(TPrintLength X, TPrintLength Y, TPrintLength Szer, const QString& Text)
{
    QPainter* p = Canvas();
    if (!p)
        return;
    // Measured against the device being painted, so that the widths of the pieces match its
    // resolution.
    const QFontMetricsF m(FFontKanwy, p->device());
    const double x = NaPunktyX(X);
    const double y = NaPunktyY(Y);
    const auto kawalki = TekstOSzerokosci::Rozloz(Text, Zaokraglij(Szer * PktNaMMSzer()),
                                                  [&m](const QString& t) { return int(std::lround(m.horizontalAdvance(t))); });
    // The huge rectangle leaves the pieces unwrapped; their positions come from k.X alone.
    for (const TekstOSzerokosci::TKawalek& k : kawalki)
        p->drawText(QRectF(x + k.X, y, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, k.Tekst);
}

// Breaks text into lines at the characters in ZNAKI, or at spaces if none are given, and writes
// them downwards from y. In typ a C centres and wins over P, which aligns right; otherwise lines
// start at x.
void TAllPrinter::TextRectMM(TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, const QString& Tekst,
                             const QString& ZNAKI, const QString& typ)
{
    const bool poprzednia = fCanvasDoObliczen;
    fCanvasDoObliczen = false;
    const QString znaki = ZNAKI.isEmpty() ? QStringLiteral(" ") : ZNAKI;
    const bool srodek = typ.contains(u'C');
    const bool prawo = !srodek && typ.contains(u'P');
    const double wf = WspolczynnikY();
    const TPrintLength wysLinii =
        wf > 0 ? Dl(Wyjscie().MetrykaFontu().Wysokosc / wf) : Papier.WysLiniiTxtMM;
    TPrintLength biezaceY = y;
    QString linia;
    QString tekst = Tekst;
    auto szerokosc = [&](const QString& t) {
        TPrintLength s, h, b;
        ParamTekstu(t, s, h, b);
        return s;
    };
    auto pisz = [&](const QString& l) {
        const TPrintLength sz = szerokosc(l);
        TPrintLength px = x;
        if (srodek)
            px = x + (szer - sz) / TPrintLength(2);
        else if (prawo)
            px = x + szer - sz - TPrintLength(2);
        TextOutMm(px, biezaceY, l);
    };
    while (!tekst.isEmpty()) {
        qsizetype koniec = -1;
        for (qsizetype i = 0; i < tekst.size(); ++i)
            if (znaki.contains(tekst[i])) {
                koniec = i;
                break;
            }
        // The breaking character stays with its word, so "ala ma" gives "ala " and "ma", and the
        // space counts towards the width.
        QString slowo = koniec < 0 ? tekst : tekst.left(koniec + 1);
        const qsizetype daszek = slowo.indexOf(u'^');
        const bool wymuszone = daszek >= 0;
        // A ^ forces a new line and is itself dropped: from "ab^cd ef" the word is "ab" and "cd
        // ef" remains.
        if (wymuszone) {
            slowo = slowo.left(daszek);
            tekst.remove(0, daszek + 1);
        } else
            tekst.remove(0, slowo.size());
        const bool miesci = szerokosc(linia) + szerokosc(slowo) <= szer;
        if (miesci && !tekst.isEmpty() && !wymuszone) {
            linia += slowo;
            continue;
        }
        // Three cases end a line. A word that fits is added to it, a word too wide for an empty
        // line is written alone and may stick out, and any other word is held back to start the
        // next line.
        bool slowoWLinii = false;
        if (miesci) {
            linia += slowo;
            slowo.clear();
            slowoWLinii = true;
        } else if (linia.isEmpty()) {
            linia = slowo;
            slowoWLinii = true;
        }
        pisz(linia);
        linia = slowoWLinii || (slowo.isEmpty() && tekst.isEmpty()) ? QString() : slowo;
        // The top of the next line is compared with the bottom of the box: with y 0, wys 10 and
        // lines of 4, the rest of tekst is dropped once 12 is reached.
        biezaceY += wysLinii;
        if (biezaceY > y + wys)
            tekst.clear();
    }
    // Writes a last word that did not fit the line before it.
    if (!linia.isEmpty())
        pisz(linia);
    fCanvasDoObliczen = poprzednia;
}

QFont TAllPrinter::FontPodKatem(const QString& NazwaFontu, int rozmiarCzionki, bool pogrubiony,
                                const QPaintDevice* urzadzenie) const
{
    const QSizeF rozmiar = Wyjscie().RozmiarFontuPodKatem(rozmiarCzionki);
    const double wysokosc = rozmiar.height();
    const double szerokosc = rozmiar.width();
    QFont font(NazwaFontu);
    // Qt does not accept a pixel size of 0 or less, hence the lower limit of 1.
    font.setPixelSize(std::max(1, int(wysokosc)));
    font.setBold(pogrubiony);
    // The logical width is the average character width; the face's own width at that height sets the stretch.
    const double naturalna = QFontMetricsF(font, urzadzenie).averageCharWidth();
    // Stretch is a percentage: a wanted width of 6 against a natural 8 gives 75. The limits are
    // those Qt allows, and a width of 0 keeps the natural shape.
    if (szerokosc > 0 && naturalna > 0)
        font.setStretch(std::clamp(int(std::lround(100 * szerokosc / naturalna)), 1, 4000));
    return font;
}

void TAllPrinter::WriteKat(const QString& tekst, TPrintLength kat, TPrintLength x, TPrintLength y, const QString& NazwaFontu,
                           int rozmiarCzionki, bool pogrubiony)
{
    fDrukowaniePodKatem = true;
    fCanvasDoObliczen = false;
    const QFont zapamietany = FFontKanwy;
    // Runs on leaving the method, also by an exception, so the angled font and mode cannot leak
    // into the text that follows. The measuring flag ends as true, not as its earlier value.
    const TFinally sprzatanie([&] {
        FFontKanwy = zapamietany;
        fDrukowaniePodKatem = false;
        fCanvasDoObliczen = true;
    });
    Wyjscie().TekstPodKatem(tekst, kat, x, y, NazwaFontu, rozmiarCzionki, pogrubiony);
}

void TAllPrinter::PrintZnakWodny()
{
    if (!DrukNapisJakoZnakWodny)
        return;
    const QString tekst = (NapisJakoZnakWodny + QStringLiteral("  ")).repeated(11);
    const QColor poprzedni = FKolorKanwy;
    if (QPainter* p = Canvas()) {
        p->setBackgroundMode(Qt::TransparentMode);
        p->setPen(QColor(OdcienSzarosciZnakuWodnego, OdcienSzarosciZnakuWodnego, OdcienSzarosciZnakuWodnego));
    }
    WriteKat(tekst, TPrintLength(270), Papier.SzerokoscMM, TPrintLength(), QStringLiteral("Arial"), 20);
    // Puts the text colour back, so that later printing is not done in the watermark's grey.
    if (QPainter* p = Canvas())
        p->setPen(poprzedni);
}

void TAllPrinter::LineMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1)
{
    const auto flaga = ValueForScope(fCanvasDoObliczen, false, true);
    Wyjscie().Linia(x, y, x1, y1);
}

void TAllPrinter::RectangleMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1)
{
    const auto flaga = ValueForScope(fCanvasDoObliczen, false, true);
    Wyjscie().Prostokat(x, y, x1, y1);
}

void TAllPrinter::EllipseMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1)
{
    const auto flaga = ValueForScope(fCanvasDoObliczen, false, true);
    Wyjscie().Elipsa(x, y, x1, y1);
}

void TAllPrinter::BmpMM(const QImage& Bitmap, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys)
{
    const auto flaga = ValueForScope(fCanvasDoObliczen, false, true);
    Wyjscie().Obraz(Bitmap, x, y, szer, wys);
}

void TAllPrinter::SetPenWidthMM(TPrintLength value)
{
    // Unlike the drawing methods above, this one gives the flag back its earlier value.
    const bool poprzednia = fCanvasDoObliczen;
    fCanvasDoObliczen = false;
    Wyjscie().GruboscPiora(value);
    FPenWidthMM = value;
    fCanvasDoObliczen = poprzednia;
}
