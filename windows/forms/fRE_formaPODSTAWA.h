#pragma once

#include "foundation/forms/XPForm.h"

// The base of the list windows and of their small dialogs.
class TfRE_formaPODSTAWA : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_formaPODSTAWA(QWidget* AOwner = nullptr);

    // Descendants call it first from their own activation handling.
    virtual void FormActivate();

protected:
    bool event(QEvent* event) override;
};
