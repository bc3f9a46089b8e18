#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TvhQuery;
class TvhTransaction;
class TQTRANSLVALUE;
class TField;

enum class TTranslationMode { tmStandard, tmStandardReadOnly, tmCopyOnly };
enum class TTranslationPrepareMode { tpmStandard, tpmCopySource };
enum class TTranslValueRodzajOper { tvroNone, tvroInsert, tvroUpdate, tvroDelete };

// Ids of stored rows lie above this boundary.
constexpr int32_t TranslGranicaId = 10000;

// One language value of one translatable column of one row.
class TLangValue : public TObject {
public:
    int32_t ID_TranslValue() const { return FID_TranslValue; }
    int32_t ID_TranslLang() const { return FID_TranslLang; }
    void SetID_TranslLang(int32_t value) { FID_TranslLang = value; }
    const QString& JezykNazwa() const { return FJezykNazwa; }
    void SetJezykNazwa(const QString& value) { FJezykNazwa = value; }
    const QString& JezykSkrot() const { return FJezykSkrot; }
    void SetJezykSkrot(const QString& value) { FJezykSkrot = value; }
    // Whether the value was assigned since creation.
    bool Modyfikacja() const { return FModyfikacja; }
    const QString& Wartosc() const { return FWartosc; }
    void SetWartosc(const QString& value);
    const QString& WartoscFromDB() const { return FWartoscFromDB; }
    // The value without leading and trailing blanks and control characters is not empty.
    bool JestWartosc() const;

private:
    friend class TTranslationMgr;

    int32_t FID_TranslValue = 0;
    int32_t FID_TranslLang = 0;
    QString FJezykNazwa;
    QString FJezykSkrot;
    bool FModyfikacja = false;
    QString FWartosc;
    QString FWartoscFromDB;
};

// One translatable column of a prepared table with one value per language, in language order.
class TFieldLangValue : public TObject {
public:
    TFieldLangValue(int32_t AID_TranslDef, const QString& ATableName, const QString& AFieldName);

    int32_t ID_TransDef() const { return FID_TranslDef; }
    const QString& TableName() const { return FTableName; }
    const QString& Fieldname() const { return FFieldName; }

    int32_t Add(std::unique_ptr<TLangValue> ALangValue);
    int32_t Add(int32_t AID_TranslLang, const QString& AJezykNazwa, const QString& AJezykSkrot);
    // With "ID_TRANSLLANG" the first value of that language, else the value at index AID; null when none.
    TLangValue* Get(int32_t AID, const QString& AFieldWhere) const;
    int32_t Count() const { return int32_t(FListaLangValue.size()); }

private:
    int32_t FID_TranslDef;
    QString FTableName;
    QString FFieldName;
    std::vector<std::unique_ptr<TLangValue>> FListaLangValue;
};

class TListaFieldLangValue : public TObject {
public:
    int32_t Add(int32_t AID_TranslDef, const QString& ATableName, const QString& AFieldName);
    // With "ID_TRANSLDEF" the first column of that definition, else the column at index AID; null when none.
    TFieldLangValue* Get(int32_t AID, const QString& AFieldWhere) const;
    // False when the column or its language is missing.
    bool UstawWartosc(int32_t AID_TranslDef, int32_t AID_TranslLang, const QString& ANowaWartosc);
    void Clear() { FListaFieldLangValue.clear(); }
    int32_t Count() const { return int32_t(FListaFieldLangValue.size()); }

private:
    std::vector<std::unique_ptr<TFieldLangValue>> FListaFieldLangValue;
};

struct TTableNameRow {
    QString TableName;
    int32_t ID_Row = 0;
    int32_t ID_Row2 = 0;
};

// The prepared rows, at most one per table. Table names are identifiers: they reach SQL text.
class TListaTableNameRow : public TObject {
public:
    // -1 when the table has a row already; raises Exception for a name that is no identifier.
    int32_t Add(const QString& ATableName, int32_t AID_Row, int32_t AID_Row2, bool AFirstAtList);
    // The first row of exactly that table name; null when none.
    const TTableNameRow* Get(const QString& ATableName) const;
    const TTableNameRow& Get(int32_t AID) const { return *FLista.at(size_t(AID)); }
    // "((F = 'A') OR (F = 'B'))" over the rows' tables; empty without rows.
    QString GetTextSqlWhere(const QString& AFieldName) const;
    void Clear() { FLista.clear(); }
    int32_t Count() const { return int32_t(FLista.size()); }

private:
    std::vector<std::unique_ptr<TTableNameRow>> FLista;
};

