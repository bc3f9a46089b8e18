/*
 * Reads and rewrites the text that holds the icon settings of the modules, and measures captions
 * for the icon chooser. Segmenty splits the text and Zloz joins it again; UstawienieModulu and
 * ZapiszModul run Migracja in between, so they work with the new module numbers. A single module's
 * setting is taken apart by Uklad and NazwyAkcji and built by ZapiszModul with NumerUkladu.
 */
#include "shell/desktop/UstawienieIkon.h"

#include <QFontMetrics>

namespace UstawienieIkon {

// "[32<110000;a;>]" gives Bit "32" and Ustawienie "110000;a;>". A piece without a leading "[" or
// without "<" is dropped, and so is a tail that lacks ">]".
QList<TSegment> Segmenty(const QString& AUstawienieIkon)
{
    QList<TSegment> segmenty;
    const QString koniec = QStringLiteral(">]");
    qsizetype start = 0;
    while (start < AUstawienieIkon.size()) {
        const qsizetype end = AUstawienieIkon.indexOf(koniec, start);
        if (end < 0)
            break;
        const QString segment = AUstawienieIkon.mid(start, end + 2 - start);
        start = end + 2;
        const qsizetype lt = segment.indexOf(u'<');
        if (!segment.startsWith(u'[') || lt < 0)
            continue;
        segmenty << TSegment{segment.mid(1, lt - 1), segment.mid(lt + 1, segment.size() - lt - 2)};
    }
    return segmenty;
}

QString Zloz(const QList<TSegment>& ASegmenty)
{
    QString text;
    // The ">" is already the last character of Ustawienie, so "]" alone is added.
    for (const TSegment& segment : ASegmenty)
        text += u'[' + segment.Bit + u'<' + segment.Ustawienie + u']';
    return text;
}

void Migracja(QList<TSegment>& ASegmenty)
{
    const auto indeks = [&ASegmenty](const QString& bit) {
        for (qsizetype i = 0; i < ASegmenty.size(); ++i)
            if (ASegmenty.at(i).Bit == bit)
                return i;
        return qsizetype(-1);
    };
    const auto usun = [&ASegmenty](const QString& bit) {
        ASegmenty.removeIf([&bit](const TSegment& s) { return s.Bit == bit; });
    };
    if (const qsizetype i48 = indeks(QStringLiteral("48")); i48 >= 0) {
        usun(QStringLiteral("16"));
        usun(QStringLiteral("32"));
        // The index is looked up again because the removals may have moved it: with 16 before 48,
        // the 48 slides from 1 to 0.
        ASegmenty[indeks(QStringLiteral("48"))].Bit = QStringLiteral("32");
    } else if (const qsizetype i16 = indeks(QStringLiteral("16")); i16 >= 0 && indeks(QStringLiteral("32")) < 0) {
        ASegmenty[i16].Bit = QStringLiteral("32");
    } else if (indeks(QStringLiteral("16")) >= 0) {
        usun(QStringLiteral("16"));
    }
}

QString UstawienieModulu(const QString& AUstawienieIkon, int64_t ABit)
{
    QList<TSegment> segmenty = Segmenty(AUstawienieIkon);
    Migracja(segmenty);
    for (const TSegment& segment : std::as_const(segmenty))
        if (segment.Bit == QString::number(ABit))
            return segment.Ustawienie;
    // Unlike a stored setting, the default has no closing ">"; NazwyAkcji copes with both.
    return DomyslneUstawienie;
}

// "220150;" gives small icons, the exit at the right and width 150; "110000;" gives large icons,
// the exit not at the right and width 0.
TUklad Uklad(const QString& AUstawienieModulu)
{
    const int64_t k = AUstawienieModulu.section(u';', 0, 0).toLongLong();
    TUklad uklad;
    uklad.MaleIkony = k >= 200000;
    const int64_t r = uklad.MaleIkony ? k - 200000 : k - 100000;
    uklad.WyjscieZPrawej = r >= 20000;
    uklad.Szerokosc = uklad.WyjscieZPrawej ? r - 20000 : r - 10000;
    return uklad;
}

// Uklad reverses this for widths from 0 to 9999. A width of 10000 would turn 110000 into 120000,
// which reads as exit at the right with width 0.
int64_t NumerUkladu(bool AMaleIkony, bool AWyjscieZPrawej, int64_t ASzerokosc)
{
    return (AMaleIkony ? 200000 : 100000) + (AWyjscieZPrawej ? 20000 : 10000) + ASzerokosc;
}

QStringList NazwyAkcji(const QString& AUstawienieModulu)
{
    QStringList nazwy = AUstawienieModulu.split(u';');
    // The first part is the layout number; split returns at least one part, even for an empty
    // text.
    nazwy.removeFirst();
    nazwy.removeIf([](const QString& nazwa) { return nazwa.isEmpty() || nazwa == u">"; });
    return nazwy;
}

// Names must not contain ";" or ">]", since these separate the parts when the text is read back.
QString ZapiszModul(const QString& AUstawienieIkon, int64_t ABit, bool AMaleIkony, bool AWyjscieZPrawej,
                    int64_t ASzerokosc, const QStringList& ANazwy)
{
    QList<TSegment> segmenty = Segmenty(AUstawienieIkon);
    segmenty.removeIf([](const TSegment& s) { return s.Bit == u"0"; });
    Migracja(segmenty);
    TSegment nowy{QString::number(ABit), QString::number(NumerUkladu(AMaleIkony, AWyjscieZPrawej, ASzerokosc)) + u';'};
    for (const QString& nazwa : ANazwy)
        nowy.Ustawienie += nazwa + u';';
    nowy.Ustawienie += u'>';
    qsizetype miejsce = -1;
    for (qsizetype i = 0; i < segmenty.size(); ++i)
        if (segmenty.at(i).Bit == nowy.Bit)
            miejsce = i;
    // With fifteen segments present, a module not among them overwrites the last one, at index 14,
    // so the list does not grow further.
    if (miejsce < 0 && segmenty.size() >= 15)
        miejsce = 14;
    if (miejsce < 0)
        segmenty << nowy;
    else
        segmenty[miejsce] = nowy;
    return Zloz(segmenty);
}

int SzerokoscIkony(const QString& ACaption, const QFontMetrics& AMetrics)
{
    // Without a backquote indexOf gives -1, so the text starts at 0 and stays whole.
    QString text = ACaption.mid(ACaption.indexOf(u'`') + 1);
    const qsizetype nawias = text.indexOf(QStringLiteral("  ("));
    if (nawias >= 0)
        text.truncate(nawias);
    const int width = AMetrics.horizontalAdvance(text);
    // The result jumps at the limit: 79 pixels count as 86, but 80 count as 90.
    return width < 80 ? 86 : width + 10;
}

int MaxIkon(int AScreenWidth) { return qMin(AScreenWidth / 30, 50); }

QString SkroconyPodpis(const QString& ACaption, int AWidth, const QFontMetrics& AMetrics)
{
    if (AMetrics.horizontalAdvance(ACaption) + 3 <= AWidth)
        return ACaption;
    QString text = ACaption;
    // The spaced dots measured here are wider than the "..." appended below, which leaves some
    // slack. If nothing fits, the result is "..." alone, even when that exceeds AWidth.
    while (!text.isEmpty() && AMetrics.horizontalAdvance(text + QStringLiteral(". . .")) + 3 > AWidth)
        text.chop(1);
    return text + QStringLiteral("...");
}

} // namespace UstawienieIkon
