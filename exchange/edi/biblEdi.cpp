/*
 * Converts text to and from the released form that the EDIFACT segments store, and resets, copies
 * or looks up the records that hold orders, invoices, price lists and inventory reports. A
 * ClearWart prepares a record for the next document; it works in place and passes the reset on to
 * party, packaging and correction objects the record points to. Those objects must exist
 * beforehand, as they are used without a check. Several resets leave certain fields as they were,
 * and some line constructors call ClearWart, which makes it the source of their first values too.
 */
#include "exchange/edi/biblEdi.h"

#include "foundation/toolbox/GlobalText.h"

namespace biblEdi {

namespace {

// These are the four characters by which TEdifactSegment cuts, trims and releases; both places
// must name the same set, or a value could be split as structure.
bool IsServiceCharacter(QChar c) { return c == u'?' || c == u'+' || c == u':' || c == u'\''; }

} // namespace

QString EdiEscape(const QString& AText)
{
    // Every line break becomes one blank: CR LF, and a lone LF or CR as the memo editors end their lines.
    QString text = Global::ZastapF(QStringLiteral("\r\n"), QStringLiteral(" "), AText);
    // Has to follow the replacement of the CR LF pairs; run first, it would turn each pair into
    // two blanks.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    QString released;
    released.reserve(text.size());
    for (const QChar c : text) {
        if (IsServiceCharacter(c))
            released += u'?';
        released += c;
    }
    return released;
}

// A question mark counts as a release only in front of a service character, so "a?b" and a
// question mark at the very end pass through unchanged.
QString EdiUnescape(const QString& AText)
{
    QString plain;
    plain.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText.at(i) == u'?' && i + 1 < AText.size() && IsServiceCharacter(AText.at(i + 1)))
            ++i;
        plain += AText.at(i);
    }
    return plain;
}

} // namespace biblEdi

void TEDIDaneKRS::ClearWart()
{
    KRSNr.clear();
    NazwaKRSNr.clear();
    NrRejestru.clear();
    WysKapitaluZakladowego = Currency();
    WysKapitaluWplaconego = Currency();
}

void TEDIKontrah::ClearWart()
{
    Nr = 0;
    // The texts are cleared through a list of member addresses. A text field added to the class
    // has to be added here and in AssignValues, or an old value survives the reset or is lost in
    // the copy.
    for (QString* text : {&NazwaSkr, &NazwaDl, &Ulica, &NrDomu, &NrLokalu, &Miejscowosc, &KodPocztowy, &Poczta, &Gmina,
                          &Dzielnica, &Wojewodztwo, &Kraj, &IdentUKontrah, &EMail, &BankNazwa, &Telefon, &Fax, &ean,
                          &KontoBank, &NIP, &NumerUtylizacyjny, &IdentyfikatorPom})
        text->clear();
    DaneKRS->ClearWart();
}

// Copies the same set of fields that ClearWart resets, each by its own line.
void TEDIKontrah::AssignValues(const TEDIKontrah& AEDIKontrah)
{
    Nr = AEDIKontrah.Nr;
    NazwaSkr = AEDIKontrah.NazwaSkr;
    NazwaDl = AEDIKontrah.NazwaDl;
    Ulica = AEDIKontrah.Ulica;
    NrDomu = AEDIKontrah.NrDomu;
    NrLokalu = AEDIKontrah.NrLokalu;
    Miejscowosc = AEDIKontrah.Miejscowosc;
    KodPocztowy = AEDIKontrah.KodPocztowy;
    Poczta = AEDIKontrah.Poczta;
    Gmina = AEDIKontrah.Gmina;
    Dzielnica = AEDIKontrah.Dzielnica;
    Wojewodztwo = AEDIKontrah.Wojewodztwo;
    Kraj = AEDIKontrah.Kraj;
    IdentUKontrah = AEDIKontrah.IdentUKontrah;
    EMail = AEDIKontrah.EMail;
    BankNazwa = AEDIKontrah.BankNazwa;
    Telefon = AEDIKontrah.Telefon;
    Fax = AEDIKontrah.Fax;
    ean = AEDIKontrah.ean;
    KontoBank = AEDIKontrah.KontoBank;
    NIP = AEDIKontrah.NIP;
    NumerUtylizacyjny = AEDIKontrah.NumerUtylizacyjny;
    IdentyfikatorPom = AEDIKontrah.IdentyfikatorPom;
    // The values are copied and not the pointer, so each party keeps its own DaneKRS and a later
    // ClearWart of one does not empty the other.
    DaneKRS->KRSNr = AEDIKontrah.DaneKRS->KRSNr;
    DaneKRS->NazwaKRSNr = AEDIKontrah.DaneKRS->NazwaKRSNr;
    DaneKRS->NrRejestru = AEDIKontrah.DaneKRS->NrRejestru;
    DaneKRS->WysKapitaluZakladowego = AEDIKontrah.DaneKRS->WysKapitaluZakladowego;
    DaneKRS->WysKapitaluWplaconego = AEDIKontrah.DaneKRS->WysKapitaluWplaconego;
}

