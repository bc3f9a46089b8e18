/*
 * Holds the parties, headers and lines of EDI messages as plain values, beside two functions that
 * release and restore text for the message syntax. A header and its lines are separate records: no
 * type here links a line to its header, so the code that uses them keeps the two together and
 * fills in the counts and totals itself. Records own their parts through const pointers, so those
 * parts exist from construction on and the owning records cannot be copied or assigned. A record
 * is therefore filled in place, read, and cleared in place before it is used again.
 */
#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <cstdint>
#include <memory>

// The content of one EDI document (orders, invoices and their corrections, price lists, inventory reports)
// carried in memory between an importer or exporter and the ERP's document code. Fields are public; the
// objects a record owns are made with it and freed with it. ClearWart readies a record for the next
// document.
namespace biblEdi {

// The released form of a value: a CR LF becomes a blank, and "?", "+", ":" and "'" are preceded by "?".
QString EdiEscape(const QString& AText);
// The plain form of a released value; a "?" before any other character stays.
QString EdiUnescape(const QString& AText);

} // namespace biblEdi

// Court register data of a party.
class TEDIDaneKRS : public TObject {
public:
    // Clearing a party or an order header has to reach this object as well, because its owner
    // keeps the same one for its whole life and cannot swap in a fresh one.
    void ClearWart();

    QString KRSNr;
    QString NazwaKRSNr;
    QString NrRejestru;
    Currency WysKapitaluZakladowego;
    Currency WysKapitaluWplaconego;
};

// A party of a document.
class TEDIKontrah : public TObject {
public:
    void ClearWart();
    // Copies the number, the texts and the register values of the other party into this party's own objects.
    void AssignValues(const TEDIKontrah& AEDIKontrah);

    int32_t Nr = 0;
    QString NazwaSkr;
    QString NazwaDl;
    QString Ulica;
    QString NrDomu;
    QString NrLokalu;
    QString Miejscowosc;
    QString KodPocztowy;
    QString Poczta;
    QString Gmina;
    QString Dzielnica;
    QString Wojewodztwo;
    QString Kraj;
    QString IdentUKontrah;
    QString EMail;
    QString BankNazwa;
    QString Telefon;
    QString Fax;
    QString ean;
    QString KontoBank;
    QString NIP;
    QString NumerUtylizacyjny;
    // The pointer is const: the register data can be changed but never replaced or left null. It
    // also deletes the compiler's copy and assignment of a party, which is why AssignValues
    // exists.
    const std::unique_ptr<TEDIDaneKRS> DaneKRS = std::make_unique<TEDIDaneKRS>();
    QString IdentyfikatorPom;
};

// A named feature of an order or an order line.
class TFeature : public TObject {
public:
    // There is no default constructor, so a feature cannot be made without stating its tag name
    // and value; nothing here checks that either of them is non-empty.
    TFeature(const QString& AXMLTagName, const QString& AFeatureValue)
        : FXMLTagName(AXMLTagName), FFeatureValue(AFeatureValue)
    {
    }

    // A reference into this feature: it is valid only while the feature lives, and it shows a
    // later SetXMLTagName. Copy the string to keep it longer.
    const QString& XMLTagName() const { return FXMLTagName; }
    // Renaming a feature that is already in a list changes which tag name
    // TFeatureList::GetTagContent finds it under.
    void SetXMLTagName(const QString& Value) { FXMLTagName = Value; }
    const QString& FeatureValue() const { return FFeatureValue; }
    void SetFeatureValue(const QString& Value) { FFeatureValue = Value; }

private:
    QString FXMLTagName;
    QString FFeatureValue;
};

// The features of an order or an order line; a tag name may occur more than once.
class TFeatureList : public Global::TlistObject {
public:
    // Adds without replacing: after AddFeature("A", "1") and AddFeature("A", "2") the list holds
    // both, and GetTagContent("A") still gives "1". To change a value, clear the list first or
    // alter the feature itself.
    void AddFeature(const QString& ATagName, const QString& AFeatureValue);
    // The value of the first feature whose tag name is exactly ATagName (case counts); empty when none.
    QString GetTagContent(const QString& ATagName) const;
};

