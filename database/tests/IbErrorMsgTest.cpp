/*
 * Checks how Firebird errors become the Polish sentences shown to the user. The plain tests build
 * errors from hand-made status vectors, which reaches codes and line layouts that real SQL would
 * hardly produce. The fixture tests run failing SQL in an embedded database and translate the
 * caught EFbError, in several cases both with and without the database handle, because some
 * sentences need a look-up over an open connection. The fixture's two transactions share that one
 * connection and use nowait, so a conflict between them is reported at once.
 */
#include "vhDatabaseTestSupport.h"

#include "database/IbErrorMsg.h"
#include "database/vhDbError.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace vhdbtest;

namespace {

// The sentence for a code without a row. It has no full stop, unlike the generic sentence of the
// exception test, so the two strings are not interchangeable.
const QString Unknown = QStringLiteral("Nieznany błąd bazy danych");

// A server error made from a status vector: the code with its string arguments, then further lines
// as the server hands over already interpreted text.
EFbError ServerError(int32_t code, std::initializer_list<const char*> args = {}, std::initializer_list<const char*> lines = {})
{
    // The vector is a run of tag and value pairs closed by isc_arg_end. Code 335544517 with
    // argument "3" and line "a" becomes isc_arg_gds, 335544517, isc_arg_string, "3",
    // isc_arg_interpreted, "a", isc_arg_end.
    std::vector<intptr_t> vector{isc_arg_gds, code};
    // Only the pointers are stored, so the strings must live until the EFbError is built. The
    // callers pass literals.
    for (const char* arg : args)
        vector.insert(vector.end(), {isc_arg_string, reinterpret_cast<intptr_t>(arg)});
    for (const char* line : lines)
        vector.insert(vector.end(), {isc_arg_interpreted, reinterpret_cast<intptr_t>(line)});
    vector.push_back(isc_arg_end);
    return EFbError(vector.data(), TFbCharSet::Win1250);
}

// Mirrors which codes the translation table covers; a row added to or removed from the table must
// be followed here. The ranges are inclusive offsets from 335544000: 335544432 ends the first
// range and gives true, 335544433 lies in a gap and gives false, and {483, 483} is a single code.
bool HasRow(int32_t code)
{
    const std::pair<int32_t, int32_t> ranges[] = {{321, 432}, {434, 463}, {465, 481}, {483, 483}, {485, 485}, {502, 502}, {506, 512},
                                                  {515, 520}, {528, 555}, {557, 565}, {568, 628}, {630, 691}, {697, 701}, {721, 721}};
    for (const auto& [first, last] : ranges) {
        if (code >= 335544000 + first && code <= 335544000 + last)
            return true;
    }
    return false;
}

TEST(IbErrorMsgTableTest, EveryCodeWithoutARowIsUnknown)
{
    // The sweep starts below the first range and ends above the last one (300 to 740 against 321
    // to 721), so a row shifted by one shows at the edges and in the gaps.
    for (int32_t code = 335544300; code <= 335544740; ++code) {
        SCOPED_TRACE(code);
        const QString text = TranslateFibError(ServerError(code), nullptr);
        // The client's read and write errors of a broken connection have their own text.
        if (HasRow(code) || code == 335544726 || code == 335544727)
            EXPECT_NE(text, Unknown);
        else
            EXPECT_EQ(text, Unknown);
    }
    // Two more ways to have no row: a code far outside the table, and an error made from plain
    // text without any server code.
    EXPECT_EQ(TranslateFibError(ServerError(335545000), nullptr), Unknown);
    EXPECT_EQ(TranslateFibError(EFbError(QStringLiteral("The transaction is not active")), nullptr), Unknown);
}

TEST(IbErrorMsgTableTest, FixedTextsAreUsedUnchanged)
{
    const std::pair<int32_t, QString> rows[] = {
        {335544321, QStringLiteral("Wyjątek arytmetyczny, przepełnienie numeryczne lub obcięcie ciągu")},
        {335544648, QStringLiteral("Serwer stracił połączenie")},
        {335544721, QStringLiteral("Połączenie z bazą danych zostało zerwane!\r\rNastąpi awaryjne wyjście z programu.")},
        {335544382, QStringLiteral("<string>")},
        {335544450, QStringLiteral("<string>")},
        {335544440, QString()},
        {335544448, QString()},
        {335544449, QString()},
        // A placeholder of a fixed text stays even when the server gave the value.
        {335544395, QStringLiteral("Tabela <string> nie jest zdefiniowana")},
        // A deadlock between waiting transactions is no lock conflict.
        {335544336, QStringLiteral("Zakleszczenie")},
    };
    // Every row gets the argument "X", so a "<string>" left in the result proves that fixed texts
    // are not filled. A row with an empty text still counts as a row: it gives an empty string,
    // not the unknown sentence.
    for (const auto& [code, text] : rows)
        EXPECT_EQ(TranslateFibError(ServerError(code, {"X"}), nullptr), text) << code;
}

TEST(IbErrorMsgTemplateTest, ValuesEndAtTheLiteralTextOrTheNextBlank)
{
    // The arguments are the Polish template, the server's English pattern and its actual line. The
    // pattern locates the values: "read/select" ends at " access to ", "TABLE" at the next blank,
    // and "FOO" takes the rest. The values then replace the placeholders of the same name.
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Nie zezwala się na dostęp \"<string>\" do \"<string2>\" <string3>"),
                                            QStringLiteral("no permission for <string> access to <string2> <string3>"),
                                            QStringLiteral("no permission for read/select access to TABLE FOO")),
              QStringLiteral("Nie zezwala się na dostęp \"read/select\" do \"TABLE\" FOO"));
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Błąd syntaktyczny BLR: spodziewane <string> w offsecie <long>, w miejscu <long2>"),
                                            QStringLiteral("BLR syntax error: expected <string> at offset <long>, encountered <long2>"),
                                            QStringLiteral("BLR syntax error: expected blr_x at offset 17, encountered 99")),
              QStringLiteral("Błąd syntaktyczny BLR: spodziewane blr_x w offsecie 17, w miejscu 99"));
    // A template without placeholders comes back whole, even when the line does not match the
    // pattern.
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Taka pozycja w tabeli już istnieje."), QStringLiteral("x <string>"),
                                            QStringLiteral("cokolwiek")),
              QStringLiteral("Taka pozycja w tabeli już istnieje."));
    // An empty server line gives an empty result, not the template with its placeholder still in
    // it.
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Tabela <string>"), QStringLiteral("Table <string>"), QString()), QString());
    // The literal text after the last placeholder ends its value too.
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Błąd walidacji w kolumnie <string>, wartość \"<string2>\""),
                                            QStringLiteral("validation error for column <string>, value \"<string2>\""),
                                            QStringLiteral("validation error for column \"T\".\"C\", value \"*** null ***\"")),
              QStringLiteral("Błąd walidacji w kolumnie \"T\".\"C\", wartość \"*** null ***\""));
    // Values that look like placeholders are taken as they are.
    EXPECT_EQ(IbErrorMsg::FillErrorTemplate(QStringLiteral("Niezgodność <string> i <string2>"), QStringLiteral("mismatch <string> and <string2>"),
                                            QStringLiteral("mismatch <string2> and <x>")),
              QStringLiteral("Niezgodność <string2> i <x>"));
}

