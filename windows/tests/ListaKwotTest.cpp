#include "controls/edits/QEdit.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "controls/grids/Summary.h"
#include "windows/browse/fRE_Zlicz.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"
#include "windows/filters/FilterWindow.h"

#include "database/DefFields.h"
#include "database/tests/FirmaTest.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/WindowRights.h"
#include "platform/data/Field.h"
#include "platform/data/Variants.h"
#include "platform/rtl/FormatSettings.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Names with Polish letters in either case, equal names, apostrophes, % and _, and NULLs.
const char* const Slowa[] = {"Łódź", "łódka", "ŁÓDŹ", "Żółw", "źdźbło", "Ćma", "ślimak", "O'Brien", "100% kawy",
                             "a_b",  "Abc",   "abc",  "Ąbc",  "Zebra", "łopata", "Łoś"};

// Three hundred positions under the alias "L": rows 1 and 2 hold amounts that together pass the range, row 3
// brings them back; the rest are small amounts of four decimals, -0.5, 0.5 and amounts between.
QString Schema()
{
    QString ddl = QStringLiteral(
        "CREATE TABLE POZKWOT (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(18,4), "
        "VAT NUMERIC(18,4));\nGRANT ALL ON POZKWOT TO PUBLIC;\n"
        "INSERT INTO POZKWOT VALUES (1, 'Duża', 900000000000000, 1);\n"
        "INSERT INTO POZKWOT VALUES (2, 'Duża', 900000000000000, 2);\n"
        "INSERT INTO POZKWOT VALUES (3, 'Ujemna', -900000000000000, 3);\n");
    for (int id = 4; id <= 300; ++id) {
        const int slowo = id % int(std::size(Slowa));
        const QString nazwa = id % 37 == 0 ? QStringLiteral("NULL")
                                           : QStringLiteral("'%1 %2'").arg(QString::fromUtf8(Slowa[slowo]))
                                                 .arg(id % 7)
                                                 .replace(QStringLiteral("O'B"), QStringLiteral("O''B"));
        // -0.5, 0.5, then amounts from -1.25 to 1.5 in steps of 0.0625 and a few of four decimals.
        const QString kwota = id % 11 == 0 ? QStringLiteral("-0.5")
                              : id % 13 == 0 ? QStringLiteral("0.5")
                              : id % 17 == 0 ? QStringLiteral("-12345.6789")
                                             : QString::number(-1.25 + (id % 45) * 0.0625, 'f', 4);
        ddl += QStringLiteral("INSERT INTO POZKWOT VALUES (%1, %2, %3, %4);\n").arg(id).arg(nazwa, kwota).arg(id % 5);
    }
    // Two last rows whose tax together passes the range.
    ddl += QStringLiteral("INSERT INTO POZKWOT VALUES (301, 'Wielki VAT', 1, 900000000000000);\n"
                          "INSERT INTO POZKWOT VALUES (302, 'Wielki VAT', 2, 900000000000000);\n");
    return ddl;
}

