#include "controls/buttons/vhStyle.h"
#include "controls/tests/ControlsTestSupport.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"
#include "testing/TempDir.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/forms/OknaHooks.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"
#include "windows/main/fRE_MNU.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QAction>
#include <QDataStream>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using wintest::TGlowneOkno;


// A real main window whose actions open list windows docked at the right of the panel, as a program's
// main window does.
class MainWindowDockingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZainstalujDokowanieWOknach();
        DockingActive = true;
        SavedUser = zg_UstawieniaUserId;
        SavedFolder = zg_UstawieniaKatalog;
        zg_UstawieniaUserId = 12;
        zg_UstawieniaKatalog = Dir.Path();
        SavedCache = TpropSaver::GetUseCache();
        TpropSaver::SetUseCache(false);
    }
    void TearDown() override
    {
        Main.reset();
        vhDockingUtils::SetMainDockPanel(nullptr);
        vhDockingUtils::SetMainDockTabSet(nullptr);
        OknaHooks = TOknaHooks();
        MainHooks = TMainHooks();
        zg_UstawieniaUserId = SavedUser;
        zg_UstawieniaKatalog = SavedFolder;
        TpropSaver::SetUseCache(SavedCache);
        DockingActive = false;
    }

    // Makes the main window with its actions as a program does before its start-up ends.
    void MakeMain()
    {
        Main.reset();
        Main = std::make_unique<TGlowneOkno>();
        Main->fBezPytania = true;
        Main->resize(800, 600);
        int key = Qt::Key_F2;
        for (const QString& name : {QStringLiteral("AKontrahenci"), QStringLiteral("ATowary")}) {
            QAction* action = Main->AL_Main->Add(name, name);
            action->setShortcut(QKeySequence(key++));
            Main->addAction(action);
            QObject::connect(action, &QAction::triggered, Main.get(), [this, name] { Open(name); });
        }
    }

    // Makes and starts the main window with an action "ABanki" that opens a list window "Banki" as an MDI child
    // in the state aStan holds when it fires; aLista follows the last one opened.
    QAction* StartWithBanki(QPointer<TfRE_formaBazyProsta>& aLista, const TStanOkna& aStan)
    {
        MakeMain();
        QAction* banki = Main->AL_Main->Add(QStringLiteral("ABanki"), QStringLiteral("Banki"));
        QObject::connect(banki, &QAction::triggered, Main.get(), [&aLista, &aStan] {
            aLista = new TfRE_formaBazyProsta;
            aLista->SetStanOkna(aStan);
            aLista->setObjectName(QStringLiteral("Banki"));
            aLista->setWindowTitle(QStringLiteral("Banki"));
            aLista->ShowMdiWindow();
        });
        Main->PoStarcie();
        OknaHooks.ObszarMDI = [this] { return Main->MdiArea; };
        Main->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        return banki;
    }

    // The list window opens without knowing its menu action: it takes the last executed one when shown.
    void Open(const QString& aName)
    {
        auto* window = new TfRE_formaPozycjaRozmiary(nullptr, 4560, 12, Dir.Path());
        window->setObjectName(aName.mid(1));
        window->setMinimumSize(120, 80);
        new QLineEdit(window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        TvhDockManager::GetMainInstance()->InsertControl(window, TAlign::alRight, nullptr);
        window->show();
    }

    vhtest::TempDir Dir;
    std::unique_ptr<TfRE_MNU> Main;
    int32_t SavedUser = 0;
    QString SavedFolder;
    bool SavedCache = false;
};

TEST_F(MainWindowDockingTest, WithDockingOffTheMainWindowHasNoFront)
{
    DockingActive = false;
    MakeMain();
    EXPECT_EQ(Main->DockFacade(), nullptr);
    EXPECT_EQ(Main->findChild<QFrame*>(QStringLiteral("P_DockPanel")), nullptr);
    Main->PoStarcie();
    EXPECT_TRUE(Main->AL_Main->findChild<QAction*>(QStringLiteral("AO_WCascade"))->isVisible());
    EXPECT_EQ(Main->MDIChildCount(), 0);
    EXPECT_EQ(Main->MDIChildren(0), nullptr);
    EXPECT_EQ(Main->ActiveMDIChild(), nullptr);
}

