/*
 * Tests the key operations on an edited row (F3 adds, F5 edits, F8 deletes, F2 shows) and the
 * register lines they leave behind. Each test builds a fresh embedded Firebird database, runs an
 * operation, then reads table and register back through a separate attachment, so only committed
 * work counts. The edit module is driven without a window, by an event or by service steps, while
 * the standard handler is driven through a real window with simulated clicks. Both kinds share the
 * query set-up, whose tracked name field supplies the text of the register lines. The register is
 * reached through a global hook, which has to be set before an operation runs.
 */
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/forms/OknaHooks.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTable.h"
#include "database/vhUpdateSQL.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exception.h"
#include "system/register/RejestrOper.h"
#include "system/tests/SystemTestSupport.h"
#include "windows/dialogs/fShowRaportRtf.h"
#include "windows/tests/MiastoWindowV1.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QLineEdit>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

// The generator stands at 20000, so the first added row gets id 20001, the number the tests
// expect. Row 10000 is there for the refused delete, while 10001 and 10002 lie just above that
// limit and may be changed or deleted. The register's own tables come from the shared DDL,
// followed by the grants they need.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_MIASTO PRIMARY KEY (ID_MIASTO));
CREATE GENERATOR GEN_MIASTO;
SET GENERATOR GEN_MIASTO TO 20000;
INSERT INTO MIASTO VALUES (10000, 'Stałe');
INSERT INTO MIASTO VALUES (10001, 'Kraków');
INSERT INTO MIASTO VALUES (10002, 'Toruń');
GRANT ALL ON MIASTO TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_MIASTO TO PUBLIC;
)") + systest::RejestrOperDdl()
           + QStringLiteral("GRANT ALL ON REJESTROPER TO PUBLIC;\nGRANT EXECUTE ON PROCEDURE REJESTROPER_ADD TO PUBLIC;\n"
                            "GRANT ALL ON REJESTROPER TO PROCEDURE REJESTROPER_ADD;\n"
                            "GRANT USAGE ON GENERATOR GEN_REJESTROPER TO PUBLIC;\n");
}

// This number opens each city line in the register, as in 41/20001/F3, so changing it means
// changing the expected strings too.
constexpr int32_t IdZmianMiasta = 41;

// An editable query of a city by its id, tracking the name for the register.
void PrepareQuery(TvhQuery& query, TvhTransaction* transaction)
{
    query.SetPrimaryTableName(QStringLiteral("MIASTO"));
    query.SetIdColumns(QStringLiteral("ID_MIASTO"));
    // The single parameter picks the row: callers set item 0 to an id and reopen the query to move
    // to another city.
    query.SqlSet(QStringLiteral("ID_MIASTO, NAZWA"), QStringLiteral("MIASTO"), QStringLiteral("ID_MIASTO = :ID"));
    query.SetTransaction(transaction);
    // Persistent fields: the tracked field stays the same one from one opening to the next.
    auto id = std::make_unique<TIntegerField>();
    id->SetFieldName(QStringLiteral("ID_MIASTO"));
    query.AddField(std::move(id));
    auto nazwa = std::make_unique<TWideStringField>(40);
    nazwa->SetFieldName(QStringLiteral("NAZWA"));
    query.AddField(std::move(nazwa));
    // No city has id 0, so this first opening finds no row. It serves the set-up below, and the
    // query is closed again at the end, leaving each operation to open it on its own id.
    query.Params().Items(0).SetAsInteger(0);
    query.vhOpen(QString());
    query.CreateEditable(transaction, true, false, false);
    query.SledzZmiany(IdZmianMiasta, {query.FieldByName(QStringLiteral("NAZWA"))}, 1, false, QString());
    query.vhClose(QString());
}

// A city module without a window: the name to save comes from the test, through the external event or
// the service steps.
class TDmMiasto : public TDmEdycjaV2 {
public:
    using TDmEdycjaV2::TDmEdycjaV2;
    TvhQuery& Query() { return FQuery; }
    void Wymus() { FWymusZapisDoRejOper = true; }

protected:
    // The query joins the module's edit transaction first and is then handed over as the edit
    // query. That is why EditQuery() in the events and FQuery here are the same object, and why a
    // transaction passed to Create also governs the query.
    void AfterCreateDM() override
    {
        PrepareQuery(FQuery, TransactionEdit());
        SetEditQuery(&FQuery);
    }

private:
    TvhQuery FQuery;
};

