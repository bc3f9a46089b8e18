#include "system/locks/KonfiguracjaSoap.h"

#include "database/uSoapGlobal.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "system/locks/uLockSessionBean.h"

#include <QTimer>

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
    location.chop(int(QStringLiteral("?wsdl").size()));
    return TSoapClient(location, SoapGlobal::GetSoapNamespace());
}

void RejestrujSesjeSoap()
{
    const auto tekst = [](const std::function<QString()>& hook) { return hook ? hook() : QString(); };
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
    WyrejestrujSesjeSoap();
    SoapGlobal::SetBlokadySOAP(true);
    SoapGlobal::SetSoapSessionId(id);
}

void WyrejestrujSesjeSoap()
{
    if (!BlokadySoapAktywne())
        return;
    GetLockSessionBean()->unRegisterSession(GetSoapSessionId());
    SoapGlobal::SetBlokadySOAP(false);
}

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
