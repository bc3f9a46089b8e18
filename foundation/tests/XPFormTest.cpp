/*
 * Exercises the TXPForm base dialog: showing that can be suppressed per class, the count of
 * running modal loops, the key handlers shared by forms, closing on activation and the active
 * control. Suppression settings are kept by class name and not in the form object, so what one
 * instance writes is seen by later instances and later tests. The small descendants give the tests
 * separate names, and the fixture's TearDown resets the two names that get settings. Key handlers
 * go into one shared list that the tests only add to.
 */
#include "foundation/forms/XPForm.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "testing/TimeBounds.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace vhtest {

// Descendants, each with its own class name for the suppression settings.
class TfZwykla : public TXPForm {
    Q_OBJECT
};

// The descendant whose own settings the tests write. Even after TearDown its stored false and its
// empty handler still override the defaults, so a test of the fallback to TXPForm has to use
// TfDomyslna.
class TfUkrywana : public TXPForm {
    Q_OBJECT
};

// Never given settings of its own: it always follows the defaults stored under TXPForm.
class TfDomyslna : public TXPForm {
    Q_OBJECT
};

class TfZamykanaPoAktywacji : public TXPForm {
    Q_OBJECT

public:
    TfZamykanaPoAktywacji() { FCloseOnActivate = true; }
};

} // namespace vhtest

namespace {

using vhtest::TfDomyslna;
using vhtest::TfUkrywana;
using vhtest::TfZwykla;

// Puts the settings the tests write back to what "no entry" means for TfZwykla and TfDomyslna.
class TXPFormTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        TXPForm base;
        TfUkrywana ukrywana;
        for (TXPForm* form : std::initializer_list<TXPForm*>{&base, &ukrywana}) {
            form->SetIgnoreShow(false);
            form->SetIgnoreShowModalResult(0);
            // Handlers set by the tests capture locals by reference. One left in place would touch
            // dead variables as soon as a later test suppressed a form.
            form->SetOnIgnoreShow(TNotifyEvent());
        }
    }

    // Ends the modal loop with the result as soon as it runs; notes the modal count inside it.
    int ShowModalEndingWith(TXPForm& form, int result)
    {
        // Queued before ShowModal because that call blocks. The zero timer can fire only once an
        // event loop runs, which here is the modal loop itself.
        QTimer::singleShot(0, &form, [&form, result, this] {
            CountInside = XPFormModalCount;
            form.done(result);
        });
        return form.ShowModal();
    }

    // Stays -1 when the lambda never ran, for example because the form was suppressed and no modal
    // loop started.
    int CountInside = -1;
};

TEST_F(TXPFormTest, ClassNameIsTheShortRunTimeName)
{
    EXPECT_EQ(TfZwykla().ClassName(), QStringLiteral("TfZwykla"));
    EXPECT_EQ(TXPForm().ClassName(), QStringLiteral("TXPForm"));
}

TEST_F(TXPFormTest, WithoutEntriesFormsShowAndCountModalLoops)
{
    TfZwykla form;
    EXPECT_EQ(ShowModalEndingWith(form, 3), 3);
    EXPECT_EQ(CountInside, 1);
    EXPECT_EQ(XPFormModalCount, 0);
    form.Show();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TXPFormTest, DefaultSuppressesEveryClassUntilTheClassSaysOtherwise)
{
    // Written through a temporary: the setting outlives the object.
    TXPForm().SetIgnoreShow(true);
    TfDomyslna zwykla;
    TfUkrywana ukrywana;
    EXPECT_TRUE(zwykla.IgnoreShow());
    EXPECT_EQ(zwykla.ShowModal(), 0);
    EXPECT_EQ(XPFormModalCount, 0);
    zwykla.Show();
    // Qt's own ways of showing a widget are held back as well, not just Show and ShowModal.
    zwykla.setVisible(true);
    zwykla.show();
    EXPECT_FALSE(zwykla.isVisible());
    EXPECT_EQ(zwykla.exec(), 0);

    // A stored false is an entry of its own and beats the true under TXPForm, while TfDomyslna
    // goes on following that default.
    ukrywana.SetIgnoreShow(false);
    EXPECT_TRUE(TfDomyslna().IgnoreShow());
    EXPECT_FALSE(TfUkrywana().IgnoreShow());
    ukrywana.Show();
    EXPECT_TRUE(ukrywana.isVisible());
}