// Members are destroyed in reverse order, so the register goes before the database connection, and
// the connection before the temporary file it is attached to. Keep that order when adding members.
class EditKeysTest : public ::testing::Test {
protected:
    EditKeysTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        GlobalFirmaDatabase = &FDb;
        FRejestr.SetDatabase(&FDb);
        FRejestr.SetId_Uzytkownik(5);
        // Only the fixture's own database has a register; any other gets nullptr. The lambda
        // captures this, so it must not outlive the fixture.
        EditRegister::RejestrDlaBazy = [this](const TFbDatabase* db) { return db == &FDb ? &FRejestr : nullptr; };
    }
    // The hook and the global pointer both refer to members of this object, so they are cleared
    // here, while those members still exist.
    ~EditKeysTest() override
    {
        EditRegister::RejestrDlaBazy = nullptr;
        GlobalFirmaDatabase = nullptr;
    }

    // Read through an attachment of their own, so only committed rows count.
    QString Sql(const QString& select, const QString& from, const QString& where = QStringLiteral("1=1"))
    {
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, FFile);
        TvhTransaction reader;
        reader.SetDefaultDatabase(&db);
        return reader.PodajzQuery(select, from, where).AsString();
    }
    // Gives an empty string when the row is gone, which is how the tests check a delete.
    QString Nazwa(int id) { return Sql("NAZWA", "MIASTO", "ID_MIASTO = " + QString::number(id)); }
    // Folds the whole register into one string, with lines parted by a bar and each line as
    // source/row/text. The inner select sorts by id so that the lines come in the order they were
    // written. An empty register gives an empty string.
    QString Rejestr()
    {
        return Sql("LIST(ID_REJESTROPER_ZRODLO || '/' || ID_GDZIE || '/' || COROBIONO, '|')",
                   "(SELECT * FROM REJESTROPER ORDER BY ID_REJESTROPER)");
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TRejestrOper FRejestr;
};

// The event names the city and saves.
TDmEdycjaV2::TOnEditQuery Nazwij(const QString& name)
{
    // The name is captured by value because the event runs later, inside ObsKlZew, after the
    // argument may be gone. Returning true asks for the save; an event that returns false cancels
    // it.
    return [name](TDmEdycjaV2* module) {
        module->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->SetAsString(name);
        return true;
    };
}

TEST_F(EditKeysTest, AddEditAndDeleteWriteTheirRegisterLinesWithTheSavedIds)
{
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    int32_t id = 0;
    // The id goes in as 0 and comes back as the key of the new row, 20001, which the following
    // calls then use.
    ASSERT_TRUE(module->ObsKlZew(Global::F3, id, false, Nazwij(QStringLiteral("Gniezno"))));
    EXPECT_EQ(id, 20001);
    ASSERT_TRUE(module->ObsKlZew(Global::F5, id, false, Nazwij(QStringLiteral("Kalisz"))));
    EXPECT_EQ(id, 20001);
    // An edit that changes nothing leaves no line.
    ASSERT_TRUE(module->ObsKlZew(Global::F5, id, false, Nazwij(QStringLiteral("Kalisz"))));
    EXPECT_EQ(Nazwa(20001), QStringLiteral("Kalisz"));
    module->SetNoAbortInObsKl(true);
    {
        // The delete asks for confirmation, and this preset "yes" answers it. The block limits the
        // preset to this one call.
        wintest::TMessages answers({TKomButtonType::kTak});
        ASSERT_TRUE(module->ObsKl(Global::F8, id));
    }
    // The module leaves the id as it was after a delete, whereas the standard handler reports 0
    // for the same key.
    EXPECT_EQ(id, 20001);
    EXPECT_TRUE(Nazwa(20001).isEmpty());
    // Four saves and edits plus the delete give just three lines. An add records the new value, an
    // edit the old and the new one, and a delete the last value.
    EXPECT_EQ(Rejestr(), QStringLiteral("41/20001/F3: NAZWA:Gniezno|41/20001/F5: NAZWA:Gniezno:Kalisz|"
                                        "41/20001/F8: NAZWA:Kalisz"));
    // The external event is gone after the operation: without a window the edit saves unchanged.
    id = 10001;
    ASSERT_TRUE(module->ObsKl(Global::F5, id));
    EXPECT_EQ(Nazwa(10001), QStringLiteral("Kraków"));
}

