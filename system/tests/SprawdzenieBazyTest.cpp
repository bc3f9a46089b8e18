/*
 * Checks the tests a program makes on its databases before it starts: version, subversion and
 * repair level of the system and company databases, server and client library, other running
 * versions of the program and deactivated indexes. Each case builds a temporary Firebird database
 * in the wanted state, runs one check inside Aborts, which tells whether the check refused, and
 * compares the captured messages. The required numbers come from the program's version block
 * through WymaganaWersja. The administration program, number -1, is offered a reorganisation where
 * other programs are refused outright.
 */
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "system/session/ProgramInfo.h"
#include "system/session/SprawdzenieBazy.h"
#include "system/session/vhDbVersionInfo.h"
#include "system/tests/SessionTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace SprawdzenieBazy;
using sessiontest::Aborts;
using sessiontest::TProgramScope;

namespace {

// A database with the given versions, connected; the company form carries a file name as a company has.
struct TBaza {
    // The extra DDL runs after the version table is made, so it can add tables, procedures or
    // indexes to a database that already has its version.
    TBaza(int32_t version, int32_t subVersion, int32_t repairLevel, const QString& extraDdl = QString())
        : File(sessiontest::WersjaDdl(version, subVersion, repairLevel) + extraDdl)
    {
        vhdbtest::ConnectEmbedded(Database, File);
    }
    vhtest::TempFirebirdDatabase File;
    TvhDatabase Database;
};

// Picks one number of the pair, so that a test can keep each in its own constant.
int32_t Required(const char* key, const char* repairKey, bool repair)
{
    int32_t version = 0, repairLevel = 0;
    WymaganaWersja(QString::fromLatin1(key), QString::fromLatin1(repairKey), version, repairLevel);
    return repair ? repairLevel : version;
}

} // namespace

TEST(SprawdzenieBazy, RequiredVersionsComeFromTheVersionBlock)
{
    int32_t version = 0, repairLevel = 0;
    WymaganaWersja("VerBS", "VerBSN", version, repairLevel);
    EXPECT_EQ(version, 155);
    EXPECT_EQ(repairLevel, 0);
    // The version is compared with the text of the block itself, while the repair level is pinned
    // at 11 and has to be changed here when the program raises it.
    WymaganaWersja("VerBF", "VerBFN", version, repairLevel);
    EXPECT_EQ(QString::number(version), Global::GetFileVersionInfoParam("VerBF"));
    EXPECT_EQ(repairLevel, 11);
    // A key the block lacks, or a value that is no number, gives 100 and 0 for the pair.
    WymaganaWersja("VerBX", "VerBSN", version, repairLevel);
    EXPECT_EQ(version, 100);
    EXPECT_EQ(repairLevel, 0);
    // VerBS alone would read as 155, yet the unusable second key drags it down to 100 as well.
    WymaganaWersja("VerBS", "ProductName", version, repairLevel);
    EXPECT_EQ(version, 100);
    EXPECT_EQ(repairLevel, 0);
}

TEST(SprawdzenieBazy, TheSystemVersionTheProgramRequiresPassesSilently)
{
    // The numbers are version, subversion and repair level, in this order here and in the cases
    // below.
    TBaza baza(155, 0, 0);
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(Aborts([&] { SprawdzWersjeBazySystemowej(baza.Database, false); }));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join("|").toStdString();
}

