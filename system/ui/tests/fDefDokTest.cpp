/*
 * Checks the list of document definitions: which SQL condition its arguments build, which rows
 * remain, how it looks in its different states, and how the dated-value module uses it as a
 * picker. The first tests build the window directly and compare both the condition text and the
 * ids the query returns. The picker tests register a handler that marks rows and presses a key,
 * then call the module, which opens the list as a modal window. The links left in the database
 * show what the choice did.
 */
#include "controls/buttons/vhMenuPanel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "platform/data/Field.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/ui/OknaParamNaDate.h"
#include "system/documents/ui/fDefDok.h"
#include "system/tests/ParamNaDateTestSupport.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Walks the query from its first row to the end, so the cursor is left past the last row and a
// caller that needs a current row must locate it again.
QList<int32_t> Lista(TvhQuery& query)
{
    QList<int32_t> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("ID_DEFDOK"))->AsInteger();
    return ids;
}

class TfDefDokTest : public ::testing::Test {
protected:
    pndtest::TFirma Firma;
};

// The fields from Grupy to DodWhere are passed to McreateDokMark; Warunek and Definicje are what
// must come out. Opis just names the case in a failure.
struct TPrzypadek {
    const char* Opis;
    QString Grupy;
    bool Slownik;
    TRodzModul Modul;
    bool WszystkieAktywnosci;
    QString DodWhere;
    QString Warunek;
    QList<int32_t> Definicje;
};

TEST_F(TfDefDokTest, ListsTheDefinitionsTheArgumentsLeave)
{
    // Group ids are separated by semicolons and joined with or; "0" and an empty text both add no
    // group condition. Accounting tests AktywnyKH instead of AKTYWNY, so 102 drops out and 105
    // comes in. The further condition narrows the rows to 102 and 105 although GetWhereSql stays
    // empty.
    const TPrzypadek cases[] = {
        {"two groups", QStringLiteral("10;20"), false, TRodzModul::rmGM, false, QString(),
         QStringLiteral("((R.Id_GrupaDok = 10) or (R.Id_GrupaDok = 20)) and (D.AKTYWNY = 1)"), {101, 102, 103, 104}},
        {"every group", QStringLiteral("0"), false, TRodzModul::rmGM, false, QString(),
         QStringLiteral("(D.AKTYWNY = 1)"), {101, 102, 103, 104}},
        {"no group", QString(), false, TRodzModul::rmGM, false, QString(), QStringLiteral("(D.AKTYWNY = 1)"),
         {101, 102, 103, 104}},
        {"a dictionary of accounting", QStringLiteral("0"), true, TRodzModul::rmFK, false, QString(),
         QStringLiteral("(D.AktywnyKH = 1)"), {101, 103, 104, 105}},
        {"active and inactive", QStringLiteral("0"), false, TRodzModul::rmGM, true, QString(), QString(),
         {101, 102, 103, 104, 105}},
        {"a further condition", QStringLiteral("0"), false, TRodzModul::rmGM, true,
         QStringLiteral("(D.Id_DefDok in (102, 105))"), QString(), {102, 105}},
    };
    for (const TPrzypadek& c : cases) {
        SCOPED_TRACE(c.Opis);
        // A new window for each case keeps one case's condition from carrying over into the next.
        TfDefDok okno;
        okno.McreateDokMark(c.Grupy, c.Slownik, false, QString(), c.Modul, QString(), QString(),
                            c.WszystkieAktywnosci, c.DodWhere, false, false);
        EXPECT_EQ(okno.GetWhereSql(), c.Warunek);
        ASSERT_TRUE(okno.QueryMain()->Active());
        QList<int32_t> ids = Lista(*okno.QueryMain());
        // The ids are sorted because the order of the rows is not part of this check.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.Definicje);
        EXPECT_FALSE(okno.QueryMain()->MarkEnabled());
    }
}

