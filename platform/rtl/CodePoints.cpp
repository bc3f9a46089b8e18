/*
 * Counts and steps over UTF-16 text in whole characters; an unpaired surrogate counts as one.
 */
#include "platform/rtl/CodePoints.h"

namespace {

bool PairAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype CodePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (PairAt(text, i))
            ++i;
    return count;
}

// A count beyond the end gives the whole length.
qsizetype CodePointUnits(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype taken = 0; i < text.size() && taken < count; ++i, ++taken)
        if (PairAt(text, i))
            ++i;
    return i;
}

qsizetype CodePointsBefore(QStringView text, qsizetype end, qsizetype count, qsizetype floor)
{
    qsizetype start = end;
    for (; count > 0 && start > floor; --count) {
        --start;
        // The floor is tested again so that a pair straddling it cannot pull start below it.
        if (start > floor && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
    }
    return start;
}
