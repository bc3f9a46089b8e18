/*
 * Tests the browse of dated parameters: a parameter grid at the side, the chosen parameter's
 * values, and the definitions linked to the current value. Choosing a parameter starts a timer
 * that reads the values, and a change of value starts another that reads the definitions; tests
 * either wait for these or call their handlers directly. Modal tests go through one fixture
 * helper, which runs an action and closes the window by Esc. Others open the window in a main
 * window's MDI area or on its own, to check how frame size, splitter and column widths survive
 * saving and reopening. Ctrl+Z switches between the simple and the advanced grid, and much of the
 * second half compares the two.
 */
#include "controls/grids/KrDBGrid.h"
#include "controls/edits/DBDateEdit.h"
#include "controls/edits/QEdit.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/settings/propSaver.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/ui/OknaParamNaDate.h"
#include "system/documents/ui/fDefDok.h"
#include "system/documents/ui/fParamNaDateWart.h"
#include "system/documents/ui/fParamNaDateWartEd.h"
#include "system/tests/ParamNaDateTestSupport.h"
#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/vhCxGrid.h"
#include "testing/TimeBounds.h"
#include "windows/grids/vhCxGridWindowMenager.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/forms/OknaHooks.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QStyledItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Parameter 1 is 1027 (global), 2 is 60 (per definition), 4 is 2269 (global).
const QString Dane = QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMETRNADATE VALUES (4, 2269, 0);
INSERT INTO PARAMNADATEWART VALUES (10011, 1, 1, '2014-01-01');
INSERT INTO PARAMNADATEWART VALUES (10020, 2, 2, '2015-01-01');
INSERT INTO PARAMNADATEWART VALUES (10021, 2, 4, '2016-01-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (10050, 10020, 101);
INSERT INTO PARAMNADATEDEFDOK VALUES (10051, 10020, 102);
INSERT INTO PARAMNADATEDEFDOK VALUES (10052, 10021, 103);
)");

// Reads the key of each row and sorts the keys, so a comparison checks which values are listed,
// not in what order. The query's cursor ends past the last row.
QList<int32_t> Wartosci(TvhQuery& query)
{
    QList<int32_t> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.IdValue().toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The text the grid's column shows for a cell value.
QString Tekst(QTableView* grid, int column, const QString& value)
{
    // A column without its own delegate gives a marker text instead of a crash, so the failing
    // comparison shows the cause.
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(column));
    return delegate == nullptr ? QStringLiteral("<no delegate>") : delegate->displayText(value, QLocale());
}

// The text a cell shows, as its column's delegate prepares it for painting.
QString TekstKomorki(QTableView* grid, const QModelIndex& index)
{
    // initStyleOption is protected; the using declaration makes it reachable by name. The member
    // pointer still belongs to QStyledItemDelegate, so it can be called on the grid's real
    // delegate, which is not a TDostep. Unlike displayText, this path receives the cell's index,
    // so it can catch text that depends on the row.
    struct TDostep : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(index.column()));
    if (delegate == nullptr)
        return QStringLiteral("<no delegate>");
    QStyleOptionViewItem option;
    (delegate->*(&TDostep::initStyleOption))(&option, index);
    return option.text;
}

// Every value of a column, as its delegate shows it, is narrower than the column.
void ExpectValuesFit(QTableView& AGrid, int AColumn)
{
    // The metrics come from the grid's current font, so the check follows a font changed after the
    // columns were fitted.
    const QFontMetrics wartosci(AGrid.font());
    for (int r = 0; r < AGrid.model()->rowCount(); ++r) {
        const QModelIndex komorka = AGrid.model()->index(r, AColumn);
        // itemDelegateForIndex falls back to the view's default delegate, so columns without a
        // delegate of their own are measured too.
        const auto* delegat = qobject_cast<QStyledItemDelegate*>(AGrid.itemDelegateForIndex(komorka));
        // In a helper, ASSERT leaves just the helper: the calling test records the failure and
        // goes on.
        ASSERT_NE(delegat, nullptr);
        const QString tekst = delegat->displayText(komorka.data(), QLocale());
        // The column must be strictly wider than the text, as the cell also needs room for its
        // margins.
        EXPECT_GT(AGrid.columnWidth(AColumn), wartosci.horizontalAdvance(tekst)) << tekst.toStdString();
    }
}

class TfParamNaDateWartTest : public ::testing::Test {
protected:
    // The rows are in place before any window is built, since a window reads the parameters when
    // it opens.
    TfParamNaDateWartTest()
    {
        Firma.Execute(Dane);
        ZainstalujOknaParamNaDate();
    }
    ~TfParamNaDateWartTest() override
    {
        // The hooks would otherwise stay set for tests that run after this fixture is gone.
        ParamNaDateOkna::WybierzDefDok = nullptr;
        ParamNaDateOkna::PokazParametry = nullptr;
        ParamNaDateOkna::PodajWartosc = nullptr;
    }

    // Shows the browse through the dated parameters' own entry, runs the action on it and closes it by Esc.
    int32_t Pokaz(int32_t nrParam, int32_t rodzajPola, int32_t idDefDok,
                  const std::function<void(TfParamNaDateWart&)>& akcja, TvhTransaction* transakcja = nullptr)
    {
        // The handler keeps its own copy of the action and is registered before the browse is
        // opened, because opening it blocks until Esc closes it.
        wintest::WhenModal([akcja](QWidget* w) {
            auto& okno = dynamic_cast<TfParamNaDateWart&>(*w);
            akcja(okno);
            QTest::keyClick(okno.DBGrid(), Qt::Key_Escape);
        });
        // The entry takes the transaction before the definition's id, the reverse of this helper's
        // order. Its result tells how the window was closed: Esc gives drCancel.
        return PokazParamNaDateWart(nullptr, nrParam, rodzajPola, transakcja, idDefDok);
    }

    // Returns pairs of value id and definition id, ordered by both columns so that they compare
    // the same way on every run.
    QStringList Linki() const
    {
        return Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEWART, ID_DEFDOK FROM PARAMNADATEDEFDOK ORDER BY 1, 2"));
    }

    pndtest::TFirma Firma;
};

TEST_F(TfParamNaDateWartTest, AGivenParameterIsChosenAndItsValuesListed)
{
    const int32_t wynik = Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Parametr na datę "));
        EXPECT_EQ(okno.WindowId(), 63600);
        // With a parameter given by the caller the user may not change to another one, so the grid
        // is disabled although it still lists all three.
        EXPECT_FALSE(okno.DBG_ParametrNaDate->isEnabled());
        // Every parameter is listed; the given one is current.
        EXPECT_EQ(okno.Q_ParametrNaDate()->RecordCount(), 3);
        // The caller passes the parameter's number, 60; the window resolves it to the row's key,
        // 2.
        EXPECT_EQ(okno.ID_PARAMETRNADATE(), 2);
        EXPECT_EQ(Wartosci(*okno.QueryMain()), (QList<int32_t>{10020, 10021}));
        EXPECT_TRUE(okno.QueryMain()->MarkEnabled());
        EXPECT_EQ(okno.Q_ParametrNaDate()->FieldByName(QStringLiteral("NRPARAM"))->DisplayWidth(), 120);
        // The numbers are shown as the descriptions' texts.
        const int kolumna = okno.QueryMain()->FieldByName(QStringLiteral("WARTOSC"))->Index();
        EXPECT_EQ(Tekst(okno.DBGrid(), kolumna, QStringLiteral("2")),
                  QStringLiteral("Wpisuj zgodnie z terminem płatności"));
        // An empty cell must stay empty and not turn into the description of some value.
        EXPECT_EQ(Tekst(okno.DBGrid(), kolumna, QString()), QString());
        const int nr = okno.Q_ParametrNaDate()->FieldByName(QStringLiteral("NRPARAM"))->Index();
        EXPECT_EQ(Tekst(okno.DBG_ParametrNaDate, nr, QStringLiteral("60")),
                  QStringLiteral("Miesiąc zapisania do VAT"));
    });
    EXPECT_EQ(wynik, drCancel);
}

