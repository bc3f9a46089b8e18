/*
 * Runs the alert actions end to end, from the shared controller's captions and images to their
 * effect on panels, toolbar and database. The wiring tests build a TAlerts of their own around
 * local widgets, while the AlertActionsTest fixture uses the global AlertEngine, since that is the
 * engine whose current alert the controller's actions read and clear. There an alert is posted, a
 * direct timer call turns it into a panel, and an action or key then changes that panel and its
 * ALERTUZYT row. Controller, engine, services and look outlive a single test, so whatever a test
 * hooks into them is released before its local objects die.
 */
#include "controls/buttons/vhStyle.h"
#include "controls/images/vhMasterRepos.h"
#include "controls/images/vhPngImageList.h"
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/GoToFromId.h"
#include "shell/alerts/ShowFromId.h"
#include "shell/alerts/oAlertController.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "shell/alerts/uAlerts.h"
#include "shell/desktop/IkonyMgn.h"
#include "testing/TempDir.h"
#include "windows/main/fRE_MNU.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QBuffer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using alertstest::TAlertDatabases;

namespace {

using wintest::TGlowneOkno;


TEST(AlertController, ActionsHaveTheirCaptionsAndShortcuts)
{
    const TfAlertController& c = AlertController();
    // An empty QKeySequence means the action has no shortcut, so giving one of these actions a key
    // makes the comparison fail just as changing an existing key does.
    const std::tuple<QAction*, const char*, QKeySequence> actions[] = {
        {c.A_Show, "Pokaż", QKeySequence(Qt::Key_F2)},
        {c.A_Goto, "Idź do", QKeySequence(Qt::Key_F12)},
        {c.A_SetUnread, "Oznacz jako nieprzeczytaną", QKeySequence()},
        {c.A_Archive, "Archiwizuj", QKeySequence()},
        {c.A_CheckAll, "Zaznacz wszystkie", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {c.A_UncheckAll, "Odznacz wszystkie", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)},
        {c.A_CheckedSetRead, "Oznacz jako przeczytane", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {c.A_CheckedSetUnread, "Oznacz jako nieprzeczytane", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {c.A_CheckedArchive, "Archiwizuj zaznaczone", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {c.A_ArchiveAll, "Archiwizuj wszystkie", QKeySequence()},
        {c.A_AlertCheck, "A_AlertCheck", QKeySequence(Qt::Key_Insert)},
    };
    for (const auto& [action, caption, key] : actions) {
        EXPECT_EQ(action->text(), QString::fromUtf8(caption));
        EXPECT_EQ(action->shortcut(), key) << caption;
    }
    EXPECT_EQ(c.PM_Alert->actions().size(), 4);
    EXPECT_EQ(c.PM_Alerts->actions().size(), 8) << "six actions and two separators";
    EXPECT_EQ(c.SB_Elipsis->toolTip(), QStringLiteral("Dodatkowe operacje"));
    EXPECT_EQ(c.SB_Elipsis->text(), QStringLiteral("..."));
    EXPECT_GE(c.SB_Elipsis->width(), 24);
    EXPECT_GE(c.SB_Elipsis->height(), 24);
    EXPECT_EQ(TfAlertController::AlertIconNames().size(), 21);
    EXPECT_EQ(TfAlertController::AlertIconNames()[20], QStringLiteral("user"));
    // The count selects the image name: 0 gives the plain alert icon, 3 and 9 give a numbered
    // image, and 12 falls into the shared name for counts too high to have a number of their own.
    // The last numbered image, 10, is checked further down against the end of
    // IL_FakeImagesToRepos.
    for (const auto& [count, name] : {std::pair{0, "alert_24"}, std::pair{3, "Appointment Reminders 3"},
                                      std::pair{9, "Appointment Reminders 9"},
                                      std::pair{12, "Appointment Reminders Warrning"}})
        EXPECT_EQ(TfAlertController::ToolbarImageName(count), QString::fromUtf8(name)) << count;
    // Each list must have as many names as images. Fetching index count - 1 shows that the last
    // image really loads in the list's size, for example index 20 of the 21 in IL_Alert as 24 by
    // 24 pixels.
    for (const auto& [list, size, count, first] :
         {std::tuple{c.IL_Alert, 24, 21, "info_24"}, std::tuple{c.IL_Alert16, 16, 21, "info_16"},
          std::tuple{c.IL_AlertsButtons, 24, 3, "check_blue_all_24"},
          std::tuple{c.IL_FakeImagesToRepos, 24, 10, "Appointment Reminders 1"}}) {
        EXPECT_EQ(list->Count(), count) << first;
        EXPECT_EQ(c.ItemNames(list).size(), count) << first;
        EXPECT_EQ(c.ItemNames(list).first(), QString::fromUtf8(first));
        EXPECT_EQ(TfAlertController::GetPng(list, count - 1).size(), QSize(size, size)) << first;
    }
    EXPECT_EQ(c.ItemNames(c.IL_AlertsButtons)[TfAlertController::WindowImageIndex], QStringLiteral("window_24"));
    EXPECT_EQ(c.ItemNames(c.IL_FakeImagesToRepos).last(), TfAlertController::ToolbarImageName(10));
    // Index 21 is one past the end of a 21-image list: GetPng answers with a null pixmap there.
    EXPECT_TRUE(TfAlertController::GetPng(c.IL_Alert, 21).isNull());
}

TEST(AlertEngineWiring, TheActionStripShowsEachActionWithTheWindowImageAndTheEllipsisLast)
{
    QAction first(QStringLiteral("Pierwsza"));
    QAction second(QStringLiteral("Druga"));
    TAlertButton button;
    TAlerts engine;
    engine.PrepareButton(&button, {&first, &second});
    const QList<QWidget*> strip = button.NavigationPanel()->ControlList();
    ASSERT_EQ(strip.size(), 3);
    // Index 2 is the last of the three images in IL_AlertsButtons. Pixmaps are turned into QImage
    // because that type compares pixel by pixel.
    const QImage window = TfAlertController::GetPng(AlertController().IL_AlertsButtons, 2).toImage();
    for (int i : {0, 1}) {
        auto* shown = qobject_cast<TvhPngSpeedButton*>(strip[i]);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->defaultAction(), i == 0 ? &first : &second);
        EXPECT_EQ(shown->PngImage().toImage(), window);
        EXPECT_EQ(shown->width(), button.NavigationPanel()->height());
    }
    EXPECT_EQ(strip[2], AlertController().SB_Elipsis);
    // The engine is given a null button while the local one still exists, so it is not left
    // holding a widget about to be destroyed.
    engine.PrepareButton(nullptr, {});
}

TEST(AlertEngineIconBar, EveryRebuildOfTheIconBarUpdatesTheToolbarImageOfTheLastBarSet)
{
    // The main widget is declared first so that it outlives the two bars built on it. A set hook
    // converts to true, which lets the wiring be read without rebuilding any icons.
    QWidget main;
    TfIkonyMgn first(&main, {}, &main);
    TfIkonyMgn second(&main, {}, &main);
    TAlerts engine;
    engine.SetIkonyMgn(&first);
    EXPECT_TRUE(bool(first.fAfterUstawIkony));
    engine.SetIkonyMgn(&second);
    EXPECT_FALSE(bool(first.fAfterUstawIkony)) << "the previous bar is unhooked";
    EXPECT_TRUE(bool(second.fAfterUstawIkony));
    EXPECT_EQ(engine.IkonyMgn(), &second);
}

// Makes a solid 32 by 32 image as PNG bytes, so that one pixel is enough to tell which image is
// shown. The format is named because a buffer has no file suffix to derive it from.
QByteArray Png32(const QColor& color)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(AlertEngineToolbar, TheMainFormsAlertsButtonShowsTheRepositorysImageForTheUnreadCount)
{
    vhtest::TempDir dir;
    TMasterRepos::SetDefaultFiles(dir.File(QStringLiteral("REPO.BIN")), dir.File(QStringLiteral("REPORELOC.BIN")));
    TMasterRepos* repos = TMasterRepos::GetMasterRepos();
    repos->CreateDataBase(dir.File(QStringLiteral("REPO.BIN")), dir.File(QStringLiteral("REPORELOC.BIN")));
    for (const auto& [name, color] : {std::pair{"alert_24", QColor(Qt::red)},
                                      std::pair{"Appointment Reminders 2", QColor(Qt::blue)}}) {
        // setData has to come before open, since QBuffer ignores new data once it is open.
        QBuffer png;
        png.setData(Png32(color));
        png.open(QIODevice::ReadOnly);
        ASSERT_GT(repos->AddOrFindToREPO(&png, QString::fromUtf8(name), is32pix, QStringLiteral("PNG")), 0);
    }
    TGlowneOkno main;
    auto* alerts = new QAction(&main);
    alerts->setObjectName(QStringLiteral("AO_Alerts"));
    auto* toolbarButton = new TvhSpeedButton(&main);
    toolbarButton->setDefaultAction(alerts);
    // The offset keeps the button away from the form's origin. The balloon is later expected at
    // the button's own point (10, 10), which is (50, 30) in the form, so mixing up the two
    // coordinate systems would show.
    toolbarButton->move(40, 20);
    main.show();
    TAlertButton button;
    TAlerts engine;
    engine.PrepareButton(&button, {});
    button.AddAlert(QStringLiteral("A"), QStringLiteral("a"), TDateTime(), false);
    button.AddAlert(QStringLiteral("B"), QStringLiteral("b"), TDateTime(), false);
    const auto shown = [&toolbarButton] { return toolbarButton->icon().pixmap(32, 32).toImage().pixelColor(16, 16); };

    engine.UpdateAlertWin10Icon();
    EXPECT_NE(shown(), QColor(Qt::blue)) << "only with the Windows-10 look";
    EXPECT_EQ(button.PopKind(), pkUp);
    // The look is application-wide state. It is switched back at the end, otherwise later tests
    // would run with the Windows 10 look.
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    engine.UpdateAlertWin10Icon();
    EXPECT_EQ(shown(), QColor(Qt::blue));
    EXPECT_EQ(button.PopKind(), pkDown);
    EXPECT_EQ(button.BallonHintStartPoint(), toolbarButton->mapToGlobal(QPoint(10, 10)));
    // With both alerts read the unread count drops from 2 to 0, so the image changes from the blue
    // "Appointment Reminders 2" to the red "alert_24".
    for (TAlertPanel* panel : button.AlertPanels())
        panel->SetWasRead(true);
    engine.UpdateAlertWin10Icon();
    EXPECT_EQ(shown(), QColor(Qt::red));
    TvhStyle::Instance()->SetWin10Look(false);
    engine.PrepareButton(nullptr, {});
}

// Knows the records of contractors only.
class TContractorShow : public TvhShowFromId {
public:
    bool ShowFromIdF2Exists(const QString& aIdName) override { return aIdName == QStringLiteral("id_kontrah"); }
    void ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t, int32_t) override
    {
        Shown << IdName + u':' + QString::number(IdValue);
    }
    // Takes any arguments and drops them, so the generated overrides below use their parameters
    // and raise no unused-parameter warnings.
    template <typename... T>
    static void Ignore(const T&...)
    {
    }
#define VH_NOTHING(name, parameters, arguments) \
    void name parameters override { Ignore arguments; }
    // Expands VH_NOTHING once per entry of the list, giving each remaining pure service call an
    // empty body. The argument list arrives with its parentheses, so "Ignore arguments" becomes an
    // ordinary call.
    VH_SHOW_FROM_ID_ENTRIES(VH_NOTHING)
#undef VH_NOTHING
    QStringList Shown;
};

// Goes to the records of every kind, writing down where.
class TRecordingGoTo : public TGoToFromId {
public:
    TfRE_formaBazyProsta* GetGotoWindow(Global::TTypeGoTO, int32_t) override { return nullptr; }
    // Records the kind as its enum number and the id, as in "kind:12", and returns null so that no
    // window opens.
    TfRE_formaBazyProsta* GetGotoModalWindow(Global::TTypeGoTO aKind, int32_t aId) override
    {
        Went << QStringLiteral("%1:%2").arg(int(aKind)).arg(aId);
        return nullptr;
    }
    QStringList Went;
};

class AlertActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowFromIdService = &Show;
        GoToService = &GoTo;
        AlertEngine.PrepareButton(&Button, {});
    }
    // Runs before the fixture's members are destroyed. The global services and the engine point at
    // those members, and the popped-up alert is a panel of Button, so all of them must be let go
    // here.
    void TearDown() override
    {
        GoToService = nullptr;
        ShowFromIdService = nullptr;
        AlertEngine.ClearPopUpedAlert();
        AlertEngine.PrepareButton(nullptr, {});
    }
    // Posts an alert for user "5", the user whose rows the queries read, and calls the timer
    // handler directly instead of waiting for a tick. New panels are appended, so the last one
    // belongs to this alert.
    TAlertPanel* Shown(const QString& idName, int32_t id)
    {
        AlertEngine.PostAlert(3, QStringLiteral("Tekst"), idName, id, 7, 0, QStringLiteral("5"), 0, 0, 0, 0, 0, nullptr,
                              QString());
        AlertEngine.OnAlertTimer(&Timer);
        return Button.AlertPanels().last();
    }

