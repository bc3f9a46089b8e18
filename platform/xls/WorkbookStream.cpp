#include "platform/xls/WorkbookStream.h"

#include "platform/xls/XlsWriter.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Biff;

namespace {

constexpr uint16_t BiffVersion = 0x0600;
constexpr uint16_t BofGlobals = 0x0005;
constexpr uint16_t BofWorksheet = 0x0010;
constexpr uint16_t CodePageUtf16 = 1200;
using BiffWorkbook::RowsPerBlock;

// Number formats of our own start at 164; below are Excel's built-in ones.
constexpr uint16_t FormatGeneral = 0;
constexpr uint16_t FormatDate = 164;
constexpr uint16_t FormatDateTime = 165;
constexpr uint16_t FormatTime = 166;

constexpr uint16_t FontNormal = 0;
constexpr uint16_t FontBold = 1;

// XFs 0-14 are the style XFs Excel expects, 15 the default cell XF; ours follow in pairs (normal, bold).
constexpr int StyleXfCount = 15;
constexpr uint16_t XfDefaultCell = 15;

enum class TCellFormat { General = 0, Date = 1, DateTime = 2, Time = 3 };
constexpr uint16_t CellFormats[] = {FormatGeneral, FormatDate, FormatDateTime, FormatTime};

uint16_t CellXf(TCellFormat format, bool bold)
{
    return uint16_t(XfDefaultCell + 1 + 2 * int(format) + (bold ? 1 : 0));
}

TCellFormat DateFormatOf(double serial)
{
    const double whole = std::floor(serial);
    const qint64 ms = qRound64((serial - whole) * 86400000.0);
    if (ms == 0 || ms == 86400000)
        return TCellFormat::Date;
    return whole == 0.0 ? TCellFormat::Time : TCellFormat::DateTime;
}

QByteArray Bof(uint16_t kind)
{
    QByteArray data;
    PutU16(data, BiffVersion);
    PutU16(data, kind);
    PutU16(data, 0x0DBB); // build
    PutU16(data, 0x07CC); // year
    PutU32(data, 0);      // file history
    PutU32(data, 0x06);   // lowest BIFF version that can read the file
    return data;
}

QByteArray Font(bool bold, bool italic)
{
    QByteArray data;
    PutU16(data, 200); // 10 points in twentieths
    // Bold is flagged as well as weighted: older readers look only at the flag.
    PutU16(data, uint16_t((bold ? 0x0001 : 0) | (italic ? 0x0002 : 0)));
    PutU16(data, 0x7FFF); // automatic colour
    PutU16(data, bold ? 700 : 400);
    PutU16(data, 0); // no super/subscript
    PutU8(data, 0);  // no underline
    PutU8(data, 0);  // family
    PutU8(data, 0);  // character set: strings are Unicode anyway
    PutU8(data, 0);
    PutShortUnicodeString(data, QStringLiteral("Arial"));
    return data;
}

QByteArray Format(uint16_t index, const QString& code)
{
    QByteArray data;
    PutU16(data, index);
    PutUnicodeString(data, code);
    return data;
}

QByteArray Xf(uint16_t font, uint16_t format, bool style, uint8_t usedAttributes)
{
    QByteArray data;
    PutU16(data, font);
    PutU16(data, format);
    // Locked; a style XF has no parent (0xFFF), a cell XF has the Normal style.
    PutU16(data, style ? 0xFFF5 : 0x0001);
    PutU8(data, 0x20); // general alignment, bottom
    PutU8(data, 0);    // rotation
    PutU8(data, 0);    // indent, shrink, reading order
    PutU8(data, usedAttributes);
    PutU32(data, 0);      // no borders
    PutU32(data, 0);      // border colours
    PutU16(data, 0x20C0); // pattern colours: automatic foreground and background
    return data;
}

} // namespace

TWorkbookStreamWriter::TWorkbookStreamWriter(const std::vector<const TXlsSheet*>& sheets) : FSheets(sheets) {}

QByteArray TWorkbookStreamWriter::Write()
{
    WriteGlobals();
    for (size_t i = 0; i < FSheets.size(); ++i) {
        FStream.PatchU32(FSheetOffsetPositions[i], uint32_t(FStream.Position()));
        WriteSheet(*FSheets[i], i == 0);
    }
    return FStream.Bytes();
}

void TWorkbookStreamWriter::WriteGlobals()
{
    // Strings are indexed in the order the cells are written.
    QStringList names;
    for (const TXlsSheet* sheet : FSheets) {
        names << sheet->Name();
        for (const auto& [key, cell] : sheet->Cells())
            if (cell.Kind == TXlsSheet::TCellKind::Text)
                FStrings.Add(cell.Text);
    }
    FSheetOffsetPositions = BiffWorkbook::WriteGlobals(FStream, names, FStrings);
}

