#pragma once

#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "print/devices/drukarz/Drukarz.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TField;

// The field type codes of a text-table column.
enum TTypPolaTab : uint8_t {
    tpBrak = 0,
    tpString = 1,
    tpSmallint = 2,
    tpInteger = 3,
    tpCurrency = 7,
    tpBCD = 8,
    tpDateTime = 11,
    tpMemo = 16,
    tpLargeint = 25,
};

// One column of a text table, bound to a dataset field or blank, with its page sums.
class TPole {
public:
    bool fSumujPole = false;
    bool fNieSumujPola = false;
    TField* Field = nullptr;
    uint8_t dl = 0;
    QString NazwaPola;
    TParamDruk typ;
    TTypPolaTab typPola = tpBrak;
    // 0 a plain column; in a group 1 first, 2 middle, 3 last.
    uint8_t grupa = 0;
    QString NazwaNagl;
    QString Tekst;
    bool NieDrukuj = false;
    bool Wypelnij() const { return FWypelnij; }
    void SetWypelnij(bool value) { FWypelnij = value; }
    // In ten-thousandths, wider than the range of amounts: only a sum that is printed or read is judged.
    __int128 SumStr = 0, SumPrze = 0, SumRazem = 0;

    void SumujPole() { fSumujPole = true; }
    void NieSumujPola() { fNieSumujPola = true; }
    // Whether the column's amounts go into the page sums.
    bool SumowacPole() const;
    // The field's size when a field is bound, else the width.
    uint8_t GetStrDl() const;
    // The column's text for the dataset's current record.
    QString TekstKomorki() const;
    // The header caption.
    QString Naglowek() const;

private:
    bool FWypelnij = false;
};

using TTableAcceptEvent = std::function<void(bool& Accept)>;
using TTableEvent = std::function<void()>;
class TDrukarzTab;
// The print procedure of the table print dialog.
using TEventProcDrukTab = std::function<void(TDrukarzTab& DrukarzTab, bool Podglad)>;

// A dataset printed as a framed text table on the line-report printer: columns bound to fields in up
// to 20 row lines, the standard header and rows, Lp numbering, row separation, page sums, and the DBF
// and sheet kinds filled from the dataset.
class TDrukarzTab : public TDrukarz {
public:
    static constexpr int MaxLiniiPoz = 20;
    using TListaPol = std::vector<std::unique_ptr<TPole>>;

    explicit TDrukarzTab(TAllPrinter* urzadzenie = nullptr, int aNrUstawien = 0);
    TDrukarzTab(TAllPrinter* urzadzenie, int aNrUstawien, const TTworzenie& tworzenie);
    ~TDrukarzTab() override;

    uint8_t DLLP = 0;
    int JakieLp = 0;
    uint8_t IloscLiniiPoz = 1;
    std::array<TListaPol, MaxLiniiPoz> ListaLiniiPoz;
    int lpwzg = 0;
    int lpbez = 0;
    bool NumeracjaSterowanaRecznie = false;
    uint8_t ZageszczenieTabeli = 1;
    bool TylkoZaznaczone = false;
    TDataSet* PlikDoDruku = nullptr;

    TTableAcceptEvent BeforeRecord, BeforeSum;
    TTableEvent AfterRecord;
    TDrukEvent onZdarzenieNorm, onZdarzeniePoz;
    TDrukInfo onZdarzenieInfo;
    bool JestPodsumowanie() const { return FJestPodsumowanie; }
    bool FPoPodsumowaniu() const { return PoPodsumowaniu; }
    const std::vector<TListaPol>& FListaStronPodsumowan() const { return ListaStronPodsumowan; }
    int PrecyzjaDlaIlosci() const { return FPrecyzjaDlaIlosci; }
    void SetPrecyzjaDlaIlosci(int value) { FPrecyzjaDlaIlosci = value; }

