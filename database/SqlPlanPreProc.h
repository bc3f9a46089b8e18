#pragma once

#include <QString>
#include <memory>

class TvhQuery;
class TvhTransaction;

// Rewrites the constraint names ("PK_...", "FK_...") of a PLAN text into the names of the indexes behind
// them, from the constraint list of one database read once into memory.
class TSqlPlanPreProc {
public:
    // The list query runs in ATransaction; it is not opened yet.
    explicit TSqlPlanPreProc(TvhTransaction& ATransaction);
    ~TSqlPlanPreProc();
    TSqlPlanPreProc(const TSqlPlanPreProc&) = delete;
    TSqlPlanPreProc& operator=(const TSqlPlanPreProc&) = delete;

    // Reads the whole constraint list.
    void Open();
    void Close();
    bool Active() const;

    QString ProcessPlan(const QString& Plan);
    // The index of a "PK_" or "FK_" constraint; any other name comes back unchanged.
    QString ConstraintToKey(const QString& ConstraintName);

private:
    QString ReplacePrefixedNames(const QString& Text, const QString& Prefix);
    // The index name of the constraint whose name begins with Name; empty when there is none. An index
    // named as its constraint comes back masked, so that the plan loop does not meet it again.
    QString IndexNameFor(const QString& Name);

    std::unique_ptr<TvhQuery> FQuery;
};
