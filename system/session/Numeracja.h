#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

class TvhQuery;
class TvhTransaction;
namespace systemdb {
class TQNUMERACJA;
} // namespace systemdb

// The integer input window ("Podaj"): true on OK with the value written back. The windows of the
// subsystem fill it when installed; without it nobody can be asked and a new series starts at 1.
using TCzytajInteger =
    std::function<bool(const QString& ALabel, int32_t& AValue, int32_t AMin, int32_t AMax, bool ASelectAll)>;
struct THakiNumeracji {
    TCzytajInteger CzytajInteger;
};
extern THakiNumeracji HakiNumeracji;

// The message of a series held by another transaction.
inline constexpr const char* NumeracjaZablokowanaText = "Nie można nadać numeracji - jest zablokowana.";
inline constexpr const char* SeriaZakladanaPytanie =
    "Ta seria numeracji jest właśnie zakładana na innym stanowisku, które jeszcze nie zapisało swojej pracy.^Powtórzyć?";
// The first-number question's limits.
inline constexpr int32_t PierwszyNumerMin = 1;
inline constexpr int32_t PierwszyNumerMax = 9999999;

// The values that identify a numbering series, in the column order of NUMERACJA; 0 or empty when unused.
struct TKluczNumeracji {
    int32_t Id_Tabeli1 = 0;
    int32_t Id_Tabeli2 = 0;
    int32_t Id_Tabeli3 = 0;
    int32_t Id_RokObr = 0;
    int32_t ID_MiesObr = 0;
    int32_t ID_GrupaDok = 0;
    int32_t Id_SpisDok = 0;
    int32_t Id_Uzytkownik = 0;
    QString DodOznNr;
    QString DodOznNr2;
    int32_t Id_Akwizytor = 0;
    int32_t ID_RaportKBI = 0;
    int32_t Id_MscWystDok = 0;
    int32_t RokKal = 0;
    int32_t NrEwi = 0;
};

// The series operations of the system data module over its series query and its next-number query. The
// series query is re-created whenever a call brings another transaction; the module owns it, not the Qt
// parent tree, since workstations may run it from threads of their own. Table and column names are checked as plain SQL names before they are spliced into
// a statement; marks reach the database as bound values.
class TSerieNumeracji {
public:
    TSerieNumeracji(std::unique_ptr<systemdb::TQNUMERACJA>& AQNumeracja, TvhQuery& AQPodajNumer);

    // Finds or creates the series and locks its row in Transaction. A new series is created and committed
    // in a transaction of its own first, so that a workstation creating the same series at the same time
    // (the series key is unique) waits for it and then has to lock it too. False (after the message) when
    // another transaction holds it; ID_Numeracja is the series id either way.
    bool ZablokujNumeracjeDef(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz, int32_t& ID_Numeracja);
    bool ZablokujNumeracjeBORozrach(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                    int32_t Id_Tabeli3, int32_t& ID_Numeracja);
    bool JestNumeracja(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz, int32_t& ID_Numeracja);
    // Finds the series in Transaction, or creates it in a transaction of its own that is committed at once;
    // False (after the message) when it could be neither found nor created.
    bool PobierzNumeracje(TvhTransaction* Transaction, const TKluczNumeracji& AKlucz, int32_t& ID_Numeracja);
    // Locks a known series without any message.
    bool BlokadaNumeracjiF8(TvhTransaction* aTransaction, int32_t aID_Numeracja);

    void SetGetNrQuery(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                       int32_t id_muneracja, const QString& aNumeracjaFieldName);
    int32_t GetMaxNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                     int32_t id_muneracja, const QString& aNumeracjaFieldName);
    int32_t GetNextNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                      const QString& opisNumeracji, int32_t id_muneracja, bool withFirstAsk,
                      const QString& aNumeracjaFieldName);
    int32_t GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aTableName, const QString& aFieldName,
                                const QString& aOpisNumeracji, const QString& aExtraFieldName,
                                int32_t aID_NUMERACJA, int32_t aID_ExtraField, bool aWithFirstAsk);

