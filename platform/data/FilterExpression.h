#pragma once

#include "platform/data/DataTypes.h"

#include <QString>

#include <memory>

class TDataSet;

// A parsed filter expression bound to a data set's fields; evaluated on the data set's active record.
class TFilterExpression {
public:
    // Raises EDatabaseError for a malformed expression or an unknown field.
    TFilterExpression(TDataSet& dataSet, const QString& text, TFilterOptions options);
    ~TFilterExpression();
    TFilterExpression(const TFilterExpression&) = delete;
    TFilterExpression& operator=(const TFilterExpression&) = delete;

    bool Evaluate() const;

    struct TNode;

private:
    std::unique_ptr<TNode> FRoot;
};