TEST_F(EditKeysTest, DeleteRefusesIdsUpToTenThousandAndUnknownKeysAndMissingRows)
{
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    // With this set, a refused operation comes back as false and its text is read from
    // LastExceptionMsg(). An unsupported key still throws, as F9 shows below.
    module->SetNoAbortInObsKl(true);
    wintest::TMessages messages({TKomButtonType::kTak});
    // 10000 is the last protected id: this delete is refused although the answer is "yes", while
    // other tests delete 10001 successfully.
    int32_t id = 10000;
    EXPECT_FALSE(module->ObsKl(Global::F8, id));
    EXPECT_EQ(module->LastExceptionMsg(), QStringLiteral("Predefiniowanych danych nie można usuwać."));
    EXPECT_EQ(Nazwa(10000), QStringLiteral("Stałe"));
    // No row has id 555, so the edit fails with a message naming the table, and the caller's id is
    // left untouched.
    id = 555;
    EXPECT_FALSE(module->ObsKl(Global::F5, id));
    EXPECT_EQ(module->LastExceptionMsg(), QStringLiteral("Nie można znaleźć takiej pozycji w tabeli MIASTO"));
    EXPECT_EQ(id, 555);
    EXPECT_THROW(module->ObsKl(Global::F9, id), EExceptionDmEdycjaV2);
    EXPECT_TRUE(Rejestr().isEmpty());
    // Neither the refusals nor the exception may leave the edit transaction open, or the next
    // operation would start inside it.
    EXPECT_FALSE(module->TransactionEdit()->InTransaction());
}

// A row held by another attachment: F5 retries every 500 ms; after nine waits it asks whether to go on, and
// "no" leaves the row as it was. Released during the waits, the row is edited.
TEST_F(EditKeysTest, EditOfAHeldRowRetriesThenAsksOrGoesOnOnceReleased)
{
    TvhDatabase holderDb;
    vhdbtest::ConnectEmbedded(holderDb, FFile);
    TvhTransaction holder;
    holder.SetDefaultDatabase(&holderDb);
    // Setting the name to itself changes no data, but the uncommitted update makes Firebird hold
    // the row against other transactions until the holder rolls back.
    const auto hold = [&holder] {
        holder.StartTransaction();
        return holder.WykonajSQL(QStringLiteral("UPDATE MIASTO SET NAZWA = NAZWA WHERE ID_MIASTO = 10001"));
    };
    ASSERT_TRUE(hold());
    QList<int> waits;
    // The hook notes the length of each wait. It holds a reference to a local list, so it has to
    // be reset before the test ends.
    Global::WaitMsHook = [&waits](int milliseconds) { waits << milliseconds; };
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->SetNoAbortInObsKl(true);
    int32_t id = 10001;
    {
        wintest::TMessages messages({TKomButtonType::kNie});
        EXPECT_FALSE(module->ObsKlZew(Global::F5, id, false, Nazwij(QStringLiteral("Kalisz"))));
        // An empty preset list proves that the question was really asked and took the "no". The
        // empty Texts shows that nothing else was reported.
        EXPECT_TRUE(PresetAnswers.isEmpty());
        EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    }
    // The parentheses matter: this is nine entries of 500, whereas braces would make a list of the
    // two numbers 9 and 500.
    EXPECT_EQ(waits, QList<int>(9, 500));
    holder.Rollback();
    EXPECT_EQ(Nazwa(10001), QStringLiteral("Kraków"));

    ASSERT_TRUE(hold());
    waits.clear();
    // The row is released from within the third wait. The next attempt then succeeds, so exactly
    // three waits are noted and no question comes up.
    Global::WaitMsHook = [&waits, &holder](int milliseconds) {
        waits << milliseconds;
        if (waits.size() == 3)
            holder.Rollback();
    };
    EXPECT_TRUE(module->ObsKlZew(Global::F5, id, false, Nazwij(QStringLiteral("Kalisz"))));
    Global::WaitMsHook = nullptr;
    EXPECT_EQ(waits, QList<int>(3, 500));
    EXPECT_EQ(Nazwa(10001), QStringLiteral("Kalisz"));
    // Only the second edit appears; the one given up earlier left no line.
    EXPECT_EQ(Rejestr(), QStringLiteral("41/10001/F5: NAZWA:Kraków:Kalisz"));
}