TEST_F(TfParamNaDateWartTest, TheDefinitionActionsServeOnlyAnUnlimitedPerDefinitionParameter)
{
    struct TPrzypadek {
        int32_t NrParam;
        int32_t RodzajPola;
        int32_t IdDefDok;
        bool Definicje;
        bool Popraw;
        QList<int32_t> Wartosci;
    };
    // Definition 103 is linked to value 10021 alone, so the third case lists one value, and a
    // browse limited to a definition offers no definition actions. Parameter 2269 has no values
    // and its edit action is off. The two global or fixed cases differ from 60 in that they have
    // no definitions to manage.
    const TPrzypadek cases[] = {
        {1027, 0, 0, false, true, {10011}},
        {60, 1, 0, true, true, {10020, 10021}},
        {60, 1, 103, false, true, {10021}},
        {2269, 0, 0, false, false, {}},
    };
    for (const TPrzypadek& c : cases) {
        // The trace joins both numbers: parameter 60 limited to definition 103 shows as 60103.
        SCOPED_TRACE(c.NrParam * 1000 + c.IdDefDok);
        Pokaz(c.NrParam, c.RodzajPola, c.IdDefDok, [&c](TfParamNaDateWart& okno) {
            EXPECT_EQ(okno.AD_AddDefDok->isEnabled(), c.Definicje);
            EXPECT_EQ(okno.AD_DeleteDefDok->isEnabled(), c.Definicje);
            EXPECT_EQ(okno.MP_DefDok->isEnabled(), c.Definicje);
            EXPECT_EQ(okno.AkcjaPopraw->isEnabled(), c.Popraw);
            EXPECT_EQ(Wartosci(*okno.QueryMain()), c.Wartosci);
        });
    }
}

// A right click on the values opens one pop-up: the list's own, with the definitions' actions.
TEST_F(TfParamNaDateWartTest, ARightClickOnTheValuesOpensOnePopup)
{
    QStringList otwarte;
    Pokaz(60, 1, 0, [&otwarte](TfParamNaDateWart& okno) {
        QWidget* wartosci = okno.DBGrid()->viewport();
        // The click is sent to the window, not to the widget, so that Qt delivers it like a real
        // one and raises the context menu event as well. The position is therefore mapped from the
        // viewport to the window.
        QTest::mouseClick(okno.windowHandle(), Qt::RightButton, {}, wartosci->mapTo(&okno, QPoint(20, 10)));
        // An open QMenu is a top-level widget, so going through those finds any pop-up, whichever
        // widget opened it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && menu->isVisible()) {
                otwarte << menu->objectName();
                // Each menu found is closed so that it does not take the Esc which ends the
                // helper.
                menu->close();
            }
        EXPECT_TRUE(okno.PM_main()->actions().contains(okno.AD_AddDefDok));
        EXPECT_TRUE(okno.PM_main()->actions().contains(okno.AD_DeleteDefDok));
    });
    EXPECT_EQ(otwarte, QStringList{QStringLiteral("PM_main")});
}

TEST_F(TfParamNaDateWartTest, F5DoesNotEditAValueOfAParameterWhoseEditIsDisabled)
{
    // Parameter 4 is seeded without values. This row gives F5 something it could edit, so the
    // check does not pass merely for lack of a row.
    Firma.Execute(QStringLiteral("INSERT INTO PARAMNADATEWART VALUES (10040, 4, 1, '2014-01-01');"));
    Pokaz(2269, 0, 0, [](TfParamNaDateWart& okno) {
        ASSERT_EQ(Wartosci(*okno.QueryMain()), (QList<int32_t>{10040}));
        QTest::keyClick(okno.DBGrid(), Qt::Key_F5);
        // A null edit module shows that the key started no edit at all.
        EXPECT_EQ(okno.DmEdycjaV2(), nullptr);
    });
}

TEST_F(TfParamNaDateWartTest, WithoutAParameterTheGridChoosesAndTheDetailsFollowTheValue)
{
    Pokaz(0, 0, 0, [](TfParamNaDateWart& okno) {
        EXPECT_TRUE(okno.DBG_ParametrNaDate->isEnabled());
        EXPECT_EQ(okno.ID_PARAMETRNADATE(), 1);
        EXPECT_EQ(okno.PC_Details->tabText(0), QStringLiteral("Definicje dokumentów"));
        okno.DBG_ParametrNaDate->setFocus();
        QTest::keyClick(okno.DBG_ParametrNaDate, Qt::Key_Down);
        // The chosen parameter's id changes at once with the key, but the values are read later by
        // a timer. That is why the list of values is polled and the id is not.
        EXPECT_EQ(okno.ID_PARAMETRNADATE(), 2);
        EXPECT_TRUE(okno.AD_AddDefDok->isEnabled());
        QTRY_COMPARE(Wartosci(*okno.QueryMain()), (QList<int32_t>{10020, 10021}));
        ASSERT_TRUE(okno.QueryMain()->Locate(QStringLiteral("ID_PARAMNADATEWART"), 10020));
        okno.RefreshGrid();
        // The handler is called directly, so the test does not depend on how long the details
        // timer waits.
        okno.TdetailsTimer();
        QStringList skroty;
        TvhQuery& defDok = *okno.Q_ParamNaDateDefDok();
        for (defDok.First(); !defDok.Eof(); defDok.Next())
            skroty << defDok.FieldByName(QStringLiteral("SKROTDEFDOK"))->AsString();
        EXPECT_EQ(skroty, (QStringList{"FV", "PAR"}));
    });
}

// The parameters' and the definitions' lists show their titles and values whole.
TEST_F(TfParamNaDateWartTest, TheSideListsColumnsFitTheirTitlesAndValues)
{
    Pokaz(0, 0, 0, [](TfParamNaDateWart& okno) {
        okno.DBG_ParametrNaDate->setFocus();
        QTest::keyClick(okno.DBG_ParametrNaDate, Qt::Key_Down);
        // Runs the delayed reading of the values now, so that value 10020 is there to be located.
        okno.T_ParametrNaDateTimer();
        ASSERT_TRUE(okno.QueryMain()->Locate(QStringLiteral("ID_PARAMNADATEWART"), 10020));
        okno.TdetailsTimer();
        ASSERT_EQ(okno.Q_ParamNaDateDefDok()->RecordCount(), 2);
        for (QTableView* lista : {okno.DBG_ParametrNaDate, okno.DBG_DefDok}) {
            SCOPED_TRACE(lista->objectName().toStdString());
            // Titles are drawn in the header's own font, which may differ from the cells', so they
            // are measured apart from the values.
            const QFontMetrics tytuly(lista->horizontalHeader()->font());
            for (int i = 0; i < lista->model()->columnCount(); ++i) {
                const QString tytul = lista->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_GT(lista->columnWidth(i), tytuly.horizontalAdvance(tytul)) << tytul.toStdString();
                ExpectValuesFit(*lista, i);
            }
        }
    });
}

