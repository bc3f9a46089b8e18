/*
 * Carries TCP connections between a loopback port of its own and a target port on the same
 * machine. One background thread runs Loop, which polls a wake pipe, the listening socket and the
 * connected pairs, and alone touches those pairs. The public methods reach it through atomics and
 * the pipe, so they need no lock.
 */
#include "testing/TcpRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vhtest {

namespace {

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

TcpRelay::TcpRelay(uint16_t targetPort) : FTarget(targetPort)
{
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Port 0 lets the system pick a free one, which getsockname then reads back. After a failure
    // here FPort stays 0 and no thread runs.
    if (FListen < 0 || ::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(FListen, 16) != 0 || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(FWake, O_CLOEXEC) != 0)
        return;
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Loop(); });
}

TcpRelay::~TcpRelay()
{
    // The thread must have ended before the pipe it polls is closed.
    Cut();
    for (const int fd : {FWake[0], FWake[1]})
        if (fd >= 0)
            ::close(fd);
}

void TcpRelay::Cut()
{
    // A second call, such as the destructor's after a test's own, finds no thread to join and
    // FListen at -1, and does nothing.
    if (FThread.joinable()) {
        const char stop = 1;
        (void)::write(FWake[1], &stop, 1);
        FThread.join();
    }
    // A client's new connection is refused, not left waiting in the backlog.
    if (FListen >= 0)
        ::close(FListen);
    FListen = -1;
}

void TcpRelay::Loop()
{
    // Each pair: the client's side, the server's side.
    std::vector<std::pair<int, int>> pairs;
    for (;;) {
        std::vector<pollfd> fds{{FWake[0], POLLIN, 0}, {FListen, POLLIN, 0}};
        // Held connections are left out of the poll, so their data waits in the system's buffers;
        // new clients are still accepted.
        if (!FHold)
            for (const auto& [client, server] : pairs) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
        // A hold is noticed within a moment.
        if (::poll(fds.data(), fds.size(), 50) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                ++FAccepted;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in address = Loopback(FTarget);
            if (client >= 0 && server >= 0
                && ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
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
            // Entries 0 and 1 are the pipe and the listener, so entry 5 gives (5 - 2) / 2 = 1: the
            // server's side of the second pair.
            auto& pair = pairs[(i - 2) / 2];
            const int from = fds[i].fd;
            const int to = from == pair.first ? pair.second : pair.first;
            char buffer[65536];
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            // An end of stream or an error on either side closes both. MSG_NOSIGNAL turns a write
            // to a closed peer into an error instead of a signal that would end the test program.
            if (got <= 0 || ::send(to, buffer, size_t(got), MSG_NOSIGNAL) != got) {
                ::close(pair.first);
                ::close(pair.second);
                pairs.erase(pairs.begin() + std::ptrdiff_t((i - 2) / 2));
                // After the erase the later entries of fds no longer match the indexes of pairs,
                // so a fresh poll has to come first.
                break;
            }
            if (from == pair.second)
                FFromServer += got;
        }
    }
    for (const auto& [client, server] : pairs) {
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        ::close(server);
    }
}

} // namespace vhtest
