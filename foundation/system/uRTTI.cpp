/*
 * Reaches methods and properties of a QObject by name through its meta-object. Incoming values
 * pass through ToType(), which fits them to the declared type, and outgoing ones through
 * FromType(), which turns pointers into integers, so an address returned by one call can be handed
 * to another. A method call looks the method up, converts the arguments, invokes it and converts
 * the result; the first step that fails ends it. Only the method call raises errors of its own,
 * while the property routines report failure by their result or Found.
 */
#include "foundation/system/uRTTI.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <array>
#include <optional>

namespace {

// Qt's invocation takes at most ten arguments.
constexpr qsizetype MaxArgs = 10;

bool IsAddress(QMetaType type) { return type.flags().testFlag(QMetaType::IsPointer) || type.flags().testFlag(QMetaType::PointerToQObject); }

// A value for a parameter or property of the given type; nothing when it does not convert.
std::optional<QVariant> ToType(const QVariant& value, QMetaType type)
{
    if (type.id() == QMetaType::QVariant)
        return QVariant::fromValue(value);
    if (IsAddress(type)) {
        // The integer is taken as the address without a check, so the caller must pass a live
        // object of the expected type. A value with no integer form gives 0 and thus a null
        // pointer, not a failure.
        const auto address = static_cast<quintptr>(value.toLongLong());
        QVariant result(type, &address);
        return result;
    }
    QVariant result = value;
    if (result.metaType() == type || result.convert(type))
        return result;
    // What the ordinary conversion refused is given as its integer value.
    bool isNumber = false;
    // Starts again from the untouched input, because a failed convert() has already cleared the
    // copy in result.
    const qlonglong number = value.toLongLong(&isNumber);
    QVariant integer(number);
    if (isNumber && integer.convert(type))
        return integer;
    return std::nullopt;
}

// Objects and pointers as the integer of their address; everything else as it is.
QVariant FromType(QMetaType type, const void* data)
{
    // The data is the place where the pointer is stored, so it is read as an integer and the
    // object itself is not touched.
    if (IsAddress(type))
        return QVariant(static_cast<qlonglong>(*static_cast<const quintptr*>(data)));
    // Hands out the inner variant itself, so the caller does not get a variant wrapped in another.
    if (type.id() == QMetaType::QVariant)
        return *static_cast<const QVariant*>(data);
    return QVariant(type, data);
}

// Matches by exact name and number of parameters, not by their types: of two overloads with the
// same count, the first one found is taken. Signals are passed over.
std::optional<QMetaMethod> FindMethod(const QMetaObject* meta, const QByteArray& name, qsizetype count)
{
    // The object's own class first, then its ancestors, each in declaration order.
    for (const QMetaObject* m = meta; m; m = m->superClass())
        for (int i = m->methodOffset(); i < m->methodCount(); ++i) {
            const QMetaMethod method = m->method(i);
            if (method.methodType() != QMetaMethod::Signal && method.name() == name && method.parameterCount() == count)
                return method;
        }
    return std::nullopt;
}

// A valid variant with an empty string, the common answer for "no value"; a void method gives it
// too, so only Found tells a successful call from a missing method.
QVariant EmptyText() { return QVariant(QString()); }

} // namespace

