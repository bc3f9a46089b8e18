/*
 * Checks the base panel's result, its scanner state around a message and its on-screen keyboard,
 * using a small derived panel. ShowPanel() returns only when the panel closes, so a test queues
 * its clicks with GdyAktywny() first and they run inside that call. Each click goes through the
 * base handler, which sets the result, and then through a countdown that accepts the dialog.
 */
#include "foundation/messages/uKomunikatyQOR.h"
#include "shell/panel/KlawiaturaEkranowa.h"
#include "shell/panel/fRE_FormaPanelPodstawa.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A panel that closes after each button, as the program's panels do, and counts its activations.
class TPanelTestowy : public TfRE_FormaPanelPodstawa {
public:
    TPanelTestowy()
    {
        // The base constructor has already created P_Srodek, which takes ownership of the layout
        // and the field.
        auto* uklad = new QVBoxLayout(P_Srodek);
        Pole = new QLineEdit(P_Srodek);
        uklad->addWidget(Pole);
    }
    // The qualified call reaches the base handler; an unqualified one would come back to this
    // override and recurse.
    void SB_RightClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_RightClick(); }); }
    void SB_LeftClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_LeftClick(); }); }
    void SB_CentClick() override { Zamknij([this] { TfRE_FormaPanelPodstawa::SB_CentClick(); }); }
    void FormActivate() override { ++Aktywacje; }

    QLineEdit* Pole;
    int Aktywacje = 0;
    // The clicks that close the panel; the others only set the result.
    int Zamykajace = 1;

private:
    void Zamknij(const std::function<void()>& ABaza)
    {
        // The base handler runs first so that the result is set before accept() ends ShowPanel().
        // Zamykajace must start at 1 or more: from 2, the first click leaves 1 and the second
        // reaches 0 and closes, while a start at 0 would go negative and never close.
        ABaza();
        if (--Zamykajace == 0)
            accept();
    }
};

// Runs the action once the panel is shown and active.
void GdyAktywny(TPanelTestowy& APanel, std::function<void()> AAkcja)
{
    // The zero timer fires once the event loop runs, which is inside ShowPanel(). The action is
    // copied, but the panel and whatever the action refers to must live until then.
    QTimer::singleShot(0, &APanel, [&APanel, AAkcja] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&APanel));
        AAkcja();
    });
}

} // namespace

TEST(PanelPodstawaTest, TheFirstButtonDecidesTheResult)
{
    struct Przypadek {
        std::vector<const char*> Przyciski;
        TReturnActionPanel Wynik;
    };
    // In the two-button cases the second click must not replace the result. For SB_Cent then
    // SB_Right, the countdown starts at 2, the first click sets rapCent, and the second only
    // closes the panel.
    for (const Przypadek& p : std::vector<Przypadek>{{{"SB_Right"}, rapRight},
                                                     {{"SB_Left"}, rapLeft},
                                                     {{"SB_Cent"}, rapCent},
                                                     {{"SB_Cent", "SB_Right"}, rapCent},
                                                     {{"SB_Left", "SB_Cent"}, rapLeft}}) {
        SCOPED_TRACE(p.Przyciski.front());
        TPanelTestowy panel;
        panel.Zamykajace = int(p.Przyciski.size());
        GdyAktywny(panel, [&] {
            EXPECT_TRUE(panel.windowState().testFlag(Qt::WindowFullScreen));
            EXPECT_EQ(panel.ReturnActionPanel(), rapNone);
            for (const char* nazwa : p.Przyciski)
                QTest::mouseClick(panel.findChild<QPushButton*>(QString::fromLatin1(nazwa)), Qt::LeftButton);
        });
        EXPECT_EQ(panel.ShowPanel(), p.Wynik);
        EXPECT_GE(panel.Aktywacje, 1);
    }
}

TEST(PanelPodstawaTest, AMessageStandsWithTheScannerOff)
{
    TPanelTestowy panel;
    // Starts as true so that the check below fails if the receiver is never called.
    bool skanerPodczas = true;
    QStringList teksty;
    TMessageRedirect przekierowanie;
    przekierowanie.Active = true;
    przekierowanie.TextReceiver = [&](const QString& text) {
        teksty << text;
        skanerPodczas = panel.WejscieSkanera();
    };
    TMessageRedirect* poprzednie = MessageRedirect;
    // The global pointer now refers to a local object, so the earlier value is put back before
    // this test ends.
    MessageRedirect = &przekierowanie;
    panel.ShowKomunikat(QStringLiteral("Zeskanuj kod."), 100);
    MessageRedirect = poprzednie;
    EXPECT_EQ(teksty, QStringList{"Zeskanuj kod."});
    EXPECT_FALSE(skanerPodczas);
    EXPECT_TRUE(panel.WejscieSkanera());
}

TEST(PanelPodstawaTest, TheOnScreenKeyboardTypesIntoTheFocusedField)
{
    TPanelTestowy panel;
    GdyAktywny(panel, [&] {
        EXPECT_EQ(panel.Klawiatura(), nullptr);
        panel.Pole->setFocus();
        panel.ToggleKlawiatura();
        ASSERT_NE(panel.Klawiatura(), nullptr);
        EXPECT_TRUE(panel.Klawiatura()->isVisible());
        // The text grows as "a", "ad", back to "a" with Usuń, then "am", "am1", "am1 " and "am1
        // x". Captions are capitals but the letters typed are small, and the clicks must leave the
        // focus in the field.
        for (const char* klawisz : {"A", "D", "Usuń", "M", "1", "Spacja", "X"})
            QTest::mouseClick(panel.Klawiatura()->Klawisz(QString::fromUtf8(klawisz)), Qt::LeftButton);
        EXPECT_EQ(panel.Pole->text(), QStringLiteral("am1 x"));
        EXPECT_EQ(QApplication::focusWidget(), panel.Pole);
        panel.ToggleKlawiatura();
        EXPECT_EQ(panel.Klawiatura(), nullptr);
        QTest::mouseClick(panel.SB_Right, Qt::LeftButton);
    });
    EXPECT_EQ(panel.ShowPanel(), rapRight);
}
