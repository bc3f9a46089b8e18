/*
 * Builds a column's filter from the user's choice and tests cell text against it. The factory
 * functions set Kind together with the data it needs, and Passes reads only the part that Kind
 * names. The mask is turned into an expression once, in OfMask, not for each row.
 */
#include "controls/grids/vhCxGridFilter.h"

TvhCxGridColumnFilter TvhCxGridColumnFilter::Blanks(bool blank)
{
    TvhCxGridColumnFilter filter;
    filter.Kind = blank ? fkBlanks : fkNonBlanks;
    return filter;
}

TvhCxGridColumnFilter TvhCxGridColumnFilter::OfValues(const QStringList& values)
{
    TvhCxGridColumnFilter filter;
    // An empty choice means no filter, rather than one that rejects all rows.
    filter.Kind = values.isEmpty() ? fkNone : fkValues;
    filter.Values = values;
    return filter;
}

TvhCxGridColumnFilter TvhCxGridColumnFilter::OfMask(const QString& mask)
{
    TvhCxGridColumnFilter filter;
    if (mask.isEmpty())
        return filter;
    filter.Kind = fkCustom;
    filter.FMask = mask;
    // The whole text must match, as a LIKE condition would.
    filter.FMaskExpression = QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                                QRegularExpression::CaseInsensitiveOption);
    return filter;
}

bool TvhCxGridColumnFilter::Passes(const QString& text) const
{
    switch (Kind) {
    case fkNone:
        return true;
    case fkBlanks:
        return text.isEmpty();
    case fkNonBlanks:
        return !text.isEmpty();
    case fkValues:
        // Compares exactly, including case, unlike the mask.
        return Values.contains(text);
    case fkCustom:
        return FMaskExpression.match(text).hasMatch();
    }
    return true;
}
