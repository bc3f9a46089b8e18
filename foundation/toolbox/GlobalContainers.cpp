/*
 * Keeps objects in insertion order and frees them on behalf of their owner, with typed lists
 * layered on top. A typed list's own Add boxes the plain value and passes the pointer to
 * TlistObject::Add; its readers come back through ItemAs, which checks the box type before a field
 * is read. Freeing depends on the method called and on fOwnsObjects at that moment, so a change of
 * the flag also affects items added earlier. TFieldsInt stores its texts as TStr boxes in a
 * TStringListObject, and TListRec takes unique_ptr records into a private TlistObject.
 */
#include "foundation/toolbox/GlobalContainers.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace Global {

namespace {

// Items of the typed lists are the boxes their own Add made; anything else put in through the
// general list operations is refused here rather than misread.
template <class T>
const T& ItemAs(const TlistObject& list, int index)
{
    // Items has already refused a bad index, so a null here means a null item or a box of another
    // type.
    const T* item = dynamic_cast<const T*>(list.Items(index));
    if (item == nullptr)
        throw EListError(QStringLiteral("Element listy o indeksie %1 nie jest oczekiwanego typu.").arg(index));
    return *item;
}

} // namespace

TStr::TStr(const QByteArray& ansiValue) : s(CodePage::Decode(ansiValue, CodePage::Ansi)) {}

void TBoolVariable::SetValue(bool value)
{
    FValue = value;
    FPutValue = true;
}

bool TBoolVariable::Value() const
{
    // The flag has to be tested first, because PutValueOnFalse leaves the old value in FValue.
    if (!FPutValue) {
        BladOk(QStringLiteral("Próba odczytu nie ustawionej zmiennej!!!"), 100);
        Abort();
    }
    return FValue;
}

// The derived part is already destroyed at this point, so an overriding Clear cannot run from
// here.
TlistObject::~TlistObject() { TlistObject::Clear(); }

void TlistObject::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TObject* TlistObject::Items(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)];
}

int TlistObject::Add(TObject* item)
{
    FItems.push_back(item);
    return Count() - 1;
}

void TlistObject::Insert(int index, TObject* item)
{
    // The position just past the end is accepted and appends: with 3 items, 0 to 3 are valid,
    // while -1 and 4 raise.
    if (index != Count())
        CheckIndex(index);
    FItems.insert(FItems.begin() + index, item);
}

int TlistObject::IndexOf(const TObject* item) const
{
    // Pointers are compared, not contents, so two boxes with equal values are different items.
    const auto found = std::find(FItems.begin(), FItems.end(), item);
    return found == FItems.end() ? -1 : int(found - FItems.begin());
}

void TlistObject::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

int TlistObject::Remove(const TObject* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
    return index;
}

void TlistObject::Sort(const std::function<int(const TObject*, const TObject*)>& compare)
{
    // Only a negative result puts a before b; items that compare as equal keep their present
    // order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&compare](const TObject* a, const TObject* b) { return compare(a, b) < 0; });
}

void TlistObject::Clear()
{
    // The list is emptied before the items are freed, so a destructor that looks at this list
    // finds no freed pointers. Without ownership only the pointers are dropped.
    std::vector<TObject*> items;
    items.swap(FItems);
    if (fOwnsObjects) {
        for (TObject* item : items)
            delete item;
    }
}

void TlistObject::MyDelete(int index)
{
    CheckIndex(index);
    // The pointer leaves the list before the object is freed, so the list holds no dangling entry
    // while the destructor runs.
    TObject* item = FItems[size_t(index)];
    FItems.erase(FItems.begin() + index);
    if (fOwnsObjects)
        delete item;
}

void TlistObject::MyDelete(int startIndex, int count)
{
    // Later items move down after each removal, so the index stays the same: start 2 and count 3
    // take out the former items 2, 3 and 4. If the range passes the end, the items up to the end
    // are gone before the error is raised.
    for (int i = 0; i < count; ++i)
        MyDelete(startIndex);
}

TStringListObject::~TStringListObject() { TStringListObject::Clear(); }

void TStringListObject::Clear()
{
    for (int i = 0; i < Count(); ++i) {
        if (TObject* object = Objects(i)) {
            // The entry lets go of its object before the object is freed; the base Clear then
            // drops only the strings.
            SetObjects(i, nullptr);
            delete object;
        }
    }
    TStringList::Clear();
}

void TStringListObject::Delete(int index)
{
    // The object is freed while the index still names its entry; after the base Delete the same
    // index would mean the next one.
    TObject* object = Objects(index);
    SetObjects(index, nullptr);
    delete object;
    TStringList::Delete(index);
}

TObject* TStringListObject::GetObjectFromString(const QString& text) const
{
    const int index = IndexOf(text);
    // A null result can also mean that the entry was found but carries no object.
    return index < 0 ? nullptr : Objects(index);
}

// Duplicates are not checked. The qualified name is needed because this Add hides the one that
// takes an object.
int TIntegerList::Add(int32_t value) { return TlistObject::Add(new Tint(value)); }

int TIntegerList::IndexOfValue(int32_t value) const
{
    // The search stops at the first match; a foreign object met before it raises EListError
    // instead of being skipped.
    for (int i = 0; i < Count(); ++i) {
        if (Box(i).I == value)
            return i;
    }
    return -1;
}

