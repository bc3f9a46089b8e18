#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "platform/data/DataTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TField;
class TvhQuery;
class TvhUpdateSQL;

// The edit side of one query: its update objects and the statements they carry, what a post starts
// from, and change tracking (the values of the tracked fields before and after an edit, written into
// the change log text).
class TvhQueryEdit {
public:
    explicit TvhQueryEdit(TvhQuery& query);
    ~TvhQueryEdit();
    TvhQueryEdit(const TvhQueryEdit&) = delete;
    TvhQueryEdit& operator=(const TvhQueryEdit&) = delete;

    void CreateUpdateSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns);
    void CreateRefreshSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns);
    TvhUpdateSQL* UpdateObject();
    void SetUpdateObject(TvhUpdateSQL* value);

    // Records the state and the change test of a post and clears the empty memo fields; false when
    // param posts only changed rows and the edited row has none.
    bool StartPost(const QString& param);
    void PostDone();
    void RowDeleted() { FJestZmiana = true; }
    TDataSetState BeforePostState() const { return FBeforePostState; }
    void SetBeforePostState(TDataSetState value) { FBeforePostState = value; }
    const QString& MemoFieldsStr() const { return FMemoFieldsStr; }
    void SetMemoFieldsStr(const QString& value) { FMemoFieldsStr = value; }

    void SledzZmiany(int32_t AIdZmian, const QList<TField*>& FieldToSledz, int32_t AIdentyfyFieldCount,
                     bool aDodZawszePoF5, const QString& AWymuszoneId_Gdzie);
    bool SledzenieZmian() const { return FSledzenieZmian; }
    void SetSledzenieZmian(bool value) { FSledzenieZmian = value; }
    int32_t IdZmian() const { return FIdZmian; }
    void SetIdZmian(int32_t value) { FIdZmian = value; }
    const QString& CiagPrzedCiagLastZmian() const { return FCiagPrzedCiagLastZmian; }
    void SetCiagPrzedCiagLastZmian(const QString& value) { FCiagPrzedCiagLastZmian = value; }
    const QString& CiagPoCiagLastZmian() const { return FCiagPoCiagLastZmian; }
    void SetCiagPoCiagLastZmian(const QString& value) { FCiagPoCiagLastZmian = value; }
    const QString& WymuszoneId_Gdzie() const { return FWymuszoneId_Gdzie; }
    bool JestZmiana() const { return FZawszeJestZmianaPoF5 || FJestZmiana; }
    void ZapamietajWartosciPrzedEdit();
    void ZapamietajWartosciPoEdit();
    bool CzyJestZmiana() const;
    QString GetCiagLastZmian(Global::Tklawisz kl, bool AZczytajZmianyTeraz);

private:
    // A new update object of the query, owned here.
    TvhUpdateSQL* AddUpdateObject();
    QStringList TrackedValues() const;

    TvhQuery& FQuery;
    TvhUpdateSQL* FupdateSql = nullptr;
    std::vector<std::unique_ptr<TvhUpdateSQL>> FOwnedUpdateSql;
    TDataSetState FBeforePostState = dsInactive;
    QString FMemoFieldsStr;
    bool FSledzenieZmian = false;
    QString FWymuszoneId_Gdzie;
    int32_t FIdZmian = 0;
    int32_t FIdentyfyFieldCount = 0;
    QList<TField*> FFieldToSledz;
    QStringList FSledzBeforeValues;
    QStringList FSledzAfterValues;
    QString FCiagPrzedCiagLastZmian;
    QString FCiagPoCiagLastZmian;
    bool FJestZmiana = false;
    bool FZawszeJestZmianaPoF5 = false;
};
