// Generated record definitions whose columns read apart from the rest: skipped and outside columns,
// fixed-column layouts, definitions read by position and option names with blanks and Polish letters.
#include "exchange/generated/documents-on-disk.h"
#include "exchange/generated/external-device.h"
#include "exchange/generated/payroll-time.h"
#include "exchange/generated/production.h"
#include "exchange/generated/reorganisation.h"
#include "exchange/generated/trade-warehouse.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// A definition that has read one line; an empty separator reads fixed columns.
template <class T>
std::unique_ptr<T> Wczytany(const QString& linia, const QString& separator = QStringLiteral("\t"))
{
    auto rekord = TImpExpOb::MCreate<T>(false);
    // Has to be set before the line is read, since CzytajString splits by it.
    rekord->rekUstaw.ZnakOddzielaniaPol = separator;
    rekord->SetiStatus(-1);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(rekord->CzytajString(linia));
    rekord->Przepisz();
    return rekord;
}

// Gives the text of the field and not the converted member. PolePoNazwie throws for an unknown
// name, so a misspelt name fails the test instead of comparing as empty.
QString Tekst(const TImpExpOb& rekord, const char* nazwa)
{
    return rekord.PolePoNazwie(QString::fromUtf8(nazwa))->AsString();
}

// Columns 1 to n holding "k<column>".
QStringList Kolumny(int ile)
{
    // Each text names its own column, so a field that reads the wrong one shows which it took:
    // Kolumny(3) gives k1, k2, k3.
    QStringList kolumny;
    for (int k = 1; k <= ile; ++k)
        kolumny.append(QStringLiteral("k%1").arg(k));
    return kolumny;
}

TEST(TDaneREORGBOWPTest, ColumnsThreeAndFourAreNotRead)
{
    QStringList linia = Kolumny(19);
    // Index 4 is column five, the date; a text such as k5 would not be one.
    linia[4] = QStringLiteral("2024-03-05");
    auto srodek = Wczytany<TDaneREORGBOWP>(linia.join(u'\t'));
    EXPECT_EQ(Tekst(*srodek, "Nazwa"), QStringLiteral("k1"));
    EXPECT_EQ(Tekst(*srodek, "NrInwentarzowy"), QStringLiteral("k2"));
    EXPECT_EQ(Tekst(*srodek, "DataPrzyjecia"), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Tekst(*srodek, "Opis"), QStringLiteral("k19"));
    // The highest position in the line, which still counts the two columns that are skipped.
    EXPECT_EQ(srodek->MaxPozycja(), 19);
    // Goes through every field, so the skipped texts cannot hide under another name. The texts k10
    // to k19 begin with k1 and match neither check.
    for (int32_t i = 0; i < srodek->CountAll(); ++i)
        EXPECT_FALSE(srodek->PolePoIndex(i)->AsString().startsWith(u"k3") ||
                     srodek->PolePoIndex(i)->AsString() == u"k4")
            << srodek->PolePoIndex(i)->Nazwa().toStdString();
}

TEST(TDaneREORGEANTest, FieldsOutsideTheLineTakeTheirDefaultsWhateverTheLineHolds)
{
    // Eight columns are given but four are read. Were the outside fields read by position, they
    // would take texts such as k5 and not their defaults.
    auto ean = Wczytany<TDaneREORGEAN>(Kolumny(8).join(u'\t'));
    EXPECT_EQ(Tekst(*ean, "INDEKS"), QStringLiteral("k1"));
    EXPECT_EQ(Tekst(*ean, "DOMYSLNY"), QStringLiteral("k4"));
    EXPECT_EQ(Tekst(*ean, "NAZWASKR"), QStringLiteral("0"));
    for (const char* cena : {"CENASPRZNETTO", "CENASPRZBRUTTO", "OSTCENASPRZEDAZY"})
        EXPECT_EQ(Tekst(*ean, cena), QString()) << cena;

    // The owner fills them by name; the line still holds four columns.
    ean->PolePoNazwie(QStringLiteral("CENASPRZNETTO"))->SetAsString(QStringLiteral("9.5"));
    // A field outside the line can hold a value without adding a column, so setting the price
    // leaves the written width at four.
    EXPECT_EQ(ean->ZrobDaneStr().split(u'\t').size(), 4);
}

