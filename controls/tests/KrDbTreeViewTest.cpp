/*
 * Checks how a tree control turns rows of id, parent id and caption into nodes, and how a choice
 * in it is reported back. Each test adjusts the tree or the SQL while the data set is closed and
 * then opens it, which fills the tree; closing empties it again. The result is compared as an
 * indented outline, or through the selected id, the path of captions and the list of ids in the
 * chosen subtree. Clicks and keys go through real events, so the form must be active.
 */
#include "controls/tests/ControlsTestSupport.h"
#include "controls/tests/FirebirdRowsTestSupport.h"
#include "controls/trees/KrDbTreeView.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "testing/TimeBounds.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Countries, regions and towns with their parents; ids 20.. hang under a parent nobody lists and
// ids 30.. under the favourites group 100.
const QString kPlaces = QStringLiteral(
    "CREATE TABLE MIEJSCE (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER, NAZWA VARCHAR(40), KOD VARCHAR(20));"
    "INSERT INTO MIEJSCE VALUES (1, 0, 'Polska', 'PL');"
    "INSERT INTO MIEJSCE VALUES (2, 1, 'Mazowieckie', 'PL.MZ');"
    "INSERT INTO MIEJSCE VALUES (3, 1, 'Łódzkie', 'PL.LD');"
    "INSERT INTO MIEJSCE VALUES (4, 1, 'Lubelskie', 'PL.LU');"
    "INSERT INTO MIEJSCE VALUES (5, 1, 'Śląskie', 'PL.SL');"
    "INSERT INTO MIEJSCE VALUES (6, 6, 'Niemcy', 'DE');"
    "INSERT INTO MIEJSCE VALUES (7, 5, 'Bielsko-Biała', 'PL.SL.BB');"
    "INSERT INTO MIEJSCE VALUES (8, 5, 'Gliwice', 'PL.SL.GL');"
    "INSERT INTO MIEJSCE VALUES (9, 8, 'Sośnica', 'A.SOS');"
    "INSERT INTO MIEJSCE VALUES (10, NULL, 'Czechy', 'CZ');"
    "INSERT INTO MIEJSCE VALUES (20, 77, 'Węgry', 'HU');"
    "INSERT INTO MIEJSCE VALUES (21, 20, 'Budapeszt', 'HU.BP');"
    "INSERT INTO MIEJSCE VALUES (30, 100, 'Ulubione', 'UL');"
    "INSERT INTO MIEJSCE VALUES (31, 30, 'Kraków', 'UL.KR');");

// In id order each listed parent precedes its children. The roots differ in kind: row 1 has parent
// 0, row 6 names itself, row 10 has NULL, and rows 20 and 30 name parents that have no row.
const QString kSelect = QStringLiteral("SELECT ID, PARENT_ID, NAZWA, KOD FROM MIEJSCE ORDER BY ID");

// The nodes as indented captions, one line each.
QString Outline(const QTreeWidgetItem& node, int depth = 0)
{
    // Two spaces per level: Bielsko-Biała, two levels below Polska, gets four.
    QString text = QString(depth * 2, u' ') + node.text(0) + u'\n';
    for (int i = 0; i < node.childCount(); ++i)
        text += Outline(*node.child(i), depth + 1);
    return text;
}

class KrDbTreeViewTest : public FirebirdRowsTest {
protected:
    KrDbTreeViewTest() : FirebirdRowsTest(kPlaces, kSelect, QString()) {}

    void SetUp() override
    {
        // The names are set on a closed data set, so the first filling of the tree is the one a
        // test starts with its own Open.
        FRows.Close();
        Tree = new TKrDbTreeView;
        Tree->SetParentIdField(QStringLiteral("PARENT_ID"));
        Tree->SetDetailFields(QStringLiteral("NAZWA"));
        Tree->SetIdField(QStringLiteral("ID"));
        Tree->SetDataSource(&FSource);
        Form = std::make_unique<TTestForm>(Tree);
        Form->resize(360, 420);
        ASSERT_TRUE(Form->Active);
    }

    QString Outline() const
    {
        QString text;
        // The leading :: is needed, because this member hides the free function of the same name.
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            text += ::Outline(*Tree->topLevelItem(i));
        return text;
    }

