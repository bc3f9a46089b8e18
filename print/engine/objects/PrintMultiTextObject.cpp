/*
 * Turns a small markup into text pieces of one style, breaks them into lines that neighbouring
 * pieces can share, and draws them on common baselines. SetTextHtml fills the list of pieces,
 * Layout breaks them and sums the height, and Print walks the finished lines. Layout runs from
 * AvailableWidth or Height when the list is marked out of date, and it leaves its results in the
 * pieces, where Print reads them. The canvases therefore have to be set first, then the width, and
 * printing comes last.
 */
#include "print/engine/objects/PrintMultiTextObject.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/engine/DecimalInteger.h"
#include "print/engine/objects/TextChars.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintParamPredef.h"

#include <algorithm>

namespace {

enum class TMarkupTag { BoldOn, BoldOff, ItalicOn, ItalicOff, Z1, Z2, Z3, Z4, Z5, Size, Left, Center, Right,
                        Justify, StrikeOn, StrikeOff };

struct TMarkupEntry {
    const char16_t* text;
    TMarkupTag tag;
};

// Tried in this order.
const TMarkupEntry MarkupTags[] = {
    {u"<B>", TMarkupTag::BoldOn},     {u"</B>", TMarkupTag::BoldOff},       {u"<I>", TMarkupTag::ItalicOn},
    {u"</I>", TMarkupTag::ItalicOff}, {u"<Z1>", TMarkupTag::Z1},            {u"<Z2>", TMarkupTag::Z2},
    {u"<Z3>", TMarkupTag::Z3},        {u"<Z4>", TMarkupTag::Z4},            {u"<Z5>", TMarkupTag::Z5},
    {u"<S", TMarkupTag::Size},        {u"<LEFT>", TMarkupTag::Left},        {u"<CENTER>", TMarkupTag::Center},
    {u"<RIGHT>", TMarkupTag::Right},  {u"<JUSTIFY>", TMarkupTag::Justify},  {u"<OUTSTRIKE>", TMarkupTag::StrikeOn},
    {u"</OUTSTRIKE>", TMarkupTag::StrikeOff},
};

// A value outside the four cases gives an empty string, so GetHtmlText then adds no tag.
QString AlignTag(TPrintAlign align)
{
    switch (align) {
    case paLeft: return QStringLiteral("<LEFT>");
    case paCenter: return QStringLiteral("<CENTER>");
    case paRight: return QStringLiteral("<RIGHT>");
    case paJustify: return QStringLiteral("<JUSTIFY>");
    }
    return QString();
}

// The style in force at one point of the text. It is filled by position in both the reader and the
// writer, so the order of the fields matters.
struct TMarkupState {
    bool bold;
    bool italic;
    bool strike;
    int32_t size;
    TPrintAlign align;
};

// Line i of a piece's broken text without its CR; hard tells whether it had one.
QString Segment(const TTextObject* piece, int32_t i, bool& hard)
{
    QString line = Global::GetNazwaPola(piece->BreakedText(), i, TextChars::Lf);
    // Has to be asked before the CR is removed in the return statement.
    hard = line.contains(TextChars::Cr);
    return line.remove(TextChars::Cr);
}

} // namespace

void TTextObjectList::AddText(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign)
{
    auto* piece = new TTextObject;
    piece->SetText(aText);
    piece->SetSize(aSize);
    piece->SetBold(aBold);
    piece->SetAlign(aAlign);
    Add(piece);
    // A new piece can continue the last line of the piece before it and change that line's height,
    // so the whole list needs a new layout.
    fSizeok = false;
}

TTextObject* TTextObjectList::LastText() const { return Count() == 0 ? nullptr : Piece(Count() - 1); }

// The list flag alone is not enough: pieces are handed out through LastText() and Piece() and
// carry flags of their own. An empty list is up to date as soon as its own flag is set.
bool TTextObjectList::SizeOk() const
{
    if (!fSizeok)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!Piece(i)->SizeOk())
            return false;
    return true;
}

void TTextObjectList::SetSizeOk(bool value)
{
    // False is stored in the list alone, which is enough because SizeOk() tests that flag first.
    // True must also reach the pieces, or SizeOk() would still fail on one of them.
    fSizeok = value;
    if (!value)
        return;
    for (int i = 0; i < Count(); ++i)
        Piece(i)->SetSizeOk(true);
}

TPrintMultiTextObject::TPrintMultiTextObject(TPrintAlign aAlign, int32_t aSize)
    : TPrintMultiTextObject(aAlign, aSize, QString())
{
}

