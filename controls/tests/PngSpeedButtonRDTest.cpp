/*
 * Tests a tool button that draws an icon, a caption of one or two lines, an optional coloured bar
 * and an optional arrow part with a menu. The fixture ties the button to an action, so tests
 * change the caption through the action's text. Many checks grab the button, which paints it at
 * once, and then read the caption's lines and rectangle or single pixels. Expected positions are
 * worked out from the 80 by 64 size and the current font.
 */
#include "controls/buttons/PngSpeedButtonRD.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPixmap Ikona()
{
    QPixmap ikona(32, 32);
    // A new pixmap has undefined contents, so it is cleared before painting to keep the margin
    // round the shape transparent.
    ikona.fill(Qt::transparent);
    QPainter painter(&ikona);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2E, 0x7D, 0x32));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
    return ikona;
}

class PngSpeedButtonRDTest : public ::testing::Test {
protected:
    PngSpeedButtonRDTest()
    {
        button.resize(80, 64);
        action.setObjectName(QStringLiteral("actFaktury"));
        action.setText(QStringLiteral("Faktury"));
        button.setDefaultAction(&action);
        button.SetPngImage(Ikona());
    }

    // Declared before the button, so it is destroyed after the button that uses it as its default
    // action.
    QAction action;
    TPngSpeedButtonRD button;
};

TEST_F(PngSpeedButtonRDTest, AWordWiderThanTheButtonEndsInDots)
{
    action.setText(QStringLiteral("Rozrachunki Przeterminowane"));
    button.grab();
    const QString caption = button.FixedCaption();
    const QStringList words = caption.split(u' ');
    ASSERT_EQ(words.size(), 2);
    const QFontMetrics metrics = button.fontMetrics();
    for (const QString& word : words) {
        ASSERT_TRUE(word.endsWith(QStringLiteral("..."))) << word.toStdString();
        // The three dots are measured with spaces between them, which is wider than the plain dots
        // in the word. The limit here is 80 - 4 - 4 = 72 pixels.
        EXPECT_LE(metrics.horizontalAdvance(word.chopped(3) + QStringLiteral(". . .")), button.width() - 4 - 4);
    }
    EXPECT_EQ(button.FitWord(QStringLiteral("VAT"), 76), QStringLiteral("VAT"));
    // With no room at all the dots still come back, so the result can be wider than the limit.
    EXPECT_EQ(button.FitWord(QStringLiteral("VAT"), 0), QStringLiteral("..."));
}

// A caption longer than the two lines of a narrow button keeps the lines that fit, the last one ended by an
// ellipsis; nothing is drawn below the caption's rectangle.
TEST_F(PngSpeedButtonRDTest, ACaptionKeepsToTheLinesThatFitAndEndsInAnEllipsis)
{
    button.resize(66, 64);
    // Each case pairs a caption with its full lines, before any shortening. Words that do not fit
    // on the first line are gathered on the second, as in "bankowe firmy".
    const struct {
        const char* Podpis;
        QStringList Linie;
    } przypadki[] = {
        {"Zmiana firmy", {"Zmiana", "firmy"}},
        {"Rachunki bankowe firmy", {"Rachunki", "bankowe firmy"}},
        {"Faktury", {"Faktury"}},
    };
    for (const auto& p : przypadki) {
        action.setText(QString::fromUtf8(p.Podpis));
        button.grab();
        const QRect rect = button.CaptionRect();
        const QStringList linie = button.CaptionLines(rect);
        const QFontMetrics metrics = button.fontMetrics();
        ASSERT_LE(linie.size() * metrics.height(), rect.height()) << p.Podpis;
        ASSERT_EQ(linie.size(), p.Linie.size()) << p.Podpis;
        for (qsizetype i = 0; i < linie.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(linie[i]), rect.width()) << linie[i].toStdString();
            // Whether a line fits depends on the font of the machine. A line that fits must be
            // unchanged; otherwise it must be a beginning of the full line followed by the single
            // ellipsis character, which chopped(1) removes.
            if (metrics.horizontalAdvance(p.Linie[i]) <= rect.width())
                EXPECT_EQ(linie[i], p.Linie[i]);
            else
                EXPECT_TRUE(linie[i].endsWith(QChar(0x2026)) && p.Linie[i].startsWith(linie[i].chopped(1)))
                    << linie[i].toStdString();
        }
        // No dark text pixel between the caption's rectangle and the button's edge.
        button.SetDrawBar(false);
        const QImage obraz = button.grab().toImage();
        // QRect::bottom() is the last row inside the rectangle, so the scan starts one row below
        // it.
        for (int y = rect.bottom() + 1; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                ASSERT_GT(obraz.pixelColor(x, y).lightness(), 80) << p.Podpis << " " << x << "," << y;
    }
    // A caption exactly as wide as the one-line rectangle stays whole on its line.
    action.setText(QStringLiteral("Zmiana firmy"));
    // The rectangle leaves 2 pixels on the left and 4 on the right. Adding 6 makes it exactly as
    // wide as the text, the limit at which nothing may be cut.
    button.resize(button.fontMetrics().horizontalAdvance(QStringLiteral("Zmiana firmy")) + 6, 64);
    button.grab();
    EXPECT_EQ(button.CaptionLines(button.CaptionRect()), QStringList{QStringLiteral("Zmiana firmy")});
}

