/*
 * Runs queries, tables, typed fields and the join builder against a temporary Firebird database,
 * and ends with a plain test of the statistics report. Table definitions are registered once and
 * supply the fields; the fixture connects a database and a transaction, publishes both through the
 * global pointers, and its helper methods build a query ready to open. Most write tests follow one
 * path: append or edit, set fields, post, then read back through another query or transaction.
 * Changes must be committed before a separate reader transaction can see them, and database errors
 * surface as exceptions unless a test switches the mode.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/uFIBControler.h"
#include "database/vhDataSetTool.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTable.h"
#include "database/vhTransaction.h"
#include "database/vhUpdateSQL.h"
#include "platform/data/DbError.h"
#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// WSZYSTKO has a column for each kind of field under test and starts empty. The four cities differ
// in AKTYWNY (1, 0, 2, -1) and KWOTA (30, 10, 20, 5), so that sorting by name, amount or flag
// gives a different order each time.
QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE WSZYSTKO (ID INTEGER NOT NULL, TEKST VARCHAR(40), TEKST_UTF VARCHAR(40) CHARACTER SET UTF8,
  ZNAK CHAR(1), TAKNIE SMALLINT, MINUTY INTEGER, DUZA BIGINT, ILOSC DOUBLE PRECISION, KWOTA NUMERIC(18,4),
  CENA NUMERIC(18,4), DATA TIMESTAMP, UWAGI BLOB SUB_TYPE TEXT, UWAGI_UTF BLOB SUB_TYPE TEXT CHARACTER SET UTF8,
  OBRAZ BLOB SUB_TYPE 0, CONSTRAINT PK_WSZYSTKO PRIMARY KEY (ID));
CREATE TABLE MIASTO (ID INTEGER NOT NULL, NAZWA VARCHAR(40), AKTYWNY SMALLINT, KWOTA NUMERIC(15,2),
  CONSTRAINT PK_MIASTO PRIMARY KEY (ID));
CREATE GENERATOR GEN_MIASTO;
SET GENERATOR GEN_MIASTO TO 100;
INSERT INTO MIASTO VALUES (1, 'Łódź', 1, 30);
INSERT INTO MIASTO VALUES (2, 'Kraków', 0, 10);
INSERT INTO MIASTO VALUES (3, 'Gdańsk', 2, 20);
INSERT INTO MIASTO VALUES (4, 'Zakopane', -1, 5);
GRANT ALL ON WSZYSTKO TO PUBLIC;
GRANT ALL ON MIASTO TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_MIASTO TO PUBLIC;
CREATE TABLE KURSY (ID INTEGER NOT NULL PRIMARY KEY, KURS NUMERIC(18,6));
INSERT INTO KURSY VALUES (1, 123456789012.345678);
GRANT ALL ON KURSY TO PUBLIC;
)");
}

// The definitions of both tables, registered once for the process.
struct TDefinitions {
    int32_t Wszystko = 0;
    int32_t Miasto = 0;

    // Fills each definition before registering it and keeps the returned number, which is what
    // AddFields and TJoinTable take. The names and types must agree with the columns in Schema.
    TDefinitions()
    {
        auto all = std::make_shared<TdefPol>();
        all->DodajPoleDef("ID", ftInteger, 0, true, true, "Id", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("TEKST", ftString, 40, false, true, "Tekst", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("TEKST_UTF", ftWideString, 40, false, true, "Tekst UTF", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("ZNAK", ftString, 1, false, true, "Znak", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("TAKNIE", ftSmallint, 0, false, true, "Tak/Nie", "", "", rpData, rwTakNie, false, false);
        all->DodajPoleDef("MINUTY", ftInteger, 0, false, true, "Minuty", "", "", rpData, rwCzasInt, false, false);
        all->DodajPoleDef("DUZA", ftLargeint, 0, false, true, "Duża", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("ILOSC", ftFloat, 0, false, true, "Ilość", "", "", rpData, rwIlosc, false, false);
        all->DodajPoleDef("KWOTA", ftCurrency, 0, false, true, "Kwota", "", "", rpData, rwWartoscZero, false, false);
        all->DodajPoleDef("CENA", ftBCD, 0, false, true, "Cena", "", "", rpData, rwCztery, false, false);
        all->DodajPoleDef("DATA", ftDateTime, 0, false, true, "Data", "", "", rpData, rwDataCzasGodzMin, false, false);
        all->DodajPoleDef("UWAGI", ftMemo, 0, false, true, "Uwagi", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("UWAGI_UTF", ftMemo, 0, false, true, "Uwagi UTF", "", "", rpData, rwInne, false, false);
        all->DodajPoleDef("OBRAZ", ftGraphic, 1, false, false, "Obraz", "", "", rpData, rwInne, false, false);
        Wszystko = RegisterDefTabeli("WSZYSTKO", QString(), all);
        // The alias makes the SQL names of these fields read W.KWOTA and so on, which has to match
        // the select list and the FROM of the queries. MIASTO gets none here; tests pass one where
        // they need it.
        GetDefTabeli(Wszystko)->AliasTabeli = QStringLiteral("W");

        auto cities = std::make_shared<TdefPol>();
        cities->DodajPoleDef("ID", ftInteger, 0, true, true, "Id", "", "", rpData, rwInne, false, false);
        cities->DodajPoleDef("NAZWA", ftString, 40, false, true, "Nazwa", "", "", rpData, rwInne, false, false);
        cities->DodajPoleDef("AKTYWNY", ftSmallint, 0, false, true, "Aktywny", "", "", rpData, rwTak, false, false);
        cities->DodajPoleDef("KWOTA", ftCurrency, 0, false, true, "Kwota", "", "", rpData, rwWartosc, false, false);
        Miasto = RegisterDefTabeli("MIASTO", QString(), cities);
    }
};

// The static object is built at the first call, so registration happens when a test first needs
// it, and later calls reuse the same numbers.
const TDefinitions& Definitions()
{
    static const TDefinitions definitions;
    return definitions;
}

// Every column carries the prefix W., so the list fits a FROM that declares this alias. The
// copying tests strip the prefix.
const QString AllColumns = QStringLiteral(
    "W.ID, W.TEKST, W.TEKST_UTF, W.ZNAK, W.TAKNIE, W.MINUTY, W.DUZA, W.ILOSC, W.KWOTA, W.CENA, W.DATA, W.UWAGI, "
    "W.UWAGI_UTF, W.OBRAZ");

// A raw unit is one ten-thousandth, so this is 99999999999999.9999: eighteen digits, the full
// declared precision of NUMERIC(18,4).
const Currency MaxBcd = Currency::FromRaw(999999999999999999);
const QString Polish = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ");

// Gives each test its own database file. A failed write or a leftover row therefore cannot
// influence the next test.
class vhFieldsQueryTest : public ::testing::Test {
protected:
    vhFieldsQueryTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    // The globals are cleared in the body, before the members they point to are destroyed.
    ~vhFieldsQueryTest() override
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // A query of WSZYSTKO with every field made from the definitions, editable in FTr.
    std::unique_ptr<TvhQuery> Wszystko(const QString& select = AllColumns)
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetPrimaryTableName(QStringLiteral("WSZYSTKO"));
        query->SetIdColumns(QStringLiteral("ID"));
        // The star takes every column of the definition, so the select list given next has to
        // supply all fourteen unless a test passes another one.
        query->AddFields(Definitions().Wszystko, QStringLiteral("*"));
        query->SqlSet(select, QStringLiteral("WSZYSTKO W"), QString(), QString(), QString(), QStringLiteral("W.ID"));
        query->CreateEditable(&FTr, true, false, true);
        return query;
    }

    // A query of KURSY, a table with no definition (a decimal of six places), editable in FTr.
    std::unique_ptr<TvhQuery> Kursy()
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetPrimaryTableName(QStringLiteral("KURSY"));
        query->SetIdColumns(QStringLiteral("ID"));
        query->SqlSet(QStringLiteral("ID, KURS"), QStringLiteral("KURSY"), QString(), QString(), QString(),
                      QStringLiteral("ID"));
        query->CreateEditable(&FTr, true, false, true);
        return query;
    }

    // A cached query of MIASTO, ordered by ID, for tests that look values up; unlike the two
    // helpers above it is not made editable.
    std::unique_ptr<TvhQuery> Miasta()
    {
        auto query = std::make_unique<TvhQuery>();
        query->SetPrimaryTableName(QStringLiteral("MIASTO"));
        query->SetIdColumns(QStringLiteral("ID"));
        query->AddFields(Definitions().Miasto, QStringLiteral("*"));
        query->SqlSet(QStringLiteral("ID, NAZWA, AKTYWNY, KWOTA"), QStringLiteral("MIASTO"), QString(), QString(),
                      QString(), QStringLiteral("ID"));
        query->CreateCache(QString());
        return query;
    }

    // Errors come back as exceptions instead of waiting in a window.
    TDbErrorHandlingTypeScope FMode{htBezOkna};
    // Declared before FDb and FTr, so it is destroyed after them: transaction and connection are
    // gone before the file is removed.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// Writes one row with a difficult value in almost every column and a second that is nearly empty,
// commits, and reads both through a new query. This separates what is stored from what DisplayText
// shows.
TEST_F(vhFieldsQueryTest, TypedWritesPostAndReadBackEqual)
{
    auto query = Wszystko();
    ASSERT_EQ(query->FieldCount(), 14);
    EXPECT_EQ(query->Fields()[0]->FieldName(), QStringLiteral("ID"));
    EXPECT_EQ(query->LastField()->FieldName(), QStringLiteral("OBRAZ"));
    // The SQL name carries the alias set in the table definition, not just the column name.
    EXPECT_EQ(GetFieldSqlName(query->FieldByName("KWOTA")), QStringLiteral("W.KWOTA"));
    ASSERT_TRUE(query->vhOpen(QString()));
    ASSERT_TRUE(query->vhAppend(QString()));
    // The concrete class is needed for SetasID; the cast also proves that the definition produced
    // the expected field class.
    auto* id = dynamic_cast<TmyIF*>(query->FieldByName("ID"));
    ASSERT_NE(id, nullptr);
    id->SetasID(1);
    // The apostrophes are expected back as double quotes, as the check on TEKST below shows, so
    // this field does not return its text unchanged.
    query->FieldByName("TEKST")->SetAsString(Polish + QStringLiteral(" 'x'"));
    query->FieldByName("TEKST_UTF")->SetAsString(Polish);
    dynamic_cast<TmySF&>(*query->FieldByName("ZNAK")).SetAsChar(u'Ż');
    dynamic_cast<TmySIF&>(*query->FieldByName("TAKNIE")).SetasBoolean(true);
    // A negative count of minutes: 75 is one hour and fifteen, so the display must be -1:15 with
    // the sign kept in front.
    query->FieldByName("MINUTY")->SetAsInteger(-75);
    dynamic_cast<TmyIF64&>(*query->FieldByName("DUZA")).SetasInt64(INT64_MAX);
    query->FieldByName("ILOSC")->SetAsFloat(1234.5678);
    query->FieldByName("KWOTA")->SetAsCurrency(MaxBcd);
    // The negative limit goes through the ftBCD field and the positive one through ftCurrency, so
    // both routes for exact amounts are tested at eighteen digits.
    query->FieldByName("CENA")->SetAsCurrency(-MaxBcd);
    // A stored marker for "no time": it reads back as the same value, not as null, yet its display
    // text is empty.
    query->FieldByName("DATA")->SetAsDateTime(TDateTime(BrakCzasu));
    // The two trailing blanks are expected to be gone after reading, while the line break inside
    // the text stays.
    query->FieldByName("UWAGI")->SetAsString(Polish + QStringLiteral("\r\ndruga linia  "));
    query->FieldByName("UWAGI_UTF")->SetAsString(QString());
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    query->FieldByName("OBRAZ")->SetAsBytes(QByteArray("\x00\x01\xFF", 3));
    ASSERT_TRUE(query->vhPost(QString()));

    // Sets two columns and leaves the rest untouched, so the second row shows that unset fields
    // are stored as nulls and not as zeros or empty texts.
    ASSERT_TRUE(query->vhAppend(QString()));
    query->FieldByName("ID")->SetAsInteger(2);
    // The smallest amount the type can hold, 0.0001, which a display with two places would hide.
    query->FieldByName("CENA")->SetAsCurrency(Currency::FromRaw(1));
    ASSERT_TRUE(query->vhPost(QString()));
    ASSERT_TRUE(FTr.vhCommit(QString()));

    auto reread = Wszystko();
    ASSERT_TRUE(reread->vhOpen(QString()));
    ASSERT_TRUE(reread->vhLocate("ID", 1, {}, QString()));
    EXPECT_EQ(reread->FieldByName("TEKST")->AsString(), Polish + QStringLiteral(" \"x\""));
    EXPECT_EQ(reread->FieldByName("TEKST_UTF")->AsString(), Polish);
    EXPECT_EQ(dynamic_cast<TmySF&>(*reread->FieldByName("ZNAK")).AsChar(), QChar(u'Ż'));
    EXPECT_EQ(reread->FieldByName("TAKNIE")->DisplayText(), QStringLiteral("Tak"));
    EXPECT_EQ(reread->FieldByName("MINUTY")->DisplayText(), QStringLiteral("-1:15"));
    EXPECT_EQ(dynamic_cast<TmyIF64&>(*reread->FieldByName("DUZA")).asInt64(), INT64_MAX);
    EXPECT_DOUBLE_EQ(reread->FieldByName("ILOSC")->AsFloat(), 1234.5678);
    // Shows two places with a no-break space between thousands, 1234.5678 becoming 1 234,57; the
    // stored value above is unrounded.
    EXPECT_EQ(reread->FieldByName("ILOSC")->DisplayText(), QStringLiteral("1\u00A0234,57"));
    EXPECT_EQ(reread->FieldByName("KWOTA")->AsCurrency(), MaxBcd);
    EXPECT_EQ(reread->FieldByName("CENA")->AsCurrency(), -MaxBcd);
    EXPECT_EQ(reread->FieldByName("DATA")->AsDateTime().Value(), BrakCzasu);
    EXPECT_EQ(reread->FieldByName("DATA")->DisplayText(), QString());
    EXPECT_EQ(reread->FieldByName("UWAGI")->AsString(), Polish + QStringLiteral("\r\ndruga linia"));
    // For display the line break becomes a single space, so the memo fits on one line.
    EXPECT_EQ(reread->FieldByName("UWAGI")->DisplayText(), Polish + QStringLiteral(" druga linia"));
    EXPECT_EQ(reread->FieldByName("UWAGI_UTF")->AsString(), QString());
    EXPECT_EQ(reread->FieldByName("OBRAZ")->AsBytes(), QByteArray("\x00\x01\xFF", 3));

    ASSERT_TRUE(reread->vhLocate("ID", 2, {}, QString()));
    EXPECT_EQ(reread->FieldByName("CENA")->AsCurrency(), Currency::FromRaw(1));
    EXPECT_EQ(reread->FieldByName("CENA")->DisplayText(), QStringLiteral("0,0001"));
    for (const char* name : {"TEKST", "TEKST_UTF", "TAKNIE", "DUZA", "ILOSC", "KWOTA", "DATA", "UWAGI", "OBRAZ"})
        EXPECT_TRUE(reread->FieldByName(name)->IsNull()) << name;
    // A null amount displays as nothing, so it can be told apart from a zero.
    EXPECT_EQ(reread->FieldByName("KWOTA")->DisplayText(), QString());
    EXPECT_EQ(reread->FieldByName("TAKNIE")->DisplayText(), QString());

    // The memo's empty text is kept as one blank, for other programs reading the table.
    TvhTransaction reader;
    reader.SetDefaultDatabase(&FDb);
    EXPECT_EQ(reader.PodajzQuery("UWAGI_UTF", "WSZYSTKO", "ID = 1").AsString(), QStringLiteral(" "));
}

// A refused assignment is remembered by the query, so a later post fails even though the caller
// caught the first exception.
TEST_F(vhFieldsQueryTest, AValueTheFieldRefusesStopsThePost)
{
    auto query = Wszystko();
    ASSERT_TRUE(query->vhOpen(QString()));
    ASSERT_TRUE(query->vhAppend(QString()));
    query->FieldByName("ID")->SetAsInteger(5);
    // Making the field read-only is a simple way to have an assignment refused.
    query->FieldByName("TEKST")->SetReadOnly(true);
    {
        // Switches to the mode with a window for this block. The refusal then shows a message,
        // which the capture collects, and raises EAbort; after the block the fixture's mode
        // applies again and the same refusal raises EDatabaseError.
        TDbErrorHandlingTypeScope windows(htOknoIAbort);
        vhdbtest::TMessageCapture messages;
        EXPECT_THROW(query->FieldByName("TEKST")->SetAsString(QStringLiteral("x")), EAbort);
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("zgłosiła wyjątek o treści")));
    }
    EXPECT_THROW(query->vhPost(QStringLiteral("-a")), Exception);
    EXPECT_THROW(query->FieldByName("TEKST")->SetAsString(QStringLiteral("x")), EDatabaseError);
    // The failed post leaves the row in insert state, so the user could still correct or cancel
    // it.
    EXPECT_EQ(query->State(), dsInsert);
    // The error names the field by its label Tekst, not by the column TEKST.
    EXPECT_TRUE(query->LastErrorStr().contains(QStringLiteral("Tekst")));
    ASSERT_TRUE(query->vhCancel(QString()));
    ASSERT_TRUE(FTr.vhCommit(QString()));
    TvhTransaction reader;
    reader.SetDefaultDatabase(&FDb);
    // The commit above had nothing to write, since the row was cancelled and never posted.
    EXPECT_TRUE(reader.PodajzQuery("COUNT(*)", "WSZYSTKO", "ID = 5").AsString() == QStringLiteral("0"));
}

// Refusals are kept for each field. Storing a good value clears the refusal of that field alone,
// and the post goes through once none is left.
TEST_F(vhFieldsQueryTest, ARefusedValueReplacedByAStoredOneLetsThePostProceed)
{
    auto query = Wszystko();
    ASSERT_TRUE(query->vhOpen(QString()));
    ASSERT_TRUE(query->vhAppend(QString()));
    query->FieldByName("ID")->SetAsInteger(6);
    TField* minuty = query->FieldByName("MINUTY");
    TField* tekst = query->FieldByName("TEKST");
    {
        TDbErrorHandlingTypeScope noWindow(htBezOkna);
        minuty->SetReadOnly(true);
        tekst->SetReadOnly(true);
        EXPECT_THROW(minuty->SetAsInteger(2), EDatabaseError);
        EXPECT_THROW(tekst->SetAsString(QStringLiteral("krótki")), EDatabaseError);
        minuty->SetReadOnly(false);
        tekst->SetReadOnly(false);
        minuty->SetAsInteger(2);
        // MINUTY has been corrected but TEKST has not, so the post must still fail.
        EXPECT_THROW(query->vhPost(QStringLiteral("-a")), Exception);
        tekst->SetAsString(QStringLiteral("krótki"));
        EXPECT_TRUE(query->vhPost(QStringLiteral("-a")));
    }
    ASSERT_TRUE(FTr.vhCommit(QString()));
    TvhTransaction reader;
    reader.SetDefaultDatabase(&FDb);
    // Reads both columns in one value: 2 joined to krótki gives 2krótki.
    EXPECT_EQ(reader.PodajzQuery("MINUTY || TEKST", "WSZYSTKO", "ID = 6").AsString(), QStringLiteral("2krótki"));
}

TEST_F(vhFieldsQueryTest, UnknownColumnsAndClassesAreRefused)
{
    TvhQuery query;
    EXPECT_THROW(query.AddField(Definitions().Miasto, QStringLiteral("NIE_MA")), Exception);
    // ID is defined as an integer, so asking for the string class is refused; NAZWA is a string
    // and accepts the same class on the next line.
    EXPECT_THROW(query.AddFieldAs<TmySF>(Definitions().Miasto, QStringLiteral("ID")), Exception);
    EXPECT_NE(query.AddFieldAs<TmySF>(Definitions().Miasto, QStringLiteral("NAZWA"), QStringLiteral("M")), nullptr);
    // The alias passed to AddFieldAs belongs to this field, although the definition of MIASTO has
    // none.
    EXPECT_EQ(GetFieldAliasTab(query.FieldByName("NAZWA")), QStringLiteral("M"));
    auto* ignoring = TvhQuery::CreateIgnoreCache(&query);
    // The new query is a child of the first one and is deleted with it.
    EXPECT_EQ(ignoring->parent(), &query);
}

// Both tables of the join have an ID: the count names the id column as the select list does, else with
// its field's alias where the FROM declares it.
TEST_F(vhFieldsQueryTest, TheCountQualifiesTheIdColumnWhereTheFromUsesItsAlias)
{
    struct TCase {
        const char* Select;
        const char* From;
        const char* Where;
        int Count;
    };
    // AKTYWNY is 1, 0, 2 and -1, so >= 0 matches three cities and > 0 two. WSZYSTKO is empty, and
    // the LEFT JOIN keeps each city once, so the last case without a condition counts four.
    for (const TCase& c : {TCase{"*", "MIASTO M LEFT JOIN WSZYSTKO W ON W.ID = M.ID", "M.AKTYWNY >= 0", 3},
                           TCase{"*", "MIASTO", "AKTYWNY >= 0", 3}, TCase{"*", "MIASTO m", "m.AKTYWNY > 0", 2},
                           TCase{"W.ID AS WID, X.ID, X.NAZWA", "MIASTO X LEFT JOIN WSZYSTKO W ON W.ID = X.ID", "", 4}}) {
        TvhQuery query;
        query.SetTransaction(&FTr);
        query.SetIdColumns(QStringLiteral("ID"));
        // The fields carry the alias M in every case, while the FROM declares M, none, a
        // lower-case m or X. The count has to work with each of them.
        query.AddFields(Definitions().Miasto, QStringLiteral("*"), QStringLiteral("M"));
        query.SqlSet(QString::fromUtf8(c.Select), QString::fromUtf8(c.From), QString::fromUtf8(c.Where), QString(),
                     QString(), QString());
        EXPECT_EQ(query.vhRecordCount(QString()), c.Count) << c.From;
    }
}

// Covers lookups by ID, ID lists built from the cache, and sorting of such a list. The lists hold
// IDs and not row positions.
TEST_F(vhFieldsQueryTest, LookupsListsAndSorting)
{
    auto miasta = Miasta();
    TField* nazwa = miasta->FieldByName("NAZWA");
    EXPECT_EQ(miasta->vhLookup(3, nazwa)->AsString(), QStringLiteral("Gdańsk"));
    // An ID that is not found gives a field that is null, not a null pointer, so the caller can
    // read it directly; an unknown column name throws instead.
    TField* missing = miasta->vhLookup(99, QStringLiteral("NAZWA"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsNull());
    // Another missing ID gives the very same field object, so a caller must not take it for a
    // result of its own.
    EXPECT_EQ(miasta->vhLookup(98, nazwa), missing);
    EXPECT_THROW(miasta->vhLookup(3, QStringLiteral("BRAK")), EDatabaseError);

    auto all = miasta->GetListAll();
    EXPECT_EQ(all->Count(), 4);
    // Matches cities 1 and 3, whose flags are 1 and 2, but not city 4 with -1: a negative flag
    // does not count as true.
    auto active = miasta->GetFiltrBoolean(miasta->FieldByName("AKTYWNY"), true);
    ASSERT_EQ(active->Count(), 2);
    EXPECT_EQ(active->GetValue(0), 1);
    EXPECT_EQ(active->GetValue(1), 3);
    auto zero = miasta->GetFiltrInteger(miasta->FieldByName("AKTYWNY"), 0);
    ASSERT_EQ(zero->Count(), 1);
    EXPECT_EQ(zero->GetValue(0), 2);
    auto map = miasta->GetMapID_String(miasta->FieldByName("ID"), nazwa);
    EXPECT_EQ(map->GetName(1), QStringLiteral("Łódź"));

    // Alphabetical order is Gdańsk, Kraków, Łódź, Zakopane. City 4 at the end shows that Ł sorts
    // before Z, as Polish has it; by character code Łódź would be last.
    miasta->SortujListePoPolach(QStringLiteral("NAZWA"), *all);
    EXPECT_EQ(all->GetValue(0), 3);
    EXPECT_EQ(all->GetValue(3), 4);
    // The amounts 5, 10, 20 and 30 belong to cities 4, 2, 3 and 1. Compared as text, 5 would come
    // last.
    miasta->SortujListePoPoluCurr(QStringLiteral("KWOTA"), *all);
    EXPECT_EQ(all->GetValue(0), 4);
    EXPECT_EQ(all->GetValue(1), 2);
    EXPECT_EQ(all->GetValue(2), 3);
    EXPECT_EQ(all->GetValue(3), 1);
    // The flags run -1, 0, 1, 2, so city 4 comes first and city 3 last; the sign has to be
    // respected.
    miasta->SortujListePoPolachInt(QStringLiteral("AKTYWNY"), *all);
    EXPECT_EQ(all->GetValue(0), 4);
    EXPECT_EQ(all->GetValue(3), 3);
}

TEST_F(vhFieldsQueryTest, CopiesTheFieldsOfAnotherRow)
{
    // An amount of nineteen digits, more than a double keeps.
    const Currency Kwota = Currency::FromRaw(9123456789012345677);
    {
        auto query = Wszystko();
        ASSERT_TRUE(query->vhOpen(QString()));
        ASSERT_TRUE(query->vhAppend(QString()));
        query->FieldByName("ID")->SetAsInteger(1);
        query->FieldByName("TEKST")->SetAsString(QStringLiteral("źródło"));
        query->FieldByName("DUZA")->SetAsLargeInt(1LL << 40);
        query->FieldByName("KWOTA")->SetAsCurrency(Kwota);
        // Posted but not committed. The copy below sees the row because it is given the same
        // transaction.
        ASSERT_TRUE(query->vhPost(QString()));
    }
    // The row is read from the primary table without its alias.
    auto copy = Wszystko(QString(AllColumns).remove(QStringLiteral("W.")));
    ASSERT_TRUE(copy->vhOpen(QString()));
    ASSERT_TRUE(copy->vhAppend(QString()));
    copy->FieldByName("ID")->SetAsInteger(2);
    // Copies the row with ID 1 into the one being appended. The key keeps its value 2, and the
    // column in the exclusion list stays null although the list has it in lower case.
    EXPECT_TRUE(copy->KopiujPolaObiektuTabeli(QStringLiteral("TvhQuery"), 1, QStringLiteral("tekst"), &FTr));
    EXPECT_EQ(copy->FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(copy->FieldByName("TEKST")->IsNull());
    EXPECT_EQ(copy->FieldByName("DUZA")->AsLargeInt(), 1LL << 40);
    EXPECT_EQ(copy->FieldByName("KWOTA")->AsCurrency(), Kwota);
    // An unknown class name and a missing row both throw, and the check after them shows that the
    // values already copied are left as they were.
    EXPECT_THROW(copy->KopiujPolaObiektuTabeli(QStringLiteral("TQNieMa"), 1, QString(), &FTr), Exception);
    EXPECT_THROW(copy->KopiujPolaObiektuTabeli(QStringLiteral("TvhQuery"), 77, QString(), &FTr), Exception);
    EXPECT_EQ(copy->FieldByName("KWOTA")->AsCurrency(), Kwota);

    // The values of a row of another query with the same fields.
    auto assigned = Wszystko(QString(AllColumns).remove(QStringLiteral("W.")));
    ASSERT_TRUE(assigned->vhOpen(QString()));
    ASSERT_TRUE(assigned->vhAppend(QString()));
    // Takes the values straight from the other query's current row, which has not been posted yet.
    assigned->AssignFieldValues(*copy);
    EXPECT_EQ(assigned->FieldByName("KWOTA")->AsCurrency(), Kwota);
    EXPECT_EQ(assigned->FieldByName("DUZA")->AsLargeInt(), 1LL << 40);
}

// A decimal of more than four places is copied with all its digits, from another row and from another query.
TEST_F(vhFieldsQueryTest, CopiesDecimalsOfSixPlaces)
{
    // Uses EXPECT because the lambda returns a value, and an ASSERT, which returns without one,
    // would not compile there.
    const auto kursy = [this] {
        auto query = Kursy();
        EXPECT_TRUE(query->vhOpen(QString()));
        return query;
    };
    // Gives the decimal as a whole number with the six places included, so 123456789012.345678
    // becomes 123456789012345678 and can be compared exactly. A wrong field class or a null gives
    // 0, which makes the comparison fail.
    const auto kurs = [](TvhQuery& query) {
        auto* field = dynamic_cast<TFMTBCDField*>(query.FieldByName("KURS"));
        EXPECT_NE(field, nullptr);
        return field != nullptr && !field->IsNull() ? field->AsScaled() : 0;
    };
    auto copy = kursy();
    ASSERT_TRUE(copy->vhAppend(QString()));
    copy->FieldByName("ID")->SetAsInteger(2);
    EXPECT_TRUE(copy->KopiujPolaObiektuTabeli(QStringLiteral("TvhQuery"), 1, QString(), &FTr));
    EXPECT_EQ(kurs(*copy), 123456789012345678);
    auto assigned = kursy();
    ASSERT_TRUE(assigned->vhAppend(QString()));
    // The source row was itself filled by a copy, so the digits have now gone through both ways of
    // copying.
    assigned->AssignFieldValues(*copy);
    EXPECT_EQ(kurs(*assigned), 123456789012345678);
}

// A new row takes the default amounts with all their digits.
TEST_F(vhFieldsQueryTest, ANewRowTakesDefaultAmountsExactly)
{
    auto query = Wszystko();
    ASSERT_TRUE(query->vhOpen(QString()));
    // Default expressions are texts read with the local decimal separator, so the test builds them
    // with the one in force.
    const QChar separator = FormatSettings().DecimalSeparator;
    query->FieldByName("KWOTA")->SetDefaultExpression(QStringLiteral("912345678901234") + separator + "5677");
    // One raw unit above the lowest 64-bit value, so it still fits, while a detour through a
    // double would change its last digits.
    query->FieldByName("CENA")->SetDefaultExpression(QStringLiteral("-922337203685477") + separator + "5807");
    ASSERT_TRUE(query->vhAppend(QString()));
    EXPECT_EQ(query->FieldByName("KWOTA")->AsCurrency(), Currency::FromRaw(9123456789012345677));
    EXPECT_EQ(query->FieldByName("CENA")->AsCurrency(), Currency::FromRaw(-9223372036854775807));
    EXPECT_TRUE(query->vhCancel(QString()));
}

// A new row takes the default of a decimal of more than four places with all its digits.
TEST_F(vhFieldsQueryTest, ANewRowTakesTheDefaultOfADecimalOfSixPlaces)
{
    auto query = Kursy();
    ASSERT_TRUE(query->vhOpen(QString()));
    auto* kurs = dynamic_cast<TFMTBCDField*>(query->FieldByName("KURS"));
    ASSERT_NE(kurs, nullptr);
    const QChar separator = FormatSettings().DecimalSeparator;
    // Eighteen digits with a sign and six places; a type with four places would lose the final 79.
    kurs->SetDefaultExpression(QStringLiteral("-123456789012") + separator + "345679");
    ASSERT_TRUE(query->vhAppend(QString()));
    ASSERT_FALSE(kurs->IsNull());
    EXPECT_EQ(kurs->AsScaled(), -123456789012345679);
    EXPECT_TRUE(query->vhCancel(QString()));
}

// Takes one TvhTable through open, edit, insert, delete, a refused value and opening by ID. The
// results are read by another transaction after the commit, so they are known to be stored and not
// just held in the table.
TEST_F(vhFieldsQueryTest, TableOpensEditsPostsAndDeletes)
{
    TvhTable table;
    table.SetTransaction(&FTr);
    ASSERT_TRUE(FTr.vhBeginTrans(QString()));
    table.SetTableName(QStringLiteral("MIASTO"));
    table.SetIdColumns(QStringLiteral("ID"));
    table.AddFields(Definitions().Miasto, QStringLiteral("*"));
    // The same list of columns feeds the insert and update statements, which keeps them in step;
    // the select below names the same four.
    const QString data = QStringLiteral("ID;NAZWA;AKTYWNY;KWOTA");
    table.SetSelectSQL(QStringLiteral("SELECT ID, NAZWA, AKTYWNY, KWOTA FROM MIASTO ORDER BY ID"));
    table.SetInsertSQL(vhUpdateSQL::InsertLines("MIASTO", data));
    table.SetUpdateSQL(vhUpdateSQL::UpdateLines("MIASTO", "ID", data));
    table.SetDeleteSQL(vhUpdateSQL::DeleteLines("MIASTO", "ID"));
    table.SetRefreshSQL(vhUpdateSQL::RefreshLine("MIASTO", "ID", "*"));
    ASSERT_TRUE(table.vhOpen(QString()));
    // The select orders by ID, so the cursor stands on city 1 after opening.
    EXPECT_EQ(table.IdValue().toInt(), 1);
    EXPECT_EQ(table.FieldByName("AKTYWNY")->DisplayText(), QStringLiteral("Tak"));

    ASSERT_TRUE(table.vhLocate("ID", 2, {}, QString()));
    ASSERT_TRUE(table.vhEdit(QString()));
    table.FieldByName("NAZWA")->SetAsString(QStringLiteral("Kraków Główny"));
    ASSERT_TRUE(table.vhPost(QString()));
    // The table remembers which state the post came from, although it is no longer in that state.
    EXPECT_EQ(table.BeforePostState(), dsEdit);

    // The row comes with its ID already filled. The test asks just for a positive number and keeps
    // it to find the row later.
    ASSERT_TRUE(table.vhAppendNextRow(QString()));
    const int32_t newId = table.FieldByName("ID")->AsInteger();
    EXPECT_GT(newId, 0);
    table.FieldByName("NAZWA")->SetAsString(QStringLiteral("Sopot"));
    ASSERT_TRUE(table.vhPost(QString()));

    ASSERT_TRUE(table.vhLocate("ID", 4, {}, QString()));
    ASSERT_TRUE(table.vhDelete(QString()));

    // A refused value keeps the row from being posted.
    ASSERT_TRUE(table.vhLocate("ID", 3, {}, QString()));
    ASSERT_TRUE(table.vhEdit(QString()));
    table.FieldByName("KWOTA")->SetReadOnly(true);
    EXPECT_ANY_THROW(table.FieldByName("KWOTA")->SetAsInteger(1));
    EXPECT_THROW(table.vhPost(QStringLiteral("-a")), Exception);
    // The state is recorded even though this post was refused.
    EXPECT_EQ(table.BeforePostState(), dsEdit);
    EXPECT_TRUE(table.DataSetTool().GetLastErrorStr().contains(QStringLiteral("Kwota")));
    // Drops the edit of city 3, so the commit that follows holds the three posted changes and
    // nothing of the refused one.
    ASSERT_TRUE(table.vhCancel(QString()));
    ASSERT_TRUE(FTr.vhCommit(QString()));

    TvhTransaction reader;
    reader.SetDefaultDatabase(&FDb);
    EXPECT_EQ(reader.PodajzQuery("NAZWA", "MIASTO", "ID = 2").AsString(), QStringLiteral("Kraków Główny"));
    EXPECT_EQ(reader.PodajzQuery("NAZWA", "MIASTO", "ID = " + QString::number(newId)).AsString(), QStringLiteral("Sopot"));
    EXPECT_EQ(reader.PodajzQuery("COUNT(*)", "MIASTO", "ID = 4").AsString(), QStringLiteral("0"));

    // The commit ended the earlier transaction, so a new one is started before the table is closed
    // and opened again.
    ASSERT_TRUE(FTr.vhBeginTrans(QString()));
    ASSERT_TRUE(table.vhClose(QString()));
    table.SetFilter(QStringLiteral("ID = 1"));
    // The filter for ID 3 replaces the one set just before. Had they been combined, ID = 1 and ID
    // = 3 would match no row.
    ASSERT_TRUE(table.vhOpenIdValue(3, QString()));
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Filter(), QStringLiteral("(ID = 3)"));
    // With two ID columns the value becomes a list in the order of the names, here 3 and Gdańsk.
    table.SetIdColumns(QStringLiteral("ID;NAZWA"));
    EXPECT_EQ(table.IdValue().toList(), (QVariantList{3, QStringLiteral("Gdańsk")}));
    table.SetIdColumns(QStringLiteral("ID"));
    // Opening for an ID that does not exist succeeds with no rows. The ID value is then -1, and
    // with two columns it is -1 for each, even for the text column.
    ASSERT_TRUE(table.vhOpenIdValue(77, QString()));
    EXPECT_EQ(table.IdValue().toInt(), -1);
    table.SetIdColumns(QStringLiteral("ID;NAZWA"));
    EXPECT_EQ(table.IdValue().toList(), (QVariantList{-1, -1}));
}

TEST_F(vhFieldsQueryTest, JoinBuilderMakesTheFieldsOfSelectedColumns)
{
    // Columns are separated by semicolons, and the parts of one by >: source column, field name,
    // label and decimal places. KWOTA>SUMA>Suma>2 thus gives a field SUMA labelled Suma with the
    // format ,##0.00.
    auto root = std::make_unique<TJoinTable>(Definitions().Wszystko, QStringLiteral("Wszystko"), QStringLiteral("W"),
                                             QStringLiteral("ID;KWOTA>SUMA>Suma>2;TEKST"), QString(), QString(),
                                             jtMaster);
    root->JoinedTables().AddTable(std::make_unique<TJoinTable>(Definitions().Miasto, QStringLiteral("Miasto"),
                                                               QStringLiteral("M"), QStringLiteral("NAZWA>MIASTO"),
                                                               QStringLiteral("ID"), QStringLiteral("ID"), jtLeftOuter));
    TJoinMaker maker;
    // Puts the table's caption before the label, which is why the label below reads "Wszystko -
    // Suma".
    maker.DoPolDodajNazwetabeli = true;
    // The maker takes over the whole tree; root is empty from here on.
    maker.SetMasterJoinTable(std::move(root));
    TvhQuery query;
    // Columns are requested by alias and source column, not by the new field names. TEKST is
    // described in the tree but not asked for, so three fields are made.
    maker.PrepareQuery(QStringLiteral("W.ID;W.KWOTA;M.NAZWA"), query, true, false, QString());
    ASSERT_EQ(query.FieldCount(), 3);
    auto* suma = dynamic_cast<TmyCF*>(query.FieldByName("SUMA"));
    ASSERT_NE(suma, nullptr);
    EXPECT_EQ(suma->DisplayFormat(), QStringLiteral(",##0.00"));
    EXPECT_EQ(suma->DisplayLabel(), QStringLiteral("Wszystko - Suma"));
    // The field is called MIASTO, but its SQL name still points to the real column M.NAZWA.
    EXPECT_EQ(GetFieldSqlName(query.FieldByName("MIASTO")), QStringLiteral("M.NAZWA"));
    ASSERT_TRUE(query.vhOpen(QString()));
    ASSERT_TRUE(query.vhClose(QString()));
    // Preparing the same query again replaces its fields, leaving one instead of adding to the
    // three. The query was closed first.
    maker.PrepareQuery(QStringLiteral("W.ID"), query, true, false, QString());
    EXPECT_EQ(query.FieldCount(), 1);
    maker.CreateFields(query, true);
    // Without a selection the fields of the whole tree are made: three of W and one of M.
    EXPECT_EQ(query.FieldCount(), 4);
}

// An order by "alias.COLUMN" names the field of that alias, whatever the case of the alias, also where two joined
// tables have a column of the same name; a field without a definition is also found by its origin.
TEST_F(vhFieldsQueryTest, AFieldIsFoundByTheAliasAndColumnOfItsOrder)
{
    auto root = std::make_unique<TJoinTable>(Definitions().Wszystko, QStringLiteral("Wszystko"), QStringLiteral("W"),
                                             QStringLiteral("ID;KWOTA;TEKST"), QString(), QString(), jtMaster);
    // Both tables have a KWOTA, so this one is renamed to KWOTA_M; the alias then decides which of
    // the two an order refers to.
    root->JoinedTables().AddTable(std::make_unique<TJoinTable>(Definitions().Miasto, QStringLiteral("Miasto"),
                                                               QStringLiteral("M"),
                                                               QStringLiteral("NAZWA>MIASTO;KWOTA>KWOTA_M"),
                                                               QStringLiteral("ID"), QStringLiteral("ID"), jtLeftOuter));
    TJoinMaker maker;
    maker.SetMasterJoinTable(std::move(root));
    TvhQuery query;
    maker.PrepareQuery(QStringLiteral("W.ID;W.KWOTA;W.TEKST;M.NAZWA;M.KWOTA"), query, true, false, QString());
    ASSERT_NE(query.FindField("KWOTA_M"), nullptr);
    struct Case {
        const char* order;
        const char* field;
    };
    // The cases include other letter case, blanks around the name, and a name without an alias,
    // which finds the field called KWOTA. An unknown alias, or a column the aliased table does not
    // offer, must give null and not a field of the other table.
    const Case cases[] = {{"W.KWOTA", "KWOTA"}, {"M.KWOTA", "KWOTA_M"}, {"m.Kwota", "KWOTA_M"}, {"w.kwota", "KWOTA"},
                          {" M.NAZWA ", "MIASTO"}, {"KWOTA", "KWOTA"}, {"X.KWOTA", nullptr}, {"M.TEKST", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(query.FindFieldFromSqlName(QString::fromUtf8(c.order)),
                  c.field != nullptr ? query.FieldByName(QString::fromUtf8(c.field)) : nullptr)
            << c.order;

    TField* tekst = query.FieldByName("TEKST");
    // Without its definition the field no longer has an SQL name from there, so the origin set
    // next is what the search can match.
    dynamic_cast<TmyFieldExt&>(*tekst).defPola = nullptr;
    tekst->SetOrigin(QStringLiteral("W.OPIS"));
    EXPECT_EQ(query.FindFieldFromSqlName(QStringLiteral("w.opis")), tekst);
}

// Needs no database, so it does not use the fixture. It fills the global statistics by hand, has
// the report written to a temporary folder and reads the file back.
TEST(vhFieldsStatistics, ReportOfTheSessionGoesToItsFolder)
{
    vhtest::TempDir dir;
    TStringList stats(true);
    CurrentOperationType = toOpen;
    // Three operations taking two seconds together. TDateTime counts days, so the time is 2.0 /
    // 86400, and the report shows it as 2,000 s.
    stats.AddObject(QStringLiteral("KRAJ"), new TDataIlosc(3, TDateTime(2.0 / 86400)));
    CurrentOperationType = toInne;
    OperationStats = &stats;
    vhQuery::StatsFolder = dir.Path();
    // Gives the report its place: the date becomes the folder 2026_03_04, and the time becomes
    // 09_05 in the file name after the station.
    vhQuery::SessionStart = TDateTime::EncodeDate(2026, 3, 4) + TDateTime::EncodeTime(9, 5, 0, 0);
    vhQuery::SaveOperationStatsLog(QStringLiteral("STAN1"), QStringLiteral("jan"));
    // The global points to a local list, so it is reset before that list goes out of scope.
    OperationStats = nullptr;
    QFile file(QDir(dir.Path()).filePath(QStringLiteral("2026_03_04/STAN1_09_05_raport.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splits at either kind of line end and drops empty parts, so the final line break does not
    // count as a fourth line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                       Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Wersja: ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("STAN1\tjan\t2026-03-04 09:05:00\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3\t2,000 s.")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\tKRAJ")));
}

} // namespace
