/*
 * Checks the company chooser against a real embedded Firebird database created for each test. RUN
 * blocks while the chooser is open, so each test first registers a callback that selects, clicks
 * or presses keys in it. The SetFirma callback records the ids the chooser asks to make current
 * and decides by its result whether the switch succeeds. Three tests build the chooser directly,
 * while the last one opens it through MainHooks, with the company and user taken from the shared
 * configuration and GlobalIdUzytkownik.
 */
#include "shell/desktop/ZmianaFirmy.h"

#include "controls/grids/DataSetTableModel.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "shell/desktop/OknoGlowneShell.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/FirebirdFixture.h"
#include "windows/main/MainHooks.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Sets up three companies inserted out of name order and a right to company 2 for user 7. The
// chooser gets a transaction that is already started on this database.
class ZmianaFirmyTest : public ::testing::Test {
protected:
    ZmianaFirmyTest()
        : FFile(QStringLiteral(R"(
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL, IDENTYFIKATOR VARCHAR(120), OPIS VARCHAR(120),
  CONSTRAINT PK_FIRMA PRIMARY KEY (ID_FIRMA));
CREATE TABLE PRAWODOFIRMY (ID_UZYTKOWNIK INTEGER NOT NULL, ID_FIRMA INTEGER NOT NULL,
  CONSTRAINT PK_PRAWODOFIRMY PRIMARY KEY (ID_UZYTKOWNIK, ID_FIRMA));
INSERT INTO FIRMA VALUES (1, 'ZETA', 'Zeta sp. z o.o.');
INSERT INTO FIRMA VALUES (2, 'ALFA', 'Alfa S.A.');
INSERT INTO FIRMA VALUES (3, 'BETA', 'Beta i synowie');
INSERT INTO PRAWODOFIRMY VALUES (7, 2);
GRANT ALL ON FIRMA TO PUBLIC;
GRANT ALL ON PRAWODOFIRMY TO PUBLIC;
)"))
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
    }

    // Declared before the connection and the transaction so that it is destroyed after them; the
    // file outlives its users.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

} // namespace

TEST_F(ZmianaFirmyTest, TheChosenCompanyIsMadeCurrentByOk)
{
    // User 7 with company 3, BETA, in use.
    TfZmianaFirmy okno(nullptr, &FTr, 7, 3);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Zmiana firmy"));
    QList<int32_t> wybrane;
    okno.SetFirma = [&wybrane](int32_t id) {
        wybrane << id;
        return true;
    };
    QStringList kolejnosc;
    int biezacy = -1;
    wintest::WhenModal([&](QWidget* modal) {
        auto* o = qobject_cast<TfZmianaFirmy*>(modal);
        ASSERT_NE(o, nullptr) << modal->windowTitle().toStdString();
        for (int row = 0; row < o->Model->rowCount(); ++row)
            kolejnosc << o->Model->CellText(row, 0);
        // Read before anything is selected, so it is the row the chooser itself stands on at
        // opening.
        biezacy = o->Grid->currentIndex().row();
        EXPECT_EQ(o->Model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Opis"));
        o->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/company-chooser.png"));
        // Row 0 is ALFA after sorting by name, so Ok must pass id 2.
        o->Grid->selectRow(0);
        QTest::mouseClick(o->B_Ok, Qt::LeftButton);
    });
    EXPECT_TRUE(okno.RUN());
    // The companies come sorted although ZETA was inserted first, and the two that user 7 has no
    // right to are listed as well.
    EXPECT_EQ(kolejnosc, (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("ZETA")}));
    EXPECT_EQ(biezacy, 1) << "the current company is selected";
    EXPECT_EQ(wybrane, QList<int32_t>{2});
}

