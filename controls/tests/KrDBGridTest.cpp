/*
 * Drives a database grid over a live query with clicks, keys and direct calls, then checks the
 * query's order and cursor, the marks, column widths, copied text and painted pixels. The
 * fixture's form, grid, data source and query are shared by the steps of a test, so later steps
 * build on the state left by earlier ones. Expected rows are often read by separate SQL through
 * Column, which compares the grid with the database and not with itself. Prompts and dialogs are
 * replaced by functions put into KrDBGridHooks, which record what the grid passes and give a fixed
 * answer.
 */
#include "controls/tests/KrDBGridTestSupport.h"

#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

using gridtest::AllColumns;

class KrDBGridTest : public gridtest::KrDBGridFixture {};

// Brings database values to int so that they compare equal to GridIds whatever number type the
// column delivers. Order is kept, since the tests compare the sequence of rows.
QList<QVariant> AsInts(const QList<QVariant>& values)
{
    QList<QVariant> list;
    for (const QVariant& v : values)
        list << v.toInt();
    return list;
}

TEST_F(KrDBGridTest, TitleClicksCycleAscendingDescendingAndTheQuerysOwnOrderKeepingTheCursor)
{
    // The query starts with an order of its own, DATA descending, which no first click on NAZWA
    // could produce. That makes the return to it on the third click recognisable.
    Open(AllColumns, QStringLiteral("K.DATA"), QStringLiteral("DESC"));
    FGrid->TitleClickSortEnabled = true;
    FQuery->Locate(QStringLiteral("ID_KONTRAH"), 4);
    struct TStep {
        QString Title;
        QString OrderBy;
        QString OrderType;
        QString Sql;
    };
    // Three clicks on NAZWA give ascending, descending and then the query's own order. CENA and
    // KOD each start at ascending, because a click on another title begins a new cycle.
    const QList<TStep> steps = {
        {"NAZWA", "K.NAZWA", "ASC", "SELECT ID_KONTRAH FROM KONTRAH K ORDER BY K.NAZWA ASC"},
        {"NAZWA", "K.NAZWA", "DESC", "SELECT ID_KONTRAH FROM KONTRAH K ORDER BY K.NAZWA DESC"},
        {"NAZWA", "K.DATA", "DESC", "SELECT ID_KONTRAH FROM KONTRAH K ORDER BY K.DATA DESC"},
        {"CENA", "K.CENA", "ASC", "SELECT ID_KONTRAH FROM KONTRAH K ORDER BY K.CENA ASC"},
        {"KOD", "K.KOD", "ASC", "SELECT ID_KONTRAH FROM KONTRAH K ORDER BY K.KOD ASC"},
    };
    for (const TStep& step : steps) {
        ClickTitle(step.Title);
        EXPECT_EQ(FQuery->SqlOrderBy(), step.OrderBy) << step.Title.toStdString();
        EXPECT_EQ(FQuery->SqlOrderType(), step.OrderType);
        EXPECT_EQ(GridIds(), AsInts(Column(step.Sql)));
        // The record stays the same while its place in the list changes with the order, so the
        // grid's current row has to follow. RecNo counts from 1 and grid rows from 0, hence the
        // subtraction below.
        EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 4);
        EXPECT_EQ(FGrid->currentIndex().row(), FQuery->RecNo() - 1);
    }
}

TEST_F(KrDBGridTest, ASortByATitleKeepsTheGridsHorizontalPosition)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FGrid->TitleClickSortEnabled = true;
    // The form is made too narrow for its columns so that there is something to scroll; the
    // assertion below stops the test if they fit after all.
    FForm.resize(220, 260);
    QApplication::processEvents();
    QScrollBar* bar = FGrid->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int position = bar->value();
    // Takes the column five pixels inside the right edge, one that is already in view when the
    // grid is scrolled fully right. A title further left could be out of sight.
    const int last = FGrid->horizontalHeader()->logicalIndexAt(FGrid->horizontalHeader()->viewport()->width() - 5);
    ClickTitle(FGrid->Columns(last).FieldName);
    // Proves that the click did sort. Without this the position check would also pass when nothing
    // had happened.
    EXPECT_NE(FQuery->SqlOrderBy(), QStringLiteral("K.ID_KONTRAH"));
    EXPECT_EQ(bar->value(), position);
}

