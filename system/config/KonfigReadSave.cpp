/*
 * Loads and saves single configuration parameters, with each store bound to one table in the
 * system or the company database. Reads run on that database's global transaction, writes on an
 * edit transaction the store owns. Both saving methods end in Zapisz, which commits each change by
 * itself; the derived classes only choose the table and the database.
 */
#include "system/config/KonfigReadSave.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfTabela.h"
#include "system/config/ParamValue.h"

TKonfigReadSave::TKonfigReadSave(const QString& table, bool inSystemDatabase)
    : FDatabase(inSystemDatabase ? GlobalSystemDatabase : GlobalFirmaDatabase),
      FTransactionEdit(std::make_unique<TvhTransaction>()),
      FTabela(std::make_unique<TKonfTabela>(table))
{
    FTransactionEdit->SetDefaultDatabase(FDatabase);
    FTabela->Bind(FDatabase, inSystemDatabase ? GlobalSystemTransaction : GlobalFirmaTransaction, FTransactionEdit.get());
}

TKonfigReadSave::~TKonfigReadSave()
{
    // Closes the queries that run on the edit transaction before it is rolled back; left to member
    // destruction, they would close only after the rollback.
    FTabela.reset();
    if (FTransactionEdit->Active())
        FTransactionEdit->vhRollback(QStringLiteral("-a-e"));
}

bool TKonfigReadSave::HasOwner() const { return FTabela->HasOwner(); }

bool TKonfigReadSave::loadParam(int32_t aID_Param, int32_t aId_Subject, TParamValue& aValue)
{
    QString text;
    bool isNull = false;
    // Only a missing row clears the value: isNull is not consulted, so a row holding NULL still
    // goes through SetAsString.
    if (FTabela->Read(aID_Param, aId_Subject, text, isNull))
        aValue.SetAsString(text);
    else
        aValue.Clear();
    return true;
}

bool TKonfigReadSave::saveParam(int32_t aID_Param, int32_t aId_Subject, const TParamValue& aValue)
{
    Zapisz(aID_Param, aId_Subject, aValue.Value());
    return true;
}

TKonfZapis TKonfigReadSave::Zapisz(int32_t aID_Param, int32_t aId_Subject, const QString& text)
{
    // Text "5" over a stored "3" is committed and returns Zapisano true with Poprzednia "3"; "5"
    // over "5" returns Zapisano false without a commit.
    TvhZakresTransakcji zakres(*FTransactionEdit);
    TKonfZapis result = FTabela->Write(aID_Param, aId_Subject, text);
    // Nothing to keep where the row already held the text: the scope's end gives back the row it held.
    if (!result.Zapisano)
        return result;
    if (!zakres.Commit())
        throw Exception(QStringLiteral("Nie zatwierdzono zapisu parametru %1 w tabeli %2").arg(aID_Param).arg(FTabela->Table()));
    return result;
}

// KONFFIRMY and KONFPROGR have no owner column, so aId_Subject has no effect in this store and the
// next.
TKonfiguracjaFirmyReadSave::TKonfiguracjaFirmyReadSave() : TKonfigReadSave(QStringLiteral("KONFFIRMY"), false) {}

TKonfiguracjaProgramuReadSave::TKonfiguracjaProgramuReadSave() : TKonfigReadSave(QStringLiteral("KONFPROGR"), true) {}

TKonfiguracjaUzytkownikaReasSave::TKonfiguracjaUzytkownikaReasSave() : TKonfigReadSave(QStringLiteral("KONFUZYT"), true) {}

TKonfiguracjaUzytkownikFirmaReasSave::TKonfiguracjaUzytkownikFirmaReasSave()
    : TKonfigReadSave(QStringLiteral("KONFUZYT"), false) {}

TKonfiguracjaStanowiskaReasSave::TKonfiguracjaStanowiskaReasSave() : TKonfigReadSave(QStringLiteral("KONFSTANOW"), true) {}

TKonfiguracjaStanowiskaFirmyReadSave::TKonfiguracjaStanowiskaFirmyReadSave()
    : TKonfigReadSave(QStringLiteral("KONFSTANOW"), false) {}
