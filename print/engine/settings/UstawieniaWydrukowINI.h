#pragma once

#include <QString>

// The program's store of printout settings: the INI saver for every print job, with the common files (kits, code
// sets, paper sizes, whether a printout goes into the database) in the installation's shared folder that every
// workstation sees, and the workstation's file in a folder of this station and user among the program's settings:
// several users of one machine each keep their own output folder, port and printers.
namespace UstawieniaWydrukowINI {

// "<settings folder>/Wydruki_<station>_<login>".
QString KatalogStanowiska(const QString& AKatalogUstawien);

// Registers the INI saver with those folders for the print jobs run from now on.
void Zainstaluj(const QString& AKatalogWspolny, const QString& AKatalogUstawien);

} // namespace UstawieniaWydrukowINI
