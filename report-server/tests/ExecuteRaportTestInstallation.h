#pragma once

#include "report-server/tests/ExecuteRaportTestSchema.h"
#include "report-server/uServerFiles.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <memory>

namespace rstest {

// The surroundings cron gives the program: no display, nothing chosen for Qt, the settings of Qt in
// configHome, the names given removed too; the pass starts without the window's wait.
inline QProcessEnvironment CronEnvironment(const QString& configHome, const QStringList& alsoRemoved = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : QStringList{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                           QStringLiteral("WAYLAND_DISPLAY")} + alsoRemoved)
        environment.remove(name);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("VH_OPOZNIENIE_STARTU"), QStringLiteral("0"));
    return environment;
}

// An installation of the report server in a temporary folder: the program with its libraries, "BAZA" with
// the company database, the settings; Run starts the program as cron would.
class TRunnerInstallation {
public:
    TRunnerInstallation()
    {
        QDir root(FRoot.Path());
        root.mkpath(QStringLiteral("BAZA"));
        root.mkpath(QStringLiteral("SHARED"));
        const QDir bin(ServerFiles::ExecutableDir());
        // Copied: the program finds its settings, log and "Raporty" beside its own file.
        QFile::copy(bin.filePath(QStringLiteral("TalvoRBApi")), Program());
        for (const QString& library : bin.entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::link(bin.filePath(library), root.filePath(library));
    }

    QString Path() const { return FRoot.Path(); }
    QString Program() const { return FRoot.File(QStringLiteral("TalvoRBApi")); }
    QString Raporty(const QString& name = QString()) const { return FRoot.File(QStringLiteral("Raporty/") + name); }

    // Settings of a local pass over the one database file.
    void WriteSettings(const QString& databaseFile, const QString& lines = QString()) const
    {
        const QFileInfo info(databaseFile);
        FRoot.Write(QStringLiteral("TalvoRBApi.set"), (QStringLiteral("[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=%1\r\n"
                                                                      "DATABASE_FILENAME=%2\r\nDATABASE_FILE_EXT=.%3\r\n")
                                                           .arg(info.absolutePath(), info.completeBaseName(), info.suffix())
                                                       + lines)
                                                          .toUtf8());
    }

    // Settings of a pass over the loopback server; the databases lie in databaseDir, by default "BAZA"
    // (see Serve).
    void WriteServerSettings(const QString& lines = QString(), const QString& databaseDir = QString()) const
    {
        FRoot.Write(QStringLiteral("TalvoRBApi.set"),
                    (QStringLiteral("[MAIN]\r\nREMOTE=1\r\nSERWER_NAME=127.0.0.1\r\nPROTOCOL_NAME=0\r\nDATABASE_DIR=%1\r\n")
                         .arg(databaseDir.isEmpty() ? FRoot.File(QStringLiteral("BAZA")) : databaseDir)
                     + lines)
                        .toUtf8());
    }

    // Copies a database file into "BAZA" for the loopback server, which runs as another user: the
    // folders on the way and the file are opened to it. Returns the copy's path.
    QString Serve(const QString& databaseFile, const QString& name) const
    {
        const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions noExe = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QFile::setPermissions(FRoot.Path(), all & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
        const QString baza = FRoot.File(QStringLiteral("BAZA"));
        QFile::setPermissions(baza, all);
        const QString copy = FRoot.File(QStringLiteral("BAZA/") + name);
        QFile::copy(databaseFile, copy);
        QFile::setPermissions(copy, noExe);
        return copy;
    }

    // Starts the program as cron would, optionally under a wrapper (e.g. prlimit with its options), and with the
    // window's wait before the pass when asked.
    std::unique_ptr<QProcess> Start(const QStringList& wrapper = {}, bool windowWait = false) const
    {
        QProcessEnvironment environment = CronEnvironment(FRoot.File(QStringLiteral("config")));
        if (windowWait)
            environment.remove(QStringLiteral("VH_OPOZNIENIE_STARTU"));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(FRoot.Path());
        if (wrapper.isEmpty())
            process->start(Program(), {});
        else
            process->start(wrapper.first(), wrapper.mid(1) << Program());
        process->waitForStarted();
        return process;
    }

    // The exit code of a started program once it ended; -1 after a crash, -2 when it did not end.
    int Finish(QProcess& process)
    {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return -2;
        }
        FStderr = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    int Run(const QStringList& wrapper = {})
    {
        const std::unique_ptr<QProcess> process = Start(wrapper);
        return Finish(*process);
    }
    const QString& Stderr() const { return FStderr; }
    QString LogFile() const { return FRoot.File(QStringLiteral("TalvoRBApi.log")); }

    // The texts of the log's entries after their stamps; a line without a stamp continues the entry.
    QStringList Texts() const
    {
        QFile file(FRoot.File(QStringLiteral("TalvoRBApi.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression stamp(QStringLiteral(R"(^\.?\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})? : )"));
        QStringList texts;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const auto match = stamp.match(line);
            if (match.hasMatch() || texts.isEmpty())
                texts << line.mid(match.capturedLength());
            else
                texts.last() += QStringLiteral("\r\n") + line;
        }
        return texts;
    }

    QStringList RaportyFiles() const { return QDir(Raporty()).entryList(QDir::Files, QDir::Name); }

private:
    vhtest::TempDir FRoot;
    QString FStderr;
};

inline QString PdfText(const QString& file)
{
    return vhtest::RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).Out;
}

inline bool PdfValid(const QString& file)
{
    return vhtest::RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).ExitCode == 0;
}

} // namespace rstest
