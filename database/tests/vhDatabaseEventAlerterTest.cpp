/*
 * Checks how database events posted on a Firebird server reach an alerter, which then closes the
 * queries listed under the event's name. Some tests call EventAlert directly and need no server
 * event; others post real events from a second connection and wait for them to arrive. Two event
 * names have special handling: one also calls a hook, the other asks the user to log out. The
 * fixture shares its database and transaction through globals and replaces the message window with
 * a recorder, so nothing waits for a person.
 */
#include "database/tests/EventProbe.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/XPForm.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QThread>

namespace {

// The grant to PUBLIC lets the tests read the table whichever user they connect as.
QString EventSchema()
{
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (1, 'Polska');
GRANT ALL ON KRAJ TO PUBLIC;
)");
}

// Shows no message window: records each text with its countdown.
struct TShown {
    QString Text;
    int Seconds;
};
// Kept outside the form class because the registered factory makes a new form on request, and the
// records have to outlive it. The fixture empties the list before each test.
QList<TShown> Shown;

// Both overloads answer with the default button at once, so the calling code continues as if the
// user had accepted the default.
class TRecordingKomunikat : public ITKomunikatyForm {
public:
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          TKomRodzajOkna, const QString&, const QString&, int aCzas, const TArrayKDodIkony&, int,
                          const QString&) override
    {
        Shown.append({aKomunikat, aCzas});
        return aDomyslnyPrzycisk;
    }
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDomyslnyPrzycisk,
                          const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int aCzas,
                          int) override
    {
        Shown.append({aKomunikat, aCzas});
        return aDomyslnyPrzycisk;
    }
};

class vhDatabaseEventAlerterTest : public ::testing::Test {
protected:
    // FFile is built with the schema before the body runs, since the connection below needs an
    // existing database.
    vhDatabaseEventAlerterTest() : FFile(EventSchema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        // OpenKraje gives its queries no database or transaction of their own, so these globals
        // have to be set before it is called.
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        Shown.clear();
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"),
                                    [] { return std::make_unique<TRecordingKomunikat>(); });
    }
    // The body runs before the members are destroyed, so the globals are cleared while FDb and FTr
    // still exist and never point to dead objects.
    ~vhDatabaseEventAlerterTest() override
    {
        UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    std::unique_ptr<TvhQuery> OpenKraje()
    {
        auto query = std::make_unique<TvhQuery>();
        query->SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QString(), QString(), QString(),
                      QStringLiteral("ID_KRAJ"));
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a query.
        EXPECT_TRUE(query->vhOpen(QString()));
        return query;
    }

    // Posts the events from another connection and commits.
    void Post(const QStringList& names)
    {
        // The terminator is changed to ^ because the block contains semicolons of its own. One
        // name, KRAJ, gives "EXECUTE BLOCK AS BEGIN POST_EVENT 'KRAJ'; END^". Firebird delivers
        // the events once the transaction commits.
        QString block = QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN ");
        for (const QString& name : names)
            block += QStringLiteral("POST_EVENT '%1'; ").arg(name);
        FFile.Execute(block + QStringLiteral("END^\nSET TERM ; ^\n"));
    }

    // Lets the callbacks of the server reach the main thread.
    static void WaitUntil(const std::function<bool()>& done, int ms = 15000)
    {
        // Polls every 10 ms while running the event loop. Reaching the time limit is not reported,
        // so callers must check the outcome themselves afterwards.
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the transaction first, then the connection, and the
    // database file last.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(vhDatabaseEventAlerterTest, QueriesAreListedUnderTheFirstEntryOfTheirName)
{
    TvhEventAlerterQuery alerter;
    TvhQuery a;
    TvhQuery b;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    alerter.AddEvent(QStringLiteral("KRAJ"));
    alerter.AddEvent(QStringLiteral("WALUTA"));
    alerter.AddQuery(QStringLiteral("KRAJ"), &a);
    alerter.AddQuery(QStringLiteral("KRAJ"), &b);
    // Neither a name in different case nor one without an event adds to a list: KRAJ still holds
    // just a and b.
    alerter.AddQuery(QStringLiteral("kraj"), &b);
    alerter.AddQuery(QStringLiteral("NIEZNANE"), &b);

    // A repeated event name is kept as a second entry, while the queries are gathered under one of
    // them.
    EXPECT_EQ(alerter.Events(), QStringList({"KRAJ", "KRAJ", "WALUTA"}));
    EXPECT_EQ(alerter.Queries(QStringLiteral("KRAJ")), QList<TvhQuery*>({&a, &b}));
    EXPECT_TRUE(alerter.Queries(QStringLiteral("WALUTA")).isEmpty());
    EXPECT_TRUE(alerter.Queries(QStringLiteral("NIEZNANE")).isEmpty());
}

TEST_F(vhDatabaseEventAlerterTest, EventClosesOnlyTheQueriesOfItsName)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    alerter.AddEvent(QStringLiteral("PUSTE"));
    alerter.AddEvent(QStringLiteral("WALUTA"));
    // Both queries read the same table, so it is the event name they were added under, not the
    // table, that decides which one closes.
    auto kraj = OpenKraje();
    auto waluta = OpenKraje();
    alerter.AddQuery(QStringLiteral("KRAJ"), kraj.get());
    alerter.AddQuery(QStringLiteral("WALUTA"), waluta.get());

    // An event without queries, a name in different case and an unknown name must all leave both
    // queries open.
    alerter.EventAlert(QStringLiteral("PUSTE"));
    alerter.EventAlert(QStringLiteral("kraj"));
    alerter.EventAlert(QStringLiteral("INNE"));
    EXPECT_TRUE(kraj->Active());
    EXPECT_TRUE(waluta->Active());

    alerter.EventAlert(QStringLiteral("KRAJ"));
    EXPECT_FALSE(kraj->Active());
    EXPECT_TRUE(waluta->Active());
}

