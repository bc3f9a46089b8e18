/*
 * Drives the rich text panel as a user would, with clicks, keys and answered dialogs, and then
 * compares its buttons, editor, text and bound record. Text goes in as RTF or plain text and comes
 * out through Text() or TextSimple(); some cases feed the result to a second panel or to the unrtf
 * tool. A modal window blocks the click that opens it, so its answer is queued on a timer before
 * that click. The database cases share a fixture of two records, one RTF and one plain, and count
 * how often the data source's own handlers run.
 */
#include "controls/rich/RtfReader.h"
#include "controls/rich/RtfWriter.h"
#include "controls/lists/KrStrList.h"
#include "controls/rich/vhRichEdit.h"
#include "controls/tests/ControlsTestSupport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString Rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                                   "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc{\\b Zaż\\'f3łć} {\\cf1 gęślą}\\par "
                                   "\\pard druga\\u261\\'b9 linia}");

// Answers the next confirmation with the button of the given text; records the question.
struct TAnswer {
    // Must be created before the click that opens the box: the zero timer fires inside the event
    // loop the box runs. The lambda writes through this, so the object has to live until the click
    // returns.
    explicit TAnswer(const QString& button)
    {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box open both strings stay empty, which a comparison with the
            // expected question then reveals.
            if (!box)
                return;
            Heading = box->text();
            Text = box->informativeText();
            // Buttons are matched by their visible Polish text. If none matches, nothing here
            // closes the box and the waiting click does not return.
            for (QAbstractButton* each : box->buttons()) {
                if (each->text() == button)
                    each->click();
            }
        });
    }
    QString Heading;
    QString Text;
};

// Runs the unrtf tool on the text through a temporary file and returns what it prints; mode picks
// the output format, --text or --html.
QString Unrtf(const QString& rtf, const QString& mode)
{
    // The directory has to outlive the run, since the tool reads the file from it.
    vhtest::TempDir dir;
    // Latin-1 cannot hold letters such as ł or ś, so this suits only RTF in which they are written
    // as escapes.
    const QString file = dir.Write(QStringLiteral("text.rtf"), rtf.toLatin1());
    return vhtest::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--nopict"), mode, file}).Out;
}

TEST(RichEditTest, RtfTextSwitchesToTheFormattedModeWithItsToolbars)
{
    // isVisible() is true only if the parents are shown too, so the panel is placed in a form
    // before its toolbars are checked.
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    EXPECT_TRUE(panel.MemoMode());
    EXPECT_FALSE(panel.VisibleBars());
    EXPECT_FALSE(panel.P_Top->isVisible());
    panel.SetText(Rtf);
    EXPECT_FALSE(panel.MemoMode());
    EXPECT_TRUE(panel.VisibleBars());
    EXPECT_TRUE(panel.P_Top->isVisible());
    EXPECT_TRUE(panel.SB_MemoMode->Down());
    // \par becomes one line break, and the space that ends a control word is not part of the text.
    EXPECT_EQ(panel.TextSimple(), QStringLiteral("Zażółć gęślą\ndrugaą linia"));
    EXPECT_EQ(panel.P_Buttons2->y(), panel.P_Buttons1->y() + 28);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the + 1: a row
    // at y 28 that is 24 high has its bottom at 51 and needs a bar 52 high.
    EXPECT_EQ(panel.P_Top->height(), panel.P_Buttons2->geometry().bottom() + 1);
    const QTextBlock first = panel.RichEdit()->document()->firstBlock();
    // The alignment may carry vertical flags as well, so only the horizontal centre bit is
    // compared.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // \rt is not \rtf, so the text is taken as plain, the panel falls back to memo mode and the
    // string is kept unchanged.
    panel.SetText(QStringLiteral("{\\rt nie RTF"));
    EXPECT_TRUE(panel.MemoMode());
    EXPECT_FALSE(panel.P_Top->isVisible());
    EXPECT_EQ(panel.Text(), QStringLiteral("{\\rt nie RTF"));
    panel.SetText(Rtf);
    // SetTextSimple takes even valid RTF literally: the source itself becomes the text, braces
    // included.
    panel.SetTextSimple(Rtf);
    EXPECT_TRUE(panel.MemoMode());
    EXPECT_EQ(panel.Text(), Rtf);
}

