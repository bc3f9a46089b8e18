/*
 * Drives the main window's start-up window, tab strip and icon bar through a test main window,
 * much as a user would. The fixture installs the shell into the global hook tables MainHooks and
 * OknaHooks, and the tests reach it through those hooks or through the window's own methods.
 * Windows put on the MDI list become tabs, and clicks, keys and context-menu requests on the tabs
 * act back on the forms. Part of that showing waits on a form's timer, whose handler the tests
 * call directly instead of waiting.
 */
#include "shell/desktop/OknoGlowneShell.h"

#include "controls/buttons/PngSpeedButtonRD.h"
#include "shell/desktop/IkonyMgn.h"
#include "shell/desktop/ListaOkienMDI.h"
#include "shell/desktop/RE_InterfaceStart.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/forms/ActionList.h"
#include "windows/forms/OknaHooks.h"
#include "windows/main/fRE_MNU.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using wintest::TGlowneOkno;

class OknoGlowneShellTest : public ::testing::Test {
protected:
    OknoGlowneShellTest()
    {
        ZainstalujPowlokeOknaGlownego();
        ZainstalujListeOkienWOknach();
    }
    ~OknoGlowneShellTest() override
    {
        // The tables are global, so fresh values keep one test's hooks from reaching the next.
        // ObszarMDI in particular may hold a lambda that refers to a test's local window.
        MainHooks = TMainHooks();
        OknaHooks = TOknaHooks();
    }
};

QStringList Teksty(const QMenu* AMenu)
{
    // A separator becomes "-", so one list comparison checks the captions, their order and their
    // grouping.
    QStringList teksty;
    for (const QAction* pozycja : AMenu->actions())
        teksty << (pozycja->isSeparator() ? QStringLiteral("-") : pozycja->text());
    return teksty;
}

// The context-menu request a right click makes.
void PrawyKlik(QWidget* AWidget, const QPoint& APos)
{
    // The event carries the same point in widget and global coordinates. sendEvent delivers it
    // directly, so the handler has returned before the next line of the test runs.
    QContextMenuEvent zdarzenie(QContextMenuEvent::Mouse, APos, AWidget->mapToGlobal(APos));
    QApplication::sendEvent(AWidget, &zdarzenie);
}

void KliknijPozycje(QMenu* AMenu, QAction* APozycja)
{
    // The menu must already be open without blocking, since the click is sent only after the
    // request has returned. A failed assertion leaves just this helper, and the calling test goes
    // on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AMenu));
    QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(APozycja).center());
}

// The captions of the windows still open.
QStringList Otwarte(const QList<QPointer<TfRE_formaBazyProsta>>& AOkna)
{
    // A closed form may be deleted or only hidden. The QPointer turns null in the first case and
    // isVisible() is false in the second, so both count as closed.
    QStringList otwarte;
    for (const QPointer<TfRE_formaBazyProsta>& okno : AOkna)
        if (okno && okno->isVisible())
            otwarte << okno->windowTitle();
    return otwarte;
}

// A main window whose icon bar's arrow buttons drop down its own menu.
class TOknoZMenuIkon : public TGlowneOkno {
public:
    QMenu Menu;
    // The action passed on each call, in order, so a test can see how often and for which button
    // the menu was asked for.
    QList<QAction*> Pytane;
    QMenu* PodajMenuIkony(QAction* AAction) override
    {
        Pytane << AAction;
        return &Menu;
    }
};

} // namespace

TEST_F(OknoGlowneShellTest, TheStartUpWindowShowsTheStepAndProgress)
{
    TGlowneOkno okno;
    // The test owns the start-up window through the returned interface, but looks at its widgets
    // through TfStart::Pokazany(), which is expected to be null again after Ukryj(). Setting the
    // text after the progress must leave the 40 in place.
    std::unique_ptr<IOknoStartu> start = MainHooks.UtworzOknoStartu(&okno);
    start->Pokaz();
    start->SetPostepUruchomienia(40);
    start->Czynnosc(QStringLiteral("Tworzenie konfiguracji"));
    TfStart* pokazany = TfStart::Pokazany();
    ASSERT_NE(pokazany, nullptr);
    EXPECT_EQ(pokazany->windowTitle(), QStringLiteral("Uruchamianie programu ..."));
    EXPECT_EQ(pokazany->L_co->text(), QStringLiteral("Tworzenie konfiguracji"));
    EXPECT_EQ(pokazany->PB_progress->value(), 40);
    start->Ukryj();
    EXPECT_EQ(TfStart::Pokazany(), nullptr);
}

