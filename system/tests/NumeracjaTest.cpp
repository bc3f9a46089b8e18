#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "system/session/DM_system.h"
#include "system/session/Numeracja.h"
#include "system/tests/NumeracjaTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/generated/system-database.h"
#include "testing/TimeBounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <thread>

namespace {

using numtest::NumeracjaTest;
using numtest::Zablokowana;

using TZablokuj = std::function<bool(TDMsystem&, TvhTransaction*, int32_t&)>;

// Each lock form stores its own values at the first lock, finds the same row at the next and fills the
// columns it does not use with 0 or the empty text.
TEST_F(NumeracjaTest, TheFirstLockCreatesTheSeriesRowAndTheNextFindsIt)
{
    struct TCase {
        const char* Name;
        TZablokuj Zablokuj;
        const char* Row;
    } const cases[] = {
        {"ZablokujNumeracje",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracje(tr, 1, 2, 3, 4, 5, 6, 7, "FV", id);
         },
         "1|2|3|4|5|6|7|0|FV||0|0|0|0|0"},
        {"ZablokujNumeracjeWgEwiST",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeWgEwiST(tr, 1, 2, 3, 4, 5, 6, 7, "FV", 15, id);
         },
         "1|2|3|4|5|6|7|0|FV||0|0|0|0|15"},
        {"ZablokujNumeracjeWgMscWyst",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeWgMscWyst(tr, 1, 2, 3, 4, 5, 6, 7, "FV", 13, id);
         },
         "1|2|3|4|5|6|7|0|FV||0|0|13|0|0"},
        {"ZablokujNumeracjeBankKal",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeBankKal(tr, 1, 2, 3, 4, 5, 6, 7, "FV", 2026, id);
         },
         "1|2|3|4|5|6|7|0|FV||0|0|0|2026|0"},
        {"ZablokujNumeracjeDef",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeDef(tr, 1, 2, 3, 4, 5, 6, 7, 8, "FV", "K", 11, 12, 13, 14, 15, id);
         },
         "1|2|3|4|5|6|7|8|FV|K|11|12|13|14|15"},
        // Text fields store an apostrophe as a double quote; the series is still found again.
        {"ZablokujNumeracje with an apostrophe in the mark",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracje(tr, 1, 2, 3, 4, 5, 6, 7, "O'Brien", id);
         },
         "1|2|3|4|5|6|7|0|O\"Brien||0|0|0|0|0"},
        {"ZablokujNumeracje with a mark that reads as SQL",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracje(tr, 1, 2, 3, 4, 5, 6, 7, "x' or '1'='1", id);
         },
         "1|2|3|4|5|6|7|0|x\" or \"1\"=\"1||0|0|0|0|0"},
        {"ZablokujNumeracjeBORozrach",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeBORozrach(tr, 21, 22, 23, id);
         },
         "21|22|23|9|0|110|540|0|||0|0|0|0|0"},
    };
    QList<int32_t> ids;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t id = 0;
        ASSERT_TRUE(c.Zablokuj(*DM, &TrA, id));
        ASSERT_TRUE(TrA.vhCommit(QString()));
        EXPECT_GT(id, 0);
        EXPECT_FALSE(ids.contains(id));
        ids << id;
        EXPECT_EQ(Serie(QStringLiteral("ID_NUMERACJA = %1").arg(id)), QStringList{QLatin1String(c.Row)});
        ASSERT_TRUE(TrA.vhBeginTrans(QString()));
        int32_t again = 0;
        EXPECT_TRUE(c.Zablokuj(*DM, &TrA, again));
        EXPECT_EQ(again, id);
    }
    EXPECT_EQ(Serie().size(), qsizetype(std::size(cases)));
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

