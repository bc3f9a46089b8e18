/*
 * Generates one class per table row by macro expansion: the row's field list is expanded once into
 * an array of numbers and once into getters and setters. The array goes to the TEdifactSegment
 * constructor, which derives from it how many elements the segment has and how many components
 * each one holds. The generated classes add no data of their own to an object; values, text
 * building and parsing stay in the base class. Adding a number, or changing the order within an
 * element, can therefore change the built text and not just the accessors.
 */
#pragma once

#include "exchange/edi/EdifactSegment.h"

// The segment classes of the ERP's EDI documents, all from one table: each row names the class, its tag
// and, in ascending order, its field numbers with the names of their properties. A property reads
// FieldByNr and writes SetFieldValue of its number. TEdifactFTX_M has no property at 404: that component
// is always built empty.
#define VH_EDIFACT_UNH_M(F) F(101, nrKom) F(201, idRodzKom) F(202, nrWerKom) F(203, nrWydani) F(204, orgWiodaca) \
    F(205, kodPrzydzielony)
// The last number of each element sets its length: 103 and 201 give a first element of three
// components and a second of one.
#define VH_EDIFACT_BGM_M(F) F(101, nazwaDokKodowana) F(102, kwalifListyKodow) F(103, kodAgencjiOdpowiedz) \
    F(201, nrDok_Komuniktu)
// Extends the list, not the class: TEdifactBGM_M_INVOICE derives directly from TEdifactSegment and
// cannot be passed where a TEdifactBGM_M is expected.
#define VH_EDIFACT_BGM_M_INVOICE(F) VH_EDIFACT_BGM_M(F) F(301, funkcjaKomunikatuKodow)
#define VH_EDIFACT_DTM_M(F) F(101, kwalifOkresu) F(102, dataGodzOkres) F(103, kwalifFormatu)
#define VH_EDIFACT_RFF_M(F) F(101, kwalifOdnosnika) F(102, nrOdnosnika)
// Makes the same element four components wide. With 103 and 104 left empty the built text equals
// that of the shorter list, since trailing colons are trimmed.
#define VH_EDIFACT_RFF_M_INVOICE7(F) VH_EDIFACT_RFF_M(F) F(103, nrLini) F(104, nrWersjiOdnosnika)
#define VH_EDIFACT_NAD_M(F) F(101, kwalifPartnera) F(201, identyfikacjaPartnera) F(202, kwalifListyKodow) \
    F(203, kodAgencjiOdpowiedzZaSpis)
// Nine elements, of 1, 3, 1, 6, 4, 1, 1, 1 and 1 components. Empty ones in between still count:
// "BY" in 101, "7" in 201 and "PL" in 901 give "NAD+BY+7+++++++PL'".
#define VH_EDIFACT_NAD_M_V5(F) VH_EDIFACT_NAD_M(F) F(301, nazwaIAdres) F(401, nazwaPartnera1) F(402, nazwaPartnera2) \
    F(403, nazwaPartnera3) F(404, nazwaPartnera4) F(405, nazwaPartnera5) F(406, nazwaPartnera6) F(501, ulicaNumer1)  \
    F(502, ulicaNumer2) F(503, ulicaNumer3) F(504, ulicaNumer4) F(601, miasto) F(701, wojewodztwo)                  \
    F(801, kodPocztowy) F(901, kraj)
#define VH_EDIFACT_FII_C(F) F(101, kwalifStrony) F(201, nrKonta)
#define VH_EDIFACT_CTA_M(F) F(101, funkcjaKodowana) F(201, identyfWydzialuPracownika) F(202, wydzialPracownik)
#define VH_EDIFACT_LIN_M(F) F(101, nrPozTowarowej) F(201, zadaneDzialanie) F(301, nrTowaru) F(302, rodzajNrKodowany) \
    F(303, kwalifListyKodow) F(304, kodAgencjiOdpowiedzZaListe) F(401, wskaznikPodpozycji)                        \
    F(402, nrPozycjitowarowej) F(501, poziomKonfiguracji)
// A property name can stand for another number in another list: nrTowaru is 201 here and 301 in
// the LIN list, so code that uses bare numbers is tied to one class.
#define VH_EDIFACT_PIA_C(F) F(101, kwalifFunIdentyfTowaru) F(201, nrTowaru) F(202, rodzajNrKodowany) \
    F(203, kwlifListyKodow) F(204, kodAgencjiOdpowiedzZaSpis)
#define VH_EDIFACT_IMD_C(F) F(101, formatOpisuKodowany) F(201, charakterPoz) F(301, opisTowaru) \
    F(302, kwalifListyKodow) F(303, kodAgencjiOdpowiedzZaSpis) F(304, opisPoz1) F(305, opisPoz2)
