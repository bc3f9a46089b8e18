/*
 * Provides test tables in two halves that must agree: UliceSchema gives the SQL that creates and
 * fills them, and RejestrujUlice enters the same columns in the program's table registry. Call
 * both with the same prefix and the same choice about remarks, and change a column in both places.
 */
#pragma once

#include "database/tests/TabeleTestowe.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace wintest {

// Streets, their towns and the towns' countries, in tables named with a prefix: <prefix>KRAJ, <prefix>MIASTO and
// <prefix>ULICA; with remarks, a street has a text blob UWAGI too.
struct TUliceIds {
    // These are the numbers the registry gave the tables, not record ids.
    int32_t Kraj;
    int32_t Miasto;
    int32_t Ulica;
};

// The data is two countries with one town each and three streets: two in Kraków, one in Brno. Only
// the first street has a remark.
inline QString UliceSchema(const QString& prefiks, bool zUwagami)
{
    const QString uwagi = zUwagami ? QStringLiteral(",\n  UWAGI BLOB SUB_TYPE TEXT") : QString();
    // The INSERT statements name no columns, so the number of values has to match the table. The
    // remark is added only when its column exists: "2, 1, 'Grodzka', 7.25" becomes "2, 1,
    // 'Grodzka', 7.25, NULL".
    const auto ulica = [zUwagami](const char* wartosci, const char* uwaga) {
        return zUwagami ? QStringLiteral("%1, %2").arg(QString::fromUtf8(wartosci), QString::fromUtf8(uwaga))
                        : QString::fromUtf8(wartosci);
    };
    return QStringLiteral(R"(
CREATE TABLE %1KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));
CREATE TABLE %1MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, ID_KRAJ INTEGER, NAZWA VARCHAR(100), LUDNOSC INTEGER);
CREATE TABLE %1ULICA (ID_ULICA INTEGER NOT NULL PRIMARY KEY, ID_MIASTO INTEGER, NAZWA VARCHAR(40), CENA NUMERIC(15,2)%2);
INSERT INTO %1KRAJ VALUES (1, 'Polska');
INSERT INTO %1KRAJ VALUES (2, 'Czechy');
INSERT INTO %1MIASTO VALUES (1, 1, 'Kraków', 800);
INSERT INTO %1MIASTO VALUES (2, 2, 'Brno', 400);
INSERT INTO %1ULICA VALUES (%3);
INSERT INTO %1ULICA VALUES (%4);
INSERT INTO %1ULICA VALUES (%5);
GRANT ALL ON %1KRAJ TO PUBLIC;
GRANT ALL ON %1MIASTO TO PUBLIC;
GRANT ALL ON %1ULICA TO PUBLIC;
)")
        .arg(prefiks, uwagi, ulica("1, 1, 'Floriańska', 12.5", "'Trakt królewski'"),
             ulica("2, 1, 'Grodzka', 7.25", "NULL"), ulica("3, 2, 'Masarykova', 3", "NULL"));
}

// Registers the definitions of the tables: once per prefix, the registry lives as long as the process.
inline TUliceIds RejestrujUlice(const QString& prefiks, bool zUwagami)
{
    using vhdbtest::ZarejestrujTabele;
    // The lengths repeat those of the VARCHAR columns above, 40 here and 100 for the town's name.
    const int32_t kraj = ZarejestrujTabele(prefiks + QStringLiteral("KRAJ"),
                                           {{"ID_KRAJ", ftInteger, 0, true, false, "Id kraju"},
                                            {"NAZWA", ftString, 40, false, true, "Kraj"}});
    const int32_t miasto = ZarejestrujTabele(prefiks + QStringLiteral("MIASTO"),
                                             {{"ID_MIASTO", ftInteger, 0, true, false, "Id miasta"},
                                              {"ID_KRAJ", ftInteger, 0, false, false, ""},
                                              {"NAZWA", ftString, 100, false, true, "Miasto"},
                                              {"LUDNOSC", ftInteger, 0, false, true, "Ludność"}});
    std::vector<vhdbtest::TPoleTestowe> ulica = {{"ID_ULICA", ftInteger, 0, true, false, "Id"},
                                                 {"ID_MIASTO", ftInteger, 0, false, false, ""},
                                                 {"NAZWA", ftString, 40, false, true, "Ulica"},
                                                 {"CENA", ftCurrency, 0, false, true, "Cena", rwCena}};
    // The remark comes last, as it does in the created table.
    if (zUwagami)
        ulica.push_back({"UWAGI", ftMemo, 0, false, true, "Uwagi"});
    return TUliceIds{kraj, miasto, ZarejestrujTabele(prefiks + QStringLiteral("ULICA"), ulica)};
}

} // namespace wintest
