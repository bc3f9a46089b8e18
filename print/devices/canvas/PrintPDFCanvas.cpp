#include "print/devices/canvas/PrintPDFCanvas.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "print/devices/pdf/ExportToPdf.h"
#include "print/devices/text/PlikWydruku.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <cmath>

TPrintCustomPDFCanvas::TPrintCustomPDFCanvas(TPrintManager* aOwner) : TGraphicsBuforCanvas(aOwner)
{
    InitResolution();
}

double TPrintCustomPDFCanvas::Punkty(TPrintLength aWartosc) { return std::nearbyint(aWartosc.ToDouble() * 72.0 / 25.4); }

void TPrintCustomPDFCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    if (fExportToPDF) {
        QString nazwa = aNazwa;
        int32_t rozmiar = aSize;
        if (fPrintParamList) {
            if (fPrintParamList->UseFontName())
                nazwa = fPrintParamList->FontName();
            if (fPrintParamList->UseFontSize())
                rozmiar = int32_t(std::nearbyint(aSize * fPrintParamList->FontSize() / 10.0));
        }
        TPdfFont& font = fExportToPDF->Font();
        font.Name = nazwa;
        font.Size = rozmiar;
        font.Color = Global::ColorToQColor(aColor);
        font.Bold = aStyle & fsBold;
        font.Italic = aStyle & fsItalic;
        font.Underline = aStyle & fsUnderline;
        font.StrikeOut = aStyle & fsStrikeOut;
    }
    TGraphicsBuforCanvas::ZmienFont(aNazwa, aSize, aStyle);
}

void TPrintCustomPDFCanvas::ZmienSize(int32_t aSize)
{
    if (fExportToPDF)
        fExportToPDF->Font().Size = aSize;
    TGraphicsBuforCanvas::ZmienSize(aSize);
}

void TPrintCustomPDFCanvas::TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText)
{
    const TPrintLength wysokosc = TextHeight(aText);
    const TPrintLength szerokosc = aSzerokosc != TPrintLength() && fwyswigOn ? aSzerokosc : TextWidth(aText);
    fExportToPDF->DrawText(CodePage::Encode(aText, CodePage::Ansi), Punkty(X), Punkty(Y - fKorektaPDF),
                           Punkty(szerokosc), Punkty(wysokosc), TPdfAlignment::taLeftJustify);
}

void TPrintCustomPDFCanvas::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    fExportToPDF->DrawRect(Punkty(aLeft), Punkty(aTop), Punkty(aRight), Punkty(aBottom));
}

void TPrintCustomPDFCanvas::Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    fExportToPDF->DrawLine(Punkty(aLeft), Punkty(aTop), Punkty(aRight), Punkty(aBottom));
}

TPrintLength TPrintCustomPDFCanvas::PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli)
{
    return aSzerokoscZnakuTabeli / TPrintLength(2);
}

void TPrintCustomPDFCanvas::DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop,
                                       TPrintLength AWidth, TPrintLength AHeight)
{
    const auto piksele = [this](TPrintLength v) { return int(std::nearbyint(v.ToDouble() * GetDpi() / 25.4)); };
    fExportToPDF->DrawImage(ABitmap, Punkty(ALeft), Punkty(ATop), piksele(AWidth), piksele(AHeight));
}

TPrintPDFCanvas::TPrintPDFCanvas(TPrintManager* aOwner) : TPrintCustomPDFCanvas(aOwner) {}

TPrintPDFCanvas::~TPrintPDFCanvas() = default;

void TPrintPDFCanvas::BeginDoc()
{
    fFileCount = TakePrintFileNumber();
    const QString nazwa = PrintCanvasFactory::CorrectFileName(
        QStringLiteral("%1.%2.pdf").arg(fPrintParamList->FileNameForPrintToFile()).arg(fFileCount));
    const QString sciezka = PlikWydruku::Zarezerwuj(fPrintParamList, nazwa);
    fWriter = std::make_unique<TExportToPdf>(nullptr, sciezka, int(Punkty(fPrintParamList->PageWidth())),
                                             int(Punkty(fPrintParamList->PageHeight())));
    fWriter->SetMarginesLewy(int(Punkty(fPrintParamList->MarginesLewyFiz())));
    fWriter->SetMarginesGorny(int(Punkty(fPrintParamList->MarginesGornyFiz())));
    fWriter->SetEmbedFonts(fPrintParamList->JoinFontToPDF());
    fExportToPDF = fWriter.get();
    fExportToPDF->StartJob();
}

void TPrintPDFCanvas::NewPage() { fExportToPDF->StartPage(); }

void TPrintPDFCanvas::EndPage() { fExportToPDF->EndPage(); }

void TPrintPDFCanvas::EndDoc()
{
    fExportToPDF->EndJob();
    fExportToPDF = nullptr;
    fWriter.reset();
}
