/*
 * Checks the alert engine against test databases: posting, state changes, listing, text messages,
 * polling and the finished HTML page. A post creates one ALERT row and an ALERTUZYT row per
 * recipient, and the tests read these tables and the POSTALERT_CALL log back with SQL instead of
 * relying on return values alone. STATUSW is the stored state and STATUS the one read from it,
 * which differ for archived rows. ServerHelper and PostAlertHandler are globals, so a test that
 * sets one clears it again.
 */
#include "foundation/tests/TestServerHelper.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "shell/alerts/AlertHtml.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "shell/alerts/uAlerts.h"
#include "system/config/KonfigType.h"

#include <QTimer>
#include <gtest/gtest.h>

using alertstest::TAlertDatabases;

namespace {

class AlertsEngineTest : public ::testing::Test {
protected:
    TAlertDatabases Db;
    TAlerts Engine;

    // The recipient rows of an alert as "user:channel:state", by user.
    QStringList Recipients(int32_t idAlert) const
    {
        // The columns arrive joined by "|", so 12|2|0 is user 12, reception type 2 and state 0.
        // Sorting by user keeps the comparison independent of insertion order.
        return Db.Rows(QStringLiteral("SELECT ID_UZYTKOWNIK, TYPODBIORU, STATUS FROM ALERTUZYT WHERE ID_ALERT = %1 "
                                      "ORDER BY ID_UZYTKOWNIK")
                           .arg(idAlert));
    }
    int32_t Post(int32_t konf, const QString& recipients, const QString& forced = QString(),
                 TvhTransaction* transaction = nullptr)
    {
        return Engine.PostAlert(konf, QStringLiteral("Tekst"), QString(), 0, 0, 0, recipients, 0, 0, 0, 0, 0,
                                transaction, forced);
    }
    // The first recipient row of a new alert of definition 3 (user 5, program channel).
    int32_t NewRow()
    {
        // With no recipients given, the engine falls back on those configured for the definition,
        // here users 5 and 7.
        const int32_t alert = Post(3, QString());
        return Db.Rows(QStringLiteral("SELECT ID_ALERTUZYT FROM ALERTUZYT WHERE ID_ALERT = %1 AND ID_UZYTKOWNIK = 5")
                           .arg(alert))
            .first()
            .toInt();
    }
};

struct TPostCase {
    const char* Name;
    int32_t Konf;
    const char* Recipients;
    const char* Forced;
    QStringList Rows;
};

TEST_F(AlertsEngineTest, PostingPairsForcedReceptionTypesWithEveryRecipientOfKinds1And2)
{
    // Forced types pair with recipients by position, and a recipient without one gets 0: "12,34"
    // with "2" gives 12 type 2 and 34 type 0. Definition 3 is of kind 0 and ignores them. In its
    // last case the 2 of user 7 comes from the configuration, since a forced 2 would have gone to
    // user 5, the first in the list.
    const TPostCase cases[] = {
        {"semicolons", 2, "12;34", "", {"12|0|0", "34|0|0"}},
        {"trailing separator", 2, "12,34,", "2,3", {"12|2|0", "34|3|0"}},
        {"no trailing separator", 2, "12,34", "2,3", {"12|2|0", "34|3|0"}},
        {"fewer types", 1, "12,34", "2", {"12|2|0", "34|0|0"}},
        {"kind 0", 3, "12,34", "2,3", {"12|0|0", "34|0|0"}},
        {"configured recipients", 3, "", "2", {"5|0|0", "7|2|0"}},
    };
    for (const TPostCase& c : cases) {
        const int32_t alert = Post(c.Konf, QString::fromUtf8(c.Recipients), QString::fromUtf8(c.Forced));
        EXPECT_GE(alert, 10000) << c.Name;
        EXPECT_EQ(Recipients(alert), c.Rows) << c.Name;
    }
    // The first logged call belongs to the case with "12;34": semicolons have become commas by the
    // time the procedure gets the list.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT AID_UZYT_ODB FROM POSTALERT_CALL")).first(), QStringLiteral("12,34"));
    EXPECT_THROW(Post(2, QStringLiteral("12,x"), QStringLiteral("2,3")), Exception);
}

TEST_F(AlertsEngineTest, PostingSendsZerosAndEmptyTextsAsNullAndTheCurrentUserAndStationAsInitiator)
{
    EXPECT_EQ(Engine.PostAlert(0, QStringLiteral("x"), QString(), 0, 0, 0, QString(), 0, 0, 0, 0, 0, nullptr, QString()),
              0);
    EXPECT_TRUE(Db.Rows(QStringLiteral("SELECT * FROM POSTALERT_CALL")).isEmpty()) << "definition 0 touches nothing";

    // Unlike definition 0, an inactive one does reach the procedure, as the logged call below
    // shows, although the result is 0 for both.
    EXPECT_EQ(Engine.PostAlert(5, QString(), QString(), 0, 0, 0, QString(), 0, 0, 0, 0, 0, nullptr, QString()), 0)
        << "an inactive definition posts nothing";
    const int32_t station = Db.Konf->AktStanowiskoId();
    // User 5 and the current station replace the zeros passed for the initiator; the other zeros
    // and the empty texts arrive as null.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT * FROM POSTALERT_CALL")),
              QStringList{QStringLiteral("5|<null>|<null>|<null>|5|%1|<null>|<null>|<null>|<null>|<null>|<null>")
                              .arg(station)});

