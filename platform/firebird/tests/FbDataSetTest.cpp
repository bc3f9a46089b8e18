/*
 * Exercises TFbDataSet against a real Firebird server, from fetching and type mapping to posting,
 * cached updates and transaction ends. The fixture builds a temporary database from one schema
 * script, connects with the character set given as test parameter, starts a read-committed
 * transaction and attaches a data set to it. A test then sets SQL texts, opens the data set,
 * changes rows and compares the result with literals, with a bare TFbStatement, or with what a
 * separate transaction sees. Changes made through the temporary database's own Execute play the
 * part of another user. The expected numbers depend on the rows the schema generates, so the
 * script and the tests must change together.
 */
#include "FbTestSchema.h"
#include "platform/data/DbError.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/StdFields.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/Exception.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <limits>

namespace {

// The script run once for the temporary database of each test. SET TERM switches the terminator to
// ^ so that the semicolons inside the trigger and the EXECUTE BLOCK bodies do not end those
// statements early.
QString DataSetSchema()
{
    return QStringLiteral(R"(
CREATE TABLE TYPY (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, F FLOAT,
  D DOUBLE PRECISION, N NUMERIC(15,2), N4 NUMERIC(9,4), N6 NUMERIC(18,6), DT DATE, TM TIME, TS TIMESTAMP,
  C CHAR(10), V VARCHAR(30), BT BLOB SUB_TYPE TEXT, BU BLOB SUB_TYPE TEXT CHARACTER SET UTF8,
  BB BLOB SUB_TYPE BINARY, BO BOOLEAN, VU VARCHAR(30) CHARACTER SET UTF8);
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), ZMIANY INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE LICZBY (ID INTEGER NOT NULL PRIMARY KEY, OPIS VARCHAR(20));
CREATE GENERATOR GEN_KRAJ;
SET TERM ^ ;
CREATE TRIGGER KRAJ_BU FOR KRAJ BEFORE UPDATE AS
BEGIN
  NEW.ZMIANY = OLD.ZMIANY + 1;
END^
EXECUTE BLOCK AS
DECLARE VARIABLE I INTEGER = 0;
BEGIN
  WHILE (I < 2500) DO BEGIN
    I = I + 1;
    INSERT INTO LICZBY (ID, OPIS) VALUES (:I, 'wiersz ' || :I);
  END
END^
CREATE TABLE WIERSZE (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), N6 NUMERIC(18,6),
  N2 NUMERIC(4,1), CHWILA TIMESTAMP, DT DATE, TM TIME, MALA SMALLINT, DUZA BIGINT, D DOUBLE PRECISION, BO BOOLEAN)^
EXECUTE BLOCK AS
DECLARE VARIABLE I INTEGER = 0;
BEGIN
  WHILE (I < 3000) DO BEGIN
    I = I + 1;
    INSERT INTO WIERSZE VALUES (:I,
      CASE MOD(:I, 4) WHEN 0 THEN 'Łódź ' || :I WHEN 1 THEN 'Café ' || :I WHEN 2 THEN NULL ELSE 'wiersz ' || :I END,
      :I * 1.25 - 1000, :I / 7.0, MOD(:I, 100) / 10.0, DATEADD(:I HOUR TO TIMESTAMP '1899-12-20 00:15:00'),
      DATEADD(:I DAY TO DATE '1899-12-01'), DATEADD(:I SECOND TO TIME '10:00:00'), MOD(:I, 300) - 150,
      :I * 10000000000, :I / 3.0, MOD(:I, 3) = 0);
  END
END^
SET TERM ; ^
INSERT INTO KRAJ (ID_KRAJ, NAZWA) VALUES (1, 'Polska');
INSERT INTO KRAJ (ID_KRAJ, NAZWA) VALUES (2, 'Niemcy');
INSERT INTO KRAJ (ID_KRAJ, NAZWA) VALUES (3, 'Czechy');
CREATE TABLE NAPISY (ID INTEGER NOT NULL PRIMARY KEY, W VARCHAR(20), M BLOB SUB_TYPE TEXT,
  M852 BLOB SUB_TYPE TEXT CHARACTER SET DOS852);
INSERT INTO NAPISY VALUES (1, 'Żółw', 'Gęś', 'Łódź');
INSERT INTO NAPISY VALUES (2, 'źdźbło', RPAD('', 9000, 'ż') || 'koniec', 'łąka');
INSERT INTO NAPISY VALUES (3, 'zebra', 'Zebra', 'Zakopane');
INSERT INTO NAPISY VALUES (4, 'Ćma', 'ćma', 'Ćma');
)");
}

// A data set that tells which transaction ends reached it, and in which state it was then.
class TRecordingDataSet : public TFbDataSet {
public:
    // Grows by one entry per reported end, in step with ActiveWhenEnded, so the same index in both
    // lists means the same event.
    QList<TFbTransactionAction> Ended;
    QList<bool> ActiveWhenEnded;

protected:
    // The inherited handling runs first, so the recorded state is the one it leaves behind, not
    // the one it found.
    void DoTransactionEnded(TFbTransaction& transaction, TFbTransactionAction action) override
    {
        TFbDataSet::DoTransactionEnded(transaction, action);
        Ended << action;
        ActiveWhenEnded << Active();
    }
};

// Members are destroyed in reverse order of declaration: the data set goes first, then the
// transaction, the connection and last the database file. Moving a declaration would let an object
// outlive the one it works on.
class FbDataSetTest : public ::testing::TestWithParam<const char*> {
protected:
    // The file must exist before the connection string can be asked for, and the database must be
    // open before the transaction starts. FDs is attached last and left closed, because each test
    // supplies its own texts.
    FbDataSetTest() : FFile(DataSetSchema())
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=") + CharSetName()};
        FDb.Open();
        FTr.SetDefaultDatabase(&FDb);
        // Read committed lets FTr see rows that other transactions commit after it has started.
        // Tests that insert through FFile.Execute and then read through FDs depend on this.
        FTr.SetTPBMode(TTPBMode::tpbReadCommitted);
        FTr.StartTransaction();
        Attach(FDs);
    }

    // A null parameter falls back to WIN1250, so the result can go straight into lc_ctype.
    QString CharSetName() const { return GetParam() ? QString::fromLatin1(GetParam()) : QStringLiteral("WIN1250"); }
    bool Utf8() const { return CharSetName() == QLatin1String("UTF8"); }

    // Without an explicit transaction the data set joins FTr, and then sees the uncommitted work
    // of whatever else runs in FTr.
    void Attach(TFbDataSet& ds, TFbTransaction* transaction = nullptr)
    {
        ds.SetDatabase(&FDb);
        ds.SetTransaction(transaction ? transaction : &FTr);
    }

    // One value read through a bare statement in a transaction of its own, as another user sees it.
    QVariant ReadCommitted(const QString& sql)
    {
        // Because the transaction is separate from FTr, changes that FTr or an update transaction
        // has not committed stay invisible here. That is how tests tell a written row from a
        // committed one.
        TFbTransaction tr;
        tr.SetDefaultDatabase(&FDb);
        tr.SetTPBMode(TTPBMode::tpbReadCommitted);
        tr.StartTransaction();
        TFbStatement st;
        st.SetDatabase(&FDb);
        st.SetTransaction(&tr);
        st.SetSQL(sql);
        st.ExecQuery();
        // An empty result gives an invalid QVariant, which callers test with isValid() to prove
        // that a row is gone. The value is taken before the statement closes and the transaction
        // ends.
        const QVariant value = st.Eof() ? QVariant() : st.Field(0).Value();
        st.Close();
        tr.Commit();
        return value;
    }

    // Declared first so that it is built before the connection needs it and removed only after the
    // connection is gone.
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr;
    TFbDataSet FDs;
};

