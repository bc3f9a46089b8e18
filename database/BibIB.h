#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"

#include <QString>
#include <functional>

// Drops the temporary tables ("ST$...") and procedures ("SP$...") of the current company database;
// never raises.
void DropTempObjects();

// The folder picker, filled where the window services are installed: the chosen folder, empty when none
// was chosen. Empty, as in a program without windows, nobody can be asked.
extern std::function<QString(const QString& ACaption)> WybierzKatalogSerwera;

// The folder of the local Firebird installation: $FIREBIRD, then the distribution's folder, then
// /opt/firebird, the first that holds firebird.conf. When none does and AskUser, the folder picker asks
// ("Podaj katalog serwera bazy danych"): Dir is the chosen folder and the answer whether it holds
// firebird.conf. ShowMessage logs the not-installed text when the answer is false.
bool FindFbServerDir(QString& Dir, bool ShowMessage, bool AskUser);
// Whether a Firebird server answers over TCP at a server name of the settings: "host" or "host/port" (port
// 3050 unless given); a host that gives no answer within three seconds has none.
bool IsDbServerRunning(const QString& ASerwerName);
// Whether a connection with these settings failed for a server that is not running: embedded access needs
// none, and only a TCP server can be asked.
bool SerwerNieUruchomiony(bool ARemoteSerwer, TIBNetProtocol AProtocol, const QString& ASerwerName);
// The message of such a failure.
QString TekstSerweraNieUruchomionego(const QString& ASerwerName);
// Starting the server needs root on Linux (its service does it), so this only logs why it is not done
// and answers false.
bool StartFbServer();
// Name and extension of backup volume N of Count (1, 2, ... Count - 1, then "K"); empty outside 1..Count.
QString BackupFileName(int N, int Count, const QString& Base);
QString BackupFileExt(int N, int Count);
// The company's file name padded with "_" to 8 characters, then "_DD" and the company's extension.
QString DokZewDatabaseFileName(const QString& CompanyFileName);
