#include "controls/grids/Summary.h"
#include "controls/tests/KrDBGridTestSupport.h"

#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"

#include <QLayout>
#include <QScrollBar>

namespace {

using gridtest::AllColumns;

class SummaryTest : public gridtest::KrDBGridFixture {
protected:
    // The sum of the column over the rows of the condition, read by its own statement.
    Currency Sum(const QString& column, const QString& where = QString())
    {
        const QVariant v = Column(QStringLiteral("SELECT SUM(%1) FROM KONTRAH %2").arg(column, where))[0];
        return v.isNull() ? Currency() : VarToCurrency(v);
    }

    void StartSummary(TSummary& summary)
    {
        FForm.layout()->addWidget(&summary);
        summary.SetGrid(FGrid);
        summary.Start();
    }
};

TEST_F(SummaryTest, TheAllRowsSumsComeFromOneAggregateOverTheGridQuerysFromAndWhere)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA, K.DATA"), QStringLiteral("K.ID_KONTRAH"));
    FQuery->SetSqlWhereUser(QStringLiteral("K.ID_KONTRAH <> 6"));
    FQuery->Close();
    FQuery->vhOpen(QString());
    TSummary summary(&FForm);
    StartSummary(summary);
    EXPECT_EQ(summary.LocalQuery().SqlSelect(), QStringLiteral("sum(K.CENA) AS CENA0"));
    EXPECT_EQ(summary.GetSum(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH <> 6")));
    EXPECT_EQ(summary.GetSum(QStringLiteral("ID_KONTRAH")), Currency());
    EXPECT_EQ(summary.rowCount(), 1);
    EXPECT_EQ(summary.columnCount(), FGrid->ColumnCount() + 1);

    summary.CalculatedColumnsType = cd_Currency | cd_Integer;
    summary.Start();
    EXPECT_EQ(summary.LocalQuery().SqlSelect(), QStringLiteral("sum(K.ID_KONTRAH) AS ID_KONTRAH0,sum(K.CENA) AS CENA1"));
    EXPECT_EQ(summary.GetSum(QStringLiteral("ID_KONTRAH")), Currency(15));
}

TEST_F(SummaryTest, TheMarkedRowsRowComesAndGoesWithTheMarksAndReverseAllGivesAllMinusMarked)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    TSummary summary(&FForm);
    StartSummary(summary);
    EXPECT_FALSE(summary.SelectedRowShown());
    const int height = summary.height();

    ClickIndicator(1);
    ClickIndicator(4);
    EXPECT_TRUE(summary.SelectedRowShown());
    EXPECT_GT(summary.height(), height);
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH IN (2, 5)")));

    FQuery->ReverseMarkAllRows();
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("CENA")),
              Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH NOT IN (2, 5)")));
    FQuery->UnMarkAllRows(false);
    EXPECT_FALSE(summary.SelectedRowShown());
    EXPECT_EQ(summary.height(), height);

    ClickIndicator(2);
    summary.Start();
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH = 3")));
    FGrid->setFocus();
    FForm.resize(FForm.width(), 320);
    gridtest::KrDBGridFixture::Picture(FForm, QStringLiteral("summary.png"));
    ClickIndicator(2);
    EXPECT_FALSE(summary.SelectedRowShown());
}

TEST_F(SummaryTest, ItFollowsColumnMovesAndWidthsAndRestartsWhenTheQueryReopens)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    TSummary summary(&FForm);
    StartSummary(summary);
    const int offset = 1;
    const int cena = FGrid->FindColumnIndex(QStringLiteral("CENA"));
    FGrid->SetColumnMovingEnabled(true);
    FGrid->horizontalHeader()->moveSection(cena, 0);
    EXPECT_EQ(summary.item(0, offset)->text(), FieldText::CurrToStr(Sum(QStringLiteral("CENA"))));
    FGrid->horizontalHeader()->resizeSection(0, 133);
    EXPECT_EQ(summary.columnWidth(offset), 133);

    FQuery->SetSqlWhereProg(QStringLiteral("K.CENA < 50"));
    FQuery->Close();
    FQuery->vhOpen(QString());
    EXPECT_EQ(summary.GetSum(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE CENA < 50")));
}

// Scrolled to the grid's far right the sums stay under their columns, and the 11-pixel indicator cell in
// front of them stays where it was.
TEST_F(SummaryTest, TheSumsFollowTheGridsScrollingToItsFarRightAndTheIndicatorCellStays)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    FGrid->SetOptions(FGrid->Options());
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        FGrid->horizontalHeader()->resizeSection(i, 170);
    TSummary summary(&FForm);
    StartSummary(summary);
    QCoreApplication::processEvents();
    ASSERT_GT(FGrid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(summary.verticalHeader()->width(), TSummary::IndicatorColumnWidth);
    EXPECT_TRUE(summary.verticalHeader()->isVisibleTo(&summary));
    const auto shifts = [this, &summary] {
        QList<int> list;
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            list << summary.viewport()->mapTo(&FForm, QPoint(summary.columnViewportPosition(i + 1), 0)).x() -
                        FGrid->viewport()->mapTo(&FForm, QPoint(FGrid->columnViewportPosition(i), 0)).x();
        return list;
    };
    const QList<int> atLeft = shifts();
    const int indicatorAt = summary.verticalHeader()->mapTo(&FForm, QPoint(0, 0)).x();
    for (const int value : {FGrid->horizontalScrollBar()->maximum() / 2, FGrid->horizontalScrollBar()->maximum()}) {
        SCOPED_TRACE(value);
        FGrid->horizontalScrollBar()->setValue(value);
        EXPECT_EQ(summary.horizontalScrollBar()->value(), value);
        EXPECT_EQ(shifts(), atLeft);
        EXPECT_EQ(summary.verticalHeader()->mapTo(&FForm, QPoint(0, 0)).x(), indicatorAt);
    }
}

TEST_F(SummaryTest, WithItsOwnFromTheExtraConditionIsSetOnceAtEveryStart)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    TSummary summary(&FForm);
    summary.FromTableName = QStringLiteral("KONTRAH K");
    summary.AdditionalSqlWhere = QStringLiteral("K.ID_KONTRAH > 2");
    StartSummary(summary);
    summary.Start();
    summary.Start();
    EXPECT_EQ(summary.LocalQuery().SqlWhereProg(), QStringLiteral("K.ID_KONTRAH > 2"));
    EXPECT_EQ(summary.GetSum(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH > 2")));
}

TEST_F(SummaryTest, AHeaderRowNamesTheColumnsAndZerosMayBeLeftEmpty)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    TSummary summary(&FForm);
    StartSummary(summary);
    summary.SetShowHeader(true);
    EXPECT_EQ(summary.rowCount(), 2);
    EXPECT_EQ(summary.item(0, 1)->text(), QStringLiteral("ID_KONTRAH"));
    EXPECT_EQ(summary.item(0, 2)->text(), QStringLiteral("CENA"));
    summary.SetShowHeader(false);
    EXPECT_EQ(summary.rowCount(), 1);
}

} // namespace