// Opened in the main window with no saved size, the frame grows to show the parameters, the values and, once
// they are read, the documents' definitions with their columns whole.
TEST_F(TfParamNaDateWartTest, InTheMainWindowTheFrameShowsEveryGridsColumnsWhole)
{
    const wintest::TPinnedScreen ekran(1600, 1000);
    QTemporaryDir ustawienia;
    // Window settings are redirected to an empty temporary folder, which gives the case of no
    // saved size and keeps the real settings untouched. The old path is kept for the clean-up.
    const QString katalog = std::exchange(zg_UstawieniaKatalog, ustawienia.path());
    wintest::TGlowneOkno glowne;
    glowne.DisplayCloseQuery = false;
    glowne.setGeometry(0, 0, 1600, 1000);
    glowne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
    // The browse finds the MDI area through this hook, so it must be set before ShowMdiWindow. It
    // refers to the local main window and must be cleared before that window goes.
    OknaHooks.ObszarMDI = [&glowne] { return glowne.MdiArea; };
    // Declared after the main window and the folder, so it runs before either is destroyed. The
    // child windows are closed and their deferred deletion is carried out while the hook and the
    // temporary settings still stand; only then are those restored and the cached settings
    // dropped.
    const TFinally sprzatanie([&glowne, &katalog] {
        glowne.ZamknijWszystkieOkna();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OknaHooks.ObszarMDI = nullptr;
        zg_UstawieniaKatalog = katalog;
        TpropSaver::ClearCache();
    });
    auto* okno = new TfParamNaDateWart;
    okno->Mcreate(false);
    okno->ShowMdiWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    okno->DBG_ParametrNaDate->setFocus();
    QTest::keyClick(okno->DBG_ParametrNaDate, Qt::Key_Down);
    // Calling both timer handlers in this order reads first the values and then the definitions,
    // after which the frame has reached the size to be checked.
    okno->T_ParametrNaDateTimer();
    ASSERT_TRUE(okno->QueryMain()->Locate(QStringLiteral("ID_PARAMNADATEWART"), 10020));
    okno->TdetailsTimer();
    ASSERT_EQ(okno->Q_ParamNaDateDefDok()->RecordCount(), 2);
    for (const QTableView* lista : {okno->DBG_ParametrNaDate, static_cast<QTableView*>(okno->DBGrid()), okno->DBG_DefDok}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        // The header's length is the sum of its column widths, so a length within the viewport
        // means that no column is cut off and no sideways scrolling is needed.
        EXPECT_LE(lista->horizontalHeader()->length(), lista->viewport()->width());
    }
    ASSERT_EQ(glowne.MdiArea->subWindowList().size(), 1);
    // A subwindow's geometry is relative to the area's viewport, so the two rectangles compare
    // directly.
    EXPECT_TRUE(glowne.MdiArea->viewport()->rect().contains(glowne.MdiArea->subWindowList().first()->geometry()));
}

// Opened in a main window too narrow for every grid, the parameters still show their columns whole beside their
// vertical scroll bar, when they have one, and their frame: the values and the definitions take the rest.
TEST_F(TfParamNaDateWartTest, ShortOfRoomTheParametersKeepTheirColumnsWhole)
{
    // Without extra rows the grid holds three parameters and needs no vertical scroll bar. With 40
    // more it holds 43, the bar appears and takes width from the columns, so the panel has to be
    // that much wider.
    const struct {
        int Szerokosc;
        int Parametrow;
    } przypadki[] = {{1600, 0}, {1150, 0}, {1600, 40}, {1250, 40}};
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(::testing::Message() << przypadek.Szerokosc << " wide, " << przypadek.Parametrow << " more");
        QStringList wiersze;
        // The added rows take keys from 100 to 139 and numbers from 3000 to 3039, clear of the
        // seeded ones, so the clean-up can find them by key.
        for (int i = 0; i < przypadek.Parametrow; ++i)
            wiersze << QStringLiteral("INSERT INTO PARAMETRNADATE VALUES (%1, %2, 0);").arg(100 + i).arg(3000 + i);
        if (!wiersze.isEmpty())
            Firma.Execute(wiersze.join(u'\n'));
        const wintest::TPinnedScreen ekran(przypadek.Szerokosc, 800);
        QTemporaryDir ustawienia;
        const QString katalog = std::exchange(zg_UstawieniaKatalog, ustawienia.path());
        wintest::TGlowneOkno glowne;
        glowne.DisplayCloseQuery = false;
        glowne.setGeometry(0, 0, przypadek.Szerokosc, 800);
        glowne.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
        OknaHooks.ObszarMDI = [&glowne] { return glowne.MdiArea; };
        // The cases share one fixture and database, so the added parameters are deleted as well;
        // otherwise the next case would start with more than three rows. The windows are closed
        // first, while their rows still exist.
        const TFinally sprzatanie([this, &glowne, &katalog] {
            glowne.ZamknijWszystkieOkna();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            OknaHooks.ObszarMDI = nullptr;
            zg_UstawieniaKatalog = katalog;
            TpropSaver::ClearCache();
            Firma.Execute(QStringLiteral("DELETE FROM PARAMETRNADATE WHERE ID_PARAMETRNADATE >= 100;"));
        });
        auto* okno = new TfParamNaDateWart;
        okno->Mcreate(false);
        okno->ShowMdiWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
        // The values and the definitions read, which fits the frame once more.
        okno->T_ParametrNaDateTimer();
        okno->TdetailsTimer();
        QCoreApplication::processEvents();
        QTableView* parametry = okno->DBG_ParametrNaDate;
        ASSERT_EQ(parametry->model()->rowCount(), 3 + przypadek.Parametrow);
        // Checks that the case really sets up what it is for: the scroll bar shows exactly when
        // rows were added.
        EXPECT_EQ(parametry->verticalScrollBar()->isVisible(), przypadek.Parametrow > 0);
        // The viewport's width already leaves out the vertical scroll bar and the frame, so this
        // holds only if the panel allowed for both.
        EXPECT_LE(parametry->horizontalHeader()->length(), parametry->viewport()->width());
        EXPECT_FALSE(parametry->horizontalScrollBar()->isVisible());
        // The right side keeps its smallest width, and the frame stays in the main window.
        const QWidget* prawa = okno->SP_Parametry->widget(1);
        // Giving the parameters their width must not press the right side below the least its
        // contents ask for.
        EXPECT_GE(prawa->width(), prawa->minimumSizeHint().width());
        ASSERT_EQ(glowne.MdiArea->subWindowList().size(), 1);
        EXPECT_TRUE(glowne.MdiArea->viewport()->rect().contains(glowne.MdiArea->subWindowList().first()->geometry()));
    }
}

