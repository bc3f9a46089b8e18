#pragma once

#include "windows/browse/ZliczZapytania.h"

#include <QString>
#include <functional>

class TdefPola;
class TField;
class TvhQuery;

// The result fields of the count statements, made anew for every count on the closed query.
namespace ZliczPola {

// Called with the operand's definition around the making of a framework operand field of the group lines.
using TZdarzeniePola = std::function<void(TdefPola* ADefinition)>;

// "XYZilosc": the count, its thousands grouped.
TField* DodajIlosc(TvhQuery& AQuery);
// The aggregate of an operand under AName: for an integer column an integer field (MIN, MAX) or a decimal
// one (SUM, AVG); for others a field of the operand's own kind, made from its definition when it has one.
TField* DodajKwote(TvhQuery& AQuery, const TField& AOperand, int AOper, const QString& AName,
                   const TZdarzeniePola& APrzed = {}, const TZdarzeniePola& APo = {});
// The group column as the statement names it (its SQL name without the text up to the first ".").
TField* DodajPoleGrupy(TvhQuery& AQuery, const TField& AKolGrup);
// "STR$Grupa": the calculated text of the group column, in the words the list shows its values in.
TField* DodajTekstGrupy(TvhQuery& AQuery, const TField& AKolGrup);
// The group column as the results show and print it: its text in words when the query has one, else itself.
const TField& PokazanaGrupa(const TvhQuery& AQuery);
// "Lp": the calculated number of a group line.
TField* DodajLp(TvhQuery& AQuery);

// Drops the fields and makes those of the totals statement.
void UtworzPolaSumy(TvhQuery& AQuery, const TZliczWybor& AWybor);
// Drops the fields and makes those of the group lines; the calculated "Lp" comes last and is returned.
TField* UtworzPolaGrup(TvhQuery& AQuery, const TZliczWybor& AWybor, const TZdarzeniePola& APrzed,
                       const TZdarzeniePola& APo);

} // namespace ZliczPola
