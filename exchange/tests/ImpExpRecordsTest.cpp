// The generated record definitions whose columns or members behave apart from the rest.
#include "exchange/generated/accounting-package.h"
#include "exchange/generated/accounting-transfer.h"
#include "exchange/generated/cash-bank.h"
#include "exchange/generated/company-dictionaries.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

// Only MCreate makes a generated definition, with its field list.
static_assert(!std::is_constructible_v<TDaneNagl, bool>);
// A derived class can still call the bool constructor, as TLiczony does; the assertion shows only
// that outside code cannot.
static_assert(!std::is_constructible_v<TDaneKBIDOK, bool>);

// A record that counts its own destruction, for the records a list or member holds.
template <class T>
class TLiczony final : public T {
public:
    // Built through the constructor and not MCreate, so it has no field list from there. That is
    // enough because the ownership tests never read or write a column of such a record.
    explicit TLiczony(int& zwolnione) : T(false), FZwolnione(zwolnione) {}
    // A list or smart pointer deletes the record through a base type, and the override makes that
    // deletion count as well.
    ~TLiczony() override { ++FZwolnione; }

private:
    // Refers to a counter in the test, which therefore has to be declared before the records and
    // the block that holds them.
    int& FZwolnione;
};

// Reads one line as an import does: status -1 selects reading, CzytajString puts the column texts
// into the fields, and Przepisz converts them into the members. A conversion error therefore comes
// out of Przepisz, not out of CzytajString.
template <class T>
std::unique_ptr<T> Wczytany(bool ADanePaczkaPK, const QString& linia)
{
    // The flag decides what a bad required date does: with true it falls back to the default, with
    // false Przepisz throws.
    auto rekord = TImpExpOb::MCreate<T>(ADanePaczkaPK);
    rekord->SetiStatus(-1);
    rekord->CzytajString(linia);
    rekord->Przepisz();
    return rekord;
}

// The opposite way to Wczytany: with status 1 Przepisz carries members into fields, and
// ZrobDaneStr joins the fields into a line. The record is left in the writing state.
QStringList Kolumny(TImpExpOb& rekord)
{
    rekord.SetiStatus(1);
    rekord.Przepisz();
    return rekord.ZrobDaneStr().split(u'\t');
}

TEST(TDaneRozliczenieTest, ColumnFourIsAlwaysZeroAndImportTakesColumnThree)
{
    auto rozliczenie = TImpExpOb::MCreate<TDaneRozliczenie>(false);
    // Raw amounts count ten-thousandths, so 125000 is 12.5 and 30000 is 3.
    rozliczenie->KWOTAWN = Currency::FromRaw(125000);
    rozliczenie->KWOTAMA = Currency::FromRaw(30000);
    const QStringList kolumny = Kolumny(*rozliczenie);
    ASSERT_EQ(kolumny.size(), 9);
    // Takes columns three to five: KWOTAWN, the constant 0, then KWOTAMA.
    EXPECT_EQ(kolumny.mid(2, 3), (QStringList{QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("3")}));

    // The 99 in column four would show up in KWOTAWN if import took the wrong column; 7.25 from
    // column three gives raw 72500.
    auto wczytane = Wczytany<TDaneRozliczenie>(false, QStringLiteral("2\t2024-03-05\t7.25\t99\t1\t0\t0\t1\t3"));
    EXPECT_EQ(wczytane->KWOTAWN, Currency::FromRaw(72500));
    // The field at index 3 still keeps the text of column four, although the amount does not come
    // from it.
    EXPECT_EQ(wczytane->PolePoIndex(3)->AsString(), QStringLiteral("99"));
    EXPECT_EQ(wczytane->ID_MSCWYSTDOK, 3);
}

TEST(TDaneGrupaKartTest, TheGroupIdStandsInTheWarehouseColumn)
{
    // Column one holds 17. It reaches the member ID_GRUPAKART through a field that is registered
    // under the name ID_MAGAZYN, so a lookup by the member's name finds nothing.
    auto grupa = Wczytany<TDaneGrupaKart>(false, QStringLiteral("17\t1\tKOD\tNazwa\tK.1\tN.1"));
    EXPECT_EQ(grupa->ID_GRUPAKART, 17);
    EXPECT_EQ(grupa->PolePoNazwie(QStringLiteral("ID_MAGAZYN"))->AsInteger(), 17);
    try {
        grupa->PolePoNazwie(QStringLiteral("ID_GRUPAKART"));
        // FAIL returns from the test without throwing, so the handler below sees just the
        // exception of the lookup.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola: ID_GRUPAKART"));
    }
}