    void Click(QTreeWidgetItem* node)
    {
        // The rectangle is relative to the viewport, so the node has to be scrolled into view
        // before its centre can be clicked.
        Tree->scrollToItem(node);
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualItemRect(node).center());
    }

    TKrDbTreeView* Tree = nullptr;
    std::unique_ptr<TTestForm> Form;
};

// Parent 100 is the secondary group, so its child Ulubione comes after the other roots. The
// captions follow the Polish alphabet: Łódzkie stands between Lubelskie and Mazowieckie, while an
// order by character code would put Ł after M.
TEST_F(KrDbTreeViewTest, ParentTreeSortsByPolishCaptionsAndEveryUnlistedParentStartsARoot)
{
    Tree->SetSecondaryTree(100);
    FRows.Open();
    EXPECT_EQ(Outline(), QStringLiteral("Czechy\nNiemcy\nPolska\n  Lubelskie\n  Łódzkie\n  Mazowieckie\n  Śląskie\n"
                                        "    Bielsko-Biała\n    Gliwice\n      Sośnica\nWęgry\n  Budapeszt\n"
                                        "Ulubione\n  Kraków\n"));
    // Node 3 is Węgry, after Czechy, Niemcy and Polska; its parent 77 has no row, yet the node
    // keeps its own id.
    EXPECT_EQ(Tree->topLevelItem(3)->data(0, TKrDbTreeView::IdRole).toInt(), 20);
    FRows.Close();
    EXPECT_EQ(Tree->topLevelItemCount(), 0);
}

// Rows 7 and 8 have the listed parent 5, so they appear under Śląskie and once more as roots at
// the end. Ulubione, now an ordinary root with an unlisted parent, stands directly before them, so
// Węgry must come earlier: captions alone do not order such roots.
TEST_F(KrDbTreeViewTest, AGroupUnderAListedParentIsShownAgainAsSecondaryRoots)
{
    Tree->SetSecondaryTree(5);
    FRows.Open();
    EXPECT_TRUE(Outline().endsWith(QStringLiteral("Ulubione\n  Kraków\nBielsko-Biała\nGliwice\n  Sośnica\n")))
        << Outline().toStdString();
}

TEST_F(KrDbTreeViewTest, ParentsInALoopAreShownOnceEach)
{
    // 40 and 41 are each other's parent and 42 hangs under 41, so no row is a natural root.
    // RDB$DATABASE has exactly one row, which makes each SELECT give one record.
    const QString loop = QStringLiteral("SELECT 40 AS ID, 41 AS PARENT_ID, 'A' AS NAZWA FROM RDB$DATABASE UNION ALL "
                                        "SELECT 41, 40, 'B' FROM RDB$DATABASE UNION ALL SELECT 42, 41, 'C' FROM RDB$DATABASE");
    // Where the loop is cut depends on the other rows: alone it starts at A, but beside the true
    // root Z it starts at B, with A and C below.
    for (const auto& [sql, outline] :
         {std::pair{loop, QStringLiteral("A\n  B\n    C\n")},
          std::pair{loop + QStringLiteral(" UNION ALL SELECT 1, 0, 'Z' FROM RDB$DATABASE"), QStringLiteral("Z\nB\n  A\n  C\n")}}) {
        FRows.SetSelectSQL(sql);
        FRows.Open();
        EXPECT_EQ(Outline(), outline);
        FRows.Close();
    }
}

