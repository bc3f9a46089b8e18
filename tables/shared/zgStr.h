#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <cstdint>

class TFbSQLVar;

// Shared enumerations of the framework.
enum TStan : uint8_t { Nieliczony, Liczony, Policzony };
enum TRodzKomunikatow : uint8_t { rkmNaEkran, rkmDoRaportu, rkmNone };
enum TDlaTabeli : uint8_t {
    dtNone, dtDefiniowane, dtMagazyn, dtKontrahent, dtStawkaVAT, dtJednostkaOrg, dtKasa, dtBank, dtInne, dtZlecenia,
    dtPracownicy, dtTypRozrachunkow, dtWlasciciel, dtAkwizytor, dtUrzadSkarbowy, dtMiejsceSprzedazy, dtMiejsceZakupu,
    dtJednostkaKadr, dtKrs, dtGRupaKart
};
enum TKindPropertySaver : uint8_t { psUser, psWydrukDef, psWydrukDefStan, psDruk, psDrukStan };
enum TJakieDok : uint8_t { DokZrodlowe, DokZrodloweZaks, DokKsiegowe, DokZrodloweNieZaks };
enum TRodzMod : uint8_t { rmKdpl, rmGM, rmKKH, rmST, rmWP, rmRR, rmVAT, rmKPIR, rmZP };
enum TStronaKonta : uint8_t { Wn, Ma };
enum TJakiDok : uint8_t {
    jdDokFK, jdNagl, jdKBIDok, jdRaportKBI, jdRoznKursowa, jdNotaOdset, jdDokPlacowy, jdAmortyzacja, jdDokument,
    jdKorektaKosztow, jdSAD, jdKpirdok, jdNaglPK, jdZlecenie, jdRyczaltDok
};
enum TjakiDokRoz : uint8_t { jdDokumentRoz, jdNaglRoz, jdKbiDokRoz, jdPozPKRoz, jdNotaOdsetRoz };
enum TJakiKrag : uint8_t { jkZaden, jkBlad, jkOstrzezenie, jkBez6 };
enum TIBCacheRefresh : uint8_t { crNone, crEvent, crTimer };
enum TZESTKKHOMR : uint8_t { Okresowe, Miesieczne, Roczne };
enum TZestawienieKKH : uint8_t { Normalne, KsiegaGlowna, WgParametrow, Grupowanie, KontoPrzec, Analityczne, Raport };
enum TRodzZnak : uint8_t { rzRown, rzNieRown, rzWieksz, rzMniejsz, rzWZakres, rzPozaZakres };
enum TRodzajUjecia : uint8_t { ruDefault, ruBilansowe, ruPodatkowe, ruZeWzoru };
enum TTypPit : uint8_t {
    tpPit5, tpVat7, tpVatUE, tpCit2, tpCitO, tpCit8, tpPit36, tpPitRLT, tpPit28, tpVat27, tpIFT2, tpVat14, tpCitST
};
enum TParamNazwa : uint8_t { pnNazwa, pnDodatkowaNazwa };
enum TFrmState : uint8_t { fsAll, fsWyb, fsFiltr, fsZaznacz, fsNotEnabled, fsCustom };
enum TRodzKontrah : uint8_t { rkPlatnik, rkOdbiorca, rkAll };
enum TRodzajSprawdzaniaBudzet : uint8_t { rsbNie, rsbPoZapisDok, rsbPoZapisPoz };
enum TSposObliczOdset : uint8_t { sodJakWDok, sodUstawoweJezeliBrak, sodInne };
enum TSposGenOdset : uint8_t { sgoNie, sgoDlaNieZaplPrzedTerm, sqoDlaZaplPrzedTerm };
enum TNaglowekWydrukuGdzie : uint8_t { nwgLeft, nwgRight, nwgTop };
enum TNaglowekWydrukRodzDaneFirmy : uint8_t { nwrdSkrocone, nwrdPelne, nwrdPieczona };

struct TParametryKKH {
    std::array<uint8_t, 5> Parametry{};
    uint8_t IloscParametrow = 0;
    std::array<uint8_t, 51> Konto{};
};

struct TWyjatki {
    std::array<uint8_t, 572> Wyjatki{};
    int32_t IloscWyjatkow = 0;
};

// The filter of an account statement.
struct TFiltrKKH {
    TZestawienieKKH RodzZest = Normalne;
    TZESTKKHOMR OMR = Okresowe;
    QString ZakresDat;
    int32_t OdRM = 0;
    int32_t DoRM = 0;
    QString OdDoTekstowo;
    int32_t SpisWzorowKont = 0;
    uint8_t StatusKont = 0;
    int32_t PominacZeroweWartosci = 0;
    QString ZakresKont;
    int32_t waluta = 0;
    QString walutaSTR;
    TRodzajUjecia RodzajUjecia = ruDefault;
    TJakieDok JakieDok = DokZrodlowe;
    bool SprawdzacDatyBo = false;
    bool TylkoKontaZdefin = false;
    bool UwzglBZKor = false;
    int32_t DokWyb = 0;
    QString TypDokumentu;
    TRodzZnak RodzZnak = rzRown;
    QString NrDokumentuOd;
    QString NrDokumentuDo;
    int32_t DokWybPK = 0;
    QString TypDokumentuPK;
    TRodzZnak RodzZnakPK = rzRown;
    QString NrDokumentuPKOd;
    QString NrDokumentuPKDo;
    QString NrDokumentuZewPK;
    TParametryKKH Parametry;
    TWyjatki Wyjatki;
    QString KontoPrzeciwne;
    QString KontoRaportu;
    QString Grupa;
    QString GrupaZakres;
    bool KontaRozrachunkoweZRozrachunkow = false;
    bool WezBoDoRocznego = false;
    bool RaportTylkoObroty = false;
    TParamNazwa NazwaKonta = pnNazwa;
    bool SaldaRozrach = false;
    bool DlaKpir = false;
};

// The numbers of decimals offered for rounding and their texts, in the same order.
const QVariantList& ListaDokladnosci();
const QVariantList& ListaDokladnosciTekst();
// Statement filters prepared per period kind, each on the balance view.
const TFiltrKKH& FiltrKKHOkresowy();
const TFiltrKKH& FiltrKKHMiesieczny();
const TFiltrKKH& FiltrKKHRoczny();

// One-value reads on the company browse transaction: the first column of the first row; the field stays
// valid until the next one-value read of that transaction.
TFbSQLVar& PodajzQueryFirmy(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                            const QString& aWhereUser = QString(), const QString& aWhereFilter = QString(),
                            const QString& aOrderBy = QString(), const QString& aOrderType = QString(),
                            const QString& aGroupBy = QString(), const QString& aPlan = QString());
// Every column of the first row, index 1 first in the result's numbering (index 0 of the list).
QVariantList PodajzQueryVarFirmy(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                 const QString& aWhereUser = QString(), const QString& aWhereFilter = QString(),
                                 const QString& aOrderBy = QString(), const QString& aOrderType = QString(),
                                 const QString& aGroupBy = QString(), const QString& aPlan = QString());
// The first row of a complete statement on the system or the company browse transaction; an invalid
// variant when that transaction does not exist.
void PodajzQueryVarSQL(const QString& aSQL, bool aSystem, QVariant& aResult);

// The display name of one of the maker's programs by its program identifier; empty for the others.
void NazwaProgramuWgIdentyfikatora(int32_t aIdentyfikator, QString& aName);
