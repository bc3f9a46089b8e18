/*
 * Finds, among several connections at once, the first that sends the right login packet. Czekaj
 * runs one poll over the listening socket and the connections still waiting. Whatever a connection
 * has sent goes to Czytaj, which gathers it piece by piece without blocking and lets NazwaZgodna
 * judge the finished name. All waiting state lives in a local vector, so the object itself stays
 * unchanged between calls.
 */
#include "system/monitor/LMKMLogin.h"

#include "system/monitor/VhSocket.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr int32_t KodLogin = 0;
// The code and the name's length.
constexpr int NaglowekLoginu = 8;
// A longer name is no login.
constexpr int32_t MaksDlugoscNazwy = 256;

using Zegar = std::chrono::steady_clock;

} // namespace

// One accepted connection with its deadline and the part of the login packet received so far.
struct TLMKMLogin::TOczekujacy {
    std::unique_ptr<TVhClientSocket> Socket;
    Zegar::time_point Termin;
    QByteArray Dane;
};

// A time of zero or less becomes 1 ms, so a deadline always lies after the moment of accepting.
TLMKMLogin::TLMKMLogin(const QByteArray& aNazwaKlienta, int aCzasMs)
    : FNazwaKlienta(aNazwaKlienta), FCzas(std::max(aCzasMs, 1))
{
}

bool TLMKMLogin::NazwaZgodna(const QByteArray& ANazwa) const
{
    // Compared in constant time, so that the answer's timing does not tell how much of a guess was right.
    return !FNazwaKlienta.isEmpty() && ANazwa.size() == FNazwaKlienta.size()
           && CRYPTO_memcmp(ANazwa.constData(), FNazwaKlienta.constData(), size_t(ANazwa.size())) == 0;
}

bool TLMKMLogin::Czytaj(TOczekujacy& AOczekujacy, bool& AZalogowany) const
{
    QByteArray& dane = AOczekujacy.Dane;
    // The name's length stands in bytes 4 to 7; until the header is whole it counts as 0.
    const int32_t dlugosc = dane.size() >= NaglowekLoginu ? qFromLittleEndian<int32_t>(dane.constData() + 4) : 0;
    // Only the login packet is read: what the client sends after it belongs to the command loop.
    const int brakuje = dane.size() < NaglowekLoginu ? NaglowekLoginu - int(dane.size())
                                                      : NaglowekLoginu + dlugosc - int(dane.size());
    char bufor[NaglowekLoginu + MaksDlugoscNazwy];
    int odebrane = 0;
    try {
        odebrane = AOczekujacy.Socket->Recv(bufor, brakuje, MSG_DONTWAIT);
    } catch (const ESocketError& e) {
        // Nothing to read yet keeps the connection waiting; other socket errors drop it.
        return e.ErrorCode() == EAGAIN || e.ErrorCode() == EWOULDBLOCK;
    }
    if (odebrane == 0)
        return false;
    dane.append(bufor, odebrane);
    if (dane.size() >= 4 && qFromLittleEndian<int32_t>(dane.constData()) != KodLogin)
        return false;
    if (dane.size() < NaglowekLoginu)
        return true;
    const int32_t nazwa = qFromLittleEndian<int32_t>(dane.constData() + 4);
    // The length is checked before the connection may wait for more, so on the next call brakuje
    // cannot exceed bufor.
    if (nazwa <= 0 || nazwa > MaksDlugoscNazwy)
        return false;
    if (dane.size() < NaglowekLoginu + nazwa)
        return true;
    AZalogowany = NazwaZgodna(dane.mid(NaglowekLoginu));
    return AZalogowany;
}

std::unique_ptr<TVhClientSocket> TLMKMLogin::Czekaj(TVhServerSocket& aServer, const std::atomic<bool>& aStop) const
{
    std::vector<TOczekujacy> oczekujacy;
    // Setting aStop does not wake a poll that has no time limit; the listening socket must be shut
    // down too.
    while (!aStop) {
        const Zegar::time_point teraz = Zegar::now();
        std::erase_if(oczekujacy, [&](const TOczekujacy& o) { return o.Termin <= teraz; });
        int czekaj = -1;
        std::vector<pollfd> gniazda{{aServer.Handle(), POLLIN, 0}};
        for (const TOczekujacy& o : oczekujacy) {
            gniazda.push_back({o.Socket->Handle(), POLLIN, 0});
            // Rounded up: 0.4 ms left gives a wait of 1 ms, where rounding down would give 0 and
            // spin until the deadline.
            const auto zostalo = int(std::chrono::ceil<std::chrono::milliseconds>(o.Termin - teraz).count());
            czekaj = czekaj < 0 ? zostalo : std::min(czekaj, zostalo);
        }
        if (::poll(gniazda.data(), gniazda.size(), czekaj) < 0) {
            if (errno == EINTR)
                continue;
            return nullptr;
        }
        // The connections first, while the indexes still match those of the poll.
        for (size_t i = oczekujacy.size(); i-- > 0;) {
            if (gniazda[i + 1].revents == 0)
                continue;
            bool zalogowany = false;
            if (Czytaj(oczekujacy[i], zalogowany) && !zalogowany)
                continue;
            if (zalogowany)
                return std::move(oczekujacy[i].Socket);
            oczekujacy.erase(oczekujacy.begin() + std::ptrdiff_t(i));
        }
        const short serwer = gniazda[0].revents;
        if (serwer & POLLIN) {
            std::unique_ptr<TVhClientSocket> klient = aServer.Accept();
            if (!klient) {
                // A connection given up before it was taken ends only itself.
                if (errno == ECONNABORTED || errno == EPROTO)
                    continue;
                return nullptr;
            }
            // New entries go to the end with the same allowance, so the first one is the oldest.
            if (oczekujacy.size() >= size_t(MaksOczekujacych))
                oczekujacy.erase(oczekujacy.begin());
            oczekujacy.push_back({std::move(klient), Zegar::now() + FCzas, QByteArray()});
        } else if (serwer & (POLLERR | POLLHUP | POLLNVAL)) {
            return nullptr;
        }
    }
    return nullptr;
}
