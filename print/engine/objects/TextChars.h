#pragma once

#include <QChar>

// The control characters of print texts: CR a hard line end, LF the line separator of broken texts, TAB a
// paragraph indent.
namespace TextChars {

inline constexpr QChar Tab = u'\t';
inline constexpr QChar Cr = u'\r';
inline constexpr QChar Lf = u'\n';
inline constexpr QChar Space = u' ';

} // namespace TextChars
