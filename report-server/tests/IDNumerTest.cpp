/*
 * Exercises the lookup that turns a table name and a row id into display text, the rights checks
 * around it, and the script routines that reach it. The first suite needs no database and steers
 * the code through replaceable globals: the picker procGetIDPola and the KonfigRaportyHooks
 * callbacks. The second suite opens a temporary Firebird database and publishes it through
 * GlobalFirmaDatabase and GlobalFirmaTransaction, because the lookup takes no connection as an
 * argument. These globals outlive a test, so whatever a test sets must be put back before the next
 * one starts.
 */
#include "platform/rtl/Finally.h"
#include "report-server/lookup/IDNumer.h"
#include "report-server/lookup/uPrawa.h"
#include "report-server/lookup/uTableRights.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "platform/rtl/Exception.h"
#include "report-server/engine/RBMgrFunctions.h"
#include "report-server/tests/ReportServerTestSupport.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

// The rights module's row check, answering from a list of refused rows and recording what it is asked.
class TTestPrawa {
public:
    // The hook captures this, so the object has to stay at one address for as long as the hook is
    // installed. Refusal depends on the row id alone; the object id is recorded but does not
    // change the answer.
    TTestPrawa()
    {
        KonfigRaportyHooks.SprawdzWiersz = [this](int32_t IdO, int32_t Id, bool WithWindow) {
            Asked.push_back({IdO, Id, WithWindow});
            return !Refused.count(Id);
        };
    }
    // Sets the hook to null instead of restoring an earlier one, so two of these objects must not
    // overlap: the end of the inner one would leave the outer one without its hook.
    ~TTestPrawa() { KonfigRaportyHooks.SprawdzWiersz = nullptr; }
    // A copy would share the hook of the original, and the copy's destructor would clear it too
    // early.
    TTestPrawa(const TTestPrawa&) = delete;
    TTestPrawa& operator=(const TTestPrawa&) = delete;

    // The defaulted comparison lets a test compare the whole list at once, which checks the number
    // and the order of the questions as well as their content.
    struct TQuestion {
        int32_t IdO;
        int32_t Row;
        bool Window;
        bool operator==(const TQuestion&) const = default;
    };
    // Read at each question, so a test may change it between two calls.
    std::set<int32_t> Refused;
    std::vector<TQuestion> Asked;
};

// Installs a picker for one scope and moves the earlier one back at the end. Scopes may nest,
// provided they end in reverse order.
class TPickerScope {
public:
    explicit TPickerScope(TprocGetIDPola picker) : FPrevious(std::exchange(procGetIDPola, std::move(picker))) {}
    ~TPickerScope() { procGetIDPola = std::move(FPrevious); }
    TPickerScope(const TPickerScope&) = delete;
    TPickerScope& operator=(const TPickerScope&) = delete;

private:
    TprocGetIDPola FPrevious;
};

TEST(IDNumerTableTest, TableNameOfAnIdColumnDropsThePrefixAndOneTrailingDigit)
{
    // Only one digit goes, and 0 is not treated as such a digit: ID_A12 gives A1, while
    // ID_KONTRAH0 keeps its 0. A name with nothing after the prefix, ID or ID_, comes back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"ID_KONTRAH2", "KONTRAH"}, {"ID_KONTRAH0", "KONTRAH0"}, {"ID", "ID"},       {"ID_", "ID_"},
        {"ID_MAGAZYN9", "MAGAZYN"}, {"ID_X", "X"},               {"ID_A12", "A1"}, {"ID_M", "M"},
    };
    for (const auto& [name, table] : cases)
        EXPECT_EQ(TGetIDNumer::GetTableName(QString::fromLatin1(name)), QString::fromLatin1(table)) << name;
    // Differs from GetTableName on the same input: the trailing digit stays, and a name without
    // the prefix gives an empty text instead of itself.
    EXPECT_EQ(BiblRF::TabelaZPolaID(QStringLiteral("ID_KONTRAH2")), "KONTRAH2");
    EXPECT_EQ(BiblRF::TabelaZPolaID(QStringLiteral("ID")), "");
}

