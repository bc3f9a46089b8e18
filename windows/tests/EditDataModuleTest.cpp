/*
 * Runs add, edit, copy and delete on a small Firebird database and checks the stored rows,
 * returned ids, transaction state and messages. A test makes a module with TDmEdycjaV2::Create and
 * calls ObsKl with a key and an id; the call blocks while the window is open, so the user's steps
 * are arranged beforehand. On save the window's BeforePostDane moves the typed name into the
 * query. The fixture sets the global database and transaction before a module is made. Further
 * tests cover window hooks and settings, WykonajObsKlStd, single statements and TREDmEdycja.
 */
#include "foundation/settings/propSaver.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/forms/OknaHooks.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "windows/tests/MiastoWindowV1.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The generator stands at 20000, so the first id drawn is 20001, the number the tests expect for a
// new row. Row 10000 is refused for deletion as predefined, while 10001 can be edited and deleted.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_MIASTO PRIMARY KEY (ID_MIASTO));
CREATE GENERATOR GEN_MIASTO;
SET GENERATOR GEN_MIASTO TO 20000;
INSERT INTO MIASTO VALUES (1, 'Łódź');
INSERT INTO MIASTO VALUES (10000, 'Stałe');
INSERT INTO MIASTO VALUES (10001, 'Kraków');
GRANT ALL ON MIASTO TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_MIASTO TO PUBLIC;
)");
}

// The window of a city: the name typed in an edit goes into the field on save.
class TMiastoWindow : public TREformaEDYCJAv2 {
public:
    TMiastoWindow()
    {
        // The edit sits on the base window's panel, which owns it as its Qt parent.
        Nazwa = new QLineEdit(Pedycja);
        Nazwa->setGeometry(10, 10, 200, 23);
    }
    // The edit is not bound to the field, so without this step the typed name would never reach
    // the saved row.
    void BeforePostDane() override
    {
        GetDmEdycja()->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->SetAsString(Nazwa->text());
    }
    // Notes the name found in each query reported as opened, so a test can tell that the hook ran
    // and on which row.
    void PoOtwarciuZapytania(TvhQuery* AQuery) override { Otwarte << AQuery->FieldByName(QStringLiteral("NAZWA"))->AsString(); }
    QLineEdit* Nazwa = nullptr;
    QStringList Otwarte;
};

// A city window with no cancel button for an edit, which asks before cancelling otherwise.
class TMiastoWindowBezAnuluj : public TMiastoWindow {
public:
    TMiastoWindowBezAnuluj()
    {
        FWylaczAnulujDlaF5 = true;
        // The options are a set of bits, so the enum value is used as a shift count. The test of
        // this window expects no message at all, so the question must not come up during an edit.
        SetClosingWindowOptions(1u << cwoAskBeforeCancel);
    }
};

// The module of a city, with its edit query and window.
class TDmMiasto : public TDmEdycjaV2 {
public:
    using TDmEdycjaV2::TDmEdycjaV2;

protected:
    // Prepares the query in a fixed order: table, id column and SQL first, then one open to learn
    // the fields, then the modification statements. Only after that are the query and the window
    // factory handed to the module.
    void AfterCreateDM() override
    {
        FQuery.SetPrimaryTableName(QStringLiteral("MIASTO"));
        FQuery.SetIdColumns(QStringLiteral("ID_MIASTO"));
        FQuery.SqlSet(QStringLiteral("ID_MIASTO, NAZWA"), QStringLiteral("MIASTO"),
                      QStringLiteral("ID_MIASTO = :ID_MIASTO"));
        // The modification statements are made from the fields, known once the query was open.
        FQuery.SetTransaction(TransactionEdit());
        // No row has the id 0, so this open brings the field list and no data.
        FQuery.Params().Items(0).SetAsInteger(0);
        FQuery.vhOpen(QString());
        FQuery.CreateEditable(TransactionEdit(), true, false, false);
        // Closed again, since ObsKl opens the query anew for the row it is asked for.
        FQuery.vhClose(QString());
        SetEditQuery(&FQuery);
        // The module gets a function that makes the window, not a window, so a derived module can
        // exchange it.
        SetOknoEdClass([](QWidget*) { return new TMiastoWindow; });
    }

private:
    TvhQuery FQuery;
};

class TDmMiastoBezAnuluj : public TDmMiasto {
public:
    using TDmMiasto::TDmMiasto;

protected:
    void AfterCreateDM() override
    {
        // The base call comes first because it sets a factory of its own, which the next line
        // replaces.
        TDmMiasto::AfterCreateDM();
        SetOknoEdClass([](QWidget*) { return new TMiastoWindowBezAnuluj; });
    }
};

