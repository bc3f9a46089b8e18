/*
 * Drives the operation register's windows against temporary databases: the detail window of one
 * entry, the list of entries for a row, the access check before browsing, and the hook through
 * which other windows open the list. Modal windows are handled by a TPrzyOknie callback set up
 * before the call that opens them; it reads the controls, closes the window and counts how often
 * it was shown. Messages are captured, so a test can also demand that none appeared.
 */
#include "controls/grids/KrDBGrid.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhQuery.h"
#include "system/config/Konfiguracja.h"
#include "system/register/ui/DM_RejestrOper.h"
#include "system/register/ui/RE_RejestrOper.h"
#include "system/register/RejestrOperOpis.h"
#include "system/register/ui/oRejestrOperEd.h"
#include "system/ui/tests/OknaTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/edit/RegisterHooks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using oknatest::TPrzyOknie;

namespace {

// Sources in groups and windows; entries of rows 42 and 43.
const char* RejestrDdl = R"(
CREATE TABLE REJESTROPER_GRUPA (ID_REJESTROPER_GRUPA INTEGER NOT NULL PRIMARY KEY, NAZWA_GRUPA VARCHAR(60));
ALTER TABLE REJESTROPER_ZRODLO ADD ID_REJESTROPER_GRUPA INTEGER, ADD WINDOWID INTEGER;
INSERT INTO REJESTROPER_GRUPA VALUES (1, 'Kartoteki');
INSERT INTO REJESTROPER_ZRODLO VALUES (7, 'Kontrahenci', 1, 60100);
INSERT INTO REJESTROPER_ZRODLO VALUES (8, 'Adresy', 1, 60200);
INSERT INTO REJESTROPER VALUES (1, 7, 5, 42, 'F5: NAZWA:Stara:Nowa;NIP:1:2', '2026-03-01 10:00:00');
INSERT INTO REJESTROPER VALUES (2, 8, 7, 42, 'Import^Wiersz 1^Wiersz 2', '2026-03-02 11:30:00');
INSERT INTO REJESTROPER VALUES (3, 7, 5, 43, 'F3:NAZWA:Nowa', '2026-03-03 12:00:00');
GRANT ALL ON REJESTROPER_GRUPA TO PUBLIC;
)";

// Each test starts with the same three entries in the system database. Two belong to row 42, from
// sources 7 and 8, and one to row 43, so a query that ignored the row would count three.
class RejestrOperOknaTest : public ::testing::Test {
protected:
    RejestrOperOknaTest() { Db.SystemFile.Execute(QString::fromUtf8(RejestrDdl)); }

    systest::TSystemAndCompany Db;
    vhdbtest::TMessageCapture Komunikaty;
};

} // namespace

