/*
 * Checks how the parameter values of a statement window are collected, stored as named conditions
 * in a table and put back. A provider shared by the windows adds a button with a menu of
 * conditions to the window; choosing an entry reads the condition's JSON from the database and
 * writes the values into the controls. A control is found again by a key made of its own name and
 * its parent's name, so the tests set object names with care. AddButton comes before any use of
 * the menu, and a handler for a modal window is registered before the step that opens it.
 */
#include "windows/statements/PropertyMapSaver.h"
#include "windows/statements/RE_FORMAZESTAWIENIE.h"
#include "windows/statements/oWarunkiPreselekcjiZestawienia.h"
#include "windows/statements/uWPZprovider.h"

#include "database/joinMaker.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "tables/generated/Registry.h"
#include "controls/edits/DBEdit.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/lists/vhComboBox.h"
#include "database/tests/FirmaTest.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace preselectiontest {

// A control that keeps its value as one text and is set up again after a restore.
class TStoreFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString asStoreString READ asStoreString WRITE setAsStoreString)

public:
    // The inner edit is a named child that could be collected by itself; the capture test expects
    // the frame's one text instead.
    explicit TStoreFrame(QWidget* parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("frOkres"));
        Inner = new QLineEdit(this);
        Inner->setObjectName(QStringLiteral("edInner"));
    }
    QString asStoreString() const { return Value; }
    void setAsStoreString(const QString& value) { Value = value; }
    // Being invokable, it can be called by name through Qt's meta-object system. The counter shows
    // whether, and how often, a restore did so.
    Q_INVOKABLE void UstawStanPoczatkowy() { ++Ustawienia; }

    QString Value;
    int Ustawienia = 0;
    QLineEdit* Inner = nullptr;
};

// A control set up again for its document group, which it keeps in a field.
class TGroupFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString asStoreString MEMBER Value)
    Q_PROPERTY(QString FGrupaDok MEMBER FGrupaDok)

public:
    using QFrame::QFrame;
    // Takes the group as a number while FGrupaDok is text, so the caller has to convert it. The
    // list keeps each argument received.
    Q_INVOKABLE void UstawStanPoczatkowy(int AGrupa) { Grupy << AGrupa; }

    QString Value;
    QString FGrupaDok;
    QList<int> Grupy;
};

// A statement window with the usual parameter controls.
class TfObroty : public TfRE_formaZestawienie {
    Q_OBJECT

public:
    // The caption is the key under which conditions are looked up in the table, so another caption
    // gives the window another set of conditions.
    explicit TfObroty(const QString& caption = QStringLiteral("Obroty")) : TfRE_formaZestawienie(nullptr, 71300)
    {
        setObjectName(QStringLiteral("TfObroty"));
        setWindowTitle(caption);
        cbA = Add<QCheckBox>(QStringLiteral("cbA"));
        edOd = Add<QLineEdit>(QStringLiteral("edOd"));
        cbRodzaj = Add<QComboBox>(QStringLiteral("cbRodzaj"));
        cbRodzaj->addItems({QStringLiteral("PZ"), QStringLiteral("WZ"), QStringLiteral("MM")});
        edUkryty = Add<QLineEdit>(QStringLiteral("edUkryty"));
        // The hidden edit and the disabled check box below are there to be left out of a capture.
        edUkryty->hide();
        cbWylaczony = Add<QCheckBox>(QStringLiteral("cbWylaczony"));
        cbWylaczony->setEnabled(false);
        pPanel = new QFrame(Pedycja);
        pPanel->setObjectName(QStringLiteral("pPanel"));
        // The parent is the panel, not Pedycja, so this control's key is "cbBpPanel".
        cbB = new QCheckBox(pPanel);
        cbB->setObjectName(QStringLiteral("cbB"));
        frOkres = new TStoreFrame(Pedycja);
        cbTyp = Add<TvhComboBox>(QStringLiteral("cbTyp"));
        cbTyp->AddInt(QStringLiteral("Przychód"), 1);
        cbTyp->AddInt(QStringLiteral("Rozchód"), 2);
        cbTyp->SetItemIndex(0);
    }