TEST_F(ZmianaFirmyTest, CancellingRestoresThePreviousCompanyAndAFailedSwitchStaysOpen)
{
    TfZmianaFirmy okno(nullptr, &FTr, 7, 3);
    QList<int32_t> wybrane;
    okno.SetFirma = [&wybrane](int32_t id) {
        wybrane << id;
        // Only a switch back to company 3 succeeds; any other choice is refused.
        return id == 3;
    };
    wintest::WhenModal([&](QWidget* modal) {
        auto* o = qobject_cast<TfZmianaFirmy*>(modal);
        ASSERT_NE(o, nullptr) << modal->windowTitle().toStdString();
        // Row 2 is ZETA with id 1, which SetFirma refuses, so the click on Ok must leave the
        // window open.
        o->Grid->selectRow(2);
        QTest::mouseClick(o->B_Ok, Qt::LeftButton);
        EXPECT_TRUE(o->isVisible()) << "a failed switch leaves the chooser open";
        EXPECT_TRUE(o->B_Ok->isEnabled());
        QTest::keyClick(o, Qt::Key_Escape);
    });
    EXPECT_FALSE(okno.RUN());
    // The refused 1 is followed by 3: Escape does not just close the window but makes the previous
    // company current again.
    EXPECT_EQ(wybrane, (QList<int32_t>{1, 3}));
}

TEST_F(ZmianaFirmyTest, ATitleClickSortsByTheColumnKeepingTheCurrentCompany)
{
    TfZmianaFirmy okno(nullptr, &FTr, 7, 3);
    okno.SetFirma = [](int32_t) { return true; };
    QList<QStringList> kolejnosci;
    QStringList biezace;
    wintest::WhenModal([&](QWidget* modal) {
        auto* o = qobject_cast<TfZmianaFirmy*>(modal);
        ASSERT_NE(o, nullptr) << modal->windowTitle().toStdString();
        QHeaderView* naglowek = o->Grid->horizontalHeader();
        for (int klik = 0; klik < 3; ++klik) {
            // Computed anew for each click, as a point just inside the left edge of the Opis
            // column.
            const QPoint opis(naglowek->sectionViewportPosition(1) + 5, naglowek->height() / 2);
            // The header is a scroll area, so the mouse event has to go to its viewport to count
            // as a click on a section.
            QTest::mouseClick(naglowek->viewport(), Qt::LeftButton, {}, opis);
            QStringList kolejnosc;
            for (int row = 0; row < o->Model->rowCount(); ++row)
                kolejnosc << o->Model->CellText(row, 0);
            kolejnosci << kolejnosc;
            biezace << o->Model->CellText(o->Grid->currentIndex().row(), 0);
        }
        QTest::keyClick(o, Qt::Key_Escape);
    });
    okno.RUN();
    const QString alfa = QStringLiteral("ALFA"), beta = QStringLiteral("BETA"), zeta = QStringLiteral("ZETA");
    // The first click sorts upwards, the second downwards, the third upwards again. The selected
    // row moves with BETA, which is why the name is recorded and not the row number.
    EXPECT_EQ(kolejnosci, (QList<QStringList>{{alfa, beta, zeta}, {zeta, beta, alfa}, {alfa, beta, zeta}}));
    EXPECT_EQ(biezace, (QStringList{beta, beta, beta})) << "the company stays selected";
}

