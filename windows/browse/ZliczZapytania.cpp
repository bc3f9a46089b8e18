#include "windows/browse/ZliczZapytania.h"

#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Field.h"

namespace ZliczZapytania {

namespace {

QString SqlName(const TvhQuery& AQuery, const QString& AFieldName)
{
    const TField* field = AQuery.FindField(AFieldName);
    const QString name = field != nullptr ? GetFieldSqlName(field) : QString();
    return name.isEmpty() ? AFieldName : name;
}

const char* const Operacje[] = {"SUM", "AVG", "MIN", "MAX"};

} // namespace

QString WyrazenieLiczenia(const TvhQuery& AQuery)
{
    const QString count = AQuery.SqlDistinct()
                              ? QStringLiteral("COUNT(DISTINCT ") + SqlName(AQuery, AQuery.IdColumns()) + u')'
                              : QStringLiteral("COUNT(*)");
    return count + QStringLiteral(" as XYZilosc");
}

QString Agregaty(const TZliczWybor& AWybor)
{
    if (!AWybor.LiczOraz || AWybor.Oper < 0 || AWybor.Oper > 3)
        return QString();
    const QString operation = QString::fromLatin1(Operacje[AWybor.Oper]);
    QString text;
    if (AWybor.KolOper != nullptr)
        text += QStringLiteral(", ") + operation + u'(' + GetFieldSqlName(AWybor.KolOper) + QStringLiteral(") as STR$Kwota");
    if (AWybor.KolOper2 != nullptr)
        text += QStringLiteral(", ") + operation + u'(' + GetFieldSqlName(AWybor.KolOper2)
                + QStringLiteral(") as STR$Kwota2");
    return text;
}

QString WarunekUzytkownika(const TvhQuery& AQuery, bool AZaznacz)
{
    const QString user = AQuery.SqlWhereUser();
    if (!AZaznacz)
        return user;
    QString condition = user.isEmpty() ? QString() : u'(' + user + QStringLiteral(") and ");
    const QStringList idColumns = AQuery.IdColumns().split(u';', Qt::SkipEmptyParts);
    if (idColumns.size() <= 1) {
        const QString id = idColumns.value(0);
        const QString sqlName = SqlName(AQuery, id);
        return condition + u'(' + sqlName + QStringLiteral(" in ") + Global::ZastapF(id, sqlName, AQuery.GetMarkedRows(id))
               + u')';
    }
    // A key of several columns: one group per marked row.
    QStringList groups;
    for (int row = 0; row < AQuery.MarkCount(); ++row) {
        QStringList parts;
        for (int col = 0; col < idColumns.size(); ++col) {
            const QString sqlName = SqlName(AQuery, idColumns.at(col));
            const QString values = AQuery.GetMarkedRows(row, col);
            parts << (values == QStringLiteral("()") ? u'(' + sqlName + QStringLiteral(" is null )")
                                                      : u'(' + sqlName + QStringLiteral(" in ") + values + u')');
        }
        groups << u'(' + parts.join(QStringLiteral(" and ")) + u')';
    }
    return condition + groups.join(QStringLiteral(" or "));
}

void Przygotuj(TvhQuery& ATarget, const TvhQuery& AList, const QString& ASelect, const QString& AWhereUser)
{
    if (ATarget.Active())
        ATarget.Close();
    ATarget.SetDatabase(AList.Database());
    ATarget.SetTransaction(AList.Transaction());
    ATarget.SqlSet(ASelect, AList.SqlFrom(), AList.SqlWhereProg());
    ATarget.SetSqlWhereUser(AWhereUser);
    ATarget.SetSqlWhereFilter(AList.SqlWhereFilter());
    ATarget.SetSqlWhereProg2(AList.SqlWhereProg2());
    ATarget.SetSqlWhereProg3(AList.SqlWhereProg3());
    ATarget.SetSqlWhereMscWystDok(AList.SqlWhereMscWystDok());
}

void PrzygotujSume(TvhQuery& ATarget, const TvhQuery& AList, const TZliczWybor& AWybor, const QString& ACiagPolaOper)
{
    Przygotuj(ATarget, AList, WyrazenieLiczenia(AList) + ACiagPolaOper, WarunekUzytkownika(AList, AWybor.Zaznacz));
}

void PrzygotujGrupy(TvhQuery& ATarget, const TvhQuery& AList, const TZliczWybor& AWybor,
                    const QString& ACiagPolaOper)
{
    const QString group = GetFieldSqlName(AWybor.KolGrup);
    Przygotuj(ATarget, AList, group + QStringLiteral(", ") + WyrazenieLiczenia(AList) + ACiagPolaOper,
              WarunekUzytkownika(AList, AWybor.Zaznacz));
    ATarget.SetSqlGroupBy(group);
    if (AWybor.Sort > 0)
        ATarget.SetSqlOrderBy(QString::number(AWybor.Sort));
}

} // namespace ZliczZapytania
