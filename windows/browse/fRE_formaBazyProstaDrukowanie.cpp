/*
 * Builds the print menu and opens it under the toolbar's print button, and decides whether forms
 * print by themselves after an edit. UtworzMenuDruku must run after UtworzAkcje and before
 * DrukujExecute.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/buttons/vhMenuPanel.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/BrowseHooks.h"

#include <QAction>
#include <QMenu>

void TfRE_formaBazyProsta::UtworzMenuDruku()
{
    FDR_main = new QMenu(this);
    FDR_main->setObjectName(QStringLiteral("DR_main"));
    QMenu* formularze = FDR_main->addMenu(QStringLiteral("Formularze definiowane"));
    formularze->menuAction()->setObjectName(QStringLiteral("MI_FormularzeDefiniowane"));
    formularze->addAction(QStringLiteral("Nowy raport"))->setProperty("Tag", 1);
    formularze->addAction(AD_DefineWydrDefF3F5F8);
    // Hiding the action itself affects it wherever it stands, and it is repeated at each opening
    // in case it was shown in between.
    connect(FDR_main, &QMenu::aboutToShow, this, [this] { AD_DefineWydrDefF3F5F8->setVisible(false); });
    QAction* stary = FDR_main->addAction(QStringLiteral("Wydruki definiowane"));
    stary->setProperty("Tag", 20000);
    FDR_main->addAction(AD_DrukDef);
}

void TfRE_formaBazyProsta::DrukujExecute()
{
    const QList<QAction*> items = FDR_main->actions();
    // Only the top level is checked. The entry tagged 20000 goes at the first opening, while
    // AD_DrukDef has no Tag, reads as 0 and stays. Removed items are deleted, so a shared action
    // must not carry a Tag above 9999.
    for (QAction* item : items)
        if (item->property("Tag").toInt() > 9999) {
            FDR_main->removeAction(item);
            delete item;
        }
    // The button's x is relative to its panel, hence the mapping through the panel. At the place
    // UtworzPanele first gives it, x 136 and height 30, the menu opens at (139, 33).
    const auto* button = FP_przyciski->findChild<QWidget*>(QStringLiteral("SB_Drukuj"));
    const auto* panel = FP_przyciski->findChild<QWidget*>(QStringLiteral("P_edycja"));
    FDR_main->popup(panel->mapToGlobal(QPoint(button->x() + 3, button->height() + 3)));
}

void TfRE_formaBazyProsta::CreatePMFiltr() { UruchomHook(BrowseHooks.DrukDef); }

void TfRE_formaBazyProsta::PrintRBReportsF3F5F8(Global::Tklawisz) {}

// FForceNotPrintRBReportsF3F5F8 overrides the configured option, and without a configuration the
// answer is no.
bool TfRE_formaBazyProsta::DrukujFormularzeAutomatycznie() const
{
    return Konfig != nullptr && Konfig->DrukWydrukAutomatRBFormularzF3F5F8() && !FForceNotPrintRBReportsF3F5F8;
}