TEST_F(vhDatabaseEventAlerterTest, FreedQueryIsSkipped)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    auto freed = OpenKraje();
    auto kept = OpenKraje();
    alerter.AddQuery(QStringLiteral("KRAJ"), freed.get());
    alerter.AddQuery(QStringLiteral("KRAJ"), kept.get());
    // The freed query stands before the kept one in the list, so the alerter has to get past it
    // without touching it and still close the next.
    freed.reset();

    alerter.EventAlert(QStringLiteral("KRAJ"));
    EXPECT_FALSE(kept->Active());
}

TEST_F(vhDatabaseEventAlerterTest, GoogleSynchCallsTheHookAndClosesItsQueries)
{
    TvhEventAlerterQuery alerter;
    // With no hook set and no such event listed, the call must simply return.
    alerter.EventAlert(QStringLiteral("IS_GOOGLE_SYNCH_RUNING"));
    int calls = 0;
    alerter.SetIsGoogleSynchRuningOnEvent([&] { ++calls; });
    alerter.AddEvent(QStringLiteral("IS_GOOGLE_SYNCH_RUNING"));
    auto query = OpenKraje();
    alerter.AddQuery(QStringLiteral("IS_GOOGLE_SYNCH_RUNING"), query.get());

    alerter.EventAlert(QStringLiteral("IS_GOOGLE_SYNCH_RUNING"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(query->Active());
}

TEST_F(vhDatabaseEventAlerterTest, WylogujAsksTheUserAndLogsOut)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("WYLOGUJ"));
    auto query = OpenKraje();
    alerter.AddQuery(QStringLiteral("WYLOGUJ"), query.get());
    int logouts = 0;

    // Nothing assigned: nothing at all, even with a main window.
    QMainWindow mainWindow;
    // No logout handler is set yet, so no message is recorded.
    alerter.EventAlert(QStringLiteral("WYLOGUJ"));
    EXPECT_TRUE(Shown.isEmpty());

    alerter.SetWylogujOnEvent([&] { ++logouts; });
    // Stands for an open modal form. In that state the user is asked to log out, but the handler
    // is not called. The count goes back to 0 right after the call, so the next alert takes the
    // other path.
    XPFormModalCount = 1;
    alerter.EventAlert(QStringLiteral("WYLOGUJ"));
    XPFormModalCount = 0;
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Text, QStringLiteral("Proszę o wylogowanie się z systemu."));
    EXPECT_EQ(Shown[0].Seconds, 30);
    EXPECT_EQ(logouts, 0);

    // With no modal form open, the message says that the logout is happening, and the handler runs
    // once.
    alerter.EventAlert(QStringLiteral("WYLOGUJ"));
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown[1].Text, QStringLiteral("Zostajesz wylogowany. Nastąpi aktualizacja programu"));
    EXPECT_EQ(Shown[1].Seconds, 30);
    EXPECT_EQ(logouts, 1);
    // The query was listed under this event and still stays open: this name does not close
    // queries.
    EXPECT_TRUE(query->Active());
}