    Engine.PostAlert(3, QStringLiteral("T"), QStringLiteral("id_kontrah"), 44, 7, 9, QStringLiteral("5"), 1, 2, 3, 4,
                     6, nullptr, QString());
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT * FROM POSTALERT_CALL WHERE AID_ALERTKONF = 3")),
              QStringList{QStringLiteral("3|T|id_kontrah|44|7|9|1|2|3|4|6|5")});
}

TEST_F(AlertsEngineTest, AnOwnTransactionIsCommittedAndACallersIsLeftAlone)
{
    const int32_t own = Post(3, QString());
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT COUNT(*) FROM ALERT WHERE ID_ALERT = %1").arg(own)),
              QStringList{QStringLiteral("1")});

    TvhTransaction caller;
    caller.SetDefaultDatabase(&Db.Firma);
    caller.StartTransaction();
    const int32_t inCaller = Post(2, QStringLiteral("12"), QStringLiteral("2"), &caller);
    ASSERT_TRUE(caller.Active()) << "neither committed nor rolled back";
    // The count runs outside the caller's transaction, so 0 means the new alert is still
    // uncommitted. Had the engine committed it, the row would show here and survive the rollback
    // below.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT COUNT(*) FROM ALERT WHERE ID_ALERT = %1").arg(inCaller)),
              QStringList{QStringLiteral("0")});
    caller.Rollback();
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT COUNT(*) FROM ALERTUZYT WHERE ID_ALERT = %1").arg(inCaller)),
              QStringList{QStringLiteral("0")});
}

TEST_F(AlertsEngineTest, CanPostAlertNeedsAnActiveDefinitionWithRecipientsNotOfKind1)
{
    // Definition 1 is refused for its kind and 5 for being inactive. A refusal doesn't mean
    // PostAlert would fail: definition 1 can be posted when the caller names the recipients.
    const struct {
        int32_t Konf;
        bool Can;
    } cases[] = {{99, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Engine.CanPostAlert(c.Konf), c.Can) << c.Konf;
}

TEST_F(AlertsEngineTest, ArchivingStoresTheRowsOwnIdReadsBackAs3AndNeverChangesAgain)
{
    const int32_t row = NewRow();
    Engine.SetArchive(row, nullptr);
    // The stored state of an archived row is its own id, so row 10005 would hold 10005 and read
    // back as 3. Later calls to SetRead and SetUnread leave that value alone.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT STATUSW, STATUS FROM ALERTUZYT WHERE ID_ALERTUZYT = %1").arg(row)),
              QStringList{QStringLiteral("%1|3").arg(row)});
    EXPECT_EQ(Engine.GetAlertUzytStatus(row), asArchived);
    Engine.SetRead(row, nullptr);
    Engine.SetUnread(row, nullptr);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT STATUSW FROM ALERTUZYT WHERE ID_ALERTUZYT = %1").arg(row)),
              QStringList{QString::number(row)});
    EXPECT_TRUE(Engine.Enabled());

    // An archived row stores its id as its state, so an id as low as 2 could not be told from an
    // ordinary state number. Archiving such a row throws, keeps its state at 0 and leaves the
    // engine enabled.
    Db.Execute(QStringLiteral("INSERT INTO ALERTUZYT (ID_ALERTUZYT, ID_ALERT, ID_UZYTKOWNIK, STATUSW, TYPODBIORU) "
                              "VALUES (2, 10000, 5, 0, 0);"));
    try {
        Engine.SetArchive(2, nullptr);
        ADD_FAILURE() << "a row id below 10000 is refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("10000"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT STATUSW FROM ALERTUZYT WHERE ID_ALERTUZYT = 2")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Engine.Enabled());
}

