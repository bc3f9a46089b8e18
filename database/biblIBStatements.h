#pragma once

#include "database/vhQuery.h"
#include "database/vhSQL.h"

#include <QString>
#include <cstdint>
#include <memory>

class TvhTransaction;

// Bases of the small named statements: each descendant fixes its text in SetSQLText (SetQuerySQLText for
// queries). Create them with Create<Descendant>(), which binds the database and the transaction and then
// asks the descendant for its text; a descendant takes the base's constructor with
// "using Base::Base;". Without a transaction the statement runs in the database's global one.

// A statement of the company database (GlobalFirmaDatabase, GlobalFirmaTransaction).
class TvhSQLLMK : public TvhSQL {
    Q_OBJECT

public:
    TvhSQLLMK(QObject* aOwner, TvhTransaction* aTransaction);

    template <typename T>
    static std::unique_ptr<T> Create(QObject* aOwner = nullptr, TvhTransaction* aTransaction = nullptr)
    {
        auto statement = std::make_unique<T>(aOwner, aTransaction);
        statement->SetSQLText();
        return statement;
    }

    virtual void SetSQLText() = 0;
};

// A statement of the system database (GlobalSystemDatabase, GlobalSystemTransaction).
class TvhSQLSys : public TvhSQL {
    Q_OBJECT

public:
    TvhSQLSys(QObject* aOwner, TvhTransaction* aTransaction);

    template <typename T>
    static std::unique_ptr<T> Create(QObject* aOwner = nullptr, TvhTransaction* aTransaction = nullptr)
    {
        auto statement = std::make_unique<T>(aOwner, aTransaction);
        statement->SetSQLText();
        return statement;
    }

    virtual void SetSQLText() = 0;
};

// A query of the company database (GlobalFirmaDatabase, GlobalFirmaTransaction).
class TvhQrLMK : public TvhQuery {
    Q_OBJECT

public:
    TvhQrLMK(QObject* aOwner, TvhTransaction* aTransaction);

    template <typename T>
    static std::unique_ptr<T> Create(QObject* aOwner = nullptr, TvhTransaction* aTransaction = nullptr)
    {
        auto query = std::make_unique<T>(aOwner, aTransaction);
        query->SetQuerySQLText();
        return query;
    }

    virtual void SetQuerySQLText() = 0;
};

// The data a document number is built from.
class TDaneNumeracjaClass {
public:
    int32_t Id_Tabeli1 = 0;
    int32_t Id_Tabeli2 = 0;
    int32_t Id_Tabeli3 = 0;
    int32_t id_RokObr = 0;       // fiscal year
    int32_t ID_MiesObr = 0;      // fiscal month
    int32_t ID_GrupaDok = 0;     // document group
    int32_t Id_SpisDok = 0;      // document list
    int32_t Id_Uzytkownik = 0;   // user
    int32_t Id_Akwizytor = 0;    // sales representative
    int32_t ID_RaportKBI = 0;
    int32_t ID_MscWystDok = 0;   // place of issue
    int32_t ROKKAL = 0;          // calendar year
    int32_t NREWI = 0;
    QString DodOznNr;            // additional number marks
    QString DodOznNr2;
    QString FormatNumeracji;     // the numbering format
};
