/*
 * Measures and draws for PDF output, with lengths in millimetres outside and typographic points
 * (72 to the inch) inside. Measuring goes through fMiara and works without a document; drawing
 * goes through fExportToPDF, which BeginDoc sets and EndDoc clears, so it is allowed only between
 * them. A font change reaches both, with the same name and size substitutions, so that measured
 * widths agree with the drawn text. TPrintPDFCanvas adds the file and page handling and owns the
 * writer.
 */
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
#include <cstdlib>

namespace {

TPrintLength ZPunktow(double aPunkty) { return TPrintLength::FromDouble(aPunkty * 25.4 / 72.0); }

} // namespace

TPrintCustomPDFCanvas::TPrintCustomPDFCanvas(TPrintManager* aOwner) : TGraphicsBuforCanvas(aOwner)
{
    InitResolution();
    // The measuring canvas's own font until the printout sets one.
    fMiara.SetFont(QStringLiteral("Times New Roman"), 8, false, false);
    UstawMetryke();
}

// Rounds to whole points: 210 mm is 595.28, so 595, and 297 mm is 841.89, so 842.
double TPrintCustomPDFCanvas::Punkty(TPrintLength aWartosc) { return std::nearbyint(aWartosc.ToDouble() * 72.0 / 25.4); }

// Works out the font really used in the PDF, as the parameter list can replace the name and scale
// the size. Without a list both pass through unchanged.
void TPrintCustomPDFCanvas::FontPisarza(const QString& aNazwa, int32_t aSize, QString& aNazwaPisarza,
                                        int32_t& aRozmiarPisarza) const
{
    aNazwaPisarza = aNazwa;
    aRozmiarPisarza = aSize;
    if (fPrintParamList) {
        if (fPrintParamList->UseFontName())
            aNazwaPisarza = fPrintParamList->FontName();
        // FontSize is a scale in tenths, so 10 leaves the size alone: size 8 with a FontSize of 12
        // gives 9.6, rounded to 10.
        if (fPrintParamList->UseFontSize())
            aRozmiarPisarza = int32_t(std::nearbyint(aSize * fPrintParamList->FontSize() / 10.0));
    }
}

// Has to run after each change of fMiara's font, since the baseline, descent and character width
// are kept as copies. The character width is stored doubled.
void TPrintCustomPDFCanvas::UstawMetryke()
{
    fLiniaBazowa = ZPunktow(fMiara.Ascent());
    fKorektaPDF = ZPunktow(fMiara.Descent());
    fSredniaSzerokoscZnaku = ZPunktow(2 * fMiara.AveCharWidth());
}

void TPrintCustomPDFCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    // A canvas used only for measuring has no writer, so just the measuring font below is set.
    if (fExportToPDF) {
        QString nazwa;
        int32_t rozmiar = 0;
        FontPisarza(aNazwa, aSize, nazwa, rozmiar);
        TPdfFont& font = fExportToPDF->Font();
        font.Name = nazwa;
        font.Size = rozmiar;
        font.Color = Global::ColorToQColor(aColor);
        font.Bold = aStyle & fsBold;
        font.Italic = aStyle & fsItalic;
        font.Underline = aStyle & fsUnderline;
        font.StrikeOut = aStyle & fsStrikeOut;
    }
    ZmienFont(aNazwa, aSize, aStyle);
}

void TPrintCustomPDFCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle)
{
    TGraphicsBuforCanvas::ZmienFont(aNazwa, aSize, aStyle);
    QString nazwa;
    int32_t rozmiar = 0;
    FontPisarza(aNazwa, aSize, nazwa, rozmiar);
    // The measuring font takes the size without its sign, while the writer is given it as it
    // stands.
    fMiara.SetFont(nazwa, std::abs(rozmiar), aStyle & fsBold, aStyle & fsItalic);
    UstawMetryke();
}

void TPrintCustomPDFCanvas::ZmienSize(int32_t aSize)
{
    if (fExportToPDF)
        fExportToPDF->Font().Size = aSize;
    TGraphicsBuforCanvas::ZmienSize(aSize);
    fMiara.SetSize(std::abs(aSize));
    UstawMetryke();
}

void TPrintCustomPDFCanvas::SetParams(TPrintParamList* aParamList)
{
    // The metrics are written again after the base call, so they come from fMiara whatever the
    // base does. Font substitutions in the new list take effect at the next ZmienFont, because the
    // font of fMiara is not changed here.
    TGraphicsBuforCanvas::SetParams(aParamList);
    UstawMetryke();
}

TPrintLength TPrintCustomPDFCanvas::TextWidth(const QString& aText) { return ZPunktow(fMiara.Width(aText)); }

TPrintLength TPrintCustomPDFCanvas::TextHeight(const QString&) { return ZPunktow(fMiara.Height()); }

void TPrintCustomPDFCanvas::TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText)
{
    const TPrintLength wysokosc = TextHeight(aText);
    // The given width counts only when it is not zero and fwyswigOn is set; otherwise the text
    // gets its own measured width.
    const TPrintLength szerokosc = aSzerokosc != TPrintLength() && fwyswigOn ? aSzerokosc : TextWidth(aText);
    // The top is raised by the descent of the current font, kept in fKorektaPDF, before the change
    // to points.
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
    // The position is passed in points but the size in pixels at GetDpi: at 300 dpi an image 25.4
    // mm wide is passed as 300, not 72.
    const auto piksele = [this](TPrintLength v) { return int(std::nearbyint(v.ToDouble() * GetDpi() / 25.4)); };
    fExportToPDF->DrawImage(ABitmap, Punkty(ALeft), Punkty(ATop), piksele(AWidth), piksele(AHeight));
}

TPrintPDFCanvas::TPrintPDFCanvas(TPrintManager* aOwner) : TPrintCustomPDFCanvas(aOwner) {}

// Defined here, where ExportToPdf.h is included, because destroying a unique_ptr needs the
// complete type.
TPrintPDFCanvas::~TPrintPDFCanvas() = default;

void TPrintPDFCanvas::BeginDoc()
{
    fFileCount = TakePrintFileNumber();
    // The name is corrected before the path is reserved, so the reserved path and the written file
    // are the same.
    const QString nazwa = PrintCanvasFactory::CorrectFileName(
        QStringLiteral("%1.%2.pdf").arg(fPrintParamList->FileNameForPrintToFile()).arg(fFileCount));
    const QString sciezka = PlikWydruku::Zarezerwuj(fPrintParamList, nazwa);
    fWriter = std::make_unique<TExportToPdf>(nullptr, sciezka, int(Punkty(fPrintParamList->PageWidth())),
                                             int(Punkty(fPrintParamList->PageHeight())));
    // Margins and font embedding are set before StartJob begins the document.
    fWriter->SetMarginesLewy(int(Punkty(fPrintParamList->MarginesLewyFiz())));
    fWriter->SetMarginesGorny(int(Punkty(fPrintParamList->MarginesGornyFiz())));
    fWriter->SetEmbedFonts(fPrintParamList->JoinFontToPDF());
    // A second, non-owning pointer to the writer, through which the base class draws.
    fExportToPDF = fWriter.get();
    fExportToPDF->StartJob();
}

void TPrintPDFCanvas::NewPage() { fExportToPDF->StartPage(); }

void TPrintPDFCanvas::EndPage() { fExportToPDF->EndPage(); }

void TPrintPDFCanvas::EndDoc()
{
    fExportToPDF->EndJob();
    // Cleared before the writer is destroyed, so no dangling pointer stays behind and later font
    // changes only affect measuring.
    fExportToPDF = nullptr;
    fWriter.reset();
}
