/*
 * Runs TFbStatement against a temporary Firebird database: parameter translation, typed binding,
 * row reading, DDL, blocks, affected rows and, beside it, generators. The fixture opens one
 * database, starts one transaction on it and hands both to a single statement, which the statement
 * tests give new SQL again and again. Within a test the order is SetSQL, then parameter values,
 * then ExecQuery, then fields or RowsAffected. The translation test stands apart from the fixture,
 * since it calls a static function on plain text and needs no server.
 */
#include "FbTestSchema.h"
#include "platform/data/Variants.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbGenerator.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/FormatSettings.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>
#include <ibase.h>

namespace {

class FbStatementTest : public ::testing::Test {
protected:
    // The order counts here: the transaction is started on an open database, and the statement
    // receives both only when they are ready for use. GoogleTest builds a new fixture object for
    // each test, so each one begins with its own FFile and an active transaction.
    FbStatementTest() : FFile(FbTestSchema())
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        // With this connection character set text travels as Windows-1250, one byte to a
        // character. The raw byte check on column C and the length check on column V depend on it.
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        FSt.SetDatabase(&FDb);
        FSt.SetTransaction(&FTr);
    }

    // Members are destroyed in reverse order: first the statement, then the transaction it is
    // attached to, then the database, and the file wrapper last. Reordering these fields would
    // take the database away from under its users.
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    TFbStatement FSt;
};

TEST(FbStatementParamsTest, NamedParametersBecomePositional)
{
    struct TCase {
        const char* Sql;
        const char* Translated;
        // One entry for each "?" of the translated text, in order. A name used twice is listed
        // twice, and a "?" that was already in the SQL gets an empty name so that the indexes
        // still match.
        QStringList Names;
    };
    // A colon counts as a parameter only in live SQL. String literals, quoted identifiers and both
    // kinds of comment are left as they are, and the doubled quote in 'it''s :A' does not end its
    // literal. Unquoted names are raised to upper case (:b gives "B"), quoted ones keep their
    // case. In EXECUTE BLOCK only the header is translated, because :P after AS is a variable of
    // the block.
    const TCase cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "B"}},
        {"UPDATE T SET A = :X WHERE B = :X OR C = ?", "UPDATE T SET A = ? WHERE B = ? OR C = ?", {"X", "X", ""}},
        {"SELECT ':A', \":B\" FROM T -- :C\nWHERE D = :D /* :E */", "SELECT ':A', \":B\" FROM T -- :C\nWHERE D = ?  /* :E */", {"D"}},
        {"SELECT 'it''s :A' FROM T WHERE X = :\"Mixed\"", "SELECT 'it''s :A' FROM T WHERE X = ?", {"Mixed"}},
        {"EXECUTE BLOCK (P INTEGER = :P) RETURNS (R INTEGER) AS BEGIN R = :P; SUSPEND; END",
         "EXECUTE BLOCK (P INTEGER = ?) RETURNS (R INTEGER) AS BEGIN R = :P; SUSPEND; END", {"P"}},
        {"SELECT CAST('10:20:30' AS TIME) FROM RDB$DATABASE", "SELECT CAST('10:20:30' AS TIME) FROM RDB$DATABASE", {}},
    };
    for (const TCase& c : cases) {
        QStringList names;
        // The expected text of the comment case has two blanks after its mark; the replace folds
        // them into the single blank that the source SQL has there.
        EXPECT_EQ(TFbStatement::TranslateParams(QString::fromUtf8(c.Sql), names), QString::fromUtf8(c.Translated).replace("?  /*", "? /*"))
            << c.Sql;
        EXPECT_EQ(names, c.Names) << c.Sql;
    }
}

TEST_F(FbStatementTest, ParametersByNameAndIndexRowsAffectedAndTypes)
{
    // Four marks come out of this, in the order N, LO, HI, N, so HI is index 2 and the second N is
    // index 3.
    FSt.SetSQL(QStringLiteral("UPDATE PARENT SET NAZWA = :N WHERE ID >= :LO AND ID <= :HI OR NAZWA = :N"));
    ASSERT_EQ(FSt.ParamCount(), 4);
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::Update);
    EXPECT_EQ(FSt.Param(0).Name(), "N");
    EXPECT_EQ(FSt.Param(3).Name(), "N");
    EXPECT_EQ(FSt.Param(0).SQLType(), unsigned(SQL_VARYING));
    EXPECT_EQ(FSt.Param(1).SQLType(), unsigned(SQL_LONG));
    // The name is looked up without regard to letter case, and the value goes to both marks called
    // N, which the check of Param(3) below proves.
    FSt.ParamByName(QStringLiteral("n")).SetAsString(QStringLiteral("Nowa"));
    FSt.ParamByName(QStringLiteral("LO")).SetAsInteger(2);
    FSt.Param(2).SetAsInteger(3);
    EXPECT_EQ(FSt.Param(3).AsString(), "Nowa");
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 2);
    // Values stay bound after a run, so the same statement can be executed again. Rows 2 and 3
    // match a second time and are counted although their text does not change.
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 2);
    // HI is still 3, so the range 100 to 3 is empty, and no row is called "brak" yet. Both sides
    // of the OR fail, which makes the count 0.
    FSt.ParamByName(QStringLiteral("LO")).SetAsInteger(100);
    FSt.ParamByName(QStringLiteral("N")).SetAsString(QStringLiteral("brak"));
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 0);
    EXPECT_THROW(FSt.ParamByName(QStringLiteral("NOPE")), EFbError);
}

