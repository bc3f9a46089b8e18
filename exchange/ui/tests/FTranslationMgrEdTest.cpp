// The translation window driven offscreen through the manager on an embedded company database made from
// the generated schema: a read-only run, the memo panels of a text-blob column, the delayed reload and
// typing into a memo, its settings; a picture of the window is saved as a PNG.
#include "exchange/ui/FTranslationMgrEd.h"

#include "exchange/tests/TranslationTestDb.h"

#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGrid_EdytorCech.h"
#include "controls/grids/KrDBGrid_Tree.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhRamQuery.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "system/config/KonfiguracjaOxu.h"
#include "tables/tests/TablesTestSupport.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// These ids must match the rows that the SetUp script inserts. The English language, 10011, has no
// constant here and appears as a literal in one expected result.
constexpr int32_t DefNazwa = 10001;
constexpr int32_t DefOpis = 10002;
constexpr int32_t Grecki = 10012;
constexpr int32_t Rosyjski = 10013;

// Each test starts from the same three languages, two translatable columns and a single stored
// value, the Russian one for row 3 of RODZAJ_STRATY. Tests act on the window inside Uruchom and
// then judge the outcome by what Zapisane reads back.
class FTranslationMgrEdTest : public exchangetest::TranslationDbTest {
protected:
    void SetUp() override
    {
        // The window lists the columns in the order the table keeps them (its query has no order). They stay
        // in place: rows deleted and inserted again land wherever the server's garbage collection has freed
        // space by then, which the machine's speed decides.
        Polacz(QStringLiteral(R"(
DELETE FROM TRANSLVALUE;
DELETE FROM TRANSLDEF WHERE ID_TRANSLDEF NOT IN (10001, 10002);
DELETE FROM TRANSLLANG;
UPDATE OR INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME, OPIS) VALUES (10001, 'KARTOTEKA', 'NAZWASKR', 'Nazwa skrócona') MATCHING (ID_TRANSLDEF);
UPDATE OR INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME, OPIS) VALUES (10002, 'RODZAJ_STRATY', 'OPIS', 'Opis straty') MATCHING (ID_TRANSLDEF);
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10011, 'Angielski (USA)', 'EN');
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10012, 'Grecki nowożytny', 'EL');
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10013, 'Rosyjski literac', 'RU');
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20001, 10002, 10013, 3, 0, 'Порча товара');
UPDATE OR INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2216, '1');
)"));
        // These settings are global to the process, so TearDown has to reset them. They are set
        // before Init and before any window opens, which keeps the window's settings in this
        // test's own folder.
        zg_UstawieniaUserId = 5;
        zg_UstawieniaKatalog = Ustawienia.Path();
        Mgr->Init();
        ZainstalujEdytorTlumaczen();
    }

    // The globals outlive the fixture object. If they were left set, a following test would
    // inherit this test's user and the path of its temporary folder.
    void TearDown() override
    {
        exchangetest::TranslationDbTest::TearDown();
        zg_UstawieniaUserId = 0;
        zg_UstawieniaKatalog.clear();
    }

    // Runs the manager; the action gets the shown window and must close it.
    bool Uruchom(TTranslationMode tryb, const std::function<void(TFTranslationMgrEd&)>& akcja)
    {
        // A manager run drops its prepared rows, so they are prepared again for each call. Row 3
        // of RODZAJ_STRATY is the one with the stored Russian value; row 7 of KARTOTEKA starts
        // with none.
        Mgr->Prepare(QStringLiteral("KARTOTEKA"), 7, 0, TTranslationPrepareMode::tpmStandard);
        Mgr->Prepare(QStringLiteral("RODZAJ_STRATY"), 3, 0, TTranslationPrepareMode::tpmStandard);
        bool wykonana = false;
        // Run blocks in the modal window's event loop, so the action has to be queued before it.
        // The timer fires once that loop is turning and finds the window as the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* okno = qobject_cast<TFTranslationMgrEd*>(QApplication::activeModalWidget());
            if (!okno) {
                ADD_FAILURE() << "no window";
                return;
            }
            // Checked after Run, so a run that returned without showing a window can't pass as a
            // success.
            wykonana = true;
            // Focus changes take effect only in an active window, and the actions depend on them.
            EXPECT_TRUE(QTest::qWaitForWindowActive(okno));
            akcja(*okno);
        });
        const bool wynik = Mgr->Run(tryb);
        EXPECT_TRUE(wykonana);
        return wynik;
    }

    // Makes the column of that definition current, as a click on its row does.
    static void WybierzKolumne(TFTranslationMgrEd& okno, int32_t definicja)
    {
        // An ASSERT macro returns from the function it stands in, which is why this helper is
        // void. A failure here ends the helper but not the calling test.
        ASSERT_TRUE(okno.QFields->Locate(QStringLiteral("ID_TRANSLDEF"), definicja));
    }

    // Waits until no delayed reload of the values is pending: its timer stops when it runs.
    static void CzekajNaWartosci(TFTranslationMgrEd& okno)
    {
        // The timer is found by its object name, so the window has to keep that name.
        const QTimer* przeladowanie = okno.findChild<QTimer*>(QStringLiteral("TReloadValues"));
        ASSERT_NE(przeladowanie, nullptr);
        // A timer that is already idle ends the wait at once. The 30 seconds are only an upper
        // limit for a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([przeladowanie] { return !przeladowanie->isActive(); }, 30000));
    }

    // The value cell of the Greek row of the name's column, its editor shown; null when it is not.
    static QWidget* KomorkaGreckiejNazwy(TFTranslationMgrEd& okno)
    {
        // The order matters: before the delayed reload has run, QValues may still hold the
        // previous column's rows, and Locate would search those.
        WybierzKolumne(okno, DefNazwa);
        CzekajNaWartosci(okno);
        if (!okno.QValues->Locate(QStringLiteral("ID_TRANSLLANG"), Grecki))
            return nullptr;
        // Row 1 is the Greek one because the languages are listed as 10011, 10012, 10013. The
        // query and the grid are both put on that row.
        okno.DBG_Values->setCurrentIndex(
            okno.DBG_Values->model()->index(1, okno.DBG_Values->FindColumnIndex(QStringLiteral("WARTOSC"))));
        // The editor belongs to the current cell of the focused grid, so it is asked for only
        // after both are set.
        okno.DBG_Values->setFocus();
        return TEdytorCechProperty::Of(*okno.DBG_Values).VisibleEditor();
    }

    // The stored values as "definition|language|value", read on a UTF-8 attachment of its own.
    static QStringList Zapisane()
    {
        // A separate attachment sees only committed rows, so a match also proves that the save was
        // committed. The sort makes the list comparable as a whole.
        return WierszeUtf8(QStringLiteral("SELECT ID_TRANSLDEF, ID_TRANSLLANG, WARTOSC FROM TRANSLVALUE "
                                          "ORDER BY ID_TRANSLDEF, ID_TRANSLLANG"));
    }

    // Lives as long as the fixture, so a second Run in the same test finds the settings saved by
    // the first.
    vhtest::TempDir Ustawienia;
    vhdbtest::TMessageCapture Komunikaty;
};

