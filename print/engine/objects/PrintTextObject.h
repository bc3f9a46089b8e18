#pragma once

#include "print/engine/objects/PrintObject.h"
#include "print/engine/objects/TextObject.h"

#include <memory>

// A paragraph in one font that breaks itself into lines for its width and prints them aligned.
class TPrintTextObject : public TPrintObject {
public:
    TPrintTextObject(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign);
    TPrintTextObject(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign, const QString& aFontName);
    ~TPrintTextObject() override;

    virtual void SetSize(int32_t aSize);
    // Every LF is dropped: CR alone ends a line.
    virtual void SetText(const QString& aText);

    void AvailableWidth(TPrintLength aWidth) override;
    void CopyFrom(TPrintObject* aSource) override;
    TPrintLength Height() override;
    TPrintLength Width() override { return fAvailableWidth; }
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    TPrintLength AbsoluteWidth() override;
    TPrintObject* GetCopy() override;
    QString ToString() override;

    void BreakTextToLine();
    TPrintLength TheBigestWord();
    TFontStyles GetFontStyle() const { return fTextObject->GetFontStyle(); }

    TTextObject* TextObject() const { return fTextObject.get(); }
    bool OnlyOneLine() const { return fOnlyOneLine; }
    void SetOnlyOneLine(bool value) { fOnlyOneLine = value; }
    bool AllwaysAllText() const { return fAllwaysAllText; }
    void SetAllwaysAllText(bool value) { fAllwaysAllText = value; }

    const QString& GetText() const { return fTextObject->Text(); }
    int32_t GetSize() const { return fTextObject->Size(); }
    bool GetBold() const { return fTextObject->Bold(); }
    void SetBold(bool value) { fTextObject->SetBold(value); }
    bool GetItalic() const { return fTextObject->Italic(); }
    void SetItalic(bool value) { fTextObject->SetItalic(value); }
    bool GetUnderLine() const { return fTextObject->UnderLine(); }
    void SetUnderLine(bool value);
    bool GetStrikeOut() const { return fTextObject->StrikeOut(); }
    void SetStrikeOut(bool value) { fTextObject->SetStrikeOut(value); }
    TPrintAlign GetAlign() const { return fTextObject->Align(); }
    void SetAlign(TPrintAlign value) { fTextObject->SetAlign(value); }
    TPrintAlignVert GetAlignVert() const { return fTextObject->AlignVert(); }
    void SetAlignVert(TPrintAlignVert value) { fTextObject->SetAlignVert(value); }
    int32_t GetColor() const { return fTextObject->Color(); }
    void SetColor(int32_t value) { fTextObject->SetColor(value); }
    const QString& GetFontName() const { return fTextObject->FontName(); }
    void SetFontName(const QString& value) { fTextObject->SetFontName(value); }
    int32_t GetCountSpaceForParagraph() const { return fTextObject->CountSpaceForParagraph(); }
    void SetCountSpaceForParagraph(int32_t value) { fTextObject->SetCountSpaceForParagraph(value); }
    TPrintLength GetDecLineHeight() const { return fTextObject->DecLineHeight(); }
    void SetDecLineHeight(TPrintLength value) { fTextObject->SetDecLineHeight(value); }
    bool GetAllowOneLetterAtEndLine() const { return fTextObject->AllowOneLetterAtEndLine(); }
    void SetAllowOneLetterAtEndLine(bool value) { fTextObject->SetAllowOneLetterAtEndLine(value); }
    bool GetNieDzielNaSylaby() const { return fTextObject->NieDzielNaSylaby(); }
    void SetNieDzielNaSylaby(bool value) { fTextObject->SetNieDzielNaSylaby(value); }

protected:
    // Lines that fit an available height above 0.
    int32_t PrintedLineCount() const;
    // Line i (from 1) of the broken text without its CR; hard tells whether it had one.
    QString PrintedLine(int32_t i, bool& hard) const;
    // Where line i starts and how wide it may be: the first line gives up its indent.
    void LineRoom(int32_t i, TPrintLength X, TPrintLength& left, TPrintLength& width) const;
    // One line at left on top, shrunk to fit width and aligned; a right-aligned line ends at the object's right
    // edge (X + its available width). A justified line is stretched unless it ends its paragraph (last).
    void PrintLine(const QString& line, TPrintLength X, TPrintLength left, TPrintLength top, TPrintLength width,
                   bool last);

    TPrintLength fWysokosc;
    bool fOnlyOneLine = false;
    bool fAllwaysAllText = false;
    std::unique_ptr<TTextObject> fTextObject;
};

// A text whose lines are filled with dots up to the width.
class TPrintDotsTextObject : public TPrintTextObject {
public:
    using TPrintTextObject::TPrintTextObject;
    void Print(TPrintLength X, TPrintLength Y) override;
};
