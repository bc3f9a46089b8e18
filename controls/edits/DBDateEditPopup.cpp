/*
 * Runs a frameless modal month calendar in which the user moves one chosen date and hands it back.
 * Init takes the start date from the owner edit's text or from FDATA into m_CurrentDateSelected,
 * and UpdateParts derives the year, month, day, cell texts and chosen cell index from it. Keys,
 * buttons and day cells move the date through MoveDays, which applies the owner's limits, and
 * painting reads the derived state. Accept writes the date through OwnerSetDate and closes the
 * dialog, while FormCancel closes it without writing. The CalendarPainting helpers supply frames,
 * buttons and font units that the year picker uses too.
 */
#include "controls/edits/DBDateEditPopup.h"

#include "controls/buttons/xptheme.h"
#include "controls/edits/DBDateEdit.h"
#include "controls/edits/DBDateEditMonthPopUp.h"
#include "controls/edits/DBDateEditYearPopup.h"
#include "controls/edits/DateEdit.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace CalendarPainting {

void PaintFrame(QPainter& painter, const QRect& client, bool themes)
{
    painter.setPen(Txptheme::BorderColor());
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the right and bottom edges are pulled in to keep the line inside the client area.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    if (themes)
        return;
    // Without themes a second line inside the border makes the form look raised: white along the
    // top and left, grey along the bottom and right.
    const QRect inner = client.adjusted(1, 1, -2, -2);
    painter.setPen(Qt::white);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

// Draws lines only, so the background shows through. The painter keeps the pen and empty brush set
// here, so a caller sets its own before it draws on.
void PaintButton(QPainter& painter, const QRect& rect)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Txptheme::BorderColor());
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(1, 1, -2, -2);
    painter.setPen(Txptheme::FrameLightColor());
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(Txptheme::FrameDarkColor());
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

void PaintCancelButton(QPainter& painter, const QRect& rect)
{
    PaintButton(painter, rect);
    painter.setPen(QPen(QColor(128, 0, 0), 2));
    const QRect cross = rect.adjusted(5, 5, -5, -5);
    // QRect's right and bottom corners lie one pixel inside its far edge, and the added points
    // even that out. For a 20 pixel button at 0,0 the strokes run from 5,5 to 15,15 and from 5,15
    // to 15,5, the two diagonals of one square.
    painter.drawLine(cross.topLeft(), cross.bottomRight() + QPoint(1, 1));
    painter.drawLine(cross.bottomLeft() + QPoint(0, 1), cross.topRight() + QPoint(1, 0));
}

