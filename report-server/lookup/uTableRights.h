#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TvhQuery;

// Whether the user may see every active row of one dictionary table, asked once when created.
class TTableRight {
public:
    TTableRight(const QString& ATableName, const QString& AActiveField, int32_t AGroupRightId);
    ~TTableRight();
    TTableRight(const TTableRight&) = delete;
    TTableRight& operator=(const TTableRight&) = delete;

    const QString& TableName() const { return FTableName; }
    int32_t GroupRightId() const { return FGroupRightId; }
    bool RightForAll() const { return FRightForAll; }

private:
    bool SetRightForAll();

    std::unique_ptr<TvhQuery> FQr;
    int32_t FGroupRightId;
    QString FTableName;
    QString FIdFieldName;
    QString FActiveField;
    bool FRightForAll = false;
};

// The answers per dictionary table, computed on first question and kept.
class TTablesRight {
public:
    TTablesRight();
    ~TTablesRight();
    TTablesRight(const TTablesRight&) = delete;
    TTablesRight& operator=(const TTablesRight&) = delete;

    bool RightForAll(const QString& ATableName, const QString& AParam);

private:
    std::vector<std::unique_ptr<TTableRight>> FListTableRight;
};

namespace TableRights {

struct TTableRightDef {
    int32_t GroupRightId = 0;
    QString ActiveField;
};

// The rights object and active column of a dictionary table; rights object 0 when the table has none.
TTableRightDef TableRightDef(const QString& ATableName, const QString& AParam);

} // namespace TableRights
