/*
 * Runs the scope dialogs modally, presses their buttons or keys from a timer and checks the scope
 * that Run returns, together with positions, heights, focus order and pictures. Each Run is
 * preceded by WhenModal, and the scheduled action has to close the dialog, or Run would not come
 * back. The fixture directs the global settings to user 12 and a temporary folder, so that a
 * choice kept by one test does not reach another. Positions that do not depend on showing are read
 * from dialogs that are merely constructed.
 */
#include "windows/dialogs/oZakresWyboru.h"

#include "foundation/toolbox/GlobalStartup.h"
#include "windows/dialogs/ZakresWyboruObrazki.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace biblStr;

// Keeps the order of the given list and does not sort, so a comparison with expected numbers also
// checks which button stands where.
QList<int> Tops(const QList<QPushButton*>& buttons)
{
    QList<int> tops;
    for (const QPushButton* button : buttons)
        tops << button->y();
    return tops;
}

// Writes a picture of the dialog into the build folder for a person to look at.
void Picture(QWidget& dialog, const QString& name)
{
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures"));
    // The path "." makes the folder that the QDir itself names and succeeds when it is already
    // there. A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(dialog.grab().save(pictures.filePath(name)));
}

// The settings globals are set in the constructor, before a test body makes its first dialog. Dir
// is a member, so it already exists when the constructor body asks for its path.
class ZakresWyboruTest : public ::testing::Test {
protected:
    ZakresWyboruTest()
    {
        zg_UstawieniaUserId = 12;
        zg_UstawieniaKatalog = Dir.path();
    }
    ~ZakresWyboruTest() override
    {
        zg_UstawieniaUserId = 0;
        zg_UstawieniaKatalog.clear();
        // Dropped so that values cached for this user do not reach the next test, whose folder is
        // new. The folder itself is removed after this body, when Dir is destroyed.
        TpropSaver::ClearCache();
    }
    QTemporaryDir Dir;
};

