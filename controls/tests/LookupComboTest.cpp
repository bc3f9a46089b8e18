#include "controls/lists/vhQueryLookupList.h"
#include "controls/tests/ControlsTestSupport.h"
#include "controls/tests/FirebirdRowsTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"

#include <gtest/gtest.h>

namespace {

// A dictionary service that answers as told and records what the combo asked of it.
class TTestDictionary : public IDictionaryService {
public:
    void Init(const QString& idFieldName, const QString& slownikName) override
    {
        Log << QStringLiteral("Init %1 %2").arg(idFieldName, slownikName);
    }
    void SetParams(const QString& params) override { Log << QStringLiteral("SetParams ") + params; }
    // Logs the id it was given before overwriting it, so a test can see which key the combo
    // regards as current.
    void Choose(int32_t& id, bool& changed, biblStr::TDictionaryResult& result) override
    {
        Log << QStringLiteral("Choose %1").arg(id);
        id = ChosenId;
        changed = ChosenChanged;
        result = ChosenResult;
    }
    void GetDefault(int32_t& id) override { id = DefaultId; }
    void Show(int32_t id) override { Log << QStringLiteral("Show %1").arg(id); }
    // Reports no change, so an edit by itself gives the combo no reason to read again.
    void Edit(int32_t id, bool& changed) override
    {
        Log << QStringLiteral("Edit %1").arg(id);
        changed = false;
    }
    // Answers with the existing row 4, so the combo can find the "new" record without an insert.
    void Add(int32_t& id, bool& added) override
    {
        id = 4;
        added = true;
    }
    void CtrlP(int32_t id) override { Log << QStringLiteral("CtrlP %1").arg(id); }
    // The answers come from one set, so a test can take an action away by changing Can.
    bool CanSetDefault() override { return Can.Contains(btSetDefault); }
    bool CanShow() override { return Can.Contains(btShow); }
    bool CanAdd() override { return Can.Contains(btF3); }
    bool CanEdit() override { return Can.Contains(btF5); }
    bool CanChoose() override { return Can.Contains(btDictionary); }
    bool CanCtrlP() override { return Can.Contains(btCtrlP); }
    bool HasActiveColumn() override { return ActiveColumn; }
    void GetActiveColumnName(QString& name) override { name = QStringLiteral("AKTYWNY"); }

    // btClear is not here: the combo adds it itself, as the button test shows.
    TSlowBtns Can{btDictionary, btShow, btSetDefault, btF3, btF5, btCtrlP};
    bool ActiveColumn = false;
    int32_t ChosenId = -1;
    bool ChosenChanged = false;
    biblStr::TDictionaryResult ChosenResult = biblStr::drNone;
    int32_t DefaultId = 4;
    QStringList Log;
};

// The warehouse dictionary (one inactive row) and a document row pointing into it, read by a Firebird data set.
class LookupComboTest : public FirebirdRowsTest {
protected:
    LookupComboTest()
        : FirebirdRowsTest(
              QStringLiteral(
                  "CREATE TABLE MAGAZYN (ID_MAGAZYN INTEGER NOT NULL PRIMARY KEY, SYMBOL VARCHAR(10), NAZWA VARCHAR(40),"
                  " AKTYWNY SMALLINT);"
                  "INSERT INTO MAGAZYN VALUES (1, 'MG', 'Główny', 1);"
                  "INSERT INTO MAGAZYN VALUES (2, 'MZ', 'Zewnętrzny', 1);"
                  "INSERT INTO MAGAZYN VALUES (3, 'MS', 'Stary', 0);"
                  "INSERT INTO MAGAZYN VALUES (4, 'SK', 'Sklep', 1);"
                  "CREATE TABLE JM (KOD VARCHAR(20) NOT NULL PRIMARY KEY, NAZWA VARCHAR(30));"
                  "INSERT INTO JM VALUES ('szt', 'sztuka');"
                  "INSERT INTO JM VALUES ('O''Brien', 'apostrof');"
                  "CREATE TABLE DOK (ID INTEGER NOT NULL PRIMARY KEY, ID_MAGAZYN INTEGER, JM VARCHAR(20));"
                  "INSERT INTO DOK VALUES (1, 2, 'O''Brien');"),
              QStringLiteral("SELECT ID, ID_MAGAZYN, JM FROM DOK ORDER BY ID"),
              QStringLiteral("UPDATE DOK SET ID_MAGAZYN = :ID_MAGAZYN, JM = :JM WHERE ID = :OLD_ID"))
    {
        Service = std::make_shared<TTestDictionary>();
        // The service reaches the combo through this global event, so the handler must be in place
        // before a combo asks for its dictionary. It answers to MAGAZYNY alone.
        GlobalEventInstance().onDictionaryServiceCreateEvent =
            [this](const QString&, const QString& name, IDictionaryServiceRef& service) {
                if (name == QStringLiteral("MAGAZYNY"))
                    service = Service;
            };
    }