// Opened, closed and opened again with the size it was closed at, the parameters keep their columns whole beside
// the values and the definitions; a frame closed too narrow for them grows back to their need, keeping its height.
// The small screen lists the parameters of shorter descriptions, which fit beside the values there.
TEST_F(TfParamNaDateWartTest, EveryOpeningKeepsTheParametersColumnsWhole)
{
    // Zwezona is the width the frame is narrowed to before it is closed, with 0 meaning that it is
    // left alone. The small screen stands last because the parameter deleted for it is not put
    // back.
    const struct {
        int Szerokosc;
        int Wysokosc;
        int Zwezona;
    } przypadki[] = {{1600, 1000, 0}, {1600, 1000, 420}, {1024, 768, 0}};
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(::testing::Message() << przypadek.Szerokosc << "x" << przypadek.Wysokosc << ", closed "
                                          << przypadek.Zwezona << " wide");
        if (przypadek.Szerokosc < 1600)
            Firma.Execute(QStringLiteral("DELETE FROM PARAMETRNADATE WHERE NRPARAM = 2269;"));
        const wintest::TPinnedScreen ekran(przypadek.Szerokosc, przypadek.Wysokosc);
        QTemporaryDir ustawienia;
        const QString katalog = std::exchange(zg_UstawieniaKatalog, ustawienia.path());
        // A fixed user id is set along with the folder, so both openings use the same settings.
        // Both are restored in the clean-up.
        const int32_t uzytkownik = std::exchange(zg_UstawieniaUserId, 7);
        wintest::TGlowneOkno glowne;
        glowne.DisplayCloseQuery = false;
        glowne.setGeometry(0, 0, przypadek.Szerokosc, przypadek.Wysokosc);
        glowne.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
        OknaHooks.ObszarMDI = [&glowne] { return glowne.MdiArea; };
        const TFinally sprzatanie([&glowne, &katalog, uzytkownik] {
            glowne.ZamknijWszystkieOkna();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            OknaHooks.ObszarMDI = nullptr;
            zg_UstawieniaKatalog = katalog;
            zg_UstawieniaUserId = uzytkownik;
            TpropSaver::ClearCache();
        });
        // Returns the frame of the one open subwindow, or null when the window was not exposed or
        // the area is empty. ASSERT can't be used in a lambda that returns a value, so the caller
        // checks the pointer.
        const auto otworz = [&glowne]() -> QMdiSubWindow* {
            auto* okno = new TfParamNaDateWart;
            okno->Mcreate(false);
            okno->ShowMdiWindow();
            if (!QTest::qWaitForWindowExposed(okno))
                return nullptr;
            // The values and the definitions read, as their timers do.
            okno->T_ParametrNaDateTimer();
            okno->TdetailsTimer();
            QCoreApplication::processEvents();
            return glowne.MdiArea->subWindowList().value(0);
        };
        // The same checks serve both openings. The parameters must be whole in all the cases,
        // while the other two grids are checked only on the wide screen with a frame that was not
        // narrowed.
        const auto cale = [&przypadek](QMdiSubWindow* ramka, const char* kiedy) {
            SCOPED_TRACE(kiedy);
            auto& okno = dynamic_cast<TfParamNaDateWart&>(*ramka->widget());
            QTableView* parametry = okno.DBG_ParametrNaDate;
            EXPECT_LE(parametry->horizontalHeader()->length(), parametry->viewport()->width());
            EXPECT_FALSE(parametry->horizontalScrollBar()->isVisible());
            const QWidget* prawa = okno.SP_Parametry->widget(1);
            EXPECT_GE(prawa->width(), prawa->minimumSizeHint().width());
            // With room for all, the values and the definitions are whole as well.
            if (przypadek.Szerokosc >= 1600 && przypadek.Zwezona == 0) {
                for (const QTableView* lista : {static_cast<QTableView*>(okno.DBGrid()), okno.DBG_DefDok}) {
                    EXPECT_LE(lista->horizontalHeader()->length(), lista->viewport()->width())
                        << lista->objectName().toStdString();
                }
            }
            EXPECT_TRUE(ramka->mdiArea()->viewport()->rect().contains(ramka->geometry()));
        };

        QMdiSubWindow* ramka = otworz();
        ASSERT_NE(ramka, nullptr);
        cale(ramka, "opened first");
        if (przypadek.Zwezona > 0)
            ramka->resize(przypadek.Zwezona, ramka->height());
        // Taken after the narrowing and before the closing, so it is the size the second opening
        // starts from.
        const QSize zamknieta = ramka->size();
        ramka->close();
        // A closed window is deleted through the event queue. Carrying that out now leaves the
        // area empty, so the next opening returns its own frame and not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(glowne.MdiArea->subWindowList().isEmpty());

        ramka = otworz();
        ASSERT_NE(ramka, nullptr);
        cale(ramka, "opened again");
        glowne.grab().save(
            QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-ponownie-%1-%2.png").arg(przypadek.Szerokosc).arg(przypadek.Zwezona));
        // The saved size is kept where it leaves the parameters their room (read back, a width stays 4 pixels
        // inside the screen).
        EXPECT_EQ(ramka->height(), zamknieta.height());
        if (przypadek.Zwezona == 0) {
            EXPECT_NEAR(ramka->width(), zamknieta.width(), 4);
        } else {
            // A frame closed at 420 is too narrow for the parameters' columns, so it must open
            // wider than it was closed.
            EXPECT_GT(ramka->width(), zamknieta.width());
        }
    }
}

TEST_F(TfParamNaDateWartTest, F3AddsAValueThatALimitedBrowseLinksToItsDefinition)
{
    wintest::TMessages messages;
    // Definition 104 has no linked value in the seeded rows, so the browse starts empty and the
    // added value is the one record it can show.
    Pokaz(60, 1, 104, [](TfParamNaDateWart& okno) {
        wintest::WhenModal(
            [](QWidget* w) {
                auto& ed = dynamic_cast<TfParamNaDateWartEd&>(*w);
                EXPECT_TRUE(ed.CB_Wartosc->isVisible());
                // As in the other editor, position 3 stands for the stored number 4 with this
                // parameter.
                ed.CB_Wartosc->setCurrentIndex(3);
                ed.DBDateEdit1->SetDate(TDateTime::EncodeDate(2019, 1, 1));
                QTest::mouseClick(ed.BBzapisz, Qt::LeftButton);
            },
            &okno);
        okno.DBGrid()->setFocus();
        QTest::keyClick(okno.DBGrid(), Qt::Key_F3);
        // The new value appears in the limited list only if its link to 104 was written along with
        // it.
        EXPECT_EQ(okno.QueryMain()->RecordCount(), 1);
        EXPECT_EQ(okno.QueryMain()->FieldByName(QStringLiteral("WARTOSC"))->AsInteger(), 4);
    });
    EXPECT_EQ(pndtest::Wartosci(Firma),
              (QStringList{"60/1|2|2015-01-01", "60/1|4|2016-01-01", "60/1|4|2019-01-01", "1027/0|1|2014-01-01"}));
    // The new value received key 10101, and the last pair ties it to definition 104; the three
    // seeded links are unchanged.
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102", "10021|103", "10101|104"}));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

TEST_F(TfParamNaDateWartTest, F8FromABrowseLimitedToOneDefinitionRemovesOnlyItsLink)
{
    wintest::TMessages messages({TKomButtonType::kTak});
    // Value 10020 is shared by definitions 101 and 102. Seen from 101, deletion may take away that
    // one link, so the browse becomes empty while 102 keeps the value.
    Pokaz(60, 1, 101, [](TfParamNaDateWart& okno) {
        okno.DBGrid()->setFocus();
        QTest::keyClick(okno.DBGrid(), Qt::Key_F8);
        EXPECT_TRUE(okno.QueryMain()->IsEmpty());
    });
    EXPECT_EQ(Linki(), (QStringList{"10020|102", "10021|103"}));
    // The value's own row must still be there after its link has gone from the browse.
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART WHERE ID_PARAMNADATEWART = 10020")),
              QStringList{"1"});
}

