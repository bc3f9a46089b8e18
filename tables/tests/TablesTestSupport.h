#pragma once

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "tables/generated/Registry.h"
#include "testing/FirebirdFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tablestest {

inline QString CompanySchema()
{
    QFile file(QStringLiteral(TABLES_SCHEMA_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One embedded company database made from the generated schema, shared by the tests of a suite (making
// it runs a few thousand statements), the company connection and browse transaction on it, and the
// table-definition ids assigned.
class TCompanyDatabaseTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        File = std::make_unique<vhtest::TempFirebirdDatabase>(CompanySchema());
        const QFileInfo info(File->FilePath());
        Db = std::make_unique<TvhDatabase>();
        Db->SetRemoteSerwer(false);
        Db->SetDatabaseDir(info.absolutePath());
        Db->SetDatabaseFileName(info.fileName());
        Db->SetDatabaseFileExt(QString());
        Db->PrepareParams();
        Db->SetConnected(true);
        Tr = std::make_unique<TvhTransaction>();
        Tr->SetDefaultDatabase(Db.get());
        GlobalFirmaDatabase = Db.get();
        GlobalFirmaTransaction = Tr.get();
        tables::AssignTableDefinitionIds();
    }
    static void TearDownTestSuite()
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        Tr.reset();
        Db.reset();
        File.reset();
    }

protected:
    void TearDown() override
    {
        if (Tr->Active())
            Tr->vhRollback(QString());
    }

    static inline std::unique_ptr<vhtest::TempFirebirdDatabase> File;
    static inline std::unique_ptr<TvhDatabase> Db;
    static inline std::unique_ptr<TvhTransaction> Tr;
};

} // namespace tablestest