TEST_F(AlertsEngineTest, TheFirstReadStampsTheServerTimeAndLaterOnesKeepIt)
{
    const int32_t row = NewRow();
    Engine.SetUnread(row, nullptr);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT STATUSW, DATAPIERWSZEGOODCZYTU FROM ALERTUZYT WHERE ID_ALERTUZYT = %1")
                          .arg(row)),
              QStringList{QStringLiteral("1|<null>")});
    Engine.SetRead(row, nullptr);
    const QStringList first = Db.Rows(
        QStringLiteral("SELECT DATAPIERWSZEGOODCZYTU FROM ALERTUZYT WHERE ID_ALERTUZYT = %1").arg(row));
    ASSERT_NE(first, QStringList{QStringLiteral("<null>")});
    // The stamp is moved back to 2020 so that a second stamping would show, even if it came within
    // the same second as the first.
    Db.Execute(QStringLiteral("UPDATE ALERTUZYT SET DATAPIERWSZEGOODCZYTU = '2020-01-02 03:04:05' WHERE "
                              "ID_ALERTUZYT = %1;")
                   .arg(row));
    Engine.SetUnread(row, nullptr);
    Engine.SetRead(row, nullptr);
    Engine.SetArchive(row, nullptr);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT STATUS, EXTRACT(YEAR FROM DATAPIERWSZEGOODCZYTU) FROM ALERTUZYT WHERE "
                                     "ID_ALERTUZYT = %1")
                          .arg(row)),
              QStringList{QStringLiteral("3|2020")});
    EXPECT_EQ(Engine.GetAlertUzytStatus(row), asArchived);
}

TEST_F(AlertsEngineTest, TheListReadsRowsByStatesParsedAsIntegersForAUserOrAWorkstation)
{
    // Two rows result, and sorting by user makes rows[0] that of user 5 and rows[1] that of user
    // 7.
    const int32_t alert = Engine.PostAlert(3, QStringLiteral("<b>Nowa</b> cena"), QStringLiteral("id_kontrah"), 44, 0,
                                           0, QString(), 0, 0, 0, 0, 0, nullptr, QString());
    const QStringList rows =
        Db.Rows(QStringLiteral("SELECT ID_ALERTUZYT FROM ALERTUZYT WHERE ID_ALERT = %1 ORDER BY ID_UZYTKOWNIK").arg(alert));
    Engine.SetRead(rows[1].toInt(), nullptr);
    Db.Execute(QStringLiteral("UPDATE ALERTUZYT SET ID_STANOW = 31 WHERE ID_ALERTUZYT = %1;").arg(rows[1]));

    const auto forUser = Engine.GetAlertUzytList(5, 0, QStringLiteral("0, 1"));
    ASSERT_EQ(forUser->Items.size(), 1u);
    const TAlertUzyt& item = *forUser->Items[0];
    EXPECT_EQ(item.IdAlertUzyt, rows[0].toInt());
    EXPECT_EQ(item.IdAlert, alert);
    EXPECT_EQ(item.Type, 1);
    EXPECT_EQ(item.Priority, 2);
    EXPECT_EQ(item.Title, QStringLiteral("Zmiana parametru"));
    // Each tag becomes one blank. The closing tag's blank meets the one already in the text, hence
    // two between the words.
    EXPECT_EQ(item.Text, QStringLiteral(" Nowa  cena"));
    EXPECT_EQ(item.ResponseType, 0);
    EXPECT_EQ(item.State, 0);
    EXPECT_GT(item.Date.Value(), 0.0);

    // The row found belongs to user 7 although user 5 is passed: with a station given, the station
    // selects the rows.
    const auto forStation = Engine.GetAlertUzytList(5, 31, QStringLiteral("2"));
    ASSERT_EQ(forStation->Items.size(), 1u);
    EXPECT_EQ(forStation->Items[0]->IdAlertUzyt, rows[1].toInt());
    EXPECT_EQ(forStation->Items[0]->ResponseType, 2);

    // Every part of the state list must parse as an integer, so other text raises an exception; an
    // empty list does too.
    for (const char* bad : {"1) or (1=1", "1;2", ""})
        EXPECT_THROW(Engine.GetAlertUzytList(5, 0, QString::fromUtf8(bad)), Exception) << bad;

    QString idName;
    int32_t id = -1;
    Engine.GetShowGotoInfo(rows[0].toInt(), idName, id);
    EXPECT_EQ(idName, QStringLiteral("id_kontrah"));
    EXPECT_EQ(id, 44);
    // A row that does not exist clears both outputs, which still hold id_kontrah and 44 from the
    // call before.
    Engine.GetShowGotoInfo(1, idName, id);
    EXPECT_TRUE(idName.isEmpty());
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Engine.GetId_AlertKonf(rows[0].toInt()), 3);
    EXPECT_EQ(Engine.GetId_AlertKonf(1), 0);
}

