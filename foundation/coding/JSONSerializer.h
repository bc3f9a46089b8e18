#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/StringList.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <memory>

// Objects to JSON text and back through Qt's meta-object system: every Q_PROPERTY beyond objectName is a
// field, written under its name. The text has the reflection marshaller's layout:
//   {"type":"<unit>.<class>","id":<n>,"fields":{...}}
// where the unit is the class info "JsonUnit" (the class name alone without it). Properties may be
// QString, bool, integers, double, Currency, Q_ENUM enumerations (written by name), pointers to
// registered QObject classes (nested objects) and the three list types below, written through their
// surrogates. String values are escaped with "/u" and four hex digits for quotation mark, backslash,
// LF and CR.
//
// Lists: a TStringList* or Global::TlistObject* property must point at a list the object creates and owns; the
// reader fills that list. A QObjectList property (a list of references) is written back through its
// setter. Objects the reader creates are children of the object whose property receives them.

namespace JSONSerializer {

// Makes a class known to the reader by its type name; it needs a Q_INVOKABLE default constructor.
void RegisterClass(const QMetaObject& metaObject);
template <typename T>
void RegisterClass()
{
    RegisterClass(T::staticMetaObject);
}

// "<unit>.<class>" as written in the text.
QString TypeName(const QMetaObject& metaObject);

// The string escapes of the writer, and their reversal.
QString EscapeString(const QString& text);
QString UnescapeString(const QString& text);

} // namespace JSONSerializer

// One line of a string list as the text holds it.
struct TVHStringItem {
    QString Str;
    TObject* Obj = nullptr;
};

// Stands for a TStringList in the text.
class TVHStringList {
public:
    TVHStringList() = default;
    explicit TVHStringList(const TStringList& list);
    // A new list with the items and objects, then Duplicates, Sorted and CaseSensitive.
    std::unique_ptr<TStringList> AsStringList() const;

    QList<TVHStringItem> Items;
    bool Sorted = false;
    TDuplicates Duplicates = dupIgnore;
    bool CaseSensitive = false;
};

// Stands for an object list in the text.
class TVHObjectList {
public:
    TVHObjectList() = default;
    explicit TVHObjectList(const Global::TlistObject& list);
    // A new list with the owning mode and the references.
    std::unique_ptr<Global::TlistObject> AsObjectList() const;

    bool OwnsObject = true;
    QList<TObject*> Items;
};

// Stands for a list of untyped references in the text.
class TVHList {
public:
    TVHList() = default;
    explicit TVHList(const QObjectList& list);
    QObjectList AsList() const;

    QObjectList Items;
};

namespace TObjectHelper {

// The object as JSON text; the decimal separator is "." whatever the locale.
QString Serialize(const QObject& object);

// A new object built from the text; null when the text is not JSON. Errors of the reader (an unknown
// class, a value of the wrong kind) raise Exception.
std::unique_ptr<QObject> UnSerialize(const QString& aSerObj);

// The object UnSerialize builds, when it is of class T; null otherwise.
template <typename T>
std::unique_ptr<T> UnserializeCreate(const QString& aSerObj)
{
    std::unique_ptr<QObject> object = UnSerialize(aSerObj);
    if (qobject_cast<T*>(object.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

} // namespace TObjectHelper