TEST(IbErrorMsgTemplateTest, FilledRowsTakeTheServersLine)
{
    // The server's own line comes first, whatever follows it.
    EXPECT_EQ(TranslateFibError(ServerError(335544352, {"SELECT", "TABLE", "FOO"}, {"Effective user is JAN"}), nullptr),
              QStringLiteral("Nie zezwala się na dostęp \"SELECT\" do \"TABLE\" FOO"));
    // Two extra lines instead of one: their number must not shift which line fills the row.
    EXPECT_EQ(TranslateFibError(ServerError(335544463, {"GEN_X"}, {"a", "b"}), nullptr), QStringLiteral("Niezdefniowany generator GEN_X"));
}

TEST(IbErrorMsgExceptionTest, WithoutADatabaseTheExceptionsTextIsShown)
{
    // The code and its argument are rendered as "exception 3", so the message has four lines: that
    // one, the name E_X, the text, and the position. The third is shown.
    EXPECT_EQ(TranslateFibError(ServerError(335544517, {"3"}, {"E_X", "Brak towaru", "At block line: 1, col: 33"}), nullptr),
              QStringLiteral("Wyjątek : Brak towaru"));
    // Too few lines for the text: the line before the first "At" line, else the generic sentence.
    EXPECT_EQ(TranslateFibError(ServerError(335544517, {"3"}, {"at block line: 1, col: 33"}), nullptr), QStringLiteral("exception 3"));
    // With a single line there is neither a text nor an "At" line to go by.
    EXPECT_EQ(TranslateFibError(ServerError(335544517, {"3"}), nullptr), QStringLiteral("Nieznany błąd bazy danych."));
}

