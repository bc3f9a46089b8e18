/*
 * Checks how TfIkonyMgn builds the icon bar of a main window: which actions get a button, in what
 * order, at what place and size, and with what look. A typical test gives the manager a window,
 * actions and a bar, calls ZaladujAkcje to pick the usable actions, stores the layout text, and
 * calls UstawIkony, which fills the ikona array the checks read. The text has a segment per
 * module, such as [32<110086;A;B;>]: module bit, layout number, action names. Without a
 * configuration the test sets the module bit itself; with one, UstawIkony takes it from the active
 * module.
 */
#include "shell/desktop/IkonyMgn.h"

#include "controls/buttons/EllipsisButton.h"
#include "controls/buttons/PngSpeedButtonRD.h"
#include "foundation/system/biblStr.h"
#include "shell/desktop/Ikony.h"
#include "shell/desktop/UstawienieIkon.h"

#include "controls/buttons/vhStyle.h"
#include "controls/buttons/vhStyleQOR.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The main program, whose configuration knows the active module.
class TGlownyProgram {
public:
    // The identifier is a global, so the constructor keeps the old value and the destructor writes
    // it back. A test holds the object in its scope for as long as the manager has to see -2.
    TGlownyProgram() : FOld(biblStr::IdentyfikatorProgramu) { biblStr::IdentyfikatorProgramu = -2; }
    ~TGlownyProgram() { biblStr::IdentyfikatorProgramu = FOld; }
    // A copy would write the old identifier back at the end of its own life, while the first
    // object still needs -2.
    TGlownyProgram(const TGlownyProgram&) = delete;
    TGlownyProgram& operator=(const TGlownyProgram&) = delete;

private:
    int32_t FOld;
};

// A configuration whose licence gives the workstation a kind of access to the active module.
class TKonfigRodzaju : public TKonfig {
public:
    TRodzajPrzydzialModul AktywnyModulRodzaj() const override { return Rodzaj; }
    // Open to the test, so that the licence can change between two calls of UstawIkony on the same
    // manager.
    TRodzajPrzydzialModul Rodzaj = rpmJest;
};

// The tests create their TfIkonyMgn as a local variable, so it is destroyed before the window that
// owns the actions and the bar that carries the buttons.
class IkonyMgnTest : public ::testing::Test {
protected:
    // The bar of a main window as wide as the 1280-pixel screen the tests lay out for.
    IkonyMgnTest() { Panel.resize(1280, 69); }

    // The bar sets the look of every icon button; the next test starts from the default.
    void TearDown() override
    {
        PngSpeedButtonRD::ThemaDisabled = false;
        PngSpeedButtonRD::PngNoHotFill = false;
        PngSpeedButtonRD::PngNoBackground = false;
    }

    // The tag is a mask of module bits. In -1 every bit is set, so the action belongs to whichever
    // module the test uses; a test about one module overwrites the tag. The plain green 16x16
    // picture gives the colour and size tests a known starting point.
    QAction* Akcja(const QString& name, const QString& caption)
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::darkGreen);
        auto* action = new QAction(QIcon(pixmap), caption, &Okno);
        action->setObjectName(name);
        action->setProperty("tag", -1);
        return action;
    }

    QWidget Okno;
    QWidget Panel;
};

} // namespace

