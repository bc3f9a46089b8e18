#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSettings>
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

// Names the folder of Qt's own files for the test programs a test program starts.
constexpr const char* QtFilesVariable = "VH_TEST_QT_FILES";

} // namespace

// Every test executable runs inside a Qt application on the offscreen platform, so that code which
// needs an application object (fonts, widgets, timers) behaves as in the programs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps files of its own for the user: the runtime folder, made in the temporary folder where the session
    // names none, and the file dialogs' state, written where the first settings of the program went, which may be
    // a folder a test made for itself and removed. Both go to a folder of the test program's own, removed at its
    // end; the test programs it starts (a helper, a death test's child, one it ends with a kill) use the same.
    std::unique_ptr<QTemporaryDir> qtFiles;
    QString qtFolder = qEnvironmentVariable(QtFilesVariable);
    if (qtFolder.isEmpty()) {
        qtFiles = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qt-XXXXXX"));
        if (qtFiles->isValid()) {
            qtFolder = qtFiles->path();
            qputenv(QtFilesVariable, QFile::encodeName(qtFolder));
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(qtFolder));
        }
    }
    if (!qtFolder.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtFolder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtFolder);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ModalWatchdog watchdog(20000);
    return RUN_ALL_TESTS();
}