TEST_F(OknoGlowneShellTest, TheTabStripFollowsTheOpenWindows)
{
    TGlowneOkno okno;
    // The returned pointer has to be kept, as it holds the manager alive. Being declared after
    // okno, it is released before the window whose tab bar it works on.
    std::shared_ptr<void> menedzer = MainHooks.UtworzMenedzerOkienMDI(okno.TC_MgrOkienMDI, &TfRE_MNU::ObrazOkna);
    QWidget pierwsze;
    pierwsze.setWindowTitle(QStringLiteral("Kontrahenci"));
    QWidget drugie;
    drugie.setWindowTitle(QStringLiteral("Towary"));
    // Plain widgets that are never shown are enough here: entering and leaving the list alone adds
    // and removes tabs. Tabs follow the order of adding, so the second window is at index 1.
    Okna::ListaOkienMDI()->AddOknoMDI(&pierwsze);
    Okna::ListaOkienMDI()->AddOknoMDI(&drugie);
    ASSERT_EQ(okno.TC_MgrOkienMDI->count(), 2);
    EXPECT_EQ(okno.TC_MgrOkienMDI->tabText(1), QStringLiteral("Towary"));
    Okna::ListaOkienMDI()->DeleteOknoMDI(&pierwsze);
    Okna::ListaOkienMDI()->DeleteOknoMDI(&drugie);
    EXPECT_EQ(okno.TC_MgrOkienMDI->count(), 0);
}

TEST_F(OknoGlowneShellTest, TheTabStripShowsAndClosesTheListedWindowsThroughTheMainWindow)
{
    TGlowneOkno okno;
    okno.resize(900, 600);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    // Gives the forms this window's MDI area, and is therefore set before the first of them is
    // shown. The lambda refers to okno, so it may be called only while okno exists.
    OknaHooks.ObszarMDI = [&okno] { return okno.MdiArea; };
    okno.UtworzMenedzerOkienMDI();
    QPixmap obraz(16, 16);
    obraz.fill(Qt::darkRed);
    QAction kontrahenci(QIcon(obraz), QStringLiteral("Kontrahenci"));
    QList<QPointer<TfRE_formaBazyProsta>> listy;
    for (const char* tytul : {"Kontrahenci", "Towary", "Miasta"}) {
        auto* lista = new TfRE_formaBazyProsta;
        lista->setWindowTitle(QLatin1String(tytul));
        // Only the first form gets a menu action, so tab 0 must carry that action's icon and tab 1
        // must have none.
        if (listy.isEmpty())
            lista->SetActionFromMenu(&kontrahenci);
        lista->ShowMdiWindow();
        listy << lista;
    }
    // Their own showing is over.
    for (const QPointer<TfRE_formaBazyProsta>& lista : listy)
        lista->TimerWndStateTimer();
    QTabBar* zakladki = okno.TC_MgrOkienMDI;
    ASSERT_EQ(zakladki->count(), 3);
    // QIcon has no equality operator, so both icons are rendered at 16 pixels and compared as
    // images.
    EXPECT_EQ(zakladki->tabIcon(0).pixmap(16).toImage(), kontrahenci.icon().pixmap(16).toImage());
    EXPECT_TRUE(zakladki->tabIcon(1).isNull());

    // A click on the tab of a minimised window shows it again.
    auto* ramka = qobject_cast<QMdiSubWindow*>(listy.at(0)->parentWidget());
    ASSERT_NE(ramka, nullptr);
    ramka->showMinimized();
    QTest::mouseClick(zakladki, Qt::LeftButton, {}, zakladki->tabRect(0).center());
    // For the minimised window the click only starts the form's timer; the restoring is done by
    // the handler, called on the next line.
    ASSERT_TRUE(listy.at(0)->TimerWndState()->isActive());
    listy.at(0)->TimerWndStateTimer();
    EXPECT_FALSE(ramka->isMinimized());
    EXPECT_EQ(okno.MdiArea->activeSubWindow(), ramka);
    EXPECT_EQ(zakladki->currentIndex(), 0);
    // The manager's own changes of tab show nothing; the user's do.
    EXPECT_FALSE(listy.at(1)->TimerWndState()->isActive());
    // The strip needs the focus to get the key. Right moves it from tab 0 to tab 1 with no mouse
    // involved, so a change of tab by keyboard must start the form's timer too.
    zakladki->setFocus();
    QTest::keyClick(zakladki, Qt::Key_Right);
    EXPECT_TRUE(listy.at(1)->TimerWndState()->isActive());
    listy.at(1)->TimerWndStateTimer();
    EXPECT_EQ(okno.MdiArea->activeSubWindow(), listy.at(1)->parentWidget());
    EXPECT_EQ(zakladki->currentIndex(), 1);
    // A click on another tab.
    QTest::mouseClick(zakladki, Qt::LeftButton, {}, zakladki->tabRect(2).center());
    // Unlike the minimised case, the window is expected to be active before its timer handler has
    // run.
    EXPECT_EQ(okno.MdiArea->activeSubWindow(), listy.at(2)->parentWidget());
    listy.at(2)->TimerWndStateTimer();

    // The right button over a tab: the main window's menu, closing every other window.
    PrawyKlik(zakladki, zakladki->tabRect(1).center());
    EXPECT_EQ(Teksty(okno.PM_MgrOkienMDI),
              (QStringList{"Panel ikon widoczny", "Panel listy okien widoczny", "-", "Zamknij wszystkie okna",
                           "Zamknij wszystkie oprócz tego", "Zamnkij okno"}));
    EXPECT_TRUE(okno.MI_ZamknijOkno->isEnabled());
    // The request was made over tab 1 while "Miasta" was the last window activated. "Towary"
    // surviving shows that the menu works on the tab under the pointer, not on the active window.
    KliknijPozycje(okno.PM_MgrOkienMDI, okno.MI_ZamknijWszystkieOprocz);
    EXPECT_EQ(Otwarte(listy), QStringList{"Towary"});
    EXPECT_EQ(zakladki->count(), 1);

    // Over the strip's free part nothing is closed, and "Zamnkij okno" is off.
    PrawyKlik(okno.P_MgrOkienMDI, QPoint(okno.P_MgrOkienMDI->width() - 5, 10));
    EXPECT_FALSE(okno.MI_ZamknijOkno->isEnabled());
    KliknijPozycje(okno.PM_MgrOkienMDI, okno.MI_ZamknijWszystkieOprocz);
    EXPECT_EQ(Otwarte(listy), QStringList{"Towary"});

    // With the other windows closed, "Towary" has moved from index 1 to index 0.
    PrawyKlik(zakladki, zakladki->tabRect(0).center());
    KliknijPozycje(okno.PM_MgrOkienMDI, okno.MI_ZamknijOkno);
    EXPECT_TRUE(Otwarte(listy).isEmpty());
    EXPECT_EQ(zakladki->count(), 0);
    okno.DisplayCloseQuery = false;
}