TEST_F(PngSpeedButtonRDTest, AOneLineCaptionIsRaisedByHalfALineUnlessIconsStandInOneLine)
{
    button.grab();
    const int line = button.fontMetrics().height();
    struct TCase {
        bool win10;
        bool oneLineIcons;
        int top;
        int bottom;
    };
    // With a font height of 16 the rows expect top and bottom at 34 and 52, 26 and 60, then 18 and
    // 60. The first rectangle is one line high plus 2 pixels, the second has room for two lines,
    // and the third starts 8 pixels higher.
    const TCase cases[] = {
        {false, false, 64 - 6 - line - line / 2, 64 - 4 - line / 2},
        {false, true, 64 - 6 - 2 * line, 64 - 4},
        {true, true, 64 - 6 - 2 * line - 8, 64 - 4},
    };
    for (const TCase& c : cases) {
        // The look is set first because it also sets the one-line icons; the other order would
        // lose the second case's setting.
        button.SetWin10Look(c.win10);
        button.SetIconsInOneLine(c.oneLineIcons);
        const QRect rect = button.CaptionRect();
        EXPECT_EQ(rect.top(), c.top);
        EXPECT_EQ(rect.bottom() + 1, c.bottom);
        EXPECT_EQ(rect.left(), 2);
        EXPECT_EQ(rect.right() + 1, 80 - 4);
    }
}

TEST_F(PngSpeedButtonRDTest, TheWindows10LookSwitchesTheBarAndTheOneLineIcons)
{
    for (const bool on : {true, false}) {
        button.SetWin10Look(on);
        EXPECT_EQ(button.Win10Look(), on);
        EXPECT_EQ(button.DrawBar(), on);
        EXPECT_EQ(button.IconsInOneLine(), on);
    }
    // The shared default is read when a button is constructed. It is put back straight after, so
    // later buttons are not affected, while this one keeps its look.
    TPngSpeedButtonRD::DefaultWin10Look = true;
    const TPngSpeedButtonRD styled;
    TPngSpeedButtonRD::DefaultWin10Look = false;
    EXPECT_TRUE(styled.Win10Look());
    EXPECT_TRUE(styled.DrawBar());
}

TEST_F(PngSpeedButtonRDTest, TheArrowPartOpensItsMenuAndTheRestClicks)
{
    button.SetIsArrowButton(true);
    QString askedFor;
    // The menu is filled when it is asked for, with the action's object name telling which button
    // asks. Clearing it first keeps entries from piling up on repeated opening.
    button.SetOnPopupProc([&](const QString& AActionName, QMenu* APopupMenu) {
        askedFor = AActionName;
        APopupMenu->clear();
        APopupMenu->addAction(QStringLiteral("Nowa faktura"));
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);

    // x = 74 falls in the arrow part, while x = 67 in the second click belongs to the rest of the
    // button.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(80 - 6, 30));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(button.ArrowPopupMenu()->isVisible());
    EXPECT_EQ(askedFor, QStringLiteral("actFaktury"));
    EXPECT_EQ(button.ArrowPopupMenu()->actions().size(), 1);
    EXPECT_EQ(button.ArrowPopupMenu()->pos(), button.mapToGlobal(QPoint(0, 64)));
    // Hidden before the second click, so the last check cannot see the menu left over from the
    // first one.
    button.ArrowPopupMenu()->hide();

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(80 - 13, 30));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button.ArrowPopupMenu()->isVisible());
}

TEST_F(PngSpeedButtonRDTest, WithoutTheThemeTheFaceIsEdgedInTheButtonShadowGrey)
{
    // These switches are shared by the whole program, so they are restored as soon as the picture
    // is taken, before the checks.
    PngSpeedButtonRD::ThemaDisabled = true;
    PngSpeedButtonRD::PngNoHotFill = true;
    const QImage picture = button.grab().toImage();
    PngSpeedButtonRD::ThemaDisabled = false;
    PngSpeedButtonRD::PngNoHotFill = false;
    // The edges are sampled at their middles, away from the corners.
    EXPECT_EQ(picture.pixelColor(0, button.height() / 2), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(picture.pixelColor(button.width() / 2, button.height() - 1), QColor(0xA0, 0xA0, 0xA0));
}

TEST_F(PngSpeedButtonRDTest, TheBarIsDrawnInItsColourAlongTheBottom)
{
    button.SetWin10Look(true);
    button.SetBarColor(QColor(0xE5, 0x39, 0x35));
    action.setText(QStringLiteral("Zestawienie sprzedaży"));
    const QImage picture = button.grab().toImage();
    // The four samples box in the bar: (2, 58) and (76, 59) carry its colour, while (77, 59) to
    // the right and (2, 60) below do not.
    EXPECT_EQ(picture.pixelColor(2, 64 - 6), QColor(0xE5, 0x39, 0x35));
    EXPECT_EQ(picture.pixelColor(80 - 4, 64 - 5), QColor(0xE5, 0x39, 0x35));
    EXPECT_NE(picture.pixelColor(80 - 3, 64 - 5), QColor(0xE5, 0x39, 0x35));
    EXPECT_NE(picture.pixelColor(2, 64 - 4), QColor(0xE5, 0x39, 0x35));
    picture.save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("png-speed-button.png")));

    button.SetIsArrowButton(true);
    // Turning the look off also clears the one-line icons, so they have to be switched on
    // afterwards.
    button.SetWin10Look(false);
    button.SetIconsInOneLine(true);
    button.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("png-speed-button-arrow.png")));
}

} // namespace