TEST(SprawdzenieBazy, SystemDatabaseRefusals)
{
    // Shared by two cases: a database newer than the program is refused with the same words for
    // program 0 and for the administration program, which gets no question about reorganising.
    const QString higher = "Wersja systemowej bazy danych jest wyższa niż wymagana przez program.\r\rWersja aktualna "
                           "= 156\rWersja wymagana = 155\r\rUruchamianie programu nie jest możliwe.";
    const QString kalverno = "Uruchamianie programu nie jest możliwe. Uruchom \"Kalverno\".";
    // The cases separate the three numbers. A version of 154 or 156 is too low or too high against
    // 155, a subversion other than 0 means an interrupted reorganisation, and a repair level of 1
    // against 0 is shown as 155-1 against 155-0.
    struct Case {
        int32_t program, version, sub, repair;
        QString text;
    } cases[] = {
        {0, 156, 0, 0, higher},
        {-1, 156, 0, 0, higher},
        {0, 154, 0, 0,
         "Wersja systemowej bazy danych nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
         "154\rWersja wymagana = 155\r\r"
             + kalverno},
        {0, 155, 2, 0,
         "Przerwano reorganizację systemowej bazy danych. W celu umożliwienia dalszej pracy konieczne jest "
         "dokończenie reorganizacji. \r\r"
             + kalverno},
        {0, 155, 0, 1,
         "Subwersja systemowej bazy danych jest wyższa niż wymagana przez program.\r\rWersja aktualna = "
         "155-1\rWersja wymagana = 155-0\r\rUruchamianie programu nie jest możliwe."},
        // The administration program is asked, and No refuses.
        {-1, 154, 0, 0,
         "Wersja systemowej bazy danych nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
         "154\rWersja wymagana = 155\r\rWykonać reorganizację bazy danych?"},
        {-1, 155, 1, 0,
         "Przerwano reorganizację systemowej bazy danych. W celu umożliwienia dalszej pracy konieczne jest "
         "dokończenie reorganizacji. \r\rWykonać reorganizację bazy danych?"},
    };
    for (const Case& c : cases) {
        // The program number has to be in place before the check runs, because it selects between
        // a plain refusal and a question.
        const TProgramScope program(c.program);
        TBaza baza(c.version, c.sub, c.repair);
        vhdbtest::TMessageCapture messages;
        EXPECT_TRUE(Aborts([&] { SprawdzWersjeBazySystemowej(baza.Database, false); })) << c.version;
        // Comparing the whole list also proves that one refusal shows exactly one message.
        EXPECT_EQ(messages.Texts, QStringList{c.text});
    }
}

TEST(SprawdzenieBazy, TheAdministrationProgramReorganisesUntilTheVersionFits)
{
    const TProgramScope program(-1);
    // The path starts at version 153 with subversion 1. The first step clears the subversion, the
    // second gives 154 and the third 155, where the loop ends.
    TBaza baza(153, 1, 0);
    int32_t steps = 0;
    // The hook takes the place of the real reorganisation. It captures locals of this test by
    // reference, so it must not outlive them.
    ReorganizacjaBazySystemowej = [&](TvhDatabase&) {
        ++steps;
        // The change is made through the file helper, not through the database handed to the hook,
        // so the check has to read the version again after each step to notice it.
        baza.File.Execute(steps == 1 ? "UPDATE WERSJA SET SUBWERSJA = 0;" : "UPDATE WERSJA SET NRWERSJI = NRWERSJI + 1;");
    };
    // One Yes for each of the three steps. The list being empty afterwards shows that the question
    // came before each step and not once for the whole run.
    PresetAnswers = {TKomButtonType::kTak, TKomButtonType::kTak, TKomButtonType::kTak};
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(Aborts([&] { SprawdzWersjeBazySystemowej(baza.Database, false); }));
    // Cleared before the locals it refers to go out of scope; a later check would otherwise call
    // into a finished test.
    ReorganizacjaBazySystemowej = nullptr;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_EQ(baza.Database.NrWersji(), 155);
}

TEST(SprawdzenieBazy, SkipCheckVersionPassesButStillReads)
{
    // Without the flag, 999 against the required 155 would be refused.
    TBaza system(999, 3, 7);
    TBaza firma(1, 3, 7);
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(Aborts([&] { SprawdzWersjeBazySystemowej(system.Database, true); }));
    EXPECT_FALSE(Aborts([&] { SprawdzWersjeBazyFirmy(firma.Database, true); }));
    EXPECT_TRUE(messages.Texts.isEmpty());
    // The numbers are still read with the check skipped, so code that asks the database for its
    // version later gets real values.
    EXPECT_EQ(system.Database.NrWersji(), 999);
    EXPECT_EQ(firma.Database.VersionNapr(), 7);
}

