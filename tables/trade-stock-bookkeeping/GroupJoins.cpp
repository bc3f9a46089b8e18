/*
 * Extends a join tree with two nested nodes for each row of a kind dictionary: the membership
 * table limited to that kind and, beneath it, the group table with its code and name columns. The
 * kind's id in the aliases keeps the kinds apart, and the caller's suffix does the same for
 * separate calls.
 */
#include "tables/trade-stock-bookkeeping/GroupJoins.h"

#include "database/vhQuery.h"
#include "tables/FeatureJoins.h"
#include "platform/rtl/Exception.h"

#include <memory>

namespace groupjoins {

void CheckAliasPart(const QString& aDodDoAlias)
{
    // isLetterOrNumber also accepts letters such as ą, hence the bound of 128. An empty text
    // passes.
    for (QChar c : aDodDoAlias)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw Exception(QStringLiteral("Niedozwolony dodatek do aliasu tabeli: \"%1\".").arg(aDodDoAlias));
}

void AddGroupJoins(TvhQuery& kinds, TField& kindId, TField& kindName, TJoinTable& aOwner, const QString& aDodDoAlias,
                   const TGroupJoinKind& kind)
{
    // Checked first, so a refused suffix leaves both the dictionary and the owner untouched.
    CheckAliasPart(aDodDoAlias);
    if (!kinds.Active())
        kinds.vhOpen(QString());
    for (kinds.vhFirst(QString()); !kinds.Eof(); kinds.vhNext(QString())) {
        const QString k = kindId.AsString();
        const QString n = kindName.AsString();
        // With suffix X and kind 5 the aliases are WGX5 and GKX5, and the columns GKKX5 and GKNX5.
        const QString membershipAlias = QStringLiteral("WG") + aDodDoAlias + k;
        auto membership = std::make_unique<TJoinTable>(kind.MembershipDefId, QStringLiteral("Grupa"), membershipAlias,
                                                       QString(), kind.OwnerJoinColumn, kind.OwnerJoinColumn,
                                                       kind.JoinType);
        // Without this condition the node would match memberships of other kinds too.
        membership->TableWhere =
            QStringLiteral("(") + membershipAlias + u'.' + kind.KindColumn + u'=' + k + QStringLiteral(")");
        const QString columns =
            tables::KolumnaZlacza(QStringLiteral("KodZlozony"), QStringLiteral("GKK") + aDodDoAlias + k,
                                  n + QStringLiteral("-Kod") + kind.DescriptionSuffix)
            + u';'
            + tables::KolumnaZlacza(QStringLiteral("NazwaZlozona"), QStringLiteral("GKN") + aDodDoAlias + k,
                                    n + QStringLiteral("-Nazwa") + kind.DescriptionSuffix);
        auto group = std::make_unique<TJoinTable>(kind.GroupDefId, QStringLiteral("Grupa"),
                                                  QStringLiteral("GK") + aDodDoAlias + k, columns,
                                                  kind.GroupJoinColumn, kind.GroupJoinColumn, kind.JoinType);
        // The group is attached while membership is still held here; the next line moves it away
        // and leaves the pointer empty.
        membership->JoinedTables().AddTable(std::move(group));
        aOwner.JoinedTables().AddTable(std::move(membership));
    }
}

} // namespace groupjoins
