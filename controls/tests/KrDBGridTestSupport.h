/*
 * Builds what the grid tests share: a Firebird database with contractors and extreme amounts, a
 * query over it, and a form holding the grid. The constructor joins query, data source and grid,
 * but nothing is read until Open composes the SQL, opens the query and shows the form. After that
 * the helpers look at the result from two sides, through the grid's model or through a transaction
 * of their own, and the click helpers send real mouse events to the header viewports, which need
 * that shown form.
 */
#pragma once

#include "controls/grids/KrDBGrid.h"
#include "controls/grids/KrDBGridHooks.h"
#include "database/tests/FirmaTest.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/firebird/FbStatement.h"
#include "platform/rtl/FormatSettings.h"

#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace gridtest {

// A small picture, stored in the blob column of one row.
inline QByteArray PictureBytes()
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Contractors with ids, texts (one holding a line break), NUMERIC(15,2) amounts, dates and a picture; amounts
// at the ends of their range.
inline QString Schema()
{
    // The only placeholder, %1, takes the picture as hex digits inside Firebird's x'..' literal.
    // The KWOTY values sit at the edge of NUMERIC(18,4), a 64-bit integer scaled by 10000:
    // -922337203685477.5808 is the lowest one, and rows 1 and 2 together make 1.8e19 in scaled
    // units, past the limit of about 9.22e18, although the sum of all six rows fits again.
    return QStringLiteral(R"(
CREATE TABLE KONTRAH (ID_KONTRAH INTEGER NOT NULL, KOD VARCHAR(20), NAZWA VARCHAR(60), CENA NUMERIC(15,2),
  DATA DATE, OPIS VARCHAR(200), OBRAZ BLOB SUB_TYPE 0, CONSTRAINT PK_KONTRAH PRIMARY KEY (ID_KONTRAH));
INSERT INTO KONTRAH VALUES (1, 'K01', 'Abc', 12.50, '2026-01-05', 'jeden', x'%1');
INSERT INTO KONTRAH VALUES (2, 'K02', 'abd', 100.00, '2026-02-10', 'dwa' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'wiersze', NULL);
INSERT INTO KONTRAH VALUES (3, 'K03', 'Bolek', 7.25, '2026-03-15', NULL, NULL);
INSERT INTO KONTRAH VALUES (4, 'K04', 'Celina', 0.75, '2026-04-20', 'cztery', NULL);
INSERT INTO KONTRAH VALUES (5, 'K05', 'Dąb', 1000.10, '2026-05-25', 'pięć', NULL);
INSERT INTO KONTRAH VALUES (6, 'K06', 'Ela', 3.00, '2026-06-30', 'sześć', NULL);
GRANT ALL ON KONTRAH TO PUBLIC;
CREATE TABLE KWOTY (ID_KONTRAH INTEGER NOT NULL PRIMARY KEY, KWOTA NUMERIC(18,4));
INSERT INTO KWOTY VALUES (1, 900000000000000);
INSERT INTO KWOTY VALUES (2, 900000000000000);
INSERT INTO KWOTY VALUES (3, -900000000000000);
INSERT INTO KWOTY VALUES (4, 1);
INSERT INTO KWOTY VALUES (5, -922337203685477.5808);
INSERT INTO KWOTY VALUES (6, 0);
GRANT ALL ON KWOTY TO PUBLIC;
)")
        .arg(QString::fromLatin1(PictureBytes().toHex()));
}

// The query of the list: its fields carry their SQL names "K.COLUMN".
class TKontrahQuery : public TvhQuery {
public:
    using TvhQuery::TvhQuery;

protected:
    // Sets the origins before calling the base, so its after-open step already finds them: KOD
    // becomes "K.KOD". The prefix must match the alias that Open gives the table.
    void DoAfterOpen() override
    {
        for (int i = 0; i < FieldCount(); ++i)
            Fields()[i]->SetOrigin(QStringLiteral("K.") + Fields()[i]->FieldName());
        TvhQuery::DoAfterOpen();
    }
};

