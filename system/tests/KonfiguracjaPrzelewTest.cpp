/*
 * Checks the transfer settings, which a switch directs either to the station or to the company,
 * and the way KatalPrzelEl builds the path of the export file from them. Rows are read back with
 * SQL to show where a value went. The clock is fixed in SetUp because the automatic file names
 * contain the date.
 */
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class KonfiguracjaPrzelewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Konf.SetAktStanowisko(QStringLiteral("KASA"));
        Konf.Today = [] { return QDate(2026, 3, 5); };
    }
    QStringList Rows(const vhtest::TempFirebirdDatabase& file, const char* sql)
    {
        return TSystemAndCompany::Rows(file, QString::fromUtf8(sql));
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(KonfiguracjaPrzelewTest, SwitchChoosesStationOrCompany)
{
    Konf.SetKolorRamek(100);
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY"), QStringList{QStringLiteral("483|100")});
    EXPECT_TRUE(Rows(Db.SystemFile, "SELECT * FROM KONFSTANOW WHERE NUMERPARAM = 27").isEmpty());
    Konf.SetOpcjePrzelewDlaStanowiska(true);
    // The station has no value yet, so the default 220 is returned rather than the company's 100.
    // Both scopes keep their own value, and switching back finds 100 again.
    EXPECT_EQ(Konf.KolorRamek(), 220);
    Konf.SetKolorRamek(5);
    EXPECT_EQ(Konf.KolorRamek(), 5);
    Konf.SetOpcjePrzelewDlaStanowiska(false);
    EXPECT_EQ(Konf.KolorRamek(), 100);

    const struct {
        bool value;
        bool (TKonfig::*read)();
    } defaults[] = {{true, &TKonfig::DrukDataPrzelew}, {false, &TKonfig::EksportDoPrzelew},
                    {true, &TKonfig::LaczBankKonto},   {false, &TKonfig::NadpisujPlik}};
    for (const auto& d : defaults)
        EXPECT_EQ((Konf.*d.read)(), d.value);
    EXPECT_EQ(Konf.SymbolWalutyPrzelew(), QStringLiteral("PLN"));
    EXPECT_EQ(Konf.WersjaPrzelewu(), QStringLiteral("00"));
    EXPECT_EQ(Konf.WtyczkaPrzelewElektr(), QStringLiteral("EPRZELEW"));
    EXPECT_TRUE(Konf.EksportDoPrzelewFile().endsWith(QStringLiteral(".tfp")));
}

TEST_F(KonfiguracjaPrzelewTest, IndexedSettings)
{
    EXPECT_EQ(Konf.GetKoloryOdcinkowPrzelewu(0), QStringLiteral("1100"));
    EXPECT_EQ(Konf.GetKoloryOdcinkowPrzelewu(1), QStringLiteral("0001"));
    // The two characters are stored as they are, yet the getter answers with a four-character
    // value, 1100.
    Konf.SetKoloryOdcinkowPrzelewu(2, QStringLiteral("01"));
    EXPECT_EQ(Konf.GetKoloryOdcinkowPrzelewu(2), QStringLiteral("1100"));
    Konf.SetPrzelGrafMarLeft(6, 12);
    Konf.SetPrzelGrafMarLeft(7, 99);
    Konf.SetKoloryPrzelewu(5, 1);
    EXPECT_EQ(Konf.GetPrzelGrafMarLeft(6), 12);
    EXPECT_EQ(Konf.GetPrzelGrafMarLeft(7), 0);
    EXPECT_EQ(Konf.GetKoloryPrzelewu(5), 220);
    // Two rows for four writes: PrzelGrafMarLeft 7 and KoloryPrzelewu 5 were ignored, and their
    // getters give 0 and 220.
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY ORDER BY 1"),
              (QStringList{QStringLiteral("496|12"), QStringLiteral("528|01")}));
}

TEST_F(KonfiguracjaPrzelewTest, AutomaticFileNames)
{
    vhtest::TempDir dir;
    Konf.SetNazwaPlikuAutomat(true);
    Konf.SetTypDrukPrzel(2);
    Konf.SetKatalPrzelElAuto(QStringLiteral("[KAT.EKSPORT]/przelew.txt"));
    EXPECT_EQ(Konf.KatalPrzelEl(), QStringLiteral("[KAT.EKSPORT]/przelew.txt"));

    // Up to here the template comes back as written. From here on the folder replaces
    // [KAT.EKSPORT] and the date replaces the file name: 5 March 2026 gives 26035, or 260305 once
    // PlikPrzelDzienAktData is on.
    Konf.PytajODokPath = true;
    Konf.SetKatalEksportu(dir.Path() + u'/');
    Konf.SetNazwaPoDacieCzyTerminie(false);
    Konf.SetPlikPrzelDzienAktData(false);
    Konf.SetNadpisujPlik(true);
    EXPECT_EQ(Konf.KatalPrzelEl(), dir.Path() + QStringLiteral("/26035.txt"));
    Konf.SetPlikPrzelDzienAktData(true);
    EXPECT_EQ(Konf.KatalPrzelEl(), dir.Path() + QStringLiteral("/260305.txt"));

    // With overwriting off, a name already taken gets a letter before the extension, so 260305.txt
    // becomes 260305A.txt.
    Konf.SetNadpisujPlik(false);
    QFile taken(dir.Path() + QStringLiteral("/260305.txt"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    EXPECT_EQ(Konf.KatalPrzelEl(), dir.Path() + QStringLiteral("/260305A.txt"));

    Konf.SetNazwaPoDacieCzyTerminie(true);
    Konf.DataPrzelewu = QStringLiteral("termin");
    EXPECT_EQ(Konf.KatalPrzelEl(), dir.Path() + QStringLiteral("/termin.txt"));
}

TEST_F(KonfiguracjaPrzelewTest, FoldersDefaultToTheProgramsDataFolder)
{
    EXPECT_EQ(Konf.KatalPrzelEl(), ProgramDataFolder());
    Konf.SetKatalPrzelElPlik(QStringLiteral("[KAT.EKSPORT]/przelew.txt"));
    // No export folder is set, so ProgramDataFolder() stands in for the placeholder together with
    // the slash after it.
    EXPECT_EQ(Konf.KatalPrzelEl(), ProgramDataFolder() + QStringLiteral("przelew.txt"));
    Konf.SetKatalPrzelElPlik(QString());
    Konf.SetKatalPrzelEl(QStringLiteral("/srv/przelewy"));
    EXPECT_EQ(Konf.KatalPrzelEl(), QStringLiteral("/srv/przelewy"));
    EXPECT_EQ(Konf.KatalogPK(), ProgramDataFolder());
    Konf.KonfStanFirma->SetParamStr(66, QStringLiteral("/firma/pk"));
    EXPECT_EQ(Konf.KatalogPK(), QStringLiteral("/firma/pk"));
}

} // namespace
