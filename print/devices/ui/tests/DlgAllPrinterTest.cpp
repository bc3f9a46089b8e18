/*
 * Drives the printer dialog while it is open and checks two things: F1 passes on a help context
 * that is not zero, and cancelling leaves the device's printer and orientation as they were.
 */
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/ui/DlgAllPrinter.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "testing/CupsPdfPrinter.h"
#include "windows/edit/HelpHooks.h"

#include <QPageSetupDialog>
#include <QRadioButton>
#include <QTest>

namespace {

using AllPrinterDialog = uitest::Instalacja;

TEST_F(AllPrinterDialog, F1ShowsTheHelpContextAndACancelKeepsThePrinterAsItWas)
{
    VH_CUPS_PDF_PRINTER();
    TAllPrinter urzadzenie;
    urzadzenie.SetPrinterIndex(int(urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name())));
    urzadzenie.SetOrientation(poLandscape);
    QList<int32_t> pokazane;
    const auto poprzednia = EditHelp::PokazPomoc;
    // Help requests are recorded here; the previous hook is put back before the final checks.
    EditHelp::PokazPomoc = [&pokazane](int32_t kontekst, const QString&) { pokazane << kontekst; };

    TAllPrinterDialog dialog(urzadzenie, nullptr);
    for (const int kontekst : {0, 4321}) {
        dialog.HelpContext = kontekst;
        // Prepared before Execute, which blocks until the dialog closes. Portrait is chosen and
        // then dropped with Escape, so a change really was pending.
        GdyOtwarte(nullptr, [&dialog](QWidget* w) {
            EXPECT_EQ(dialog.Handle(), w);
            ASSERT_NE(qobject_cast<QPageSetupDialog*>(w), nullptr);
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F1);
            w->findChild<QRadioButton*>(QStringLiteral("portrait"))->click();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.Handle(), nullptr);
    }
    EditHelp::PokazPomoc = poprzednia;
    // Two rounds leave one entry: context 0 asks for no help.
    EXPECT_EQ(pokazane, QList<int32_t>{4321});
    EXPECT_EQ(urzadzenie.Orientation(), poLandscape);
    EXPECT_EQ(urzadzenie.Printers().at(urzadzenie.PrinterIndex()), vhtest::CupsPdfPrinter::Name());
}

} // namespace