    TAlertDatabases Db;
    TContractorShow Show;
    TRecordingGoTo GoTo;
    TAlertButton Button;
    QTimer Timer;
};

TEST_F(AlertActionsTest, ShowAndGoToAppearOnlyForRecordsTheServicesKnow)
{
    const TfAlertController& c = AlertController();
    const struct {
        const char* IdName;
        int32_t Id;
        bool Show;
        bool Goto;
    } cases[] = {
        {"id_kontrah", 44, true, true},
        {"id_kontrah", 0, false, false},
        {"id_nagl", 12, false, true},
        {"id_nieznane", 12, false, false},
    };
    // The go-to service accepts any kind, so "id_nieznane" is turned down before it is asked, and
    // id 0 is refused even for a known name. The panels stay, which makes index 0 the contractor
    // 44 and index 2 the "id_nagl" record 12 used below.
    for (const auto& k : cases) {
        TAlertPanel* panel = Shown(QString::fromUtf8(k.IdName), k.Id);
        AlertEngine.PreparePopupActions(panel);
        EXPECT_EQ(c.A_Show->isVisible(), k.Show) << k.IdName << k.Id;
        EXPECT_EQ(c.A_Goto->isVisible(), k.Goto) << k.IdName << k.Id;
        EXPECT_EQ(AlertEngine.GetCurrentAlert(), panel);
    }
    // trigger() does nothing on an explicitly disabled action, and the controller is shared, so
    // the state is set rather than assumed.
    c.A_Show->setEnabled(true);
    Button.CollapseAll();
    AlertEngine.PreparePopupActions(Button.AlertPanels().first());
    c.A_Show->trigger();
    EXPECT_EQ(Show.Shown, QStringList{QStringLiteral("id_kontrah:44")});
    EXPECT_EQ(AlertEngine.GetCurrentAlert(), nullptr) << "the popped-up alert is forgotten";
    AlertEngine.PreparePopupActions(Button.AlertPanels()[2]);
    c.A_Goto->trigger();
    EXPECT_EQ(GoTo.Went, QStringList{QStringLiteral("%1:12").arg(int(Global::gtNagl))});

    // Without a go-to service the program can go nowhere: "Idź do" stays hidden.
    GoToService = nullptr;
    AlertEngine.PreparePopupActions(Button.AlertPanels()[2]);
    EXPECT_FALSE(c.A_Goto->isVisible());
}

