#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>
#include <QStringList>

// The search expression of an auto-search field as the program's filter dialog writes it: one value for the
// single-value operators, "a,b" for a range (the second value may be quoted: `a,"b"`; it takes everything
// after the first comma), "a,b,c" for a list.
// Date values may carry a trailing comment ("2024-03-05 00:00 /*5*/") that only the dialog reads.
namespace RbSearchExpression {

// The values the expression gives for the operator and data kind.
QStringList Values(const QString& expression, TppSearchOperatorType op, TvhAutoSearchDataKind kind);

// The expression that gives these values back: "," between them, quoted where a value holds "," or '"'.
QString Format(const QStringList& values);

} // namespace RbSearchExpression