TEST_F(FbStatementTest, SelectReadsRowByRow)
{
    FSt.SetSQL(QStringLiteral("SELECT ID, NAZWA AS MIASTO FROM PARENT WHERE ID > ? ORDER BY ID"));
    FSt.Param(0).SetAsInteger(1);
    FSt.ExecQuery();
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::Select);
    EXPECT_EQ(FSt.FieldCount(), 2);
    EXPECT_EQ(FSt.Field(1).RelationName(), "PARENT");
    QStringList seen;
    // ExecQuery already stands on the first row, so the loop reads before it calls Next. Calling
    // Next first would lose that row.
    for (; !FSt.Eof(); FSt.Next())
        seen << FSt.FieldByName(QStringLiteral("miasto")).AsString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Kraków"), QStringLiteral("Gdańsk")}));
    // A column with an alias is found by the alias alone; its name in the table is refused with an
    // exception.
    EXPECT_THROW(FSt.FieldByName(QStringLiteral("NAZWA")), EFbError);
}

TEST_F(FbStatementTest, DdlAndExecuteBlock)
{
    FSt.SetSQL(QStringLiteral("CREATE TABLE NOWA (ID INTEGER, OPIS VARCHAR(20))"));
    FSt.ExecQuery();
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::DDL);
    // Firebird carries out DDL at commit, so the new table can be used by the block below only
    // after this. The retaining form keeps the transaction active, and the statement can go on
    // with it.
    FTr.CommitRetaining();

    FSt.SetSQL(QStringLiteral(
        "EXECUTE BLOCK (ILE INTEGER = :ILE, OPIS VARCHAR(20) = :OPIS) RETURNS (SUMA INTEGER) AS\n"
        "DECLARE VARIABLE I INTEGER = 0;\n"
        "BEGIN\n"
        "  SUMA = 0;\n"
        "  WHILE (:I < :ILE) DO BEGIN\n"
        "    I = :I + 1;\n"
        "    INSERT INTO NOWA (ID, OPIS) VALUES (:I, :OPIS);\n"
        "    SUMA = :SUMA + :I;\n"
        "  END\n"
        "  SUSPEND;\n"
        "END"));
    EXPECT_EQ(FSt.ParamCount(), 2);
    FSt.ParamByName(QStringLiteral("ILE")).SetAsInteger(4);
    FSt.ParamByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("żółw"));
    FSt.ExecQuery();
    // A block with output parameters is selectable: its rows are those it suspends.
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::Select);
    ASSERT_FALSE(FSt.Eof());
    // The loop runs for 1, 2, 3 and 4, which add up to 10 and leave four rows in the table.
    // SUSPEND stands after the loop, so there is a single result row and Next finds no other.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("SUMA")).AsInteger(), 10);
    EXPECT_FALSE(FSt.Next());

    // Without RETURNS the block has no rows to fetch and is classed like a procedure call. UPPER
    // has to raise the Polish letters too, or the DELETE further down would not match its four
    // rows.
    FSt.SetSQL(QStringLiteral("EXECUTE BLOCK AS BEGIN UPDATE NOWA SET OPIS = UPPER(OPIS); END"));
    FSt.ExecQuery();
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::ExecProcedure);
    FSt.SetSQL(QStringLiteral("EXECUTE PROCEDURE RZUC"));
    // The type is known after Prepare alone, so the procedure need not be run to check it.
    FSt.Prepare();
    EXPECT_EQ(FSt.StatementType(), TFbStatementType::ExecProcedure);

    FSt.SetSQL(QStringLiteral("DELETE FROM NOWA WHERE OPIS = 'ŻÓŁW'"));
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 4);
}

