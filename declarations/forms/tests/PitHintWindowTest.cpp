/*
 * Checks the hint window of the form editors, from the layout of its text to the events that bring
 * it up. A hint that begins with the marker built by GetHintStr is split into four parts and
 * painted by the window itself; other text is shown as an ordinary hint. CalcHintRect makes that
 * choice and measures the result, so the state queries are meaningful after it has run. The later
 * tests send tooltip events to editors or use the preview's hint hook.
 */
#include "declarations/forms/PitCurrFields.h"
#include "declarations/forms/PitHintWindow.h"
#include "declarations/forms/tests/FormSupport.h"
#include "print/devices/ui/PodpowiedzPodgladu.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace formtest;

TEST(PitHintWindow, TheMarkedHintHasItsOwnLayoutAndAnyOtherIsPlain)
{
    EXPECT_EQ(TPitHintWindow::GetHintStr("a", "b", "c", "d"), QStringLiteral("[#@]|a|b|c|d"));
    TPitHintWindow window;
    const QRect plain = window.CalcHintRect(300, QStringLiteral("Zwykła podpowiedź"));
    EXPECT_FALSE(window.MustOwnPaint());
    EXPECT_GT(plain.width(), 0);
    // The same window switches from plain to marked, which shows that the mode is decided anew on
    // each call.
    const QRect empty = window.CalcHintRect(300, QStringLiteral("[#@]"));
    EXPECT_TRUE(window.MustOwnPaint());
    // Four empty parts: the 20 between the columns and 14 around, 8 above and below.
    EXPECT_EQ(empty.size(), QSize(34, 8));
}

TEST(PitHintWindow, ABreakdownOfOneLineNamesAtTheAmountsHeightsHasNoSeparators)
{
    TPitHintWindow window;
    // The result is ignored because the call is made for the state it leaves behind. Names and
    // amounts are carriage-return lists paired by position, so "Koszty" belongs to "20,00".
    window.CalcHintRect(
        400, TPitHintWindow::GetHintStr(QStringLiteral("poz. 10 + poz. 11"), QStringLiteral("Przychód\rKoszty"),
                                        QStringLiteral("100,00\r20,00"), QStringLiteral("Suma pozycji")));
    EXPECT_FALSE(window.MustBreakRozbicie());
    // At a width of 60 the long name wraps, so the names no longer line up with their one-line
    // amounts and the breakdown needs separators.
    const QRect wrapped = window.CalcHintRect(
        60, TPitHintWindow::GetHintStr(QString(), QStringLiteral("Bardzo długa nazwa pozycji\rKoszty"),
                                       QStringLiteral("100,00\r20,00"), QString()));
    EXPECT_TRUE(window.MustBreakRozbicie());
    EXPECT_GT(wrapped.height(), 0);
}

TEST(PitHintWindow, AnAmountWithFormulaDescriptionsShowsThemForAMinute)
{
    TPitList list;
    TPitValueCurr* value = list.AddCurr(1);
    TPitFieldCurr field(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(40), Mm(10));
    // The descriptions are set after the field exists, so the editor has to pick them up from the
    // value later on.
    value->SetOpisWzoru(QStringLiteral("poz. 10 + poz. 11"));
    value->SetOpisWzoruRozbityNaz(QStringLiteral("Przychód\rKoszty"));
    value->SetOpisWzoruRozbityKw(QStringLiteral("100,00\r20,00"));
    value->SetOpisWyliczenia(QStringLiteral("Różnica pozycji"));
    EXPECT_EQ(value->OpisWzoru(), QStringLiteral("poz. 10 + poz. 11"));
    QWidget page;
    field.QEdit()->SetParentEdit(&page);
    field.QEdit()->SetScale(100);
    page.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), page.mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers the event before it returns, so the window can be checked at once without
    // running an event loop.
    QApplication::sendEvent(field.QEdit()->Control(), &help);
    TPitHintWindow* window = field.QEdit()->HintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->MustOwnPaint());
    EXPECT_EQ(window->Timer().interval(), 60000);
    // Grabbing the widget renders it, which runs the window's own painting. The sizes agree at a
    // device pixel ratio of 1, as the image is measured in device pixels.
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.size(), window->size());
    EXPECT_NE(image.pixelColor(window->width() / 2, window->height() / 2), QColor());
}

} // namespace

namespace {

TEST(PitHintWindow, ATextEditorShowsItsPlainHintInTheSameWindow)
{
    TPrintEdit edit;
    QWidget page;
    edit.SetParentEdit(&page);
    // There is no amount or formula here; the hint comes from the control's own tooltip and lacks
    // the marker.
    edit.Control()->setToolTip(QStringLiteral("Nazwisko podatnika"));
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(10, 10));
    QApplication::sendEvent(edit.Control(), &help);
    ASSERT_NE(edit.HintWindow(), nullptr);
    EXPECT_TRUE(edit.HintWindow()->isVisible());
    EXPECT_FALSE(edit.HintWindow()->MustOwnPaint());
}

TEST(PitHintWindow, ThePreviewPageShowsItsHintInAWindowOfItsOwn)
{
    TPitHintWindow::ZainstalujDlaPodgladu();
    QWidget page;
    const QString hint = QStringLiteral("Strona 1 z 2");
    EXPECT_TRUE(PodpowiedzPodgladu::Pokaz(&page, QPoint(10, 10), hint));
    // A second hint on the same page must reuse the first window, so one child window is expected
    // below.
    EXPECT_TRUE(PodpowiedzPodgladu::Pokaz(&page, QPoint(20, 20), hint));
    // Resets the hook before the fatal assertion, which would otherwise leave the test early and
    // keep the hook set for later tests.
    PodpowiedzPodgladu::Ustaw(nullptr);
    const QList<TPitHintWindow*> windows = page.findChildren<TPitHintWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_FALSE(windows.first()->MustOwnPaint());
    EXPECT_EQ(windows.first()->Timer().interval(), TPitHintWindow::CzasZwyklejPodpowiedzi(hint));
}

} // namespace
