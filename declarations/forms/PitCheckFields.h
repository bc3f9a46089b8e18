#pragma once

#include "declarations/forms/PitEditors.h"
#include "declarations/forms/PitField.h"
#include "declarations/forms/PitValues.h"

// The entries of a form definition's position lists.
namespace PitPozycje {
// Entry n (from 1) as an amount with "." or ",", 0 when it is not a number.
TPrintLength Kwota(const QString& aList, int32_t n);
// Entry n as whole millimetres, 0 when blank; any other text is an error naming the field.
TPrintLength CaleMm(const QString& aList, int32_t n, const QString& aPole);
} // namespace PitPozycje

// A row of squares of which one is marked with a bold "X"; the value's Index is the square, 0 for none.
class TPitFieldCheck : public TPitFieldData, public IPitCheckField {
public:
    TPitFieldCheck(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption, const QString& aPosCheck,
                   const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight, bool aTopCentralny);

    int32_t Index() const { return fIndex; }
    void SetIndex(int32_t Value);
    TPitValueCheck* CheckValue() const { return fCheckValue; }
    TEditCheckBoxList* CheckList() const { return fCheckList.get(); }
    void CheckChanged(TPitValueCheck*, int32_t aIndex) override { SetIndex(aIndex); }

    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    // Makes the editor, shows the value's choice in it and binds both to the value.
    void Powiaz();

    // The top of the squares' band.
    TPrintLength Pasek(TPrintLength Y) const;
    void FontOpisu();
    void FontZnaku();

    QString fPosCheck;
    QString fNameCheck;
    std::unique_ptr<TEditCheckBoxList> fCheckList;
    TPrintLength fBokKwadrat;
    int32_t fIndex = 0;
    TPitValueCheck* fCheckValue;
    bool fTopCentralny;
    QString fFontName = QStringLiteral("Arial");
};

// Squares placed by top and left positions; their editor covers the box but its bottom 4.5 mm.
class TPitFieldCheckTopLeft : public TPitFieldCheck {
public:
    void PrintEdit(TPrintLength X, TPrintLength Y) override;

protected:
    TPitFieldCheckTopLeft(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                          const QString& aPosCheck, const QString& aPosCheckTop, const QString& aNameCheck,
                          TPrintLength aWidth, TPrintLength aHeight);

    QString fPosCheckTop;
};

// Squares placed by top and left positions, with labels of several lines.
class TPitFieldCheckMultiLine : public TPitFieldCheckTopLeft {
public:
    TPitFieldCheckMultiLine(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                            const QString& aPosCheck, const QString& aPosCheckTop, const QString& aNameCheck,
                            TPrintLength aWidth, TPrintLength aHeight);
    void Print(TPrintLength X, TPrintLength Y) override;
};

// Squares of a given side with labels each 2.5 mm lower than the one before, in a given font size.
class TPitFieldCheckSizeChange : public TPitFieldCheck {
public:
    TPitFieldCheckSizeChange(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                             const QString& aPosCheck, const QString& aNameCheck, TPrintLength aWidth,
                             TPrintLength aHeight, bool aTopCentralny, TPrintLength aBokKwadratu,
                             TPrintLength aEditHeight, int32_t aWielkoscCzcionki);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    TPrintLength fEditHeight;
    int32_t fWielkoscCzcionki;
};

// Labels of several lines on the left of their squares, placed by top and left positions.
class TPitFieldCheckMultiLineBezNumeruNameAtLeft : public TPitFieldCheckTopLeft {
public:
    TPitFieldCheckMultiLineBezNumeruNameAtLeft(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                                               const QString& aPosCheck, const QString& aPosCheckTop,
                                               const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight,
                                               TPrintLength aLengthNameCheck);
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    TPrintLength fLengthNameCheck;
};

// The label first, in "Times New Roman", and its square after it, one millimetre per character further.
class TPitFieldChecBezNumerkNameAtLeft : public TPitFieldCheck {
public:
    TPitFieldChecBezNumerkNameAtLeft(TPitValueCheck* aCheckValue, const QString& aNr, const QString& aCaption,
                                     const QString& aPosCheck, const QString& aNameCheck, TPrintLength aWidth,
                                     TPrintLength aHeight, bool aTopCentralny);
    void Print(TPrintLength X, TPrintLength Y) override;
};

