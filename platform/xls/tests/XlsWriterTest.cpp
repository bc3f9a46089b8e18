/*
 * Checks the workbook that is built in memory and then saved whole. Most tests fill sheets cell by
 * cell, save to a temporary folder, have xlrd turn the file into JSON and compare that with what
 * was put in. Two large workbooks push the string table and the sector tables past the size of a
 * single record and of the file header. The refusal tests look at the message as well as the
 * exception, since it must name the offending value. The last test lets LibreOffice read the file
 * as a second, independent judge.
 */
#include "platform/xls/XlsWriter.h"

#include "XlrdReader.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using xlstest::ReadWithXlrd;

namespace {

// Mixes letters above 255, such as ż and ł, with ó, which is below, so the text does not fit 8-bit
// storage.
const QString Polish = QStringLiteral("Zażółć gęślą jaźń ŻÓŁTA ĆMA");

// Walks the whole cell list on each call, which is why the test with ten thousand rows loops over
// the list itself. An absent cell gives an empty object.
QJsonObject CellAt(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& value : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonObject cell = value.toObject();
        if (cell[QStringLiteral("row")].toInt() == row && cell[QStringLiteral("col")].toInt() == col)
            return cell;
    }
    return {};
}

// An absent cell gives an empty string, which tells it apart from a cell stored as "blank".
QString TypeAt(const QJsonObject& sheet, int row, int col) { return CellAt(sheet, row, col)["type"].toString(); }

// Year, month, day, hour, minute and second, in the order the reader reports them; a plain date
// leaves the time at zeros.
QJsonArray DateTuple(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return {y, m, d, h, mi, s}; }

// Returns the message of the EXlsError the action throws, or a marker text when it throws nothing,
// so a missing refusal fails the caller's search for words. Other exceptions pass through and fail
// the test.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EXlsError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Reads a little-endian number by starting at its highest byte: 2C 01 00 00 becomes 0x012C, which
// is 300. The cast to uint8_t keeps bytes above 127 from being sign-extended into the result.
uint32_t HeaderU32(const QByteArray& file, int offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(file[offset + i]);
    return value;
}

} // namespace