TEST_F(KrDBGridTest, TheClickEndingAColumnMoveDoesNotSortAndTheNextOneDoes)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FGrid->TitleClickSortEnabled = true;
    FGrid->SetColumnMovingEnabled(true);
    // Moves the third title to the front. The grid's own column list follows the header, so NAZWA
    // is then column 0.
    FGrid->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(FGrid->Columns(0).FieldName, QStringLiteral("NAZWA"));
    // The first click after the move is taken as the end of the dragging and leaves the order
    // alone; the second one sorts.
    ClickTitle(QStringLiteral("NAZWA"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.ID_KONTRAH"));
    ClickTitle(QStringLiteral("NAZWA"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.NAZWA"));
}

TEST_F(KrDBGridTest, WithoutTitleSortingAClickChangesNothing)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    ClickTitle(QStringLiteral("NAZWA"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.ID_KONTRAH"));
}

TEST_F(KrDBGridTest, AColumnTheOwnerRefusesIsNotSorted)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FGrid->TitleClickSortEnabled = true;
    QStringList asked;
    // The handler answers through its reference argument. The recorded names show that the grid
    // asks once per click, for the refused column as well as for the allowed one.
    FGrid->OnCanSortColumn = [&asked](const TColumn& column, bool& can) {
        asked << column.FieldName;
        can = column.FieldName != QStringLiteral("NAZWA");
    };
    ClickTitle(QStringLiteral("NAZWA"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.ID_KONTRAH"));
    ClickTitle(QStringLiteral("CENA"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.CENA"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("NAZWA"), QStringLiteral("CENA")}));
}

TEST_F(KrDBGridTest, AStoredSortIsAppliedOnceOrClearedWhenItNamesAMissingField)
{
    // The stored sort is set before the query opens and replaces the order given to Open.
    FGrid->SortStr = QStringLiteral("K.CENA");
    FGrid->SortTypeStr = QStringLiteral("DESC");
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.CENA"));
    EXPECT_EQ(GridIds(), AsInts(Column(QStringLiteral("SELECT ID_KONTRAH FROM KONTRAH ORDER BY CENA DESC"))));
    // A sort set later must stand: if the grid applied its stored sort again, the order would
    // return to K.CENA.
    FQuery->SetSort(QStringLiteral("K.KOD"), QStringLiteral("ASC"));
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.KOD"));

    TKrDBGrid other(&FForm);
    // K.NIEMA matches no field, so attaching the grid empties its stored sort and leaves the order
    // of the shared query as it was.
    other.SortStr = QStringLiteral("K.NIEMA");
    other.SortTypeStr = QStringLiteral("ASC");
    other.SetDataSource(&FSource);
    EXPECT_TRUE(other.SortStr.isEmpty());
    EXPECT_EQ(FQuery->SqlOrderBy(), QStringLiteral("K.KOD"));
}

TEST_F(KrDBGridTest, AClickInTheIndicatorInvertsThatRowsMarkAndTheCursorStays)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    // The cursor is put on record 2, which is none of the rows clicked below, so a click that
    // moved it would show.
    FQuery->SetRecNo(2);
    // Indicator rows count from 0, so rows 4 and 0 are the records with identifiers 5 and 1.
    ClickIndicator(4);
    ClickIndicator(0);
    EXPECT_EQ(FQuery->RecNo(), 2);
    EXPECT_EQ(FQuery->MarkCount(), 2);
    const QString marked = FQuery->GetMarkedRows();
    // The order of identifiers in the marked list is not fixed, so both are accepted.
    EXPECT_TRUE(marked == QStringLiteral("(1,5)") || marked == QStringLiteral("(5,1)")) << marked.toStdString();
    EXPECT_TRUE(FGrid->RowIsMarked(4));
    EXPECT_FALSE(FGrid->RowIsMarked(1));
    ClickIndicator(4);
    EXPECT_EQ(FQuery->GetMarkedRows(), QStringLiteral("(1)"));
    EXPECT_EQ(FQuery->RecNo(), 2);
}

// A column the grid makes for a field is as wide as the field's display width in the lists' font (at most
// forty characters), never narrower than its whole title.
TEST_F(KrDBGridTest, NewColumnsTakeTheFieldsDisplayWidthAndShowTheirWholeTitle)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.KOD, K.OPIS"), QStringLiteral("K.KOD"));
    // Widths are worked out from the fonts in use, not written as pixels, so the test holds on
    // machines with other fonts. Cells and titles are measured separately because their fonts may
    // differ.
    const QFontMetrics metrics(QApplication::font("QTableView"));
    const QFontMetrics tytuly(QApplication::font("QHeaderView"));
    const int znak = metrics.averageCharWidth();
    ASSERT_EQ(FGrid->ColumnCount(), 3);
    struct TPrzypadek {
        QString Pole;
        int Szerokosc;
    };
    // With characters 7 pixels wide and a 90 pixel title, ID_KONTRAH needs max(70, 90 + 12) + 12 =
    // 114: the title wins over the ten characters. KOD would get 20 * 7 + 12 = 152, and OPIS, held
    // at forty characters, 292.
    for (const TPrzypadek& p : {TPrzypadek{QStringLiteral("ID_KONTRAH"),
                                           std::max(10 * znak, tytuly.horizontalAdvance(QStringLiteral("ID_KONTRAH")) + 12) + 12},
                                TPrzypadek{QStringLiteral("KOD"), 20 * znak + 12},
                                TPrzypadek{QStringLiteral("OPIS"), 40 * znak + 12}}) {
        const int i = FGrid->FindColumnIndex(p.Pole);
        ASSERT_GE(i, 0) << p.Pole.toStdString();
        EXPECT_EQ(FGrid->Columns(i).Width, p.Szerokosc) << p.Pole.toStdString();
        EXPECT_EQ(FGrid->horizontalHeader()->sectionSize(i), p.Szerokosc) << p.Pole.toStdString();
        EXPECT_GE(FGrid->Columns(i).Width, tytuly.horizontalAdvance(FGrid->Columns(i).Caption) + 24);
    }
}

// A code shown as its description: the column shows the description whole, as its delegate draws it.
class TDescriptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Ignores the value, so each row shows the same long text and the width needed is known in
    // advance.
    QString displayText(const QVariant&, const QLocale&) const override
    {
        return QStringLiteral("Jako data sprzedaży dok. źródłowego (korygowanego)");
    }
};

TEST_F(KrDBGridTest, AColumnWidensToTheValuesItShowsOnceTheGridIsShown)
{
    FQuery->SqlSet(QStringLiteral("K.ID_KONTRAH, K.KOD"), QStringLiteral("KONTRAH K"), QString(), QString(), QString(),
                   QStringLiteral("K.KOD"), QStringLiteral("ASC"));
    FQuery->vhOpen(QString());
    FGrid->SetDataSource(&FSource);
    const int kod = FGrid->FindColumnIndex(QStringLiteral("KOD"));
    ASSERT_GE(kod, 0);
    // Taken before the delegate is set and the form shown, as the width made from the field alone.
    const int before = FGrid->Columns(kod).Width;
    FGrid->setItemDelegateForColumn(kod, new TDescriptionDelegate(FGrid));
    FForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FForm));
    const int shown = QFontMetrics(FGrid->font())
                          .horizontalAdvance(QStringLiteral("Jako data sprzedaży dok. źródłowego (korygowanego)"));
    EXPECT_GT(FGrid->Columns(kod).Width, before);
    // The column must be wider than the bare text, since a cell also needs room around it.
    EXPECT_GT(FGrid->Columns(kod).Width, shown);
    EXPECT_EQ(FGrid->horizontalHeader()->sectionSize(kod), FGrid->Columns(kod).Width);
}

TEST_F(KrDBGridTest, TheLayoutTextOrdersAndSizesColumnsAndReadsBackTheSame)
{
    Open(QStringLiteral("K.KOD, K.NAZWA, K.CENA"), QStringLiteral("K.KOD"));
    FGrid->SetColumnsStr(QStringLiteral("KOD:64;NAZWA:250;CENA:80"));
    EXPECT_EQ(FGrid->ColumnsStr(), QStringLiteral("KOD:64;NAZWA:250;CENA:80"));
    // Columns the text names come first, in its order. NAZWA is not named, so it follows them and
    // keeps its width of 250.
    FGrid->SetColumnsStr(QStringLiteral("CENA:100;KOD:50"));
    EXPECT_EQ(FGrid->ColumnsStr(), QStringLiteral("CENA:100;KOD:50;NAZWA:250"));
    EXPECT_EQ(FGrid->horizontalHeader()->sectionSize(0), 100);

    // A hidden column still appears in the layout text, and putting that text back must not make
    // it visible.
    FGrid->SetColumnVisible(2, false);
    FGrid->SetColumnsStr(FGrid->ColumnsStr());
    EXPECT_EQ(FGrid->ColumnsStr(), QStringLiteral("CENA:100;KOD:50;NAZWA:250"));
    EXPECT_TRUE(FGrid->isColumnHidden(2));

    // Without a limit of its own the grid holds a loaded width to three quarters of the screen:
    // 1440 pixels on a screen 1920 wide.
    const int cap = QGuiApplication::primaryScreen()->size().width() * 3 / 4;
    FGrid->SetColumnsStr(QStringLiteral("KOD:5000"));
    EXPECT_EQ(FGrid->Columns(0).Width, cap);
    FGrid->MaxColumnWidthOnLoad = 300;
    // A width that is not a number leaves the column's width alone, so CENA stays at the 100 it
    // was given above. It is column 1 now because the text names it second.
    FGrid->SetColumnsStr(QStringLiteral("KOD:5000;CENA:x"));
    EXPECT_EQ(FGrid->Columns(0).Width, 300);
    EXPECT_EQ(FGrid->Columns(1).Width, 100);
}

// A list's stored layout is put on its grid before the list's query opens: the columns it names then show the
// fields' titles, as the grid's own columns do, not the fields' names.
TEST_F(KrDBGridTest, ALayoutPutOnBeforeTheQueryOpensShowsTheFieldsTitles)
{
    // A query whose KOD field has a title different from its name. With equal texts the test could
    // not tell which of the two the column shows.
    class TZTytulami : public gridtest::TKontrahQuery {
    protected:
        std::unique_ptr<TField> CreateDynamicField(const TFieldDef& def) override
        {
            std::unique_ptr<TField> field = gridtest::TKontrahQuery::CreateDynamicField(def);
            if (field->FieldName() == QStringLiteral("KOD"))
                field->SetDisplayLabel(QStringLiteral("Kod kontrahenta"));
            return field;
        }
    };
    auto query = std::make_unique<TZTytulami>();
    query->SetTransaction(&FTr);
    query->SetIdColumns(QStringLiteral("ID_KONTRAH"));
    query->SetPrimaryTableName(QStringLiteral("KONTRAH"));
    // The data source is pointed at the new query before FQuery takes it over, because that
    // assignment releases the query held until then.
    FSource.SetDataSet(query.get());
    FQuery = std::move(query);
    FGrid->SetDataSource(&FSource);
    // The layout is set while the query is still closed, so the columns are made from names alone;
    // the titles have to be filled in when Open brings the fields.
    FGrid->SetColumnsStr(QStringLiteral("NAZWA:100;KOD:60"));
    Open(QStringLiteral("K.KOD, K.NAZWA"), QStringLiteral("K.KOD"));
    ASSERT_EQ(FGrid->ColumnsStr(), QStringLiteral("NAZWA:100;KOD:60"));
    EXPECT_EQ(FGrid->Columns(1).Caption, QStringLiteral("Kod kontrahenta"));
    EXPECT_EQ(FGrid->GridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Kod kontrahenta"));
}

TEST_F(KrDBGridTest, ColumnsTheTextNamesForFieldsTheQueryLacksAreSkippedAfterOpen)
{
    Open(QStringLiteral("K.KOD, K.NAZWA"), QStringLiteral("K.KOD"));
    // ZNIKLA is not among the query's fields and is dropped, while the columns around it keep
    // their order and widths.
    FGrid->SetColumnsStrAfterOpen(QStringLiteral("NAZWA:90;ZNIKLA:40;KOD:30"));
    EXPECT_EQ(FGrid->ColumnsStr(), QStringLiteral("NAZWA:90;KOD:30"));
}

TEST_F(KrDBGridTest, AutomaticWidthsSpreadTheFreeRoomOnePixelAtATimeNeverBelowTwenty)
{
    Open(QStringLiteral("K.KOD, K.NAZWA, K.OPIS"), QStringLiteral("K.KOD"));
    FGrid->SetColumnsStr(QStringLiteral("KOD:60;NAZWA:100;OPIS:100"));
    // The part of the viewport that the three columns leave empty; it is negative when they are
    // wider than the viewport.
    const auto freeRoom = [this] {
        return FGrid->viewport()->width() - FGrid->Columns(0).Width - FGrid->Columns(1).Width - FGrid->Columns(2).Width;
    };
    // Sets the free room to exactly 37. With a viewport of 497 and widths 60, 100 and 100 it is
    // 237, so NAZWA becomes 100 + 237 - 37 = 300 and 37 pixels remain.
    FGrid->SetColumnWidth(1, FGrid->Columns(1).Width + freeRoom() - 37);
    ASSERT_EQ(freeRoom(), 37);
    const int nazwa = FGrid->Columns(1).Width;
    FGrid->SetAutoSizeColumns(QStringLiteral("NAZWA"));
    EXPECT_EQ(FGrid->Columns(1).Width, nazwa + 37);

    // NAZWA has just taken the free room, so its width is put back to have 37 pixels to share
    // again.
    FGrid->SetColumnWidth(1, nazwa);
    const int opis = FGrid->Columns(2).Width;
    FGrid->SetAutoSizeColumns(QStringLiteral("NAZWA;OPIS"));
    // Shared pixel by pixel, 37 gives 19 and 18: the odd pixel goes to the column listed first.
    EXPECT_EQ(FGrid->Columns(1).Width, nazwa + 19);
    EXPECT_EQ(FGrid->Columns(2).Width, opis + 18);

    FGrid->SetAutoSizeColumns(QString());
    // The first column alone fills the viewport, so the free room is -(25 + 22) = -47. The other
    // two give up 5 and 2 pixels and stop at 20, although the columns still do not fit.
    FGrid->SetColumnWidth(0, FGrid->viewport()->width());
    FGrid->SetColumnWidth(1, 25);
    FGrid->SetColumnWidth(2, 22);
    FGrid->SetAutoSizeColumns(QStringLiteral("NAZWA;OPIS"));
    EXPECT_EQ(FGrid->Columns(1).Width, 20);
    EXPECT_EQ(FGrid->Columns(2).Width, 20);
}

TEST_F(KrDBGridTest, TypedLettersFindTheRowOnTheLastSortColumnAndAMissDropsTheLetter)
{
    // NAZWA stands last in the order, so typed letters are searched there and not in KOD.
    Open(AllColumns, QStringLiteral("K.KOD, K.NAZWA"));
    FGrid->setFocus();
    QTest::keyClicks(FGrid, QStringLiteral("ab"));
    EXPECT_EQ(FGrid->SearchFieldName(), QStringLiteral("NAZWA"));
    EXPECT_EQ(FGrid->SearchStr(), QStringLiteral("ab"));
    // Letter case is ignored: "ab" finds "Abc", which comes before "abd" in this order.
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("Abc"));
    gridtest::KrDBGridFixture::Picture(FForm, QStringLiteral("krdbgrid-szukanie.png"));
    // No name starts with "abx", so the x is not kept. The d typed next therefore makes "abd", not
    // "abxd".
    QTest::keyClick(FGrid, Qt::Key_X);
    EXPECT_EQ(FGrid->SearchStr(), QStringLiteral("ab"));
    QTest::keyClick(FGrid, Qt::Key_D);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("NAZWA"))->AsString(), QStringLiteral("abd"));
    QTest::keyClick(FGrid, Qt::Key_Escape);
    EXPECT_TRUE(FGrid->SearchStr().isEmpty());

    // With this set to 0 the search goes to KOD, the first sort column here, instead of the last
    // one.
    FGrid->FingerSearchColNo = 0;
    QTest::keyClicks(FGrid, QStringLiteral("k05"));
    EXPECT_EQ(FGrid->SearchFieldName(), QStringLiteral("KOD"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 5);
    QTest::keyClick(FGrid, Qt::Key_Backspace);
    EXPECT_EQ(FGrid->SearchStr(), QStringLiteral("k0"));
}

TEST_F(KrDBGridTest, TheFirstTypedCharacterOfANumberAmountOrDateOpensThePromptWithIt)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    QList<int> asked;
    // Stands in for the number prompt. It answers 3 the first time, which is an existing
    // identifier, and 99 after that, which finds no row.
    KrDBGridHooks.CzytajInteger = [&asked](const QString& label, int32_t& value, int32_t, int32_t, bool) {
        EXPECT_EQ(label, QStringLiteral("Podaj"));
        asked << value;
        value = asked.size() == 1 ? 3 : 99;
        return true;
    };
    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_7);
    EXPECT_EQ(asked, QList<int>{7});
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 3);
    // The search text holds the confirmed answer, not the 7 that opened the prompt.
    EXPECT_EQ(FGrid->SearchStr(), QStringLiteral("3"));
    FGrid->ClearFingerSearchBuffer();
    // A letter opens the prompt with 0. The answer 99 finds nothing, so the search text stays
    // empty and the cursor does not leave record 3.
    QTest::keyClick(FGrid, Qt::Key_A);
    EXPECT_EQ(asked, (QList<int>{7, 0}));
    EXPECT_TRUE(FGrid->SearchStr().isEmpty());
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 3);

    Currency amountAsked;
    KrDBGridHooks.CzytajCurrency = [&amountAsked](const QString&, Currency& value, uint8_t, Currency, Currency,
                                                  uint8_t, bool keepFirst, bool) {
        EXPECT_TRUE(keepFirst);
        amountAsked = value;
        value = Currency::FromRaw(72500);
        return true;
    };
    // The field sorted on decides which prompt opens: the integer one for ID_KONTRAH, the amount
    // for CENA and the date for DATA. The buffer needs no clearing here, as the miss above left it
    // empty.
    FQuery->SetSort(QStringLiteral("K.CENA"), QStringLiteral("ASC"));
    QTest::keyClick(FGrid, Qt::Key_7);
    EXPECT_EQ(amountAsked, Currency(7));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 3);

    TDateTime dateAsked;
    KrDBGridHooks.CzytajDate = [&dateAsked](const QString&, TDateTime& date, TDateTime, TDateTime) {
        dateAsked = date;
        date = TDateTime::EncodeDate(2026, 4, 20);
        return true;
    };
    // The buffer is emptied first so that the next key counts as a first character and opens a
    // prompt.
    FGrid->ClearFingerSearchBuffer();
    FQuery->SetSort(QStringLiteral("K.DATA"), QStringLiteral("ASC"));
    QTest::keyClick(FGrid, Qt::Key_1);
    // The date prompt starts from today's date, whatever digit was typed.
    EXPECT_EQ(dateAsked, TDateTime::Today());
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_KONTRAH"))->AsInteger(), 4);
}

