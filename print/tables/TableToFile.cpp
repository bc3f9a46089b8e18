/*
 * Saves a printable table as a DBF, delimited text or XML file. Create picks the writer by print
 * type, and its SaveToFile settles the printed columns, obtains a free file name through
 * MakeFileName and writes the rows. The printed columns must be set before PrintedList is read,
 * since that list decides which fields are written and in what order. The delimited and XML
 * writers get their texts in batches from TCellTexts, while the DBF writer looks up each cell
 * itself because it needs typed amounts and dates.
 */
#include "print/tables/TableToFile.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"
#include "platform/writers/DbfWriter.h"
#include "print/engine/KatalogWydrukow.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/XMLSter.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

namespace {

// Limits both the declared width of a DBF text field and the text put into it, so the two agree.
constexpr int MaxDbfText = 100;

QStringList Names(const QString& aList)
{
    // Positions in the separated list count from 1.
    QStringList names;
    const int32_t count = Global::GetIloscPol(aList);
    for (int32_t i = 1; i <= count; ++i)
        names << Global::GetNazwaPola(aList, i);
    return names;
}

bool NamedIn(const QString& aName, const QStringList& aNames)
{
    return std::any_of(aNames.begin(), aNames.end(),
                       [&](const QString& name) { return Global::SameTextAnsi(name, aName); });
}

// Lines of a delimited file in the Windows ANSI code page, handed to the file in large pieces. A field is
// quoted when it holds the separator, a quote or a line break (RFC 4180).
class TCsvWriter {
public:
    // The buffer is tested only at line ends and can outgrow BufferSize by a line, hence the
    // double reservation.
    TCsvWriter(TWholeFile& aFile, char16_t aSeparator) : fFile(aFile), fSeparator(aSeparator)
    {
        fBuffer.reserve(BufferSize * 2);
    }

    // A cell's text, its carriage returns turned into spaces.
    void CellField(QStringView aText) { Field(aText, true); }
    // Carriage returns are kept here, and a field holding one is quoted.
    void Field(QStringView aText) { Field(aText, false); }

    // Ends the record and flushes only once 256 KB have gathered, so the last lines stay in the
    // buffer until the caller calls Flush.
    void EndLine()
    {
        fBuffer.append("\r\n", 2);
        fFirstField = true;
        if (fBuffer.size() >= BufferSize)
            Flush();
    }

    // Adds an empty line after the last record. It does not flush, so Flush has to follow.
    void EndBlock() { fBuffer.append("\r\n", 2); }

    void Flush()
    {
        fFile.Write(fBuffer);
        // Resizing to zero keeps the allocated memory for the next lines.
        fBuffer.resize(0);
    }

private:
    static constexpr qsizetype BufferSize = 256 * 1024;

    // Scans the text for the need to quote, then encodes it straight into the buffer. With a
    // semicolon as separator, the five characters a;"b" become the nine bytes "a;""b""", within
    // the 2 * 5 + 2 = 12 bytes set aside.
    void Field(QStringView aText, bool aCarriageReturnToSpace)
    {
        if (!fFirstField)
            fBuffer.append(char(fSeparator));
        fFirstField = false;
        bool quoted = false;
        // A carriage return about to become a space is no reason to quote.
        for (const char16_t* p = aText.utf16(), *end = p + aText.size(); p < end && !quoted; ++p)
            quoted = *p == fSeparator || *p == u'"' || *p == u'\n' || (*p == u'\r' && !aCarriageReturnToSpace);
        // Each UTF-16 unit gives at most one byte, a doubled quote two.
        const qsizetype start = fBuffer.size();
        fBuffer.resize(start + 2 * aText.size() + 2);
        char* out = fBuffer.data() + start;
        if (quoted)
            *out++ = '"';
        for (const char16_t *p = aText.utf16(), *end = p + aText.size(); p < end;) {
            const char16_t c = *p++;
            if (c < 0x80) {
                if (c == u'"' && quoted)
                    *out++ = '"';
                *out++ = c == u'\r' && aCarriageReturnToSpace ? ' ' : char(c);
                continue;
            }
            unsigned char byte = '?';
            if (!CodePage::ByteOf(c, CodePage::Ansi, byte))
                byte = '?';
            // A surrogate pair is one character the code page cannot hold.
            if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
                ++p;
            *out++ = char(byte);
        }
        if (quoted)
            *out++ = '"';
        // Cuts the worst-case room back to the bytes really written.
        fBuffer.truncate(out - fBuffer.constData());
    }

