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
#include "platform/writers/DbfWriter.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/XMLSter.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr int MaxDbfText = 100;

QStringList Names(const QString& aList)
{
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

// A field of a delimited file: quoted when it holds the separator, a quote or a line break (RFC 4180).
QString CsvField(const QString& aField, QChar aSeparator)
{
    if (!aField.contains(aSeparator) && !aField.contains(u'"') && !aField.contains(u'\r') && !aField.contains(u'\n'))
        return aField;
    QString quoted = aField;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QChar Separator(TCalcFileSeparator aSeparator)
{
    switch (aSeparator) {
    case cfsTab:
        return u'\t';
    case cfsLine:
        return u'|';
    case cfsComma:
        return u',';
    case cfsSemiColon:
        break;
    }
    return u';';
}

// One summary column of a delimited file.
struct TColSumArk {
    bool Lp = false;
    bool Group = false;
    bool CanSum = true;
    Currency Sum;
    QString Field;
};

} // namespace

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
    Global::ForceDirectory(folder);
    const QString tableName = fTable->TableName().isEmpty() ? QString() : fTable->TableName() + u'.';
    const QString name = PrintCanvasFactory::CorrectFileName(fParams->FileNameForPrintToFile() + u'.' + tableName +
                                                             QString::number(number) + Extension());
    QString result;
    if (!Global::UniqueFileNameNumber(folder, name, 25, result)) {
        BladOk(QStringLiteral("Nie można utworzyć pliku: ^") + name, 100);
        Abort();
    }
    fParams->SetGeneratedFile(result);
    return result;
}

void TTableToFile::PreparePrintedColumns(const QString& aColumnOrder)
{
    fTable->SetPrintedColumn(aColumnOrder);
}

bool TTableToFile::CellText(TTableRow* aRow, TPrintColumn* aColumn, QString& aText)
{
    TPrintObject* cell = aRow->GetPrintObject(aColumn);
    if (auto* text = dynamic_cast<TPrintTextObject*>(cell)) {
        aText = text->GetText();
        return true;
    }
    if (auto* multi = dynamic_cast<TPrintMultiTextObject*>(cell)) {
        aText = multi->GetHtmlText();
        return true;
    }
    return false;
}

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
            field.Dziesietne = 4;
        } else if (column->ColumnType() == ctDate) {
            field.Typ = 'D';
            field.Rozmiar = 8;
        } else {
            field.Rozmiar = std::min(column->GetCharLength(), MaxDbfText);
        }
        writer.DodajPole(field);
    }
    writer.Utworz(fileName);
    for (int32_t r = 0; r < fTable->RowCount(); ++r) {
        TTableRow* row = fTable->Row(r);
        QStringList values;
        for (TPrintColumn* column : columns) {
            TPrintObject* cell = row->GetPrintObject(column);
            QString value;
            if (auto* amount = dynamic_cast<TPrintCurrObject*>(cell))
                value = Global::CurrToStrDot4(amount->Value());
            else if (auto* date = dynamic_cast<TPrintDateObject*>(cell))
                value = date->Date().Value() == 0.0 ? QString() : date->Date().ToQDate().toString(Qt::ISODate);
            else if (CellText(row, column, value))
                value = value.left(MaxDbfText);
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

QList<QStringList> TTableToArk::Summarise(const QList<QStringList>& aLines, const QStringList& aColumns,
                                          const QStringList& aSumBy)
{
    QList<QStringList> lines = aLines;
    QStringList columns = aColumns;
    const int keyCount = int(aSumBy.size());
    QList<int> positions;
    for (const QString& name : aSumBy) {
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
    const QStringList header = lines.value(0);
    QList<TColSumArk> sums(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        sums[i].Lp = columns.at(i).toUpper() == u"LP";
        sums[i].Group = NamedIn(columns.at(i), aSumBy);
    }
    QList<QStringList> body = lines.mid(1);
    std::stable_sort(body.begin(), body.end(), [](const QStringList& a, const QStringList& b) {
        return QString::localeAwareCompare(a.join(QChar(1)).toLower(), b.join(QChar(1)).toLower()) < 0;
    });
    const QChar thousands = FormatSettings().ThousandSeparator;
    QList<QStringList> result{header};
    int i = 0;
    while (i < body.size()) {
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
                    if (!thousands.isNull())
                        value.remove(thousands);
                    Currency amount;
                    if (TryStrToCurr(value.trimmed(), amount)) {
                        sum.Sum += amount;
                        sum.Field = FloatToStrF(static_cast<long double>(sum.Sum.Raw()) / Currency::Scale,
                                                TFloatFormat::ffGeneral, 18, 0);
                    } else {
                        sum.Field = QStringLiteral("---");
                    }
                } else if (sum.Field.isEmpty()) {
                    sum.Field = line.at(f);
                }
            }
            result << line;
            ++i;
        }
        QStringList summary;
        for (TColSumArk& sum : sums) {
            summary << sum.Field;
            sum.Field.clear();
            sum.Sum = Currency();
        }
        result << summary;
    }
    for (QStringList& line : result)
        for (int q = keyCount - 1; q >= 0; --q)
            swapFields(line, q);
    return result;
}

