/*
 * Breaks one text into lines that fit a given width, measuring with the font set on a canvas.
 * BreakTextToLine handles zero width, empty text and text that fits on one line by itself, and
 * leaves the rest to TLineBreaker. The breaker eats its own copy of the text from the front,
 * appends to the broken text and tracks the width left on the current line. Line count and
 * last-line sizes end up in the text object. Setters that change the measured size clear fSizeOk,
 * which a completed break or cut sets again.
 */
#include "print/engine/objects/TextObject.h"

#include "foundation/toolbox/GlobalText.h"
#include "print/engine/objects/TextChars.h"

#include <QStringList>

#include <algorithm>

namespace {

using TextChars::Cr;
using TextChars::Lf;
using TextChars::Space;
using TextChars::Tab;

// A word wider than the space left by less than this still fits (0.01 mm).
const TPrintLength FitTolerance = Currency::FromRaw(100);

void StripTrailingSpaces(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == Space)
        --end;
    text.truncate(end);
}

void StripLeadingSpaces(QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == Space)
        ++start;
    text.remove(0, start);
}

} // namespace

namespace Hyphenation {

bool IsVowel(QChar c) { return QStringView(u"AĄEĘIOÓUYaąeęioóuy").contains(c); }

bool IsBreakVowel(QChar c) { return IsVowel(c) && c != u'I' && c != u'i'; }

bool IsDigraph(const QString& twoChars)
{
    static const QString digraphs[] = {QStringLiteral("ch"), QStringLiteral("cz"), QStringLiteral("rz"),
                                       QStringLiteral("sz"), QStringLiteral("dź"), QStringLiteral("dż")};
    return std::any_of(std::begin(digraphs), std::end(digraphs),
                       [&](const QString& d) { return Global::SameTextAnsi(d, twoChars); });
}

bool BreakAllowed(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.size() < 2)
        return false;
    // Keeps a short ending such as "ut" off a line of its own. "ma" and "ma" may part, while "kot"
    // and "ek" may not, because the left part has to end in a break vowel.
    if (right.size() == 2 && IsVowel(right.at(0)))
        return false;
    return std::any_of(left.begin(), left.end(), IsVowel) && std::any_of(right.begin(), right.end(), IsVowel)
        && IsBreakVowel(left.back());
}

} // namespace Hyphenation

// One run of the line breaking of a text object.
class TLineBreaker {
public:
    // The text is copied into rest, so consuming it leaves fText whole for a later break at
    // another width.
    TLineBreaker(TTextObject& text, IBuforCanvas* canvas, TPrintLength width)
        : t(text), c(canvas), W(width), rest(text.fText)
    {
    }

    void Run(TPrintLength firstLine)
    {
        QString& out = t.fBreakedText;
        out.clear();
        left = W - firstLine;
        spaceWidth = Measure(QString(Space));
        while (!rest.isEmpty()) {
            Indents();
            if (rest.isEmpty())
                break;
            const QString word = rest.left(WordLength());
            TPrintLength w = Measure(word);
            // Counting the word as exactly the space left keeps left from going below zero: 50.005
            // into 50 leaves 0.
            if (w > left && w - left < FitTolerance)
                w = left;
            if (w <= left) {
                Fits(word, w);
                continue;
            }
            // Only a word narrower than a full line can be moved whole. A wider one would not fit
            // on the next line either, so it is split despite the setting.
            if (t.fNieDzielNaSylaby && w < W) {
                MoveToNewLine();
                continue;
            }
            const QString part = Hyphenate(word, left);
            if (!part.isEmpty()) {
                out += part + u'-';
                NewLine();
                rest.remove(0, part.size());
                continue;
            }
            // The word cannot be split here, but it fits a full line, whole or in part. On an
            // untouched line the call above would already have found that part, so the word is not
            // moved again and again.
            if (!Hyphenate(word, W).isEmpty()) {
                MoveToNewLine();
                continue;
            }
            // Last resort for a word with no usable split: cut it between characters, without a
            // hyphen.
            if (Measure(rest.left(1)) <= W) {
                const QString piece = CharacterBreak(word, left);
                out += piece;
                rest.remove(0, piece.size());
                if (!rest.isEmpty())
                    NewLine();
                continue;
            }
            // Not even one character fits a full line, so the remaining text is dropped; keeping
            // it would make the loop endless.
            rest.clear();
        }
        t.fLastLineWidth = W - left;
    }