// Swaps the light and dark sides of PaintButton so that the area looks pressed in. Nothing is
// filled, so PaintCell can call it after the day number is drawn.
void PaintSunken(QPainter& painter, const QRect& rect)
{
    const QRect frame = rect.adjusted(0, 0, -1, -1);
    painter.setPen(Txptheme::FrameDarkColor());
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(Txptheme::FrameLightColor());
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

QFont CalendarFont(const QFont& base, int fontSize)
{
    QFont font(base);
    font.setFamily(QStringLiteral("MS Sans Serif"));
    // QFont rejects a point size of zero or less, so such a value leaves the base font's size
    // alone.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    return font;
}

// Horizontal unit of the layout; a day cell is three units wide. An average character width of 5
// gives 1.6 * 5 = 8, so a cell takes 24 pixels.
int FontUnitWidth(const QFont& font)
{
    return int(std::nearbyint(1.6 * QFontMetrics(font).averageCharWidth()));
}

// Vertical unit of the layout, the height of one row. A font height of 13 gives 17.33, rounded to
// 17.
int FontUnitHeight(const QFont& font)
{
    return int(std::nearbyint(4.0 / 3.0 * QFontMetrics(font).height()));
}

QString MonthName(int month)
{
    static const QString names[12] = {QStringLiteral("Styczeń"),  QStringLiteral("Luty"),
                                      QStringLiteral("Marzec"),   QStringLiteral("Kwiecień"),
                                      QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
                                      QStringLiteral("Lipiec"),   QStringLiteral("Sierpień"),
                                      QStringLiteral("Wrzesień"), QStringLiteral("Październik"),
                                      QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
    // A number outside 1 to 12 gives an empty string instead of an index outside the array.
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

} // namespace CalendarPainting

using namespace CalendarPainting;

namespace {

void FillTriangle(QPainter& painter, const QPolygon& points)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(points);
    // Clearing the brush keeps outlines drawn later with the same painter from being filled black.
    painter.setBrush(Qt::NoBrush);
}

} // namespace

TfrmCalPop::TfrmCalPop(QWidget* owner, int fontSize) : TXPForm(owner), ctlParent(owner)
{
    Init(fontSize, false);
}

// FDATA is set before Init runs, because Init reads it through OwnerText. The true flag makes the
// calendar ignore the text, date and limits of an owner that happens to be a date edit.
TfrmCalPop::TfrmCalPop(QWidget* owner, TDateTime date, int fontSize) : TXPForm(owner), ctlParent(owner), FDATA(date)
{
    Init(fontSize, true);
}

// The order matters: FOwnDate must be set before OwnerText is asked, the font before the units are
// measured from it, and the size before the window is placed by its width and height.
void TfrmCalPop::Init(int fontSize, bool ownDate)
{
    FOwnDate = ownDate;
    FIsWindowsXPTheme = Txptheme::ThemesEnabled();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FFontSize = fontSize;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Txptheme::BackGroundColor());
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(CalendarFont(font(), fontSize));
    m_FontWidth = FontUnitWidth(font());
    m_FontHeight = FontUnitHeight(font());
    m_WeekSpace = 3 * m_FontWidth;
    // The 24 units are 3 for the week numbers and 7 * 3 for the days; the 8 rows are the title,
    // the day names and six weeks. Units of 8 and 17 pixels give a form of 208 by 148.
    setFixedSize(24 * m_FontWidth + 16, 8 * m_FontHeight + 12);

    if (ctlParent) {
        const QRect owner(ctlParent->mapToGlobal(QPoint(0, 0)), ctlParent->size());
        const QRect screen = ctlParent->screen() ? ctlParent->screen()->geometry() : QRect(0, 0, 1024, 768);
        int left = owner.left() + 1;
        if (left + width() > screen.right())
            left = screen.width() - width() - 1;
        // The calendar hangs below the owner and flips above it when its lower edge would pass the
        // bottom of the screen.
        int top = owner.bottom() + 1;
        if (top + height() > screen.bottom())
            top = owner.top() - height();
        move(left, top);
    }

    // Zero means that no date was found yet. The text in the edit goes first, the owner's date is
    // used only when that text does not parse, and a blank mask or a zero date ends at today.
    TDateTime start = 0;
    const QString text = OwnerText();
    if (!IsEmptyDateText(text) && text != QStringLiteral("    -  -  ")) {
        if (!TryStrToDate(text, start))
            start = OwnerDate();
    }
    if (start.Value() == 0)
        start = TDateTime::Today();
    // The time of day is dropped so that differences between dates are whole days.
    m_CurrentDateSelected = start.DatePart();
    UpdateParts();
    FillGrid();
    m_PreviousDateIndex = 0;
    m_MouseDown = false;
    anulowano = false;
}

// A zero date becomes an empty string, which Init turns into today. An edit is asked for its text
// only when the calendar does not hold its own date.
QString TfrmCalPop::OwnerText() const
{
    if (FOwnDate)
        return FDATA.Value() == 0 ? QString() : DateToStr(FDATA);
    if (auto* edit = qobject_cast<QLineEdit*>(ctlParent))
        if (qobject_cast<TDateEdit*>(edit) || qobject_cast<TDBDateEdit*>(edit))
            return MaskedDateText(*edit);
    return FDATA.Value() == 0 ? QString() : DateToStr(FDATA);
}

TDateTime TfrmCalPop::OwnerDate() const
{
    if (!FOwnDate) {
        if (auto* edit = qobject_cast<TDateEdit*>(ctlParent))
            return edit->Date();
        if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent))
            return edit->Date();
    }
    return FDATA;
}

// False in own-date mode and for an owner that is neither kind of date edit; MoveDays and Accept
// then never ask for OwnerMin.
bool TfrmCalPop::OwnerCheckMin() const
{
    if (FOwnDate)
        return false;
    if (auto* edit = qobject_cast<TDateEdit*>(ctlParent))
        return edit->CheckMinDate();
    if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent))
        return edit->CheckMinDate();
    return false;
}