// A series locked by one workstation cannot be locked by another until the first ends its transaction:
// the lock forms say so, the F8 lock only answers False; both give the series id.
TEST_F(NumeracjaTest, ASecondAttachmentIsBlockedUntilTheFirstEnds)
{
    int32_t id = 0;
    ASSERT_TRUE(DM->ZablokujNumeracje(&TrA, 1, 0, 0, 4, 0, 6, 7, "FV", id));
    ASSERT_TRUE(TrA.vhCommit(QString()));
    ASSERT_TRUE(TrA.vhBeginTrans(QString()));
    int32_t held = 0;
    ASSERT_TRUE(DM->ZablokujNumeracje(&TrA, 1, 0, 0, 4, 0, 6, 7, "FV", held));
    EXPECT_EQ(held, id);

    TDMsystem drugi;
    GlobalFirmaDatabase = &A;
    GlobalFirmaTransaction = &BrowseA;
    struct TCase {
        const char* Name;
        std::function<bool(int32_t&)> Zablokuj;
        QStringList Messages;
    } const cases[] = {
        {"ZablokujNumeracje",
         [&](int32_t& got) { return drugi.ZablokujNumeracje(&TrB, 1, 0, 0, 4, 0, 6, 7, "FV", got); },
         {Zablokowana}},
        {"BlokadaNumeracjiF8",
         [&](int32_t& got) {
             got = id;
             return drugi.BlokadaNumeracjiF8(&TrB, id);
         },
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Komunikaty.Texts.clear();
        // The question whether to keep trying is answered No.
        PresetAnswers = {TKomButtonType::kNie};
        int32_t got = 0;
        EXPECT_FALSE(c.Zablokuj(got));
        EXPECT_EQ(got, id);
        EXPECT_TRUE(PresetAnswers.isEmpty());
        EXPECT_EQ(Komunikaty.Texts, c.Messages);
    }
    ASSERT_TRUE(TrA.vhCommit(QString()));
    ASSERT_TRUE(TrB.vhRollback(QString()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(TrB.vhBeginTrans(QString()));
        int32_t got = 0;
        EXPECT_TRUE(c.Zablokuj(got));
        EXPECT_EQ(got, id);
        ASSERT_TRUE(TrB.vhRollback(QString()));
    }
    EXPECT_EQ(Serie().size(), 1);
}

// A workstation that asks for a series another one has created and not committed yet waits a few seconds, as for
// any held row, and then asks whether to go on: No refuses with the message; after the other one committed, the
// series it made is found.
TEST_F(NumeracjaTest, ASeriesAnotherWorkstationHoldsUncommittedIsABoundedWait)
{
    ASSERT_TRUE(TrB.WykonajSQL(QStringLiteral(
        "INSERT INTO NUMERACJA (ID_NUMERACJA, ID_TABELI1, ID_TABELI2, ID_TABELI3, ID_ROKOBR, ID_MIESOBR, ID_GRUPADOK, "
        "ID_SPISDOK, ID_UZYTKOWNIK, DODOZNNR, DODOZNNR2, ID_AKWIZYTOR, ID_RAPORTKBI, ID_MSCWYSTDOK, ROKKAL, NREWIDENCJI) "
        "VALUES (500, 1, 2, 3, 4, 5, 6, 7, 0, 'FV', '', 0, 0, 0, 0, 0)")));
    PresetAnswers = {TKomButtonType::kNie};
    const auto start = std::chrono::steady_clock::now();
    int32_t id = 0;
    EXPECT_FALSE(DM->ZablokujNumeracje(&TrA, 1, 2, 3, 4, 5, 6, 7, "FV", id));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(vhtest::EndsAfterTimeOutsMs(5000)));
    EXPECT_TRUE(PresetAnswers.isEmpty()) << "the question was not asked";
    EXPECT_EQ(Komunikaty.Texts, QStringList{Zablokowana});
    ASSERT_TRUE(TrA.vhRollback(QString()));

    ASSERT_TRUE(TrB.vhCommit(QString()));
    ASSERT_TRUE(TrA.vhBeginTrans(QString()));
    EXPECT_TRUE(DM->ZablokujNumeracje(&TrA, 1, 2, 3, 4, 5, 6, 7, "FV", id));
    EXPECT_EQ(id, 500);
    EXPECT_EQ(Serie().size(), 1);
}

// Two workstations give the first document of a series that does not exist yet at the same moment, each
// on its own attachment: the series row is made once, and the later workstation either waits and gets the
// next number or is told that the series is held; never the same number twice.
TEST_F(NumeracjaTest, TwoWorkstationsCreatingOneSeriesAtOnceGetDifferentNumbers)
{
    struct TStanowisko {
        TvhDatabase* Baza;
        TDMsystem* Modul;
        int32_t IdDokumentu;
        bool Zablokowal = false;
        int32_t IdSerii = 0;
        int32_t Numer = 0;
        QString Blad;
    };
    TDMsystem drugiModul;
    TStanowisko stanowiska[] = {{&A, DM.get(), 101, false, 0, 0, {}}, {&B, &drugiModul, 102, false, 0, 0, {}}};
    // Each workstation works only through its own module and attachment: the program's default company
    // connection, which every new query joins, is left out of both.
    GlobalFirmaDatabase = nullptr;
    GlobalFirmaTransaction = nullptr;
    std::latch start(std::size(stanowiska));
    const auto wystaw = [&start](TStanowisko& s) {
        try {
            TDMsystem& dm = *s.Modul;
            TvhTransaction tr;
            tr.SetDefaultDatabase(s.Baza);
            if (!tr.vhBeginTrans(QString()))
                throw Exception(QStringLiteral("transakcja nie ruszyła"));
            start.arrive_and_wait();
            s.Zablokowal = dm.ZablokujNumeracje(&tr, 31, 0, 0, 4, 0, 6, 7, QStringLiteral("FV"), s.IdSerii);
            if (s.Zablokowal) {
                s.Numer = dm.GetNextNr(&tr, QStringLiteral("DOKNUM"), QStringLiteral("NRDOK"), QString(), s.IdSerii,
                                       false, QStringLiteral("ID_NUMERACJA"));
                TvhSQL insert;
                insert.SetDatabase(s.Baza);
                insert.SetTransaction(&tr);
                insert.SetSQL(QStringLiteral("INSERT INTO DOKNUM (ID_DOKNUM, ID_NUMERACJA, NRDOK) VALUES (%1, %2, %3)")
                                  .arg(s.IdDokumentu)
                                  .arg(s.IdSerii)
                                  .arg(s.Numer));
                if (!insert.vhExecQuery(QString()) || !tr.vhCommit(QString()))
                    throw Exception(QStringLiteral("dokument nie został zapisany"));
            } else {
                tr.vhRollback(QString());
            }
        } catch (const std::exception& e) {
            s.Blad = ExceptionMessage(e);
        }
    };
    {
        std::jthread pierwszy(wystaw, std::ref(stanowiska[0]));
        std::jthread drugi(wystaw, std::ref(stanowiska[1]));
    }
    const QStringList serie = Serie(QStringLiteral("ID_TABELI1 = 31"));
    EXPECT_EQ(serie.size(), 1);
    QList<int32_t> numery;
    for (const TStanowisko& s : stanowiska) {
        SCOPED_TRACE(s.IdDokumentu);
        EXPECT_TRUE(s.Blad.isEmpty()) << s.Blad.toStdString();
        if (s.Zablokowal) {
            EXPECT_FALSE(numery.contains(s.Numer));
            numery << s.Numer;
        } else {
            EXPECT_TRUE(Komunikaty.Texts.contains(Zablokowana));
        }
    }
    EXPECT_FALSE(numery.isEmpty());
    EXPECT_EQ(systest::Rows(File, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NRDOK) FROM DOKNUM WHERE ID_DOKNUM > 100")),
              QStringList{QStringLiteral("%1|%1").arg(numery.size())});
}

// Whatever the isolation of the caller's transaction, the first document of a brand-new series gets
// number 1 and the series row is made once. Another workstation whose transaction began before that then
// gets number 2 when it reads committed rows; a snapshot cannot see the series and is told it is held,
// never making a second series or giving number 1 again.
TEST_F(NumeracjaTest, TheFirstDocumentOfANewSeriesGetsNumberOneInAnyIsolation)
{
    struct TCase {
        const char* Name;
        std::function<void(TvhTransaction&)> Ustaw;
        bool Migawka;
    } const cases[] = {
        {"the usual transaction", [](TvhTransaction&) {}, false},
        {"the read committed preset", [](TvhTransaction& t) { t.SetTPBMode(TTPBMode::tpbReadCommitted); }, false},
        {"a snapshot", [](TvhTransaction& t) { t.SetTransIsolation(tiSnapshot); }, true},
        {"the snapshot preset", [](TvhTransaction& t) { t.SetTPBMode(TTPBMode::tpbRepeatableRead); }, true},
        {"the server's default", [](TvhTransaction& t) { t.Params().clear(); }, true},
    };
    // New series get ids no document of the fixture uses.
    File.Execute(QStringLiteral("SET GENERATOR GEN_NUMERACJA TO 100;"));
    int32_t tabela = 40;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ++tabela;
        Komunikaty.Texts.clear();
        TvhTransaction wczesniejsza;
        wczesniejsza.SetDefaultDatabase(&B);
        c.Ustaw(wczesniejsza);
        ASSERT_TRUE(wczesniejsza.vhBeginTrans(QString()));
        TvhTransaction tr;
        tr.SetDefaultDatabase(&A);
        c.Ustaw(tr);
        ASSERT_TRUE(tr.vhBeginTrans(QString()));

        int32_t id = 0;
        ASSERT_TRUE(DM->ZablokujNumeracje(&tr, tabela, 0, 0, 4, 0, 6, 7, "FV", id));
        EXPECT_EQ(DM->GetNextNr(&tr, "DOKNUM", "NRDOK", QString(), id, false, "ID_NUMERACJA"), 1);
        TvhSQL insert;
        insert.SetDatabase(&A);
        insert.SetTransaction(&tr);
        insert.SetSQL(
            QStringLiteral("INSERT INTO DOKNUM (ID_DOKNUM, ID_NUMERACJA, NRDOK) VALUES (%1, %2, 1)").arg(tabela).arg(id));
        ASSERT_TRUE(insert.vhExecQuery(QString()));
        ASSERT_TRUE(tr.vhCommit(QString()));
        EXPECT_TRUE(Komunikaty.Texts.isEmpty());

        TDMsystem drugi;
        int32_t drugieId = 0;
        const bool zablokowal = drugi.ZablokujNumeracje(&wczesniejsza, tabela, 0, 0, 4, 0, 6, 7, "FV", drugieId);
        EXPECT_EQ(zablokowal, !c.Migawka);
        if (zablokowal) {
            EXPECT_EQ(drugieId, id);
            EXPECT_EQ(drugi.GetNextNr(&wczesniejsza, "DOKNUM", "NRDOK", QString(), drugieId, false, "ID_NUMERACJA"), 2);
        } else {
            EXPECT_EQ(Komunikaty.Texts, QStringList{Zablokowana});
        }
        ASSERT_TRUE(wczesniejsza.vhRollback(QString()));
        EXPECT_EQ(Serie(QStringLiteral("ID_TABELI1 = %1").arg(tabela)).size(), 1);
    }
}