TEST(TDaneDokumentGLSTest, AFixedColumnRecordIsCutByTheWidthsOfItsDefaults)
{
    // The pieces are 9, 30, 60, 3, 134 and 10 characters, 246 in all. The filler of x and y covers
    // fields that are not checked, and keeps those after it in place.
    const QString linia = QStringLiteral("ADE_ASCII") + QStringLiteral("Łukasz Żółć").leftJustified(30) +
                          QString(60, u'x') + QStringLiteral("DE ") + QString(134, u'y') +
                          QStringLiteral("TNTNTNTNTN");
    ASSERT_EQ(linia.size(), 246);
    auto gls = Wczytany<TDaneDokumentGLS>(linia, QString());
    EXPECT_EQ(Tekst(*gls, "TypRekordu"), QStringLiteral("ADE_ASCII"));
    // Widths count characters and not bytes, since the Polish letters do not shift the cut. The
    // padding blanks stay in the text.
    EXPECT_EQ(Tekst(*gls, "Nazwa1"), QStringLiteral("Łukasz Żółć").leftJustified(30));
    EXPECT_EQ(Tekst(*gls, "KodKraju"), QStringLiteral("DE "));
    EXPECT_EQ(Tekst(*gls, "Serwisy"), QStringLiteral("TNTNTNTNTN"));

    // Written with the defaults and no separator the record is 246 characters wide.
    auto pusty = TImpExpOb::MCreate<TDaneDokumentGLS>(false);
    // With a separator left in place the written record would be wider than the sum of its fields.
    pusty->rekUstaw.ZnakOddzielaniaPol.clear();
    EXPECT_EQ(pusty->ZrobDaneStr().size(), 246);
}

TEST(TDaneRozliczenieCzasuPracyTest, AClockInLineIsReadByFixedColumns)
{
    // The literals join into one text without separators; each piece is one field, and
    // 10+4+2+2+2+2+1+1+2+1+3 makes 30 characters.
    const QString linia = QStringLiteral("0000004711" "2024" "03" "05" "07" "58" "1" "0" "UW" "2" "017");
    // Stops here if a piece is mistyped, since one character too many would shift the cuts after
    // it.
    ASSERT_EQ(linia.size(), 30);
    auto zdarzenie = Wczytany<TDaneRozliczenieCzasuPracy>(linia, QString());
    EXPECT_EQ(Tekst(*zdarzenie, "PracownikIdentyf"), QStringLiteral("0000004711"));
    EXPECT_EQ(Tekst(*zdarzenie, "Rok"), QStringLiteral("2024"));
    EXPECT_EQ(Tekst(*zdarzenie, "Miesiac"), QStringLiteral("03"));
    EXPECT_EQ(Tekst(*zdarzenie, "RodzajAbsencji"), QStringLiteral("UW"));
    // The leading zero survives because the field keeps its text and not a number.
    EXPECT_EQ(Tekst(*zdarzenie, "NumerCzytnika"), QStringLiteral("017"));
}

TEST(TDaneKDPLRCP_PelneImportTest, ColumnsAreReadByPositionNotRegistrationOrder)
{
    // The Szkod fields do not stand side by side: Szkod3 is column 12 and Szkod4 column 16, with
    // other fields such as SymbolAbsencji between them. Reading in registration order would give
    // them each other's texts.
    auto dzien = Wczytany<TDaneKDPLRCP_PelneImport>(Kolumny(18).join(u'\t'));
    EXPECT_EQ(Tekst(*dzien, "Szkod3"), QStringLiteral("k12"));
    EXPECT_EQ(Tekst(*dzien, "SymbolAbsencji"), QStringLiteral("k13"));
    EXPECT_EQ(Tekst(*dzien, "RozliczenieNadgodzin100"), QStringLiteral("k15"));
    EXPECT_EQ(Tekst(*dzien, "Szkod4"), QStringLiteral("k16"));
    EXPECT_EQ(Tekst(*dzien, "Szkod6"), QStringLiteral("k18"));
}

TEST(TImpPlanPRTest, OptionNamesAreFoundWithTheirBlanksIgnoringCase)
{
    auto plan = TImpExpOb::MCreate<TImpPlanPR>(false);
    TImpExpPole* opcja = plan->PolePoNazwie(QStringLiteral("NADPISYWAĆ ISTNIEJĄCE DANE"));
    // The same field object comes back, so the comparison ignores case for Polish letters too.
    EXPECT_EQ(plan->PolePoNazwie(QStringLiteral("nadpisywać istniejące dane")), opcja);
    EXPECT_EQ(opcja->Sekcja(), 2);
    EXPECT_EQ(opcja->AsString(), QStringLiteral("<NIE>"));
    // Ignoring case does not mean ignoring accents: c does not match ć. JestPole answers false
    // where PolePoNazwie would throw.
    EXPECT_FALSE(plan->JestPole(QStringLiteral("nadpisywac istniejace dane")));
}

TEST(TDaneImpExpGMPOZTest, TextsOfSeveralLinesHoldRealLineBreaks)
{
    auto pozycja = TImpExpOb::MCreate<TDaneImpExpGMPOZ>(false);
    EXPECT_EQ(pozycja->PolePoNazwie(QStringLiteral("RaportNiePrzyjetychPoz"))->Opis(),
              QStringLiteral("Raport nie przyjętych pozycji podczas importu.\r\nGdy ta opcja jest włączona to "
                             "powstaje osobny plik dla nie przyjętych pozycji"));
    // Splitting at CR LF has to give exactly four lines; a break stored as a visible backslash
    // sequence would leave one.
    EXPECT_EQ(pozycja->PolePoNazwie(QStringLiteral("SufixNazwyExpPliku"))->WartoscDozwolona().split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("<TYPDOK> - typ dokumentu kod"),
                           QStringLiteral("<DATADOK> - data wystawienia dokumentu"),
                           QStringLiteral("<NRDOK> - zewnętrzny nr dokumentu"),
                           QStringLiteral("oraz wszystkie inne znaki dozwolone w nazwach plików.")}));
}

