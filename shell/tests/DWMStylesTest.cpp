/*
 * Checks TDWMStyles against a fake style source whose answers a test can change while it runs. The
 * fake paints an atlas in which the colour of each image encodes its part and state, so Origin can
 * tell from a returned image where it was cut. The fixture installs the fake through a factory and
 * reloads before and after each test, because what TDWMStyles has cached stays until Reload. The
 * last test uses the system source instead and draws its buttons into a picture.
 */
#include "shell/docking/DWMStyleSourceQt.h"
#include "shell/docking/uDWMStyles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

constexpr int Slice = 4;
constexpr int States = 4;
// Every part the desktop asks for, each a column of four state images.
constexpr int AtlasParts[] = {4, 5, 6, 7, 12, 20, 24, 28, 37, 39, 40, 41, 42, 65, 73, 77, 81};

// What the fake style answers; kept outside the source so that a test changes it across Reload.
struct TFakeStyle {
    bool Opens = true;
    bool HasAtlas = true;
    int Prevalence = 0;
    std::optional<QColor> Accent = QColor(0x20, 0x40, 0x80);
    int FontHeight = -15;
    int Dpi = 120;
    // Counts the calls for the atlas, those answered with no data included.
    int AtlasReads = 0;
};

// Each state image is one colour: red is the part, green 40 times the state.
QColor PartColor(int aPart, int aState)
{
    // Both values fit a colour channel: the highest part is 81 and the highest state gives 160.
    // PNG is lossless, so they come back exact.
    return QColor(aPart, aState * 40, 0);
}

// Refers to the fixture's style instead of copying it, so a change made in a test reaches a source
// that already exists.
class TFakeSource : public IDWMStyleSource {
public:
    explicit TFakeSource(TFakeStyle& aStyle) : fStyle(aStyle) {}

    bool Open() override { return fStyle.Opens; }
    QByteArray AtlasStream() override
    {
        ++fStyle.AtlasReads;
        if (!fStyle.HasAtlas)
            return {};
        QImage atlas(static_cast<int>(std::size(AtlasParts)) * Slice, States * Slice, QImage::Format_ARGB32);
        QPainter painter(&atlas);
        for (int i = 0; i < static_cast<int>(std::size(AtlasParts)); ++i) {
            // States count from 1 and rows from 0: state 3 fills y 8 to 11.
            for (int state = 1; state <= States; ++state)
                painter.fillRect(i * Slice, (state - 1) * Slice, Slice, Slice, PartColor(AtlasParts[i], state));
        }
        // The painter has to let go of the image before it is saved.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        atlas.save(&buffer, "PNG");
        return png;
    }
    std::optional<QRect> AtlasRect(int aPart, int) override
    {
        const auto* found = std::find(std::begin(AtlasParts), std::end(AtlasParts), aPart);
        if (found == std::end(AtlasParts))
            return std::nullopt;
        // The position in AtlasParts gives the column: part 20 is at index 5, so its rectangle
        // starts at x 20 and is 4 wide and 16 high, all four states together.
        return QRect(static_cast<int>(found - std::begin(AtlasParts)) * Slice, 0, Slice, States * Slice);
    }
    int ImageCount(int, int) override { return States; }
    int ColorPrevalence() override { return fStyle.Prevalence; }
    std::optional<QColor> ColorizationColor() override { return fStyle.Accent; }
    QFont CaptionFont(int& aHeight) override
    {
        aHeight = fStyle.FontHeight;
        return QFont(QStringLiteral("DejaVu Sans"));
    }
    int AppliedDpi() override { return fStyle.Dpi; }
    QString LastError() const override { return QStringLiteral("fake error"); }

private:
    TFakeStyle& fStyle;
};

class DWMStylesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDWMStyles::SetSourceFactory([this] { return std::make_unique<TFakeSource>(Style); });
        TDWMStyles::Reload();
    }
    void TearDown() override
    {
        // The factory's lambda holds this fixture, so it has to be gone before the fixture is
        // destroyed; Reload then drops what came from the fake.
        TDWMStyles::SetSourceFactory({});
        TDWMStyles::Reload();
    }

    // The part and state an image was cut from.
    static std::pair<int, int> Origin(const QImage* aImage)
    {
        // No atlas part is 0, so a missing image never equals an expected pair.
        if (aImage == nullptr)
            return {0, 0};
        const QColor color = aImage->pixelColor(0, 0);
        return {color.red(), color.green() / 40};
    }

    TFakeStyle Style;
};

