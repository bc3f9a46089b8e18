/*
 * Turns the rows of a user filter into SQL, into a stored filter string and into readable text,
 * and reads stored strings back. OfferedColumns first reduces the fields of a data set to column
 * descriptions, and the other functions work on those lists. The operator's category and kind,
 * together with the column's type, decide the form of the SQL. ValueControl decides how ValueText
 * writes a value and how ValueFromText reads it, so those two must change together. A condition
 * that yields no SQL is an empty string, which WhereSql leaves out.
 */
#include "windows/filters/FilterConditions.h"

#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "windows/filters/FilterOperators.h"
#include "windows/filters/FilterValueCondition.h"

#include <algorithm>

namespace UserFilter {

namespace {

bool WithTime(TrodzajWysw kind)
{
    return kind == rwDataCzasGodzMin || kind == rwIloscCzas || kind == rwIloscCzasZero || kind == rwIloscCzasSec;
}

bool TimeOnly(TrodzajWysw kind) { return kind == rwIloscCzas || kind == rwIloscCzasZero || kind == rwIloscCzasSec; }

// A feature of the document-header feature table whose feature is of the date type.
bool IsDateFeatureHeader(const TField* field)
{
    if (GetFieldDefTableName(field) != u"WYSTCECHNAGL")
        return false;
    // The feature's id is the digits in the field name: a name ending in 12 with no other digits
    // gives "12". The kept text may also hold a decimal separator, so the digits-only test must
    // pass before the id is joined to the query's condition.
    const QString id = Global::KeepDigitsAndDecimalSep(field->FieldName());
    if (id.isEmpty() || !Global::IsDigitsOnly(id))
        return false;
    if (GlobalFirmaTransaction == nullptr)
        throw Exception(QStringLiteral("Brak połączenia z bazą firmy"));
    // This runs a query for each field of the table that has such an id, every time OfferedColumns
    // builds its list.
    return GlobalFirmaTransaction
               ->PodajzQuery(QStringLiteral("TYP"), QStringLiteral("CECHADOKK"), QStringLiteral("ID_CECHADOKK = ") + id)
               .AsInteger()
           == 3;
}

QString ValueSql(const TFilterCondition& c, const QString& symbol, const QVariant& value)
{
    return ValueCondition(c.Column.SqlName, c.Column.Type, symbol, value, c.Column.UpperCase,
                          c.Column.FeatureHeader, WithTime(c.Column.Wysw));
}

// The low and high symbols and the join of a range operator.
void RangeParts(const QString& op, QString& low, QString& high, QString& join)
{
    // Inside includes both bounds and outside excludes them, so the two are exact opposites: for 5
    // and 10 the pairs are >=5 and <=10, or <5 or >10.
    const bool inside = op == OpWZakresie || op == OpWZakresiePol;
    low = inside ? QStringLiteral(">=") : QStringLiteral("<");
    high = inside ? QStringLiteral("<=") : QStringLiteral(">");
    join = inside ? QStringLiteral("and") : QStringLiteral("or");
}

QString StandardSql(const TFilterCondition& c)
{
    if (OperatorKind(c.Operator) == otWarunek) {
        if (!HasValue(c.Value1))
            return {};
        QVariant value = c.Value1;
        const QString text = VarToStr(value);
        // The asterisks make the comparison match anywhere in the text: "abc" becomes "*abc*". A
        // text that already has a wildcard keeps the pattern as it was typed.
        if (c.Inside && InsideApplies(c.Column, c.Operator) && !HasWildcard(text))
            value = u'*' + text + u'*';
        return ValueSql(c, ComparisonSymbol(c.Operator), value);
    }
    // A range with one value becomes a one-sided comparison. The join is added only when both
    // values exist, otherwise it would be left dangling before the closing bracket.
    const bool has1 = HasValue(c.Value1);
    const bool has2 = HasValue(c.Value2);
    if (!has1 && !has2)
        return {};
    QString low, high, join;
    RangeParts(c.Operator, low, high, join);
    QString result = QStringLiteral("(");
    if (has1)
        result += ValueSql(c, low, c.Value1) + (has2 ? join : QString());
    if (has2)
        result += ValueSql(c, high, c.Value2);
    return result + u')';
}

// A compared column named by the value, when the row may name it.
QString ComparedColumn(const TFilterCondition& c, const QVariant& value, const QList<TFilterColumn>& offered)
{
    // The name goes into the SQL as an identifier, not as a quoted value, so it must match an
    // offered column of the same type. Any other text gives an empty name, and the comparison
    // drops out.
    const QString name = VarToStr(value);
    for (const TFilterColumn& column : ComparableColumns(c.Column, offered))
        if (column.SqlName == name)
            return name;
    return {};
}

QString FieldSql(const TFilterCondition& c, const QList<TFilterColumn>& offered)
{
    const QString& f = c.Column.SqlName;
    const QString v1 = ComparedColumn(c, c.Value1, offered);
    if (OperatorKind(c.Operator) == otWarunek)
        return v1.isEmpty() ? QString() : u'(' + f + ComparisonSymbol(c.Operator) + v1 + u')';
    // For columns A, B and C, a range inside B and C gives ((A>=B)and(A<=C)). The join has no
    // spaces of its own, so the brackets around each comparison are what separates it. With C
    // missing the result is ((A>=B)).
    const QString v2 = ComparedColumn(c, c.Value2, offered);
    if (v1.isEmpty() && v2.isEmpty())
        return {};
    QString low, high, join;
    RangeParts(c.Operator, low, high, join);
    QString result = QStringLiteral("(");
    if (!v1.isEmpty())
        result += u'(' + f + low + v1 + u')' + (v2.isEmpty() ? QString() : join);
    if (!v2.isEmpty())
        result += u'(' + f + high + v2 + u')';
    return result + u')';
}

QString NullSql(const TFilterCondition& c)
{
    const QString& f = c.Column.SqlName;
    // For text columns, and for feature header columns of type 11, an empty string counts as no
    // value just as NULL does. The two tests are bracketed together, so that the OR cannot mix
    // with the connectives WhereSql puts around the condition.
    const bool emptyText = c.Column.Type == 1 || (c.Column.FeatureHeader && c.Column.Type == 11);
    if (c.Operator == OpZWartoscia) {
        const QString n = u'(' + f + QStringLiteral(" IS NOT NULL)");
        return emptyText ? u'(' + n + QStringLiteral(" AND (") + f + QStringLiteral(" <> ''))") : n;
    }
    const QString n = u'(' + f + QStringLiteral(" IS NULL)");
    return emptyText ? u'(' + n + QStringLiteral(" OR (") + f + QStringLiteral(" = ''))") : n;
}

QString ValueText(const TFilterColumn& column, const QString& op, const QVariant& value)
{
    if (!HasValue(value))
        return {};
    switch (ValueControl(column, op)) {
    case vcDateTime: return Global::DateTimeToStrDMY(VarToDateTime(value));
    case vcDate: return Global::DateToStrDMY(VarToDateTime(value));
    // The number is written with a point and up to 15 significant digits whatever the locale;
    // ValueFromText puts the locale's separator back before parsing.
    case vcTime: return QString::number(VarToDouble(value), 'g', 15);
    case vcEdit:
        switch (column.Type) {
        case 6:
        case 7:
        case 8: return VarToCurrency(value).ToDecimalText();
        // Yes/no is stored as "1" or "0". The editor's "T", which EditTextValue expects, is a
        // different coding and does not belong in the stored string.
        case 2: return QString::number(VarToInt64(value));
        default: return VarToStr(value);
        }
    default: return VarToStr(value);
    }
}

QString LocaleNumberText(const QString& text)
{
    // Parsing expects the locale's decimal separator, while stored text may have a point or a
    // comma: with a comma locale "12.5" becomes "12,5". The text must have no thousand separators,
    // because one written as a point or comma would turn into a second decimal separator.
    QString result = text;
    const QChar separator = FormatSettings().DecimalSeparator;
    return result.replace(u',', separator).replace(u'.', separator);
}

// The definition's decimals; a field without one keeps its own scale, so that no typed decimal is lost.
int AmountDecimals(const TField* field, bool hasDefinition)
{
    if (hasDefinition)
        return GetFieldDecimals(field);
    switch (field->DataType()) {
    case ftBCD:
    // The scale is held between 0 and 4, so a field of size 6 gives 4 and a field of size 2 keeps
    // 2.
    case ftFMTBcd: return std::clamp(field->Size(), 0, 4);
    case ftCurrency:
    case ftFloat: return 4;
    default: return 0;
    }
}

} // namespace

// The bare type numbers in the switches over column types are these enum values, so reordering the
// enum would change what those cases match.
int FilterTypeOf(const TField* field) { return int(field->DataType()); }

QList<TFilterColumn> OfferedColumns(const TDataSet& dataSet)
{
    QList<TFilterColumn> result;
    for (const auto& owned : dataSet.Fields()) {
        const TField* field = owned.get();
        TPoleExtInfo info;
        const bool hasDefinition = GetFieldPoleExtInfo(field, info);
        // A calculated column has no SQL condition, so the list could not apply one on it: it is not offered.
        if (!field->Visible() || info.IgnoreOnFilters || field->Calculated() || info.rodzajPola == rpCalc)
            continue;
        TFilterColumn column;
        column.SqlName = GetFieldSqlName(field);
        column.Label = field->DisplayLabel();
        column.Type = FilterTypeOf(field);
        // A data set column counts as a value list unless its descriptions are an empty byte
        // array. Descriptions of another variant type still count.
        column.ValueList = info.rodzajPola == rpDataSet
                           && !(info.opisy.typeId() == QMetaType::QByteArray && info.opisy.toByteArray().isEmpty());
        column.Feature = info.PoleTypuCecha;
        column.Wartosci = info.wartosci;
        column.Opisy = info.opisy;
        column.UpperCase = info.UpperCase;
        column.Wysw = info.rodzajWysw;
        column.Decimals = AmountDecimals(field, hasDefinition);
        // The type is replaced whatever the field's own data type is, so that the column gets the
        // operators and editors of a date. FeatureHeader records this for the SQL, where ValueSql
        // and NullSql treat such a column differently.
        if (IsDateFeatureHeader(field)) {
            column.FeatureHeader = true;
            column.Type = 11;
        }
        result << column;
    }
    return result;
}

// The pointer refers to an element of the passed list, so it lasts only as long as that list stays
// alive and unchanged. Null means that no column has the name.
const TFilterColumn* FindColumn(const QList<TFilterColumn>& offered, const QString& sqlName)
{
    for (const TFilterColumn& column : offered)
        if (column.SqlName == sqlName)
            return &column;
    return nullptr;
}

TValueControl ValueControl(const TFilterColumn& column, const QString& op)
{
    // The operator is tested before the column, because a field comparison needs a list of columns
    // whatever the type, and a null test needs no control.
    switch (OperatorCategory(op)) {
    case okPole: return vcFieldCombo;
    case okStandard: break;
    default: return vcNone;
    }
    // This comes before the type switch, so a text column with a value list gets the combo and not
    // the plain editor.
    if (column.ValueList || column.Feature)
        return vcValueCombo;
    switch (column.Type) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 15:
    case 16: return vcEdit;
    case 11:
        if (column.Wysw == rwDataCzasGodzMin)
            return vcDateTime;
        return TimeOnly(column.Wysw) ? vcTime : vcDate;
    default: return vcNone;
    }
}

