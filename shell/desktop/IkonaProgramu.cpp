/*
 * Builds the icon from the SVG in the program's resources.
 */
#include "shell/desktop/IkonaProgramu.h"

QIcon IkonaProgramu()
{
    return QIcon(QStringLiteral(":/program/LumerakQOR.svg"));
}
