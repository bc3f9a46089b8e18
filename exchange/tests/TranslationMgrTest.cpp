// The translation manager on an embedded company database made from the generated schema, with its
// UTF-8 connection: which tables are translatable, what is prepared, and what saving writes.
#include "exchange/translation/TranslationMgr.h"

#include "exchange/tests/TranslationTestDb.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfiguracjaOxu.h"
#include "tables/tests/TablesTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

// These ids have to match the rows that SetUp inserts, and they also appear as plain numbers in
// the expected texts of Zapisane.
constexpr int32_t DefNazwaKart = 10001;
constexpr int32_t DefNazwaCechy = 10002;
constexpr int32_t Angielski = 10011;
constexpr int32_t Grecki = 10012;
constexpr int32_t Rosyjski = 10013;

// Stands in for the window: hands the values it is given to the manager and keeps what it was shown.
class TEdytorSkryptowy : public ITranslationEditor {
public:
    // The maps and the read-only flag are references to the fixture, so the test can change them
    // up to the run and read them after it. The save answer is copied when the editor is made.
    TEdytorSkryptowy(TTranslationMgr& AMgr, std::map<std::pair<int32_t, int32_t>, QString>& wpisy,
                     std::map<std::pair<int32_t, int32_t>, QString>& pokazane, bool& tylkoOdczyt, bool zapisz)
        : FMgr(AMgr), FWpisy(wpisy), FPokazane(pokazane), FTylkoOdczyt(tylkoOdczyt), FZapisz(zapisz)
    {
    }

    // Plays one visit to the window: notes the mode, records what is shown, then types in the
    // entries. Recording has to come first, or Pokazane would hold the new entries and not the
    // stored values. The result stands for the user's choice to save or cancel.
    bool Run(bool AReadOnly) override
    {
        FTylkoOdczyt = AReadOnly;
        // Drops what an earlier run showed, so an empty map after a test's first run means that no
        // editor was opened.
        FPokazane.clear();
        // The outer list has one entry per translated field, the inner one a value per language;
        // together they give the key of definition and language.
        TListaFieldLangValue& lista = FMgr.ListaDanych();
        for (int32_t k = 0; k < lista.Count(); ++k)
            for (int32_t j = 0; j < lista.Get(k, QString())->Count(); ++j) {
                const TLangValue& wartosc = *lista.Get(k, QString())->Get(j, QString());
                FPokazane[{lista.Get(k, QString())->ID_TransDef(), wartosc.ID_TranslLang()}] = wartosc.Wartosc();
            }
        // Entries are applied in read-only and cancelled runs too, so that the manager then really
        // has changed values which it must not write.
        for (const auto& [klucz, tekst] : FWpisy)
            lista.UstawWartosc(klucz.first, klucz.second, tekst);
        return FZapisz;
    }

private:
    TTranslationMgr& FMgr;
    std::map<std::pair<int32_t, int32_t>, QString>& FWpisy;
    std::map<std::pair<int32_t, int32_t>, QString>& FPokazane;
    bool& FTylkoOdczyt;
    bool FZapisz;
};

