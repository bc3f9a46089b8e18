/*
 * Copies the queue's current row into a plain value, so a job's later steps do not depend on where
 * the dataset stands.
 */
#include "report-server/uZadanieRB.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

TZadanieRB TZadanieRB::Z(TDataSet& Queue)
{
    const auto field = [&Queue](const char* name) { return Queue.FieldByName(QString::fromLatin1(name)); };
    TZadanieRB zadanie;
    zadanie.Id = field("ID_SERWERRB")->AsInteger();
    zadanie.Nazwa = field("NAZWA")->AsString();
    zadanie.Raport = field("RAPORT")->AsString();
    zadanie.IdProcDef = field("ID_PROCDEF")->AsInteger();
    zadanie.WarunkiWe = field("WARUNKIWE")->AsString();
    zadanie.WarunkiWeProcDef = field("WARUNKIWEPROCDEF")->AsString();
    zadanie.PolaEdytowalne = field("POLAEDYTOWALNE")->AsString();
    // Uwagi stays without a value unless the flag is exactly 1, which keeps "not sent" apart from
    // an empty text.
    if (field("WYSLIJUWAGI")->AsInteger() == 1)
        zadanie.Uwagi = field("UWAGI")->AsString();
    zadanie.DataNastWyk = field("DATANASTWYK")->AsDateTime();
    return zadanie;
}