// Package data.
class TEDIOpak : public TObject {
public:
    void ClearWart();

    QString name;
    QString ean;
    Currency counter;
    QString jm;
    QString jmProduktInOpak;
    Currency amount;
};

// An owning list of packages.
class TEDIListaOpak : public Global::TlistObject {
public:
    // nullptr when the index is outside the list.
    TEDIOpak* getPackage(int32_t AIndex) const;
};

// Order header.
class TNaglZamowienia : public TObject {
public:
    // The owned parties, register data and feature list stay the same objects, so a pointer taken
    // from one of them remains valid afterwards, but it then sees the cleared values. A field
    // added to this class has to be reset here too, or it carries over into the next order.
    void ClearWart();
    void AddFeature(const QString& ATagName, const QString& AFeatureValue) { FFeatureList->AddFeature(ATagName, AFeatureValue); }
    // Drops the features alone; the other header fields keep their values, unlike with ClearWart.
    void ClearFeatureList() { FFeatureList->Clear(); }
    // An empty result does not tell a missing feature from one stored with an empty value; walk
    // FFeatureList where the difference matters.
    QString GetTagContent(const QString& ATagName) const { return FFeatureList->GetTagContent(ATagName); }

    // Made with the header and never null, which is why the forwarding methods above use it
    // without a check.
    const std::unique_ptr<TFeatureList> FFeatureList = std::make_unique<TFeatureList>();
    QString NrDok;
    QString NrDokWew;
    TDateTime DataDok;
    TDateTime WymaganaDataDost;
    QString NumerPromocji;
    TDateTime DataOdnosnika;
    TDateTime DataOdbioru;
    TDateTime DataPlatnosci;
    QString ZamawiajacyKontakt;
    QString ZamawiajacyKontaktIdentyfikator;
    QString ZamawiajacyKontaktTelefon;
    // A stored number, not a count taken from anywhere: the header holds no lines, so whoever
    // fills it must keep it equal to the number of TPozZamowienia records. The same goes for
    // SumaIlosciTowaru.
    int32_t IloscPoz = 0;
    Currency SumaIlosciTowaru;
    QString Waluta;
    QString Bilon;
    QString Uwagi;
    QString KodEAN_UNB;
    int32_t TerminPlatnosci = 0;
    QString SposobPlatnosci;
    QString RodzajDokSprzedazy;
    TDateTime PlanowanaDataDost;
    QString NumerZamowienia;
    QString NumerWZ_ListPrzewoz;
    QString NrPozycjiZamowienia;
    // Each role has a party object of its own, and filling one leaves the others empty. When one
    // firm takes several roles, copy it with AssignValues, since two roles cannot share an object.
    const std::unique_ptr<TEDIKontrah> Dostawca = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> Nabywca = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> NabywcaSiedziba = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> MscDostawy = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> MscWysylkiDostawy = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> KontrahFakturowany = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> UltimateCustomer = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> OdbiorcaFaktury = std::make_unique<TEDIKontrah>();
    // Register data of the header itself, separate from the DaneKRS that each party above carries;
    // setting one does not set the other.
    const std::unique_ptr<TEDIDaneKRS> DaneKRS = std::make_unique<TEDIDaneKRS>();
    Currency ProcBonifDok;
    // The invoice, price list and inventory report headers and the price list line have a flag of
    // the same name. Each copy starts false and is set on its own.
    bool PrzyBrakuRozpoznaniaJMZapiszPCE = false;
    bool ChangeChar1310ToSpaceInXML = false;
};

// Order line.
class TPozZamowienia : public TObject {
public:
    TPozZamowienia();
    void ClearWart();
    void AddFeature(const QString& ATagName, const QString& AFeatureValue) { FFeatureList->AddFeature(ATagName, AFeatureValue); }
    void ClearFeatureList() { FFeatureList->Clear(); }
    QString GetTagContent(const QString& ATagName) const { return FFeatureList->GetTagContent(ATagName); }

