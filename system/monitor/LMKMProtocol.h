#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class TSQLMonitor;
class TVhClientSocket;
class TVhServerSocket;

// Where and for whom the live SQL monitor listens. Off unless the installation switches it on.
struct TLMKMUstawienia {
    bool Wlaczony = false;
    uint16_t Port = 22344;
    // Loopback unless the installation names another local address ("0.0.0.0": every one).
    QString Adres = QStringLiteral("127.0.0.1");
    // The name the monitoring client logs in with; the installation's own secret. Empty: nobody can log in.
    QByteArray NazwaKlienta;
    // How long a text message waits for the client's acknowledgement.
    int CzasPotwierdzeniaMs = 10000;
    // How long a new connection has for its login; meanwhile others can connect.
    int CzasLogowaniaMs = 5000;

    // From section [MAIN] of the program's settings file: SQL_MONITOR (1 switches it on), SQL_MONITOR_PORT,
    // SQL_MONITOR_ADRES, SQL_MONITOR_KLIENT. Without a client name the monitor stays off.
    static TLMKMUstawienia ZPlikuUstawien();
};

// The program's side of the monitoring connection: a server thread that serves one client at a time,
// logs it in, and switches the statement monitor on its commands; the sends of text messages.
class TLMKMProtocol {
public:
    // aMonitor (not owned) is the statement monitor the client switches.
    TLMKMProtocol(const TLMKMUstawienia& aUstawienia, TSQLMonitor* aMonitor);
    ~TLMKMProtocol();
    TLMKMProtocol(const TLMKMProtocol&) = delete;
    TLMKMProtocol& operator=(const TLMKMProtocol&) = delete;

    // Starts the server thread.
    void Start();
    // Ends the server thread: its waiting calls fail, it releases its sockets and is joined.
    void Stop();

    // Switches every trace flag off and deactivates the statement monitor.
    void OffMonitor();

    // Each false without a client (SendMSG and SaveMessageToFile also for an empty text). A failed send
    // is dropped: the server thread notices the broken connection.
    bool SendMSG(const QString& aMsg);
    bool ClearClientScreen();
    bool SkipLine();
    bool SaveMessageToFile(const QString& aFileName);
    // Waits until the client acknowledged the last text message, the connection ended, the protocol
    // stops or the acknowledgement time is up; true when acknowledged.
    bool CzekajNaPotwierdzenie();

    // The open company's identifier for the greeting; set from the program's thread, where the
    // configuration lives.
    void UstawNazweBazy(const QString& ANazwa);

    // The port the listening socket took (the configured one unless that was 0); 0 before it listened.
    uint16_t Port() const { return FPort.load(); }
    bool ServerOK() const { return FServerOK.load(); }
    // The server thread has run to its end (stopped, or unable to listen): nobody can connect any more.
    bool ServerEnded() const { return FServerEnded.load(); }
    bool LoginOK() const { return FLoginOK.load(); }

private:
    void ServerThread();
    void ObslugaPakietow();
    void SendLoginOK();
    void OnMonitorCmd();
    void OffMonitorCmd();
    // Reads one number; false when the client closed the connection.
    bool ReadInt(int32_t& value);
    bool SendCode(int32_t code, const QByteArray& text, bool textMessage);
    void FreeClient();
    void FreeServer();

    TLMKMUstawienia FUstawienia;
    TSQLMonitor* FMonitor;
    // Guards the two socket pointers and serialises every send.
    std::mutex FSocketLock;
    std::unique_ptr<TVhServerSocket> FServerSocket;
    std::unique_ptr<TVhClientSocket> FClientSocket;
    std::atomic<uint16_t> FPort{0};
    std::atomic<bool> FLoginOK{false};
    std::thread FServerThread;
    std::atomic<bool> FServerOK{false};
    std::atomic<bool> FServerEnded{false};
    std::atomic<bool> FStop{false};
    std::mutex FNazwaLock;
    QString FNazwaBazy;
    std::mutex FRecvLock;
    std::condition_variable FRecvChanged;
    bool FRecvOK = true;
};