// Gives each test a fresh database and puts it into the global pointers, from which Create, called
// without arguments, lets the module work. The destructor clears the pointers before the members
// they point to are destroyed.
class EditDataModuleTest : public ::testing::Test {
protected:
    EditDataModuleTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~EditDataModuleTest() override
    {
        // A test's rights handler may refer to that test's local variables, so it must not stay
        // installed after it.
        JestPrawoDoAkcjiOknaHandler = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Reads in a transaction of its own, so it sees committed data only, even while a window is
    // still open. A missing row gives an empty string, which the delete tests rely on.
    QString NazwaOf(int id)
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        return reader.PodajzQuery("NAZWA", "MIASTO", "ID_MIASTO = " + QString::number(id)).AsString();
    }

    // Types the name into the open window and saves it.
    static void TypeAndSave(const QString& name)
    {
        // The name is captured by value because the callback runs later, when this function has
        // already returned.
        wintest::WhenModal([name](QWidget* modal) {
            auto* window = static_cast<TMiastoWindow*>(modal);
            window->Nazwa->setText(name);
            QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
            // A refused save leaves the window open; close it so the test can report why.
            if (window->isVisible())
                window->done(mrCancel);
        });
    }

    // Members are destroyed in reverse order: the transaction goes before the connection, and the
    // connection before the database file.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(EditDataModuleTest, AnAddSavedInTheWindowIsCommittedAndReturnsTheNewId)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 0;
    TypeAndSave(QStringLiteral("Gdańsk"));
    // The id goes both ways: it enters as 0 and comes back as the key of the saved row.
    EXPECT_TRUE(module->ObsKl(Global::F3, id));
    EXPECT_EQ(id, 20001);
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Gdańsk"));
    // A finished operation leaves nothing open, neither the transaction nor the query.
    EXPECT_FALSE(module->TransactionEdit()->InTransaction());
    EXPECT_FALSE(module->EditQuery()->Active());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

// A city whose id is drawn only when the row is saved.
class TDmMiastoIdPrzyZapisie : public TDmMiasto {
public:
    TDmMiastoIdPrzyZapisie(QObject* AOwner, TfShowRaportRtf* ARaport, TvhTransaction* ATransaction)
        : TDmMiasto(AOwner, ARaport, ATransaction)
    {
        // With the automatic id off, the row has none until BeforeInsertEd draws it.
        WithAutoId = false;
    }

protected:
    void BeforeInsertEd() override
    {
        EditQuery()->FieldByName(QStringLiteral("ID_MIASTO"))
            ->SetAsInteger(EditQuery()->GetNextIdValue(QString()));
    }
};

TEST_F(EditDataModuleTest, AnAddWhoseIdIsGivenAtTheSaveReturnsTheSavedRowsId)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiastoIdPrzyZapisie>();
    int32_t id = 0;
    TypeAndSave(QStringLiteral("Gdynia"));
    // The new id does not exist when the window opens, so ObsKl has to take it from the row after
    // the save. The assert keeps the following checks from running on an id that was never set.
    ASSERT_TRUE(module->ObsKl(Global::F3, id)) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(id, 20001);
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Gdynia"));
}

TEST_F(EditDataModuleTest, AnEditCancelledInTheWindowRollsBackAndAbortsSilently)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 10001;
    wintest::WhenModal([](QWidget* modal) {
        auto* window = static_cast<TMiastoWindow*>(modal);
        window->Nazwa->setText(QStringLiteral("Zmienione"));
        // The Escape goes to the edit, not to the window, as it would for a user who is still
        // typing.
        QTest::keyClick(window->Nazwa, Qt::Key_Escape);
    });
    EXPECT_FALSE(module->ObsKl(Global::F5, id));
    // The changed text was never committed, and the empty message list below shows that the cancel
    // is not reported as an error.
    EXPECT_EQ(NazwaOf(10001), QStringLiteral("Kraków"));
    EXPECT_FALSE(module->TransactionEdit()->InTransaction());
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(EditDataModuleTest, AnEditWindowWithoutCancelSavesWhenClosedAndIgnoresEsc)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiastoBezAnuluj>();
    int32_t id = 10001;
    bool cancelHidden = false;
    bool openAfterEsc = false;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TMiastoWindow*>(modal);
        // isHidden() tells that the button itself was hidden, whatever the state of its parents.
        cancelHidden = window->BBanuluj->isHidden();
        window->Nazwa->setText(QStringLiteral("Tarnów"));
        QTest::keyClick(window->Nazwa, Qt::Key_Escape);
        // Taken before the close: Escape must do nothing here, while closing the window must save.
        openAfterEsc = window->isVisible();
        window->close();
        // If the save were refused, the window would stay open and ObsKl would never return;
        // hiding it lets the test go on to its checks.
        if (window->isVisible())
            window->hide();
    });
    EXPECT_TRUE(module->ObsKl(Global::F5, id));
    EXPECT_TRUE(cancelHidden);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(NazwaOf(10001), QStringLiteral("Tarnów"));
    EXPECT_EQ(module->OknoEd()->WewModalResult, mrOk);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

