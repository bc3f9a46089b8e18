#include "report-server/engine/DesktopGlobals.h"

#include "system/config/KonfiguracjaOxu.h"

QString UserProfileFolder;
int32_t zg_UserId = 0;

QString KonfigAktUserName() { return Konfig ? Konfig->AktUserName() : QStringLiteral(" "); }

bool KonfigShowPanelStron() { return Konfig ? Konfig->ShowPanelStron() : true; }

QString KonfigGmWydrDefTxtSeparator() { return KonfOxu ? KonfOxu->GetGmWydrDefTxtSeparator() : QStringLiteral(":"); }

bool KonfigUseDatabaseForRB() { return KonfOxu && KonfOxu->GetUseDatabaseForRB(); }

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