TEST(IbErrorMsgLockTest, TheBlockingTransactionsNumber)
{
    EXPECT_EQ(GetConcurrentTransactionId(QStringLiteral("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 4711")),
              4711);
    // The phrase is found in any case, and characters between the digits are dropped, so "12a3"
    // reads as 123.
    EXPECT_EQ(GetConcurrentTransactionId(QStringLiteral("Concurrent Transaction Number Is 12a3")), 123);
    // Zero stands for no known blocker, whether the digits or the whole phrase are absent.
    EXPECT_EQ(GetConcurrentTransactionId(QStringLiteral("concurrent transaction number is x")), 0);
    EXPECT_EQ(GetConcurrentTransactionId(QStringLiteral("lock conflict on no wait transaction")), 0);
}

// Real errors of an embedded database.
class IbErrorMsgDatabaseTest : public ::testing::Test {
protected:
    IbErrorMsgDatabaseTest() : FFile(Schema())
    {
        ConnectEmbedded(FDb, FFile);
        // Both transactions run on the test's only thread. If one waited for a lock of the other,
        // the holder could never go on to release it, hence nowait. Only the first is started
        // here; tests that need the second start it themselves.
        for (TFbTransaction* t : {&FTr1, &FTr2}) {
            t->SetDefaultDatabase(&FDb);
            t->TRParams() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
        }
        FTr1.StartTransaction();
    }

    static QString Schema()
    {
        // The names matter more than the tables, since the translation goes by them.
        // PK_WYSTCECHYKONTRAH, MK_KOD and KANBAN_DELETE lead to sentences of their own, while
        // PK_JM, MK_KARTOTEKA_NIEZNANY and E_INNY must fall back to general ones. TAJNA is left
        // out of the grants on purpose of the permission test.
        return QStringLiteral(R"(
CREATE TABLE JM (ID INTEGER NOT NULL, KOD VARCHAR(10), CONSTRAINT PK_JM PRIMARY KEY (ID));
CREATE UNIQUE INDEX MK_KOD ON JM (KOD);
CREATE TABLE KARTOTEKA (ID INTEGER NOT NULL, ID_JM INTEGER, KOD VARCHAR(10),
  CONSTRAINT PK_WYSTCECHYKONTRAH PRIMARY KEY (ID),
  CONSTRAINT FK_KARTOTEK_KARTOTEKA_JM FOREIGN KEY (ID_JM) REFERENCES JM (ID));
CREATE UNIQUE INDEX MK_KARTOTEKA_NIEZNANY ON KARTOTEKA (KOD);
CREATE TABLE INNA (ID INTEGER NOT NULL PRIMARY KEY, ID_JM INTEGER, CONSTRAINT FK_INNA_JM FOREIGN KEY (ID_JM) REFERENCES JM (ID));
CREATE TABLE TAJNA (ID INTEGER);
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(60));
CREATE TABLE SOLVANE_CONNECTION (LASTCONNECTION BIGINT, ID_UZYTKOWNIK INTEGER, ID_STANOW INTEGER);
CREATE EXCEPTION KANBAN_DELETE 'Karta w produkcji';
CREATE EXCEPTION E_INNY 'Zażółć gęślą jaźń';
SET TERM ^ ;
CREATE PROCEDURE RZUC_KANBAN AS
BEGIN
  EXCEPTION KANBAN_DELETE;
END^
SET TERM ; ^
INSERT INTO JM (ID, KOD) VALUES (1, 'SZT');
INSERT INTO KARTOTEKA (ID, ID_JM, KOD) VALUES (1, 1, 'A');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, NAZWISKOIMIE) VALUES (5, 'Jan Kowalski');
GRANT ALL ON JM TO PUBLIC;
GRANT ALL ON KARTOTEKA TO PUBLIC;
GRANT ALL ON INNA TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON SOLVANE_CONNECTION TO PUBLIC;
GRANT USAGE ON EXCEPTION KANBAN_DELETE TO PUBLIC;
GRANT USAGE ON EXCEPTION E_INNY TO PUBLIC;
GRANT EXECUTE ON PROCEDURE RZUC_KANBAN TO PUBLIC;
)");
    }

    // Does not commit, so locks taken by the statement last until the caller ends the transaction.
    // A server error passes through to the caller.
    void Run(TFbTransaction& transaction, const QString& sql)
    {
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
    }

    EFbError Fail(TFbTransaction& transaction, const QString& sql)
    {
        try {
            Run(transaction, sql);
        } catch (const EFbError& e) {
            return e;
        }
        // A fatal assertion cannot be used in a function that returns a value, so a statement that
        // succeeds is recorded as a failure and the test goes on with an empty error.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return EFbError(QString());
    }

    EFbError Fail(const QString& sql) { return Fail(FTr1, sql); }

    // Declared first and therefore destroyed last, after the transactions and the connection that
    // use the file.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TFbTransaction FTr1;
    TFbTransaction FTr2;
};

