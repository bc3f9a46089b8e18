#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TdefPola;
class TdefTabeli;
class TJoinTable;
class TvhQuery;

// How a node of a join tree joins its owner.
enum TJoinType : uint8_t {
    jtMaster = 0,  // the root
    jtInner = 1,
    jtLeftOuter = 2,
    jtRightOuter = 3,
    jtFullOuter = 4,
    jtCustom = 5,  // the table is given by its own FROM text
};

// One column a node offers.
class TjoinColumn {
public:
    QString OrgColumnName;
    QString ColumnName;
    QString DisplayLabel;
    TdefPola* defp = nullptr;  // not owned; nullptr for a column the table's definition lacks
    QString DisplayFormat;
    bool UsedInCoalesce = false;
};

class TJoinTableColumns {
public:
    int Count() const { return int(FItems.size()); }
    TjoinColumn* AddColumn(std::unique_ptr<TjoinColumn> column);
    // 0-based; outside the list raises Exception.
    TjoinColumn* GetColumn(int index) const;
    // Exact, case-sensitive; nullptr when there is none.
    TjoinColumn* ColumnByOrgColumnName(const QString& AOrgColumnName) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TjoinColumn>> FItems;
};

// A column of another node merged into the COALESCE headed by a column of the owning node.
struct TCoalesceColumn {
    QString FirstCoalesceColumn;
    QString CoalesceColumnFromJT;
    TJoinTable* JoinTable = nullptr;  // not owned
};

class TCoalesceColumns {
public:
    explicit TCoalesceColumns(TJoinTable* AOwner) : Owner(AOwner) {}
    TJoinTable* const Owner;

    int Count() const { return int(FItems.size()); }
    void AddCoalColumn(const QString& AFirstCoalesceColumn, TJoinTable* AJoinTable, const QString& ACoalesceColumnFromJT);
    // 0-based; outside the list raises Exception.
    const TCoalesceColumn& GetCoalColumn(int index) const;

private:
    std::vector<TCoalesceColumn> FItems;
};

// The child nodes of one node, owned.
class TJoinedTables {
public:
    explicit TJoinedTables(TJoinTable* AOwner) : FOwner(AOwner) {}
    int Count() const { return int(FItems.size()); }
    // Takes the child and makes this list's node its owner.
    TJoinTable* AddTable(std::unique_ptr<TJoinTable> table);
    // 0-based; outside the list raises Exception.
    TJoinTable* GetTable(int index) const;

private:
    TJoinTable* FOwner;
    std::vector<std::unique_ptr<TJoinTable>> FItems;
};

using TEnumJoinTablesProc = std::function<void(TJoinTable*)>;

// One node of a join tree: a table with its alias, its join to the owner and the columns it offers.
class TJoinTable {
public:
    // Column text: ";"-items of OrgColumnName>ColumnName>DisplayLabel>decimals, the last three optional.
    TJoinTable(int32_t ATableDefId, const QString& ATableCaption, const QString& ATablePrefix, const QString& AColumns,
               const QString& AJoinColumn, const QString& AOwnerJoinColumn, TJoinType AJoinType);
    static std::unique_ptr<TJoinTable> CreateCustom(int32_t ATableDefId, const QString& ATableCaption,
                                                    const QString& ATablePrefix, const QString& AColumns,
                                                    const QString& AFromSQL);
    TJoinTable(const TJoinTable&) = delete;
    TJoinTable& operator=(const TJoinTable&) = delete;

    int32_t TableDefId;
    TdefTabeli* TableDef;  // not owned: the registry keeps it
    QString TableName;
    QString TableCaption;
    QString TablePrefix;
    TJoinType JoinType;
    QString JoinColumn;
    QString OwnerJoinColumn;
    QString ExtJoinCondition;
    QString TableWhere;
    QString ReqiredColumns;
    QString SelectedColumns;
    QString FilterColumns;
    bool Enabled = true;
    bool ForcedJoinTableToQuery = false;
    bool TableRequired = false;
    int32_t ID_Analityka = 0;
    TJoinTable* Owner = nullptr;
    TCoalesceColumns CoalesceColumns{this};
    QString CoalesceFirstColumns;
    QString CoalesceColumnsUsed;
    bool CoalesceUsed = false;
    QString FromSQL;

    const QString& TableWhereDefAnal() const { return FTableWhereDefAnal; }
    // A condition makes the join inner; clearing it restores the join kind given at creation.
    void SetTableWhereDefAnal(const QString& value);
    TJoinedTables& JoinedTables() { return FJoinedTables; }
    const TJoinedTables& JoinedTables() const { return FJoinedTables; }
    const TJoinTableColumns& Columns() const { return FUseAdditionalColumnsForDetails ? FDetailColumns : FColumns; }
    const QString& AdditionalColumnsForDetails() const { return FAdditionalColumnsForDetails; }
    void SetAdditionalColumnsForDetails(const QString& value);
    bool UseAdditionalColumnsForDetails() const { return FUseAdditionalColumnsForDetails; }
    // Applies to the whole subtree.
    void SetUseAdditionalColumnsForDetails(bool value);

