#pragma once

#include "foundation/forms/XPForm.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <cstdint>

// The month calendar the date edits open under themselves: Monday first, ISO week numbers in front of
// the rows, holidays and Sundays in red, today circled; keys and the mouse move the chosen day within
// the owner's limits, Enter or releasing the mouse hands the date to the owner.
class TfrmCalPop : public TXPForm {
    Q_OBJECT

public:
    // The owner is the date edit that opens the calendar; a font size of 0 keeps the default height.
    explicit TfrmCalPop(QWidget* owner, int fontSize = 0);
    // A calendar over a plain date held by itself (any owner).
    TfrmCalPop(QWidget* owner, TDateTime date, int fontSize);

    // Shows the calendar modally; true when a date was accepted.
    bool Run();
    void FormCancel();

    TDateTime CurrentDate() const { return m_CurrentDateSelected; }
    TDateTime FDATAValue() const { return FDATA; }
    // The day numbers of the 42 cells (0 outside the month), Monday first.
    int CellDay(int index) const;
    int CurrentDateIndex() const { return m_CurrentDateIndex; }
    // The week number shown in front of a row (1 to 6), "(nn)"; empty for a row without days.
    QString WeekText(int row) const;
    // Red for holidays and Sundays, black otherwise.
    QColor DayColor(int index) const;
    // Grid geometry for a caller that clicks: the centre of a cell (1 to 42).
    QPoint CellCentre(int index) const;
    QRect MonthButtonRect() const;
    QRect YearButtonRect() const;
    QRect CancelButtonRect() const;
    QRect PrevMonthButtonRect() const;
    QRect NextMonthButtonRect() const;

    // The steps the keys and buttons take.
    bool MoveDays(int days);
    void PrevMonth();
    void NextMonth();
    void NextYear();
    void PrevYear();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Init(int fontSize, bool ownDate);
    void FillGrid();
    void UpdateParts();
    void Accept();
    int CellAt(const QPoint& point) const;
    void MoveToCell(int index);
    QRect CellRect(int index) const;
    void PaintCell(QPainter& painter, int index, bool chosen) const;
    TDateTime CellDate(int index) const;

    // The owner's view: text, date and limits.
    QString OwnerText() const;
    TDateTime OwnerDate() const;
    bool OwnerCheckMin() const;
    TDateTime OwnerMin() const;
    bool OwnerCheckMax() const;
    TDateTime OwnerMax() const;
    void OwnerSetDate(TDateTime date);

    TDateTime m_CurrentDateSelected = 0;
    int m_FontWidth = 0;
    int m_FontHeight = 0;
    std::array<QString, 42> m_DateArray;
    int m_CurrentDateIndex = 0;
    int m_PreviousDateIndex = 0;
    int m_WeekSpace = 0;
    bool m_MouseDown = false;
    uint16_t m_CurrentDay = 0;
    uint16_t m_CurrentYear = 0;
    uint16_t m_CurrentMonth = 0;
    uint16_t m_PreviousDay = 0;
    uint16_t m_PreviousYear = 0;
    uint16_t m_PreviousMonth = 0;
    QWidget* ctlParent = nullptr;
    TDateTime FDATA = 0;
    bool FIsWindowsXPTheme = false;
    int FFontSize = 0;
    bool anulowano = false;
    bool FOwnDate = false;
};

// The frame, raised buttons and cancel cross the calendar and its pickers share.
namespace CalendarPainting {
void PaintFrame(QPainter& painter, const QRect& client, bool themes);
void PaintButton(QPainter& painter, const QRect& rect);
void PaintCancelButton(QPainter& painter, const QRect& rect);
void PaintSunken(QPainter& painter, const QRect& rect);
// The calendar font at a size (0 keeps the default) and the unit sizes taken from it.
QFont CalendarFont(const QFont& base, int fontSize);
int FontUnitWidth(const QFont& font);
int FontUnitHeight(const QFont& font);
// Polish month names, January first.
QString MonthName(int month);
} // namespace CalendarPainting