int32_t Definicja()
{
    static const int32_t id = [] {
        auto pol = std::make_shared<TdefPol>();
        const QString none;
        pol->DodajPoleDef("ID", ftInteger, 0, true, true, "Id", none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("NAZWA", ftString, 40, false, true, "Nazwa", none, none, rpData, rwInne, false, false);
        pol->DodajPoleDef("KWOTA", ftBCD, 4, false, true, "Kwota", none, none, rpData, rwCztery, false, false);
        pol->DodajPoleDef("VAT", ftBCD, 4, false, true, "Vat", none, none, rpData, rwCztery, false, false);
        return RegisterDefTabeli("POZKWOT", QString(), pol);
    }();
    return id;
}

// A list whose fields come from the definitions under the alias, as the program's own lists make them, with
// the sum bar under its grid.
class TListaKwot : public TfRE_formaBazyProsta {
public:
    explicit TListaKwot(TvhTransaction& transaction) : FTransaction(transaction)
    {
        SetWindowId(7791);
        setWindowTitle(QStringLiteral("Pozycje"));
    }
    void Mcreate(bool Dictionary) override
    {
        TfRE_formaBazyProsta::Mcreate(Dictionary);
        TvhQuery& query = *QueryMain();
        query.SetPrimaryTableName(QStringLiteral("POZKWOT"));
        query.SetIdColumns(QStringLiteral("ID"));
        query.SqlSet(QStringLiteral("L.ID, L.NAZWA, L.KWOTA, L.VAT"), QStringLiteral("POZKWOT L"), QString(), QString(),
                     QString(), QStringLiteral("L.ID"));
        query.AddFields(Definicja(), QStringLiteral("*"), QStringLiteral("L"));
        query.SetTransaction(&FTransaction);
        query.vhOpen(QString());
        RefreshGrid();
        PrepareMark(&query, QStringLiteral("ID"));
    }
    int GetTypPodsumowania() const override { return 2; }
    QString GetKolumnyPodsumowania() const override { return QStringLiteral(";KWOTA;"); }

private:
    TvhTransaction& FTransaction;
};

class ListaKwotTest : public vhdbtest::TFirmaTest {
protected:
    ListaKwotTest() : TFirmaTest(Schema())
    {
        FormatSettings().DecimalSeparator = u',';
        JestPrawoDoAkcjiOknaHandler = [](int32_t, int32_t, bool) { return true; };
        FList = std::make_unique<TListaKwot>(FTr);
        FList->Mcreate(false);
        FList->resize(700, 400);
        FList->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FList.get()));
        FList->DBGrid()->setFocus();
    }
    ~ListaKwotTest() override
    {
        FList.reset();
        JestPrawoDoAkcjiOknaHandler = nullptr;
    }

    // The values of the first column of the statement, read by another transaction.
    QList<QVariant> Sql(const QString& sql)
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&FDb);
        reader.StartTransaction();
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&reader);
        statement.SetSQL(sql);
        QList<QVariant> values;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            values << statement.Field(0).Value();
        statement.Close();
        reader.Commit();
        return values;
    }
    // Added here, wider than the server's SUM, which stops at a total passing the range on the way.
    Currency Suma(const QString& where)
    {
        __int128 sum = 0;
        for (const QVariant& kwota : Sql(QStringLiteral("SELECT KWOTA FROM POZKWOT L WHERE ") + where))
            sum += kwota.isNull() ? 0 : VarToCurrency(kwota).Raw();
        return *Currency::FromWide(sum);
    }
    TvhQuery& Query() const { return *FList->QueryMain(); }
    int Id() const { return Query().FieldByName(QStringLiteral("ID"))->AsInteger(); }

    void ClickTitle(const QString& fieldName)
    {
        TKrDBGrid* grid = FList->DBGrid();
        QHeaderView* header = grid->horizontalHeader();
        const int index = grid->FindColumnIndex(fieldName);
        const QPoint at(header->sectionViewportPosition(index) + header->sectionSize(index) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Marks by the keys the row every step rows further down, count times; the ids marked.
    QStringList Zaznacz(int step, int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i) {
            for (int s = 0; s < step; ++s)
                QTest::keyClick(FList->DBGrid(), Qt::Key_Down);
            ids << QString::number(Id());
            QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
        }
        return ids;
    }

    // Types the letters as a keyboard does, Polish ones included.
    static void Pisz(QWidget* widget, const QString& letters)
    {
        for (const QChar letter : letters)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(letter.toUpper().unicode()), QString(letter),
                                Qt::NoModifier);
    }

    // "Zlicz" of the marked rows, the operation's operands chosen by their titles; the messages it shows.
    QStringList Zlicz(const QString& first, const QString& second,
                      const std::function<void(TvhQuery&)>& modify = nullptr)
    {
        wintest::TMessages messages;
        // Results shown instead of the refusal are closed, so that the next count can run.
        QTimer results;
        QObject::connect(&results, &QTimer::timeout, [] {
            if (auto* spis = qobject_cast<tfRE_ZliczSpis*>(QApplication::activeModalWidget()))
                spis->reject();
        });
        results.start(10);
        wintest::WhenModal([&](QWidget* modal) {
            auto& dialog = *static_cast<TfRE_Zlicz*>(modal);
            EXPECT_TRUE(dialog.RB_Zaznacz->isChecked());
            dialog.FModifyQueryProc = modify;
            QTest::mouseClick(dialog.RB_LiczOraz, Qt::LeftButton);
            dialog.CB_Oper->setCurrentIndex(0);
            dialog.CB_KolOper->setCurrentIndex(dialog.CB_KolOper->findText(first));
            dialog.CB_KolOper2->setCurrentIndex(dialog.CB_KolOper2->findText(second));
            QTest::mouseClick(dialog.BBzapisz, Qt::LeftButton);
        });
        QTest::keyClick(FList->DBGrid(), Qt::Key_L, Qt::ControlModifier);
        return messages.Texts;
    }

    std::unique_ptr<TListaKwot> FList;
};

