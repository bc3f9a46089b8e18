#pragma once

#include <QString>
#include <QStringList>

class TvhQuery;

// The modification statements of a query's primary table, generated from its key and data columns
// (";"-separated lists).
namespace vhUpdateSQL {

// "(K1 = :<prefix>K1) and (K2 = :<prefix>K2) ..."
QString KeyCondition(const QString& keyColumns, const QString& paramPrefix);
QStringList InsertLines(const QString& table, const QString& dataColumns);
QStringList UpdateLines(const QString& table, const QString& keyColumns, const QString& dataColumns);
QStringList DeleteLines(const QString& table, const QString& keyColumns);
QString RefreshLine(const QString& table, const QString& keyColumns, const QString& dataColumns);

} // namespace vhUpdateSQL

// The update object: a holder of a copy of a query's insert, update, delete and refresh texts.
// The query that creates one owns it.
class TvhUpdateSQL {
public:
    TvhUpdateSQL() = default;
    // Clears the served query's insert, update and delete texts and drops the link.
    ~TvhUpdateSQL();
    TvhUpdateSQL(const TvhUpdateSQL&) = delete;
    TvhUpdateSQL& operator=(const TvhUpdateSQL&) = delete;

    QStringList InsertSQL;
    QStringList UpdateSQL;
    QStringList DeleteSQL;
    QStringList RefreshSQL;

    bool NullApllyUpdates() const { return FNullApllyUpdates; }
    // True empties the insert, update and delete texts here and in the served query.
    void SetNullApllyUpdates(bool value);
    TvhQuery* DataSetForUpdateSQL() const { return FDataSetForUpdateSQL; }
    void SetDataSetForUpdateSQL(TvhQuery* value) { FDataSetForUpdateSQL = value; }

private:
    bool FNullApllyUpdates = false;
    TvhQuery* FDataSetForUpdateSQL = nullptr;
};