TEST(TDaneWzoryKHTest, OneNameStandsInTwoColumnsAndANameReachesTheFirst)
{
    auto wzory = TImpExpOb::MCreate<TDaneWzoryKH>(false);
    // Positions in the file count from one, while the split list counts from zero: position 68 is
    // kolumny.at(67).
    EXPECT_EQ(wzory->PozycjaPolawPliku(QStringLiteral("P.ID_SLOWNIK")), 68);
    wzory->PolePoNazwie(QStringLiteral("P.ID_SLOWNIK"))->SetAsString(QStringLiteral("42"));
    const QStringList kolumny = Kolumny(*wzory);
    ASSERT_EQ(kolumny.size(), 75);
    EXPECT_EQ(kolumny.at(67), QStringLiteral("42"));
    // Setting by name reached the first field alone, so the last column is written with -1 and not
    // 42.
    EXPECT_EQ(kolumny.at(74), QStringLiteral("-1"));

    // Both columns are read; the second is reached by its index only.
    QStringList linia(75, QStringLiteral("0"));
    // Two different values among zeros show which column each of the two fields has read.
    linia[67] = QStringLiteral("5");
    linia[74] = QStringLiteral("6");
    auto wczytane = Wczytany<TDaneWzoryKH>(false, linia.join(u'\t'));
    EXPECT_EQ(wczytane->PolePoNazwie(QStringLiteral("P.ID_SLOWNIK"))->AsInteger(), 5);
    // The name of the last field is checked first, so that the 6 below surely belongs to the
    // second P.ID_SLOWNIK and not to some other field.
    EXPECT_EQ(wczytane->PolePoIndex(wczytane->CountAll() - 1)->Nazwa(), QStringLiteral("P.ID_SLOWNIK"));
    EXPECT_EQ(wczytane->PolePoIndex(wczytane->CountAll() - 1)->AsString(), QStringLiteral("6"));
}

TEST(TDaneImpExpPLANKONTTest, MissingColumnsReadEmptyNotTheirDefaults)
{
    // The line ends after three columns; the fields looked up below, apart from NR, find no text
    // in it.
    auto konto = Wczytany<TDaneImpExpPLANKONT>(false, QStringLiteral("7\t2024\t201"));
    EXPECT_EQ(konto->PolePoNazwie(QStringLiteral("NR"))->AsString(), QStringLiteral("201"));
    // The default is a single blank, so the empty text on the next line cannot have come from it.
    EXPECT_EQ(konto->PolePoNazwie(QStringLiteral("S.NAZWA"))->wartDomyslna(), QStringLiteral(" "));
    EXPECT_EQ(konto->PolePoNazwie(QStringLiteral("S.NAZWA"))->AsString(), QString());
    EXPECT_EQ(konto->PolePoNazwie(QStringLiteral("RGST.WYMAGANY"))->AsString(), QString());
    // 233 does not stand in the line, so this field is not emptied the way the two above are.
    EXPECT_EQ(konto->PolePoNazwie(QStringLiteral("Wersja_Bazy"))->AsString(), QStringLiteral("233"));
}

// A header line whose required document date is no date.
QString NaglowekZeZlaData()
{
    // The text "1" converts as a number and as a true boolean, so the columns that are not dates
    // need no values of their own.
    QStringList linia(27, QStringLiteral("1"));
    // These are indexes from zero, that is columns 5, 21, 22 and 23, which need dates that can be
    // read.
    for (int kolumna : {4, 20, 21, 22})
        linia[kolumna] = QStringLiteral("2024-03-05");
    // Day first is not a form the date conversion takes. This is the one bad column, and it feeds
    // DataDok.
    linia[2] = QStringLiteral("05-03-2024");
    linia[3] = QStringLiteral("FV/1");
    return linia.join(u'\t');
}

TEST(TDaneNaglTest, InAPackageABadRequiredDateFallsBackToItsDefault)
{
    // The same line fails in the next test; the package flag alone makes the difference. Fields
    // after the bad date are still read, as the number, date and boolean below show.
    auto naglowek = Wczytany<TDaneNagl>(true, NaglowekZeZlaData());
    EXPECT_DOUBLE_EQ(naglowek->DataDok.Value(), 0.0);
    EXPECT_EQ(naglowek->NrDokZew, QStringLiteral("FV/1"));
    EXPECT_DOUBLE_EQ(naglowek->DataDokZew.Value(), TDateTime::EncodeDate(2024, 3, 5).Value());
    EXPECT_EQ(naglowek->ID_Zlecenie, 1);
    EXPECT_TRUE(naglowek->RozlVatNaliczNaFaZakDTPN_P1);
}