TEST_F(FTranslationMgrEdTest, AReadOnlyRunHidesSaveAndEditsNothing)
{
    const bool wynik = Uruchom(TTranslationMode::tmStandardReadOnly, [](TFTranslationMgrEd& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Tłumaczenie danych"));
        EXPECT_TRUE(okno.ReadOnly());
        EXPECT_FALSE(okno.BBzapisz->isVisible());
        EXPECT_EQ(okno.BBanuluj->text(), QStringLiteral("&Zamknij"));
        // This is the cell type that opens an editor in an editable run, so a missing editor here
        // comes from the read-only mode and not from a wrong cell.
        okno.DBG_Values->setCurrentIndex(
            okno.DBG_Values->model()->index(0, okno.DBG_Values->FindColumnIndex(QStringLiteral("WARTOSC"))));
        okno.DBG_Values->setFocus();
        EXPECT_FALSE(okno.CanShowEdit());
        EXPECT_EQ(TEdytorCechProperty::Of(*okno.DBG_Values).VisibleEditor(), nullptr);
        EXPECT_EQ(okno.QFields->RecordCount(), 2);
        // The panels follow the languages, not the current column, so three exist even while the
        // grid is the part on show.
        ASSERT_EQ(okno.EdycjaPanelMemo().Count(), 3);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(okno.EdycjaPanelMemo().Panel(i).Memo()->isReadOnly());
        okno.BBanuluj->click();
    });
    // Closing without a save makes Run return false, and the prepared rows are gone all the same.
    EXPECT_FALSE(wynik);
    EXPECT_FALSE(Mgr->Prepared());
}