// Meaningful only after OwnerCheckMin returned true, since own-date mode is not tested here. The
// closing 0 means that there is no limit.
TDateTime TfrmCalPop::OwnerMin() const
{
    if (auto* edit = qobject_cast<TDateEdit*>(ctlParent))
        return edit->MinDate();
    if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent))
        return edit->MinDate();
    return 0;
}

bool TfrmCalPop::OwnerCheckMax() const
{
    if (FOwnDate)
        return false;
    if (auto* edit = qobject_cast<TDateEdit*>(ctlParent))
        return edit->CheckMaxDate();
    if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent))
        return edit->CheckMaxDate();
    return false;
}

// Callers must ask OwnerCheckMax first: the closing 0 taken as a real limit would pull later dates
// back to day zero.
TDateTime TfrmCalPop::OwnerMax() const
{
    if (auto* edit = qobject_cast<TDateEdit*>(ctlParent))
        return edit->MaxDate();
    if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent))
        return edit->MaxDate();
    return 0;
}

// When no date edit takes the date it stays in FDATA, where the caller can fetch it with
// FDATAValue.
void TfrmCalPop::OwnerSetDate(TDateTime date)
{
    if (!FOwnDate) {
        if (auto* edit = qobject_cast<TDateEdit*>(ctlParent)) {
            edit->SetDateFromPopup(date);
            return;
        }
        if (auto* edit = qobject_cast<TDBDateEdit*>(ctlParent)) {
            edit->SetDateFromPopup(date);
            return;
        }
    }
    FDATA = date;
}

// FormCancel ends the dialog with -1, so it comes out as false here like any result other than
// Accepted.
bool TfrmCalPop::Run()
{
    return ShowModal() == QDialog::Accepted;
}

void TfrmCalPop::FormCancel()
{
    m_MouseDown = false;
    anulowano = true;
    done(-1);
}

// Blank cells hold two spaces, which toInt refuses, so they give 0 just like an index outside 1 to
// 42. The other methods use that 0 as the test for a cell without a day.
int TfrmCalPop::CellDay(int index) const
{
    if (index < 1 || index > 42)
        return 0;
    bool ok = false;
    const int day = m_DateArray[index - 1].trimmed().toInt(&ok);
    return ok ? day : 0;
}

// Has to follow each change of m_CurrentDateSelected; otherwise the grid, the title and the
// highlighted cell would still belong to the old date.
void TfrmCalPop::UpdateParts()
{
    int year = 0;
    int month = 0;
    int day = 0;
    m_CurrentDateSelected.DecodeDate(year, month, day);
    const bool newMonth = year != m_CurrentYear || month != m_CurrentMonth;
    m_CurrentYear = uint16_t(year);
    m_CurrentMonth = uint16_t(month);
    m_CurrentDay = uint16_t(day);
    // FillGrid reads the year and month fields, so they are assigned before this call. Within one
    // month the cell texts stay valid and are kept.
    if (newMonth)
        FillGrid();
    const int offset = TDateTime::EncodeDate(year, month, 1).DayOfWeek();
    // DayOfWeek counts Sunday as 1, while the grid starts on Monday, so Sunday becomes column 7
    // and other days move down by one. In a month that starts on a Wednesday (4, so column 3) the
    // 15th lies in cell 3 + 15 - 1 = 17.
    m_CurrentDateIndex = (offset == 1 ? 7 : offset - 1) + day - 1;
}

// The offset is the cell of the first day, so with an offset of 3 cell 3 gets day 1 and cell 2
// stays blank. Six rows are enough: 31 days starting on a Sunday end in cell 37.
void TfrmCalPop::FillGrid()
{
    const int weekday = TDateTime::EncodeDate(m_CurrentYear, m_CurrentMonth, 1).DayOfWeek();
    const int offset = weekday == 1 ? 7 : weekday - 1;
    const int days = DaysInAMonth(m_CurrentYear, m_CurrentMonth);
    for (int cell = 1; cell <= 42; ++cell) {
        const int day = cell - offset + 1;
        m_DateArray[cell - 1] = day >= 1 && day <= days ? QString::number(day) : QStringLiteral("  ");
    }
}

