/*
 * Reads a database's version numbers and last archiving date from one query and serves them from
 * the database object afterwards. PobierzWersjeBazy is the way in: it runs ReadVersionTable while
 * the database object does not yet report its version as read, then copies the held values into
 * the caller's variables. The two single-number functions go through it too, so whichever is
 * called first pays for the query.
 */
#include "system/session/vhDbVersionInfo.h"

#include "database/vhDatabase.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"

namespace vhDbVersionInfo {

namespace {

constexpr int32_t EmptyTableVersion = 100;

// Works in a transaction of its own, so a transaction the caller has open on the database is not
// used here. The results go only into the database object.
void ReadVersionTable(TvhDatabase& database)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    TvhZakresTransakcji zakres(transaction);
    TvhSQL sql;
    sql.SetDatabase(&database);
    sql.SetTransaction(&transaction);
    // The column check has three states: nbNull means not yet checked. The answer is stored, so
    // the metadata lookup is not repeated once it is known.
    if (database.IsFieldWersjaPR() == Global::nbNull)
        database.SetIsFieldWersjaPR(database.FieldExists(QStringLiteral("WERSJA"), QStringLiteral("WERSJANAPR"))
                                        ? Global::nbTrue
                                        : Global::nbFalse);
    const bool withRepairLevel = database.IsFieldWersjaPR() == Global::nbTrue;
    // Each column has its own maximum, so the single result row can combine values from different
    // rows of the table.
    QStringList lines{QStringLiteral("SELECT MAX(NRWERSJI), MAX(SUBWERSJA), MAX(DATAOSTARCHIW)")};
    // The fourth column is asked for only where it exists, since naming a missing column would
    // make the whole statement fail. Field(3) below must stay behind the same flag.
    if (withRepairLevel)
        lines << QStringLiteral(", MAX(WERSJANAPR)");
    lines << QStringLiteral("FROM WERSJA");
    sql.SetSQL(lines.join(u'\n'));
    sql.vhExecQuery(QString());
    // The maxima of an empty table come as one row of nulls: that is the table without rows.
    if (!sql.Eof() && !sql.Field(0).IsNull()) {
        database.SetNrWersji(sql.Field(0).AsInteger());
        database.SetNrSubWersji(sql.Field(1).AsInteger());
        // A null date among filled rows becomes the default TDateTime, unlike a table without
        // rows, which takes today's date.
        database.SetLastArchiw(sql.Field(2).IsNull() ? TDateTime() : sql.Field(2).AsDateTime());
        database.SetVersionNapr(withRepairLevel ? sql.Field(3).AsInteger() : 0);
    } else {
        database.SetNrWersji(EmptyTableVersion);
        database.SetNrSubWersji(0);
        database.SetLastArchiw(TDateTime::Today());
        database.SetVersionNapr(0);
    }
    sql.vhClose(QString());
    zakres.Commit();
}

} // namespace

void PobierzWersjeBazy(TvhDatabase& database, int32_t& version, int32_t& subVersion, int32_t& repairLevel,
                       TDateTime& lastArchive)
{
    if (!database.OdczytanoWersje())
        ReadVersionTable(database);
    version = database.NrWersji();
    subVersion = database.NrSubWersji();
    repairLevel = database.VersionNapr();
    lastArchive = database.LastArchiw();
}

int32_t NrWersjiBazy(TvhDatabase& database)
{
    int32_t version = 0, subVersion = 0, repairLevel = 0;
    TDateTime lastArchive;
    PobierzWersjeBazy(database, version, subVersion, repairLevel, lastArchive);
    return version;
}

int32_t NrSubWersjiBazy(TvhDatabase& database)
{
    int32_t version = 0, subVersion = 0, repairLevel = 0;
    TDateTime lastArchive;
    PobierzWersjeBazy(database, version, subVersion, repairLevel, lastArchive);
    return subVersion;
}

QString WersjaBazyTekst(int32_t version, int32_t second)
{
    // Only -1 leaves out the second number; zero is written, so (155, 0) gives "155-0".
    return second == -1 ? QString::number(version) : QStringLiteral("%1-%2").arg(version).arg(second);
}

} // namespace vhDbVersionInfo
