/*
 * Routes raw bytes by destination name: one that Port recognises is written to the device, one
 * that matches a listed queue goes out as a raw job, and anything else raises an exception. Ports
 * are tested first, so a queue called LPT1 would not be reached.
 */
#include "print/devices/text/PortyDrukarki.h"

#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/PrinterPort.h"
#include "platform/rtl/Exception.h"

#include <limits>

namespace PortyDrukarki {

namespace {

bool JestKolejkaDrukarki(const QString& aNazwa)
{
    // Exact match, case and spaces included, unlike the looser reading in Port.
    for (const TPrinterDevice& kolejka : CupsPrinters::Lista())
        if (kolejka.Device == aNazwa)
            return true;
    return false;
}

} // namespace

QString Port(const QString& aNazwa)
{
    // Outer spaces, case and one final colon are ignored: " lpt1: " gives "LPT1", while "LPT3"
    // gives an empty string.
    QString nazwa = aNazwa.trimmed().toUpper();
    if (nazwa.endsWith(u':'))
        nazwa.chop(1);
    return nazwa == u"LPT1" || nazwa == u"LPT2" ? nazwa : QString();
}

void Wyslij(const QString& aNazwa, const QByteArray& aDane, const QString& aTytul)
{
    const QString port = Port(aNazwa);
    if (!port.isEmpty()) {
        TPrinterPort urzadzenie;
        if (!urzadzenie.Otworz(TPrinterPort::Urzadzenie(port)))
            throw Exception(QStringLiteral("Nie udało się połączyć z portem drukarki"));
        int blad = 0;
        if (!urzadzenie.Zapisz(aDane, std::numeric_limits<int>::max(), blad))
            throw Exception(QStringLiteral("Wystąpił błąd drukowania nr %1.").arg(blad));
        return;
    }
    if (!JestKolejkaDrukarki(aNazwa))
        throw Exception(QStringLiteral("Nieznany port drukarki: \"%1\". Wydruk można skierować do portu LPT1, "
                                       "LPT2 albo do kolejki drukarki.")
                            .arg(aNazwa));
    TCupsRawJob zadanie;
    zadanie.Rozpocznij(aNazwa, aTytul);
    zadanie.Wyslij(aDane);
    zadanie.Zakoncz();
}

} // namespace PortyDrukarki
