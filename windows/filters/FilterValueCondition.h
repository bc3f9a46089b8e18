#pragma once

#include <QString>
#include <QVariant>

// One comparison of a column with a typed value as an SQL condition of a user filter. Text values may
// hold the wildcards "*" (any sequence) and "!" (any one character).
namespace UserFilter {

// True when the value is given: neither null, empty nor an empty text.
bool HasValue(const QVariant& value);
// True when the text holds "*" or "!".
bool HasWildcard(const QString& text);
// The text as a `like` pattern: "**" and "*!" give a literal "*" and "!", other "*" give "%", "!" gives "_".
QString LikePattern(const QString& text);
// The text before the first wildcard; a text without wildcards unchanged.
QString WildcardPrefix(const QString& text);
// The prefix followed by "˙" (byte 0xFF of Windows-1250, above every letter); a text without wildcards unchanged.
QString WildcardPrefixHigh(const QString& text);

// "(" column symbol literal ")" for a filter type (1 text, 2 yes/no, 3 integer, 6, 7, 8 numbers,
// 11 date-time, 15 blob, 16 memo); empty for another type or an unreadable yes/no value. The value is
// written only as a typed literal, a text one with every "'" doubled. The column is the caller's: a SQL
// name of an offered field.
QString ValueCondition(const QString& column, int filterType, const QString& symbol, const QVariant& value,
                       bool upperFlag, bool featureHeader, bool withTime);

} // namespace UserFilter
