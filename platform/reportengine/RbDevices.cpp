/*
 * Turns laid-out pages and detail records into files or printed sheets. The layout feeds a TDevice
 * through Columns, DataRow and Page, and Finish completes the output and answers its file names.
 * The PDF and image devices use only the pages; the XLS device uses the records, and a page merely
 * makes sure that its workbook exists. Text output and printing take a whole document in one call
 * instead. In the PDF and XLS devices a Guard turns errors of the writer into errors of the output
 * file.
 */
#include "platform/reportengine/RbDevices.h"

#include "platform/data/ExactSum.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"
#include "platform/reportengine/RbOutputFile.h"
#include "platform/reportengine/RbPdfRender.h"
#include "platform/reportengine/RbRender.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/GifEncoder.h"
#include "platform/xls/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace RbDevices {

namespace {

using RbOutput::CannotWrite;

QPageSize PageSizeOf(const Rb::TPageSetup& page)
{
    // ExactMatch keeps the given millimetres; a looser match could snap them to a standard size
    // close by.
    return QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter, page.PaperName, QPageSize::ExactMatch);
}

void WriteGifFile(const QImage& image, RbOutput::TOutputFile& file)
{
    // The encoder fetches the image row by row through the callback, as 32-bit pixels, so the
    // image has to be in a 32-bit format. An empty reason means success.
    const QString reason = GifEncoder::Write(file.Device(), image.width(), image.height(), [&image](int y) {
        return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    });
    if (!reason.isEmpty())
        file.Fail(reason);
    file.Check();
}

// Opens the output at its first page, so an empty report writes nothing. Drawn by the system's own PDF
// writer: fonts embedded as subsets of the glyphs used.
class TPdfDevice : public TDevice {
public:
    TPdfDevice(const Rb::TPageSetup& page, QString fileName, QString title)
        : FSetup(page), FFileName(std::move(fileName)), FTitle(std::move(title))
    {
    }

    void Columns(const QStringList&) override {}
    void DataRow(const QVariantList&) override {}

    void Page(const RbLayout::TPage& page) override
    {
        if (!FFile) {
            FFile.emplace(FFileName);
            // PDF measures in points, 72 to an inch of 25.4 mm: a width of 210 mm gives about
            // 595.3.
            constexpr double PointsPerMm = 72.0 / 25.4;
            FDocument.emplace(FFile->Device(), FSetup.Width * PointsPerMm, FSetup.Height * PointsPerMm);
            FDocument->SetTitle(FTitle);
            FDocument->SetCreator(QStringLiteral("vhRBcore"));
        }
        Guard([&] { RbPdfRender::DrawPage(*FDocument, page); });
        FFile->Check();
    }

    QStringList Finish() override
    {
        if (!FFile)
            return {};
        Guard([&] { FDocument->Finish(); });
        // The document writes to the file's device, so it is released before the file is finished
        // and renamed.
        FDocument.reset();
        // The PDF format ends with this marker.
        FFile->Finish("%%EOF");
        FFile->Rename();
        return {FFileName};
    }

private:
    // Runs one step of the PDF writer and hands an Exception from it to the output file as that
    // file's failure, keeping the message.
    template <class TAction>
    void Guard(const TAction& action)
    {
        try {
            action();
        } catch (const EReportError&) {
            // Needs a catch of its own ahead of the next one: EReportError is an Exception too and
            // would otherwise be reported a second time as a failure of the file.
            throw;
        } catch (const Exception& error) {
            FFile->Fail(error.Message());
        }
    }

    Rb::TPageSetup FSetup;
    QString FFileName;
    QString FTitle;
    std::optional<RbOutput::TOutputFile> FFile;
    // Declared after FFile so that it is destroyed first, as it refers to that file's device.
    std::optional<TPdfDocument> FDocument;
};

