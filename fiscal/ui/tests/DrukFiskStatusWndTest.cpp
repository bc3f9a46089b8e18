/*
 * Tests the status window alone and together with drivers. Three tests build the dialog directly
 * and check its pages, labels, memos and buttons. The last one takes the full path: the Spark
 * driver gets the window through the installed hook and shows it modally, while a callback queued
 * beforehand inspects it, presses buttons and closes it. The simulator then tells which commands
 * arrived.
 */
#include "fiscal/drivers/Elzab.h"
#include "fiscal/drivers/Spark.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "fiscal/ui/DrukFiskStatusWnd.h"
#include "testing/fiscal/SymulatorSpark.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace {

using fiscaltest::TFiscalTest;

// The hook is a global, so the fixture sets it before each test and clears it afterwards;
// otherwise the window would stay installed for later tests in the same process.
class DrukFiskStatusWndTest : public TFiscalTest {
protected:
    void SetUp() override
    {
        TFiscalTest::SetUp();
        ZainstalujOknoStatusuDrukFisk();
    }
    void TearDown() override
    {
        UtworzOknoStatusuDrukFisk = nullptr;
        TFiscalTest::TearDown();
    }

    // Runs the action on the modal status window once it is shown, then closes it with OK.
    void GdyPokazane(std::function<void(TfDrukFiskStatus&)> akcja)
    {
        // Must be queued before the call that shows the window: the zero timer fires only when an
        // event loop runs, here the dialog's own. The action is copied into the lambda, but
        // whatever it captured by reference must live until then. A failed ASSERT leaves only this
        // lambda, not the test.
        QTimer::singleShot(0, [akcja] {
            auto* okno = qobject_cast<TfDrukFiskStatus*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            akcja(*okno);
            // Ends the modal loop; without it the driver's call would not return.
            okno->BB_OK->click();
        });
    }
};