    // The handler captures this fixture, so it must not outlive it.
    ~LookupComboTest() override { GlobalEventInstance().onDictionaryServiceCreateEvent = nullptr; }

    // A warehouse combo on ID_MAGAZYN with its dictionary button, on a shown form.
    TvhLookupComboBox* Warehouses(const std::function<void(TvhLookupComboBox&)>& setUp = {})
    {
        auto* combo = new TvhLookupComboBox;
        combo->SetListTableName(QStringLiteral("MAGAZYN"));
        combo->SetListDisplayFields(QStringLiteral("SYMBOL;NAZWA"));
        combo->SetSlownikName(QStringLiteral("MAGAZYNY"));
        combo->SetListID_FieldName(QStringLiteral("ID_MAGAZYN"));
        // Runs before the combo is bound, so options that shape the first read are already in
        // force when that read happens.
        if (setUp)
            setUp(*combo);
        combo->SetShowSlownikBtn(true);
        combo->SetDataSource(&FSource);
        // The field name comes last: by then the table, key, captions and source are known, and
        // the record's value can be looked up.
        combo->SetDataField(QStringLiteral("ID_MAGAZYN"));
        Form = std::make_unique<TTestForm>(combo);
        // Focus starts elsewhere, so entering the combo is a step each test takes on purpose.
        Form->Other->setFocus();
        return combo;
    }

    TField* Warehouse() const { return FRows.FieldByName(QStringLiteral("ID_MAGAZYN")); }

    QStringList ItemTexts(TvhCustomComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.Items().Count(); ++i)
            texts << combo.Items().Strings(i);
        return texts;
    }

    // The stored warehouse as another transaction reads it, or "NULL".
    QString Stored()
    {
        // Tells a value that has merely reached the record from one that has been written to the
        // database.
        return StoredText(QStringLiteral("SELECT ID_MAGAZYN FROM DOK WHERE ID = 1"));
    }

    std::shared_ptr<TTestDictionary> Service;
    std::unique_ptr<TTestForm> Form;
};

TEST_F(LookupComboTest, ARecordReadsItsOneRowAndEnteringReadsTheWholeList)
{
    TvhLookupComboBox* combo = Warehouses();
    EXPECT_FALSE(combo->ListLoaded());
    // The document points to warehouse 2, so just that row is in the list until the combo is
    // entered.
    EXPECT_EQ(ItemTexts(*combo), QStringList{QStringLiteral("MZ - Zewnętrzny")});
    EXPECT_EQ(combo->text(), QStringLiteral("MZ - Zewnętrzny"));
    EXPECT_TRUE(Service->Log.contains(QStringLiteral("Init ID_MAGAZYN MAGAZYNY")));

    combo->setFocus();
    EXPECT_TRUE(combo->ListLoaded());
    EXPECT_EQ(ItemTexts(*combo), (QStringList{QStringLiteral("MG - Główny"), QStringLiteral("MS - Stary"),
                                              QStringLiteral("MZ - Zewnętrzny"), QStringLiteral("SK - Sklep")}));
    // IntIndex is the key of the chosen row, not its position; ItemIndex gives the position.
    EXPECT_EQ(combo->IntIndex(), 2);
    // One step down from MZ is SK, key 4. The focus leaves the combo before Post, so that the
    // choice is in the record by then.
    QTest::keyClick(combo->ComboWew(), Qt::Key_Down);
    Form->Other->setFocus();
    FRows.Post();
    EXPECT_EQ(Stored(), QStringLiteral("4"));

    FRows.Edit();
    Warehouse()->SetAsInteger(1);
    EXPECT_EQ(combo->text(), QStringLiteral("MG - Główny")) << "the loaded list selects without reading";
    EXPECT_TRUE(combo->ListLoaded());
    FRows.Cancel();
}