TEST_F(TfParamNaDateWartTest, TheLinkActionRunsThePickerAndRefreshesTheDetails)
{
    wintest::TMessages messages;
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        // Moves to the second value, which is linked to 103 alone, so that a new link to 102 can
        // be told from the seeded ones.
        ASSERT_TRUE(okno.QueryMain()->Locate(QStringLiteral("ID_PARAMNADATEWART"), 10021));
        okno.RefreshGrid();
        wintest::WhenModal(
            [](QWidget* w) {
                auto& picker = dynamic_cast<TfDefDok&>(*w);
                EXPECT_TRUE(picker.QueryMain()->Locate(QStringLiteral("ID_DEFDOK"), 102));
                picker.RefreshGrid();
                QTest::keyClick(picker.DBGrid(), Qt::Key_Return);
            },
            &okno);
        okno.AD_AddDefDok->trigger();
        // A running details timer shows that the linked definitions are about to be read again
        // after the picker closed.
        EXPECT_TRUE(okno.Tdetails->isActive());
    });
    // 102 now hangs on both values: linking it to 10021 did not take it from 10020.
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102", "10021|102", "10021|103"}));
}

TEST_F(TfParamNaDateWartTest, TheDatedParametersEntryOpensTheBrowseOfEveryParameter)
{
    wintest::WhenModal([](QWidget* w) {
        auto& okno = dynamic_cast<TfParamNaDateWart&>(*w);
        EXPECT_TRUE(okno.DBG_ParametrNaDate->isEnabled());
        // Return accepts the browse where the other tests leave it by Esc, so Run gives drOk.
        QTest::keyClick(okno.DBGrid(), Qt::Key_Return);
    });
    TDefDokIParametryNaDate params;
    EXPECT_EQ(params.Run(), drOk);
}

TEST_F(TfParamNaDateWartTest, AnOuterTransactionCarriesTheQueriesAndTheEditModule)
{
    TvhTransaction outer;
    outer.SetDefaultDatabase(&Firma.Db);
    // The transaction is begun by the caller, so the window has to work inside it and leave its
    // end to the caller.
    outer.vhBeginTrans(QString());
    wintest::TMessages messages({TKomButtonType::kTak});
    Pokaz(1027, 0, 0, [&outer](TfParamNaDateWart& okno) {
        EXPECT_EQ(okno.QueryMain()->Transaction(), &outer);
        okno.DBGrid()->setFocus();
        QTest::keyClick(okno.DBGrid(), Qt::Key_F8);
        ASSERT_NE(okno.DmEdycjaV2(), nullptr);
        // The edit module must use the same transaction as the list. With one of its own, the
        // deletion would not be undone by the caller's rollback.
        EXPECT_EQ(okno.DmEdycjaV2()->TransactionEdit(), &outer);
    }, &outer);
    // Still being active after the window closed proves that neither the window nor its edit
    // module ended it.
    EXPECT_TRUE(outer.InTransaction());
    outer.vhRollback(QString());
    // The rollback brings back the value deleted by F8, so all three seeded rows are counted.
    EXPECT_EQ(Firma.Rows(QStringLiteral("SELECT COUNT(*) FROM PARAMNADATEWART")), QStringList{"3"});
}

// Ctrl+Z puts the advanced grid in the simple grid's place among the values, and back with nothing left over.
TEST_F(TfParamNaDateWartTest, CtrlZSwapsTheGridsInTheValuesPanel)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        TKrDBGrid* prosta = okno.DBGrid();
        QWidget* wartosci = prosta->parentWidget();
        ASSERT_NE(wartosci->layout(), nullptr);
        // The simple grid's position in the layout is remembered, because the advanced grid must
        // take that very place and later give it back.
        const int miejsce = wartosci->layout()->indexOf(prosta);
        ASSERT_GE(miejsce, 0);
        // A copy of the rectangle, taken before the switch, since the grid's own geometry can
        // change while it is out of the layout.
        const QRect kratka = prosta->geometry();
        // The grids' panel lies right under the buttons: the browse panel holds the whole of the window's parts.
        const auto bezPrzerwy = [&okno](const char* kiedy) {
            SCOPED_TRACE(kiedy);
            const int podPrzyciskami = okno.P_przyciski()->geometry().bottom() + 1;
            EXPECT_EQ(okno.P_Browse()->geometry().top(), podPrzyciskami);
            // Up to 4 pixels are allowed between the buttons and the parameter grid for frames and
            // margins.
            EXPECT_LE(okno.DBG_ParametrNaDate->mapTo(&okno, QPoint(0, 0)).y(), podPrzyciskami + 4);
            for (auto* przycisk : okno.MP_DefDok->findChildren<QToolButton*>())
                EXPECT_GE(przycisk->height(), przycisk->sizeHint().height());
        };
        bezPrzerwy("before");

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        TvhCxGrid* zaawansowana = okno.CxGridWinMgr()->DBcxGridMain();
        ASSERT_NE(zaawansowana, nullptr);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        EXPECT_EQ(zaawansowana->parentWidget(), wartosci);
        EXPECT_EQ(wartosci->layout()->indexOf(zaawansowana), miejsce);
        // An index of -1 means the simple grid has left the layout, so the two grids do not share
        // the room.
        EXPECT_EQ(wartosci->layout()->indexOf(prosta), -1);
        // It stands where the simple grid stood, taller by the room its tabs, grouping box and titles take.
        QTRY_VERIFY_WITH_TIMEOUT(zaawansowana->height() >= zaawansowana->minimumSizeHint().height(), vhtest::EventWaitMs);
        EXPECT_EQ(zaawansowana->geometry().topLeft(), kratka.topLeft());
        EXPECT_EQ(zaawansowana->width(), kratka.width());
        EXPECT_GE(zaawansowana->height(), kratka.height());
        bezPrzerwy("advanced");

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_FALSE(okno.CxGridWinMgr()->IsDBcxGridMain());
        EXPECT_EQ(wartosci->layout()->indexOf(prosta), miejsce);
        EXPECT_EQ(wartosci->layout()->indexOf(zaawansowana), -1);
        // Two items in the panel's layout after the return show that the switch left no extra item
        // behind.
        EXPECT_EQ(wartosci->layout()->count(), 2);
        // The layout is worked out when events are handled, so geometry is compared only after
        // that.
        QApplication::processEvents();
        EXPECT_EQ(prosta->geometry().topLeft(), kratka.topLeft());
        EXPECT_EQ(prosta->width(), kratka.width());
        EXPECT_GE(prosta->height(), kratka.height());
        bezPrzerwy("simple again");
    });
}