    // Creates the control directly on Pedycja. Names are not checked for duplicates, which one
    // test uses to get two controls with the same key.
    template <class T>
    T* Add(const QString& name)
    {
        auto* control = new T(Pedycja);
        control->setObjectName(name);
        return control;
    }

    QCheckBox* cbA;
    QLineEdit* edOd;
    QComboBox* cbRodzaj;
    QLineEdit* edUkryty;
    QCheckBox* cbWylaczony;
    QFrame* pPanel;
    QCheckBox* cbB;
    TStoreFrame* frOkres;
    // The maker's combo: an edit showing its item's text, neither a plain edit nor a plain combo box.
    TvhComboBox* cbTyp;
};

} // namespace preselectiontest

namespace {

// Three conditions belong to 'Obroty', of which number 2 is inactive. Condition 1 holds the keys
// cbATfObroty and edOdTfObroty, that is control name plus parent name, with the values 1 and "2026
// 01". The doubled quote in row 4 is one quote in the stored text. The generator stands at 100, so
// the first condition added by a test gets the id 101.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE WARUNKI_PRESELEKCJI_ZEST (ID_WARUNKI_PRESELEKCJI_ZEST INTEGER NOT NULL PRIMARY KEY,
  ZEZTAWIENIE VARCHAR(200), NAZWA VARCHAR(100), AKTYWNY SMALLINT, WARUNKI BLOB SUB_TYPE TEXT);
INSERT INTO WARUNKI_PRESELEKCJI_ZEST VALUES (1, 'Obroty', 'Styczeń', 1, '{"Keys":"cbATfObroty,edOdTfObroty","Values":"1,\"2026 01\""}');
INSERT INTO WARUNKI_PRESELEKCJI_ZEST VALUES (2, 'Obroty', 'Archiwalny', 0, '{"Keys":"","Values":""}');
INSERT INTO WARUNKI_PRESELEKCJI_ZEST VALUES (3, 'Obroty', 'Luty', 1, '{"Keys":"","Values":""}');
INSERT INTO WARUNKI_PRESELEKCJI_ZEST VALUES (4, 'Inne''); DELETE FROM X; --', 'Obce', 1, '{}');
CREATE GENERATOR GEN_WARUNKI_PRESELEKCJI_ZEST;
SET GENERATOR GEN_WARUNKI_PRESELEKCJI_ZEST TO 100;
GRANT ALL ON WARUNKI_PRESELEKCJI_ZEST TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_WARUNKI_PRESELEKCJI_ZEST TO PUBLIC;
)");
}


using preselectiontest::TfObroty;

class PreselectionTest : public vhdbtest::TFirmaTest {
protected:
    PreselectionTest() : TFirmaTest(Schema())
    {
        tables::AssignTableDefinitionIds();
    }
    ~PreselectionTest() override
    {
        // The provider is shared and not owned by a test, so it is released here and the next test
        // starts with a new one.
        ZwolnijWPZprovider();
    }

    // Reads through a connection and transaction of its own, so it sees what was committed and not
    // what a window still holds. The column is pasted into the query as it is, which lets a test
    // pass an expression joining several columns.
    QString Warunki(int id, const QString& column = QStringLiteral("WARUNKI"))
    {
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, FFile);
        TvhTransaction reader;
        reader.SetDefaultDatabase(&db);
        return reader.PodajzQuery(column, QStringLiteral("WARUNKI_PRESELEKCJI_ZEST"),
                                  QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST = %1").arg(id))
            .AsString();
    }

