#include "platform/reportengine/RbDevices.h"

#include "platform/data/Variants.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"
#include "platform/reportengine/RbRender.h"
#include "platform/xls/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace RbDevices {

namespace {

[[noreturn]] void CannotWrite(const QString& fileName, const QString& why = {})
{
    throw EReportError(QStringLiteral("Nie można zapisać pliku \"%1\"%2.")
                           .arg(QDir::toNativeSeparators(fileName), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

QPageSize PageSizeOf(const Rb::TPageSetup& page)
{
    return QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter, page.PaperName, QPageSize::ExactMatch);
}

// 216 colours of the 6x6x6 cube and 40 greys.
constexpr int CubeLevels = 6;
constexpr int GreyLevels = 40;

int PaletteIndex(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (std::max({r, g, b}) - std::min({r, g, b}) < 16) {
        const int grey = (r * 30 + g * 59 + b * 11) / 100;
        return CubeLevels * CubeLevels * CubeLevels + (grey * (GreyLevels - 1) + 127) / 255;
    }
    const auto level = [](int c) { return (c * (CubeLevels - 1) + 127) / 255; };
    return (level(r) * CubeLevels + level(g)) * CubeLevels + level(b);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
struct TMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

void WriteGifFile(const QImage& image, const QString& fileName)
{
    GifColorType colors[256];
    for (int r = 0; r < CubeLevels; ++r)
        for (int g = 0; g < CubeLevels; ++g)
            for (int b = 0; b < CubeLevels; ++b) {
                auto& color = colors[(r * CubeLevels + g) * CubeLevels + b];
                color.Red = GifByteType(r * 51);
                color.Green = GifByteType(g * 51);
                color.Blue = GifByteType(b * 51);
            }
    for (int i = 0; i < GreyLevels; ++i) {
        auto& color = colors[CubeLevels * CubeLevels * CubeLevels + i];
        color.Red = color.Green = color.Blue = GifByteType(i * 255 / (GreyLevels - 1));
    }
    std::unique_ptr<ColorMapObject, TMapFree> map(GifMakeMapObject(256, colors));
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error));
    if (!gif)
        CannotWrite(fileName, QString::fromUtf8(GifErrorString(error)));
    const int width = image.width(), height = image.height();
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR
        || EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        CannotWrite(fileName, QString::fromUtf8(GifErrorString(gif->Error)));
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = GifPixelType(PaletteIndex(pixels[x]));
        if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR)
            CannotWrite(fileName, QString::fromUtf8(GifErrorString(gif->Error)));
    }
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        CannotWrite(fileName, QString::fromUtf8(GifErrorString(error)));
}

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
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : fileName.left(slash + 1);
    return folder + base + u'_' + QString::number(page) + ext;
}

QStringList WritePdf(const RbLayout::TDocument& document, const QString& fileName, const QString& title)
{
    {
        QPdfWriter writer(fileName);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("vhRBcore"));
        writer.setPageSize(PageSizeOf(document.Page));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            CannotWrite(fileName);
        const double dotsPerMm = writer.resolution() / 25.4;
        for (size_t i = 0; i < document.Pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            RbRender::DrawPage(painter, document.Pages[i], dotsPerMm);
        }
        if (!painter.end())
            CannotWrite(fileName);
    }
    if (!QFileInfo(fileName).isFile())
        CannotWrite(fileName);
    return {fileName};
}

QStringList WriteImages(const RbLayout::TDocument& document, const QString& fileName, const char* format, double dpi)
{
    QStringList files;
    for (int i = 0; i < int(document.Pages.size()); ++i) {
        const QString page = PageFileName(fileName, i + 1);
        if (!RbRender::PageImage(document, i, dpi).save(page, format))
            CannotWrite(page);
        files << page;
    }
    return files;
}

QStringList WriteGif(const RbLayout::TDocument& document, const QString& fileName, double dpi)
{
    QStringList files;
    for (int i = 0; i < int(document.Pages.size()); ++i) {
        const QString page = PageFileName(fileName, i + 1);
        WriteGifFile(RbRender::PageImage(document, i, dpi), page);
        files << page;
    }
    return files;
}

