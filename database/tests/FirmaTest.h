#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "platform/firebird/FbStatement.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace vhdbtest {

// A test over a company database made from the schema on a temporary file: connected embedded, with a started
// transaction, both the global company database and transaction while the test runs.
class TFirmaTest : public ::testing::Test {
protected:
    explicit TFirmaTest(const QString& schema) : FFile(schema)
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~TFirmaTest() override
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Runs a statement in the test's transaction.
    void Exec(const QString& sql)
    {
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&FTr);
        statement.SetSQL(sql);
        statement.ExecQuery();
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// A suite over one company database made from the schema when the suite starts (Polacz from its
// SetUpTestSuite, Rozlacz from its TearDownTestSuite): connected embedded, the global company database and
// transaction while the suite runs.
class TFirmaSuite : public ::testing::Test {
protected:
    static void Polacz(const QString& schema)
    {
        File = std::make_unique<vhtest::TempFirebirdDatabase>(schema);
        Db = std::make_unique<TvhDatabase>();
        vhdbtest::ConnectEmbedded(*Db, *File);
        Tr = std::make_unique<TvhTransaction>();
        Tr->SetDefaultDatabase(Db.get());
        GlobalFirmaDatabase = Db.get();
        GlobalFirmaTransaction = Tr.get();
    }
    static void Rozlacz()
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        Tr.reset();
        Db.reset();
        File.reset();
    }

    static inline std::unique_ptr<vhtest::TempFirebirdDatabase> File;
    static inline std::unique_ptr<TvhDatabase> Db;
    static inline std::unique_ptr<TvhTransaction> Tr;
};

} // namespace vhdbtest
