#include "print/tables/RE_WydrukRB.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/oMainApi.h"
#include "report-server/uLogRaport.h"
#include "report-server/uPassLock.h"
#include "report-server/uPassResult.h"
#include "report-server/uServerFiles.h"
#include "report-server/uStopSignals.h"

#include <QApplication>
#include <QDebug>
#include <csignal>
#include <exception>

int main(int argc, char** argv)
{
    // Started from cron or a service there is no display: the window is then made offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Serwer raportów systemu Lumerak QOR"));
    // A full disk or a file-size limit must come back as a failed write, not end the program; so must
    // a peer that closed its socket.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals::Install();
    // The text printouts of report forms run through the print dialog of line reports.
    RE_WydrukRB::Zainstaluj();
    const TPassLock passLock(ServerFiles::ExecutableDir() + QStringLiteral("TalvoRBApi.lock"));
    if (!passLock.Acquired()) {
        try {
            TLogRaport(ServerFiles::ExecutableDir() + QStringLiteral("TalvoRBApi.log")).Write(passLock.WhyNot());
        } catch (const std::exception& e) {
            qCritical().noquote() << QString::fromUtf8(e.what());
        }
        return static_cast<int>(TExitCode::AlreadyRunning);
    }
    // The engine library is taken from the executable's folder, which the application object knows.
    const RBMgr::TLibraryScope reportEngine;
    TfMainApi::InitializeModules();
    try {
        TfMainApi window;
        window.show();
        QApplication::exec();
        return window.ExitCode();
    } catch (const std::exception& e) {
        qCritical().noquote() << QString::fromUtf8(e.what());
        return 1;
    }
}
