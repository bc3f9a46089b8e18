#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

class QWidget;

// The process-wide state of the engine that the exports set: the program's function resolver,
// server mode with its warning handler, and the redirection of the engine's windows.
namespace RbEngine {

void SetResolver(TvhResolverProc resolver);
// Calls a program function by name; raises EReportError naming the function when it is unknown or fails.
QVariant CallProgramFunction(const QString& name, const QVariantList& args);

// In server mode the engine never opens a window.
void SetServerMode(bool on);
bool ServerMode();
void SetWarningHandler(const TvhWarningHandler& handler);
// What the engine would show: to the warning handler in server mode, in a message window otherwise.
void Warn(const QString& text);

// While redirected, the engine's windows take the application's active window as parent.
void Redirect();
void UndoRedirect();
QWidget* DialogParent(QObject* owner);

} // namespace RbEngine