TEST_F(MainWindowDockingTest, DockedWindowsAreTheChildrenAndTheirSetIsSavedAtCloseAndReadAtStart)
{
    MakeMain();
    ASSERT_NE(Main->DockFacade(), nullptr);
    ASSERT_NE(Main->findChild<QFrame*>(QStringLiteral("P_DockPanel")), nullptr);
    Main->PoStarcie();
    for (const char* name : {"AO_WCascade", "AO_WTitle", "AO_WypWolny", "AO_ListaOkienPanel"}) {
        const QAction* action = Main->AL_Main->findChild<QAction*>(QLatin1String(name));
        EXPECT_FALSE(action->isVisible()) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));

    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->palette().color(QPalette::Window), Main->palette().color(QPalette::Midlight));
    TvhDockGroups groups;
    groups.push_back(std::make_unique<TvhDockGroup>());
    groups.back()->Name = QStringLiteral("Zakupy");
    strip->SetGroups(std::move(groups));
    strip->SetGroupIndex(0);

    QTest::keyClick(Main.get(), Qt::Key_F2);
    QTest::keyClick(Main.get(), Qt::Key_F3);
    ASSERT_EQ(Main->MDIChildCount(), 2);
    EXPECT_EQ(Main->MDIChildren(-1), nullptr);
    EXPECT_EQ(Main->MDIChildren(2), nullptr);
    QWidget* first = Main->MDIChildren(0);
    QWidget* second = Main->MDIChildren(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("Kontrahenci"));
    // Each window took the action that opened it, and the store forgot it.
    EXPECT_EQ(qobject_cast<TfRE_formaPozycjaRozmiary*>(first)->ActionFromMenu()->objectName(),
              QStringLiteral("AKontrahenci"));
    EXPECT_EQ(qobject_cast<TfRE_formaPozycjaRozmiary*>(second)->ActionFromMenu()->objectName(),
              QStringLiteral("ATowary"));
    EXPECT_EQ(Okna::TakeLastExecAction(), nullptr);
    second->findChild<QLineEdit*>()->setFocus();
    EXPECT_EQ(Main->ActiveMDIChild(), second);

    // Closing saves the open set (its question answers yes without a screen) and writes the user's sets.
    ASSERT_TRUE(Main->close());
    EXPECT_EQ(Main->MDIChildCount(), 0);
    TDockSave written;
    ASSERT_TRUE(QFile::exists(written.PlainFilePath()));

    MakeMain();
    Main->PoStarcie();
    auto* read = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_EQ(read->Groups().size(), 1u);
    EXPECT_EQ(read->Groups()[0]->Name, QStringLiteral("Zakupy"));
    EXPECT_EQ(read->Groups()[0]->ActionList, (QStringList{"AKontrahenci", "ATowary"}));
    EXPECT_EQ(read->Groups()[0]->IdList, (QList<int32_t>{0, 0}));

    // Opening the set brings the windows back; closing all of them empties the panel.
    read->SetGroupIndex(0);
    EXPECT_EQ(Main->MDIChildCount(), 2);
    Main->ZamknijWszystkieOkna();
    EXPECT_EQ(Main->MDIChildCount(), 0);
}