#define VH_EDIFACT_IMD_C_INVOICE7(F) VH_EDIFACT_IMD_C(F) F(306, jezykKodowany)
#define VH_EDIFACT_QTY_C(F) F(101, kwalifIlosci) F(102, ilosc) F(103, kwalifJednoskiMiary)
#define VH_EDIFACT_PRI_M(F) F(101, kwalifCeny) F(102, cena) F(103, typCeny) F(104, kwalifTypuCeny) \
    F(105, podstCenyJednostkowej) F(106, kwalifJednostkiMiary) F(201, zmianaCenyPodpozycji)
#define VH_EDIFACT_UNS_M(F) F(101, identyfCzesci)
#define VH_EDIFACT_CNT_C(F) F(101, kwalifTypuKontroli) F(102, wartoscKontroli)
// Both are plain values for the caller to fill; the class neither counts segments nor compares the
// reference with the one in UNH.
#define VH_EDIFACT_UNT_M(F) F(101, liczbaSegmentWKomunik) F(201, nrReferencjiKomun)
#define VH_EDIFACT_CUX_M(F) F(101, kwalifSzczegOWalucie) F(102, walutaKodowana) F(103, kwalifWaluty)
#define VH_EDIFACT_PAT_M(F) F(101, kwalifTypuWarunPlatn) F(201, warunkiPlatn) F(301, referencCzasPlatnKodowany) \
    F(302, relacjeCzasKodowane) F(303, typOkresuKodowany) F(304, liczbaOkresow)
#define VH_EDIFACT_MOA_C(F) F(101, kwalifTypuWartosci) F(102, wartosc)
#define VH_EDIFACT_MOA_M(F) VH_EDIFACT_MOA_C(F) F(103, walutaKodowana) F(104, kwalifWaluty)
#define VH_EDIFACT_TAX_M(F) F(101, kwalifFunkcjiClaPodatOplat) F(201, typClaPodatOplat) \
    F(301, identyfKsiegowaClaPodatOplat) F(401, podstawaSzacowaniaClaPodatOplat)              \
    F(501, identyfStawkiClaPodatOplat) F(502, kwalifListyKodowej) F(503, agencjaOdpowiedzZaListeKod) \
    F(504, StawkaClaPodatOplat) F(601, KategoriaClaPodatOplat)
// The seventh element follows the six of the shorter list; left empty, its plus is trimmed from
// the built text.
#define VH_EDIFACT_TAX_M_INVOICE7(F) VH_EDIFACT_TAX_M(F) F(701, podatNumerIdentyfStrony)
// The length of element 4 comes from 406, so the gap at 404 still takes its place: "x" in text3
// and "y" in text4 alone give "::x::y".
#define VH_EDIFACT_FTX_M(F) F(101, kwalifTypuWartosci) F(201, funkcjaKodowana) F(301, textKodowany) \
    F(302, kwalifKontroli) F(303, agencjaOdpowiedzZaListeKod) F(401, text1) F(402, text2) F(403, text3) \
    F(405, text4) F(406, text5) F(501, jezyk)
#define VH_EDIFACT_PAC_M(F) F(101, liczbaOpakowan) F(201, poziomPakowania) F(202, infoDodOpakowania) \
    F(203, warunkiPakowKodowane) F(301, identyfTypuOpakowania) F(302, identyfListyKodow)             \
    F(303, kodAgencjiOdpowZaListeKodow) F(304, typOpakowania1) F(401, rodzajOpisuPozycji)            \
    F(402, typOpakowania2) F(403, typNumeruPozycji1) F(404, typOpakowania3) F(405, typNumeruPozycji2) \
    F(501, odowiedzialZaOplatPrzewozOpakZwrot) F(502, zawartoscOpakowanZwrotnychKod)
#define VH_EDIFACT_TDT_C(F) F(101, kwalifEtapuTransportu) F(201, nrReferencyjnyPrzewozu) \
    F(202, rodzajTransportuKod) F(203, rodzajTransportu) F(301, srodkiTransportu) F(401, identyfPrzewoznika) \
    F(402, kwalifListyKodowej) F(403, kodAgencjiOdpowiedz)
#define VH_EDIFACT_PGI_M(F) F(101, typGrupyProduktow) F(201, grupaCenowa) F(202, identyfListyKodow) \
    F(203, kodAgencjiOdpowiedz) F(204, grupaCenowa2)
// As in the other lists, no element number below the highest is skipped; a skipped one would keep
// the default of 12 components.
#define VH_EDIFACT_MEA_C(F) F(101, kwalifikatorMiary) F(201, wymiarKodowany) F(202, dokonanoPomiaru) \
    F(203, atrybutPomiaruKodowany) F(204, atrybutPomiaru) F(301, kwalifikatorJdnostkiMiary)          \
    F(302, wartoscPomiaru) F(303, zakresMinimalny) F(304, zakresMaksymalny) F(305, cyfryZnaczace)     \
    F(401, wskaznikPowierzchniWartswy)