    const std::unique_ptr<TFeatureList> FFeatureList = std::make_unique<TFeatureList>();
    int32_t Lp = 0;
    QString IndeksNabywcy;
    QString IndeksDostawcy;
    QString NazwaSkr;
    QString NazwaDl;
    QString ean;
    QString jm;
    QString PKWiU;
    Currency Bonif1Poz;
    Currency StawkaVat;
    // Kept apart from the number in StawkaVat, and nothing here ties the two together: code that
    // sets or reads the rate has to handle both.
    bool StawkaVatZwolniona = false;
    Currency CenaNetto;
    Currency CenaDetalNetto;
    Currency WartoscNETTO;
    Currency Ilosc;
    Currency IloscDarmowychProd;
    Currency IloscFakturowana;
    QString NrPromocji;
    Currency IloscOpakZwrotnych;
    QString TypOpakZwrotnego;
    QString Opis;
    // The header has a Waluta of its own, just as it has its own WymaganaDataDost. Neither is
    // copied to the other here, so a reader must decide which of the two applies.
    QString Waluta;
    TDateTime WymaganaDataDost;
    TDateTime DataWaznosci;
    int32_t ZestawElementZestawu = 0;
    QString ManufacturerCode;
    QString Manufacturer;
    QString SupplierSizeCode;
    QString OrderLineRemark;
    // Exactly one package record per order line, present even when no package data was given; a
    // price list line holds a whole list of them instead.
    const std::unique_ptr<TEDIOpak> Opak = std::make_unique<TEDIOpak>();
};

// Returns notice.
class TZwrotyTow : public TObject {
public:
    // An invoice header and each invoice line own a separate notice, so clearing the header's
    // notice leaves the lines' notices as they were.
    void ClearWart();

    QString NrZawiadomieniaOZwrotach;
    TDateTime DataZawiadomieniaOZwrotach;
};

// Discount of an invoice line.
class TObnizka : public TObject {
public:
    void ClearWart();

    // An integer, unlike the Currency amounts beside it, so it cannot hold a fraction.
    int32_t OprocentowanieObnizki = 0;
    Currency WartoscObnizki;
    Currency WartoscObnizkiBrutto;
    Currency JednostkowaWartoscObnizki;
    Currency WartoscSprzedObnizki;
};

// Waste management cost of an invoice line.
class TPozKGO : public TObject {
public:
    void ClearWart();

    // The owning line always has a TPozKGO, so the presence of the object says nothing; this flag
    // is what tells whether the cost data applies.
    bool JestKGO = false;
    // The amounts come in two sets, those named BezKGO and those named KGO. Both are stored as
    // given: nothing here checks that the sets add up to the WartNetto and WartVAT of the invoice
    // line.
    Currency CenaNettoBezKGO;
    Currency StawkaVatBezKGO;
    Currency WartoscVatBezKGO;
    Currency WartoscNettoBezKGO;
    Currency JednostkowyKosztKGO;
    Currency StawkaVatKGO;
    Currency WartoscVatKGO;
    Currency WartoscNettoKGO;
};

// One serial number with its quantity.
class TNrSeryjny : public TObject {
public:
    QString NumerSeryjny;
    Currency Ilosc;
};

// The serial numbers of one invoice line, each with its own quantity, for a line whose goods carry
// more than one number.
class TListaNrSeryjnych : public Global::TlistObject {
public:
    // The caller passes plain values and never makes a TNrSeryjny itself.
    int32_t AddPoz(const QString& ANumerSeryjny, Currency AIlosc);
    // nullptr when the index is outside the list.
    TNrSeryjny* NrSeryjny(int32_t AIndex) const;
};

// A named feature of an invoice.
class TFeatureInvoice : public TObject {
public:
    // Unlike TFeature, this one starts empty and has plain public fields, so it can be made first
    // and filled afterwards.
    QString FeatureName;
    QString FeatureValue;
};

