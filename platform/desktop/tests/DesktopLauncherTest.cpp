#include "platform/desktop/BusyWait.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Exception.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes each argument it gets on a line of its own into the file named by its first line.
QString RecordingScript(const QString& folder, const QString& output)
{
    const QString script = folder + QStringLiteral("/record-mail.sh");
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(output).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// A mail program as xdg-email is where it finds no way to the user's mail client: it takes its time (until the
// file go exists, at most about half a minute), says why on stderr and ends with code 3.
QString RefusingScript(const QString& folder, const QString& go)
{
    const QString script = folder + QStringLiteral("/refuse-mail.sh");
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nn=0\nwhile [ ! -e '%1' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"
                              "echo \"xdg-email: no method available for opening 'mailto:'\" >&2\n"
                              "echo \"Try 'xdg-email --help' for more information.\" >&2\nexit 3\n")
                   .arg(go)
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Counts the ticks of a timer of the test's thread: they come only while its events are processed. The tick
// that makes the count Enough runs then.
class TTicks {
public:
    static constexpr int Enough = 5;
    explicit TTicks(const std::function<void()>& then)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, then] {
            if (++Count == Enough)
                then();
        });
        FTimer.start(20);
    }
    int Count = 0;

private:
    QTimer FTimer;
};

class TUrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { Urls << url; }

public:
    QList<QUrl> Urls;
};

} // namespace

TEST(DesktopLauncher, MailGetsSubjectAttachmentsAndRecipients)
{
    vhtest::TempDir dir;
    const QString output = dir.Path() + QStringLiteral("/args.txt");
    const QString saved = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(RecordingScript(dir.Path(), output));
    DesktopLauncher::ComposeMail(QStringLiteral("Faktura 1/2026"), {QStringLiteral("a@x.pl"), QStringLiteral("b@x.pl")},
                                 {dir.Path() + QStringLiteral("/f.pdf")});
    DesktopLauncher::SetMailProgram(saved);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Faktura 1/2026"),
                                 QStringLiteral("--attach"), dir.Path() + QStringLiteral("/f.pdf"),
                                 QStringLiteral("a@x.pl"), QStringLiteral("b@x.pl")}));
}

TEST(DesktopLauncher, MailBodyFollowsTheSubject)
{
    vhtest::TempDir dir;
    const QString output = dir.Path() + QStringLiteral("/args.txt");
    const QString saved = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(RecordingScript(dir.Path(), output));
    DesktopLauncher::ComposeMail(QStringLiteral("Raport"), {}, {}, QStringLiteral("treść"));
    DesktopLauncher::SetMailProgram(saved);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Raport"),
                           QStringLiteral("--body"), QStringLiteral("treść")}));
}

TEST(DesktopLauncher, MissingMailProgramIsAnError)
{
    const QString saved = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(QStringLiteral("/nonexistent/mail-program"));
    EXPECT_THROW(DesktopLauncher::ComposeMail(QStringLiteral("x"), {}, {}), Exception);
    DesktopLauncher::SetMailProgram(saved);
}

