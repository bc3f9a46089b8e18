/*
 * Tests the column sets, the list window that uses them, the dialog that chooses columns and the
 * panel that shows one row's details. The column set and chooser tests work on plain objects and a
 * join tree, while the window and panel tests read a small database made by the fixture. A set is
 * a list of columns parted by semicolons, and ten sets are joined by # into one text, so many
 * checks pick a set out by its number, counted from 1. Settings travel between windows through the
 * fixture's directory. Dialog steps are queued before the call that opens the dialog, because that
 * call waits for it to close.
 */
#include "windows/info/ColumnSets.h"
#include "windows/info/DBfieldsInfo.h"
#include "windows/info/QueryFieldsWnd.h"
#include "windows/info/fRE_FORMABAZYINFO.h"
#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"
#include "windows/info/propSaverFBPInfo.h"

#include "controls/buttons/vhTreeView.h"
#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/data/DataSource.h"
#include "platform/data/Params.h"
#include "platform/data/StdFields.h"
#include "windows/tests/UliceTestowe.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Schema()
{
    return wintest::UliceSchema(QStringLiteral("I"), false) + QStringLiteral(R"(
CREATE TABLE IOPIS (ID INTEGER NOT NULL PRIMARY KEY, P1 VARCHAR(20), P2 VARCHAR(20), P3 INTEGER, P4 SMALLINT,
  P5 NUMERIC(15,2), P6 TIMESTAMP, P7 VARCHAR(20), P8 VARCHAR(40), P9 DOUBLE PRECISION);
INSERT INTO IOPIS VALUES (1, 'Jeden', 'Dwa', 3, 4, 5.5, '2026-12-14 08:00:00', 'Siedem', 'firma.pl', 9.5);
GRANT ALL ON IOPIS TO PUBLIC;
)");
}

const wintest::TUliceIds& DefIds()
{
    // Registered at the first call only; later calls return the same ids.
    static const wintest::TUliceIds ids = wintest::RejestrujUlice(QStringLiteral("I"), false);
    return ids;
}

// Streets with their town and the town's country; the street's name, the town's name and a column that
// cannot be read.
std::unique_ptr<TJoinTable> Drzewo()
{
    auto ulica = std::make_unique<TJoinTable>(DefIds().Ulica, "Ulica", "U", "ID_ULICA;NAZWA;CENA", "", "", jtMaster);
    // The server can prepare a cast of the letter x to INTEGER but fails when it evaluates it, so
    // opening a list breaks only if this column is chosen. That gives the tests a failure on
    // demand. The town's and country's names are renamed, since the street has a NAZWA too.
    TJoinTable* miasto = ulica->JoinedTables().AddTable(std::make_unique<TJoinTable>(
        DefIds().Miasto, "Miasto", "M", "NAZWA>MIASTO;LUDNOSC;CAST('x' AS INTEGER)>ZLE>Złe", "ID_MIASTO", "ID_MIASTO",
        jtLeftOuter));
    miasto->JoinedTables().AddTable(std::make_unique<TJoinTable>(DefIds().Kraj, "Kraj", "K", "NAZWA>KRAJ", "ID_KRAJ",
                                                                 "ID_KRAJ", jtLeftOuter));
    return ulica;
}

class TUliceInfo : public TfRE_FORMABAZYINFO {
public:
    TUliceInfo(TvhTransaction& transaction, const QString& katalog) : FTransaction(transaction)
    {
        // These three values are set before Mcreate and are equal for all instances in a test, so
        // a later window finds the settings an earlier one saved.
        SetWindowId(7781);
        SetUserId(5);
        SetStoreDirectory(katalog);
        setWindowTitle(QStringLiteral("Ulice"));
        resize(900, 500);
    }

