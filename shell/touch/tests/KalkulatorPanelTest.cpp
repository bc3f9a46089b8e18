/*
 * Drives the touch calculator and the numeric keypad through their real buttons and key events,
 * then compares the displays, the final values and the message texts. The modal calls block, so a
 * test queues its steps with a zero-delay timer before the call; they run inside the dialog's
 * event loop and wait for the window to become active before any key is sent. Messages go through
 * the global MessageRedirect into a list, and the keypad suite fails a test that leaves unclaimed
 * texts there. The keypad's substitute units come from tables the suite creates, while the
 * calculator tests need no database.
 */
#include "controls/edits/QEdit.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/FormatSettings.h"
#include "shell/touch/KalkulatorPanel.h"
#include "shell/touch/KlawiaturaNumerPanel.h"
#include "shell/touch/PanelHooks.h"
#include "testing/FirebirdFixture.h"
#include "database/tests/FirmaTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects message texts instead of showing them.
class TKomunikaty {
public:
    // The global keeps the address of a member and the receiver captures this, so the object must
    // stay where it was built while it is installed. Collectors can nest as long as they are
    // destroyed in reverse order.
    TKomunikaty()
    {
        FPrzekierowanie.Active = true;
        FPrzekierowanie.TextReceiver = [this](const QString& t) { Teksty << t; };
        FPoprzednie = MessageRedirect;
        MessageRedirect = &FPrzekierowanie;
    }
    ~TKomunikaty() { MessageRedirect = FPoprzednie; }
    QStringList Teksty;

private:
    TMessageRedirect FPrzekierowanie;
    // The redirect in force before this one, null when there was none; the destructor puts it
    // back.
    TMessageRedirect* FPoprzednie = nullptr;
};

// Types a calculation one button per character. Signs are translated to the buttons' object names,
// with '<' for taking off the last digit, '~' for changing the sign and 'C' for clearing. A digit
// goes through the default branch, so '7' presses SB_7.
void Przyciski(TfKalkulatorPanel& AKalk, const QString& AKlawisze)
{
    for (const QChar c : AKlawisze) {
        QString nazwa;
        switch (c.unicode()) {
        case u'+': nazwa = QStringLiteral("SB_107"); break;
        case u'-': nazwa = QStringLiteral("SB_109"); break;
        case u'*': nazwa = QStringLiteral("SB_106"); break;
        case u'/': nazwa = QStringLiteral("SB_111"); break;
        case u'=': nazwa = QStringLiteral("SB_13"); break;
        case u',': nazwa = QStringLiteral("SB_10"); break;
        case u'<': nazwa = QStringLiteral("SB_11"); break;
        case u'~': nazwa = QStringLiteral("SB_220"); break;
        case u'C': nazwa = QStringLiteral("SBCE"); break;
        default: nazwa = QStringLiteral("SB_") + c; break;
        }
        QPushButton* b = AKalk.Przycisk(nazwa);
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on to its
        // own checks, which is why the missing name is printed here.
        ASSERT_NE(b, nullptr) << nazwa.toStdString();
        b->click();
    }
}

// The timer's time has come: the test decides when, nothing sleeps.
void Tyknij(QTimer* ATimer)
{
    // A timer that was never started must fail the test instead of being fired by force, since its
    // being started is part of what is tested.
    ASSERT_TRUE(ATimer->isActive()) << ATimer->objectName().toStdString();
    QMetaObject::invokeMethod(ATimer, "timeout");
}

} // namespace

