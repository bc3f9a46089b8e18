/*
 * Holds the visibility and editing state of each setting of a document definition, with the
 * settings listed once in a macro. DEFDOK_PARAMS is expanded into the enum, the accessors and the
 * table of names, so its order fixes each index. A caller creates a TDefDokParams, calls
 * SetProperty with a group, a kind and a definition, then reads the flags by name or position;
 * until that call the flags are false. The context carries the options the rules test and is
 * either read from the configuration or supplied by the caller.
 */
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The settings of a document definition, in the editor's order.
#define DEFDOK_PARAMS(X) \
    X(WyrNr) \
    X(SposOdset) \
    X(SposPlatnosci) \
    X(EwiVat) \
    X(SpVatpoz) \
    X(SpVatnagl) \
    X(Bonif) \
    X(RabatSkl) \
    X(PodlegaRozrach) \
    X(FormStandard) \
    X(DefCeny) \
    X(DokNaWybor) \
    X(RodzKart) \
    X(KontrahTyp) \
    X(GrupaKs) \
    X(KolumnaKs) \
    X(DrukAutomat) \
    X(MMAutoRealizacja) \
    X(MMPrzyjecie) \
    X(NrDokDoZamDost) \
    X(PodlegaAkcept) \
    X(DokPrzesylElektron) \
    X(DrukDokNieAkcept) \
    X(DokDoZlecSerw) \
    X(DokWalutowy) \
    X(GrupaRozrach) \
    X(DokNieWymagaUzup) \
    X(SposGrupDokZZam) \
    X(DefDekr) \
    X(DefDokRozOpak) \
    X(NieDopuscKorKosztWl) \
    X(SprzWCenieZakupu) \
    X(PobieracJednaDost) \
    X(DefDokWyst) \
    X(DefDokKor) \
    X(PytajoZdarzCrm) \
    X(AutoUzup) \
    X(ObsProgLoj) \
    X(WymusSortPoz) \
    X(SposSortPoz) \
    X(KGOPobierzZDost) \
    X(PrzedstHandlWymagany) \
    X(ZlecenieWymagany) \
    X(JednOrgWymagany) \
    X(GenNrDostawyPartii) \
    X(SposUstPartiiPrzezn) \
    X(KopiujUwagiMMminus) \
    X(PrzepiszCechyMMminus) \
    X(MiesVAT) \
    X(PobierzDostPrzyAkcept) \
    X(UzupDokBezAkcept) \
    X(AutoAkceptPoz) \
    X(BlokadaZwiekszeniaIlosc) \
    X(PobierzzDanychKontrah) \
    X(ObsMagRezerwacjiDostaw) \
    X(AutoRealizZam) \
    X(ProcDefRwzkk) \
    X(PowKorWymag) \
    X(EdycjaNrDokZew) \
    X(ZbijajPozCena) \
    X(VATBezPrawaDoOdliczen) \
    X(ZmianaVatDlaUE) \
    X(VAT7SPRZUSLUG_ART100) \
    X(PrzepisujUwagi) \
    X(WeryfikDef) \
    X(OpakWymusKontrah) \
    X(ExePoNagl) \
    X(KontrahDef) \
    X(RodzajGrupKartDoZakresuPoz) \
    X(PodlegaIntrastat) \
    X(RozObsCenWWalObc) \
    X(KrzyzowaNumeracja) \
    X(ProcDefPotwDok) \
    X(SumaOgWalZPoz) \
    X(DefDokWZ) \
    X(SpLiczVATFaNW) \
    X(ObsPozBezMag) \
    X(ProcDefUmowIPromocji) \
    X(ObslPzDoFa) \
    X(SposZaliczeniaDoKosztow) \
    X(MoznaZWWZPoFWZ) \
    X(ProcDefWerPoz) \
    X(MagazynNa) \
    X(ProcDefPrzedRealizDysp) \
    X(ProcDefPoRealizDysp) \
    X(WZdoFWZ) \
    X(RodzDataWystDokHM) \
    X(NettoDoRozrach) \
    X(SposGenDokHM) \
    X(ProcDefAfterDok) \
    X(ProcDefAfterSaveDysp)