TEST_F(EditKeysTest, ACancelledAddPostedInTheCallersTransactionIsDeletedWithoutARegisterLine)
{
    TvhTransaction parent;
    parent.SetDefaultDatabase(&FDb);
    parent.StartTransaction();
    // The module works in the caller's transaction here, so its cancel cannot simply roll
    // everything back: the posted row has to be deleted while the transaction goes on.
    auto module = TDmEdycjaV2::Create<TDmMiasto>(nullptr, nullptr, &parent);
    module->SetNoAbortInObsKl(true);
    int32_t id = 0;
    // The event posts the new row itself and then returns false, so the cancel meets a row that is
    // already in the table.
    const bool saved = module->ObsKlZew(Global::F3, id, false, [](TDmEdycjaV2* m) {
        m->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Płock"));
        m->PostDaneiZostawDoEd();
        return false;
    });
    EXPECT_FALSE(saved);
    TvhTransaction& inside = parent;
    // Counted through the parent transaction, which would see its own uncommitted row. A separate
    // attachment would report 0 even if the row were still there.
    EXPECT_EQ(inside.PodajzQuery("COUNT(*)", "MIASTO", "ID_MIASTO = 20001").AsInteger(), 0);
    // Change tracking has to be on after the cancel, or later edits with this module would go
    // unregistered.
    EXPECT_TRUE(module->EditQuery()->SledzenieZmian());
    parent.Commit();
    // Three is the number of rows the schema inserts, so committing the parent brought no trace of
    // the add.
    EXPECT_EQ(Sql("COUNT(*)", "MIASTO"), QStringLiteral("3"));
    EXPECT_TRUE(Rejestr().isEmpty());
}

TEST_F(EditKeysTest, InReportModeTheRecordIsDescribedOnceAndSilentModeAnswersYes)
{
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->SetOpisAktRecNazwa(QStringLiteral("Miasto"));
    module->SetRodzKomunikatow(TDmEdycjaV2::DoRaportu);
    module->SetNoAbortInObsKl(true);
    int32_t id = 10001;
    // The row is opened by hand so that the two messages below have a current record to describe.
    module->Query().Params().Items(0).SetAsInteger(10001);
    module->Query().vhOpen(QString());
    module->SetOpisAktRecPola({module->Query().FieldByName(QStringLiteral("NAZWA"))});
    module->PokazInfo(QStringLiteral("Pierwsza"));
    module->PokazInfo(QStringLiteral("Druga"));
    module->Query().vhClose(QString());
    // A new operation describes the record again; the delete question is answered from the report.
    EXPECT_TRUE(module->ObsKl(Global::F8, id));
    const QString report = module->RaportRtf()->poz().join(u'\n');
    // The two messages concern the same record and share one description, and the delete adds the
    // second, which makes 2.
    EXPECT_EQ(report.count(QStringLiteral("Miasto")), 2) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Druga"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Czy na pewno skasować ? : Tak"))) << report.toStdString();
    EXPECT_TRUE(Nazwa(10001).isEmpty());

    // No answers are preset, so the question that WithEditQuest adds to F5 must be answered by the
    // module itself. City 10002 is used because 10001 has just been deleted.
    module->SetRodzKomunikatow(TDmEdycjaV2::Brak);
    module->WithEditQuest = true;
    id = 10002;
    EXPECT_TRUE(module->ObsKl(Global::F5, id));
}

