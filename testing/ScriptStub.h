#pragma once

#include "testing/TempDir.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace vhtest {

// A loopback stand-in run by a script of testing/ under the Debian python for one test; the script logs every
// request as one JSON line in a file of the stub's folder. The script ends with the stub.
class ScriptStub {
public:
    ~ScriptStub();
    ScriptStub(const ScriptStub&) = delete;
    ScriptStub& operator=(const ScriptStub&) = delete;

    bool Running() const { return FPort != 0; }
    QString WhyNot() const { return FWhyNot; }
    int Port() const { return FPort; }
    // Every request so far, as the script logged it.
    QList<QJsonObject> Requests() const;

protected:
    ScriptStub() = default;
    // Starts the script of this name with the arguments and the log file's.
    void Start(const QString& script, const QStringList& args);

    TempDir FDir;
    QString FWhyNot;

private:
    std::unique_ptr<QProcess> FProcess;
    int FPort = 0;
};

} // namespace vhtest
