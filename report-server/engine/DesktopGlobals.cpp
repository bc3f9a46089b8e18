#include "report-server/engine/DesktopGlobals.h"

#include "system/config/Konfiguracja.h"

QString UserProfileFolder;
int32_t zg_UserId = 0;

namespace {

// Company parameters of the invoicing configuration that reports read.
constexpr int32_t ParamGmWydrDefTxtSeparator = 1005;
constexpr int32_t ParamUseDatabaseForRB = 2146;

} // namespace

QString KonfigAktUserName() { return Konfig ? Konfig->AktUserName() : QStringLiteral(" "); }

bool KonfigShowPanelStron() { return Konfig ? Konfig->ShowPanelStron() : true; }

QString KonfigGmWydrDefTxtSeparator()
{
    return Konfig ? Konfig->KonfFirma->GetParamStr(ParamGmWydrDefTxtSeparator, QStringLiteral(":")) : QStringLiteral(":");
}

bool KonfigUseDatabaseForRB() { return Konfig && Konfig->KonfFirma->GetParamBool(ParamUseDatabaseForRB, false); }

bool KonfigPrinterName(QString& name)
{
    if (!Konfig)
        return false;
    name = Konfig->PrinterName;
    return true;
}

void SetKonfigPrinterName(const QString& name)
{
    if (Konfig)
        Konfig->PrinterName = name;
}
