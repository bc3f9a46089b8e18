#include "shell/program/tests/ProgramNaDemo.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <gtest/gtest.h>

// The demo installation's login history, in the real program.
namespace {

class HistoriaLogowanTest : public programtest::TProgramNaDemo {
protected:
    QString System() const { return QDir(Dir.File(QStringLiteral("BAZA"))).filePath(QStringLiteral("systemvh.gdb")); }

    // The output of isql-fb on the system database; stderr stays empty.
    QString Isql(const QString& APolecenia)
    {
        const auto isql = vhtest::RunTool(QStringLiteral("isql-fb"),
                                          {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"), System()},
                                          (APolecenia + QStringLiteral("\nCOMMIT;\n")).toUtf8());
        EXPECT_EQ(isql.ExitCode, 0);
        EXPECT_TRUE(isql.Err.isEmpty()) << isql.Err.toStdString();
        return isql.Out.simplified();
    }
};

// Each login leaves its row with the start and the end of the work and its duration.
TEST_F(HistoriaLogowanTest, TheLoginHistoryKeepsWhenEachUserWorked)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AO_Exit"), Wyjscie}), 0) << Log.toStdString();
    const QString wynik = Isql(QStringLiteral(
                  "SELECT 'wiersze=' || COUNT(*), 'pelne=' || SUM(IIF(STATUS = 2 AND START_DATA = CURRENT_DATE "
                  "AND START_DATAGODZ <= STOP_DATAGODZ AND DELTA_SEC IS NOT NULL AND DELTA_GODZUL < 1, 1, 0)) "
                  "FROM LOGOWANIE;"));
    EXPECT_TRUE(wynik.endsWith(QStringLiteral("wiersze=1 pelne=1"))) << wynik.toStdString();
}

} // namespace