TEST_F(KrDBGridTest, CopiedRowsAreTabSeparatedLinesEndedByCrLfAsTheDatabaseHoldsThem)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA, K.CENA, K.OPIS, K.OBRAZ"), QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    // Rows 1 and 3 are the records with identifiers 2 and 4, which the marked copies below select.
    ClickIndicator(1);
    ClickIndicator(3);
    const QString sql = QStringLiteral("SELECT ID_KONTRAH, NAZWA, CENA, OPIS FROM KONTRAH %1 ORDER BY ID_KONTRAH");
    // Builds the expected text from the database. OBRAZ keeps its place but gives neither a title
    // nor data, so the four tabs between five cells leave one at the end of the line. Line breaks
    // inside a note become spaces, since a real one would split the row in two.
    const auto expected = [this, &sql](const QString& where, bool headers) {
        const QString text = sql.arg(where);
        const QList<QVariant> ids = Column(text, 0), names = Column(text, 1), amounts = Column(text, 2),
                              notes = Column(text, 3);
        QString result = headers ? QStringLiteral("ID_KONTRAH\tNAZWA\tCENA\tOPIS\t\r\n") : QString();
        for (int i = 0; i < ids.size(); ++i)
            result += QStringLiteral("%1\t%2\t%3\t%4\t\r\n")
                          .arg(ids[i].toString(), names[i].toString(), FieldText::CurrToStr(VarToCurrency(amounts[i])),
                               notes[i].toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return result;
    };
    // The first argument chooses the rows: 2 copies them all, 1 the marked ones and 0 the current
    // one. The second adds the line of titles.
    EXPECT_EQ(FGrid->CopyText(2, true), expected(QString(), true));
    EXPECT_EQ(FGrid->CopyText(1, false), expected(QStringLiteral("WHERE ID_KONTRAH IN (2, 4)"), false));
    // Record 5 is not marked, which tells copying the current row apart from copying the marked
    // ones.
    FQuery->SetRecNo(5);
    EXPECT_EQ(FGrid->CopyText(0, false), expected(QStringLiteral("WHERE ID_KONTRAH = 5"), false));

    bool offered = false;
    // Stands in for the copy dialog. Its result uses the same numbers as CopyText, so 1 asks for
    // the marked rows, and the last argument carries back whether titles are wanted.
    KrDBGridHooks.KopiowanieDoSchowka = [&offered](QWidget*, bool activeSelected, bool& headers) {
        offered = activeSelected;
        headers = false;
        return 1;
    };
    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(offered);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected(QStringLiteral("WHERE ID_KONTRAH IN (2, 4)"), false));
    QTest::keyClick(FGrid, Qt::Key_K);
    EXPECT_EQ(FGrid->SearchStr(), QString());
}