class TranslationMgrTest : public exchangetest::TranslationDbTest {
protected:
    void SetUp() override
    {
        // Clears the three translation tables first, so the ids and the number of languages are
        // known. Parameter 2216 switches translations on; the tests for the disabled state set it
        // to 0.
        Polacz(QStringLiteral(R"(
DELETE FROM TRANSLVALUE;
DELETE FROM TRANSLDEF;
DELETE FROM TRANSLLANG;
INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME, OPIS) VALUES (10001, 'KARTOTEKA', 'NAZWASKR', 'Nazwa');
INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME, OPIS) VALUES (10002, 'CECHA', 'NAZWA', 'Cecha');
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10011, 'Angielski', 'EN');
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10012, 'Grecki', 'EL');
INSERT INTO TRANSLLANG (ID_TRANSLLANG, NAZWA, SKROT) VALUES (10013, 'Rosyjski', 'RU');
UPDATE OR INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2216, '1');
)"));
        // Makes a new editor for a run, which reads Zapisz at that moment; a test has to set it
        // before calling Run.
        TranslationEditorFactory = [this](TTranslationMgr& AMgr) {
            return std::make_unique<TEdytorSkryptowy>(AMgr, Wpisy, Pokazane, TylkoOdczyt, Zapisz);
        };
        // Comes after the script, because Init loads the definitions. A test that changes
        // TRANSLDEF calls Init again for the same reason.
        Mgr->Init();
    }

    // The stored translations as "definition|language|row|row2|value", read on a UTF-8 attachment of its own.
    static QStringList Zapisane()
    {
        // Holds for rows written by the manager and for those a test inserts itself, such as
        // 20001. A failure is reported but the rows are still returned.
        for (const QString& id : WierszeUtf8(QStringLiteral("SELECT ID_TRANSLVALUE FROM TRANSLVALUE")))
            EXPECT_GT(id.toInt(), TranslGranicaId);
        return WierszeUtf8(QStringLiteral("SELECT ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC "
                                          "FROM TRANSLVALUE ORDER BY ID_TRANSLDEF, ID_TRANSLLANG"));
    }

    // Edits row 7 of KARTOTEKA from start to end. The lower-case name is deliberate input: Prepare
    // has to match it with the upper-case definition.
    bool Uruchom(TTranslationMode tryb, std::map<std::pair<int32_t, int32_t>, QString> wpisy)
    {
        // Stored before Run, since the editor reads the entries through its reference.
        Wpisy = std::move(wpisy);
        Mgr->Prepare(QStringLiteral("kartoteka"), 7, 0, TTranslationPrepareMode::tpmStandard);
        return Mgr->Run(tryb);
    }

    // What the editor types in, keyed by definition and language.
    std::map<std::pair<int32_t, int32_t>, QString> Wpisy;
    // What the editor was shown in its last run, with the same keys.
    std::map<std::pair<int32_t, int32_t>, QString> Pokazane;
    bool TylkoOdczyt = false;
    bool Zapisz = true;
    // Database errors raise no window during a test, unless the test sets another mode in a scope
    // of its own.
    TDbErrorHandlingTypeScope FMode{htBezOkna};
};

TEST_F(TranslationMgrTest, NothingIsTranslatableWhileTranslationsAreOff)
{
    File->Execute(QStringLiteral("UPDATE KONFFIRMY SET WARTOSC = '0' WHERE NUMERPARAM = 2216;"));
    // The configuration object is made anew after the update so that the manager meets the changed
    // setting.
    Konf = std::make_unique<TkonfOxu>();
    Mgr->Init();
    EXPECT_FALSE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("KARTOTEKA")));
    // Preparing a table that cannot be translated is ignored and not an error, so callers need not
    // ask first.
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 7, 0, TTranslationPrepareMode::tpmStandard);
    EXPECT_FALSE(Mgr->Prepared());
    EXPECT_FALSE(Mgr->Run(TTranslationMode::tmStandard));
    EXPECT_TRUE(Pokazane.empty());
}

TEST_F(TranslationMgrTest, RowsPreparedBeforeTranslationsWereSwitchedOffStayUntilUnPrepare)
{
    // Prepared while translations are still on; the switch comes between Prepare and Run, and Init
    // is not called after it.
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 7, 0, TTranslationPrepareMode::tpmStandard);
    File->Execute(QStringLiteral("UPDATE KONFFIRMY SET WARTOSC = '0' WHERE NUMERPARAM = 2216;"));
    Konf = std::make_unique<TkonfOxu>();
    EXPECT_FALSE(Mgr->Run(TTranslationMode::tmStandard));
    EXPECT_TRUE(Pokazane.empty());
    // A run refused because translations are off keeps its rows, unlike the failed and cancelled
    // runs in the tests below. They stay until the caller drops them.
    EXPECT_TRUE(Mgr->Prepared());
    Mgr->UnPrepare();
    EXPECT_FALSE(Mgr->Prepared());
}

TEST_F(TranslationMgrTest, WithoutTheUtf8ConnectionARunFailsAndForgetsThePreparedRows)
{
    // Puts a new, unconnected manager in place and keeps the working one, which returns right
    // after the run so that what follows has its connection.
    auto polaczenie = std::exchange(zg_UTF8ConnectionManager, std::make_unique<TvhUTF8ConnectionManager>());
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, QStringLiteral("x")}}));
    zg_UTF8ConnectionManager = std::move(polaczenie);
    EXPECT_TRUE(Pokazane.empty());
    // Here the failed run drops the rows, so a later run cannot pick them up by accident.
    EXPECT_FALSE(Mgr->Prepared());
    EXPECT_TRUE(Zapisane().isEmpty());
}