// Of 1024 pixels 6 are kept free, and 1018 / 19 = 53.6 is cut down to 53. Button i therefore
// starts at 3 + i * 53, and the last one ends at 3 + 19 * 53 = 1010, still on the screen. MaxSzer
// keeps the width the captions asked for, before the narrowing.
TEST_F(IkonyMgnTest, NineteenIconsOnA1024PixelScreenAreNarrowedTo53)
{
    QList<QAction*> akcje;
    QString ustawienie = QStringLiteral("[32<110000;");
    for (int i = 0; i < 19; ++i) {
        akcje << Akcja(QStringLiteral("A%1").arg(i), QStringLiteral("Dokumenty magazynowe %1").arg(i));
        ustawienie += QStringLiteral("A%1;").arg(i);
    }
    // The manager knows the exit action, but the setting does not name it, so it gets no button
    // and slot 19 stays null.
    akcje << Akcja(QStringLiteral("AO_Wyjscie"), QStringLiteral("Wyjście"));
    TfIkonyMgn mgn(&Okno, akcje, &Panel);
    EXPECT_TRUE(mgn.ZaladujAkcje().isEmpty());
    mgn.BitModulu = 32;
    mgn.SzerokoscEkranu = 1024;
    mgn.WysokoscEkranu = 768;
    mgn.FUstawienieIkon = ustawienie + QStringLiteral(">]");
    int przebudowy = 0;
    // The callback must come once for a whole rebuild, also when the buttons have to be narrowed.
    mgn.fAfterUstawIkony = [&przebudowy] { ++przebudowy; };
    mgn.UstawIkony();
    EXPECT_EQ(przebudowy, 1);
    EXPECT_GT(mgn.MaxSzer, 1024 - 6) << "the buttons as wide as their captions need are wider than the screen";
    EXPECT_EQ(mgn.fRepoImageSize, 24);
    EXPECT_EQ(Panel.height(), 69);
    for (int i = 0; i < 19; ++i) {
        ASSERT_NE(mgn.ikona[i], nullptr);
        EXPECT_EQ(mgn.ikona[i]->width(), 53);
        EXPECT_EQ(mgn.ikona[i]->x(), 3 + i * 53);
        EXPECT_TRUE(mgn.ikona[i]->text().endsWith(QStringLiteral("..."))) << mgn.ikona[i]->text().toStdString();
    }
    EXPECT_EQ(mgn.ikona[19], nullptr);
}

// A button of the bar shows its caption whole, on two lines at most; short captions keep the usual width.
TEST_F(IkonyMgnTest, EachButtonShowsItsWholeCaption)
{
    const QStringList podpisy = {QStringLiteral("Rachunki bankowe firmy"), QStringLiteral("Parametry na datę"),
                                 QStringLiteral("Kalkulator"), QStringLiteral("Zestawienie należności i zobowiązań"),
                                 QStringLiteral("Przeszacowanie")};
    QList<QAction*> akcje;
    QString ustawienie = QStringLiteral("[32<110000;");
    for (qsizetype i = 0; i < podpisy.size(); ++i) {
        akcje << Akcja(QStringLiteral("A%1").arg(i), podpisy[i]);
        ustawienie += QStringLiteral("A%1;").arg(i);
    }
    TfIkonyMgn mgn(&Okno, akcje, &Panel);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 32;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    mgn.FUstawienieIkon = ustawienie + QStringLiteral(">]");
    mgn.UstawIkony();
    // Holds the left edge expected for the next button. The widths depend on the font, so each is
    // read from the button and added up; only the short "Kalkulator" has a width known beforehand,
    // the usual 86.
    int x = 2;
    for (qsizetype i = 0; i < podpisy.size(); ++i) {
        SCOPED_TRACE(podpisy[i].toStdString());
        TPngSpeedButtonRD* przycisk = mgn.ikona[size_t(i)];
        ASSERT_NE(przycisk, nullptr);
        // Grabbing renders the button, so its caption is laid out and painted before the lines are
        // asked for.
        przycisk->grab();
        const QStringList linie = przycisk->CaptionLines(przycisk->CaptionRect());
        EXPECT_LE(linie.size(), 2);
        // Joining the lines with one space must give back the caption, which shows that it was
        // broken at spaces and that nothing was cut off.
        EXPECT_EQ(linie.join(u' '), podpisy[i]);
        EXPECT_GE(przycisk->width(), 86);
        EXPECT_EQ(przycisk->x(), x) << "the buttons follow each other";
        x += przycisk->width();
    }
    EXPECT_EQ(mgn.ikona[2]->width(), 86);
}

// In the number 220258 the first 2 asks for small icons and the second for the exit at the right.
// Small buttons are 39 wide: A starts at 3, B follows at 3 + 39 = 42 although W stands between
// them in the setting, and W takes the right edge at 1280 - 39 - 2. They carry no text, and the
// bar shrinks to 3 + 33 + 3 = 39.
TEST_F(IkonyMgnTest, SmallIconsKeepTheExitAtTheRightAndAModuleWithoutSegmentHasNone)
{
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("W"), QStringLiteral("Wyjście")),
                           Akcja(QStringLiteral("B"), QStringLiteral("Towary"))},
                   &Panel);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 2;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    mgn.FUstawienieIkon = QStringLiteral("[2<220258;A;W;B;>]");
    mgn.UstawIkony();
    EXPECT_TRUE(mgn.czyWyj);
    EXPECT_EQ(mgn.fRepoImageSize, 32);
    EXPECT_EQ(Panel.height(), 39);
    EXPECT_EQ(mgn.ikona[0]->geometry(), QRect(3, 3, 39, 33));
    EXPECT_EQ(mgn.ikona[2]->x(), 42);
    EXPECT_EQ(mgn.ikona[1]->x(), 1280 - 41);
    EXPECT_TRUE(mgn.ikona[0]->text().isEmpty());

    // The setting has no segment for bit 4, so UstawIkony falls back to the default 110000 with no
    // names. The rebuild must also undo the earlier layout: the old buttons go, czyWyj is cleared
    // and the bar regains its full height.
    mgn.BitModulu = 4;
    mgn.UstawIkony();
    EXPECT_EQ(mgn.Ustawienie, QStringLiteral("110000;"));
    EXPECT_EQ(mgn.ikona[0], nullptr);
    EXPECT_FALSE(mgn.czyWyj);
    EXPECT_EQ(Panel.height(), 69);
}

