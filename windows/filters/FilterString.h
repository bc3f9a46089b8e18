#pragma once

#include <QList>
#include <QString>

// The text form of a user filter. Items are separated by "}"; an item is a row text, "{" and the
// connective to the next row. A row text has seven ';'-separated fields: column, operator, value 1,
// value 2, ask ("1"/"0"), search inside ("1"/"0"), filter type; the first row may carry an eighth, the
// search text. The character 127 stands for ";" inside the fields, and values never hold "{" or "}".
namespace UserFilter {

inline constexpr QChar SemicolonStandIn = QChar(127);
inline const QString ConnectiveAnd = QStringLiteral(" and ");
inline const QString ConnectiveOr = QStringLiteral(" or ");

struct TFilterRowText {
    QString Column;
    QString Operator;
    QString Value1;
    QString Value2;
    bool Ask = false;
    bool Inside = false;
    int Type = 0;
    // Field 8; written only for the first row and only when present.
    bool HasSearch = false;
    QString Search;
    // " and ", " or " or empty.
    QString Connective;

    bool operator==(const TFilterRowText&) const = default;
};

// ";" turned into the character 127, "{" and "}" removed.
QString EncodeFieldText(const QString& text);
// The character 127 turned back into ";".
QString DecodeFieldText(const QString& text);
// " and " for a text holding "AND", " or " for one holding "OR" (any case), else empty.
QString NormalizedConnective(const QString& text);

// The non-empty items of a filter string in order.
QList<TFilterRowText> ParseFilterString(const QString& filter);
// The filter string of the rows: each but the last followed by "{" connective "}", the last by "{".
QString WriteFilterString(const QList<TFilterRowText>& rows);

} // namespace UserFilter
