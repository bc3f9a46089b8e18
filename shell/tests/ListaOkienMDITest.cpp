/*
 * Checks that a list of open windows and the tab strip driven from it stay in step. Windows are
 * added, activated, renamed and deleted through the list; the manager joins list and strip, so the
 * tests change the one and read the result from the other. The first three tests each use a list
 * of their own, while the last two install the shared list in the global window hooks and clear
 * that hook at the end.
 */
#include "shell/desktop/ListaOkienMDI.h"
#include "windows/forms/OknaHooks.h"

#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include <QIcon>
#include <QMdiArea>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// The caller keeps ownership, as the list is given only the raw pointer; resetting the result is
// how a test frees a window that is still listed.
std::unique_ptr<QWidget> Okno(const QString& caption)
{
    auto okno = std::make_unique<QWidget>();
    okno->setWindowTitle(caption);
    return okno;
}

QStringList Zakladki(const QTabBar& tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

} // namespace

TEST(ListaOkienMDITest, EachTabShowsTheImageGivenForItsWindowAlsoOneGivenLater)
{
    TvhFormListaOkienMDI lista;
    QTabBar tabs;
    QPixmap zielony(16, 16);
    zielony.fill(Qt::darkGreen);
    // The image depends on a property read at call time, so a window can gain its image after its
    // tab exists, as "b" does below.
    TMenedzerOkienMDI menedzer(lista, &tabs, [&zielony](QWidget* AOkno) {
        return AOkno->property("obraz").toBool() ? QIcon(zielony) : QIcon();
    });
    int zmiany = 0;
    // Connected before any window is added, because a QTabBar announces its first tab as a change
    // of the current one; the count must stay 0 through adding, activating and deleting.
    QObject::connect(&tabs, &QTabBar::currentChanged, [&zmiany] { ++zmiany; });
    auto a = Okno(QStringLiteral("a"));
    auto b = Okno(QStringLiteral("b"));
    a->setProperty("obraz", true);
    lista.AddOknoMDI(a.get());
    lista.AddOknoMDI(b.get());
    EXPECT_FALSE(tabs.tabIcon(0).isNull());
    EXPECT_TRUE(tabs.tabIcon(1).isNull());
    b->setProperty("obraz", true);
    lista.ActivateOknoMDI(b.get());
    EXPECT_FALSE(tabs.tabIcon(1).isNull());
    lista.DeleteOknoMDI(b.get());
    EXPECT_EQ(zmiany, 0) << "the manager's changes are not the user's";
    EXPECT_EQ(tabs.contextMenuPolicy(), Qt::DefaultContextMenu) << "the strip's menu is the main window's";
}

TEST(ListaOkienMDITest, TabsFollowTheListAndAFreedWindowLeavesBoth)
{
    TvhFormListaOkienMDI lista;
    QTabBar tabs;
    TMenedzerOkienMDI menedzer(lista, &tabs);
    auto a = Okno(QStringLiteral("Kontrahenci"));
    // These two captions sit on either side of the length limit: 28 characters are shown whole,
    // while 29 are cut to the first 28 plus "...".
    auto b = Okno(QString(28, u'x'));
    auto c = Okno(QString(29, u'y'));
    int dodane = 0;
    lista.AddEventAdd([&dodane](int32_t) { ++dodane; });
    lista.AddOknoMDI(a.get());
    lista.AddOknoMDI(a.get());
    lista.AddOknoMDI(b.get());
    lista.AddOknoMDI(c.get());
    EXPECT_EQ(dodane, 3) << "a form is listed once";
    EXPECT_EQ(Zakladki(tabs), (QStringList{QStringLiteral("Kontrahenci"), QString(28, u'x'),
                                           QString(28, u'y') + QStringLiteral("...")}));
    EXPECT_EQ(tabs.currentIndex(), 2);

    EXPECT_TRUE(lista.ActivateOknoMDI(a.get()));
    EXPECT_EQ(tabs.currentIndex(), 0);
    a->setWindowTitle(QStringLiteral("Towary"));
    EXPECT_TRUE(lista.ChangeCaptionOknoMDI(a.get()));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Towary"));

    // Freed without DeleteOknoMDI: the list must notice by itself, and "c" moves from index 2 to
    // 1.
    b.reset();
    EXPECT_EQ(lista.CountOkien(), 2);
    EXPECT_EQ(lista.GetOkno(1), c.get());
    EXPECT_EQ(Zakladki(tabs), (QStringList{QStringLiteral("Towary"), QString(28, u'y') + QStringLiteral("...")}));

    EXPECT_TRUE(lista.DeleteOknoMDI(c.get()));
    EXPECT_FALSE(lista.DeleteOknoMDI(c.get()));
    EXPECT_FALSE(lista.ActivateOknoMDI(c.get()));
    EXPECT_FALSE(lista.ChangeCaptionOknoMDI(c.get()));
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(lista.GetOkno(-1), nullptr);
    EXPECT_EQ(lista.GetOkno(lista.CountOkien()), nullptr);
}

TEST(ListaOkienMDITest, ARaisingHandlerDoesNotStopTheOthersAndAFreedManagerIsNotCalled)
{
    TvhFormListaOkienMDI lista;
    QList<int> wywolane;
    // The raising handler and the empty one are registered ahead of the recording one, so index 0
    // is recorded only if the list gets past both.
    lista.AddEventAdd([](int32_t) { throw std::runtime_error("zakładka"); });
    lista.AddEventAdd(nullptr);
    lista.AddEventAdd([&wywolane](int32_t n) { wywolane << n; });
    auto tabs = std::make_unique<QTabBar>();
    tabs->addTab(QStringLiteral("x"));
    {
        // The manager goes before the strip and the list outlives both, so a handler it left
        // behind would reach freed objects when "a" is added.
        TMenedzerOkienMDI menedzer(lista, tabs.get());
    }
    tabs.reset();
    auto a = Okno(QStringLiteral("a"));
    lista.AddOknoMDI(a.get());
    EXPECT_EQ(wywolane, QList<int>{0});
}

TEST(ListaOkienMDITest, TheWindowsReachTheSharedList)
{
    ZainstalujListeOkienWOknach();
    // The cast gives the address of the interface part, the pointer type the hook returns.
    EXPECT_EQ(Okna::ListaOkienMDI(), static_cast<IListaOkienMDI*>(&TvhFormListaOkienMDI::Shared()));
    OknaHooks.ListaOkienMDI = nullptr;
}

TEST(ListaOkienMDITest, BaseWindowsInTheMdiAreaTellTheListOfThemselves)
{
    ZainstalujListeOkienWOknach();
    QTabBar tabs;
    TMenedzerOkienMDI menedzer(TvhFormListaOkienMDI::Shared(), &tabs);
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    // The area's subwindow becomes the parent, so the test does not delete it. From here the
    // window itself reports its opening, new caption and closing, with no direct call to the list.
    auto* okno = new TfRE_formaPozycjaRozmiary;
    okno->setWindowTitle(QStringLiteral("Kontrahenci"));
    area.addSubWindow(okno);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(Zakladki(tabs), QStringList{QStringLiteral("Kontrahenci")});
    okno->setWindowTitle(QStringLiteral("Kontrahenci - wybór"));
    EXPECT_EQ(Zakladki(tabs), QStringList{QStringLiteral("Kontrahenci - wybór")});
    okno->close();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(TvhFormListaOkienMDI::Shared().CountOkien(), 0);
    OknaHooks.ListaOkienMDI = nullptr;
}
