/*
 * Talks to TLMKMonitor over a real TCP connection on the local machine, with TKlient in the part
 * of the monitoring client. A client logs in by name, reads a greeting, and then sends commands
 * that switch the statement monitor Sql on and off; texts from the program go the other way and
 * have to be acknowledged. Packets are two little-endian 32-bit numbers, a code and a value,
 * followed by text for some codes. The server works beside the test, so its state is polled with
 * WaitFor. The last tests use the sockets and TSQLMonitor directly.
 */
#include "platform/rtl/CodePage.h"
#include "foundation/mail/VersionInfo.h"
#include "system/monitor/LMKMonitor.h"
#include "system/monitor/SqlMonitor.h"
#include "system/monitor/VhSocket.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The name the server expects and the one a good client sends, so both sides use this constant.
const QByteArray Nazwa = "MonitorSQL";

TLMKMUstawienia Ustawienia(int ackMs = 5000, int loginMs = 5000)
{
    TLMKMUstawienia settings;
    settings.Wlaczony = true;
    // Port 0 takes a free port from the system; the tests ask Protocol()->Port() for the real one.
    settings.Port = 0;
    settings.NazwaKlienta = Nazwa;
    settings.CzasPotwierdzeniaMs = ackMs;
    settings.CzasLogowaniaMs = loginMs;
    return settings;
}

template <typename Condition>
bool WaitFor(Condition condition, int ms = vhtest::EventWaitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool met = false;
    // The condition is tested before the time, so it runs at least once and its last result is
    // returned. Sleeping here handles no Qt events, so a condition that uses a socket must do its
    // own waiting.
    while (!(met = condition()) && elapsed.elapsed() < ms)
        QThread::msleep(5);
    return met;
}

// A monitoring client over TCP, as the separate monitoring program talks.
class TKlient {
public:
    bool Connect(uint16_t port)
    {
        FSocket.connectToHost("127.0.0.1", port);
        if (FSocket.waitForConnected(vhtest::EventWaitMs))
            return true;
        // Resets the socket after a failure, so WaitFor can call Connect on the same client again.
        FSocket.abort();
        return false;
    }
    void SendInt(int32_t value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        FSocket.write(bytes, 4);
        FSocket.waitForBytesWritten(vhtest::EventWaitMs);
    }
    void Login(const QByteArray& name)
    {
        // A login is the number 0, the length of the name and its bytes: for "MonitorSQL" 0, 10
        // and ten bytes.
        SendInt(0);
        SendInt(int32_t(name.size()));
        FSocket.write(name);
        FSocket.waitForBytesWritten(vhtest::EventWaitMs);
    }
    // One packet: the code and, for texts, the text; nothing when none came in time.
    std::optional<std::pair<int32_t, QByteArray>> Read(int ms = vhtest::EventWaitMs)
    {
        QByteArray head;
        // The time applies to the head and to the text separately, so a packet with text may take
        // up to twice ms.
        if (!ReadBytes(8, head, ms))
            return std::nullopt;
        std::array<char, 8> bytes{};
        std::copy_n(head.constData(), std::min<qsizetype>(head.size(), 8), bytes.begin());
        const int32_t code = qFromLittleEndian<int32_t>(bytes.data());
        const int32_t length = qFromLittleEndian<int32_t>(bytes.data() + 4);
        QByteArray text;
        // Codes 6 and 10 carry text, and the second number is its length. For the other codes that
        // number must be 0, which is checked below.
        if ((code == 6 || code == 10) && !ReadBytes(length, text, ms))
            return std::nullopt;
        if (code != 6 && code != 10) {
            EXPECT_EQ(length, 0);
        }
        return std::make_pair(code, text);
    }
    // The next text message, acknowledged.
    QString Text()
    {
        const auto packet = Read();
        // The replacement text equals none of the expected ones, so the comparison in the test
        // fails instead of the test crashing.
        if (!packet || packet->first != 6)
            return QStringLiteral("<no text>");
        // The acknowledgement is 9 followed by 0. Without it the program holds back its next text
        // until the waiting time is over.
        SendInt(9);
        SendInt(0);
        return CodePage::Decode(packet->second, CodePage::Ansi);
    }
    // Whether the program closes the connection; with drain what it still sends is read and dropped.
    bool ClosedByPeer(int ms = vhtest::EventWaitMs, bool drain = false)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            if (FSocket.state() == QAbstractSocket::UnconnectedState)
                return true;
            // Without drain a single byte received counts as a reply and gives false, so the
            // method also checks that the program stayed silent.
            if (drain)
                FSocket.readAll();
            else if (FSocket.bytesAvailable() > 0)
                return false;
            // No event loop runs here; this wait is what lets the socket notice data and the
            // closing of the connection.
            FSocket.waitForReadyRead(50);
        }
        return FSocket.state() == QAbstractSocket::UnconnectedState;
    }
    QTcpSocket& Socket() { return FSocket; }

