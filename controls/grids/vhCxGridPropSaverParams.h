#pragma once

#include <QString>
#include <cstdint>

// The user's settings of one advanced grid and their one-line text, kept with the list window's settings:
// ColumnGrupBy # SortOrder # AutoWidthColumns # GroupByBox # Layout # Footer # GroupFooters # FooterKind #
// GroupFootersKind, booleans as "-1" and "0".
class TvhCxGridPropSaverParams {
public:
    QString ColumnGrupBy;
    QString SortOrder;
    bool AutoWidthColumns = true;
    bool GroupByBox = true;
    int32_t Layout = 0;
    bool Footer = true;
    int32_t GroupFooters = 0;
    QString FooterKind;
    QString GroupFootersKind;

    QString AsString() const;
    // Overwrites all nine settings; missing items take their reading of an empty text.
    void SetAsString(const QString& value);
};