// A grid over a long query waits for no more rows than it shows: the rest come as it is scrolled, and
// work over every row fetches them first.
TEST_F(KrDBGridTest, RowsAreFetchedAsTheGridNeedsThemAndCopyingEveryRowFetchesTheRest)
{
    // A low form and chunks of two records make sure that the six rows of the table are not all
    // fetched on opening.
    FForm.resize(700, 80);
    FQuery->SetBufferChunks(2);
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA"), QStringLiteral("K.ID_KONTRAH"));
    QCoreApplication::processEvents();
    const int shown = FGrid->GridModel()->rowCount();
    EXPECT_FALSE(FQuery->AllFetched());
    EXPECT_LT(shown, 6);
    EXPECT_EQ(shown, FQuery->RecordCount());
    const QString sql = QStringLiteral("SELECT ID_KONTRAH, NAZWA FROM KONTRAH %1 ORDER BY ID_KONTRAH");
    const auto expected = [this, &sql](const QString& where) {
        const QString text = sql.arg(where);
        const QList<QVariant> ids = Column(text, 0), names = Column(text, 1);
        QString result;
        for (int i = 0; i < ids.size(); ++i)
            result += QStringLiteral("%1\t%2\r\n").arg(ids[i].toString(), names[i].toString());
        return result;
    };
    // Copying the current row must not fetch the rest, as the check after it confirms.
    EXPECT_EQ(FGrid->CopyText(0, false), expected(QStringLiteral("WHERE ID_KONTRAH = 1")));
    EXPECT_FALSE(FQuery->AllFetched());

    FGrid->setFocus();
    // Goes down to the last row fetched so far. With 4 rows shown that is three presses, and Next
    // then has to fetch record 5, which is grid row 4.
    for (int row = 1; row < shown; ++row)
        QTest::keyClick(FGrid, Qt::Key_Down);
    FQuery->Next();
    EXPECT_EQ(FQuery->RecNo(), shown + 1);
    EXPECT_GT(FGrid->GridModel()->rowCount(), shown);
    EXPECT_EQ(FGrid->currentIndex().row(), shown);

    // Copying all rows needs the whole result, so the rest is fetched first and the grid's model
    // grows to all six.
    EXPECT_EQ(FGrid->CopyText(2, false), expected(QString()));
    EXPECT_TRUE(FQuery->AllFetched());
    EXPECT_EQ(FGrid->GridModel()->rowCount(), 6);
    EXPECT_EQ(GridIds(), AsInts(Column(QStringLiteral("SELECT ID_KONTRAH FROM KONTRAH ORDER BY 1"))));
}

