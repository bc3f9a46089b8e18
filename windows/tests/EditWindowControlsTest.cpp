/*
 * Tests how an edit window treats its data controls, its ways of closing and its translation
 * button. The fixture opens a one-row query in a running transaction, and the windows bind their
 * controls to it through a shared data source. Most tests set the key that decides the mode, queue
 * actions for the modal loop, and then call ShowModal(), whose result shows whether the window
 * saved or cancelled. The translation test shows its window without a modal loop and puts a
 * recorder in place of the manager.
 */
#include "windows/edit/formaEDYCJA.h"
#include "windows/edit/TranslationHooks.h"

#include "controls/buttons/vhDbNavigator.h"
#include "controls/buttons/vhEditBtns.h"
#include "controls/edits/DBCzasEdit.h"
#include "controls/edits/DBEdit.h"
#include "controls/lists/vhDBLookupComboBox.h"
#include "controls/menus/vhDBPopupMenu.h"
#include "controls/rich/vhRichEdit.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Anna belongs to group 2 and has a time of 1.5, so her window should show "Administratorzy" and
// "01:30".
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE GRUPAUZYT (ID_GRUPAUZYT INTEGER NOT NULL, NAZWAGRUPY VARCHAR(40), AKTYWNY SMALLINT,
  CONSTRAINT PK_GRUPAUZYT PRIMARY KEY (ID_GRUPAUZYT));
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL, NAZWA VARCHAR(40), ID_GRUPAUZYT INTEGER,
  CZAS NUMERIC(18,4), CONSTRAINT PK_UZYTKOWNIK PRIMARY KEY (ID_UZYTKOWNIK));
INSERT INTO GRUPAUZYT VALUES (1, 'Księgowość', 1);
INSERT INTO GRUPAUZYT VALUES (2, 'Administratorzy', 1);
INSERT INTO UZYTKOWNIK VALUES (1, 'Anna', 2, 1.5);
GRANT ALL ON GRUPAUZYT TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
)");
}

// The user's edit window: the name, the group, the working time, a kept-editable note and the row tools.
class TUserWindow : public TformaEDYCJAv2 {
public:
    // The controls are children of Pedycja and the menu is a child of the window, so Qt deletes
    // them; the pointers below own nothing. The source belongs to the caller and must outlive the
    // window.
    explicit TUserWindow(TDataSource* source)
    {
        setWindowTitle(QStringLiteral("Użytkownik"));
        Pedycja->resize(480, 200);
        auto* layout = new QVBoxLayout(Pedycja);
        Nazwa = new TDBEdit(Pedycja);
        Nazwa->SetDataSource(source);
        Nazwa->SetDataField(QStringLiteral("NAZWA"));
        layout->addWidget(Nazwa);
        Grupa = new TvhDBLookupComboBox(Pedycja);
        Grupa->ListTableName = QStringLiteral("GRUPAUZYT");
        Grupa->ListID_FieldName = QStringLiteral("ID_GRUPAUZYT");
        Grupa->ListDisplayFields = QStringLiteral("NAZWAGRUPY");
        Grupa->SetDataSource(source);
        Grupa->SetDataField(QStringLiteral("ID_GRUPAUZYT"));
        layout->addWidget(Grupa);
        Czas = new TDBCzasEdit(Pedycja);
        // The number is treated as an amount of hours, so the stored 1.5 is displayed as 01:30.
        Czas->SetRodzajCzasu(CzasEdit::rIloscGodz);
        Czas->SetDataSource(source);
        Czas->SetDataField(QStringLiteral("CZAS"));
        layout->addWidget(Czas);
        Uwagi = new QLineEdit(Pedycja);
        // This plain field is not bound to data, and with this Tag it has to stay editable when
        // the window is in show mode.
        Uwagi->setProperty("Tag", 1024);
        layout->addWidget(Uwagi);
        Opis = new TvhRichEdit(Pedycja);
        layout->addWidget(Opis);
        Przyciski = new TvhEditBtns(Pedycja);
        layout->addWidget(Przyciski);
        Nawigator = new TvhDbNavigator(Pedycja);
        Nawigator->SetDataSource(source);
        layout->addWidget(Nawigator);
        Menu = new TvhDBPopupMenu(this);
        Menu->SetDataSource(source);
    }

    TDBEdit* Nazwa = nullptr;
    TvhDBLookupComboBox* Grupa = nullptr;
    TDBCzasEdit* Czas = nullptr;
    QLineEdit* Uwagi = nullptr;
    TvhRichEdit* Opis = nullptr;
    TvhEditBtns* Przyciski = nullptr;
    TvhDbNavigator* Nawigator = nullptr;
    TvhDBPopupMenu* Menu = nullptr;
};

