/*
 * Checks a list of text lines and the panel that paints its newest ones. The list numbers lines as
 * they are added, reports changes through a callback and saves itself to a file or stream. The
 * panel tests read the painted pixels back, because what matters there is which lines are visible
 * and where; they fix the font so that line heights can be calculated. The panel works out its
 * inner area when its lines change, so a test has to add a line before relying on that layout.
 */
#include "controls/lists/KrStrList.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList AllLines(const TStrList& lines)
{
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i)
        texts << lines.GetStr(i);
    return texts;
}

// The number becomes part of the stored text on adding. Rewriting the last line keeps its "3: ",
// and switching numbering off affects just the lines added later.
TEST(StrListTest, NumberedLinesKeepTheirNumberWhenTheLastIsRewrittenAndClearRestarts)
{
    TStrList lines;
    lines.SetAddWithLineNumber(true);
    int changes = 0;
    lines.OnChange = [&changes](TStrList*) { ++changes; };
    // An empty list has no last line to rewrite, and the failed call reports no change.
    EXPECT_THROW(lines.SetLastLine(QStringLiteral("nic")), EListError);
    for (const char* text : {"start", "odczyt", "zapis"})
        lines.AddStr(QLatin1String(text));
    lines.SetLastLine(QStringLiteral("zapis 50%"));
    // Three additions were reported; the plain rewrite stayed silent, while the variant with
    // refresh adds the fourth report.
    EXPECT_EQ(changes, 3);
    lines.SetLastLineWithRefresh(QStringLiteral("zapis 100%"));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(AllLines(lines), QStringList({"1: start", "2: odczyt", "3: zapis 100%"}));
    lines.Clear();
    lines.AddStr(QStringLiteral("znowu"));
    lines.SetAddWithLineNumber(false);
    lines.AddStr(QStringLiteral("bez numeru"));
    EXPECT_EQ(AllLines(lines), QStringList({"1: znowu", "bez numeru"}));
    try {
        // Two lines give the indexes 0 and 1, so 2 is the first one out of range.
        lines.GetStr(2);
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Indeks listy poza zakresem (2)"));
    }
}

TEST(StrListTest, SavedLinesEndWithCrLfInUtf8WithoutAByteOrderMark)
{
    vhtest::TempDir folder;
    const QString name = folder.File(QStringLiteral("log.txt"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // These 39 bytes outnumber the 35 that get saved, so a file that was not truncated would
        // keep a tail of the old text.
        old.write("an older and longer content of the file");
    }
    TStrList lines;
    lines.SetAddWithLineNumber(true);
    lines.AddStr(QStringLiteral("Zażółć"));
    lines.AddStr(QStringLiteral("gęślą jaźń"));
    lines.SaveToFile(name);
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The first byte is the digit 1 (31), so no mark precedes it, and the last line ends with 0d
    // 0a as well.
    EXPECT_EQ(saved.readAll().toHex(' '), QByteArray("31 3a 20 5a 61 c5 bc c3 b3 c5 82 c4 87 0d 0a "
                                                     "32 3a 20 67 c4 99 c5 9b 6c c4 85 20 6a 61 c5 ba c5 84 0d 0a"));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    lines.SaveToStream(stream);
    EXPECT_EQ(stream.data(), QByteArray("1: Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n2: g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84\r\n"));
    // The folder "brak" does not exist, and saving does not create it.
    EXPECT_THROW(lines.SaveToFile(folder.File(QStringLiteral("brak/log.txt"))), EInOutError);
    // A stream that takes nothing: the failure is said in Polish.
    QBuffer closed;
    closed.open(QIODevice::ReadOnly);
    try {
        lines.SaveToStream(closed);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można zapisać listy: "))) << e.Message().toStdString();
    }
}

// A shown panel of fixed size with a fixed font.
class KrStrListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        Panel.setFont(font);
        Panel.resize(300, 100);
        Panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    }

    // The rightmost dark pixel of each line band, -1 for a band without text.
    std::vector<int> InkEnds(int bands)
    {
        const QImage picture = Panel.grab().toImage();
        std::vector<int> ends;
        for (int k = 0; k < bands; ++k) {
            int end = -1;
            // Band k starts k line heights below the inner top; the last bands may reach past the
            // picture, hence the height check in the loop.
            const int top = Panel.InsideRect().top() + k * Panel.LineHi() + 1;
            for (int y = top; y < top + Panel.LineHi() && y < picture.height(); ++y)
                for (int x = Panel.InsideRect().left(); x <= Panel.InsideRect().right(); ++x)
                    if (qGray(picture.pixel(x, y)) < 128)
                        end = std::max(end, x);
            ends.push_back(end);
        }
        return ends;
    }

    TKrStrList Panel;
};

