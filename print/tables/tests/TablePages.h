#pragma once

#include "platform/rtl/CodePage.h"
#include "print/engine/PrintCanvas.h"
#include "print/tables/PrintTable.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tabletest {

// Lays the table out on pages of the given room and prints every page column of every page; the page count.
inline int32_t PrintPages(TPrintTable& table, IPrintCanvas& canvas, IBuforCanvas& bufor, TPrintLength pageWidth,
                          TPrintLength room)
{
    bufor.PoczatekBloku();
    table.AvailableWidth(pageWidth);
    int32_t pages = 0;
    for (bool done = false; !done;) {
        TPrintLength used;
        done = table.ShareRowsOnPages(++pages, used, room);
    }
    bufor.KoniecBloku();
    canvas.BeginDoc();
    for (int32_t page = 1; page <= pages; ++page)
        for (int32_t column = 1; column <= table.ColumnCount(); ++column) {
            canvas.NewPage();
            bufor.PoczatekBloku();
            canvas.PoczatekBloku(TPrintLength());
            table.SetPageNo(page, column);
            table.Print(TPrintLength(), TPrintLength());
            canvas.KoniecBloku();
            bufor.KoniecBloku();
            canvas.EndPage();
        }
    canvas.EndDoc();
    return pages;
}

// The text of a generated text file.
inline QString GeneratedText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return CodePage::Decode(file.readAll(), CodePage::Ansi);
}

} // namespace tabletest
