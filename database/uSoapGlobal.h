#pragma once

#include <QString>
#include <cstdint>

// The lock server's values of this program instance: whether rows are locked through it, its base
// address and namespace, and the session id it gave this instance. The system services set them at
// login; until then lock-server locks are off.
namespace SoapGlobal {

bool GetBlokadySOAP();
void SetBlokadySOAP(bool value);
QString GetBlokadySoapAdres();
void SetBlokadySoapAdres(const QString& value);
// The namespace of the lock server's services: configuration of the installation.
QString GetSoapNamespace();
void SetSoapNamespace(const QString& value);

// 0 when no session was registered.
int32_t GetSoapSessionId();
void SetSoapSessionId(int32_t value);

// The base address, "/" when it does not end with one, the bean name and "?wsdl".
QString GetWsdlLocation(const QString& baseAddress, const QString& beanName);
// Where a bean's calls are posted: its WSDL address without the query.
QString GetServiceLocation(const QString& baseAddress, const QString& beanName);

} // namespace SoapGlobal
