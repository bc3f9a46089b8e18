/*
 * Lets tests see an .xls through Python's xlrd. A script held in the source runs in a child
 * process, gets the path and cell limit as arguments and prints one JSON object, which is parsed
 * and returned. A run that fails or output that does not parse ends in std::runtime_error.
 */
#include "XlrdReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <stdexcept>

namespace xlstest {

namespace {

// xlrd's log goes into a buffer because stdout has to carry nothing but the JSON. Counting and
// summing go on past the limit: with a limit of 2 and 3 filled cells, cellCount is 3 and "cells"
// is missing. A date xlrd cannot convert stays in the list with a null date.
const char* const Script = R"PY(
import io, json, sys, xlrd
path, limit = sys.argv[1], int(sys.argv[2])
log = io.StringIO()
book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True, logfile=log)
types = {0: "empty", 1: "text", 2: "number", 3: "date", 4: "bool", 5: "error", 6: "blank"}
sheets = []
for sheet in book.sheets():
    s = {"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
         "widths": {str(c): info.width for c, info in sheet.colinfo_map.items()}}
    cells, total, count = [], 0.0, 0
    for r in range(sheet.nrows):
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            if cell.ctype == 0:
                continue
            count += 1
            if cell.ctype in (2, 3):
                total += cell.value
            if count > limit:
                continue
            xf = book.xf_list[cell.xf_index]
            date = None
            if cell.ctype == 3:
                try:
                    date = list(xlrd.xldate_as_tuple(cell.value, book.datemode))
                except xlrd.xldate.XLDateError:
                    pass
            cells.append({"row": r, "col": c, "type": types[cell.ctype], "value": cell.value,
                          "bold": bool(book.font_list[xf.font_index].bold),
                          "format": book.format_map[xf.format_key].format_str, "date": date})
    s["numberSum"], s["cellCount"] = total, count
    if count <= limit:
        s["cells"] = cells
    sheets.append(s)
out = {"log": log.getvalue(), "datemode": book.datemode, "sheets": sheets}
sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode("utf-8"))
)PY";

} // namespace

QJsonObject ReadWithXlrd(const QString& path, int cellLimit)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(Script), path, QString::number(cellLimit)});
    // A process that did not start also fails the first test. On a timeout, after four minutes,
    // QProcess kills the child as it is destroyed.
    if (!python.waitForFinished(240000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("xlrd could not read " + path.toStdString() + ": " +
                                 python.readAllStandardError().toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("unreadable xlrd output: " + error.errorString().toStdString());
    return doc.object();
}

} // namespace xlstest