// Cuts a move short at the owner's limits: three days before the maximum, a move of 7 becomes 3
// and still returns true. False means that no day was left to move and the date is unchanged. It
// does not repaint, so the event handlers call update().
bool TfrmCalPop::MoveDays(int days)
{
    const int keptPrevious = m_PreviousDateIndex;
    m_PreviousDateIndex = m_CurrentDateIndex;
    const double current = m_CurrentDateSelected.Value();
    if (OwnerCheckMin() && current + days < OwnerMin().Value())
        days = int(OwnerMin().Value() - current);
    if (OwnerCheckMax() && current + days > OwnerMax().Value())
        days = int(OwnerMax().Value() - current);
    if (days == 0) {
        m_PreviousDateIndex = keptPrevious;
        return false;
    }
    m_PreviousYear = m_CurrentYear;
    m_PreviousMonth = m_CurrentMonth;
    m_PreviousDay = m_CurrentDay;
    m_CurrentDateSelected = TDateTime(current + days);
    UpdateParts();
    return true;
}

void TfrmCalPop::PrevMonth()
{
    int year = m_CurrentYear;
    int month = m_CurrentMonth;
    Global::PrevYearMonth(year, month);
    int day = m_CurrentDay;
    // A day the target month lacks is cut to its last one, so 31 March goes back to 28 or 29
    // February and EncodeDate gets a date that exists.
    Global::ClampDayToMonth(year, month, day);
    MoveDays(int(TDateTime::EncodeDate(year, month, day).Value() - m_CurrentDateSelected.DatePart().Value()));
}

void TfrmCalPop::NextMonth()
{
    int year = m_CurrentYear;
    int month = m_CurrentMonth;
    Global::NextYearMonth(year, month);
    int day = m_CurrentDay;
    Global::ClampDayToMonth(year, month, day);
    // The step is passed on as a number of days so that MoveDays can apply the limits. A limit may
    // therefore leave the date in the same month, which the picker loop in mousePressEvent checks
    // for.
    MoveDays(int(TDateTime::EncodeDate(year, month, day).Value() - m_CurrentDateSelected.DatePart().Value()));
}

void TfrmCalPop::NextYear()
{
    // With 29 February still ahead, or being the chosen day, the way is 366 days. 15 January 2024
    // first goes to the 16th, and 365 more days reach 15 January 2025.
    if (IsLeapYear(m_CurrentYear) && m_CurrentMonth <= 2 && !MoveDays(1))
        return;
    if (!MoveDays(365)) {
        MoveDays(-1);
        return;
    }
    // Here the leap day lies in the year just reached: 10 May 2023 plus 365 days is 9 May 2024,
    // and one more day restores the 10th.
    if (IsLeapYear(m_CurrentYear) && m_CurrentMonth > 2 && !MoveDays(1))
        MoveDays(-366);
}

void TfrmCalPop::PrevYear()
{
    // Going back from after February in a leap year crosses its 29th, so 10 May 2024 first steps
    // to the 9th and 365 days then lead to 10 May 2023.
    if (IsLeapYear(m_CurrentYear) && m_CurrentMonth > 2 && !MoveDays(-1))
        return;
    if (!MoveDays(-365)) {
        MoveDays(1);
        return;
    }
    // From 15 January 2025, 365 days back is 16 January 2024, so one more day back is needed to
    // reach the 15th.
    if (IsLeapYear(m_CurrentYear) && m_CurrentMonth <= 2 && !MoveDays(-1))
        MoveDays(366);
}

// Init does not force the start date into the limits, so the chosen date may still lie outside
// them here. Such a date is not handed over: the choice moves to the limit and the dialog stays
// open for another try.
void TfrmCalPop::Accept()
{
    const TDateTime chosen = m_CurrentDateSelected;
    if (OwnerCheckMin() && TDateTime::Compare(OwnerMin(), chosen) > 0) {
        m_CurrentDateSelected = OwnerMin();
        UpdateParts();
        // setResult only stores the code; unlike done it does not close the dialog.
        setResult(0);
        return;
    }
    if (!OwnerCheckMax() || TDateTime::Compare(OwnerMax(), chosen) >= 0) {
        OwnerSetDate(chosen);
        done(QDialog::Accepted);
        return;
    }
    m_CurrentDateSelected = OwnerMax();
    UpdateParts();
    setResult(0);
}

