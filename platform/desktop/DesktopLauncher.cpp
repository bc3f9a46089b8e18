#include "platform/desktop/DesktopLauncher.h"

#include "platform/rtl/Exception.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace DesktopLauncher {

namespace {

QString& MailProgramSetting()
{
    static QString program = QStringLiteral("xdg-email");
    return program;
}

constexpr int MailStartTimeoutMs = 30000;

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

void ComposeMail(const QString& subject, const QStringList& recipients, const QStringList& attachments,
                 const QString& body)
{
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    arguments << recipients;
    QProcess process;
    process.start(MailProgram(), arguments);
    if (!process.waitForFinished(MailStartTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw Exception(QStringLiteral("Nie można przekazać wiadomości do programu pocztowego %1: %2")
                            .arg(MailProgram(), process.errorString()));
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