TEST(SprawdzenieBazy, CompanyDatabaseChecks)
{
    // Taken from the version block, so the cases below follow the program when its required
    // version goes up.
    const int32_t R = Required("VerBF", "VerBFN", false);
    const int32_t RN = Required("VerBF", "VerBFN", true);
    const QString reorg = "Uruchom opcję \"Reorganizacja bazy danych\" w programie \"Kalverno\".";
    // Builds the part common to both directions. The cases add the ending: a lower version is sent
    // to the reorganisation, a higher one is told that the program cannot start.
    const auto wersja = [&](int32_t v) {
        return QString("Wersja bazy danych firmy \"test\" nie jest zgodna z wersją wymaganą przez program.\r\rWersja "
                       "aktualna = %1\rWersja wymagana = %2\r\r")
            .arg(v)
            .arg(R);
    };
    // The marker %1 stands twice in the text, and arg replaces both at once. With n = 10 and RN =
    // 11 the lines end in -10 and -11 after the same version.
    const auto subwersja = [&](int32_t n) {
        return QString("Subwersja bazy danych firmy \"test\" nie jest zgodna z wersją wymaganą przez program.\r\r"
                       "Wersja aktualna = %1-%2\rWersja wymagana = %1-%3\r\rNiezbędne jest uruchomienie skryptu "
                       "dostosowującego aktualną wersję do wymaganej,\rw celu uruchomienia tego skryptu należy "
                       "uruchomić opcję \"Reorganizacja bazy danych\" \rw programie \"Kalverno\".")
            .arg(R)
            .arg(n)
            .arg(RN);
    };
    // Unlike the version, a repair level that is too low and one that is too high get the same
    // text. The subversion case keeps the version and repair level right, so that nothing else can
    // cause the refusal.
    struct Case {
        int32_t version, sub, repair;
        QString text; // empty: passes
    } cases[] = {
        {R, 0, RN, QString()},
        {R, 1, RN,
         "Przerwano reorganizację bazy danych firmy \"test\". W celu umożliwienia dalszej pracy konieczne jest "
         "dokończenie reorganizacji. \r\r"
             + reorg},
        {R - 1, 0, RN, wersja(R - 1) + reorg},
        {R + 1, 0, RN, wersja(R + 1) + "Uruchamianie programu nie jest możliwe."},
        {R, 0, RN - 1, subwersja(RN - 1)},
        {R, 0, RN + 1, subwersja(RN + 1)},
    };
    for (const Case& c : cases) {
        TBaza baza(c.version, c.sub, c.repair);
        // The messages name the company after the database file, so the expected texts hold only
        // if that file is called test.
        ASSERT_EQ(QFileInfo(baza.Database.DatabaseFileName()).completeBaseName(), "test");
        vhdbtest::TMessageCapture messages;
        EXPECT_EQ(Aborts([&] { SprawdzWersjeBazyFirmy(baza.Database, false); }), !c.text.isEmpty()) << c.version;
        EXPECT_EQ(messages.Texts, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    }
}

// Depends on the machine: it needs a reachable Firebird server and a client library of version
// 3.0, and fails with any other client version.
TEST(SprawdzenieBazy, ServerAndClientLibraryOfThisMachineFit)
{
    TBaza baza(155, 0, 0);
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(SprawdzSerwerFB25(baza.Database));
    EXPECT_EQ(WersjaBibliotekiKlienta(), "3.0");
    // Only the start is compared, because shared libraries often carry a number after .so.
    EXPECT_TRUE(QFileInfo(PlikBibliotekiKlienta()).fileName().startsWith("libfbclient.so"));
    EXPECT_FALSE(Aborts([&] { SprawdzBibliotekeKlienta(baza.Database); }));
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST(SprawdzenieBazy, ClientLibraryVersionAgainstTheServerClass)
{
    // Major and minor number decide, so 2.5.9.27139 fits the 2.5 class and 2.1 does not. A prefix
    // such as WI-V is skipped. The texts 25, .5 and 2. lack a number on one side of the dot and
    // are let through, and the classes fbsvFBOther and fbsvLowerFB2_0 accept even 1.5.
    struct Case {
        const char* text;
        TFBServerVersion server;
        bool fits;
    } cases[] = {
        {"2.5", fbsvFB2_5, true},      {"2.1", fbsvFB2_5, false},     {"2.5.9.27139", fbsvFB2_5, true},
        {"3.0", fbsvFB3_0, true},      {"2.5", fbsvFB3_0, false},     {"25", fbsvFB2_5, true},
        {".5", fbsvFB2_5, true},       {"2.", fbsvFB2_5, true},       {"1.5", fbsvFBOther, true},
        {"1.5", fbsvLowerFB2_0, true}, {"2.0", fbsvFB2_0, true},      {"2.1", fbsvFB2_1, true},
        {"WI-V2.1", fbsvFB2_1, true},  {"WI-V3.0", fbsvFB2_1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BibliotekaKlientaZgodna(c.text, c.server), c.fits) << c.text << " " << int(c.server);
}

TEST(SprawdzenieBazy, OtherVersionsOfTheProgram)
{
    // One table plays the list of running programs. The first procedure counts unmarked rows of
    // the same program under another name and version; the second marks the dead rows by writing
    // the company id into ZAZNACZONE. Since 0 and null both count as unmarked, marking works only
    // with a company id other than 0.
    const QString procedures = R"(
CREATE TABLE URUCHOMIONE (ID_PROGRAMU INTEGER, NAZWA_WERSJA VARCHAR(100), MARTWY SMALLINT, ZAZNACZONE INTEGER);
SET TERM ^ ;
CREATE PROCEDURE LS_GET_INNE_WERSJE (ID_PROGRAMU INTEGER, NAZWA_WERSJA VARCHAR(100)) RETURNS (INNE_EXISTS INTEGER) AS
BEGIN
  SELECT COUNT(*) FROM URUCHOMIONE U WHERE U.ID_PROGRAMU = :ID_PROGRAMU AND U.NAZWA_WERSJA <> :NAZWA_WERSJA
    AND COALESCE(U.ZAZNACZONE, 0) = 0 INTO :INNE_EXISTS;
  SUSPEND;
END^
CREATE PROCEDURE LS_MARK_BLOKADA_ISLOCKED (ID_FIRMA INTEGER) AS
BEGIN
  UPDATE URUCHOMIONE SET ZAZNACZONE = :ID_FIRMA WHERE MARTWY = 1;
END^
SET TERM ; ^
GRANT ALL ON URUCHOMIONE TO PUBLIC;
GRANT ALL ON URUCHOMIONE TO PROCEDURE LS_GET_INNE_WERSJE;
GRANT ALL ON URUCHOMIONE TO PROCEDURE LS_MARK_BLOKADA_ISLOCKED;
GRANT EXECUTE ON PROCEDURE LS_GET_INNE_WERSJE TO PUBLIC;
GRANT EXECUTE ON PROCEDURE LS_MARK_BLOKADA_ISLOCKED TO PUBLIC;
)";
    // Matches the program number -2 in the rows below; rows with -1 belong to another program.
    const TProgramScope program(-2);
    // The name is global, so it is put back at the end for the tests that follow.
    const QString saved = biblStr::NazwaProgramu;
    biblStr::NazwaProgramu = "Łąka";
    const QString own = ProgramInfo::NazwaWersjiProgramu();
    // The name used for comparing loses its Polish letters, which is why the rows say Laka, while
    // the message to the user keeps Łąka.
    EXPECT_EQ(own, "Laka [" + ProgramInfo::WersjaProgramuTekst() + "]");
    // The last two cases differ in MARTWY alone. The dead row is marked, the count drops to 0 and
    // the program may start; the live row stays unmarked, the count is 1 and the program is
    // refused.
    struct Case {
        const char* rows;
        bool refused;
    } cases[] = {
        {"", false},
        // Another program, or this version elsewhere, is no conflict.
        {"INSERT INTO URUCHOMIONE VALUES (-1, 'Inny [1.0]', 0, NULL); INSERT INTO URUCHOMIONE VALUES (-2, '%1', 0, NULL);",
         false},
        // Another version that died is marked and no longer counts.
        {"INSERT INTO URUCHOMIONE VALUES (-2, 'Laka [0.9]', 1, NULL);", false},
        {"INSERT INTO URUCHOMIONE VALUES (-2, 'Laka [0.9]', 0, NULL);", true},
    };
    for (const Case& c : cases) {
        // The program's own name contains its current version, so it is filled in at run time
        // instead of being written into the rows.
        TBaza baza(155, 0, 0, procedures + QString::fromUtf8(c.rows).replace("%1", own));
        vhdbtest::TMessageCapture messages;
        EXPECT_EQ(Aborts([&] { SprawdzInneWersjeProgramu(baza.Database); }), c.refused) << c.rows;
        if (c.refused)
            EXPECT_EQ(messages.Texts,
                      QStringList{"Uruchamiany jest program \"Łąka\" w wersji \"" + ProgramInfo::WersjaProgramuTekst()
                                  + "\" natomiast w systemie jest uruchomiona inna wersja tego programu. W celu "
                                    "usunięcia konfliktu należy ustalić na wszystkich stanowiskach tą samą wersje "
                                    "programu."});
        else
            EXPECT_TRUE(messages.Texts.isEmpty());
    }
    biblStr::NazwaProgramu = saved;
}

TEST(SprawdzenieBazy, DeactivatedIndexesRefuseTheCompany)
{
    const QString ddl = "CREATE TABLE T (A INTEGER); CREATE INDEX IX_T_A ON T (A); GRANT ALL ON T TO PUBLIC;";
    TBaza active(155, 0, 0, ddl);
    // The same table and index, with the index switched off at the end, so its state is the one
    // difference between the two databases.
    TBaza inactive(155, 0, 0, ddl + "ALTER INDEX IX_T_A INACTIVE;");
    vhdbtest::TMessageCapture messages;
    EXPECT_FALSE(Aborts([&] { SprawdzDeaktywowaneIndeksy(active.Database); }));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(Aborts([&] { SprawdzDeaktywowaneIndeksy(inactive.Database); }));
    // Stops here on a wrong count, because the next line reads the first element.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith("W wybranej bazie istnieją deaktywowane indeksy."))
        << messages.Texts[0].toStdString();
}