// An empty font name stands for Times New Roman; the public constructor relies on this by passing
// an empty one.
TPrintMultiTextObject::TPrintMultiTextObject(TPrintAlign aAlign, int32_t aSize, const QString& aFontName)
    : fAlign(aAlign), fLista(std::make_unique<TTextObjectList>()), fActSize(aSize),
      fFontName(aFontName.isEmpty() ? QStringLiteral("Times New Roman") : aFontName)
{
}

TPrintMultiTextObject::~TPrintMultiTextObject() = default;

TPrintMultiTextObject* TPrintMultiTextObject::CreateHtml(const QString& aText, int32_t aSize, TPrintAlign aAlign)
{
    return CreateHtmlWithFont(aText, aSize, aAlign, QString());
}

TPrintMultiTextObject* TPrintMultiTextObject::CreateHtmlWithFont(const QString& aText, int32_t aSize,
                                                                 TPrintAlign aAlign, const QString& aFontName)
{
    // The 12 never reaches the text: the next line replaces it, and this must happen before
    // SetTextHtml, which takes fActSize as its starting size. The caller receives a new object.
    auto* object = new TPrintMultiTextObject(aAlign, 12, aFontName);
    object->fActSize = aSize;
    object->SetTextHtml(aText);
    return object;
}

void TPrintMultiTextObject::AddText(const QString& aText, int32_t aSize, bool aBold)
{
    // The piece starts with the object's own alignment; SetTextHtml replaces it afterwards with
    // the one its tags ask for.
    fLista->AddText(TextChars::HardLineEnds(aText), aSize, aBold, fAlign);
    TTextObject* piece = fLista->LastText();
    piece->SetAllowOneLetterAtEndLine(fAllowOneLetterAtEndLine);
    piece->SetNieDzielNaSylaby(fNieDzielNaSylaby);
    // Copies the name valid at this moment. A later SetFontName does not reach existing pieces,
    // unlike the other three settings here, whose setters go through the list.
    piece->SetFontName(fFontName);
    piece->SetDecLineHeight(fDecLineHeight);
}

// Eats the text from the front. A pass takes either the plain text up to the next "<" or one tag,
// and removes at least one character, so the loop ends. Tags switch a style rather than nest:
// "a<B>b" gives a plain piece "a" and a bold piece "b", and one closing tag ends the style however
// often it was opened.
void TPrintMultiTextObject::SetTextHtml(const QString& aText)
{
    fLista->Clear();
    // Needed for an empty text: no piece is added then to reset the flag, and Height() would keep
    // returning the height of the previous text.
    fLista->SetSizeOk(false);
    TMarkupState state{fActBold, false, false, fActSize, fAlign};
    const auto addToken = [&](const QString& token) {
        AddText(token, state.size, state.bold);
        TTextObject* piece = fLista->LastText();
        piece->SetAlign(state.align);
        piece->SetItalic(state.italic);
        piece->SetStrikeOut(state.strike);
    };
    QString rest = aText;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(u'<');
        // Covers both a "<" further on and none at all (-1); in the second case the whole rest is
        // one piece.
        if (open != 0) {
            const QString token = open < 0 ? rest : rest.left(open);
            rest.remove(0, token.size());
            addToken(token);
            continue;
        }
        const TMarkupEntry* found = nullptr;
        for (const TMarkupEntry& entry : MarkupTags)
            if (rest.startsWith(QString::fromUtf16(entry.text), Qt::CaseInsensitive)) {
                found = &entry;
                break;
            }
        // A "<" that starts no known tag is ordinary text and becomes a piece by itself: "a<b"
        // gives "a", "<" and "b".
        if (!found) {
            rest.remove(0, 1);
            addToken(QStringLiteral("<"));
            continue;
        }
        // The table holds just the start of this tag, so its end is searched for here. For "<S10>"
        // the bracket is at 4, mid(2, 2) is "10", and five characters are removed.
        if (found->tag == TMarkupTag::Size) {
            const qsizetype close = rest.indexOf(u'>');
            // Without a closing bracket the tag cannot be read, so the rest of the text, "<S"
            // included, is printed as it stands.
            if (close < 0) {
                addToken(rest);
                rest.clear();
                continue;
            }
            int32_t size = 0;
            if (TryDecimalInteger(rest.mid(2, close - 2), size)) {
                state.size = size;
                rest.remove(0, close + 1);
            } else {
                rest.remove(0, 2);
                addToken(QString());
            }
            continue;
        }
        rest.remove(0, QStringView(found->text).size());
        switch (found->tag) {
        case TMarkupTag::BoldOn: state.bold = true; break;
        case TMarkupTag::BoldOff: state.bold = false; break;
        case TMarkupTag::ItalicOn: state.italic = true; break;
        case TMarkupTag::ItalicOff: state.italic = false; break;
        // The five shortcuts just set a size, so the tag itself is not remembered: text under <Z2>
        // is written back by GetHtmlText as size 10.
        case TMarkupTag::Z1: state.size = 12; break;
        case TMarkupTag::Z2: state.size = 10; break;
        case TMarkupTag::Z3: state.size = 9; break;
        case TMarkupTag::Z4: state.size = 7; break;
        case TMarkupTag::Z5: state.size = 6; break;
        case TMarkupTag::Left: state.align = paLeft; break;
        case TMarkupTag::Center: state.align = paCenter; break;
        case TMarkupTag::Right: state.align = paRight; break;
        case TMarkupTag::Justify: state.align = paJustify; break;
        case TMarkupTag::StrikeOn: state.strike = true; break;
        case TMarkupTag::StrikeOff: state.strike = false; break;
        // Handled before the switch, where the branch ends with continue, so this case is not
        // reached.
        case TMarkupTag::Size: break;
        }
    }
}

