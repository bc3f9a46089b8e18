#include "platform/desktop/DesktopLauncher.h"

#include "platform/desktop/BusyWait.h"
#include "platform/rtl/Exception.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace DesktopLauncher {

namespace {

QString& MailProgramSetting()
{
    static QString program = QStringLiteral("xdg-email");
    return program;
}

// A mail program that refuses a message does so at once; one still running after this time shows the compose
// window of a mail client it started in the foreground.
constexpr int MailHandOverMs = 10000;
// What the mail program says, as much as a message window can show.
constexpr qsizetype MailMessageLimit = 2000;

// A recipient the mail program would take for an option, or one that would break its command line into lines.
void CheckRecipient(const QString& recipient)
{
    const bool control = std::any_of(recipient.cbegin(), recipient.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (recipient.trimmed().isEmpty() || recipient.trimmed().startsWith(u'-') || control)
        throw Exception(
            QStringLiteral("Nieprawidłowy adres odbiorcy wiadomości: \"%1\".").arg(recipient.simplified()));
}

// The text the mail program wrote, for the user: trimmed, its control characters as blanks, so that it stays
// one piece of the sentences around it (the message window breaks lines at its own marks only).
QString ProgramMessage(const QByteArray& output)
{
    QString text = QString::fromLocal8Bit(output).trimmed().left(MailMessageLimit);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return text;
}

// The mail program keeps running with the user's compose window: nothing here ends it, not even the end of
// this program, and what it writes is read away so that it never waits on a full pipe.
void LeaveRunning(std::unique_ptr<QProcess> process)
{
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::readyReadStandardOutput, running,
                     [running] { running->readAllStandardOutput(); });
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

bool IsDocument(const QFileInfo& info)
{
    static const QStringList documents{QStringLiteral("pdf"), QStringLiteral("gif"), QStringLiteral("png"),
                                       QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("txt"),
                                       QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("rtf"),
                                       QStringLiteral("csv"), QStringLiteral("ark"), QStringLiteral("dbf"),
                                       QStringLiteral("xml"), QStringLiteral("prn")};
    return info.isFile() && !info.isExecutable() && documents.contains(info.suffix().toLower());
}

} // namespace

QString MailProgram() { return MailProgramSetting(); }

void SetMailProgram(const QString& program) { MailProgramSetting() = program; }

bool MailProgramAvailable()
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return display && !QStandardPaths::findExecutable(MailProgram()).isEmpty();
}

void ComposeMail(const QString& subject, const QStringList& recipients, const QStringList& attachments,
                 const QString& body)
{
    for (const QString& recipient : recipients)
        CheckRecipient(recipient);
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    arguments << recipients;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(MailProgram(), arguments);
    if (!BusyWait::ForProcess(*process, MailHandOverMs)) {
        LeaveRunning(std::move(process));
        return;
    }
    if (process->error() == QProcess::FailedToStart)
        throw Exception(QStringLiteral("Nie można uruchomić programu pocztowego %1: %2")
                            .arg(MailProgram(), process->errorString()));
    if (process->exitStatus() != QProcess::NormalExit)
        throw Exception(
            QStringLiteral("Program pocztowy %1 przerwał pracę, nie przyjmując wiadomości.").arg(MailProgram()));
    if (process->exitCode() != 0) {
        QString message = ProgramMessage(process->readAllStandardOutput());
        if (message.isEmpty())
            message = QStringLiteral("kod zakończenia %1").arg(process->exitCode());
        throw Exception(
            QStringLiteral("Program pocztowy %1 nie przyjął wiadomości: %2").arg(MailProgram(), message));
    }
}

void OpenDocument(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!IsDocument(info))
        throw Exception(QStringLiteral("Nie można otworzyć pliku: %1").arg(fileName));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        throw Exception(QStringLiteral("Nie można otworzyć pliku: %1").arg(fileName));
}

void OpenWebAddress(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || !QDesktopServices::openUrl(url))
        throw Exception(QStringLiteral("Nie można otworzyć adresu: %1").arg(address));
}

} // namespace DesktopLauncher
