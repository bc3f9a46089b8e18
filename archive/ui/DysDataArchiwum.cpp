/*
 * Installs the DysDataRozpakuj hook, which unpacks the requested member with a new Tpaker for each
 * call and returns that packer's result.
 */
#include "archive/ui/DysDataArchiwum.h"

#include "archive/paker/Paker.h"
#include "shell/desktop/DysData.h"

void ZainstalujRozpakowanieDysData()
{
    DysDataRozpakuj = [](const QString& AArchive, const QString& AOutputDir, const QString& AMember) {
        Tpaker paker;
        // Masks are matched against the whole output path.
        return paker.UnPakExecuteEx(QStringLiteral("+y-w+o-p"), AArchive, AOutputDir, QStringLiteral("*/") + AMember);
    };
}