// The mail program that refuses the message is waited for with the windows alive, and the user reads its own
// words, not the process's "Unknown error".
TEST(DesktopLauncher, ARefusingMailProgramIsReportedInItsOwnWordsWhileTheWindowsLive)
{
    vhtest::TempDir dir;
    const QString saved = DesktopLauncher::MailProgram();
    // The program ends only once the thread has gone on with its events while it ran.
    const QString go = dir.Path() + QStringLiteral("/go");
    DesktopLauncher::SetMailProgram(RefusingScript(dir.Path(), go));
    TTicks ticks([&go] { EXPECT_TRUE(QFile(go).open(QIODevice::WriteOnly)); });
    QString message;
    try {
        DesktopLauncher::ComposeMail(QStringLiteral("Raport"), {QStringLiteral("a@x.pl")}, {});
    } catch (const Exception& e) {
        message = e.Message();
    }
    DesktopLauncher::SetMailProgram(saved);
    // Its lines stay apart as sentences where the message window drops line feeds.
    EXPECT_TRUE(message.endsWith(QStringLiteral("no method available for opening 'mailto:' Try 'xdg-email --help' for "
                                                "more information.")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
    EXPECT_GE(ticks.Count, TTicks::Enough) << "while the program ran, the thread went on with its events";
}

TEST(DesktopLauncher, ARecipientTheMailProgramWouldReadAsAnOptionOrALineIsRefused)
{
    vhtest::TempDir dir;
    const QString output = dir.Path() + QStringLiteral("/args.txt");
    const QString saved = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(RecordingScript(dir.Path(), output));
    for (const QString& recipient : {QStringLiteral("--attach=/etc/passwd"), QStringLiteral(" -h"),
                                     QStringLiteral("a@x.pl\nb@x.pl"), QStringLiteral(" ")})
        EXPECT_THROW(DesktopLauncher::ComposeMail(QStringLiteral("x"), {QStringLiteral("a@x.pl"), recipient}, {}), Exception)
            << recipient.toStdString();
    DesktopLauncher::SetMailProgram(saved);
    EXPECT_FALSE(QFile::exists(output)) << "the mail program never ran";
}

// A desktop mail program needs a display to show its window on, and the program itself.
TEST(DesktopLauncher, AMailProgramIsAvailableWithADisplayAndTheProgram)
{
    vhtest::TempDir dir;
    const QString saved = DesktopLauncher::MailProgram();
    DesktopLauncher::SetMailProgram(RecordingScript(dir.Path(), dir.Path() + QStringLiteral("/args.txt")));
    {
        const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
        const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
        EXPECT_FALSE(DesktopLauncher::MailProgramAvailable());
        const vhtest::TEnvGuard display("DISPLAY", ":0");
        EXPECT_TRUE(DesktopLauncher::MailProgramAvailable());
        const vhtest::TEnvGuard waylandOnly("WAYLAND_DISPLAY", "wayland-0");
        const vhtest::TEnvGuard noX11("DISPLAY", QByteArray());
        EXPECT_TRUE(DesktopLauncher::MailProgramAvailable());
        DesktopLauncher::SetMailProgram(dir.Path() + QStringLiteral("/no-such-mail-program"));
        EXPECT_FALSE(DesktopLauncher::MailProgramAvailable());
    }
    DesktopLauncher::SetMailProgram(saved);
}

// Work run beside the windows: they keep their timers, a click made meanwhile is dropped, and the work's error
// comes back to the caller.
TEST(BusyWait, TheWindowsLiveButTakeNoInputWhileTheWorkRuns)
{
    QPushButton button(QStringLiteral("Wyślij"));
    button.resize(100, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const auto click = [&button] {
        const QPointF middle(50, 15);
        QMouseEvent press(QEvent::MouseButtonPress, middle, button.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, button.mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &release);
    };
    // The work ends only once the windows' thread has ticked and clicked meanwhile (the bound only keeps a
    // frozen thread from hanging the test).
    QSemaphore ticked;
    TTicks ticks([&] {
        click();
        ticked.release();
    });
    const Qt::HANDLE caller = QThread::currentThreadId();
    Qt::HANDLE worker = nullptr;
    bool lived = false;
    BusyWait::Run([&worker, &ticked, &lived] {
        worker = QThread::currentThreadId();
        lived = ticked.tryAcquire(1, 30000);
    });
    EXPECT_NE(worker, caller);
    EXPECT_TRUE(lived) << "the windows' timers ran while the work ran";
    EXPECT_EQ(clicks, 0) << "the click made while the work ran";
    click();
    EXPECT_EQ(clicks, 1) << "a click afterwards";
    EXPECT_THROW(BusyWait::Run([] { throw Exception(QStringLiteral("serwer poczty nie odpowiada")); }), Exception);
}

TEST(DesktopLauncher, OnlyGeneratedDocumentsAndWebAddressesAreOpened)
{
    vhtest::TempDir dir;
    TUrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    const QString gif = dir.Path() + QStringLiteral("/Faktura.1.1.gif");
    const QString script = dir.Path() + QStringLiteral("/run.sh");
    for (const QString& name : {gif, script}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DesktopLauncher::OpenDocument(gif);
    EXPECT_THROW(DesktopLauncher::OpenDocument(script), Exception);
    EXPECT_THROW(DesktopLauncher::OpenDocument(dir.Path() + QStringLiteral("/missing.pdf")), Exception);
    DesktopLauncher::OpenWebAddress(QStringLiteral("https://example.org/"));
    EXPECT_THROW(DesktopLauncher::OpenWebAddress(QStringLiteral("file:///etc/passwd")), Exception);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(recorder.Urls.size(), 2);
    EXPECT_EQ(recorder.Urls[0], QUrl::fromLocalFile(gif));
    EXPECT_EQ(recorder.Urls[1], QUrl(QStringLiteral("https://example.org/")));
}

#include "DesktopLauncherTest.moc"
