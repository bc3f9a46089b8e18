/*
 * Shows the calculator, the window set editor and a docked window's caption at two font scales and
 * checks that no text is cut. Each test scales the application font first, builds and shows its
 * window, waits until it is exposed, and only then measures it, because sizes are settled by the
 * layout. Faults are gathered as strings and compared with an empty list, so a failure names each
 * one. A picture of each window is saved as well. The caption test also changes process-wide
 * docking and style settings, which the fixture resets.
 */
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/oKalk.h"
#include "shell/tests/KalkulatorTestowy.h"
#include "shell/docking/DWMStyleSourceQt.h"
#include "shell/docking/fDockGroup.h"
#include "shell/docking/uDWMStyles.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhCaptionPanel.h"
#include "shell/docking/vhDockTabSet.h"
#include "shell/docking/vhDockingUtils.h"
#include "shell/tests/DockTestWindows.h"
#include "testing/TempDir.h"
#include "testing/WindowLayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace dockTest;

// Identifies a widget in a fault message by its class and object name.
std::string Nazwa(const QWidget* AWidget)
{
    return (QString::fromLatin1(AWidget->metaObject()->className()) + u' ' + AWidget->objectName()).toStdString();
}

// What the shared check leaves out: tool buttons smaller than their text, grid headers cut, columns past the
// grid's view and rows lower than their text.
std::vector<std::string> Usterki(QWidget& AOkno)
{
    std::vector<std::string> usterki = vhtest::LayoutFaults(AOkno);
    for (const QToolButton* przycisk : AOkno.findChildren<QToolButton*>()) {
        // Visibility is asked relative to the window, which skips widgets on pages not currently
        // shown. Buttons without text have nothing to cut.
        if (!przycisk->isVisibleTo(&AOkno) || przycisk->text().isEmpty())
            continue;
        const QSize potrzeba = przycisk->sizeHint();
        if (przycisk->width() < potrzeba.width() || przycisk->height() < potrzeba.height())
            usterki.push_back(Nazwa(przycisk) + " \"" + przycisk->text().toStdString()
                              + "\" smaller than its size hint");
    }
    for (const QTableView* siatka : AOkno.findChildren<QTableView*>()) {
        if (!siatka->isVisibleTo(&AOkno))
            continue;
        const QHeaderView* naglowek = siatka->horizontalHeader();
        for (int i = 0; i < naglowek->count(); ++i) {
            if (naglowek->sectionSize(i) < naglowek->sectionSizeHint(i))
                usterki.push_back(Nazwa(siatka) + ": column " + std::to_string(i) + " narrower than its header");
        }
        if (naglowek->height() < naglowek->sizeHint().height())
            usterki.push_back(Nazwa(siatka) + ": header lower than its text");
        // The header's length is the sum of its sections, while the viewport leaves out the frame,
        // the row header and any scroll bar.
        if (naglowek->length() > siatka->viewport()->width())
            usterki.push_back(Nazwa(siatka) + ": columns reach past its view");
        // The first row stands for the rest; an empty grid has no row to measure.
        if (siatka->model()->rowCount() > 0 && siatka->rowHeight(0) < siatka->fontMetrics().height())
            usterki.push_back(Nazwa(siatka) + ": rows lower than their text");
    }
    return usterki;
}

void Zapisz(QWidget& AOkno, const QString& ANazwa, double AMnoznik)
{
    // The scale goes into the name so that the two runs do not overwrite each other: Kalkulator0
    // at 1.6 becomes Kalkulator0-160.png.
    AOkno.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/%1-%2.png").arg(ANazwa).arg(int(AMnoznik * 100)));
}

using kalktest::TKalkTestowy;

// The system's caption look with its title font scaled, as a desktop with large title bars has it.
class TDuzyTytul : public TDWMStyleSourceQt {
public:
    explicit TDuzyTytul(double AMnoznik) : FMnoznik(AMnoznik) {}
    // The base class fills aHeight, and only that number is scaled and rounded: 20 at 1.6 becomes
    // 32. The font itself is returned as received.
    QFont CaptionFont(int& aHeight) override
    {
        QFont czcionka = TDWMStyleSourceQt::CaptionFont(aHeight);
        aHeight = static_cast<int>(std::lround(aHeight * FMnoznik));
        return czcionka;
    }

private:
    double FMnoznik;
};

class ShellWindowsLayoutTest : public ::testing::TestWithParam<double> {
protected:
    // These settings outlive a test. The factory is cleared before Reload, since reloading first
    // would build the styles from the enlarged source once more.
    void TearDown() override
    {
        DockingActive = false;
        TDWMStyles::SetSourceFactory({});
        TDWMStyles::Reload();
    }

    vhtest::TempDir Dir;
};

