/*
 * Parses and writes two line-based texts: filter lines of a name, an operator word and values, and
 * blocks of memo text under bracketed headings. Both parsers accept line ends with or without a
 * carriage return, and both stop at the first malformed line by throwing from Fail, so a caller
 * gets a whole result or none. The Format functions put a backslash before characters that the
 * parsers would otherwise take as structure; a change to the escapes on one side needs the same
 * change on the other.
 */
#include "platform/reportengine/RbTexts.h"

#include "platform/reportengine/RbError.h"

#include <array>

namespace RbTexts {

namespace {

// The position of a word is the numeric value of its TppSearchOperatorType: ParseFilter casts the
// index to the operator and OperatorWord indexes with it. The order has to match the enumeration
// exactly.
constexpr std::array OperatorWords{"=", "<>", "<", "<=", ">", ">=", "like", "notlike", "between", "notbetween",
                                   "in", "notin", "blank", "notblank"};

[[noreturn]] void Fail(const char* what, int line, const QString& detail)
{
    throw EReportError(QStringLiteral("%1, wiersz %2: %3.").arg(QString::fromUtf8(what)).arg(line).arg(detail));
}

// Cuts at semicolons that have no backslash before them: a\;b;c gives "a;b" and "c". An empty text
// gives one empty value, not an empty list.
QStringList SplitValues(const QString& text, int line)
{
    QStringList values;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            if (i + 1 >= text.size() || (text[i + 1] != u';' && text[i + 1] != u'\\' && text[i + 1] != u'n'))
                Fail("Tekst filtra", line, QStringLiteral("błędna sekwencja \\ na pozycji %1").arg(i + 1));
            // Steps over the escaped character, so an escaped semicolon is not seen again as a
            // separator.
            const QChar escaped = text[++i];
            current += escaped == u'n' ? QChar(u'\n') : escaped;
        } else if (c == u';') {
            values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    values << current;
    return values;
}

// The reverse of SplitValues. A line feed has to become \n, since a raw one would end the filter
// line.
QString EscapeValue(const QString& value)
{
    QString result;
    for (const QChar c : value) {
        if (c == u'\\' || c == u';')
            result += u'\\';
        result += c == u'\n' ? QStringLiteral("\\n") : QString(c);
    }
    return result;
}

} // namespace

QString OperatorWord(TppSearchOperatorType op) { return QLatin1String(OperatorWords.at(size_t(op))); }

std::vector<TFilterLine> ParseFilter(const QString& text)
{
    std::vector<TFilterLine> result;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        TFilterLine entry;
        entry.Line = i + 1;
        // One space ends the name and one ends the operator word. With two spaces after the name
        // the word comes out empty and is refused as unknown. For "NR between 5;10" the parts are
        // "NR", "between" and "5;10".
        const qsizetype nameEnd = trimmed.indexOf(u' ');
        if (nameEnd <= 0)
            Fail("Tekst filtra", entry.Line, QStringLiteral("brak operatora po nazwie pola"));
        entry.Name = trimmed.left(nameEnd);
        QString rest = trimmed.mid(nameEnd + 1);
        const qsizetype opEnd = rest.indexOf(u' ');
        const QString word = (opEnd < 0 ? rest : rest.left(opEnd)).toLower();
        rest = opEnd < 0 ? QString() : rest.mid(opEnd + 1);
        // "all" is not an operator, so it is missing from OperatorWords; Operator keeps its
        // initial soEqual and ShowAll is what counts.
        if (word == u"all") {
            entry.ShowAll = true;
        } else {
            bool known = false;
            for (size_t k = 0; k < OperatorWords.size(); ++k) {
                if (word == QLatin1String(OperatorWords[k])) {
                    entry.Operator = static_cast<TppSearchOperatorType>(k);
                    known = true;
                }
            }
            if (!known)
                Fail("Tekst filtra", entry.Line, QStringLiteral("nieznany operator \"%1\"").arg(word));
        }
        const bool noValues = entry.ShowAll || entry.Operator == soBlank || entry.Operator == soNotBlank;
        // A single-value operator with nothing after it still gets one empty value and passes the
        // count below, while blank, notblank and all refuse any text after them.
        if (!noValues)
            entry.Values = SplitValues(rest, entry.Line);
        else if (!rest.isEmpty())
            Fail("Tekst filtra", entry.Line, QStringLiteral("operator \"%1\" nie przyjmuje wartości").arg(word));
        const bool range = entry.Operator == soBetween || entry.Operator == soNotBetween;
        if (!noValues && range && entry.Values.size() != 2)
            Fail("Tekst filtra", entry.Line, QStringLiteral("operator \"%1\" wymaga dwóch wartości").arg(word));
        const bool list = entry.Operator == soInList || entry.Operator == soNotInList;
        if (!noValues && !range && !list && entry.Values.size() != 1)
            Fail("Tekst filtra", entry.Line, QStringLiteral("operator \"%1\" wymaga jednej wartości").arg(word));
        result.push_back(entry);
    }
    return result;
}

QString FormatFilterLine(const QString& name, TppSearchOperatorType op, bool showAll, const QStringList& values)
{
    if (showAll)
        return name + QStringLiteral(" all");
    QString line = name + u' ' + OperatorWord(op);
    if (op == soBlank || op == soNotBlank)
        return line;
    QStringList escaped;
    for (const auto& value : values)
        escaped << EscapeValue(value);
    return line + u' ' + escaped.join(u';');
}

std::vector<std::pair<QString, QString>> ParseEditableFields(const QString& text)
{
    std::vector<std::pair<QString, QString>> result;
    QStringList current;
    // Finishes the block of the last heading: blank lines at its end are dropped, so an empty line
    // before the next heading is layout, while blank lines inside the text stay.
    const auto close = [&]() {
        if (result.empty())
            return;
        while (!current.isEmpty() && current.last().isEmpty())
            current.removeLast();
        result.back().second = current.join(u'\n');
        current.clear();
    };
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            // Three characters is the shortest heading, a bracket pair around one character.
            if (!line.endsWith(u']') || line.size() < 3)
                Fail("Tekst pól edytowalnych", i + 1, QStringLiteral("błędny nagłówek \"%1\"").arg(line));
            close();
            result.emplace_back(line.mid(1, line.size() - 2).trimmed(), QString());
            continue;
        }
        if (result.empty()) {
            if (!line.trimmed().isEmpty())
                Fail("Tekst pól edytowalnych", i + 1, QStringLiteral("tekst przed nagłówkiem [nazwa]"));
            continue;
        }
        // Removes one backslash, no more: a memo line that begins with a bracket or a backslash is
        // written with an extra one in front, as FormatEditableFields does.
        if (line.startsWith(u'\\'))
            line.remove(0, 1);
        current << line;
    }
    close();
    return result;
}

QString FormatEditableFields(const std::vector<std::pair<QString, QString>>& fields)
{
    QStringList lines;
    for (const auto& [name, value] : fields) {
        lines << u'[' + name + u']';
        for (const auto& line : value.split(u'\n'))
            lines << ((line.startsWith(u'[') || line.startsWith(u'\\')) ? u'\\' + line : line);
    }
    return lines.join(u'\n');
}

} // namespace RbTexts