// Through the main window's hook: the chooser of each opening stands on the company in use and joins the rights of
// the user logged in then; after a switch from ALFA to BETA a cancel keeps BETA.
TEST(ZmianaFirmyHookTest, EachOpeningReadsTheCompanyAndUserInUseAndACancelKeepsThem)
{
    systest::TSystemAndCompany db;
    // User 7 has the right to ALFA only and user 5 to BETA only, so the recorded rights show which
    // user an opening was read for.
    db.SystemFile.Execute(QStringLiteral(R"(
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL, IDENTYFIKATOR VARCHAR(120), OPIS VARCHAR(120),
  CONSTRAINT PK_FIRMA PRIMARY KEY (ID_FIRMA));
CREATE TABLE PRAWODOFIRMY (ID_UZYTKOWNIK INTEGER NOT NULL, ID_FIRMA INTEGER NOT NULL,
  CONSTRAINT PK_PRAWODOFIRMY PRIMARY KEY (ID_UZYTKOWNIK, ID_FIRMA));
INSERT INTO FIRMA VALUES (2, 'ALFA', 'Alfa S.A.');
INSERT INTO FIRMA VALUES (3, 'BETA', 'Beta i synowie');
INSERT INTO PRAWODOFIRMY VALUES (7, 2);
INSERT INTO PRAWODOFIRMY VALUES (5, 3);
GRANT ALL ON FIRMA TO PUBLIC;
GRANT ALL ON PRAWODOFIRMY TO PUBLIC;
)"));
    TKonfig konfig;
    konfig.NiePrzygotujDanychFirmy = true;
    konfig.SetAktStanowisko(QStringLiteral("STAN"));
    konfig.SetAktFirma(2, QStringLiteral("ALFA"), QStringLiteral("Alfa S.A."), false);
    // Kept so that the global can be put back before the checks at the end.
    const int32_t uzytkownik = GlobalIdUzytkownik;
    GlobalIdUzytkownik = 7;
    // Fills the MainHooks entry that is called below, so it has to run first.
    ZainstalujPowlokeOknaGlownego();
    QWidget glowne;

    QList<int32_t> ustawione;
    // Each opening: the company it stands on and the companies the user has the right to.
    QStringList biezace;
    QList<QStringList> zPrawem;
    // Prepares the callback for the next opening and returns at once; the chooser itself is opened
    // by the hook call that follows.
    const auto otwarcie = [&](int AWiersz, bool AWybierz) {
        // The two parameters are captured by value because the callback runs after this function
        // has returned.
        wintest::WhenModal([&, AWiersz, AWybierz](QWidget* modal) {
            auto* o = qobject_cast<TfZmianaFirmy*>(modal);
            ASSERT_NE(o, nullptr) << modal->windowTitle().toStdString();
            // The hook creates the chooser itself, so the callback is the first place where
            // SetFirma can be replaced. It also updates the configuration, from which the next
            // opening takes its company.
            o->SetFirma = [&](int32_t id) {
                ustawione << id;
                konfig.SetAktFirma(id, QString(), QString(), false);
                return true;
            };
            biezace << o->Model->CellText(o->Grid->currentIndex().row(), 0);
            QStringList prawa;
            for (int row = 0; row < o->Model->rowCount(); ++row)
                o->Model->ReadRow(row, [&] {
                    if (!o->Query->FieldByName(QStringLiteral("ID_UZYTKOWNIK"))->IsNull())
                        prawa << o->Model->CellText(row, 0);
                });
            zPrawem << prawa;
            if (AWybierz) {
                o->Grid->selectRow(AWiersz);
                QTest::mouseClick(o->B_Ok, Qt::LeftButton);
            } else {
                QTest::keyClick(o, Qt::Key_Escape);
            }
        });
    };
    // User 7 starts on ALFA and picks row 1, BETA, which passes id 3 and stores it in the
    // configuration.
    otwarcie(1, true);
    EXPECT_TRUE(MainHooks.ZmienFirme(&glowne));
    GlobalIdUzytkownik = 5;
    // The row is unused when cancelling. User 5 now starts on BETA, and Escape passes id 3 once
    // more.
    otwarcie(0, false);
    EXPECT_FALSE(MainHooks.ZmienFirme(&glowne));
    GlobalIdUzytkownik = uzytkownik;
    // The hooks refer to state shared by the whole process and are emptied so that later tests
    // start without them.
    MainHooks = TMainHooks();

    EXPECT_EQ(biezace, (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    EXPECT_EQ(zPrawem, (QList<QStringList>{{QStringLiteral("ALFA")}, {QStringLiteral("BETA")}}));
    EXPECT_EQ(ustawione, (QList<int32_t>{3, 3})) << "the cancel makes BETA current again, not ALFA";
    EXPECT_EQ(konfig.AktFirma(), 3);
}
