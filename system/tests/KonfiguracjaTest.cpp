/*
 * Checks how TKonfig and its option readers store and read values in temporary Firebird databases,
 * one for the system and one for the company. Most tests write through Konf and then read the rows
 * with plain SQL, or put a row in by SQL and read it through Konf. Workstation and user have to be
 * set before the readers that belong to them are used, because their ids become part of the rows.
 * The later tests open a second attachment to see how a service unlock holds an option against
 * other programs.
 */
#include "platform/rtl/FormatSettings.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Db is declared before Konf, so the databases exist before the module is built and are still
// there when it closes.
class KonfiguracjaTest : public ::testing::Test {
protected:
    // Gives one string per row with the columns joined by "|", so a row of 12 and -7 reads
    // "12|-7".
    QStringList Rows(const vhtest::TempFirebirdDatabase& file, const char* sql)
    {
        return TSystemAndCompany::Rows(file, QString::fromUtf8(sql));
    }

    // Another program's reader of the company options, on an attachment of its own.
    struct TInnyProgram {
        TInnyProgram(const TSystemAndCompany& db, TKonfig& konf)
            : Reader(QStringLiteral("KonfFirmy"), QString(), false, konf.TypesRegister().ktFirma, QString())
        {
            // The attachment is opened first, then handed to the reader by pointer.
            vhdbtest::ConnectEmbedded(Database, db.FirmaFile);
            Reader.SetDatabase(&Database);
        }

        // Must stay above Reader: members are destroyed in reverse order, and Reader holds a
        // pointer to this database.
        TvhDatabase Database;
        TObsTabelaKonf Reader;
    };

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(KonfiguracjaTest, MissingRowGivesTheDefaultAndNullOnlyTheStringReaderEmpty)
{
    // Id 40 gets a row whose value is NULL, while 41 has no row at all; the loop runs the same
    // reads on both.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (40, NULL);"));
    const Currency amount = Currency::FromRaw(15000);
    const TDateTime day = TDateTime::EncodeDate(2020, 3, 4);
    for (int32_t id : {40, 41}) {
        SCOPED_TRACE(id);
        // The one reader that tells the two apart: NULL is read as an empty text, a missing row as
        // the default.
        EXPECT_EQ(Konf.KonfFirma->GetParamStr(id, QStringLiteral("dom")), id == 40 ? QString() : QStringLiteral("dom"));
        EXPECT_EQ(Konf.KonfFirma->GetParamInt(id, 9), 9);
        EXPECT_TRUE(Konf.KonfFirma->GetParamBool(id, true));
        EXPECT_EQ(double(Konf.KonfFirma->GetParamDate(id, day)), double(day));
        EXPECT_EQ(Konf.KonfFirma->GetParamCurrency(id, amount), amount);
        QString text;
        // For the Exist reader a NULL value counts as not there, just like a missing row.
        EXPECT_FALSE(Konf.KonfFirma->GetParamStrExist(id, text));
    }
}

TEST_F(KonfiguracjaTest, BooleanReadsTheFirstCharacter)
{
    // A leading 1 is true and a leading 0 is false, whatever follows. Other texts, the empty one
    // and "true" included, give the default, which is why "true" appears with both defaults.
    const struct {
        const char* stored;
        bool def;
        bool expected;
    } cases[] = {{"1", false, true}, {"1abc", false, true}, {"0", true, false}, {"true", true, true},
                 {"true", false, false}, {"", true, true}, {"x", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Konf.KonfProgram->SetParamStr(3, QString::fromUtf8(c.stored));
        EXPECT_EQ(Konf.KonfProgram->GetParamBool(3, c.def), c.expected);
    }
    bool value = false;
    Konf.KonfProgram->SetParamStr(3, QStringLiteral("1"));
    EXPECT_TRUE(Konf.KonfProgram->GetParamBoolExist(3, value));
    EXPECT_TRUE(value);
    Konf.KonfProgram->SetParamStr(3, QStringLiteral("tak"));
    // "tak" starts with neither digit, so the Exist reader reports that there is no usable value.
    EXPECT_FALSE(Konf.KonfProgram->GetParamBoolExist(3, value));
}

TEST_F(KonfiguracjaTest, TypedValuesRoundTripWithTheirStoredTexts)
{
    TFormatSettingsGuard guard;
    // The program's separator does not change what is stored or read.
    FormatSettings().DecimalSeparator = u'.';
    // Raw amounts count ten-thousandths: 123450 is 12.345 and is stored as "12,345", with a comma
    // although the separator was just set to a point.
    Konf.KonfFirma->SetParamCurrency(10, Currency::FromRaw(123450));
    Konf.KonfFirma->SetParamDate(11, TDateTime::EncodeDate(2024, 1, 5));
    Konf.KonfFirma->SetParamInt(12, -7);
    Konf.KonfFirma->SetParamBool(13, true);
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY ORDER BY 1"),
              (QStringList{"10|12,345", "11|2024-01-05", "12|-7", "13|1"}));
    // Writing the amount must leave the program-wide separator as it was.
    EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
    EXPECT_EQ(Konf.KonfFirma->GetParamCurrency(10, Currency()), Currency::FromRaw(123450));
    EXPECT_EQ(double(Konf.KonfFirma->GetParamDate(11, TDateTime())), double(TDateTime::EncodeDate(2024, 1, 5)));
    EXPECT_EQ(Konf.KonfFirma->GetParamInt(12, 0), -7);
    int32_t number = 0;
    EXPECT_TRUE(Konf.KonfFirma->GetParamIntExist(12, number));
    EXPECT_EQ(number, -7);

    // The default passed below is raw 1, so a result of 1 means the text was not accepted. "12,5"
    // is read as 125000, but "12.5" falls back to the default because a point is no decimal
    // separator in stored values. "-0,0001" is the smallest negative step, -1.
    const struct {
        const char* stored;
        int64_t raw;
    } amounts[] = {{"12,5", 125000}, {"12.5", 1}, {"", 1}, {"abc", 1}, {"-0,0001", -1}};
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.stored);
        Konf.KonfFirma->SetParamStr(14, QString::fromUtf8(c.stored));
        EXPECT_EQ(Konf.KonfFirma->GetParamCurrency(14, Currency::FromRaw(1)), Currency::FromRaw(c.raw));
    }
    // A day that does not exist and a plain word both give the default, 7.0 here, and no error.
    for (const char* bad : {"2024-02-30", "rok"}) {
        Konf.KonfFirma->SetParamStr(15, QString::fromUtf8(bad));
        EXPECT_EQ(double(Konf.KonfFirma->GetParamDate(15, TDateTime(7.0))), 7.0) << bad;
    }
}

