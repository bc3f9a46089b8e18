#include "system/config/KonfigReadSave.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/config/ParamValue.h"

TKonfigReadSave::TKonfigReadSave(const QString& table, const QString& alias, const QString& ownerColumn,
                                 bool inSystemDatabase)
    : FOwnerColumn(ownerColumn),
      FDatabase(inSystemDatabase ? GlobalSystemDatabase : GlobalFirmaDatabase),
      FTransactionEdit(std::make_unique<TvhTransaction>()),
      FSelectSQL(std::make_unique<TvhSQL>()),
      FInsertSQL(std::make_unique<TvhSQL>()),
      FUpdateSQL(std::make_unique<TvhSQL>())
{
    FTransactionEdit->SetDefaultDatabase(FDatabase);
    const QString owner = ownerColumn.isEmpty()
        ? QString()
        : QStringLiteral(" AND %1.%2 = :%2").arg(alias, ownerColumn);
    FSelectSQL->SetSQL(QStringLiteral("SELECT %1.WARTOSC FROM %2 %1 WHERE %1.NUMERPARAM = :NUMERPARAM").arg(alias, table) + owner);
    FSelectSQL->SetDatabase(FDatabase);
    FSelectSQL->SetTransaction(inSystemDatabase ? GlobalSystemTransaction : GlobalFirmaTransaction);
    FInsertSQL->SetSQL(ownerColumn.isEmpty()
        ? QStringLiteral("INSERT INTO %1  (NUMERPARAM, WARTOSC) VALUES (:NUMERPARAM, :WARTOSC)").arg(table)
        : QStringLiteral("INSERT INTO %1  (NUMERPARAM, %2, WARTOSC) VALUES (:NUMERPARAM, :%2, :WARTOSC)").arg(table, ownerColumn));
    FUpdateSQL->SetSQL(QStringLiteral("UPDATE %1  SET WARTOSC = :WARTOSC WHERE NUMERPARAM = :NUMERPARAM").arg(table)
                       + (ownerColumn.isEmpty() ? QString() : QStringLiteral(" AND %1 = :%1").arg(ownerColumn)));
    for (TvhSQL* statement : {FInsertSQL.get(), FUpdateSQL.get()}) {
        statement->SetDatabase(FDatabase);
        statement->SetTransaction(FTransactionEdit.get());
    }
}

TKonfigReadSave::~TKonfigReadSave()
{
    for (TvhSQL* statement : {FSelectSQL.get(), FInsertSQL.get(), FUpdateSQL.get()})
        statement->vhClose(QStringLiteral("-a-e"));
    if (FTransactionEdit->Active())
        FTransactionEdit->vhRollback(QStringLiteral("-a-e"));
}

void TKonfigReadSave::Execute(TvhSQL& statement)
{
    // The database layer reports the failure; this store only needs to know it happened.
    if (!statement.vhExecQuery(QString()))
        throw Exception(statement.LastErrorStr());
}

bool TKonfigReadSave::loadParam(int32_t aID_Param, int32_t aId_Subject, TParamValue& aValue)
{
    bool ok = true;
    try {
        if (FSelectSQL->Transaction() && !FSelectSQL->Transaction()->Active())
            static_cast<TvhTransaction*>(FSelectSQL->Transaction())->vhBeginTrans(QStringLiteral("-c"));
        FSelectSQL->Param(0).SetAsInteger(aID_Param);
        if (HasOwner())
            FSelectSQL->Param(1).SetAsInteger(aId_Subject);
        Execute(*FSelectSQL);
        if (FSelectSQL->Eof())
            aValue.Clear();
        else
            aValue.SetAsString(FSelectSQL->Field(0).AsString());
    } catch (const std::exception&) {
        ok = false;
    }
    FSelectSQL->vhClose(QStringLiteral("-a-e"));
    return ok;
}

bool TKonfigReadSave::saveParam(int32_t aID_Param, int32_t aId_Subject, const TParamValue& aValue)
{
    try {
        FTransactionEdit->vhBeginTrans(QString());
        FUpdateSQL->Param(0).SetAsString(aValue.Value());
        FUpdateSQL->Param(1).SetAsInteger(aID_Param);
        if (HasOwner())
            FUpdateSQL->Param(2).SetAsInteger(aId_Subject);
        Execute(*FUpdateSQL);
        if (FUpdateSQL->RowsAffected() == 0) {
            int i = 0;
            FInsertSQL->Param(i++).SetAsInteger(aID_Param);
            if (HasOwner())
                FInsertSQL->Param(i++).SetAsInteger(aId_Subject);
            FInsertSQL->Param(i).SetAsString(aValue.Value());
            Execute(*FInsertSQL);
        }
        FTransactionEdit->vhCommit(QString());
        return true;
    } catch (...) {
        if (FTransactionEdit->Active())
            FTransactionEdit->vhRollback(QStringLiteral("-a-e"));
        if (!HasOwner())
            throw;
        return false;
    }
}

TKonfiguracjaFirmyReadSave::TKonfiguracjaFirmyReadSave()
    : TKonfigReadSave(QStringLiteral("KONFFIRMY"), QStringLiteral("K"), QString(), false) {}

TKonfiguracjaProgramuReadSave::TKonfiguracjaProgramuReadSave()
    : TKonfigReadSave(QStringLiteral("KONFPROGR"), QStringLiteral("K"), QString(), true) {}

TKonfiguracjaUzytkownikaReasSave::TKonfiguracjaUzytkownikaReasSave()
    : TKonfigReadSave(QStringLiteral("KONFUZYT"), QStringLiteral("KU"), QStringLiteral("ID_UZYTKOWNIK"), true) {}

TKonfiguracjaUzytkownikFirmaReasSave::TKonfiguracjaUzytkownikFirmaReasSave()
    : TKonfigReadSave(QStringLiteral("KONFUZYT"), QStringLiteral("KU"), QStringLiteral("ID_UZYTKOWNIK"), false) {}

TKonfiguracjaStanowiskaReasSave::TKonfiguracjaStanowiskaReasSave()
    : TKonfigReadSave(QStringLiteral("KONFSTANOW"), QStringLiteral("KS"), QStringLiteral("ID_STANOW"), true) {}

TKonfiguracjaStanowiskaFirmyReadSave::TKonfiguracjaStanowiskaFirmyReadSave()
    : TKonfigReadSave(QStringLiteral("KONFSTANOW"), QStringLiteral("KS"), QStringLiteral("ID_STANOW"), false) {}
