#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// The session of the workstation as application locks record it: the machine, the user's login
// session and the machine's address.
namespace SystemSessionParams {

// CzytajZmiennaSesji("LOGONSERVER") + " [" + CzytajZmiennaSesji("SESSIONNAME") + "] " + LokalnyAdresIP().
QString OpisSesji();

// One value of the user's session, empty when it is not found: "LOGONSERVER" is the host name,
// "USERNAME" the login name of the user the process runs as, "SESSIONNAME" the login session
// (XDG_SESSION_ID, else the display of a graphical session); any other name is read from the
// session's environment.
QString CzytajZmiennaSesji(const QString& Name);

// The machine's first IPv4 address that is not a loopback one, on an interface that is up, as
// dotted text; "0.0.0.0" when there is none.
QString LokalnyAdresIP();

// The first IPv4 address of the list that is not a loopback one, dotted; "0.0.0.0" when none is.
QString PierwszyAdresIPv4(const QList<QHostAddress>& addresses);

} // namespace SystemSessionParams