// A series made by PobierzNumeracje stays when the caller's transaction is rolled back, and is found again.
TEST_F(NumeracjaTest, PobierzNumeracjeCommitsTheNewSeriesOnItsOwn)
{
    int32_t id = 0;
    ASSERT_TRUE(DM->PobierzNumeracje(&TrA, 1, 2, 3, 4, 5, 6, 7, "O'K", "Z", 13, id));
    EXPECT_GT(id, 0);
    // The module's series query stays on the caller's transaction, not on the one that is gone.
    EXPECT_EQ(DM->QNumeracjaQuery()->Transaction(), &TrA);
    ASSERT_TRUE(TrA.vhRollback(QString()));
    EXPECT_EQ(Serie(), QStringList{"1|2|3|4|5|6|7|0|O\"K|Z|0|0|13|0|0"});

    ASSERT_TRUE(TrB.vhRollback(QString()));
    ASSERT_TRUE(TrB.vhBeginTrans(QString()));
    int32_t found = 0;
    EXPECT_TRUE(DM->PobierzNumeracje(&TrB, 1, 2, 3, 4, 5, 6, 7, "O'K", "Z", 13, found));
    EXPECT_EQ(found, id);
    // The other workstation can lock it at once, since nothing holds it.
    int32_t locked = 0;
    EXPECT_TRUE(DM->ZablokujNumeracjeDef(&TrB, 1, 2, 3, 4, 5, 6, 7, 0, "O'K", "Z", 0, 0, 13, 0, 0, locked));
    EXPECT_EQ(locked, id);
    EXPECT_EQ(DM->QNumeracjaQuery()->Transaction(), &TrB);
    EXPECT_EQ(Serie().size(), 1);
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

// A new series that needs the company database says so without it and creates nothing; once the company is
// connected again the same module creates the series.
TEST_F(NumeracjaTest, ANewSeriesWithoutTheCompanyConnectionIsRefused)
{
    struct TCase {
        const char* Name;
        TZablokuj Utworz;
    } const cases[] = {
        {"PobierzNumeracje",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.PobierzNumeracje(tr, 1, 2, 3, 4, 5, 6, 7, "FV", "", 0, id);
         }},
        {"ZablokujNumeracjeBORozrach",
         [](TDMsystem& dm, TvhTransaction* tr, int32_t& id) {
             return dm.ZablokujNumeracjeBORozrach(tr, 21, 22, 23, id);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        int32_t id = 0;
        try {
            c.Utworz(*DM, &TrA, id);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak połączenia z bazą firmy"));
        }
        GlobalFirmaDatabase = &A;
        GlobalFirmaTransaction = &BrowseA;
        EXPECT_TRUE(c.Utworz(*DM, &TrA, id));
        EXPECT_GT(id, 0);
    }
    ASSERT_TRUE(TrA.vhCommit(QString()));
    EXPECT_EQ(Serie().size(), 2);
}

// JestNumeracja only looks: the id of a series that exists, 0 and nothing created for one that does not.
TEST_F(NumeracjaTest, JestNumeracjaFindsWithoutCreating)
{
    int32_t id = 0;
    ASSERT_TRUE(DM->ZablokujNumeracjeWgEwiST(&TrA, 1, 2, 3, 4, 5, 6, 7, "a'b", 15, id));
    struct TCase {
        const char* Mark;
        int32_t RokKal;
        int32_t NrEwi;
        bool Found;
    } const cases[] = {
        {"a'b", 0, 15, true},
        {"a'b", 0, 14, false},
        {"a'b", 2026, 15, false},
        {"ab", 0, 15, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mark);
        int32_t got = -1;
        EXPECT_EQ(DM->JestNumeracja(&TrA, 1, 2, 3, 4, 5, 6, 7, QString::fromUtf8(c.Mark), c.RokKal, c.NrEwi, got),
                  c.Found);
        EXPECT_EQ(got, c.Found ? id : 0);
    }
    ASSERT_TRUE(TrA.vhCommit(QString()));
    EXPECT_EQ(Serie().size(), 1);
}

// The highest number of a series ignores numbers 0 and below; an empty series starts at 1 or at the number
// the user confirms (Cancel asks again).
TEST_F(NumeracjaTest, NextNumbersOfTheDataModule)
{
    QStringList asked;
    int32_t cancels = 1;
    HakiNumeracji.CzytajInteger = [&](const QString& label, int32_t& value, int32_t min, int32_t max, bool selectAll) {
        asked << QStringLiteral("%1 %2 %3..%4 %5").arg(label).arg(value).arg(min).arg(max).arg(selectAll);
        if (cancels-- > 0)
            return false;
        value = 42;
        return true;
    };
    struct TCase {
        const char* Name;
        std::function<int32_t()> Get;
        int32_t Expected;
        int AskedTimes;
    } const cases[] = {
        {"GetMaxNr", [&] { return DM->GetMaxNr(&TrA, "DOKNUM", "NRDOK", 1, "ID_NUMERACJA"); }, 7, 0},
        {"GetMaxNr of ignored numbers", [&] { return DM->GetMaxNr(&TrA, "DOKNUM", "NRDOK", 2, "ID_NUMERACJA"); }, 0, 0},
        {"GetMaxNr of an empty series", [&] { return DM->GetMaxNr(&TrA, "DOKNUM", "NRDOK", 4, "ID_NUMERACJA"); }, 0, 0},
        {"GetNextNr", [&] { return DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "faktur", 1, true, "ID_NUMERACJA"); }, 8, 0},
        {"GetNextNr of ignored numbers without asking",
         [&] { return DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "faktur", 2, false, "ID_NUMERACJA"); }, 1, 0},
        {"GetNextNr asking", [&] { return DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "faktur", 4, true, "ID_NUMERACJA"); },
         42, 2},
        {"GetNextNrExtraField",
         [&] { return DM->GetNextNrExtraField(&TrA, "DOKNUM", "NRDOK", "faktur", "ID_MAGAZYN", 1, 1, true); }, 4, 0},
        {"GetNextNrExtraField of the other warehouse",
         [&] { return DM->GetNextNrExtraField(&TrB, "DOKNUM", "NRDOK", "faktur", "ID_MAGAZYN", 1, 2, false); }, 8, 0},
        {"GetNextNrExtraField of ignored numbers",
         [&] { return DM->GetNextNrExtraField(&TrA, "DOKNUM", "NRDOK", "faktur", "ID_MAGAZYN", 2, 1, false); }, 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        asked.clear();
        cancels = 1;
        EXPECT_EQ(c.Get(), c.Expected);
        EXPECT_EQ(asked.size(), c.AskedTimes);
        for (const QString& question : asked)
            EXPECT_EQ(question, QStringLiteral("Pierwszy numer faktur 1 1..9999999 0"));
    }
    DM->SetGetNrQuery(&TrB, "DOKNUM", "NRDOK", 1, "ID_NUMERACJA");
    EXPECT_EQ(DM->QPodajNumer()->Transaction(), &TrB);
    EXPECT_EQ(DM->QPodajNumer()->TextSQL(),
              QStringLiteral("SELECT first 1 NRDOK FROM DOKNUM WHERE (ID_NUMERACJA = 1 and NRDOK > 0) "
                             "ORDER BY ID_NUMERACJA DESC,  NRDOK DESC"));
}