TEST_F(TranslationMgrTest, TableNamesAreMatchedUpperCasedAndCutAtSemicolons)
{
    File->Execute(QStringLiteral("DELETE FROM TRANSLDEF WHERE TABLENAME = 'KARTOTEKA';"));
    Mgr->Init();
    // KARTOTEKA has no definition any more, so the answer comes from CECHA after the semicolon:
    // one known name in the list is enough.
    EXPECT_TRUE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("kartoteka;CECHA")));
    // Blanks next to a semicolon stay part of the name, so "CECHA " is not CECHA; the same goes
    // for the leading blank in the next check.
    EXPECT_FALSE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("CECHA ;KARTOTEKA")));
    EXPECT_FALSE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("KARTOTEKA; CECHA")));
    EXPECT_FALSE(Mgr->CzyOdwrocicKolejnoscColumn(QStringLiteral("ID_PROMTOW;ID_CECHA")));

    Mgr->Init();
    // The definition itself is stored in lower case this time.
    File->Execute(QStringLiteral(
        "INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME) VALUES (10003, 'kartoteka', 'NAZWADL');"));
    Mgr->Init();
    // True through KARTOTEKA alone, since " CECHA" still does not match. It shows that stored
    // names are upper-cased as well as asked ones.
    EXPECT_TRUE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("KARTOTEKA; CECHA")));
}

TEST_F(TranslationMgrTest, PrepareKeepsTheFirstRowOfATableAndIgnoresIdZero)
{
    EXPECT_FALSE(Mgr->Prepared());
    // Id 0 stands for no row, and the unknown table on the next line has no definition; both calls
    // leave the list empty.
    Mgr->Prepare(QStringLiteral("CECHA"), 0, 0, TTranslationPrepareMode::tpmStandard);
    Mgr->Prepare(QStringLiteral("NIEZNANA"), 3, 0, TTranslationPrepareMode::tpmStandard);
    EXPECT_FALSE(Mgr->Prepared());
    Mgr->Prepare(QStringLiteral("kartoteka"), 7, 0, TTranslationPrepareMode::tpmStandard);
    // The same table as above once upper-cased, so row 8 is dropped and row 7 stays.
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 8, 0, TTranslationPrepareMode::tpmStandard);
    Mgr->Prepare(QStringLiteral("cecha"), 5, 9, TTranslationPrepareMode::tpmStandard);
    ASSERT_EQ(Mgr->ListaTableNameRow().Count(), 2);
    EXPECT_EQ(Mgr->ListaTableNameRow().Get(QStringLiteral("KARTOTEKA"))->ID_Row, 7);
    EXPECT_EQ(Mgr->ListaTableNameRow().Get(QStringLiteral("CECHA"))->ID_Row2, 9);
    // The condition names the tables in the order they were prepared, joined by OR and bracketed
    // as a whole so that it can be combined with other conditions.
    EXPECT_EQ(Mgr->ListaTableNameRow().GetTextSqlWhere(QStringLiteral("TD.TABLENAME")),
              QStringLiteral("((TD.TABLENAME = 'KARTOTEKA') OR (TD.TABLENAME = 'CECHA'))"));
    EXPECT_TRUE(Mgr->Prepared());
    Mgr->UnPrepare();
    EXPECT_FALSE(Mgr->Prepared());
}

