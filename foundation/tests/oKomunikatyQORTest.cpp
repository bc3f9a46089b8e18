/*
 * Tests TfKomunikat, the modal message window, by asking real questions and acting on the window
 * while it is open. Each question goes through Ask, which queues the test's action, enters the
 * modal call and gets control back with the answer once the action has closed the window. The
 * actions find buttons by their type, click them or send keys, and check layout, captions and
 * countdown on the way. The last fixture registers the window class by name to test the message
 * functions that create it themselves. Since clicks and sent keys act at once, a check on the very
 * next line already sees their effect.
 */
#include "foundation/forms/oKomunikatyQOR.h"

#include "foundation/messages/komunikaty.h"
#include "testing/TimeBounds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

using B = TKomButtonType;

// What a test does with the window while it is shown modally.
using TWhileShown = std::function<void(TfKomunikat&)>;

// Asks the window, runs whileShown inside its modal loop and returns the answer. The window is hidden
// after five seconds whatever happens, so that a refused close cannot hang the test.
B Ask(TfKomunikat& form, const std::function<B(TfKomunikat&)>& ask, const TWhileShown& whileShown)
{
    // Has to be queued before ask is called, because ask blocks until the window closes. The
    // action then runs as soon as the modal loop starts handling events.
    QTimer::singleShot(0, &form, [&form, whileShown] { whileShown(form); });
    // With the form as its context, this timer is dropped when the form is destroyed, so a test
    // that ends in time reports nothing. A form kept for several questions would still carry the
    // timers of the earlier ones, so use a new form for each question.
    QTimer::singleShot(5000, &form, [&form] {
        ADD_FAILURE() << "the message window did not close";
        form.hide();
    });
    return ask(form);
}

// Shortcut for questions without captions or icons for extra buttons. A seconds value of -1 means
// no countdown, and size is a percentage, so 200 doubles the buttons. An empty checkBox text asks
// for no check box.
B AskButtons(TfKomunikat& form, const QList<B>& buttons, B defaultButton, const TWhileShown& whileShown,
             const QString& checkBox = QString(), TKomRodzajOkna kind = TKomRodzajOkna::kPytanie, int seconds = -1,
             int size = 100)
{
    // Capturing by reference is fine here, because Ask calls the lambda before it returns.
    return Ask(
        form,
        [&](TfKomunikat& f) {
            return f.KomNew(QStringLiteral("Czy zapisać?"), buttons, defaultButton, kind, QString(), checkBox, seconds,
                            TArrayKDodIkony(), size, QString());
        },
        whileShown);
}

// Finds a button by the type number kept in its "tag" property, so a test does not depend on
// captions or order. A missing type records a failure and returns null, and callers use the result
// unchecked: ask only for types the window was given.
TBitBtnKom* Button(TfKomunikat& form, B type)
{
    for (TBitBtnKom* button : form.findChildren<TBitBtnKom*>()) {
        if (button->property("tag").toInt() == static_cast<int>(type))
            return button;
    }
    ADD_FAILURE() << "no button " << static_cast<int>(type);
    return nullptr;
}

TEST(TfKomunikatTest, YesWaitsForTheConfirmationNoClosesAtOnce)
{
    TfKomunikat form;
    const B answer = AskButtons(
        form, {B::kTak, B::kNie}, B::kNie,
        [](TfKomunikat& f) {
            QCheckBox* box = f.findChild<QCheckBox*>();
            // An ASSERT leaves only this lambda, not the test. The window then stays open until
            // the time limit in Ask hides it.
            ASSERT_TRUE(box->isVisibleTo(&f));
            EXPECT_EQ(box->text(), QStringLiteral("Potwierdzam"));
            // With the box unticked the click is swallowed and the modal loop goes on. "Nie" needs
            // no confirmation and closes the same window.
            Button(f, B::kTak)->click();
            EXPECT_TRUE(f.isVisible());
            Button(f, B::kNie)->click();
        },
        QStringLiteral("Potwierdzam"));
    EXPECT_EQ(answer, B::kNie);
}

