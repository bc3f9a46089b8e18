/*
 * Drives the column chooser, the window that names column sets, and an info window against a small
 * test database of clients, towns and provinces. The fixture binds one chooser to a join maker
 * holding the client-town-province tree, and most tests give it chosen columns or fields, run it
 * and read the result back. Where a window blocks in its modal loop, the test first queues a
 * callback with wintest::WhenModal; that callback does the clicking and checking and ends by
 * pressing the save button. Input goes through real mouse and key events or through the window's
 * actions, so the order of the steps inside a callback matters.
 */
#include "windows/info/QueryFieldsWnd.h"
#include "windows/info/SelectedColumnsNames.h"
#include "windows/info/fRE_FORMABAZYINFO.h"

#include "controls/buttons/vhTreeView.h"
#include "controls/grids/vhCxGrid.h"
#include "controls/grids/vhCxGridColumn.h"
#include "controls/lists/SlownikBtn.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "database/tests/TabeleTestowe.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The script passed to TFirmaTest. Both clients point to town 1 and that town to province 1, so
// the inner joins used by the tests keep both rows. The GRANT lines follow the tables they name.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE CWOJ (ID_WOJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));
CREATE TABLE CMIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, ID_WOJ INTEGER, NAZWA VARCHAR(60), KOD VARCHAR(6));
CREATE TABLE CKLIENT (ID_KLIENT INTEGER NOT NULL PRIMARY KEY, ID_MIASTO INTEGER, NAZWA VARCHAR(60), NIP VARCHAR(13));
INSERT INTO CWOJ VALUES (1, 'Małopolskie');
INSERT INTO CMIASTO VALUES (1, 1, 'Tarnów', '33-100');
INSERT INTO CKLIENT VALUES (1, 1, 'Azoty', '8730006829');
INSERT INTO CKLIENT VALUES (2, 1, 'Bruk', '');
GRANT ALL ON CWOJ TO PUBLIC;
GRANT ALL ON CMIASTO TO PUBLIC;
GRANT ALL ON CKLIENT TO PUBLIC;
)");
}

// Ids returned by table registration, needed to build TJoinTable nodes. The three fields share one
// type, so a wrong order in the initializer would compile and silently cross the tables.
struct TDefIds {
    int32_t Woj;
    int32_t Miasto;
    int32_t Klient;
};

const TDefIds& DefIds()
{
    // Being a function-local static, the registration runs once, on the first call, although
    // Drzewo is called for each fixture and each info window. The braces are evaluated left to
    // right and must follow the field order of TDefIds. The last text of a column is the label the
    // lists show, e.g. KOD appears as "Kod pocztowy".
    static const TDefIds ids{
        vhdbtest::ZarejestrujTabele("CWOJ", {{"ID_WOJ", ftInteger, 0, true, false, "Id województwa"},
                                             {"NAZWA", ftString, 40, false, true, "Województwo"}}),
        vhdbtest::ZarejestrujTabele("CMIASTO", {{"ID_MIASTO", ftInteger, 0, true, false, "Id miasta"},
                                                {"ID_WOJ", ftInteger, 0, false, false, ""},
                                                {"NAZWA", ftString, 60, false, true, "Miasto"},
                                                {"KOD", ftString, 6, false, true, "Kod pocztowy"}}),
        vhdbtest::ZarejestrujTabele("CKLIENT", {{"ID_KLIENT", ftInteger, 0, true, false, "Id"},
                                                {"ID_MIASTO", ftInteger, 0, false, false, ""},
                                                {"NAZWA", ftString, 60, false, true, "Klient"},
                                                {"NIP", ftString, 13, false, true, "NIP"}})};
    return ids;
}

