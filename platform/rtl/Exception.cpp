/*
 * Keeps each message as text and as UTF-8, so what() can return a pointer without converting.
 */
#include "platform/rtl/Exception.h"

// FUtf8 reads the member, not the moved-from parameter, so FMessage must stay declared first.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FUtf8 = FMessage.toUtf8();
}

EOSError::EOSError(QString message, int errorCode) : Exception(std::move(message)), FErrorCode(errorCode) {}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted")) {}

void Abort() { throw EAbort(); }

QString ExceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
