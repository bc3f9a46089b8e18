/*
 * Tests a list window with a details panel against a small database of streets, towns and
 * countries. The fixture creates the tables and grants the window rights, and a test window class
 * supplies the main query, the join tree and, on request, a branch filter. Where details are read,
 * the tests call the timer's handler directly instead of waiting for it, then compare the panel
 * with the list. Windows of one test share a transaction and a settings directory, which is how
 * saved settings reach a second window. Mcreate has to run before a window's list is used.
 */
#include "windows/info/DBfieldsInfo.h"
#include "windows/info/QueryFieldsWnd.h"
#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"
#include "windows/lists/uDefOdzialMgrAbstract.h"

#include "controls/buttons/vhSpeedButton.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/pages/vhXPageControl.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "testing/WindowLayoutCheck.h"
#include "platform/data/DataSource.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/tests/UliceTestowe.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The streets, and the same streets again keyed by BIGINT ids above 2^31.
QString Schema()
{
    // The prefix D names the tables, as in DULICA and DMIASTO. DefIds passes the same prefix and
    // flag when it registers the definitions, and the two calls have to agree so that definitions
    // and tables match.
    return wintest::UliceSchema(QStringLiteral("D"), true) + QStringLiteral(R"(
CREATE TABLE DULICA64 (ID_ULICA BIGINT NOT NULL PRIMARY KEY, ID_MIASTO INTEGER, NAZWA VARCHAR(40), CENA NUMERIC(15,2),
  UWAGI BLOB SUB_TYPE TEXT);
INSERT INTO DULICA64 VALUES (3000000001, 1, 'Floriańska', 12.5, 'Trakt królewski');
INSERT INTO DULICA64 VALUES (3000000002, 1, 'Grodzka', 7.25, NULL);
INSERT INTO DULICA64 VALUES (3000000003, 2, 'Masarykova', 3, NULL);
GRANT ALL ON DULICA64 TO PUBLIC;
)");
}

const wintest::TUliceIds& DefIds()
{
    // A function-local static registers the definitions at the first call and gives later callers
    // the same ids.
    static const wintest::TUliceIds ids = wintest::RejestrujUlice(QStringLiteral("D"), true);
    return ids;
}

int32_t Ulica64Id()
{
    // The columns have to match the CREATE TABLE above in name and type. ID_ULICA needs
    // ftLargeint, since an id such as 3000000001 does not fit a 32-bit integer.
    static const int32_t id = vhdbtest::ZarejestrujTabele(QStringLiteral("DULICA64"),
                                                          {{"ID_ULICA", ftLargeint, 0, true, false, "Id"},
                                                           {"ID_MIASTO", ftInteger, 0, false, false, ""},
                                                           {"NAZWA", ftString, 40, false, true, "Ulica"},
                                                           {"CENA", ftCurrency, 0, false, true, "Cena", rwCena},
                                                           {"UWAGI", ftMemo, 0, false, true, "Uwagi"}});
    return id;
}

// Streets with their town and the town's country.
std::unique_ptr<TJoinTable> Drzewo(bool id64)
{
    auto ulica = std::make_unique<TJoinTable>(id64 ? Ulica64Id() : DefIds().Ulica, "Ulica", "U",
                                              "ID_ULICA;NAZWA;CENA;UWAGI", "", "", jtMaster);
    // AddTable takes ownership and returns a plain pointer to the town, under which the country is
    // then hung. The town's name becomes MIASTO because the street has a NAZWA of its own, and the
    // outer join keeps a street whose town is not found.
    TJoinTable* miasto = ulica->JoinedTables().AddTable(std::make_unique<TJoinTable>(
        DefIds().Miasto, "Miasto", "M", "NAZWA>MIASTO;LUDNOSC", "ID_MIASTO", "ID_MIASTO", jtLeftOuter));
    miasto->JoinedTables().AddTable(std::make_unique<TJoinTable>(DefIds().Kraj, "Kraj", "K", "NAZWA>KRAJ", "ID_KRAJ",
                                                                 "ID_KRAJ", jtLeftOuter));
    return ulica;
}