TEST_F(TfDefDokTest, ShowsDefinitionsWithKindAndGroupAndNoEditActions)
{
    TfDefDok okno;
    okno.McreateDokMark(QStringLiteral("0"), false, true, QString(), TRodzModul::rmGM, QString(), QString(), false,
                        QString(), false, true);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Definicje dokumentów"));
    EXPECT_EQ(okno.WindowId(), 5390);
    EXPECT_EQ(okno.MenuOkna->title(), QStringLiteral("Definicja"));
    for (QAction* action : {okno.AkcjaPokaz, okno.AkcjaDodaj, okno.AkcjaPopraw, okno.AkcjaUsun}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        EXPECT_FALSE(action->isVisible()) << action->text().toStdString();
    }
    // The print button and the search group are the list toolbar's own: the search group follows the edit group,
    // and nothing of the window lies over their buttons.
    EXPECT_EQ(okno.BDrukuj->defaultAction(), okno.AD_Druk);
    EXPECT_TRUE(okno.P_przyciski()->isAncestorOf(okno.PanelEdycji));
    EXPECT_TRUE(okno.P_przyciski()->isAncestorOf(okno.PanelSzukaj));
    EXPECT_GE(okno.PanelSzukaj->x(), okno.PanelEdycji->x() + okno.PanelEdycji->width());
    okno.resize(700, 400);
    okno.show();
    // The pending layout work must be done before positions are compared, otherwise the hit test
    // below would use old geometry.
    QCoreApplication::processEvents();
    int widoczne = 0;
    for (const TvhMenuPanel* grupa : {okno.PanelEdycji, okno.PanelSzukaj})
        for (QWidget* przycisk : grupa->findChildren<TvhMenuFlatButton*>()) {
            // Buttons of the hidden edit actions have no place on screen, so they are left out of
            // the hit test.
            if (!przycisk->isVisibleTo(&okno))
                continue;
            ++widoczne;
            // childAt returns the deepest visible child at a point, so a widget lying over the
            // button's centre would be returned in its place.
            const QPoint srodek = przycisk->mapTo(&okno, przycisk->rect().center());
            EXPECT_EQ(okno.childAt(srodek), przycisk) << przycisk->objectName().toStdString();
        }
    // Without this count the loop would also pass if no button were visible at all.
    EXPECT_GT(widoczne, 1);
    TvhQuery& q = *okno.QueryMain();
    EXPECT_TRUE(q.MarkEnabled());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID_DEFDOK"))->DisplayLabel(), QStringLiteral("Id definicji dokumentu"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWARODZDOK"))->DisplayLabel(), QStringLiteral("Rodzaj dokumentu"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWAGRDOK"))->DisplayLabel(), QStringLiteral("Grupa"));
    // FindField gives a null pointer for a field that is absent, so the presence of the column can
    // be asserted without an exception.
    ASSERT_NE(q.FindField(QStringLiteral("OBSPOZBEZMAG")), nullptr);
    ASSERT_TRUE(q.Locate(QStringLiteral("ID_DEFDOK"), 103));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWARODZDOK"))->AsString(), QStringLiteral("Faktura zakupu"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWAGRDOK"))->AsString(), QStringLiteral("Zakup"));
}

TEST_F(TfDefDokTest, TheChoiceOfAllGroupsIsBuiltButNotOpened)
{
    TfDefDok okno;
    okno.McreateWybDok(true);
    EXPECT_FALSE(okno.QueryMain()->Active());
    EXPECT_EQ(okno.StanOkna(), soSlownik);
    // The condition is already built while the query is still closed, so the text can be checked
    // without reading a row.
    EXPECT_EQ(okno.GetWhereSql(), QStringLiteral("(D.Aktywny = 1)"));
}

TEST_F(TfDefDokTest, TheFilterStateIsHiddenAndLeavesTheQueryClosed)
{
    TfDefDok okno;
    okno.CreateFilterDok(QStringLiteral("20"));
    EXPECT_EQ(okno.StanOkna(), soFiltr);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_FALSE(okno.QueryMain()->Active());
    // A single group still gets the inner and outer parentheses, the same form that two groups
    // joined with or need.
    EXPECT_EQ(okno.GetWhereSql(), QStringLiteral("((R.Id_GrupaDok = 20)) and (D.AKTYWNY = 1)"));
}

TEST_F(TfDefDokTest, TheExtendedListTakesTheWholeCondition)
{
    TfDefDokExt okno;
    okno.McreateDokMark(QStringLiteral("D.Id_DefDok = 104 or D.Id_DefDok = 105"), false, false, TRodzModul::rmFK);
    // The caller's text is wrapped as a whole and no activity condition is added: 105, which the
    // ordinary list leaves out as inactive, is listed. An empty text gives all five definitions.
    EXPECT_EQ(okno.GetWhereSql(), QStringLiteral("(D.Id_DefDok = 104 or D.Id_DefDok = 105)"));
    EXPECT_EQ(Lista(*okno.QueryMain()), (QList<int32_t>{104, 105}));
    TfDefDokExt wszystkie;
    wszystkie.McreateDokMark(QString(), false, false, TRodzModul::rmGM);
    EXPECT_EQ(wszystkie.QueryMain()->RecordCount(), 5);
}

TEST_F(TfDefDokTest, AListWithAnIdThatIsNoNumberIsRefused)
{
    TfDefDok okno;
    // The id list is the seventh argument. An entry that does not read as a number raises
    // Exception out of the build call itself.
    EXPECT_THROW(okno.McreateDokMark(QStringLiteral("10"), false, false, QString(), TRodzModul::rmGM, QString(),
                                     QStringLiteral("101) or (1=1"), false, QString(), false, false),
                 Exception);
}

