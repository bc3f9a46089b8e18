/*
 * Connects through TConnectToDataBase to a freshly made Firebird database, once as an embedded
 * file and once through a server on the loopback address, and follows what becomes of the
 * process-wide UTF-8 manager. The fixture writes a settings file beside the test program, the
 * connector loads it and connects, and the test compares the names of both connections before it
 * reads Polish text through the second one. Disconnect must then take the manager away again.
 */
#include "ReportServerTestSupport.h"

#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "report-server/uConnectToDataBase.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uServerFiles.h"
#include "testing/FirebirdFixture.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

const QString Ddl = QStringLiteral("CREATE TABLE PROBA (ID INTEGER, NAZWA VARCHAR(30));\n"
                                   "INSERT INTO PROBA (ID, NAZWA) VALUES (1, 'Zażółć gęślą');\n"
                                   "GRANT ALL ON PROBA TO PUBLIC;\n");

struct TPlace {
    const char* Name;
    bool Remote;
};

void PrintTo(const TPlace& place, std::ostream* os) { *os << place.Name; }

// The test program's own location file names neither of these places.
class Utf8ConnectorTest : public ::testing::TestWithParam<TPlace> {
protected:
    // The random UUID keeps runs that share the executable's folder from overwriting one another's
    // settings file. FConfig is declared before FConfigHome, so the folder exists by the time its
    // path goes into the environment.
    Utf8ConnectorTest()
        : FSettingsName(QStringLiteral("utf8-test-%1.set").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))),
          FConfigHome("XDG_CONFIG_HOME", QFile::encodeName(FConfig.Path()))
    {
    }
    ~Utf8ConnectorTest() override { QFile::remove(ServerFiles::ExecutableDir() + FSettingsName); }

    void WriteSettings(const vhtest::TempFirebirdDatabase& database) const
    {
        QFile file(ServerFiles::ExecutableDir() + FSettingsName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // SHARED_DIR must name an existing folder, or Connect returns false before it tries the
        // database. Both paths go into one arg call, so a percent sign in the first cannot be
        // taken for the marker of the second.
        file.write(QStringLiteral("[MAIN]\r\nREMOTE=%1\r\nSERWER_NAME=127.0.0.1\r\nPROTOCOL_NAME=0\r\nDATABASE_DIR=%2\r\n"
                                  "SHARED_DIR=%3\r\nDATABASE_FILE_EXT=.fdb\r\n")
                       .arg(GetParam().Remote ? 1 : 0)
                       .arg(QFileInfo(database.FilePath()).absolutePath(), FConfig.Path())
                       .toUtf8());
    }

    QString FSettingsName;
    vhtest::TempDir FConfig;
    rstest::TEnvGuard FConfigHome;
    TDbErrorHandlingTypeScope FNoWindows{htBezOkna};
};

} // namespace

TEST_P(Utf8ConnectorTest, TheSecondConnectionReachesTheCompanyDatabaseWhereTheConnectorDid)
{
    std::unique_ptr<vhtest::TempFirebirdDatabase> company;
    if (GetParam().Remote) {
        // The macro's variable lives in this block, so ownership moves to company, which keeps the
        // database until the test ends.
        VH_FIREBIRD_SERVER_DATABASE(server, Ddl);
        company = std::move(server);
    } else {
        company = std::make_unique<vhtest::TempFirebirdDatabase>(Ddl);
    }
    WriteSettings(*company);
    TOdczytajBazaSet settings(FSettingsName);
    TvhDatabase database;
    TConnectToDataBase connector(&database);
    connector.SetOdczytajBazaSet(&settings);
    ASSERT_TRUE(connector.Connect(QFileInfo(company->FilePath()).fileName()));

    // These two must stop the test on failure, since the lines below dereference the manager.
    ASSERT_TRUE(zg_UTF8ConnectionManager);
    ASSERT_TRUE(zg_UTF8ConnectionManager->ConnectionInitialized());
    TvhTimeDisconnectDatabaseUTF8* utf8 = zg_UTF8ConnectionManager->Database();
    EXPECT_EQ(utf8->DatabaseName(), database.DatabaseName());
    EXPECT_EQ(utf8->DatabaseName(), (GetParam().Remote ? QStringLiteral("127.0.0.1:") : QString()) + company->FilePath());
    // Proved reachable and closed again: it opens on demand.
    EXPECT_FALSE(utf8->Connected());
    ASSERT_TRUE(zg_UTF8ConnectionManager->Connect());
    EXPECT_TRUE(utf8->Params().contains(QStringLiteral("lc_ctype=UTF8")));
    TvhTransaction* transaction = zg_UTF8ConnectionManager->Transaction();
    ASSERT_TRUE(transaction->vhBeginTrans(QString()));
    EXPECT_EQ(transaction->GetFromQueryVar(QStringLiteral("SELECT NAZWA FROM PROBA WHERE ID = 1")).value(0).toString(),
              QStringLiteral("Zażółć gęślą"));
    EXPECT_TRUE(transaction->vhRollback(QString()));

    EXPECT_TRUE(connector.Disconnect());
    // The manager is global, so one left behind here would still be there for the next test.
    EXPECT_FALSE(zg_UTF8ConnectionManager);
}

INSTANTIATE_TEST_SUITE_P(Places, Utf8ConnectorTest,
                         ::testing::Values(TPlace{"EmbeddedFile", false}, TPlace{"LoopbackServer", true}),
                         [](const ::testing::TestParamInfo<TPlace>& info) { return std::string(info.param.Name); });
