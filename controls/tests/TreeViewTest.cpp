/*
 * Checks how a tree widget draws its rows, places its expanders and images, and answers the mouse,
 * by reading pixels of the grabbed viewport and by sending mouse events to it. The fixture builds
 * one icon repository for the whole suite, then gives each test a shown tree with a parent, its
 * child and a second top node. Coordinates come from the tree's own rectangle methods, chained
 * from text to image to expander, so the checks follow the layout. The last two tests make their
 * own trees without the fixture.
 */
#include "controls/buttons/vhStyle.h"
#include "controls/buttons/vhTreeView.h"
#include "controls/images/vhMasterRepos.h"
#include "controls/tests/ImagesTestSupport.h"
#include "controls/trees/KrDbTreeView.h"
#include "testing/TempDir.h"

#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

using namespace imagestest;

namespace {

// The process-wide repository, with the two expander icons, in a folder that lives as long as the tests.
class TreeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A local static lives until the program ends, so the two files still exist when an icon
        // is read after this method has returned.
        static vhtest::TempDir folder;
        const QString repo = folder.File(QStringLiteral("REPO.BIN"));
        const QString reloc = folder.File(QStringLiteral("REPORELOC.BIN"));
        {
            TMasterRepos builder(repo, reloc);
            builder.CreateDataBase(repo, reloc);
            // Blue stands for the expanded state and red for the collapsed one, so a single pixel
            // in the middle of an expander tells which icon was drawn.
            for (const auto& [name, colour] : {std::pair{"navigate_down_24", QColor(Qt::blue)}, std::pair{"navigate_right_24", QColor(Qt::red)}}) {
                QBuffer png;
                png.setData(Png(24, colour));
                png.open(QIODevice::ReadOnly);
                builder.AddOrFindToREPO(&png, QLatin1String(name), isAuto, QStringLiteral("PNG"));
            }
            builder.SaveDataBase(repo, reloc);
        }
        TMasterRepos::SetDefaultFiles(repo, reloc);
    }

    void SetUp() override
    {
        FTree.SetWin10Look(true);
        QPixmap image(16, 16);
        image.fill(Qt::darkGreen);
        FTree.SetImages({image});
        FParent = new QTreeWidgetItem(&FTree, {QStringLiteral("Dokumenty")});
        FParent->setData(0, TvhTreeView::ImageIndexRole, 0);
        FChild = new QTreeWidgetItem(FParent, {QStringLiteral("Faktury")});
        FChild->setData(0, TvhTreeView::ImageIndexRole, 0);
        FLeaf = new QTreeWidgetItem(&FTree, {QStringLiteral("Kartoteki")});
        FLeaf->setData(0, TvhTreeView::ImageIndexRole, 0);
        FTree.resize(300, 200);
        FTree.show();
        // Grabs and mouse positions need a window on screen. A failed assertion here also keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FTree));
    }

    QImage Picture() { return FTree.viewport()->grab().toImage(); }
    // A point level with the node's text and 10 pixels from the viewport's right edge: in a tree
    // 300 pixels wide it hits the row but not its short caption, image or expander.
    QPoint Beside(QTreeWidgetItem* node) const
    {
        const QRect text = FTree.TextRect(node);
        return QPoint(FTree.viewport()->width() - 10, text.center().y());
    }

    TvhTreeView FTree;
    QTreeWidgetItem* FParent = nullptr;
    QTreeWidgetItem* FChild = nullptr;
    QTreeWidgetItem* FLeaf = nullptr;
};

TEST_F(TreeViewTest, WithTheLookTheBackgroundStaysGreyWhateverTheColour)
{
    FTree.SetColor(Qt::red);
    EXPECT_EQ(Picture().pixelColor(FTree.viewport()->width() - 2, FTree.viewport()->height() - 2), QColor(229, 229, 229));
    EXPECT_EQ(FTree.NodeHeight(), FTree.fontMetrics().height() + 20);
    EXPECT_EQ(FTree.visualItemRect(FLeaf).height(), FTree.NodeHeight());
    FTree.SetWin10Look(false);
    QTest::qWait(20);
    EXPECT_EQ(Picture().pixelColor(FTree.viewport()->width() - 2, FTree.viewport()->height() - 2), QColor(Qt::red));
}

TEST_F(TreeViewTest, ExpandersComeFromTheRepositoryAndImagesSitLeftOfTheText)
{
    QImage picture = Picture();
    const QRect parentImage = FTree.ImageRect(FTree.TextRect(FParent));
    const QRect parentExpander = FTree.ExpanderRect(parentImage, FTree.visualItemRect(FParent));
    // Working leftwards from the text: a gap of 3, the image, another gap of 3, then the 12 pixel
    // expander. With the text at 50 and a 16 pixel image, the image starts at 31 and the expander
    // at 16.
    EXPECT_EQ(parentImage.left() + FTree.ImageWidth(), FTree.TextRect(FParent).left() - 3);
    EXPECT_EQ(parentExpander.size(), QSize(12, 12));
    EXPECT_EQ(parentExpander.left() + 12, parentImage.left() - 3);
    EXPECT_EQ(picture.pixelColor(parentImage.topLeft() + QPoint(2, 2)), QColor(Qt::darkGreen));
    EXPECT_EQ(picture.pixelColor(parentExpander.center()), QColor(Qt::red));
    const QRect leafImage = FTree.ImageRect(FTree.TextRect(FLeaf));
    const QRect leafExpander = FTree.ExpanderRect(leafImage, FTree.visualItemRect(FLeaf));
    EXPECT_EQ(picture.pixelColor(leafImage.topLeft() + QPoint(2, 2)), QColor(Qt::darkGreen));
    // A node without children still gets an expander rectangle, but only background is painted in
    // it.
    EXPECT_EQ(picture.pixelColor(leafExpander.center()), QColor(229, 229, 229));
    FParent->setExpanded(true);
    QTest::qWait(20);
    picture = Picture();
    EXPECT_EQ(picture.pixelColor(FTree.ExpanderRect(FTree.ImageRect(FTree.TextRect(FParent)), FTree.visualItemRect(FParent)).center()),
              QColor(Qt::blue));
}