// The setting names just A and W. The search action takes the next free slot, 2, because the
// manager adds it by itself while PokazIkoneSearchTree is on. With 120172 the exit ends two pixels
// before the screen's edge, at x = 1280 - 86 - 2 = 1192, and the search button stands 86 further
// left, at 1106. All three buttons count towards MaxSzer.
TEST_F(IkonyMgnTest, TheSearchIconGoesLeftOfTheExitWhenTheUserSettingIsOn)
{
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("AO_Szukaj"), QStringLiteral("Szukaj")),
                           Akcja(QStringLiteral("W"), QStringLiteral("Wyjście"))},
                   &Panel);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 32;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    mgn.FUstawienieIkon = QStringLiteral("[32<120172;A;W;>]");
    mgn.UstawIkony();
    ASSERT_NE(mgn.ikona[2], nullptr);
    EXPECT_EQ(mgn.ikona[2]->defaultAction()->objectName(), QStringLiteral("AO_Szukaj"));
    EXPECT_EQ(mgn.ikona[1]->geometry(), QRect(1280 - 86 - 2, 3, 86, 66));
    EXPECT_EQ(mgn.ikona[2]->geometry(), QRect(1280 - 86 - 2 - 86, 3, 86, 66));
    EXPECT_EQ(mgn.MaxSzer, 3 + 3 * 86);

    // Switching the option off takes effect at the next rebuild, which empties the slot again.
    mgn.PokazIkoneSearchTree = false;
    mgn.UstawIkony();
    EXPECT_EQ(mgn.ikona[2], nullptr);
}

// The manager is not handed the configuration, it finds the one that is alive, so konfig has to
// exist before UstawIkony runs. The bit follows from the module number as 1 shifted left by number
// - 1: module 6 gives 32, module 7 gives 64.
TEST_F(IkonyMgnTest, ModuleSixForRegisteringOnlyShowsNoIconsOfItsOwn)
{
    systest::TSystemAndCompany db;
    TGlownyProgram program;
    TKonfigRodzaju konfig;
    konfig.SetAktStanowisko(QStringLiteral("STAN"));
    konfig.SetAktywnyModul(6);
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury"))}, &Panel);
    mgn.ZaladujAkcje();
    mgn.FUstawienieIkon = QStringLiteral("[32<110086;A;>][64<110086;A;>]");
    mgn.UstawIkony();
    EXPECT_EQ(mgn.NrModulu, 6);
    EXPECT_EQ(mgn.BitModulu, 32);
    EXPECT_NE(mgn.ikona[0], nullptr);
    // The segment for bit 32 is still in the text, but with this kind of licence it is passed over
    // and the default without names is used.
    konfig.Rodzaj = rpmModulEwidencji;
    mgn.UstawIkony();
    EXPECT_TRUE(mgn.ModulEwidencji);
    EXPECT_EQ(mgn.Ustawienie, QStringLiteral("110000;"));
    EXPECT_EQ(mgn.ikona[0], nullptr);
    // The licence kind stays the same here, so the icon that comes back shows that the restriction
    // depends on the module number as well.
    konfig.SetAktywnyModul(7);
    mgn.UstawIkony();
    EXPECT_EQ(mgn.BitModulu, 64);
    EXPECT_NE(mgn.ikona[0], nullptr) << "only module 6";
}

