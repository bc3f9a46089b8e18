#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The two texts a program hands a report (docs/report-definition.md): the filter text, which sets the
// values of auto-search fields, and the editable-field text, which sets the texts of editable memos.
// Malformed texts raise EReportError naming the line.
namespace RbTexts {

struct TFilterLine {
    int Line = 0;
    // "TABLE.FIELD" or "FIELD".
    QString Name;
    TppSearchOperatorType Operator = soEqual;
    bool ShowAll = false;
    QStringList Values;
};

std::vector<TFilterLine> ParseFilter(const QString& text);
QString FormatFilterLine(const QString& name, TppSearchOperatorType op, bool showAll, const QStringList& values);

// Memo name (as written) to its text, in the order given.
std::vector<std::pair<QString, QString>> ParseEditableFields(const QString& text);
QString FormatEditableFields(const std::vector<std::pair<QString, QString>>& fields);

// The operator words of the filter text.
QString OperatorWord(TppSearchOperatorType op);

} // namespace RbTexts
