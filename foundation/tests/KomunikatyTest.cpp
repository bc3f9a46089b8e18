/*
 * Tests how a message finds its answer before or instead of a window. A recording form is
 * registered under the name "TfKomunikat"; the functions under test create it through that
 * registration, so a test cannot reach the instance and talks to it through the global Script,
 * which holds the answer to give and the messages received. Preset answers, the automatic answer,
 * a redirect and large messages are global switches that a test sets before asking. Most tests
 * then check both the returned button and whether the window was reached at all, and TearDown puts
 * the switches back.
 */
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One message as the window received it.
struct TShownMessage {
    // Record is called with a braced list, so the order of these fields has to match the order of
    // the values in both KomNew methods.
    QString Text;
    QList<TKomButtonType> Buttons;
    TKomButtonType Default;
    TKomRodzajOkna Kind;
    QString ExtraCaptions;
    // -1 where the caller gave no time.
    int Seconds;
    TArrayKDodIkony Icons;
    int Size;
    QString Caption;
    // Tells which of the two KomNew methods was called: true for the one that takes the icons
    // before the window kind.
    bool IconsForm;
};

// What the recording window answers and what it was asked; shared by all its instances.
struct TWindowScript {
    QList<TShownMessage> Shown;
    std::optional<TKomButtonType> Answer; // none: the default button
    // Makes the window throw after it has recorded the message.
    bool Raise = false;
    // Copy of KomunikatWyswietlany taken during the call, because by the time a test can look the
    // message is over.
    bool FlagWhileShown = false;
};

// Global because the factory makes a fresh form for the code under test; the state has to outlive
// that form.
TWindowScript Script;

// Records the questions and answers without showing anything.
class TRecordingKomunikat : public ITKomunikatyForm {
public:
    // The entry reached by Komunikat and the simple wrappers. The unnamed text parameter is not
    // recorded, so no test can check it.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                          TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                          const QString& aOpisDodPrzyciskow, const QString&, int aCzas,
                          const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption) override
    {
        return Record({aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aOpisDodPrzyciskow, aCzas, aIkony,
                       aRozmiarProc, aWndCaption, false});
    }

    // The entry reached by KomunikatIkony. The arguments come in another order here, captions and
    // icons before the kind, and are put back into the order of TShownMessage. This form has no
    // window caption, so an empty one is stored.
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                          TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                          const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna, const QString&, int aCzas,
                          int aRozmiarProc) override
    {
        return Record({aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aOpisDodPrzyciskow, aCzas, aIkony,
                       aRozmiarProc, QString(), true});
    }

private:
    // Records first and throws afterwards, so a test can still see that the window was reached.
    // Without a scripted answer it returns the default button of the message, as if the user had
    // just confirmed it.
    TKomButtonType Record(const TShownMessage& message)
    {
        Script.Shown.append(message);
        Script.FlagWhileShown = KomunikatWyswietlany;
        if (Script.Raise)
            throw Exception(QStringLiteral("okno nie działa"));
        return Script.Answer.value_or(message.Default);
    }
};

class KomunikatyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what the previous test recorded and scripted; the counts of shown messages rely
        // on it.
        Script = TWindowScript();
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"),
                                    [] { return std::make_unique<TRecordingKomunikat>(); });
    }

    // The switches are globals and would leak into the next test. MessageRedirect matters most: it
    // points at a local variable of the test and would dangle.
    void TearDown() override
    {
        UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
        PresetAnswers.clear();
        AutoAnswerOn = false;
        AutoAnswer = TKomButtonType::kTak;
        LargeMessages = false;
        MessageRedirect = nullptr;
    }
};

// Pins sample numbers of the enums. A value inserted ahead of kArchiw, for instance, moves it from
// 9 to 10 and fails here.
TEST_F(KomunikatyTest, ButtonOrdinalsAreStable)
{
    EXPECT_EQ(static_cast<int>(TKomButtonType::kOK), 3);
    EXPECT_EQ(static_cast<int>(TKomButtonType::kArchiw), 9);
    EXPECT_EQ(static_cast<int>(TKomButtonType::kDod4), 13);
    EXPECT_EQ(static_cast<int>(TKomRodzajOkna::kCustomCaption), 4);
    EXPECT_EQ(static_cast<int>(TKomKDodIkona::kiRetry), 8);
}

