#include "foundation/toolbox/KatalogUzytkownika.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

// The user's folder lies in the temporary folder; a TMPDIR naming a folder that is missing leaves the system's
// own, never the root of the disk.
TEST(KatalogUzytkownika, TheUsersFolderLiesInTheTemporaryFolder)
{
    const passwd* konto = ::getpwuid(::geteuid());
    ASSERT_NE(konto, nullptr);
    const QString login = QString::fromLocal8Bit(konto->pw_name);
    const vhtest::TempDir dir;
    const struct {
        QString Tmpdir;
        QString Expected;
    } cases[] = {
        {dir.Path(), QFileInfo(dir.Path()).canonicalFilePath() + u'/' + login},
        {dir.File(QStringLiteral("brak")), QStringLiteral("/tmp/") + login},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tmpdir.toStdString());
        const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(c.Tmpdir));
        EXPECT_EQ(KatalogUzytkownika::Sciezka(), c.Expected);
    }
}
