/*
 * Checks how the version of the server function library is read and judged. Temporary Firebird
 * databases declare a GETVER function with a chosen body, and TCheckingVersionUdfLibrary reads the
 * version through a given transaction or, without one, through a connection found by the location
 * file. SprawdzWersjeUDF then turns that version into pass or refusal, with a message if asked.
 * The last two tests cover telling a local server from a remote one and finding the library
 * folder.
 */
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "system/session/SprawdzanieUDF.h"
#include "system/tests/SessionTestSupport.h"

#include <gtest/gtest.h>

using sessiontest::TInstalacja;

namespace {

// SET TERM moves the statement terminator to ^, so the semicolons inside the function body do not
// end the CREATE FUNCTION early.
QString GetVer(const QString& body)
{
    return QStringLiteral("SET TERM ^ ;\nCREATE FUNCTION GETVER RETURNS VARCHAR(20) AS\nBEGIN\n  %1\nEND^\nSET TERM ; ^\n"
                          "GRANT EXECUTE ON FUNCTION GETVER TO PUBLIC;\n")
        .arg(body);
}

// Members are destroyed in reverse order, so the transaction goes first, then the connection, and
// the database file last. Keep File declared above the other two.
struct TBaza {
    explicit TBaza(const QString& ddl) : File(ddl)
    {
        vhdbtest::ConnectEmbedded(Database, File);
        Transaction.SetDefaultDatabase(&Database);
    }
    vhtest::TempFirebirdDatabase File;
    TvhDatabase Database;
    TvhTransaction Transaction;
};

} // namespace

TEST(TCheckingVersionUdfLibrary, TheLibraryVersionAndItsCheck)
{
    // A database without GETVER passes, while a function that answers with another version, or
    // raises an exception, is refused.
    struct Case {
        QString ddl;
        const char* version;
        bool passes;
    } cases[] = {
        {QString(), "NOT_REGISTERED", true},
        {GetVer("RETURN '1';"), "1", true},
        {GetVer("RETURN '2';"), "2", false},
        // A library that fails when called counts as version 0.
        {"CREATE EXCEPTION E_UDF 'brak';\n" + GetVer("EXCEPTION E_UDF;"), "0", false},
    };
    for (const Case& c : cases) {
        TBaza baza(c.ddl);
        vhdbtest::TMessageCapture messages;
        // Reading the version must stay silent even when GETVER raises; the failure shows up as
        // the text 0.
        EXPECT_EQ(TCheckingVersionUdfLibrary().GetCurrentUDFVersion(&baza.Transaction), c.version);
        EXPECT_TRUE(messages.Texts.isEmpty());
        // The second argument decides whether a refusal is shown. The result is the same either
        // way.
        EXPECT_EQ(SprawdzWersjeUDF(&baza.Transaction, false), c.passes);
        EXPECT_TRUE(messages.Texts.isEmpty());
        EXPECT_EQ(SprawdzWersjeUDF(&baza.Transaction, true), c.passes);
        if (c.passes)
            EXPECT_TRUE(messages.Texts.isEmpty());
        else
            EXPECT_EQ(messages.Texts,
                      QStringList{QString("Wersja biblioteki funkcji serwera nie jest zgodna z wersją wymaganą przez "
                                          "program.\r\rWersja aktualna = %1.0.0.0\rWersja wymagana = 1.0.0.0\r\r"
                                          "Uruchamianie programu nie jest możliwe.")
                                      .arg(c.version)});
    }
}

TEST(TCheckingVersionUdfLibrary, WithoutATransactionThePrivateSystemConnectionIsAsked)
{
    // The answer 7 differs from the required version 1 used above, so it can only have come from
    // this database. UdfVersionOK compares it with the version it is given, hence 7 fits and 1
    // does not.
    const vhtest::TempFirebirdDatabase system(GetVer("RETURN '7';"));
    const TInstalacja instalacja;
    ASSERT_TRUE(instalacja.Add("systemvh.fdb", system));
    TCheckingVersionUdfLibrary library(instalacja.WriteLocation(false));
    EXPECT_EQ(library.GetCurrentUDFVersion(nullptr), "7");
    EXPECT_TRUE(library.UdfVersionOK("7"));
    EXPECT_FALSE(library.UdfVersionOK("1"));

    // Without GETVER the check passes here too, as it does with a transaction.
    const vhtest::TempFirebirdDatabase without;
    const TInstalacja other;
    ASSERT_TRUE(other.Add("systemvh.fdb", without));
    EXPECT_TRUE(TCheckingVersionUdfLibrary(other.WriteLocation(false)).UdfVersionOK("1"));
}

TEST(TCheckingVersionUdfLibrary, ServerKindByTheLocationFile)
{
    const TInstalacja instalacja;
    // A location that is not remote is local whatever server it names. A remote one still counts
    // as local if it names localhost or this computer, in either letter case.
    struct Case {
        bool remote;
        QString server;
        TFBServerKind kind;
    } cases[] = {
        {false, "dbserver", fbskLocal},
        {true, "localhost", fbskLocal},
        {true, "LocalHost", fbskLocal},
        {true, Global::GetComputerNameStr().toUpper(), fbskLocal},
        {true, "dbserver", fbskRemote},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCheckingVersionUdfLibrary(instalacja.WriteLocation(c.remote, c.server)).GetFBServerKind(), c.kind)
            << c.server.toStdString();
}

// Needs a Firebird server installed on the machine that runs the test, since the folder must
// really exist. The trailing slash matters to callers that append a file name.
TEST(TCheckingVersionUdfLibrary, TheLibraryFolderOfTheInstalledServer)
{
    const QString dir = TCheckingVersionUdfLibrary().GetFireBird_UDFDir();
    EXPECT_TRUE(dir.endsWith("/UDF/")) << dir.toStdString();
    EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
}