TEST_F(EditKeysTest, ServiceStepsEditAndPostInTheGivenTransaction)
{
    TvhTransaction service;
    service.SetDefaultDatabase(&FDb);
    auto module = TDmEdycjaV2::Create<TDmMiasto>();
    module->WithOknoEd = false;
    // The module is given a transaction it does not own. The test starts and commits it, and the
    // module only edits and posts within it.
    module->ServiceActivate(true, &service, nullptr);
    EXPECT_FALSE(module->WlasnaTransakcja());
    service.StartTransaction();
    module->EditDM(10002);
    module->EditQuery()->FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Torun"));
    ASSERT_TRUE(module->PostDM());
    // PostDM() has not committed: the other attachment still reads the old name until the service
    // transaction commits.
    EXPECT_EQ(Nazwa(10002), QStringLiteral("Toruń"));
    service.Commit();
    EXPECT_EQ(Nazwa(10002), QStringLiteral("Torun"));
    EXPECT_EQ(Rejestr(), QStringLiteral("41/10002/F5: NAZWA:Toruń:Torun"));
    // The module lets go of the borrowed transaction while that transaction still exists.
    module->ServiceActivate(false, nullptr, nullptr);
}

using wintest::TMiastoWindowV1;

// A version 1 module whose windows run on in the MDI area and end their operation when they close.
class TMdiModule : public TREDmEdycja {
public:
    TMdiModule() { IsMdi = true; }
    bool IsOnCloseMDIImplemended() const override { return true; }
};

// Runs the same database and register checks through WykonajObsKlStd, with a query and transaction
// owned by the test and not by a module.
class StandardKeyRegisterTest : public EditKeysTest {
protected:
    StandardKeyRegisterTest()
    {
        FEditTr.SetDefaultDatabase(&FDb);
        PrepareQuery(FQuery, &FEditTr);
    }
    // Returns the row's id after a save, 0 after a delete, and -1 when nothing was saved, be it a
    // refusal, a missing row or plain viewing.
    int32_t Run(Global::Tklawisz key, int id, TformaEDYCJA& window)
    {
        FQuery.Params().Items(0).SetAsInteger(id);
        const int32_t result =
            WykonajObsKlStd(key, &window, &FQuery, QStringLiteral("miasto"), true, true, true, false);
        // The query is closed only once the operation's transaction has ended. A window that runs
        // on in the MDI area still shows this row, so its query must stay open.
        if (FQuery.Active() && !FEditTr.InTransaction())
            FQuery.vhClose(QString());
        return result;
    }

    // Declared before the query that uses it, so the query is destroyed first.
    TvhTransaction FEditTr;
    TvhQuery FQuery;
};

TEST_F(StandardKeyRegisterTest, SavedKeysWriteRegisterLinesAndDeleteGivesZero)
{
    TMiastoWindowV1 window(FQuery);
    // Must be arranged before Run(), which does not return until the modal window closes. The
    // action fills in the name and clicks save from inside that window.
    wintest::WhenModal([&window](QWidget*) {
        window.Nazwa->setText(QStringLiteral("Leszno"));
        QTest::mouseClick(window.BBzapisz, Qt::LeftButton);
    });
    EXPECT_EQ(Run(Global::F3, -1, window), 20001);
    wintest::WhenModal([&window](QWidget*) {
        window.Nazwa->setText(QStringLiteral("Konin"));
        QTest::mouseClick(window.BBzapisz, Qt::LeftButton);
    });
    EXPECT_EQ(Run(Global::F5, 20001, window), 20001);
    EXPECT_EQ(Run(Global::F8, 20001, window), 0);
    {
        wintest::TMessages messages;
        // Both calls give -1 but for different reasons: the first row is protected, the second
        // does not exist. The collected messages tell them apart.
        EXPECT_EQ(Run(Global::F8, 10000, window), -1);
        EXPECT_EQ(Run(Global::F2, 777, window), -1);
        EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Predefiniowanych danych nie można usuwać."),
                                               QStringLiteral("Brak danych.")}));
    }
    EXPECT_EQ(Rejestr(), QStringLiteral("41/20001/F3: NAZWA:Leszno|41/20001/F5: NAZWA:Leszno:Konin|"
                                        "41/20001/F8: NAZWA:Konin"));
    EXPECT_FALSE(FEditTr.InTransaction());
}

