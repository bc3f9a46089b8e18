/*
 * Drives TvhCxGridWindowMenager against a small live window backed by a test database, checking
 * how it swaps a simple TKrDBGrid for an advanced TvhCxGrid and back. The fixture opens a query on
 * three rows, feeds it through a data source to the simple grid and shows the form; Bind() then
 * hands these objects to the manager. Tests switch grids by the Ctrl+Z key, by triggering the
 * action or by a direct call, then compare query position, layout, column widths, filters, menus
 * and exports. Setup that the manager must find already in place goes before Bind(), and the
 * manager is released before the grids it works on.
 */
#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/vhCxGrid.h"
#include "controls/images/vhPngImageList.h"
#include "database/tests/FirmaTest.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/SmallDisk.h"
#include "windows/grids/vhCxGridWindowMenager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The tests lean on these exact rows: the ids run 1 to 3 without gaps, and each KOD is "T"
// followed by the id, so a row can be told by its position, id or code.
QString ManagerSchema()
{
    return QStringLiteral(R"(
CREATE TABLE TOWAR (ID_TOWAR INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(20), NAZWA VARCHAR(40), CENA NUMERIC(15,2));
INSERT INTO TOWAR VALUES (1, 'T1', 'Śruba', 1.50);
INSERT INTO TOWAR VALUES (2, 'T2', 'Nakrętka', 0.75);
INSERT INTO TOWAR VALUES (3, 'T3', 'Podkładka', 0.10);
GRANT ALL ON TOWAR TO PUBLIC;
)");
}

// A list window in small: a button panel, the grid panel with the simple grid, a popup and a main menu.
class ManagerFixture : public vhdbtest::TFirmaTest {
protected:
    // Builds the window but leaves the manager out, so that a test can still change the query, the
    // menus or the grid's delegates before calling Bind().
    ManagerFixture() : TFirmaTest(ManagerSchema())
    {
        FQuery.SetDatabase(&FDb);
        FQuery.SetTransaction(&FTr);
        FQuery.SetIdColumns(QStringLiteral("ID_TOWAR"));
        // Ascending order by id ties positions to ids: zero-based row 0 is id 1 and row 2 is id 3.
        // The row checks in the tests depend on it.
        FQuery.SqlSet(QStringLiteral("T.ID_TOWAR, T.KOD, T.NAZWA, T.CENA"), QStringLiteral("TOWAR T"), QString(),
                      QString(), QString(), QStringLiteral("T.ID_TOWAR"), QStringLiteral("ASC"));
        FQuery.vhOpen(QString());
        FSource.SetDataSet(&FQuery);
        FForm.setWindowTitle(QStringLiteral("Towary"));
        auto* layout = new QVBoxLayout(&FForm);
        FButtons = new TvhMenuPanel(&FForm);
        layout->addWidget(FButtons);
        FBrowse = new QWidget(&FForm);
        // A layout built with a widget as its parent installs itself there, which is why the next
        // lines and the layout test can reach it through FBrowse->layout().
        new QVBoxLayout(FBrowse);
        layout->addWidget(FBrowse, 1);
        FGrid = new TKrDBGrid(FBrowse);
        FBrowse->layout()->addWidget(FGrid);
        FGrid->SetDataSource(&FSource);
        // Each entry is a field name and its width. KOD starts at 60, so the widths 99 and 77 set
        // later by the resizing test cannot match by accident.
        FGrid->SetColumnsStr(QStringLiteral("ID_TOWAR:40;KOD:60;NAZWA:120;CENA:80"));
        // These two entries are the base for the menu checks: a manager that adds its switch gives
        // three actions, and one that adds nothing leaves two.
        FPopup.addAction(QStringLiteral("Widok"));
        FPopup.addAction(QStringLiteral("Odśwież"));
        FForm.resize(640, 320);
        FForm.show();
        FForm.activateWindow();
        // Qt matches shortcuts against the active window, so a simulated Ctrl+Z could go unnoticed
        // before activation. EXPECT is used because the fatal ASSERT macros return from the
        // function and cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&FForm));
    }
    ~ManagerFixture() override
    {
        // The manager holds pointers to the grid, the query and the menus, so it goes first.
        // Deleting FBrowse then takes its child grids along while the data source and query are
        // still alive.
        FManager.reset();
        delete FBrowse;
    }

