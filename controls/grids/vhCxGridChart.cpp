/*
 * Fills the chart level from the table view's rows: columns with a footer summary become bar
 * series, and the first grouped column gives the categories. A change of level enters through
 * OnvhCxGridActiveTabChanged, which builds the chart only when some column has a summary and
 * otherwise goes back to the table. ActualizeChart may reopen the query, so it reads the model's
 * rows only after that.
 */
#include "controls/grids/vhCxGrid.h"

#include "controls/grids/vhCxGridSummary.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QStackedWidget>
#include <QValueAxis>

#include <map>
#include <memory>

bool TvhCxGrid::HasAnyFooterSummary() const
{
    for (const TvhCxGridColumn& column : DBTableView->DataController().Columns())
        if (column.FooterKind != skNone)
            return true;
    return false;
}

void TvhCxGrid::OnvhCxGridActiveTabChanged(int level)
{
    FPages->setCurrentIndex(level);
    if (level != 1)
        return;
    if (HasAnyFooterSummary()) {
        ActualizeChart();
        return;
    }
    SetActiveLevel(0);
    Inf(QStringLiteral("Brak podsumowania jakiejkolwiek kolumny"), 100);
}

void TvhCxGrid::ActualizeChart()
{
    Global::TKlepsydraScope hourglass;
    QChart* chart = Chart();
    chart->removeAllSeries();
    // The chart is rebuilt from nothing, as axes left on it would pile up with each call. axes()
    // returns a list of its own, so removing inside the loop is fine.
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    ChartSeriesFields.clear();
    ChartDataGroupFields.clear();
    chart->setTitle(ChartTitle);

    std::vector<int> series;
    QStringList groupIndexes;
    for (int c = 0; c < ColumnCount(); ++c) {
        const TvhCxGridColumn& column = Columns()[c];
        // The prefix is compared in upper case, so a summarised "id_x" gives no series either.
        if (column.FooterKind != skNone && column.FieldName.left(3).toUpper() != QLatin1String("ID_")) {
            series.push_back(c);
            ChartSeriesFields << column.FieldName;
        }
        // The group indexes are kept sorted as texts (10 before 2), as the grid's group list keeps them.
        if (column.GroupIndex >= 0 && !groupIndexes.contains(QString::number(column.GroupIndex)))
            groupIndexes << QString::number(column.GroupIndex);
    }
    groupIndexes.sort();
    int categoryColumn = -1;
    for (int i = 0; i < groupIndexes.size(); ++i) {
        for (int c = 0; c < ColumnCount(); ++c)
            if (QString::number(Columns()[c].GroupIndex) == groupIndexes[i]) {
                ChartDataGroupFields << Columns()[c].FieldName;
                // Every grouped column is listed in ChartDataGroupFields, but only the first one
                // found makes the categories. With A at group index 0 and B at 1, the fields are A
                // and B and the bars stand for A's values.
                if (categoryColumn < 0)
                    categoryColumn = c;
            }
        // Runs for the first group index alone, so the query is reopened at most once however many
        // columns are grouped, and not at all without grouping.
        if (i == 0) {
            TvhQuery* query = Query();
            if (query != nullptr && !query->SqlFrom().isEmpty()) {
                query->vhClose(QString());
                query->SetSqlGroupBy(QString());
                query->vhOpen(QString());
            }
        }
    }

    // The categories: the values of the top data group, or one per row without grouping.
    const TvhCxGridModel& model = DBTableView->DataController();
    // Rows are gathered by their shown text, so different values with the same text share a bar.
    // Texts B, A, B give A the row 1 and B the rows 0 and 2; order takes each text once, when its
    // list is still empty.
    std::map<QString, std::vector<int>> rowsOf;
    QStringList order;
    for (int row = 0; row < model.DataRowCount(); ++row) {
        const QString category = categoryColumn >= 0 ? model.Text(row, categoryColumn) : QString::number(row + 1);
        auto& rows = rowsOf[category];
        if (rows.empty())
            order << category;
        rows.push_back(row);
    }
    // Without grouping the row numbers keep their order, since sorting them as texts would put 10
    // before 2.
    if (categoryColumn >= 0)
        order.sort();
    // A total beyond its range raises before the chart takes the series.
    auto built = std::make_unique<QBarSeries>();
    for (int c : series) {
        auto* set = new QBarSet(Columns()[c].Caption);
        // The series owns the set from here on, so both are freed if Calculate raises below.
        built->append(set);
        for (const QString& category : order) {
            std::vector<QVariant> values;
            for (int row : rowsOf[category])
                values.push_back(model.Value(row, c));
            // Bars meet their categories by position, so each set gets one value per category, in
            // the same order. With skSum, rows holding 5 and 7 give a bar of 12; a result that
            // isn't a number becomes 0.
            set->append(vhCxSummary::Calculate(Columns()[c].FooterKind, values).toDouble());
        }
    }
    QBarSeries* bars = built.release();
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis();
    categories->append(order);
    // An axis has to be in the chart, as does the series, before attachAxis can join them.
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* values = new QValueAxis();
    values->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    chart->legend()->setVisible(true);
}