TEST_F(TranslationMgrTest, TableNamesReachTheConditionOnlyAsIdentifiers)
{
    // The doubled apostrophe is SQL for a single one, so the stored name is A') OR (1=1.
    File->Execute(QStringLiteral(
        "INSERT INTO TRANSLDEF (ID_TRANSLDEF, TABLENAME, FIELDNAME) VALUES (10004, 'A'') OR (1=1', 'X');"));
    Mgr->Init();
    // The name is found among the definitions, which shows that the exception below comes from its
    // characters and not from an unknown table.
    ASSERT_TRUE(Mgr->MoznaTlumaczycDlaTabeli(QStringLiteral("A') OR (1=1")));
    // GetTextSqlWhere puts the name between apostrophes, where one inside the name would end the
    // text and change the condition. Prepare therefore throws and keeps nothing.
    EXPECT_THROW(Mgr->Prepare(QStringLiteral("A') OR (1=1"), 1, 0, TTranslationPrepareMode::tpmStandard), Exception);
    EXPECT_FALSE(Mgr->Prepared());

    TListaTableNameRow lista;
    // An empty name, a blank, an apostrophe, a semicolon and a hyphen are each refused.
    for (const char* nazwa : {"", "KART OTEKA", "KART'", "K;C", "K-1"})
        EXPECT_THROW(lista.Add(QString::fromUtf8(nazwa), 1, 0, false), Exception) << nazwa;
    // Letters, digits, an underscore and a dollar sign are accepted; the result is the index of
    // the new entry.
    EXPECT_EQ(lista.Add(QStringLiteral("RDB$X_1"), 1, 0, false), 0);
    // With true the entry goes to the front: it gets index 0 and moves RDB$X_1 to index 1.
    EXPECT_EQ(lista.Add(QStringLiteral("CECHA"), 2, 0, true), 0);
    EXPECT_EQ(lista.Get(1).TableName, QStringLiteral("RDB$X_1"));
}

TEST_F(TranslationMgrTest, PolishCyrillicAndGreekValuesSurviveInsertUpdateAndDelete)
{
    // Without this connection the runs below would fail for another reason than the one tested.
    ASSERT_TRUE(zg_UTF8ConnectionManager->Connect());
    ASSERT_EQ(Mgr->LiczbaTranslLang(), 3);
    // Two inserts and a blank. The blank value had no row before, and none is made for it.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, QStringLiteral("Zażółć gęślą")},
                                                       {{DefNazwaKart, Grecki}, QStringLiteral("Καλημέρα κόσμε")},
                                                       {{DefNazwaKart, Rosyjski}, QStringLiteral("   ")}}));
    EXPECT_FALSE(TylkoOdczyt);
    EXPECT_FALSE(Mgr->Prepared());
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10011|7|0|Zażółć gęślą"),
                                       QStringLiteral("10001|10012|7|0|Καλημέρα κόσμε")}));

    // What was stored is shown again; an unchanged value is not written, a changed one is, a blank one is
    // deleted.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, QStringLiteral("Zażółć gęślą")},
                                                       {{DefNazwaKart, Grecki}, QStringLiteral(" \t")},
                                                       {{DefNazwaKart, Rosyjski}, QStringLiteral("Съешь же ещё")}}));
    // Read back through the manager, these texts show that loading keeps the letters as well as
    // saving does.
    EXPECT_EQ((Pokazane[{DefNazwaKart, Angielski}]), QStringLiteral("Zażółć gęślą"));
    EXPECT_EQ((Pokazane[{DefNazwaKart, Grecki}]), QStringLiteral("Καλημέρα κόσμε"));
    // The Greek row is gone because a blank and a tab count as blank; the Russian one is new and
    // the Polish one unchanged.
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10011|7|0|Zażółć gęślą"),
                                       QStringLiteral("10001|10013|7|0|Съешь же ещё")}));

    // Just the Russian value is typed in. The English one is not touched and has to stay as it is.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Rosyjski}, QStringLiteral("Ёлка")}}));
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10011|7|0|Zażółć gęślą"),
                                       QStringLiteral("10001|10013|7|0|Ёлка")}));
}

TEST_F(TranslationMgrTest, ValuesAsLongAsTheColumnIsWideInCharactersAreStoredWhole)
{
    // One character outside the basic plane: four bytes in UTF-8 and two units in a QString. It
    // tells a limit in characters from one in bytes or in units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString zet = QStringLiteral("ż");
    // All three values are 120 characters long, yet they measure 240, 121 and 120 QString units. A
    // check by QString::size would refuse the first two.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, emoji.repeated(120)},
                                                       {{DefNazwaKart, Grecki}, zet.repeated(119) + emoji},
                                                       {{DefNazwaKart, Rosyjski}, zet.repeated(120)}}));
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10011|7|0|") + emoji.repeated(120),
                                       QStringLiteral("10001|10012|7|0|") + zet.repeated(119) + emoji,
                                       QStringLiteral("10001|10013|7|0|") + zet.repeated(120)}));
}

