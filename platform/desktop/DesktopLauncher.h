#pragma once

#include <QString>
#include <QStringList>

// The one way the program reaches the desktop: a message handed to the user's mail client (xdg-email,
// which shows the client's compose window) and a generated document opened in the desktop's viewer.
// Executables and scripts are never launched.
namespace DesktopLauncher {

// The mail program; tests put a recording script here.
QString MailProgram();
void SetMailProgram(const QString& program);

// Whether a desktop mail program can take a message here: a display (X11 or Wayland) for its window, and the
// mail program itself.
bool MailProgramAvailable();

// Opens the compose window with the subject, the recipients, one attachment per file and the body when one is
// given. The windows keep drawing themselves while the mail program runs (BusyWait); one still running after
// a while has opened a mail client of its own and is left to the user. Raises Exception when the mail program
// cannot be started or refuses the message, with the program's own message, and for a recipient that the
// program would read as an option or a second line.
void ComposeMail(const QString& subject, const QStringList& recipients, const QStringList& attachments,
                 const QString& body = QString());

// Opens an existing generated document (PDF, picture, text, HTML, RTF, table file) in its viewer;
// anything else is refused with Exception.
void OpenDocument(const QString& fileName);

// http and https addresses only.
void OpenWebAddress(const QString& address);

} // namespace DesktopLauncher