// A branch filter that keeps the streets of one town, counting what the window asks of it.
class TOddzialy : public TDefOdzialMgrAbstract {
public:
    using TDefOdzialMgrAbstract::TDefOdzialMgrAbstract;

    bool PokazOkienkoSlownikow() override { return true; }
    bool SlownikiDefiniowaneDostepne() override { return true; }
    void SetSqlWhereDefAnalForJoinTable(TJoinTable* aMasterJoinTable) override
    {
        // Counted before the assertion, which leaves this method at once on a null table. An empty
        // filter clears the user condition and lists all streets; filter 2 gives U.ID_MIASTO = 2.
        ++Warunki;
        ASSERT_NE(aMasterJoinTable, nullptr);
        fQueryMain->SetSqlWhereUser(FilterDef().isEmpty() ? QString() : QStringLiteral("U.ID_MIASTO = ") + FilterDef());
    }
    void GetNewFiltrDefAfterChangeContext() override
    {
        ++Konteksty;
        // A fixed answer in place of a user's choice. Town 2 holds one of the three streets, so
        // the change shows in the row count.
        SetFilterDef(QStringLiteral("2"));
    }
    bool WszystkieSlownikiPodane() override { return true; }
    QString GetCaptionForFiltrAction() override { return QStringLiteral("Pokaż dla oddziału"); }

    int Warunki = 0;
    int Konteksty = 0;
};

class TUliceSzczeg : public TfRE_FORMABAZYINFOSZCZEG {
public:
    TUliceSzczeg(TvhTransaction& transaction, const QString& katalog, bool oddzialy = false, bool id64 = false)
        : FTransaction(transaction), FOddzialy(oddzialy)
    {
        fID64 = id64;
        // The window number, user number and directory are the same for the instances of one test
        // and are set before Mcreate, so a second window finds what the first one saved.
        SetWindowId(7831);
        SetUserId(5);
        SetStoreDirectory(katalog);
        resize(900, 420);
        // Five details columns give the panel's values the indexes 0 to 4. The tests rely on these
        // positions: the street's name is 0 and the memo is 4.
        SetSzczegColumns(QStringLiteral("U.NAZWA;M.NAZWA;K.NAZWA;U.CENA;U.UWAGI"));
        DBFI_details()->SetWysokoscMema(40);
        Uwagi = new QWidget;
        PC_dodinfo()->addTab(Uwagi, QStringLiteral("Uwagi"));
        // A tab this window hides itself: never the user's to show.
        PC_dodinfo()->addTab(new QWidget, QStringLiteral("Ukryta"));
        // The details page already stands at index 0, so Uwagi is tab 1 and this one is tab 2.
        PC_dodinfo()->setTabVisible(2, false);
    }