// Letters, digits, "_" and "$", not empty.
bool JestIdentyfikatorem(const QString& ANazwa);

class TTranslationMgr;

// The window in which the user edits or views the prepared translations.
class ITranslationEditor {
public:
    virtual ~ITranslationEditor() = default;
    // True when the user confirmed with the save button.
    virtual bool Run(bool AReadOnly) = 0;
};

// Filled by the windows' part: makes the editor of a manager.
extern std::function<std::unique_ptr<ITranslationEditor>(TTranslationMgr& AMgr)> TranslationEditorFactory;

// Translations of chosen text columns into several languages, kept in TRANSLDEF, TRANSLLANG and
// TRANSLVALUE and read and written on the company's UTF-8 connection. Edit windows ask whether their
// table is translatable, register their row with Prepare and call Run.
class TTranslationMgr : public TObject {
public:
    // The UTF-8 connection must be initialised.
    TTranslationMgr();
    ~TTranslationMgr() override;
    TTranslationMgr(const TTranslationMgr&) = delete;
    TTranslationMgr& operator=(const TTranslationMgr&) = delete;

    // Reads the translatable tables anew; none while translations are off for the company.
    void Init();
    bool MoznaTlumaczycDlaTabeli(const QString& ATableNames) const;
    bool CzyOdwrocicKolejnoscColumn(const QString& AIDColumns) const;
    void Prepare(const QString& ATableName, int32_t AID_Row, int32_t AID_Row2, TTranslationPrepareMode APrepareMode);
    bool GetPrepared() const;
    bool Prepared() const { return GetPrepared(); }
    // Shows or copies and saves the translations of the prepared rows; afterwards nothing is prepared.
    bool Run(TTranslationMode ATranslationMode);
    void UnPrepare();
    int32_t GetLiczbaTranslLang();
    int32_t LiczbaTranslLang() { return GetLiczbaTranslLang(); }

    TvhTransaction* TransBrowseUTF8() const { return FTransBrowseUTF8.get(); }
    TListaFieldLangValue& ListaDanych() { return FListaDanych; }
    const TListaTableNameRow& ListaTableNameRow() const { return FListaTableNameRow; }
    TTranslationMode TranslationMode() const { return FTranslationMode; }

    static TTranslValueRodzajOper RodzajOperacji(const TLangValue& ALV);

private:
    static bool TlumaczeniaAktywne();
    void ClearState();
    void PrepareDane();
    void LoadListaDanych(TListaFieldLangValue& ALista, const TListaTableNameRow& AListaRow);
    bool EditOrCopy();
    bool CopyValues();
    bool SaveValues();
    // Refuses the save when a value to be written is longer than its column, naming the language.
    void SprawdzDlugosci() const;
    TField& PoleWartosci() const;
    void Wstaw(const TFieldLangValue& AField, const TLangValue& ALV);
    void Zmien(const TFieldLangValue& AField, const TLangValue& ALV);
    void Usun(const TLangValue& ALV);
    void Zapisz();

    std::unique_ptr<ITranslationEditor> FOknoEd;
    std::unique_ptr<TvhTransaction> FTransBrowseUTF8;
    std::unique_ptr<TvhTransaction> FTransEditUTF8;
    std::unique_ptr<TQTRANSLVALUE> FQTranslValue;
    std::unique_ptr<TvhQuery> FQPrepareListaDanychDef;
    std::unique_ptr<TvhQuery> FQPrepareListaDanychLang;
    std::unique_ptr<TvhQuery> FQPrepareListaDanychValue;
    std::unique_ptr<TvhQuery> FQPrepareListaTableName;
    TListaFieldLangValue FListaDanych;
    TListaFieldLangValue FListaDanychCopySource;
    TListaTableNameRow FListaTableNameRow;
    TListaTableNameRow FListaTableNameRowCopySource;
    QStringList FListaTabel;
    TTranslationMode FTranslationMode = TTranslationMode::tmStandard;
};
