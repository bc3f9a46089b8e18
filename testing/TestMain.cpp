#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A modal window that nobody answers (an error window opened by a failing statement, say) would hold the
// test in its loop until ctest's timeout: after a while the test fails with the window's texts instead.
class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(int limitMs) : FLimitMs(limitMs)
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { Check(); });
        FTimer.start(250);
    }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != FModal) {
            FModal = modal;
            FSince.start();
            return;
        }
        if (!FModal || FSince.elapsed() < FLimitMs)
            return;
        QStringList texts;
        for (const QLabel* label : FModal->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        ADD_FAILURE() << "A modal window was left open: " << FModal->metaObject()->className() << " \""
                      << FModal->windowTitle().toStdString() << "\" " << texts.join(u" | ").toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(FModal.data()))
            dialog->reject();
        else
            FModal->close();
        FModal = nullptr;
    }

    const int FLimitMs;
    QTimer FTimer;
    QPointer<QWidget> FModal;
    QElapsedTimer FSince;
};

} // namespace

// Every test executable runs inside a Qt application on the offscreen platform, so that code which
// needs an application object (fonts, widgets, timers) behaves as in the programs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where no session names the user's runtime folder, Qt makes one in the temporary folder and leaves it
    // there: the test program makes its own, for itself and the programs it starts, and removes it at its end.
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/runtime-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ModalWatchdog watchdog(20000);
    return RUN_ALL_TESTS();
}
