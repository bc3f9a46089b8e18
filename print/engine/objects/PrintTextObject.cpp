/*
 * Breaks a string into lines for a given width, then draws them left-aligned, centred,
 * right-aligned or justified; a variant fills the room beside the lines with dots. Measuring runs
 * on fBuforCanvas and drawing on fPrintCanvas, while fTextObject holds the font, the text and the
 * broken text that both stages share. In the broken text LF separates the lines, and a CR inside a
 * line marks the end of a paragraph. SetCanvas has to come first, then AvailableWidth, which
 * breaks the text, then Print, which draws the lines found there.
 */
#include "print/engine/objects/PrintTextObject.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/engine/objects/TextChars.h"
#include "print/engine/settings/PrintParamList.h"

#include <algorithm>

namespace {

using TextChars::Cr;
using TextChars::Lf;

QString WithoutTrailingSpaces(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString WithoutLeadingSpaces(QString text)
{
    while (text.startsWith(u' '))
        text.remove(0, 1);
    return text;
}

// The pattern repeated (whole part of free ÷ its width) + 1 times; a line overfilled by one pattern or
// more gets none.
QString Dots(IBuforCanvas* canvas, const QString& pattern, TPrintLength free)
{
    // A pattern that measures zero would cause a division by zero, so it simply counts as one
    // copy. With free 10 and a pattern 3 wide, 10 ÷ 3 gives 3 and the result is 4 copies, one more
    // than fits, so the dots reach across the whole gap.
    const TPrintLength unit = canvas->TextWidth(pattern);
    const int64_t count = (unit.Raw() <= 0 ? 0 : (free / unit).Trunc()) + 1;
    return count > 0 ? pattern.repeated(qsizetype(count)) : QString();
}

} // namespace

TPrintTextObject::TPrintTextObject(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
    : fTextObject(std::make_unique<TTextObject>())
{
    fTextObject->SetSize(aSize);
    fTextObject->SetBold(aBold);
    fTextObject->SetAlign(aAlign);
    // No LF may stay in the stored text, because PrintedLine splits the broken text at LF. SetText
    // converts its argument in the same way.
    fTextObject->SetText(TextChars::HardLineEnds(aText));
}

TPrintTextObject::TPrintTextObject(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign,
                                   const QString& aFontName)
    : TPrintTextObject(aText, aSize, aBold, aAlign)
{
    fTextObject->SetFontName(aFontName);
}

TPrintTextObject::~TPrintTextObject() = default;

void TPrintTextObject::SetSize(int32_t aSize) { fTextObject->SetSize(aSize); }

void TPrintTextObject::SetText(const QString& aText) { fTextObject->SetText(TextChars::HardLineEnds(aText)); }

void TPrintTextObject::SetUnderLine(bool value)
{
    fTextObject->SetUnderLine(value);
    // Makes the next Height or TheBigestWord break the text again.
    fTextObject->SetSizeOk(false);
}

void TPrintTextObject::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    // Breaking reads fAvailableWidth, so the base class call has to come first.
    BreakTextToLine();
}

void TPrintTextObject::BreakTextToLine()
{
    if (fOnlyOneLine) {
        // With fAllwaysAllText the cut works with a width of 1000 instead of the real one, so a
        // line too wide for the object is kept here and PrintLine shrinks it to fit.
        fTextObject->CutTextToFirstLine(fBuforCanvas, fAllwaysAllText ? Currency(1000) : fAvailableWidth,
                                        TPrintLength());
        fWysokosc = fTextObject->HeightLine();
        return;
    }
    fTextObject->BreakTextToLine(fBuforCanvas, fAvailableWidth, TPrintLength());
    fWysokosc = fTextObject->HeightLine() * Currency(fTextObject->LineCount());
    // A height limit above zero caps the result at whole lines: five lines of 10 in a height of 35
    // give 30. Zero means no limit.
    if (fAvailableHeight > TPrintLength() && fAvailableHeight < fWysokosc)
        fWysokosc = fTextObject->HeightLine() * Currency(PrintedLineCount());
}

int32_t TPrintTextObject::PrintedLineCount() const
{
    const int32_t lines = fTextObject->LineCount();
    if (fAvailableHeight <= TPrintLength() || fTextObject->HeightLine() <= TPrintLength())
        return lines;
    // Rounding down leaves out a line that would fit only in part: a height of 25 with lines of 10
    // gives 2. A height below one line gives 0, and the loop in Print then draws no line.
    return std::min<int32_t>(lines, int32_t((fAvailableHeight / fTextObject->HeightLine()).Trunc()));
}

QString TPrintTextObject::PrintedLine(int32_t i, bool& hard) const
{
    QString line = Global::GetNazwaPola(fTextObject->BreakedText(), i, Lf);
    // The CR is looked for before it is removed: it tells the caller that the paragraph ends here,
    // but it must not be measured or drawn as a character.
    hard = line.contains(Cr);
    return line.remove(Cr);
}

TPrintLength TPrintTextObject::Height()
{
    if (!fTextObject->SizeOk())
        BreakTextToLine();
    return fWysokosc;
}

TPrintLength TPrintTextObject::TheBigestWord()
{
    if (!fTextObject->SizeOk())
        BreakTextToLine();
    return fTextObject->TheBigestWord();
}

// Measures each paragraph as one unbroken line and keeps the widest, so paragraphs of 30, 50 and
// 20 give 50 whatever the available width. The font is set first because the canvas measures with
// the one last set on it.
TPrintLength TPrintTextObject::AbsoluteWidth()
{
    fBuforCanvas->ZmienFont(GetFontName(), GetSize(), GetFontStyle());
    TPrintLength widest;
    const int parts = Global::GetIloscPol(GetText(), Cr);
    for (int i = 1; i <= parts; ++i) {
        TPrintLength width, height, ascent;
        fBuforCanvas->ParamTekstu(Global::GetNazwaPola(GetText(), i, Cr), width, height, ascent);
        widest = std::max(widest, width);
    }
    return widest;
}

void TPrintTextObject::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    // Widths measured on the former canvas need not hold for the new one, so the text has to be
    // broken again.
    fTextObject->SetSizeOk(false);
}

