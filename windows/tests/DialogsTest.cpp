/*
 * Answers the number, text and password questions and the report window as a user would and checks
 * what reaches the caller. The questions block in a modal loop, so a test first hands WhenModal a
 * callback that types and clicks in the dialog, then makes the blocking call, and checks the
 * captured values after it returns. CzytajCosOnActivate and PytanieOHasloHook are global, so a
 * test that sets one clears it again. One report test reads a Firebird database built from a
 * script.
 */
#include "windows/dialogs/CzytajCos.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "testing/FirebirdFixture.h"
#include "windows/dialogs/fShowRaportRtf.h"
#include "windows/dialogs/oPytajTekstAsk.h"

#include "controls/edits/QEdit.h"
#include "controls/rich/vhRichEdit.h"
#include "windows/tests/WindowsTestSupport.h"

#include "foundation/messages/PytanieOHaslo.h"

#include <QFontDatabase>
#include <QTextDocument>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(CzytajIntegerTest, TheTypedNumberComesBackOnOk)
{
    int32_t value = 7;
    wintest::WhenModal([](QWidget* modal) {
        // The cast is unchecked: it holds only as long as the question opens a TfCzytajCos.
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        // The typed digits replace the 7 shown at the start; were they added to it, the result
        // would not be 42.
        QTest::keyClicks(dialog->Edit, QStringLiteral("42"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    // The limits 0 and 0 do not bound the number, since 42 is accepted.
    EXPECT_TRUE(CzytajInteger(QStringLiteral("Podaj"), value, 0, 0, true));
    EXPECT_EQ(value, 42);
}

TEST(CzytajIntegerTest, AValueOutsideTheLimitsIsRefusedAndCancelStillWritesBack)
{
    wintest::TMessages messages;
    int32_t value = 5;
    bool stayed = false;
    wintest::WhenModal([&stayed](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        QTest::keyClicks(dialog->Edit, QStringLiteral("99"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        // Read between the two clicks: the refused OK must leave the dialog open, while the cancel
        // after it closes the dialog either way.
        stayed = dialog->isVisible();
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    });
    EXPECT_FALSE(CzytajInteger(QStringLiteral("Ilość"), value, 1, 10, true));
    EXPECT_TRUE(stayed);
    // The cancelled question still leaves the typed 99 in the variable, so a caller has to go by
    // the returned bool and not by the value.
    EXPECT_EQ(value, 99);
    EXPECT_EQ(messages.Texts, QStringList(QStringLiteral("Podaj wartość mniejszą lub równą: 10")));
}

// Enter takes the number without leaving the edit: a number beyond 32 bits is never taken as its cut 32 bits
// (4 294 967 396 would be 100, within the limits).
TEST(CzytajIntegerTest, ANumberBeyond32BitsIsNotTakenAsACutOne)
{
    wintest::TMessages messages;
    int32_t value = 5;
    bool stayed = false;
    wintest::WhenModal([&stayed](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        QTest::keyClicks(dialog->Edit, QStringLiteral("4294967396"));
        QTest::keyClick(dialog->Edit, Qt::Key_Return);
        stayed = dialog->isVisible();
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    });
    EXPECT_FALSE(CzytajInteger(QStringLiteral("Ilość"), value, 1, 1000, true));
    EXPECT_TRUE(stayed);
    // This rules out only the cut number, 4294967396 - 4294967296 = 100; what the variable holds
    // after the cancel is left open.
    EXPECT_NE(value, 100);
}

TEST(CzytajStringTest, TheTextIsLimitedAndMaskedWhileTheHookIsSet)
{
    QString value = QStringLiteral("ab");
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString shown;
    CzytajCosOnActivate = CzytajCosMaskuj;
    wintest::WhenModal([&echo, &shown](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        echo = dialog->Edit->echoMode();
        // A text, unlike a number, is continued: "ab" takes "cde" and the limit of 5 stops the
        // rest.
        QTest::keyClicks(dialog->Edit, QStringLiteral("cdefgh"));
        shown = dialog->Edit->displayText();
        QTest::keyClick(dialog->Edit, Qt::Key_Return);
    });
    const bool ok = CzytajString(QStringLiteral("Hasło"), value, 5);
    // Cleared before the checks, so that no later question is masked by it.
    CzytajCosOnActivate = nullptr;
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, QStringLiteral("abcde"));
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(shown, QStringLiteral("*****"));
}

// The message API's password question, once installed, asks through the value dialog masked for that
// question only: the next plain question shows its text again.
TEST(CzytajStringTest, TheInstalledPasswordQuestionMasksOnlyItsOwnDialog)
{
    ZainstalujPytanieOHaslo();
    QList<QLineEdit::EchoMode> echoes;
    // One callback serves both dialogs, but it has to be handed to WhenModal again before the
    // second one. The echo modes are collected in the order of the questions.
    const auto answer = [&echoes](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        echoes << dialog->Edit->echoMode();
        QTest::keyClicks(dialog->Edit, QStringLiteral("tajne"));
        QTest::keyClick(dialog->Edit, Qt::Key_Return);
    };
    QString password;
    wintest::WhenModal(answer);
    const bool asked = PytanieOHaslo(QStringLiteral("Hasło"), password, 200);
    // Taken out by hand, so the installed question does not stay on for later tests.
    PytanieOHasloHook = nullptr;
    QString plain;
    wintest::WhenModal(answer);
    EXPECT_TRUE(CzytajString(QStringLiteral("Nazwa"), plain, 20));
    EXPECT_TRUE(asked);
    EXPECT_EQ(password, QStringLiteral("tajne"));
    EXPECT_EQ(plain, QStringLiteral("tajne"));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(echoes, (QList<QLineEdit::EchoMode>{QLineEdit::Password, QLineEdit::Normal}));
}

TEST(CzytajStringTest, ALongLabelIsSplitAtItsFirstOneAndTheEditWidened)
{
    // The label has 118 characters, 110 times x and then "1 reszta". The cut falls just before the
    // digit 1, which itself starts the second label.
    const QString label = QString(110, u'x') + QStringLiteral("1 reszta");
    QString value;
    QString first, second;
    int width = 0;
    wintest::WhenModal([&](QWidget* modal) {
        auto* dialog = static_cast<TfCzytajCos*>(modal);
        first = dialog->Label1->text();
        second = dialog->Label2->text();
        width = dialog->Edit->width();
        // Label and width are read first, as the Escape ends the dialog and makes the question
        // return false.
        QTest::keyClick(dialog->Edit, Qt::Key_Escape);
    });
    EXPECT_FALSE(CzytajString(label, value, 80, false, true));
    EXPECT_EQ(first, QString(110, u'x'));
    EXPECT_EQ(second, QStringLiteral("1 reszta"));
    EXPECT_EQ(width, 600);
}

TEST(PodajTekstAskTest, TheAnswerIsCutToTheBufferAndCancelKeepsTheValue)
{
    QString value = QStringLiteral("Łódź");
    QString caption, shown;
    wintest::WhenModal([&](QWidget* modal) {
        auto* dialog = static_cast<TfPytajTextAsk*>(modal);
        caption = dialog->windowTitle();
        shown = dialog->Edit1->text();
        dialog->Edit1->setFocus();
        dialog->Edit1->selectAll();
        // QTest::keyClicks works from Latin-1 characters, which have no ż or ę, so each letter is
        // sent as the text of a key event.
        for (const QChar ch : QStringLiteral("Zażółć gęślą jaźń"))
            QTest::sendKeyEvent(QTest::Click, dialog->Edit1, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Space on the button presses it without the mouse.
        QTest::keyClick(dialog->BBzapisz, Qt::Key_Space);
    });
    PodajTekstAsk(value, 10, QStringLiteral("Podaj numer"));
    EXPECT_EQ(caption, QStringLiteral("Podaj numer"));
    EXPECT_EQ(shown, QStringLiteral("Łódź"));
    // These are exactly 10 characters, the space included. The limit counts characters and not
    // UTF-8 bytes, of which the Polish letters take two each.
    EXPECT_EQ(value, QStringLiteral("Zażółć gęś"));

    wintest::WhenModal([](QWidget* modal) {
        auto* dialog = static_cast<TfPytajTextAsk*>(modal);
        QTest::keyClicks(dialog->Edit1, QStringLiteral("inny"));
        QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
    });
    PodajTekstAsk(value, 10, QStringLiteral("Podaj numer"));
    // Escape drops the typed "inny"; the value is still the one from the first question.
    EXPECT_EQ(value, QStringLiteral("Zażółć gęś"));

    // A buffer larger than a length byte can tell still gets at most 255 characters.
    wintest::WhenModal([](QWidget* modal) {
        auto* dialog = static_cast<TfPytajTextAsk*>(modal);
        dialog->Edit1->setText(QString(256, u'ś'));
        dialog->BBzapisz->click();
    });
    PodajTekstAsk(value, 300, QStringLiteral("Podaj numer"));
    EXPECT_EQ(value, QString(255, u'ś'));
}

TEST(ShowRaportRtfTest, LinesAreKeptErrorsCountedAndClearingEmptiesAll)
{
    TfShowRaportRtf report;
    report.AddPoz(QStringLiteral("pierwsza"));
    report.AddPoz(QString());
    report.AddPoz(QStringLiteral("błąd"), true, true);
    // The heading and a separator stand in front, another separator comes before the error, and
    // the empty text gives no empty line.
    EXPECT_EQ(report.poz(), (QStringList{TfShowRaportRtf::ProblemyText, TfShowRaportRtf::SepLine53,
                                         QStringLiteral("pierwsza"), TfShowRaportRtf::SepLine53, QStringLiteral("błąd")}));
    // Of the three calls only the last, with both flags set, counts as an error.
    EXPECT_EQ(report.ErrorCount(), 1);
    // ShowRaport waits for its window to close, so the Escape has to be arranged beforehand.
    wintest::WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    report.ShowRaport(QStringLiteral("Raport"));
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Raport"));
    // Clearing has to reach four places: the collected lines, the error count, the text in the
    // window and the HTML made from it.
    report.ClearRaport();
    EXPECT_TRUE(report.poz().isEmpty());
    EXPECT_EQ(report.ErrorCount(), 0);
    EXPECT_TRUE(report.RE_Raport->RichEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(report.GetAsHtml(false).trimmed().isEmpty());
}

// The inactive indexes of a database in the report window: "table - index", a separator line at each new table,
// what the window held before gone.
TEST(ShowRaportRtfTest, TheInactiveIndexesOfADatabaseAreListedTableByTable)
{
    // IX_B_ID is the one index left active, so it must be missing from the report.
    const vhtest::TempFirebirdDatabase file(QStringLiteral(R"(
CREATE TABLE TABELA_A (ID INTEGER, KOD VARCHAR(10));
CREATE TABLE TABELA_B (ID INTEGER, KOD VARCHAR(10), NAZWA VARCHAR(10));
CREATE INDEX IX_A_KOD ON TABELA_A (KOD);
CREATE INDEX IX_B_KOD ON TABELA_B (KOD);
CREATE INDEX IX_B_NAZWA ON TABELA_B (NAZWA);
CREATE INDEX IX_B_ID ON TABELA_B (ID);
ALTER INDEX IX_A_KOD INACTIVE;
ALTER INDEX IX_B_KOD INACTIVE;
ALTER INDEX IX_B_NAZWA INACTIVE;
)"));
    TvhDatabase database;
    vhdbtest::ConnectEmbedded(database, file);
    TfShowRaportRtf report;
    // This earlier line shows that the load replaces the contents and does not add to them.
    report.AddPoz(QStringLiteral("stara"));
    database.LoadListaDeactiveIndexesToRaport(report);
    // The first three lines have fixed places: a separator, the single index of TABELA_A and the
    // next separator. Only the two lines of TABELA_B after them are sorted before the comparison.
    QStringList lines = report.poz();
    // Within a table the order of its indexes is the server's.
    std::sort(lines.begin() + 3, lines.end());
    EXPECT_EQ(lines, (QStringList{TfShowRaportRtf::SepLine53, QStringLiteral("TABELA_A - IX_A_KOD"),
                                  TfShowRaportRtf::SepLine53, QStringLiteral("TABELA_B - IX_B_KOD"),
                                  QStringLiteral("TABELA_B - IX_B_NAZWA")}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(report.ErrorCount(), 0);
}

TEST(ShowRaportRtfTest, ProgramLinesKeepTheirColumnsInAFixedPitchFont)
{
    TfShowRaportRtf report;
    // The tab, the run of spaces and the "<b>" must all come through as typed: read as HTML, the
    // spaces would shrink and the tag would vanish.
    report.SetRichEditLines({QStringLiteral("Stawka A\t23%  100,00"), QStringLiteral("Razem     <b>  100,00")});
    EXPECT_EQ(report.RE_Raport->RichEdit()->document()->toPlainText(),
              QStringLiteral("Stawka A\t23%  100,00\nRazem     <b>  100,00"));
    EXPECT_EQ(report.RE_Raport->RichEdit()->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

} // namespace