// One text serves both modules. Module 1 must show A and module 2 must show B, each in slot 0 and
// with slot 1 empty, so a button of the other segment would be noticed.
TEST_F(IkonyMgnTest, EachModuleReadsAndWritesItsOwnSegment)
{
    systest::TSystemAndCompany db;
    TGlownyProgram program;
    TKonfigRodzaju konfig;
    konfig.KonfUser->SetOwnerIdValue(5);
    konfig.SetAktStanowisko(QStringLiteral("STAN"));
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("B"), QStringLiteral("Towary"))},
                   &Panel);
    mgn.ZaladujAkcje();
    mgn.FUstawienieIkon = QStringLiteral("[1<110086;A;>][2<110086;B;>]");
    const struct {
        int32_t Modul;
        const char* Akcja;
    } moduly[] = {{1, "A"}, {2, "B"}};
    for (const auto& m : moduly) {
        konfig.SetAktywnyModul(m.Modul);
        mgn.UstawIkony();
        ASSERT_NE(mgn.ikona[0], nullptr) << m.Modul;
        EXPECT_EQ(mgn.ikona[0]->defaultAction()->objectName(), QLatin1String(m.Akcja));
        EXPECT_EQ(mgn.ikona[1], nullptr);
    }
    // The chooser saves into module 2's segment; module 1's stays as it was.
    QTimer::singleShot(0, [] {
        // OknoIkon does not return while its modal window is open, so the click on the save button
        // is queued beforehand and runs inside that window's event loop. The loop above left
        // module 2 active, which decides the segment that is written.
        auto* okno = qobject_cast<TfIkony*>(QApplication::activeModalWidget());
        ASSERT_NE(okno, nullptr);
        okno->BBzapiszClick(okno);
    });
    ASSERT_TRUE(mgn.OknoIkon(QString()));
    const QList<UstawienieIkon::TSegment> segmenty = UstawienieIkon::Segmenty(mgn.FUstawienieIkon);
    ASSERT_EQ(segmenty.size(), 2);
    EXPECT_EQ(UstawienieIkon::Zloz({segmenty[0]}), QStringLiteral("[1<110086;A;>]"));
    // Only the start and the end of the segment are compared, because the chooser writes a newly
    // measured width into the layout number, and that depends on the font.
    const QString drugi = UstawienieIkon::Zloz({segmenty[1]});
    EXPECT_TRUE(drugi.startsWith(QStringLiteral("[2<")) && drugi.endsWith(QStringLiteral(";B;>]"))) << drugi.toStdString();
}

// UstawIkony copies the button options from the configuration into the manager and on into the
// flags shared by the icon buttons. Disabling frames sets PngNoBackground and disabling the hot
// look sets PngNoHotFill. The first half uses one combination and the second its opposite, so an
// option that is stuck at one value fails in one of them.
TEST_F(IkonyMgnTest, TheButtonsLookAndTheSearchIconFollowTheConfiguration)
{
    systest::TSystemAndCompany db;
    TKonfig konfig;
    konfig.KonfUser->SetOwnerIdValue(5);
    konfig.SetButtonsDisableFrame(true);
    konfig.SetButtonsDisableThema(false);
    konfig.SetButtonsDisableHot(true);
    konfig.SetPokazIkoneSearchTree(false);
    TGlownyProgram program;
    konfig.SetAktStanowisko(QStringLiteral("STAN"));
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("AO_Szukaj"), QStringLiteral("Szukaj"))},
                   &Panel);
    mgn.ZaladujAkcje();
    mgn.FUstawienieIkon = QStringLiteral("[1<110086;A;>]");
    mgn.UstawIkony();
    EXPECT_TRUE(mgn.ButtonsDisableFrame);
    EXPECT_FALSE(mgn.ButtonsDisableThema);
    EXPECT_TRUE(mgn.ButtonsDisableHot);
    EXPECT_EQ(mgn.ikona[1], nullptr) << "no search icon";
    EXPECT_TRUE(PngSpeedButtonRD::PngNoBackground) << "no frames";
    EXPECT_TRUE(PngSpeedButtonRD::PngNoHotFill);
    EXPECT_FALSE(mgn.ikona[0]->ThemaDisabled());

    konfig.SetButtonsDisableFrame(false);
    konfig.SetButtonsDisableHot(false);
    konfig.SetButtonsDisableThema(true);
    konfig.SetPokazIkoneSearchTree(true);
    // The same manager is used again: changed options are read at each rebuild, not just when it
    // is created.
    mgn.UstawIkony();
    EXPECT_FALSE(PngSpeedButtonRD::PngNoBackground);
    EXPECT_FALSE(PngSpeedButtonRD::PngNoHotFill);
    EXPECT_TRUE(mgn.ikona[0]->ThemaDisabled()) << "the plain look without themes";
    ASSERT_NE(mgn.ikona[1], nullptr);
    EXPECT_EQ(mgn.ikona[1]->defaultAction()->objectName(), QStringLiteral("AO_Szukaj"));
}