private:
    // Takes the bytes once the full count has arrived. With fewer they stay in the socket buffer
    // and the result is false.
    bool ReadBytes(int count, QByteArray& out, int ms)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // At least 1 ms is passed on, because the time can run out between the two checks and
        // QTcpSocket takes -1 as waiting without limit.
        while (FSocket.bytesAvailable() < count && elapsed.elapsed() < ms)
            if (!FSocket.waitForReadyRead(int(std::max<qint64>(1, ms - elapsed.elapsed()))))
                break;
        if (FSocket.bytesAvailable() < count)
            return false;
        out = FSocket.read(count);
        return true;
    }

    QTcpSocket FSocket;
};

class LMKMonitorTest : public ::testing::Test {
protected:
    void Start(int ackMs = 5000, int loginMs = 5000)
    {
        Monitor = std::make_unique<TLMKMonitor>(Ustawienia(ackMs, loginMs), &Sql);
        Monitor->Start(true);
        // The port is known once the server is listening, so the test may not connect before both
        // conditions hold.
        ASSERT_TRUE(WaitFor([&] { return Monitor->Protocol()->ServerOK() && Monitor->Protocol()->Port() != 0; }));
    }
    // A logged-in client that has read the greeting.
    void Login(TKlient& klient)
    {
        // Repeated because the program may need a moment to listen again after an earlier client.
        ASSERT_TRUE(WaitFor([&] { return klient.Connect(Monitor->Protocol()->Port()); }));
        klient.Login(Nazwa);
        const auto ok = klient.Read();
        ASSERT_TRUE(ok);
        // Code 2 accepts the login. Three texts follow, and Text() acknowledges each, otherwise
        // the next one would be late.
        EXPECT_EQ(ok->first, 2);
        EXPECT_EQ(klient.Text(), "LOGIN OK");
        EXPECT_EQ(klient.Text(), "Lumerak ver. " + Global::GetFileVersionInfoParam("FileVersion"));
        EXPECT_EQ(klient.Text(), "DataBase - ");
    }

    // Declared before Monitor, which holds a pointer to it, so Monitor is destroyed first.
    TSQLMonitor Sql;
    std::unique_ptr<TLMKMonitor> Monitor;
};

} // namespace

TEST_F(LMKMonitorTest, AWrongLoginIsDroppedWithoutAReplyAndTheNextClientGetsIn)
{
    // A login time far beyond the wait for the drop, so that a drop only at its end shows.
    Start(5000, 2 * vhtest::AtOnceMs);
    // A last letter that differs, a name that is too short, a command before the login, a name of
    // length 0, and a length of 1 << 30. The last has to be refused on the number alone, since
    // none of those bytes follow.
    for (const auto& send : std::vector<std::function<void(TKlient&)>>{
             [](TKlient& k) { k.Login("MonitorSQX"); },
             [](TKlient& k) { k.Login("Monitor"); },
             [](TKlient& k) { k.SendInt(4); k.SendInt(3); },
             [](TKlient& k) { k.SendInt(0); k.SendInt(0); },
             [](TKlient& k) { k.SendInt(0); k.SendInt(1 << 30); },
         }) {
        TKlient klient;
        // Between two clients the program listens again.
        ASSERT_TRUE(WaitFor([&] { return klient.Connect(Monitor->Protocol()->Port()); }));
        send(klient);
        // The wait is half the login time, so a client dropped just because that time ran out
        // would fail here.
        EXPECT_TRUE(klient.ClosedByPeer(vhtest::AtOnceMs));
        EXPECT_EQ(klient.Socket().bytesAvailable(), 0);
    }
    TKlient klient;
    Login(klient);
}