// Every page a file of its own, put in place together at the end.
class TPagedImageDevice : public TDevice {
public:
    // Only the pointer to the format name is kept, so the name has to outlive the device, as a
    // string literal does.
    TPagedImageDevice(const Rb::TPageSetup& page, QString fileName, const char* format, double dpi)
        : FSetup(page), FFileName(std::move(fileName)), FFormat(format), FDpi(dpi)
    {
    }

    void Columns(const QStringList&) override {}
    void DataRow(const QVariantList&) override {}

    void Page(const RbLayout::TPage& page) override
    {
        // Raised before use, so pages count from 1: the first page of raport.gif goes to
        // raport_1.gif.
        auto& file = FFiles.Add(PageFileName(FFileName, ++FPages));
        const QImage image = RbRender::PageImage(FSetup, page, FDpi);
        if (!FFormat)
            WriteGifFile(image, file);
        else if (!image.save(&file.Device(), FFormat))
            file.Fail();
        // Finished at once, so that a long report holds no open file for each page.
        file.Finish();
    }

    QStringList Finish() override { return FFiles.Commit(); }

private:
    Rb::TPageSetup FSetup;
    QString FFileName;
    // Null for GIF, written through giflib.
    const char* FFormat;
    double FDpi;
    int FPages = 0;
    RbOutput::TOutputSet FFiles;
};

// The first sheet carries no number: sheet 1 is "Dane", sheet 2 is "Dane 2".
QString ContinuationSheetName(int sheet)
{
    return sheet == 1 ? QStringLiteral("Dane") : QStringLiteral("Dane %1").arg(sheet);
}

// Streams the detail records into a workbook that is created at the first record or page. The
// header row is kept in FHeader so that each continuation sheet can start with it again.
class TXlsDevice : public TDevice {
public:
    explicit TXlsDevice(QString fileName) : FFileName(std::move(fileName)) {}

    void Columns(const QStringList& columns) override
    {
        // Has to be called before the first record or page, because AddSheet writes the header at
        // the moment it opens a sheet. A second call replaces the columns.
        FHeader.clear();
        for (const QString& column : columns)
            FHeader.push_back({TXlsCell::TKind::Text, 0.0, column});
    }

    void DataRow(const QVariantList& values) override
    {
        Guard([&] {
            Open();
            // The header takes one row of the sheet, which leaves room for 65,535 records; the
            // next record opens "Dane 2".
            if (FWriter->RowCount() == TXlsSheet::MaxRows)
                AddSheet();
            // A member rather than a local, so its storage is reused from row to row.
            FCells.resize(size_t(values.size()));
            for (int col = 0; col < values.size(); ++col)
                FCells[size_t(col)] = CellOf(values[col]);
            FWriter->AppendRow(FCells);
        });
    }

    void Page(const RbLayout::TPage&) override
    {
        // A page has nothing to add to a sheet, but a report that printed pages without any record
        // still gets a workbook with its header row.
        Guard([&] { Open(); });
    }

    QStringList Finish() override
    {
        if (!FWriter)
            return {};
        Guard([&] { FWriter->Finish(); });
        return {FFileName};
    }

private:
    // Translates EXlsError alone; other exceptions pass through unchanged.
    template <class TAction>
    void Guard(const TAction& action)
    {
        try {
            action();
        } catch (const EXlsError& error) {
            // The writer's own failures of the file name it already.
            const QString named = QStringLiteral("Nie można zapisać pliku \"%1\"").arg(QDir::toNativeSeparators(FFileName));
            // A message that already opens with the file name is passed on as it stands, so the
            // name is not given twice.
            if (error.Message().startsWith(named))
                throw EReportError(error.Message());
            CannotWrite(FFileName, error.Message());
        }
    }

    void Open()
    {
        // Later calls do nothing, so records and pages may both call this in any order.
        if (FWriter)
            return;
        FWriter.emplace(FFileName, RbOutput::OwnerAndGroupRead);
        AddSheet();
    }

    void AddSheet()
    {
        FWriter->AddSheet(ContinuationSheetName(++FSheets));
        if (!FHeader.empty())
            FWriter->AppendRow(FHeader, true);
    }