// The column order is shared: the data set and the bare statement both run this text, so index i
// means the same column in both. ORDER BY ID makes their rows line up as well.
QString SelectTypes()
{
    return QStringLiteral("SELECT ID, S, I, B, F, D, N, N4, N6, DT, TM, TS, C, V, BT, BU, BB, BO, VU FROM TYPY ORDER BY ID");
}

// ---- fetching and types

TEST_P(FbDataSetTest, EveryTypeRoundTripsThroughPostAndFetch)
{
    const TDateTime stamp = TDateTime::EncodeDate(2024, 2, 29) + TDateTime::EncodeTime(13, 45, 56, 789);
    // Day zero is 1899-12-30. Before it the whole part counts days back while the fraction still
    // counts forward within the day, so -1.25 is not a plain day and a quarter earlier, which
    // would be 1899-12-28 18:00.
    const TDateTime beforeEpoch(-1.25);   // 1899-12-29 06:00
    const QString polish = QStringLiteral("Zażółć gęślą jaźń");
    // The tick and the Greek letters do not exist in WIN1250, so a connection in that set gets a
    // text it can carry. The column itself is UTF8 in both runs.
    const QString utf8Text = Utf8() ? QStringLiteral("Łódź ✓ Ωμέγα") : QStringLiteral("Łódź ß");
    // 70006 characters are more than the 65535 bytes a single blob segment can hold, so the memo
    // has to travel in several pieces. The closing word shows that the tail arrived.
    const QString longMemo = QString(70000, u'ł') + QStringLiteral("koniec");
    // The length is given explicitly because the first byte is zero; without it the array would be
    // taken as an empty C string.
    const QByteArray binary("\x00\x01\xFF\x80", 4);

    FDs.SetSelectSQL(SelectTypes());
    FDs.SetInsertSQL(QStringList{QStringLiteral("INSERT INTO TYPY (ID, S, I, B, F, D, N, N4, N6, DT, TM, TS, C, V, BT, BU, BB, BO, VU)"),
                                 QStringLiteral("VALUES (:ID, :S, :I, :B, :F, :D, :N, :N4, :N6, :DT, :TM, :TS, :C, :V, :BT, :BU, :BB, :BO, :VU)")});
    // The table has no rows yet, so the field definitions checked below come from the description
    // of the statement and not from data.
    FDs.Open();
    EXPECT_TRUE(FDs.IsEmpty());
    struct TDef {
        const char* Name;
        TFieldType Type;
        int Size;
    };
    // For NUMERIC columns the size is the scale. Scales 2 and 4 fit the four decimals of a
    // currency and map to ftBCD, while scale 6 needs ftFMTBcd. For text the size counts
    // characters, so VU is 30 although a UTF8 character may take four bytes.
    const TDef defs[] = {{"ID", ftInteger, 0},  {"S", ftSmallint, 0}, {"I", ftInteger, 0}, {"B", ftLargeint, 0},
                         {"F", ftFloat, 0},     {"D", ftFloat, 0},    {"N", ftBCD, 2},     {"N4", ftBCD, 4},
                         {"N6", ftFMTBcd, 6},   {"DT", ftDate, 0},    {"TM", ftTime, 0},   {"TS", ftDateTime, 0},
                         {"C", ftString, 10},   {"V", ftString, 30},  {"BT", ftMemo, 0},   {"BU", ftMemo, 0},
                         {"BB", ftBlob, 0},     {"BO", ftBoolean, 0}, {"VU", ftString, 30}};
    // A fatal check, since the loop below looks up each name and a missing column would only blur
    // the failure.
    ASSERT_EQ(FDs.FieldDefs().Count(), int(std::size(defs)));
    for (const TDef& def : defs) {
        const TFieldDef& fieldDef = FDs.FieldDefs().FieldDefByName(QLatin1String(def.Name));
        EXPECT_EQ(fieldDef.DataType(), def.Type) << def.Name;
        EXPECT_EQ(fieldDef.Size(), def.Size) << def.Name;
        EXPECT_EQ(FDs.FieldByName(QLatin1String(def.Name))->DataType(), def.Type) << def.Name;
    }

    // Looks the field up by name at each call, so the same lambda serves before and after the data
    // set is closed and reopened.
    auto field = [&](const char* name) { return FDs.FieldByName(QLatin1String(name)); };
    FDs.Append();
    field("ID")->SetAsInteger(1);
    field("S")->SetAsInteger(-32768);
    field("I")->SetAsInteger(2147483647);
    // This is 2^53 + 1, the first positive integer a double cannot hold. A detour through floating
    // point would bring back 9007199254740992.
    field("B")->SetAsLargeInt(9007199254740993LL);
    field("F")->SetAsFloat(1.5);
    field("D")->SetAsFloat(-0.1);
    field("N")->SetAsCurrency(Currency::FromDecimalText(QStringLiteral("-12345.67")));
    field("N4")->SetAsCurrency(Currency::FromDecimalText(QStringLiteral("0.0001")));
    // The scaled integer stands for 123456789012.123456. It uses all 18 digits of the column, and
    // its last two decimals would be lost in a currency with four.
    static_cast<TFMTBCDField*>(field("N6"))->SetAsScaled(123456789012123456LL);
    field("DT")->SetAsDateTime(TDateTime::EncodeDate(2024, 2, 29));
    field("TM")->SetAsDateTime(TDateTime::EncodeTime(23, 59, 59, 999));
    field("TS")->SetAsDateTime(stamp);
    field("C")->SetAsString(QStringLiteral("ąę"));
    field("V")->SetAsString(polish);
    field("BT")->SetAsString(longMemo);
    field("BU")->SetAsString(utf8Text);
    field("BB")->SetAsBytes(binary);
    field("BO")->SetAsBoolean(true);
    field("VU")->SetAsString(QStringLiteral("Świętokrzyskie"));
    FDs.Post();
    // The second row sets just the key and the timestamp, so the remaining columns have to reach
    // the server as NULL.
    FDs.Append();
    field("ID")->SetAsInteger(2);
    field("TS")->SetAsDateTime(beforeEpoch);
    FDs.Post();
    FDs.Close();

    // Read anew: the values come from the server, not from the posted buffers.
    FDs.Open();
    ASSERT_EQ(FDs.RecordCount(), 2);
    EXPECT_EQ(field("S")->AsInteger(), -32768);
    EXPECT_EQ(field("I")->AsInteger(), 2147483647);
    EXPECT_EQ(field("B")->AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(field("F")->AsFloat(), 1.5);
    EXPECT_EQ(field("D")->AsFloat(), -0.1);
    EXPECT_EQ(field("N")->AsCurrency(), Currency::FromDecimalText(QStringLiteral("-12345.67")));
    EXPECT_EQ(field("N4")->AsCurrency(), Currency::FromDecimalText(QStringLiteral("0.0001")));
    EXPECT_EQ(static_cast<TFMTBCDField*>(field("N6"))->AsScaled(), 123456789012123456LL);
    EXPECT_EQ(field("DT")->AsDateTime(), TDateTime::EncodeDate(2024, 2, 29));
    EXPECT_EQ(field("TM")->AsDateTime(), TDateTime::EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(field("TS")->AsDateTime(), stamp);
    EXPECT_EQ(field("C")->AsString(), QStringLiteral("ąę"));
    EXPECT_EQ(field("V")->AsString(), polish);
    EXPECT_EQ(field("BT")->AsString(), longMemo);
    EXPECT_EQ(field("BU")->AsString(), utf8Text);
    EXPECT_EQ(field("BB")->AsBytes(), binary);
    EXPECT_TRUE(field("BO")->AsBoolean());
    EXPECT_EQ(field("VU")->AsString(), QStringLiteral("Świętokrzyskie"));

    // Every value equals what the bare statement reads from the same row.
    TFbStatement st;
    st.SetDatabase(&FDb);
    st.SetTransaction(&FTr);
    st.SetSQL(SelectTypes());
    st.ExecQuery();
    // Both cursors start at their first row and advance together in the loop header, so the NULL
    // shortcut in the inner loop cannot bring them out of step.
    for (int row = 0; row < 2; ++row, FDs.Next(), st.Next()) {
        for (int i = 0; i < st.FieldCount(); ++i) {
            const TFbSQLVar& var = st.Field(i);
            const TField* f = FDs.Fields()[i];
            // Nullness is compared before any value, and null columns are then skipped, since a
            // converted NULL could equal a real zero or empty text.
            EXPECT_EQ(f->IsNull(), var.IsNull()) << var.Name().toStdString();
            if (var.IsNull())
                continue;
            // The accessor follows the field type. Scale 6 numbers and floats are compared as
            // doubles within a few units in the last place, dates by their raw day number, and the
            // rest by their text form.
            if (f->DataType() == ftBlob)
                EXPECT_EQ(f->AsBytes(), var.AsBytes());
            else if (f->DataType() == ftFMTBcd || f->DataType() == ftFloat)
                EXPECT_DOUBLE_EQ(f->AsFloat(), var.AsDouble()) << var.Name().toStdString();
            else if (f->DataType() == ftDate || f->DataType() == ftTime || f->DataType() == ftDateTime)
                EXPECT_EQ(f->AsDateTime().Value(), var.AsDateTime().Value()) << var.Name().toStdString();
            else
                EXPECT_EQ(f->AsString(), var.AsString()) << var.Name().toStdString();
        }
    }
    // The comparison loop has run off the end, so the cursor is brought back and moved on to the
    // second row.
    FDs.First();
    FDs.Next();
    EXPECT_EQ(field("TS")->AsDateTime().Value(), -1.25);
    // Fields left untouched before the post must come back as NULL, not as zero, false or empty
    // text.
    for (const char* name : {"S", "I", "B", "F", "D", "N", "N4", "N6", "DT", "TM", "C", "V", "BT", "BU", "BB", "BO", "VU"})
        EXPECT_TRUE(field(name)->IsNull()) << name;
}

TEST_P(FbDataSetTest, TextLengthsAreCharactersAndCharPaddingIsDropped)
{
    FFile.Execute(QStringLiteral("INSERT INTO TYPY (ID, C, V) VALUES (1, 'ab', 'ąęł  ')"));
    // C12 checks the padding of a computed CHAR column, wider than the table column it is made
    // from, and PUSTY checks a text of length zero.
    FDs.SetSelectSQL(QStringLiteral("SELECT C, V, CAST(C AS CHAR(12)) AS C12, '' AS PUSTY FROM TYPY"));
    FDs.Open();
    // The width stays 10 in both runs, whatever number of bytes the connection's character set
    // allows per character.
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("C"))->Size(), 10);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("C"))->AsString(), "ab");
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("C12"))->AsString(), "ab");
    // VARCHAR keeps its trailing blanks; an empty text is not null.
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("V"))->AsString(), QStringLiteral("ąęł  "));
    EXPECT_FALSE(FDs.FieldByName(QStringLiteral("PUSTY"))->IsNull());
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("PUSTY"))->AsString(), "");
}

