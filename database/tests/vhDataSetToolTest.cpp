/*
 * Checks helpers that read option flags out of a parameter string and build the SQL and message
 * texts used when rows are locked, posted or deleted. The functions take their input as arguments,
 * so the tests need no database and can run in any order. Option flags are found by searching the
 * string, which means that neighbouring characters do not matter, but also that a short flag can
 * match inside a longer one.
 */
#include "database/vhDataSetTool.h"

#include <gtest/gtest.h>

using namespace vhDataSetTool;

TEST(vhDataSetToolOptionsTest, FlagsAreSubstrings)
{
    // One column for each option function, in the order in which the loop below checks them.
    struct TCase {
        const char* Param;
        bool NoAbort, NoMessage, LongWait, SmallChunks, PrepareFirst, FetchAll, PostOnlyChanged, AskDelete, NoLock, NoMark;
    };
    // Each row lists the full result, so a flag that switches on a second option by accident is
    // caught. In "x-ay-ez" the flags "-a" and "-e" are found between other letters and give
    // NoAbort and NoMessage.
    const TCase cases[] = {
        {"", false, false, false, false, false, false, false, false, false, false},
        {"xyz", false, false, false, false, false, false, false, false, false, false},
        {"+c-e", false, true, true, false, false, false, false, false, false, false},
        {"-a", true, false, false, false, false, false, false, false, false, false},
        {"+b+r+t", false, false, false, true, true, true, false, false, false, false},
        {"+z+p-l-m", false, false, false, false, false, false, true, true, true, true},
        {"x-ay-ez", true, true, false, false, false, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        const QString p = QString::fromLatin1(c.Param);
        EXPECT_EQ(NoAbort(p), c.NoAbort) << c.Param;
        EXPECT_EQ(NoMessage(p), c.NoMessage) << c.Param;
        EXPECT_EQ(LongLockWait(p), c.LongWait) << c.Param;
        EXPECT_EQ(SmallChunks(p), c.SmallChunks) << c.Param;
        EXPECT_EQ(PrepareFirst(p), c.PrepareFirst) << c.Param;
        EXPECT_EQ(FetchAllOnOpen(p), c.FetchAll) << c.Param;
        EXPECT_EQ(PostOnlyChanged(p), c.PostOnlyChanged) << c.Param;
        EXPECT_EQ(AskBeforeDelete(p), c.AskDelete) << c.Param;
        EXPECT_EQ(NoRowLock(p), c.NoLock) << c.Param;
        EXPECT_EQ(NoUpdateMark(p), c.NoMark) << c.Param;
        // The sleep count follows from the long wait flag: "+c-e" gives 30, and a string without
        // "+c" gives 10.
        EXPECT_EQ(LockSleepCount(p), c.LongWait ? 30 : 10) << c.Param;
    }
}

TEST(vhDataSetToolOptionsTest, ReQueryLettersMatchInsideOtherFlags)
{
    // These two functions look for the bare letter, so "-r" and "+r" count as well as "r". The
    // strings "+r" and "+t" are also option flags in the table above, so a parameter holding them
    // for that purpose switches on these answers too.
    EXPECT_TRUE(ReQueryRefresh(QStringLiteral("r")));
    EXPECT_TRUE(ReQueryRefresh(QStringLiteral("-r")));
    EXPECT_TRUE(ReQueryRefresh(QStringLiteral("+r")));
    EXPECT_FALSE(ReQueryRefresh(QStringLiteral("+t")));
    EXPECT_TRUE(ReQueryLast(QStringLiteral("+t")));
    EXPECT_FALSE(ReQueryLast(QString()));
    EXPECT_FALSE(ReQueryRefresh(QString()));
}

TEST(vhDataSetToolTextsTest, LockStatementAndMessages)
{
    // The statement sets the first key column to itself: no value changes, but in Firebird the
    // update still takes the row's lock. Key columns are split at semicolons and joined with
    // "and", and their parameters are numbered from 1, so ID_B is compared with :ID2.
    EXPECT_EQ(LockSqlLines(QStringLiteral("T"), QStringLiteral("ID_A;ID_B")),
              (QStringList{"update T set ID_A=ID_A where ", "(ID_A = :ID1)", " and ", "(ID_B = :ID2)"}));
    EXPECT_EQ(LockSqlLines(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ")),
              (QStringList{"update KRAJ set ID_KRAJ=ID_KRAJ where ", "(ID_KRAJ = :ID1)"}));
    // Without a name for the row, the question falls back to the general word "wiersz".
    EXPECT_EQ(DeleteQuestionText(QString()), QStringLiteral("Czy na pewno skasować wiersz?"));
    EXPECT_EQ(DeleteQuestionText(QStringLiteral("kraj")), QStringLiteral("Czy na pewno skasować kraj?"));
    EXPECT_EQ(PostLockQuestionText(QStringLiteral("KRAJ")),
              QStringLiteral("Podczas próby zapisu wiersza wystąpiła blokada jednego z powiązanych wierszy przez innego "
                             "użytkownika.^Tabela: \"KRAJ\". Powtórzyć?"));
    // The last argument decides whether the text ends in the question about trying again. In the
    // second case it is false, and the given extra text follows on a line of its own.
    EXPECT_EQ(BlockedRowText(QStringLiteral("KRAJ"), QString(), true),
              QStringLiteral("Wiersz jest zablokowany przez innego użytkownika.^Tabela: \"KRAJ\". Powtórzyć?"));
    EXPECT_EQ(BlockedRowText(QStringLiteral("KRAJ"), QStringLiteral("Jan"), false),
              QStringLiteral("Wiersz jest zablokowany przez innego użytkownika.^Tabela: \"KRAJ\".\r\nJan\r\n\r\n"));
    EXPECT_EQ(DeletedRowText(QStringLiteral("KRAJ")),
              QStringLiteral("Wiersz został usunięty przez innego użytkownika.^Tabela: \"KRAJ\""));
}

TEST(vhDataSetToolTextsTest, BothFirebirdConflictCodesCountAsLockConflicts)
{
    EXPECT_TRUE(IsLockConflictCode(335544345));
    EXPECT_TRUE(IsLockConflictCode(335544336));
    // Another code from the same number range, and 0, must not be taken for a lock conflict.
    EXPECT_FALSE(IsLockConflictCode(335544466));
    EXPECT_FALSE(IsLockConflictCode(0));
}
