/*
 * Runs the toolbox helpers against real Qt objects, real child processes and the real system error
 * texts, and pins the numbers behind the enums. Warnings are observed by swapping the Qt message
 * handler: while a WarningCapture lives, they collect in LoggedWarnings for the test to read. The
 * cursor tests share the application's override cursor stack, which their fixture empties
 * afterwards. The process tests let a generated script leave its arguments in the fixture's
 * directory and read them back once the call returns.
 */
#include "foundation/toolbox/GlobalEnums.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <stdexcept>

using namespace Global;

namespace {

TEST(GlobalEnumsTest, StoredOrdinalsReadBackAsTheSameValues)
{
    EXPECT_EQ(CtrlF3, 15);
    EXPECT_EQ(CtrlA, 61);
    // The entries sit mostly at the ends of each run of keys, because an enumerator added or
    // removed inside a run shifts the later ones. CtrlF1 is 13, so CtrlF3 is 15 and CtrlF12 is 24;
    // ShiftF1 is 26, so ShiftF12 is 37.
    const struct {
        int Ordinal;
        Tklawisz Key;
    } keys[] = {{0, F0},          {12, F12},         {13, CtrlF1},      {24, CtrlF12},
                {25, CtrlC},      {26, ShiftF1},     {37, ShiftF12},    {38, AltF1},
                {49, AltF12},     {50, ShiftCtrlF2}, {55, ShiftCtrlE},  {56, CtrlK},
                {59, CtrlDown},   {61, CtrlA}};
    for (const auto& key : keys)
        EXPECT_EQ(static_cast<Tklawisz>(static_cast<uint8_t>(key.Ordinal)), key.Key) << key.Ordinal;

    // Numbers are cast to names here, so reordering an enum fails even where code that uses only
    // the names would still compile and run.
    EXPECT_EQ(static_cast<TNullBoolean>(2), nbTrue);
    EXPECT_EQ(static_cast<TRodzajKlepydra>(1), rklMalaStrzalka);
    EXPECT_EQ(static_cast<TPakerKind>(3), pkWinRar);
    EXPECT_EQ(static_cast<TKtorePozycje>(2), kpWszystkie);
    EXPECT_EQ(static_cast<TServiceCreatedBy>(2), scbPlugins);
    EXPECT_EQ(static_cast<TRodzajDeklarIntrastat>(2), rdiKorektaZglo);
    EXPECT_EQ(static_cast<TwybDruk>(6), wdEDeklaracje);
    EXPECT_EQ(static_cast<TTypeGoTO>(23), gtBOM);
    EXPECT_EQ(static_cast<TTypeGoTO>(30), gtKJ_Karta);
}

TEST(GlobalEnumsTest, FreshHolderIsNotYetKnown)
{
    struct Holder {
        // The empty braces set the value to zero, so nbNull has to remain the enumerator with
        // value 0 for a new holder to start as unknown.
        TNullBoolean Known{};
    } holder;
    EXPECT_EQ(holder.Known, nbNull);
}

TEST(GlobalEnumsTest, ParametrKeepsAtMostTwentyCharacters)
{
    // Of the 26 letters the first 20 are kept, so the text ends at "t"; the excess is dropped
    // without an exception.
    const TParametr parametr(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(parametr.Text(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(TParametr(QStringLiteral("-a")).Text(), QStringLiteral("-a"));
}

// Messages without a window reach the log; the tests read them there.
QStringList LoggedWarnings;

// A Qt message handler is a plain function pointer and cannot carry an object, hence the list at
// namespace scope. Messages of other types are dropped and not passed on to the previous handler.
void CaptureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        LoggedWarnings << message;
}

// Bounds the capture by scope: the constructor installs the handler and starts with an empty list,
// the destructor puts the earlier handler back. The list itself keeps its entries until the next
// capture, so read it while the capture that filled it is alive.
class WarningCapture {
public:
    WarningCapture() : FPrevious(qInstallMessageHandler(CaptureWarnings)) { LoggedWarnings.clear(); }
    ~WarningCapture() { qInstallMessageHandler(FPrevious); }

private:
    QtMessageHandler FPrevious;
};

// Having no override cursor reads as the arrow, which spares the shape checks a null test. Whether
// the stack is really empty is checked separately through overrideCursor().
Qt::CursorShape CurrentShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

class KlepsydraTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each restore pops a single entry, so the loop runs until the stack is empty. Otherwise a
        // failed test, or one that ends with a cursor still set, would change the starting state
        // of the next.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(KlepsydraTest, NestedCallsKeepTheWaitCursorUntilTheOuterHide)
{
    ShowKlepsydra(false, rklZwykla);
    ShowKlepsydra(false, rklMalaStrzalka);
    ShowKlepsydra(false, rklZwykla);
    // A show of the other kind in between leaves the wait shape in place. Three shows need three
    // hides: after two hides one level is still open.
    EXPECT_EQ(CurrentShape(), Qt::WaitCursor);
    HideKlepsydra(false);
    HideKlepsydra(false);
    EXPECT_EQ(CurrentShape(), Qt::WaitCursor);
    HideKlepsydra(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(KlepsydraTest, ForceSetsTheKindAndRestoresAtOnce)
{
    ShowKlepsydra(false, rklZwykla);
    // A forced show changes the shape even though a nesting is already open.
    ShowKlepsydra(true, rklMalaStrzalka);
    EXPECT_EQ(CurrentShape(), Qt::BusyCursor);
    ShowKlepsydra(false, rklZwykla);
    // One forced hide ends the levels opened by all three shows.
    HideKlepsydra(true);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The nesting ended with the forced hide: one more show needs one hide.
    ShowKlepsydra(false, rklZwykla);
    // Had the forced hide only removed the cursor and kept its count, this single hide would leave
    // the cursor on.
    HideKlepsydra(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(KlepsydraTest, AnotherCursorSetMeanwhileStartsANewNesting)
{
    ShowKlepsydra(false, rklZwykla);
    ShowKlepsydra(false, rklZwykla);
    // changeOverrideCursor replaces the top entry without pushing a new one, so the two shows
    // counted so far no longer describe what is displayed.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::IBeamCursor));
    ShowKlepsydra(false, rklZwykla);
    EXPECT_EQ(CurrentShape(), Qt::WaitCursor);
    // One hide must be enough. A count carried on from the first two shows would stand at three
    // and keep the wait cursor.
    HideKlepsydra(false);
    EXPECT_NE(CurrentShape(), Qt::WaitCursor);
}

TEST(GlobalSystemTest, SystemErrorTexts)
{
    char buffer[256];
    // This strerror_r returns the text, which need not lie in the buffer, so the returned pointer
    // is used and not the buffer.
    const QString expected = QString::fromLocal8Bit(strerror_r(ENOENT, buffer, sizeof buffer));
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(SysErrorText(ENOENT), expected);
    // For a number without a text of its own, the message carries both that number and EINVAL, the
    // error reported by the lookup itself.
    EXPECT_EQ(SysErrorText(99999), QStringLiteral("Error in GetErrorString(99999) : %1").arg(EINVAL));
    // Set directly before the call, since any library call in between could overwrite errno.
    errno = EACCES;
    EXPECT_EQ(LastErrorText(), SysErrorText(EACCES));
}

// Script() writes a program and WrittenArguments() reads what it recorded. GoogleTest builds a new
// fixture object for each test, so every test gets its own FDir.
class RunAndWaitTest : public ::testing::Test {
protected:
    // A program that writes its arguments, one a line, after a pause.
    QString Script(const QByteArray& pause = "0.3")
    {
        // The blank in the file name checks that the program path survives as one piece. The
        // script writes next to itself, whatever the working directory, and only after the pause,
        // so a call that returned early would find no args.txt.
        const QString path = FDir.Write(QStringLiteral("program with blank.sh"),
                                        "#!/bin/sh\nsleep " + pause
                                            + "\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A missing file yields a marker text, so a program that never ran shows up differently from
    // one that ran without arguments.
    QStringList WrittenArguments() const
    {
        QFile file(FDir.File(QStringLiteral("args.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not written>")};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Each line ends with a line feed, so splitting "a b\nc\n" gives a third, empty part that
        // is no argument.
        lines.removeLast();
        return lines;
    }

    vhtest::TempDir FDir;
};

TEST_F(RunAndWaitTest, ParametersBecomeArgumentsAndTheCallWaitsForTheEnd)
{
    // Without QuoteAll a semicolon separates arguments and a blank does not: "a b;c" gives "a b"
    // and "c". In the third case the leading dash and quote are dropped and the rest splits at
    // blanks outside quotes. With QuoteAll the semicolon is ordinary text, so the last case ends
    // in "a b;c".
    const struct {
        QString Parameters;
        bool QuoteAll;
        QStringList Arguments;
    } cases[] = {
        {QStringLiteral("a b;c"), false, {QStringLiteral("a b"), QStringLiteral("c")}},
        {QStringLiteral("jeden"), false, {QStringLiteral("jeden")}},
        {QStringLiteral("-\"/S \"C:\\Program Files\" x"), false,
         {QStringLiteral("/S"), QStringLiteral("C:\\Program Files"), QStringLiteral("x")}},
        {QStringLiteral("-x \"a b\";c"), true, {QStringLiteral("-x"), QStringLiteral("a b;c")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Parameters.toStdString());
        // Removes the result of the previous case, which could otherwise pass for this one.
        QFile::remove(FDir.File(QStringLiteral("args.txt")));
        EXPECT_TRUE(RunAndWait(Script(), 1, c.Parameters, false, c.QuoteAll));
        EXPECT_EQ(WrittenArguments(), c.Arguments);
    }
}

TEST_F(RunAndWaitTest, ProcessesEventsWhileWaitingOnlyWhenAsked)
{
    bool fired = false;
    // A zero timer fires only when events are processed. It therefore stays pending through the
    // first call, although that lasts a second, and fires within the second call.
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_TRUE(RunAndWait(Script("1"), 1, QString(), false, false));
    EXPECT_FALSE(fired);
    EXPECT_TRUE(RunAndWait(Script("1"), 1, QString(), true, false));
    EXPECT_TRUE(fired);
}

TEST_F(RunAndWaitTest, MissingProgramIsFalseWithoutAMessage)
{
    WarningCapture capture;
    // A path that does not exist is an expected outcome: the caller learns of it from the result
    // alone.
    EXPECT_FALSE(RunAndWait(FDir.File(QStringLiteral("brak.sh")), 1, QString(), false, false));
    EXPECT_TRUE(LoggedWarnings.isEmpty());
}

TEST_F(RunAndWaitTest, ProgramThatCannotStartIsReportedWithItsErrorNumber)
{
    const QString path = FDir.Write(QStringLiteral("not-executable.sh"), "#!/bin/sh\n");
    // The file exists but has no execute bit, so starting it fails with EACCES; this is the case
    // that does produce a message.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    WarningCapture capture;
    EXPECT_FALSE(RunAndWait(path, 1, QString(), false, false));
    // ASSERT ends the test here if nothing was logged, because first() must not be called on an
    // empty list.
    ASSERT_EQ(LoggedWarnings.size(), 1);
    EXPECT_TRUE(LoggedWarnings.first().contains(QStringLiteral("Blad uruchamiania, kod: %1").arg(EACCES)));
}

TEST(GlobalSystemTest, ServiceStateOfUnknownServiceAndOtherMachineIsFalse)
{
    EXPECT_FALSE(IsServiceRunning(QStringLiteral("vh-no-such-service-here"), QString()));
    // A name that looks like a command-line option has to be answered like any unknown service.
    EXPECT_FALSE(IsServiceRunning(QStringLiteral("-h"), QString()));
    // Naming another machine gives false whatever the state of the local service.
    EXPECT_FALSE(IsServiceRunning(QStringLiteral("cron"), QStringLiteral("\\\\SERWER-ZDALNY")));
}

TEST(GlobalSystemTest, SmallProcessIsNotMemoryHigh)
{
    EXPECT_FALSE(IsProcessMemoryHigh());
}

TEST(GlobalSystemTest, ColoursAreShiftedPerChannelWithinRange)
{
    // The shift is added to each channel on its own: F0+0F is FF, DF+0F is EE, D0+0F is DF. No
    // carry may run into the neighbouring channel.
    EXPECT_EQ(LightenColor(TColor(0xF0DFD0), 15), TColor(0xFFEEDF));
    // 16 minus 30 stops at 0; a borrow would spill into the other channels.
    EXPECT_EQ(DarkenColor(TColor(0x000010), 30), TColor(0x000000));
    EXPECT_EQ(DarkenColor(TColor(0x204060), 0x20), TColor(0x002040));
    // Blue-green-red: the low byte is red.
    EXPECT_EQ(ColorToQColor(TColor(0x0000FF)), QColor(255, 0, 0));
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), TColor(0x030201));
    // 250+10 is cut to 255 while the other channels move by the full 10.
    EXPECT_EQ(LightenColor(QColor(250, 10, 0), 10), QColor(255, 20, 10));
    EXPECT_EQ(DarkenColor(QColor(250, 10, 0), 20), QColor(230, 0, 0));
}

TEST(GlobalSystemTest, PaletteColoursAreResolvedBeforeShifting)
{
    // With FF in the high byte the value names a palette entry and is not a blue-green-red colour.
    // Shifting the raw number would change which entry is meant, so it has to be resolved first.
    const TColor buttonFace = static_cast<TColor>(0xFF00000F);
    const TColor windowBackground = static_cast<TColor>(0xFF000005);
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(ColorToQColor(buttonFace), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(LightenColor(buttonFace, 23), QColorToColor(LightenColor(palette.color(QPalette::Button), 23)));
    EXPECT_EQ(DarkenColor(windowBackground, 15), QColorToColor(DarkenColor(palette.color(QPalette::Base), 15)));
}

TEST(GlobalSystemTest, TextExtentMeasuresAsALabel)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A real label supplies the expected size, so the test follows the fonts and style of the
    // machine and needs no fixed pixel numbers.
    const auto labelSize = [&font](const QString& text) {
        QLabel label(text);
        label.setFont(font);
        label.adjustSize();
        return label.size();
    };
    const QString text = QStringLiteral("Wartość");
    EXPECT_EQ(TextExtentInFont(text, &font, u'W'), labelSize(text).width());
    EXPECT_EQ(TextExtentInFont(text, &font, u'w'), labelSize(text).width());
    EXPECT_EQ(TextExtentInFont(text, &font, u'H'), labelSize(text).height());
    EXPECT_EQ(TextExtentInFont(text, &font, u'h'), labelSize(text).height());
    const QString twoLines = QStringLiteral("Pierwsza\ndruga");
    EXPECT_EQ(TextExtentInFont(twoLines, &font, u'H'), labelSize(twoLines).height());
    EXPECT_GT(TextExtentInFont(twoLines, &font, u'H'), labelSize(text).height());
    // The ampersand marks a mnemonic in a label and takes no width.
    EXPECT_EQ(TextExtentInFont(QStringLiteral("&Plik"), &font, u'W'), TextExtentInFont(QStringLiteral("Plik"), &font, u'W'));
    // Empty text, a null font and a letter other than W or H in either case all measure 0.
    EXPECT_EQ(TextExtentInFont(QString(), &font, u'H'), 0);
    EXPECT_EQ(TextExtentInFont(text, nullptr, u'H'), 0);
    EXPECT_EQ(TextExtentInFont(text, &font, QChar()), 0);
    EXPECT_EQ(TextExtentInFont(text, &font, u'x'), 0);
}

TEST(GlobalSystemTest, HotKeyHints)
{
    EXPECT_EQ(HotKeyHint(3, QStringLiteral("Dopisz")), QStringLiteral("F3: Dopisz"));
    EXPECT_EQ(HotKeyHint(5, QStringLiteral("Popraw")), QStringLiteral("F5: Popraw"));
    EXPECT_EQ(HotKeyHint(8, QStringLiteral("Usuń")), QStringLiteral("F8: Usuń"));
    // A key without a hint gives an empty text, not "F4: Nic".
    EXPECT_EQ(HotKeyHint(4, QStringLiteral("Nic")), QString());
}

TEST(GlobalSystemTest, VariantToIntegerWithZeroForNothing)
{
    EXPECT_EQ(VarToIntDef0(QVariant()), 0);
    // A variant that has a type but no value counts as nothing, just like an invalid one.
    EXPECT_EQ(VarToIntDef0(QVariant(QMetaType::fromType<int>())), 0);
    EXPECT_EQ(VarToIntDef0(QVariantList{1, 2}), 0);
    EXPECT_EQ(VarToIntDef0(42), 42);
    EXPECT_EQ(VarToIntDef0(qlonglong(-7)), -7);
    EXPECT_EQ(VarToIntDef0(QStringLiteral("123")), 123);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(VarToIntDef0(2.5), 2);
    EXPECT_EQ(VarToIntDef0(3.5), 4);
    // True is -1, as in OLE variants, not the 1 of C++.
    EXPECT_EQ(VarToIntDef0(true), -1);
    // Zero stands only for a missing value. Text that is no number, and numbers beyond 32 bits
    // such as 2 to the 40th, raise an exception.
    EXPECT_THROW(VarToIntDef0(QStringLiteral("abc")), EVariantError);
    EXPECT_THROW(VarToIntDef0(qlonglong(1) << 40), EVariantError);
    EXPECT_THROW(VarToIntDef0(1e12), EVariantError);
}

TEST(GlobalSystemTest, ReportMessageShowsRaisesOrIgnores)
{
    {
        // The inner block ends this capture before the exception case begins.
        WarningCapture capture;
        ReportMessage(QStringLiteral("Brak dostępu"), ieToScreen, true);
        ReportMessage(QStringLiteral("Brak dostępu"), ieToScreen, false);
        ASSERT_EQ(LoggedWarnings.size(), 2);
        EXPECT_TRUE(LoggedWarnings[0].contains(QStringLiteral("Brak dostępu")));
        EXPECT_TRUE(LoggedWarnings[1].contains(QStringLiteral("Brak dostępu")));
    }
    try {
        ReportMessage(QStringLiteral("Brak dostępu"), ieException, false);
        // Reached only if ReportMessage returns, which would mean that the exception was not
        // raised.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak dostępu"));
    }
    WarningCapture capture;
    // The value 5 must neither log nor raise; an escaping exception would fail the test too.
    ReportMessage(QStringLiteral("x"), static_cast<TInfoAboutErrors>(5), true);
    EXPECT_TRUE(LoggedWarnings.isEmpty());
}

TEST(GlobalSystemTest, UniqueNamesCountUp)
{
    const QString first = NextUniqueName();
    ASSERT_TRUE(first.startsWith(QStringLiteral("vh_")));
    // Skips "vh_". toInt gives 0 for text that is no number, so the check for at least 1 also
    // proves that digits follow. The count starts from what is read here because earlier calls in
    // the process may have advanced it.
    const int number = first.mid(3).toInt();
    EXPECT_GE(number, 1);
    EXPECT_EQ(NextUniqueName(), QStringLiteral("vh_%1").arg(number + 1));
}

TEST(GlobalSystemTest, WaitMsWaitsAtLeastTheTime)
{
    QElapsedTimer timer;
    timer.start();
    WaitMs(50);
    // Only the lower bound is checked, as the upper one depends on the load of the machine.
    EXPECT_GE(timer.elapsed(), 50);
}

TEST(GlobalSystemTest, OnlyTheSilentAbortIsAnAbort)
{
    EXPECT_FALSE(IsNotAbort(EAbort()));
    EXPECT_TRUE(IsNotAbort(Exception(QStringLiteral("x"))));
    // An exception from outside the Exception family counts as an ordinary error.
    EXPECT_TRUE(IsNotAbort(std::runtime_error("x")));
}

TEST(GlobalSystemTest, StayOnTopKeepsTheWindowWhereItIs)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    QLineEdit edit(&window);
    window.show();
    const QRect geometry = window.geometry();
    // The control is passed, yet its top-level window has to change. Qt hides a window when its
    // flags change, so the helper must show it again at the same place.
    SetStayOnTop(&edit, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);
    // An attribute set for showing the window again must not stay behind, or later shows would not
    // activate it.
    EXPECT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    SetStayOnTop(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);
}

TEST(GlobalSystemTest, FocusNeedsAVisibleEnabledFormAndAFocusableControl)
{
    QWidget form;
    QLineEdit edit(&form);
    QLabel label(QStringLiteral("x"), &form);
    EXPECT_FALSE(CanFocusInForm(&edit));
    form.show();
    EXPECT_TRUE(CanFocusInForm(&edit));
    // A label has no focus policy by default, so it is refused even on a visible form.
    EXPECT_FALSE(CanFocusInForm(&label));
    EXPECT_FALSE(CanFocusInForm(nullptr));
    edit.setEnabled(false);
    EXPECT_FALSE(CanFocusInForm(&edit));
    // The control is enabled again so that the next check depends on the form alone.
    edit.setEnabled(true);
    form.setEnabled(false);
    EXPECT_FALSE(CanFocusInForm(&edit));
}

TEST(GlobalSystemTest, ButtonTakesThePictureOfTheList)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    QPushButton button;
    // The index counts from 0, so 1 picks the blue picture; for a list of one the same index is
    // out of range.
    AssignPngFromImageList(&button, {red, blue}, 1);
    ASSERT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.icon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_THROW(AssignPngFromImageList(&button, {red}, 1), EListError);
}

} // namespace
