#pragma once

#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/CanvasyWydruku.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>

class QIODevice;

// One output kind of the multi-output printer: what a job's start, a new page and the job's end do on it,
// its page geometry, its canvas and drawing, how its text is laid out and measured, how it writes text at
// a point and where the encoded bytes of the text kinds go. The printer picks one for its kind, and the
// printer and the line-report printer ask it instead of testing the kind.
class TAllPrinter::TWyjscie {
public:
    explicit TWyjscie(TAllPrinter& aDrukarka);
    // An output that owns the device its painter draws on ends the painter in its own destructor.
    virtual ~TWyjscie();
    TWyjscie(const TWyjscie&) = delete;
    TWyjscie& operator=(const TWyjscie&) = delete;

    static std::unique_ptr<TWyjscie> Dla(TRodzajDrukowania aRodzaj, TAllPrinter& aDrukarka);
    // A blank device of the given resolution, for measuring text without a page.
    static QImage& UrzadzenieDpi(double dpi);
    virtual TRodzajDrukowania Rodzaj() const = 0;

    // What a line report's run asks of its output.
    // Pages drawn in millimetres: the printer, the preview, GIF, PDF and RTF; they may turn to landscape.
    virtual bool Rysowane() const { return false; }
    // Lines assembled as characters and sent whole: the text printer, its port and the text file.
    virtual bool Tekstowe() const { return false; }
    // The text file; a line of no height still goes to it.
    virtual bool PlikTekstowy() const { return false; }
    // The preview of a text printout: texts on the bottom of their line, plain frames as short strokes.
    virtual bool PodgladTekstu() const { return false; }
    // A text ending at a point is drawn from its end (the preview's right parts).
    virtual bool RysujeDoPrawej() const { return false; }
    // A page column's part of a line starts with the chosen font again.
    virtual bool CzcionkaWKolumnach() const { return false; }
    // The height a frame item's measure gives its line.
    virtual TPrintLength WysokoscRamki(TPrintLength zmierzona) const { return zmierzona; }
    // Whether the output is a file in the folder of produced files, which a run then needs.
    virtual bool WymagaKatalogu() const { return false; }
    // Whether the output can be previewed, as which kind, and on which device its pages print from the
    // preview.
    virtual bool MaPodglad() const { return true; }
    virtual TRodzajDrukowania RodzajPodgladu() const { return rdNaEkran; }
    virtual TRodzajDrukowania RodzajUrzadzenia() const { return Rodzaj(); }
    // The kind of the file the open preview mails: the e-mail kind when that is a drawn file, else PDF.
    virtual TRodzajDrukowania RodzajEmailZPodgladu(TRodzajDrukowania email) const;
    // The PDF file: signed at its end, and a printer's first one comes after a run on the screen kind.
    virtual bool PlikPdf() const { return false; }
    // A new canvas of a preview page takes the current font.
    virtual void NowaKanwaStrony() {}
    // What a run makes: the composed pages, or the data-file producers' table or sheet.
    struct TTresc {
        std::function<void()> Strony;
        std::function<void()> Dbf;
        std::function<void()> Arkusz;
    };
    virtual void Drukuj(const TTresc& tresc) { tresc.Strony(); }
    // The canvases a line report's print objects get on this output in a print or e-mail run and in a
    // preview of it; none where the output has no print output.
    virtual std::unique_ptr<TCanvasyWydruku> Canvasy(TCanvasyWydruku::TTryb) { return nullptr; }
    virtual std::unique_ptr<TCanvasyWydruku> CanvasyPodgladu() { return nullptr; }

    // The devices the outputs own, where the callers reach them: the PDF writer and the RTF document of
    // a running job, the GIF page, the DBF table (made, then created on the disk with its columns), the
    // page the file kinds give their canvas callers (no window is needed for files) and the preview the
    // screen kinds draw for, while one is open.
    virtual TExportToPdf* Pdf() const { return nullptr; }
    virtual TRtfWriter* Rtf() const { return nullptr; }
    virtual const QImage& ObrazStrony() const;
    virtual void NowaTabela() {}
    virtual TDbfWriter* Tabela() { return nullptr; }
    virtual bool UtworzTabele() { return false; }
    // The file the print objects' text canvas writes its lines into: the text file's own, none elsewhere.
    virtual QIODevice* PlikWydruku() { return nullptr; }
    virtual TStronaPodgladu* StronaPliku() { return nullptr; }
    virtual TPodgladDrukarki* Podglad() const { return nullptr; }
    // The preview to show or to set the pages of, opened where none is; only the screen kinds have one.
    // It closes when it has been shown.
    virtual TPodgladDrukarki& OtworzPodglad();
    virtual void ZamknijPodglad() {}
    // The canvas font changed (its colour given), or its bold, italic and underline: what the output's own
    // writer takes of it.
    virtual void UstawFont(const QColor&) {}
    virtual void UstawStyl(const QFont&) {}

