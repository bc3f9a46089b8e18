#pragma once

#include <QString>

// The folder the printouts' files go to. Printouts hold a company's figures: the default folder is the user's own
// and nothing of a printout is written there where another user could read, replace or remove it; a folder the
// user named is his choice (one shared with his group, say) and is taken as it is.
namespace KatalogWydrukow {

// The folder where no setting names another: "Wydruki" in the user's own folder of the temporary folder
// (KatalogUzytkownika), the place of the Windows "C:\Temp\Wydruki"; each user of a machine has one.
QString Domyslny();

// Makes the folder ready for a printout's files. The default folder (Domyslny) with the checks of
// KatalogUzytkownika::Przygotuj: a missing one is made for the user alone (0700), another user's folder or a link
// in its place in a shared folder raises EInOutError naming the folder, and nothing is written. A folder the user
// named keeps its mode and owner: a missing one is made as any folder (0777 less the umask), a link another user
// left in a folder all may write that keeps each one's files (as /tmp) is refused, and whether the user may write
// there is told by the making of the printout's file (WolnaNazwa), with its cause. An empty folder and Windows
// paths are left to ForceDirectory.
void Przygotuj(const QString& AKatalog);

// A free name for a printout's file in the folder (Global::UniqueFileNameNumber: the name or a numbered one, made
// empty for the user alone). When none can be made, false, and AOpis names the file in its folder and the cause
// in the words of the whole-file unit ("<folder>/<name>: dysk jest tylko do odczytu."), for the message that
// follows "Nie można utworzyć pliku: ^".
bool WolnaNazwa(const QString& AKatalog, const QString& ANazwa, int AIleWariantow, QString& AWynik, QString& AOpis);

} // namespace KatalogWydrukow