TEST_F(KrStrListTest, TheFrameLeavesTheInsideAndChangesOnlyWithTheLines)
{
    EXPECT_TRUE(Panel.AddWithLineNumber());
    Panel.Lines()->AddStr(QStringLiteral("a"));
    EXPECT_EQ(Panel.InsideRect(), QRect(1, 1, 298, 98));
    const QFontMetrics metrics(Panel.font());
    // The font height plus its excess over the pixel size: a 12 pixel font of height 15 would give
    // 18.
    EXPECT_EQ(Panel.LineHi(), 2 * metrics.height() - QFontInfo(Panel.font()).pixelSize());
    Panel.SetBorderStyle(TKrStrList::bsSingle);
    Panel.SetBorderWidth(2);
    Panel.SetBevelInner(TKrStrList::bvRaised);
    Panel.resize(200, 60);
    // Style, widths and size have changed, but the inner area still belongs to the old layout
    // until another line arrives.
    EXPECT_EQ(Panel.InsideRect(), QRect(1, 1, 298, 98));
    Panel.Lines()->AddStr(QStringLiteral("b"));
    // That is 188 by 48 pixels starting at 4,4, which leaves 8 pixels at the right and bottom.
    EXPECT_EQ(Panel.InsideRect(), QRect(4, 4, 200 - 8 - 4, 60 - 8 - 4));
}

TEST_F(KrStrListTest, APanelForFiveLinesShowsTheNewestFiveOldestFirst)
{
    Panel.Lines()->AddStr(QStringLiteral("x"));
    // Room for five lines, two frame pixels and half a line, so a sixth would not fit whole.
    Panel.resize(300, 5 * Panel.LineHi() + 2 + Panel.LineHi() / 2);
    // Each line is one M longer than the one before, so the right end of its ink tells which line
    // a band shows.
    for (int i = 2; i <= 10; ++i)
        Panel.Lines()->AddStr(QString(i, u'M'));
    const QFontMetrics metrics(Panel.font());
    const std::vector<int> ends = InkEnds(6);
    for (int k = 0; k < 5; ++k) {
        // Ten lines exist, so the newest five have the indexes 5 to 9; band 0 shows "6: MMMMMM".
        const int expected = Panel.InsideRect().left() + 1 + metrics.horizontalAdvance(Panel.Lines()->GetStr(5 + k));
        EXPECT_NEAR(ends[size_t(k)], expected, 3) << "band " << k;
    }
    EXPECT_EQ(ends[5], -1);
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(Panel.grab().save(QStringLiteral("pictures/krstrlist.png")));
}

TEST_F(KrStrListTest, MouseAndSizeEventsReachTheOwner)
{
    QStringList heard;
    Panel.OnMouseDown = [&heard](TKrStrList*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        heard << QStringLiteral("down %1 %2 %3,%4").arg(int(button)).arg(shift == Qt::ShiftModifier).arg(x).arg(y);
    };
    Panel.OnMouseUp = [&heard](TKrStrList*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        heard << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    Panel.OnClick = [&heard](TKrStrList*) { heard << QStringLiteral("click"); };
    Panel.OnDblClick = [&heard](TKrStrList*) { heard << QStringLiteral("double"); };
    Panel.OnResize = [&heard](TKrStrList* sender) { heard << QStringLiteral("resize %1").arg(sender->width()); };
    QTest::mouseClick(&Panel, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseDClick(&Panel, Qt::LeftButton, {}, QPoint(5, 6));
    Panel.resize(250, 100);
    // The double click adds a single entry, without a down, up or click of its own.
    EXPECT_EQ(heard, QStringList({"down 1 1 10,20", "up 10,20", "click", "double", "resize 250"}));
}

} // namespace
