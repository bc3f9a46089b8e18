/*
 * Builds the company's page header from a real database row and configuration, then checks the
 * finished markup. The fixture selects the workstation, inserts the company row and makes company
 * 1 current; the test switches one setting and calls NaglowekFirmyDruk, which takes no arguments,
 * so the fixture's state is its only input here.
 */
#include "print/devices/tests/NaglowekFirmyDruk.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace {

const QString S(1, QChar(1));

// The company's page header from the program's configuration on a real company database.
class DrukarzNaglowek : public ::testing::Test {
protected:
    void SetUp() override
    {
        Konf.SetAktStanowisko(QStringLiteral("KASA"));
        // The town and the post office differ only in case, so the expected "84-230 RUMIA" shows
        // that the post office column is printed. The short name holds a carriage return.
        Db.FirmaFile.Execute(QStringLiteral(
            "INSERT INTO DANEFIRMY (ID_DANEFIRMY, ODDATY, NAZWA_FIRMY, NAZWA_SKROCONA, MIEJSCOWOSC, POCZTA, ULICA, NRDOMU, "
            "NRLOKALU, KODPOCZTOWY) VALUES (1, '2020-01-01', 'Łąka Spółka z o.o.', 'Łąka' || ASCII_CHAR(13) || 'Sp', "
            "'Rumia', 'RUMIA', 'Morska', '5', '', '84-230');"));
        Konf.SetAktFirma(1, QStringLiteral("F"), QStringLiteral("Firma"), false);
    }

    vhtest::TempDir KeyDir;
    // Uses KeyDir's path, so it must stay declared after it; both come before the database and the
    // configuration, which are therefore constructed with the variable already set.
    vhtest::TEnvGuard KeyFile{"VH_CONFIG_KEY_FILE", (KeyDir.Path() + QStringLiteral("/klucz")).toUtf8()};
    systest::TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(DrukarzNaglowek, TheCompanyWithItsAddressAndTheDate)
{
    for (const bool dlaWlasciciela : {false, true}) {
        SCOPED_TRACE(dlaWlasciciela);
        Konf.SetDruk_dane_wlasc(dlaWlasciciela);
        const QString naglowek = NaglowekFirmyDruk();
        const QString data = QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        EXPECT_TRUE(naglowek.contains(data)) << naglowek.toStdString();
        EXPECT_TRUE(naglowek.contains(u"84-230 RUMIA, Morska 5"_qs)) << naglowek.toStdString();
        // Comparing with the flag checks both ways: the owner's line must appear when the setting
        // is on and be absent when it is off.
        EXPECT_EQ(naglowek.contains(u"Wydruk dla: Łąka Sp"_qs), dlaWlasciciela) << naglowek.toStdString();
        EXPECT_TRUE(naglowek.contains(u"Łąka Sp"_qs)) << "the line break becomes a blank";
        EXPECT_TRUE(naglowek.startsWith(S + u'Y' + S + QChar(0x05))) << "in density 3";
    }
}

} // namespace