TEST(XlsWriter, EveryCellTypeReadsBackWithXlrd)
{
    vhtest::TempDir dir;
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Dane"));
    // The row is made bold before it has a cell, and the cells written to it later must still come
    // out bold.
    sheet.SetBoldRow(0);
    sheet.SetText(0, 0, QStringLiteral("Nazwa"));
    sheet.SetText(0, 1, QStringLiteral("Kwota"));
    sheet.SetBlank(0, 2);
    sheet.SetText(1, 0, Polish);
    sheet.SetText(1, 1, QStringLiteral("Café ó ü ß"));         // all below 256: stored 8-bit
    sheet.SetText(1, 2, QStringLiteral("Emoji 😀 and €"));      // surrogate pair and a character above 255
    sheet.SetText(1, 3, QString());
    sheet.SetText(1, 4, Polish);                                 // shared with (1, 0)
    sheet.SetNumber(2, 0, 42);
    sheet.SetNumber(2, 1, -0.1);
    sheet.SetNumber(2, 2, 1e300);
    sheet.SetCurrency(2, 3, Currency::FromDecimalText("-1234567.8912"));
    // The next call writes to the same place, and the later value must win in both content and
    // type: a number 7, not a text.
    sheet.SetText(2, 4, QStringLiteral("replaced"));
    sheet.SetNumber(2, 4, 7);
    // The value decides the format of a date cell: a whole day shows as a date, a day with a
    // fraction as date and time, and a bare fraction as a time.
    sheet.SetDate(3, 0, TDateTime::EncodeDate(2024, 2, 29));
    sheet.SetDate(3, 1, TDateTime::EncodeDate(2024, 3, 15) + TDateTime::EncodeTime(13, 45, 30, 0));
    sheet.SetDate(3, 2, TDateTime::EncodeTime(18, 0, 0, 0));
    sheet.SetDate(3, 3, TDateTime::EncodeDate(1900, 1, 1));
    sheet.SetDate(3, 4, TDateTime::EncodeDate(1900, 3, 1));
    sheet.SetBlank(4, 0);
    sheet.SetColumnWidth(0, 30);
    sheet.SetColumnWidth(3, 12.5);

    const QString path = dir.File(QStringLiteral("cells.xls"));
    book.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Saving again must give the same bytes, so the output may hold nothing that changes from one
    // save to the next, and saving must not alter the workbook.
    EXPECT_EQ(bytes, book.SaveToBytes());
    // The compound file is made of 512-byte sectors, and its last one must be filled up too.
    EXPECT_EQ(bytes.size() % 512, 0);

    const QJsonObject read = ReadWithXlrd(path);
    EXPECT_EQ(read["log"].toString(), QString());
    // Zero is the date system that starts in 1900; the serials expected below hold only in it.
    EXPECT_EQ(read["datemode"].toInt(), 0);
    const QJsonObject s = read["sheets"].toArray()[0].toObject();
    EXPECT_EQ(s["name"].toString(), "Dane");
    // Rows 0 to 4 are in use, the last one by a blank cell alone, so a blank cell counts towards
    // the size of the sheet.
    EXPECT_EQ(s["nrows"].toInt(), 5);
    EXPECT_EQ(s["ncols"].toInt(), 5);

    EXPECT_EQ(CellAt(s, 0, 0)["value"].toString(), "Nazwa");
    EXPECT_TRUE(CellAt(s, 0, 0)["bold"].toBool());
    EXPECT_TRUE(CellAt(s, 0, 1)["bold"].toBool());
    EXPECT_EQ(TypeAt(s, 0, 2), "blank");
    EXPECT_FALSE(CellAt(s, 1, 0)["bold"].toBool());

    EXPECT_EQ(CellAt(s, 1, 0)["value"].toString(), Polish);
    EXPECT_EQ(CellAt(s, 1, 1)["value"].toString(), QStringLiteral("Café ó ü ß"));
    EXPECT_EQ(CellAt(s, 1, 2)["value"].toString(), QStringLiteral("Emoji 😀 and €"));
    // An empty string set as text stays a text cell and does not turn into a blank one.
    EXPECT_EQ(TypeAt(s, 1, 3), "text");
    EXPECT_EQ(CellAt(s, 1, 3)["value"].toString(), QString());
    EXPECT_EQ(CellAt(s, 1, 4)["value"].toString(), Polish);

    // Column 3 was set as a currency and column 4 was overwritten; both must read as plain
    // numbers. The comparison is exact, as a double is expected to return bit for bit.
    const struct {
        int col;
        double value;
    } numbers[] = {{0, 42}, {1, -0.1}, {2, 1e300}, {3, -1234567.8912}, {4, 7}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.col);
        EXPECT_EQ(TypeAt(s, 2, n.col), "number");
        EXPECT_EQ(CellAt(s, 2, n.col)["value"].toDouble(), n.value);
        EXPECT_EQ(CellAt(s, 2, n.col)["format"].toString(), "General");
    }

    // Serial 1 is 1900-01-01, which makes 1900-02-28 serial 59. The phantom day takes 60, so
    // 1900-03-01 is 61. Below 61 xlrd finds a day ambiguous and gives no date, hence the null,
    // while 0.75 has no day part and reads as 18:00. The time 13:45:30 is 49530 seconds, a
    // fraction of 49530 / 86400.
    const struct {
        int col;
        const char* format;
        QJsonValue date;
        double serial;
    } dates[] = {
        {0, "yyyy-mm-dd", DateTuple(2024, 2, 29), 45351},
        {1, "yyyy-mm-dd hh:mm:ss", DateTuple(2024, 3, 15, 13, 45, 30), 45366 + (13 * 3600 + 45 * 60 + 30) / 86400.0},
        {2, "hh:mm:ss", DateTuple(0, 0, 0, 18, 0, 0), 0.75},
        {3, "yyyy-mm-dd", QJsonValue::Null, 1}, // Excel's serial of 1900-01-01, before its phantom 1900-02-29
        {4, "yyyy-mm-dd", DateTuple(1900, 3, 1), 61},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.col);
        const QJsonObject cell = CellAt(s, 3, d.col);
        EXPECT_EQ(cell["type"].toString(), "date");
        EXPECT_EQ(cell["format"].toString(), d.format);
        EXPECT_DOUBLE_EQ(cell["value"].toDouble(), d.serial);
        EXPECT_EQ(cell["date"], d.date);
    }
    EXPECT_EQ(TypeAt(s, 4, 0), "blank");

    // Widths are kept in 256ths of a character, so 30 becomes 7680 and 12.5 becomes 3200.
    EXPECT_EQ(s["widths"]["0"].toInt(), 30 * 256);
    EXPECT_EQ(s["widths"]["3"].toInt(), 3200);
}