TEST(TDostawyImpTest, ADeliveryLineGivesIndexQuantityAndNumber)
{
    // The quantity is compared as the text of its field, so no number conversion takes part.
    auto dostawa = Wczytany<TDostawyImp>(QStringLiteral("A1\t5\tL7"));
    EXPECT_EQ(Tekst(*dostawa, "Indeks"), QStringLiteral("A1"));
    EXPECT_EQ(Tekst(*dostawa, "Ilosc"), QStringLiteral("5"));
    EXPECT_EQ(Tekst(*dostawa, "NrDostawy"), QStringLiteral("L7"));
}

TEST(TDaneDokDyskPOZTest, BooleanColumnsDefaultToTYetAnEmptyColumnReadsFalse)
{
    auto pozycja = TImpExpOb::MCreate<TDaneDokDyskPOZ>(false);
    EXPECT_EQ(pozycja->PolePoNazwie(QStringLiteral("ZPALCA"))->wartDomyslna(), QStringLiteral("T"));
    // Every field of this definition counts as a data field, so the two counts agree.
    EXPECT_EQ(pozycja->CountAll(), pozycja->CountPolaDane());

    // Index 20 is the last of the 21 columns and feeds ZPALCA. The other columns keep "1" so that
    // just this one changes between the two reads.
    QStringList linia(21, QStringLiteral("1"));
    linia[20].clear();
    // The column is present but empty, and that gives false although the default is T. The
    // temporary record lives until the end of the statement, so its member can be read.
    EXPECT_FALSE(Wczytany<TDaneDokDyskPOZ>(linia.join(u'\t'))->ZPALCA);
    linia[20] = QStringLiteral("T");
    EXPECT_TRUE(Wczytany<TDaneDokDyskPOZ>(linia.join(u'\t'))->ZPALCA);
}

// A device document line with the given texts in the date columns 2 and 10.
QString LiniaDokumentu(const QString& data, const QString& dataDot)
{
    // "0" fills the columns under no test. Indexes 1 and 9 are columns 2 and 10, which feed DATA
    // and DOT_DATA.
    QStringList linia(26, QStringLiteral("0"));
    linia[0] = QStringLiteral("K1");
    linia[1] = data;
    linia[9] = dataDot;
    return linia.join(u'\t');
}

TEST(TDaneUrzZewImportDokTest, DatesCarryTheTimeAndOnlyTheRequiredDateFails)
{
    // The hour and minute follow the date after further hyphens. A TDateTime counts days, so 14:30
    // adds 870/1440 of a day to the date.
    auto dokument = Wczytany<TDaneUrzZewImportDok>(LiniaDokumentu(QStringLiteral("2024-03-05-14-30"), QString()));
    EXPECT_DOUBLE_EQ(dokument->DATA.Value(),
                     TDateTime::EncodeDate(2024, 3, 5).Value() + TDateTime::EncodeTime(14, 30, 0, 0).Value());
    EXPECT_DOUBLE_EQ(dokument->DOT_DATA.Value(), 0.0);
    // The required DATA is empty here and raises nothing; just a text that is there and cannot be
    // read does, as shown below. The same bad text in DOT_DATA simply gives 0.
    EXPECT_DOUBLE_EQ(
        Wczytany<TDaneUrzZewImportDok>(LiniaDokumentu(QString(), QStringLiteral("05.03.2024")))->DOT_DATA.Value(), 0.0);

    // Made without Wczytany so that Przepisz alone stands in the try block and an error from an
    // earlier step is not taken for the expected one.
    auto zly = TImpExpOb::MCreate<TDaneUrzZewImportDok>(false);
    zly->SetiStatus(-1);
    zly->CzytajString(LiniaDokumentu(QStringLiteral("05.03.2024"), QString()));
    try {
        zly->Przepisz();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd przetworzenia ciągu: \r\n05.03.2024\r\n na datę!\r\n"
                                              " Błąd przetworzenia pola \r\nDATA"));
    }
}

TEST(TDaneUrzZewKartTest, TheNetPriceOfTheFirstLevelStandsInColumnEleven)
{
    auto kartoteka = TImpExpOb::MCreate<TDaneUrzZewKart>(false);
    // Raw 125000 is 12.5. Przepisz with status 1 has to run before ZrobDaneStr, or the member
    // would not reach its field.
    kartoteka->CSP1_CENAN = Currency::FromRaw(125000);
    kartoteka->SetiStatus(1);
    kartoteka->Przepisz();
    // The list counts from zero, so index 10 is column eleven.
    EXPECT_EQ(kartoteka->ZrobDaneStr().split(u'\t').at(10), QStringLiteral("12.5"));
}

} // namespace