    void Mcreate(bool Dictionary) override
    {
        // No columns are chosen here, so a first opening shows the window's own default. Table, id
        // column, transaction and tree have to be set before vhOpen.
        TfRE_FORMABAZYINFO::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("IULICA"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_ULICA"));
        QueryMain()->SetTransaction(&FTransaction);
        SetJoinTable(Drzewo());
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

    QStringList Pola() const
    {
        // Field names as the open query has them, in its order; a renamed column appears under its
        // new name, such as MIASTO for M.NAZWA.
        QStringList names;
        for (int i = 0; i < QueryMain()->FieldCount(); ++i)
            names << QueryMain()->Fields().Fields(i)->FieldName();
        return names;
    }

private:
    TvhTransaction& FTransaction;
};

class InfoWindowTest : public vhdbtest::TFirmaTest {
protected:
    InfoWindowTest() : TFirmaTest(Schema())
    {
        // Each question about a right is noted before it is answered, so a test can see what was
        // asked even when the answer is no. Setting FOdmowa to a window number refuses that one
        // and grants the others.
        JestPrawoDoAkcjiOknaHandler = [this](int32_t window, int32_t, bool) {
            Prawa << window;
            return window != FOdmowa;
        };
    }
    ~InfoWindowTest() override
    {
        // The handler holds a pointer to this fixture and would be left pointing at a destroyed
        // object.
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

    QTemporaryDir FKatalog;
    QList<int32_t> Prawa;
    int32_t FOdmowa = -1;
};

} // namespace

TEST(ColumnSetsTest, FirstOpeningMakesTenSetsOfTheCurrentColumns)
{
    TColumnSets sets;
    sets.SelectedColumns = QStringLiteral("U.NAZWA;M.MIASTO");
    // The sets do not know the grid; they ask this callback for the present widths when they need
    // a layout to store.
    sets.CurrentLayout = [] { return QStringLiteral("NAZWA:80;MIASTO:90"); };
    sets.InitColumnSetsOnCreate();
    EXPECT_EQ(sets.NrUstawien, 1);
    EXPECT_EQ(sets.SelectedColumnsNames, QStringLiteral("Standardowy;Zestaw kolumn 2;Zestaw kolumn 3;Zestaw kolumn 4;"
                                                         "Zestaw kolumn 5;Zestaw kolumn 6;Zestaw kolumn 7;"
                                                         "Zestaw kolumn 8;Zestaw kolumn 9;Zestaw kolumn 10"));
    // The current columns are copied into all ten sets, and the widths likewise, so any set chosen
    // later has something to show.
    EXPECT_EQ(sets.SelectedColumnsZest, QStringList(10, sets.SelectedColumns).join(u'#'));
    EXPECT_EQ(sets.DBGmainColWidths, QStringList(10, QStringLiteral("NAZWA:80;MIASTO:90")).join(u'#'));

    // Storing writes to the set that NrUstawien names. The loop then reads all ten to prove that
    // set 3 changed and its neighbours did not.
    sets.NrUstawien = 3;
    sets.SelectedColumns = QStringLiteral("K.NAZWA");
    sets.StoreColumnsOfSet();
    for (int n = 1; n <= 10; ++n) {
        sets.NrUstawien = n;
        EXPECT_EQ(sets.GetColumnsOfSet(), n == 3 ? QStringLiteral("K.NAZWA") : QStringLiteral("U.NAZWA;M.MIASTO"))
            << n;
    }
}

TEST(ColumnSetsTest, NineSetsAreRebuiltAndEmptyNamesTakeTheirNumber)
{
    TColumnSets sets;
    sets.SelectedColumns = QStringLiteral("U.NAZWA");
    // Nine parts where ten are expected. The text is then not used at all: set 2 yields the
    // current columns instead of B, and all ten sets are rebuilt from them.
    sets.SelectedColumnsZest = QStringLiteral("A#B#C#D#E#F#G#H#I");
    sets.DBGmainColWidths = QStringLiteral("x");
    sets.NrUstawien = 2;
    EXPECT_EQ(sets.GetColumnsOfSet(), QStringLiteral("U.NAZWA"));
    EXPECT_EQ(sets.SelectedColumnsZest, QStringList(10, QStringLiteral("U.NAZWA")).join(u'#'));
    // The name of set 2 is empty between the two semicolons, so its caption is made from its
    // number, while sets 1 and 3 keep theirs.
    sets.SelectedColumnsNames = QStringLiteral("Mój;;Trzeci");
    EXPECT_EQ(sets.Caption(1), QStringLiteral("Mój"));
    EXPECT_EQ(sets.Caption(2), QStringLiteral("Zestaw kolumn 2"));
    EXPECT_EQ(sets.Caption(3), QStringLiteral("Trzeci"));
    sets.SelectedColumnsNames.clear();
    EXPECT_EQ(sets.Caption(1), QStringLiteral("Standardowy"));
}

TEST_F(InfoWindowTest, NewColumnsGetDefaultWidthsAndStoredOnesKeepTheirs)
{
    TvhQuery query;
    query.SetTransaction(&FTr);
    TJoinMaker maker;
    maker.SetMasterJoinTable(Drzewo());
    maker.PrepareQuery(QStringLiteral("*"), query, true, true, QString());
    // BRAK is no field of the query and still gets a width, 50, so a layout naming an unknown
    // column can be handled.
    struct {
        const char* field;
        int width;
    } const cases[] = {{"MIASTO", 220}, {"NAZWA", 200}, {"LUDNOSC", 60}, {"CENA", 70}, {"BRAK", 50}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultColumnWidth(query, QString::fromLatin1(c.field)), c.width) << c.field;
    // The result follows the order of the chosen columns, not that of the stored layout. M.NAZWA
    // finds its stored width of 400 under its field name MIASTO, and LUDNOSC, which has none
    // stored, takes its default of 60.
    EXPECT_EQ(BuildLayoutForSelectedColumns(QStringLiteral("U.NAZWA;M.NAZWA;M.LUDNOSC"), query,
                                            QStringLiteral("MIASTO:400;NAZWA:33")),
              QStringLiteral("NAZWA:33;MIASTO:400;LUDNOSC:60"));
}

TEST_F(InfoWindowTest, FirstOpeningShowsNoDetailsAndTheStandardSet)
{
    TUliceInfo okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    EXPECT_EQ(okno.DodInfoPosition(), dipNone);
    EXPECT_TRUE(okno.AW_SzczHide->isChecked());
    // The window is never shown in this test, so isVisible() would be false for any of its
    // widgets; isHidden() tells whether the panel itself was hidden.
    EXPECT_TRUE(okno.P_dodInfo()->isHidden());
    // The mark & stands for the master table's own columns, which the next check lists.
    EXPECT_EQ(okno.SelectedColumns(), QStringLiteral("&"));
    EXPECT_EQ(okno.Pola(), (QStringList{"ID_ULICA", "NAZWA", "CENA"}));
    EXPECT_TRUE(okno.AW_KolumnyDisp->isVisible());
    EXPECT_EQ(okno.AW_Ustawienia[0]->text(), QStringLiteral("Standardowy"));
    EXPECT_EQ(okno.AW_Ustawienia[9]->text(), QStringLiteral("Zestaw kolumn 10"));
    EXPECT_TRUE(okno.AW_Ustawienia[0]->isChecked());

    // Setting the position it already has must not upset the change that follows.
    okno.SetDodInfoPosition(dipNone);
    okno.AW_SzczLewa->trigger();
    EXPECT_EQ(okno.DodInfoPosition(), dipLeft);
    EXPECT_FALSE(okno.P_dodInfo()->isHidden());
    // Horizontal puts list and details side by side, vertical puts the details below the list.
    EXPECT_EQ(okno.SPmain()->orientation(), Qt::Horizontal);
    okno.AW_SzczDol->trigger();
    EXPECT_EQ(okno.SPmain()->orientation(), Qt::Vertical);
}

namespace {

// A list whose own default columns are the street's name and price.
class TUliceNazwy : public TUliceInfo {
public:
    using TUliceInfo::TUliceInfo;

protected:
    // The order is the reverse of the tree's on purpose, so the test can tell the two orders
    // apart.
    QString GetDefaultSelectedColumns() const override { return QStringLiteral("U.CENA;U.NAZWA"); }
};

} // namespace

TEST_F(InfoWindowTest, ADescendantsDefaultColumnsAreShownAtTheFirstOpening)
{
    TUliceNazwy okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    EXPECT_EQ(okno.SelectedColumns(), QStringLiteral("U.CENA;U.NAZWA"));
    // Set 10 is the last one; finding the default there shows that the descendant's columns went
    // into the sets and not just into the current choice.
    EXPECT_EQ(Global::GetNazwaPola(okno.ColumnSets().SelectedColumnsZest, 10, u'#'), QStringLiteral("U.CENA;U.NAZWA"));
    // The query's fields come in the order of the join tree, although the chosen text names CENA
    // first.
    EXPECT_EQ(okno.Pola(), (QStringList{"NAZWA", "CENA"}));
}

TEST_F(InfoWindowTest, SwitchingSetsNeedsTheRightAndFallsBackOnFailure)
{
    TUliceInfo okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    TColumnSets& sets = okno.ColumnSets();
    // Sets count from 1 and the actions from 0, so AW_Ustawienia[1] chooses set 2 and
    // AW_Ustawienia[2] chooses set 3, the one with the unreadable column.
    Global::SetNazwaPola(QStringLiteral("U.NAZWA;M.NAZWA;K.NAZWA"), sets.SelectedColumnsZest, 2, u'#');
    Global::SetNazwaPola(QStringLiteral("U.NAZWA;M.CAST('x' AS INTEGER)"), sets.SelectedColumnsZest, 3, u'#');

    okno.AW_Ustawienia[1]->trigger();
    EXPECT_EQ(okno.NrUstawien(), 2);
    EXPECT_TRUE(okno.AW_Ustawienia[1]->isChecked());
    EXPECT_FALSE(okno.AW_Ustawienia[0]->isChecked());
    EXPECT_EQ(okno.Pola(), (QStringList{"NAZWA", "MIASTO", "KRAJ"}));
    EXPECT_TRUE(okno.QueryMain()->Active());
    EXPECT_EQ(Prawa.last(), TfRE_FORMABAZYINFO::PrawoZestawowKolumn);

    {
        // Collects the messages of the failing switch, so no message box waits for a user. It is
        // limited to this block because the other switches are not expected to report anything.
        wintest::TMessages komunikaty;
        okno.AW_Ustawienia[2]->trigger();
    }
    // After the failure no set counts as chosen, hence 0, and the list goes back to the last
    // columns that worked, those of set 2, with its query open.
    EXPECT_EQ(okno.NrUstawien(), 0);
    EXPECT_EQ(okno.SelectedColumns(), QStringLiteral("U.NAZWA;M.NAZWA;K.NAZWA"));
    EXPECT_EQ(okno.Pola(), (QStringList{"NAZWA", "MIASTO", "KRAJ"}));
    EXPECT_TRUE(okno.QueryMain()->Active());

    // With the right refused, choosing set 1 must change neither the number nor the columns;
    // otherwise the fields would be the street's three.
    FOdmowa = TfRE_FORMABAZYINFO::PrawoZestawowKolumn;
    okno.WybierzZestawKolumn(1);
    EXPECT_EQ(okno.NrUstawien(), 0);
    EXPECT_EQ(okno.Pola(), (QStringList{"NAZWA", "MIASTO", "KRAJ"}));
}

TEST_F(InfoWindowTest, SettingsKeepThePositionSizesAndSets)
{
    {
        TUliceInfo okno(FTr, FKatalog.path());
        okno.Mcreate(false);
        okno.AW_SzczDol->trigger();
        // Set 4 belongs to AW_Ustawienia[3]. Only two names are stored, so in the next window set
        // 2 is called B and set 3 falls back to its numbered caption.
        Global::SetNazwaPola(QStringLiteral("K.NAZWA"), okno.ColumnSets().SelectedColumnsZest, 4, u'#');
        okno.ColumnSets().SelectedColumnsNames = QStringLiteral("A;B");
        okno.AW_Ustawienia[3]->trigger();
        okno.SaveWindowSettings();
    }
    {
        TUliceInfo okno(FTr, FKatalog.path());
        okno.Mcreate(false);
        EXPECT_EQ(okno.DodInfoPosition(), dipDown);
        EXPECT_EQ(okno.NrUstawien(), 4);
        EXPECT_EQ(okno.SelectedColumns(), QStringLiteral("K.NAZWA"));
        EXPECT_EQ(okno.Pola(), (QStringList{"KRAJ"}));
        EXPECT_EQ(okno.AW_Ustawienia[1]->text(), QStringLiteral("B"));
        EXPECT_EQ(okno.AW_Ustawienia[2]->text(), QStringLiteral("Zestaw kolumn 3"));
    }
    {
        TUliceInfo okno(FTr, FKatalog.path());
        // Has to be set before Mcreate, which applies the stored position. The saved dipDown is
        // then overruled and the details stay hidden.
        okno.HideDetails = true;
        okno.Mcreate(false);
        EXPECT_EQ(okno.DodInfoPosition(), dipNone);
    }
}

TEST_F(InfoWindowTest, BrowseSizeFromSettingsIsBounded)
{
    TUliceInfo okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    okno.SetDodInfoPosition(dipLeft);
    auto* saver = qobject_cast<TpropSaverFBPInfo*>(okno.PropSaver());
    ASSERT_NE(saver, nullptr);
    // Widths from the settings are held between 60 and the window's width less 100, so both parts
    // stay reachable: 30 becomes 60, and in a window 900 wide 5000 becomes 800.
    saver->SetBrowseWidth(30);
    EXPECT_EQ(saver->BrowseWidth(), 60);
    saver->SetBrowseWidth(5000);
    EXPECT_EQ(saver->BrowseWidth(), okno.width() - 100);
    EXPECT_EQ(saver->DodInfoPos(), QStringLiteral("dipLeft"));
    // With no sets the saver gives the mark @ instead of an empty text, and reading @ back gives
    // an empty choice again.
    okno.ColumnSets().SelectedColumnsZest.clear();
    EXPECT_EQ(saver->SelectedColumns0(), QStringLiteral("@"));
    saver->SetSelColumns(QStringLiteral("@"));
    EXPECT_TRUE(okno.SelectedColumns().isEmpty());
}

TEST_F(InfoWindowTest, PicturesOfBothPositions)
{
    TUliceInfo okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    for (const auto& [akcja, plik] : {std::pair{okno.AW_SzczLewa, "info-window-right.png"},
                                      std::pair{okno.AW_SzczDol, "info-window-below.png"}}) {
        akcja->trigger();
        // The splitter has to lay out its parts anew before the picture is taken and the sizes are
        // read.
        QApplication::processEvents();
        const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QString::fromLatin1(plik));
        ASSERT_TRUE(okno.grab().save(path));
        EXPECT_GT(okno.P_dodInfo()->width(), 0);
    }
    // The loop ends with the details below, so the list must have some height but less than the
    // whole window.
    EXPECT_GT(okno.P_Browse()->height(), 0);
    EXPECT_LT(okno.P_Browse()->height(), okno.height());
}

namespace {

// The street tree with the street name required.
std::unique_ptr<TJoinMaker> DrzewoWyboru()
{
    auto ulica = Drzewo();
    // Set while this function still owns the tree, as the maker takes it over below.
    ulica->ReqiredColumns = QStringLiteral("NAZWA");
    auto maker = std::make_unique<TJoinMaker>();
    maker->SetMasterJoinTable(std::move(ulica));
    return maker;
}

// One table of 120 columns.
std::unique_ptr<TJoinMaker> SzerokieDrzewo()
{
    // Registered once, at the first call. 120 columns are twenty more than the chooser accepts.
    // Numbers are padded to three digits, so 7 gives POLE007 and sorting by text keeps the numeric
    // order.
    static const int32_t id = [] {
        auto pola = std::make_shared<TdefPol>();
        for (int i = 1; i <= 120; ++i)
            pola->DodajPoleDef(QStringLiteral("POLE%1").arg(i, 3, 10, QChar(u'0')), ftInteger, 0, false, true,
                               QStringLiteral("Pole %1").arg(i, 3, 10, QChar(u'0')), "", "", rpData, rwInne, false,
                               false);
        return RegisterDefTabeli("ISZEROKA", "", pola);
    }();
    QStringList kolumny;
    for (int i = 1; i <= 120; ++i)
        kolumny << QStringLiteral("POLE%1").arg(i, 3, 10, QChar(u'0'));
    auto maker = std::make_unique<TJoinMaker>();
    maker->SetMasterJoinTable(std::make_unique<TJoinTable>(id, "Szeroka", "W", kolumny.join(u';'), "", "", jtMaster));
    return maker;
}

QStringList Teksty(const QListWidget* lista)
{
    QStringList texts;
    for (int i = 0; i < lista->count(); ++i)
        texts << lista->item(i)->text();
    return texts;
}

void DwaKliki(QListWidget* lista, int wiersz)
{
    // visualItemRect is in the viewport's coordinates, and the viewport is what receives the
    // mouse, so both clicks go there. The first click selects the row before the double click
    // moves it.
    const QRect rect = lista->visualItemRect(lista->item(wiersz));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

TEST(QueryFieldsWndTest, MasterColumnsRequiredColumnsAndOrder)
{
    auto maker = DrzewoWyboru();
    TfQueryFieldsWnd wybor;
    wybor.WndJoinMaker = maker.get();
    wybor.SetSelectedColumns(QStringLiteral("&"));
    // With the last argument false the dialog does not open; the call just resolves the marks and
    // fills the lists. ID_ULICA is a master column too but is not among those to choose from, so &
    // gives two columns.
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, false));
    EXPECT_EQ(wybor.FSelectedColumns, QStringLiteral("U.NAZWA;U.CENA"));
    EXPECT_EQ(wybor.L_WybKol()->text(), QStringLiteral("Wybrane kolumny (2)"));
    EXPECT_EQ(wybor.TV_NotUsed()->topLevelItemCount(), 2);