// A list window shown as an MDI child docks: it opens as a tab of the strip with its caption, whose pin moves it
// into the dock panel's set; closed, it is freed and no longer part of a set.
TEST_F(MainWindowDockingTest, AListWindowDocksAsATabAndItsPinMovesItIntoTheSet)
{
    QPointer<TfRE_formaBazyProsta> lista;
    TStanOkna stan = soNormal;
    QAction* banki = StartWithBanki(lista, stan);
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    TvhDockManager* panel = TvhDockManager::GetMainInstance();
    ASSERT_NE(panel, nullptr);
    // The strip and the dock panel take the MDI area's place between the icon bar and the status bar, which
    // keeps its panels; the MDI area, without a window that may not dock, does not show.
    QWidget* dock = vhDockingUtils::GetMainDockPanel();
    ASSERT_NE(dock, nullptr);
    Main->P_firma->setText(QStringLiteral(" FIRMA01"));
    EXPECT_EQ(strip->geometry().top(), Main->P_ikony->geometry().bottom() + 1);
    EXPECT_EQ(dock->geometry().top(), strip->geometry().bottom() + 1);
    EXPECT_EQ(dock->geometry().bottom() + 1, Main->P_StatusBar->geometry().top());
    EXPECT_EQ(dock->width(), Main->width());
    EXPECT_GT(dock->height(), Main->height() / 2);
    EXPECT_FALSE(Main->MdiArea->isVisible());
    EXPECT_TRUE(Main->P_firma->isVisible());
    EXPECT_TRUE(Main->P_StatusBar->geometry().contains(Main->P_firma->geometry().translated(Main->P_StatusBar->pos())));

    banki->trigger();
    ASSERT_FALSE(lista.isNull());
    // Its MDI frame is let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Main->MdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(Main->MdiArea->isVisible());
    EXPECT_EQ(strip->Clients(), QList<QWidget*>{lista.data()});
    EXPECT_EQ(lista->ActionFromMenu(), banki);
    EXPECT_TRUE(lista->isVisible());
    TVhCaptionPanel* caption = TvhDockManager::vhCaptionPanel(lista);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(caption->PineButton()->isVisible());
    EXPECT_EQ(caption->PineButton()->DockCaptionPinButton(), TDockCaptionPinButton::dcpbUp);
    // The tab's window fills the dock panel under its caption, and follows it when the main window changes size.
    const auto wypelnia = [&] {
        const QRect miejsce(lista->mapTo(Main.get(), QPoint(0, 0)), lista->size());
        return lista->parentWidget()->geometry() == dock->geometry() && miejsce.left() == dock->x()
               && miejsce.width() == dock->width() && miejsce.bottom() == dock->geometry().bottom()
               && miejsce.top() <= dock->y() + caption->height();
    };
    EXPECT_TRUE(wypelnia());
    Main->resize(Main->width() + 120, Main->height() + 80);
    EXPECT_TRUE(wypelnia());
    // Only the panel's windows make a set.
    TvhDockGroup set;
    panel->Save(&set);
    EXPECT_TRUE(set.ActionList.isEmpty());

    caption->PineButton()->click();
    EXPECT_TRUE(strip->Clients().isEmpty());
    EXPECT_EQ(panel->FormsList(), QList<QWidget*>{lista.data()});
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(dock->isAncestorOf(lista));
    EXPECT_GT(lista->width(), dock->width() / 2);
    ASSERT_EQ(TvhDockManager::vhCaptionPanel(lista), caption);
    EXPECT_EQ(caption->PineButton()->DockCaptionPinButton(), TDockCaptionPinButton::dcpbDown);
    panel->Save(&set);
    EXPECT_EQ(set.ActionList, QStringList{QStringLiteral("ABanki")});

    // Closed, the window is on its way out: the set no longer lists it, and it is freed.
    ASSERT_TRUE(lista->close());
    EXPECT_EQ(lista->GetLastCloseAction(), caFree);
    panel->Save(&set);
    EXPECT_TRUE(set.ActionList.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista.isNull());

    // A list that may not dock stays an MDI child.
    stan = soFiltr;
    banki->trigger();
    ASSERT_FALSE(lista.isNull());
    EXPECT_FALSE(lista->CanDock());
    EXPECT_EQ(Main->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(Main->MdiArea->isVisible());
    EXPECT_TRUE(strip->Clients().isEmpty());
    EXPECT_TRUE(panel->FormsList().isEmpty());
    EXPECT_TRUE(Main->isVisible());
    delete lista;
}

// A tab's window covers the dock panel: nothing of a window pinned into the set shows through the parts of the
// tab's window that leave their background unpainted, such as its toolbar.
TEST_F(MainWindowDockingTest, ATabsWindowHidesTheWindowPinnedUnderIt)
{
    QPointer<TfRE_formaBazyProsta> lista;
    const TStanOkna stan = soNormal;
    QAction* banki = StartWithBanki(lista, stan);
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);

    banki->trigger();
    ASSERT_FALSE(lista.isNull());
    QPointer<TfRE_formaBazyProsta> przypiete = lista;
    QPalette czerwona = przypiete->palette();
    czerwona.setColor(QPalette::Window, Qt::red);
    przypiete->setPalette(czerwona);
    przypiete->setAutoFillBackground(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TVhCaptionPanel* caption = TvhDockManager::vhCaptionPanel(przypiete);
    ASSERT_NE(caption, nullptr);
    caption->PineButton()->click();
    ASSERT_EQ(TvhDockManager::GetMainInstance()->FormsList(), QList<QWidget*>{przypiete.data()});

    banki->trigger();
    ASSERT_NE(lista, przypiete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(strip->Clients(), QList<QWidget*>{lista.data()});
    QWidget* zakladka = lista->parentWidget();
    ASSERT_TRUE(zakladka->isVisible());
    ASSERT_TRUE(przypiete->isVisible());
    const QRect podZakladka(przypiete->mapTo(Main.get(), QPoint(0, 0)), przypiete->size());
    ASSERT_TRUE(zakladka->geometry().intersects(podZakladka));

    // Nothing of the pinned window's red shows where the tab's window is.
    const QImage naEkranie = Main->grab(zakladka->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    int czerwonych = 0;
    for (int y = 0; y < naEkranie.height(); ++y) {
        for (int x = 0; x < naEkranie.width(); ++x)
            czerwonych += naEkranie.pixel(x, y) == QColor(Qt::red).rgb() ? 1 : 0;
    }
    EXPECT_EQ(czerwonych, 0);
}

// The pixels of aColor in the main window's picture of aArea.
int PixelsOf(QWidget* aMain, const QRect& aArea, const QColor& aColor)
{
    const QImage picture = aMain->grab(aArea).toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == aColor.rgb() ? 1 : 0;
    }
    return count;
}

// With no set chosen and two lists open as tabs, the pin of one moves it into the dock panel, where it shows at
// once (the other tab's window no longer covers the panel); chosen again from its menu it stays docked, under its
// caption.
TEST_F(MainWindowDockingTest, AListPinnedWithoutASetShowsAndStaysUnderItsCaption)
{
    QPointer<TfRE_formaBazyProsta> lista;
    const TStanOkna stan = soNormal;
    QAction* banki = StartWithBanki(lista, stan);
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    QWidget* dock = vhDockingUtils::GetMainDockPanel();
    banki->trigger();
    QPointer<TfRE_formaBazyProsta> druga = lista;
    banki->trigger();
    QPointer<TfRE_formaBazyProsta> przypinana = lista;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(strip->Clients(), (QList<QWidget*>{druga.data(), przypinana.data()}));
    ASSERT_EQ(strip->GroupIndex(), -1);
    QPalette czerwona = przypinana->palette();
    czerwona.setColor(QPalette::Window, Qt::red);
    przypinana->setPalette(czerwona);
    przypinana->setAutoFillBackground(true);

    TvhDockManager::vhCaptionPanel(przypinana)->PineButton()->click();
    ASSERT_EQ(TvhDockManager::GetMainInstance()->FormsList(), QList<QWidget*>{przypinana.data()});
    EXPECT_EQ(strip->Clients(), QList<QWidget*>{druga.data()});
    EXPECT_TRUE(przypinana->isVisible());
    EXPECT_FALSE(druga->isVisible());
    EXPECT_TRUE(strip->GroupControlDown());
    EXPECT_GT(PixelsOf(Main.get(), dock->geometry(), Qt::red), przypinana->width() * przypinana->height() / 10);

    // Its tab's window shown again hides it; the list chosen again shows it where it is docked.
    strip->SetTabIndex(0);
    ASSERT_EQ(PixelsOf(Main.get(), dock->geometry(), Qt::red), 0);
    przypinana->ShowMdiWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(przypinana->parentWidget(), dock);
    EXPECT_TRUE(Main->MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(strip->Clients(), QList<QWidget*>{druga.data()});
    EXPECT_EQ(TvhDockManager::GetMainInstance()->FormsList(), QList<QWidget*>{przypinana.data()});
    EXPECT_GT(PixelsOf(Main.get(), dock->geometry(), Qt::red), przypinana->width() * przypinana->height() / 10);
    TVhCaptionPanel* caption = TvhDockManager::vhCaptionPanel(przypinana);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->parentWidget(), dock);
    EXPECT_LT(caption->geometry().bottom(), przypinana->geometry().top());
    EXPECT_EQ(caption->geometry().left(), przypinana->geometry().left());
}

// A set is stored only with a window it can open again: saving one while the panel holds only a list that no
// action opened says so and stores nothing, and so does the active set's save, which keeps its windows.
TEST_F(MainWindowDockingTest, ASetWithoutAWindowIsNotStored)
{
    QPointer<TfRE_formaBazyProsta> lista;
    const TStanOkna stan = soNormal;
    QAction* banki = StartWithBanki(lista, stan);
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    TMessageCatcher zebrane;
    const QStringList& komunikaty = zebrane.Texts;
    const QString odmowa = QStringLiteral(
        "Zestaw nie został zapisany, bo nie ma w nim żadnego okna.^Okna otwarte na zakładkach nie należą do "
        "zestawu - użyj przycisku \"Przypnij do zestawu okien\" na pasku tytułu okna.");
    strip->OnNewGroupName = [](QObject*, QString& aName) { aName = QStringLiteral("Biuro"); };

    // A list opened by no action.
    Okna::TakeLastExecAction();
    auto* bezAkcji = new TfRE_formaBazyProsta;
    bezAkcji->SetStanOkna(soNormal);
    bezAkcji->setObjectName(QStringLiteral("BezAkcji"));
    bezAkcji->ShowMdiWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bezAkcji->ActionFromMenu(), nullptr);
    TvhDockManager::vhCaptionPanel(bezAkcji)->PineButton()->click();
    ASSERT_EQ(TvhDockManager::GetMainInstance()->FormsList(), QList<QWidget*>{bezAkcji});
    strip->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    EXPECT_TRUE(strip->Groups().empty());
    EXPECT_EQ(komunikaty, QStringList{odmowa});

    // With a list of an action the set is stored; saved again while the panel holds only the other list, it keeps it.
    banki->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TvhDockManager::vhCaptionPanel(lista)->PineButton()->click();
    strip->MenuItem(QStringLiteral("MI_SaveNew"))->trigger();
    ASSERT_EQ(strip->Groups().size(), 1u);
    EXPECT_EQ(strip->Groups()[0]->ActionList, QStringList{QStringLiteral("ABanki")});
    EXPECT_EQ(komunikaty.size(), 1);
    const QString uklad = strip->Groups()[0]->HexStream;
    ASSERT_TRUE(lista->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(lista.isNull());
    bezAkcji = new TfRE_formaBazyProsta;
    bezAkcji->SetStanOkna(soNormal);
    bezAkcji->setObjectName(QStringLiteral("BezAkcji"));
    bezAkcji->ShowMdiWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TvhDockManager::vhCaptionPanel(bezAkcji)->PineButton()->click();
    strip->MenuItem(QStringLiteral("MI_Save"))->trigger();
    EXPECT_EQ(strip->Groups()[0]->ActionList, QStringList{QStringLiteral("ABanki")});
    EXPECT_EQ(strip->Groups()[0]->HexStream, uklad);
    EXPECT_EQ(komunikaty, (QStringList{odmowa, odmowa}));
}

// A set made with "Nowy zestaw" is written only once it holds a window: one left empty, whether saved (which says
// it was not), switched away from or still open at the exit, never reaches the user's sets file.
TEST_F(MainWindowDockingTest, ANewSetLeftEmptyIsNeverWritten)
{
    QPointer<TfRE_formaBazyProsta> lista;
    const TStanOkna stan = soNormal;
    QAction* banki = StartWithBanki(lista, stan);
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    TMessageCatcher zebrane;
    const QStringList& komunikaty = zebrane.Texts;
    QStringList nazwy{QStringLiteral("Biuro"), QStringLiteral("Zakupy"), QStringLiteral("Magazyn")};
    strip->OnNewGroupName = [&nazwy](QObject*, QString& aName) { aName = nazwy.takeFirst(); };

    strip->MenuItem(QStringLiteral("MI_New"))->trigger();
    strip->MenuItem(QStringLiteral("MI_Save"))->trigger();
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.first().startsWith(
        QStringLiteral("Zestaw nie został zapisany, bo nie ma w nim żadnego okna.")));
    // "Zakupy" takes the place of the empty "Biuro" and gets a window; "Magazyn" is still empty at the exit.
    strip->MenuItem(QStringLiteral("MI_New"))->trigger();
    banki->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TvhDockManager::vhCaptionPanel(lista)->PineButton()->click();
    strip->MenuItem(QStringLiteral("MI_New"))->trigger();
    ASSERT_EQ(strip->GroupLabel(), QStringLiteral("Magazyn"));
    ASSERT_TRUE(Main->close());

    TDockSave zapisane;
    QFile plik(zapisane.PlainFilePath());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(plik.readAll());
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zakupy"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Biuro"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Magazyn"))) << tekst.toStdString();
    MakeMain();
    Main->PoStarcie();
    auto* wczytany = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_EQ(wczytany->Groups().size(), 1u);
    EXPECT_EQ(wczytany->Groups()[0]->Name, QStringLiteral("Zakupy"));
    EXPECT_EQ(wczytany->Groups()[0]->ActionList, QStringList{QStringLiteral("ABanki")});
}

// A window set whose layout names the main window (a damaged or forged settings file) is a damaged layout when it
// is chosen: the reader's error comes back and the main window stays the window that holds the dock panel.
TEST_F(MainWindowDockingTest, ALayoutNamingTheMainWindowIsADamagedLayout)
{
    MakeMain();
    Main->PoStarcie();
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    auto* strip = qobject_cast<TvhDockTabSet*>(vhDockingUtils::GetMainDockTabSet());
    ASSERT_NE(strip, nullptr);
    QByteArray uklad;
    QDataStream strumien(&uklad, QIODevice::WriteOnly);
    strumien.setVersion(QDataStream::Qt_6_0);
    strumien << quint32(0x56484454) << qint32(1) << qint8(2) << qint32(0) << QString() << quint32(2) << qint8(0)
             << qint32(400) << QStringLiteral("Kontrahenci") << quint32(0) << qint8(0) << qint32(800)
             << QStringLiteral("fre_mnu") << quint32(0);
    TvhDockGroups zestawy;
    zestawy.push_back(std::make_unique<TvhDockGroup>());
    zestawy.back()->Name = QStringLiteral("Biuro");
    zestawy.back()->HexStream = vhDockGroups::EncodeLayout(uklad);
    zestawy.back()->ActionList = QStringList{QStringLiteral("AKontrahenci")};
    zestawy.back()->IdList = QList<int32_t>{0};
    strip->SetGroups(std::move(zestawy));

    try {
        strip->SetGroupIndex(0);
        ADD_FAILURE() << "the layout was taken";
    } catch (const Exception& blad) {
        EXPECT_TRUE(blad.Message().contains(QStringLiteral("fre_mnu"))) << blad.Message().toStdString();
    }
    EXPECT_EQ(Main->parentWidget(), nullptr);
    EXPECT_TRUE(Main->isWindow());
    EXPECT_EQ(vhDockingUtils::GetMainDockPanel()->window(), Main.get());
    EXPECT_TRUE(Main->updatesEnabled());
    const QList<QWidget*> okna = TvhDockManager::GetMainInstance()->FormsList();
    ASSERT_EQ(okna.size(), 1);
    EXPECT_EQ(okna[0]->objectName(), QStringLiteral("Kontrahenci"));
}

} // namespace

TEST_F(MainWindowDockingTest, TheWindows10LookGivesTheDockedTabStripTheIconBarFont)
{
    if (!zg_InterfaceProp)
        zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    MakeMain();
    Main->PoStarcie();
    Main->UtworzStyl();
    TvhStyle::Instance()->SetWin10Look(true);
    const TFinally przywroc([] { TvhStyle::Instance()->SetWin10Look(false); });
    QWidget* strip = vhDockingUtils::GetMainDockTabSet();
    ASSERT_NE(strip, nullptr);
    Main->UstawCzcionkePaska();
    EXPECT_EQ(Main->P_ikony->font().pointSizeF(), zg_InterfaceProp->GridFont.pointSizeF() - 2);
    EXPECT_EQ(strip->font(), Main->P_ikony->font());
    EXPECT_EQ(strip->palette().color(QPalette::WindowText), Main->P_ikony->palette().color(QPalette::WindowText));
}
