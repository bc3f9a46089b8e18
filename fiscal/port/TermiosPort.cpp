/*
 * Drives a serial line through termios while keeping speed, framing and time-outs in the DCB and
 * COMMTIMEOUTS form. Open yields a non-blocking descriptor, and Read and Write do their timed
 * waiting in Czekaj, which polls the line together with an eventfd for that direction. Abort ends
 * such a wait by raising the direction's generation number and signalling the eventfd. FFd at −1
 * means closed, and the operations then fail without touching the line. FStan remembers the last
 * accepted state, and a mutex guards the time-outs.
 */
#include "fiscal/port/TermiosPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct TPredkosc {
    uint32_t baud;
    speed_t stala;
};

// A speed missing from this table is not an error: SetState then leaves the line's speed as it
// was, and Open reports the default one.
constexpr TPredkosc Predkosci[] = {
    {110, B110},     {300, B300},     {600, B600},     {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200}, {230400, B230400},
};

// Takes a two-bit field out of the flag word: 0x2000 shifted by 12 gives 2, the RTS handshake.
uint32_t DwaBity(uint32_t flags, int shift)
{
    return (flags >> shift) & 0x3;
}

int64_t Teraz(const QElapsedTimer& zegar)
{
    return zegar.elapsed();
}

} // namespace

TTermiosPort::TTermiosPort()
{
    // Non-blocking, so that emptying a counter that is already zero cannot hang Czekaj. A failed
    // creation leaves −1, which poll ignores.
    for (int& fd : FPrzerwij)
        fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TTermiosPort::~TTermiosPort()
{
    Close();
    for (const int fd : FPrzerwij)
        if (fd >= 0)
            ::close(fd);
}

bool TTermiosPort::Open(const QString& devicePath)
{
    // A second Open is refused, since it would overwrite the descriptor in use and leak it.
    if (FFd >= 0)
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier and leaves all waiting to Czekaj;
    // O_NOCTTY keeps the line from becoming the process's controlling terminal.
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    termios line{};
    if (::tcgetattr(fd, &line) == 0) {
        ::cfmakeraw(&line);
        // CLOCAL makes the line ignore the carrier signal, and CREAD switches the receiver on.
        line.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(fd, TCSANOW, &line);
    }
    FFd = fd;
    // The canonical path follows symbolic links, so a link to a pseudo-terminal is recognised as
    // well.
    FPseudoTerminal = QFileInfo(devicePath).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"));
    FStan = DCB();
    // If the settings could not be read, line is still all zeros, its speed matches no table entry
    // and the default stays.
    const speed_t predkosc = ::cfgetospeed(&line);
    for (const TPredkosc& p : Predkosci)
        if (p.stala == predkosc)
            FStan.BaudRate = p.baud;
    return true;
}

void TTermiosPort::Close()
{
    if (FFd < 0)
        return;
    ::ioctl(FFd, TIOCNXCL);
    ::close(FFd);
    FFd = -1;
}

bool TTermiosPort::GetState(DCB& state) const
{
    // The settings read here only prove that the line still responds; the answer comes from FStan,
    // which also holds what termios cannot express.
    termios line{};
    if (FFd < 0 || ::tcgetattr(FFd, &line) != 0)
        return false;
    state = FStan;
    return true;
}

bool TTermiosPort::SetState(const DCB& state)
{
    // Starting from the current settings preserves every flag not handled below.
    termios line{};
    if (FFd < 0 || ::tcgetattr(FFd, &line) != 0)
        return false;
    for (const TPredkosc& p : Predkosci)
        if (p.baud == state.BaudRate)
            ::cfsetspeed(&line, p.stala);
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // Any size other than 5, 6 or 7 is taken as 8 bits.
    line.c_cflag |= state.ByteSize == 5 ? CS5 : state.ByteSize == 6 ? CS6 : state.ByteSize == 7 ? CS7 : CS8;
    if (state.Parity != 0)
        line.c_cflag |= PARENB;
    // PARODD and CMSPAR together select the code: 1 odd sets PARODD, 2 even neither, 3 mark both,
    // 4 space only CMSPAR.
    if (state.Parity == 1 || state.Parity == 3)
        line.c_cflag |= PARODD;
    if (state.Parity >= 3)
        line.c_cflag |= CMSPAR;
    // Termios has one flag here, so the codes for one and a half and for two stop bits are set
    // alike.
    if (state.StopBits != 0)
        line.c_cflag |= CSTOPB;
    // CRTSCTS covers both directions, so asking for either CTS flow control or the RTS handshake
    // switches on both.
    if ((state.Flags & DCB::fOutxCtsFlow) || DwaBity(state.Flags, 12) == 2)
        line.c_cflag |= CRTSCTS;
    line.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK);
    if (state.Flags & DCB::fOutX)
        line.c_iflag |= IXON;
    if (state.Flags & DCB::fInX)
        line.c_iflag |= IXOFF;
    if (state.Flags & DCB::fParity)
        line.c_iflag |= INPCK;
    line.c_cc[VSTART] = static_cast<cc_t>(state.XonChar);
    line.c_cc[VSTOP] = static_cast<cc_t>(state.XoffChar);
    // A pseudo-terminal has no line: it takes the handshake and the characters, not the frame's shape.
    if (FPseudoTerminal) {
        line.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        line.c_cflag |= CS8;
    }
    if (::tcsetattr(FFd, TCSANOW, &line) != 0)
        return false;
    // A pseudo-terminal has no modem lines; the request is kept all the same.
    int dtr = TIOCM_DTR;
    // 1 raises DTR and 0 lowers it; with other values the line is left as it is.
    const uint32_t dtrControl = DwaBity(state.Flags, 4);
    if (dtrControl == 1)
        ::ioctl(FFd, TIOCMBIS, &dtr);
    else if (dtrControl == 0)
        ::ioctl(FFd, TIOCMBIC, &dtr);
    // Stored only after the line took the settings, so a failed call leaves the earlier state to
    // be reported.
    FStan = state;
    return true;
}

