/*
 * Checks how a log-in is confirmed: name, password and firm go in, and a result comes back with
 * success, the field to return to and the user found. Messages are captured and waits are
 * recorded, so refusals and delays can be compared without windows or sleeping. The count of bad
 * log-ins lives in the TPotwierdzenieLogowania object and runs on from call to call, so the order
 * of attempts within a test matters. A full log-in also sets process-wide values, which the
 * fixture clears afterwards.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/LoginPotwierdzenie.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Accounts: 5 "anowak" ("Tajne1"), 8 inactive ("Nieakt1"), 11 and 21 built-in ("Serwis1").
class LoginPotwierdzenieTest : public ::testing::Test {
protected:
    LoginPotwierdzenieTest()
    {
        // Users 5 and 21 are already in the table and get new passwords; 8 and 11 are added.
        // Passwords are stored in hashed form. The three texts go into one arg call, which fills
        // all places in a single pass, so a percent sign inside a hash could not be taken for a
        // place; %2 serves both built-in accounts.
        Db.SystemFile.Execute(QStringLiteral(
            "UPDATE UZYTKOWNIK SET HASLO = '%1', AKTYWNY = 1, ID_REGULYHASEL = 1 WHERE ID_UZYTKOWNIK = 5;"
            "UPDATE UZYTKOWNIK SET HASLO = '%2', AKTYWNY = 1, ID_REGULYHASEL = 1 WHERE ID_UZYTKOWNIK = 21;"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, AKTYWNY, ID_REGULYHASEL) "
            "VALUES (8, 2, 'nieaktywny', '%3', 0, 1);"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, AKTYWNY, ID_REGULYHASEL) "
            "VALUES (11, 1, 'technik', '%2', 1, 1);")
                                  .arg(sessiontest::HasloTestowe(QStringLiteral("Tajne1")), sessiontest::HasloTestowe(QStringLiteral("Serwis1")),
                                       sessiontest::HasloTestowe(QStringLiteral("Nieakt1"))));
        DM = std::make_unique<TDMsystem>();
        // Lets a log-in succeed with no firm given; the tests that need the firm step switch it on
        // themselves.
        DM->NeedConectToFirma = false;
        vhdbtest::ConnectEmbedded(*DM->SystemDatabase(), Db.SystemFile);
        // Without password rules.
        DM->SystemDatabase()->SetNrWersji(100);
        Konf = std::make_unique<TKonfig>();
        Potwierdzenie = std::make_unique<TPotwierdzenieLogowania>(*DM);
        // Stands in for the real wait: the eight bad log-ins of one test would otherwise take 1 +
        // 4 + 9 + 16 = 30 seconds.
        Potwierdzenie->Czekanie = [this](std::chrono::seconds s) { Czekania.push_back(s); };
    }
    ~LoginPotwierdzenieTest() override
    {
        // Potwierdzenie was built on *DM, so it goes first and DM last.
        Potwierdzenie.reset();
        Konf.reset();
        DM.reset();
        // These outlive the fixture; a user left here by a successful log-in would break tests
        // that expect 0.
        GlobalIdUzytkownik = 0;
        GlobalNrUzytkownika = 0;
    }
    TWynikLogowania Zle() { return Potwierdzenie->Potwierdz(QStringLiteral("anowak"), QStringLiteral("Zle"), std::nullopt); }

    systest::TSystemAndCompany Db;
    vhdbtest::TMessageCapture Komunikaty;
    sessiontest::TProgramScope Program{-2};
    std::unique_ptr<TDMsystem> DM;
    std::unique_ptr<TKonfig> Konf;
    std::unique_ptr<TPotwierdzenieLogowania> Potwierdzenie;
    std::vector<std::chrono::seconds> Czekania;
};

} // namespace

TEST(LoginOpoznienie, BadLoginsSlowDownFromTheFifth)
{
    // The index is the number of bad log-ins. Up to four cost nothing, after that the wait is the
    // square of the number beyond four: 5 gives 1, 6 gives 4, 8 gives 16 seconds.
    const std::chrono::seconds expected[] = {0s, 0s, 0s, 0s, 0s, 1s, 4s, 9s, 16s};
    for (uint16_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(OpoznienieZlegoLogowania(n), expected[n]) << n;
}

TEST_F(LoginPotwierdzenieTest, BadPasswordsWaitOnTheClockUntilALoginOrANewStart)
{
    for (int i = 1; i <= 6; ++i) {
        const TWynikLogowania wynik = Zle();
        EXPECT_FALSE(wynik.Ok);
        EXPECT_EQ(wynik.Fokus, TPoleLogowania::Haslo);
    }
    // Six attempts give two waits, since the fifth attempt is already the first to wait.
    EXPECT_EQ(Czekania, (std::vector<std::chrono::seconds>{1s, 4s}));
    EXPECT_EQ(Komunikaty.Texts, QStringList(6, QStringLiteral("Niepoprawna nazwa użytkownika lub niepoprawne hasło.")));
    // Another account, or the same in other case, goes on counting.
    Czekania.clear();
    // Attempts seven and eight of the same count, hence 9 and 16 seconds.
    Potwierdzenie->Potwierdz(QStringLiteral("ANOWAK"), QStringLiteral("Zle"), std::nullopt);
    Potwierdzenie->Potwierdz(QStringLiteral("technik"), QStringLiteral("Zle"), std::nullopt);
    EXPECT_EQ(Czekania, (std::vector<std::chrono::seconds>{9s, 16s}));
    // Puts the count back to zero: four more attempts pass without a wait and the fifth waits one
    // second again.
    Potwierdzenie->NowyStart();
    Czekania.clear();
    for (int i = 1; i <= 4; ++i)
        Potwierdzenie->Potwierdz(QStringLiteral("technik"), QStringLiteral("Zle"), std::nullopt);
    EXPECT_TRUE(Czekania.empty());
    Zle();
    EXPECT_EQ(Czekania, std::vector<std::chrono::seconds>{1s});
    // A login starts the count anew.
    EXPECT_TRUE(Potwierdzenie->Potwierdz(QStringLiteral("anowak"), QStringLiteral("Tajne1"), std::nullopt).Ok);
    // The count stood at five before the good log-in. Had it not been reset, the next bad one
    // would be the sixth and wait 4 seconds.
    Czekania.clear();
    for (int i = 1; i <= 4; ++i)
        Zle();
    EXPECT_TRUE(Czekania.empty());
}

// Guessing one account's password with another name typed between the guesses is slowed down all the same.
TEST_F(LoginPotwierdzenieTest, ANameTypedBetweenGuessesDoesNotStartTheCountAnew)
{
    for (int i = 1; i <= 4; ++i) {
        Zle();
        Potwierdzenie->Potwierdz(QStringLiteral("x"), QStringLiteral("x"), std::nullopt);
    }
    // Both attempts of a round count, so the third round holds numbers 5 and 6 and the fourth 7
    // and 8.
    EXPECT_EQ(Czekania, (std::vector<std::chrono::seconds>{1s, 4s, 9s, 16s}));
    EXPECT_EQ(Potwierdzenie->CountBadLogin(), 8);
    EXPECT_EQ(GlobalIdUzytkownik, 0);
}

TEST_F(LoginPotwierdzenieTest, RefusalsNameTheProblemAndTheField)
{
    // The last three rows use accounts that may not log in at all: an inactive one sends the user
    // back to the name, a built-in one to the password.
    const struct {
        const char* login;
        const char* haslo;
        const char* message;
        TPoleLogowania fokus;
    } cases[] = {
        {"", "x", "Podaj identyfikator użytkownika.", TPoleLogowania::Uzytkownik},
        {"o'brien", "x", "Znak ' jest zastrzeżony. Nie może zostać użyty w nazwie użytkownika.", TPoleLogowania::Uzytkownik},
        {"nieaktywny", "Nieakt1", "Użytkownik nie jest aktywny. \r\rLogowanie nie jest możliwe.", TPoleLogowania::Uzytkownik},
        {"technik", "Serwis1", "Logowanie na wbudowane konta jest zabronione.", TPoleLogowania::Haslo},
        {"serwis", "serwis1", "Logowanie na wbudowane konta jest zabronione.", TPoleLogowania::Haslo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        // Cleared for each case, so the comparison below also proves that exactly one message was
        // given.
        Komunikaty.Texts.clear();
        const TWynikLogowania wynik =
            Potwierdzenie->Potwierdz(QString::fromUtf8(c.login), QString::fromUtf8(c.haslo), std::nullopt);
        EXPECT_FALSE(wynik.Ok);
        EXPECT_EQ(wynik.Fokus, c.fokus);
        EXPECT_EQ(Komunikaty.Texts, QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(LoginPotwierdzenieTest, ALoginMakesTheUserCurrentAndAsksForTheFirm)
{
    // The name is found regardless of case, though it is stored in small letters.
    const TWynikLogowania wynik = Potwierdzenie->Potwierdz(QStringLiteral("ANOWAK"), QStringLiteral("Tajne1"), std::nullopt);
    EXPECT_TRUE(wynik.Ok);
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    EXPECT_EQ(Konf->AktUser(), 5);
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    // The same correct name and password are no longer enough: with a firm required and none
    // given, the log-in is refused at the firm field.
    DM->NeedConectToFirma = true;
    const TWynikLogowania bezFirmy = Potwierdzenie->Potwierdz(QStringLiteral("anowak"), QStringLiteral("Tajne1"), std::nullopt);
    EXPECT_FALSE(bezFirmy.Ok);
    EXPECT_EQ(bezFirmy.Fokus, TPoleLogowania::Firma);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Wybierz firmę."});
    // A user the service login proved goes straight to the firm.
    Komunikaty.Texts.clear();
    // With this set, name and password are not examined; the empty name would otherwise bring the
    // request for a user identifier.
    Potwierdzenie->PasswdEntered = true;
    EXPECT_EQ(Potwierdzenie->Potwierdz(QString(), QString(), std::nullopt).Fokus, TPoleLogowania::Firma);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Wybierz firmę."});
}

TEST_F(LoginPotwierdzenieTest, IdentifyOnlyFindsTheUserWithoutMakingItCurrent)
{
    Potwierdzenie->TylkoUstal = true;
    // Finding the user does not ask for a firm, so the log-in below succeeds without one even
    // though it is required.
    DM->NeedConectToFirma = true;
    const TWynikLogowania wynik = Potwierdzenie->Potwierdz(QStringLiteral("anowak"), QStringLiteral("Tajne1"), std::nullopt);
    EXPECT_TRUE(wynik.Ok);
    EXPECT_EQ(wynik.IdUzytkownika, 5);
    // The user is handed back only in the result; the current user stays unset.
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    EXPECT_EQ(Potwierdzenie->Potwierdz(QStringLiteral("nieaktywny"), QStringLiteral("Nieakt1"), std::nullopt).Fokus,
              TPoleLogowania::Uzytkownik);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Użytkownik nie jest aktywny. \r\rLogowanie nie jest możliwe."});
    // The touch panel does not test the active flag.
    Potwierdzenie->SprawdzajAktywnoscPrzyUstalaniu = false;
    EXPECT_EQ(Potwierdzenie->Potwierdz(QStringLiteral("nieaktywny"), QStringLiteral("Nieakt1"), std::nullopt).IdUzytkownika, 8);
    // The active flag has no bearing on the password: a wrong one is refused under both settings.
    for (const bool aktywnosc : {true, false}) {
        Potwierdzenie->SprawdzajAktywnoscPrzyUstalaniu = aktywnosc;
        EXPECT_FALSE(Potwierdzenie->Potwierdz(QStringLiteral("anowak"), QStringLiteral("Zle"), std::nullopt).Ok);
    }
}
