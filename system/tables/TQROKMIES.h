#pragma once

#include "database/vhQuery.h"
#include "system/shared/zgStr.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

class TmyIF;
class TmySIF;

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
};