TEST_P(FbDataSetTest, ALetterBeyondAsciiIsKeptWhereverItStands)
{
    // Texts of 1 to 17 characters with one Polish letter at each position: ASCII is told from the rest
    // by whole words and the bytes left over, and every one of those positions must be seen.
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, RPAD('', MOD(ID - 1, 17), 'a') || 'ł' || RPAD('', (ID - 1) / 17 - MOD(ID - 1, 17), 'a') AS T "
                                    "FROM LICZBY WHERE ID <= 289 AND MOD(ID - 1, 17) <= (ID - 1) / 17 ORDER BY ID"));
    // With n = ID - 1 the letter stands at n mod 17 and the text has n / 17 + 1 characters. ID 36
    // gives n = 35, position 1 and length 3, so 'ała'; ID 37 gives 'aał'. The WHERE clause drops
    // positions beyond the length, such as ID 38 with position 3 in a text of 3.
    FDs.Open();
    int rows = 0;
    for (; !FDs.Eof(); FDs.Next(), ++rows) {
        const int id = FDs.FieldByName(QStringLiteral("ID"))->AsInteger() - 1;
        const int at = id % 17;
        const QString expected = QString(at, u'a') + u'ł' + QString(id / 17 - at, u'a');
        ASSERT_EQ(FDs.FieldByName(QStringLiteral("T"))->AsString(), expected) << id;
    }
    // Length 1 has one position, length 2 has two, and so on up to 17, which adds up to 153 rows.
    // The count catches a query that returns too little, which the loop alone would not notice.
    EXPECT_EQ(rows, 17 * 18 / 2);
}

TEST_P(FbDataSetTest, PolishTextOfEachCodePageIsReadSearchedAndSortedAsText)
{
    // M takes the default character set of the database while M852 declares DOS852, so one row
    // brings Polish letters from differently encoded columns.
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, W, M, M852 FROM NAPISY ORDER BY ID"));
    FDs.Open();
    const QString names[] = {"Żółw", "źdźbło", "zebra", "Ćma"};
    const QString memos[] = {"Gęś", QString(9000, u'ż') + "koniec", "Zebra", "ćma"};
    const QString memos852[] = {"Łódź", "łąka", "Zakopane", "Ćma"};
    for (int i = 0; i < 4; ++i, FDs.Next()) {
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("W"))->AsString(), names[i]) << i;
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("M"))->AsString(), memos[i]) << i;
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("M852"))->AsString(), memos852[i]) << i;
    }

    // An id of 0 means that the search must find nothing; real ids start at 1.
    struct TCase {
        const char* field;
        QString key;
        TLocateOptions options;
        int id;
    };
    // The fourth case differs from the first only in the case of its letter and must fail without
    // loCaseInsensitive. 'łą' has to match 'łąka' and not 'Łódź', and the key of 9006 characters
    // proves that a long memo is compared to its end.
    const TCase cases[] = {
        {"W", "Żółw", {}, 1},
        {"W", "ŻÓŁW", loCaseInsensitive, 1},
        {"W", "ŹDŹ", loCaseInsensitive | loPartialKey, 2},
        {"W", "żółw", {}, 0},
        {"M", QString(9000, u'Ż') + "KONIEC", loCaseInsensitive, 2},
        {"M852", "łą", loPartialKey, 2},
        {"M852", "ćMA", loCaseInsensitive, 4},
    };
    for (const TCase& c : cases) {
        // Each case starts from the first row, so none depends on where the one before it left the
        // cursor.
        FDs.First();
        EXPECT_EQ(FDs.Locate(QString::fromLatin1(c.field), c.key, c.options), c.id != 0) << c.field << ' ' << c.key.left(8).toStdString();
        if (c.id != 0) {
            EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), c.id) << c.field;
        }
    }

    // Copied rows keep their texts, and an index orders them by their characters.
    TMemDataSet copy;
    copy.CopyDataSet(FDs, TMemDataSet::coStructure | TMemDataSet::coRestart | TMemDataSet::coAppend);
    // The copy is sorted on the client by its index, independent of the ORDER BY of the query.
    copy.SetIndexFieldNames(QStringLiteral("W"));
    QStringList order;
    for (copy.First(); !copy.Eof(); copy.Next())
        order << copy.FieldByName(QStringLiteral("W"))->AsString();
    // The order is that of the Unicode code points: z is U+007A, Ć U+0106, ź U+017A and Ż U+017B.
    // Sorting by WIN1250 bytes would put 'Ćma' last, since Ć is C6 there, ź 9F and Ż AF.
    EXPECT_EQ(order, QStringList({"zebra", "Ćma", "źdźbło", "Żółw"}));
    copy.SetSortOptions(TMemDataSet::soCaseInsensitive);
    copy.SetIndexFieldNames(QStringLiteral("M852"));
    order.clear();
    for (copy.First(); !copy.Eof(); copy.Next())
        order << copy.FieldByName(QStringLiteral("M852"))->AsString();
    // With case folded 'Łódź' and 'łąka' begin alike, so the second letter decides: ó is U+00F3
    // and comes before ą, U+0105.
    EXPECT_EQ(order, QStringList({"Zakopane", "Ćma", "Łódź", "łąka"}));
}