    wybor.SetSelectedColumns(QStringLiteral("K.NAZWA;U.CENA"));
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, false));
    EXPECT_EQ(wybor.FSelectedColumns, QStringLiteral("K.NAZWA;U.CENA;U.NAZWA")) << "required columns always come";

    wybor.SetSelectedColumns(QStringLiteral("*"));
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, false, false));
    // The mark * takes everything that can be chosen, which is five of the tree's seven columns,
    // and leaves the tree of unused ones empty.
    EXPECT_EQ(wybor.L_Used()->count(), 5);
    EXPECT_EQ(wybor.TV_NotUsed()->topLevelItemCount(), 0);
}

TEST(QueryFieldsWndTest, RequiredColumnsNeverGoBackAndDoubleClicksMove)
{
    auto maker = DrzewoWyboru();
    TfQueryFieldsWnd wybor;
    wybor.WndJoinMaker = maker.get();
    wybor.SetSelectedColumns(QStringLiteral("U.CENA"));
    QStringList wynik;
    wintest::WhenModal([&](QWidget*) {
        // CENA is row 0 and goes back by double click. NAZWA, which was added as a required
        // column, stays even when all are removed, and its caption is Ulica.
        DwaKliki(wybor.L_Used(), 0);
        wybor.ADeleteAll->trigger();
        wynik = Teksty(wybor.L_Used());
        // Changes the unused columns from the tree to the plain list, which the next double click
        // works on. CENA then joins after NAZWA, and moving row 1 up puts it first.
        wybor.A_ChangeNotUseView->trigger();
        DwaKliki(wybor.L_NotUsed(), 0);
        wybor.L_Used()->setCurrentRow(1);
        wybor.AmoveUp->trigger();
        wybor.findChild<QPushButton*>(QStringLiteral("BBzapisz"))->click();
    });
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, true));
    EXPECT_EQ(wynik, QStringList{QStringLiteral("Ulica")});
    EXPECT_EQ(wybor.FSelectedColumns, QStringLiteral("U.CENA;U.NAZWA")) << "the list is sorted: Cena first";
}

