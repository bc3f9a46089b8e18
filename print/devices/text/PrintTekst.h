#pragma once

#include "print/devices/text/SiatkaTekstowa.h"
#include "print/engine/PrintCanvas.h"

#include <QByteArray>

#include <array>

// The control codes in use, as code characters (KodyDruk::ZnakKodu); indexes 1 to 40 are entries 0 to 39.
struct TKodyPrnTxt {
    std::array<QString, 40> CPI;
    std::array<QString, 40> LPI;
    QString BoldOn;
    QString BoldOff;
    QString ItalicOn;
    QString ItalicOff;
    QString WideOn;
    QString WideOff;
    QString NextPage;
    QString Init;
};

// The output canvas of text mode: texts and box lines land in a character grid, one grid per block, and
// each grid line leaves with the control codes where bold or italic print starts and stops. It writes
// nothing itself: the sinks derived from it decide where the lines go.
class TPrintTekst : public IPrintCanvas {
public:
    // The Polish-letter conversion that is off.
    static constexpr uint8_t BezTlumaczenia = 255;

    TPrintTekst();

    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool) override {}
    void SetPenColor(int32_t) override {}
    void SetPenWidth(TPrintLength) override {}
    void SetPenStyle(Qt::PenStyle) override {}
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    TPrintLength PenWidth() override { return fSredniaSzerokoscZnaku; }
    void SetBrushColor(int32_t) override {}
    void SetBrushStyle(Qt::BrushStyle) override {}
    TPrintLength PrzesuniecieTabeli(TPrintLength) override { return TPrintLength(); }
    TPrintLength AscentHeight() override { return TPrintLength(); }
    void PoczatekBloku(TPrintLength aStartY) override;
    void KoniecBloku() override;
    void BeginDoc() override;
    void NewPage() override {}
    void EndPage() override {}
    void EndDoc() override {}
    void SetParams(TPrintParamList* aParamList) override;
    void DrawBitmap(const QImage&, TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void RoundRect(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void VerticalSpace(TPrintLength aHeight) override;
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    void SetLPI(int32_t aLPI);
    virtual void ZmienStyle(TFontStyles aStyle);
    // The older line-report printer hands its codes over this way.
    virtual void SetKodyDrukarki(const TKodyPrnTxt& aKody);

    int32_t CPI() const { return fCPI; }
    int32_t LPI() const { return fLPI; }
    TPrintLength SredniaSzerokoscZnaku() const { return fSredniaSzerokoscZnaku; }
    TPrintLength WysokoscLinii() const { return fWysokoscLinii; }
    const TSiatkaTekstowa& Siatka() const { return fSiatkaTekstowa; }
    // Line i of the grid with its codes; emitting it moves the style in force on.
    QString Linia(int32_t i) { return PodajLinie(i); }
    // Windows-1250 bytes of an emitted line with its Polish letters converted as set.
    QByteArray Bajty(const QString& aTekst) const;

protected:
    virtual QString PodajLinie(int32_t i);
    virtual QString KodCPI() { return QString(); }
    virtual QString KodLPI() { return QString(); }
    virtual void WczytajKody();
    // The sinks that print take the conversion from the settings.
    void UstawTlumaczenie();
    // The code of the current CPI (5 as 10) and of the settings' LPI.
    QString KodCPIZKodow() const;
    QString KodLPIZKodow() const;

    TPrintLength fSredniaSzerokoscZnaku;
    TPrintLength fWysokoscLinii;
    bool fWlaczonoBlokade = false;
    bool fPozwolZmienicSize = false;
    TPrintLength fStartY;
    TFontStyles fStyle = 0;
    QString fFontName;
    int32_t fColor = 0;
    int32_t fSize = 0;
    TKodyPrnTxt fKody;
    int32_t fCPI = 10;
    int32_t fLPI = 8;
    TSiatkaTekstowa fSiatkaTekstowa;
    TPrintParamList* fPrintParamList = nullptr;
    uint8_t fTranslate = BezTlumaczenia;

private:
    QString KodyStylu(const TTextProperties* aStary, const TTextProperties* aNowy) const;
    static void UsunZamknieciaNaStyku(TTextPropertiesList& aZnaczniki);

    bool fJestAktTextProp = false;
    TTextProperties faktTextProp;
};
