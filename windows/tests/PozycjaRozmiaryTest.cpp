#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TOknoPozycji : public TfRE_formaPozycjaRozmiary {
public:
    TOknoPozycji(const QString& folder) : TfRE_formaPozycjaRozmiary(nullptr, 4560, 12, folder) {}
};

// A window that is only opened to close again at once.
class TOknoZamykane : public TOknoPozycji {
public:
    TOknoZamykane(const QString& folder) : TOknoPozycji(folder) { FCloseOnActivate = true; }
};

class PozycjaRozmiaryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        TpropSaver::SetUseCache(true);
        TpropSaver::ClearCache();
    }
    // Writes the bounds a saver of the window would have written on a screen of the given height.
    void Store(int left, int top, int width, int height, int savedScreenHeight)
    {
        TOknoPozycji window(Dir.path());
        auto* saver = static_cast<TpropSaverPR*>(window.PropSaver());
        window.move(left, top);
        window.resize(width, height);
        TpropSaver::SetUseCache(false);
        ASSERT_TRUE(saver->SaveToFile());
        TpropSaver::SetUseCache(true);
        // The screen height at the save decides how a height is scaled.
        QFile file(saver->PlainFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray image = file.readAll();
        file.close();
        image.replace(QByteArray("\"ScrH\": ") + QByteArray::number(QGuiApplication::primaryScreen()->size().height()),
                      QByteArray("\"ScrH\": ") + QByteArray::number(savedScreenHeight));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(image);
    }
    QTemporaryDir Dir;
};

TEST_F(PozycjaRozmiaryTest, StoredBoundsAreFittedToTheScreen)
{
    struct TCase {
        QSize Screen;
        QRect Stored;
        int SavedScreenHeight;
        QRect Shown;
    };
    const TCase cases[] = {
        // Too far right: the width is cut to the work area and raised to 200, then the window is centred.
        {{1280, 1024}, {1200, 10, 800, 300}, 1024, {540, 10, 200, 300}},
        // Too low: centred vertically.
        {{1280, 1024}, {10, 700, 400, 500}, 1024, {10, 262, 400, 500}},
        // Too small: at least 200 wide and 140 high.
        {{1920, 1080}, {30, 40, 150, 100}, 1080, {30, 40, 200, 140}},
        // Saved on a lower screen: the height grows by the difference, read from the image before the height.
        {{1280, 1024}, {10, 20, 400, 300}, 768, {10, 20, 400, 556}},
        // Saved on a higher screen: it shrinks by the difference, but not below 140.
        {{1024, 768}, {10, 20, 400, 500}, 1080, {10, 20, 400, 188}},
        {{1024, 768}, {10, 20, 400, 400}, 1080, {10, 20, 400, 140}},
    };
    for (const TCase& c : cases) {
        const wintest::TPinnedScreen screen(c.Screen.width(), c.Screen.height());
        Store(c.Stored.x(), c.Stored.y(), c.Stored.width(), c.Stored.height(), c.SavedScreenHeight);
        TpropSaver::ClearCache();
        TOknoPozycji window(Dir.path());
        window.show();
        EXPECT_EQ(QRect(window.pos(), window.size()), c.Shown)
            << c.Stored.x() << "," << c.Stored.y() << " saved at " << c.SavedScreenHeight;
    }
}

TEST_F(PozycjaRozmiaryTest, ANegativePlaceIsZeroAndAWindowWithoutSettingsKeepsItsOwn)
{
    const wintest::TPinnedScreen screen(1280, 1024);
    {
        TOknoPozycji fresh(Dir.path());
        fresh.move(33, 44);
        fresh.show();
        EXPECT_EQ(fresh.pos(), QPoint(33, 44));
    }
    Store(-20, -30, 400, 300, 1024);
    TpropSaver::ClearCache();
    TOknoPozycji window(Dir.path());
    window.show();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
}

TEST_F(PozycjaRozmiaryTest, AMaximisedMdiChildFillsTheAreaAlsoAtItsNextOpening)
{
    const wintest::TPinnedScreen screen(1024, 768);
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* other = area.addSubWindow(new QWidget);
    other->setGeometry(10, 10, 200, 150);
    other->show();

    auto* window = new TOknoPozycji(Dir.path());
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->setGeometry(50, 50, 300, 200);
    sub->show();
    area.setActiveSubWindow(sub);
    sub->showMaximized();
    EXPECT_TRUE(window->Maksymalizuj());
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area.viewport()->size()));
    EXPECT_EQ(other->geometry(), QRect(10, 10, 200, 150));
    sub->close();
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());

    auto* again = new TOknoPozycji(Dir.path());
    EXPECT_TRUE(again->Maksymalizuj());
    QMdiSubWindow* next = area.addSubWindow(again);
    next->show();
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(next);
    EXPECT_EQ(next->geometry(), QRect(QPoint(0, 0), area.viewport()->size()));
}

TEST_F(PozycjaRozmiaryTest, AWindowMarkedToCloseClosesAtItsActivation)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* window = new TOknoZamykane(Dir.path());
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->setGeometry(40, 30, 300, 200);
    sub->show();
    area.setActiveSubWindow(nullptr);
    // The activation itself closes it, before any focus-correction tick could run.
    area.setActiveSubWindow(sub);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isHidden());
}

} // namespace
