/*
 * Builds the typed fields that receive the results of count statements, either one line of totals
 * or a line per group. Both builders first empty the query, then add the count and, when an
 * operation is chosen, up to two aggregates. A field is shaped by its source column: by its type
 * for integers, by its framework definition where there is one, otherwise by copying. Group lines
 * also get the group column in front and a calculated number at the end.
 */
#include "windows/browse/ZliczPola.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "platform/data/Field.h"
#include "platform/data/StdFields.h"

#include <memory>

namespace ZliczPola {

namespace {

bool LiczbaCalkowita(TFieldType type) { return type == ftSmallint || type == ftInteger || type == ftLargeint; }

// A plain field of the source's type and size under a new name.
std::unique_ptr<TField> KopiaPola(const TField& ASource, const QString& AName)
{
    // Only type, size and name go in here, so the precision of decimal fields is carried over
    // separately below.
    std::unique_ptr<TField> field = CreateDefaultField(ASource.DataType(), ASource.Size(), AName);
    auto* bcd = dynamic_cast<TBCDField*>(field.get());
    if (const auto* source = dynamic_cast<const TBCDField*>(&ASource); bcd && source)
        bcd->SetPrecision(source->Precision());
    auto* fmt = dynamic_cast<TFMTBCDField*>(field.get());
    if (const auto* source = dynamic_cast<const TFMTBCDField*>(&ASource); fmt && source)
        fmt->SetPrecision(source->Precision());
    return field;
}

// The statements aggregate the operands only with an operation chosen.
bool ZOperacja(const TZliczWybor& AWybor) { return AWybor.LiczOraz && AWybor.Oper >= 0 && AWybor.Oper <= 3; }

void UsunPola(TvhQuery& AQuery)
{
    // Old fields must go first, as each build adds the same names again.
    while (AQuery.FieldCount() > 0)
        AQuery.RemoveField(AQuery.Fields()[AQuery.FieldCount() - 1]);
}

} // namespace

TField* DodajIlosc(TvhQuery& AQuery)
{
    // COUNT is 64-bit.
    auto* field = AQuery.CreateField<TLargeintField>(QStringLiteral("XYZilosc"));
    field->SetDisplayFormat(QStringLiteral(",##0"));
    return field;
}

TField* DodajKwote(TvhQuery& AQuery, const TField& AOperand, int AOper, const QString& AName,
                   const TZdarzeniePola& APrzed, const TZdarzeniePola& APo)
{
    const TFieldType type = AOperand.DataType();
    if (LiczbaCalkowita(type)) {
        // MIN and MAX keep the column's type; SUM and AVG of integers are decimals.
        if (AOper == 2 || AOper == 3) {
            // A 64-bit column needs the wide field, or its MIN or MAX might not fit; smallint and
            // integer share TIntegerField.
            if (type == ftLargeint)
                return AQuery.CreateField<TLargeintField>(AName);
            return AQuery.CreateField<TIntegerField>(AName);
        }
        auto* field = AQuery.CreateField<TBCDField>(AName);
        field->SetSize(0);
        return field;
    }
    // Integer operands have already returned, so the two events are called only for an operand
    // with a definition.
    TdefPola* definition = GetFieldDefPola(&AOperand);
    if (definition == nullptr) {
        std::unique_ptr<TField> field = KopiaPola(AOperand, AName);
        field->SetDisplayLabel(AOperand.DisplayLabel());
        return AQuery.AddField(std::move(field));
    }
    // Runs before the field is made, so what it changes in the definition can shape the field; APo
    // runs once the field is in the query.
    if (APrzed)
        APrzed(definition);
    std::unique_ptr<TField> field = CreateFieldFromDefPola(&AQuery, *definition, GetFieldAliasTab(&AOperand));
    // The aggregate is looked up under AName, not under the name of the operand's column.
    field->SetFieldName(AName);
    TField* added = AQuery.AddField(std::move(field));
    if (APo)
        APo(definition);
    return added;
}

TField* DodajPoleGrupy(TvhQuery& AQuery, const TField& AKolGrup)
{
    // A field made from the definition keeps the name it gets there; only the copy below needs one
    // derived from the SQL name.
    if (TdefPola* definition = GetFieldDefPola(&AKolGrup))
        return AQuery.AddField(CreateFieldFromDefPola(&AQuery, *definition, GetFieldAliasTab(&AKolGrup)));
    const QString sqlName = GetFieldSqlName(&AKolGrup);
    const qsizetype dot = sqlName.indexOf(u'.');
    // "t.Nazwa" gives "Nazwa", a name without a dot stays whole, and "a.b.c" gives "b.c".
    std::unique_ptr<TField> field = KopiaPola(AKolGrup, dot < 0 ? sqlName : sqlName.mid(dot + 1));
    field->SetDisplayLabel(AKolGrup.DisplayLabel());
    return AQuery.AddField(std::move(field));
}

TField* DodajTekstGrupy(TvhQuery& AQuery, const TField& AKolGrup)
{
    auto* field = AQuery.CreateField<TWideStringField>(QStringLiteral("STR$Grupa"), 250);
    // Calculated, so its value is filled in on the client and the statement need not return such a
    // column.
    field->SetFieldKind(fkCalculated);
    field->SetDisplayLabel(AKolGrup.DisplayLabel());
    return field;
}

const TField& PokazanaGrupa(const TvhQuery& AQuery)
{
    const TField* tekst = AQuery.FindField(QStringLiteral("STR$Grupa"));
    // Relies on UtworzPolaGrup putting the group column first; the query must have at least one
    // field.
    return tekst != nullptr ? *tekst : *AQuery.Fields()[0];
}

TField* DodajLp(TvhQuery& AQuery)
{
    auto* field = AQuery.CreateField<TIntegerField>(QStringLiteral("Lp"));
    field->SetFieldKind(fkCalculated);
    field->SetDisplayLabel(QStringLiteral("Lp"));
    return field;
}

void UtworzPolaSumy(TvhQuery& AQuery, const TZliczWybor& AWybor)
{
    UsunPola(AQuery);
    DodajIlosc(AQuery);
    // Without an operation the count is the only field, even when operand columns are set.
    if (!ZOperacja(AWybor))
        return;
    if (AWybor.KolOper != nullptr)
        DodajKwote(AQuery, *AWybor.KolOper, AWybor.Oper, QStringLiteral("STR$Kwota"));
    // Tested on its own: a second operand without a first still gets STR$Kwota2.
    if (AWybor.KolOper2 != nullptr)
        DodajKwote(AQuery, *AWybor.KolOper2, AWybor.Oper, QStringLiteral("STR$Kwota2"));
}

TField* UtworzPolaGrup(TvhQuery& AQuery, const TZliczWybor& AWybor, const TZdarzeniePola& APrzed,
                       const TZdarzeniePola& APo)
{
    UsunPola(AQuery);
    // KolGrup must be set here, unlike the operands, which may be null. The group column goes in
    // first because PokazanaGrupa falls back to field 0.
    DodajPoleGrupy(AQuery, *AWybor.KolGrup);
    DodajIlosc(AQuery);
    if (ZOperacja(AWybor)) {
        if (AWybor.KolOper != nullptr)
            DodajKwote(AQuery, *AWybor.KolOper, AWybor.Oper, QStringLiteral("STR$Kwota"), APrzed, APo);
        if (AWybor.KolOper2 != nullptr)
            DodajKwote(AQuery, *AWybor.KolOper2, AWybor.Oper, QStringLiteral("STR$Kwota2"), APrzed, APo);
    }
    return DodajLp(AQuery);
}

} // namespace ZliczPola