QStringList WriteXls(const RbLayout::TDocument& document, const QString& fileName)
{
    TXlsWorkbook workbook;
    TXlsSheet& sheet = workbook.AddSheet(QStringLiteral("Dane"));
    for (int col = 0; col < document.DataColumns.size(); ++col)
        sheet.SetText(0, col, document.DataColumns[col]);
    sheet.SetBoldRow(0);
    for (size_t r = 0; r < document.DataRows.size(); ++r) {
        const int row = int(r) + 1;
        const auto& values = document.DataRows[r];
        for (int col = 0; col < values.size(); ++col) {
            const QVariant& value = values[col];
            if (value.isNull())
                continue;
            if (value.metaType() == QMetaType::fromType<Currency>())
                sheet.SetCurrency(row, col, value.value<Currency>());
            else if (value.metaType().id() == QMetaType::Bool || value.metaType().id() == QMetaType::QString)
                sheet.SetText(row, col, RbExpr::DisplayText(value));
            else if (VarIsDateTime(value))
                sheet.SetDate(row, col, VarToDateTime(value));
            else if (VarIsNumeric(value))
                sheet.SetNumber(row, col, VarToDouble(value));
            else
                sheet.SetText(row, col, RbExpr::DisplayText(value));
        }
    }
    try {
        workbook.SaveToFile(fileName);
    } catch (const EXlsError& error) {
        CannotWrite(fileName, error.Message());
    }
    return {fileName};
}

QStringList PageTextLines(const RbLayout::TDocument& document, int index, int width, int height, bool reportText)
{
    const auto& page = document.Page;
    const double charWidth = (page.Width - page.Left - page.Right) / width;
    const double lineHeight = (page.Height - page.Top - page.Bottom) / height;
    std::vector<std::vector<TSegment>> rows(static_cast<size_t>(height));
    const auto put = [&](int row, int column, const QString& text, bool bold) {
        if (row >= 0 && row < height && !text.isEmpty())
            rows[size_t(row)].push_back({std::max(column, 0), text, bold});
    };
    for (const auto& item : document.Pages.at(size_t(index)).Items) {
        const int column = int(std::lround((item.Rect.left() - page.Left) / charWidth));
        const int row = int(std::lround((item.Rect.top() - page.Top) / lineHeight));
        const int chars = std::max(1, int(std::lround(item.Rect.width() / charWidth)));
        if (item.Kind == RbLayout::TItemKind::Line && item.Rect.height() == 0) {
            put(row, column, QString(chars, u'-'), false);
            continue;
        }
        if (item.Kind != RbLayout::TItemKind::Text)
            continue;
        const QStringList lines = item.Text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            QString text = lines[i].left(chars);
            if (item.Align == Rb::TAlign::Right)
                text = text.rightJustified(chars);
            else if (item.Align == Rb::TAlign::Center)
                text = QString((chars - text.size()) / 2, u' ') + text;
            put(row + i, column, text, item.Font.Bold);
        }
    }
    QStringList result;
    for (auto& segments : rows) {
        std::stable_sort(segments.begin(), segments.end(),
                         [](const TSegment& a, const TSegment& b) { return a.Column < b.Column; });
        QString line;
        int cursor = 0;
        for (const auto& segment : segments) {
            if (segment.Column > cursor) {
                line += QString(segment.Column - cursor, u' ');
                cursor = segment.Column;
            }
            const bool tagged = reportText && segment.Bold;
            line += tagged ? QStringLiteral("<B>") + segment.Text + QStringLiteral("</B>") : segment.Text;
            cursor += int(segment.Text.size());
        }
        while (line.endsWith(u' '))
            line.chop(1);
        result << line;
    }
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
        if (i > 0 && !reportText)
            lines << QStringLiteral("\f");
        lines << PageTextLines(document, i, width, height, reportText);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(fileName, file.errorString());
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!file.commit())
        CannotWrite(fileName, file.errorString());
    return {fileName};
}

bool Print(const RbLayout::TDocument& document, const QString& printerName, bool showDialog, QWidget* parent,
           const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(title);
    printer.setFullPage(true);
    printer.setPageSize(PageSizeOf(document.Page));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("Nie można drukować na drukarce \"%1\".").arg(printer.printerName()));
    const double dotsPerMm = printer.resolution() / 25.4;
    for (size_t i = 0; i < document.Pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        RbRender::DrawPage(painter, document.Pages[i], dotsPerMm);
    }
    painter.end();
    return true;
}

} // namespace RbDevices