TEST(RichEditTest, AReadOnlyPanelHasNeitherToolbarsNorTheSwitch)
{
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    panel.SetText(Rtf);
    panel.SetReadOnly(true);
    EXPECT_FALSE(panel.VisibleBars());
    EXPECT_FALSE(panel.P_Top->isVisible());
    EXPECT_FALSE(panel.MemoModeButtonVisible());
    // Asking for the bars does not override read-only; they show again only after the lock is
    // lifted.
    panel.SetVisibleBars(true);
    EXPECT_FALSE(panel.P_Top->isVisible());
    panel.SetReadOnly(false);
    EXPECT_TRUE(panel.VisibleBars());
    EXPECT_TRUE(panel.MemoModeButtonVisible());
}

// Dropping the formatting loses information, so it needs a confirmation; turning it on, or
// dropping it from an empty editor, does not.
TEST(RichEditTest, SwitchingTheFormattingOffAsksFirstUnlessTheEditorIsEmpty)
{
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    panel.SetText(Rtf);
    {
        // The braces keep the answer alive through the click. After "Nie" both the mode and the
        // pressed button must be as before, although the click itself landed on the button.
        TAnswer answer(QStringLiteral("Nie"));
        QTest::mouseClick(panel.SB_MemoMode, Qt::LeftButton);
        EXPECT_EQ(answer.Heading, TContainerPanel::ConfirmHeading);
        EXPECT_EQ(answer.Text, TContainerPanel::ConfirmText);
    }
    EXPECT_FALSE(panel.MemoMode());
    EXPECT_TRUE(panel.SB_MemoMode->Down());
    {
        TAnswer answer(QStringLiteral("Tak"));
        QTest::mouseClick(panel.SB_MemoMode, Qt::LeftButton);
    }
    EXPECT_TRUE(panel.MemoMode());
    // After "Tak" the plain text of the document remains, not its RTF source.
    EXPECT_EQ(panel.Text(), QStringLiteral("Zażółć gęślą\ndrugaą linia"));
    // No answer is queued for this click or the next one, so a question here would leave the test
    // waiting on an open box.
    QTest::mouseClick(panel.SB_MemoMode, Qt::LeftButton);
    EXPECT_FALSE(panel.MemoMode());
    panel.RichEdit()->clear();
    QTest::mouseClick(panel.SB_MemoMode, Qt::LeftButton);
    EXPECT_TRUE(panel.MemoMode());
}