TEST_F(TXPFormTest, SuppressedShowModalReturnsTheClassResult)
{
    TfUkrywana form;
    form.SetIgnoreShow(true);
    form.SetIgnoreShowModalResult(2);
    EXPECT_EQ(TfUkrywana().ShowModal(), 2);
    EXPECT_EQ(form.ShowModal(), 2);
    // The dialog's own result is set too, so code that reads result() afterwards sees the same 2.
    EXPECT_EQ(form.result(), 2);
    // Other classes keep their own (missing) settings.
    TfDomyslna other;
    EXPECT_FALSE(other.IgnoreShow());
    EXPECT_EQ(other.IgnoreShowModalResult(), 0);
}

TEST_F(TXPFormTest, DefaultHandlerRunsForASuppressedClassAndMayChangeTheResult)
{
    QObject* sender = nullptr;
    TXPForm base;
    // The handler runs before the modal result is read: it stores 7 while ShowModal is under way,
    // and that same call returns 7. The sender is the suppressed form, not the object the handler
    // was set through.
    base.SetOnIgnoreShow([&sender, &base](QObject* s) {
        sender = s;
        base.SetIgnoreShowModalResult(7);
    });
    base.SetIgnoreShow(true);
    TfDomyslna form;
    EXPECT_EQ(form.ShowModal(), 7);
    EXPECT_EQ(sender, &form);

    sender = nullptr;
    form.Show();
    EXPECT_EQ(sender, &form);
}

TEST_F(TXPFormTest, ClearingAClassHandlerStopsTheFallbackToTheDefault)
{
    int defaultCalls = 0;
    TXPForm().SetOnIgnoreShow([&defaultCalls](QObject*) { ++defaultCalls; });
    TfUkrywana form;
    form.SetIgnoreShow(true);
    // An empty handler counts as an entry, which differs from having none: the lookup stops here
    // and does not go on to TXPForm.
    form.SetOnIgnoreShow(TNotifyEvent());
    EXPECT_FALSE(form.OnIgnoreShow());
    form.ShowModal();
    EXPECT_EQ(defaultCalls, 0);
    EXPECT_TRUE(TfDomyslna().OnIgnoreShow());
}

TEST_F(TXPFormTest, ClassHandlerReplacesThePreviousOne)
{
    int first = 0;
    int second = 0;
    TfUkrywana form;
    form.SetIgnoreShow(true);
    form.SetOnIgnoreShow([&first](QObject*) { ++first; });
    form.SetOnIgnoreShow([&second](QObject*) { ++second; });
    form.ShowModal();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TXPFormTest, HidingAFormClearsTheMessageFlag)
{
    TfZwykla form;
    form.show();
    KomunikatWyswietlany = true;
    form.hide();
    EXPECT_FALSE(KomunikatWyswietlany);
}

