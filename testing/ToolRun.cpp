/*
 * Runs one external program to its end and gathers its exit code and both output streams, raw and
 * decoded as UTF-8.
 */
#include "testing/ToolRun.h"

#include <QProcess>

namespace vhtest {

TToolResult RunTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    TToolResult result;
    // The result still holds its initial -1 here, which tells the caller that nothing ran.
    if (!process.waitForStarted(10000))
        return result;
    if (!input.isEmpty())
        process.write(input);
    // A tool that reads its input to the end would otherwise wait for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.RawOut = process.readAllStandardOutput();
    result.Out = QString::fromUtf8(result.RawOut);
    result.Err = QString::fromUtf8(process.readAllStandardError());
    result.Output = result.Out + result.Err;
    return result;
}

} // namespace vhtest
