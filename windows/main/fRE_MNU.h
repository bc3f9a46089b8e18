#pragma once

#include "foundation/forms/XPForm.h"

// The ERP's main window; closing asks first unless told not to.
class TfRE_MNU : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_MNU(QWidget* AOwner = nullptr);

    // Ask before closing; true after creation.
    bool DisplayCloseQuery = true;
    // Closing without a question (panel mode and unattended ends).
    bool fBezPytania = false;

    // Decides whether the window may close.
    virtual void FormCloseQuery(QObject* Sender, bool& CanClose);
    // True without a question in fBezPytania, else the user's answer.
    bool PotwierdzWyjscie();

protected:
    void closeEvent(QCloseEvent* event) override;
};