TEST_F(FTranslationMgrEdTest, ATextBlobColumnShowsOneMemoPerLanguageAndTypingReachesTheManager)
{
    const bool wynik = Uruchom(TTranslationMode::tmStandard, [](TFTranslationMgrEd& okno) {
        EXPECT_TRUE(okno.BBzapisz->isVisible());
        EXPECT_EQ(okno.BBanuluj->text(), QStringLiteral("&Anuluj"));
        // QRect::right() is the last pixel inside the rectangle. In a panel 400 wide the last
        // column is 399, so the button ends at 397 and leaves two pixels free.
        EXPECT_EQ(okno.BBanuluj->geometry().right(), okno.P_Bottom->width() - 1 - 2);
        // The same two-pixel gap between the buttons: with Cancel starting at 300, Save ends at
        // 297 and leaves 298 and 299 free.
        EXPECT_EQ(okno.BBzapisz->geometry().right(), okno.BBanuluj->x() - 1 - 2);

        WybierzKolumne(okno, DefNazwa);
        CzekajNaWartosci(okno);
        EXPECT_TRUE(okno.DBG_Values->isVisible());
        EXPECT_FALSE(okno.P_Memo_Background->isVisible());
        // There is a row for each language although nothing is stored for this column yet.
        EXPECT_EQ(okno.QValues->RecordCount(), 3);
        EXPECT_TRUE(okno.CanShowEdit());

        // The blob column: the memos take the place of the grid once the selection rests.
        WybierzKolumne(okno, DefOpis);
        // Checked before the event loop turns again: the Locate alone must not switch the view,
        // the timer does.
        EXPECT_TRUE(okno.DBG_Values->isVisible());
        CzekajNaWartosci(okno);
        EXPECT_FALSE(okno.DBG_Values->isVisible());
        EXPECT_TRUE(okno.P_Memo_Background->isVisible());
        TEdycjaPanelMemo& panele = okno.EdycjaPanelMemo();
        ASSERT_EQ(panele.Count(), 3);
        // The panels are stacked 100 pixels apart, so their tops lie at 2, 102 and 202.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(panele.Panel(i).PanelMain()->y(), i * 100 + 2) << i;
        EXPECT_EQ(panele.Panel(0).LabelNazwa()->text(), QStringLiteral("Angielski (USA)"));
        // The first name has 15 characters and is shown whole. This one has 16 and is shown as its
        // first 12 characters and three dots, again 15.
        EXPECT_EQ(panele.Panel(1).LabelNazwa()->text(), QStringLiteral("Grecki nowoż..."));
        EXPECT_EQ(panele.Panel(2).LabelSkrot()->text(), QStringLiteral("RU"));
        // The value stored for row 3, which shows that the row given to Prepare was used to read
        // it.
        EXPECT_EQ(panele.Panel(2).Memo()->toPlainText(), QStringLiteral("Порча товара"));

        TTranslMemo* grecki = panele.Panel(1).Memo();
        EXPECT_EQ(grecki->ID_TranslLang, Grecki);
        grecki->setFocus();
        // The character travels as the text of the key event under Key_unknown, so the test needs
        // no Greek keyboard layout.
        for (const QChar znak : QStringLiteral("Φθορά"))
            QTest::sendKeyEvent(QTest::Click, grecki, Qt::Key_unknown, QString(znak), Qt::NoModifier);
        // Takes the focus from the Greek memo, so the picture and the save come after that memo
        // was left.
        panele.Panel(0).Memo()->setFocus();
        // The directory macro must expand to a string literal, because it is joined to the file
        // name at compile time. The directory has to exist, as saving an image does not create it.
        EXPECT_EQ(okno.grab().toImage().save(QStringLiteral(EXCHANGE_UI_PNG_DIR "/TranslationMgrEd.png")), true);
        okno.BBzapisz->click();
    });
    EXPECT_TRUE(wynik);
    // The English memo stayed empty and produced no row, and the Russian value that was not
    // touched is still there.
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10002|10012|Φθορά"), QStringLiteral("10002|10013|Порча товара")}));
}