TEST(RichEditTest, ToolbarsLineTheirControlsUpWithTheirHintsAndGroups)
{
    TvhRichEdit panel;
    EXPECT_EQ(panel.P_Sep1->pos(), QPoint(1, 2));
    EXPECT_EQ(panel.P_Sep1->height(), 20);
    // Each control starts 2 pixels after the end of the one before it; the same gap is checked for
    // the font size box and the undo button.
    EXPECT_EQ(panel.CB_FontName->geometry(), QRect(panel.P_Sep1->x() + panel.P_Sep1->width() + 2, 1, 138, 24));
    EXPECT_EQ(panel.SE_FontSize->x(), panel.CB_FontName->x() + 138 + 2);
    EXPECT_EQ(panel.SE_FontSize->value(), 10);
    EXPECT_EQ(panel.SE_FontSize->minimum(), 1);
    EXPECT_EQ(panel.SE_FontSize->maximum(), 100);
    EXPECT_EQ(panel.SB_Undo->x(), panel.P_Sep4->x() + panel.P_Sep4->width() + 2);
    EXPECT_EQ(panel.SB_FontBold->y(), 0);
    EXPECT_EQ(panel.SB_FontBold->size(), QSize(24, 24));
    // The hints are char literals with Polish letters, so they are decoded as UTF-8 before the
    // comparison.
    const std::pair<TvhPngSpeedButton*, const char*> hints[] = {
        {panel.SB_FontColor, "Kolor czcionki"}, {panel.SB_FontBackColor, "Kolor tła czcionki"},
        {panel.SB_FontBold, "Pogrubienie"}, {panel.SB_FontItalic, "Kursywa"}, {panel.SB_FontUnderline, "Podkreślenie"},
        {panel.SB_FontStrike, "Przekreślenie"}, {panel.SB_FontSubscript, "Indeks dolny"},
        {panel.SB_FontSuperscript, "Indeks górny"}, {panel.SB_Undo, "Cofnij zmiane"}, {panel.SB_Open, "Otwórz z pliku"},
        {panel.SB_SaveAs, "Zapisz jako..."}, {panel.SB_Left, "Wyrównaj do lewej"}, {panel.SB_Center, "Wyśrodkuj"},
        {panel.SB_Right, "Wyrównaj do prawej"}, {panel.SB_Justyfy, "Wyjustuj"}, {panel.SB_Symbol, "Symbole"},
        {panel.SB_MemoMode, "Tekst sformatowany"}};
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
    // A set drops duplicates, so a size of 7 proves that these seven buttons sit in seven
    // different groups.
    QSet<int> own{panel.GroupOf(panel.SB_FontBold), panel.GroupOf(panel.SB_FontItalic), panel.GroupOf(panel.SB_FontUnderline),
                  panel.GroupOf(panel.SB_FontStrike), panel.GroupOf(panel.SB_FontSubscript), panel.GroupOf(panel.SB_Left),
                  panel.GroupOf(panel.SB_MemoMode)};
    EXPECT_EQ(own.size(), 7);
    // Group 0 means no group, as the undo button shows below, so none of the toggling buttons may
    // have it.
    EXPECT_FALSE(own.contains(0));
    // Sharing one group is what makes the two buttons release each other.
    EXPECT_EQ(panel.GroupOf(panel.SB_FontSubscript), panel.GroupOf(panel.SB_FontSuperscript));
    EXPECT_EQ(panel.GroupOf(panel.SB_Left), panel.GroupOf(panel.SB_Justyfy));
    EXPECT_EQ(panel.GroupOf(panel.SB_Undo), 0);
}

