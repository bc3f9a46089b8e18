#include "platform/xls/CompoundDocument.h"
#include "platform/xls/SharedStringTable.h"
#include "platform/xls/WorkbookStream.h"
#include "platform/xls/XlsWriter.h"

#include <QFileInfo>

#include <algorithm>

// Where one sheet's rows lie in the temporary file, and what its DIMENSIONS record needs.
struct TXlsStreamWriter::TSheetPart {
    QString Name;
    qint64 Start = 0;
    qint64 End = 0;
    int Rows = 0;
    int Columns = 0;
};

namespace {

constexpr qint64 CopyChunk = 64 * 1024;

} // namespace

TXlsStreamWriter::TXlsStreamWriter(QString path, std::optional<QFileDevice::Permissions> permissions)
    : FPath(std::move(path)), FPermissions(permissions),
      FRows(QFileInfo(FPath).absolutePath() + QStringLiteral("/.") + QFileInfo(FPath).fileName()
            + QStringLiteral(".rows.XXXXXX")),
      FStrings(std::make_unique<TSharedStringTable>())
{
    if (!FRows.open())
        throw EXlsError(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(FPath, FRows.errorString()));
}

TXlsStreamWriter::~TXlsStreamWriter() = default;

void TXlsStreamWriter::Spool(const QByteArray& bytes)
{
    if (FRows.write(bytes) != bytes.size())
        throw EXlsError(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(FPath, FRows.errorString()));
}

void TXlsStreamWriter::AddSheet(const QString& name)
{
    QStringList used;
    for (const auto& sheet : FSheets)
        used << sheet.Name;
    CheckXlsSheetName(name, used);
    WriteBlock();
    if (!FSheets.empty())
        FSheets.back().End = FRows.pos();
    FSheets.push_back({name, FRows.pos(), FRows.pos(), 0, 0});
}

int TXlsStreamWriter::RowCount() const { return FSheets.empty() ? 0 : FSheets.back().Rows; }

void TXlsStreamWriter::AppendRow(const std::vector<TXlsCell>& cells, bool bold)
{
    if (FSheets.empty())
        throw EXlsError(QStringLiteral("Brak arkusza, do którego trafiłby wiersz"));
    TSheetPart& sheet = FSheets.back();
    if (sheet.Rows >= TXlsSheet::MaxRows)
        throw EXlsError(QStringLiteral("Wiersz %1 leży poza arkuszem \"%2\" (0-%3)")
                            .arg(sheet.Rows)
                            .arg(sheet.Name)
                            .arg(TXlsSheet::MaxRows - 1));
    if (int(cells.size()) > TXlsSheet::MaxColumns)
        throw EXlsError(QStringLiteral("Kolumna %1 leży poza arkuszem \"%2\" (0-%3)")
                            .arg(cells.size() - 1)
                            .arg(sheet.Name)
                            .arg(TXlsSheet::MaxColumns - 1));
    for (size_t col = 0; col < cells.size(); ++col)
        if (cells[col].Kind == TXlsCell::TKind::Text)
            CheckXlsText(sheet.Name, sheet.Rows, int(col), cells[col].Text);
    FBlock.emplace_back(cells, bold);
    sheet.Columns = std::max(sheet.Columns, int(cells.size()));
    ++sheet.Rows;
    if (int(FBlock.size()) == BiffWorkbook::RowsPerBlock)
        WriteBlock();
}

// Excel writes rows in blocks of 32: the ROW records, then their cells.
void TXlsStreamWriter::WriteBlock()
{
    if (FBlock.empty())
        return;
    const int first = FSheets.back().Rows - int(FBlock.size());
    Biff::TBiffStream stream;
    for (size_t i = 0; i < FBlock.size(); ++i)
        if (!FBlock[i].first.empty())
            BiffWorkbook::WriteRow(stream, first + int(i), 0, int(FBlock[i].first.size()));
    for (size_t i = 0; i < FBlock.size(); ++i) {
        const auto& [cells, bold] = FBlock[i];
        for (size_t col = 0; col < cells.size(); ++col) {
            const TXlsCell& cell = cells[col];
            const bool inCell = cell.Kind != TXlsCell::TKind::Text || cell.Text.size() <= BiffWorkbook::LabelTextLength;
            BiffWorkbook::WriteCell(stream, first + int(i), int(col), cell, bold,
                                    inCell ? -1 : int64_t(FStrings->Add(cell.Text)));
        }
    }
    FBlock.clear();
    Spool(stream.Take());
}

void TXlsStreamWriter::Finish()
{
    if (FSheets.empty())
        throw EXlsError(QStringLiteral("Skoroszyt nie ma arkusza; Excel wymaga co najmniej jednego"));
    WriteBlock();
    FSheets.back().End = FRows.pos();
    if (!FRows.flush())
        throw EXlsError(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(FPath, FRows.errorString()));

    QStringList names;
    for (const auto& sheet : FSheets)
        names << sheet.Name;
    Biff::TBiffStream globals;
    const std::vector<int> offsetPositions = BiffWorkbook::WriteGlobals(globals, names, *FStrings);
    std::vector<QByteArray> starts, ends;
    for (size_t i = 0; i < FSheets.size(); ++i) {
        Biff::TBiffStream start, end;
        BiffWorkbook::WriteSheetStart(start, 0, FSheets[i].Rows, 0, FSheets[i].Columns);
        BiffWorkbook::WriteSheetEnd(end, i == 0);
        starts.push_back(start.Take());
        ends.push_back(end.Take());
    }
    qint64 size = globals.Position();
    for (size_t i = 0; i < FSheets.size(); ++i) {
        globals.PatchU32(offsetPositions[i], uint32_t(size));
        size += starts[i].size() + (FSheets[i].End - FSheets[i].Start) + ends[i].size();
    }

    TXlsFile file(FPath, FPermissions);
    file.WriteStream(size, [&](QIODevice& out) {
        const auto put = [&out](const QByteArray& bytes) {
            if (out.write(bytes) != bytes.size())
                throw EXlsError(QStringLiteral("Nie można zapisać skoroszytu: %1").arg(out.errorString()));
        };
        put(globals.Bytes());
        for (size_t i = 0; i < FSheets.size(); ++i) {
            put(starts[i]);
            if (!FRows.seek(FSheets[i].Start))
                throw EXlsError(FRows.errorString());
            for (qint64 left = FSheets[i].End - FSheets[i].Start; left > 0;) {
                const QByteArray chunk = FRows.read(std::min(left, CopyChunk));
                if (chunk.isEmpty())
                    throw EXlsError(
                        QStringLiteral("Nie można odczytać zapisanych wierszy: %1").arg(FRows.errorString()));
                put(chunk);
                left -= chunk.size();
            }
            put(ends[i]);
        }
    });
    file.Commit();
}