// Header values before a correction and their differences.
class TEDICorrectionValues : public TObject {
public:
    // Amounts to 0, flags to false; a descendant clears its base's values first.
    virtual void ClearWart();

    // Each amount is held twice, as the value before the correction and as the difference. The
    // corrected value has no member here, and the differences are not computed by this class:
    // whoever fills one set must keep the other in step.
    Currency PrzedKorekta_WartNetto;
    Currency PrzedKorekta_WartDoOpodatkowania;
    Currency PrzedKorekta_WartVAT;
    Currency PrzedKorekta_WartBrutto;
    Currency Roznica_WartNetto;
    Currency Roznica_WartDoOpodatkowania;
    Currency Roznica_WartVAT;
    Currency Roznica_WartBrutto;
};

// The correction values of one VAT rate.
class TEDICorrectionValuesTaxRate : public TEDICorrectionValues {
public:
    // Virtual, so clearing through a TEDICorrectionValues pointer resets the rate fields too. A
    // field added to this class has to be reset in this override, because the base cannot know of
    // it.
    void ClearWart() override;

    Currency PrzedKorekta_StawkaVat;
    // The state before the correction and the difference have separate flags, since a correction
    // may change the kind of rate and not just its number.
    bool PrzedKorekta_StawkaVATZwolniona = false;
    bool PrzedKorekta_StawkaVATNiePodlega = false;
    Currency Roznica_StawkaVat;
    bool Roznica_StawkaVATZwolniona = false;
    bool Roznica_StawkaVATNiePodlega = false;
};

// The correction values of one line.
class TEDICorrectionValuesPoz : public TEDICorrectionValuesTaxRate {
public:
    // The last link of a three-level chain: it has to call the override of
    // TEDICorrectionValuesTaxRate, its direct base. Calling TEDICorrectionValues instead would
    // leave the rate and its flags from the previous line.
    void ClearWart() override;

    Currency PrzedKorekta_Ilosc;
    Currency PrzedKorekta_CenaNetto;
    Currency Roznica_Ilosc;
    Currency Roznica_CenaNetto;
};

// Invoice header.
class TNaglInvoic : public TObject {
public:
    // Resets the eight parties, the returns notice and the correction values in place as well as
    // the header's own fields; anything left out here would show up in the next invoice.
    void ClearWart();

    QString NrDok;
    TDateTime DataDok;
    TDateTime DataDost;
    TDateTime DataDokumentuDostawy;
    TDateTime DataSprzedazy;
    QString NrZamowienia;
    TDateTime DataZamowienia;
    QString NrDokDostawy;
    QString NrAwizaWysylki;
    QString Waluta;
    QString Bilon;
    int32_t TerminPlatnosci = 0;
    TDateTime DataPlatnosci;
    int32_t IloscPozycji = 0;
    // The totals are stored, not summed from the lines or from the TPozVATInvoic records, and
    // nothing in this class checks that net and VAT make up the gross.
    Currency WartBrutto;
    Currency WartNetto;
    Currency WartVAT;
    Currency WartDoOpodatkowania;
    QString KodEAN_UNB;
    QString Uwagi;
    QString SposobPlatnosci;
    QString NrFaKorygowanej;
    QString DeliveryLocationNumber;
    TDateTime DataFaKorygowanej;
    // Tells a correction from an ordinary invoice. WartKorekty cannot serve for that, because it
    // exists on every invoice.
    bool ToJestKorekta = false;
    Currency Kurs;
    const std::unique_ptr<TZwrotyTow> ZwrotyTow = std::make_unique<TZwrotyTow>();
    // Invoice-wide counterparts of the split in TPozKGO, again as two stored sets; they are not
    // derived from the lines.
    Currency KGO_WartVATBezKGO;
    Currency KGO_WartNETTOBezKGO;
    Currency KGO_WartBRUTTOBezKGO;
    Currency KGO_WartVATDlaKGO;
    Currency KGO_WartNETTODlaKGO;
    Currency KGO_WartBRUTTODlaKGO;
    const std::unique_ptr<TEDIKontrah> Dostawca = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> DostawcaHQ = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> Nabywca = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> Platnik = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> OdbiorcaFA = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> MscDostawy = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> Zamawiajacy = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> Receiver = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDICorrectionValues> WartKorekty = std::make_unique<TEDICorrectionValues>();
    QString Korekta_Powod;
    QString SkrotDefDok;
    int32_t NrMag = 0;
    bool PrzyBrakuRozpoznaniaJMZapiszPCE = false;
    bool PominPoleInvoiceUnitGrossPrice = false;
    bool ChangeChar1310ToSpaceInXML = false;
    bool SaveOnlyCorrectedPositionsInXML = false;
};