bool InsideApplies(const TFilterColumn& column, const QString& op)
{
    // The SQL, the stored row and the row's check box share this test, so an Inside flag left over
    // from another operator or column has no effect.
    return OperatorCategory(op) == okStandard && OperatorKind(op) == otWarunek && !column.ValueList
           && (column.Type == 1 || column.Type == 15 || column.Type == 16);
}

QList<TFilterColumn> ComparableColumns(const TFilterColumn& column, const QList<TFilterColumn>& offered)
{
    QList<TFilterColumn> result;
    for (const TFilterColumn& other : offered)
        if (other.Type == column.Type && other.SqlName != column.SqlName)
            result << other;
    return result;
}

QVariant EditTextValue(int filterType, const QString& text)
{
    if (text.isEmpty())
        return VarNull();
    switch (filterType) {
    case 1:
    case 15:
    case 16: return text;
    case 2: return text == u"T" ? 1 : 0;
    case 3: return StrToInt(text);
    case 6:
    case 7:
    case 8: {
        QString plain = text;
        // Thousand separators are taken out before the conversion: with a space as separator, "1
        // 234,50" is parsed as "1234,50".
        return QVariant::fromValue(StrToCurr(plain.remove(FormatSettings().ThousandSeparator)));
    }
    default: return VarUnassigned();
    }
}

