/*
 * Configures the sender of printouts from the program's ini file and hooks that configuration into
 * the print engine. ZainstalujPocztaProgramu stores the function and the rights object in global
 * hooks, and the settings are read afresh at each call of the function.
 */
#include "shell/program/PocztaProgramu.h"

#include "foundation/mail/WyslijEmail.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/engine/MailWydrukow.h"
#include "system/invoicing/biblOxuZapytania.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdint>

namespace {

// Seconds of a time-out key; a value that is not a positive number, or does not fit the milliseconds the sender
// takes, gives the default.
int32_t Sekundy(const QSettings& AIni, const QString& AKlucz, int32_t ADomyslne)
{
    // For example "45" gives 45, while "0", "abc" and "90000" give the default. The limit of 86400
    // seconds makes 86400000 milliseconds, which fits an int32_t.
    bool liczba = false;
    const int32_t sekundy = AIni.value(AKlucz).toString().trimmed().toInt(&liczba);
    return liczba && sekundy > 0 && sekundy <= 24 * 3600 ? sekundy : ADomyslne;
}

} // namespace

void UstawPoczteProgramu(TWyslijeMail& AMail)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString plik = program.dir().filePath(program.completeBaseName() + QStringLiteral(".ini"));
    QSettings ini(plik, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Poczta"));
    const QString host = ini.value(QStringLiteral("Host")).toString().trimmed();
    // The check stands before the first setter, so a missing host leaves AMail unchanged.
    if (host.isEmpty())
        throw Exception(QStringLiteral("Brak serwera poczty w sekcji [Poczta] pliku %1.").arg(plik));
    AMail.SetHost(host);
    bool liczba = false;
    const int port = ini.value(QStringLiteral("Port")).toString().toInt(&liczba);
    // A missing or unreadable port gives 0, and the sender keeps the port it already has.
    if (liczba && port > 0)
        AMail.SetPort(port);
    AMail.SetLogin(ini.value(QStringLiteral("Login")).toString());
    AMail.SetOdAdres(ini.value(QStringLiteral("OdAdres")).toString());
    // Just the text "1" switches this on; "true" or "yes" counts as off.
    AMail.SetAutoryzacjaWymagana(ini.value(QStringLiteral("Autoryzacja")).toString() == QStringLiteral("1"));
    AMail.SetUseSSL(ini.value(QStringLiteral("SSL")).toString() == QStringLiteral("1"));
    AMail.SetHaslo(qEnvironmentVariable("VH_POCZTA_HASLO"));
    AMail.SetTimeoutConnection(1000 * Sekundy(ini, QStringLiteral("MAIL_CONNECT_TIMEOUT"), 30));
    AMail.SetTimeoutRead(1000 * Sekundy(ini, QStringLiteral("MAIL_RESPONSE_TIMEOUT"), 60));
}

namespace {

// The right to mail line reports, as the rights of the logged-in user's group give it.
class TDrukJestPrawoProgramu : public TDrukJestPrawo {
public:
    bool JestPrawoEmail() override { return TDrukJestPrawoPC().JestPrawoEmail(); }
};

} // namespace

void ZainstalujPocztaProgramu()
{
    // Static, because the global DrukJestPrawo keeps a bare pointer to it after this function
    // returns.
    static TDrukJestPrawoProgramu prawo;
    UstawPocztyWydrukowHook = &UstawPoczteProgramu;
    DrukJestPrawo = &prawo;
}
