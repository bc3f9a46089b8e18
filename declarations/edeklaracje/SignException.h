#pragma once

#include "platform/rtl/Exception.h"

// A failure of the declaration signers; the sender reports its text.
class ESignException : public Exception {
    using Exception::Exception;
};
