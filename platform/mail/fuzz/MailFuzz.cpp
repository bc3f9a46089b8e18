// libFuzzer entry: the bytes as the texts of a mail (see MailExercise.h), built into a message. An error of
// the builder is an answer; a message with a bare CR or LF, or a header line that is no field, is a finding.
#include "platform/mail/fuzz/MailExercise.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray message;
    try {
        message = MailExercise::Run(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Exception&) {
        return 0;
    }
    const QString fault = MailExercise::Fault(message);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