TEST_F(FTranslationMgrEdTest, SettingsKeepTheColumnForTheNextRunAndPanelsFollowTheLanguages)
{
    QString plik;
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard, [&](TFTranslationMgrEd& okno) {
        // With nothing saved yet the window starts on the first prepared column.
        EXPECT_EQ(okno.BiezacaDefinicja(), DefNazwa);
        WybierzKolumne(okno, DefOpis);
        CzekajNaWartosci(okno);
        // Settings are written and their path copied while the window is open, since the file is
        // read only after Run has returned.
        okno.SaveWindowSettings();
        plik = okno.PropSaver()->PlainFilePath();
        okno.BBanuluj->click();
    }));
    EXPECT_TRUE(plik.contains(QStringLiteral("00063460")));
    QFile ustawienia(plik);
    ASSERT_TRUE(ustawienia.open(QIODevice::ReadOnly));
    const QByteArray obraz = ustawienia.readAll();
    // The names are searched for as plain bytes in the file, so they are part of its format: a
    // property renamed in the window fails here.
    for (const char* wlasciwosc : {"DBG_FieldsWidth", "DBGFieldsColumnStr", "DBGValueColumnStr", "DBGFieldsSortBy",
                                   "DBGValuesSortBy", "DBGFieldsSortType", "DBGValuesSortType", "FormWidth",
                                   "FormHeight", "LastID_TranslDefUsed", "LastID_TranslLangUsed"})
        EXPECT_TRUE(obraz.contains(wlasciwosc)) << wlasciwosc;

    // The saved column is selected once; one language fewer frees the last panel.
    File->Execute(QStringLiteral("DELETE FROM TRANSLLANG WHERE ID_TRANSLLANG = 10013;"));
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard, [](TFTranslationMgrEd& okno) {
        EXPECT_EQ(okno.BiezacaDefinicja(), DefOpis);
        // The remembered id is cleared once it has been applied, so it reads 0 here although 10002
        // was saved.
        EXPECT_EQ(okno.LastID_TranslDefUsed(), 0);
        EXPECT_TRUE(okno.P_Memo_Background->isVisible());
        EXPECT_EQ(okno.EdycjaPanelMemo().Count(), 2);
        // Counts the live widgets as well, because a panel dropped from the list but still owned
        // by the window would not show in Count().
        EXPECT_EQ(okno.findChildren<TTranslMemo*>().size(), 2);
        okno.reject();
    }));
}

TEST_F(FTranslationMgrEdTest, AValuePostedInTheGridReachesTheManagerForItsLanguageOnly)
{
    // The value goes in through the dataset instead of the keyboard, which tests the path from
    // Post to the manager without the cell editor.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, [](TFTranslationMgrEd& okno) {
        WybierzKolumne(okno, DefNazwa);
        CzekajNaWartosci(okno);
        const int kolumna = okno.DBG_Values->FindColumnIndex(QStringLiteral("WARTOSC"));
        // The column number goes into a model index below, so a column that was not found has to
        // stop the test here.
        ASSERT_GE(kolumna, 0);
        ASSERT_TRUE(okno.QValues->Locate(QStringLiteral("ID_TRANSLLANG"), Grecki));
        okno.DBG_Values->setCurrentIndex(okno.DBG_Values->model()->index(1, kolumna));
        EXPECT_TRUE(okno.CanShowEdit());
        // A field can be set only while the dataset is in edit state, and the change counts as
        // made only with Post.
        okno.QValues->Edit();
        okno.QValues->FieldByName(QStringLiteral("WARTOSC"))->SetAsString(QStringLiteral("Λέξη"));
        okno.QValues->Post();
        okno.BBzapisz->click();
    }));
    // One new row, for 10012. The English and Russian rows of the same column were on show too but
    // must not be stored.
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10012|Λέξη"), QStringLiteral("10002|10013|Порча товара")}));
}

