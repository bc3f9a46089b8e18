/*
 * Pins the contract of TRRUtil, a base class whose methods stand in for a settlement module:
 * creators give null, questions give false, zero or nothing, and arguments passed by reference
 * stay as they were. A module derives from it, overrides the operations it serves and is installed
 * in the global pointer GlobalRRUtil, through which callers reach it. The tests call the base
 * directly, then through an installed module, and finally check that the module is freed when the
 * program ends. Since the pointer is shared by the whole process, a test that sets it must clear
 * it again.
 */
#include "system/shared/zgRRUtil.h"

#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "system/tests/SystemTestSupport.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Global::Tklawisz;

// The handlers get a real transaction and query of a company database.
class RRUtilTest : public ::testing::Test {
protected:
    // The connection is made before the transaction and query are attached to it. The query is
    // only prepared here; a test that needs it active opens it itself.
    RRUtilTest()
    {
        vhdbtest::ConnectEmbedded(Db, File);
        Tr.SetDefaultDatabase(&Db);
        Query.SetDatabase(&Db);
        Query.SetTransaction(&Tr);
        Query.SetSQL({QStringLiteral("SELECT COUNT(*) FROM ROZLICZENIE")});
    }

    // Declared first and so destroyed last: the query, transaction and connection are gone before
    // the database file is removed.
    vhtest::TempFirebirdDatabase File{systest::GeneratedTables({QStringLiteral("ROZLICZENIE")})};
    TvhDatabase Db;
    TvhTransaction Tr;
    TvhQuery Query;
    QObject Obr;
};

TEST_F(RRUtilTest, TheBaseCreatesNoHandler)
{
    TRRUtil u;
    // The lambdas hide the differing parameter lists, so that one loop can check every creator for
    // null.
    const std::function<QObject*()> tworzenia[] = {
        [&] { return u.ObrDokKBI_AutoUtargCreate(rkKasa); },
        [&] { return u.ObrDokKBI_AutoZPotwGmCreate(rkBank); },
        [&] { return u.ObrDokKBI_AutoZPotwGmZmianaSplatyCreate(rkInne); },
        [&] { return u.fDokGmEdPotwPrzenRozrach_Create(&Obr); },
        [&] { return u.ObrDokKBIPalecRozliczKarta_Create(rkTerminal); },
        [&] { return u.ObrDokKBIPalec_Create(rkNone); },
        [&] { return u.DMRozrach_CreateRozrach(&Obr, &Tr); },
        [&] { return u.ObrDokPrzenRozrachAutoPotwGm_Create(); },
        [&] { return u.ObrDokPrzenRozrachAutoPotwGm_CreateTrans(&Tr); },
        [&] { return u.ObrDokPrzenRozrachAutoPotwGm_FaktoringCreate(); },
        [&] { return u.ObrDokPrzenRozrachAutoPotwGm_UmowKredCreate(); },
        [&] { return u.RozbijNaRaty_Create(&Obr); },
        [&] { return u.RozbijNaRaty_CreateWal(&Obr, true); },
        [&] { return u.myImpExpPlikTXTBORozrach_MMCreate(3); },
    };
    for (const auto& tworzenie : tworzenia)
        EXPECT_EQ(tworzenie(), nullptr);
    EXPECT_EQ(u.fDokGmEdPotwPrzenRozrach_CB_SpPl(&Obr), nullptr);
}