// The data source is declared last and so destroyed first, followed by the query, the transaction,
// the connection and the database file.
class EditWindowControlsTest : public ::testing::Test {
protected:
    EditWindowControlsTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        FQuery.IgnoreCache();
        FQuery.SetDatabase(&FDb);
        FQuery.SetTransaction(&FTr);
        FQuery.SetSelectSQL(QStringLiteral("SELECT * FROM UZYTKOWNIK"));
        FQuery.Open();
        // The query has no persistent fields, so its fields can be looked up only after Open().
        // The label set next is the name that appears in the message about a missing value.
        FQuery.FieldByName(QStringLiteral("NAZWA"))->SetRequired(true);
        FQuery.FieldByName(QStringLiteral("NAZWA"))->SetDisplayLabel(QStringLiteral("Nazwa"));
        FSource.SetDataSet(&FQuery);
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    TvhQuery FQuery;
    TDataSource FSource;
};

TEST_F(EditWindowControlsTest, ShowModeMakesEveryDataControlReadOnlyUntilClosed)
{
    TUserWindow window(&FSource);
    window.SetklEdycji(Global::F2);
    int shown = -1;
    // The checks run inside the modal loop because the read-only state is lifted when the window
    // closes, so after ShowModal() it would be too late.
    wintest::WhenModal([&](QWidget*) {
        EXPECT_TRUE(window.BBzapisz->isHidden());
        EXPECT_EQ(window.BBanuluj->text(), QStringLiteral("&Zamknij"));
        EXPECT_TRUE(window.Nazwa->ReadOnly());
        EXPECT_TRUE(window.Grupa->ReadOnly());
        EXPECT_TRUE(window.Czas->ReadOnly());
        EXPECT_FALSE(window.Uwagi->isReadOnly());
        EXPECT_TRUE(window.Opis->ReadOnly());
        EXPECT_FALSE(window.Opis->MemoModeButtonVisible()) << "the panel itself is switched, not only its editor";
        EXPECT_FALSE(window.Menu->Enabled());
        EXPECT_FALSE(window.Nawigator->isEnabled());
        EXPECT_TRUE(window.BBTranslate->isHidden());
        EXPECT_EQ(window.Grupa->currentText(), QStringLiteral("Administratorzy"));
        EXPECT_EQ(window.Czas->text(), QStringLiteral("01:30"));
        // The buttons are placed from the right edge: help ends 2 pixels before it, and the close
        // button ends 2 pixels before help.
        EXPECT_EQ(window.BBanuluj->x() + window.BBanuluj->width(), window.BBpomoc->x() - 2);
        EXPECT_EQ(window.BBpomoc->x() + window.BBpomoc->width(), window.width() - 2);
        window.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("edit-window-show-mode.png")));
        // Without this key press the window would stay open and ShowModal() would not return.
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    shown = window.ShowModal();
    EXPECT_EQ(shown, mrCancel);
    // Closing must undo the show mode, so that the same window can be used for editing afterwards.
    EXPECT_FALSE(window.Nazwa->ReadOnly());
    EXPECT_FALSE(window.Grupa->ReadOnly());
    EXPECT_FALSE(window.Opis->ReadOnly());
    EXPECT_TRUE(window.Opis->MemoModeButtonVisible());
    EXPECT_TRUE(window.Menu->Enabled());
}

TEST_F(EditWindowControlsTest, AnEmptyRequiredNameStopsTheSaveWithItsMessage)
{
    wintest::TMessages messages;
    TUserWindow window(&FSource);
    window.SetklEdycji(Global::F5);
    // The record is put into edit state first, so that the typing below can change it.
    FQuery.Edit();
    wintest::WhenModal([&](QWidget*) {
        window.Nazwa->setFocus();
        window.Nazwa->selectAll();
        QTest::keyClick(window.Nazwa, Qt::Key_Delete);
        // The first save is refused: the window stays and the focus is on the empty field. After
        // "Ewa" is typed the second one passes, so just one message is collected.
        QTest::mouseClick(window.BBzapisz, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), window.Nazwa);
        QTest::keyClicks(window.Nazwa, QStringLiteral("Ewa"));
        QTest::mouseClick(window.BBzapisz, Qt::LeftButton);
    });
    EXPECT_EQ(window.ShowModal(), mrOk);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Pole \"Nazwa\" wymaga podania wartości.")});
    EXPECT_EQ(FQuery.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Ewa"));
    // Drops whatever is still in the edit buffer before the fixture is taken down.
    FQuery.Cancel();
}

// One answer to the closing question and what should follow. Result is what ShowModal() returns,
// which for a window that stays open comes from the test's own done() call.
struct TCloseCase {
    TKomButtonType Answer;
    bool StaysOpen;
    int Result;
};

TEST_F(EditWindowControlsTest, TheTitleBarCloseOffersSaveCancelOrBackToEditing)
{
    // The three answers stand for saving, cancelling and going back to editing, in that order.
    const TCloseCase cases[] = {
        {TKomButtonType::kDod1, false, mrOk},
        {TKomButtonType::kDod2, false, mrCancel},
        {TKomButtonType::kDod3, true, mrCancel},
    };
    for (const TCloseCase& c : cases) {
        wintest::TMessages messages({c.Answer});
        TUserWindow window(&FSource);
        window.SetklEdycji(Global::F5);
        // The options are a set of bits, so the enum value is used as a shift and not passed
        // directly.
        window.SetClosingWindowOptions(1u << cwoSelectCloseAction);
        bool open = false;
        wintest::WhenModal([&](QWidget*) {
            window.close();
            open = window.isVisible();
            // In the back-to-editing case the window is still open, and unless the test ends it
            // here the modal loop would run on forever.
            if (open)
                window.done(mrCancel);
        });
        const int result = window.ShowModal();
        EXPECT_EQ(open, c.StaysOpen) << int(c.Answer);
        EXPECT_EQ(result, c.Result) << int(c.Answer);
        // An empty list shows that the question was asked and its answer used.
        EXPECT_TRUE(PresetAnswers.isEmpty()) << int(c.Answer);
    }
}

