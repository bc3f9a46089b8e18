/*
 * Turns a QObject into JSON text from its declared properties and builds an object back from such
 * text. Serialize hands the object to TWriter, which recurses through nested objects and lists;
 * UnSerialize restores the escapes, parses, and lets TReader create each object by its "type" name
 * and fill its properties. Lists pass through surrogates that hold their items and settings. The
 * reader finds classes in a shared table, so RegisterClass has to run for them before UnSerialize,
 * while writing needs no registration. Content that does not fit raises EConvertError, and text
 * that is not JSON gives nullptr.
 */
#include "foundation/coding/JSONSerializer.h"

#include "platform/data/Variants.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

// Globals of one file are initialised from top to bottom, so UnitName has to stay above the names
// built from it. The names go into the text and are compared on reading, so a changed name makes
// texts written earlier unreadable.
const QString UnitName = QStringLiteral("JSONSerializer");
const QString TypeStringList = UnitName + QStringLiteral(".TVHStringList");
const QString TypeObjectList = UnitName + QStringLiteral(".TVHObjectList");
const QString TypeList = UnitName + QStringLiteral(".TVHList");

// How deep arrays and objects may nest in a text. An object of the text takes two levels and a list
// four, so real texts stay far below; the reader walks the levels by recursion.
constexpr int MaxDepth = 256;

// How many characters of a value a message quotes: a value may be as long as the whole text.
constexpr qsizetype Shown = 100;

// The writer's escapes in the order it applies them.
struct TEscape {
    QChar Character;
    const char* Escape;
};
// The escapes start with a slash, so JSON carries them as plain text. None of them contains one of
// the four characters, so a later replacement cannot alter what an earlier one put in.
constexpr TEscape Escapes[] = {
    {u'\\', "/u005C"},
    {u'"', "/u0022"},
    {u'\n', "/u000A"},
    {u'\r', "/u000D"},
};