TEST(TfKomunikatTest, YesClosesOnceTheBoxIsTicked)
{
    TfKomunikat form;
    const B answer = AskButtons(
        form, {B::kTak, B::kNie}, B::kNie,
        [](TfKomunikat& f) {
            // The tick must come before the click, since the box is looked at when "Tak" is
            // pressed.
            f.findChild<QCheckBox*>()->setChecked(true);
            Button(f, B::kTak)->click();
        },
        QStringLiteral("Potwierdzam"));
    EXPECT_EQ(answer, B::kTak);
}

TEST(TfKomunikatTest, OkAloneAnswersYesWhenTheBoxIsTicked)
{
    for (const bool ticked : {false, true}) {
        TfKomunikat form;
        const B answer = AskButtons(
            form, {B::kOK}, B::kOK,
            [ticked](TfKomunikat& f) {
                f.findChild<QCheckBox*>()->setChecked(ticked);
                Button(f, B::kOK)->click();
            },
            QStringLiteral("Nie pokazuj więcej"), TKomRodzajOkna::kInformacja);
        // With a single OK the box does not block closing. The answer itself carries the tick:
        // kTak when ticked, kOK when not.
        EXPECT_EQ(answer, ticked ? B::kTak : B::kOK);
    }
}

// Delivers the key straight to the target and returns when it has been handled, so neither real
// focus nor an active window is needed. A key the target ignores goes on to its parents, as usual
// in Qt.
void PressEscape(QWidget* target)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &escape);
}

TEST(TfKomunikatTest, EscapeAnswersALoneOk)
{
    // From the button and from the text alike.
    for (const bool fromText : {false, true}) {
        TfKomunikat form;
        const B answer = AskButtons(
            form, {B::kOK}, B::kOK,
            [fromText](TfKomunikat& f) {
                // The text field might keep the key for itself, so it is tried as well as the
                // button. The cast gives both branches a common type.
                QWidget* target = fromText ? static_cast<QWidget*>(f.findChild<QTextEdit*>()) : Button(f, B::kOK);
                PressEscape(target);
                EXPECT_FALSE(f.isVisible());
            },
            QString(), TKomRodzajOkna::kInformacja);
        EXPECT_EQ(answer, B::kOK) << fromText;
    }
}

