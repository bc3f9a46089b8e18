#pragma once

#include "windows/filters/FilterCalcConditions.h"
#include "windows/filters/FilterConditions.h"
#include "windows/filters/FilterValueControls.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TQEdit;

// One condition row of the filter window: field, operator, the value controls the operator needs,
// "Zapytaj", "W środku" and the buttons "&i", "&lub", "&anuluj".
class TparPola : public QWidget {
    Q_OBJECT

public:
    // Button 1 "&i", 2 "&lub", 3 "&anuluj".
    using TppButtonClickEvent = std::function<void(TparPola* Sender, uint8_t btn)>;

    static constexpr int RowHeight = 50;

    TparPola(QWidget* parent, const QList<UserFilter::TFilterColumn>& offered);

    // Refills the field combo, keeping the selected column when it is still offered.
    void PrzelaczPola(const QList<UserFilter::TFilterColumn>& offered);
    void SetBtn(uint8_t btn, bool visible, bool enabled);
    void SetBCEvent(TppButtonClickEvent event) { FBCEvent = std::move(event); }
    void SetpokazacZapytaj(bool value);

    QString SelectedField() const;
    void SetSelectedField(const QString& sqlName);
    QString SelectedOperator() const { return Fwarunek; }
    void SetSelectedOperator(const QString& op);
    // The condition the controls hold now.
    UserFilter::TFilterCondition Condition() const;
    // Puts a condition read from a filter string into the controls.
    void SetCondition(const UserFilter::TFilterCondition& condition);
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
};