TEST_F(FbStatementTest, ValuesOfEveryTypeRoundTrip)
{
    TFormatSettingsGuard guard;
    // A leap day and a time with milliseconds in one value. The three date and time columns all
    // get this same stamp, and each must keep just the part its type can hold.
    const TDateTime stamp = TDateTime::EncodeDate(2024, 2, 29) + TDateTime::EncodeTime(13, 45, 30, 250);
    // The length is given because the first byte is zero; without it the data would be taken as a
    // C string and end up empty.
    const QByteArray binary("\x00\x01\xFF\x80", 4);
    FSt.SetSQL(QStringLiteral("INSERT INTO TYPY (ID, S, I, B, F, D, N, N6, DT, TM, TS, C, V, BT, BB, BO) "
                              "VALUES (1, :S, :I, :B, :F, :D, :N, :N6, :DT, :TM, :TS, :C, :V, :BT, :BB, :BO)"));
    FSt.ParamByName(QStringLiteral("S")).SetAsInteger(-32768);
    FSt.ParamByName(QStringLiteral("I")).SetAsInteger(2147483647);
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
    // bring back a value ending in 992.
    FSt.ParamByName(QStringLiteral("B")).SetAsInt64(9007199254740993LL);
    FSt.ParamByName(QStringLiteral("F")).SetAsDouble(1.5);
    FSt.ParamByName(QStringLiteral("D")).SetAsDouble(-0.1);
    FSt.ParamByName(QStringLiteral("N")).SetAsCurrency(Currency::FromDecimalText(QStringLiteral("-12345.675")));
    // The text form uses the decimal comma, on the way in here and on the way out in the check of
    // N below.
    FSt.ParamByName(QStringLiteral("N6")).SetAsString(QStringLiteral("3,141593"));
    FSt.ParamByName(QStringLiteral("DT")).SetAsDateTime(stamp);
    FSt.ParamByName(QStringLiteral("TM")).SetAsDateTime(stamp);
    FSt.ParamByName(QStringLiteral("TS")).SetAsDateTime(stamp);
    FSt.ParamByName(QStringLiteral("C")).SetAsString(QStringLiteral("ąb"));
    FSt.ParamByName(QStringLiteral("V")).SetAsString(QStringLiteral("Źdźbło"));
    // 70000 characters are more than the 65535 bytes one blob segment can carry, so writing and
    // reading must both work in several pieces.
    FSt.ParamByName(QStringLiteral("BT")).SetAsString(QString(70000, u'ł'));
    FSt.ParamByName(QStringLiteral("BB")).SetAsBytes(binary);
    FSt.ParamByName(QStringLiteral("BO")).SetAsBoolean(true);
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 1);
    // The second row sets nothing but its ID, which makes the other columns NULL for the checks at
    // the end.
    FSt.SetSQL(QStringLiteral("INSERT INTO TYPY (ID) VALUES (2)"));
    FSt.ExecQuery();

    FSt.SetSQL(QStringLiteral("SELECT S, I, B, F, D, N, N6, DT, TM, TS, C, V, BT, BB, BO FROM TYPY ORDER BY ID"));
    FSt.ExecQuery();
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("S")).AsInteger(), -32768);
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("I")).Value(), QVariant(2147483647));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("B")).AsInt64(), 9007199254740993LL);
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("B")).Value(), QVariant(qlonglong(9007199254740993LL)));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("F")).AsDouble(), 1.5);
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("D")).AsDouble(), -0.1);
    // NUMERIC(15,2) rounds half away from zero on the way in and is exact money on the way out.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N")).AsCurrency(), Currency::FromDecimalText(QStringLiteral("-12345.68")));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N")).Value().value<Currency>(), Currency::FromDecimalText(QStringLiteral("-12345.68")));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N")).AsString(), "-12345,68");
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N")).SQLScale(), -2);
    // Six decimals do not fit money: the natural value is a double.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N6")).Value().metaType(), QMetaType::fromType<double>());
    EXPECT_DOUBLE_EQ(FSt.FieldByName(QStringLiteral("N6")).AsDouble(), 3.141593);
    // Money keeps four decimals, so 3.141593 is rounded to 3.1416 when it is asked for as
    // currency.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("N6")).AsCurrency(), Currency::FromDecimalText(QStringLiteral("3.1416")));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("DT")).AsDateTime(), TDateTime::EncodeDate(2024, 2, 29));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("DT")).AsString(), "2024-02-29");
    EXPECT_DOUBLE_EQ(FSt.FieldByName(QStringLiteral("TM")).AsDateTime(), TDateTime::EncodeTime(13, 45, 30, 250));
    EXPECT_DOUBLE_EQ(FSt.FieldByName(QStringLiteral("TS")).AsDateTime(), stamp);
    // The text form stops at whole seconds; the 250 milliseconds are present in the value but not
    // shown.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("TS")).AsString(), "2024-02-29 13:45:30");
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("C")).AsString(), QStringLiteral("ąb"));
    // A fixed-length column comes back padded with blanks as bytes, while AsString above drops
    // them. The literal is in two parts because "b" is a hex digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("C")).AsBytes(), QByteArray("\xB9" "b        "));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("V")).AsString(), QStringLiteral("Źdźbło"));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("BT")).AsString(), QString(70000, u'ł'));
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("BB")).AsBytes(), binary);
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("BB")).SQLSubtype(), 0);
    EXPECT_TRUE(FSt.FieldByName(QStringLiteral("BO")).AsBoolean());
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("BO")).SQLType(), unsigned(SQL_BOOLEAN));

    ASSERT_TRUE(FSt.Next());
    for (int i = 0; i < FSt.FieldCount(); ++i) {
        EXPECT_TRUE(FSt.Field(i).IsNull()) << FSt.Field(i).Name().toStdString();
        EXPECT_FALSE(FSt.Field(i).Value().isValid());
    }
    // The typed getters turn NULL into an empty text or 0, so a caller who must tell NULL from a
    // real zero has to ask IsNull.
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("V")).AsString(), QString());
    EXPECT_EQ(FSt.FieldByName(QStringLiteral("I")).AsInteger(), 0);
    EXPECT_FALSE(FSt.Next());
}

