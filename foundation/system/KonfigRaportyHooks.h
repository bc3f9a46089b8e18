#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// What the report module reads of the configuration and rights modules above it. Those modules fill the
// hooks while they exist; a hook left empty answers as the report server, which has neither: a blank user
// name, the page panel shown, ":" as the text-printout separator, no second connection for reports, the
// procedures run, no kept printer, and every action and row allowed.
struct TKonfigRaportyHooks {
    std::function<QString()> AktUserName;             // TKonfig.AktUserName
    std::function<bool()> ShowPanelStron;             // TKonfig.ShowPanelStron
    std::function<QString()> PrinterName;             // TKonfig.PrinterName, kept for reports naming none
    std::function<void(const QString&)> SetPrinterName;
    std::function<QString()> GmWydrDefTxtSeparator;   // TkonfOxu: the text-printout separator
    std::function<bool()> UseDatabaseForRB;           // TkonfOxu: a second connection for reports
    std::function<bool()> NieWykonujProcDef;          // TkonfOxu: procedures are created, not run
    std::function<bool(int32_t aWindowId, int32_t aActionId, bool aShowNoAccess, int32_t aGroupId,
                       const QString& aText)>
        JestPrawoDoAkcji;                             // the rights module's action check
    std::function<bool(int32_t aRightsObjectId, int32_t aRowId, bool aShowNoAccess)>
        SprawdzWiersz;                                // the rights module's check of one chosen row
};

extern TKonfigRaportyHooks KonfigRaportyHooks;

QString KonfigAktUserName();
bool KonfigShowPanelStron();
// False, leaving the name alone, without a configuration module.
bool KonfigPrinterName(QString& name);
void SetKonfigPrinterName(const QString& name);
QString KonfigGmWydrDefTxtSeparator();
bool KonfigUseDatabaseForRB();
bool KonfigNieWykonujProcDef();
bool KonfigPrawoDoAkcji(int32_t aWindowId, int32_t aActionId, bool aShowNoAccess, int32_t aGroupId,
                        const QString& aText);
// The row becomes the rights object's current one when allowed.
bool KonfigPrawoDoWiersza(int32_t aRightsObjectId, int32_t aRowId, bool aShowNoAccess);
