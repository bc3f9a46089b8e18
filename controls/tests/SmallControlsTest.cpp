/*
 * Checks three small controls by their geometry, their pixels and their state. The ellipsis button
 * is read through its dot positions and a grabbed picture. The scrolling text is stepped by hand
 * through TimerStep, so a whole pass runs without waiting for its timer. The font dialog is shown
 * for real, once per font scale for its layout and once more to pick a custom colour in the dialog
 * it opens.
 */
#include "controls/buttons/EllipsisButton.h"
#include "controls/dialogs/vhFontDialog.h"
#include "controls/panels/AnimTxt.h"
#include "testing/WindowLayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(EllipsisButtonTest, ThreeShadedDotsStandTwelvePixelsApart)
{
    TEllipsisButton button;
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.width(), 15);
    EXPECT_EQ(button.PointsColor(), QColor(0x99, 0x99, 0x99));
    button.resize(15, 50);
    const QList<QPoint> centres = button.DotCentres();
    // The middle dot lies at half the height, 50 / 2 = 25, and the others 12 pixels above and
    // below it. In the taller button further down the step grows to 20.
    EXPECT_EQ(centres, (QList<QPoint>{QPoint(8, 13), QPoint(8, 25), QPoint(8, 37)}));
    button.resize(15, 140);
    EXPECT_EQ(button.DotCentres().at(2).y() - button.DotCentres().at(1).y(), 20);

    // The amount is added to each channel and capped at 255: 0x99 is 153 + 40 = 193 or 0xC1, 0xF0
    // would reach 280 and stops at 0xFF, and 0x10 gives 56 or 0x38.
    EXPECT_EQ(TEllipsisButton::Lighter(QColor(0x99, 0xF0, 0x10), 40), QColor(0xC1, 0xFF, 0x38));
    button.resize(15, 50);
    const QImage picture = button.grab().toImage();
    EXPECT_EQ(picture.pixelColor(8, 25), QColor(0x99, 0x99, 0x99));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0xD7, 0xD7, 0xD7));
    // Row 19 is halfway between the dots at 13 and 25. It has the same colour as the corner, so
    // the dots don't run together.
    EXPECT_EQ(picture.pixelColor(8, 19), QColor(0xD7, 0xD7, 0xD7));
}