TEST_F(EditDataModuleTest, TheCancelButtonLeavesAbortInTheInnerResultAndCancelToTheCaller)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 10001;
    wintest::WhenModal([](QWidget* modal) {
        QTest::mouseClick(static_cast<TMiastoWindow*>(modal)->BBanuluj, Qt::LeftButton);
    });
    EXPECT_FALSE(module->ObsKl(Global::F5, id));
    // One click leaves two results: mrAbort in the window's own field and mrCancel in the dialog
    // result.
    EXPECT_EQ(module->OknoEd()->WewModalResult, mrAbort);
    EXPECT_EQ(module->OknoEd()->result(), mrCancel);
}

TEST_F(EditDataModuleTest, AModuleWithMdiWindowsRunsItsWindowInTheAreaAndWaitsForIt)
{
    wintest::TMessages messages;
    QMdiArea area;
    // The hook refers to the local area, so it is cleared right after the call and before the area
    // is destroyed.
    OknaHooks.ObszarMDI = [&area] { return &area; };
    area.show();
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->IsMdi = true;
    int32_t id = 10001;
    bool inArea = false;
    // Both flags start with the value that fails the test, so a callback that never reached the
    // window cannot pass for a success.
    bool modal = true;
    // The window in the area is not modal, so WhenModal would have nothing to catch; a timer looks
    // for it every 10 ms while ObsKl waits.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = static_cast<TMiastoWindow*>(module->OknoEd());
        if (window == nullptr || !window->isVisible())
            return;
        // Stopped before the click, so the steps run just once even if saving handles further
        // events.
        poll.stop();
        // The area must hold exactly one subwindow, and that one must wrap the module's window.
        inArea = area.subWindowList().size() == 1 && area.subWindowList().front()->widget() == window;
        modal = QApplication::activeModalWidget() != nullptr;
        window->Nazwa->setText(QStringLiteral("Płock"));
        QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
    });
    poll.start();
    EXPECT_TRUE(module->ObsKl(Global::F5, id));
    OknaHooks.ObszarMDI = nullptr;
    EXPECT_TRUE(inArea);
    EXPECT_FALSE(modal);
    EXPECT_EQ(NazwaOf(10001), QStringLiteral("Płock"));
    EXPECT_EQ(module->OknoEd()->windowTitle(), module->OpisAktRec_NazwaRec());
}

TEST_F(EditDataModuleTest, AnAddCommittedFromTheWindowGoesOnAsAnEditOfTheSavedRow)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 0;
    QString committed;
    Global::Tklawisz key = Global::F0;
    int32_t recordId = 0;
    bool editing = false;
    QStringList reopened;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TMiastoWindow*>(modal);
        window->Nazwa->setText(QStringLiteral("Sopot"));
        // PostDane is called on the module directly here, so the typed name is first moved into
        // the field by hand.
        window->BeforePostDane();
        module->PostDane(false, false, true);
        window->CommitPozostawDoEdycji();
        // Read while the window is still open, so the name can only come from the commit just
        // made.
        committed = NazwaOf(20001);
        // The add has turned into an edit: the key goes from F3 to F5, the window knows its row
        // 20001 and the query is in edit state again.
        key = window->GetklEdycji();
        recordId = window->PodajIdRekordu();
        editing = module->EditQuery()->State() == dsEdit;
        TvhQuery detail;
        // This second query shares the module's transaction. Opening it through the window has to
        // call PoOtwarciuZapytania, which notes "Sopot", the name saved so far.
        detail.SetDatabase(&FDb);
        detail.SetTransaction(module->TransactionEdit());
        detail.SetIdColumns(QStringLiteral("ID_MIASTO"));
        detail.SetSelectSQL(QStringLiteral("SELECT ID_MIASTO, NAZWA FROM MIASTO WHERE ID_MIASTO = :ID"));
        window->TS_QueryOpen(&detail, false, 20001);
        reopened = window->Otwarte;
        window->Nazwa->setText(QStringLiteral("Sopot Górny"));
        QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
        if (window->isVisible())
            window->hide();
    });
    EXPECT_TRUE(module->ObsKl(Global::F3, id)) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(committed, QStringLiteral("Sopot"));
    EXPECT_EQ(key, Global::F5);
    EXPECT_EQ(recordId, 20001);
    EXPECT_TRUE(editing);
    EXPECT_EQ(reopened, QStringList(QStringLiteral("Sopot")));
    // The second save changed row 20001. Had it been another add, this row would still say
    // "Sopot".
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Sopot Górny"));
}

