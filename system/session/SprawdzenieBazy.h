#pragma once

#include "database/vhDatabase.h"

#include <QString>
#include <cstdint>
#include <functional>

// The checks a program makes before it works on a database: versions against what the executable
// requires, server generation, client library, other versions of the program running, deactivated
// indexes. A failed check shows its message and raises the silent abort, except SprawdzSerwerFB25,
// which answers false and leaves the abort to its caller.
namespace SprawdzenieBazy {

// The version and repair level the executable requires: VerBS/VerBSN for the system database,
// VerBF/VerBFN for a company database. A missing or unreadable value gives 100 and 0; a repair level
// of -1 counts as 0.
void WymaganaWersja(const QString& keyVersion, const QString& keyRepairLevel, int32_t& version,
                    int32_t& repairLevel);

// The reorganisation the administration program offers for the system database; empty unless a host
// program supplies one. The versions are read again after it.
extern std::function<void(TvhDatabase&)> ReorganizacjaBazySystemowej;

void SprawdzWersjeBazySystemowej(TvhDatabase& database, bool skipCheckVersion);
void SprawdzWersjeBazyFirmy(TvhDatabase& database, bool skipCheckVersion);
bool SprawdzSerwerFB25(TvhDatabase& database);

// The version of the client library this process runs with, as "major.minor", from the library itself.
QString WersjaBibliotekiKlienta();
// The loaded client library's file; empty when it cannot be told.
QString PlikBibliotekiKlienta();
// Whether a client library of version text B fits a server of that class: a text without a dot, with
// the dot first, or too short to hold the minor digit fits, as does every server class without a
// known client.
bool BibliotekaKlientaZgodna(const QString& B, TFBServerVersion serverVersion);
// Asks whether to go on when the client library does not fit the server; No aborts.
void SprawdzBibliotekeKlienta(TvhDatabase& database);

void SprawdzInneWersjeProgramu(TvhDatabase& database);
void SprawdzDeaktywowaneIndeksy(TvhDatabase& database);

} // namespace SprawdzenieBazy
