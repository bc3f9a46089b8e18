/*
 * Provides the common part of the parameter editors and the list that keeps them. In kit editing a
 * panel builds a strip of check boxes, SetToPanel loads the parameter's flags into them and
 * GetFromPanel stores them back; outside it the boxes do not exist. The list creates panels
 * through the parameter's PanelClass, loads them at once and then passes loading and saving on to
 * all of them.
 */
#include "print/engine/ui/PanelPrintParam.h"

#include "print/engine/settings/PrintParam.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

TPanelPrintParam::TPanelPrintParam(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam)
    : QFrame(aOwner), fPrintParam(aPrintParam), fEditForKit(aEditForKit)
{
    setFrameShape(QFrame::NoFrame);
    // Reads the parameter, so in kit editing it must not be null.
    if (fEditForKit)
        CreateKitControls();
}

QCheckBox* TPanelPrintParam::AddKitCheckBox(const QString& caption, const QString& hint, int top)
{
    auto* box = new QCheckBox(caption, fPanelForEditKitCtrls);
    box->setToolTip(hint);
    box->setGeometry(4, top, box->fontMetrics().horizontalAdvance(caption) + 18, box->sizeHint().height());
    return box;
}

void TPanelPrintParam::CreateKitControls()
{
    fPanelForEditKitCtrls = new QFrame(this);
    fPanelForEditKitCtrls->setFrameShape(QFrame::NoFrame);
    fCBIsSaved = AddKitCheckBox(
        QStringLiteral("Zapisz do wzorca"),
        QStringLiteral("Pozwala zdecydować, czy ustawienie ma być użytkownika, czy ma być domyślne, takie jak w "
                       "podstawowym wzorcu. Zaznaczenie tego, powoduje, że wsz;elkie zmiany w programie, będą "
                       "ignorowane i wydruk wykona się tak jak chce użytkownik."),
        2);
    // Hidden, yet still in use: it carries IsSaved from SetToPanel to GetFromPanel, and its
    // geometry decides where the next box goes.
    fCBIsSaved->setVisible(false);
    fCBCanChange = AddKitCheckBox(
        QStringLiteral("Pozwól zmienić"),
        QStringLiteral("Umożliwia twórcy wzorca zdecydować, czy końcowy użytkownik może zmienić to ustawienie. "
                       "Przydatne jeżeli chce się w całej firmie wymusić jeden sposób wydruku danego parametru. "
                       "Wtedy nikt, kto nie ma praw do definiowania wzorców, nie zmieni tego parametru."),
        fCBIsSaved->geometry().bottom() + 1 + 2);
    QCheckBox* last = fCBCanChange;
    // A ppwKit parameter gets no third box, so fCBAdvanced stays null and GetFromPanel cannot
    // overwrite that placement.
    if (fPrintParam->PrintParamOnWindow() != ppwKit) {
        fCBAdvanced = AddKitCheckBox(
            QStringLiteral("Na głównym oknie"),
            QStringLiteral("Umożliwia umieszczenie parametru na głownym okienku. Przydatne, gdy twórca wzorca, "
                           "chce umożliwić łatwe zmiany końcowemu użytkownikowi."),
            fCBCanChange->geometry().bottom() + 1 + 2);
        last = fCBAdvanced;
    }
    fPanelForEditKitCtrls->setMinimumHeight(last->geometry().bottom() + 1 + 20);
    fPanelForEditKitCtrls->setFixedWidth(KitStripWidth);
    PlaceKitControls();
}

void TPanelPrintParam::PlaceKitControls()
{
    // A panel 400 wide puts the strip at 285. A panel lower than the boxes still gets a strip of
    // full minimum height.
    fPanelForEditKitCtrls->setGeometry(width() - KitStripWidth, 0, KitStripWidth,
                                       std::max(height(), fPanelForEditKitCtrls->minimumHeight()));
}

void TPanelPrintParam::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Outside kit editing there is no strip to place.
    if (fPanelForEditKitCtrls)
        PlaceKitControls();
}

void TPanelPrintParam::SetToPanel()
{
    if (!fEditForKit) {
        setEnabled(fPrintParam->CanChange());
        return;
    }
    if (fCBAdvanced)
        fCBAdvanced->setChecked(fPrintParam->PrintParamOnWindow() == ppwMain);
    fCBIsSaved->setChecked(fPrintParam->IsSaved());
    fCBCanChange->setChecked(fPrintParam->CanChange());
}

void TPanelPrintParam::GetFromPanel()
{
    if (!fEditForKit)
        return;
    if (fCBAdvanced)
        fPrintParam->SetPrintParamOnWindow(fCBAdvanced->isChecked() ? ppwMain : ppwOptions);
    fPrintParam->SetIsSaved(fCBIsSaved->isChecked());
    fPrintParam->SetCanChange(fCBCanChange->isChecked());
}

// Also returns null when the parameter has no PanelClass, so callers must check the result.
TPanelPrintParam* TPanelPrintParamList::AddPanel(TPrintParam* aPrintParam, QWidget* AParent, bool aEditForKit)
{
    if (Exists(aPrintParam) || !aPrintParam->PanelClass())
        return nullptr;
    TPanelPrintParam* panel = aPrintParam->PanelClass()(AParent, aEditForKit, aPrintParam);
    panel->setParent(AParent);
    panel->SetToPanel();
    // Both lists must change together, because GetPanel and RemovePanel use an index found in one
    // for the other.
    FPanels.append(panel);
    fList.append(aPrintParam);
    return panel;
}

TPanelPrintParam* TPanelPrintParamList::GetPanel(const TPrintParam* aParam) const
{
    const qsizetype index = fList.indexOf(aParam);
    return index < 0 ? nullptr : FPanels.at(index);
}

// Forgets the pair without deleting the widget; an unknown parameter is ignored. The parameter can
// then be given a new panel.
void TPanelPrintParamList::RemovePanel(const TPrintParam* aPrintParam)
{
    const qsizetype index = fList.indexOf(aPrintParam);
    if (index < 0)
        return;
    FPanels.removeAt(index);
    fList.removeAt(index);
}

void TPanelPrintParamList::GetFromPanel()
{
    for (TPanelPrintParam* panel : FPanels)
        panel->GetFromPanel();
}

void TPanelPrintParamList::SetToPanel()
{
    for (TPanelPrintParam* panel : FPanels)
        panel->SetToPanel();
}
