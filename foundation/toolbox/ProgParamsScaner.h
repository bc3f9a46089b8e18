#pragma once

#include <QString>
#include <QStringList>

// Named command-line parameters of the form name:value, such as "/S:KASA2".
namespace ProgParamsScaner {

// The value of the first parameter, from the first on, that starts with name + ":" (the name matched
// case-sensitively); empty when there is none. The value may be empty or contain further colons.
QString ProgParamValue(const QString& name);
// The same over the given parameters (the program itself not among them).
QString ProgParamValue(const QString& name, const QStringList& parameters);

} // namespace ProgParamsScaner