bool TTermiosPort::GetTimeouts(COMMTIMEOUTS& timeouts) const
{
    if (FFd < 0)
        return false;
    // Read and Write take a copy through this method, so a change made during a transfer counts
    // from the next call on.
    std::lock_guard lock(FMutexCzasow);
    timeouts = FCzasy;
    return true;
}

bool TTermiosPort::SetTimeouts(const COMMTIMEOUTS& timeouts)
{
    if (FFd < 0)
        return false;
    std::lock_guard lock(FMutexCzasow);
    FCzasy = timeouts;
    return true;
}

void TTermiosPort::AbortAll()
{
    // Set before the two aborts, so a waiter they wake already finds it. While it is set, every
    // wait ends with false.
    FKoniec = true;
    Abort(kOdczyt);
    Abort(kZapis);
}

void TTermiosPort::Abort(TKierunek kierunek)
{
    // The generation changes before the signal is sent: a woken waiter must find the new number,
    // or it would go back to waiting. A transfer that starts later takes the new number and is not
    // affected.
    ++FPokolenie[kierunek];
    const uint64_t jeden = 1;
    if (FPrzerwij[kierunek] >= 0)
        static_cast<void>(::write(FPrzerwij[kierunek], &jeden, sizeof jeden));
}

bool TTermiosPort::Clear(TKierunek kierunek)
{
    return FFd >= 0 && ::tcflush(FFd, kierunek == kOdczyt ? TCIFLUSH : TCOFLUSH) == 0;
}

bool TTermiosPort::FlushOutput()
{
    // Blocks until the output has gone out; neither the write time-out nor Abort is consulted
    // here.
    return FFd >= 0 && ::tcdrain(FFd) == 0;
}

// Waits until the line is ready in the given direction. False means an abort, the limit reached or
// an error; a negative limit waits without end.
bool TTermiosPort::Czekaj(TKierunek kierunek, int64_t limitMs, uint64_t pokolenie)
{
    QElapsedTimer zegar;
    zegar.start();
    for (;;) {
        if (FKoniec || FPokolenie[kierunek] != pokolenie)
            return false;
        int limit = -1;
        if (limitMs >= 0) {
            // Worked out anew on each round, so interruptions and stale signals do not lengthen
            // the total wait.
            const int64_t zostalo = limitMs - Teraz(zegar);
            if (zostalo <= 0)
                return false;
            limit = static_cast<int>(zostalo);
        }
        pollfd fds[2] = {{FFd, static_cast<short>(kierunek == kOdczyt ? POLLIN : POLLOUT), 0},
                         {FPrzerwij[kierunek], POLLIN, 0}};
        const int n = ::poll(fds, 2, limit);
        if (n < 0 && errno != EINTR)
            return false;
        if (n <= 0)
            continue;
        // Reading resets the counter. The loop then compares generations: a signal meant for this
        // transfer ends it, one left over from an earlier abort is merely used up.
        if (fds[1].revents & POLLIN) {
            uint64_t licznik = 0;
            static_cast<void>(::read(FPrzerwij[kierunek], &licznik, sizeof licznik));
            continue;
        }
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return false;
        // A hang-up counts as ready, so the caller's read or write meets the condition itself and
        // ends its loop.
        if (fds[0].revents & (POLLIN | POLLOUT | POLLHUP))
            return true;
    }
}

