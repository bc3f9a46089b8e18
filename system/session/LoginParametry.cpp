/*
 * Turns the arguments of a login window into one structure, taking the password from a file
 * descriptor or, failing that, from the environment. Unknown switches are passed over, and an
 * unreadable descriptor becomes a message in the result rather than an exception. Parsing has side
 * effects: it consumes the descriptor's line and removes the variable.
 */
#include "system/session/LoginParametry.h"

#include <QByteArray>
#include <cerrno>
#include <unistd.h>

namespace {

// Counted in bytes, not characters; reading ends here even when no line end has come.
constexpr qsizetype MaksDlugoscHasla = 1024;

// The value is not repeated: it may be a password typed where the descriptor belongs.
QString BladDeskryptora()
{
    return QStringLiteral("Nie można odczytać hasła z deskryptora pliku podanego przełącznikiem \"/h\". Przełącznik "
                          "\"/h\" podaje numer deskryptora, z którego program czyta hasło; hasła nie podaje się w "
                          "wierszu poleceń.");
}

} // namespace

std::optional<QString> CzytajHasloZDeskryptora(int AFd)
{
    QByteArray line;
    char c = 0;
    for (;;) {
        // Read byte by byte, so that nothing after the line end is taken from the descriptor.
        const ssize_t n = ::read(AFd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        // End of input closes the line too: an empty input gives an empty string, not nullopt.
        if (n == 0 || c == '\n' || line.size() >= MaksDlugoscHasla)
            break;
        line.append(c);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

TParametryLogowania CzytajParametryLogowania(const QStringList& AArgumenty)
{
    TParametryLogowania p;
    p.SaArgumenty = !AArgumenty.isEmpty();
    for (qsizetype i = 0; i < AArgumenty.size(); ++i) {
        const QString arg = AArgumenty[i].toLower();
        // A switch that needs a value but stands last is ignored without a message.
        const bool maWartosc = i + 1 < AArgumenty.size();
        if (arg == QStringLiteral("/u") && maWartosc) {
            // The next argument is taken whatever it looks like: "/u /b" gives the account "/b"
            // and no firm lock.
            p.Uzytkownik = AArgumenty[++i];
        } else if (arg == QStringLiteral("/h") && maWartosc) {
            const QString wartosc = AArgumenty[++i];
            bool ok = false;
            const int fd = wartosc.toInt(&ok);
            // Text that is no number, or a negative one, ends in the same message as a failed
            // read.
            const std::optional<QString> haslo = ok && fd >= 0 ? CzytajHasloZDeskryptora(fd) : std::nullopt;
            if (!haslo)
                p.Bledy << BladDeskryptora();
            else if (!haslo->isEmpty())
                p.Haslo = haslo;
        } else if (arg == QStringLiteral("/f") && maWartosc) {
            p.Firma = AArgumenty[++i].toUpper();
        } else if (arg == QStringLiteral("/b")) {
            p.BlokadaFirmy = true;
        } else if (arg == QStringLiteral("/w")) {
            p.AutoPotwierdzenie = true;
        }
    }
    // A password from the descriptor wins, but the variable is removed either way.
    if (qEnvironmentVariableIsSet(ZmiennaHaslaLogowania)) {
        if (!p.Haslo)
            p.Haslo = qEnvironmentVariable(ZmiennaHaslaLogowania);
        // Programs started from here do not inherit it, and a later login does not reuse it.
        qunsetenv(ZmiennaHaslaLogowania);
    }
    return p;
}
