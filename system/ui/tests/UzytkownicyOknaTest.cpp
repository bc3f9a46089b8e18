/*
 * Exercises the user account editor and the password change window through the module that opens
 * them, with a temporary database behind it. A callback fills in the modal window and presses its
 * buttons while the module call waits; afterwards the test reads the tables directly to see what
 * was stored. It also reads the operation register, because a saved change must leave an entry and
 * a refused or cancelled one must not.
 */
#include "system/session/ui/oUzytkownicyEd.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "system/register/RejestrOper.h"
#include "system/session/vhUserPaswd.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "system/ui/tests/OknaTestSupport.h"
#include "windows/edit/RegisterHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using oknatest::TPrzyOknie;

namespace {

// Builds the schema and the starting rows. The generator stands at 100, so the first account added
// gets id 101. User 5 is tied to password rule 1 with a minimum length of 6, while user 6 has no
// rule.
QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("UZYTKOWNIK"), QStringLiteral("GRUPAUZYT"),
                                     QStringLiteral("REGULYHASEL"), QStringLiteral("PRAWODOFIRMY"),
                                     QStringLiteral("FIRMA")})
           + systest::RejestrOperDdl() + QStringLiteral(R"(
GRANT ALL ON REJESTROPER TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_REJESTROPER TO PUBLIC;
GRANT EXECUTE ON PROCEDURE REJESTROPER_ADD TO PUBLIC;
GRANT ALL ON REJESTROPER TO PROCEDURE REJESTROPER_ADD;
CREATE GENERATOR GEN_UZYTKOWNIK;
SET GENERATOR GEN_UZYTKOWNIK TO 100;
GRANT USAGE ON GENERATOR GEN_UZYTKOWNIK TO PUBLIC;
INSERT INTO REGULYHASEL (ID_REGULYHASEL, OKRES_WAZN, MIN_DL_HASLA, ROZNEHASLO, UWZG_WIEL_LIT) VALUES (1, 30, 6, 1, 0);
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (1, 'Administratorzy');
INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (2, 'Kasa');
INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR) VALUES (1, 'ALFA');
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, AKTYWNY, ID_REGULYHASEL)
  VALUES (5, 2, 'Kasjer', 'Nowak Anna', 1, 1);
INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, AKTYWNY) VALUES (6, 2, 'magazyn', 'Lis Ewa', 1);
)");
}

class UzytkownicyOknaTest : public ::testing::Test {
protected:
    // The module is created last, once the connection, the global system database and transaction,
    // and the register are all in place.
    UzytkownicyOknaTest()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Db, File);
        Tr.SetDefaultDatabase(&Db);
        GlobalSystemDatabase = &Db;
        GlobalSystemTransaction = &Tr;
        // The password is written separately from the DDL because its stored form is computed at
        // run time by the test helper.
        File.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET HASLO = '%1' WHERE ID_UZYTKOWNIK = 5;")
                         .arg(sessiontest::HasloTestowe(QStringLiteral("Stare123"))));
        Rejestr.SetDatabase(&Db);
        Rejestr.SetId_Uzytkownik(7);
        // Hands out the register only for this fixture's database; for any other it returns null.
        EditRegister::RejestrDlaBazy = [this](const TFbDatabase* db) { return db == &Db ? &Rejestr : nullptr; };
        Modul = std::make_unique<TDMuzytkownikEd>();
    }
    ~UzytkownicyOknaTest() override
    {
        // The module goes first, while the global database and transaction it was created under
        // are still set.
        Modul.reset();
        EditRegister::RejestrDlaBazy = nullptr;
        PresetAnswers.clear();
        GlobalSystemDatabase = nullptr;
        GlobalSystemTransaction = nullptr;
    }
    QStringList Rows(const QString& sql) { return systest::Rows(File, sql); }

    // Members are destroyed in reverse order, so the module, register, transaction and connection
    // are gone before the temporary database. Keep File declared first.
    vhtest::TempFirebirdDatabase File{Ddl()};
    vhdbtest::TMessageCapture Messages;
    TvhDatabase Db;
    TvhTransaction Tr;
    TRejestrOper Rejestr;
    std::unique_ptr<TDMuzytkownikEd> Modul;
};