QString ConditionSql(const TFilterCondition& condition, const QList<TFilterColumn>& offered)
{
    // An empty result means that the condition takes no part in the filter; callers test for it
    // and do not treat it as an error.
    if (condition.Column.Calculated)
        return {};
    switch (OperatorCategory(condition.Operator)) {
    case okStandard: return StandardSql(condition);
    case okPole: return FieldSql(condition, offered);
    case okNull: return NullSql(condition);
    default: return {};
    }
}

QString WhereSql(const QList<TFilterCondition>& conditions, const QList<TFilterColumn>& offered)
{
    QString result;
    QString pending;
    for (const TFilterCondition& condition : conditions) {
        const QString sql = ConditionSql(condition, offered);
        if (sql.isEmpty())
            continue;
        // The connective is held back until another condition yields SQL, so none appears at the
        // start or the end. A skipped row takes its own connective with it: A with "and", an empty
        // B with "or", then C gives A and C. The result has no outer brackets, so a caller adding
        // further conditions has to bracket it.
        result += pending + sql;
        // A stored string may lack a connective between two rows; "and" keeps the condition valid SQL.
        pending = condition.Connective.isEmpty() ? ConnectiveAnd : condition.Connective;
    }
    return result;
}

std::optional<TFilterRowText> RowText(const TFilterCondition& condition)
{
    const TopKategory category = OperatorCategory(condition.Operator);
    if (condition.Column.Calculated || category == okNic)
        return std::nullopt;
    TFilterRowText row;
    row.Column = condition.Column.SqlName;
    row.Operator = condition.Operator;
    row.Type = condition.Column.Type;
    row.Connective = condition.Connective;
    // Null tests carry no values and leave Ask and Inside at their defaults. The connective is
    // already set at this point, so the link to the next row is kept.
    if (category == okNull)
        return row;
    row.Value1 = ValueText(condition.Column, condition.Operator, condition.Value1);
    // The second value is written for ranges only, so one left in the condition from an earlier
    // range is not stored. Unlike the SQL, a row is produced even when both values are empty.
    if (OperatorKind(condition.Operator) == otZakres)
        row.Value2 = ValueText(condition.Column, condition.Operator, condition.Value2);
    row.Ask = condition.Ask;
    row.Inside = condition.Inside && InsideApplies(condition.Column, condition.Operator);
    return row;
}

