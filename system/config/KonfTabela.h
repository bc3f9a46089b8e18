#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class TField;
class TvhDatabase;
class TvhQuery;
class TvhTransaction;

// What a write found stored under the row lock it took: the text it replaced (empty for no row and for NULL),
// and whether it wrote at all (a row holding the same text is left as it is).
struct TKonfZapis {
    bool Zapisano = false;
    QString Poprzednia;
};

// The rows of one configuration table (KONFFIRMY, KONFPROGR, KONFUZYT or KONFSTANOW), read and written
// through the table's class. A row is a parameter number, the owner id where the table has an owner column,
// and the value text; every value reaches the database as a statement parameter.
class TKonfTabela {
public:
    // table: the table's name in any letter case; the owner column follows from it.
    explicit TKonfTabela(const QString& table);
    ~TKonfTabela();
    TKonfTabela(const TKonfTabela&) = delete;
    TKonfTabela& operator=(const TKonfTabela&) = delete;

    const QString& Table() const { return FTable; }
    const QString& OwnerColumn() const { return FOwnerColumn; }
    bool HasOwner() const { return !FOwnerColumn.isEmpty(); }

    // Reads run on browse, writes on edit; either may be null until set.
    void Bind(TvhDatabase* database, TvhTransaction* browse, TvhTransaction* edit);

    // The value of the parameter: false without a row; isNull for a row holding NULL. A failed read was
    // handed to the database error handler and raises.
    bool Read(int32_t paramId, int32_t ownerId, QString& text, bool& isNull);
    // Writes the value in the edit transaction, which the caller starts and ends: a row already holding the text
    // is left alone; otherwise the row is held first and read again, then changed when it holds another text,
    // added when there is none. Raises when the database refused it, also when another transaction holds the row.
    TKonfZapis Write(int32_t paramId, int32_t ownerId, const QString& text);
    // Writes every row of the parameter (all owners) back unchanged in lockTransaction, which then holds
    // them until it ends. Silent: false when the rows could not be held.
    bool Hold(TvhTransaction* lockTransaction, int32_t paramId);

private:
    std::unique_ptr<TvhQuery> NewQuery() const;
    // A query of the table that can change its rows, keyed by the parameter number and the owner.
    std::unique_ptr<TvhQuery> NewEditQuery(TvhTransaction* transaction) const;
    void SetKey(TvhQuery& query, int32_t paramId, int32_t ownerId) const;

    QString FTable;
    QString FOwnerColumn;
    TvhDatabase* FDatabase = nullptr;
    std::unique_ptr<TvhQuery> FSelect;
    std::unique_ptr<TvhQuery> FEdit;
    std::unique_ptr<TvhQuery> FLock;
    std::unique_ptr<TvhQuery> FHold;
};