TEST_F(FTranslationMgrEdTest, TextTypedIntoTheValueCellReachesTheManagerWhenTheCellIsLeft)
{
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, [](TFTranslationMgrEd& okno) {
        QWidget* pole = KomorkaGreckiejNazwy(okno);
        ASSERT_NE(pole, nullptr);
        for (const QChar znak : QStringLiteral("Λέξη"))
            QTest::sendKeyEvent(QTest::Click, pole, Qt::Key_unknown, QString(znak), Qt::NoModifier);
        // Down leaves the cell, which posts the typed text, and moves from the Greek row to the
        // Russian one. The next check proves that the move took place.
        QTest::keyClick(pole, Qt::Key_Down);
        EXPECT_EQ(okno.QValues->FieldByName(QStringLiteral("ID_TRANSLLANG"))->AsInteger(), Rosyjski);
        okno.BBzapisz->click();
    }));
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10012|Λέξη"), QStringLiteral("10002|10013|Порча товара")}));
}

TEST_F(FTranslationMgrEdTest, MemosStopAtTheColumnsWidthInCharactersAndApostrophesStay)
{
    // One character made of four UTF-8 bytes and two UTF-16 units, so a limit counted in bytes or
    // in units would cut at a different place than one counted in characters.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString zet = QStringLiteral("ż");
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, [&](TFTranslationMgrEd& okno) {
        QWidget* komorka = KomorkaGreckiejNazwy(okno);
        ASSERT_NE(komorka, nullptr);
        // The apostrophe would end a string literal if the value were put into SQL unescaped, so
        // it has to come back unchanged.
        for (const QChar znak : QStringLiteral("d'été"))
            QTest::sendKeyEvent(QTest::Click, komorka, Qt::Key_unknown, QString(znak), Qt::NoModifier);
        QTest::keyClick(komorka, Qt::Key_Down);

        WybierzKolumne(okno, DefOpis);
        CzekajNaWartosci(okno);
        TEdycjaPanelMemo& panele = okno.EdycjaPanelMemo();
        ASSERT_EQ(panele.Count(), 3);
        // Typing stops at 120 characters; a character beyond the basic plane counts as one.
        TTranslMemo* grecki = panele.Panel(1).Memo();
        grecki->setFocus();
        // 118 letters, the emoji as the 119th character and "a" as the 120th fill the memo. The
        // "b" and the second emoji must be refused. In UTF-16 units the accepted text is 121 long.
        QStringList klawisze(118, zet);
        klawisze << emoji << QStringLiteral("a") << QStringLiteral("b") << emoji;
        for (const QString& klawisz : klawisze)
            QTest::sendKeyEvent(QTest::Click, grecki, Qt::Key_unknown, klawisz, Qt::NoModifier);
        EXPECT_EQ(grecki->toPlainText(), zet.repeated(118) + emoji + QStringLiteral("a"));
        // A paste keeps what fits, in whole characters.
        TTranslMemo* angielski = panele.Panel(0).Memo();
        angielski->setFocus();
        // "l'eau " takes 6 of the 120 characters, so 114 of the 200 emoji fit and none of them is
        // split into half a surrogate pair.
        angielski->insertPlainText(QStringLiteral("l'eau ") + emoji.repeated(200));
        EXPECT_EQ(angielski->toPlainText(), QStringLiteral("l'eau ") + emoji.repeated(114));
        panele.Panel(2).Memo()->setFocus();
        okno.BBzapisz->click();
    }));
    // One save stores the grid cell and both memos together. The rows come sorted by definition
    // and then by language.
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10012|d'été"),
                                       QStringLiteral("10002|10011|l'eau ") + emoji.repeated(114),
                                       QStringLiteral("10002|10012|") + zet.repeated(118) + emoji + QStringLiteral("a"),
                                       QStringLiteral("10002|10013|Порча товара")}));
}