// An empty name leaves BB_UserDef hidden; a name shows it with that caption, which moves Cancel
// from 119 to 158 and raises the height from 160 to 200.
TEST_F(ZakresWyboruTest, AUserScopeAddsAFourthChoice)
{
    TfZakresWyboru dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybierz"));
    wintest::WhenModal([](QWidget* modal) {
        auto* shown = static_cast<TfZakresWyboru*>(modal);
        EXPECT_EQ(shown->height(), 160);
        EXPECT_TRUE(shown->BB_UserDef->isHidden());
        EXPECT_EQ(shown->BB_Anuluj->y(), 119);
        // The scope passed to Run decides which button has the focus at the start: sftMarked gives
        // BB_Marked.
        EXPECT_EQ(QApplication::focusWidget(), shown->BB_Marked);
        Picture(*shown, QStringLiteral("Wybierz.png"));
        QTest::mouseClick(shown->BB_Marked, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(sftMarked, QString()), sftMarked);

    TfZakresWyboru named;
    wintest::WhenModal([](QWidget* modal) {
        auto* shown = static_cast<TfZakresWyboru*>(modal);
        EXPECT_EQ(shown->height(), 200);
        EXPECT_EQ(shown->BB_UserDef->text(), QStringLiteral("Wybrane faktury"));
        EXPECT_EQ(shown->BB_Anuluj->y(), 158);
        Picture(*shown, QStringLiteral("Wybierz-wybrane.png"));
        QTest::mouseClick(shown->BB_UserDef, Qt::LeftButton);
    });
    EXPECT_EQ(named.Run(sftAll, QStringLiteral("Wybrane faktury")), sftUserDef);

    TfZakresWyboru cancelled;
    // Closing the window without pressing a button must count as a cancel, whatever scope was
    // proposed.
    wintest::WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(cancelled.Run(sftAll, QString()), sftCancel);
}

TEST_F(ZakresWyboruTest, TheButtonsCarryTheirNamesAndEnterChoosesTheFocusedScope)
{
    TfZakresWyboruExt dialog;
    const struct {
        const char* Name;
        QPushButton* Button;
    } named[] = {
        {"BB_All", dialog.BB_All},
        {"BB_OneSelected", dialog.BB_OneSelected},
        {"BB_Marked", dialog.BB_Marked},
        {"BB_UserDef", dialog.BB_UserDef},
        {"BB_Anuluj", dialog.BB_Anuluj},
        {"BB_AllPozZaznacz", dialog.BB_AllPozZaznacz},
        {"BB_WybPozZaznacz", dialog.BB_WybPozZaznacz},
    };
    // A button without its object name makes findChild return null, which differs from the member
    // and fails with that name in the message.
    for (const auto& n : named)
        EXPECT_EQ(dialog.findChild<QPushButton*>(QString::fromLatin1(n.Name)), n.Button) << n.Name;
    // A dialog that Enter did not close is closed, which chooses nothing.
    const auto enter = [](QWidget* modal) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Without this, a dialog that ignores Enter would keep Run waiting and the test would hang
        // instead of failing.
        if (modal->isVisible())
            modal->close();
    };
    wintest::WhenModal(enter);
    // The value 6 goes in as a cast number and must come back unchanged, chosen by Enter on the
    // button that got the focus.
    EXPECT_EQ(dialog.Run(static_cast<TSelectFromListType>(6), QString()), 6);
    TfZakresWyboru plain;
    wintest::WhenModal(enter);
    EXPECT_EQ(plain.Run(sftMarked, QString()), sftMarked);
}

TEST_F(ZakresWyboruTest, NamesGiveButtonsWithTagsFromFour)
{
    TFZakresWyboruUserDef dialog(nullptr, {QStringLiteral("Pierwszy"), QStringLiteral("Drugi"), QStringLiteral("Trzeci")});
    QList<QPushButton*> named;
    // The test uses isHidden because the dialog has not been shown yet: isVisible would be false
    // for all the buttons, while isHidden tells those that were hidden on purpose.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isHidden() && button != dialog.BB_Anuluj)
            named << button;
    }
    // Stops the test here on a wrong count, since at(1) below needs a second button.
    ASSERT_EQ(named.size(), 3);
    // The buttons stand 39 pixels apart: 2, 41, 80, and Cancel follows at 80 + 39 = 119.
    EXPECT_EQ(Tops(named), (QList<int>{2, 41, 80}));
    EXPECT_EQ(dialog.BB_Anuluj->y(), 119);
    EXPECT_EQ(dialog.height(), 160);
    // The button is found by its caption; the second in the list is the one called "Drugi".
    dialog.SetButtonEnabled(QStringLiteral("Drugi"), false);
    EXPECT_FALSE(named.at(1)->isEnabled());
    dialog.SetButtonEnabled(QStringLiteral("Drugi"), true);
    wintest::WhenModal([](QWidget* modal) {
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Trzeci"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // The third name answers with sftUserDef2, although sftAll was proposed.
    EXPECT_EQ(dialog.Run(sftAll, QString()), sftUserDef2);
}

// The extended dialog goes on in steps of 39 pixels: 158, 197 and Cancel at 236. The short form
// steps by 40: 2, 42, 82. Both heights are read after SetDodFunName.
TEST_F(ZakresWyboruTest, TheExtendedDialogsPlaceTheirScopes)
{
    TfZakresWyboruExt ext;
    EXPECT_EQ(ext.BB_AllPozZaznacz->y(), 158);
    EXPECT_EQ(ext.BB_WybPozZaznacz->y(), 197);
    ext.SetDodFunName(QString());
    EXPECT_EQ(ext.BB_Anuluj->y(), 236);
    EXPECT_EQ(ext.height(), 278);
    EXPECT_TRUE(ext.GetSelVisible(6));

    TfZakresWyboruExtWZdoFWZ shortForm;
    shortForm.SetDodFunName(QString());
    EXPECT_EQ(Tops({shortForm.BB_OneSelected, shortForm.BB_AllPozZaznacz, shortForm.BB_Anuluj}),
              (QList<int>{2, 42, 82}));
    EXPECT_EQ(shortForm.BB_AllPozZaznacz->text(), QStringLiteral("Wybrane pozycje"));
    EXPECT_EQ(shortForm.height(), 126);
}

TEST_F(ZakresWyboruTest, TheUnmarkChoiceIsKeptPerUser)
{
    {
        // The inner block destroys this dialog before the settings are written, so the one made
        // afterwards can learn the choice from the settings alone.
        TfZakresWyboru dialog;
        dialog.SetObslugaOdznaczWiersze(true);
        wintest::WhenModal([](QWidget* modal) {
            auto* shown = static_cast<TfZakresWyboru*>(modal);
            EXPECT_EQ(shown->height(), 225);
            // 158 is where Cancel stands when four scopes are shown, so the check box begins at
            // 201, 43 pixels below the top of Cancel.
            EXPECT_EQ(shown->CB_OdznaczWiersze->y(), 158 + 40 + 3);
            shown->CB_OdznaczWiersze->setChecked(false);
            QTest::mouseClick(shown->BB_All, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.Run(sftAll, QStringLiteral("Wybrane")), sftAll);
        EXPECT_FALSE(dialog.OdznaczWiersze());
    }
    EXPECT_TRUE(TpropSaver::SaveAllToDisk());
    // The folder name is "U" and the user number filled up to seven digits, here 12 from the
    // fixture.
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("U0000012/00064700set"))));
    TfZakresWyboru again;
    EXPECT_FALSE(again.OdznaczWiersze());
}

TEST_F(ZakresWyboruTest, TheButtonsShowTheirFivePicturesOnceActive)
{
    const QList<QPixmap> pictures = ZakresWyboruObrazki::PngIL();
    ASSERT_EQ(pictures.size(), 5);
    // Compares each pair of pictures once, as j stays below i; two equal pictures would mean that
    // buttons could not be told apart by them.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures.at(i).size(), QSize(24, 24));
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(pictures.at(i).toImage(), pictures.at(j).toImage()) << i << " " << j;
    }
    TfZakresWyboru dialog;
    // The icons are absent after construction and are looked at again in the action, when the
    // dialog is active.
    EXPECT_TRUE(dialog.BB_All->icon().isNull());
    wintest::WhenModal([&pictures](QWidget* modal) {
        auto* shown = static_cast<TfZakresWyboru*>(modal);
        // The order matters: button i is compared with picture i.
        const QList<QPushButton*> buttons{shown->BB_All, shown->BB_OneSelected, shown->BB_Marked,
                                          shown->BB_UserDef, shown->BB_Anuluj};
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            // Both images are brought to one format first, because QImage treats images of
            // different formats as different even when their pixels look alike.
            const QImage shownPicture = buttons.at(i)->icon().pixmap(QSize(24, 24)).toImage();
            EXPECT_EQ(shownPicture.convertToFormat(QImage::Format_ARGB32),
                      pictures.at(i).toImage().convertToFormat(QImage::Format_ARGB32))
                << buttons.at(i)->text().toStdString();
        }
        Picture(*shown, QStringLiteral("Wybierz-obrazki.png"));
        shown->close();
    });
    EXPECT_EQ(dialog.Run(sftAll, QStringLiteral("Wybrane")), sftCancel);
}

