/*
 * Turns the calls of TAllPrinter into a concrete output: a drawn or raw print queue, a port, a
 * file of some format, or a preview page. Dla makes the output for a kind, and the output works on
 * the printer through the reference D, reading and changing its paper, font and job state. A job
 * runs through Rozpocznij, NowaStrona between pages and Zakoncz, while Przygotuj sets paper and
 * font for measuring without beginning one. Text without a canvas goes through KodyDruk into bytes
 * and on to Zapisz. Drawn output goes through one lazily opened painter, which has to end before
 * the device under it is replaced or destroyed.
 */
#include "print/devices/printer/WyjsciaDrukarki.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Finally.h"
#include "platform/writers/DbfWriter.h"
#include "platform/rtl/GifEncoder.h"
#include "platform/rtl/WholeFile.h"
#include "platform/writers/RtfPaintDevice.h"
#include "platform/writers/RtfWriter.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/pdf/PdfTextMeasure.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/printer/PrinterPort.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <utility>

namespace {

// Round(length × ratio) of two print lengths, halves to even.
int IloczynDlugosci(TPrintLength a, TPrintLength b) { return TAllPrinter::Zaokraglij(a * b); }

TPrintLength DlugoscWyjscia(double v) { return TPrintLength::FromDouble(v); }

// A text line ends with these two bytes, CR and LF, in the outputs that write bytes.
const QByteArray KoniecWierszaTekstu = QByteArrayLiteral("\r\n");

constexpr Qt::Alignment OdLewejGory = Qt::AlignLeft | Qt::AlignTop;

// Bytes into an output's own file; while no file is begun they are dropped.
void ZapiszDoPliku(const std::unique_ptr<TWholeFile>& plik, const QByteArray& bajty)
{
    if (plik)
        plik->Write(bajty);
}

} // namespace

// GIF, PDF and RTF are kept as asked; any other kind, such as rdGraficzny, falls back to rdPDF.
TRodzajDrukowania TAllPrinter::TWyjscie::RodzajEmailZPodgladu(TRodzajDrukowania email) const
{
    return email == rdGIF || email == rdPDF || email == rdRTF ? email : rdPDF;
}

// A static null image lets the function return a reference that stays valid; the GIF output
// overrides this with its real page.
const QImage& TAllPrinter::TWyjscie::ObrazStrony() const
{
    static const QImage brak;
    return brak;
}

// One pixel is enough here, since the image serves as a carrier of resolution for font metrics. It
// is shared by the outputs and reset by each call, so a measure has to be finished before another
// resolution is asked for.
QImage& TAllPrinter::TWyjscie::UrzadzenieDpi(double dpi)
{
    static QImage obraz(1, 1, QImage::Format_RGB32);
    // Qt keeps whole dots per metre: 96 / 0.0254 is 3779.5 and becomes 3780, 72 dpi becomes 2835.
    const int naMetr = int(std::lround(dpi / 0.0254));
    obraz.setDotsPerMeterX(naMetr);
    obraz.setDotsPerMeterY(naMetr);
    return obraz;
}

// The numbers are in pixels of UrzadzenieMiary, so the same font measures differently from one
// output to another. The PDF output overrides this together with SzerokoscTekstu, and the two must
// go on using the same measure.
TAllPrinter::TWyjscie::TMetryka TAllPrinter::TWyjscie::MetrykaFontu()
{
    const QFontMetricsF m(D.FFontKanwy, UrzadzenieMiary());
    return {m.ascent(), m.descent(), m.height(), m.leading(), m.averageCharWidth()};
}

double TAllPrinter::TWyjscie::SzerokoscTekstu(const QString& tekst)
{
    return QFontMetricsF(D.FFontKanwy, UrzadzenieMiary()).horizontalAdvance(tekst);
}

// Divides the device's offsets by points per millimetre, so both scales in D.Papier have to be set
// and non-zero before the call, and must belong to the resolution the caller wants the margins in.
void TAllPrinter::TWyjscie::FizyczneOffsety(const TCaps& caps)
{
    Tpapier& p = D.Papier;
    p.MarLewyFiz = TPrintLength(caps.PhysicalOffsetX) / p.pktNaMmSzer;
    p.MarGornyFiz = TPrintLength(caps.PhysicalOffsetY) / p.pktNaMmWys;
}

// Takes the whole sheet in device points and derives millimetres rounded to whole ones: 2480
// points at 11.811 per millimetre are 209.97 and become 210. It relies on the scales already in
// D.Papier.
void TAllPrinter::TWyjscie::CalaKartka(const TCaps& caps)
{
    Tpapier& p = D.Papier;
    // The point fields are 16 bits wide, so a sheet side has to stay within 65535 points.
    p.CalWysPkt = uint16_t(caps.PhysicalHeight);
    p.CalSzerPkt = uint16_t(caps.PhysicalWidth);
    p.CalWysMM = TPrintLength(Zaokraglij(TPrintLength(p.CalWysPkt) / p.pktNaMmWys));
    p.CalSzerMM = TPrintLength(Zaokraglij(TPrintLength(p.CalSzerPkt) / p.pktNaMmSzer));
    FizyczneOffsety(caps);
}

// Builds a text page from the configured text area instead of the device's sheet. The scales in
// D.Papier are taken as they stand.
void TAllPrinter::TWyjscie::KartkaTekstu()
{
    Tpapier& p = D.Papier;
    p.WysokoscMM = D.WysTekst;
    p.SzerokoscMM = D.SzerTekst;
    // Height in inches times lines per inch, cut to whole lines so that a partial line is not
    // counted: 297 mm give 70.2, so 70 lines at 6 per inch, and 93 at 8.
    p.iloscLiniiTxt = uint16_t((p.WysokoscMM / DlugoscWyjscia(25.4) * TPrintLength(D.DrukLpi8 ? 8 : 6)).Trunc());
    // The height of one line is 25.4 mm divided by 8 or by 6, matching the count above.
    p.WysLiniiTxtMM = D.DrukLpi8 ? DlugoscWyjscia(3.175) : DlugoscWyjscia(4.2333);
    // The sheet is 10 mm larger than the text area both ways, which is what the two 5 mm margins
    // below take up on opposite sides.
    p.CalWysMM = p.WysokoscMM + TPrintLength(10);
    p.CalSzerMM = p.SzerokoscMM + TPrintLength(10);
    p.CalWysPkt = uint16_t(IloczynDlugosci(p.CalWysMM, p.pktNaMmWys));
    p.CalSzerPkt = uint16_t(IloczynDlugosci(p.CalSzerMM, p.pktNaMmSzer));
    p.MarLewyFiz = TPrintLength(5);
    p.MarGornyFiz = TPrintLength(5);
}