TEST_F(DWMStylesTest, WithoutAccentCaptionsAreWhiteWithTheNormalGlyphs)
{
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(Qt::white));
    EXPECT_EQ(TDWMStyles::BarColor(false), QColor(Qt::white));
    EXPECT_EQ(TDWMStyles::CaptionFont(true)->Color, QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(TDWMStyles::CaptionFont(false)->Color, QColor(0xAB, 0x99, 0x99));
    for (const int part : {12, 20, 24, 28}) {
        EXPECT_EQ(Origin(TDWMStyles::CaptionButton(part, 2, true)), std::make_pair(part, 2));
        // Without focus the normal state 1 is expected from the fourth image.
        EXPECT_EQ(Origin(TDWMStyles::CaptionButton(part, 1, false)), std::make_pair(part, 4));
    }
}

TEST_F(DWMStylesTest, AnAccentCaptionTakesTheAccentColourAWhiteFontAndTheAccentGlyphs)
{
    // No Reload is needed after this: SetUp has just done one, and the style is read at the first
    // request.
    Style.Prevalence = 1;
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(TDWMStyles::CaptionFont(true)->Color, QColor(Qt::white));
    // Requested part, then the atlas part expected for it. The first four have accent glyphs of
    // their own, -2 takes the plain glyph 12, and 40 stays itself.
    const std::pair<int, int> accent[] = {{12, 65}, {20, 73}, {24, 77}, {28, 81}, {-2, 12}, {40, 40}};
    for (const auto& [part, atlasPart] : accent)
        EXPECT_EQ(Origin(TDWMStyles::CaptionButton(part, 3, true)), std::make_pair(atlasPart, 3)) << part;

    // The accent touches the focused caption only; the unfocused one looks as it does without it.
    EXPECT_EQ(TDWMStyles::BarColor(false), QColor(Qt::white));
    EXPECT_EQ(TDWMStyles::CaptionFont(false)->Color, QColor(0xAB, 0x99, 0x99));
    EXPECT_EQ(Origin(TDWMStyles::CaptionButton(20, 1, false)), std::make_pair(20, 4));
}

TEST_F(DWMStylesTest, BackgroundsMapTheirParts)
{
    Style.Prevalence = 1;
    // Several buttons share a background: 12 and -2 both take 7, 39 and 42 both take 37.
    const std::pair<int, int> backgrounds[] = {{12, 7}, {20, 4}, {24, 5}, {28, 6}, {-2, 7}, {39, 37}, {42, 37}};
    for (const auto& [part, atlasPart] : backgrounds)
        EXPECT_EQ(Origin(TDWMStyles::CaptionButtonBackground(part, 2, true)), std::make_pair(atlasPart, 2)) << part;
}

TEST_F(DWMStylesTest, AStateOutsideTheImagesTakesTheWholePart)
{
    // The part has four images, so state 5 selects none of them and the full 4 by 16 column comes
    // back.
    const QImage* whole = TDWMStyles::CaptionButton(12, 5, true);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->size(), QSize(Slice, States * Slice));
    EXPECT_EQ(TDWMStyles::CaptionButton(12, 1, true)->size(), QSize(Slice, Slice));
    // Part 99 is not in AtlasParts, so the source has no rectangle for it.
    EXPECT_EQ(TDWMStyles::CaptionButton(99, 1, true), nullptr);
    EXPECT_EQ(TDWMStyles::Core().LastErrorType(), TErrorType::etOS);
}

TEST_F(DWMStylesTest, FontSizeFollowsTheAppliedDpi)
{
    struct TCase {
        int Height;
        int Dpi;
        int Points;
    };
    // The points are the height without its sign * 72 / dpi, fraction dropped: 15 * 72 / 120 = 9.
    // A dpi of 0 counts as 96, giving 11.25 and so 11. Of 0x10078 only the low word 0x78, which is
    // 120, counts.
    for (const TCase c : {TCase{-15, 120, 9}, TCase{-15, 0, 11}, TCase{16, 96, 12}, TCase{-15, 0x10078, 9}}) {
        Style.FontHeight = c.Height;
        Style.Dpi = c.Dpi;
        TDWMStyles::Reload();
        EXPECT_EQ(TDWMStyles::CaptionFont(true)->Font.pointSize(), c.Points) << c.Height << " " << c.Dpi;
    }
}