// The values' column fits its texts before and after a Ctrl+Z round trip, and so it does after a restart that
// reads the layout saved then.
// Docked in a small dock area the window gets less room than its parts need: its panels keep their grids' rows
// and their buttons whole, and the browse panel scrolls to the rest.
TEST_F(TfParamNaDateWartTest, ASmallWindowKeepsItsPanelsWholeAndScrollsToThem)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        // A docked window takes its zone's size, whatever its layout asks for.
        okno.setMinimumSize(1, 1);
        // 760 by 240 is less than the window's parts need. The minimum size was lifted just
        // before, as it would otherwise stop the window from shrinking this far.
        okno.resize(760, 240);
        QApplication::processEvents();
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-maly.png"));
        // The checks shared by both grids: the definition buttons reach their size hint, and the
        // two side grids keep room for at least two rows of default height. The values' grid is
        // checked separately, as it changes.
        const auto cale = [&okno](const char* kiedy) {
            SCOPED_TRACE(kiedy);
            for (auto* przycisk : okno.MP_DefDok->findChildren<QToolButton*>()) {
                EXPECT_GE(przycisk->height(), przycisk->sizeHint().height()) << przycisk->text().toStdString();
                EXPECT_GE(przycisk->width(), przycisk->sizeHint().width()) << przycisk->text().toStdString();
            }
            for (QTableView* siatka : {okno.DBG_DefDok, okno.DBG_ParametrNaDate})
                EXPECT_GE(siatka->viewport()->height(), 2 * siatka->verticalHeader()->defaultSectionSize())
                    << siatka->objectName().toStdString();
        };
        cale("simple");
        EXPECT_GE(okno.DBGrid()->viewport()->height(), 2 * okno.DBGrid()->verticalHeader()->defaultSectionSize());
        auto* przewijany = okno.P_Browse()->findChild<QScrollArea*>(QStringLiteral("SA_Browse"));
        ASSERT_NE(przewijany, nullptr);
        EXPECT_TRUE(przewijany->verticalScrollBar()->isVisible());
        // The scroll area itself must end inside the browse panel; otherwise its lower part,
        // scroll bar included, would be cut off where no scrolling reaches it.
        EXPECT_LE(przewijany->geometry().bottom(), okno.P_Browse()->rect().bottom());

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        TvhCxGrid* zaawansowana = okno.CxGridWinMgr()->DBcxGridMain();
        // The advanced grid gets its height as events are handled, so the test waits for it with a
        // time limit instead of measuring at once.
        QTRY_VERIFY_WITH_TIMEOUT(zaawansowana->height() >= zaawansowana->minimumSizeHint().height(), vhtest::EventWaitMs);
        TvhCxGridTableView& wiersze = *zaawansowana->DBTableView;
        ASSERT_GT(wiersze.model()->rowCount(), 0);
        EXPECT_GE(wiersze.viewport()->height(), wiersze.sizeHintForRow(0));
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-maly-zaawansowana.png"));
        cale("advanced");
        // The simple grid is put back because the helper sends its closing Esc to that one.
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
    });
}

TEST_F(TfParamNaDateWartTest, TheValuesColumnKeepsItsFittedWidthThroughTheGridSwitch)
{
    const auto miesciSie = [](TfParamNaDateWart& okno, const char* kiedy) {
        SCOPED_TRACE(kiedy);
        TKrDBGrid* siatka = okno.DBGrid();
        // FindColumnIndex is asked each time, since the column's place may differ once a stored
        // layout has been read.
        const int kolumna = siatka->FindColumnIndex(QStringLiteral("WARTOSC"));
        ASSERT_GE(kolumna, 0);
        ASSERT_GT(siatka->model()->rowCount(), 0);
        ExpectValuesFit(*siatka, kolumna);
    };
    const QTemporaryDir ustawienia;
    ASSERT_TRUE(ustawienia.isValid());
    // The folder and the user are set before MyCreate, so that the window already has them when it
    // is built. The second window gets the same two and so finds what the first one saved.
    const auto otworz = [&ustawienia](TfParamNaDateWart& okno) {
        okno.SetStoreDirectory(ustawienia.path());
        okno.SetUserId(1);
        okno.MyCreate(false, 60, 1, 0, nullptr);
        okno.show();
        okno.activateWindow();
        return QTest::qWaitForWindowActive(&okno);
    };
    {
        // The inner block destroys the first window before the second is built, as a restart of
        // the program would.
        TfParamNaDateWart okno;
        ASSERT_TRUE(otworz(okno));
        miesciSie(okno, "opened");
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        QApplication::processEvents();
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_FALSE(okno.CxGridWinMgr()->IsDBcxGridMain());
        miesciSie(okno, "switched back");
        okno.SaveWindowSettings();
    }
    // An empty folder would mean that nothing was saved, and the second opening would then test a
    // fresh layout.
    ASSERT_FALSE(QDir(ustawienia.path()).isEmpty());
    TfParamNaDateWart okno;
    ASSERT_TRUE(otworz(okno));
    // The column must be marked as stored, so the width check after it covers a column taken from
    // the saved layout.
    EXPECT_TRUE(okno.DBGrid()->Columns(okno.DBGrid()->FindColumnIndex(QStringLiteral("WARTOSC"))).IsStored);
    miesciSie(okno, "opened again");
}

// Opened for every parameter, sorted by a click on the values' title and closed, the window opens again with the
// values' column as wide as its texts.
TEST_F(TfParamNaDateWartTest, TheValuesColumnFitsItsTextsWhenTheWindowOpensAgainAfterASort)
{
    const QTemporaryDir ustawienia;
    ASSERT_TRUE(ustawienia.isValid());
    const auto otworz = [&ustawienia](TfParamNaDateWart& okno) {
        okno.SetStoreDirectory(ustawienia.path());
        okno.SetUserId(1);
        // No parameter is given, so the grid of parameters decides which values are shown, and
        // they come through the timer that the test runs by hand.
        okno.MyCreate(false, 0, 0, 0, nullptr);
        okno.resize(900, 400);
        okno.show();
        okno.activateWindow();
        return QTest::qWaitForWindowActive(&okno);
    };
    const auto kolumna = [](TfParamNaDateWart& okno) {
        return okno.DBGrid()->FindColumnIndex(QStringLiteral("WARTOSC"));
    };
    {
        TfParamNaDateWart okno;
        ASSERT_TRUE(otworz(okno));
        okno.T_ParametrNaDateTimer();
        ASSERT_GT(okno.DBGrid()->model()->rowCount(), 0);
        SCOPED_TRACE("opened");
        ExpectValuesFit(*okno.DBGrid(), kolumna(okno));
        QHeaderView* tytuly = okno.DBGrid()->horizontalHeader();
        // sectionViewportPosition takes scrolling into account. The click lands 10 pixels inside
        // the title, clear of the edge where a drag would resize the column.
        QTest::mouseClick(tytuly->viewport(), Qt::LeftButton, {},
                          QPoint(tytuly->sectionViewportPosition(kolumna(okno)) + 10, tytuly->height() / 2));
        QApplication::processEvents();
        // Runs the reading of the values again after the sort, so the width is checked on freshly
        // read rows.
        okno.T_ParametrNaDateTimer();
        ExpectValuesFit(*okno.DBGrid(), kolumna(okno));
        // Saved while the sort is in force, so the second opening starts from a layout with a
        // sorted column.
        okno.SaveWindowSettings();
    }
    TfParamNaDateWart okno;
    ASSERT_TRUE(otworz(okno));
    okno.T_ParametrNaDateTimer();
    ASSERT_GT(okno.DBGrid()->model()->rowCount(), 0);
    SCOPED_TRACE("opened again");
    okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/parametr-na-date-ponownie.png"));
    ExpectValuesFit(*okno.DBGrid(), kolumna(okno));
}

