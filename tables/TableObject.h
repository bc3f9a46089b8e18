#pragma once

#include "platform/data/DataTypes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TdefPola;
class TField;
class TvhQuery;

// What the generated table classes are built from: the registry of their table definitions, field
// creation from a definition, editability and flag properties.
namespace tables {

// One column of a generated table definition.
struct TDefinitionColumn {
    const char* Name;
    TFieldType Type;
    int32_t Size;
};

// One generated table definition: its table and default alias, its columns (a run of a column array) and the variable
// through which the table classes read its id.
struct TDefinition {
    const char* Table;
    const char* Alias;  // the alias fields take when their class names none
    int First;
    int Count;
    int32_t* Id;
};

// The title lists show for a column of a generated definition.
struct TColumnLabel {
    const int32_t* Id;
    const char* Column;
    const char* Label;
};

// A generated file's share of the definitions: First of each definition counts in its part's Columns.
struct TDefinitionPart {
    std::span<const TDefinition> Definitions;
    std::span<const TDefinitionColumn> Columns;
    std::span<const TColumnLabel> Labels;
};

// Registers the definitions of the parts, in order, in the process-wide registry on the first call; every
// call sets the id variables and the columns' display labels.
void AssignDefinitionIds(std::span<const TDefinitionPart* const> parts);

// One column a table class's constructor adds.
struct TFieldSpec {
    const char* Column;
    const char* FieldName;  // null: the column; a field renamed at once gets its name before it joins the query
    const char* Alias;      // null: the definition's alias; the alias prefixes the field's SQL name
    const int32_t* DefId;   // null: the class's own definition
    const char* Label;      // null: the definition's display label
    bool ReadOnly;
};

// Creates the fields of the columns in order from their definitions, attached to the query as persistent
// fields; fields[i] receives the field of specs[i]. Raises "Nie ma definicji pliku o takim numerze." for
// an unknown definition id and names the column and table when a definition lacks the column.
void AddFields(TvhQuery& query, int32_t tableDefId, const TFieldSpec* specs, std::size_t count, TField** fields);
// The field of one column, made from its definition as the framework class of the definition's type,
// named fieldName and carrying the alias in its SQL name; not yet attached. Generated with the field
// classes the table classes use.
std::unique_ptr<TField> CreateSpecField(TvhQuery& query, TdefPola& definition, const QString& alias,
                                        const QString& fieldName);
template <std::size_t N>
void AddFields(TvhQuery& query, int32_t tableDefId, const TFieldSpec (&specs)[N], TField* (&fields)[N])
{
    AddFields(query, tableDefId, specs, N, fields);
}

// Frees a field the query holds (nothing for null).
void DropFieldOf(TvhQuery& query, TField* field);
// Frees the field of a public field and leaves the public field null, never dangling.
template <class T>
void DropField(TvhQuery& query, T*& field)
{
    DropFieldOf(query, static_cast<TField*>(field));
    field = nullptr;
}

// The refusal of a table class that cannot generate working update statements.
[[noreturn]] void RefuseEditable(const QString& className, const QString& reason);

// A flag property: true exactly when (value AND mask) = mask; NULL reads as 0.
bool FlagOf(const TField* field, int32_t mask);
// Reads the integer value, ORs the mask in (true) or ANDs its complement (false), writes it back.
void SetFlag(TField* field, int32_t mask, bool value);

} // namespace tables