TEST(IDNumerTableTest, NameGivesCaptionAndDisplayColumns)
{
    struct TCase {
        const char* Table;
        const char* Caption;
        const char* Pola;
    };
    // Tables are found whatever the case of their name. An unknown table has no caption and shows
    // all columns through "*", whereas GRUPAKS has a caption but an empty column list.
    const TCase cases[] = {
        {"kontrah", "Nazwa kontrahenta", "Nazwaskr"},
        {"GRUPAKS", "Grupa księgowa", ""},
        {"Magazyn", "Magazyn", "NRMAG,NAZWAMAG"},
        {"PRODUKT", "Produkt ", "ILOSCPROD,ID_KARTOTEKA"},
        {"MIESVAT", "Miesiąc VAT", "MiesKal,ID_ROKKAL"},
        {"UZYTKOWNIK_WYK", "Użytkownik wykonujący", "Nazwiskoimie"},
        {"MSCSKLADOWANIA", "Miejsca składowania", "KOD,NAZWA"},
        {"NIEZNANA", "", "*"},
    };
    TGetIDNumer lookup;
    for (const TCase& c : cases) {
        // GetName has to come before Pola, which takes no table and answers for the one named
        // last. One lookup serves all the cases, so columns left over from the previous table
        // would show here.
        EXPECT_EQ(lookup.GetName(QString::fromUtf8(c.Table)), QString::fromUtf8(c.Caption)) << c.Table;
        EXPECT_EQ(lookup.Pola(), QString::fromUtf8(c.Pola)) << c.Table;
    }
}

TEST(IDNumerTableTest, UnknownTableShowsTheIdWithoutADatabase)
{
    // Holds the premise of the test: with no transaction, the texts below cannot come from a
    // query.
    ASSERT_EQ(GlobalFirmaTransaction, nullptr);
    TGetIDNumer lookup;
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("NIEZNANA"), QString(), 42), "42");
    QString wartosc = QStringLiteral("stare");
    EXPECT_EQ(lookup.GetIDPolaZaznacz(QStringLiteral("NIEZNANA"), wartosc, 0), "0");
    EXPECT_EQ(wartosc, "0");
    // ID 0 takes the last id asked for.
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("NIEZNANA"), wartosc, 0, 0, true), 0);
    // Leaves 7 as the remembered id. The next call passes 0 and therefore gets 7, and its last
    // argument, true, asks for the text as well, which for an unknown table is "7".
    lookup.CreateSelect(QStringLiteral("NIEZNANA"), QString(), 7);
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("NIEZNANA"), wartosc, 0, 0, true), 7);
    EXPECT_EQ(wartosc, "7");
    // A non-zero id is used as given, not the remembered 7. With the last argument false no text
    // is made, and the old "7" is emptied rather than left behind.
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("NIEZNANA"), wartosc, 9, 0, false), 9);
    EXPECT_EQ(wartosc, "");
}

TEST(IDNumerTableTest, NamesThatAreNotIdentifiersNeverReachTheStatement)
{
    TGetIDNumer lookup;
    // The table name and the column list are each checked, so the first call spoils one and the
    // second call the other, with the remaining argument valid.
    EXPECT_THROW(lookup.CreateSelect(QStringLiteral("KONTRAH; DROP TABLE X"), QStringLiteral("NAZWASKR"), 1), EConvertError);
    EXPECT_THROW(lookup.CreateSelect(QStringLiteral("KONTRAH"), QStringLiteral("NAZWASKR FROM RDB$DATABASE --"), 1),
                 EConvertError);
}