TEST_F(TranslationMgrTest, AValueLongerThanItsColumnIsRefusedNamingItsLanguageAndNothingOfTheSaveIsStored)
{
    // A row that exists before the save, so the test can see that a refused save leaves older
    // values alone too.
    File->Execute(QStringLiteral(R"(
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20001, 10001, 10013, 7, 0, 'Ёлка');
)"));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each case has a value of 121 characters and the part of the message expected for it. The
    // emoji fill 242 QString units, so the 121 in the message has to be a count of characters.
    const struct {
        int32_t Jezyk;
        QString Wartosc;
        QString Nazwa;
    } przypadki[] = {
        {Grecki, QStringLiteral("ż").repeated(121), QStringLiteral("\"Grecki\" ma 121 znaków")},
        {Rosyjski, emoji.repeated(121), QStringLiteral("\"Rosyjski\" ma 121 znaków")},
    };
    for (const auto& p : przypadki) {
        // Made inside the loop, so each case counts its own message alone.
        vhdbtest::TMessageCapture komunikaty;
        EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard,
                             {{{DefNazwaKart, Angielski}, QStringLiteral("krótka")}, {{DefNazwaKart, p.Jezyk}, p.Wartosc}}));
        ASSERT_EQ(komunikaty.Texts.size(), 1);
        EXPECT_TRUE(komunikaty.Texts.at(0).contains(p.Nazwa)) << komunikaty.Texts.at(0).toStdString();
        EXPECT_TRUE(komunikaty.Texts.at(0).contains(QStringLiteral("najwyżej 120"))) << komunikaty.Texts.at(0).toStdString();
        EXPECT_FALSE(Mgr->Prepared());
        // Neither the short English value nor the long one is stored. The table is back as it was,
        // so the second case starts from the same state as the first.
        EXPECT_EQ(Zapisane(), QStringList{QStringLiteral("10001|10013|7|0|Ёлка")});
    }
}

TEST_F(TranslationMgrTest, ApostrophesOfATranslationAreKept)
{
    // Apostrophes inside and between words: a value pasted into an SQL text would break there, and
    // one that was doubled for it would come back changed.
    const QString tekst = QStringLiteral("l'eau d'été");
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, tekst}}));
    EXPECT_EQ(Zapisane(), QStringList{QStringLiteral("10001|10011|7|0|") + tekst});
    // The longer text makes the second run an update, so both ways of writing are covered.
    EXPECT_TRUE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, tekst + QStringLiteral(" l'air")}}));
    EXPECT_EQ(Zapisane(), QStringList{QStringLiteral("10001|10011|7|0|") + tekst + QStringLiteral(" l'air")});
}

TEST_F(TranslationMgrTest, AReadOnlyOrCancelledRunWritesNothing)
{
    // The editor answers as if cancelled, although it has changed a value.
    Zapisz = false;
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandardReadOnly, {{{DefNazwaKart, Angielski}, QStringLiteral("x")}}));
    // True shows that the editor was opened with the read-only flag, so the empty table is not due
    // to a run that never got that far.
    EXPECT_TRUE(TylkoOdczyt);
    EXPECT_FALSE(Mgr->Prepared());
    EXPECT_TRUE(Zapisane().isEmpty());
}

