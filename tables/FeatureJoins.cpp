#include "tables/FeatureJoins.h"

#include "tables/KonfigHooks.h"

namespace tables {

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
            decimals = u'>' + QString::number(aDecimals);
            break;
        case 3: column = aBaseColumn + QStringLiteral("_D"); break;
        case 5: column = aBaseColumn + QStringLiteral("_DC"); break;
        default: break;
        }
    }
    return std::make_unique<TJoinTable>(ATableDefId, aCaption, aPrefix,
                                        column + u'>' + aColumnName + u'>' + aLabel + decimals, aJoinColumn,
                                        aOwnerJoinColumn, AJoinType);
}

} // namespace tables