TEST(QueryFieldsWndTest, AHundredColumnsAtMost)
{
    auto maker = SzerokieDrzewo();
    TfQueryFieldsWnd wybor;
    wybor.WndJoinMaker = maker.get();
    // The first collector ends with this block, so the one made below sees only the messages of
    // the second part.
    wybor.SetSelectedColumns(QStringLiteral("W.POLE001"));
    {
        wintest::TMessages komunikaty;
        ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, false));
        // One column is chosen already; adding the other 119 stops at 100 with a single message.
        wybor.AUseAll->trigger();
        EXPECT_EQ(wybor.L_Used()->count(), 100);
        EXPECT_EQ(wybor.L_WybKol()->text(), QStringLiteral("Wybrane kolumny (100)"));
        EXPECT_EQ(komunikaty.Texts, QStringList{QStringLiteral("Nie można wybrać więcej niż 100 kolumn.")});
    }
    wybor.SetSelectedColumns(QStringLiteral("*"));
    wintest::TMessages komunikaty;
    wintest::WhenModal([&](QWidget*) {
        auto* ok = wybor.findChild<QPushButton*>(QStringLiteral("BBzapisz"));
        // Loading by * is not cut to the limit, so the dialog holds 120 columns and the button
        // must refuse and stay open.
        ok->click();
        EXPECT_TRUE(wybor.isVisible());
        wybor.L_Used()->setCurrentRow(0);
        // Selects rows 119 down to 90. Removing these thirty leaves at most 90 columns, and the
        // second click is accepted.
        for (int i = 0; i < 30; ++i) {
            wybor.L_Used()->item(wybor.L_Used()->count() - 1 - i)->setSelected(true);
        }
        wybor.ADeleteSelected->trigger();
        ok->click();
    });
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, true));
    EXPECT_LE(Global::GetIloscPol(wybor.FSelectedColumns), 100);
    ASSERT_FALSE(komunikaty.Texts.isEmpty());
    EXPECT_EQ(komunikaty.Texts.front(), QStringLiteral("Wybrano więcej niż 100 kolumn.\rNależy zmniejszyć ilość "
                                                       "wybranych kolumn = maksymalnie można wybrać 100 kolumn."));
}