// The captions the Tab key walks through from the first shown button, one full round.
QStringList TabWalk(TfZakresWyboru& dialog)
{
    QStringList walked;
    wintest::WhenModal([&walked](QWidget* modal) {
        // If the focus is not on a push button, the walk closes the dialog and returns an empty
        // list, so the caller's comparison fails without a hang.
        auto* first = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (first == nullptr) {
            modal->close();
            return;
        }
        // The loop tests after the first Tab because the focus starts on the very button that ends
        // the round. The limit of 20 stops a walk that does not come back to it. Each stop is
        // taken for a push button.
        do {
            walked << static_cast<QPushButton*>(QApplication::focusWidget())->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } while (QApplication::focusWidget() != first && walked.size() < 20);
        modal->close();
    });
    dialog.Run(sftOneSelected, QString());
    return walked;
}

TEST_F(ZakresWyboruTest, TabWalksTheShownScopesTopDownAndCancelLast)
{
    // The walk starts at "Jeden wybrany", the scope TabWalk proposes, so "Wszystkie", which stands
    // above it, comes last when the focus wraps round.
    TfZakresWyboruExt ext;
    EXPECT_EQ(TabWalk(ext), (QStringList{QStringLiteral("Jeden wybrany"), QStringLiteral("Zaznaczone"),
                                          QStringLiteral("Wybrane pozycje wszystkich"),
                                          QStringLiteral("Wybrane pozycje zaznaczonych"), QStringLiteral("Anuluj"),
                                          QStringLiteral("Wszystkie")}));
    TfZakresWyboruExtWZdoFWZ shortForm;
    EXPECT_EQ(TabWalk(shortForm), (QStringList{QStringLiteral("Jeden wybrany"), QStringLiteral("Wybrane pozycje"),
                                                QStringLiteral("Anuluj")}));
    TFZakresWyboruUserDef named(nullptr, {QStringLiteral("Pierwszy"), QStringLiteral("Drugi")});
    EXPECT_EQ(TabWalk(named),
              (QStringList{QStringLiteral("Pierwszy"), QStringLiteral("Drugi"), QStringLiteral("Anuluj")}));
}

} // namespace