TEST_F(KrDBGridTest, TheRightToCopyDecidesWhetherCtrlCCopies)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA"), QStringLiteral("K.ID_KONTRAH"));
    // A known text on the clipboard shows whether the key copied anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("przed"));
    KrDBGridHooks.KopiowanieDoSchowka = [](QWidget*, bool, bool&) { return 0; };
    // This handler is set on the class, not on one grid, so it is taken off right after the key
    // press; left in place it would go on refusing copies below.
    TKrDBGrid::setOnSprawdzPrawoDoKopiowania([](bool& allowed) { allowed = false; });
    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_C, Qt::ControlModifier);
    TKrDBGrid::setOnSprawdzPrawoDoKopiowania(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("przed"));
    QTest::keyClick(FGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\tAbc\r\n"));

    // Without the copy dialog the current row is copied.
    KrDBGridHooks.KopiowanieDoSchowka = nullptr;
    // The known text is put back so that the row copied before cannot pass for a new copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("przed"));
    FQuery->SetRecNo(2);
    QTest::keyClick(FGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2\tabd\r\n"));
}

TEST(KrDBGridCopyProgressTest, ProgressShowsAboveTenThousandCellsWithAStepPerThousandRows)
{
    struct TCase {
        int Rows;
        int Columns;
        int Steps;
    };
    // Progress needs more than 10000 cells: 1000 x 10 and 5000 x 2 are exactly 10000 and give no
    // steps. 2000 x 6 is 12000 cells and gives 2, and 10001 x 1 gives 10, because only whole
    // thousands of rows count.
    for (const TCase& c : {TCase{2000, 6, 2}, TCase{1000, 10, 0}, TCase{10001, 1, 10}, TCase{5000, 2, 0}})
        EXPECT_EQ(TKrDBGrid::CopyProgressSteps(c.Rows, c.Columns), c.Steps) << c.Rows << " x " << c.Columns;
}

TEST_F(KrDBGridTest, CtrlShiftPeriodShowsTheIdentifiersOutsideAPositionWindowAsBrak)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    QStringList shown;
    // Records the two texts and the current record's identifier. The grid's window supplies no
    // identifiers of its own here, so both texts are "Brak".
    KrDBGridHooks.ShowValuesOfFields = [&shown](TDataSet* data, const QString& id, const QString& profile) {
        shown << id << profile << data->FieldByName(QStringLiteral("ID_KONTRAH"))->AsString();
    };
    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Brak"), QStringLiteral("Brak"), QStringLiteral("1")}));
}