namespace uRTTI {

QVariant InvokeMethodByName(QObject* Obj, const QString& MethodName, const QVariantList& Args, bool* Found)
{
    if (Found)
        *Found = false;
    if (!Obj)
        return EmptyText();
    const QMetaObject* meta = Obj->metaObject();
    const std::optional<QMetaMethod> method = FindMethod(meta, MethodName.toUtf8(), Args.size());
    // Found silences only a missing method. Arguments that do not convert and a refused call raise
    // even when it is given, and leave it false.
    if (!method) {
        if (Found)
            return EmptyText();
        throw ERttiError(QStringLiteral("Brak metody ") + MethodName +
                         QStringLiteral(" z taka ilością parametrów dla klasy %s ").replace(QLatin1String("%s"), QString::fromLatin1(meta->className())));
    }
    // Keeps the filling loop below inside the array of MaxArgs entries.
    if (Args.size() > MaxArgs)
        throw ERttiError(QStringLiteral("Zła liczba parametrów przy wywołaniu!"));

    // The converted values are gathered completely before any pointer to them is taken, since
    // appending to the list may move its elements.
    QVariantList values;
    for (qsizetype i = 0; i < Args.size(); ++i) {
        const std::optional<QVariant> value = ToType(Args[i], method->parameterMetaType(int(i)));
        if (!value)
            throw ERttiError(QStringLiteral("Niezgodność typów argumentów dla argumentu #%1").arg(i + 1));
        values << *value;
    }
    // These hold bare pointers into values, which must stay alive and unchanged until the call
    // returns. Entries beyond the given arguments stay empty, which invoke() takes as absent.
    std::array<QGenericArgument, MaxArgs> arguments{};
    for (qsizetype i = 0; i < values.size(); ++i)
        arguments[i] = QGenericArgument(values[i].metaType().name(), values[i].constData());

    const QMetaType returnType = method->returnMetaType();
    const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
    // For a method with a result this is a default value of the return type, whose storage the
    // call fills in.
    QVariant result = returnsValue ? QVariant(returnType, nullptr) : QVariant();
    const QGenericReturnArgument returned =
        returnsValue ? QGenericReturnArgument(returnType.name(), result.data()) : QGenericReturnArgument();
    // The direct connection runs the method in the calling thread before invoke() returns, so the
    // local arguments and result outlive it.
    if (!method->invoke(Obj, Qt::DirectConnection, returned, arguments[0], arguments[1], arguments[2], arguments[3],
                        arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]))
        throw ERttiError(QStringLiteral("Niewystarczająca definicja RTTI dla tej klasy aby wywołać metodę!"));
    if (Found)
        *Found = true;
    return returnsValue ? FromType(returnType, result.constData()) : EmptyText();
}

QVariant GetFieldValueByName(QObject* Obj, const QString& FieldName, bool* Found)
{
    if (Found)
        *Found = false;
    // No object answers false, whereas an unknown or unreadable property answers empty text; Found
    // stays false in both cases.
    if (!Obj)
        return QVariant(false);
    const QMetaObject* meta = Obj->metaObject();
    const int index = meta->indexOfProperty(FieldName.toUtf8().constData());
    if (index < 0)
        return EmptyText();
    const QMetaProperty field = meta->property(index);
    const QVariant value = field.read(Obj);
    if (!field.metaType().isValid() || !value.isValid())
        return EmptyText();
    if (Found)
        *Found = true;
    return FromType(value.metaType(), value.constData());
}

bool SetPropertyValueByName(QObject* Obj, const QString& PropertyName, const QVariant& Value)
{
    if (!Obj)
        return false;
    const QMetaObject* meta = Obj->metaObject();
    const int index = meta->indexOfProperty(PropertyName.toUtf8().constData());
    if (index < 0)
        return false;
    const QMetaProperty property = meta->property(index);
    const std::optional<QVariant> value = ToType(Value, property.metaType());
    // The write is tried only with a converted value, and its own refusal, as for a read-only
    // property, also comes back as false. Text "12" for an int property is written as 12.
    return value && property.write(Obj, *value);
}

QVariant GetPropertyValueByName(QObject* Obj, const QString& PropertyName)
{
    if (!Obj)
        return QVariant(false);
    const QMetaObject* meta = Obj->metaObject();
    const int index = meta->indexOfProperty(PropertyName.toUtf8().constData());
    // Without a Found flag, an unknown name looks the same to the caller as a property holding
    // empty text.
    if (index < 0)
        return EmptyText();
    const QVariant value = meta->property(index).read(Obj);
    if (!value.isValid())
        return EmptyText();
    return FromType(value.metaType(), value.constData());
}

} // namespace uRTTI