TEST(QueryFieldsWndTest, SwitchingTheSetAndBackKeepsTheChoice)
{
    auto maker = DrzewoWyboru();
    TfQueryFieldsWnd wybor;
    wybor.WndJoinMaker = maker.get();
    wybor.SetSelectedColumns(QStringLiteral("U.NAZWA"));
    wybor.PrepareZestawKolumn2(true, 1, QString(), QString());
    EXPECT_FALSE(wybor.P_ZestawKolumn()->isHidden());
    EXPECT_EQ(wybor.CB_ZestawKolumn()->itemText(0), QStringLiteral("Standardowy"));
    EXPECT_EQ(wybor.CB_ZestawKolumn()->itemText(1), QStringLiteral("Zestaw kolumn 2"));
    wintest::WhenModal([&](QWidget*) {
        // Takes all five columns into set 1 before the set is changed.
        wybor.AUseAll->trigger();
        wybor.resize(500, 420);
        QApplication::processEvents();
        wybor.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("column-chooser.png")));
        wybor.CB_ZestawKolumn()->setFocus();
        // Arrow keys change the set as a user would. Leaving set 1 has to store its five columns,
        // or coming back with Up would show the old single one.
        QTest::keyClick(wybor.CB_ZestawKolumn(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(wybor.L_Used()->count(), 1) << "set 2 is empty: the required column only";
        QTest::keyClick(wybor.CB_ZestawKolumn(), Qt::Key_Up);
        EXPECT_EQ(wybor.L_Used()->count(), 5);
        wybor.findChild<QPushButton*>(QStringLiteral("BBzapisz"))->click();
    });
    ASSERT_TRUE(wybor.RunColumnsJoin(nullptr, true, true));
    int nr = 0;
    QString zestawy;
    QString nazwy;
    // Hands the chosen number, all sets and their names back through its three arguments. Set 2
    // was visited, so it now holds the required column.
    wybor.StoreZestawKolumn2(nr, zestawy, nazwy);
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(Global::GetIloscPol(Global::GetNazwaPola(zestawy, 1, u'#')), 5);
    EXPECT_EQ(Global::GetNazwaPola(zestawy, 2, u'#'), QStringLiteral("U.NAZWA"));
}