TEST_F(AlertActionsTest, AShortcutForgetsThePoppedUpAlertAndActsOnTheExpandedOne)
{
    TAlertPanel* popped = Shown(QStringLiteral("id_kontrah"), 1);
    TAlertPanel* expanded = Shown(QStringLiteral("id_kontrah"), 2);
    Button.CollapseAll();
    expanded->Expand();
    AlertEngine.PreparePopupActions(popped);
    EXPECT_TRUE(AlertController().IsShortCut(QKeySequence(Qt::Key_Insert)));
    EXPECT_TRUE(expanded->Checked());
    EXPECT_FALSE(popped->Checked());
    EXPECT_TRUE(AlertController().IsShortCut(QKeySequence(Qt::SHIFT | Qt::Key_Insert)));
    EXPECT_TRUE(popped->Checked());
    // Ctrl+P works on checked alerts, so it relies on the preceding Shift+Insert having checked
    // both.
    EXPECT_TRUE(AlertController().IsShortCut(QKeySequence(Qt::CTRL | Qt::Key_P)));
    EXPECT_TRUE(popped->WasRead() && expanded->WasRead());
    // DISTINCT folds equal rows together: a single "2" proves that both alerts were stored as
    // read, because a row left behind would add a second value.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT DISTINCT STATUS FROM ALERTUZYT WHERE ID_UZYTKOWNIK = 5")),
              QStringList{QStringLiteral("2")});
}

