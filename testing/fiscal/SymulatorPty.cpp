/*
 * Opens the pseudo-terminal pair and runs the thread that polls the master, stores each byte and
 * passes it to the derived class, which answers through Wyslij on that same thread. The thread is
 * joined before the descriptors are closed, so it cannot use a closed one.
 */
#include "testing/fiscal/SymulatorPty.h"

#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace vhtest {

TSymulatorPty::TSymulatorPty()
{
    char name[128] = {};
    // The slave stays open here until the destructor, so the master sees no hang-up when the
    // driver closes its port.
    if (::openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The line is raw from the start: no echo of what the simulator sends before the port is opened.
    termios line{};
    ::tcgetattr(FSlave, &line);
    ::cfmakeraw(&line);
    ::tcsetattr(FSlave, TCSANOW, &line);
    FSlavePath = QString::fromLocal8Bit(name);
    FWatek = std::thread([this] { Petla(); });
}

TSymulatorPty::~TSymulatorPty()
{
    Zatrzymaj();
    if (FSlave >= 0)
        ::close(FSlave);
    if (FMaster >= 0)
        ::close(FMaster);
}

void TSymulatorPty::Zatrzymaj()
{
    FKoniec = true;
    if (FWatek.joinable())
        FWatek.join();
}

QByteArray TSymulatorPty::Odebrane() const
{
    std::lock_guard lock(FMutex);
    return FOdebrane;
}

void TSymulatorPty::Wyslij(const QByteArray& bajty)
{
    qsizetype done = 0;
    while (done < bajty.size()) {
        const ssize_t n = ::write(FMaster, bajty.constData() + done, static_cast<size_t>(bajty.size() - done));
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
        if (n > 0)
            done += n;
    }
}

bool TSymulatorPty::WyslijBajt(uint8_t bajt, int czekanieMs)
{
    pollfd fd{FMaster, POLLOUT, 0};
    if (FKoniec || ::poll(&fd, 1, czekanieMs) <= 0 || !(fd.revents & POLLOUT))
        return false;
    return ::write(FMaster, &bajt, 1) == 1;
}

void TSymulatorPty::Petla()
{
    while (!FKoniec) {
        pollfd fd{FMaster, POLLIN, 0};
        // The 20 ms limit lets a quiet line notice FKoniec, so Zatrzymaj does not wait for a byte.
        if (::poll(&fd, 1, 20) <= 0 || !(fd.revents & POLLIN))
            continue;
        char bufor[256];
        const ssize_t n = ::read(FMaster, bufor, sizeof bufor);
        for (ssize_t i = 0; i < n; ++i) {
            {
                // The lock must be released before Odebrano, where derived classes take the same
                // non-recursive mutex.
                std::lock_guard lock(FMutex);
                FOdebrane.append(bufor[i]);
            }
            Odebrano(static_cast<uint8_t>(bufor[i]));
        }
    }
}

} // namespace vhtest
