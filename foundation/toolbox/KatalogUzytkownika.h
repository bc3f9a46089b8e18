#pragma once

#include <QString>

// The user's own folders. What the user's files hold (a company's figures, declarations, attached documents) is
// written where no other user can read, replace or remove it. The Windows temporary folder and "C:\Temp" are here
// a folder for the user alone within the temporary folder, named for the user, so that every user of a machine
// works with no setting.
namespace KatalogUzytkownika {

// "<temporary folder>/<login name>" ($TMPDIR, else /tmp, also where $TMPDIR names no folder); the user's number
// where the login has no usable name.
QString Sciezka();

// The login name of the user the program runs as; the user's number where the login has no usable name.
QString Login();

// Makes the user's folder ready (as Przygotuj does) and gives its path. ARada ends a refusal with what the user
// can do.
QString Wlasny(const QString& ARada);

// Makes AKatalog ready for the user's files. A missing one is made, with its missing parents, for the user alone
// (0700); an own folder inside a folder every user may write (the temporary folder) is kept for the user alone as
// well. A link in its place there, a folder of another user (also one a link leads to) or one that cannot be made
// raises EInOutError naming the folder: ANazwa begins the text ("Katalog wydruków"), ARada ends a refusal with
// what the user can do. A folder within the user's folder makes that one ready first.
void Przygotuj(const QString& AKatalog, const QString& ANazwa, const QString& ARada);

} // namespace KatalogUzytkownika
