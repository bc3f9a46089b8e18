#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a column's filter box keeps of the rows.
enum TcxFilterKind : int32_t { fkNone, fkBlanks, fkNonBlanks, fkValues, fkCustom };

// The filter a column's filter box set: rows with blank or non-blank text, rows whose text is one of the
// chosen values, or rows whose text matches the user's mask ("*" any text, "?" one character).
struct TvhCxGridColumnFilter {
    TcxFilterKind Kind = fkNone;
    QStringList Values;

    static TvhCxGridColumnFilter Blanks(bool blank);
    static TvhCxGridColumnFilter OfValues(const QStringList& values);
    static TvhCxGridColumnFilter OfMask(const QString& mask);

    bool Active() const { return Kind != fkNone; }
    const QString& Mask() const { return FMask; }
    bool Passes(const QString& text) const;

private:
    QString FMask;
    QRegularExpression FMaskExpression;
};