QHash<QString, const QMetaObject*>& Classes()
{
    // Built on the first call, so a registration made while other globals are still being
    // initialised finds the table ready.
    static QHash<QString, const QMetaObject*> classes;
    return classes;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The start of a text for a message.
QString Start(const QString& text)
{
    return text.size() > Shown ? text.left(Shown) + QStringLiteral("…") : text;
}

// The start of a value's JSON text for a message. The value is walked without recursion and only as
// far as the quote needs.
QString Quoted(const json& value)
{
    // Enough UTF-8 bytes for the characters shown, however long each of them is.
    constexpr std::size_t enough = 4 * Shown + 4;
    // Cutting at 404 bytes may split a UTF-8 character; the replace handler substitutes the broken
    // part, where the default handler would throw.
    const auto string = [](const std::string& text) {
        return json(text.substr(0, enough)).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    struct TOpen {
        json::const_iterator Next;
        json::const_iterator End;
        bool IsObject;
        bool First;
    };
    std::string text;
    std::vector<TOpen> open;
    const auto put = [&](const json& item) {
        if (item.is_structured()) {
            text += item.is_object() ? '{' : '[';
            open.push_back({item.cbegin(), item.cend(), item.is_object(), true});
        } else if (item.is_string()) {
            text += string(item.get_ref<const std::string&>());
        } else {
            text += item.dump();
        }
    };
    put(value);
    // The vector stands in for recursion, with one entry for each array or object not yet closed.
    // For {"a":[1]} it grows to two entries, and each is popped as its closing bracket is written.
    while (!open.empty() && text.size() < enough) {
        TOpen& top = open.back();
        if (top.Next == top.End) {
            text += top.IsObject ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (!top.First)
            text += ',';
        top.First = false;
        if (top.IsObject)
            text += string(top.Next.key()) + ':';
        const json& item = *top.Next;
        // The step comes before put, which may push to open and move its entries, leaving top
        // dangling. item stays valid because it lies in the JSON value, not in the vector.
        ++top.Next;
        put(item);
    }
    const QString quoted = QString::fromUtf8(text);
    // A level still open means the loop stopped at 404 bytes or more, which is at least 101
    // characters, so the quote is cut for certain. With all levels closed, Start decides by the
    // length.
    return open.empty() ? Start(quoted) : quoted.left(Shown) + QStringLiteral("…");
}

const char* DuplicatesName(TDuplicates duplicates)
{
    // The names are part of the text format and have to match those in DuplicatesFromName, case
    // included. Any value but the first two is written as dupIgnore.
    switch (duplicates) {
    case dupAccept:
        return "dupAccept";
    case dupError:
        return "dupError";
    case dupIgnore:
        break;
    }
    return "dupIgnore";
}

TDuplicates DuplicatesFromName(const QString& name)
{
    if (name == u"dupIgnore")
        return dupIgnore;
    if (name == u"dupAccept")
        return dupAccept;
    if (name == u"dupError")
        return dupError;
    throw EConvertError(QStringLiteral("JSON: nieznany tryb duplikatów \"%1\"").arg(Start(name)));
}

QObject* AsQObject(TObject* object)
{
    if (object == nullptr)
        return nullptr;
    // A cast from one base class across to another: an item passes only if its class derives from
    // both TObject and QObject. A null item never gets here and ends up as JSON null.
    QObject* qobject = dynamic_cast<QObject*>(object);
    if (qobject == nullptr)
        throw EConvertError(QStringLiteral("JSON: obiekt listy klasy %1 nie ma opisu pól (QObject)")
                                .arg(QString::fromLatin1(typeid(*object).name())));
    return qobject;
}

TObject* AsTObject(QObject* object)
{
    if (object == nullptr)
        return nullptr;
    // The reverse cast, for reading. If it fails, the object already has a parent from Child and
    // is freed together with it.
    TObject* tobject = dynamic_cast<TObject*>(object);
    if (tobject == nullptr)
        throw EConvertError(QStringLiteral("JSON: obiekt klasy %1 nie może być elementem listy")
                                .arg(QString::fromLatin1(object->metaObject()->className())));
    return tobject;
}

// Writes objects with consecutive ids; an object met again inside itself is a cycle the text cannot hold.
class TWriter {
public:
    json Object(const QObject& object)
    {
        // The set holds only the objects on the way from the root to the current one. An object
        // referenced from two properties is therefore written twice, under two ids, while one that
        // leads back to itself throws before the recursion runs away.
        if (FInProgress.contains(&object))
            throw EConvertError(QStringLiteral("JSON: cykliczne odwołanie do obiektu klasy %1")
                                    .arg(QString::fromLatin1(object.metaObject()->className())));
        FInProgress.insert(&object);
        const QMetaObject& meta = *object.metaObject();
        json result = Header(JSONSerializer::TypeName(meta));
        json& fields = result["fields"];
        fields = json::object();
        // Starts behind the properties of QObject itself, so objectName is not written; the reader
        // applies the same limit.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            fields[property.name()] = Value(property, property.read(&object), object);
        }
        FInProgress.remove(&object);
        return result;
    }

private:
    json Header(const QString& type)
    {
        json result = json::object();
        result["type"] = Utf8(type);
        // The id is taken before the nested values are written, so the root gets 1 and the first
        // object or list inside it 2. The reader does not use ids.
        result["id"] = ++FLastId;
        return result;
    }

    json Reference(QObject* object) { return object == nullptr ? json(nullptr) : Object(*object); }

    json Value(const QMetaProperty& property, const QVariant& value, const QObject& owner)
    {
        // Enums, pointers, lists and Currency are tested first, as the switch below only names
        // built-in types. Null pointers to objects and lists become JSON null. A type that matches
        // nowhere throws, so a property is not dropped silently.
        const QMetaType type = property.metaType();
        // Written by key name, so renumbering the enum leaves older texts readable, while renaming
        // a key does not.
        if (property.isEnumType())
            return Utf8(QString::fromLatin1(property.enumerator().valueToKey(value.toInt())));
        if (type.flags().testFlag(QMetaType::PointerToQObject))
            return Reference(value.value<QObject*>());
        if (type == QMetaType::fromType<TStringList*>()) {
            const TStringList* list = value.value<TStringList*>();
            return list == nullptr ? json(nullptr) : StringList(TVHStringList(*list));
        }
        if (type == QMetaType::fromType<Global::TlistObject*>()) {
            const Global::TlistObject* list = value.value<Global::TlistObject*>();
            return list == nullptr ? json(nullptr) : ObjectList(TVHObjectList(*list));
        }
        if (type == QMetaType::fromType<QObjectList>())
            return List(TVHList(value.value<QObjectList>()));
        if (type == QMetaType::fromType<Currency>())
            return value.value<Currency>().ToDouble();
        switch (type.id()) {
        case QMetaType::QString:
        case QMetaType::QChar:
            return Utf8(JSONSerializer::EscapeString(value.toString()));
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Kept apart from the signed types because a 64-bit value such as 18446744073709551615
            // does not fit a signed one.
            return value.toULongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        default:
            break;
        }
        throw EConvertError(QStringLiteral("JSON: pole %1 klasy %2 ma nieobsługiwany typ %3")
                                .arg(QString::fromLatin1(property.name()),
                                     QString::fromLatin1(owner.metaObject()->className()),
                                     QString::fromLatin1(type.name())));
    }

    json StringList(const TVHStringList& surrogate)
    {
        json result = Header(TypeStringList);
        // Each item is a pair of text and object, such as ["abc",null] for a string without an
        // object.
        json items = json::array();
        for (const TVHStringItem& item : surrogate.Items)
            items.push_back(json::array({Utf8(JSONSerializer::EscapeString(item.Str)), Reference(AsQObject(item.Obj))}));
        result["fields"] = {{"Items", items},
                            {"Sorted", surrogate.Sorted},
                            {"Duplicates", DuplicatesName(surrogate.Duplicates)},
                            {"CaseSensitive", surrogate.CaseSensitive}};
        return result;
    }

    json ObjectList(const TVHObjectList& surrogate)
    {
        json result = Header(TypeObjectList);
        json items = json::array();
        for (TObject* item : surrogate.Items)
            items.push_back(Reference(AsQObject(item)));
        result["fields"] = {{"OwnsObject", surrogate.OwnsObject}, {"Items", items}};
        return result;
    }

    json List(const TVHList& surrogate)
    {
        json result = Header(TypeList);
        json items = json::array();
        for (QObject* item : surrogate.Items)
            items.push_back(Reference(item));
        result["fields"] = {{"Items", items}};
        return result;
    }

    int FLastId = 0;
    QSet<const QObject*> FInProgress;
};

const json& Member(const json& value, const char* name, const QString& type)
{
    // The check has to come first, since operator[] on a const JSON value is undefined for a
    // missing name. The reference returned points into value and lives only as long as it.
    if (!value.is_object() || !value.contains(name))
        throw EConvertError(QStringLiteral("JSON: brak \"%1\" w obiekcie %2").arg(QString::fromLatin1(name), Start(type)));
    return value[name];
}

QString TypeOf(const json& value)
{
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string())
        throw EConvertError(QStringLiteral("JSON: wartość nie jest obiektem z typem"));
    return FromUtf8(value["type"].get<std::string>());
}

// Builds objects of registered classes; nested objects become children of the object that holds them.
class TReader {
public:
    std::unique_ptr<QObject> Object(const json& value)
    {
        const QString type = TypeOf(value);
        const QMetaObject* meta = Classes().value(type);
        if (meta == nullptr)
            throw EConvertError(QStringLiteral("JSON: nieznana klasa %1").arg(Start(type)));
        // The unique_ptr holds the object until its fields are in, so an exception from a field
        // frees it along with the children attached so far. Properties the text does not mention
        // keep what the constructor gave them.
        std::unique_ptr<QObject> object(meta->newInstance());
        if (!object)
            throw EConvertError(QStringLiteral("JSON: klasa %1 nie ma konstruktora Q_INVOKABLE").arg(type));
        for (const auto& [name, field] : Member(value, "fields", type).items()) {
            const int index = meta->indexOfProperty(name.c_str());
            // indexOfProperty gives -1 for an unknown name, and objectName lies below the limit,
            // so both are passed over without an error. A text may thus carry fields the class
            // does not have.
            if (index >= QObject::staticMetaObject.propertyCount())
                Field(*object, meta->property(index), field);
        }
        return object;
    }

private:
    QObject* Child(const json& value, QObject& owner)
    {
        if (value.is_null())
            return nullptr;
        std::unique_ptr<QObject> child = Object(value);
        // From here on the owner frees the child, so a later check that throws has nothing to
        // delete.
        child->setParent(&owner);
        return child.release();
    }

    static void Write(QObject& target, const QMetaProperty& property, const QVariant& value)
    {
        if (!property.write(&target, value))
            throw EConvertError(QStringLiteral("JSON: nie można zapisać pola %1 klasy %2")
                                    .arg(QString::fromLatin1(property.name()),
                                         QString::fromLatin1(target.metaObject()->className())));
    }

    void Field(QObject& target, const QMetaProperty& property, const json& value)
    {
        const QMetaType type = property.metaType();
        if (property.isEnumType()) {
            bool ok = false;
            // keyToValue reports an unknown key only through ok, as its return value alone could
            // also be a valid enum value.
            const int key = property.enumerator().keyToValue(value.get<std::string>().c_str(), &ok);
            if (!ok)
                throw EConvertError(QStringLiteral("JSON: nieznana wartość %1 pola %2")
                                        .arg(Start(FromUtf8(value.get<std::string>())), QString::fromLatin1(property.name())));
            Write(target, property, QVariant(key));
            return;
        }
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            QObject* child = Child(value, target);
            if (child != nullptr && !child->metaObject()->inherits(type.metaObject()))
                throw EConvertError(QStringLiteral("JSON: obiekt klasy %1 nie pasuje do pola %2")
                                        .arg(QString::fromLatin1(child->metaObject()->className()),
                                             QString::fromLatin1(property.name())));
            // The variant has to carry the property's own pointer type instead of QObject*, and
            // the inherits check above makes sure the child may be stored as that type. A null
            // child skips the check and is written as a null pointer.
            Write(target, property, QVariant(type, &child));
            return;
        }
        if (type == QMetaType::fromType<TStringList*>()) {
            // Fills the list the object already has and leaves its pointer alone, so the object
            // has to create the list itself, normally in its constructor. A JSON null leaves the
            // list unchanged.
            if (!value.is_null())
                OwnedList<TStringList>(target, property).Assign(*StringList(value, target).AsStringList());
            return;
        }
        if (type == QMetaType::fromType<Global::TlistObject*>()) {
            if (!value.is_null())
                FillObjectList(OwnedList<Global::TlistObject>(target, property), *ObjectList(value, target).AsObjectList());
            return;
        }
        if (type == QMetaType::fromType<QObjectList>()) {
            // A null gives an empty list here, unlike the two list types above, which it leaves as
            // they are.
            Write(target, property, QVariant::fromValue(value.is_null() ? QObjectList() : List(value, target).AsList()));
            return;
        }
        if (type == QMetaType::fromType<Currency>()) {
            // get<double> also takes whole numbers, so 12 and 12.0 read alike.
            Write(target, property, QVariant::fromValue(Currency::FromDouble(value.get<double>())));
            return;
        }
        // The unsigned test below precedes the integer one because is_number_integer holds for
        // unsigned numbers too. A null, an array or an object sets nothing, and the invalid
        // variant is refused.
        QVariant plain;
        if (value.is_string())
            plain = FromUtf8(value.get<std::string>());
        else if (value.is_boolean())
            plain = value.get<bool>();
        else if (value.is_number_unsigned())
            plain = QVariant::fromValue(value.get<qulonglong>());
        else if (value.is_number_integer())
            plain = QVariant::fromValue(value.get<qlonglong>());
        else if (value.is_number_float())
            plain = value.get<double>();
        // convert changes plain in place to the property's type, so the text "12" fits an int
        // property while "abc" is refused.
        if (!plain.isValid() || !plain.convert(type))
            throw EConvertError(QStringLiteral("JSON: wartość %1 nie pasuje do pola %2 klasy %3")
                                    .arg(Quoted(value), QString::fromLatin1(property.name()),
                                         QString::fromLatin1(target.metaObject()->className())));
        Write(target, property, plain);
    }

    template <typename TList>
    static TList& OwnedList(QObject& target, const QMetaProperty& property)
    {
        TList* list = property.read(&target).value<TList*>();
        if (list == nullptr)
            throw EConvertError(QStringLiteral("JSON: lista %1 klasy %2 nie została utworzona przez obiekt")
                                    .arg(QString::fromLatin1(property.name()),
                                         QString::fromLatin1(target.metaObject()->className())));
        return *list;
    }

    static void FillObjectList(Global::TlistObject& target, Global::TlistObject& source)
    {
        // Clear runs while the target still has its old ownership flag. The source's flag has to
        // be copied before it is reset below, or the target would never own its items.
        target.Clear();
        target.fOwnsObjects = source.fOwnsObjects;
        // The references move over: the source must not free them.
        source.fOwnsObjects = false;
        for (int i = 0; i < source.Count(); ++i)
            target.Add(source.Items(i));
    }

    const json& Fields(const json& value, const QString& expectedType)
    {
        const QString type = TypeOf(value);
        if (type != expectedType)
            throw EConvertError(QStringLiteral("JSON: oczekiwano %1, jest %2").arg(expectedType, Start(type)));
        return Member(value, "fields", type);
    }

    TVHStringList StringList(const json& value, QObject& owner)
    {
        const json& fields = Fields(value, TypeStringList);
        TVHStringList surrogate;
        for (const json& item : Member(fields, "Items", TypeStringList)) {
            // The tests run in this order because item[0] is only defined for an array that has a
            // first element.
            if (!item.is_array() || item.size() != 2 || !item[0].is_string())
                throw EConvertError(QStringLiteral("JSON: zły element listy %1").arg(Quoted(item)));
            // Child attaches each object to the owner as soon as it is read, so a bad item further
            // on does not leak the earlier ones.
            surrogate.Items.append({FromUtf8(item[0].get<std::string>()), AsTObject(Child(item[1], owner))});
        }
        surrogate.Sorted = Member(fields, "Sorted", TypeStringList).get<bool>();
        surrogate.Duplicates = DuplicatesFromName(FromUtf8(Member(fields, "Duplicates", TypeStringList).get<std::string>()));
        surrogate.CaseSensitive = Member(fields, "CaseSensitive", TypeStringList).get<bool>();
        return surrogate;
    }

    TVHObjectList ObjectList(const json& value, QObject& owner)
    {
        const json& fields = Fields(value, TypeObjectList);
        TVHObjectList surrogate;
        surrogate.OwnsObject = Member(fields, "OwnsObject", TypeObjectList).get<bool>();
        // A null element is appended as a null pointer, so the other items keep their positions.
        for (const json& item : Member(fields, "Items", TypeObjectList))
            surrogate.Items.append(AsTObject(Child(item, owner)));
        return surrogate;
    }

    TVHList List(const json& value, QObject& owner)
    {
        const json& fields = Fields(value, TypeList);
        TVHList surrogate;
        for (const json& item : Member(fields, "Items", TypeList))
            surrogate.Items.append(Child(item, owner));
        return surrogate;
    }
};