uint32_t TTermiosPort::Write(const uint8_t* bytes, uint32_t size)
{
    COMMTIMEOUTS czasy;
    if (!GetTimeouts(czasy))
        return 0;
    // Taken once for the whole transfer, so an abort between two partial writes also stops it.
    const uint64_t pokolenie = FPokolenie[kZapis];
    // With a multiplier of 1 and a constant of 500, 20 bytes get 520 ms. A total of zero means no
    // limit, passed to Czekaj as −1.
    const int64_t limit = int64_t(czasy.WriteTotalTimeoutMultiplier) * size + czasy.WriteTotalTimeoutConstant;
    QElapsedTimer zegar;
    zegar.start();
    uint32_t wyslane = 0;
    while (wyslane < size) {
        const int64_t czas = limit == 0 ? -1 : limit - Teraz(zegar);
        if (limit != 0 && czas <= 0)
            break;
        if (!Czekaj(kZapis, czas, pokolenie))
            break;
        const ssize_t n = ::write(FFd, bytes + wyslane, size - wyslane);
        // EAGAIN and EINTR only send the loop back to waiting; other errors end it, and the bytes
        // already written are still counted in the result.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        if (n > 0)
            wyslane += static_cast<uint32_t>(n);
    }
    return wyslane;
}

uint32_t TTermiosPort::Read(uint8_t* bytes, uint32_t size)
{
    COMMTIMEOUTS czasy;
    if (!GetTimeouts(czasy))
        return 0;
    const uint64_t pokolenie = FPokolenie[kOdczyt];
    const int64_t limit = int64_t(czasy.ReadTotalTimeoutMultiplier) * size + czasy.ReadTotalTimeoutConstant;
    // An interval of 0 or of the maximum value sets no limit on the gap between bytes.
    const bool przerwy = czasy.ReadIntervalTimeout != 0 && czasy.ReadIntervalTimeout != UINT32_MAX;
    // The interval at its maximum without totals answers at once with what has come.
    if (czasy.ReadIntervalTimeout == UINT32_MAX && limit == 0) {
        const ssize_t n = ::read(FFd, bytes, size);
        return n > 0 ? static_cast<uint32_t>(n) : 0;
    }
    QElapsedTimer zegar;
    zegar.start();
    uint32_t odebrane = 0;
    int64_t ostatni = 0;
    while (odebrane < size) {
        int64_t czas = -1;
        if (limit != 0) {
            czas = limit - Teraz(zegar);
            if (czas <= 0)
                break;
        }
        // The gap counts only once something has arrived. With an interval of 50 ms and the last
        // bytes 30 ms ago 20 ms remain, but if the total has only 15 ms left, the wait is 15.
        if (odebrane > 0 && przerwy) {
            const int64_t przerwa = int64_t(czasy.ReadIntervalTimeout) - (Teraz(zegar) - ostatni);
            if (przerwa <= 0)
                break;
            czas = czas < 0 ? przerwa : std::min(czas, przerwa);
        }
        if (!Czekaj(kOdczyt, czas, pokolenie))
            break;
        const ssize_t n = ::read(FFd, bytes + odebrane, size - odebrane);
        // Zero bytes after a successful wait means the end of the input, for example after a
        // hang-up; trying again would only spin.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            break;
        if (n > 0) {
            odebrane += static_cast<uint32_t>(n);
            // Each piece received restarts the gap measurement, while the total keeps running from
            // the start of the call.
            ostatni = Teraz(zegar);
        }
    }
    // May be less than size, down to zero, when time ran out or the read was aborted.
    return odebrane;
}
