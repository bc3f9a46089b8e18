#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <memory>

class TVhClientSocket;
class TVhServerSocket;

// The monitor's connections that have not logged in yet. Each has its own few seconds for the login
// packet while the listening socket goes on accepting, so that a connection which sends nothing, or
// sends slowly, keeps no one else out.
class TLMKMLogin {
public:
    // Connections waiting for their login at most; with one more the oldest goes. Also the listening
    // socket's backlog, so that connections coming together are not held back by the system.
    static constexpr int MaksOczekujacych = 8;

    // aNazwaKlienta: the name a client must log in with (empty: nobody can); aCzasMs: each connection's time.
    TLMKMLogin(const QByteArray& aNazwaKlienta, int aCzasMs);

    // Accepts and reads logins until one is right and returns that connection, with nothing read past its
    // login. A wrong login, a connection closed early and one out of time are closed without a reply. Null
    // when accepting fails, as it does once the listening socket is shut down, or when aStop is set.
    std::unique_ptr<TVhClientSocket> Czekaj(TVhServerSocket& aServer, const std::atomic<bool>& aStop) const;

private:
    struct TOczekujacy;
    // Reads what the connection has sent towards its login packet; false when it is to be closed.
    // AZalogowany is set once the packet is complete and right.
    bool Czytaj(TOczekujacy& AOczekujacy, bool& AZalogowany) const;
    bool NazwaZgodna(const QByteArray& ANazwa) const;

    QByteArray FNazwaKlienta;
    std::chrono::milliseconds FCzas;
};