    // The indent, computed once per text object on the first TAB; leaves the canvas at the plain style.
    static void EnsureIndent(TTextObject& t, IBuforCanvas* c)
    {
        if (!t.fAkapit.isEmpty())
            return;
        c->ZmienFont(t.fFontName, t.fSize, 0);
        const TPrintLength space = c->TextWidth(QString(Space));
        // Converts the wanted indent into whole spaces, rounding down: 5 characters of average
        // width 2 with a space of 1.5 give 6. A space of zero width gives no indent and avoids the
        // division.
        const int64_t n = space.Raw() == 0
            ? 0
            : ((c->PodajParametr(cpSredniaSzerokoscZnaku) * Currency(t.fCountSpaceForParagraph)) / space).Trunc();
        t.fAkapit = Global::Txt(QString(), int32_t(n), u'L', Space);
        t.fSzerokoscAkapitu = c->TextWidth(t.fAkapit);
    }

private:
    TPrintLength Measure(const QString& text) const { return c->TextWidth(text); }

    qsizetype WordLength() const
    {
        // Returns 0 when a space or CR comes first; the empty word then passes to Fits, which
        // consumes those characters. LF does not end a word, so line ends must arrive as CR.
        qsizetype n = 0;
        while (n < rest.size() && rest.at(n) != Space && rest.at(n) != Tab && rest.at(n) != Cr)
            ++n;
        return n;
    }

    void NewLine()
    {
        t.fBreakedText += Lf;
        ++t.fLineCount;
        left = W;
    }

    void Indents()
    {
        while (rest.startsWith(Tab)) {
            rest.remove(0, 1);
            EnsureIndent(t, c);
            // EnsureIndent may have changed the font style, so the space is measured again.
            spaceWidth = Measure(QString(Space));
            if (t.fSzerokoscAkapitu < left) {
                t.fBreakedText += t.fAkapit;
                left -= t.fSzerokoscAkapitu;
            } else {
                t.fBreakedText += Lf + t.fAkapit;
                // An indent with nothing after it is not counted as a line.
                if (!rest.isEmpty())
                    ++t.fLineCount;
                left = W - t.fSzerokoscAkapitu;
            }
        }
    }

    void Fits(const QString& word, TPrintLength w)
    {
        QString& out = t.fBreakedText;
        out += word;
        left -= w;
        rest.remove(0, word.size());
        while (rest.startsWith(Cr)) {
            rest.remove(0, 1);
            StripTrailingSpaces(out);
            out += QStringLiteral("\r\n");
            // A CR at the very end sets the flag instead of counting another line.
            if (rest.isEmpty())
                t.fEnterOnEndIsSetting = true;
            else
                ++t.fLineCount;
            left = W;
        }
        while (rest.startsWith(Space)) {
            // Spaces that no longer fit are dropped on both sides of the break, so neither line
            // carries them. Trailing spaces of the whole text do not open a new line.
            if (left > spaceWidth) {
                out += Space;
                left -= spaceWidth;
                rest.remove(0, 1);
                continue;
            }
            StripLeadingSpaces(rest);
            StripTrailingSpaces(out);
            if (!rest.isEmpty())
                NewLine();
            break;
        }
    }

    // The word goes to a new line whole, taking a one-letter word before it along.
    void MoveToNewLine()
    {
        QString& out = t.fBreakedText;
        if (!t.fAllowOneLetterAtEndLine) {
            QString trimmed = out;
            StripTrailingSpaces(trimmed);
            // With "Ala i " written and "kot" next, "i " goes back in front of "kot" and "Ala"
            // stays. The space required before the letter means one that already starts a line is
            // not moved again.
            if (trimmed.size() > 2 && trimmed.at(trimmed.size() - 2) == Space) {
                rest.prepend(QString(trimmed.back()) + Space);
                trimmed.chop(1);
                out = trimmed;
            }
        }
        StripTrailingSpaces(out);
        NewLine();
        Indents();
    }

    // The longest left part of the word that may be split off and fits with its hyphen; empty when none.
    QString Hyphenate(const QString& word, TPrintLength width) const
    {
        // A word that fits comes back whole, which Run reads as fitting a full line. With the
        // space left on the line this cannot happen, since Run has already dealt with words that
        // fit there.
        if (width > Measure(word))
            return word;
        QString l = word.left(2);
        QString r = word.mid(2);
        QString answer;
        while (Measure(l + u'-') < width && !r.isEmpty()) {
            if (Hyphenation::BreakAllowed(l, r))
                answer = l;
            // A digraph moves across as one unit, so no split is tried inside it. Later splits
            // replace earlier ones: "czekolada" offers "cze", "czeko", "czekola", and the longest
            // that fits with its hyphen wins.
            const qsizetype unit = r.size() >= 2 && Hyphenation::IsDigraph(r.left(2)) ? 2 : 1;
            l += r.left(unit);
            r.remove(0, unit);
        }
        return answer;
    }