// The action whose name ends in ArrowBtn gets a button with an arrow, A gets a plain one. The
// provider is asked late, when the arrow menu is about to open, so entries added after the bar was
// built are still shown.
TEST_F(IkonyMgnTest, AnArrowActionGetsTheDropDownMenuOfTheProvider)
{
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("AO_DrukArrowBtn"), QStringLiteral("Wydruki"))},
                   &Panel);
    mgn.ZaladujAkcje();
    QMenu menu;
    QList<QAction*> pytane;
    mgn.FOnGetDropDownMenu = [&](QAction* action) {
        pytane << action;
        return &menu;
    };
    mgn.BitModulu = 1;
    mgn.FUstawienieIkon = QStringLiteral("[1<110172;A;AO_DrukArrowBtn;>]");
    mgn.UstawIkony();
    EXPECT_FALSE(mgn.ikona[0]->IsArrowButton());
    ASSERT_TRUE(mgn.ikona[1]->IsArrowButton());
    EXPECT_TRUE(pytane.isEmpty()) << "asked when the arrow menu opens";
    QAction* pozycja = menu.addAction(QStringLiteral("Faktura VAT"));
    // Emitting the signal by hand stands for opening the menu, without a popup on the screen. The
    // lists compare pointers, so the arrow menu has to show the provider's own actions and not
    // copies of them.
    emit mgn.ikona[1]->ArrowPopupMenu()->aboutToShow();
    EXPECT_EQ(pytane, QList<QAction*>{mgn.ikona[1]->defaultAction()});
    EXPECT_EQ(mgn.ikona[1]->ArrowPopupMenu()->actions(), QList<QAction*>{pozycja});
    emit mgn.ikona[1]->ArrowPopupMenu()->aboutToShow();
    EXPECT_EQ(mgn.ikona[1]->ArrowPopupMenu()->actions(), QList<QAction*>{pozycja}) << "filled anew each time";
}

// Two of the six actions remain: the one with all module bits and the one tagged 32. The others
// drop out for different reasons: a module bit the workstation lacks, the quick-action category,
// being hidden, and being the alerts action, which is recognised here in lower case too.
TEST_F(IkonyMgnTest, ActionsOfModulesTheWorkstationLacksAreDisabledAndLeftOut)
{
    QAction* wspolna = Akcja(QStringLiteral("A"), QStringLiteral("Faktury"));
    QAction* modulu = Akcja(QStringLiteral("B"), QStringLiteral("Kadry"));
    modulu->setProperty("tag", 32);
    QAction* obca = Akcja(QStringLiteral("C"), QStringLiteral("Obca"));
    obca->setProperty("tag", 1 << 25);
    QAction* szybka = Akcja(QStringLiteral("D"), QStringLiteral("Szybka"));
    szybka->setProperty("category", QStringLiteral("Szybka akcja"));
    QAction* ukryta = Akcja(QStringLiteral("E"), QStringLiteral("Ukryta"));
    ukryta->setVisible(false);
    QAction* alerty = Akcja(QStringLiteral("ao_alerts"), QStringLiteral("Alerty"));
    TfIkonyMgn mgn(&Okno, {wspolna, modulu, obca, szybka, ukryta, alerty}, &Panel);
    mgn.ZaladujAkcje();
    EXPECT_EQ(mgn.ListaIkon, (QList<QAction*>{wspolna, modulu}));
    // An action of a module the workstation lacks is disabled as well as left out, so it cannot be
    // triggered from another place that shows it.
    EXPECT_FALSE(obca->isEnabled());
    EXPECT_TRUE(modulu->isEnabled());
}