// A repeated tag is neither merged nor refused: both entries go in, and GetTagContent returns the
// one with the lower index.
void TFeatureList::AddFeature(const QString& ATagName, const QString& AFeatureValue)
{
    Add(new TFeature(ATagName, AFeatureValue));
}

QString TFeatureList::GetTagContent(const QString& ATagName) const
{
    for (int i = 0; i < Count(); ++i) {
        // The cast is unchecked, so the list may hold nothing but TFeature objects.
        const auto* feature = static_cast<const TFeature*>(Items(i));
        if (feature->XMLTagName() == ATagName)
            return feature->FeatureValue();
    }
    // A caller testing isEmpty cannot tell an unknown tag from one stored with an empty value.
    return QString();
}

void TEDIOpak::ClearWart()
{
    name.clear();
    ean.clear();
    counter = Currency();
    jm.clear();
    jmProduktInOpak.clear();
    amount = Currency();
}

// An index outside 0 to Count() - 1 gives nullptr, so the result has to be tested before use.
// Otherwise the stored package itself comes back, and changes made through the pointer show in the
// list.
TEDIOpak* TEDIListaOpak::getPackage(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? static_cast<TEDIOpak*>(Items(AIndex)) : nullptr;
}

void TNaglZamowienia::ClearWart()
{
    // The internal number and the reference date stay for the next document.
    for (QString* text : {&NrDok, &NumerPromocji, &ZamawiajacyKontakt, &ZamawiajacyKontaktIdentyfikator,
                          &ZamawiajacyKontaktTelefon, &Waluta, &Bilon, &Uwagi, &KodEAN_UNB, &SposobPlatnosci,
                          &RodzajDokSprzedazy, &NumerZamowienia, &NumerWZ_ListPrzewoz, &NrPozycjiZamowienia})
        text->clear();
    for (TDateTime* date : {&DataDok, &WymaganaDataDost, &DataOdbioru, &DataPlatnosci, &PlanowanaDataDost})
        *date = TDateTime();
    IloscPoz = 0;
    TerminPlatnosci = 0;
    SumaIlosciTowaru = Currency();
    ProcBonifDok = Currency();
    PrzyBrakuRozpoznaniaJMZapiszPCE = false;
    ChangeChar1310ToSpaceInXML = false;
    // get() only lends the pointers to the loop and ownership stays with the header. Each party is
    // reset in place and must have been created before.
    for (TEDIKontrah* party : {Dostawca.get(), Nabywca.get(), NabywcaSiedziba.get(), MscDostawy.get(),
                               MscWysylkiDostawy.get(), KontrahFakturowany.get(), UltimateCustomer.get(),
                               OdbiorcaFaktury.get()})
        party->ClearWart();
    // The header has a DaneKRS of its own besides those inside the parties, which the loop has
    // already reset.
    DaneKRS->ClearWart();
    ClearFeatureList();
}

// ClearWart reaches into Opak, so that object has to be set up by its member initialiser, before
// this body runs.
TPozZamowienia::TPozZamowienia() { ClearWart(); }

void TPozZamowienia::ClearWart()
{
    // The supplier's size code and the line remark stay for the next document.
    Lp = 0;
    for (QString* text : {&IndeksNabywcy, &IndeksDostawcy, &NazwaSkr, &NazwaDl, &ean, &jm, &PKWiU, &NrPromocji,
                          &TypOpakZwrotnego, &Opis, &Waluta, &ManufacturerCode, &Manufacturer})
        text->clear();
    for (Currency* amount : {&Bonif1Poz, &StawkaVat, &CenaNetto, &CenaDetalNetto, &WartoscNETTO, &Ilosc,
                             &IloscDarmowychProd, &IloscFakturowana, &IloscOpakZwrotnych})
        *amount = Currency();
    StawkaVatZwolniona = false;
    WymaganaDataDost = TDateTime();
    DataWaznosci = TDateTime();
    ZestawElementZestawu = 0;
    Opak->ClearWart();
    ClearFeatureList();
}

void TZwrotyTow::ClearWart()
{
    NrZawiadomieniaOZwrotach.clear();
    DataZawiadomieniaOZwrotach = TDateTime();
}

void TObnizka::ClearWart()
{
    OprocentowanieObnizki = 0;
    for (Currency* amount : {&WartoscObnizki, &WartoscObnizkiBrutto, &JednostkowaWartoscObnizki, &WartoscSprzedObnizki})
        *amount = Currency();
}

