#include "testing/SoapStub.h"

#include "testing/ScriptServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace vhtest {

namespace {

QString ScriptPath() { return QDir(QStringLiteral(VH_TESTING_DIR)).filePath(QStringLiteral("soap_stub.py")); }

QString ModeName(SoapStub::TMode mode)
{
    switch (mode) {
    case SoapStub::TMode::Refuse:
        return QStringLiteral("refuse");
    case SoapStub::TMode::Silent:
        return QStringLiteral("silent");
    case SoapStub::TMode::Serve:
        break;
    }
    return QStringLiteral("serve");
}

} // namespace

SoapStub::SoapStub(const QString& namespaceUri, TMode mode)
{
    FProcess = std::make_unique<QProcess>();
    FPort = StartScriptServer(*FProcess, {ScriptPath(), ModeName(mode), QStringLiteral("--namespace"), namespaceUri,
                                     QStringLiteral("--log"), FDir.File(QStringLiteral("requests.jsonl"))}, FWhyNot);
}

SoapStub::~SoapStub()
{
    if (FProcess)
        StopScriptServer(*FProcess, 3000);
}

QString SoapStub::BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1/lock").arg(FPort); }

QList<QJsonObject> SoapStub::Requests() const
{
    QList<QJsonObject> result;
    QFile file(FDir.File(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            result << QJsonDocument::fromJson(line).object();
    return result;
}

} // namespace vhtest