// Squares marked independently, one check value each (1 marked, 0 not).
class TPitFieldMultiCheck : public TPitFieldData, public IPitCheckField {
public:
    TPitFieldMultiCheck(QList<TPitValueCheck*> aCheckValue, const QString& aNry, const QString& aCaption,
                        const QString& aPosCheck, const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight);

    // Square i from 0; outside the values it is an error naming the field.
    bool Checked(int32_t i) const;
    void SetChecked(int32_t i, bool Value);
    // The editors of the squares whose value is aCheck take aIndex.
    void SetCheckedCheck(TPitValueCheck* aCheck, int32_t aIndex);
    void CheckChanged(TPitValueCheck* aCheck, int32_t aIndex) override { SetCheckedCheck(aCheck, aIndex); }
    TEditCheckBoxList* CheckList(int32_t i) const { return fCheckList.at(size_t(i)).get(); }

    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    TPitFieldMultiCheck(QList<TPitValueCheck*> aCheckValue, const QString& aNr, const QString& aNry,
                        const QString& aCaption, const QString& aPosCheck, const QString& aNameCheck,
                        TPrintLength aWidth, TPrintLength aHeight, TPrintLength aBok, TPrintLength aBokEdytora);
    TPitValueCheck* Wartosc(int32_t i) const;

    QString fPosCheck;
    QString fNameCheck;
    std::vector<std::unique_ptr<TEditCheckBoxList>> fCheckList;
    TPrintLength fBokKwadrat;
    QList<TPitValueCheck*> fCheckValue;
    QString fNry;
};

// Numbered as a whole, with 6 mm squares and labels centred in them.
class TPitFieldMultiCheck1No : public TPitFieldMultiCheck {
public:
    TPitFieldMultiCheck1No(QList<TPitValueCheck*> aCheckValue, const QString& aNr, const QString& aCaption,
                           const QString& aPosCheck, const QString& aNameCheck, TPrintLength aWidth,
                           TPrintLength aHeight);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// Squares placed by top and left positions with labels of several lines and, unless numbered as a whole, a
// number before each square.
class TPitFieldMultiCheckMultiLine : public TPitFieldMultiCheck {
public:
    TPitFieldMultiCheckMultiLine(QList<TPitValueCheck*> aCheckValue, const QString& aNry, const QString& aCaption,
                                 const QString& aPosCheck, const QString& aPosCheckTop, const QString& aNameCheck,
                                 TPrintLength aWidth, TPrintLength aHeight);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    TPitFieldMultiCheckMultiLine(QList<TPitValueCheck*> aCheckValue, const QString& aNr, const QString& aNry,
                                 const QString& aCaption, const QString& aPosCheck, const QString& aPosCheckTop,
                                 const QString& aNameCheck, TPrintLength aWidth, TPrintLength aHeight,
                                 TPrintLength aBok, bool aNumery);

    QString fPosCheckTop;
    bool fNumery;
};

class TPitFieldMultiCheckMultiLine1No : public TPitFieldMultiCheckMultiLine {
public:
    TPitFieldMultiCheckMultiLine1No(QList<TPitValueCheck*> aCheckValue, const QString& aNr, const QString& aCaption,
                                    const QString& aPosCheck, const QString& aPosCheckTop, const QString& aNameCheck,
                                    TPrintLength aWidth, TPrintLength aHeight);
};

// As the multi-line kind with squares of a given side.
class TPitFieldMultiCheckMultiLineZmianaWielkosci : public TPitFieldMultiCheckMultiLine {
public:
    TPitFieldMultiCheckMultiLineZmianaWielkosci(QList<TPitValueCheck*> aCheckValue, const QString& aNry,
                                                const QString& aCaption, const QString& aPosCheck,
                                                const QString& aPosCheckTop, const QString& aNameCheck,
                                                TPrintLength aWidth, TPrintLength aHeight, TPrintLength aBokKwadratu,
                                                TPrintLength aEditHeight, int32_t aWielkoscCzcionki);

private:
    int32_t fWielkoscCzcionki;
    TPrintLength fEditHeight;
};