TEST_F(InfoWindowTest, DetailsPanelRowsColumnsAndLinks)
{
    TvhQuery query;
    query.SetTransaction(&FTr);
    query.SqlSet(QStringLiteral("ID, P1, P2, P3, P4, P5, P6, P7, P8, P9"), QStringLiteral("IOPIS"), QString());
    query.vhOpen(QString());
    TDataSource source;
    // The panel is declared after its source and query and is therefore destroyed before them.
    source.SetDataSet(&query);
    TDBfieldsInfo panel;
    panel.resize(500, 200);
    panel.show();
    panel.SetDataSource(&source);
    panel.SetVisibleFields(QStringLiteral("ID;P1;P2;P3;P4;P5;P6;P7;P8;P9"));
    ASSERT_EQ(panel.Labels().size(), 9) << "the double precision column is not shown";
    EXPECT_EQ(panel.Labels().front()->text(), QStringLiteral("ID") + QString(30, u'.'));
    EXPECT_EQ(panel.ValueText(1), QStringLiteral("Jeden"));
    // Index 8 is P8, whose text firma.pl is taken for a link and gets the hand. Index 7 holds a
    // plain word and keeps the arrow.
    EXPECT_EQ(panel.Values().at(8)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(panel.Values().at(7)->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(panel.DwieKolumny());
    const int kolumna = panel.Labels().front()->x();
    for (QLabel* label : panel.Labels())
        EXPECT_EQ(label->x(), kolumna);

    panel.resize(600, 200);
    QApplication::processEvents();
    EXPECT_TRUE(panel.DwieKolumny());
    int lewe = 0;
    for (QLabel* label : panel.Labels())
        lewe += label->x() == kolumna ? 1 : 0;
    // At 600 pixels the nine rows split into five on the left and four on the right, so index 5
    // starts the second column level with index 0. At 500 they stood in one.
    EXPECT_EQ(lewe, 5);
    EXPECT_EQ(panel.Labels().at(5)->y(), panel.Labels().at(0)->y());
    ASSERT_TRUE(panel.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("details-two-columns.png"))));

    // In this look a caption ends with a colon instead of the thirty dots. It is set before the
    // fields so that the new rows are built with it.
    panel.SetWin10Look(true);
    panel.SetVisibleFields(QStringLiteral("P1"));
    EXPECT_EQ(panel.Labels().front()->text(), QStringLiteral("P1:"));
    panel.SetVisibleDataControls(false);
    EXPECT_TRUE(panel.Values().front()->isHidden());
}

