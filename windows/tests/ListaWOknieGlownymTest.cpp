/*
 * Tests how a list of company bank accounts lives in the main window's MDI area: how it opens,
 * closes and takes its size. The fixture registers a window series with the main window and ties
 * it to a menu action, so the tests open lists by triggering commands, as a user would. Closing is
 * judged by three things together: the list, its frame and the series' count and submenu.
 * Deletions in Qt are deferred, so a test flushes them before it looks at guarded pointers. Sizes
 * travel through the settings cache and a temporary folder that the fixture puts in place of the
 * program's own.
 */
#include "windows/lists/oBankiFirmy.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/tests/FirmaTest.h"
#include "foundation/settings/propSaver.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "tables/generated/Registry.h"
#include "windows/forms/ActionList.h"
#include "windows/forms/OknaHooks.h"
#include "windows/menus/MdiSeriesFormControl.h"
#include "windows/tests/BankiFirmySchema.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString Schema()
{
    // Two accounts at one bank. The long name and description matter: they are values the grid
    // must make room for when the column widths are checked.
    return wintest::BankiFirmySchema(QStringLiteral(R"(
INSERT INTO BANK VALUES (1, 'Bank Polski Spółdzielczy w Krakowie');
INSERT INTO DEFKBI VALUES (10, 1, 2, 1, 'Rachunek do rozliczeń faktur VAT sprzedaży krajowej',
  '11 1000 2000 3000 4000 5000 6000');
INSERT INTO DEFKBI VALUES (11, 1, 2, 1, 'Rachunek walutowy', '22 2000 0000');
)"));
}

// "Rachunki bankowe firmy" as the program's menu opens it: a series of lists in the MDI area.
class TSeriaBankow : public TMdiSeriesFormControl {
public:
    using TMdiSeriesFormControl::TMdiSeriesFormControl;

protected:
    TfRE_formaBazyProsta* UtworzOkno() override
    {
        auto* okno = new TfBankiFirmy;
        okno->Mcreate(false);
        return okno;
    }
};

// The main window on a 1,600 x 1,000 screen with the menu command of the company's bank accounts; the windows'
// settings in a folder of the test's.
class ListaWOknieGlownymTest : public vhdbtest::TFirmaTest {
protected:
    ListaWOknieGlownymTest() : TFirmaTest(Schema()), FEkran(1600, 1000)
    {
        tables::AssignTableDefinitionIds();
        // The globals are saved before they are overwritten, because the destructor puts these
        // values back for the tests that run after this one.
        FKatalog = zg_UstawieniaKatalog;
        FUzytkownik = zg_UstawieniaUserId;
        zg_UstawieniaKatalog = FUstawienia.path();
        zg_UstawieniaUserId = 7;
        FOkno.DisplayCloseQuery = false;
        FOkno.setGeometry(0, 0, 1600, 1000);
        FOkno.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FOkno));
        // The hook captures this fixture, so the destructor has to clear it before the main window
        // is destroyed.
        OknaHooks.ObszarMDI = [this] { return FOkno.MdiArea; };
        FAkcja = FOkno.AL_Main->Add(QStringLiteral("AN_BankiFirmy"), QStringLiteral("Rachunki bankowe firmy"));
        FPozycja = FOkno.M_main->addMenu(QStringLiteral("Narzędzia"))->addAction(FAkcja->text());
        // Ownership goes into the main window with the unique_ptr; FSeria merely borrows the
        // series and must not be deleted here.
        FSeria = FOkno.DodajSerie(std::make_unique<TSeriaBankow>(FPozycja, FAkcja, 0));
        QObject::connect(FAkcja, &QAction::triggered, FAkcja, [this] { FSeria->Run(); });
    }
    ~ListaWOknieGlownymTest() override
    {
        // The lists close first, while the hook and the temporary settings folder are still in
        // place. The globals go back after that, and the cache is emptied last so that this test's
        // settings don't reach the next one.
        FOkno.ZamknijWszystkieOkna();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OknaHooks.ObszarMDI = nullptr;
        zg_UstawieniaKatalog = FKatalog;
        zg_UstawieniaUserId = FUzytkownik;
        TpropSaver::ClearCache();
    }

    // The list opened from the menu (its "[Nowe okno]" once the series has a window), once its frame shows.
    QPointer<TfBankiFirmy> Otworz()
    {
        // An empty series opens its first window through the action itself. With a window open,
        // the last entry of the series' submenu opens a further one.
        if (FSeria->WndCount() == 0)
            FAkcja->trigger();
        else
            FSeria->MenuItemMenu()->actions().constLast()->trigger();
        // Qt returns the subwindows in creation order by default, so the last one is the list just
        // opened.
        const QList<QMdiSubWindow*> ramki = FOkno.MdiArea->subWindowList();
        auto* lista = ramki.isEmpty() ? nullptr : qobject_cast<TfBankiFirmy*>(ramki.last()->widget());
        // ASSERT macros can't be used in a function that returns a value. A failure here is
        // recorded and a null pointer returned, so callers check the result before using it.
        EXPECT_NE(lista, nullptr);
        if (lista != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(lista));
            lista->TimerWndStateTimer();
        }
        return lista;
    }

    // The frames the MDI area shows.
    QList<QMdiSubWindow*> Ramki() const
    {
        QList<QMdiSubWindow*> widoczne;
        // A closed frame may still be in the area's list until its deletion is delivered, so
        // visibility decides what counts.
        for (QMdiSubWindow* ramka : FOkno.MdiArea->subWindowList())
            if (ramka->isVisible())
                widoczne << ramka;
        return widoczne;
    }

    // Members are built in this order and destroyed in reverse: the screen is pinned before the
    // main window exists, and both it and the settings folder outlast that window.
    wintest::TPinnedScreen FEkran;
    QTemporaryDir FUstawienia;
    QString FKatalog;
    int32_t FUzytkownik = 0;
    wintest::TGlowneOkno FOkno;
    QAction* FAkcja = nullptr;
    QAction* FPozycja = nullptr;
    TMdiSeriesFormControl* FSeria = nullptr;
};

