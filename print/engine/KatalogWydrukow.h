#pragma once

#include <QString>

// The folder the printouts' files go to. Printouts hold a company's figures: the folder is the user's own and
// nothing of a printout is written where another user could read, replace or remove it.
namespace KatalogWydrukow {

// The folder where no setting names another: "Wydruki" in the user's own folder of the temporary folder
// (KatalogUzytkownika), the place of the Windows "C:\Temp\Wydruki"; each user of a machine has one.
QString Domyslny();

// Makes the folder ready for a printout's files, with the checks of KatalogUzytkownika::Przygotuj: a missing one
// is made for the user alone (0700), another user's folder or a link in its place in a shared folder raises
// EInOutError naming the folder, and nothing is written. An empty folder and Windows paths are left to
// ForceDirectory.
void Przygotuj(const QString& AKatalog);

// A free name for a printout's file in the folder (Global::UniqueFileNameNumber: the name or a numbered one, made
// empty for the user alone). When none can be made, false, and AOpis names the file in its folder and the cause
// in the words of the whole-file unit ("<folder>/<name>: dysk jest tylko do odczytu."), for the message that
// follows "Nie można utworzyć pliku: ^".
bool WolnaNazwa(const QString& AKatalog, const QString& ANazwa, int AIleWariantow, QString& AWynik, QString& AOpis);

} // namespace KatalogWydrukow