TEST_F(KonfiguracjaTest, AFailedWriteRollsBackAndReachesTheCaller)
{
    // The 130-character text is refused by the database. The empty table below shows that no
    // half-written row was left.
    EXPECT_ANY_THROW(Konf.KonfFirma->SetParamStr(20, QString(130, u'y')));
    EXPECT_TRUE(Rows(Db.FirmaFile, "SELECT * FROM KONFFIRMY").isEmpty());
    // The same reader must work again right after the failure, so the failed transaction may not
    // stay open.
    Konf.KonfFirma->SetParamStr(20, QStringLiteral("dobrze"));
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT WARTOSC FROM KONFFIRMY"), QStringList{QStringLiteral("dobrze")});
}

TEST_F(KonfiguracjaTest, WorkstationRowIsCreatedOnceAndItsNameIsBound)
{
    // The quote and the SQL text would break or change a statement built by joining strings. As a
    // bound value the name is stored letter for letter.
    const QString name = QStringLiteral("KASA'1; DROP TABLE STANOW");
    Konf.SetAktStanowisko(name);
    const int32_t first = Konf.AktStanowiskoId();
    EXPECT_GT(first, 0);
    Konf.SetAktStanowisko(QStringLiteral("BIURO"));
    Konf.SetAktStanowisko(name);
    // Coming back to a known name finds its row again: the id is the first one, and the table
    // holds two rows after three calls.
    EXPECT_EQ(Konf.AktStanowiskoId(), first);
    EXPECT_EQ(Rows(Db.SystemFile, "SELECT NAZWASTANOWISKA, OSTLOGOWANIE IS NOT NULL FROM STANOW ORDER BY ID_STANOW"),
              (QStringList{name + QStringLiteral("|True"), QStringLiteral("BIURO|True")}));

    // The station readers now belong to that workstation.
    Konf.KonfStan->SetParamStr(9, QStringLiteral("s"));
    Konf.KonfStanFirma->SetParamStr(9, QStringLiteral("f"));
    // Both databases have a KONFSTANOW table, with the columns option number, workstation id and
    // value. KonfStan writes to the system file and KonfStanFirma to the company file, so "s" and
    // "f" must not be mixed up.
    const QString row = QStringLiteral("9|%1|").arg(first);
    EXPECT_EQ(Rows(Db.SystemFile, "SELECT * FROM KONFSTANOW"), QStringList{row + u's'});
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT * FROM KONFSTANOW"), QStringList{row + u'f'});
}