// The number format of the text does not depend on the installation's separators.
class TSeparatorsForJson {
public:
    TSeparatorsForJson()
    {
        // FGuard is a member, so it is constructed before this body runs and destroyed with the
        // object; it therefore spans the whole change of separators.
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u' ';
    }

private:
    TFormatSettingsGuard FGuard;
};

} // namespace

namespace JSONSerializer {

void RegisterClass(const QMetaObject& metaObject)
{
    // Stores the address, so the meta-object must outlive the table, as a class's staticMetaObject
    // does. Registering the same name again replaces the entry.
    Classes().insert(TypeName(metaObject), &metaObject);
}

QString TypeName(const QMetaObject& metaObject)
{
    const QString className = QString::fromLatin1(metaObject.className());
    // The lookup includes base classes, so a class without its own JsonUnit takes that of its
    // base. Unit Orders and class TOrder give "Orders.TOrder"; with no unit the name is just
    // TOrder.
    const int unit = metaObject.indexOfClassInfo("JsonUnit");
    if (unit < 0)
        return className;
    return QString::fromLatin1(metaObject.classInfo(unit).value()) + u'.' + className;
}

QString EscapeString(const QString& text)
{
    QString result = text;
    for (const TEscape& escape : Escapes)
        result.replace(escape.Character, QString::fromLatin1(escape.Escape));
    return result;
}

QString UnescapeString(const QString& text)
{
    QString result = text;
    // Puts the characters back: a/u0022b becomes a"b.
    for (const TEscape& escape : {Escapes[1], Escapes[0], Escapes[2], Escapes[3]})
        result.replace(QString::fromLatin1(escape.Escape), QString(escape.Character));
    return result;
}

} // namespace JSONSerializer