TEST_F(KrDbTreeViewTest, CodeOrderAddsRowsAtOnceAndAChildBeforeItsParentBecomesARoot)
{
    Tree->SetInsertType(KrDbTreeView::itKod);
    Tree->SetFirstNullNodeStr(QStringLiteral("(wszystkie)"));
    // Reads the data set's current row, so it relies on being called while that row is the one
    // being added.
    Tree->OnSetImageForDbNode = [this](QObject* sender, int& image) {
        EXPECT_EQ(sender, Tree);
        image = FRows.FieldByName(QStringLiteral("ID"))->AsInteger();
    };
    FRows.SetSelectSQL(QStringLiteral("SELECT ID, PARENT_ID, NAZWA, KOD FROM MIEJSCE ORDER BY KOD"));
    FRows.Open();
    EXPECT_EQ(Outline(), QStringLiteral("(wszystkie)\nSośnica\nCzechy\nNiemcy\nWęgry\n  Budapeszt\nPolska\n"
                                        "  Łódzkie\n  Lubelskie\n  Mazowieckie\n  Śląskie\n    Bielsko-Biała\n"
                                        "    Gliwice\nUlubione\n  Kraków\n"));
    // The extra first node has no row of its own; its image is asked for while the first row, id
    // 9, is current.
    EXPECT_EQ(Tree->topLevelItem(0)->data(0, TvhTreeView::ImageIndexRole).toInt(), 9);
    EXPECT_FALSE(Tree->topLevelItem(0)->data(0, TKrDbTreeView::IdRole).isValid());
    EXPECT_EQ(Tree->topLevelItem(1)->data(0, TvhTreeView::ImageIndexRole).toInt(), 9);
    // Selecting 21 first makes the step to 0 a real move. Zero stands for the extra node, which
    // carries no id.
    Tree->SetSelIdFieldValue(21);
    Tree->SetSelIdFieldValue(0);
    EXPECT_EQ(Tree->currentItem(), Tree->topLevelItem(0));
    EXPECT_EQ(Tree->SelIdFieldValue(), 0);
    // Two steps from A.SOS lead to DE. RefreshData has to read all rows to rebuild the tree, so
    // finding DE afterwards shows that it puts the data set back where it was.
    FRows.Next();
    FRows.Next();
    Tree->RefreshData();
    EXPECT_EQ(Tree->topLevelItemCount(), 7);
    EXPECT_EQ(FRows.FieldByName(QStringLiteral("KOD"))->AsString(), QStringLiteral("DE"));
}

TEST_F(KrDbTreeViewTest, ThePlainLookShowsTheImageChosenForEachNodeAlsoWhenSelected)
{
    QPixmap green(16, 16);
    green.fill(Qt::darkGreen);
    Tree->SetWin10Look(false);
    Tree->SetImages({green});
    // The list holds one picture, at index 0, which goes to Czechy with id 10. Index 5 is beyond
    // the list, so the other nodes show none.
    Tree->OnSetImageForDbNode = [this](QObject*, int& image) {
        image = FRows.FieldByName(QStringLiteral("ID"))->AsInteger() == 10 ? 0 : 5;
    };
    FRows.Open();
    const auto greenInRow = [this](int row) {
        const QImage picture = Tree->viewport()->grab().toImage();
        const QRect rect = Tree->visualItemRect(Tree->topLevelItem(row));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == QColor(Qt::darkGreen))
                    return true;
        return false;
    };
    EXPECT_TRUE(greenInRow(0));
    EXPECT_FALSE(greenInRow(1));
    Tree->setCurrentItem(Tree->topLevelItem(0));
    EXPECT_TRUE(greenInRow(0));
}

TEST_F(KrDbTreeViewTest, ClicksAndKeysChooseTheNodeWhoseSubtreeIdsAndPathTheOwnerReads)
{
    Tree->SetDetailFields(QStringLiteral("NAZWA;KOD"));
    int changes = 0;
    Tree->OnChange = [&changes](TvhTreeView*, QTreeWidgetItem*) { ++changes; };
    FRows.Open();
    EXPECT_EQ(Tree->SelIdFieldValue(), -1);
    EXPECT_EQ(Tree->GetSelectedNodesStr(0), QString());
    // With nothing chosen the selected id is -1, yet the subtree list already gives the first
    // node, Czechy.
    EXPECT_EQ(Tree->ChildSelectedNodesIdStr(), QStringLiteral("10"));

    QTreeWidgetItem* poland = Tree->topLevelItem(2);
    Click(poland);
    EXPECT_EQ(Tree->SelIdFieldValue(), 1);
    EXPECT_TRUE(poland->isExpanded());
    // The click has expanded Polska, so four steps down pass its children to Śląskie, the last of
    // them.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(Tree, Qt::Key_Down);
    EXPECT_EQ(Tree->SelIdFieldValue(), 5);
    // The ids of the whole subtree, including 9, which lies two levels down.
    EXPECT_EQ(Tree->ChildSelectedNodesIdStr(), QStringLiteral("5;7;8;9"));
    QTest::keyClick(Tree, Qt::Key_Down);
    // The path joins nodes with " - " and the fields of one node with a longer dash. A hyphen
    // inside a caption becomes that longer dash too, so it can't be taken for a separator.
    // Argument 0 gives both fields, 1 the first and 2 the second.
    EXPECT_EQ(Tree->GetSelectedNodesStr(0), QStringLiteral("Polska–PL - Śląskie–PL.SL - Bielsko–Biała–PL.SL.BB"));
    EXPECT_EQ(Tree->GetSelectedNodesStr(1), QStringLiteral("Polska - Śląskie - Bielsko–Biała"));
    EXPECT_EQ(Tree->GetSelectedNodesStr(2), QStringLiteral("PL - PL.SL - PL.SL.BB"));
    EXPECT_EQ(Tree->ChildSelectedNodesIdStr(), QStringLiteral("7"));
    // The change is reported with a delay, so one click and five keys in quick succession end in a
    // single call.
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes > 0; }, vhtest::EventWaitMs));
    EXPECT_EQ(changes, 1);

    Tree->SetSelIdFieldValue(21);
    EXPECT_EQ(Tree->GetSelectedNodesStr(1), QStringLiteral("Węgry - Budapeszt"));
    // An id without a node leaves the selection as it was.
    Tree->SetSelIdFieldValue(555);
    EXPECT_EQ(Tree->SelIdFieldValue(), 21);
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(Form->grab().save(QStringLiteral("pictures/krdbtreeview.png")));
}