// Two separate flags, each with its own rule; OnlyShow changes only for settings whose table entry
// has such a rule.
class TEditAcess {
public:
    bool Edit = false;
    bool OnlyShow = false;
};

class TDefDokParam {
public:
    QString DisplayLabel;
    bool Show = false;
    TEditAcess Edit;
    // SetProperty sets it on MMPrzyjecie: 1 to 6 tell which label was chosen, 0 means none.
    int32_t Tag = 0;
};

// What the rules read besides the ids: the kind's list entry, the user type and the invoicing options.
struct TDefDokKontekst {
    // Matched against the "e" codes of a rule; entry 40 also selects a label for MMPrzyjecie.
    int32_t Id_SpisDok = 0;
    bool UzytkownikSerwisowy = false;
    bool ObslugaKolumnyKs = false;          // 164
    bool AkceptacjaDokumentow = false;      // 193
    bool EdycjaGenNrDostawyPartii = false;  // 381
    int32_t MMAutoRealizacja = 0;           // 726
    // This true, and the 1 of GenNrDostawyPartii below, are what the rules see when there is no
    // invoicing configuration.
    bool MiesVAT = true;                    // 814
    int32_t GenNrDostawyPartii = 1;         // 999
    bool AutoAkceptPoz = false;             // 1091
    bool RodzajGrupKartDoZakresuPoz = false;// 2008
    bool DokPrzesylElektron = false;        // 2046
    bool PokazSposZaliczeniaDoKosztow = false; // 2226

    // Reads the list entry of the kind from the company database and the rest from the configuration.
    static TDefDokKontekst Odczytaj(int32_t AId_RodzajDok);
};

// Which settings the definition editor shows and lets the user change, by group and kind.
class TDefDokParams {
public:
    // Must equal the number of entries in DEFDOK_PARAMS. If it is too small the array of names
    // does not compile; if too large, the extra slots get an empty name.
    static constexpr int32_t IloscParametrow = 91;

    TDefDokParams();

    void SetProperty(int32_t AId_GrupaDok, int32_t AId_RodzajDok, int32_t AId_DefDok);
    void SetProperty(int32_t AId_GrupaDok, int32_t AId_RodzajDok, int32_t AId_DefDok, const TDefDokKontekst& AKontekst);

    int32_t Id_DefDok() const { return FId_DefDok; }
    int32_t Id_RodzajDok() const { return FId_RodzajDok; }
    int32_t Id_GrupaDok() const { return FId_GrupaDok; }

// A call such as MMPrzyjecie() gives the live object owned here, so a later SetProperty shows
// through the same reference.
#define DEFDOK_PARAM_ACCESSOR(name) TDefDokParam& name() { return *FParams[ix##name]; }
    DEFDOK_PARAMS(DEFDOK_PARAM_ACCESSOR)
#undef DEFDOK_PARAM_ACCESSOR

    // The setting at a 0-based position of the editor's order, and the name there.
    TDefDokParam& Param(int32_t AIndex) { return *FParams.at(static_cast<size_t>(AIndex)); }
    static QString NazwaParametru(int32_t AIndex);

private:
    // Counts from 0 in macro order, so ixWyrNr is 0 and ixMMPrzyjecie is 18; uint8_t leaves room
    // for 256 settings.
    enum TIndeks : uint8_t {
#define DEFDOK_PARAM_INDEX(name) ix##name,
        DEFDOK_PARAMS(DEFDOK_PARAM_INDEX)
#undef DEFDOK_PARAM_INDEX
    };

    void UstawEtykieteMMPrzyjecie(int32_t AId_SpisDok);

    int32_t FId_DefDok = 0;
    int32_t FId_RodzajDok = 0;
    int32_t FId_GrupaDok = 0;
    // Filled by the constructor; the unique pointers also make the class non-copyable.
    std::array<std::unique_ptr<TDefDokParam>, IloscParametrow> FParams;
};
