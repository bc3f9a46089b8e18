#pragma once

#include "platform/xls/BiffRecords.h"
#include "platform/xls/SharedStringTable.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

class TXlsSheet;
struct TXlsCell;

// Lays out the BIFF8 "Workbook" stream: the globals with the shared strings, then every sheet.
class TWorkbookStreamWriter {
public:
    explicit TWorkbookStreamWriter(const std::vector<const TXlsSheet*>& sheets);
    QByteArray Write();

private:
    void WriteGlobals();
    void WriteSheet(const TXlsSheet& sheet, bool active);
    void WriteRowBlock(const TXlsSheet& sheet, const std::vector<int>& rows);

    std::vector<const TXlsSheet*> FSheets;
    Biff::TBiffStream FStream;
    TSharedStringTable FStrings;
    // Position of each BOUNDSHEET's sheet offset, filled in once the sheet is written.
    std::vector<int> FSheetOffsetPositions;
};

// The records of a workbook stream, for the writer that builds it whole and the one that streams its rows.
namespace BiffWorkbook {

// BOF, code page, window, date system, fonts, formats, XFs, one BOUNDSHEET per sheet (answering where each
// sheet's offset goes), the shared strings and EOF.
std::vector<int> WriteGlobals(Biff::TBiffStream& stream, const QStringList& sheetNames, const TSharedStringTable& strings);
// BOF and DIMENSIONS of a worksheet whose cells lie in rows [firstRow, endRow) and columns [firstCol, endCol).
void WriteSheetStart(Biff::TBiffStream& stream, int firstRow, int endRow, int firstCol, int endCol);
// WINDOW2 and EOF; the active sheet is the selected one.
void WriteSheetEnd(Biff::TBiffStream& stream, bool active);
// The ROW record of a row whose cells lie in columns [firstCol, endCol).
void WriteRow(Biff::TBiffStream& stream, int row, int firstCol, int endCol);
// A cell: a text by its index in the shared strings, or, with stringIndex < 0, the text in the cell itself
// (at most LabelTextLength characters).
void WriteCell(Biff::TBiffStream& stream, int row, int col, const TXlsCell& cell, bool bold, int64_t stringIndex);
constexpr int LabelTextLength = 255;
constexpr int RowsPerBlock = 32;

} // namespace BiffWorkbook
