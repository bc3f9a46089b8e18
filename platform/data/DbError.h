#pragma once

#include "platform/rtl/Exception.h"

class QObject;

// Errors of the data-set layer.
class EDatabaseError : public Exception {
    using Exception::Exception;
};

// Raises EDatabaseError; the message is prefixed with "<name>: " when the component has a name, so
// that it tells which component failed.
[[noreturn]] void DatabaseError(const QString& message, const QObject* component = nullptr);