void TfrmCalPop::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        MoveDays(-1);
        break;
    case Qt::Key_Right:
        MoveDays(1);
        break;
    case Qt::Key_Up:
        MoveDays(-7);
        break;
    case Qt::Key_Down:
        MoveDays(7);
        break;
    case Qt::Key_PageUp:
        PrevMonth();
        break;
    case Qt::Key_PageDown:
        NextMonth();
        break;
    case Qt::Key_Home:
        NextYear();
        break;
    case Qt::Key_End:
        PrevYear();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A date moved to a limit is shown only by the next repaint; the next Enter hands it over.
        Accept();
        event->accept();
        return;
    case Qt::Key_Escape:
        FormCancel();
        break;
    default:
        TXPForm::keyPressEvent(event);
        return;
    }
    event->accept();
    update();
}

// A QRect built from two points includes both corners, so 1,1 is taken off the second to keep the
// side at b. A font size of 8 gives b = 20 and a button over x 25 to 44. The other button
// rectangles are built the same way.
QRect TfrmCalPop::MonthButtonRect() const
{
    const int b = FFontSize + 12;
    return QRect(QPoint(b + 5, 4), QPoint(2 * b + 5, b + 4) - QPoint(1, 1));
}

QRect TfrmCalPop::YearButtonRect() const
{
    const int b = FFontSize + 12;
    return QRect(QPoint(width() - 2 * b - 5, 4), QPoint(width() - b - 5, b + 4) - QPoint(1, 1));
}

QRect TfrmCalPop::CancelButtonRect() const
{
    const int b = FFontSize + 12;
    return QRect(QPoint(width() - b - 4, height() - b - 4), QPoint(width() - 4, height() - 4) - QPoint(1, 1));
}

QRect TfrmCalPop::PrevMonthButtonRect() const
{
    const int b = FFontSize + 12;
    return QRect(QPoint(6, 4), QPoint(6 + b, 4 + b) - QPoint(1, 1));
}

QRect TfrmCalPop::NextMonthButtonRect() const
{
    const int b = FFontSize + 12;
    const int right = 24 * m_FontWidth + 10;
    return QRect(QPoint(right - b, 4), QPoint(right, 4 + b) - QPoint(1, 1));
}

// Cells count from 1 along the rows. Cell 23 is row 4, column 2; the title and the day names lie
// above, so with a row height of 20 its top is (4 + 1) * 20 + 4 = 104.
QRect TfrmCalPop::CellRect(int index) const
{
    const int row = (index - 1) / 7 + 1;
    const int column = (index - 1) % 7 + 1;
    const int left = 6 + m_WeekSpace + 3 * m_FontWidth * (column - 1);
    const int top = (row + 1) * m_FontHeight + 4;
    return QRect(left, top, 3 * m_FontWidth, m_FontHeight);
}

QPoint TfrmCalPop::CellCentre(int index) const
{
    return CellRect(index).center();
}

// Inverse of CellRect that always gives a cell from 1 to 42, so a drag may leave the grid. With a
// row height of 20, y = 105 gives (105 - 44) / 20 + 1 = row 4. Rows are clamped, and an x outside
// the columns counts as column 7.
int TfrmCalPop::CellAt(const QPoint& point) const
{
    const int row = (point.y() - (2 * m_FontHeight + 4)) / m_FontHeight + 1;
    int column = 7;
    for (int c = 1; c <= 7; ++c) {
        const QRect cell = CellRect(c);
        if (point.x() >= cell.left() && point.x() < cell.left() + cell.width()) {
            column = c;
            break;
        }
    }
    return (std::clamp(row, 1, 6) - 1) * 7 + column;
}

// The zero date marks a cell without a day; DayColor and PaintCell test for it.
TDateTime TfrmCalPop::CellDate(int index) const
{
    const int day = CellDay(index);
    return day == 0 ? TDateTime(0) : TDateTime::EncodeDate(m_CurrentYear, m_CurrentMonth, day);
}

// MoveDays still applies the limits, so the choice may stop at a different day from the one under
// the mouse.
void TfrmCalPop::MoveToCell(int index)
{
    const int day = CellDay(index);
    if (day == 0)
        return;
    MoveDays(int(CellDate(index).Value() - m_CurrentDateSelected.DatePart().Value()));
    update();
}

