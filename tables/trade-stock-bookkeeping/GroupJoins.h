#pragma once

#include "database/joinMaker.h"

#include <QString>
#include <cstdint>

class TField;
class TvhQuery;

namespace groupjoins {

// What differs between the group joins of contractors and of goods cards.
struct TGroupJoinKind {
    int32_t MembershipDefId;  // the table saying which group of a kind a row belongs to
    int32_t GroupDefId;       // the groups themselves
    QString OwnerJoinColumn;  // the owner's id in the membership table
    QString KindColumn;       // the kind's id in the membership table
    QString GroupJoinColumn;  // the group's id in both tables
    TJoinType JoinType;
    QString DescriptionSuffix;  // after "-Kod" and "-Nazwa" in the labels
};

// For every row of the kind dictionary (opened when closed, walked from its first row) hangs a membership
// node with its group node under aOwner; aliases and column names carry aDodDoAlias and the kind's id.
void AddGroupJoins(TvhQuery& kinds, TField& kindId, TField& kindName, TJoinTable& aOwner, const QString& aDodDoAlias,
                   const TGroupJoinKind& kind);

// aDodDoAlias becomes part of SQL aliases: letters, digits and "_" only, else Exception.
void CheckAliasPart(const QString& aDodDoAlias);

} // namespace groupjoins
