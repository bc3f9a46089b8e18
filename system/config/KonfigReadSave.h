#pragma once

#include "system/config/KonfTabela.h"

#include <QString>
#include <cstdint>
#include <memory>

class TParamValue;
class TvhDatabase;
class TvhTransaction;

// Reads and writes the parameters of one configuration scope in its table.
class TKonfigReadSave {
public:
    virtual ~TKonfigReadSave();
    TKonfigReadSave(const TKonfigReadSave&) = delete;
    TKonfigReadSave& operator=(const TKonfigReadSave&) = delete;

    // No row clears the value. A failed read raises and leaves the value as it was.
    bool loadParam(int32_t aID_Param, int32_t aId_Subject, TParamValue& aValue);
    // The value's text, written by Zapisz.
    bool saveParam(int32_t aID_Param, int32_t aId_Subject, const TParamValue& aValue);
    // The scope's one write: changes the row, or adds it when there is none, in the store's own transaction, and
    // tells what it replaced; a row already holding the text is left alone. A failure rolls back and raises.
    TKonfZapis Zapisz(int32_t aID_Param, int32_t aId_Subject, const QString& text);

    TvhDatabase* Database() const { return FDatabase; }
    bool HasOwner() const;

protected:
    // The table (its owner column follows from it); the system or the company database.
    TKonfigReadSave(const QString& table, bool inSystemDatabase);

private:
    TvhDatabase* FDatabase = nullptr;
    std::unique_ptr<TvhTransaction> FTransactionEdit;
    std::unique_ptr<TKonfTabela> FTabela;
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