// Escape declines a question from its default button: "Anuluj" before "Nie"; a choice among extra buttons alone
// closes with none of them; where nothing declines (an OK beside an extra button) the window stays.
TEST(TfKomunikatTest, EscapeDeclinesAQuestion)
{
    // Closes tells whether Escape alone ends the question. In the row where it does not, the kOK
    // answer comes from the click that follows. In the row of three extra buttons the answer is
    // kAnuluj although no such button exists.
    const struct {
        QList<B> Buttons;
        B Default;
        bool Closes;
        B Answer;
    } cases[] = {
        {{B::kTak, B::kNie}, B::kTak, true, B::kNie},
        {{B::kTak, B::kNie, B::kAnuluj}, B::kTak, true, B::kAnuluj},
        {{B::kOK, B::kAnuluj}, B::kOK, true, B::kAnuluj},
        {{B::kDod1, B::kDod2, B::kDod3}, B::kDod1, true, B::kAnuluj},
        {{B::kOK, B::kDod1}, B::kOK, false, B::kOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
        TfKomunikat form;
        const B answer = AskButtons(form, c.Buttons, c.Default, [&c](TfKomunikat& f) {
            PressEscape(Button(f, c.Default));
            EXPECT_EQ(f.isVisible(), !c.Closes);
            // A window that ignored Escape is closed by its default button, or the modal loop
            // would run into the time limit.
            if (f.isVisible())
                Button(f, c.Default)->click();
        });
        EXPECT_EQ(answer, c.Answer);
    }
}

TEST(TfKomunikatTest, CheckBoxNeedsYesOrALoneOk)
{
    TfKomunikat form;
    AskButtons(
        form, {B::kOK, B::kAnuluj}, B::kOK,
        [](TfKomunikat& f) {
            // The box exists even when it is not offered, so its visibility is what counts. Here a
            // text was given, but with OK beside "Anuluj" there is neither a "Tak" nor a lone OK
            // for the box to act on.
            EXPECT_FALSE(f.findChild<QCheckBox*>()->isVisibleTo(&f));
            Button(f, B::kAnuluj)->click();
        },
        QStringLiteral("Potwierdzam"));
}

TEST(TfKomunikatTest, ButtonsTakeCaptionsWidthsAndPlacesFromTheirType)
{
    struct TExpected {
        B Type;
        const char* Caption;
        int Width;
        TBitBtnKom::TBitBtnKind Kind;
    };
    // The rows are in layout order as well: the test lays the buttons out from left to right in
    // this sequence and adds up their widths.
    const TExpected expected[] = {
        {B::kTak, "&Tak", 65, TBitBtnKom::bkYes},
        {B::kNie, "&Nie", 65, TBitBtnKom::bkCancel},
        {B::kAnuluj, "&Anuluj", 70, TBitBtnKom::bkCancel},
        {B::kOK, "&OK", 65, TBitBtnKom::bkOK},
        {B::kPomoc, "&Pomoc", 70, TBitBtnKom::bkHelp},
        {B::kUsun, "&Usuń", 65, TBitBtnKom::bkCancel},
        {B::kTakWsz, "T&ak na wszystkie", 130, TBitBtnKom::bkAll},
        {B::kNieWsz, "Nie na &wszystkie", 130, TBitBtnKom::bkCancel},
        {B::kAnulujWsz, "A&nuluj wszystko", 130, TBitBtnKom::bkCancel},
        {B::kArchiw, "A&rchiwizuj", 100, TBitBtnKom::bkCustom},
    };
    // Run at two sizes to show what scales. Button widths and heights and the row height do; the
    // gap of 10 and the top offset of 14 do not.
    for (const int size : {100, 200}) {
        QList<B> buttons;
        for (const TExpected& e : expected)
            buttons.append(e.Type);
        TfKomunikat form;
        AskButtons(
            form, buttons, B::kUsun,
            [&](TfKomunikat& f) {
                int x = 0;
                for (const TExpected& e : expected) {
                    const TBitBtnKom* button = Button(f, e.Type);
                    EXPECT_EQ(button->text(), QString::fromUtf8(e.Caption));
                    EXPECT_EQ(button->Kind(), e.Kind);
                    EXPECT_TRUE(button->HasGlyph()) << e.Caption;
                    // At size 100 the first button is 65 wide, so the second starts at 65 + 10 =
                    // 75 and the third at 150. At size 200 the first is 130 wide and the second
                    // starts at 140.
                    EXPECT_EQ(button->geometry(), QRect(x, 14, e.Width * size / 100, 25 * size / 100)) << e.Caption;
                    x += e.Width * size / 100 + 10;
                }
                const QWidget* row = Button(f, B::kTak)->parentWidget();
                // x has counted a gap after the last button, which the row does not include. At
                // size 100 the widths add up to 890 and the nine gaps to 90, so the row is 980
                // wide.
                EXPECT_EQ(row->width(), x - 10);
                EXPECT_EQ(row->height(), 45 * size / 100);
                // The default button has the focus although it is sixth in the row, so focus
                // follows the default and not the order.
                EXPECT_EQ(f.focusWidget(), Button(f, B::kUsun));
                Button(f, B::kPomoc)->click();
            },
            QString(), TKomRodzajOkna::kPytanie, -1, size);
    }
}

TEST(TfKomunikatTest, ExtraButtonsTakeCaptionsAndGlyphsInTurn)
{
    TfKomunikat form;
    const B answer = Ask(
        form,
        [](TfKomunikat& f) {
            // Captions are separated by semicolons and icons listed in the same order: the first
            // of each goes to kDod1, the second to kDod2, the third to kDod3.
            return f.KomNew(QStringLiteral("Zmieniono dane."), {B::kDod1, B::kDod2, B::kDod3}, B::kDod3,
                            QStringLiteral("Zapisz zmiany;Anuluj zmiany;Powróć do edycji"),
                            {TKomKDodIkona::kiOk, TKomKDodIkona::kiCancel, TKomKDodIkona::kiIgnore},
                            TKomRodzajOkna::kPytanie, QString(), -1, 100);
        },
        [](TfKomunikat& f) {
            const struct {
                B Type;
                const char* Caption;
                TBitBtnKom::TBitBtnKind Kind;
            } expected[] = {
                {B::kDod1, "Zapisz zmiany", TBitBtnKom::bkOK},
                {B::kDod2, "Anuluj zmiany", TBitBtnKom::bkCancel},
                {B::kDod3, "Powróć do edycji", TBitBtnKom::bkIgnore},
            };
            for (const auto& e : expected) {
                const TBitBtnKom* button = Button(f, e.Type);
                EXPECT_EQ(button->text(), QString::fromUtf8(e.Caption));
                EXPECT_EQ(button->Kind(), e.Kind);
                const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
                // An extra button is as wide as its content: icon, text and 10 with a glyph, or
                // text and 20 without. A text of 100 beside an icon of 18 gives 128. Beyond 300
                // the width is cut.
                const int width = button->HasGlyph() ? button->iconSize().width() + text + 10 : text + 20;
                EXPECT_EQ(button->width(), std::min(width, 300));
            }
            // Enter in the text moves to the default button instead of pressing anything.
            QTextEdit* edit = f.findChild<QTextEdit*>();
            edit->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &enter);
            EXPECT_EQ(f.focusWidget(), Button(f, B::kDod3));
            EXPECT_TRUE(f.isVisible());
            // Presses a button other than the default, so the answer shows that the click decides
            // and not the focus, which is on kDod3.
            Button(f, B::kDod2)->click();
        });
    EXPECT_EQ(answer, B::kDod2);
}

