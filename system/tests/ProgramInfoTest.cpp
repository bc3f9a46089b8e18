/*
 * Checks that setting the program identifier changes two globals together,
 * biblStr::IdentyfikatorProgramu and ProgramGroupId, and that the displayed name joins the global
 * program name, stripped of Polish letters, with the file version in brackets.
 */
#include "database/vhGlobals.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/biblStr.h"
#include "system/session/ProgramInfo.h"

#include <gtest/gtest.h>

TEST(ProgramInfo, TheIdentifierComesFromTheVersionBlockAndReachesTheDatabaseLayer)
{
    // The test program's block has no "PGID": an ordinary program.
    EXPECT_EQ(ProgramInfo::CzytajIdentyfikatorProgramu(), 0);
    ProgramInfo::UstawIdentyfikatorProgramu(-2);
    EXPECT_EQ(biblStr::IdentyfikatorProgramu, -2);
    EXPECT_EQ(ProgramGroupId, -2);
    // Both globals outlive the test, so the value from the version block replaces -2 before other
    // tests run.
    ProgramInfo::UstawIdentyfikatorProgramu(ProgramInfo::CzytajIdentyfikatorProgramu());
    EXPECT_EQ(ProgramGroupId, 0);
}

TEST(ProgramInfo, TheNameWithItsVersionHasNoPolishLetters)
{
    const QString saved = biblStr::NazwaProgramu;
    biblStr::NazwaProgramu = "Zażółć gęślą jaźń";
    EXPECT_EQ(ProgramInfo::WersjaProgramuTekst(), Global::GetFileVersionInfoParam("FileVersion"));
    EXPECT_EQ(ProgramInfo::NazwaWersjiProgramu(), "Zazolc gesla jazn [" + ProgramInfo::WersjaProgramuTekst() + "]");
    biblStr::NazwaProgramu = saved;
}
