/*
 * Drives the input parameter window as a user would and checks what ends up in the parameter list,
 * in the settings folder and in the user's profile folder. Since the window runs modally, each
 * test that opens it first hands a callback to WhenModal and only then makes the blocking call;
 * the callback fills the frames and closes the window. The first fixture supplies a hand-made list
 * and temporary settings, and the second adds a database with a defined procedure. Folders, user
 * id and the three InputParamsHooks pointers are global, so they are put back after use.
 */
#include "windows/dialogs/oInputParamsEd.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/tests/ControlsTestSupport.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/procedures/uInputParamsHooks.h"
#include "report-server/procedures/uProcDef.h"
#include "report-server/procedures/uProcDefBibl.h"
#include "report-server/tests/ExecuteRaportTestDatabase.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The last flag becomes 1 or 0 in the constructor; with 0 the parameter stays in the list but gets
// no frame in the window.
std::unique_ptr<TParametrProcDef> Parametr(int id, const QString& name, const QString& title, const QString& type,
                                           TParamsType kind, const QString& value, bool ask = true)
{
    auto parametr = std::make_unique<TParametrProcDef>(id, name, title, type, QString(), kind, 1, ask ? 1 : 0, 0);
    parametr->SetValue(value);
    return parametr;
}

// Holds five parameters whose ids run from 1 to 5, while GetParametr and the frame names count
// from 0: KURS has id 2, sits at index 1 and is edited in "frParam1".
class InputParamsEdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FSettings.isValid());
        // The old globals must be saved before the next lines overwrite them, because TearDown
        // restores from these copies.
        FSavedDir = zg_UstawieniaKatalog;
        FSavedUser = zg_UstawieniaUserId;
        zg_UstawieniaKatalog = FSettings.path();
        zg_UstawieniaUserId = 7;
        FList.AddParametr(Parametr(1, QStringLiteral("KWOTA"), QStringLiteral("Kwota"), QStringLiteral("NUMERIC(18,2)"),
                                   ptNumeric, QStringLiteral("12,5")));
        FList.AddParametr(Parametr(2, QStringLiteral("KURS"), QStringLiteral("Kurs"), QStringLiteral("NUMERIC(18,6)"),
                                   ptNumeric, QString()));
        FList.AddParametr(Parametr(3, QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), QStringLiteral("VARCHAR(40)"),
                                   ptVarchar, QStringLiteral("abc")));
        // The stored text carries a "Data:" prefix and puts the day first, so it means 1 February
        // 2024. It comes back from the window without the prefix.
        FList.AddParametr(Parametr(4, QStringLiteral("OD"), QStringLiteral("Od dnia"), QStringLiteral("TIMESTAMP"),
                                   ptTimeStamp, QStringLiteral("Data:01-02-2024")));
        FList.AddParametr(Parametr(5, QStringLiteral("CICHY"), QStringLiteral("Cichy"), QStringLiteral("INTEGER"),
                                   ptInteger, QStringLiteral("3"), false));
    }
    void TearDown() override
    {
        zg_UstawieniaKatalog = FSavedDir;
        zg_UstawieniaUserId = FSavedUser;
    }

    TPolishDates FDates;
    QTemporaryDir FSettings;
    QString FSavedDir;
    int32_t FSavedUser = 0;
    TListParamsProcDef FList{klpInput, 12};
};

TEST_F(InputParamsEdTest, OneFrameForEachAskedParameterAndValuesGoBackEvenOnCancel)
{
    TfInputParamsEd window(nullptr, 12);
    // Registered before Run, which returns only once the window is closed. The callback therefore
    // has to end by closing it, here with Escape.
    wintest::WhenModal([&](QWidget*) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Parametry wejściowe"));
        auto* kwota = window.findChild<TfrParam*>(QStringLiteral("frParam0"));
        auto* kurs = window.findChild<TfrParam*>(QStringLiteral("frParam1"));
        auto* date = window.findChild<TfrParamDataTime*>(QStringLiteral("frParamDataTime3"));
        ASSERT_NE(kwota, nullptr);
        ASSERT_NE(kurs, nullptr);
        ASSERT_NE(date, nullptr);
        // Index 4 is CICHY, created with ask set to false, so no frame may carry its number.
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("frParam4")), nullptr);
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("bWarPresZest")), nullptr);
        EXPECT_EQ(kwota->NumericPrecision(), 2);
        EXPECT_EQ(kwota->QE->Precision(), 2);
        // KURS is declared with six decimals but its frame offers four, while the two decimals of
        // KWOTA stay as declared.
        EXPECT_EQ(kurs->NumericPrecision(), 4);
        EXPECT_EQ(kwota->QE->width(), 95);
        EXPECT_EQ(date->DateEdit->Date(), TDateTime::EncodeDate(2024, 2, 1));
        EXPECT_GE(window.width(), TfInputParamsEd::MinimumWidth);
        EXPECT_GE(window.height(), TfInputParamsEd::MinimumHeight);
        window.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("input-params-window.png")));
        kurs->QE->setFocus();
        // KURS starts empty, so the typed text is its whole value, and index 1 must hold "4,25"
        // after Run even though Escape makes Run return false.
        QTest::keyClicks(kurs->QE, QStringLiteral("4,25"));
        window.resize(430, 400);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(window.Run(false, &FList));
    EXPECT_EQ(FList.GetParametr(1)->Value(), QStringLiteral("4,25"));
    EXPECT_EQ(FList.GetParametr(3)->Value(), QStringLiteral("01-02-2024"));
    EXPECT_EQ(FList.GetParametr(4)->Value(), QStringLiteral("3"));
}

