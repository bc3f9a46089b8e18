/*
 * Registers the generated table definitions and builds the fields of table objects from them.
 * AssignDefinitionIds fills the id variables by which AddFields later finds a definition, so it
 * has to run before a table object is constructed. The flag functions then work on the integer
 * value of such a field.
 */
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

void AssignDefinitionIds(std::span<const TDefinitionPart* const> parts)
{
    std::vector<int32_t>& ids = RegisteredIds();
    // Later calls skip the registration and only hand out the stored ids again, so a definition
    // never gets a second id.
    if (ids.empty()) {
        for (const TDefinitionPart* part : parts)
            for (const TDefinition& definition : part->Definitions) {
                auto list = std::make_shared<TdefPol>();
                // First 3 with Count 2 takes columns 3 and 4 of this part, not of the whole list.
                for (const TDefinitionColumn& column : part->Columns.subspan(definition.First, definition.Count)) {
                    const QString name = QString::fromLatin1(column.Name);
                    list->DodajPoleDef(name, column.Type, column.Size, false, true, name, QString(), QString(),
                                       rpData, rwInne, false, false);
                }
                const int32_t id = RegisterDefTabeli(QString::fromLatin1(definition.Table), QString(), list);
                GetDefTabeli(id)->AliasTabeli = QString::fromLatin1(definition.Alias);
                ids.push_back(id);
            }
    }
    // Ids are matched to definitions by position alone, so a later call must pass the same parts
    // in the same order.
    std::size_t next = 0;
    for (const TDefinitionPart* part : parts)
        for (const TDefinition& definition : part->Definitions)
            *definition.Id = ids[next++];
    // Runs after the ids are set, since a label finds its definition through its id variable. The
    // label's column must exist in that definition.
    for (const TDefinitionPart* part : parts)
        for (const TColumnLabel& label : part->Labels)
            GetDefTabeli(*label.Id)->defPol->PodajPole(QString::fromLatin1(label.Column))->DisplayLabel =
                QString::fromUtf8(label.Label);
}

namespace {

TField* AddDefField(TvhQuery& query, int32_t tableDefId, const TFieldSpec& spec)
{
    TdefTabeli* table = GetDefTabeli(tableDefId);
    const QString column = QString::fromUtf8(spec.Column);
    // A definition without a column list is handled like one lacking the column: both end in the
    // exception below.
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
    // The query takes over the field; the returned pointer is only a reference to it.
    return query.AddField(std::move(field));
}

} // namespace

void AddFields(TvhQuery& query, int32_t tableDefId, const TFieldSpec* specs, std::size_t count, TField** fields)
{
    // A spec's own DefId is read here, at creation, so a class can mix columns of several tables.
    // When one column raises, the fields before it are already in the query.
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

// With mask 6 a value of 4 gives false, because both bits must be set.
bool FlagOf(const TField* field, int32_t mask) { return (field->AsInteger() & mask) == mask; }

void SetFlag(TField* field, int32_t mask, bool value)
{
    const int32_t current = field->AsInteger();
    // Other bits are kept: value 5 with mask 4 becomes 1 for false and stays 5 for true.
    field->SetAsInteger(value ? current | mask : current & ~mask);
}

} // namespace tables
