// An embedded company database made from the generated schema, shared by a test suite: each test fills the
// translation tables, then connects it as the company database and through the UTF-8 connection manager,
// with the translation manager ready on a company configuration.
#pragma once

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "exchange/translation/TranslationMgr.h"
#include "system/config/KonfiguracjaOxu.h"
#include "tables/tests/TablesTestSupport.h"

#include <QFileInfo>
#include <QStringList>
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

    // The rows of a query read on a UTF-8 attachment of its own, each as its columns joined by "|".
    static QStringList WierszeUtf8(const QString& sql)
    {
        TvhTimeDisconnectDatabaseUTF8 baza;
        vhdbtest::Locate(baza, *File);
        baza.SetConnected(true);
        TvhTransaction tr;
        tr.SetDefaultDatabase(&baza);
        tr.SetAsReadOnly(true);
        TvhQuery q;
        q.SetDatabase(&baza);
        q.SetTransaction(&tr);
        q.SetSQL({sql});
        QStringList wiersze;
        if (!q.vhOpen(QStringLiteral("-a-e")))
            return {QStringLiteral("<błąd>")};
        for (; !q.Eof(); q.Next()) {
            QStringList kolumny;
            for (int i = 0; i < q.Fields().Count(); ++i)
                kolumny << q.Fields().Fields(i)->AsString();
            wiersze << kolumny.join(u'|');
        }
        q.vhClose(QStringLiteral("-a-e"));
        tr.vhRollback(QStringLiteral("-a-e"));
        return wiersze;
    }

    static inline std::unique_ptr<vhtest::TempFirebirdDatabase> File;
    TvhDatabase Firma;
    TvhTransaction FirmaTr;
    std::unique_ptr<TkonfOxu> Konf;
    std::unique_ptr<TTranslationMgr> Mgr;
};

} // namespace exchangetest