    void Mcreate(bool Dictionary) override
    {
        // The base runs first, so the settings below are made on a window it has prepared. Table,
        // id column, transaction and tree have to be in place before vhOpen, and RefreshGrid comes
        // last, when the rows are there.
        TfRE_FORMABAZYINFOSZCZEG::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(fID64 ? QStringLiteral("DULICA64") : QStringLiteral("DULICA"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_ULICA"));
        QueryMain()->SetTransaction(&FTransaction);
        SetSelectedColumns(QStringLiteral("U.ID_ULICA;U.NAZWA;U.CENA;M.NAZWA;M.LUDNOSC;K.NAZWA"));
        SetJoinTable(Drzewo(fID64));
        QueryMain()->PrepareNullUpdatableQuery(QStringLiteral("ID_ULICA"), QStringLiteral("U"));
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

    // The static cast holds because CreateDefOdzialMgr makes no other class. For a window built
    // without the filter the result is null.
    TOddzialy* Oddzialy() const { return static_cast<TOddzialy*>(DefOdzialMgr()); }

    QWidget* Uwagi = nullptr;

protected:
    std::unique_ptr<TDefOdzialMgrAbstract> CreateDefOdzialMgr() override
    {
        // No manager means no branch filter, and the window then hides the filter action, as the
        // end of the branch test checks.
        if (!FOddzialy)
            return nullptr;
        return TDefOdzialMgrAbstract::Create<TOddzialy>(this, nullptr, QueryMain(), QStringLiteral("U"));
    }

private:
    // Held by reference, so the transaction has to outlive the window. The fixture's FTr does,
    // since the windows are locals of the test bodies.
    TvhTransaction& FTransaction;
    bool FOddzialy;
};

class InfoDetailsTest : public vhdbtest::TFirmaTest {
protected:
    InfoDetailsTest() : TFirmaTest(Schema())
    {
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
    }
    ~InfoDetailsTest() override
    {
        // The hook is global; left in place, it would go on granting every right in tests of other
        // fixtures.
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

    // googletest builds a new fixture for each test, so settings saved in one test do not reach
    // another, while windows within a test share them.
    QTemporaryDir FKatalog;
};

QString Zdjecie(const char* plik) { return QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QString::fromLatin1(plik)); }

} // namespace

TEST_F(InfoDetailsTest, TheRowReadAgainKeepsTheGridsHorizontalPosition)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.resize(420, 420);
    okno.show();
    okno.AW_SzczDol->trigger();
    // Five columns of 200 make 1000 pixels in a window 420 wide, which gives the scroll bar a
    // range. Events are processed next so that the bar's maximum is up to date when it is read.
    okno.DBGrid()->SetColumnsStrAfterOpen(QStringLiteral("NAZWA:200;CENA:200;MIASTO:200;LUDNOSC:200;KRAJ:200"));
    QApplication::processEvents();
    int zapytania = 0;
    okno.QDetails()->BeforeOpen = [&zapytania](TDataSet*) { ++zapytania; };
    QScrollBar* pasek = okno.DBGrid()->horizontalScrollBar();
    ASSERT_GT(pasek->maximum(), 0) << "the columns are wider than the grid";
    okno.DBGrid()->setFocus();
    // Down selects the second street, whose ID_ULICA is 2, the row the UPDATE below changes. The
    // Right keys then scroll the grid.
    QTest::keyClick(okno.DBGrid(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(okno.DBGrid(), Qt::Key_Right);
    const int pozycja = pasek->value();
    // At position 0, a grid that jumped back to the left could not be told from one that kept its
    // place.
    ASSERT_GT(pozycja, 0);
    // The change bypasses the open list, so the new name can appear only if the row is read from
    // the database again.
    ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE DULICA SET NAZWA = 'Kanonicza' WHERE ID_ULICA = 2")));

    okno.TdetailsTimer();
    EXPECT_EQ(okno.QueryMain()->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Kanonicza"));
    EXPECT_EQ(pasek->value(), pozycja);
    EXPECT_EQ(zapytania, 1);
    EXPECT_EQ(okno.DBFI_details()->ValueText(0), QStringLiteral("Kanonicza"));
}

// The timer reads the current row again by that row's own id, an INTEGER one or a BIGINT one above 2^31;
// the row stays among the loaded ones.
TEST_F(InfoDetailsTest, TheTimerReadsTheCurrentRowAgainWhateverTheIdsWidth)
{
    for (const bool id64 : {false, true}) {
        SCOPED_TRACE(id64 ? "BIGINT" : "INTEGER");
        TUliceSzczeg okno(FTr, FKatalog.path(), false, id64);
        okno.Mcreate(false);
        okno.show();
        okno.AW_SzczDol->trigger();
        TvhQuery& lista = *okno.QueryMain();
        // 3000000002 is above 2147483647; cut to 32 bits it would become -1294967294 and match no
        // street.
        const qlonglong id = id64 ? 3000000002 : 2;
        ASSERT_TRUE(lista.vhLocate(QStringLiteral("ID_ULICA"), id, {}, QString()));
        ASSERT_TRUE(okno.Tdetails()->isActive()) << "the row's change starts the timer";
        ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE %1 SET NAZWA = 'Kanonicza' WHERE ID_ULICA = %2")
                                       .arg(lista.PrimaryTableName())
                                       .arg(id)));

        okno.TdetailsTimer();
        // Three rows and an unchanged id show that the row was refreshed in place, neither dropped
        // from the list nor added a second time.
        EXPECT_EQ(lista.RecordCount(), 3);
        EXPECT_EQ(lista.IdValue().toLongLong(), id);
        EXPECT_EQ(lista.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Kanonicza"));
        EXPECT_TRUE(okno.DBFI_details()->VisibleDataControls()) << "the details were read for the row";
        ASSERT_FALSE(okno.DBFI_details()->Values().isEmpty());
        EXPECT_EQ(okno.DBFI_details()->ValueText(0), QStringLiteral("Kanonicza"));
    }
}

TEST_F(InfoDetailsTest, HiddenTabsStayHiddenWhenTheWindowIsOpenedAgain)
{
    const auto zakladki = [](TUliceSzczeg& okno) {
        QStringList widoczne;
        for (int i = 0; i < okno.PC_dodinfo()->count(); ++i)
            if (okno.PC_dodinfo()->isTabVisible(i))
                widoczne << okno.PC_dodinfo()->tabText(i);
        return widoczne;
    };
    {
        TUliceSzczeg okno(FTr, FKatalog.path());
        okno.Mcreate(false);
        okno.show();
        okno.AW_SzczLewa->trigger();
        QStringList oferowane;
        // Set up before the trigger, because the dialog keeps trigger() from returning until it is
        // closed.
        wintest::WhenModal([&oferowane](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Wybór zakładek w szczegółach."));
            auto* lista = modal->findChild<QListWidget*>();
            for (int i = 0; i < lista->count(); ++i)
                oferowane << lista->item(i)->text();
            // Row 1 is Uwagi. The space key clears its check mark, and the button click then
            // accepts the dialog.
            lista->setCurrentRow(1);
            QTest::keyClick(lista, Qt::Key_Space);
            QTest::mouseClick(static_cast<TfCzytajCos*>(modal)->BitBtn1, Qt::LeftButton);
        });
        okno.AW_ZakladkiSzczeg->trigger();
        EXPECT_EQ(oferowane, (QStringList{QStringLiteral("Szczegóły"), QStringLiteral("Uwagi")}));
        EXPECT_EQ(zakladki(okno), QStringList{QStringLiteral("Szczegóły")});
        // Saved before the block ends and destroys this window; the next one reads the settings
        // from the same directory.
        okno.SaveWindowSettings();
    }
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    // The stored text names the hidden tabs, not the shown ones.
    EXPECT_EQ(okno.TabsInSzczeg(), QStringLiteral("Uwagi"));
    EXPECT_EQ(zakladki(okno), QStringList{QStringLiteral("Szczegóły")});
    EXPECT_EQ(okno.DodInfoPosition(), dipLeft);

    // Every tab hidden: no page is active and no details query runs.
    int zapytania = 0;
    okno.QDetails()->BeforeOpen = [&zapytania](TDataSet*) { ++zapytania; };
    okno.ShowDetailTabs({QStringLiteral("Szczegóły")}, false);
    okno.TdetailsTimer();
    EXPECT_EQ(zapytania, 0);
    okno.ShowDetailTabs({QStringLiteral("Uwagi")}, true);
    EXPECT_EQ(okno.PC_dodinfo()->currentWidget(), okno.Uwagi);
    EXPECT_EQ(zakladki(okno), QStringList{QStringLiteral("Uwagi")});
}

TEST_F(InfoDetailsTest, FittedDetailsShowEveryRowWithAMemoBox)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    okno.AW_SzczDol->trigger();
    QApplication::processEvents();
    okno.TdetailsTimer();
    TDBfieldsInfo* panel = okno.DBFI_details();
    ASSERT_EQ(panel->Values().size(), 5);
    // Index 4 is the BLOB column U.UWAGI. The cast gives null if the panel shows it in anything
    // but a multi-line box, and the height of 40 comes from the window's constructor.
    auto* memo = qobject_cast<QPlainTextEdit*>(panel->Values().at(4));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->height(), 40);
    EXPECT_EQ(panel->ValueText(4), QStringLiteral("Trakt królewski"));

    okno.AW_DopasujSzczegoly->trigger();
    QApplication::processEvents();
    // The panel's visible height has to reach the bottom of its last row, so nothing needs
    // scrolling, yet the list has to keep the larger share of the window.
    EXPECT_GE(panel->viewport()->height(), panel->ContentBottom());
    EXPECT_GT(okno.P_Browse()->height(), okno.P_dodInfo()->height());
    ASSERT_TRUE(okno.grab().save(Zdjecie("details-window-fitted.png")));
}

TEST_F(InfoDetailsTest, BranchFilterFollowsItsContextAndIsSaved)
{
    {
        TUliceSzczeg okno(FTr, FKatalog.path(), true);
        okno.Mcreate(false);
        okno.show();
        ASSERT_NE(okno.Oddzialy(), nullptr);
        EXPECT_EQ(okno.PM_main()->actions().front(), okno.AS_FiltrDefOddzial);
        EXPECT_TRUE(okno.AS_FiltrDefOddzial->isVisible());
        EXPECT_TRUE(okno.AS_FiltrDefOddzial->isEnabled());
        EXPECT_EQ(okno.AS_FiltrDefOddzial->text(), QStringLiteral("Pokaż dla oddziału"));
        // The condition was asked for once, with no filter set, so all three streets are listed.
        EXPECT_EQ(okno.Oddzialy()->Warunki, 1);
        EXPECT_EQ(okno.QueryMain()->RecordCount(), 3);

        // postEvent takes ownership of the event, hence new, and processEvents delivers it. The
        // window then asks the manager for a new filter, gets 2 and reads the list again with
        // U.ID_MIASTO = 2.
        QCoreApplication::postEvent(&okno, new QEvent(TfRE_FORMABAZYINFO::WMZmianaKontekstuOddzialuType));
        QApplication::processEvents();
        EXPECT_EQ(okno.Oddzialy()->Konteksty, 1);
        EXPECT_TRUE(okno.QueryMain()->Active());
        EXPECT_EQ(okno.QueryMain()->RecordCount(), 1);
        EXPECT_EQ(okno.QueryMain()->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Masarykova"));
        okno.SaveWindowSettings();
    }
    TUliceSzczeg okno(FTr, FKatalog.path(), true);
    okno.Mcreate(false);
    // The saved filter applies from the first opening, without any change of context.
    EXPECT_EQ(okno.Oddzialy()->FilterDef(), QStringLiteral("2"));
    EXPECT_EQ(okno.QueryMain()->RecordCount(), 1);

    TUliceSzczeg bez(FTr, FKatalog.path());
    bez.Mcreate(false);
    EXPECT_FALSE(bez.AS_FiltrDefOddzial->isVisible());
}

TEST_F(InfoDetailsTest, TheDetailsButtonPopsUpThePositionsMenu)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    QToolButton* przycisk = okno.SB_DodInfo1();
    ASSERT_NE(przycisk, nullptr);
    EXPECT_EQ(przycisk->parentWidget()->objectName(), QStringLiteral("P_Zamnkij"));
    EXPECT_TRUE(przycisk->isVisible());
    // The menu opens without blocking, so the test can inspect it. It is hidden at the end because
    // an open popup holds the mouse and keyboard.
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_TRUE(okno.PM_dodInfo()->isVisible());
    EXPECT_TRUE(okno.PM_dodInfo()->actions().contains(okno.AW_ZakladkiSzczeg));
    EXPECT_TRUE(okno.PM_dodInfo()->actions().contains(okno.AW_DopasujSzczegoly));
    okno.PM_dodInfo()->hide();
}

TEST_F(InfoDetailsTest, AFilterOnAColumnTheListDoesNotShowJoinsItsTable)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    // Set 1 is given street columns only and then chosen, which takes the town's table out of the
    // FROM part. The assertion makes sure of that starting point.
    okno.StoreSelectedColumns(QStringLiteral("U.ID_ULICA;U.NAZWA"), QString());
    okno.WybierzZestawKolumn(1);
    ASSERT_FALSE(okno.QueryMain()->SqlFrom().contains(QStringLiteral("DMIASTO")));
    EXPECT_TRUE(okno.FiltrZgodnyZWidokiem(QStringLiteral("U.NAZWA;=;Grodzka}"), okno.QueryMain()));
    EXPECT_TRUE(okno.QueryMain()->Active()) << "a filter on shown columns leaves the list as it is";
    // M.LUDNOSC belongs to a table not joined yet. This call adds the join, without which the
    // condition set below would use an unknown alias M.
    EXPECT_TRUE(okno.FiltrZgodnyZWidokiem(QStringLiteral("M.LUDNOSC;>;500}"), okno.QueryMain()));
    EXPECT_TRUE(okno.QueryMain()->SqlFrom().contains(QStringLiteral("DMIASTO")));
    okno.QueryMain()->SetSqlWhereFilter(QStringLiteral("M.LUDNOSC > 500"));
    okno.QueryMain()->vhOpen(QString());
    EXPECT_EQ(okno.QueryMain()->RecordCount(), 2);
    EXPECT_EQ(okno.SelectedColumns(), QStringLiteral("U.ID_ULICA;U.NAZWA"));
}

