#pragma once

#include "print/engine/objects/PrintTextObject.h"
#include "platform/rtl/DateTime.h"

#include <QImage>

#include <memory>

enum TDateFormat : uint8_t { dfNone, dfDate, dfDateTime, dfTimeHHMM, dfDDMMYYYY, dfloscCzas };

enum TCurrFormat : uint8_t { cfNone, cfValue, cfPercent, cfZlGr, cfValueNoThousSep };

// A date that formats itself into the text it prints. 0 and 186471 (the system's "no date") print empty
// except as an amount of time.
class TPrintDateObject : public TPrintTextObject {
public:
    static constexpr double NoDate = 186471;

    TPrintDateObject(TDateTime aDate, int32_t aSize, bool aBold, TPrintAlign aAlign, const QString& aNoneString);

    TDateTime Date() const { return fDate; }
    void SetDate(TDateTime value);
    TDateFormat Format() const { return fFormat; }
    void SetFormat(TDateFormat value);
    // Used from the next change of Date or Format.
    void SetForNone(const QString& aText) { fNoneString = aText; }

    void CopyFrom(TPrintObject* aSource) override;
    TPrintObject* GetCopy() override;

    // The text of a date in a format; the none-text stands for dfNone.
    static QString DateText(TDateTime aDate, TDateFormat aFormat, const QString& aNoneString);

private:
    void Reformat();

    TDateTime fDate;
    TDateFormat fFormat = dfNone;
    QString fNoneString;
};

// An amount that formats itself into the text it prints.
class TPrintCurrObject : public TPrintTextObject {
public:
    TPrintCurrObject(Currency aValue, int32_t aSize, bool aBold, TPrintAlign aAlign);

    Currency Value() const { return fValue; }
    void SetValue(Currency value);
    const QString& TextAfterValue() const { return fTextAfterValue; }
    void SetTextAfterValue(const QString& value);
    TCurrFormat Format() const { return fFormat; }
    void SetFormat(TCurrFormat value);
    int32_t Precision() const { return fPrecision; }
    void SetPrecision(int32_t value);
    bool SpaceIfZero() const { return fSpaceIfZero; }
    void SetSpaceIfZero(bool value);

    QString GetText() const;
    void CopyFrom(TPrintObject* aSource) override;
    TPrintObject* GetCopy() override;

private:
    void Reformat() { SetText(GetText()); }

    Currency fValue;
    QString fTextAfterValue;
    TCurrFormat fFormat = cfNone;
    int32_t fPrecision = 2;
    bool fSpaceIfZero = false;
};

// A picture stretched into its size; nothing in text-mode output.
class TPrintBmpObject : public TPrintObject {
public:
    TPrintBmpObject();
    TPrintBmpObject(QImage aBitmap, TPrintLength aWidth, TPrintLength aHeight);

    const QImage& Bitmap() const { return fBitmap; }
    // Raises EInOutError when the file does not load.
    void LoadFromFile(const QString& aFileName);
    void SetHeight(TPrintLength aHeight) { fHeight = aHeight; }
    void SetBitmap(QImage aBitmap) { fBitmap = std::move(aBitmap); }
    void SetSize(TPrintLength aWidth, TPrintLength aHeight);
    int64_t ToPixels(TPrintLength aLength) const;

    TPrintLength Height() override;
    TPrintLength Width() override;
    TPrintLength AbsoluteWidth() override { return Width(); }
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    bool TextMode() const;

    QImage fBitmap;
    TPrintLength fWidth = Currency(50);
    TPrintLength fHeight = Currency(50);
    double fPktNaMM = 3.7795;
};

// A frame with rounded corners around one inner object, which it owns.
class TPrintRoundRect : public TPrintObject {
public:
    explicit TPrintRoundRect(TPrintObject* aPrintObject);
    ~TPrintRoundRect() override;

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    std::unique_ptr<TPrintObject> fPrintObject;
    TPrintLength fWysokoscZnaku;
    TPrintLength fSzerokoscZnaku;
};

// A text printed one character per cell: boxes (TPrintRectText) or a comb open at the top
// (TPrintCombText). The inner text object is owned and only lends its text. A text longer than the cells
// prints its first characters; an amount or a date longer than them is refused (ERangeError).
class TPrintCellText : public TPrintObject {
public:
    TPrintCellText(TPrintTextObject* aPrintObject, TPrintLength aCellWidth, TPrintLength aCellHeight,
                   int32_t aIlosc);
    ~TPrintCellText() override;

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    virtual void DrawCell(TPrintLength aLeft, TPrintLength aTop) = 0;
    void SprawdzMiejsce() const;

    std::unique_ptr<TPrintTextObject> fPrintObject;
    TPrintLength fSpace;
    TPrintLength fCellWidth;
    TPrintLength fCellHeight;
    int32_t fIlosc;
};

class TPrintRectText : public TPrintCellText {
public:
    using TPrintCellText::TPrintCellText;

protected:
    void DrawCell(TPrintLength aLeft, TPrintLength aTop) override;
};

class TPrintCombText : public TPrintCellText {
public:
    using TPrintCellText::TPrintCellText;

protected:
    void DrawCell(TPrintLength aLeft, TPrintLength aTop) override;
};
