/*
 * Declares the panel that adds a header lookup list to the object parameter's editor, extending
 * the inherited positioning, loading and saving.
 */
#pragma once

#include "print/engine/objects/PrintNaglowekZestawienia.h"
#include "print/engine/ui/PanelPrintParamPredef.h"

class TvhLookupComboBox;

// The header parameter's editor: the switch and a list of the header definitions.
class TPrintNaglowekZestawieniaAdvancePanel : public TPanelPrintObject {
    Q_OBJECT
public:
    TPrintNaglowekZestawieniaAdvancePanel(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);
    // Has the signature of the panel hooks; the new panel belongs to its Qt parent.
    static TPanelPrintParam* Create(QWidget* aOwner, bool aEditForKit, TPrintParam* aPrintParam);

    void SetPositions(int aLeft, int aLine2, int aRight) override;
    void GetFromPanel() override;
    void SetToPanel() override;
    TvhLookupComboBox* LookupCombo() const { return fLookupCombo; }

private:
    TPrintNaglowekZestawieniaAdvanceParam* HeaderParam() const;

    // Created in the constructor as a child widget, so Qt deletes it with the panel.
    TvhLookupComboBox* fLookupCombo = nullptr;
};
