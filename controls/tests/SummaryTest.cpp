/*
 * Checks a summary table that stands under a grid and shows column totals for all rows and for the
 * marked ones. The fixture opens a query in the grid, StartSummary attaches the table and starts
 * it, and the totals are compared with sums read by separate statements or with fixed amounts.
 * Start builds an aggregate statement from the grid query's conditions, and reopening the query
 * refreshes the totals without another call. The tests also mark rows, move, resize and scroll the
 * grid's columns and expect the table to follow. Its cells are offset by one column from the
 * grid's.
 */
#include "controls/grids/Summary.h"
#include "controls/tests/KrDBGridTestSupport.h"

#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <QLayout>
#include <QScrollBar>

#include <limits>
#include <optional>

namespace {

using gridtest::AllColumns;

// Adds to the grid fixture an independent way to compute a total and the common steps for
// attaching a summary.
class SummaryTest : public gridtest::KrDBGridFixture {
protected:
    // The sum of the column over the rows of the condition, read by its own statement.
    Currency Sum(const QString& column, const QString& where = QString())
    {
        const QVariant v = Column(QStringLiteral("SELECT SUM(%1) FROM KONTRAH %2").arg(column, where))[0];
        // SUM over no rows yields NULL, which is read as a zero amount.
        return v.isNull() ? Currency() : VarToCurrency(v);
    }

