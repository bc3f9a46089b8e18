#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class TvhQuery;

// The name a column set shows: its own, or "Zestaw kolumn " + its number when it has none.
QString ColumnSetName(const QString& AName, int n);

// The grid width a new column of the field gets: strings 5 per character, integers 60, money and dates 70,
// anything else (or no such field) 50; never over 220.
int DefaultColumnWidth(const TvhQuery& AQuery, const QString& AFieldName);

// The layout of the selected join-tree columns: each column's field name with its width from the stored
// layout, or the default width when the layout lacks it.
QString BuildLayoutForSelectedColumns(const QString& ASelectedColumns, const TvhQuery& AQuery, const QString& ALayout);

// The ten named column sets of a list window: columns ("#"-joined), names (";"-joined) and grid layouts
// ("#"-joined), set n being item n of each; Nr is the current set (0: none yet).
class TColumnSets {
public:
    QString SelectedColumns;
    QString SelectedColumnsZest;
    QString SelectedColumnsNames;
    QString DBGmainColWidths;
    int32_t NrUstawien = 0;
    bool ZestawyKolumnEnable = true;
    // The grid's present layout, asked when a layout is stored empty.
    std::function<QString()> CurrentLayout;

    static constexpr int IloscZestawow = 10;

    // Rebuilds the sets from the current columns when fewer than ten are kept.
    void InitColumnSets();
    // The first opening: ten sets of the current columns, "Standardowy" and the default names, set 1.
    void InitColumnSetsOnCreate();
    void StoreColumnWidthsOfSet(const QString& ALayout);
    void StoreColumnsOfSet();
    QString GetColumnsOfSet();
    QString LayoutOfSet() const;
    // The caption of set n's action.
    QString Caption(int n) const;
};
