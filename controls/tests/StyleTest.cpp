/*
 * Checks how one key of the program's ini file switches the controls to the flat look and how page
 * controls behave in either look. TIniGuard writes the ini file and holds it under a lock,
 * TMainWindow offers a window for the style to work on, and TvhStyle::Create reads the setting and
 * applies it. Controls take the look from static defaults when they are constructed, so the order
 * matters: first the ini file, then the style, then the controls meant to be flat. The last two
 * tests skip the style and set the default of the page control directly.
 */
#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhSpeedButton.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/buttons/vhTreeView.h"
#include "controls/pages/vhPageControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The program's ini file for the test's run; removed afterwards. Every test of this executable runs
// in its own process against the same ini file, so the file is held under a lock while in use.
class TIniGuard {
public:
    explicit TIniGuard(const QByteArray& text) : Lock(TvhStyleQOR::ProgramIniFile() + QStringLiteral(".lock"))
    {
        // Zero turns off expiry by age. With the default of 30 seconds a long test could have its
        // lock taken by another process while it still uses the file.
        Lock.setStaleLockTime(0);
        // Waits without limit for the other processes. A constructor can't use the ASSERT macros,
        // so a failure is recorded and the code goes on.
        EXPECT_TRUE(Lock.lock());
        // The local file object closes when the constructor ends, so the text is on disk before a
        // style reads it.
        QFile file(TvhStyleQOR::ProgramIniFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The destructor body runs before the members are destroyed, so the file is gone before the
    // lock is released and the next process can't find it left over.
    ~TIniGuard() { QFile::remove(TvhStyleQOR::ProgramIniFile()); }
    // A copy would delete the file a second time, possibly while another process is using it.
    TIniGuard(const TIniGuard&) = delete;
    TIniGuard& operator=(const TIniGuard&) = delete;

private:
    QLockFile Lock;
};

// A main window with its own status bar, a page control and a speed button.
class TMainWindow : public QWidget {
public:
    TMainWindow()
    {
        resize(640, 420);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        Pages = new TvhXPageControl(this);
        // The names hold Polish letters as UTF-8 bytes, hence fromUtf8 below.
        for (const char* name : {"Ogólne", "Adresy", "Konta bankowe"}) {
            auto* page = new QWidget;
            auto* edit = new QLineEdit(page);
            edit->setGeometry(10, 10, 200, 24);
            Pages->addTab(page, QString::fromUtf8(name));
        }
        layout->addWidget(Pages);
        Button = new TvhSpeedButton(this);
        Button->setText(QStringLiteral("Zapisz"));
        layout->addWidget(Button);
        Bar = new QStatusBar(this);
        Bar->showMessage(QStringLiteral("Gotowy"));
        layout->addWidget(Bar);
        ChangeCompany = new QAction(this);
        // The test hands the style nothing but the window, so the panel's buttons can reach these
        // named actions only through it.
        ChangeCompany->setObjectName(QStringLiteral("AS_ZmianaFirmy"));
        connect(ChangeCompany, &QAction::triggered, this, [this] { ++CompanyChanges; });
        ChangeUser = new QAction(this);
        ChangeUser->setObjectName(QStringLiteral("AS_ZmianaUzyt"));
        connect(ChangeUser, &QAction::triggered, this, [this] { ++UserChanges; });
    }
    TvhXPageControl* Pages = nullptr;
    TvhSpeedButton* Button = nullptr;
    QStatusBar* Bar = nullptr;
    QAction* ChangeCompany = nullptr;
    QAction* ChangeUser = nullptr;
    int CompanyChanges = 0;
    int UserChanges = 0;
};

// Writes a picture of the window into the build folder for a person to look at.
void Picture(QWidget& window, const QString& name)
{
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
    // mkpath also succeeds when the folder is already there. A failure here leaves only this
    // function, and the calling test continues without its picture.
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(window.grab().save(pictures.filePath(name)));
}

class StyleTest : public ::testing::Test {
protected:
    // The style is held statically and would outlast the test. This runs after the test body's own
    // windows are destroyed.
    void TearDown() override { TvhStyle::Create(nullptr); }
};

TEST_F(StyleTest, WithoutAStyleOrItsIniKeyTheLookIsClassic)
{
    TvhStyle::Create(nullptr);
    EXPECT_FALSE(IsWin10Look());
    {
        // The key has the right name and value but stands in another section, so it must not
        // count: no flat look and no status panel.
        const TIniGuard ini("[Inne]\nActive=1\n");
        TMainWindow main;
        TvhStyle::Create<TvhStyleQOR>(&main);
        EXPECT_FALSE(IsWin10Look());
        EXPECT_EQ(TvhStyleQOR::Instance()->StatusPanel(), nullptr);
    }
    // Segoe UI where the machine has it, else the classic font.
    const bool segoe = QFontDatabase::hasFamily(QStringLiteral("Segoe UI"));
    EXPECT_EQ(DefaultFontName(), segoe ? QStringLiteral("Segoe UI") : QStringLiteral("MS Sans Serif"));
    // The window and the ini file are gone by now, and the instance still answers.
    EXPECT_EQ(TvhStyleQOR::Instance()->GetColorForModule(7), QColor(0x5C, 0x5C, 0x5C));
}

TEST_F(StyleTest, TheIniKeyBuildsTheStatusPanelAndSpreadsTheLook)
{
    // Built before any style exists, this window gives the classic picture for comparison.
    TMainWindow classic;
    classic.show();
    Picture(classic, QStringLiteral("forma-klasyczna.png"));
    EXPECT_FALSE(classic.Pages->Win10Look());

    // The key must be in place before Create, and the guard stays until the end because a second
    // style is created below.
    const TIniGuard ini("[Docking]\nActive=1\n");
    TMainWindow main;
    auto* style = TvhStyle::Create<TvhStyleQOR>(&main);
    EXPECT_TRUE(IsWin10Look());
    EXPECT_TRUE(main.Bar->isHidden());
    // The window's own status bar gives way to the style's panel and is disabled as well as
    // hidden.
    EXPECT_FALSE(main.Bar->isEnabled());
    QFrame* panel = style->StatusPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 36);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(style->CompanyButton()->toolTip(), QStringLiteral("Zmiana firmy"));
    EXPECT_TRUE(style->CompanyButton()->isHidden());
    EXPECT_EQ(style->UserButton()->toolTip(), QStringLiteral("Zmiana użytkownika"));
    EXPECT_EQ(style->UserButton()->palette().color(QPalette::ButtonText), QColor(0x5E, 0xA0, 0x30));
    EXPECT_EQ(style->UserButton()->ColorHot(), QColor(0x22, 0x22, 0x22));
    EXPECT_EQ(style->UserButton()->ColorPushed(), QColor(0x11, 0x11, 0x11));
    EXPECT_EQ(style->VersionLabel()->toolTip(), QStringLiteral("Nr wersji"));
    QTest::mouseClick(style->UserButton(), Qt::LeftButton);
    EXPECT_EQ(main.UserChanges, 1);
    style->UserButton()->setText(QStringLiteral("ADMIN"));
    style->VersionLabel()->setText(QStringLiteral("25.1.0"));
    // New captions don't fit the buttons by themselves; the refresh sets each width. For the user
    // button it is the width of "ADMIN" plus 5 pixels, measured in the font of the company button.
    style->RefreshStatusPanel();
    EXPECT_EQ(style->UserButton()->width(),
              QFontMetrics(style->CompanyButton()->font()).horizontalAdvance(QStringLiteral("ADMIN")) + 5);

    // Controls made before the switch keep their look; those made after take the new one.
    EXPECT_FALSE(main.Pages->Win10Look());
    EXPECT_FALSE(main.Button->Win10Look());
    TMainWindow flat;
    EXPECT_TRUE(flat.Pages->Win10Look());
    EXPECT_TRUE(flat.Button->Win10Look());
    TvhTreeView tree;
    EXPECT_TRUE(tree.Win10Look());
    TvhMenuPanel menu;
    EXPECT_TRUE(menu.Win10Look());
    // A second Create attaches a style to the flat window; the checks from here on go through this
    // new one.
    auto* flatStyle = TvhStyle::Create<TvhStyleQOR>(&flat);
    flat.show();
    Picture(flat, QStringLiteral("forma-win10.png"));

    // Switching off leaves the panel and only changes the defaults.
    flatStyle->SetWin10Look(false);
    EXPECT_NE(flatStyle->StatusPanel(), nullptr);
    TvhXPageControl later;
    EXPECT_FALSE(later.Win10Look());
}

TEST_F(StyleTest, FlatTabsAreOneRowTwentyFourHighAndLightenUnderTheMouse)
{
    // The default is raised just for the one constructor call and lowered at once, so that no
    // later control inherits it. The page control keeps what it read.
    TvhXPageControl::DefaultWin10Look = true;
    QWidget holder;
    holder.resize(500, 300);
    auto* pages = new TvhXPageControl(&holder);
    TvhXPageControl::DefaultWin10Look = false;
    pages->setGeometry(0, 0, 500, 300);
    for (const char* name : {"Pierwsza", "Druga", "Trzecia"})
        pages->addTab(new QWidget, QString::fromUtf8(name));
    holder.show();
    // Tab rectangles and mouse moves need a laid-out window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    TvhXTabBar* bar = pages->XTabBar();
    EXPECT_TRUE(pages->Win10Look());
    EXPECT_EQ(pages->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(pages->font().pointSize(), 10);
    EXPECT_EQ(bar->tabRect(0).height(), 24);
    EXPECT_EQ(bar->tabRect(1).y(), bar->tabRect(0).y());
    // Tab 0 is the current one and has the darker grey; the others rest at 0xE5.
    EXPECT_EQ(bar->TabColor(0), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(bar->TabColor(1), QColor(0xE5, 0xE5, 0xE5));

    QTest::mouseMove(bar, bar->tabRect(1).center());
    EXPECT_EQ(pages->HotTab(), pages->widget(1));
    // Under the mouse the grey goes from 0xE5, or 229, to 0xDB, or 219, which stays apart from the
    // current tab's 0xCC, or 204.
    EXPECT_EQ(bar->TabColor(1), QColor(0xDB, 0xDB, 0xDB));
    // The lookup takes a point of the page control, so the tab's centre is mapped from the bar
    // first.
    EXPECT_EQ(pages->GetTabSheetAt(bar->mapTo(pages, bar->tabRect(2).center())), pages->widget(2));
    // Sent directly, the leave event is handled at once and doesn't depend on where the real
    // pointer goes.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_EQ(pages->HotTab(), nullptr);
    EXPECT_EQ(bar->TabColor(1), QColor(0xE5, 0xE5, 0xE5));
}

TEST_F(StyleTest, TheSearchDialogsPageControlTakesTheLookOrStaysThePlatforms)
{
    // Look is the default in force at construction, and Flat is what the finished control must
    // report.
    const struct {
        bool Look;
        bool Flat;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& look : cases) {
        TvhXPageControl::DefaultWin10Look = look.Look;
        QWidget holder;
        holder.resize(400, 200);
        auto* pages = new TvhPageControl(&holder);
        TvhXPageControl::DefaultWin10Look = false;
        pages->setGeometry(0, 0, 400, 200);
        pages->addTab(new QWidget, QStringLiteral("Pole"));
        pages->addTab(new QWidget, QStringLiteral("Grupa"));
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        TvhXTabBar* bar = pages->XTabBar();
        EXPECT_EQ(pages->Win10Look(), look.Flat);
        // Each comparison is itself compared with the flag, so one line serves both cases; the
        // platform's look only has to differ from 24 pixels and from Segoe UI.
        EXPECT_EQ(bar->tabRect(0).height() == 24, look.Flat);
        EXPECT_EQ(pages->font().family() == QStringLiteral("Segoe UI"), look.Flat);
        QTest::mouseMove(bar, bar->tabRect(1).center());
        // The mouse is over the second tab in both cases, but only the flat look keeps track of
        // it.
        EXPECT_EQ(pages->HotTab(), look.Flat ? pages->widget(1) : nullptr);
    }
}

} // namespace
