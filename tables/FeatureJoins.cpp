/*
 * Builds the join nodes that bring one feature value into a list. UtworzJoinTableCechy picks the
 * value column from the feature's type, and KolumnaZlacza checks and joins the three names. The
 * decimals part is appended after that check, because it brings a ">" of its own.
 */
#include "tables/FeatureJoins.h"

#include "tables/KonfigHooks.h"

#include "platform/rtl/Exception.h"

namespace tables {

QString KolumnaZlacza(const QString& aColumn, const QString& aAlias, const QString& aLabel)
{
    // The column is checked as well as the alias and label, so a base column holding a separator
    // is refused too; an empty part passes.
    for (const QString& part : {aColumn, aAlias, aLabel})
        if (part.contains(u'>') || part.contains(u';'))
            throw Exception(QStringLiteral("Nazwa \"%1\" zawiera znak \">\" lub \";\", którego nie może mieć "
                                           "opis kolumny zestawienia. Zmień tę nazwę.")
                                .arg(part));
    return aColumn + u'>' + aAlias + u'>' + aLabel;
}

std::unique_ptr<TJoinTable> UtworzJoinTableCechy(int32_t ATableDefId, const QString& aCaption, const QString& aPrefix,
                                                 const QString& aBaseColumn, const QString& aColumnName,
                                                 const QString& aLabel, const QString& aJoinColumn,
                                                 const QString& aOwnerJoinColumn, TJoinType AJoinType, int aTyp,
                                                 int aDecimals)
{
    QString column = aBaseColumn + QStringLiteral("_S");
    QString decimals;
    if (GetRzutujCechy()) {
        switch (aTyp) {
        case 2:
            column = aBaseColumn + QStringLiteral("_N");
            // With base column W and aDecimals 2 the entry reads W_N>alias>label>2. With typed
            // columns off the same feature gives W_S>alias>label, without a fourth part.
            decimals = u'>' + QString::number(aDecimals);
            break;
        case 3: column = aBaseColumn + QStringLiteral("_D"); break;
        case 5: column = aBaseColumn + QStringLiteral("_DC"); break;
        default: break;
        }
    }
    return std::make_unique<TJoinTable>(ATableDefId, aCaption, aPrefix,
                                        KolumnaZlacza(column, aColumnName, aLabel) + decimals, aJoinColumn,
                                        aOwnerJoinColumn, AJoinType);
}

} // namespace tables
