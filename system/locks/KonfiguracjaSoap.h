#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QTimer;
class TSoapClient;

// The session of this program instance on the lock server. The state lives in the database layer's
// lock-server globals, so that its row locks follow the same session: the mode flag
// (BlokadySoapAktywne), the base address (AdresSerweraBlokad) and the session id.
namespace KonfiguracjaSoap {

// What a registration reads of the configuration module above: program parameters 22 (the switch) and 23 (the
// address), the station and the user's name. The module fills the hooks while it exists; left empty, the lock
// server stays off.
struct TKonfigHooks {
    std::function<bool()> BlokadySOAP;
    std::function<QString()> BlokadySoapAdres;
    std::function<QString()> AktStanowisko;
    std::function<QString()> AktUserName;
};

extern TKonfigHooks KonfigHooks;

bool BlokadySoapAktywne();
QString AdresSerweraBlokad();

// The base address, "/" when it does not end with one, the bean name and "?wsdl"; an empty base
// address raises ERangeError.
QString GetWsdlLocation(const QString& baseAddress, const QString& beanName);
QString GetServiceName(const QString& beanName);
QString GetPortName(const QString& beanName);
// 0 before the first registration; the last id after unregistration.
int32_t GetSoapSessionId();

// The SOAP client of a bean at AdresSerweraBlokad, posting to the bean's address (its WSDL location
// without "?wsdl"); ERangeError for an empty address.
TSoapClient BeanClient(const QString& beanName);

// Reads the switch and the address from the configuration module and, with the lock server on, registers a
// session under the station and user names of the configuration.
void RejestrujSesjeSoap();
// In lock-server mode: ends the session held so far and holds id instead.
void UstawSoapSessionId(int32_t id);
// In lock-server mode: ends the session, after one more try of its kept releases; the mode goes off, the id stays.
void WyrejestrujSesjeSoap();
// In lock-server mode: the session that replaces one the server ended (the ping failed meanwhile, and the server
// drops the locks of a session left without one); the kept releases of the old session go with it.
void ZastapSesjeSoap(int32_t id);
// Releases an application lock of the session on the lock server. A release the server does not confirm is kept
// with its session and raised: left behind, the lock would shut every other workstation out while the session lives.
void ZwolnijBlokadeSoap(int32_t idBlokady);
// Keeps the release of an application lock of session, to be repeated with the other kept releases.
void ZachowajZwolnienieSoap(int32_t sesja, int32_t idBlokady);
// The keep-alive found the lock server away: the kept releases wait for its return rather than each wait out a
// call's time-out on the window's thread. A new or replacing session ends the outage.
void UstawPrzerweSoap(bool przerwa);
bool PrzerwaSoap();
// Repeats the kept releases of the session (none during an outage), the oldest first; the first that fails again ends the pass, and it
// and the rest stay kept. Never raises.
void PowtorzZwolnieniaSoap();
// The kept releases of the session.
int ZalegleZwolnieniaSoap();
// In lock-server mode: keeps the session alive.
void SoapPing();
// In lock-server mode: a tick every 1000 ms, enabled; otherwise the timer is left as it is.
void UstawTimerPingSoap(QTimer& timer);

} // namespace KonfiguracjaSoap
