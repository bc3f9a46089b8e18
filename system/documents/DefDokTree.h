/*
 * Describes the nodes of a three-level tree of groups, kinds and document definitions. Each node
 * type derives from TRodzajNode, whose Rodzaj tells code holding a base pointer which level it
 * has. Nodes refer to their parents by id and hold no child pointers; a group additionally owns
 * the components of its numbering format.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The definition editor's tree: groups hold kinds, kinds hold document definitions.
enum TRodzajDefDokTree : uint8_t { ddGrupa, ddRodzajDok, ddDokument };

// The level is fixed at construction and has no setter. The virtual destructor lets a derived node
// be deleted through this base.
class TRodzajNode {
public:
    explicit TRodzajNode(TRodzajDefDokTree ARodzaj) : FRodzaj(ARodzaj) {}
    virtual ~TRodzajNode() = default;
    TRodzajDefDokTree Rodzaj() const { return FRodzaj; }

private:
    TRodzajDefDokTree FRodzaj;
};

class TDefDokTree : public TRodzajNode {
public:
    // ARodzaj goes to the base unchanged, so the caller must give the level that fits this class.
    TDefDokTree(TRodzajDefDokTree ARodzaj, int32_t AId, int32_t AId_GrupaDok, int32_t AId_RodzajDok,
                int32_t AId_SpisDok, const QString& AOpisDok);
    int32_t Id() const { return FId; }

    int32_t Id_GrupaDok;
    int32_t Id_RodzajDok;
    int32_t Id_SpisDok;
    QString OpisDok;

private:
    int32_t FId;
};

class TRodzDokTree : public TRodzajNode {
public:
    TRodzDokTree(TRodzajDefDokTree ARodzaj, int32_t AId, int32_t AId_SpisDok, int32_t AId_GrupaDok,
                 const QString& ANazwaRodzDok);
    int32_t Id() const { return FId; }

    int32_t Id_SpisDok;
    int32_t Id_GrupaDok;
    QString NazwaRodzDok;

private:
    int32_t FId;
};

// One component of a numbering format: its name and the separator written after it.
class TSkladnikNumeracji {
public:
    QString Nazwa;
    QString ZnakRozdzielajacy;
};

// Owns its components in the order they were added. Each has its own allocation, so a pointer from
// GetSkladnik survives later additions.
class TListaSkladnikowNum {
public:
    void AddSkaldnik(std::unique_ptr<TSkladnikNumeracji> ASkladnik) { FItems.push_back(std::move(ASkladnik)); }
    // Throws std::out_of_range for a bad index, negative ones included, since the cast makes them
    // huge.
    TSkladnikNumeracji* GetSkladnik(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TSkladnikNumeracji>> FItems;
};

class TGrupaDokTree : public TRodzajNode {
public:
    // The first argument is kept for the callers' sake: a group node is always ddGrupa.
    TGrupaDokTree(TRodzajDefDokTree ARodzaj, int32_t AId, int32_t ANumMc, int32_t ANumUzyt, int32_t ANumAkwiz,
                  int32_t ANumWyrNr, int32_t ANumWyrNr2, int32_t AIleDniObowZamow, int32_t AIleMcAnaliz,
                  int32_t AID_DEFDOKSZYBKI, const QString& ANazwa, const QString& AFormatNumeracji,
                  int32_t ANumRapKBI, int32_t ANumNrZlecKsieg, int32_t APodpDodNrDok, int32_t AFormatDodNrDok,
                  int32_t ARozmiarDodNrDok, int32_t ANiePokazOknoDodNrDok,
                  const QString& ANumNrZlecKsiegZakresZnakow, bool ADolaczDefDok, bool ADolaczMiesiac,
                  bool ANumEwiPomSt, int32_t ANumKodWydzialuProd, bool ANrDokWydzial);

    int32_t Id() const { return FId; }
    const QString& Nazwa() const { return FNazwa; }
    // Writable access; components added through it do not change FormatNumeracji.
    TListaSkladnikowNum& ListaSkladnikowNum() { return FListaSkladnikowNum; }
    const TListaSkladnikowNum& ListaSkladnikowNum() const { return FListaSkladnikowNum; }

    QString GetRok() const;
    int32_t GetNumNrZlecKsiegZakresOd() const;
    int32_t GetNumNrZlecKsiegZakresDo() const;

    int32_t IleDniObowZamow;
    int32_t IleMcAnaliz;
    // Split into the component list only in the constructor: assigning a new format later affects
    // GetRok but not the list.
    QString FormatNumeracji;
    int32_t NumMc;
    int32_t NumUzyt;
    int32_t NumAkwiz;
    int32_t NumWyrNr;
    int32_t NumWyrNr2;
    int32_t NumNrZlecKsieg;
    int32_t ID_DEFDOKSZYBKI;
    int32_t NumKodWydzialuProd;
    bool NrDokWydzial;
    int32_t NumRapKBI;
    int32_t PodpDodNrDok;
    int32_t FormatDodNrDok;
    int32_t RozmiarDodNrDok;
    int32_t NiePokazOknoDodNrDok;
    // Two numbers joined by "_", such as "5_20"; the range getters replace a part that is not a
    // number with 1 or 10.
    QString NumNrZlecKsiegZakresZnakow;
    bool DolaczDefDok;
    bool DolaczMiesiac;
    bool NumEwiPomSt;

private:
    int32_t FId;
    QString FNazwa;
    TListaSkladnikowNum FListaSkladnikowNum;
};