QString FilterString(const QList<TFilterCondition>& conditions)
{
    QList<TFilterRowText> rows;
    for (const TFilterCondition& condition : conditions)
        if (const auto row = RowText(condition))
            rows << *row;
    return WriteFilterString(rows);
}

QVariant ValueFromText(const TFilterColumn& column, const QString& op, const QString& text,
                       const QList<TFilterColumn>& offered)
{
    if (text.isEmpty())
        return VarNull();
    switch (ValueControl(column, op)) {
    case vcFieldCombo:
        for (const TFilterColumn& other : ComparableColumns(column, offered))
            if (other.SqlName == text)
                return text;
        return VarNull();
    case vcValueCombo:
        // The list is searched by text, but the element itself is returned, so the value keeps the
        // type it has in the list.
        for (const QVariant& element : column.Wartosci.toList())
            if (VarToStr(element) == text)
                return element;
        return VarNull();
    case vcDateTime: return QVariant::fromValue(Global::StrToDateTimeDMY(text, true));
    case vcDate: return QVariant::fromValue(Global::StrToDateDMY(text, true));
    case vcTime: return QVariant::fromValue(TDateTime(StrToFloat(LocaleNumberText(text))));
    case vcEdit:
        switch (column.Type) {
        case 2: return text == u"1" ? 1 : 0;
        case 6:
        case 7:
        case 8: return QVariant::fromValue(StrToCurr(LocaleNumberText(text)));
        default: return EditTextValue(column.Type, text);
        }
    default: return VarNull();
    }
}

QList<TFilterCondition> ReadFilterString(const QString& filter, const QList<TFilterColumn>& offered)
{
    QList<TFilterCondition> result;
    for (const TFilterRowText& row : ParseFilterString(filter)) {
        const TFilterColumn* column = FindColumn(offered, row.Column);
        // The connective of a dropped item goes with it, and the remaining conditions are joined
        // by their own.
        if (column == nullptr)
            continue;
        TFilterCondition condition;
        condition.Column = *column;
        condition.Connective = row.Connective;
        // An operator the column does not offer leaves the operator and both values empty. The row
        // stays in the list, but ConditionSql returns nothing for it.
        if (OfferedOperators(column->Type, column->ValueList).contains(row.Operator)) {
            condition.Operator = row.Operator;
            condition.Value1 = ValueFromText(*column, row.Operator, row.Value1, offered);
            condition.Value2 = ValueFromText(*column, row.Operator, row.Value2, offered);
        }
        condition.Ask = row.Ask;
        condition.Inside = row.Inside;
        result << condition;
    }
    return result;
}

QString ConditionDescription(const TFilterCondition& condition)
{
    // A range over label "Cena" with 5 and 10 reads "Cena w zakresie od 5 do 10". A field
    // comparison shows the other column's SQL name, since that is what the value holds.
    QString result = condition.Column.Label + u' ' + condition.Operator + u' ';
    if (OperatorKind(condition.Operator) == otZakres)
        return result + QStringLiteral("od ") + VarToStr(condition.Value1) + QStringLiteral(" do ")
               + VarToStr(condition.Value2);
    return result + VarToStr(condition.Value1);
}

QStringList DescribeConditions(const QList<TFilterCondition>& conditions)
{
    QStringList lines;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        QString line = ConditionDescription(conditions[i]);
        // A row without a connective gets no word here, although WhereSql joins it with "and".
        if (i + 1 < conditions.size() && conditions[i].Connective == ConnectiveAnd)
            line += QStringLiteral(" i ");
        else if (i + 1 < conditions.size() && conditions[i].Connective == ConnectiveOr)
            line += QStringLiteral(" lub ");
        lines << line;
    }
    return lines;
}

} // namespace UserFilter