    // The order of the tests decides the kind of cell. Amounts and whole numbers come before the
    // general numeric test, which would pass them through a double, and texts are settled before
    // the date and number tests.
    static TXlsCell CellOf(const QVariant& value)
    {
        if (value.isNull())
            return {};
        if (value.metaType() == QMetaType::fromType<Currency>())
            return XlsAmountCell(value.value<Currency>());
        if (VarIsWhole(value))
            return XlsWholeCell(VarIntegerToInt64(value));
        if (value.metaType().id() == QMetaType::Bool || value.metaType().id() == QMetaType::QString)
            return {TXlsCell::TKind::Text, 0.0, RbExpr::DisplayText(value)};
        if (VarIsDateTime(value))
            return {TXlsCell::TKind::Date, XlsDateSerial(VarToDateTime(value)), {}};
        if (VarIsNumeric(value))
            return {TXlsCell::TKind::Number, VarToDouble(value), {}};
        return {TXlsCell::TKind::Text, 0.0, RbExpr::DisplayText(value)};
    }

    QString FFileName;
    std::vector<TXlsCell> FHeader;
    std::vector<TXlsCell> FCells;
    std::optional<TXlsStreamWriter> FWriter;
    int FSheets = 0;
};

// A piece of text in one row of the text grid; Column counts characters from the left margin.
struct TSegment {
    int Column = 0;
    QString Text;
    bool Bold = false;
};

} // namespace

QString PageFileName(const QString& fileName, int page)
{
    const QFileInfo info(fileName);
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString base = info.fileName();
    if (!ext.isEmpty())
        base.remove(ext);
    // The folder is cut from the name as given, so a relative path stays relative and a bare name
    // gets no folder.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : fileName.left(slash + 1);
    return folder + base + u'_' + QString::number(page) + ext;
}

std::unique_ptr<TDevice> PdfDevice(const Rb::TPageSetup& page, const QString& fileName, const QString& title)
{
    return std::make_unique<TPdfDevice>(page, fileName, title);
}

std::unique_ptr<TDevice> ImageDevice(const Rb::TPageSetup& page, const QString& fileName, const char* format, double dpi)
{
    return std::make_unique<TPagedImageDevice>(page, fileName, format, dpi);
}

std::unique_ptr<TDevice> GifDevice(const Rb::TPageSetup& page, const QString& fileName, double dpi)
{
    return std::make_unique<TPagedImageDevice>(page, fileName, nullptr, dpi);
}

std::unique_ptr<TDevice> XlsDevice(const QString& fileName) { return std::make_unique<TXlsDevice>(fileName); }