TEST_F(AlertActionsTest, AKeyPressedInTheAlertWindowRunsTheActionOnTheExpandedAlert)
{
    TAlertPanel* popped = Shown(QStringLiteral("id_kontrah"), 1);
    TAlertPanel* expanded = Shown(QStringLiteral("id_kontrah"), 2);
    Button.ShowAlertForm();
    expanded->Expand();
    AlertEngine.PrepareButton(&Button, {});
    AlertEngine.PreparePopupActions(popped);
    QTest::keyClick(Button.AlertForm(), Qt::Key_Insert);
    EXPECT_TRUE(expanded->Checked());
    EXPECT_FALSE(popped->Checked());
    // The expanded alert is already checked and must stay so: checking all sets the mark and does
    // not toggle it.
    QTest::keyClick(Button.AlertForm(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(popped->Checked() && expanded->Checked()) << "Shift+Ins checks all";
    Button.AlertForm()->hide();
}

TEST_F(AlertActionsTest, ArchivingAllEmptiesTheButtonFromTheLastPanelAndShowsTheQuietGlyph)
{
    Shown(QString(), 0);
    Shown(QString(), 0);
    Shown(QString(), 0);
    const QList<int32_t> tags{Button.AlertPanels()[0]->Tag, Button.AlertPanels()[1]->Tag, Button.AlertPanels()[2]->Tag};
    QList<int32_t> removed;
    // The tag is captured by value because destroyed is emitted from the QObject destructor, when
    // the TAlertPanel part no longer exists.
    for (TAlertPanel* panel : Button.AlertPanels())
        QObject::connect(panel, &QObject::destroyed, [&removed, tag = panel->Tag] { removed << tag; });
    EXPECT_TRUE(Button.UnreadAlertExists());
    AlertController().A_ArchiveAll->trigger();
    // Removal runs from the last panel to the first, so the positions of the panels still waiting
    // do not shift.
    EXPECT_EQ(removed, (QList<int32_t>{tags[2], tags[1], tags[0]}));
    EXPECT_TRUE(Button.AlertPanels().isEmpty());
    EXPECT_FALSE(Button.UnreadAlertExists());
    EXPECT_EQ(Button.Glyph().toImage(), AlertController().GlyphNonAlert.toImage());
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT DISTINCT STATUS FROM ALERTUZYT WHERE ID_UZYTKOWNIK = 5")),
              QStringList{QStringLiteral("3")});
}

} // namespace

