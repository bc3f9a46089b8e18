#pragma once

#include "platform/reportengine/RbData.h"
#include "platform/reportengine/RbDefinition.h"
#include "platform/reportengine/RbExpression.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QRectF>
#include <map>
#include <vector>

// The banded layout: bands placed on pages from the data, with page breaks, groups, page headers and
// footers. Each page goes to a sink as soon as it is complete, so an output never holds more than one
// page; when an expression needs the page count, a first pass that keeps only the page numbers runs
// before.
namespace RbLayout {

enum class TItemKind { Text, Line, Rect, Image };

struct TItem {
    TItemKind Kind = TItemKind::Text;
    // Millimetres from the page's top left corner.
    QRectF Rect;
    QString Text;
    Rb::TFontSpec Font;
    Rb::TAlign Align = Rb::TAlign::Left;
    bool WordWrap = false;
    bool Border = false;
    double PenWidth = 0.3;
    QImage Image;
};

struct TPage {
    std::vector<TItem> Items;
};

struct TDocument {
    Rb::TPageSetup Page;
    std::vector<TPage> Pages;
    // The detail records as the data fields of the detail band show them, left to right.
    QStringList DataColumns;
    std::vector<QVariantList> DataRows;
};

// Takes the layout's output in order: the data columns once before anything else, every data row as
// its detail band prints, every page once it is complete.
class TSink {
public:
    virtual ~TSink() = default;
    virtual void Columns(const QStringList& columns) = 0;
    virtual void DataRow(const QVariantList& row) = 0;
    virtual void Page(const TPage& page) = 0;
};

// What a report hands the layout for one output.
struct TInput {
    const Rb::TDefinition* Definition = nullptr;
    // Tables by data-set name in upper case.
    const std::map<QString, RbData::TTable>* Tables = nullptr;
    // Texts set by tag (SetComponentValue), by editable memo name and by variable name, keys in upper case.
    const QHash<QString, QString>* TagValues = nullptr;
    const QHash<QString, QString>* MemoTexts = nullptr;
    const QHash<QString, QString>* VariableTexts = nullptr;
};

// The context in which a report's expressions run: the current record of each table, the report's
// variables and the page numbers.
class TEvalContext : public RbExpr::TContext {
public:
    explicit TEvalContext(const TInput& input);
    ~TEvalContext() override;

    void SetDetailSet(const QString& name) { FDetailSet = name.toUpper(); }
    void SetRow(int row)
    {
        FRow = row;
        FVariableEvaluations = 0;
    }
    void SetPage(int page, int count)
    {
        FPage = page;
        FPageCount = count;
    }
    using TAggregateReader = std::function<QVariant(const RbExpr::TNode*)>;
    void SetAggregateReader(TAggregateReader reader) { FAggregates = std::move(reader); }

    bool FieldValue(const QString& dataSet, const QString& field, QVariant& value) override;
    bool VariableValue(const QString& name, QVariant& value) override;
    int PageNo() override { return FPage; }
    int PageCount() override { return FPageCount; }
    int RecNo() override { return FRow + 1; }
    int RecordCount() override;
    QVariant AggregateValue(const RbExpr::TNode* node) override;

private:
    struct TFieldPlace {
        QString DataSet;
        QString Field;
        QString DetailSet;
        const RbData::TTable* Table = nullptr;
        int Column = -1;
        bool Detail = false;
    };

    const TInput& FInput;
    QString FDetailSet = QStringLiteral("DANE");
    std::vector<TFieldPlace> FFieldPlaces;
    int FRow = 0;
    int FPage = 0;
    int FPageCount = 0;
    // The variables being evaluated, outermost first: a name met again is a cycle.
    QStringList FVariableChain;
    // Variables that use others several times multiply the work: it is counted since the row was set.
    int FVariableEvaluations = 0;
    std::map<QString, RbExpr::TExpression> FVariableExpressions;
    TAggregateReader FAggregates;
};

// Lays the report out into the sink; answers the number of pages.
int Run(const TInput& input, TSink& sink);
// The whole document in memory, for the preview and the printer.
TDocument Run(const TInput& input);

// The value of an expression over all the detail records: aggregates summed over every record, the
// last record current (the first when there is none).
QVariant EvaluateOverData(const TInput& input, const QString& expression);

} // namespace RbLayout
