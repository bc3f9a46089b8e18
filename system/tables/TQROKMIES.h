#pragma once

#include "database/vhQuery.h"
#include "tables/shared/zgStr.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class TmyIF;
class TmySIF;
class TField;

// The company's months joined with their calendar and fiscal years; months without a fiscal year have
// ID_ROKOBR 0. The look-ups scan the rows the query holds, opening it first when it is closed; 0 stands
// for "not found".
class TQROKMIES : public TvhQuery {
public:
    explicit TQROKMIES(QObject* AOwner = nullptr);

    int32_t GetID_MiesObr(int aRok, int aMies);
    int32_t GetID_MiesObr(const QDate& aDate);
    int32_t GetId_RokObrFromDate(const QDate& aDate);
    int32_t GetId_RokKal(int32_t aId_MiesObr);
    int32_t GetId_RokObr(int32_t aId_MiesObr);
    void GetRokMiesFromId_MiesObr(int32_t aId_MiesObr, int& aRokKal, int& aMiesKal);
    int32_t GetStatus(TRodzMod aMod, int32_t aID_MiesObr);
    int32_t GetStatus(TRodzMod aMod, int aRok, int aMies);
    bool JestFk(int aRok, int aMiesiac);
    bool JestGm(int aRok, int aMiesiac);
    // "2024", "2024/2025" for a year over two calendar years, "2024-2026" for a longer one; empty when
    // the fiscal year is not found.
    QString GetStrRok(int32_t aID_RokObr);
    QDate GetDateStartRokObr(int32_t aID_RokObr);
    QDate GetDateEndRokObr(int32_t aID_RokObr);
    // The calendar year and month of the month with that sequence number in the fiscal year; false, the
    // outputs untouched, when there is none.
    bool GetRokMiesKal(int32_t AID_RokObr, int ANrKolwRokuObr, uint16_t& ARok, uint16_t& AMies);
    int32_t GetFirstID_MiesObrInYear(int32_t aID_RokObr);
    // The month ids of the rows with both values, read again first.
    QList<int32_t> GetFiltrRokStatus(TField* aFieldRok, TField* aFieldStatus, int aValueRok, int aValueStatus);
    // "Styczeń 2024" for the first (last) month of the fiscal year with that module status; empty text and
    // zero outputs when there is none.
    QString GetFirstMies(TRodzMod aMod, int aStatus, int32_t aID_RokObr, int32_t& aID_MiesObr, int& aMiesKal);
    QString GetLastMies(TRodzMod aMod, int aStatus, int32_t aID_RokObr, int32_t& aID_MiesObr, int& aMiesKal,
                        int& aNrKolejny);
    // Over every fiscal year; aID_RokObr is left alone when no month matches.
    QString GetLastMiesBezRokObr(TRodzMod aMod, int aStatus, int32_t& aID_MiesObr, int& aMiesKal, int& aNrKolejny,
                                 int32_t& aID_RokObr);
    // The first and last day of the months with that module status; invalid dates when there is none.
    void GetMinMaxDateStatus(TRodzMod aMod, int aStatus, QDate& aDateMin, QDate& aDateMax);
    void GetMinMaxDateStatusForYear(TRodzMod aMod, int aStatus, int32_t aID_RokObr, QDate& aDateMin,
                                    QDate& aDateMax);
    // The span of the months that belong to a fiscal year; invalid when none does.
    QDate GetMinDateInFirmaForRokObr();
    QDate GetMaxDateInFirmaForRokObr();

    TmyIF* ID_ROKKAL = nullptr;
    TmyIF* ROKKAL = nullptr;
    TmySIF* ROKKALZAMKNIETY = nullptr;
    TmySIF* BEZZASILKOW = nullptr;
    TmyIF* ID_ROKOBR = nullptr;
    TmyIF* ROKOBR = nullptr;
    TmySIF* ROKOBRZAMKNIETY = nullptr;
    TmyIF* MIESSTART = nullptr;
    TmyIF* ILEMIES = nullptr;
    TmyIF* ID_MIESOBR = nullptr;
    TmySIF* STATUSFK = nullptr;
    TmySIF* STATUSGM = nullptr;
    TmySIF* STATUSKDPL = nullptr;
    TmySIF* MIESKAL = nullptr;
    TmySIF* NRKOLWROKUOBR = nullptr;
    TmySIF* STATUSST = nullptr;
    TmySIF* STATUSWP = nullptr;
    TmySIF* STATUSRR = nullptr;
    TmySIF* STATUSVAT = nullptr;
    TmySIF* STATUSKPIR = nullptr;
    TmySIF* STATUSZP = nullptr;

private:
    // Positions the query on the first row the condition accepts; false past the last row.
    bool Znajdz(const std::function<bool()>& warunek);
    bool ZnajdzMiesiac(int aRok, int aMies);
    bool ZnajdzId(int32_t aId_MiesObr);
    bool ZnajdzRokObr(int32_t aID_RokObr);
    TmySIF* StatusField(TRodzMod aMod) const;
    void Przegladaj(const std::function<void()>& wiersz);
    // The month of the fiscal year (any year for aID_RokObr < 0) with that status and the extreme sequence
    // number: the smallest when aPierwszy, else the greatest.
    QString SkrajnyMiesiac(TRodzMod aMod, int aStatus, int32_t aID_RokObr, bool aPierwszy, int32_t& aID_MiesObr,
                           int& aMiesKal, int& aNrKolejny, int32_t* aID_RokObrWybrany);
    void MinMaxDate(TRodzMod aMod, int aStatus, const std::function<bool()>& warunek, QDate& aDateMin,
                    QDate& aDateMax);
};
