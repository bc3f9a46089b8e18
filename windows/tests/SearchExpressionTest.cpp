/*
 * Drives the search-condition dialog and its filter frames against a real report object from the
 * bound report library. A test loads a report definition, lets TfSearchExpression build a frame
 * per visible search field, works the controls as a user would, and then reads the conditions back
 * from the report rather than from the widgets. Modal runs need their steps handed to WhenModal
 * before RUN is called, because RUN comes back only after the dialog closes. Two derived fixtures
 * add a temporary Firebird database and point process-wide globals at it, so date presets and
 * dictionary rows have a source; they clear those globals again in TearDown. A few tests skip the
 * dialog and use the frames or their static helpers directly.
 */
#include "windows/dialogs/oSearchExpression.h"

#include "controls/tests/ControlsTestSupport.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/engine/ScriptDialogHooks.h"
#include "windows/dialogs/FiltrFrames.h"
#include "controls/edits/CzasEdit.h"
#include "controls/edits/DateEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/lists/vhComboBox.h"
#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/lookup/IDNumer.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Wraps search fields and optional variables in a minimal report. The text is parsed as XML, so
// the declaration has to be the very first characters of the raw string, with no line break before
// it.
QString Definition(const QString& fields, const QString& variables = QString())
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the inserted
    // fields is not taken for another placeholder. Chained arg() calls would scan the inserted
    // text again.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Sprzedaż">
  <variables>%2</variables>
  <dataSets><dataSet name="Dane"><sql>SELECT * FROM SPRZEDAZ</sql></dataSet></dataSets>
  <autoSearch>%1</autoSearch>
  <bands><band kind="detail" height="5"/></bands>
</report>)")
        .arg(fields, variables);
}

// Holds the report library open for one test and gives it an empty report. Tests load their own
// definition into FReport and compare conditions through Expression().
class SearchExpressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library scope is a member, so it is already open when SetUp runs. A library that did
        // not bind stops here, before a report is requested from it.
        ASSERT_EQ(RBMgr::State(), RBMgr::TRBLibraryState::Bound);
        FReport = TvhIntf<iTvhReport>::Attach(RBMgr::CreateVhReport(nullptr));
        ASSERT_TRUE(FReport);
    }

    // Reads one condition back from the report in a form that a single string comparison can
    // check. Show-all is written as a prefix: a field set to show all with no text gives "all:",
    // one holding Kowal gives "Kowal". A leftover text under show-all would appear after the colon
    // and fail the comparison. The index counts the report's fields, hidden ones included, so it
    // matches the frame index only in reports without hidden fields.
    QString Expression(int index)
    {
        iTvhAutoSearchField* raw = nullptr;
        FReport->GetAutoSearchField(index, raw);
        const auto field = TvhIntf<iTvhAutoSearchField>::Attach(raw);
        QString text;
        field->GetSearchExpression(text);
        return (field->GetShowAllValues() ? QStringLiteral("all:") : QString()) + text;
    }

    // Renders the window to an image in the test build directory. No test compares these pictures;
    // they are there to be looked at.
    static void SavePicture(QWidget& window, const QString& name)
    {
        window.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(name));
    }

    // Declared before FReport so that it is destroyed after it: the report must be released while
    // its library is still open.
    RBMgr::TLibraryScope FLibrary{QString()};
    TvhIntf<iTvhReport> FReport;
};

