#pragma once

#include "platform/data/MemDataSet.h"

#include <memory>

namespace wintest {

// A data set of the rows 1 to count in its one column "ID", on its first row.
inline std::unique_ptr<TMemDataSet> Rows(int count)
{
    auto table = std::make_unique<TMemDataSet>();
    table->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    table->CreateDataSet();
    for (int i = 1; i <= count; ++i) {
        table->Append();
        table->Fields()[0]->SetAsInteger(i);
        table->Post();
    }
    table->First();
    return table;
}

} // namespace wintest
