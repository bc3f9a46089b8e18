/*
 * Answers questions about the session from the Unix host: three Windows-style variable names are
 * mapped to the host name, the password database and the login session, and other names go to the
 * environment. OpisSesji joins two of those values with the address from LokalnyAdresIP, which
 * gathers candidates from the interfaces and lets PierwszyAdresIPv4 choose.
 */
#include "system/session/SystemSessionParams.h"

#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace SystemSessionParams {

namespace {

QString LoginName()
{
    // The effective user id counts here, and the name is copied at once because getpwuid returns
    // storage that a later call may overwrite.
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

QString CzytajZmiennaSesji(const QString& Name)
{
    if (Name.compare(QLatin1String("LOGONSERVER"), Qt::CaseInsensitive) == 0)
        return QSysInfo::machineHostName();
    if (Name.compare(QLatin1String("USERNAME"), Qt::CaseInsensitive) == 0)
        return LoginName();
    if (Name.compare(QLatin1String("SESSIONNAME"), Qt::CaseInsensitive) == 0) {
        // A login session of systemd-logind first; a graphical session without one by its display.
        const QString session = qEnvironmentVariable("XDG_SESSION_ID");
        return session.isEmpty() ? qEnvironmentVariable("DISPLAY") : session;
    }
    // An environment variable name can neither be empty nor contain '='. Unlike the names above,
    // the rest are matched with case.
    if (Name.isEmpty() || Name.contains(u'='))
        return QString();
    return qEnvironmentVariable(Name.toLocal8Bit().constData());
}

QString PierwszyAdresIPv4(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return QStringLiteral("0.0.0.0");
}

QString LokalnyAdresIP()
{
    QList<QHostAddress> addresses;
    // Interface order decides which address wins on a machine with several.
    for (const QNetworkInterface& item : QNetworkInterface::allInterfaces()) {
        if (!item.flags().testFlag(QNetworkInterface::IsUp) || item.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : item.addressEntries())
            addresses << entry.ip();
    }
    return PierwszyAdresIPv4(addresses);
}

QString OpisSesji()
{
    return CzytajZmiennaSesji(QStringLiteral("LOGONSERVER")) + QStringLiteral(" [")
        + CzytajZmiennaSesji(QStringLiteral("SESSIONNAME")) + QStringLiteral("] ") + LokalnyAdresIP();
}

} // namespace SystemSessionParams