TEST_F(LMKMonitorTest, AConnectionThatSendsNothingKeepsNoClientOut)
{
    // The login time of 300 ms is short, so that the silent connections below are closed within
    // the test.
    Start(5000, 300);
    TKlient milczacy;
    ASSERT_TRUE(WaitFor([&] { return milczacy.Connect(Monitor->Protocol()->Port()); }));
    TKlient polowa;
    ASSERT_TRUE(polowa.Connect(Monitor->Protocol()->Port()));
    // Stops after the first number of a login, so the program is left waiting for the rest of the
    // packet.
    polowa.SendInt(0);
    // Served while the two others are still connected, without waiting for them.
    TKlient klient;
    Login(klient);
    EXPECT_TRUE(Monitor->Protocol()->LoginOK());
    klient.SendInt(4);
    klient.SendInt(2);
    EXPECT_EQ(klient.Text(), "MONITOR ON");
    // Once one client is logged in the others are closed, and neither gets a single byte.
    for (TKlient* inny : {&milczacy, &polowa}) {
        EXPECT_TRUE(inny->ClosedByPeer());
        EXPECT_EQ(inny->Socket().bytesAvailable(), 0);
    }

    // Listening again, the program closes a silent connection once its time is up.
    klient.Socket().disconnectFromHost();
    TKlient nastepny;
    ASSERT_TRUE(WaitFor([&] { return nastepny.Connect(Monitor->Protocol()->Port()); }));
    QElapsedTimer czas;
    czas.start();
    EXPECT_TRUE(nastepny.ClosedByPeer());
    // The program's 300 ms may begin a little before this clock does, hence the lower limit of
    // 200.
    EXPECT_GE(czas.elapsed(), 200);
    EXPECT_EQ(nastepny.Socket().bytesAvailable(), 0);
    TKlient ostatni;
    Login(ostatni);
}

TEST_F(LMKMonitorTest, CommandsSwitchTheStatementMonitor)
{
    Start();
    // Set beforehand to show that command 4 replaces the flags: tfMisc must be gone afterwards.
    Sql.SetTraceFlag(tfMisc, true);
    TKlient klient;
    Login(klient);
    // Bits 1 and 2 (and bits that name no flag).
    klient.SendInt(4);
    // 1 stands for tfQPrepare and 2 for tfQExecute. 8, 16 and 1024 match no flag and must be
    // ignored, not shifted onto another one.
    klient.SendInt(1 | 2 | 8 | 16 | 1024);
    EXPECT_EQ(klient.Text(), "MONITOR ON");
    // The answer can reach the client before the switch is visible here, so the state is polled.
    ASSERT_TRUE(WaitFor([&] { return Sql.Active(); }));
    EXPECT_EQ(Sql.TraceFlags(), (1U << tfQPrepare) | (1U << tfQExecute));
    klient.SendInt(4);
    // The numbers on the wire are not the internal bits: these five values set the bits 2 to 6,
    // which is 0b1111100.
    klient.SendInt(4 | 32 | 64 | 256 | 512);
    EXPECT_EQ(klient.Text(), "MONITOR ON");
    ASSERT_TRUE(WaitFor([&] { return Sql.TraceFlags() == 0b1111100U; }));
    klient.SendInt(5);
    // Each command has a second number, but for switching off its value does not matter.
    klient.SendInt(77);
    EXPECT_EQ(klient.Text(), "MONITOR OFF");
    ASSERT_TRUE(WaitFor([&] { return !Sql.Active(); }));
    // Switching off keeps the flags, whereas the lost connection further down sets them to 0.
    EXPECT_EQ(Sql.TraceFlags(), 0b1111100U);
    // An unknown command ends the connection and switches the monitor off.
    klient.SendInt(4);
    klient.SendInt(1);
    EXPECT_EQ(klient.Text(), "MONITOR ON");
    // The code alone is enough; the connection is closed without a second number being sent.
    klient.SendInt(3);
    EXPECT_TRUE(klient.ClosedByPeer());
    ASSERT_TRUE(WaitFor([&] { return !Sql.Active() && Sql.TraceFlags() == 0; }));
    TKlient next;
    Login(next);
}

