/*
 * Checks the CSV, DBF and XML files that a table writes in place of a printout: their names,
 * contents, sums and failures. A test builds a table and hands it to TExport::Write, which sets
 * the format by print type and gives back the path of the file. The file is then read by a reader
 * of its own kind (Python's csv module, dbfread or xmllint) or compared byte for byte with a
 * golden file or with an expected text built in the test. File numbers come from the global
 * PrintFileCounter, which TExport sets anew, so the names depend on the writes made since then.
 * Running the tests takes Python 3 with dbfread, xmllint and, for the last two, a small disk.
 */
#include "print/engine/PrintFileCounter.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/TableToFile.h"
#include "print/tables/XMLSter.h"
#include "print/tables/tests/TableTestSupport.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

using tabletest::RunTool;

// A printout writing table files into a temporary folder, the next file numbered 5.
struct TExport {
    // Params is given the address of Global, which is why Global is declared first: it is built
    // before Params and destroyed after it.
    TExport() : Params(&Global)
    {
        Params.SetDirectoryName(Dir.Path());
        Params.SetFileName(QStringLiteral("B"));
        // The counter is global and goes up with the files written. Setting it here keeps a test's
        // file names free of what earlier tests wrote; two exports alive at once would share it.
        PrintFileCounter = 5;
    }
    // Writes the table in the given format. The path is asked for after the write, because its
    // number belongs to the file just made. If the write throws, the caller gets no path and has
    // to look into the folder itself.
    QString Write(TPrintTable& table, TPrintType kind)
    {
        Params.SetPrintType(kind);
        table.SetParams(&Params);
        table.WriteToTable(paPrintWrite);
        return Params.GeneratedFile();
    }
    // A file that does not open gives an empty array, so it shows up as a difference in the
    // caller's comparison and not as an error here.
    QByteArray Bytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Python's reading of a file, one printed line per record.
    QString Python(const QString& script, const QString& file) const
    {
        // With -c the script sees the file's path as sys.argv[1]. A script that fails records its
        // error output, and whatever it printed until then is still returned.
        const auto run = RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        return run.Out;
    }

    vhtest::TempDir Dir;
    TGlobalParams Global;
    TPrintParamList Params;
};

// Lp, NAZWA (text), KWOTA (amount), with the given rows.
std::unique_ptr<TPrintTable> Sample(const QList<QPair<QString, Currency>>& rows)
{
    auto table = std::make_unique<TPrintTable>(8);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    for (const auto& row : rows) {
        table->NewRow();
        // Two cells are added for three columns, since the Lp column numbers the rows itself: the
        // first row of a CSV file starts with 1 although no cell was given for it.
        table->AddText(row.first);
        table->AddCurr(row.second);
    }
    return table;
}

// Texts that stress quoting, the code page and XML escaping: separators, quotes, line breaks, markup, Polish
// letters, characters outside Windows-1250 (a surrogate pair among them), lone surrogates, control characters
// and characters XML forbids.
QStringList AwkwardTexts()
{
    // The order matters: AwkwardTable picks the kind of cell by a text's index, and the golden
    // files hold the result. In the seventh text the x keeps 0xD800 and 0xDC00 apart, as side by
    // side they would make a valid pair and no longer be lone surrogates.
    return {QStringLiteral("Zażółć gęślą jaźń, ŁÓDŹ"),
            QStringLiteral("a;b,c|d\te"),
            QStringLiteral("\"w cudzysłowie\" i ''"),
            QStringLiteral("wiersz\r\nnastępny\rkoniec\n"),
            QStringLiteral("<&> ]]> ]]]> > &amp; \"'"),
            QString::fromUtf8("€ ß ¤ 日本 😀 ǅ"),
            QString(QChar(0xD800)) + u'x' + QChar(0xDC00) + QChar(0xFFFE) + QChar(0x01) + QChar(0x1F) + QChar(0x7F),
            QString(),
            QStringLiteral(" "),
            QString(QChar(0)) + QStringLiteral("nul\t")};
}