TEST(EditWindowRegisterTest, TheRegisterGetsTheWindowAndRowAndTheWindowItsHooksBeforeGoing)
{
    QList<QPair<int32_t, int32_t>> shown;
    // The register is reached through a global function that stands in for its window and notes
    // what it is given. It refers to the local list, so it is cleared before that list goes.
    EditRegister::PokazRejestrOper = [&shown](biblStr::TRodzajBazyOkna ARodzajBazy, int32_t AWindowId, int32_t ARowId) {
        EXPECT_EQ(ARodzajBazy, biblStr::rboFirma);
        shown << qMakePair(AWindowId, ARowId);
    };
    {
        TMiastoWindow window;
        window.PokazRejestrOper(4560, 20001);
        // 2 to the power of 40 does not fit into 32 bits. Cut down it would be row 0, so an
        // exception has to come instead, and the list below still has just one entry.
        EXPECT_THROW(window.PokazRejestrOper(4560, int64_t(1) << 40), ERangeError);
        // A window made without a module has no row, which reads as 0.
        EXPECT_EQ(window.PodajIdRekordu(), 0);
    }
    EditRegister::PokazRejestrOper = nullptr;
    EXPECT_EQ(shown, (QList<QPair<int32_t, int32_t>>{{4560, 20001}}));

    // A window going by a deferred delete runs its hook while whole and frees its settings saver.
    struct TGoing : TMiastoWindow {
        explicit TGoing(bool& hook, bool& saverGone) : FHook(hook)
        {
            FPropSaver = std::make_unique<TpropSaver>();
            // The saver belongs to the window, so its destroyed signal is the sign that it was
            // freed with it.
            QObject::connect(FPropSaver.get(), &QObject::destroyed, [&saverGone] { saverGone = true; });
        }
        // Once the base destructor runs, a virtual call no longer reaches this override; the flag
        // is set only if the hook is called while the object is whole.
        void PrzedZwolnieniem() override { FHook = true; }
        // A reference to the test's variable, because the window is gone by the time the flag is
        // checked.
        bool& FHook;
    };
    bool hook = false;
    bool saverGone = false;
    (new TGoing(hook, saverGone))->deleteLater();
    // No event loop runs in this test, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hook);
    EXPECT_TRUE(saverGone);
}

