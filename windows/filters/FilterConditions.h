#pragma once

#include "database/DefFields.h"
#include "windows/filters/FilterString.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class TDataSet;

// The conditions of a user filter over the columns a list offers, and their SQL, text and
// readable forms.
namespace UserFilter {

// A column a filter may use.
struct TFilterColumn {
    QString SqlName;
    QString Label;
    int Type = 0;  // 1 text, 2 yes/no, 3 integer, 6 float, 7 currency, 8 BCD, 11 date-time, 15 blob, 16 memo
    bool ValueList = false;
    bool Feature = false;
    QVariant Wartosci;
    QVariant Opisy;
    bool UpperCase = false;
    bool FeatureHeader = false;
    TrodzajWysw Wysw = rwInne;
    bool Calculated = false;
    // The decimals an amount of the column is typed with.
    int Decimals = 0;
};

// One row of a filter. Values are typed: text, integer (yes/no as 1 or 0), Currency, TDateTime, a
// value-list element, or a column's SQL name for the comparisons with another field; Null when empty.
struct TFilterCondition {
    TFilterColumn Column;
    QString Operator;
    QVariant Value1;
    QVariant Value2;
    bool Ask = false;
    bool Inside = false;
    QString Connective;
};

// The control that holds a value of a condition.
enum TValueControl { vcNone, vcEdit, vcValueCombo, vcFieldCombo, vcDate, vcDateTime, vcTime };

// The filter type of a data type: its number in the data-access layer's order.
int FilterTypeOf(const TField* field);
// The fields of the data set a filter offers: visible, not ignored on filters, not calculated, in order.
QList<TFilterColumn> OfferedColumns(const TDataSet& dataSet);
const TFilterColumn* FindColumn(const QList<TFilterColumn>& offered, const QString& sqlName);

TValueControl ValueControl(const TFilterColumn& column, const QString& op);
// Whether "search inside" shows for the row: text, blob or memo, a single comparison, not a value list.
bool InsideApplies(const TFilterColumn& column, const QString& op);
// The columns a field comparison of the column may name: same type, another column.
QList<TFilterColumn> ComparableColumns(const TFilterColumn& column, const QList<TFilterColumn>& offered);

// A typed editor's text as a value: text for 1, 15, 16; 1 for "T" else 0 for 2; integer for 3;
// Currency for 6, 7, 8 (thousand separators removed); Null for an empty text; Unassigned for other types.
QVariant EditTextValue(int filterType, const QString& text);

// The SQL of one condition; empty for a calculated column, for no operator and without values. Field
// comparisons name only offered columns of the same type.
QString ConditionSql(const TFilterCondition& condition, const QList<TFilterColumn>& offered);
// The non-empty conditions joined by the connective of the row before each (" and " when it has none),
// without outer brackets.
QString WhereSql(const QList<TFilterCondition>& conditions, const QList<TFilterColumn>& offered);

// The row text of a condition; nothing for a calculated column and for no operator. A range keeps the
// value it has when the other is empty.
std::optional<TFilterRowText> RowText(const TFilterCondition& condition);
QString FilterString(const QList<TFilterCondition>& conditions);
// A stored value as the condition's control reads it; Null for an empty text or an unknown choice.
QVariant ValueFromText(const TFilterColumn& column, const QString& op, const QString& text,
                       const QList<TFilterColumn>& offered);
// The conditions of a filter string over the offered columns; an item naming another column is dropped.
QList<TFilterCondition> ReadFilterString(const QString& filter, const QList<TFilterColumn>& offered);

// "label operator value", for ranges "label operator od value1 do value2".
QString ConditionDescription(const TFilterCondition& condition);
// One readable line per condition, followed by " i " or " lub " by its connective, nothing after the last.
QStringList DescribeConditions(const QList<TFilterCondition>& conditions);

} // namespace UserFilter
