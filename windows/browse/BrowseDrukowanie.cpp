/*
 * Builds a list window's print menu, pops it up under the print button, and answers whether forms
 * print by themselves. UtworzMenu must run before Drukuj, which uses the menu unchecked. The two
 * work together through the Tag property: Drukuj deletes the entries whose number is above 9999.
 */
#include "windows/browse/BrowseDrukowanie.h"

#include "controls/buttons/vhMenuPanel.h"
#include "system/config/Konfiguracja.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QAction>
#include <QMenu>

TBrowseDrukowanie::TBrowseDrukowanie(TfRE_formaBazyProsta& AOkno) : FOkno(AOkno) {}

void TBrowseDrukowanie::UtworzMenu()
{
    FDR_main = new QMenu(&FOkno);
    FDR_main->setObjectName(QStringLiteral("DR_main"));
    QMenu* formularze = FDR_main->addMenu(QStringLiteral("Formularze definiowane"));
    formularze->menuAction()->setObjectName(QStringLiteral("MI_FormularzeDefiniowane"));
    formularze->addAction(QStringLiteral("Nowy raport"))->setProperty("Tag", 1);
    formularze->addAction(FOkno.AD_DefineWydrDefF3F5F8);
    // A list opens no report designer of its own ("Nowy raport" has no work here): the defined forms stay out of
    // the menu, as every activation of the window keeps them.
    formularze->menuAction()->setVisible(false);
    QObject::connect(FDR_main, &QMenu::aboutToShow, &FOkno,
                     [this] { FOkno.AD_DefineWydrDefF3F5F8->setVisible(false); });
    QAction* stary = FDR_main->addAction(QStringLiteral("Wydruki definiowane"));
    // 20000 lies above the limit of 9999, so the first Drukuj deletes this entry. An action
    // without a Tag reads as 0 and stays.
    stary->setProperty("Tag", 20000);
    FDR_main->addAction(FOkno.AD_DrukDef);
}

void TBrowseDrukowanie::Drukuj()
{
    // The loop walks a copy of the list, because removeAction changes the menu's own.
    const QList<QAction*> items = FDR_main->actions();
    for (QAction* item : items)
        if (item->property("Tag").toInt() > 9999) {
            FDR_main->removeAction(item);
            delete item;
        }
    const TvhMenuPanel* przyciski = FOkno.P_przyciski();
    const auto* button = przyciski->findChild<QWidget*>(QStringLiteral("SB_Drukuj"));
    const auto* panel = przyciski->findChild<QWidget*>(QStringLiteral("P_edycja"));
    FDR_main->popup(panel->mapToGlobal(QPoint(button->x() + 3, button->height() + 3)));
}

bool TBrowseDrukowanie::DrukujFormularzeAutomatycznie() const
{
    // A missing Konfig counts as a no.
    return Konfig != nullptr && Konfig->DrukWydrukAutomatRBFormularzF3F5F8() && !FForceNotPrintRBReportsF3F5F8;
}