namespace {

class TUliceSzczeg : public TfRE_FORMABAZYINFOSZCZEG {
public:
    TUliceSzczeg(TvhTransaction& transaction, const QString& katalog) : FTransaction(transaction)
    {
        SetWindowId(7791);
        SetUserId(5);
        SetStoreDirectory(katalog);
        resize(900, 400);
        SetSzczegColumns(QStringLiteral("U.NAZWA;M.NAZWA;K.NAZWA;U.CENA"));
    }

    void Mcreate(bool Dictionary) override
    {
        TfRE_FORMABAZYINFOSZCZEG::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("IULICA"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_ULICA"));
        // Two separate conditions, one of the program and one of the user, leave streets 1 and 2.
        // The details query has to repeat both, as the test of its condition shows.
        QueryMain()->SetSqlWhereProg(QStringLiteral("U.CENA > 1"));
        QueryMain()->SetSqlWhereUser(QStringLiteral("U.ID_ULICA < 3"));
        QueryMain()->SetTransaction(&FTransaction);
        // The list shows street columns only, while the details also ask for the town and the
        // country, so the details query needs joins the list does not have.
        SetSelectedColumns(QStringLiteral("U.ID_ULICA;U.NAZWA"));
        SetJoinTable(Drzewo());
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

private:
    TvhTransaction& FTransaction;
};

// The program condition with a bound value comes before the join tree, so its parameter is the details
// query's first one.
class TUliceOdCeny : public TfRE_FORMABAZYINFOSZCZEG {
public:
    TUliceOdCeny(TvhTransaction& transaction, const QString& katalog) : FTransaction(transaction)
    {
        SetWindowId(7791);
        SetUserId(5);
        SetStoreDirectory(katalog);
        SetSzczegColumns(QStringLiteral("U.NAZWA;U.CENA"));
    }

    void Mcreate(bool Dictionary) override
    {
        TfRE_FORMABAZYINFOSZCZEG::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("IULICA"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_ULICA"));
        QueryMain()->SetSqlWhereProg(QStringLiteral("U.CENA > :OD_CENY"));
        QueryMain()->SetTransaction(&FTransaction);
        SetSelectedColumns(QStringLiteral("U.ID_ULICA;U.NAZWA"));
        SetJoinTable(Drzewo());
        // The value has to be there before vhOpen runs the query that refers to it.
        QueryMain()->Params().ParamByName(QStringLiteral("OD_CENY")).SetAsInteger(5);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

private:
    TvhTransaction& FTransaction;
};

} // namespace

TEST_F(InfoWindowTest, DetailsBindTheRowIdByNameAndTheConditionsValues)
{
    TUliceOdCeny okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    // The price limit is the first parameter and the row's id comes later. Binding the id by
    // position would overwrite the limit and leave the id unset.
    ASSERT_EQ(okno.QDetails()->Params().Items(0).Name(), QStringLiteral("OD_CENY"));
    okno.AW_SzczLewa->trigger();
    okno.DBGrid()->setFocus();
    QTest::keyClick(okno.DBGrid(), Qt::Key_Down);
    okno.TdetailsTimer();
    ASSERT_TRUE(okno.QDetails()->Active());
    ASSERT_EQ(okno.DBFI_details()->Values().size(), 2);
    EXPECT_EQ(okno.DBFI_details()->ValueText(0), QStringLiteral("Grodzka"));
}

TEST_F(InfoWindowTest, DetailsFollowTheRowOnceAfterTheMoves)
{
    TUliceSzczeg okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    okno.show();
    // Each condition of the list is bracketed before they are joined, so an OR inside one could
    // not weaken the others, and the row's id comes last.
    EXPECT_EQ(okno.QDetails()->SqlWhereProg(),
              QStringLiteral("((U.CENA > 1) and (U.ID_ULICA < 3)) and (U.ID_ULICA = :ID_ULICA)"));
    int zapytania = 0;
    okno.QDetails()->BeforeOpen = [&zapytania](TDataSet*) { ++zapytania; };

    okno.AW_SzczLewa->trigger();
    // Opening the panel may have started the timer. It is stopped so that the later check proves
    // the moves started it.
    okno.Tdetails()->stop();
    okno.DBGrid()->setFocus();
    // Five pairs of Down and Up end on the first row, and the extra Down stops on the second,
    // Grodzka. Eleven moves must open no details query; they only start the timer and hide the old
    // values.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(okno.DBGrid(), i % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(okno.DBGrid(), Qt::Key_Down);
    EXPECT_TRUE(okno.Tdetails()->isActive());
    EXPECT_EQ(okno.Tdetails()->interval(), 500);
    EXPECT_EQ(zapytania, 0);
    EXPECT_FALSE(okno.DBFI_details()->VisibleDataControls());
    okno.TdetailsTimer();
    EXPECT_EQ(zapytania, 1);
    ASSERT_EQ(okno.DBFI_details()->Values().size(), 4);
    EXPECT_EQ(okno.DBFI_details()->ValueText(0), QStringLiteral("Grodzka"));
    EXPECT_EQ(okno.DBFI_details()->ValueText(1), QStringLiteral("Kraków"));
    EXPECT_FALSE(okno.DBFI_details()->Values().front()->isHidden());
    QApplication::processEvents();
    ASSERT_TRUE(okno.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("details-window.png"))));

    // With the panel hidden a move must not start the timer, and even a direct call of its handler
    // leaves the count at 1.
    okno.AW_SzczHide->trigger();
    QTest::keyClick(okno.DBGrid(), Qt::Key_Up);
    EXPECT_FALSE(okno.Tdetails()->isActive());
    okno.TdetailsTimer();
    EXPECT_EQ(zapytania, 1) << "no details query without the details panel";
}
