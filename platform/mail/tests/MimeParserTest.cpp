#include "platform/mail/MimeParser.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// A multipart text whose every part is a multipart of its own, levels deep, with one text at the bottom.
QStringList NestedMultiparts(int levels)
{
    QStringList lines;
    for (int k = 1; k < levels; ++k)
        lines << QStringLiteral("--%1").arg(k) << QStringLiteral("Content-Type: multipart/mixed; boundary=%1").arg(k + 1)
              << QString();
    lines << QStringLiteral("--%1").arg(levels) << QStringLiteral("Content-Type: text/plain") << QString()
          << QStringLiteral("tekst");
    return lines;
}

int Depth(const TMimeEntity& entity)
{
    int depth = 1;
    for (const TMimeEntity* at = &entity; at->IsMultipart() && !at->Children.empty(); at = &at->Children.front())
        ++depth;
    return depth;
}

} // namespace

// Each level of a nested text is read by a level of the reader: a text nested deeper than the bound is
// refused at once, however long, instead of taking the reader's stack and memory.
TEST(MimeParserTest, MultipartsNestedBeyondTheBoundAreRefused)
{
    const TMimeEntity deepest = Mime::ParseMultipart(NestedMultiparts(Mime::MaxMultipartDepth),
                                                     QStringLiteral("1"), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(Depth(deepest), Mime::MaxMultipartDepth + 1);
    for (const int levels : {Mime::MaxMultipartDepth + 1, 3000}) {
        SCOPED_TRACE(levels);
        QElapsedTimer timer;
        timer.start();
        try {
            Mime::ParseMultipart(NestedMultiparts(levels), QStringLiteral("1"), QStringLiteral("multipart/mixed"));
            ADD_FAILURE() << "read";
        } catch (const EMimeNestingError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Części wiadomości MIME są zagnieżdżone głębiej niż 50 poziomów."));
        }
        EXPECT_LT(timer.elapsed(), vhtest::AtOnceMs);
    }
}