TEST_F(AlertsEngineTest, NamesAreReadByIdAndAMissingIdGivesAnEmptyText)
{
    EXPECT_EQ(Engine.GetUserName(7), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(Engine.GetUserGroupName(2), QStringLiteral("Księgowość"));
    EXPECT_EQ(Engine.GetComputerName(Db.Konf->AktStanowiskoId()), QStringLiteral("KASA1"));
    EXPECT_TRUE(Engine.GetUserName(99).isEmpty());
    EXPECT_TRUE(Engine.GetComputerName(99).isEmpty());
}

TEST_F(AlertsEngineTest, EverySmsRowGoesThroughSendingToFailed)
{
    const int32_t alert = Post(3, QString());
    // The row of type 2 ends in state 4 and the call returns false; the program row of user 5 is
    // untouched. The second call finds no row waiting, and having nothing to send counts as
    // success.
    EXPECT_FALSE(Engine.SendAllSMS(alert));
    EXPECT_EQ(Recipients(alert), (QStringList{QStringLiteral("5|0|0"), QStringLiteral("7|2|4")}));
    EXPECT_TRUE(Engine.SendAllSMS(alert)) << "no row left";

    const int32_t next = Post(3, QString());
    QTimer timer;
    timer.start(1000);
    // The polling tick sends waiting messages as well, and a failed one does not stop the timer.
    Engine.OnAlertTimer(&timer);
    EXPECT_EQ(Recipients(next), (QStringList{QStringLiteral("5|0|0"), QStringLiteral("7|2|4")}));
    EXPECT_TRUE(timer.isActive());
}

TEST_F(AlertsEngineTest, AServerStopsThePollingTimer)
{
    TTestServerHelper server(true);
    ServerHelper = &server;
    const int32_t alert = Post(3, QString());
    QTimer timer;
    timer.start(1000);
    Engine.OnAlertTimer(&timer);
    // Cleared right after the tick, because the global would otherwise keep pointing at a local
    // object once the test ends.
    ServerHelper = nullptr;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(Recipients(alert), (QStringList{QStringLiteral("5|0|0"), QStringLiteral("7|2|0")}));
}

// A company without the alert tables: the start and the polling log the error and leave the alerts off, the
// polling timer stopped, instead of raising it at every tick.
TEST_F(AlertsEngineTest, WithoutTheAlertTablesTheAlertsStayOff)
{
    Db.Execute(QStringLiteral("DROP PROCEDURE POSTALERT;\nDROP TABLE ALERTUZYT;"));
    QTimer timer;
    timer.start(1000);
    // The first tick swallows the database error, stops the timer and disables the engine. A
    // further tick and Start then return without raising it again.
    EXPECT_NO_THROW(Engine.OnAlertTimer(&timer));
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_NO_THROW(Engine.OnAlertTimer(&timer));
    EXPECT_FALSE(Engine.Start());
    EXPECT_FALSE(Engine.Enabled());
}

TEST_F(AlertsEngineTest, TheConfigurationsChangeAlertsGoThroughTheEngine)
{
    InstallAlertHooks();
    ASSERT_TRUE(PostAlertHandler);
    PostAlertHandler(3, QStringLiteral("Parametr 12"));
    // The handler is global, so it is removed before the fixture's databases go.
    PostAlertHandler = nullptr;
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT ID_ALERTKONF, TRESC, ID_UZYTKOWNIK FROM ALERT")),
              QStringList{QStringLiteral("3|Parametr 12|5")});
}

