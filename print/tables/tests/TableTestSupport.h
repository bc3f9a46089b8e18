#pragma once

#include "foundation/messages/uKomunikatyQOR.h"

#include <QProcess>
#include <QStringList>

namespace tabletest {

// Takes every message text instead of a window while it lives.
class TMessageLog {
public:
    TMessageLog()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Shown << text; };
        MessageRedirect = &FRedirect;
    }
    ~TMessageLog() { MessageRedirect = nullptr; }
    TMessageLog(const TMessageLog&) = delete;
    TMessageLog& operator=(const TMessageLog&) = delete;

    bool Contains(const QString& text) const
    {
        for (const QString& shown : Shown)
            if (shown.contains(text))
                return true;
        return false;
    }

    QStringList Shown;

private:
    TMessageRedirect FRedirect;
};

// Runs an outside tool and gives its exit code and output.
struct TToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline TToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    TToolRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.closeWriteChannel();
    process.waitForFinished(60000);
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace tabletest