void TTableToArk::SaveToFile()
{
    const QString fileName = MakeFileName();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Cannot create the file %1: %2").arg(fileName, file.errorString()));
    const QChar separator = Separator(fParams->CalcFileSeparator());
    QString columnList = fTable->GetColumnOrder();
    const QString constant = fTable->GetConstantColumns();
    if (!constant.isEmpty() && !columnList.isEmpty())
        columnList = Global::SortujPola(constant + u';' + columnList);
    const QStringList columnNames = Names(columnList);
    QStringList sumBy;
    for (const QString& name : Names(fTable->ColumnSum()))
        if (NamedIn(name, columnNames))
            sumBy << name;
    fTable->SetColumnSum(sumBy.join(u';'));
    PreparePrintedColumns(columnList);
    const QList<TPrintColumn*>& columns = fTable->ListaKolumn()->PrintedList();

    QList<QStringList> lines;
    QStringList header;
    for (TPrintColumn* column : columns)
        header << column->GetText();
    lines << header;
    for (int32_t r = 0; r < fTable->RowCount(); ++r) {
        TTableRow* row = fTable->Row(r);
        QStringList fields;
        for (TPrintColumn* column : columns) {
            QString text;
            fields << (CellText(row, column, text) ? text.replace(u'\r', u' ') : QStringLiteral(" "));
        }
        lines << fields;
    }
    const bool summarise = !sumBy.isEmpty() && fTable->RowCount() > 0;
    if (summarise) {
        QStringList printedNames;
        for (TPrintColumn* column : columns)
            printedNames << column->ConstColumnName();
        lines = Summarise(lines, printedNames, sumBy);
    }
    QString text;
    for (const QStringList& line : lines) {
        QStringList quoted;
        for (const QString& field : line)
            quoted << CsvField(field, separator);
        text += quoted.join(separator) + QStringLiteral("\r\n");
    }
    if (summarise)
        text += QStringLiteral("\r\n");
    const QByteArray data = CodePage::Encode(text, CodePage::Ansi);
    if (file.write(data) != data.size())
        throw EInOutError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

void TTableToXML::SaveToFile()
{
    PreparePrintedColumns(fTable->GetColumnOrder());
    const QList<TPrintColumn*>& columns = fTable->ListaKolumn()->PrintedList();
    TXMLSter xml(QStringLiteral("UTF-8"));
    xml.ClearDocXML();
    QDomElement root = xml.docXML.createElement(QStringLiteral("Table"));
    xml.docXML.appendChild(root);
    QDomElement header = xml.AddElementToDocXML(QStringLiteral("Header"), root);
    QDomElement columnsEl = xml.AddElementToDocXML(QStringLiteral("Columns"), header);
    xml.ZapiszAtr(columnsEl, QStringLiteral("Count"), QString::number(columns.size()));
    for (int32_t i = 0; i < columns.size(); ++i) {
        TPrintColumn* column = columns.at(i);
        QDomElement columnEl = xml.AddElementToDocXML(QStringLiteral("Column"), columnsEl);
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("Name"), columnEl), column->ConstColumnName());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("Title"), columnEl), column->GetText());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("FullTitle"), columnEl), column->GetFullTitle());
        xml.ZapiszWartosc(xml.AddElementToDocXML(QStringLiteral("ColumnIndex"), columnEl), QString::number(i));
    }
    QDomElement data = xml.AddElementToDocXML(QStringLiteral("Data"), root);
    QDomElement rows = xml.AddElementToDocXML(QStringLiteral("Rows"), data);
    xml.ZapiszAtr(rows, QStringLiteral("Count"), QString::number(fTable->RowCount()));
    for (int32_t r = 0; r < fTable->RowCount(); ++r) {
        TTableRow* row = fTable->Row(r);
        QDomElement rowEl = xml.AddElementToDocXML(QStringLiteral("Row"), rows);
        xml.ZapiszAtr(rowEl, QStringLiteral("RowIndex"), QString::number(r));
        for (int32_t i = 0; i < columns.size(); ++i) {
            QDomElement value = xml.AddElementToDocXML(QStringLiteral("Value"), rowEl);
            xml.ZapiszAtr(value, QStringLiteral("ColumnIndex"), QString::number(i));
            QString text;
            if (CellText(row, columns.at(i), text))
                xml.ZapiszWartosc(value, text);
        }
    }
    xml.ZapiszDoPlik(MakeFileName(), QStringLiteral("UTF-8"));
}
