/*
 * Collects an RTF document in memory and writes it out in one go. Texts and pictures go straight
 * to FTresc as frames, while lines and rectangles wait in FKsztalty until the page ends, when
 * KoniecStrony puts them after the frames. Fonts and colours are entered in their tables as texts
 * use them, which is why Zapisz composes the header last although it stands first in the file.
 */
#include "platform/writers/RtfWriter.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QBuffer>

#include <cmath>

namespace {

// A twip is 1/1440 inch, so 5 mm are 283.46 twips, written as 283.
constexpr double TwipsNaMM = 1440.0 / 25.4;
constexpr int A4SzerTw = 11906;
constexpr int A4WysTw = 16838;
// A plain paragraph one point high.
const QByteArray PustyAkapit = QByteArrayLiteral("\\pard\\plain\\sl-20\\slmult0\\fs2");

QByteArray Tw(double mm) { return QByteArray::number(std::lround(mm * TwipsNaMM)); }

// Text as RTF writes it: ASCII as it stands with its control characters escaped, letters of the document's
// code page (1250) as \'hh, anything else as \uN with "?" for readers without Unicode.
QByteArray RtfTekst(const QString& tekst)
{
    QByteArray wynik;
    for (const QChar c : tekst) {
        const char16_t u = c.unicode();
        unsigned char bajt = 0;
        if (u == u'\\' || u == u'{' || u == u'}')
            wynik += '\\' + QByteArray(1, char(u));
        else if (u >= 32 && u < 128)
            wynik += char(u);
        else if (CodePage::ByteOf(u, CodePage::Ansi, bajt) && bajt >= 0x80)
            wynik += "\\'" + QByteArray::number(bajt, 16).rightJustified(2, '0');
        else
            wynik += "\\u" + QByteArray::number(int16_t(u)) + '?';
    }
    return wynik;
}

} // namespace

TRtfWriter::TRtfWriter(double marginesLewyMM, double marginesGornyMM, double marginesPrawyMM,
                       double marginesDolnyMM, bool pozioma)
    : FMarginesLewy(marginesLewyMM), FMarginesGorny(marginesGornyMM), FMarginesPrawy(marginesPrawyMM),
      FMarginesDolny(marginesDolnyMM), FPozioma(pozioma)
{
}

TRtfWriter::TRtfWriter(double marginesLewyMM, double marginesGornyMM, bool pozioma)
    : TRtfWriter(marginesLewyMM, marginesGornyMM, marginesLewyMM, marginesGornyMM, pozioma)
{
}

int TRtfWriter::IndeksFontu(const QString& nazwa)
{
    // The position in the list is the number used in \f, so entries must never be reordered or
    // removed once a text refers to them.
    int i = int(FFonty.indexOf(nazwa));
    if (i < 0) {
        FFonty.append(nazwa);
        i = int(FFonty.size()) - 1;
    }
    return i;
}

int TRtfWriter::IndeksKoloru(const QColor& kolor)
{
    int i = int(FKolory.indexOf(kolor));
    if (i < 0) {
        FKolory.append(kolor);
        i = int(FKolory.size()) - 1;
    }
    // Shifted by one because entry 0 of the colour table is the empty default one; the first
    // colour used is \cf1.
    return i + 1;
}

void TRtfWriter::Tekst(double xMM, double yMM, const QString& tekst)
{
    // \fs counts half points, so size 10 is written as 20.
    QByteArray f = "\\f" + QByteArray::number(IndeksFontu(FFont.Nazwa)) + "\\fs" + QByteArray::number(FFont.Rozmiar * 2)
                   + "\\cf" + QByteArray::number(IndeksKoloru(FFont.Kolor));
    if (FFont.Pogrubiona)
        f += "\\b";
    if (FFont.Pochylona)
        f += "\\i";
    if (FFont.Podkreslona)
        f += "\\ul";
    // The space after the formatting ends the last control word; without it a text starting with a
    // digit would run into the colour number.
    FTresc += "{\\pard\\pvmrg\\phmrg\\posx" + Tw(xMM) + "\\posy" + Tw(yMM) + "\\absw0\\nowrap{" + f + ' ' + RtfTekst(tekst)
              + "}\\par}\n";
}

