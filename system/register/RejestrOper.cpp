/*
 * Writes register entries in one of two formats, fixed when a database is assigned: a stored
 * procedure call or a row appended to HISTORIA. SetDatabase has to come first, because it builds
 * the statement object that later calls use. AddOper picks the transaction, opens a scope on it
 * and calls Execute, which goes to Fill or AddHistoria and turns errors into false with the text
 * in FLastError.
 */
#include "system/register/RejestrOper.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "tables/generated/system-database.h"

#include <QThread>

namespace {

// Fill binds these parameters by position, so their order here and the indexes 0 to 3 there must
// change together.
const QString NewStyleSql = QStringLiteral(
    "EXECUTE PROCEDURE REJESTROPER_ADD(:ID_REJESTROPER_ZRODLO, :ID_UZYTKOWNIK, :ID_GDZIE, :COROBIONO)");
const QString HistoriaQuiet = QStringLiteral("-a-e");

// Firm databases before version 110 have no running number in HISTORIA.
constexpr int32_t HistoriaNrKolWpisVersion = 110;

} // namespace

TRejestrOper::TRejestrOper() = default;
TRejestrOper::~TRejestrOper() = default;

void TRejestrOper::SetDatabase(TvhDatabase* value)
{
    FDatabase = value;
    FNewStyle = value && value->IsTableREJESTROPER() == Global::nbTrue;
    // Both writers are dropped first, so exactly one exists afterwards; AddOper takes the absence
    // of both as no database chosen.
    fQuery.reset();
    fHistoria.reset();
    if (FNewStyle) {
        fQuery = std::make_unique<TvhSQL>();
        fQuery->SetDatabase(value);
        fQuery->SetSQL(NewStyleSql);
    } else {
        fHistoria = std::make_unique<systemdb::TQHISTORIA>();
        fHistoria->SetDatabase(value);
        PrepareHistoria(true);
    }
}

void TRejestrOper::PrepareHistoria(bool withNrKolWpis)
{
    // AddHistoria reads this flag to decide whether to set NRKOLWPIS, so it has to match the
    // column lists built below.
    fHistoriaNrKolWpis = withNrKolWpis;
    // An empty selection of every column the class binds; DATAGODZ is the database's to fill.
    fHistoria->SqlSet(withNrKolWpis ? QStringLiteral("ID_UZYTKOWNIK, GDZIE, ID_GDZIE, COROBIONO, DATAGODZ, NRKOLWPIS")
                                    : QStringLiteral("ID_UZYTKOWNIK, GDZIE, ID_GDZIE, COROBIONO, DATAGODZ, "
                                                     "CAST(NULL AS INTEGER) AS NRKOLWPIS"),
                      QStringLiteral("HISTORIA"), QStringLiteral("1 = 0"));
    fHistoria->CreateUpdateSql(QStringLiteral("HISTORIA"), fHistoria->IdColumns(),
                               withNrKolWpis ? QStringLiteral("ID_UZYTKOWNIK;GDZIE;ID_GDZIE;COROBIONO;NRKOLWPIS")
                                             : QStringLiteral("ID_UZYTKOWNIK;GDZIE;ID_GDZIE;COROBIONO"));
}

bool TRejestrOper::Execute(TvhTransaction& aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co)
{
    try {
        if (FNewStyle) {
            Fill(Gdzie, id_Gdzie, Co);
            if (fQuery->vhExecQuery(HistoriaQuiet))
                return true;
            FLastError = fQuery->LastErrorStr();
            return false;
        }
        AddHistoria(aTransaction, Gdzie, id_Gdzie, Co);
        return true;
    } catch (const std::exception& e) {
        // A value the statement cannot take fails like the statement itself.
        FLastError = QString::fromUtf8(e.what());
        return false;
    }
}

void TRejestrOper::Fill(int32_t Gdzie, int64_t id_Gdzie, const QString& Co)
{
    fQuery->Param(0).SetAsInteger(Gdzie);
    fQuery->Param(1).SetAsInteger(FId_Uzytkownik);
    fQuery->Param(2).SetAsInt64(id_Gdzie);
    fQuery->Param(3).SetAsString(Co);
}

// The record id is reduced to its low 32 bits, so 4294967301 is stored as 5; the procedure format
// takes all 64 bits.
void TRejestrOper::AddHistoria(TvhTransaction& aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co)
{
    systemdb::TQHISTORIA& historia = *fHistoria;
    historia.SetTransaction(&aTransaction);
    // Set up before the open, so a failed check closes the dataset too and a second attempt opens
    // it afresh.
    const TFinally close([&historia] { historia.vhClose(HistoriaQuiet); });
    const auto check = [&historia](bool ok) {
        if (!ok)
            throw Exception(historia.LastErrorStr());
    };
    check(historia.vhOpen(HistoriaQuiet));
    check(historia.vhAppend(HistoriaQuiet));
    historia.ID_UZYTKOWNIK->SetAsInteger(FId_Uzytkownik);
    historia.GDZIE->SetAsInteger(Gdzie);
    // The older table keeps the record id in 32 bits.
    historia.ID_GDZIE->SetAsInteger(int32_t(uint32_t(uint64_t(id_Gdzie))));
    historia.COROBIONO->SetAsString(Co);
    if (fHistoriaNrKolWpis)
        historia.NRKOLWPIS->SetAsInteger(FNrKolWpis);
    check(historia.vhPost(HistoriaQuiet));
}

bool TRejestrOper::AddOper(TvhTransaction* aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co,
                           const QString& param)
{
    if (!fQuery && !fHistoria)
        throw Exception(QStringLiteral("Rejestr operacji bez bazy danych"));
    // Declared before the scope, so a private transaction outlives the scope that refers to it.
    std::unique_ptr<TvhTransaction> own;
    if (!aTransaction) {
        own = std::make_unique<TvhTransaction>();
        own->SetDefaultDatabase(FDatabase);
        aTransaction = own.get();
    }
    if (fQuery)
        fQuery->SetTransaction(aTransaction);
    TvhZakresTransakcji zakres(*aTransaction, TvhRodzajZakresu::GdyNieaktywna);
    if (!FNewStyle) {
        // Counted once per entry and not per attempt, so the retry carries the same number.
        ++FNrKolWpis;
        const bool old = FDatabase == GlobalFirmaDatabase && FDatabase->NrWersji() < HistoriaNrKolWpisVersion;
        // The flag should be the opposite of old, so equality means the statement no longer fits.
        // For a company database at version 109 both start as true and the column is left out;
        // should the version later read 110, both are false and it comes back.
        if (old == fHistoriaNrKolWpis)
            PrepareHistoria(!old);
    }
    bool ok = Execute(*aTransaction, Gdzie, id_Gdzie, Co);
    // Only the HISTORIA format gets a second try, and the wait blocks the calling thread.
    if (!ok && !FNewStyle) {
        QThread::msleep(500);
        ok = Execute(*aTransaction, Gdzie, id_Gdzie, Co);
    }
    if (!ok) {
        BladOk(QStringLiteral("Błąd zapisu do rejestru operacji o treści: %1").arg(FLastError), 100);
        // Abort leaves before the commit; with "-a" control goes on to it and the result is false.
        if (!param.contains(QStringLiteral("-a")))
            Abort();
    }
    zakres.Commit();
    return ok;
}
