#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/objects/TextObject.h"

#include <memory>

// The pieces of a multi-style text, in text order; owns them.
class TTextObjectList : public Global::TlistObject {
public:
    void AddText(const QString& aText, int32_t aSize, bool aBold, TPrintAlign aAlign);
    TTextObject* LastText() const;
    TTextObject* Piece(int aIndex) const { return static_cast<TTextObject*>(Items(aIndex)); }
    // True only when the list and every piece are up to date.
    bool SizeOk() const;
    void SetSizeOk(bool value);

private:
    bool fSizeok = false;
};

// One paragraph of pieces that differ in size, boldness, italics, strike-out and alignment, flowing on
// shared lines with one baseline per line. Its text is written in a small markup: <B> </B> <I> </I>
// <Z1>..<Z5> <S n> <LEFT> <CENTER> <RIGHT> <JUSTIFY> <OUTSTRIKE> </OUTSTRIKE>, any case, no escape.
class TPrintMultiTextObject : public TPrintObject {
public:
    TPrintMultiTextObject(TPrintAlign aAlign, int32_t aSize);
    static TPrintMultiTextObject* CreateHtml(const QString& aText, int32_t aSize, TPrintAlign aAlign);
    static TPrintMultiTextObject* CreateHtmlWithFont(const QString& aText, int32_t aSize, TPrintAlign aAlign,
                                                     const QString& aFontName);
    ~TPrintMultiTextObject() override;

    void AddText(const QString& aText, int32_t aSize, bool aBold);
    void AddTextWithActSize(const QString& aText, bool aBold) { AddText(aText, fActSize, aBold); }
    void ClearText() { fLista->Clear(); }
    TTextObject* LastText() const { return fLista->LastText(); }
    void SetTextHtml(const QString& aText);
    QString GetHtmlText() const;
    TFontStyles GetFontStyle() const { return fActBold ? TFontStyles(fsBold) : TFontStyles(0); }
    QString ToString() override;
    // The object's parameter is a marked-up text parameter, so the user may also rewrite the text.
    void DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList) override;

    TTextObjectList* Lista() const { return fLista.get(); }
    bool AllowOneLetterAtEndLine() const { return fAllowOneLetterAtEndLine; }
    void SetAllowOneLetterAtEndLine(bool value);
    int32_t ActSize() const { return fActSize; }
    void SetActSize(int32_t value) { fActSize = value; }
    bool ActBold() const { return fActBold; }
    void SetActBold(bool value) { fActBold = value; }
    const QString& FontName() const { return fFontName; }
    void SetFontName(const QString& value) { fFontName = value; }
    bool NieDzielNaSylaby() const { return fNieDzielNaSylaby; }
    void SetNieDzielNaSylaby(bool value);
    TPrintLength DecLineHeight() const { return fDecLineHeight; }
    void SetDecLineHeight(TPrintLength value);

    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    TPrintLength Width() override { return fAvailableWidth; }
    TPrintLength AbsoluteWidth() override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    // The reading of the markup keeps the font name set before it.
    TPrintMultiTextObject(TPrintAlign aAlign, int32_t aSize, const QString& aFontName);

private:
    void Layout();
    // Whether a piece has text of its own; an empty piece continues where the last non-empty one ended.
    static bool HasLines(const TTextObject* piece) { return piece->LineCount() > 0; }

    TPrintAlign fAlign;
    std::unique_ptr<TTextObjectList> fLista;
    TPrintLength fWysokosc;
    bool fAllowOneLetterAtEndLine = false;
    int32_t fActSize = 0;
    bool fActBold = false;
    QString fFontName;
    bool fNieDzielNaSylaby = false;
    TPrintLength fDecLineHeight;
};

// A marked-up text under the name reports use for it.
class TPrintHTML : public TPrintMultiTextObject {
public:
    TPrintHTML(const QString& aText, int32_t aSize, TPrintAlign aAlign);
    // Starts in bold; the flag has no effect.
    static TPrintHTML* CreateFont(const QString& aText, const QString& aFontName, int32_t aSize, bool aFlag,
                                  TPrintAlign aAlign);

private:
    TPrintHTML(const QString& aText, int32_t aSize, TPrintAlign aAlign, const QString& aFontName, bool aBold);
};
