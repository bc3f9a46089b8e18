/*
 * Runs the line-report dialog around one printer object that holds the lines to print. Showing the
 * window loads the stored settings and the printer list, the print button copies the combo's
 * choice into the global Printer() before printing, and closing through done() stores the
 * settings. BtnDrukujClick also works without the window and then prints on whatever printer
 * Printer() has selected.
 */
#include "report-server/engine/uRE_Wydruk.h"

#include "platform/printers/Printers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfRE_Wydruk::TfRE_Wydruk(QWidget* owner, int nrUstawien, const QString& tytul)
    : TXPForm(owner), FDrukarz(NowyDrukarzRB(nrUstawien)), FNrUstawien(nrUstawien), FTytul(new QLabel(tytul, this)),
      FDrukarki(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Wydruk"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* drukuj = buttons->addButton(QStringLiteral("Drukuj"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTytul);
    layout->addWidget(FDrukarki);
    layout->addWidget(buttons);
    connect(drukuj, &QPushButton::clicked, this, [this] {
        Printer().SetPrinterIndex(FDrukarki->currentIndex());
        BtnDrukujClick();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FDrukarz->SetTytul(tytul);
}

std::unique_ptr<TfRE_Wydruk> TfRE_Wydruk::mCreate(QWidget* owner, int nrUstawien, const QString& tytul)
{
    return std::unique_ptr<TfRE_Wydruk>(new TfRE_Wydruk(owner, nrUstawien, tytul));
}

QString TfRE_Wydruk::TytulLabel() const { return FTytul->text(); }

void TfRE_Wydruk::SetTytulLabel(const QString& value) { FTytul->setText(value); }

void TfRE_Wydruk::BtnDrukujClick()
{
    FDrukarz->WyczyscDefinicje();
    if (FProcDrukuj)
        FProcDrukuj(*FDrukarz);
    FDrukarz->Drukuj(Printer().PrinterName());
    // Reached only when printing did not throw; nothing in this class sets it back to false.
    FWydrukowano = true;
    // A dialog that is not on screen has nothing to close, and accept() would pass through done()
    // and store the settings.
    if (FZamknijPoWydruku && isVisible())
        accept();
}

void TfRE_Wydruk::DoOnShow()
{
    FDrukarz->ZEW_OdczytajUstawienia();
    FDrukarki->clear();
    FDrukarki->addItems(Printer().Printers());
    FDrukarki->setCurrentIndex(Printer().PrinterIndex());
}

void TfRE_Wydruk::showEvent(QShowEvent* event)
{
    DoOnShow();
    TXPForm::showEvent(event);
}

void TfRE_Wydruk::done(int result)
{
    FDrukarz->ZapiszUstawienia();
    TXPForm::done(result);
}