TVHStringList::TVHStringList(const TStringList& list)
    : Sorted(list.Sorted()), Duplicates(list.Duplicates()), CaseSensitive(list.CaseSensitive())
{
    // Copies the object pointers, not the objects, so the surrogate must not be used after they
    // are freed.
    for (int i = 0; i < list.Count(); ++i)
        Items.append({list.Strings(i), list.Objects(i)});
}

std::unique_ptr<TStringList> TVHStringList::AsStringList() const
{
    auto list = std::make_unique<TStringList>();
    // The items go in while the new list still has its default settings; the duplicates mode and
    // the sorting are applied afterwards to the filled list, not while it is being built.
    for (const TVHStringItem& item : Items)
        list->AddObject(item.Str, item.Obj);
    list->SetDuplicates(Duplicates);
    list->SetSorted(Sorted);
    list->SetCaseSensitive(CaseSensitive);
    return list;
}

TVHObjectList::TVHObjectList(const Global::TlistObject& list) : OwnsObject(list.fOwnsObjects)
{
    for (int i = 0; i < list.Count(); ++i)
        Items.append(list.Items(i));
}

std::unique_ptr<Global::TlistObject> TVHObjectList::AsObjectList() const
{
    auto list = std::make_unique<Global::TlistObject>();
    // The new list takes over the ownership flag, so whoever moves the items on has to clear it
    // first, as FillObjectList does.
    list->fOwnsObjects = OwnsObject;
    for (TObject* item : Items)
        list->Add(item);
    return list;
}