TEST_F(FTranslationMgrEdTest, WithoutPreparedRowsTheColumnsAreEmptyAndTheRefreshColoursThePanels)
{
    // The test changes colours in the shared interface properties, so it works on a fresh set and
    // puts the previous one back at the end.
    auto poprzednie = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
    // The window is built directly and not through Mgr->Run, so the test opens the UTF-8
    // connection itself.
    ASSERT_TRUE(zg_UTF8ConnectionManager->Connect());
    TFTranslationMgrEd okno(nullptr, Mgr.get());
    bool wykonana = false;
    QTimer::singleShot(0, [&] {
        wykonana = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&okno));
        // Nothing was prepared, so there is no column to list. The language panels are still
        // created.
        EXPECT_EQ(okno.QFields->RecordCount(), 0);
        EXPECT_TRUE(okno.DBG_Values->isVisible());
        EXPECT_FALSE(okno.P_Memo_Background->isVisible());
        ASSERT_EQ(okno.EdycjaPanelMemo().Count(), 3);

        // New colours reach the panels and memos with the refresh message.
        zg_InterfaceProp->vhCxGrid_DataColor1 = 0xD0F0E0;
        zg_InterfaceProp->KolorEditInActiv = 0xE0E0E0;
        // sendEvent delivers before it returns and does not take ownership, so the event may live
        // on the stack and the palettes can be checked right after it.
        QEvent odswiez(TFTranslationMgrEd::WMRefreshGridLookType);
        QCoreApplication::sendEvent(&okno, &odswiez);
        const QColor tlo = Global::ColorToQColor(0xD0F0E0);
        EXPECT_EQ(okno.P_Memo_Background->widget()->palette().color(QPalette::Window), tlo);
        EXPECT_EQ(okno.EdycjaPanelMemo().Panel(1).PanelMain()->palette().color(QPalette::Window), tlo);
        // The memos are read-only here and take the inactive edit colour, not the background
        // colour of their panels.
        for (int32_t i = 0; i < 3; ++i) {
            TTranslMemo* memo = okno.EdycjaPanelMemo().Panel(i).Memo();
            EXPECT_EQ(memo->palette().color(QPalette::Base), Global::ColorToQColor(0xE0E0E0)) << i;
            EXPECT_TRUE(memo->isReadOnly()) << i;
        }
        okno.reject();
    });
    EXPECT_FALSE(okno.Run(true));
    EXPECT_TRUE(wykonana);
    zg_InterfaceProp = std::move(poprzednie);
}

} // namespace

TEST_F(FTranslationMgrEdTest, TheValueCellTakesTheColumnsWidthInWholeCharactersTypedOrPasted)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString zet = QStringLiteral("ż");
    // The limit is 120 characters. 119 letters and an emoji fit exactly, 121 emoji lose one, after
    // 119 pasted letters the first typed emoji fits and the second is refused, and "l'eau " leaves
    // room for 114 of 200 letters.
    const struct {
        QString Wklejony;
        QString Dopisany;
        QString Zapisany;
    } przypadki[] = {
        {zet.repeated(119) + emoji, QString(), zet.repeated(119) + emoji},
        {emoji.repeated(121), QString(), emoji.repeated(120)},
        {zet.repeated(119), emoji + emoji, zet.repeated(119) + emoji},
        {QStringLiteral("l'eau ") + zet.repeated(200), QString(), QStringLiteral("l'eau ") + zet.repeated(114)},
    };
    // The cases share one database, so from the second on the cell opens with the value stored by
    // the case before.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Zapisany.left(8).toStdString());
        EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, [&](TFTranslationMgrEd& okno) {
            QWidget* komorka = KomorkaGreckiejNazwy(okno);
            ASSERT_NE(komorka, nullptr);
            QGuiApplication::clipboard()->setText(p.Wklejony);
            ASSERT_NE(qobject_cast<QLineEdit*>(komorka), nullptr);
            // Selecting everything makes the paste replace the previous case's text instead of
            // adding to a cell that is already full.
            qobject_cast<QLineEdit*>(komorka)->selectAll();
            QTest::keyClick(komorka, Qt::Key_V, Qt::ControlModifier);
            // An emoji is two UTF-16 units, so the text is sent two units at a time, a whole
            // surrogate pair per key event. An empty text sends nothing.
            for (qsizetype i = 0; i < p.Dopisany.size(); i += 2)
                QTest::sendKeyEvent(QTest::Click, komorka, Qt::Key_unknown, p.Dopisany.mid(i, 2), Qt::NoModifier);
            // Leaving the cell posts its text, which has to happen before the save.
            QTest::keyClick(komorka, Qt::Key_Down);
            okno.BBzapisz->click();
        }));
        // Still two rows after every case: a new value replaces the stored one and does not add
        // another.
        EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10012|") + p.Zapisany,
                                           QStringLiteral("10002|10013|Порча товара")}));
    }
}