TEST(TfKomunikatTest, LongCaptionsStopAtThreeHundredAndMissingCaptionsAreEmpty)
{
    TfKomunikat form;
    Ask(
        form,
        [](TfKomunikat& f) {
            // One caption for two buttons and no icons: the second button gets an empty text and
            // no glyph instead of failing. Two hundred wide letters push the first past the limit.
            return f.KomNew(QStringLiteral("x"), {B::kDod1, B::kDod2}, B::kDod1, TKomRodzajOkna::kInformacja,
                            QString(200, u'W'), QString(), -1, TArrayKDodIkony(), 100, QString());
        },
        [](TfKomunikat& f) {
            EXPECT_EQ(Button(f, B::kDod1)->width(), 300);
            EXPECT_TRUE(Button(f, B::kDod2)->text().isEmpty());
            EXPECT_FALSE(Button(f, B::kDod2)->HasGlyph());
            Button(f, B::kDod1)->click();
        });
}

TEST(TfKomunikatTest, KindGivesTheCaption)
{
    const std::pair<TKomRodzajOkna, const char*> cases[] = {
        {TKomRodzajOkna::kPytanie, "Pytanie"},
        {TKomRodzajOkna::kBlad, "Błąd"},
        {TKomRodzajOkna::kUwaga, "Uwaga"},
        {TKomRodzajOkna::kInformacja, "Informacja"},
        {TKomRodzajOkna::kCustomCaption, "Wybór bazy"},
    };
    // Each kind is given the same custom caption, so the first four rows also prove that it is
    // ignored unless the kind is kCustomCaption. The lambdas copy kind and caption under their own
    // names because structured bindings cannot be captured directly before C++20.
    for (const auto& [kind, caption] : cases) {
        TfKomunikat form;
        Ask(
            form,
            [kind = kind](TfKomunikat& f) {
                return f.KomNew(QStringLiteral("x"), {B::kOK}, B::kOK, kind, QString(), QString(), -1,
                                TArrayKDodIkony(), 100, QStringLiteral("Wybór bazy"));
            },
            [caption = caption](TfKomunikat& f) {
                EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caption));
                EXPECT_FALSE(f.windowIcon().isNull());
                Button(f, B::kOK)->click();
            });
    }
}