TEST(TDaneNaglTest, OutsideAPackageABadRequiredDateFails)
{
    // Made step by step and not by Wczytany, because the record has to survive the exception for
    // its members to be checked afterwards.
    auto naglowek = TImpExpOb::MCreate<TDaneNagl>(false);
    naglowek->SetiStatus(-1);
    // Stands outside the try block: taking the texts does not convert them, so the bad date raises
    // nothing yet.
    naglowek->CzytajString(NaglowekZeZlaData());
    try {
        naglowek->Przepisz();
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The message joins two parts: the text that could not be converted, then the name of the
        // field it was meant for.
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd przetworzenia ciągu: \r\n05-03-2024\r\n na datę!\r\n"
                                              " Błąd przetworzenia pola \r\nDataDok"));
    }
    // The members before the failing field are read.
    EXPECT_EQ(naglowek->NrDok, 1);
}

TEST(TDaneWyciaguBankowegoTest, AnAmountWithAThousandSeparatorReadsZeroUnderTheDefaultSettings)
{
    // Expected amounts are in ten-thousandths: 1234.56 gives 12345600 and -0.5 gives -5000. With a
    // comma in it the whole text reads as 0, without an error and without keeping the leading 1.
    const struct {
        const char16_t* tekst;
        int64_t kwota;
    } przypadki[] = {{u"1,234.56", 0}, {u"1234.56", 12345600}, {u"-0.5", -5000}, {u"", 0}};
    for (const auto& p : przypadki) {
        // All columns are empty except index 9, which feeds PRZYCHOD.
        QStringList linia(28, QString());
        linia[9] = QString::fromUtf16(p.tekst);
        auto wyciag = Wczytany<TDaneWyciaguBankowego>(true, linia.join(u'\t'));
        EXPECT_EQ(wyciag->PRZYCHOD.Raw(), p.kwota) << linia[9].toStdString();
    }
}

TEST(TDaneMiejsceSprzedazyTest, AnEmptyPlaceOfIssueReadsZeroNotItsDefault)
{
    auto miejsce = TImpExpOb::MCreate<TDaneMiejsceSprzedazy>(false);
    EXPECT_EQ(miejsce->PolePoNazwie(QStringLiteral("ID_MSCWYSTDOK"))->wartDomyslna(), QStringLiteral("1"));
    // The trailing tab matters: it makes an eighth column that is present but empty, and that
    // gives 0 although the default is 1.
    miejsce = Wczytany<TDaneMiejsceSprzedazy>(false, QStringLiteral("4\t2\tSklep\tS\t9\tKraków\tPieczęć\t"));
    EXPECT_EQ(miejsce->ID_MSCWYSTDOK, 0);
    EXPECT_EQ(miejsce->MIEJSCEWYST, QStringLiteral("Kraków"));
}

TEST(TDaneRecordOwnershipTest, ListsMadeWithTheRecordFreeTheirRecords)
{
    // Declared outside the inner block, so that it can be read after the records have been
    // destroyed at the end of that block.
    int zwolnione = 0;
    {
        auto dokument = TImpExpOb::MCreate<TDaneDokFK>(false);
        // The list made by MCreate takes over the raw pointer; nothing else here deletes the
        // record.
        dokument->LPozPK->Add(new TLiczony<TDanePozPK>(zwolnione));
        dokument->LPozPK->Add(new TLiczony<TDanePozPK>(zwolnione));
        auto naglowek = TImpExpOb::MCreate<TDaneNagl>(false);
        naglowek->LSPLKOMP->Add(new TLiczony<TDaneSplKomp>(zwolnione));
        auto kompensata = TImpExpOb::MCreate<TDaneKompensata>(false);
        kompensata->LSPLKOMP->Add(new TLiczony<TDaneSplKomp>(zwolnione));
        auto rozrachunek = TImpExpOb::MCreate<TDaneDOKUMENT>(false);
        rozrachunek->LSPLKOMP->Add(new TLiczony<TDaneSplKomp>(zwolnione));
        auto pozycja = TImpExpOb::MCreate<TDanePozPKAll>(false);
        pozycja->LSPLKOMP->Add(new TLiczony<TDaneSplKomp>(zwolnione));
        pozycja->WALUTA = std::make_unique<TLiczony<TDaneWaluta>>(zwolnione);
        // Nothing is freed while the owners live, so the final count comes from their destructors.
        EXPECT_EQ(zwolnione, 0);
    }
    // Two positions, four TDaneSplKomp in four different owners, and one currency make 7.
    EXPECT_EQ(zwolnione, 7);
}