TEST_F(KrDBGridTest, ArrowKeysMoveTheQueryAndLeftRightOnlyScrollInRowSelect)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FGrid->setFocus();
    QTest::keyClick(FGrid, Qt::Key_Down);
    QTest::keyClick(FGrid, Qt::Key_Down);
    EXPECT_EQ(FQuery->RecNo(), 3);
    // Right and Left are pressed on the third record and must not change it.
    QTest::keyClick(FGrid, Qt::Key_Right);
    QTest::keyClick(FGrid, Qt::Key_Left);
    EXPECT_EQ(FQuery->RecNo(), 3);
    // Grid row 4 is record 5, so a click has to move the query and not just the selection.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, FGrid->visualRect(FGrid->GridModel()->index(4, 1)).center());
    EXPECT_EQ(FQuery->RecNo(), 5);
}

TEST_F(KrDBGridTest, PicturesOfTheClassicAndWindows10LooksWithMarksAndTheFilterSign)
{
    Open(AllColumns, QStringLiteral("K.KOD, K.NAZWA"));
    FQuery->PrepareMark();
    // The options are set again to their present value after marking is prepared, and once more
    // after it is ended below, before the indicator's width is checked.
    FGrid->SetOptions(FGrid->Options());
    ClickIndicator(1);
    FGrid->setFocus();
    Picture(FForm, QStringLiteral("krdbgrid-klasyczny.png"));
    EXPECT_EQ(FGrid->IndicatorWidth(), 11);

    FQuery->SetSqlWhereFilter(QStringLiteral("K.CENA > 1"));
    // The filter is part of the query's SQL, so the query is closed and opened again; the row
    // count is then compared with the database's own count.
    FQuery->Close();
    FQuery->vhOpen(QString());
    Picture(FForm, QStringLiteral("krdbgrid-filtr.png"));
    EXPECT_EQ(FGrid->GridModel()->rowCount(), Column(QStringLiteral("SELECT COUNT(*) FROM KONTRAH WHERE CENA > 1"))[0].toInt());

    FGrid->SetWin10Look(true);
    EXPECT_EQ(FGrid->IndicatorWidth(), 19);
    // The Windows 10 look changes the options itself: column lines go off and the selection stays
    // shown. Code that sets options of its own should do so after choosing the look.
    EXPECT_FALSE(FGrid->Options() & dgColLines);
    EXPECT_TRUE(FGrid->Options() & dgAlwaysShowSelection);
    Picture(FForm, QStringLiteral("krdbgrid-win10-znaczniki.png"));
    FQuery->UnPrepareMark();
    FGrid->SetOptions(FGrid->Options());
    EXPECT_EQ(FGrid->IndicatorWidth(), 0);
    Picture(FForm, QStringLiteral("krdbgrid-win10.png"));
}