    // False when the table's definition lacks the column (then it must bring its own label and no
    // decimals; otherwise it is refused with Exception).
    bool AddColumnStr(const QString& AColumn);
    void ReCreateJoinTableColumns(const QString& AColumns);
    // Ignoring case: this node first, then its children depth-first; nullptr when there is none.
    TJoinTable* FindJoinTable(const QString& ATablePrefix);
    QString GetAsFieldName(const QString& AField) const;
    QString GetVisibleColumns(bool zTabela) const;
    QString GetCoalesceCols(const QString& AColumnName);
    bool GetJestOuter() const;
    void AddCoalesceFirstColumn(const QString& AColumnName);
    void AddCoalesceColumnUsed(const QString& AColumnName);
    void EnumJoinTables(const TEnumJoinTablesProc& EnumJoinTablesProc);

    // The table's alias, "." and the column.
    QString Qualified(const QString& column) const { return TablePrefix + u'.' + column; }

private:
    bool AddColumn(const QString& AColumn, bool detailOnly);
    void AddColumns(const QString& AColumns, bool detailOnly);

    TJoinType FCreatedJoinType;
    QString FTableWhereDefAnal;
    TJoinedTables FJoinedTables{this};
    TJoinTableColumns FColumns;
    TJoinTableColumns FDetailColumns;
    QString FAdditionalColumnsForDetails;
    bool FUseAdditionalColumnsForDetails = false;
};

// The SQL keyword that joins a node of the given kind; a custom node's own FROM text stands in its place.
QString JoinKeyword(TJoinType joinType);

// Turns a join tree and a column selection into the select list, FROM clause and where part of a query.
class TJoinMaker {
public:
    TJoinMaker() = default;
    TJoinMaker(const TJoinMaker&) = delete;
    TJoinMaker& operator=(const TJoinMaker&) = delete;

    // Brings the tree's detail variant into line with IsDetails first.
    TJoinTable* MasterJoinTable();
    void SetMasterJoinTable(std::unique_ptr<TJoinTable> root);

    const QString& SelectedColumns() const { return FSelectedColumns; }
    // "*", "&" or ";"-items of prefix "." column name, handed out to the nodes.
    void SetSelectedColumns(const QString& value);
    const QString& FilterColumns() const { return FFilterColumns; }
    void SetFilterColumns(const QString& value);
    QString AllColumns() const;
    // The root's condition when the FROM clause does not carry it.
    const QString& JoinWhere() const { return FJoinWhere; }

    bool FlatFrom = true;
    bool DistinctQuery = false;
    bool UzywajNazwytabeli = false;
    bool DoPolDodajNazwetabeli = false;
    bool IsDetails = false;

    // WithFields also makes the query's fields (CreateFields), every offered one with WithAllFields.
    void PrepareQuery(const QString& aSelectedColumns, TvhQuery& AQuery, bool WithFields, bool WithAllFields,
                      const QString& aFilterColums);
    // Gives the (closed) query a framework field for every selected column (every offered column with
    // AllFields) and drops the fields of columns no longer selected.
    void CreateFields(TvhQuery& AQuery, bool AllFields);
    QString GetSelectSql();
    QString GetFromSql();
    QString GetTableNames() const;
    bool AlwaysDisplay(const QString& ColumnName) const;
    bool ColumnInMasterTable(const QString& ColumnName) const;
    QString SelectedToFields(const QString& SelColumns) const;
    TjoinColumn* GetColumn(const QString& OrgColumnName) const;
    QString GetReqiredColumns() const;
    QString GetCorrectSelectedColumns(const QString& ASelectedColumns) const;

private:
    // Hands the "prefix.column" items out to the nodes' lists.
    void Distribute(QString TJoinTable::*list, const QString& value);
    bool ColumnSelected(const TJoinTable& table, const TjoinColumn& column) const;
    QString SelectSql(TJoinTable& table);
    bool Omitted(const TJoinTable& table, const QString& joins) const;
    QString FlatFromSql(TJoinTable& table, bool innerKeyword);
    QString NestedFromSql(TJoinTable& table);
    QString JoinCondition(const TJoinTable& table) const;
    // The node of a "prefix.column" item and its column; nullptrs when either is missing.
    std::pair<TJoinTable*, TjoinColumn*> FindItem(const QString& item) const;
    bool OrderServed(const QString& orderBy) const;
    void CreateTableFields(TJoinTable& table, TvhQuery& AQuery, bool AllFields);

    std::unique_ptr<TJoinTable> FMasterJoinTable;
    QString FSelectedColumns = QStringLiteral("&");
    QString FFilterColumns;
    QString FJoinWhere;
    QString FRootCondition;
    bool FRootConditionPlaced = true;
};
