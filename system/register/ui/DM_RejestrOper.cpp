/*
 * Loads one register entry by id and shows it in a detail window that is built on first use and
 * then kept. SetCurrDatabase prepares the query for a database and discards the window; the
 * constructor calls it, so a query exists from the start. ObsKlHis sets the id, hands window and
 * query to the inherited display routine and closes the query afterwards.
 */
#include "system/register/ui/DM_RejestrOper.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Finally.h"
#include "system/register/ui/oRejestrOperEd.h"

TDMrejestrOper::TDMrejestrOper(QObject* AOwner) : TREDmEdycja(AOwner)
{
    setObjectName(QStringLiteral("DMrejestrOper"));
    SetCurrDatabase(GlobalSystemDatabase);
}

TDMrejestrOper::~TDMrejestrOper() = default;

bool TDMrejestrOper::ObsKl(Global::Tklawisz, int32_t&) { return false; }

void TDMrejestrOper::SetCurrDatabase(TvhDatabase* value)
{
    TransactionEdit()->SetDefaultDatabase(value);
    // The window goes first because its data sources point at the query replaced on the next line;
    // ObsKlHis wires a new window to the new query.
    FRejestrOperEd.reset();
    FQRejestrOper = std::make_unique<TvhQuery>();
    FQRejestrOper->SetDatabase(value);
    FQRejestrOper->SetTransaction(TransactionEdit());
    // The fields come from the statement: the register's tables have no table definitions.
    FQRejestrOper->SetSQL(
        {QStringLiteral("SELECT R.DATAGODZ, R.COROBIONO, RZ.NAZWA_ZRODLO, RG.NAZWA_GRUPA, U.NAZWISKOIMIE"),
         QStringLiteral("FROM REJESTROPER R JOIN UZYTKOWNIK U ON (R.ID_UZYTKOWNIK = U.ID_UZYTKOWNIK) JOIN "
                        "REJESTROPER_ZRODLO RZ ON (R.ID_REJESTROPER_ZRODLO = RZ.ID_REJESTROPER_ZRODLO) JOIN "
                        "REJESTROPER_GRUPA RG ON (RZ.ID_REJESTROPER_GRUPA = RG.ID_REJESTROPER_GRUPA) "),
         QStringLiteral("WHERE R.ID_REJESTROPER = :ID_REJESTROPER")});
}

void TDMrejestrOper::ObsKlHis(int64_t Id_RejestrOper)
{
    const Global::TKlepsydraScope klepsydra;
    if (!FRejestrOperEd) {
        FRejestrOperEd = std::make_unique<TfRejestrOperEd>();
        FRejestrOperEd->DS_historia->SetDataSet(FQRejestrOper.get());
        FRejestrOperEd->DS_uzytkownik->SetDataSet(FQRejestrOper.get());
    }
    // Runs on an exception too, so an entry that failed to show does not leave the query open for
    // the next id.
    const TFinally zamknij([this] { FQRejestrOper->vhClose(QStringLiteral("-a-e")); });
    FQRejestrOper->ParamByName(QStringLiteral("ID_REJESTROPER")).SetAsLargeInt(Id_RejestrOper);
    WykonajObsKlStd(Global::F2, FRejestrOperEd.get(), FQRejestrOper.get(), QString(), true, false, false, false);
}
