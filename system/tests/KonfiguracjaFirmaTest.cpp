/*
 * Covers what the configuration offers beyond plain parameters: company name and address for a
 * given day, the workstation's fiscal printer, and a printer password stored encrypted. Tests put
 * rows into the tables or use the setters, have the configuration prepare its data where it holds
 * a copy, and compare the getters with the tables. The fixture directs the key variable to a
 * temporary folder before the configuration is built. Two further tests exercise the encryption
 * alone, on a full disk and in folders that do not exist yet.
 */
#include "platform/rtl/Exception.h"
#include "system/config/KonfigSekret.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

using systest::TSystemAndCompany;

namespace {

class KonfiguracjaFirmaTest : public ::testing::Test {
protected:
    // The printer's row and the stored password both belong to a workstation, so one has to be set
    // first.
    void SetUp() override { Konf.SetAktStanowisko(QStringLiteral("KASA")); }

    // Must stay above KeyFile, whose initializer uses its path: members are built in the order of
    // declaration.
    vhtest::TempDir KeyDir;
    vhtest::TEnvGuard KeyFile{"VH_CONFIG_KEY_FILE", (KeyDir.Path() + QStringLiteral("/klucz")).toUtf8()};
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(KonfiguracjaFirmaTest, CompanyDataOfTheNewestOrAGivenDay)
{
    // The second version's name contains a line break, and its town and post office differ in
    // letter case, so the checks can tell which column was used.
    Db.FirmaFile.Execute(QStringLiteral(
        "INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY, MIEJSCOWOSC, POCZTA, ULICA, NRDOMU, NRLOKALU, KODPOCZTOWY) "
        "VALUES (1, '2020-01-01', 'Stara', 'Gdańsk', 'Gdańsk', 'Długa', '1', '', '80-001');\n"
        "INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY, MIEJSCOWOSC, POCZTA, ULICA, NRDOMU, NRLOKALU, KODPOCZTOWY) "
        "VALUES (2, '2024-01-01', 'Nowa' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Spółka', 'Rumia', 'RUMIA', 'Morska', '5', '2a', '84-230');"));
    Konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), false);
    // The line break becomes a space in the one-line name and a semicolon in the memo form.
    EXPECT_EQ(Konf.NazwaFirmy(), QStringLiteral("Nowa Spółka"));
    EXPECT_EQ(Konf.NazwaFirmyMemo(), QStringLiteral("Nowa;Spółka"));
    // House 5 and flat 2a are joined by a slash; with an empty flat, as in the older version, the
    // slash is left out too.
    EXPECT_EQ(Konf.AdresUlica(), QStringLiteral("Morska 5/2a"));
    EXPECT_EQ(Konf.AdresPoczta(), QStringLiteral("84-230 RUMIA"));
    // The version used is the latest one starting no later than the given day: June 2023 lies
    // between 2020 and 2024, so the first applies.
    Konf.PrzygotujDaneFirmy(TDateTime::EncodeDate(2023, 6, 1));
    EXPECT_EQ(Konf.NazwaFirmy(), QStringLiteral("Stara"));
    EXPECT_EQ(Konf.AdresUlica(), QStringLiteral("Długa 1"));
    EXPECT_EQ(Konf.PilGL(), 2);
    // The day counts, not its time: a version entered later that day is not yet valid.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY) "
                                        "VALUES (3, '2024-06-01 08:00', 'Najnowsza');"));
    // A TDateTime counts days, so adding 0.5 gives noon. That is later than 08:00, and a
    // comparison that included the time would wrongly pick the third version.
    Konf.PrzygotujDaneFirmy(TDateTime(double(TDateTime::EncodeDate(2024, 6, 1)) + 0.5));
    EXPECT_EQ(Konf.NazwaFirmy(), QStringLiteral("Nowa Spółka"));
}