TEST_F(KomunikatyTest, WrappersAskTheWindowWithTheirButtonsKindAndSize)
{
    // One wrapper call and the arguments it has to hand to the window.
    struct Case {
        std::function<void()> Call;
        QList<TKomButtonType> Buttons;
        TKomButtonType Default;
        TKomRodzajOkna Kind;
        int Seconds;
        int Size;
    };
    const QList<TKomButtonType> ok = {TKomButtonType::kOK};
    const QList<TKomButtonType> yesNo = {TKomButtonType::kTak, TKomButtonType::kNie};
    const auto info = TKomRodzajOkna::kInformacja;
    const auto error = TKomRodzajOkna::kBlad;
    const auto question = TKomRodzajOkna::kPytanie;
    // The markup has to arrive unchanged, and the Polish letters make the Ansi wrappers prove
    // their decoding: the text is encoded to the Ansi code page before the call and must come out
    // the same.
    const QString t = QStringLiteral("Treść <B>ważna</B>");
    // A plain question defaults to No, so confirming without reading does no harm to the answer;
    // PytanieDomTak is the variant that defaults to Yes. Wrappers called without a size pass 100.
    const std::vector<Case> cases = {
        {[&] { Inf(t, 150); }, ok, TKomButtonType::kOK, info, -1, 150},
        {[&] { InfOk(t); }, ok, TKomButtonType::kOK, info, -1, 100},
        {[&] { InfOk2(t); }, ok, TKomButtonType::kOK, info, -1, 100},
        {[&] { InfOk3(t); }, ok, TKomButtonType::kOK, info, -1, 100},
        {[&] { InfOk4(t); }, ok, TKomButtonType::kOK, info, -1, 100},
        {[&] { InfCzas(t, 5); }, ok, TKomButtonType::kOK, info, 5, 100},
        {[&] { Uwaga(t); }, ok, TKomButtonType::kOK, TKomRodzajOkna::kUwaga, -1, 100},
        {[&] { BladOk(t, 120); }, ok, TKomButtonType::kOK, error, -1, 120},
        {[&] { BladOkAnsi(CodePage::Encode(t, CodePage::Ansi), 120); }, ok, TKomButtonType::kOK, error, -1, 120},
        {[&] { Blad(t); }, ok, TKomButtonType::kOK, error, -1, 100},
        {[&] { Blad2(t); }, ok, TKomButtonType::kOK, error, -1, 100},
        {[&] { Blad3(t); }, ok, TKomButtonType::kOK, error, -1, 100},
        {[&] { Blad4(t); }, ok, TKomButtonType::kOK, error, -1, 100},
        {[&] { BladAnsi(CodePage::Encode(t, CodePage::Ansi)); }, ok, TKomButtonType::kOK, error, -1, 100},
        {[&] { Pytanie(t); }, yesNo, TKomButtonType::kNie, question, -1, 100},
        {[&] { Pytanie2(t); }, yesNo, TKomButtonType::kNie, question, -1, 100},
        {[&] { Pytanie3(t); }, yesNo, TKomButtonType::kNie, question, -1, 100},
        {[&] { PytanieDomTak(t, 80); }, yesNo, TKomButtonType::kTak, question, -1, 80},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared per case, so that exactly one message can be demanded of each call.
        Script.Shown.clear();
        cases[i].Call();
        // Has to be an ASSERT: first() on an empty list is not allowed.
        ASSERT_EQ(Script.Shown.size(), 1);
        const TShownMessage& shown = Script.Shown.first();
        EXPECT_EQ(shown.Text, t);
        EXPECT_EQ(shown.Buttons, cases[i].Buttons);
        EXPECT_EQ(shown.Default, cases[i].Default);
        EXPECT_EQ(shown.Kind, cases[i].Kind);
        EXPECT_EQ(shown.Seconds, cases[i].Seconds);
        EXPECT_EQ(shown.Size, cases[i].Size);
        EXPECT_TRUE(shown.ExtraCaptions.isEmpty());
        EXPECT_TRUE(shown.Icons.isEmpty());
        EXPECT_TRUE(shown.Caption.isEmpty());
        EXPECT_FALSE(shown.IconsForm);
    }
}

