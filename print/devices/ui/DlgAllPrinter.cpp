/*
 * Runs printer dialogs modally on behalf of a non-widget object and carries the page setup between
 * the device and Qt. Execute loads the device's paper and orientation into a temporary QPrinter,
 * lets RunModalDialog show the dialog on it, and writes back to the device after acceptance. While
 * the dialog runs, an application-wide event filter passes its events to the F1 hook; FHandle
 * marks the dialog and is set for just that time.
 */
#include "print/devices/ui/DlgAllPrinter.h"

#include "print/devices/printer/AllPrinters.h"
#include "platform/rtl/Finally.h"
#include "windows/edit/HelpHooks.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

TAllCommonDialog::TAllCommonDialog(QObject* AOwner) : QObject(AOwner) {}

bool TAllCommonDialog::ApplicationMessageHook(QEvent* event)
{
    if (HelpContext == 0 || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    if (EditHelp::PokazPomoc)
        EditHelp::PokazPomoc(HelpContext, QString());
    return true;
}

bool TAllCommonDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the application, so it also sees events of other windows; the
    // ancestor test keeps F1 in those untouched.
    if (FHandle != nullptr && watched->isWidgetType() && FHandle->isAncestorOf(static_cast<QWidget*>(watched))
        && ApplicationMessageHook(event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool TAllCommonDialog::RunModalDialog(QDialog& dialog)
{
    // A QPointer, because the window may be destroyed while the dialog runs. It is declared before
    // the guard that captures it by reference, so it outlives the guard.
    const QPointer<QWidget> aktywne = QApplication::activeWindow();
    dialog.adjustSize();
    if (const QScreen* ekran = dialog.screen() ? dialog.screen() : QApplication::primaryScreen()) {
        const QRect obszar = ekran->availableGeometry();
        const QSize rozmiar = dialog.frameGeometry().size();
        dialog.move(obszar.left() + (obszar.width() - rozmiar.width()) / 2,
                    obszar.top() + (obszar.height() - rozmiar.height()) / 3);
    }
    FHandle = &dialog;
    qApp->installEventFilter(this);
    const TFinally poDialogu([this, &aktywne] {
        qApp->removeEventFilter(this);
        FHandle = nullptr;
        if (aktywne)
            aktywne->activateWindow();
    });
    return dialog.exec() == QDialog::Accepted;
}

TAllPrinterDialog::TAllPrinterDialog(QObject* AOwner) : TAllPrinterDialog(AllPrinter(), AOwner) {}

TAllPrinterDialog::TAllPrinterDialog(TAllPrinter& urzadzenie, QObject* AOwner)
    : TAllCommonDialog(AOwner), FUrzadzenie(urzadzenie)
{
}

bool TAllPrinterDialog::Execute()
{
    QString urzadzenie, sterownik, port;
    FUrzadzenie.GetPrinter(urzadzenie, sterownik, port);
    // The dialog edits this temporary printer, which is why a cancel needs no undoing on the
    // device.
    QPrinter drukarka(QPrinterInfo::printerInfo(urzadzenie));
    // Only a printer with its settings (a CUPS queue) has a page and orientation to start from.
    if (FUrzadzenie.Capabilities() != 0) {
        const QPageSize papier(QPageSize::id(FUrzadzenie.PaperSize()));
        if (papier.isValid())
            drukarka.setPageSize(papier);
        drukarka.setPageOrientation(FUrzadzenie.Orientation() == poLandscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
    }
    QPageSetupDialog dialog(&drukarka, qobject_cast<QWidget*>(parent()));
    if (!RunModalDialog(dialog))
        return false;
    FUrzadzenie.SetPrinter(urzadzenie, sterownik, port);
    if (FUrzadzenie.Capabilities() == 0)
        return true;
    const QPageLayout uklad = drukarka.pageLayout();
    // A paper size without a Windows number yields 0; the device then keeps its present paper.
    if (const int rozmiar = uklad.pageSize().windowsId(); rozmiar != 0)
        FUrzadzenie.SetPaperSize(rozmiar);
    FUrzadzenie.SetOrientation(uklad.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait);
    return true;
}