TEST(TfKomunikatTest, TextIsRenderedAndTheWindowFitsIt)
{
    TfKomunikat form;
    AskButtons(form, {B::kOK}, B::kOK, [](TfKomunikat& f) {
        const QTextEdit* edit = f.findChild<QTextEdit*>();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("Czy zapisać?"));
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->geometry().left(), 55);
        EXPECT_EQ(edit->width(), 245);
        // Short text does not shrink the window below this: 55 to the left of the text, 245 for
        // the text and 15 to the right make 315.
        EXPECT_EQ(f.width(), 55 + 245 + 15);
        EXPECT_GE(edit->parentWidget()->height(), 50);
        // One line of text and one spare, each as high as bold text in the text's font.
        QFont bold = edit->document()->defaultFont();
        bold.setBold(true);
        EXPECT_EQ(edit->height(), 2 * QFontMetrics(bold).height());
        Button(f, B::kOK)->click();
    });
}

TEST(TfKomunikatTest, LongTextWrapsWithinTheScreenMargins)
{
    TfKomunikat form;
    Ask(
        form,
        [](TfKomunikat& f) {
            return f.KomNew(QStringLiteral("Ala ma kota. ").repeated(40), {B::kOK}, B::kOK,
                            TKomRodzajOkna::kUwaga, QString(), QString(), -1, TArrayKDodIkony(), 100, QString());
        },
        [](TfKomunikat& f) {
            const int screen = QGuiApplication::primaryScreen()->geometry().width();
            // A fifth of the screen stays free on each side. On a screen 1920 wide the margin is
            // 384, so the text gets 1920 - 768 - 55 - 10 = 1087.
            const int margin = static_cast<int>(std::nearbyint(screen * 0.20));
            const QTextEdit* edit = f.findChild<QTextEdit*>();
            EXPECT_EQ(edit->width(), screen - 2 * margin - 55 - 10);
            EXPECT_EQ(edit->lineWrapMode(), QTextEdit::WidgetWidth);
            QFont bold = edit->document()->defaultFont();
            bold.setBold(true);
            // Text that wraps takes at least two lines, and the spare line makes three.
            EXPECT_GE(edit->height(), 3 * QFontMetrics(bold).height());
            Button(f, B::kOK)->click();
        });
}

TEST(TfKomunikatTest, InformationTallerThanTheScreenScrolls)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("wiersz %1").arg(i));
    TfKomunikat form;
    Ask(
        form,
        [&lines](TfKomunikat& f) {
            // The character ^ separates lines in a message, so the joined text becomes 200 lines.
            return f.KomNew(lines.join(u'^'), {B::kOK}, B::kOK, TKomRodzajOkna::kInformacja, QString(), QString(), -1,
                            TArrayKDodIkony(), 100, QString());
        },
        [](TfKomunikat& f) {
            const int screen = QGuiApplication::primaryScreen()->geometry().height();
            const QTextEdit* edit = f.findChild<QTextEdit*>();
            // The height is capped relative to the screen. On a screen 1080 high the window gets
            // 980, the panel around the text 910 and the text itself 900, and the rest is reached
            // by scrolling.
            EXPECT_EQ(f.height(), screen - 100);
            EXPECT_EQ(edit->parentWidget()->height(), screen - 170);
            EXPECT_EQ(edit->height(), screen - 180);
            EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            Button(f, B::kOK)->click();
        });
}