namespace {

void WriteFormatting(TBiffStream& FStream)
{
    // The fifth font record would have index 5 (index 4 does not exist): four fonts are enough.
    FStream.Write(RecordType::Font, Font(false, false));
    FStream.Write(RecordType::Font, Font(true, false));
    FStream.Write(RecordType::Font, Font(false, true));
    FStream.Write(RecordType::Font, Font(true, true));

    FStream.Write(RecordType::Format, Format(FormatDate, QStringLiteral("yyyy-mm-dd")));
    FStream.Write(RecordType::Format, Format(FormatDateTime, QStringLiteral("yyyy-mm-dd hh:mm:ss")));
    FStream.Write(RecordType::Format, Format(FormatTime, QStringLiteral("hh:mm:ss")));

    // Style XF 0 is Normal and defines everything; the others leave every attribute to it.
    FStream.Write(RecordType::Xf, Xf(FontNormal, FormatGeneral, true, 0x00));
    for (int i = 1; i < StyleXfCount; ++i)
        FStream.Write(RecordType::Xf, Xf(FontNormal, FormatGeneral, true, 0xF4));
    FStream.Write(RecordType::Xf, Xf(FontNormal, FormatGeneral, false, 0x00));
    for (const uint16_t format : CellFormats) {
        FStream.Write(RecordType::Xf, Xf(FontNormal, format, false, 0xFC));
        FStream.Write(RecordType::Xf, Xf(FontBold, format, false, 0xFC));
    }

    QByteArray style;
    PutU16(style, 0x8000); // built-in style on XF 0
    PutU8(style, 0);       // Normal
    PutU8(style, 0xFF);
    FStream.Write(RecordType::Style, style);
}

} // namespace

void TWorkbookStreamWriter::WriteSheet(const TXlsSheet& sheet, bool active)
{
    const auto& cells = sheet.Cells();
    if (cells.empty()) {
        BiffWorkbook::WriteSheetStart(FStream, 0, 0, 0, 0);
    } else {
        int firstCol = TXlsSheet::MaxColumns;
        int lastCol = 0;
        for (const auto& entry : cells) {
            firstCol = std::min(firstCol, TXlsSheet::ColOf(entry.first));
            lastCol = std::max(lastCol, TXlsSheet::ColOf(entry.first));
        }
        BiffWorkbook::WriteSheetStart(FStream, TXlsSheet::RowOf(cells.begin()->first),
                                      TXlsSheet::RowOf(cells.rbegin()->first) + 1, firstCol, lastCol + 1);
    }

    for (const auto& [col, characters] : sheet.ColumnWidths()) {
        QByteArray info;
        PutU16(info, uint16_t(col));
        PutU16(info, uint16_t(col));
        PutU16(info, uint16_t(std::lround(characters * 256.0)));
        PutU16(info, XfDefaultCell);
        PutU16(info, 0);
        PutU16(info, 0);
        FStream.Write(RecordType::ColInfo, info);
    }

    // Excel writes rows in blocks of 32: the ROW records, then their cells.
    std::vector<int> block;
    for (const auto& entry : cells) {
        const int row = TXlsSheet::RowOf(entry.first);
        if (!block.empty() && block.back() == row)
            continue;
        if (!block.empty() && row / RowsPerBlock != block.front() / RowsPerBlock) {
            WriteRowBlock(sheet, block);
            block.clear();
        }
        block.push_back(row);
    }
    if (!block.empty())
        WriteRowBlock(sheet, block);
    BiffWorkbook::WriteSheetEnd(FStream, active);
}

void TWorkbookStreamWriter::WriteRowBlock(const TXlsSheet& sheet, const std::vector<int>& rows)
{
    const auto& cells = sheet.Cells();
    const auto first = cells.lower_bound(uint32_t(rows.front()) << 8);
    const auto end = cells.lower_bound(uint32_t(rows.back() + 1) << 8);

    for (const int row : rows) {
        const auto rowFirst = cells.lower_bound(uint32_t(row) << 8);
        const auto rowLast = std::prev(cells.lower_bound(uint32_t(row + 1) << 8));
        BiffWorkbook::WriteRow(FStream, row, TXlsSheet::ColOf(rowFirst->first), TXlsSheet::ColOf(rowLast->first) + 1);
    }
    for (auto it = first; it != end; ++it) {
        const int row = TXlsSheet::RowOf(it->first);
        const TXlsSheet::TCell& cell = it->second;
        const int64_t index = cell.Kind == TXlsSheet::TCellKind::Text ? int64_t(FStrings.IndexOf(cell.Text)) : -1;
        BiffWorkbook::WriteCell(FStream, row, TXlsSheet::ColOf(it->first), cell, sheet.IsBoldRow(row), index);
    }
}

