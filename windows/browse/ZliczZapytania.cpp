#include "windows/browse/ZliczZapytania.h"

#include "database/DefFields.h"
#include "database/vhBitSet.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

namespace ZliczZapytania {

namespace {

QString SqlName(const TvhQuery& AQuery, const QString& AFieldName)
{
    const TField* field = AQuery.FindField(AFieldName);
    const QString name = field != nullptr ? GetFieldSqlName(field) : QString();
    return name.isEmpty() ? AFieldName : name;
}

const char* const Operacje[] = {"SUM", "AVG", "MIN", "MAX"};

// Firebird takes at most this many values in one IN list.
constexpr int WartosciListyIn = 1500;

bool KolumnaCalkowita(const TField* AField)
{
    if (AField == nullptr)
        return false;
    switch (AField->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftAutoInc:
    case ftLargeint: return true;
    default: return false;
    }
}

// A value of a marked key as an SQL literal of its column: the number of an integer column, any other
// value a quoted text, so that no value becomes part of the statement.
QString Literal(const TField* AField, const QString& AValue)
{
    if (!KolumnaCalkowita(AField)) {
        QString text = AValue;
        return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    bool ok = false;
    const qlonglong number = AValue.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Zaznaczona wartość \"%1\" kolumny %2 nie jest liczbą całkowitą")
                                .arg(AValue, AField->FieldName()));
    return QString::number(number);
}

// One column of the marked keys: its SQL name and, when the query has it, its field.
struct TKolumnaKlucza {
    QString SqlName;
    const TField* Field;

    // "name = value", or "name is null" for an empty part.
    QString Rowna(const QString& AValue) const
    {
        return AValue.isEmpty() ? SqlName + QStringLiteral(" is null")
                                : SqlName + QStringLiteral(" = ") + Literal(Field, AValue);
    }
};

// A key of one column: IN lists of the marked values.
QString WarunekJednejKolumny(const TKolumnaKlucza& AKolumna, const TvhBitSetStr& AKlucze)
{
    QStringList values;
    QStringList alternatives;
    for (int row = 0; row < AKlucze.IloscZaznaczonych(); ++row) {
        const QString value = AKlucze.GetMarkRowsAsString(row, 1);
        if (value.isEmpty())
            alternatives << AKolumna.Rowna(value);
        else
            values << Literal(AKolumna.Field, value);
    }
    for (qsizetype first = 0; first < values.size(); first += WartosciListyIn)
        alternatives << AKolumna.SqlName + QStringLiteral(" in (") + values.mid(first, WartosciListyIn).join(u',')
                            + u')';
    return alternatives.join(QStringLiteral(" or "));
}

// A key of several columns: one group per marked row that names every column.
QString WarunekWieluKolumn(const QList<TKolumnaKlucza>& AKolumny, const TvhBitSetStr& AKlucze)
{
    QStringList rows;
    for (int row = 0; row < AKlucze.IloscZaznaczonych(); ++row) {
        QStringList parts;
        for (int col = 0; col < AKolumny.size(); ++col)
            parts << u'(' + AKolumny.at(col).Rowna(AKlucze.GetMarkRowsAsString(row, col + 1)) + u')';
        rows << u'(' + parts.join(QStringLiteral(" and ")) + u')';
    }
    return rows.join(QStringLiteral(" or "));
}

// The marked keys of a text set (a text column, or several columns), over the columns they were marked by.
QString WarunekKluczy(const TvhQuery& AQuery, const TvhBitSetStr& AKlucze)
{
    QList<TKolumnaKlucza> kolumny;
    for (const QString& column : AQuery.IdColumnName().split(u';'))
        kolumny.append({SqlName(AQuery, column), AQuery.FindField(column)});
    return kolumny.size() == 1 ? WarunekJednejKolumny(kolumny.constFirst(), AKlucze)
                               : WarunekWieluKolumn(kolumny, AKlucze);
}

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
    const QString condition = user.isEmpty() ? QString() : u'(' + user + QStringLiteral(") and ");
    if (const TvhBitSetStr* keys = AQuery.MarkedRowsStr())
        return condition + u'(' + WarunekKluczy(AQuery, *keys) + u')';
    const QString id = AQuery.IdColumnName().isEmpty() ? AQuery.IdColumns() : AQuery.IdColumnName();
    const QString sqlName = SqlName(AQuery, id);
    return condition + u'(' + sqlName + QStringLiteral(" in ") + Global::ZastapF(id, sqlName, AQuery.GetMarkedRows(id))
           + u')';
}

void Przygotuj(TvhQuery& ATarget, const TvhQuery& AList, const QString& ASelect, const QString& AWhereUser)
{
    if (ATarget.Active())
        ATarget.Close();
    ATarget.SetDatabase(AList.Database());
    ATarget.SetTransaction(AList.Transaction());
    // Every condition of the list, so that the count is over the rows the list shows.
    ATarget.SqlSet(ASelect, AList.SqlFrom(), QString());
    ATarget.SetAllWhereSQL(AList);
    ATarget.SetSqlWhereUser(AWhereUser);
}

// The values the list binds to its conditions, once the statement's text is whole.
void Powiaz(TvhQuery& ATarget, const TvhQuery& AList) { ATarget.Params().AssignValues(AList.Params()); }

void PrzygotujSume(TvhQuery& ATarget, const TvhQuery& AList, const TZliczWybor& AWybor, const QString& ACiagPolaOper)
{
    Przygotuj(ATarget, AList, WyrazenieLiczenia(AList) + ACiagPolaOper, WarunekUzytkownika(AList, AWybor.Zaznacz));
    Powiaz(ATarget, AList);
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
    Powiaz(ATarget, AList);
}

} // namespace ZliczZapytania
