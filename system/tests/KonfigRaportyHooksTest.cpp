/*
 * Checks the free functions through which the report code asks for settings and rights without
 * knowing the objects behind them. While a configuration or rights module exists, they answer from
 * it. Afterwards they fall back to fixed values, and for rights that value is permission. The
 * rights checks run first against a recording subclass, to see exactly what is asked, and then
 * against the real TDMprawa with its rows in a temporary database.
 */
#include "foundation/system/KonfigRaportyHooks.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/rights/DM_prawa.h"
#include "system/rights/ListaPraw.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/FirebirdFixture.h"

#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// The values the report module reads through its hooks, while the configuration module exists and after.
TEST(KonfigRaportyHooksTest, TheConfigurationModuleAnswersWithItsStoredValuesWhileItExists)
{
    {
        // Declared before the module, so the databases are still there when the module is
        // destroyed.
        systest::TSystemAndCompany db;
        TkonfOxu konf;
        konf.SetAktStanowisko(QStringLiteral("RAPORTY"));
        konf.SetAktUser(5);
        // These rows are written after the module was set up, yet the answers below reflect them.
        // The separator is a semicolon because the fallback is a colon, so the two sources cannot
        // be confused.
        db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (1005, ';');\n"
                                            "INSERT INTO KONFFIRMY VALUES (2146, '1');\n"
                                            "INSERT INTO KONFFIRMY VALUES (2263, '1');"));
        konf.SetShowPanelStron(false);
        EXPECT_EQ(KonfigAktUserName(), QStringLiteral("Nowak Anna"));
        EXPECT_FALSE(KonfigShowPanelStron());
        EXPECT_EQ(KonfigGmWydrDefTxtSeparator(), QStringLiteral(";"));
        EXPECT_TRUE(KonfigUseDatabaseForRB());
        EXPECT_TRUE(KonfigNieWykonujProcDef());
        SetKonfigPrinterName(QStringLiteral("Biuro"));
        EXPECT_EQ(konf.PrinterName, QStringLiteral("Biuro"));
        QString printer;
        EXPECT_TRUE(KonfigPrinterName(printer));
        EXPECT_EQ(printer, QStringLiteral("Biuro"));
    }
    // Without the module the user name is a single space, not an empty text.
    EXPECT_EQ(KonfigAktUserName(), QStringLiteral(" "));
    EXPECT_TRUE(KonfigShowPanelStron());
    EXPECT_EQ(KonfigGmWydrDefTxtSeparator(), QStringLiteral(":"));
    EXPECT_FALSE(KonfigUseDatabaseForRB());
    EXPECT_FALSE(KonfigNieWykonujProcDef());
    QString printer = QStringLiteral("bez zmian");
    // Here the result tells whether there is a printer name at all; on false the caller's variable
    // keeps what it held.
    EXPECT_FALSE(KonfigPrinterName(printer));
    EXPECT_EQ(printer, QStringLiteral("bez zmian"));
}

// The rights module answering from a list of refused rows and recording what it is asked.
class TTestPrawa : public TDMprawa {
public:
    // Creating the object is enough for the hooks to find it, since no test hands it over. It
    // disappears from them when its scope ends.
    TTestPrawa() = default;

    // A window without an entry reads as row 0, and reading does not add an entry to the map.
    int32_t GetStanObjPraw(int32_t IdO) override { return Stan.value(IdO); }
    void SetStanObjPraw(int32_t IdO, int32_t IdWO) override { Stan[IdO] = IdWO; }
    bool JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa, bool,
                   const QString& param, bool, bool) override
    {
        // The row chosen at the moment of the question is recorded and also decides the answer, so
        // a test can see that the caller put the row in place before asking.
        Asked.push_back({WindowId, ActionId, Id_Grupa, param, Stan.value(WindowId), WithWindow});
        return !Refused.count(Stan.value(WindowId));
    }

    struct TQuestion {
        int32_t IdO;
        int32_t Action;
        int32_t Group;
        QString Text;
        int32_t Row;
        bool Window;
        // Lets whole lists of questions be compared, including their order.
        bool operator==(const TQuestion&) const = default;
    };
    QMap<int32_t, int32_t> Stan;
    std::set<int32_t> Refused;
    std::vector<TQuestion> Asked;
};

TEST(KonfigRaportyHooksTest, TheRowCheckKeepsTheChosenRowOnlyWhenAllowed)
{
    {
        TTestPrawa prawa;
        prawa.Stan[10010] = 3;
        prawa.Refused = {8};
        // Row 8 is set before the question, as the record below shows, and row 3 comes back after
        // the refusal. An allowed row, such as 5, stays chosen.
        EXPECT_FALSE(KonfigPrawoDoWiersza(10010, 8, true));
        EXPECT_EQ(prawa.Stan[10010], 3);
        EXPECT_TRUE(KonfigPrawoDoWiersza(10010, 5, false));
        EXPECT_EQ(prawa.Stan[10010], 5);
        // A row check asks for action 0 and group -1, and its last argument is passed on as the
        // window flag.
        const std::vector<TTestPrawa::TQuestion> asked{{10010, 0, -1, QString(), 8, true},
                                                       {10010, 0, -1, QString(), 5, false}};
        EXPECT_EQ(prawa.Asked, asked);
    }
    // With no rights module there is nothing to refuse the row, so even 8 is allowed.
    EXPECT_TRUE(KonfigPrawoDoWiersza(10010, 8, true));
}

