#pragma once

#include "windows/filters/FilterConditions.h"

#include <QString>

namespace wintest {

// A column the user filter offers, as a list query describes it.
inline UserFilter::TFilterColumn FilterColumn(const QString& name, const QString& label, int type,
                                              TrodzajWysw wysw = rwInne)
{
    UserFilter::TFilterColumn column;
    column.SqlName = name;
    column.Label = label;
    column.Type = type;
    column.Wysw = wysw;
    return column;
}

} // namespace wintest
