#include "controls/edits/DBDateEditMonthPopUp.h"

#include "controls/buttons/xptheme.h"
#include "controls/edits/DBDateEditPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace CalendarPainting;

TfmMontPopup::TfmMontPopup(QWidget* owner, int fontSize) : TXPForm(owner), FFontSize(fontSize)
{
    FIsWindowsXPTheme = Txptheme::ThemesEnabled();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(CalendarFont(font(), fontSize));
    m_FontWidth = FontUnitWidth(font());
    m_FontHeight = FontUnitHeight(font());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Txptheme::BackGroundColor());
    setPalette(colours);
    setAutoFillBackground(true);
    const int b = FFontSize + 12;
    setFixedSize(b + 9 * m_FontWidth + 14, 12 * m_FontHeight + 8);
    if (owner)
        move(owner->x(), owner->y() + owner->height() - height());
}

bool TfmMontPopup::Run(uint16_t& month)
{
    m_CurrentMonth = month;
    if (ShowModal() != QDialog::Accepted || m_CurrentMonth == month)
        return false;
    month = m_CurrentMonth;
    return true;
}

QRect TfmMontPopup::CancelButtonRect() const
{
    const int b = FFontSize + 12;
    return QRect(QPoint(width() - b - 4, height() - b - 4), QPoint(width() - 4, height() - 4) - QPoint(1, 1));
}

QPoint TfmMontPopup::RowCentre(int month) const
{
    return QPoint(6 + m_FontWidth, (month - 1) * m_FontHeight + 4 + m_FontHeight / 2);
}

void TfmMontPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(QDialog::Accepted);
        return;
    case Qt::Key_Escape:
        done(-1);
        return;
    case Qt::Key_Up:
        m_CurrentMonth = m_CurrentMonth == 1 ? 12 : m_CurrentMonth - 1;
        break;
    case Qt::Key_Down:
        m_CurrentMonth = m_CurrentMonth == 12 ? 1 : m_CurrentMonth + 1;
        break;
    default:
        TXPForm::keyPressEvent(event);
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
    const int i = m_CurrentMonth - 1;
    const QRect row(QPoint(4, i * m_FontHeight + 4), QPoint(9 * m_FontWidth + 8, (i + 1) * m_FontHeight + 4));
    painter.fillRect(row, Txptheme::BackGroundColor());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(row, Qt::AlignCenter, MonthName(m_CurrentMonth));
    PaintSunken(painter, row);
}