// Maps positions inside the page margins to character cells, collects the segments of each row,
// then sorts every row by column and fills the gaps with spaces. For A4 with 10 mm margins and a
// width of 95, one character is (210 - 20) / 95 = 2 mm, so an item 50 mm from the paper's edge
// starts in column (50 - 10) / 2 = 20.
QStringList PageTextLines(const RbLayout::TDocument& document, int index, int width, int height, bool reportText)
{
    const auto& page = document.Page;
    // Both width and height are divisors here, so the caller must pass positive ones.
    const double charWidth = (page.Width - page.Left - page.Right) / width;
    const double lineHeight = (page.Height - page.Top - page.Bottom) / height;
    std::vector<std::vector<TSegment>> rows(static_cast<size_t>(height));
    // Text above or below the grid is dropped, whereas text left of the margin is moved to column
    // 0.
    const auto put = [&](int row, int column, const QString& text, bool bold) {
        if (row >= 0 && row < height && !text.isEmpty())
            rows[size_t(row)].push_back({std::max(column, 0), text, bold});
    };
    for (const auto& item : document.Pages.at(size_t(index)).Items) {
        const int column = int(std::lround((item.Rect.left() - page.Left) / charWidth));
        const int row = int(std::lround((item.Rect.top() - page.Top) / lineHeight));
        // At least one character, so that a very narrow item still leaves a mark.
        const int chars = std::max(1, int(std::lround(item.Rect.width() / charWidth)));
        // Only a level line has a form in text; other items that are not text are left out.
        if (item.Kind == RbLayout::TItemKind::Line && item.Rect.height() == 0) {
            put(row, column, QString(chars, u'-'), false);
            continue;
        }
        if (item.Kind != RbLayout::TItemKind::Text)
            continue;
        const QStringList lines = item.Text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            // Cut to the width of its item, so that a long text does not cover the next column.
            QString text = lines[i].left(chars);
            // Centring pads on the left only: 4 characters in a width of 10 get (10 - 4) / 2 = 3
            // spaces in front.
            if (item.Align == Rb::TAlign::Right)
                text = text.rightJustified(chars);
            else if (item.Align == Rb::TAlign::Center)
                text = QString((chars - text.size()) / 2, u' ') + text;
            // Further lines of a text take the grid rows below, one each, whatever the size of the
            // font.
            put(row + i, column, text, item.Font.Bold);
        }
    }
    QStringList result;
    for (auto& segments : rows) {
        // Stable, so segments that share a column keep the order of the page's items.
        std::stable_sort(segments.begin(), segments.end(),
                         [](const TSegment& a, const TSegment& b) { return a.Column < b.Column; });
        QString line;
        int cursor = 0;
        for (const auto& segment : segments) {
            // When the segment before has already run past this column, the text follows it
            // directly and overwrites nothing.
            if (segment.Column > cursor) {
                line += QString(segment.Column - cursor, u' ');
                cursor = segment.Column;
            }
            const bool tagged = reportText && segment.Bold;
            line += tagged ? QStringLiteral("<B>") + segment.Text + QStringLiteral("</B>") : segment.Text;
            // Counts the text without its bold tags, so what follows a bold segment still lines up
            // with the other rows.
            cursor += int(segment.Text.size());
        }
        while (line.endsWith(u' '))
            line.chop(1);
        result << line;
    }
    // Report text keeps all its lines, as its reader finds the pages by counting them; plain text
    // drops the empty lines at the foot of a page.
    if (!reportText)
        while (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
    return result;
}

QStringList WriteText(const RbLayout::TDocument& document, const QString& fileName, int width, int height,
                      bool reportText)
{
    QStringList lines;
    for (int i = 0; i < int(document.Pages.size()); ++i) {
        // The form feed gets a line of its own between two pages. Report text needs none, since
        // each page there has exactly height lines.
        if (i > 0 && !reportText)
            lines << QStringLiteral("\f");
        lines << PageTextLines(document, i, width, height, reportText);
    }
    RbOutput::TOutputSet files;
    auto& file = files.Add(fileName);
    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    // A failed write answers -1 and a partial one fewer bytes than asked; both count as a failure.
    if (file.Device().write(bytes) != bytes.size())
        file.Fail(file.Device().errorString());
    return files.Commit();
}

bool Print(const RbLayout::TDocument& document, const QString& printerName, bool showDialog, QWidget* parent,
           const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(title);
    // With the full page and no margins the origin lies at the paper's corner, from which the
    // items are measured; their positions already include the page margins.
    printer.setFullPage(true);
    printer.setPageSize(PageSizeOf(document.Page));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (showDialog) {
        // The dialog works on the same printer object, so what the user chooses there replaces the
        // settings made above.
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("Nie można drukować na drukarce \"%1\".").arg(printer.printerName()));
    // Turns the millimetres of the layout into printer dots: at 1200 dots per inch it is about
    // 47.2.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (size_t i = 0; i < document.Pages.size(); ++i) {
        // begin has already opened the first page; asking for one here too would put a blank sheet
        // in front.
        if (i > 0)
            printer.newPage();
        RbRender::DrawPage(painter, document.Pages[i], dotsPerMm);
    }
    painter.end();
    return true;
}

} // namespace RbDevices