// Lp, a key with a separator in its title, a description titled over two lines, an amount, a date and a remark
// column that holds a multi-style cell, a plain text or nothing; one row spans two columns.
std::unique_ptr<TPrintTable> AwkwardTable()
{
    auto table = std::make_unique<TPrintTable>(8);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa; \"pełna\""), paLeft);
    table->AddTextColumn(QStringLiteral("OPIS"), QStringLiteral("Opis\r\nwieloliniowy"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota <zł>"));
    table->AddDateColumn(QStringLiteral("DATA"), QStringLiteral("Data"), dfDate);
    table->AddTextColumn(QStringLiteral("UWAGI"), QStringLiteral("Uwagi & co"), paLeft);
    const QStringList texts = AwkwardTexts();
    for (int i = 0; i < texts.size(); ++i) {
        table->NewRow();
        // The two keys alternate, so the rows of a group do not stand together, which matters to
        // the export that sums by NAZWA. The odd rows' key has a separator and quotes in it and so
        // needs quoting itself.
        table->AddText(i % 2 ? QStringLiteral("Łódź; \"Bałuty\"") : QStringLiteral("Kraków"));
        if (i == 4) {
            // This text covers OPIS and KWOTA, so the row gets no amount, and the date added next
            // still lands under DATA.
            table->AddText(texts.at(i), 2);
        } else {
            table->AddText(texts.at(i));
            // Raw amounts count ten-thousandths, and every third row is negative: row 1 has
            // 1234567, which is 123.4567, and row 3 has -3703701, which is -370.3701.
            table->AddCurr(Currency::FromRaw((i % 3 ? 1 : -1) * int64_t(i) * 1234567));
        }
        // Month and day grow with the index, from 10 January to 19 October for the ten texts. A
        // list of more than twelve would run into month 13.
        table->AddDate(TDateTime::EncodeDate(2024, 1 + i, 10 + i));
        // Rows 0, 3, 6 and 9 get a multi-style cell, rows 1, 4 and 7 a plain text taken from the
        // other end of the list (row 1 takes text 8), and rows 2, 5 and 8 no cell at all in UWAGI.
        if (i % 3 == 0)
            table->AddCell(
                TPrintMultiTextObject::CreateHtml(QStringLiteral("<B>ż</B> \"x\"; y") + texts.at(i), 8, paLeft));
        else if (i % 3 == 1)
            table->AddText(texts.at(texts.size() - 1 - i));
    }
    return table;
}

// Gives the raw bytes without decoding them, since the encoding is part of what is compared.
QByteArray Golden(const QString& name)
{
    QFile file(QStringLiteral(PRINT_TABLES_TESTS_DIR "/golden/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Compares what the export gave with its golden file, telling the first byte that differs; a copy goes
// into the export's own temporary folder, never into the working directory.
void ExpectGolden(const TExport& e, const QByteArray& bytes, const QString& name)
{
    // The copy is written before the comparison, so it is there whichever way the comparison goes.
    e.Dir.Write(name, bytes);
    const QByteArray golden = Golden(name);
    // Counts the equal bytes at the start. If one array is the beginning of the other, the count
    // stops at the shorter length, which is where they part.
    qsizetype same = 0;
    while (same < bytes.size() && same < golden.size() && bytes[same] == golden[same])
        ++same;
    // The arrays are compared as a condition, so a failure tells the name and the position and
    // does not pour out both files.
    EXPECT_TRUE(bytes == golden) << name.toStdString() << " differs from byte " << same;
}

// The three writes take the numbers 5, 6 and 7 and leave the counter at 8. Without a table name
// its part drops out of the file name together with its dot.
TEST(TableToFile, FileNamesCarryTheTableNameAndTheFileNumber)
{
    TExport e;
    auto table = Sample({});
    table->SetTableName(QStringLiteral("T"));
    EXPECT_EQ(QFileInfo(e.Write(*table, ptCalcFile)).fileName(), u"B.T.5.csv");
    table->SetTableName(QString());
    // The extension setting is for the CSV kind of file: the XML file written after it still ends
    // in .xml.
    e.Params.SetCalcFileExtention(cfeTXT);
    EXPECT_EQ(QFileInfo(e.Write(*table, ptCalcFile)).fileName(), u"B.6.txt");
    EXPECT_EQ(QFileInfo(e.Write(*table, ptXMLFile)).fileName(), u"B.7.xml");
    EXPECT_EQ(PrintFileCounter, 8);
}

// The position takes its room from the name: 3 leaves nine letters, 12 leaves eight, and the
// result has ten characters both times. It keeps long names with the same beginning apart. A name
// of exactly ten characters is left as it is, without a position.
TEST(TableToFile, DbfFieldNamesAreCutToTenCharactersWithTheirPosition)
{
    EXPECT_EQ(TTableToDBF::FieldName(QStringLiteral("ABCDEFGHIJKL"), 3), u"ABCDEFGHI3");
    EXPECT_EQ(TTableToDBF::FieldName(QStringLiteral("ABCDEFGHIJKL"), 12), u"ABCDEFGH12");
    EXPECT_EQ(TTableToDBF::FieldName(QStringLiteral("ABCDEFGHIJ"), 12), u"ABCDEFGHIJ");
}

TEST(TableToFile, DbfHoldsAmountsDatesAndTextsCutTo100Characters)
{
    TExport e;
    TPrintTable table(8);
    // Twelve characters at position 0, so the field is called OPIS_DLUG0, the name by which the
    // script below reads it.
    table.AddTextColumn(QStringLiteral("OPIS_DLUGI_X"), QStringLiteral("Opis"), paLeft);
    table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    table.AddDateColumn(QStringLiteral("DATA"), QStringLiteral("Data"), dfDate);
    table.NewRow();
    // 150 letters are cut to 100. The script counts them after decoding; in Windows-1250 this
    // letter takes one byte, so characters and bytes agree.
    table.AddText(QString(150, u'ż'));
    table.AddCurr(Currency::FromRaw(12345678));
    table.AddDate(TDateTime::EncodeDate(2024, 5, 17));
    const QString file = e.Write(table, ptDBFFile);
    EXPECT_TRUE(file.endsWith(u".dbf"));
    const QString out = e.Python(QStringLiteral("import sys, dbfread\n"
                                                "t = dbfread.DBF(sys.argv[1], encoding='cp1250')\n"
                                                "print(t.field_names)\n"
                                                "for r in t: print(len(r['OPIS_DLUG0']), r['KWOTA'], r['DATA'])\n"),
                                 file);
    EXPECT_EQ(out.toStdString(), "['OPIS_DLUG0', 'KWOTA', 'DATA']\n100 1234.5678 2024-05-17\n");
}

// Amounts as wide as the amount field holds keep their sign and digits; one wider is refused naming its column
// and leaves no file.
TEST(TableToFile, DbfAmountsAreWholeOrRefused)
{
    TExport e;
    // All three amounts take exactly 20 characters. The negative ones need the sign and 15 digits,
    // which leaves room for three decimals, and their fourth is a zero that can go. The largest
    // amount has no sign and keeps all four.
    auto table = Sample({{QStringLiteral("a"), -Currency(int64_t(100000000000000))},
                         {QStringLiteral("b"), Currency::FromDecimalText(QStringLiteral("-123456789012345.67"))},
                         {QStringLiteral("c"), Currency::FromRaw(std::numeric_limits<int64_t>::max())}});
    const QString file = e.Write(*table, ptDBFFile);
    // raw=True gives the bytes of the field as they stand in the file, so the digits are compared
    // as text and not after a conversion to a floating-point number.
    EXPECT_EQ(e.Python(QStringLiteral("import sys, dbfread\n"
                                      "for r in dbfread.DBF(sys.argv[1], raw=True): print(r['KWOTA'].decode().strip())\n"),
                       file)
                  .toStdString(),
              "-100000000000000.000\n-123456789012345.670\n922337203685477.5807\n");

    // The second amount needs 21 characters, and its fourth decimal is a 9, so it cannot be
    // shortened without loss. The first row is fine, which means the refusal has to hold for the
    // whole table and not just for its first record.
    auto wide = Sample({{QStringLiteral("a"), Currency(1)},
                        {QStringLiteral("b"), Currency::FromDecimalText(QStringLiteral("-123456789012345.6789"))}});
    try {
        e.Write(*wide, ptDBFFile);
        ADD_FAILURE() << "written";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(u"KWOTA")) << error.Message().toStdString();
    }
    // The folder still holds the file of the first export and nothing else, so the refused one
    // left neither a finished nor a half-written file.
    EXPECT_EQ(QDir(e.Dir.Path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
}

TEST(TableToFile, DbfColumnsOfMultiStyleCellsHoldTheirWholeMarkup)
{
    TExport e;
    TPrintTable table(8);
    table.AddTextColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), paLeft);
    // The first text has the longer markup, and the check at the end relies on this when it takes
    // the length of the first line as the width of the field.
    const QStringList texts{QStringLiteral("<B>Gruby</B> i zwykły"), QStringLiteral("<I>ż</I>")};
    for (const QString& text : texts) {
        table.NewRow();
        table.AddCell(TPrintMultiTextObject::CreateHtml(text, 8, paLeft));
    }
    const QString file = e.Write(table, ptDBFFile);
    const QString out = e.Python(QStringLiteral("import sys, dbfread\n"
                                                "t = dbfread.DBF(sys.argv[1], encoding='cp1250')\n"
                                                "print(t.fields[0].length)\n"
                                                "for r in t: print(r['OPIS'])\n"),
                                 file);
    // The expected text comes from fresh objects made of the same markup, because GetHtmlText need
    // not give the input back letter for letter. The line break after each matches what Python's
    // print adds.
    QString expected;
    for (const QString& text : texts)
        expected += std::unique_ptr<TPrintMultiTextObject>(TPrintMultiTextObject::CreateHtml(text, 8, paLeft))
                        ->GetHtmlText()
                    + u'\n';
    // Makes sure that the first markup is not empty; otherwise the comparison below could pass on
    // two empty results.
    EXPECT_GT(expected.indexOf(u'\n'), 1);
    // The first line of the output is the width of the field, which has to be the length of the
    // longest markup, so that nothing is cut.
    EXPECT_EQ(out, QString::number(expected.indexOf(u'\n')) + u'\n' + expected);
}

// A table with columns and no rows is a valid export in all three formats: CSV gives the title
// line, DBF opens with no records, and XML has a Rows element whose Count is 0.
TEST(TableToFile, EmptyTablesGiveHeaderOnlyFiles)
{
    TExport e;
    e.Params.SetCalcFileSeparator(cfsSemiColon);
    auto table = Sample({});
    EXPECT_EQ(e.Bytes(e.Write(*table, ptCalcFile)), "Lp;Nazwa;Kwota\r\n");
    const QString dbf = e.Write(*table, ptDBFFile);
    EXPECT_EQ(e.Python(QStringLiteral("import sys, dbfread\nprint(len(dbfread.DBF(sys.argv[1])))"), dbf), u"0\n");
    const QString xml = e.Write(*table, ptXMLFile);
    const auto run = RunTool(QStringLiteral("xmllint"),
                             {QStringLiteral("--xpath"), QStringLiteral("string(/Table/Data/Rows/@Count)"), xml});
    EXPECT_EQ(run.Out.trimmed(), u"0");
}

TEST(TableToFile, CsvQuotesFieldsAndTurnsLineBreaksIntoSpaces)
{
    TExport e;
    e.Params.SetCalcFileSeparator(cfsComma);
    // The text has a separator, quotes and a line break at once. The break is two characters and
    // becomes a single space. The amount 1,00 has a comma too, so with this separator it must be
    // quoted to be read back as one field.
    auto table = Sample({{QStringLiteral("a, \"b\"\r\nc"), Currency(1)}});
    const QString file = e.Write(*table, ptCalcFile);
    const QString out = e.Python(QStringLiteral("import sys, csv\n"
                                                "for r in csv.reader(open(sys.argv[1], encoding='cp1250', "
                                                "newline='')): print(repr(r))\n"),
                                 file);
    EXPECT_EQ(out.toStdString(), "['Lp', 'Nazwa', 'Kwota']\n['1', 'a, \"b\" c', '1,00']\n");
}

TEST(TableToFile, CsvSumsByKeyColumnsAfterEveryGroup)
{
    TFormatSettingsGuard guard;
    // The amounts are written with the shared format settings, so the test sets the group
    // separator that its expected lines contain.
    FormatSettings().ThousandSeparator = u' ';
    for (TCalcFileSeparator separator : {cfsSemiColon, cfsComma}) {
        TExport e;
        e.Params.SetCalcFileSeparator(separator);
        // Y is added before X, yet the file has X first: the rows are put in the order of the key.
        // Raw 10005000 is 1000.50 and raw 25000 is 2.50, so the X group gives 1003.
        auto table = Sample({{QStringLiteral("Y"), Currency(7)},
                             {QStringLiteral("X"), Currency::FromRaw(10005000)},
                             {QStringLiteral("X"), Currency::FromRaw(25000)}});
        // BRAK is not a column of this table. It drops out of the list, and after the export
        // ColumnSum gives NAZWA alone.
        table->SetColumnSum(QStringLiteral("NAZWA;BRAK"));
        const QString file = e.Write(*table, ptCalcFile);
        EXPECT_EQ(table->ColumnSum(), u"NAZWA");
        // The sum line of the last group is followed by an empty line, so the file ends in two
        // line breaks.
        EXPECT_TRUE(e.Bytes(file).endsWith("\r\n\r\n"));
        const QString sep = separator == cfsComma ? QStringLiteral(",") : QStringLiteral(";");
        const auto run = RunTool(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import sys, csv\n"
                                                 "for r in csv.reader(open(sys.argv[1], encoding='cp1250', "
                                                 "newline=''), delimiter=sys.argv[2]): print('|'.join(r))\n"),
                                  file, sep});
        // The row number starts again at 1 in each group. Amounts have two decimals and digit
        // groups, while sums are written without grouping and without needless zeros.
        EXPECT_EQ(run.Out.toStdString(), "Lp|Nazwa|Kwota\n"
                                         "1|X|1 000,50\n"
                                         "2|X|2,50\n"
                                         "Razem|X|1003\n"
                                         "1|Y|7,00\n"
                                         "Razem|Y|7\n"
                                         "\n")
            << run.Err.toStdString();
    }
}

TEST(TableToFile, CsvSumsAlsoWhenTheLastCellIsNoText)
{
    TExport e;
    e.Params.SetCalcFileSeparator(cfsSemiColon);
    auto table = Sample({{QStringLiteral("X"), Currency(1)}});
    table->NewRow();
    table->AddText(QStringLiteral("Y"));
    // The last cell of the last row is a cell of many lines and not a plain text. The group of
    // that row must still be closed with a sum line; its amount of 7 is not added, and the sum
    // reads ---.
    table->AddManyLines()->AddCurr(Currency(7));
    table->SetColumnSum(QStringLiteral("NAZWA"));
    const QString out = e.Python(QStringLiteral("import sys, csv\n"
                                                "for r in csv.reader(open(sys.argv[1], encoding='cp1250', "
                                                "newline=''), delimiter=';'): print('|'.join(r))\n"),
                                 e.Write(*table, ptCalcFile));
    EXPECT_EQ(out.toStdString(), "Lp|Nazwa|Kwota\n"
                                 "1|X|1,00\n"
                                 "Razem|X|1\n"
                                 "1|Y| \n"
                                 "Razem|Y|---\n"
                                 "\n");
}

// A group's total keeps every digit of its amounts; a total beyond the range of amounts is refused with a
// message naming its column, and no line is written.
TEST(TableToFile, CsvSumsAreExactAndATotalBeyondTheRangeIsRefused)
{
    TFormatSettingsGuard guard;
    // The amounts in this table are texts, so the sum has to read them back by these separators.
    // With other settings the same texts would not be the same numbers.
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    TExport e;
    e.Params.SetCalcFileSeparator(cfsSemiColon);
    auto table = std::make_unique<TPrintTable>(8);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    // KWOTA is a text column here, so its cells hold exactly what is typed below, and the test
    // controls each digit the sum has to read.
    table->AddTextColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"), paRight);
    // The X amount has 19 digits, more than a double can hold, so its sum shows whether the adding
    // is exact. The three Y amounts pass the range at 1800 * 10^12 on the way and end at 900 *
    // 10^12.
    for (const auto& [name, value] : {std::pair("X", "123 456 789 012 345,6789"), std::pair("Y", "900 000 000 000 000"),
                                      std::pair("Y", "900 000 000 000 000"), std::pair("Y", "-900 000 000 000 000")}) {
        table->NewRow();
        table->AddText(QString::fromLatin1(name));
        table->AddText(QString::fromLatin1(value));
    }
    table->SetColumnSum(QStringLiteral("NAZWA"));
    const QString script = QStringLiteral("import sys, csv\n"
                                          "for r in csv.reader(open(sys.argv[1], encoding='cp1250', "
                                          "newline=''), delimiter=';'): print('|'.join(r))\n");
    EXPECT_EQ(e.Python(script, e.Write(*table, ptCalcFile)).toStdString(),
              "Lp|Nazwa|Kwota\n"
              "1|X|123 456 789 012 345,6789\n"
              "Razem|X|123456789012345,6789\n"
              "1|Y|900 000 000 000 000\n"
              "2|Y|900 000 000 000 000\n"
              "3|Y|-900 000 000 000 000\n"
              "Razem|Y|900000000000000\n"
              "\n");

    // A fourth Y row brings the group back to 1800 * 10^12, now as its final sum, and that is
    // refused.
    table->NewRow();
    table->AddText(QStringLiteral("Y"));
    table->AddText(QStringLiteral("900 000 000 000 000"));
    // Hidden files are listed too, so a temporary file left under a hidden name would be noticed.
    // Comparing with the earlier list leaves room for the file of the first export.
    const QStringList before = QDir(e.Dir.Path()).entryList(QDir::Files | QDir::Hidden);
    try {
        e.Write(*table, ptCalcFile);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Suma kolumny \"Kwota\" przekracza zakres kwot"));
    }
    EXPECT_EQ(QDir(e.Dir.Path()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST(TableToFile, XmlHoldsColumnsAndRowsWithTheirIndexes)
{
    TExport e;
    // The last character of the first text is a control character that XML 1.0 forbids. It has to
    // be dropped, as no escape could carry it, while the markup characters before it come back
    // unchanged.
    auto table = Sample({{QStringLiteral("Łódź <&> ]]>\x01"), Currency(3)}, {QStringLiteral("b"), Currency(4)}});
    // Lp is left out of the order, so the file has two columns, and the indexes count places in
    // this order and not in the table.
    table->SetColumnOrder(QStringLiteral("NAZWA;KWOTA"));
    const QString file = e.Write(*table, ptXMLFile);
    const auto check = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(check.ExitCode, 0) << check.Err.toStdString();
    // XPath counts from 1 and the file's indexes from 0, so Column[2] has ColumnIndex 1 and Row[2]
    // has RowIndex 1.
    struct TCase {
        const char* xpath;
        const char* value;
    } cases[] = {
        {"string(/Table/Header/Columns/@Count)", "2"},
        {"string(/Table/Header/Columns/Column[2]/Name)", "KWOTA"},
        {"string(/Table/Header/Columns/Column[1]/Title)", "Nazwa"},
        {"string(/Table/Header/Columns/Column[2]/ColumnIndex)", "1"},
        {"string(/Table/Data/Rows/@Count)", "2"},
        {"string(/Table/Data/Rows/Row[2]/@RowIndex)", "1"},
        {"string(/Table/Data/Rows/Row[1]/Value[1])", "Łódź <&> ]]>"},
        {"string(/Table/Data/Rows/Row[2]/Value[2]/@ColumnIndex)", "1"},
        {"string(/Table/Data/Rows/Row[2]/Value[2])", "4,00"},
    };
    for (const TCase& c : cases) {
        const auto run = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromUtf8(c.xpath), file});
        // string() of a path that matches nothing is an empty text, so a wrong structure shows as
        // a wrong value here.
        EXPECT_EQ(run.Out.trimmed().toStdString(), c.value) << c.xpath << " " << run.Err.toStdString();
    }
    EXPECT_TRUE(e.Bytes(file).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST(TableToFile, CsvBytesOfAwkwardTextsStayAsTheyWere)
{
    const struct {
        TCalcFileSeparator separator;
        const char* golden;
    } cases[] = {{cfsSemiColon, "awkward_semicolon.csv"},
                 {cfsTab, "awkward_tab.csv"},
                 {cfsLine, "awkward_line.csv"},
                 {cfsComma, "awkward_comma.csv"}};
    for (const auto& c : cases) {
        // A new export and a new table per separator, so nothing set or cached by one case reaches
        // the next.
        TExport e;
        e.Params.SetCalcFileSeparator(c.separator);
        auto table = AwkwardTable();
        ExpectGolden(e, e.Bytes(e.Write(*table, ptCalcFile)), QString::fromUtf8(c.golden));
    }
    TExport e;
    e.Params.SetCalcFileSeparator(cfsComma);
    auto table = AwkwardTable();
    // With the sums on, the alternating keys have to be gathered into groups, and the key with the
    // separator and quotes also stands in the sum lines.
    table->SetColumnSum(QStringLiteral("NAZWA"));
    ExpectGolden(e, e.Bytes(e.Write(*table, ptCalcFile)), QStringLiteral("awkward_sums.csv"));
}

// Python reads the rows and writes them again with its default rules, which quote a field only
// where it needs it. Equal bytes mean that the export quotes the same fields in the same way and
// ends its lines alike.
TEST(TableToFile, CsvQuotesAsPythonsCsvModuleDoes)
{
    for (TCalcFileSeparator separator : {cfsSemiColon, cfsTab, cfsLine, cfsComma}) {
        TExport e;
        e.Params.SetCalcFileSeparator(separator);
        auto table = AwkwardTable();
        const QString file = e.Write(*table, ptCalcFile);
        const QString rewritten = e.Dir.File(QStringLiteral("python.csv"));
        // The separator's enum value picks its character from the string, so the values have to
        // run semicolon, tab, line, comma from 0 to 3. A new one put in between would hand Python
        // the wrong character.
        const auto run = RunTool(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import sys, csv\n"
                                                 "src, out, sep = sys.argv[1:4]\n"
                                                 "rows = list(csv.reader(open(src, encoding='cp1250', newline=''), "
                                                 "delimiter=sep))\n"
                                                 "csv.writer(open(out, 'w', encoding='cp1250', newline=''), "
                                                 "delimiter=sep).writerows(rows)\n"),
                                  file, rewritten, QString(QChar(u";\t|,"[separator]))});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(e.Bytes(file) == e.Bytes(rewritten)) << int(separator);
    }
}

