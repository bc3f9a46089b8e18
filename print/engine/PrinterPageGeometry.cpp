/*
 * Asks a temporary QPrinter for its page layout, without starting a document, and copies the
 * sheet, the printable area and the four margins into the parameters.
 */
#include "print/engine/PrinterPageGeometry.h"

#include "platform/printers/Printers.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/settings/PrintParamList.h"

#include <QPageLayout>
#include <QPrinter>

bool ReadPrinterPageGeometry(TPrintParamList& aParamList)
{
    TPrintParamList& p = aParamList;
    SelectPrinterByIndex(int32_t(Printer().Printers().indexOf(p.PrinterName())));
    const QString printerName = Printer().PrinterName();
    if (printerName.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        return false;
    // The orientation has to be in place before the layout is read, since it decides which side of
    // the sheet is the width.
    printer.setPageOrientation(p.Orientation() == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(p.Title());
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // The last check before the first setter, so a failure leaves the page sizes in the parameters
    // as they were.
    if (full.isEmpty() || paint.isEmpty())
        return false;
    p.SetClientPageHeightFiz(Currency::FromDouble(paint.height()));
    p.SetClientPageWidthFiz(Currency::FromDouble(paint.width()));
    p.SetPageHeight(Currency::FromDouble(full.height()));
    p.SetPageWidth(Currency::FromDouble(full.width()));
    p.SetMarginesLewyFiz(Currency::FromDouble(paint.left()));
    p.SetMarginesGornyFiz(Currency::FromDouble(paint.top()));
    // The right and bottom margins are what remains of the stored, already rounded values, so
    // margins and printable area add up exactly to the page: 210 - 5 - 200 = 5. The setters above
    // must therefore run first.
    p.SetMarginesPrawyFiz(p.PageWidth() - p.MarginesLewyFiz() - p.ClientPageWidthFiz());
    p.SetMarginesDolnyFiz(p.PageHeight() - p.MarginesGornyFiz() - p.ClientPageHeightFiz());
    return true;
}
