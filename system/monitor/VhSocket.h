#pragma once

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

// A failed socket call: "Socket "<operation>" exception. WSAError - <error number>".
class ESocketError : public Exception {
public:
    ESocketError(const char* operation, int errorCode);
    int ErrorCode() const noexcept { return FErrorCode; }

private:
    int FErrorCode;
};

// A thin layer over the system's TCP sockets. Every failed call raises ESocketError.
class TVhSocket {
public:
    TVhSocket() = default;
    virtual ~TVhSocket();
    TVhSocket(const TVhSocket&) = delete;
    TVhSocket& operator=(const TVhSocket&) = delete;

    // Closes the socket when there is one.
    void Close();
    // Wakes every call waiting on the socket (they fail) without releasing it: another thread may still
    // be inside such a call, and only the thread that owns the socket closes it.
    void Shutdown();
    bool Valid() const { return FSocket >= 0; }
    // The system's socket, for waiting on several at once; -1 when there is none.
    int Handle() const { return FSocket.load(); }

    // One send or receive call; the bytes moved, 0 from Recv when the peer closed the connection.
    int Send(const void* Buf, int len, int flags);
    int Recv(void* Buf, int len, int flags);
    // Receives exactly len bytes, however the peer split them; false when the peer closed first.
    bool RecvAll(void* Buf, int len);
    // Sends every byte, however many calls that takes.
    void SendAll(const void* Buf, int len);
    int SendString(const QByteArray& aStr);
    int SendLine(const QByteArray& aStr);
    // One byte at a time until a line feed has been appended or the peer closed.
    QByteArray RecvLine();

protected:
    explicit TVhSocket(int socket) : FSocket(socket) {}
    void SetSocket(int socket) { FSocket = socket; }

private:
    std::atomic<int> FSocket{-1};
};

class TVhClientSocket : public TVhSocket {
public:
    // Wraps an accepted socket.
    explicit TVhClientSocket(int aSocket);
    // Resolves the host name, takes its first IPv4 address and connects over TCP.
    TVhClientSocket(const QByteArray& aHostName, uint16_t aPort);
};

class TVhServerSocket : public TVhSocket {
public:
    // A TCP socket bound to aAddress (dotted IPv4; "0.0.0.0" is every local address) at the port,
    // listening with the given backlog. Port 0 takes a free port (see Port).
    TVhServerSocket(uint16_t aPort, int aNumConnections, const QString& aAddress);
    // Waits for a connection; null when accepting failed (also after Shutdown), errno telling why.
    std::unique_ptr<TVhClientSocket> Accept();
    // The port the socket listens on.
    uint16_t Port() const;
};