TEST_F(KomunikatyTest, QuestionsAreTrueOnlyForYes)
{
    Script.Answer = TKomButtonType::kTak;
    EXPECT_TRUE(Pytanie(QStringLiteral("?")));
    EXPECT_TRUE(PytanieDomTak(QStringLiteral("?"), 100));
    Script.Answer = TKomButtonType::kNie;
    EXPECT_FALSE(Pytanie2(QStringLiteral("?")));
    // Cancelling counts as No, since anything but kTak gives false.
    Script.Answer = TKomButtonType::kAnuluj;
    EXPECT_FALSE(Pytanie3(QStringLiteral("?")));
}

TEST_F(KomunikatyTest, WorkerPassesEveryArgumentAndTheIconsFormReachesItsOwnEntry)
{
    // The three captions below are separated by semicolons and belong to these three extra
    // buttons.
    const QList<TKomButtonType> buttons = {TKomButtonType::kDod1, TKomButtonType::kDod2, TKomButtonType::kDod3};
    const QString captions = QStringLiteral("Firmowej;Systemowej;Firmowej i systemowej");
    const TArrayKDodIkony icons = {TKomKDodIkona::kiOk, TKomKDodIkona::kiAll, TKomKDodIkona::kiCancel};
    // Differs from the default kDod1, so the result can only have come from the window.
    Script.Answer = TKomButtonType::kDod2;
    EXPECT_EQ(Komunikat(QStringLiteral("Którą?"), buttons, TKomButtonType::kDod1, TKomRodzajOkna::kInformacja,
                        captions, QString(), -1, icons, 100),
              TKomButtonType::kDod2);
    EXPECT_EQ(KomunikatIkony(QStringLiteral("Którą?"), buttons, TKomButtonType::kDod1, captions, icons,
                             TKomRodzajOkna::kCustomCaption, QString(), 7, 90),
              TKomButtonType::kDod2);
    // Shown[0] comes from Komunikat and Shown[1] from KomunikatIkony; what both share is checked
    // in the loop, the rest by index.
    ASSERT_EQ(Script.Shown.size(), 2);
    for (const TShownMessage& shown : Script.Shown) {
        EXPECT_EQ(shown.Buttons, buttons);
        EXPECT_EQ(shown.Default, TKomButtonType::kDod1);
        EXPECT_EQ(shown.ExtraCaptions, captions);
        EXPECT_EQ(shown.Icons, icons);
        EXPECT_TRUE(shown.Caption.isEmpty());
    }
    EXPECT_FALSE(Script.Shown[0].IconsForm);
    EXPECT_TRUE(Script.Shown[1].IconsForm);
    EXPECT_EQ(Script.Shown[1].Kind, TKomRodzajOkna::kCustomCaption);
    // 7 and 90 differ from the other call's -1 and 100, so mixed up or dropped arguments would
    // show.
    EXPECT_EQ(Script.Shown[1].Seconds, 7);
    EXPECT_EQ(Script.Shown[1].Size, 90);
}

TEST_F(KomunikatyTest, PresetAnswersGoFirstInTheirOrderThenTheWindowAsks)
{
    PresetAnswers = {TKomButtonType::kNie, TKomButtonType::kTak};
    AutoAnswerOn = true;
    // kAnuluj would make a question false. The second question is true, which proves that its
    // answer came from the queue although automatic answers are on.
    AutoAnswer = TKomButtonType::kAnuluj;
    EXPECT_FALSE(Pytanie(QStringLiteral("Pierwsze?")));
    EXPECT_TRUE(Pytanie(QStringLiteral("Drugie?")));
    // An answer is removed from the queue when it is used.
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_TRUE(Script.Shown.isEmpty());

    // With the queue empty and automatic answers off, the third question is the first to reach the
    // window.
    AutoAnswerOn = false;
    Script.Answer = TKomButtonType::kTak;
    EXPECT_TRUE(Pytanie(QStringLiteral("Trzecie?")));
    ASSERT_EQ(Script.Shown.size(), 1);
    EXPECT_EQ(Script.Shown.first().Text, QStringLiteral("Trzecie?"));
}

TEST_F(KomunikatyTest, AutoAnswerAnswersWithoutWindowAfterThePresetQueue)
{
    AutoAnswerOn = true;
    AutoAnswer = TKomButtonType::kTak;
    EXPECT_TRUE(Pytanie(QStringLiteral("Czy?")));
    // Queued while automatic answers are on: it serves one question with No, and the next gets the
    // automatic Yes again.
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_FALSE(Pytanie(QStringLiteral("Czy?")));
    EXPECT_TRUE(Pytanie(QStringLiteral("Czy?")));
    EXPECT_TRUE(Script.Shown.isEmpty());
}

