#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TPrawoData;
class TvhQuery;

// The cached permission rows of one group, read again on the database event "PRAWA".
class TQueryDlaGrupy {
public:
    explicit TQueryDlaGrupy(int32_t AId_Grupa);
    ~TQueryDlaGrupy();
    TQueryDlaGrupy(const TQueryDlaGrupy&) = delete;
    TQueryDlaGrupy& operator=(const TQueryDlaGrupy&) = delete;

    // jest: a row with the key exists; pozwolenie: its POZWOLENIE, false without a row.
    void getPozwolenie(const TPrawoData& APrawoData, bool& jest, bool& pozwolenie);

    int32_t FId_Grupa;
    std::unique_ptr<TvhQuery> FPrawaQuery;
};

// The cached rows of every group checked so far, one entry per group.
class TPrawaQuery {
public:
    void sprawdzPrawo(int32_t AId_Grupa, const TPrawoData& APrawoData, bool& jest, bool& pozwolenie);
    void Clear() { FListaQueryGrup.clear(); }

    std::vector<std::unique_ptr<TQueryDlaGrupy>> FListaQueryGrup;
};
