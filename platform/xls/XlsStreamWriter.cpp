/*
 * Builds an .xls from rows handed over one at a time. Rows gather in FBlock, a full block becomes
 * BIFF records, and those bytes pass through FPending into a nameless spool file. The globals
 * stand first in the stream yet need every sheet's size and all the long texts, so the rows wait
 * in the spool until Finish can lay out globals, sheet starts, rows and sheet ends in the target.
 * AddSheet has to come before AppendRow, and Finish comes last.
 */
#include "platform/xls/CompoundDocument.h"
#include "platform/xls/SharedStringTable.h"
#include "platform/xls/WorkbookStream.h"
#include "platform/xls/XlsWriter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

// Where one sheet's rows lie in the spool, and what its DIMENSIONS record needs.
struct TXlsStreamWriter::TSheetPart {
    QString Name;
    // Start and End are spool offsets that count the bytes still in FPending. End equals Start
    // until the next AddSheet or Finish closes the sheet.
    qint64 Start = 0;
    qint64 End = 0;
    // Counts empty rows and those still in FBlock too, so it is also the index of the next row.
    int Rows = 0;
    int Columns = 0;
};

namespace {

constexpr qint64 CopyChunk = 64 * 1024;
constexpr qsizetype SpoolBlock = 256 * 1024;

// A file without a name in the folder, for the user alone: -1 where none can be made there.
int NamelessFile(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors are taken to mean that O_TMPFILE itself is not supported here; another
    // one, such as a refused folder, goes back at once with errno kept for the caller.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without such files: the name goes at once.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.xls-wiersze-XXXXXX"));
    // mkostemp puts the chosen name into the same buffer, which unlink then reads. The open
    // descriptor keeps the file alive without its name.
    const int made = ::mkostemp(name.data(), O_CLOEXEC);
    if (made >= 0)
        ::unlink(name.constData());
    return made;
}

} // namespace

TXlsStreamWriter::TXlsStreamWriter(QString path, std::optional<QFileDevice::Permissions> permissions)
    : FPath(std::move(path)), FStrings(std::make_unique<TSharedStringTable>())
{
    // The target's disk holds the rows as it will hold the workbook; a folder the user may not make files in
    // leaves them to the temporary folder. The spool comes first: the file is not touched before the rows
    // have a place.
    FSpool = NamelessFile(QFileInfo(FPath).absolutePath());
    if (FSpool < 0)
        FSpool = NamelessFile(TempFolder());
    if (FSpool < 0)
        SpoolFailed(errno);
    // A constructor that throws gets no destructor call, so the spool's descriptor has to be
    // closed here if the target is refused.
    try {
        FFile = std::make_unique<TXlsFile>(FPath, permissions);
    } catch (...) {
        ::close(std::exchange(FSpool, -1));
        throw;
    }
}

TXlsStreamWriter::~TXlsStreamWriter()
{
    if (FSpool >= 0)
        ::close(FSpool);
}

void TXlsStreamWriter::SpoolFailed(int error) const
{
    throw EXlsError(QStringLiteral("Nie można zapisać pliku \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(FPath), TWholeFile::ErrorText(error)));
}

void TXlsStreamWriter::Spool(const QByteArray& bytes)
{
    FPending += bytes;
    if (FPending.size() >= SpoolBlock)
        FlushSpool();
}

void TXlsStreamWriter::FlushSpool()
{
    const char* data = FPending.constData();
    qsizetype left = FPending.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(FSpool, data, size_t(left), off_t(FSpooled));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            SpoolFailed(written < 0 ? errno : EIO);
        data += written;
        left -= written;
        FSpooled += written;
    }
    FPending.clear();
}

void TXlsStreamWriter::AddSheet(const QString& name)
{
    QStringList used;
    for (const auto& sheet : FSheets)
        used << sheet.Name;
    CheckXlsSheetName(name, used);
    // The rows left in FBlock belong to the previous sheet, and WriteBlock numbers them from
    // FSheets.back(), so they go out before the new sheet is added. A refused name has thrown by
    // now and changed nothing.
    WriteBlock();
    if (!FSheets.empty())
        FSheets.back().End = SpoolPos();
    FSheets.push_back({name, SpoolPos(), SpoolPos(), 0, 0});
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
    // The checks all come before the first change, so a refused row leaves the sheet and the block
    // as they were.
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
    // Rows already counts the block: with 70 rows, 64 are out, 6 wait here, and the first of them
    // is row 70 - 6 = 64.
    const int first = FSheets.back().Rows - int(FBlock.size());
    Biff::TBiffStream stream;
    // An empty row gets no ROW record but keeps its number, so the rows after it stay in place.
    for (size_t i = 0; i < FBlock.size(); ++i)
        if (!FBlock[i].first.empty())
            BiffWorkbook::WriteRow(stream, first + int(i), 0, int(FBlock[i].first.size()));
    for (size_t i = 0; i < FBlock.size(); ++i) {
        const auto& [cells, bold] = FBlock[i];
        for (size_t col = 0; col < cells.size(); ++col) {
            const TXlsCell& cell = cells[col];
            // A text of 255 characters goes into its cell with index -1; one of 256 goes to
            // FStrings, which stays in memory until Finish writes it with the globals.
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
    // The order matters: WriteBlock may add the last long texts to FStrings and fixes where the
    // last sheet ends, and FlushSpool puts the bytes where pread can find them.
    WriteBlock();
    FSheets.back().End = SpoolPos();
    FlushSpool();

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
    // Each sheet's offset is the length of all that stands before it. With globals of 1000 bytes
    // and a first sheet of 30 + 500 + 28, the offsets are 1000 and 1558; the final sum is the
    // stream size WriteStream needs beforehand.
    qint64 size = globals.Position();
    for (size_t i = 0; i < FSheets.size(); ++i) {
        globals.PatchU32(offsetPositions[i], uint32_t(size));
        size += starts[i].size() + (FSheets[i].End - FSheets[i].Start) + ends[i].size();
    }

    FFile->WriteStream(size, [&](QIODevice& out) {
        const auto put = [&out](const QByteArray& bytes) {
            if (out.write(bytes) != bytes.size())
                throw EXlsError(QStringLiteral("Nie można zapisać skoroszytu: %1").arg(out.errorString()));
        };
        put(globals.Bytes());
        for (size_t i = 0; i < FSheets.size(); ++i) {
            put(starts[i]);
            QByteArray chunk(CopyChunk, Qt::Uninitialized);
            for (qint64 at = FSheets[i].Start; at < FSheets[i].End;) {
                const qint64 wanted = std::min(FSheets[i].End - at, CopyChunk);
                const ssize_t read = ::pread(FSpool, chunk.data(), size_t(wanted), off_t(at));
                if (read < 0 && errno == EINTR)
                    continue;
                if (read <= 0)
                    throw EXlsError(QStringLiteral("Nie można odczytać zapisanych wierszy: %1")
                                        .arg(TWholeFile::ErrorText(read < 0 ? errno : EIO)));
                put(chunk.first(read));
                at += read;
            }
            put(ends[i]);
        }
    });
    FFile->Commit();
}
