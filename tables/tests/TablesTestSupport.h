#pragma once

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/CatalogueIndex.h"
#include "tables/generated/Registry.h"
#include "testing/FirebirdFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <memory>

namespace tablestest {

inline QStringList FieldNames(const TvhQuery& query)
{
    QStringList names;
    for (const auto& field : query.Fields())
        names << field->FieldName();
    return names;
}

// Selects the query's fields by name from its table.
inline void SelectFields(TvhQuery& query, const QString& where)
{
    query.SqlSet(FieldNames(query).join(QStringLiteral(", ")), query.PrimaryTableName(), where);
}

// The catalogue entries of a class and of one of its flags.
inline const tables::TCatalogueClass& ClassInfo(const char* name)
{
    for (const auto& info : tables::CatalogueClasses())
        if (QByteArray(info.ClassName) == name)
            return info;
    throw std::runtime_error(std::string("no class ") + name);
}

inline const tables::TCatalogueFlag& Flag(const char* className, const char* property)
{
    for (const auto& flag : tables::CatalogueFlags())
        if (QByteArray(flag.ClassName) == className && QByteArray(flag.Property) == property)
            return flag;
    throw std::runtime_error(std::string("no flag ") + className + "." + property);
}

// The message of the error the action raises; empty when it raises none.
inline QString FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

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

// The company database with errors raised instead of shown, and a statement runner that commits.
class TCompanyWritingTest : public TCompanyDatabaseTest {
protected:
    TDbErrorHandlingTypeScope FMode{htBezOkna};

    static void Exec(const QString& sql)
    {
        if (!Tr->Active()) {
            ASSERT_TRUE(Tr->vhBeginTrans(QString()));
        }
        TvhSQL statement;
        statement.SetTransaction(Tr.get());
        statement.SetSQL(sql);
        ASSERT_TRUE(statement.vhExecQuery(QString())) << sql.toStdString();
        ASSERT_TRUE(Tr->vhCommit(QString()));
    }
};

// The writing company database with the messages that would be shown collected, and the shared
// dictionaries freed after each test so that none carries cached rows into the next.
class TCompanyMessagesTest : public TCompanyWritingTest {
protected:
    QStringList FShown;
    TMessageRedirect FRedirect{true, [this](const QString& text) { FShown << text; }};

    void SetUp() override { MessageRedirect = &FRedirect; }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        ZwolnijObiektyWspolne();
        TCompanyWritingTest::TearDown();
    }
};

} // namespace tablestest
