#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// An Excel 97 workbook (BIFF8 in an OLE2 compound document), built in memory and written at once.
// Rows and columns are numbered from 0, as in the file: rows 0-65535, columns 0-255.

// A cell out of range, a name Excel refuses, a text too long for a cell or a file that cannot be written.
class EXlsError : public Exception {
    using Exception::Exception;
};

// Each kind of value a cell holds; a date is its Excel serial number.
struct TXlsCell {
    enum class TKind { Text, Number, Date, Blank };
    TKind Kind = TKind::Blank;
    double Number = 0.0;
    QString Text;
};

// True when a double holds every digit of the figure (at most 15 significant digits, wherever its decimal
// point), so that every reader shows the very figure. `digits` is an amount's ten-thousandths or a whole number.
bool XlsHoldsExactly(int64_t digits);
// The cell of an amount: a number when a double holds it to its last digit, else its exact digits as text.
TXlsCell XlsAmountCell(Currency value);
// The cell of a whole number: likewise.
TXlsCell XlsWholeCell(int64_t value);

// Raises EXlsError for a name Excel refuses: empty, longer than 31 characters, with one of : \ / ? * [ ],
// beginning or ending with an apostrophe, "History", or one of `used` (case-insensitive).
void CheckXlsSheetName(const QString& name, const QStringList& used);
// Raises EXlsError for a text longer than a cell holds.
void CheckXlsText(const QString& sheet, int row, int col, const QString& text);
// The serial number Excel shows as the date.
double XlsDateSerial(TDateTime value);

class TXlsSheet {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    // The longest text a cell holds and the widest column Excel accepts.
    static constexpr int MaxTextLength = 32767;
    static constexpr double MaxColumnWidth = 255.0;

    using TCellKind = TXlsCell::TKind;
    using TCell = TXlsCell;

    explicit TXlsSheet(QString name);

    const QString& Name() const { return FName; }

    // Each setter replaces what the cell held before.
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    // A number when a double holds it to its last digit, else its exact digits as text.
    void SetCurrency(int row, int col, Currency value);
    // A number shown as a date, with the time of day when the value has one.
    void SetDate(int row, int col, TDateTime value);
    void SetBlank(int row, int col);
    // Width in characters of the default font (0-255).
    void SetColumnWidth(int col, double characters);
    // Every cell of the row in bold type: the header row of an export.
    void SetBoldRow(int row, bool bold = true);

    const std::map<uint32_t, TCell>& Cells() const { return FCells; }
    const std::map<int, double>& ColumnWidths() const { return FColumnWidths; }
    bool IsBoldRow(int row) const { return FBoldRows.count(row) != 0; }

    static int RowOf(uint32_t key) { return int(key >> 8); }
    static int ColOf(uint32_t key) { return int(key & 0xFF); }

private:
    TCell& Cell(int row, int col);

    QString FName;
    // Keyed by row * 256 + column, so iteration runs row by row, left to right.
    std::map<uint32_t, TCell> FCells;
    std::map<int, double> FColumnWidths;
    std::set<int> FBoldRows;
};

class TXlsWorkbook {
public:
    TXlsWorkbook();
    ~TXlsWorkbook();
    TXlsWorkbook(const TXlsWorkbook&) = delete;
    TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

    // Raises EXlsError for a name Excel refuses: empty, longer than 31 characters, with one of : \ / ? * [ ],
    // beginning or ending with an apostrophe, "History", or already used in the workbook (case-insensitive).
    TXlsSheet& AddSheet(const QString& name);
    int SheetCount() const { return int(FSheets.size()); }
    TXlsSheet& Sheet(int index) const;

    // The whole .xls file. A workbook needs at least one sheet.
    QByteArray SaveToBytes() const;
    // Written through a temporary file, so a failed save leaves no partial file behind; `permissions` as TXlsFile.
    void SaveToFile(const QString& path, std::optional<QFileDevice::Permissions> permissions = std::nullopt) const;

private:
    std::vector<std::unique_ptr<TXlsSheet>> FSheets;
};

// The file an .xls goes to, made whole or not at all (TWholeFile). Without `permissions` it is a file the user
// named: a replaced one keeps its earlier mode, owner and group, a new one gets 0666 less the umask; with them
// (the report server's files) it gets those.
class TXlsFile {
public:
    TXlsFile(const QString& path, std::optional<QFileDevice::Permissions> permissions);
    ~TXlsFile();
    TXlsFile(const TXlsFile&) = delete;
    TXlsFile& operator=(const TXlsFile&) = delete;

    void Write(const QByteArray& bytes);
    // The compound document holding the workbook stream of `size` bytes that `writeStream` writes.
    void WriteStream(qint64 size, const std::function<void(QIODevice& out)>& writeStream);
    void Commit();

private:
    [[noreturn]] void Fail(const QString& reason = {});
    std::unique_ptr<TWholeFile> FFile;
};

// A workbook written row by row, for exports too large to hold: the rows go to a spool file as they come and
// Finish assembles the .xls from it, so memory stays the same however many rows there are. The spool has no
// name: it lies on the target's disk where the user may make files there, else in the temporary folder, for
// the user alone, and nothing of it outlives the writer, even a killed one.
// Texts of up to 255 characters are stored in their cells, longer ones in the shared string table.
class TXlsStreamWriter {
public:
    // `permissions` as TXlsFile. The file is opened here: a target that cannot be written is refused before
    // any row is made.
    explicit TXlsStreamWriter(QString path, std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    ~TXlsStreamWriter();
    TXlsStreamWriter(const TXlsStreamWriter&) = delete;
    TXlsStreamWriter& operator=(const TXlsStreamWriter&) = delete;

    // Starts a sheet; the following rows go to it. The name is checked as AddSheet checks it.
    void AddSheet(const QString& name);
    // The next row of the current sheet, its cells from column 0.
    void AppendRow(const std::vector<TXlsCell>& cells, bool bold = false);
    // Rows of the current sheet so far.
    int RowCount() const;
    // Writes the file; a workbook needs at least one sheet.
    void Finish();

private:
    struct TSheetPart;
    void WriteBlock();
    void Spool(const QByteArray& bytes);
    void FlushSpool();
    qint64 SpoolPos() const { return FSpooled + FPending.size(); }
    [[noreturn]] void SpoolFailed(int error) const;

    QString FPath;
    std::unique_ptr<TXlsFile> FFile;
    int FSpool = -1;
    qint64 FSpooled = 0;
    // Spooled bytes not yet written, gathered into large blocks.
    QByteArray FPending;
    std::vector<TSheetPart> FSheets;
    std::unique_ptr<class TSharedStringTable> FStrings;
    // The rows of the current block of 32, until it is complete.
    std::vector<std::pair<std::vector<TXlsCell>, bool>> FBlock;
};