TEST_F(KonfiguracjaFirmaTest, FiscalPrinterOfTheWorkstation)
{
    // The workstation has no printer row yet, so every getter gives its default.
    Konf.PrzygotujDrukarkeFisk();
    const struct {
        const char* name;
        int32_t value;
        int32_t expected;
    } defaults[] = {{"indeks", Konf.ilZnIndeksDrFisk(), 10}, {"identyf", Konf.ilZnIdentyfDrFisk(), 20},
                    {"nazwa", Konf.ilZnNazwaDrFisk(), 0},    {"port", Konf.NrPortuDrukarki(), 1},
                    {"jm", Konf.DrukowacJM(), 1},            {"id", Konf.IDDrukFisk(), 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(d.value, d.expected) << d.name;
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO DRUKARKAFISK (ID_DRUKARKAFISK, ID_STANOWISKA, PORT, DRUKOWACJM, "
                                        "SPAUTOWYSYLDOKFISK) VALUES (4, %1, 3, 0, 2);").arg(Konf.AktStanowiskoId()));
    // The getters answer from prepared data, so a row inserted meanwhile shows only after this
    // call.
    Konf.PrzygotujDrukarkeFisk();
    EXPECT_EQ(Konf.NrPortuDrukarki(), 3);
    EXPECT_FALSE(Konf.DrukowacJM());
    EXPECT_EQ(Konf.SpAutoWysylDokFisk(), adwfNie);
    EXPECT_EQ(Konf.IDDrukFisk(), 4);
}

TEST_F(KonfiguracjaFirmaTest, CashierNumberIsOneToFour)
{
    // Anything outside 1 to 4, or not a number, is stored as "1": here 7, x and 0.
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {{"3", "3"}, {"7", "1"}, {"x", "1"}, {"4", "4"}, {"0", "1"}};
    for (const auto& c : cases) {
        Konf.SetDrukFiskGigaKasjer(QString::fromUtf8(c.written));
        EXPECT_EQ(Konf.DrukFiskGigaKasjer(), QString::fromUtf8(c.stored)) << c.written;
    }
}

TEST_F(KonfiguracjaFirmaTest, PrinterPasswordIsStoredEncryptedWithTheKeyFile)
{
    Konf.SetDrukFiskGigaHaslo(QStringLiteral("tajne hasło"));
    const QStringList stored = TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFSTANOW WHERE NUMERPARAM = 135"));
    ASSERT_EQ(stored.size(), 1);
    // The prefix marks an encrypted value. A text without it is returned as stored, which the
    // "jawne" case below relies on.
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(stored[0].contains(QStringLiteral("tajne")));
    EXPECT_EQ(Konf.DrukFiskGigaHaslo(), QStringLiteral("tajne hasło"));
    EXPECT_EQ(QFile(KeyDir.Path() + QStringLiteral("/klucz")).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // Another key cannot read it; a value stored in clear by an older program reads as it is.
    QFile::remove(KeyDir.Path() + QStringLiteral("/klucz"));
    // The failure has to reach the caller as an exception, not as an empty or garbled password.
    EXPECT_THROW(Konf.DrukFiskGigaHaslo(), Exception);
    // Writes through the table reader, past the setter that encrypts, to imitate a value stored in
    // clear.
    Konf.KonfStan->SetParamStr(135, QStringLiteral("jawne"));
    EXPECT_EQ(Konf.DrukFiskGigaHaslo(), QStringLiteral("jawne"));
    EXPECT_EQ(KonfigSekret::Odszyfruj(KonfigSekret::Zaszyfruj(QString())), QString());
}

// A key the disk cannot hold is neither used nor left cut: what it would have encrypted could never be read.
TEST(KonfigSekretTest, AKeyIsUsedOnlyOnceItIsWholeOnDisk)
{
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    const vhtest::TEnvGuard keyFile("VH_CONFIG_KEY_FILE", dysk.File(QStringLiteral("klucz")).toUtf8());
    // Filled before the first encryption, so the new key cannot be written.
    dysk.Fill();
    try {
        const QString stored = KonfigSekret::Zaszyfruj(QStringLiteral("tajne"));
        ADD_FAILURE() << "encrypted with a key not on disk: " << stored.toStdString();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("brak miejsca na dysku."))) << e.Message().toStdString();
    }
    // Neither a cut key nor a temporary file may stay behind.
    EXPECT_EQ(dysk.Entries(), QStringList());

    vhtest::TempDir dir;
    // Takes the variable over while the first guard is still alive; the two are destroyed in
    // reverse order.
    const vhtest::TEnvGuard otherKey("VH_CONFIG_KEY_FILE", dir.File(QStringLiteral("klucz")).toUtf8());
    const QString stored = KonfigSekret::Zaszyfruj(QStringLiteral("tajne"));
    QFile key(dir.File(QStringLiteral("klucz")));
    EXPECT_EQ(key.size(), 32);
    // Qt reports the current user's rights in addition to the owner's, so these flags are masked
    // out. What remains must be the owner's read and write alone, mode 0600.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(KonfigSekret::Odszyfruj(KonfigSekret::Zaszyfruj(QStringLiteral("inne"))), QStringLiteral("inne"));
    // Another encryption has run since this text was made, so reading it shows that the key file
    // was reused and not replaced.
    EXPECT_EQ(KonfigSekret::Odszyfruj(stored), QStringLiteral("tajne"));
    // Hidden entries are listed as well, so a temporary file left from writing the key would show.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("klucz")});
}

