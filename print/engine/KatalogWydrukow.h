#pragma once

#include <QString>

// The folder the printouts' files go to. Printouts hold a company's figures: the folder is the user's own and
// nothing of a printout is written where another user could read, replace or remove it.
namespace KatalogWydrukow {

// The folder where no setting names another: "Wydruki" in the temporary folder ($TMPDIR, else /tmp), the
// place of the Windows "C:\Temp\Wydruki".
QString Domyslny();

// Makes the folder ready for a printout's files. A missing one is made, with its missing parents, for the user
// alone (0700); an own folder inside a folder every user may write (the temporary folder) is kept for the user
// alone as well. A link in its place there, a folder of another user (also one a link leads to) or one that cannot
// be made raises EInOutError naming the folder, and nothing is written. An empty folder and Windows paths are left
// to ForceDirectory.
void Przygotuj(const QString& AKatalog);

} // namespace KatalogWydrukow
