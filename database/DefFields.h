#pragma once

#include "platform/data/DataTypes.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TField;
namespace Global {
class TMapList;
}
class TdefTabeli;

// Where a field's value comes from.
enum TrodzajPola : uint8_t {
    rpData = 0,     // an ordinary stored column
    rpDataSet = 1,  // a stored value shown through the value list of its definition
    rpCalc = 2,     // a calculated field
};

// How a field's value is shown.
enum TrodzajWysw : uint8_t {
    rwInne = 0,
    rwIlosc = 1,
    rwIloscZero = 2,
    rwCena = 3,
    rwWartosc = 4,
    rwWartoscZero = 5,
    rwProcent = 6,
    rwTak = 7,
    rwNie = 8,
    rwTakNie = 9,
    rwCzas = 10,
    rwWaga = 11,
    rwCztery = 12,
    rwCenaBezWal = 13,
    rwProcentBezProc = 14,
    rwWartoscBezWal = 15,
    rwCenaZakupuKart = 16,
    rwIloscGM = 17,
    rwIloscZeroGM = 18,
    rwBezPrecinka = 19,
    rwCzasGodzMin = 20,
    rwDataCzasGodzMin = 21,
    rwCzasGodzMinSek = 22,
    rwMiesiac = 23,
    rwIloscCzas = 24,
    rwIloscCzasZero = 25,
    rwCenaSprzUmProm = 26,
    rwCzasInt = 27,
    rwIloscKPCzynnosci = 28,
    rwIloscZZerem = 29,
    rwDataCzasGodzMinSek = 30,
    rwCenaEwid = 31,
    rwIloscCzasSec = 32,
    rwLPTree = 33,
    rwWartoscTrzy = 34,
    rwData = 35,
};

inline constexpr int RodzajWyswCount = 36;

// One field definition: a column of a registered table and how the framework shows it.
class TdefPola {
public:
    TdefPola() = default;
    TdefPola(const TdefPola&) = delete;
    TdefPola& operator=(const TdefPola&) = delete;

    QString FieldName;
    TFieldType FieldType = ftUnknown;
    int32_t size = 0;
    bool required = false;
    bool visible = false;
    QString DisplayLabel;
    QString DefaultExpression;
    QString OpisPola;
    TrodzajPola rodzajPola = rpData;
    TrodzajWysw rodzajWysw = rwInne;
    // Variant arrays (QVariantList) of the stored values of a value list and of their descriptions,
    // same bounds; unassigned unless the definition is of kind rpDataSet.
    QVariant wartosci;
    QVariant opisy;
    // Optional id-to-name map of an integer column; not owned: whoever sets it keeps it alive.
    Global::TMapList* ListaWartosci = nullptr;
    bool AllowRequiredStringEmpty = false;
    bool UpperCase = false;
    bool PseudoMemoField = false;

    // The owning table definition's name; empty until the definition's list is registered.
    QString NazwaTabeli() const;
    // The description of a stored value: the value itself unless the value list names it.
    QString PobierzOpis(const QString& aWartosc) const;
    // Whether the values of the display kind may be summed.
    bool rwSumowac() const;

private:
    friend class TdefPol;
    TdefTabeli* FdefTabeli = nullptr;
};

// The field definitions of one table definition, in order. A definition may sit in several lists
// (AssignDefPol); it lives until the last of them is gone.
class TdefPol {
public:
    TdefPol() = default;
    TdefPol(const TdefPol&) = delete;
    TdefPol& operator=(const TdefPol&) = delete;

    int Count() const { return int(FItems.size()); }

    void DodajPoleDef(const QString& FieldName, TFieldType FieldType, int32_t size, bool required, bool visible,
        const QString& DisplayLabel, const QString& DefaultExpression, const QString& OpisPola,
        TrodzajPola rodzajPola, TrodzajWysw rodzajWysw, bool UpperCase, bool PseudoMemoField);
    // Refuses text and blob definitions without a size.
    void DodajPole(std::unique_ptr<TdefPola> definition);
    // Stores a value list in the last definition, which must be of kind rpDataSet.
    void SetLastPoleDataSet(const QVariant& wartosci, const QVariant& opisy);
    // nullptr on an empty list.
    TdefPola* LastPoleDef() const;
    // 0-based position; outside the list raises Exception.
    TdefPola* PodajPole(int index) const;
    // Compared without regard to case; nullptr when there is none.
    TdefPola* PodajPole(const QString& name) const;
    // Appends the very definitions of the source, not copies.
    void AssignDefPol(const TdefPol* source);
    // Stamps the owner into every definition currently in the list.
    void SetDefTabeli(TdefTabeli* defTabeli);

private:
    std::vector<std::shared_ptr<TdefPola>> FItems;
};