TEST(KalkulatorPanelTest, ComputesLikeAPocketCalculator)
{
    TFormatSettingsGuard format;
    struct TPrzypadek {
        // Klawisze is read by Przyciski; a null Komunikat means that no message may appear.
        const char* Klawisze;
        const char* Wyswietlacz;
        const char* Komunikat;
    };
    // A repeated '=' applies the last operation again: 12+3 gives 15, then 15+3 gives 18. Of two
    // operators in a row the later one counts, so 5+-2 is 3. A second comma is ignored and 0,5,5
    // reads 0,55. Dividing by zero and the product of about 8.1e20 both give a message and leave 0
    // on the display.
    const std::vector<TPrzypadek> przypadki = {
        {"12+3=", "15", nullptr},
        {"12+3==", "18", nullptr},
        {"5++2=", "7", nullptr},
        {"5+-2=", "3", nullptr},
        {"10/4=", "2,5", nullptr},
        {"10/0=", "0", "Nie można dzielić przez 0!"},
        {"7*6=", "42", nullptr},
        {"1,5*2=", "3", nullptr},
        {"123<", "12", nullptr},
        {"12~", "-12", nullptr},
        {"12+3C", "0", nullptr},
        {"0,5,5", "0,55", nullptr},
        {"900000000000*900000000=", "0", "Przekroczony zakres obliczeń kalkulatora!"},
    };
    for (const TPrzypadek& p : przypadki) {
        // Each case gets its own collector and calculator, so no pending operation or message
        // reaches the next one.
        TKomunikaty komunikaty;
        TfKalkulatorPanel kalk;
        Przyciski(kalk, QString::fromLatin1(p.Klawisze));
        EXPECT_EQ(kalk.E_Display->text(), QString::fromUtf8(p.Wyswietlacz)) << p.Klawisze;
        // Comparing whole lists also catches a message shown twice, or one shown where none is
        // expected.
        EXPECT_EQ(komunikaty.Teksty, p.Komunikat ? QStringList{QString::fromUtf8(p.Komunikat)} : QStringList()) << p.Klawisze;
    }
}

// Opened with ShowModal, the calculator can only be closed, and the result is Rejected. The value
// is still the computed one, 3 + 4 = 7, so a caller cannot take Rejected to mean that nothing
// changed.
TEST(KalkulatorPanelTest, OnlyPokazKalkOffersSaving)
{
    TfKalkulatorPanel kalk;
    kalk.SetValue(Currency(3));
    QTimer::singleShot(0, &kalk, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kalk));
        EXPECT_FALSE(kalk.SB_Zapisz->isVisible());
        EXPECT_EQ(kalk.SB_Zamknij->text(), QStringLiteral("Zamknij"));
        QTest::mouseClick(kalk.Przycisk(QStringLiteral("SB_107")), Qt::LeftButton);
        QTest::mouseClick(kalk.Przycisk(QStringLiteral("SB_4")), Qt::LeftButton);
        QTest::mouseClick(kalk.Przycisk(QStringLiteral("SB_13")), Qt::LeftButton);
        QTest::mouseClick(kalk.SB_Zamknij, Qt::LeftButton);
    });
    EXPECT_EQ(kalk.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(kalk.Value(), Currency(7));
}

// Opened with PokazKalk, the calculator tells by its return value whether the user saved: Space
// saves and Escape cancels.
TEST(KalkulatorPanelTest, SavesOrCancelsWithTheKeys)
{
    TfKalkulatorPanel kalk;
    kalk.SetValue(Currency(4));
    QTimer::singleShot(0, &kalk, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kalk));
        EXPECT_EQ(kalk.E_Display->text(), QStringLiteral("4"));
        QTest::keyClick(&kalk, Qt::Key_Asterisk, Qt::KeypadModifier);
        QTest::keyClick(&kalk, Qt::Key_3);
        // Return works as '=' here and leaves the window open: 4 * 3 shows 12, and it takes the
        // Space below to save it.
        QTest::keyClick(&kalk, Qt::Key_Return);
        EXPECT_EQ(kalk.E_Display->text(), QStringLiteral("12"));
        kalk.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/panel-kalkulator.png"));
        QTest::keyClick(&kalk, Qt::Key_Space);
    });
    EXPECT_TRUE(kalk.PokazKalk());
    EXPECT_EQ(kalk.Value(), Currency(12));
    EXPECT_EQ(kalk.SB_Zamknij->text(), QStringLiteral("Anuluj"));
    // The window is closed by now and isVisible would be false for every child, so the button's
    // own hidden flag is asked instead.
    EXPECT_FALSE(kalk.SB_Zapisz->isHidden());
    QTimer::singleShot(0, &kalk, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&kalk));
        QTest::keyClick(&kalk, Qt::Key_5);
        QTest::keyClick(&kalk, Qt::Key_Escape);
    });
    EXPECT_FALSE(kalk.PokazKalk());
}

