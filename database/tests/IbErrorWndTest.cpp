/*
 * Checks the error window: the sentence, the details page, the buttons and the answers it returns.
 * While a TMessageCapture is alive, the window stays closed and its text lands in Texts; without
 * one a run blocks in a modal loop, which a TWhileModal created beforehand has to end.
 * IbErrorWnd() gives the tests one shared window, so the page, button state and layout of one run
 * carry over to the next, and several tests check that a new run resets them.
 */
#include "vhDatabaseTestSupport.h"

#include "database/IbErrorWnd.h"
#include "database/vhDbError.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/tests/TestServerHelper.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>
#include <ibase.h>

using namespace vhdbtest;

namespace {

// Splitting empty text gives a list with one empty string, not an empty list, so tests for an
// empty page look at toPlainText instead.
QStringList Details(const TfIbErrorWnd& wnd) { return wnd.M_details->toPlainText().split(u'\n'); }

// Runs the action once the modal loop of the window has started; a loop that would hang ends anyway.
struct TWhileModal {
    // Must be created before the call that blocks: the zero timer can fire only once an event loop
    // runs, and that is the window's own. The timer keeps a pointer to this object, which
    // therefore has to outlive the modal run.
    TWhileModal(TfIbErrorWnd& wnd, std::function<void()> action)
    {
        QTimer::singleShot(0, &wnd, [&wnd, this, action] {
            // Recorded before the action, which normally closes the window.
            Seen = wnd.isVisible() && QApplication::activeModalWidget() == &wnd;
            action();
        });
        Guard.setSingleShot(true);
        QObject::connect(&Guard, &QTimer::timeout, &wnd, &QDialog::reject);
        // If the action fails to close the window, it is rejected after 10 seconds and the test
        // can fail instead of hanging. The timer ends with this object, so it cannot reject a
        // window in a later test.
        Guard.start(10000);
    }
    bool Seen = false;
    QTimer Guard;
};

// Real errors of an embedded database, with the statement's parameters.
class IbErrorWndTest : public ::testing::Test {
protected:
    IbErrorWndTest() : FFile(Schema())
    {
        ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        FStatement.SetDatabase(&FDb);
        FStatement.SetTransaction(&FTr);
    }

    void TearDown() override
    {
        // A test may point this global at a helper on its own stack, which is gone by now; left
        // set, the next error would be sent to a dead object.
        ServerHelper = nullptr;
        // The window outlives the test, so the button is raised and its handler called to bring
        // the page back in line with it.
        IbErrorWnd().SB_details->SetDown(false);
        IbErrorWnd().SB_detailsClick();
    }

