/*
 * Builds EDI document records in memory and checks three things about them: the values they start
 * with, what ClearWart wipes, and how nested objects, lists and copies behave. Headers and lines
 * hold their parties, register data and correction values as separate objects, so clearing or
 * copying a record has to reach down into them. The clearing checks put in a value that differs
 * from the default first, because a field that was never set would pass anyway. An empty
 * descendant of the import/export base then shows what that base answers by itself.
 */
#include "exchange/edi/EDIImpExp.h"
#include "exchange/edi/biblEdi.h"

#include <gtest/gtest.h>

namespace {

TEST(biblEdiRecordsTest, NewRecordsAreEmptyWithTheirOwnedObjects)
{
    TPozInvoic poz;
    // The quantity per package starts at -1 while the plain quantity starts at zero. ClearWart has
    // to return to the same -1, as the next test checks.
    EXPECT_EQ(poz.IloscWOpak, Currency(-1));
    EXPECT_EQ(poz.Ilosc, Currency());
    EXPECT_EQ(poz.ListaNrSeryjnych->Count(), 0);
    ASSERT_NE(poz.MscDostawy, nullptr);
    ASSERT_NE(poz.WartKorekty, nullptr);

    TNaglInvoic nagl;
    EXPECT_EQ(nagl.WartBrutto, Currency());
    EXPECT_EQ(nagl.Kurs, Currency());
    // The list only borrows raw pointers, and nagl keeps the objects alive through the loop. The
    // parties are dereferenced without a null check, so a constructor that left one out would
    // crash the test instead of failing one expectation.
    for (const TEDIKontrah* party : {nagl.Dostawca.get(), nagl.DostawcaHQ.get(), nagl.Nabywca.get(),
                                     nagl.Platnik.get(), nagl.OdbiorcaFA.get(), nagl.MscDostawy.get(),
                                     nagl.Zamawiajacy.get(), nagl.Receiver.get()}) {
        EXPECT_EQ(party->Nr, 0);
        EXPECT_TRUE(party->NazwaDl.isEmpty());
        EXPECT_EQ(party->DaneKRS->WysKapitaluZakladowego, Currency());
    }
    TEDIPozInventoryReport inventory;
    EXPECT_EQ(inventory.Opak->counter, Currency());
    TEDINaglInventoryReport inventoryHeader;
    EXPECT_NE(inventoryHeader.reportingParty, nullptr);
}

// Which fields survive ClearWart differs from class to class, so there is no common rule to rely
// on. Code that reuses a record for the next document or line must overwrite the surviving fields
// itself, or the old values carry over.
TEST(biblEdiRecordsTest, ClearWartResetsAllButTheKeptFields)
{
    TNaglZamowienia zam;
    zam.NrDok = QStringLiteral("Z/1");
    zam.NrDokWew = QStringLiteral("W/1");
    zam.DataOdnosnika = TDateTime(45000.0);
    zam.DataDok = TDateTime(45001.0);
    zam.IloscPoz = 3;
    zam.ProcBonifDok = Currency(5);
    zam.ChangeChar1310ToSpaceInXML = true;
    zam.Nabywca->NazwaDl = QStringLiteral("Nabywca");
    zam.Nabywca->DaneKRS->KRSNr = QStringLiteral("KRS");
    zam.DaneKRS->NrRejestru = QStringLiteral("R");
    zam.AddFeature(QStringLiteral("a"), QStringLiteral("1"));
    zam.ClearWart();
    // The order header keeps its internal number and the reference date, while the document's own
    // number and date are wiped. A cleared date reads as 0.0.
    EXPECT_EQ(zam.NrDokWew, QStringLiteral("W/1"));
    EXPECT_DOUBLE_EQ(zam.DataOdnosnika.Value(), 45000.0);
    EXPECT_TRUE(zam.NrDok.isEmpty());
    EXPECT_DOUBLE_EQ(zam.DataDok.Value(), 0.0);
    EXPECT_EQ(zam.IloscPoz, 0);
    EXPECT_EQ(zam.ProcBonifDok, Currency());
    EXPECT_FALSE(zam.ChangeChar1310ToSpaceInXML);
    EXPECT_TRUE(zam.Nabywca->NazwaDl.isEmpty());
    // Clearing goes two levels deep here, from the order to its buyer and on to the buyer's
    // register data. The register data held directly by the order is a separate object and needs
    // its own reset.
    EXPECT_TRUE(zam.Nabywca->DaneKRS->KRSNr.isEmpty());
    EXPECT_TRUE(zam.DaneKRS->NrRejestru.isEmpty());
    EXPECT_EQ(zam.FFeatureList->Count(), 0);

    TPozInvoic poz;
    poz.IloscWOpak = Currency(12);
    poz.Ilosc = Currency(2);
    poz.ManufacturerItemCode = QStringLiteral("M");
    poz.SerialNumber = QStringLiteral("S");
    poz.ExpirationDate = TDateTime(46000.0);
    poz.IdKart = 77;
    poz.ZwrotyTow->NrZawiadomieniaOZwrotach = QStringLiteral("Z");
    poz.ListaNrSeryjnych->AddPoz(QStringLiteral("SN1"), Currency(1));
    poz.Obnizka->WartoscObnizki = Currency(3);
    poz.PozKGO->JestKGO = true;
    poz.MscDostawy->ean = QStringLiteral("590");
    poz.WartKorekty->Roznica_Ilosc = Currency(4);
    poz.WartKorekty->Roznica_StawkaVATZwolniona = true;
    poz.WartKorekty->Roznica_WartNetto = Currency(5);
    poz.ClearWart();
    // The value goes from 12 back to -1, not to zero, which matches a newly made line.
    EXPECT_EQ(poz.IloscWOpak, Currency(-1));
    EXPECT_EQ(poz.Ilosc, Currency());
    EXPECT_EQ(poz.ManufacturerItemCode, QStringLiteral("M"));
    EXPECT_EQ(poz.SerialNumber, QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(poz.ExpirationDate.Value(), 46000.0);
    EXPECT_EQ(poz.IdKart, 77);
    // A line keeps its returns data, but the invoice header below clears the member of the same
    // name.
    EXPECT_EQ(poz.ZwrotyTow->NrZawiadomieniaOZwrotach, QStringLiteral("Z"));
    // The serial number list survives with its entry, so filling the same line again adds to the
    // old numbers unless the list is emptied separately.
    EXPECT_EQ(poz.ListaNrSeryjnych->Count(), 1);
    EXPECT_EQ(poz.Obnizka->WartoscObnizki, Currency());
    EXPECT_FALSE(poz.PozKGO->JestKGO);
    EXPECT_TRUE(poz.MscDostawy->ean.isEmpty());
    EXPECT_EQ(poz.WartKorekty->Roznica_Ilosc, Currency());
    EXPECT_FALSE(poz.WartKorekty->Roznica_StawkaVATZwolniona);
    EXPECT_EQ(poz.WartKorekty->Roznica_WartNetto, Currency());

    TNaglInvoic fa;
    fa.DeliveryLocationNumber = QStringLiteral("D");
    fa.Korekta_Powod = QStringLiteral("P");
    fa.SaveOnlyCorrectedPositionsInXML = true;
    fa.ToJestKorekta = true;
    fa.ZwrotyTow->NrZawiadomieniaOZwrotach = QStringLiteral("Z");
    fa.WartKorekty->PrzedKorekta_WartBrutto = Currency(9);
    fa.Receiver->Nr = 4;
    fa.ClearWart();
    EXPECT_EQ(fa.DeliveryLocationNumber, QStringLiteral("D"));
    EXPECT_EQ(fa.Korekta_Powod, QStringLiteral("P"));
    EXPECT_TRUE(fa.SaveOnlyCorrectedPositionsInXML);
    // The correction flag is dropped although the reason text and the option to save only
    // corrected positions stay. A cleared header can therefore hold a correction reason while no
    // longer being marked as a correction.
    EXPECT_FALSE(fa.ToJestKorekta);
    EXPECT_TRUE(fa.ZwrotyTow->NrZawiadomieniaOZwrotach.isEmpty());
    EXPECT_EQ(fa.WartKorekty->PrzedKorekta_WartBrutto, Currency());
    EXPECT_EQ(fa.Receiver->Nr, 0);

    TPozZamowienia pozZam;
    pozZam.SupplierSizeCode = QStringLiteral("XL");
    pozZam.OrderLineRemark = QStringLiteral("R");
    pozZam.Ilosc = Currency(1);
    pozZam.Opak->name = QStringLiteral("box");
    pozZam.AddFeature(QStringLiteral("a"), QStringLiteral("1"));
    pozZam.ClearWart();
    EXPECT_EQ(pozZam.SupplierSizeCode, QStringLiteral("XL"));
    EXPECT_EQ(pozZam.OrderLineRemark, QStringLiteral("R"));
    EXPECT_EQ(pozZam.Ilosc, Currency());
    EXPECT_TRUE(pozZam.Opak->name.isEmpty());
    // Qt treats a null and an empty QString as equal, so this passes for a missing feature and
    // would also pass for one with empty text.
    EXPECT_EQ(pozZam.GetTagContent(QStringLiteral("a")), QString());

    TEDINaglPriceList cennik;
    cennik.linesCount = 8;
    // This Currency is a text member holding the currency code, not the amount type of the same
    // name used elsewhere in the test.
    cennik.Currency = QStringLiteral("PLN");
    cennik.supplier->NIP = QStringLiteral("1");
    cennik.ClearWart();
    EXPECT_EQ(cennik.linesCount, 8);
    EXPECT_TRUE(cennik.Currency.isEmpty());
    EXPECT_TRUE(cennik.supplier->NIP.isEmpty());

    TEDIPozPriceList pozCennika;
    pozCennika.packageList->Add(new TEDIOpak);
    pozCennika.priceNetto = Currency(3);
    pozCennika.ClearWart();
    // The package list is kept with its entry while the net price beside it is reset.
    EXPECT_EQ(pozCennika.packageList->Count(), 1);
    EXPECT_EQ(pozCennika.priceNetto, Currency());

    TPozVATInvoic vat;
    vat.Stawka = Currency(23);
    vat.WartKorekty->PrzedKorekta_StawkaVat = Currency(8);
    vat.WartKorekty->Roznica_WartVAT = Currency(1);
    vat.ClearWart();
    EXPECT_EQ(vat.Stawka, Currency());
    EXPECT_EQ(vat.WartKorekty->PrzedKorekta_StawkaVat, Currency());
    EXPECT_EQ(vat.WartKorekty->Roznica_WartVAT, Currency());

    // Through the base, a line's correction values clear along the whole chain.
    TEDICorrectionValuesPoz korekta;
    korekta.PrzedKorekta_CenaNetto = Currency(2);
    korekta.PrzedKorekta_StawkaVATNiePodlega = true;
    korekta.Roznica_WartBrutto = Currency(3);
    // The cast is to a reference, so the full object is cleared and no sliced copy is made. The
    // call must dispatch virtually, or the fields added by the derived class would keep their
    // values.
    static_cast<TEDICorrectionValues&>(korekta).ClearWart();
    EXPECT_EQ(korekta.PrzedKorekta_CenaNetto, Currency());
    EXPECT_FALSE(korekta.PrzedKorekta_StawkaVATNiePodlega);
    EXPECT_EQ(korekta.Roznica_WartBrutto, Currency());
}

TEST(biblEdiRecordsTest, FeaturesAndLists)
{
    TNaglZamowienia zam;
    zam.AddFeature(QStringLiteral("Kolor"), QStringLiteral("czerwony"));
    zam.AddFeature(QStringLiteral("Kolor"), QStringLiteral("zielony"));
    // Adding a name twice does not replace the first value: after "czerwony" and then "zielony",
    // the lookup still gives "czerwony".
    EXPECT_EQ(zam.GetTagContent(QStringLiteral("Kolor")), QStringLiteral("czerwony"));
    // Names are matched with their case, so "kolor" does not find "Kolor" and gives the same empty
    // text as an unknown name.
    EXPECT_EQ(zam.GetTagContent(QStringLiteral("kolor")), QString());
    EXPECT_EQ(zam.GetTagContent(QStringLiteral("Brak")), QString());
    zam.ClearFeatureList();
    EXPECT_EQ(zam.FFeatureList->Count(), 0);

    TListaNrSeryjnych numery;
    // AddPoz returns the zero-based position of the new entry, which is the index NrSeryjny takes:
    // the second add gives 1, and index 1 reads "B".
    EXPECT_EQ(numery.AddPoz(QStringLiteral("A"), Currency(1)), 0);
    EXPECT_EQ(numery.AddPoz(QStringLiteral("B"), Currency(2)), 1);
    EXPECT_EQ(numery.NrSeryjny(1)->NumerSeryjny, QStringLiteral("B"));
    EXPECT_EQ(numery.NrSeryjny(1)->Ilosc, Currency(2));
    // With two entries, index 2 is just past the end. That and a negative index give null instead
    // of an exception, so a caller has to test the result before using it.
    EXPECT_EQ(numery.NrSeryjny(2), nullptr);
    EXPECT_EQ(numery.NrSeryjny(-1), nullptr);

    TEDIListaOpak opakowania;
    auto* opak = new TEDIOpak;
    opak->ean = QStringLiteral("590");
    opakowania.Add(opak);
    // The list hands back the very pointer that was added, not a copy of the package.
    EXPECT_EQ(opakowania.getPackage(0), opak);
    EXPECT_EQ(opakowania.getPackage(1), nullptr);
}

TEST(biblEdiRecordsTest, AssignValuesCopiesIntoTheOwnRegisterData)
{
    TEDIKontrah zrodlo;
    zrodlo.Nr = 12;
    zrodlo.NazwaSkr = QStringLiteral("Firma");
    zrodlo.NIP = QStringLiteral("1234567890");
    zrodlo.IdentyfikatorPom = QStringLiteral("P");
    zrodlo.DaneKRS->KRSNr = QStringLiteral("000123");
    zrodlo.DaneKRS->NazwaKRSNr = QStringLiteral("Sąd");
    zrodlo.DaneKRS->NrRejestru = QStringLiteral("RHB");
    zrodlo.DaneKRS->WysKapitaluZakladowego = Currency(50000);
    zrodlo.DaneKRS->WysKapitaluWplaconego = Currency(25000);

    TEDIKontrah cel;
    cel.AssignValues(zrodlo);
    EXPECT_EQ(cel.Nr, 12);
    EXPECT_EQ(cel.NazwaSkr, QStringLiteral("Firma"));
    EXPECT_EQ(cel.NIP, QStringLiteral("1234567890"));
    EXPECT_EQ(cel.IdentyfikatorPom, QStringLiteral("P"));
    // The register data must be copied field by field into the target's own object. Sharing the
    // pointer would let a later change in one party show up in the other.
    EXPECT_NE(cel.DaneKRS.get(), zrodlo.DaneKRS.get());
    EXPECT_EQ(cel.DaneKRS->KRSNr, QStringLiteral("000123"));
    EXPECT_EQ(cel.DaneKRS->NazwaKRSNr, QStringLiteral("Sąd"));
    EXPECT_EQ(cel.DaneKRS->NrRejestru, QStringLiteral("RHB"));
    EXPECT_EQ(cel.DaneKRS->WysKapitaluZakladowego, Currency(50000));
    EXPECT_EQ(cel.DaneKRS->WysKapitaluWplaconego, Currency(25000));
    // Changing the source to 1 after the copy leaves the target at 25000, which proves the two are
    // independent.
    zrodlo.DaneKRS->WysKapitaluWplaconego = Currency(1);
    EXPECT_EQ(cel.DaneKRS->WysKapitaluWplaconego, Currency(25000));
}

// A descendant that converts nothing: the base's answers are the ones asked about.
class TEDIPusty : public TEDIImpExp {
public:
    using TEDIImpExp::TEDIImpExp;
    void ConvertAndSaveFile() override {}
    void LoadFromFileAndConvert() override {}
    void SaveErrorsToRaport() override {}
};

TEST(EDIImpExpTest, BaseAnswersFalseAndZero)
{
    auto impExp = TEDIImpExp::MCreate<TEDIPusty>(5);
    EXPECT_EQ(impExp->EDIVersion(), 5);
    EXPECT_EQ(impExp->DocumentIndex(), 0);
    EXPECT_FALSE(impExp->IsValid());
    EXPECT_FALSE(impExp->LoadDocument());
    // Version 5 is stored and reported, yet the base does not accept it. A descendant has to
    // override this check to approve a version.
    EXPECT_FALSE(impExp->EDIVersionOk());
    EXPECT_EQ(impExp->CountDocuments(), 0);
    EXPECT_EQ(impExp->fRaportBledow, nullptr);
    // The index is stored without a range check: 3 is taken although the document count is 0.
    impExp->SetDocumentIndex(3);
    EXPECT_EQ(impExp->DocumentIndex(), 3);
    impExp->SetPlikTxt(QStringLiteral("/tmp/orders.edi"));
    EXPECT_EQ(impExp->PlikTxt(), QStringLiteral("/tmp/orders.edi"));
}

} // namespace
