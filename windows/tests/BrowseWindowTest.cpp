#include "windows/browse/DataSetTableModel.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/forms/ModalResult.h"
#include "windows/forms/WindowRights.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

QString ListSchema()
{
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (10001, 'Polska');
INSERT INTO KRAJ VALUES (10002, 'Czechy');
INSERT INTO KRAJ VALUES (10003, 'Słowacja');
GRANT ALL ON KRAJ TO PUBLIC;
)");
}

// The delete module of a country.
class TDmKraj : public TDmEdycjaV2 {
public:
    using TDmEdycjaV2::TDmEdycjaV2;

protected:
    void AfterCreateDM() override
    {
        FQuery.SetPrimaryTableName(QStringLiteral("KRAJ"));
        FQuery.SetIdColumns(QStringLiteral("ID_KRAJ"));
        FQuery.SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = :ID"));
        FQuery.SetTransaction(TransactionEdit());
        FQuery.Params().Items(0).SetAsInteger(0);
        FQuery.vhOpen(QString());
        FQuery.CreateEditable(TransactionEdit(), true, false, false);
        FQuery.vhClose(QString());
        SetEditQuery(&FQuery);
    }

private:
    TvhQuery FQuery;
};

// The list of countries.
class TKrajeList : public TfRE_formaBazyProsta {
public:
    TKrajeList(TvhTransaction& transaction, bool dictionary)
    {
        SetWindowId(4561);
        Mcreate(dictionary);
        QueryMain()->SetPrimaryTableName(QStringLiteral("KRAJ"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KRAJ"));
        QueryMain()->SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QString(), QString(), QString(),
                            QStringLiteral("ID_KRAJ"));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
        DMedycjaClass = [] { return TDmEdycjaV2::Create<TDmKraj>(); };
    }
};

class BrowseWindowTest : public ::testing::Test {
protected:
    BrowseWindowTest() : FFile(ListSchema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~BrowseWindowTest() override
    {
        JestPrawoDoAkcjiOknaHandler = nullptr;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(BrowseWindowTest, TheGridReadsTheRowsWithoutMovingTheQuery)
{
    TKrajeList list(FTr, false);
    TDataSetTableModel& model = *list.GridModel();
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 2);
    list.QueryMain()->SetRecNo(2);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Słowacja"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID_KRAJ"));
    EXPECT_EQ(list.QueryMain()->RecNo(), 2);
}

TEST_F(BrowseWindowTest, ADictionaryRunStandsOnTheGivenIdAndAnswersTheChosenRow)
{
    TKrajeList list(FTr, true);
    EXPECT_TRUE(list.FTylkoAktywne);
    int32_t id = 10002;
    int startRow = -1;
    wintest::WhenModal([&](QWidget*) {
        startRow = list.DBGrid()->currentIndex().row();
        list.DBGrid()->setFocus();
        QTest::keyClick(list.DBGrid(), Qt::Key_Down);
        QTest::keyClick(list.DBGrid(), Qt::Key_Return);
    });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_KRAJ"), id), drOk);
    EXPECT_EQ(startRow, 1);
    EXPECT_EQ(id, 10003);

    wintest::WhenModal([&](QWidget*) { QTest::keyClick(list.DBGrid(), Qt::Key_Escape); });
    EXPECT_EQ(list.ShowStdDictionaryWnd(QStringLiteral("ID_KRAJ"), id), drCancel);
    EXPECT_EQ(id, 0);
}

TEST_F(BrowseWindowTest, TheDeleteKeyGoesToTheEditModuleWhenTheRightIsGranted)
{
    wintest::TMessages messages({TKomButtonType::kTak});
    TKrajeList list(FTr, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.DBGrid()->setFocus();
    bool granted = false;
    QList<int> asked;
    JestPrawoDoAkcjiOknaHandler = [&](int32_t window, int32_t action, bool) {
        asked << window << action;
        return granted;
    };
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_EQ(asked, QList<int>({4560, 4}));
    EXPECT_EQ(list.GridModel()->rowCount(), 3);
    granted = true;
    QTest::keyClick(list.DBGrid(), Qt::Key_F8);
    EXPECT_EQ(list.GridModel()->rowCount(), 2);
    EXPECT_EQ(list.GridModel()->data(list.GridModel()->index(0, 1)).toString(), QStringLiteral("Czechy"));
    EXPECT_TRUE(PresetAnswers.isEmpty());
    list.FDisablePrawa = true;
    EXPECT_TRUE(list.SprawdzPrawo(4560, 4, false));
    list.hide();
}

} // namespace
