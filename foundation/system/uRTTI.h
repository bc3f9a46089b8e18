#pragma once

#include "platform/rtl/Exception.h"

#include <QVariant>
#include <QVariantList>

class QObject;

// Calls a method, or reads and writes a field or property, of an object by its name at run time. The
// classes publish what may be reached this way through Qt's meta-object system: methods as
// Q_INVOKABLE or slots, fields and properties as Q_PROPERTY (fields as MEMBER properties). Objects and
// pointers travel as integer variants holding their address.

// A method that cannot be found or called.
class ERttiError : public Exception {
    using Exception::Exception;
};

namespace uRTTI {

// Raises ERttiError when the method is missing (unless Found is given), when an argument does not
// convert to its parameter's type or when the call cannot be made.
QVariant InvokeMethodByName(QObject* Obj, const QString& MethodName, const QVariantList& Args, bool* Found = nullptr);
// Never raise: failures come back in Found or in the result.
QVariant GetFieldValueByName(QObject* Obj, const QString& FieldName, bool* Found = nullptr);
bool SetPropertyValueByName(QObject* Obj, const QString& PropertyName, const QVariant& Value);
QVariant GetPropertyValueByName(QObject* Obj, const QString& PropertyName);

} // namespace uRTTI