    // The page after the printer's capabilities: the whole sheet unless the kind has its own.
    virtual void UstawGeometrie(const TCaps& caps) { CalaKartka(caps); }
    virtual void Przygotuj() {}
    virtual void Rozpocznij() = 0;
    virtual void NowaStrona() {}
    virtual void Zakoncz() { ZamknijRysownik(); }
    // A job that stops: what the kind's device drops.
    virtual void Przerwij() {}
    // The spooler's kinds take the printer's device when a job starts; ports and files need none.
    virtual void ZajmijDrukarke() {}
    // What goes before the printer's device is let go.
    virtual void ZwolnijDrukarke() {}
    // Whether several documents may go out as one job.
    virtual bool KilkaDokumentow() const { return false; }
    // Whether the pages go on sheets put in by hand, and what ends such a sheet before its job ends.
    virtual bool KartkiRecznie() const { return false; }
    virtual void KoniecKartki() {}
    virtual QPaintDevice* UrzadzenieMiary() { return &UrzadzenieDpi(D.Papier.pktNaMmSzer.ToDouble() * 25.4); }
    // The canvas font as layout measures it, in the units of the kind's measuring device: by default Qt's
    // metrics on that device.
    struct TMetryka {
        double Ascent = 0;
        double Descent = 0;
        double Wysokosc = 0;
        double Leading = 0;
        double SredniaSzer = 0;
    };
    virtual TMetryka MetrykaFontu();
    virtual double SzerokoscTekstu(const QString& tekst);
    virtual void TekstWPunkcie(TPrintLength, TPrintLength, const QString&) {}

    // The canvas: the device the kind's own painter opens on (none where the kind does not draw), the
    // painter drawing reaches, the one measuring may use (none where the page takes another painter), and
    // another painter the current font reaches besides the kind's own.
    virtual QPaintDevice* UrzadzenieRysunku() { return nullptr; }
    virtual QPainter* Kanwa() { return Rysownik(); }
    virtual QPainter* KanwaMiary() { return nullptr; }
    virtual QPainter* KanwaDodatkowa() const { return nullptr; }
    // The kind's own painter on its drawing device, opened with the canvas font and colour; ended before
    // the device changes or goes.
    void OtworzRysownik();
    void ZamknijRysownik();
    QPainter* OtwartyRysownik() const { return FRysownik.get(); }
    // Device points per millimetre: the page's, in the printer's or the file's points.
    virtual double WspolczynnikX() const { return D.Papier.pktNaMmSzer.ToDouble(); }
    virtual double WspolczynnikY() const { return D.Papier.pktNaMmWys.ToDouble(); }
    // Whether positions become device points at all.
    virtual bool WPunktach() const { return true; }
    // Whether the printer's font scale enlarges the canvas font.
    virtual bool SkalujeFont() const { return false; }

    // Text layout: whether the kind has a canvas font to measure and style, whether its text sits in
    // fixed character cells (and the cells' base line), the measuring factors, which the font's measuring
    // prepares, the measuring flag after a measure, a correction of a measured size and whether measuring
    // keeps the font's leading and descent.
    virtual bool MaFontKanwy() const { return true; }
    virtual bool SiatkaZnakow() const { return false; }
    virtual TPrintLength BazaZnakow() const { return TPrintLength(); }
    virtual double CzynnikMiaryX() const { return WspolczynnikX(); }
    virtual double CzynnikMiaryY() const { return WspolczynnikY(); }
    virtual double CzynnikFontu() { return CzynnikMiaryX(); }
    virtual bool KanwaDoObliczenPoPomiarze(bool dotad) const { return dotad; }
    virtual void PoprawMiare(double&, double&, double) const {}
    virtual bool MetrykaWiersza() const { return true; }
    // The step of a dotted leader, from the measured width of one dot with its blank.
    virtual TPrintLength KrokKropek(TPrintLength para) const { return para; }
    // A printer's control code, and one of the codes around a text block; nothing where no codes go.
    virtual void Kod(const QString&) {}
    virtual void KodTekstu(const QString&) {}

    // Drawing in millimetres; nothing where the kind has no lines, shapes or pictures.
    virtual void Linia(TPrintLength, TPrintLength, TPrintLength, TPrintLength) {}
    virtual void Prostokat(TPrintLength, TPrintLength, TPrintLength, TPrintLength) {}
    virtual void Elipsa(TPrintLength, TPrintLength, TPrintLength, TPrintLength) {}
    virtual void Obraz(const QImage&, TPrintLength, TPrintLength, TPrintLength, TPrintLength) {}
    virtual void GruboscPiora(TPrintLength) {}
    // Text turned by an angle, its point the top left corner; the canvas's by default.
    virtual void TekstPodKatem(const QString& tekst, TPrintLength kat, TPrintLength x, TPrintLength y, const QString& NazwaFontu,
                               int rozmiarCzionki, bool pogrubiony);
    // The pixel height and average width of a turned text's font of the given size.
    virtual QSizeF RozmiarFontuPodKatem(int rozmiarCzionki) const;
    // Text ending at a point; only the preview draws it.
    virtual void TekstDoPrawej(TPrintLength, TPrintLength, const QString&) {}

    // Text and text with codes written at the output's place, and a line of each ending there (the page's
    // last line told apart); nothing where the output writes no text.
    virtual void DopiszTekst(const QString&) {}
    virtual void DopiszKody(const QString&) {}
    virtual void DopiszWiersz(const QString&, bool) {}
    virtual void DopiszWierszKodow(const QString&, bool) {}

protected:
    // The geometries the kinds share: the whole sheet with the printer's offsets, and the text page of
    // lines at 6 or 8 per inch.
    void CalaKartka(const TCaps& caps);
    void FizyczneOffsety(const TCaps& caps);
    void KartkaTekstu();
    // The drawn kinds: the printout's font measured on the kind's device, text at its top left corner.
    void PrzygotujKanwe();
    void TekstNaKanwie(TPrintLength x, TPrintLength y, const QString& Text);
    // The kind's own painter, opened on first use.
    QPainter* Rysownik();

    TAllPrinter& D;

private:
    std::unique_ptr<QPainter> FRysownik;
};
