#pragma once

#include "platform/data/ExactSum.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The expression language of report definitions: literals ('text', "text", 12, 1.5, True, False, Null),
// references (a variable, a field of the current record, DataSet.Field), Page, PageCount, RecNo,
// RecordCount, Date, Time, Now, arithmetic (+ - * /), comparison (= <> < <= > >=), text joining (&),
// And, Or, Not, built-in functions, the aggregates Sum(x) and Count(), and the program's functions
// called by name through the resolver (Name(args) or Call('name', args)). Names ignore letter case.
// Amounts (Currency) and whole numbers are exact: + and - of an amount with an amount, a whole number or a
// literal of at most four decimals give an amount, as does an amount times a whole number; they compare, negate,
// Round (half away from zero) and Abs exactly, and an amount beyond the range is an error. A product with a
// fraction, a quotient and anything a floating value joins are floating values.
namespace RbExpr {

class TNode;

// What an expression reads while it is evaluated.
class TContext {
public:
    virtual ~TContext() = default;
    // A field of the named data set (empty: the data set of the current band); false when unknown.
    virtual bool FieldValue(const QString& dataSet, const QString& field, QVariant& value) = 0;
    virtual bool VariableValue(const QString& name, QVariant& value) = 0;
    virtual int PageNo() = 0;
    virtual int PageCount() = 0;
    virtual int RecNo() = 0;
    virtual int RecordCount() = 0;
    // The current value of an aggregate node (see TExpression::Aggregates).
    virtual QVariant AggregateValue(const TNode* node) = 0;
};

// The running value of a Sum. Amounts (Currency) and whole numbers add exactly, whole numbers joined by an
// amount becoming an amount; once a floating value takes part the sum goes on as a double. Nothing added
// reads 0.
class TSum {
public:
    void Add(const QVariant& value, const QString& expression);
    // A total beyond the range of amounts or of whole numbers is an error that names the expression.
    QVariant Value() const;

private:
    TExactSum FSum;
    QString FExpression;
};

// A parsed expression. Parsing and evaluation raise EReportError.
class TExpression {
public:
    explicit TExpression(const QString& text);
    ~TExpression();
    TExpression(TExpression&&) noexcept;
    TExpression& operator=(TExpression&&) noexcept;

    const QString& Text() const { return FText; }
    QVariant Evaluate(TContext& context) const;
    bool UsesPageCount() const { return FUsesPageCount; }
    // The Sum and Count nodes of the expression, in order.
    const std::vector<const TNode*>& Aggregates() const { return FAggregates; }

    // Sum: adds the current record's value (Null adds nothing), an argument that is no number being an error
    // that names this expression.
    void AggregateStep(const TNode* node, TContext& context, TSum& sum) const;
    static bool IsCount(const TNode* node);

private:
    QString FText;
    std::unique_ptr<TNode> FRoot;
    bool FUsesPageCount = false;
    std::vector<const TNode*> FAggregates;
};

// Evaluated as a condition: Null and empty text are false.
bool IsTrue(const QVariant& value);
// The text a value shows with a format ("0.00", "#,##0.00" for numbers, Qt date patterns for dates),
// or its default text when the format is empty.
QString DisplayText(const QVariant& value, const QString& format = {});

} // namespace RbExpr
