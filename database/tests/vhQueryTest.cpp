/*
 * Runs TvhQuery against an embedded Firebird database: opening, navigation, editing, re-reading,
 * parameters, change tracking, caching and conflicts with another user. The fixture publishes its
 * database and transaction through the company globals, and its helpers build a plain or an
 * editable query of KRAJ. Writes stay in the fixture's transaction until a test commits them, and
 * a separate reading transaction then checks the table. Option strings such as "-a" or "+p" change
 * how a call asks, reports and fails, so many tests run the same call with different options. The
 * locking tests add a second connection that holds or deletes a row.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/DbError.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

// The rows of KRAJ64 repeat those of KRAJ with 3000000000 added to the id, which puts the keys
// beyond 32 bits. GEN_KRAJ stands at 100, so the first id drawn from it is 101.
QString QuerySchema()
{
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, KOD VARCHAR(10), NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
CREATE TABLE PARA (ID_A INTEGER NOT NULL, ID_B INTEGER NOT NULL, OPIS VARCHAR(20), CONSTRAINT PK_PARA PRIMARY KEY (ID_A, ID_B));
CREATE TABLE KRAJ64 (ID_KRAJ BIGINT NOT NULL, KOD VARCHAR(10), NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ64 PRIMARY KEY (ID_KRAJ));
CREATE GENERATOR GEN_KRAJ;
SET GENERATOR GEN_KRAJ TO 100;
INSERT INTO KRAJ VALUES (1, 'PL', 'Polska');
INSERT INTO KRAJ VALUES (2, 'DE', 'Niemcy');
INSERT INTO KRAJ VALUES (3, 'CZ', 'Czechy');
INSERT INTO KRAJ VALUES (50000, 'SK', 'Słowacja');
INSERT INTO PARA VALUES (1, 2, 'x');
INSERT INTO KRAJ64 VALUES (3000000001, 'PL', 'Polska');
INSERT INTO KRAJ64 VALUES (3000000002, 'DE', 'Niemcy');
INSERT INTO KRAJ64 VALUES (3000000003, 'CZ', 'Czechy');
INSERT INTO KRAJ64 VALUES (3000050000, 'SK', 'Słowacja');
GRANT ALL ON KRAJ TO PUBLIC;
GRANT ALL ON KRAJ64 TO PUBLIC;
GRANT ALL ON PARA TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_KRAJ TO PUBLIC;
)");
}

// Answers every question with the given buttons, then with the default; collects the texts.
class TAnswers {
public:
    // PresetAnswers is shared by the whole program, so one object at a time should be alive: a
    // second one replaces the answers of the first.
    explicit TAnswers(QList<TKomButtonType> answers) { PresetAnswers = std::move(answers); }
    // Answers left unused would otherwise be given to questions of a later test.
    ~TAnswers() { PresetAnswers.clear(); }
    // A copy would clear the shared answers when it is destroyed, while the original still counts
    // on them.
    TAnswers(const TAnswers&) = delete;
    TAnswers& operator=(const TAnswers&) = delete;
};

class vhQueryTest : public ::testing::Test {
protected:
    vhQueryTest() : FFile(QuerySchema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        // Queries made by Kraje name no transaction of their own; they run in FTr, which is
        // published here.
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~vhQueryTest() override
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    std::unique_ptr<TvhQuery> Kraje(const QString& where = QString())
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetPrimaryTableName(QStringLiteral("KRAJ"));
        query->SetIdColumns(QStringLiteral("ID_KRAJ"));
        // The order by key makes row 1 the current row after an open, and tests that edit without
        // locating first rely on it.
        query->SqlSet(QStringLiteral("ID_KRAJ, KOD, NAZWA"), QStringLiteral("KRAJ"), where, QString(), QString(),
                      QStringLiteral("ID_KRAJ"));
        return query;
    }

    // An editable query of KRAJ: modification statements generated from its fields.
    std::unique_ptr<TvhQuery> EditableKraje(TvhTransaction& transaction)
    {
        auto query = Kraje();
        query->SetTransaction(&transaction);
        // The open comes before CreateEditable, so that the fields the modification statements are
        // generated from exist.
        EXPECT_TRUE(query->vhOpen(QString()));
        query->CreateEditable(&transaction, true, false, true);
        return query;
    }

    QString NazwaOf(int id)
    {
        // A transaction of its own sees committed data only, so callers must commit before they
        // check a write. A row that does not exist gives an empty string.
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        return reader.PodajzQuery("NAZWA", "KRAJ", "ID_KRAJ = " + QString::number(id)).AsString();
    }

    // Members are destroyed in reverse order: the transaction goes before its connection, and the
    // connection before the file.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(vhQueryTest, OpenReadsTheStatementBuiltFromParts)
{
    // Ids 1, 2 and 3 pass the condition and 50000 does not; in descending order the first row is 3
    // and the last is 1, Polska.
    auto query = Kraje(QStringLiteral("ID_KRAJ < 10"));
    query->SetSqlOrderType(QStringLiteral("DESC"));
    EXPECT_EQ(query->TextSQL(), QStringLiteral("SELECT ID_KRAJ, KOD, NAZWA FROM KRAJ WHERE (ID_KRAJ < 10) ORDER BY ID_KRAJ DESC"));
    ASSERT_TRUE(query->vhOpen(QStringLiteral("+b")));
    // The open itself started the transaction.
    EXPECT_TRUE(FTr.Active());
    EXPECT_EQ(query->BufferChunks(), 10);
    EXPECT_EQ(query->IdValue().toInt(), 3);
    EXPECT_EQ(query->vhRecordCount(QString()), 3);
    EXPECT_TRUE(query->vhLast(QString()));
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Polska"));
    // There is no row after the last one, which is told by false and not by an error.
    EXPECT_FALSE(query->vhNext(QString()));
    EXPECT_EQ(query->GetDataFields(true), QStringLiteral("ID_KRAJ;KOD;NAZWA"));
    EXPECT_TRUE(query->vhClose(QString()));
    EXPECT_FALSE(query->Active());
}

TEST_F(vhQueryTest, IdValueOfEmptyQueriesAndFirstOnEmpty)
{
    auto query = Kraje(QStringLiteral("1 = 0"));
    ASSERT_TRUE(query->vhOpen(QString()));
    // An empty result gives -1 as its id, never a null.
    EXPECT_EQ(query->IdValue().toInt(), -1);
    EXPECT_FALSE(query->vhFirst(QString()));
    EXPECT_TRUE(query->vhIsEmpty());
    query->SetIdColumns(QStringLiteral("ID_KRAJ;KOD"));
    // With two key columns the id is a list holding one -1 for each column.
    EXPECT_EQ(query->IdValue().toList(), (QVariantList{-1, -1}));
}

TEST_F(vhQueryTest, NoWindowModeTurnsErrorsIntoVhDbError)
{
    TDbErrorHandlingTypeScope mode(htBezOkna);
    auto query = Kraje();
    query->SetSqlFrom(QStringLiteral("NIE_MA_TAKIEJ_TABELI"));
    // Without windows a failed open throws. With "-a", tried below, the same failure comes back as
    // false, and the error code is set either way.
    EXPECT_THROW(query->vhOpen(QString()), EVhDbError);
    EXPECT_EQ(LastDbErrorCode, 335544569);
    EXPECT_FALSE(query->LastErrorStr().isEmpty());
    EXPECT_FALSE(query->vhOpen(QStringLiteral("-a")));
    EXPECT_EQ(LastDbErrorCode, 335544569);
}

TEST_F(vhQueryTest, CheckSortOnOpenRetriesWithoutOrder)
{
    TDbErrorHandlingTypeScope mode(htBezOkna);
    auto query = Kraje();
    // The order names a column that does not exist, so the first attempt to open must fail.
    query->SetSqlOrderBy(QStringLiteral("NIE_MA_KOLUMNY"));
    query->SetCheckSortOnOpen(true);
    ASSERT_TRUE(query->vhOpen(QStringLiteral("+t")));
    // The retry drops the order from the query itself, so later opens do not meet the bad column
    // again, and all 4 rows are read.
    EXPECT_TRUE(query->SqlOrderBy().isEmpty());
    EXPECT_EQ(query->RecordCount(), 4);
}

TEST_F(vhQueryTest, EditPostAppendDeleteWriteTheTable)
{
    auto query = EditableKraje(FTr);
    ASSERT_TRUE(query->vhLocate("ID_KRAJ", 2, {}, QString()));
    ASSERT_TRUE(query->vhEdit(QString()));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Deutschland"));
    ASSERT_TRUE(query->vhPost(QString()));
    // After the post the query is no longer editing; BeforePostState still tells that the write
    // was an edit and not an insert.
    EXPECT_EQ(query->BeforePostState(), dsEdit);

    ASSERT_TRUE(query->vhAppendNextRow(QString()));
    // The new row has its id before the post, drawn from GEN_KRAJ: 100 + 1.
    EXPECT_EQ(query->FieldByName("ID_KRAJ")->AsInteger(), 101);
    query->FieldByName("KOD")->SetAsString(QStringLiteral("AT"));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Austria"));
    ASSERT_TRUE(query->vhPost(QString()));

    ASSERT_TRUE(query->vhLocate("ID_KRAJ", 3, {}, QString()));
    ASSERT_TRUE(query->vhDelete(QString()));
    // NazwaOf reads in another transaction and would still find the old rows without this commit.
    ASSERT_TRUE(FTr.vhCommit(QString()));

    EXPECT_EQ(NazwaOf(2), QStringLiteral("Deutschland"));
    EXPECT_EQ(NazwaOf(101), QStringLiteral("Austria"));
    EXPECT_TRUE(NazwaOf(3).isEmpty());
}

TEST_F(vhQueryTest, PostOnlyChangedCancelsAnUnchangedEdit)
{
    auto query = EditableKraje(FTr);
    ASSERT_TRUE(query->vhEdit(QString()));
    // With "+z" an edit that changed nothing is cancelled instead of written, and this still
    // counts as success.
    EXPECT_TRUE(query->vhPost(QStringLiteral("+z")));
    EXPECT_EQ(query->State(), dsBrowse);
    ASSERT_TRUE(query->vhEdit(QString()));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Inna"));
    EXPECT_TRUE(query->vhPost(QStringLiteral("+z")));
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Inna"));
}

TEST_F(vhQueryTest, DeleteQuestionAnsweredNo)
{
    auto query = EditableKraje(FTr);
    {
        TAnswers no({TKomButtonType::kNie});
        // "+p" asks before deleting. A refusal gives false together with "-a" and raises EAbort
        // without it; in both cases the row stays.
        EXPECT_FALSE(query->vhDelete(QStringLiteral("+p-a")));
    }
    EXPECT_EQ(query->RecordCount(), 4);
    {
        TAnswers no({TKomButtonType::kNie});
        EXPECT_THROW(query->vhDelete(QStringLiteral("+p")), EAbort);
    }
    EXPECT_EQ(query->RecordCount(), 4);
    TAnswers yes({TKomButtonType::kTak});
    EXPECT_TRUE(query->vhDelete(QStringLiteral("+p")));
    EXPECT_EQ(query->RecordCount(), 3);
}

TEST_F(vhQueryTest, NewRowTakesDefaultsAndRequiredTextBecomesEmpty)
{
    auto query = EditableKraje(FTr);
    query->FieldByName("KOD")->SetRequired(true);
    query->FieldByName("NAZWA")->SetDefaultExpression(QStringLiteral("Nowy"));
    ASSERT_TRUE(query->vhAppend(QString()));
    // A required text field starts as an empty string instead of null, while NAZWA takes its
    // default expression.
    EXPECT_FALSE(query->FieldByName("KOD")->IsNull());
    EXPECT_EQ(query->FieldByName("KOD")->AsString(), QString());
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Nowy"));
    EXPECT_TRUE(query->vhCancel(QString()));
}

TEST_F(vhQueryTest, ReQueryPositionsByKey)
{
    auto query = Kraje();
    ASSERT_TRUE(query->vhOpen(QString()));
    ASSERT_TRUE(query->vhLocate("ID_KRAJ", 2, {}, QString()));
    // No row has the id 42, so the query returns to the row it stood on, 2.
    query->ReQuery(Global::F5, 42, QString());
    EXPECT_EQ(query->IdValue().toInt(), 2);
    query->ReQuery(Global::F5, 50000, QString());
    EXPECT_EQ(query->IdValue().toInt(), 50000);
    // Without an id the current row is kept across the re-query.
    query->ReQuery(Global::F0, QVariant(), QStringLiteral("+t"));
    EXPECT_EQ(query->IdValue().toInt(), 50000);
    query->ReQuery(Global::F3, 1, QString());
    EXPECT_EQ(query->IdValue().toInt(), 1);
    // F8 without an id steps to the row after the current one: from 1 to 2.
    query->ReQuery(Global::F8, QVariant(), QString());
    EXPECT_EQ(query->IdValue().toInt(), 2);
}

// A null-updatable query reads its current row again by that row's own id, whatever id the caller gives
// and whatever the key's integer type; a new row is read by its id.
TEST_F(vhQueryTest, NullUpdatableRefreshReadsTheCurrentRowByItsOwnId)
{
    // Id is the row being refreshed, Inny another row that exists, and Nowy an id not yet in the
    // table, inserted later in the test.
    struct TCase {
        const char* Tabela;
        qlonglong Id;
        qlonglong Inny;
        qlonglong Nowy;
    };
    // The second case repeats the first with keys above 2147483647, which a conversion to a 32-bit
    // integer would spoil.
    for (const TCase& c : {TCase{"KRAJ", 2, 50000, 60000}, TCase{"KRAJ64", 3000000002, 3000050000, 5000000000}}) {
        SCOPED_TRACE(c.Tabela);
        const QString tabela = QString::fromLatin1(c.Tabela);
        TvhQuery query;
        query.SetIdColumns(QStringLiteral("ID_KRAJ"));
        query.SqlSet(QStringLiteral("K.ID_KRAJ, K.KOD, K.NAZWA"), tabela + QStringLiteral(" K"), QString(), QString(),
                     QString(), QStringLiteral("K.ID_KRAJ"));
        ASSERT_TRUE(query.vhOpen(QString()));
        query.PrepareNullUpdatableQuery(QString(), QStringLiteral("K"));
        ASSERT_TRUE(query.vhLocate(QStringLiteral("ID_KRAJ"), c.Id, {}, QString()));
        // The update runs behind the query's back in the same transaction, so a refresh can see it
        // without a commit.
        ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE %1 SET NAZWA = 'Nowa' WHERE ID_KRAJ = %2").arg(tabela).arg(c.Id)));
        // Both given ids are wrong for the current row: 0 matches nothing and Inny belongs to
        // another row. The refresh must ignore them and read c.Id.
        for (const QVariant& podany : {QVariant(0), QVariant(c.Inny)}) {
            query.ReQueryNullUpdate(Global::F5, podany, QStringLiteral("-m"));
            EXPECT_EQ(query.RecordCount(), 4);
            EXPECT_EQ(query.IdValue().toLongLong(), c.Id);
            EXPECT_EQ(query.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Nowa"));
            // "-m" leaves the row not updatable after the refresh; the call without it, below,
            // makes it updatable.
            EXPECT_FALSE(query.RowIsNullUpdatable());
        }
        query.ReQueryNullUpdate(Global::F5, 0, QString());
        EXPECT_TRUE(query.RowIsNullUpdatable());
        ASSERT_TRUE(query.vhLocate(QStringLiteral("ID_KRAJ"), c.Inny, {}, QString()));
        // The other row keeps its own values: the refresh neither read it nor wrote into it.
        EXPECT_EQ(query.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Słowacja"));

        ASSERT_TRUE(FTr.WykonajSQL(QStringLiteral("INSERT INTO %1 VALUES (%2, 'NW', 'Nowy')").arg(tabela).arg(c.Nowy)));
        // F3 takes the given id as that of a new row and adds it to the rows already read, so the
        // count goes from 4 to 5.
        query.ReQueryNullUpdate(Global::F3, c.Nowy, QString());
        EXPECT_EQ(query.RecordCount(), 5);
        EXPECT_EQ(query.IdValue().toLongLong(), c.Nowy);
        EXPECT_EQ(query.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Nowy"));
        EXPECT_TRUE(query.RowIsNullUpdatable());

        // A plain re-query stands on a given id of either width.
        query.ReQuery(Global::F5, c.Inny, QString());
        EXPECT_EQ(query.IdValue().toLongLong(), c.Inny);
        EXPECT_EQ(query.RecordCount(), 5);
    }
}

TEST_F(vhQueryTest, SetSortKeepsParameterValues)
{
    auto query = Kraje(QStringLiteral("KOD <> :KOD"));
    query->ParamByName("KOD").SetAsString(QStringLiteral("PL"));
    ASSERT_TRUE(query->vhOpen(QString()));
    // Changing the sort rebuilds the statement and opens it again, which would lose the value of
    // :KOD if it were not carried over.
    query->SetSort(QStringLiteral("NAZWA"), QStringLiteral("DESC"));
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(query->ParamByName("KOD").AsString(), QStringLiteral("PL"));
    EXPECT_EQ(query->RecordCount(), 3);
    // Without PL the names left are Niemcy, Czechy and Słowacja, and descending order puts
    // Słowacja first.
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Słowacja"));
}

// Typed writes convert to the type the server gives a parameter once the query is prepared; before,
// the value keeps its own kind.
TEST_F(vhQueryTest, TypedParameterWritesTakeTheServersTypeOncePrepared)
{
    auto query = Kraje(QStringLiteral("ID_KRAJ > :OD AND KOD <> :KOD"));
    // KOD is a text column, but before the prepare its type is not known, so the number stays a
    // number.
    query->vhParamByName(QStringLiteral("KOD")).SetAsInteger(7);
    EXPECT_EQ(query->ParamByName(QStringLiteral("KOD")).Value(), QVariant(7));
    ASSERT_TRUE(query->vhPrepare(QString()));
    // A raw currency value counts ten-thousandths: 10000 is 1.0000 and becomes the integer 1.
    query->vhParamByName(QStringLiteral("OD")).SetAsCurrency(Currency::FromRaw(10000));
    EXPECT_EQ(query->ParamByName(QStringLiteral("OD")).DataType(), ftInteger);
    EXPECT_EQ(query->ParamByName(QStringLiteral("OD")).Value(), QVariant(1));
    // 2^50 ten-thousandths is about 112589990684, too large for the integer parameter, so the
    // write throws. OD keeps 1, as the count below needs.
    EXPECT_THROW(query->vhParamByName(QStringLiteral("OD")).SetAsCurrency(Currency::FromRaw(int64_t(1) << 50)),
                 EConvertError);
    query->vhParamByName(QStringLiteral("KOD")).SetAsVariant(QStringLiteral("DE"));
    ASSERT_TRUE(query->vhOpen(QString()));
    // Ids above 1 are 2, 3 and 50000; leaving out DE removes 2.
    EXPECT_EQ(query->RecordCount(), 2);
    // Parameter names are found regardless of case, but an unknown name throws.
    EXPECT_EQ(query->vhParamByName(QStringLiteral("kod")).vhOldValue(), QVariant(QStringLiteral("DE")));
    EXPECT_THROW(query->vhParamByName(QStringLiteral("NIE_MA")), EDatabaseError);
}

TEST_F(vhQueryTest, ChangeTrackingDescribesTheEdit)
{
    auto query = EditableKraje(FTr);
    query->SledzZmiany(7, {query->FieldByName("KOD"), query->FieldByName("NAZWA")}, 1, false, QString());
    query->SetCiagPrzedCiagLastZmian(QStringLiteral("<"));
    query->SetCiagPoCiagLastZmian(QStringLiteral(">"));
    ASSERT_TRUE(query->vhEdit(QString()));
    // The colon is deliberate: the description uses colons between name, old value and new value.
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("12:30"));
    ASSERT_TRUE(query->vhPost(QString()));
    EXPECT_TRUE(query->JestZmiana());
    // KOD did not change and appears with its value alone. NAZWA shows old and new, and the colon
    // of 12:30 is turned into a dot to keep the parts apart.
    EXPECT_EQ(query->GetCiagLastZmian(Global::F5, false), QStringLiteral("<KOD:PL;  NAZWA:Polska:12.30>"));
    ASSERT_TRUE(query->vhEdit(QString()));
    ASSERT_TRUE(query->vhPost(QString()));
    // Each edit is judged anew, so a post without changes clears the result of the one before.
    EXPECT_FALSE(query->JestZmiana());
}

TEST_F(vhQueryTest, CachedQueryReopensAfterItsTableChanged)
{
    auto cached = Kraje();
    cached->CreateCache(QString());
    EXPECT_EQ(cached->GetCacheGroup(), 16);
    // The first call on a closed cached query opens it.
    EXPECT_TRUE(cached->vhFirst(QString()));
    auto editor = EditableKraje(FTr);
    ASSERT_TRUE(editor->vhEdit(QString()));
    editor->FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona"));
    ASSERT_TRUE(editor->vhPost(QString()));
    // The post marked the group of its table as changed, although nothing has been committed yet.
    EXPECT_TRUE(vhQuery::CacheGroupChanged(16));
    EXPECT_TRUE(cached->vhFirst(QString()));
    // The vhFirst above noticed the mark, read the rows again and cleared it.
    EXPECT_FALSE(vhQuery::CacheGroupChanged(16));
    EXPECT_EQ(cached->FieldByName("NAZWA")->AsString(), QStringLiteral("Zmieniona"));
}

// The other user: its own connection and NO WAIT transaction holding row 1 of KRAJ.
class TOtherUser {
public:
    explicit TOtherUser(const vhtest::TempFirebirdDatabase& file)
    {
        vhdbtest::ConnectEmbedded(FDb, file);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        // The update stays uncommitted, and that is what keeps row 1 locked against the other
        // connection.
        EXPECT_TRUE(FTr.WykonajSQL(QStringLiteral("UPDATE KRAJ SET NAZWA = 'Blokada' WHERE ID_KRAJ = 1")));
    }
    // Committing frees the row but also saves 'Blokada' as its name.
    void Release() { FTr.Commit(); }

    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(vhQueryTest, LockedRowIsRetriedThenReportedInNoWindowMode)
{
    auto query = EditableKraje(FTr);
    TOtherUser other(FFile);
    const auto start = std::chrono::steady_clock::now();
    // An edit locks its row, which the other user holds. "-e-a" makes the failure a plain false.
    EXPECT_FALSE(query->vhEdit(QStringLiteral("-e-a")));
    // The lower bound proves that the edit waited and tried again instead of giving up at the
    // first conflict.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    // A refused lock leaves the query in the edit state, so the caller has to cancel before going
    // on.
    EXPECT_EQ(query->State(), dsEdit);
    EXPECT_TRUE(query->vhCancel(QString()));

    TDbErrorHandlingTypeScope mode(htBezOkna);
    try {
        query->vhEdit(QString());
        FAIL() << "EVhDbError expected";
    } catch (const EVhDbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544336);
    }
}

TEST_F(vhQueryTest, PostWaitsForALockedRowAndSucceedsOnceReleased)
{
    auto query = EditableKraje(FTr);
    TOtherUser other(FFile);
    // "-l" skips the lock at the edit, so the conflict is first met by the post.
    ASSERT_TRUE(query->vhEdit(QStringLiteral("-l")));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Po blokadzie"));
    // The other user lets the row go once the first attempt has met its lock, in the wait before the retry.
    int waits = 0;
    const auto releaseInTheWait = ValueForScope<std::function<void(int)>>(
        Global::WaitMsHook,
        [&other, &waits](int) {
            // Released once only: further waits are counted but must not commit the finished
            // transaction again.
            if (++waits == 1)
                other.Release();
        },
        nullptr);
    const bool posted = query->vhPost(QStringLiteral("-e-a"));
    EXPECT_TRUE(posted) << query->LastErrorStr().toStdString();
    EXPECT_EQ(waits, 1) << "the first attempt met the lock, the retry went through";
    ASSERT_TRUE(FTr.vhCommit(QString()));
    EXPECT_EQ(NazwaOf(1), QStringLiteral("Po blokadzie"));
}

TEST_F(vhQueryTest, PostGivesUpAfterTheRetriesWithoutQuestion)
{
    auto query = EditableKraje(FTr);
    TOtherUser other(FFile);
    ASSERT_TRUE(query->vhEdit(QStringLiteral("-l")));
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Nie wyjdzie"));
    vhdbtest::TMessageCapture messages;
    // Nobody releases the row, so each attempt fails. The options keep this quiet: false, no
    // message, and the cause left in LastDbErrorCode.
    EXPECT_FALSE(query->vhPost(QStringLiteral("-e-a")));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(LastDbErrorCode, 335544336);
}

// A post of a row another user deleted meanwhile writes nothing and is no success: the error handler tells the
// user, in the window and in the mode without windows, and the query keeps the edit with the user's values.
TEST_F(vhQueryTest, APostOfARowAnotherUserDeletedFails)
{
    auto query = EditableKraje(FTr);
    // Without "-l" the edit would lock row 1 and the other user could not delete it.
    ASSERT_TRUE(query->vhEdit(QStringLiteral("-l")));
    ASSERT_EQ(query->FieldByName("ID_KRAJ")->AsInteger(), 1);
    query->FieldByName("NAZWA")->SetAsString(QStringLiteral("Nowa nazwa"));
    {
        TvhDatabase db;
        vhdbtest::ConnectEmbedded(db, FFile);
        TvhTransaction other;
        other.SetDefaultDatabase(&db);
        other.StartTransaction();
        ASSERT_TRUE(other.WykonajSQL(QStringLiteral("DELETE FROM KRAJ WHERE ID_KRAJ = 1")));
        other.Commit();
    }
    const QString deleted = QStringLiteral("Wiersz został usunięty przez innego użytkownika.^Tabela: \"KRAJ\"");
    {
        vhdbtest::TMessageCapture messages;
        // With windows the user gets one message and the call ends in EAbort, which carries no
        // second report.
        EXPECT_THROW(query->vhPost(QString()), EAbort);
        ASSERT_EQ(messages.Texts.size(), 1);
        // Only the end is compared, because the window's text may have something before it; the
        // exception further down carries exactly this text.
        EXPECT_TRUE(messages.Texts[0].endsWith(deleted)) << messages.Texts[0].toStdString();
    }
    // The failed post must not drop the edit: the typed name is still there, and the same post can
    // be tried again below.
    EXPECT_EQ(query->State(), dsEdit);
    EXPECT_EQ(query->FieldByName("NAZWA")->AsString(), QStringLiteral("Nowa nazwa"));
    {
        TDbErrorHandlingTypeScope mode(htBezOkna);
        try {
            query->vhPost(QString());
            FAIL() << "the post of a deleted row succeeded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), deleted);
        }
    }
    EXPECT_EQ(query->State(), dsEdit);
    EXPECT_TRUE(query->vhCancel(QString()));
    EXPECT_TRUE(FTr.vhCommit(QString()));
    // The failed posts did not bring the row back.
    EXPECT_TRUE(NazwaOf(1).isEmpty());
}

} // namespace