TEST_F(ListaWOknieGlownymTest, EveryWayOfClosingAListTakesItsFrameAndItsMenuEntry)
{
    // Five ways of closing, each run with a normal and a maximised frame, make ten rounds. An
    // ASSERT inside one of these lambdas leaves just the lambda; the checks after the call still
    // run.
    struct TSposob {
        const char* Nazwa;
        std::function<void(TfBankiFirmy&)> Zamknij;
    };
    const TSposob sposoby[] = {
        {"the toolbar's Zamknij",
         [](TfBankiFirmy& lista) {
             auto* przycisk = lista.P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
             ASSERT_NE(przycisk, nullptr);
             ASSERT_TRUE(przycisk->isVisible());
             QTest::mouseClick(przycisk, Qt::LeftButton);
         }},
        {"the grid's menu",
         [](TfBankiFirmy& lista) {
             QMenu* menu = lista.PM_main();
             // popup() returns at once, where exec() would block and leave the test unable to
             // click the entry.
             menu->popup(lista.DBGrid()->viewport()->mapToGlobal(QPoint(20, 20)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
             ASSERT_TRUE(lista.AZ_Zamknij->isVisible());
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(lista.AZ_Zamknij).center());
         }},
        {"the frame's Close",
         [](TfBankiFirmy& lista) {
             auto* ramka = qobject_cast<QMdiSubWindow*>(lista.parentWidget());
             ASSERT_NE(ramka, nullptr);
             ASSERT_NE(ramka->systemMenu(), nullptr);
             // The frame's own menu ends with its "Close", the title bar's close button's command.
             ramka->systemMenu()->actions().constLast()->trigger();
         }},
        {"Ctrl+F4", [](TfBankiFirmy& lista) { QTest::keyClick(lista.DBGrid(), Qt::Key_F4, Qt::ControlModifier); }},
        {"Zamknij wszystkie okna", [this](TfBankiFirmy&) { FOkno.ZamknijWszystkieOkna(); }},
    };
    for (const bool maksymalnie : {false, true})
        for (const TSposob& sposob : sposoby) {
            SCOPED_TRACE(std::string(sposob.Nazwa) + (maksymalnie ? ", maximised" : ""));
            // The first list is a bystander: it shows that closing the second takes nothing else
            // with it.
            QPointer<TfBankiFirmy> inna = Otworz();
            QPointer<TfBankiFirmy> lista = Otworz();
            ASSERT_FALSE(lista.isNull());
            ASSERT_EQ(FSeria->WndCount(), 2);
            QPointer<QMdiSubWindow> ramka = qobject_cast<QMdiSubWindow*>(lista->parentWidget());
            ASSERT_FALSE(ramka.isNull());
            if (maksymalnie) {
                ramka->showMaximized();
                ASSERT_EQ(ramka->geometry(), QRect(QPoint(0, 0), FOkno.MdiArea->viewport()->size()));
            }
            // The keyboard shortcut needs an active window and a focused grid, so both are set up
            // for every way of closing.
            FOkno.MdiArea->setActiveSubWindow(ramka);
            ASSERT_TRUE(QTest::qWaitForWindowActive(lista));
            lista->DBGrid()->setFocus();

            sposob.Zamknij(*lista);
            // No event loop is running here, so deferred deletions have to be delivered by hand;
            // without this the guarded pointer could still be set.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(lista.isNull()) << "the list went";
            EXPECT_TRUE(ramka.isNull() || !ramka->isVisible()) << "an empty frame stays with the list's caption";
            // The std::string makes this a comparison of text, not of pointers. The literal must
            // match the last entry of the table above.
            const bool wszystkie = sposob.Nazwa == std::string("Zamknij wszystkie okna");
            // Two lists were opened, so closing one leaves 1 and closing all leaves 0.
            EXPECT_EQ(Ramki().size(), wszystkie ? 0 : 1);
            EXPECT_EQ(FSeria->WndCount(), wszystkie ? 0 : 1) << "the series lists the open windows only";
            if (!wszystkie) {
                ASSERT_NE(FSeria->MenuItemMenu(), nullptr);
                // One window's item, the separator and "[Nowe okno]".
                EXPECT_EQ(FSeria->MenuItemMenu()->actions().size(), 3);
            } else {
                EXPECT_EQ(FPozycja->menu(), nullptr) << "the menu command is plain again";
            }
            // Closes the bystander too, so that the next round starts from an empty series and its
            // count of 2 holds.
            FOkno.ZamknijWszystkieOkna();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(inna.isNull());
            ASSERT_EQ(FSeria->WndCount(), 0);
        }
}

// Each column's title and values show whole in the grid, and the frame stays within the MDI area.
void OczekujKolumnWCalosci(TfBankiFirmy& lista, const QMdiArea& obszar)
{
    auto* ramka = qobject_cast<QMdiSubWindow*>(lista.parentWidget());
    ASSERT_NE(ramka, nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), obszar.viewport()->size()).contains(ramka->geometry()));
    TKrDBGrid* siatka = lista.DBGrid();
    QHeaderView* tytuly = siatka->horizontalHeader();
    for (int i = 0; i < siatka->model()->columnCount(); ++i) {
        if (tytuly->isSectionHidden(i))
            continue;
        SCOPED_TRACE(siatka->model()->headerData(i, Qt::Horizontal).toString().toStdString());
        // A column's right edge is its position plus its width: one at 300 that is 120 wide ends
        // at 420, and the viewport must be at least that wide.
        EXPECT_LE(tytuly->sectionViewportPosition(i) + tytuly->sectionSize(i), siatka->viewport()->width())
            << "the column runs off the window";
        int wartosci = 0;
        for (int w = 0; w < siatka->model()->rowCount(); ++w)
            wartosci = std::max(wartosci, siatka->sizeHintForIndex(siatka->model()->index(w, i)).width());
        // The grid line takes a pixel of the section, so a widest value of 180 needs 181 with the
        // grid shown. Without rows the widest value stays 0.
        EXPECT_GE(tytuly->sectionSize(i), wartosci + (siatka->showGrid() ? 1 : 0)) << "the values are cut";
    }
}