    static QStringList Menu(QMenu* menu)
    {
        QStringList items;
        for (QAction* item : menu->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return items;
    }
};

TEST(PropertyMapSaverTest, StoresKeysAndValuesAsCommaTextsInJson)
{
    const TPropertyMap map = {{QStringLiteral("cbA"), QStringLiteral("1")},
                              {QStringLiteral("edOd"), QStringLiteral("a \"b\", c")},
                              {QStringLiteral("cbRodzaj"), QString()}};
    const QString json = TPropertyMapSaver::Serialize(TPropertyMapSaver::FillIn(map));
    // Two encodings lie on top of each other. The value a "b", c is first quoted for the comma
    // text with its quotes doubled, and JSON then escapes every quote again. The empty third value
    // leaves just the comma at the end, and it has to survive the way back.
    EXPECT_EQ(json, QStringLiteral(R"({"Keys":"cbA,edOd,cbRodzaj","Values":"1,\"a \"\"b\"\", c\","})"));
    EXPECT_EQ(TPropertyMapSaver::FillOut(TPropertyMapSaver::UnSerialize(json)), map);
    // An array is valid JSON, but not the object with Keys and Values that is needed.
    EXPECT_THROW(TPropertyMapSaver::UnSerialize(QStringLiteral("[1]")), Exception);
}

TEST_F(PreselectionTest, AServedWindowGetsTheButtonAndTheActiveConditionsOfItsStatement)
{
    TfObroty window;
    // A window that registers once it is shown still shows its button.
    window.show();
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    EXPECT_EQ(provider->Zestawienie(), QStringLiteral("Obroty"));
    auto* button = window.findChild<QPushButton*>(QStringLiteral("bWarPresZest"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Warunki"));
    EXPECT_TRUE(button->isVisible());
    window.SetButtons();
    // SetButtons places the button 80 to the left of BBzapisz and at the same height.
    EXPECT_EQ(button->x(), window.BBzapisz->x() - 75 - 5);
    EXPECT_EQ(button->y(), window.BBzapisz->y());
    // The names are sorted, so "Luty" with id 3 stands before "Styczeń" with id 1. "Archiwalny" is
    // not offered because it is inactive.
    EXPECT_EQ(Menu(provider->PM()),
              (QStringList{"Luty", "Styczeń", "-", "Zapisz jako...", "Definiuj"}));
}

TEST_F(PreselectionTest, TheStatementKeyIsBoundNotPasted)
{
    TfObroty window(QStringLiteral("Inne'); DELETE FROM X; --"));
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    // The caption with its quote and semicolons matches row 4 character for character and brings
    // just that row's condition.
    EXPECT_EQ(Menu(provider->PM()), (QStringList{"Obce", "-", "Zapisz jako...", "Definiuj"}));
}

TEST_F(PreselectionTest, AWindowThatIsNotServedGetsNoButtonAndCapturesNothing)
{
    QDialog plain;
    // The caption equals that of a served statement, so the caption alone does not earn a window
    // the button.
    plain.setWindowTitle(QStringLiteral("Obroty"));
    new QLineEdit(&plain);
    TWPZprovider* provider = PodajWPZprovider(&plain);
    provider->AddButton();
    EXPECT_EQ(plain.findChild<QPushButton*>(QStringLiteral("bWarPresZest")), nullptr);
    // A window that is not served gives an empty but well-formed condition, not an error.
    EXPECT_EQ(provider->Wartosc(), QStringLiteral(R"({"Keys":"","Values":""})"));
}

TEST_F(PreselectionTest, CaptureSkipsHiddenAndDisabledControlsAndKeepsAFrameWhole)
{
    TfObroty window;
    window.cbA->setChecked(true);
    window.edOd->setText(QStringLiteral("2026 02"));
    window.cbRodzaj->setCurrentIndex(2);
    window.edUkryty->setText(QStringLiteral("x"));
    window.frOkres->Value = QStringLiteral("2026-02-01;2026-02-28");
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->ZbierzWartosci();
    // A check box is stored as 1 or 0, a combo box as its index and an edit as its text. The
    // window is not shown here, so what leaves edUkryty out is its own hidden state and not
    // whether it is on screen. The inner edit of frOkres has no entry of its own, and cbTyp has
    // none either.
    EXPECT_EQ(provider->PropertyMap(),
              (TPropertyMap{{"cbA" + window.Pedycja->objectName(), "1"},
                            {"edOd" + window.Pedycja->objectName(), "2026 02"},
                            {"cbRodzaj" + window.Pedycja->objectName(), "2"},
                            {"cbBpPanel", "0"},
                            {"frOkres" + window.Pedycja->objectName(), "2026-02-01;2026-02-28"}}));
}

TEST_F(PreselectionTest, ChoosingAConditionRestoresItsValuesAndUnchecksTheRest)
{
    TfObroty window;
    // The keys stored in condition 1 end in TfObroty, so the parent has to bear that name or
    // nothing would be found.
    window.Pedycja->setObjectName(QStringLiteral("TfObroty"));
    window.cbB->setChecked(true);
    window.frOkres->Value = QStringLiteral("stary");
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    // Entry 0 is "Luty", so "Styczeń" is at 1.
    QAction* styczen = provider->PM()->actions().at(1);
    styczen->trigger();
    EXPECT_TRUE(styczen->isChecked());
    EXPECT_TRUE(window.cbA->isChecked());
    // The condition has no key for cbB; a check box it does not mention is cleared.
    EXPECT_FALSE(window.cbB->isChecked());
    EXPECT_EQ(window.edOd->text(), QStringLiteral("2026 01"));
    // The frame is not in the condition either, so it is not set up again.
    EXPECT_EQ(window.frOkres->Ustawienia, 0);
}

TEST_F(PreselectionTest, AConditionThatCannotBeAppliedIsReportedAndTheWindowKeepsItsValues)
{
    // Each case damages condition 3, "Luty", in another way: text that is no JSON, a row made
    // inactive, and a word where the combo box needs the number of its item.
    struct TCase {
        const char* Sql;
        QString Message;
    } const cases[] = {
        {"UPDATE WARUNKI_PRESELEKCJI_ZEST SET WARUNKI = 'nie json' WHERE ID_WARUNKI_PRESELEKCJI_ZEST = 3",
         QStringLiteral("Warunek preselekcji nie jest poprawnym tekstem JSON: nie json")},
        {"UPDATE WARUNKI_PRESELEKCJI_ZEST SET AKTYWNY = 0 WHERE ID_WARUNKI_PRESELEKCJI_ZEST = 3",
         QStringLiteral("Nie znaleziono warunku preselekcji o identyfikatorze 3")},
        {"UPDATE WARUNKI_PRESELEKCJI_ZEST SET WARUNKI = '{\"Keys\":\"cbRodzajTfObroty\",\"Values\":\"WZ\"}' "
         "WHERE ID_WARUNKI_PRESELEKCJI_ZEST = 3",
         QStringLiteral("'WZ' nie jest poprawną liczbą całkowitą")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        TfObroty window;
        window.Pedycja->setObjectName(QStringLiteral("TfObroty"));
        window.cbRodzaj->setCurrentIndex(2);
        TWPZprovider* provider = PodajWPZprovider(&window);
        provider->AddButton();
        // The row is changed after the menu was built, so the entry is still offered. The failure
        // appears only because choosing it reads the row again.
        Exec(QString::fromUtf8(c.Sql));
        wintest::TMessages messages;
        // The error has to end as a message; it must not leave the handler as an exception.
        EXPECT_NO_THROW(provider->PM()->actions().at(0)->trigger());
        EXPECT_EQ(messages.Texts, QStringList{c.Message});
        EXPECT_EQ(window.cbRodzaj->currentIndex(), 2);
        // Makes "Luty" active again with harmless contents, so that it is entry 0 in the menu of
        // the next case.
        Exec(QStringLiteral("UPDATE WARUNKI_PRESELEKCJI_ZEST SET AKTYWNY = 1, WARUNKI = '{}' "
                            "WHERE ID_WARUNKI_PRESELEKCJI_ZEST = 3"));
    }
}

TEST_F(PreselectionTest, AControlWithoutThePlainSetUpIsSetUpForItsDocumentGroup)
{
    TfObroty window;
    auto* frame = new preselectiontest::TGroupFrame(window.Pedycja);
    frame->setObjectName(QStringLiteral("frGrupa"));
    frame->FGrupaDok = QStringLiteral("7");
    frame->Value = QStringLiteral("PZ;WZ");
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    // Stores the captured values under condition 3; the frame's value is then cleared, so the text
    // seen at the end can only come from the restore.
    ZapiszWarunki(3, provider->Wartosc());
    frame->Value.clear();
    provider->PM()->actions().at(0)->trigger();
    EXPECT_EQ(frame->Value, QStringLiteral("PZ;WZ"));
    // The text "7" from FGrupaDok arrives as the number 7, and the set-up runs once.
    EXPECT_EQ(frame->Grupy, QList<int>{7});
}

TEST_F(PreselectionTest, PresetsRoundTripThroughSaveAs)
{
    TfObroty window;
    window.cbA->setChecked(true);
    window.edOd->setText(QStringLiteral("od, \"cudzysłów\""));
    window.cbRodzaj->setCurrentIndex(1);
    window.cbB->setChecked(true);
    window.frOkres->Value = QStringLiteral("Q1");
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    // The checked condition is the one the dialog proposes, as the handler below verifies.
    provider->PM()->actions().at(0)->setChecked(true);
    wintest::WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TFSaveAsEd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->CB_Nazwa->Text(), QStringLiteral("Luty"));
        dialog->CB_Nazwa->setFocus();
        ASSERT_NE(dialog->CB_Nazwa->ComboWew(), nullptr);
        // One step down goes from "Luty" to "Styczeń", so the values are saved under id 1.
        QTest::keyClick(dialog->CB_Nazwa->ComboWew(), Qt::Key_Down);
        QTest::mouseClick(dialog->BBzapisz, Qt::LeftButton);
    });
    // Counting the two conditions and the separator, "Zapisz jako..." is entry 3. The dialog runs
    // inside this call, which is why its handler was registered first.
    provider->PM()->actions().at(3)->trigger();
    EXPECT_FALSE(provider->PM()->actions().at(0)->isChecked());
    EXPECT_TRUE(provider->PM()->actions().at(1)->isChecked());
    EXPECT_TRUE(Warunki(1).contains(QStringLiteral("Q1"))) << Warunki(1).toStdString();

    // Most of the controls are changed, so that the checks after the next trigger show restored
    // values and not leftovers.
    window.cbA->setChecked(false);
    window.edOd->clear();
    window.cbRodzaj->setCurrentIndex(0);
    window.frOkres->Value.clear();
    provider->PM()->actions().at(1)->trigger();
    EXPECT_TRUE(window.cbA->isChecked());
    EXPECT_TRUE(window.cbB->isChecked());
    EXPECT_EQ(window.edOd->text(), QStringLiteral("od, \"cudzysłów\""));
    EXPECT_EQ(window.cbRodzaj->currentIndex(), 1);
    EXPECT_EQ(window.frOkres->Value, QStringLiteral("Q1"));
    // Here the condition does contain the frame, so it is set up again, exactly once.
    EXPECT_EQ(window.frOkres->Ustawienia, 1);
}

TEST_F(PreselectionTest, SavingWithoutConditionsTellsSo)
{
    wintest::TMessages messages;
    QMenu menu;
    menu.addAction(QStringLiteral("Zapisz jako..."))->setData(0);
    // The menu holds the command but no condition, so there is nothing to save under and the user
    // gets a message.
    ZapiszJako(&menu, QStringLiteral("{}"));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Brak zdefiniowanych warunków preselekcji, pod którymi można "
                                                         "zapisać aktualne wartości zestawienia")});
}

