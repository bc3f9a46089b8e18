#pragma once

#include "declarations/forms/PitCurrFields.h"

// A text written one character per square, the squares 1 mm apart.
class TPitFieldTextSquare : public TPitFieldText {
public:
    TPitFieldTextSquare(TPitValueText* aTextValue, const QString& aNr, TPrintLength aWidth, TPrintLength aHeight,
                        int32_t aCount, TPrintLength aSzerokoscKratka, TPrintLength aWysokoscKratka);
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    // Draws the cells from aLeft with their bottom at aBottom and writes the text into them.
    void DrukujKratki(TPrintLength aLeft, TPrintLength aBottom, TPrintLength aPitch, bool aTop, const QString& aText);

    int32_t fCount;
    TPrintLength fSzerokoscKratka;
    TPrintLength fWysokoscKratka;
};

// Cells open at the top that share their sides, 0.5 mm above the bottom of the box.
class TPitFieldTextFrame : public TPitFieldTextSquare {
public:
    using TPitFieldTextSquare::TPitFieldTextSquare;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// Closed cells that share their sides.
class TZusFieldTextSquare : public TPitFieldTextSquare {
public:
    using TPitFieldTextSquare::TPitFieldTextSquare;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// A whole amount written one digit per 4.2 × 6 mm cell, the row centred in the box. An amount of more
// characters than cells is refused (ERangeError naming the field) rather than printed cut.
class TPitFieldCurrSquare : public TPitFieldCurr {
public:
    TPitFieldCurrSquare(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption, TPrintLength aWidth,
                        TPrintLength aHeight, int32_t aCount, TPrintLength aOdDolu);
    static TPitFieldCurrSquare* CreateInt(TPitValueCurr* aCurrValue, const QString& aNr, const QString& aCaption,
                                          TPrintLength aWidth, TPrintLength aHeight, int32_t aCount);
    void AvailableWidth(TPrintLength aWidth) override;
    void PrintEdit(TPrintLength X, TPrintLength Y) override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    // The amount written the shortest way, with the decimal separator of the settings.
    QString Znaki() const;
    void SprawdzKratki() const;

    int32_t fCount;
    TPrintLength fSzerokoscKratka;
    TPrintLength fWysokoscKratka;
    TPrintLength fWysokoscLini;
    TPrintLength fOdDolu;
};