TEST(RichEditTest, SubAndSuperscriptAreNeverBothOnAndOneAlignmentAlwaysIs)
{
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    panel.SetText(Rtf);
    // The end of the text lies in the second paragraph, which is neither centred nor bold, so the
    // left alignment button is down there before any alignment click.
    panel.RichEdit()->moveCursor(QTextCursor::End);
    QTest::mouseClick(panel.SB_FontSubscript, Qt::LeftButton);
    EXPECT_TRUE(panel.SB_FontSubscript->Down());
    QTest::mouseClick(panel.SB_FontSuperscript, Qt::LeftButton);
    EXPECT_TRUE(panel.SB_FontSuperscript->Down());
    EXPECT_FALSE(panel.SB_FontSubscript->Down());
    EXPECT_EQ(panel.RichEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // A second click on the pressed button releases it and returns the text to the normal
    // baseline; the script group may have no button down.
    QTest::mouseClick(panel.SB_FontSuperscript, Qt::LeftButton);
    EXPECT_FALSE(panel.SB_FontSuperscript->Down());
    EXPECT_FALSE(panel.SB_FontSubscript->Down());
    EXPECT_EQ(panel.RichEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_TRUE(panel.SB_Left->Down());
    QTest::mouseClick(panel.SB_Right, Qt::LeftButton);
    EXPECT_TRUE(panel.SB_Right->Down());
    EXPECT_FALSE(panel.SB_Left->Down());
    // The alignment group differs: clicking the pressed button leaves it down, because a paragraph
    // always has some alignment.
    QTest::mouseClick(panel.SB_Right, Qt::LeftButton);
    EXPECT_TRUE(panel.SB_Right->Down());
    // Moving the cursor alone must refresh the buttons. They now show the centred, bold first
    // paragraph instead of the right-aligned second one.
    panel.RichEdit()->moveCursor(QTextCursor::Start);
    EXPECT_TRUE(panel.SB_Center->Down());
    EXPECT_TRUE(panel.SB_FontBold->Down());
    EXPECT_FALSE(panel.SB_Right->Down());
}

TEST(RichEditTest, WhatTheToolbarFormatsIsWrittenAsRtfThatUnrtfReads)
{
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    // An RTF document without text puts the panel in formatted mode, so the toolbar can be used on
    // an empty editor.
    panel.SetText(QStringLiteral("{\\rtf1 }"));
    QTextEdit* editor = panel.RichEdit();
    editor->setFocus();
    // With nothing selected the click changes only the format of what is typed next, so each style
    // is switched on before its text and off after it.
    QTest::mouseClick(panel.SB_FontBold, Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("Gruby"));
    QTest::mouseClick(panel.SB_FontBold, Qt::LeftButton);
    QTest::mouseClick(panel.SB_FontItalic, Qt::LeftButton);
    // QTest::keyClicks passes characters through Latin-1, which has no ł or ś, so the texts with
    // those letters are inserted directly.
    editor->insertPlainText(QStringLiteral(" pochyły"));
    QTest::mouseClick(panel.SB_FontItalic, Qt::LeftButton);
    QTest::mouseClick(panel.SB_FontUnderline, Qt::LeftButton);
    // Braces and the backslash are RTF syntax. The writer has to escape them, or they would open a
    // group or start a control word when read.
    editor->insertPlainText(QStringLiteral(" {podkreślony}\\"));
    QTest::mouseClick(panel.SB_FontUnderline, Qt::LeftButton);
    // Return starts a new paragraph, so the centring that follows applies to the second line only.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(panel.SB_Center, Qt::LeftButton);
    QTest::mouseClick(panel.SB_FontStrike, Qt::LeftButton);
    editor->insertPlainText(QStringLiteral("środek"));
    const QString rtf = panel.Text();
    ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));

    const QString text = Unrtf(rtf, QStringLiteral("--text"));
    // The text output knows only ASCII; the letters beyond it are checked in the HTML output.
    EXPECT_TRUE(text.contains(QStringLiteral("Gruby pochy"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lony}\\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("rodek"))) << text.toStdString();
    const QString html = Unrtf(rtf, QStringLiteral("--html"));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Gruby</b>"))) << html.toStdString();
    // 322 and 347 are the Unicode numbers of ł and ś, so the letters went through the file as
    // escapes and came back whole.
    EXPECT_TRUE(html.contains(QStringLiteral("<i> pochy&#322;y</i>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<u> {podkre&#347;lony}\\</u>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<center><font face=\"Arial\"><font size=\"2\"><s>&#347;rodek</s>"))) << html.toStdString();

    TvhRichEdit again;
    again.SetText(rtf);
    EXPECT_EQ(again.TextSimple(), editor->toPlainText());
    // Reading the RTF and writing it again gives the same string, so loading and saving a text
    // repeatedly does not alter it.
    EXPECT_EQ(again.Text(), rtf);
    const QTextBlock second = again.RichEdit()->document()->lastBlock();
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(second.begin().fragment().charFormat().fontStrikeOut());
}

