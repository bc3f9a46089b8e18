#pragma once

#include "tables/shared/zgStr.h"

#include <QDate>
#include <QString>
#include <cstdint>

// The company's periods as the modules ask about them: fiscal years and months by date, year bounds, the
// first open or last closed month of a module and the module statuses of months (1 open, 2 closed, 0 not
// opened). Most answers come from the shared month dictionary; the current period context is set at once.
class TDMDate {
public:
    void UstawProperty(int32_t AID_MiesiacFk, int32_t AMiesiacStartowy, int32_t AId_RokObr, int32_t AId_Rok,
                       bool AOtwartyMiesFK, bool AOtwartyRokFK, const QString& ARokCaption, uint16_t AMinRok,
                       uint16_t ARokKDPL, uint16_t ARokStartowy, uint16_t AIleMiesiecy, uint16_t AMiesiacFk,
                       uint16_t ARokFk);

    bool OtwartyMiesFK() const { return FOtwartyMiesFK; }
    bool OtwartyRokFK() const { return FOtwartyRokFK; }
    int32_t Id_MiesiacFK() const { return FID_MiesiacFk; }
    int32_t MiesiacStartowy() const { return fMiesiacStartowy; }
    int32_t Id_RokObr() const { return fId_RokObr; }
    int32_t Id_Rok() const { return fId_Rok; }
    const QString& RokCaption() const { return FRokCaption; }
    uint16_t MinRok() const { return fMinRok; }
    uint16_t Rok() const { return FRokKDPL; }
    uint16_t RokStartowy() const { return fRokStartowy; }
    uint16_t IleMiesiecy() const { return fIleMiesiecy; }
    uint16_t MiesiacFk() const { return FMiesiacFk; }
    uint16_t RokFk() const { return FRokFk; }

    QString GetCiagRokuObrNpId(int32_t Id_RokObr);
    QString GetCiagRokuObrNpDaty(const QDate& Data);
    QDate GetDateKoniecRokObr(int32_t AID_ROKOBR);
    QDate GetDateKoniecRokObr();
    QDate GetDateStartRokObr(int32_t AID_ROKOBR);
    QDate GetDateStartRokObr();
    bool GetRokMiesKal(int32_t AID_RokObr, int ANrKolwRokuObr, uint16_t& ARok, uint16_t& AMies);
    int32_t GetFirstIDMiesObr();
    int32_t GetFirstIDMiesObrDlaRok(int32_t aId_RokObr);
    int32_t GetId_RokObr(int32_t aId_MiesObr);
    int32_t GetId_RokObrNpDaty(const QDate& Data);
    int32_t GetIDMiesObr(int Rok, int Mies);
    int32_t GetIDMiesObrData(const QDate& Data);
    void GetRokMiesKalNpId_MiesObr(int32_t AId_MiesObr, int& RokKal, int& MiesKal);
    bool JestFk(int rok, int miesiac);
    bool JestGm(int rok, int miesiac);
    QDate GetMaxDateInFirma();
    QDate GetMinDateInFirma();
    QString GetFirstOpenMiesST(int32_t& ID_MiesObr, int& Miesiac_kal, int32_t ID_RokObr);
    QString GetFirstOpenMiesWP(int32_t& ID_MiesObr, int& Miesiac_kal, int32_t ID_RokObr);
    QString GetOstZamknietyMiesST(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t ID_RokObr);
    QString GetOstMiesFK(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t& ID_RokObr, int aStatus);
    QString GetOstMiesKpir(int32_t& ID_MiesObr, int& Miesiac_kal, int& KolMies, int32_t& ID_RokObr, int aStatus);
    // The span of the months with the status: within the fiscal year for accounting, over all years else.
    void WywolajStoredProcDlaMinMaxMies(TRodzMod weDlaProg, int weStatus, int32_t weId_RokObr, QDate& DtOd,
                                        QDate& DtDo);
    void GetDataOdDo_StatusFK(int weStatus, int32_t weId_RokObr, QDate& DtOd, QDate& DtDo);
    void GetDataOdDo_StatusGM(int weStatus, QDate& DtOd, QDate& DtDo);
    void GetDataOdDo_StatusRR(int weStatus, QDate& DtOd, QDate& DtDo);
    void GetDataOdDo_StatusZP(int weStatus, QDate& DtOd, QDate& DtDo);

