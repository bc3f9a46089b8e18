/*
 * Treats a string as a list of fields split by one separator character, with fields numbered from
 * 1 and an empty string meaning no fields. Reading by number goes through FindField, while
 * inserting and removing by number rebuild the list with DodajPole. Separators are not escaped, so
 * a field containing one counts as several. Searches ignore case, but not all by the same
 * comparison, which is why finding and deleting can disagree.
 */
#include "foundation/toolbox/GlobalSeparatedLists.h"

#include "foundation/toolbox/GlobalText.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace Global {

namespace {

struct TFieldSpan {
    qsizetype Start = 0;
    qsizetype End = 0; // one past the last character
};

// Where field `number` (1-based) lies; false when the list has no such field.
bool FindField(const QString& list, int32_t number, QChar separator, TFieldSpan& span)
{
    if (list.isEmpty() || number < 1)
        return false;
    qsizetype start = 0;
    for (int32_t i = 1; i < number; ++i) {
        const qsizetype next = list.indexOf(separator, start);
        if (next < 0)
            return false;
        start = next + 1;
    }
    // In "a;b;c" field 2 spans 2 to 3. After a trailing separator start equals the list's length,
    // which gives an existing but empty field.
    const qsizetype end = list.indexOf(separator, start);
    span = {start, end < 0 ? list.size() : end};
    return true;
}

QStringList Fields(const QString& list, QChar separator)
{
    // Splitting an empty string would give one empty field, at odds with GetIloscPol, which counts
    // none.
    return list.isEmpty() ? QStringList() : list.split(separator);
}

QString AsciiUpper(const QString& text)
{
    QString result = text;
    // Letters outside a to z, Polish ones included, keep their case.
    for (QChar& ch : result)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    return result;
}

const QLocale& PolishLocale()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

// Deletes the first field that is neither the first nor the last and equals the text after both are
// upper-cased by the locale, together with the separator behind it.
bool DeleteInnerField(const QString& text, QString& list, QChar separator)
{
    const QString wanted = PolishLocale().toUpper(text);
    qsizetype start = list.indexOf(separator);
    while (start >= 0) {
        const qsizetype end = list.indexOf(separator, start + 1);
        if (end < 0)
            return false;
        if (PolishLocale().toUpper(list.mid(start + 1, end - start - 1)) == wanted) {
            // Takes the field and the separator after it: "a;b;c" without "b" becomes "a;c".
            list.remove(start + 1, end - start);
            return true;
        }
        // Neighbouring fields share a separator, so the end of one is the start of the next.
        start = end;
    }
    return false;
}

bool DeleteFirstField(const QString& text, QString& list, QChar separator)
{
    if (!SameTextAnsi(GetNazwaPola(list, 1, separator), text))
        return false;
    const qsizetype end = list.indexOf(separator);
    list.remove(0, end < 0 ? list.size() : end + 1);
    return true;
}

bool DeleteLastField(const QString& text, QString& list, QChar separator)
{
    const qsizetype last = list.lastIndexOf(separator);
    if (!SameTextAnsi(list.mid(last + 1), text))
        return false;
    // The separator before the field goes too; with a single field last is -1 and the list becomes
    // empty.
    list.truncate(std::max<qsizetype>(last, 0));
    return true;
}

} // namespace

int32_t GetIloscPol(const QString& list, QChar separator)
{
    return list.isEmpty() ? 0 : static_cast<int32_t>(list.count(separator) + 1);
}

QString GetNazwaPola(const QString& list, int32_t number, QChar separator)
{
    TFieldSpan span;
    // Number 0 reads the first field here, but SetNazwaPola ignores it. A missing field and an
    // empty one both return an empty string.
    if (!FindField(list, number == 0 ? 1 : number, separator, span))
        return QString();
    return list.mid(span.Start, span.End - span.Start);
}

void SetNazwaPola(const QString& value, QString& list, int32_t number, QChar separator)
{
    TFieldSpan span;
    if (FindField(list, number, separator, span))
        list.replace(span.Start, span.End - span.Start, value);
}

int32_t GetNrPola(const QString& text, const QString& list, QChar separator)
{
    if (!JestPoleNaLiscie(text, list, separator))
        return 0;
    const QStringList fields = Fields(list, separator);
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (SameTextAnsi(fields[i], text))
            return static_cast<int32_t>(i + 1);
    // Reached when the text is on the list but is no single field, such as "b;c" in "a;b;c;d".
    return 0;
}

bool JestPoleNaLiscie(const QString& text, const QString& list, QChar separator)
{
    if (SameTextAnsi(text, list))
        return true;
    // The surrounding separators prevent partial matches, so "b" is not found in "ab;c". They also
    // miss the first and last fields, which the tests below cover.
    if (AsciiUpper(list).contains(AsciiUpper(separator + text + separator)))
        return true;
    if (SameTextAnsi(GetNazwaPola(list, 1, separator), text))
        return true;
    return SameTextAnsi(GetNazwaPola(list, GetIloscPol(list, separator), separator), text);
}

