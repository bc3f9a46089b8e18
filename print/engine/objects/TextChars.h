#pragma once

#include <QChar>
#include <QString>

// The control characters of print texts: CR a hard line end, LF the line separator of broken texts, TAB a
// paragraph indent.
namespace TextChars {

inline constexpr QChar Tab = u'\t';
inline constexpr QChar Cr = u'\r';
inline constexpr QChar Lf = u'\n';
inline constexpr QChar Space = u' ';

// A text handed to a print object: every typed line end (CR LF, CR, or LF alone as a Qt memo gives it)
// becomes the hard line end CR.
inline QString HardLineEnds(QString aText)
{
    aText.replace(QStringLiteral("\r\n"), QString(Cr));
    aText.replace(Lf, Cr);
    return aText;
}

} // namespace TextChars