    TWholeFile& fFile;
    const char16_t fSeparator;
    QByteArray fBuffer;
    bool fFirstField = true;
};

char16_t Separator(TCalcFileSeparator aSeparator)
{
    switch (aSeparator) {
    case cfsTab:
        return u'\t';
    case cfsLine:
        return u'|';
    case cfsComma:
        return u',';
    case cfsSemiColon:
        // The semicolon also serves for a value outside the enumeration.
        break;
    }
    return u';';
}

// One summary column of a delimited file.
struct TColSumArk {
    // A column named LP in any letter case; its cells are renumbered from 1 within each group.
    bool Lp = false;
    // One of the columns the rows are grouped by; its summary cell shows the group's value.
    bool Group = false;
    bool CanSum = true;
    // Ten-thousandths, wider than an amount: only the group's total has to fit.
    __int128 Sum = 0;
    bool Summed = false;
    // What the summary line shows when the column has no total.
    QString Field;
};

// A group's total with every digit and no trailing zeros; a total beyond the range of amounts is refused,
// naming its column.
QString SumText(__int128 total, const QString& column)
{
    const std::optional<Currency> sum = Currency::FromWide(total);
    if (!sum)
        throw EOverflow(QStringLiteral("Suma kolumny \"%1\" przekracza zakres kwot").arg(column.trimmed()));
    // Raw totals count ten-thousandths: 125000 comes out as 12.5, or as 12,5 where the decimal
    // separator is a comma.
    return sum->ToDecimalText().replace(u'.', FormatSettings().DecimalSeparator);
}

// Text cells (plain texts, amounts, dates) are written with their printed text, multi-style cells with their
// text with markup, other cells not at all.
enum class TCellKind : uint8_t { Text, MultiText, Other };

// A nil cell fails both casts and counts as Other, which CellText relies on for rows without a
// cell in a column.
TCellKind KindOf(TPrintObject* aCell)
{
    if (dynamic_cast<TPrintTextObject*>(aCell))
        return TCellKind::Text;
    if (dynamic_cast<TPrintMultiTextObject*>(aCell))
        return TCellKind::MultiText;
    return TCellKind::Other;
}

// The text of a cell of that kind; a multi-style cell's is made in aMade. Nil for no text.
const QString* TextOf(TPrintObject* aCell, TCellKind aKind, QString& aMade)
{
    // A text cell's answer points into the cell itself, without a copy. A multi-style cell's
    // answer points to aMade and lasts only until aMade is changed.
    switch (aKind) {
    case TCellKind::Text:
        return &static_cast<TPrintTextObject*>(aCell)->GetText();
    case TCellKind::MultiText:
        aMade = static_cast<TPrintMultiTextObject*>(aCell)->GetHtmlText();
        return &aMade;
    case TCellKind::Other:
        break;
    }
    return nullptr;
}

// The texts of the printed columns of a table's rows, read a batch of rows at a time. The cells and their texts
// lie scattered over the heap: reading the batch step by step (the cells, what they belong to, their kinds,
// their texts), each step's loads independent of one another, lets the loads of many cells overlap instead of
// waiting for each in turn.
class TCellTexts {
public:
    // The work arrays are grids of Batch rows, with row r and column i at r * fColumnCount + i;
    // with 3 columns, row 2 and column 1 share index 7. The column list is held by reference, so
    // it must outlive this object and keep its size.
    TCellTexts(TPrintTable* aTable, const QList<TPrintColumn*>& aColumns)
        : fTable(aTable), fColumns(aColumns), fColumnCount(aColumns.size()),
          fCells(size_t(Batch * fColumnCount)), fTexts(size_t(Batch * fColumnCount)),
          fMade(size_t(Batch * fColumnCount))
    {
    }

    // Calls aRow with every row's number and the texts of its printed columns, nil where the row has no text
    // cell for one.
    template <typename TRowFunction>
    void ForEachRow(TRowFunction aRow)
    {
        // A table of 600 rows is read in batches of 256, 256 and 88. The pointers handed to aRow
        // hold only during the call, since the next batch reuses the arrays.
        for (int32_t first = 0; first < fTable->RowCount();) {
            const int32_t count = Read(first);
            for (int32_t r = 0; r < count; ++r)
                aRow(first + r, fTexts.data() + r * fColumnCount);
            first += count;
        }
    }

private:
    static constexpr int32_t Batch = 256;