// The suite connects once for all its tests, while the members are made anew for each test. The
// tests only read the tables, so their order does not matter.
class KlawiaturaNumerTest : public vhdbtest::TFirmaSuite {
protected:
    static void SetUpTestSuite()
    {
        // Item 10 has a usable substitute unit: its 1/12 turns 24 pieces into 2 packs. Item 11
        // differs by OBLICZSTANMAG 0 and item 12 by LICZNIK 0, and the keypad must offer no
        // substitute unit for either.
        Polacz(QStringLiteral(R"(
CREATE TABLE JM (ID_JM INTEGER NOT NULL PRIMARY KEY, OPISJM VARCHAR(20));
CREATE TABLE KARTZASTJM (ID_KARTOTEKA INTEGER NOT NULL, ID_JM INTEGER NOT NULL, OBLICZSTANMAG SMALLINT,
  LICZNIK INTEGER, MIANOWNIK INTEGER, PRIMARY KEY (ID_KARTOTEKA, ID_JM));
INSERT INTO JM VALUES (1, 'szt');
INSERT INTO JM VALUES (2, 'opak. 12');
INSERT INTO KARTZASTJM VALUES (10, 2, 1, 1, 12);
INSERT INTO KARTZASTJM VALUES (11, 2, 0, 1, 12);
INSERT INTO KARTZASTJM VALUES (12, 2, 1, 0, 12);
GRANT ALL ON JM TO PUBLIC;
GRANT ALL ON KARTZASTJM TO PUBLIC;
)"));
    }
    static void TearDownTestSuite() { Rozlacz(); }
    void TearDown() override
    {
        // The hooks are global and a test's lambda may refer to its local variables, so they must
        // be emptied before the next test.
        PanelHooks = {};
        // A test that expects messages has to compare and clear them itself before it ends.
        EXPECT_TRUE(FKomunikaty.Teksty.isEmpty()) << FKomunikaty.Teksty.join(u'|').toStdString();
    }

    // Runs the steps once the keypad is shown; the keypad is closed afterwards if still open.
    static void Pokaz(TfKlawiaturaNumerPanel& AKlawiatura, const std::function<void()>& AKroki)
    {
        QTimer::singleShot(0, &AKlawiatura, [&AKlawiatura, AKroki] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&AKlawiatura));
            AKroki();
            // A keypad that the steps already closed must not be rejected, or its Accepted result
            // would be lost.
            if (AKlawiatura.isVisible())
                AKlawiatura.reject();
        });
        AKlawiatura.ShowModal();
    }

    TFormatSettingsGuard FFormat;
    // Made before SetUp and destroyed after TearDown, so the check in TearDown still sees messages
    // from the whole test.
    TKomunikaty FKomunikaty;
};

// The two displays show one quantity in two units and either can be typed into: 24 pieces show 2
// packs, and 3 packs show 36 pieces. The value handed over is the one in pieces.
TEST_F(KlawiaturaNumerTest, ShowsTheQuantityInTheSubstituteUnit)
{
    TfKlawiaturaNumerPanel klawiatura;
    klawiatura.SetId_Kartoteka(10);
    Pokaz(klawiatura, [&] {
        ASSERT_TRUE(klawiatura.P_JMZast->isVisible());
        EXPECT_EQ(klawiatura.L_JMZast->text(), QStringLiteral("JM zast. [opak. 12]"));
        EXPECT_FALSE(klawiatura.P_Top->isVisible());
        EXPECT_FALSE(klawiatura.P_Dodatkowe->isVisible());
        QTest::keyClick(&klawiatura, Qt::Key_2);
        QTest::keyClick(&klawiatura, Qt::Key_4);
        EXPECT_EQ(klawiatura.E_Display->text(), QStringLiteral("24"));
        EXPECT_EQ(klawiatura.E_DisplayZast->text(), QStringLiteral("2"));
        // The click moves typing to the substitute display, and Delete drops the 2 standing there,
        // so that the 3 stands alone.
        QTest::mouseClick(klawiatura.E_DisplayZast, Qt::LeftButton);
        QTest::keyClick(&klawiatura, Qt::Key_Delete);
        QTest::keyClick(&klawiatura, Qt::Key_3);
        EXPECT_EQ(klawiatura.E_DisplayZast->text(), QStringLiteral("3"));
        EXPECT_EQ(klawiatura.E_Display->text(), QStringLiteral("36"));
        klawiatura.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/panel-klawiatura-numeryczna.png"));
        // The keys are 120 pixels square and all lie within the keypad.
        for (int tag = 0; tag <= 11; ++tag) {
            const auto* k = klawiatura.P_Numeryczny->findChild<QPushButton*>(QStringLiteral("SB_%1").arg(tag));
            ASSERT_NE(k, nullptr) << tag;
            EXPECT_EQ(k->size(), QSize(120, 120)) << tag;
            // A button's position is relative to its direct parent, so its corner is mapped to the
            // keypad before the two rectangles are compared.
            EXPECT_TRUE(klawiatura.rect().contains(QRect(k->mapTo(&klawiatura, QPoint(0, 0)), k->size()))) << tag;
        }
        QTest::keyClick(&klawiatura, Qt::Key_Return);
    });
    EXPECT_EQ(klawiatura.result(), QDialog::Accepted);
    EXPECT_EQ(klawiatura.Value(), Currency(36));

    // The flag is off for 11, the numerator is zero for 12 and 99 has no row at all; digits must
    // work in each case.
    for (int32_t bezJednostki : {11, 12, 99}) {
        TfKlawiaturaNumerPanel inna;
        inna.SetId_Kartoteka(bezJednostki);
        Pokaz(inna, [&] {
            EXPECT_FALSE(inna.P_JMZast->isVisible()) << bezJednostki;
            QTest::keyClick(&inna, Qt::Key_5);
            EXPECT_EQ(inna.E_Display->text(), QStringLiteral("5"));
        });
        EXPECT_FALSE(inna.ObslugaJMzast());
    }
}