    void StartSummary(TSummary& summary)
    {
        // The query should be open by now: the grid is assigned first, and Start then builds its
        // sums from that grid.
        FForm.layout()->addWidget(&summary);
        summary.SetGrid(FGrid);
        summary.Start();
    }
};

TEST_F(SummaryTest, TheAllRowsSumsComeFromOneAggregateOverTheGridQuerysFromAndWhere)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA, K.DATA"), QStringLiteral("K.ID_KONTRAH"));
    // The condition is set on the grid's query and takes effect on reopening; the summary must
    // pick it up from there.
    FQuery->SetSqlWhereUser(QStringLiteral("K.ID_KONTRAH <> 6"));
    FQuery->Close();
    FQuery->vhOpen(QString());
    TSummary summary(&FForm);
    StartSummary(summary);
    // Each amount is summed in three parts, which keeps the partial totals small: billions, the
    // rest of the whole part, and the fraction. For 12345678901.25 these are 12, 345678901 and
    // 0.25, and 12 * 1000000000 + 345678901 + 0.25 gives the amount back.
    EXPECT_EQ(summary.LocalQuery().SqlSelect(),
              QStringLiteral("sum(cast(trunc(K.CENA) as bigint) / 1000000000) AS S0A,"
                             "sum(mod(cast(trunc(K.CENA) as bigint), 1000000000)) AS S0B,sum(K.CENA - trunc(K.CENA)) AS S0C"));
    EXPECT_EQ(summary.GetSum(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH <> 6")));
    // Integer columns are not summed by default, and asking for such a column gives zero instead
    // of an error.
    EXPECT_EQ(summary.GetSum(QStringLiteral("ID_KONTRAH")), Currency());
    EXPECT_EQ(summary.rowCount(), 1);
    EXPECT_EQ(summary.columnCount(), FGrid->ColumnCount() + 1);

    // The wider choice of types takes effect at the next Start. The integer column needs no
    // splitting and takes the alias S0A, so here both columns begin their aliases with S0.
    summary.CalculatedColumnsType = cd_Currency | cd_Integer;
    summary.Start();
    EXPECT_TRUE(summary.LocalQuery().SqlSelect().startsWith(QStringLiteral("sum(K.ID_KONTRAH) AS S0A,sum(cast(trunc(K.CENA)")));
    // 15 is 1 + 2 + 3 + 4 + 5: row 6 is kept out by the user condition.
    EXPECT_EQ(summary.GetSum(QStringLiteral("ID_KONTRAH")), Currency(15));
}

// The database sums in 64 bits, so a total that fits is shown exactly whatever the rows on the way, one beyond
// the range of amounts shows the message and is handed on by no one, and the lowest amount reads back.
TEST_F(SummaryTest, AmountsAtTheEndsOfTheRangeSumExactly)
{
    // Amounts are built from decimal text, so they don't pass through a double, which could round
    // them.
    const auto amount = [](const char* text) { return Currency::FromDecimalText(QString::fromLatin1(text)); };
    // An amount is a 64-bit count of ten-thousandths, so it ends near 922337203685477.58 on either
    // side of zero. An empty Sum marks a total beyond that. Rows 1 and 2 pass the limit together
    // and the negative row 3 brings them back to 900000000000000; row 4 adds 1. Rows 5 and 6 give
    // exactly the lowest amount, and rows 3 and 5 fall below it.
    const struct {
        const char* Ids;
        std::optional<Currency> Sum;
    } cases[] = {
        {"1, 2, 3", amount("900000000000000")},
        {"3, 1, 2, 4", amount("900000000000001")},
        {"1, 2, 4", std::nullopt},
        {"5, 6", Currency::FromRaw(std::numeric_limits<int64_t>::min())},
        {"3, 5", std::nullopt},
    };
    TSummary summary(&FForm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ids);
        FQuery->Close();
        FQuery->SqlSet(QStringLiteral("K.ID_KONTRAH, K.KWOTA"), QStringLiteral("KWOTY K"),
                       QStringLiteral("K.ID_KONTRAH IN (%1)").arg(QString::fromLatin1(c.Ids)), QString(), QString(),
                       QStringLiteral("K.ID_KONTRAH"), QStringLiteral("ASC"));
        FQuery->vhOpen(QString());
        // The summary is attached only in the first round. In the later ones reopening the query
        // alone must bring new totals.
        if (summary.Grid() == nullptr) {
            FGrid->SetDataSource(&FSource);
            StartSummary(summary);
        }
        const QTableWidgetItem* cell = summary.item(0, 1 + FGrid->FindColumnIndex(QStringLiteral("KWOTA")));
        ASSERT_NE(cell, nullptr);
        if (c.Sum) {
            EXPECT_EQ(summary.GetSum(QStringLiteral("KWOTA")), *c.Sum);
            EXPECT_EQ(cell->text(), FieldText::CurrToStr(*c.Sum));
            EXPECT_EQ(cell->toolTip(), FieldText::FormatScaled(DefaultAmountFormat, c.Sum->Raw(), 4));
        } else {
            // Asking for the figure throws, while the cell and its tooltip show the message, so an
            // overflow doesn't stop the table from being filled.
            EXPECT_THROW(summary.GetSum(QStringLiteral("KWOTA")), EOverflow);
            EXPECT_EQ(cell->text(), QStringLiteral("Suma przekracza zakres kwot"));
            EXPECT_EQ(cell->toolTip(), QStringLiteral("Suma przekracza zakres kwot"));
        }
    }

    // Marked rows whose total passes the range show the message, and the next mark brings the figure back.
    FQuery->Close();
    FQuery->SqlSet(QStringLiteral("K.ID_KONTRAH, K.KWOTA"), QStringLiteral("KWOTY K"), QStringLiteral("K.ID_KONTRAH < 5"),
                   QString(), QString(), QStringLiteral("K.ID_KONTRAH"), QStringLiteral("ASC"));
    FQuery->vhOpen(QString());
    FQuery->PrepareMark();
    summary.Start();
    // Finds the cell anew on each call, so it reads what stands there after the latest click.
    // While rows are marked, row 0 is their row.
    const auto marked = [&] { return summary.item(0, 1 + FGrid->FindColumnIndex(QStringLiteral("KWOTA")))->text(); };
    // Indicator positions count from 0, so positions 0 and 1 are the rows with ids 1 and 2, which
    // are out of range without row 3.
    ClickIndicator(0);
    ClickIndicator(1);
    ASSERT_TRUE(summary.SelectedRowShown());
    EXPECT_EQ(marked(), QStringLiteral("Suma przekracza zakres kwot"));
    EXPECT_THROW(summary.GetSumZazn(QStringLiteral("KWOTA")), EOverflow);
    ClickIndicator(2);
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("KWOTA")), amount("900000000000000"));
    EXPECT_EQ(marked(), FieldText::CurrToStr(amount("900000000000000")));
    // Three of the four rows were marked, so reversing leaves only row 4 with its amount of 1.
    FQuery->ReverseMarkAllRows();
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("KWOTA")), amount("1"));
    FQuery->MarkAllRows();
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("KWOTA")), amount("900000000000001"));
}