TEST_F(TreeViewTest, ClickingBesideTheTextSelectsAndDoubleClickingTogglesTheNode)
{
    QTest::mouseClick(FTree.viewport(), Qt::LeftButton, {}, Beside(FLeaf));
    EXPECT_EQ(FTree.currentItem(), FLeaf);
    EXPECT_FALSE(FParent->isExpanded());
    // The parent starts collapsed; each double click beside its text flips the state once, so the
    // second one closes it again.
    QTest::mouseDClick(FTree.viewport(), Qt::LeftButton, {}, Beside(FParent));
    EXPECT_TRUE(FParent->isExpanded());
    QTest::mouseDClick(FTree.viewport(), Qt::LeftButton, {}, Beside(FParent));
    EXPECT_FALSE(FParent->isExpanded());
    const QRect expander = FTree.ExpanderRect(FTree.ImageRect(FTree.TextRect(FParent)), FTree.visualItemRect(FParent));
    QTest::mouseClick(FTree.viewport(), Qt::LeftButton, {}, expander.center());
    EXPECT_TRUE(FParent->isExpanded());
}

TEST_F(TreeViewTest, TheRowsTakeTheHotAndSelectedColours)
{
    QTest::mouseMove(FTree.viewport(), Beside(FLeaf));
    EXPECT_EQ(FTree.HotNode(), FLeaf);
    QTest::qWait(20);
    EXPECT_EQ(Picture().pixelColor(Beside(FLeaf)), TvhTreeView::HotColor);
    // The mouse stays over the leaf, so the selected colour is checked on a row that is not the
    // hot one.
    FTree.setCurrentItem(FParent);
    FTree.setFocus();
    QTest::qWait(20);
    EXPECT_EQ(Picture().pixelColor(Beside(FParent)), TvhTreeView::SelectedColor);
    EXPECT_EQ(FTree.LastSelectedNode(), FParent);
    const QString text = Picture().pixelColor(FTree.TextRect(FParent).topLeft()).name();
    EXPECT_EQ(text, TvhTreeView::SelectedColor.name());
    // Takes the child along, so neither pointer may be used from here on. The tree must drop its
    // remembered nodes, or it would hold a dangling one.
    delete FParent;
    EXPECT_EQ(FTree.LastSelectedNode(), nullptr);
    EXPECT_EQ(FTree.HotNode(), nullptr);
    FTree.setCurrentItem(FLeaf);
    EXPECT_EQ(Picture().pixelColor(Beside(FLeaf)), TvhTreeView::SelectedColor);
}

TEST(TreeViewLookTest, OnlyDataAwareTreesWithoutTheLookExpandTheSelectedNode)
{
    TKrDbTreeView dataAware;
    TKrDbTreeView flat;
    flat.SetWin10Look(true);
    TvhTreeView plain;
    TKrDbTreeView chosen;
    chosen.SetAutoExpand(false);
    for (TvhTreeView* tree : {static_cast<TvhTreeView*>(&dataAware), static_cast<TvhTreeView*>(&flat), &plain,
                              static_cast<TvhTreeView*>(&chosen)})
        tree->ensurePolished();
    EXPECT_TRUE(dataAware.AutoExpand());
    EXPECT_FALSE(flat.AutoExpand());
    EXPECT_FALSE(plain.AutoExpand());
    EXPECT_FALSE(chosen.AutoExpand());
    auto* node = new QTreeWidgetItem(&dataAware, {QStringLiteral("Grupa")});
    new QTreeWidgetItem(node, {QStringLiteral("Element")});
    dataAware.setCurrentItem(node);
    EXPECT_TRUE(node->isExpanded());
}

TEST(TreeViewLookTest, NewTreesTakeTheStylesLook)
{
    TvhTreeView plain;
    EXPECT_FALSE(plain.Win10Look());
    EXPECT_EQ(plain.palette().color(QPalette::Base), QColor(Qt::white));
    // The look is on only while the second tree is built and goes off before the checks. This
    // shows that the tree keeps what it took at construction, and later tests find the style's
    // look off again.
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    TvhTreeView flat;
    TvhStyle::Instance()->SetWin10Look(false);
    EXPECT_TRUE(flat.Win10Look());
    EXPECT_EQ(flat.font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(flat.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(flat.palette().color(QPalette::Base), TvhTreeView::BackgroundColor);
}

} // namespace