TEST_P(FbDataSetTest, ColumnsOfTheSameNameAreToldApart)
{
    // The join pairs each country with the one whose key is one higher, so the first row holds
    // 'Polska' and 'Niemcy' and the two NAZWA columns can be told apart by value.
    FDs.SetSelectSQL(QStringLiteral("SELECT K.ID_KRAJ, K.NAZWA, K2.NAZWA FROM KRAJ K JOIN KRAJ K2 ON K2.ID_KRAJ = K.ID_KRAJ + 1 ORDER BY 1"));
    FDs.Open();
    ASSERT_EQ(FDs.FieldCount(), 3);
    // The first column keeps the plain name and the repeated one gets a numbered suffix, so
    // FieldByName stays unambiguous.
    EXPECT_EQ(FDs.Fields()[2]->FieldName(), "NAZWA_1");
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA"))->AsString(), "Polska");
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA_1"))->AsString(), "Niemcy");
}

TEST_P(FbDataSetTest, PersistentFieldsTakeTheirColumnsAndOthersAreSkipped)
{
    // Fields created before Open replace the automatic ones: ZMIANY has none and is left out. The
    // INTEGER key is read through a wider TLargeintField, which is accepted.
    auto* nazwa = FDs.CreateField<TStringField>(QStringLiteral("NAZWA"), 40);
    auto* id = FDs.CreateField<TLargeintField>(QStringLiteral("ID_KRAJ"));
    FDs.SetSelectSQL(QStringLiteral("SELECT ID_KRAJ, NAZWA, ZMIANY FROM KRAJ ORDER BY ID_KRAJ DESC"));
    FDs.Open();
    EXPECT_EQ(FDs.FieldCount(), 2);
    EXPECT_EQ(id->AsLargeInt(), 3);
    EXPECT_EQ(nazwa->AsString(), "Czechy");
    FDs.Close();

    // A boolean field does not fit an INTEGER column. Open must refuse it and leave the data set
    // closed rather than half open.
    FDs.CreateField<TBooleanField>(QStringLiteral("ZMIANY"));
    EXPECT_THROW(FDs.Open(), EDatabaseError);
    EXPECT_FALSE(FDs.Active());
}

// ---- parameters

TEST_P(FbDataSetTest, ParametersComeFromTheTextAndAreBoundByName)
{
    FDs.SetSelectSQL(QStringList{QStringLiteral("SELECT ID_KRAJ, NAZWA FROM KRAJ"),
                                 QStringLiteral("WHERE NAZWA = :NAZWA OR ID_KRAJ = :ID OR NAZWA = :nazwa")});
    // Three markers make two parameters, because :NAZWA and :nazwa are the same name. The order is
    // that of first appearance, so ID is at index 1.
    ASSERT_EQ(FDs.ParamCount(), 2);
    EXPECT_EQ(FDs.Params()[0].Name(), "NAZWA");
    EXPECT_EQ(FDs.Params()[1].Name(), "ID");
    EXPECT_THROW(FDs.ParamByName(QStringLiteral("BRAK")), EDatabaseError);

    // Preparing without opening is enough to learn the parameter types and the result columns,
    // which the checks below read while no rows have been fetched.
    FDs.Prepare();
    EXPECT_TRUE(FDs.Prepared());
    // The Firebird type codes with the nullable flag, as the server describes the parameters.
    EXPECT_EQ(FDs.ParamByName(QStringLiteral("NAZWA")).SqlType(), SQL_VARYING + 1);
    // ID_KRAJ is declared NOT NULL, so its parameter comes without the nullable flag that NAZWA, a
    // nullable column, carries.
    EXPECT_EQ(FDs.ParamByName(QStringLiteral("ID")).SqlType(), SQL_LONG);
    EXPECT_EQ(FDs.FieldDefs().Count(), 2);

    // An apostrophe is just a value.
    FFile.Execute(QStringLiteral("INSERT INTO KRAJ (ID_KRAJ, NAZWA) VALUES (4, 'Côte d''Ivoire')"));
    // One assignment under the lower-case name fills both places where the parameter stands in the
    // text.
    FDs.ParamByName(QStringLiteral("nazwa")).SetAsString(QStringLiteral("Côte d'Ivoire"));
    FDs.Params()[1].SetAsInteger(2);
    FDs.Open();
    // Row 4 matches by its name and row 2 by its key.
    EXPECT_EQ(FDs.RecordCount(), 2);
    EXPECT_TRUE(FDs.Locate(QStringLiteral("ID_KRAJ"), 4));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Côte d'Ivoire"));
    FDs.Close();

    // An unset parameter is NULL, which matches nothing.
    FDs.ParamByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("' OR 1=1 --"));
    FDs.ParamByName(QStringLiteral("ID")).SetValue(QVariant());
    FDs.Open();
    // The text bound to NAZWA is compared as a whole value, so the OR inside it adds no condition.
    // The comparison with the NULL key is unknown, so no row qualifies.
    EXPECT_TRUE(FDs.IsEmpty());

    // A new text makes new parameters without values and closes the data set.
    FDs.SetSelectSQL(QStringLiteral("SELECT * FROM KRAJ WHERE ID_KRAJ > :OD"));
    EXPECT_FALSE(FDs.Active());
    EXPECT_FALSE(FDs.Prepared());
    ASSERT_EQ(FDs.ParamCount(), 1);
    EXPECT_FALSE(FDs.Params()[0].Bound());
    FDs.ParamByName(QStringLiteral("OD")).SetAsInteger(2);
    FDs.Open();
    // Keys 3 and 4 are above 2; row 4 was added earlier in this test.
    EXPECT_EQ(FDs.RecordCount(), 2);
}

TEST_P(FbDataSetTest, BadTextsRaiseErrorsNamingTheDataSet)
{
    // The object name is what error messages use to tell which data set failed.
    FDs.setObjectName(QStringLiteral("qKraj"));
    try {
        FDs.Open();
        FAIL() << "an empty select text opened";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "qKraj: the SelectSQL text is empty");
    }
    // A statement that returns no rows cannot feed a data set, so opening it is an error.
    FDs.SetSelectSQL(QStringLiteral("DELETE FROM KRAJ"));
    EXPECT_THROW(FDs.Open(), EDatabaseError);
    // Parameters are bound by name, so an anonymous marker is refused.
    FDs.SetSelectSQL(QStringLiteral("SELECT * FROM KRAJ WHERE ID_KRAJ = ?"));
    EXPECT_THROW(FDs.Open(), EDatabaseError);
    // Errors of the server are EFbError, itself a database error.
    FDs.SetSelectSQL(QStringLiteral("SELECT * FROM NIE_MA_TAKIEJ"));
    try {
        FDs.Open();
        FAIL() << "a missing table opened";
    } catch (const EDatabaseError& e) {
        // The catch names the base class on purpose and the cast then shows the derived type, so
        // both ways of handling the error are covered.
        const auto* fb = dynamic_cast<const EFbError*>(&e);
        ASSERT_NE(fb, nullptr);
        EXPECT_TRUE(fb->IsServerError());
    }
    EXPECT_FALSE(FDs.Active());
}

// ---- chunks, navigation, search

