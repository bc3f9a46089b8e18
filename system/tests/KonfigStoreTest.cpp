/*
 * Checks the six configuration scopes against temporary Firebird databases, one for the system and
 * one for the company. The fixture registers the scopes before each test, which then takes them
 * from the register together with the store each one offers. Values travel in a TParamValue
 * through saveParam and loadParam, and SQL on the tables themselves confirms what was stored, so a
 * mistake made alike in writing and reading would still show.
 */
#include "system/config/KonfigTypesReg.h"
#include "system/tests/SystemTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class KonfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Register.RejestrujTypyKonfiguracji(); }

    // Declared before the register, so the databases exist when it is built and are destroyed
    // after it.
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfigTypesRegister Register;
};

TEST_F(KonfigStoreTest, SixScopesWithTheirNamesPlacesAndRights)
{
    const struct {
        TKonfigType* type;
        const char* code;
        const char* name;
        int32_t operId;
        int32_t windowId;
        int32_t right;
        // Chooses both the database and the window's database kind: true expects Db.System with
        // rboSystem, false Db.Firma with rboFirma.
        bool system;
        const char* subjectText;
        const char* bitmap;
    } cases[] = {
        {Register.ktFirma, "00", "Parametry zapisywane w firmie", 318, 37480, 37740, false, "", "ICNK_K_FIRMA"},
        {Register.ktUzytkownika, "01", "Parametry użytkownika zapisywane w systemie", 24, 37500, 37750, true,
         "Zmiana dla użytkownika (ID)", "ICNK_K_USER_SYS"},
        {Register.ktProgramu, "02", "Parametry programu", 22, 37470, 37770, true, "", "ICNK_K_PROGRAM"},
        {Register.ktStanowiska, "03", "Parametry stanowiska zapisywane w systemie", 23, 37490, 37760, true,
         "Zmiana dla stanowiska (ID)", "ICNK_K_STAN_SYS"},
        {Register.ktStanowiskoFirma, "04", "Parametry stanowiska zapisywane w firmie", 319, 37510, 37790, false,
         "Zmiana dla stanowiska (ID)", "ICNK_K_STAN_FIRMA"},
        {Register.ktUzytkownikFirma, "05", "Parametry użytkownika zapisywane w firmie", 320, 37520, 37780, false,
         "Zmiana dla użytkownika (ID)", "ICNK_K_USER_FIRM"},
    };
    EXPECT_TRUE(Register.ReadParamsFromDatabase);
    QList<QImage> pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.type->helptopic, QString::fromUtf8(c.code));
        EXPECT_EQ(c.type->Name(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.type->RejestrOperID, c.operId);
        EXPECT_EQ(c.type->RejestrOperWindowID, c.windowId);
        EXPECT_EQ(c.type->NumerPrawaDoEdycji(), c.right);
        EXPECT_EQ(c.type->DataBaseToOper, c.system ? &Db.System : &Db.Firma);
        EXPECT_EQ(c.type->RodzajBazyOkna, c.system ? rboSystem : rboFirma);
        EXPECT_EQ(c.type->Store().Database(), c.system ? &Db.System : &Db.Firma);
        // Tests the first character of the text: the scopes with "" have no owner and must not
        // write one to the register.
        EXPECT_EQ(c.type->WriteSubjectToOper, *c.subjectText != 0);
        EXPECT_EQ(c.type->SubjectRegOperText, QString::fromUtf8(c.subjectText));
        EXPECT_FALSE(c.type->PrawoDoEdycji());
        EXPECT_EQ(c.type->BitmapName, QString::fromUtf8(c.bitmap));
        EXPECT_EQ(c.type->BtnBitmapName, QString::fromUtf8(c.bitmap) + QStringLiteral("_32_16"));
        // The tree's picture, and the button's: the picture and its greyed form side by side.
        EXPECT_EQ(c.type->Bitmap.size(), QSize(16, 16));
        EXPECT_EQ(c.type->BtnBitmap.size(), QSize(32, 16));
        // QImage also compares pixel formats, so both sides are brought to ARGB32 first. Only the
        // left 16 by 16 half is compared; the greyed half is checked by size alone.
        EXPECT_EQ(c.type->BtnBitmap.copy(0, 0, 16, 16).convertToFormat(QImage::Format_ARGB32),
                  c.type->Bitmap.convertToFormat(QImage::Format_ARGB32));
        pictures << c.type->Bitmap.convertToFormat(QImage::Format_ARGB32);
    }
    // Each scope has a picture of its own.
    for (qsizetype i = 0; i < pictures.size(); ++i)
        for (qsizetype j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

TEST_F(KonfigStoreTest, SaveInsertsThenUpdatesAndLoadFindsTheRow)
{
    const struct {
        TKonfigType* type;
        // KONFUZYT and KONFSTANOW exist in both databases, so the file, not the table name,
        // separates a system scope from its company counterpart.
        vhtest::TempFirebirdDatabase* file;
        const char* sql;
    } cases[] = {
        {Register.ktFirma, &Db.FirmaFile, "SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY"},
        {Register.ktProgramu, &Db.SystemFile, "SELECT NUMERPARAM, WARTOSC FROM KONFPROGR"},
        {Register.ktUzytkownika, &Db.SystemFile, "SELECT NUMERPARAM, ID_UZYTKOWNIK, WARTOSC FROM KONFUZYT"},
        {Register.ktUzytkownikFirma, &Db.FirmaFile, "SELECT NUMERPARAM, ID_UZYTKOWNIK, WARTOSC FROM KONFUZYT"},
        {Register.ktStanowiska, &Db.SystemFile, "SELECT NUMERPARAM, ID_STANOW, WARTOSC FROM KONFSTANOW"},
        {Register.ktStanowiskoFirma, &Db.FirmaFile, "SELECT NUMERPARAM, ID_STANOW, WARTOSC FROM KONFSTANOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->helptopic.toStdString());
        TKonfigReadSave& store = c.type->Store();
        TParamValue value(12);
        // A missing row is not a failure: loadParam returns true and leaves the value null with an
        // empty text.
        ASSERT_TRUE(store.loadParam(12, 4, value));
        EXPECT_TRUE(value.IsNull());
        EXPECT_TRUE(value.Value().isEmpty());

        value.SetAsString(QStringLiteral("pierwsza"));
        ASSERT_TRUE(store.saveParam(12, 4, value));
        // The apostrophe would break a statement that pasted the text in unescaped. This second
        // save must also replace the first row, since an added one would make the list below two
        // rows long.
        value.SetAsString(QStringLiteral("druga's"));
        ASSERT_TRUE(store.saveParam(12, 4, value));
        // Scopes with an owner select one more column, so the row reads "12|4|druga's" there and
        // "12|druga's" elsewhere.
        const QString owner = store.HasOwner() ? QStringLiteral("4|") : QString();
        EXPECT_EQ(TSystemAndCompany::Rows(*c.file, QString::fromUtf8(c.sql)),
                  QStringList{QStringLiteral("12|") + owner + QStringLiteral("druga's")});

        // A fresh object, so the text can only come from the database and not from the value just
        // saved.
        TParamValue read(12);
        ASSERT_TRUE(store.loadParam(12, 4, read));
        EXPECT_FALSE(read.IsNull());
        EXPECT_EQ(read.Value(), QStringLiteral("druga's"));
    }
}

// The column decides how long a value may be, not the width the table's class names for it.
TEST_F(KonfigStoreTest, ValuesAsLongAsTheColumnAllowsKeepEveryCharacter)
{
    TKonfigReadSave& store = Register.ktUzytkownika->Store();
    // 600 apostrophes and the 6 letters of "koniec" make 606 characters. Quotes left doubled in
    // the table would raise that count, and a cut value would lose its ending.
    const QString text = QString(600, u'\'') + QStringLiteral("koniec");
    TParamValue value(263);
    value.SetAsString(text);
    ASSERT_TRUE(store.saveParam(263, 7, value));
    TParamValue read(263);
    ASSERT_TRUE(store.loadParam(263, 7, read));
    EXPECT_EQ(read.Value(), text);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT CHAR_LENGTH(WARTOSC) FROM KONFUZYT")),
              QStringList{QStringLiteral("606")});
}

// Every store reports a refused write the same way, with an owner or without.
TEST_F(KonfigStoreTest, AFailedSaveRollsBackAndRaisesInEveryStore)
{
    TParamValue tooLong(8);
    // The 606 characters of the test above fit the column; 1100 must be refused by it.
    tooLong.SetAsString(QString(1100, u'x'));
    EXPECT_ANY_THROW(Register.ktFirma->Store().saveParam(8, 0, tooLong));
    EXPECT_ANY_THROW(Register.ktProgramu->Store().saveParam(8, 0, tooLong));
    EXPECT_ANY_THROW(Register.ktUzytkownika->Store().saveParam(8, 3, tooLong));
    // No row at all may remain, neither a shortened value nor an empty one.
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT * FROM KONFFIRMY")).isEmpty());
    EXPECT_TRUE(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT * FROM KONFUZYT")).isEmpty());

    // The store is usable again after the failure.
    TParamValue fine(8);
    fine.SetAsString(QStringLiteral("ok"));
    EXPECT_TRUE(Register.ktUzytkownika->Store().saveParam(8, 3, fine));
}

} // namespace