TEST_F(vhDatabaseEventAlerterTest, WylogujWithoutMainWindowDoesNothing)
{
    TvhEventAlerterQuery alerter;
    int logouts = 0;
    alerter.SetWylogujOnEvent([&] { ++logouts; });
    // A handler is set, unlike in the first step of the previous test, but without a main window
    // there is neither a message nor a logout.
    alerter.EventAlert(QStringLiteral("WYLOGUJ"));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(logouts, 0);
}

TEST_F(vhDatabaseEventAlerterTest, DatabaseRegistersTheAlerterAndClosesItsQueries)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    auto query = OpenKraje();
    alerter.AddQuery(QStringLiteral("KRAJ"), query.get());

    // Assigning the alerter registers it at once and closes the queries it already lists.
    FDb.SetEventAlerterQuery(&alerter);
    EXPECT_EQ(FDb.EventAlerterQuery(), &alerter);
    EXPECT_TRUE(alerter.Registered());
    EXPECT_EQ(alerter.Database(), &FDb);
    EXPECT_FALSE(query->Active());

    // Disconnecting ends the registration but keeps the alerter assigned to the database.
    FDb.SetConnected(false);
    EXPECT_FALSE(alerter.Registered());
    EXPECT_EQ(FDb.EventAlerterQuery(), &alerter);
}

TEST_F(vhDatabaseEventAlerterTest, PostedEventsArriveByName)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    alerter.AddEvent(QStringLiteral("WALUTA"));
    QStringList arrived;
    alerter.OnEventAlert = [&](TFbEventAlerter&, const QString& name, int) { arrived << name; };
    vhdbtest::TEventProbe probe(alerter);
    FDb.SetEventAlerterQuery(&alerter);
    // Events are posted after the probe has succeeded, because the server's first answer reports
    // earlier counts and is not passed on as an event.
    ASSERT_TRUE(probe.Await(FFile));
    EXPECT_TRUE(arrived.isEmpty()) << "the first answer only tells the counts so far";

    // INNE is posted too but was not added to the alerter, so KRAJ alone arrives.
    Post({QStringLiteral("KRAJ"), QStringLiteral("INNE")});
    WaitUntil([&] { return !arrived.isEmpty(); });
    EXPECT_EQ(arrived, QStringList({"KRAJ"}));

    Post({QStringLiteral("WALUTA")});
    WaitUntil([&] { return arrived.size() > 1; });
    EXPECT_EQ(arrived, QStringList({"KRAJ", "WALUTA"}));
}

TEST_F(vhDatabaseEventAlerterTest, PostedEventReachesTheQueries)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    vhdbtest::TEventProbe probe(alerter);
    FDb.SetEventAlerterQuery(&alerter);
    // Opened and added after the alerter is assigned, since the assignment itself closes listed
    // queries and the test would then prove nothing about the posted event.
    auto query = OpenKraje();
    alerter.AddQuery(QStringLiteral("KRAJ"), query.get());

    ASSERT_TRUE(probe.Await(FFile));
    Post({QStringLiteral("KRAJ")});
    WaitUntil([&] { return !query->Active(); });
    EXPECT_FALSE(query->Active());
}

TEST_F(vhDatabaseEventAlerterTest, RegistrationNeedsAConnectionAndEvents)
{
    TvhEventAlerterQuery alerter;
    alerter.SetDatabase(&FDb);
    // The database is connected here, but there is no event to listen for. The second attempt has
    // an event and no connection, and must fail as well.
    EXPECT_THROW(alerter.SetRegistered(true), Exception);
    alerter.AddEvent(QStringLiteral("KRAJ"));
    FDb.SetConnected(false);
    EXPECT_THROW(alerter.SetRegistered(true), Exception);
    EXPECT_FALSE(alerter.Registered());
}

} // namespace
