/*
 * Keeps a workbook in memory as sheets of cells and turns it into an .xls; it also holds the cell
 * conversions, and the name and text checks that the row-by-row writer uses too. The setters check
 * position and text before they store anything. SaveToBytes lends the sheets to
 * TWorkbookStreamWriter and wraps its stream in a compound document; TXlsFile takes the bytes to
 * disk through TWholeFile. There writing comes before Commit, and an EInOutError it catches goes
 * on as EXlsError.
 */
#include "platform/xls/XlsWriter.h"

#include "platform/xls/CompoundDocument.h"
#include "platform/xls/WorkbookStream.h"
#include "platform/rtl/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int MaxSheetNameLength = 31;

void CheckCell(const QString& sheet, int row, int col)
{
    if (row < 0 || row >= TXlsSheet::MaxRows)
        throw EXlsError(QStringLiteral("Wiersz %1 leży poza arkuszem \"%2\" (0-%3)")
                            .arg(row)
                            .arg(sheet)
                            .arg(TXlsSheet::MaxRows - 1));
    if (col < 0 || col >= TXlsSheet::MaxColumns)
        throw EXlsError(QStringLiteral("Kolumna %1 leży poza arkuszem \"%2\" (0-%3)")
                            .arg(col)
                            .arg(sheet)
                            .arg(TXlsSheet::MaxColumns - 1));
}

} // namespace

// Trailing zeros cost no precision, so they are dropped before counting: 1234567890123450000 comes
// down to 15 digits and passes, 1234567890123456000 to 16 and does not. The unsigned negation also
// covers the lowest int64_t, whose magnitude int64_t cannot hold.
bool XlsHoldsExactly(int64_t digits)
{
    // 15 significant digits come back from a double whatever its exponent; 16 do not always.
    uint64_t magnitude = digits < 0 ? uint64_t(0) - uint64_t(digits) : uint64_t(digits);
    // Zero stays divisible by 10 for ever, hence the first test.
    while (magnitude != 0 && magnitude % 10 == 0)
        magnitude /= 10;
    return magnitude < 1000000000000000ULL;
}

TXlsCell XlsAmountCell(Currency value)
{
    // The double nearest to the figure, from its digits: ten-thousandths past 2^53 would be rounded twice.
    if (XlsHoldsExactly(value.Raw()))
        return {TXlsCell::TKind::Number, value.ToDecimalText().toDouble(), {}};
    return {TXlsCell::TKind::Text, 0.0, value.ToDecimalText().replace(u'.', FormatSettings().DecimalSeparator)};
}

TXlsCell XlsWholeCell(int64_t value)
{
    if (XlsHoldsExactly(value))
        return {TXlsCell::TKind::Number, double(value), {}};
    return {TXlsCell::TKind::Text, 0.0, QString::number(value)};
}

// Excel counts 1900-02-29, a day that never was: its serials before March 1900 are one less than ours.
double XlsDateSerial(TDateTime value)
{
    const double days = value.Value();
    // The range is half open: 2 becomes 1, 60.5 becomes 59.5 and 61 stays 61, so no result falls
    // on serial 60, Excel's extra day. Values below 1, such as a bare time of day, pass unchanged.
    return days >= 1.0 && days < 61.0 ? days - 1.0 : days;
}

void CheckXlsSheetName(const QString& name, const QStringList& used)
{
    // refuse throws, so the first rule broken gives the message and the later ones are not tried.
    const auto refuse = [&name](const QString& reason) {
        throw EXlsError(QStringLiteral("Niepoprawna nazwa arkusza \"%1\": %2").arg(name, reason));
    };
    if (name.isEmpty())
        refuse(QStringLiteral("nazwa jest pusta"));
    if (name.size() > MaxSheetNameLength)
        refuse(QStringLiteral("dłuższa niż %1 znaków").arg(MaxSheetNameLength));
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            refuse(QStringLiteral("znak '%1' jest niedozwolony").arg(c));
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        refuse(QStringLiteral("zaczyna się lub kończy apostrofem"));
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
        refuse(QStringLiteral("nazwa jest zastrzeżona przez Excel"));
    if (used.contains(name, Qt::CaseInsensitive))
        refuse(QStringLiteral("skoroszyt ma już arkusz o tej nazwie"));
}

void CheckXlsText(const QString& sheet, int row, int col, const QString& text)
{
    if (text.size() > TXlsSheet::MaxTextLength)
        throw EXlsError(QStringLiteral("Tekst komórki (%1, %2) w arkuszu \"%3\" ma %4 znaków; komórka mieści "
                                       "najwyżej %5")
                            .arg(row)
                            .arg(col)
                            .arg(sheet)
                            .arg(text.size())
                            .arg(TXlsSheet::MaxTextLength));
}

TXlsSheet::TXlsSheet(QString name) : FName(std::move(name)) {}

TXlsSheet::TCell& TXlsSheet::Cell(int row, int col)
{
    CheckCell(FName, row, col);
    // Row 2, column 3 has the key 2 * 256 + 3 = 515. A column above 255 would run into the row's
    // bits, so the check comes first. A missing cell is created here as Blank.
    return FCells[(uint32_t(row) << 8) | uint32_t(col)];
}

