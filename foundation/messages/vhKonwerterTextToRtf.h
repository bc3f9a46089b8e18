#pragma once

#include "foundation/toolbox/GlobalSystem.h"

#include <QObject>
#include <QString>

class QTextEdit;

// Message texts carry a small tag markup: <B>, <I>, <U>, <S> and their closing forms switch styles,
// <COLOR:c> (<C:c>) colours the text that follows, <ALIGN:a> (<A:a>) starts a paragraph aligned RIGHT,
// CENTER or left, and <FONT:name> (<F:name>) and <SIZE:n> (<S:n>) among the first two tags set the font of
// the whole text. "^" and CR break the line; LF is ignored.

// The colour a tag names: an integer (decimal, or hexadecimal after "$"), or one of the system's colour
// names regardless of case; anything else is clDefault.
constexpr Global::TColor clDefault = 0x20000000;
Global::TColor KomStringToColor(const QString& text);

// The point size of message text scaled to the percentage: 8 at most percentages up to 150, then even
// sizes up to 28, and 36 beyond.
int KomRozmiarCzcionki(int aRozmiarProc);

// Renders tagged text into a rich edit, scaled to a size percentage (100 = normal).
class TvhKonwerterTextToRtf : public QObject {
    Q_OBJECT

public:
    TvhKonwerterTextToRtf(QObject* owner, int procSize, QTextEdit* richEdit);

    // Replaces the rich edit's content with the rendered text.
    void WyswietlZformatowanyTekst(const QString& text);

private:
    QTextEdit* FRichEdit; // not owned
    int FProcSize;
};

// The plain text of a tagged text, for places that cannot show formatting: known tags are dropped,
// paragraphs become CR LF, unknown tags stay as they are.
QString KomunikatBezZnacznikow(const QString& text);
