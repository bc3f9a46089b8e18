#pragma once

#include "controls/grids/vhCxGridFilter.h"

#include <QString>
#include <cstdint>

class TField;

// The summary kinds of the advanced grid, by their stored ordinals.
enum TcxSummaryKind : int32_t { skNone = 0, skSum = 1, skMin = 2, skMax = 3, skCount = 4, skAverage = 5 };

// Sort order of a column, by its stored ordinals.
enum class TcxSortOrder : int32_t { soNone = 0, soAscending = 1, soDescending = 2 };

// One column of the advanced grid's table view.
struct TvhCxGridColumn {
    QString FieldName;
    QString Caption;
    int Width = 30;
    bool Visible = true;
    int GroupIndex = -1;
    TcxSortOrder SortOrder = TcxSortOrder::soNone;
    int SortIndex = -1;
    TcxSummaryKind FooterKind = skNone;
    TcxSummaryKind GroupFooterKind = skNone;
    // The footer's display format; empty shows the value as it is.
    QString FooterFormat;
    QString GroupFooterFormat;
    // What the column's filter box keeps of the rows.
    TvhCxGridColumnFilter Filter;
    TField* Field = nullptr;
};