    // Passing no extra menu leaves the manager without a third copy of the switch; the first test
    // expects a null item for that case.
    void Bind(QMenu* extra = nullptr)
    {
        FManager = std::make_unique<TvhCxGridWindowMenager>();
        FManager->SetObjects(&FForm, FBrowse, FGrid, &FQuery, &FForm, FButtons, &FPopup, &FMainItem, extra);
    }

    TFormatSettingsGuard FFormat;
    // Members are destroyed in reverse order, so the query and source, declared ahead of the form,
    // outlive the widgets that read from them.
    TvhQuery FQuery;
    TDataSource FSource;
    QWidget FForm;
    // The plain pointers belong to their Qt parents: the form owns the panel and FBrowse, and
    // FBrowse owns the grid.
    TvhMenuPanel* FButtons = nullptr;
    QWidget* FBrowse = nullptr;
    TKrDBGrid* FGrid = nullptr;
    QMenu FPopup;
    QMenu FMainItem;
    std::unique_ptr<TvhCxGridWindowMenager> FManager;
};

} // namespace

TEST_F(ManagerFixture, SwitchingItemStandsAfterViewInBothMenusOnly)
{
    Bind();
    ASSERT_NE(FManager->AW_ShowKrGridxcGrid(), nullptr);
    EXPECT_EQ(FManager->AW_ShowKrGridxcGrid()->text(), QStringLiteral("Pokaż tabele zaawansowaną/prostą"));
    EXPECT_EQ(FManager->AW_ShowKrGridxcGrid()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_EQ(FPopup.actions().size(), 3);
    // Index 1 puts the switch between the fixture's two entries, after "Widok" and before
    // "Odśwież".
    EXPECT_EQ(FPopup.actions()[1], FManager->MI_ShowKrGridxcGridPM());
    // The main menu starts empty, so its copy lands at index 0. Reading with value(0) gives null
    // for an empty list instead of going out of range.
    EXPECT_EQ(FMainItem.actions().value(0), FManager->MI_ShowKrGridxcGridMM());
    EXPECT_EQ(FManager->MI_ShowKrGridxcGridDodInfo(), nullptr);
    QStringList exports;
    for (QAction* item : FManager->PM_cxGridExport()->actions())
        exports << item->text();
    // Comparing whole lists checks the order of the export entries as well as their texts.
    EXPECT_EQ(exports, QStringList({QStringLiteral("Plik HTML"), QStringLiteral("Plik XML"),
                                    QStringLiteral("Plik tekstowy"), QStringLiteral("Excel XP,2003"),
                                    QStringLiteral("Excel 2007")}));
}

// Refuses the advanced grid through the OnEnableDBcxGridMain callback and checks that no action,
// menu entry or panel appears.
TEST_F(ManagerFixture, WithoutTheRightNothingIsMade)
{
    FManager = std::make_unique<TvhCxGridWindowMenager>();
    // The handler must be set before SetObjects, which is where the items would be made; that is
    // why this test does not use Bind(). The answer goes back through the reference parameter.
    FManager->OnEnableDBcxGridMain = [](QObject*, bool& enable) { enable = false; };
    FManager->SetObjects(&FForm, FBrowse, FGrid, &FQuery, &FForm, FButtons, &FPopup, &FMainItem, nullptr);
    EXPECT_EQ(FManager->AW_ShowKrGridxcGrid(), nullptr);
    EXPECT_EQ(FPopup.actions().size(), 2);
    EXPECT_EQ(FManager->P_cxGridProps(), nullptr);
}

// Follows one full round trip by keyboard: marks and title carry over to the advanced grid, and a
// row chosen there stays current after the return.
TEST_F(ManagerFixture, CtrlZTwiceReturnsToTheSimpleGridOnTheSameRow)
{
    QMenu extra;
    Bind(&extra);
    EXPECT_EQ(extra.actions().size(), 1);
    // Standing on id 2, neither the first nor the last row, makes the marked row distinct from a
    // default position.
    ASSERT_TRUE(FQuery.vhLocate(QStringLiteral("ID_TOWAR"), 2, {}, QString()));
    FQuery.PrepareMark();
    FQuery.MarkRow();
    FGrid->setFocus();
    QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(FManager->IsDBcxGridMain());
    EXPECT_FALSE(FGrid->isVisible());
    EXPECT_TRUE(FManager->P_cxGridProps()->isVisible());
    EXPECT_EQ(FManager->DBcxGridMain()->MarkList(), QList<int32_t>{2});
    EXPECT_TRUE(FManager->ShowDBcxGridMainOnActivate());
    EXPECT_EQ(FManager->DBcxGridMain()->ChartTitle, QStringLiteral("Towary"));
    EXPECT_TRUE(FForm.grab().save(
        QStringLiteral(QT_TESTCASE_BUILDDIR "/grid-window-manager.png")));
    // The user moves a row in the advanced grid, then switches back.
    TvhCxGridModel& model = FManager->DBcxGridMain()->DBTableView->DataController();
    // Data rows count from zero, so row 2 is the third record, id 3. Moving the grid's current
    // index must move the shared query too, which is what the way back relies on.
    FManager->DBcxGridMain()->DBTableView->setCurrentIndex(model.IndexOfDataRow(2));
    EXPECT_EQ(FQuery.FieldByName(QStringLiteral("ID_TOWAR"))->AsInteger(), 3);
    QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(FManager->IsDBcxGridMain());
    EXPECT_TRUE(FGrid->isVisible());
    EXPECT_FALSE(FManager->ShowDBcxGridMainOnActivate());
    EXPECT_EQ(FQuery.FieldByName(QStringLiteral("ID_TOWAR"))->AsInteger(), 3);
    // CurrRow is zero-based as well: id 3 stands in row 2.
    EXPECT_EQ(FGrid->CurrRow(), 2);
}

// The advanced grid stands in the simple grid's place among its neighbours, with its stretch, and hands it back.
TEST_F(ManagerFixture, TheGridsTakeEachOthersPlaceInTheLayout)
{
    auto* box = qobject_cast<QVBoxLayout*>(FBrowse->layout());
    ASSERT_NE(box, nullptr);
    // With a label above and one below, the grid sits at index 1 of three. A swap that merely
    // appended the new grid to the end would give index 2 and fail.
    box->insertWidget(0, new QLabel(QStringLiteral("Nad"), FBrowse));
    box->addWidget(new QLabel(QStringLiteral("Pod"), FBrowse));
    box->setStretch(1, 3);
    // Layout changes are applied through posted events, so they are processed before the geometry
    // is taken as the reference.
    QApplication::processEvents();
    const QRect place = FGrid->geometry();
    Bind();
    QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier);
    TvhCxGrid* advanced = FManager->DBcxGridMain();
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->parentWidget(), FBrowse);
    EXPECT_EQ(box->indexOf(advanced), 1);
    EXPECT_EQ(box->stretch(1), 3);
    // The simple grid has to leave the layout, not just be hidden: -1 means the layout no longer
    // holds it.
    EXPECT_EQ(box->indexOf(FGrid), -1);
    QApplication::processEvents();
    EXPECT_EQ(advanced->geometry(), place);
    QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier);
    // Still three items after the return, so the advanced grid has given up its slot and no
    // leftover entry remains.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->indexOf(FGrid), 1);
    EXPECT_EQ(box->stretch(1), 3);
    QApplication::processEvents();
    EXPECT_EQ(FGrid->geometry(), place);
}