void TXlsSheet::SetText(int row, int col, const QString& text)
{
    // Checked before Cell is called, as that would already leave a new blank cell behind for a
    // refused text.
    CheckXlsText(FName, row, col, text);
    Cell(row, col) = TCell{TCellKind::Text, 0.0, text};
}

void TXlsSheet::SetNumber(int row, int col, double value) { Cell(row, col) = TCell{TCellKind::Number, value, {}}; }

void TXlsSheet::SetCurrency(int row, int col, Currency value) { Cell(row, col) = XlsAmountCell(value); }

void TXlsSheet::SetDate(int row, int col, TDateTime value)
{
    Cell(row, col) = TCell{TCellKind::Date, XlsDateSerial(value), {}};
}

// Stores a Blank cell rather than removing the entry, so the cell still counts among Cells().
void TXlsSheet::SetBlank(int row, int col) { Cell(row, col) = TCell{}; }

void TXlsSheet::SetColumnWidth(int col, double characters)
{
    CheckCell(FName, 0, col);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(characters >= 0.0 && characters <= MaxColumnWidth))
        throw EXlsError(QStringLiteral("Szerokość kolumny %1 znaków w arkuszu \"%2\" leży poza zakresem 0-%3")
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

// The reference stays good when more sheets are added: FSheets may move its pointers, not the
// sheets they own.
TXlsSheet& TXlsWorkbook::AddSheet(const QString& name)
{
    QStringList used;
    for (const auto& sheet : FSheets)
        used << sheet->Name();
    CheckXlsSheetName(name, used);
    FSheets.push_back(std::make_unique<TXlsSheet>(name));
    return *FSheets.back();
}

TXlsSheet& TXlsWorkbook::Sheet(int index) const
{
    if (index < 0 || index >= SheetCount())
        throw EXlsError(QStringLiteral("Numer arkusza %1 poza zakresem (arkuszy: %2)").arg(index).arg(SheetCount()));
    return *FSheets[size_t(index)];
}

QByteArray TXlsWorkbook::SaveToBytes() const
{
    if (FSheets.empty())
        throw EXlsError(QStringLiteral("Skoroszyt nie ma arkusza; Excel wymaga co najmniej jednego"));
    std::vector<const TXlsSheet*> sheets;
    for (const auto& sheet : FSheets)
        sheets.push_back(sheet.get());
    return CompoundDocument::SingleStream(QStringLiteral("Workbook"), TWorkbookStreamWriter(sheets).Write());
}

void TXlsWorkbook::SaveToFile(const QString& path, std::optional<QFileDevice::Permissions> permissions) const
{
    // The bytes are made before the file is opened, so a workbook without sheets throws with the
    // target untouched.
    const QByteArray bytes = SaveToBytes();
    TXlsFile file(path, permissions);
    file.Write(bytes);
    file.Commit();
}

TXlsFile::TXlsFile(const QString& path, std::optional<QFileDevice::Permissions> permissions)
{
    // A file with permissions of its own is made beside its target and given them: in a folder the process may
    // not write it is refused, as the report server's other files are, never written over in place.
    if (permissions) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        // AT_EACCESS asks for the effective user, whose rights count when files are made. Other
        // errors, such as a missing folder, are left for TWholeFile to meet.
        const int refused = ::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
        if (refused == EACCES || refused == EPERM || refused == EROFS)
            throw EXlsError(QStringLiteral("Nie można zapisać pliku \"%1\": %2.")
                                .arg(QDir::toNativeSeparators(path), TWholeFile::ErrorText(refused)));
    }
    try {
        // Given permissions are set on a file the user alone may read until then.
        FFile = std::make_unique<TWholeFile>(path, permissions ? TWholeFile::TAccess::Private : TWholeFile::TAccess::Usual);
    } catch (const EInOutError& error) {
        throw EXlsError(error.Message());
    }
    // Done in the constructor, before Write or WriteStream can put any content into the file.
    if (permissions && !static_cast<QFileDevice&>(FFile->Device()).setPermissions(*permissions))
        Fail();
}

TXlsFile::~TXlsFile() = default;

void TXlsFile::Write(const QByteArray& bytes)
{
    if (FFile->Device().write(bytes) != bytes.size())
        Fail();
}

void TXlsFile::WriteStream(qint64 size, const std::function<void(QIODevice& out)>& writeStream)
{
    try {
        CompoundDocument::WriteSingleStream(FFile->Device(), QStringLiteral("Workbook"), size, writeStream);
    } catch (const EXlsError& error) {
        // A write the file refused says its cause as every file does; anything else says its own.
        try {
            // Check throws when the file itself failed, and that cause replaces the message; if it
            // returns, Fail below passes on the message of the error caught first.
            FFile->Check();
        } catch (const EInOutError& failed) {
            throw EXlsError(failed.Message());
        }
        Fail(error.Message());
    }
}

void TXlsFile::Commit()
{
    try {
        FFile->Commit();
    } catch (const EInOutError& error) {
        throw EXlsError(error.Message());
    }
}

// Declared noreturn, so it relies on TWholeFile::Fail to throw each time.
void TXlsFile::Fail(const QString& reason)
{
    try {
        FFile->Fail(reason);
    } catch (const EInOutError& error) {
        throw EXlsError(error.Message());
    }
}
