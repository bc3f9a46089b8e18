/*
 * Runs the login windows as a user would, against an embedded system database with known accounts:
 * the ordinary login, the touch panel, the service login and the password change. A test builds a
 * window, registers a TPrzyOknie callback that plays the user while the window is shown, then
 * makes the blocking call that opens it and checks the result. The callback has to be registered
 * before that call, since the call does not return until the window is closed. Results are read
 * from shared state: GlobalIdUzytkownik, the texts gathered in Komunikaty and the answers left in
 * PresetAnswers. The fixture's destructor resets the globals, so a login in one test does not leak
 * into the next.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "foundation/mail/VersionInfo.h"
#include "database/vhDatabase.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/LoginParametry.h"
#include "system/session/LoginSerwis.h"
#include "system/session/ui/oLogin.h"
#include "system/session/ui/oLoginPanel.h"
#include "system/session/ui/oLoginPanelSprzedaz.h"
#include "system/session/ui/oLoginSerwis.h"
#include "system/session/ui/oUzytkownicyEd.h"
#include "system/session/vhUserPaswd.h"
#include "system/tests/KluczeSerwisoweTestSupport.h"
#include "system/ui/tests/OknaTestSupport.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"
#include "testing/WindowLayoutCheck.h"
#include "shell/touch/Klawiatura.h"
#include "windows/main/fRE_MNU.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::chrono_literals;
using oknatest::TPrzyOknie;

namespace {

using wintest::TGlowneOkno;


// Firms, service locks, the database dates of the service login.
const char* OknaDdl = R"(
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, IDENTYFIKATOR VARCHAR(20), OPIS VARCHAR(60),
  ODDZIAL INTEGER, JESTBAZADD SMALLINT, ZMIANA_UZYT SMALLINT);
CREATE TABLE BLOKADA (ID_BLOKADA INTEGER NOT NULL PRIMARY KEY, ID_UZYTKOWNIK INTEGER, ID_FIRMA INTEGER,
  ISLOCKED SMALLINT, ID_OBIEKTU INTEGER, DATACZAS TIMESTAMP);
CREATE TABLE HISTORIA (DATAGODZ TIMESTAMP);
CREATE TABLE WERSJA (NRWERSJI INTEGER, DATAOSTARCHIW TIMESTAMP);
INSERT INTO WERSJA VALUES (200, NULL);
SET TERM ^ ;
CREATE PROCEDURE LS_MARK_BLOKADA_ISLOCKED (ID_FIRMA INTEGER) AS
BEGIN
END^
SET TERM ; ^
GRANT ALL ON FIRMA TO PUBLIC;
GRANT ALL ON BLOKADA TO PUBLIC;
GRANT ALL ON HISTORIA TO PUBLIC;
GRANT ALL ON WERSJA TO PUBLIC;
GRANT EXECUTE ON PROCEDURE LS_MARK_BLOKADA_ISLOCKED TO PUBLIC;
)";

// Accounts: 5 "anowak" ("Tajne1"), 7 "admin" ("Admin1"), 8 inactive ("Nieakt1"), 11 the service account.
class OknaLogowaniaTest : public ::testing::Test {
protected:
    // Fills the database file first and connects DM to it afterwards, so the module finds the
    // tables and accounts in place. Tests that need firms or password rules add them on top of
    // this state.
    OknaLogowaniaTest()
    {
        Db.SystemFile.Execute(QString::fromUtf8(OknaDdl));
        // The four-argument form of arg replaces the markers in one pass, so a percent sign inside
        // a password hash is not taken for a marker. Account 8 differs from the others by AKTYWNY
        // = 0; its password is a proper one, so a refusal can be put down to that flag.
        Db.SystemFile.Execute(QStringLiteral(
            "UPDATE UZYTKOWNIK SET HASLO = '%1', AKTYWNY = 1, ID_REGULYHASEL = 1 WHERE ID_UZYTKOWNIK = 5;"
            "UPDATE UZYTKOWNIK SET HASLO = '%2', AKTYWNY = 1, ID_REGULYHASEL = 1 WHERE ID_UZYTKOWNIK = 7;"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, AKTYWNY, ID_REGULYHASEL) "
            "VALUES (8, 2, 'nieaktywny', '%3', 0, 1);"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, AKTYWNY, ID_REGULYHASEL) "
            "VALUES (11, 1, 'technik', '%4', 1, 1);")
                                  .arg(sessiontest::HasloTestowe(QStringLiteral("Tajne1")), sessiontest::HasloTestowe(QStringLiteral("Admin1")),
                                       sessiontest::HasloTestowe(QStringLiteral("Nieakt1")), sessiontest::HasloTestowe(QStringLiteral("Serwis1"))));
        // A password inherited from the environment of the test run would be taken by the login,
        // also in tests that expect an empty password field.
        qunsetenv(ZmiennaHaslaLogowania);
        DM = std::make_unique<TDMsystem>();
        // Lets a login succeed without opening a firm. Firmy() turns this on again for the tests
        // about the firm list.
        DM->NeedConectToFirma = false;
        vhdbtest::ConnectEmbedded(*DM->SystemDatabase(), Db.SystemFile);
        // Lower than the 200 which the test of the expired password sets. The table REGULYHASEL is
        // created in that test alone, so the others run at a version that does not ask for it.
        DM->SystemDatabase()->SetNrWersji(100);
        Konf = std::make_unique<TKonfig>();
        biblStr::GlobalSharedFolder = Shared.Path();
    }
    // Konf goes before DM, the reverse of their creation. The globals outlive the fixture object,
    // so they are cleared by hand; an answer left in PresetAnswers would otherwise be given to a
    // question of a later test.
    ~OknaLogowaniaTest() override
    {
        biblStr::GlobalSharedFolder.clear();
        Konf.reset();
        DM.reset();
        GlobalIdUzytkownik = 0;
        GlobalNrUzytkownika = 0;
        PresetAnswers.clear();
    }
    // Adds firms numbered from 1 and makes the login require one: Firmy(2) gives FIRMA01 and
    // FIRMA02. The numbers are primary keys, so a second call in one test needs the table emptied
    // first. The zero is fixed text, so names keep two digits up to 9 firms.
    void Firmy(int ile)
    {
        for (int i = 1; i <= ile; ++i)
            Db.SystemFile.Execute(QStringLiteral("INSERT INTO FIRMA VALUES (%1, 'FIRMA0%1', 'Firma %1', 0, 0, 0);").arg(i));
        DM->NeedConectToFirma = true;
    }
    // A service registration of the password, valid to the end of the month of the two-digit year.
    void Rejestracja(const char* haslo, int32_t rk, int32_t mc)
    {
        // A new key pair for the call: the private half signs the code, and the public half goes
        // to the file where the program looks for it. The two must come from the same pair for the
        // code to be accepted.
        const serwistest::TParaKluczy klucze;
        // Kept in a member, not in a local variable, because the code is checked long after this
        // method has returned and the variable must still be set then.
        Klucz = std::make_unique<vhtest::TEnvGuard>(
            "VH_SERVICE_KEY_FILE", Keys.Write(QStringLiteral("serwis.pub"), klucze.Publiczny).toUtf8());
        // The code carries the hash of the password, not the password itself. Year 99 with month
        // 12 gives rights up to the last day of December 2099. The two texts after the hash come
        // back joined by a dash in AktUserInicjalySerwis().
        KodRejestracji = KodSerwisowy::Wystaw({u'U', sessiontest::HasloTestowe(QString::fromUtf8(haslo)), QStringLiteral("VARN"),
                                               QStringLiteral("JK"), rk, mc},
                                              klucze.Prywatny);
    }
    // Replaces the content by key events, so the edit handles the text as typed by a user. An
    // empty text just clears the field. A disabled edit takes no keys; tests use setText() there.
    static void Wpisz(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Declared ahead of DM, so the database file outlives the connection to it.
    systest::TSystemAndCompany Db;
    // Gathers message texts in the order of showing. Tests compare the whole list, so an
    // unexpected extra message fails them too; they clear Texts before a part that is to be
    // checked separately.
    vhdbtest::TMessageCapture Komunikaty;
    // Not the main program, which keeps the system database disconnected between attempts.
    sessiontest::TProgramScope Program{-3};
    vhtest::TempDir Shared;
    vhtest::TempDir Keys;
    // Must stay below Keys, whose directory its initializer uses.
    vhtest::TEnvGuard SecretKey{"VH_CONFIG_KEY_FILE", Keys.File(QStringLiteral("konfig.key")).toUtf8()};
    // Empty until Rejestracja() is called.
    std::unique_ptr<vhtest::TEnvGuard> Klucz;
    QString KodRejestracji;
    std::unique_ptr<TDMsystem> DM;
    std::unique_ptr<TKonfig> Konf;
};

} // namespace

// The name comes after "/u", the password from the environment, and "/w" makes the window confirm
// itself. No callback is registered here: with a user action needed, Run() would have nobody to
// close the window.
TEST_F(OknaLogowaniaTest, TheCommandLineLogsInWithoutUserAction)
{
    const vhtest::TEnvGuard haslo(ZmiennaHaslaLogowania, "Tajne1");
    TfLogin okno(*DM);
    okno.SetArgumenty({QStringLiteral("/u"), QStringLiteral("anowak"), QStringLiteral("/w")});
    EXPECT_TRUE(okno.Run(false));
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

// Takes the switches in capitals and the firm in small letters, with the password read from a
// descriptor whose number follows "/h". A pipe stands for the parent program that would pass it.
TEST_F(OknaLogowaniaTest, TheCommandLineSelectsTheFirmInAnyCase)
{
    Firmy(2);
    int fd[2];
    ASSERT_EQ(::pipe(fd), 0);
    // Six characters and the line end make 7 bytes, which fit in the pipe's buffer, so the write
    // does not block although nobody reads yet. The write end is closed next, so the reader meets
    // the end of data instead of waiting for more.
    ASSERT_EQ(::write(fd[1], "Tajne1\n", 7), 7);
    ::close(fd[1]);
    TfLogin okno(*DM);
    okno.SetArgumenty({QStringLiteral("/U"), QStringLiteral("anowak"), QStringLiteral("/h"), QString::number(fd[0]),
                       QStringLiteral("/f"), QStringLiteral("firma02"), QStringLiteral("/w")});
    // The self-confirmation needs the event loop to run, hence the wait inside the callback. The
    // fields are checked after it, when the command line has surely been applied.
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        // Confirmed by itself: the user is in, the firm has no database here, so the list has the focus.
        EXPECT_TRUE(QTest::qWaitFor([] { return GlobalIdUzytkownik == 5; }, vhtest::EventWaitMs));
        EXPECT_EQ(o.E_uzyt->text(), QStringLiteral("anowak"));
        EXPECT_EQ(o.E_haslo->text(), QStringLiteral("Tajne1"));
        // "firma02" from the command line has found the entry written in capitals.
        EXPECT_EQ(o.CB_Firma->currentText(), QStringLiteral("FIRMA02"));
        EXPECT_TRUE(o.CB_Firma->isEnabled());
        o.reject();
    });
    // False although GlobalIdUzytkownik is already 5: the account was accepted, but no firm was
    // opened and the window was rejected.
    EXPECT_FALSE(okno.Run(false));
    ::close(fd[0]);
    EXPECT_EQ(przy.Pokazane, 1);
}

TEST_F(OknaLogowaniaTest, ALockedFirmChoiceWithAMissingFirmOpensNoWindow)
{
    Firmy(2);
    TfLogin okno(*DM);
    okno.SetArgumenty({QStringLiteral("/f"), QStringLiteral("brak"), QStringLiteral("/b"), QStringLiteral("/w")});
    // Expected not to run in the first part. Were the window to open after all, the callback would
    // close it and the count of showings would fail, instead of the test hanging.
    TPrzyOknie<TfLogin> przy([](TfLogin& o) { o.reject(); });
    EXPECT_FALSE(okno.Run(false));
    EXPECT_EQ(przy.Pokazane, 0);
    // The message gives the identifier in capitals: "brak" becomes BRAK.
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Brak firmy BRAK w spisie dostępnych firm."});
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    // Without "/b" the window shows, the list locked no more.
    Komunikaty.Texts.clear();
    // The same window object is used again, so this also checks that the new arguments replace the
    // lock set by the earlier "/b".
    okno.SetArgumenty({QStringLiteral("/f"), QStringLiteral("brak")});
    EXPECT_FALSE(okno.Run(false));
    EXPECT_EQ(przy.Pokazane, 1);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Brak firmy BRAK w spisie dostępnych firm."});
}

// Checks the layout for one firm and for two, then the abort for none. The hidden list still has
// its first entry selected, so a single firm needs no choice by the user.
TEST_F(OknaLogowaniaTest, TheFirmControlsShowForTwoFirmsOnly)
{
    for (const int ile : {1, 2}) {
        // Names the number of firms in a failure message, as the same checks run in both passes.
        SCOPED_TRACE(ile);
        if (ile == 2)
            Db.SystemFile.Execute(QStringLiteral("DELETE FROM FIRMA;"));
        // The firms of the first pass had to be deleted before this, since the second starts from
        // key 1 again.
        Firmy(ile);
        TfLogin okno(*DM);
        okno.SetArgumenty({});
        TPrzyOknie<TfLogin> przy([ile](TfLogin& o) {
            EXPECT_EQ(o.CB_Firma->isVisible(), ile == 2);
            // With the firm panel shown, the user panel stands 5 pixels below it; with the firm
            // panel hidden it moves up to 12, leaving no gap.
            EXPECT_EQ(o.P_uzyt->y(), ile == 2 ? o.P_I_firma->height() + 5 : 12);
            EXPECT_EQ(o.CB_Firma->currentIndex(), 0);
            // Without "/u" the name is filled in beforehand, which is why the focus goes straight
            // to the password.
            EXPECT_EQ(o.E_uzyt->text(), QStringLiteral("Admin"));
            EXPECT_EQ(QApplication::focusWidget(), o.E_haslo);
            EXPECT_EQ(o.windowTitle(), QStringLiteral("Logowanie"));
            // Asks the style through the edit itself, so a style set on that one widget counts.
            // The echo mode alone would not tell which character is drawn.
            EXPECT_EQ(o.E_haslo->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, o.E_haslo), u'*');
            o.reject();
        });
        EXPECT_FALSE(okno.Run(false));
        EXPECT_EQ(przy.Pokazane, 1);
    }
    Db.SystemFile.Execute(QStringLiteral("DELETE FROM FIRMA;"));
    TfLogin okno(*DM);
    // A firm is still required here, as Firmy() left NeedConectToFirma on. Run() is left by an
    // abort, not by a false result, so a caller gets no value to go on with.
    EXPECT_TRUE(sessiontest::Aborts([&] { okno.Run(false); }));
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Nie założono firmy. Uruchom program \"Kalverno\""});
}

// The first four bad logins cost no wait; from the fifth on, the n-th waits (n - 4) squared
// seconds. The count belongs to one showing of the window: it survives a change of the name and a
// new activation, but not a new Run().
TEST_F(OknaLogowaniaTest, BadLoginsWaitOnTheClockAndBuiltInAccountsAreRefused)
{
    std::vector<std::chrono::seconds> czekania;
    int pokazan = 0;
    TfLogin okno(*DM);
    okno.SetArgumenty({});
    // Records the waits in place of waiting. Done for real, the seven waits of this test would
    // take 1 + 4 + 9 + 16 + 25 + 36 + 49 = 140 seconds.
    okno.SetCzekanie([&czekania](std::chrono::seconds s) { czekania.push_back(s); });
    // Runs for both calls of Run() below; pokazan tells them apart.
    TPrzyOknie<TfLogin> przy([&](TfLogin& o) {
        // The window is activated again as each of its own messages closes: the count goes on.
        const auto zle = [&o](const QString& konto) {
            Wpisz(o.E_uzyt, konto);
            Wpisz(o.E_haslo, QStringLiteral("zle"));
            QTest::mouseClick(o.BitBtn1, Qt::LeftButton);
            QEvent aktywacja(QEvent::WindowActivate);
            QApplication::sendEvent(&o, &aktywacja);
        };
        // A new start of the window counts anew.
        if (++pokazan == 2) {
            // Four guesses stay below the limit. Had the count of the first showing, at least 11,
            // been kept, the first guess here would already wait 64 seconds or more.
            czekania.clear();
            for (int i = 0; i < 4; ++i)
                zle(QStringLiteral("anowak"));
            EXPECT_TRUE(czekania.empty());
            o.reject();
            return;
        }
        for (int i = 0; i < 6; ++i)
            zle(QStringLiteral("anowak"));
        // Guesses 5 and 6: (5 - 4) squared is 1, (6 - 4) squared is 4.
        EXPECT_EQ(czekania, (std::vector<std::chrono::seconds>{1s, 4s}));
        EXPECT_EQ(QApplication::focusWidget(), o.E_haslo);
        // Another name typed between the guesses goes on counting.
        czekania.clear();
        for (int i = 0; i < 5; ++i)
            zle(QStringLiteral("admin"));
        // Guesses 7 to 11, from 3 squared to 7 squared. A count kept separately for each name
        // would give a single wait of 1 second here.
        EXPECT_EQ(czekania, (std::vector<std::chrono::seconds>{9s, 16s, 25s, 36s, 49s}));
        Komunikaty.Texts.clear();
        Wpisz(o.E_uzyt, QStringLiteral("technik"));
        // The right password of the service account, so the refusal comes from the kind of the
        // account and not from a mismatch.
        Wpisz(o.E_haslo, QStringLiteral("Serwis1"));
        QTest::mouseClick(o.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(Komunikaty.Texts, QStringList{"Logowanie na wbudowane konta jest zabronione."});
        EXPECT_TRUE(o.isVisible());
        o.reject();
    });
    EXPECT_FALSE(okno.Run(false));
    EXPECT_EQ(przy.Pokazane, 1);
    // The list was cleared after the bad guesses, so the one text left is the refusal of the
    // built-in account.
    EXPECT_EQ(Komunikaty.Texts.size(), 1);
    EXPECT_FALSE(okno.Run(false));
    EXPECT_EQ(przy.Pokazane, 2);
}

// RunTlkoUstal() gives back the number of the account and leaves the global user at 0. The name
// starts empty here, unlike in Run(), which proposes one. An inactive user is refused even with
// the right password, while the panel accepts him in its own identification.
TEST_F(OknaLogowaniaTest, IdentifyOnlyReturnsTheUserWithoutLoggingIn)
{
    TfLogin okno(*DM);
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        EXPECT_TRUE(o.E_uzyt->text().isEmpty());
        EXPECT_FALSE(o.CB_Firma->isVisible());
        Wpisz(o.E_uzyt, QStringLiteral("nieaktywny"));
        Wpisz(o.E_haslo, QStringLiteral("Nieakt1"));
        // Return in the password field acts as the OK button. The refusal leaves the window open,
        // so the second attempt is made in the same showing.
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
        EXPECT_TRUE(o.isVisible());
        Wpisz(o.E_uzyt, QStringLiteral("anowak"));
        Wpisz(o.E_haslo, QStringLiteral("Tajne1"));
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
    });
    EXPECT_EQ(okno.RunTlkoUstal(false, false, false), 5);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Użytkownik nie jest aktywny. \r\rLogowanie nie jest możliwe."});
    EXPECT_EQ(GlobalIdUzytkownik, 0);
}

// A correct name and password are not enough here: account 5 is refused for its group, and account
// 7 is taken in the same window.
TEST_F(OknaLogowaniaTest, AnAdministratorsOnlyIdentificationTakesAdministratorsAlone)
{
    TfLogin okno(*DM);
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Logowanie administratora"));
        EXPECT_FALSE(o.E_uzyt->isEnabled());
        EXPECT_FALSE(o.BB_Inne->isVisible());
        Wpisz(o.E_haslo, QStringLiteral("Tajne1"));
        // The field is disabled, so it cannot be typed into. Setting it from code checks that the
        // group is verified at confirmation and does not rest on the locked field.
        o.E_uzyt->setText(QStringLiteral("anowak"));
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
        EXPECT_TRUE(o.isVisible());
        o.E_uzyt->setText(QStringLiteral("admin"));
        Wpisz(o.E_haslo, QStringLiteral("Admin1"));
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
    });
    EXPECT_EQ(okno.RunTlkoUstal(true, false, true), 7);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Wymagane jest podanie nazwy konta i hasła użytkownika należącego do grupy "
                                            "\"Administratorzy\"."});
}

// Both ways out, the cancel button and Escape, lead to the same question. "Nie" keeps the login
// window open, "Tak" lets it close with a false result.
TEST_F(OknaLogowaniaTest, CancellingTheStartUpLoginAsksTheMainWindow)
{
    TGlowneOkno main;
    TfLogin okno(*DM);
    okno.SetArgumenty({});
    okno.SetThisIsProgramStart(true);
    okno.SetTrueMainForm(&main);
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        // Set right before the click, as the question is asked and answered inside it. The click
        // returns with the answer already used.
        PresetAnswers = {TKomButtonType::kNie};
        QTest::mouseClick(o.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(o.isVisible());
        PresetAnswers = {TKomButtonType::kTak};
        QTest::keyClick(o.E_haslo, Qt::Key_Escape);
    });
    EXPECT_FALSE(okno.Run(false));
    // An empty list proves that both questions were asked; an answer to a question that did not
    // appear would still be here.
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_FALSE(main.DisplayCloseQuery);
    EXPECT_FALSE(main.isVisible());
}

// "Tak" to the close question asked by a cancelled login grants the copy of the databases at closing, as the
// same answer does when the main window closes: the login at a user change and the panel; the login at the
// program's start, before any company was opened, leaves nothing to copy.
TEST_F(OknaLogowaniaTest, LeavingFromALoginWindowKeepsTheCopyItsAnswerGrants)
{
    // The same answer is given in both passes; just the start flag differs, so the different
    // FCopyEnabled can come from nothing else. The main window is built anew in each pass and
    // starts with no grant left from the previous one.
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start);
        TGlowneOkno main;
        TfLogin okno(*DM);
        okno.SetArgumenty({});
        okno.SetThisIsProgramStart(start);
        okno.SetTrueMainForm(&main);
        TPrzyOknie<TfLogin> przy([](TfLogin& o) {
            PresetAnswers = {TKomButtonType::kTak};
            QTest::mouseClick(o.BitBtn2, Qt::LeftButton);
        });
        EXPECT_FALSE(okno.Run(false));
        EXPECT_TRUE(PresetAnswers.isEmpty());
        // At the start no company has been opened: nothing of the run to copy.
        EXPECT_EQ(main.FCopyEnabled, start ? 0 : 1);
    }
    // The main windows of the loop are gone by now. The panel is not handed this one through
    // SetTrueMainForm(), yet the granted copy has to reach it.
    TGlowneOkno main;
    TfLoginPanel panel(*DM);
    panel.SetArgumenty({});
    TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
        PresetAnswers = {TKomButtonType::kTak};
        QTest::mouseClick(p.SB_Left, Qt::LeftButton);
    });
    EXPECT_FALSE(panel.Run());
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_EQ(main.FCopyEnabled, 1);
}

// Goes through the whole service path with one window inside another: the login window opens the
// service window, where the technician first registers a code and then logs in. Success in the
// inner window also ends the outer one with a true result.
TEST_F(OknaLogowaniaTest, TheServiceLoginLogsTheTechnicianIn)
{
    Rejestracja("Serwis1", 99, 12);
    TfLogin okno(*DM);
    okno.SetArgumenty({});
    // Registered before the login window's callback but run inside it, when the shortcut opens the
    // service window.
    TPrzyOknie<TfLoginSerwis> serwis([this](TfLoginSerwis& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Logowanie serwisowe"));
        EXPECT_EQ(s.size(), QSize(395, 132));
        EXPECT_EQ(s.BBzapisz->text(), QStringLiteral("&OK"));
        EXPECT_EQ(s.CB_Rodzaj->currentText(), QStringLiteral("Logowanie"));
        EXPECT_EQ(s.E_haslo->maxLength(), 12);
        EXPECT_EQ(s.E_haslo->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(s.E_haslo->hasFocus());
        EXPECT_FALSE(s.E_Kod->isVisible());
        // The password is checked first, the code after it, so the two messages come one at a
        // time.
        QTest::mouseClick(s.BBzapisz, Qt::LeftButton);
        EXPECT_EQ(Komunikaty.Texts, QStringList{"Podaj hasło."});
        // Entry 1 is the registration, entry 0 the login. The code field and the file button
        // belong to the registration.
        s.CB_Rodzaj->setCurrentIndex(1);
        EXPECT_TRUE(s.E_Kod->isVisible() && s.B_Dyskietka->isVisible());
        // Typed in small letters, while the registration was made with a capital: the difference
        // does not stop the service password here or at the login below.
        Wpisz(s.E_haslo, QStringLiteral("serwis1"));
        QTest::mouseClick(s.BBzapisz, Qt::LeftButton);
        // value() returns an empty text for a missing message, so the comparison fails instead of
        // reading past the list.
        EXPECT_EQ(Komunikaty.Texts.value(1), QStringLiteral("Podaj kod."));
        s.E_Kod->setText(KodRejestracji);
        QTest::mouseClick(s.BBzapisz, Qt::LeftButton);
        EXPECT_EQ(Komunikaty.Texts.value(2), QStringLiteral("Operacja wykonana poprawnie. Uprawnienia serwisowe do: 2099-12-31"));
        // A registration that succeeds turns the window back to the login. The password is still
        // in its field, so Return alone completes the login.
        EXPECT_EQ(s.CB_Rodzaj->currentIndex(), 0);
        QTest::keyClick(s.E_haslo, Qt::Key_Return);
    });
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        QTest::mouseClick(o.BB_Inne, Qt::LeftButton);
        // The button uncovers the further part of the window. The height is checked before the
        // shortcut, because the next line does not return until the service window has closed.
        EXPECT_EQ(o.height(), 194);
        QTest::keyClick(o.E_haslo, Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_TRUE(okno.Run(false));
    EXPECT_EQ(serwis.Pokazane, 1);
    EXPECT_EQ(GlobalIdUzytkownik, 11);
    EXPECT_EQ(Konf->AktUserType(), utSerwis);
    EXPECT_EQ(Konf->AktUserInicjalySerwis(), QStringLiteral("VARN - JK"));
}

// The password is right and the code was accepted, yet its term is over by the time recorded in
// the database. The window then switches to the registration instead of identifying the
// technician.
TEST_F(OknaLogowaniaTest, AnExpiredRegistrationTurnsTheServiceWindowToRegistration)
{
    Rejestracja("Serwis1", 99, 1);
    TLoginSerwis rejestr;
    // Registers without a window. Asserted, because with no registration in place the later
    // refusal would have another cause.
    ASSERT_TRUE(rejestr.OperacjaZKodu(KodRejestracji, QStringLiteral("Serwis1")));
    // A lock stamped after the expiry: the machine's clock was set back.
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO BLOKADA VALUES (1, 5, 1, 0, -2, '2099-02-01 08:00:00');"));
    // Drops what the registration itself reported, so the list below holds just the message about
    // the term.
    Komunikaty.Texts.clear();
    TfLoginSerwis okno(*DM);
    TPrzyOknie<TfLoginSerwis> przy([](TfLoginSerwis& s) {
        Wpisz(s.E_haslo, QStringLiteral("Serwis1"));
        QTest::keyClick(s.E_haslo, Qt::Key_Return);
        // Code for month 1 ends with January, and the newest lock is from the first day of
        // February: one day too late.
        EXPECT_EQ(s.CB_Rodzaj->currentIndex(), 1);
        s.reject();
    });
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32_t id = -1;
    EXPECT_FALSE(okno.RunTylkoUstal(id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Przekroczono termin ważności hasła serwisowego. Należy uaktualnić hasło "
                                            "serwisowe."});
    EXPECT_EQ(GlobalIdUzytkownik, 0);
}

TEST_F(OknaLogowaniaTest, TheServiceWindowRegistersFromAFileAndIdentifies)
{
    Rejestracja("Serwis1", 99, 12);
    // The line end after the code has to be tolerated when the file is read, as text files usually
    // carry one.
    const QString plik = Keys.Write(QStringLiteral("JK.RSE"), KodRejestracji.toUtf8() + "\r\n");
    TfLoginSerwis okno(*DM);
    // Takes the place of the file dialog, which would block the test. Set before the window runs,
    // since the button calls it.
    okno.WybierzPlik = [plik](QWidget*) { return plik; };
    TPrzyOknie<TfLoginSerwis> przy([](TfLoginSerwis& s) {
        s.CB_Rodzaj->setCurrentIndex(1);
        Wpisz(s.E_haslo, QStringLiteral("Serwis1"));
        // Choosing the file is enough: the code is registered at once, without the OK button, and
        // the window returns to the login. The password had to be typed before, as the code is
        // checked against it.
        QTest::mouseClick(s.B_Dyskietka, Qt::LeftButton);
        EXPECT_EQ(s.CB_Rodzaj->currentIndex(), 0);
        QTest::mouseClick(s.BBzapisz, Qt::LeftButton);
    });
    int32_t id = 0;
    EXPECT_TRUE(okno.RunTylkoUstal(id));
    EXPECT_EQ(id, 11);
    // Identification gives the number through the parameter and leaves the global user alone.
    EXPECT_EQ(GlobalIdUzytkownik, 0);
}

// The touch panels show their messages large.
QString Duzy(const char* AText) { return QStringLiteral("<FONT:MS Sans Serif><SIZE:24>") + QString::fromUtf8(AText); }

TEST_F(OknaLogowaniaTest, ThePanelLogsInFromTheCommandLine)
{
    const vhtest::TEnvGuard haslo(ZmiennaHaslaLogowania, "Tajne1");
    TfLoginPanel panel(*DM);
    panel.SetArgumenty({QStringLiteral("/U"), QStringLiteral("anowak"), QStringLiteral("/W")});
    // Just looks at the panel and does not close it: with "/W" given, the panel confirms itself
    // afterwards. The switches are in capitals here, which has to make no difference.
    TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
        EXPECT_TRUE(p.windowState().testFlag(Qt::WindowFullScreen));
        EXPECT_EQ(p.font().pixelSize(), 32);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Logowanie"));
        EXPECT_EQ(p.L_Tytul->text(), Global::GetFileVersionInfoParam(QStringLiteral("ProductName")));
        const QString wersja = Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"));
        // Guards the next check: with an empty version the label could match while showing nothing
        // of use.
        EXPECT_FALSE(wersja.isEmpty());
        EXPECT_EQ(p.L_Wersja->text(), QStringLiteral("wersja ") + wersja);
        EXPECT_FALSE(p.CB_Firma->isVisible());
        EXPECT_EQ(p.E_haslo->echoMode(), QLineEdit::Password);
        EXPECT_EQ(p.E_haslo->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, p.E_haslo), u'*');
    });
    EXPECT_TRUE(panel.Run());
    EXPECT_EQ(panel.ReturnActionPanel(), rapOk);
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    EXPECT_EQ(biblStr::IdentyfikatorProgramu, -12);
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    // The login removes the password from the environment once used, so processes started later do
    // not inherit it.
    EXPECT_FALSE(qEnvironmentVariableIsSet(ZmiennaHaslaLogowania));
}

TEST_F(OknaLogowaniaTest, ThePanelWithALockedMissingFirmOpensNothing)
{
    Firmy(2);
    TfLoginPanel panel(*DM);
    {
        // The block ends this callback before another one for the same class is registered below.
        TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
            // A missing firm without "/b": the panel shows, but does not confirm by itself.
            EXPECT_FALSE(p.TM_AutoLoad->isActive());
            EXPECT_TRUE(p.CB_Firma->isVisible() && p.L_Firma->isVisible() && p.CB_Firma->isEnabled());
            QTest::mouseClick(p.SB_Left, Qt::LeftButton);
        });
        panel.SetArgumenty({QStringLiteral("/f"), QStringLiteral("brak"), QStringLiteral("/b"), QStringLiteral("/w")});
        EXPECT_FALSE(panel.Run());
        EXPECT_EQ(przy.Pokazane, 0);
        // Showing the panel directly after the refused Run() does not get round the lock: it
        // returns 2 without a showing and without repeating the message. The total of one showing
        // further down confirms it.
        EXPECT_EQ(panel.ShowModal(), 2);
        EXPECT_EQ(Komunikaty.Texts, QStringList{Duzy("Brak firmy BRAK w spisie dostępnych firm.")});
        panel.SetArgumenty({QStringLiteral("/f"), QStringLiteral("brak"), QStringLiteral("/w")});
        EXPECT_FALSE(panel.Run());
        EXPECT_EQ(przy.Pokazane, 1);
        // The left button records its own action, so the caller can tell leaving the panel from a
        // failed login.
        EXPECT_EQ(panel.ReturnActionPanel(), rapLeft);
    }
    // The trade module's identification chooses no firm here.
    panel.SetUstalanieZGM(true);
    panel.SetArgumenty({});
    TPrzyOknie<TfLoginPanel> zgm([](TfLoginPanel& p) {
        EXPECT_FALSE(p.CB_Firma->isVisible() || p.L_Firma->isVisible());
        p.reject();
    });
    EXPECT_FALSE(panel.Run());
}

// The waits follow the same rule as in the login window, here with a message after each of the six
// guesses. The test then goes on in the same showing to the touch keyboard and a good login, so
// earlier failures must not block it.
TEST_F(OknaLogowaniaTest, ThePanelWaitsOnTheClockAndShowsItsOwnMessages)
{
    std::vector<std::chrono::seconds> czekania;
    TfLoginPanel panel(*DM);
    panel.SetArgumenty({});
    panel.SetCzekanie([&czekania](std::chrono::seconds s) { czekania.push_back(s); });
    TPrzyOknie<TfLoginPanel> przy([&](TfLoginPanel& p) {
        EXPECT_EQ(QApplication::focusWidget(), p.E_haslo);
        Wpisz(p.E_uzyt, QStringLiteral("anowak"));
        for (int i = 0; i < 6; ++i) {
            Wpisz(p.E_haslo, QStringLiteral("zle"));
            QTest::mouseClick(p.SB_Right, Qt::LeftButton);
        }
        // Six guesses give two waits, for the fifth and the sixth.
        EXPECT_EQ(czekania, (std::vector<std::chrono::seconds>{1s, 4s}));
        EXPECT_EQ(Komunikaty.Texts.size(), 6);
        EXPECT_EQ(Komunikaty.Texts.value(0), Duzy("Niepoprawna nazwa użytkownika lub niepoprawne hasło."));
        // The panel is activated again as its message closes: the count goes on.
        QEvent aktywacja(QEvent::WindowActivate);
        QApplication::sendEvent(&p, &aktywacja);
        EXPECT_EQ(p.CountBadLogin(), 6);
        Komunikaty.Texts.clear();
        Wpisz(p.E_uzyt, QStringLiteral("technik"));
        Wpisz(p.E_haslo, QStringLiteral("Serwis1"));
        QTest::keyClick(p.E_haslo, Qt::Key_Return);
        EXPECT_EQ(Komunikaty.Texts, QStringList{Duzy("Logowanie na wbudowane konta jest zabronione.")});
        EXPECT_EQ(QApplication::focusWidget(), p.E_haslo);
        // The keyboard types into the field that had the focus.
        QTest::mouseClick(p.SB_Cent, Qt::LeftButton);
        // Asserted, because the keys are reached through this pointer below.
        ASSERT_NE(p.Klawiatura(), nullptr);
        Wpisz(p.E_uzyt, QString());
        // The keyboard came up while the password had the focus; its keys must follow the focus to
        // the name.
        p.E_uzyt->setFocus();
        for (const char* klawisz : {"A", "N", "O", "W", "A", "K"})
            QTest::mouseClick(p.Klawiatura()->Klawisz(uint16_t(klawisz[0])), Qt::LeftButton);
        // The keys are addressed by the codes of capital letters but type small ones, as no shift
        // is pressed.
        EXPECT_EQ(p.E_uzyt->text(), QStringLiteral("anowak"));
        QTest::mouseClick(p.SB_Cent, Qt::LeftButton);
        // The centre button is a switch: its second click takes the keyboard away and the pointer
        // is null again.
        EXPECT_EQ(p.Klawiatura(), nullptr);
        Wpisz(p.E_haslo, QStringLiteral("Tajne1"));
        QTest::mouseClick(p.SB_Right, Qt::LeftButton);
    });
    EXPECT_TRUE(panel.Run());
    // The centre button came first, the login still makes the result.
    EXPECT_EQ(panel.ReturnActionPanel(), rapOk);
    EXPECT_EQ(GlobalIdUzytkownik, 5);
}

// Unlike the login window, the panel gives the number of an inactive account when the password
// fits. A wrong password is still refused, so the missing AKTYWNY check does not mean a missing
// password check.
TEST_F(OknaLogowaniaTest, ThePanelIdentifiesInactiveUsersToo)
{
    TfLoginPanel panel(*DM);
    {
        TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
            EXPECT_TRUE(p.E_uzyt->text().isEmpty());
            EXPECT_TRUE(p.E_uzyt->isEnabled());
            Wpisz(p.E_uzyt, QStringLiteral("nieaktywny"));
            Wpisz(p.E_haslo, QStringLiteral("zle"));
            QTest::keyClick(p.E_haslo, Qt::Key_Return);
            EXPECT_TRUE(p.isVisible());
            Wpisz(p.E_haslo, QStringLiteral("Nieakt1"));
            QTest::keyClick(p.E_haslo, Qt::Key_Return);
        });
        // Number 8 belongs to the inactive account.
        EXPECT_EQ(panel.RunTlkoUstal(false, false), 8);
    }
    EXPECT_EQ(Komunikaty.Texts, QStringList{Duzy("Niepoprawna nazwa użytkownika lub niepoprawne hasło.")});
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    TPrzyOknie<TfLoginPanel> wyjscie([](TfLoginPanel& p) {
        EXPECT_FALSE(p.E_uzyt->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), p.E_haslo);
        QTest::mouseClick(p.SB_Left, Qt::LeftButton);
    });
    // Leaving the panel without identification gives 0, which is not the number of an account
    // here.
    EXPECT_EQ(panel.RunTlkoUstal(true, false), 0);
}

// The panel asks through the main window found at the time of the click, so main has to exist
// before the panel runs.
TEST_F(OknaLogowaniaTest, LeavingThePanelAsksTheMainWindow)
{
    TGlowneOkno main;
    TfLoginPanel panel(*DM);
    panel.SetArgumenty({});
    panel.SetThisIsProgramStart(true);
    TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
        PresetAnswers = {TKomButtonType::kNie};
        QTest::mouseClick(p.SB_Left, Qt::LeftButton);
        EXPECT_TRUE(p.isVisible());
        // A refused leave must not be recorded, or the caller would read rapLeft while the panel
        // is still open.
        EXPECT_EQ(p.ReturnActionPanel(), rapNone);
        PresetAnswers = {TKomButtonType::kTak};
        QTest::mouseClick(p.SB_Left, Qt::LeftButton);
    });
    EXPECT_FALSE(panel.Run());
    EXPECT_EQ(panel.ReturnActionPanel(), rapLeft);
    // Neither of the standard dialog results, 0 and 1, so an accepted leave can be told from a
    // plain rejection.
    EXPECT_EQ(panel.result(), 3);
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_FALSE(main.DisplayCloseQuery);
}

// Uses one panel twice. Run() takes the name from the command line; User() on the same object must
// forget it and lock the firm, because the change concerns the user and not the firm.
TEST_F(OknaLogowaniaTest, AUserChangeOnThePanelStartsEmptyWithTheFirmLocked)
{
    Firmy(2);
    // Firmy() has just turned this on. It goes off again so that the firms fill the list but the
    // login at the end needs no firm database.
    DM->NeedConectToFirma = false;
    TfLoginPanel panel(*DM);
    panel.SetForceCursorEnabled(true);
    // A hidden pointer as a touch program would have it. Run() has to remove this override, or the
    // arrow set on the panel would stay invisible.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    panel.SetArgumenty({QStringLiteral("/u"), QStringLiteral("anowak")});
    {
        TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
            EXPECT_EQ(p.E_uzyt->text(), QStringLiteral("anowak"));
            EXPECT_TRUE(p.CB_Firma->isEnabled());
            p.reject();
        });
        EXPECT_FALSE(panel.Run());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(panel.cursor().shape(), Qt::ArrowCursor);
    TPrzyOknie<TfLoginPanel> zmiana([](TfLoginPanel& p) {
        EXPECT_TRUE(p.E_uzyt->text().isEmpty());
        EXPECT_TRUE(p.E_haslo->text().isEmpty());
        EXPECT_FALSE(p.CB_Firma->isEnabled());
        Wpisz(p.E_uzyt, QStringLiteral("anowak"));
        Wpisz(p.E_haslo, QStringLiteral("Tajne1"));
        QTest::keyClick(p.E_haslo, Qt::Key_Return);
    });
    EXPECT_TRUE(panel.User());
    EXPECT_EQ(GlobalIdUzytkownik, 5);
}

TEST_F(OknaLogowaniaTest, TheSystemDataModuleLogsInThroughTheLoginWindow)
{
    // The hooks are global, so a copy is taken before installing and put back at the end, also
    // when an assertion leaves the test early.
    const TFinally przywroc([haki = HakiSesji] { HakiSesji = haki; });
    ZainstalujOknaLogowania();
    TPrzyOknie<TfLogin> przy([](TfLogin& o) {
        Wpisz(o.E_uzyt, QStringLiteral("anowak"));
        Wpisz(o.E_haslo, QStringLiteral("Tajne1"));
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
    });
    // The same window serves both calls: the first just identifies and leaves the global user at
    // 0, the second logs in. Each shows it once, which gives the 2 checked at the end.
    EXPECT_EQ(DM->UstalUzytkownika(false, false, false), 5);
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    EXPECT_TRUE(DM->Logowanie(false, false));
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    EXPECT_EQ(przy.Pokazane, 2);
}

TEST_F(OknaLogowaniaTest, TheMainWindowInPanelModeLogsInThroughThePanel)
{
    // Declared first, so it runs last, after the main window is gone, but still before the fixture
    // destroys the DM that the global pointer refers to.
    const TFinally przywroc([haki = HakiSesji, dm = DMsystem, katalog = zg_UstawieniaKatalog] {
        HakiSesji = haki;
        MainHooks = TMainHooks();
        DMsystem = dm;
        zg_UstawieniaKatalog = katalog;
    });
    ZainstalujOknaLogowania();
    // A borrowed pointer: the fixture keeps the ownership.
    DMsystem = DM.get();
    zg_UstawieniaKatalog = Shared.Path();
    // The sales panel logs in through its own window, with the pointer forced on.
    TGlowneOkno main;
    main.FOpcjaPanelowa = true;
    main.FRodzajPanelu = rpPanelSprzedazy;
    TPrzyOknie<TfLoginPanel> przy([](TfLoginPanel& p) {
        // The callback is registered for the base class and also receives derived windows; the
        // cast tells which one was really opened.
        EXPECT_NE(qobject_cast<TfLoginPanelSprzedaz*>(&p), nullptr);
        EXPECT_TRUE(p.ForceCursorEnabled());
        EXPECT_TRUE(p.ThisIsProgramStart());
        Wpisz(p.E_uzyt, QStringLiteral("anowak"));
        Wpisz(p.E_haslo, QStringLiteral("Tajne1"));
        QTest::keyClick(p.E_haslo, Qt::Key_Return);
    });
    main.Zaloguj();
    EXPECT_EQ(przy.Pokazane, 1);
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    main.DisplayCloseQuery = false;
}

// Follows a login with an expired password through a refused and then a successful change, and on
// to a second login. The change happens inside the first login, which goes on by itself
// afterwards.
TEST_F(OknaLogowaniaTest, AnExpiredPasswordIsChangedAtLoginInTheWindowThatStaysOpenOnARefusal)
{
    // The change date lies years back against a period of 30, so the password has run out. The
    // remaining rule columns are zero, which leaves the period as the one thing tested.
    Db.SystemFile.Execute(QStringLiteral(
        "CREATE TABLE REGULYHASEL (ID_REGULYHASEL INTEGER NOT NULL PRIMARY KEY, OKRES_WAZN INTEGER, "
        "MIN_DL_HASLA INTEGER, ROZNEHASLO SMALLINT, UWZG_WIEL_LIT SMALLINT);"
        "INSERT INTO REGULYHASEL VALUES (2, 30, 0, 0, 0);"
        "GRANT ALL ON REGULYHASEL TO PUBLIC;"
        "UPDATE UZYTKOWNIK SET ID_REGULYHASEL = 2, DATAZMIANYHASLA = '2020-01-01' WHERE ID_UZYTKOWNIK = 5;"));
    // A system database that keeps password rules.
    DM->SystemDatabase()->SetNrWersji(200);
    const TFinally przywroc([haki = HakiSesji] { HakiSesji = haki; });
    ZainstalujOknaLogowania();
    ZainstalujZmianeHasla();
    // Reads the stored hash anew at each call, so the same helper shows the state before and after
    // the change.
    const auto haslo = [this] {
        return systest::Rows(Db.SystemFile, QStringLiteral("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5"))
            .value(0);
    };
    // Answers the question that offers the change of the expired password; without it the change
    // window would not be reached.
    PresetAnswers = {TKomButtonType::kTak};
    // Captured by reference, so the one login callback types the old password at first and the new
    // one later.
    QString wpisywane = QStringLiteral("Tajne1");
    TPrzyOknie<TfLogin> logowanie([&wpisywane](TfLogin& o) {
        Wpisz(o.E_uzyt, QStringLiteral("anowak"));
        Wpisz(o.E_haslo, wpisywane);
        QTest::keyClick(o.E_haslo, Qt::Key_Return);
    });
    QStringList poOdmowie;
    TPrzyOknie<TfUzytkownicyZmianaHasla> zmiana([&](TfUzytkownicyZmianaHasla& o) {
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Zmiana hasła"));
        EXPECT_EQ(o.L_Login->text(), QStringLiteral("anowak"));
        Wpisz(o.E_OldPaswd, QStringLiteral("Tajne2"));
        Wpisz(o.E_paswd1, QStringLiteral("Nowe12"));
        Wpisz(o.E_paswd2, QStringLiteral("Nowe12"));
        QTest::mouseClick(o.BBzapisz, Qt::LeftButton);
        // Noted here and compared after the login: window still visible, focus back on the old
        // password, stored password unchanged.
        poOdmowie << QString::number(o.isVisible()) << QString::number(o.E_OldPaswd->hasFocus())
                  << QString::number(SprawdzHaslo(QStringLiteral("Tajne1"), 5, haslo()));
        // Just the wrong field is typed again; the new password has to survive the refusal in both
        // its fields.
        Wpisz(o.E_OldPaswd, QStringLiteral("Tajne1"));
        QTest::mouseClick(o.BBzapisz, Qt::LeftButton);
    });
    EXPECT_TRUE(DM->Logowanie(false, false));
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    // One showing of each window: neither the refusal nor the change sends the user back to type
    // the login again.
    EXPECT_EQ(logowanie.Pokazane, 1);
    EXPECT_EQ(zmiana.Pokazane, 1);
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_EQ(poOdmowie, QStringList({"1", "1", "1"}));
    EXPECT_EQ(Komunikaty.Texts, QStringList({"Niepoprawne hasło.", "Hasło zostało zmienione."}));
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Nowe12"), 5, haslo()));
    // The new password is valid for a new period: the next login asks nothing.
    Komunikaty.Texts.clear();
    wpisywane = QStringLiteral("Nowe12");
    EXPECT_TRUE(DM->Logowanie(false, false));
    EXPECT_EQ(logowanie.Pokazane, 2);
    EXPECT_EQ(zmiana.Pokazane, 1);
    // No preset answer is left either, so a question about the password would have shown up here.
    EXPECT_EQ(Komunikaty.Texts, QStringList());
}

// The service window in both its operations: every caption whole, nothing covered.
TEST_F(OknaLogowaniaTest, TheServiceWindowShowsItsTextsWholeInBothOperations)
{
    TfLoginSerwis okno(*DM);
    // Faults are gathered with the number of the operation in front, and the comparison with an
    // empty list prints them together instead of stopping at the first.
    std::vector<std::string> bledy;
    TPrzyOknie<TfLoginSerwis> przy([&bledy](TfLoginSerwis& s) {
        for (int operacja : {0, 1}) {
            s.CB_Rodzaj->setCurrentIndex(operacja);
            // The picture is saved beside the test program before the check, so it is there to
            // look at when the check fails.
            s.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/login-serwis-%1.png").arg(operacja));
            for (const std::string& blad : vhtest::LayoutFaults(s))
                bledy.push_back(std::to_string(operacja) + ": " + blad);
        }
        EXPECT_TRUE(s.E_Kod->isVisible());
        s.reject();
    });
    int32_t id = -1;
    EXPECT_FALSE(okno.RunTylkoUstal(id));
    EXPECT_EQ(bledy, std::vector<std::string>());
}