// An amount a double holds to its last digit is a number; one it would change goes in as its exact digits.
TEST(XlsWriter, AmountsADoubleWouldChangeAreWrittenAsTheirDigits)
{
    // The format settings are shared by the whole program; the guard puts them back when the test
    // ends.
    TFormatSettingsGuard guard;
    // A comma here shows that amounts written as digits use the program's separator and not a
    // fixed point.
    FormatSettings().DecimalSeparator = u',';
    vhtest::TempDir dir;
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Kwoty"));
    // Significant digits decide here, not size. 99999999999999.99 has sixteen and becomes text,
    // 9999999999999.99 has fifteen and stays a number, and 900000000000000 has a single one before
    // its zeros.
    const std::pair<const char*, QJsonValue> amounts[] = {
        {"99999999999999.99", QStringLiteral("99999999999999,99")},
        {"70368744177664.01", QStringLiteral("70368744177664,01")},
        {"-922337203685477.5808", QStringLiteral("-922337203685477,5808")},
        {"9999999999999.99", 9999999999999.99},
        {"900000000000000", 900000000000000.0},
        {"0.0001", 0.0001},
        // Fewer digits, but ten-thousandths past 2^53.
        {"8111581471248.5", 8111581471248.5},
        {"65281035928700", 65281035928700.0},
        {"-525905985301544", -525905985301544.0},
    };
    for (int r = 0; r < int(std::size(amounts)); ++r)
        sheet.SetCurrency(r, 0, Currency::FromDecimalText(QString::fromLatin1(amounts[r].first)));
    const QString path = dir.File(QStringLiteral("kwoty.xls"));
    book.SaveToFile(path);
    const QJsonObject s = ReadWithXlrd(path)["sheets"].toArray()[0].toObject();
    for (int r = 0; r < int(std::size(amounts)); ++r) {
        SCOPED_TRACE(amounts[r].first);
        // The JSON type of the expected value also says which type of cell it must be: a string
        // stands for a text cell, a double for a number.
        EXPECT_EQ(TypeAt(s, r, 0), amounts[r].second.isString() ? "text" : "number");
        EXPECT_EQ(CellAt(s, r, 0)["value"], amounts[r].second);
    }
    // The lowest 64-bit value has no positive counterpart, so dropping its sign would overflow; it
    // needs a case of its own. The next two lie on either side of the limit, with fifteen and
    // sixteen digits.
    EXPECT_FALSE(XlsHoldsExactly(std::numeric_limits<int64_t>::min()));
    EXPECT_TRUE(XlsHoldsExactly(999999999999999));
    EXPECT_FALSE(XlsHoldsExactly(1000000000000001));
}