TEST(IDNumerTableTest, RightsObjectsOfDictionaryTables)
{
    struct TCase {
        const char* Table;
        const char* Param;
        int32_t GroupRightId;
        const char* ActiveField;
    };
    // An id of 0 means that the table has no rights object. For DefKBI the parameter chooses the
    // object: 1 gives 10050, 2 gives 10060, 3 gives 10070, 4 gives 10190, and 5 gives none.
    const TCase cases[] = {
        {"MIEJSCEZAKUPU", "", 10040, ""}, {"magazyn", "", 10010, "Aktywny"},    {"MiejsceSprzedazy", "", 10030, ""},
        {"GrupaKart", "", 10100, ""},     {"DEFCENY", "", 10110, "Aktywny"},    {"JedKadr", "", 10080, ""},
        {"Algorytmy", "", 10260, ""},     {"GrupaKontrah", "", 10180, ""},      {"DefPlanMies", "", 36919, "Aktywna"},
        {"DefKBI", "1", 10050, "Aktywny"}, {"DefKBI", "2", 10060, "Aktywny"},  {"DefKBI", "3", 10070, "Aktywny"},
        {"DEFKBI", "4", 10190, "Aktywny"}, {"DefKBI", "5", 0, "Aktywny"},      {"KONTRAH", "", 0, ""},
    };
    for (const TCase& c : cases) {
        const TableRights::TTableRightDef def = TableRights::TableRightDef(QString::fromLatin1(c.Table), QString::fromLatin1(c.Param));
        EXPECT_EQ(def.GroupRightId, c.GroupRightId) << c.Table << c.Param;
        // Without a rights object the active field is not compared, so the "Aktywny" listed for
        // DefKBI 5 is not tested.
        if (def.GroupRightId != 0) {
            EXPECT_EQ(def.ActiveField, QString::fromLatin1(c.ActiveField)) << c.Table;
        }
    }
    // The row check knows fewer tables than the whole-table answer.
    EXPECT_EQ(Prawa::ObiektPrawWiersza(QStringLiteral("DefCeny"), QString()), 0);
    // JEDKADR has object 10080 in the table above but none for a single row, while DefKBI and
    // GRUPAKART give the same object both ways.
    EXPECT_EQ(Prawa::ObiektPrawWiersza(QStringLiteral("JEDKADR"), QString()), 0);
    EXPECT_EQ(Prawa::ObiektPrawWiersza(QStringLiteral("defkbi"), QStringLiteral("4")), 10190);
    EXPECT_EQ(Prawa::ObiektPrawWiersza(QStringLiteral("GRUPAKART"), QString()), 10100);
}

TEST(IDNumerTableTest, WithoutARightsModuleEveryRowIsAllowed)
{
    // A hook left behind by another test would answer the calls below, so both must be empty
    // first.
    ASSERT_FALSE(KonfigRaportyHooks.JestPrawoDoAkcji);
    ASSERT_FALSE(KonfigRaportyHooks.SprawdzWiersz);
    EXPECT_TRUE(Prawa::JestPrawoDoAkcji(10010, 0, true, QString(), -1));
    EXPECT_TRUE(Prawa::SprawdzPrawoDoWiersza(10010, 5, true));
}

TEST(IDNumerTableTest, TheActionCheckHandsItsArgumentsToTheRightsModule)
{
    struct TQuestion {
        int32_t Window;
        int32_t Action;
        bool Show;
        int32_t Group;
        QString Text;
        bool operator==(const TQuestion&) const = default;
    };
    std::vector<TQuestion> asked;
    // The hook holds a reference to the local list, so it has to be gone before the list is
    // destroyed.
    KonfigRaportyHooks.JestPrawoDoAkcji = [&asked](int32_t window, int32_t action, bool show, int32_t group,
                                                   const QString& text) {
        asked.push_back({window, action, show, group, text});
        return window != 10020;
    };
    // Declared after the list and so destroyed before it, which removes the hook while the list
    // still exists, also when an exception ends the test.
    const TFinally restore([] { KonfigRaportyHooks.JestPrawoDoAkcji = nullptr; });
    // The last two arguments change places on the way: the caller passes text and then group, the
    // hook receives group and then text.
    EXPECT_TRUE(Prawa::JestPrawoDoAkcji(10010, 2, true, QStringLiteral("Magazyn"), 3));
    EXPECT_FALSE(Prawa::JestPrawoDoAkcji(10020, 0, false, QString(), -1));
    const std::vector<TQuestion> expected{{10010, 2, true, 3, QStringLiteral("Magazyn")}, {10020, 0, false, -1, QString()}};
    EXPECT_EQ(asked, expected);
}

