#include "foundation/toolbox/KatalogUzytkownika.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The temporary folder of whoever runs the tests, as the process found it.
const QString TemporaryFolderAtStart = QDir::tempPath();

// The declarations go to the user's own folder of the temporary folder: for the tests that is a folder of their
// own, so that no run leaves files beside another run's or the user's.
class TKatalogTestow : public ::testing::Environment {
public:
    void SetUp() override
    {
        FKatalog = std::make_unique<QTemporaryDir>(QDir(TemporaryFolderAtStart).filePath(QStringLiteral("edeklaracje_tests-XXXXXX")));
        ASSERT_TRUE(FKatalog->isValid());
        FBylo = qEnvironmentVariableIsSet("TMPDIR");
        FPoprzedni = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(FKatalog->path()));
    }
    void TearDown() override
    {
        if (FBylo)
            qputenv("TMPDIR", FPoprzedni);
        else
            qunsetenv("TMPDIR");
        FKatalog.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> FKatalog;
    bool FBylo = false;
    QByteArray FPoprzedni;
};

[[maybe_unused]] const ::testing::Environment* const KatalogTestow = ::testing::AddGlobalTestEnvironment(new TKatalogTestow);

} // namespace

TEST(KatalogTestowTest, TheUsersOwnFolderLiesInAFolderOfTheTestsOwn)
{
    const QString wlasny = QDir::cleanPath(KatalogUzytkownika::Sciezka());
    EXPECT_FALSE(wlasny.startsWith(QDir::cleanPath(TemporaryFolderAtStart) + u'/' + QDir(wlasny).dirName()))
        << wlasny.toStdString();
    EXPECT_TRUE(wlasny.startsWith(QDir::cleanPath(TemporaryFolderAtStart) + QStringLiteral("/edeklaracje_tests-")))
        << wlasny.toStdString();
}