TEST_F(LookupComboTest, TheOneRowReadCanTakeTheTableFilterTwiceOrGiveWayToTheWholeList)
{
    TvhLookupComboBox* combo = Warehouses([](TvhLookupComboBox& c) {
        // The same condition lands in the query twice, once as the table filter and once in
        // brackets as the initial one. The key follows as the parameter :LOOKUP_KEY rather than as
        // text.
        c.SetListTableWhere(QStringLiteral("AKTYWNY = 1"));
        c.SetUseInitWhere(true);
    });
    EXPECT_FALSE(combo->ListLoaded());
    EXPECT_EQ(combo->text(), QStringLiteral("MZ - Zewnętrzny"));
    // The combo hands out its list through an interface; the SQL text is available on the concrete
    // class.
    const auto* list = dynamic_cast<const TvhQueryLookupList*>(combo->LookupList().get());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->SelectText().contains(
        QStringLiteral("WHERE AKTYWNY = 1 and (AKTYWNY = 1) and ID_MAGAZYN = :LOOKUP_KEY ORDER BY SYMBOL, NAZWA")))
        << list->SelectText().toStdString();

    // With the one-row read switched off, binding the field loads all four rows at once, without
    // the combo being entered.
    combo = Warehouses([](TvhLookupComboBox& c) { c.SetWylaczLadowanieJednejWartosci(true); });
    EXPECT_TRUE(combo->ListLoaded()) << "the record's value is shown from the whole list";
    EXPECT_EQ(combo->Items().Count(), 4);
    EXPECT_EQ(combo->text(), QStringLiteral("MZ - Zewnętrzny"));
}

TEST_F(LookupComboTest, AnInactiveCurrentRowIsShownInItalicsAndLeavesWhenAnActiveOneIsChosen)
{
    // Set before the combo exists, because it asks the service about the active column while it is
    // being set up.
    Service->ActiveColumn = true;
    FRows.Edit();
    Warehouse()->SetAsInteger(3);
    FRows.Post();
    TvhLookupComboBox* combo = Warehouses();
    EXPECT_TRUE(combo->EnableFiltrColActive());
    EXPECT_EQ(combo->Style(), csOwnerDrawVariable);
    EXPECT_EQ(combo->text(), QStringLiteral("MS - Stary"));
    EXPECT_EQ(combo->Id_RecNotActive(), 3);
    EXPECT_TRUE(combo->font().italic());

    combo->setFocus();
    // The active rows are sorted by symbol; the inactive MS is added after them instead of between
    // MG and MZ, and is there only because the record uses it.
    EXPECT_EQ(ItemTexts(*combo), (QStringList{QStringLiteral("MG - Główny"), QStringLiteral("MZ - Zewnętrzny"),
                                              QStringLiteral("SK - Sklep"), QStringLiteral("MS - Stary")}));
    EXPECT_EQ(combo->IntIndex(), 3);
    EXPECT_TRUE(combo->IsItemItalic(combo->ObjIndex()));
    EXPECT_TRUE(combo->font().italic());
    // One step up from the last place lands on SK. MS is then no longer the current value, so it
    // leaves the items and the visible list alike.
    QTest::keyClick(combo->ComboWew(), Qt::Key_Up);
    EXPECT_EQ(combo->IntIndex(), 4);
    EXPECT_EQ(ItemTexts(*combo), (QStringList{QStringLiteral("MG - Główny"), QStringLiteral("MZ - Zewnętrzny"),
                                              QStringLiteral("SK - Sklep")}));
    EXPECT_EQ(combo->ComboWew()->count(), 3);
    EXPECT_FALSE(combo->font().italic());
    Form->Other->setFocus();
    FRows.Post();
    EXPECT_EQ(Stored(), QStringLiteral("4"));
}