    bool MiesiacOtwarty(int Rok, int Mies);
    bool MiesiacOtwartyFK(int Rok, int Mies);
    bool OtwartyFK(int32_t ID_MiesObr);
    bool MiesiacOtwartyGM(int Rok, int Mies);
    bool MiesiacOtwartyKpir(int Rok, int Mies);
    bool OtwartyKpir(int32_t ID_MiesObr);
    bool OtwartyMiesST(int32_t ID_MiesObr);
    bool MiesiacKpir(int32_t Id_Miesobr);
    bool MiesiacKpir(int Rok, int Mies);
    bool MiesiacZamkietyFK(const QDate& aData);
    bool MiesiacZamkietyKpir(const QDate& aData);
    bool MiesiacZamkietyKpir(int Rok, int Mies);
    bool MiesiacZamkietyZP(const QDate& aData);
    bool MiesiacZamknietyRR(const QDate& aData);

    // The calendar year and month of the KolMies-th month of the current fiscal year.
    void GetMIEROK(int KolMies, int& Year, int& Month) const;
    // "STY.24".
    QString GetNazMIEROK(int KolMies) const;
    // "Styczeń 2024".
    QString GetNazMIESIACROK(int KolMies) const;
    // The position of the date's month in a fiscal year starting at (aRokStartowy, aMcStartowy), from 1; 0 for
    // no date and for a date before the starting month.
    static uint16_t GetNrMies(const QDate& Data, int aRokStartowy, int aMcStartowy);
    uint16_t GetNrMies(const QDate& Data) const;
    QDate GetMaxDateInYear() const;
    QDate GetMinDateInYear() const;
    QDate DataOdMiesFk() const;
    QDate DataDoMiesFk() const;
    // The position of the last open or closed accounting month of the current fiscal year.
    uint16_t GetLastNrMiesKKH();
    int GetFirstMiesDlaRok(int32_t aId_RokObr);
    int GetFirstRokDlaRok(int32_t aId_RokObbr);
    // The last calendar month present in the calendar year of the current accounting month.
    uint8_t LastMonthInActYear();
    // The first calendar month open for any of the modules named; at least one must be.
    void GetPierwszyOtwartyRokMiesKal(bool Gm, bool Fk, bool kdpl, int& RokKal, int& MiesKal);
    // aData, or the first day of the first month from aData on that the module has not closed when later.
    QDate MiesiacPierwszyOtwartyFK(const QDate& aData);
    QDate MiesiacPierwszyOtwartyRR(const QDate& aData);
    // The date of the first opening-balance document, else the first day of the open accounting months.
    QDate SetDateBO_WP();
    // Opens the first month of the current fiscal year for fixed assets (aST) or the other module and gives
    // its month id and calendar month; committed at once.
    int32_t SetFirstMiesSt_WP(bool aST, int& aMiesKal);

private:
    bool StatusJest(TRodzMod aMod, int Rok, int Mies, int aStatus);
    bool StatusJest(TRodzMod aMod, int32_t aID_MiesObr, int aStatus);
    QDate MiesiacPierwszyOtwarty(const QString& aKolumna, const QDate& aData);

    bool FOtwartyMiesFK = false;
    bool FOtwartyRokFK = false;
    int32_t FID_MiesiacFk = 0;
    int32_t fMiesiacStartowy = 0;
    int32_t fId_RokObr = 0;
    int32_t fId_Rok = 0;
    QString FRokCaption;
    uint16_t fMinRok = 0;
    uint16_t FRokKDPL = 0;
    uint16_t fRokStartowy = 0;
    uint16_t fIleMiesiecy = 0;
    uint16_t FMiesiacFk = 0;
    uint16_t FRokFk = 0;
};
