#pragma once

#include "platform/rtl/DateTime.h"

#include <QObject>
#include <cstdint>
#include <memory>

class TDMsystem;
class TvhDatabase;
class TvhTransaction;
namespace systemdb {
class TQSTANPROGUZYT;
}

// A user's last choices in the programs (warehouse, sale and purchase places, cash and bank definitions,
// the lists' date range, the place of issue), kept per company database in one row of STANPROGUZYT.
class TStanProgUzyt : public QObject {
    Q_OBJECT

public:
    TStanProgUzyt(TvhDatabase* ADatabase, TDMsystem* aDMSystem);
    ~TStanProgUzyt() override;

    // Reads the current user's row; -1 (none) for the ids and the date-range index, 0 for the dates and
    // the place of issue when there is nothing to read.
    void Load();
    // Writes the state read by the last Load; nothing when it was not read.
    void Save();

    int32_t ID_Uzytkownik() const { return FID_Uzytkownik; }
    // Saves the previous user's state, then reads the new user's.
    void SetID_Uzytkownik(int32_t value);
    bool DataLoaded() const { return FDataLoaded; }
    void SetDataLoaded(bool value) { FDataLoaded = value; }
    TvhDatabase* Database() const { return FDatabase; }
    void SetDatabase(TvhDatabase* value) { FDatabase = value; }
    TvhTransaction* Transaction() const { return FTransaction.get(); }
    systemdb::TQSTANPROGUZYT* QStanProgUzyt() const { return FQStanProgUzyt.get(); }
    TDMsystem* DMSystem() const { return fDMSystem; }
    void SetDMSystem(TDMsystem* value) { fDMSystem = value; }

    int32_t ID_Magazyn() const { return FID_Magazyn; }
    void SetID_Magazyn(int32_t value) { FID_Magazyn = value; }
    int32_t ID_MiejsceSprzedazy() const { return FID_MiejsceSprzedazy; }
    void SetID_MiejsceSprzedazy(int32_t value) { FID_MiejsceSprzedazy = value; }
    int32_t ID_MiejsceZakupu() const { return FID_MiejsceZakupu; }
    void SetID_MiejsceZakupu(int32_t value) { FID_MiejsceZakupu = value; }
    int32_t ID_DefKBIK() const { return FID_DefKBIK; }
    void SetID_DefKBIK(int32_t value) { FID_DefKBIK = value; }
    int32_t ID_DefKBIB() const { return FID_DefKBIB; }
    void SetID_DefKBIB(int32_t value) { FID_DefKBIB = value; }
    int32_t ID_DefKBII() const { return FID_DefKBII; }
    void SetID_DefKBII(int32_t value) { FID_DefKBII = value; }
    int32_t DateRange_Index() const { return FDateRange_Index; }
    void SetDateRange_Index(int32_t value) { FDateRange_Index = value; }
    TDateTime DateRange_Min() const { return FDateRange_Min; }
    void SetDateRange_Min(TDateTime value) { FDateRange_Min = value; }
    TDateTime DateRange_Max() const { return FDateRange_Max; }
    void SetDateRange_Max(TDateTime value) { FDateRange_Max = value; }
    int32_t Id_MscWyst() const { return fId_MscWyst; }
    void SetId_MscWyst(int32_t value) { fId_MscWyst = value; }

private:
    // Only databases from version 177 on have the table: above 177, or 177 without a reorganisation.
    bool WersjaObslugiwana() const;
    bool UzytkownikIstnieje();
    void OpenUserRow();

    TvhDatabase* FDatabase;
    std::unique_ptr<TvhTransaction> FTransaction;
    std::unique_ptr<systemdb::TQSTANPROGUZYT> FQStanProgUzyt;
    TDMsystem* fDMSystem;
    int32_t FID_Uzytkownik = 0;
    bool FDataLoaded = false;
    int32_t FID_Magazyn = -1;
    int32_t FID_MiejsceSprzedazy = -1;
    int32_t FID_MiejsceZakupu = -1;
    int32_t FID_DefKBIK = -1;
    int32_t FID_DefKBIB = -1;
    int32_t FID_DefKBII = -1;
    int32_t FDateRange_Index = -1;
    TDateTime FDateRange_Min;
    TDateTime FDateRange_Max;
    int32_t fId_MscWyst = 0;
};