TEST_F(AlertsEngineTest, TheAlertPageHasTheLookOfAFreshPanel)
{
    TFormatSettingsGuard formats;
    // The page prints its date and time in these global formats, so they are fixed here to make
    // the expected text exact.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
    Db.Execute(QStringLiteral("INSERT INTO ALERT (ID_ALERT, ID_ALERTKONF, TRESC, DATAWYSLANIA) VALUES (10500, 3, "
                              "'<i>Cena</i>', '2024-01-31 09:45:07');"));
    // The alert's own markup stays in the page, whereas the list of GetAlertUzytList has it cut
    // out. The bold title is the look of an unread panel.
    EXPECT_EQ(
        AlertEngine.GetAlertHtml(10500),
        QStringLiteral(
            "<HTML style=\"border:none;background-color:#ffffff\"><STYLE>h3{font-family:Calibri;font-size:13pt;"
            "color:#585858;margin-top: 0px;margin-bottom: 0px;word-wrap: break-word;font-weight: bold}p{font-family:"
            "Arial;margin-top: 0px;font-size:10pt;color:#585858;word-wrap: break-word;}td{padding-bottom: 0px;"
            "padding-top: 0px;}body{margin-right: 0px;}</STYLE><HEADER><TABLE style=\"width:100%; margin-top: -10px; "
            "margin-left: -5px\"><TR><TD><H3>Zmiana parametru</H3></TD><TD style=\"width:64px;border-left: 0px; "
            "vertical-align:top; padding-bottom: 0px; padding-top: 0px\"><TABLE style=\"font-size:8pt;font-family:"
            "Arial;\"><TR><TD align=\"center\" style=\"color:#585858\">2024-01-31</TD></TR><TR><TD align=\"center\" "
            "style=\"color:#585858\">09:45:07</TD></TR></TABLE></TD></TR></TABLE></HEADER><BODY><P><i>Cena</i></P>"
            "</BODY></HTML>"));
    EXPECT_TRUE(AlertEngine.GetAlertHtml(77).isEmpty());
}

TEST(AlertTexts, ReceptionTypesAndMarkupCutting)
{
    const std::pair<int32_t, const char*> types[] = {
        {0, "Program"}, {1, "E-mail"}, {2, "SMS"}, {3, "Morvel"}, {5, "Nieznany"}, {-1, "Nieznany"}};
    for (const auto& [type, text] : types)
        EXPECT_EQ(TAlerts::ReceptionTypeToString(type), QString::fromUtf8(text)) << type;
    // A "<" with a later ">" is replaced, together with all between them, by one blank. Without
    // such a pair the text stays. In "<<a>>" the match runs from the first "<" to the first ">",
    // so a blank and the last ">" remain.
    const std::pair<const char*, const char*> cuts[] = {
        {"a<b>c</b>d", "a c d"}, {"a<b", "a<b"}, {"x > y < z", "x > y < z"}, {"<<a>>", " >"}, {"", ""}};
    for (const auto& [in, out] : cuts)
        EXPECT_EQ(AlertHtml::CutHTMLMakers(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // Each channel takes two lower-case hex digits, padded with a zero: 1 gives 01, 171 gives ab
    // and 255 gives ff.
    EXPECT_EQ(AlertHtml::ColorText(QColor(1, 171, 255)), QStringLiteral("#01abff"));
}

} // namespace
