/*
 * Runs the life of the lock-server session: registering, replacing, pinging and ending it, and
 * repeating lock releases that failed. The mode flag, address and session id sit in SoapGlobal,
 * while the kept releases and the outage flag are local here. Registration copies the hooks into
 * SoapGlobal, asks the server for an id and hands it to UstawSoapSessionId. No mutex guards the
 * local state, so the functions that touch it must be called from one thread.
 */
#include "system/locks/KonfiguracjaSoap.h"

#include "database/uSoapGlobal.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/uLockUserBean.h"

#include <QList>
#include <QLoggingCategory>
#include <QTimer>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSoapSesja, "vh.soapsession")

// The releases the lock server did not confirm: the session and the lock.
QList<std::pair<int32_t, int32_t>>& Zalegle()
{
    static QList<std::pair<int32_t, int32_t>> zalegle;
    return zalegle;
}

// While true, PowtorzZwolnieniaSoap makes no call; taking or replacing a session clears it.
bool Przerwa = false;

} // namespace

namespace KonfiguracjaSoap {

TKonfigHooks KonfigHooks;

bool BlokadySoapAktywne() { return SoapGlobal::GetBlokadySOAP(); }

QString AdresSerweraBlokad() { return SoapGlobal::GetBlokadySoapAdres(); }

QString GetWsdlLocation(const QString& baseAddress, const QString& beanName)
{
    if (baseAddress.isEmpty())
        throw ERangeError(QStringLiteral("Nie podano adresu serwera blokad (usługa %1).").arg(beanName));
    return SoapGlobal::GetWsdlLocation(baseAddress, beanName);
}

QString GetServiceName(const QString& beanName) { return beanName + QStringLiteral("Service"); }

QString GetPortName(const QString& beanName) { return beanName + QStringLiteral("Port"); }

int32_t GetSoapSessionId() { return SoapGlobal::GetSoapSessionId(); }

TSoapClient BeanClient(const QString& beanName)
{
    QString location = GetWsdlLocation(AdresSerweraBlokad(), beanName);
    // Cuts by length without looking at the text, so it relies on the location ending in exactly
    // this suffix.
    location.chop(int(QStringLiteral("?wsdl").size()));
    return TSoapClient(location, SoapGlobal::GetSoapNamespace());
}

void RejestrujSesjeSoap()
{
    // Calling an empty std::function throws, so an unset hook is read as an empty text.
    const auto tekst = [](const std::function<QString()>& hook) { return hook ? hook() : QString(); };
    // The switch is stored before the test below, because BlokadySoapAktywne reads the stored
    // value.
    SoapGlobal::SetBlokadySOAP(KonfigHooks.BlokadySOAP && KonfigHooks.BlokadySOAP());
    SoapGlobal::SetBlokadySoapAdres(tekst(KonfigHooks.BlokadySoapAdres));
    if (!BlokadySoapAktywne())
        return;
    const int32_t id =
        GetLockSessionBean()->getSessionId(tekst(KonfigHooks.AktStanowisko), tekst(KonfigHooks.AktUserName));
    UstawSoapSessionId(id);
}

void UstawSoapSessionId(int32_t id)
{
    if (!BlokadySoapAktywne())
        return;
    // The old session must end before the new id overwrites its own. Ending it also switches the
    // mode off, hence the next line.
    WyrejestrujSesjeSoap();
    SoapGlobal::SetBlokadySOAP(true);
    SoapGlobal::SetSoapSessionId(id);
    Przerwa = false;
}

void WyrejestrujSesjeSoap()
{
    if (!BlokadySoapAktywne())
        return;
    // Tried while the session still exists on the server; after its end these releases would have
    // no session to refer to.
    PowtorzZwolnieniaSoap();
    const int32_t sesja = GetSoapSessionId();
    // The server drops what the session still holds along with the session.
    const auto zSesji = [sesja](const std::pair<int32_t, int32_t>& zwolnienie) { return zwolnienie.first == sesja; };
    // Runs on leaving the function, also when unRegisterSession raises, so releases of this
    // session are not repeated later under another.
    const TFinally zapomnij([&zSesji] { Zalegle().removeIf(zSesji); });
    GetLockSessionBean()->unRegisterSession(sesja);
    SoapGlobal::SetBlokadySOAP(false);
}

void ZastapSesjeSoap(int32_t id)
{
    if (!BlokadySoapAktywne())
        return;
    const int32_t sesja = GetSoapSessionId();
    // Purely local: the server has already ended the old session, so nothing is sent for it.
    Zalegle().removeIf([sesja](const std::pair<int32_t, int32_t>& zwolnienie) { return zwolnienie.first == sesja; });
    SoapGlobal::SetSoapSessionId(id);
    Przerwa = false;
}

void ZwolnijBlokadeSoap(int32_t idBlokady)
{
    // Read once, so that a failed release is kept under the same session it was sent with.
    const int32_t sesja = GetSoapSessionId();
    try {
        GetLockUserBean()->unLockUser(sesja, idBlokady);
    } catch (const std::exception&) {
        ZachowajZwolnienieSoap(sesja, idBlokady);
        throw;
    }
}

void ZachowajZwolnienieSoap(int32_t sesja, int32_t idBlokady)
{
    // A pair already waiting is not added twice, so repeated failures of one release leave one
    // entry.
    if (!Zalegle().contains(std::pair{sesja, idBlokady}))
        Zalegle().append({sesja, idBlokady});
}

void UstawPrzerweSoap(bool przerwa) { Przerwa = przerwa; }

bool PrzerwaSoap() { return Przerwa; }

// Each entry goes out under its own stored session, not the current one. With three kept and the
// second failing, the first is gone and two remain in order.
void PowtorzZwolnieniaSoap()
{
    while (!Przerwa && !Zalegle().isEmpty()) {
        const auto [sesja, idBlokady] = Zalegle().first();
        try {
            GetLockUserBean()->unLockUser(sesja, idBlokady);
        } catch (const std::exception& e) {
            // The server is still away: the next pass tries again rather than waiting out each release now.
            qCWarning(lcSoapSesja).noquote() << "The release of lock" << idBlokady << "of session" << sesja
                                             << "failed again:" << ExceptionMessage(e);
            return;
        }
        // Removed only after the call returned, so a failure leaves the entry at the head.
        Zalegle().removeFirst();
    }
}

int ZalegleZwolnieniaSoap() { return int(Zalegle().size()); }

void SoapPing()
{
    if (BlokadySoapAktywne())
        GetLockSessionBean()->ping(GetSoapSessionId());
}

void UstawTimerPingSoap(QTimer& timer)
{
    if (!BlokadySoapAktywne())
        return;
    timer.setInterval(1000);
    timer.start();
}

} // namespace KonfiguracjaSoap
