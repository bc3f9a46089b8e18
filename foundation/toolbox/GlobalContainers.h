#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The framework's own containers and the boxes that let plain values live in object lists. All keep
// insertion order and search linearly.
namespace Global {

// Boxed values: one public field each, set by the constructor.

class Tint : public TObject {
public:
    explicit Tint(int32_t value) : I(value) {}
    int32_t I;
};

class TInt64 : public TObject {
public:
    explicit TInt64(int64_t value) : i(value) {}
    int64_t i;
};

class TCurr : public TObject {
public:
    explicit TCurr(Currency value) : C(value) {}
    Currency C;
};

class TNum : public TObject {
public:
    explicit TNum(Currency value) : n(value) {}
    Currency n;
};

class TStr : public TObject {
public:
    explicit TStr(QString value) : s(std::move(value)) {}
    // An 8-bit text in the ANSI code page (Windows-1250).
    explicit TStr(const QByteArray& ansiValue);
    QString s;
};

class TBooleanObj : public TObject {
public:
    explicit TBooleanObj(bool value) : b(value) {}
    bool b;
};

class TDateObj : public TObject {
public:
    explicit TDateObj(TDateTime value) : fDate(value) {}
    TDateTime fDate;
};

class TDateTimeObj : public TObject {
public:
    explicit TDateTimeObj(TDateTime value) : fDate(value) {}
    TDateTime fDate;
};

// Small records.

class TMapElement : public TObject {
public:
    TMapElement(int32_t id, QString name) : ID(id), Name(std::move(name)) {}
    int32_t ID;
    QString Name;
};

// The element is owned by its list; the object it points to is not.
class TMapObjectElement : public TObject {
public:
    TMapObjectElement(int32_t id, TObject* object) : ID(id), fObject(object) {}
    int32_t ID;
    TObject* fObject;
};

class TRecIC : public TObject {
public:
    TRecIC(int32_t id, Currency value) : FId(id), FValue(value) {}
    int32_t FId;
    Currency FValue;
};

// A Boolean that must be set before it is read.
class TBoolVariable {
public:
    void SetValue(bool value);
    // Marks the value as not set; the stored value stays.
    void PutValueOnFalse() { FPutValue = false; }
    // Reading a value that was never set shows an error and ends the running operation (EAbort).
    bool Value() const;

private:
    bool FPutValue = false;
    bool FValue = false;
};

// The base of reference-counted implementations of interfaces; the counting is done by the shared
// pointer that holds the object.
class TvhInterfacedObject : public TObject {};

// Lists.

// A list of objects that owns them while fOwnsObjects is set (as after construction). Delete and
// Remove only take an item out of the list; Clear and MyDelete free owned items. Destruction frees
// the owned items with TlistObject::Clear: a descendant whose Clear does more calls it from its own
// destructor.
class TlistObject : public TObject {
public:
    TlistObject() = default;
    ~TlistObject() override;

    bool fOwnsObjects = true;

    int Count() const { return int(FItems.size()); }
    // Indexes are 0-based; a bad index raises EListError.
    TObject* Items(int index) const;
    int Add(TObject* item);
    void Insert(int index, TObject* item);
    int IndexOf(const TObject* item) const;
    // Takes the item out without freeing it.
    void Delete(int index);
    // Takes the first occurrence out without freeing it; its former index or -1.
    int Remove(const TObject* item);
    void Sort(const std::function<int(const TObject*, const TObject*)>& compare);

    virtual void Clear();
    // Frees the item when the list owns it, then takes it out.
    void MyDelete(int index);
    void MyDelete(int startIndex, int count);

protected:
    void CheckIndex(int index) const;

private:
    std::vector<TObject*> FItems;
};

// A string list that owns the objects of its entries.
class TStringListObject : public TStringList {
public:
    TStringListObject() = default;
    ~TStringListObject() override;

    void Clear() override;
    void Delete(int index) override;
    // The object of the first entry the list's own search finds (case-insensitive by default);
    // nullptr when there is none.
    TObject* GetObjectFromString(const QString& text) const;
};

// An owning list of Tint boxes.
class TIntegerList : public TlistObject {
public:
    int Add(int32_t value);
    bool IsOnList(int32_t value) const;
    bool JestNaLiscie(int32_t value) const { return IsOnList(value); }
    int32_t GetValue(int index) const;
    // Frees the first box holding the value; nothing when there is none.
    void DeleteInt(int32_t value);
    // Takes the first box holding the value out of the list and hands it to the caller (empty when
    // there is none). The list owns its boxes afterwards.
    std::unique_ptr<Tint> DeleteEx(int32_t value);
    std::unique_ptr<Tint> MyDelete(int32_t value) { return DeleteEx(value); }

private:
    int IndexOfValue(int32_t value) const;
    const Tint& Box(int index) const;
};

class TIntList : public TIntegerList {};

// An owning list of TInt64 boxes.
class TInt64List : public TlistObject {
public:
    int Add(int64_t value);
    bool JestNaLiscie(int64_t value) const;
};

// An owning list of id-name pairs.
class TMapList : public TlistObject {
public:
    int add(int32_t id, const QString& name);
    int32_t GetID(int index) const;
    // The name of the first element with the id; empty when there is none.
    QString GetName(int32_t id) const;
    QString GetNameIndex(int index) const;

private:
    const TMapElement& Element(int index) const;
};

// An owning list of id-object pairs; the objects belong to someone else.
class TMapObjectList : public TlistObject {
public:
    int add(int32_t id, TObject* object);
    int32_t GetID(int index) const;
    // The object of the first element with the id; nullptr when there is none.
    TObject* GetObject(int32_t id) const;
    TObject* GetObjectIndex(int index) const;

private:
    const TMapObjectElement& Element(int index) const;
};

// Named text values under an integer key (the inherited field i). A repeated name adds a second
// entry; reads find the first. Reading a name that was never added raises EListError.
class TFieldsInt : public TInt64 {
public:
    explicit TFieldsInt(int64_t key);

    void Add(const QString& fieldName, const QString& value);
    QString asString(const QString& fieldName) const;
    // Conversions of the stored text; malformed text raises EConvertError.
    int32_t asInteger(const QString& fieldName) const;
    Currency asCurrency(const QString& fieldName) const;
    TDateTime asDateTime(const QString& fieldName) const;
    // True only for the text "1".
    bool asBoolean(const QString& fieldName) const;

    // TStr boxes under the field names.
    TStringListObject fStringList;

private:
    const QString& Text(const QString& fieldName) const;
};

// Owns its records.
class TListRec : public TObject {
public:
    TListRec() = default;

    int Add(std::unique_ptr<TObject> record);
    void Insert(int index, std::unique_ptr<TObject> record);
    TObject* Get(int index) const;
    void Delete(int index);
    void DeleteAndRemove(int index) { Delete(index); }
    // Frees the first occurrence; its former index or -1.
    int Remove(const TObject* record);
    virtual void Clear();
    int Count() const { return FList.Count(); }

private:
    TlistObject FList;
};

// -1, 0 or 1 as a is below, equal to or above b.
int CompareIntegers(int32_t a, int32_t b);

} // namespace Global