TEST_P(FbDataSetTest, RowsAreFetchedInChunksAcrossTheBoundaries)
{
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, OPIS FROM LICZBY ORDER BY ID"));
    EXPECT_EQ(FDs.BufferChunks(), 1000);
    FDs.Open();
    // Open fetches one chunk, and RecordCount tells the rows fetched so far, not the size of the
    // result.
    EXPECT_EQ(FDs.RecordCount(), 1000);
    // From row 1 this lands on row 1000, the last of the first chunk, and must not trigger another
    // fetch. The Next that follows needs row 1001 and brings the second chunk.
    FDs.MoveBy(999);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 1000);
    EXPECT_EQ(FDs.RecordCount(), 1000);
    FDs.Next();
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 1001);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("OPIS"))->AsString(), "wiersz 1001");
    EXPECT_EQ(FDs.RecordCount(), 2000);
    // Reads the remaining 500 rows and leaves the cursor where it was, on row 1001.
    FDs.FetchAll();
    EXPECT_EQ(FDs.RecordCount(), 2500);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 1001);
    int expected = 2500;
    for (FDs.Last(); !FDs.Bof(); FDs.Prior())
        ASSERT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), expected--);
    // Counting down from 2500 reaches 0 only if each row from the last to the first was visited
    // once.
    EXPECT_EQ(expected, 0);
    FDs.Close();

    // Chunks that end exactly at the last row, and chunks of one row.
    for (int chunk : {10, 1, 3}) {
        // 30 rows divide evenly by each of these sizes, so the last chunk is full and the end
        // shows only when a further fetch brings nothing. Eof must then come without an extra or
        // repeated row.
        FDs.SetSelectSQL(QStringLiteral("SELECT ID FROM LICZBY WHERE ID <= 30 ORDER BY ID"));
        FDs.SetBufferChunks(chunk);
        FDs.Open();
        EXPECT_EQ(FDs.RecordCount(), chunk);
        int count = 0;
        for (; !FDs.Eof(); FDs.Next())
            ASSERT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), ++count);
        EXPECT_EQ(count, 30) << chunk;
        EXPECT_EQ(FDs.RecordCount(), 30);
        FDs.Close();
    }
}

TEST_P(FbDataSetTest, LocateAndBookmarksReachRowsNotFetchedYet)
{
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, OPIS FROM LICZBY ORDER BY ID"));
    FDs.SetBufferChunks(100);
    FDs.Open();
    EXPECT_TRUE(FDs.Locate(QStringLiteral("OPIS"), QStringLiteral("WIERSZ 1234"), loCaseInsensitive));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 1234);
    // Row 1234 lies in the thirteenth chunk of 100, so the search stops fetching at 1300 rows.
    EXPECT_EQ(FDs.RecordCount(), 1300);
    const TBookmark mark = FDs.GetBookmark();
    FDs.First();
    FDs.GotoBookmark(mark);
    EXPECT_EQ(FDs.RecNo(), 1234);
    // Lookup fetches as far as it needs but does not move the cursor, as the last check of this
    // block confirms.
    EXPECT_EQ(FDs.Lookup(QStringLiteral("ID"), 2222, QStringLiteral("OPIS")), QVariant(QStringLiteral("wiersz 2222")));
    // A failed search has to read the whole result before it can say no, hence 2500 rows
    // afterwards, and it leaves the cursor on row 1234.
    EXPECT_FALSE(FDs.Locate(QStringLiteral("ID"), 99999));
    EXPECT_EQ(FDs.RecordCount(), 2500);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 1234);

    // LocateNext goes on from the row after the current one and stays put when nothing follows.
    FDs.First();
    // The prefix 'wiersz 25' fits rows 25, 250 to 259 and 2500, so two searches from the top stop
    // at 25 and then at 250.
    ASSERT_TRUE(FDs.LocateNext(QStringLiteral("OPIS"), QStringLiteral("wiersz 25"), loPartialKey));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 25);
    ASSERT_TRUE(FDs.LocateNext(QStringLiteral("OPIS"), QStringLiteral("wiersz 25"), loPartialKey));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 250);
    // Row 2500 matches the prefix itself, so a search that began at the current row instead of the
    // one after it would wrongly succeed.
    FDs.Locate(QStringLiteral("ID"), 2500);
    EXPECT_FALSE(FDs.LocateNext(QStringLiteral("OPIS"), QStringLiteral("wiersz 25"), loPartialKey));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 2500);
}

// Ids beyond 2^53 have no double of their own. An int64_t id is a long variant; it binds, selects and
// locates exactly, as does every other width of integer.
TEST_P(FbDataSetTest, BigIntegerIdsOfAnyWidthAreBoundAndLocatedExactly)
{
    constexpr int64_t twoTo53 = 9007199254740992;
    constexpr int64_t maxInt64 = std::numeric_limits<int64_t>::max();
    struct TCase {
        int Id;
        QVariant Value;
        int64_t Expected;
    };
    // The values sit around and beyond 2^53 on both sides of zero, up to the largest 64-bit
    // integer, and arrive in variants of different integer types, signed and unsigned.
    const TCase cases[] = {
        {1, QVariant::fromValue(twoTo53 + 1), twoTo53 + 1},
        {2, QVariant::fromValue(-twoTo53 - 1), -twoTo53 - 1},
        {3, QVariant::fromValue(uint64_t(twoTo53 + 3)), twoTo53 + 3},
        {4, QVariant(qlonglong(twoTo53)), twoTo53},
        {5, QVariant(qulonglong(maxInt64)), maxInt64},
    };
    TFbStatement insert;
    insert.SetDatabase(&FDb);
    insert.SetTransaction(&FTr);
    insert.SetSQL(QStringLiteral("INSERT INTO TYPY (ID, B) VALUES (:ID, :B)"));
    // One statement is reused for all rows; only its parameters change between the executions.
    for (const TCase& c : cases) {
        insert.ParamByName(QStringLiteral("ID")).SetAsInteger(c.Id);
        insert.ParamByName(QStringLiteral("B")).SetValue(c.Value);
        insert.ExecQuery();
    }
    // 2^63 is one more than a signed 64-bit integer can hold. It is refused when the value is set,
    // before anything reaches the server.
    EXPECT_THROW(insert.ParamByName(QStringLiteral("B")).SetValue(QVariant::fromValue(uint64_t(maxInt64) + 1)), EVariantError);

    // FDs runs in FTr like the insert statement, so it sees these rows although they are not
    // committed.
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, B FROM TYPY WHERE B = :B"));
    for (const TCase& c : cases) {
        FDs.ParamByName(QStringLiteral("B")).SetValue(c.Value);
        FDs.Open();
        // Through a double 2^53 + 1 would round to 2^53 and find row 4 instead of row 1, so the
        // key of the single row matters as much as the count.
        ASSERT_EQ(FDs.RecordCount(), 1) << c.Id;
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), c.Id);
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("B"))->AsLargeInt(), c.Expected);
        FDs.Close();
    }

    FDs.SetSelectSQL(QStringLiteral("SELECT ID, B FROM TYPY ORDER BY ID"));
    FDs.Open();
    for (const TCase& c : cases) {
        EXPECT_TRUE(FDs.Locate(QStringLiteral("B"), c.Value)) << c.Id;
        EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), c.Id);
    }
}

