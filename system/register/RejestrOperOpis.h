#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// How the register viewer lays out one recorded text: the key of an edit entry ("F3", "F5", "CtrlF5" ...)
// and one memo line per changed field.
struct TOpisOperacji {
    // "-" for an entry that is not a key's.
    QString Klawisz;
    QStringList Linie;
};

namespace RejestrOperOpis {

// A text of at most 24 characters filled with blanks to 25; a longer field name cut to 25, a longer
// value left whole.
QString Dopelnij(const QString& AText, bool ANazwaPola);
TOpisOperacji Opis(const QString& ACoRobiono);

// The list's program condition: the entries of the row, narrowed to the caller's window (or windows)
// and register sources. The window and source lists are ","- and ";"-separated ids; anything else
// raises Exception, so that no caller's text becomes part of the statement.
QString Warunek(int64_t ARowId, int32_t AWindowId, const QString& AWindowsIds, const QString& AZrodla);

} // namespace RejestrOperOpis
