#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Runs an external program with its arguments (never through a shell), keeps the user interface alive while
// it runs and returns its exit code and its output split into lines.
class TCommandRunner {
public:
    const QString& WorkDir() const { return FWorkDir; }
    void SetWorkDir(const QString& value) { FWorkDir = value; }
    const QString& Binary() const { return FBinary; }
    void SetBinary(const QString& value) { FBinary = value; }
    // The process keeps the program's own standard handles: nothing is collected.
    bool StdInOutProcess() const { return FStdInOutProcess; }
    void SetStdInOutProcess(bool value) { FStdInOutProcess = value; }
    // Receives the output lines; not owned.
    QStringList* Outputcontrol() const { return FOutputcontrol; }
    void SetOutputcontrol(QStringList* value) { FOutputcontrol = value; }
    uint32_t ExitCode() const { return FExitCode; }
    // The system's text for the exit code taken as an error number.
    QString ExitCodeString() const;
    // How the program ended, in Polish: "zakończył się kodem N", or that it was killed.
    QString ExitStatusText() const;
    // The whole output of the last run (error output merged in).
    const QString& LastThreadOutput() const { return FLastThreadOutput; }

    // Runs Binary with the arguments and waits; true when the exit code is 0. A program that cannot be
    // started shows the system's message and raises "Pproces not executed ...".
    bool Run(const QStringList& aArguments);
    // The command text is split into arguments the way a shell would, without running one.
    bool Run(const QString& aCommand);
    // Starts Binary and waits only 200 ms; a program still running then leaves the exit code 259.
    bool RunNoWait(const QStringList& aArguments);

    // The lines of an output: runs of characters ended by CR or LF, of at least two characters; a last run
    // without an end is left out.
    static QStringList SplitOutputLines(const QString& output);

private:
    bool Finish(bool executed);

    QString FWorkDir;
    QString FBinary;
    bool FStdInOutProcess = false;
    QStringList* FOutputcontrol = nullptr;
    uint32_t FExitCode = 65535;
    QString FLastThreadOutput;
};
