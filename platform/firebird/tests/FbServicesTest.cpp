#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/tests/FbTestSchema.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

TEST(FbServicesTest, TheServerTellsItsVersionAndDoesWorkOnADatabase)
{
    VH_FIREBIRD_SERVER_DATABASE(file, FbTestSchema());
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    EXPECT_TRUE(services.Attached());
    EXPECT_TRUE(services.ServerVersion().startsWith(QStringLiteral("LI-V3.0"))) << services.ServerVersion().toStdString();
    EXPECT_FALSE(services.ServerImplementation().isEmpty());
    services.SetSweepInterval(file->FilePath(), 777);
    services.Sweep(file->FilePath());
    EXPECT_FALSE(services.Running());
    const QString backup = QDir(QFileInfo(file->FilePath()).absolutePath()).filePath(QStringLiteral("kopia.gbk"));
    services.Backup(file->FilePath(), {backup});
    EXPECT_GT(QFileInfo(backup).size(), 0);
    services.Detach();
    EXPECT_FALSE(services.Attached());
}

TEST(FbServicesTest, FailuresRaiseWithoutThePassword)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QString());
    TFbServices detached;
    EXPECT_THROW(detached.ServerVersion(), EFbError);

    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    EXPECT_THROW(services.SetSweepInterval(file->FilePath() + QStringLiteral(".brak"), 1), EFbError);
    EXPECT_THROW(services.Backup(file->FilePath(), {}), EFbError);
    EXPECT_THROW(services.Backup(file->FilePath(), {QStringLiteral("/tmp/a.gbk"), QStringLiteral("/tmp/b.gbk")}), EFbError);

    const QString secret = QStringLiteral("Zly-Sekret-456");
    TFbServices wrong;
    wrong.SetServerName(QStringLiteral("127.0.0.1/3050"));
    wrong.SetUserName(vhtest::ServerUser());
    wrong.SetPassword(secret);
    try {
        wrong.Attach();
        FAIL() << "attached with a wrong password";
    } catch (const EFbError& e) {
        EXPECT_FALSE(e.Message().contains(secret));
    }
}

} // namespace
