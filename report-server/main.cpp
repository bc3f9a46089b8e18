#include "report-server/engine/RBMgr.h"
#include "report-server/oMainApi.h"

#include <QApplication>
#include <QDebug>
#include <exception>

int main(int argc, char** argv)
{
    // Started from cron or a service there is no display: the window is then made offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Serwer raportów systemu Lumerak QOR"));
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
