#pragma once

#include <QJsonObject>
#include <QString>

namespace xlstest {

// Reads an .xls file with Debian's python3-xlrd and returns what it saw:
// {"log": warnings, "sheets": [{"name", "nrows", "ncols", "widths": {col: width}, "numberSum", "cellCount",
//   "cells": [{"row", "col", "type", "value", "bold", "format", "date": [y, m, d, h, mi, s] or null}]}]}.
// "cells" is left out for sheets with more than `cellLimit` cells.
QJsonObject ReadWithXlrd(const QString& path, int cellLimit = 50000);

} // namespace xlstest
