/*
 * Picks the conditions on calculated columns out of a filter's conditions and collects them in a
 * list that owns them. WhereCalc passes each condition to WarDlaCalc, which returns null for an
 * ordinary column, and adds the rest in their original order.
 */
#include "windows/filters/FilterCalcConditions.h"

#include "platform/data/Variants.h"
#include "windows/filters/FilterValueCondition.h"

namespace UserFilter {

// Takes over ownership. Pointers from GetParPola stay valid as the list grows, since only the
// owning pointers move, but they end with the list.
void TListaPolCalc::AddParPola(std::unique_ptr<TparPolaCalc> parPola) { FItems.push_back(std::move(parPola)); }

std::unique_ptr<TparPolaCalc> WarDlaCalc(const TFilterCondition& condition)
{
    if (!condition.Column.Calculated)
        return nullptr;
    auto result = std::make_unique<TparPolaCalc>();
    result->pole = condition.Column;
    result->warunek = condition.Operator;
    const auto value = [&](const QVariant& v) {
        // The HasValue check leaves a missing value as it is, so it does not become text.
        return condition.Column.Type == 1 && HasValue(v) ? QVariant(VarToStr(v).toUpper()) : v;
    };
    result->Fwartosc1 = value(condition.Value1);
    result->Fwartosc2 = value(condition.Value2);
    return result;
}

std::unique_ptr<TListaPolCalc> WhereCalc(const QList<TFilterCondition>& conditions)
{
    std::unique_ptr<TListaPolCalc> result;
    for (const TFilterCondition& condition : conditions)
        if (auto calc = WarDlaCalc(condition)) {
            // Created at the first match, so a non-null result holds at least one condition.
            if (!result)
                result = std::make_unique<TListaPolCalc>();
            result->AddParPola(std::move(calc));
        }
    return result;
}

} // namespace UserFilter