TEST_F(ListaWOknieGlownymTest, AListWithoutASavedSizeOpensLargeEnoughForItsColumnsAndASavedSizeWins)
{
    QPointer<TfBankiFirmy> lista = Otworz();
    ASSERT_FALSE(lista.isNull());
    OczekujKolumnWCalosci(*lista, *FOkno.MdiArea);
    auto* ramka = qobject_cast<QMdiSubWindow*>(lista->parentWidget());
    ASSERT_NE(ramka, nullptr);
    // Saving the picture fails if its folder doesn't exist; the path is relative to the working
    // directory.
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(FOkno.grab().save(QStringLiteral("pictures/lista-bez-zapisanego-rozmiaru.png")));

    // A size the user gave is kept for the next opening, even a smaller one.
    ramka->setGeometry(30, 40, 420, 260);
    QTest::mouseClick(lista->P_przyciski()->findChild<QToolButton*>(QStringLiteral("SB_Zamknij")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(lista.isNull());
    // The cache is written out and then dropped, so the reopened list has to take its size from
    // the file and not from memory.
    ASSERT_TRUE(TpropSaver::SaveAllToDisk());
    TpropSaver::ClearCache();
    lista = Otworz();
    ASSERT_FALSE(lista.isNull());
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(lista->parentWidget())->geometry(), QRect(30, 40, 420, 260));
}

TEST_F(ListaWOknieGlownymTest, AListOpensNoLargerThanTheMdiAreasRoom)
{
    // The main window shrinks before the list opens, so the room left in the MDI area limits the
    // opening size.
    FOkno.setGeometry(0, 0, 500, 400);
    QPointer<TfBankiFirmy> lista = Otworz();
    ASSERT_FALSE(lista.isNull());
    auto* ramka = qobject_cast<QMdiSubWindow*>(lista->parentWidget());
    ASSERT_NE(ramka, nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), FOkno.MdiArea->viewport()->size()).contains(ramka->geometry()));
}

} // namespace