TEST_F(UzytkownicyOknaTest, AnAccountAddedInTheEditorIsSavedWithItsPasswordAndRegistered)
{
    // Starts as true so that the later check also fails if the window was never shown.
    bool passwordSwitchOpen = true;
    TPrzyOknie<TfUzytkownicyEd> przy([&](TfUzytkownicyEd& okno) {
        passwordSwitchOpen = okno.chbEditPasswd->isEnabled();
        okno.DBEdit1->setText(QStringLiteral("nowy"));
        okno.DBEdit2->setText(QStringLiteral("Wiśniewski Piotr"));
        okno.DBLCB_Grupy->setCurrentIndex(okno.DBLCB_Grupy->findText(QStringLiteral("Kasa")));
        okno.E_paswd1->setText(QStringLiteral("Tajne9"));
        okno.E_paswd2->setText(QStringLiteral("Tajne9"));
        QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    });
    int32_t id = 0;
    // F3 adds an account. The id goes in as 0 and comes back holding the new key, 101.
    ASSERT_TRUE(Modul->ObsKl(Global::F3, id));
    EXPECT_EQ(id, 101);
    EXPECT_FALSE(passwordSwitchOpen);
    const QStringList row = Rows(QStringLiteral("SELECT LOGIN, ID_GRUPAUZYT, HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 101"));
    ASSERT_EQ(row.size(), 1);
    // Fields are joined with a bar: the login, then 2 for the group "Kasa" picked by its text,
    // then the stored password.
    EXPECT_TRUE(row.front().startsWith(QStringLiteral("nowy|2|"))) << row.front().toStdString();
    // Section 2 with no end takes everything after the second bar, so a bar inside the stored
    // password would not cut it short. The check also needs the account's id, 101.
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Tajne9"), 101, row.front().section(u'|', 2)));
    const QStringList register_ = Rows(QStringLiteral("SELECT ID_UZYTKOWNIK, ID_GDZIE, COROBIONO FROM REJESTROPER"));
    ASSERT_EQ(register_.size(), 1);
    // Id_Uzytkownik 7 is the one set on the register, 101 is the row it concerns, and the text
    // opens with the key used.
    EXPECT_TRUE(register_.front().startsWith(QStringLiteral("7|101|F3: "))) << register_.front().toStdString();
}

TEST_F(UzytkownicyOknaTest, TheEditorTakesAtMostTwentyCharactersOfTheLoginAndFiftyOfTheName)
{
    QList<qsizetype> lengths;
    TPrzyOknie<TfUzytkownicyEd> przy([&](TfUzytkownicyEd& okno) {
        for (QLineEdit* edit : {okno.DBEdit1, okno.DBEdit2}) {
            edit->setFocus();
            // Sixty characters exceed both limits, so the lengths left in the fields are the
            // limits themselves: 20 for the login and 50 for the name.
            QTest::keyClicks(edit, QString(60, u'x'));
            lengths << edit->text().size();
        }
        QTest::mouseClick(okno.BBanuluj, Qt::LeftButton);
    });
    int32_t id = 0;
    EXPECT_FALSE(Modul->ObsKl(Global::F3, id));
    EXPECT_EQ(lengths, QList<qsizetype>({20, 50}));
    // A cancelled add must leave no row behind; the typed login would begin with "xx".
    EXPECT_TRUE(Rows(QStringLiteral("SELECT LOGIN FROM UZYTKOWNIK WHERE LOGIN STARTING WITH 'xx'")).isEmpty());
}