// Rows of the text bitmap holding ink of the text colour.
int InkInRows(const QImage& image, int top, int bottom)
{
    // The bottom row is not counted. Grey below 128 is taken as ink, which suits dark text on a
    // light ground.
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

TEST(AnimTxtTest, ScrollingUpsideDownShowsTheFirstLineFirstAndStopsOnceWithoutLooping)
{
    TAnimTxt text;
    text.resize(200, 60);
    text.SetColor(Qt::white);
    // The two lines differ greatly in ink, so counting dark pixels tells which one was drawn
    // where.
    text.SetLines({QStringLiteral("MMMMMMMMMMMMMMMM"), QStringLiteral("i")});
    text.SetScrollDirection(sdUpDown);
    text.SetLoopAnimation(false);
    text.SetScrollStep(5);
    int ended = 0;
    text.OnEndAnimation = [&](TAnimTxt*) { ++ended; };
    text.SetActive(true);
    EXPECT_TRUE(text.Timer()->isActive());
    EXPECT_EQ(text.Timer()->interval(), 20);
    const int line = text.LineHi();
    // The bitmap holds both lines with one blank view of 60 pixels above and another below, hence
    // 2 * 60 = 120 on top of the text.
    EXPECT_EQ(text.VRect(), QRect(0, 0, 200, 2 * line + 120));
    // In this direction the view starts at the bottom, over the lower blank part, and its position
    // falls towards 0.
    EXPECT_EQ(text.CurrLine(), text.VRect().height() - 60);
    // The row nearest the starting view is the first to come in, and it holds the first line.
    const QImage bitmap = text.MemBitmap().toImage();
    EXPECT_GT(InkInRows(bitmap, 60 + line, 60 + 2 * line), 10 * InkInRows(bitmap, 60, 60 + line));
    int ticks = 0;
    // The tick limit ends the loop even if the timer never stops; the checks after it then fail
    // instead of the test hanging.
    while (text.Timer()->isActive() && ticks < 1000) {
        text.TimerStep();
        ++ticks;
    }
    EXPECT_EQ(ended, 1);
    // The pass may stop short of 0 by less than one step, which is 5 pixels here.
    EXPECT_LT(text.CurrLine(), 5);
    // A click after the end starts the pass again.
    QTest::mouseClick(&text, Qt::LeftButton);
    EXPECT_TRUE(text.Timer()->isActive());
    EXPECT_EQ(text.CurrLine(), text.VRect().height() - 60);
    text.SetActive(false);
    EXPECT_EQ(text.Color(), QColor(Qt::white));
}

TEST(AnimTxtTest, ALoopPausesEightyTicksThenStartsAgain)
{
    TAnimTxt text;
    text.resize(120, 40);
    text.SetLines({QStringLiteral("Jedna linia")});
    int ended = 0;
    text.OnEndAnimation = [&](TAnimTxt*) { ++ended; };
    text.SetActive(true);
    // Steps until a tick no longer moves the text, which marks the start of the pause. The
    // starting -1 is no real position, so the first round runs.
    for (int previous = -1; text.CurrLine() != previous;) {
        previous = text.CurrLine();
        text.TimerStep();
    }
    const int lastLine = text.CurrLine();
    EXPECT_EQ(ended, 0);
    for (int i = 0; i < 80; ++i)
        text.TimerStep();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(text.CurrLine(), 0);
    // The text had travelled more than the 40 pixels of the view, so the 0 above is a return to
    // the start and not a text that never moved.
    EXPECT_GT(lastLine, 40);
    EXPECT_TRUE(text.Timer()->isActive());

    QTest::mouseClick(&text, Qt::LeftButton);
    EXPECT_FALSE(text.Timer()->isActive());
    QTest::mouseClick(&text, Qt::LeftButton);
    EXPECT_TRUE(text.Timer()->isActive());
}

TEST(AnimTxtTest, WhileScrollingTheBevelsOnTheRightAndAtTheBottomStay)
{
    TAnimTxt text;
    text.resize(120, 60);
    text.SetLines({QStringLiteral("Pierwsza"), QStringLiteral("Druga")});
    // Taken before the start, this picture gives the bevel colours that the running one must still
    // show at the right and bottom edges.
    const QImage still = text.grab().toImage();
    text.SetActive(true);
    const QImage running = text.grab().toImage();
    for (const QPoint& bevel : {QPoint(text.width() - 1, 30), QPoint(60, text.height() - 1)})
        EXPECT_EQ(running.pixelColor(bevel), still.pixelColor(bevel)) << bevel.x() << "," << bevel.y();
}

// The parameter is the scale of the application font.
class FontDialogLayoutTest : public ::testing::TestWithParam<double> {};

// The colour row stands with the font's choices, above OK and Cancel, and nothing is cut or covered.
TEST_P(FontDialogLayoutTest, TheColourRowStandsAboveTheButtons)
{
    // The font is scaled before the dialog is built, so the dialog is laid out with it from the
    // start.
    const vhtest::TScaledAppFont czcionka(GetParam());
    TvhFontDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/OknoCzcionki-%1.png").arg(int(GetParam() * 100)));
    const auto* przyciski = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(przyciski, nullptr);
    QLabel* kolor = nullptr;
    // The colour label is found through its buddy, the colour list, so the test doesn't depend on
    // its caption.
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->buddy() == dialog.ColorBox())
            kolor = l;
    ASSERT_NE(kolor, nullptr);
    // Gives the edge just below the widget in the dialog's coordinates. Widgets that merely touch
    // therefore pass the comparisons with less or equal.
    const auto dol = [&dialog](const QWidget* w) { return w->mapTo(&dialog, QPoint(0, w->height())).y(); };
    const int gora = przyciski->mapTo(&dialog, QPoint(0, 0)).y();
    EXPECT_LE(dol(kolor), gora);
    EXPECT_LE(dol(dialog.ColorBox()), gora) << "the colour list above OK and Cancel";
    EXPECT_LE(dol(przyciski), dialog.height());
    // The dialog's own size grip sits in the corner of the buttons' strip; it must leave the buttons themselves free.
    const auto* uchwyt = dialog.findChild<QSizeGrip*>();
    std::vector<std::string> usterki = vhtest::LayoutFaults(dialog);
    if (uchwyt) {
        // Only the overlap with the whole strip is forgiven. Each button is then compared with the
        // grip itself, whose geometry is already in the dialog's coordinates.
        std::erase(usterki, std::string("QDialogButtonBox and QSizeGrip overlap"));
        for (const QAbstractButton* przycisk : przyciski->buttons())
            EXPECT_FALSE(QRect(przycisk->mapTo(&dialog, QPoint(0, 0)), przycisk->size()).intersects(uchwyt->geometry()))
                << przycisk->text().toStdString();
    }
    EXPECT_EQ(usterki, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Czcionki, FontDialogLayoutTest, ::testing::Values(1.0, 1.6));

TEST(FontDialogTest, TheCustomEntryOpensTheColourDialogAndKeepsItsChoice)
{
    TvhFontDialog dialog;
    QComboBox* colours = dialog.ColorBox();
    EXPECT_EQ(colours->itemText(0), QStringLiteral("Niestandardowy..."));
    EXPECT_EQ(colours->itemData(0).value<QColor>(), QColor(0xFF, 0xCC, 0x33));
    EXPECT_EQ(colours->count(), 17);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QColor started;
    // The colour dialog is open while the key press is still being handled, so the answer to it
    // must be queued beforehand. Queued later, it would come too late to close the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        auto* colourDialog = dialog.findChild<QColorDialog*>(QStringLiteral("KolorNiestandardowy"));
        // A failed assertion leaves only this lambda, and the test body goes on to its own checks.
        ASSERT_NE(colourDialog, nullptr);
        started = colourDialog->currentColor();
        colourDialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        colourDialog->accept();
    });
    colours->setFocus();
    QTest::keyClick(colours, Qt::Key_Home);
    EXPECT_EQ(started, QColor(0xFF, 0xCC, 0x33));
    EXPECT_EQ(colours->currentIndex(), 0);
    EXPECT_EQ(dialog.Color(), QColor(0x12, 0x34, 0x56));

    QTimer::singleShot(0, &dialog, [&] {
        auto* colourDialog = dialog.findChild<QColorDialog*>(QStringLiteral("KolorNiestandardowy"));
        ASSERT_NE(colourDialog, nullptr);
        started = colourDialog->currentColor();
        colourDialog->reject();
    });
    // Down first leaves the custom entry, so that Home selects it anew and opens the dialog again.
    // This time it starts from the colour kept before, and rejecting it must leave that colour in
    // place.
    QTest::keyClick(colours, Qt::Key_Down);
    QTest::keyClick(colours, Qt::Key_Home);
    EXPECT_EQ(started, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog.Color(), QColor(0x12, 0x34, 0x56));
}

} // namespace
