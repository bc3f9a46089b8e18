/*
 * Checks which settings of a document definition are shown, editable or marked as only shown for a
 * given group, kind and set of options. The tests pass these inputs to SetProperty and read single
 * settings back, by index or through a named accessor. Up to the last test the context is built in
 * memory, so the rules run without a database. The last test calls the SetProperty form that takes
 * no context, and its inputs come from rows that the fixture stores.
 */
#include "system/config/KonfiguracjaOxu.h"
#include "system/documents/DefDokParams.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Finds a setting by name, so the case tables do not depend on positions. An unknown name records
// a non-fatal failure and returns 0, so the caller goes on with the first setting and may report
// further mismatches; the failure carrying the name is the one to read.
int32_t Indeks(const char* nazwa)
{
    for (int32_t i = 0; i < TDefDokParams::IloscParametrow; ++i)
        if (TDefDokParams::NazwaParametru(i) == QLatin1String(nazwa))
            return i;
    ADD_FAILURE() << nazwa;
    return 0;
}

// Sets only the list entry and leaves the options at the defaults of TDefDokKontekst. A row built
// with it therefore describes the rules with no option changed.
TDefDokKontekst Kontekst(int32_t spis = 0)
{
    TDefDokKontekst k;
    k.Id_SpisDok = spis;
    return k;
}

TEST(DefDokParamsTest, SettingsStartEmptyInTheEditorsOrder)
{
    TDefDokParams params;
    // Positions 0 and 90 pin the order: a name inserted or removed between them shifts the later
    // one and fails here. SetProperty is not called, so the loop sees the state straight after
    // construction.
    EXPECT_EQ(TDefDokParams::NazwaParametru(0), QStringLiteral("WyrNr"));
    EXPECT_EQ(TDefDokParams::NazwaParametru(90), QStringLiteral("ProcDefAfterSaveDysp"));
    for (int32_t i = 0; i < TDefDokParams::IloscParametrow; ++i) {
        EXPECT_FALSE(params.Param(i).Show);
        EXPECT_FALSE(params.Param(i).Edit.Edit);
        EXPECT_FALSE(params.Param(i).Edit.OnlyShow);
        EXPECT_EQ(params.Param(i).Tag, 0);
        EXPECT_TRUE(params.Param(i).DisplayLabel.isEmpty());
    }
}