TEST(TableToFile, CsvCodePageOfEveryUtf16Unit)
{
    // One text with all UTF-16 units from 1 to 0xFFFF in order. Most surrogates in it have no
    // partner; 0xDBFF followed by 0xDC00 makes the one valid pair.
    QString all;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        all += QChar(char16_t(c));
    TExport e;
    e.Params.SetCalcFileSeparator(cfsSemiColon);
    TPrintTable table(8);
    table.AddTextColumn(QStringLiteral("T"), QStringLiteral("Ćma"), paLeft);
    table.NewRow();
    table.AddText(all);
    const auto* cell = dynamic_cast<TPrintTextObject*>(table.GetCell(0, 0));
    ASSERT_NE(cell, nullptr);
    // The expected bytes start from the text the cell holds and not from the one given to it, so
    // changes made by the cell are not blamed on the export. The size check makes sure that nearly
    // all of the 65535 units are still there.
    QString field = cell->GetText();
    EXPECT_GT(field.size(), 0xFF00);
    // Repeats what the export does to a field: a carriage return becomes a space and quotes are
    // doubled. The outer quotes are added below, where the title line stays unquoted.
    field.replace(u'\r', u' ').replace(QStringLiteral("\""), QStringLiteral("\"\""));
    const QByteArray expected =
        CodePage::Encode(QStringLiteral("Ćma\r\n\"") + field + QStringLiteral("\"\r\n"), CodePage::Ansi);
    EXPECT_TRUE(e.Bytes(e.Write(table, ptCalcFile)) == expected);
}