    // Describing the table.
    void AddLpWzgledne(uint8_t dl);
    void AddLpBezWzgledne(uint8_t dl);
    void AddLpWzglednePoz(uint8_t Dl, const TParamDruk& typ);
    void AddLpBezWzglednePoz(uint8_t Dl, const TParamDruk& typ);
    TPole& AddField(TField* Pole, uint8_t Dl, const TParamDruk& typ);
    // The dataset's field of that name; a name it lacks raises its field-not-found error.
    TPole& AddFieldNagl(const QString& NazwaPol, const QString& NazwaNagl, uint8_t Dl, const TParamDruk& typ);
    void AddFieldGroup(const QList<TField*>& Pola, const QList<uint8_t>& Dl, const TParamDruk& typ);
    TPole& AddFieldPOZ(TField* Pole, uint8_t Dl, const TParamDruk& typ);
    // More than 20 row lines raise ERangeError.
    void NastepnaLiniaPoz();
    void standardNagTab();
    void MakeNagl(const QString& ciagNagl, int NoLines);
    void standardPoz(const TParamDruk& typ);
    virtual void StdPodkresleniePozycji();
    void PodkresleniePozycji();
    void OddzieleniePozycji();
    void PodkreslenieTabelki();
    void SztucznaIloscKolumn(int ILe) { fSztucznaIloscKolumn = ILe; }
    TPole* LastField() const;

    // Sum lines.
    void PodsumujStr();
    void Zprzeniesienia();
    void SumaRazem(const TParamDruk& typ);
    void SumaSaldo(const TParamDruk& typ);
    void StandardSum();
    void StandardSumKH();
    Currency GetSumaRazemPola(const QString& aNazwaPola) const;

    void PrzygotujWydruk() override;
    void PoWydruku() override;
    void WyczyscDefinicje() override;

protected:
    bool trwapodsumowanie = false;

private:
    TPole& NowaKolumna(TField* Pole, uint8_t Dl, const TParamDruk& typ, bool opcjaD);
    void DodajLp(uint8_t dl, int jakie);
    TListaPol& Linia(int i) { return ListaLiniiPoz[size_t(i - 1)]; }
    const TListaPol& Linia(int i) const { return ListaLiniiPoz[size_t(i - 1)]; }
    // A frame line of row line 1: the left letter, Lp and columns with inner and last joins.
    void LiniaRamki(TopisDruk& opis, QChar lewa, QChar wypelnienie, QChar lacznik, QChar ostatni, const TParamDruk& typLewej);
    // The item event of the Lp cell.
    QString Lp() const;
    // Whether the column opens a group: its first column, or a group of one column.
    static bool OtwieraGrupe(const TListaPol& lista, size_t k);
    void KomorkaKolumny(TopisDruk& opis, const TListaPol& lista, size_t k, const QString& tekst, const TParamDruk& typ);
    QString WierszeWielolinijkowe();
    bool Zaakceptowany();
    bool Zaznaczony() const;
    void ZdarzenieNorm(const QString& nazwa, QString& tekst, TParamDruk& typ);
    void ZdarzeniePoz(const QString& nazwa, QString& tekst, TParamDruk& typ);
    void ZdarzenieInfo(const QString& nazwa);
    void DbfNag();
    void DbfPoz();
    void Arkusz();

    // Page sums.
    void LiniaSumy(const QString& tytul, const QString& prefiks, TopisDruk& opis);
    bool JestSumowanaKolumna() const;
    void PoPodzialeNaStronyTab();
    void DodajDoSum();
    void ZamknijStrone(size_t strona);
    bool ZdarzenieSumy(const QString& nazwa, QString& tekst, TParamDruk& typ) const;
    const TPole* PoleStrony(size_t strona, const QString& nazwa) const;

    bool FJestPodsumowanie = false;
    bool PoPodsumowaniu = false;
    std::vector<TListaPol> ListaStronPodsumowan;
    size_t FStronaSum = 0;
    TBookmark zappoz;
    bool FMaZappoz = false;
    bool FKontrolkiWylaczone = false;
    bool KolejnyWydruk = false;
    int fSztucznaIloscKolumn = 0;
    int FPrecyzjaDlaIlosci = 2;
};

// Offers the table print dialog for the dataset: "-z" hides the marked-rows choice, "-p" the row
// underline choice, "-l" the lines-per-row choice; shown modally and freed, also after a failure.
void DrukujTab(const QString& aTytul, int aNrUstawien, TDataSet* aPlikDoDruku, const QString& aOpcje,
               uint8_t aZageszczeniePozycji, const TEventProcDrukTab& aProcedura);
