#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <utility>

class QObject;
class QTranslator;
class QWidget;

// Polish texts for the platform's standard dialogs, class tests by name and redirectable routines.
namespace SystemFunctions {

// True when the object's class or one of its ancestors is called `name` (without regard to case), by its
// short name or by its namespace-qualified name. False for no object.
bool InheritsFromClassName(const QObject* object, const QString& name);

// A text of the platform, known by the translation context and source text Qt looks it up with.
// A button text that the GNOME theme words differently names that wording too.
struct TResourceString {
    const char* Context;
    const char* SourceText;
    const char* GnomeSourceText = nullptr;
};

inline constexpr TResourceString SMsgDlgWarning{"SystemFunctions", "Warning"};
inline constexpr TResourceString SMsgDlgError{"SystemFunctions", "Error"};
inline constexpr TResourceString SMsgDlgInformation{"SystemFunctions", "Information"};
inline constexpr TResourceString SMsgDlgConfirm{"SystemFunctions", "Confirm"};
inline constexpr TResourceString SMsgDlgYes{"QPlatformTheme", "&Yes"};
inline constexpr TResourceString SMsgDlgNo{"QPlatformTheme", "&No"};
inline constexpr TResourceString SMsgDlgCancel{"QPlatformTheme", "Cancel", "&Cancel"};
inline constexpr TResourceString SMsgDlgHelp{"QPlatformTheme", "Help"};
inline constexpr TResourceString SMsgDlgHelpNone{"SystemFunctions", "No help available"};
inline constexpr TResourceString SMsgDlgHelpHelp{"SystemFunctions", "Help"};
inline constexpr TResourceString SMsgDlgAbort{"QPlatformTheme", "Abort"};
inline constexpr TResourceString SMsgDlgRetry{"QPlatformTheme", "Retry"};
inline constexpr TResourceString SMsgDlgIgnore{"QPlatformTheme", "Ignore"};
inline constexpr TResourceString SMsgDlgAll{"SystemFunctions", "&All"};
inline constexpr TResourceString SMsgDlgNoToAll{"QPlatformTheme", "N&o to All"};
inline constexpr TResourceString SMsgDlgYesToAll{"QPlatformTheme", "Yes to &All"};
inline constexpr TResourceString SMsgDlgClose{"QPlatformTheme", "Close", "&Close"};

// From then on the platform shows `text` wherever it shows the resource string.
void HookResourceString(const TResourceString& resource, const QString& text);
// The text the platform shows for the resource string now.
QString LoadResString(const TResourceString& resource);

// The Polish dialog texts; done once when the application starts, before any window exists.
void SetPolishDialogTexts();
// Installs a translation of the platform's texts under the hooked ones: where both have a text, the hooked one
// is shown. False when the application does not take it.
bool InstallTranslationUnderHooks(QTranslator& translator);

// A message dialog of the platform: the caption of its kind (warning, error, information, confirmation),
// the text and the buttons.
std::unique_ptr<QMessageBox> CreateMessageDialog(const QString& text, QMessageBox::Icon kind,
                                                 QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);

// A redirection of a routine that its callers call through a routine variable (a function pointer or
// std::function): while active, the variable holds the replacement. A cleared record is inactive.
template <typename TRoutine>
struct TCodeRedirect {
    TRoutine* Routine = nullptr;
    TRoutine Replacement{};
    TRoutine Saved{};
    bool Active = false;

    explicit operator bool() const { return Active; }
};

// Nothing happens when the record is already active.
template <typename TRoutine>
void RedirectCode(TCodeRedirect<TRoutine>& redirect, TRoutine* routine, TRoutine replacement)
{
    if (redirect.Active)
        return;
    redirect.Routine = routine;
    redirect.Replacement = std::move(replacement);
    redirect.Saved = std::exchange(*routine, redirect.Replacement);
    redirect.Active = true;
}

// Nothing happens for an inactive record.
template <typename TRoutine>
void RestoreCode(TCodeRedirect<TRoutine>& redirect)
{
    if (!redirect.Active)
        return;
    *redirect.Routine = std::move(redirect.Saved);
    redirect.Saved = TRoutine{};
    redirect.Active = false;
}

// Redirects again with the routine and replacement the record keeps, when it is inactive.
template <typename TRoutine>
void ReinstallRedirect(TCodeRedirect<TRoutine>& redirect)
{
    if (!redirect.Active && redirect.Routine != nullptr)
        RedirectCode(redirect, redirect.Routine, redirect.Replacement);
}

template <typename TRoutine>
void HookProc(TRoutine* routine, TRoutine replacement, TCodeRedirect<TRoutine>* redirect)
{
    if (redirect != nullptr)
        RedirectCode(*redirect, routine, std::move(replacement));
}

template <typename TRoutine>
void UnhookProc(TCodeRedirect<TRoutine>& redirect)
{
    RestoreCode(redirect);
}

template <typename TRoutine>
void ClearRedirect(TCodeRedirect<TRoutine>& redirect)
{
    redirect = TCodeRedirect<TRoutine>{};
}

} // namespace SystemFunctions
