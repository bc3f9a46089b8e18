#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QFontMetrics;

// The icon setting of all modules, one text: a segment "[" bit "<" module setting ">]" per module, the module
// setting being the layout number K and the chosen action names, each followed by ";".
namespace UstawienieIkon {

inline const QString DomyslneUstawienie = QStringLiteral("110000;");

struct TSegment {
    QString Bit; // the module's bit number as written
    QString Ustawienie; // the module setting, with its closing ">"
};

QList<TSegment> Segmenty(const QString& AUstawienieIkon);
QString Zloz(const QList<TSegment>& ASegmenty);
// Old module numbers: 48 wins and becomes 32 (16 and 32 go); else a lone 16 becomes 32; else 16 goes beside 32.
void Migracja(QList<TSegment>& ASegmenty);
// The setting of the module with that bit, after migration; the default when it has none.
QString UstawienieModulu(const QString& AUstawienieIkon, int64_t ABit);

struct TUklad {
    bool MaleIkony = false;
    bool WyjscieZPrawej = false;
    int64_t Szerokosc = 0;
};
// From the layout number K: small icons from 200000, the exit icon at the right when the rest is 20000 or more.
TUklad Uklad(const QString& AUstawienieModulu);
int64_t NumerUkladu(bool AMaleIkony, bool AWyjscieZPrawej, int64_t ASzerokosc);
// The chosen action names, in bar order.
QStringList NazwyAkcji(const QString& AUstawienieModulu);
// The whole new setting with the module's segment replaced (or the fifteenth, or appended).
QString ZapiszModul(const QString& AUstawienieIkon, int64_t ABit, bool AMaleIkony, bool AWyjscieZPrawej,
                    int64_t ASzerokosc, const QStringList& ANazwy);

// The width a chosen icon counts in the chooser: its caption without the part up to the first backquote and
// from the first "  (" on; under 80 pixels it counts 86, else its width plus 10.
int SzerokoscIkony(const QString& ACaption, const QFontMetrics& AMetrics);
// Screen width div 30, at most 50.
int MaxIkon(int AScreenWidth);
// The caption cut from its end until it and ". . ." fit in AWidth less 3, then ending in "...".
QString SkroconyPodpis(const QString& ACaption, int AWidth, const QFontMetrics& AMetrics);

} // namespace UstawienieIkon