void TPrintTextObject::CopyFrom(TPrintObject* aSource)
{
    // The cast gives null for a null source or another type of object, and the target then stays
    // as it was. Text, size, bold and alignment are not copied here; GetCopy passes them to the
    // constructor.
    auto* source = dynamic_cast<TPrintTextObject*>(aSource);
    if (!source)
        return;
    SetAlignVert(source->GetAlignVert());
    SetColor(source->GetColor());
    SetFontName(source->GetFontName());
    SetItalic(source->GetItalic());
    SetStrikeOut(source->GetStrikeOut());
    SetUnderLine(source->GetUnderLine());
    SetCountSpaceForParagraph(source->GetCountSpaceForParagraph());
    fOnlyOneLine = source->fOnlyOneLine;
    SetAllowOneLetterAtEndLine(source->GetAllowOneLetterAtEndLine());
}

// The caller gets a raw pointer to a new object and has to take ownership of it.
TPrintObject* TPrintTextObject::GetCopy()
{
    auto* copy = new TPrintTextObject(GetText(), GetSize(), GetBold(), GetAlign());
    copy->CopyFrom(this);
    return copy;
}

QString TPrintTextObject::ToString() { return TPrintObject::ToString() + QStringLiteral(", text: ") + GetText(); }

void TPrintTextObject::LineRoom(int32_t i, TPrintLength X, TPrintLength& left, TPrintLength& width) const
{
    left = X;
    width = fAvailableWidth;
    // The indent moves the start and takes the same amount off the width, so the right edge stays
    // put: X 10, width 100 and indent 15 give left 25 and width 85, still ending at 110.
    if (i == 1) {
        width -= fTextObject->SpaceForFirstLine();
        left += fTextObject->SpaceForFirstLine();
    }
}