TEST_F(OknoGlowneShellTest, AnArrowButtonOfTheIconBarDropsDownTheMainWindowsMenu)
{
    TOknoZMenuIkon okno;
    QPixmap obraz(16, 16);
    obraz.fill(Qt::darkBlue);
    // The layout text set below refers to the action by this name, so the action is added before
    // the bar is arranged.
    QAction* wydruki = okno.AL_Main->Add(QStringLiteral("AO_DrukArrowBtn"), QStringLiteral("Wydruki"));
    wydruki->setIcon(QIcon(obraz));
    wydruki->setProperty("tag", -1);
    okno.UtworzPasekIkon();
    ASSERT_NE(okno.IkonyMgn(), nullptr);
    okno.IkonyMgn()->SetUstawienieIkon(QStringLiteral("[0<110172;AO_DrukArrowBtn;>]"));
    okno.IkonyMgn()->UstawIkony();
    auto* przycisk = okno.P_ikony->findChild<TPngSpeedButtonRD*>(QStringLiteral("ikona0"));
    ASSERT_NE(przycisk, nullptr);
    EXPECT_EQ(przycisk->defaultAction(), wydruki);
    ASSERT_TRUE(przycisk->IsArrowButton());
    // Added after the bar was built, so the item can reach the button's menu only by being fetched
    // when that menu opens.
    QAction* pozycja = okno.Menu.addAction(QStringLiteral("Faktura VAT"));
    // The arrow part's menu takes the main window's menu each time it opens.
    emit przycisk->ArrowPopupMenu()->aboutToShow();
    // The lists compare pointers: the drop-down shows the very same QAction, not a copy. The
    // single entry in Pytane also shows that building the bar asked for no menu.
    EXPECT_EQ(przycisk->ArrowPopupMenu()->actions(), QList<QAction*>{pozycja});
    EXPECT_EQ(okno.Pytane, QList<QAction*>{wydruki});
    okno.DisplayCloseQuery = false;
}

// The shell's manager behind the main window's icon bar is the one that rebuilds it: what runs after its
// rebuilds (the alerts' picture) runs when the bar is set anew.
TEST_F(OknoGlowneShellTest, TheIconBarsManagerIsTheOneBehindTheMainWindowsBar)
{
    TGlowneOkno okno;
    EXPECT_EQ(MenedzerPaskaIkon(nullptr), nullptr);
    okno.UtworzPasekIkon();
    TfIkonyMgn* mgn = MenedzerPaskaIkon(okno.IkonyMgn());
    ASSERT_NE(mgn, nullptr);
    int przebudowy = 0;
    // Attached after UtworzPasekIkon(), so the count of 1 comes from the explicit UstawIkony()
    // call alone.
    mgn->fAfterUstawIkony = [&przebudowy] { ++przebudowy; };
    okno.IkonyMgn()->UstawIkony();
    EXPECT_EQ(przebudowy, 1);
    okno.DisplayCloseQuery = false;
}
