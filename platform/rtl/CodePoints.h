#pragma once

#include <QStringView>

// Characters as the user and a UTF-8 column count them: a surrogate pair is one character.

// The number of characters of the text.
qsizetype CodePointCount(QStringView text);

// The UTF-16 units of the first count characters; a surrogate pair is never split.
qsizetype CodePointUnits(QStringView text, qsizetype count);

// Where the count characters that end at end begin, going back no further than floor; a pair is never split.
qsizetype CodePointsBefore(QStringView text, qsizetype end, qsizetype count, qsizetype floor = 0);