// An empty list switches both ways without a word, its data still reaching its grids.
TEST_F(ManagerFixture, AnEmptyListSwitchesQuietly)
{
    vhdbtest::TMessageCapture messages;
    // The extra condition goes in between closing and reopening, so the new open runs with it. Ids
    // start at 1, hence "below 0" matches no row.
    FQuery.vhClose(QString());
    FQuery.SetSqlWhereProg(QStringLiteral("T.ID_TOWAR < 0"));
    FQuery.vhOpen(QString());
    ASSERT_TRUE(FQuery.IsEmpty());
    Bind();
    FGrid->setFocus();
    EXPECT_NO_THROW(QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(FManager->IsDBcxGridMain());
    // A switch that left the query's controls disabled would cut the grids off from later data
    // changes, so the state is checked after each direction.
    EXPECT_FALSE(FQuery.ControlsDisabled());
    EXPECT_NO_THROW(QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_FALSE(FManager->IsDBcxGridMain());
    EXPECT_FALSE(FQuery.ControlsDisabled());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'\n').toStdString();
}

// Changes made to columns in the advanced grid are carried to the simple one on the switch back,
// and the saved parameters match the advanced grid's own.
TEST_F(ManagerFixture, ColumnsMovedOrResizedInTheAdvancedGridReachTheSimpleGrid)
{
    Bind();
    FManager->AW_ShowKrGridxcGrid()->trigger();
    TvhCxGrid* advanced = FManager->DBcxGridMain();
    ASSERT_NE(advanced, nullptr);
    advanced->MoveColumn(advanced->FindColumn(QStringLiteral("NAZWA")), 0);
    // With the width shared out or not, the user's width is the one the simple grid gets.
    for (bool autoWidth : {false, true}) {
        // The first pass starts with the advanced grid already shown; the second finds it hidden
        // by the switch at the end of the first, and brings it back.
        if (!advanced->isVisible())
            FManager->AW_ShowKrGridxcGrid()->trigger();
        advanced->SetAutoWidthColumns(autoWidth);
        // Different widths per pass keep the second from succeeding on a value left over from the
        // first: 99 without automatic width, then 77 with it.
        const int width = autoWidth ? 77 : 99;
        advanced->DBTableView->header()->resizeSection(advanced->FindColumn(QStringLiteral("KOD")), width);
        // Confirms that the header really took the width before the switch, so a later mismatch
        // points to the transfer and not to the resizing.
        EXPECT_EQ(advanced->DBTableView->header()->sectionSize(advanced->FindColumn(QStringLiteral("KOD"))), width);
        FManager->AW_ShowKrGridxcGrid()->trigger();
        EXPECT_TRUE(FGrid->ColumnsStr().startsWith(QStringLiteral("NAZWA:"))) << autoWidth;
        EXPECT_EQ(FGrid->Columns(FGrid->FindColumnIndex(QStringLiteral("KOD"))).Width, width) << autoWidth;
        // The parameters are read after StoreDataToSave, which comes after the switch, so they are
        // compared in their state following the transfer.
        FManager->StoreDataToSave();
        EXPECT_EQ(FManager->GetDBcxGridMainPropSaverParams(), advanced->PropSaverParams.AsString()) << autoWidth;
    }
}

// The filtering state is false before the advanced grid exists and while it is unfiltered, turns
// true with a chosen item and drops back when the "all" entry is chosen.
TEST_F(ManagerFixture, FilterBoxOfTheAdvancedGridIsTheWindowsFilteringState)
{
    Bind();
    EXPECT_FALSE(FManager->IsDBcxGridMainAndFiltering());
    FManager->AW_ShowKrGridxcGrid()->trigger();
    TvhCxGrid* advanced = FManager->DBcxGridMain();
    ASSERT_NE(advanced, nullptr);
    EXPECT_FALSE(FManager->IsDBcxGridMainAndFiltering());
    advanced->ChooseFilterItem(advanced->FindColumn(QStringLiteral("KOD")), QStringLiteral("T2"));
    EXPECT_TRUE(FManager->IsDBcxGridMainAndFiltering());
    // Code T2 belongs to one of the three rows.
    EXPECT_EQ(advanced->DBTableView->DataController().DataRowCount(), 1);
    advanced->ChooseFilterItem(advanced->FindColumn(QStringLiteral("KOD")), TvhCxGrid::FilterAllCaption);
    EXPECT_FALSE(FManager->IsDBcxGridMainAndFiltering());
}

// A column the simple grid shows in words through a delegate of its own shows the same words in the advanced
// grid: in its cells, its group rows, its filter box and its export; the other columns show their values.
TEST_F(ManagerFixture, AColumnShownInWordsByTheSimpleGridShowsTheSameWordsInTheAdvancedGrid)
{
    class TOpisKodu : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QString displayText(const QVariant& value, const QLocale&) const override
        {
            // Drops the first character of the code: "T2" becomes "2" and is shown as "Towar nr
            // 2". The words differ from the stored value, so a raw value showing through is
            // noticed.
            return QStringLiteral("Towar nr ") + value.toString().mid(1);
        }
    };
    // The delegate is the grid's child, so the grid frees it. It is set before Bind() and the
    // first switch, so it is in place when the advanced grid appears.
    FGrid->SetColumnDelegate(QStringLiteral("KOD"), new TOpisKodu(FGrid));
    Bind();
    FManager->AW_ShowKrGridxcGrid()->trigger();
    TvhCxGrid* advanced = FManager->DBcxGridMain();
    ASSERT_NE(advanced, nullptr);
    TvhCxGridModel& model = advanced->DBTableView->DataController();
    const int kod = advanced->FindColumn(QStringLiteral("KOD"));
    const int nazwa = advanced->FindColumn(QStringLiteral("NAZWA"));
    // Collects the display text of a column over the model's current rows, so the same helper
    // shows the effect of a filter.
    const auto kolumna = [&model](int column) {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.index(r, column).data().toString();
        return texts;
    };
    const QStringList opisy = {QStringLiteral("Towar nr 1"), QStringLiteral("Towar nr 2"),
                               QStringLiteral("Towar nr 3")};
    EXPECT_EQ(kolumna(kod), opisy);
    EXPECT_EQ(kolumna(nazwa),
              (QStringList{QStringLiteral("Śruba"), QStringLiteral("Nakrętka"), QStringLiteral("Podkładka")}));
    EXPECT_EQ(model.DistinctTexts(kod), opisy);
    // The filter is chosen by the displayed words, not by the stored "T2", and must still find the
    // matching row.
    advanced->ChooseFilterItem(kod, QStringLiteral("Towar nr 2"));
    EXPECT_EQ(kolumna(nazwa), QStringList{QStringLiteral("Nakrętka")});
    // The filter is lifted so that the export and the grouping below work on the three rows again.
    advanced->ChooseFilterItem(kod, TvhCxGrid::FilterAllCaption);

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    advanced->ExportTo(TcxExportKind::Text, folder.filePath(QStringLiteral("towary.txt")));
    QFile text(folder.filePath(QStringLiteral("towary.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2].section(u'\t', kod, kod), QStringLiteral("Towar nr 2"));

    advanced->SetColumnGroupIndex(kod, 0);
    // Once grouped by KOD, the first top-level row is a group heading instead of a record; its
    // text ends in the delegate's words for T1.
    ASSERT_EQ(model.Kind(model.index(0, 0)), TvhCxGridModel::nkGroup);
    EXPECT_TRUE(model.GroupText(model.index(0, 0)).endsWith(QStringLiteral(" : Towar nr 1")))
        << model.GroupText(model.index(0, 0)).toStdString();
}

// The toolbar's export that the disk cannot hold says so in a message for every kind, in the words the grid's own
// menus use: nothing is thrown out of the action, and the user's earlier file stays byte for byte.
TEST_F(ManagerFixture, TheToolbarsExportOnAFullDiskShowsAMessage)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    Bind();
    FManager->ShowDBcxGridMain();
    ASSERT_TRUE(FManager->IsDBcxGridMain());
    // In UTF-8 the line takes 23 bytes, so 200 copies make 4600 bytes: enough content for a
    // truncated or partly overwritten file to show in the comparison.
    const QByteArray earlier = QByteArray("wcześniejszy eksport\r\n").repeated(200);
    const std::pair<QAction*, const char*> items[] = {{FManager->AW_cxGridExportToFileTxt(), "towary.txt"},
                                                      {FManager->AW_cxGridExportToFileHTML(), "towary.html"},
                                                      {FManager->AW_cxGridExportToFileXML(), "towary.xml"},
                                                      {FManager->AW_cxGridExportToFileExcelXP2003(), "towary.xls"},
                                                      {FManager->AW_cxGridExportToFileExcel2007(), "towary.xlsx"}};
    QStringList names;
    for (const auto& [action, name] : items) {
        // The earlier files have to be written before Fill() uses up the space.
        disk.Write(QString::fromLatin1(name), earlier);
        names << QString::fromLatin1(name);
    }
    // Sorted so that the list can be compared with the disk's entries at the end.
    names.sort();
    disk.Fill();
    for (const auto& [action, name] : items) {
        SCOPED_TRACE(name);
        const QString file = disk.File(QString::fromLatin1(name));
        // Stands in for the file dialog, which would otherwise wait for a user. The lambda refers
        // to the loop's local name, so it must not outlive this pass.
        TvhCxGrid::AskFileName = [&file](QWidget*, const QString&, int) { return file; };
        vhdbtest::TMessageCapture messages;
        // Catching here turns an escaped exception into a recorded failure and lets the pass go on
        // to reset the hook below.
        try {
            action->trigger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "thrown out of the action: " << e.what();
        }
        // Cleared before the file name it refers to goes out of scope; the hook is static and
        // would otherwise keep a dangling reference.
        TvhCxGrid::AskFileName = nullptr;
        // Comparing the whole list demands exactly one message per export, naming the chosen file.
        EXPECT_EQ(messages.Texts,
                  QStringList{QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(file)});
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), earlier);
    }
    // The same five names as before the exports, so no partial or temporary file was left on the
    // disk.
    EXPECT_EQ(disk.Entries(), names);
}

