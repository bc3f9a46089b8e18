/*
 * Keeps the one global set of hooks and the functions through which reports reach it. Every
 * function tests its hook first, because calling an empty std::function throws. The test also
 * picks the fallback: "!hook || hook()" gives true for an empty hook, "hook && hook()" gives
 * false.
 */
#include "foundation/system/KonfigRaportyHooks.h"

TKonfigRaportyHooks KonfigRaportyHooks;

QString KonfigAktUserName()
{
    // The fallback is a single space, so isEmpty() on it is false.
    return KonfigRaportyHooks.AktUserName ? KonfigRaportyHooks.AktUserName() : QStringLiteral(" ");
}

bool KonfigShowPanelStron() { return !KonfigRaportyHooks.ShowPanelStron || KonfigRaportyHooks.ShowPanelStron(); }

bool KonfigPrinterName(QString& name)
{
    // False means no hook is set; a hook that returns an empty name still overwrites name and
    // gives true.
    if (!KonfigRaportyHooks.PrinterName)
        return false;
    name = KonfigRaportyHooks.PrinterName();
    return true;
}

void SetKonfigPrinterName(const QString& name)
{
    if (KonfigRaportyHooks.SetPrinterName)
        KonfigRaportyHooks.SetPrinterName(name);
}

QString KonfigGmWydrDefTxtSeparator()
{
    return KonfigRaportyHooks.GmWydrDefTxtSeparator ? KonfigRaportyHooks.GmWydrDefTxtSeparator() : QStringLiteral(":");
}

bool KonfigUseDatabaseForRB() { return KonfigRaportyHooks.UseDatabaseForRB && KonfigRaportyHooks.UseDatabaseForRB(); }

bool KonfigNieWykonujProcDef() { return KonfigRaportyHooks.NieWykonujProcDef && KonfigRaportyHooks.NieWykonujProcDef(); }

bool KonfigPrawoDoAkcji(int32_t aWindowId, int32_t aActionId, bool aShowNoAccess, int32_t aGroupId,
                        const QString& aText)
{
    return !KonfigRaportyHooks.JestPrawoDoAkcji
           || KonfigRaportyHooks.JestPrawoDoAkcji(aWindowId, aActionId, aShowNoAccess, aGroupId, aText);
}

bool KonfigPrawoDoWiersza(int32_t aRightsObjectId, int32_t aRowId, bool aShowNoAccess)
{
    return !KonfigRaportyHooks.SprawdzWiersz || KonfigRaportyHooks.SprawdzWiersz(aRightsObjectId, aRowId, aShowNoAccess);
}