TEST_F(LookupComboTest, TheButtonOffersWhatTheServiceCanUnlessRequiredOrOnlyF6)
{
    TvhLookupComboBox* combo = Warehouses();
    TSlownikBtn* button = combo->SlownikBtn();
    ASSERT_NE(button, nullptr);
    // All that the service can do, plus btClear from the combo itself.
    EXPECT_EQ(button->SlowButtons(), (TSlowBtns{btDictionary, btClear, btShow, btSetDefault, btF3, btF5, btCtrlP}));
    EXPECT_EQ(button->geometry().topLeft(), QPoint(combo->x() + combo->width(), combo->y()));
    EXPECT_EQ(button->size(), combo->ComboButton()->size());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(combo->ButtonPanel()->isVisible());
    // The button is a separate widget beside the combo, so hiding and showing have to be passed on
    // to it.
    combo->hide();
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(combo->ButtonPanel()->isVisible());
    combo->show();
    EXPECT_TRUE(button->isVisible());
    Form->hide();
    Form->show();
    EXPECT_TRUE(button->isVisible());

    combo->SetDisabledButtons({btF3});
    EXPECT_EQ(button->DisabledButtons(), TSlowBtns{btF3});
    // New parameters are passed to the service, and the chosen key stays.
    combo->SetParams(QStringLiteral("ID_FIRMY=1"));
    EXPECT_EQ(Service->Log.last(), QStringLiteral("SetParams ID_FIRMY=1"));
    EXPECT_EQ(combo->IntIndex(), 2);

    // A required value takes away btClear and also makes ClearValue leave the field alone.
    combo->SetRequiredValue(true);
    EXPECT_FALSE(button->SlowButtons().Contains(btClear));
    combo->ClearValue();
    EXPECT_FALSE(Warehouse()->IsNull());
    combo->SetRequiredValue(false);
    // This leaves choosing and clearing; the service is able to do more, but the button no longer
    // offers it.
    combo->SetSlownikOnlyF6(true);
    EXPECT_EQ(button->SlowButtons(), (TSlowBtns{btDictionary, btClear}));

    combo->SetSlownikOnlyF6(false);
    // On a disabled combo the button stays enabled but read-only, so a row can still be shown
    // while choosing another is blocked.
    combo->setEnabled(false);
    EXPECT_TRUE(button->Enabled()) << "Pokaż still works on a disabled combo";
    EXPECT_TRUE(button->ReadOnly());
    EXPECT_TRUE(button->PopItem(btShow)->isEnabled());
    EXPECT_FALSE(button->PopItem(btDictionary)->isEnabled());
    combo->setEnabled(true);
    EXPECT_FALSE(button->ReadOnly());
    combo->SetShowSlownikBtn(false);
    EXPECT_EQ(combo->SlownikBtn(), nullptr);
}

