#include "system/session/UtrzymanieFirmy.h"

#include "system/tests/SystemTestSupport.h"

#include "database/vhDbError.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class UtrzymanieFirmyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Db.FirmaFile.Execute(
            "CREATE DOMAIN T_ID INTEGER;\n"
            "CREATE DOMAIN T_STRING2 VARCHAR(2);\n"
            "CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(60), "
            "AKTYWNY SMALLINT);\n"
            "CREATE TABLE FILTRDEF (ID_FILTRDEF INTEGER NOT NULL PRIMARY KEY, IDOKNA INTEGER, DEFFILTRU VARCHAR(200));\n"
            "CREATE TABLE FILTRDEF_USER (ID_FILTRDEF INTEGER, ID_UZYTKOWNIK INTEGER, DEFFILTRU VARCHAR(200), "
            "WYWOLAJ_DLA_MNIE SMALLINT, LP INTEGER);\n"
            "CREATE TABLE STAWKAVATWIRT (ID_STAWKAVATWIRT INTEGER NOT NULL PRIMARY KEY);\n"
            "CREATE TABLE KODSTAWKIVAT (ID_DRUKARKAFISK INTEGER, ID_STAWKAVAT INTEGER, KOD VARCHAR(2));\n"
            "CREATE TABLE WYSTSTAWKAVAT (ID_STAWKAVATWIRT INTEGER, ID_STAWKAVAT INTEGER, DATAOD DATE, DATADO DATE);\n"
            "INSERT INTO UZYTKOWNIK VALUES (7, 'Kowalski Jan', 1);\n"
            "INSERT INTO UZYTKOWNIK VALUES (9, 'Lis Ewa', 1);\n"
            "INSERT INTO FILTRDEF VALUES (1, 100, 'a');\n"
            "INSERT INTO FILTRDEF VALUES (2, 100, 'b');\n"
            "INSERT INTO FILTRDEF VALUES (3, 200, 'c');\n"
            "INSERT INTO FILTRDEF_USER VALUES (1, 5, 'a', 0, 4);\n"
            "INSERT INTO DRUKARKAFISK (ID_DRUKARKAFISK) VALUES (1);\n"
            "INSERT INTO STAWKAVATWIRT VALUES (10);\n"
            "INSERT INTO STAWKAVATWIRT VALUES (11);\n"
            "INSERT INTO WYSTSTAWKAVAT VALUES (10, 1, '2000-01-01', '2011-06-30');\n"
            "INSERT INTO WYSTSTAWKAVAT VALUES (11, 1, '2011-07-01', NULL);\n"
            "INSERT INTO KODSTAWKIVAT VALUES (1, 1, 'A');\n"
            "GRANT CREATE TABLE TO USER SYSVHR;\n"
            "GRANT REFERENCES ON DRUKARKAFISK TO PUBLIC;\n"
            "GRANT REFERENCES ON STAWKAVATWIRT TO PUBLIC;\n"
            "GRANT ALL ON UZYTKOWNIK TO PUBLIC;\n"
            "GRANT ALL ON FILTRDEF TO PUBLIC;\n"
            "GRANT ALL ON FILTRDEF_USER TO PUBLIC;\n"
            "GRANT ALL ON STAWKAVATWIRT TO PUBLIC;\n"
            "GRANT ALL ON KODSTAWKIVAT TO PUBLIC;\n"
            "GRANT ALL ON WYSTSTAWKAVAT TO PUBLIC;\n");
    }

    QStringList Firma(const QString& sql) { return TSystemAndCompany::Rows(Db.FirmaFile, sql); }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
    TSystemAndCompany Db;
};

TEST_F(UtrzymanieFirmyTest, TheUserCopyFollowsTheSystem)
{
    struct TPrzypadek {
        int32_t U;
        QString N;
        int32_t A;
        QString Wiersz;
    };
    for (const TPrzypadek& c : {TPrzypadek{5, "O'Brien Ann", 1, "5|O'Brien Ann|<null>"},
                                TPrzypadek{7, "Kowalski-Nowak Jan", 1, "7|Kowalski-Nowak Jan|1"},
                                TPrzypadek{9, "Lis Ewa", 0, "9|Lis Ewa|0"},
                                TPrzypadek{5, "O'Brien Ann", 0, "5|O'Brien Ann|<null>"},
                                TPrzypadek{5, "Ann'); DELETE FROM UZYTKOWNIK; --", 0,
                                           "5|Ann'); DELETE FROM UZYTKOWNIK; --|0"}}) {
        UtrzymanieFirmy::SynchronizujUzytkownikaFirmy(Db.Firma, c.U, c.N, c.A);
        EXPECT_EQ(Firma(QStringLiteral("SELECT * FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = %1").arg(c.U)),
                  QStringList{c.Wiersz});
    }
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM UZYTKOWNIK"), QStringList{"3"});
}

TEST_F(UtrzymanieFirmyTest, UsersInactiveInTheSystemAreDeactivatedInTheCompany)
{
    Db.SystemFile.Execute("CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, ZMIANA_UZYT SMALLINT);\n"
                          "INSERT INTO FIRMA VALUES (2, 1);\nGRANT ALL ON FIRMA TO PUBLIC;\n");
    UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 2, {9, 4});
    EXPECT_EQ(Firma("SELECT ID_UZYTKOWNIK, AKTYWNY FROM UZYTKOWNIK ORDER BY 1"), (QStringList{"7|1", "9|0"}));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, "SELECT ZMIANA_UZYT FROM FIRMA"), QStringList{"0"});
    // Errors stay inside the step: a company database without the user table.
    Db.FirmaFile.Execute("DROP TABLE UZYTKOWNIK;\n");
    EXPECT_NO_THROW(UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 0, {9}));
}

TEST_F(UtrzymanieFirmyTest, TheUserGetsNumberedCopiesOfEveryFilter)
{
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    EXPECT_EQ(Firma("SELECT ID_FILTRDEF, DEFFILTRU, WYWOLAJ_DLA_MNIE, LP FROM FILTRDEF_USER WHERE ID_UZYTKOWNIK = 5 "
                    "ORDER BY 1"),
              (QStringList{"1|a|0|4", "2|b|0|5", "3|c|0|1"}));
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM FILTRDEF_USER"), QStringList{"3"});
}

TEST_F(UtrzymanieFirmyTest, ADatabaseWithoutTheOwnFilterColumnGetsNoCopies)
{
    Db.FirmaFile.Execute("ALTER TABLE FILTRDEF_USER DROP WYWOLAJ_DLA_MNIE;\n");
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM FILTRDEF_USER"), QStringList{"1"});
}

TEST_F(UtrzymanieFirmyTest, ThePrinterCodesTableIsMadeOnce)
{
    UtrzymanieFirmy::UtworzKodStawkiVatWirt(Db.Firma);
    const QString kody = "SELECT * FROM KODSTAWKIVATWIRT";
    EXPECT_EQ(Firma(kody), QStringList{"1|10|A"});
    Db.FirmaFile.Execute("INSERT INTO KODSTAWKIVAT VALUES (1, 1, 'B');\n");
    UtrzymanieFirmy::UtworzKodStawkiVatWirt(Db.Firma);
    EXPECT_EQ(Firma(kody), QStringList{"1|10|A"});
}

} // namespace