// A name the database refuses leaves no row behind, is reported, and keeps the workstation the module had.
TEST_F(KonfiguracjaTest, AFailedWorkstationRowRollsBackAndReachesTheCaller)
{
    Konf.SetAktStanowisko(QStringLiteral("BIURO"));
    const int32_t before = Konf.AktStanowiskoId();
    // Drops earlier messages, so the check below sees just the report of the refused name.
    Messages.Texts.clear();
    EXPECT_ANY_THROW(Konf.SetAktStanowisko(QString(61, u'K')));
    EXPECT_FALSE(Messages.Texts.isEmpty());
    EXPECT_EQ(Konf.AktStanowiskoId(), before);
    EXPECT_EQ(Rows(Db.SystemFile, "SELECT NAZWASTANOWISKA FROM STANOW"), QStringList{QStringLiteral("BIURO")});
    // The reader must also still write under the old id, not just the property report it.
    Konf.KonfStan->SetParamStr(9, QStringLiteral("s"));
    EXPECT_EQ(Rows(Db.SystemFile, "SELECT ID_STANOW FROM KONFSTANOW"), QStringList{QString::number(before)});
}

TEST_F(KonfiguracjaTest, LoginRecordsTheLastUserExceptForServiceAccounts)
{
    Konf.SetAktStanowisko(QStringLiteral("STAN"));
    Konf.SetAktUser(5);
    EXPECT_EQ(Konf.LastUser(), QStringLiteral("anowak"));
    EXPECT_EQ(Konf.AktUserName(), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(Konf.AktGrupaNazwa(), QStringLiteral("Księgowość"));
    EXPECT_FALSE(Konf.AktUserAdmin());
    EXPECT_EQ(Konf.AktUserOpisDoOkna(), QStringLiteral("Nowak Anna"));
    // None of these ids may replace "anowak" as the last user. 21 stands last because the next
    // check reads the description of the user who is current after the loop.
    for (const int32_t service : {11, 12, 22, 21}) {
        Konf.SetAktUser(service);
        EXPECT_EQ(Konf.LastUser(), QStringLiteral("anowak")) << service;
    }
    EXPECT_EQ(Konf.AktUserOpisDoOkna(), QStringLiteral("Serwis [Administrator]"));
    Konf.SetAktUserType(utSerwis);
    // The initials now stand in the brackets where "Administrator" stood.
    Konf.SetAktUserInicjalySerwis(QStringLiteral("JK"));
    EXPECT_EQ(Konf.AktUserOpisDoOkna(), QStringLiteral("Serwis [JK]"));
    EXPECT_EQ(Konf.AktUserTypeName(), QStringLiteral("Serwis"));
    // User 7 is recorded as last user again, so the exception covers the service ids and not the
    // administrator.
    Konf.SetAktUser(7);
    EXPECT_EQ(Konf.LastUser(), QStringLiteral("admin"));

    // The user readers follow the latest SetAktUser, so both rows carry 7 as their second column.
    Konf.KonfUser->SetParamInt(4, 1);
    Konf.KonfUserFirma->SetParamInt(4, 2);
    EXPECT_EQ(Rows(Db.SystemFile, "SELECT * FROM KONFUZYT"), QStringList{QStringLiteral("4|7|1")});
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT * FROM KONFUZYT"), QStringList{QStringLiteral("4|7|2")});
}

TEST_F(KonfiguracjaTest, CompanyRecordsTheLastCompanyAndBranch)
{
    Konf.SetAktStanowisko(QStringLiteral("STAN"));
    // Option 158 of the company database holds the branch; its text "3" becomes Oddzial() 3 once
    // the company is set.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (158, '3');"));
    Konf.SetAktFirma(42, QStringLiteral("F1"), QStringLiteral("Firma"), false);
    EXPECT_EQ(Konf.Oddzial(), 3);
    EXPECT_EQ(Konf.LastFirmaID(), 42);
}

TEST_F(KonfiguracjaTest, PagePanelDependsOnANewCompanyDatabase)
{
    Konf.SetAktStanowisko(QStringLiteral("STAN"));
    EXPECT_TRUE(Konf.ShowPanelStron());
    // Written by SQL after the first call, and the next call already sees it, so the answer is not
    // kept from before. Option 2240 with "1" turns the default from shown to hidden.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO KONFFIRMY VALUES (2240, '1');"));
    EXPECT_FALSE(Konf.ShowPanelStron());
    // A choice made explicitly wins over the default that option 2240 gives.
    Konf.SetShowPanelStron(true);
    EXPECT_TRUE(Konf.ShowPanelStron());
}

TEST_F(KonfiguracjaTest, BackupFolderDefaultsToTheProgramsDataFolder)
{
    Konf.SetAktStanowisko(QStringLiteral("STAN"));
    // Nothing is set yet, so the default folder comes back; after the setter the given path is
    // returned unchanged.
    EXPECT_TRUE(Konf.ArchiwKat1().endsWith(QStringLiteral("/KOPIA")));
    Konf.SetArchiwKat1(QStringLiteral("/srv/kopie"));
    EXPECT_EQ(Konf.ArchiwKat1(), QStringLiteral("/srv/kopie"));
}

TEST_F(KonfiguracjaTest, AlertSwitchIsOnOnlyWhenOnForEveryScope)
{
    EXPECT_TRUE(Konf.EnableChangeParamAlert());
    // Switching off one scope, here the user's, is enough to turn the whole answer to false.
    Konf.KonfUser->SetEnableChangeParamAlert(false);
    EXPECT_FALSE(Konf.EnableChangeParamAlert());
    // The setter of the module reaches the user scope as well, otherwise the false set above would
    // still win.
    Konf.SetEnableChangeParamAlert(true);
    EXPECT_TRUE(Konf.EnableChangeParamAlert());
}

TEST_F(KonfiguracjaTest, ServiceUnlockHoldsTheRowAgainstASecondAttachment)
{
    Konf.SetAktUserInicjalySerwis(QStringLiteral("AB"));
    // Stores 1 in option 500 and keeps its row locked. 77 is what the history entry gets as GDZIE,
    // with 500 as ID_GDZIE.
    Konf.KonfFirma->SetParamBlokada(500, 1, 77);

    TvhDatabase other;
    vhdbtest::ConnectEmbedded(other, Db.FirmaFile);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&other);
    TvhSQL update;
    update.SetDatabase(&other);
    update.SetTransaction(&tr);
    update.SetSQL(QStringLiteral("UPDATE KONFFIRMY SET WARTOSC = '0' WHERE NUMERPARAM = 500"));
    tr.vhBeginTrans(QString());
    // The row is held by the other attachment, so the update reports false instead of throwing.
    EXPECT_FALSE(update.vhExecQuery(QStringLiteral("-a-e")));
    // The failed attempt has to be ended here, because the same transaction is begun again after
    // the release.
    tr.vhRollback(QString());

    Konf.ZdejmijBlokady();
    tr.vhBeginTrans(QString());
    EXPECT_TRUE(update.vhExecQuery(QStringLiteral("-a-e")));
    // Rolled back on purpose: the update just had to be possible, and the stored value must still
    // be 1 below.
    tr.vhRollback(QString());

    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT WARTOSC FROM KONFFIRMY"), QStringList{QStringLiteral("1")});
    // Taking the unlock and ending it write one entry each. The closing entry belongs to no single
    // option, so its ID_GDZIE is 0.
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT GDZIE, ID_GDZIE, COROBIONO, NRKOLWPIS FROM HISTORIA ORDER BY NRKOLWPIS"),
              (QStringList{QStringLiteral("77|500|Serwis AB odblokował opcję.|1"),
                           QStringLiteral("203|0|Serwis AB zdjął blokady serwisowe.|2")}));
    // Nothing to end a second time.
    Konf.ZdejmijBlokady();
    // The second ZdejmijBlokady finds no unlock to end and adds no entry, so the count stays 2.
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT COUNT(*) FROM HISTORIA"), QStringList{QStringLiteral("2")});
}

