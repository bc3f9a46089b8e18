/*
 * Pins the results of free invoicing functions that map a document group and kind, an account
 * number or a format request to a fixed answer. Mostly each test holds a local table of inputs and
 * expected results and loops over it, streaming the input so that a failing row can be told from
 * the others. No database, configuration or shared fixture is used, so the tests can run in any
 * order.
 */
#include "system/invoicing/biblOxu.h"

#include <gtest/gtest.h>

namespace {

// -1 means that a kind has no correction. Kind 5 gives 105, and 105 itself gives -1, so a
// correction kind is not corrected by a further kind.
TEST(biblOxuTest, CorrectionKinds)
{
    const std::pair<int32_t, int32_t> cases[] = {{5, 105},   {40, 160},  {41, 118},  {52, 150}, {274, 331},
                                                 {276, 374}, {433, 530}, {443, 535}, {489, 558}, {6, -1},
                                                 {105, -1}};
    for (const auto& [rodzaj, korekta] : cases)
        EXPECT_EQ(PodajRodzajKorekty(rodzaj), korekta) << rodzaj;
    EXPECT_TRUE(JestKorektaGrupy10(2070));
    EXPECT_TRUE(JestKorektaGrupy10(118));
    EXPECT_FALSE(JestKorektaGrupy10(116));
    EXPECT_TRUE(JestKorekta(347));
    EXPECT_TRUE(JestKorekta(105));
    // 376 is the packaging kind that PackagingKinds expects for kind 396 in group 20, and it does
    // not count as a correction.
    EXPECT_FALSE(JestKorekta(376));
}

TEST(biblOxuTest, CorrectionLists)
{
    // The lists are compared as whole strings, so order and the comma without a space matter: 230
    // gives "330,316", not an ascending list. For 205 the dodatkowe flag puts 310 between 305 and
    // 314. An unknown kind gives an empty string.
    const struct {
        int32_t rodzaj;
        bool dodatkowe;
        const char* lista;
    } cases[] = {{205, true, "305,310,314"}, {205, false, "305,314"}, {207, false, "307,317"}, {230, false, "330,316"},
                 {271, false, "371,315"},    {10, true, "110"},        {999, false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PodajRodzajeKorekt(c.rodzaj, c.dodatkowe), QString::fromLatin1(c.lista)) << c.rodzaj;
}

TEST(biblOxuTest, PackagingKinds)
{
    // Group and kind decide together: kind 10 gives 60 in group 10 but 0 in group 40. 0 stands for
    // no packaging kind.
    const struct {
        int32_t grupa;
        int32_t rodzaj;
        int32_t opak;
    } cases[] = {{10, 10, 60},  {10, 190, 61},  {10, 40, 62},   {10, 17, 63},   {10, 2070, 151}, {10, 160, 153},
                 {20, 296, 280}, {20, 276, 281}, {20, 396, 376}, {20, 310, 377}, {20, 312, 378},  {30, 410, 492},
                 {30, 420, 493}, {30, 433, 490}, {30, 489, 491}, {30, 484, 494}, {30, 487, 495},  {30, 530, 546},
                 {30, 535, 547}, {30, 560, 548}, {30, 552, 549}, {10, 205, 0},   {40, 10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PodajRodzajOpakowan(c.grupa, c.rodzaj), c.opak) << c.grupa << "/" << c.rodzaj;
}

TEST(biblOxuTest, MovementSigns)
{
    // With zKwota the sign of the amount is applied to the sign of the kind: kind 10 gives -1, and
    // with -5.5 it turns to 1. A zero amount then gives 0, while without zKwota the amount is
    // ignored and 205 still gives 1.
    const struct {
        int32_t grupa;
        int32_t wpis;
        int32_t rodzaj;
        bool zKwota;
        double kwota;
        int32_t znak;
    } cases[] = {{10, 0, 10, false, 0, -1}, {10, 0, 154, false, 0, 0},  {20, 0, 205, false, 0, 1},
                 {20, 0, 379, false, 0, 0},  {30, 40, 490, false, 0, -1}, {30, 170, 491, false, 0, 1},
                 {30, 0, 555, false, 0, 1},  {30, 0, 556, false, 0, -1},  {30, 0, 420, false, 0, 0},
                 {40, 40, 10, false, 0, 0},  {10, 0, 10, true, -5.5, 1},   {20, 0, 205, true, -2, -1},
                 {20, 0, 205, true, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ZnakRuchuDok(c.grupa, c.wpis, c.rodzaj, c.zKwota, c.kwota), c.znak) << c.grupa << "/" << c.rodzaj;
}

TEST(biblOxuTest, AccountDash)
{
    // Dashes already present do not shift the result: "2-0-1" with length 2 becomes "20-1". No
    // dash is added when nothing would follow it, as for "2".
    const struct {
        const char* nr;
        int32_t dlugosc;
        const char* wynik;
    } cases[] = {{"20-11234", 3, "201-1234"}, {"201-1234", 3, "201-1234"}, {"2-0-1", 2, "20-1"},
                 {"2", 2, "2"},               {"", 3, ""},                 {"2011234", 7, "201-1234"}};
    for (const auto& c : cases) {
        QString nr = QString::fromLatin1(c.nr);
        PoprawKreskeKonta(nr, c.dlugosc);
        EXPECT_EQ(nr, QString::fromLatin1(c.wynik)) << c.nr;
    }
}

TEST(biblOxuTest, DisplayFormat)
{
    // Negative decimals count as none, so -3 with the separator gives ",##0".
    const struct {
        int32_t decimals;
        bool separator;
        const char* format;
    } cases[] = {{2, true, ",##0.00"}, {0, false, "##0"}, {-1, false, "##0"}, {-3, true, ",##0"}, {3, false, "##0.000"}};
    for (const auto& c : cases) {
        QString format;
        FormatWyswietlania(c.decimals, c.separator, true, format);
        EXPECT_EQ(format, QString::fromLatin1(c.format));
    }
}

TEST(biblOxuTest, FeatureColumns)
{
    // Only type 2 with rzutuj gets the _N column and the trailing ">0". Without rzutuj type 5
    // falls back to _S, as the unknown type 9 does even with it.
    const struct {
        int32_t typ;
        bool rzutuj;
        const char* kolumny;
    } cases[] = {{2, true, "WARTOSC_N>A1>Kolor>0"}, {2, false, "WARTOSC_S>A1>Kolor"}, {1, true, "WARTOSC_S>A1>Kolor"},
                 {4, true, "WARTOSC_S>A1>Kolor"},   {3, true, "WARTOSC_D>A1>Kolor"},  {5, true, "WARTOSC_DC>A1>Kolor"},
                 {9, true, "WARTOSC_S>A1>Kolor"},   {5, false, "WARTOSC_S>A1>Kolor"}};
    for (const auto& c : cases)
        EXPECT_EQ(KolumnyCechy(QStringLiteral("WARTOSC"), QStringLiteral("A1"), QStringLiteral("Kolor"), c.typ, 0,
                               c.rzutuj),
                  QString::fromUtf8(c.kolumny))
            << c.typ << c.rzutuj;
}

TEST(biblOxuTest, TextsAndEnumerations)
{
    EXPECT_EQ(OpisySposobuPobierania()[0], QStringLiteral("Pobierz z dokumentu lub zapytaj jak nie ma"));
    EXPECT_TRUE(OpisySposobuPobierania()[1].isEmpty());
    EXPECT_EQ(OpisySposobuPobierania()[15], QStringLiteral("Rezerwa dla magazynu MM"));
    EXPECT_EQ(OpisySposobuPobierania()[22], QStringLiteral("Pobierz z powiązań z samochodu"));
    EXPECT_TRUE(SaKolumnyRozszerzone());
    // These numbers depend on position, so an enumerator inserted ahead of one of them would fail
    // here.
    EXPECT_EQ(rosSzukanieZWMG, 18);
    EXPECT_EQ(rezOdwrotneObciazenieNiepodl, 24);
    EXPECT_EQ(rbgmZapytOfeOdOdb, 19);
    EXPECT_EQ(trSpPodatnikNabywca, 20);
    EXPECT_EQ(rpRadaNadzorcza, 13);
    EXPECT_EQ(rnKodJednOrg, 12);
    EXPECT_EQ(kiNumerTermin, 3);
    const TGrupaDefKs grupa;
    EXPECT_EQ(grupa.RozbicieNa, rnNone);
    EXPECT_FALSE(grupa.Anulowana);
}

} // namespace