// The three flags are independent, so each row states them all. SpVatnagl in 10/11 is shown but
// not editable, KGOPobierzZDost in 10/10 is editable but not shown, and SpVatpoz in 20/370 is
// marked only shown although Show is false.
TEST(DefDokParamsTest, ShownAndEditableByGroupKindAndOptions)
{
    // Switching acceptance on is not enough by itself: with this context PodlegaAkcept opens for
    // 10/10 but stays closed for 30/460. The rows for 10/10 with a default context show it closed
    // without the options.
    TDefDokKontekst akcept;
    akcept.AkceptacjaDokumentow = true;
    akcept.AutoAkceptPoz = true;
    TDefDokKontekst serwis;
    serwis.UzytkownikSerwisowy = true;
    TDefDokKontekst bezMiesVat;
    bezMiesVat.MiesVAT = false;
    // Left at the defaults, where GenNrDostawyPartii is editable but marked only shown. Allowing
    // its editing clears OnlyShow, while setting the option to 0 clears Show and Edit and leaves
    // OnlyShow set.
    TDefDokKontekst partieBezEdycji;
    TDefDokKontekst partieZEdycja;
    partieZEdycja.EdycjaGenNrDostawyPartii = true;
    TDefDokKontekst partieWylaczone;
    partieWylaczone.GenNrDostawyPartii = 0;
    TDefDokKontekst mmAuto;
    mmAuto.MMAutoRealizacja = 2;
    const struct {
        int32_t grupa;
        int32_t rodzaj;
        TDefDokKontekst kontekst;
        const char* nazwa;
        bool show;
        bool edit;
        bool onlyShow;
    } cases[] = {
        {10, 10, Kontekst(10), "WyrNr", true, true, false},
        {10, 10, Kontekst(10), "SposOdset", true, true, false},
        {10, 10, Kontekst(10), "EwiVat", true, true, false},
        {10, 10, Kontekst(10), "DefDokKor", true, true, false},
        {10, 10, Kontekst(11), "DefDokKor", false, false, false},
        {10, 22, Kontekst(10), "DefDokKor", false, false, false},
        {10, 10, Kontekst(10), "DefDokRozOpak", true, true, false},
        {10, 10, Kontekst(10), "PodlegaRozrach", false, false, false},
        {20, 230, Kontekst(), "PodlegaRozrach", true, true, false},
        {40, 10, Kontekst(), "WyrNr", false, false, false},
        {10, 11, Kontekst(), "SpVatnagl", true, false, false},
        {80, 11, Kontekst(), "SpVatnagl", true, false, false},
        {20, 370, Kontekst(), "SpVatpoz", false, true, true},
        {20, 205, Kontekst(), "SpVatpoz", true, true, true},
        {10, 10, Kontekst(), "SpVatpoz", true, true, false},
        {10, 15, Kontekst(), "SpVatpoz", false, false, false},
        {10, 15, serwis, "SpVatpoz", true, true, false},
        {10, 10, Kontekst(), "PodlegaAkcept", false, false, false},
        {10, 10, Kontekst(), "DrukDokNieAkcept", false, false, false},
        {10, 10, Kontekst(), "AutoAkceptPoz", false, false, false},
        {10, 10, akcept, "PodlegaAkcept", true, true, false},
        {10, 10, akcept, "DrukDokNieAkcept", false, true, false},
        {10, 10, akcept, "AutoAkceptPoz", true, true, false},
        {30, 460, akcept, "PodlegaAkcept", false, false, false},
        {20, 480, akcept, "AutoAkceptPoz", true, true, false},
        {10, 10, Kontekst(), "KGOPobierzZDost", false, true, false},
        {30, 999, Kontekst(), "KGOPobierzZDost", false, false, false},
        {10, 10, Kontekst(), "MiesVAT", true, true, false},
        {10, 17, Kontekst(), "MiesVAT", false, false, false},
        {10, 10, bezMiesVat, "MiesVAT", false, false, false},
        {20, 205, partieBezEdycji, "GenNrDostawyPartii", true, true, true},
        {20, 205, partieZEdycja, "GenNrDostawyPartii", true, true, false},
        {20, 205, partieWylaczone, "GenNrDostawyPartii", false, false, true},
        {30, 420, Kontekst(), "MMAutoRealizacja", false, false, false},
        {30, 420, mmAuto, "MMAutoRealizacja", false, true, false},
        {40, 1210, Kontekst(), "GrupaKs", true, true, false},
        {40, 10, Kontekst(), "GrupaKs", false, false, false},
        {260, 10, Kontekst(), "GrupaKs", true, false, false},
        {30, 2000, Kontekst(), "GrupaKs", false, false, false},
        {260, 10, Kontekst(), "DokNaWybor", true, true, false},
        {320, 10, Kontekst(), "DokNaWybor", false, true, false},
        {240, 10, Kontekst(), "DefDekr", false, true, false},
        {20, 330, Kontekst(), "DefDokWyst", true, false, false},
        {20, 371, Kontekst(), "DefDokWyst", false, true, false},
        {10, 10, Kontekst(), "WymusSortPoz", true, true, false},
        {10, 105, Kontekst(), "WymusSortPoz", false, false, false},
        {30, 0, Kontekst(50), "WymusSortPoz", false, false, false},
        {30, 0, Kontekst(40), "SposSortPoz", true, true, false},
        {10, 2070, Kontekst(), "BlokadaZwiekszeniaIlosc", true, true, false},
        {20, 305, Kontekst(), "PowKorWymag", true, true, false},
        {20, 346, Kontekst(), "PowKorWymag", false, false, false},
        {10, 10, Kontekst(), "ZbijajPozCena", false, false, false},
        {350, 10, Kontekst(), "ZlecenieWymagany", false, false, false},
        {50, 10, Kontekst(), "ZlecenieWymagany", false, true, false},
        {20, 275, Kontekst(), "PrzedstHandlWymagany", false, true, false},
        {20, 205, Kontekst(), "PrzedstHandlWymagany", false, false, false},
        {10, 483, Kontekst(), "SpLiczVATFaNW", true, true, false},
        {20, 483, Kontekst(), "SpLiczVATFaNW", true, true, false},
        {20, 480, Kontekst(), "SpLiczVATFaNW", false, false, false},
        {30, 553, Kontekst(), "DefCeny", false, false, false},
        {30, 1, Kontekst(90), "ProcDefPotwDok", true, true, false},
        {350, 1, Kontekst(), "ProcDefAfterSaveDysp", true, true, false},
        {350, 1, Kontekst(), "ProcDefWerPoz", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nazwa << " " << c.grupa << "/" << c.rodzaj);
        // A new object for each row keeps the flags of one case from hiding a mistake in the next.
        TDefDokParams params;
        // The value 77 plays no part in the expected flags; it is there so that Id_DefDok can be
        // seen to return the id passed in.
        params.SetProperty(c.grupa, c.rodzaj, 77, c.kontekst);
        const TDefDokParam& param = params.Param(Indeks(c.nazwa));
        EXPECT_EQ(param.Show, c.show);
        EXPECT_EQ(param.Edit.Edit, c.edit);
        EXPECT_EQ(param.Edit.OnlyShow, c.onlyShow);
        EXPECT_EQ(params.Id_DefDok(), 77);
    }
}