// Writes a tag where a piece differs from the one before it, starting from the same style as
// SetTextHtml. With a plain start at size 8, a plain "a" of size 8 followed by a bold "b" of size
// 10 gives "a<S10><B>b".
QString TPrintMultiTextObject::GetHtmlText() const
{
    TMarkupState state{fActBold, false, false, fActSize, fAlign};
    QString html;
    for (int i = 0; i < fLista->Count(); ++i) {
        const TTextObject* piece = fLista->Piece(i);
        if (piece->Size() != state.size)
            html += QStringLiteral("<S%1>").arg(piece->Size());
        if (piece->Bold() != state.bold)
            html += piece->Bold() ? QStringLiteral("<B>") : QStringLiteral("</B>");
        if (piece->Italic() != state.italic)
            html += piece->Italic() ? QStringLiteral("<I>") : QStringLiteral("</I>");
        if (piece->Align() != state.align)
            html += AlignTag(piece->Align());
        html += piece->Text();
        state = {piece->Bold(), piece->Italic(), false, piece->Size(), piece->Align()};
    }
    return html.replace(TextChars::Cr, QStringLiteral("\r\n"));
}

// Links both ways: the object knows its parameter, and the parameter knows the object it serves.
// The parameter is also entered in the list passed in.
void TPrintMultiTextObject::DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList)
{
    auto* param = new TPrintParamTextHTML(aParamNo, aCaption);
    aParamList->AddParam(param);
    SetPrintParam(param);
    param->AddObject(this);
}

QString TPrintMultiTextObject::ToString() { return TPrintObject::ToString() + QStringLiteral(", text: ") + GetHtmlText(); }

// Stored for pieces added later and passed on to those already there; the next two setters work
// the same way.
void TPrintMultiTextObject::SetAllowOneLetterAtEndLine(bool value)
{
    fAllowOneLetterAtEndLine = value;
    for (int i = 0; i < fLista->Count(); ++i)
        fLista->Piece(i)->SetAllowOneLetterAtEndLine(value);
}

void TPrintMultiTextObject::SetNieDzielNaSylaby(bool value)
{
    fNieDzielNaSylaby = value;
    for (int i = 0; i < fLista->Count(); ++i)
        fLista->Piece(i)->SetNieDzielNaSylaby(value);
}

void TPrintMultiTextObject::SetDecLineHeight(TPrintLength value)
{
    fDecLineHeight = value;
    for (int i = 0; i < fLista->Count(); ++i)
        fLista->Piece(i)->SetDecLineHeight(value);
}

void TPrintMultiTextObject::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    // Widths and heights were measured on the old canvas, so the line breaks have to be worked out
    // again.
    fLista->SetSizeOk(false);
}

void TPrintMultiTextObject::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    if (!fLista->SizeOk())
        Layout();
}

// Lays the text out on demand, so a text changed after AvailableWidth still gets a correct height,
// provided the canvas is set.
TPrintLength TPrintMultiTextObject::Height()
{
    if (!fLista->SizeOk())
        Layout();
    return fWysokosc;
}