// The table's document built element by element with the XML object and written by it.
QByteArray XmlThroughTheDocument(TPrintTable& table)
{
    // Sets the printed columns from the table's column order, as the list read next depends on it.
    // Rows and columns below have to follow that same list, or the indexes would not match the
    // cells.
    table.SetPrintedColumn(table.GetColumnOrder());
    const QList<TPrintColumn*>& columns = table.ListaKolumn()->PrintedList();
    TXMLSter xml(QStringLiteral("UTF-8"));
    QDomElement root = xml.docXML.createElement(QStringLiteral("Table"));
    xml.docXML.appendChild(root);
    // The inner call makes Header under the root and the outer one puts Columns into it.
    QDomElement columnsEl =
        xml.AddElementToDocXML(QStringLiteral("Columns"), xml.AddElementToDocXML(QStringLiteral("Header"), root));
    xml.ZapiszAtr(columnsEl, QStringLiteral("Count"), QString::number(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        QDomElement columnEl = xml.AddElementToDocXML(QStringLiteral("Column"), columnsEl);
        // The four children are added in the order in which the export writes them; the results
        // are compared as text, so a different order would count as a difference.
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("Name"), columnEl), columns.at(i)->ConstColumnName());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("Title"), columnEl), columns.at(i)->GetText());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("FullTitle"), columnEl), columns.at(i)->GetFullTitle());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("ColumnIndex"), columnEl), QString::number(i));
    }
    QDomElement rows =
        xml.AddElementToDocXML(QStringLiteral("Rows"), xml.AddElementToDocXML(QStringLiteral("Data"), root));
    xml.ZapiszAtr(rows, QStringLiteral("Count"), QString::number(table.RowCount()));
    for (int r = 0; r < table.RowCount(); ++r) {
        QDomElement rowEl = xml.AddElementToDocXML(QStringLiteral("Row"), rows);
        xml.ZapiszAtr(rowEl, QStringLiteral("RowIndex"), QString::number(r));
        for (int i = 0; i < columns.size(); ++i) {
            QDomElement value = xml.AddElementToDocXML(QStringLiteral("Value"), rowEl);
            xml.ZapiszAtr(value, QStringLiteral("ColumnIndex"), QString::number(i));
            // Where the row has no cell for the column, both casts give null and the Value element
            // keeps its index but stays empty. Multi-style cells are written with their markup.
            TPrintObject* cell = table.Row(r)->GetPrintObject(columns.at(i));
            if (auto* text = dynamic_cast<TPrintTextObject*>(cell))
                xml.ZapiszWartosc(value, text->GetText());
            else if (auto* multi = dynamic_cast<TPrintMultiTextObject*>(cell))
                xml.ZapiszWartosc(value, multi->GetHtmlText());
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    xml.ZapiszDoStream(&buffer, QStringLiteral("UTF-8"));
    return buffer.data();
}

// Holds the export to the document that the XML object would give for the same table, down to the
// escaping of the awkward texts.
TEST(TableToFile, XmlIsTheDocumentOfTheXmlObject)
{
    TExport e;
    auto table = AwkwardTable();
    // The last column comes first here, so an index taken from the table's own order and not from
    // the printed one would show.
    table->SetColumnOrder(QStringLiteral("UWAGI;LP;NAZWA;OPIS;KWOTA;DATA"));
    const QByteArray written = e.Bytes(e.Write(*table, ptXMLFile));
    EXPECT_EQ(written.toStdString(), XmlThroughTheDocument(*table).toStdString());
    const auto check = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), e.Params.GeneratedFile()});
    EXPECT_EQ(check.ExitCode, 0) << check.Err.toStdString();
    // A table without rows takes the same path, which covers the writing of an empty Rows element.
    // No column order is set for it.
    auto empty = Sample({});
    EXPECT_EQ(e.Bytes(e.Write(*empty, ptXMLFile)).toStdString(), XmlThroughTheDocument(*empty).toStdString());
}

} // namespace

