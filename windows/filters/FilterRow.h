#pragma once

#include "windows/filters/FilterCalcConditions.h"
#include "windows/filters/FilterConditions.h"
#include "windows/filters/FilterValueControls.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QPushButton;
class TQEdit;

// One condition row of the filter window: field, operator, the value controls the operator needs,
// "Zapytaj", "W środku" and the buttons "&i", "&lub", "&anuluj".
class TparPola : public QWidget {
    Q_OBJECT

public:
    // Button 1 "&i", 2 "&lub", 3 "&anuluj".
    using TppButtonClickEvent = std::function<void(TparPola* Sender, uint8_t btn)>;
    // Key presses of the value controls; true for a key the handler used.
    using TKeyDownWartEvent = std::function<bool(TparPola* Sender, QKeyEvent* event)>;

    static constexpr int RowHeight = 50;

    TparPola(QWidget* parent, const QList<UserFilter::TFilterColumn>& offered);

    // Refills the field combo, keeping the selected column when it is still offered.
    void PrzelaczPola(const QList<UserFilter::TFilterColumn>& offered);
    void SetBtn(uint8_t btn, bool visible, bool enabled);
    void SetBCEvent(TppButtonClickEvent event) { FBCEvent = std::move(event); }
    void SetpokazacZapytaj(bool value);
    void SetOnKeyDownWart(TKeyDownWartEvent event) { FOnKeyDownWart = std::move(event); }
    // Fired after the value controls were laid out again, so the window can fit its width.
    void SetOnLaidOut(std::function<void()> event) { FOnLaidOut = std::move(event); }

    // Focus: 1 the field, 2 the operator, 3 and 4 the visible controls of the first and second value.
    void SetFocusedNr(int nr);
    // Every visible value control in turn, while the window shows; the last keeps the focus.
    void SetFocusWart();
    // The field combo, while the window shows.
    void SetFocusPol();
    // Steps the focus between the groups 1 to 4 from the group of the focused control: back for the left
    // arrow, forward for the right one; below 1 it becomes 4, above 4 (or 4 without a second value) 3.
    void ChangeFocused(int key);

    QString SelectedField() const;
    void SetSelectedField(const QString& sqlName);
    QString SelectedOperator() const { return Fwarunek; }
    void SetSelectedOperator(const QString& op);
    // The condition the controls hold now.
    UserFilter::TFilterCondition Condition() const;
    // Puts a condition read from a filter string into the controls.
    void SetCondition(const UserFilter::TFilterCondition& condition);
    // The first and second value the controls hold; writing puts the value into the visible editor.
    QVariant ValueOd() const;
    QVariant ValueDo() const;
    void SetValueOd(const QVariant& value);
    void SetValueDo(const QVariant& value);
    // The row's SQL condition, row text of the filter string (empty when it writes none), the SQL name and
    // display label of its field, and its readable form.
    QString SQL() const;
    QString Ustawienia() const;
    QString WybranaKolumna() const { return SelectedField(); }
    QString SelectDisplay() const;
    QString Warunek() const;
    // Removes the row as its "&anuluj" does.
    void Anuluj() { Press(3); }
    // The row's condition on a calculated column; null for any other row.
    std::unique_ptr<UserFilter::TparPolaCalc> WarDlaCalc() const;
    // " and " while only "&i" shows, " or " when "&i" is hidden, else empty.
    QString OperatorSQL() const;
    int MaxWidth() const;
    bool ButtonVisible(uint8_t btn) const;
    void Press(uint8_t btn);

    QComboBox* FieldCombo() const { return FFieldCombo; }
    QComboBox* OperCombo() const { return FOperCombo; }
    TQEdit* ValueEdit(int nr) const { return FValues->Edit(nr); }
    QCheckBox* Pytaj() const { return FPytaj; }

private:
    void FieldChanged();
    void FillOperators();
    void ShowEditors();
    const UserFilter::TFilterColumn* Column() const;
    void LayoutButtons();
    int FocusedGroup() const;
    // "&i", "&lub", "&anuluj" while the row holds the focus, else without the accelerators.
    void SetCaptions(bool withAccelerators);

    QList<UserFilter::TFilterColumn> FOffered;
    QString Fwarunek;
    QString FCurrentWarunek;
    bool fpokazacZapytaj = true;
    QComboBox* FFieldCombo;
    QComboBox* FOperCombo;
    std::unique_ptr<TFilterValueControls> FValues;
    QCheckBox* FPytaj;
    QCheckBox* FSrodek;
    QPushButton* F_and;
    QPushButton* F_or;
    QPushButton* F_anulujBtn;
    TppButtonClickEvent FBCEvent;
    TKeyDownWartEvent FOnKeyDownWart;
    std::function<void()> FOnLaidOut;
};