// A digit starts a 150 ms single shot, and a Return that comes while it runs is ignored. The first
// digit replaces the preset value, so 7 followed by the key 8 gives 8 and not 78.
TEST_F(KlawiaturaNumerTest, AFastEnterAfterADigitDoesNotConfirm)
{
    TfKlawiaturaNumerPanel klawiatura;
    klawiatura.SetValue(Currency(7));
    klawiatura.SetEnableProtectFastEnter(true);
    Pokaz(klawiatura, [&] {
        QTest::keyClick(&klawiatura, Qt::Key_8);
        EXPECT_EQ(klawiatura.T_TooFastEnter->interval(), 150);
        EXPECT_TRUE(klawiatura.T_TooFastEnter->isSingleShot());
        QTest::keyClick(&klawiatura, Qt::Key_Return);
        EXPECT_TRUE(klawiatura.isVisible());
        // Stands for the 150 ms passing; the same Return now confirms.
        Tyknij(klawiatura.T_TooFastEnter);
        QTest::keyClick(&klawiatura, Qt::Key_Return);
        EXPECT_FALSE(klawiatura.isVisible());
    });
    EXPECT_EQ(klawiatura.Value(), Currency(8));

    // Escape gives up the typed 9 and brings back the preset 7, both in the value and on the
    // display.
    TfKlawiaturaNumerPanel anulowana;
    anulowana.SetValue(Currency(7));
    Pokaz(anulowana, [&] {
        QTest::keyClick(&anulowana, Qt::Key_9);
        QTest::keyClick(&anulowana, Qt::Key_Escape);
    });
    EXPECT_EQ(anulowana.Value(), Currency(7));
    EXPECT_EQ(anulowana.E_Display->text(), QStringLiteral("7"));
}

TEST_F(KlawiaturaNumerTest, TheCalculatorOpenedFromTheKeypadHandsItsValueBack)
{
    TfKlawiaturaNumerPanel klawiatura;
    klawiatura.SetId_Kartoteka(10);
    Pokaz(klawiatura, [&] {
        QTest::keyClick(&klawiatura, Qt::Key_2);
        // Queued before K is sent, because that key press returns only after the calculator has
        // closed. The calculator is found as the active modal widget, having been opened by the
        // keypad itself.
        QTimer::singleShot(0, &klawiatura, [] {
            auto* kalk = qobject_cast<TfKalkulatorPanel*>(QApplication::activeModalWidget());
            ASSERT_NE(kalk, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(kalk));
            EXPECT_EQ(kalk->E_Display->text(), QStringLiteral("2"));
            QTest::keyClick(kalk, Qt::Key_Asterisk, Qt::KeypadModifier);
            QTest::keyClick(kalk, Qt::Key_6);
            QTest::keyClick(kalk, Qt::Key_Return);
            QTest::mouseClick(kalk->SB_Zapisz, Qt::LeftButton);
        });
        QTest::keyClick(&klawiatura, Qt::Key_K);
        // Hidden for the calculator, the keypad's showing goes on.
        EXPECT_EQ(klawiatura.E_Display->text(), QStringLiteral("12"));
        EXPECT_EQ(klawiatura.E_DisplayZast->text(), QStringLiteral("1"));
        // Pokaz rejects a keypad that is visible when its steps end. This one is still hidden
        // then, so the closing Return is queued for when it is shown again.
        QTimer::singleShot(0, &klawiatura, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&klawiatura));
            EXPECT_TRUE(klawiatura.P_JMZast->isVisible());
            QTest::keyClick(&klawiatura, Qt::Key_Return);
        });
    });
    EXPECT_EQ(klawiatura.result(), QDialog::Accepted);
    EXPECT_EQ(klawiatura.Value(), Currency(12));
}

