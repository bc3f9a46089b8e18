/*
 * Lets the user pick a year from seven rows, the latest on top, and gives it back through Run.
 * m_currentYear is the choice and m_centerYear the year in the middle row, so the list can scroll
 * without changing the choice. Keys, arrow buttons and row clicks change these two values, and
 * paintEvent draws the rows from them. Run compares the choice with m_StartYear to tell whether
 * anything changed.
 */
#include "controls/edits/DBDateEditYearPopup.h"

#include "controls/edits/DBDateEditPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace CalendarPainting;

TfmYearPop::TfmYearPop(QWidget* owner, int fontSize) : TCalendarPickerForm(owner, fontSize)
{
    const int b = ButtonSide();
    // Four width units hold a four-digit year beside the column of buttons, and the height holds
    // seven rows.
    setFixedSize(b + 4 * m_FontWidth + 15, 7 * m_FontHeight + 8);
    m_currentYear = m_centerYear = m_StartYear = uint16_t(QDate::currentDate().year());
    if (owner)
        move(owner->x() + owner->width() - width(), owner->y() + owner->height() - height());
}

bool TfmYearPop::Run(uint16_t& year)
{
    // Replaces the current year set by the constructor, so the list opens with the given year
    // chosen in the middle.
    m_currentYear = year;
    m_StartYear = year;
    m_centerYear = year;
    if (ShowModal() != QDialog::Accepted || m_currentYear == m_StartYear)
        return false;
    year = m_currentYear;
    return true;
}

QRect TfmYearPop::UpButtonRect() const
{
    const int b = ButtonSide();
    return QRect(QPoint(width() - b - 4, 4), QPoint(width() - 4, b + 4) - QPoint(1, 1));
}

QRect TfmYearPop::DownButtonRect() const
{
    const int b = ButtonSide();
    return QRect(QPoint(width() - b - 4, height() - 2 * b - 5), QPoint(width() - 4, height() - b - 5) - QPoint(1, 1));
}

QPoint TfmYearPop::RowCentre(int row) const
{
    return ListRowCentre(row);
}

void TfmYearPop::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Page keys scroll the list alone; the chosen year stays and may leave the visible rows.
    case Qt::Key_PageUp:
        ++m_centerYear;
        break;
    case Qt::Key_PageDown:
        --m_centerYear;
        break;
    case Qt::Key_Up:
        ++m_currentYear;
        // Scrolls along once the choice leaves the list: with 2024 in the middle, going from 2027
        // to 2028 makes the difference 4, so the middle becomes 2025 and 2028 is the top row.
        if (m_currentYear - m_centerYear > 3)
            ++m_centerYear;
        break;
    case Qt::Key_Down:
        --m_currentYear;
        if (m_centerYear - m_currentYear > 3)
            --m_centerYear;
        break;
    default:
        TCalendarPickerForm::keyPressEvent(event);
        return;
    }
    update();
}

void TfmYearPop::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (CancelButtonRect().contains(at)) {
        done(-1);
        return;
    }
    if (DownButtonRect().contains(at)) {
        --m_centerYear;
        update();
        return;
    }
    if (UpButtonRect().contains(at)) {
        ++m_centerYear;
        update();
        return;
    }
    const QRect list(QPoint(4, 6), QPoint(4 * m_FontWidth + 8, 7 * m_FontHeight + 6));
    if (!list.contains(at))
        return;
    for (int i = 0; i <= 7; ++i)
        if (at.y() - 4 >= i * m_FontHeight && at.y() - 4 <= (i + 1) * m_FontHeight - 1) {
            // Row 0 is three years above the middle. With a row height of 17, y = 45 falls in row
            // 2, and a middle of 2024 gives 2024 - 2 + 3 = 2025.
            m_currentYear = uint16_t(m_centerYear - i + 3);
            done(QDialog::Accepted);
            return;
        }
}

void TfmYearPop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter, rect(), FIsWindowsXPTheme);
    painter.setPen(Qt::black);
    // Takes the distance from the middle year, so 3 is the top row and -3 the bottom one.
    const auto rowRect = [this](int offset) {
        const int top = (3 - offset) * m_FontHeight + 4;
        return QRect(QPoint(6, top), QPoint(4 * m_FontWidth + 8, top + m_FontHeight));
    };
    for (int offset = 3; offset >= -3; --offset)
        painter.drawText(rowRect(offset), Qt::AlignCenter, QStringLiteral("%1").arg(m_centerYear + offset, 4, 10, QChar(u'0')));
    PaintButton(painter, UpButtonRect());
    PaintButton(painter, DownButtonRect());
    PaintCancelButton(painter, CancelButtonRect());
    painter.setBrush(Qt::black);
    const QRect up = UpButtonRect();
    painter.drawPolygon(QPolygon({QPoint(up.center().x(), up.top() + 3), QPoint(up.left() + 3, up.bottom() - 3),
                                  QPoint(up.right() - 3, up.bottom() - 3)}));
    const QRect down = DownButtonRect();
    painter.drawPolygon(QPolygon({QPoint(down.center().x(), down.bottom() - 3), QPoint(down.left() + 3, down.top() + 3),
                                  QPoint(down.right() - 3, down.top() + 3)}));
    painter.setBrush(Qt::NoBrush);
    // Both values are promoted to int, so years below the middle give a negative offset. A choice
    // scrolled out of view gets no highlight but is still kept.
    const int offset = m_currentYear - m_centerYear;
    if (offset < -3 || offset > 3)
        return;
    QRect row = rowRect(offset);
    row.setLeft(4);
    PaintChosenRow(painter, row, QString::number(m_currentYear));
}