// The dated-value module links the definitions chosen in the real picker.
class PickerLinkTest : public TfDefDokTest {
protected:
    // Value 10020 starts with one link, to definition 101, so a test can tell a new link from the
    // one already there. The window hooks are installed before the module is used, since it
    // reaches the picker through them.
    PickerLinkTest()
    {
        Firma.Execute(QStringLiteral(R"(
INSERT INTO PARAMETRNADATE VALUES (2, 60, 1);
INSERT INTO PARAMNADATEWART VALUES (10020, 2, 2, '2015-01-01');
INSERT INTO PARAMNADATEDEFDOK VALUES (10050, 10020, 101);
)"));
        ZainstalujOknaParamNaDate();
        Modul = TDmEdycjaV2::Create<TDMParamNaDateWart>();
        Modul->SetID_PARAMETRNADATE(2);
        Modul->SetNoAbortInObsKl(true);
    }
    ~PickerLinkTest() override
    {
        ParamNaDateOkna::WybierzDefDok = nullptr;
        ParamNaDateOkna::PokazParametry = nullptr;
        ParamNaDateOkna::PodajWartosc = nullptr;
    }

    // In the picker that opens next: marks the rows of the ids, stands on the row of AId and presses AKey.
    static void Wybierz(QList<int32_t> AZaznacz, int32_t AId, Qt::Key AKey, QStringList* AWidoczne = nullptr)
    {
        // Everything is captured by value because the handler runs after Wybierz has returned.
        // AWidoczne is a plain pointer, so the caller's list must live until the picker closes.
        wintest::WhenModal([=](QWidget* w) {
            auto& okno = dynamic_cast<TfDefDok&>(*w);
            TvhQuery& q = *okno.QueryMain();
            if (AWidoczne != nullptr)
                for (q.First(); !q.Eof(); q.Next())
                    *AWidoczne << q.FieldByName(QStringLiteral("SKROTDEFDOK"))->AsString();
            // MarkRow acts on the current row, so each id is located first. The last Locate then
            // chooses the row the key is pressed on, which need not be a marked one.
            for (const int32_t id : AZaznacz) {
                EXPECT_TRUE(q.Locate(QStringLiteral("ID_DEFDOK"), id)) << id;
                q.MarkRow();
            }
            EXPECT_TRUE(q.Locate(QStringLiteral("ID_DEFDOK"), AId)) << AId;
            // The cursor was moved through the query, so the grid is refreshed before it receives
            // the key.
            okno.RefreshGrid();
            QTest::keyClick(okno.DBGrid(), AKey);
        });
    }

    QStringList Linki() const
    {
        return Firma.Rows(QStringLiteral("SELECT ID_PARAMNADATEWART, ID_DEFDOK FROM PARAMNADATEDEFDOK ORDER BY 1, 2"));
    }

    // As a member of the derived class it is destroyed before the base fixture's database.
    std::unique_ptr<TDMParamNaDateWart> Modul;
};

TEST_F(PickerLinkTest, TheMarkedDefinitionsAreLinkedWhenAskedForThem)
{
    wintest::TMessages messages({TKomButtonType::kTak});
    QStringList widoczne;
    // The answer Yes takes both marked definitions. 101 is already linked and must not appear
    // twice, so 102 is the single new row.
    Wybierz({101, 102}, 101, Qt::Key_Return, &widoczne);
    EXPECT_TRUE(Modul->AddDefDok(2, 10020));
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102"}));
    // The parameter's own condition limits the list to sales definitions.
    EXPECT_EQ(widoczne, (QStringList{"FV", "PAR"}));
}

TEST_F(PickerLinkTest, WithoutMarksOrWithNoTheChosenDefinitionIsLinked)
{
    wintest::TMessages messages;
    // 101 is marked but the cursor stands on 102. With the question left at its default, the mark
    // is ignored and the current row is linked.
    Wybierz({101}, 102, Qt::Key_Return);
    EXPECT_TRUE(Modul->AddDefDok(2, 10020));
    EXPECT_EQ(Linki(), (QStringList{"10020|101", "10020|102"}));
}

TEST_F(PickerLinkTest, EscLinksNothingAndDeleteOffersOnlyTheLinkedDefinitions)
{
    wintest::TMessages messages;
    Wybierz({}, 102, Qt::Key_Escape);
    // Esc makes AddDefDok return false and leaves the links as they were, even though the cursor
    // stood on 102.
    EXPECT_FALSE(Modul->AddDefDok(2, 10020));
    EXPECT_EQ(Linki(), QStringList{"10020|101"});
    QStringList widoczne;
    Wybierz({}, 101, Qt::Key_Return, &widoczne);
    EXPECT_TRUE(Modul->DeleteDefDok(2, 10020));
    // For deletion the picker lists what is linked to the value, here just FV, and choosing it
    // removes the last link.
    EXPECT_EQ(widoczne, QStringList{"FV"});
    EXPECT_TRUE(Linki().isEmpty());
}

} // namespace
