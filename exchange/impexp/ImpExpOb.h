#pragma once

#include "exchange/impexp/ImpExpPole.h"
#include "platform/rtl/Exception.h"

#include <QStringList>
#include <concepts>
#include <cstdint>
#include <memory>

// A required value of a line that could not be read; names the field.
class EImpExpPole : public EConvertError {
public:
    EImpExpPole(const QString& AMessage, const QString& APole) : EConvertError(AMessage), FPole(APole) {}
    const QString& Pole() const { return FPole; }

private:
    QString FPole;
};

namespace ImpExp {

// The settings a record starts with: decimal ".", no thousand separator, new-line mark "^", fields
// separated by TAB, no company database.
void DomyslneUstawieniaImpExp(TImpExpRekUstawPola& rekUstaw);

} // namespace ImpExp

// The base of the text import/export record definitions. A definition lists its fields once, in Przepisz;
// the status chooses what a registration does: 0 defines the field, above 0 exports the bound member into
// the field's text, below 0 imports the member from it. One object holds one line at a time.
class TImpExpOb : public TObject {
public:
    // Builds a definition and its field list (a constructor cannot reach the descendant's Przepisz), so the
    // constructors are protected and this is the only way to a definition. In a package (ADanePaczkaPK) a
    // required value that fails to convert falls back to its default.
    template <std::derived_from<TImpExpOb> T>
    static std::unique_ptr<T> MCreate(bool ADanePaczkaPK)
    {
        // Only a class derived from T may call T's protected constructor.
        struct TZbudowany final : T {
            explicit TZbudowany(bool APaczka) : T(APaczka) {}
        };
        std::unique_ptr<T> record = std::make_unique<TZbudowany>(ADanePaczkaPK);
        static_cast<TImpExpOb*>(record.get())->Przepisz();
        return record;
    }

    ~TImpExpOb() override;

    int32_t iStatus() const { return FiStatus; }
    void SetiStatus(int32_t Value) { FiStatus = Value; }
    int32_t CountAll() const { return lista->Count(); }
    bool PustaLinia() const { return FPustaLinia; }
    void SetPustaLinia(bool Value) { FPustaLinia = Value; }
    // Strict reading (outside a package): a required field whose column the line does not reach, or whose
    // integer or amount does not convert, fails the import with EImpExpPole instead of reading empty or 0.
    // Optional columns may still be left out at the end of a line.
    bool WymaganeScisle() const { return FWymaganeScisle; }
    void SetWymaganeScisle(bool Value) { FWymaganeScisle = Value; }

    // The registrations of the definition and nothing else.
    virtual void Przepisz();

    // Cuts a line into the texts of the data fields; false when the definition has none.
    bool CzytajString(const QString& linia);
    // Joins the texts of the data fields into a line. A separator inside a value becomes a blank, so that
    // a line never gains a column; the fields so changed are listed by PolaZeZmienionymSeparatorem.
    QString ZrobDaneStr();
    // The names of the fields whose texts held the field separator in the last line built.
    const QStringList& PolaZeZmienionymSeparatorem() const { return FPolaZeZmienionymSeparatorem; }

    bool JestPole(const QString& nazwaPola) const { return lista->JestPole(nazwaPola); }
    int32_t MaxPozycja() const { return lista->MaxPozycja(); }
    TImpExpPole* PolePoNazwie(const QString& nazwaPola) const { return lista->PolePoNazwie(nazwaPola); }
    TImpExpPole* PolePoIndex(int32_t AIndex) const { return lista->PolePoIndex(AIndex); }
    int32_t IndexPola(const QString& ANazwaPola) const { return lista->IndexPola(ANazwaPola); }
    TImpExpPole* PolePoPozycji(int32_t pozycjaPola) const { return lista->PolePoPozycji(pozycjaPola); }
    int32_t PozycjaPolawPliku(const QString& ANazwaPola) const { return lista->PozycjaPolawPliku(ANazwaPola); }

    int32_t CountOpcje() const;
    int32_t CountPolaDane() const;

    bool TrybDefinicji() const { return FiStatus == 0; }
    bool TrybEksportu() const { return FiStatus > 0; }
    bool TrybImportu() const { return FiStatus < 0; }

    // A field with a copy of the record's settings; not yet in the list.
    std::unique_ptr<TImpExpPole> NowePole(const QString& ANazwa, int32_t APozycja, bool AWymagane, int32_t ASekcja) const;

    TImpExpRekUstawPola rekUstaw;

protected:
    // Leaves the field list empty: MCreate fills it. Descendants with sub-lists create them in their own
    // protected constructor.
    explicit TImpExpOb(bool ADanePaczkaPK);

    // Registration of one field bound to a member, one overload per member type; and of an unbound field,
    // whose value the owner reads and writes by name.
    void iPrzepisz(QString& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   const QString& WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(int32_t& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   int32_t WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(Currency& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   Currency WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(TDateTime& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   TDateTime WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(bool& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   bool WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(int64_t& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                   int64_t WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona);
    void iPrzepisz(const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana, const QString& WartDomyslna,
                   const QString& aOpis, const QString& aWartoscDozwolona);

private:
    // Creates the field in define mode with its initial text and default text and appends it.
    TImpExpPole* Zdefiniuj(const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                           const QString& aOpis, const QString& aWartoscDozwolona);
    // A value that failed to convert: an error for a required field outside a package, else the member
    // takes the default text.
    void SprawdzBladKonwersji(const TImpExpPole& pole) const;
    // In strict reading: a required field the line did not reach fails; with a text, the check tells
    // whether it converts (an empty text reads 0, as an empty date does).
    void SprawdzWymagane(const TImpExpPole& pole, bool (TImpExpPole::*konwersja)() const = nullptr,
                         const QString& bladKonwersji = QString()) const;
    // Whether the line reaches the data field's column.
    bool WLinii(const QString& linia, const TImpExpPole& pole) const;
    // The start of a data field in a fixed-column line.
    int PoczatekKolumny(const TImpExpPole& pole) const;
    // The text of a data field at its place in a line; empty when the line is too short.
    QString Wycinek(const QString& linia, const TImpExpPole& pole) const;

    bool FDanePaczkaPK;
    int32_t FiStatus = 0;
    std::unique_ptr<TImpExpListaPol> lista;
    bool FPustaLinia = false;
    bool FWymaganeScisle = false;
    QStringList FPolaZeZmienionymSeparatorem;
};

// The separator settings of an import/export run, as a record definition of their own.
class TRIEUstawnienia : public TImpExpOb {
public:
    using TImpExpOb::TImpExpOb;

    void Przepisz() override;

    QString SeparatorDziesietny;
    QString SeparatorTysieczny;
    QString ZnakIdzDoNastepnejLini;
    QString ZnakOddzielaniaPol;
    QString Baza;
};
