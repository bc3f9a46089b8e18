#pragma once

#include "controls/edits/CalendarPickerForm.h"

#include <cstdint>

// A scrollable list of seven years the calendar opens from its year button.
class TfmYearPop : public TCalendarPickerForm {
    Q_OBJECT

public:
    // The owner is the calendar; the picker lies on its right and bottom edges.
    TfmYearPop(QWidget* owner, int fontSize);

    // True, with the year written back, only when a year other than the one given was chosen.
    bool Run(uint16_t& year);
    uint16_t CurrentYear() const { return m_currentYear; }
    uint16_t CenterYear() const { return m_centerYear; }
    QRect UpButtonRect() const;
    QRect DownButtonRect() const;
    // The centre of list row i (0 at the top).
    QPoint RowCentre(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    uint16_t m_currentYear = 0;
    uint16_t m_centerYear = 0;
    uint16_t m_StartYear = 0;
};