QByteArray TRtfWriter::Ksztalt(int typ, double x1MM, double y1MM, double x2MM, double y2MM, bool odwroconaLinia)
{
    // The corners are sorted, so they may come in any order, but the direction of a line is lost
    // and must come in odwroconaLinia.
    QByteArray s = "{\\shp{\\*\\shpinst\\shpleft" + Tw(std::min(x1MM, x2MM)) + "\\shptop" + Tw(std::min(y1MM, y2MM))
                   + "\\shpright" + Tw(std::max(x1MM, x2MM)) + "\\shpbottom" + Tw(std::max(y1MM, y2MM))
                   + "\\shpbxmargin\\shpbymargin\\shpwr3\\shpfblwtxt0"
                     "{\\sp{\\sn shapeType}{\\sv "
                   + QByteArray::number(typ) + "}}";
    if (odwroconaLinia)
        s += "{\\sp{\\sn fFlipV}{\\sv 1}}";
    // Without this a rectangle would be filled and cover what lies under it.
    if (typ == 1)
        s += "{\\sp{\\sn fFilled}{\\sv 0}}";
    return s + "}}\n";
}

void TRtfWriter::Linia(double x1MM, double y1MM, double x2MM, double y2MM)
{
    // A line shape runs from the top left to the bottom right of its box. One from (0, 10) to (10,
    // 0) gives 10 * -10 < 0 and is flipped; the sign is the same from either end, and level or
    // upright lines give 0.
    const bool odwrocona = (x2MM - x1MM) * (y2MM - y1MM) < 0;
    FKsztalty += Ksztalt(20, x1MM, y1MM, x2MM, y2MM, odwrocona);
}

void TRtfWriter::Prostokat(double x1MM, double y1MM, double x2MM, double y2MM) { FKsztalty += Ksztalt(1, x1MM, y1MM, x2MM, y2MM, false); }

void TRtfWriter::Obraz(const QImage& obraz, double xMM, double yMM, double szerMM, double wysMM)
{
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "PNG");
    // \picw and \pich are pixels, the goal sizes are twips. The line break ends \pichgoal, whose
    // number would otherwise swallow the first hex digits of the picture.
    FTresc += "{\\pard\\pvmrg\\phmrg\\posx" + Tw(xMM) + "\\posy" + Tw(yMM) + "{\\pict\\pngblip\\picw"
              + QByteArray::number(obraz.width()) + "\\pich" + QByteArray::number(obraz.height()) + "\\picwgoal" + Tw(szerMM)
              + "\\pichgoal" + Tw(wysMM) + '\n' + png.toHex() + "}\\par}\n";
}

void TRtfWriter::NowaStrona()
{
    // The shapes must be written before the page break to stay on their page, and cleared after it
    // so that the next page does not repeat them.
    FTresc += KoniecStrony() + "{" + PustyAkapit + "\\page\\par}\n";
    FKsztalty.clear();
}

// The page's shapes float in one paragraph of a point's height after its frames: a paragraph of its own
// for each would push the text flow, and with it the anchored frames, onto pages of their own. A reader
// anchors frames at the next plain paragraph, so this one also keeps the page's frames on its page.
QByteArray TRtfWriter::KoniecStrony() const { return "{" + PustyAkapit + ' ' + FKsztalty + "\\par}\n"; }

void TRtfWriter::Zapisz(const QString& plik, TWholeFile::TAccess dostep, TWholeFile::TMode tryb) const
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0\n{\\fonttbl";
    // \deff0 refers to font 0, so a document without texts still gets one entry.
    const QList<QString> fonty = FFonty.isEmpty() ? QList<QString>{QStringLiteral("Times New Roman")} : FFonty;
    for (int i = 0; i < fonty.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + RtfTekst(fonty[i]) + ";}";
    rtf += "}\n{\\colortbl;";
    for (const QColor& k : FKolory)
        rtf += "\\red" + QByteArray::number(k.red()) + "\\green" + QByteArray::number(k.green()) + "\\blue"
               + QByteArray::number(k.blue()) + ';';
    rtf += "}\n";
    const int szer = FPozioma ? A4WysTw : A4SzerTw;
    const int wys = FPozioma ? A4SzerTw : A4WysTw;
    // The current page is closed in the output only, leaving the members as they are, so more can
    // be added and the document saved again.
    rtf += "\\paperw" + QByteArray::number(szer) + "\\paperh" + QByteArray::number(wys) + "\\margl" + Tw(FMarginesLewy)
           + "\\margr" + Tw(FMarginesPrawy) + "\\margt" + Tw(FMarginesGorny) + "\\margb" + Tw(FMarginesDolny)
           + (FPozioma ? "\\landscape" : "") + "\n" + FTresc + KoniecStrony() + "}\n";
    TWholeFile f(plik, dostep, tryb);
    f.Write(rtf);
    f.Commit();
}
