/*
 * Gives grid tests a small sales table and a form whose grid reads it through a query and a data
 * source. Constructing the fixture wires these objects together but opens nothing. A test then
 * calls Open, or OpenWith to apply settings and columns as well, and only after that is there an
 * open query and an exposed window.
 */
#pragma once

#include "controls/grids/vhCxGrid.h"
#include "controls/tests/ControlsTestSupport.h"
#include "database/tests/FirmaTest.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/FormatSettings.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace cxgridtest {

// Sales in three regions, amounts and quantities, one row per sale.
inline QString SalesSchema()
{
    // KWOTA adds up to 1300.75 for Północ, 2010.00 for Południe and -50.00 for Zachód, 3260.75 in
    // all; ILOSC adds up to 18.
    return QStringLiteral(R"(
CREATE TABLE SPRZEDAZ (ID_SPRZEDAZ INTEGER NOT NULL, REGION VARCHAR(20), KLIENT VARCHAR(40), KWOTA NUMERIC(15,2),
  ILOSC INTEGER, DATA DATE, CONSTRAINT PK_SPRZEDAZ PRIMARY KEY (ID_SPRZEDAZ));
INSERT INTO SPRZEDAZ VALUES (1, 'Północ', 'Abc', 100.50, 2, '2026-01-05');
INSERT INTO SPRZEDAZ VALUES (2, 'Południe', 'Bolek', 2000.00, 5, '2026-02-10');
INSERT INTO SPRZEDAZ VALUES (3, 'Północ', 'Celina', 1200.25, 1, '2026-03-15');
INSERT INTO SPRZEDAZ VALUES (4, 'Zachód', 'Dąb', -50.00, 3, '2026-04-20');
INSERT INTO SPRZEDAZ VALUES (5, 'Południe', 'Ela', 10.00, 7, '2026-05-25');
GRANT ALL ON SPRZEDAZ TO PUBLIC;
)");
}

// An embedded database, a shown form holding an advanced grid over the sales query.
class CxGridFixture : public vhdbtest::TFirmaTest {
protected:
    explicit CxGridFixture(const QString& schema = SalesSchema()) : TFirmaTest(schema)
    {
        // FFormat is constructed before this body and destroyed after the destructor's, so it
        // spans these changes to the shared settings.
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = QChar(0x00A0);
        FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        FormatSettings().DateSeparator = u'-';
        FQuery = std::make_unique<TvhQuery>();
        FQuery->SetTransaction(&FTr);
        FQuery->SetIdColumns(QStringLiteral("ID_SPRZEDAZ"));
        FQuery->SetPrimaryTableName(QStringLiteral("SPRZEDAZ"));
        FSource.SetDataSet(FQuery.get());
        FForm.resize(760, 360);
        auto* layout = new QVBoxLayout(&FForm);
        FGrid = new TvhCxGrid(&FForm);
        layout->addWidget(FGrid);
    }
    ~CxGridFixture() override
    {
        // The grid goes first: left to FForm, it would outlive the query reset on the next line.
        // Deleting it also takes it out of FForm's children, so it is not deleted twice.
        delete FGrid;
        FQuery.reset();
    }

    void Open(const QString& orderBy = QStringLiteral("S.ID_SPRZEDAZ"))
    {
        FQuery->SqlSet(QStringLiteral("S.ID_SPRZEDAZ, S.REGION, S.KLIENT, S.KWOTA, S.ILOSC, S.DATA"),
                       QStringLiteral("SPRZEDAZ S"), QString(), QString(), QString(), orderBy, QStringLiteral("ASC"));
        // ASSERT_TRUE returns from this function only, not from the test that called it.
        ASSERT_TRUE(FQuery->vhOpen(QString()));
        FGrid->SetDataSource(&FSource);
        FForm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }

    // Opens with a layout and settings, as the grid window manager does.
    void OpenWith(const QString& settings, const QString& columns = QString())
    {
        Open();
        FGrid->PropSaverParams.SetAsString(settings);
        FGrid->SetColumnsStr(columns);
        FGrid->ActualizeColumns(0);
    }

    static void Picture(QWidget& widget, const QString& name)
    {
        // The folder is relative to the working directory. The name needs an image suffix, from
        // which save() picks the format.
        QDir().mkpath(QStringLiteral("pictures"));
        EXPECT_TRUE(widget.grab().save(QStringLiteral("pictures/") + name));
    }

    TFormatSettingsGuard FFormat;
    std::unique_ptr<TvhQuery> FQuery;
    TDataSource FSource;
    QWidget FForm;
    TvhCxGrid* FGrid = nullptr;
};

// Covers the six fields that Open selects, in the same order.
inline const QString SalesColumns =
    QStringLiteral("ID_SPRZEDAZ:40;REGION:90;KLIENT:120;KWOTA:90;ILOSC:60;DATA:90");

} // namespace cxgridtest