TEST(XlsWriter, SeveralSheetsKeepTheirOrderNamesAndCells)
{
    vhtest::TempDir dir;
    TXlsWorkbook book;
    const QString names[] = {QStringLiteral("Sprzedaż"), QStringLiteral("Pusty"), QStringLiteral("Źródła (2024)")};
    for (const QString& name : names)
        book.AddSheet(name);
    // The same text in two sheets must come back in each, and the sheet between them stays empty
    // on purpose.
    book.Sheet(0).SetText(0, 0, QStringLiteral("pierwszy"));
    book.Sheet(2).SetText(5, 3, QStringLiteral("pierwszy"));
    book.Sheet(2).SetNumber(6, 7, 3.5);
    const QString path = dir.File(QStringLiteral("sheets.xls"));
    book.SaveToFile(path);

    const QJsonObject read = ReadWithXlrd(path);
    EXPECT_EQ(read["log"].toString(), QString());
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sheets[i]["name"].toString(), names[i]);
    EXPECT_EQ(CellAt(sheets[0].toObject(), 0, 0)["value"].toString(), "pierwszy");
    EXPECT_EQ(sheets[1]["nrows"].toInt(), 0);
    EXPECT_EQ(sheets[1]["ncols"].toInt(), 0);
    // The size is the highest index in use plus one: the cell at row 6, column 7 gives 7 rows and
    // 8 columns, although rows 0 to 4 hold nothing.
    EXPECT_EQ(sheets[2]["nrows"].toInt(), 7);
    EXPECT_EQ(sheets[2]["ncols"].toInt(), 8);
    EXPECT_EQ(CellAt(sheets[2].toObject(), 5, 3)["value"].toString(), "pierwszy");
    EXPECT_EQ(CellAt(sheets[2].toObject(), 6, 7)["value"].toDouble(), 3.5);
}

TEST(XlsWriter, TenThousandRowsSpreadTheStringTableOverContinueRecords)
{
    vhtest::TempDir dir;
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Rejestr"));
    const int rows = 10000;
    // Used both to write and to check, so no list of expected texts is needed. Row 21 divides by 3
    // and gives "Pozycja 21xxxx"; row 20 gives "Pozycja ł 20xxx".
    const auto textOf = [](int row) {
        // Odd lengths, and 8-bit and UTF-16 strings alternating, so record boundaries fall everywhere.
        return (row % 3 == 0 ? QStringLiteral("Pozycja ") : QStringLiteral("Pozycja ł ")) + QString::number(row) +
               QString(row % 17, QLatin1Char('x'));
    };
    // A BIFF8 record holds at most 8224 bytes of data, so each of these two strings has to run
    // over several records. The second takes two bytes a character, and its different ending shows
    // that the tail arrived.
    const QString longLatin(20000, QLatin1Char('a'));
    const QString longPolish = QString(9001, QChar(0x0105)) + QStringLiteral("koniec");
    for (int row = 0; row < rows; ++row) {
        sheet.SetText(row, 0, textOf(row));
        // Two texts repeated 5000 times each, against a first column in which every text is
        // different.
        sheet.SetText(row, 1, row % 2 ? QStringLiteral("tak") : QStringLiteral("nie"));
        sheet.SetNumber(row, 2, row * 0.5);
    }
    sheet.SetText(rows / 2, 3, longLatin);
    sheet.SetText(rows / 2 + 1, 3, longPolish);
    const QString path = dir.File(QStringLiteral("rows.xls"));
    book.SaveToFile(path);

    const QJsonObject read = ReadWithXlrd(path);
    EXPECT_EQ(read["log"].toString(), QString());
    const QJsonObject s = read["sheets"].toArray()[0].toObject();
    EXPECT_EQ(s["nrows"].toInt(), rows);
    // Three cells in each of 10000 rows and the two long texts make 30002.
    EXPECT_EQ(s["cellCount"].toInt(), rows * 3 + 2);
    // The sum of 0.5 * row over rows 0 to 9999 is 24997500, which checks the whole number column
    // at once.
    EXPECT_DOUBLE_EQ(s["numberSum"].toDouble(), 0.5 * rows * (rows - 1) / 2);
    // Mismatches are counted and checked once, so a broken string table gives one failure and not
    // thousands.
    int wrong = 0;
    for (const QJsonValue& value : s["cells"].toArray()) {
        const QJsonObject cell = value.toObject();
        const int row = cell["row"].toInt();
        if (cell["col"].toInt() == 0 && cell["value"].toString() != textOf(row))
            ++wrong;
        if (cell["col"].toInt() == 1 && cell["value"].toString() != (row % 2 ? "tak" : "nie"))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CellAt(s, rows / 2, 3)["value"].toString(), longLatin);
    EXPECT_EQ(CellAt(s, rows / 2 + 1, 3)["value"].toString(), longPolish);
}