TEST(TfKomunikatTest, CountdownTicksInTheCaptionAndAnswersTheDefault)
{
    TfKomunikat form;
    const B answer = AskButtons(
        form, {B::kTak, B::kNie}, B::kNie,
        [](TfKomunikat& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Pytanie 3s"));
            // Ticks are made by calling Timer directly, so the test need not wait. The count goes
            // from 3 to 2 and then to 1 with the window still open, and the third call closes it
            // with the default answer. No real tick can slip in between, because the event loop
            // does not run during the lambda.
            f.Timer();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Pytanie 2s"));
            f.Timer();
            EXPECT_TRUE(f.isVisible());
            f.Timer();
        },
        QString(), TKomRodzajOkna::kPytanie, 3);
    EXPECT_EQ(answer, B::kNie);
}

TEST(TfKomunikatTest, CountdownKeepsACustomCaptionWhole)
{
    TfKomunikat form;
    Ask(
        form,
        [](TfKomunikat& f) {
            return f.KomNew(QStringLiteral("x"), {B::kOK}, B::kOK, TKomRodzajOkna::kCustomCaption, QString(), QString(),
                            2, TArrayKDodIkony(), 100, QStringLiteral("Wybór bazy danych"));
        },
        [](TfKomunikat& f) {
            // The caption has spaces of its own, so only the seconds may be replaced at a tick.
            // Starting from 2, one call shows 1s after the whole caption and the next closes the
            // window.
            f.Timer();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Wybór bazy danych 1s"));
            f.Timer();
        });
}

TEST(TfKomunikatTest, CountdownAnswersTheButtonPressedBeforeItRunsOut)
{
    TfKomunikat form;
    // The click comes with all 5 seconds left and differs from the default, so kTak can only come
    // from the button.
    const B answer = AskButtons(
        form, {B::kTak, B::kNie}, B::kNie, [](TfKomunikat& f) { Button(f, B::kTak)->click(); }, QString(),
        TKomRodzajOkna::kPytanie, 5);
    EXPECT_EQ(answer, B::kTak);
}

// Registration by name outlives a single test, so it is undone after each one and the tests
// outside this fixture do not depend on it.
class TfKomunikatRegisteredTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTfKomunikat(); }
    void TearDown() override { UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat")); }
};

TEST_F(TfKomunikatRegisteredTest, MessageApiFindsTheWindowByName)
{
    const std::unique_ptr<ITKomunikatyForm> form = CreateKomunikatyForm(QStringLiteral("TfKomunikat"));
    // The creator returns only the interface, so the cast checks that the name led to this window
    // class and not to another. It also fails on a null result.
    EXPECT_NE(dynamic_cast<TfKomunikat*>(form.get()), nullptr);
}

TEST_F(TfKomunikatRegisteredTest, InfCzasClosesItselfAfterItsSeconds)
{
    QElapsedTimer clock;
    clock.start();
    // Blocks until the window has closed itself; nothing in this test presses a button.
    InfCzas(QStringLiteral("Koniec pracy."), 1);
    // The lower limit is below the full second because Qt's ordinary timers may fire a little
    // early. The upper one leaves room for a slow machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), vhtest::EndsAfterTimeOutsMs(1000));
    // The flag must be down once the message is gone, or later code would believe one is still on
    // screen.
    EXPECT_FALSE(KomunikatWyswietlany);
}

TEST(KomGlyphTest, EveryResourceHasAPicture)
{
    for (const char* name : {"NBBOK", "NBBCANCEL", "NBBHELP", "NBBYES", "NBBNO", "NBBCLOSE", "NBBABORT", "NBBRETRY",
                             "NBBIGNORE", "NBBALL", "NBARCHIW"})
        EXPECT_FALSE(KomGlyph(QString::fromLatin1(name)).isNull()) << name;
    // An unknown name gives a null picture and no error, so a mistyped resource name would show up
    // only as a button without its glyph.
    EXPECT_TRUE(KomGlyph(QStringLiteral("NBBNIC")).isNull());
}

} // namespace