TEST_F(KomunikatyTest, EmptyButtonListIsCancelledEvenWithAnActiveRedirect)
{
    QStringList received;
    TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
    MessageRedirect = &redirect;
    // kOK is the default here, yet the result is kAnuluj: with no buttons there is nothing to
    // press, and neither the redirect nor the window gets the text.
    EXPECT_EQ(Komunikat(QStringLiteral("Bez przycisków"), {}, TKomButtonType::kOK, TKomRodzajOkna::kInformacja),
              TKomButtonType::kAnuluj);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(Script.Shown.isEmpty());
}

TEST_F(KomunikatyTest, ActiveRedirectTakesTheTextAndAnswersTheDefault)
{
    QStringList received;
    TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
    MessageRedirect = &redirect;
    // The redirect gives no answer of its own, so the default decides: No for Pytanie, Yes for
    // PytanieDomTak.
    EXPECT_FALSE(Pytanie(QStringLiteral("Usunąć?")));
    EXPECT_TRUE(PytanieDomTak(QStringLiteral("Zapisać?"), 100));
    EXPECT_EQ(received, QStringList({QStringLiteral("Usunąć?"), QStringLiteral("Zapisać?")}));
    EXPECT_TRUE(Script.Shown.isEmpty());

    // The exit question is always asked in the window.
    Script.Answer = TKomButtonType::kTak;
    // This text goes past an active redirect, so its count stays at two while the window's rises
    // to one.
    EXPECT_TRUE(Pytanie(QStringLiteral("Czy na pewno wyjść z programu?")));
    EXPECT_EQ(Script.Shown.size(), 1);
    EXPECT_EQ(received.size(), 2);

    // The pointer stays set; switching Active off is enough to send questions to the window again.
    redirect.Active = false;
    EXPECT_TRUE(Pytanie(QStringLiteral("Usunąć?")));
    EXPECT_EQ(Script.Shown.size(), 2);
    EXPECT_EQ(received.size(), 2);
}

TEST_F(KomunikatyTest, LargeMessagesEnlargeAndPrefixOnceForBothForms)
{
    LargeMessages = true;
    InfOk(QStringLiteral("Duży"));
    // Called without a size, like InfOk, so both start from the default.
    KomunikatIkony(QStringLiteral("Duży"), {TKomButtonType::kDod1}, TKomButtonType::kDod1, QStringLiteral("Tak"),
                   {TKomKDodIkona::kiOk}, TKomRodzajOkna::kInformacja);
    ASSERT_EQ(Script.Shown.size(), 2);
    for (const TShownMessage& shown : Script.Shown) {
        // Whole texts are compared, so a prefix added twice on the way through nested calls would
        // fail.
        EXPECT_EQ(shown.Text, QStringLiteral("<FONT:MS Sans Serif><SIZE:24>Duży"));
        EXPECT_EQ(shown.Size, 300);
    }
}

TEST_F(KomunikatyTest, LargeMessagesApplyBeforeTheRedirect)
{
    LargeMessages = true;
    QStringList received;
    TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
    MessageRedirect = &redirect;
    // The same exit question that otherwise goes to the window. The prefix is added first, the
    // text no longer matches, and the redirect takes it and answers the default No.
    EXPECT_FALSE(Pytanie(QStringLiteral("Czy na pewno wyjść z programu?")));
    EXPECT_EQ(received,
              QStringList({QStringLiteral("<FONT:MS Sans Serif><SIZE:24>Czy na pewno wyjść z programu?")}));
}

TEST_F(KomunikatyTest, MessageIsMarkedShownOnlyWhileItIsAnswered)
{
    EXPECT_FALSE(KomunikatWyswietlany);
    InfOk(QStringLiteral("x"));
    // True inside the window's call, false before and after it.
    EXPECT_TRUE(Script.FlagWhileShown);
    EXPECT_FALSE(KomunikatWyswietlany);
}

TEST_F(KomunikatyTest, ExceptionFromTheWindowPassesOnAndClearsTheShownFlag)
{
    Script.Raise = true;
    try {
        // Blad has to let the exception through to its caller, and the flag must be cleared on
        // that path too; otherwise a message would count as shown for good.
        Blad(QStringLiteral("x"));
        FAIL() << "the window's exception was lost";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("okno nie działa"));
    }
    // Proves that the window was really reached before it threw.
    EXPECT_TRUE(Script.FlagWhileShown);
    EXPECT_FALSE(KomunikatWyswietlany);
}