// The parameters' descriptions stay whole when the list's font grows after it was fitted.
TEST_F(TfParamNaDateWartTest, TheParameterColumnShowsItsDescriptionsWholeInTheListsFont)
{
    Pokaz(0, 0, 0, [](TfParamNaDateWart& okno) {
        QTableView* lista = okno.DBG_ParametrNaDate;
        const int nr = okno.Q_ParametrNaDate()->FieldByName(QStringLiteral("NRPARAM"))->Index();
        // The font is copied, enlarged by 4 points and set on the list, so the column has to be
        // fitted anew after the window was already laid out.
        QFont wieksza = lista->font();
        wieksza.setPointSize(wieksza.pointSize() + 4);
        lista->setFont(wieksza);
        const QFontMetrics litery(lista->font());
        for (int r = 0; r < lista->model()->rowCount(); ++r) {
            const QString tekst = TekstKomorki(lista, lista->model()->index(r, nr));
            EXPECT_GT(lista->columnWidth(nr), litery.horizontalAdvance(tekst)) << tekst.toStdString();
        }
    });
}

TEST_F(TfParamNaDateWartTest, EachParameterRowShowsItsOwnDescription)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        QTableView* lista = okno.DBG_ParametrNaDate;
        const int nr = okno.Q_ParametrNaDate()->FieldByName(QStringLiteral("NRPARAM"))->Index();
        ASSERT_EQ(lista->model()->rowCount(), 3);
        for (int r = 0; r < lista->model()->rowCount(); ++r) {
            const QModelIndex komorka = lista->model()->index(r, nr);
            // The text is taken through the cell's index, as painting does, so a description that
            // is right for one row but repeated on the others would be caught.
            const QString tekst = TekstKomorki(lista, komorka);
            SCOPED_TRACE(komorka.data().toString().toStdString());
            EXPECT_FALSE(tekst.isEmpty());
            // Compares two conditions: the description appears exactly when the cell holds 60. A
            // row with another number showing it fails, and so does row 60 without it.
            EXPECT_EQ(tekst == QStringLiteral("Miesiąc zapisania do VAT"), komorka.data().toString() == u"60");
        }
    });
}

} // namespace

namespace {

// The shortcuts of the definitions the details page shows.
QStringList Definicje(TfParamNaDateWart& okno)
{
    QStringList skroty;
    TvhQuery& defDok = *okno.Q_ParamNaDateDefDok();
    // A closed query has no rows to walk, so it counts as no definitions shown.
    if (!defDok.Active())
        return skroty;
    for (defDok.First(); !defDok.Eof(); defDok.Next())
        skroty << defDok.FieldByName(QStringLiteral("SKROTDEFDOK"))->AsString();
    return skroty;
}

// The definitions shown once they are the expected ones, or after a while.
QStringList Czekaj(TfParamNaDateWart& okno, const QStringList& oczekiwane)
{
    (void)QTest::qWaitFor([&] { return Definicje(okno) == oczekiwane && !okno.Tdetails->isActive(); },
                          vhtest::EventWaitMs);
    // After a timeout the current list is returned as it is, so the caller's comparison prints
    // what was really shown. The wait also requires the details timer to have stopped, as matching
    // rows may still be about to change.
    return Definicje(okno);
}

// A filter that leaves no value leaves the details page empty, its actions off; the rows coming back bring
// their details back.
TEST_F(TfParamNaDateWartTest, AFilterLeavingNoValueEmptiesTheDetailsUntilTheRowsComeBack)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        // The details are read as soon as the values settle.
        okno.Tdetails->setInterval(1);
        // The condition is set while the query is closed and takes effect when it opens again.
        // Controls are disabled meanwhile, so the grid does not follow the closed state, and it is
        // refreshed at the end.
        const auto filtr = [&okno](const QString& warunek) {
            TvhQuery& q = *okno.QueryMain();
            q.DisableControls();
            q.Close();
            q.SetSqlWhereFilter(warunek);
            q.Open();
            q.EnableControls();
            okno.RefreshGrid();
        };
        filtr(QStringLiteral("PNW.ID_PARAMNADATEWART = 10020"));
        EXPECT_EQ(Czekaj(okno, {"FV", "PAR"}), (QStringList{"FV", "PAR"}));
        EXPECT_TRUE(okno.AD_AddDefDok->isEnabled());
        // No value has key 0, so this condition leaves the list empty.
        filtr(QStringLiteral("PNW.ID_PARAMNADATEWART = 0"));
        EXPECT_EQ(Czekaj(okno, {}), QStringList());
        EXPECT_EQ(okno.DBG_DefDok->model()->rowCount(), 0);
        for (const QAction* akcja : {okno.AD_AddDefDok, okno.AD_DeleteDefDok})
            EXPECT_FALSE(akcja->isEnabled()) << akcja->text().toStdString();
        EXPECT_FALSE(okno.MP_DefDok->isEnabled());
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/param-na-date-empty.png"));
        filtr(QStringLiteral("PNW.ID_PARAMNADATEWART = 10021"));
        // Value 10021 is linked to definition 103, shown as FZ, so the details follow the returned
        // row and do not bring back FV and PAR.
        EXPECT_EQ(Czekaj(okno, {"FZ"}), QStringList{"FZ"});
        EXPECT_TRUE(okno.AD_AddDefDok->isEnabled());
        EXPECT_TRUE(okno.MP_DefDok->isEnabled());
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/param-na-date-back.png"));
    });
}

