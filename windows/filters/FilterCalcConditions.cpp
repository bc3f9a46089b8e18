#include "windows/filters/FilterCalcConditions.h"

#include "database/DefFields.h"
#include "foundation/system/biblStr.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Variants.h"
#include "windows/filters/FilterOperators.h"
#include "windows/filters/FilterValueCondition.h"

#include <QRegularExpression>
#include <optional>

namespace UserFilter {

namespace {

bool IsText(int type) { return type == 1 || type == 15 || type == 16; }

const TField* FindBySqlName(const TDataSet& dataSet, const QString& sqlName)
{
    for (const auto& field : dataSet.Fields())
        if (GetFieldSqlName(field.get()) == sqlName)
            return field.get();
    return nullptr;
}

QString FieldText(const TparPolaCalc& c, const TField& field)
{
    const QString text = field.AsString();
    return c.pole.Type == 1 ? text.toUpper() : text;
}

// -1, 0 or 1 of the column's value against the value; nullopt when either is empty.
std::optional<int> CompareValue(const TparPolaCalc& c, const TField& field, const QVariant& value)
{
    if (field.IsNull() || !HasValue(value))
        return std::nullopt;
    const auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (IsText(c.pole.Type))
        return sign(QString::localeAwareCompare(FieldText(c, field), VarToStr(value)), 0);
    switch (c.pole.Type) {
    case 2:
    case 3: return sign(field.AsLargeInt(), VarToInt64(value));
    case 6:
    case 7:
    case 8:
        // Amounts exactly: a double keeps only 15 of their 19 digits.
        if (field.DataType() != ftFloat && value.typeId() != QMetaType::Double)
            return sign(field.AsCurrency().Raw(), VarToCurrency(value).Raw());
        return sign(field.AsFloat(), VarToDouble(value));
    case 11: return TDateTime::Compare(field.AsDateTime(), VarToDateTime(value));
    default: return std::nullopt;
    }
}

std::optional<int> CompareField(const TparPolaCalc& c, const TField& field, const TDataSet& dataSet,
                                const QVariant& sqlName)
{
    const TField* other = FindBySqlName(dataSet, VarToStr(sqlName));
    if (other == nullptr || other->IsNull())
        return std::nullopt;
    return CompareValue(c, field, IsText(c.pole.Type) ? QVariant(FieldText(c, *other)) : other->AsVariant());
}

bool Meets(const std::optional<int>& order, const QString& symbol)
{
    if (!order)
        return false;
    if (symbol == u"=")
        return *order == 0;
    if (symbol == u"<>")
        return *order != 0;
    if (symbol == u"<")
        return *order < 0;
    if (symbol == u">")
        return *order > 0;
    if (symbol == u"<=")
        return *order <= 0;
    return *order >= 0;
}

// A text compared with a typed wildcard value the way the SQL condition of the value compares it.
bool MeetsWildcard(const TparPolaCalc& c, const TField& field, const QString& symbol, const QString& text)
{
    if (field.IsNull())
        return false;
    if (symbol == u"=" || symbol == u"<>") {
        QString pattern;
        for (const QChar ch : LikePattern(text))
            pattern += ch == u'%' ? QStringLiteral(".*") : ch == u'_' ? QStringLiteral(".") : QRegularExpression::escape(ch);
        const bool like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                             QRegularExpression::DotMatchesEverythingOption)
                              .match(FieldText(c, field))
                              .hasMatch();
        return symbol == u"=" ? like : !like;
    }
    const QString bound = symbol.startsWith(u'<') ? WildcardPrefixHigh(text) : WildcardPrefix(text);
    return Meets(CompareValue(c, field, bound), symbol);
}

bool MeetsValue(const TparPolaCalc& c, const TField& field, const QString& symbol, const QVariant& value)
{
    if (IsText(c.pole.Type) && HasWildcard(VarToStr(value)))
        return MeetsWildcard(c, field, symbol, VarToStr(value));
    return Meets(CompareValue(c, field, value), symbol);
}

bool MeetsOne(const TparPolaCalc& c, const TDataSet& dataSet)
{
    const TField* field = FindBySqlName(dataSet, c.pole.SqlName);
    if (field == nullptr)
        return false;
    const TopKategory category = OperatorCategory(c.warunek);
    if (category == okNull) {
        const bool empty = field->IsNull() || (c.pole.Type == 1 && field->AsString().isEmpty());
        return c.warunek == OpZWartoscia ? !empty : empty;
    }
    if (category != okStandard && category != okPole)
        return true;
    const auto meets = [&](const QString& symbol, const QVariant& value) {
        return category == okPole ? Meets(CompareField(c, *field, dataSet, value), symbol)
                                  : MeetsValue(c, *field, symbol, value);
    };
    if (OperatorKind(c.warunek) == otWarunek)
        return !HasValue(c.Fwartosc1) || meets(ComparisonSymbol(c.warunek), c.Fwartosc1);
    const bool has1 = HasValue(c.Fwartosc1);
    const bool has2 = HasValue(c.Fwartosc2);
    if (!has1 && !has2)
        return true;
    if (c.warunek == OpWZakresie || c.warunek == OpWZakresiePol)
        return (!has1 || meets(QStringLiteral(">="), c.Fwartosc1)) && (!has2 || meets(QStringLiteral("<="), c.Fwartosc2));
    return (has1 && meets(QStringLiteral("<"), c.Fwartosc1)) || (has2 && meets(QStringLiteral(">"), c.Fwartosc2));
}

} // namespace

void TListaPolCalc::AddParPola(std::unique_ptr<TparPolaCalc> parPola) { FItems.push_back(std::move(parPola)); }

bool TListaPolCalc::Spelnia(const TDataSet& dataSet) const
{
    for (const auto& item : FItems)
        if (!MeetsOne(*item, dataSet))
            return false;
    return true;
}

std::unique_ptr<TparPolaCalc> WarDlaCalc(const TFilterCondition& condition)
{
    if (!condition.Column.Calculated)
        return nullptr;
    auto result = std::make_unique<TparPolaCalc>();
    result->pole = condition.Column;
    result->warunek = condition.Operator;
    const auto value = [&](const QVariant& v) {
        return condition.Column.Type == 1 && HasValue(v) ? QVariant(VarToStr(v).toUpper()) : v;
    };
    result->Fwartosc1 = value(condition.Value1);
    result->Fwartosc2 = value(condition.Value2);
    return result;
}

std::unique_ptr<TListaPolCalc> WhereCalc(const QList<TFilterCondition>& conditions)
{
    std::unique_ptr<TListaPolCalc> result;
    for (const TFilterCondition& condition : conditions)
        if (auto calc = WarDlaCalc(condition)) {
            if (!result)
                result = std::make_unique<TListaPolCalc>();
            result->AddParPola(std::move(calc));
        }
    return result;
}

void FiltrujWarunkamiCalc(TDataSet& dataSet, std::shared_ptr<const TListaPolCalc> lista)
{
    if (!lista) {
        dataSet.OnFilterRecord = nullptr;
        dataSet.SetFiltered(false);
        return;
    }
    dataSet.OnFilterRecord = [lista](TDataSet* rows, bool& accept) { accept = lista->Spelnia(*rows); };
    dataSet.SetFiltered(true);
    dataSet.Resync();
}

} // namespace UserFilter
