/*
 * Parses the text in one forward pass and fills a QTextDocument through a cursor as it goes. Run
 * takes one character at a time: braces push and pop a TState, a backslash leads to ControlWord
 * and from there to Apply, and other characters go to Character. The destination in the top state
 * decides whether a character becomes text, part of a font name, a colour separator or nothing.
 * Fonts and colours are gathered in tables that later control words refer to by number, so the
 * tables have to come before the text that uses them.
 */
#include "controls/rich/RtfReader.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QMap>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace RtfReader {

namespace {

enum TDestination { dText, dFontTable, dColourTable, dSkip };

// What an RTF group scopes: a copy is pushed at "{" and dropped at "}", so a change made inside a
// group ends with it.
struct TState {
    TDestination Destination = dText;
    QTextCharFormat Format;
    int SkipAfterUnicode = 1;
};

class TReader {
public:
    TReader(const QString& rtf, QTextDocument& document) : FText(rtf), FDocument(document), FCursor(&document) {}

    void Run()
    {
        // Refused before the document is touched; a failure further on leaves in it what was read
        // up to then.
        if (!FText.startsWith(QLatin1String("{\\rtf")))
            throw Exception(QStringLiteral("Tekst nie jest w formacie RTF"));
        FDocument.clear();
        FCursor = QTextCursor(&FDocument);
        FDefault.setFont(FDocument.defaultFont());
        // This bottom state belongs to no group, so the stack holds one entry more than depth.
        FStates.push_back(TState{dText, FDefault, 1});
        int depth = 0;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos++];
            if (c == u'{') {
                FStates.push_back(FStates.back());
                ++depth;
            } else if (c == u'}') {
                // A font entry may close without a ";", so its name is stored here, while the font
                // table's state is still on top.
                if (FStates.back().Destination == dFontTable && !FFontName.trimmed().isEmpty())
                    EndFontName();
                FStates.pop_back();
                // The brace that closes the outermost group ends the reading; whatever follows it
                // is ignored.
                if (--depth == 0)
                    break;
                if (FStates.empty())
                    Fail();
            } else if (c == u'\\') {
                ControlWord();
            } else if (c != u'\r' && c != u'\n') {
                // Bare line breaks only wrap the RTF source, so they are dropped; a new paragraph
                // comes from "\par".
                Character(c);
            }
        }
        if (depth != 0)
            Fail();
        // A last paragraph with no "\par" after it gets its alignment here.
        FCursor.setBlockFormat(FBlock);
    }

