#pragma once

#include "controls/edits/DBCheckBox.h"

// The data-aware check box that keeps the colour it is given: edit windows, which paint their plain check
// boxes in the button face colour, leave this one as it is.
class TvhDBCheckBoxColor : public TDBCheckBox {
    Q_OBJECT

public:
    using TDBCheckBox::TDBCheckBox;
};
