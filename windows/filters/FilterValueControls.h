#pragma once

#include "windows/filters/FilterConditions.h"

#include <QList>
#include <QVariant>
#include <functional>

class QComboBox;
class QKeyEvent;
class QWidget;
class TDateEdit;
class TQEdit;
class TvhCzasEdit;

// Where the value controls of a condition row sit.
struct TValueLayout {
    int Left1 = 0;       // first value
    int Left2 = 0;       // second value
    int Top = 0;
    int Wide = 0;        // a single value edit, the value combo
    int Half = 0;        // each edit of a range, a single date or time
    int RangeDate = 0;   // the dates of a date-time range
    int RangeTime = 0;   // the times of a date-time range
};

// The controls holding the one or two values of a condition: value edits, value combo, compared-field
// combos, date and time edits, shown by the column and operator.
class TFilterValueControls {
public:
    TFilterValueControls(QWidget* parent, const TValueLayout& layout);

    // Hides every control, then shows those the operator needs on the column.
    void Show(const UserFilter::TFilterColumn* column, const QString& op,
              const QList<UserFilter::TFilterColumn>& offered);
    QVariant Value(const UserFilter::TFilterColumn* column, const QString& op, int nr) const;
    void SetValue(const UserFilter::TFilterColumn* column, const QString& op, int nr, const QVariant& value);
    void SetEnabled(bool enabled);
    // The right edge of the visible controls.
    int Right() const;
    QList<QWidget*> Widgets() const;
    TQEdit* Edit(int nr) const { return nr == 1 ? FValueEdit1 : FValueEdit2; }
    TDateEdit* DateEdit(int nr) const { return nr == 1 ? FDateEdit1 : FDateEdit2; }
    TvhCzasEdit* CzasEdit(int nr) const { return nr == 1 ? FCzasEdit1 : FCzasEdit2; }
    QComboBox* ValueCombo() const { return FvalueCombo; }
    QComboBox* FieldCombo(int nr) const { return nr == 1 ? FFieldComboWar1 : FFieldComboWar2; }

    // Gives the focus in turn to the visible controls of value nr (compared-field combo, value edit, date
    // edit, time edit, value combo), so the last of them keeps it.
    void FocusValue(int nr) const;
    // The same over every visible value control: both compared-field combos, both value edits, the value
    // combo, both date edits and both time edits.
    void FocusAll() const;
    // 1 or 2 for a control of the first or second value, 0 for any other widget.
    int ValueOf(const QWidget* widget) const;
    bool SecondVisible() const;
    // Key presses of the value controls go to the handler first; it answers true for a key it used.
    void SetOnKeyDown(std::function<bool(QKeyEvent*)> handler);
    // The value edits take no ";", "{" or "}": the values go into the filter string as they are.
    void SwallowSeparators() { FSwallowSeparators = true; }

private:
    bool KeyPress(QKeyEvent* event) const;
    QList<QWidget*> ValueControls(int nr) const;

    TValueLayout FLayout;
    std::function<bool(QKeyEvent*)> FOnKeyDown;
    bool FSwallowSeparators = false;
    QComboBox* FFieldComboWar1;
    QComboBox* FFieldComboWar2;
    TQEdit* FValueEdit1;
    TQEdit* FValueEdit2;
    QComboBox* FvalueCombo;
    TDateEdit* FDateEdit1;
    TDateEdit* FDateEdit2;
    TvhCzasEdit* FCzasEdit1;
    TvhCzasEdit* FCzasEdit2;
};
