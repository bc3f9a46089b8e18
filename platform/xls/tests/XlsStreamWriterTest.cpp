/*
 * Checks the streamed workbook writer by the files it leaves on disk. The first test appends rows
 * to two sheets, finishes the file and reads it back through xlrd, a reader independent of the
 * writer. The others cover refused calls, a process that ends before Finish, and a user who may
 * write nowhere. A sheet has to be added before its rows, and the target is expected under its
 * name only after Finish.
 */
#include "platform/xls/XlsWriter.h"

#include "XlrdReader.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using xlstest::ReadWithXlrd;

namespace {

// Searches the cells the reader returned for one sheet, rows and columns counted from 0. A missing
// cell gives an empty object, whose fields read as empty text, 0 or false.
QJsonObject Cell(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& value : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonObject cell = value.toObject();
        if (cell[QStringLiteral("row")].toInt() == row && cell[QStringLiteral("col")].toInt() == col)
            return cell;
    }
    return {};
}

TXlsCell Text(const QString& text) { return {TXlsCell::TKind::Text, 0.0, text}; }
TXlsCell Number(double value) { return {TXlsCell::TKind::Number, value, {}}; }

TEST(XlsStreamWriter, RowsOfEverySheetReadBackWithXlrd)
{
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("strumien.xls"));
    // 405 characters, some above 255; the same text goes into both sheets and must come back from
    // each.
    const QString longText = QStringLiteral("Żółć ") + QString(400, u'x');
    // The report server's files are for owner and group.
    TXlsStreamWriter writer(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    writer.AddSheet(QStringLiteral("Dane"));
    writer.AppendRow({Text(QStringLiteral("NAZWA")), Text(QStringLiteral("KWOTA")), Text(QStringLiteral("DATA"))}, true);
    for (int i = 1; i <= 100; ++i)
        writer.AppendRow({Text(QStringLiteral("Klient Łódź %1").arg(i)), Number(i * 0.5),
                          {TXlsCell::TKind::Date, XlsDateSerial(TDateTime::EncodeDate(2024, 3, 1)), {}}});
    // The empty braces are a cell without content, which keeps -1 in the third column. This is row
    // 101 counted from 0, after the header and 100 rows, hence the count of 102.
    writer.AppendRow({Text(longText), {}, Number(-1)});
    EXPECT_EQ(writer.RowCount(), 102);
    writer.AddSheet(QStringLiteral("Dane 2"));
    writer.AppendRow({Text(QStringLiteral("NAZWA"))}, true);
    writer.AppendRow({Text(longText)});
    // Names are compared without regard to case. The refusal must not spoil the writer: Finish
    // follows, and two sheets are read back.
    EXPECT_THROW(writer.AddSheet(QStringLiteral("dane")), EXlsError);
    writer.Finish();

    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    // Read and write for the owner (0600) plus read for the group (0040) make 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would
    // show.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("strumien.xls")});

    const QJsonObject read = ReadWithXlrd(path);
    EXPECT_EQ(read["log"].toString(), QString());
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject first = sheets[0].toObject();
    EXPECT_EQ(first["name"].toString(), "Dane");
    EXPECT_EQ(first["nrows"].toInt(), 102);
    EXPECT_EQ(first["ncols"].toInt(), 3);
    EXPECT_TRUE(Cell(first, 0, 1)["bold"].toBool());
    EXPECT_FALSE(Cell(first, 1, 1)["bold"].toBool());
    EXPECT_EQ(Cell(first, 100, 0)["value"].toString(), QStringLiteral("Klient Łódź 100"));
    EXPECT_EQ(Cell(first, 100, 1)["value"].toDouble(), 50.0);
    EXPECT_EQ(Cell(first, 1, 2)["date"].toArray(), (QJsonArray{2024, 3, 1, 0, 0, 0}));
    EXPECT_EQ(Cell(first, 101, 0)["value"].toString(), longText);
    EXPECT_EQ(Cell(first, 101, 2)["value"].toDouble(), -1.0);
    const QJsonObject second = sheets[1].toObject();
    EXPECT_EQ(second["name"].toString(), "Dane 2");
    EXPECT_EQ(Cell(second, 1, 0)["value"].toString(), longText);
}