TEST_F(StandardKeyRegisterTest, AShowWindowThatRunsOnEndsItsReadOnlyTransactionWhenItCloses)
{
    QMdiArea area;
    // The hook hands out a local MDI area, so it is reset at the end of the test.
    OknaHooks.ObszarMDI = [&area] { return &area; };
    area.show();
    TMdiModule module;
    int32_t moduleId = 10001;
    module.ObsKl(Global::F2, moduleId);
    {
        TMiastoWindowV1 window(FQuery);
        window.DM_Edycja = &module;
        // Viewing saves nothing, so the result is -1 even though the window is still open.
        EXPECT_EQ(Run(Global::F2, 10001, window), -1);
        // The operation goes on while the window shows; its handler outlived the call.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(FEditTr.InTransaction());
        EXPECT_EQ(FEditTr.TransIsolation(), tiReadCommittedReadOnly);
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(FEditTr.InTransaction());
        // Closing ends the read-only transaction and leaves the isolation at tiReadCommitted, so
        // the same transaction object can serve an edit next.
        EXPECT_EQ(FEditTr.TransIsolation(), tiReadCommitted);
        // A second closing report does nothing.
        bool result = false;
        window.OnCloseWhenIfMDI_BiblIb(result);
    }
    OknaHooks.ObszarMDI = nullptr;
    EXPECT_TRUE(Rejestr().isEmpty());
}

TEST_F(EditKeysTest, TheStandardHandlerEditsAndDeletesATableRowInItsTransaction)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&FDb);
    TvhTable table;
    table.SetDatabase(&FDb);
    table.SetTransaction(&transaction);
    table.SetTableName(QStringLiteral("MIASTO"));
    table.SetIdColumns(QStringLiteral("ID_MIASTO"));
    const QString columns = QStringLiteral("ID_MIASTO;NAZWA");
    table.SetSelectSQL(QStringLiteral("SELECT ID_MIASTO, NAZWA FROM MIASTO"));
    auto idField = std::make_unique<TIntegerField>();
    idField->SetFieldName(QStringLiteral("ID_MIASTO"));
    table.TDataSet::AddField(std::move(idField));
    auto nazwaField = std::make_unique<TWideStringField>(40);
    nazwaField->SetFieldName(QStringLiteral("NAZWA"));
    table.TDataSet::AddField(std::move(nazwaField));
    // The table gets its statements one by one, without CreateEditable. There is no insert
    // statement because this test only edits and deletes.
    table.SetUpdateSQL(vhUpdateSQL::UpdateLines("MIASTO", "ID_MIASTO", columns));
    table.SetDeleteSQL(vhUpdateSQL::DeleteLines("MIASTO", "ID_MIASTO"));
    table.SetRefreshSQL(vhUpdateSQL::RefreshLine("MIASTO", "ID_MIASTO", "*"));
    TMiastoWindowV1 window(table);
    bool told = false;
    // Each call begins the transaction, opens the table on one row and hands both to a new
    // handler. It gives the handler's id after a save, which is 0 after a delete, or -1 when
    // refused.
    const auto run = [&](Global::Tklawisz key, int32_t id) {
        // The caller's open row: the handler works in the transaction it was opened in.
        transaction.vhBeginTrans(QString());
        table.vhOpenIdValue(id, QString());
        TObsKlStd handler(&window, &table, QStringLiteral("miasto"), true, true, false, false);
        // The hook only records that it was called; the check at the end expects it never was.
        handler.BeforeCommitRollbackTrans = [&told](bool) { told = true; };
        const bool saved = handler.Run(key);
        return saved ? handler.IdValue() : -1;
    };
    wintest::WhenModal([&window](QWidget*) {
        window.Nazwa->setText(QStringLiteral("Płock"));
        QTest::mouseClick(window.BBzapisz, Qt::LeftButton);
    });
    EXPECT_EQ(run(Global::F5, 10001), 10001);
    EXPECT_EQ(Nazwa(10001), QStringLiteral("Płock"));
    {
        wintest::TMessages messages;
        EXPECT_EQ(run(Global::F8, 10000), -1);
        EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Predefiniowanych danych nie można usuwać.")));
    }
    EXPECT_EQ(run(Global::F8, 10001), 0);
    EXPECT_TRUE(Nazwa(10001).isEmpty());
    EXPECT_EQ(Nazwa(10000), QStringLiteral("Stałe"));
    EXPECT_FALSE(transaction.InTransaction());
    // A table writes no register lines and has no commit hook.
    EXPECT_FALSE(told);
    EXPECT_TRUE(Rejestr().isEmpty());
}

} // namespace
