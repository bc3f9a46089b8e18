#pragma once

#include "platform/rtl/WholeFile.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// An RTF document of positioned content, page by page: texts in frames, lines and rectangles as drawing
// shapes and PNG pictures, on A4 paper with the given margins. Positions are millimetres from the top left
// corner of the page's printable area.
class TRtfWriter {
public:
    struct TFont {
        QString Nazwa = QStringLiteral("Times New Roman");
        int Rozmiar = 10;
        bool Pogrubiona = false;
        bool Pochylona = false;
        bool Podkreslona = false;
        QColor Kolor = Qt::black;
    };

    TRtfWriter(double marginesLewyMM, double marginesGornyMM, double marginesPrawyMM, double marginesDolnyMM,
               bool pozioma);
    // The right margin as the left one and the bottom margin as the top one.
    TRtfWriter(double marginesLewyMM, double marginesGornyMM, bool pozioma);

    TFont& Font() { return FFont; }
    void Tekst(double xMM, double yMM, const QString& tekst);
    void Linia(double x1MM, double y1MM, double x2MM, double y2MM);
    void Prostokat(double x1MM, double y1MM, double x2MM, double y2MM);
    void Obraz(const QImage& obraz, double xMM, double yMM, double szerMM, double wysMM);
    void NowaStrona();
    // Writes the whole document; raises EInOutError naming the file when it cannot.
    void Zapisz(const QString& plik, TWholeFile::TAccess dostep, TWholeFile::TMode tryb = TWholeFile::TMode::Replace) const;

private:
    int IndeksFontu(const QString& nazwa);
    int IndeksKoloru(const QColor& kolor);
    QByteArray Ksztalt(int typ, double x1MM, double y1MM, double x2MM, double y2MM, bool odwroconaLinia);
    QByteArray KoniecStrony() const;

    double FMarginesLewy;
    double FMarginesGorny;
    double FMarginesPrawy;
    double FMarginesDolny;
    bool FPozioma;
    TFont FFont;
    QList<QString> FFonty;
    QList<QColor> FKolory;
    // The finished pages and the current page's frames, and the current page's shapes.
    QByteArray FTresc;
    QByteArray FKsztalty;
};