TEST_F(InfoDetailsTest, TheLookMessageReachesTheDetailsWithTheTablesColourAndFonts)
{
    // The look is a global object. Defaults replace it for the test, and it is put back after the
    // inner block, once the window using the replacement is gone.
    auto previous = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
    zg_InterfaceProp->KolorTabel = 0x00E0FF;
    zg_InterfaceProp->GridTitleFont.setPointSize(7);
    zg_InterfaceProp->GridFont.setPointSize(12);
    {
        TUliceSzczeg okno(FTr, FKatalog.path());
        okno.Mcreate(false);
        okno.show();
        okno.AW_SzczLewa->trigger();
        okno.TdetailsTimer();
        TDBfieldsInfo* panel = okno.DBFI_details();
        ASSERT_FALSE(panel->Labels().isEmpty());
        EXPECT_EQ(panel->Labels().front()->font().pointSize(), 7);
        EXPECT_EQ(panel->Values().front()->font().pointSize(), 12);
        EXPECT_GT(panel->Labels().front()->y(), panel->Values().front()->y()) << "the smaller caption sits lower";
        // sendEvent returns after the event was handled and does not take ownership, so a local
        // object will do, unlike with postEvent.
        QEvent wyglad(TfRE_formaPODSTAWA::WMRefreshGridLookType);
        QCoreApplication::sendEvent(&okno, &wyglad);
        EXPECT_EQ(panel->palette().color(QPalette::Base), Global::ColorToQColor(0x00E0FF));
    }
    zg_InterfaceProp = std::move(previous);
}