// After a click on a title the list is ordered by "L.NAZWA": letters typed find the first row of that order
// which starts with them, Polish letters in either case, both ways of the order.
TEST_F(ListaKwotTest, FingerSearchAfterATitleClickFindsTheRowInTheClickedOrder)
{
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(int(order));
        ClickTitle(QStringLiteral("NAZWA"));
        ASSERT_EQ(Query().SqlOrderBy(), QStringLiteral("L.NAZWA"));
        ASSERT_EQ(Query().SqlOrderType(), order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        QTest::keyClick(FList->DBGrid(), Qt::Key_Escape);
        QTest::keyClick(FList->DBGrid(), Qt::Key_Home, Qt::ControlModifier);
        Pisz(FList->DBGrid(), QStringLiteral("łó"));
        EXPECT_EQ(FList->DBGrid()->SearchStr(), QStringLiteral("łó"));
        EXPECT_EQ(FList->DBGrid()->SearchFieldName(), QStringLiteral("NAZWA"));
        // The first row of the list's own order whose name starts with the letters, in either case.
        TDataSetTableModel& model = *FList->DBGrid()->GridModel();
        model.FetchAllRows();
        const int column = FList->DBGrid()->FindColumnIndex(QStringLiteral("NAZWA"));
        int first = -1;
        for (int row = 0; row < model.rowCount() && first < 0; ++row)
            if (model.CellText(row, column).startsWith(QStringLiteral("łó"), Qt::CaseInsensitive))
                first = row;
        ASSERT_GE(first, 0);
        EXPECT_EQ(Query().RecNo(), first + 1);
        EXPECT_TRUE(Query().FieldByName(QStringLiteral("NAZWA"))->AsString().startsWith(QStringLiteral("ŁÓ"),
                                                                                       Qt::CaseInsensitive));
        // A letter that matches nothing is dropped and the row stays.
        const int id = Id();
        QTest::keyClick(FList->DBGrid(), Qt::Key_Q);
        EXPECT_EQ(FList->DBGrid()->SearchStr(), QStringLiteral("łó"));
        EXPECT_EQ(Id(), id);
    }
}

// "-0,5" and "0,5" typed into "Kwota w zakresie" keep their decimals: the list shows the rows of that range.
TEST_F(ListaKwotTest, AnAmountTypedInTheFilterWindowKeepsItsDecimals)
{
    QStringList typed;
    wintest::WhenModal([&typed](QWidget* modal) {
        auto* window = qobject_cast<TformaParPol*>(modal);
        ASSERT_NE(window, nullptr);
        TparPola* row = window->LPP()->Row(0);
        row->FieldCombo()->setCurrentIndex(row->FieldCombo()->findText(QStringLiteral("Kwota")));
        row->OperCombo()->setCurrentIndex(row->OperCombo()->findText(QStringLiteral("w zakresie")));
        for (const auto& [nr, text] : {std::pair{1, "-0,5"}, std::pair{2, "0,5"}}) {
            row->ValueEdit(nr)->setFocus();
            QTest::keyClicks(row->ValueEdit(nr), QString::fromLatin1(text));
            typed << row->ValueEdit(nr)->text();
        }
        QTest::mouseClick(window->BBok(), Qt::LeftButton);
    });
    QTest::keyClick(FList->DBGrid(), Qt::Key_F7);
    EXPECT_EQ(typed, (QStringList{QStringLiteral("-0,5"), QStringLiteral("0,5")}));
    EXPECT_EQ(Query().SqlWhereFilter(), QStringLiteral("((L.KWOTA>=-0.5)and(L.KWOTA<=0.5))"));
    EXPECT_EQ(Query().vhRecordCount(QString()),
              Sql(QStringLiteral("SELECT COUNT(*) FROM POZKWOT WHERE KWOTA BETWEEN -0.5 AND 0.5")).value(0).toInt());

    // A list of fields without definitions types its amounts with the column's own scale.
    TvhQuery plain;
    plain.SetTransaction(&FTr);
    plain.SqlSet(QStringLiteral("L.ID, CAST(L.KWOTA AS NUMERIC(15,2)) AS KWOTA2, L.VAT"), QStringLiteral("POZKWOT L"),
                 QString());
    plain.vhOpen(QString());
    QStringList decimals;
    for (const UserFilter::TFilterColumn& column : UserFilter::OfferedColumns(plain))
        decimals << column.SqlName + u' ' + QString::number(column.Decimals);
    EXPECT_EQ(decimals, (QStringList{QStringLiteral("ID 0"), QStringLiteral("KWOTA2 2"), QStringLiteral("VAT 4")}));
}

