#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhTransaction.h"

#include <QString>

namespace filtertest {

// The saved-filter tables; the users are the caller's.
inline QString FilterTablesDdl()
{
    return QStringLiteral(R"(
CREATE TABLE FILTRDEF (ID_FILTRDEF INTEGER NOT NULL PRIMARY KEY, ID_UZYTKOWNIK INTEGER, IDOKNA INTEGER,
  NAZWA VARCHAR(80), OPIS BLOB SUB_TYPE 1, DEFFILTRU BLOB SUB_TYPE 1, LP_ODW INTEGER, PRYWATNY SMALLINT NOT NULL,
  WERSJA INTEGER, SKROTKLAWISZ INTEGER NOT NULL, WYWOLAJ SMALLINT NOT NULL, POZWOL_WYLACZYC SMALLINT NOT NULL);
CREATE TABLE FILTRDEF_USER (ID_FILTRDEF INTEGER NOT NULL, ID_UZYTKOWNIK INTEGER NOT NULL, DEFFILTRU BLOB SUB_TYPE 1,
  WYWOLAJ_DLA_MNIE SMALLINT DEFAULT 0 NOT NULL, LP INTEGER, PRIMARY KEY (ID_FILTRDEF, ID_UZYTKOWNIK));
CREATE GENERATOR GEN_FILTRDEF;
SET GENERATOR GEN_FILTRDEF TO 10000;
)");
}

// One value read by SQL through an attachment of its own, so the reader sees only what was committed.
inline QString ReadBySql(const vhtest::TempFirebirdDatabase& file, const QString& select, const QString& from,
                         const QString& where = QStringLiteral("1=1"))
{
    TvhDatabase db;
    vhdbtest::ConnectEmbedded(db, file);
    TvhTransaction reader;
    reader.SetDefaultDatabase(&db);
    return reader.PodajzQuery(select, from, where).AsString();
}

} // namespace filtertest
