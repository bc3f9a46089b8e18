// An embedded company database made from the generated schema, shared by a test suite: each test fills the
// translation tables, then connects it as the company database and through the UTF-8 connection manager,
// with the translation manager ready on a company configuration.
#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "exchange/translation/TranslationMgr.h"
#include "system/config/KonfiguracjaOxu.h"
#include "tables/tests/TablesTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace exchangetest {

class TranslationDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        File = std::make_unique<vhtest::TempFirebirdDatabase>(tablestest::CompanySchema());
        tables::AssignTableDefinitionIds();
    }
    static void TearDownTestSuite() { File.reset(); }

    // Runs the script that fills the tables and connects both ways; the manager is made but not set up.
    void Polacz(const QString& skrypt)
    {
        File->Execute(skrypt);
        vhdbtest::ConnectEmbedded(Firma, *File);
        FirmaTr.SetDefaultDatabase(&Firma);
        FirmaTr.SetAsReadOnly(true);
        GlobalFirmaDatabase = &Firma;
        GlobalFirmaTransaction = &FirmaTr;
        const QFileInfo info(File->FilePath());
        TDatabaseLocation lokalizacja;
        lokalizacja.DatabaseDir = info.absolutePath();
        lokalizacja.DatabaseFileName = info.fileName();
        zg_UTF8ConnectionManager = std::make_unique<TvhUTF8ConnectionManager>();
        zg_UTF8ConnectionManager->InitConnection(lokalizacja);
        Konf = std::make_unique<TkonfOxu>();
        Mgr = std::make_unique<TTranslationMgr>();
        ASSERT_TRUE(zg_UTF8ConnectionManager->ConnectionInitialized());
    }

    void TearDown() override
    {
        TranslationEditorFactory = nullptr;
        Mgr.reset();
        Konf.reset();
        zg_UTF8ConnectionManager.reset();
        if (FirmaTr.Active())
            FirmaTr.vhRollback(QString());
        GlobalFirmaTransaction = nullptr;
        GlobalFirmaDatabase = nullptr;
        Firma.SetConnected(false);
    }

    static inline std::unique_ptr<vhtest::TempFirebirdDatabase> File;
    TvhDatabase Firma;
    TvhTransaction FirmaTr;
    std::unique_ptr<TkonfOxu> Konf;
    std::unique_ptr<TTranslationMgr> Mgr;
};

} // namespace exchangetest
