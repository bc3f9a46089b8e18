#include "system/register/RejestrOper.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

#include <QThread>

namespace {

const QString NewStyleSql = QStringLiteral(
    "EXECUTE PROCEDURE REJESTROPER_ADD(:ID_REJESTROPER_ZRODLO, :ID_UZYTKOWNIK, :ID_GDZIE, :COROBIONO)");
const QString HistoriaSql = QStringLiteral(
    "INSERT INTO HISTORIA (Id_uzytkownik, GDZIE, ID_GDZIE, COROBIONO, NRKOLWPIS)\n"
    "VALUES (:ID_UZYTKOWNIK, :GDZIE, :ID_GDZIE, :COROBIONO, :NRKOLWPIS)");
const QString HistoriaOldSql = QStringLiteral(
    "INSERT INTO HISTORIA (Id_uzytkownik, GDZIE, ID_GDZIE, COROBIONO)\n"
    "VALUES (:ID_UZYTKOWNIK, :GDZIE, :ID_GDZIE, :COROBIONO)");

// Firm databases before version 110 have no running number in HISTORIA.
constexpr int32_t HistoriaNrKolWpisVersion = 110;

} // namespace

TRejestrOper::TRejestrOper() = default;
TRejestrOper::~TRejestrOper() = default;

void TRejestrOper::SetDatabase(TvhDatabase* value)
{
    FDatabase = value;
    FNewStyle = value && value->IsTableREJESTROPER() == Global::nbTrue;
    fQuery = std::make_unique<TvhSQL>();
    fQuery->SetDatabase(value);
    fQuery->SetSQL(FNewStyle ? NewStyleSql : HistoriaSql);
}

bool TRejestrOper::Execute(int32_t Gdzie, int64_t id_Gdzie, const QString& Co)
{
    try {
        Fill(Gdzie, id_Gdzie, Co);
    } catch (const std::exception& e) {
        // A value the statement cannot take fails like the statement itself.
        FLastError = QString::fromUtf8(e.what());
        return false;
    }
    if (fQuery->vhExecQuery(QStringLiteral("-a-e")))
        return true;
    FLastError = fQuery->LastErrorStr();
    return false;
}

void TRejestrOper::Fill(int32_t Gdzie, int64_t id_Gdzie, const QString& Co)
{
    if (FNewStyle) {
        fQuery->Param(0).SetAsInteger(Gdzie);
        fQuery->Param(1).SetAsInteger(FId_Uzytkownik);
        fQuery->Param(2).SetAsInt64(id_Gdzie);
        fQuery->Param(3).SetAsString(Co);
    } else {
        fQuery->Param(0).SetAsInteger(FId_Uzytkownik);
        fQuery->Param(1).SetAsInteger(Gdzie);
        fQuery->Param(2).SetAsInteger(int32_t(uint32_t(uint64_t(id_Gdzie))));
        fQuery->Param(3).SetAsString(Co);
        if (fQuery->ParamCount() > 4)
            fQuery->Param(4).SetAsInteger(FNrKolWpis);
    }
}

bool TRejestrOper::AddOper(TvhTransaction* aTransaction, int32_t Gdzie, int64_t id_Gdzie, const QString& Co,
                           const QString& param)
{
    if (!fQuery)
        throw Exception(QStringLiteral("Rejestr operacji bez bazy danych"));
    std::unique_ptr<TvhTransaction> own;
    if (!aTransaction) {
        own = std::make_unique<TvhTransaction>();
        own->SetDefaultDatabase(FDatabase);
        aTransaction = own.get();
    }
    fQuery->SetTransaction(aTransaction);
    const bool started = !aTransaction->Active();
    try {
        if (started)
            aTransaction->vhBeginTrans(QString());
        if (!FNewStyle) {
            ++FNrKolWpis;
            const bool old = FDatabase == GlobalFirmaDatabase && FDatabase->NrWersji() < HistoriaNrKolWpisVersion;
            fQuery->SetSQL(old ? HistoriaOldSql : HistoriaSql);
        }
        bool ok = Execute(Gdzie, id_Gdzie, Co);
        if (!ok && !FNewStyle) {
            QThread::msleep(500);
            ok = Execute(Gdzie, id_Gdzie, Co);
        }
        if (!ok) {
            BladOk(QStringLiteral("Błąd zapisu do rejestru operacji o treści: %1").arg(FLastError), 100);
            if (!param.contains(QStringLiteral("-a")))
                Abort();
        }
        if (started)
            aTransaction->vhCommit(QString());
        return ok;
    } catch (...) {
        if (started && aTransaction->Active())
            aTransaction->vhRollback(QStringLiteral("-a-e"));
        throw;
    }
}