TEST_F(LMKMonitorTest, QueuedEntriesGoOutInOrderEachTextAfterTheAcknowledgement)
{
    Start();
    // Queued while nobody is connected: not sent.
    Monitor->SendSimpleMsg("przed klientem");
    Monitor->FlushMSG();
    // The counter reaches 1, so the entry was taken from the queue and dropped. Without this wait
    // the client could log in first and receive it.
    ASSERT_TRUE(WaitFor([&] { return Monitor->Obsluzone() == 1; })) << "the sending thread found nobody to send to";
    TKlient klient;
    Login(klient);
    EXPECT_FALSE(klient.Read(300));

    Monitor->ClearClientScr();
    Monitor->SendSimpleMsg("SELECT * FROM FIRMA -- Łódź");
    Monitor->SendSimpleMsg("drugi");
    Monitor->SendSkipLine();
    Monitor->SendSimpleStarsLine();
    Monitor->SendSaveMessageToFile("/tmp/monitor.txt");
    Monitor->SendSimpleMsg(QString());
    Monitor->FlushMSG();
    // Read is used instead of Text, so that the acknowledgement of the first text can be held
    // back. The text arrives although code 7 was not acknowledged, so that code is not waited for.
    auto packet = klient.Read();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->first, 7);
    packet = klient.Read();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->first, 6);
    // The text travels in the ANSI code page, so the bytes are compared and not a Unicode string.
    EXPECT_EQ(packet->second, CodePage::Encode("SELECT * FROM FIRMA -- Łódź", CodePage::Ansi));
    // The next text waits for the acknowledgement.
    EXPECT_FALSE(klient.Read(300));
    klient.SendInt(9);
    klient.SendInt(0);
    EXPECT_EQ(klient.Text(), "drugi");
    packet = klient.Read();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->first, 8);
    EXPECT_EQ(klient.Text(), QString(83, u'*'));
    packet = klient.Read();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->first, 10);
    EXPECT_EQ(packet->second, "/tmp/monitor.txt");
    // An empty text is not sent.
    EXPECT_FALSE(klient.Read(300));
}

TEST_F(LMKMonitorTest, AMissingAcknowledgementHoldsTheQueueOnlyForItsTime)
{
    // The acknowledgement time is cut to 200 ms because the test sends none.
    Start(200);
    TKlient klient;
    Login(klient);
    Monitor->SendSimpleMsg("jeden");
    Monitor->SendSimpleMsg("dwa");
    Monitor->FlushMSG();
    for (const char* text : {"jeden", "dwa"}) {
        // Read does not acknowledge, so "dwa" can arrive just because the program gives up waiting
        // after "jeden".
        const auto packet = klient.Read();
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->second, text);
    }
}

TEST_F(LMKMonitorTest, OneClientAtATime)
{
    Start(5000, 2 * vhtest::AtOnceMs);
    TKlient first;
    Login(first);
    TKlient second;
    const bool connected = second.Connect(Monitor->Protocol()->Port());
    // Two outcomes are fine: no connection at all, or one the system accepts and the program
    // closes at once without a reply.
    EXPECT_TRUE(!connected || second.ClosedByPeer(vhtest::AtOnceMs));
    first.Socket().disconnectFromHost();
    // Each try needs a new client, because a connection made before the program has finished with
    // the first one may be dropped.
    ASSERT_TRUE(WaitFor([&] {
        TKlient third;
        if (!third.Connect(Monitor->Protocol()->Port()))
            return false;
        third.Login(Nazwa);
        const auto ok = third.Read(500);
        return ok && ok->first == 2;
    }));
}

TEST_F(LMKMonitorTest, ADestroyedMonitorEndsTheConnection)
{
    Start();
    TKlient klient;
    Login(klient);
    klient.SendInt(4);
    klient.SendInt(2);
    EXPECT_EQ(klient.Text(), "MONITOR ON");
    // The first text is left without an acknowledgement, so the second is still queued when the
    // monitor is destroyed.
    Monitor->SendSimpleMsg("bez potwierdzenia");
    Monitor->SendSimpleMsg("nigdy");
    Monitor->FlushMSG();
    ASSERT_TRUE(klient.Read());
    Monitor.reset();
    // Draining is needed, as what the program still sent would otherwise count as a reply and give
    // false.
    EXPECT_TRUE(klient.ClosedByPeer(vhtest::EventWaitMs, true));
    EXPECT_FALSE(Sql.Active());
}

TEST(LMKMonitor, NotEnabledItStaysInert)
{
    TSQLMonitor sql;
    TLMKMonitor monitor(Ustawienia(), &sql);
    // The settings say enabled, so this argument alone keeps the monitor off. No protocol object
    // exists then, and sending must cope with that.
    monitor.Start(false);
    EXPECT_FALSE(monitor.Enable());
    EXPECT_EQ(monitor.Protocol(), nullptr);
    monitor.SendSimpleMsg("nic");
    monitor.FlushMSG();
}