TEST_F(InfoDetailsTest, TheDetailsButtonStandsBesideTheCloseButtonInBothStates)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    QWidget* grupa = okno.SB_DodInfo1()->parentWidget();
    auto* zamknij = grupa->findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
    ASSERT_NE(zamknij, nullptr);
    // soNormal comes twice so that the way back from soSlownik is checked too.
    for (TStanOkna stan : {soNormal, soSlownik, soNormal}) {
        okno.SetStanOkna(stan);
        QApplication::processEvents();
        SCOPED_TRACE(int(stan));
        // The open-edit-windows button makes the group wider than the window's 76 and 110.
        EXPECT_EQ(grupa->width(), stan == soSlownik ? 140 : 108);
        EXPECT_EQ(vhtest::LayoutFaults(*grupa), std::vector<std::string>());
        EXPECT_FALSE(okno.SB_DodInfo1()->geometry().intersects(zamknij->geometry()));
        EXPECT_TRUE(grupa->rect().contains(okno.SB_DodInfo1()->geometry()));
        EXPECT_LT(okno.SB_DodInfo1()->x(), zamknij->x());
    }
}

TEST_F(InfoDetailsTest, TheFieldsButtonLetsTheUserChooseTheShownFields)
{
    // Locals are destroyed in reverse order, so the panel goes before its source and the source
    // before the query.
    TvhQuery query;
    query.SetTransaction(&FTr);
    query.SqlSet(QStringLiteral("ID_ULICA, NAZWA, CENA"), QStringLiteral("DULICA"), QString());
    query.vhOpen(QString());
    TDataSource source;
    source.SetDataSet(&query);
    TDBfieldsInfo panel;
    panel.resize(400, 200);
    panel.SetDataSource(&source);
    // Two of the query's three fields are shown, which leaves CENA as the one the chooser can
    // offer.
    panel.SetVisibleFields(QStringLiteral("ID_ULICA;NAZWA"));
    panel.SetDisplayQueryFieldsBtn(true);
    panel.show();
    QApplication::processEvents();
    const QRect przycisk = panel.QueryFieldsBtn()->geometry();
    EXPECT_EQ(przycisk.size(), QSize(16, 16));
    // QRect::right() is x + width - 1. In a panel 400 wide the 16-pixel button covers 382 to 397,
    // which leaves two pixels free at the edge; the bottom works the same way.
    EXPECT_EQ(przycisk.right(), panel.width() - 3);
    EXPECT_EQ(przycisk.bottom(), panel.height() - 3);
    EXPECT_EQ(panel.QueryFieldsBtn()->toolTip(), QStringLiteral("Ustaw kolumny do wyświetlania"));
    QStringList dostepne;
    // The click below does not return while the chooser is open, so this runs from the chooser's
    // own event loop. It removes row 0, ID_ULICA, and accepts, which leaves NAZWA.
    QTimer::singleShot(0, [&] {
        TfQueryFieldsWnd* wybor = panel.QueryWnd();
        ASSERT_NE(wybor, nullptr);
        for (int i = 0; i < wybor->L_NotUsed()->count(); ++i)
            dostepne << wybor->L_NotUsed()->item(i)->text();
        wybor->L_Used()->setCurrentRow(0);
        wybor->ADeleteSelected->trigger();
        wybor->accept();
    });
    QTest::mouseClick(panel.QueryFieldsBtn(), Qt::LeftButton);
    EXPECT_EQ(dostepne.size(), 1) << "only the data set's own fields not shown yet are offered";
    EXPECT_EQ(panel.VisibleFields(), QStringLiteral("NAZWA"));
    ASSERT_EQ(panel.Labels().size(), 1);
}

TEST_F(InfoDetailsTest, ACancelledDetailsColumnChoiceShowsTheValuesAgain)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.SetDodInfoPosition(dipLeft);
    okno.show();
    okno.TdetailsTimer();
    ASSERT_TRUE(okno.DBFI_details()->VisibleDataControls());
    const QString kolumny = okno.SzczegColumns();
    QTimer::singleShot(0, [] {
        auto* wybor = qobject_cast<TfQueryFieldsWnd*>(QApplication::activeModalWidget());
        ASSERT_NE(wybor, nullptr);
        wybor->reject();
    });
    okno.KolumnySzczeg();
    EXPECT_EQ(okno.SzczegColumns(), kolumny);
    // The values go out of sight for the choice and stay so after a cancel. The restarted timer is
    // what reads and shows them again.
    EXPECT_FALSE(okno.DBFI_details()->VisibleDataControls());
    ASSERT_TRUE(okno.Tdetails()->isActive());
    okno.TdetailsTimer();
    EXPECT_TRUE(okno.DBFI_details()->VisibleDataControls());
    EXPECT_FALSE(okno.DBFI_details()->ValueText(0).isEmpty());
}
