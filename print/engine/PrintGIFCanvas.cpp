/*
 * Paints each page on a white 96 dpi bitmap and saves it as a GIF file when the page ends.
 * BeginDoc makes the bitmap and hands the painter to the base canvas, NewPage starts the painter,
 * EndPage stops it and saves, and EndDoc drops the bitmap, so the calls must come in that order.
 */
#include "print/engine/PrintGIFCanvas.h"

#include "foundation/messages/komunikaty.h"
#include "print/engine/GifWriter.h"
#include "print/engine/KatalogWydrukow.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"


namespace {

constexpr int32_t GifDpi = 96;
// The numbered variants tried are _1 to _25: the search itself goes one past the count it is given.
constexpr int NameVariants = 25;
constexpr int NameVariantsCount = NameVariants - 1;

} // namespace

TPrintGIFCanvas::~TPrintGIFCanvas()
{
    if (fPainter.isActive())
        fPainter.end();
}

int32_t TPrintGIFCanvas::NextDocumentNumber() { return PrintFileCounter; }

void TPrintGIFCanvas::BeginDoc()
{
    TGraphicsPrintCanvas::BeginDoc();
    fFileCount = TakePrintFileNumber();
    FBitmap = std::make_unique<QImage>();
    SetCanvas(&fPainter, GifDpi);
}

void TPrintGIFCanvas::ResetPageBitmap()
{
    // Qt does not allow an image to be replaced while a painter is active on it.
    if (fPainter.isActive())
        fPainter.end();
    *FBitmap = QImage(ToPixels(fPrintParamList->PageWidth()), ToPixels(fPrintParamList->PageHeight()),
                      QImage::Format_RGB32);
    FBitmap->fill(Qt::white);
    fPainter.begin(FBitmap.get());
}

void TPrintGIFCanvas::NewPage()
{
    ++fPageCount;
    ResetPageBitmap();
}

void TPrintGIFCanvas::EndPage()
{
    // The painter ends first, so that the image is complete when it is saved.
    fPainter.end();
    const QString name = PageFileName();
    GifWriter::Save(*FBitmap, name, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    fPrintParamList->SetGeneratedFile(name);
    ResetPageBitmap();
}

void TPrintGIFCanvas::EndDoc()
{
    if (fPainter.isActive())
        fPainter.end();
    FBitmap.reset();
}

QString TPrintGIFCanvas::PageFileName()
{
    const QString folder = fPrintParamList->DirectoryName();
    KatalogWydrukow::Przygotuj(folder);
    // File name A, page 2 and document 3 give A.2.3.gif.
    const QString name = PrintCanvasFactory::CorrectFileName(
        QStringLiteral("%1.%2.%3.gif").arg(fPrintParamList->FileNameForPrintToFile()).arg(fPageCount).arg(fFileCount));
    QString result;
    QString why;
    if (!KatalogWydrukow::WolnaNazwa(folder, name, NameVariantsCount, result, why)) {
        BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + why, 100);
        // Abort throws, so EndPage saves nothing when no free name was found.
        Abort();
    }
    return result;
}
