/*
 * Forwards a page's texts, rectangles and bitmaps to an RTF document, while the inherited
 * measuring canvas follows the same font changes. The shared code draws through a borrowed
 * document pointer; TPrintRTFCanvas owns the document behind it, makes it in BeginDoc and writes
 * it out in EndDoc. Drawing calls use the pointer unchecked, so they need a document in place,
 * whereas font changes also work without one.
 */
#include "print/devices/canvas/PrintRTFCanvas.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "print/devices/text/PlikWydruku.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "platform/writers/RtfWriter.h"

#include <cmath>

namespace {

double MmRtf(TPrintLength aWartosc) { return aWartosc.ToDouble(); }

} // namespace

void TPrintRTFCustomCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    // A canvas that only measures has no document; the font change then reaches the base class
    // alone.
    if (fExportToRTF) {
        QString nazwa = aNazwa;
        int32_t rozmiar = aSize;
        if (fPrintParamList) {
            if (fPrintParamList->UseFontName())
                nazwa = fPrintParamList->FontName();
            // The forced size scales the requested one on a base of 10: a size of 12 under a
            // forced 8 gives 12 * 8 / 10 = 9.6, rounded to 10.
            if (fPrintParamList->UseFontSize())
                rozmiar = int32_t(std::nearbyint(aSize * fPrintParamList->FontSize() / 10.0));
        }
        TRtfWriter::TFont& font = fExportToRTF->Font();
        font.Nazwa = nazwa;
        font.Rozmiar = rozmiar;
        font.Kolor = Global::ColorToQColor(aColor);
        font.Pogrubiona = aStyle & fsBold;
        font.Pochylona = aStyle & fsItalic;
        font.Podkreslona = aStyle & fsUnderline;
    }
    TGraphicsBuforCanvas::ZmienFont(aNazwa, aSize, aStyle);
}

void TPrintRTFCustomCanvas::ZmienSize(int32_t aSize)
{
    if (fExportToRTF)
        fExportToRTF->Font().Rozmiar = aSize;
    TGraphicsBuforCanvas::ZmienSize(aSize);
}

void TPrintRTFCustomCanvas::TextOut(TPrintLength X, TPrintLength Y, TPrintLength, const QString& aText)
{
    fExportToRTF->Tekst(MmRtf(X), MmRtf(Y), aText);
}

void TPrintRTFCustomCanvas::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    fExportToRTF->Prostokat(MmRtf(aLeft), MmRtf(aTop), MmRtf(aRight), MmRtf(aBottom));
}

TPrintLength TPrintRTFCustomCanvas::PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli)
{
    return aSzerokoscZnakuTabeli / TPrintLength(2);
}

void TPrintRTFCustomCanvas::NewPage()
{
    // fPages counts ended pages, so it is still 0 for the first page, which needs no break before
    // it.
    if (fPages > 0)
        fExportToRTF->NowaStrona();
}

void TPrintRTFCustomCanvas::DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop,
                                       TPrintLength AWidth, TPrintLength AHeight)
{
    fExportToRTF->Obraz(ABitmap, MmRtf(ALeft), MmRtf(ATop), MmRtf(AWidth), MmRtf(AHeight));
}

TPrintRTFCanvas::TPrintRTFCanvas(TPrintManager* aOwner) : TPrintRTFCustomCanvas(aOwner) {}

TPrintRTFCanvas::~TPrintRTFCanvas() = default;

void TPrintRTFCanvas::BeginDoc()
{
    fPages = 0;
    fFileCount = TakePrintFileNumber();
    fDokument = std::make_unique<TRtfWriter>(
        MmRtf(fPrintParamList->MarginesLewyFiz()), MmRtf(fPrintParamList->MarginesGornyFiz()),
        MmRtf(fPrintParamList->MarginesPrawyFiz()), MmRtf(fPrintParamList->MarginesDolnyFiz()),
        fPrintParamList->Orientation() != poPortrait);
    const QString nazwa = PrintCanvasFactory::CorrectFileName(
        QStringLiteral("%1.%2.rtf").arg(fPrintParamList->FileNameForPrintToFile()).arg(fFileCount));
    // EndDoc writes to the path returned here, not to the name asked for.
    fPlik = PlikWydruku::Zarezerwuj(fPrintParamList, nazwa);
    fExportToRTF = fDokument.get();
    fExportToRTF->Font().Nazwa = fPrintParamList->FontName();
    fExportToRTF->Font().Rozmiar = fPrintParamList->FontSize();
}

void TPrintRTFCanvas::EndDoc()
{
    fExportToRTF = nullptr;
    // The document moves into a local, so it is freed on return even when writing throws; the
    // drawing pointer is cleared before that.
    const std::unique_ptr<TRtfWriter> dokument = std::move(fDokument);
    // The name was taken by an empty file of this printout: a failure removes it as well.
    dokument->Zapisz(fPlik, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
}