TEST(XlsWriter, FilesPastOneHundredNineFatSectorsGetDifatSectors)
{
    vhtest::TempDir dir;
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Duży"));
    // About 12 MB of distinct strings: more than the 109 FAT sectors of the header can map (7 MB).
    const int strings = 3000;
    // The row number in front makes each string different; equal strings could be stored once and
    // the file would stay small.
    for (int row = 0; row < strings; ++row)
        sheet.SetText(row, 0, QString::number(row) + QString(2000, QChar(0x0141)));
    // One cell in the far corner stretches the sheet to its full size without filling it.
    sheet.SetNumber(TXlsSheet::MaxRows - 1, TXlsSheet::MaxColumns - 1, 1.25);
    const QString path = dir.File(QStringLiteral("large.xls"));
    book.SaveToFile(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A FAT sector has 128 entries of 4 bytes, each for one 512-byte sector, so the header's 109
    // cover 109 * 128 * 512 = 7143424 bytes. Past that, the list of FAT sectors must go on in
    // DIFAT sectors.
    EXPECT_GT(HeaderU32(bytes, 0x2C), 109u); // FAT sectors
    EXPECT_GE(HeaderU32(bytes, 0x48), 1u);   // DIFAT sectors

    const QJsonObject read = ReadWithXlrd(path, 0);
    EXPECT_EQ(read["log"].toString(), QString());
    const QJsonObject s = read["sheets"].toArray()[0].toObject();
    EXPECT_EQ(s["nrows"].toInt(), TXlsSheet::MaxRows);
    EXPECT_EQ(s["ncols"].toInt(), TXlsSheet::MaxColumns);
    EXPECT_EQ(s["cellCount"].toInt(), strings + 1);
    EXPECT_EQ(s["numberSum"].toDouble(), 1.25);
}

TEST(XlsWriter, RefusedSheetNamesNameTheValue)
{
    TXlsWorkbook book;
    book.AddSheet(QStringLiteral("Dane"));
    // Each name breaks one rule, and the reason is the part of the message that tells which. Case
    // does not matter for a reserved name or a duplicate: "DANE" collides with "Dane".
    const struct {
        QString name;
        const char* reason;
    } refused[] = {
        {QString(), "pusta"},
        {QString(32, QLatin1Char('a')), "dłuższa niż 31"},
        {QStringLiteral("a:b"), "':'"},
        {QStringLiteral("a\\b"), "'\\'"},
        {QStringLiteral("a/b"), "'/'"},
        {QStringLiteral("a?b"), "'?'"},
        {QStringLiteral("a*b"), "'*'"},
        {QStringLiteral("[a"), "'['"},
        {QStringLiteral("a]"), "']'"},
        {QStringLiteral("'a"), "apostrofem"},
        {QStringLiteral("a'"), "apostrofem"},
        {QStringLiteral("history"), "zastrzeżona"},
        {QStringLiteral("DANE"), "ma już arkusz"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name.toStdString());
        const QString message = ErrorOf([&] { book.AddSheet(r.name); });
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(r.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(r.reason))) << message.toStdString();
    }
    // None of the refused names may leave a sheet behind.
    EXPECT_EQ(book.SheetCount(), 1);
    // The nearest allowed names: 31 characters are still accepted, and an apostrophe is refused
    // only at either end.
    EXPECT_NO_THROW(book.AddSheet(QString(31, QLatin1Char('a'))));
    EXPECT_NO_THROW(book.AddSheet(QStringLiteral("Rok 'ten' 2024")));
}