// Without the indicator's corner the filter's sign goes to the first title: a small sign before a title that is
// still drawn, in either look.
TEST_F(KrDBGridTest, AFilteredGridWithoutIndicatorKeepsItsFirstTitleReadableBesideTheFilterSign)
{
    Open(QStringLiteral("K.NAZWA, K.KOD"), QStringLiteral("K.NAZWA"));
    FQuery->SetSqlWhereFilter(QStringLiteral("K.CENA > 1"));
    FQuery->Close();
    FQuery->vhOpen(QString());
    const QColor sign(62, 102, 174);
    for (const bool win10 : {true, false}) {
        SCOPED_TRACE(win10);
        FGrid->SetWin10Look(win10);
        // The indicator is taken away after the look is set, because setting the look also changes
        // options.
        FGrid->SetOptions(FGrid->Options() & ~dgIndicator);
        ASSERT_EQ(FGrid->IndicatorWidth(), 0);
        QHeaderView* title = FGrid->horizontalHeader();
        const QImage titles = title->grab().toImage();
        Picture(*title, win10 ? QStringLiteral("krdbgrid-filtr-tytul-win10.png") : QStringLiteral("krdbgrid-filtr-tytul.png"));
        // The first title's area in the header's coordinates. They are used directly as pixel
        // positions in the grabbed image, which fits a screen with a device pixel ratio of 1.
        const QRect first(title->sectionViewportPosition(0), 0, title->sectionSize(0), title->height());
        int signPixels = 0;
        // Starts at the left edge and grows, while textLeft starts at the right edge and shrinks,
        // so they end as the sign's last column and the text's first.
        int signRight = first.left();
        int textPixels = 0;
        int textLeft = first.right();
        for (int y = first.top(); y <= first.bottom(); ++y)
            for (int x = first.left(); x <= first.right(); ++x) {
                const QColor colour(titles.pixel(x, y));
                // The sign is known by its exact colour and the letters by being dark. The two
                // cannot be confused: the sign's lightness is (174 + 62) / 2 = 118, above the
                // limit of 90.
                if (colour == sign) {
                    ++signPixels;
                    signRight = std::max(signRight, x);
                } else if (colour.lightness() < 90) {
                    ++textPixels;
                    textLeft = std::min(textLeft, x);
                }
            }
        EXPECT_GT(signPixels, 0) << "the filter's sign is there";
        // At most 64 pixels, as many as a square of 8 by 8, so a filled block across the title
        // would fail.
        EXPECT_LE(signPixels, 64) << "a sign, not a box over the title";
        EXPECT_GT(textPixels, 20) << "the title's letters are drawn";
        EXPECT_GT(textLeft, signRight) << "the title stands beside the sign";
    }
}

