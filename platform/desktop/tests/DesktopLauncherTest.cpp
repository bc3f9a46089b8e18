#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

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
