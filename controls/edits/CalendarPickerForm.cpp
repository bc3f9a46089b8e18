/*
 * Prepares a frameless dialog with the font, measures and background for a calendar picker, and
 * offers the geometry and row painting for its content. Enter and Escape close it with different
 * results.
 */
#include "controls/edits/CalendarPickerForm.h"

#include "controls/buttons/xptheme.h"
#include "controls/edits/DBDateEditPopup.h"

#include <QKeyEvent>
#include <QPainter>

using namespace CalendarPainting;

TCalendarPickerForm::TCalendarPickerForm(QWidget* owner, int fontSize) : TXPForm(owner), FFontSize(fontSize)
{
    FIsWindowsXPTheme = Txptheme::ThemesEnabled();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The font must be set before the two measures below, which are taken from it.
    setFont(CalendarFont(font(), fontSize));
    m_FontWidth = FontUnitWidth(font());
    m_FontHeight = FontUnitHeight(font());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Txptheme::BackGroundColor());
    setPalette(colours);
    setAutoFillBackground(true);
}

QRect TCalendarPickerForm::CancelButtonRect() const
{
    const int b = ButtonSide();
    // This QRect constructor includes its bottom right point, hence the (1, 1). With a width of
    // 200 and a side of 20 it covers x 176 to 195, leaving 4 pixels free.
    return QRect(QPoint(width() - b - 4, height() - b - 4), QPoint(width() - 4, height() - 4) - QPoint(1, 1));
}

QPoint TCalendarPickerForm::ListRowCentre(int row) const
{
    return QPoint(6 + m_FontWidth, row * m_FontHeight + 4 + m_FontHeight / 2);
}

void TCalendarPickerForm::PaintChosenRow(QPainter& painter, const QRect& row, const QString& text) const
{
    painter.fillRect(row, Txptheme::BackGroundColor());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(row, Qt::AlignCenter, text);
    PaintSunken(painter, row);
}

void TCalendarPickerForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(QDialog::Accepted);
        return;
    case Qt::Key_Escape:
        // -1 differs from both QDialog::Accepted and QDialog::Rejected, so Escape can be told
        // apart.
        done(-1);
        return;
    default:
        TXPForm::keyPressEvent(event);
    }
}