#include "shell/alerts/oCzytajIkone.h"

#include <QTest>

namespace {

TEST(IconChooser, AClickChoosesTheIconAndClosesTheWindow)
{
    QList<QPixmap> icons;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPixmap icon(16, 16);
        icon.fill(color);
        icons << icon;
    }
    TfCzytajIkone window(icons);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wybór ikony"));
    EXPECT_EQ(window.size(), QSize(294, 89));
    EXPECT_EQ(window.ResultIndex(), -1);
    window.show();
    // The object names count from zero like the result, so "Icon2" is the third, blue icon and
    // gives ResultIndex 2. Until a choice is made the index is -1.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("Icon2")), Qt::LeftButton);
    EXPECT_EQ(window.ResultIndex(), 2);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Unequal sides reveal swapped width and height, and the half-transparent alpha of 128, read
    // at the last pixel (4, 6), shows that the conversion keeps transparency.
    QImage png(5, 7, QImage::Format_ARGB32);
    png.fill(QColor(10, 20, 30, 128));
    const QImage bitmap = TPngImageHelper::CreateBitmap(png);
    EXPECT_EQ(bitmap.size(), QSize(5, 7));
    EXPECT_EQ(bitmap.depth(), 32);
    EXPECT_EQ(bitmap.pixelColor(4, 6).alpha(), 128);
}

} // namespace