// Clients with their town and the town's province; the client's name is required.
std::unique_ptr<TJoinTable> Drzewo()
{
    // Columns are separated by ";" and may carry further parts after ">". In "NAZWA>MIASTO>Nazwa
    // miasta" below, the third part is the text the chooser shows instead of the registered
    // "Miasto"; "NAZWA>WOJ" has no third part and keeps the registered "Województwo".
    auto klient = std::make_unique<TJoinTable>(DefIds().Klient, "Klient", "K", "ID_KLIENT;NAZWA;NIP", "", "", jtMaster);
    klient->ReqiredColumns = QStringLiteral("NAZWA");
    // Ownership of the town node moves into the client's collection. The returned pointer is kept
    // so that the province hangs under the town, whose ID_WOJ links to it, and not under the
    // client.
    TJoinTable* miasto = klient->JoinedTables().AddTable(std::make_unique<TJoinTable>(
        DefIds().Miasto, "Miasto", "M", "NAZWA>MIASTO>Nazwa miasta;KOD", "ID_MIASTO", "ID_MIASTO", jtLeftOuter));
    miasto->JoinedTables().AddTable(
        std::make_unique<TJoinTable>(DefIds().Woj, "Województwo", "W", "NAZWA>WOJ", "ID_WOJ", "ID_WOJ", jtLeftOuter));
    return klient;
}

// Presses the button named BBzapisz, which both the chooser and the names window have. findChild
// gives null when there is no such child, and the result is not checked, so pass only windows that
// own this button.
void Zapisz(QWidget* okno) { okno->findChild<QPushButton*>(QStringLiteral("BBzapisz"))->click(); }

// An info window listing clients. Its window id, user id and title are fixed and the directory
// comes from the caller, so two instances given the same directory can share stored settings.
class TKlienciInfo : public TfRE_FORMABAZYINFO {
public:
    TKlienciInfo(TvhTransaction& transaction, const QString& katalog) : FTransaction(transaction)
    {
        SetWindowId(7791);
        SetUserId(5);
        SetStoreDirectory(katalog);
        setWindowTitle(QStringLiteral("Klienci"));
    }

