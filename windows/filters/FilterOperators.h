#pragma once

#include <QString>
#include <QStringList>

// The operators a filter condition offers and how each compares.
namespace UserFilter {

enum TopKategory { okNic, okStandard, okPole, okWyrazenie, okNull };
enum TopType { OtNic, otWarunek, otZakres };

inline const QString OpRowne = QStringLiteral("=");
inline const QString OpRozne = QStringLiteral("<>");
inline const QString OpMniejsze = QStringLiteral("<");
inline const QString OpWieksze = QStringLiteral(">");
inline const QString OpWZakresie = QStringLiteral("w zakresie");
inline const QString OpPozaZakresem = QStringLiteral("poza zakresem");
inline const QString OpRownePolu = QStringLiteral("= polu");
inline const QString OpRozneOdPola = QStringLiteral("<> od  pola");
inline const QString OpMniejszePola = QStringLiteral("< pola");
inline const QString OpWiekszePola = QStringLiteral("> pola");
inline const QString OpWZakresiePol = QStringLiteral("w zakresie pól");
inline const QString OpPozaZakresemPol = QStringLiteral("poza zakresem pól");
inline const QString OpZWartoscia = QStringLiteral("z wartością");
inline const QString OpBezWartosci = QStringLiteral("bez wartości");

TopKategory OperatorCategory(const QString& op);
TopType OperatorKind(const QString& op);
// "=", "<>", "<" or ">" for a single comparison; empty for ranges and the null tests.
QString ComparisonSymbol(const QString& op);

// The operators in offered order for a field of the filter type; a value-list field offers "=" and "<>".
QStringList OfferedOperators(int filterType, bool valueList);

} // namespace UserFilter