void TPozKGO::ClearWart()
{
    JestKGO = false;
    for (Currency* amount : {&CenaNettoBezKGO, &StawkaVatBezKGO, &WartoscVatBezKGO, &WartoscNettoBezKGO,
                             &JednostkowyKosztKGO, &StawkaVatKGO, &WartoscVatKGO, &WartoscNettoKGO})
        *amount = Currency();
}

// Does not look for an existing entry: adding the same number twice gives two entries, each with
// its own quantity.
int32_t TListaNrSeryjnych::AddPoz(const QString& ANumerSeryjny, Currency AIlosc)
{
    auto* item = new TNrSeryjny;
    item->NumerSeryjny = ANumerSeryjny;
    item->Ilosc = AIlosc;
    return Add(item);
}

// Follows the same bounds rule as getPackage: with three entries, 0 to 2 return an entry while -1
// and 3 return nullptr.
TNrSeryjny* TListaNrSeryjnych::NrSeryjny(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? static_cast<TNrSeryjny*>(Items(AIndex)) : nullptr;
}

// The lowest step of a chain: the tax rate and line variants call down to it, so an amount added
// here is reset for them as well.
void TEDICorrectionValues::ClearWart()
{
    for (Currency* amount : {&PrzedKorekta_WartNetto, &PrzedKorekta_WartDoOpodatkowania, &PrzedKorekta_WartVAT,
                             &PrzedKorekta_WartBrutto, &Roznica_WartNetto, &Roznica_WartDoOpodatkowania,
                             &Roznica_WartVAT, &Roznica_WartBrutto})
        *amount = Currency();
}

void TEDICorrectionValuesTaxRate::ClearWart()
{
    // The class name in the call is needed; a bare ClearWart() would call this same method again
    // without end.
    TEDICorrectionValues::ClearWart();
    PrzedKorekta_StawkaVat = Currency();
    Roznica_StawkaVat = Currency();
    for (bool* flag : {&PrzedKorekta_StawkaVATZwolniona, &PrzedKorekta_StawkaVATNiePodlega,
                       &Roznica_StawkaVATZwolniona, &Roznica_StawkaVATNiePodlega})
        *flag = false;
}

void TEDICorrectionValuesPoz::ClearWart()
{
    // One call covers both lower levels, since the tax rate level itself calls
    // TEDICorrectionValues.
    TEDICorrectionValuesTaxRate::ClearWart();
    for (Currency* amount : {&PrzedKorekta_Ilosc, &PrzedKorekta_CenaNetto, &Roznica_Ilosc, &Roznica_CenaNetto})
        *amount = Currency();
}

void TNaglInvoic::ClearWart()
{
    // The delivery location, the reason of correction and the XML choice stay for the next document.
    for (QString* text : {&NrDok, &NrZamowienia, &NrDokDostawy, &NrAwizaWysylki, &Waluta, &Bilon, &KodEAN_UNB,
                          &Uwagi, &SposobPlatnosci, &NrFaKorygowanej, &SkrotDefDok})
        text->clear();
    for (TDateTime* date : {&DataDok, &DataDost, &DataDokumentuDostawy, &DataSprzedazy, &DataZamowienia,
                            &DataPlatnosci, &DataFaKorygowanej})
        *date = TDateTime();
    TerminPlatnosci = 0;
    IloscPozycji = 0;
    NrMag = 0;
    for (Currency* amount : {&WartBrutto, &WartNetto, &WartVAT, &WartDoOpodatkowania, &Kurs, &KGO_WartVATBezKGO,
                             &KGO_WartNETTOBezKGO, &KGO_WartBRUTTOBezKGO, &KGO_WartVATDlaKGO, &KGO_WartNETTODlaKGO,
                             &KGO_WartBRUTTODlaKGO})
        *amount = Currency();
    for (bool* flag : {&ToJestKorekta, &PrzyBrakuRozpoznaniaJMZapiszPCE, &PominPoleInvoiceUnitGrossPrice,
                       &ChangeChar1310ToSpaceInXML})
        *flag = false;
    ZwrotyTow->ClearWart();
    // The parties are separate objects and each needs its own reset; one left out of the list
    // would carry its name and address into the next invoice.
    for (TEDIKontrah* party : {Dostawca.get(), DostawcaHQ.get(), Nabywca.get(), Platnik.get(), OdbiorcaFA.get(),
                               MscDostawy.get(), Zamawiajacy.get(), Receiver.get()})
        party->ClearWart();
    WartKorekty->ClearWart();
}

