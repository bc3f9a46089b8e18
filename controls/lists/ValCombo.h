#pragma once

#include "controls/lists/vhComboBox.h"

class TdefPola;

// The data-aware combo whose items are the value and description lists of its field's definition, so
// that a coded field shows its descriptions.
class TDBValueComboBox : public TvhDBComboBox {
    Q_OBJECT

public:
    using TvhDBComboBox::TvhDBComboBox;

    void ReadFieldToIndex() override;
    // Fills the items from a definition of kind rpDataSet, without selecting.
    void SetItemsFromField(const TdefPola* aDefField);

private:
    void FillItems(const QVariant& values, const QVariant& descriptions, bool textKeys);
};