TEST_F(PreselectionTest, ClosingTheTopWindowMakesTheLowerButtonCurrent)
{
    TfObroty lower(QStringLiteral("Obroty"));
    TWPZprovider* provider = PodajWPZprovider(&lower);
    provider->AddButton();
    QPushButton* lowerButton = provider->Button();
    {
        TfObroty upper(QStringLiteral("Inne'); DELETE FROM X; --"));
        PodajWPZprovider(&upper)->AddButton();
        // The second window took over the provider, so the pointer obtained for the first one now
        // gives the other button.
        EXPECT_NE(provider->Button(), lowerButton);
    }
    // Destroying the upper window brings back the lower window's button, statement and menu.
    EXPECT_EQ(provider->Button(), lowerButton);
    EXPECT_EQ(provider->Zestawienie(), QStringLiteral("Obroty"));
    EXPECT_EQ(Menu(provider->PM()).first(), QStringLiteral("Luty"));
}

TEST_F(PreselectionTest, TwoControlsWithOneKeyAreNumbered)
{
    TfObroty window;
    // Same name and same parent as edOd, hence the same key.
    auto* twin = window.Add<QLineEdit>(QStringLiteral("edOd"));
    twin->setText(QStringLiteral("drugi"));
    window.edOd->setText(QStringLiteral("pierwszy"));
    TWPZprovider* provider = PodajWPZprovider(&window);
    const QString json = provider->Wartosc();
    window.edOd->clear();
    twin->clear();
    const TPropertyMap map = TPropertyMapSaver::FillOut(TPropertyMapSaver::UnSerialize(json));
    const QString key = QStringLiteral("edOd") + window.Pedycja->objectName();
    // The second control's key gets "#2" added, so its value does not replace the first one's. The
    // text was captured before both edits were cleared.
    EXPECT_NE(std::find(map.begin(), map.end(), std::pair(key + QStringLiteral("#2"), QStringLiteral("drugi"))),
              map.end());
}