TEST_P(FbDataSetTest, EveryChunkKeepsItsOwnValuesOfEveryKind)
{
    const QString select = QStringLiteral("SELECT ID, NAZWA, KWOTA, N6, N2, CHWILA, DT, TM, MALA, DUZA, D, BO FROM WIERSZE ORDER BY ID");
    FDs.SetSelectSQL(select);
    // 3000 rows make 46 full chunks of 64 and a last one of 56, so most chunk borders and a short
    // final chunk are crossed.
    FDs.SetBufferChunks(64);
    FDs.Open();
    // Moves from row 1 to row 3, inside the first chunk. The bookmark taken there is used again
    // after all later chunks have been read.
    FDs.MoveBy(2);
    const TBookmark early = FDs.GetBookmark();
    FDs.FetchAll();
    EXPECT_EQ(FDs.RecordCount(), 3000);

    // The rows as the statement reads them on its own, beside the data set's.
    TFbStatement st;
    st.SetDatabase(&FDb);
    st.SetTransaction(&FTr);
    st.SetSQL(select);
    int rows = 0;
    FDs.First();
    // The two cursors advance together. The Eof check stops the test at once if the data set ends
    // early, since its fields would no longer belong to the row being compared.
    for (st.ExecQuery(); !st.Eof(); st.Next(), FDs.Next()) {
        ASSERT_FALSE(FDs.Eof());
        ++rows;
        for (int i = 0; i < st.FieldCount(); ++i) {
            const TFbSQLVar& var = st.Field(i);
            const TField* field = FDs.Fields()[i];
            ASSERT_EQ(field->IsNull(), var.IsNull()) << rows << ' ' << i;
            if (var.IsNull())
                continue;
            // The cases are column positions in the select text above. The default covers the
            // integer columns ID, MALA and DUZA; reordering the select list means renumbering
            // these.
            switch (i) {
            case 1: ASSERT_EQ(field->AsString(), var.AsString()) << rows; break;
            case 2:
            case 4: ASSERT_EQ(field->AsCurrency(), var.AsCurrency()) << rows << ' ' << i; break;
            // The tolerance is a thousandth of the smallest step of a column with six decimals, so
            // it hides only floating point noise.
            case 3: ASSERT_NEAR(field->AsFloat(), var.AsDouble(), 1e-9) << rows; break;
            // CHWILA starts in December 1899 and passes day zero, 1899-12-30, after 240 hours; DT
            // passes it after 29 days. Day numbers on both sides of zero are therefore compared.
            case 5:
            case 6:
            case 7: ASSERT_DOUBLE_EQ(field->AsDateTime().Value(), var.AsDateTime().Value()) << rows << ' ' << i; break;
            case 10: ASSERT_DOUBLE_EQ(field->AsFloat(), var.AsDouble()) << rows; break;
            case 11: ASSERT_EQ(field->AsBoolean(), var.AsBoolean()) << rows; break;
            default: ASSERT_EQ(field->AsLargeInt(), var.AsInt64()) << rows << ' ' << i; break;
            }
        }
    }
    EXPECT_EQ(rows, 3000);
    // The first chunk must still hold its own values once later chunks have been loaded: row 3 has
    // 3 * 1.25 - 1000 = -996.25.
    FDs.GotoBookmark(early);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA"))->AsString(), "wiersz 3");
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("KWOTA"))->AsCurrency(), Currency::FromDecimalText(QStringLiteral("-996.25")));
}

TEST_P(FbDataSetTest, EditInsertDeleteAndCancelInTheMiddleOfALargeResult)
{
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, NAZWA, KWOTA FROM WIERSZE ORDER BY ID"));
    // No insert, update or delete text is set in this test. With cached updates the changes stay
    // in the fetched rows, so none is needed.
    FDs.SetCachedUpdates(true);
    FDs.SetBufferChunks(50);
    FDs.Open();
    ASSERT_TRUE(FDs.Locate(QStringLiteral("ID"), 4));
    const TBookmark early = FDs.GetBookmark();
    // Fetches the rest of the 3000 rows, so the edits below happen in an early chunk while later
    // ones are loaded.
    FDs.Last();
    TField* name = FDs.FieldByName(QStringLiteral("NAZWA"));
    TField* amount = FDs.FieldByName(QStringLiteral("KWOTA"));

    FDs.GotoBookmark(early);
    FDs.Edit();
    name->SetAsString(QStringLiteral("Gęś"));
    amount->SetAsCurrency(Currency(7));
    // While a row is being edited OldValue still gives the content from before the edit.
    EXPECT_EQ(name->OldValue(), QVariant(QStringLiteral("Łódź 4")));
    FDs.Cancel();
    EXPECT_EQ(name->AsString(), "Łódź 4");
    FDs.Edit();
    name->SetAsString(QStringLiteral("Gęś"));
    FDs.Post();
    // Leaving the row and coming back shows that the posted value was stored with the row and that
    // its neighbour was not touched.
    FDs.Prior();
    EXPECT_EQ(name->AsString(), "wiersz 3");
    FDs.Next();
    EXPECT_EQ(name->AsString(), "Gęś");
    // The amount is the fetched 4 * 1.25 - 1000 = -995; the 7 entered before Cancel must not come
    // back with the second edit.
    EXPECT_EQ(amount->AsCurrency(), Currency(-995));

    ASSERT_TRUE(FDs.Locate(QStringLiteral("ID"), 1501));
    // Insert places the new row before the current one, so the Next after the post leads to row
    // 1501.
    FDs.Insert();
    FDs.FieldByName(QStringLiteral("ID"))->SetAsInteger(0);
    name->SetAsString(QStringLiteral("nowy"));
    FDs.Post();
    FDs.Next();
    EXPECT_EQ(name->AsString(), "Café 1501");
    ASSERT_TRUE(FDs.Locate(QStringLiteral("ID"), 2000));
    FDs.Delete();
    // After a delete the cursor stands on the row that followed. One insert and one delete leave
    // the count at 3000.
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 2001);
    EXPECT_EQ(FDs.RecordCount(), 3000);
    // The bookmark must find its row by identity, although rows were inserted and deleted since it
    // was taken.
    FDs.GotoBookmark(early);
    EXPECT_EQ(name->AsString(), "Gęś");
    EXPECT_TRUE(FDs.Locate(QStringLiteral("NAZWA"), QStringLiteral("NOWY"), loCaseInsensitive));
    // A name starts with 'Łódź' only where the number divides by 4. Of the numbers beginning with
    // 29, neither 29 nor 290 does, so 292 is the first match.
    EXPECT_TRUE(FDs.Locate(QStringLiteral("NAZWA"), QStringLiteral("łódź 29"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID"))->AsInteger(), 292);
}

// ---- modifications

class FbDataSetModifyTest : public FbDataSetTest {
protected:
    // Gives the data set a full set of texts for KRAJ. ZMIANY is selected but not written, so its
    // default and its trigger value arrive only through the refresh text.
    void SetUpKraj(TFbDataSet& ds)
    {
        ds.setObjectName(QStringLiteral("qKraj"));
        ds.SetSelectSQL(QStringLiteral("SELECT ID_KRAJ, NAZWA, ZMIANY FROM KRAJ ORDER BY ID_KRAJ"));
        ds.SetInsertSQL(QStringList{QStringLiteral("INSERT INTO KRAJ"), QStringLiteral("(ID_KRAJ, NAZWA)"),
                                    QStringLiteral("VALUES (:ID_KRAJ, :NAZWA)")});
        // A parameter with the OLD_ prefix takes the field's value from before the edit. The SET
        // clause writes the new key while the WHERE clause still finds the row under its former
        // one.
        ds.SetUpdateSQL(QStringList{QStringLiteral("UPDATE KRAJ"), QStringLiteral("SET ID_KRAJ = :ID_KRAJ, NAZWA = :NAZWA"),
                                    QStringLiteral("WHERE (ID_KRAJ = :OLD_ID_KRAJ)")});
        ds.SetDeleteSQL(QStringList{QStringLiteral("DELETE FROM KRAJ"), QStringLiteral("WHERE (ID_KRAJ = :OLD_ID_KRAJ)")});
        // The refresh uses the current key, without OLD_, because it runs after the row may have
        // been given a new one.
        ds.SetRefreshSQL(QStringLiteral("SELECT ID_KRAJ, NAZWA, ZMIANY FROM KRAJ WHERE (ID_KRAJ = :ID_KRAJ)"));
    }

    // Gives the committed name, or an invalid variant when no such row is committed.
    QVariant Nazwa(int id) { return ReadCommitted(QStringLiteral("SELECT NAZWA FROM KRAJ WHERE ID_KRAJ = %1").arg(id)); }
};

TEST_P(FbDataSetModifyTest, InsertEditDeleteAndRefreshRunTheirTexts)
{
    SetUpKraj(FDs);
    // Each post and delete is committed at once; otherwise Nazwa, which reads in its own
    // transaction, would not see them.
    FDs.SetAutoCommit(true);
    FDs.Open();
    TField* id = FDs.FieldByName(QStringLiteral("ID_KRAJ"));
    TField* nazwa = FDs.FieldByName(QStringLiteral("NAZWA"));
    TField* zmiany = FDs.FieldByName(QStringLiteral("ZMIANY"));

    FDs.Append();
    id->SetAsInteger(10);
    nazwa->SetAsString(QStringLiteral("Wyspy Świętego Tomasza i Książęca"));
    FDs.Post();
    EXPECT_EQ(Nazwa(10), QVariant(QStringLiteral("Wyspy Świętego Tomasza i Książęca")));
    // The refresh after the post brings the column's default.
    EXPECT_EQ(zmiany->AsInteger(), 0);
    EXPECT_FALSE(zmiany->IsNull());

    // The key itself changes: the row is found by its old value.
    ASSERT_TRUE(FDs.Locate(QStringLiteral("ID_KRAJ"), 2));
    FDs.Edit();
    id->SetAsInteger(20);
    nazwa->SetAsString(QStringLiteral("Niemcy'"));
    FDs.Post();
    EXPECT_FALSE(Nazwa(2).isValid());
    EXPECT_EQ(Nazwa(20), QVariant(QStringLiteral("Niemcy'")));
    // The trigger's count came back with the refresh.
    EXPECT_EQ(zmiany->AsInteger(), 1);

    // Another user changes the row; RefreshRecord reads it anew.
    FFile.Execute(QStringLiteral("UPDATE KRAJ SET NAZWA = 'Deutschland' WHERE ID_KRAJ = 20"));
    FDs.RefreshRecord();
    EXPECT_EQ(nazwa->AsString(), "Deutschland");
    EXPECT_EQ(zmiany->AsInteger(), 2);

    ASSERT_TRUE(FDs.Locate(QStringLiteral("ID_KRAJ"), 3));
    FDs.Delete();
    EXPECT_FALSE(Nazwa(3).isValid());
    // Three rows were loaded, one was added and one deleted; changing a key from 2 to 20 leaves
    // the count alone.
    EXPECT_EQ(FDs.RecordCount(), 3);

    // A row deleted by another user drops out on its refresh.
    FFile.Execute(QStringLiteral("DELETE FROM KRAJ WHERE ID_KRAJ = 1"));
    // The first row is the one with key 1, just deleted elsewhere. The refresh finds nothing, so
    // the row is dropped and the cursor ends on the next one, key 20.
    FDs.First();
    FDs.RefreshRecord();
    EXPECT_EQ(FDs.RecordCount(), 2);
    EXPECT_EQ(id->AsInteger(), 20);
}

TEST_P(FbDataSetModifyTest, MissingTextsNameTheDataSetAndKeepTheRow)
{
    SetUpKraj(FDs);
    FDs.SetInsertSQL(QStringList());
    // A text of blanks counts as empty, just like an empty list.
    FDs.SetUpdateSQL(QStringLiteral("  "));
    FDs.SetDeleteSQL(QStringList());
    FDs.SetRefreshSQL(QStringList());
    FDs.Open();
    FDs.Edit();
    FDs.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("x"));
    try {
        FDs.Post();
        FAIL() << "posted without an update text";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "qKraj: the UpdateSQL text is empty, so the row cannot be updated");
    }
    // A failed post leaves the data set in its edit state, so the entered values are kept and the
    // caller may correct them or cancel.
    EXPECT_EQ(FDs.State(), dsEdit);
    FDs.Cancel();
    FDs.Append();
    FDs.FieldByName(QStringLiteral("ID_KRAJ"))->SetAsInteger(5);
    EXPECT_THROW(FDs.Post(), EDatabaseError);
    FDs.Cancel();
    EXPECT_THROW(FDs.Delete(), EDatabaseError);
    EXPECT_THROW(FDs.RefreshRecord(), EDatabaseError);
    EXPECT_EQ(FDs.RecordCount(), 3);

    // A parameter that names no field is an error, not a silent NULL.
    FDs.SetDeleteSQL(QStringLiteral("DELETE FROM KRAJ WHERE ID_KRAJ = :OLD_ID"));
    // OLD_ID asks for the old value of a field ID, which this data set does not have. The error
    // comes before anything runs, so row 1 is still there.
    EXPECT_THROW(FDs.Delete(), EDatabaseError);
    EXPECT_EQ(Nazwa(1), QVariant(QStringLiteral("Polska")));
}

