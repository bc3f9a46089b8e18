/*
 * Looks up a command-line parameter by its prefix; the overload without a list takes the
 * application's arguments, drops the program itself and passes on the rest.
 */
#include "foundation/toolbox/ProgParamsScaner.h"

#include <QCoreApplication>

namespace ProgParamsScaner {

QString ProgParamValue(const QString& name)
{
    return ProgParamValue(name, QCoreApplication::arguments().mid(1));
}

QString ProgParamValue(const QString& name, const QStringList& parameters)
{
    const QString prefix = name + u':';
    for (const QString& parameter : parameters) {
        if (parameter.startsWith(prefix))
            return parameter.mid(prefix.size());
    }
    return {};
}

} // namespace ProgParamsScaner
