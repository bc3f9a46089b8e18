/*
 * Lets the user pick one of twelve months from a painted list, by arrow keys or mouse. Run seeds
 * the choice, shows the dialog modally and hands back a month only when it was accepted and
 * differs. Painting and mouse handling share the same row geometry, so a change to one needs the
 * same change in the other.
 */
#include "controls/edits/DBDateEditMonthPopUp.h"

#include "controls/edits/DBDateEditPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace CalendarPainting;

TfmMontPopup::TfmMontPopup(QWidget* owner, int fontSize) : TCalendarPickerForm(owner, fontSize)
{
    const int b = ButtonSide();
    setFixedSize(b + 9 * m_FontWidth + 14, 12 * m_FontHeight + 8);
    // Lines up the popup's bottom left corner with the owner's.
    if (owner)
        move(owner->x(), owner->y() + owner->height() - height());
}

bool TfmMontPopup::Run(uint16_t& month)
{
    // Expects 1 to 12, since rows are found as month - 1. On false the caller's month is
    // untouched, even when the same month was confirmed.
    m_CurrentMonth = month;
    if (ShowModal() != QDialog::Accepted || m_CurrentMonth == month)
        return false;
    month = m_CurrentMonth;
    return true;
}

QPoint TfmMontPopup::RowCentre(int month) const
{
    return ListRowCentre(month - 1);
}

void TfmMontPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // The choice wraps round: Up from January gives December, Down from December gives
        // January.
        m_CurrentMonth = m_CurrentMonth == 1 ? 12 : m_CurrentMonth - 1;
        break;
    case Qt::Key_Down:
        m_CurrentMonth = m_CurrentMonth == 12 ? 1 : m_CurrentMonth + 1;
        break;
    default:
        TCalendarPickerForm::keyPressEvent(event);
        return;
    }
    update();
}

void TfmMontPopup::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (CancelButtonRect().contains(at)) {
        done(-1);
        return;
    }
    const QRect list(QPoint(4, 6), QPoint(9 * m_FontWidth + 8, 12 * m_FontHeight + 6));
    if (!list.contains(at))
        return;
    for (int i = 0; i < 12; ++i)
        if (at.y() - 4 >= i * m_FontHeight && at.y() - 4 <= (i + 1) * m_FontHeight - 1) {
            m_CurrentMonth = uint16_t(i + 1);
            done(QDialog::Accepted);
            return;
        }
}

void TfmMontPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter, rect(), FIsWindowsXPTheme);
    painter.setPen(Qt::black);
    for (int i = 0; i < 12; ++i)
        painter.drawText(QRect(QPoint(6, i * m_FontHeight + 4), QPoint(9 * m_FontWidth + 8, (i + 1) * m_FontHeight + 4)),
                         Qt::AlignCenter, MonthName(i + 1));
    PaintCancelButton(painter, CancelButtonRect());
    // Painted last, so the chosen row covers its plain text.
    const int i = m_CurrentMonth - 1;
    const QRect row(QPoint(4, i * m_FontHeight + 4), QPoint(9 * m_FontWidth + 8, (i + 1) * m_FontHeight + 4));
    PaintChosenRow(painter, row, MonthName(m_CurrentMonth));
}
