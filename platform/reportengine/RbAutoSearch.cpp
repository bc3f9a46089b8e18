/*
 * Keeps the search criteria of a loaded report and hands them out through reference-counted
 * interfaces. A field turns the dialog's expression into a list of values and back; groups gather
 * the fields by table. Fields and groups returned through an out argument carry a reference that
 * the caller must release, and a bad index gives null or an empty value, not an error.
 */
#include "platform/reportengine/RbAutoSearch.h"

#include "platform/reportengine/RbSearchExpression.h"

TRbAutoSearchField::TRbAutoSearchField(Rb::TAutoSearchDef definition)
    : TRbCounted(IID_iTvhAutoSearchField), FDefinition(std::move(definition))
{
}

QString TRbAutoSearchField::QualifiedName() const
{
    return FDefinition.Table.isEmpty() ? FDefinition.Field : FDefinition.Table + u'.' + FDefinition.Field;
}

void TRbAutoSearchField::SetSearchExpression(const QString& text)
{
    // The text is parsed with the operator and kind in force now, so both must be set first; a
    // later change of operator does not parse it again.
    FDefinition.Values = RbSearchExpression::Values(text, FDefinition.Operator, FDefinition.Kind);
    FExpression = text;
    FExpressionValues = FDefinition.Values;
}

void TRbAutoSearchField::GetDescription(QString& description)
{
    description = QStringLiteral("daField;") + FDefinition.Label + u';' + FDefinition.Table + u';' + FDefinition.Field;
}

void TRbAutoSearchField::GetSearchExpression(QString& text)
{
    text = FDefinition.Values == FExpressionValues ? FExpression : RbSearchExpression::Format(FDefinition.Values);
}

void TRbAutoSearchField::GetValue(int32_t index, QVariant& value)
{
    value = index >= 0 && index < FDefinition.Values.size() ? QVariant(FDefinition.Values[index]) : QVariant();
}

TRbAutoSearchGroup::TRbAutoSearchGroup() : TRbCounted(IID_iTvhAutoSearchGroup) {}

void TRbAutoSearchGroup::GetField(int32_t index, iTvhAutoSearchField*& field)
{
    field = nullptr;
    if (index >= 0 && size_t(index) < FFields.size()) {
        field = FFields[size_t(index)].Get();
        field->AddRef();
    }
}

void TRbAutoSearchGroup::AddField(iTvhAutoSearchField* field)
{
    if (field)
        FFields.emplace_back(field);
}

TRbAutosearchGroups::TRbAutosearchGroups() : TRbCounted(IID_iTvhAutosearchGroups) {}

void TRbAutosearchGroups::GetGroup(int32_t index, iTvhAutoSearchGroup*& group)
{
    group = nullptr;
    if (index >= 0 && size_t(index) < FGroups.size()) {
        group = FGroups[size_t(index)].Get();
        group->AddRef();
    }
}

void TRbAutosearchGroups::Assign(iTvhAutosearchGroups* source)
{
    // Built aside, so that assigning an object to itself still reads its old groups. The groups
    // are taken by reference, and a null source empties the list.
    std::vector<TvhIntf<iTvhAutoSearchGroup>> groups;
    for (int32_t i = 0; source && i < source->GroupCount(); ++i) {
        iTvhAutoSearchGroup* group = nullptr;
        source->GetGroup(i, group);
        groups.push_back(TvhIntf<iTvhAutoSearchGroup>::Attach(group));
    }
    FGroups = std::move(groups);
}

void TRbAutosearchGroups::SetFields(const QList<void*>& fields)
{
    FGroups.clear();
    std::vector<TRbAutoSearchGroup*> groups;
    for (void* object : fields) {
        // The pointers must come from EngineObject: a cast from void* does not adjust the address
        // of another type.
        auto* field = static_cast<TRbAutoSearchField*>(object);
        if (!field)
            continue;
        QString table = field->Definition().Table;
        TRbAutoSearchGroup* target = nullptr;
        // Names are unique in this list, so at most one matches: fields of PARTS and parts share
        // one group, named by whichever came first.
        for (auto* group : groups) {
            QString name;
            group->GetName(name);
            if (name.compare(table, Qt::CaseInsensitive) == 0)
                target = group;
        }
        if (!target) {
            target = new TRbAutoSearchGroup;
            target->SetName(table);
            FGroups.emplace_back(target);
            groups.push_back(target);
        }
        target->AddField(field);
    }
}