    QString CharacterBreak(const QString& word, TPrintLength width) const
    {
        // Starting at one character guarantees progress even when the space left is too narrow for
        // it.
        qsizetype n = 1;
        while (n < word.size() && Measure(word.left(n + 1)) < width)
            ++n;
        return word.left(std::max<qsizetype>(n, 1));
    }

    TTextObject& t;
    IBuforCanvas* c;
    const TPrintLength W;
    QString rest;
    TPrintLength left;
    TPrintLength spaceWidth;
};

void TTextObject::SetText(const QString& value)
{
    fText = value;
    // The old broken text stays in place until the next break or cut; the cleared flag marks it as
    // out of date.
    fSizeOk = false;
}

void TTextObject::SetSize(int32_t value)
{
    fSize = value;
    fSizeOk = false;
}

void TTextObject::SetBold(bool value)
{
    fBold = value;
    fSizeOk = false;
}

void TTextObject::SetItalic(bool value)
{
    fItalic = value;
    fSizeOk = false;
}

void TTextObject::SetFontName(const QString& value)
{
    fFontName = value;
    fSizeOk = false;
}

void TTextObject::SetCountSpaceForParagraph(int32_t value)
{
    fCountSpaceForParagraph = value;
    // EnsureIndent keeps an indent that is not empty, so it has to be emptied for the new count to
    // take effect.
    fAkapit.clear();
    fSzerokoscAkapitu = TPrintLength();
    fSizeOk = false;
}

TFontStyles TTextObject::GetFontStyle() const
{
    return TFontStyles((fBold ? fsBold : 0) | (fItalic ? fsItalic : 0) | (fUnderLine ? fsUnderline : 0)
                       | (fStrikeOut ? fsStrikeOut : 0));
}

void TTextObject::BreakTextToLine(IBuforCanvas* aCanvas, TPrintLength aWidth, TPrintLength aFirstLine)
{
    fCanvas = aCanvas;
    fEnterOnEndIsSetting = false;
    fSpaceForFirstLine = aFirstLine;
    // Zero width means no line breaking: tabs become indents, and line count, heights and fSizeOk
    // are left as they were.
    if (aWidth == TPrintLength()) {
        if (fText.contains(Tab))
            TLineBreaker::EnsureIndent(*this, aCanvas);
        fBreakedText = QString(fText).replace(Tab, fAkapit);
        return;
    }
    if (fText.isEmpty()) {
        fLineCount = 0;
        fBreakedText.clear();
        return;
    }
    aCanvas->ZmienFont(fFontName, fSize, GetFontStyle());
    TPrintLength textWidth;
    aCanvas->ParamTekstu(fText, textWidth, fHeightLine, fAscentHeight);
    // The height was measured afresh just above, so repeated breaks do not subtract the reduction
    // twice.
    fHeightLine -= fDecLineHeight;
    fLineCount = 1;
    // Quick way for a single line: text 70 wide fits a width of 100 with 30 taken, and the last
    // line is then 100 wide.
    if (!fText.contains(Tab) && !fText.contains(Cr) && textWidth <= aWidth - aFirstLine) {
        fBreakedText = fText;
        fLastLineWidth = aFirstLine + textWidth;
    } else {
        TLineBreaker(*this, aCanvas, aWidth).Run(aFirstLine);
    }
    fLastLineHeight = fHeightLine;
    fLastLineAscentHeight = fAscentHeight;
    // Reset first, so a long word from an earlier text does not linger.
    fTheBigestWord = TPrintLength();
    for (const QString& word : fText.trimmed().split(Space))
        fTheBigestWord = std::max(fTheBigestWord, aCanvas->TextWidth(word));
    fSizeOk = true;
}

void TTextObject::CutTextToFirstLine(IBuforCanvas* aCanvas, TPrintLength aWidth, TPrintLength aFirstLine)
{
    fSpaceForFirstLine = aFirstLine;
    if (aWidth == TPrintLength()) {
        BreakTextToLine(aCanvas, aWidth, aFirstLine);
        return;
    }
    fCanvas = aCanvas;
    const qsizetype cr = fText.indexOf(Cr);
    QString line = cr < 0 ? fText : fText.left(cr + 1);
    aCanvas->ZmienFont(fFontName, fSize, GetFontStyle());
    TPrintLength lineWidth;
    aCanvas->ParamTekstu(line, lineWidth, fHeightLine, fAscentHeight);
    fLineCount = 1;
    // Ends with an empty line when not even one character fits.
    while (!line.isEmpty() && lineWidth > aWidth) {
        line.chop(1);
        lineWidth = aCanvas->TextWidth(line);
    }
    fBreakedText = line;
    fSizeOk = true;
}
