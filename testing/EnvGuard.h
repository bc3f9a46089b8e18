#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vhtest {

// Sets an environment variable for the life of the object and puts the old value back.
class TEnvGuard {
public:
    TEnvGuard(const char* name, const QByteArray& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        qputenv(FName, value);
    }
    ~TEnvGuard()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TEnvGuard(const TEnvGuard&) = delete;
    TEnvGuard& operator=(const TEnvGuard&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

} // namespace vhtest