TEST_F(EditWindowControlsTest, EscWithTheCancelQuestionAnsweredNoKeepsTheWindow)
{
    // The answers are taken in order: the first Esc meets "no" and the window stays, the second
    // meets "yes" and it closes with mrCancel.
    wintest::TMessages messages({TKomButtonType::kNie, TKomButtonType::kTak});
    TUserWindow window(&FSource);
    window.SetklEdycji(Global::F5);
    window.SetClosingWindowOptions(1u << cwoAskBeforeCancel);
    bool openAfterNo = false;
    wintest::WhenModal([&](QWidget*) {
        QTest::keyClick(&window, Qt::Key_Escape);
        openAfterNo = window.isVisible();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(window.ShowModal(), mrCancel);
    EXPECT_TRUE(openAfterNo);
    EXPECT_TRUE(PresetAnswers.isEmpty());
}

// Notes what the edit windows ask of the translation manager.
class TRecordingTranslations : public ITranslationMgr {
public:
    // Allows every table and notes which names were asked for.
    bool MoznaTlumaczycDlaTabeli(const QString& TableNames) override
    {
        Asked << TableNames;
        return true;
    }
    // Keeps the table and row as one string, such as "uzytkownik:1", which is easy to compare.
    void Prepare(const QString& TableName, int RowId, int, const QVariant&) override
    {
        Prepared << QStringLiteral("%1:%2").arg(TableName).arg(RowId);
    }
    // True once any row has been noted, so an attempt without a row to name counts as unprepared.
    bool GetPrepared() override { return !Prepared.isEmpty(); }
    bool Run(bool ReadOnly) override
    {
        Runs << ReadOnly;
        return true;
    }
    bool CzyOdwrocicKolejnoscColumn(const QString&) override { return false; }

    QStringList Asked;
    QStringList Prepared;
    QList<bool> Runs;
};

TEST_F(EditWindowControlsTest, TranslationTakesTheControlsQueriesWhoeverOwnsTheirSources)
{
    wintest::TMessages messages;
    TRecordingTranslations translations;
    // The global points to a local object, so it is reset at the end of the test, before that
    // object goes.
    TranslationMgr = &translations;
    FQuery.SetPrimaryTableName(QStringLiteral("uzytkownik"));
    TformaEDYCJA window;
    auto* name = new TDBEdit(window.Pedycja);
    // The source belongs to the fixture and not to the window, so the query can be found only
    // through the control.
    name->SetDataSource(&FSource);
    name->SetDataField(QStringLiteral("NAZWA"));
    window.SetklEdycji(Global::F2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.BBTranslate->isVisible());
    // The permission question carries the table name in upper case, while Prepare below receives
    // it as it was set on the query.
    EXPECT_EQ(translations.Asked, QStringList(QStringLiteral("UZYTKOWNIK")));

    // Without id columns there is no row to name: nothing is prepared and nothing fails.
    QTest::mouseClick(window.BBTranslate, Qt::LeftButton);
    EXPECT_TRUE(translations.Prepared.isEmpty());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();

    FQuery.SetIdColumns(QStringLiteral("ID_UZYTKOWNIK"));
    QTest::mouseClick(window.BBTranslate, Qt::LeftButton);
    EXPECT_EQ(translations.Prepared, QStringList(QStringLiteral("uzytkownik:1")));
    // The window is in show mode, so the manager is run as read-only.
    EXPECT_EQ(translations.Runs, QList<bool>({true}));
    window.done(mrCancel);
    TranslationMgr = nullptr;
}

TEST_F(EditWindowControlsTest, AWindowWithoutCancelForEditSavesWhenClosed)
{
    wintest::TMessages messages;
    TUserWindow window(&FSource);
    // With cancelling switched off for F5 the cancel button is hidden, and closing the window
    // means saving.
    window.FWylaczAnulujDlaF5 = true;
    window.SetklEdycji(Global::F5);
    FQuery.Edit();
    // Emptying the required name makes the first close fail its check, so the window stays open.
    // Once the name is "Ola", the second close goes through and gives mrOk.
    FQuery.FieldByName(QStringLiteral("NAZWA"))->Clear();
    bool openAfterRefusal = false;
    wintest::WhenModal([&](QWidget*) {
        EXPECT_TRUE(window.BBanuluj->isHidden());
        window.close();
        openAfterRefusal = window.isVisible();
        FQuery.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Ola"));
        window.close();
    });
    EXPECT_EQ(window.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterRefusal);
    FQuery.Cancel();
}

} // namespace
