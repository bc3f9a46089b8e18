#pragma once

#include "print/devices/printer/AllPrinters.h"

#include <QByteArray>
#include <QImage>

#include <memory>

// One output kind of the multi-output printer: what a job's start, a new page and the job's end do on it,
// its page geometry, the device its text is measured on, how it writes text at a point and where the
// encoded bytes of the text kinds go. The printer picks one for its kind and delegates.
class TAllPrinter::TWyjscie {
public:
    explicit TWyjscie(TAllPrinter& aDrukarka) : D(aDrukarka) {}
    virtual ~TWyjscie() = default;
    TWyjscie(const TWyjscie&) = delete;
    TWyjscie& operator=(const TWyjscie&) = delete;

    static std::unique_ptr<TWyjscie> Dla(TRodzajDrukowania aRodzaj, TAllPrinter& aDrukarka);
    // A blank device of the given resolution, for measuring text without a page.
    static QImage& UrzadzenieDpi(double dpi);

    // The page after the printer's capabilities: the whole sheet unless the kind has its own.
    virtual void UstawGeometrie(const TCaps& caps) { CalaKartka(caps); }
    virtual void Przygotuj() {}
    virtual void Rozpocznij() = 0;
    virtual void NowaStrona() {}
    virtual void Zakoncz() { D.ZamknijRysownik(); }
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

    // The text kinds: bytes already in the output's code page, and what follows a text, a line and a line
    // of codes (the last line of a page ends without one where the page's end code follows).
    virtual void Zapisz(const QByteArray&) {}
    virtual bool TlumaczKody() const { return false; }
    virtual QByteArray PoTekscie() const { return QByteArray(); }
    virtual QByteArray KoniecLinii(bool) const { return QByteArrayLiteral("\r\n"); }
    virtual QByteArray KoniecLiniiKodow(bool) const { return QByteArrayLiteral("\r\n"); }

protected:
    // The geometries the kinds share: the whole sheet with the printer's offsets, and the text page of
    // lines at 6 or 8 per inch.
    void CalaKartka(const TCaps& caps);
    void FizyczneOffsety(const TCaps& caps);
    void KartkaTekstu();
    // The drawn kinds: the printout's font measured on the kind's device, text at its top left corner.
    void PrzygotujKanwe();
    void TekstNaKanwie(TPrintLength x, TPrintLength y, const QString& Text);

    TAllPrinter& D;
};
