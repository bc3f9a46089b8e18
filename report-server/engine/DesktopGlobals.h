#pragma once

#include <QString>
#include <cstdint>

// What the report module reads of the desktop programs: the user's profile folder (set by the desktop's
// main menu window) and the logged-in user's id (set at login). The report server sets neither: the
// folder stays empty and the id 0.
extern QString UserProfileFolder;
extern int32_t zg_UserId;

// What the report module reads of the configuration module (the separator and the second connection:
// of the invoicing configuration), where the program has one; without it the report server's values: a blank user name, the page panel shown, ":" as the text-printout
// separator and no second connection for reports.
QString KonfigAktUserName();
bool KonfigShowPanelStron();
QString KonfigGmWydrDefTxtSeparator();
bool KonfigUseDatabaseForRB();
// The printer the configuration module keeps for reports that name none: false without a module.
bool KonfigPrinterName(QString& name);
// Keeps the printer in the configuration module, where the program has one.
void SetKonfigPrinterName(const QString& name);