TEST_F(KrDbTreeViewTest, AMissingFieldIsNamedAndLeavesTheTreeEmpty)
{
    // Each row breaks one name. OPIS comes second in its list, so the detail fields are checked
    // one by one.
    for (const auto& [parent, details, id, missing] :
         {std::tuple{"RODZIC", "NAZWA", "ID", "RODZIC"}, std::tuple{"PARENT_ID", "NAZWA;OPIS", "ID", "OPIS"},
          std::tuple{"PARENT_ID", "NAZWA", "IDENT", "IDENT"}}) {
        Tree->SetParentIdField(QLatin1String(parent));
        Tree->SetDetailFields(QLatin1String(details));
        Tree->SetIdField(QLatin1String(id));
        try {
            FRows.Open();
            ADD_FAILURE() << "no error for " << missing;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Niepoprawna nazwa pola: ") + QLatin1String(missing));
        }
        EXPECT_EQ(Tree->topLevelItemCount(), 0);
        FRows.Close();
    }
}

TEST_F(KrDbTreeViewTest, ChangingAFieldNameClosesTheDataSetAndTheNextOpeningRebuilds)
{
    FRows.Open();
    // Setting the name it already has changes nothing; a different name closes the data set.
    Tree->SetDetailFields(QStringLiteral("NAZWA"));
    EXPECT_TRUE(FRows.Active());
    Tree->SetDetailFields(QStringLiteral("KOD"));
    EXPECT_FALSE(FRows.Active());
    EXPECT_EQ(Tree->topLevelItemCount(), 0);
    FRows.Open();
    EXPECT_EQ(Tree->topLevelItem(0)->text(0), QStringLiteral("CZ"));
}

TEST_F(KrDbTreeViewTest, DecimalIdsAreReadAsIntegersWhileTheyFit32Bits)
{
    FRows.SetSelectSQL(QStringLiteral("SELECT CAST(ID AS NUMERIC(18,2)) AS ID, CAST(PARENT_ID AS NUMERIC(18,2)) AS PARENT_ID, "
                                      "NAZWA FROM MIEJSCE WHERE ID < 10"));
    FRows.Open();
    Tree->SetSelIdFieldValue(5);
    EXPECT_EQ(Tree->ChildSelectedNodesIdStr(), QStringLiteral("5;7;8;9"));
    FRows.Close();
    // 5000000000 exceeds 2147483647, so the error comes out of Open and no node is left behind.
    FRows.SetSelectSQL(QStringLiteral("SELECT CAST(5000000000 AS NUMERIC(18,2)) AS ID, 0 AS PARENT_ID, NAZWA FROM MIEJSCE"));
    EXPECT_THROW(FRows.Open(), ERangeError);
    EXPECT_EQ(Tree->topLevelItemCount(), 0);
}

} // namespace