void UsunPoleZListy(const QString& text, QString& list, QChar separator, bool onlyOne)
{
    while (GetNrPola(text, list, separator) > 0) {
        // Kept to detect a pass that deletes nothing.
        const QString before = list;
        if (SameTextAnsi(text, list))
            list.clear();
        // An inner match goes before the first field: with onlyOne, removing "a" from "a;b;a;c"
        // leaves "a;b;c" by deleting the third field. Without onlyOne a pass tries all three
        // places and the loop repeats until no match is left.
        if (DeleteInnerField(text, list, separator) && onlyOne)
            return;
        if (DeleteFirstField(text, list, separator) && onlyOne)
            return;
        if (DeleteLastField(text, list, separator) && onlyOne)
            return;
        // A field that only the locale-aware comparison finds equal cannot be deleted: stop rather than spin.
        if (list == before)
            return;
    }
}

QString PobierzPierwszePole(QString& list, QChar separator)
{
    const qsizetype end = list.indexOf(separator);
    QString first;
    if (end < 0) {
        first = list;
        list.clear();
    } else {
        first = list.left(end);
        list.remove(0, end + 1);
    }
    return first;
}

void DodajPole(const QString& field, QString& list, QChar separator)
{
    // An empty field added to an empty list leaves it empty, so leading empty fields disappear
    // when a list is rebuilt.
    if (list.isEmpty())
        list = field;
    else
        list += separator + field;
}

void WstawPole(const QString& field, QString& list, int32_t position, QChar separator)
{
    const int32_t count = GetIloscPol(list, separator);
    const int32_t at = std::max(position, 1);
    QString rebuilt;
    // Positions below 1 insert at the front. Past the end, missing fields read as empty and fill
    // the gap: "x" at position 4 of "a" gives "a;;;x".
    for (int32_t i = 1; i < at; ++i)
        DodajPole(GetNazwaPola(list, i, separator), rebuilt, separator);
    DodajPole(field, rebuilt, separator);
    for (int32_t i = at; i <= count; ++i)
        DodajPole(GetNazwaPola(list, i, separator), rebuilt, separator);
    list = rebuilt;
}

void UsunPoleNr(QString& list, int32_t number, QChar separator)
{
    const int32_t count = GetIloscPol(list, separator);
    if (number < 1 || number > count)
        return;
    QString rebuilt;
    for (int32_t i = 1; i <= count; ++i)
        if (i != number)
            DodajPole(GetNazwaPola(list, i, separator), rebuilt, separator);
    list = rebuilt;
}

QString ZamienPola(const QString& list, int32_t first, int32_t second, QChar separator)
{
    const QString firstField = GetNazwaPola(list, first, separator);
    const QString secondField = GetNazwaPola(list, second, separator);
    QString result = list;
    // Each removal is followed by an insertion at the same place, so the second number stays
    // valid: for 1 and 3, "a;b;c" goes through "b;c", "c;b;c" and "c;b" to "c;b;a".
    UsunPoleNr(result, first, separator);
    WstawPole(secondField, result, first, separator);
    UsunPoleNr(result, second, separator);
    WstawPole(firstField, result, second, separator);
    return result;
}

QString SortujPola(const QString& list, QChar separator)
{
    if (GetIloscPol(list, separator) < 2)
        return list;
    QCollator collator(PolishLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList fields = Fields(list, separator);
    // Stable, so that of fields equal ignoring case the first one stays.
    std::stable_sort(fields.begin(), fields.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // std::unique drops only adjacent equals, so it needs the sort and the same collator. "b;a;B"
    // is sorted to a, b, B and comes back as "a;b", so the result may have fewer fields.
    const auto last = std::unique(fields.begin(), fields.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) == 0;
    });
    fields.erase(last, fields.end());
    return fields.join(separator);
}

QString QuoteListFields(const QString& list)
{
    QString result;
    // Every field gets a space in front, the first one too: "a;b" becomes a space, "a", a space
    // and "b", each in quotes.
    for (const QString& field : Fields(list, u';'))
        result += QStringLiteral(" \"") + field + u'"';
    return result;
}

QString FilterFieldNames(const QString& filterDefinition)
{
    static const QStringList fieldComparisons = {
        QStringLiteral("= polu"),        QStringLiteral("<> od  pola"),     QStringLiteral("< pola"),
        QStringLiteral("> pola"),        QStringLiteral("w zakresie pól"), QStringLiteral("poza zakresem pól"),
    };
    QString names;
    for (const QString& item : filterDefinition.split(u'}')) {
        // Keeps the part of a record before its first "{". The empty piece after the final "}"
        // yields no name and is skipped.
        const QString record = item.section(u'{', 0, 0);
        const QString name = GetNazwaPola(record, 1, u';');
        if (name.isEmpty())
            continue;
        DodajPole(name, names, u';');
        if (!fieldComparisons.contains(GetNazwaPola(record, 2, u';')))
            continue;
        // Only the listed comparisons have fields as operands, and an operand counts only when it
        // contains a dot. "t.a;= polu;t.b" gives "t.a;t.b"; an absent fourth field reads as empty
        // and is passed over. Repeated names are kept.
        for (const int32_t operand : {3, 4}) {
            const QString other = GetNazwaPola(record, operand, u';');
            if (other.contains(u'.'))
                DodajPole(other, names, u';');
        }
    }
    return names;
}

} // namespace Global