TEST_F(UzytkownicyOknaTest, ARefusedSaveKeepsTheEditorOpenAndCancelWritesNothing)
{
    QStringList seen;
    TPrzyOknie<TfUzytkownicyEd> przy([&](TfUzytkownicyEd& okno) {
        EXPECT_EQ(okno.DBEdit1->text(), QStringLiteral("magazyn"));
        // For an existing account the password fields come into play through this switch, so it is
        // ticked before they are filled. The two entries differ only in the last letter.
        okno.chbEditPasswd->setChecked(true);
        okno.E_paswd1->setText(QStringLiteral("abcdef"));
        okno.E_paswd2->setText(QStringLiteral("abcdeg"));
        okno.DBEdit2->setText(QStringLiteral("Zmieniona"));
        QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
        // Read between the two clicks: the refused save must leave the window open with the cursor
        // in the repeated password. Cancel then ends the edit.
        seen << QString::number(okno.isVisible()) << QString::number(okno.E_paswd2->hasFocus());
        QTest::mouseClick(okno.BBanuluj, Qt::LeftButton);
    });
    int32_t id = 6;
    EXPECT_FALSE(Modul->ObsKl(Global::F5, id));
    EXPECT_EQ(seen, QStringList({"1", "1"}));
    EXPECT_EQ(Messages.Texts, QStringList(QStringLiteral("Niezgodność hasła.")));
    // The new name was typed before the refused save, so finding the old one shows that the other
    // fields were not written either.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAZWISKOIMIE FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 6")),
              QStringList(QStringLiteral("Lis Ewa")));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT COROBIONO FROM REJESTROPER")).isEmpty());
}

TEST_F(UzytkownicyOknaTest, APasswordChangeFollowsTheRuleAndIsRegisteredUnderTheUser)
{
    // Two attempts in one showing of the window. "Nowe" has 4 characters against the required 6
    // and is refused with a message; the window stays open, and "Nowe1234" with 8 is then saved.
    TPrzyOknie<TfUzytkownicyZmianaHasla> przy([&](TfUzytkownicyZmianaHasla& okno) {
        EXPECT_EQ(okno.L_Login->text(), QStringLiteral("Kasjer"));
        okno.E_OldPaswd->setText(QStringLiteral("Stare123"));
        okno.E_paswd1->setText(QStringLiteral("Nowe"));
        okno.E_paswd2->setText(QStringLiteral("Nowe"));
        QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
        okno.E_paswd1->setText(QStringLiteral("Nowe1234"));
        okno.E_paswd2->setText(QStringLiteral("Nowe1234"));
        QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    });
    // The old stored form has to be read before the change overwrites it; it is needed at the end
    // to check that the register entry does not contain it.
    const QString przed = Rows(QStringLiteral("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5")).value(0);
    EXPECT_TRUE(Modul->ZmianaHasla(5, &Rejestr));
    ASSERT_EQ(Messages.Texts.size(), 1);
    EXPECT_TRUE(Messages.Texts.front().startsWith(
        QStringLiteral("Zgodnie z wybraną regułą hasła, długość nowego hasła powinna wynosić przynajmniej 6")));
    const QStringList stored = Rows(QStringLiteral("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Nowe1234"), 5, stored.front()));
    // The entry is filed under user 5, yet the register passed in must still carry its own user,
    // 7, afterwards.
    EXPECT_EQ(Rejestr.Id_Uzytkownik(), 7);
    // One entry, for the saved change only, and no password in it in any form.
    const QStringList register_ = Rows(QStringLiteral("SELECT ID_UZYTKOWNIK, ID_GDZIE, COROBIONO FROM REJESTROPER"));
    ASSERT_EQ(register_.size(), 1);
    // Both numbers are 5: the user who made the change and the account changed are the same.
    EXPECT_TRUE(register_[0].startsWith(QStringLiteral("5|5|")));
    for (const QString& haslo : {przed, stored.front(), QStringLiteral("Nowe1234"), QStringLiteral("Stare123")})
        EXPECT_FALSE(register_[0].contains(haslo)) << haslo.toStdString();
}

} // namespace
