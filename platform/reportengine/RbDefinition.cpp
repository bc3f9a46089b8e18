/*
 * Translates the report definition's enumerations to and from their text names, and looks up data
 * sets, variables and editable memos in a loaded definition. Each enumeration here has an array
 * whose index is the enumerator's number, so both directions use the same names. Lookups by name
 * ignore letter case and give the first match. The pointers returned lead into the definition,
 * which must outlive them.
 */
#include "platform/reportengine/RbDefinition.h"

#include <array>

namespace Rb {

namespace {

// The order of the names must follow the enumeration: a name added in the middle without its
// enumerator shifts every name after it.
constexpr std::array BandNames{"title", "pageHeader", "groupHeader", "detail", "groupFooter", "pageFooter", "summary"};
constexpr std::array ComponentNames{"label", "field", "expression", "memo", "line", "rectangle", "image"};
constexpr std::array OperatorNames{"soEqual", "soNotEqual", "soLessThan", "soLessThanOrEqualTo", "soGreaterThan",
                                   "soGreaterThanOrEqualTo", "soLike", "soNotLike", "soBetween", "soNotBetween",
                                   "soInList", "soNotInList", "soBlank", "soNotBlank"};
constexpr std::array DataKindNames{"text", "integer", "number", "date"};

// Leaves out untouched when no name matches. DETAIL matches detail at index 3, so out gets the
// band kind with the number 3.
template <class T, size_t N>
bool FromName(const std::array<const char*, N>& names, const QString& name, T& out)
{
    for (size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            out = static_cast<T>(i);
            return true;
        }
    }
    return false;
}

} // namespace

const TDataSetDef* TDefinition::FindDataSet(const QString& name) const
{
    for (const auto& dataSet : DataSets)
        if (dataSet.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &dataSet;
    return nullptr;
}

const TVariable* TDefinition::FindVariable(const QString& name) const
{
    for (const auto& variable : Variables)
        if (variable.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &variable;
    return nullptr;
}

// The memos come in band order, then component order; the list is empty when there are none.
std::vector<const TComponent*> TDefinition::EditableMemos() const
{
    std::vector<const TComponent*> result;
    for (const auto& band : Bands)
        for (const auto& component : band.Components)
            if (component.Kind == TComponentKind::Memo && component.Editable)
                result.push_back(&component);
    return result;
}

// at() throws std::out_of_range for a number beyond the array, while the opposite direction
// returns false for an unknown name.
QString BandKindName(TBandKind kind) { return QLatin1String(BandNames.at(size_t(kind))); }
bool BandKindFromName(const QString& name, TBandKind& kind) { return FromName(BandNames, name, kind); }
QString ComponentKindName(TComponentKind kind) { return QLatin1String(ComponentNames.at(size_t(kind))); }
bool ComponentKindFromName(const QString& name, TComponentKind& kind) { return FromName(ComponentNames, name, kind); }
QString SearchOperatorName(TppSearchOperatorType op) { return QLatin1String(OperatorNames.at(size_t(op))); }
bool SearchOperatorFromName(const QString& name, TppSearchOperatorType& op) { return FromName(OperatorNames, name, op); }
QString DataKindName(TvhAutoSearchDataKind kind) { return QLatin1String(DataKindNames.at(size_t(kind))); }
bool DataKindFromName(const QString& name, TvhAutoSearchDataKind& kind) { return FromName(DataKindNames, name, kind); }

} // namespace Rb
