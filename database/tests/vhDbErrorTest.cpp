#include "vhDatabaseTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhTransaction.h"
#include "platform/firebird/EFbError.h"
#include "platform/rtl/Finally.h"
#include "testing/FirebirdFixture.h"

#include <QObject>
#include <gtest/gtest.h>
#include <ibase.h>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vhdbtest;

namespace {

// A server error as the client library reports it, with its status vector.
EFbError ServerError(int32_t code)
{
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
        LastDbErrorPolMessage = QStringLiteral("poprzedni");
        SetDbDisconnectCallback(nullptr);
    }
    void TearDown() override { SetDbDisconnectCallback(nullptr); }

    TMessageCapture Messages;
    THandled Out;
};

TEST(vhDbErrorStackTest, EmptyStackMeansWindowsAndPopsInPairs)
{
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
    for (const int32_t code : {335544648, 335544741}) {
        Handle(ServerError(code), QString(), Out);
        EXPECT_TRUE(Messages.Texts.isEmpty()) << code;
        EXPECT_EQ(LastDbErrorCode, code);
    }
    QList<int32_t> told;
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

// A loopback relay to the Firebird server that the test cuts, as a broken network would: every relayed
// connection is closed at once and no new one is taken.
class TCutRelay {
public:
    TCutRelay()
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(FListen, 8) != 0
            || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe2(FWake, O_CLOEXEC) != 0)
            return;
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Loop(); });
    }
    ~TCutRelay()
    {
        Cut();
        if (FThread.joinable())
            FThread.join();
        ::close(FWake[0]);
        ::close(FWake[1]);
    }
    TCutRelay(const TCutRelay&) = delete;
    TCutRelay& operator=(const TCutRelay&) = delete;

    uint16_t Port() const { return FPort; }
    // Returns when every connection is closed.
    void Cut()
    {
        if (FCut.exchange(true))
            return;
        const char byte = 'x';
        [[maybe_unused]] const ssize_t written = ::write(FWake[1], &byte, 1);
        std::unique_lock lock(FMutex);
        FDone.wait(lock, [this] { return FClosed; });
    }

private:
    void Loop()
    {
        std::vector<std::pair<int, int>> pairs;
        for (;;) {
            std::vector<pollfd> fds{{FWake[0], POLLIN, 0}, {FListen, POLLIN, 0}};
            for (const auto& [a, b] : pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                break;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                address.sin_port = htons(3050);
                if (client >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    pairs.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
                continue;
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents)
                    continue;
                auto& pair = pairs[(i - 2) / 2];
                const int from = fds[i].fd;
                const int to = from == pair.first ? pair.second : pair.first;
                char buffer[65536];
                const ssize_t got = ::read(from, buffer, sizeof buffer);
                if (got <= 0 || ::send(to, buffer, size_t(got), MSG_NOSIGNAL) != got) {
                    ::close(pair.first);
                    ::close(pair.second);
                    pairs.erase(pairs.begin() + std::ptrdiff_t((i - 2) / 2));
                }
                break;
            }
        }
        for (const auto& [a, b] : pairs) {
            ::shutdown(a, SHUT_RDWR);
            ::close(a);
            ::close(b);
        }
        ::close(FListen);
        std::lock_guard lock(FMutex);
        FClosed = true;
        FDone.notify_all();
    }

    int FListen = -1;
    int FWake[2] = {-1, -1};
    uint16_t FPort = 0;
    std::atomic<bool> FCut{false};
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FClosed = false;
};

// A connection cut under the program, and one the server ends, are the lost connection: the registered callback
// is told, the user gets a Polish text, and the program does not end as after a network error.
TEST(vhDbErrorConnectionTest, ACutOrEndedConnectionIsTheLostConnection)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QStringLiteral("CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1);\nGRANT ALL ON T TO PUBLIC;\n"));
    TCutRelay relay;
    ASSERT_NE(relay.Port(), 0);
    QList<int32_t> told;
    SetDbDisconnectCallback([&](const std::exception& e) { told << dynamic_cast<const EFbError&>(e).IBErrorCode(); });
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
        ASSERT_TRUE(adminTransaction.WykonajSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id)));
        adminTransaction.Commit();
        EXPECT_FALSE(transaction.WykonajSQL(QStringLiteral("UPDATE T SET ID = 4")));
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
