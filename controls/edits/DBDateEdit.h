#pragma once

#include "controls/edits/DateEdit.h"
#include "platform/data/FieldDataLink.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

class TDataSource;
class TField;
class TfrmCalPop;

// The field link of the data-aware date edit: its display text is the field's, or the field's date in
// the short format when that text is no date.
class TmyFieldDataLink : public TFieldDataLink {
public:
    QString GetDisplayText() const;
};

// The date edit over one date field of a data set: it shows the field, puts the data set into edit
// mode when the user types, writes a complete valid date into the field at once and the text on leaving
// (an empty text makes the field null), and offers the calendar from its button or F6.
class TDBDateEdit : public QLineEdit {
    Q_OBJECT

public:
    using TEditNotifyEvent = std::function<void(QObject* sender)>;

    explicit TDBDateEdit(QWidget* parent = nullptr);
    ~TDBDateEdit() override;

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }
    TField* Field() const { return FDataLink->Field(); }

    TDateTime MinDate() const { return FLimits.Min(); }
    void SetMinDate(TDateTime value) { FLimits.SetMin(value); }
    TDateTime MaxDate() const { return FLimits.Max(); }
    void SetMaxDate(TDateTime value) { FLimits.SetMax(value); }
    bool CheckMinDate() const { return FLimits.CheckMin(); }
    void SetCheckMinDate(bool value) { FLimits.SetCheckMin(value); }
    bool CheckMaxDate() const { return FLimits.CheckMax(); }
    void SetCheckMaxDate(bool value) { FLimits.SetCheckMax(value); }

    // The field's date; 0 without a field.
    TDateTime Date() const;
    void SetDate(TDateTime value);
    void SetDateFromPopup(TDateTime date);
    void SetEnabled(bool enabled);
    // Shows the field's value again and selects the whole text (the mask edit's undo, also Escape).
    void Reset();
    TDateButton* DateButton() const { return FDateBtn; }
    TfrmCalPop* Calendar() const;
    void OpenCalendar(QObject* sender);

    TEditNotifyEvent OnClickBtn;
    TEditNotifyEvent OnExit;
    TEditNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DataChange();
    void UpdateData();
    void Change();
    bool EditCanModify();
    bool CheckOnExit();

    std::unique_ptr<TmyFieldDataLink> FDataLink;
    QMetaObject::Connection FSourceDestroyed;
    bool FFocused = false;
    bool NoEnterInEditState = false;
    TDateLimits FLimits;
    TDateButton* FDateBtn = nullptr;
    QPointer<TfrmCalPop> frmCalendar;
    bool FSettingText = false;
};
