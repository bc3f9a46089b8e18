/*
 * Checks the text that stores the icon bar and the chooser window in which the user edits it. The
 * functions of UstawienieIkon are tried first on plain strings: splitting into segments, migrating
 * old module numbers, reading and writing the layout number, measuring captions. The tests of
 * TfIkony then open the window with a list of actions, a text and a module bit, work its lists and
 * buttons, and read the new text from Ustawienie after saving. The last group adds a database and
 * a configuration, which the window finds without being given them.
 */
#include "shell/desktop/Ikony.h"
#include "shell/desktop/UstawienieIkon.h"

#include "foundation/toolbox/GlobalStartup.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace UstawienieIkon;

// Bits 16 and 48 are old numbers of module 32. When several are present 48 comes first, then 32,
// then 16; with none of them the default 110000 without names is returned. A segment that is found
// keeps its closing mark in the result, the default has none.
TEST(UstawienieIkonTest, ModuleSettingsAreReadWithTheOldNumbersMigrated)
{
    const struct {
        const char* Name;
        QString Text;
        QString Bit32;
    } cases[] = {
        {"no segment", QStringLiteral("[1<120000;A;>]"), QStringLiteral("110000;")},
        {"lone 16", QStringLiteral("[16<110086;S;>][1<1;>]"), QStringLiteral("110086;S;>")},
        {"48 wins", QStringLiteral("[16<1;>][32<2;>][48<110000;Q;>]"), QStringLiteral("110000;Q;>")},
        {"32 beside 16", QStringLiteral("[16<1;>][32<110172;A;B;>]"), QStringLiteral("110172;A;B;>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UstawienieModulu(c.Text, 32), c.Bit32) << c.Name;
    QList<TSegment> segmenty = Segmenty(QStringLiteral("[2<x>][16<1;>][4<y>][48<2;>]"));
    // Here 16 gives way to 48, which is renumbered to 32 and stays last, while segments 2 and 4
    // are left as they are.
    Migracja(segmenty);
    EXPECT_EQ(Zloz(segmenty), QStringLiteral("[2<x>][4<y>][32<2;>]")) << "48 keeps its place";
}

// The number is built from digits: 1 or 2 for normal or small icons, 1 or 2 for the exit in line
// or at the right, then the width. So 110172 means normal, in line, 172 wide, and 220344 means
// small, right, 344 wide. A text that is no number counts as 0, whose first digit is not 2, and
// gives normal icons.
TEST(UstawienieIkonTest, LayoutNumberAndNames)
{
    EXPECT_EQ(NumerUkladu(false, false, 172), 110172);
    EXPECT_EQ(NumerUkladu(true, true, 0), 220000);
    const TUklad male = Uklad(QStringLiteral("220344;A;>"));
    EXPECT_TRUE(male.MaleIkony);
    EXPECT_TRUE(male.WyjscieZPrawej);
    EXPECT_EQ(male.Szerokosc, 344);
    const TUklad zwykle = Uklad(QStringLiteral("110000;"));
    EXPECT_FALSE(zwykle.MaleIkony);
    EXPECT_FALSE(zwykle.WyjscieZPrawej);
    EXPECT_FALSE(Uklad(QStringLiteral("x;A;>")).MaleIkony) << "a K that is no number counts 0";
    EXPECT_EQ(NazwyAkcji(QStringLiteral("110172;A;B;>")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(NazwyAkcji(QStringLiteral("110000;")).isEmpty());
    EXPECT_EQ(ZapiszModul(QString(), 32, false, false, 172, {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("[32<110172;A;B;>]"));
}

// The text already has fifteen segments, with bits 1000 to 15000, and a further one with bit 0.
// Saving for bit 2, which is not among them, must leave fifteen, with the new segment last, at
// index 14. A bit that is present is replaced in its place, as the second case shows.
TEST(UstawienieIkonTest, SavingReplacesTheModulesSegmentOrTheFifteenth)
{
    QString fifteen;
    for (int bit = 1; bit <= 15; ++bit)
        fifteen += QStringLiteral("[%1<110000;>]").arg(bit * 1000);
    const QList<TSegment> zapisane = Segmenty(ZapiszModul(fifteen + QStringLiteral("[0<x>]"), 2, true, false, 0, {}));
    ASSERT_EQ(zapisane.size(), 15);
    EXPECT_EQ(zapisane.at(14).Bit, QStringLiteral("2"));
    EXPECT_EQ(zapisane.at(14).Ustawienie, QStringLiteral("210000;>"));
    EXPECT_EQ(ZapiszModul(QStringLiteral("[1<1;>][2<1;>]"), 1, false, true, 5, {QStringLiteral("Z")}),
              QStringLiteral("[1<120005;Z;>][2<1;>]"));
}

TEST(UstawienieIkonTest, WidthsLimitsAndShortenedCaptions)
{
    // The results fit one icon for each 30 pixels of screen width, with a ceiling of 50: 1280 / 30
    // gives 42, 1500 / 30 gives 50, and 2560 / 30 would give 85.
    EXPECT_EQ(MaxIkon(1280), 42);
    EXPECT_EQ(MaxIkon(1500), 50);
    EXPECT_EQ(MaxIkon(2560), 50);
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QFontMetrics metrics(font);
    // Builds the longest run of "i" still narrower than 80 pixels, whatever the font measures.
    // Below 80 the usual 86 applies without a margin: a text of 79 gets 86 and not 89. Wider
    // captions get their own width plus 10.
    QString under = QStringLiteral("i");
    while (metrics.horizontalAdvance(under + u'i') < 80)
        under += u'i';
    ASSERT_LT(metrics.horizontalAdvance(under), 80);
    EXPECT_EQ(SzerokoscIkony(under, metrics), 86);
    const QString wide = QStringLiteral("Kontrahenci i ich adresy");
    // The accelerator marks and the shortcut in brackets are not part of the visible caption, so
    // they must not add to the width.
    EXPECT_EQ(SzerokoscIkony(QStringLiteral("&`") + wide + QStringLiteral("  (F5)"), metrics),
              metrics.horizontalAdvance(wide) + 10);
    const QString krotki = SkroconyPodpis(wide, 53, metrics);
    EXPECT_TRUE(krotki.endsWith(QStringLiteral("...")));
    // The room is measured with ". . .", which is wider than the three dots really shown, and with
    // 3 pixels to spare, so the shortened caption stays inside the button.
    EXPECT_LE(metrics.horizontalAdvance(krotki.chopped(3) + QStringLiteral(". . .")) + 3, 53);
    EXPECT_EQ(SkroconyPodpis(QStringLiteral("Ok"), 53, metrics), QStringLiteral("Ok"));
}

namespace {

// The part of a category before the underscore is the branch of the tree and the part after it the
// group inside that branch, so Kartoteki holds two actions and Dokumenty one. "Kadry" has no
// underscore. The actions belong to Owner, which outlives the windows the tests open.
class IkonyChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* Name;
            const char* Caption;
            const char* Category;
        } actions[] = {
            {"AO_Kontr", "Kontrahenci", "Gospodarka magazynowa_Kartoteki"},
            {"AO_Towary", "Towary", "Gospodarka magazynowa_Kartoteki"},
            {"AO_Faktury", "Faktury", "Gospodarka magazynowa_Dokumenty"},
            {"AO_Kadry", "Kadry", "Kadry"},
        };
        for (const auto& a : actions) {
            auto* action = new QAction(QString::fromUtf8(a.Caption), &Owner);
            action->setObjectName(QString::fromLatin1(a.Name));
            action->setProperty("category", QString::fromUtf8(a.Category));
            Akcje << action;
        }
    }

    QObject Owner;
    QList<QAction*> Akcje;
};

QStringList Teksty(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Follows one whole edit: the text is read for bit 32, an icon is added and moved up, small icons
// are chosen, and the text is saved. Segment 1 must come back unchanged.
TEST_F(IkonyChooserTest, IconsAreChosenOrderedAndSavedIntoTheModulesSegment)
{
    TfIkony okno(nullptr, Akcje, QStringLiteral("[1<1;>][32<110086;AO_Towary;>]"), 32, QStringLiteral("Kartoteki"));
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Ikony"));
    EXPECT_EQ(okno.TV_Grupy->topLevelItem(0)->text(0), QStringLiteral("Wszystkie ikony"));
    EXPECT_EQ(okno.TV_Grupy->currentItem()->text(0), QStringLiteral("Kartoteki"));
    EXPECT_EQ(okno.TV_Grupy->topLevelItem(0)->child(0)->text(0), QStringLiteral("Handlowo-Magazynowy"));
    EXPECT_EQ(Teksty(okno.ListBox1), (QStringList{QStringLiteral("Kontrahenci"), QStringLiteral("Towary")}));
    EXPECT_EQ(Teksty(okno.ListBox2), QStringList{QStringLiteral("Towary")});
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 1)"));

    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QListWidget* lista = okno.ListBox1;
    const QPoint pierwsza = lista->visualItemRect(lista->item(0)).center();
    // An item view takes a double click only on the row that was pressed before it, so a plain
    // click goes first.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, pierwsza);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, pierwsza);
    EXPECT_EQ(Teksty(okno.ListBox2), (QStringList{QStringLiteral("Towary"), QStringLiteral("Kontrahenci")}));
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 2)"));
    EXPECT_EQ(okno.ListBox1->item(0)->foreground().color(), QColor(0x80, 0x80, 0x80)) << "a chosen icon is grey";

    okno.ListBox2->setCurrentRow(1);
    okno.B_DoGory->click();
    EXPECT_EQ(Teksty(okno.ListBox2), (QStringList{QStringLiteral("Kontrahenci"), QStringLiteral("Towary")}));
    okno.CheckBox2->setChecked(true);
    okno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/icon-chooser.png"));
    // The edit window's save step moves the focus to the save button before the setting is made.
    bool krokEdycjiNajpierw = false;
    // Remembers whether the focus reached the save button while Ustawienie was still empty.
    // click() moves no focus by itself, so the window has to do it; the focus is first put on
    // ListBox2, in an active window, so that there is a change to report.
    QObject::connect(qApp, &QApplication::focusChanged, &okno, [&](QWidget*, QWidget* now) {
        krokEdycjiNajpierw = krokEdycjiNajpierw || (now == okno.BBzapisz && okno.Ustawienie.isEmpty());
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    okno.ListBox2->setFocus();
    okno.BBzapisz->click();
    EXPECT_TRUE(krokEdycjiNajpierw);
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    // The expected number starts with 2 for small icons and 1 for the exit in line. MaxSzer is
    // added because the width depends on the font.
    EXPECT_EQ(okno.Ustawienie, QStringLiteral("[1<1;>][32<%1;AO_Kontr;AO_Towary;>]").arg(210000 + okno.MaxSzer));
}

// The limit is lowered after the window is open, and all four icons are selected at once: two are
// taken and the rest stay behind. Two buttons need at least 2 * 86 pixels, and taking one off must
// lower MaxSzer along with the count.
TEST_F(IkonyChooserTest, NoMoreThanTheLimitIsChosenAndRemovingUpdatesTheCount)
{
    TfIkony okno(nullptr, Akcje, QString(), 4);
    okno.MaxIkon = 2;
    for (int row = 0; row < okno.ListBox1->count(); ++row)
        okno.ListBox1->item(row)->setSelected(true);
    okno.B_Przerzuc->click();
    EXPECT_EQ(okno.ListBox2->count(), 2);
    const int64_t szerokosc = okno.MaxSzer;
    EXPECT_GE(szerokosc, 2 * 86);
    okno.ListBox2->clearSelection();
    okno.ListBox2->item(0)->setSelected(true);
    okno.B_Zdejmij->click();
    EXPECT_EQ(okno.ListBox2->count(), 1);
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 1)"));
    EXPECT_LT(okno.MaxSzer, szerokosc);
}

TEST_F(IkonyChooserTest, IconsAreDraggedOnAndOffTheBarAndMovedInsideIt)
{
    TfIkony okno(nullptr, Akcje, QString(), 4);
    okno.resize(700, 500);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    // The application's delivery needs a platform drag in progress; the chooser's filter takes the events.
    const auto upusc = [&okno](QListWidget* na, const QPoint& gdzie) {
        QMimeData dane;
        QDragMoveEvent move(gdzie, Qt::CopyAction | Qt::MoveAction, &dane, Qt::LeftButton, {});
        // Called through QObject, where eventFilter is public, whatever access TfIkony gives its
        // own version.
        static_cast<QObject&>(okno).eventFilter(na->viewport(), &move);
        QDropEvent drop(QPointF(gdzie), Qt::CopyAction | Qt::MoveAction, &dane, Qt::LeftButton, {});
        static_cast<QObject&>(okno).eventFilter(na->viewport(), &drop);
        EXPECT_EQ(move.isAccepted(), drop.isAccepted());
        return drop.isAccepted();
    };
    // The drop carries empty data, so the chooser can know the dragged row only from the press
    // before it. That is why each drop below follows a press on its source row.
    const auto nacisnij = [](QListWidget* lista, int row) {
        const QPoint punkt = lista->visualItemRect(lista->item(row)).center();
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, punkt);
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, punkt);
        return punkt;
    };
    for (int row = 0; row < 3; ++row) {
        okno.ListBox1->clearSelection();
        nacisnij(okno.ListBox1, row);
        // The point (5, 5) lies in the first row, yet the icons end up in the order in which they
        // were dropped: one that comes from the available list is added at the end.
        EXPECT_TRUE(upusc(okno.ListBox2, QPoint(5, 5)));
    }
    EXPECT_EQ(Teksty(okno.ListBox2),
              (QStringList{QStringLiteral("Kontrahenci"), QStringLiteral("Towary"), QStringLiteral("Faktury")}));
    EXPECT_EQ(okno.ListBox1->count(), 4) << "the available list keeps its rows";

    const QPoint pierwszy = nacisnij(okno.ListBox2, 0);
    // Inside the bar the drop point does count: two rows lower takes the icon from row 0 to row 2,
    // and the two others move up.
    EXPECT_TRUE(upusc(okno.ListBox2, pierwszy + QPoint(0, 2 * TfIkony::WysokoscWiersza)));
    EXPECT_EQ(Teksty(okno.ListBox2),
              (QStringList{QStringLiteral("Towary"), QStringLiteral("Faktury"), QStringLiteral("Kontrahenci")}));

    nacisnij(okno.ListBox2, 1);
    EXPECT_TRUE(upusc(okno.ListBox1, QPoint(5, 5)));
    EXPECT_EQ(Teksty(okno.ListBox2), (QStringList{QStringLiteral("Towary"), QStringLiteral("Kontrahenci")}));
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("(Wybranych ikon: 2)"));

    okno.MaxIkon = 2;
    // Row 3 is the one icon that has not been on the bar, so the refusal comes from the limit and
    // not from a repeated choice.
    nacisnij(okno.ListBox1, 3);
    EXPECT_FALSE(upusc(okno.ListBox2, QPoint(5, 5))) << "no further icon fits";
    EXPECT_EQ(okno.ListBox2->count(), 2);
}

TEST_F(IkonyChooserTest, ARowShowsItsIconAtTheLeftAndItsCaptionBesideIt)
{
    QPixmap czerwona(24, 24);
    czerwona.fill(Qt::red);
    Akcje.at(0)->setIcon(QIcon(czerwona));
    TfIkony okno(nullptr, Akcje, QStringLiteral("[4<110086;AO_Kontr;>]"), 4);
    okno.resize(700, 500);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QListWidget* lista = okno.ListBox2;
    // Without a selection the row has no highlight that could change the sampled colours.
    lista->clearSelection();
    const QRect wiersz = lista->visualItemRect(lista->item(0));
    EXPECT_EQ(wiersz.height(), TfIkony::WysokoscWiersza);
    const QImage obraz = lista->viewport()->grab().toImage();
    // The 24x24 picture starts 2 pixels in, so it covers 2 to 25 both ways. Both corners must be
    // red, and the points just outside, (1, 1) and (27, 14), must not be.
    EXPECT_EQ(obraz.pixelColor(wiersz.topLeft() + QPoint(2, 2)), QColor(Qt::red));
    EXPECT_EQ(obraz.pixelColor(wiersz.topLeft() + QPoint(25, 25)), QColor(Qt::red));
    EXPECT_NE(obraz.pixelColor(wiersz.topLeft() + QPoint(1, 1)), QColor(Qt::red));
    EXPECT_NE(obraz.pixelColor(wiersz.topLeft() + QPoint(27, 14)), QColor(Qt::red));
    bool tekst = false;
    // A point between the picture and the caption gives the background; a pixel in the caption's
    // area that differs from it counts as text.
    const QColor tlo = obraz.pixelColor(wiersz.topLeft() + QPoint(28, 1));
    for (int x = 30; x < 60 && !tekst; ++x)
        for (int y = 6; y < 24 && !tekst; ++y)
            tekst = obraz.pixelColor(wiersz.topLeft() + QPoint(x, y)) != tlo;
    EXPECT_TRUE(tekst) << "the caption from 30 pixels right and 6 down";
}

TEST_F(IkonyChooserTest, TheChoosersHeightsAreKeptUnderItsWindowId)
{
    QTemporaryDir katalog;
    const int32_t uzytkownik = zg_UstawieniaUserId;
    const QString folder = zg_UstawieniaKatalog;
    // The user and folder for stored window settings are globals. They point to a temporary folder
    // during the test and are put back at the end, so other tests do not see the change.
    zg_UstawieniaUserId = 7;
    zg_UstawieniaKatalog = katalog.path();
    int kategorie = 0;
    {
        TfIkony okno(nullptr, Akcje, QString(), 4);
        EXPECT_EQ(okno.PropSaver()->WindowID(), 36570);
        okno.resize(700, 520);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        okno.Splitter->setSizes({150, 250});
        // The splitter may adjust the sizes it is asked for, so the height it really gave is
        // remembered for the comparison.
        kategorie = okno.P_Kategorie->height();
        // Cancelling leaves Ustawienie empty but still keeps the window's sizes. The block ends
        // the first window before the second one reads them.
        okno.BBanuluj->click();
        EXPECT_EQ(okno.result(), mrCancel);
        EXPECT_TRUE(okno.Ustawienie.isEmpty());
    }
    {
        TfIkony okno(nullptr, Akcje, QString(), 4);
        // The window's height is restored before it is shown; the splitter's parts are compared
        // after showing, when the layout has its final sizes.
        EXPECT_EQ(okno.height(), 520);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        EXPECT_EQ(okno.P_Kategorie->height(), kategorie);
    }
    zg_UstawieniaUserId = uzytkownik;
    zg_UstawieniaKatalog = folder;
}

namespace {

// Db is declared before Konf, so the database exists when the configuration is created and is
// still there when it is destroyed.
class IkonyKonfigTest : public IkonyChooserTest {
protected:
    systest::TSystemAndCompany Db;
    std::unique_ptr<TKonfig> Konf = [] {
        auto konf = std::make_unique<TKonfig>();
        konf->KonfUser->SetOwnerIdValue(5);
        return konf;
    }();
};

} // namespace

// The first half checks reading, the second saving. With frames disabled the theme box is locked.
// Allowing frames again also ticks the theme box and clears the hot one, so all four stored values
// end up reversed, though the test touches just two boxes.
TEST_F(IkonyKonfigTest, TheCheckBoxesShowAndSaveTheConfiguration)
{
    Konf->SetButtonsDisableFrame(true);
    Konf->SetButtonsDisableThema(false);
    Konf->SetButtonsDisableHot(true);
    Konf->SetPokazIkoneSearchTree(false);
    TfIkony okno(nullptr, Akcje, QString(), 4);
    EXPECT_TRUE(okno.CB_DisableFrames->isChecked());
    EXPECT_FALSE(okno.CB_DisableThema->isChecked());
    EXPECT_TRUE(okno.CB_DisableHot->isChecked());
    EXPECT_FALSE(okno.CHB_IkonaSzukaj->isChecked());
    EXPECT_FALSE(okno.CB_DisableThema->isEnabled());

    okno.CHB_IkonaSzukaj->setChecked(true);
    okno.CB_DisableFrames->setChecked(false);
    EXPECT_TRUE(okno.CB_DisableThema->isChecked());
    EXPECT_FALSE(okno.CB_DisableHot->isChecked());
    okno.BBzapisz->click();
    EXPECT_TRUE(Konf->PokazIkoneSearchTree());
    EXPECT_FALSE(Konf->ButtonsDisableFrame());
    EXPECT_TRUE(Konf->ButtonsDisableThema());
    EXPECT_FALSE(Konf->ButtonsDisableHot());
}

// Two actions with tag 4096 belong to the old and the new production management, and only the one
// in use may appear. The third has a category of the new management but no such tag, and stays in
// both cases: the category alone does not exclude an action.
TEST_F(IkonyKonfigTest, ProductionCategoriesOfTheManagementNotInUseAreLeftOut)
{
    for (const char* kategoria : {"Zarządzanie produkcją_Zlecenia", "Zarządzanie produkcją 3_Marszruty"}) {
        auto* action = new QAction(QStringLiteral("Produkcja"), &Owner);
        action->setObjectName(QStringLiteral("AO_Prod%1").arg(Akcje.size()));
        action->setProperty("category", QString::fromUtf8(kategoria));
        action->setProperty("tag", 4096);
        Akcje << action;
    }
    auto* inny = new QAction(QStringLiteral("Raporty"), &Owner);
    inny->setObjectName(QStringLiteral("AO_Raporty"));
    inny->setProperty("category", QStringLiteral("Zarządzanie produkcją 3_Raporty"));
    Akcje << inny;
    // Opens a new chooser at each call, because the tree is built for the configuration of that
    // moment. Only nodes directly below a production branch are collected, and they are sorted so
    // that their order in the tree does not matter.
    const auto galezie = [this] {
        TfIkony okno(nullptr, Akcje, QString(), 4);
        QStringList texts;
        for (QTreeWidgetItem* node : okno.TV_Grupy->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            if (node->parent() && node->parent()->text(0).startsWith(QStringLiteral("Zarządzanie produkcją")))
                texts << node->text(0);
        texts.sort();
        return texts;
    };
    EXPECT_EQ(galezie(), (QStringList{QStringLiteral("Raporty"), QStringLiteral("Zlecenia")})) << "the old management";
    Konf->KonfFirma->SetParamInt(2114, mzpNowaPP);
    ASSERT_TRUE(Konf->AktywnaNowaProdukcja());
    EXPECT_EQ(galezie(), (QStringList{QStringLiteral("Marszruty"), QStringLiteral("Raporty")})) << "the new one";
}