TEST(XlsStreamWriter, RefusedRowsAndUnwritableFoldersNameTheProblem)
{
    vhtest::TempDir dir;
    TXlsStreamWriter writer(dir.File(QStringLiteral("a.xls")));
    // With no sheet there is nowhere to put a row and nothing to finish, yet the writer goes on
    // working after both refusals.
    EXPECT_THROW(writer.AppendRow({Number(1)}), EXlsError);
    EXPECT_THROW(writer.Finish(), EXlsError);
    writer.AddSheet(QStringLiteral("Dane"));
    EXPECT_THROW(writer.AppendRow({Text(QString(TXlsSheet::MaxTextLength + 1, u'a'))}), EXlsError);
    EXPECT_THROW(writer.AppendRow(std::vector<TXlsCell>(TXlsSheet::MaxColumns + 1)), EXlsError);
    // Refused rows take no place: all MaxRows rows still fit, numbered 0 to 65535, and the next
    // one is row 65536.
    for (int i = 0; i < TXlsSheet::MaxRows; ++i)
        writer.AppendRow({Number(i)});
    try {
        writer.AppendRow({Number(0)});
        ADD_FAILURE() << "a row past the sheet was taken";
    } catch (const EXlsError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Wiersz 65536 leży poza arkuszem \"Dane\"")))
            << error.Message().toStdString();
    }
    EXPECT_THROW(TXlsStreamWriter(dir.File(QStringLiteral("brak/a.xls"))), EXlsError);
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("a.xls"))));
}

// A writer killed before its end leaves none of its rows behind: only what the whole-file unit keeps of its own
// (its locked temporary file, swept by the next writer) may stay beside the target.
TEST(XlsStreamWriter, AKilledWriterLeavesNoRows)
{
    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("k.xls"));
    const pid_t child = ::fork();
    // The child leaves through _exit, which runs no destructors: the writer cannot tidy up after
    // itself, and the folder the parent still has to examine is not removed.
    if (child == 0) {
        TXlsStreamWriter writer(path);
        writer.AddSheet(QStringLiteral("Dane"));
        for (int i = 0; i < 20000; ++i)
            writer.AppendRow({Text(QStringLiteral("Wiersz %1").arg(i)), Number(i)});
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The negative lookahead drops names that begin with ".k.xls.zapis-"; any other name, k.xls
    // itself included, counts as left behind.
    const QStringList left =
        QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(
            QStringLiteral("^(?!\\.k\\.xls\\.zapis-)")));
    EXPECT_EQ(left, QStringList());
}

// The user's own workbook in a folder he may not write, whose rows find no place (a temporary folder he may not
// write either), is refused saying why and stays as it was.
TEST(XlsStreamWriter, AWorkbookWhoseRowsFindNoPlaceLeavesTheEarlierFileWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other user is taken by root only";
    vhtest::TempDir dir;
    vhtest::TempDir temp;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0755), 0);
    const QByteArray earlier = "wcześniejszy skoroszyt";
    const QString path = dir.File(QStringLiteral("w.xls"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    // The file belongs to the other user, so what stops him is the folder, which mode 0755 lets
    // him enter but not write.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        // The groups go first and the user id last, because after setuid the process may no longer
        // change its groups. All this stays in the child; the parent remains root for the checks.
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
            ::setenv("TMPDIR", QFile::encodeName(temp.Path()).constData(), 1);
            try {
                TXlsStreamWriter writer(path);
                code = 1;
            } catch (const EXlsError& e) {
                code = e.Message() == QStringLiteral("Nie można zapisać pliku \"%1\": brak uprawnień do zapisu.").arg(path) ? 0 : 2;
            }
        }
        ::_exit(code);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, 2: other words, 3: not the other user";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

} // namespace
