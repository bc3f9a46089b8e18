/*
 * Checks what HandleDbException does with an error: record it, translate it, show it, raise it
 * again or end the process. Most tests throw an error through Handle and then look at the output
 * values, the captured messages and the LastDbError globals. The mode on top of the handling stack
 * chooses between messages and exceptions, while the options "-e" and "-a" switch off the message
 * and the abort. The mode stack, the disconnect callback and the globals are shared by the whole
 * process, so tests must restore or reset them, and errors that end database work run in a child
 * process.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhTransaction.h"
#include "platform/firebird/EFbError.h"
#include "platform/rtl/Finally.h"
#include "testing/FirebirdFixture.h"
#include "testing/TcpRelay.h"

#include <QObject>
#include <gtest/gtest.h>
#include <ibase.h>

#include <cstdlib>

using namespace vhdbtest;

namespace {

// A server error as the client library reports it, with its status vector.
EFbError ServerError(int32_t code)
{
    // The smallest complete status vector: a tag, the error code and the end marker, without which
    // a reader would run past the array.
    const intptr_t vector[] = {isc_arg_gds, code, isc_arg_end};
    return EFbError(vector, TFbCharSet::Win1250);
}

struct THandled {
    std::exception_ptr LastError;
    std::optional<EFbError> LastIbError;
    QString LastErrorStr;
};

// Throws the exception and hands it to the handler from inside the catch block, as the layer does.
template <typename E>
void Handle(const E& error, const QString& options, THandled& out, QObject* database = nullptr)
{
    try {
        // Throwing by the template type keeps the real class of the error, which the handler needs
        // to tell EFbError from the rest. Whatever the handler raises itself leaves Handle, since
        // a catch block does not catch its own exceptions.
        throw error;
    } catch (const std::exception& e) {
        HandleDbException(database, QStringLiteral("TvhSQL"), &e, QStringLiteral("SELECT 1"), options, out.LastError,
                          out.LastIbError, out.LastErrorStr, nullptr);
    }
}

class vhDbErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A marker value: if it is still there after a test, the handler did not write a Polish
        // text.
        LastDbErrorPolMessage = QStringLiteral("poprzedni");
        SetDbDisconnectCallback(nullptr);
    }
    void TearDown() override { SetDbDisconnectCallback(nullptr); }

    TMessageCapture Messages;
    THandled Out;
};

TEST(vhDbErrorStackTest, EmptyStackMeansWindowsAndPopsInPairs)
{
    // This relies on earlier tests having popped all they pushed. htOknoIAbort is only the answer
    // for an empty stack, not an entry, so one pop too many throws EListError.
    EXPECT_EQ(TopDbErrorHandlingType(), htOknoIAbort);
    PushDbErrorHandlingType(htBezOkna);
    {
        TDbErrorHandlingTypeScope scope(htOknoIAbort);
        EXPECT_EQ(TopDbErrorHandlingType(), htOknoIAbort);
    }
    EXPECT_EQ(TopDbErrorHandlingType(), htBezOkna);
    PopDbErrorHandlingType();
    EXPECT_EQ(TopDbErrorHandlingType(), htOknoIAbort);
    EXPECT_THROW(PopDbErrorHandlingType(), EListError);

    TvhDbErrorHandlingTypeStack own;
    EXPECT_EQ(own.GetTop(), htOknoIAbort);
    own.AddTop(htBezOkna);
    EXPECT_EQ(own.GetTop(), htBezOkna);
    own.DeleteTop();
    EXPECT_THROW(own.DeleteTop(), EListError);
}

TEST(vhDbErrorFieldsTest, FillErrorListLeavesOutAnEmptyObject)
{
    const EFbError source = ServerError(335544466);
    const EVhDbError named = EVhDbError::MCreateIB(QStringLiteral("FirmaDb"), QStringLiteral("TvhSQL"), source, nullptr);
    EXPECT_EQ(named.Message(), source.Message());
    EXPECT_EQ(named.IBErrorCode(), 335544466);
    EXPECT_EQ(named.SQLCode(), source.SQLCode());
    EXPECT_EQ(named.PolMessage(), TranslateFibError(source, nullptr));
    EXPECT_NE(named.PolMessage(), source.Message());
    // The old line must vanish, as the list is replaced. With an object name there are six lines;
    // without one the "Obiekt" line drops out, leaving five, and the blank separator moves from
    // index 4 to 3. An empty database name keeps its line.
    QStringList lines{QStringLiteral("stara")};
    named.FillErrorList(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Kod wyjątku : 335544466"), QStringLiteral("Kod SQL : %1").arg(source.SQLCode()),
                                  QStringLiteral("Baza danych : FirmaDb"), QStringLiteral("Obiekt : TvhSQL"), QString(),
                                  QStringLiteral("Treść : ") + source.Message()}));

    EVhDbError::MCreateIB(QString(), QString(), source, nullptr).FillErrorList(lines);
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(2), QStringLiteral("Baza danych : "));
    EXPECT_EQ(lines.at(3), QString());
}

TEST_F(vhDbErrorTest, WithoutWindowsAndWithoutAbortAFirebirdErrorIsOnlyRecorded)
{
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    // With "-a" in windowless mode the call returns normally, so the caller learns of the failure
    // only from the recorded values.
    Handle(ServerError(335544665), QStringLiteral("-a"), Out);
    ASSERT_TRUE(Out.LastIbError.has_value());
    EXPECT_EQ(Out.LastIbError->IBErrorCode(), 335544665);
    EXPECT_EQ(LastDbErrorCode, 335544665);
    EXPECT_EQ(LastDbErrorMessage, Out.LastErrorStr);
    EXPECT_EQ(LastDbErrorPolMessage, QStringLiteral("poprzedni"));
    EXPECT_TRUE(Out.LastError);
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(vhDbErrorTest, WithoutWindowsAFirebirdErrorBecomesEVhDbError)
{
    QObject database;
    // The database name in the raised error is taken from the object name of the QObject passed
    // in.
    database.setObjectName(QStringLiteral("SystemDb"));
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    try {
        Handle(ServerError(335544466), QStringLiteral("-e"), Out, &database);
        FAIL() << "no exception";
    } catch (const EVhDbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544466);
        EXPECT_EQ(e.DatabaseName(), QStringLiteral("SystemDb"));
        EXPECT_EQ(e.ObjectClassName(), QStringLiteral("TvhSQL"));
    }
    EXPECT_EQ(LastDbErrorPolMessage, QStringLiteral("poprzedni"));
}

TEST_F(vhDbErrorTest, WithoutWindowsOtherErrorsAreRaisedPlainEvenWithoutAbort)
{
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    // A leftover from an earlier call: the handler must clear it, or a conversion error would look
    // like a Firebird one.
    Out.LastIbError = ServerError(335544466);
    try {
        Handle(EConvertError(QStringLiteral("'x' is not a valid integer value")), QStringLiteral("-a"), Out);
        FAIL() << "no exception";
    } catch (const EVhDbError&) {
        FAIL() << "raised as a database error";
    } catch (const EConvertError&) {
        FAIL() << "the conversion error went through unchanged";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x' is not a valid integer value"));
    }
    EXPECT_FALSE(Out.LastIbError.has_value());
    EXPECT_EQ(LastDbErrorCode, 0);
}

TEST_F(vhDbErrorTest, WindowModeWithoutMessageAndAbortKeepsThePolishText)
{
    const EFbError error = ServerError(335544466);
    Handle(error, QStringLiteral("-e-a"), Out);
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_EQ(LastDbErrorPolMessage, QStringLiteral("Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."));
    EXPECT_EQ(LastDbErrorCode, 335544466);
}

TEST_F(vhDbErrorTest, WindowModeShowsOtherErrorsAndAborts)
{
    // Once the message has been shown, EAbort replaces the original error, so callers unwind
    // without a second message.
    EXPECT_THROW(Handle(EConvertError(QStringLiteral("zła liczba")), QString(), Out), EAbort);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("błąd: \rzła liczba")});
    EXPECT_EQ(LastDbErrorCode, 0);
    EXPECT_EQ(LastDbErrorPolMessage, QStringLiteral("poprzedni"));
}

TEST_F(vhDbErrorTest, AbortShowsNothingAndIsRaisedAgainUnlessTold)
{
    EXPECT_THROW(Handle(EAbort(), QString(), Out), EAbort);
    Handle(EAbort(), QStringLiteral("-a"), Out);
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(vhDbErrorTest, LostConnectionGoesToTheCallbackOnly)
{
    // With no callback registered, a lost connection is only recorded: no message appears and
    // nothing is raised, although the options ask for neither to be left out.
    for (const int32_t code : {335544648, 335544741}) {
        Handle(ServerError(code), QString(), Out);
        EXPECT_TRUE(Messages.Texts.isEmpty()) << code;
        EXPECT_EQ(LastDbErrorCode, code);
    }
    QList<int32_t> told;
    // The callback receives the original exception, so the cast to EFbError succeeds. It refers to
    // the local list told, so TearDown must unregister it before another test can trigger it.
    SetDbDisconnectCallback([&](const std::exception& e) { told << dynamic_cast<const EFbError&>(e).IBErrorCode(); });
    Handle(ServerError(335544741), QString(), Out);
    EXPECT_EQ(told, QList<int32_t>{335544741});
    EXPECT_TRUE(Messages.Texts.isEmpty());
    EXPECT_TRUE(GetDbDisconnectCallback());
}

TEST_F(vhDbErrorTest, NothingToHandle)
{
    LastDbErrorMessage = QStringLiteral("bez zmian");
    HandleDbException(nullptr, QString(), nullptr, QString(), QString(), Out.LastError, Out.LastIbError, Out.LastErrorStr, nullptr);
    EXPECT_EQ(LastDbErrorMessage, QStringLiteral("bez zmian"));
}

// A connection cut under the program, and one the server ends, are the lost connection: the registered callback
// is told, the user gets a Polish text, and the program does not end as after a network error.
TEST(vhDbErrorConnectionTest, ACutOrEndedConnectionIsTheLostConnection)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QStringLiteral("CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1);\nGRANT ALL ON T TO PUBLIC;\n"));
    // The client connects to the relay's port instead of the server's, so the link can be broken
    // while the server keeps running.
    vhtest::TcpRelay relay(3050);
    ASSERT_NE(relay.Port(), 0);
    QList<int32_t> told;
    SetDbDisconnectCallback([&](const std::exception& e) { told << dynamic_cast<const EFbError&>(e).IBErrorCode(); });
    // Unregisters the callback even when an ASSERT leaves the test early. Being declared after
    // told, it runs before that list is destroyed.
    const TFinally forget([] { SetDbDisconnectCallback(nullptr); });
    TMessageCapture messages;
    {
        TvhDatabase cut;
        cut.SetDatabaseName(QStringLiteral("127.0.0.1/%1:").arg(relay.Port()) + file->FilePath());
        cut.SetConnected(true);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&cut);
        transaction.StartTransaction();
        ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral("UPDATE T SET ID = 2")));
        relay.Cut();
        EXPECT_FALSE(transaction.WykonajSQL(QStringLiteral("UPDATE T SET ID = 3")));
        ASSERT_EQ(told.size(), 1);
        // Which of the two codes arrives is not fixed, so either is accepted.
        EXPECT_TRUE(told[0] == 335544726 || told[0] == 335544727) << told[0];
        EXPECT_EQ(LastDbErrorPolMessage, QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane."));
    }
    {
        TvhDatabase ended;
        ended.SetDatabaseName(file->ConnectionString());
        ended.SetConnected(true);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&ended);
        transaction.StartTransaction();
        const int64_t id = transaction.PodajzQuery(QStringLiteral("CURRENT_CONNECTION"), QStringLiteral("RDB$DATABASE"), QString()).AsInt64();
        TvhDatabase admin;
        admin.SetDatabaseName(file->ConnectionString());
        admin.SetConnected(true);
        TvhTransaction adminTransaction;
        adminTransaction.SetDefaultDatabase(&admin);
        adminTransaction.StartTransaction();
        // Deleting its row from MON$ATTACHMENTS makes Firebird end that connection, here from a
        // second one. The id was read beforehand, while the first connection still worked.
        ASSERT_TRUE(adminTransaction.WykonajSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id)));
        adminTransaction.Commit();
        EXPECT_FALSE(transaction.WykonajSQL(QStringLiteral("UPDATE T SET ID = 4")));
        // Exactly two also shows that destroying the cut connection at the end of the first block
        // did not call the callback again.
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[1], 335544856);
        EXPECT_TRUE(LastDbErrorPolMessage.startsWith(QStringLiteral("Serwer bazy danych zakończył połączenie")))
            << LastDbErrorPolMessage.toStdString();
    }
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'\n').toStdString();
    EXPECT_FALSE(IsNetworkErrorShutdown());
}

// The network error ends the database work of the process, so it runs in a child process.
TEST(vhDbErrorDeathTest, NetworkErrorUnderAServerHostSilencesTheHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child do not reach the parent, so the result travels as the exit code: 3
    // if all conditions hold, 4 otherwise. The callback must have run once, and the later
    // conversion error must leave LastDbErrorMessage untouched and raise nothing.
    EXPECT_EXIT(
        {
            IsServerHostRunning = [] { return true; };
            int told = 0;
            SetDbDisconnectCallback([&](const std::exception&) { ++told; });
            THandled out;
            Handle(ServerError(335544721), QString(), out);
            LastDbErrorMessage = QStringLiteral("bez zmian");
            Handle(EConvertError(QStringLiteral("później")), QString(), out);
            const bool ok = IsNetworkErrorShutdown() && told == 1 && LastDbErrorMessage == QStringLiteral("bez zmian");
            std::exit(ok ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(vhDbErrorDeathTest, NetworkErrorInAnInteractiveProgramEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Neither "-a" nor "-e" holds back this message or the end of the process. The text is sent to
    // stderr because EXPECT_EXIT matches its pattern there. Exit code 5 would mean that Handle
    // returned; the expected code is 1.
    EXPECT_EXIT(
        {
            TMessageRedirect redirect;
            redirect.Active = true;
            redirect.TextReceiver = [](const QString& text) { fprintf(stderr, "%s\n", text.toUtf8().constData()); };
            MessageRedirect = &redirect;
            THandled out;
            Handle(ServerError(335544721), QStringLiteral("-a-e"), out);
            std::exit(5);
        },
        ::testing::ExitedWithCode(1), "zerwane!");
}

} // namespace