TEST_F(RRUtilTest, TheBaseAnswersFalseZeroOrNothingAndLeavesItsOutArgumentsAlone)
{
    // Opening the query also starts the transaction. Both must be live before the handlers run,
    // because the end of the test checks that they were left alone.
    ASSERT_TRUE(Query.vhOpen(QString()));
    TRRUtil u;
    // The start values are distinct and not zero, and zmieniono is true, so an argument that was
    // cleared or swapped would show up in the comparisons at the end.
    int32_t id = 77, kontrah = 3, syntetyka = 4, sposob = 9, rozliczenie = 5;
    Currency kwota = Currency::FromRaw(125000);
    QString karta = QStringLiteral("K1");
    TDateTime termin(45000.0);
    bool zmieniono = true;

    // The lambdas capture by reference, so the calls work on the same variables, and one
    // comparison after the loop covers them all.
    const std::function<bool()> pytania[] = {
        [&] { return u.ObrDokKBI_ObsKl(&Obr, Global::F3, 1, 2, id); },
        [&] { return u.ObrDokKBIPalecRozliczKarta_ObsKl(&Obr, Global::F5, 1, 2, id); },
        [&] { return u.ObrDokKBIPalec_ObsKl(&Obr, Global::F2, 1, 2, id); },
        [&] { return u.ObrDokPrzenRozrachAutoPotwGm_ObsKl(&Obr, Global::CtrlA, id); },
        [&] {
            return u.fDokGmEdPotwPrzenRozrach_Run(&Obr, 10, rspKarta, kwota, kontrah, syntetyka, karta, termin,
                                                  TDateTime(45001.0), true, sposob);
        },
        [&] { return u.RozbijNaRaty_RozbijNaRaty(&Obr, 5, 100); },
        [&] { return u.oDrukDokGm_PodgladDokumentKBI(1, 2); },
        [&] { return u.oDrukDokGm_DrukujDokumentKBI(1, 2); },
        [&] { return u.oDrukDokGm_WyslijDokumentKBI(1, 2, true); },
        [&] { return u.oDokGmNierozDlaKontrah_GetDoKompensaty(&Obr, 3, true, rozliczenie, 1, false); },
        [&] { return u.RozliczDokumentyPoDodNrDokSplac(&Obr, 5, QStringLiteral("KP 1"), 10, true, true); },
        [&] {
            return u.RozliczDokumentyPoDodNrDokSplacKwoty(&Obr, 5, QStringLiteral("KP 1"), QStringLiteral("10"), 10,
                                                          true, true);
        },
    };
    for (const auto& pytanie : pytania)
        EXPECT_FALSE(pytanie());
    EXPECT_EQ(u.ObrDokKBIPalecRozliczKarta_DataWprowadzania(&Obr), TDateTime());
    EXPECT_EQ(u.ObrDokKBIPalecRozliczKarta_ID_RaportKBI(&Obr), 0);
    EXPECT_TRUE(u.DajListeDokRozliczonychAutomatycznie(&Obr).isEmpty());

    // These calls return nothing, so only their side effects can be checked: the variables, the
    // query and the transaction after them.
    u.oNierozShow_PokazSplaty(Global::F2, 5, zmieniono, zdrZestawNaDzien, &Tr);
    u.DMRozrach_DodajSplateGM_KBI(&Obr, &Tr, 1, termin, 2, 3, kwota, rspKBI);
    u.DMRozrach_DodajSplateGM_Kompensata(&Obr, &Tr, 1, termin, 2, 3, kwota, rspKompensata);
    u.UpdateRozZPRzenFaktoring(&Tr, 1, termin);
    u.myImpExpPlikTXTBORozrach_QueryDane(&Obr, &Query);
    u.myImpExpPlikTXTBORozrach_RunExport(&Obr);
    u.myImpExpPlikTXTBORozrach_RunImport(&Obr, 1);
    u.DodajPrzelew(1, 2, QStringLiteral("PL61109010140000071219812874"), QStringLiteral("Wypłata"),
                   QStringLiteral("Bank"), kwota, termin);

    EXPECT_EQ(std::tuple(id, kontrah, syntetyka, sposob, rozliczenie), std::tuple(77, 3, 4, 9, 5));
    EXPECT_EQ(kwota, Currency::FromRaw(125000));
    EXPECT_EQ(karta, QStringLiteral("K1"));
    EXPECT_EQ(termin, TDateTime(45000.0));
    EXPECT_TRUE(zmieniono);
    // An open query and a running transaction show that no handler closed the one or ended the
    // other, though both were passed in.
    EXPECT_TRUE(Query.Active());
    EXPECT_TRUE(Tr.InTransaction());
    EXPECT_EQ(Query.Fields()[0]->AsInteger(), 0);
}