// Invoice line.
class TPozInvoic : public TObject {
public:
    TPozInvoic();
    // IloscWOpak becomes -1: not given.
    void ClearWart();

    int32_t Lp = 0;
    QString ean;
    QString IndeksNabywcy;
    QString IndeksDostawcy;
    QString PKWiU;
    QString NazwaDl;
    QString RodzajTowaru;
    Currency Ilosc;
    QString jm;
    // With -1 meaning "not given", 0 is an ordinary value here. Test for -1 before multiplying or
    // writing the quantity out, or it enters the result as a real number.
    Currency IloscWOpak;
    QString JMJednostekKonsumWOpak;
    Currency WartNetto;
    Currency CenaNetto;
    Currency CenaBrutto;
    Currency CenaDetaliczna;
    QString NrDokDostawy;
    TDateTime DataDost;
    TDateTime DataDokumentuDostawy;
    QString NrAwizaWysylki;
    QString NrZamowienia;
    TDateTime DataZamowienia;
    Currency StawkaVAT;
    Currency WartVAT;
    bool StawkaVATZwolniona = false;
    bool StawkaVATNiePodlega = false;
    // A line can carry serial numbers in three places: this text, SerialNumber and
    // ListaNrSeryjnych. None of them is filled from another here.
    QString NumerSeryjny;
    QString NrLiniZamowienia;
    // The reason, number and date of the corrected invoice exist on the header too; the line's own
    // copies allow one correction to refer to several invoices.
    QString Korekta_Powod;
    QString KwotaKosztuGospodarowaniaOdpadami;
    QString NrFaKorygowanej;
    TDateTime DataFaKorygowanej;
    int32_t ZestawElementZestawu = 0;
    QString ManufacturerItemCode;
    QString SerialNumber;
    TDateTime ExpirationDate;
    bool NowaPozycjaNaKorekcie = false;
    const std::unique_ptr<TZwrotyTow> ZwrotyTow = std::make_unique<TZwrotyTow>();
    const std::unique_ptr<TObnizka> Obnizka = std::make_unique<TObnizka>();
    QString ManufacturerCode;
    QString Manufacturer;
    int32_t IdKart = 0;
    bool OdwrotneObc = false;
    // Uses the deepest correction type, so that quantity and unit price are available beside the
    // rate and the amounts; the header needs the amounts only, and a VAT summary line the amounts
    // and the rate.
    const std::unique_ptr<TEDICorrectionValuesPoz> WartKorekty = std::make_unique<TEDICorrectionValuesPoz>();
    const std::unique_ptr<TListaNrSeryjnych> ListaNrSeryjnych = std::make_unique<TListaNrSeryjnych>();
    const std::unique_ptr<TPozKGO> PozKGO = std::make_unique<TPozKGO>();
    // A delivery place for this line alone, separate from the one on the header.
    const std::unique_ptr<TEDIKontrah> MscDostawy = std::make_unique<TEDIKontrah>();
};

// One VAT rate line of an invoice summary.
class TPozVATInvoic : public TObject {
public:
    TPozVATInvoic();
    void ClearWart();

