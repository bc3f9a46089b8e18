/*
 * Holds plain enumerations, each stored in one byte and numbered from zero, and one data class
 * without behaviour. The enumerations are unscoped, so their value names share one namespace and a
 * new name must be unique across all of them, not just within its own type. Inserting a value in
 * the middle renumbers those after it, which matters wherever the number itself is kept or
 * compared. What zero stands for differs from type to type, so a zeroed variable has to be read by
 * its own enumeration.
 */
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <cstdint>

// Enumerations that the trade, warehouse and accounting code shares; the values keep their order.
enum TMscSkladowaniaRodzaj : uint8_t { msrMscSkladowania, msrJednostkaLog, msrMscMobilne };
// Related values are not neighbours: rosSzukanieKBI is 4 and rosSzukanieKBIAll is 10, so compare
// by name and not by range.
enum TRodzajOknaSzuk : uint8_t {
    rosSzukanieDok, rosSzukanieDokDoKor, roSzukanieDokDoPobraniaPoz, rosSzukanieRozliczen, rosSzukanieKBI,
    rosSzukanieDokDoKorMAG, rosSzukanieDokDoFaWew, rosSzukanieDokZamDoZlecProd, rosSzukanieDokDoKorSprzZbiorcza,
    rosSzukanieDokDokDoInnyModul, rosSzukanieKBIAll, rosSzukanieRWWZ, rosSzukanieRWWZFaSprz,
    rosSzukaniePowiazanieFaRejestracja, rosSzukanieFaParWZ, rosSzukanieDokKpir, rosSzukanieSAD, rosSzukanieRLT,
    rosSzukanieZWMG
};
// The distance between a value and its Miesz variant is not constant. rezSrTrwalyWylOpodatk and
// rezSrTrwalyMiesz are 1 and 2, but rezTrPozImportUslug is 6 and rezTrPozImportUslugMiesz is 15.
enum TrodzajEwidencjiZakup : uint8_t {
    rezRazem, rezSrTrwalyWylOpodatk, rezSrTrwalyMiesz, rezPozsotaleWylOpodatk, rezPozostaleMiesz, rezBezOdliczen,
    rezTrPozImportUslug, rezPalSilNieOdl, rezPojSilNieOdl, rezTrPozWewnNabTow, rezTrPozPodatNabyw, rezImport33A,
    rezImport28B, rezInstalacjaMontaz, rezNieodPrzekTow, rezTrPozImportUslugMiesz, rezImport28BMiesz,
    rezSrTrwalyWylOpodatkOdwrObc, rezSrTrwalyMieszOdwrObc, rezWewnNabPaliwSilnik, rezWewnNabSrodTransp,
    rezTowIUslSpisZNatury, rezZakupKasRejestruj, rezOdwrotneObciazenieZwoiop, rezOdwrotneObciazenieNiepodl
};
enum TRodzOperNaMies : uint8_t { romOpen, romClose, romCloseWithNaglBezPoz, romDelete, romAddWhenClosed };
enum TRodzOperRok : uint8_t { rorOpen, rorOpenNext, rorClose, rorDelete };
enum TSposObslDokPodczasWydruku : uint8_t {
    sodpwTylkoWydruk, sodpwTylkoZapisNaDysk, sodpwZapisIwydruk, sodpwZaisIeMail, sodpwZapisWydrukIeMail, sodpwEMail,
    sodpwZapisIwydrukKopii, sodpwZapisWydrukKopiiIeMail, sodpwEMailWydrukKopii
};
enum TRodzajMat : uint8_t {
    rmNone, rmTowar, rmOpakowanie, rmUsluga, rmInneVat, rmSrodkiTrw, rmInneBezVat, rmGrupykartRepl, rmGrupykartFk,
    rmKomplet, rmWszystkieKosztowe, rmPozycjeKGO
};
// Both ksrJestJeden and ksrJestWiele are non-zero, so a bare truth test can't tell a single hit
// from several.
enum TSearchResult : uint8_t { ksrNieMa, ksrJestJeden, ksrJestWiele };
enum TRodzajBrowseDokGM : uint8_t {
    rdbNieGM, rdbNormalne, rdbKorekty, rdbZamowienia, rdbWPrzygotowaniu, rdbWzorzec, rdbOferty, rdbDokProForma,
    rdbZapytOfertDost, rdbZapytOfertOdb, rdbFK, rdbPW, rdbPrzyjecie, rdbWydanie, rdbZmianaMiejsca, rdbSpisZNatury,
    rdbDyspKontroli
};
enum TRodzajBrowseDokGMMenu : uint8_t {
    rbgmNone, rbgmSprzedazNorm, rbgmSprzedazKor, rbgmSprzedazPrzyg, rbgmSprzedazWzor, rbgmSprzedazProForma,
    rbgmOfeDlaOdb, rbgmZamOdODb, rbgmZakupNorm, rbgmZakupKor, rbgmFaWewDoZakNorm, rbgmFaWewDoZakKor,
    rbgmZapytOfeDoDost, rbgmZamDoDost, rbgmDokMagNorm, rbgmDokMagKor, rbgmZamWew, rbgmZapotrzWew, rbgmBoMag,
    rbgmZapytOfeOdOdb
};
enum TTypFifoKBI : uint8_t { tfJestFifo, tfFifoOdRaportu, tfKursyOld, tfKursyKorKurs, tfKursyKorFifo };
enum TRodzajKBI : uint8_t { rkNone, rkKasa, rkBank, rkInne, rkTerminal };
enum TRodzajKontrahKBI : uint8_t { rkhNone, rkhKontrah, rkhPracownik, rkhWlasciciel, rkhDefiniowane };
enum TGdzieGotowka : uint8_t { ggKpUtargDzienny, ggDokGotowkowy };
enum TRodzajSposPlatn : uint8_t {
    rspCzek, rspKasa, rspKarta, rspKredyt, rspFaktoring, rspUmowaKredytowa, rspPracownik, rspTerminal
};
enum TRodzajSplaty : uint8_t { rspKompensata, rspKBI, rspGM, rspPrzenRozrach, rspKKH, rspODD, rspFIFO };
enum TRodzajOknaProm : uint8_t { ropNone, ropPromocje, ropUmowyCenniki, ropUmowyZDostawcami };
enum TTypCechM : uint8_t {
    tcmWszystkie, tcmKartoteki, tcmPozycje, tcmDokumenty, tcmOpakowaniaZb, tcmStanMag, tcmPozycjePK, tcmDokumentyFK,
    tcmDostawy
};
// The rk prefix is shared with TRodzajKBI and TRodzajKontaDek. Unscoped values convert to numbers,
// so rkZakup and rkKasa, both 1, would be equal if mixed up in a comparison.
enum TRodzajKursu : uint8_t { rkSprzedaz, rkZakup, rkSredni };
enum TZrodloDaneRozlicz : uint8_t { zdrRozliczenie, zdrZestawNaDzien };
enum TRodzajStanuMag : uint8_t { rsmNone, rsmMagazynowy, rsmDyspozycyjny, rsmPrzewidywany };
enum TRodzajOknaZlecWew : uint8_t { rozwKompletacja, rozwDeKompletacja };
enum TRodzajUwag : uint8_t { ruUwagi, ruOstrzezenia };
enum TRodzajRozlicz : uint8_t { rroAll, rroRozliczone, rroNierozliczone };
enum TRodzajRozrach : uint8_t { rrAll, rrNaleznosci, rrZobowiazania };
enum TTypFormKodPask : uint8_t { tfkpNone, tfkpST, tfkpKartoteka, tfkpZlecprod, tfkpWyposazenie };
enum TTypKodKreskSpec : uint8_t { tkksSpecjalny, tkksWzorzec };
enum TRodzRozkazAutomatyPKGrupOper : uint8_t {
    rrAutomat, rrMiedzyokres, rrPrzeksieg, rrRozdzielnik, rrUsuniecieDokZAutomat
};
enum TFunkcjaFRMSPOZ : uint8_t { ffPozycja, ffCecha, ffGrupa, ffCena, ffPusta };
enum TCECHAZDARZENIAWYMAGANA : uint8_t { czwNie, czwPrzyPowstaniu, czwPrzyZamykaniu };
enum TStatusZestKHUserDef : uint8_t { szudNew, szudOld, szudOldConvertToNew };
enum TWzorRodzajBilPod : uint8_t { rbpPodst, rbpTylkoBil, rbpTylkoPod, rbpRozdzielBilPod, rbpBilOdroczPodat };
enum TTypPobierzPowiazanySlow : uint8_t { tpRecznie, tpZKartoteka };
// Up to trTRPkor each register is even and its correction is the next odd number, such as trZakupy
// 2 and trKorektyZa 3. The pattern breaks at trDostawa 14 and trNabycie 15, so an odd value does
// not prove a correction.
enum TTypRejVAT : uint8_t {
    trSprzedaz, trKorektySp, trZakupy, trKorektyZa, trZakupyOdch, trKorektyZaOdch, trTD, trTDKor, trSprzUE,
    trKorSpUE, trZakupUE, trKorZakUE, trTRP, trTRPkor, trDostawa, trNabycie, trHandlowa, trKorHandlowa, trVatNalezny,
    trVatNaliczony, trSpPodatnikNabywca
};
enum TBomItemType : uint8_t { bitKartoteka, bitFantom };
enum TStatusType : uint8_t { stDefault, stDysp };
// The digit in a name is not its number: rpInwalida1 is 7. The two owner values also lie apart,
// rpWlasciciel at 0 and rpWlascicielNowy at 11.
enum TElRodzajuPracownika : uint8_t {
    rpWlasciciel, rpPraca, rpZlecenie, rpDzielo, rpUczen, rpEmeryt, rpRencista, rpInwalida1, rpInwalida2,
    rpInwalida3, rpWlasWspolpracujacy, rpWlascicielNowy, rpSluzbaZastepcza, rpRadaNadzorcza
};
// Zero selects nothing here and kaAll is 1, whereas in TRodzajRozlicz and TRodzajRozrach zero is
// the value for all.
enum TKartTowDoAnalityka : uint8_t { kaNone, kaAll, kaMarked };
enum TSposTwAnalityki : uint8_t { staNrKsiegowy, staNip, staPesel, staKod, staEuroNip, staDrzewo };
enum TRodzajPrzelew : uint8_t { rpPrzelewKontrah, rpWplataKontrah, rpZUS, rpUS, rpPracownik, rpDowolny };
enum TRodzajDokWP : uint8_t { rdwPT, rdwZW, rdwMT, rdwBO, rdwLT };
enum TRodzajKontaDek : uint8_t { rkWzor, rkPowiazanie, rkSplata, rkReczne, rkPuste, rkZeWzoru, rkzProcdef };
enum TRodzWybPozZapytOfeNaOfe : uint8_t { rwzTylkoZapytOdb, rwzWybrane };
// The Kod values repeat the six before them in the same order, six places further: rnMagazyn is 4
// and rnKodMagazyn is 10. A value added to one half needs its counterpart in the other to keep
// that distance.
enum TRozbicieNa : uint8_t {
    rnNone, rnMscSprzed, rnMscZak, rnAkwizytor, rnMagazyn, rnDEFKBI, rnJednOrg, rnKodMscSprzed, rnKodMscZak,
    rnKodAkwizytor, rnKodMagazyn, rnKodDEFKBI, rnKodJednOrg
};
enum TTypBazyNag : uint8_t { tbzAll, tbnFK, tbnGM, tbnKPIR };
enum TRodzajEwidUzyt : uint8_t { reuAll, reuSprzedaz, reuZakup, reuTRPoz };
enum TSposobSkladowania : uint8_t { ssDowolny, ss1Miejsce1Dostawa };
// kiNumerTermin is 3, the sum of kiNumerPartii and kiTerminWaznosci, but only as long as the order
// stays as it is.
enum TKartIdent : uint8_t { kiNie, kiNumerPartii, kiTerminWaznosci, kiNumerTermin };

// One accounting group of a document definition.
class TGrupaDefKs {
public:
    // The initialisers give a new object zero ids, empty texts and rnNone, so a partly filled
    // group holds no random values.
    int32_t ID_GrupaKs = 0;
    QString Grupa;
    int32_t ID_Miejsce = 0;
    QString Miejsce;
    int32_t ID_DEFDOK = 0;
    // The default is stated by name, so it stays rnNone even if the enumeration is renumbered.
    TRozbicieNa RozbicieNa = rnNone;
    bool Anulowana = false;
    QString Dokumenty;
    int32_t SposobSumow = 0;
    TDateTime DataDok{};
};