// The inner block destroys the first window before the second is built, so the height of 420 can
// only arrive through the saved settings. The second window gets 99 instead of 12, which shows
// that the size is shared between procedures.
TEST_F(InputParamsEdTest, TheWindowSizeIsKeptForTheNextProcedure)
{
    {
        TfInputParamsEd window(nullptr, 12);
        wintest::WhenModal([&](QWidget*) {
            window.resize(430, 420);
            window.BBzapisz->click();
        });
        EXPECT_TRUE(window.Run(false, &FList));
    }
    TfInputParamsEd again(nullptr, 99);
    int height = 0;
    wintest::WhenModal([&](QWidget*) {
        // Measured while the window is open, before the click closes it.
        height = again.height();
        again.BBzapisz->click();
    });
    again.Run(false, &FList);
    EXPECT_EQ(height, 420);
}

// Uses a frame on its own, without a window. "x1" is no integer, so the edit stays empty and both
// checks fail; "17" then passes them, showing that the rejected value leaves no lasting error.
TEST_F(InputParamsEdTest, AStoredValueThatDoesNotFitTheEditLeavesItEmpty)
{
    TfrParam frame;
    frame.SetStartState(ptInteger);
    frame.SetAsStoreString(QStringLiteral("x1"));
    EXPECT_EQ(frame.AsStoreString(), QString());
    EXPECT_FALSE(frame.ReadParam());
    EXPECT_FALSE(frame.FrameOK());
    frame.SetAsStoreString(QStringLiteral("17"));
    EXPECT_TRUE(frame.ReadParam());
    EXPECT_TRUE(frame.FrameOK());
}

