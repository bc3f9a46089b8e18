/*
 * Classifies the operator texts of a filter condition and lists those a column type may use. The
 * texts themselves are the keys: they are compared exactly and also go into stored filters, so
 * changing one makes stored rows with the old text unrecognised.
 */
#include "windows/filters/FilterOperators.h"

namespace UserFilter {

TopKategory OperatorCategory(const QString& op)
{
    if (op == OpRowne || op == OpRozne || op == OpMniejsze || op == OpWieksze || op == OpWZakresie
        || op == OpPozaZakresem)
        return okStandard;
    if (op == OpRownePolu || op == OpRozneOdPola || op == OpMniejszePola || op == OpWiekszePola
        || op == OpWZakresiePol || op == OpPozaZakresemPol)
        return okPole;
    if (op == OpZWartoscia || op == OpBezWartosci)
        return okNull;
    return okNic;
}

TopType OperatorKind(const QString& op)
{
    // Everything else counts as a single comparison, including null tests and unknown texts, so
    // callers that care must check OperatorCategory as well.
    if (op == OpWZakresie || op == OpPozaZakresem || op == OpWZakresiePol || op == OpPozaZakresemPol)
        return otZakres;
    return otWarunek;
}

QString ComparisonSymbol(const QString& op)
{
    if (op == OpRowne || op == OpRownePolu)
        return QStringLiteral("=");
    if (op == OpRozne || op == OpRozneOdPola)
        return QStringLiteral("<>");
    if (op == OpMniejsze || op == OpMniejszePola)
        return QStringLiteral("<");
    if (op == OpWieksze || op == OpWiekszePola)
        return QStringLiteral(">");
    return {};
}

QStringList OfferedOperators(int filterType, bool valueList)
{
    // The value list takes precedence over the type, so a text column with a list offers neither
    // ranges nor null tests.
    if (valueList)
        return {OpRowne, OpRozne};
    switch (filterType) {
    case 1:
    case 3:
    case 6:
    case 7:
    case 8:
    case 11:
        return {OpRowne,      OpRozne,       OpMniejsze,    OpWieksze,      OpWZakresie,    OpPozaZakresem,
                OpZWartoscia, OpBezWartosci, OpRownePolu,   OpRozneOdPola,  OpMniejszePola, OpWiekszePola,
                OpWZakresiePol, OpPozaZakresemPol};
    case 2: return {OpRowne, OpRozne, OpRownePolu, OpRozneOdPola};
    // Blobs and memos get no field comparisons, unlike the types above.
    case 15:
    case 16:
        return {OpRowne, OpRozne, OpMniejsze, OpWieksze, OpWZakresie, OpPozaZakresem, OpZWartoscia, OpBezWartosci};
    default: return {};
    }
}

} // namespace UserFilter
