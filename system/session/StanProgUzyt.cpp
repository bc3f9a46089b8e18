/*
 * Holds one user's STANPROGUZYT row in memory between Load and Save. SetID_Uzytkownik drives the
 * cycle: it saves the outgoing user, switches the id and loads the incoming one. FDataLoaded links
 * the two halves: Load sets it after a complete read, and Save writes only while it is set and
 * clears it afterwards. Both work in FTransaction through a scope of their own and touch no row on
 * a disconnected or too old database.
 */
#include "system/session/StanProgUzyt.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "system/session/DM_system.h"
#include "system/session/vhDbVersionInfo.h"
#include "tables/generated/system-database.h"

namespace {

constexpr int32_t WersjaStanuProgramu = 177;

int32_t IdOrNone(const TField& field) { return field.IsNull() ? -1 : field.AsInteger(); }

// Both -1 and 0 become NULL. IdOrNone reads NULL back as -1, so an id of 0 returns as -1 after a
// save and a load; ID_MSCWYSTDOK is the exception and is read back as 0.
void SetIdOrNull(TField& field, int32_t value)
{
    if (value == -1 || value == 0)
        field.Clear();
    else
        field.SetAsInteger(value);
}

} // namespace

TStanProgUzyt::TStanProgUzyt(TvhDatabase* ADatabase, TDMsystem* aDMSystem)
    : FDatabase(ADatabase), FTransaction(std::make_unique<TvhTransaction>()), fDMSystem(aDMSystem)
{
    FTransaction->SetDefaultDatabase(FDatabase);
    FQStanProgUzyt.reset(TvhQuery::NewEditable<systemdb::TQSTANPROGUZYT>(nullptr, FTransaction.get(), true, false, false));
    FQStanProgUzyt->SetDatabase(FDatabase);
    FQStanProgUzyt->SetSQL({QStringLiteral("SELECT * FROM STANPROGUZYT"),
                            QStringLiteral("WHERE ID_UZYTKOWNIK = :ID_UZYTKOWNIK")});
}

TStanProgUzyt::~TStanProgUzyt()
{
    FQStanProgUzyt.reset();
    FTransaction.reset();
}

void TStanProgUzyt::SetID_Uzytkownik(int32_t value)
{
    // The old id must still be in place here, because Save stores the state under FID_Uzytkownik.
    // If Save throws, the id and the loaded state stay as they were.
    if (FID_Uzytkownik > 0)
        Save();
    FID_Uzytkownik = value;
    // Cleared first, since Load can return early without touching the flag, and a later Save would
    // then write defaults for the new user.
    FDataLoaded = false;
    Load();
}

bool TStanProgUzyt::WersjaObslugiwana() const
{
    const int32_t version = vhDbVersionInfo::NrWersjiBazy(*FDatabase);
    // Version 178 passes with any sub-version, 177 passes only with sub-version 0, and 176 fails.
    return version > WersjaStanuProgramu
           || (version == WersjaStanuProgramu && vhDbVersionInfo::NrSubWersjiBazy(*FDatabase) == 0);
}

bool TStanProgUzyt::UzytkownikIstnieje()
{
    // Prefers the session's company user query, opened on demand and left open; without it a
    // select in FTransaction answers.
    if (TvhQuery* users = fDMSystem ? fDMSystem->QUzytkownikFirma() : nullptr) {
        if (!users->Active())
            users->vhOpen(QString());
        return users->vhLocate(QStringLiteral("ID_UZYTKOWNIK"), FID_Uzytkownik, {}, QString());
    }
    TvhSQL sql;
    sql.SetDatabase(FDatabase);
    sql.SetTransaction(FTransaction.get());
    sql.SetSQL(QStringLiteral("SELECT ID_UZYTKOWNIK FROM UZYTKOWNIK\nWHERE ID_UZYTKOWNIK = %1").arg(FID_Uzytkownik));
    sql.vhExecQuery(QString());
    const bool found = !sql.Eof();
    sql.vhClose(QString());
    return found;
}

void TStanProgUzyt::OpenUserRow()
{
    FQStanProgUzyt->ParamByName(QStringLiteral("ID_UZYTKOWNIK")).SetAsInteger(FID_Uzytkownik);
    FQStanProgUzyt->vhOpen(QString());
}

