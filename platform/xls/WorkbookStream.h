#pragma once

#include "platform/xls/BiffRecords.h"
#include "platform/xls/SharedStringTable.h"

#include <QByteArray>
#include <vector>

class TXlsSheet;

// Lays out the BIFF8 "Workbook" stream: the globals with the shared strings, then every sheet.
class TWorkbookStreamWriter {
public:
    explicit TWorkbookStreamWriter(const std::vector<const TXlsSheet*>& sheets);
    QByteArray Write();

private:
    void WriteGlobals();
    void WriteFormatting();
    void WriteSheet(const TXlsSheet& sheet, bool active);
    void WriteRowBlock(const TXlsSheet& sheet, const std::vector<int>& rows);

    std::vector<const TXlsSheet*> FSheets;
    Biff::TBiffStream FStream;
    TSharedStringTable FStrings;
    // Position of each BOUNDSHEET's sheet offset, filled in once the sheet is written.
    std::vector<int> FSheetOffsetPositions;
};