    // Reads the rows from aFirst on, at most a batch; answers how many.
    int32_t Read(int32_t aFirst)
    {
        const int32_t count = std::min(Batch, fTable->RowCount() - aFirst);
        fPositions.clear();
        fRowEnds.clear();
        for (int32_t r = 0; r < count; ++r) {
            TTableRow* row = fTable->Row(aFirst + r);
            for (int32_t p = 0; p < row->PositionCount(); ++p)
                fPositions.push_back(row->Cell(p));
            // Rows may differ in their number of positions, so the end of each one is noted in the
            // flat list.
            fRowEnds.push_back(fPositions.size());
        }
        fOwners.resize(fPositions.size());
        // The owner is the column AddPrintObject set on the cell. Positions covered by a span have
        // no cell and get a nil owner, which the matching below skips.
        for (size_t k = 0; k < fPositions.size(); ++k)
            fOwners[k] = fPositions[k] ? fPositions[k]->GetObject() : nullptr;
        // A column's cell is the first cell of the row registered under it.
        const size_t cellCount = size_t(count * fColumnCount);
        // Entries left from the previous batch would pass for cells already found, because only
        // empty places are filled below.
        std::fill_n(fCells.begin(), cellCount, nullptr);
        size_t k = 0;
        for (int32_t r = 0; r < count; ++r) {
            TPrintObject** cells = fCells.data() + r * fColumnCount;
            // The index k runs on across the rows and stops at each row's end. An occupied place
            // is not overwritten, so the first cell under a column wins, as in GetPrintObject.
            for (; k < fRowEnds[size_t(r)]; ++k)
                for (qsizetype i = 0; i < fColumnCount && fOwners[k]; ++i)
                    if (!cells[i] && fOwners[k] == fColumns.at(i))
                        cells[i] = fPositions[k];
        }
        // Every entry of the batch is assigned, nil included, so no text of an earlier batch shows
        // through.
        for (size_t c = 0; c < cellCount; ++c)
            fTexts[c] = fCells[c] ? TextOf(fCells[c], Kind(fCells[c]), fMade[c]) : nullptr;
        // Asks for the characters ahead of time, so that they are on their way to the cache when
        // the rows are written. This is only a hint and changes no result.
        for (size_t c = 0; c < cellCount; ++c)
            if (fTexts[c])
                __builtin_prefetch(fTexts[c]->constData());
        return count;
    }

    // The kind of the cell's class, found once per class: a cast for every cell would cost more than the
    // writing.
    TCellKind Kind(TPrintObject* aCell)
    {
        // Needs a cell, as typeid of a nil one would throw; Read calls this only for places it has
        // filled. Type records are compared by address: should a class have two, it merely gets a
        // second entry of the same kind.
        const std::type_info* type = &typeid(*aCell);
        for (const auto& [known, kind] : fKinds)
            if (known == type)
                return kind;
        const TCellKind kind = KindOf(aCell);
        fKinds.emplace_back(type, kind);
        return kind;
    }

    TPrintTable* fTable;
    const QList<TPrintColumn*>& fColumns;
    const qsizetype fColumnCount;
    std::vector<TPrintObject*> fPositions;
    std::vector<size_t> fRowEnds;
    std::vector<const TObject*> fOwners;
    std::vector<TPrintObject*> fCells;
    std::vector<const QString*> fTexts;
    // Owns the texts made for multi-style cells, to which fTexts points until the next batch.
    std::vector<QString> fMade;
    std::vector<std::pair<const std::type_info*, TCellKind>> fKinds;
};

} // namespace

// A print sent by e-mail has its own file type setting. The answer is nil for print types that are
// not one of the three data files, so the caller has to check it.
std::unique_ptr<TTableToFile> TTableToFile::Create(TPrintParamList* aParams, TPrintTable* aTable,
                                                   TPrAction aPrintAction)
{
    const TPrintType kind = aPrintAction == paSendEmail ? aParams->PrintTypeToEmail() : aParams->PrintType();
    switch (kind) {
    case ptDBFFile:
        return std::make_unique<TTableToDBF>(aParams, aTable);
    case ptCalcFile:
        return std::make_unique<TTableToArk>(aParams, aTable);
    case ptXMLFile:
        return std::make_unique<TTableToXML>(aParams, aTable);
    default:
        return nullptr;
    }
}