// Without the input window nobody can be asked: a new series starts at 1.
TEST_F(NumeracjaTest, WithoutTheInputWindowTheFirstNumberIsOne)
{
    EXPECT_EQ(DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "faktur", 4, true, "ID_NUMERACJA"), 1);
}

// Names spliced into the statements must be plain SQL names; anything else is refused before any SQL runs.
TEST_F(NumeracjaTest, NamesThatAreNotPlainAreRefused)
{
    const QString bad = QStringLiteral("NRDOK FROM DOKNUM; DELETE FROM DOKNUM --");
    const std::function<void()> calls[] = {
        [&] { DM->GetMaxNr(&TrA, "DOKNUM", bad, 1, "ID_NUMERACJA"); },
        [&] { DM->GetNextNr(&TrA, bad, "NRDOK", "x", 1, false, "ID_NUMERACJA"); },
        [&] { DM->GetNextNr(&TrA, "DOKNUM", "NRDOK", "x", 1, false, "ID_NUMERACJA = 1 or 1"); },
        [&] { DM->GetNextNrExtraField(&TrA, "DOKNUM", "NRDOK", "x", "ID_MAGAZYN=1 or 1", 1, 1, false); },
        [&] { TNumeracja(nullptr, "DOKNUM", "NRDOK", "ID NUMERACJA"); },
        [&] { TNumeracja(nullptr, "DOKNUM", "", "ID_NUMERACJA"); },
        [&] {
            TNumeracja numeracja(nullptr, "DOKNUM", "NRDOK", "ID_NUMERACJA");
            numeracja.GetNextNrExtraField(&TrA, "1=1 or X", 1, 1, "x", false);
        },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Niedozwolona nazwa tabeli lub kolumny w numeracji")))
                << e.Message().toStdString();
        }
    }
    EXPECT_EQ(systest::Rows(File, "SELECT COUNT(*) FROM DOKNUM"), QStringList{"8"});
}