// Works in two passes. The first breaks the pieces one after another, since a piece starts where
// the one before it stopped. The second adds up the heights and counts a line shared by several
// pieces once.
void TPrintMultiTextObject::Layout()
{
    const int count = fLista->Count();
    TPrintLength taken;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        TTextObject* piece = fLista->Piece(i);
        piece->BreakTextToLine(fBuforCanvas, fAvailableWidth, taken);
        // An empty piece leaves the used width as it is, so the next piece joins the line of the
        // last one with text.
        if (!HasLines(piece))
            continue;
        // After a hard line end the next piece starts at the left edge, so nothing of its first
        // line is used yet.
        taken = piece->EnterOnEndIsSetting() ? TPrintLength() : piece->LastLineWidth();
        last = i;
    }
    TPrintLength total;
    bool atLineStart = true;
    for (int i = 0; i <= last; ++i) {
        TTextObject* p = fLista->Piece(i);
        if (!HasLines(p))
            continue;
        const int32_t lines = p->LineCount();
        // The last line is added separately below, hence lines - 1. A piece that starts in the
        // middle of a line also leaves out its first line, which an earlier piece has counted,
        // hence lines - 2.
        if (atLineStart && lines > 1)
            total += p->HeightLine() * Currency(lines - 1);
        else if (!atLineStart && lines > 2)
            total += p->HeightLine() * Currency(lines - 2);
        // A one-line piece in the middle of a line adds nothing. If A has three lines of height 4
        // and B follows on A's last line with height 6, A adds 4 * 2 + 6 = 14 and B adds 0.
        if (atLineStart || lines > 1) {
            // The last line is open to the pieces after it, so it takes the greatest height and
            // ascent among them. The search stops with the piece that ends the line, by a hard end
            // or by running on to a second line.
            if (!p->EnterOnEndIsSetting() && i != last)
                for (int j = i + 1; j <= last; ++j) {
                    const TTextObject* q = fLista->Piece(j);
                    if (!HasLines(q))
                        continue;
                    p->SetLastLineHeight(std::max(p->LastLineHeight(), q->HeightLine()));
                    p->SetLastLineAscentHeight(std::max(p->LastLineAscentHeight(), q->AscentHeight()));
                    if (q->EnterOnEndIsSetting() || q->LineCount() > 1)
                        break;
                }
            total += p->LastLineHeight();
        }
        atLineStart = p->EnterOnEndIsSetting();
    }
    fLista->SetSizeOk(true);
    fWysokosc = total;
}

// Measures the pieces unbroken, as if they stood on one endless line, so it needs the buffer
// canvas but no layout.
TPrintLength TPrintMultiTextObject::AbsoluteWidth()
{
    TPrintLength sum;
    for (int i = 0; i < fLista->Count(); ++i) {
        const TTextObject* piece = fLista->Piece(i);
        fBuforCanvas->ZmienFont(piece->FontName(), piece->Size(), piece->GetFontStyle());
        TPrintLength width, height, ascent;
        fBuforCanvas->ParamTekstu(piece->Text(), width, height, ascent);
        sum += width;
    }
    return sum;
}