TEST_F(InputParamsEdTest, TheProcedureHooksAskAndRememberTheValues)
{
    InputParamsDialogs::Zainstaluj();
    QTemporaryDir profile;
    UserProfileFolder = profile.path();
    FList.GetParametr(2)->SetValue(QStringLiteral("zapamiętana"));
    // Nothing is stored yet in the fresh profile, so this read leaves the value set above in place
    // for the save that follows.
    FList.ReadParamsValues(12);
    FList.SaveParamsValues();
    // The values are the user's own: they live in the profile folder, not with the shared settings.
    EXPECT_TRUE(QDirIterator(profile.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
    EXPECT_FALSE(QDirIterator(FSettings.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
    // NAZWA was at index 2 when saved and is at index 0 here, so the value has to be found by
    // something other than its position.
    TListParamsProcDef next(klpInput, 12);
    next.AddParametr(Parametr(3, QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), QStringLiteral("VARCHAR(40)"),
                              ptVarchar, QString()));
    next.ReadParamsValues(12);
    EXPECT_EQ(next.GetParametr(0)->Value(), QStringLiteral("zapamiętana"));
    // The hook creates the window itself, so the callback reaches it through the modal widget it
    // is given.
    wintest::WhenModal([](QWidget* modal) { static_cast<TfInputParamsEd*>(modal)->BBzapisz->click(); });
    EXPECT_TRUE(InputParamsHooks::InputParamsWindow(12, true, next));
    // The hooks outlive the test. Left installed, they would open a window in a later test that
    // expects none.
    UserProfileFolder.clear();
    InputParamsHooks::InputParamsWindow = nullptr;
    InputParamsHooks::ReadParamsValues = nullptr;
    InputParamsHooks::SaveParamsValues = nullptr;
}

} // namespace

namespace {

TEST_F(InputParamsEdTest, KeysInAFrameReachThePopupMenusOfItsDictionaryButtons)
{
    TfInputParamsEd window(nullptr, 12);
    int picked = 0;
    int typed = 0;
    wintest::WhenModal([&](QWidget*) {
        auto* kwota = window.findChild<TfrParam*>(QStringLiteral("frParam0"));
        ASSERT_NE(kwota, nullptr);
        // The button is a child of the frame and the menu a child of the button, so Qt deletes
        // both along with the window.
        auto* button = new TSlownikBtn(kwota);
        auto* popup = new QMenu(button);
        QAction* pick = popup->addAction(QStringLiteral("Wybierz"));
        pick->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        QObject::connect(pick, &QAction::triggered, [&picked] { ++picked; });
        kwota->QE->setFocus();
        // textEdited fires for user edits and not for setText, so the counter sees just the keys
        // that reach the edit as text.
        QObject::connect(kwota->QE, &QLineEdit::textEdited, [&typed] { ++typed; });
        QTest::keyClick(kwota->QE, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(kwota->QE, Qt::Key_7);
        // With the action disabled, Ctrl+K must neither trigger it nor type anything, so both
        // counters stay at 1.
        pick->setEnabled(false);
        QTest::keyClick(kwota->QE, Qt::Key_K, Qt::ControlModifier);
        // Outside the frames the window's own handling stays.
        window.BBzapisz->setFocus();
        QKeyEvent outside(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
        // Enabled again before the check, so that the false result comes from the focus being
        // outside the frames and not from a disabled action.
        pick->setEnabled(true);
        EXPECT_FALSE(window.IsShortCut(outside));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    window.Run(false, &FList);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(typed, 1);
}

} // namespace

namespace {

// A defined procedure with two input values, read from the company database.
class ProcDefInputWindowTest : public InputParamsEdTest {
protected:
    void SetUp() override
    {
        // Runs first so that the shared globals are saved and redirected before the profile and
        // the database are added.
        InputParamsEdTest::SetUp();
        ASSERT_TRUE(FProfile.isValid());
        UserProfileFolder = FProfile.path();
        // Two inputs and two outputs; just the inputs are asked for, as frames 0 and 1.
        FDb.AddProcDef(10, QStringLiteral("SPRZ"), kpdFormularzDef,
                       QStringLiteral("FOR SELECT ID, KLIENT FROM SPRZEDAZ WHERE KLIENT STARTING WITH :PREFIKS "
                                      "AND KWOTA >= :MINKWOTA INTO :ID, :KLIENT DO SUSPEND;"),
                       {{101, "PREFIKS", "VARCHAR(60)", ptVarchar, klpInput, 0, "Początek nazwy"},
                        {102, "MINKWOTA", "NUMERIC(18,2)", ptNumeric, klpInput, 1, "Kwota minimalna"},
                        {103, "ID", "INTEGER", ptInteger, klpOutput},
                        {104, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput}});
    }
    void TearDown() override
    {
        InputParamsHooks::InputParamsWindow = nullptr;
        InputParamsHooks::ReadParamsValues = nullptr;
        InputParamsHooks::SaveParamsValues = nullptr;
        UserProfileFolder.clear();
        InputParamsEdTest::TearDown();
    }

    // Runs the procedure's input step, typing the values into the window and leaving it with the given key.
    bool Ask(TProcDef& procDef, const QString& prefix, const QString& amount, Qt::Key leaveWith)
    {
        // Capturing by reference works because the callback runs inside the GetInputParamsWindow
        // call below, while the arguments are still alive.
        wintest::WhenModal([&](QWidget* modal) {
            auto* first = modal->findChild<TfrParam*>(QStringLiteral("frParam0"));
            auto* second = modal->findChild<TfrParam*>(QStringLiteral("frParam1"));
            // Rejecting the dialog lets the blocking call return, so a missing frame is reported
            // instead of leaving the test waiting.
            if (first == nullptr || second == nullptr) {
                ADD_FAILURE() << "a frame is missing";
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            // The edit may already show a remembered value; selecting it makes the typing replace
            // it, so "Now" does not get added to "Kow".
            first->QE->selectAll();
            QTest::keyClicks(first->QE, prefix);
            second->QE->selectAll();
            QTest::keyClicks(second->QE, amount);
            // Any key other than Escape means a click on BBzapisz; Key_Return itself is not sent.
            if (leaveWith == Qt::Key_Escape)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                QTest::mouseClick(static_cast<TfInputParamsEd*>(modal)->BBzapisz, Qt::LeftButton);
        });
        return procDef.GetInputParamsWindow(false);
    }

    QTemporaryDir FProfile;
    rstest::TCompanyDatabase FDb;
};

TEST_F(ProcDefInputWindowTest, TheInstalledWindowAsksTheValuesAndRemembersThemOnlyWhenConfirmed)
{
    // Must come before Zainstaluj, while the window hook is still empty.
    TProcDef unattended;
    unattended.LoadMainDataAndPrepare(10);
    EXPECT_FALSE(unattended.GetInputParamsWindow(false)) << "no window without an interactive program";

    InputParamsDialogs::Zainstaluj();
    TProcDef first;
    first.LoadMainDataAndPrepare(10);
    ASSERT_TRUE(Ask(first, QStringLiteral("Kow"), QStringLiteral("60"), Qt::Key_Return));
    // The text is quoted, the number is not, and a comma also follows the last value. Output
    // parameters are left out.
    EXPECT_EQ(first.GetInputParams(QStringLiteral(", "), false), QStringLiteral("'Kow', 60,"));

    TProcDef second;
    second.LoadMainDataAndPrepare(10);
    EXPECT_EQ(second.InputListParams().GetParametr(0)->Value(), QStringLiteral("Kow")) << "read when prepared";
    EXPECT_FALSE(Ask(second, QStringLiteral("Now"), QStringLiteral("75"), Qt::Key_Escape));

    // A fresh object is needed here: a cancelled window still writes its values back into the list
    // it was given, so only a new load shows what was really saved.
    TProcDef third;
    third.LoadMainDataAndPrepare(10);
    EXPECT_EQ(third.GetInputParams(QStringLiteral(", "), false), QStringLiteral("'Kow', 60,")) << "a cancel saves nothing";
}

} // namespace