TEST(XlsWriter, CellsOutsideTheSheetAndOverlongValuesAreRefused)
{
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Dane"));
    // The actions run later, in the loop, on the sheet they hold by reference. Rows and columns
    // count from 0, so 65536 and 256 are the first ones outside.
    const struct {
        std::function<void()> action;
        const char* expected;
    } cases[] = {
        {[&] { sheet.SetText(TXlsSheet::MaxRows, 0, QStringLiteral("x")); }, "Wiersz 65536"},
        {[&] { sheet.SetNumber(-1, 0, 1); }, "Wiersz -1"},
        {[&] { sheet.SetBlank(0, TXlsSheet::MaxColumns); }, "Kolumna 256"},
        {[&] { sheet.SetDate(0, -1, TDateTime(1)); }, "Kolumna -1"},
        {[&] { sheet.SetCurrency(70000, 0, Currency(1)); }, "Wiersz 70000"},
        {[&] { sheet.SetColumnWidth(300, 10); }, "Kolumna 300"},
        {[&] { sheet.SetColumnWidth(0, 256); }, "kolumny 256"},
        {[&] { sheet.SetColumnWidth(0, -1); }, "kolumny -1"},
        {[&] { sheet.SetBoldRow(65536); }, "Wiersz 65536"},
        {[&] { sheet.SetText(3, 4, QString(TXlsSheet::MaxTextLength + 1, QLatin1Char('a'))); }, "32768 znaków"},
    };
    for (const auto& c : cases) {
        const QString message = ErrorOf(c.action);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\"Dane\""))) << message.toStdString();
    }
    // Each value is checked before anything is stored, so refused calls leave no cell, not even an
    // empty one.
    EXPECT_TRUE(sheet.Cells().empty());
    EXPECT_NO_THROW(sheet.SetText(0, 0, QString(TXlsSheet::MaxTextLength, QLatin1Char('a'))));
}

TEST(XlsWriter, SaveErrorsNameTheFileAndLeaveNothingBehind)
{
    vhtest::TempDir dir;
    // A workbook needs at least one sheet, so one without any is refused even when saved to
    // memory.
    TXlsWorkbook empty;
    EXPECT_TRUE(ErrorOf([&] { empty.SaveToBytes(); }).contains(QStringLiteral("nie ma arkusza")));

    TXlsWorkbook book;
    book.AddSheet(QStringLiteral("Dane")).SetNumber(0, 0, 1);
    // The folder "brak" does not exist, and saving must report that with the full path and not
    // create the folder.
    const QString missing = dir.File(QStringLiteral("brak/raport.xls"));
    EXPECT_TRUE(ErrorOf([&] { book.SaveToFile(missing); }).contains(QStringLiteral("\"%1\"").arg(missing)));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST(XlsWriter, LibreOfficeConvertsTheWorkbookToCsv)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "libreoffice is not installed";
    vhtest::TempDir dir;
    TXlsWorkbook book;
    TXlsSheet& sheet = book.AddSheet(QStringLiteral("Dane"));
    sheet.SetText(0, 0, Polish);
    sheet.SetNumber(0, 1, 12.5);
    sheet.SetDate(0, 2, TDateTime::EncodeDate(2024, 2, 29));
    const QString path = dir.File(QStringLiteral("lo.xls"));
    book.SaveToFile(path);

    QProcess convert;
    convert.setWorkingDirectory(dir.Path());
    // A profile of its own, so a running office or a first-start dialog cannot get in the way; UTF-8 output.
    convert.start(office, {QStringLiteral("--headless"),
                           QStringLiteral("-env:UserInstallation=file://") + dir.File(QStringLiteral("profile")),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                           QStringLiteral("--outdir"), dir.Path(), path});
    // Up to three minutes, because the office has to set up its fresh profile before it converts
    // anything.
    ASSERT_TRUE(convert.waitForFinished(180000));
    QFile csv(dir.File(QStringLiteral("lo.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    // Trimming takes off the line end. The date comes out as 2024-02-29 and not as a serial, so
    // the cell's format was understood too.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).trimmed(), Polish + QStringLiteral(",12.5,2024-02-29"));
}