TEST_F(IbErrorMsgDatabaseTest, ForeignKeys)
{
    const EFbError known = Fail(QStringLiteral("INSERT INTO KARTOTEKA (ID, ID_JM) VALUES (2, 99)"));
    ASSERT_EQ(known.IBErrorCode(), 335544466);
    EXPECT_EQ(TranslateFibError(known, &FDb),
              QStringLiteral("Nie można usunąć jednostki miary, ponieważ jest wykorzystywana w kartotekach magazynowych."));
    const EFbError unknown = Fail(QStringLiteral("INSERT INTO INNA (ID, ID_JM) VALUES (1, 99)"));
    ASSERT_EQ(unknown.MessageLines().size(), 3);
    EXPECT_EQ(TranslateFibError(unknown, nullptr),
              QStringLiteral("Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."));
}

TEST_F(IbErrorMsgDatabaseTest, PrimaryKeysAndUniqueIndexes)
{
    EXPECT_EQ(TranslateFibError(Fail(QStringLiteral("INSERT INTO KARTOTEKA (ID) VALUES (1)")), &FDb),
              QStringLiteral("Zdefiniowano już wartość tej cechy dla tego kontrahenta."));
    EXPECT_EQ(TranslateFibError(Fail(QStringLiteral("INSERT INTO JM (ID, KOD) VALUES (1, 'X')")), &FDb),
              QStringLiteral("Taka pozycja w tabeli już istnieje."));
    // The new ID keeps the primary key out of play, so only the index MK_KOD is violated. A plain
    // unique index reports its own code, which the assertion pins before the sentence is compared.
    const EFbError index = Fail(QStringLiteral("INSERT INTO JM (ID, KOD) VALUES (2, 'SZT')"));
    ASSERT_EQ(index.IBErrorCode(), 335544349);
    EXPECT_EQ(TranslateFibError(index, &FDb), QStringLiteral("Symbol o takim kodzie już istnieje."));
    const EFbError otherIndex = Fail(QStringLiteral("INSERT INTO KARTOTEKA (ID, KOD) VALUES (2, 'A')"));
    ASSERT_EQ(otherIndex.IBErrorCode(), 335544349);
    EXPECT_EQ(TranslateFibError(otherIndex, &FDb), QStringLiteral("Taka pozycja w tabeli już istnieje."));
}