TEST(EditWindowSettingsTest, ClosingTheWindowWritesItsSettings)
{
    QTemporaryDir folder;
    // Folder, user and cache switch are global; they are saved here and put back before the check.
    const QString savedFolder = KatalogUstawien;
    KatalogUstawien = folder.path();
    const int32_t savedUser = AktUserIdUstawien;
    AktUserIdUstawien = 7;
    const bool cached = TpropSaver::GetUseCache();
    // With the cache off, the settings have to show up as a file in the folder.
    TpropSaver::SetUseCache(false);
    struct TKept : TMiastoWindow {
        TKept()
        {
            FWindowID = 4560;
            FPropSaver = std::make_unique<TpropSaver>();
        }
    } window;
    // Even the cancel button has to write the settings, as they belong to the window and not to
    // the edited row.
    wintest::WhenModal([&window](QWidget*) { QTest::mouseClick(window.BBanuluj, Qt::LeftButton); });
    window.ShowModal();
    KatalogUstawien = savedFolder;
    AktUserIdUstawien = savedUser;
    TpropSaver::SetUseCache(cached);
    // Any file anywhere below the folder will do; its name and contents are not part of this test.
    EXPECT_TRUE(QDirIterator(folder.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
}

TEST_F(EditDataModuleTest, ACopyShowsTheCopiedRowForEditingAndSavesItAsANewRow)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 10001;
    QString copied;
    bool inserting = false;
    bool saveShown = false;
    Global::Tklawisz key = Global::F0;
    wintest::WhenModal([&](QWidget* modal) {
        auto* window = static_cast<TMiastoWindow*>(modal);
        // At this point the query is inserting a new row that already holds the name of the old
        // one.
        copied = module->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->AsString();
        inserting = module->EditQuery()->State() == dsInsert;
        saveShown = window->BBzapisz->isVisible();
        key = window->GetklEdycji();
        window->Nazwa->setText(QStringLiteral("Kraków 2"));
        QTest::mouseClick(window->BBzapisz, Qt::LeftButton);
        if (window->isVisible())
            window->hide();
    });
    // The id goes in as the row to copy, 10001, and comes back as the new row, 20001.
    EXPECT_TRUE(module->ObsKl(Global::CtrlF3, id)) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(copied, QStringLiteral("Kraków"));
    EXPECT_TRUE(inserting);
    EXPECT_TRUE(saveShown);
    // A copy goes on as an add of the copied row.
    EXPECT_EQ(key, Global::F3);
    EXPECT_EQ(id, 20001);
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Kraków 2"));
    // The source row must keep its name, or the copy would have been saved over it.
    EXPECT_EQ(NazwaOf(10001), QStringLiteral("Kraków"));
}

TEST_F(EditDataModuleTest, DeleteRefusesPredefinedRowsAndAsksForTheOthers)
{
    // Two answers are laid ready in order: OK for the refusal of the predefined row and yes for
    // the question about the other.
    wintest::TMessages messages({TKomButtonType::kOK, TKomButtonType::kTak});
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->SetNoAbortInObsKl(true);
    int32_t predefined = 10000;
    EXPECT_FALSE(module->ObsKl(Global::F8, predefined));
    EXPECT_EQ(module->LastNrBladu(), -1);
    EXPECT_EQ(module->LastExceptionMsg(), QStringLiteral("Predefiniowanych danych nie można usuwać."));
    EXPECT_EQ(NazwaOf(10000), QStringLiteral("Stałe"));
    int32_t id = 10001;
    EXPECT_TRUE(module->ObsKl(Global::F8, id));
    // A deleted row leaves the id as it was passed in.
    EXPECT_EQ(id, 10001);
    EXPECT_TRUE(NazwaOf(10001).isEmpty());
    // An empty queue shows that both answers were used, so the refusal and the question both came
    // up.
    EXPECT_TRUE(PresetAnswers.isEmpty());
}

TEST_F(EditDataModuleTest, MissingRowsRightsAndUnknownKeysEndTheOperation)
{
    wintest::TMessages messages;
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->SetNoAbortInObsKl(true);
    int32_t missing = 777;
    EXPECT_FALSE(module->ObsKl(Global::F5, missing));
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Nie można znaleźć takiej pozycji w tabeli MIASTO")));

    // Names the window whose rights are asked for; the handler below then gets this id together
    // with the action.
    module->WindowIdDoPraw = 4560;
    QList<int> asked;
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool) {
        asked << window << action;
        return false;
    };
    int32_t id = 10001;
    EXPECT_FALSE(module->ObsKl(Global::F5, id));
    // An edit asks once, for window 4560 and action 3. The handler's false ends the operation
    // before the row is changed.
    EXPECT_EQ(asked, QList<int>({4560, 3}));
    EXPECT_EQ(NazwaOf(10001), QStringLiteral("Kraków"));

    // A key the module does not know raises an exception, even though SetNoAbortInObsKl is on.
    EXPECT_THROW(module->ObsKl(Global::F9, id), EExceptionDmEdycjaV2);
}

using wintest::TMiastoWindowV1;

// Tests WykonajObsKlStd, which needs no module: the fixture itself holds the edit transaction, the
// query and the window. The query is prepared as in TDmMiasto, by one open on an id that has no
// row.
class StandardKeyTest : public EditDataModuleTest {
protected:
    StandardKeyTest()
    {
        FEditTr.SetDefaultDatabase(&FDb);
        FQuery.SetPrimaryTableName(QStringLiteral("MIASTO"));
        FQuery.SetIdColumns(QStringLiteral("ID_MIASTO"));
        FQuery.SqlSet(QStringLiteral("ID_MIASTO, NAZWA"), QStringLiteral("MIASTO"), QStringLiteral("ID_MIASTO = :ID"));
        FQuery.SetTransaction(&FEditTr);
        FQuery.Params().Items(0).SetAsInteger(0);
        FQuery.vhOpen(QString());
        FQuery.CreateEditable(&FEditTr, true, false, false);
        FQuery.vhClose(QString());
    }
    // The id goes into the query's parameter, as WykonajObsKlStd takes none. The result is the id
    // of the saved row, 0 after a delete, or -1 when nothing was done.
    int32_t Run(Global::Tklawisz key, int id)
    {
        FQuery.Params().Items(0).SetAsInteger(id);
        return WykonajObsKlStd(key, &FWindow, &FQuery, QStringLiteral("miasto"), true, true, true, false);
    }