TEST_F(PreselectionTest, TheListShowsEveryConditionOfTheStatementAndANewOneTakesTheWindowsValues)
{
    TfObroty window;
    window.edOd->setText(QStringLiteral("2026 03"));
    TWPZprovider* provider = PodajWPZprovider(&window);
    provider->AddButton();
    int rows = -1;
    wintest::WhenModal([&rows](QWidget* modal) {
        auto* list = qobject_cast<TFWarunkiPreselekcjiZestawienia*>(modal);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Warunki preselekcji zestawienia"));
        // The list counts 3 rows, the inactive one included, while the menu shows two.
        rows = list->QueryMain()->RecordCount();
        // The edit window opens inside the list's own modal loop, so its handler is registered
        // before F3 is pressed.
        wintest::WhenModal(
            [list](QWidget* edit) {
                auto* ed = qobject_cast<TFWarunkiPreselekcjiZestawieniaEd*>(edit);
                ASSERT_NE(ed, nullptr);
                QTest::keyClicks(ed->DBE_Nazwa, QStringLiteral("Marzec"));
                ed->DBCB_Aktywny->setChecked(true);
                QTest::mouseClick(ed->BBzapisz, Qt::LeftButton);
                // The list is closed from the event loop, after this handler has returned and the
                // save click is over; the outer trigger can then come back.
                QTimer::singleShot(0, list, [list] { list->close(); });
            },
            list);
        QTest::keyClick(list->DBGrid(), Qt::Key_F3);
    });
    provider->PM()->actions().last()->trigger();
    EXPECT_EQ(rows, 3);
    // The generator stood at 100, so the new row is 101. The statement's name was not typed by the
    // user; it comes from the window.
    EXPECT_EQ(Warunki(101, QStringLiteral("NAZWA || '/' || ZEZTAWIENIE || '/' || AKTYWNY")),
              QStringLiteral("Marzec/Obroty/1"));
    EXPECT_TRUE(Warunki(101).contains(QStringLiteral("2026 03"))) << Warunki(101).toStdString();
    // The menu was rebuilt after the list closed, with the new condition in its place by name.
    EXPECT_EQ(Menu(provider->PM()), (QStringList{"Luty", "Marzec", "Styczeń", "-", "Zapisz jako...", "Definiuj"}));
}