const Tint& TIntegerList::Box(int index) const { return ItemAs<Tint>(*this, index); }

bool TIntegerList::IsOnList(int32_t value) const { return IndexOfValue(value) >= 0; }

int32_t TIntegerList::GetValue(int index) const { return Box(index).I; }

void TIntegerList::DeleteInt(int32_t value)
{
    const int index = IndexOfValue(value);
    // The qualified name matters: this class's own MyDelete takes a value, so an unqualified call
    // would search for the index as if it were a value.
    if (index >= 0)
        TlistObject::MyDelete(index);
}

std::unique_ptr<Tint> TIntegerList::DeleteEx(int32_t value)
{
    const int index = IndexOfValue(value);
    if (index < 0) {
        // Ownership is switched on even when nothing was found, so a list that had it switched off
        // frees its boxes from now on.
        fOwnsObjects = true;
        return nullptr;
    }
    // IndexOfValue has already checked the box type, so the cast succeeds. Delete does not free
    // the box, which leaves the caller as its sole owner.
    std::unique_ptr<Tint> box(dynamic_cast<Tint*>(Items(index)));
    TlistObject::Delete(index);
    fOwnsObjects = true;
    return box;
}

int TInt64List::Add(int64_t value) { return TlistObject::Add(new TInt64(value)); }

bool TInt64List::JestNaLiscie(int64_t value) const
{
    for (int i = 0; i < Count(); ++i) {
        if (ItemAs<TInt64>(*this, i).i == value)
            return true;
    }
    return false;
}

int TMapList::add(int32_t id, const QString& name) { return TlistObject::Add(new TMapElement(id, name)); }

const TMapElement& TMapList::Element(int index) const { return ItemAs<TMapElement>(*this, index); }

int32_t TMapList::GetID(int index) const { return Element(index).ID; }

QString TMapList::GetName(int32_t id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Element(i).ID == id)
            return Element(i).Name;
    }
    // An empty text can also be the stored name of an element that was found.
    return QString();
}

QString TMapList::GetNameIndex(int index) const { return Element(index).Name; }

int TMapObjectList::add(int32_t id, TObject* object)
{
    return TlistObject::Add(new TMapObjectElement(id, object));
}

const TMapObjectElement& TMapObjectList::Element(int index) const { return ItemAs<TMapObjectElement>(*this, index); }

int32_t TMapObjectList::GetID(int index) const { return Element(index).ID; }

TObject* TMapObjectList::GetObject(int32_t id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Element(i).ID == id)
            return Element(i).fObject;
    }
    // A null can also be the pointer stored under an id that was found.
    return nullptr;
}

TObject* TMapObjectList::GetObjectIndex(int index) const { return Element(index).fObject; }

TFieldsInt::TFieldsInt(int64_t key) : TInt64(key) {}

void TFieldsInt::Add(const QString& fieldName, const QString& value) { fStringList.AddObject(fieldName, new TStr(value)); }

const QString& TFieldsInt::Text(const QString& fieldName) const
{
    // A missing name and an entry without a TStr box both give null and end in the same error.
    const TStr* box = dynamic_cast<const TStr*>(fStringList.GetObjectFromString(fieldName));
    if (box == nullptr)
        throw EListError(QStringLiteral("Rekord %1 nie zawiera pola %2.").arg(i).arg(fieldName));
    return box->s;
}

QString TFieldsInt::asString(const QString& fieldName) const { return Text(fieldName); }

int32_t TFieldsInt::asInteger(const QString& fieldName) const { return StrToInt(Text(fieldName)); }

Currency TFieldsInt::asCurrency(const QString& fieldName) const { return StrToCurr(Text(fieldName)); }

TDateTime TFieldsInt::asDateTime(const QString& fieldName) const { return StrToDate(Text(fieldName)); }

// A missing field still raises EListError; it does not read as false.
bool TFieldsInt::asBoolean(const QString& fieldName) const { return Text(fieldName) == QStringLiteral("1"); }

int TListRec::Add(std::unique_ptr<TObject> record)
{
    // The record is released only after the list has taken it, so if Add throws, the unique_ptr
    // still frees it.
    const int index = FList.Add(record.get());
    record.release();
    return index;
}

void TListRec::Insert(int index, std::unique_ptr<TObject> record)
{
    // With a bad index Insert raises before the release, and the record is freed with the
    // argument.
    FList.Insert(index, record.get());
    record.release();
}

TObject* TListRec::Get(int index) const { return FList.Items(index); }

void TListRec::Delete(int index) { FList.MyDelete(index); }

int TListRec::Remove(const TObject* record)
{
    // The list's own Remove would not free the record, hence the search followed by MyDelete. The
    // caller's pointer is dangling after a successful call.
    const int index = FList.IndexOf(record);
    if (index >= 0)
        FList.MyDelete(index);
    return index;
}

void TListRec::Clear() { FList.Clear(); }

int CompareIntegers(int32_t a, int32_t b)
{
    // Comparing avoids the overflow that a - b would have, for example with -2147483648 and 1.
    if (a < b)
        return -1;
    return a == b ? 0 : 1;
}

} // namespace Global