    // The base creation comes first, then the query gets its table, key, transaction and join tree
    // before vhOpen runs, and the grid is refreshed from the opened query. The window takes
    // ownership of the tree, hence a fresh one from Drzewo.
    void Mcreate(bool Dictionary) override
    {
        TfRE_FORMABAZYINFO::Mcreate(Dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("CKLIENT"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KLIENT"));
        QueryMain()->SetTransaction(&FTransaction);
        SetJoinTable(Drzewo());
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

private:
    // Held by reference, so the transaction must outlive the window. The tests pass the fixture's
    // FTr.
    TvhTransaction& FTransaction;
};

class ColumnChooserTest : public vhdbtest::TFirmaTest {
protected:
    ColumnChooserTest() : TFirmaTest(Schema())
    {
        // The handler is global and here grants every right. The destructor resets it so that it
        // does not stay set for tests outside this fixture.
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        FMaker.SetMasterJoinTable(Drzewo());
        // The chooser gets a plain pointer to FMaker. Members are destroyed in reverse order, so
        // FMaker must stay declared before FWybor to outlive it.
        FWybor.WndJoinMaker = &FMaker;
        FWybor.resize(500, 420);
    }
    ~ColumnChooserTest() override
    {
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

    // A drag started by the mouse in the source view and dropped on the target's point; true when taken.
    static bool Przeciagnij(QAbstractItemView* zrodlo, const QPoint& start, QAbstractItemView* cel, const QPoint& punkt)
    {
        QTest::mousePress(zrodlo->viewport(), Qt::LeftButton, {}, start);
        // The move has to exceed the platform's drag threshold to count as a drag: with a distance
        // of 10 the pointer goes 14 pixels down.
        const QPoint dalej = start + QPoint(0, QApplication::startDragDistance() + 4);
        // Built by hand because a move has no button of its own, yet the view must see the left
        // button as held.
        QMouseEvent ruch(QEvent::MouseMove, dalej, zrodlo->viewport()->mapToGlobal(dalej), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(zrodlo->viewport(), &ruch);
        QTest::mouseRelease(zrodlo->viewport(), Qt::LeftButton, {}, start);
        // The drop is simulated with the data the chooser made for this source view. Both events
        // below hold only a raw pointer to it, so it must live until the function returns.
        const std::unique_ptr<QMimeData> dane(TfQueryFieldsWnd::DragData(zrodlo));
        QDragEnterEvent wejscie(punkt, Qt::MoveAction, dane.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(cel->viewport(), &wejscie);
        // A refused enter ends the drag without a drop. Acceptance of the drop is the result, and
        // it does not prove that a column moved: the required column's drop is accepted and the
        // column still stays.
        if (!wejscie.isAccepted())
            return false;
        QDropEvent upuszczenie(QPointF(punkt), Qt::MoveAction, dane.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(cel->viewport(), &upuszczenie);
        return upuszczenie.isAccepted();
    }

    static QStringList Teksty(const QListWidget* lista)
    {
        QStringList texts;
        for (int i = 0; i < lista->count(); ++i)
            texts << lista->item(i)->text();
        return texts;
    }

    // The plain click comes first so that the row is current before the double click. The row
    // number refers to the list as it stands before the call.
    static void DwaKliki(QListWidget* lista, int wiersz)
    {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, Srodek(lista, wiersz));
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, Srodek(lista, wiersz));
    }

    // Gives viewport coordinates, which is what the mouse helpers expect. Work it out again after
    // a list changes, because the same row may then hold another column; the row must exist.
    static QPoint Srodek(const QListWidget* lista, int wiersz)
    {
        return lista->visualItemRect(lista->item(wiersz)).center();
    }

    QTemporaryDir FKatalog;
    TJoinMaker FMaker;
    TfQueryFieldsWnd FWybor;
};

} // namespace

TEST_F(ColumnChooserTest, DragsMoveColumnsBetweenTheListsAndWithinTheChosenOne)
{
    // Only two columns are given, but the list opens with three: "Klient" is required by the join
    // tree and is added at the end.
    FWybor.SetSelectedColumns(QStringLiteral("K.NIP;M.KOD"));
    // Queued before RunColumnsJoin, which blocks until the window closes. The callback runs inside
    // that call, so the checks after it see the saved state.
    wintest::WhenModal([&](QWidget*) {
        QListWidget* used = FWybor.L_Used();
        QTreeWidget* tree = FWybor.TV_NotUsed();
        ASSERT_EQ(Teksty(used), (QStringList{"NIP", "Kod pocztowy", "Klient"}));

        QTreeWidgetItem* miasto =
            tree->findItems(QStringLiteral("Nazwa miasta"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(miasto, nullptr);
        // A node under a collapsed parent has no visible rectangle, so the tree is expanded and
        // pending events are handled before the centre is taken.
        tree->expandAll();
        QApplication::processEvents();
        const QPoint naWezle = tree->visualItemRect(miasto).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, naWezle);
        // Dropped on row 0 yet added last: for a column from the tree the drop position does not
        // count.
        EXPECT_TRUE(Przeciagnij(tree, naWezle, used, Srodek(used, 0)));
        EXPECT_EQ(Teksty(used).last(), QStringLiteral("Nazwa miasta")) << "a column from the tree is appended";
        EXPECT_TRUE(tree->findItems(QStringLiteral("Nazwa miasta"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());

        // Within the chosen list the position does count. NIP leaves row 0 and the rest shift up,
        // so inserting at index 2 puts it just after "Klient", the row it was dropped on.
        EXPECT_TRUE(Przeciagnij(used, Srodek(used, 0), used, Srodek(used, 2)));
        EXPECT_EQ(Teksty(used), (QStringList{"Kod pocztowy", "Klient", "NIP", "Nazwa miasta"}));
        // A point under the last row, 3 pixels above the viewport's lower edge; a drop there moves
        // the column to the end.
        const QPoint ponizej(10, used->viewport()->height() - 3);
        EXPECT_TRUE(Przeciagnij(used, Srodek(used, 1), used, ponizej));
        EXPECT_EQ(Teksty(used), (QStringList{"Kod pocztowy", "NIP", "Nazwa miasta", "Klient"}));

        // Row 3 is now "Klient", the required column.
        EXPECT_TRUE(Przeciagnij(used, Srodek(used, 3), tree, QPoint(5, 5)));
        EXPECT_EQ(used->count(), 4) << "the required column stays chosen";
        EXPECT_TRUE(Przeciagnij(used, Srodek(used, 1), tree, QPoint(5, 5)));
        EXPECT_EQ(Teksty(used), (QStringList{"Kod pocztowy", "Nazwa miasta", "Klient"}));
        EXPECT_EQ(FWybor.L_WybKol()->text(), QStringLiteral("Wybrane kolumny (3)"));

        // Switches the available columns from the tree to the flat list, which the remaining drags
        // use.
        FWybor.A_ChangeNotUseView->trigger();
        QListWidget* available = FWybor.L_NotUsed();
        EXPECT_FALSE(Przeciagnij(tree, naWezle, available, QPoint(5, 5))) << "the list takes no drag from the tree";
        // The row is looked up by text, so the test does not depend on where NIP was put back.
        const int nip = Teksty(available).indexOf(QStringLiteral("NIP"));
        ASSERT_GE(nip, 0);
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, Srodek(available, nip));
        EXPECT_TRUE(Przeciagnij(available, Srodek(available, nip), used, Srodek(used, 0)));
        EXPECT_EQ(Teksty(used).last(), QStringLiteral("NIP"));
        EXPECT_FALSE(Teksty(available).contains(QStringLiteral("NIP")));
        Zapisz(&FWybor);
    });
    ASSERT_TRUE(FWybor.RunColumnsJoin(nullptr, true, true));
    // The result lists alias and column name in the order of the chosen list: "Kod pocztowy" first
    // gives M.KOD, and NIP, added last, gives K.NIP.
    EXPECT_EQ(FWybor.FSelectedColumns, QStringLiteral("M.KOD;M.NAZWA;K.NAZWA;K.NIP"));
}

TEST_F(ColumnChooserTest, MovingEveryColumnTakesTheTreeAndLeavesItsTableNodes)
{
    // No modal callback is queued here. With false as the last argument the call returns true and
    // leaves the lists filled for the actions below.
    ASSERT_TRUE(FWybor.RunColumnsJoin(nullptr, true, false));
    FWybor.A_ChangeNotUseView->trigger();
    FWybor.AUseAll->trigger();
    // The captions sort as Klient, Miasto, Województwo; within Miasto "Kod pocztowy" comes before
    // "Nazwa miasta". The key columns are not offered.
    EXPECT_EQ(Teksty(FWybor.L_Used()),
              (QStringList{"Klient", "NIP", "Kod pocztowy", "Nazwa miasta", "Województwo"}))
        << "tables in caption order, each table's columns in label order";
    EXPECT_EQ(FWybor.L_NotUsed()->count(), 0);
    TvhTreeView* tree = FWybor.TV_NotUsed();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(tree->topLevelItem(t)->childCount(), 0);
    FWybor.ADeleteAll->trigger();
    EXPECT_EQ(tree->topLevelItemCount(), 3) << "columns go back under their old table nodes";
}

TEST_F(ColumnChooserTest, FieldModeOffersTheVisibleFieldsOfTheDataSet)
{
    TvhQuery query;
    query.SetTransaction(&FTr);
    query.SqlSet(QStringLiteral("K.ID_KLIENT, K.NAZWA, K.NIP, M.NAZWA AS MIASTO, W.NAZWA AS WOJ"),
                 QStringLiteral("CKLIENT K JOIN CMIASTO M ON M.ID_MIASTO = K.ID_MIASTO "
                                "JOIN CWOJ W ON W.ID_WOJ = M.ID_WOJ"),
                 QString());
    query.vhOpen(QString());
    // A hidden field appears in neither list. WOJ gets a label of its own, while MIASTO is shown
    // under its field name.
    query.FindField(QStringLiteral("ID_KLIENT"))->SetVisible(false);
    query.FindField(QStringLiteral("WOJ"))->SetDisplayLabel(QStringLiteral("Województwo"));
    TDataSource source;
    source.SetDataSet(&query);
    FWybor.SetDataSource(&source);
    // BRAK is not a field of the query, so two of the three names survive, in the given order.
    FWybor.SetSelectedFields(QStringLiteral("NIP;BRAK;NAZWA"));
    wintest::WhenModal([&](QWidget*) {
        EXPECT_EQ(Teksty(FWybor.L_Used()), (QStringList{"NIP", "NAZWA"})) << "a field the data set lacks is dropped";
        EXPECT_EQ(Teksty(FWybor.L_NotUsed()), (QStringList{"MIASTO", "Województwo"}));
        EXPECT_EQ(FWybor.TV_NotUsed()->topLevelItemCount(), 0);
        FWybor.A_ChangeNotUseView->trigger();
        QApplication::processEvents();
        // Row 1, "Województwo", moves to the end of the chosen fields. The next call takes row 0
        // of those, NIP, back, leaving NAZWA and WOJ.
        DwaKliki(FWybor.L_NotUsed(), 1);
        DwaKliki(FWybor.L_Used(), 0);
        EXPECT_EQ(Teksty(FWybor.L_NotUsed()), (QStringList{"MIASTO", "NIP"}));
        EXPECT_EQ(FWybor.TV_NotUsed()->topLevelItemCount(), 0);
        Zapisz(&FWybor);
    });
    ASSERT_TRUE(FWybor.Run());
    // The result holds field names and not labels: "Województwo" comes back as WOJ.
    EXPECT_EQ(FWybor.FSelectedFields, QStringLiteral("NAZWA;WOJ"));
    EXPECT_NE(query.FindField(QStringLiteral("NIP")), nullptr) << "the window leaves the fields alone";
}

TEST_F(ColumnChooserTest, SetNamesAreTypedInTheirWindowAndComeBackToTheChooser)
{
    FWybor.SetSelectedColumns(QStringLiteral("K.NIP"));
    // Set numbers count from 1, so 2 selects combo index 1. The sets are separated by "#" and the
    // names by ";". Only two names are given, so the third edit shows the default "Zestaw kolumn
    // 3".
    FWybor.PrepareZestawKolumn2(true, 2, QStringLiteral("K.NIP#M.KOD#########"), QStringLiteral("Pełny;Adres"));
    wintest::WhenModal([&](QWidget*) {
        // The names window opens on top of the chooser, which is already modal, so its callback
        // must be queued before the arrow click that opens it.
        wintest::WhenModal(
            [&](QWidget* modal) {
                auto* okno = qobject_cast<TfSelectedColumnsNames*>(modal);
                ASSERT_NE(okno, nullptr);
                EXPECT_EQ(okno->windowTitle(), QStringLiteral("Nazwy zestawów kolumn"));
                EXPECT_EQ(okno->E[1]->text(), QStringLiteral("Adres"));
                EXPECT_EQ(okno->E[2]->text(), QStringLiteral("Zestaw kolumn 3"));
                okno->E[2]->setFocus();
                // Selects the default text so that the typed name replaces it instead of being
                // added to it.
                QTest::keyClick(okno->E[2], Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(okno->E[2], QStringLiteral("Rozliczenia"));
                okno->resize(okno->width(), okno->height());
                EXPECT_TRUE(okno->grab().save(
                    QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("column-set-names.png"))));
                Zapisz(okno);
            },
            &FWybor);
        FWybor.SlB_ZestawKolumn()->Arrow()->click();
        EXPECT_EQ(FWybor.CB_ZestawKolumn()->itemText(2), QStringLiteral("Rozliczenia"));
        EXPECT_EQ(FWybor.CB_ZestawKolumn()->currentIndex(), 1);
        EXPECT_TRUE(FWybor.grab().save(
            QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("column-chooser-sets.png"))));
        Zapisz(&FWybor);
    });
    ASSERT_TRUE(FWybor.RunColumnsJoin(nullptr, true, true));
    int nr = 0;
    QString zestawy;
    QString nazwy;
    FWybor.StoreZestawKolumn2(nr, zestawy, nazwy);
    EXPECT_EQ(nr, 2);
    // Only the first three names are compared; the sets after them are left out of the check.
    EXPECT_EQ(nazwy.section(u';', 0, 2), QStringLiteral("Pełny;Adres;Rozliczenia"));
}

TEST(SelectedColumnsNamesTest, NamesClearedBeforeTheFirstGivenOneDropOut)
{
    // Cleared holds zero-based edit indexes, Names the text expected after saving, and Second what
    // edit 1 shows once that text is loaded again.
    struct TCase {
        QList<int> Cleared;
        QString Names;
        QString Second;
    };
    // Clearing edit 0 drops the leading blank, so B moves into first place, nine names remain and
    // edit 1 later shows C. Clearing edit 1 comes after a given name, so the gap stays as "A;;C"
    // and edit 1 shows its default when loaded again.
    const TCase cases[] = {
        {{}, "A;B;C;Zestaw kolumn 4;Zestaw kolumn 5;Zestaw kolumn 6;Zestaw kolumn 7;Zestaw kolumn 8;Zestaw kolumn 9;"
             "Zestaw kolumn 10", "B"},
        {{0}, "B;C;Zestaw kolumn 4;Zestaw kolumn 5;Zestaw kolumn 6;Zestaw kolumn 7;Zestaw kolumn 8;Zestaw kolumn 9;"
              "Zestaw kolumn 10", "C"},
        {{1}, "A;;C;Zestaw kolumn 4;Zestaw kolumn 5;Zestaw kolumn 6;Zestaw kolumn 7;Zestaw kolumn 8;Zestaw kolumn 9;"
              "Zestaw kolumn 10", "Zestaw kolumn 2"},
    };
    for (const TCase& c : cases) {
        TfSelectedColumnsNames okno;
        okno.SetSelectedColumnsNames(QStringLiteral("A;B;C"));
        for (int n : c.Cleared)
            okno.E[size_t(n)]->clear();
        wintest::WhenModal([&](QWidget*) { Zapisz(&okno); });
        ASSERT_EQ(okno.exec(), mrOk);
        EXPECT_EQ(okno.GetSelectedColumnsNames(), c.Names);
        // Feeds the saved text back in to prove that it can be read again, blanks included.
        okno.SetSelectedColumnsNames(okno.GetSelectedColumnsNames());
        EXPECT_EQ(okno.E[1]->text(), c.Second) << "shown again";
    }
}

TEST_F(ColumnChooserTest, OlderSetInterfaceHandsTheTenTextsBack)
{
    TfQueryFieldsWnd::TZestawy zestawy;
    // Ten different texts, "K.NIP;0" to "K.NIP;9", so a lost or swapped set would show in the
    // comparison.
    for (int n = 0; n < 10; ++n)
        zestawy[size_t(n)] = QStringLiteral("K.NIP;%1").arg(n);
    FWybor.SetSelectedColumns(QStringLiteral("K.NIP"));
    FWybor.PrepareZestawKolumn(true, 3, zestawy, QStringLiteral("A;B;C"));
    // Set 3, counted from 1, is the third name.
    EXPECT_EQ(FWybor.CB_ZestawKolumn()->currentText(), QStringLiteral("C"));
    ASSERT_TRUE(FWybor.RunColumnsJoin(nullptr, true, false));
    int nr = 0;
    TfQueryFieldsWnd::TZestawy wynik;
    QString nazwy;
    FWybor.StoreZestawKolumn(nr, wynik, nazwy);
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(wynik, zestawy);
    EXPECT_EQ(nazwy, QStringLiteral("A;B;C"));
}

TEST_F(ColumnChooserTest, InfoWindowNamesItsSetsAndKeepsTheNames)
{
    {
        // The inner block destroys the first window before the second is created, so the names can
        // reach the second only through what was stored.
        TKlienciInfo okno(FTr, FKatalog.path());
        okno.Mcreate(false);
        wintest::WhenModal([&](QWidget* modal) {
            auto* nazwy = qobject_cast<TfSelectedColumnsNames*>(modal);
            ASSERT_NE(nazwy, nullptr);
            EXPECT_EQ(nazwy->E[0]->text(), QStringLiteral("Standardowy"));
            nazwy->E[1]->setFocus();
            QTest::keyClick(nazwy->E[1], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(nazwy->E[1], QStringLiteral("Kontakt"));
            Zapisz(nazwy);
        });
        okno.AW_NazwyUstawien->trigger();
        EXPECT_EQ(okno.AW_Ustawienia[1]->text(), QStringLiteral("Kontakt"));
        // Writes the settings to the fixture's temporary directory. The second window finds them
        // because it uses the same directory and ids.
        okno.SaveWindowSettings();
    }
    TKlienciInfo okno(FTr, FKatalog.path());
    okno.Mcreate(false);
    EXPECT_EQ(okno.AW_Ustawienia[0]->text(), QStringLiteral("Standardowy"));
    EXPECT_EQ(okno.AW_Ustawienia[1]->text(), QStringLiteral("Kontakt"));
    // A set nobody named still gets its numbered default.
    EXPECT_EQ(okno.AW_Ustawienia[2]->text(), QStringLiteral("Zestaw kolumn 3"));
}

TEST_F(ColumnChooserTest, AnAdvancedGridOrdersTheChosenColumnsByItsFieldsLabels)
{
    TvhQuery query;
    query.SetTransaction(&FTr);
    query.SqlSet(QStringLiteral("M.KOD, K.NIP, W.NAZWA AS WOJ"),
                 QStringLiteral("CKLIENT K JOIN CMIASTO M ON M.ID_MIASTO = K.ID_MIASTO "
                                "JOIN CWOJ W ON W.ID_WOJ = M.ID_WOJ"),
                 QString());
    query.vhOpen(QString());
    query.FindField(QStringLiteral("KOD"))->SetDisplayLabel(QStringLiteral("Kod pocztowy"));
    query.FindField(QStringLiteral("WOJ"))->SetDisplayLabel(QStringLiteral("Województwo"));
    TDataSource source;
    source.SetDataSet(&query);
    TvhCxGrid grid;
    grid.SetDataSource(&source);
    // The grid order KOD, NIP, WOJ differs on purpose from the order NIP, WOJ, KOD chosen below,
    // so the result shows which of the two wins.
    grid.SetColumnsStr(QStringLiteral("KOD:1;NIP:1;WOJ:1"));
    grid.ActualizeColumns(0);
    ASSERT_EQ(grid.ColumnCount(), 3);
    // The prefix makes the titles differ from the field labels. Matching by title would find no
    // chosen column.
    for (TvhCxGridColumn& column : grid.Columns())
        column.Caption = QStringLiteral("Tytuł ") + column.Caption;
    FWybor.SetSelectedColumns(QStringLiteral("K.NIP;W.NAZWA;M.KOD"));
    ASSERT_TRUE(FWybor.RunColumnsJoin(grid, false, false));
    // The list follows the grid's order and not the order passed to SetSelectedColumns.
    EXPECT_EQ(Teksty(FWybor.L_Used()), (QStringList{"Kod pocztowy", "NIP", "Województwo"}))
        << "the fields' labels, not the column titles, find the chosen columns";
}