TEST_F(PreselectionTest, EditingAConditionKeepsItsValues)
{
    TfObroty window;
    // This text differs from the stored condition and would show up in it if editing took over the
    // window's current values.
    window.edOd->setText(QStringLiteral("inne"));
    PodajWPZprovider(&window)->AddButton();
    const QString before = Warunki(3);
    // The list is opened directly here and not from the menu, so the statement it works on is set
    // by hand before Mcreate.
    PreselekcjaZestawienie = QStringLiteral("Obroty");
    TFWarunkiPreselekcjiZestawienia list;
    list.Mcreate(false);
    list.show();
    QTest::keyClick(list.DBGrid(), Qt::Key_Down);
    wintest::WhenModal([](QWidget* edit) {
        auto* ed = qobject_cast<TFWarunkiPreselekcjiZestawieniaEd*>(edit);
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), ed->DBE_Nazwa);
        ed->DBE_Nazwa->selectAll();
        QTest::keyClicks(ed->DBE_Nazwa, QStringLiteral("Luty 2026"));
        ed->DBCB_Aktywny->setChecked(false);
        QTest::mouseClick(ed->BBzapisz, Qt::LeftButton);
    }, &list);
    // Makes sure the step down landed on "Luty"; otherwise F5 would edit another condition.
    ASSERT_EQ(list.GetAktId(), 3);
    QTest::keyClick(list.DBGrid(), Qt::Key_F5);
    EXPECT_TRUE(list.DataModified());
    EXPECT_EQ(Warunki(3, QStringLiteral("NAZWA || '/' || AKTYWNY")), QStringLiteral("Luty 2026/0"));
    // Name and active flag were saved, while the stored values are the same text as before.
    EXPECT_EQ(Warunki(3), before);
}