void TStanProgUzyt::Load()
{
    // Defaults go in before any check, so values of a previous user do not survive an early return
    // or a missing row.
    FID_Magazyn = FID_MiejsceSprzedazy = FID_MiejsceZakupu = -1;
    FID_DefKBIK = FID_DefKBIB = FID_DefKBII = -1;
    FDateRange_Index = -1;
    FDateRange_Min = FDateRange_Max = TDateTime();
    fId_MscWyst = 0;
    if (!FDatabase || !FDatabase->Connected() || !WersjaObslugiwana())
        return;
    TvhZakresTransakcji zakres(*FTransaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
    try {
        // An unknown user leaves FDataLoaded as it was on entry, false after SetID_Uzytkownik, so
        // Save then creates no row for that id.
        if (!UzytkownikIstnieje()) {
            zakres.Commit();
            return;
        }
        OpenUserRow();
        systemdb::TQSTANPROGUZYT& q = *FQStanProgUzyt;
        if (!q.Eof()) {
            FID_Magazyn = IdOrNone(*q.ID_MAGAZYN);
            FID_MiejsceSprzedazy = IdOrNone(*q.ID_MIEJSCESPRZEDAZY);
            FID_MiejsceZakupu = IdOrNone(*q.ID_MIEJSCEZAKUPU);
            FID_DefKBIK = IdOrNone(*q.ID_DEFKBIK);
            FID_DefKBIB = IdOrNone(*q.ID_DEFKBIB);
            FID_DefKBII = IdOrNone(*q.ID_DEFKBII);
            FDateRange_Index = IdOrNone(*q.DATERANGE_INDEX);
            FDateRange_Min = q.DATERANGE_MIN->IsNull() ? TDateTime() : q.DATERANGE_MIN->AsDateTime();
            FDateRange_Max = q.DATERANGE_MAX->IsNull() ? TDateTime() : q.DATERANGE_MAX->AsDateTime();
            fId_MscWyst = q.ID_MSCWYSTDOK->IsNull() ? 0 : q.ID_MSCWYSTDOK->AsInteger();
        }
        q.vhClose(QString());
        zakres.Commit();
        // Also reached when the user has no row yet: the defaults count as loaded, and Save then
        // appends the row.
        FDataLoaded = true;
    } catch (...) {
        // zakres was declared outside the try, so the query is closed here before the uncommitted
        // scope ends.
        FQStanProgUzyt->vhClose(QStringLiteral("-a -e"));
        throw;
    }
}

void TStanProgUzyt::Save()
{
    if (!FDatabase || !FDatabase->Connected() || !WersjaObslugiwana() || !FDataLoaded)
        return;
    systemdb::TQSTANPROGUZYT& q = *FQStanProgUzyt;
    TvhZakresTransakcji zakres(*FTransaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
    try {
        OpenUserRow();
        if (q.Eof())
            q.vhAppend(QString());
        else
            q.vhEdit(QString());
        q.ID_UZYTKOWNIK->SetAsInteger(FID_Uzytkownik);
        SetIdOrNull(*q.ID_MAGAZYN, FID_Magazyn);
        SetIdOrNull(*q.ID_MIEJSCESPRZEDAZY, FID_MiejsceSprzedazy);
        SetIdOrNull(*q.ID_MIEJSCEZAKUPU, FID_MiejsceZakupu);
        SetIdOrNull(*q.ID_DEFKBIK, FID_DefKBIK);
        SetIdOrNull(*q.ID_DEFKBIB, FID_DefKBIB);
        SetIdOrNull(*q.ID_DEFKBII, FID_DefKBII);
        q.DATERANGE_INDEX->SetAsInteger(FDateRange_Index);
        q.DATERANGE_MIN->SetAsDateTime(FDateRange_Min);
        q.DATERANGE_MAX->SetAsDateTime(FDateRange_Max);
        SetIdOrNull(*q.ID_MSCWYSTDOK, fId_MscWyst);
        q.vhPost(QString());
        q.vhClose(QString());
        zakres.Commit();
        FDataLoaded = false;
    } catch (...) {
        q.vhCancel(QStringLiteral("-a -e"));
        q.vhClose(QStringLiteral("-a -e"));
        throw;
    }
}
