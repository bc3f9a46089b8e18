/*
 * Sends bytes to a printer device through a file descriptor. Urzadzenie turns a port name into a
 * device path, Otworz opens and locks it, Zapisz writes against a deadline, and Zamknij, also run
 * by the destructor, releases it.
 */
#include "print/devices/printer/PrinterPort.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

TPrinterPort::~TPrinterPort() { Zamknij(); }

QString TPrinterPort::Urzadzenie(const QString& port)
{
    const QString nazwa = port.trimmed().toUpper();
    if (nazwa == u"LPT1" || nazwa == u"LPT2") {
        const QByteArray zmienna = "TALVO_" + nazwa.toLatin1();
        const QString wlasne = qEnvironmentVariable(zmienna.constData());
        if (!wlasne.isEmpty())
            return wlasne;
        return nazwa == u"LPT1" ? QStringLiteral("/dev/lp0") : QStringLiteral("/dev/lp1");
    }
    // A CUPS queue on a local port names its device in the URI: "parallel:/dev/lp0", "serial:/dev/ttyS0?baud=9600".
    for (const QString& schemat : {QStringLiteral("parallel:"), QStringLiteral("serial:")})
        if (port.startsWith(schemat))
            return port.mid(schemat.size()).section(u'?', 0, 0);
    return port;
}

bool TPrinterPort::Otworz(const QString& sciezka)
{
    Zamknij();
    // Non-blocking mode keeps a stalled printer from hanging write; the waiting is done by poll in
    // Zapisz, which has a time limit.
    const int fd = ::open(sciezka.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int blad = errno;
        ::close(fd);
        // close may overwrite errno, so the lock's error is put back for the caller.
        errno = blad;
        return false;
    }
    if (::isatty(fd)) {
        termios tryb{};
        if (::tcgetattr(fd, &tryb) == 0) {
            ::cfmakeraw(&tryb);
            ::tcsetattr(fd, TCSANOW, &tryb);
        }
    }
    FFd = fd;
    return true;
}

bool TPrinterPort::Zapisz(const QByteArray& dane, int timeoutMs, int& blad)
{
    blad = 0;
    QElapsedTimer czas;
    czas.start();
    qsizetype wyslano = 0;
    while (wyslano < dane.size()) {
        // Recomputed on each pass, so the limit covers the whole transfer: with 5000 ms allowed
        // and 1200 ms gone, poll waits at most 3800 ms.
        const int zostalo = timeoutMs - int(czas.elapsed());
        if (zostalo <= 0) {
            blad = ETIMEDOUT;
            return false;
        }
        pollfd p{FFd, POLLOUT, 0};
        const int gotowe = ::poll(&p, 1, zostalo);
        if (gotowe < 0 && errno == EINTR)
            continue;
        if (gotowe < 0) {
            blad = errno;
            return false;
        }
        if (gotowe == 0)
            continue;
        const ssize_t n = ::write(FFd, dane.constData() + wyslano, size_t(dane.size() - wyslano));
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0) {
            blad = errno;
            return false;
        }
        // write may accept only part of the data; the next pass continues from there.
        wyslano += n;
    }
    return true;
}

void TPrinterPort::Zamknij()
{
    if (FFd < 0)
        return;
    // Waits until a terminal has sent its queued output before the descriptor is closed.
    if (::isatty(FFd))
        ::tcdrain(FFd);
    ::close(FFd);
    FFd = -1;
}