TEST_F(FbStatementTest, ParameterValuesAreChecked)
{
    FSt.SetSQL(QStringLiteral("INSERT INTO TYPY (ID, S, V) VALUES (3, :S, :V)"));
    // Bad values are refused when they are set, before anything reaches the server: 40000 is above
    // the SMALLINT limit of 32767, 31 characters are one too many for V, and "abc" is no number.
    // The statement stays usable afterwards.
    EXPECT_THROW(FSt.ParamByName(QStringLiteral("S")).SetAsInteger(40000), EOverflow);
    EXPECT_THROW(FSt.ParamByName(QStringLiteral("V")).SetAsString(QString(31, u'x')), EFbError);
    EXPECT_THROW(FSt.ParamByName(QStringLiteral("S")).SetAsString(QStringLiteral("abc")), EConvertError);
    // Thirty of these letters fit exactly. They take 30 bytes in Windows-1250 but would take 60 in
    // UTF-8, so the limit must not be measured on UTF-8 bytes.
    FSt.ParamByName(QStringLiteral("V")).SetAsString(QString(30, u'ż'));
    FSt.ParamByName(QStringLiteral("S")).SetNull();
    FSt.ExecQuery();
    EXPECT_EQ(FSt.RowsAffected(), 1);
}

TEST_F(FbStatementTest, Generators)
{
    // GenId moves the generator by the step and returns the new value: 1, then 2, then 2 + 10 =
    // 12. NextValue goes on to 13, and a step of 0 reads the value without moving it.
    EXPECT_EQ(FbGenerator::GenId(FTr, QStringLiteral("GEN_PARENT"), 1), 1);
    EXPECT_EQ(FbGenerator::GenId(FTr, QStringLiteral("gen_parent"), 1), 2);
    EXPECT_EQ(FbGenerator::GenId(FTr, QStringLiteral("GEN_PARENT"), 10), 12);
    EXPECT_EQ(FbGenerator::NextValue(FTr, QStringLiteral("GEN_PARENT")), 13);
    EXPECT_EQ(FbGenerator::GenId(FTr, QStringLiteral("GEN_PARENT"), 0), 13);
    EXPECT_EQ(FbGenerator::SqlName(QStringLiteral("GEN_X")), "GEN_X");
    // A name that is not a plain identifier is put in double quotes, so that the whole of it stays
    // one name in the SQL.
    EXPECT_EQ(FbGenerator::SqlName(QStringLiteral("X, 1) FROM RDB$DATABASE; --")), "\"X, 1) FROM RDB$DATABASE; --\"");
    try {
        // The double quote inside this name must not end the quoted identifier. The call has to
        // fail with an error from the server, and the last check shows that the generator still
        // stands at 13, not 100 higher.
        FbGenerator::GenId(FTr, QStringLiteral("GEN_PARENT\", 100) FROM RDB$DATABASE --"), 1);
        FAIL() << "a crafted name ran";
    } catch (const EFbError& e) {
        EXPECT_TRUE(e.IsServerError());
    }
    EXPECT_EQ(FbGenerator::GenId(FTr, QStringLiteral("GEN_PARENT"), 0), 13);
}

} // namespace