// An export that the disk cannot hold fails naming the file and the full disk, and leaves no file.
TEST(TableToFile, AnExportOnAFullDiskFailsAndLeavesNothing)
{
    // All three formats have to fail in the same way: the same kind of error, the same wording and
    // an empty disk afterwards.
    for (const TPrintType kind : {ptCalcFile, ptDBFFile, ptXMLFile}) {
        SCOPED_TRACE(int(kind));
        vhtest::SmallDisk disk(256);
        VH_REQUIRE_SMALL_DISK(disk);
        TExport e;
        // Replaces the temporary folder set by TExport, so the export goes to the small disk.
        e.Params.SetDirectoryName(disk.Path());
        QList<QPair<QString, Currency>> rows;
        // The names alone have at least 36 characters, which for 3000 rows is over 100,000, well
        // above the 64 * 1024 passed to Fill. With a few rows the file might still fit and the
        // export would succeed.
        for (int i = 0; i < 3000; ++i)
            rows.append({QStringLiteral("Pozycja numer %1 z długą nazwą towaru").arg(i), Currency(i)});
        auto table = Sample(rows);
        disk.Fill(64 * 1024);
        try {
            e.Write(*table, kind);
            ADD_FAILURE() << "written";
        } catch (const EInOutError& error) {
            // The start is compared up to the folder, since the rest of the file name differs
            // between the formats, and the end gives the cause.
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Nie można zapisać pliku \"") + disk.Path()))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().endsWith(QStringLiteral(": brak miejsca na dysku."))) << error.Message().toStdString();
        }
        EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
    }
}

