#pragma once

#include "declarations/forms/PitField.h"

// The line naming the program that printed the form.
QString PitDrukarz(const QString& aProductName, const QString& aFileVersion);

// A caption and one cell holding a fixed page number text.
class TPitNaglowekNrStr : public TPitField {
public:
    TPitNaglowekNrStr(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight, const QString& aNrStr);
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    TPrintLength fSzerokoscKratka;
    TPrintLength fWysokoscKratka;
    QString fNrStrony;
    QString fCaption;
};

// The classic footer: the form's symbol and version in one box, the page of the total in another, mirrored on even
// pages, and the printer line.
class TPitFieldFooter : public TPitField {
public:
    TPitFieldFooter(const QString& aCaption, int32_t aVer, TPrintLength aHeight, TPrintLength aVerShiftX,
                    TPrintLength aWiderFooter, TPrintLength aPageWidth);
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    QString fFooterText;
    QString fVer;
    TPrintLength fVerShiftX;
    TPrintLength fWiderFooter;
    TPrintLength fPageWidth;
};

// A footer at 280.8 mm of an A4 page: version, "Strona p z P" in the middle, the symbol on the right.
class TPitFieldFooterCEIDG : public TPitField {
public:
    TPitFieldFooterCEIDG(const QString& aCaption, const QString& aVerGlowny, TPrintLength aHeight,
                         TPrintLength aVerShiftX, TPrintLength aWiderFooter);
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    QString fFooterText;
    QString fVerGlowny;
    TPrintLength fVerShiftX;
    TPrintLength fWiderFooter;
};
