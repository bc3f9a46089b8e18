#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace vhtest {

// A TCP relay on a loopback port of its own in front of a server's port: it forwards both ways until told to hold,
// then keeps every connection open and forwards nothing more, as a network that stops carrying would; or until
// cut, then closes every connection at once and takes no new one, as a broken network would.
class TcpRelay {
public:
    explicit TcpRelay(uint16_t targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    uint16_t Port() const { return FPort; }
    // How many bytes went from the server to the clients.
    int64_t FromServer() const { return FFromServer; }
    void Hold() { FHold = true; }
    // Returns when every connection is closed.
    void Cut();
    // How many connections the clients opened.
    int Accepted() const { return FAccepted; }

private:
    void Loop();

    uint16_t FTarget;
    uint16_t FPort = 0;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    std::atomic<bool> FHold{false};
    std::atomic<int64_t> FFromServer{0};
    std::atomic<int> FAccepted{0};
    std::thread FThread;
};

} // namespace vhtest
