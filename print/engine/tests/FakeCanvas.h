#pragma once

#include "print/engine/PrintCanvas.h"
#include "platform/rtl/FormatSettings.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace printtest {

inline TPrintLength Mm(double value) { return Currency::FromDouble(value); }

// A measuring canvas with fixed metrics: every character is size × 0.2 mm wide (2 mm at size 10), a line
// is size × 0.5 mm high with an ascent of size × 0.4 mm. It remembers the font and every font change.
class TFixedBuforCanvas : public IBuforCanvas {
public:
    void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                     TPrintLength& aAscentHeight) override
    {
        aSzerokosc = TextWidth(aText);
        aWysokosc = TextHeight(aText);
        // Raw amounts are ten-thousandths, so 4000 per size unit is 0.4 mm: size 10 gives 40000,
        // or 4 mm.
        aAscentHeight = Currency::FromRaw(int64_t(Size) * 4000);
    }
    TPrintLength TextWidth(const QString& aText) override
    {
        // Three characters at size 10 give 3 × 10 × 2000 = 60000, or 6 mm. An empty text has no
        // width.
        return Currency::FromRaw(int64_t(aText.size()) * Size * 2000);
    }
    // The text is ignored: an empty one, or one with line breaks, is still one line high.
    TPrintLength TextHeight(const QString&) override { return Currency::FromRaw(int64_t(Size) * 5000); }
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override
    {
        FontName = aNazwa;
        Size = aSize;
        Style = aStyle;
        // Counts every call, even one that sets the same font again; ZmienSize is not counted.
        ++FontChanges;
    }
    void ZmienSize(int32_t aSize) override { Size = aSize; }
    TPrintLength PodajParametr(TCanvasParametr aParametr) override
    {
        // The first two values must agree with TextWidth and TextHeight, or table cells would be
        // measured differently from their text. At size 10 they are 2 mm and 5 mm, and the third
        // is 2.5 mm. The rounded-frame values do not follow the font, and other parameters give
        // zero.
        switch (aParametr) {
        case cpSredniaSzerokoscZnaku: return Currency::FromRaw(int64_t(Size) * 2000);
        case cpWysokoscZnakuTab: return Currency::FromRaw(int64_t(Size) * 5000);
        case cpPrzesuniecieTabWysokosc: return Currency::FromRaw(int64_t(Size) * 2500);
        case cpWysokoscRoundRect: return Currency(5);
        case cpSzerokoscRoundRect: return Currency(6);
        default: return TPrintLength();
        }
    }
    // No rounding to a device grid, so expected positions can be computed exactly.
    TPrintLength ToZiarno(TPrintLength aValue) override { return aValue; }
    void PoczatekBloku() override {}
    void KoniecBloku() override {}
    void SetParams(TPrintParamList*) override {}

    QString FontName;
    // Lets text be measured before any font is set.
    int32_t Size = 10;
    TFontStyles Style = 0;
    int FontChanges = 0;
};

// An output canvas that writes down what it is asked to draw, one line per call.
class TRecordingPrintCanvas : public IPrintCanvas {
public:
    struct TText {
        TPrintLength X, Y, Width;
        QString Text;
        int32_t Size;
    };

    // Only the size is kept, for the texts that follow; the font name and style leave no trace in
    // Calls.
    void ZmienFont(const QString&, int32_t aSize, int32_t, TFontStyles) override { Size = aSize; }
    void ZmienSize(int32_t aSize) override { Size = aSize; }
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override
    {
        // Stores the size in force now, so a later font change does not alter texts already
        // recorded.
        Texts.push_back({X, Y, aSzerokosc, aText, Size});
    }
    void WYSWIGOn(bool) override {}
    void SetPenColor(int32_t) override {}
    void SetPenWidth(TPrintLength aWidth) override
    {
        // Kept as well as logged, because PenWidth has to give back the last width set.
        Pen = aWidth;
        Calls << QStringLiteral("pen %1").arg(aWidth.ToDecimalText());
    }
    void SetPenStyle(Qt::PenStyle aStyle) override { Calls << QStringLiteral("penstyle %1").arg(int(aStyle)); }
    void Rectangle(TPrintLength l, TPrintLength t, TPrintLength r, TPrintLength b) override { Record("rect", l, t, r, b); }
    void RectangleBackRound(TPrintLength l, TPrintLength t, TPrintLength r, TPrintLength b) override
    {
        Record("fill", l, t, r, b);
    }
    void Line(TPrintLength l, TPrintLength t, TPrintLength r, TPrintLength b) override { Record("line", l, t, r, b); }
    TPrintLength PenWidth() override { return Pen; }
    // Six hexadecimal digits padded with zeros: 255 is logged as "brush 0000ff".
    void SetBrushColor(int32_t aColor) override { Calls << QStringLiteral("brush %1").arg(aColor, 6, 16, QChar(u'0')); }
    void SetBrushStyle(Qt::BrushStyle aStyle) override { Calls << QStringLiteral("brushstyle %1").arg(int(aStyle)); }
    TPrintLength PrzesuniecieTabeli(TPrintLength a) override { return a / Currency(2); }
    TPrintLength AscentHeight() override { return TPrintLength(); }
    void PoczatekBloku(TPrintLength) override {}
    void KoniecBloku() override {}
    void BeginDoc() override {}
    // Page and document calls are not logged, so neither list shows where a page ends.
    void NewPage() override {}
    void EndPage() override {}
    void EndDoc() override {}
    void SetParams(TPrintParamList*) override {}
    void DrawBitmap(const QImage&, TPrintLength l, TPrintLength t, TPrintLength w, TPrintLength h) override
    {
        // Logs the place and size but not the image. The last two numbers are width and height,
        // unlike "rect" and "line", which log right and bottom.
        Record("bitmap", l, t, w, h);
    }
    void RoundRect(TPrintLength l, TPrintLength t, TPrintLength w, TPrintLength h) override
    {
        Record("roundrect", l, t, w, h);
    }
    void VerticalSpace(TPrintLength aHeight) override { Calls << QStringLiteral("space %1").arg(aHeight.ToDecimalText()); }
    void AddPrintEdit(IPrintEdit*) override {}
    // Angled text is dropped: it appears in neither Texts nor Calls.
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    QStringList TextList() const
    {
        QStringList texts;
        for (const TText& t : Texts)
            texts << t.Text;
        return texts;
    }

    // Kept apart from Calls, so the order between a text and a drawn line cannot be read back.
    std::vector<TText> Texts;
    QStringList Calls;
    TPrintLength Pen = Currency(1);
    int32_t Size = 0;

private:
    void Record(const char* what, TPrintLength a, TPrintLength b, TPrintLength c, TPrintLength d)
    {
        Calls << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(QLatin1String(what), a.ToDecimalText(), b.ToDecimalText(), c.ToDecimalText(),
                          d.ToDecimalText());
    }
};

// The number formats of a test: Polish (decimal comma, no-break space between thousands) or "." with ",".
struct TLocaleCase {
    const char* name;
    QChar decimal;
    QChar thousands;
};

inline const TLocaleCase PolishLocale{"Polish", u',', QChar(0x00A0)};
inline const TLocaleCase DotLocale{"Dot", u'.', u','};

inline void PinLocale(const TLocaleCase& locale)
{
    // Writes to the shared settings and does not restore them: the separators stay until something
    // sets them again, so a test that depends on them should pin its own.
    FormatSettings().DecimalSeparator = locale.decimal;
    FormatSettings().ThousandSeparator = locale.thousands;
}

} // namespace printtest
