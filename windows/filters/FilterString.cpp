/*
 * Reads and writes the text form of a user filter. Parsing splits the string into items, each item
 * into row text and connective, and the row text into numbered fields; writing joins them in the
 * reverse order. Encoding keeps the separators out of the field texts, so splitting needs no
 * quoting rules.
 */
#include "windows/filters/FilterString.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"

namespace UserFilter {

namespace {

constexpr QChar ItemSeparator = u'}';
constexpr QChar ConnectiveMark = u'{';

TFilterRowText ParseItem(const QString& item)
{
    TFilterRowText row;
    // An item without "{" is all row text and gets an empty connective.
    const int mark = item.indexOf(ConnectiveMark);
    const QString text = mark < 0 ? item : item.left(mark);
    row.Connective = mark < 0 ? QString() : NormalizedConnective(item.mid(mark + 1));
    // Field numbers start at 1. Splitting comes before decoding, so a restored ";" cannot be taken
    // for a separator.
    row.Column = DecodeFieldText(Global::GetNazwaPola(text, 1));
    row.Operator = DecodeFieldText(Global::GetNazwaPola(text, 2));
    row.Value1 = DecodeFieldText(Global::GetNazwaPola(text, 3));
    row.Value2 = DecodeFieldText(Global::GetNazwaPola(text, 4));
    row.Ask = Global::GetNazwaPola(text, 5) == u"1";
    row.Inside = Global::GetNazwaPola(text, 6) == u"1";
    // A missing or non-numeric type becomes 0, as toInt does on failure.
    row.Type = Global::GetNazwaPola(text, 7).toInt();
    // The count tells an empty eighth field from an absent one, so that writing the row back keeps
    // the difference.
    row.HasSearch = Global::GetIloscPol(text) > 7;
    row.Search = row.HasSearch ? Global::GetNazwaPola(text, 8) : QString();
    return row;
}

QString RowText(const TFilterRowText& row, bool first)
{
    QStringList fields{EncodeFieldText(row.Column),
                       EncodeFieldText(row.Operator),
                       EncodeFieldText(row.Value1),
                       EncodeFieldText(row.Value2),
                       row.Ask ? QStringLiteral("1") : QStringLiteral("0"),
                       row.Inside ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(row.Type)};
    // HasSearch on a later row is ignored.
    if (first && row.HasSearch)
        fields << EncodeFieldText(row.Search);
    return fields.join(u';');
}

} // namespace

QString EncodeFieldText(const QString& text)
{
    QString result = text;
    result.replace(u';', SemicolonStandIn);
    // Braces are dropped for good: "a;b{c}" comes back from decoding as "a;bc".
    result.remove(u'{');
    result.remove(u'}');
    return result;
}

QString DecodeFieldText(const QString& text)
{
    QString result = text;
    return result.replace(SemicolonStandIn, u';');
}

QString NormalizedConnective(const QString& text)
{
    const QString upper = text.toUpper();
    // Tested first, so a text holding both words counts as "and".
    if (upper.contains(QStringLiteral("AND")))
        return ConnectiveAnd;
    if (upper.contains(QStringLiteral("OR")))
        return ConnectiveOr;
    return {};
}

QList<TFilterRowText> ParseFilterString(const QString& filter)
{
    QList<TFilterRowText> rows;
    const int32_t count = Global::GetIloscPol(filter, ItemSeparator);
    for (int32_t i = 1; i <= count; ++i) {
        const QString item = Global::GetNazwaPola(filter, i, ItemSeparator);
        if (!item.isEmpty())
            rows << ParseItem(item);
    }
    return rows;
}

QString WriteFilterString(const QList<TFilterRowText>& rows)
{
    QString result;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows A and B joined by "and" give "A{ and }B{". The last row's connective is not
        // written, so it reads back as empty.
        result += RowText(rows[i], i == 0) + ConnectiveMark;
        if (i + 1 < rows.size())
            result += rows[i].Connective + ItemSeparator;
    }
    return result;
}

} // namespace UserFilter