// A settlement module that serves two operations.
class TRozrachunki : public TRRUtil {
public:
    // Serves F3 only. For another key it answers false and leaves the identifier untouched, as the
    // base does.
    bool ObrDokKBI_ObsKl(QObject*, Tklawisz AklEd, int32_t, int32_t, int32_t& Id_DokKBI) override
    {
        if (AklEd != Global::F3)
            return false;
        Id_DokKBI = 42;
        return true;
    }
    QString DajListeDokRozliczonychAutomatycznie(QObject*) override { return QStringLiteral("FA 1/2024"); }
};

TEST_F(RRUtilTest, TheInstalledModuleAnswersWhatItServes)
{
    // A module left behind by another test would be overwritten and lost, so the test stops here
    // if the pointer is not empty.
    ASSERT_EQ(GlobalRRUtil, nullptr);
    GlobalRRUtil = new TRozrachunki;
    int32_t id = 0;
    EXPECT_TRUE(GlobalRRUtil->ObrDokKBI_ObsKl(&Obr, Global::F3, 1, 2, id));
    EXPECT_EQ(id, 42);
    // TRozrachunki does not override this operation, so the call falls through to the base even
    // for F3.
    EXPECT_FALSE(GlobalRRUtil->ObrDokKBIPalec_ObsKl(&Obr, Global::F3, 1, 2, id));
    EXPECT_EQ(GlobalRRUtil->DajListeDokRozliczonychAutomatycznie(&Obr), QStringLiteral("FA 1/2024"));
    EXPECT_EQ(GlobalRRUtil->DMRozrach_CreateRozrach(&Obr, &Tr), nullptr);
    delete GlobalRRUtil;
    // Without the reset the pointer would refer to freed memory, and the release at the program
    // end would delete the module a second time.
    GlobalRRUtil = nullptr;
}

class TZglaszanyRozrachunki : public TRRUtil {
public:
    // Writes to stderr because that is the stream a death test compares with its expected text.
    ~TZglaszanyRozrachunki() override { fprintf(stderr, "modul zwolniony\n"); }
};

TEST(RRUtilEndTest, TheProgramEndFreesTheInstalledModule)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // it does not depend on threads or state of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so the parent's pointer stays empty. std::exit runs the
    // destructors of static objects, and nothing here deletes the module, so the message can only
    // come from the release at the program end.
    EXPECT_EXIT(
        {
            GlobalRRUtil = new TZglaszanyRozrachunki;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "modul zwolniony");
}

TEST(RRUtilEnumsTest, TheArgumentEnumerationsKeepTheirOrder)
{
    // Numbering restarts at 0 for each enumeration. Two of them share the rsp prefix: rspCzek to
    // rspTerminal run from 0 to 7 and rspKompensata to rspFIFO from 0 to 6, so rspKasa and rspKBI
    // are both 1 and a bare number does not tell which is meant.
    const std::pair<int, int> przypadki[] = {
        {rkNone, 0},          {rkKasa, 1},         {rkBank, 2},           {rkInne, 3},
        {rkTerminal, 4},      {rspCzek, 0},        {rspKasa, 1},          {rspKarta, 2},
        {rspKredyt, 3},       {rspFaktoring, 4},   {rspUmowaKredytowa, 5}, {rspPracownik, 6},
        {rspTerminal, 7},     {rspKompensata, 0},  {rspKBI, 1},           {rspGM, 2},
        {rspPrzenRozrach, 3}, {rspKKH, 4},         {rspODD, 5},           {rspFIFO, 6},
        {zdrRozliczenie, 0},  {zdrZestawNaDzien, 1}};
    for (const auto& [wartosc, porzadek] : przypadki)
        EXPECT_EQ(wartosc, porzadek);
}

} // namespace
