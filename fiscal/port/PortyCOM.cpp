/*
 * Maps a COM port number to a Linux device path through one registry key, with the writer and the
 * reader sharing the same value name.
 */
#include "fiscal/port/PortyCOM.h"

#include "platform/rtl/Registry.h"

namespace {

const QString KluczPortow = QStringLiteral("\\Software\\Kelmar\\DrukarkaFiskalna\\Porty");

} // namespace

namespace PortyCOM {

QString NazwaPortu(int32_t port)
{
    return QStringLiteral("COM%1").arg(port);
}

QString UrzadzeniePortu(int32_t port)
{
    TRegistry registry;
    if (registry.OpenKey(KluczPortow, false)) {
        const QString urzadzenie = registry.ReadString(NazwaPortu(port)).trimmed();
        // A missing or blank value counts as unset, so the default path below applies.
        if (!urzadzenie.isEmpty())
            return urzadzenie;
    }
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

void UstawUrzadzeniePortu(int32_t port, const QString& urzadzenie)
{
    TRegistry registry;
    registry.OpenKey(KluczPortow, true);
    registry.WriteString(NazwaPortu(port), urzadzenie);
}

} // namespace PortyCOM