// The table: C(class, tag, fields).
#define VH_EDIFACT_SEGMENT_CLASSES(C)                          \
    C(TEdifactUNH_M, "UNH", VH_EDIFACT_UNH_M)                  \
    C(TEdifactBGM_M, "BGM", VH_EDIFACT_BGM_M)                  \
    C(TEdifactBGM_M_INVOICE, "BGM", VH_EDIFACT_BGM_M_INVOICE)  \
    C(TEdifactDTM_M, "DTM", VH_EDIFACT_DTM_M)                  \
    C(TEdifactRFF_M, "RFF", VH_EDIFACT_RFF_M)                  \
    C(TEdifactRFF_M_invoice7, "RFF", VH_EDIFACT_RFF_M_INVOICE7) \
    C(TEdifactNAD_M, "NAD", VH_EDIFACT_NAD_M)                  \
    C(TEdifactNAD_M_v5, "NAD", VH_EDIFACT_NAD_M_V5)            \
    C(TEdifactFII_C, "FII", VH_EDIFACT_FII_C)                  \
    C(TEdifactCTA_M, "CTA", VH_EDIFACT_CTA_M)                  \
    C(TEdifactLIN_M, "LIN", VH_EDIFACT_LIN_M)                  \
    C(TEdifactPIA_C, "PIA", VH_EDIFACT_PIA_C)                  \
    C(TEdifactIMD_C, "IMD", VH_EDIFACT_IMD_C)                  \
    C(TEdifactIMD_C_invoice7, "IMD", VH_EDIFACT_IMD_C_INVOICE7) \
    C(TEdifactQTY_C, "QTY", VH_EDIFACT_QTY_C)                  \
    C(TEdifactPRI_M, "PRI", VH_EDIFACT_PRI_M)                  \
    C(TEdifactUNS_M, "UNS", VH_EDIFACT_UNS_M)                  \
    C(TEdifactCNT_C, "CNT", VH_EDIFACT_CNT_C)                  \
    C(TEdifactUNT_M, "UNT", VH_EDIFACT_UNT_M)                  \
    C(TEdifactCUX_M, "CUX", VH_EDIFACT_CUX_M)                  \
    C(TEdifactPAT_M, "PAT", VH_EDIFACT_PAT_M)                  \
    C(TEdifactMOA_M, "MOA", VH_EDIFACT_MOA_M)                  \
    C(TEdifactMOA_C, "MOA", VH_EDIFACT_MOA_C)                  \
    C(TEdifactTAX_M, "TAX", VH_EDIFACT_TAX_M)                  \
    C(TEdifactTAX_M_invoice7, "TAX", VH_EDIFACT_TAX_M_INVOICE7) \
    C(TEdifactFTX_M, "FTX", VH_EDIFACT_FTX_M)                  \
    C(TEdifactPAC_M, "PAC", VH_EDIFACT_PAC_M)                  \
    C(TEdifactTDT_C, "TDT", VH_EDIFACT_TDT_C)                  \
    C(TEdifactPGI_M, "PGI", VH_EDIFACT_PGI_M)                  \
    C(TEdifactMEA_C, "MEA", VH_EDIFACT_MEA_C)

#define VH_EDIFACT_FIELD_NUMBER(number, name) number,
// Names are pasted as they stand, so F(101, nrKom) yields nrKom() and SetnrKom(). Two entries with
// the same name in one list would not compile.
#define VH_EDIFACT_PROPERTY(number, name)                                     \
    QString name() const { return FieldByNr(number); }                        \
    void Set##name(const QString& Value) { SetFieldValue(Value, number); }
// The argument fields is itself the name of a list macro, expanded here with the helper that is
// wanted. FieldNumbers is constexpr and so ready before a constructor reads it. The MCreate
// override lets a TEdifactSegment pointer yield a new object of its real class; without it the
// base version would return a segment with no tag and the full 12 by 12 layout.
#define VH_EDIFACT_DECLARE_CLASS(cls, tag, fields)                                               \
    class cls : public TEdifactSegment {                                                         \
    public:                                                                                      \
        static constexpr int32_t FieldNumbers[] = {fields(VH_EDIFACT_FIELD_NUMBER)};             \
        cls() : TEdifactSegment(QStringLiteral(tag), FieldNumbers) {}                            \
        std::unique_ptr<TEdifactSegment> MCreate() const override { return std::make_unique<cls>(); } \
        fields(VH_EDIFACT_PROPERTY)                                                              \
    };

// The helper macros have done their work once this line is expanded and can be undefined after it,
// while the table and the field lists stay defined for whoever includes them. Tags are not unique
// in the table: BGM, RFF, NAD, IMD, MOA and TAX each have two classes, so a tag alone does not
// select one.
VH_EDIFACT_SEGMENT_CLASSES(VH_EDIFACT_DECLARE_CLASS)

#undef VH_EDIFACT_DECLARE_CLASS
#undef VH_EDIFACT_PROPERTY
#undef VH_EDIFACT_FIELD_NUMBER