void TPrintTextObject::PrintLine(const QString& line, TPrintLength X, TPrintLength left, TPrintLength top,
                                 TPrintLength width, bool last)
{
    const TTextObject& t = *fTextObject;
    // Only the buffer canvas gets its font here. The print canvas must already have it, which the
    // callers see to before their loops.
    fBuforCanvas->ZmienFont(t.FontName(), t.Size(), t.GetFontStyle());
    TPrintLength w = fBuforCanvas->TextWidth(line);
    // The zero test protects the division below: an empty line still counts as too wide when the
    // room is negative.
    const bool reduced = w > width && w != TPrintLength();
    if (reduced) {
        // At least one point: a line never vanishes.
        const int32_t size = std::max<int32_t>(int32_t((width * Currency(t.Size()) / w).Trunc()), 1);
        // The size shrinks in proportion and is rounded down: size 12, width 80 and w 100 give
        // 9.6, so 9. The line is then measured again because the alignment needs its width at the
        // new size.
        fPrintCanvas->ZmienSize(size);
        fBuforCanvas->ZmienSize(size);
        w = fBuforCanvas->TextWidth(line);
    }
    switch (t.Align()) {
    case paLeft:
        fPrintCanvas->TextOut(left, top, w, line);
        break;
    case paCenter:
        fPrintCanvas->TextOut(left + (width - w) / Currency(2), top, w,
                              WithoutLeadingSpaces(WithoutTrailingSpaces(line)));
        break;
    case paRight:
        fPrintCanvas->TextOut(X + fAvailableWidth - w, top, w, line);
        break;
    // Passing the full width to the canvas stretches the line. Trailing spaces are dropped so that
    // the last word, not a space, ends at the right edge.
    case paJustify:
        if (last)
            fPrintCanvas->TextOut(left, top, w, line);
        else
            fPrintCanvas->TextOut(left, top, width, WithoutTrailingSpaces(line));
        break;
    }
    // Print sets the print font once for all its lines, so without this step the following lines
    // would come out small too.
    if (reduced) {
        fPrintCanvas->ZmienSize(t.Size());
        fBuforCanvas->ZmienSize(t.Size());
    }
}

void TPrintTextObject::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    const TTextObject& t = *fTextObject;
    const int32_t lines = PrintedLineCount();
    fPrintCanvas->ZmienFont(t.FontName(), t.Size(), t.Color(), t.GetFontStyle());
    TPrintLength top = Y + FAditionalSpaceY;
    for (int32_t i = 1; i <= lines; ++i) {
        bool hard = false;
        const QString line = PrintedLine(i, hard);
        TPrintLength lineWidth;
        TPrintLength left;
        LineRoom(i, X, left, lineWidth);
        // The last line printed counts as the end of a paragraph even where the height limit cuts
        // the text, so it is not stretched.
        PrintLine(line, X, left, top, lineWidth, hard || i == lines);
        top += t.HeightLine();
        // The test comes after the drawing, so the line that crosses the limit is still printed:
        // with lines of 10, a limit of 25 and no additional space, three lines appear. Zero
        // switches the limit off.
        if (t.MaxHeigthLine() != TPrintLength() && top > Y + t.MaxHeigthLine())
            break;
    }
}

void TPrintDotsTextObject::Print(TPrintLength X, TPrintLength Y)
{
    // The text is drawn first; the dots follow in a second pass, in the font the first pass left
    // on the print canvas.
    TPrintTextObject::Print(X, Y);
    const TTextObject& t = *fTextObject;
    const int32_t lines = PrintedLineCount();
    TPrintLength top = Y;
    for (int32_t i = 1; i <= lines; ++i, top += t.HeightLine()) {
        bool hard = false;
        const QString line = PrintedLine(i, hard);
        TPrintLength lineWidth;
        TPrintLength left;
        LineRoom(i, X, left, lineWidth);
        fBuforCanvas->ZmienFont(t.FontName(), t.Size(), t.GetFontStyle());
        const TPrintLength textWidth = fBuforCanvas->TextWidth(line);
        const TPrintLength free = lineWidth - textWidth;
        switch (t.Align()) {
        case paLeft:
            fPrintCanvas->TextOut(left + textWidth, top, free, Dots(fBuforCanvas, QStringLiteral(" ."), free));
            break;
        case paCenter: {
            // Free room of 25 gives halves of 12.5: the right row starts after the exact half and
            // the text, but each row is drawn 12 wide. Trimming makes both rows meet the text with
            // a dot instead of a space.
            const TPrintLength half = free / Currency(2);
            const TPrintLength halfWhole = Currency(half.Trunc());
            fPrintCanvas->TextOut(left, top, halfWhole,
                                  WithoutTrailingSpaces(Dots(fBuforCanvas, QStringLiteral(". "), half)));
            fPrintCanvas->TextOut(left + half + textWidth, top, halfWhole,
                                  WithoutLeadingSpaces(Dots(fBuforCanvas, QStringLiteral(" ."), half)));
            break;
        }
        case paRight:
            fPrintCanvas->TextOut(X, top, free, Dots(fBuforCanvas, QStringLiteral(". "), free));
            break;
        // Justified lines get no dots, not even an unstretched last one.
        case paJustify:
            break;
        }
    }
}
