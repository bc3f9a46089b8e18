#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vhtest {

// What an independent checking tool (qpdf, pdftotext, python3 with xlrd ...) said of a file.
struct TToolResult {
    // -1 when the tool did not start, crashed or did not end in time.
    int ExitCode = -1;
    // Its standard output followed by its standard error.
    QString Output;
    QString Out;
    // Its standard output as written, for a tool that writes binary data.
    QByteArray RawOut;
    QString Err;
};

// Runs the tool with the input on its standard input and waits for it, two minutes at most: a large file takes
// the PDF tools a while.
TToolResult RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray());

} // namespace vhtest