TEST_F(LookupComboTest, KeysInTheComboRunTheDictionaryActions)
{
    TvhLookupComboBox* combo = Warehouses();
    combo->setFocus();
    TvhComboWew* list = combo->ComboWew();
    ASSERT_NE(list, nullptr);
    // Drops the entries made during set-up, so the comparison below holds just the calls that
    // follow the key.
    Service->Log.clear();
    QTest::keyClick(list, Qt::Key_F5);
    // One F5 leads to two calls, Edit and then CtrlP, both with the current key.
    EXPECT_EQ(Service->Log, (QStringList{QStringLiteral("Edit 2"), QStringLiteral("CtrlP 2")}));

    // F7 takes the default, row 4, into the combo alone: the data set is still browsing and the
    // field still holds 2.
    QTest::keyClick(list, Qt::Key_F7);
    EXPECT_EQ(combo->IntIndex(), 4) << "the default record";
    EXPECT_EQ(FRows.State(), dsBrowse);
    EXPECT_EQ(Warehouse()->AsInteger(), 2);

    Service->ChosenId = 1;
    Service->ChosenResult = biblStr::drOk;
    QTest::keyClick(list, Qt::Key_F6);
    // The service is given 4, the key shown in the combo, and not the 2 still in the record. Its
    // answer 1 goes into the field at once.
    EXPECT_EQ(Service->Log.last(), QStringLiteral("Choose 4"));
    EXPECT_EQ(Warehouse()->AsInteger(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("MG - Główny"));

    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(Warehouse()->IsNull());
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_FALSE(combo->SlownikBtn()->PopItem(btF5)->isEnabled()) << "nothing selected";
    FRows.Cancel();
}

TEST_F(LookupComboTest, AChangedDictionaryKeepsACancelledValueButIsReadAgain)
{
    TvhLookupComboBox* combo = Warehouses();
    combo->setFocus();
    EXPECT_TRUE(combo->ListLoaded());
    Service->ChosenId = 4;
    // Cancelled but changed: the user picked nothing, yet rows may differ now. The value therefore
    // stays at 2 while the loaded list is dropped, to be read again when next needed.
    Service->ChosenChanged = true;
    Service->ChosenResult = biblStr::drCancel;
    combo->DictChoose();
    EXPECT_EQ(Warehouse()->AsInteger(), 2);
    EXPECT_EQ(combo->IntIndex(), 2);
    EXPECT_FALSE(combo->ListLoaded());
    combo->DropDownList();
    EXPECT_TRUE(combo->ListLoaded());
    EXPECT_EQ(combo->Items().Count(), 4);

    Service->ChosenChanged = false;
    combo->DictChoose();
    EXPECT_EQ(combo->IntIndex(), 2) << "a cancel without a change does nothing";
    // The service reports row 4 as added, and the combo takes it over as its new value.
    combo->DictAdd();
    EXPECT_EQ(Warehouse()->AsInteger(), 4);
    FRows.Cancel();
}

TEST_F(LookupComboTest, TheKeyZeroClearsTheFieldUnlessZeroIsValid)
{
    TvhLookupComboBox* combo = Warehouses();
    // Zero normally means no record, so choosing it empties the field. With ZeroIsValid set it is
    // stored as a key like others, even though no warehouse 0 exists.
    Service->ChosenId = 0;
    Service->ChosenResult = biblStr::drOk;
    combo->DictChoose();
    EXPECT_TRUE(Warehouse()->IsNull());
    combo->ZeroIsValid = true;
    combo->DictChoose();
    EXPECT_FALSE(Warehouse()->IsNull());
    EXPECT_EQ(Warehouse()->AsInteger(), 0);
    FRows.Cancel();
}

TEST_F(LookupComboTest, AnEmptyValueTakesTheFirstDictionaryRowAndMemoryColumnsTravelWithTheItem)
{
    // Empties the stored key first, so that the combo starts without a selection.
    FRows.Edit();
    Warehouse()->Clear();
    FRows.Post();
    // The fields are listed with or without a table name, but looked up later by the bare column
    // name.
    TvhLookupComboBox* combo = Warehouses(
        [](TvhLookupComboBox& c) { c.SetListMemoryFields(QStringLiteral("MAGAZYN.SYMBOL;AKTYWNY")); });
    EXPECT_EQ(combo->ItemIndex(), -1);
    // With an empty field the refresh picks the first row in symbol order, MG, and writes its key
    // into the record.
    combo->RefreshLockupList();
    EXPECT_EQ(Warehouse()->AsInteger(), 1);
    ASSERT_NE(combo->MemFields(), nullptr);
    EXPECT_EQ(combo->MemFields()->asString(QStringLiteral("SYMBOL")), QStringLiteral("MG"));
    EXPECT_TRUE(combo->MemFields()->asBoolean(QStringLiteral("AKTYWNY")));
    combo->setFocus();
    EXPECT_EQ(combo->Items().Count(), 4);
    EXPECT_EQ(combo->MemFields()->i, 1);

    Warehouse()->SetAsInteger(2);
    combo->RefreshLockupList();
    EXPECT_EQ(Warehouse()->AsInteger(), 2) << "a refresh keeps a value the record has";
    EXPECT_EQ(combo->text(), QStringLiteral("MZ - Zewnętrzny"));
    // The refresh went back to the single row, so the four rows loaded on entering are gone.
    EXPECT_FALSE(combo->ListLoaded());
    FRows.Cancel();
}

TEST_F(LookupComboTest, AFailedReadIsShownAndLeavesTheListToBeReadAgain)
{
    TvhLookupComboBox* combo = Warehouses();
    // The combo is already bound, so changing the filter reads at once and the error comes
    // straight out of the setter.
    EXPECT_THROW(combo->SetListTableWhere(QStringLiteral("BRAK_KOLUMNY = 1")), EDatabaseError);
    EXPECT_FALSE(combo->ListLoaded());
    EXPECT_THROW(combo->DropDownList(), EDatabaseError);
    // No wait cursor may remain after a failed read.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(combo->ListLoaded());
    EXPECT_FALSE(combo->ListShown());

    TMessageCatcher messages;
    // Entering by focus has no caller to catch an exception, so the same failure arrives as a
    // message instead.
    combo->setFocus();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("BRAK_KOLUMNY"))) << messages.Texts.first().toStdString();
    combo->SetListTableWhere(QStringLiteral("AKTYWNY = 1"));
    // Leaving and entering again starts a new read, which finds the three active rows.
    Form->Other->setFocus();
    combo->setFocus();
    EXPECT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->text(), QStringLiteral("MZ - Zewnętrzny"));
}