// The advanced grid shows each value in the words the simple grid shows it in: the value's description.
TEST_F(TfParamNaDateWartTest, TheAdvancedGridShowsTheValuesAsTheSimpleGridDoes)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        TKrDBGrid* prosta = okno.DBGrid();
        const int wartosc = prosta->FindColumnIndex(QStringLiteral("WARTOSC"));
        ASSERT_GE(wartosc, 0);
        QStringList proste;
        for (int r = 0; r < prosta->model()->rowCount(); ++r) {
            const QModelIndex komorka = prosta->model()->index(r, wartosc);
            const auto* delegat = qobject_cast<QStyledItemDelegate*>(prosta->itemDelegateForIndex(komorka));
            ASSERT_NE(delegat, nullptr);
            proste << delegat->displayText(komorka.data(), QLocale());
        }
        // Both seeded values of parameter 60 must be there, or the comparison of the two grids
        // would prove little.
        ASSERT_EQ(proste.size(), 2);
        for (const QString& tekst : proste)
            EXPECT_FALSE(tekst.isEmpty() || tekst.front().isDigit()) << tekst.toStdString();

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        TvhCxGrid* zaawansowana = okno.CxGridWinMgr()->DBcxGridMain();
        // The advanced grid is read through its own model, where the cell's data already carries
        // the description, whereas in the simple grid the delegate supplies it.
        TvhCxGridModel& wiersze = zaawansowana->DBTableView->DataController();
        const int kolumna = zaawansowana->FindColumn(QStringLiteral("WARTOSC"));
        ASSERT_GE(kolumna, 0);
        QStringList zaawansowane;
        // IndexOfDataRow turns the number of a data row into an index of the model, so both lists
        // are gathered in the same row order.
        for (int r = 0; r < int(proste.size()); ++r)
            zaawansowane << wiersze.IndexOfDataRow(r).siblingAtColumn(kolumna).data().toString();
        EXPECT_EQ(zaawansowane, proste) << zaawansowane.join(u'|').toStdString();
        // Numbers stand to the right; in words, as in the simple grid, a value reads from the left.
        const QModelIndex pierwszy = wiersze.IndexOfDataRow(0);
        EXPECT_TRUE(pierwszy.siblingAtColumn(zaawansowana->FindColumn(QStringLiteral("ID_PARAMNADATEWART")))
                        .data(Qt::TextAlignmentRole)
                        .isValid());
        // No alignment is given for the described values, so the view uses its default, while the
        // key column beside it does set one.
        EXPECT_FALSE(pierwszy.siblingAtColumn(kolumna).data(Qt::TextAlignmentRole).isValid());
        TvhCxGridTableView& widok = *zaawansowana->DBTableView;
        // The window is enlarged to at least 1000 by 560 and never made smaller, so that two rows
        // fit into the picture.
        okno.resize(std::max(okno.width(), 1000), std::max(okno.height(), 560));
        QTRY_VERIFY_WITH_TIMEOUT(widok.viewport()->height() >= 2 * widok.sizeHintForRow(0), vhtest::EventWaitMs);
        zaawansowana->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-zaawansowana-opisy.png"));
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
    });
}

// The values' descriptions stay on their column when a saved layout or the user's drag of its title moves it, in
// both grids; the column that comes to the values' place shows its own values.
TEST_F(TfParamNaDateWartTest, AMovedValuesColumnKeepsItsDescriptions)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        TKrDBGrid* prosta = okno.DBGrid();
        // The delegate must sit on the values' column and on no other, wherever that column
        // stands. A delegate left at the old position would put descriptions on another column's
        // numbers.
        const auto sprawdz = [prosta](int AMiejsce, const char* kiedy) {
            SCOPED_TRACE(kiedy);
            const int wartosc = prosta->FindColumnIndex(QStringLiteral("WARTOSC"));
            ASSERT_EQ(wartosc, AMiejsce);
            for (int i = 0; i < prosta->ColumnCount(); ++i)
                EXPECT_EQ(prosta->itemDelegateForColumn(i) != nullptr, i == wartosc) << i;
            EXPECT_EQ(Tekst(prosta, wartosc, QStringLiteral("2")), QStringLiteral("Wpisuj zgodnie z terminem płatności"));
        };
        // The layout text lists columns as name and width in display order. WARTOSC comes second,
        // so it must be found at position 1.
        prosta->SetColumnsStr(QStringLiteral("DATAOBOWIAZYWANIA:120;WARTOSC:246;ID_PARAMNADATEWART:89;"
                                             "ID_PARAMETRNADATE:102"));
        sprawdz(1, "a layout");
        // Moves the values' column from position 1 to 0, as dragging its title would, and the date
        // column takes its former place.
        prosta->MoveColumn(1, 0);
        sprawdz(0, "moved first");

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        TvhCxGrid* zaawansowana = okno.CxGridWinMgr()->DBcxGridMain();
        const QModelIndex wiersz = zaawansowana->DBTableView->DataController().IndexOfDataRow(0);
        const QString opis = wiersz.siblingAtColumn(zaawansowana->FindColumn(QStringLiteral("WARTOSC"))).data().toString();
        EXPECT_FALSE(opis.isEmpty() || opis.front().isDigit()) << opis.toStdString();
        // The key column must still show the plain number 10020 in the advanced grid, not a
        // description.
        EXPECT_EQ(wiersz.siblingAtColumn(zaawansowana->FindColumn(QStringLiteral("ID_PARAMNADATEWART"))).data().toString(),
                  QStringLiteral("10020"));
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
    });
}

// In the simple grid's place the advanced grid shows its rows under its tabs, grouping box and titles, and the
// titles whole.
TEST_F(TfParamNaDateWartTest, TheAdvancedGridShowsItsRowsAndTitlesInTheValuesPanel)
{
    Pokaz(60, 1, 0, [](TfParamNaDateWart& okno) {
        QApplication::processEvents();
        ASSERT_GT(okno.DBGrid()->viewport()->height(), 0);
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-prosta.png"));
        // The details' geometry is noted before the switch, to show later that the advanced grid
        // did not push them to be taller.
        const QRect szczegoly = okno.PC_Details->geometry();

        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(okno.CxGridWinMgr()->IsDBcxGridMain());
        TvhCxGrid* zaawansowana = okno.CxGridWinMgr()->DBcxGridMain();
        TvhCxGridTableView& wiersze = *zaawansowana->DBTableView;
        ASSERT_EQ(wiersze.model()->rowCount(), okno.QueryMain()->RecordCount());
        ASSERT_GT(wiersze.model()->rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(wiersze.viewport()->height() >= wiersze.sizeHintForRow(0), vhtest::EventWaitMs);
        okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/TfParamNaDateWart-zaawansowana.png"));
        // visualRect is relative to the viewport, so the first row is fully visible only when the
        // viewport's rectangle contains it.
        const QRect pierwszy = wiersze.visualRect(wiersze.model()->index(0, 0));
        EXPECT_TRUE(wiersze.viewport()->rect().contains(pierwszy)) << pierwszy.top() << " " << pierwszy.bottom();
        EXPECT_EQ(vhtest::LayoutFaults(okno), std::vector<std::string>{});
        // The room comes from the details below, not from the window's buttons or the parameters.
        EXPECT_LE(okno.PC_Details->height(), szczegoly.height());
        EXPECT_EQ(okno.DBG_ParametrNaDate->height(), okno.DBGrid()->parentWidget()->parentWidget()->height());

        QHeaderView& tytuly = *wiersze.header();
        const QFontMetrics litery(tytuly.font());
        for (int i = 0; i < zaawansowana->ColumnCount(); ++i) {
            // Hidden columns have no width to measure and are passed over.
            if (!tytuly.isSectionHidden(i)) {
                EXPECT_GT(tytuly.sectionSize(i), litery.horizontalAdvance(zaawansowana->Columns()[i].Caption))
                    << zaawansowana->Columns()[i].Caption.toStdString();
            }
        }

        // Switching back restores the simple grid before the helper closes the window, and its
        // viewport must have height again.
        QTest::keyClick(&okno, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_FALSE(okno.CxGridWinMgr()->IsDBcxGridMain());
        QApplication::processEvents();
        EXPECT_GT(okno.DBGrid()->viewport()->height(), 0);
    });
}

} // namespace
