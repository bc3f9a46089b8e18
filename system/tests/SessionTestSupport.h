#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "system/session/vhUserPaswd.h"

#include <QString>
#include <cstdint>

namespace sessiontest {

// A test user's stored password: the program's form with few rounds, so that a fixture's users cost no
// seconds; the checks under test read the rounds from the text.
inline QString HasloTestowe(const QString& password) { return ZakodujHasloRundami(password, 1000); }

// The version table with every column the checks read.
inline QString WersjaDdl(int32_t version, int32_t subVersion, int32_t repairLevel)
{
    return QStringLiteral(R"(
CREATE TABLE WERSJA (NRWERSJI INTEGER, SUBWERSJA INTEGER, WERSJANAPR INTEGER, DATAOSTARCHIW TIMESTAMP);
INSERT INTO WERSJA VALUES (%1, %2, %3, '2026-03-01 10:00:00');
GRANT ALL ON WERSJA TO PUBLIC;
)")
        .arg(version)
        .arg(subVersion)
        .arg(repairLevel);
}

// Sets the program identifier for the life of the object.
class TProgramScope {
public:
    explicit TProgramScope(int32_t id) : FOld(biblStr::IdentyfikatorProgramu), FOldGroup(ProgramGroupId)
    {
        biblStr::IdentyfikatorProgramu = id;
        ProgramGroupId = id;
    }
    ~TProgramScope()
    {
        biblStr::IdentyfikatorProgramu = FOld;
        ProgramGroupId = FOldGroup;
    }
    TProgramScope(const TProgramScope&) = delete;
    TProgramScope& operator=(const TProgramScope&) = delete;

private:
    int32_t FOld;
    int32_t FOldGroup;
};

// Runs a check and tells whether it ended in the silent abort.
template <typename Check>
bool Aborts(Check check)
{
    try {
        check();
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

} // namespace sessiontest

#include "testing/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace sessiontest {

// An installation's database folder: databases under the names the programs look for (hard links to the
// test databases, so that both names open one file) and a location file that points there.
class TInstalacja {
public:
    // A folder the loopback server may use: the one the database itself lies in.
    explicit TInstalacja(const vhtest::TempFirebirdDatabase* serverDatabase = nullptr)
        : FFolder(serverDatabase ? QFileInfo(serverDatabase->FilePath()).absolutePath() : FDir.Path())
    {
    }
    // Makes the database known as name (with its extension).
    bool Add(const QString& name, const vhtest::TempFirebirdDatabase& database) const
    {
        const QString target = QDir(FFolder).filePath(name);
        return ::link(QFile::encodeName(database.FilePath()).constData(), QFile::encodeName(target).constData()) == 0;
    }
    QString Folder() const { return FFolder; }
    // Removes the installation's folders at once: for a child process that ends without unwinding (a death
    // test's, which makes its own installation as it runs the test again).
    void Remove() const
    {
        QDir(FFolder).removeRecursively();
        QDir(FDir.Path()).removeRecursively();
    }
    // A location file for the folder: embedded files, or the server on loopback.
    QString WriteLocation(bool remote, const QString& server = QStringLiteral("127.0.0.1"), const QString& dir = QString()) const
    {
        const QString text = QStringLiteral("[MAIN]\r\nREMOTE=%1\r\nSERWER_NAME=%2\r\nPROTOCOL_NAME=0\r\nDATABASE_DIR=%3\r\n"
                                            "DATABASE_FILE_EXT=.fdb\r\n")
                                 .arg(remote ? 1 : 0)
                                 .arg(server, dir.isEmpty() ? FFolder : dir);
        return FDir.Write(QStringLiteral("baza.set"), text.toUtf8());
    }

private:
    vhtest::TempDir FDir;
    QString FFolder;
};

} // namespace sessiontest
