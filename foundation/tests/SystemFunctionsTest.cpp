/*
 * Tests class-name lookup, the Polish dialog texts, replaceable resource strings, routine
 * redirection and the Windows version text. The dialog texts are checked at three points: the
 * resource strings, Qt's translation lookup and the buttons Qt builds from it. The redirection
 * tests follow one record through installing, restoring, reinstalling and clearing, so their steps
 * depend on order.
 */
#include "foundation/system/FromEventKeyDown.h"
#include "foundation/system/SystemFunctions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <functional>

using namespace SystemFunctions;

namespace uTestForms {

// The namespace matters: Qt's meta-object reports the class name with it, which lets the test ask
// for both the short and the qualified form. Q_OBJECT in a source file also needs the .moc include
// at the end, which defines the meta-object.
class TTestBaseForm : public QDialog {
    Q_OBJECT
};

} // namespace uTestForms

class TTestKartotekaForm : public uTestForms::TTestBaseForm {
    Q_OBJECT
};

namespace {

TEST(SystemFunctionsTest, InheritsFromClassNameWalksTheAncestors)
{
    const TTestKartotekaForm form;
    // Matching ignores case and takes an ancestor's name with or without its namespace. The
    // namespace alone or an empty name matches nothing.
    const struct {
        const char* Name;
        bool Expected;
    } cases[] = {
        {"TTestKartotekaForm", true}, {"ttestbaseform", true}, {"uTestForms::TTestBaseForm", true},
        {"utestforms::ttestbaseform", true},
        {"QDialog", true},        {"QWidget", true}, {"QObject", true},         {"QLabel", false},
        {"uTestForms", false},        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InheritsFromClassName(&form, QString::fromLatin1(c.Name)), c.Expected) << c.Name;
    EXPECT_FALSE(InheritsFromClassName(nullptr, QStringLiteral("QObject")));
}

TEST(SystemFunctionsTest, DialogTextsArePolishFromStartUp)
{
    // Nothing is installed in the test itself, so the texts must already be in place. They are
    // compared exactly, including the ampersands that mark shortcut keys.
    const struct {
        TResourceString Resource;
        const char* Text;
    } cases[] = {
        {SMsgDlgWarning, "Ostrzeżenie"},
        {SMsgDlgError, "Błąd"},
        {SMsgDlgInformation, "Informacja"},
        {SMsgDlgConfirm, "Pytanie"},
        {SMsgDlgYes, "&Tak"},
        {SMsgDlgNo, "&Nie"},
        {SMsgDlgCancel, "Anuluj"},
        {SMsgDlgHelp, "&Pomoc"},
        {SMsgDlgHelpNone, "Brak dostępnej pomocy"},
        {SMsgDlgHelpHelp, "Pomoc"},
        {SMsgDlgAbort, "&Przerwij"},
        {SMsgDlgRetry, "&Ponów"},
        {SMsgDlgIgnore, "&Ignoruj"},
        {SMsgDlgAll, "&Wszystkie"},
        {SMsgDlgNoToAll, "Ni&e dla wsystkich"},
        {SMsgDlgYesToAll, "Tak dla &Wszystkich"},
        {SMsgDlgClose, "&Zamknij"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadResString(c.Resource), QString::fromUtf8(c.Text)) << c.Resource.SourceText;
        // Qt's own lookup with the same context and source must agree with LoadResString, since
        // widgets created by Qt use only this route.
        EXPECT_EQ(QCoreApplication::translate(c.Resource.Context, c.Resource.SourceText), QString::fromUtf8(c.Text))
            << c.Resource.SourceText;
    }
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Cancel"), QStringLiteral("Anuluj"));
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Close"), QStringLiteral("&Zamknij"));
}

TEST(SystemFunctionsTest, ConfirmationDialogAsksInPolish)
{
    // The dialog is inspected without being shown, so no event loop or user reply is needed.
    const auto dialog = CreateMessageDialog(QStringLiteral("Usunąć?"), QMessageBox::Question,
                                            QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pytanie"));
    EXPECT_EQ(dialog->button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(dialog->button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
    EXPECT_EQ(CreateMessageDialog(QString(), QMessageBox::Critical, QMessageBox::Ok)->windowTitle(),
              QStringLiteral("Błąd"));

    // A button box built directly by Qt must get the Polish texts too, without going through
    // CreateMessageDialog.
    QDialogButtonBox buttons(QDialogButtonBox::Abort | QDialogButtonBox::Retry | QDialogButtonBox::Ignore
                             | QDialogButtonBox::YesToAll | QDialogButtonBox::NoToAll | QDialogButtonBox::Help);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Abort)->text(), QStringLiteral("&Przerwij"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Retry)->text(), QStringLiteral("&Ponów"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ignore)->text(), QStringLiteral("&Ignoruj"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::YesToAll)->text(), QStringLiteral("Tak dla &Wszystkich"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::NoToAll)->text(), QStringLiteral("Ni&e dla wsystkich"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Help)->text(), QStringLiteral("&Pomoc"));
}

TEST(SystemFunctionsTest, HookedResourceStringReplacesTheText)
{
    // Uses a context of its own, because the hook is not undone here and would otherwise change a
    // text that other tests read.
    const TResourceString resource{"SystemFunctionsTest", "Original"};
    EXPECT_EQ(LoadResString(resource), QStringLiteral("Original"));
    HookResourceString(resource, QStringLiteral("Zmieniony"));
    EXPECT_EQ(LoadResString(resource), QStringLiteral("Zmieniony"));
    EXPECT_EQ(QCoreApplication::translate("SystemFunctionsTest", "Original"), QStringLiteral("Zmieniony"));
}

// For the input 2 this gives 3 and the replacement gives 20, so each result shows which routine
// ran.
int Original(int value) { return value + 1; }
int Replacement(int value) { return value * 10; }

TEST(SystemFunctionsTest, RedirectedRoutineRunsTheReplacementUntilRestored)
{
    using TRoutine = int (*)(int);
    // The redirection swaps what this pointer variable holds, so only calls made through the
    // variable are affected.
    TRoutine routine = Original;
    TCodeRedirect<TRoutine> redirect;
    EXPECT_FALSE(redirect);

    RedirectCode(redirect, &routine, TRoutine{Replacement});
    EXPECT_TRUE(redirect);
    EXPECT_EQ(routine(2), 20);

    // A second redirection of an active record changes nothing.
    RedirectCode(redirect, &routine, TRoutine{Original});
    EXPECT_EQ(routine(2), 20);

    RestoreCode(redirect);
    EXPECT_FALSE(redirect);
    EXPECT_EQ(routine(2), 3);
    // Restoring an inactive record is harmless: the original stays in place.
    RestoreCode(redirect);
    EXPECT_EQ(routine(2), 3);

    // A restored record still remembers the variable and the replacement, so it can be switched on
    // again without naming them.
    ReinstallRedirect(redirect);
    EXPECT_TRUE(redirect);
    EXPECT_EQ(routine(2), 20);

    UnhookProc(redirect);
    EXPECT_EQ(routine(2), 3);
    // Clearing makes the record forget both, which is why the following reinstall does nothing and
    // the record stays inactive.
    ClearRedirect(redirect);
    ReinstallRedirect(redirect);
    EXPECT_FALSE(redirect);
    EXPECT_EQ(routine(2), 3);
}

TEST(SystemFunctionsTest, HookProcRedirectsOnlyWithARecord)
{
    std::function<QString()> routine = [] { return QStringLiteral("platform"); };
    // The template argument is spelled out because a lambda is not itself a std::function. With a
    // null record there is nowhere to keep the original, and the routine stays as it was.
    HookProc<std::function<QString()>>(&routine, [] { return QStringLiteral("program"); }, nullptr);
    EXPECT_EQ(routine(), QStringLiteral("platform"));

    TCodeRedirect<std::function<QString()>> redirect;
    HookProc<std::function<QString()>>(&routine, [] { return QStringLiteral("program"); }, &redirect);
    EXPECT_EQ(routine(), QStringLiteral("program"));
    UnhookProc(redirect);
    EXPECT_EQ(routine(), QStringLiteral("platform"));
}

TEST(FromEventKeyDownTest, VersionTextComparesAsText)
{
    // Kernel major and minor numbers are padded to at least three digits after "002", so 5.15
    // gives "002.005.015". The padding makes text order follow numeric order; unpadded, "10" would
    // sort before "5".
    const QString version = FromEventKeyDown::GetWindowsVersionText();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^002\\.\\d{3,}\\.\\d{3,}$")).match(version).hasMatch())
        << version.toStdString();
    const QStringList kernel = QSysInfo::kernelVersion().split(u'.');
    EXPECT_EQ(version.section(u'.', 1, 1).toInt(), kernel.value(0).toInt());
    EXPECT_EQ(version.section(u'.', 2, 2).toInt(), kernel.value(1).toInt());
    EXPECT_GE(version, QStringLiteral("002.005.001"));
}

} // namespace

#include "SystemFunctionsTest.moc"