QString TTableToFile::MakeFileName()
{
    const int32_t number = TakePrintFileNumber();
    const QString folder = fParams->DirectoryName();
    KatalogWydrukow::Przygotuj(folder);
    const QString tableName = fTable->TableName().isEmpty() ? QString() : fTable->TableName() + u'.';
    const QString name = PrintCanvasFactory::CorrectFileName(fParams->FileNameForPrintToFile() + u'.' + tableName +
                                                             QString::number(number) + Extension());
    QString result;
    QString why;
    if (!KatalogWydrukow::WolnaNazwa(folder, name, 25, result, why)) {
        BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + why, 100);
        // Leaves by an exception after the message, so no caller goes on with an empty file name.
        Abort();
    }
    // Recorded before anything is written, so a name set here does not yet mean a finished file.
    fParams->SetGeneratedFile(result);
    return result;
}

void TTableToFile::PreparePrintedColumns(const QString& aColumnOrder)
{
    fTable->SetPrintedColumn(aColumnOrder);
}

const QString* TTableToFile::CellText(TPrintObject* aCell, QString& aMade)
{
    return TextOf(aCell, KindOf(aCell), aMade);
}

// DBF field names hold at most 10 characters, so a longer one is cut to make room for the column's
// position, counted from 0. NazwaTowaru becomes NazwaTowa3 at position 3 and NazwaTow12 at
// position 12.
QString TTableToDBF::FieldName(const QString& aConstName, int32_t aPosition)
{
    if (aConstName.size() <= 10)
        return aConstName;
    const QString position = QString::number(aPosition);
    return aConstName.left(10 - position.size()) + position;
}

