#pragma once

#include "foundation/forms/XPForm.h"

class QWheelEvent;

// The dialog base that steps grids with the mouse wheel: one notch moves the focused DB grid's data set
// or the focused string grid's row. The form sees the events of its controls before they do.
class TMWform : public TXPForm {
    Q_OBJECT

public:
    explicit TMWform(QWidget* AOwner = nullptr);
    ~TMWform() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when the event reaches a control of this form (or the form itself).
    bool IsOwnControl(QObject* watched) const;

private:
    // True when the focused control took the notch.
    bool WMMouseWheel(const QWheelEvent* event);
};
