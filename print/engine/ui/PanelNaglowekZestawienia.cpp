/*
 * Builds and runs the editor for a report header parameter, adding a lookup list to the object
 * panel. SetToPanel selects the parameter's header identifier in the list and GetFromPanel writes
 * the selected one back, each after the base class has handled its own part.
 */
#include "print/engine/ui/PanelNaglowekZestawienia.h"

#include "controls/lists/vhQueryLookupList.h"

TPrintNaglowekZestawieniaAdvancePanel::TPrintNaglowekZestawieniaAdvancePanel(QWidget* aOwner, bool aEditForKit,
                                                                             TPrintParam* aPrintParam)
    : TPanelPrintObject(aOwner, aEditForKit, aPrintParam)
{
    fLookupCombo = new TvhLookupComboBox(this);
    fLookupCombo->SetListTableName(QStringLiteral("NAGLOWEKWYDRUKU"));
    fLookupCombo->SetSlownikName(QStringLiteral("NAGLOWEKWYDRUKU"));
    fLookupCombo->SetListDisplayFields(QStringLiteral("NAZWA"));
    fLookupCombo->SetListID_FieldName(QStringLiteral("ID_NAGLOWEKWYDRUKU"));
    fLookupCombo->SetRequiredValue(true);
    fLookupCombo->SetShowSlownikBtn(true);
    // Called once the table, field and option settings above are complete.
    fLookupCombo->Loaded();
    fLookupCombo->setGeometry(0, 25, 250, fLookupCombo->sizeHint().height());
    // Makes room for the list under the inherited controls: a 24 pixel list makes the panel 34
    // pixels higher.
    resize(width(), height() + fLookupCombo->height() + 10);
}

TPanelPrintParam* TPrintNaglowekZestawieniaAdvancePanel::Create(QWidget* aOwner, bool aEditForKit,
                                                                TPrintParam* aPrintParam)
{
    return new TPrintNaglowekZestawieniaAdvancePanel(aOwner, aEditForKit, aPrintParam);
}

TPrintNaglowekZestawieniaAdvanceParam* TPrintNaglowekZestawieniaAdvancePanel::HeaderParam() const
{
    // The cast is unchecked, so the panel must be created for a parameter of exactly this type or
    // one derived from it.
    return static_cast<TPrintNaglowekZestawieniaAdvanceParam*>(PrintParam());
}

void TPrintNaglowekZestawieniaAdvancePanel::SetPositions(int aLeft, int aLine2, int aRight)
{
    TPanelPrintObject::SetPositions(aLeft, aLine2, aRight);
    fLookupCombo->move(aLeft, fLookupCombo->y());
}

void TPrintNaglowekZestawieniaAdvancePanel::SetToPanel()
{
    TPanelPrintObject::SetToPanel();
    fLookupCombo->SelectIntIndex(HeaderParam()->Id_Naglowek());
}

void TPrintNaglowekZestawieniaAdvancePanel::GetFromPanel()
{
    TPanelPrintObject::GetFromPanel();
    HeaderParam()->SetId_Naglowek(int32_t(fLookupCombo->IntIndex()));
}