TEST_F(DrukFiskStatusWndTest, PagesWithoutTabsAndTheirTexts)
{
    TfDrukFiskStatus okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Status drukarki fiskalnej"));
    EXPECT_EQ(okno.size(), QSize(441, 202));
    // A QTabWidget would bring a QTabBar child, so finding none shows that the pages have no tabs.
    EXPECT_TRUE(okno.findChildren<QTabBar*>().isEmpty());
    const QStringList strony = {"Posnet", "Elzab", "Spark", "Giga"};
    ASSERT_EQ(okno.N_Drukarki->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(okno.N_Drukarki->widget(i)->objectName(), strony[i]);
    EXPECT_EQ(okno.Button1->text(), QStringLiteral("Otwarcie drukarki"));
    EXPECT_EQ(okno.Button2->text(), QStringLiteral("Zalogowanie kasjera"));
    EXPECT_EQ(okno.Button3->text(), QStringLiteral("Wylogowanie kasjera "));
    EXPECT_EQ(okno.Button4->text(), QStringLiteral("Zamknięcie drukarki"));
    EXPECT_TRUE(okno.BB_OK->isDefault());
    // The Z totalizer's value never shows.
    okno.PokazStrone(TStronaStatusu::Posnet);
    // isVisible is false for every child of a window not yet shown, and for those on a page that
    // is not current. Only with the window shown and Posnet in front does the next check prove
    // anything.
    okno.show();
    EXPECT_FALSE(okno.L_TotalizerZ->isVisible());
    EXPECT_FALSE(okno.L_TotalizerZ->isEnabled());
    okno.UstawTekst(TPoleStatusu::M_StawkiVAT, QStringLiteral("A 23%"));
    EXPECT_EQ(okno.M_StawkiVAT->toPlainText(), QStringLiteral("A 23%"));
    EXPECT_TRUE(okno.M_StawkiVAT->isReadOnly());
    okno.UstawLinieGiga({QStringLiteral("linia 1"), QStringLiteral("linia 2")});
    EXPECT_EQ(okno.LB_GigaStatus->count(), 2);
}

TEST_F(DrukFiskStatusWndTest, ValuesLandInTheLabelsOfTheirNames)
{
    TfDrukFiskStatus okno;
    // Each label field with its widget name and the index of its page. The memos are left out,
    // since they are not QLabels.
    const struct {
        TPoleStatusu pole;
        const char* nazwa;
        int strona;
    } cases[] = {{TPoleStatusu::L_KodBleduWykonania, "L_KodBleduWykonania", 0},
                 {TPoleStatusu::L_TrybPracy, "L_TrybPracy", 0},
                 {TPoleStatusu::L_LiczbaZerowanRAM, "L_LiczbaZerowanRAM", 0},
                 {TPoleStatusu::L_DataZapisu, "L_DataZapisu", 0},
                 {TPoleStatusu::L_LiczbaParagonow, "L_LiczbaParagonow", 0},
                 {TPoleStatusu::L_StanGotowki, "L_StanGotowki", 0},
                 {TPoleStatusu::L_NumerUnikatowy, "L_NumerUnikatowy", 0},
                 {TPoleStatusu::L_TotalizerZ, "L_TotalizerZ", 0},
                 {TPoleStatusu::L_NrParagonu, "L_NrParagonu", 1},
                 {TPoleStatusu::L_PTUA, "L_PTUA", 1},
                 {TPoleStatusu::L_PTUB, "L_PTUB", 1},
                 {TPoleStatusu::L_PTUC, "L_PTUC", 1},
                 {TPoleStatusu::L_PTUD, "L_PTUD", 1},
                 {TPoleStatusu::L_NrUnikatowyElzab, "L_NrUnikatowyElzab", 1},
                 {TPoleStatusu::L_NrKasjera, "L_NrKasjera", 2},
                 {TPoleStatusu::L_Sprzedaz, "L_Sprzedaz", 2},
                 {TPoleStatusu::L_NrPar, "L_NrPar", 2},
                 {TPoleStatusu::L_NrFisk, "L_NrFisk", 2},
                 {TPoleStatusu::L_TAXKod, "L_TAXKod", 2},
                 {TPoleStatusu::L_NrUnikatowySPARK, "L_NrUnikatowySPARK", 2}};
    for (const auto& c : cases) {
        // The text carries the field's own name, for example "wartość L_PTUA", so a value that
        // lands in another label is noticed.
        const QString tekst = QStringLiteral("wartość %1").arg(QLatin1String(c.nazwa));
        okno.UstawTekst(c.pole, tekst);
        // Searching only the expected page checks name and place at once. The captions have no
        // object name, so exactly one label may match.
        const auto etykiety = okno.N_Drukarki->widget(c.strona)->findChildren<QLabel*>(QLatin1String(c.nazwa));
        ASSERT_EQ(etykiety.size(), 1) << c.nazwa;
        EXPECT_EQ(etykiety.first()->text(), tekst);
    }
    EXPECT_EQ(okno.L_TotalizerZ->objectName(), QStringLiteral("L_TotalizerZ"));
    EXPECT_EQ(okno.M_StawkiVAT->objectName(), QStringLiteral("M_StawkiVAT"));
    EXPECT_EQ(okno.M_Totalizer->objectName(), QStringLiteral("M_Totalizer"));
    // Panel1 holds the Posnet values on the left and the two memos on the right.
    auto* Panel1 = okno.N_Drukarki->widget(0)->findChild<QWidget*>(QStringLiteral("Panel1"));
    ASSERT_NE(Panel1, nullptr);
    auto* Panel2 = Panel1->findChild<QWidget*>(QStringLiteral("Panel2"));
    auto* Panel3 = Panel1->findChild<QWidget*>(QStringLiteral("Panel3"));
    ASSERT_NE(Panel2, nullptr);
    ASSERT_NE(Panel3, nullptr);
    EXPECT_NE(Panel2->findChild<QLabel*>(QStringLiteral("L_StanGotowki")), nullptr);
    EXPECT_EQ(okno.M_StawkiVAT->parent(), Panel3);
    EXPECT_EQ(okno.M_Totalizer->parent(), Panel3);
}

TEST_F(DrukFiskStatusWndTest, SparkButtonsDoNothingWithoutADriver)
{
    TfDrukFiskStatus okno;
    okno.PokazStrone(TStronaStatusu::Spark);
    // With pDrukFisk still null, the clicks must pass without a crash.
    for (QPushButton* button : {okno.Button1, okno.Button2, okno.Button3, okno.Button4})
        button->click();
    EXPECT_EQ(okno.pDrukFisk, nullptr);
    const auto elzab = TdrukFisk::Utworz<TdfElzab>();
    okno.UstawDrukFisk(elzab.get());
    okno.Button1->click();
    // A driver of another class is ignored too: the click has not opened its port.
    EXPECT_FALSE(elzab->Port().Is_Open);
}

TEST_F(DrukFiskStatusWndTest, TheSparkStatusIsShownAndItsButtonsReachThePrinter)
{
    vhtest::TSymulatorSpark symulator;
    // The second field, "12345", should appear in L_Sprzedaz as "123,45", with the last two digits
    // as the fraction.
    symulator.PolaStatusu = {"3", "12345", "17", "15", "5250000000", "ABC12345678"};
    // The port number here must equal NrPortuDrukarki below, or the driver would not reach the
    // simulator.
    PortyCOM::UstawUrzadzeniePortu(1, symulator.Urzadzenie());
    const auto spark = TdrukFisk::Utworz<TdfSpark>();
    spark->KonfFisk.NrPortuDrukarki = 1;
    QString sprzedaz;
    GdyPokazane([&](TfDrukFiskStatus& okno) {
        EXPECT_EQ(okno.N_Drukarki->currentIndex(), 2);
        EXPECT_EQ(okno.pDrukFisk, spark.get());
        // Copied out while the window is open, for the check after StatusDrFisk returns.
        sprzedaz = okno.findChild<QLabel*>(QStringLiteral("L_Sprzedaz"))->text();
        const QImage obraz = okno.grab().toImage();
        // Saving does not create folders, so the target folder must already exist.
        EXPECT_TRUE(obraz.save(QStringLiteral(FISCAL_UI_PNG_DIR "/DrukFiskStatus-Spark.png")));
        okno.Button2->click();
        okno.Button3->click();
    });
    // Blocks until the queued action has clicked OK.
    spark->StatusDrFisk();
    EXPECT_EQ(sprzedaz, QStringLiteral("123,45"));
    // Compares the whole command log in order, so a missing, extra or swapped command fails.
    EXPECT_EQ(symulator.Komendy(), (QList<QByteArray>{"S1", "S1", "500001", "6"}));
    EXPECT_TRUE(FShown.isEmpty());
}

} // namespace