TEST_F(TranslationMgrTest, CopyingTakesOnlyNonBlankValuesForLanguagesTheTargetHas)
{
    // Row 3 is the source and row 7 the target. The source has one usable value, one of blanks,
    // and one for language 10099, which is not in TRANSLLANG; the target already has a Russian
    // value.
    File->Execute(QStringLiteral(R"(
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20001, 10001, 10011, 3, 0, 'Źródło');
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20002, 10001, 10013, 3, 0, '  ');
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20003, 10001, 10013, 7, 0, 'Цель');
INSERT INTO TRANSLVALUE (ID_TRANSLVALUE, ID_TRANSLDEF, ID_TRANSLLANG, ID_ROW, ID_ROW2, WARTOSC)
  VALUES (20004, 10001, 10099, 3, 0, 'bez języka');
)"));
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 7, 0, TTranslationPrepareMode::tpmStandard);
    // The rule that a table keeps its first row does not apply to the source: row 3 is taken
    // beside row 7 of the same table.
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 3, 0, TTranslationPrepareMode::tpmCopySource);
    EXPECT_TRUE(Mgr->Run(TTranslationMode::tmCopyOnly));
    // Copying opens no editor; the values go straight from source to target.
    EXPECT_TRUE(Pokazane.empty());
    EXPECT_FALSE(Mgr->Prepared());
    // One row is new, the English value for row 7. The blank Russian source has not overwritten
    // the target's value, and language 10099 was not copied.
    EXPECT_EQ(Zapisane(), (QStringList{QStringLiteral("10001|10011|3|0|Źródło"),
                                       QStringLiteral("10001|10011|7|0|Źródło"),
                                       QStringLiteral("10001|10013|3|0|  "),
                                       QStringLiteral("10001|10013|7|0|Цель"),
                                       QStringLiteral("10001|10099|3|0|bez języka")}));

    // Nothing to change: no save.
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 7, 0, TTranslationPrepareMode::tpmStandard);
    Mgr->Prepare(QStringLiteral("KARTOTEKA"), 3, 0, TTranslationPrepareMode::tpmCopySource);
    // The target already holds what would be copied. False thus also means that there was nothing
    // to write, not just that a save failed.
    EXPECT_FALSE(Mgr->Run(TTranslationMode::tmCopyOnly));
}

TEST_F(TranslationMgrTest, ARowThatIsNotPostedFailsTheWholeSave)
{
    // Makes the database itself refuse one particular text, so the error comes while a row is
    // being written and not from a check made beforehand.
    File->Execute(QStringLiteral("ALTER TABLE TRANSLVALUE ADD CONSTRAINT CHK_TEST_WARTOSC CHECK (WARTOSC <> 'zły');"));
    vhdbtest::TMessageCapture komunikaty;
    // Replaces the fixture's mode until the end of the test, so the refusal is reported through a
    // window, which the capture takes.
    TDbErrorHandlingTypeScope okno{htOknoIAbort};
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, QStringLiteral("dobry")},
                                                        {{DefNazwaKart, Grecki}, QStringLiteral("zły")}}));
    File->Execute(QStringLiteral("ALTER TABLE TRANSLVALUE DROP CONSTRAINT CHK_TEST_WARTOSC;"));
    EXPECT_FALSE(komunikaty.Texts.isEmpty());
    EXPECT_FALSE(Mgr->Prepared());
    // The accepted value "dobry" is gone too: the rows of one save are kept together or not at
    // all.
    EXPECT_TRUE(Zapisane().isEmpty());
}

TEST_F(TranslationMgrTest, ARefusedRowIsReportedAlsoWithoutWindowsAndNothingStays)
{
    File->Execute(QStringLiteral("ALTER TABLE TRANSLVALUE ADD CONSTRAINT CHK_TEST_WARTOSC CHECK (WARTOSC <> 'zły');"));
    vhdbtest::TMessageCapture komunikaty;
    // The same refusal as in the test above, but under the fixture's mode without windows, where
    // the manager has to report the error itself.
    EXPECT_FALSE(Uruchom(TTranslationMode::tmStandard, {{{DefNazwaKart, Angielski}, QStringLiteral("dobry")},
                                                        {{DefNazwaKart, Grecki}, QStringLiteral("zły")}}));
    // Dropped before the checks, since a failing ASSERT returns at once and would skip it.
    File->Execute(QStringLiteral("ALTER TABLE TRANSLVALUE DROP CONSTRAINT CHK_TEST_WARTOSC;"));
    // Exactly one message: the refusal is neither silent nor reported twice. The check also guards
    // the at(0) below.
    ASSERT_EQ(komunikaty.Texts.size(), 1);
    const QString komunikat = komunikaty.Texts.at(0);
    EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Błąd zapisu tłumaczeń:\r"))) << komunikat.toStdString();
    // The constraint's name comes from the database, so its own error text has been passed on
    // behind the heading.
    EXPECT_TRUE(komunikat.contains(QStringLiteral("CHK_TEST_WARTOSC"))) << komunikat.toStdString();
    EXPECT_FALSE(Mgr->Prepared());
    EXPECT_TRUE(Zapisane().isEmpty());
}

} // namespace
