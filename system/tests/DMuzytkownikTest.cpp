/*
 * Checks how TDMuzytkownik saves user accounts and passwords, using an embedded Firebird database.
 * Ddl builds the tables with two accounts; the fixture connects to them, publishes the connection
 * through the global system pointers and only then creates the data module. A typical test opens
 * an account, puts its row into insert or edit state, calls one of the two save methods and
 * compares the returned code and the captured messages. An accepted save stays in the edit
 * transaction until the test commits it, and the stored rows are then read with SQL through the
 * database file.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "system/session/DM_uzytkownik.h"
#include "system/register/RejestrOper.h"
#include "system/session/vhUserPaswd.h"
#include "system/tables/obiektyTabelSystem.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The seed rows are what the expected values below rest on: account 5 follows rule 1 (30 days, at
// least 6 characters, new password must differ), account 6 has no rule at all, and the two firms
// are what a new account must be given rights to.
QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("UZYTKOWNIK"), QStringLiteral("GRUPAUZYT"), QStringLiteral("REGULYHASEL"),
                                     QStringLiteral("PRAWODOFIRMY"), QStringLiteral("FIRMA")})
        + systest::RejestrOperDdl() + QStringLiteral(R"(
GRANT ALL ON REJESTROPER TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_REJESTROPER TO PUBLIC;
GRANT EXECUTE ON PROCEDURE REJESTROPER_ADD TO PUBLIC;
GRANT ALL ON REJESTROPER TO PROCEDURE REJESTROPER_ADD;
INSERT INTO REGULYHASEL (ID_REGULYHASEL, OKRES_WAZN, MIN_DL_HASLA, ROZNEHASLO, UWZG_WIEL_LIT) VALUES (1, 30, 6, 1, 0);
INSERT INTO REGULYHASEL (ID_REGULYHASEL, OKRES_WAZN, MIN_DL_HASLA, ROZNEHASLO, UWZG_WIEL_LIT) VALUES (2, 0, 0, 0, 1);
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (1, 'Administratorzy');
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (2, 'Kasa');
INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR) VALUES (1, 'ALFA');
INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR) VALUES (2, 'BETA');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, AKTYWNY, ID_REGULYHASEL)
  VALUES (5, 2, 'Kasjer', 'Nowak Anna', 1, 1);
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, AKTYWNY) VALUES (6, 2, 'magazyn', 'Lis Ewa', 1);
)");
}

// The order of the members matters: File is built from Ddl before the constructor body connects Db
// to it, and destruction runs backwards, so the module and the transaction go before the database
// and the database before its file.
class DMuzytkownikTest : public ::testing::Test {
protected:
    DMuzytkownikTest()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Db, File);
        Tr.SetDefaultDatabase(&Db);
        GlobalSystemDatabase = &Db;
        GlobalSystemTransaction = &Tr;
        // Account 5 gets its password here and not in Ddl, because the stored text is produced by
        // HasloTestowe at run time.
        File.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET HASLO = '%1' WHERE ID_UZYTKOWNIK = 5;")
                         .arg(sessiontest::HasloTestowe(QStringLiteral("Stare123"))));
        // Created last, when the global database and transaction are already set.
        DM = std::make_unique<TDMuzytkownik>();
    }
    ~DMuzytkownikTest() override
    {
        // The module goes first, while the global pointers are still set; clearing PresetAnswers
        // keeps an unused answer from reaching the next test.
        DM.reset();
        PresetAnswers.clear();
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
    }

    // A new account in insert state, as the editor has it after the user typed it.
    void NoweKonto(const QString& login)
    {
        // Number 0 matches no seeded account, so the query starts without a row to edit. The
        // ASSERT below needs a function returning void, and its failure leaves only this helper.
        DM->Otworz(0);
        auto& q = DM->Quzytkownik();
        ASSERT_TRUE(q.vhInsert(QString()));
        q.ID_UZYTKOWNIK->SetAsInteger(9);
        q.ID_GRUPAUZYT->SetAsInteger(2);
        q.LOGIN->SetAsString(login);
        q.NAZWISKOIMIE->SetAsString(QStringLiteral("Wiśniewski Piotr"));
        q.AKTYWNY->SetAsInteger(1);
        q.ID_REGULYHASEL->SetAsInteger(1);
    }

    QStringList Rows(const QString& sql) { return systest::TSystemAndCompany::Rows(File, sql); }

    vhtest::TempFirebirdDatabase File{Ddl()};
    vhdbtest::TMessageCapture Messages;
    TvhDatabase Db;
    TvhTransaction Tr;
    std::unique_ptr<TDMuzytkownik> DM;
};

// Each refusal returns the code of the field to go back to, together with exactly one message. The
// rows are told apart by their input: a differing repetition, a login that matches account 5's
// Kasjer apart from case, and " abc  ", which is 6 characters long but only 3 once the spaces are
// cut, below the 6 of rule 1.
TEST_F(DMuzytkownikTest, ANewAccountIsCheckedThenPostedWithAHashAndTheRightToEveryFirm)
{
    const struct {
        const char* login;
        const char* haslo;
        const char* powtorzone;
        TWynikZapisuUzytkownika wynik;
        const char* komunikat;
    } refused[] = {
        {"Nowy", "Tajne12", "Tajne13", wzHasloPowtorzone, "Niezgodność hasła."},
        {"KASJER", "Tajne12", "Tajne12", wzLogin, "Użytkownik z takim indentyfikatorem już istnieje."},
        {"Nowy", " abc  ", " abc  ", wzHaslo,
         "Zgodnie z wybraną regułą hasła, długość nowego hasła powinna wynosić przynajmniej 6"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.login);
        // Emptied for each case, since the whole list is compared with a single text.
        Messages.Texts.clear();
        NoweKonto(QString::fromUtf8(c.login));
        EXPECT_EQ(DM->ZapiszEdycje({true, true, QString::fromUtf8(c.haslo), QString::fromUtf8(c.powtorzone)}), c.wynik);
        EXPECT_EQ(Messages.Texts, QStringList{QString::fromUtf8(c.komunikat)});
        // A refused save leaves the row in insert state; cancelling it lets the next NoweKonto
        // insert key 9 again.
        DM->Quzytkownik().vhCancel(QString());
    }
    // An empty password on a new account is asked about; No returns to the password.
    NoweKonto(QStringLiteral("Nowy"));
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_EQ(DM->ZapiszEdycje({true, true, QString(), QString()}), wzHaslo);
    DM->Quzytkownik().vhCancel(QString());

    NoweKonto(QStringLiteral("Nowy"));
    // The spaces around the password are deliberate: the check further down accepts Tajne12
    // without them, so they are cut before hashing.
    ASSERT_EQ(DM->ZapiszEdycje({true, true, QStringLiteral(" Tajne12 "), QStringLiteral(" Tajne12 ")}), wzZapisano);
    // The save itself does not commit, and Rows reads through File instead of the module's edit
    // transaction.
    ASSERT_TRUE(DM->TransEdit().vhCommit(QString()));
    // Both firms from Ddl must appear although the test never named them: saving a new account
    // adds the rights.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID_FIRMA FROM PRAWODOFIRMY WHERE ID_UZYTKOWNIK = 9 ORDER BY 1")),
              (QStringList{"1", "2"}));
    const QString stored = Rows(QStringLiteral("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 9")).value(0);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    for (const QString& form : {QStringLiteral("Tajne12"), QStringLiteral("54616A6E65313"), QStringLiteral("VGFqbmUxM")})
        EXPECT_FALSE(stored.contains(form, Qt::CaseInsensitive)) << form.toStdString();
    EXPECT_TRUE(SprawdzHasloWgReguly(QStringLiteral("Tajne12"), stored, true));
    // The stored text typed in as a password must not match itself; a comparison of plain texts
    // would let it through.
    EXPECT_FALSE(SprawdzHasloWgReguly(stored, stored, false));
}

// Uses account 6, which has no password, so any hash or change date written by mistake would show
// in place of the defaults in the final SELECT.
TEST_F(DMuzytkownikTest, EditingWithoutThePasswordKeepsItAndRenamingToAnotherNameInOtherCaseIsRefused)
{
    DM->Otworz(6);
    auto& q = DM->Quzytkownik();
    ASSERT_TRUE(q.vhEdit(QString()));
    // Account 5 is called Kasjer, so this differs from a taken login only in case. The refusal
    // keeps the row in edit state, which is why the login can be set again without another vhEdit.
    q.LOGIN->SetAsString(QStringLiteral("kasjer"));
    EXPECT_EQ(DM->ZapiszEdycje({false, false, QString(), QString()}), wzLogin);
    // Its own name in another case is not another account's.
    q.LOGIN->SetAsString(QStringLiteral("MAGAZYN"));
    // With the second flag false the two passwords are not even compared: x and y differ, yet the
    // save succeeds.
    EXPECT_EQ(DM->ZapiszEdycje({false, false, QStringLiteral("x"), QStringLiteral("y")}), wzZapisano);
    ASSERT_TRUE(DM->TransEdit().vhCommit(QString()));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LOGIN, COALESCE(HASLO, '-'), COALESCE(DATAZMIANYHASLA, '1900-01-01') "
                                  "FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 6")),
              QStringList{"MAGAZYN|-|1900-01-01"});
    // Rights to firms are added for a new account only, not when an existing one is edited.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM PRAWODOFIRMY WHERE ID_UZYTKOWNIK = 6")).isEmpty());
}

// A password set in the editor ("Edycja hasła") or changed by its owner starts a new validity period.
TEST_F(DMuzytkownikTest, ANewPasswordStartsANewValidityPeriod)
{
    // Subtracting two dates gives days in Firebird, so 0 means the password was changed today.
    const QString data = QStringLiteral("SELECT CAST(DATAZMIANYHASLA AS DATE) - CURRENT_DATE FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5");
    const struct {
        bool zmianaHasla;
        const char* co;
    } cases[] = {{false, "editor"}, {true, "password change"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.co);
        // An old date is set first, so a result of 0 can only come from the save under test.
        File.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET DATAZMIANYHASLA = '2020-01-01' WHERE ID_UZYTKOWNIK = 5;"));
        DM->PobierzRegulyHasel(5, 0);
        DM->Otworz(5);
        ASSERT_TRUE(DM->Quzytkownik().vhEdit(QString()));
        // The editor accepts Stare123 although it is already the stored password and rule 1 asks
        // for a different one; that demand is met only on the path where the owner changes it. The
        // date restarts on both paths.
        const TWynikZapisuUzytkownika wynik =
            c.zmianaHasla
                ? DM->ZapiszZmianeHasla({QStringLiteral("Stare123"), QStringLiteral("Nowe1234"), QStringLiteral("Nowe1234")})
                : DM->ZapiszEdycje({false, true, QStringLiteral("Stare123"), QStringLiteral("Stare123")});
        ASSERT_EQ(wynik, wzZapisano);
        ASSERT_TRUE(DM->TransEdit().vhCommit(QString()));
        EXPECT_EQ(Rows(data), QStringList{"0"});
        // The password change leaves Nowe1234 behind, so Stare123 is put back for a following case
        // that needs it as the current password.
        File.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET HASLO = '%1' WHERE ID_UZYTKOWNIK = 5;")
                         .arg(sessiontest::HasloTestowe(QStringLiteral("Stare123"))));
    }
}

TEST_F(DMuzytkownikTest, PasswordChangeFollowsTheUsersRule)
{
    // The first argument picks the rule through the account, the second names a rule directly;
    // here account 5 leads to rule 1.
    DM->PobierzRegulyHasel(5, 0);
    EXPECT_EQ(DM->Id_RegulyHasel(), 1);
    EXPECT_EQ(DM->OkresWaznHasla(), 30);
    EXPECT_EQ(DM->MinDlHasla(), 6);
    EXPECT_TRUE(DM->RozneHaslo());
    DM->Otworz(5);
    EXPECT_EQ(DM->GetNazwaGrupyUz(), QStringLiteral("Kasa"));
    ASSERT_TRUE(DM->Quzytkownik().vhEdit(QString()));
    // An empty aktualne is replaced in the loop by the text stored in HASLO. The case with spaces
    // shows that both passwords are trimmed: " Stare123" passes as the current one, and "Stare123
    // " then counts as equal to it.
    const struct {
        const char* aktualne;
        const char* nowe;
        const char* powtorzone;
        TWynikZapisuUzytkownika wynik;
        const char* komunikat;
    } refused[] = {
        {"Zle", "Nowe1234", "Nowe1234", wzAktualneHaslo, "Niepoprawne hasło."},
        // The stored text is not a password.
        {"", "Nowe1234", "Nowe1234", wzAktualneHaslo, "Niepoprawne hasło."},
        {"Stare123", "Nowe1234", "Nowe12345", wzNoweHasloPowtorzone, "Niezgodność powtórzonego hasła."},
        {" Stare123", "Stare123 ", "Stare123 ", wzNoweHaslo, "Nowe hasło musi być różne od starego."},
        {"Stare123", "abc", "abc", wzNoweHaslo,
         "Zgodnie z wybraną regułą hasła, długość nowego hasła powinna wynosić przynajmniej 6"},
    };
    // Read once before the loop, while the row still holds the original hash.
    const QString stored = DM->Quzytkownik().HASLO->AsString();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.komunikat);
        Messages.Texts.clear();
        const QString aktualne = QString::fromUtf8(c.aktualne);
        EXPECT_EQ(DM->ZapiszZmianeHasla({aktualne.isEmpty() ? stored : aktualne, QString::fromUtf8(c.nowe),
                                         QString::fromUtf8(c.powtorzone)}),
                  c.wynik);
        EXPECT_EQ(Messages.Texts, QStringList{QString::fromUtf8(c.komunikat)});
    }
    // Without a case rule the current password is accepted in any case.
    EXPECT_EQ(DM->ZapiszZmianeHasla({QStringLiteral("STARE123"), QStringLiteral("Nowe1234"), QStringLiteral("Nowe1234")}),
              wzZapisano);
    ASSERT_TRUE(DM->TransEdit().vhCommit(QString()));
    const QString now = Rows(QStringLiteral("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5")).value(0);
    EXPECT_TRUE(SprawdzHasloWgReguly(QStringLiteral("Nowe1234"), now, true));
    EXPECT_FALSE(SprawdzHasloWgReguly(QStringLiteral("Stare123"), now, false));
}

TEST_F(DMuzytkownikTest, AUserWithoutARuleHasNoRequirementsAndAnEmptyNewPasswordIsAsked)
{
    DM->PobierzRegulyHasel(6, 0);
    EXPECT_EQ(DM->Id_RegulyHasel(), 0);
    EXPECT_EQ(DM->MinDlHasla(), 0);
    EXPECT_FALSE(DM->RozneHaslo());
    // With account 0 the rule is taken from the second argument.
    DM->PobierzRegulyHasel(0, 2);
    EXPECT_EQ(DM->Id_RegulyHasel(), 2);
    // Loads account 6's lack of rules again, so that rule 2 does not govern the saves below.
    DM->PobierzRegulyHasel(6, 0);
    // Stores the hash of an empty password, so an empty current password is correct and the test
    // gets as far as the new one.
    File.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET HASLO = '%1' WHERE ID_UZYTKOWNIK = 6;").arg(sessiontest::HasloTestowe(QString())));
    DM->Otworz(6);
    ASSERT_TRUE(DM->Quzytkownik().vhEdit(QString()));
    // Answering No to the question about an empty new password sends the user back to that field
    // instead of saving.
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_EQ(DM->ZapiszZmianeHasla({QString(), QString(), QString()}), wzNoweHaslo);
    // One character is enough here because the minimum length is 0.
    EXPECT_EQ(DM->ZapiszZmianeHasla({QString(), QStringLiteral("a"), QStringLiteral("a")}), wzZapisano);
}

TEST_F(DMuzytkownikTest, TheRegisterOfChangesNamesThePasswordWithoutItsValue)
{
    DM->Otworz(5);
    auto& q = DM->Quzytkownik();
    // Account 5 has had a password since the constructor. That matters for the check below, as
    // QString::contains finds an empty text in every string.
    const QString before = q.HASLO->AsString();
    // The old values are remembered before the edit begins, so there is something to compare the
    // new hash with.
    q.ZapamietajWartosciPrzedEdit();
    ASSERT_TRUE(q.vhEdit(QString()));
    q.SetHaslo(QStringLiteral("Inne1234"));
    EXPECT_TRUE(q.CzyJestZmiana());
    const QString record = q.GetCiagLastZmian(Global::F5, true);
    // Neither the old hash, the new hash nor the typed text may appear in the record.
    EXPECT_FALSE(record.contains(before));
    EXPECT_FALSE(record.contains(q.HASLO->AsString()));
    EXPECT_FALSE(record.contains(QStringLiteral("Inne1234")));
}

// StanEdycjiHasla is static and needs no data module, so this runs without the fixture and its
// database. F3 gives a switch that is on and locked, F2 and F5 one that is off but can be turned
// on.
TEST(DMuzytkownikEdytor, ThePasswordSwitchFollowsTheKey)
{
    const struct {
        Global::Tklawisz kl;
        bool zaznaczona;
        bool dostepna;
    } cases[] = {{Global::F2, false, true}, {Global::F3, true, false}, {Global::F5, false, true}};
    for (const auto& c : cases) {
        const TStanEdycjiHasla stan = TDMuzytkownik::StanEdycjiHasla(c.kl);
        EXPECT_EQ(stan.Zaznaczona, c.zaznaczona) << int(c.kl);
        EXPECT_EQ(stan.Dostepna, c.dostepna) << int(c.kl);
    }
}

} // namespace