TEST_P(FbDataSetModifyTest, AutoCommitCommitsTheUpdateTransactionRetainingIt)
{
    TFbTransaction update;
    update.SetDefaultDatabase(&FDb);
    update.SetTPBMode(TTPBMode::tpbReadCommitted);
    update.StartTransaction();
    SetUpKraj(FDs);
    // Rows are read in FTr while changes go through the separate transaction, so one can end
    // without the other.
    FDs.SetUpdateTransaction(&update);
    EXPECT_EQ(FDs.UpdateTransaction(), &update);
    FDs.Open();

    FDs.Edit();
    FDs.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Rzeczpospolita"));
    FDs.Post();
    // Written in the update transaction, not yet committed.
    EXPECT_EQ(Nazwa(1), QVariant(QStringLiteral("Polska")));
    // Ending the update transaction leaves the data set open, because its rows were read in FTr.
    update.Rollback();
    EXPECT_TRUE(FDs.Active());
    EXPECT_EQ(Nazwa(1), QVariant(QStringLiteral("Polska")));

    update.StartTransaction();
    FDs.SetAutoCommit(true);
    FDs.Edit();
    FDs.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Rzeczpospolita"));
    FDs.Post();
    EXPECT_EQ(Nazwa(1), QVariant(QStringLiteral("Rzeczpospolita")));
    // The commit retains the transaction, so it stays active and the next change needs no new
    // StartTransaction.
    EXPECT_TRUE(update.Active());
    FDs.Next();
    FDs.Delete();
    EXPECT_FALSE(Nazwa(2).isValid());
    EXPECT_TRUE(update.Active());
    EXPECT_TRUE(FDs.Active());

    // Without a transaction of its own for updates the data set falls back to the one it reads in.
    // The call also detaches the local object, which is destroyed before FDs.
    FDs.SetUpdateTransaction(nullptr);
    EXPECT_EQ(FDs.UpdateTransaction(), &FTr);
}

TEST_P(FbDataSetModifyTest, ServerErrorsOfAPostKeepTheEditedRow)
{
    SetUpKraj(FDs);
    FDs.Open();
    FDs.Append();
    // Key 1 is already taken, so the server and not the client refuses the row.
    FDs.FieldByName(QStringLiteral("ID_KRAJ"))->SetAsInteger(1);
    try {
        FDs.Post();
        FAIL() << "a duplicate key posted";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544665);
    }
    // The new row stays in insert state with its values, so changing the key alone is enough to
    // post it: 3 + 1 rows.
    EXPECT_EQ(FDs.State(), dsInsert);
    FDs.FieldByName(QStringLiteral("ID_KRAJ"))->SetAsInteger(7);
    FDs.Post();
    EXPECT_EQ(FDs.RecordCount(), 4);
}

