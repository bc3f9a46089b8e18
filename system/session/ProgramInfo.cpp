/*
 * Reads the program's identity from the executable's version information, shares the identifier
 * through two globals and builds the displayed name.
 */
#include "system/session/ProgramInfo.h"

#include "database/vhGlobals.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalText.h"

namespace ProgramInfo {

int32_t CzytajIdentyfikatorProgramu()
{
    bool ok = false;
    const int32_t value = Global::GetFileVersionInfoParam(QStringLiteral("PGID")).toInt(&ok);
    return ok ? value : 0;
}

void UstawIdentyfikatorProgramu(int32_t value)
{
    biblStr::IdentyfikatorProgramu = value;
    ProgramGroupId = value;
}

QString WersjaProgramuTekst() { return Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")); }

QString NazwaWersjiProgramu()
{
    // The replacement runs over the finished text, so "Płace" at version 1.2 gives "Place [1.2]".
    return Global::RemovePolishLetters(biblStr::NazwaProgramu + QStringLiteral(" [") + WersjaProgramuTekst()
                                       + QStringLiteral("]"));
}

} // namespace ProgramInfo
