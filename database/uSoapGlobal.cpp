/*
 * Holds the lock-server settings in variables private to this unit and builds service addresses
 * from a base address. The setters store values unchecked, and a getter returns whatever was set
 * last.
 */
#include "database/uSoapGlobal.h"

namespace SoapGlobal {

namespace {

bool BlokadySOAP = false;
QString BlokadySoapAdres;
QString SoapNamespace = QStringLiteral("urn:LockRowBean");
int32_t SoapSessionId = 0;

} // namespace

bool GetBlokadySOAP() { return BlokadySOAP; }
void SetBlokadySOAP(bool value) { BlokadySOAP = value; }
QString GetBlokadySoapAdres() { return BlokadySoapAdres; }
void SetBlokadySoapAdres(const QString& value) { BlokadySoapAdres = value; }
QString GetSoapNamespace() { return SoapNamespace; }
void SetSoapNamespace(const QString& value) { SoapNamespace = value; }
int32_t GetSoapSessionId() { return SoapSessionId; }
void SetSoapSessionId(int32_t value) { SoapSessionId = value; }

QString GetServiceLocation(const QString& baseAddress, const QString& beanName)
{
    // Both "base" and "base/" give "base/LockRowBean" for that bean, so the setting may be written
    // either way.
    return baseAddress + (baseAddress.endsWith(u'/') ? QString() : QStringLiteral("/")) + beanName;
}

QString GetWsdlLocation(const QString& baseAddress, const QString& beanName)
{
    return GetServiceLocation(baseAddress, beanName) + QStringLiteral("?wsdl");
}

} // namespace SoapGlobal
