#pragma once

#include "controls/edits/CalendarPickerForm.h"

#include <cstdint>

// The list of the twelve months the calendar opens from its month button.
class TfmMontPopup : public TCalendarPickerForm {
    Q_OBJECT

public:
    // The owner is the calendar; the picker lies on its left and bottom edges.
    TfmMontPopup(QWidget* owner, int fontSize);

    // True, with the month written back, only when a different month was chosen.
    bool Run(uint16_t& month);
    uint16_t CurrentMonth() const { return m_CurrentMonth; }
    // The centre of the row of a month (1 to 12).
    QPoint RowCentre(int month) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    uint16_t m_CurrentMonth = 1;
};
