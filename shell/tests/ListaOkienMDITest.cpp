#include "shell/desktop/ListaOkienMDI.h"
#include "windows/forms/OknaHooks.h"

#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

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

// A window that leaves the list when it is closed, as the framework's windows do, noting the order of closing.
class ZamykaneOkno : public QWidget {
public:
    ZamykaneOkno(TvhFormListaOkienMDI& AList, const QString& ACaption, QStringList& AZamkniete)
        : FList(AList), FZamkniete(AZamkniete)
    {
        setWindowTitle(ACaption);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        FZamkniete << windowTitle();
        FList.DeleteOknoMDI(this);
        event->accept();
    }

private:
    TvhFormListaOkienMDI& FList;
    QStringList& FZamkniete;
};

} // namespace

TEST(ListaOkienMDITest, TheTabMenuClosesTheWindowOrAllTheOthersFromTheLast)
{
    TvhFormListaOkienMDI lista;
    QTabBar tabs;
    TMenedzerOkienMDI menedzer(lista, &tabs);
    QStringList zamkniete;
    std::vector<std::unique_ptr<ZamykaneOkno>> okna;
    for (const char* caption : {"a", "b", "c", "d"}) {
        okna.push_back(std::make_unique<ZamykaneOkno>(lista, QString::fromLatin1(caption), zamkniete));
        okna.back()->setWindowIcon(QIcon(QPixmap(16, 16)));
        lista.AddOknoMDI(okna.back().get());
    }
    EXPECT_FALSE(tabs.tabIcon(3).isNull()) << "the tab shows the window's icon";
    EXPECT_EQ(tabs.contextMenuPolicy(), Qt::CustomContextMenu);

    std::unique_ptr<QMenu> menu(menedzer.MenuZakladki(1, nullptr));
    const QList<QAction*> akcje = menu->actions();
    ASSERT_EQ(akcje.size(), 2);
    EXPECT_EQ(akcje.at(0)->text(), QStringLiteral("Zamnkij okno"));
    EXPECT_EQ(akcje.at(1)->text(), QStringLiteral("Zamknij wszystkie oprócz tego"));
    akcje.at(1)->trigger();
    EXPECT_EQ(zamkniete, (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(Zakladki(tabs), QStringList{QStringLiteral("b")});

    zamkniete.clear();
    std::unique_ptr<QMenu> drugie(menedzer.MenuZakladki(0, nullptr));
    drugie->actions().at(0)->trigger();
    EXPECT_EQ(zamkniete, QStringList{QStringLiteral("b")});
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(lista.CountOkien(), 0);
}

TEST(ListaOkienMDITest, TabsFollowTheListAndAFreedWindowLeavesBoth)
{
    TvhFormListaOkienMDI lista;
    QTabBar tabs;
    TMenedzerOkienMDI menedzer(lista, &tabs);
    auto a = Okno(QStringLiteral("Kontrahenci"));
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
    lista.AddEventAdd([](int32_t) { throw std::runtime_error("zakładka"); });
    lista.AddEventAdd(nullptr);
    lista.AddEventAdd([&wywolane](int32_t n) { wywolane << n; });
    auto tabs = std::make_unique<QTabBar>();
    tabs->addTab(QStringLiteral("x"));
    {
        TMenedzerOkienMDI menedzer(lista, tabs.get());
    }
    emit tabs->tabBarClicked(0);
    emit tabs->customContextMenuRequested(tabs->tabRect(0).center());
    tabs.reset();
    auto a = Okno(QStringLiteral("a"));
    lista.AddOknoMDI(a.get());
    EXPECT_EQ(wywolane, QList<int>{0});
}

TEST(ListaOkienMDITest, TheWindowsReachTheSharedList)
{
    ZainstalujListeOkienWOknach();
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

TEST(ListaOkienMDITest, AClickOnATabActivatesItsWindow)
{
    TvhFormListaOkienMDI lista;
    QTabBar tabs;
    TMenedzerOkienMDI menedzer(lista, &tabs);
    auto a = Okno(QStringLiteral("a"));
    auto b = Okno(QStringLiteral("b"));
    for (QWidget* okno : {a.get(), b.get()}) {
        lista.AddOknoMDI(okno);
        okno->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    emit tabs.tabBarClicked(0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(a.get()));
    EXPECT_EQ(QApplication::activeWindow(), a.get());
}