// An embedded database, a shown form holding the grid over the contractors' query, and independent SQL.
class KrDBGridFixture : public vhdbtest::TFirmaTest {
protected:
    KrDBGridFixture() : TFirmaTest(Schema())
    {
        // These settings are global. FFormat, being a member, is constructed before this body
        // changes them.
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        FormatSettings().DateSeparator = u'-';
        FQuery = std::make_unique<TKontrahQuery>();
        FQuery->SetTransaction(&FTr);
        FQuery->SetIdColumns(QStringLiteral("ID_KONTRAH"));
        FQuery->SetPrimaryTableName(QStringLiteral("KONTRAH"));
        FSource.SetDataSet(FQuery.get());
        FForm.resize(700, 260);
        auto* layout = new QVBoxLayout(&FForm);
        FGrid = new TKrDBGrid(&FForm);
        layout->addWidget(FGrid);
    }
    ~KrDBGridFixture() override
    {
        // The grid goes first, while the query and source it shows still exist; deleting it also
        // takes it off FForm, which would otherwise delete its child later. The query follows
        // while the base class still holds the transaction it uses.
        delete FGrid;
        FQuery.reset();
        // The hooks are global too, so anything a test installed would otherwise stay for the next
        // one.
        KrDBGridHooks = TKrDBGridHooks();
    }

    // Columns in select and orderBy use the alias K. The ASSERT at the end leaves only this
    // method, so a calling test runs on after a failure here.
    void Open(const QString& select, const QString& orderBy, const QString& orderType = QStringLiteral("ASC"))
    {
        FQuery->SqlSet(select, QStringLiteral("KONTRAH K"), QString(), QString(), QString(), orderBy, orderType);
        FQuery->vhOpen(QString());
        FGrid->SetDataSource(&FSource);
        FForm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    }

    // The first column of every row of sql, as another transaction reads it.
    QList<QVariant> Column(const QString& sql, int column = 0)
    {
        TFbTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        // Read committed: a change posted in FTr appears here only once FTr has committed.
        reader.SetTPBMode(TTPBMode::tpbReadCommitted);
        reader.StartTransaction();
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&reader);
        statement.SetSQL(sql);
        QList<QVariant> values;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            values << statement.Field(column).Value();
        statement.Close();
        reader.Commit();
        return values;
    }

    // The ids of the grid's rows in their order.
    QList<QVariant> GridIds()
    {
        QList<QVariant> ids;
        const int column = FGrid->FindColumnIndex(QStringLiteral("ID_KONTRAH"));
        // Goes through the displayed text, so the list compares directly with plain integers.
        for (int row = 0; row < FGrid->GridModel()->rowCount(); ++row)
            ids << FGrid->GridModel()->CellText(row, column).toInt();
        return ids;
    }

    void ClickTitle(const QString& fieldName)
    {
        QHeaderView* header = FGrid->horizontalHeader();
        const int index = FGrid->FindColumnIndex(fieldName);
        // Section positions are relative to the viewport, and the middle of a section keeps the
        // click away from its edges, where a header starts resizing.
        const QPoint at(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    void ClickIndicator(int row)
    {
        QHeaderView* indicator = FGrid->verticalHeader();
        const QPoint at(indicator->width() / 2,
                        indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2);
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, at);
    }

    static void Picture(QWidget& widget, const QString& name)
    {
        QDir().mkpath(QStringLiteral("pictures"));
        EXPECT_TRUE(widget.grab().save(QStringLiteral("pictures/") + name));
    }

    TFormatSettingsGuard FFormat;
    std::unique_ptr<TKontrahQuery> FQuery;
    TDataSource FSource;
    QWidget FForm;
    TKrDBGrid* FGrid = nullptr;
};

inline const QString AllColumns =
    QStringLiteral("K.ID_KONTRAH, K.KOD, K.NAZWA, K.CENA, K.DATA, K.OPIS, K.OBRAZ");

} // namespace gridtest