TEST_F(KrDBGridTest, TheWindows10CheckBoxIsFilledWithAWhiteTickOnlyOnMarkedRows)
{
    Open(AllColumns, QStringLiteral("K.ID_KONTRAH"));
    FQuery->PrepareMark();
    FGrid->SetWin10Look(true);
    ClickIndicator(0);
    QImage picture = FGrid->verticalHeader()->grab().toImage();
    // Adding one row's height to y gives the same point in the second row, so a marked box and an
    // unmarked one are compared at equal places.
    const int h = FGrid->verticalHeader()->sectionSize(0);
    const QColor blue(0, 120, 214);
    EXPECT_EQ(QColor(picture.pixel(5, 5)), blue);
    EXPECT_NE(QColor(picture.pixel(5, h + 5)), blue);
    // A point on the edge of the second box: an unmarked row still shows its grey outline.
    EXPECT_EQ(QColor(picture.pixel(3, h + 3)), QColor(150, 150, 150));
}

// The flat classic look frames every cell whatever the line options: a line along its bottom and its right
// edge, and title cells a second line above the bottom one.
TEST_F(KrDBGridTest, TheFlatLookFramesEveryCellWhateverTheLineOptions)
{
    Open(QStringLiteral("K.ID_KONTRAH, K.NAZWA"), QStringLiteral("K.ID_KONTRAH"));
    // Both line options are switched off, so a line found in the flat look can come from nothing
    // but that look.
    FGrid->SetOptions(FGrid->Options() & ~(dgRowLines | dgColLines));
    FGrid->AlwaysDrawVertLines = false;
    const QColor line(160, 160, 160);
    // Samples four points of a cell: the middle of its bottom, right and left edges, and the point
    // just above the bottom one. QRect's bottom and right are the last pixels inside, so a cell 20
    // high starting at 20 is read at rows 39 and 38.
    const auto frameOf = [](const QImage& picture, const QRect& r) {
        return QStringList{QColor(picture.pixel(r.center().x(), r.bottom())).name(),
                           QColor(picture.pixel(r.right(), r.center().y())).name(),
                           QColor(picture.pixel(r.left(), r.center().y())).name(),
                           QColor(picture.pixel(r.center().x(), r.bottom() - 1)).name()};
    };
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat);
        FGrid->SetFlat(flat);
        const QImage cells = FGrid->viewport()->grab().toImage();
        // Row 1 is measured because the cursor stands on row 0 after opening, and a selected row
        // could have other colours.
        const QStringList first = frameOf(cells, FGrid->visualRect(FGrid->GridModel()->index(1, 0)));
        const QStringList second = frameOf(cells, FGrid->visualRect(FGrid->GridModel()->index(1, 1)));
        // Comparing the result with flat checks both ways: the line must be there in the flat look
        // and missing without it.
        EXPECT_EQ(first[0] == line.name(), flat) << "the bottom line";
        EXPECT_EQ(first[1] == line.name(), flat) << "the right line";
        // The indicator is the grid's first column: no data cell has a left line.
        ASSERT_GT(FGrid->IndicatorWidth(), 0);
        EXPECT_NE(first[2], line.name());
        EXPECT_NE(second[2], line.name());
        EXPECT_NE(first[3], line.name()) << "a single bottom line in data cells";

        QHeaderView* title = FGrid->horizontalHeader();
        const QImage titles = title->grab().toImage();
        const QRect titleCell(title->sectionViewportPosition(1), 0, title->sectionSize(1), title->height());
        // Title cells also have a line along the top, which the samples of frameOf do not cover.
        EXPECT_EQ(QColor(titles.pixel(titleCell.center().x(), titleCell.top())) == line, flat) << "the top line";
        EXPECT_EQ(frameOf(titles, titleCell)[0] == line.name(), flat);
        EXPECT_EQ(frameOf(titles, titleCell)[3] == line.name(), flat) << "the title's second line";
    }
}

} // namespace