// The paper comes before the font, so that ObliczFont at the end works with the geometry of this
// output. The font name is taken from the current codes, the size and colour from the printer's
// own font.
void TAllPrinter::TWyjscie::PrzygotujKanwe()
{
    D.UstawPapier();
    D.ResetFontu();
    D.ZmienFont(D.AktKody.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
    D.ObliczFont();
}

// The huge rectangle only anchors the top left corner of the text at the point. Drawing at a plain
// point would put the baseline there and raise the text by its ascent.
void TAllPrinter::TWyjscie::TekstNaKanwie(TPrintLength x, TPrintLength y, const QString& Text)
{
    if (QPainter* p = D.Canvas())
        p->drawText(QRectF(D.NaPunktyX(x), D.NaPunktyY(y), 1e6, 1e6), OdLewejGory | Qt::TextDontClip, Text);
}

// Opens the painter on first use. The result is null where UrzadzenieRysunku has no device at the
// moment, so callers check it.
QPainter* TAllPrinter::TWyjscie::Rysownik()
{
    if (!FRysownik)
        OtworzRysownik();
    return FRysownik.get();
}

// Starts a fresh painter on the current device. A missing device quietly leaves no painter, while
// a device that refuses to begin is an error and leaves none behind either.
void TAllPrinter::TWyjscie::OtworzRysownik()
{
    // The old painter goes first, because a paint device accepts one active painter at a time.
    FRysownik.reset();
    QPaintDevice* urzadzenie = UrzadzenieRysunku();
    if (!urzadzenie)
        return;
    FRysownik = std::make_unique<QPainter>();
    if (!FRysownik->begin(urzadzenie)) {
        FRysownik.reset();
        throw EPrinter(PrinterTexts::SInvalidPrinter);
    }
    // A new painter starts with Qt's defaults, so the printer's font and colour are given to it
    // again. Pen width and brush are not carried over.
    FRysownik->setFont(D.FFontKanwy);
    FRysownik->setPen(QPen(D.FKolorKanwy));
}

// Has to be called before the drawn device is replaced, read as a finished page or destroyed.
// Calling it with no painter does nothing.
void TAllPrinter::TWyjscie::ZamknijRysownik()
{
    if (FRysownik && FRysownik->isActive())
        FRysownik->end();
    FRysownik.reset();
}

// The answer of the outputs that have no preview window; TWyjscieEkran overrides it.
TPodgladDrukarki& TAllPrinter::TWyjscie::OtworzPodglad() { throw EPrinter(PrinterTexts::SInvalidPrinterOp); }

void TAllPrinter::TWyjscie::TekstPodKatem(const QString& tekst, TPrintLength kat, TPrintLength x, TPrintLength y,
                                          const QString& NazwaFontu, int rozmiarCzionki, bool pogrubiony)
{
    if (QPainter* p = D.Canvas()) {
        // Font, shift and rotation are undone by the restore below, so later upright text is not
        // affected.
        p->save();
        p->setFont(D.FontPodKatem(NazwaFontu, rozmiarCzionki, pogrubiony, p->device()));
        p->translate(D.NaPunktyX(x), D.NaPunktyY(y));
        // QPainter turns clockwise for positive angles; the sign is changed so that 90 makes the
        // text run upwards.
        p->rotate(-kat.ToDouble());
        // The point is the text's top left corner, as for upright text.
        p->drawText(QRectF(0, 0, 1e6, 1e6), OdLewejGory | Qt::TextDontClip, tekst);
        p->restore();
    }
}

// The width takes 0.14 mm and the height 0.392 mm for a unit of font size. Size 10 at 4 points per
// millimetre gives 5.6 and 15.68, rounded to 6 by 16.
QSizeF TAllPrinter::TWyjscie::RozmiarFontuPodKatem(int rozmiarCzionki) const
{
    const Tpapier& p = D.Papier;
    return QSizeF(Zaokraglij(DlugoscWyjscia(rozmiarCzionki * 0.14) * p.pktNaMmWys),
                  Zaokraglij(DlugoscWyjscia(rozmiarCzionki * 0.392) * p.pktNaMmSzer));
}

// The kinds without a canvas: text bytes, a table or a sheet, with no device points.
class TAllPrinter::TWyjscieBezKanwy : public TWyjscie {
public:
    using TWyjscie::TWyjscie;
    double WspolczynnikX() const override { return 0; }
    double WspolczynnikY() const override { return 0; }
    bool WPunktach() const override { return false; }
    bool MaFontKanwy() const override { return false; }
    // Text reaches the output's code page here and only here: Windows-1250 with the printer's encoding of
    // Polish letters, code characters giving their bytes. The bytes are made in one buffer kept for the
    // output's life, so that a sheet's cells cost no allocation each.
    void DopiszTekst(const QString& txt) override
    {
        // Resizing to zero keeps the allocated block for the next text, which clear() would give
        // back.
        FBajty.resize(0);
        KodyDruk::DopiszTekst(FBajty, txt, D.PolskieZnaki);
        ZapisTekstu(FBajty);
        Zapisz(FBajty);
    }
    // Works like DopiszTekst, but code characters go through DopiszKody of KodyDruk, and
    // TlumaczKody of the output decides whether letters among them are translated.
    void DopiszKody(const QString& txt) override
    {
        FBajty.resize(0);
        KodyDruk::DopiszKody(FBajty, txt, D.PolskieZnaki, TlumaczKody());
        ZapisTekstu(FBajty);
        Zapisz(FBajty);
    }
    // A full line skips ZapisTekstu, so in the sheet output it gets neither quoting nor a
    // separator, unlike text sent through DopiszTekst.
    void DopiszWiersz(const QString& txt, bool ostatni) override
    {
        FBajty.resize(0);
        KodyDruk::DopiszTekst(FBajty, txt, D.PolskieZnaki);
        // The line end joins the same buffer, so text and end reach Zapisz as one piece.
        Zapisz(FBajty.append(KoniecLinii(ostatni)));
    }
    // The counterpart of DopiszWiersz for codes; the line end comes from KoniecLiniiKodow, which
    // an output can define differently from that of text lines.
    void DopiszWierszKodow(const QString& txt, bool ostatni) override
    {
        FBajty.resize(0);
        KodyDruk::DopiszKody(FBajty, txt, D.PolskieZnaki, TlumaczKody());
        Zapisz(FBajty.append(KoniecLiniiKodow(ostatni)));
    }

protected:
    // Where the bytes go, whether letters between codes are translated as well, what a text becomes in the
    // output (changed in place), and what follows a line and a line of codes (the last line of a page ends
    // without one where the page's end code follows).
    virtual void Zapisz(const QByteArray&) {}
    virtual bool TlumaczKody() const { return false; }
    virtual void ZapisTekstu(QByteArray&) const {}
    virtual QByteArray KoniecLinii(bool) const { return KoniecWierszaTekstu; }
    virtual QByteArray KoniecLiniiKodow(bool) const { return KoniecWierszaTekstu; }

private:
    // Overwritten by the next text, so a Zapisz that keeps bytes for later has to copy or append
    // them.
    QByteArray FBajty;
};

// The kinds drawn on a painter of their own: printers, GIF pages and the preview.
class TAllPrinter::TWyjscieKanwy : public TWyjscie {
public:
    using TWyjscie::TWyjscie;
    std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() override { return TCanvasyWydruku::Rysowane(D); }
    void Linia(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (QPainter* p = D.Canvas())
            p->drawLine(QPointF(D.NaPunktyX(x), D.NaPunktyY(y)), QPointF(D.NaPunktyX(x1), D.NaPunktyY(y1)));
    }
    void Prostokat(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (QPainter* p = D.Canvas()) {
            // The brush is set at each shape because OtworzRysownik gives a new painter a font and
            // a pen but no brush.
            p->setBrush(D.FBrush);
            p->drawRect(QRectF(QPointF(D.NaPunktyX(x), D.NaPunktyY(y)), QPointF(D.NaPunktyX(x1), D.NaPunktyY(y1))));
        }
    }
    void Elipsa(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (QPainter* p = D.Canvas()) {
            p->setBrush(D.FBrush);
            p->drawEllipse(QRectF(QPointF(D.NaPunktyX(x), D.NaPunktyY(y)), QPointF(D.NaPunktyX(x1), D.NaPunktyY(y1))));
        }
    }
    void Obraz(const QImage& Bitmap, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys) override
    {
        // The corner moves with the page through NaPunktyX and NaPunktyY, while the size is just
        // millimetres times the scale, rounded to whole points.
        if (QPainter* p = D.Canvas())
            p->drawImage(QRectF(D.NaPunktyX(x), D.NaPunktyY(y), Zaokraglij(szer * D.PktNaMMSzer()), Zaokraglij(wys * D.PktNaMMWys())),
                         Bitmap);
    }
    // The width follows the horizontal scale for lines in both directions. A thin pen may round to
    // 0, as 0.1 mm does at 3.7795 points per millimetre, and Qt then draws it one pixel wide. A
    // reopened painter starts again with a pen of default width.
    void GruboscPiora(TPrintLength value) override
    {
        if (QPainter* p = D.Canvas()) {
            QPen pioro = p->pen();
            pioro.setWidth(Zaokraglij(value * D.PktNaMMSzer()));
            p->setPen(pioro);
        }
    }
};

// Printers through CUPS, drawn.
class TAllPrinter::TWyjscieGraficzne : public TWyjscieKanwy {
public:
    using TWyjscieKanwy::TWyjscieKanwy;
    // FDrukarka is destroyed before the painter held by the base class, so the painter has to end
    // here, while its printer still exists.
    ~TWyjscieGraficzne() override { ZamknijRysownik(); }
    TRodzajDrukowania Rodzaj() const override { return rdGraficzny; }
    bool Rysowane() const override { return true; }
    bool CzcionkaWKolumnach() const override { return true; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return TCanvasyWydruku::Rysowane(D); }
    // Outside a job there is no device, so Rysownik returns null and the drawing methods do
    // nothing.
    QPaintDevice* UrzadzenieRysunku() override { return D.FPrinting ? Drukarka() : nullptr; }
    bool SkalujeFont() const override { return true; }
    void Przerwij() override
    {
        if (FDrukarka)
            FDrukarka->abort();
    }
    void ZajmijDrukarke() override
    {
        // This comes first because Drukarka() returns null while the state is psNoHandle, and the
        // next line uses its result unchecked.
        D.PrzejdzDoDC();
        Drukarka()->setDocName(D.Title);
    }
    void ZwolnijDrukarke() override
    {
        // The painter draws on FDrukarka, so it ends before the device is released.
        ZamknijRysownik();
        FDrukarka.reset();
    }
    bool KilkaDokumentow() const override { return true; }
    bool KartkiRecznie() const override { return true; }
    void Przygotuj() override { PrzygotujKanwe(); }
    // The painter opens after StartZadania, since UrzadzenieRysunku gives the printer only while
    // D.FPrinting is set. PrintZnakWodny runs before the job's font is set and before the page
    // content, which therefore lies over whatever it draws.
    void Rozpocznij() override
    {
        D.UstawPapier();
        D.StartZadania();
        OtworzRysownik();
        D.ResetFontu();
        D.PrintZnakWodny();
        D.ZmienFont(D.AktKody.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
    }
    // The painter stays open across pages: newPage moves the same QPrinter on, and the font and
    // pen continue unchanged.
    void NowaStrona() override
    {
        if (!D.FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        Drukarka()->newPage();
        ++D.FPageNumber;
        // Long jobs keep the program answering between pages.
        QCoreApplication::processEvents();
        // Repeated here because Rozpocznij covers the first page alone.
        D.PrintZnakWodny();
    }
    void Zakoncz() override
    {
        if (!D.FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        // Ending the painter completes the document on the QPrinter, so it happens before the
        // job's state is reset. The device itself stays until ZwolnijDrukarke.
        ZamknijRysownik();
        D.ResetZadania();
    }
    // Fonts are measured on the queue's device when there is one. Without a held queue an image
    // with the printer's resolution stands in, so that measuring still works.
    QPaintDevice* UrzadzenieMiary() override
    {
        if (QPrinter* drukarka = Drukarka())
            return drukarka;
        return &UrzadzenieDpi(D.GetDPIDrukarki());
    }
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override { TekstNaKanwie(x, y, Text); }

private:
    // The queue's device the kind measures and draws on, made while the printer holds its queue.
    QPrinter* Drukarka()
    {
        // The device is made once and then reused; with the state at psNoHandle none is made, and
        // the callers get null or one made earlier.
        if (!FDrukarka && D.FState != TPrinterState::psNoHandle)
            FDrukarka = D.NowaDrukarka();
        return FDrukarka.get();
    }

    std::unique_ptr<QPrinter> FDrukarka;
};

// The text kinds: a page of lines, always portrait.
class TAllPrinter::TWyjscieTekstowe : public TWyjscieBezKanwy {
public:
    using TWyjscieBezKanwy::TWyjscieBezKanwy;
    bool Tekstowe() const override { return true; }
    TRodzajDrukowania RodzajPodgladu() const override { return rdNaEkranTxt; }
    std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() override { return TCanvasyWydruku::PodgladuTekstu(); }
    // The device's capabilities are ignored: the page of a text output depends on the configured
    // text area.
    void UstawGeometrie(const TCaps&) override { KartkaTekstu(); }
    bool SiatkaZnakow() const override { return true; }
    void Kod(const QString& kod) override { D.AddTekstBezTl(kod); }
    // Portrait is set before UstawPapier, so that the paper is worked out for that orientation.
    void Przygotuj() override
    {
        D.SetOrientation(poPortrait);
        D.UstawPapier();
        D.ResetFontu();
    }
};

// Text bytes gathered for a device: a raw CUPS queue or a port. The last line of a page leaves its end
// to the page's end code.
class TAllPrinter::TWyjscieBufora : public TWyjscieTekstowe {
public:
    using TWyjscieTekstowe::TWyjscieTekstowe;
    // Nothing is sent here: the bytes wait in FBufor until the derived output sends a page or ends
    // the job.
    void Zapisz(const QByteArray& bajty) override { FBufor += bajty; }
    bool TlumaczKody() const override { return true; }
    QByteArray KoniecLinii(bool ostatnia) const override { return ostatnia ? QByteArray() : KoniecWierszaTekstu; }
    // A line of codes ends with LF and then CR, the other order from text lines, and the last one
    // has no end at all.
    QByteArray KoniecLiniiKodow(bool ostatnia) const override { return ostatnia ? QByteArray() : QByteArrayLiteral("\n\r"); }

protected:
    // The page's bytes not yet sent.
    QByteArray FBufor;
};

// A text printer's raw CUPS queue.
class TAllPrinter::TWyjscieDrukarkiTekstowej : public TWyjscieBufora {
public:
    using TWyjscieBufora::TWyjscieBufora;
    TRodzajDrukowania Rodzaj() const override { return rdTekstowy; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb tryb) override
    {
        return TCanvasyWydruku::DrukarkiTekstowej(D, tryb);
    }
    void KodTekstu(const QString& kod) override { D.AddTekstBezTl(kod); }
    void ZajmijDrukarke() override { D.PrzejdzDoDC(); }
    bool KartkiRecznie() const override { return true; }
    // Sends what the sheet gathered without touching the page counter, which NowaStrona advances.
    void KoniecKartki() override { WyslijBufor(); }
    void Przerwij() override
    {
        if (FRawJob)
            FRawJob->Przerwij();
    }
    // The buffer is emptied before KodyStartu, so that start codes gathered in it go out with the
    // first page instead of being wiped.
    void Rozpocznij() override
    {
        D.SetOrientation(poPortrait);
        D.UstawPapier();
        FBufor.clear();
        D.KodyStartu();
        D.StartZadania();
        FRawJob = std::make_unique<TCupsRawJob>();
        // When the spool job cannot begin, the printer must not stay in a started state: the raw
        // job is dropped, the state reset, and the error goes on to the caller.
        try {
            FRawJob->Rozpocznij(D.PrinterDevices().value(D.PrinterIndex()).Device, D.Title);
        } catch (...) {
            FRawJob.reset();
            D.ResetZadania();
            throw;
        }
        D.ResetFontu();
    }
    void NowaStrona() override
    {
        // The finished page is sent before the state is checked. With no running job WyslijBufor
        // just empties the buffer, so the bytes cannot leak into a later one.
        WyslijBufor();
        if (!D.FPrinting)
            throw EPrinter(PrinterTexts::SNotPrinting);
        ++D.FPageNumber;
    }
    void Zakoncz() override
    {
        // The job is over whatever the spooler answers: the state is reset before the last sending.
        std::unique_ptr<TCupsRawJob> zadanie = std::move(FRawJob);
        // Read before ResetZadania, so the decision does not depend on what the reset does to the
        // flag.
        const bool wyslac = !D.FAborted;
        D.ResetZadania();
        D.FStanStrony = 0;
        if (wyslac) {
            // The closing code is added to FBufor like any text, so it has to come before the
            // sending below and leaves together with the last page.
            D.AddTekstBezTl(D.KodySter.close);
            if (zadanie && zadanie->Trwa())
                zadanie->Wyslij(FBufor);
        }
        // Reached after an aborted job as well: its unsent bytes are dropped, and a raw job that
        // still runs is closed.
        FBufor.clear();
        if (zadanie && zadanie->Trwa())
            zadanie->Zakoncz();
    }

private:
    // The bytes go to the device exactly as composed: no length prefix and no second translation.
    void WyslijBufor()
    {
        // Without a running job the bytes are discarded rather than kept for the next one.
        if (FRawJob && FRawJob->Trwa())
            FRawJob->Wyslij(FBufor);
        FBufor.clear();
    }

    std::unique_ptr<TCupsRawJob> FRawJob;
};

// A text printer on a port.
class TAllPrinter::TWyjsciePort : public TWyjscieBufora {
public:
    using TWyjscieBufora::TWyjscieBufora;
    TRodzajDrukowania Rodzaj() const override { return rdDoPortu; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb tryb) override
    {
        return TCanvasyWydruku::DrukarkiTekstowej(D, tryb);
    }
    bool KartkiRecznie() const override { return true; }
    // A sheet ends as a page does: its end code, then the bytes to the port.
    void KoniecKartki() override { NowaStrona(); }
    // The port opens on an empty buffer and before KodyStartu, so a port that cannot be reached
    // ends the start before any codes are gathered.
    void Rozpocznij() override
    {
        D.SetOrientation(poPortrait);
        D.UstawPapier();
        D.StartZadania();
        FBufor.clear();
        OtworzPort();
        D.KodyStartu();
        D.ResetFontu();
    }
    void NowaStrona() override
    {
        // The last line of a page was written without its end, and this code finishes it, so it
        // has to be added before the buffer is sent.
        D.AddTekstBezTl(D.KodySter.koniecstr);
        ZapiszDoPortu();
    }
    void Zakoncz() override
    {
        // Closes the port and resets the job on the way out, whether the last sending succeeds,
        // fails or is skipped after an abort.
        const TFinally zamknij([this] {
            FPort.reset();
            D.ResetZadania();
        });
        try {
            if (!D.FAborted) {
                // The last page gets the same end code as the others, followed by the closing
                // code, and both go out in one write.
                D.AddTekstBezTl(D.KodySter.koniecstr + D.KodySter.close);
                ZapiszDoPortu();
            }
        } catch (...) {
            // A failed last sending leaves no page marked as begun; the error itself is passed on.
            D.FStanStrony = 0;
            throw;
        }
    }

private:
    // LPT1 and LPT2 are fixed names; any other setting takes the port of the selected printer.
    // TPrinterPort::Urzadzenie turns the name into what is opened.
    void OtworzPort()
    {
        QString nazwa;
        if (D.Port == TPorty::LPT1)
            nazwa = QStringLiteral("LPT1");
        else if (D.Port == TPorty::LPT2)
            nazwa = QStringLiteral("LPT2");
        else
            nazwa = D.PrinterDevices().value(D.PrinterIndex()).Port;
        FPort = std::make_unique<TPrinterPort>();
        if (!FPort->Otworz(TPrinterPort::Urzadzenie(nazwa))) {
            // With the port object gone, a later ZapiszDoPortu returns at once instead of writing
            // to a port that never opened.
            FPort.reset();
            D.FPrinting = false;
            throw Exception(QStringLiteral("Nie udało się połączyć z portem drukarki"));
        }
    }
    // Sends the whole buffer in one write with a time limit. An empty buffer or a closed port is
    // not an error.
    void ZapiszDoPortu()
    {
        if (FBufor.isEmpty() || !FPort)
            return;
        int blad = 0;
        // On failure FPrinting is cleared before the exception, so the printer no longer counts as
        // printing. A timeout gets its own wording, other causes the system's text for the error
        // number.
        if (!FPort->Zapisz(FBufor, CzasZapisuMs, blad)) {
            D.FPrinting = false;
            const QString przyczyna = blad == ETIMEDOUT ? QStringLiteral("drukarka nie przyjęła danych w czasie")
                                                        : TWholeFile::ErrorText(blad);
            throw Exception(QStringLiteral("Wystąpił błąd drukowania nr %1 - %2.").arg(blad).arg(przyczyna));
        }
        // Reached after a successful write only; a failed one leaves the buffer as it was.
        FBufor.clear();
    }

    // How long one write to the port may wait for the printer.
    static constexpr int CzasZapisuMs = 10000;

    std::unique_ptr<TPrinterPort> FPort;
};

// A text file with the printer's codes.
class TAllPrinter::TWyjsciePlikTxt : public TWyjscieTekstowe {
public:
    using TWyjscieTekstowe::TWyjscieTekstowe;
    TRodzajDrukowania Rodzaj() const override { return rdDoPlikuTxt; }
    bool PlikTekstowy() const override { return true; }
    bool WymagaKatalogu() const override { return true; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb tryb) override
    {
        return TCanvasyWydruku::PlikuTekstowego(D, tryb);
    }
    void KodTekstu(const QString& kod) override { D.AddTekstBezTl(kod); }
    // Gives the open file to callers during a job and null outside it.
    QIODevice* PlikWydruku() override { return FPlik ? &FPlik->Device() : nullptr; }
    // The name is settled before the job starts, so trouble in getting it leaves no state to undo.
    void Rozpocznij() override
    {
        const QString nazwa = D.GetNazwaTXT();
        D.SetOrientation(poPortrait);
        D.UstawPapier();
        D.StartZadania();
        try {
            // Append continues an existing file, while Reserved fills the file whose name was just
            // taken.
            FPlik = std::make_unique<TWholeFile>(nazwa, TWholeFile::TAccess::Usual,
                                                 D.DopiszDoIstniejacegoPliku ? TWholeFile::TMode::Append
                                                                             : TWholeFile::TMode::Reserved);
        } catch (const EInOutError&) {
            // A file that cannot be opened ends the job at once, so that the printer does not stay
            // in a started state.
            D.ResetZadania();
            throw;
        }
        // Noted after the file has opened, so a name that failed is not listed among the created
        // files.
        D.ZapiszPowstalyPlik(nazwa, false, false);
        D.ResetFontu();
        // The start codes need FPlik in place: ZapiszDoPliku drops bytes while there is no file.
        D.KodyStartu();
    }
    // The inner block lets go of the file and the job before the message about created files. If
    // writing or Commit fails, the exception passes over the message.
    void Zakoncz() override
    {
        {
            // The job's file goes with the job, also when its last lines fail: the next job begins its own.
            const auto reset = TFinally([this] {
                FPlik.reset();
                D.ResetZadania();
            });
            D.AddLiniaBezTl(D.KodySter.koniecstr + D.KodySter.close);
            if (FPlik)
                FPlik->Commit();
        }
        D.KomunikatPowstalePliki();
    }
    void Zapisz(const QByteArray& bajty) override { ZapiszDoPliku(FPlik, bajty); }
    // The last line of codes ends the file without CR and LF.
    QByteArray KoniecLiniiKodow(bool ostatnia) const override { return ostatnia ? QByteArray() : KoniecWierszaTekstu; }

private:
    std::unique_ptr<TWholeFile> FPlik;
};

// A DBF table of the printout's records.
class TAllPrinter::TWyjscieDbf : public TWyjscieBezKanwy {
public:
    using TWyjscieBezKanwy::TWyjscieBezKanwy;
    TRodzajDrukowania Rodzaj() const override { return rdDoDbf; }
    bool WymagaKatalogu() const override { return true; }
    bool MaPodglad() const override { return false; }
    void Drukuj(const TTresc& tresc) override { tresc.Dbf(); }
    // Begins a table with no fields carried over and forgets the old name, which makes
    // UtworzTabele take a new one.
    void NowaTabela() override
    {
        // The setting read from KodyDruk picks the older dBase layout; otherwise the table is a
        // FoxPro one.
        FDbf = std::make_unique<TDbfWriter>(KodyDruk::StaraWersjaDbf() ? TDbfWriter::TFormat::dBase : TDbfWriter::TFormat::FoxPro);
        FNazwa.clear();
    }
    TDbfWriter* Tabela() override { return FDbf.get(); }
    // Can be called ahead of Rozpocznij or again for the same table: the writer and the name are
    // made when missing and reused otherwise, so one table does not take two names.
    bool UtworzTabele() override
    {
        if (!FDbf)
            NowaTabela();
        // Taking a free name makes the file: only a table that is begun takes one, a run stopped before leaves none.
        if (FNazwa.isEmpty()) {
            FNazwa = D.GetNazwaDBF();
            D.ZapiszPowstalyPlik(FNazwa, false, true);
        }
        FDbf->Utworz(FNazwa, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
        return true;
    }
    void Rozpocznij() override
    {
        if (!UtworzTabele())
            ::Abort();
    }
    void Zakoncz() override
    {
        if (FDbf)
            FDbf->Zamknij();
        // FNazwa may stay as it is. The next UtworzTabele finds no writer and calls NowaTabela,
        // which clears the name.
        FDbf.reset();
    }

private:
    std::unique_ptr<TDbfWriter> FDbf;
    QString FNazwa;
};

// A sheet: text cells, each followed by the separator; a cell holding the separator, a quote or a line
// break is quoted, its quotes doubled, so that it stays one cell for the sheet that reads it. The cells are
// gathered in a block of the output's own and go to the file a block at a time; a failed write is reported
// there and at the end.
class TAllPrinter::TWyjscieArkusz : public TWyjscieBezKanwy {
public:
    using TWyjscieBezKanwy::TWyjscieBezKanwy;
    // A job cut short keeps in its file what it gathered; a file whose writing failed is dropped.
    ~TWyjscieArkusz() override
    {
        // After a finished job Zakoncz has already moved the file out, so this covers jobs that
        // were cut short.
        if (!FPlik)
            return;
        try {
            FPlik->Write(FBlok);
            FPlik->Commit();
        } catch (const EInOutError&) {
            // No one is left to tell while a job unwinds: the failed file is dropped, nothing else is lost.
        }
    }
    TRodzajDrukowania Rodzaj() const override { return rdArkusz; }
    bool WymagaKatalogu() const override { return true; }
    bool MaPodglad() const override { return false; }
    void Drukuj(const TTresc& tresc) override { tresc.Arkusz(); }
    void Rozpocznij() override
    {
        const QString nazwa = D.GetNazwaArkusz();
        D.ZapiszPowstalyPlik(nazwa, false, false);
        FPlik = std::make_unique<TWholeFile>(nazwa, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
        // A block left from an earlier job must not get into the new file; its memory is kept for
        // reuse.
        FBlok.resize(0);
        D.ResetFontu();
    }
    void Zakoncz() override
    {
        {
            // File and block move into locals before writing. If the write or Commit throws, the
            // destructor finds no file and does not try to commit it again.
            const std::unique_ptr<TWholeFile> plik = std::move(FPlik);
            const QByteArray blok = std::exchange(FBlok, QByteArray());
            const auto reset = TFinally([this] { D.ResetZadania(); });
            if (plik) {
                plik->Write(blok);
                plik->Commit();
            }
        }
        D.KomunikatPowstalePliki();
    }
    // Cells are appended whole, so a block can pass 64 KiB before it is written. With 65530 bytes
    // gathered, a cell of 10 makes 65540, and the block goes out in one piece.
    void Zapisz(const QByteArray& bajty) override
    {
        if (!FPlik)
            return;
        FBlok.append(bajty);
        if (FBlok.size() >= RozmiarBloku) {
            ZapiszDoPliku(FPlik, FBlok);
            FBlok.resize(0);
        }
    }
    void ZapisTekstu(QByteArray& komorka) const override
    {
        const QByteArray& znak = Znak();
        // One pass counts the quotes and finds the line breaks and a one-byte separator; a longer one is
        // looked for apart, and the pass watches for a quote instead, which is quoted anyway.
        const char separator = znak.size() == 1 ? znak.front() : '"';
        qsizetype cudzyslowy = 0;
        bool cytat = false;
        for (const char c : std::as_const(komorka)) {
            // The comparison adds 1 for a quote and 0 for any other byte.
            cudzyslowy += c == '"';
            cytat = cytat || c == '\r' || c == '\n' || c == separator;
        }
        // For a"b with separator ; there are 3 bytes and 1 quote, so the cell grows to 3 + 1 + 2 =
        // 6 bytes. Filled from the end it becomes "a""b" and the separator then follows.
        if (cytat || cudzyslowy > 0 || (znak.size() > 1 && komorka.contains(znak))) {
            // Quoted in place, from the end: each byte moves right by the quotes doubled before it.
            const qsizetype dlugosc = komorka.size();
            komorka.resize(dlugosc + cudzyslowy + 2);
            char* bajty = komorka.data();
            qsizetype k = komorka.size();
            bajty[--k] = '"';
            for (qsizetype i = dlugosc; i-- > 0;) {
                // The place for the opening quote is still free, so k stays above i. The byte at i
                // is therefore intact when it is compared below, and no unread byte is
                // overwritten.
                bajty[--k] = bajty[i];
                if (bajty[i] == '"')
                    bajty[--k] = '"';
            }
            bajty[0] = '"';
        }
        // Added outside the quotes and also after an empty cell, which keeps the column count of
        // the row.
        komorka.append(znak);
    }

private:
    // Large enough that a sheet of small cells does not cause a file write for each of them.
    static constexpr qsizetype RozmiarBloku = 64 * 1024;

    // The separator in the file's code page, encoded again only when the printer's separator changes.
    const QByteArray& Znak() const
    {
        // The comparison picks up a separator changed in the printer during the output's life;
        // otherwise the encoded bytes are reused from cell to cell.
        if (!FZnakGotowy || D.ZnakArkusza != FZnakTekstu) {
            FZnakTekstu = D.ZnakArkusza;
            FZnak = CodePage::Encode(D.ZnakArkusza, CodePage::Ansi);
            FZnakGotowy = true;
        }
        return FZnak;
    }

    std::unique_ptr<TWholeFile> FPlik;
    QByteArray FBlok;
    // These three are a cache filled from the const ZapisTekstu, hence mutable.
    mutable bool FZnakGotowy = false;
    mutable QString FZnakTekstu;
    mutable QByteArray FZnak;
};

// The preview window's page.
class TAllPrinter::TWyjscieEkran : public TWyjscieKanwy {
public:
    using TWyjscieKanwy::TWyjscieKanwy;
    ~TWyjscieEkran() override
    {
        // The painter draws on the page inside FPodglad, which is destroyed before the painter of
        // the base class, so it ends first.
        ZamknijRysownik();
        if (!FPodglad)
            return;
        // The printer's pointer is cleared only if it still shows this window; another preview may
        // have put its own there.
        if (D.FormaPodglad == FPodglad->Okno())
            D.FormaPodglad = nullptr;
        // The process's printer outlives the application object: a window can no longer be destroyed then.
        if (!QCoreApplication::instance())
            static_cast<void>(FPodglad.release());
    }
    TPodgladDrukarki* Podglad() const override { return FPodglad.get(); }
    TPodgladDrukarki& OtworzPodglad() override
    {
        ZapewnijPodglad();
        return *FPodglad;
    }
    // The window ends with its showing: the next preview opens a fresh one at its first page.
    void ZamknijPodglad() override
    {
        // The painter ends while its page exists, then the printer forgets the window, and last
        // the window itself is released.
        ZamknijRysownik();
        D.FormaPodglad = nullptr;
        FPodglad.reset();
    }
    TRodzajDrukowania Rodzaj() const override { return rdNaEkran; }
    bool Rysowane() const override { return true; }
    bool RysujeDoPrawej() const override { return true; }
    bool CzcionkaWKolumnach() const override { return true; }
    TRodzajDrukowania RodzajUrzadzenia() const override { return rdGraficzny; }
    void NowaKanwaStrony() override
    {
        // Cleared first, so that ZmienFont does not take the font as already set: a new page
        // canvas knows nothing of the earlier one's font.
        D.FUstawionoFont = false;
        D.ZmienFont(D.AktKody.Czcionka.nazwa, D.AktKody.Czcionka.size, D.AktKody.Czcionka.kolor);
    }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return TCanvasyWydruku::Rysowane(D); }
    // The preview's page the kind draws on.
    TStronaPodgladu& StronaKanwy()
    {
        // Asking for the page opens the preview when there is none, so the reference is valid even
        // before Rozpocznij.
        ZapewnijPodglad();
        return FPodglad->Strona();
    }
    QPaintDevice* UrzadzenieRysunku() override { return &StronaKanwy().PaintBox(); }
    // The preview's page at 96 dpi, or the page to print on where one is set, unless measuring goes
    // through the printer's canvas.
    QPainter* Kanwa() override
    {
        // With both the calculating canvas and the printer's measures in force, the page's
        // resolution is left alone and the output's own painter is returned.
        if (!(D.fCanvasDoObliczen && D.ZastosujCanvasDrukarkiDoObliczen)) {
            TStronaPodgladu& strona = StronaKanwy();
            if (strona.PixelsPerInch() != 96)
                strona.SetPixelsPerInch(96);
            // This painter belongs to whoever set it; the output draws on it and does not end it.
            if (D.FCanvasDoDrukowania)
                return D.FCanvasDoDrukowania;
        }
        return Rysownik();
    }
    QPainter* KanwaMiary() override { return Rysownik(); }
    QPainter* KanwaDodatkowa() const override { return D.FCanvasDoDrukowania; }
    // The scale is 0 until the preview is open, so code that divides by it has to open the preview
    // first.
    double WspolczynnikX() const override { return FPodglad ? FPodglad->PikseleNaMM() : 0; }
    double WspolczynnikY() const override { return FPodglad ? FPodglad->PikseleNaMM() : 0; }
    // Measured on the printer's canvas where the job asks so, on the preview's otherwise; the measuring
    // canvas is left after each measure.
    double CzynnikMiaryX() const override
    {
        return D.ZastosujCanvasDrukarkiDoObliczen ? D.Papier.pktNaMmSzer.ToDouble() : WspolczynnikX();
    }
    double CzynnikMiaryY() const override
    {
        return D.ZastosujCanvasDrukarkiDoObliczen ? D.Papier.pktNaMmWys.ToDouble() : WspolczynnikY();
    }
    // Opens the preview before asking for the factor, because WspolczynnikX would still give 0
    // without a window.
    double CzynnikFontu() override
    {
        ZapewnijPodglad();
        return CzynnikMiaryX();
    }
    bool KanwaDoObliczenPoPomiarze(bool) const override { return false; }
    // At the preview's scale, halves to even as the preview's measures assume.
    QSizeF RozmiarFontuPodKatem(int rozmiarCzionki) const override
    {
        // Before the window exists the scale counts as 100 percent.
        const int skala = FPodglad ? FPodglad->Skala() : 100;
        // At scale 100, size 10 gives a width of 5.25, rounded to 5, and a height of 14.7, rounded
        // to 15.
        return QSizeF(std::nearbyint(skala * rozmiarCzionki * 0.14 / 0.392 / 68), std::nearbyint(rozmiarCzionki * skala / 68.0));
    }
    // x is the right edge of the text. The width is measured on the page's own PaintBox and not on
    // UrzadzenieMiary, because it is subtracted from a position in that page's pixels.
    void TekstDoPrawej(TPrintLength x, TPrintLength y, const QString& Text) override
    {
        QPainter* p = D.Canvas();
        if (!p)
            return;
        const double szer = QFontMetricsF(D.FFontKanwy, &StronaKanwy().PaintBox()).horizontalAdvance(Text);
        p->drawText(QRectF(D.NaPunktyX(x) - szer, D.NaPunktyY(y), 1e6, 1e6), OdLewejGory | Qt::TextDontClip, Text);
    }
    void Rozpocznij() override
    {
        NowyObraz();
        D.ResetFontu();
        D.ZmienFont(D.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
    }
    void NowaStrona() override
    {
        // The page gets new dimensions below, so a painter on the old one must not stay open.
        ZamknijRysownik();
        FPodglad->UstawStroneMM(D.Papier);
    }
    // With measuring on the printer's canvas in force, the printer's points per millimetre are
    // turned back into dots per inch: 11.811 times 25.4 is 300. Otherwise the page measures
    // itself.
    QPaintDevice* UrzadzenieMiary() override
    {
        if (D.ZastosujCanvasDrukarkiDoObliczen && D.fCanvasDoObliczen)
            return &UrzadzenieDpi(D.Papier.pktNaMmSzer.ToDouble() * 25.4);
        return &StronaKanwy().PaintBox();
    }
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override
    {
        // For turned text the point is the baseline, and the text is drawn as it is, without
        // fitting.
        if (D.fDrukowaniePodKatem) {
            if (QPainter* p = D.Canvas())
                p->drawText(QPointF(D.NaPunktyX(x), D.NaPunktyY(y)), Text);
            return;
        }
        // The width comes from ParamTekstu, which may have measured for the printer, and the text
        // is then shown within that width, so the preview keeps the printout's layout.
        TPrintLength szer, wys, baza;
        D.ParamTekstu(Text, szer, wys, baza);
        D.WyswietlTekstOSzerokosci(x, y, szer, Text);
    }

protected:
    // Opens the preview window through its hook; a program without the devices' windows gets a page alone.
    void ZapewnijPodglad()
    {
        // Called from many places, so an open preview has to return at once and keep its page.
        if (FPodglad)
            return;
        if (TworzPodgladDrukarkiHook)
            FPodglad = TworzPodgladDrukarkiHook();
        else
            FPodglad = std::make_unique<TPodgladBezOkna>();
        D.FormaPodglad = FPodglad->Okno();
        // The callbacks hold the printer and not this output, so they use nothing of the output's
        // own.
        TAllPrinter& d = D;
        FPodglad->fonZmianaSkali = [&d] { d.ObliczFont(); };
        // The font counts as unset whenever the page is drawn anew, which makes the next font
        // change take effect.
        FPodglad->fonRysowanieStrony = [&d] { d.FUstawionoFont = false; };
        // A scale below 0.1 is not set yet: the job starts with 1.
        FPodglad->fonSkalaCzcionki = [&d] { return d.Skala < TPrintLength::FromDouble(0.1) ? 1.0 : d.Skala.ToDouble(); };
    }
    // The job's first page in the window.
    void NowyObraz()
    {
        // The paper is worked out first, because its millimetres give the page its size below.
        D.UstawPapier();
        ZapewnijPodglad();
        // A new page image: a painter left on the old one ends first.
        ZamknijRysownik();
        FPodglad->UstawStroneMM(D.Papier);
    }

private:
    std::unique_ptr<TPodgladDrukarki> FPodglad;
};

// The preview window's page of a text printout: Courier New 9, one character per cell.
class TAllPrinter::TWyjscieEkranTxt : public TWyjscieEkran {
public:
    using TWyjscieEkran::TWyjscieEkran;
    TRodzajDrukowania Rodzaj() const override { return rdNaEkranTxt; }
    bool Rysowane() const override { return false; }
    bool RysujeDoPrawej() const override { return false; }
    bool CzcionkaWKolumnach() const override { return false; }
    bool PodgladTekstu() const override { return true; }
    TRodzajDrukowania RodzajPodgladu() const override { return rdNaEkranTxt; }
    TRodzajDrukowania RodzajUrzadzenia() const override { return rdTekstowy; }
    // A text preview is mailed as a text file, whatever kind was asked for.
    TRodzajDrukowania RodzajEmailZPodgladu(TRodzajDrukowania) const override { return rdDoPlikuTxt; }
    // There are no canvases for printing here; a text preview gets its canvases from
    // CanvasyPodgladu.
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return nullptr; }
    std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() override { return TCanvasyWydruku::PodgladuTekstu(); }
    void UstawGeometrie(const TCaps&) override { KartkaTekstu(); }
    bool SiatkaZnakow() const override { return true; }
    // The height of a text line is the cell's base, independent of the metrics of the font on the
    // screen.
    TPrintLength BazaZnakow() const override { return D.Papier.WysLiniiTxtMM; }
    // The text page has one fixed font. The two flags are raised just around the ZmienFont that
    // sets it and lowered again for the rest of the job.
    void Rozpocznij() override
    {
        D.SetOrientation(poPortrait);
        NowyObraz();
        D.ResetFontu();
        D.FontStandart = true;
        D.RozmiarStandart = true;
        D.ZmienFont(QStringLiteral("Courier New"), 9, 0);
        D.FontStandart = false;
        D.RozmiarStandart = false;
    }
    // Turned and right-aligned texts have no place in a grid of characters, so both calls draw
    // nothing.
    void TekstPodKatem(const QString&, TPrintLength, TPrintLength, TPrintLength, const QString&, int, bool) override {}
    void TekstDoPrawej(TPrintLength, TPrintLength, const QString&) override {}
    // Characters are drawn one by one at the step given by GetDlZnaku, so columns stay aligned
    // whatever width the screen font has. With a step of 2.5 mm the third character stands 5 mm
    // after x.
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override
    {
        if (D.fDrukowaniePodKatem)
            return;
        QPainter* p = D.Canvas();
        if (!p)
            return;
        TPrintLength pozycja = x;
        for (const QChar c : Text) {
            p->drawText(QRectF(D.NaPunktyX(pozycja), D.NaPunktyY(y), 1e6, 1e6), OdLewejGory | Qt::TextDontClip, QString(c));
            pozycja += D.GetDlZnaku(D.AktKody.zag);
        }
    }
};

// GIF pictures, one file a page, at 96 dots per inch.
class TAllPrinter::TWyjscieGif : public TWyjscieKanwy {
public:
    using TWyjscieKanwy::TWyjscieKanwy;
    // FObraz is destroyed before the painter of the base class, so the painter has to leave it
    // here.
    ~TWyjscieGif() override { ZamknijRysownik(); }
    TRodzajDrukowania Rodzaj() const override { return rdGIF; }
    bool Rysowane() const override { return true; }
    bool WymagaKatalogu() const override { return true; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return TCanvasyWydruku::Rysowane(D); }
    // The address stays the same while WyczyscGif puts a new image into FObraz, which is why the
    // painter is closed there first.
    QPaintDevice* UrzadzenieRysunku() override { return &FObraz; }
    const QImage& ObrazStrony() const override { return FObraz; }
    bool MetrykaWiersza() const override { return false; }
    void UstawGeometrie(const TCaps& caps) override
    {
        Tpapier& p = D.Papier;
        // Millimetres to pixels at 96 dpi, cut to whole ones: 297 mm are 1122.5 and give 1122, 210
        // mm give 793.
        p.WysokoscPKT = uint16_t((p.WysokoscMM * TPrintLength(96) / DlugoscWyjscia(25.4)).Trunc());
        p.SzerokoscPKT = uint16_t((p.SzerokoscMM * TPrintLength(96) / DlugoscWyjscia(25.4)).Trunc());
        // 96 / 25.4 rounded to four places. The sheet sizes and offsets below use this scale, so
        // it has to be set before them.
        p.pktNaMmWys = DlugoscWyjscia(3.7795);
        p.pktNaMmSzer = DlugoscWyjscia(3.7795);
        p.CalWysMM = p.WysokoscMM + TPrintLength(10);
        p.CalSzerMM = p.SzerokoscMM + TPrintLength(10);
        p.CalWysPkt = uint16_t(IloczynDlugosci(p.CalWysMM, p.pktNaMmWys));
        p.CalSzerPkt = uint16_t(IloczynDlugosci(p.CalSzerMM, p.pktNaMmSzer));
        // The printer's offsets at the GIF's own resolution.
        FizyczneOffsety(caps);
        // The page image takes the size just computed, so setting the geometry also erases
        // whatever was drawn on the page.
        WyczyscGif();
    }
    void Przygotuj() override { PrzygotujKanwe(); }
    void Rozpocznij() override
    {
        D.FPageNumber = 1;
        D.UstawPapier();
        // The painter opens after the paper is set, because a change of geometry replaces the
        // image and closes the painter.
        OtworzRysownik();
        D.ResetFontu();
        D.ZmienFont(D.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
    }
    void NowaStrona() override
    {
        // The page is saved under the current page number, then cleared, and the number advances
        // last; counting earlier would give the file the next page's name.
        ZapiszStroneGif();
        WyczyscGif();
        OtworzRysownik();
        ++D.FPageNumber;
    }
    void Zakoncz() override
    {
        // The last page has had no NowaStrona after it, so it is saved here; a job of one page
        // writes its file at this point.
        ZapiszStroneGif();
        WyczyscGif();
        D.KomunikatPowstalePliki();
    }
    QPaintDevice* UrzadzenieMiary() override { return &UrzadzenieDpi(96); }
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override { TekstNaKanwie(x, y, Text); }

private:
    void WyczyscGif()
    {
        ZamknijRysownik();
        // At least one pixel each way: an image of zero size would be null and no painter could
        // begin on it.
        FObraz = QImage(std::max<int>(1, D.Papier.SzerokoscPKT), std::max<int>(1, D.Papier.WysokoscPKT), QImage::Format_RGB32);
        FObraz.fill(Qt::white);
        // 96 dpi in dots per metre, the same value UrzadzenieDpi(96) sets for measuring, so
        // measured and drawn text agree.
        FObraz.setDotsPerMeterX(3780);
        FObraz.setDotsPerMeterY(3780);
    }
    void ZapiszStroneGif()
    {
        // The painter has to end before the image is read, so that what it drew is complete.
        ZamknijRysownik();
        const QString nazwa = D.GetGifName(D.FPageNumber);
        // An empty name means there is no file for this page; it is skipped without an error.
        if (nazwa.isEmpty())
            return;
        // The free name was taken by an empty file of this page: a failure removes it as well.
        TWholeFile plik(nazwa, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
        // The encoder reads rows of 32-bit pixels, and this format gives them a defined alpha of
        // 255.
        const QImage obraz = FObraz.convertToFormat(QImage::Format_ARGB32);
        const QString blad = GifEncoder::Write(plik.Device(), obraz.width(), obraz.height(), [&obraz](int y) {
            return reinterpret_cast<const uint32_t*>(obraz.constScanLine(y));
        });
        // A failed write is told by its cause (a full disk), not by the encoder's words for it.
        plik.Check();
        if (!blad.isEmpty())
            plik.Fail(blad);
        // The file is listed as created after Commit, so a page that failed does not appear in the
        // message.
        plik.Commit();
        D.ZapiszPowstalyPlik(nazwa, true, false);
    }

    // Starts as one pixel, so a painter can begin on it even before the geometry is set.
    QImage FObraz{1, 1, QImage::Format_RGB32};
};

// The file kinds drawn for their callers' canvases: a page of their own, with the printout's font.
class TAllPrinter::TWyjsciePliku : public TWyjscie {
public:
    using TWyjscie::TWyjscie;
    // The page FStrona goes before the painter of the base class, so the painter ends here.
    ~TWyjsciePliku() override { ZamknijRysownik(); }
    TStronaPodgladu* StronaPliku() override { return &FStrona; }

protected:
    // Paper and printer font come first, then the same font is copied to the page, since callers
    // draw on the page's own font.
    void PrzygotujStrone()
    {
        D.UstawPapier();
        D.ResetFontu();
        D.ZmienFont(D.AktKody.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
        FStrona.PaintBoxFont() = QFont(D.Czcionka.nazwa);
        // QFont accepts sizes above 0, so an unset size becomes 1.
        FStrona.PaintBoxFont().setPointSize(std::max<int>(1, D.Czcionka.size));
        FStrona.SetPaintBoxFontColor(KolorWin(D.Czcionka.kolor));
        FStrona.UpdateFontResolution();
    }

    TStronaPodgladu FStrona;
};

// The own PDF writer, in points.
class TAllPrinter::TWyjsciePdf : public TWyjsciePliku {
public:
    using TWyjsciePliku::TWyjsciePliku;
    TRodzajDrukowania Rodzaj() const override { return rdPDF; }
    bool Rysowane() const override { return true; }
    bool WymagaKatalogu() const override { return true; }
    bool PlikPdf() const override { return true; }
    // The file's frames stand in lines of 2.5 mm.
    TPrintLength WysokoscRamki(TPrintLength) const override { return TPrintLength::FromDecimalText(QStringLiteral("2.5")); }
    // The file's dots stand wider apart than the measure gives.
    TPrintLength KrokKropek(TPrintLength para) const override { return para * DlugoscWyjscia(1.2); }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return TCanvasyWydruku::Pdf(); }
    std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() override { return TCanvasyWydruku::Rysowane(D); }
    TExportToPdf* Pdf() const override { return FPdf.get(); }
    // Passes the printer's font on to the writer. Before the file is begun there is no writer and
    // the call is lost, which is why Rozpocznij sets the font after making it.
    void UstawFont(const QColor& kolor) override
    {
        if (FPdf) {
            FPdf->Font().Name = D.Czcionka.nazwa;
            FPdf->Font().Size = D.Czcionka.size;
            FPdf->Font().Color = kolor;
        }
    }
    void UstawStyl(const QFont& font) override
    {
        if (FPdf) {
            FPdf->Font().Bold = font.bold();
            FPdf->Font().Italic = font.italic();
            FPdf->Font().Underline = font.underline();
        }
    }
    QPaintDevice* UrzadzenieRysunku() override { return &FStrona.PaintBox(); }
    // The file page measures at 72 dpi, the file's points.
    QPainter* Kanwa() override
    {
        if (FStrona.PixelsPerInch() != 72)
            FStrona.SetPixelsPerInch(72);
        return Rysownik();
    }
    QPainter* KanwaMiary() override { return Rysownik(); }
    // A document printout's text is set a little narrower and lower, its line the font's height.
    void PoprawMiare(double& szer, double& wys, double fy) const override
    {
        if (!D.ToDokumDruk)
            return;
        // The height passed in is discarded: it becomes the font height divided by the scale fy,
        // then reduced. With a height of 12 and fy 2.8346 that is 4.23 mm times 0.945, about 4.0
        // mm.
        szer *= 0.945;
        wys = D.Czcionka.wysokosc / fy * 0.945;
    }
    void Linia(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (FPdf)
            FPdf->DrawLine(D.NaPunktyX(x), D.NaPunktyY(y), D.NaPunktyX(x1), D.NaPunktyY(y1));
    }
    void Prostokat(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (FPdf)
            FPdf->DrawRect(D.NaPunktyX(x), D.NaPunktyY(y), D.NaPunktyX(x1), D.NaPunktyY(y1));
    }
    // Pictures keep their size at 96 dpi.
    void Obraz(const QImage& Bitmap, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys) override
    {
        if (FPdf)
            FPdf->DrawImage(Bitmap, D.NaPunktyX(x), D.NaPunktyY(y), Zaokraglij(szer * TPrintLength(96) / DlugoscWyjscia(25.4)),
                              Zaokraglij(wys * TPrintLength(96) / DlugoscWyjscia(25.4)));
    }
    // The file's fonts do not turn: the text stands upright at its point.
    void TekstPodKatem(const QString& tekst, TPrintLength, TPrintLength x, TPrintLength y, const QString&, int, bool) override
    {
        D.TextOutMm(x, y, tekst);
    }
    void UstawGeometrie(const TCaps& caps) override
    {
        Tpapier& p = D.Papier;
        // The printer's own scales are kept aside before the file's 72 dpi scales replace them
        // below.
        p.pktNaMmWysOrg = p.pktNaMmWys;
        p.pktNaMmSzerOrg = p.pktNaMmSzer;
        // Has to run while the scales are still the printer's, because the capabilities are in its
        // points. The sheet's millimetres found here are then turned into file points: 297 mm
        // times 2.8346 is 841.9, so 842.
        CalaKartka(caps);
        p.WysokoscPKT = uint16_t((p.WysokoscMM * TPrintLength(72) / DlugoscWyjscia(25.4)).Trunc());
        p.SzerokoscPKT = uint16_t((p.SzerokoscMM * TPrintLength(72) / DlugoscWyjscia(25.4)).Trunc());
        p.pktNaMmWys = DlugoscWyjscia(2.8346);
        p.pktNaMmSzer = DlugoscWyjscia(2.8346);
        p.CalWysPkt = uint16_t(IloczynDlugosci(p.CalWysMM, p.pktNaMmWys));
        p.CalSzerPkt = uint16_t(IloczynDlugosci(p.CalSzerMM, p.pktNaMmSzer));
    }
    void Przygotuj() override
    {
        D.FPageNumber = 1;
        PrzygotujStrone();
    }
    void Rozpocznij() override
    {
        const QString nazwa = D.GetNazwaPDF();
        D.FPageNumber = 1;
        D.UstawPapier();
        D.ResetFontu();
        D.ZapiszPowstalyPlik(nazwa, false, false);
        const Tpapier& p = D.Papier;
        FPdf = std::make_unique<TExportToPdf>(nullptr, nazwa, p.CalSzerPkt, p.CalWysPkt);
        // Margins go to the writer in whole points, cut down: 5 mm are 14.17 and become 14.
        FPdf->SetMarginesLewy(int((p.MarLewyFiz * TPrintLength(72) / DlugoscWyjscia(25.4)).Trunc()));
        FPdf->SetMarginesGorny(int((p.MarGornyFiz * TPrintLength(72) / DlugoscWyjscia(25.4)).Trunc()));
        FPdf->SetEmbedFonts(D.OsadzanieCzcionek);
        // A job or page that cannot start leaves no writer, so the drawing methods find none and
        // do nothing.
        try {
            FPdf->StartJob();
            FPdf->StartPage();
        } catch (...) {
            FPdf.reset();
            throw;
        }
        // Set again after the writer exists, because UstawFont passes the font on only then.
        D.ZmienFont(D.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
        D.UstawFontKanwy();
    }
    void NowaStrona() override
    {
        if (FPdf) {
            FPdf->EndPage();
            FPdf->StartPage();
        }
    }
    void Zakoncz() override
    {
        ZamknijRysownik();
        if (FPdf) {
            // The writer moves into a local, so an error in ending the file still leaves the
            // printer without it.
            const std::unique_ptr<TExportToPdf> pdf = std::move(FPdf);
            D.FStanStrony = 0;
            pdf->EndPage();
            pdf->EndJob();
            // Signing works on the finished file, so it follows EndJob.
            if (D.PodpiszDokPDF)
                pdf->PodpiszDokPDF(D.PodpisPDFAutor, D.PodpisPDFPowod, D.PodpisPDFRodzaj, D.PodpisPDFZPliku, D.PodpisPDFZPlikuPath,
                                   D.PodpisPDFZPlikuHaslo, D.PodpisPDFZKluczaUsb, D.PodpisPDFZKluczaUsbPath, D.KatalogTemp,
                                   D.PodpisPDFWysokosc(), D.PodpisPDFSzerokosc(), D.PodpisPDFMarginesBoczny(), D.PodpisPDFMarginesGorny());
        }
        D.KomunikatPowstalePliki();
    }
    QPaintDevice* UrzadzenieMiary() override { return &UrzadzenieDpi(72); }
    // Laid out with the metrics the file's fonts get, so that the text fills what was measured for it.
    TMetryka MetrykaFontu() override
    {
        UstawMiare();
        return {FMiara.Ascent(), FMiara.Descent(), FMiara.Height(), FMiara.ExternalLeading(), FMiara.AveCharWidth()};
    }
    double SzerokoscTekstu(const QString& tekst) override
    {
        UstawMiare();
        return FMiara.Width(tekst);
    }
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override
    {
        if (!FPdf)
            return;
        TPrintLength szer, wys, baza;
        D.ParamTekstu(Text, szer, wys, baza);
        double gora = D.NaPunktyY(y);
        // Outside document printouts the text is raised by the font's descent; a document printout
        // keeps y as given.
        if (!D.ToDokumDruk)
            gora -= D.Czcionka.tmDescent;
        // The writer gets bytes in the ANSI code page, and the measured width and base in whole
        // file points.
        FPdf->DrawText(CodePage::Encode(Text, CodePage::Ansi), D.NaPunktyX(x), gora, Zaokraglij(szer * D.Papier.pktNaMmSzer),
                         Zaokraglij(baza * D.Papier.pktNaMmWys));
    }

private:
    // Called before each measure, since the printer's font may have changed since the last one.
    void UstawMiare()
    {
        const QFont& f = D.FFontKanwy;
        FMiara.SetFont(f.family(), f.pointSizeF(), f.bold(), f.italic());
    }

    TPdfTextMeasure FMiara;
    std::unique_ptr<TExportToPdf> FPdf;
};

// An RTF document on an A4 page of 900 × 1400 points.
class TAllPrinter::TWyjscieRtf : public TWyjsciePliku {
public:
    using TWyjsciePliku::TWyjsciePliku;
    // FKanwa is destroyed before the painter of the base class, so the painter is ended first.
    ~TWyjscieRtf() override { ZamknijRysownik(); }
    TRodzajDrukowania Rodzaj() const override { return rdRTF; }
    bool Rysowane() const override { return true; }
    bool CzcionkaWKolumnach() const override { return true; }
    std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) override { return TCanvasyWydruku::Rtf(); }
    std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() override { return TCanvasyWydruku::Rysowane(D); }
    TRtfWriter* Rtf() const override { return FRtf.get(); }
    void UstawFont(const QColor& kolor) override
    {
        if (FRtf) {
            FRtf->Font().Nazwa = D.Czcionka.nazwa;
            FRtf->Font().Rozmiar = D.Czcionka.size;
            FRtf->Font().Kolor = kolor;
        }
    }
    void UstawStyl(const QFont& font) override
    {
        if (FRtf) {
            FRtf->Font().Pogrubiona = font.bold();
            FRtf->Font().Pochylona = font.italic();
            FRtf->Font().Podkreslona = font.underline();
        }
    }
    // Null until Rozpocznij makes the device, so there is no painter before the document begins.
    QPaintDevice* UrzadzenieRysunku() override { return FKanwa.get(); }
    // The document's shapes in millimetres.
    void Linia(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        // PrzesunX and PrzesunY give shifted millimetres, with no change to device points, as the
        // writer expects.
        if (FRtf)
            FRtf->Linia(D.PrzesunX(x).ToDouble(), D.PrzesunY(y).ToDouble(), D.PrzesunX(x1).ToDouble(), D.PrzesunY(y1).ToDouble());
    }
    void Prostokat(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) override
    {
        if (FRtf)
            FRtf->Prostokat(D.PrzesunX(x).ToDouble(), D.PrzesunY(y).ToDouble(), D.PrzesunX(x1).ToDouble(), D.PrzesunY(y1).ToDouble());
    }
    void Obraz(const QImage& Bitmap, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys) override
    {
        if (FRtf)
            FRtf->Obraz(Bitmap, D.PrzesunX(x).ToDouble(), D.PrzesunY(y).ToDouble(), szer.ToDouble(), wys.ToDouble());
    }
    void UstawGeometrie(const TCaps& caps) override
    {
        // While the printout is prepared, the geometry is that of the drawn printer and not of the
        // document's page.
        if (FJakDrukarka) {
            FDrukarka.UstawGeometrie(caps);
            return;
        }
        Tpapier& p = D.Papier;
        p.WysokoscMM = TPrintLength(297);
        p.SzerokoscMM = TPrintLength(210);
        p.WysokoscPKT = 1400;
        p.SzerokoscPKT = 900;
        // The scales differ by axis: 1400 / 297 is 4.71 points per millimetre down the page, 900 /
        // 210 is 4.29 across.
        p.pktNaMmWys = TPrintLength(1400) / TPrintLength(297);
        p.pktNaMmSzer = TPrintLength(900) / TPrintLength(210);
        CalaKartka(caps);
    }
    // The document's fonts are measured as the drawn printer's: while the printout is prepared the page
    // and the measuring device are the printer's.
    bool SkalujeFont() const override { return FJakDrukarka; }
    // Measuring through FDrukarka may have made a device on the queue, so releasing the printer
    // has to reach it too.
    void ZwolnijDrukarke() override { FDrukarka.ZwolnijDrukarke(); }
    QPaintDevice* UrzadzenieMiary() override { return FJakDrukarka ? FDrukarka.UrzadzenieMiary() : TWyjscie::UrzadzenieMiary(); }
    void Przygotuj() override
    {
        D.FPageNumber = 1;
        // The flag is true for this scope and goes back to false also after an error, so a later
        // UstawPapier gives the document's page again.
        const auto jakDrukarka = ValueForScope(FJakDrukarka, true, false);
        PrzygotujStrone();
    }
    void Rozpocznij() override
    {
        FNazwa = D.GetNazwaRTF();
        D.FPageNumber = 1;
        // Called without the flag, this replaces the printer's paper left by Przygotuj with the
        // document's own page, whose sizes the device below receives.
        D.UstawPapier();
        D.ResetFontu();
        D.ZapiszPowstalyPlik(FNazwa, false, false);
        const Tpapier& p = D.Papier;
        FRtf = std::make_unique<TRtfWriter>(p.MarLewyFiz.ToDouble(), p.MarGornyFiz.ToDouble(), D.FOrientacja == poLandscape);
        // The paint device keeps working on the writer, so the writer has to exist first and
        // outlive it.
        FKanwa = std::make_unique<TRtfPaintDevice>(*FRtf, p.SzerokoscMM.ToDouble(), p.WysokoscMM.ToDouble(), p.pktNaMmSzer.ToDouble(),
                                                   p.pktNaMmWys.ToDouble());
        D.ZmienFont(D.Czcionka.nazwa, D.Czcionka.size, D.Czcionka.kolor);
        D.UstawFontKanwy();
    }
    void NowaStrona() override
    {
        if (FRtf)
            FRtf->NowaStrona();
    }
    void Zakoncz() override
    {
        // Painter, paint device and writer are let go in this order, each before the one it works
        // on.
        ZamknijRysownik();
        FKanwa.reset();
        if (FRtf) {
            const std::unique_ptr<TRtfWriter> rtf = std::move(FRtf);
            D.FStanStrony = 0;
            // The document is written to disk here in one go; until then its name was taken in
            // Rozpocznij and its content was held by the writer.
            rtf->Zapisz(FNazwa, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
        }
        D.KomunikatPowstalePliki();
    }
    void TekstWPunkcie(TPrintLength x, TPrintLength y, const QString& Text) override
    {
        if (FRtf)
            FRtf->Tekst(D.PrzesunX(x).ToDouble(), D.PrzesunY(y).ToDouble(), Text);
    }

private:
    // A printer output on the same D, used for its geometry and measuring device; no job is
    // started through it.
    TWyjscieGraficzne FDrukarka{D};
    bool FJakDrukarka = false;
    std::unique_ptr<TRtfWriter> FRtf;
    // Declared after FRtf, so it is destroyed before the writer it refers to.
    std::unique_ptr<TRtfPaintDevice> FKanwa;
    // Kept from Rozpocznij, because the file is written in Zakoncz.
    QString FNazwa;
};

// Only a reference is kept, so the printer has to outlive the output.
TAllPrinter::TWyjscie::TWyjscie(TAllPrinter& aDrukarka) : D(aDrukarka) {}

TAllPrinter::TWyjscie::~TWyjscie() = default;

// Makes a new output for the kind, owned by the caller. The switch has no default, so a compiler
// can warn about a kind added without a case; a value outside the list ends in the exception,
// which names its number.
std::unique_ptr<TAllPrinter::TWyjscie> TAllPrinter::TWyjscie::Dla(TRodzajDrukowania aRodzaj, TAllPrinter& aDrukarka)
{
    switch (aRodzaj) {
    case rdGraficzny: return std::make_unique<TWyjscieGraficzne>(aDrukarka);
    case rdTekstowy: return std::make_unique<TWyjscieDrukarkiTekstowej>(aDrukarka);
    case rdDoPortu: return std::make_unique<TWyjsciePort>(aDrukarka);
    case rdDoPlikuTxt: return std::make_unique<TWyjsciePlikTxt>(aDrukarka);
    case rdDoDbf: return std::make_unique<TWyjscieDbf>(aDrukarka);
    case rdNaEkran: return std::make_unique<TWyjscieEkran>(aDrukarka);
    case rdNaEkranTxt: return std::make_unique<TWyjscieEkranTxt>(aDrukarka);
    case rdArkusz: return std::make_unique<TWyjscieArkusz>(aDrukarka);
    case rdGIF: return std::make_unique<TWyjscieGif>(aDrukarka);
    case rdPDF: return std::make_unique<TWyjsciePdf>(aDrukarka);
    case rdRTF: return std::make_unique<TWyjscieRtf>(aDrukarka);
    }
    throw EPrinter(QStringLiteral("Nieznany rodzaj drukowania: ") + QString::number(int(aRodzaj)));
}