private:
    [[noreturn]] void Fail() const { throw Exception(QStringLiteral("Niepoprawny tekst RTF")); }
    TState& State() { return FStates.back(); }

    void Character(QChar c)
    {
        switch (State().Destination) {
        case dText:
            FCursor.insertText(QString(c), State().Format);
            break;
        case dFontTable:
            if (c == u';')
                EndFontName();
            else
                FFontName += c;
            break;
        case dColourTable:
            // In "\colortbl ;\red255\green0\blue0;" the first ";" stores an invalid QColor as
            // entry 0, the automatic colour, and the second stores red as entry 1.
            if (c == u';') {
                FColours.push_back(FColourSeen ? FColour : QColor());
                FColour = QColor(0, 0, 0);
                FColourSeen = false;
            }
            break;
        case dSkip:
            break;
        }
    }

    // Files the gathered name under the latest "\f" number. Emptying FFontName tells the check at
    // "}" in Run that no name is pending.
    void EndFontName()
    {
        FFonts[FFontNumber] = FFontName.trimmed();
        FFontName.clear();
    }

    // Starts just behind the backslash. A non-letter is a one-character symbol handled on the
    // spot; letters form a word with an optional signed number, so "\fs20" gives "fs" and 20.
    void ControlWord()
    {
        if (FPos >= FText.size())
            Fail();
        const QChar first = FText[FPos];
        if (!first.isLetter()) {
            ++FPos;
            if (first == u'\'') {
                bool ok = false;
                const int byte = FText.mid(FPos, 2).toInt(&ok, 16);
                if (!ok)
                    Fail();
                FPos += 2;
                Character(QChar(CodePage::CharOf(uchar(byte), CodePage::Ansi)));
            } else if (first == u'*') {
                // The rest of the group goes to dSkip, and the closing brace brings back the outer
                // destination.
                State().Destination = dSkip;
            } else if (first == u'~') {
                Character(QChar(0xA0));
            } else if (first == u'\\' || first == u'{' || first == u'}') {
                Character(first);
            }
            return;
        }
        const int start = FPos;
        while (FPos < FText.size() && FText[FPos].isLetter())
            ++FPos;
        const QString word = FText.mid(start, FPos - start);
        const int numberStart = FPos;
        if (FPos < FText.size() && (FText[FPos] == u'-' || FText[FPos].isDigit()))
            ++FPos;
        while (FPos < FText.size() && FText[FPos].isDigit())
            ++FPos;
        const bool hasNumber = FPos > numberStart;
        // A word without a number counts as 1, so "\b" switches bold on and "\b0" switches it off.
        const int number = hasNumber ? FText.mid(numberStart, FPos - numberStart).toInt() : 1;
        // One space belongs to the control word as its end; a second one would be text.
        if (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
        Apply(word, number, hasNumber);
    }

    // The order of the tests matters: words that open a destination come first, then the current
    // destination, and formatting last. So "\f0" numbers an entry inside the font table but
    // selects a font in the text.
    void Apply(const QString& word, int number, bool hasNumber)
    {
        // The reference points into FStates and stays valid because nothing called from here
        // pushes or pops a state.
        QTextCharFormat& format = State().Format;
        if (word == QLatin1String("fonttbl")) {
            State().Destination = dFontTable;
        } else if (word == QLatin1String("colortbl")) {
            State().Destination = dColourTable;
        } else if (word == QLatin1String("stylesheet") || word == QLatin1String("info") || word == QLatin1String("pict")
                   || word == QLatin1String("header") || word == QLatin1String("footer")) {
            State().Destination = dSkip;
        } else if (State().Destination == dFontTable) {
            if (word == QLatin1String("f"))
                FFontNumber = number;
        } else if (State().Destination == dColourTable) {
            // Set even when the parts are zero, so "\red0\green0\blue0;" is stored as black and
            // not as the automatic colour.
            FColourSeen = true;
            if (word == QLatin1String("red"))
                FColour.setRed(number);
            else if (word == QLatin1String("green"))
                FColour.setGreen(number);
            else if (word == QLatin1String("blue"))
                FColour.setBlue(number);
        } else if (State().Destination == dSkip) {
            return;
        } else if (word == QLatin1String("par")) {
            // FBlock may have changed since the paragraph began, so the finished paragraph gets it
            // first and the new one then inherits it.
            FCursor.setBlockFormat(FBlock);
            FCursor.insertBlock(FBlock, format);
        } else if (word == QLatin1String("pard")) {
            FBlock = QTextBlockFormat();
        } else if (word == QLatin1String("ql") || word == QLatin1String("qc") || word == QLatin1String("qr")
                   || word == QLatin1String("qj")) {
            static const QMap<QString, Qt::Alignment> alignments{{QStringLiteral("ql"), Qt::AlignLeft},
                                                                  {QStringLiteral("qc"), Qt::AlignHCenter},
                                                                  {QStringLiteral("qr"), Qt::AlignRight},
                                                                  {QStringLiteral("qj"), Qt::AlignJustify}};
            FBlock.setAlignment(alignments.value(word));
            FCursor.setBlockFormat(FBlock);
        } else if (word == QLatin1String("plain")) {
            format = FDefault;
        } else if (word == QLatin1String("b")) {
            format.setFontWeight(number ? QFont::Bold : QFont::Normal);
        } else if (word == QLatin1String("i")) {
            format.setFontItalic(number != 0);
        } else if (word == QLatin1String("ul")) {
            format.setFontUnderline(number != 0);
        } else if (word == QLatin1String("ulnone")) {
            format.setFontUnderline(false);
        } else if (word == QLatin1String("strike")) {
            format.setFontStrikeOut(number != 0);
        } else if (word == QLatin1String("sub")) {
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (word == QLatin1String("super")) {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (word == QLatin1String("nosupersub")) {
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (word == QLatin1String("f")) {
            // A number that is not in the font table leaves the font as it was.
            if (FFonts.contains(number))
                format.setFontFamilies({FFonts.value(number)});
        } else if (word == QLatin1String("fs") && hasNumber && number > 0) {
            // The size is in half-points: "\fs21" is 10.5 points.
            format.setFontPointSize(number / 2.0);
        } else if (word == QLatin1String("cf")) {
            // Number 0, an invalid entry and a number past the table all go back to the automatic
            // colour.
            if (number > 0 && std::size_t(number) < FColours.size() && FColours[std::size_t(number)].isValid())
                format.setForeground(FColours[std::size_t(number)]);
            else
                format.clearForeground();
        } else if (word == QLatin1String("highlight") || word == QLatin1String("cb") || word == QLatin1String("chcbpat")) {
            if (number > 0 && std::size_t(number) < FColours.size() && FColours[std::size_t(number)].isValid())
                format.setBackground(FColours[std::size_t(number)]);
            else
                format.clearBackground();
        } else if (word == QLatin1String("uc")) {
            State().SkipAfterUnicode = number;
        } else if (word == QLatin1String("u")) {
            // The number is a signed 16-bit value: -3913 + 65536 = 61623, which is U+F0B7.
            Character(QChar(char16_t(number < 0 ? number + 65536 : number)));
            SkipFallback(State().SkipAfterUnicode);
        } else if (word == QLatin1String("tab")) {
            Character(u'\t');
        } else if (word == QLatin1String("line")) {
            Character(QChar::LineSeparator);
        }
    }

    // The characters that stand in for a "\u" character in readers without Unicode.
    void SkipFallback(int count)
    {
        // "\'hh" counts as one character though it takes four. A brace or another control word is
        // not consumed, so the skipping cannot leave the group.
        for (int i = 0; i < count && FPos < FText.size(); ++i) {
            if (FText[FPos] == u'\\' && FPos + 1 < FText.size() && FText[FPos + 1] == u'\'')
                FPos += 4;
            else if (FText[FPos] != u'{' && FText[FPos] != u'}' && FText[FPos] != u'\\')
                ++FPos;
        }
    }

    const QString& FText;
    QTextDocument& FDocument;
    QTextCursor FCursor;
    int FPos = 0;
    std::vector<TState> FStates;
    QTextCharFormat FDefault;
    // Kept outside TState, so an alignment set inside a group stays in force after the group
    // closes.
    QTextBlockFormat FBlock;
    QMap<int, QString> FFonts;
    int FFontNumber = 0;
    QString FFontName;
    std::vector<QColor> FColours;
    QColor FColour = QColor(0, 0, 0);
    bool FColourSeen = false;
};

} // namespace

void Read(const QString& rtf, QTextDocument& document)
{
    TReader(rtf, document).Run();
}

} // namespace RtfReader
