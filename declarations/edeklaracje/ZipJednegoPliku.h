#pragma once

#include <QString>

// Writes a zip holding one file under the given entry name, deflated at the normal level; an existing
// zip of that name is replaced only by a whole one, with the access of a declaration file. Failures raise
// Exception naming the file.
void ZapiszZipJednegoPliku(const QString& aZip, const QString& aNazwaWpisu, const QString& aPlik);
