#pragma once

#include "print/engine/settings/PrintSaver.h"

#include <QHash>

namespace systemdb {
class TQPRINT_FIRMAPARAMS;
class TQPRINT_KIT_NAGL;
class TQPRINT_KIT_POZ;
class TQPRINT_PARAMS;
class TQPRINT_STANPARAMS;
class TQPRINT_STANPARAMSDEF;
} // namespace systemdb
class TvhQuery;
class TvhSQL;
class TvhTransaction;

// Keeps printout settings in the system database: workstation and program values in the configuration,
// everything else in the PRINT_ tables. A bracket runs in one transaction of its own, committed only by
// a write that succeeded; every value reaches the database as a bound parameter. Kits and text-mode items
// written for the first time take their database keys, and the settings that name them follow once the
// write is committed.
class TPrintSaverIB : public TPrintSaver {
    Q_OBJECT
public:
    explicit TPrintSaverIB(QObject* AOwner);
    ~TPrintSaverIB() override;

protected:
    bool BeginWrite(TPrintParamList* aPrintParamList) override;
    void WriteGlobalParams(bool DoNazwaPlikDodajNazwaFirma) override;
    void WriteStanParams(const TPrintStanValues& aValues) override;
    void WritePrintParams(const TPrintPrintoutValues& aValues) override;
    void WriteParam(TPrintParam* aPrintParam) override;
    void WriteActKitOfParams(int32_t aID) override;
    void WriteTxtPaperSize(TTxtPaperSize* aPaperSize) override;
    void WriteTxtCodePrinter(TTxtCodePrinter* aCodePrinter) override;
    void WriteSaveToRegisterKind(TPrintSaveToRegisterKind aKind) override;
    int32_t WriteKitOfParams(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit) override;
    void WriteKitParam(int32_t aKitID, const QString& aKitName, const QString& aValue,
                       TPrintParamWindow aPrintParamOnWindow, bool aCanChange, int32_t aParamNo,
                       TSaveParamState aKitState) override;
    void CommitWrite() override;
    void EndWrite() override { Close(); }
    bool BeginRead(TPrintParamList* aPrintParamList) override;
    void ReadGlobalParams(bool& DoNazwaPlikDodajNazwaFirma) override;
    void ReadStanParams(TPrintStanValues& aValues) override;
    void ReadPrintParams(TPrintPrintoutValues& aValues) override;
    void ReadParams(TPrintParamList* aPrintParamList) override;
    void ReadActKitOfParams(int32_t& aID) override;
    void ReadSaveToRegisterKind(int32_t& aKind) override;
    void ReadTxtPaperSizes(TSaveParamList* aList) override;
    void ReadTxtCodePrinters(TSaveParamList* aList) override;
    void ReadKitsOfParams(TPrintParamList* aPrintParamList) override;
    void ReadKitParams(TKitOfParams* aKit) override;
    void CommitRead() override;
    void EndRead() override { Close(); }

private:
    void Open(bool aReadOnly, TPrintParamList* aPrintParamList);
    void Close();
    // A text-mode item: inserted under a generator key, updated or deleted.
    void WriteTxtItem(const QString& aTable, TSaveParam* aItem, const QStringList& aColumns,
                      const QList<QVariant>& aValues, QHash<int32_t, int32_t>& aNewKeys);
    int32_t WriteUserKit(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit);
    int32_t WritePredefinedKit(const TPrintKitRecord& aKit);
    void SetKitColumns(const TPrintKitRecord& aKit);
    void ExecSql(const QString& aSql, const QList<std::pair<QString, QVariant>>& aParams);
    void OpenQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                   const QList<std::pair<QString, int32_t>>& aParams);
    static void Check(bool aDone, const QString& aWhat);

    int32_t fCurrID_PRINT_STANPARAMS = -1;
    TvhTransaction* fEditTrans;
    systemdb::TQPRINT_STANPARAMS* fQStanParams;
    systemdb::TQPRINT_PARAMS* fQPrintParams;
    systemdb::TQPRINT_STANPARAMSDEF* fQStanParamsDef;
    systemdb::TQPRINT_FIRMAPARAMS* fQStanFirmaParams;
    systemdb::TQPRINT_KIT_NAGL* fQKitNagl;
    systemdb::TQPRINT_KIT_POZ* fQKitPoz;
    TvhSQL* fSql;
    TvhQuery* fQuery;
    int32_t fId_Wydruk = 0;
    int32_t fWrittenTxtCodePrinter = 0;
};