// Checks which frames and tabs come out of a mixed definition, first on the built but unshown
// dialog and then, for positions and visibility, on the shown one.
TEST_F(SearchExpressionTest, TwoGroupsShowTabsInLowerCaseAndFramesByOperator)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="Klienci" field="NAZWA" operator="soEqual"><value>Kowal</value></field>
    <field table="Klienci" field="KWOTA" operator="soBetween"><value>10</value><value>20</value></field>
    <field table="Klienci" field="MIASTO" operator="soInList"><value>Łódź</value><value>Kraków</value></field>
    <field table="Klienci" field="UKRYTE" operator="soEqual" hidden="true"/>
    <field table="Ukryta" field="X" operator="soEqual" hidden="true"/>
    <field table="Pozycje" field="UWAGI" operator="soNotBlank"/>)"),
                                     QStringLiteral(R"(<variable name="TekstMemoUwagi" value="Raport sprzedaży"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    ASSERT_TRUE(dialog.BuildFrames());
    // Six fields are defined and two are hidden, so four frames remain. Hidden fields take no
    // place in the list: the soNotBlank field is sixth in the report but has index 3 here.
    ASSERT_EQ(dialog.FiltrLista().size(), 4);
    EXPECT_NE(dynamic_cast<TfrSimple*>(dialog.FiltrLista().at(0)), nullptr);
    EXPECT_NE(dynamic_cast<TfrBetween*>(dialog.FiltrLista().at(1)), nullptr);
    EXPECT_NE(dynamic_cast<TfrLista*>(dialog.FiltrLista().at(2)), nullptr);
    // The list holds TreFiltr pointers, so a cast to TreFiltr would succeed for the derived frames
    // too. Comparing the class name proves that this operator gets the plain base frame, without a
    // value editor.
    EXPECT_EQ(QString::fromLatin1(dialog.FiltrLista().at(3)->metaObject()->className()), QStringLiteral("TreFiltr"));
    EXPECT_EQ(dialog.FiltrLista().at(0)->objectName(), QStringLiteral("frSimple0_0"));
    EXPECT_EQ(dialog.FiltrLista().at(0)->L_Opis->text(), QStringLiteral("jest równe"));
    EXPECT_EQ(dialog.FiltrLista().at(3)->L_Opis->text(), QStringLiteral("ma wartość"));
    EXPECT_EQ(dialog.FiltrLista().at(1)->L_Nazwa->text(), QStringLiteral("KWOTA"));
    EXPECT_EQ(dialog.PC_Notebook->tabText(0), QStringLiteral("klienci"));
    // The dialog has not been shown yet, so isVisible() is still false for its children.
    // isVisibleTo() answers whether the tab bar would appear once the dialog does.
    EXPECT_TRUE(dialog.PC_Notebook->tabBar()->isVisible() || dialog.PC_Notebook->tabBar()->isVisibleTo(&dialog));
    // Index 1 falls to Ukryta, the second table in the report, whose only field is hidden. Its tab
    // must not be offered to the user.
    EXPECT_FALSE(dialog.PC_Notebook->isTabVisible(1));
    ASSERT_NE(dialog.Notes(), nullptr);
    EXPECT_EQ(dialog.Notes()->MemoHeight(), 20);
    auto* between = static_cast<TfrBetween*>(dialog.FiltrLista().at(1));
    EXPECT_EQ(between->E_Value1->text(), QStringLiteral("10"));
    EXPECT_EQ(between->E_Value2->text(), QStringLiteral("20"));
    dialog.show();
    dialog.activateWindow();
    // Layout and real visibility can be relied on only once the window is up, so the pixel checks
    // below wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.BBpomoc->x() + dialog.BBpomoc->width(), dialog.width() - 2);
    // A value frame's header line ends in the short upright line; the notes frame keeps only the line.
    const TreFiltr* first = dialog.FiltrLista().at(0);
    EXPECT_TRUE(first->B_Right->isVisible());
    // QRect::right() is the last pixel inside the rectangle, one less than x plus width. Both
    // sides use it, so the comparison holds, but it must not be mixed with the x plus width form
    // used for BBpomoc above.
    EXPECT_EQ(first->B_Right->geometry().right(), first->bev->geometry().right());
    EXPECT_EQ(first->B_Right->y(), first->bev->y());
    EXPECT_FALSE(dialog.Notes()->bev->isHidden());
    EXPECT_TRUE(dialog.Notes()->B_Right->isHidden());
    EXPECT_TRUE(dialog.Notes()->L_Nazwa->isHidden());
    // Hiding a label does not move it, so its position can still be checked.
    EXPECT_EQ(dialog.Notes()->L_Nazwa->pos(), QPoint(75, 11));
    SavePicture(dialog, QStringLiteral("search-dialog-two-groups.png"));
}

