/*
 * Starts a server script as a child process and ends it again, with the child's standard streams
 * as the only link: the port comes in on its output, and the closing of its input is the signal to
 * stop.
 */
#include "testing/ScriptServer.h"

#include "testing/SmtpServer.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace vhtest {

int StartScriptServer(QProcess& process, const QStringList& args, QString& whyNot)
{
    process.start(SystemPython(), args);
    if (!process.waitForStarted(10000)) {
        whyNot = SystemPython() + QStringLiteral(": ") + process.errorString();
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray line;
    // The line may arrive in pieces, so they are gathered until the newline, 20 seconds or the
    // script's end.
    while (!line.endsWith('\n') && timer.elapsed() < 20000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        line += process.readAllStandardOutput();
    }
    if (!line.startsWith("READY ")) {
        whyNot = QFileInfo(args.value(0)).fileName() + QStringLiteral(" did not start: ")
                 + QString::fromLocal8Bit(process.readAllStandardError());
        return 0;
    }
    return line.mid(6).trimmed().toInt();
}

void StopScriptServer(QProcess& process, int waitMs)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(waitMs)) {
        // The second wait reaps the killed process before its QProcess is destroyed.
        process.kill();
        process.waitForFinished(waitMs);
    }
}

} // namespace vhtest
