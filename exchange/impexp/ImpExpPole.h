#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>

// The separator settings of an import/export text file; every field carries its own copy.
struct TImpExpRekUstawPola {
    QString SeparatorDziesietny;
    // May be empty: amounts are then read and written without thousand separators.
    QString SeparatorTysieczny;
    // Stands for a line break inside a multi-line text.
    QString ZnakIdzDoNastepnejLini;
    // Empty: the file has fixed columns.
    QString ZnakOddzielaniaPol;
    QString Baza;
};

// The kind of package a record belongs to.
enum class TRodzajPaczki { rpPK };

// Conversions between values and the texts of the import/export files. They use the separators they are
// given and fixed digits, never the process locale. Failures raise EConvertError.
namespace ImpExp {

// The sections of a record's fields.
constexpr int32_t SekcjaDane = 1;
constexpr int32_t SekcjaOpcja = 2;
constexpr int32_t SekcjaNaglowek = 3;

// Plain decimal text (no thousand separators, up to four decimals, no trailing zeros).
QString CurrToStrImpExp(const QString& ADecimalSeparator, const QString& AThousandSeparator, Currency AValue);
Currency StrToCurrImpExp(const QString& AText, const QString& ADecimalSeparator, const QString& AThousandSeparator);
// yyyy-mm-dd, with -hh-nn when the time is not midnight; seconds are never written; empty for 0.
QString DateToStrImpExp(TDateTime AValue);
// 0 for "" and "0"; the characters between the parts of yyyy-mm-dd-hh-nn are not examined, but a part that
// is missing, no number or out of range fails.
TDateTime StrToDateImpExp(const QString& AText);
QString BoolToStrImpExp(bool AValue);
// True for "T" and "<TAK>" in any case and for exactly "1".
bool StrToBoolImpExp(const QString& AText);
// Every line break (CR LF, lone CR, lone LF) becomes the mark.
QString TextToMemoImpExp(const QString& AText, const QString& AMark);
QString MemoToTextImpExp(const QString& AText, const QString& AMark);
QString Int64ToStrImpExp(int64_t AValue);
int64_t StrToInt64ImpExp(const QString& AText);

} // namespace ImpExp

// One field of an import/export record: the text of its column and the views of that text as values.
class TImpExpPole : public TObject {
public:
    explicit TImpExpPole(const TImpExpRekUstawPola& rekUstaw1);

    const QString& Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& Value) { FNazwa = Value; }
    // In fixed-column files the length of the default text is the field's width.
    const QString& wartDomyslna() const { return FwartDomyslna; }
    void SetwartDomyslna(const QString& Value) { FwartDomyslna = Value; }
    bool PoleWymagane() const { return FPoleWymagane; }
    void SetPoleWymagane(bool Value) { FPoleWymagane = Value; }
    // 1-based column in the line; 0 or less: not in the line.
    int32_t Pozycja() const { return FPozycja; }
    void SetPozycja(int32_t Value) { FPozycja = Value; }
    const QString& wartDodatkowa() const { return FwartDodatkowa; }
    void SetwartDodatkowa(const QString& Value) { FwartDodatkowa = Value; }
    // 1 data field, 2 option, 3 header entry.
    int32_t Sekcja() const { return FSekcja; }
    void SetSekcja(int32_t Value) { FSekcja = Value; }
    const QString& Opis() const { return FOpis; }
    void SetOpis(const QString& Value) { FOpis = Value; }
    const QString& WartoscDozwolona() const { return FWartoscDozwolona; }
    void SetWartoscDozwolona(const QString& Value) { FWartoscDozwolona = Value; }
    const QString& NazwaBazy() const { return FNazwaBazy; }
    void SetNazwaBazy(const QString& Value) { FNazwaBazy = Value; }
    // The message of the last failed date conversion of a required field.
    const QString& LastError() const { return FLastError; }
    bool NotNull() const { return FPozycja >= 1 && !FstrTXT.isEmpty(); }
    // False when the last line read was too short to reach the field's column; any text set makes it true.
    bool WLinii() const { return FWLinii; }
    void SetWLinii(bool Value) { FWLinii = Value; }
    // Whether AsInteger and AsCurrency read the text as it stands rather than giving 0 for it.
    bool JestLiczba() const;
    bool JestKwota() const;

    const QString& AsString() const { return FstrTXT; }
    // A CR LF becomes one blank.
    void SetAsString(const QString& Value);
    QString AsMemo() const;
    void SetAsMemo(const QString& Value);
    // Never fails: a text that is no number, or an amount beyond 32 bits, reads 0.
    int32_t AsInteger() const;
    void SetAsInteger(int32_t Value);
    int64_t AsInt64() const;
    void SetAsInt64(int64_t Value);
    // Never fails: a text that is no amount reads 0.
    Currency AsCurrency() const;
    void SetAsCurrency(Currency Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    // Fails only for a required field; a field that is not required falls back to its default text.
    TDateTime AsDateTime();
    void SetAsDateTime(TDateTime Value);

    TImpExpRekUstawPola rekUstaw;

private:
    QString FwartDomyslna;
    QString FstrTXT;
    QString FNazwa;
    bool FPoleWymagane = false;
    int32_t FPozycja = 0;
    QString FwartDodatkowa;
    int32_t FSekcja = 0;
    QString FLastError;
    QString FOpis;
    QString FWartoscDozwolona;
    QString FNazwaBazy;
    bool FWLinii = true;
};

// The fields of one record in registration order; owns them. Names are compared ignoring case and the
// first field of a name wins.
class TImpExpListaPol : public Global::TlistObject {
public:
    bool JestPole(const QString& nazwaPola) const;
    // Raise "Nie znaleziono pola: " + the name when there is no such field.
    int32_t IndexPola(const QString& nazwaPola) const;
    TImpExpPole* PolePoNazwie(const QString& nazwaPola) const;
    TImpExpPole* PolePoIndex(int32_t AIndex) const;
    // The first data field at the position; nullptr when there is none.
    TImpExpPole* PolePoPozycji(int32_t pozycjaPola) const;
    // The highest position of a data field; 0 when there is none.
    int32_t MaxPozycja() const;
    int32_t PozycjaPolawPliku(const QString& nazwaPola) const;

private:
    // -1 when there is no such field.
    int32_t Find(const QString& nazwaPola) const;
};
