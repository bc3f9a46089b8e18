/*
 * Checks at two font scales that the ellipsis button of the shared AlertController has room for
 * its text and that, once PrepareButton has put it into an alert button's strip, the strip has no
 * layout faults.
 */
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/oAlertController.h"
#include "shell/alerts/uAlerts.h"
#include "testing/WindowLayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AlertControllerLayoutTest : public ::testing::TestWithParam<double> {};

// The "..." button shows its dots whole, at least 24 pixels each way, inside the alert window's action strip.
TEST_P(AlertControllerLayoutTest, TheEllipsisButtonFitsItsDots)
{
    const vhtest::TScaledAppFont czcionka(GetParam());
    const TfAlertController& kontroler = AlertController();
    TvhSpeedButton* wielokropek = kontroler.SB_Elipsis;
    const QFontMetrics metryka(wielokropek->font());
    const QSize potrzeba(metryka.horizontalAdvance(wielokropek->text()), metryka.height());
    // The text needs 4 pixels to spare in each direction; the floor of 24 decides when the font is
    // small.
    EXPECT_GE(wielokropek->width(), potrzeba.width() + 4);
    EXPECT_GE(wielokropek->height(), potrzeba.height() + 4);
    EXPECT_GE(wielokropek->width(), 24);
    EXPECT_GE(wielokropek->height(), 24);

    QAction akcja(QStringLiteral("Pokaż okno alertu"));
    TAlertButton przycisk;
    TAlerts silnik;
    silnik.PrepareButton(&przycisk, {&akcja});
    TNavigationPanel* pasek = przycisk.NavigationPanel();
    QWidget* okno = pasek->window();
    okno->resize(370, 200);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    EXPECT_EQ(wielokropek->parentWidget(), pasek);
    EXPECT_EQ(vhtest::LayoutFaults(*pasek), std::vector<std::string>())
        << "strip " << pasek->height() << ", button " << wielokropek->width() << "x" << wielokropek->height();
    pasek->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/PasekAlertu-%1.png").arg(int(GetParam() * 100)));
    okno->hide();
    // The ellipsis button is used by both runs, while the strip that is now its parent dies with
    // przycisk. Qt deletes children with their parent, so the engine lets go of the button first.
    silnik.PrepareButton(nullptr, {});
}

INSTANTIATE_TEST_SUITE_P(Czcionki, AlertControllerLayoutTest, ::testing::Values(1.0, 1.6));

} // namespace