TEST_F(LookupComboTest, TextKeysAreBoundAndNamesAreChecked)
{
    auto* units = new TvhLookupComboBox;
    units->SetListTableName(QStringLiteral("JM"));
    units->SetListDisplayFields(QStringLiteral("NAZWA"));
    units->SetListID_FieldName(QStringLiteral("KOD"));
    units->SetDataSource(&FSource);
    units->SetDataField(QStringLiteral("JM"));
    Form = std::make_unique<TTestForm>(units);
    // The key O'Brien contains an apostrophe and still finds its row, because it is bound as a
    // parameter.
    EXPECT_EQ(units->text(), QStringLiteral("apostrof"));
    EXPECT_EQ(units->StrIndex(), QStringLiteral("O'Brien"));

    FRows.Edit();
    // The quotes remain part of the value, and since no unit has such a key, the combo ends up
    // with no items.
    FRows.FieldByName(QStringLiteral("JM"))->SetAsString(QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(units->ItemIndex(), -1);
    EXPECT_EQ(units->Items().Count(), 0);
    FRows.Cancel();

    // A combo without a data source has no database of its own to read from, so the list it gets
    // here brings one along.
    GlobalEventInstance().onLookupListCreateEvent = [this](const QString&, const QString&, IGetLookupListRef& l) {
        l = std::make_shared<TvhQueryLookupList>(&FDb, &FTr);
    };
    TvhCustomLookupComboBox free;
    free.SetListTableName(QStringLiteral("MAGAZYN"));
    free.SetListDisplayFields(QStringLiteral("NAZWA"));
    free.SetListID_FieldName(QStringLiteral("ID_MAGAZYN"));
    free.SetIntIndex(4);
    EXPECT_EQ(free.text(), QStringLiteral("Sklep"));
    // An expression is not a column name. It is rejected at the next read, and the text from the
    // previous read stays.
    free.SetListID_FieldName(QStringLiteral("1 = 1 OR ID_MAGAZYN"));
    EXPECT_THROW(free.SetIntIndex(1), EDatabaseError);
    EXPECT_EQ(free.text(), QStringLiteral("Sklep")) << "nothing changed";
    GlobalEventInstance().onLookupListCreateEvent = nullptr;

    TvhQueryLookupList list(&FDb, &FTr);
    // Each row spoils one argument, in turn the table, the key and the display fields; the order
    // clause has its own case below.
    const QString bad[][3] = {
        {QStringLiteral("JM; DELETE FROM DOK"), QStringLiteral("KOD"), QStringLiteral("NAZWA")},
        {QStringLiteral("JM"), QStringLiteral("KOD FROM DOK --"), QStringLiteral("NAZWA")},
        {QStringLiteral("JM"), QStringLiteral("KOD"), QStringLiteral("NAZWA;(SELECT 1 FROM DOK)")},
        {QStringLiteral("JM"), QStringLiteral("KOD"), QStringLiteral("\"NA\"\"ZWA\"")},
    };
    for (const auto& names : bad)
        EXPECT_THROW(list.SetParams(names[0], names[1], names[2], {}, {}, QStringLiteral(" - "), {}, false, 0, {}, 0),
                     EDatabaseError)
            << names[0].toStdString() << " " << names[1].toStdString() << " " << names[2].toStdString();
    EXPECT_THROW(list.SetParams(QStringLiteral("JM"), QStringLiteral("KOD"), QStringLiteral("NAZWA"), {},
                              QStringLiteral("NAZWA; DROP TABLE DOK"), {}, {}, false, 0, {}, 0),
                 EDatabaseError);
    // Accepted forms: a table alias, names qualified by it, and a column position with a
    // direction.
    list.SetParams(QStringLiteral("JM J"), QStringLiteral("J.KOD"), QStringLiteral("J.NAZWA"), {},
                 QStringLiteral("2 DESC"), {}, {}, false, 0, {}, 0);
    EXPECT_EQ(list.SelectText(), QStringLiteral("SELECT J.KOD, J.NAZWA FROM JM J ORDER BY 2 DESC"));
    list.Open();
    QString text;
    QString key;
    ASSERT_TRUE(list.NextString(text, key));
    // Position 2 is NAZWA, so descending order puts sztuka before apostrof.
    EXPECT_EQ(text, QStringLiteral("sztuka"));
    int64_t number = 0;
    // A second row is waiting, but its key O'Brien is text. NextString is the call for such keys,
    // Next for integer ones.
    EXPECT_FALSE(list.Next(text, number)) << "a text key is no integer key";
    list.Close();
}

// A dictionary cache holding the warehouses, giving a list of keys to every lookup list.
class TTestCache : public TAbsCacheQueryLookup {
public:
    // Returns a fresh list that the caller owns. The order of Keys becomes the order of the rows
    // read.
    std::unique_ptr<Global::TIntList> GetList(const TvhQueryLookupList*) override
    {
        auto keys = std::make_unique<Global::TIntList>();
        for (int32_t key : Keys)
            keys->Add(key);
        return keys;
    }
    // The query stays a member of the cache; the caller merely borrows it.
    TvhQuery* GetQuery() override { return &Query; }
    QList<int32_t> Keys;
    TvhQuery Query;
};

TEST_F(LookupComboTest, TheListReadsTheCompanyDatabaseInItsOwnTransactionOrACacheAndFlagsActiveByTheKey)
{
    // A second connection to the same file. The list below is given no database, so it finds this
    // one through the global pointer.
    TvhDatabase company;
    company.SetDatabaseName(FFile.ConnectionString());
    company.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
    company.Open();
    GlobalFirmaDatabase = &company;
    // Clears the pointer even when an ASSERT leaves the test early. It is declared after company,
    // so it runs before company is destroyed.
    const TFinally restore([] { GlobalFirmaDatabase = nullptr; });

    TvhQueryLookupList list;
    // Of the four rows, the key filter drops 4 and the active filter drops 3, leaving 1 and 2.
    list.SetParams(QStringLiteral("MAGAZYN"), QStringLiteral("ID_MAGAZYN"), QStringLiteral("SYMBOL;NAZWA"),
                   QStringLiteral("ID_MAGAZYN < 4"), {}, QStringLiteral(" - "), {}, true, 2,
                   QStringLiteral("AKTYWNY"), 1);
    EXPECT_EQ(list.SelectText(), QStringLiteral("SELECT ID_MAGAZYN, SYMBOL, NAZWA FROM MAGAZYN "
                                                "WHERE ID_MAGAZYN < 4 and (AKTYWNY = 1)  ORDER BY SYMBOL, NAZWA"));
    QString text;
    int64_t key = 0;
    // The second round shows that a closed list can be opened again and starts from the first row.
    for (int round = 0; round < 2; ++round) {
        list.Open();
        QStringList read;
        while (list.Next(text, key))
            read << QStringLiteral("%1=%2").arg(key).arg(text);
        list.Close();
        EXPECT_EQ(read, (QStringList{QStringLiteral("1=MG - Główny"), QStringLiteral("2=MZ - Zewnętrzny")}))
            << "the one-value flag limits nothing; round " << round;
    }

    const struct {
        int32_t Id;
        bool Active;
    } flags[] = {{1, true}, {3, false}};
    for (const auto& row : flags) {
        // Here the key column is AKTYWNY itself, so the flag follows from the key: 1 is active and
        // 0 is not.
        list.SetParams(QStringLiteral("MAGAZYN"), QStringLiteral("AKTYWNY"), QStringLiteral("NAZWA"),
                       QStringLiteral("ID_MAGAZYN = %1").arg(row.Id), {}, {}, {}, true, row.Id, {}, 0);
        list.Open();
        // Starts with the opposite of the expected value, so a call that left it untouched would
        // be noticed.
        bool active = !row.Active;
        ASSERT_TRUE(list.NextActive(text, key, active));
        EXPECT_EQ(active, row.Active) << row.Id;
        list.Close();
    }

    TTestCache cache;
    // Deliberately unsorted, and 9 has no row in the table.
    cache.Keys = {4, 9, 2};
    TFbTransaction cacheTransaction;
    cacheTransaction.SetDefaultDatabase(&company);
    cacheTransaction.StartTransaction();
    cache.Query.SetDatabase(&company);
    cache.Query.SetTransaction(&cacheTransaction);
    cache.Query.SetSelectSQL(QStringLiteral("SELECT M.ID_MAGAZYN, M.SYMBOL, M.NAZWA FROM MAGAZYN M"));
    cache.Query.Open();
    // From here on a list takes its keys and rows from the cache. The pointer is global and cache
    // is a local, so it is cleared below once the list is closed.
    CacheQueryLookup = &cache;
    list.SetParams(QStringLiteral("MAGAZYN M"), QStringLiteral("M.ID_MAGAZYN"), QStringLiteral("M.SYMBOL;M.NAZWA"),
                   {}, {}, QStringLiteral("/"), {}, false, 0, {}, 0);
    list.Open();
    QStringList cached;
    while (list.Next(text, key))
        cached << QStringLiteral("%1=%2").arg(key).arg(text);
    list.Close();
    CacheQueryLookup = nullptr;
    // The rows come in the order of the cache's keys, not sorted by symbol, and the unknown key 9
    // still gives a line, with empty text.
    EXPECT_EQ(cached, (QStringList{QStringLiteral("4=SK/Sklep"), QStringLiteral("9="), QStringLiteral("2=MZ/Zewnętrzny")}));
}

} // namespace