TEST_F(IkonyMgnTest, TheWindows10LookPutsTheSystemButtonsOnTheirOwnPanel)
{
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    TfIkonyMgn mgn(&Okno, {Akcja(QStringLiteral("A"), QStringLiteral("Faktury")),
                           Akcja(QStringLiteral("W"), QStringLiteral("Wyjście")),
                           Akcja(QStringLiteral("AO_Szukaj"), QStringLiteral("Szukaj")),
                           Akcja(QStringLiteral("AO_Alerts"), QStringLiteral("Alerty"))},
                   &Panel);
    // The manager read the look when it was constructed, so the shared style can be switched back
    // at once. The bar keeps its Windows-10 form, and later tests start from the normal look.
    TvhStyle::Instance()->SetWin10Look(false);
    ASSERT_NE(mgn.SystemPanel(), nullptr);
    EXPECT_EQ(mgn.SystemPanel()->palette().color(QPalette::Window), QColor(0xE5, 0xE5, 0xE5));
    Panel.resize(1280, Panel.height());
    mgn.ZaladujAkcje();
    mgn.BitModulu = 1;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    mgn.FUstawienieIkon = QStringLiteral("[1<120172;A;W;>]");
    mgn.UstawIkony();
    EXPECT_EQ(Panel.height(), 91);
    EXPECT_EQ(mgn.ikona[0]->geometry(), QRect(2, 3, 86, 85));
    ASSERT_NE(mgn.EB_Ellipsis(), nullptr);
    EXPECT_EQ(mgn.EB_Ellipsis()->objectName(), QStringLiteral("EB_Ellipsis"));
    EXPECT_EQ(mgn.EB_Ellipsis()->width(), 15) << "the ellipsis button's own width";
    EXPECT_TRUE(mgn.ikona[0]->DrawBar()) << "an ordinary button has the colour bar";
    EXPECT_FALSE(mgn.ikona[1]->DrawBar()) << "the exit button at the edge has none";
    EXPECT_TRUE(mgn.ikona[0]->Win10Look());
    EXPECT_FALSE(mgn.ikona[0]->PngImage().isNull());
    QList<QString> kolejnosc;
    QList<QWidget*> naPanelu;
    for (QObject* child : mgn.SystemPanel()->children())
        if (auto* button = qobject_cast<QToolButton*>(child))
            naPanelu << button;
    // Children are listed in an order that need not match their place on the panel, so the buttons
    // are sorted by x before the sequence is compared. Each is described as object name and action
    // name; the ellipsis has no action, which leaves its part after the colon empty.
    std::sort(naPanelu.begin(), naPanelu.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* button : std::as_const(naPanelu))
        kolejnosc << button->objectName() + u':'
                         + (static_cast<QToolButton*>(button)->defaultAction()
                                ? static_cast<QToolButton*>(button)->defaultAction()->objectName()
                                : QString());
    EXPECT_EQ(kolejnosc, (QList<QString>{QStringLiteral("EB_Ellipsis:"), QStringLiteral("ikona3:AO_Alerts"),
                                         QStringLiteral("ikona2:AO_Szukaj"), QStringLiteral("ikona1:W")}));
    EXPECT_EQ(mgn.ikona[1]->size(), QSize(70, 85));
    // The ellipsis takes 15 pixels, the three system buttons 70 each, and 2 remain at the right,
    // 227 together. QRect::right() is the last pixel inside, hence 1279 on a bar 1280 wide.
    EXPECT_EQ(mgn.SystemPanel()->width(), 15 + 3 * 70 + 2);
    EXPECT_EQ(mgn.SystemPanel()->geometry().right(), 1279) << "right-aligned";
    EXPECT_EQ(mgn.ikona[1]->y(), (91 - 85) / 2) << "centred";
}

TEST_F(IkonyMgnTest, TheWindows10LookColoursTheActionsImagesWithTheirModulesColour)
{
    QAction* faktury = Akcja(QStringLiteral("A"), QStringLiteral("Faktury"));
    {
        // The first manager lives in its own block, so it is gone before the second one takes over
        // the same bar and the same action.
        TfIkonyMgn zwykly(&Okno, {faktury}, &Panel);
        zwykly.SetColorizedIcons(true);
        EXPECT_FALSE(zwykly.ColorizedIcons()) << "only with the Windows-10 look";
        EXPECT_EQ(faktury->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::darkGreen));
    }
    auto* style = TvhStyle::Create<TvhStyleQOR>(nullptr);
    style->SetWin10Look(true);
    TfIkonyMgn mgn(&Okno, {faktury}, &Panel);
    EXPECT_TRUE(mgn.ColorizedIcons());
    // The icon of the action itself is recoloured, and already by the constructor: neither
    // ZaladujAkcje nor UstawIkony has been called.
    EXPECT_EQ(faktury->icon().pixmap(16, 16).toImage().pixelColor(8, 8), style->GetColorForModule(faktury));
    // Guards the check above: if the module's colour were dark green, an untouched icon would pass
    // it too.
    EXPECT_NE(style->GetColorForModule(faktury), QColor(Qt::darkGreen));
    style->SetWin10Look(false);
}

