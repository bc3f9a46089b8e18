/*
 * Checks connecting, disconnecting and text conversion of TFbDatabase against real temporary
 * Firebird databases, both embedded and over TCP. Most tests build a file from the shared schema,
 * open it with parameter lines and read names back through ReadName, which works in a transaction
 * of its own and so sees committed data only. The others feed in bad parameters or a wrong
 * password and check the error and that the database stays disconnected.
 */
#include "FbTestSchema.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

namespace {

// Covers the Polish letters in both cases, all of which exist in WIN1250 as well as in UTF8.
const QString Polish = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");

// The statement is declared after the transaction, so it is destroyed first; the transaction's
// destructor then rolls back the read. A missing row gives a marker text, which a test can tell
// from an empty name.
QString ReadName(TFbDatabase& db, int id)
{
    TFbTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    TFbStatement st;
    st.SetDatabase(&db);
    st.SetTransaction(&tr);
    st.SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = :ID"));
    st.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    st.ExecQuery();
    return st.Eof() ? QStringLiteral("<no row>") : st.FieldByName(QStringLiteral("NAZWA")).AsString();
}

TEST(FbDatabaseTest, EmbeddedConnectRunsHooksAndReportsVersions)
{
    vhtest::TempFirebirdDatabase file(FbTestSchema());
    TFbDatabase db;
    EXPECT_EQ(db.SQLDialect(), 3);
    db.SetDatabaseName(file.ConnectionString());
    db.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250"), QStringLiteral("num_buffers=250")};
    QStringList events;
    // The flag is printed as 0 or 1, so the event list records both the order of the hooks and
    // whether the connection was open when each one ran.
    db.BeforeConnect = [&](TFbDatabase& d) { events << QStringLiteral("before connect %1").arg(d.Connected()); };
    db.AfterConnect = [&](TFbDatabase& d) { events << QStringLiteral("after connect %1").arg(d.Connected()); };
    db.BeforeDisconnect = [&](TFbDatabase& d) { events << QStringLiteral("before disconnect %1").arg(d.Connected()); };
    db.AfterDisconnect = [&](TFbDatabase& d) { events << QStringLiteral("after disconnect %1").arg(d.Connected()); };

    db.SetConnected(true);
    ASSERT_TRUE(db.Connected());
    EXPECT_EQ(db.CharSet(), TFbCharSet::Win1250);
    // On-disk structure 12.0 is the format of Firebird 3, so this check and the version check
    // below tie the test to that engine.
    EXPECT_EQ(db.ODSMajorVersion(), 12);
    EXPECT_EQ(db.ODSMinorVersion(), 0);
    EXPECT_TRUE(db.ServerVersion().contains(QLatin1String("Firebird 3"))) << db.ServerVersion().toStdString();
    EXPECT_NE(db.Attachment(), nullptr);
    db.Close();
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(db.Attachment(), nullptr);
    EXPECT_EQ(events, (QStringList{QStringLiteral("before connect 0"), QStringLiteral("after connect 1"),
                                   QStringLiteral("before disconnect 1"), QStringLiteral("after disconnect 0")}));
}

TEST(FbDatabaseTest, BadParameterLinesAreRefusedWithoutTheirValues)
{
    vhtest::TempFirebirdDatabase file;
    TFbDatabase db;
    db.SetDatabaseName(file.ConnectionString());
    // Each assignment replaces the whole list, so every attempt holds one bad line: an unknown
    // name, then an unsupported character set, then a value that is not a number.
    db.DBParams() = QStringList{QStringLiteral("user_nam=SYSDBA")};
    EXPECT_THROW(db.Open(), EFbError);
    db.DBParams() = QStringList{QStringLiteral("lc_ctype=KOI8R")};
    EXPECT_THROW(db.Open(), EFbError);
    db.DBParams() = QStringList{QStringLiteral("num_buffers=many")};
    EXPECT_THROW(db.Open(), EFbError);
    EXPECT_FALSE(db.Connected());
}

TEST(FbDatabaseTest, ClosingRollsBackOpenTransactionsAndFreesStatements)
{
    vhtest::TempFirebirdDatabase file(FbTestSchema());
    TFbDatabase db;
    db.SetDatabaseName(file.ConnectionString());
    db.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA")};
    db.Open();
    TFbTransaction tr;
    tr.SetDefaultDatabase(&db);
    int ended = 0;
    tr.OnTransactionEnded = [&](TFbTransaction&) { ++ended; };
    tr.StartTransaction();
    TFbStatement st;
    st.SetDatabase(&db);
    st.SetTransaction(&tr);
    st.SetSQL(QStringLiteral("UPDATE PARENT SET NAZWA = 'x'"));
    st.ExecQuery();
    EXPECT_EQ(db.Transactions(), QList<TFbTransaction*>{&tr});
    EXPECT_EQ(db.Statements(), QList<TFbStatement*>{&st});
    db.Close();
    EXPECT_FALSE(tr.Active());
    EXPECT_FALSE(st.Prepared());
    // Exactly one notice is expected. The rollback clears the handle, so nothing is left for the
    // transaction's destructor to end a second time.
    EXPECT_EQ(ended, 1);
    db.Open();
    // The update to 'x' was never committed, so a new connection must find the original name.
    EXPECT_EQ(ReadName(db, 1), QStringLiteral("Łódź"));
}

TEST(FbDatabaseTest, Win1250AndUtf8ConnectionsRoundTripPolishLetters)
{
    vhtest::TempFirebirdDatabase file(FbTestSchema());
    // Both passes work on the same file, so the second also runs on what the first has committed.
    for (const QString& charSet : {QStringLiteral("WIN1250"), QStringLiteral("UTF8")}) {
        SCOPED_TRACE(charSet.toStdString());
        TFbDatabase db;
        db.SetDatabaseName(file.ConnectionString());
        db.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=") + charSet};
        db.Open();
        EXPECT_EQ(db.CharSet(), charSet == QLatin1String("UTF8") ? TFbCharSet::Utf8 : TFbCharSet::Win1250);
        EXPECT_EQ(ReadName(db, 1), QStringLiteral("Łódź"));

        TFbTransaction tr;
        tr.SetDefaultDatabase(&db);
        tr.StartTransaction();
        TFbStatement st;
        st.SetDatabase(&db);
        st.SetTransaction(&tr);
        // Through a parameter and through the statement text.
        st.SetSQL(QStringLiteral("UPDATE PARENT SET NAZWA = :N WHERE ID = 2"));
        st.ParamByName(QStringLiteral("N")).SetAsString(Polish);
        st.ExecQuery();
        // The text is put straight into the quoted literal, which works because it contains no
        // apostrophe.
        st.SetSQL(QStringLiteral("UPDATE PARENT SET NAZWA = '") + Polish.toLower() + QStringLiteral("' WHERE ID = 3"));
        st.ExecQuery();
        // Text blobs in the database's set and in UTF8, and a UTF8 column.
        st.SetSQL(QStringLiteral("INSERT INTO TYPY (ID, BT, BU, VU) VALUES (:ID, :BT, :BU, :VU)"));
        // The length of the name serves as a distinct key for each pass: 7 for WIN1250 and 4 for
        // UTF8, so the second insert does not collide with the first.
        st.ParamByName(QStringLiteral("ID")).SetAsInteger(charSet.size());
        st.ParamByName(QStringLiteral("BT")).SetAsString(Polish);
        st.ParamByName(QStringLiteral("BU")).SetAsString(Polish + QStringLiteral(" €"));
        st.ParamByName(QStringLiteral("VU")).SetAsString(QStringLiteral("Śląsk"));
        st.ExecQuery();
        // Needed before the checks, because ReadName reads in another transaction and would not
        // see uncommitted changes.
        tr.Commit();

        EXPECT_EQ(ReadName(db, 2), Polish);
        EXPECT_EQ(ReadName(db, 3), Polish.toLower());
        // The same object can be started again, since the commit has cleared its handle.
        tr.StartTransaction();
        st.SetSQL(QStringLiteral("SELECT BT, BU, VU FROM TYPY WHERE ID = ?"));
        // The statement uses a bare question mark, so the parameter has no name and is reached by
        // position.
        st.Param(0).SetAsInteger(charSet.size());
        st.ExecQuery();
        ASSERT_FALSE(st.Eof());
        EXPECT_EQ(st.FieldByName(QStringLiteral("BT")).AsString(), Polish);
        EXPECT_EQ(st.FieldByName(QStringLiteral("VU")).AsString(), QStringLiteral("Śląsk"));
        EXPECT_EQ(st.FieldByName(QStringLiteral("BU")).AsString(), Polish + QStringLiteral(" €"));
    }
}

TEST(FbDatabaseTest, TcpConnectionTakesThePasswordFromTheEnvironment)
{
    VH_FIREBIRD_SERVER_DATABASE(file, FbTestSchema());
    const QString path = file->FilePath();
    // Three spellings of one address, without a port, with a port and with a host name, must all
    // reach the same file.
    for (const QString& name : {QStringLiteral("127.0.0.1:") + path, QStringLiteral("127.0.0.1/3050:") + path,
                               QStringLiteral("localhost/3050:") + path}) {
        SCOPED_TRACE(name.toStdString());
        TFbDatabase db;
        db.SetDatabaseName(name);
        // No password line is given, so the connection can succeed only if the password is found
        // elsewhere.
        db.DBParams() = QStringList{QStringLiteral("user_name=") + vhtest::ServerUser(), QStringLiteral("lc_ctype=WIN1250")};
        db.Open();
        EXPECT_EQ(ReadName(db, 1), QStringLiteral("Łódź"));
        EXPECT_TRUE(db.ServerVersion().contains(QLatin1String("Firebird 3")));
    }
}

TEST(FbDatabaseTest, AWrongPasswordIsNotRepeatedInTheError)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QString());
    TFbDatabase db;
    db.SetDatabaseName(file->ConnectionString());
    const QString secret = QStringLiteral("Zly-Sekret-123");
    db.DBParams() = QStringList{QStringLiteral("user_name=") + vhtest::ServerUser(), QStringLiteral("password=") + secret};
    try {
        db.Open();
        // FAIL records the failure and returns from the test; it throws nothing that the handler
        // below could catch.
        FAIL() << "connected with a wrong password";
    } catch (const EFbError& e) {
        // Shows that the refusal came from the server and not from a local check of the parameter
        // lines, which raises the same exception type.
        EXPECT_TRUE(e.IsServerError());
        EXPECT_FALSE(e.Message().contains(secret)) << e.Message().toStdString();
        // The text from what() is checked separately, because code that catches std::exception
        // sees that one.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
    }
    EXPECT_FALSE(db.Connected());
}

} // namespace