TEST(DefDokParamsTest, OptionsOpenTheirSettings)
{
    const struct {
        // Lambdas without captures convert to plain function pointers, so each row can carry the
        // one option it switches on.
        void (*ustaw)(TDefDokKontekst&);
        int32_t grupa;
        int32_t rodzaj;
        const char* nazwa;
    } cases[] = {
        {[](TDefDokKontekst& k) { k.ObslugaKolumnyKs = true; }, 20, 205, "KolumnaKs"},
        {[](TDefDokKontekst& k) { k.DokPrzesylElektron = true; }, 70, 1, "DokPrzesylElektron"},
        {[](TDefDokKontekst& k) { k.RodzajGrupKartDoZakresuPoz = true; }, 30, 434, "RodzajGrupKartDoZakresuPoz"},
        {[](TDefDokKontekst& k) { k.PokazSposZaliczeniaDoKosztow = true; }, 20, 205, "SposZaliczeniaDoKosztow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        TDefDokParams params;
        TDefDokKontekst kontekst;
        // The first call, with default options, proves the setting is closed for this group and
        // kind. The second differs only by the option, so the change to editable must come from
        // it, and it also shows that a repeated call on the same object works the flags out again.
        params.SetProperty(c.grupa, c.rodzaj, 1, kontekst);
        EXPECT_FALSE(params.Param(Indeks(c.nazwa)).Edit.Edit);
        c.ustaw(kontekst);
        params.SetProperty(c.grupa, c.rodzaj, 1, kontekst);
        EXPECT_TRUE(params.Param(Indeks(c.nazwa)).Edit.Edit);
    }
}

TEST(DefDokParamsTest, KGOIsNeverShown)
{
    TDefDokParams params;
    // Covers 4 groups times 700 kinds, 2800 combinations. The ASSERT leaves the test at the first
    // failure instead of reporting thousands. Only Show is checked, since the setting may still be
    // editable while hidden.
    for (int32_t grupa : {10, 20, 30, 80})
        for (int32_t rodzaj = 0; rodzaj < 700; ++rodzaj) {
            params.SetProperty(grupa, rodzaj, 1, Kontekst());
            ASSERT_FALSE(params.KGOPobierzZDost().Show) << grupa << "/" << rodzaj;
        }
}

TEST(DefDokParamsTest, ReceiptLabelByKindAndListEntry)
{
    // Both the kind and the list entry count: 410 with entry 40 gives tag 2, while 410 with entry
    // 0 gives tag 0 and an empty label.
    const struct {
        int32_t rodzaj;
        int32_t spis;
        int32_t tag;
        const char* etykieta;
    } cases[] = {{420, 40, 1, "Automatyczny dokument MM+"},
                 {410, 40, 2, "Dok. PZ dla mag. konsygnacyjnych"},
                 {493, 0, 3, "Automatyczny dokument opak. MM+"},
                 {446, 0, 4, "Automatyczny dok. PW grupowa zamiana kart."},
                 {444, 0, 5, "Automatyczny dok. PW zamiana kartoteki"},
                 {445, 0, 6, "Automatyczny dok. PW zamiana kartotek"},
                 {410, 0, 0, ""}};
    // One object serves all rows on purpose. The last row must bring the tag back from 6 to 0 and
    // empty the label left by kind 445, which a new object per row would not prove.
    TDefDokParams params;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rodzaj);
        params.SetProperty(30, c.rodzaj, 1, Kontekst(c.spis));
        EXPECT_EQ(params.MMPrzyjecie().Tag, c.tag);
        EXPECT_EQ(params.MMPrzyjecie().DisplayLabel, QString::fromUtf8(c.etykieta));
    }
}

// The kind's list entry comes from the company database and the options from the invoicing configuration.
class DefDokParamsBazaTest : public ::testing::Test {
protected:
    DefDokParamsBazaTest()
    {
        // RODZAJDOK is created here, while KONFFIRMY must already exist for the last insert to
        // work. The grant lets database users other than the table's creator read it.
        Db.FirmaFile.Execute(QStringLiteral(
            "CREATE TABLE RODZAJDOK (ID_RODZAJDOK INTEGER NOT NULL PRIMARY KEY, ID_SPISDOK INTEGER);"
            "GRANT ALL ON RODZAJDOK TO PUBLIC;"
            "INSERT INTO RODZAJDOK VALUES (410, 40);"
            "INSERT INTO RODZAJDOK VALUES (10, 10);"
            "INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (193, '1');"));
    }

    // Members are built in this order and destroyed in reverse, so the databases exist before the
    // configuration object and outlive it.
    TSystemAndCompany Db;
    TkonfOxu Konf;
};

TEST_F(DefDokParamsBazaTest, SetPropertyReadsTheListEntryAndTheOptions)
{
    TDefDokParams params;
    // Kind 410 gets tag 2 only with list entry 40, so this result shows that the row (410, 40) was
    // read.
    params.SetProperty(30, 410, 5);
    EXPECT_EQ(params.MMPrzyjecie().Tag, 2);
    EXPECT_TRUE(params.MMPrzyjecie().Show);
    // Entry 10 is needed for DefDokKor, which is hidden for the same kind with entry 11.
    // PodlegaAkcept is closed for 10/10 in a default context, so finding it editable shows that
    // the options were read as well.
    params.SetProperty(10, 10, 6);
    EXPECT_TRUE(params.DefDokKor().Show);
    EXPECT_TRUE(params.PodlegaAkcept().Edit.Edit);
    EXPECT_FALSE(params.SpVatpoz().Edit.OnlyShow);
}

} // namespace