// In a main window narrower than the screen the system buttons stay at the bar's right edge, over the ordinary
// buttons that do not fit, and follow the window when it is resized.
TEST_F(IkonyMgnTest, TheSystemButtonsStayReachableInANarrowWindow)
{
    TvhStyle::Create(nullptr)->SetWin10Look(true);
    QList<QAction*> akcje;
    QString ustawienie = QStringLiteral("[1<120000;");
    // Twelve buttons at the usual 86 pixels need 1032, which is more than the bar's 792, so
    // ordinary buttons reach under the system buttons.
    for (int i = 0; i < 12; ++i) {
        akcje << Akcja(QStringLiteral("A%1").arg(i), QStringLiteral("Faktury sprzedaży %1").arg(i));
        ustawienie += QStringLiteral("A%1;").arg(i);
    }
    akcje << Akcja(QStringLiteral("W"), QStringLiteral("Wyjście")) << Akcja(QStringLiteral("AO_Alerts"), QStringLiteral("Alerty"));
    TfIkonyMgn mgn(&Okno, akcje, &Panel);
    TvhStyle::Instance()->SetWin10Look(false);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 1;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    mgn.FUstawienieIkon = ustawienie + QStringLiteral("W;>]");
    Panel.resize(792, 91);
    // childAt finds only visible widgets, so the bar must be shown before the buttons are looked
    // up by position.
    Panel.show();
    mgn.UstawIkony();
    for (int szerokosc : {792, 700}) {
        // UstawIkony is not called again inside the loop, so at 700 the system buttons can only
        // have moved in answer to the resize.
        Panel.resize(szerokosc, Panel.height());
        for (const char* nazwa : {"W", "AO_Alerts"}) {
            SCOPED_TRACE(std::string(nazwa) + " at " + std::to_string(szerokosc));
            QToolButton* przycisk = nullptr;
            for (QToolButton* b : Panel.findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String(nazwa))
                    przycisk = b;
            ASSERT_NE(przycisk, nullptr);
            // The button's own coordinates are mapped to the bar because it may sit on the system
            // panel and not directly on the bar.
            const QPoint srodek = przycisk->mapTo(&Panel, przycisk->rect().center());
            EXPECT_TRUE(Panel.rect().contains(srodek));
            EXPECT_EQ(Panel.childAt(srodek), przycisk) << "nothing covers it";
        }
    }
}

