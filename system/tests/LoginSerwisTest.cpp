/*
 * Checks service registrations, from a signed code to a later log-in. KodSerwisowy::Wystaw signs a
 * code holding an operation letter, a hashed password, symbols and an expiry month; OperacjaZKodu
 * verifies it with the public key and the typed password and writes a record to a file.
 * ZnajdzHaslo then finds that record by password alone and makes its initials and expiry
 * available. The fixture supplies its own folders, key pair and environment variables, so file and
 * keys belong to one test. Several tests go to the file directly to alter it, limit its growth or
 * hold it locked.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/session/LoginSerwis.h"
#include "system/tests/KluczeSerwisoweTestSupport.h"
#include "system/tests/SessionTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class LoginSerwisTest : public ::testing::Test {
protected:
    LoginSerwisTest() { biblStr::GlobalSharedFolder = Shared.Path(); }
    // The folder is a process-wide value and the temporary directory goes with the fixture, so the
    // path must not stay behind.
    ~LoginSerwisTest() override { biblStr::GlobalSharedFolder.clear(); }

    // The defaults give a valid registration for VARN and JK until March 2030. The year has two
    // digits, and an empty key means the fixture's own private key; a test passes another one to
    // get a foreign signature.
    QString Kod(const char* haslo, const char* symbU = "JK", int32_t rk = 30, int32_t mc = 3, QChar oper = u'U',
                const QByteArray& klucz = QByteArray()) const
    {
        return KodSerwisowy::Wystaw({oper, sessiontest::HasloTestowe(QString::fromUtf8(haslo)), QStringLiteral("VARN"),
                                     QString::fromUtf8(symbU), rk, mc},
                                    klucz.isEmpty() ? Klucze.Prywatny : klucz);
    }
    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // asks QFile::exists.
    QByteArray Plik() const
    {
        QFile file(TLoginSerwis::NazwaPliku());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    vhtest::TempDir Shared;
    vhtest::TempDir Keys;
    // Must stand after Keys and before PublicKey, whose initialiser writes this pair's public half
    // into that folder.
    serwistest::TParaKluczy Klucze;
    vhtest::TEnvGuard PublicKey{"VH_SERVICE_KEY_FILE", Keys.Write(QStringLiteral("serwis.pub"), Klucze.Publiczny).toUtf8()};
    // Only the path is set; the fixture itself writes no key there.
    vhtest::TEnvGuard SecretKey{"VH_CONFIG_KEY_FILE", Keys.File(QStringLiteral("konfig.key")).toUtf8()};
    vhdbtest::TMessageCapture Komunikaty;
};

} // namespace

TEST_F(LoginSerwisTest, ARegistrationFromASignedCodeLogsInWithThePasswordInAnyCase)
{
    TLoginSerwis serwis;
    // With no registration made yet, the search throws. Once there is a file, an unknown password
    // returns false with a message, as at the end of this test.
    EXPECT_THROW(serwis.ZnajdzHaslo(QStringLiteral("Serwis1")), Exception);
    // Blanks typed into the code do not count.
    QString kod = Kod("Serwis1");
    kod.insert(10, QStringLiteral("  "));
    ASSERT_TRUE(serwis.OperacjaZKodu(kod, QStringLiteral("SERWIS1")));
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Operacja wykonana poprawnie. Uprawnienia serwisowe do: 2030-03-31"});
    const QByteArray plik = Plik();
    EXPECT_GE(plik.size(), TLoginSerwis::RozmiarRekordu);
    // The password must not be readable in the file in any of the spellings used here.
    EXPECT_FALSE(plik.contains("Serwis1") || plik.contains("SERWIS1") || plik.contains("serwis1"));

    // A fresh object has nothing in memory, so what it finds must come from the file.
    TLoginSerwis logowanie;
    ASSERT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("serwis1")));
    EXPECT_EQ(logowanie.Inicjaly(), QStringLiteral("VARN - JK"));
    EXPECT_EQ(logowanie.DataWaznosci().ToQDate(), QDate(2030, 3, 31));
    Komunikaty.Texts.clear();
    EXPECT_FALSE(logowanie.ZnajdzHaslo(QStringLiteral("Inne1")));
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Nie znaleziono użytkownika o podanym haśle."});
}

// A registration the file cannot take whole leaves no part of itself: the ones made after it are found.
TEST_F(LoginSerwisTest, ARegistrationThatIsNotWrittenWholeLeavesNothingBehind)
{
    TLoginSerwis serwis;
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1"), QStringLiteral("Serwis1")));
    const QByteArray przed = Plik();
    {
        // The file may grow by a few bytes only.
        rlimit dawny {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &dawny), 0);
        // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error the program can report.
        const auto dawnySygnal = std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit allows 10 bytes more than the file has now, less than one record, so the
        // write stops part way. The hard limit stays as it was, which allows the soft one to be
        // raised again.
        const rlimit limit{rlim_t(przed.size() + 10), dawny.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // Restores both on every way out of the block, an exception included; the limit applies to
        // the whole process.
        const TFinally przywroc([&] {
            ::setrlimit(RLIMIT_FSIZE, &dawny);
            std::signal(SIGXFSZ, dawnySygnal);
        });
        try {
            serwis.OperacjaZKodu(Kod("Serwis2", "AB"), QStringLiteral("Serwis2"));
            ADD_FAILURE() << "a record the file could not take was not reported";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("plik przekroczył dopuszczalny rozmiar.")))
                << e.Message().toStdString();
        }
    }
    // Byte for byte the old contents: the bytes that did get written were taken away again.
    EXPECT_EQ(Plik(), przed);
    // After a leftover piece, this record would not start where the last whole one ended.
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis3", "CD"), QStringLiteral("Serwis3")));
    TLoginSerwis logowanie;
    EXPECT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("Serwis3")));
    EXPECT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("Serwis1")));
}

TEST_F(LoginSerwisTest, CodesThatDoNotVerifyAreRefused)
{
    TLoginSerwis serwis;
    serwistest::TParaKluczy obce;
    QString zmieniony = Kod("Serwis1");
    // Picks a letter that surely differs from the one there: A becomes B, anything else becomes A.
    zmieniony[3] = zmieniony[3] == u'A' ? u'B' : u'A';
    const struct {
        QString kod;
        const char* haslo;
        const char* message;
    } cases[] = {
        {Kod("Serwis1", "JK", 30, 3, u'U', obce.Prywatny), "Serwis1", "Błąd podczas przetwarzania kodu."},
        {zmieniony, "Serwis1", "Błąd podczas przetwarzania kodu."},
        {QStringLiteral("ABCDEF"), "Serwis1", "Błąd podczas przetwarzania kodu."},
        {Kod("Serwis1"), "Serwis2", "Niezgodność hasła."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Komunikaty.Texts.clear();
        EXPECT_FALSE(serwis.OperacjaZKodu(c.kod, QString::fromUtf8(c.haslo)));
        EXPECT_EQ(Komunikaty.Texts, QStringList{QString::fromUtf8(c.message)});
    }
    // Another operation letter does nothing, silently.
    Komunikaty.Texts.clear();
    // This code is properly signed and its password matches; only the operation letter keeps it
    // from being carried out.
    EXPECT_FALSE(serwis.OperacjaZKodu(Kod("Serwis1", "JK", 30, 3, u'X'), QStringLiteral("Serwis1")));
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    // None of the refused codes so far may have created the file.
    EXPECT_FALSE(QFile::exists(TLoginSerwis::NazwaPliku()));
    // The issuing side refuses what the program would refuse.
    for (const auto& zly : {TKodSerwisowy{u'U', sessiontest::HasloTestowe(QStringLiteral("Serwis1")), QStringLiteral("VARN"),
                                          QStringLiteral("JK"), 2030, 3},
                            TKodSerwisowy{u'U', sessiontest::HasloTestowe(QStringLiteral("Serwis1")), QStringLiteral("VARN"),
                                          QStringLiteral("JK"), -1, 3},
                            TKodSerwisowy{u'U', sessiontest::HasloTestowe(QStringLiteral("Serwis1")), QStringLiteral("VARN"),
                                          QStringLiteral("JK"), 30, 13},
                            TKodSerwisowy{u'U', sessiontest::HasloTestowe(QStringLiteral("Serwis1")), QStringLiteral("FIRMA12345X"),
                                          QStringLiteral("JK"), 30, 3},
                            TKodSerwisowy{u'U', sessiontest::HasloTestowe(QStringLiteral("Serwis1")), QStringLiteral("VARN"),
                                          QStringLiteral("JKLMNO"), 30, 3},
                            TKodSerwisowy{u'U', QString(), QStringLiteral("VARN"), QStringLiteral("JK"), 30, 3}})
        EXPECT_THROW(KodSerwisowy::Wystaw(zly, Klucze.Prywatny), Exception);
    // Without the public key nothing is checked.
    const vhtest::TEnvGuard brak("VH_SERVICE_KEY_FILE", Keys.File(QStringLiteral("brak.pub")).toUtf8());
    // Issuing needs just the private key, so the exception comes from the check: a missing public
    // key is an error, not a refusal with a message.
    EXPECT_THROW(serwis.OperacjaZKodu(Kod("Serwis1"), QStringLiteral("Serwis1")), Exception);
}

TEST_F(LoginSerwisTest, RenewalUpdatesTheRegistrationAndACodeWithoutSymbolCreatesNone)
{
    TLoginSerwis serwis;
    // Without a symbol a code can only renew, and there is nothing to renew yet, so it returns
    // false without a message.
    EXPECT_FALSE(serwis.OperacjaZKodu(Kod("Serwis1", ""), QStringLiteral("Serwis1")));
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "JK", 30, 3), QStringLiteral("Serwis1")));
    // A second record after the first, to show that the renewal picks the right one and leaves its
    // neighbour alone.
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Drugi1", "AB", 31, 1), QStringLiteral("Drugi1")));
    const qint64 size = Plik().size();
    // The same password again: the first entry is renewed in place, its symbols kept.
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "", 32, 12), QStringLiteral("Serwis1")));
    // An unchanged size means the record was overwritten and no new one was added.
    EXPECT_EQ(Plik().size(), size);
    TLoginSerwis logowanie;
    ASSERT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("Serwis1")));
    EXPECT_EQ(logowanie.Inicjaly(), QStringLiteral("VARN - JK"));
    EXPECT_EQ(logowanie.DataWaznosci().ToQDate(), QDate(2032, 12, 31));
    ASSERT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("Drugi1")));
    EXPECT_EQ(logowanie.Inicjaly(), QStringLiteral("VARN - AB"));
}

// A renewal on one workstation while another renews the same registration waits for it and builds on what it
// wrote, instead of writing its own record over the other's from what it read before.
TEST_F(LoginSerwisTest, ARenewalWaitsForAnotherWorkstationsAndKeepsWhatItWrote)
{
    TLoginSerwis serwis;
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "JK", 30, 3), QStringLiteral("Serwis1")));
    // Two states of the file are kept, before and after a renewal to December 2032. The test puts
    // the old one back and later writes the new one itself, playing the other workstation.
    const QByteArray przed = Plik();
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "", 32, 12), QStringLiteral("Serwis1")));
    const QByteArray odnowiony = Plik();
    ASSERT_EQ(odnowiony.size(), przed.size());

    QFile inna(TLoginSerwis::NazwaPliku());
    ASSERT_TRUE(inna.open(QIODevice::ReadWrite));
    ASSERT_EQ(inna.write(przed), przed.size());
    // QFile buffers its writes; without the flush the program could still read the renewed state.
    ASSERT_TRUE(inna.flush());
    // The other workstation holds the file while it renews.
    ASSERT_EQ(::flock(inna.handle(), LOCK_EX), 0);
    struct stat st {};
    ASSERT_EQ(::fstat(inna.handle(), &st), 0);
    // Lines of /proc/locks give device and inode as "major:minor:inode" followed by a blank. The
    // colon and the blank keep inode 12 from matching 112 or 123.
    const QByteArray czekajacy = ":" + QByteArray::number(qulonglong(st.st_ino)) + " ";
    // A new symbol without an expiry: the expiry read is kept.
    std::future<bool> wynik = std::async(std::launch::async, [&] {
        return serwis.OperacjaZKodu(Kod("Serwis1", "XY", 0, 0), QStringLiteral("Serwis1"));
    });
    // Waits until the kernel lists a waiter ("->") on this file, which proves that the renewal is
    // blocked. If the renewal finishes without waiting, the loop ends too, and the state written
    // below replaces its record, so the check of the initials fails.
    for (;;) {
        if (wynik.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready)
            break;
        // Opened anew in each round to read the current list of locks.
        QFile locks(QStringLiteral("/proc/locks"));
        ASSERT_TRUE(locks.open(QIODevice::ReadOnly));
        const QByteArrayList lines = locks.readAll().split('\n');
        if (std::any_of(lines.begin(), lines.end(),
                        [&](const QByteArray& line) { return line.contains("->") && line.contains(czekajacy); }))
            break;
    }
    // The earlier write left the position at the end; the new state has to replace the old one,
    // not follow it.
    ASSERT_TRUE(inna.seek(0));
    ASSERT_EQ(inna.write(odnowiony), odnowiony.size());
    // Must reach the file before the lock is released, or the waiting renewal would read the old
    // expiry.
    ASSERT_TRUE(inna.flush());
    ASSERT_EQ(::flock(inna.handle(), LOCK_UN), 0);
    ASSERT_TRUE(wynik.get());

    TLoginSerwis logowanie;
    ASSERT_TRUE(logowanie.ZnajdzHaslo(QStringLiteral("Serwis1")));
    // The symbol comes from the waiting renewal's own code and the expiry from the other
    // workstation. A record read before the wait would have given 2030-03-31.
    EXPECT_EQ(logowanie.Inicjaly(), QStringLiteral("VARN - XY"));
    EXPECT_EQ(logowanie.DataWaznosci().ToQDate(), QDate(2032, 12, 31));
}

TEST_F(LoginSerwisTest, AChangedRecordIsNeverTaken)
{
    TLoginSerwis serwis;
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "JK", 30, 3), QStringLiteral("Serwis1")));
    QFile file(TLoginSerwis::NazwaPliku());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray data = file.readAll();
    // The expiry year moved on.
    data[212] = char(40);
    // Reading moved the position to the end, so the altered data must be written from the start
    // again.
    file.seek(0);
    file.write(data);
    file.close();
    Komunikaty.Texts.clear();
    // The altered record is treated as if it were not there: the usual message for an unknown
    // password, no exception.
    EXPECT_FALSE(serwis.ZnajdzHaslo(QStringLiteral("Serwis1")));
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Nie znaleziono użytkownika o podanym haśle."});
    // Nor one written under another installation's key.
    TLoginSerwis odnowienie;
    ASSERT_TRUE(odnowienie.OperacjaZKodu(Kod("Serwis1", "JK", 30, 3), QStringLiteral("Serwis1")));
    const vhtest::TEnvGuard inny("VH_CONFIG_KEY_FILE", Keys.File(QStringLiteral("inny.key")).toUtf8());
    // Even the object that wrote the record no longer finds it once the variable names another key
    // file.
    EXPECT_FALSE(odnowienie.ZnajdzHaslo(QStringLiteral("Serwis1")));
}

TEST_F(LoginSerwisTest, ExpiryIsTheLastDayOfTheMonthOfTheTwoDigitYear)
{
    // Two-digit years all fall in this century: 50 is 2050 and 99 is 2099, not 1950 or 1999.
    // February has 28 days in 2049 and 29 in 2028.
    EXPECT_EQ(DataWaznosciSerwisu(49, 2).ToQDate(), QDate(2049, 2, 28));
    EXPECT_EQ(DataWaznosciSerwisu(50, 3).ToQDate(), QDate(2050, 3, 31));
    EXPECT_EQ(DataWaznosciSerwisu(99, 12).ToQDate(), QDate(2099, 12, 31));
    EXPECT_EQ(DataWaznosciSerwisu(28, 2).ToQDate(), QDate(2028, 2, 29));

    TLoginSerwis serwis;
    ASSERT_TRUE(serwis.OperacjaZKodu(Kod("Serwis1", "JK", 26, 3), QStringLiteral("Serwis1")));
    const TDateTime d31 = TDateTime::FromQDate(QDate(2026, 3, 31));
    const TDateTime d1 = TDateTime::FromQDate(QDate(2026, 4, 1));
    // A default date stands for a database date that is not there and does not count.
    const TDateTime zero;
    Komunikaty.Texts.clear();
    // The expiry day is valid to its end: 0.9 of a day is 21:36 on 31 March. The object uses the
    // expiry of the registration just made, without a search first.
    EXPECT_TRUE(serwis.SprawdzDate(TDateTime(double(d31) + 0.9), zero, zero, zero));
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    // A database date later than today expires the registration early.
    for (const auto& dates : {std::array{d1, zero, zero, zero}, std::array{d31, d1, zero, zero},
                              std::array{d31, zero, d1, zero}, std::array{d31, zero, zero, d1}}) {
        Komunikaty.Texts.clear();
        // In each case one of the four dates is 1 April, a day past the expiry, and that one is
        // enough to refuse.
        EXPECT_FALSE(serwis.SprawdzDate(dates[0], dates[1], dates[2], dates[3]));
        EXPECT_EQ(Komunikaty.Texts, QStringList{"Przekroczono termin ważności hasła serwisowego. Należy uaktualnić "
                                                "hasło serwisowe."});
    }
}

TEST_F(LoginSerwisTest, RegistrationFromAFile)
{
    TLoginSerwis serwis;
    // A missing file is answered with a message and false, not with an exception.
    EXPECT_FALSE(serwis.OperacjaZPliku(Keys.File(QStringLiteral("brak.RSE")), QStringLiteral("Serwis1")));
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Nie znaleziono pliku."});
    // The code is the first line alone; the line ending and the second line must not get into it.
    const QString plik = Keys.Write(QStringLiteral("JK.RSE"), (Kod("Serwis1") + QStringLiteral("\r\ndrugi wiersz\r\n")).toUtf8());
    Komunikaty.Texts.clear();
    EXPECT_TRUE(serwis.OperacjaZPliku(plik, QStringLiteral("Serwis1")));
    EXPECT_EQ(Komunikaty.Texts.size(), 1);
    EXPECT_TRUE(serwis.ZnajdzHaslo(QStringLiteral("Serwis1")));
}