TEST(RtfReaderTest, TextThatIsNotRtfOrDoesNotCloseIsRefused)
{
    QTextDocument document;
    EXPECT_THROW(RtfReader::Read(QStringLiteral("zwykły tekst"), document), Exception);
    // Two groups are opened and only one is closed, so the text ends inside the outer group and
    // the read throws.
    EXPECT_THROW(RtfReader::Read(QStringLiteral("{\\rtf1 {\\b otwarte}"), document), Exception);
    // Neither the generator nor the title inside \info belongs to the body. The spaces after \b0
    // and \tab only end those words, which leaves "ok", a tab and "x". The document is the one
    // given to the refused reads, and none of their text is in it.
    RtfReader::Read(QStringLiteral("{\\rtf1{\\*\\generator Coś;}{\\info{\\title T}}\\b0 ok\\tab x}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("ok\tx"));
}

TEST(RichEditTest, AnEditThatEmptiesTheFormattedTextClearsItsFormatting)
{
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    TvhRichEdit& panel = *owned;
    panel.SetText(Rtf);
    QTextEdit* editor = panel.RichEdit();
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    // Makes sure the cursor really starts in bold text; without this the last check could pass for
    // no reason.
    EXPECT_EQ(editor->currentCharFormat().fontWeight(), QFont::Bold);
    editor->selectAll();
    // Deleting through a key, as a user does, goes through the editor's own handling; the next
    // typed text must not inherit the bold of what was removed.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(editor->document()->isEmpty());
    EXPECT_NE(editor->currentCharFormat().fontWeight(), QFont::Bold);
}

// Holds two posted records, ID 1 with the RTF sample and ID 2 with plain text, and a data source
// whose two handlers count their calls. Tests start on the RTF record and reach the plain one with
// Next() or Last().
class TDBRichEditTest : public ::testing::Test {
protected:
    TDBRichEditTest()
    {
        FRows.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        FRows.FieldDefs().Add(QStringLiteral("OPIS"), ftMemo);
        FRows.CreateDataSet();
        FRows.Append();
        FRows.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        FRows.FieldByName(QStringLiteral("OPIS"))->SetAsString(Rtf);
        FRows.Post();
        FRows.Append();
        FRows.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
        FRows.FieldByName(QStringLiteral("OPIS"))->SetAsString(QStringLiteral("zwykły"));
        FRows.Post();
        FRows.First();
        // The dataset is attached before the handlers are set, so calls caused by attaching are
        // not counted.
        FSource.SetDataSet(&FRows);
        // Both handlers are in place before a panel connects, so the tests can tell whether they
        // still run while it is connected and after it has gone.
        FSource.OnStateChange = [this](TDataSource*) { ++FStateCalls; };
        FSource.OnDataChange = [this](TDataSource*, TField*) { ++FDataCalls; };
    }

    // Declared before FSource, which points to it, so it is destroyed after it.
    TMemDataSet FRows;
    TDataSource FSource;
    int FStateCalls = 0;
    int FDataCalls = 0;
};

TEST_F(TDBRichEditTest, TheToolbarsShowOnlyWhileTheRecordIsEdited)
{
    auto* panel = new TvhDBRichEdit;
    TTestForm form(panel);
    panel->SetDataSource(&FSource);
    panel->SetDataField(QStringLiteral("OPIS"));
    EXPECT_FALSE(panel->MemoMode());
    // The record is only being browsed, so the panel locks itself; Edit() unlocks it and Cancel()
    // hides the bars again.
    EXPECT_TRUE(panel->ReadOnly());
    EXPECT_FALSE(panel->P_Top->isVisible());
    EXPECT_TRUE(panel->TextSimple().startsWith(QStringLiteral("Zażółć")));
    FRows.Edit();
    EXPECT_FALSE(panel->ReadOnly());
    EXPECT_TRUE(panel->P_Top->isVisible());
    // The fixture's own handler still runs although the panel follows the same source.
    EXPECT_GT(FStateCalls, 0);
    FRows.Cancel();
    EXPECT_FALSE(panel->P_Top->isVisible());
    // The count is taken just before the move, so only calls caused by moving to the next record
    // can raise it.
    const int dataCalls = FDataCalls;
    FRows.Next();
    EXPECT_TRUE(panel->MemoMode());
    EXPECT_EQ(panel->Text(), QStringLiteral("zwykły"));
    EXPECT_GT(FDataCalls, dataCalls);
}

// The inner block ends the life of the form, and with it the panel's use of the source, before the
// handlers are counted.
TEST_F(TDBRichEditTest, SwitchingTheFormattingWritesTheFieldAndTheHandlersComeBack)
{
    {
        auto* panel = new TvhDBRichEdit;
        TTestForm form(panel);
        panel->SetDataSource(&FSource);
        panel->SetDataField(QStringLiteral("OPIS"));
        FRows.Edit();
        TAnswer answer(QStringLiteral("Tak"));
        QTest::mouseClick(panel->SB_MemoMode, Qt::LeftButton);
        EXPECT_TRUE(panel->MemoMode());
        // The field already holds the plain text before Post(), so the switch itself writes it.
        EXPECT_EQ(FRows.FieldByName(QStringLiteral("OPIS"))->AsString(), QStringLiteral("Zażółć gęślą\ndrugaą linia"));
        FRows.Post();
    }
    const int stateCalls = FStateCalls;
    FRows.Edit();
    // Exactly one more call: the handler is neither lost nor run twice once the panel is gone.
    EXPECT_EQ(FStateCalls, stateCalls + 1);
    FRows.Cancel();
    // Cancel() discards only the later edit; the text posted in the block above stays.
    EXPECT_EQ(FRows.FieldByName(QStringLiteral("OPIS"))->AsString(), QStringLiteral("Zażółć gęślą\ndrugaą linia"));
}

TEST_F(TDBRichEditTest, TypedTextReachesTheFieldWhenThePanelIsEdited)
{
    auto* panel = new TvhDBRichEdit;
    TTestForm form(panel);
    panel->SetDataSource(&FSource);
    panel->SetDataField(QStringLiteral("OPIS"));
    FRows.Next();
    FRows.Edit();
    panel->DBRichEdit()->setFocus();
    // The keys go in at the cursor, so it is moved behind "zwykły" first; " tekst" then gives
    // "zwykły tekst".
    panel->DBRichEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(panel->DBRichEdit(), QStringLiteral(" tekst"));
    FRows.Post();
    EXPECT_EQ(FRows.FieldByName(QStringLiteral("OPIS"))->AsString(), QStringLiteral("zwykły tekst"));
}

} // namespace

namespace {

TEST(RichEditImagesTest, EveryToolbarButtonHasItsImage)
{
    TvhRichEdit panel;
    for (TvhPngSpeedButton* button : panel.findChildren<TvhPngSpeedButton*>())
        EXPECT_FALSE(button->PngImage().isNull()) << button->toolTip().toStdString();
    // Matches the 17 buttons in the hint table above, and keeps the loop from passing when it
    // finds no buttons at all.
    EXPECT_EQ(panel.findChildren<TvhPngSpeedButton*>().size(), 17);
}

} // namespace

namespace {

// Picks the file in the next file dialog.
void AnswerFileDialog(const QString& fileName)
{
    // The name is captured by value because the timer fires after this function has returned. Call
    // it just before the click that opens the dialog; if another window is active by then, nothing
    // is picked.
    QTimer::singleShot(0, [fileName] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(fileName);
            // QFileDialog makes accept() protected, while in QDialog it is public; being virtual,
            // the call still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

TEST(RichEditFilesTest, SavedTextIsOpenedAgainWithItsFormatting)
{
    vhtest::TempDir dir;
    auto* owned = new TvhRichEdit;
    TTestForm form(owned);
    owned->SetText(Rtf);
    // The name is given without an extension, yet the file is looked for as opis.rtf: saving adds
    // it.
    AnswerFileDialog(dir.File(QStringLiteral("opis")));
    QTest::mouseClick(owned->SB_SaveAs, Qt::LeftButton);
    QFile saved(dir.File(QStringLiteral("opis.rtf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf1"));

    auto* other = new TvhRichEdit;
    TTestForm second(other);
    // A new panel starts in memo mode with its toolbars hidden, so formatting is switched on
    // before the file is opened.
    QTest::mouseClick(other->SB_MemoMode, Qt::LeftButton);
    AnswerFileDialog(dir.File(QStringLiteral("opis.rtf")));
    QTest::mouseClick(other->SB_Open, Qt::LeftButton);
    EXPECT_EQ(other->TextSimple(), owned->TextSimple());
    // Bold on the first letters shows that the formatting, not just the text, came through the
    // file.
    EXPECT_EQ(other->RichEdit()->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// A file the user saves over on a full disk says so in Polish, and his earlier file stays byte for byte.
TEST(UserFileSaveTest, ASaveOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    // 17 characters repeated 4000 times make 68000, far more than the earlier file holds.
    const QString big = QStringLiteral("nowa treść pliku ").repeated(4000);
    // Each writer saves `big` to the file and gives back the message shown or raised.
    const std::pair<const char*, std::function<QString(const QString&)>> writers[] = {
        {"opis.rtf",
         [&big](const QString& path) {
             auto* owned = new TvhRichEdit;
             TTestForm form(owned);
             owned->SetText(big);
             QString shown;
             AnswerFileDialog(path);
             // The file dialog asks before replacing the file; the warning comes up after it has closed. Both
             // are answered whenever they are there.
             QTimer boxes;
             // Polls because different windows take turns being active: the file dialog is passed
             // over, the question is recognised by its Yes button and accepted, and the first box
             // without one is the warning, whose text is kept.
             QObject::connect(&boxes, &QTimer::timeout, [&shown] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 if (!box)
                     return;
                 if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                     return yes->click();
                 shown = box->text();
                 box->accept();
             });
             boxes.start(10);
             // Returns only after all the dialogs it opened have closed, so the warning has been
             // recorded by the next line.
             QTest::mouseClick(owned->SB_SaveAs, Qt::LeftButton);
             return shown;
         }},
        {"log.txt",
         [&big](const QString& path) {
             TStrList lines;
             lines.AddStr(big);
             // The list reports failure by an exception, not a box. If the save succeeds, the
             // empty string returned below fails the comparison with the message.
             try {
                 lines.SaveToFile(path);
             } catch (const EInOutError& error) {
                 return error.Message();
             }
             return QString();
         }},
    };
    const QByteArray earlier = QByteArray("wcześniejsza treść\r\n").repeated(200);
    // The earlier files have to be written before the disk is filled, while there is still room
    // for them.
    for (const auto& [name, write] : writers)
        disk.Write(QString::fromLatin1(name), earlier);
    disk.Fill();
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const QString path = disk.File(QString::fromLatin1(name));
        EXPECT_EQ(write(path), QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
    }
    // Only the two original names may remain, so a failed save must not leave a partly written
    // extra file behind.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("log.txt"), QStringLiteral("opis.rtf")}));
}

TEST_F(TDBRichEditTest, AStoredTextThatOnlyLooksLikeRtfIsShownAsItIs)
{
    FRows.Last();
    FRows.Edit();
    // Starts as valid RTF but leaves two groups open, so only reading to the end reveals that it
    // is not. The panel then shows the stored characters in memo mode.
    FRows.FieldByName(QStringLiteral("OPIS"))->SetAsString(QStringLiteral("{\\rtf1 {\\b urwany"));
    FRows.Post();
    auto* panel = new TvhDBRichEdit;
    TTestForm form(panel);
    panel->SetDataSource(&FSource);
    panel->SetDataField(QStringLiteral("OPIS"));
    EXPECT_TRUE(panel->MemoMode());
    EXPECT_EQ(panel->Text(), QStringLiteral("{\\rtf1 {\\b urwany"));
}

TEST_F(TDBRichEditTest, AnotherDataSourceGivesTheFirstItsHandlersBack)
{
    auto* panel = new TvhDBRichEdit;
    TTestForm form(panel);
    auto second = std::make_unique<TDataSource>();
    // Both sources follow the same dataset, so one Edit() reaches the fixture's handler through
    // the first and the panel through the second.
    second->SetDataSet(&FRows);
    panel->SetDataSource(&FSource);
    panel->SetDataField(QStringLiteral("OPIS"));
    panel->SetDataSource(second.get());
    const int stateCalls = FStateCalls;
    FRows.Edit();
    // One call, not two or none: the first source has its handler back once the panel has moved
    // on.
    EXPECT_EQ(FStateCalls, stateCalls + 1);
    EXPECT_FALSE(panel->ReadOnly());
    FRows.Cancel();
    EXPECT_TRUE(panel->ReadOnly());
    // The source is destroyed while the panel still exists; the panel has to drop its pointer, so
    // DataSource() becomes null.
    second.reset();
    EXPECT_EQ(panel->DataSource(), nullptr);
}

} // namespace