namespace BiffWorkbook {

std::vector<int> WriteGlobals(TBiffStream& stream, const QStringList& sheetNames, const TSharedStringTable& strings)
{
    stream.Write(RecordType::Bof, Bof(BofGlobals));
    QByteArray codePage;
    PutU16(codePage, CodePageUtf16);
    stream.Write(RecordType::CodePage, codePage);

    QByteArray window;
    PutU16(window, 0x0168); // position and size in twips
    PutU16(window, 0x001E);
    PutU16(window, 0x3A98);
    PutU16(window, 0x2328);
    PutU16(window, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    PutU16(window, 0);      // active sheet
    PutU16(window, 0);      // first visible tab
    PutU16(window, 1);      // selected sheets
    PutU16(window, 0x0258); // tab bar width ratio
    stream.Write(RecordType::Window1, window);

    // Dates are serial days of the 1900 system.
    QByteArray date1904;
    PutU16(date1904, 0);
    stream.Write(RecordType::Date1904, date1904);

    WriteFormatting(stream);

    std::vector<int> offsetPositions;
    for (const QString& name : sheetNames) {
        QByteArray data;
        PutU32(data, 0);
        PutU8(data, 0); // visible
        PutU8(data, 0); // worksheet
        PutShortUnicodeString(data, name);
        offsetPositions.push_back(stream.Position() + 4);
        stream.Write(RecordType::BoundSheet, data);
    }
    strings.Write(stream);
    stream.Write(RecordType::Eof, {});
    return offsetPositions;
}

void WriteSheetStart(TBiffStream& stream, int firstRow, int endRow, int firstCol, int endCol)
{
    stream.Write(RecordType::Bof, Bof(BofWorksheet));
    QByteArray dimensions;
    PutU32(dimensions, uint32_t(firstRow));
    PutU32(dimensions, uint32_t(endRow));
    PutU16(dimensions, uint16_t(firstCol));
    PutU16(dimensions, uint16_t(endCol));
    PutU16(dimensions, 0);
    stream.Write(RecordType::Dimensions, dimensions);
}

void WriteSheetEnd(TBiffStream& stream, bool active)
{
    QByteArray window;
    PutU16(window, active ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline; the active sheet is selected
    PutU16(window, 0);                        // first visible row
    PutU16(window, 0);                        // first visible column
    PutU16(window, 0x0040);                   // automatic grid colour
    PutU16(window, 0);
    PutU16(window, 0); // default zoom
    PutU16(window, 0);
    PutU32(window, 0);
    stream.Write(RecordType::Window2, window);
    stream.Write(RecordType::Eof, {});
}

void WriteRow(TBiffStream& stream, int row, int firstCol, int endCol)
{
    QByteArray data;
    PutU16(data, uint16_t(row));
    PutU16(data, uint16_t(firstCol));
    PutU16(data, uint16_t(endCol));
    PutU16(data, 0x00FF); // default height
    PutU16(data, 0);
    PutU16(data, 0);
    PutU32(data, 0x000F0100); // no own format, default cell XF
    stream.Write(RecordType::Row, data);
}

void WriteCell(TBiffStream& stream, int row, int col, const TXlsCell& cell, bool bold, int64_t stringIndex)
{
    QByteArray data;
    PutU16(data, uint16_t(row));
    PutU16(data, uint16_t(col));
    switch (cell.Kind) {
    case TXlsCell::TKind::Text:
        PutU16(data, CellXf(TCellFormat::General, bold));
        if (stringIndex < 0) {
            PutUnicodeString(data, cell.Text);
            stream.Write(RecordType::Label, data);
        } else {
            PutU32(data, uint32_t(stringIndex));
            stream.Write(RecordType::LabelSst, data);
        }
        break;
    case TXlsCell::TKind::Number:
        PutU16(data, CellXf(TCellFormat::General, bold));
        PutF64(data, cell.Number);
        stream.Write(RecordType::Number, data);
        break;
    case TXlsCell::TKind::Date:
        PutU16(data, CellXf(DateFormatOf(cell.Number), bold));
        PutF64(data, cell.Number);
        stream.Write(RecordType::Number, data);
        break;
    case TXlsCell::TKind::Blank:
        PutU16(data, CellXf(TCellFormat::General, bold));
        stream.Write(RecordType::Blank, data);
        break;
    }
}

} // namespace BiffWorkbook