// Qt takes a plain function as message handler, which can capture nothing, so the warnings are
// collected in a global.
QStringList LoggedKomunikatyWarnings;

// Other kinds of messages are dropped while this handler is installed.
void CaptureKomunikatyWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        LoggedKomunikatyWarnings << message;
}

TEST_F(KomunikatyTest, WithoutAWindowClassTheDefaultButtonAnswersAndTheMessageIsLogged)
{
    // TearDown removes the same name again, so unregistering a class that is already gone has to
    // be accepted.
    UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
    LoggedKomunikatyWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureKomunikatyWarnings);
    Blad(QStringLiteral("Brak pliku raportu"));
    // Put back before the first ASSERT, which would leave the test and keep the capturing handler
    // installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(LoggedKomunikatyWarnings.size(), 1);
    EXPECT_TRUE(LoggedKomunikatyWarnings.first().contains(QStringLiteral("Brak pliku raportu")));
    // This word is not in the message itself, so it has to come from its kind.
    EXPECT_TRUE(LoggedKomunikatyWarnings.first().contains(QStringLiteral("błąd")));
    // The window's line-break marks break the logged lines.
    LoggedKomunikatyWarnings.clear();
    qInstallMessageHandler(CaptureKomunikatyWarnings);
    // Both the carriage return and the caret stand for a line break and become a line feed in the
    // log.
    Blad(QStringLiteral("Błąd podczas łączenia z bazą danych.\rSerwer nie odpowiada.^Uruchom go."));
    qInstallMessageHandler(previous);
    ASSERT_EQ(LoggedKomunikatyWarnings.size(), 1);
    EXPECT_TRUE(LoggedKomunikatyWarnings.first().endsWith(
        QStringLiteral("Błąd podczas łączenia z bazą danych.\nSerwer nie odpowiada.\nUruchom go.")))
        << LoggedKomunikatyWarnings.first().toStdString();

    // With nobody to ask, the default button answers: No, Yes and kDod2 in turn.
    EXPECT_FALSE(Pytanie(QStringLiteral("Nikt nie odpowie?")));
    EXPECT_TRUE(PytanieDomTak(QStringLiteral("Nikt nie odpowie?"), 100));
    EXPECT_EQ(Komunikat(QStringLiteral("Którą?"), {TKomButtonType::kDod1, TKomButtonType::kDod2},
                        TKomButtonType::kDod2, TKomRodzajOkna::kInformacja),
              TKomButtonType::kDod2);
    EXPECT_FALSE(KomunikatWyswietlany);
    EXPECT_TRUE(Script.Shown.isEmpty());
}

// A question is asked only where someone can answer it: a preset answer, or the window with nobody standing in.
TEST_F(KomunikatyTest, AQuestionIsAskableOnlyWhereSomeoneAnswersIt)
{
    // Nothing is sent to this redirect, so it needs no function to take the text; being active is
    // enough.
    TMessageRedirect host{true, {}};
    struct TCase {
        const char* Name;
        bool Window;
        bool Preset;
        bool Auto;
        TMessageRedirect* Redirect;
        bool Askable;
    };
    // An automatic answer does not count as someone answering, a preset one does, even without a
    // window or with automatic answers switched on.
    const TCase cases[] = {
        {"the window", true, false, false, nullptr, true},
        {"no window", false, false, false, nullptr, false},
        {"a preset answer without a window", false, true, false, nullptr, true},
        {"automatic answers before the window", true, false, true, nullptr, false},
        {"a preset answer before automatic ones", true, true, true, nullptr, true},
        {"a host taking the texts", true, false, false, &host, false},
    };
    // Every input is set again for each row, window class included, so the rows do not depend on
    // their order.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Window)
            RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"),
                                        [] { return std::make_unique<TRecordingKomunikat>(); });
        else
            UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
        PresetAnswers.clear();
        if (c.Preset)
            PresetAnswers << TKomButtonType::kNie;
        AutoAnswerOn = c.Auto;
        MessageRedirect = c.Redirect;
        EXPECT_EQ(MoznaZapytac(), c.Askable);
    }
}

} // namespace