// With several grids enabled, a switched pair is entered in GroupList and can be found by its
// simple grid, its query or its advanced grid.
TEST_F(ManagerFixture, GroupListFindsPairsByAnyMember)
{
    Bind();
    FManager->SetEnableMulticxGrid(true);
    FManager->AW_ShowKrGridxcGrid()->trigger();
    ASSERT_EQ(FManager->GroupList.Count(), 1);
    EXPECT_EQ(FManager->GroupList.GetByKrDbGrid(FGrid)->DBcxGridMain, FManager->DBcxGridMain());
    EXPECT_EQ(FManager->GroupList.GetByQueryMain(&FQuery)->KrDbGrid, FGrid);
    EXPECT_EQ(FManager->GroupList.GetByDBcxGridMain(FManager->DBcxGridMain())->QueryMain, &FQuery);
    // Groups count from zero, so with one group index 1 is past the end and gives null.
    EXPECT_EQ(FManager->GroupList.GetCxGridWindowMenagerGroup(1), nullptr);
}

// The menu copies display the same key as the switch, yet the key must still fire. Qt does not
// trigger an action when several live ones claim one shortcut, so a copy with an active key would
// block the switch.
TEST_F(ManagerFixture, MenuCopiesOfTheSwitchFollowItAndLeaveItsKeyUnambiguous)
{
    // The main menu item stands in the window's own menu bar, where its key would be live.
    auto* bar = new QMenuBar(&FForm);
    FMainItem.setTitle(QStringLiteral("Widok"));
    bar->addMenu(&FMainItem);
    // Attaching the popup's action to the form ties that menu to the window too, so its copy of
    // the switch could also compete for the key.
    FForm.addAction(FPopup.menuAction());
    Bind();
    QAction* copy = FManager->MI_ShowKrGridxcGridMM();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    FGrid->setFocus();
    QTest::keyClick(&FForm, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(FManager->IsDBcxGridMain());

    // Enabled and visible states are changed on the switch alone; the copies have to follow in
    // both directions.
    FManager->AW_ShowKrGridxcGrid()->setEnabled(false);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(FManager->MI_ShowKrGridxcGridPM()->isEnabled());
    FManager->AW_ShowKrGridxcGrid()->setVisible(false);
    EXPECT_FALSE(copy->isVisible());
    FManager->AW_ShowKrGridxcGrid()->setEnabled(true);
    FManager->AW_ShowKrGridxcGrid()->setVisible(true);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(copy->isVisible());
}

// Checks that the panel's buttons carry the advanced grid's own pictures, and that switching works
// by the grid's state even when the window is off screen.
TEST_F(ManagerFixture, ButtonsShowTheGridsPicturesAndAHiddenWindowKeepsTheGridShown)
{
    Bind();
    FManager->AW_ShowKrGridxcGrid()->trigger();
    ASSERT_TRUE(FManager->IsDBcxGridMain());
    // The order matters: button i is compared with picture i of the grid's image list, from 0 for
    // properties to 3 for export.
    const TvhMenuFlatButton* buttons[] = {FManager->SB_cxShowGridProps(), FManager->SB_cxGridContract(),
                                          FManager->SB_cxGridExpand(), FManager->SB_cxGridExport()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(buttons[i]->PngImage().isNull()) << i;
        EXPECT_EQ(buttons[i]->PngImage().size(), QSize(24, 24)) << i;
        // Compared as images because QPixmap has no equality operator, while QImage compares the
        // contents.
        EXPECT_EQ(buttons[i]->PngImage().toImage(), FManager->DBcxGridMain()->PngIL_Buttons->Image(i).toImage()) << i;
    }
    // A window not on screen still shows the advanced grid as far as the grid is concerned.
    FForm.hide();
    // In Qt a child of a hidden window reports isVisible() as false, so the manager's answer
    // cannot rest on that alone.
    EXPECT_TRUE(FManager->IsDBcxGridMain());
    FManager->AW_ShowKrGridxcGrid()->trigger();
    EXPECT_FALSE(FManager->IsDBcxGridMain());
    // isHidden() tells whether the grid itself was hidden; isVisible() would be false here merely
    // because the form is.
    EXPECT_FALSE(FGrid->isHidden());
}
