#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "platform/firebird/FbStatement.h"

#include <QString>
#include <gtest/gtest.h>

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

} // namespace vhdbtest