// The folders the key needs are made for the user alone; a folder there already keeps its mode.
TEST(KonfigSekretTest, TheKeysFolderIsMadeForTheUserAlone)
{
    vhtest::TempDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.File(QStringLiteral("wspolny"))));
    // mkdir is subject to the process's umask, so the mode is set explicitly.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.File(QStringLiteral("wspolny"))).constData(), 0755), 0);
    // Under this umask new folders would normally get 0755, so the 0700 expected below can only
    // come from the code that makes them. The mask applies to the whole process and is put back
    // afterwards.
    const mode_t umaska = ::umask(022);
    const vhtest::TEnvGuard keyFile("VH_CONFIG_KEY_FILE",
                                    dir.File(QStringLiteral("wspolny/program/dane/klucz")).toUtf8());
    const QString stored = KonfigSekret::Zaszyfruj(QStringLiteral("tajne"));
    ::umask(umaska);
    EXPECT_EQ(KonfigSekret::Odszyfruj(stored), QStringLiteral("tajne"));
    for (const auto& [folder, mode] : {std::pair{"wspolny", 0755u}, {"wspolny/program", 0700u}, {"wspolny/program/dane", 0700u}}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.File(QString::fromUtf8(folder))).constData(), &st), 0);
        // The mask drops the file type bits and keeps only the permission bits.
        EXPECT_EQ(st.st_mode & 07777, mode) << folder;
    }
}

TEST_F(KonfiguracjaFirmaTest, PrinterNumbersOfTheConfigurationMapToKinds)
{
    // 9 is a gap inside the numbering, and 14 and -1 lie just beyond its ends; all three give
    // drfNone.
    const struct {
        int32_t numer;
        TrodzajDrukFisk typ;
    } cases[] = {{0, drfNone}, {2, drfElzab}, {8, drfSterowEPZAP}, {9, drfNone}, {10, drfPosnet2001},
                 {13, drfNewPosnet}, {14, drfNone}, {-1, drfNone}};
    for (const auto& c : cases)
        EXPECT_EQ(RodzajeDrukarekFiskalnych->KonfNumerNaTypLMKQOR(c.numer), c.typ) << c.numer;
    EXPECT_EQ(RodzajeDrukarekFiskalnych->TypNaKonfNumerLMKQOR(drfPosnet2001), 10);
    // Kinds without a configuration number give 0, the same number that stands for no printer.
    EXPECT_EQ(RodzajeDrukarekFiskalnych->TypNaKonfNumerLMKQOR(drfSterowSPARK), 0);
    EXPECT_EQ(RodzajeDrukarekFiskalnych->TypNaKonfNumerLMKQOR(drfProgZew), 0);
}

TEST_F(KonfiguracjaFirmaTest, FiscalPrinterIsSavedOnceAndRemovedWithNoPrinter)
{
    Konf.PrzygotujDrukarkeFisk();
    EXPECT_EQ(Konf.RodzajDrukFisk(), drfNone);
    Konf.zapiszDrukarkeFisk(drfPosnet2001, false, true, 12, 22, 30, 4, 2, adwfRozliczony);
    EXPECT_EQ(Konf.RodzajDrukFisk(), drfPosnet2001);
    EXPECT_EQ(Konf.NrPortuDrukarki(), 4);
    // The kind is stored as its configuration number 10, false and true as 0 and 1, and
    // adwfRozliczony as 1.
    const QString row = QStringLiteral("%1|10|4|12|22|30|0|1|2|1").arg(Konf.AktStanowiskoId());
    const QString select = QStringLiteral("SELECT ID_STANOWISKA, TYPDRUKARKI, PORT, ILZNAKOWINDEKSU, ILZNAKOWIDENTYF, "
                                          "ILZNAKOWNAZWY, DRUKOWACJM, WYSUWACSZUFLADE, SPDRUKDOKFISKBAD, "
                                          "SPAUTOWYSYLDOKFISK FROM DRUKARKAFISK");
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, select), QStringList{row});

    // The same settings again write nothing: the change made meanwhile stays.
    Db.FirmaFile.Execute(QStringLiteral("UPDATE DRUKARKAFISK SET PORT = 9;"));
    // The arguments are compared with the settings held here, not with the table, so the 9 stays
    // there and the getter still gives 4.
    Konf.zapiszDrukarkeFisk(drfPosnet2001, false, true, 12, 22, 30, 4, 2, adwfRozliczony);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT PORT FROM DRUKARKAFISK")), QStringList{"9"});
    EXPECT_EQ(Konf.NrPortuDrukarki(), 4);
    // One differing argument, port 5, is enough to write. The single row in the result shows that
    // the existing one was updated.
    Konf.zapiszDrukarkeFisk(drfPosnet2001, false, true, 12, 22, 30, 5, 2, adwfRozliczony);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT PORT FROM DRUKARKAFISK")), QStringList{"5"});

    // Saving with drfNone deletes the workstation's row, and the identifier length goes from 22
    // back to 20.
    Konf.zapiszDrukarkeFisk(drfNone, true, false, 10, 20, 0, 1, 1, adwfZawsze);
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.FirmaFile, select).isEmpty());
    EXPECT_EQ(Konf.RodzajDrukFisk(), drfNone);
    EXPECT_EQ(Konf.ilZnIdentyfDrFisk(), 20);
}

} // namespace
