#pragma once

#include "testing/CupsPdfPrinter.h"
#include "testing/ToolRun.h"

#include <QString>
#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>

namespace dbjobstest {

// Each line stands in the searched text after the one before it; a failure shows the printed text.
inline void ExpectLinesInOrder(const QString& searched, const QStringList& lines, const QString& printed)
{
    qsizetype last = -1;
    for (const QString& line : lines) {
        const qsizetype at = searched.indexOf(line);
        EXPECT_GT(at, last) << line.toStdString() << "\n" << printed.toStdString();
        last = std::max(last, at);
    }
}

// Every PDF of the title that the printer made since `before` passes qpdf's check.
inline void ExpectValidPdfs(const QStringList& before, const QString& title)
{
    for (const QString& pdf : vhtest::CupsPdfPrinter::Outputs())
        if (!before.contains(pdf) && pdf.contains(title)) {
            const auto check = vhtest::RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
        }
}

} // namespace dbjobstest
