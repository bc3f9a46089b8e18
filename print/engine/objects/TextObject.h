#pragma once

#include "platform/rtl/Object.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/PrintTypes.h"

#include <QString>

#include <cstdint>

// One text in one font and its form broken into lines, with Polish hyphenation, the rule against
// one-letter words at line ends, paragraph indents (TAB) and hard line ends (CR). The broken text keeps
// its lines apart with LF; a hard-ended line keeps its CR before the LF.
class TTextObject : public TObject {
public:
    TTextObject() = default;

    const QString& Text() const { return fText; }
    void SetText(const QString& value);
    int32_t Size() const { return fSize; }
    void SetSize(int32_t value);
    bool Bold() const { return fBold; }
    void SetBold(bool value);
    bool Italic() const { return fItalic; }
    void SetItalic(bool value);
    bool UnderLine() const { return fUnderLine; }
    void SetUnderLine(bool value) { fUnderLine = value; }
    TPrintAlign Align() const { return fAlign; }
    void SetAlign(TPrintAlign value) { fAlign = value; }
    int32_t Color() const { return fColor; }
    void SetColor(int32_t value) { fColor = value; }
    const QString& FontName() const { return fFontName; }
    void SetFontName(const QString& value);
    TPrintAlignVert AlignVert() const { return fAlignVert; }
    void SetAlignVert(TPrintAlignVert value) { fAlignVert = value; }
    bool StrikeOut() const { return fStrikeOut; }
    void SetStrikeOut(bool value) { fStrikeOut = value; }
    bool SizeOk() const { return fSizeOk; }
    void SetSizeOk(bool value) { fSizeOk = value; }
    TPrintLength HeightLine() const { return fHeightLine; }
    TPrintLength AscentHeight() const { return fAscentHeight; }
    TPrintLength SpaceForFirstLine() const { return fSpaceForFirstLine; }
    void SetSpaceForFirstLine(TPrintLength value) { fSpaceForFirstLine = value; }
    TPrintLength LastLineWidth() const { return fLastLineWidth; }
    void SetLastLineWidth(TPrintLength value) { fLastLineWidth = value; }
    const QString& BreakedText() const { return fBreakedText; }
    int32_t CountSpaceForParagraph() const { return fCountSpaceForParagraph; }
    void SetCountSpaceForParagraph(int32_t value);
    int32_t LineCount() const { return fLineCount; }
    bool EnterOnEndIsSetting() const { return fEnterOnEndIsSetting; }
    TPrintLength LastLineHeight() const { return fLastLineHeight; }
    void SetLastLineHeight(TPrintLength value) { fLastLineHeight = value; }
    TPrintLength LastLineAscentHeight() const { return fLastLineAscentHeight; }
    void SetLastLineAscentHeight(TPrintLength value) { fLastLineAscentHeight = value; }
    bool AllowOneLetterAtEndLine() const { return fAllowOneLetterAtEndLine; }
    void SetAllowOneLetterAtEndLine(bool value) { fAllowOneLetterAtEndLine = value; }
    TPrintLength TheBigestWord() const { return fTheBigestWord; }
    bool NieDzielNaSylaby() const { return fNieDzielNaSylaby; }
    void SetNieDzielNaSylaby(bool value) { fNieDzielNaSylaby = value; }
    TPrintLength DecLineHeight() const { return fDecLineHeight; }
    void SetDecLineHeight(TPrintLength value) { fDecLineHeight = value; }
    TPrintLength MaxHeigthLine() const { return fMaxHeigthLine; }
    void SetMaxHeigthLine(TPrintLength value) { fMaxHeigthLine = value; }

    TFontStyles GetFontStyle() const;
    // Breaks the text for lines of width aWidth whose first line already has aFirstLine taken.
    void BreakTextToLine(IBuforCanvas* aCanvas, TPrintLength aWidth, TPrintLength aFirstLine);
    // Keeps only the first line, cut character by character to the width.
    void CutTextToFirstLine(IBuforCanvas* aCanvas, TPrintLength aWidth, TPrintLength aFirstLine);

private:
    friend class TLineBreaker;

    QString fText;
    int32_t fSize = 12;
    bool fBold = false;
    bool fItalic = false;
    bool fUnderLine = false;
    TPrintAlign fAlign = paLeft;
    int32_t fColor = 0;
    QString fFontName = QStringLiteral("Times New Roman");
    TPrintAlignVert fAlignVert = pavUp;
    bool fStrikeOut = false;
    bool fSizeOk = false;
    TPrintLength fHeightLine;
    TPrintLength fAscentHeight;
    TPrintLength fSpaceForFirstLine;
    TPrintLength fLastLineWidth;
    QString fBreakedText;
    QString fAkapit;
    TPrintLength fSzerokoscAkapitu;
    int32_t fCountSpaceForParagraph = 5;
    int32_t fLineCount = 0;
    bool fEnterOnEndIsSetting = false;
    TPrintLength fLastLineHeight;
    TPrintLength fLastLineAscentHeight;
    bool fAllowOneLetterAtEndLine = false;
    TPrintLength fTheBigestWord;
    IBuforCanvas* fCanvas = nullptr;
    bool fNieDzielNaSylaby = false;
    TPrintLength fDecLineHeight;
    TPrintLength fMaxHeigthLine;
};

// The Polish hyphenation rules of the line breaking.
namespace Hyphenation {

bool IsVowel(QChar c);
// A vowel after which a word may be split (not "i").
bool IsBreakVowel(QChar c);
// "ch", "cz", "rz", "sz", "dź", "dż" in any case: never split.
bool IsDigraph(const QString& twoChars);
// Whether a word may be split into left | right.
bool BreakAllowed(const QString& left, const QString& right);

} // namespace Hyphenation