TVHList::TVHList(const QObjectList& list) : Items(list) {}

QObjectList TVHList::AsList() const
{
    return Items;
}

namespace TObjectHelper {

QString Serialize(const QObject& object)
{
    const TSeparatorsForJson separators;
    // Each call uses a new TWriter, so the ids start at 1 and no object counts as in progress.
    // dump() without arguments gives compact text on one line.
    return QString::fromStdString(TWriter().Object(object).dump());
}

std::unique_ptr<QObject> UnSerialize(const QString& aSerObj)
{
    QString text = aSerObj;
    // The quotation mark and backslash escapes become JSON escapes so that the parser reads them as
    // characters; LF and CR likewise, so that line breaks come back as they were written.
    text.replace(QStringLiteral("/u0022"), QStringLiteral("\\\""));
    // Working on the raw text, this must yield JSON escapes and not bare characters: a/u0022b
    // becomes a\"b, which the parser reads as a"b, whereas a bare quotation mark would end the
    // string early.
    text.replace(QStringLiteral("/u005C"), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("/u000A"), QStringLiteral("\\n"));
    text.replace(QStringLiteral("/u000D"), QStringLiteral("\\r"));

    const TSeparatorsForJson separators;
    // The parser itself keeps its levels on the heap; what lies deeper than the reader may go is left
    // out while parsing and refused once the text is known to be JSON.
    bool tooDeep = false;
    const auto levels = [&tooDeep](int depth, json::parse_event_t event, json&) {
        // The parser reports the depth of the parent, 0 for the root, so 256 levels pass and the
        // 257th is dropped with all it holds.
        if ((event != json::parse_event_t::object_start && event != json::parse_event_t::array_start) || depth < MaxDepth)
            return true;
        tooDeep = true;
        return false;
    };
    const json value = json::parse(Utf8(text), levels, false);
    // The callback lets the root through, so a discarded value can only mean a syntax error. This
    // test comes before the one for depth, so broken text gives nullptr even if it is also too
    // deep.
    if (value.is_discarded())
        return nullptr;
    if (tooDeep)
        throw EConvertError(QStringLiteral("JSON: wartości zagnieżdżone głębiej niż %1 poziomów").arg(MaxDepth));
    std::unique_ptr<QObject> object;
    // The get calls of the reader throw the library's own exception when a value is of another
    // kind, say a number where an enum key belongs. It is turned into EConvertError here, so
    // callers deal with one type; the reader's own errors pass through unchanged.
    try {
        object = TReader().Object(value);
    } catch (const json::exception& e) {
        throw EConvertError(QStringLiteral("JSON: wartość innego rodzaju niż pole: %1").arg(QString::fromUtf8(e.what())));
    }
    const QMetaObject& meta = *object->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.metaType().id() == QMetaType::QString)
            property.write(object.get(), JSONSerializer::UnescapeString(property.read(object.get()).toString()));
    }
    return object;
}

} // namespace TObjectHelper
