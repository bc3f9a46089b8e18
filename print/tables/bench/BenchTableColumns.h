#pragma once

#include "print/tables/PrintTable.h"

#include <memory>

// The benches' table of 12 columns: an ordinal number, six texts, three amounts and two dates, with no rows yet.
inline std::unique_ptr<TPrintTable> BenchTableColumns()
{
    auto table = std::make_unique<TPrintTable>(8);
    table->AddLpColumn();
    for (int c = 1; c <= 6; ++c)
        table->AddTextColumn(QStringLiteral("T%1").arg(c), QStringLiteral("Tekst %1").arg(c), paLeft);
    for (int c = 1; c <= 3; ++c)
        table->AddCurrColumn(QStringLiteral("K%1").arg(c), QStringLiteral("Kwota %1").arg(c));
    for (int c = 1; c <= 2; ++c)
        table->AddDateColumn(QStringLiteral("D%1").arg(c), QStringLiteral("Data %1").arg(c), dfDate);
    return table;
}
