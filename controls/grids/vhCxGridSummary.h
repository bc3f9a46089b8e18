#pragma once

#include "controls/grids/vhCxGridColumn.h"

#include <QString>
#include <QVariant>
#include <vector>

// The footer format of every summary of the advanced grid, and of the sums of its group footers.
inline const QString cxSummaryFormat = QStringLiteral(" ,0.00;-,0.00");

namespace vhCxSummary {

// The summary of the values (nulls left out; a count counts every row); null when no value takes part.
QVariant Calculate(TcxSummaryKind kind, const std::vector<QVariant>& values);
// The value as the display format shows it: " ,0.00;-,0.00" gives two decimals with thousand separators
// after a blank, or after "-" for a negative value; an empty format gives the value's plain text.
QString Format(const QVariant& value, const QString& format);

} // namespace vhCxSummary