TEST_F(IbErrorMsgDatabaseTest, UserExceptions)
{
    const EFbError known = Fail(QStringLiteral("EXECUTE PROCEDURE RZUC_KANBAN"));
    ASSERT_EQ(known.IBErrorCode(), 335544517);
    // With an open database the exception's name selects the sentence and the server's text is not
    // used. This prefix has no blank before the colon, unlike the one used when the text is shown.
    EXPECT_EQ(TranslateFibError(known, &FDb), QStringLiteral("Wyjątek: \rNie można usunąć karty będącej w produkcji"));
    EXPECT_EQ(TranslateFibError(known, nullptr), QStringLiteral("Wyjątek : Karta w produkcji"));
    // The text given at the raise replaces the one declared for E_INNY, and the raised text is
    // what must appear.
    const EFbError unknown = Fail(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_INNY 'Własny tekst'; END"));
    EXPECT_EQ(TranslateFibError(unknown, &FDb), QStringLiteral("Wyjątek : Własny tekst"));
    // A closed connection cannot name the exception.
    FTr1.Rollback();
    FDb.SetConnected(false);
    // The handle is given but closed, and the result is the same as with no handle.
    EXPECT_EQ(TranslateFibError(known, &FDb), QStringLiteral("Wyjątek : Karta w produkcji"));
}

TEST_F(IbErrorMsgDatabaseTest, FilledRowFromARealError)
{
    const EFbError e = Fail(QStringLiteral("SELECT * FROM TAJNA"));
    ASSERT_EQ(e.IBErrorCode(), 335544352);
    EXPECT_EQ(TranslateFibError(e, &FDb), QStringLiteral("Nie zezwala się na dostęp \"SELECT\" do \"TABLE\" TAJNA"));
}

TEST_F(IbErrorMsgDatabaseTest, RowLockedByAnotherTransactionNamesItsOwner)
{
    // Links this connection to user 5, Jan Kowalski. Both transactions belong to the connection,
    // so the blocking one can be traced to him. The commit ends the insert before the conflict is
    // staged.
    Run(FTr1, QStringLiteral("INSERT INTO SOLVANE_CONNECTION (LASTCONNECTION, ID_UZYTKOWNIK, ID_STANOW) VALUES (CURRENT_CONNECTION, 5, 0)"));
    FTr1.Commit();
    FTr1.StartTransaction();
    FTr2.StartTransaction();
    Run(FTr1, QStringLiteral("UPDATE JM SET KOD = 'KG' WHERE ID = 1"));
    const EFbError e = Fail(FTr2, QStringLiteral("UPDATE JM SET KOD = 'M' WHERE ID = 1"));
    // The same code reads "Zakleszczenie" in the fixed texts. Here the message of the real error
    // marks it as a lock conflict, and the sentence changes.
    ASSERT_EQ(e.IBErrorCode(), 335544336);
    EXPECT_EQ(TranslateFibError(e, &FDb),
              QStringLiteral("Blokada obiektu przez innego użytkownika w transakcji typu no wait\r\nUżytkownik: Jan Kowalski"));
    EXPECT_EQ(TranslateFibError(e, nullptr), QStringLiteral("Blokada obiektu przez innego użytkownika w transakcji typu no wait"));

    // Starts with old text, so the check fails if number 0 merely leaves the string untouched.
    QString owner = QStringLiteral("stary");
    FetchLockOwnerText(0, FDb, owner);
    EXPECT_EQ(owner, QString());
}

TEST_F(IbErrorMsgDatabaseTest, RefusedTableReservation)
{
    FTr1.Rollback();
    // The parameters are changed only after the rollback, as the constructor had started the first
    // transaction. A protected write reservation claims JM at the start, so the second transaction
    // fails on starting, before any SQL, and Fail cannot be used.
    for (TFbTransaction* t : {&FTr1, &FTr2})
        t->TRParams() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("lock_write=JM"),
                                    QStringLiteral("protected")};
    FTr1.StartTransaction();
    try {
        FTr2.StartTransaction();
        FAIL() << "the second reservation succeeded";
    } catch (const EFbError& e) {
        ASSERT_EQ(e.IBErrorCode(), 335544345);
        EXPECT_EQ(TranslateFibError(e, &FDb), QStringLiteral("Blokada obiektu przez innego użytkownika w transakcji typu no wait"));
    }
}

} // namespace
