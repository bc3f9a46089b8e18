/*
 * Keeps the engine's process-wide settings in one state object and answers what depends on them:
 * which program function a name stands for, where a warning goes and which widget is the parent of
 * a dialog. The setters write that state and the other functions read it at each call, so a change
 * takes effect at once.
 */
#include "platform/reportengine/RbEngine.h"

#include "platform/reportengine/RbError.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace RbEngine {

namespace {

struct TState {
    TvhResolverProc Resolver = nullptr;
    bool ServerMode = false;
    TvhWarningHandler WarningHandler;
    int RedirectCount = 0;
};

TState& State()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static TState state;
    return state;
}

} // namespace

void SetResolver(TvhResolverProc resolver) { State().Resolver = resolver; }

QVariant CallProgramFunction(const QString& name, const QVariantList& args)
{
    TvhScriptFunction function = nullptr;
    if (State().Resolver) {
        const QString copy = name;
        // The resolver answers the function's address as a number. A 0 means an unknown name, just
        // as having no resolver does.
        const QVariant address = State().Resolver(reinterpret_cast<const char16_t*>(copy.utf16()));
        function = reinterpret_cast<TvhScriptFunction>(static_cast<quintptr>(address.toULongLong()));
    }
    if (!function)
        throw EReportError(QStringLiteral("Nieznana funkcja \"%1\".").arg(name));
    QVariant result;
    QString error;
    if (!function(args, result, error))
        throw EReportError(QStringLiteral("Błąd funkcji \"%1\": %2").arg(name, error));
    return result;
}

void SetServerMode(bool on) { State().ServerMode = on; }
bool ServerMode() { return State().ServerMode; }
void SetWarningHandler(const TvhWarningHandler& handler) { State().WarningHandler = handler; }

void Warn(const QString& text)
{
    if (State().ServerMode) {
        // Without a handler the warning is dropped, as no window may open in server mode.
        if (State().WarningHandler)
            State().WarningHandler(text);
        return;
    }
    QMessageBox::warning(DialogParent(nullptr), QStringLiteral("Raport"), text);
}

void Redirect() { ++State().RedirectCount; }
void UndoRedirect()
{
    // Stops at zero, so a surplus call does not cancel a later Redirect.
    if (State().RedirectCount > 0)
        --State().RedirectCount;
}

QWidget* DialogParent(QObject* owner)
{
    // An owner that is a widget wins over the redirection; for a null owner the cast gives null
    // and the count decides.
    if (auto* widget = qobject_cast<QWidget*>(owner))
        return widget;
    return State().RedirectCount > 0 ? QApplication::activeWindow() : nullptr;
}

} // namespace RbEngine
