/*
 * Tests row locking in its two forms: through a lock service reached over SOAP, played here by a
 * loopback stub, and in the Firebird database itself. The fixture points the process-wide SOAP
 * settings at the stub, and the tests compare the requests it received with the locked id the
 * query remembers. A lock taken by a query is kept past the post and let go when its transaction
 * ends or the query is destroyed. Other tests cover a held row, a silent or refusing server, and
 * ids the service cannot take.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uLockRowBean.h"
#include "database/uSoapGlobal.h"
#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "testing/SoapStub.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// The stub and the client settings both have to be given this same namespace.
const QString Ns = QStringLiteral("urn:test:lockrow");

QString LockSchema()
{
    // The id in DUZA lies above 2147483647, the largest signed 32-bit value, but fits its BIGINT
    // column.
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
CREATE TABLE PARA (ID_A INTEGER NOT NULL, ID_B INTEGER NOT NULL, OPIS VARCHAR(20), CONSTRAINT PK_PARA PRIMARY KEY (ID_A, ID_B));
INSERT INTO KRAJ VALUES (1, 'Polska');
INSERT INTO PARA VALUES (1, 2, 'x');
CREATE TABLE DUZA (ID BIGINT NOT NULL PRIMARY KEY, OPIS VARCHAR(20));
INSERT INTO DUZA VALUES (3000000000, 'duży');
GRANT ALL ON DUZA TO PUBLIC;
GRANT ALL ON KRAJ TO PUBLIC;
GRANT ALL ON PARA TO PUBLIC;
)");
}

// Rows of KRAJ and PARA locked through the loopback lock server as session 5.
class vhLockRowServerTest : public ::testing::Test {
protected:
    // The mode is a parameter so that a derived fixture can start the stub refusing. The stub is
    // built before the body runs, so its address is known when the settings are made.
    explicit vhLockRowServerTest(vhtest::SoapStub::TMode mode = vhtest::SoapStub::TMode::Serve) : FFile(LockSchema()), Stub(Ns, mode)
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        SoapGlobal::SetBlokadySOAP(true);
        SoapGlobal::SetBlokadySoapAdres(Stub.BaseAddress());
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetSoapSessionId(5);
    }
    ~vhLockRowServerTest() override
    {
        // These settings belong to the whole process. Left on, they would send the locks of later
        // tests to a stub that is gone, and SoapGlobalTest expects server locking to be off.
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Uses the fixture's transaction both for reading and for editing, so that ending FTr is what
    // releases the row. The table name given here is the one sent to the lock server.
    std::unique_ptr<TvhQuery> Query(const QString& table, const QString& idColumns)
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetPrimaryTableName(table);
        query->SetIdColumns(idColumns);
        query->SetTransaction(&FTr);
        query->SqlSet(QStringLiteral("*"), table, QString(), QString(), QString(), QString());
        EXPECT_TRUE(query->vhOpen(QString()));
        query->CreateEditable(&FTr, true, false, true);
        return query;
    }

    // The operations the stub received, each with its arguments, "!" and the reason for a rejected one.
    QStringList Calls() const
    {
        QStringList calls;
        for (const QJsonObject& request : Stub.Requests()) {
            // A rejected request is reported by its reason alone, so it can never equal the text
            // of an expected call.
            if (request.contains(QStringLiteral("rejected"))) {
                calls << u'!' + request.value(QStringLiteral("rejected")).toString();
                continue;
            }
            QStringList args;
            for (const QJsonValue& arg : request.value(QStringLiteral("args")).toArray())
                args << arg.toVariant().toString();
            calls << request.value(QStringLiteral("operation")).toString() + u'(' + args.join(u',') + u')';
        }
        return calls;
    }

    // Has to match the form built by Calls(): Call("lockRow", 5) is "lockRow(5,<database
    // name>,KRAJ,1)".
    QString Call(const QString& operation, int session, const QString& table = QStringLiteral("KRAJ"), int id = 1) const
    {
        return QStringLiteral("%1(%2,%3,%4,%5)").arg(operation).arg(session).arg(FDb.DatabaseName(), table).arg(id);
    }

    // Members are destroyed from the bottom up: the transaction before its database, and the
    // database before the stub and the file.
    vhtest::TempFirebirdDatabase FFile;
    vhtest::SoapStub Stub;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// The posted row stays locked until its write is committed, as a lock in the database does.
TEST_F(vhLockRowServerTest, EditLocksThroughTheServerAndTheCommitAfterThePostReleases)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    ASSERT_TRUE(query->vhEdit(QString()));
    // Holds the id of the row locked on the server, and 0 when there is none.
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 1);
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona"));
    ASSERT_TRUE(query->vhPost(QString()));
    // The post alone sends no release. Letting go here would open the row to others while its new
    // value is still uncommitted.
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 1);
    EXPECT_EQ(Calls(), QStringList{Call("lockRow", 5)});
    ASSERT_TRUE(FTr.vhCommit(QString()));
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
    EXPECT_EQ(Calls(), QStringList({Call("lockRow", 5), Call("unLockRow", 5)}));
}

TEST_F(vhLockRowServerTest, APostedRowStaysPostedWhenTheReleaseFails)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    ASSERT_TRUE(query->vhEdit(QString()));
    // Changed only after the lock was taken, so the lock reached the stub and the release goes to
    // an address where the call fails.
    SoapGlobal::SetBlokadySoapAdres(QStringLiteral("http://127.0.0.1:1/lock"));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Zapisana"));
    EXPECT_TRUE(query->vhPost(QStringLiteral("-a-e")));
    // The commit succeeds although the release does not. The failure is left in the last error
    // text, and the locked id is cleared all the same, so the query does not go on believing it
    // holds the row.
    ASSERT_TRUE(FTr.vhCommit(QString()));
    EXPECT_TRUE(query->DataSetTool().GetLastErrorStr().contains(QStringLiteral("127.0.0.1:1"))) << query->DataSetTool().GetLastErrorStr().toStdString();
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
    EXPECT_EQ(Calls(), QStringList{Call("lockRow", 5)});
    // Reads the row back through a separate query, so the value comes from the database and not
    // from the edited query's buffer.
    TvhQuery saved;
    saved.SetTransaction(&FTr);
    saved.SqlSet(QStringLiteral("NAZWA"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = 1"), QString(), QString(), QString());
    ASSERT_TRUE(saved.vhOpen(QString()));
    EXPECT_EQ(saved.FieldByName("NAZWA")->AsString(), QStringLiteral("Zapisana"));
}

TEST_F(vhLockRowServerTest, TheEndOfTheTransactionReleasesTheLock)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    ASSERT_TRUE(query->vhLockRow(QString(), false, QString()));
    ASSERT_TRUE(FTr.vhRollback(QString()));
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
    EXPECT_EQ(Calls(), QStringList({Call("lockRow", 5), Call("unLockRow", 5)}));
}

// Its transaction still open, a query that goes leaves nobody to release its row when the transaction ends.
TEST_F(vhLockRowServerTest, AQueryThatGoesLetsItsLockedRowGo)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    ASSERT_TRUE(query->vhLockRow(QString(), false, QString()));
    // Closing keeps the lock, since the transaction is still open; destroying the query is what
    // sends the release.
    ASSERT_TRUE(query->vhClose(QString()));
    EXPECT_EQ(Calls(), QStringList{Call("lockRow", 5)});
    query.reset();
    EXPECT_EQ(Calls(), QStringList({Call("lockRow", 5), Call("unLockRow", 5)}));
}

// A window that goes takes its data sets with it, and the end of its transaction lets all their rows go: with a lock
// server that does not answer, they do not wait for it each in turn.
TEST_F(vhLockRowServerTest, RowsLetGoTogetherWaitForASilentServerOnce)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    // One way of letting the rows go, with the longest single wait it may cost. A rollback is
    // measured by the client's response time-out, the destruction of queries by the limit in
    // vhDataSetTool.
    struct TKoniec {
        const char* Nazwa;
        bool Wycofanie;
        qint64 JednoCzekanieMs;
    };
    const TKoniec konce[] = {{"the transaction is rolled back", true, TSoapClient(QString(), QString()).ResponseTimeoutMs()},
                             {"the queries go", false, vhDataSetTool::NajdluzszeOdnowienieMs}};
    for (const TKoniec& koniec : konce) {
        SCOPED_TRACE(koniec.Nazwa);
        // Nothing may hang while the locks are being taken. In the second round this also lifts
        // the hang left by the first.
        Stub.Hang({});
        ASSERT_TRUE(FTr.vhBeginTrans(QString()));
        TvhSQL insert;
        insert.SetTransaction(&FTr);
        // Row 1 comes from the schema. Rows 2 to 4 exist only in this transaction, and the
        // rollback at the end of each round removes them so that the next can insert them again.
        for (int id = 2; id <= 4; ++id) {
            insert.SetSQL(QStringLiteral("INSERT INTO KRAJ VALUES (%1, 'Inny')").arg(id));
            ASSERT_TRUE(insert.vhExecQuery(QStringLiteral("-a"))) << insert.LastErrorStr().toStdString();
        }
        std::vector<std::unique_ptr<TvhQuery>> queries;
        // Four queries with a row each, so four releases are due at once. Waiting for them in turn
        // would take four time-outs, and the limit below is under two.
        for (int id = 1; id <= 4; ++id) {
            auto query = std::make_unique<TvhQuery>();
            query->SetPrimaryTableName(QStringLiteral("KRAJ"));
            query->SetIdColumns(QStringLiteral("ID_KRAJ"));
            query->SetTransaction(&FTr);
            query->SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = %1").arg(id), QString(), QString(), QString());
            ASSERT_TRUE(query->vhOpen(QString()));
            query->CreateEditable(&FTr, true, false, true);
            ASSERT_TRUE(query->vhLockRow(QString(), false, QString()));
            ASSERT_EQ(query->DataSetTool().IDLockedRow(), id);
            queries.push_back(std::move(query));
        }
        // Set after the locks are held, so that only the releases get no answer.
        Stub.Hang({QStringLiteral("unLockRow")});
        QElapsedTimer time;
        time.start();
        // On a rollback the queries are still alive and release their rows as the transaction
        // ends. In the other round they are destroyed while it is still open.
        if (koniec.Wycofanie)
            FTr.vhRollback(QStringLiteral("-a-e"));
        else
            queries.clear();
        EXPECT_LT(double(time.elapsed()) / 1000.0, vhtest::LessThanTwoTimeOutsS(koniec.JednoCzekanieMs));
        // Finishes whichever half was not done above, so that both rounds end without queries and
        // without an open transaction.
        queries.clear();
        FTr.vhRollback(QStringLiteral("-a-e"));
    }
    Stub.Hang({});
}

TEST_F(vhLockRowServerTest, ARowHeldByAnotherSessionShowsItsHolder)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    // Session 7 takes the row directly through the bean, past any query. An empty answer means the
    // lock was granted.
    ASSERT_EQ(GetLockRowBean()->lockRow(7, FDb.DatabaseName(), QStringLiteral("KRAJ"), 1), QString());
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(query->vhLockRow(QStringLiteral("-a"), false, QStringLiteral("Karta w użyciu.")));
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
    ASSERT_EQ(messages.Texts.size(), 1);
    // The caller's own text comes first, then the holder's details as the server gave them, with
    // the lines separated by a bare \r.
    EXPECT_EQ(messages.Texts[0], QStringLiteral("Karta w użyciu.\rWiersz jest zablokowany, edycja nie jest możliwa.\r"
                                                "Użytkownik: uzytkownik7\rStanowisko: stanowisko7\r"
                                                "Czas założenia blokady: 2026-01-02 10:00:00\rCzas serwera: 2026-01-02 10:05:00\r"));
}

TEST_F(vhLockRowServerTest, WithoutWindowsAHeldRowIsRetriedThenRefusedSilently)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    GetLockRowBean()->lockRow(7, FDb.DatabaseName(), QStringLiteral("KRAJ"), 1);
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    TDbErrorHandlingTypeScope mode(htBezOkna);
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(query->vhLockRow(QString(), true, QString()));
    EXPECT_TRUE(messages.Texts.isEmpty());
    // The query gives up after ten attempts. The lock taken by session 7 carries another session
    // number in its text and is not counted.
    EXPECT_EQ(Calls().count(Call("lockRow", 5)), 10);
}

TEST_F(vhLockRowServerTest, ACompositeIdIsLockedInTheDatabase)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("PARA"), QStringLiteral("ID_A;ID_B"));
    // The server call carries a single id, which a two-column key cannot supply. The edit
    // therefore works without sending any request, and the id of a server lock stays 0.
    ASSERT_TRUE(query->vhEdit(QString()));
    ASSERT_TRUE(query->vhCancel(QString()));
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
}

TEST_F(vhLockRowServerTest, AnIdBeyondThirtyTwoBitsCannotBeLockedOnTheServer)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("DUZA"), QStringLiteral("ID"));
    // The row is refused before anything is sent, since an id cut to 32 bits would lock some other
    // row. The error names the full id.
    EXPECT_FALSE(query->vhLockRow(QStringLiteral("-a-e"), true, QString()));
    EXPECT_TRUE(query->DataSetTool().GetLastErrorStr().contains(QStringLiteral("3000000000"))) << query->DataSetTool().GetLastErrorStr().toStdString();
    EXPECT_TRUE(Calls().isEmpty());
}

// A row held by another attachment on the server: the message names where the holder is connected from.
TEST(vhLockRowDatabaseTest, AHeldRowIsReportedWithItsHolder)
{
    // A server is needed here because the holder connects over TCP, and the message has to show
    // the address it comes from.
    VH_FIREBIRD_SERVER_DATABASE(file, vhdbtest::Schema());
    TvhDatabase db;
    vhdbtest::Locate(db, *file, QStringLiteral("127.0.0.1/3050"));
    db.SetConnected(true);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&db);
    TvhDatabase holderDb;
    vhdbtest::Locate(holderDb, *file, QStringLiteral("127.0.0.1/3050"));
    holderDb.SetConnected(true);
    TvhTransaction holder;
    holder.SetDefaultDatabase(&holderDb);
    holder.StartTransaction();
    // Writing the same value back still creates an uncommitted version of the row, which keeps
    // other transactions from updating it until the holder ends.
    ASSERT_TRUE(holder.WykonajSQL(QStringLiteral("UPDATE PARENT SET NAZWA = NAZWA WHERE ID = 1")));

    TvhQuery query;
    query.SetDatabase(&db);
    query.SetTransaction(&tr);
    query.SetPrimaryTableName(QStringLiteral("PARENT"));
    query.SetIdColumns(QStringLiteral("ID"));
    query.SqlSet(QStringLiteral("*"), QStringLiteral("PARENT"), QStringLiteral("ID = 1"), QString(), QString(), QString());
    ASSERT_TRUE(query.vhOpen(QString()));
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(query.vhLockRow(QStringLiteral("-a"), false, QString()));
    ASSERT_EQ(messages.Texts.size(), 1);
    const QString text = messages.Texts.first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Wiersz jest zablokowany przez innego użytkownika.^Tabela: \"PARENT\".\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adres IP: 127.0.0.1"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n"))) << text.toStdString();

    // Ending the holder's transaction frees the row, and the same query can lock it without being
    // opened again.
    holder.Rollback();
    messages.Texts.clear();
    EXPECT_TRUE(query.vhLockRow(QStringLiteral("-a"), false, QString()));
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST(SoapGlobalTest, TheServiceAddressesJoinTheBaseAndTheBeanWithOneSlash)
{
    EXPECT_EQ(SoapGlobal::GetWsdlLocation(QStringLiteral("http://blokady:8080/ws"), QStringLiteral("LockRowBean")),
              QStringLiteral("http://blokady:8080/ws/LockRowBean?wsdl"));
    // A slash at the end of the base address must not be doubled.
    EXPECT_EQ(SoapGlobal::GetWsdlLocation(QStringLiteral("http://blokady:8080/ws/"), QStringLiteral("LockRowBean")),
              QStringLiteral("http://blokady:8080/ws/LockRowBean?wsdl"));
    EXPECT_FALSE(SoapGlobal::GetBlokadySOAP());
    // An address of blanks counts as no address and throws at once, before any call.
    EXPECT_THROW(GetLockRowBean(QStringLiteral(" ")), ESoapError);
}

class vhLockRowServerDownTest : public vhLockRowServerTest {
protected:
    // Only the stub's mode differs; settings and data are those of the base fixture.
    vhLockRowServerDownTest() : vhLockRowServerTest(vhtest::SoapStub::TMode::Refuse) {}
};

TEST_F(vhLockRowServerDownTest, AServerThatRefusesIsAnErrorNotALock)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    auto query = Query(QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ"));
    // The server's refusal comes back as false with the HTTP status in the error text, so it can
    // be told from a row held by somebody else.
    EXPECT_FALSE(query->vhLockRow(QStringLiteral("-a-e"), true, QString()));
    EXPECT_TRUE(query->DataSetTool().GetLastErrorStr().contains(QStringLiteral("503"))) << query->DataSetTool().GetLastErrorStr().toStdString();
    // In this mode the failed edit throws instead of showing a window, so reaching the line after
    // it is a failure.
    TDbErrorHandlingTypeScope mode(htBezOkna);
    try {
        query->vhEdit(QString());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("HTTP 503"))) << e.Message().toStdString();
    }
    // Neither failed attempt may leave an id behind, or a later release would be sent for a row
    // that was never locked.
    EXPECT_EQ(query->DataSetTool().IDLockedRow(), 0);
}

} // namespace