void TfrmCalPop::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QRect grid(QPoint(6, 2 * m_FontHeight + 4), QPoint(24 * m_FontWidth + 6, 8 * m_FontHeight + 4));
    // The month and year buttons each share one pixel column with the arrow button beside them,
    // and being tested first they receive the clicks on it.
    if (MonthButtonRect().contains(at)) {
        TfmMontPopup picker(this, FFontSize);
        uint16_t month = m_CurrentMonth;
        if (picker.Run(month))
            while (m_CurrentMonth != month) {
                // The picked month is reached in single steps within the same year. A day
                // shortened on the way stays short: from 31 May to July the date passes 30 June
                // and ends on 30 July.
                const uint16_t before = m_CurrentMonth;
                if (month < m_CurrentMonth)
                    PrevMonth();
                else
                    NextMonth();
                // At a limit the month no longer changes, and without this exit the loop would
                // never end.
                if (m_CurrentMonth == before)
                    break;
            }
        update();
    } else if (YearButtonRect().contains(at)) {
        TfmYearPop picker(this, FFontSize);
        uint16_t year = m_CurrentYear;
        if (picker.Run(year))
            while (m_CurrentYear != year) {
                const uint16_t before = m_CurrentYear;
                if (year < m_CurrentYear)
                    PrevYear();
                else
                    NextYear();
                // The same exit for years, when a limit keeps the date in the current one.
                if (m_CurrentYear == before)
                    break;
            }
        update();
    } else if (CancelButtonRect().contains(at)) {
        FormCancel();
    } else if (PrevMonthButtonRect().contains(at)) {
        PrevMonth();
        update();
    } else if (NextMonthButtonRect().contains(at)) {
        NextMonth();
        update();
    } else if (grid.contains(at) && at.x() >= 6 + m_WeekSpace) {
        const int cell = CellAt(at);
        // Only a press on a real day starts a selection; otherwise the moves and the release that
        // follow are ignored.
        m_MouseDown = CellDay(cell) != 0;
        if (m_MouseDown)
            MoveToCell(cell);
    }
}

void TfrmCalPop::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_MouseDown)
        return;
    const int cell = CellAt(event->position().toPoint());
    // Blank cells are passed over, so the last real day stays chosen while the mouse crosses them.
    if (cell != m_CurrentDateIndex && CellDay(cell) != 0)
        MoveToCell(cell);
}

// Accepts the day chosen last, wherever the mouse is released. Presses on the buttons do not set
// m_MouseDown, so releasing them hands over nothing.
void TfrmCalPop::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_MouseDown)
        return;
    m_MouseDown = false;
    Accept();
}

// A row that holds days has one on its Monday or its Sunday, since a month is longer than a week,
// so testing both ends is enough. Either end gives the same ISO week, which runs from Monday to
// Sunday; week 7 is shown as (07).
QString TfrmCalPop::WeekText(int row) const
{
    const int first = (row - 1) * 7 + 1;
    const int last = row * 7;
    if (CellDay(first) == 0 && CellDay(last) == 0)
        return {};
    const TDateTime weekDay = CellDay(last) != 0 ? CellDate(last) : CellDate(first);
    return QStringLiteral("(%1)").arg(Global::WeekOfYearISO(weekDay), 2, 10, QChar(u'0'));
}

QColor TfrmCalPop::DayColor(int index) const
{
    const TDateTime date = CellDate(index);
    // The zero test comes first so that IsDayOff is not asked about a blank cell.
    return date.Value() != 0 && Global::IsDayOff(date, true) ? QColor(Qt::red) : QColor(Qt::black);
}

void TfrmCalPop::PaintCell(QPainter& painter, int index, bool chosen) const
{
    const QRect cell = CellRect(index);
    const TDateTime date = CellDate(index);
    if (date.Value() == 0)
        return;
    const bool today = date.Value() == TDateTime::Today().Value();
    painter.fillRect(cell, Txptheme::BackGroundColor());
    QFont font = painter.font();
    font.setBold(chosen);
    painter.setFont(font);
    painter.setPen(DayColor(index));
    painter.drawText(cell, Qt::AlignCenter, m_DateArray[index - 1]);
    if (chosen)
        PaintSunken(painter, cell);
    if (today) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        // On the chosen day the ring is drawn one pixel further in, so that it does not cover the
        // sunken frame.
        const QRect ring = chosen ? cell.adjusted(1, 1, -2, -2) : cell.adjusted(0, 0, -1, -1);
        painter.drawRoundedRect(ring, ring.width() / 4.0, ring.height() / 4.0);
    }
    // The painter is shared, so the bold face is taken back before the next cell or week number is
    // drawn.
    font.setBold(false);
    painter.setFont(font);
}

