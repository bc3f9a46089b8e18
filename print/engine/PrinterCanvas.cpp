/*
 * Prints a document through Qt on the printer named in the parameters. BeginDoc selects and opens
 * the printer and hands the painter to the graphics canvas, NewPage moves between pages, and
 * EndDoc sends the document off and releases the printer. Failures on the way are thrown as
 * exceptions with a message for the user.
 */
#include "print/engine/PrinterCanvas.h"

#include "print/engine/PrintContracts.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exception.h"

#include <QPrinter>

QString BrakDrukarki(bool AZainstalowane)
{
    return AZainstalowane ? QStringLiteral("Nie wybrano drukarki, a nie ma ustawionej drukarki domyślnej.")
                          : QStringLiteral("Brak zainstalowanej drukarki.");
}

TPrinterCanvas::TPrinterCanvas() = default;

TPrinterCanvas::~TPrinterCanvas()
{
    // A document left open is ended here, while the printer the painter draws on still exists.
    if (fPainter.isActive())
        fPainter.end();
}

void TPrinterCanvas::BeginDoc()
{
    TGraphicsPrintCanvas::BeginDoc();
    const auto orientation = fPrintParamList->Orientation() == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    SelectPrinterByIndex(int32_t(Printer().Printers().indexOf(fPrintParamList->PrinterName())));
    const QString name = Printer().PrinterName();
    if (name.isEmpty())
        throw Exception(BrakDrukarki(!Printer().Printers().isEmpty()));
    fPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fPrinter->setPrinterName(name);
    if (!fPrinter->isValid())
        throw Exception(QStringLiteral("Drukarka %1 jest niedostępna.").arg(name));
    // The orientation is set before the painter begins, because beginning already opens the first
    // page.
    fPrinter->setPageOrientation(orientation);
    fPrinter->setDocName(fPrintParamList->Title());
    if (!fPainter.begin(fPrinter.get()))
        throw Exception(QStringLiteral("Nie można rozpocząć wydruku na drukarce %1.").arg(name));
    fDPI = fPrinter->resolution();
    SetCanvas(&fPainter, fDPI);
    fJestBeginDoc = true;
}

void TPrinterCanvas::NewPage()
{
    // The painter's begin has opened page one, so the first call after BeginDoc just clears the
    // flag; a real page break here would leave a blank first page.
    if (fJestBeginDoc) {
        fJestBeginDoc = false;
        return;
    }
    if (!fPrinter->newPage())
        throw Exception(QStringLiteral("Drukarka %1 nie przyjęła nowej strony.").arg(fPrinter->printerName()));
}

void TPrinterCanvas::EndDoc()
{
    // Lets EndDoc be called again, or after a BeginDoc that never started the painter.
    if (!fPainter.isActive())
        return;
    if (!fPainter.end())
        throw Exception(QStringLiteral("Drukarka %1 nie przyjęła wydruku.").arg(fPrinter->printerName()));
    fPrinter.reset();
}