// The prepared look-ups of one document table, on both attachments in turn.
TEST_F(NumeracjaTest, PreparedLookupsOfADocumentTable)
{
    TNumeracja numeracja(nullptr, "DOKNUM", "NRDOK", "ID_NUMERACJA");
    int32_t confirmed = 0;
    HakiNumeracji.CzytajInteger = [&](const QString&, int32_t& value, int32_t, int32_t, bool) {
        value = 500;
        ++confirmed;
        return true;
    };
    struct TCase {
        const char* Name;
        std::function<int32_t(TvhTransaction*)> Get;
        int32_t Expected;
    } const cases[] = {
        {"GetNextNr", [&](TvhTransaction* tr) { return numeracja.GetNextNr(tr, 1, "x", true); }, 8},
        {"GetNextNr of ignored numbers", [&](TvhTransaction* tr) { return numeracja.GetNextNr(tr, 2, "x", false); }, 1},
        {"GetNextNr asking", [&](TvhTransaction* tr) { return numeracja.GetNextNr(tr, 4, "x", true); }, 500},
        {"GetNextNrExtraField",
         [&](TvhTransaction* tr) { return numeracja.GetNextNrExtraField(tr, "ID_MAGAZYN", 1, 1, "x", false); }, 4},
        // The extra column was fixed by the first call.
        {"GetNextNrExtraField naming another column",
         [&](TvhTransaction* tr) { return numeracja.GetNextNrExtraField(tr, "DZIEN", 1, 2, "x", false); }, 8},
        {"GetMaxNrExtra2Fields",
         [&](TvhTransaction* tr) { return numeracja.GetMaxNrExtra2Fields(tr, "ID_MAGAZYN", "DZIEN", 1, 2, 39); }, 7},
        {"GetMaxNrExtra2Fields at the lowest key",
         [&](TvhTransaction* tr) { return numeracja.GetMaxNrExtra2Fields(tr, "ID_MAGAZYN", "DZIEN", 1, 2, 5); }, 5},
        {"GetMaxNrExtra2Fields before the first document",
         [&](TvhTransaction* tr) { return numeracja.GetMaxNrExtra2Fields(tr, "ID_MAGAZYN", "DZIEN", 1, 2, 4); }, 0},
        {"GetMinNrExtra2Fields",
         [&](TvhTransaction* tr) { return numeracja.GetMinNrExtra2Fields(tr, "ID_MAGAZYN", "DZIEN", 1, 1, 6); }, 3},
        {"GetMinNrExtra2Fields beyond the last document",
         [&](TvhTransaction* tr) { return numeracja.GetMinNrExtra2Fields(tr, "ID_MAGAZYN", "DZIEN", 1, 1, 31); }, 0},
    };
    // Another database prepares the queries again; another transaction of the same database rebinds them.
    TvhTransaction trA2;
    trA2.SetDefaultDatabase(&A);
    ASSERT_TRUE(trA2.vhBeginTrans(QString()));
    for (TvhTransaction* tr : {&TrA, &TrB, &TrA, &trA2}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(c.Get(tr), c.Expected);
        }
    }
    EXPECT_EQ(confirmed, 4);
    EXPECT_EQ(numeracja.ExtraFieldName(), QStringLiteral("ID_MAGAZYN"));
    EXPECT_EQ(numeracja.ExtraFieldName2(), QStringLiteral("DZIEN"));
}

} // namespace
