/*
 * Drives the memo window both through PokazNotatnik, which blocks in a modal loop, and as a
 * directly built Tf_memo. For the modal cases a test first queues an action with WhenShown, then
 * calls PokazNotatnik; the action reads or edits the window and closes it, and the results are
 * checked after the call returns. The save tests set the shared PresetAnswers before ZapiszDoPliku
 * asks about overwriting, and clear it afterwards.
 */
#include "foundation/forms/Notepad.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the action on the modal memo window once it is up.
void WhenShown(std::function<void(Tf_memo&)> action)
{
    // Must be queued before the modal call, since the zero timer fires only once an event loop
    // runs. The lambda copies the action because the parameter is gone by then; locals the action
    // captures by reference stay alive while the modal call blocks.
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<Tf_memo*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        action(*window);
    });
}

void Fill(TStringList& list, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        list.Add(QString::fromUtf8(text));
}

TEST(NotepadTest, ShowsTheLinesWithTheCaptionAndSettings)
{
    TStringList lines;
    Fill(lines, {"pierwsza", "druga"});
    QString text;
    QString caption;
    bool readOnly = false;
    bool wraps = false;
    WhenShown([&](Tf_memo& window) {
        text = window.Memo1->toPlainText();
        caption = window.windowTitle();
        readOnly = window.Memo1->isReadOnly();
        wraps = window.Memo1->lineWrapMode() == QPlainTextEdit::WidgetWidth &&
                window.Memo1->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
        EXPECT_TRUE(window.klESC_Active);
        // Closing the window ends the modal loop; otherwise PokazNotatnik would not return to the
        // test.
        window.reject();
    });
    PokazNotatnik(lines, QStringLiteral("Błędy importu"), true, true, true, QString());
    EXPECT_EQ(text, QStringLiteral("pierwsza\ndruga"));
    EXPECT_EQ(caption, QStringLiteral("Błędy importu"));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(wraps);
    EXPECT_EQ(lines.Count(), 2);
}

// Lines come back even though the dialog ends as Rejected, so leaving with Esc does not discard
// edits.
TEST(NotepadTest, EditsComeBackAndEscClosesWhateverTheFlag)
{
    TStringList lines;
    Fill(lines, {"a"});
    int result = -1;
    WhenShown([&](Tf_memo& window) {
        window.Memo1->appendPlainText(QStringLiteral("b"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.Memo1, &esc);
        result = window.result();
    });
    PokazNotatnik(lines, QStringLiteral("Notatki"), false, false, false, QString());
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Strings(1), QStringLiteral("b"));
}

TEST(NotepadTest, TheCursorGoesToTheFirstLineWithTheText)
{
    TStringList lines;
    // The sought text stands in two lines, so the test can tell the first match from the last.
    Fill(lines, {"nic", "", "tu jest BŁĄD 17", "BŁĄD 17 znowu"});
    QString selected;
    int start = -1;
    WhenShown([&](Tf_memo& window) {
        selected = window.Memo1->textCursor().selectedText();
        start = window.Memo1->textCursor().selectionStart();
        window.reject();
    });
    PokazNotatnik(lines, QStringLiteral("x"), true, false, true, QStringLiteral("BŁĄD 17"));
    EXPECT_EQ(selected, QStringLiteral("BŁĄD 17"));
    EXPECT_EQ(start, 4 + 1 + 8);

    Tf_memo window;
    window.Memo1->setPlainText(QStringLiteral("abc\ndef"));
    window.UstawKursorNaCiag(QStringLiteral("xyz"));
    // When the text is not found, the cursor moves to the end: 3 + 1 + 3 = 7, with nothing
    // selected.
    EXPECT_EQ(window.Memo1->textCursor().position(), 7);
    EXPECT_FALSE(window.Memo1->textCursor().hasSelection());
}

TEST(NotepadTest, SavingOverAnExistingFileAsksFirst)
{
    vhtest::TempDir dir;
    const QString path = dir.Write(QStringLiteral("bledy.txt"), "stare");
    Tf_memo window;
    window.Memo1->setPlainText(QStringLiteral("nowe"));
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_FALSE(window.ZapiszDoPliku(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("stare"));
    // Closed so that the same QFile can be opened again after the second save; opening an already
    // open one fails.
    file.close();
    PresetAnswers = {TKomButtonType::kTak};
    EXPECT_TRUE(window.ZapiszDoPliku(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("nowe\n"));
    // With no answer prepared, the next save shows that a new path needs no confirmation.
    PresetAnswers.clear();
    EXPECT_TRUE(window.ZapiszDoPliku(dir.File(QStringLiteral("nowy.txt"))));
}

// Saving over a file on a full disk says so in Polish and leaves the earlier file byte for byte.
TEST(NotepadTest, SavingOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QByteArray earlier = QByteArray("wcześniejsze błędy\n").repeated(200);
    const QString path = disk.Write(QStringLiteral("bledy.txt"), earlier);
    disk.Fill();
    Tf_memo window;
    // 44,000 characters against an earlier file of 4,400 bytes, so reusing the old file's space
    // would not make room for the new text.
    window.Memo1->setPlainText(QStringLiteral("nowe błędy ").repeated(4000));
    PresetAnswers = {TKomButtonType::kTak};
    QString message;
    try {
        window.ZapiszDoPliku(path);
    } catch (const EInOutError& error) {
        message = error.Message();
    }
    PresetAnswers.clear();
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // No partial or temporary file may stay beside the earlier one.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("bledy.txt")});
}

TEST(NotepadTest, TheWindowHasItsCaptionSizeAndMenu)
{
    // Built without PokazNotatnik, so these are the window's own defaults, read-only included.
    Tf_memo window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Błędy przetwarzania"));
    EXPECT_EQ(window.size(), QSize(680, 424));
    EXPECT_EQ(window.ZapiszJako1->text(), QStringLiteral("Zapisz jako"));
    EXPECT_EQ(window.SaveDialog1->defaultSuffix(), QStringLiteral("txt"));
    EXPECT_TRUE(window.Memo1->isReadOnly());
}

} // namespace
