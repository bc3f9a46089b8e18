#pragma once

#include "platform/reportengine/RbLayout.h"

#include <QStringList>

#include <memory>

class QWidget;

// The output devices, by the device names of the export kinds. Each answers the files it wrote.
namespace RbDevices {

// The file of one page of a per-page output: "folder/name_3.gif" for "folder/name.gif".
QString PageFileName(const QString& fileName, int page);

// An export device fed by the layout page by page; Finish puts its files in place and answers them.
// A device that was never given anything writes nothing. Until Finish succeeds no file of the output
// exists under its final name, and a device dropped before that leaves nothing behind.
class TDevice : public RbLayout::TSink {
public:
    virtual QStringList Finish() = 0;
};

// "PDF": one file through the system's own PDF writer, fonts embedded as subsets of the glyphs used.
std::unique_ptr<TDevice> PdfDevice(const Rb::TPageSetup& page, const QString& fileName, const QString& title);
// "PNG", "JPEG", "BMP": one file per page, drawn at `dpi`.
std::unique_ptr<TDevice> ImageDevice(const Rb::TPageSetup& page, const QString& fileName, const char* format, double dpi);
// "GIF": one file per page through giflib, in a fixed 256-colour palette.
std::unique_ptr<TDevice> GifDevice(const Rb::TPageSetup& page, const QString& fileName, double dpi);
// "XLSData": the detail records as rows, the data fields as columns under a header row. A sheet holds
// 65,535 records; further records go on in sheets "Dane 2", "Dane 3", ... under the same header row.
std::unique_ptr<TDevice> XlsDevice(const QString& fileName);
// "TextFile" (pages separated by a form feed) and "ReportTextFile" (pages of exactly `height` lines, bold
// text between the tags <B> and </B>): the pages on a grid of `width` characters by `height` lines, UTF-8.
QStringList WriteText(const RbLayout::TDocument& document, const QString& fileName, int width, int height,
                      bool reportText);
// The lines of one page on the text grid.
QStringList PageTextLines(const RbLayout::TDocument& document, int index, int width, int height, bool reportText);
// "Printer": through the print system; false when the user cancels the print dialog.
bool Print(const RbLayout::TDocument& document, const QString& printerName, bool showDialog, QWidget* parent,
           const QString& title);

} // namespace RbDevices