TEST(LMKMonitor, ATakenPortEndsTheServerForGood)
{
    // Holds a free port for the whole test, so the monitor cannot bind to the same one.
    TVhServerSocket taken(0, 1, "127.0.0.1");
    TLMKMUstawienia settings = Ustawienia();
    settings.Port = taken.Port();
    TSQLMonitor sql;
    TLMKMonitor monitor(settings, &sql);
    monitor.Start(true);
    // The monitor reports the failure through its state and not by an exception from Start, so the
    // test has to wait for it.
    ASSERT_TRUE(WaitFor([&] { return monitor.Protocol()->ServerEnded(); }));
    EXPECT_FALSE(monitor.Protocol()->ServerOK());
}

TEST(LMKMonitor, SettingsWithoutKeysLeaveTheMonitorOffOnLoopback)
{
    // Without keys in the settings the monitor is off, tied to the local address, and has no
    // client name.
    const TLMKMUstawienia settings = TLMKMUstawienia::ZPlikuUstawien();
    EXPECT_FALSE(settings.Wlaczony);
    EXPECT_EQ(settings.Port, 22344);
    EXPECT_EQ(settings.Adres, "127.0.0.1");
    EXPECT_TRUE(settings.NazwaKlienta.isEmpty());
}

TEST(TVhSocket, FailuresNameTheOperationAndTheErrorNumber)
{
    TVhServerSocket taken(0, 1, "127.0.0.1");
    try {
        TVhServerSocket second(taken.Port(), 1, "127.0.0.1");
        FAIL() << "bound twice";
    } catch (const ESocketError& e) {
        // The message names the socket call that failed and ends with the system's error number.
        EXPECT_EQ(e.Message(), QString("Socket \"bind\" exception. WSAError - %1").arg(EADDRINUSE));
    }
}

TEST(TSQLMonitor, PassesEventsOnlyWhileActiveAndForFlagsThatAreOn)
{
    TSQLMonitor sql;
    QStringList seen;
    sql.OnSQL = [&](const QString& text, TDateTime) { seen << text; };
    // The flag is on but the monitor is not active yet, so "nieaktywny" must be lost. Later
    // "przygotowanie" is lost because its flag is off.
    sql.SetTraceFlag(tfQExecute, true);
    sql.Zdarzenie(tfQExecute, "nieaktywny");
    sql.SetActive(true);
    sql.Zdarzenie(tfQExecute, "wykonanie");
    sql.Zdarzenie(tfQPrepare, "przygotowanie");
    EXPECT_EQ(seen, QStringList{"wykonanie"});
}

TEST(TVhSocket, AClientAndAServerExchangeLines)
{
    TVhServerSocket server(0, 1, "127.0.0.1");
    // One thread can connect first and accept afterwards, because the system holds the waiting
    // connection in the listen queue of length 1.
    TVhClientSocket client("localhost", server.Port());
    const std::unique_ptr<TVhClientSocket> accepted = server.Accept();
    ASSERT_NE(accepted, nullptr);
    // SendLine adds CR and LF, so 8 letters give 10 bytes. SendString adds nothing: 5 + 1 + 3 is
    // 9.
    EXPECT_EQ(client.SendLine("pierwsza"), 10);
    EXPECT_EQ(client.SendString("druga\nbez"), 9);
    EXPECT_EQ(accepted->RecvLine(), "pierwsza\r\n");
    // A line ends at LF, with or without a CR before it, and the ending stays in the result.
    EXPECT_EQ(accepted->RecvLine(), "druga\n");
    client.Close();
    EXPECT_FALSE(client.Valid());
    // The peer closed: the rest of the text without a line feed.
    EXPECT_EQ(accepted->RecvLine(), "bez");
    char byte = 0;
    // 0 from Recv means that the peer has closed and nothing is left to read.
    EXPECT_EQ(accepted->Recv(&byte, 1, 0), 0);
    // Names under "invalid" are reserved and do not resolve, so the constructor fails at the name
    // lookup.
    EXPECT_THROW(TVhClientSocket("nie.ma.takiego.hosta.invalid", 1), ESocketError);
}