void TTableToDBF::SaveToFile()
{
    PreparePrintedColumns(fTable->GetColumnOrder());
    const QString fileName = MakeFileName();
    TDbfWriter writer(fParams->DBFVersion() == dvFoxPro ? TDbfWriter::TFormat::FoxPro : TDbfWriter::TFormat::dBase);
    const QList<TPrintColumn*>& columns = fTable->ListaKolumn()->PrintedList();
    for (int32_t i = 0; i < columns.size(); ++i) {
        TPrintColumn* column = columns.at(i);
        TDbfWriter::TPole field;
        field.Nazwa = FieldName(column->ConstColumnName(), i);
        if (column->ColumnType() == ctCurrency) {
            field.Typ = 'N';
            field.Rozmiar = 20;
            // Amounts carry four decimal places.
            field.Dziesietne = 4;
        } else if (column->ColumnType() == ctDate) {
            field.Typ = 'D';
            field.Rozmiar = 8;
        } else {
            // A column 30 characters wide keeps its width, one of 250 is declared as 100.
            field.Rozmiar = std::min(column->GetCharLength(), MaxDbfText);
        }
        writer.DodajPole(field);
    }
    // All fields are added before the file is created, because a DBF header describes them ahead
    // of the records.
    writer.Utworz(fileName, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    for (int32_t r = 0; r < fTable->RowCount(); ++r) {
        TTableRow* row = fTable->Row(r);
        QStringList values;
        for (TPrintColumn* column : columns) {
            TPrintObject* cell = row->GetPrintObject(column);
            QString value;
            // Amounts and dates are text cells too, so they are tested first; otherwise their
            // printed text would be written instead of the plain value.
            if (auto* amount = dynamic_cast<TPrintCurrObject*>(cell))
                value = Global::CurrToStrDot4(amount->Value());
            else if (auto* date = dynamic_cast<TPrintDateObject*>(cell))
                value = date->Date().Value() == 0.0 ? QString() : date->Date().ToQDate().toString(Qt::ISODate);
            else if (const QString* text = CellText(cell, value))
                value = text->left(MaxDbfText);
            values << value;
        }
        writer.DodajRekord(values);
    }
    writer.Zamknij();
}

QString TTableToArk::Extension() const
{
    switch (fParams->CalcFileExtention()) {
    case cfeTXT:
        return QStringLiteral(".txt");
    case cfeARK:
        return QStringLiteral(".ark");
    case cfeCSV:
        break;
    }
    return QStringLiteral(".csv");
}

// Sorts the lines, groups them by the key columns and adds a summary line after each group; the
// first line must be the header. Take the columns Lp, Miasto, Kwota grouped by Miasto, with the
// rows 1,B,5 and 2,A,3 and 3,B,7. The key is swapped to the front for sorting, and the result is
// 1,A,3 then Razem,A,3 then 1,B,5 then 2,B,7 then Razem,B,12.
QList<QStringList> TTableToArk::Summarise(const QList<QStringList>& aLines, const QStringList& aColumns,
                                          const QStringList& aSumBy)
{
    QList<QStringList> lines = aLines;
    QStringList columns = aColumns;
    const int keyCount = int(aSumBy.size());
    QList<int> positions;
    for (const QString& name : aSumBy) {
        // A key not found among the columns keeps -1 and takes part in no swap.
        int p = -1;
        for (int i = 0; i < columns.size() && p < 0; ++i)
            if (Global::SameTextAnsi(columns.at(i), name))
                p = i;
        positions << p;
    }
    auto swapFields = [&](QStringList& fields, int q) {
        const int p = positions.at(q);
        if (p >= 0 && q < fields.size() && p < fields.size())
            fields.swapItemsAt(q, p);
    };
    for (int q = 0; q < keyCount; ++q) {
        for (QStringList& line : lines)
            swapFields(line, q);
        swapFields(columns, q);
    }
    // Taken after the swaps, so its titles match the positions of the sums.
    const QStringList header = lines.value(0);
    QList<TColSumArk> sums(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        sums[i].Lp = columns.at(i).toUpper() == u"LP";
        sums[i].Group = NamedIn(columns.at(i), aSumBy);
    }
    QList<QStringList> body = lines.mid(1);
    // Whole lines are compared as lower-case text by the rules of the locale, fields from left to
    // right. Equal lines keep their order.
    std::stable_sort(body.begin(), body.end(), [](const QStringList& a, const QStringList& b) {
        return QString::localeAwareCompare(a.join(QChar(1)).toLower(), b.join(QChar(1)).toLower()) < 0;
    });
    const QChar thousands = FormatSettings().ThousandSeparator;
    QList<QStringList> result{header};
    int i = 0;
    while (i < body.size()) {
        // The group's first line always equals its own key, so each pass takes at least one line
        // and the loop ends.
        const QStringList key = body.at(i).mid(0, keyCount);
        int numberInGroup = 0;
        while (i < body.size() && body.at(i).mid(0, keyCount) == key) {
            QStringList line = body.at(i);
            ++numberInGroup;
            for (int f = 0; f < line.size() && f < sums.size(); ++f) {
                TColSumArk& sum = sums[f];
                if (sum.Lp) {
                    line[f] = QString::number(numberInGroup);
                    sum.Field = QStringLiteral("Razem");
                } else if (!sum.Group) {
                    QString value = line.at(f);
                    // With a space as thousand separator and a comma as decimal separator, 1
                    // 234,50 is read as 1234,50 and adds 12345000 ten-thousandths to the sum.
                    if (!thousands.isNull())
                        value.remove(thousands);
                    Currency amount;
                    sum.Summed = TryStrToCurr(value.trimmed(), amount);
                    if (sum.Summed)
                        sum.Sum += amount.Raw();
                    sum.Field = sum.Summed ? QString() : QStringLiteral("---");
                } else if (sum.Field.isEmpty()) {
                    sum.Field = line.at(f);
                }
            }
            result << line;
            ++i;
        }
        QStringList summary;
        // The sums are cleared as the summary line is built, so the next group starts from
        // nothing.
        for (int f = 0; f < sums.size(); ++f) {
            TColSumArk& sum = sums[f];
            summary << (sum.Summed ? SumText(sum.Sum, header.value(f)) : sum.Field);
            sum.Field.clear();
            sum.Sum = 0;
            sum.Summed = false;
        }
        result << summary;
    }
    // The same swaps in reverse order undo the earlier ones and bring back the printed column
    // order, in the header and summary lines too.
    for (QStringList& line : result)
        for (int q = keyCount - 1; q >= 0; --q)
            swapFields(line, q);
    return result;
}

// Writes rows straight from the batches when nothing is summed, and otherwise collects the whole
// table first, because sorting and grouping need every line.
void TTableToArk::SaveToFile()
{
    const QString fileName = MakeFileName();
    TWholeFile file(fileName, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    TCsvWriter writer(file, Separator(fParams->CalcFileSeparator()));
    QString columnList = fTable->GetColumnOrder();
    const QString constant = fTable->GetConstantColumns();
    if (!constant.isEmpty() && !columnList.isEmpty())
        columnList = Global::SortujPola(constant + u';' + columnList);
    const QStringList columnNames = Names(columnList);
    // Columns that are not in the printed list are dropped from the grouping. The shortened list
    // is stored back in the table and stays there after the save.
    QStringList sumBy;
    for (const QString& name : Names(fTable->ColumnSum()))
        if (NamedIn(name, columnNames))
            sumBy << name;
    fTable->SetColumnSum(sumBy.join(u';'));
    PreparePrintedColumns(columnList);
    const QList<TPrintColumn*>& columns = fTable->ListaKolumn()->PrintedList();

    // A table without rows also goes this way and gives a file with the header line only.
    if (sumBy.isEmpty() || fTable->RowCount() == 0) {
        for (TPrintColumn* column : columns)
            writer.Field(column->GetText());
        writer.EndLine();
        TCellTexts(fTable, columns).ForEachRow([&](int32_t, const QString* const* texts) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                writer.CellField(texts[i] ? QStringView(*texts[i]) : QStringView(u" "));
            writer.EndLine();
        });
        // The lines still in the buffer must reach the file before it is committed.
        writer.Flush();
        file.Commit();
        return;
    }

    QList<QStringList> lines;
    QStringList header;
    QStringList printedNames;
    for (TPrintColumn* column : columns) {
        header << column->GetText();
        printedNames << column->ConstColumnName();
    }
    lines << header;
    TCellTexts(fTable, columns).ForEachRow([&](int32_t, const QString* const* texts) {
        QStringList fields;
        for (qsizetype i = 0; i < columns.size(); ++i)
            fields << (texts[i] ? QString(*texts[i]).replace(u'\r', u' ') : QStringLiteral(" "));
        lines << fields;
    });
    for (const QStringList& line : Summarise(lines, printedNames, sumBy)) {
        for (const QString& field : line)
            writer.Field(field);
        writer.EndLine();
    }
    writer.EndBlock();
    writer.Flush();
    file.Commit();
}

// Writes a Header element with the column descriptions, then a Data element with the rows. Opens
// and closes are paired by hand, so their order makes up the nesting.
void TTableToXML::SaveToFile()
{
    PreparePrintedColumns(fTable->GetColumnOrder());
    const QList<TPrintColumn*>& columns = fTable->ListaKolumn()->PrintedList();
    const QString fileName = MakeFileName();
    TWholeFile file(fileName, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    // Written element by element: a document object of a large table would hold millions of nodes.
    TXMLSterWriter xml(file);
    const auto element = [&xml](const QString& name, QStringView text) {
        xml.Open(name);
        xml.Text(text);
        xml.Close();
    };
    xml.Open(QStringLiteral("Table"));
    xml.Open(QStringLiteral("Header"));
    xml.Open(QStringLiteral("Columns"));
    // Attributes belong to the element just opened and have to come before its content.
    xml.Attribute(u"Count", columns.size());
    for (int32_t i = 0; i < columns.size(); ++i) {
        TPrintColumn* column = columns.at(i);
        xml.Open(QStringLiteral("Column"));
        element(QStringLiteral("Name"), column->ConstColumnName());
        element(QStringLiteral("Title"), column->GetText());
        element(QStringLiteral("FullTitle"), column->GetFullTitle());
        element(QStringLiteral("ColumnIndex"), QString::number(i));
        xml.Close();
    }
    // Ends Columns, then Header.
    xml.Close();
    xml.Close();
    xml.Open(QStringLiteral("Data"));
    xml.Open(QStringLiteral("Rows"));
    xml.Attribute(u"Count", fTable->RowCount());
    // Made once here, so the loop does not build the two names anew for each element.
    const QString row = QStringLiteral("Row");
    const QString value = QStringLiteral("Value");
    TCellTexts(fTable, columns).ForEachRow([&](int32_t r, const QString* const* texts) {
        xml.Open(row);
        xml.Attribute(u"RowIndex", r);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            xml.Open(value);
            // The same number, counted from 0, as the ColumnIndex element in the header, which is
            // how a value finds its column.
            xml.Attribute(u"ColumnIndex", i);
            // Without a text the Value element stays empty, so every row has one for each column.
            if (texts[i])
                xml.Text(*texts[i]);
            xml.Close();
        }
        xml.Close();
    });
    // Rows, Data and Table are still open at this point and are left to Finish, which has to come
    // before the commit.
    xml.Finish();
    file.Commit();
}
