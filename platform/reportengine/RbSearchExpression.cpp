/*
 * Splits the text of a search expression into its values and joins values back into such a text.
 * The operator decides how many commas count as separators, and quotes protect the commas inside a
 * value. Format quotes what SplitItems would otherwise cut, so lists survive the way there and
 * back.
 */
#include "platform/reportengine/RbSearchExpression.h"

namespace RbSearchExpression {

namespace {

// Takes off the outer quotes and halves the doubled ones inside: "a""b" in quotes becomes a"b.
QString Unquoted(const QString& item)
{
    if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"'))
        return item.mid(1, item.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return item;
}

// Items at the commas outside double quotes; the last of `most` items takes the rest of the text.
QStringList SplitItems(const QString& text, qsizetype most)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        // With most at 2, a,b,c gives "a" and "b,c": the second comma finds one item stored and
        // stays in the text.
        if (c == u',' && !quoted && items.size() + 1 < most) {
            items << Unquoted(current);
            current.clear();
            continue;
        }
        current += c;
    }
    items << Unquoted(current);
    return items;
}

QString WithoutComment(const QString& value)
{
    const qsizetype start = value.indexOf(QStringLiteral("/*"));
    return start < 0 ? value : value.left(start).trimmed();
}

} // namespace

QStringList Values(const QString& expression, TppSearchOperatorType op, TvhAutoSearchDataKind kind)
{
    if (expression.isEmpty() || op == soBlank || op == soNotBlank)
        return {};
    QStringList values;
    switch (op) {
    case soBetween:
    case soNotBetween: values = SplitItems(expression, 2); break;
    case soInList:
    // A text of n characters has at most n commas, so n + 1 items is a limit that never cuts a
    // list short.
    case soNotInList: values = SplitItems(expression, expression.size() + 1); break;
    default: values << expression; break;
    }
    if (kind == dkDate)
        for (auto& value : values)
            value = WithoutComment(value);
    return values;
}

QString Format(const QStringList& values)
{
    QStringList items;
    for (const auto& value : values) {
        if (value.contains(u',') || value.contains(u'"'))
            items << u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        else
            items << value;
    }
    return items.join(u',');
}

} // namespace RbSearchExpression