TEST(TDaneRecordOwnershipTest, RecordsSetByTheOwnerOutliveADocument)
{
    // The counter comes first and the records after it, outside the block, so they outlive the
    // documents and are destroyed while the counter still exists.
    int zwolnione = 0;
    TLiczony<TDaneDefDok> definicja(zwolnione);
    TLiczony<TDaneKontrah> kontrahent(zwolnione);
    TLiczony<TDanePracownik> pracownik(zwolnione);
    TLiczony<TDaneWlasciciel> wlasciciel(zwolnione);
    TLiczony<TDaneWaluta> waluta(zwolnione);
    TLiczony<TDaneRozliczenie> rozliczenie(zwolnione);
    {
        auto dokument = TImpExpOb::MCreate<TDaneDOKUMENT>(false);
        // DEFDOK and its neighbours are plain pointers here. The records stand on the stack, so a
        // document that deleted one would corrupt memory as well as raise the count.
        dokument->DEFDOK = &definicja;
        dokument->KONTRAH = &kontrahent;
        dokument->PRACOWNIK = &pracownik;
        dokument->WLASCICIEL = &wlasciciel;
        dokument->WALUTA = &waluta;
        dokument->ROZLICZENIE = &rozliczenie;
        auto kompensata = TImpExpOb::MCreate<TDaneKompensata>(false);
        // The same definition serves three documents at once, which works because none of them
        // owns it.
        kompensata->DEFDOK = &definicja;
        kompensata->KONTRAH = &kontrahent;
        auto ksiegowy = TImpExpOb::MCreate<TDaneDokFK>(false);
        ksiegowy->DEFDOK = &definicja;
        auto przeniesienie = TImpExpOb::MCreate<TDanePrzenRozrach>(false);
        przeniesienie->WALUTA = &waluta;
    }
    EXPECT_EQ(zwolnione, 0);
}

TEST(TDaneRecordOwnershipTest, CashDocumentsFreeWhatTheyMadeAndWhatWasSet)
{
    int zwolnione = 0;
    {
        auto dokument = TImpExpOb::MCreate<TDaneKBIDOK>(true);
        // MCreate makes the position and compensation lists but leaves LSPLATY null, so the owner
        // has to create that list before adding to it.
        EXPECT_EQ(dokument->LSPLATY, nullptr);
        ASSERT_NE(dokument->LPozPK, nullptr);
        ASSERT_NE(dokument->LSPLKOMP, nullptr);
        EXPECT_EQ(dokument->LPozPK->Count() + dokument->LSPLKOMP->Count(), 0);
        dokument->LPozPK->Add(new TLiczony<TDanePozPK>(zwolnione));
        // Unlike in TDaneDOKUMENT, these members are owning pointers: what is assigned is freed
        // with the document.
        dokument->DEFDOK = std::make_unique<TLiczony<TDaneDefDok>>(zwolnione);
        dokument->WALUTA = std::make_unique<TLiczony<TDaneWaluta>>(zwolnione);

        auto zSplatami = TImpExpOb::MCreate<TDaneKBIDOK>(true);
        zSplatami->LSPLATY = std::make_unique<Global::TlistObject>();
        zSplatami->LSPLATY->Add(new TLiczony<TDaneSPLATY>(zwolnione));
        zSplatami->KONTRAH = std::make_unique<TLiczony<TDaneKontrah>>(zwolnione);
        zSplatami->PRACOWNIK = std::make_unique<TLiczony<TDanePracownik>>(zwolnione);
        zSplatami->Wlasciciel = std::make_unique<TLiczony<TDaneWlasciciel>>(zwolnione);
    }
    // Three records come from the first document and four from the second, 7 together.
    EXPECT_EQ(zwolnione, 7);
}

TEST(TDaneRecordOwnershipTest, ARegisterAndAReportFreeOnlyWhatTheyOwn)
{
    int zwolnione = 0;
    TLiczony<TDaneDefDok> definicja(zwolnione);
    {
        auto rejestr = TImpExpOb::MCreate<TDaneDEFKBI>(false);
        rejestr->WALUTA = std::make_unique<TLiczony<TDaneWaluta>>(zwolnione);
        auto raport = TImpExpOb::MCreate<TDaneRaportu>(false);
        EXPECT_EQ(raport->LKBIDOK, nullptr);
        raport->LKBIDOK = std::make_unique<Global::TlistObject>();
        raport->LKBIDOK->Add(new TLiczony<TDaneKBIDOK>(zwolnione));
        raport->DEFDOK = &definicja;
        // A borrowed pointer: the register stays owned by rejestr, which is declared earlier and
        // so is destroyed after the report.
        raport->DEFKBI = rejestr.get();
    }
    // The currency of the register and the cash document in the report's list are freed; the
    // definition on the stack is not.
    EXPECT_EQ(zwolnione, 2);
}

} // namespace