TEST_F(SummaryTest, TheMarkedRowsRowComesAndGoesWithTheMarksAndReverseAllGivesAllMinusMarked)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    TSummary summary(&FForm);
    StartSummary(summary);
    EXPECT_FALSE(summary.SelectedRowShown());
    // Kept from before the first mark, to show that the table grows with the extra row and shrinks
    // back exactly.
    const int height = summary.height();

    // Positions 1 and 4 are the rows with ids 2 and 5.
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
    // Starting again while a row is marked must not lose the mark or its total.
    summary.Start();
    EXPECT_EQ(summary.GetSumZazn(QStringLiteral("CENA")), Sum(QStringLiteral("CENA"), QStringLiteral("WHERE ID_KONTRAH = 3")));
    FGrid->setFocus();
    FForm.resize(FForm.width(), 320);
    gridtest::KrDBGridFixture::Picture(FForm, QStringLiteral("summary.png"));
    // A second click on the same indicator removes its mark, and with the last mark the row goes
    // too.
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
    // After the move CENA is the grid's first column, so its total must stand right behind the
    // summary's leading column.
    EXPECT_EQ(summary.item(0, offset)->text(), FieldText::CurrToStr(Sum(QStringLiteral("CENA"))));
    // Column 0 of the grid lies over column 1 of the summary, which is where the width of 133 must
    // arrive.
    FGrid->horizontalHeader()->resizeSection(0, 133);
    EXPECT_EQ(summary.columnWidth(offset), 133);

    FQuery->SetSqlWhereProg(QStringLiteral("K.CENA < 50"));
    FQuery->Close();
    // No Start follows: the reopening itself must make the summary read its totals again under the
    // new condition.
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
    // Wide columns make the grid overflow its view; without that there would be nothing to scroll,
    // which the assertion below rules out.
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        FGrid->horizontalHeader()->resizeSection(i, 170);
    TSummary summary(&FForm);
    StartSummary(summary);
    // Lets pending layout events finish before positions and scroll ranges are read.
    QCoreApplication::processEvents();
    ASSERT_GT(FGrid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(summary.verticalHeader()->width(), TSummary::IndicatorColumnWidth);
    EXPECT_TRUE(summary.verticalHeader()->isVisibleTo(&summary));
    // For each column, the distance between its left edge in the summary and in the grid, both
    // measured in the form's coordinates so that they can be compared.
    const auto shifts = [this, &summary] {
        QList<int> list;
        for (int i = 0; i < FGrid->ColumnCount(); ++i)
            list << summary.viewport()->mapTo(&FForm, QPoint(summary.columnViewportPosition(i + 1), 0)).x() -
                        FGrid->viewport()->mapTo(&FForm, QPoint(FGrid->columnViewportPosition(i), 0)).x();
        return list;
    };
    // The distances at the left end are the standard. The test asks that they stay the same, not
    // that they are zero.
    const QList<int> atLeft = shifts();
    const int indicatorAt = summary.verticalHeader()->mapTo(&FForm, QPoint(0, 0)).x();
    for (const int value : {FGrid->horizontalScrollBar()->maximum() / 2, FGrid->horizontalScrollBar()->maximum()}) {
        SCOPED_TRACE(value);
        FGrid->horizontalScrollBar()->setValue(value);
        // A scroll bar cuts a value to its own range, so this also shows that the summary can
        // scroll as far as the grid.
        EXPECT_EQ(summary.horizontalScrollBar()->value(), value);
        EXPECT_EQ(shifts(), atLeft);
        EXPECT_EQ(summary.verticalHeader()->mapTo(&FForm, QPoint(0, 0)).x(), indicatorAt);
    }
}

TEST_F(SummaryTest, WithItsOwnFromTheExtraConditionIsSetOnceAtEveryStart)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA"), QStringLiteral("K.ID_KONTRAH"));
    TSummary summary(&FForm);
    // The table has the alias K because both the summed fields and the extra condition refer to
    // it.
    summary.FromTableName = QStringLiteral("KONTRAH K");
    summary.AdditionalSqlWhere = QStringLiteral("K.ID_KONTRAH > 2");
    StartSummary(summary);
    // If every Start appended the condition, it would appear three times by now. The whole text is
    // compared to rule that out.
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
    // The header takes row 0 and is added at once, without a new Start, so any code reading totals
    // by row number must allow for it.
    EXPECT_EQ(summary.rowCount(), 2);
    EXPECT_EQ(summary.item(0, 1)->text(), QStringLiteral("ID_KONTRAH"));
    EXPECT_EQ(summary.item(0, 2)->text(), QStringLiteral("CENA"));
    summary.SetShowHeader(false);
    EXPECT_EQ(summary.rowCount(), 1);
}

} // namespace
