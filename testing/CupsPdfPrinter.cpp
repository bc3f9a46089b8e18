/*
 * Prepares a CUPS PDF queue for print tests and reads back what was printed. Make checks the queue
 * and runs the setup script if needed. A test then takes Outputs before it prints and hands that
 * list to WaitForNewOutput, which tells new files from old by path and returns the text of the
 * first one ready. The raw queue's lock is separate and serialises test processes.
 */
#include "testing/CupsPdfPrinter.h"

#include "testing/ToolRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>

namespace vhtest {

namespace {

// A failed command gives an empty text, so Installed simply finds no match in it.
QString Output(const QString& program, const QStringList& arguments)
{
    const TToolResult result = RunTool(program, arguments);
    return result.ExitCode == 0 ? result.Out : QString();
}

// Enabled, and set up to keep the text of graphics printouts (see start-cups.sh).
bool Installed()
{
    return Output(QStringLiteral("lpstat"), {QStringLiteral("-p"), CupsPdfPrinter::Name()}).contains(u"enabled")
           && Output(QStringLiteral("lpoptions"), {QStringLiteral("-p"), CupsPdfPrinter::Name()})
                  .contains(u"pdftops-renderer=pdftocairo");
}

// cups-pdf's output folder for this user ("Out ${HOME}/PDF" in Debian's cups-pdf.conf).
QString OutputFolder() { return QDir(QDir::homePath()).filePath(QStringLiteral("PDF")); }

} // namespace

bool CupsPdfPrinter::Make(QString& whyNot)
{
    if (Installed())
        return true;
    QProcess script;
    script.start(QStringLiteral("bash"), {QDir(QStringLiteral(VH_TESTING_DIR)).filePath(QStringLiteral("../scripts/start-cups.sh"))});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        // errorString covers the case where bash never started and stderr is empty.
        whyNot = QStringLiteral("start-cups.sh: ") + QString::fromLocal8Bit(script.readAllStandardError()).trimmed()
                 + script.errorString();
        return false;
    }
    // A script that exits with 0 is not proof enough, so the queue is checked again.
    if (!Installed()) {
        whyNot = QStringLiteral("printer %1 is not enabled").arg(Name());
        return false;
    }
    return true;
}

QStringList CupsPdfPrinter::Outputs()
{
    QStringList files;
    for (const QFileInfo& info : QDir(OutputFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files << info.absoluteFilePath();
    return files;
}

QString CupsPdfPrinter::WaitForNewOutput(const QStringList& before, const QString& titlePart, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QHash<QString, qint64> sizes;
    while (timer.elapsed() < timeoutMs) {
        for (const QString& file : Outputs()) {
            if (before.contains(file) || !QFileInfo(file).fileName().contains(titlePart))
                continue;
            // cups-pdf writes the file in place: read it once its size stood still for one poll.
            const qint64 size = QFileInfo(file).size();
            // A new file is read on its second poll at the earliest: sizes 0, 4096, 9000 and 9000
            // on four polls lead to reading on the fourth. If pdftotext then fails, the next poll
            // tries again.
            const auto seen = sizes.constFind(file);
            const bool still = seen != sizes.constEnd() && seen.value() == size && size > 0;
            sizes.insert(file, size);
            if (!still)
                continue;
            const TToolResult pdftotext =
                RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
            if (pdftotext.ExitCode == 0)
                return pdftotext.Out;
        }
        QThread::msleep(200);
    }
    return QString();
}

} // namespace vhtest

std::unique_ptr<QLockFile> vhtest::CupsPdfPrinter::LockRawQueue()
{
    auto lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("TalvoRB_Raw.lock")));
    // With 0 the lock does not go stale by age, so a test longer than the default 30 seconds keeps
    // it.
    lock->setStaleLockTime(0);
    lock->lock();
    return lock;
}
