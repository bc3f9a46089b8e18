#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class TParamValue;
class TvhDatabase;
class TvhSQL;
class TvhTransaction;

// Reads and writes the parameters of one configuration scope in its table.
class TKonfigReadSave {
public:
    virtual ~TKonfigReadSave();
    TKonfigReadSave(const TKonfigReadSave&) = delete;
    TKonfigReadSave& operator=(const TKonfigReadSave&) = delete;

    // False when the read failed (the value is then left as it was); no row clears the value.
    bool loadParam(int32_t aID_Param, int32_t aId_Subject, TParamValue& aValue);
    // Update, then insert when no row was touched. A failure rolls back; the stores with an owner
    // answer false, the others raise.
    bool saveParam(int32_t aID_Param, int32_t aId_Subject, const TParamValue& aValue);

    TvhDatabase* Database() const { return FDatabase; }
    bool HasOwner() const { return !FOwnerColumn.isEmpty(); }

protected:
    // The table and its owner column (empty for none); the system or the company database.
    TKonfigReadSave(const QString& table, const QString& alias, const QString& ownerColumn, bool inSystemDatabase);

private:
    void Execute(TvhSQL& statement);

    QString FOwnerColumn;
    TvhDatabase* FDatabase = nullptr;
    std::unique_ptr<TvhTransaction> FTransactionEdit;
    std::unique_ptr<TvhSQL> FSelectSQL;
    std::unique_ptr<TvhSQL> FInsertSQL;
    std::unique_ptr<TvhSQL> FUpdateSQL;
};

class TKonfiguracjaFirmyReadSave : public TKonfigReadSave {
public:
    TKonfiguracjaFirmyReadSave();
};

class TKonfiguracjaProgramuReadSave : public TKonfigReadSave {
public:
    TKonfiguracjaProgramuReadSave();
};

class TKonfiguracjaUzytkownikaReasSave : public TKonfigReadSave {
public:
    TKonfiguracjaUzytkownikaReasSave();
};

class TKonfiguracjaUzytkownikFirmaReasSave : public TKonfigReadSave {
public:
    TKonfiguracjaUzytkownikFirmaReasSave();
};

class TKonfiguracjaStanowiskaReasSave : public TKonfigReadSave {
public:
    TKonfiguracjaStanowiskaReasSave();
};

class TKonfiguracjaStanowiskaFirmyReadSave : public TKonfigReadSave {
public:
    TKonfiguracjaStanowiskaFirmyReadSave();
};