TEST_F(KlawiaturaNumerTest, KeepsItsExtraLinesOnceAndRefusesQuantitiesBeyondAmounts)
{
    const QMap<QString, QString> dodatkowe = {{QStringLiteral("Towar"), QString(70, u'x')},
                                              {QStringLiteral("Partia"), QStringLiteral("P-1")}};
    TfKlawiaturaNumerPanel klawiatura;
    klawiatura.SetDodInfo(&dodatkowe);
    // Shown twice on purpose: the lines must not be added a second time, so two entries still make
    // four labels, a name and a text for each.
    for (int pokaz = 0; pokaz < 2; ++pokaz)
        Pokaz(klawiatura, [] {});
    const QList<QLabel*> linie = klawiatura.P_Desc->findChildren<QLabel*>();
    ASSERT_EQ(linie.size(), 4);
    EXPECT_GE(klawiatura.P_Desc->width(), 655) << "wider where the lines need it";
    QStringList teksty;
    for (const QLabel* l : linie)
        teksty << l->text();
    // A text of 70 characters is cut to its first 60 and marked with dots.
    EXPECT_TRUE(teksty.contains(QString(60, u'x') + QStringLiteral(" ... ")));
    EXPECT_TRUE(teksty.contains(QStringLiteral("P-1 ")));

    TfKlawiaturaNumerPanel duza;
    Pokaz(duza, [&] {
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&duza, Qt::Key_9);
        EXPECT_EQ(duza.E_Display->text(), QString(14, u'9'));
        QTest::keyClick(&duza, Qt::Key_Return);
    });
    EXPECT_EQ(duza.Value(), Currency::FromDecimalText(QString(14, u'9')));
    // The display takes 14 nines; each of the other 20 - 14 = 6 key presses is refused with its
    // own message.
    EXPECT_EQ(FKomunikaty.Teksty, QStringList(6, QStringLiteral("Przekroczony zakres obliczeń kalkulatora!")));
    FKomunikaty.Teksty.clear();
}

// Parameters 5 and 12 choose F5 and F12, while 20 and 0 fall back to F1. The strip with the button
// shows only with FromGm set and a parameter other than 0.
TEST_F(KlawiaturaNumerTest, TheFunctionButtonSendsTheFirmsKey)
{
    struct TPrzypadek {
        int32_t Parametr;
        bool FromGm;
        bool Widoczny;
        const char* Napis;
        int Klawisz;
    };
    for (const TPrzypadek& p : std::vector<TPrzypadek>{{5, true, true, "F5", Qt::Key_F5},
                                                       {12, true, true, "F12", Qt::Key_F12},
                                                       {20, true, true, "F1", Qt::Key_F1},
                                                       {5, false, false, "F5", Qt::Key_F5},
                                                       {0, true, false, "F1", Qt::Key_F1}}) {
        PanelHooks.PanelKlawiszFunkcyjny = [&p] { return p.Parametr; };
        TfKlawiaturaNumerPanel klawiatura;
        klawiatura.SetFromGm(p.FromGm);
        int wyslany = 0;
        // Notes the last key pressed on the keypad and returns false, so the keypad still handles
        // the key itself.
        struct TLapacz : QObject {
            int* Cel;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress)
                    *Cel = static_cast<QKeyEvent*>(e)->key();
                return false;
            }
        } lapacz;
        lapacz.Cel = &wyslany;
        klawiatura.installEventFilter(&lapacz);
        Pokaz(klawiatura, [&] {
            EXPECT_EQ(klawiatura.P_Dodatkowe->isVisible(), p.Widoczny) << p.Parametr;
            EXPECT_EQ(klawiatura.SB_Kl_Fun->text(), QString::fromLatin1(p.Napis)) << p.Parametr;
            // click() also works on a button that is not visible, so the key is checked for the
            // hidden cases too.
            klawiatura.SB_Kl_Fun->click();
        });
        EXPECT_EQ(wyslany, p.Klawisz) << p.Parametr;
    }
}
