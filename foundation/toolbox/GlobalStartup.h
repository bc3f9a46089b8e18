#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// What every program of the framework shares from its start: command-line parameters, the station name,
// the transaction counter and the state the window framework keeps.
namespace Global {

// Each new database transaction takes the next value as its tag; 10001 after start-up.
extern int32_t TransactionCounter;
// The browse window activated last without modal edit windows; none at start. Kept by the window
// framework, not owned here.
extern QWidget* ActiveBrowseWindow;
// Add and edit operations (F3, F5) running in browse windows; kept by the window framework.
extern int32_t EditsInProgress;

// The value of the command-line parameter name:value; empty when absent.
QString ProgParam(const QString& name);
// The station named on the command line with "/S:".
QString StationParam();
// The station name: StationParam when given, else the machine's host name (at most 31 characters),
// empty when the system gives none. Workstation settings are stored under this name.
QString GetComputerNameStr();
// The same over the given command-line parameters (the program itself not among them).
QString GetComputerNameStr(const QStringList& parameters);

} // namespace Global

// The owner of window settings files (the logged-in user's id modulo 10000, set at login) and the root
// folder of those files (set by the main window at start-up); every settings saver of a window reads both.
extern int32_t zg_UstawieniaUserId;
extern QString zg_UstawieniaKatalog;
// The names the window framework knows them by.
inline int32_t& AktUserIdUstawien = zg_UstawieniaUserId;
inline QString& KatalogUstawien = zg_UstawieniaKatalog;