TEST_F(RejestrOperOknaTest, TheDetailWindowLaysOutTheEntry)
{
    TDMrejestrOper dm;
    QStringList klawisze;
    QStringList memo;
    QStringList miejsca;
    // The callback runs once per shown entry and gathers the texts in lists, so position 0 belongs
    // to entry 1 and position 1 to entry 2.
    TPrzyOknie<TfRejestrOperEd> przy([&](TfRejestrOperEd& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Operacja"));
        EXPECT_TRUE(o.M_zmiany->isReadOnly());
        klawisze << o.L_klawisz->text();
        miejsca << o.L_Miejsce->text();
        memo << o.M_zmiany->toPlainText();
        if (klawisze.size() == 1) {
            EXPECT_EQ(o.E_Uzytkownik->text(), QStringLiteral("Nowak Anna"));
            EXPECT_TRUE(o.E_DataGodz->text().startsWith(QStringLiteral("2026-03-01")));
        }
        // Escape closes the modal window; without it ObsKlHis would not return.
        QTest::keyClick(&o, Qt::Key_Escape);
    });
    dm.ObsKlHis(1);
    dm.ObsKlHis(2);
    EXPECT_EQ(przy.Pokazane, 2);
    // Entry 1 begins with "F5:", which becomes the key label, while entry 2 has no key prefix and
    // gets a dash.
    EXPECT_EQ(klawisze, (QStringList{"F5", "-"}));
    EXPECT_EQ(miejsca, (QStringList{"Kartoteki - Kontrahenci", "Kartoteki - Adresy"}));
    EXPECT_EQ(memo.value(0), RejestrOperOpis::Opis(QStringLiteral("F5: NAZWA:Stara:Nowa;NIP:1:2")).Linie.join(u'\n'));
    // In an entry without a key prefix the carets separate lines, so "Import^Wiersz 1^Wiersz 2"
    // becomes three lines.
    EXPECT_EQ(memo.value(1), QStringLiteral("Import\nWiersz 1\nWiersz 2"));
    // The query must be closed again once the window has gone.
    EXPECT_FALSE(dm.QRejestrOper()->Active());
    int32_t id = 1;
    // An ordinary edit call on this module is turned down, and without a message.
    EXPECT_FALSE(dm.ObsKl(Global::F5, id));
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

TEST_F(RejestrOperOknaTest, TheModuleMovesToTheCompanyDatabase)
{
    // Entry 1 exists in both databases with different sources. In the system file it leads to
    // "Kartoteki - Kontrahenci", here to "Dokumenty - Faktury", so the label shows which database
    // was read.
    Db.FirmaFile.Execute(systest::RejestrOperDdl() + QStringLiteral(R"(
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(60));
CREATE TABLE REJESTROPER_ZRODLO (ID_REJESTROPER_ZRODLO INTEGER NOT NULL PRIMARY KEY, ID_REJESTROPER_GRUPA INTEGER,
  NAZWA_ZRODLO VARCHAR(60), WINDOWID INTEGER);
CREATE TABLE REJESTROPER_GRUPA (ID_REJESTROPER_GRUPA INTEGER NOT NULL PRIMARY KEY, NAZWA_GRUPA VARCHAR(60));
INSERT INTO UZYTKOWNIK VALUES (5, 'Nowak Anna (firma)');
INSERT INTO REJESTROPER_GRUPA VALUES (2, 'Dokumenty');
INSERT INTO REJESTROPER_ZRODLO VALUES (9, 2, 'Faktury', 0);
INSERT INTO REJESTROPER VALUES (1, 9, 5, 42, 'Usunięto', '2026-03-01 10:00:00');
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON REJESTROPER_ZRODLO TO PUBLIC;
GRANT ALL ON REJESTROPER_GRUPA TO PUBLIC;
GRANT ALL ON REJESTROPER TO PUBLIC;
)"));
    TDMrejestrOper dm;
    // The database is switched before the entry is requested, so the lookup of entry, source and
    // group runs against the company file.
    dm.SetCurrDatabase(&Db.Firma);
    QString miejsce;
    TPrzyOknie<TfRejestrOperEd> przy([&](TfRejestrOperEd& o) {
        miejsce = o.L_Miejsce->text();
        o.reject();
    });
    dm.ObsKlHis(1);
    EXPECT_EQ(miejsce, QStringLiteral("Dokumenty - Faktury"));
}

TEST_F(RejestrOperOknaTest, TheListShowsTheEntriesOfTheRowNarrowedToTheCaller)
{
    // Counts for row 42, whose entries come from windows 60100 and 60200. Window 0 with empty
    // lists does not narrow, giving 2; 60100 alone keeps only source 7, giving 1; the window list
    // "60100,60200" brings both back. Sources are separated by semicolons instead: "8" gives 1 and
    // "7;8" gives 2.
    const struct {
        int32_t window;
        const char* windows;
        const char* zrodla;
        int expected;
    } cases[] = {{0, "", "", 2}, {60100, "", "", 1}, {60100, "60100,60200", "", 2}, {0, "", "8", 1}, {0, "", "7;8", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " " << c.windows << " " << c.zrodla);
        TfRE_RejestrOper okno;
        if (QString::fromUtf8(c.windows).isEmpty())
            okno.Mcreate(biblStr::rboSystem, c.window, 42, false, QString::fromUtf8(c.zrodla));
        else
            okno.McreateZWieluOkien(biblStr::rboSystem, c.window, QString::fromUtf8(c.windows), 42, false,
                                    QString::fromUtf8(c.zrodla));
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Rejestr operacji"));
        EXPECT_EQ(okno.QueryMain()->vhRecordCount(QString()), c.expected);
    }
    // An edit key shows the current entry.
    TfRE_RejestrOper okno;
    // Narrowing to window 60100 leaves entry 1 as the only row, so the current entry, and the F5
    // label expected below, are certain.
    okno.Mcreate(biblStr::rboSystem, 60100, 42, false, QString());
    okno.FDisablePrawa = true;
    QString klawisz;
    TPrzyOknie<TfRejestrOperEd> przy([&](TfRejestrOperEd& o) {
        klawisz = o.L_klawisz->text();
        o.reject();
    });
    // The result is false although the window was shown, since nothing has been edited.
    EXPECT_FALSE(okno.WywolajEdycje(Global::F2));
    EXPECT_EQ(klawisz, QStringLiteral("F5"));
    // The add, edit and delete keys do nothing; F2 on the list shows the entry.
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F8})
        QTest::keyClick(okno.DBGrid(), key);
    // Still one showing, the one from WywolajEdycje above, so none of the three keys opened a
    // window.
    EXPECT_EQ(przy.Pokazane, 1);
    QTest::keyClick(okno.DBGrid(), Qt::Key_F2);
    EXPECT_EQ(przy.Pokazane, 2);
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