TEST_F(DWMStylesTest, CachesAnswerTheSameObjectsUntilReload)
{
    Style.Prevalence = 1;
    const QImage* image = TDWMStyles::CaptionButton(12, 1, true);
    EXPECT_EQ(TDWMStyles::CaptionButton(12, 1, true), image);
    // Focus is part of what identifies a cached image: with the accent on, the focused glyph comes
    // from part 65 and the unfocused one from part 12.
    EXPECT_NE(TDWMStyles::CaptionButton(12, 1, false), image);
    EXPECT_EQ(TDWMStyles::CaptionFont(true), TDWMStyles::CaptionFont(true));
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x20, 0x40, 0x80));
    Style.Accent = QColor(0x90, 0x10, 0x10);
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x20, 0x40, 0x80));
    // One read of the atlas served both glyphs, the font and the colours.
    EXPECT_EQ(Style.AtlasReads, 1);

    TDWMStyles::Reload();
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x90, 0x10, 0x10));
    EXPECT_EQ(Style.AtlasReads, 2);
}

TEST_F(DWMStylesTest, OnlyAnOnColourPrevalenceIsKept)
{
    // This answer must not fix the prevalence at 0, or the change on the next line would go
    // unseen.
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(Qt::white));
    Style.Prevalence = 1;
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x20, 0x40, 0x80));
    // Once read as 1 the prevalence is kept, so switching it off has no effect before a Reload.
    Style.Prevalence = 0;
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(0x20, 0x40, 0x80));
}

TEST_F(DWMStylesTest, AnUnreadableAccentAnswersBlackUncached)
{
    Style.Prevalence = 1;
    Style.Accent.reset();
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(Qt::black));
    EXPECT_EQ(TDWMStyles::Core().LastOtherError(), QStringLiteral("fake error"));
    // The black answer was not stored, so the new accent shows without a Reload.
    Style.Accent = QColor(Qt::green);
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(Qt::green));
}

TEST_F(DWMStylesTest, WithoutAStyleEveryRequestAnswersNothingAndIsTriedAgain)
{
    // Two failures in turn: a style that does not open, then one that opens but has no atlas data.
    // The answers are the same and only the error type tells them apart.
    for (const bool opens : {false, true}) {
        Style.Opens = opens;
        Style.HasAtlas = false;
        TDWMStyles::Reload();
        EXPECT_EQ(TDWMStyles::BarColor(false), QColor(Qt::black));
        EXPECT_EQ(TDWMStyles::CaptionFont(true), nullptr);
        EXPECT_EQ(TDWMStyles::CaptionButton(12, 1, true), nullptr);
        EXPECT_EQ(TDWMStyles::CaptionButtonBackground(12, 1, true), nullptr);
        EXPECT_EQ(TDWMStyles::Core().LastErrorType(), opens ? TErrorType::etOS : TErrorType::etNone);
    }
    // No Reload here: the failed load is tried again by the next request.
    Style.HasAtlas = true;
    EXPECT_EQ(TDWMStyles::BarColor(false), QColor(Qt::white));
}

TEST(DWMStyleSourceQtTest, TheSystemSourceDrawsEveryButtonAndPrevalenceIsOff)
{
    // An empty factory selects the system source; this test stands outside the fixture, so it sets
    // that itself.
    TDWMStyles::SetSourceFactory({});
    TDWMStyles::Reload();
    EXPECT_EQ(TDWMStyles::BarColor(true), QColor(Qt::white));
    ASSERT_NE(TDWMStyles::CaptionFont(true), nullptr);
    EXPECT_GT(TDWMStyles::CaptionFont(true)->Font.pointSize(), 0);

    // Four columns of 28 by 22 cells, one for each button, and eight rows: four focused states
    // above four unfocused ones.
    QImage sheet(4 * 28, 2 * 4 * 22, QImage::Format_ARGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    const int parts[] = {12, 20, 24, 28};
    for (int column = 0; column < 4; ++column) {
        for (int state = 1; state <= 4; ++state) {
            for (const bool focused : {true, false}) {
                const QImage* background = TDWMStyles::CaptionButtonBackground(parts[column], state, focused);
                const QImage* glyph = TDWMStyles::CaptionButton(parts[column], state, focused);
                ASSERT_NE(background, nullptr);
                ASSERT_NE(glyph, nullptr);
                // Unfocused state 2 lands in row 4 + 2 - 1 = 5, at y 110.
                const QPoint at(column * 28, ((focused ? 0 : 4) + state - 1) * 22);
                painter.drawImage(at, *background);
                // The glyph is centred in the cell over its background.
                painter.drawImage(at + QPoint((28 - glyph->width()) / 2, (22 - glyph->height()) / 2), *glyph);
            }
        }
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QDir::current().filePath(QStringLiteral("caption-buttons.png"))));
    // Leaves no images or fonts of the system source cached for a test that runs after this one.
    TDWMStyles::Reload();
}

} // namespace
