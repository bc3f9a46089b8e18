/*
 * Replaces texts that Qt looks up, builds message boxes captioned with them, and tests an object's
 * class by name. The replacements sit in one shared translator: HookResourceString fills it,
 * LoadResString reads it before asking Qt, and CreateMessageDialog takes its captions from there.
 * The translator has to stay the last one installed for its texts to win, which
 * InstallTranslationUnderHooks preserves when another translation is added.
 */
#include "foundation/system/SystemFunctions.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QTranslator>

namespace SystemFunctions {

namespace {

// The program's replacements of the platform's texts, consulted by Qt like any translation.
class TResourceStringTranslator : public QTranslator {
public:
    void Hook(const char* context, const char* sourceText, const QString& text)
    {
        // A second hook of the same text replaces the first. The insert comes before the install
        // because Qt reports failure when an empty translator is installed.
        FTexts.insert(Key(context, sourceText), text);
        // Without an application object the text is only stored, and the next Hook tries the
        // install again.
        if (!FInstalled && QCoreApplication::instance() != nullptr)
            FInstalled = QCoreApplication::installTranslator(this);
    }

    bool Find(const char* context, const char* sourceText, QString& text) const
    {
        const auto found = FTexts.constFind(Key(context, sourceText));
        if (found == FTexts.constEnd())
            return false;
        text = found.value();
        return true;
    }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        QString text;
        // A null string makes Qt go on to the next translator; a hooked empty text would have to
        // be non-null to count as a translation.
        return Find(context, sourceText, text) ? text : QString();
    }

    // The base class would answer true here, as no translation file is loaded into it.
    bool isEmpty() const override { return FTexts.isEmpty(); }

    // Takes it out of the application's translations; true when it was there.
    bool Uninstall()
    {
        const bool installed = FInstalled;
        if (installed)
            QCoreApplication::removeTranslator(this);
        FInstalled = false;
        return installed;
    }
    void Install() { FInstalled = QCoreApplication::installTranslator(this); }

private:
    static QByteArray Key(const char* context, const char* sourceText)
    {
        // The separator byte keeps pairs apart that would otherwise join to the same key, such as
        // "AB" with "C" and "A" with "BC".
        return QByteArray(context) + '\x04' + QByteArray(sourceText);
    }

    QHash<QByteArray, QString> FTexts;
    bool FInstalled = false;
};

TResourceStringTranslator& Translator()
{
    // Created on first use, so hooking works even from another file's static initialisation.
    static TResourceStringTranslator translator;
    return translator;
}

QString ShortClassName(const char* className)
{
    const QString name = QString::fromLatin1(className);
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    // For "ns::TForm" the last "::" is at 2, so the name starts at 4: "TForm".
    return colons < 0 ? name : name.mid(colons + 2);
}

} // namespace

bool InheritsFromClassName(const QObject* object, const QString& name)
{
    if (object == nullptr)
        return false;
    // The walk starts at the object's own class and ends at QObject, so "QObject" matches any
    // non-null object.
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr; meta = meta->superClass()) {
        if (ShortClassName(meta->className()).compare(name, Qt::CaseInsensitive) == 0
            || QString::fromLatin1(meta->className()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void HookResourceString(const TResourceString& resource, const QString& text)
{
    Translator().Hook(resource.Context, resource.SourceText, text);
    // The GNOME theme looks up its button texts in its own context, so the same replacement is
    // stored there too.
    if (resource.GnomeSourceText != nullptr)
        Translator().Hook("QGnomeTheme", resource.GnomeSourceText, text);
}

QString LoadResString(const TResourceString& resource)
{
    QString text;
    // The table is asked directly, so a hooked text is found even while the translator is not
    // installed.
    if (Translator().Find(resource.Context, resource.SourceText, text))
        return text;
    return QCoreApplication::translate(resource.Context, resource.SourceText);
}

void SetPolishDialogTexts()
{
    HookResourceString(SMsgDlgWarning, QStringLiteral("Ostrzeżenie"));
    HookResourceString(SMsgDlgError, QStringLiteral("Błąd"));
    HookResourceString(SMsgDlgInformation, QStringLiteral("Informacja"));
    HookResourceString(SMsgDlgConfirm, QStringLiteral("Pytanie"));
    // The "&" marks the letter that serves as the button's keyboard shortcut.
    HookResourceString(SMsgDlgYes, QStringLiteral("&Tak"));
    HookResourceString(SMsgDlgNo, QStringLiteral("&Nie"));
    HookResourceString(SMsgDlgCancel, QStringLiteral("Anuluj"));
    HookResourceString(SMsgDlgHelp, QStringLiteral("&Pomoc"));
    HookResourceString(SMsgDlgHelpNone, QStringLiteral("Brak dostępnej pomocy"));
    HookResourceString(SMsgDlgHelpHelp, QStringLiteral("Pomoc"));
    HookResourceString(SMsgDlgAbort, QStringLiteral("&Przerwij"));
    HookResourceString(SMsgDlgRetry, QStringLiteral("&Ponów"));
    HookResourceString(SMsgDlgIgnore, QStringLiteral("&Ignoruj"));
    HookResourceString(SMsgDlgAll, QStringLiteral("&Wszystkie"));
    HookResourceString(SMsgDlgNoToAll, QStringLiteral("Ni&e dla wsystkich"));
    HookResourceString(SMsgDlgYesToAll, QStringLiteral("Tak dla &Wszystkich"));
    HookResourceString(SMsgDlgClose, QStringLiteral("&Zamknij"));
}

bool InstallTranslationUnderHooks(QTranslator& translator)
{
    // Qt asks the translation installed last first.
    TResourceStringTranslator& hooks = Translator();
    // When the hooks were not installed they stay out, and a later Hook puts them above this
    // translation.
    const bool hooked = hooks.Uninstall();
    const bool installed = QCoreApplication::installTranslator(&translator);
    if (hooked)
        hooks.Install();
    // Tells only whether the given translation was installed. Qt keeps just a pointer to it, so
    // the caller must keep it alive.
    return installed;
}

std::unique_ptr<QMessageBox> CreateMessageDialog(const QString& text, QMessageBox::Icon kind,
                                                 QMessageBox::StandardButtons buttons, QWidget* parent)
{
    QString caption;
    switch (kind) {
    case QMessageBox::Warning: caption = LoadResString(SMsgDlgWarning); break;
    case QMessageBox::Critical: caption = LoadResString(SMsgDlgError); break;
    case QMessageBox::Information: caption = LoadResString(SMsgDlgInformation); break;
    case QMessageBox::Question: caption = LoadResString(SMsgDlgConfirm); break;
    // A box without an icon has no matching caption text, so it carries the program's name.
    case QMessageBox::NoIcon: caption = QCoreApplication::applicationName(); break;
    }
    // The caller owns the box; with a parent given, it must be destroyed before that parent, which
    // deletes its children itself.
    return std::make_unique<QMessageBox>(kind, caption, text, buttons, parent);
}

} // namespace SystemFunctions
