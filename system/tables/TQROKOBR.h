#pragma once

#include "tables/generated/system-database.h"

#include <QString>
#include <cstdint>

// "2024" for a fiscal year within one calendar year, "2024/2025" over two, "2024-2026" for a longer one;
// ERangeError for a year or month count the name cannot hold.
QString NazwaRokuObr(int aRokObr, int aMiesStart, int aIleMies);

// The company's calendar years.
class TQROKKAL : public systemdb::TQROKKAL {
public:
    explicit TQROKKAL(QObject* AOwner = nullptr);

    int32_t getID_RokKal(int aRokKal);
    int GetMaxRokKal();
    // Years of 10000 and above are placeholders, not calendar years.
    int GetMinRokKal();
};

// The company's fiscal years; the ROKOBR field shows the year's name.
class TQROKOBR : public systemdb::TQROKOBR {
public:
    explicit TQROKOBR(QObject* AOwner = nullptr);

    int32_t getID_RokObr(int aRokObr);
    int GetMaxRokObr();
    int GetMinRokObr();
    // The name of the current row's fiscal year.
    QString GetStrRok();
    int32_t GetId_RokObrMaxClose();
    int32_t GetId_RokObrMinOpen();
};