// Every reading of the list again (refresh, a title click, a filter) gives the sum of the rows then marked.
TEST_F(ListaKwotTest, MarkedRowSumsFollowEveryReopen)
{
    TSummary* summary = FList->Summary();
    ASSERT_NE(summary, nullptr);
    const QStringList marked = Zaznacz(5, 8);
    ASSERT_EQ(Query().MarkCount(), 8);
    const QString markedIds = QStringLiteral("ID IN (%1)").arg(marked.join(u','));
    const Currency expected = Suma(markedIds);
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), expected);

    QTest::keyClick(FList->DBGrid(), Qt::Key_F11);
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), expected) << "refresh";
    ClickTitle(QStringLiteral("KWOTA"));
    ASSERT_EQ(Query().SqlOrderBy(), QStringLiteral("L.KWOTA"));
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), expected) << "sort";

    // Reversed, the marks are every other row; a filter keeps the marked rows it shows.
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert, Qt::ControlModifier);
    const Currency reversed = Suma(QStringLiteral("NOT ") + markedIds);
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), reversed);
    QTest::keyClick(FList->DBGrid(), Qt::Key_F11);
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), reversed) << "refresh after reversing";
    wintest::WhenModal([](QWidget* modal) {
        auto* window = qobject_cast<TformaParPol*>(modal);
        ASSERT_NE(window, nullptr);
        TparPola* row = window->LPP()->Row(0);
        row->FieldCombo()->setCurrentIndex(row->FieldCombo()->findText(QStringLiteral("Kwota")));
        row->OperCombo()->setCurrentIndex(row->OperCombo()->findText(QStringLiteral("<")));
        row->ValueEdit(1)->setFocus();
        QTest::keyClicks(row->ValueEdit(1), QStringLiteral("0,25"));
        QTest::mouseClick(window->BBok(), Qt::LeftButton);
    });
    QTest::keyClick(FList->DBGrid(), Qt::Key_F7);
    ASSERT_EQ(Query().SqlWhereFilter(), QStringLiteral("(L.KWOTA<0.25)"));
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), Suma(QStringLiteral("KWOTA < 0.25 AND NOT ") + markedIds))
        << "filter";
}

// The sum bar adds up the rows the list shows, also where its condition binds a value.
TEST_F(ListaKwotTest, TheSumBarAddsTheRowsOfAConditionWithABoundValue)
{
    Query().vhClose(QString());
    Query().SetSqlWhereProg2(QStringLiteral("(L.ID BETWEEN :OD AND :DO)"));
    Query().Params().ParamByName(QStringLiteral("OD")).SetAsInteger(4);
    Query().Params().ParamByName(QStringLiteral("DO")).SetAsInteger(250);
    ASSERT_TRUE(Query().vhOpen(QString()));
    ASSERT_EQ(Query().vhRecordCount(QString()), 247);
    EXPECT_EQ(FList->Summary()->GetSum(QStringLiteral("KWOTA")), Suma(QStringLiteral("ID BETWEEN 4 AND 250")));
    QTest::keyClick(FList->DBGrid(), Qt::Key_F11);
    EXPECT_EQ(FList->Summary()->GetSum(QStringLiteral("KWOTA")), Suma(QStringLiteral("ID BETWEEN 4 AND 250")))
        << "refresh";
}