// Another program's reader of the same table cannot change a held option; the refusal reaches it and
// nothing of it stays behind.
TEST_F(KonfiguracjaTest, AHeldOptionRefusesTheReaderOfASecondAttachmentUntilReleased)
{
    Konf.SetAktUserInicjalySerwis(QStringLiteral("AB"));
    Konf.KonfFirma->SetParamStr(501, QStringLiteral("stara"));
    Konf.KonfFirma->SetParamBlokada(500, 1, 77);

    TInnyProgram other(Db, Konf);
    TObsTabelaKonf& reader = other.Reader;
    Messages.Texts.clear();
    EXPECT_ANY_THROW(reader.SetParamInt(500, 0));
    EXPECT_EQ(Messages.Texts.size(), 1);
    // Option 501 can still be written: the lock covers the row of 500, not the table, and the
    // refusal before did not leave the reader stuck.
    reader.SetParamStr(501, QStringLiteral("nowa"));
    // Reads 1 and not the default 9. A second attachment sees committed data, so the value was
    // committed although the row is still held.
    EXPECT_EQ(reader.GetParamInt(500, 9), 1);

    Konf.ZdejmijBlokady();
    reader.SetParamInt(500, 0);
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY ORDER BY 1"),
              (QStringList{QStringLiteral("500|0"), QStringLiteral("501|nowa")}));
}

