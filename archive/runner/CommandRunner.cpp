/*
 * Runs a program to its end, or for its first 200 ms, and turns the result into an exit code and
 * text. Both ways of running reset the last result, start the process and end in Finish, which
 * raises when nothing was started, hands the lines on and reports whether the exit code is 0. Only
 * the waiting Run captures output, and only when the handles are not shared with the child.
 */
#include "archive/runner/CommandRunner.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstring>

namespace {

constexpr uint32_t StillActive = 259;
constexpr uint32_t ExitCodeUnreadable = 65533;

} // namespace

QString TCommandRunner::ExitCodeString() const { return QString::fromLocal8Bit(std::strerror(int(FExitCode))); }

QString TCommandRunner::ExitStatusText() const
{
    if (FExitCode == ExitCodeUnreadable)
        return QStringLiteral("program został przerwany (zabity sygnałem)");
    return QStringLiteral("program zakończył się kodem %1").arg(FExitCode);
}

// CR and LF each end a line, so CRLF gives an empty second run that the length test drops.
// "ab\r\nc\nde" gives just "ab": "c" is too short and "de" has no end.
QStringList TCommandRunner::SplitOutputLines(const QString& output)
{
    QStringList lines;
    QString line;
    for (const QChar c : output) {
        if (c == u'\r' || c == u'\n') {
            if (line.size() >= 2)
                lines << line;
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// The lines are appended, so a list used for several runs keeps the earlier ones.
bool TCommandRunner::Finish(bool executed)
{
    if (!executed)
        throw Exception(QStringLiteral("Pproces not executed ..."));
    if (FOutputcontrol)
        *FOutputcontrol << SplitOutputLines(FLastThreadOutput);
    return FExitCode == 0;
}

bool TCommandRunner::Run(const QStringList& aArguments)
{
    FLastThreadOutput.clear();
    FExitCode = 65535;
    QProcess process;
    process.setWorkingDirectory(FWorkDir);
    process.setProcessChannelMode(FStdInOutProcess ? QProcess::ForwardedChannels : QProcess::MergedChannels);
    process.setInputChannelMode(FStdInOutProcess ? QProcess::ForwardedInputChannel : QProcess::ManagedInputChannel);
    process.start(FBinary.trimmed(), aArguments);
    if (!process.waitForStarted(-1)) {
        BladOk(process.errorString(), 100);
        return Finish(false);
    }
    // The child sees the end of its input at once instead of waiting for text that nobody will
    // send.
    if (!FStdInOutProcess)
        process.closeWriteChannel();
    QByteArray output;
    // Events processed here may deliver the end of the process, after which waiting reports false for good.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(10)) {
        output += process.readAllStandardOutput();
        QCoreApplication::processEvents();
    }
    output += process.readAllStandardOutput();
    // The text stops at the first zero byte: "abc\0def" gives "abc". Decoding waits until all
    // bytes are in, so a character split between two reads stays whole.
    const qsizetype zero = output.indexOf('\0');
    FLastThreadOutput = QString::fromLocal8Bit(zero >= 0 ? output.left(zero) : output);
    // A program killed by a signal ran and ended without an exit code of its own.
    FExitCode = process.exitStatus() == QProcess::CrashExit ? ExitCodeUnreadable : uint32_t(process.exitCode());
    return Finish(true);
}

bool TCommandRunner::Run(const QString& aCommand) { return Run(QProcess::splitCommand(aCommand)); }

bool TCommandRunner::RunNoWait(const QStringList& aArguments)
{
    FLastThreadOutput.clear();
    FExitCode = 65535;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setWorkingDirectory(FWorkDir);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The process outlives this call and deletes itself when it ends. A failed start emits no such
    // signal, hence the explicit deleteLater below.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(FBinary.trimmed(), aArguments);
    if (!process->waitForStarted(-1)) {
        BladOk(process->errorString(), 100);
        process->deleteLater();
        return Finish(false);
    }
    if (process->waitForFinished(200))
        FExitCode = uint32_t(process->exitCode());
    else
        FExitCode = StillActive;
    return Finish(true);
}