// Does not call Layout itself, so AvailableWidth or Height must have run since the last change. A
// line may hold segments of several pieces; the first segment on it measures the whole line, and
// the others reuse those values.
void TPrintMultiTextObject::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    const int count = fLista->Count();
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (HasLines(fLista->Piece(i)))
            last = i;
    TPrintLength lineTop = Y;
    int32_t lineNo = 1;
    // Starts one below lineNo, so the very first segment measures its line.
    int32_t measuredLine = 0;
    TPrintLength lineTotal, lineHeight, lineAscent;
    bool lineHard = false;
    bool lineLast = false;
    for (int k = 0; k <= last; ++k) {
        const TTextObject* p = fLista->Piece(k);
        if (!HasLines(p))
            continue;
        fPrintCanvas->ZmienFont(p->FontName(), p->Size(), p->Color(), p->GetFontStyle());
        fBuforCanvas->ZmienFont(p->FontName(), p->Size(), p->GetFontStyle());
        const int32_t lines = p->LineCount();
        for (int32_t i = 1; i <= lines; ++i) {
            bool hard = false;
            const QString segment = Segment(p, i, hard);
            TPrintLength w, h, a;
            fBuforCanvas->ParamTekstu(segment, w, h, a);
            if (lineNo != measuredLine) {
                measuredLine = lineNo;
                lineTotal = w;
                const bool lastOfPiece = i == lines;
                // Only the last line of a piece can be shared with later pieces, so only there are
                // the values that Layout raised for the line needed.
                lineHeight = lastOfPiece ? p->LastLineHeight() : p->HeightLine();
                lineAscent = lastOfPiece ? p->LastLineAscentHeight() : p->AscentHeight();
                lineHard = false;
                lineLast = false;
                if (lastOfPiece) {
                    if (k == last)
                        lineLast = true;
                    else if (p->EnterOnEndIsSetting())
                        lineHard = true;
                    else {
                        // Adds up the first segments of the pieces that continue this line, so
                        // that alignment works on the full line. It also finds out whether the
                        // line closes the paragraph, which decides about justifying.
                        for (int j = k + 1; j <= last; ++j) {
                            const TTextObject* q = fLista->Piece(j);
                            if (!HasLines(q))
                                continue;
                            bool qHard = false;
                            fBuforCanvas->ZmienFont(q->FontName(), q->Size(), q->GetFontStyle());
                            TPrintLength qw, qh, qa;
                            fBuforCanvas->ParamTekstu(Segment(q, 1, qHard), qw, qh, qa);
                            lineTotal += qw;
                            if (q->EnterOnEndIsSetting()) {
                                lineHard = true;
                                break;
                            }
                            if (j == last) {
                                lineLast = q->LineCount() == 1;
                                break;
                            }
                            if (q->LineCount() > 1)
                                break;
                        }
                        // The search changed the font of the buffer canvas; without this the
                        // remaining segments of this piece would be measured in a foreign font.
                        fBuforCanvas->ZmienFont(p->FontName(), p->Size(), p->GetFontStyle());
                    }
                }
            }
            // Puts segments of different sizes on one baseline: with a line ascent of 9 and a
            // segment ascent of 6 the segment is drawn 3 lower than the line top.
            const TPrintLength top = lineTop + lineAscent - a;
            const TPrintLength F = i == 1 ? p->SpaceForFirstLine() : TPrintLength();
            TPrintLength left = X + F;
            TPrintLength width = w;
            switch (p->Align()) {
            case paLeft:
                break;
            case paCenter:
                // Centres the line, not the segment: with 100 available and a total of 60, the
                // line begins at 20, and a segment that follows 25 of earlier text is drawn at 45.
                left = X + (fAvailableWidth - lineTotal) / Currency(2) + F;
                break;
            case paRight:
                left = X + fAvailableWidth - lineTotal + F;
                break;
            case paJustify:
                // Lines that end a paragraph keep their natural width and stay at the left.
                if (hard || lineHard || lineLast)
                    break;
                if (w == fAvailableWidth) {
                    width = fAvailableWidth - p->SpaceForFirstLine();
                } else if (lineTotal != TPrintLength()) {
                    // Stretches offsets and widths by one factor. With 100 available and a total
                    // of 80 the factor is 1.25, so a segment of 40 at offset 40 moves to 50 and
                    // becomes 50 wide, ending at the right edge. The test above prevents a
                    // division by zero.
                    const TPrintLength ratio = fAvailableWidth / lineTotal;
                    left = X + ratio * F;
                    width = w * ratio;
                }
                break;
            }
            fPrintCanvas->TextOut(left, top, width, segment);
            // The last segment of a piece without a hard end leaves the line open, because the
            // next piece continues on it.
            if (hard || i != lines) {
                lineTop += lineHeight;
                ++lineNo;
            }
        }
    }
}

TPrintHTML::TPrintHTML(const QString& aText, int32_t aSize, TPrintAlign aAlign)
    : TPrintHTML(aText, aSize, aAlign, QString(), false)
{
}

TPrintHTML::TPrintHTML(const QString& aText, int32_t aSize, TPrintAlign aAlign, const QString& aFontName, bool aBold)
    : TPrintMultiTextObject(aAlign, 12, aFontName)
{
    // Weight and size form the starting style of the markup, so both have to be set before the
    // text is read; the 12 given to the base is replaced here.
    SetActBold(aBold);
    SetActSize(aSize);
    SetTextHtml(aText);
}

TPrintHTML* TPrintHTML::CreateFont(const QString& aText, const QString& aFontName, int32_t aSize, bool,
                                   TPrintAlign aAlign)
{
    // Bold is just the starting style, so a closing bold tag in the text still switches it off.
    return new TPrintHTML(aText, aSize, aAlign, aFontName, true);
}
