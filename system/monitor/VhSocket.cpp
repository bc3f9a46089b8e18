/*
 * Wraps blocking IPv4 TCP sockets: the constructors create and connect or bind the descriptor, and
 * the transfer methods loop over the system calls. The descriptor sits in one atomic field, so one
 * thread can shut it down while another waits on it. The line and whole-buffer methods are built
 * on Send and Recv, so errors raised there pass through them.
 */
#include "system/monitor/VhSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ESocketError::ESocketError(const char* operation, int errorCode)
    : Exception(QStringLiteral("Socket \"%1\" exception. WSAError - %2").arg(QLatin1String(operation)).arg(errorCode)),
      FErrorCode(errorCode)
{
}

TVhSocket::~TVhSocket() { Close(); }

void TVhSocket::Close()
{
    // The exchange leaves -1 behind, so the destructor after an explicit Close finds nothing left
    // to close.
    const int socket = FSocket.exchange(-1);
    if (socket >= 0)
        ::close(socket);
}

void TVhSocket::Shutdown()
{
    const int socket = FSocket.load();
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

int TVhSocket::Send(const void* Buf, int len, int flags)
{
    // A peer that has gone must not end the process with SIGPIPE.
    const ssize_t sent = ::send(FSocket.load(), Buf, size_t(len), flags | MSG_NOSIGNAL);
    if (sent < 0)
        throw ESocketError("send", errno);
    return int(sent);
}

int TVhSocket::Recv(void* Buf, int len, int flags)
{
    ssize_t received;
    // A signal can interrupt the wait before a byte arrives; EINTR repeats the call instead of
    // raising.
    do
        received = ::recv(FSocket.load(), Buf, size_t(len), flags);
    while (received < 0 && errno == EINTR);
    if (received < 0)
        throw ESocketError("recv", errno);
    return int(received);
}

bool TVhSocket::RecvAll(void* Buf, int len)
{
    auto* bytes = static_cast<char*>(Buf);
    // A 10-byte request answered with 4 and then 6 bytes takes two rounds: done goes from 0 to 4
    // to 10.
    for (int done = 0; done < len;) {
        const int received = Recv(bytes + done, len - done, 0);
        if (received == 0)
            return false;
        done += received;
    }
    return true;
}

void TVhSocket::SendAll(const void* Buf, int len)
{
    const auto* bytes = static_cast<const char*>(Buf);
    for (int done = 0; done < len;)
        done += Send(bytes + done, len - done, 0);
}

int TVhSocket::SendString(const QByteArray& aStr)
{
    SendAll(aStr.constData(), int(aStr.size()));
    return int(aStr.size());
}

int TVhSocket::SendLine(const QByteArray& aStr) { return SendString(aStr + "\r\n"); }

// The line feed stays in the result; a peer that closes early leaves a partial or empty line
// without one.
QByteArray TVhSocket::RecvLine()
{
    QByteArray line;
    char byte = 0;
    while (Recv(&byte, 1, 0) == 1) {
        line.append(byte);
        if (byte == '\n')
            break;
    }
    return line;
}

TVhClientSocket::TVhClientSocket(int aSocket) : TVhSocket(aSocket) {}

TVhClientSocket::TVhClientSocket(const QByteArray& aHostName, uint16_t aPort)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(aHostName.constData(), nullptr, &hints, &found);
    // getaddrinfo reports through its return value, not errno, so that value becomes the error
    // code.
    if (resolved != 0 || !found)
        throw ESocketError("hostname", resolved);
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    address.sin_port = htons(aPort);
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        throw ESocketError("create", errno);
    // Stored before connecting, so that the base destructor closes the descriptor when connect
    // fails and the constructor throws.
    SetSocket(socket);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw ESocketError("connect", errno);
}

TVhServerSocket::TVhServerSocket(uint16_t aPort, int aNumConnections, const QString& aAddress)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(aPort);
    if (::inet_pton(AF_INET, aAddress.toLatin1().constData(), &address.sin_addr) != 1)
        throw ESocketError("bind", EINVAL);
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        throw ESocketError("create", errno);
    SetSocket(socket);
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw ESocketError("bind", errno);
    if (::listen(socket, aNumConnections) != 0)
        throw ESocketError("listen", errno);
}

std::unique_ptr<TVhClientSocket> TVhServerSocket::Accept()
{
    int client;
    do
        client = ::accept4(Handle(), nullptr, nullptr, SOCK_CLOEXEC);
    while (client < 0 && errno == EINTR);
    if (client < 0)
        return nullptr;
    return std::make_unique<TVhClientSocket>(client);
}

uint16_t TVhServerSocket::Port() const
{
    // With port 0 the system picks the number at bind time, so it is read back from the socket.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(Handle(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw ESocketError("bind", errno);
    return ntohs(address.sin_port);
}