TEST_F(PreselectionTest, TheListIsAJoinTreeListWithRequiredIdAndName)
{
    PreselekcjaZestawienie = QStringLiteral("Obroty");
    TFWarunkiPreselekcjiZestawienia list;
    list.Mcreate(false);
    TvhQuery& query = *list.QueryMain();
    QStringList fields;
    for (int i = 0; i < query.FieldCount(); ++i)
        fields << query.Fields()[i]->FieldName();
    // The stored values are not among the list's columns.
    EXPECT_EQ(fields, (QStringList{"ID_WARUNKI_PRESELEKCJI_ZEST", "NAZWA", "AKTYWNY"}));
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(list.PlikDoDruku, &query);
    TJoinMaker* maker = list.WndJoinMaker();
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(maker->MasterJoinTable()->TablePrefix, QStringLiteral("M"));
    // Id and name are marked as always displayed, the active flag is not.
    EXPECT_TRUE(maker->AlwaysDisplay(QStringLiteral("M.ID_WARUNKI_PRESELEKCJI_ZEST")));
    EXPECT_TRUE(maker->AlwaysDisplay(QStringLiteral("M.NAZWA")));
    EXPECT_FALSE(maker->AlwaysDisplay(QStringLiteral("M.AKTYWNY")));
    EXPECT_TRUE(list.AW_KolumnyDisp->isVisible());
    // The detail query finds its row by the id alone, passed as a parameter.
    EXPECT_EQ(list.QDetails()->SqlWhereProg(),
              QStringLiteral("(M.ID_WARUNKI_PRESELEKCJI_ZEST = :ID_WARUNKI_PRESELEKCJI_ZEST)"));
}

} // namespace

#include "PreselectionTest.moc"