// Runs a table of operators through one dialog. Row number, report field index and frame index are
// the same here because no field is hidden, and the loops below depend on that.
TEST_F(SearchExpressionTest, EveryRemainingOperatorGetsItsFrameAndWritesItsCondition)
{
    // The op goes into the report definition, frameClass and text are what the built frame must
    // show, typed is what is keyed in, and expression is what Expression() must return after the
    // commit.
    struct Case {
        const char* op;
        const char* frameClass;
        const char* text;
        QString typed;
        QString expression;
    };
    // Rows with nothing typed expect "all:": a simple frame left empty and the soBlank frame
    // without an editor both end as show-all. A new row needs no other change, except that the
    // last row must stay last because its operator is replaced below.
    const Case cases[] = {
        {"soNotEqual", "TfrSimple", "jest różne od", QStringLiteral("Nowak"), QStringLiteral("Nowak")},
        {"soLessThan", "TfrSimple", "jest mniejsze od", QStringLiteral("10"), QStringLiteral("10")},
        {"soLessThanOrEqualTo", "TfrSimple", "jest mniejsze równe", QStringLiteral("11"), QStringLiteral("11")},
        {"soGreaterThan", "TfrSimple", "jest wieksze od", QStringLiteral("12"), QStringLiteral("12")},
        {"soGreaterThanOrEqualTo", "TfrSimple", "jest większe równe", QString(), QStringLiteral("all:")},
        {"soNotLike", "TfrSimple", "nie rozpoczyna sie od", QStringLiteral("Kra"), QStringLiteral("Kra")},
        {"soNotInList", "TfrLista", "nie jest na liście", QStringLiteral("Kalisz"), QStringLiteral("Kalisz")},
        {"soBlank", "TreFiltr", "jest puste", QString(), QStringLiteral("all:")},
        // A code the operator table does not name is asked for as a plain condition.
        {"soEqual", "TfrSimple", "warunek", QStringLiteral("x > 1"), QStringLiteral("x > 1")},
    };
    QString fields;
    for (const Case& c : cases)
        fields += QStringLiteral(R"(<field table="K" field="POLE" operator="%1"/>)").arg(QLatin1String(c.op));
    FReport->LoadFromText(Definition(fields));
    // The definition text can only name known operators, so the last field is loaded as soEqual
    // and then switched to code 20 through the engine. With nine rows that is field index 8. This
    // has to happen before BuildFrames, which picks frame and label from the operator.
    iTvhAutoSearchField* raw = nullptr;
    FReport->GetAutoSearchField(int(std::size(cases)) - 1, raw);
    TvhIntf<iTvhAutoSearchField>::Attach(raw)->SetSearchOperator(TppSearchOperatorType(20));
    {
        // The inner block destroys the dialog before the conditions are read, so the results below
        // can come only from the report.
        TfSearchExpression dialog;
        dialog.SetReport(FReport.Get());
        ASSERT_TRUE(dialog.BuildFrames());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_EQ(dialog.FiltrLista().size(), qsizetype(std::size(cases)));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            TreFiltr* frame = dialog.FiltrLista().at(qsizetype(i));
            EXPECT_EQ(QString::fromLatin1(frame->metaObject()->className()), QLatin1String(c.frameClass)) << c.op;
            // The expected labels contain Polish letters in UTF-8, hence fromUtf8; the operator
            // and class names are plain ASCII and can use the Latin-1 wrapper.
            EXPECT_EQ(frame->L_Opis->text(), QString::fromUtf8(c.text)) << c.op;
            if (auto* simple = dynamic_cast<TfrSimple*>(frame))
                QTest::keyClicks(simple->E_Value, c.typed);
            if (auto* list = dynamic_cast<TfrLista*>(frame)) {
                // A list frame takes its value in two steps: the text is typed into the edit and
                // then moved to the list with SB_Add.
                QTest::keyClicks(list->E_Value, c.typed);
                QTest::mouseClick(list->SB_Add, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(dialog.CommitFrames());
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Expression(int(i)), cases[i].expression) << cases[i].op;
}

// Checks that Alt with a tab's marked letter selects that tab, and counts the page changes to show
// that repeating the key on the open tab does nothing.
TEST_F(SearchExpressionTest, AltWithATabsAcceleratorOpensThatTab)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="KLIENT" field="NAZWA" operator="soEqual"/>
    <field table="FAKTURA" field="NUMER" operator="soEqual"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    ASSERT_TRUE(dialog.BuildFrames());
    ASSERT_EQ(dialog.PC_Notebook->count(), 2);
    // The captions are replaced with ones that carry an ampersand, so the letters F and K are
    // known to the test whatever captions the dialog gave the tabs.
    dialog.PC_Notebook->setTabText(0, QStringLiteral("&klient"));
    dialog.PC_Notebook->setTabText(1, QStringLiteral("&faktura"));
    dialog.show();
    // Qt delivers shortcuts only to the active window, so being merely exposed would not be enough
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    int changes = 0;
    // Connected after the pages are built, so page changes made during building are not counted.
    // The counter then goes 1 after the first Alt+F, stays 1 after the second, and reaches 2 after
    // Alt+K.
    QObject::connect(dialog.PC_Notebook, &QTabWidget::currentChanged, [&changes] { ++changes; });
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(dialog.PC_Notebook->currentIndex(), 1);
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(changes, 1) << "the active tab's accelerator changes nothing";
    QTest::keyClick(&dialog, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(dialog.PC_Notebook->currentIndex(), 0);
    EXPECT_EQ(changes, 2);
}

// Makes similar edits twice on one report, first leaving with Escape and then with BBzapisz, to
// show that the frames work on their own copy until the dialog is accepted.
TEST_F(SearchExpressionTest, SavingWritesTheConditionsAndCancellingKeepsThem)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="K" field="NAZWA" operator="soEqual"><value>Kowal</value></field>
    <field table="K" field="MIASTO" operator="soLike"><value>Kra</value></field>
    <field table="K" field="KOD" operator="soEqual"/>)")));
    {
        TfSearchExpression dialog;
        dialog.SetReport(FReport.Get());
        // The steps are queued before RUN because RUN blocks while the dialog is open. They must
        // end by closing the dialog, here with Escape, or RUN would not return.
        wintest::WhenModal([&dialog](QWidget*) {
            auto* name = static_cast<TfrSimple*>(dialog.FiltrLista().at(0));
            name->E_Value->setText(QStringLiteral("Nowak"));
            QTest::mouseClick(dialog.FiltrLista().at(1)->CB_All, Qt::LeftButton);
            SavePicture(dialog, QStringLiteral("search-dialog-one-group.png"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.RUN());
        // The three fields share the table K, so there is a single group and the tab bar has
        // nothing to switch between.
        EXPECT_TRUE(dialog.PC_Notebook->tabBar()->isHidden());
    }
    // The edit already held Nowak when Escape was pressed, so Kowal here proves that nothing was
    // written.
    EXPECT_EQ(Expression(0), QStringLiteral("Kowal"));
    {
        // A new dialog reads the report again, so the abandoned edits of the first one cannot
        // carry over.
        TfSearchExpression dialog;
        dialog.SetReport(FReport.Get());
        wintest::WhenModal([&dialog](QWidget*) {
            static_cast<TfrSimple*>(dialog.FiltrLista().at(0))->E_Value->setText(QStringLiteral("Nowak"));
            dialog.FiltrLista().at(1)->CB_All->click();
            EXPECT_FALSE(static_cast<TfrSimple*>(dialog.FiltrLista().at(1))->E_Value->isEnabled());
            QTest::mouseClick(dialog.BBzapisz, Qt::LeftButton);
        });
        EXPECT_TRUE(dialog.RUN());
    }
    EXPECT_EQ(Expression(0), QStringLiteral("Nowak"));
    // The report held Kra for this field. Choosing show-all must drop that text as well: the
    // result is "all:" and not "all:Kra".
    EXPECT_EQ(Expression(1), QStringLiteral("all:"));
    // This field had no value and was not touched, and an empty simple frame is saved as show-all.
    EXPECT_EQ(Expression(2), QStringLiteral("all:"));
}

// RE_Filtr::WartoscDotyczy is static, shared by the frames rather than kept in one of them. The
// test follows it from the value in the report, through typing that must not change it, to the
// moment focus leaves the edit.
TEST_F(SearchExpressionTest, LeavingTheAttributeKindFrameRemembersTheKindTyped)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="CECHA" field="DOTYCZY" operator="soEqual"><value>1</value></field>
    <field table="K" field="NAZWA" operator="soEqual"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    wintest::WhenModal([&dialog](QWidget*) {
        auto* kind = static_cast<TfrSimple*>(dialog.FiltrLista().at(0));
        auto* name = static_cast<TfrSimple*>(dialog.FiltrLista().at(1));
        // The click gives the edit real focus, so that the later click on another edit makes it
        // lose that focus. Selecting the text first makes the typed 7 replace the 1; otherwise the
        // two digits would be joined.
        QTest::mouseClick(kind->E_Value, Qt::LeftButton);
        kind->E_Value->selectAll();
        QTest::keyClicks(kind->E_Value, QStringLiteral("7"));
        // The dialog noted the kind the report holds; the one typed counts once the frame is left.
        EXPECT_EQ(RE_Filtr::WartoscDotyczy, QStringLiteral("1"));
        QTest::mouseClick(name->E_Value, Qt::LeftButton);
        EXPECT_EQ(RE_Filtr::WartoscDotyczy, QStringLiteral("7"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.RUN());
}

// Compares positions before and after a resize while the dialog is open, since the panel and
// buttons are fitted to the shown window.
TEST_F(SearchExpressionTest, ThePanelAndTheButtonsFollowAResize)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(<field table="K" field="NAZWA" operator="soEqual"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    wintest::WhenModal([&dialog](QWidget*) {
        const QSize panel = dialog.Pedycja->size();
        // The distance from the button's top left corner to the window's bottom right corner. It
        // must stay the same after the resize, which means the button moved by exactly 120 across
        // and 70 down.
        const QPoint fromCorner = QPoint(dialog.width(), dialog.height()) - dialog.BBanuluj->pos();
        dialog.resize(dialog.width() + 120, dialog.height() + 70);
        EXPECT_EQ(dialog.Pedycja->size(), panel + QSize(120, 70));
        EXPECT_EQ(QPoint(dialog.width(), dialog.height()) - dialog.BBanuluj->pos(), fromCorner);
        EXPECT_EQ(dialog.BBzapisz->y(), dialog.BBanuluj->y());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.RUN());
}

// With no visible field there is nothing to ask, so RUN must answer true, as if accepted, without
// opening. No modal steps are queued because no window is expected.
TEST_F(SearchExpressionTest, AReportWithoutVisibleFieldsAsksNothing)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(<field table="K" field="A" operator="soEqual" hidden="true"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    EXPECT_TRUE(dialog.RUN());
    EXPECT_FALSE(dialog.isVisible());
}

// Thirty frames are enough to reach the growth limit, so the height must stop at 5 + 500 + 100 =
// 605 instead of following the number of frames. The height is already set by BuildFrames; the
// dialog is not shown.
TEST_F(SearchExpressionTest, ManyFramesGrowTheWindowByAtMostFiveHundredPixels)
{
    QString fields;
    for (int i = 0; i < 30; ++i)
        fields += QStringLiteral(R"(<field table="K" field="POLE%1" operator="soEqual"/>)").arg(i);
    FReport->LoadFromText(Definition(fields));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    ASSERT_TRUE(dialog.BuildFrames());
    EXPECT_EQ(dialog.height(), 5 + 500 + 100);
}

// Calls the dialog the way a script does, through the function pointer in ScriptDialogHooks. The
// only field is hidden, so the call returns at once instead of waiting for a user.
TEST_F(SearchExpressionTest, ScriptsReachTheDialogThroughTheInstalledHook)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(<field table="K" field="A" operator="soEqual" hidden="true"/>)")));
    SearchExpressionDialog::Zainstaluj();
    const bool result = ScriptDialogHooks::SearchExpressionRun(*FReport.Get());
    // The hook is global to the process. It is cleared before the result is checked, so it does
    // not stay set for the tests that follow.
    ScriptDialogHooks::SearchExpressionRun = nullptr;
    EXPECT_TRUE(result);
}

// Checks the static helpers that need neither a report nor a window, so it uses no fixture.
TEST(FiltrFramesTest, OperatorTextsAndAttributeKindFields)
{
    EXPECT_EQ(RE_Filtr::OperatorText(0), QStringLiteral("jest równe"));
    // The argument is 137, which must still lead to a named text. A code the table lacks, such as
    // 20 on the next line, gives the general "warunek" instead.
    EXPECT_EQ(RE_Filtr::OperatorText(0x80 | 9), QStringLiteral("nie jest z przedziału"));
    EXPECT_EQ(RE_Filtr::OperatorText(20), QStringLiteral("warunek"));
    // Table and field names match regardless of letter case, and both have to match: another field
    // of the same table does not count.
    EXPECT_TRUE(RE_Filtr::IsAttributeKindField(QStringLiteral("cecha"), QStringLiteral("Dotyczy")));
    EXPECT_FALSE(RE_Filtr::IsAttributeKindField(QStringLiteral("CECHA"), QStringLiteral("TYPKBI")));
    // The tests register no table called BRAK, so there is no caption to find. The field name
    // itself is used, with the underscore turned into a space.
    EXPECT_EQ(RE_Filtr::FieldCaption(QStringLiteral("BRAK"), QStringLiteral("DATA_WYST")), QStringLiteral("DATA WYST"));
}

// Presses F6 and F5 in the second edit. The second button must fire once in total, so just one of
// the two keys is its shortcut, and the first button must not react at all.
TEST(FiltrFramesTest, TheDictionaryShortcutWorksInTheEditBesideTheButton)
{
    TfrBetweenID frame;
    frame.show();
    int first = 0;
    int second = 0;
    frame.SB_Slownik1->OnClick = [&first](QObject*) { ++first; };
    frame.SB_Slownik2->OnClick = [&second](QObject*) { ++second; };
    QTest::keyClick(frame.E_Value2, Qt::Key_F6);
    QTest::keyClick(frame.E_Value2, Qt::Key_F5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace

namespace {

// Date columns of a registered table, and the company transaction the presets read the server's date in.
class DateFramesTest : public SearchExpressionTest {
protected:
    // Prepares a registered date column and a connected database. The base SetUp runs first
    // because it creates the report.
    void SetUp() override
    {
        SearchExpressionTest::SetUp();
        // Table definitions are registered for the whole process while SetUp runs once per test.
        // The static initialiser makes the registration happen a single time.
        static const bool registered = [] {
            auto pol = std::make_shared<TdefPol>();
            pol->DodajPoleDef("DATAWYST", ftDate, 0, false, true, "Data wystawienia", QString(), QString(), rpData,
                              rwInne, false, false);
            RegisterDefTabeli("FAKTURA_FILTR", QString(), pol);
            return true;
        }();
        ASSERT_TRUE(registered);
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaTransaction = &FTr;
    }
    // The global points at a member of this fixture, so it must be reset before the fixture is
    // destroyed. Otherwise later code would follow a dangling pointer.
    void TearDown() override { GlobalFirmaTransaction = nullptr; }

    // Takes the date from the database server, the same clock the presets use, and drops the time
    // of day so that it compares equal to a date editor's value.
    TDateTime Today() { return FTr.GetTimeFromServer().DatePart(); }

    TPolishDates FDates;
    // The order of these three members matters: they are destroyed in reverse, so the transaction
    // goes first, then the connection, then the database file it was using.
    vhtest::TempFirebirdDatabase FFile{QStringLiteral("CREATE TABLE T (ID INTEGER);")};
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// Checks the frame chosen for a date field by operator, then follows the presets of the
// single-date and range frames into the editors, the field's tag and the saved expression.
TEST_F(DateFramesTest, ADateColumnGetsTheDateFrameOfItsOperator)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soEqual" dataType="date"/>
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soBetween" dataType="date"/>
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soNotBetween" dataType="date"/>
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soInList" dataType="date"/>
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soEqual"/>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    ASSERT_TRUE(dialog.BuildFrames());
    ASSERT_EQ(dialog.FiltrLista().size(), 5);
    // The engine, not the table definitions, tells a date field.
    EXPECT_NE(dynamic_cast<TfrSimple*>(dialog.FiltrLista().at(4)), nullptr);
    auto* simple = dynamic_cast<TfrSimpleDate*>(dialog.FiltrLista().at(0));
    auto* between = dynamic_cast<TfrBetweenDate*>(dialog.FiltrLista().at(1));
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(between, nullptr);
    EXPECT_NE(dynamic_cast<TfrBetweenDateDay*>(dialog.FiltrLista().at(2)), nullptr);
    EXPECT_NE(dynamic_cast<TfrListaDate*>(dialog.FiltrLista().at(3)), nullptr);
    // This caption comes from the registered table definition. Without the registration the label
    // would be built from the field name.
    EXPECT_EQ(simple->L_Nazwa->text(), QStringLiteral("Data wystawienia"));
    EXPECT_EQ(dialog.FiltrLista().at(2)->L_Opis->text(), QStringLiteral("jest z zakresu ostatnich"));
    // The upper bound starts at the last minute of the day, so records from the closing day itself
    // fall within the range.
    EXPECT_EQ(between->CE_Value2->text(), QStringLiteral("23:59"));
    EXPECT_EQ(simple->DE_Value->Date(), Today());

    // Preset 5 counts back the number of days given in E_IleWstecz. The change handler is called
    // directly after the selection and again after the count is set, so the date is worked out
    // from the current count. TDateTime counts in days, so subtracting 5 means five days earlier.
    simple->CB_Value->SelectIntIndex(5);
    simple->CB_ValueChange();
    simple->E_IleWstecz->setText(QStringLiteral("5"));
    QTest::keyClick(simple->E_IleWstecz, Qt::Key_End);
    simple->CB_ValueChange();
    EXPECT_EQ(simple->DE_Value->Date(), TDateTime(Today().Value() - 5));
    // Preset and count are both 5 here, so this line alone does not tell which one the tag stores.
    // The range frame below does: preset 13 gives -13, so the tag is the preset number negated.
    EXPECT_EQ(simple->Field()->GetTag(), -5);
    // Emptying the count must leave the last computed date in place instead of jumping to today.
    QTest::keyClick(simple->E_IleWstecz, Qt::Key_Backspace);
    EXPECT_TRUE(simple->E_IleWstecz->text().isEmpty());
    EXPECT_EQ(simple->DE_Value->Date(), TDateTime(Today().Value() - 5));
    QTest::keyClicks(simple->E_IleWstecz, QStringLiteral("a-"));
    EXPECT_TRUE(simple->E_IleWstecz->text().isEmpty()) << "the count takes digits only";
    QTest::keyClick(simple->E_IleWstecz, Qt::Key_5);
    simple->CommitValidate();
    QString expression;
    simple->Field()->GetSearchExpression(expression);
    EXPECT_EQ(expression, simple->DE_Value->text() + QStringLiteral(" 00:00 /*5*/"));

    between->CB_Value->SelectIntIndex(13);
    between->CB_ValueChange();
    EXPECT_EQ(between->Field()->GetTag(), -13);
    // The preset supplies both dates: the range opens on the first day of a month and closes in
    // the current month. The editor is disabled because the preset, not the user, sets it.
    EXPECT_EQ(between->DE_Value1->Date().Day(), 1);
    EXPECT_EQ(between->DE_Value2->Date().Month(), Today().Month());
    EXPECT_FALSE(between->DE_Value1->isEnabled());
}

// A preset can also arrive as the field's value. TDateTime counts days from 30 December 1899, so
// the day before it is -1 and means preset 1, which gives today's date. The second field lies far
// after day zero, so it is an ordinary date: preset 0, and the date stays as written.
TEST_F(DateFramesTest, ADateBeforeTheEpochNamesThePresetByItsWholeDays)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soEqual" dataType="date"><value>29.12.1899</value></field>
    <field table="FAKTURA_FILTR" field="DATAWYST" operator="soEqual" dataType="date"><value>10.03.2024</value></field>)")));
    TfSearchExpression dialog;
    dialog.SetReport(FReport.Get());
    ASSERT_TRUE(dialog.BuildFrames());
    auto* dayBack = dynamic_cast<TfrSimpleDate*>(dialog.FiltrLista().at(0));
    auto* typed = dynamic_cast<TfrSimpleDate*>(dialog.FiltrLista().at(1));
    ASSERT_NE(dayBack, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(dayBack->CB_Value->IntIndex(), 1);
    EXPECT_EQ(dayBack->DE_Value->Date(), Today());
    EXPECT_EQ(typed->CB_Value->IntIndex(), 0);
    EXPECT_EQ(typed->DE_Value->Date(), TDateTime::EncodeDate(2024, 3, 10));
}

// A round trip: one dialog fills six kinds of frame and commits, the stored text is checked, and a
// second dialog has to show the same values again.
TEST_F(DateFramesTest, EveryFrameReadsItsConditionBackFromTheEngine)
{
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="K" field="NAZWA" operator="soBetween"/>
    <field table="K" field="MIASTO" operator="soInList"/>
    <field table="F" field="DATAWYST" operator="soBetween" dataType="date"/>
    <field table="F" field="DATAWYST" operator="soNotBetween" dataType="date"/>
    <field table="F" field="DATAWYST" operator="soInList" dataType="date"/>
    <field table="F" field="DATAWYST" operator="soEqual" dataType="date"/>)")));
    const TDateTime first = TDateTime::EncodeDate(2024, 3, 1);
    const TDateTime last = TDateTime::EncodeDate(2024, 3, 31);
    const TDateTime tenth = TDateTime::EncodeDate(2024, 3, 10);
    {
        TfSearchExpression dialog;
        dialog.SetReport(FReport.Get());
        ASSERT_TRUE(dialog.BuildFrames());
        ASSERT_EQ(dialog.FiltrLista().size(), 6);
        auto* between = dynamic_cast<TfrBetween*>(dialog.FiltrLista().at(0));
        auto* lista = dynamic_cast<TfrLista*>(dialog.FiltrLista().at(1));
        auto* dates = dynamic_cast<TfrBetweenDate*>(dialog.FiltrLista().at(2));
        auto* days = dynamic_cast<TfrBetweenDateDay*>(dialog.FiltrLista().at(3));
        auto* dateList = dynamic_cast<TfrListaDate*>(dialog.FiltrLista().at(4));
        auto* date = dynamic_cast<TfrSimpleDate*>(dialog.FiltrLista().at(5));
        ASSERT_TRUE(between && lista && dates && days && dateList && date);
        between->E_Value1->setText(QStringLiteral("A"));
        // This bound contains a comma, the same character that joins the two bounds. The joined
        // text reads "A,M, N", yet the second dialog must get "M, N" back whole.
        between->E_Value2->setText(QStringLiteral("M, N"));
        lista->LB_Value->addItem(QStringLiteral("Kraków"));
        lista->LB_Value->addItem(QStringLiteral("Gdańsk"));
        dates->DE_Value1->SetDate(first);
        dates->DE_Value2->SetDate(last);
        // An end date and a number of days back. The 10th with 5 days must be stored as a range
        // from the 5th to the 10th at 23:59:59.
        days->DE_Value->SetDate(tenth);
        days->E_Value->setValue(5);
        dateList->LB_Value->addItem(DateToStr(first));
        dateList->LB_Value->addItem(DateToStr(tenth) + QStringLiteral(" 10:00"));
        // Preset 0 stands for a date entered by hand. It is chosen before the date is set, so that
        // no other preset decides the value being committed.
        date->CB_Value->SelectIntIndex(0);
        date->CB_ValueChange();
        date->DE_Value->SetDate(tenth);
        ASSERT_TRUE(dialog.CommitFrames());
    }
    EXPECT_EQ(Expression(0), QStringLiteral("A,M, N"));
    // Kraków was added first, yet Gdańsk comes first: the text list keeps its items in sorted
    // order, not in the order they were added.
    EXPECT_EQ(Expression(1), QStringLiteral("Gdańsk,Kraków"));
    // In this frame the upper bound carries its time and is wrapped in quotes. The day-count range
    // below also has a time but no quotes, so the two formats must not be treated as one.
    EXPECT_EQ(Expression(2), DateToStr(first) + QStringLiteral(",\"") + DateToStr(last) + QStringLiteral(" 23:59\""));
    EXPECT_EQ(Expression(3), DateToStr(TDateTime::EncodeDate(2024, 3, 5)) + u',' + DateToStr(tenth) + QStringLiteral(" 23:59:59"));
    EXPECT_EQ(Expression(4), DateToStr(first) + u',' + DateToStr(tenth) + QStringLiteral(" 10:00"));
    // A date entered by hand is stored bare, without the 00:00 and the count comment that preset 5
    // adds.
    EXPECT_EQ(Expression(5), DateToStr(tenth));

    // The first dialog is gone by now, so whatever this one shows was read from the report's
    // stored conditions.
    TfSearchExpression again;
    again.SetReport(FReport.Get());
    ASSERT_TRUE(again.BuildFrames());
    auto* between = static_cast<TfrBetween*>(again.FiltrLista().at(0));
    EXPECT_EQ(between->E_Value1->text(), QStringLiteral("A"));
    EXPECT_EQ(between->E_Value2->text(), QStringLiteral("M, N"));
    EXPECT_EQ(static_cast<TfrLista*>(again.FiltrLista().at(1))->LB_Value->count(), 2);
    auto* dates = static_cast<TfrBetweenDate*>(again.FiltrLista().at(2));
    EXPECT_EQ(dates->DE_Value1->Date(), first);
    // The stored bound includes 23:59, but the date editor gives only the day and the time goes to
    // its own editor, so the two are compared separately.
    EXPECT_EQ(dates->DE_Value2->Date(), last);
    EXPECT_EQ(dates->CE_Value2->text(), QStringLiteral("23:59"));
    auto* days = static_cast<TfrBetweenDateDay*>(again.FiltrLista().at(3));
    EXPECT_EQ(days->DE_Value->Date(), tenth);
    // The report keeps only the two ends of the range. The count of 5 is recovered from the
    // distance between the 5th and the 10th.
    EXPECT_EQ(days->E_Value->value(), 5);
    EXPECT_EQ(static_cast<TfrListaDate*>(again.FiltrLista().at(4))->LB_Value->count(), 2);
    EXPECT_EQ(static_cast<TfrSimpleDate*>(again.FiltrLista().at(5))->DE_Value->Date(), tenth);
}

} // namespace

namespace {

// A dictionary table whose rows the rights module checks one by one, read through the company database.
class IdFramesTest : public SearchExpressionTest {
protected:
    // Opens the database with a running read-only transaction, publishes both through the globals,
    // and installs a rights check that refuses row 2. One refused row out of two is what makes the
    // table not fully allowed.
    void SetUp() override
    {
        SearchExpressionTest::SetUp();
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.SetAsReadOnly(true);
        FTr.StartTransaction();
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        // Records the rows it is asked about, so a test can prove that the check took place. The
        // lambda captures this fixture, which is why TearDown has to remove it.
        KonfigRaportyHooks.SprawdzWiersz = [this](int32_t, int32_t row, bool) {
            Asked << row;
            return row != 2;
        };
    }
    void TearDown() override
    {
        KonfigRaportyHooks.SprawdzWiersz = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    TDbErrorHandlingTypeScope FNoWindows{htBezOkna};
    QList<int32_t> Asked;
    // Two dictionary rows: 1 is allowed by the rights check and 2 is refused. The frames show code
    // and name joined by a space, as in "S Stałe".
    vhtest::TempFirebirdDatabase FFile{QStringLiteral(R"(
CREATE TABLE GRUPAKART (ID_GRUPAKART INTEGER NOT NULL, KODZLOZONY VARCHAR(20), NAZWAZLOZONA VARCHAR(40));
INSERT INTO GRUPAKART VALUES (1, 'S', 'Stałe');
INSERT INTO GRUPAKART VALUES (2, 'Z', 'Sezonowe');
GRANT ALL ON GRUPAKART TO PUBLIC;
)")};
    TvhDatabase FDb;
    TvhTransaction FTr;
};

// Binds a bare frame, without the dialog, to a field that starts as show-all. Since row 2 is
// refused, binding must withdraw show-all and leave the value open for picking.
TEST_F(IdFramesTest, ATableNotFullyAllowedUnchecksAllOnBindingAndLeavesTheValueToPick)
{
    FReport->LoadFromText(Definition(
        QStringLiteral(R"(<field table="KARTOTEKA" field="ID_GRUPAKART" operator="soEqual" showAll="true"/>)")));
    iTvhAutoSearchField* raw = nullptr;
    FReport->GetAutoSearchField(0, raw);
    const auto field = TvhIntf<iTvhAutoSearchField>::Attach(raw);
    ASSERT_TRUE(field->GetShowAllValues());
    TGetIDNumer lookup;
    TfrSimpleID frame;
    // The lookup is assigned before SetField because binding is the step that reads the rows and
    // asks about rights. It is also declared before the frame, so it outlives it.
    frame.GetIDNumer = &lookup;
    frame.SetField(field.Get());
    EXPECT_EQ(Asked, (QList<int32_t>{1, 2})) << "the rows were read and asked about";
    EXPECT_FALSE(frame.All());
    EXPECT_TRUE(frame.E_Value->isEnabled());
    EXPECT_TRUE(frame.SB_Slownik->isEnabled());
    frame.CommitValidate();
    // The missing "all:" prefix shows that the commit also cleared show-all in the field. With no
    // row picked, the stored identifier is 0.
    EXPECT_EQ(Expression(0), QStringLiteral("0")) << "nothing picked";
}

// Checks that identifiers from the report appear as readable captions in the frames, and that
// committing writes identifiers back, not captions.
TEST_F(IdFramesTest, DictionaryAndValueListFramesReadTheirConditionsBackFromTheEngine)
{
    static const bool registered = [] {
        auto pol = std::make_shared<TdefPol>();
        pol->DodajPoleDef("STATUS", ftInteger, 0, false, true, "Status", QString(), QString(), rpDataSet, rwInne,
                          false, false);
        // Applies to the field added last, so it has to follow the STATUS definition directly. It
        // pairs the stored values 1 and 2 with the texts shown for them.
        pol->SetLastPoleDataSet(QVariantList{1, 2}, QVariantList{QStringLiteral("Otwarta"), QStringLiteral("Zamknięta")});
        RegisterDefTabeli("KARTOTEKA_FILTR", QString(), pol);
        return true;
    }();
    ASSERT_TRUE(registered);
    FReport->LoadFromText(Definition(QStringLiteral(R"(
    <field table="KARTOTEKA" field="ID_GRUPAKART" operator="soEqual"/>
    <field table="KARTOTEKA" field="ID_GRUPAKART" operator="soBetween"><value>1</value><value>2</value></field>
    <field table="KARTOTEKA" field="ID_GRUPAKART" operator="soInList"><value>2</value><value>1</value></field>
    <field table="KARTOTEKA_FILTR" field="STATUS" operator="soEqual"><value>1</value></field>)")));
    // Collects message texts so the test can compare them. It is created before the dialog, so it
    // is in place for the refusal message raised below.
    wintest::TMessages shown;
    {
        TfSearchExpression dialog;
        dialog.SetReport(FReport.Get());
        ASSERT_TRUE(dialog.BuildFrames());
        ASSERT_EQ(dialog.FiltrLista().size(), 4);
        auto* simple = dynamic_cast<TfrSimpleID*>(dialog.FiltrLista().at(0));
        auto* between = dynamic_cast<TfrBetweenID*>(dialog.FiltrLista().at(1));
        auto* list = dynamic_cast<TfrListaID*>(dialog.FiltrLista().at(2));
        auto* combo = dynamic_cast<TfrCombo*>(dialog.FiltrLista().at(3));
        ASSERT_TRUE(simple && between && list && combo);
        EXPECT_EQ(between->E_Value1->text(), QStringLiteral("S Stałe"));
        // Row 2 is refused by the rights check, yet a condition already holding it still shows its
        // caption. The refusal matters for choosing show-all.
        EXPECT_EQ(between->E_Value2->text(), QStringLiteral("Z Sezonowe"));
        EXPECT_EQ(list->LB_Value->count(), 2);
        EXPECT_EQ(combo->CB_Opisy->IntIndex(), 1);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The rights refuse a row of the table, so "all" cannot be chosen.
        QTest::mouseClick(simple->CB_All, Qt::LeftButton);
        EXPECT_FALSE(simple->All());
        EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Brak praw do wszystkich danych z tabeli - Grupa kartotekowa.")});
        // The key press goes to the inner combo, so that widget must exist first. Moving down one
        // entry goes from value 1 to 2, and E_Value receives the stored value rather than its
        // text.
        combo->CB_Opisy->setFocus();
        ASSERT_NE(combo->CB_Opisy->ComboWew(), nullptr);
        QTest::keyClick(combo->CB_Opisy->ComboWew(), Qt::Key_Down);
        EXPECT_EQ(combo->E_Value->text(), QStringLiteral("2"));
        ASSERT_TRUE(dialog.CommitFrames());
    }
    EXPECT_EQ(Expression(0), QStringLiteral("0")) << "nothing picked";
    EXPECT_EQ(Expression(1), QStringLiteral("1,2"));
    // Identifiers keep the order they had in the report, 2 before 1, unlike the text list, which
    // sorts its items.
    EXPECT_EQ(Expression(2), QStringLiteral("2,1"));
    EXPECT_EQ(Expression(3), QStringLiteral("2"));
}

} // namespace
