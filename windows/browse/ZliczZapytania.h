#pragma once

#include <QString>

class TField;
class TvhQuery;

// What the count dialog was asked: the aggregate of up to two operand columns, a group column with the
// order of its lines, and whether only the marked rows count.
struct TZliczWybor {
    bool LiczOraz = false;
    int Oper = 0; // 0 SUM, 1 AVG, 2 MIN, 3 MAX; -1 none
    const TField* KolOper = nullptr;
    const TField* KolOper2 = nullptr;
    bool Grup = false;
    const TField* KolGrup = nullptr;
    int Sort = -1; // the result column to order the group lines by, 1-based; 0 or less: none
    bool Zaznacz = false;
};

// The statements of the count dialog, made from the parts of a list's query.
namespace ZliczZapytania {

// "COUNT(*) as XYZilosc", or COUNT(DISTINCT id) for a DISTINCT list.
QString WyrazenieLiczenia(const TvhQuery& AQuery);
// ", SUM(x) as STR$Kwota" and the same for the second operand; empty without an operation.
QString Agregaty(const TZliczWybor& AWybor);
// The list's user condition, with the marked rows when only those count. The marked keys are compared
// column by column over the columns they were marked by, each value a literal of its column (a text one
// quoted); a marked value that its integer column cannot hold raises EConvertError.
QString WarunekUzytkownika(const TvhQuery& AQuery, bool AZaznacz);
// Gives ATarget the list's FROM, conditions, database and transaction with the select and user condition.
void Przygotuj(TvhQuery& ATarget, const TvhQuery& AList, const QString& ASelect, const QString& AWhereUser);
// The totals statement and the statement of the group lines (GROUP BY, and " ORDER BY n" when sorted).
void PrzygotujSume(TvhQuery& ATarget, const TvhQuery& AList, const TZliczWybor& AWybor, const QString& ACiagPolaOper);
void PrzygotujGrupy(TvhQuery& ATarget, const TvhQuery& AList, const TZliczWybor& AWybor,
                    const QString& ACiagPolaOper);

} // namespace ZliczZapytania