TEST_P(FbDataSetModifyTest, GeneratorNumbersNewRowsBeforePost)
{
    // The generator gives the value after the current one, so the first number drawn is 101.
    FFile.Execute(QStringLiteral("SET GENERATOR GEN_KRAJ TO 100"));
    SetUpKraj(FDs);
    FDs.AutoUpdateOptions().KeyFields = QStringLiteral("ID_KRAJ");
    FDs.AutoUpdateOptions().GeneratorName = QStringLiteral("GEN_KRAJ");
    FDs.AutoUpdateOptions().WhenGetGenID = wgBeforePost;
    FDs.Open();
    FDs.Append();
    FDs.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("Nowy"));
    // The key was left empty, so it is filled from the generator just before the insert runs.
    FDs.Post();
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 101);
    FDs.Append();
    // A key that is already set is kept and no number is drawn. The 102 expected further down
    // proves it; a wasted draw would make it 103.
    FDs.FieldByName(QStringLiteral("ID_KRAJ"))->SetAsInteger(50);
    FDs.Post();
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 50);

    FDs.AutoUpdateOptions().WhenGetGenID = wgOnNewRecord;
    FDs.Append();
    // In this mode the number is there as soon as the row is appended, before any post.
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger(), 102);
    FDs.Cancel();
    // Neither auto commit nor an update transaction is set here, so the inserts belong to FTr and
    // show up elsewhere only after this commit.
    FTr.Commit();
    EXPECT_EQ(Nazwa(101), QVariant(QStringLiteral("Nowy")));
}

TEST_P(FbDataSetModifyTest, CachedUpdatesChangeOnlyTheFetchedRows)
{
    SetUpKraj(FDs);
    // These words are not complete SQL statements, so any attempt to send them to the server would
    // fail the test.
    FDs.SetInsertSQL(QStringLiteral("INSERT"));
    FDs.SetUpdateSQL(QStringLiteral("UPDATE"));
    FDs.SetDeleteSQL(QStringLiteral("DELETE"));
    FDs.SetCachedUpdates(true);
    FDs.Open();
    FDs.Edit();
    FDs.FieldByName(QStringLiteral("NAZWA"))->SetAsString(QStringLiteral("lokalnie"));
    FDs.Post();
    FDs.Append();
    FDs.FieldByName(QStringLiteral("ID_KRAJ"))->SetAsInteger(9);
    FDs.Post();
    FDs.First();
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA"))->AsString(), "lokalnie");
    FDs.Last();
    // The last row is the appended one, so deleting it brings the count back to the three fetched
    // rows.
    FDs.Delete();
    EXPECT_EQ(FDs.RecordCount(), 3);
    EXPECT_EQ(Nazwa(1), QVariant(QStringLiteral("Polska")));

    FDs.CancelUpdates();
    // Cancelling drops the posted edit, the insert and the delete together, and the fetched values
    // return.
    EXPECT_EQ(FDs.RecordCount(), 3);
    FDs.First();
    EXPECT_EQ(FDs.FieldByName(QStringLiteral("NAZWA"))->AsString(), "Polska");
}

// ---- transactions

TEST_P(FbDataSetTest, AHardEndOfTheReadTransactionClosesTheDataSet)
{
    TRecordingDataSet ds;
    Attach(ds);
    ds.SetSelectSQL(QStringLiteral("SELECT ID FROM LICZBY ORDER BY ID"));
    // Small chunks leave most of the 2500 rows unfetched when the transaction ends, which is the
    // case that matters here.
    ds.SetBufferChunks(10);
    ds.Open();
    // A retaining commit keeps the server cursor alive, so Last can still fetch the remaining
    // rows, and the end is not reported to the data set.
    FTr.CommitRetaining();
    EXPECT_TRUE(ds.Active());
    ds.Last();
    EXPECT_EQ(ds.RecordCount(), 2500);
    EXPECT_TRUE(ds.Ended.isEmpty());

    ds.First();
    FTr.Commit();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Ended, QList<TFbTransactionAction>{TFbTransactionAction::Commit});
    // The hook runs while the data set is still open.
    EXPECT_EQ(ds.ActiveWhenEnded, QList<bool>{true});

    FTr.StartTransaction();
    // After a hard end the same data set can be opened again once the transaction is restarted,
    // and it begins with a fresh first chunk.
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 10);
    FTr.Rollback();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Ended.size(), 2);
    EXPECT_EQ(ds.Ended.last(), TFbTransactionAction::Rollback);

    // The end of a separate update transaction is told, but the rows stay.
    TFbTransaction update;
    update.SetDefaultDatabase(&FDb);
    update.StartTransaction();
    ds.SetUpdateTransaction(&update);
    FTr.StartTransaction();
    ds.Open();
    update.Commit();
    EXPECT_TRUE(ds.Active());
    // Two ends of the read transaction and one of the update transaction have been reported by
    // now.
    EXPECT_EQ(ds.Ended.size(), 3);
}

TEST_P(FbDataSetTest, ATransactionDestroyedUnderAnOpenDataSetIsForgotten)
{
    auto tr = std::make_unique<TFbTransaction>();
    tr->SetDefaultDatabase(&FDb);
    tr->StartTransaction();
    TFbDataSet ds;
    Attach(ds, tr.get());
    ds.SetSelectSQL(QStringLiteral("SELECT ID FROM LICZBY"));
    ds.Open();
    // Destroys the transaction while the cursor is open. The data set must close and drop its
    // pointer, or it would be left pointing at a deleted object.
    tr.reset();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Transaction(), nullptr);
    // Without a transaction Open raises an error; it does not pick another one by itself.
    EXPECT_THROW(ds.Open(), EDatabaseError);
}

TEST_P(FbDataSetTest, ATextColumnOfEveryCharacterSetKeepsItsWidth)
{
    // A column of the set NONE holds as many bytes as it is declared wide, whatever the connection's set.
    FFile.Execute(QStringLiteral("CREATE TABLE CS (ID INTEGER NOT NULL PRIMARY KEY, VN VARCHAR(40) CHARACTER SET NONE, "
                                 "VI VARCHAR(40) CHARACTER SET ISO8859_2, VW VARCHAR(40) CHARACTER SET WIN1250, "
                                 "VU VARCHAR(40) CHARACTER SET UTF8, CU CHAR(40) CHARACTER SET UTF8)"));
    FDs.SetSelectSQL(QStringLiteral("SELECT ID, VN, VI, VW, VU, CU FROM CS"));
    FDs.SetInsertSQL(QStringList{QStringLiteral("INSERT INTO CS (ID, VN, VI, VW, VU, CU) VALUES (:ID, :VN, :VI, :VW, :VU, :CU)")});
    FDs.Open();
    // Exactly as wide as the columns. One more letter is added on assignment, so the posted text
    // is one character too long.
    const QString szeroka(40, u'a');
    FDs.Append();
    FDs.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    for (const char* name : {"VN", "VI", "VW", "VU", "CU"}) {
        // The width must be 40 for each set, not a multiple of it for UTF8 nor a fraction for
        // NONE.
        EXPECT_EQ(FDs.FieldByName(QLatin1String(name))->Size(), 40) << name;
        FDs.FieldByName(QLatin1String(name))->SetAsString(szeroka + u'b');
    }
    FDs.Post();
    FDs.Close();
    FDs.Open();
    // The surplus letter is gone and the 40 before it are intact. For the CHAR column this also
    // means that nothing is trimmed, as the text fills it.
    for (const char* name : {"VN", "VI", "VW", "VU", "CU"})
        EXPECT_EQ(FDs.FieldByName(QLatin1String(name))->AsString(), szeroka) << name;
}

// Each test runs once per connection character set: a single-byte one and one with characters of
// several bytes. Widths, padding and text conversion have to agree in both.
INSTANTIATE_TEST_SUITE_P(CharSets, FbDataSetTest, ::testing::Values("WIN1250", "UTF8"));
// The derived fixture is a test suite of its own and takes no parameters from the instantiation of
// its base, so it needs this line for its tests to run.
INSTANTIATE_TEST_SUITE_P(CharSets, FbDataSetModifyTest, ::testing::Values("WIN1250", "UTF8"));

} // namespace