TEST_F(RejestrOperOknaTest, OnlyAdministratorsMayBrowseTheRegister)
{
    TKonfig konf;
    TfRE_RejestrOper okno;
    okno.Mcreate(biblStr::rboSystem, 0, 42, false, QString());
    // Should the list open after all, this closes it, so the test fails on the count below instead
    // of waiting on a modal window.
    TPrzyOknie<TfRE_RejestrOper> przy([](TfRE_RejestrOper& o) { o.close(); });
    EXPECT_FALSE(okno.Run());
    EXPECT_EQ(przy.Pokazane, 0);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Brak dostępu. Tylko administrator może przeglądać rejestr operacji."});
    // In a firm that lets the window's rights decide, they do.
    Komunikaty.Texts.clear();
    // With the setting not yet changed, the callback's consent is not enough for the system
    // register.
    EXPECT_FALSE(DostepDoRejestruOper(biblStr::rboSystem, [] { return true; }));
    konf.SetDostepRejestrOper(droGrupaAdminIPrawa);
    EXPECT_TRUE(DostepDoRejestruOper(biblStr::rboFirma, [] { return true; }));
    EXPECT_FALSE(DostepDoRejestruOper(biblStr::rboFirma, [] { return false; }));
    // Two of the three calls above were refused but only one message was shown, so one of the
    // refusals is silent.
    EXPECT_EQ(Komunikaty.Texts.size(), 1);
}

// The windows' hook shows the register of the database the caller names: a system window's row reads the system
// database's register.
TEST_F(RejestrOperOknaTest, TheHookShowsTheRegisterOfTheDatabaseItIsGiven)
{
    TKonfig konf;
    // An administrator may browse either register.
    konf.SetAktUser(7);
    ZainstalujRejestrOper();
    QList<const TFbDatabase*> bazy;
    QList<int> wiersze;
    TPrzyOknie<TfRE_RejestrOper> przy([&](TfRE_RejestrOper& o) {
        // Database and row count are read while the window is open, because the hook creates the
        // window itself and the test has no other hold on it.
        bazy << o.QueryMain()->Database();
        wiersze << o.QueryMain()->vhRecordCount(QString());
        o.close();
    });
    EditRegister::PokazRejestrOper(biblStr::rboSystem, 60100, 42);
    // The hook is global, so it is cleared for the tests that follow.
    EditRegister::PokazRejestrOper = nullptr;
    EXPECT_EQ(bazy, QList<const TFbDatabase*>{&Db.System});
    // One entry, not two: row 42 is narrowed to window 60100, which only source 7 carries.
    EXPECT_EQ(wiersze, QList<int>{1});
    EXPECT_TRUE(Komunikaty.Texts.isEmpty()) << Komunikaty.Texts.join(u'\n').toStdString();
}