    // Relies on the schema already holding a PARENT row with ID 1. The statement is a fixture
    // member because its parameters must outlive the failed call: tests hand them on to the
    // window.
    EFbError DuplicateKey()
    {
        FStatement.SetSQL(QStringLiteral("INSERT INTO PARENT (ID, NAZWA) VALUES (:ID, :NAZWA)"));
        FStatement.Prepare();
        FStatement.Param(0).SetAsInteger(1);
        FStatement.Param(1).SetAsString(QStringLiteral("Łódź"));
        try {
            FStatement.ExecQuery();
        } catch (const EFbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error from the duplicate key";
        return EFbError(QString());
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TFbTransaction FTr;
    TFbStatement FStatement;
};

TEST_F(IbErrorWndTest, RunOldFillsTheDetailsWithTheScriptAndItsParameters)
{
    const EFbError error = DuplicateKey();
    TfIbErrorWnd& wnd = IbErrorWnd();
    TMessageCapture messages;
    TTestServerHelper host;
    ServerHelper = &host;

    wnd.RunOld(error, QStringLiteral("FirmaDb"), QStringLiteral("TvhSQL"), &FDb, QStringLiteral("INSERT INTO PARENT"),
               &FStatement.Params());

    // The server's message has several lines, and every one of them is a line of the details.
    const QStringList expected = QStringList{QStringLiteral("Kod wyjątku : ") + QString::number(error.IBErrorCode()),
                               QStringLiteral("Kod SQL : ") + QString::number(error.SQLCode()),
                               QStringLiteral("Baza danych :FirmaDb"),
                               QStringLiteral("Obiekt :TvhSQL"),
                               QString(),
                               QStringLiteral("Treść : ") + error.Message(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("Skrypt:"),
                               QStringLiteral("INSERT INTO PARENT"),
                               QString(),
                               QStringLiteral("Parametry:"),
                               QStringLiteral("ID: 1"),
                               QStringLiteral("NAZWA: Łódź")}
                                     .join(u'\n')
                                     .split(u'\n');
    // The list above has 15 entries, so more than 15 lines proves that the server's message really
    // spans several lines. A message of one line would leave exactly 15.
    ASSERT_GT(expected.size(), 15);
    EXPECT_EQ(Details(wnd), expected);
    EXPECT_EQ(wnd.L_except->text(), TranslateFibError(error, &FDb));
    EXPECT_FALSE(wnd.L_except->text().isEmpty());
    EXPECT_EQ(wnd.WndStyle(), wsOld);
    // The helper receives the whole details as one entry, joined with CR LF, while the edit field
    // separates its lines with LF alone.
    EXPECT_EQ(host.Lines, QStringList{QStringLiteral("100|IBError: ") + expected.join(QStringLiteral("\r\n"))});
    // The captured text is the sentence, a blank, and then each details line with a blank before
    // it. Two blanks thus precede the first line, and an empty line adds just one more.
    QString redirected = wnd.L_except->text() + u' ';
    for (const QString& line : expected)
        redirected += u' ' + line;
    EXPECT_EQ(messages.Texts, QStringList{redirected});
    EXPECT_FALSE(wnd.isVisible());
}

TEST_F(IbErrorWndTest, RunOldWithoutScriptLeavesOutTheParameters)
{
    const EFbError error = DuplicateKey();
    TMessageCapture messages;
    IbErrorWnd().RunOld(error, QString(), QString(), nullptr, QString(), &FStatement.Params());
    const QStringList details = Details(IbErrorWnd());
    // Five fixed lines, namely two codes, database, object and a blank one, plus the message.
    // Without a script the details stop there, although parameters were passed.
    EXPECT_EQ(details.size(), 5 + error.MessageLines().size());
    EXPECT_EQ(details.at(2), QStringLiteral("Baza danych :"));
    EXPECT_EQ(details.at(3), QStringLiteral("Obiekt :"));
}

TEST_F(IbErrorWndTest, RunOldShowsTheFirstPageAgainWithTheButtonRaised)
{
    const EFbError error = DuplicateKey();
    TfIbErrorWnd& wnd = IbErrorWnd();
    TMessageCapture messages;
    wnd.RunOld(error, QString(), QString(), &FDb, QString(), nullptr);

    // The button, the visible page and the menu item show the same state and have to change
    // together, whichever of the button or the menu starts it.
    wnd.SB_details->click();
    EXPECT_TRUE(wnd.SB_details->Down());
    EXPECT_EQ(wnd.Notebook1->currentWidget()->objectName(), QStringLiteral("Sczegoly"));
    EXPECT_TRUE(wnd.Szczegy1->isChecked());

    // A new error must open on the first page even if the user left the details open on the
    // previous one.
    wnd.RunOld(error, QString(), QString(), &FDb, QString(), nullptr);
    EXPECT_FALSE(wnd.SB_details->Down());
    EXPECT_EQ(wnd.Notebook1->currentWidget()->objectName(), QStringLiteral("Default"));
    EXPECT_FALSE(wnd.Szczegy1->isChecked());

    wnd.Szczegy1->trigger();
    EXPECT_TRUE(wnd.SB_details->Down());
    EXPECT_EQ(wnd.Notebook1->currentWidget()->objectName(), QStringLiteral("Sczegoly"));
    wnd.Szczegy1->trigger();
    EXPECT_FALSE(wnd.SB_details->Down());
    EXPECT_EQ(wnd.Notebook1->currentWidget()->objectName(), QStringLiteral("Default"));
}

TEST_F(IbErrorWndTest, WithoutRedirectTheWindowIsShownModally)
{
    const EFbError error = DuplicateKey();
    TfIbErrorWnd& wnd = IbErrorWnd();
    TWhileModal modal(wnd, [&wnd] { wnd.BBok->click(); });
    wnd.RunOld(error, QStringLiteral("FirmaDb"), QString(), &FDb, QString(), nullptr);
    EXPECT_TRUE(modal.Seen);
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_EQ(wnd.windowTitle(), QStringLiteral("Informacja z bazy danych"));
    EXPECT_EQ(wnd.size(), QSize(419, 157));
}

TEST_F(IbErrorWndTest, TheHandlerOpensTheWindowOnlyInTheWindowMode)
{
    const EFbError error = DuplicateKey();
    TfIbErrorWnd& wnd = IbErrorWnd();
    std::exception_ptr lastError;
    std::optional<EFbError> lastIbError;
    QString lastErrorStr;
    // The handler is called inside a catch block and receives the error as its std::exception
    // base, so it has to find out by itself that this is a database error.
    const auto handle = [&] {
        try {
            throw error;
        } catch (const std::exception& e) {
            HandleDbException(&FDb, QStringLiteral("TvhSQL"), &e, QStringLiteral("INSERT INTO PARENT"), QString(), lastError,
                              lastIbError, lastErrorStr, &FStatement.Params());
        }
    };

    TWhileModal modal(wnd, [&wnd] { wnd.BBok->click(); });
    // Once the user has seen the window, the handler throws EAbort, which ShowIbErrorWnd ignores,
    // so the same error is not shown twice.
    EXPECT_THROW(handle(), EAbort);
    EXPECT_TRUE(modal.Seen);
    EXPECT_EQ(wnd.L_except->text(), LastDbErrorPolMessage);
    EXPECT_EQ(Details(wnd).at(3), QStringLiteral("Obiekt :TvhSQL"));
    EXPECT_EQ(Details(wnd).last(), QStringLiteral("NAZWA: Łódź"));

    // Emptied so that the last check can tell whether the second call touched the window at all.
    wnd.M_details->clear();
    TDbErrorHandlingTypeScope noWindows(htBezOkna);
    bool shown = false;
    // If the handler opened a modal loop, this timer would fire inside it and see the window.
    // Otherwise it fires in processEvents below and finds it closed.
    QTimer::singleShot(0, &wnd, [&] { shown = wnd.isVisible(); });
    EXPECT_THROW(handle(), EVhDbError);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(wnd.M_details->toPlainText().isEmpty());
}

TEST(IbErrorWndInfoTest, TheSentenceAndDetailsOfEachKindOfException)
{
    TfIbErrorWnd& wnd = IbErrorWnd();
    TMessageCapture messages;
    const intptr_t vector[] = {isc_arg_gds, 335544466, isc_arg_end};
    const EFbError fbError(vector, TFbCharSet::Win1250);
    const EVhDbError dbError = EVhDbError::MCreateIB(QStringLiteral("FirmaDb"), QStringLiteral("TvhSQL"), fbError, nullptr);
    QStringList errorList;
    dbError.FillErrorList(errorList);

    wnd.RunNewInfo(dbError, QString(), nullptr);
    EXPECT_EQ(wnd.L_except->text(), dbError.PolMessage());
    EXPECT_FALSE(dbError.PolMessage().isEmpty());
    EXPECT_EQ(Details(wnd), errorList);
    EXPECT_TRUE(Details(wnd).first().startsWith(QStringLiteral("Kod wyjątku : ")));

    // A message from the caller takes the place of the error's own sentence, which moves to the
    // top of the details, followed by a blank line.
    wnd.RunNewInfo(dbError, QStringLiteral("Nie zapisano dokumentu."), nullptr);
    EXPECT_EQ(wnd.L_except->text(), QStringLiteral("Nie zapisano dokumentu."));
    EXPECT_EQ(Details(wnd), QStringList({dbError.PolMessage(), QString()}) + errorList);

    // A bare EFbError brings no error list, so the details only repeat the sentence.
    wnd.RunNewInfo(fbError, QString(), nullptr);
    EXPECT_EQ(wnd.L_except->text(), TranslateFibError(fbError, nullptr));
    EXPECT_EQ(Details(wnd), QStringList{TranslateFibError(fbError, nullptr)});

    wnd.RunNewInfo(EConvertError(QStringLiteral("zła liczba")), QString(), nullptr);
    EXPECT_TRUE(wnd.L_except->text().isEmpty());
    EXPECT_TRUE(wnd.M_details->toPlainText().isEmpty());
    EXPECT_EQ(messages.Texts.size(), 4);
    // With neither sentence nor details, the separating blank is all that is left.
    EXPECT_EQ(messages.Texts.last(), QStringLiteral(" "));
    EXPECT_EQ(wnd.WndStyle(), wsNewInfo);
}

TEST(IbErrorWndInfoTest, ShowIbErrorWndIgnoresNothingAndTheSilentAbort)
{
    TMessageCapture messages;
    ShowIbErrorWnd(nullptr, QString(), nullptr);
    const EAbort silent;
    ShowIbErrorWnd(&silent, QString(), nullptr);
    EXPECT_TRUE(messages.Texts.isEmpty());
    const EConvertError other(QStringLiteral("zła liczba"));
    ShowIbErrorWnd(&other, QStringLiteral("Uwaga"), nullptr);
    // The exception's own text does not appear; only the caller's message and the separator do.
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Uwaga ")});
}

TEST(IbErrorWndQuestTest, AnswersAndButtonLayout)
{
    TfIbErrorWnd& wnd = IbErrorWnd();
    const EConvertError error(QStringLiteral("zła liczba"));

    TWhileModal yes(wnd, [&wnd] { wnd.BBok->click(); });
    EXPECT_TRUE(wnd.RunNewQuest(error, QStringLiteral("Kontynuować?"), nullptr, true));
    EXPECT_TRUE(yes.Seen);
    EXPECT_EQ(wnd.BBok->text(), QStringLiteral("Tak"));
    EXPECT_FALSE(wnd.BBok->isDefault());
    EXPECT_FALSE(wnd.BBNie->isHidden());
    // The question puts Yes at 185 and No at 262. The plain message at the end of the test expects
    // its single button at 262, the place of No.
    EXPECT_EQ(wnd.BBok->x(), 185);
    EXPECT_EQ(wnd.BBNie->x(), 262);
    EXPECT_EQ(wnd.L_except->text(), QStringLiteral("Kontynuować?"));

    bool noHasFocus = false;
    TWhileModal no(wnd, [&] {
        // Read while the window is open, since the focus is gone once it closes.
        noHasFocus = wnd.BBNie->hasFocus();
        wnd.BBNie->click();
    });
    EXPECT_FALSE(wnd.RunNewQuest(error, QStringLiteral("Kontynuować?"), nullptr, false));
    EXPECT_TRUE(no.Seen);
    EXPECT_TRUE(noHasFocus);

    // Closing the window without choosing a button counts as No, even when the last argument is
    // true.
    TWhileModal closed(wnd, [&wnd] { wnd.close(); });
    EXPECT_FALSE(wnd.RunNewQuest(error, QStringLiteral("Kontynuować?"), nullptr, true));
    EXPECT_TRUE(closed.Seen);

    {
        TMessageCapture messages;
        // With the messages redirected nobody can answer, and the question returns true although
        // the last argument is false.
        EXPECT_TRUE(wnd.RunNewQuest(error, QStringLiteral("Kontynuować?"), nullptr, false));
        EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Kontynuować? ")});
    }

    // Follows the questions on purpose: the shared window has to undo their layout, caption and
    // default button.
    TMessageCapture messages;
    wnd.RunNewInfo(error, QStringLiteral("Informacja"), nullptr);
    EXPECT_EQ(wnd.BBok->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(wnd.BBok->isDefault());
    EXPECT_TRUE(wnd.BBNie->isHidden());
    EXPECT_EQ(wnd.BBok->x(), 262);
}

} // namespace