// Obnizka, WartKorekty, PozKGO and MscDostawy must already exist here, because ClearWart calls
// into all four.
TPozInvoic::TPozInvoic() { ClearWart(); }

void TPozInvoic::ClearWart()
{
    // The manufacturer's code, serial number, expiry date, goods card, returns notice and serial number list
    // stay with the line.
    Lp = 0;
    for (QString* text : {&ean, &IndeksNabywcy, &IndeksDostawcy, &PKWiU, &NazwaDl, &RodzajTowaru, &jm,
                          &JMJednostekKonsumWOpak, &NrDokDostawy, &NrAwizaWysylki, &NrZamowienia, &NumerSeryjny,
                          &NrLiniZamowienia, &Korekta_Powod, &KwotaKosztuGospodarowaniaOdpadami, &NrFaKorygowanej,
                          &ManufacturerCode, &Manufacturer})
        text->clear();
    for (Currency* amount : {&Ilosc, &WartNetto, &CenaNetto, &CenaBrutto, &CenaDetaliczna, &StawkaVAT, &WartVAT})
        *amount = Currency();
    // Unlike the amounts above, this one is reset to -1, which stays distinguishable from a
    // quantity of 0.
    IloscWOpak = Currency(-1);
    for (TDateTime* date : {&DataDost, &DataDokumentuDostawy, &DataZamowienia, &DataFaKorygowanej})
        *date = TDateTime();
    for (bool* flag : {&StawkaVATZwolniona, &StawkaVATNiePodlega, &NowaPozycjaNaKorekcie, &OdwrotneObc})
        *flag = false;
    ZestawElementZestawu = 0;
    Obnizka->ClearWart();
    WartKorekty->ClearWart();
    PozKGO->ClearWart();
    MscDostawy->ClearWart();
}

// WartKorekty has to be built before this body runs, as ClearWart uses it.
TPozVATInvoic::TPozVATInvoic() { ClearWart(); }

void TPozVATInvoic::ClearWart()
{
    for (Currency* amount : {&Stawka, &WartNetto, &WartVAT, &WartDoOpodatkowania, &WartBrutto})
        *amount = Currency();
    StawkaVATZwolniona = false;
    StawkaVATNiePodlega = false;
    WartKorekty->ClearWart();
}

void TEDINaglPriceList::ClearWart()
{
    // The line count stays.
    prieceListNo.clear();
    priceGroup.clear();
    // This is a text member whose name hides the Currency type inside the class, so Currency()
    // would not build an amount in this method.
    Currency.clear();
    messageDate = TDateTime();
    obligeDate = TDateTime();
    PrzyBrakuRozpoznaniaJMZapiszPCE = false;
    supplier->ClearWart();
    buyer->ClearWart();
}

// Members that ClearWart leaves alone, such as the packages, start with what their own
// initialisers give them.
TEDIPozPriceList::TEDIPozPriceList() { ClearWart(); }

void TEDIPozPriceList::ClearWart()
{
    // The packages stay.
    posNo = 0;
    packagePossitionPointer = 0;
    for (QString* text : {&ean, &PKWiU, &nameLong, &measurement, &brandName, &buyerItemCode, &supplierItemCode, &group})
        text->clear();
    for (Currency* amount : {&taxRate, &priceNetto, &priceBrutto, &netPriceForBuyer, &grossPriceForBuyer, &quantity,
                             &quantityAddicional})
        *amount = Currency();
    taxCategoryCode = false;
    PrzyBrakuRozpoznaniaJMZapiszPCE = false;
}

// The line count is reset here, while the price list header keeps its count through ClearWart.
void TEDINaglInventoryReport::ClearWart()
{
    inventoryReportNo.clear();
    inventoryReportDate = TDateTime();
    periodStartDate = TDateTime();
    periodEndDate = TDateTime();
    linesCount = 0;
    PrzyBrakuRozpoznaniaJMZapiszPCE = false;
    supplier->ClearWart();
    buyer->ClearWart();
    reportingParty->ClearWart();
}

void TEDIPozInventoryReport::ClearWart()
{
    posNo = 0;
    for (QString* text : {&ean, &nameLong, &buyerItemCode, &supplierItemCode, &measurement, &itemGroup})
        text->clear();
    for (Currency* amount : {&actualStock, &quantityOnHand, &quantityInTransit, &quantityAwaitingDelivery,
                             &despatchQuantity, &latestCumulativeQuantity, &backorderQuantity, &statisticalSales,
                             &unitNetPrice, &taxRate, &netPriceForBuyer})
        *amount = Currency();
    periodStartDate = TDateTime();
    periodEndDate = TDateTime();
    taxCategoryCode = false;
    // The package is emptied and not replaced, so a pointer taken to it earlier still refers to
    // this line's package.
    Opak->ClearWart();
}
