#pragma once

#include "windows/filters/FilterConditions.h"

#include <QList>
#include <QString>

// The values of a saved filter asked for when it is applied: the conditions marked "ask" take new
// values, every other condition is written back as it was stored, and the first row carries the
// search text that may replace the asked values.
namespace UserFilter {

struct TAskedRow {
    TFilterCondition Condition;
    bool Visible = false;  // the condition is asked for
    QString Dodatek;       // ";" ask ";" inside, as read
};

class TAskedFilter {
public:
    // Reads the string; an item whose column the data set lacks is dropped from it.
    void Read(const QString& filter, const QList<TFilterColumn>& offered);
    // The string with the asked rows' values and the search text as field 8 of the first row; empty
    // without rows.
    QString Write(const QString& searchText) const;

    QList<TAskedRow>& Rows() { return FRows; }
    const QList<TAskedRow>& Rows() const { return FRows; }
    int VisibleCount() const;
    // Every condition is an equality on a text, integer, BCD, blob or memo column.
    bool SpelniaSzukaj() const { return FSpelniaSzukaj; }
    // Field 8 of the first row as read.
    QString SearchText() const { return FSearchText; }

private:
    QString AskedRowText(const TAskedRow& row) const;

    QList<TFilterColumn> FOffered;
    QList<TAskedRow> FRows;
    QString FPamUstawienia;
    QString FSearchText;
    bool FSpelniaSzukaj = false;
};

// Whether a condition allows the search text: "=" on filter type 1, 3, 8, 15 or 16.
bool AllowsSearch(const TFilterCondition& condition);

} // namespace UserFilter