void TfrmCalPop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int fw = m_FontWidth;
    const int fh = m_FontHeight;
    const int b = FFontSize + 12;
    PaintFrame(painter, rect(), FIsWindowsXPTheme);

    const QRect title(QPoint(b + 6, 4), QPoint(width() - b - 6, fh));
    painter.fillRect(title, Txptheme::BackGroundColor());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    // TextDontClip lets a long month name run past the title area instead of being cut.
    painter.drawText(title, Qt::AlignCenter | Qt::TextDontClip,
                     MonthName(m_CurrentMonth) + u' ' + QStringLiteral("%1").arg(m_CurrentYear, 4, 10, QChar(u'0')));
    painter.setFont(font());

    static const QString dayNames[7] = {QStringLiteral("Po"), QStringLiteral("Wt"), QStringLiteral("Śr"),
                                        QStringLiteral("Cz"), QStringLiteral("Pi"), QStringLiteral("So"),
                                        QStringLiteral("Ni")};
    painter.setPen(QColor(0, 0, 128));
    for (int c = 1; c <= 7; ++c) {
        QRect header = CellRect(c);
        // The first week's cells supply the column positions; only the top is moved up to the row
        // of day names.
        header.moveTop(fh + 4);
        painter.drawText(header, Qt::AlignCenter, dayNames[c - 1]);
    }
    // A grey line with a white one directly below looks like a groove between the day names and
    // the days.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(6, 2 * fh + 1, 24 * fw + 10, 2 * fh + 1);
    painter.setPen(Qt::white);
    painter.drawLine(6, 2 * fh + 2, 24 * fw + 10, 2 * fh + 2);

    for (int row = 1; row <= 6; ++row) {
        const int first = (row - 1) * 7 + 1;
        const int last = row * 7;
        const QString week = WeekText(row);
        if (week.isEmpty())
            continue;
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(QRect(QPoint(6, (row + 1) * fh + 4), QPoint(3 * fw + 6, (row + 2) * fh + 4)), Qt::AlignCenter,
                         week);
        // The chosen cell is left out here because the end of the method paints it in its bold,
        // sunken form.
        for (int index = first; index <= last; ++index)
            if (index != m_CurrentDateIndex)
                PaintCell(painter, index, false);
    }

    PaintButton(painter, PrevMonthButtonRect());
    PaintButton(painter, NextMonthButtonRect());
    PaintButton(painter, MonthButtonRect());
    PaintButton(painter, YearButtonRect());
    PaintCancelButton(painter, CancelButtonRect());
    // Draws an up and a down arrow in one button. For a 20 pixel button with its top at 4, the
    // upper one has its base at y = 12 and its tip at 6, the lower one its base at 16 and its tip
    // at 21.
    const auto triangles = [&painter](const QRect& r) {
        const QPoint c = r.center();
        FillTriangle(painter, QPolygon({QPoint(c.x() - 3, r.top() + r.height() / 2 - 2),
                                        QPoint(c.x() + 3, r.top() + r.height() / 2 - 2), QPoint(c.x(), r.top() + 2)}));
        FillTriangle(painter, QPolygon({QPoint(c.x() - 3, r.top() + r.height() / 2 + 2),
                                        QPoint(c.x() + 3, r.top() + r.height() / 2 + 2),
                                        QPoint(c.x(), r.bottom() - 2)}));
    };
    const QRect prev = PrevMonthButtonRect();
    FillTriangle(painter, QPolygon({QPoint(prev.left() + 3, prev.center().y()), QPoint(prev.right() - 3, prev.top() + 3),
                                    QPoint(prev.right() - 3, prev.bottom() - 3)}));
    const QRect next = NextMonthButtonRect();
    FillTriangle(painter, QPolygon({QPoint(next.right() - 3, next.center().y()), QPoint(next.left() + 3, next.top() + 3),
                                    QPoint(next.left() + 3, next.bottom() - 3)}));
    triangles(MonthButtonRect());
    triangles(YearButtonRect());

    if (m_CurrentDateIndex >= 1 && m_CurrentDateIndex <= 42)
        PaintCell(painter, m_CurrentDateIndex, true);
}
