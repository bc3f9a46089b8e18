/*
 * Finds a help page on disk and shows it in a modal window. Both hooks lead to PokazPomocProgramu,
 * which asks PlikPomocy for the path and falls back to a message when it gets an empty one.
 */
#include "shell/program/PomocProgramu.h"

#include "controls/grids/vhCxGridHooks.h"
#include "foundation/messages/komunikaty.h"
#include "windows/edit/HelpHooks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString PlikPomocy(int32_t AHelpContext, const QString& ATopic)
{
    static const QRegularExpression nazwa(QStringLiteral("^[A-Za-z0-9_]+$"));
    // A non-zero context wins over the topic: 120 with "start" looks for 120.html, 0 with "start"
    // for start.html. A negative context fails the pattern because of its minus sign.
    const QString strona = AHelpContext != 0 ? QString::number(AHelpContext) : ATopic;
    if (!nazwa.match(strona).hasMatch())
        return QString();
    const QString plik = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pomoc/%1.html").arg(strona));
    return QFileInfo(plik).isFile() ? plik : QString();
}

void PokazPomocProgramu(int32_t AHelpContext, const QString& ATopic)
{
    const QString plik = PlikPomocy(AHelpContext, ATopic);
    if (plik.isEmpty()) {
        Inf(QStringLiteral("Brak dostępnej pomocy"), 100);
        return;
    }
    QDialog okno;
    okno.setObjectName(QStringLiteral("fPomoc"));
    okno.setWindowTitle(QStringLiteral("Pomoc"));
    okno.resize(640, 480);
    auto* uklad = new QVBoxLayout(&okno);
    auto* tekst = new QTextBrowser(&okno);
    tekst->setObjectName(QStringLiteral("TB_Pomoc"));
    // Links stay inside the help folder; nothing is handed to other programs.
    tekst->setOpenExternalLinks(false);
    // Relative links and pictures in a page are looked up in the folder of that page.
    tekst->setSearchPaths({QFileInfo(plik).absolutePath()});
    tekst->setSource(QUrl::fromLocalFile(plik));
    uklad->addWidget(tekst);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Close, &okno);
    // The Close button has the reject role, so it emits rejected and not accepted.
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &okno, &QDialog::reject);
    uklad->addWidget(przyciski);
    okno.exec();
}

void ZainstalujPomocProgramu()
{
    EditHelp::PokazPomoc = &PokazPomocProgramu;
    // The grid hook carries no topic, so the lambda adapts it to the two-argument function.
    vhCxGridHooks.ShowHelp = [](int32_t AHelpContext) { PokazPomocProgramu(AHelpContext, QString()); };
}