TEST(IDNumerTableTest, TableWithoutRightsObjectIsAllowedWithoutAQuery)
{
    // With no transaction and an empty question list at the end, a true answer can come neither
    // from reading rows nor from asking the hook.
    ASSERT_EQ(GlobalFirmaTransaction, nullptr);
    TTestPrawa prawa;
    TGetIDNumer lookup;
    EXPECT_TRUE(lookup.JestPrawoAll(QString(), QString()));
    EXPECT_TRUE(lookup.JestPrawoAll(QStringLiteral("KONTRAH"), QString()));
    EXPECT_TRUE(lookup.JestPrawoAll(QStringLiteral("DefKBI"), QStringLiteral("9")));
    EXPECT_TRUE(prawa.Asked.empty());
}

TEST(IDNumerTableTest, RefusedRowReturnsZero)
{
    TTestPrawa prawa;
    prawa.Refused = {8};
    // The picker reads this by reference, so one installed picker returns the refused row 8 first
    // and the permitted row 5 later.
    int32_t picked = 8;
    TPickerScope picker([&](const QString& table, QString& wartosc, int32_t id, bool setWartosc, bool wyborZaznacz,
                            QString&, int32_t idPom) {
        EXPECT_EQ(table, "Magazyn");
        EXPECT_EQ(id, 4);
        EXPECT_FALSE(setWartosc);
        EXPECT_FALSE(wyborZaznacz);
        EXPECT_EQ(idPom, 77);
        wartosc = QStringLiteral("wybrany");
        return picked;
    });
    TGetIDNumer lookup;
    QString wartosc;
    // The rights question concerns the picked row 8, not the incoming id 4. Refusal turns the
    // result into 0 but leaves the text the picker wrote.
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("Magazyn"), wartosc, 4, 77, false), 0);
    EXPECT_EQ(wartosc, "wybrany");
    ASSERT_EQ(prawa.Asked.size(), 1u);
    EXPECT_EQ(prawa.Asked[0], (TTestPrawa::TQuestion{10010, 8, true}));

    picked = 5;
    // For a permitted row the id is returned and, since no text was asked for, the picker's
    // "wybrany" is emptied.
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("Magazyn"), wartosc, 4, 77, false), 5);
    ASSERT_EQ(prawa.Asked.size(), 2u);
    EXPECT_EQ(prawa.Asked[1], (TTestPrawa::TQuestion{10010, 5, true}));
    EXPECT_EQ(wartosc, "");
}

TEST(IDNumerTableTest, DefKbiRowIsCheckedAgainstTheKindInTheText)
{
    TTestPrawa prawa;
    // The picker leaves "3" in the text, and the row check takes that text as the DefKBI kind.
    // Kind 3 belongs to object 10070, which is the object asked about for row 12.
    TPickerScope picker([](const QString&, QString& wartosc, int32_t, bool, bool, QString&, int32_t) {
        wartosc = QStringLiteral("3");
        return 12;
    });
    TGetIDNumer lookup;
    QString wartosc;
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("DEFKBI"), wartosc, 1, 0, false), 12);
    ASSERT_EQ(prawa.Asked.size(), 1u);
    EXPECT_EQ(prawa.Asked[0], (TTestPrawa::TQuestion{10070, 12, true}));
}

// The rows are chosen for the tests below: warehouse 2 is inactive and must be passed over by the
// rights check, and month row 11 holds month 10 and points to year row 3, that is 2024.
const char* const Schema = R"(
CREATE TABLE KONTRAH (ID_KONTRAH INTEGER NOT NULL PRIMARY KEY, NAZWASKR VARCHAR(40));
CREATE TABLE ROKKAL (ID_ROKKAL INTEGER NOT NULL PRIMARY KEY, ROKKAL INTEGER);
CREATE TABLE MIESOBR (ID_MIESOBR INTEGER NOT NULL PRIMARY KEY, MIESKAL INTEGER, ID_ROKKAL INTEGER);
CREATE TABLE GRUPAKS (ID_GRUPAKS INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(10), NAZWA VARCHAR(40));
CREATE TABLE MAGAZYN (ID_MAGAZYN INTEGER NOT NULL PRIMARY KEY, NRMAG VARCHAR(5), NAZWAMAG VARCHAR(40), AKTYWNY SMALLINT);
CREATE TABLE GRUPAKART (ID_GRUPAKART INTEGER NOT NULL PRIMARY KEY, KODZLOZONY VARCHAR(20), NAZWAZLOZONA VARCHAR(40));
INSERT INTO KONTRAH VALUES (5, 'Żółć Sp. z o.o.');
INSERT INTO KONTRAH VALUES (6, 'Zakład Łódź');
INSERT INTO ROKKAL VALUES (3, 2024);
INSERT INTO MIESOBR VALUES (11, 10, 3);
INSERT INTO GRUPAKS VALUES (1, '201', 'Odbiorcy krajowi');
INSERT INTO MAGAZYN VALUES (1, 'M1', 'Główny', 1);
INSERT INTO MAGAZYN VALUES (2, 'M2', 'Zamknięty', 0);
INSERT INTO MAGAZYN VALUES (3, 'M3', 'Hurtownia', 1);
INSERT INTO GRUPAKART VALUES (1, '01', 'Towary');
)";

