#include "print/devices/ui/DlgAllPrinter.h"

#include "print/devices/printer/AllPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

TAllCommonDialog::TAllCommonDialog(QObject* AOwner) : QObject(AOwner) {}

bool TAllCommonDialog::RunModalDialog(QDialog& dialog)
{
    const QPointer<QWidget> aktywne = QApplication::activeWindow();
    dialog.adjustSize();
    if (const QScreen* ekran = dialog.screen() ? dialog.screen() : QApplication::primaryScreen()) {
        const QRect obszar = ekran->availableGeometry();
        const QSize rozmiar = dialog.frameGeometry().size();
        dialog.move(obszar.left() + (obszar.width() - rozmiar.width()) / 2,
                    obszar.top() + (obszar.height() - rozmiar.height()) / 3);
    }
    FHandle = &dialog;
    struct TPoDialogu {
        TAllCommonDialog& Dialog;
        const QPointer<QWidget>& Aktywne;
        ~TPoDialogu()
        {
            Dialog.FHandle = nullptr;
            if (Aktywne)
                Aktywne->activateWindow();
        }
    } poDialogu{*this, aktywne};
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
    if (const int rozmiar = uklad.pageSize().windowsId(); rozmiar != 0)
        FUrzadzenie.SetPaperSize(rozmiar);
    FUrzadzenie.SetOrientation(uklad.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait);
    return true;
}
