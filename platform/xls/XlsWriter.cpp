#include "platform/xls/XlsWriter.h"

#include "platform/xls/CompoundDocument.h"
#include "platform/xls/WorkbookStream.h"

#include <QSaveFile>
#include <cmath>

namespace {

constexpr int MaxSheetNameLength = 31;

void CheckCell(const QString& sheet, int row, int col)
{
    if (row < 0 || row >= TXlsSheet::MaxRows)
        throw EXlsError(QStringLiteral("Row %1 is outside the sheet \"%2\" (0-%3)")
                            .arg(row)
                            .arg(sheet)
                            .arg(TXlsSheet::MaxRows - 1));
    if (col < 0 || col >= TXlsSheet::MaxColumns)
        throw EXlsError(QStringLiteral("Column %1 is outside the sheet \"%2\" (0-%3)")
                            .arg(col)
                            .arg(sheet)
                            .arg(TXlsSheet::MaxColumns - 1));
}

// Excel counts 1900-02-29, a day that never was: its serials before March 1900 are one less than ours.
double ExcelSerial(TDateTime value)
{
    const double days = value.Value();
    return days >= 1.0 && days < 61.0 ? days - 1.0 : days;
}

void CheckSheetName(const QString& name, const std::vector<std::unique_ptr<TXlsSheet>>& sheets)
{
    const auto refuse = [&name](const QString& reason) {
        throw EXlsError(QStringLiteral("Invalid sheet name \"%1\": %2").arg(name, reason));
    };
    if (name.isEmpty())
        refuse(QStringLiteral("the name is empty"));
    if (name.size() > MaxSheetNameLength)
        refuse(QStringLiteral("longer than %1 characters").arg(MaxSheetNameLength));
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            refuse(QStringLiteral("the character '%1' is not allowed").arg(c));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        refuse(QStringLiteral("it begins or ends with an apostrophe"));
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
        refuse(QStringLiteral("the name is reserved by Excel"));
    for (const auto& sheet : sheets)
        if (sheet->Name().compare(name, Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("the workbook already has a sheet of that name"));
}

} // namespace

TXlsSheet::TXlsSheet(QString name) : FName(std::move(name)) {}

TXlsSheet::TCell& TXlsSheet::Cell(int row, int col)
{
    CheckCell(FName, row, col);
    return FCells[(uint32_t(row) << 8) | uint32_t(col)];
}

void TXlsSheet::SetText(int row, int col, const QString& text)
{
    if (text.size() > MaxTextLength)
        throw EXlsError(QStringLiteral("The text of cell (%1, %2) in the sheet \"%3\" has %4 characters; a cell "
                                       "holds at most %5")
                            .arg(row)
                            .arg(col)
                            .arg(FName)
                            .arg(text.size())
                            .arg(MaxTextLength));
    Cell(row, col) = TCell{TCellKind::Text, 0.0, text};
}

void TXlsSheet::SetNumber(int row, int col, double value) { Cell(row, col) = TCell{TCellKind::Number, value, {}}; }

void TXlsSheet::SetCurrency(int row, int col, Currency value) { SetNumber(row, col, value.ToDouble()); }

void TXlsSheet::SetDate(int row, int col, TDateTime value)
{
    Cell(row, col) = TCell{TCellKind::Date, ExcelSerial(value), {}};
}

void TXlsSheet::SetBlank(int row, int col) { Cell(row, col) = TCell{}; }

void TXlsSheet::SetColumnWidth(int col, double characters)
{
    CheckCell(FName, 0, col);
    if (!(characters >= 0.0 && characters <= MaxColumnWidth))
        throw EXlsError(QStringLiteral("Column width %1 in the sheet \"%2\" is outside 0-%3 characters")
                            .arg(characters)
                            .arg(FName)
                            .arg(MaxColumnWidth));
    FColumnWidths[col] = characters;
}

void TXlsSheet::SetBoldRow(int row, bool bold)
{
    CheckCell(FName, row, 0);
    if (bold)
        FBoldRows.insert(row);
    else
        FBoldRows.erase(row);
}

TXlsWorkbook::TXlsWorkbook() = default;
TXlsWorkbook::~TXlsWorkbook() = default;

TXlsSheet& TXlsWorkbook::AddSheet(const QString& name)
{
    CheckSheetName(name, FSheets);
    FSheets.push_back(std::make_unique<TXlsSheet>(name));
    return *FSheets.back();
}

TXlsSheet& TXlsWorkbook::Sheet(int index) const
{
    if (index < 0 || index >= SheetCount())
        throw EXlsError(QStringLiteral("Sheet index %1 out of range (%2 sheets)").arg(index).arg(SheetCount()));
    return *FSheets[size_t(index)];
}

QByteArray TXlsWorkbook::SaveToBytes() const
{
    if (FSheets.empty())
        throw EXlsError(QStringLiteral("The workbook has no sheet; Excel needs at least one"));
    std::vector<const TXlsSheet*> sheets;
    for (const auto& sheet : FSheets)
        sheets.push_back(sheet.get());
    return CompoundDocument::SingleStream(QStringLiteral("Workbook"), TWorkbookStreamWriter(sheets).Write());
}

void TXlsWorkbook::SaveToFile(const QString& path) const
{
    const QByteArray bytes = SaveToBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EXlsError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, file.errorString()));
}
