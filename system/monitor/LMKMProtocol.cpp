/*
 * Runs the listening side of the monitor and sends packets to its client. The server thread
 * repeats one round: listen, wait for a login, serve that client's commands, switch the monitor
 * off and free the sockets. Other threads send through SendCode and may then wait in
 * CzekajNaPotwierdzenie for the acknowledgement that the server thread reads. FSocketLock is taken
 * before FRecvLock where both are needed; the opposite order elsewhere could deadlock.
 */
#include "system/monitor/LMKMProtocol.h"

#include "foundation/mail/VersionInfo.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/CodePage.h"
#include "system/monitor/LMKMLogin.h"
#include "system/monitor/SqlMonitor.h"
#include "system/monitor/VhSocket.h"

#include <QDebug>
#include <QtEndian>

namespace {

// Codes from the client.
constexpr int32_t KodMonitorOn = 4;
constexpr int32_t KodMonitorOff = 5;
constexpr int32_t KodPotwierdzenie = 9;
// Codes to the client.
constexpr int32_t KodLoginOK = 2;
constexpr int32_t KodTekst = 6;
constexpr int32_t KodCzyscEkran = 7;
constexpr int32_t KodPustaLinia = 8;
constexpr int32_t KodZapiszDoPliku = 10;

// The trace-flag bits of command 4 in the order of the flags.
constexpr uint32_t BityFlag[] = {1, 2, 4, 32, 64, 256, 512};

QByteArray Int32Le(int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

// A port that is no number or lies outside 1 to 65535, such as 0 or 70000, leaves the default, and
// so does an empty address. The client name is not trimmed, so spaces in the setting count.
TLMKMUstawienia TLMKMUstawienia::ZPlikuUstawien()
{
    TLMKMUstawienia settings;
    settings.NazwaKlienta = biblStr::ReadSetString(QStringLiteral("SQL_MONITOR_KLIENT")).toUtf8();
    settings.Wlaczony = biblStr::ReadSetString(QStringLiteral("SQL_MONITOR")).trimmed() == QStringLiteral("1")
                        && !settings.NazwaKlienta.isEmpty();
    bool ok = false;
    const uint port = biblStr::ReadSetString(QStringLiteral("SQL_MONITOR_PORT")).trimmed().toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        settings.Port = uint16_t(port);
    const QString address = biblStr::ReadSetString(QStringLiteral("SQL_MONITOR_ADRES")).trimmed();
    if (!address.isEmpty())
        settings.Adres = address;
    return settings;
}

TLMKMProtocol::TLMKMProtocol(const TLMKMUstawienia& aUstawienia, TSQLMonitor* aMonitor)
    : FUstawienia(aUstawienia), FMonitor(aMonitor), FPort(aUstawienia.Port)
{
}

TLMKMProtocol::~TLMKMProtocol() { Stop(); }

void TLMKMProtocol::Start()
{
    // A server thread that ended by itself is still joinable, so starting again needs Stop first.
    if (FServerThread.joinable())
        return;
    FStop = false;
    FServerEnded = false;
    FServerThread = std::thread([this] {
        ServerThread();
        FServerEnded = true;
    });
}

void TLMKMProtocol::Stop()
{
    {
        // ServerThread checks FStop under this same lock before it makes a listening socket.
        // Either it sees the flag and makes none, or the socket is already here to be shut down.
        const std::lock_guard lock(FSocketLock);
        FStop = true;
        if (FServerSocket)
            FServerSocket->Shutdown();
        if (FClientSocket)
            FClientSocket->Shutdown();
    }
    {
        // Taking the lock keeps the notification from falling between a waiter's check of FStop
        // and its going to sleep, where it would be lost.
        const std::lock_guard lock(FRecvLock);
        FRecvChanged.notify_all();
    }
    if (FServerThread.joinable())
        FServerThread.join();
}

void TLMKMProtocol::FreeClient()
{
    {
        const std::lock_guard lock(FSocketLock);
        FClientSocket.reset();
    }
    // Cleared before the notification, since the woken waiter checks this flag to learn that the
    // connection ended.
    FLoginOK = false;
    const std::lock_guard lock(FRecvLock);
    FRecvChanged.notify_all();
}

void TLMKMProtocol::FreeServer()
{
    const std::lock_guard lock(FSocketLock);
    FServerSocket.reset();
}

void TLMKMProtocol::ServerThread()
{
    const TLMKMLogin logowanie(FUstawienia.NazwaKlienta, FUstawienia.CzasLogowaniaMs);
    while (!FStop) {
        TVhServerSocket* server = nullptr;
        try {
            const std::lock_guard lock(FSocketLock);
            if (FStop)
                break;
            FServerSocket =
                std::make_unique<TVhServerSocket>(FPort.load(), TLMKMLogin::MaksOczekujacych, FUstawienia.Adres);
            // With port 0 configured the system picks one; keeping it here makes later rounds
            // listen on the same port.
            FPort = FServerSocket->Port();
            // Used below without the lock, so that Stop can take it while Czekaj blocks. The
            // pointer stays valid because only this thread frees the socket.
            server = FServerSocket.get();
        } catch (const ESocketError& e) {
            // The port is taken or the address is not this machine's: the monitor stays off for good.
            qWarning().noquote() << "The live SQL monitor cannot listen:" << e.Message();
            return;
        }
        FServerOK = true;
        try {
            std::unique_ptr<TVhClientSocket> client = logowanie.Czekaj(*server, FStop);
            // While one client is served no other can connect.
            FreeServer();
            if (!client)
                return;
            {
                const std::lock_guard lock(FSocketLock);
                FClientSocket = std::move(client);
            }
            // Set before the greeting, which SendCode would otherwise refuse to send.
            FLoginOK = true;
            ObslugaPakietow();
        } catch (const Exception& e) {
            qWarning().noquote() << "The live SQL monitor dropped its client:" << e.Message();
        }
        // Reached after a normal end and after an exception alike, so the next round starts with
        // the monitor off and no old sockets. FreeServer does nothing here unless the waiting
        // itself threw.
        OffMonitor();
        FreeServer();
        FreeClient();
    }
}

// Reads without FSocketLock: only the server thread replaces the client socket, and holding the
// lock through a blocking read would stop every send.
bool TLMKMProtocol::ReadInt(int32_t& value)
{
    char bytes[4];
    if (!FClientSocket->RecvAll(bytes, 4))
        return false;
    value = qFromLittleEndian<int32_t>(bytes);
    return true;
}

// Does not wait for acknowledgements of its texts: it runs on the thread that reads them, so a
// wait here could only time out.
void TLMKMProtocol::SendLoginOK()
{
    SendCode(KodLoginOK, QByteArray(), false);
    SendMSG(QStringLiteral("LOGIN OK"));
    SendMSG(QStringLiteral("Lumerak ver. ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
    QString nazwa;
    {
        const std::lock_guard lock(FNazwaLock);
        nazwa = FNazwaBazy;
    }
    SendMSG(QStringLiteral("DataBase - ") + nazwa);
}

void TLMKMProtocol::UstawNazweBazy(const QString& ANazwa)
{
    const std::lock_guard lock(FNazwaLock);
    FNazwaBazy = ANazwa;
}

// Each known command is a code and one number, 8 bytes together. An unknown code ends the
// connection.
void TLMKMProtocol::ObslugaPakietow()
{
    SendLoginOK();
    int32_t code = 0;
    while (ReadInt(code)) {
        if (code == KodMonitorOn)
            OnMonitorCmd();
        else if (code == KodMonitorOff)
            OffMonitorCmd();
        else if (code == KodPotwierdzenie) {
            // The number has no use but must be read, or it would be taken for the next command's
            // code.
            int32_t ignored = 0;
            if (!ReadInt(ignored))
                return;
            const std::lock_guard lock(FRecvLock);
            FRecvOK = true;
            FRecvChanged.notify_all();
        } else
            return;
    }
}

void TLMKMProtocol::OnMonitorCmd()
{
    int32_t bits = 0;
    if (!ReadInt(bits))
        return;
    SendMSG(QStringLiteral("MONITOR ON"));
    if (!FMonitor)
        return;
    uint32_t flags = 0;
    // A flag's value is both its index in BityFlag and its bit in the result. Client bits 36 (4
    // and 32) stand at indexes 2 and 3 and give 4 + 8 = 12.
    for (uint8_t flag = tfQPrepare; flag <= tfMisc; ++flag)
        if (uint32_t(bits) & BityFlag[flag])
            flags |= 1U << flag;
    // The flags go in before activation, so the monitor does not start with those of an earlier
    // command.
    FMonitor->SetTraceFlags(flags);
    FMonitor->SetActive(true);
}

// Unlike OffMonitor, leaves the trace flags as they are.
void TLMKMProtocol::OffMonitorCmd()
{
    int32_t ignored = 0;
    if (!ReadInt(ignored))
        return;
    SendMSG(QStringLiteral("MONITOR OFF"));
    if (FMonitor)
        FMonitor->SetActive(false);
}

void TLMKMProtocol::OffMonitor()
{
    if (!FMonitor)
        return;
    FMonitor->SetTraceFlags(0);
    FMonitor->SetActive(false);
}

// Sends the code, the text's length in bytes and the text: "LOGIN OK" makes 4 + 4 + 8 = 16 bytes.
// The lock is held through the send so that packets from two threads cannot mix. True means that a
// client was there, not that the packet arrived.
bool TLMKMProtocol::SendCode(int32_t code, const QByteArray& text, bool textMessage)
{
    const std::lock_guard lock(FSocketLock);
    // Statements go only to a client that has logged in.
    if (!FClientSocket || !FLoginOK)
        return false;
    // Cleared before sending, because a quick acknowledgement could otherwise be wiped out after
    // it came.
    if (textMessage) {
        const std::lock_guard recv(FRecvLock);
        FRecvOK = false;
    }
    try {
        FClientSocket->SendString(Int32Le(code) + Int32Le(int32_t(text.size())) + text);
    } catch (const ESocketError& e) {
        qWarning().noquote() << "The live SQL monitor could not send:" << e.Message();
    }
    return true;
}

bool TLMKMProtocol::SendMSG(const QString& aMsg)
{
    if (aMsg.isEmpty())
        return false;
    return SendCode(KodTekst, CodePage::Encode(aMsg, CodePage::Ansi), true);
}

bool TLMKMProtocol::ClearClientScreen() { return SendCode(KodCzyscEkran, QByteArray(), false); }

bool TLMKMProtocol::SkipLine() { return SendCode(KodPustaLinia, QByteArray(), false); }

bool TLMKMProtocol::SaveMessageToFile(const QString& aFileName)
{
    if (aFileName.isEmpty())
        return false;
    return SendCode(KodZapiszDoPliku, CodePage::Encode(aFileName, CodePage::Ansi), false);
}

// Returns at once if the last text is already acknowledged. The final check of FRecvOK tells an
// acknowledgement from a stop, a lost client or a timeout.
bool TLMKMProtocol::CzekajNaPotwierdzenie()
{
    std::unique_lock lock(FRecvLock);
    return FRecvChanged.wait_for(lock, std::chrono::milliseconds(FUstawienia.CzasPotwierdzeniaMs), [this] {
        return FRecvOK || FStop || !FLoginOK;
    }) && FRecvOK;
}
