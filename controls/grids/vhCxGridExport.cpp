/*
 * Flattens the grid model into a list of lines and writes that list in one of five file formats.
 * Export picks the writer. Each writer takes the header from Captions and the body from Lines,
 * which walks the model's tree through CollectRows and then adds the grand footer. Text, HTML and
 * XML ask for untyped lines and use the cell text alone; the two workbook writers pass the
 * native-format flag on and choose the cell type by Kind. The writers close their output with
 * Commit, or Finish for XLS, as the very last step, so an exception on the way leaves that step
 * out.
 */
#include "controls/grids/vhCxGridExport.h"

#include "controls/grids/vhCxGridModel.h"
#include "platform/data/ExactSum.h"
#include "platform/data/Field.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "platform/xls/XlsWriter.h"

#include <QXmlStreamWriter>

#include <cerrno>

#include <optional>

#include <xlsxwriter.h>

namespace {

// Decides which fields may become numeric cells. A type not listed here or in IsDateField is
// exported as its shown text, even if that text looks like a number.
bool IsNumberField(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

// Kept apart from the numbers because a date needs both a serial and a date format in the
// workbook.
bool IsDateField(TFieldType type) { return type == ftDate || type == ftDateTime || type == ftTimeStamp; }

// The value as a spreadsheet number; none where a double would change it: an amount or a whole number of more
// than 15 significant digits goes out as the text the grid shows.
std::optional<double> ExactNumber(const QVariant& value)
{
    // Amounts are tested before the general conversion at the end, which would turn them into a
    // double unchecked. When XlsAmountCell answers with something other than a number, its cell is
    // dropped and the caller keeps the text the grid shows.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const TXlsCell cell = XlsAmountCell(value.value<Currency>());
        return cell.Kind == TXlsCell::TKind::Number ? std::optional(cell.Number) : std::nullopt;
    }
    // The 64-bit integer is tested before the cast, because a double has a 53-bit significand:
    // 9007199254740993 would silently become 9007199254740992.
    if (VarIsWhole(value)) {
        const int64_t whole = VarIntegerToInt64(value);
        return XlsHoldsExactly(whole) ? std::optional(double(whole)) : std::nullopt;
    }
    if (!value.canConvert<double>())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

// The model is held by reference and must outlive the exporter. AColumns are used unchecked as
// indexes into the model's Columns(), so each must be in range.
TvhCxGridExporter::TvhCxGridExporter(const TvhCxGridModel& AModel, std::vector<int> AColumns, bool AFooter,
                                     QString ATitle)
    : FModel(AModel), FColumns(std::move(AColumns)), FFooter(AFooter), FTitle(std::move(ATitle))
{
}

// ANativeFormat reaches the workbook writers only; the other three kinds always write text.
void TvhCxGridExporter::Export(TcxExportKind AKind, const QString& AFileName, bool ANativeFormat) const
{
    switch (AKind) {
    case TcxExportKind::HTML:
        WriteHtml(AFileName);
        break;
    case TcxExportKind::XML:
        WriteXml(AFileName);
        break;
    case TcxExportKind::Text:
        WriteText(AFileName);
        break;
    case TcxExportKind::XLS:
        WriteXls(AFileName, ANativeFormat);
        break;
    case TcxExportKind::XLSX:
        WriteXlsx(AFileName, ANativeFormat);
        break;
    }
}

// Follows the order of FColumns, as the cells of rows and footers do, so each caption stands above
// its own column.
std::vector<QString> TvhCxGridExporter::Captions() const
{
    std::vector<QString> captions;
    for (int column : FColumns)
        captions.push_back(FModel.Columns()[column].Caption);
    return captions;
}

// Walks the tree depth first and appends to lines, so the list comes out in reading order. With
// two grouping levels and summaries in the group rows, the levels run: outer group 0, inner group
// 1, its rows 2, the inner footer 2, the outer footer 1. WriteXml relies on these levels to nest
// its elements.
void TvhCxGridExporter::CollectRows(const QModelIndex& parent, int level, bool typed, std::vector<TLine>& lines) const
{
    for (int r = 0; r < FModel.rowCount(parent); ++r) {
        const QModelIndex index = FModel.index(r, 0, parent);
        TLine line;
        line.Level = level;
        switch (FModel.Kind(index)) {
        case TvhCxGridModel::nkGroup:
            line.Kind = TLine::Group;
            line.Cells.push_back(TCell{FModel.GroupText(index)});
            lines.push_back(std::move(line));
            // The group line must be in the list before the recursion, so that it stands above its
            // rows.
            CollectRows(index, level + 1, typed, lines);
            // Summaries shown in the group's own row still get a line of their own here.
            if (FModel.GroupFooters() == 1)
                lines.push_back(GroupFooter(index, level + 1, typed));
            // Skips the push at the end of the loop, since line has already been moved into the
            // list.
            continue;
        case TvhCxGridModel::nkGroupFooter:
            // A footer node is a child of the group it sums, so the group is parent, not index.
            // The level is already that of the group's rows, the same as level + 1 in the group
            // case.
            line = GroupFooter(parent, level, typed);
            break;
        default: {
            const int row = FModel.DataRow(index);
            // The fields are read inside the callback, which ReadRow runs for this row; the lambda
            // fills line by reference.
            FModel.RowReader().ReadRow(row, [&] {
                for (int column : FColumns) {
                    TField* field = FModel.Columns()[column].Field;
                    TCell cell;
                    // A column without a field still adds an empty cell, so the cells after it
                    // keep their places.
                    if (field != nullptr) {
                        cell.Text = FModel.ShownText(column, *field);
                        // A value the column shows in words goes out as those words.
                        const bool wartosc = typed && !field->IsNull() && cell.Text == field->DisplayText();
                        // A number that ExactNumber refuses leaves Kind at 0, since no type is
                        // both a number and a date, and the shown text is written.
                        const std::optional<double> number =
                            wartosc && IsNumberField(field->DataType()) ? ExactNumber(field->Value()) : std::nullopt;
                        if (number) {
                            cell.Kind = 1;
                            cell.Number = *number;
                        } else if (wartosc && IsDateField(field->DataType())) {
                            cell.Kind = 2;
                            cell.Number = XlsDateSerial(field->AsDateTime());
                        }
                    }
                    line.Cells.push_back(std::move(cell));
                }
            });
            break;
        }
        }
        lines.push_back(std::move(line));
    }
}

// Adds one cell for each exported column, with or without a summary, so the footer lines up with
// the rows. The caller gives the level because the group is reached from two places in
// CollectRows.
TvhCxGridExporter::TLine TvhCxGridExporter::GroupFooter(const QModelIndex& group, int level, bool typed) const
{
    TLine line;
    line.Kind = TLine::Footer;
    line.Level = level;
    for (int column : FColumns) {
        TCell cell{FModel.GroupFooterText(group, column)};
        const TcxSummaryKind kind = FModel.Columns()[column].GroupFooterKind;
        if (typed && kind != skNone) {
            const QVariant value = FModel.GroupSummary(group, column, kind);
            // A null summary would convert to 0, so it is stopped here and the cell stays as text.
            const std::optional<double> number =
                value.isValid() && !value.isNull() ? ExactNumber(value) : std::nullopt;
            if (number) {
                cell.Kind = 1;
                cell.Number = *number;
            }
        }
        line.Cells.push_back(std::move(cell));
    }
    return line;
}

// Gives the whole body of the export in order. With ATyped false every cell keeps Kind 0; the text
// is filled in either way.
std::vector<TvhCxGridExporter::TLine> TvhCxGridExporter::Lines(bool ATyped) const
{
    std::vector<TLine> lines;
    CollectRows(QModelIndex(), 0, ATyped, lines);
    if (FFooter) {
        TLine footer;
        footer.Kind = TLine::Footer;
        footer.Grand = true;
        // The grand footer is added only if at least one of its cells has text, so a grid without
        // footer summaries gets no blank last line.
        bool any = false;
        for (int column : FColumns) {
            TCell cell{FModel.FooterText(column)};
            const QVariant value = FModel.FooterValue(column);
            const std::optional<double> number =
                ATyped && value.isValid() && !value.isNull() && FModel.Columns()[column].FooterKind != skNone
                    ? ExactNumber(value)
                    : std::nullopt;
            if (number) {
                cell.Kind = 1;
                cell.Number = *number;
            }
            any = any || !cell.Text.isEmpty();
            footer.Cells.push_back(std::move(cell));
        }
        if (any)
            lines.push_back(std::move(footer));
    }
    return lines;
}

// Joins everything in memory and writes it with one call.
void TvhCxGridExporter::WriteText(const QString& AFileName) const
{
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    QStringList out;
    const std::vector<QString> captions = Captions();
    out << QStringList(captions.begin(), captions.end()).join(u'\t');
    for (const TLine& line : Lines(false)) {
        QStringList cells;
        for (const TCell& cell : line.Cells)
            cells << cell.Text;
        // The indent goes before the first cell only: a row at level 2 starts with four spaces,
        // and the tabs between the cells stay as they are.
        out << QString(line.Level * 2, u' ') + cells.join(u'\t');
    }
    file.Device().write((out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    file.Commit();
}

// The stream writer escapes the captions and cell texts, so characters such as "<" and "&" can be
// passed in raw.
void TvhCxGridExporter::WriteHtml(const QString& AFileName) const
{
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    QXmlStreamWriter xml(&file.Device());
    xml.setAutoFormatting(true);
    // The document starts with the doctype and not with writeStartDocument, so no XML declaration
    // comes before it.
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeStartElement(QStringLiteral("html"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(QStringLiteral("title"), FTitle);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("border"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("tr"));
    for (const QString& caption : Captions())
        xml.writeTextElement(QStringLiteral("th"), caption);
    xml.writeEndElement();
    const int width = int(FColumns.size());
    for (const TLine& line : Lines(false)) {
        xml.writeStartElement(QStringLiteral("tr"));
        if (line.Kind == TLine::Group) {
            xml.writeStartElement(QStringLiteral("td"));
            // With no columns to export the width is 0, which is no valid colspan, hence the lower
            // limit of 1.
            xml.writeAttribute(QStringLiteral("colspan"), QString::number(qMax(width, 1)));
            // Browsers collapse ordinary spaces, so the indent is made of no-break ones, two for
            // each level. Cells[0] is there because CollectRows gives a group line exactly one
            // cell.
            xml.writeTextElement(QStringLiteral("b"), QString(line.Level * 2, QChar(0x00A0)) + line.Cells[0].Text);
            xml.writeEndElement();
        } else {
            for (const TCell& cell : line.Cells)
                xml.writeTextElement(line.Kind == TLine::Footer ? QStringLiteral("th") : QStringLiteral("td"),
                                     cell.Text);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    file.Commit();
}

// Rebuilds the tree from the flat list: rows and footers are nested in the elements of their
// groups, and levels is the stack of the groups still open.
void TvhCxGridExporter::WriteXml(const QString& AFileName) const
{
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    QXmlStreamWriter xml(&file.Device());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("grid"));
    xml.writeAttribute(QStringLiteral("title"), FTitle);
    xml.writeStartElement(QStringLiteral("columns"));
    for (int column : FColumns) {
        xml.writeStartElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("field"), FModel.Columns()[column].FieldName);
        xml.writeCharacters(FModel.Columns()[column].Caption);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    int openGroups = 0;
    std::vector<int> levels;
    for (const TLine& line : Lines(false)) {
        // A line belongs to the open groups whose level is below its own. For an outer footer at
        // level 1 after an inner group at level 1, the inner element is closed and the outer one,
        // at level 0, stays open. The grand footer closes them all.
        while (!levels.empty() &&
               (line.Grand || levels.back() >= line.Level)) {
            xml.writeEndElement();
            levels.pop_back();
            --openGroups;
        }
        if (line.Kind == TLine::Group) {
            xml.writeStartElement(QStringLiteral("group"));
            xml.writeAttribute(QStringLiteral("caption"), line.Cells[0].Text);
            levels.push_back(line.Level);
            ++openGroups;
            // The group element is left open for the lines that follow; the loop above or the one
            // after the last line ends it.
            continue;
        }
        xml.writeStartElement(line.Kind == TLine::Footer ? QStringLiteral("footer") : QStringLiteral("row"));
        // Cell i belongs to FColumns[i], which holds because rows and footers have one cell for
        // each exported column.
        for (size_t i = 0; i < line.Cells.size(); ++i) {
            xml.writeStartElement(QStringLiteral("cell"));
            xml.writeAttribute(QStringLiteral("field"), FModel.Columns()[FColumns[i]].FieldName);
            xml.writeCharacters(line.Cells[i].Text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Without a grand footer the last groups are still open here and must end before the root
    // element does.
    for (; openGroups > 0; --openGroups)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    file.Commit();
}

void TvhCxGridExporter::WriteXls(const QString& AFileName, bool ANativeFormat) const
{
    TXlsStreamWriter writer(AFileName);
    writer.AddSheet(QStringLiteral("Arkusz1"));
    std::vector<TXlsCell> header;
    for (const QString& caption : Captions())
        header.push_back(TXlsCell{TXlsCell::TKind::Text, 0.0, caption});
    // The flag is set for the captions, and below for group and footer lines: the same lines
    // WriteXlsx makes bold.
    writer.AppendRow(header, true);
    for (const TLine& line : Lines(ANativeFormat)) {
        std::vector<TXlsCell> cells;
        for (const TCell& cell : line.Cells) {
            // A date travels as its serial in the number and differs only by the kind. An empty
            // text becomes a default cell rather than an empty string.
            if (cell.Kind == 1)
                cells.push_back(TXlsCell{TXlsCell::TKind::Number, cell.Number, {}});
            else if (cell.Kind == 2)
                cells.push_back(TXlsCell{TXlsCell::TKind::Date, cell.Number, {}});
            else if (cell.Text.isEmpty())
                cells.push_back(TXlsCell{});
            else
                cells.push_back(TXlsCell{TXlsCell::TKind::Text, 0.0, cell.Text});
        }
        writer.AppendRow(cells, line.Kind != TLine::Row);
    }
    writer.Finish();
}

void TvhCxGridExporter::WriteXlsx(const QString& AFileName, bool ANativeFormat) const
{
    // The library writes the unit's temporary file: the workbook replaces the user's file only when whole.
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    lxw_workbook* book = workbook_new(file.WritePath().constData());
    // Fail must not return here, since the lines below use book.
    if (book == nullptr)
        file.Fail(QStringLiteral("nie można utworzyć skoroszytu"));
    const QString sheetName = QStringLiteral("Arkusz1");
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    // A cell the library refuses loses its value: the export fails instead, as the XLS one does.
    const auto check = [&](lxw_error error, int row, int col) {
        if (error != LXW_NO_ERROR)
            throw EXlsError(QStringLiteral("Nie można zapisać komórki (%1, %2) w arkuszu \"%3\": %4")
                                .arg(row)
                                .arg(col)
                                .arg(sheetName, QString::fromUtf8(lxw_strerror(error))));
    };
    const auto writeText = [&](int row, int col, const QString& text, lxw_format* format) {
        CheckXlsText(sheetName, row, col, text);
        check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format), row,
              col);
    };
    try {
        // Rows and columns count from 0: the captions take row 0 and the first line goes to row 1.
        int row = 0;
        int col = 0;
        for (const QString& caption : Captions())
            writeText(row, col++, caption, bold);
        for (const TLine& line : Lines(ANativeFormat)) {
            ++row;
            col = 0;
            lxw_format* format = line.Kind == TLine::Row ? nullptr : bold;
            for (const TCell& cell : line.Cells) {
                if (cell.Kind == 1)
                    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), cell.Number, format), row, col);
                else if (cell.Kind == 2)
                    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), cell.Number, date), row, col);
                else if (!cell.Text.isEmpty())
                    writeText(row, col, cell.Text, format);
                // Moves on for empty cells too, which are not written, so that later values stay
                // under their captions.
                ++col;
            }
        }
    } catch (...) {
        // Closing also frees the workbook, so it is needed on the error path as well. Its result
        // is ignored in favour of the first error, and Commit is not reached.
        workbook_close(book);
        throw;
    }
    // The library packs the file within workbook_close. Clearing errno first means that a value
    // found afterwards was set during that call and is not left over from earlier.
    errno = 0;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        // Saved at once, before the calls below can change errno.
        const int cause = errno;
        const QString words = QString::fromUtf8(lxw_strerror(error));
        // A file the system refused (a full disk, a size beyond the limit) is said as for every other kind; the
        // library's own words only for what is its own.
        const bool fileError = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE
                               || error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION
                               || error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
        // A full disk or an exceeded quota gives the system's text whatever code the library
        // returned; other causes do so only for its file errors. With errno still 0 the library's
        // words are used.
        file.Fail(cause != 0 && (fileError || cause == ENOSPC || cause == EDQUOT)
                      ? TWholeFile::ErrorText(cause)
                      : QStringLiteral("błąd zapisu skoroszytu (") + words + u')');
    }
    // Comes after the close, because until then the temporary file is not complete.
    file.Commit();
}
