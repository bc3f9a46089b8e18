/*
 * Keeps an ordered list of column definitions, found by index or by name. The list holds its
 * entries through pointers, so a reference returned by Add stays valid while others are appended,
 * until its entry is removed. FieldDefByName and the index operator raise on a miss, while Find
 * and IndexOf report it as nullptr and -1.
 */
#include "platform/data/FieldDefs.h"

#include "platform/data/DbError.h"

TFieldDef::TFieldDef(TFieldDefs* owner, QString name, TFieldType dataType, int size, bool required, int fieldNo)
    : FOwner(owner), FName(std::move(name)), FDataType(dataType), FSize(size), FRequired(required), FFieldNo(fieldNo)
{
}

int TFieldDef::Index() const
{
    if (!FOwner)
        return -1;
    // Found by address, since empty names may repeat.
    for (int i = 0; i < FOwner->Count(); ++i)
        if (&(*FOwner)[i] == this)
            return i;
    return -1;
}

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required)
{
    // Empty names skip the check, so several unnamed columns can stand side by side.
    if (!name.isEmpty() && IndexOf(name) >= 0)
        DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name), FDataSet);
    FItems.push_back(std::make_unique<TFieldDef>(this, name, dataType, size, required, Count() + 1));
    return *FItems.back();
}

TFieldDef& TFieldDefs::AddFieldDef()
{
    FItems.push_back(std::make_unique<TFieldDef>(this, QString(), ftUnknown, 0, false, Count() + 1));
    return *FItems.back();
}

void TFieldDefs::Clear()
{
    FItems.clear();
}

void TFieldDefs::Delete(int index)
{
    (void)(*this)[index];
    FItems.erase(FItems.begin() + index);
    // Later entries move up one place: deleting index 1 of three turns field number 3 into 2.
    for (int i = index; i < Count(); ++i)
        FItems[std::size_t(i)]->FFieldNo = i + 1;
}

TFieldDef& TFieldDefs::operator[](int index) const
{
    if (index < 0 || index >= Count())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index), FDataSet);
    return *FItems[std::size_t(index)];
}

int TFieldDefs::IndexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[std::size_t(i)].get();
}

TFieldDef& TFieldDefs::FieldDefByName(const QString& name) const
{
    TFieldDef* def = Find(name);
    if (!def)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name), FDataSet);
    return *def;
}

void TFieldDefs::Assign(const TFieldDefs& source)
{
    // Clear would otherwise destroy the definitions about to be copied.
    if (&source == this)
        return;
    Clear();
    for (const auto& def : source.FItems) {
        // Add makes this list the owner and numbers the copy anew; it takes no precision, which
        // therefore follows separately.
        TFieldDef& copy = Add(def->Name(), def->DataType(), def->Size(), def->Required());
        copy.SetPrecision(def->Precision());
    }
}