private:
    systemdb::TQNUMERACJA& Zwiaz(TvhTransaction* Transaction);
    // Locks the series ACondition finds; a missing one is first created from ANowa and committed.
    bool ZablokujSerie(TvhTransaction* Transaction, const QString& ACondition, const TKluczNumeracji* AMarks,
                       const std::function<TKluczNumeracji()>& ANowa, int32_t& ID_Numeracja);
    bool ZablokujWiersz(systemdb::TQNUMERACJA& query, int32_t& ID_Numeracja);

    std::unique_ptr<systemdb::TQNUMERACJA>& FQNumeracja;
    TvhQuery& FQPodajNumer;
};

// Prepared next-number look-ups bound to one document table: its number column and the column holding
// the series id. The queries are made at their first use and kept until the object goes.
class TNumeracja : public QObject {
    Q_OBJECT

public:
    // Raises an error when a name is not a plain SQL name.
    TNumeracja(QObject* AOwner, const QString& aTableName, const QString& aFieldNoName,
               const QString& aNumeracjaFieldName);
    ~TNumeracja() override;

    // The highest number of the series plus 1 (numbers 0 and below ignored); for an empty series 1, or
    // the number the user gives when withFirstAsk.
    int32_t GetNextNr(TvhTransaction* aTransaction, int32_t aId_Numeracja, const QString& aOpisNumeracji,
                      bool withFirstAsk);
    // The same within the documents whose extra key column holds aID_ExtraField. The column is fixed by
    // the first call.
    int32_t GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aExtraFieldName, int32_t aID_NUMERACJA,
                                const QVariant& aID_ExtraField, const QString& aOpisNumeracji, bool WithFirstAsk);
    // The number of the latest document whose second extra key is at most aID_ExtraField2, of the
    // earliest whose second extra key is at least it; 0 when there is none. Both columns are fixed by the
    // first call that names them.
    int32_t GetMaxNrExtra2Fields(TvhTransaction* aTransaction, const QString& aExtraFieldName1,
                                 const QString& aExtraFieldName2, int32_t aID_NUMERACJA,
                                 const QVariant& aID_ExtraField1, const QVariant& aID_ExtraField2);
    int32_t GetMinNrExtra2Fields(TvhTransaction* aTransaction, const QString& aExtraFieldName1,
                                 const QString& aExtraFieldName2, int32_t aID_NUMERACJA,
                                 const QVariant& aID_ExtraField1, const QVariant& aID_ExtraField2);

    const QString& TableName() const { return FTableName; }
    const QString& FieldNoName() const { return FFieldNoName; }
    const QString& NumeracjaFieldName() const { return FNumeracjaFieldName; }
    const QString& ExtraFieldName() const { return FExtraFieldName; }
    const QString& ExtraFieldName2() const { return FExtraFieldName2; }

private:
    // Makes the query at its first use, or binds it again when the call brings another transaction.
    TvhQuery& Przygotuj(std::unique_ptr<TvhQuery>& AQuery, TvhTransaction* aTransaction, const QString& ACondition,
                        const QString& AOrderBy, const QString& AOrderType);
    // An extra key column is taken from the call only while it is still unknown.
    static void UstalExtraField(QString& AField, const QString& AName);
    int32_t NrExtra2Fields(std::unique_ptr<TvhQuery>& AQuery, TvhTransaction* aTransaction,
                           const QString& aExtraFieldName1, const QString& aExtraFieldName2, int32_t aID_NUMERACJA,
                           const QVariant& aID_ExtraField1, const QVariant& aID_ExtraField2,
                           const QString& AComparison, const QString& AOrderType);

    QString FTableName;
    QString FFieldNoName;
    QString FNumeracjaFieldName;
    std::unique_ptr<TvhQuery> FQPodajNumer;
    QString FExtraFieldName;
    std::unique_ptr<TvhQuery> FQPodajNumerExtraField;
    QString FExtraFieldName2;
    std::unique_ptr<TvhQuery> FQPodajNumerExtra2Fields;
    std::unique_ptr<TvhQuery> FQPodajMaxNumerExtra2Fields;
};
