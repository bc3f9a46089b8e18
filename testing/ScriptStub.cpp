/*
 * Runs one server script for the life of the object and reads back what it logged. Start passes
 * the log's path as the last argument, and Requests parses that file afresh on each call, so a
 * later call also sees newer requests.
 */
#include "testing/ScriptStub.h"

#include "testing/ScriptServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace vhtest {

namespace {

const QString LogName = QStringLiteral("requests.jsonl");

} // namespace

ScriptStub::~ScriptStub()
{
    // FProcess is null when Start was never called. The script is stopped here, before the
    // members, its folder among them, are destroyed.
    if (FProcess)
        StopScriptServer(*FProcess, 3000);
}

void ScriptStub::Start(const QString& script, const QStringList& args)
{
    FProcess = std::make_unique<QProcess>();
    FPort = StartScriptServer(*FProcess,
                              QStringList{QDir(QStringLiteral(VH_TESTING_DIR)).filePath(script)} + args
                                  + QStringList{QStringLiteral("--log"), FDir.File(LogName)},
                              FWhyNot);
}

QList<QJsonObject> ScriptStub::Requests() const
{
    QList<QJsonObject> requests;
    QFile log(FDir.File(LogName));
    // No log file yet means no requests, not an error.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            requests << QJsonDocument::fromJson(line).object();
    return requests;
}

} // namespace vhtest
