#pragma once

#include "controls/buttons/vhSpeedButton.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class TDateButton;
class TfrmCalPop;

// The input mask of the date edits: a required digit for every day, month and year letter of the short
// date format, its date separator kept as a literal, "_" for a blank position.
QString DateEditMask();
// The text of a date edit as typed: blank positions of the mask as spaces.
QString MaskedDateText(const QLineEdit& edit);
// The text holds nothing but blanks and date separators.
bool IsEmptyDateText(const QString& text);
// Selects the part of a date that could not be read: the first of the year, two-digit year and month
// that is no number in its range, else the day; the whole text when the format has none of them.
void SelectWrongDatePart(QLineEdit& edit);
// The red flash of a refused date: the text turns red for 300 ms.
void FlashDateEdit(QLineEdit& edit);
// A date moved by the numeric-keypad plus or minus: a day, with Ctrl a month, with Ctrl+Shift a year.
TDateTime SteppedDate(TDateTime date, int direction, Qt::KeyboardModifiers modifiers);
// Runs the exit check of a date edit: true when it passes. A refused date flashes the edit and keeps the
// focus in it, showing the crossed limit through showLimit, selecting an incomplete date whole and an
// unreadable one at its wrong part; any other error goes to the caller.
bool CheckDateOnExit(QLineEdit& edit, const std::function<void()>& check,
                     const std::function<void(TDateTime limit)>& showLimit);
// Places the date button inside the right end of its edit and keeps the text clear of it.
void PlaceDateButton(QLineEdit& edit, TDateButton& button);
// Posts Home to the edit, so that the caret goes to the start once the key is handled.
void PostHomeKey(QWidget& edit);

// A limit of a date edit that was crossed; raised and caught inside the exit check.
class EOutOfRangeError : public Exception {
public:
    EOutOfRangeError(TDateTime limit) : Exception(QStringLiteral("date out of range")), Limit(limit) {}
    TDateTime Limit;
};

// A date left incomplete in its mask.
class EDBEditError : public Exception {
public:
    EDBEditError() : Exception(QStringLiteral("Niepełna data")) {}
};

// The optional lower and upper limits of a date edit; a limit other than 0 turns its check on.
class TDateLimits {
public:
    TDateTime Min() const { return FMin; }
    void SetMin(TDateTime value);
    TDateTime Max() const { return FMax; }
    void SetMax(TDateTime value);
    bool CheckMin() const { return FCheckMin; }
    void SetCheckMin(bool value) { FCheckMin = value; }
    bool CheckMax() const { return FCheckMax; }
    void SetCheckMax(bool value) { FCheckMax = value; }

    // The date, or the checked limit it crosses.
    TDateTime Clamped(TDateTime date) const;
    // Raises EOutOfRangeError for a date past a checked limit.
    void Check(TDateTime date) const;

private:
    bool FCheckMin = false;
    bool FCheckMax = false;
    TDateTime FMin = 0;
    TDateTime FMax = 0;
};

// The small button inside the right end of a date edit that opens the calendar.
class TDateButton : public TvhSpeedButton {
    Q_OBJECT

public:
    explicit TDateButton(QWidget* parent);
};

// The edit for one date, typed through the mask of the short date format or picked in the calendar
// (the button or F6), with optional limits; an empty text is no date.
class TDateEdit : public QLineEdit {
    Q_OBJECT

public:
    using TEditNotifyEvent = std::function<void(QObject* sender)>;

    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    TDateTime MinDate() const { return FLimits.Min(); }
    void SetMinDate(TDateTime value) { FLimits.SetMin(value); }
    TDateTime MaxDate() const { return FLimits.Max(); }
    void SetMaxDate(TDateTime value) { FLimits.SetMax(value); }
    bool CheckMinDate() const { return FLimits.CheckMin(); }
    void SetCheckMinDate(bool value) { FLimits.SetCheckMin(value); }
    bool CheckMaxDate() const { return FLimits.CheckMax(); }
    void SetCheckMaxDate(bool value) { FLimits.SetCheckMax(value); }
    int CalendarFontSize() const { return FCalendarFontSize; }
    void SetCalendarFontSize(int value) { FCalendarFontSize = value; }
    bool UzyjWlasnychKolorow() const { return FUzyjWlasnychKolorow; }
    void SetUzyjWlasnychKolorow(bool value) { FUzyjWlasnychKolorow = value; }
    TDateTime DefaultDate() const { return FDefaultDate; }
    void SetDefaultDate(TDateTime value) { FDefaultDate = value; }

    // 0 for an empty or unreadable text.
    TDateTime Date() const;
    void SetDate(TDateTime value);
    // An empty text set while the edit has no focus also drops the mask.
    void SetText(const QString& value);
    void SetDateFromPopup(TDateTime date);
    void SetEnabled(bool enabled);
    TDateButton* DateButton() const { return FDateBtn; }
    // The calendar while it is open.
    TfrmCalPop* Calendar() const;
    // Opens the calendar, as the button and F6 do.
    void OpenCalendar();

    TEditNotifyEvent OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The exit check; false when the focus must stay.
    bool CheckOnExit();
    void SetBackground(const QColor& color);

    TDateLimits FLimits;
    TDateButton* FDateBtn = nullptr;
    bool FUzyjWlasnychKolorow = false;
    TDateTime FDefaultDate = 0;
    int FCalendarFontSize = 6;
    QPointer<TfrmCalPop> frmCalendar;
};
