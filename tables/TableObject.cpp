#include "tables/TableObject.h"

#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "platform/rtl/Exception.h"

#include <memory>
#include <vector>

namespace tables {

namespace {

// Ids the definitions got when they were registered, in the order of the generated list.
std::vector<int32_t>& RegisteredIds()
{
    static std::vector<int32_t> ids;
    return ids;
}

} // namespace

void AssignDefinitionIds(const TDefinition* definitions, std::size_t count, const TDefinitionColumn* columns)
{
    std::vector<int32_t>& ids = RegisteredIds();
    if (ids.empty()) {
        ids.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const TDefinition& definition = definitions[i];
            auto list = std::make_shared<TdefPol>();
            for (int c = definition.First; c < definition.First + definition.Count; ++c) {
                const QString name = QString::fromLatin1(columns[c].Name);
                list->DodajPoleDef(name, columns[c].Type, columns[c].Size, false, true, name, QString(), QString(),
                                   rpData, rwInne, false, false);
            }
            const int32_t id = RegisterDefTabeli(QString::fromLatin1(definition.Table), QString(), list);
            GetDefTabeli(id)->AliasTabeli = QString::fromLatin1(definition.Alias);
            ids.push_back(id);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        *definitions[i].Id = ids[i];
}

namespace {

TField* AddDefField(TvhQuery& query, int32_t tableDefId, const TFieldSpec& spec)
{
    TdefTabeli* table = GetDefTabeli(tableDefId);
    const QString column = QString::fromUtf8(spec.Column);
    TdefPola* definition = table->defPol ? table->defPol->PodajPole(column) : nullptr;
    if (!definition)
        throw Exception(QStringLiteral("Definicja tabeli ") + table->NazwaTabeli + QStringLiteral(" nie ma pola ")
                        + column + QStringLiteral("."));
    std::unique_ptr<TField> field =
        CreateSpecField(query, *definition, spec.Alias ? QString::fromUtf8(spec.Alias) : table->AliasTabeli,
                        spec.FieldName ? QString::fromUtf8(spec.FieldName) : column);
    if (spec.Label)
        field->SetDisplayLabel(QString::fromUtf8(spec.Label));
    field->SetReadOnly(spec.ReadOnly);
    return query.AddField(std::move(field));
}

} // namespace

void AddFields(TvhQuery& query, int32_t tableDefId, const TFieldSpec* specs, std::size_t count, TField** fields)
{
    for (std::size_t i = 0; i < count; ++i)
        fields[i] = AddDefField(query, specs[i].DefId ? *specs[i].DefId : tableDefId, specs[i]);
}

void DropFieldOf(TvhQuery& query, TField* field)
{
    if (field)
        query.RemoveField(field);
}

void RefuseEditable(const QString& className, const QString& reason)
{
    throw Exception(QStringLiteral("Obiektu ") + className + QStringLiteral(" nie można edytować: ") + reason
                    + QStringLiteral("."));
}

bool FlagOf(const TField* field, int32_t mask) { return (field->AsInteger() & mask) == mask; }

void SetFlag(TField* field, int32_t mask, bool value)
{
    const int32_t current = field->AsInteger();
    field->SetAsInteger(value ? current | mask : current & ~mask);
}

} // namespace tables