    Currency Stawka;
    Currency WartNetto;
    Currency WartVAT;
    Currency WartDoOpodatkowania;
    // This flag and the next one qualify Stawka: lines with the same number but different flags
    // are different VAT groups and must not be merged by the number alone.
    bool StawkaVATZwolniona = false;
    bool StawkaVATNiePodlega = false;
    Currency WartBrutto;
    const std::unique_ptr<TEDICorrectionValuesTaxRate> WartKorekty =
        std::make_unique<TEDICorrectionValuesTaxRate>();
};

// Price list header.
class TEDINaglPriceList : public TObject {
public:
    void ClearWart();

    QString prieceListNo;
    TDateTime messageDate;
    TDateTime obligeDate;
    const std::unique_ptr<TEDIKontrah> supplier = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> buyer = std::make_unique<TEDIKontrah>();
    QString priceGroup;
    // Hides the type of the same name inside this class. An amount added to the price list header
    // has to be declared as ::Currency, because plain Currency names this text here.
    QString Currency;
    int32_t linesCount = 0;
    bool PrzyBrakuRozpoznaniaJMZapiszPCE = false;
};

// Price list line.
class TEDIPozPriceList : public TObject {
public:
    TEDIPozPriceList();
    void ClearWart();

    int32_t posNo = 0;
    QString ean;
    QString PKWiU;
    QString nameLong;
    QString measurement;
    QString brandName;
    Currency taxRate;
    // A flag despite its name: it holds true or false and cannot carry a category letter or
    // number.
    bool taxCategoryCode = false;
    Currency priceNetto;
    Currency priceBrutto;
    Currency netPriceForBuyer;
    Currency grossPriceForBuyer;
    int32_t packagePossitionPointer = 0;
    QString buyerItemCode;
    QString supplierItemCode;
    Currency quantity;
    Currency quantityAddicional;
    QString group;
    // The packages belong to this list and die with the line, so a pointer obtained from
    // getPackage must not be deleted or kept beyond it.
    const std::unique_ptr<TEDIListaOpak> packageList = std::make_unique<TEDIListaOpak>();
    // Separate from the flag on TEDINaglPriceList: setting the header's flag does not reach lines
    // already made or made later.
    bool PrzyBrakuRozpoznaniaJMZapiszPCE = false;
};

// Inventory report header.
class TEDINaglInventoryReport : public TObject {
public:
    void ClearWart();

    QString inventoryReportNo;
    TDateTime inventoryReportDate;
    // The reporting period of the whole document; each line has a period of its own, and neither
    // is filled from the other here.
    TDateTime periodStartDate;
    TDateTime periodEndDate;
    const std::unique_ptr<TEDIKontrah> supplier = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> buyer = std::make_unique<TEDIKontrah>();
    const std::unique_ptr<TEDIKontrah> reportingParty = std::make_unique<TEDIKontrah>();
    int32_t linesCount = 0;
    bool PrzyBrakuRozpoznaniaJMZapiszPCE = false;
};

// Inventory report line.
class TEDIPozInventoryReport : public TObject {
public:
    void ClearWart();

    int32_t posNo = 0;
    QString ean;
    QString nameLong;
    QString buyerItemCode;
    QString supplierItemCode;
    // The stock figures from here to statisticalSales are independent values taken as reported;
    // this class neither derives one from another nor checks them against each other.
    Currency actualStock;
    Currency quantityOnHand;
    Currency quantityInTransit;
    Currency quantityAwaitingDelivery;
    Currency despatchQuantity;
    Currency latestCumulativeQuantity;
    Currency backorderQuantity;
    Currency statisticalSales;
    const std::unique_ptr<TEDIOpak> Opak = std::make_unique<TEDIOpak>();
    QString measurement;
    TDateTime periodStartDate;
    TDateTime periodEndDate;
    Currency unitNetPrice;
    Currency taxRate;
    bool taxCategoryCode = false;
    Currency netPriceForBuyer;
    QString itemGroup;
};