// One registered table: its name, the alias queries use when a caller gives none, its field list.
class TdefTabeli {
public:
    QString NazwaTabeli;
    QString AliasTabeli;
    // Shared, so that one list registered under several table definitions is freed once.
    std::shared_ptr<TdefPol> defPol;
};

// The registry of table definitions; a table-definition id is the 0-based position of registration.
class TdefTabel {
public:
    int Count() const { return int(FItems.size()); }
    // Takes the table definition and gives its id.
    int Add(std::unique_ptr<TdefTabeli> defTabeli);
    // Compared without regard to case; nullptr when there is none.
    TdefTabeli* Find(const QString& NazwaTabeli) const;
    // An id outside the registry raises Exception.
    TdefTabeli* Get(int32_t TableDefId) const;

private:
    std::vector<std::unique_ptr<TdefTabeli>> FItems;
};

// The process-wide registry (main thread only).
TdefTabel& GlobalDefTabel();

// Registers the list under the table name and gives the new id; the second text is not used.
int32_t RegisterDefTabeli(const QString& NazwaTabeli, const QString& unused, std::shared_ptr<TdefPol> list);
TdefTabeli* FindDefTabeli(const QString& NazwaTabeli);
TdefTabeli* GetDefTabeli(int32_t TableDefId);
// The column name given to a field of a joined table.
QString JoinTableFieldName(const QString& table, const QString& field);

// The edit and display formats of the number display kinds, process-wide: a field takes the formats
// current when it is created. The invoicing configuration replaces some of them with its decimals.
// rwIloscZeroGM and rwIloscZZerem share one pair; kinds without formats hold empty texts.
class TFormatyWysw {
public:
    TFormatyWysw();
    const QString& EditFormat(TrodzajWysw kind) const { return FEdit[Slot(kind)]; }
    const QString& DisplayFormat(TrodzajWysw kind) const { return FDisplay[Slot(kind)]; }
    void SetEditFormat(TrodzajWysw kind, const QString& format) { FEdit[Slot(kind)] = format; }
    void SetDisplayFormat(TrodzajWysw kind, const QString& format) { FDisplay[Slot(kind)] = format; }

private:
    static int Slot(TrodzajWysw kind);
    std::array<QString, RodzajWyswCount> FEdit;
    std::array<QString, RodzajWyswCount> FDisplay;
};

TFormatyWysw& FormatyWysw();

// The number of "0" characters that open the decimal part of a number format (the whole format
// when it has no ".").
int CountDecimalsInFormat(const QString& format);
int GetDecimalsForRodzajWysw(TrodzajWysw kind);

// The extended information every framework field copies from its definition when it is created.
struct TPoleExtInfo {
    QString OpisPola;
    TrodzajPola rodzajPola = rpData;
    TrodzajWysw rodzajWysw = rwInne;
    QVariant wartosci;
    QVariant opisy;
    QString AliasTab;  // the SQL alias the field was added with
    bool UpperCase = false;
    bool PseudoMemoField = false;
    bool PoleTypuCecha = false;
    bool IgnoreOnFilters = false;
};

// What a framework field carries beside its value; the framework's field classes derive from their
// platform field class and from this.
class TmyFieldExt {
public:
    virtual ~TmyFieldExt() = default;

    TdefPola* defPola = nullptr;  // not owned
    TPoleExtInfo PoleExtInfo;
};

// Field information for any field: framework fields answer from their definition and extended
// information, other fields (and nullptr) as plain platform fields.
TdefPola* GetFieldDefPola(const TField* field);
bool GetFieldPoleExtInfo(const TField* field, TPoleExtInfo& info);
QString GetFieldOpisPola(const TField* field);
TrodzajPola GetFieldRodzajPola(const TField* field);
TrodzajWysw GetFieldRodzajWysw(const TField* field);
QVariant GetFieldWartosci(const TField* field);
QVariant GetFieldOpisy(const TField* field);
QString GetFieldAliasTab(const TField* field);
bool GetFieldUpperCase(const TField* field);
bool GetFieldPseudoMemoField(const TField* field);
bool GetFieldIgnoreOnFilters(const TField* field);
bool SetFieldIgnoreOnFilters(TField* field, bool value);
// "ALIAS.COLUMN" of a framework field; the origin (or name) of any other field.
QString GetFieldSqlName(const TField* field);
int GetFieldDecimals(const TField* field);

// The upper-cased column name and table name of a field's definition; empty for nullptr, for a field
// without definition and for other fields. These are the routines the process-wide field-name hooks
// of the global interface hold.
QString GetFieldDefFieldName(const TField* field);
QString GetFieldDefTableName(const TField* field);