TEST(KonfigRaportyHooksTest, TheActionCheckReachesTheRightsModule)
{
    {
        TTestPrawa prawa;
        prawa.Stan[500] = 4;
        prawa.Refused = {4};
        EXPECT_FALSE(KonfigPrawoDoAkcji(500, 2, false, 3, QStringLiteral("Magazyn")));
        prawa.Refused.clear();
        EXPECT_TRUE(KonfigPrawoDoAkcji(500, 2, true, -1, QString()));
        // The action check passes its group, text and window flag through and leaves the chosen
        // row alone, so both questions see row 4.
        const std::vector<TTestPrawa::TQuestion> asked{{500, 2, 3, QStringLiteral("Magazyn"), 4, false},
                                                       {500, 2, -1, QString(), 4, true}};
        EXPECT_EQ(prawa.Asked, asked);
    }
    EXPECT_TRUE(KonfigPrawoDoAkcji(500, 2, false, 3, QStringLiteral("Magazyn")));
}

TEST(KonfigRaportyHooksTest, TheRightsModuleRefusesARowOfTheGroup)
{
    // Group 2 is allowed at 10010 with ID_WO1 0 and refused with 8. Row 5 has no entry of its own
    // and comes out allowed.
    vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE PRAWODOOPCJI (ID_GRUPAUZYT INTEGER, ID_O1 INTEGER, ID_WO1 INTEGER, ID_O2 INTEGER, ID_WO2 INTEGER,
  ID_O3 INTEGER, ID_WO3 INTEGER, ID_O4 INTEGER, ID_WO4 INTEGER, ID_O5 INTEGER, ID_WO5 INTEGER, ID_OKNA INTEGER,
  ID_AKCJI INTEGER, POZWOLENIE SMALLINT);
CREATE TABLE MAGAZYN (ID_MAGAZYN INTEGER NOT NULL PRIMARY KEY, NAZWAMAG VARCHAR(40));
INSERT INTO PRAWODOOPCJI VALUES (2, 10010, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10010, 0, 1);
INSERT INTO PRAWODOOPCJI VALUES (2, 10010, 8, 0, 0, 0, 0, 0, 0, 0, 0, 10010, 0, 0);
INSERT INTO MAGAZYN VALUES (8, 'Boczny');
GRANT ALL ON PRAWODOOPCJI TO PUBLIC;
GRANT ALL ON MAGAZYN TO PUBLIC;
)"));
    TvhDatabase db;
    // The path is split into directory and file name. The name already includes its extension, so
    // the separate extension is set to empty.
    const QFileInfo info(file.FilePath());
    db.SetDatabaseDir(info.absolutePath());
    db.SetDatabaseFileName(info.fileName());
    db.SetDatabaseFileExt(QString());
    db.PrepareParams();
    db.SetConnected(true);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.SetAsReadOnly(true);
    GlobalSystemDatabase = GlobalFirmaDatabase = &db;
    GlobalSystemTransaction = GlobalFirmaTransaction = &tr;
    // Declared after db and tr, so it runs before they are destroyed, also when an assertion ends
    // the test. The rights definitions are replaced by a new object to drop the element added
    // below.
    const TFinally restore([] {
        GlobalSystemDatabase = GlobalFirmaDatabase = nullptr;
        GlobalSystemTransaction = GlobalFirmaTransaction = nullptr;
        delete GlobalDefPraw;
        GlobalDefPraw = new TDefPraw();
        MessageRedirect = nullptr;
    });
    // Ties 10010 to the MAGAZYN table with its key and name columns, which lets the refusal name
    // the row as Boczny and not as 8.
    GlobalDefPraw->AddEl(QStringLiteral("-<10010;MAGAZYN;Magazyny;Wszystkie magazyny;ID_MAGAZYN;NAZWAMAG;;>"));
    QStringList shown;
    // Messages are collected in the list and not shown. The global pointer leads to this local
    // object, so it has to be cleared when the test ends.
    TMessageRedirect redirect{true, [&](const QString& text) { shown << text; }};
    MessageRedirect = &redirect;
    TDMprawa prawa;
    prawa.SetID_GRUPAUZYT(2);
    // Row 3 is the earlier choice, which has to survive the refusal of row 8.
    prawa.SetStanObjPraw(10010, 3);
    EXPECT_FALSE(KonfigPrawoDoWiersza(10010, 8, true));
    EXPECT_EQ(prawa.GetStanObjPraw(10010), 3);
    EXPECT_EQ(shown, QStringList{"Brak dostępu Brak dostępu dla grupy użytkowników na poziomie: Boczny"});
    EXPECT_TRUE(KonfigPrawoDoWiersza(10010, 5, true));
    EXPECT_EQ(prawa.GetStanObjPraw(10010), 5);
}

} // namespace
