/*
 * Checks the button bar of a browse window as it is really laid out: windows over a one-row KRAJ
 * table are built in several combinations of look, dictionary state and edit mode, shown, and
 * their child widgets measured. TKrajeLista prepares such a window, ShownFromTheLeft turns a group
 * into a list of names, and the TToolbarCase rows hold the expected order and widths. Both tests
 * switch the look of the one shared TvhStyle before they build a window and put it back at the
 * end. They also save pictures of the bar beside the test program, which no check reads.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhStyle.h"
#include "database/tests/FirmaTest.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Finally.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), AKTYWNY SMALLINT,
  CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (10001, 'Polska', 1);
GRANT ALL ON KRAJ TO PUBLIC;
)");
}

// A list of countries with modal or MDI edit windows, with or without the active-rows filter.
class TKrajeLista : public TfRE_formaBazyProsta {
public:
    // FModalne is set in the initialiser list, so GetOknaEdModalne already gives the right answer
    // if Mcreate, called from the body, asks for it.
    TKrajeLista(TvhTransaction& transaction, bool dictionary, bool modalne, bool tylkoAktywne) : FModalne(modalne)
    {
        SetWindowId(4562);
        Mcreate(dictionary);
        // The filter names its column through the alias K, which the FROM part given to SqlSet
        // below gives to KRAJ; the two have to stay the same.
        if (tylkoAktywne)
            EnableFiltrColActive(QStringLiteral("K"), QStringLiteral("AKTYWNY"));
        QueryMain()->SetPrimaryTableName(QStringLiteral("KRAJ"));
        QueryMain()->SetIdColumns(QStringLiteral("ID_KRAJ"));
        QueryMain()->SqlSet(QStringLiteral("K.ID_KRAJ, K.NAZWA, K.AKTYWNY"), QStringLiteral("KRAJ K"), QString(),
                            QString(), QString(), QStringLiteral("K.ID_KRAJ"));
        QueryMain()->SetTransaction(&transaction);
        QueryMain()->vhOpen(QString());
        RefreshGrid();
    }

    bool GetOknaEdModalne() const override { return FModalne; }

private:
    bool FModalne;
};

class BrowseToolbarTest : public vhdbtest::TFirmaTest {
protected:
    BrowseToolbarTest() : TFirmaTest(Schema()) {}
};

// The shown parts of a group from the left: "|" for a separator, a button by its name.
QStringList ShownFromTheLeft(const TvhMenuPanel& group)
{
    // isVisibleTo tells whether a child would show if the group did, so the result does not depend
    // on the group's own parents being on screen.
    QList<QWidget*> shown;
    for (QWidget* child : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&group))
            shown << child;
    // findChildren gives the order in which the children are held by their parent, which need not
    // be their place on the bar; sorting by x gives what the user sees.
    std::sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    QStringList names;
    for (const QWidget* child : shown)
        names << (qobject_cast<const TvhSpaceBar*>(child) != nullptr ? QStringLiteral("|") : child->objectName());
    return names;
}

// CloseWidth follows from the buttons: the separator takes 8 and a button 32, and the close button
// needs a gap of 2 on either side. In the first case 8 + 32 + 2 + 32 + 2 = 76, in the third 8 + 64
// + 2 + 32 + 2 = 108. Without the close button the plain widths 44 and 76 are enough for 40 and
// 72.
struct TToolbarCase {
    const char* Name;
    bool Flat;
    bool Dictionary;
    bool Modalne;
    bool TylkoAktywne;
    QStringList Find;
    QStringList Close;
    int CloseWidth;
};

} // namespace

// Each group shows a separator and then its buttons side by side, in their order and at their sizes (the flat
// look leaves out the first separator and has a higher bar); the close group keeps the width of the window's state
// when its buttons fit and grows when they do not, with the close button at its right edge less 2.
TEST_F(BrowseToolbarTest, TheButtonsOfEveryGroupStandSideBySide)
{
    const QStringList edycja = {"SB_Pokaz", "SB_Dodaj", "SB_Popraw", "SB_Usun", "SB_Drukuj"};
    const QStringList find = {"|", "SB_Sort", "SB_UstalFiltr", "SB_FiltrAktywny"};
    const TToolbarCase cases[] = {
        {"list, modal edit windows", false, false, true, false, find, {"|", "SB_PokazOknoEd", "SB_Zamknij"}, 76},
        {"list, MDI edit windows", false, false, false, false, find, {"|", "SB_PokazOknoEd"}, 44},
        {"dictionary, modal edit windows", false, true, true, false, find,
         {"|", "SB_ZamknijWybierz", "SB_PokazOknoEd", "SB_Zamknij"}, 108},
        {"dictionary, MDI edit windows, active rows", false, true, false, true,
         find + QStringList{"SB_FiltrColActive"}, {"|", "SB_ZamknijWybierz", "SB_PokazOknoEd"}, 76},
        {"flat look, list, modal edit windows", true, false, true, false, find,
         {"|", "SB_PokazOknoEd", "SB_Zamknij"}, 76},
        {"flat look, dictionary, MDI edit windows", true, true, false, false, find,
         {"|", "SB_ZamknijWybierz", "SB_PokazOknoEd"}, 76},
    };
    TvhStyle* styl = TvhStyle::Instance() != nullptr ? TvhStyle::Instance() : TvhStyle::Create(nullptr);
    // The look belongs to the whole process, so it is remembered here for later tests. The checks
    // in the loop are EXPECTs, which let the run go on to the line that restores it.
    const bool wyglad = styl->Win10Look();
    for (const TToolbarCase& c : cases) {
        SCOPED_TRACE(c.Name);
        styl->SetWin10Look(c.Flat);
        // The window lives for one round only, so it is built in the look just set and is gone
        // before the next round changes it.
        TKrajeLista lista(FTr, c.Dictionary, c.Modalne, c.TylkoAktywne);
        lista.resize(640, 300);
        lista.show();
        TvhMenuPanel& przyciski = *lista.P_przyciski();
        // TylkoAktywne takes no part in the name, so cases that differ only in it would overwrite
        // each other's picture. The third case, for example, gives
        // "lista-przyciski-slownik-modalne.png".
        const QString picture = QStringLiteral("lista-przyciski-%1%2%3.png")
                                    .arg(c.Dictionary ? QStringLiteral("slownik") : QStringLiteral("lista"),
                                         c.Modalne ? QStringLiteral("-modalne") : QString(),
                                         c.Flat ? QStringLiteral("-plaskie") : QString());
        przyciski.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(picture));
        EXPECT_EQ(vhtest::LayoutFaults(przyciski), std::vector<std::string>());
        // The lookup goes by object name, so "P_Zamnkij" has to be spelled exactly as the window
        // spells it.
        const auto grupa = [&przyciski](const char* name) {
            return przyciski.findChild<TvhMenuPanel*>(QLatin1String(name));
        };
        EXPECT_EQ(przyciski.height(), c.Flat ? 42 : 36);
        EXPECT_EQ(ShownFromTheLeft(*grupa("P_edycja")), c.Flat ? edycja : QStringList{"|"} + edycja);
        EXPECT_EQ(ShownFromTheLeft(*grupa("P_find")), c.Find);
        EXPECT_EQ(ShownFromTheLeft(*grupa("P_Zamnkij")), c.Close);
        for (const char* name : {"P_edycja", "P_find", "P_Zamnkij"}) {
            // Children are walked in their parent's order with x as the running sum of widths, so
            // this also proves that the child order is the order on the bar. In P_find the
            // separator stands at 0 and the buttons at 8, 40 and 72. SB_Zamknij is left out
            // because it is placed from the right edge.
            int x = 0;
            for (const QWidget* child : grupa(name)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisibleTo(&przyciski) || child->objectName() == QStringLiteral("SB_Zamknij"))
                    continue;
                EXPECT_EQ(child->geometry(), QRect(x, 0, child->width(), 30)) << child->objectName().toStdString();
                EXPECT_EQ(child->width(), qobject_cast<const TvhSpaceBar*>(child) != nullptr ? 8 : 32);
                x += child->width();
            }
        }
        TvhMenuPanel& zamknij = *grupa("P_Zamnkij");
        EXPECT_EQ(zamknij.width(), c.CloseWidth);
        // QRect::right() is left + width - 1, so this value means that the group touches the right
        // end of the bar.
        EXPECT_EQ(zamknij.geometry().right(), przyciski.width() - 1);
        const auto* zamknijPrzycisk = zamknij.findChild<QToolButton*>(QStringLiteral("SB_Zamknij"));
        if (zamknijPrzycisk->isVisibleTo(&przyciski)) {
            EXPECT_EQ(zamknijPrzycisk->geometry(), QRect(c.CloseWidth - 34, 0, 32, 30));
        }
    }
    styl->SetWin10Look(wyglad);
}

// In the flat look the filter's button shows its icon while the filter is on, as it does while it is off, not
// its caption cut to the button's width.
TEST_F(BrowseToolbarTest, TheFilterButtonStaysWholeWhileTheFilterIsOn)
{
    TvhStyle* styl = TvhStyle::Instance() != nullptr ? TvhStyle::Instance() : TvhStyle::Create(nullptr);
    // The capture reads the look before the next line changes it. The guard restores it also when
    // ASSERT_NE leaves the test early, and, being declared before the window, does so after the
    // window is destroyed.
    const TFinally przywroc([styl, wyglad = styl->Win10Look()] { styl->SetWin10Look(wyglad); });
    styl->SetWin10Look(true);
    TKrajeLista lista(FTr, false, true, false);
    lista.resize(640, 300);
    lista.show();
    lista.AS_FiltrAktywny->setChecked(true);
    QCoreApplication::processEvents();
    TvhMenuPanel& przyciski = *lista.P_przyciski();
    przyciski.grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lista-filtr-aktywny.png")));
    auto* przycisk = przyciski.findChild<QToolButton*>(QStringLiteral("SB_FiltrAktywny"));
    ASSERT_NE(przycisk, nullptr);
    // Something is painted on the pressed background, and nothing runs into the button's right edge.
    const QImage obraz = przycisk->grab().toImage();
    // The pixel just inside the corner is taken as the background, and whatever differs from it
    // counts as painted. A button without its icon would give about none; a cut caption would
    // reach the last three columns.
    const QColor tlo = obraz.pixelColor(1, 1);
    int namalowane = 0;
    int przyKrawedzi = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (obraz.pixelColor(x, y) != tlo) {
                ++namalowane;
                przyKrawedzi += x >= obraz.width() - 3 ? 1 : 0;
            }
    EXPECT_GT(namalowane, 20);
    EXPECT_EQ(przyKrawedzi, 0);
    EXPECT_EQ(vhtest::LayoutFaults(przyciski), std::vector<std::string>());
}
