#pragma once

#include <QObject>
#include <cstdint>
#include <span>

class TvhQuery;

// The generated table classes as data: for tests that walk every class, and for callers that create a
// table object by class name.
namespace tables {

struct TCatalogueClass {
    const char* ClassName;
    const char* Group;
    const char* Table;     // empty for a class without a table
    const char* Key;       // IdColumns, empty without a key
    bool Editable;         // false: CreateEditable refuses (no table, or a key column without a field)
    const int32_t* DefId;  // the table-definition id the class's constructor reads
    TvhQuery* (*Create)(QObject* owner);
};

struct TCatalogueGroup {
    const char* Name;
    int Classes;
    int Columns;
    int ReadOnlyColumns;
};

struct TCatalogueFlag {
    const char* ClassName;
    const char* Property;
    const char* Member;
    int32_t Mask;
    bool (*Get)(const TvhQuery& query);
    void (*Set)(TvhQuery& query, bool value);  // null for a read-only property
    int32_t PartnerMask = 0;  // the bit a write sets to the opposite value; 0 for an independent flag
};

std::span<const TCatalogueClass> CatalogueClasses();
std::span<const TCatalogueGroup> CatalogueGroups();
std::span<const TCatalogueFlag> CatalogueFlags();

} // namespace tables