// A company database made the program's default.
class IDNumerFirebirdTest : public ::testing::Test {
protected:
    IDNumerFirebirdTest() : FFile(QString::fromUtf8(Schema)), FNoWindows(htBezOkna)
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        // The connection uses WIN1250 while the script is read as UTF-8, so the Polish letters in
        // the expected texts also check the conversion between the two.
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        FBrowse.SetDefaultDatabase(&FDb);
        FBrowse.SetAsReadOnly(true);
        FBrowse.vhBeginTrans(QString());
        // Published last, when the database is open and the transaction has begun, since the
        // lookup uses them as they are.
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FBrowse;
    }

    ~IDNumerFirebirdTest() override
    {
        // This body runs before the members are destroyed, so the globals stop pointing at the
        // database and the transaction while both still exist.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // Members are destroyed in reverse order: the transaction goes first, then the connection, and
    // the database file last. Keep this order when adding members.
    vhtest::TempFirebirdDatabase FFile;
    TDbErrorHandlingTypeScope FNoWindows;
    TvhDatabase FDb;
    TvhTransaction FBrowse;
};

TEST_F(IDNumerFirebirdTest, DisplayTextOfARow)
{
    TGetIDNumer lookup;
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("kontrah"), QString(), 5), "Żółć Sp. z o.o.");
    // The schema has no PLATNIKA table; the name is another way to reach KONTRAH, here its row 6.
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("PLATNIKA"), QString(), 6), "Zakład Łódź");
    // An empty column list means the table's own display columns, NRMAG and NAZWAMAG, joined by a
    // space. The next call names one column and gets only that.
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("MAGAZYN"), QString(), 3), "M3 Hurtownia");
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("MAGAZYN"), QStringLiteral("NAZWAMAG"), 1), "Główny");
    // A table shown whole: every column, the id first.
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("GRUPAKS"), QString(), 1), "1 201 Odbiorcy krajowi");
    EXPECT_EQ(lookup.CreateSelect(QStringLiteral("KONTRAH"), QString(), 99), "");
}

TEST_F(IDNumerFirebirdTest, MonthsOfEveryKindReadTheMonthTableAndTheYear)
{
    TGetIDNumer lookup;
    // Only MIESOBR exists in the schema, so the other three names must be led to it. Month number
    // 10 becomes the Polish month name, and the year comes from ROKKAL.
    for (const char* table : {"MIESOBR", "MIESVAT", "MIESWYP", "MIESZAS"})
        EXPECT_EQ(lookup.CreateSelect(QString::fromLatin1(table), QString(), 11), QStringLiteral("październik 2024")) << table;
}

TEST_F(IDNumerFirebirdTest, PickedRowGetsItsDisplayText)
{
    TPickerScope picker([](const QString&, QString& wartosc, int32_t, bool, bool, QString&, int32_t) {
        wartosc = QStringLiteral("z okna");
        return 6;
    });
    TGetIDNumer lookup;
    QString wartosc;
    // The picker's own text "z okna" is replaced by the one read for row 6, because the last
    // argument asks for the text.
    EXPECT_EQ(lookup.GetIDPola(QStringLiteral("KONTRAH"), wartosc, 0, 0, true), 6);
    EXPECT_EQ(wartosc, "Zakład Łódź");
}