// Marked rows a filter leaves out keep their marks: the sums are of the marked rows shown, and of them all again
// once the filter is switched off (Ctrl+F7) and the rows come back.
TEST_F(ListaKwotTest, MarksOfRowsAFilterLeavesOutComeBackWithThem)
{
    TSummary* summary = FList->Summary();
    ASSERT_NE(summary, nullptr);
    QStringList marked = Zaznacz(7, 10);
    const auto markedIds = [&marked] { return QStringLiteral("ID IN (%1)").arg(marked.join(u',')); };
    wintest::WhenModal([](QWidget* modal) {
        auto* window = qobject_cast<TformaParPol*>(modal);
        ASSERT_NE(window, nullptr);
        TparPola* row = window->LPP()->Row(0);
        row->FieldCombo()->setCurrentIndex(row->FieldCombo()->findText(QStringLiteral("Kwota")));
        row->OperCombo()->setCurrentIndex(row->OperCombo()->findText(QStringLiteral(">")));
        row->ValueEdit(1)->setFocus();
        QTest::keyClicks(row->ValueEdit(1), QStringLiteral("0,5"));
        QTest::mouseClick(window->BBok(), Qt::LeftButton);
    });
    QTest::keyClick(FList->DBGrid(), Qt::Key_F7);
    ASSERT_EQ(Query().SqlWhereFilter(), QStringLiteral("(L.KWOTA>0.5)"));
    const QString shown = QStringLiteral("KWOTA > 0.5 AND ");
    ASSERT_LT(Sql(QStringLiteral("SELECT COUNT(*) FROM POZKWOT L WHERE ") + shown + markedIds()).value(0).toInt(),
              marked.size());
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), Suma(shown + markedIds())) << "filtered";

    // One more row marked among those shown, the list active again after the filter window.
    FList->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FList.get()));
    FList->DBGrid()->setFocus();
    QTest::keyClick(FList->DBGrid(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Down);
    if (!marked.contains(QString::number(Id())))
        marked << QString::number(Id());
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    ASSERT_EQ(Query().MarkCount(), marked.size());
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), Suma(shown + markedIds())) << "marked while filtered";

    QTest::keyClick(FList->DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    ASSERT_EQ(Query().vhRecordCount(QString()), 302);
    EXPECT_EQ(Query().MarkCount(), marked.size());
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), Suma(markedIds())) << "filter off";
    QTest::keyClick(FList->DBGrid(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(summary->GetSumZazn(QStringLiteral("KWOTA")), Suma(shown + markedIds())) << "filter on again";
}

// "Zlicz" over marked rows whose total passes the range refuses in Polish naming the column, whichever operand
// it is.
TEST_F(ListaKwotTest, CountingATotalBeyondTheRangeNamesTheColumn)
{
    // Insert marks the row and goes to the next one.
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    ASSERT_EQ(Query().MarkCount(), 2);
    ASSERT_EQ(Id(), 3);
    const QStringList refusal{QStringLiteral("Suma kolumny \"Kwota\" przekracza zakres kwot")};
    EXPECT_EQ(Zlicz(QStringLiteral("Kwota"), QString()), refusal);
    EXPECT_EQ(Zlicz(QStringLiteral("Vat"), QStringLiteral("Kwota")), refusal);
    EXPECT_EQ(Zlicz(QStringLiteral("Kwota"), QStringLiteral("Vat")), refusal);
}

// The column a refusal names is found over the rows counted, the list's own change of the count's statements
// included: here it leaves out the first two rows, whose amounts pass the range, and keeps the last two, whose tax
// does.
TEST_F(ListaKwotTest, CountingNamesTheColumnOverTheRowsTheListCounts)
{
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    QTest::keyClick(FList->DBGrid(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(Id(), 302);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Up);
    QTest::keyClick(FList->DBGrid(), Qt::Key_Insert);
    ASSERT_EQ(Query().MarkCount(), 4);
    const auto bezPierwszych = [](TvhQuery& query) { query.SetSqlWhereProg2(QStringLiteral("L.ID > 2")); };
    const QStringList vat{QStringLiteral("Suma kolumny \"Vat\" przekracza zakres kwot")};
    EXPECT_EQ(Zlicz(QStringLiteral("Kwota"), QStringLiteral("Vat"), bezPierwszych), vat);
    EXPECT_EQ(Zlicz(QStringLiteral("Vat"), QStringLiteral("Kwota"), bezPierwszych), vat);
    // Without the change the amounts of the first rows pass the range first.
    EXPECT_EQ(Zlicz(QStringLiteral("Kwota"), QStringLiteral("Vat")),
              QStringList{QStringLiteral("Suma kolumny \"Kwota\" przekracza zakres kwot")});
}

} // namespace