// Writing the text an option already holds is no change: neither this program nor another one is refused it
// while the service unlock holds the row; a different text still is.
TEST_F(KonfiguracjaTest, AHeldOptionTakesTheTextItAlreadyHoldsWithoutRefusal)
{
    Konf.SetAktUserInicjalySerwis(QStringLiteral("AB"));
    Konf.KonfFirma->SetParamBlokada(500, 1, 77);
    TInnyProgram other(Db, Konf);
    TObsTabelaKonf& reader = other.Reader;
    Messages.Texts.clear();

    EXPECT_NO_THROW(Konf.KonfFirma->SetParamInt(500, 1));
    // Repeating the unlock with the same value is accepted too, and the module does not block
    // itself.
    EXPECT_NO_THROW(Konf.KonfFirma->SetParamBlokada(500, 1, 77));
    EXPECT_NO_THROW(reader.SetParamInt(500, 1));
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
    // A different text needs a real write to the held row, so it is refused, with exactly one
    // message.
    EXPECT_ANY_THROW(reader.SetParamInt(500, 0));
    EXPECT_EQ(Messages.Texts.size(), 1);

    Konf.ZdejmijBlokady();
    EXPECT_EQ(Rows(Db.FirmaFile, "SELECT WARTOSC FROM KONFFIRMY WHERE NUMERPARAM = 500"), QStringList{QStringLiteral("1")});
}

// Builds the module without the fixture because it must be destroyed in the middle of the test
// while the databases stay open for the check.
TEST(KonfiguracjaShutdownTest, ClosingTheModuleEndsTheUnlocksUnderItsUser)
{
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    auto konf = std::make_unique<TKonfig>();
    konf->SetAktUser(7);
    konf->SetAktUserInicjalySerwis(QStringLiteral("AB"));
    konf->KonfFirma->SetParamBlokada(500, 1, 77);
    konf.reset();
    // The closing entry carries user 7, so the module must end its unlocks while its user is still
    // set.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT ID_UZYTKOWNIK, GDZIE, COROBIONO FROM HISTORIA "
                                                                    "ORDER BY NRKOLWPIS")),
              (QStringList{QStringLiteral("7|77|Serwis AB odblokował opcję."),
                           QStringLiteral("7|203|Serwis AB zdjął blokady serwisowe.")}));
}

} // namespace
