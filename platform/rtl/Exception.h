#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The root of the system's exceptions: every error carries a message for an administrator.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const noexcept { return FMessage; }
    void SetMessage(const QString& message);
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// The runtime's error families, one class each, so that a caller catches just the failure it can handle.
class EConvertError : public Exception { using Exception::Exception; };
class ERangeError : public Exception { using Exception::Exception; };
class EOverflow : public Exception { using Exception::Exception; };
class EZeroDivide : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EVariantError : public Exception { using Exception::Exception; };
class EOSError : public Exception {
public:
    EOSError(QString message, int errorCode);
    int ErrorCode() const noexcept { return FErrorCode; }

private:
    int FErrorCode;
};

// The silent abort: ends an operation without any message.
class EAbort : public Exception {
public:
    EAbort();
};

[[noreturn]] void Abort();

// The message of any exception: our own carry it as text, the others as UTF-8.
QString ExceptionMessage(const std::exception& e);