TEST(TFromEventKeyDownListaTest, HandlersOfTheKeyRunInOrderAndAFailureStopsNone)
{
    TFromEventKeyDownLista lista;
    auto calls = std::make_shared<QStringList>();
    lista.Add(Qt::Key_F5, Qt::NoModifier, [calls] { calls->append(QStringLiteral("pierwszy")); });
    // Throws after noting its turn: the third handler must still run, and the exception must not
    // leave KeyDown.
    lista.Add(Qt::Key_F5, Qt::NoModifier, [calls] {
        calls->append(QStringLiteral("drugi"));
        throw Exception(QStringLiteral("handler"));
    });
    lista.Add(Qt::Key_F5, Qt::ControlModifier, [calls] { calls->append(QStringLiteral("ctrl")); });
    lista.Add(Qt::Key_F6, Qt::NoModifier, [calls] { calls->append(QStringLiteral("f6")); });
    lista.Add(Qt::Key_F5, Qt::NoModifier, [calls] { calls->append(QStringLiteral("trzeci")); });
    lista.Add(Qt::Key_F5, Qt::NoModifier, TMyFEKDKeyEvent());
    lista.KeyDown(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(*calls, QStringList({"pierwszy", "drugi", "trzeci"}));
}

TEST(TFromEventKeyDownListaTest, HandlerAddedWhileDispatchingWaitsForTheNextKey)
{
    TFromEventKeyDownLista lista;
    int added = 0;
    lista.Add(Qt::Key_F7, Qt::NoModifier,
              [&lista, &added] { lista.Add(Qt::Key_F7, Qt::NoModifier, [&added] { ++added; }); });
    lista.KeyDown(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(added, 0);
    // The first press only stored the counting handler. The second runs it, giving 1, and runs the
    // adding handler again, so a third press would add 2 more.
    lista.KeyDown(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(added, 1);
}

TEST_F(TXPFormTest, FormsRunTheSharedKeyHandlersBeforeTheirOwn)
{
    // Owned jointly with the handlers, which stay in the shared list after this test ends. A
    // reference to a local would dangle at the next such key.
    auto calls = std::make_shared<int>(0);
    TXPForm::GetFromEventKeyDownLista()->Add(Qt::Key_F11, Qt::ShiftModifier, [calls] { ++*calls; });
    EXPECT_EQ(TXPForm::GetFromEventKeyDownLista(), TXPForm::GetFromEventKeyDownLista());
    TfZwykla form;
    form.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&form, &key);
    EXPECT_EQ(*calls, 1);

    // The handlers cannot consume a key: Escape still closes the dialog.
    TXPForm::GetFromEventKeyDownLista()->Add(Qt::Key_Escape, Qt::NoModifier, [calls] { ++*calls; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &escape);
    EXPECT_EQ(*calls, 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TXPFormTest, FormClosesAtTheFirstFocusCorrectionWhenAskedTo)
{
    vhtest::TfZamykanaPoAktywacji form;
    form.show();
    form.activateWindow();
    QElapsedTimer clock;
    clock.start();
    // The focus correction arrives through the event loop, so events are pumped in slices of up to
    // 20 ms until the form closes or the time limit passes.
    while (form.isVisible() && clock.elapsed() < vhtest::EventWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(form.isVisible());
}

} // namespace

#include "XPFormTest.moc"

TEST_F(TXPFormTest, ActiveControlIsReadAndSetBeforeAndAfterShowing)
{
    TfZwykla form;
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    form.SetActiveControl(second);
    EXPECT_EQ(form.GetActiveControl(), second);

    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.GetActiveControl(), second);
    // What the preview does to commit an edit: keep the control, move on, come back.
    QWidget* kept = form.GetActiveControl();
    form.SetActiveControl(first);
    EXPECT_EQ(form.GetActiveControl(), first);
    form.SetActiveControl(kept);
    EXPECT_EQ(form.GetActiveControl(), second);

    form.SetActiveControl(nullptr);
    EXPECT_EQ(form.GetActiveControl(), nullptr);
}

TEST_F(TXPFormTest, ActiveControlRefusesWhatCannotTakeTheFocusOnThisForm)
{
    TfZwykla form;
    TfZwykla other;
    auto* hidden = new QLineEdit(&form);
    hidden->hide();
    auto* disabled = new QLineEdit(&form);
    disabled->setEnabled(false);
    auto* foreign = new QLineEdit(&other);
    // The test above sets a control on a form not yet shown, so that alone is no ground for
    // refusal. An explicitly hidden or disabled control, one on another form, and the form itself
    // are refused. A refused call leaves the active control as it was, here none.
    for (QWidget* refused : std::initializer_list<QWidget*>{hidden, disabled, foreign, &form}) {
        EXPECT_THROW(form.SetActiveControl(refused), Exception) << refused->objectName().toStdString();
        EXPECT_EQ(form.GetActiveControl(), nullptr);
    }
}