    TvhTransaction FEditTr;
    TvhQuery FQuery;
    // Declared after the query it refers to, so it is made later and destroyed earlier.
    TMiastoWindowV1<TvhQuery> FWindow{FQuery};
};

TEST_F(StandardKeyTest, ReturnsTheNewIdTheDeletedZeroOrMinusOne)
{
    wintest::TMessages messages;
    wintest::WhenModal([this](QWidget*) {
        FWindow.Nazwa->setText(QStringLiteral("Poznań"));
        QTest::mouseClick(FWindow.BBzapisz, Qt::LeftButton);
    });
    EXPECT_EQ(Run(Global::F3, -1), 20001);
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Poznań"));
    EXPECT_FALSE(FEditTr.InTransaction());
    // The query is closed here before the next run sets another id and opens it again.
    FQuery.vhClose(QString());

    wintest::WhenModal([this](QWidget*) {
        // The name is put straight into the field, so the Escape has a real change in the query to
        // throw away.
        FQuery.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Gniezno"));
        QTest::keyClick(FWindow.Nazwa, Qt::Key_Escape);
    });
    EXPECT_EQ(Run(Global::F5, 20001), -1);
    EXPECT_EQ(NazwaOf(20001), QStringLiteral("Poznań"));
    EXPECT_FALSE(FEditTr.InTransaction());
    FQuery.vhClose(QString());

    EXPECT_EQ(Run(Global::F8, 20001), 0);
    EXPECT_TRUE(NazwaOf(20001).isEmpty());
    FQuery.vhClose(QString());

    // Both failures give -1 and differ only in their message: the predefined row may not be
    // deleted, and row 555 does not exist.
    EXPECT_EQ(Run(Global::F8, 10000), -1);
    EXPECT_EQ(Run(Global::F5, 555), -1);
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Predefiniowanych danych nie można usuwać."),
                                           QStringLiteral("Brak danych.")}));
}

TEST_F(EditDataModuleTest, OneStatementRunsInTheGivenTransactionAndErrorsReachTheCaller)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&FDb);
    // The caller starts and ends the transaction; the function only runs its statement in it.
    transaction.StartTransaction();
    WykonajSQLwTransakcji(&transaction, QStringLiteral("UPDATE MIASTO SET NAZWA = 'Lodz' WHERE ID_MIASTO = 1"));
    transaction.Commit();
    EXPECT_EQ(NazwaOf(1), QStringLiteral("Lodz"));
    transaction.StartTransaction();
    // The error of the missing table reaches the caller with the transaction still open, so the
    // rollback is the caller's too.
    EXPECT_ANY_THROW(WykonajSQLwTransakcji(&transaction, QStringLiteral("UPDATE BRAK SET X = 1")));
    transaction.Rollback();
}

TEST_F(EditDataModuleTest, TheVersionOneModuleRunsStatementsInItsOwnTransaction)
{
    TREDmEdycja module;
    int32_t id = 5;
    ASSERT_TRUE(module.ObsKl(Global::F3, id));
    // An add does not keep the 5 passed in: the id is -1 until a row exists.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(module.ID_WeEd, -1);
    EXPECT_TRUE(module.WlasnaTransakcja());
    ASSERT_TRUE(module.BeginTransJesliWlasnaTrans());
    // The statement succeeds, but inside the module's own transaction, so the rollback takes it
    // back and row 1 still reads "Łódź".
    EXPECT_TRUE(module.WykonajSQL(QStringLiteral("UPDATE MIASTO SET NAZWA = 'X' WHERE ID_MIASTO = 1")));
    ASSERT_TRUE(module.RollBackJesliWlasnaTrans());
    EXPECT_EQ(NazwaOf(1), QStringLiteral("Łódź"));
    EXPECT_FALSE(module.TransactionEdit()->InTransaction());
}

} // namespace
