#pragma once

#include <QString>
#include <QStringList>

namespace vhtest {

// What an independent checking tool (qpdf, pdftotext, python3 with xlrd ...) said of a file.
struct TToolResult {
    // -1 when the tool crashed or did not end in time.
    int ExitCode = -1;
    // Its standard output followed by its standard error.
    QString Output;
};

// Runs the tool and waits for it, two minutes at most: a large file takes the PDF tools a while.
TToolResult RunTool(const QString& program, const QStringList& arguments);

} // namespace vhtest