// Every page of the calculator shows its captions, tabs and column headers whole.
TEST_P(ShellWindowsLayoutTest, CalculatorPages)
{
    // Must come before the window, which is then built and laid out with the scaled font. As the
    // first local it is also destroyed last, after the window.
    const vhtest::TScaledAppFont czcionka(GetParam());
    TKalkTestowy okno(true, QStringLiteral("Odsetki ustawowe za opóźnienie w transakcjach handlowych"));
    // The order matters: each value's position must equal the index of its tab, which the loop
    // compares with currentIndex.
    const TRodzjaPokazania strony[] = {rpSumator, rpArkusz, rpReszta, rpNota};
    for (int strona = 0; strona < 4; ++strona) {
        SCOPED_TRACE(strona);
        // One window serves the four pages. Each page is prepared and checked in turn because the
        // fault search skips hidden widgets.
        okno.PrzygotujPokazanie(true, 0, 0, {Currency(12), Currency(100)}, strony[strona]);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        EXPECT_EQ(okno.TabSet1->currentIndex(), strona);
        EXPECT_EQ(Usterki(okno), std::vector<std::string>());
        Zapisz(okno, QStringLiteral("Kalkulator%1").arg(strona), GetParam());
    }
}

// "Zestawy okien" fits its sets' names and its windows' captions.
TEST_P(ShellWindowsLayoutTest, WindowSetEditor)
{
    const vhtest::TScaledAppFont czcionka(GetParam());
    TTestMainWindow glowne(Dir.Path());
    auto* pasek = new TvhDockTabSet(&glowne);
    // Long captions with Polish letters put the editor's columns and lists under strain.
    glowne.Action(QStringLiteral("AKontrahenci"))
        ->setText(QStringLiteral("Kontrahenci – należności przeterminowane"));
    glowne.Action(QStringLiteral("ATowary"))->setText(QStringLiteral("Towary i usługi"));
    TvhDockGroups zestawy;
    auto pierwszy = std::make_unique<TvhDockGroup>();
    pierwszy->Name = QStringLiteral("Księgowość źródłowa");
    pierwszy->ActionList = {QStringLiteral("AKontrahenci"), QStringLiteral("ATowary")};
    // Runs parallel to ActionList, one number for each action.
    pierwszy->IdList = {1, 2};
    zestawy.push_back(std::move(pierwszy));
    auto drugi = std::make_unique<TvhDockGroup>();
    drugi->Name = QStringLiteral("Sprzedaż");
    // This set has no windows, so the editor is also given an empty one.
    zestawy.push_back(std::move(drugi));

    TfDockGroup okno;
    okno.Prepare(pasek, zestawy);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_EQ(Usterki(okno), std::vector<std::string>());
    // The fault search passes over buttons without text, so the icons of the two delete buttons
    // are checked here.
    for (const QToolButton* usun : {okno.BB_DelGroup, okno.BB_DelWindow})
        EXPECT_FALSE(usun->icon().pixmap(16).isNull()) << usun->toolTip().toStdString();
    Zapisz(okno, QStringLiteral("ZestawyOkien"), GetParam());
}

// A docked window's caption: its title, in the usual title font and a larger one, drawn in a panel as high as
// the font, the buttons inside it.
TEST_P(ShellWindowsLayoutTest, CaptionPanel)
{
    const vhtest::TScaledAppFont czcionka(GetParam());
    const double mnoznik = GetParam();
    // The scale is captured by value because the factory stays installed until TearDown, when the
    // test's locals are already gone.
    TDWMStyles::SetSourceFactory([mnoznik] { return std::make_unique<TDuzyTytul>(mnoznik); });
    TDWMStyles::Reload();
    DockingActive = true;
    TTestMainWindow glowne(Dir.Path());
    vhDockingUtils::SetMainDockPanel(glowne.Panel);
    glowne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
    QWidget* okno = glowne.Open(glowne.Action(QStringLiteral("ADokumenty")));
    // The title changes after the window is opened, so the dock manager updates everything before
    // the panel is fetched and measured.
    okno->setWindowTitle(QStringLiteral("Dokumenty źródłowe – zażółć gęślą jaźń"));
    TvhDockManager::GetMainInstance()->ReUpdateALL();
    TVhCaptionPanel* panel = TvhDockManager::vhCaptionPanel(okno);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    const TCaptionFont* czcionkaTytulu = TDWMStyles::CaptionFont(false);
    ASSERT_NE(czcionkaTytulu, nullptr);
    // A larger font may make the panel higher but the panel must never be lower than one line of
    // the title.
    EXPECT_GE(panel->height(), QFontMetrics(czcionkaTytulu->Font).height());
    EXPECT_EQ(vhtest::LayoutFaults(*panel), std::vector<std::string>());
    Zapisz(*panel, QStringLiteral("PanelTytulu"), GetParam());
    Zapisz(glowne, QStringLiteral("PanelDokowania"), GetParam());
}

// Each test runs twice, at the normal size and at 1.6 times that size.
INSTANTIATE_TEST_SUITE_P(Czcionki, ShellWindowsLayoutTest, ::testing::Values(1.0, 1.6));

} // namespace