// The Windows-10 look colours one-colour glyphs; a picture of several colours keeps them instead of becoming a
// blot of the module's colour.
TEST_F(IkonyMgnTest, AManyColouredPictureKeepsItsColours)
{
    QPixmap obraz(16, 16);
    obraz.fill(Qt::white);
    {
        // The painter's block ends before the pixmap is used for the icon, since a pixmap must not
        // be copied while it is being painted on. The result is a blue square from 4 to 11 on
        // white, so (1, 1) and (8, 8) sample one colour each.
        QPainter malarz(&obraz);
        malarz.fillRect(4, 4, 8, 8, Qt::blue);
    }
    auto* akcja = new QAction(QIcon(obraz), QStringLiteral("Kalkulator"), &Okno);
    akcja->setObjectName(QStringLiteral("K"));
    akcja->setProperty("tag", -1);
    auto* style = TvhStyle::Create<TvhStyleQOR>(nullptr);
    style->SetWin10Look(true);
    TfIkonyMgn mgn(&Okno, {akcja}, &Panel);
    style->SetWin10Look(false);
    const QImage wynik = akcja->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(wynik.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(wynik.pixelColor(8, 8), QColor(Qt::blue));
}

// Without the Windows-10 look the exit and search buttons too stay at the bar's own right edge in a main window
// narrower than the screen, over the ordinary buttons, and follow the window when it is resized.
TEST_F(IkonyMgnTest, TheRightEdgeButtonsStayAtTheBarsEdgeWithoutTheWindows10Look)
{
    QList<QAction*> akcje;
    QString przyciski;
    for (int i = 0; i < 9; ++i) {
        akcje << Akcja(QStringLiteral("A%1").arg(i), QStringLiteral("Faktury sprzedaży %1").arg(i));
        przyciski += QStringLiteral("A%1;").arg(i);
    }
    akcje << Akcja(QStringLiteral("W"), QStringLiteral("Wyjście")) << Akcja(QStringLiteral("AO_Szukaj"), QStringLiteral("Szukaj"));
    TfIkonyMgn mgn(&Okno, akcje, &Panel);
    // The rest is about the buttons standing directly on the bar, so the test stops if the
    // Windows-10 look is still on.
    ASSERT_EQ(mgn.SystemPanel(), nullptr);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 1;
    mgn.SzerokoscEkranu = 1280;
    mgn.WysokoscEkranu = 1024;
    Panel.resize(792, 69);
    Panel.show();
    // Both layouts put the exit at the right, the first with normal and the second with small
    // icons. The widths then go down and up again, so the buttons have to follow in both
    // directions without a new UstawIkony.
    for (const char* uklad : {"120000", "220000"}) {
        mgn.FUstawienieIkon = QStringLiteral("[1<%1;%2W;>]").arg(QLatin1String(uklad), przyciski);
        mgn.UstawIkony();
        for (int szerokosc : {792, 700, 1000}) {
            Panel.resize(szerokosc, Panel.height());
            QToolButton* wyjscie = nullptr;
            QToolButton* szukaj = nullptr;
            for (QToolButton* b : Panel.findChildren<QToolButton*>()) {
                if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("W"))
                    wyjscie = b;
                if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("AO_Szukaj"))
                    szukaj = b;
            }
            ASSERT_NE(wyjscie, nullptr);
            ASSERT_NE(szukaj, nullptr);
            SCOPED_TRACE(std::string(uklad) + " at " + std::to_string(szerokosc));
            if (szerokosc == 792)
                Panel.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/PasekIkon-%1-792.png").arg(QLatin1String(uklad)));
            // QRect::right() is the last pixel covered: at 792 it must be 789, which leaves pixels
            // 790 and 791 free.
            EXPECT_EQ(wyjscie->geometry().right(), szerokosc - 3) << "two pixels from the bar's edge";
            EXPECT_EQ(szukaj->geometry().right() + 1, wyjscie->x()) << "the search button just left of the exit";
            for (QToolButton* przycisk : {wyjscie, szukaj}) {
                const QPoint srodek = przycisk->geometry().center();
                EXPECT_TRUE(Panel.rect().contains(przycisk->geometry()));
                EXPECT_EQ(Panel.childAt(srodek), przycisk) << "nothing covers it";
            }
        }
    }
}

// A picture smaller than the bar's icon size is enlarged to it, as large as the others.
TEST_F(IkonyMgnTest, EveryButtonShowsItsPictureAtTheBarsIconSize)
{
    // This picture is 16x16 and the other one 48x48. QIcon does not enlarge a pixmap beyond its
    // own size, so the small one reaches the wanted size only if the bar scales it.
    QAction* maly = Akcja(QStringLiteral("K"), QStringLiteral("Kalkulator"));
    QPixmap duzyObraz(48, 48);
    duzyObraz.fill(Qt::darkBlue);
    QAction* duzy = Akcja(QStringLiteral("Z"), QStringLiteral("Zmiana firmy"));
    duzy->setIcon(QIcon(duzyObraz));
    TfIkonyMgn mgn(&Okno, {maly, duzy}, &Panel);
    mgn.ZaladujAkcje();
    mgn.BitModulu = 1;
    mgn.SzerokoscEkranu = 1280;
    mgn.FUstawienieIkon = QStringLiteral("[1<110000;K;Z;>]");
    // The screen height chooses the picture size: 768 gives 24, 1024 gives 32 and 1200 gives 48.
    // The sizes go up and then down again, so a picture kept from the previous rebuild would be
    // noticed.
    for (const auto& [wysokoscEkranu, rozmiar] : {std::pair{768, 24}, std::pair{1200, 48}, std::pair{1024, 32}}) {
        mgn.WysokoscEkranu = wysokoscEkranu;
        mgn.UstawIkony();
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(mgn.ikona[i], nullptr);
            EXPECT_EQ(mgn.ikona[i]->PngImage().size(), QSize(rozmiar, rozmiar))
                << mgn.ikona[i]->text().toStdString() << " on a screen " << wysokoscEkranu << " high";
        }
    }
    Panel.show();
    Panel.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/PasekIkon-obrazy.png"));
}
