#pragma once

#include "foundation/forms/XPForm.h"

class QPainter;

// What the calendar's month and year pickers share: a frameless dialog in the calendar's font and
// background with a cancel button in its bottom right corner, closed by Enter with the choice or by Escape.
class TCalendarPickerForm : public TXPForm {
    Q_OBJECT

public:
    QRect CancelButtonRect() const;

protected:
    TCalendarPickerForm(QWidget* owner, int fontSize);

    // The side of the square buttons on the right edge.
    int ButtonSide() const { return FFontSize + 12; }
    // The centre of list row i (0 at the top).
    QPoint ListRowCentre(int row) const;
    // The chosen row: filled, bold and sunken.
    void PaintChosenRow(QPainter& painter, const QRect& row, const QString& text) const;

    void keyPressEvent(QKeyEvent* event) override;

    int m_FontWidth = 0;
    int m_FontHeight = 0;
    bool FIsWindowsXPTheme = false;
    int FFontSize = 0;
};
