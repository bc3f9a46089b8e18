#pragma once

#include "platform/rtl/Exception.h"

// An error of the report engine: a definition that cannot be read, an expression that fails, a filter
// or editable-field text that does not parse, an output that cannot be written.
class EReportError : public Exception {
    using Exception::Exception;
};