// An export into a folder on a read-only disk says which file in which folder it could not make, and why.
TEST(TableToFile, AnExportThatCannotBeMadeNamesItsFolderAndTheCause)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    disk.ReadOnly();
    // Set up before the export, so that the message lands in this list and does not open a window.
    const tabletest::TMessageLog messages;
    TExport e;
    e.Params.SetDirectoryName(disk.Path());
    auto table = Sample({{QStringLiteral("Pozycja"), Currency(1)}});
    // The exception itself carries no explanation to check: the user is told by the message, and
    // EAbort just ends the export. The test therefore looks at both.
    EXPECT_THROW(e.Write(*table, ptCalcFile), EAbort);
    // Stops the test if the count is wrong, because the lines below take the first message and
    // would have none to take from an empty list.
    ASSERT_EQ(messages.Shown.size(), 1);
    // The name is checked up to "B.", as the file number and the extension follow it.
    EXPECT_TRUE(messages.Shown.first().startsWith(QStringLiteral("Nie można utworzyć pliku: ^%1/B.").arg(disk.Path())))
        << messages.Shown.first().toStdString();
    EXPECT_TRUE(messages.Shown.first().endsWith(QStringLiteral(": dysk jest tylko do odczytu.")))
        << messages.Shown.first().toStdString();
}