TEST_F(IDNumerFirebirdTest, MarkedRowsGiveTheirIdsAndTextsSeparatedByTabs)
{
    TPickerScope picker([](const QString&, QString&, int32_t id, bool setWartosc, bool wyborZaznacz, QString& zaznaczone,
                           int32_t) {
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(setWartosc);
        EXPECT_TRUE(wyborZaznacz);
        // The marked ids come back through this argument, while the return value carries only one
        // of them. The texts follow the order of this list, 6 before 5, not the order of the
        // table.
        zaznaczone = QStringLiteral("6,5");
        return 6;
    });
    TGetIDNumer lookup;
    QString wartosc;
    EXPECT_EQ(lookup.GetIDPolaZaznacz(QStringLiteral("KONTRAH"), wartosc, 0), "6,5");
    EXPECT_EQ(wartosc, QStringLiteral("Zakład Łódź\tŻółć Sp. z o.o."));
}

TEST_F(IDNumerFirebirdTest, NoPickerGivesIdZeroAndItsText)
{
    TGetIDNumer lookup;
    QString wartosc = QStringLiteral("stare");
    // Nothing is picked, so the id stays 0. KONTRAH is a known table without a row 0, hence an
    // empty text where an unknown table gives "0".
    EXPECT_EQ(lookup.GetIDPolaZaznacz(QStringLiteral("KONTRAH"), wartosc, 0), "0");
    EXPECT_EQ(wartosc, "");
}

TEST_F(IDNumerFirebirdTest, RightForAllAsksEachActiveRowSilentlyOnce)
{
    TTestPrawa prawa;
    TGetIDNumer lookup;
    EXPECT_TRUE(lookup.JestPrawoAll(QStringLiteral("Magazyn"), QString()));
    // Row 2 is inactive and is not asked about. The false flag keeps these questions silent,
    // unlike the check of a picked row, which passes true.
    const std::vector<TTestPrawa::TQuestion> rows{{10010, 1, false}, {10010, 3, false}};
    EXPECT_EQ(prawa.Asked, rows);
    // The second question, spelled in another case, is answered from the kept result, so the count
    // of asked rows stays at 2.
    EXPECT_TRUE(lookup.JestPrawoAll(QStringLiteral("MAGAZYN"), QString()));
    EXPECT_EQ(prawa.Asked.size(), 2u);
}

TEST_F(IDNumerFirebirdTest, FirstRefusedRowMakesTheTableNotFullyAllowed)
{
    TTestPrawa prawa;
    prawa.Refused = {1};
    TTablesRight rights;
    EXPECT_FALSE(rights.RightForAll(QStringLiteral("GrupaKart"), QString()));
    // Kept: a later change of the rights is not seen.
    prawa.Refused.clear();
    EXPECT_FALSE(rights.RightForAll(QStringLiteral("grupakart"), QString()));
    EXPECT_EQ(prawa.Asked.size(), 1u);
}

TEST_F(IDNumerFirebirdTest, ReportScriptsSelectThroughTheObjectTheyCreated)
{
    // Plays the part of a report script: the resolver gives the routine's address as a number,
    // which is cast back to the function type before the call. The routine is tested first, so an
    // unknown name fails the test instead of calling a null pointer.
    auto call = [](const QString& name, const QVariantList& args, QVariant& result) {
        const QVariant address = RBMgr::ScriptFunctionResolver(reinterpret_cast<const char16_t*>(name.utf16()));
        const auto routine = reinterpret_cast<TvhScriptFunction>(static_cast<quintptr>(address.toULongLong()));
        QString error;
        EXPECT_TRUE(routine && routine(args, result, error)) << error.toStdString();
    };
    // The created object travels as a value, and the script passes it back as the first argument
    // of each later call.
    QVariant lookup;
    call(QStringLiteral("TGetIDNumer_Create"), {}, lookup);
    QVariant text = QStringLiteral("było");
    call(QStringLiteral("TGetIDNumer_CreateSelect"), {lookup, QStringLiteral("KONTRAH"), QString(), 5}, text);
    EXPECT_EQ(text, QStringLiteral("Żółć Sp. z o.o."));
    // The variable still holds the previous client's name, so a missing row has to overwrite it
    // with an empty text.
    call(QStringLiteral("TGetIDNumer_CreateSelect"), {lookup, QStringLiteral("KONTRAH"), QString(), 99}, text);
    EXPECT_EQ(text, QString());
}

} // namespace
